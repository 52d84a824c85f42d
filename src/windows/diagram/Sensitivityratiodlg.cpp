#include "windows/diagram/Sensitivityratiodlg.h"

namespace {

QPointer<TSensitivityRatioDialog>& slot()
{
    static QPointer<TSensitivityRatioDialog> window;
    return window;
}

} // namespace

TSensitivityRatioDialog::TSensitivityRatioDialog(QWidget* owner)
    : TFigureListWindow(owner, QStringLiteral("TSensitivityRatioDialog"), QSize(928, 445))
{
    setWindowTitle(QStringLiteral("土の状態図(鋭敏比)"));
}

TSensitivityRatioDialog::~TSensitivityRatioDialog() = default;

TSensitivityRatioDialog* TSensitivityRatioDialog::Instance()
{
    return slot() && !slot()->IsGone() ? slot().data() : nullptr;
}

bool ShowSensitivityRatioWindow(QWidget* owner, graph_::TDoBasicGraph* diagram)
{
    return ShowSingleDiagramWindow<TSensitivityRatioDialog, graph_::TSensitivityRatio>(slot(), owner, diagram);
}
