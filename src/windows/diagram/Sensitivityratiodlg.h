#pragma once
// The window of the sensitivity-ratio chart: one in the program, caption
// "土の状態図(鋭敏比)"; new figures are named 土の状態図(鋭敏比)1, 2 ...

#include "diagram/Sensitivityratiodata.h"
#include "diagram/Sensitivityratiograph.h"
#include "windows/diagram/Figurelistwindow.h"
#include "windows/diagram/Symbolserieswindow.h"

class TSensitivityRatioDialog
    : public TFigureListWindow<graph_::TSensitivityRatio, graph_::TSensitivityRatioObject, TSymbolSeriesWindow> {
public:
    explicit TSensitivityRatioDialog(QWidget* owner);
    ~TSensitivityRatioDialog() override;

    // The one window (null while none is open).
    static TSensitivityRatioDialog* Instance();
    void Attach(graph_::TDoBasicGraph* diagram) { AttachGraph(diagram); }

protected:
    QString FigureBaseName() const override { return QStringLiteral("土の状態図(鋭敏比)"); }

    // Seven value columns from the point's three tests; the export writes
    // I_L and s_u unrounded.
    TSeriesItem ItemAt(int index) override;
    QStringList ValueHeaders() override;
    QStringList ValueTexts(int index) override;
    QStringList ExportValueHeaders() override;
    QStringList ExportValueTexts(int index) override;
    // Through the sample of the point's unconfined compression row.
    bool BatchKeys(int index, int32_t& siteId, int32_t& layerId) override;

private:
    graph_::TSensitivityRatioObject* Figure() const
    {
        return static_cast<graph_::TSensitivityRatioObject*>(CurrentObject);
    }
};

bool ShowSensitivityRatioWindow(QWidget* owner, graph_::TDoBasicGraph* diagram);
