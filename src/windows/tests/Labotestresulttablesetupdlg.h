#pragma once
// Which of the sixteen items the laboratory test result table shows: a check
// list bound to the document's display settings. Items whose test the
// document does not hold are disabled and stored as not shown; Cancel
// changes nothing.

#include <QDialog>

class QListWidget;
class QPushButton;

namespace organize {
class TLaboTestSetting;
}

class TLaboTestResultTableSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLaboTestResultTableSetupDialog(QWidget* owner);

    void LoadSettings(const organize::TLaboTestSetting& setting);
    void StoreSettings(organize::TLaboTestSetting& setting) const;

    QListWidget* ItemList = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* AddItemButton = nullptr;
};

// True when closed with OK (the show flags then stored).
bool ShowLaboTestResultTableSetup(QWidget* owner);
