#pragma once
// The first-select dialog "作業の選択": at a start without a project on the
// command line, the user chooses a new project, a recent file or a file from
// a dialog. It only returns the choice; the main window opens it.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class TFirstSelectDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFirstSelectDialog(QWidget* owner);

    // Fills the history list (every entry) and selects the first one.
    void Setup(const QStringList& history);
    // The chosen path; empty for a new project.
    QString GetPath() const { return path_; }

    // Each choice stores the path and closes the dialog with OK.
    void CreateNewButtonClick();
    void EditButtonClick();
    void HistoryListDblClick();
    void SelectFileButtonClick();

    QLabel* PromptLabel;
    QPushButton* CloseButton;
    QPushButton* CreateNewButton;
    QListWidget* HistoryList;
    QPushButton* EditButton;
    QPushButton* SelectFileButton;

private:
    // Whether a row of the list is selected; its path when so.
    bool SelectedEntry(QString& path) const;
    // OpenDataDialog's filter, set by Setup.
    QString openFilter_;
    QString path_;
};

// The dialog while RunFirstSelectDialog runs, null otherwise.
extern TFirstSelectDialog* FirstSelectDialog;

// Shows the dialog over the main window. True with the chosen path in path
// (empty for a new project) when the user chose; false, path untouched, when
// the dialog was closed.
bool RunFirstSelectDialog(const QStringList& history, QString& path);
