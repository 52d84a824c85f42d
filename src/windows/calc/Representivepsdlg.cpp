// The representative wave-velocity window: construction, the page table,
// the column look-ups and accessors, the accuracy menu, the settings page
// and the direct-value page.

#include "windows/calc/Representivepsdlg.h"

#include "calc/Basiccalc.h"
#include "calc/Calccolumn.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "calc/Representivepscalc.h"
#include "calc/Representivepscolumn.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Valueformat.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numtext.h"
#include "windows/calc/Calcformutil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

using calc::TRepresentivePSCalc;
using calc::TRepresentivePSCalcData;
using calc::TRepresentivePSCalcObject;
using calc::representive_ps::TByNValueColumn;
using calc::representive_ps::TByNValueColumn2;
using calc::representive_ps::TByPSColumn;
using calc::representive_ps::TByPSUserColumn;

namespace {

using TUtil = TCalcFormUtil<TRepresentivePSCalc, TRepresentivePSCalcObject, TRepresentivePSCalcData>;
using TSlot = TCalcWindowSlot<TRepresentivePSDialog>;

const QString kCaption = QStringLiteral("代表せん断速度");

QString valueText(double value, int32_t accuracy)
{
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value))
        return QString();
    return FormatFixedByOption(value, accuracy);
}

QString groupNameOf(const calc::TBasicCalcObject* object)
{
    const group::TGroup* dataSet = object ? object->GetGroup() : nullptr;
    return dataSet ? dataSet->GetName() : QString();
}

} // namespace

void SelectComboItemByText(QComboBox* combo, const QString& text)
{
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == text) {
            combo->setCurrentIndex(i);
            return;
        }
    combo->setCurrentIndex(-1);
}

TRepresentivePSDialog::TRepresentivePSDialog(QWidget* owner)
    : TCalcWindowFrame(owner, kCaption, QSize(1010, 438)), selectionNames_(std::make_shared<QStringList>()),
      geologicalAgeNames_(std::make_shared<QStringList>()), rockSoilTypeNames_(std::make_shared<QStringList>())
{
    setObjectName(QStringLiteral("TRepresentivePSDialog"));
    // The ordinary sizeable border, not a tool window.
    setWindowFlags(Qt::Window);
    SetFormUtil(std::make_unique<TUtil>(this));
    closeEditorOnPageChange_ = false;
    BuildSummaryPage();
    BuildPSPage();
    BuildNValue2Page();
    BuildNValuePage();
    BuildUserPage();
    FinishPages();
    BuildSettingsPage();
    AddAccuracyMenu(QStringLiteral("値の精度(&A)"),
                    {{QStringLiteral("有効桁数1桁(&1)"), 7},
                     {QStringLiteral("有効桁数2桁(&2)"), 8},
                     {QStringLiteral("有効桁数3桁(&3)"), 9}},
                    8);
    maDigit1 = AccuracyItem(0);
    maDigit2 = AccuracyItem(1);
    maDigit3 = AccuracyItem(2);
    // The summary's own left-most choice (the frame's needs a selection
    // column it is not given).
    connect(msSelectLeft, &QAction::triggered, this, Guarded([this] { SelectLeftMethods(); }));
}

TRepresentivePSDialog::~TRepresentivePSDialog()
{
    ReleaseControls();
}

bool TRepresentivePSDialog::Show(QObject* owner, calc::TBasicCalc* sheet)
{
    return TSlot::Show(owner, sheet);
}

void TRepresentivePSDialog::Notify(const QString& message)
{
    TSlot::Notify(message);
}

TRepresentivePSDialog* TRepresentivePSDialog::Instance()
{
    return TSlot::Instance();
}

void TRepresentivePSDialog::Pass(const std::function<void()>& f)
{
    if (filling_)
        return;
    quarn::platform::runGuarded(f);
}

TAdvStringGrid* TRepresentivePSDialog::NewGrid(QWidget* parent)
{
    auto* grid = new TAdvStringGrid(parent);
    quarn::advstringgrid::SetStandardLook(grid, font());
    BindGrid(grid);
    return grid;
}

