#pragma once
// The window of the grain-size accumulation curves: one in the program,
// caption "粒径加積曲線図"; new figures are named 粒径加積曲線図1, 2 ...

#include "diagram/Grainsizeadditioncurvedata.h"
#include "diagram/Grainsizeadditioncurvegraph.h"
#include "windows/diagram/Figurelistwindow.h"

class TGrainSizeAdditionCurveDialog
    : public TFigureListWindow<graph_::TGrainSizeAdditionCurve, graph_::TGrainSizeAdditionCurveObject> {
public:
    explicit TGrainSizeAdditionCurveDialog(QWidget* owner);
    ~TGrainSizeAdditionCurveDialog() override;

    // The one window (null while none is open).
    static TGrainSizeAdditionCurveDialog* Instance();
    void Attach(graph_::TDoBasicGraph* diagram) { AttachGraph(diagram); }

protected:
    QString FigureBaseName() const override { return QStringLiteral("粒径加積曲線図"); }
};

bool ShowGrainSizeAdditionCurveWindow(QWidget* owner, graph_::TDoBasicGraph* diagram);
