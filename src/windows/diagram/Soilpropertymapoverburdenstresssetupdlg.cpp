/*
 * Lets the user pick the two effective overburden stress curves of a soil-property sheet and their
 * display names, and can create a new calculation row for the sheet's site. LoadFromFigure copies
 * the figure into the widgets, and StoreToFigure writes back what differs after acceptance, so a
 * cancel leaves the figure untouched. Both combos list the same rows, and ids_ holds the row id
 * for each list position. Creating a row changes the calculation sheet at once, after which both
 * lists are filled again and their selections restored.
 */
#include "windows/diagram/Soilpropertymapoverburdenstresssetupdlg.h"

#include "calc/Calcmanager.h"
#include "calc/Overburdenstress.h"
#include "calc/Overburdenstressdata.h"
#include "diagram/Soilpropertymapdata.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Calcsheetlisthook.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The registry key of the stress sheet, used alike to find it, to create it and to ask why it was
// refused.
constexpr int32_t kOverburdenStressKind = 101;

// The pointers come in by reference so that the new widgets land in the dialog's own members; both
// curves share this one layout.
QGroupBox* MakeGroup(QWidget* parent, const QString& title, QLabel*& label, QComboBox*& combo, QPushButton*& button,
                     QLabel*& nameLabel, QLineEdit*& nameEdit)
{
    auto* group = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    label = new QLabel(QStringLiteral("利用する有効上載圧検討結果"), group);
    combo = new QComboBox(group);
    combo->setEditable(false);
    button = new QPushButton(QStringLiteral("新規に作成"), group);
    // Push buttons in a dialog are auto-default unless told otherwise. Without this, Enter in a
    // name field could press this button and create a row.
    button->setAutoDefault(false);
    nameLabel = new QLabel(QStringLiteral("表示名"), group);
    nameEdit = new QLineEdit(group);
    nameEdit->setAttribute(Qt::WA_InputMethodEnabled);
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(combo, 1, 0);
    grid->addWidget(button, 1, 1);
    grid->addWidget(nameLabel, 2, 0, 1, 2);
    grid->addWidget(nameEdit, 3, 0, 1, 2);
    return group;
}

// With create false this is a pure lookup, so merely opening the dialog adds no sheet. Null means
// no registry, no sheet, or a sheet of another type.
calc::TOverburdenStressCalc* StressCalc(bool create)
{
    TCalcManager* registry = GetCalcManager(GetDefaultDataManager());
    if (!registry)
        return nullptr;
    calc::TBasicCalc* sheet = registry->FindByKind(kOverburdenStressKind);
    if (!sheet && create) {
        sheet = registry->GetOrCreate(kOverburdenStressKind);
        // The refresh is requested when a sheet was really made, so that the list of sheets shows
        // it.
        if (sheet)
            quarn::platform::RequestCalcSheetListRefresh();
    }
    return dynamic_cast<calc::TOverburdenStressCalc*>(sheet);
}

} // namespace

TSoilPropertyMapOverburdenStressSetupDialog::TSoilPropertyMapOverburdenStressSetupDialog(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("TSoilPropertyMapOverburdenStressSetupDialog"));
    setWindowTitle(QStringLiteral("有効上載圧曲線の設定"));
    resize(483, 337);
    auto* layout = new QHBoxLayout(this);
    auto* groups = new QVBoxLayout;
    OverburdenStress1Group =
        MakeGroup(this, QStringLiteral("有効上載圧曲線1"), OverburdenStress1Label, OverburdenStress1Combo,
                  MakeNewOverburdenStress1Button, OverburdenStress1NameLabel, OverburdenStress1NameEdit);
    OverburdenStress2Group =
        MakeGroup(this, QStringLiteral("有効上載圧曲線2"), OverburdenStress2Label, OverburdenStress2Combo,
                  OverburdenStress2Button, OverburdenStress2NameLabel, OverburdenStress2NameEdit);
    OverburdenStress1Combo->setObjectName(QStringLiteral("OverburdenStress1Combo"));
    OverburdenStress2Combo->setObjectName(QStringLiteral("OverburdenStress2Combo"));
    OverburdenStress1NameEdit->setObjectName(QStringLiteral("OverburdenStress1NameEdit"));
    OverburdenStress2NameEdit->setObjectName(QStringLiteral("OverburdenStress2NameEdit"));
    groups->addWidget(OverburdenStress1Group);
    groups->addWidget(OverburdenStress2Group);
    layout->addLayout(groups, 1);
    auto* buttons = new QWidget(this);
    buttons->setFixedWidth(100);
    auto* column = new QVBoxLayout(buttons);
    OkButton = new QPushButton(QStringLiteral("設定"), buttons);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), buttons);
    column->addWidget(OkButton);
    column->addWidget(CancelButton);
    column->addStretch();
    layout->addWidget(buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(MakeNewOverburdenStress1Button, &QPushButton::clicked, this,
            [this] { quarn::platform::runGuarded([this] { MakeNewOverburdenStress1ButtonClick(); }); });
    connect(OverburdenStress2Button, &QPushButton::clicked, this,
            [this] { quarn::platform::runGuarded([this] { OverburdenStress2ButtonClick(); }); });
}