void TRepresentivePSDialog::SetUtilCalc(calc::TBasicCalc* sheet)
{
    static_cast<TUtil*>(FormUtil())->SetCalc(sheet, [this] { FindMethodColumns(); });
}

TRepresentivePSCalc* TRepresentivePSDialog::GetPSCalc() const
{
    return dynamic_cast<TRepresentivePSCalc*>(GetCalc());
}

TRepresentivePSCalcObject* TRepresentivePSDialog::GetPSObject() const
{
    return dynamic_cast<TRepresentivePSCalcObject*>(GetCurrentObject());
}

TRepresentivePSCalcData* TRepresentivePSDialog::GetCalcData(int index) const
{
    TRepresentivePSCalcObject* object = GetPSObject();
    return object ? object->GetRow(index) : nullptr;
}

int32_t TRepresentivePSDialog::GetAccuracyValue() const
{
    TRepresentivePSCalc* sheet = GetPSCalc();
    return sheet ? static_cast<int32_t>(sheet->GetAccuracy()) : 8;
}

int32_t TRepresentivePSDialog::Accuracy() const
{
    return GetAccuracyValue();
}

void TRepresentivePSDialog::SetAccuracyValue(int32_t value)
{
    if (TRepresentivePSCalc* sheet = GetPSCalc())
        sheet->SetAccuracy(static_cast<quarn::ecAccuracy>(value));
}

void TRepresentivePSDialog::FindMethodColumns()
{
    TCalcFormUtilBase* util = FormUtil();
    const auto find = [util](const char* name) { return util->FindColumnIndex(QString::fromUtf8(name)); };
    SByPSIndex = find("S波速度検層より");
    PByPSIndex = find("P波速度検層より");
    ByNValueIndex = find("代表N値より");
    ByNValue2Index = find("N値より");
    SUserIndex = find("直接指定-参照値S波");
    PUserIndex = find("直接指定-参照値P波");
    SResultIndex = find("S波代表速度");
    PResultIndex = find("P波代表速度");
}

void TRepresentivePSDialog::FillChoiceLists()
{
    *geologicalAgeNames_ = {QStringLiteral("完新世"), QStringLiteral("更新世")};
    *rockSoilTypeNames_ = {QStringLiteral("層定義"), QStringLiteral("粘性土"), QStringLiteral("砂質土"),
                           QStringLiteral("砂礫"), QStringLiteral("礫質土")};
}

// --- typed column accessors ------------------------------------------------------

TByPSColumn* TRepresentivePSDialog::GetByPSColumn(calc::TBasicCalcData* row, bool p) const
{
    return FormUtil()->GetColumnAs<TByPSColumn>(row, p ? PByPSIndex : SByPSIndex);
}

TByNValueColumn* TRepresentivePSDialog::GetByNValueColumn(calc::TBasicCalcData* row) const
{
    return FormUtil()->GetColumnAs<TByNValueColumn>(row, ByNValueIndex);
}

TByNValueColumn2* TRepresentivePSDialog::GetByNValue2Column(calc::TBasicCalcData* row) const
{
    return FormUtil()->GetColumnAs<TByNValueColumn2>(row, ByNValue2Index);
}

TByPSUserColumn* TRepresentivePSDialog::GetUserColumn(calc::TBasicCalcData* row, bool p) const
{
    return FormUtil()->GetColumnAs<TByPSUserColumn>(row, p ? PUserIndex : SUserIndex);
}

TByPSColumn* TRepresentivePSDialog::GetByPSColumnAt(int index, bool p) const
{
    return GetByPSColumn(GetCalcData(index), p);
}

TByNValueColumn* TRepresentivePSDialog::GetByNValueColumnAt(int index) const
{
    return GetByNValueColumn(GetCalcData(index));
}

TByNValueColumn2* TRepresentivePSDialog::GetByNValue2ColumnAt(int index) const
{
    return GetByNValue2Column(GetCalcData(index));
}

TByPSUserColumn* TRepresentivePSDialog::GetUserColumnAt(int index, bool p) const
{
    return GetUserColumn(GetCalcData(index), p);
}

