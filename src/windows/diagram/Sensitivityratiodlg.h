#pragma once
// The window of the sensitivity-ratio chart: one in the program, caption
// "土の状態図(鋭敏比)"; new figures are named 土の状態図(鋭敏比)1, 2 ...

#include "diagram/Sensitivityratiodata.h"
#include "diagram/Sensitivityratiograph.h"
#include "windows/diagram/Figurelistwindow.h"

class TSensitivityRatioDialog : public TFigureListWindow<graph_::TSensitivityRatio, graph_::TSensitivityRatioObject> {
public:
    explicit TSensitivityRatioDialog(QWidget* owner);
    ~TSensitivityRatioDialog() override;

    // The one window (null while none is open).
    static TSensitivityRatioDialog* Instance();
    void Attach(graph_::TDoBasicGraph* diagram) { AttachGraph(diagram); }

protected:
    QString FigureBaseName() const override { return QStringLiteral("土の状態図(鋭敏比)"); }
};

bool ShowSensitivityRatioWindow(QWidget* owner, graph_::TDoBasicGraph* diagram);
