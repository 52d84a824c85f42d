#pragma once
// "地層総括表": one row per layer of a data set with its name, symbol, major
// soils and colours, N values and articles, from the collected layer
// information. Every data set has its tab; showing one collects its layers
// again. Nothing is edited here.
#include <QDialog>
#include <vector>

class QAction;
class QMenuBar;
class QTabBar;
class TAdvStringGrid;
namespace stratagraphy {
class TLayerInformation;
class TLayerInformationObject;
} // namespace stratagraphy

class TStratagraphySummaryTableDialog : public QDialog {
    Q_OBJECT
public:
    explicit TStratagraphySummaryTableDialog(QWidget* owner);
    ~TStratagraphySummaryTableDialog() override;

    void Prepare();
    void FillGroupTabs();
    void ShowGroup(int index);

    void GroupTabsChange();
    void mfSaveClick();
    void mfPrintClick();
    void mfCloseClick();
    void meSheetCopyClick();
    void mhManualClick();

    const std::vector<stratagraphy::TLayerInformationObject*>& TabObjects() const { return tabObjects_; }

    QMenuBar* DialogMenu = nullptr;
    QAction* mfSave = nullptr;
    QAction* mfPrint = nullptr;
    QAction* mfClose = nullptr;
    QAction* meSheetCopy = nullptr;
    QAction* mhManual = nullptr;
    QTabBar* GroupTabs = nullptr;
    TAdvStringGrid* SummarySheet = nullptr;

private:
    stratagraphy::TLayerInformation* information_ = nullptr;
    stratagraphy::TLayerInformationObject* shown_ = nullptr;
    std::vector<stratagraphy::TLayerInformationObject*> tabObjects_;
};

// Always false: the window has no OK.
bool RunStratagraphySummaryTableDialog(QWidget* owner);
