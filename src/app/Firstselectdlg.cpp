/*
 * Offers the ways to start work and returns the choice as a path. Each way ends in path_ and
 * accept(), with an empty path standing for a new project; closing the dialog rejects it.
 * RunFirstSelectDialog wraps this: it creates the dialog, publishes it in FirstSelectDialog while
 * it runs, and copies the path out only on acceptance.
 */
#include "app/Firstselectdlg.h"

#include "app/Pelorummainfrm.h"
#include "app/Productnames.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TFirstSelectDialog* FirstSelectDialog = nullptr;

TFirstSelectDialog::TFirstSelectDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("作業の選択"));
    setWindowFlag(Qt::Tool);
    setSizeGripEnabled(true);

    PromptLabel = new QLabel(QStringLiteral("作業を選択してください"), this);
    CloseButton = new QPushButton(QStringLiteral("閉じる"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter could
    // press the close button.
    CloseButton->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(PromptLabel, 1);
    top->addWidget(CloseButton);

    auto* newBox = new QGroupBox(QStringLiteral("新規作成"), this);
    CreateNewButton = new QPushButton(QStringLiteral("新規に作成する"), newBox);
    auto* newLayout = new QHBoxLayout(newBox);
    newLayout->addWidget(CreateNewButton);
    newLayout->addStretch(1);

    auto* historyBox = new QGroupBox(QStringLiteral("最近開いたファイルを編集"), this);
    HistoryList = new QListWidget(historyBox);
    HistoryList->setSelectionMode(QAbstractItemView::SingleSelection);
    EditButton = new QPushButton(QStringLiteral("編集"), historyBox);
    EditButton->setEnabled(false);
    auto* historyLayout = new QVBoxLayout(historyBox);
    historyLayout->addWidget(HistoryList, 1);
    auto* editRow = new QHBoxLayout;
    editRow->addStretch(1);
    editRow->addWidget(EditButton);
    historyLayout->addLayout(editRow);

    auto* fileBox = new QGroupBox(QStringLiteral("ファイルを選択して編集"), this);
    SelectFileButton = new QPushButton(QStringLiteral("ファイルの選択"), fileBox);
    auto* fileLayout = new QHBoxLayout(fileBox);
    fileLayout->addWidget(SelectFileButton);
    fileLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(newBox);
    layout->addWidget(historyBox, 1);
    layout->addWidget(fileBox);
    resize(560, 420);

    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(CreateNewButton, &QPushButton::clicked, this, [this] { CreateNewButtonClick(); });
    connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
    connect(HistoryList, &QListWidget::itemDoubleClicked, this, [this] { HistoryListDblClick(); });
    connect(SelectFileButton, &QPushButton::clicked, this, [this] { SelectFileButtonClick(); });
}

void TFirstSelectDialog::Setup(const QStringList& history)
{
    openFilter_ = ProjectOpenFilter();
    HistoryList->clear();
    HistoryList->addItems(history);
    // An empty history leaves the edit button disabled, as the constructor set it.
    if (HistoryList->count() > 0) {
        HistoryList->setCurrentRow(0);
        EditButton->setEnabled(true);
    }
}

// A list can have a current row that isn't selected, so the row number alone is not enough and the
// item's selection is checked too. On false, path is untouched.
bool TFirstSelectDialog::SelectedEntry(QString& path) const
{
    const int row = HistoryList->currentRow();
    if (row < 0 || row >= HistoryList->count() || !HistoryList->item(row)->isSelected())
        return false;
    path = HistoryList->item(row)->text();
    return true;
}

void TFirstSelectDialog::CreateNewButtonClick()
{
    // The empty path is the sign for a new project, so any earlier value has to go.
    path_.clear();
    accept();
}

void TFirstSelectDialog::EditButtonClick()
{
    // The list allows no selection at all (a Ctrl-click clears it): then
    // there is nothing to edit.
    QString path;
    if (!SelectedEntry(path))
        return;
    path_ = path;
    accept();
}

void TFirstSelectDialog::HistoryListDblClick()
{
    // Takes the button's way, so a double click passes the same selection check.
    EditButtonClick();
}

void TFirstSelectDialog::SelectFileButtonClick()
{
    QString file;
    // When the file dialog is cancelled this one stays open, and the user can still choose another
    // way.
    if (!quarn::platform::messageService().askOpenFileName(OpenDataDialogTitle(), openFilter_, QStringLiteral("gxr"),
                                                           file, quarn::platform::FileDialogKind::Project))
        return;
    path_ = file;
    accept();
}

bool RunFirstSelectDialog(const QStringList& history, QString& path)
{
    auto dialog = std::make_unique<TFirstSelectDialog>(PelorumMainForm);
    FirstSelectDialog = dialog.get();
    // Clears the global pointer on both returns and on an exception. As reset is declared after
    // dialog it is destroyed first, so FirstSelectDialog never points to a deleted dialog.
    struct Reset {
        ~Reset() { FirstSelectDialog = nullptr; }
    } reset;
    // Has to come before the dialog is shown, because it also sets the filter that the file
    // selection uses.
    dialog->Setup(history);
    if (quarn::platform::execModal(*dialog) != QDialog::Accepted)
        return false;
    path = dialog->GetPath();
    return true;
}