void TRepresentivePSDialog::RebuildLayerTabs(QTabBar* tabs)
{
    const QString remembered = tabs->count() > 0 ? tabs->tabText(tabs->currentIndex()) : QString();
    TRepresentivePSCalcObject* object = GetPSObject();
    const QSignalBlocker block(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
    int selected = 0;
    const int n = object ? object->GetDataCount() : 0;
    for (int i = 0; i < n; ++i) {
        TRepresentivePSCalcData* row = object->GetRow(i);
        const QString name = row ? row->GetLayerName() : QString();
        tabs->addTab(name);
        // The later of two layers of one name wins.
        if (!remembered.isEmpty() && name == remembered)
            selected = i;
    }
    if (tabs->count() > 0)
        tabs->setCurrentIndex(selected);
}

// --- settings --------------------------------------------------------------------

void TRepresentivePSDialog::BuildSettingsPage()
{
    auto group = [this](const QString& caption) {
        auto* g = new QGroupBox(caption, SetupContents);
        new QVBoxLayout(g);
        SetupLayout->insertWidget(SetupLayout->count() - 1, g);
        return g;
    };
    auto box = [this](QGroupBox* g, const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, g);
        b->setObjectName(QString::fromLatin1(name));
        g->layout()->addWidget(b);
        // Only the user's clicks are edits; the page's own loads are not.
        connect(b, &QCheckBox::clicked, this, Guarded([this] { SettingsModified(); }));
        return b;
    };
    auto text = [](QGroupBox* g, const QString& caption) {
        auto* l = new QLabel(caption, g);
        l->setTextFormat(Qt::RichText);
        g->layout()->addWidget(l);
    };
    QGroupBox* ps = group(QStringLiteral("PS検層より計算"));
    ps->setObjectName(QStringLiteral("PSGroup"));
    CalcByPSCheck = box(ps, "CalcByPSCheck", QStringLiteral("PS検層結果より計算する"));
    QGroupBox* n2 = group(QStringLiteral("N値と深度から推定(Vsのみ)"));
    n2->setObjectName(QStringLiteral("NValueGroup2"));
    EstimateFromNValue2Check =
        box(n2, "EstimateFromNValue2Check", QStringLiteral("N値と深度から推定 (建設基礎構造設計指針)"));
    text(n2, QStringLiteral("Vs = 69N<sup>0.17</sup> Yg・St (H/H0)<sup>0.2</sup>"));
    QGroupBox* n = group(QStringLiteral("代表N値による推定(Vsのみ)"));
    n->setObjectName(QStringLiteral("NValueGroup"));
    EstimateFromRepresentiveNValueCheck =
        box(n, "EstimateFromRepresentiveNValueCheck", QStringLiteral("代表N値を基に推定する"));
    auto radio = [this, n](const char* name, const QString& caption) {
        auto* r = new QRadioButton(caption, n);
        r->setObjectName(QString::fromLatin1(name));
        n->layout()->addWidget(r);
        connect(r, &QRadioButton::clicked, this, Guarded([this] { SettingsModified(); }));
        return r;
    };
    ConstructionRadio = radio("ConstructionRadio", QStringLiteral("建設基礎構造設計指針による"));
    text(n, QStringLiteral("Vs = aN<sup>b</sup> + c (a,b,cは堆積時代・土質により設定)"));
    RoadBridgeRadio = radio("RoadBridgeRadio", QStringLiteral("道路橋示方書・同解説 V 耐震設計編による"));
    text(n, QStringLiteral("粘性土: Vs = 100N<sup>1/3</sup> (1≦N≦25)"));
    text(n, QStringLiteral("砂質土: Vs =   80N<sup>1/3</sup> (1≦N≦50)"));
    auto* standards = new QButtonGroup(this);
    standards->addButton(ConstructionRadio);
    standards->addButton(RoadBridgeRadio);
    QGroupBox* user = group(QStringLiteral("直接指定・参照"));
    user->setObjectName(QStringLiteral("UserInputGroup"));
    UserInputRadio = box(user, "UserInputRadio", QStringLiteral("値を直接あるいは他の層等の値を参照して設定する"));
}