TSoilPropertyMapOverburdenStressSetupDialog::~TSoilPropertyMapOverburdenStressSetupDialog() = default;

void TSoilPropertyMapOverburdenStressSetupDialog::LoadFromFigure(graph_::TSoilPropertyMapObject* figure)
{
    // The site must be known before FillCombos, which filters by it, and the lists must be filled
    // before SelectById can find a position.
    siteId_ = figure->GetSiteId();
    OverburdenStress1NameEdit->setText(figure->overburden_stress1_name.GetValue());
    OverburdenStress2NameEdit->setText(figure->overburden_stress2_name.GetValue());
    FillCombos();
    SelectById(OverburdenStress1Combo, figure->overburden_stress1_id.GetId());
    SelectById(OverburdenStress2Combo, figure->overburden_stress2_id.GetId());
}

void TSoilPropertyMapOverburdenStressSetupDialog::FillCombos()
{
    // Entry 0 pairs NoValueInt with the blank item, meaning no curve. ids_ and items must grow
    // together: rows with ids 7 and 12 give {none, 7, 12}, so position 2 means id 12.
    ids_.assign(1, quarn::NoValueInt);
    QStringList items{QString()};
    if (calc::TOverburdenStressCalc* sheet = StressCalc(false)) {
        for (int i = 0; i < sheet->GetObjectCount(); ++i) {
            calc::TOverburdenStressCalcObject* object = sheet->GetStressObject(i);
            // The object test sits in the loop condition, so a null object is skipped without
            // ending the outer loop.
            for (int r = 0; object && r < object->GetDataCount(); ++r) {
                calc::TOverburdenStressCalcData* row = object->GetRow(r);
                if (!row || row->GetSiteId() != siteId_)
                    continue;
                ids_.push_back(row->GetId());
                items << row->GetPosName();
            }
        }
    }
    for (QComboBox* combo : {OverburdenStress1Combo, OverburdenStress2Combo}) {
        // Filling an empty combo makes Qt select item 0, so callers have to set the selection
        // afterwards.
        combo->clear();
        combo->addItems(items);
    }
}

void TSoilPropertyMapOverburdenStressSetupDialog::SelectById(QComboBox* combo, int32_t id)
{
    // Stays -1 when the id is not listed, which shows the combo with nothing selected; that
    // differs from position 0, the blank item.
    int index = -1;
    for (size_t i = 0; i < ids_.size(); ++i) {
        if (ids_[i] == id)
            index = static_cast<int>(i);
    }
    combo->setCurrentIndex(index);
}

int32_t TSoilPropertyMapOverburdenStressSetupDialog::GetIdAt(int index) const
{
    // No selection and the blank item both give NoValueInt here.
    return index >= 0 && index < static_cast<int>(ids_.size()) ? ids_[static_cast<size_t>(index)] : quarn::NoValueInt;
}

