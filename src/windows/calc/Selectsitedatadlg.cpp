/*
 * Lets the user pick one item per site from a drop-down list and hands the picks back on OK.
 * ShowSelectSiteDataDialog runs the steps in order: Setup copies the caller's entries and fills
 * the grid, the modal loop runs, and WriteBack copies the selected indexes out. While the dialog
 * is open, the grid callbacks work on the private copy in entries_, where grid row FixedRows() + i
 * stands for entry i. Until Setup has succeeded, entries_ is empty and the callbacks ignore every
 * row.
 */
#include "windows/calc/Selectsitedatadlg.h"

#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numeric.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TSiteDataChoice::TSiteDataChoice() : siteId(quarn::NoValueInt) {}

TSelectSiteDataDialog::TSelectSiteDataDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("地点毎のデータ選択"));
    setSizeGripEnabled(true);
    Sheet = new TAdvStringGrid(this);
    Sheet->setObjectName(QStringLiteral("Sheet"));
    Sheet->SetColCount(2);
    Sheet->SetRowCount(2);
    Sheet->SetFixedRows(1);
    Sheet->SetFixedCols(0);
    Sheet->SetCells(0, 0, QStringLiteral("地点・ボーリング"));
    Sheet->SetCells(1, 0, QStringLiteral("採用上載圧計算表"));
    Sheet->SetEditing(true);
    Sheet->SetDirectComboDrop(true);
    quarn::advstringgrid::SetStandardLook(Sheet, font());
    Sheet->SetColWidths(0, 180);
    Sheet->SetColWidths(1, 180);
    // The grid has no fixed columns, so this callback is what marks column 0 as a label and leaves
    // column 1 for editing.
    Sheet->OnIsFixedCell = [](QObject*, int col, int, bool& isFixed) { isFixed = col != 1; };
    Sheet->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 1 ? edComboList : edNone;
    };
    Sheet->OnGetEditorProp = [this](QObject*, int col, int row) {
        quarn::platform::runGuarded([&] {
            const int index = row - Sheet->FixedRows();
            if (col == 1 && index >= 0 && index < static_cast<int>(entries_.size()))
                quarn::advstringgrid::AssignEditComboItems(Sheet, *entries_[static_cast<size_t>(index)].choiceTexts);
        });
    };
    // The position picked is the choice: two sheets may carry one name.
    Sheet->OnComboChange = [this](QObject*, int col, int row, int itemIndex, const QString&) {
        // With one heading row, grid row 3 is entry 2; the heading itself gives -1 and is turned
        // away below.
        const int index = row - Sheet->FixedRows();
        if (col != 1 || index < 0 || index >= static_cast<int>(entries_.size()))
            return;
        TSiteDataChoice& entry = entries_[static_cast<size_t>(index)];
        // A position outside the list is stored as -1, so the caller gets back either a usable
        // index or no choice.
        entry.selectedIndex = itemIndex >= 0 && itemIndex < entry.choiceTexts->size() ? itemIndex : -1;
    };

    OkButton = new QPushButton(QStringLiteral("設定"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Sheet, 1);
    layout->addLayout(buttons);
    resize(400, 300);
}

bool TSelectSiteDataDialog::Setup(const QString& caption, const std::vector<TSiteDataChoice>& entries)
{
    if (entries.empty())
        return false;
    Sheet->SetCells(1, 0, caption);
    // The copies share their text lists with the caller through the shared pointers, but hold
    // their own selectedIndex. That is why picks made before a Cancel do not reach the caller.
    entries_ = entries;
    Sheet->SetRowCount(Sheet->FixedRows() + static_cast<int>(entries_.size()));
    for (size_t i = 0; i < entries_.size(); ++i) {
        TSiteDataChoice& entry = entries_[i];
        // A choice outside the texts is no choice.
        if (entry.selectedIndex < 0 || entry.selectedIndex >= entry.choiceTexts->size())
            entry.selectedIndex = -1;
        const int row = Sheet->FixedRows() + static_cast<int>(i);
        Sheet->SetCells(0, row, entry.siteName);
        Sheet->SetCells(1, row, entry.selectedIndex >= 0 ? entry.choiceTexts->at(entry.selectedIndex) : QString());
    }
    Sheet->FocusCell(1, Sheet->FixedRows());
    return true;
}

void TSelectSiteDataDialog::WriteBack(std::vector<TSiteDataChoice>& entries) const
{
    // Entries are matched by position, and the shorter list ends the loop. The ids and texts of
    // the caller's entries are not written.
    for (size_t i = 0; i < entries.size() && i < entries_.size(); ++i)
        entries[i].selectedIndex = entries_[i].selectedIndex;
}

bool ShowSelectSiteDataDialog(QWidget* owner, const QString& caption, std::vector<TSiteDataChoice>& entries)
{
    TSelectSiteDataDialog dialog(owner);
    if (!dialog.Setup(caption, entries))
        return false;
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    dialog.WriteBack(entries);
    return true;
}
