#include "windows/diagram/Grainsizeadditioncurvedlg.h"

namespace {

QPointer<TGrainSizeAdditionCurveDialog>& slot()
{
    static QPointer<TGrainSizeAdditionCurveDialog> window;
    return window;
}

} // namespace

TGrainSizeAdditionCurveDialog::TGrainSizeAdditionCurveDialog(QWidget* owner)
    : TFigureListWindow(owner, QStringLiteral("TGrainSizeAdditionCurveDialog"), QSize(1000, 520))
{
    setWindowTitle(QStringLiteral("粒径加積曲線図"));
}

TGrainSizeAdditionCurveDialog::~TGrainSizeAdditionCurveDialog() = default;

TGrainSizeAdditionCurveDialog* TGrainSizeAdditionCurveDialog::Instance()
{
    return slot() && !slot()->IsGone() ? slot().data() : nullptr;
}

bool ShowGrainSizeAdditionCurveWindow(QWidget* owner, graph_::TDoBasicGraph* diagram)
{
    return ShowSingleDiagramWindow<TGrainSizeAdditionCurveDialog, graph_::TGrainSizeAdditionCurve>(slot(), owner,
                                                                                                   diagram);
}