// Adds a row for the site under the document's first group and returns its id, or NoValueInt after
// a failure. The sheet and the group's object are created on the way when they do not exist.
int32_t TSoilPropertyMapOverburdenStressSetupDialog::CreateOverburdenStressRow()
{
    calc::TOverburdenStressCalc* sheet = StressCalc(true);
    if (!sheet) {
        // A sheet refused for an entry kept unread has been told why; it is
        // no failure to restart over.
        TCalcManager* registry = GetCalcManager(GetDefaultDataManager());
        // The general failure message is shown when there is no registry or it has no refusal text
        // for this kind.
        if (!registry || registry->KeptEntryRefusal(kOverburdenStressKind).isEmpty())
            quarn::platform::messageService().showMessage(
                QStringLiteral("有効上載圧計算の初期化に失敗しました\n"
                               "何らかの異常が考えられるのでデータを保存して再起動をお奨めします"));
        return quarn::NoValueInt;
    }
    TGroupManager* groups = GetCurrentGroupManager();
    group::TGroup* first = groups && groups->GetGroupCount() > 0 ? groups->GetGroup(0) : nullptr;
    // Without a group the search runs with NoValueInt, and no object is made if it finds nothing.
    const int32_t groupId = first ? first->GetId() : quarn::NoValueInt;
    auto* object = dynamic_cast<calc::TOverburdenStressCalcObject*>(sheet->FindObjectByGroup(groupId));
    // No object for the first data set (none at all, or only others): one
    // is made for it, so the row has somewhere to live.
    if (!object && first) {
        auto made = std::make_shared<calc::TOverburdenStressCalcObject>(sheet);
        // The group is set before the object is added, because the lookup that follows finds it by
        // that id.
        made->SetGroup(groupId);
        sheet->AddObject(made);
        // Searched again rather than taken from made, so the row is built on an object the sheet
        // really holds.
        object = dynamic_cast<calc::TOverburdenStressCalcObject*>(sheet->FindObjectByGroup(groupId));
    }
    const int32_t id = object ? object->BuildLayersFromSite(siteId_) : quarn::NoValueInt;
    // A missing object and a failed build end in the same message.
    if (quarn::IsNoValue(id)) {
        quarn::platform::messageService().showMessage(QStringLiteral("上載圧計算表の新規作成に失敗しました"));
        return quarn::NoValueInt;
    }
    // Marked here and not on acceptance: the new row stays in the document even if the dialog is
    // cancelled afterwards.
    if (TDataManager* document = GetDefaultDataManager())
        document->SetModified(true);
    return id;
}

void TSoilPropertyMapOverburdenStressSetupDialog::MakeNewOverburdenStress(QComboBox* pressed, QComboBox* other)
{
    // Both facts about the other combo are read first, since FillCombos resets its selection.
    const int32_t otherId = GetIdAt(other->currentIndex());
    const bool otherNone = other->currentIndex() < 0;
    const int32_t id = CreateOverburdenStressRow();
    // A failure returns before the refill, so both combos keep what they showed.
    if (quarn::IsNoValue(id))
        return;
    FillCombos();
    SelectById(pressed, id);
    // The separate flag is needed because the id cannot tell -1 from 0: SelectById with NoValueInt
    // would find the blank item and move an unselected combo from -1 to 0.
    if (otherNone)
        other->setCurrentIndex(-1);
    else
        SelectById(other, otherId);
}

void TSoilPropertyMapOverburdenStressSetupDialog::MakeNewOverburdenStress1ButtonClick()
{
    MakeNewOverburdenStress(OverburdenStress1Combo, OverburdenStress2Combo);
}

void TSoilPropertyMapOverburdenStressSetupDialog::OverburdenStress2ButtonClick()
{
    MakeNewOverburdenStress(OverburdenStress2Combo, OverburdenStress1Combo);
}

// Writes back what differs and reports whether anything did; the caller marks the document and
// redraws on that answer.
bool TSoilPropertyMapOverburdenStressSetupDialog::StoreToFigure(graph_::TSoilPropertyMapObject* figure)
{
    bool changed = false;
    // Names are trimmed before the empty test, so a field of blanks also gets its default name.
    QString name1 = OverburdenStress1NameEdit->text().trimmed();
    QString name2 = OverburdenStress2NameEdit->text().trimmed();
    if (name1.isEmpty())
        name1 = QStringLiteral("有効上載圧");
    if (name2.isEmpty())
        name2 = QStringLiteral("有効上載圧2");
    const int32_t id1 = GetIdAt(OverburdenStress1Combo->currentIndex());
    const int32_t id2 = GetIdAt(OverburdenStress2Combo->currentIndex());
    // Compared first, so accepting an unchanged dialog returns false.
    if (id1 != figure->overburden_stress1_id.GetId()) {
        figure->SetOverburdenStress1Id(id1);
        changed = true;
    }
    if (id2 != figure->overburden_stress2_id.GetId()) {
        figure->SetOverburdenStress2Id(id2);
        changed = true;
    }
    if (name1 != figure->overburden_stress1_name.GetValue()) {
        figure->overburden_stress1_name = name1;
        changed = true;
    }
    if (name2 != figure->overburden_stress2_name.GetValue()) {
        figure->overburden_stress2_name = name2;
        changed = true;
    }
    return changed;
}

bool RunSoilPropertyMapOverburdenStressSetup(QWidget* owner, graph_::TSoilPropertyMapObject* figure)
{
    if (!figure)
        return false;
    TSoilPropertyMapOverburdenStressSetupDialog dialog(owner);
    dialog.LoadFromFigure(figure);
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    // Reached on acceptance alone; the result is false when the accepted values equal those of the
    // figure.
    return dialog.StoreToFigure(figure);
}