void TRepresentivePSDialog::ShowSettings()
{
    TRepresentivePSCalcObject* object = GetPSObject();
    if (object) {
        CalcByPSCheck->setChecked(object->GetCalcByPS());
        EstimateFromRepresentiveNValueCheck->setChecked(object->GetCalcByNValue());
        EstimateFromNValue2Check->setChecked(object->GetCalcByNValue2());
        UserInputRadio->setChecked(object->GetUserInput());
        if (object->GetNValueCalcCompliantStandard() == ecCompliantStandard::construction)
            ConstructionRadio->setChecked(true);
        else
            RoadBridgeRadio->setChecked(true);
    }
    SettingsNotModified();
    FindMethodColumns();
    FillChoiceLists();
    UpdateMethodTabs();
}

void TRepresentivePSDialog::ApplySettings()
{
    TRepresentivePSCalcObject* object = GetPSObject();
    const bool was = filling_;
    filling_ = true;
    if (object) {
        // A changed standard recomputes the data set at once: the
        // velocities of the old one must not stay adopted.
        object->ChangeNValueCalcCompliantStandard(ConstructionRadio->isChecked() ? ecCompliantStandard::construction
                                                                                 : ecCompliantStandard::road_bridge);
        object->SetMethods(CalcByPSCheck->isChecked(), EstimateFromRepresentiveNValueCheck->isChecked(),
                           EstimateFromNValue2Check->isChecked(), UserInputRadio->isChecked());
    }
    FindMethodColumns();
    FillChoiceLists();
    SettingsNotModified();
    UpdateMethodTabs();
    filling_ = was;
}

void TRepresentivePSDialog::ApplySettingsToAll()
{
    ApplySettings();
    TRepresentivePSCalc* sheet = GetPSCalc();
    TRepresentivePSCalcObject* current = GetPSObject();
    if (!sheet || !current)
        return;
    for (int i = 0; i < sheet->GetObjectCount(); ++i)
        if (TRepresentivePSCalcObject* other = sheet->GetPSObject(i); other && other != current)
            other->ApplySettingsFrom(*current);
}

// --- direct values ---------------------------------------------------------------

