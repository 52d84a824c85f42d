/*
 * Lists the water-level records of one site's boring log in a check-box grid and writes the
 * checked depth back to the site. RunSelectWaterLevelDialog sets the order: FillSheet reads the
 * log, the modal run lets the user move the check, and ApplySelection stores the result. The grid
 * holds only texts, so depths_ keeps the values themselves: entry i belongs to grid row
 * FixedRows() + i, and both functions depend on that pairing. SheetCheckBoxChange keeps the check
 * single and the OK button in step with it.
 */
#include "strata/dialogs/Selectwaterleveldlg.h"

#include "boringlog/Boringlog.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// -99.99 m marks "no level" in delivered logs; 99.99 m a level that was not
// measured but is still listed.
constexpr int32_t NoLevelRaw = -9999000;
// Both constants are raw values, compared with GetRawValue(): 99.99 m is 9999000, so one metre is
// 100000 raw units.
constexpr int32_t UnmeasuredRaw = 9999000;

} // namespace

TSelectWaterLevelDialog::TSelectWaterLevelDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("水位の選択"));
    resize(598, 289);
    Sheet = new TAdvStringGrid(this);
    Sheet->SetColCount(6);
    Sheet->SetFixedCols(0);
    Sheet->SetFixedRows(1);
    Sheet->SetRowCount(2);
    const int widths[6] = {40, 97, 88, 64, 86, 190};
    const char16_t* captions[6] = {u"選択", u"日付", u"作業状況", u"水位", u"水位種別", u"備考"};
    for (int c = 0; c < 6; ++c) {
        Sheet->SetColWidths(c, widths[c]);
        Sheet->SetCells(c, 0, QString::fromUtf16(captions[c]));
    }
    Sheet->SetEditing(true);
    quarn::advstringgrid::SetStandardLook(Sheet, font());
    // Editing is switched on for the whole sheet, so this handler is what limits it: column 0 gets
    // a check box, the other five columns get no editor.
    Sheet->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 0 ? edCheckBox : edNone;
    };
    Sheet->OnCheckBoxChange = [this](QObject*, int col, int row, bool state) {
        quarn::platform::runGuarded([&] { SheetCheckBoxChange(col, row, state); });
    };
    OkButton = new QPushButton(QStringLiteral("設定"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Sheet, 1);
    outer->addLayout(buttons);
}

TSelectWaterLevelDialog::~TSelectWaterLevelDialog()
{
    // The sheet is a child widget and is deleted by the QWidget destructor, after this class's own
    // part is gone. The check-box handler captures this, so it is cleared while the dialog is
    // still whole.
    Sheet->OnCheckBoxChange = {};
    Sheet->OnGetEditorType = {};
}

// Codes 1 to 4 have fixed wordings; for other codes the record's own text is shown as it stands.
QString TSelectWaterLevelDialog::DrillingStateText(int code, const QString& ownText)
{
    switch (code) {
    case 1:
        return QStringLiteral("作業開始時");
    case 2:
        return QStringLiteral("作業中");
    case 3:
        return QStringLiteral("作業終了時");
    case 4:
        return QStringLiteral("掘削完了後");
    default:
        return ownText;
    }
}

// The tens digit gives the first half of the text and the units digit the second: 12 gives
// "清水位不圧", 24 gives "泥水位宙水". A digit without a wording adds nothing, so 20 gives "泥水位" and 3 gives
// "被圧".
QString TSelectWaterLevelDialog::KindText(const quarn::TInt& code)
{
    if (code.IsNoValue())
        return {};
    const int value = code.GetRawValue();
    QString text;
    switch (value / 10) {
    case 1:
        text = QStringLiteral("清水位");
        break;
    case 2:
        text = QStringLiteral("泥水位");
        break;
    default:
        break;
    }
    switch (value % 10) {
    case 1:
        // The first half is dropped here, so 11 and 21 both read "水位無し".
        return QStringLiteral("水位無し");
    case 2:
        return text + QStringLiteral("不圧");
    case 3:
        return text + QStringLiteral("被圧");
    case 4:
        return text + QStringLiteral("宙水");
    case 5:
        return text + QStringLiteral("自噴");
    default:
        return text;
    }
}

