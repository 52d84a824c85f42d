#pragma once
// The dialog "地点毎のデータ選択": one row per site with a drop-down list of
// the data items offered for it; on OK every row's choice goes back into
// the caller's entries. The dialog knows nothing of what the choices mean.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class QPushButton;
class TAdvStringGrid;

// One site's entry. The selected index is -1 (no choice) or an index of the
// choice texts; the ids run parallel to the texts and are the caller's.
struct TSiteDataChoice {
    int32_t siteId;
    QString siteName;
    int32_t selectedIndex = -1;
    std::vector<int32_t> choiceIds;
    std::shared_ptr<QStringList> choiceTexts = std::make_shared<QStringList>();
    TSiteDataChoice();
};

class TSelectSiteDataDialog : public QDialog {
public:
    explicit TSelectSiteDataDialog(QWidget* owner);

    // False for an empty list.
    bool Setup(const QString& caption, const std::vector<TSiteDataChoice>& entries);
    // The choice of every row into the entries, row i into entry i.
    void WriteBack(std::vector<TSiteDataChoice>& entries) const;

    TAdvStringGrid* Sheet;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    std::vector<TSiteDataChoice> entries_;
};

// True after OK (the entries then carry the choices); false for an empty
// list (no dialog) and after Cancel (the entries untouched).
bool ShowSelectSiteDataDialog(QWidget* owner, const QString& caption, std::vector<TSiteDataChoice>& entries);