void TRepresentivePSDialog::BuildUserPage()
{
    UserInputTab = new QWidget;
    UserInputTab->setObjectName(QStringLiteral("UserInputTab"));
    UserSheet = NewGrid(UserInputTab);
    UserSheet->setObjectName(QStringLiteral("UserSheet"));
    UserSheet->SetColCount(7);
    UserSheet->SetRowCount(2);
    UserSheet->SetFixedRows(1);
    UserSheet->SetFixedCols(1);
    const QStringList headers{QString(),
                              QStringLiteral("層名"),
                              QStringLiteral("記号"),
                              QStringLiteral("設定条件"),
                              QStringLiteral("S波"),
                              QStringLiteral("P波"),
                              QStringLiteral("備考")};
    for (int c = 0; c < headers.size(); ++c)
        UserSheet->SetCells(c, 0, headers[c]);
    UserSheet->OnGetEditorType = [](QObject*, int, int, TEditorType& editor) { editor = edNone; };

    auto* group = new QGroupBox(QStringLiteral("値の設定"), UserInputTab);
    group->setObjectName(QStringLiteral("UserDataGroup"));
    UserLayerEdit = new QLabel(group);
    UserLayerEdit->setObjectName(QStringLiteral("UserLayerEdit"));
    UserUserInputRadio = new QRadioButton(QStringLiteral("直接指定"), group);
    UserUserInputRadio->setObjectName(QStringLiteral("UserUserInputRadio"));
    UserUserInputRadio->setChecked(true);
    SWaveUserInputEdit = new QLineEdit(group);
    SWaveUserInputEdit->setObjectName(QStringLiteral("SWaveUserInputEdit"));
    PWaveUserInputEdit = new QLineEdit(group);
    PWaveUserInputEdit->setObjectName(QStringLiteral("PWaveUserInputEdit"));
    RefOtherLayerRadio = new QRadioButton(QStringLiteral("他の層を参照"), group);
    RefOtherLayerRadio->setObjectName(QStringLiteral("RefOtherLayerRadio"));
    RefOtherLayerCombo = new QComboBox(group);
    RefOtherLayerCombo->setObjectName(QStringLiteral("RefOtherLayerCombo"));
    RefOtherGroupRadio = new QRadioButton(QStringLiteral("他のグループの同一層を参照"), group);
    RefOtherGroupRadio->setObjectName(QStringLiteral("RefOtherGroupRadio"));
    RefOtherGroupCombo = new QComboBox(group);
    RefOtherGroupCombo->setObjectName(QStringLiteral("RefOtherGroupCombo"));
    UserCommentEdit = new QLineEdit(group);
    UserCommentEdit->setObjectName(QStringLiteral("UserCommentEdit"));
    auto* modes = new QButtonGroup(this);
    modes->addButton(UserUserInputRadio);
    modes->addButton(RefOtherLayerRadio);
    modes->addButton(RefOtherGroupRadio);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("層名 : "), UserLayerEdit);
    form->addRow(UserUserInputRadio);
    form->addRow(QStringLiteral("S波"), SWaveUserInputEdit);
    form->addRow(QStringLiteral("P波"), PWaveUserInputEdit);
    form->addRow(RefOtherLayerRadio, RefOtherLayerCombo);
    form->addRow(RefOtherGroupRadio, RefOtherGroupCombo);
    form->addRow(QStringLiteral("備考"), UserCommentEdit);
    auto* layout = new QHBoxLayout(UserInputTab);
    layout->addWidget(UserSheet, 1);
    layout->addWidget(group);

    UserSheet->OnSelectCell = [this](QObject*, int, int row, bool&) {
        quarn::platform::runGuarded([this, row] { UserSheetSelectCell(row); });
    };
    connect(UserUserInputRadio, &QRadioButton::clicked, this, [this] { Pass([this] { UserUserInputRadioClick(); }); });
    connect(RefOtherLayerRadio, &QRadioButton::clicked, this, [this] { Pass([this] { RefOtherLayerChange(); }); });
    connect(RefOtherLayerCombo, &QComboBox::activated, this, [this] { Pass([this] { RefOtherLayerChange(); }); });
    connect(RefOtherGroupRadio, &QRadioButton::clicked, this, [this] { Pass([this] { RefOtherGroupChange(); }); });
    connect(RefOtherGroupCombo, &QComboBox::activated, this, [this] { Pass([this] { RefOtherGroupChange(); }); });
    // Typing only: the page's own loads of the edits are no edits.
    connect(SWaveUserInputEdit, &QLineEdit::textEdited, this,
            [this] { Pass([this] { WaveUserInputEditChange(false); }); });
    connect(PWaveUserInputEdit, &QLineEdit::textEdited, this,
            [this] { Pass([this] { WaveUserInputEditChange(true); }); });
    connect(UserCommentEdit, &QLineEdit::textEdited, this, [this] { Pass([this] { UserCommentEditChange(); }); });

    TPage entry;
    entry.page = UserInputTab;
    entry.caption = QStringLiteral("直接指定・参照値");
    entry.grid = UserSheet;
    entry.refresh = [this] { ShowUserInputTab(); };
    entry.used = [](calc::TBasicCalcObject* object) {
        auto* ps = dynamic_cast<TRepresentivePSCalcObject*>(object);
        return ps && ps->GetUserInput();
    };
    entry.title = [this] { return MakeUserSheetTitle(); };
    entry.print = [this] { PrintUserSheet(); };
    AddPage(std::move(entry));
}

QString TRepresentivePSDialog::MakeUserSheetTitle() const
{
    return TCalcFormUtilBase::MakeCaption(kCaption, QStringLiteral("指定値による"), QStringLiteral("検討結果一覧表"));
}

void TRepresentivePSDialog::PrintUserSheet()
{
    PrintGridWithTitle(GroupTabs, MakeUserSheetTitle(), UserSheet);
}

