#pragma once
// "層の収集情報": the facts collected from the boring logs for each layer
// of each data set, one layer at a time: one row per depth block of a site,
// the layer's statistics, and three texts the user may edit (major soils,
// major colours, observed articles). The edits of the layer on screen are
// stored before any tab change and when the window closes, by any road.
#include <QDialog>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTabBar;
class QWidget;
class TAdvStringGrid;
namespace stratagraphy {
class TLayerInformation;
class TLayerInformationData;
class TLayerInformationObject;
} // namespace stratagraphy

class TLayerOrganizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLayerOrganizeDialog(QWidget* owner);
    ~TLayerOrganizeDialog() override;

    bool Prepare();
    void FillGroupTabs();
    void FillLayerTabs();
    void ShowLayer(int index);
    void StoreEdits();

    void GroupTabsChange();
    void LayerTabsChange();
    void mfSaveClick();
    void mfPrintClick();
    void mfCloseClick();
    void meSheetCopyClick();
    void mhManualClick();
    void epmCopyClick();
    void epmResetClick();
    // The reset of one of the two major-text edits.
    void ResetEdit(QLineEdit* edit);
    void reject() override;

    // The information object of each group tab, in tab order.
    const std::vector<stratagraphy::TLayerInformationObject*>& TabObjects() const { return tabObjects_; }

    QMenuBar* DialogMenu = nullptr;
    QAction* mfSave = nullptr;
    QAction* mfPrint = nullptr;
    QAction* mfClose = nullptr;
    QAction* meSheetCopy = nullptr;
    QAction* mhManual = nullptr;
    QTabBar* GroupTabs = nullptr;
    QTabBar* LayerTabs = nullptr;
    QWidget* LayerPanel = nullptr;
    TAdvStringGrid* LayerInfoSheet = nullptr;
    QLineEdit* AvHeightEdit = nullptr;
    QLineEdit* MinELEdit = nullptr;
    QLineEdit* MaxELEdit = nullptr;
    QLineEdit* MinNEdit = nullptr;
    QLineEdit* MaxNEdit = nullptr;
    QLineEdit* AvNEdit = nullptr;
    QLineEdit* SdevNEdit = nullptr;
    QLineEdit* NCountEdit = nullptr;
    QLineEdit* MajorRockSoilEdit = nullptr;
    QLineEdit* MajorColorEdit = nullptr;
    QPlainTextEdit* ObservedArticleEdit = nullptr;
    QMenu* EditPopupMenu = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    stratagraphy::TLayerInformationData* shownData() const;
    stratagraphy::TLayerInformation* information_ = nullptr;
    std::vector<stratagraphy::TLayerInformationObject*> tabObjects_;
    // The tabs whose layer is on screen, remembered because the tab bar has
    // already moved when its change is reported.
    int shownGroup_ = -1;
    int shownLayer_ = -1;
    QLineEdit* popupEdit_ = nullptr;
};

// The modal run; false, and no window, when there is nothing to show.
bool RunLayerOrganizeDialog(QWidget* owner);