bool TSelectWaterLevelDialog::FillSheet(TSite* site, quarn::TDepth current)
{
    TOriginalManager* originals = GetCurrentOriginalManager();
    if (!site || !originals)
        return false;
    quarn::TBoringLog log;
    if (!originals->ReadBoringLog(site->GetId(), log))
        return false;
    // These pointers refer to records inside the local log, which therefore has to outlive the
    // loop that fills the rows.
    std::vector<const quarn::TBoreholeWaterLevel*> listed;
    depths_.clear();
    for (const quarn::TBoreholeWaterLevel& record : log.Records.WaterLevels) {
        // A skipped record gets neither a row nor a depths_ entry, which keeps the two aligned: if
        // the second of three records has no level, the third lands at index 1.
        if (record.WaterLevel.IsNoValue() || record.WaterLevel.GetRawValue() == NoLevelRaw)
            continue;
        listed.push_back(&record);
        depths_.push_back(record.WaterLevel);
    }
    if (listed.empty())
        return false;
    const int fixed = Sheet->FixedRows();
    Sheet->SetRowCount(fixed + static_cast<int>(listed.size()));
    bool checked = false;
    for (size_t i = 0; i < listed.size(); ++i) {
        const quarn::TBoreholeWaterLevel& record = *listed[i];
        const int row = fixed + static_cast<int>(i);
        // Only the first record equal to the current level is checked. With two records at the
        // same depth the second stays unchecked, so the sheet opens with one check at most.
        const bool check = !checked && quarn::TBasicNumeric::Equals(record.WaterLevel, current);
        checked = checked || check;
        Sheet->AddCheckBox(0, row, check, false);
        Sheet->SetCells(1, row, record.MeasuredDate);
        Sheet->SetCells(2, row, DrillingStateText(record.DrillingStateCode, record.DrillingState));
        Sheet->SetCells(3, row,
                        record.WaterLevel.GetRawValue() == UnmeasuredRaw ? QString() : record.WaterLevel.GetText());
        Sheet->SetCells(4, row, KindText(record.KindCode));
        Sheet->SetCells(5, row, record.KindRemark);
    }
    // When no record matches the current level, the button stays disabled until the user checks a
    // row.
    OkButton->setEnabled(checked);
    return true;
}

// As at most one row is checked, clearing a check leaves none and the button is disabled. Setting
// one clears the others: with row 2 checked, a check in row 4 removes the one in row 2.
void TSelectWaterLevelDialog::SheetCheckBoxChange(int col, int row, bool state)
{
    if (!state) {
        OkButton->setEnabled(false);
        return;
    }
    OkButton->setEnabled(true);
    for (int r = Sheet->FixedRows(); r < Sheet->RowCount(); ++r) {
        bool other = false;
        if (r != row && Sheet->GetCheckBoxState(col, r, other) && other)
            Sheet->SetCheckBoxState(col, r, false);
    }
}

bool TSelectWaterLevelDialog::ApplySelection(TSite* site)
{
    if (!site)
        return false;
    for (size_t i = 0; i < depths_.size(); ++i) {
        bool state = false;
        if (Sheet->GetCheckBoxState(0, Sheet->FixedRows() + static_cast<int>(i), state) && state) {
            // The comparison has to come before SetWaterLevel; afterwards both values would be the
            // same. Choosing the level the site already has still returns true but does not mark
            // the document as modified.
            const bool changed = !quarn::TBasicNumeric::Equals(site->GetWaterLevel(), depths_[i]);
            site->SetWaterLevel(depths_[i]);
            if (changed)
                if (TDataManager* document = GetCurrentDataManager())
                    document->SetModified(true);
            return true;
        }
    }
    return false;
}

// FillSheet runs before the modal loop, so no window appears when there is nothing to list. A
// cancelled dialog also gives false and leaves the site as it was.
bool RunSelectWaterLevelDialog(QWidget* owner, TSite* site, quarn::TDepth current)
{
    TSelectWaterLevelDialog dialog(owner);
    if (!dialog.FillSheet(site, current))
        return false;
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.ApplySelection(site);
}