void TRepresentivePSDialog::PrepareUserSheet()
{
    SUserIndex = FormUtil()->FindColumnIndex(QStringLiteral("直接指定-参照値S波"));
    PUserIndex = FormUtil()->FindColumnIndex(QStringLiteral("直接指定-参照値P波"));
    UserSheet->ClearNormalCells();
    UserSheet->SetRowCount(UserSheet->FixedRows() + 1);
}

int32_t TRepresentivePSDialog::UserRowToDataIndex(int gridRow) const
{
    TRepresentivePSCalcObject* object = GetPSObject();
    const int index = gridRow - UserSheet->FixedRows();
    if (!object || index < 0 || index >= object->GetDataCount())
        return quarn::NoValueInt;
    return index;
}

TRepresentivePSCalcData* TRepresentivePSDialog::UserRow() const
{
    const int32_t index = UserRowToDataIndex(UserSheet->Row());
    return quarn::IsNoValue(index) ? nullptr : GetCalcData(index);
}

void TRepresentivePSDialog::ShowUserInputTab()
{
    TRepresentivePSCalcObject* object = GetPSObject();
    if (!object)
        return;
    const bool was = filling_;
    filling_ = true;
    PrepareUserSheet();
    const int n = object->GetDataCount();
    UserSheet->SetRowCount(UserSheet->FixedRows() + std::max(1, n));
    for (int i = 0; i < n; ++i) {
        TRepresentivePSCalcData* row = object->GetRow(i);
        SetUserSheetRow(UserSheet->FixedRows() + i, row, GetUserColumn(row, false), GetUserColumn(row, true));
    }
    UserSheet->AutoSizeColumns(true, 4);
    UserSheet->FocusCell(1, UserSheet->FixedRows());
    filling_ = was;
    UserSheetSelectCell(UserSheet->FixedRows());
}

void TRepresentivePSDialog::SetUserSheetRow(int gridRow, calc::TBasicCalcData* row, TByPSUserColumn* s,
                                            TByPSUserColumn* p)
{
    auto* layerRow = dynamic_cast<calc::TBasicLayerCalcData*>(row);
    if (!layerRow)
        return;
    TByPSUserColumn* mode = s ? s : p;
    QString modeText;
    if (mode) {
        modeText = QStringLiteral("直接指定");
        if (!quarn::IsNoValue(mode->GetReferenceId())) {
            // A reference that no longer resolves counts as one whose list is
            // empty: the row shows a direct value.
            calc::TBasicCalcData* target = mode->GetReferencedData();
            if (target)
                modeText = target->GetParent() == row->GetParent() ? QStringLiteral("他の層を参照")
                                                                   : QStringLiteral("他のグループを参照");
        }
    }
    TLayer* layer = layerRow->GetLayer();
    UserSheet->SetCells(1, gridRow, layer ? layer->GetName() : QString());
    UserSheet->SetCells(2, gridRow, layer ? layer->GetSymbol() : QString());
    UserSheet->SetCells(3, gridRow, modeText);
    if (s)
        UserSheet->SetCells(4, gridRow, valueText(s->GetFloat(), Accuracy()));
    if (p)
        UserSheet->SetCells(5, gridRow, valueText(p->GetFloat(), Accuracy()));
    UserSheet->SetCells(6, gridRow, mode ? mode->GetComment() : QString());
}

