#pragma once
// "地点・ボーリングの選択": one site of the current document, for a new
// depth-distribution figure or soil-property sheet.

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

class TSiteSelectDialog : public QDialog {
public:
    explicit TSiteSelectDialog(QWidget* owner);
    ~TSiteSelectDialog() override;

    // The names of the registry's sites in its order; false without sites.
    bool FillSites();
    // False without sites or with no item of the list selected.
    bool GetSelectedSiteId(int32_t& siteId) const;

    QLabel* SitesLabel = nullptr;
    QComboBox* SiteCombo = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

// The chosen site's id and true; false (nothing shown) without sites, and
// false when the user cancelled.
bool RunSiteSelectDialog(QWidget* owner, int32_t& siteId);
