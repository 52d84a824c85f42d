#pragma once
// The laboratory test result table "室内試験結果一覧表": the main results of
// every laboratory test side by side, one column per sample, one row per
// result item, grouped by test. Tabs choose all samples, a site's or a
// layer's. It only reads the document; every tab change, mode change and
// setup rebuilds it from scratch. Cells may be typed into, but such texts
// stay in the grid (saved, printed and copied, gone at the next rebuild).

#include <QDialog>
#include <QString>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QTabBar;
class TAdvStringGrid;
class TSampleId;

class TLaboTestResultTableForm : public QDialog {
    Q_OBJECT
public:
    explicit TLaboTestResultTableForm(QWidget* owner);
    ~TLaboTestResultTableForm() override;

    // Tabs for the current mode, the first selected, and a rebuild.
    void FillTabs();
    void DataTabsChange();
    void mfExportClick();
    void mfPrintClick();
    void mfCloseClick();
    void meCopyAllClick();
    void mtByBorSiteClick();
    void mtByLayerClick();
    void msSettingClick();
    void mhManualClick();

    QTabBar* DataTabs = nullptr;
    TAdvStringGrid* DataSheet = nullptr;
    QMenuBar* FormMainMenu = nullptr;
    QMenu* mFile = nullptr;
    QMenu* mEdit = nullptr;
    QMenu* mTab = nullptr;
    QMenu* mSetting = nullptr;
    QMenu* mHelp = nullptr;
    QAction* mfExport = nullptr;
    QAction* mfPrint = nullptr;
    QAction* mfClose = nullptr;
    QAction* meCopyAll = nullptr;
    QAction* mtByBorSite = nullptr;
    QAction* mtByLayer = nullptr;
    QAction* msSetting = nullptr;
    QAction* mhManual = nullptr;

    // The row filled next, read and advanced by the fillers.
    struct TFillState {
        int row = 2;
        const std::vector<TSampleId*>* samples = nullptr;
    };

private:
    void buildForm();
    void gatherSamples(std::vector<TSampleId*>& samples) const;
    int BuildItemRows(int sampleCount);
    void SetItemHeading(int& row, const QString& name, const QString& subName, const QString& symbol,
                        const QString& unit);
    void MergeHeadingAcross(int row, int count);
    void FillValues(const std::vector<TSampleId*>& samples);

    QString densityUnit_;
    QString permeabilityUnit_;
    // The permeability row is headed "cm/秒": its values are shown in it.
    bool permeabilityCm_ = false;
};

// Always true; the window is gone when it returns.
bool ShowLaboTestResultTable(QWidget* owner);