void TRepresentivePSDialog::UserSheetSelectCell(int gridRow)
{
    const bool was = filling_;
    filling_ = true;
    const auto done = [this, was] { filling_ = was; };
    const int32_t index = UserRowToDataIndex(gridRow);
    TRepresentivePSCalc* sheet = GetPSCalc();
    TRepresentivePSCalcObject* object = GetPSObject();
    TRepresentivePSCalcData* row = quarn::IsNoValue(index) ? nullptr : GetCalcData(index);
    if (!row || !sheet || !object) {
        done();
        return;
    }
    TByPSUserColumn* s = GetUserColumn(row, false);
    TByPSUserColumn* p = GetUserColumn(row, true);
    TByPSUserColumn* mode = s ? s : p;
    const int32_t reference = s ? s->GetReferenceId() : quarn::NoValueInt;
    const QString name = s ? s->GetName() : QString();

    QStringList layerNames;
    int layerChoice = 0;
    for (int r = 0; s && r < object->GetDataCount(); ++r) {
        TRepresentivePSCalcData* other = object->GetRow(r);
        if (!other || other == row)
            continue;
        TByPSUserColumn* otherColumn = GetUserColumn(other, false);
        if (!otherColumn || !quarn::IsNoValue(otherColumn->GetReferenceId()))
            continue;
        if (other->GetId() == reference)
            layerChoice = layerNames.size();
        layerNames.append(other->GetLayerName());
    }
    QStringList groupNames;
    int groupChoice = 0;
    for (int o = 0; s && o < sheet->GetObjectCount(); ++o) {
        TRepresentivePSCalcObject* other = sheet->GetPSObject(o);
        if (!other || other == object)
            continue;
        TRepresentivePSCalcData* same = other->FindPSDataByLayer(row->GetLayerId());
        auto* otherColumn = same ? dynamic_cast<TByPSUserColumn*>(same->GetColumn(same->IndexOfColumn(name))) : nullptr;
        if (!otherColumn || !quarn::IsNoValue(otherColumn->GetReferenceId()))
            continue;
        if (other->GetId() == reference)
            groupChoice = groupNames.size();
        groupNames.append(groupNameOf(other));
    }
    const auto fill = [](QComboBox* combo, const QStringList& names, int choice) {
        combo->clear();
        combo->addItems(names);
        if (!names.isEmpty())
            combo->setCurrentIndex(choice);
    };
    fill(RefOtherLayerCombo, layerNames, layerChoice);
    fill(RefOtherGroupCombo, groupNames, groupChoice);
    RefOtherLayerRadio->setEnabled(!layerNames.isEmpty());
    RefOtherLayerCombo->setEnabled(!layerNames.isEmpty());
    RefOtherGroupRadio->setEnabled(!groupNames.isEmpty());
    RefOtherGroupCombo->setEnabled(!groupNames.isEmpty());
    UserLayerEdit->setText(row->GetLayerName());
    // The remark edit shows this row's remark (from the column giving the
    // mode): left as it was, the first key would write the previous row's
    // remark into this one.
    UserCommentEdit->setText(mode ? mode->GetComment() : QString());

    if (s && !quarn::IsNoValue(reference)) {
        SWaveUserInputEdit->clear();
        PWaveUserInputEdit->clear();
        calc::TBasicCalcData* target = s->GetReferencedData();
        const bool sameObject = target && target->GetParent() == object;
        if (target && sameObject && !layerNames.isEmpty()) {
            RefOtherLayerRadio->setChecked(true);
            done();
            return;
        }
        if (target && !sameObject && !groupNames.isEmpty()) {
            RefOtherGroupRadio->setChecked(true);
            done();
            return;
        }
        // Nothing left to refer to, or a target that is gone: both columns
        // go back to direct values.
        {
            calc::TAnnouncementRun run;
            s->ClearReference();
            if (p)
                p->ClearReference();
            row->UpdateSResult();
            row->UpdatePResult();
        }
        if (TDataManager* document = GetCurrentDataManager())
            document->SetModified(true);
        SetUserSheetRow(gridRow, row, s, p);
    }
    UserUserInputRadio->setChecked(true);
    SWaveUserInputEdit->setText(s ? valueText(s->GetFloat(), Accuracy()) : QString());
    PWaveUserInputEdit->setText(p ? valueText(p->GetFloat(), Accuracy()) : QString());
    done();
}

void TRepresentivePSDialog::UserUserInputRadioClick()
{
    TRepresentivePSCalcData* row = UserRow();
    TByPSUserColumn* s = GetUserColumn(row, false);
    TByPSUserColumn* p = GetUserColumn(row, true);
    if (!s || !p || quarn::IsNoValue(s->GetReferenceId()) || quarn::IsNoValue(p->GetReferenceId()))
        return;
    {
        calc::TAnnouncementRun run;
        s->ClearReference();
        p->ClearReference();
        row->UpdateSResult();
        row->UpdatePResult();
    }
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
    SWaveUserInputEdit->clear();
    PWaveUserInputEdit->clear();
    SetUserSheetRow(UserSheet->Row(), row, s, p);
}

void TRepresentivePSDialog::RefOtherLayerChange()
{
    TRepresentivePSCalcData* row = UserRow();
    TByPSUserColumn* s = GetUserColumn(row, false);
    TByPSUserColumn* p = GetUserColumn(row, true);
    TRepresentivePSCalcObject* object = GetPSObject();
    if (!s || !p || !object || RefOtherLayerCombo->currentIndex() < 0)
        return;
    const QString text = RefOtherLayerCombo->currentText();
    TRepresentivePSCalcData* target = nullptr;
    for (int r = 0; r < object->GetDataCount() && !target; ++r)
        if (TRepresentivePSCalcData* other = object->GetRow(r); other && other->GetLayerName() == text)
            target = other;
    if (!target || target == row)
        return;
    if (s->GetReferenceId() == target->GetId() && p->GetReferenceId() == target->GetId())
        return;
    {
        calc::TAnnouncementRun run;
        s->SetReference(target->GetId());
        p->SetReference(target->GetId());
        row->UpdateSResult();
        row->UpdatePResult();
    }
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
    SetUserSheetRow(UserSheet->Row(), row, s, p);
}

void TRepresentivePSDialog::RefOtherGroupChange()
{
    TRepresentivePSCalcData* row = UserRow();
    TByPSUserColumn* s = GetUserColumn(row, false);
    TByPSUserColumn* p = GetUserColumn(row, true);
    TRepresentivePSCalc* sheet = GetPSCalc();
    if (!s || !p || !sheet || RefOtherGroupCombo->currentIndex() < 0)
        return;
    const QString text = RefOtherGroupCombo->currentText();
    TRepresentivePSCalcObject* target = nullptr;
    for (int o = 0; o < sheet->GetObjectCount() && !target; ++o)
        if (TRepresentivePSCalcObject* other = sheet->GetPSObject(o); other && groupNameOf(other) == text)
            target = other;
    if (!target || target == row->GetParent())
        return;
    if (s->GetReferenceId() == target->GetId() && p->GetReferenceId() == target->GetId())
        return;
    {
        calc::TAnnouncementRun run;
        s->SetReference(target->GetId());
        p->SetReference(target->GetId());
        row->UpdateSResult();
        row->UpdatePResult();
    }
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
    SetUserSheetRow(UserSheet->Row(), row, s, p);
}

void TRepresentivePSDialog::WaveUserInputEditChange(bool p)
{
    TRepresentivePSCalcData* row = UserRow();
    TByPSUserColumn* column = GetUserColumn(row, p);
    if (!column)
        return;
    QLineEdit* edit = p ? PWaveUserInputEdit : SWaveUserInputEdit;
    double value = quarn::TextToFloat(edit->text(), quarn::NoValueDouble);
    if (!std::isfinite(value))
        value = quarn::NoValueDouble;
    const double before = column->GetFloat();
    const bool hadReference = !quarn::IsNoValue(column->GetReferenceId());
    const bool same = (quarn::IsNoValueDouble(before) && quarn::IsNoValueDouble(value)) || before == value;
    if (same && !hadReference)
        return;
    {
        calc::TAnnouncementRun run;
        column->SetUserValue(value);
        // The row has no single result: the wave's adopted velocity is
        // brought up to date (and announced) by its own update.
        if (p)
            row->UpdatePResult();
        else
            row->UpdateSResult();
    }
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
    if (p)
        SetUserSheetRow(UserSheet->Row(), row, nullptr, column);
    else
        SetUserSheetRow(UserSheet->Row(), row, column, nullptr);
}

void TRepresentivePSDialog::UserCommentEditChange()
{
    TRepresentivePSCalcData* row = UserRow();
    TByPSUserColumn* s = GetUserColumn(row, false);
    TByPSUserColumn* p = GetUserColumn(row, true);
    if (!s || !p)
        return;
    const QString text = UserCommentEdit->text();
    if (s->GetComment() == text && p->GetComment() == text)
        return;
    s->SetComment(text);
    p->SetComment(text);
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
    SetUserSheetRow(UserSheet->Row(), row, s, p);
}
