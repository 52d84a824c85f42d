/*
 * Edits the layers of the current stratigraphy in a grid, one row for each layer below two header
 * rows. The row data carries the layer id, and NoValueInt marks a row without a layer. LoadLayers
 * fills the rows; adding, deleting, moving and cell edits then change only the grid and its undo
 * history. Layers added here live in NewLayers until they are stored. After the window is
 * accepted, Run calls ApplyLayers, which reads the rows back in their order and replaces the
 * manager's list.
 */
#include "strata/dialogs/Layerdlg.h"

#include "calc/Basiccalc.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "diagram/Settinglists.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "grid/Quarncolorpick.h"
#include "platform/Messagelist.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"
#include "strata/Layerinformation.h"
#include "strata/Stratagraphymanager.h"
#include "values/Numeric.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <set>

TLayerDialog* LayerDialog = nullptr;

namespace {

// Room beside a caption's text, as the other sheets size theirs.
constexpr int kCaptionMargin = 4;

// Row 0 holds group captions and row 1 column captions, so layer i starts out in row 2 + i.
constexpr int FixedRowCount = 2;
// Columns are addressed by number throughout: the captions, the editor switches, WriteLayerRow and
// ReadLayerRow must agree when one is added or moved.
constexpr int ColumnCount = 12;

std::shared_ptr<QStringList> listOf(std::initializer_list<const char16_t*> items)
{
    auto list = std::make_shared<QStringList>();
    for (const char16_t* item : items)
        list->append(QString::fromUtf16(item));
    return list;
}

// Item index i of a combo column stands for values[i]; a value the column
// does not list shows item 0, an index outside the table reads as unknown.
template <size_t N> int ItemOf(const std::array<ecRockSoilType, N>& values, int value)
{
    for (size_t i = 0; i < N; ++i)
        if (static_cast<int>(values[i]) == value)
            return static_cast<int>(i);
    return 0;
}

template <size_t N> int ValueOf(const std::array<ecRockSoilType, N>& values, int index)
{
    if (index < 0 || index >= static_cast<int>(N))
        return static_cast<int>(ecRockSoilType::unknown);
    return static_cast<int>(values[static_cast<size_t>(index)]);
}

using R = ecRockSoilType;
// Each table runs parallel to the string list of its column, TypeList here, and both must be
// changed together. The tables are not interchangeable: fine_soil is item 1 here but item 3 in
// SoilTypeValues.
constexpr std::array<R, 9> TypeValues{R::unknown,   R::fine_soil,      R::sandy_soil, R::gravely_soil,  R::sand_gravel,
                                      R::soft_rock, R::semi_hard_rock, R::hard_rock,  R::very_hard_rock};
constexpr std::array<R, 12> SoilTypeValues{
    R::unknown,    R::cray,   R::silt,        R::fine_soil,  R::sand,    R::sand_with_gravel,
    R::sandy_soil, R::gravel, R::sand_gravel, R::kanto_loam, R::shirasu, R::organic_soil};
constexpr std::array<R, 4> RockTypeValues{R::unknown, R::sandstone_or, R::andesite, R::mudstone_or};

// What a row can show of a layer, to tell whether "設定" changed it.
struct LayerValues {
    QString name;
    QString symbol;
    int32_t color;
    ecGroundType groundType;
    ecRockSoilType type;
    ecRockSoilType soilType;
    ecRockSoilType rockType;
    quarn::TPenSet pen;
    int32_t defaultSymbol;
    // The comparison covers every field. A property that gets a column must also be added here and
    // in ValuesOf, or a change to it alone goes unnoticed by ApplyLayers.
    bool operator==(const LayerValues&) const = default;
};

LayerValues ValuesOf(const TLayer& layer)
{
    return {layer.GetName(),     layer.GetSymbol(),   layer.GetColor(),      layer.GetGroundType(),   layer.GetType(),
            layer.GetSoilType(), layer.GetRockType(), layer.GetDefaultPen(), layer.GetDefaultSymbol()};
}

// At most this many borings are named in the deletion question, then
// "ほか N 件".
constexpr int UsersShown = 20;

// What uses the layer in the document: each boring with its intervals of the
// layer, each calculation sheet with its data sets that have a row for it.
QStringList LayerUsers(TDataManager* document, int32_t layerId, QStringList& sheets)
{
    QStringList borings;
    // Without a document or a layer id nothing is searched, and sheets stays as the caller passed
    // it.
    if (!document || quarn::IsNoValue(layerId))
        return borings;
    if (TProjectSiteManager* sites = document->GetProjectSiteManager()) {
        for (int i = 0; i < sites->GetSiteCount(); ++i) {
            TSite* site = sites->GetSite(i);
            if (!site)
                continue;
            QStringList intervals;
            // A boundary stores only its lower depth, so the upper end of an interval is the lower
            // end of the one before, starting from the surface. With lower depths 2.50 and 6.00,
            // the second interval reads "2.50～6.00m". An unset depth leaves its side of the text
            // blank, and the next interval's upper side too.
            QString upper = QStringLiteral("0.00");
            for (int b = 0; b < site->GetLayerDepthCount(); ++b) {
                const TLayerDepth* boundary = site->GetLayerDepth(b);
                const quarn::TDepth& lower = boundary->GetLowerDepth();
                const QString lowerText = lower.IsNoValue() ? QString() : lower.GetText();
                if (boundary->GetLayerId() == layerId)
                    intervals.append(upper + QStringLiteral("～") + lowerText + QStringLiteral("m"));
                // Carried forward for every boundary, including those of other layers, or the next
                // match would start too high.
                upper = lowerText;
            }
            if (!intervals.isEmpty())
                borings.append(site->GetName() + QStringLiteral(": ") + intervals.join(QStringLiteral("、")));
        }
    }
    TGroupManager* groups = document->GetGroupManager();
    if (TCalcManager* calcs = GetCalcManager(document)) {
        for (int c = 0; c < calcs->GetCalcCount(); ++c) {
            calc::TBasicCalc* sheet = calcs->GetCalc(c);
            if (!sheet)
                continue;
            QStringList dataSets;
            for (int o = 0; o < sheet->GetObjectCount(); ++o) {
                calc::TBasicCalcObject* object = sheet->GetObject(o);
                // Only data sets that have data for this layer are named.
                if (!object || !object->FindDataByLayer(layerId))
                    continue;
                group::TGroup* dataSet = groups ? groups->FindGroup(object->GetGroupId()) : nullptr;
                // A data set whose group cannot be found still counts as a user and is listed with
                // an empty name.
                dataSets.append(dataSet ? dataSet->GetName() : QString());
            }
            if (!dataSets.isEmpty())
                sheets.append(sheet->GetName() + QStringLiteral(": データセット ") +
                              dataSets.join(QStringLiteral("、")));
        }
    }
    return borings;
}

// The deletion question: the layer, what uses it and what becomes of it.
QString DeleteQuestion(const QString& name, int32_t layerId)
{
    QString text = name + QStringLiteral("を削除します");
    QStringList sheets;
    const QStringList borings = LayerUsers(GetCurrentDataManager(), layerId, sheets);
    // An unused layer gets the short question, without any list of consequences.
    if (borings.isEmpty() && sheets.isEmpty())
        return text;
    text += QStringLiteral("\nこの層を使っているもの:");
    if (!borings.isEmpty())
        text += QStringLiteral("\nボーリング(区間)\n") + quarn::platform::shortenedList(borings, UsersShown);
    // The boring list is shortened to UsersShown, while the sheets are all written out.
    if (!sheets.isEmpty())
        text += QStringLiteral("\n計算シート\n") + sheets.join(u'\n');
    // Each consequence is told only if that kind of user was found.
    if (!borings.isEmpty())
        text += QStringLiteral(
            "\n削除すると、これらの区間は層が未設定になり、区間内の試験はどの層の値にも使われなくなります");
    if (!sheets.isEmpty())
        text += QStringLiteral("\n計算シートからはこの層の行がなくなります");
    return text;
}

} // namespace

// Leaves the grid with its captions and one blank row; LoadLayers brings the layers. Near the end
// the order matters: the undo helpers must exist before bindSheet, whose handlers call them, and
// the captions must be in row 0 before FormShow rearranges them.
TLayerDialog::TLayerDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("層区分の設定"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(945, 407);

    Sheet = new TAdvStringGrid(this);
    Sheet->SetColCount(ColumnCount);
    Sheet->SetFixedCols(1);
    Sheet->SetFixedRows(FixedRowCount);
    // One body row is kept even without layers; AddButtonClick fills it with the first layer.
    Sheet->SetRowCount(FixedRowCount + 1);
    Sheet->SetEditing(true);
    // Starting widths; FormShow widens columns whose captions do not fit.
    const int widths[ColumnCount] = {30, 114, 61, 37, 68, 70, 89, 154, 65, 50, 47, 42};
    const char16_t* captions[ColumnCount] = {u"",      u"層名",  u"土質記号", u"色",   u"地盤種別", u"土質・岩種",
                                             u"土質2", u"岩種2", u"線種",     u"線色", u"線幅",     u"記号"};
    for (int c = 0; c < ColumnCount; ++c) {
        Sheet->SetColWidths(c, widths[c]);
        Sheet->SetCells(c, 0, QString::fromUtf16(captions[c]));
    }

    ApplyButton = new QPushButton(QStringLiteral("設定"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    AddButton = new QPushButton(QStringLiteral("層の追加"), this);
    DeleteButton = new QPushButton(QStringLiteral("層の削除"), this);
    UpButton = new QToolButton(this);
    UpButton->setText(QStringLiteral("↑"));
    UpButton->setFixedSize(32, 32);
    DownButton = new QToolButton(this);
    DownButton->setText(QStringLiteral("↓"));
    DownButton->setFixedSize(32, 32);
    InfoBar = new QStatusBar(this);
    InfoBar->setSizeGripEnabled(false);

    auto* side = new QVBoxLayout;
    side->addWidget(ApplyButton);
    side->addWidget(CancelButton);
    side->addWidget(AddButton);
    side->addWidget(DeleteButton);
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(UpButton);
    arrows->addWidget(DownButton);
    side->addLayout(arrows);
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(Sheet, 1);
    auto* sideBox = new QWidget(this);
    sideBox->setFixedWidth(90);
    sideBox->setLayout(side);
    body->addWidget(sideBox);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(body, 1);
    outer->addWidget(InfoBar);

    // The hint holds a short and a long text parted by a bar. The part before it becomes the
    // tooltip, so "削除|選択部分を消去します" shows "削除", and the whole string is the status tip.
    auto makeAction = [this](const QString& text, const QString& hint, const QKeySequence& key,
                             void (TLayerDialog::*slot)()) {
        auto* action = new QAction(text, this);
        action->setStatusTip(hint);
        action->setToolTip(hint.section(u'|', 0, 0));
        action->setShortcut(key);
        // The shortcuts work while the focus is in this dialog or one of its children. That
        // depends on the action being added to the dialog itself, not only to the popup menu.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this,
                [this, slot] { quarn::platform::runGuarded([&] { (this->*slot)(); }); });
        return action;
    };
    aDelete = makeAction(QStringLiteral("削除(&D)"), QStringLiteral("削除|選択部分を消去します"),
                         QKeySequence(Qt::Key_Delete), &TLayerDialog::aDeleteExecute);
    aCut = makeAction(QStringLiteral("切り取り(&T)"),
                      QStringLiteral("切り取り|選択部分を切り取ってクリップボードに入れます"),
                      QKeySequence(Qt::CTRL | Qt::Key_X), &TLayerDialog::aCutExecute);
    aCopy =
        makeAction(QStringLiteral("コピー(&C)"), QStringLiteral("コピー|選択部分をコピーしてクリップボードに入れます"),
                   QKeySequence(Qt::CTRL | Qt::Key_C), &TLayerDialog::aCopyExecute);
    aPaste = makeAction(QStringLiteral("貼り付け(&P)"), QStringLiteral("貼り付け|クリップボードの内容を挿入します"),
                        QKeySequence(Qt::CTRL | Qt::Key_V), &TLayerDialog::aPasteExecute);
    aUndo = makeAction(QStringLiteral("元に戻す(&U)"), QStringLiteral("元に戻す|直前の操作を元に戻します"),
                       QKeySequence(Qt::CTRL | Qt::Key_Z), &TLayerDialog::aUndoExecute);
    // Undo steps that only go back are half a tool: the redo of the same
    // history is offered beside it.
    aRedo = makeAction(QStringLiteral("やり直し(&R)"), QStringLiteral("やり直し|元に戻した操作をやり直します"),
                       QKeySequence(Qt::CTRL | Qt::Key_Y), &TLayerDialog::aRedoExecute);
    DialogPopupMenu = new QMenu(this);
    DialogPopupMenu->addAction(aDelete);
    DialogPopupMenu->addAction(aCut);
    DialogPopupMenu->addAction(aCopy);
    DialogPopupMenu->addAction(aPaste);
    DialogPopupMenu->addSeparator();
    DialogPopupMenu->addAction(aUndo);
    DialogPopupMenu->addAction(aRedo);
    Sheet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Sheet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { DialogPopupMenu->popup(Sheet->viewport()->mapToGlobal(pos)); });

    // The closure takes no arguments; Qt lets a slot ignore the bool that clicked sends.
    auto guarded = [this](void (TLayerDialog::*slot)()) {
        return [this, slot] { quarn::platform::runGuarded([&] { (this->*slot)(); }); };
    };
    connect(ApplyButton, &QPushButton::clicked, this, guarded(&TLayerDialog::ApplyButtonClick));
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(AddButton, &QPushButton::clicked, this, guarded(&TLayerDialog::AddButtonClick));
    connect(DeleteButton, &QPushButton::clicked, this, guarded(&TLayerDialog::DeleteButtonClick));
    connect(UpButton, &QToolButton::clicked, this, guarded(&TLayerDialog::UpButtonClick));
    connect(DownButton, &QToolButton::clicked, this, guarded(&TLayerDialog::DownButtonClick));

    // The positions are the stored values 0 to 2 themselves, so this column needs no table.
    GroundTypeList = listOf({u"", u"人工地盤", u"自然地盤"});
    // Same order as TypeValues, SoilTypeValues and RockTypeValues. The blank first item stands for
    // unknown.
    TypeList = listOf({u"", u"粘性土", u"砂質土", u"礫質土", u"砂礫", u"軟岩", u"中硬岩", u"硬岩", u"超硬岩"});
    SoilTypeList = listOf({u"", u"粘土", u"シルト", u"粘性土", u"砂", u"礫混じり砂", u"砂質土", u"礫", u"砂礫",
                           u"関東ローム", u"シラス", u"有機質土"});
    RockTypeList = listOf({u"", u"砂岩・れき岩・深成岩類", u"安山岩", u"泥岩・凝灰岩・凝灰角礫岩"});
    PenStyleList = quarn::diagram::MakePenStyleList(true);
    PenWidthList = quarn::diagram::MakePenWidthList();
    SymbolList = quarn::diagram::MakeSymbolList(true);

    SheetUndo = std::make_unique<quarn::advstringgrid::undo::TAdvStringGridUndoSet>();
    SheetOps = std::make_unique<quarn::advstringgrid::undo::TAdvStringGridByUndo>();
    SheetUndo->Attach(Sheet);
    quarn::advstringgrid::SetStandardLook(Sheet, font());
    quarn::colorpick::SetDiscreteColorPicker(Sheet);
    quarn::colorpick::FillColorPicker(Sheet);
    bindSheet();
    // The header rows are laid out at once, so that a run that is never
    // shown on screen (tests, scripted runs) sees the same grid.
    FormShow();
}

TLayerDialog::~TLayerDialog()
{
    if (LayerDialog == this)
        LayerDialog = nullptr;
    // The grid's events reach into the helpers: unhook them before the
    // helpers go.
    Sheet->HideInplaceEdit();
    // The grid is a child widget, destroyed by the base class after the dialog's own members. A
    // handler left in place could still be called then and would reach SheetOps or SheetUndo after
    // they are gone.
    Sheet->OnEnter = {};
    Sheet->OnExit = {};
    Sheet->OnClick = {};
    Sheet->OnClickCell = {};
    Sheet->OnMouseDown = {};
    Sheet->OnMouseMove = {};
    Sheet->OnMouseUp = {};
    Sheet->OnKeyDown = {};
    Sheet->OnKeyPress = {};
    Sheet->OnSelectCell = {};
    Sheet->OnIsFixedCell = {};
    Sheet->OnGetAlignment = {};
    Sheet->OnGetEditorType = {};
    Sheet->OnGetEditorProp = {};
    Sheet->OnCellValidate = {};
    Sheet->OnComboChange = {};
    Sheet->OnColorSelected = {};
    Sheet->OnClipboardPasteDone = {};
    Sheet->SetTag(nullptr);
    NewLayers.clear();
}

void TLayerDialog::bindSheet()
{
    // Comes first, so that the handlers assigned below win wherever both use the same event.
    SheetOps->BindGridEvents(Sheet);
    Sheet->OnClick = [this](QObject* sender) { SheetOps->GridClick(sender); };
    Sheet->OnClickCell = [this](QObject* sender, int col, int row) { SheetOps->GridClickCell(sender, col, row); };
    // While there is no layer, the one blank row cannot be edited: text typed there would belong
    // to no id and would be lost on storing. The flag is only raised here, so cells that are fixed
    // for another reason stay fixed.
    Sheet->OnIsFixedCell = [this](QObject*, int, int, bool& isFixed) {
        if (LayerIds().empty())
            isFixed = true;
    };
    Sheet->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        switch (col) {
        case 1:
        case 2:
            editor = edNormal;
            break;
        case 3:
        case 9:
            editor = edColorPickerDropDown;
            break;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
        case 11:
            editor = edComboList;
            break;
        default:
            editor = edNone;
            break;
        }
    };
    // Hands over the item list just before a combo editor opens. Columns with text or color
    // editors leave through the default case. The lists are shared pointers held by the dialog,
    // one list for all rows of a column.
    Sheet->OnGetEditorProp = [this](QObject*, int col, int) {
        std::shared_ptr<QStringList> list;
        switch (col) {
        case 4:
            list = GroundTypeList;
            break;
        case 5:
            list = TypeList;
            break;
        case 6:
            list = SoilTypeList;
            break;
        case 7:
            list = RockTypeList;
            break;
        case 8:
            list = PenStyleList;
            break;
        case 10:
            list = PenWidthList;
            break;
        case 11:
            list = SymbolList;
            break;
        default:
            return;
        }
        quarn::advstringgrid::SetEditComboItems(Sheet, list);
    };
    // Any text is accepted; a blank name is dealt with on storing. Typed text, combo choices and
    // colors arrive through three different events, so each of them has to record its own undo
    // step.
    Sheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        valid = true;
        SheetUndo->GetUndoRedo()->RecordCellEdit(Sheet, col, row, value);
    };
    Sheet->OnComboChange = [this](QObject*, int col, int row, int, const QString& selection) {
        SheetUndo->GetUndoRedo()->RecordCellEdit(Sheet, col, row, selection);
    };
    Sheet->OnColorSelected = [this](QObject*, int col, int row, int) {
        SheetUndo->GetUndoRedo()->RecordCellEdit(Sheet, col, row, Sheet->Cells(col, row));
    };
}

void TLayerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The constructor has already run this, so the call returns at once through shown_.
    FormShow();
}

void TLayerDialog::FormShow()
{
    // Once: laid out again, row 1 would take the group captions of row 0
    // ("作図の標準設定" over "線種", cut off in its narrow cell).
    if (shown_)
        return;
    shown_ = true;
    // The first four columns belong to no group, so their captions span both header rows.
    for (int c = 0; c <= 3; ++c)
        Sheet->MergeCells(c, 0, 1, 2);
    // The captions must be copied down to row 1 before the group captions overwrite row 0.
    for (int c = 4; c < Sheet->ColCount(); ++c)
        Sheet->SetCells(c, 1, Sheet->Cells(c, 0));
    Sheet->MergeCells(4, 0, 4, 1);
    Sheet->SetCells(4, 0, QStringLiteral("解析設定"));
    // Columns 8 to 11: with 12 columns the span is 12 - 8 = 4.
    Sheet->MergeCells(8, 0, Sheet->ColCount() - 8, 1);
    Sheet->SetCells(8, 0, QStringLiteral("作図の標準設定"));
    // Every caption shows whole in the dialog's font, a group caption over
    // the columns it spans.
    Sheet->WidenColumnsToText(0, Sheet->ColCount() - 1, kCaptionMargin);
}

bool TLayerDialog::Run(QWidget* owner)
{
    if (!GetCurrentStratagraphyManager())
        return false;
    TLayerDialog dialog(owner);
    LayerDialog = &dialog;
    dialog.LoadLayers();
    const int result = quarn::platform::execModal(dialog);
    // ApplyLayers reads the grid, so it has to run before the dialog goes out of scope. It returns
    // true even when nothing differed, so the result here means accepted, not changed.
    const bool applied = result == QDialog::Accepted && dialog.ApplyLayers();
    LayerDialog = nullptr;
    return applied;
}

// The ids in row order, without the blank row. An empty result is how the other methods tell that
// the grid has no layer, since the row count never shows it.
std::vector<int32_t> TLayerDialog::LayerIds() const
{
    std::vector<int32_t> ids;
    for (int r = FixedRowCount; r < Sheet->RowCount(); ++r) {
        const int32_t id = Sheet->RowData(r);
        if (id != quarn::NoValueInt)
            ids.push_back(id);
    }
    return ids;
}

void TLayerDialog::LoadLayers()
{
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    const int n = strata ? strata->GetLayerManager().GetLayerCount() : 0;
    // With no layers this gives 3 rows, two headers and a blank one; with five it gives 7.
    Sheet->SetRowCount(FixedRowCount + std::max(n, 1));
    for (int r = FixedRowCount; r < Sheet->RowCount(); ++r)
        Sheet->SetRowData(r, quarn::NoValueInt);
    for (int i = 0; i < n; ++i) {
        const TLayer* layer = strata->GetLayerManager().GetLayer(i);
        Sheet->SetRowData(FixedRowCount + i, layer->GetId());
        WriteLayerRow(FixedRowCount + i, *layer);
    }
    // The constructor attached the grid while it was still blank; this is done again now that the
    // rows are filled.
    SheetUndo->Attach(Sheet);
}

// Called as the last step of adding, deleting and moving, when the cells, the ids and the focus
// are all in place.
void TLayerDialog::recordStep()
{
    SheetUndo->GetUndoRedo()->Record(static_cast<const QObject*>(Sheet));
}

QObject* TLayerDialog::activeControl() const
{
    QObject* control = focusWidget();
    // The actions serve the one grid of the window; a button that holds the
    // focus after a click hands them to the grid.
    if (!quarn::advstringgrid::GridFromControl(control))
        control = Sheet;
    return control;
}

// Looks only among layers added in this dialog; the id of a layer already in the document gives
// null.
TLayer* TLayerDialog::findNewLayer(int32_t id) const
{
    for (const auto& layer : NewLayers)
        if (layer && layer->GetId() == id)
            return layer.get();
    return nullptr;
}

void TLayerDialog::AddButtonClick()
{
    QString name;
    if (!quarn::platform::messageService().askText(
            QStringLiteral("層の追加"), QStringLiteral("新しい層を追加します。層名を入力してください"), name))
        return;
    name = name.trimmed();
    // A name of blanks only ends the action with nothing added, just like a cancelled question.
    if (name.isEmpty())
        return;
    Sheet->HideInplaceEdit();
    auto layer = TLayer::CreateShared();
    layer->SetName(name);
    // The row keeps only the id, so this list is what keeps the layer alive until ApplyLayers
    // reads it.
    NewLayers.push_back(layer);

    // The first layer goes into the blank row. Otherwise the new row comes right below the current
    // one: with layers in rows 2 to 4, current row 2 gives row 3, and current row 4 is the last,
    // so a row is appended as 5. A current row in the header counts as row 2.
    int row = FixedRowCount;
    if (!LayerIds().empty()) {
        const int current = std::max(Sheet->Row(), FixedRowCount);
        if (current >= Sheet->RowCount() - 1)
            Sheet->AppendRow();
        else
            Sheet->InsertRows(current + 1, 1);
        row = current + 1;
    }
    Sheet->SetRowData(row, layer->GetId());
    WriteLayerRow(row, *layer);
    // Column 0 is fixed, so the focus goes to column 1 at least.
    Sheet->FocusCell(std::max(Sheet->Col(), 1), row);
    recordStep();
}

// Takes the layer out of the grid only. The document loses it in ApplyLayers, which finds its id
// missing from the rows, so a cancelled dialog keeps it.
void TLayerDialog::DeleteButtonClick()
{
    const std::vector<int32_t> ids = LayerIds();
    const int row = Sheet->Row();
    if (ids.empty() || row < FixedRowCount || Sheet->RowData(row) == quarn::NoValueInt)
        return;
    Sheet->HideInplaceEdit();
    if (!quarn::platform::messageService().askYesNo(DeleteQuestion(Sheet->Cells(1, row), Sheet->RowData(row)), {},
                                                    quarn::platform::MessageIcon::Question))
        return;
    // The last layer's row is blanked instead of removed, which keeps the one body row that
    // AddButtonClick reuses. Its id is cleared too, or LayerIds would still report a layer, and
    // both color cells go back to white.
    if (ids.size() == 1) {
        Sheet->ClearNormalCells();
        Sheet->SetRowData(row, quarn::NoValueInt);
        Sheet->SetColors(3, row, 0xFFFFFF);
        Sheet->SetColors(9, row, 0xFFFFFF);
    } else {
        Sheet->RemoveRows(row, 1);
    }
    // A new layer stays held: undo may bring its row back.
    recordStep();
}

void TLayerDialog::SwapLayerRows(int row1, int row2)
{
    // The ids are the rows' data and travel with them.
    Sheet->SwapRows(row1, row2);
}

void TLayerDialog::UpButtonClick()
{
    const int row = Sheet->Row();
    // The first layer row has nothing above it but the header.
    if (LayerIds().empty() || row <= FixedRowCount)
        return;
    Sheet->HideInplaceEdit();
    SwapLayerRows(row, row - 1);
    // The focus follows the moved layer, so repeated presses carry it further.
    Sheet->FocusCell(std::max(Sheet->Col(), 1), row - 1);
    recordStep();
}

void TLayerDialog::DownButtonClick()
{
    const int row = Sheet->Row();
    // The last row has no row below to swap with.
    if (LayerIds().empty() || row < FixedRowCount || row >= Sheet->RowCount() - 1)
        return;
    Sheet->HideInplaceEdit();
    SwapLayerRows(row, row + 1);
    Sheet->FocusCell(std::max(Sheet->Col(), 1), row + 1);
    recordStep();
}

// Asks once at the first blank name, however many there are, and returns true when the user agrees
// or no question is needed. Only layers already in the document count, as just these would be
// deleted; a new layer with a blank name is left out without a question.
bool TLayerDialog::confirmEmptiedNames()
{
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    if (!strata)
        return true;
    for (int r = FixedRowCount; r < Sheet->RowCount(); ++r) {
        const int32_t id = Sheet->RowData(r);
        if (id != quarn::NoValueInt && strata->GetLayerManager().FindLayer(id) &&
            Sheet->Cells(1, r).trimmed().isEmpty())
            return quarn::platform::messageService().askYesNo(
                QStringLiteral("層名が空欄の層は削除されます。よろしいですか?"), {},
                quarn::platform::MessageIcon::Question);
    }
    return true;
}

void TLayerDialog::ApplyButtonClick()
{
    Sheet->HideInplaceEdit();
    // A refusal keeps the window open so that the name can be filled in. Storing itself is left to
    // Run.
    if (confirmEmptiedNames())
        accept();
}

// Collects the layers in row order, announces those that go, replaces the manager's list and then
// announces those whose values changed. Existing layers are written in place, new ones come from
// NewLayers.
bool TLayerDialog::ApplyLayers()
{
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    if (!strata)
        return true;
    Sheet->HideInplaceEdit();
    TLayerManager& manager = strata->GetLayerManager();
    std::vector<int32_t> before;
    for (int i = 0; i < manager.GetLayerCount(); ++i)
        before.push_back(manager.GetLayer(i)->GetId());

    std::vector<std::shared_ptr<TLayer>> layers;
    std::vector<int32_t> changed;
    std::set<int32_t> placed;
    bool anyChange = false;
    // Only rows of the grid are read: an id that is no longer in a row is
    // left out whatever lists the dialog holds.
    for (int r = FixedRowCount; r < Sheet->RowCount(); ++r) {
        const int32_t id = Sheet->RowData(r);
        // Should an id stand in two rows, the first row wins; insert reports false for the second.
        if (id == quarn::NoValueInt || !placed.insert(id).second)
            continue;
        // A shared pointer, so the layer stays alive in the new list while SetLayers replaces the
        // old one.
        std::shared_ptr<TLayer> held;
        for (int i = 0; i < manager.GetLayerCount(); ++i)
            if (manager.GetLayer(i)->GetId() == id)
                held = manager.GetSharedLayer(i);
        if (held) {
            // Must be copied before ReadLayerRow, which writes straight into the document's layer.
            const LayerValues old = ValuesOf(*held);
            // A blank name reads as false with nothing written. The layer then misses from the new
            // list and is handled below as deleted.
            if (ReadLayerRow(r, *held)) {
                layers.push_back(held);
                if (!(ValuesOf(*held) == old))
                    changed.push_back(id);
            }
            continue;
        }
        for (const auto& layer : NewLayers) {
            // The id is tested first because ReadLayerRow writes into the layer it is given.
            if (layer && layer->GetId() == id && ReadLayerRow(r, *layer)) {
                layers.push_back(layer);
                anyChange = true;
            }
        }
    }
    std::vector<int32_t> after;
    for (const auto& layer : layers)
        after.push_back(layer->GetId());
    // Comparing the id lists in order catches removals and moves as well: 1, 2, 3 against 1, 3, 2
    // is a change although no value differs.
    if (after != before || !changed.empty())
        anyChange = true;

    // One run of announcements for the whole store, and none without a change.
    TCalcRegistry* calc = anyChange && strata->GetOwner() ? strata->GetOwner()->GetCalcRegistry() : nullptr;
    if (calc)
        calc->BeginChanges();
    // The sheets and the collected layer information drop the rows of the
    // layers that go while the rows still name them: once a layer is
    // released their references are empty, and a row without a layer can no
    // longer be told from another (the tests read it as every layer's).
    for (int32_t id : before) {
        // Layers still in the list are passed over, so only the removed ones are announced, as
        // kind 3.
        if (std::find(after.begin(), after.end(), id) != after.end())
            continue;
        if (calc)
            calc->BroadcastLayerChanged(3, id);
        // The layer information is told directly, so it hears of the removal even if there is no
        // registry.
        if (stratagraphy::TLayerInformation* information = strata->GetLayerInformation())
            information->OnLayerChanged(3, id);
    }
    manager.SetLayers(layers);
    // Changed layers are announced as kind 2 after the new list is in place, so that a listener
    // reading the manager finds the new order and values.
    if (calc)
        for (int32_t id : changed)
            calc->BroadcastLayerChanged(2, id);
    if (calc)
        calc->EndChanges();
    // The dialog also lets go of added layers whose rows were deleted again.
    NewLayers.clear();
    if (anyChange && strata->GetOwner())
        strata->GetOwner()->SetModified(true);
    return true;
}

// Counterpart of ReadLayerRow: both must use the same column for the same property.
bool TLayerDialog::WriteLayerRow(int row, const TLayer& layer)
{
    auto setItem = [this, row](int col, int index) {
        // The old text goes first, so that an index without an entry leaves the cell empty instead
        // of showing the previous item.
        Sheet->SetCells(col, row, QString());
        Sheet->SetComboIndex(col, row, index);
    };
    Sheet->SetCells(1, row, layer.GetName());
    Sheet->SetCells(2, row, layer.GetSymbol());
    // Colors are cut to their lower 24 bits here and again on reading, so a stored value with
    // higher bits loses them when the row is applied.
    Sheet->SetColors(3, row, layer.GetColor() & 0xFFFFFF);
    setItem(4, GroundTypeToItemIndex(static_cast<int>(layer.GetGroundType())));
    setItem(5, TypeToItemIndex(static_cast<int>(layer.GetType())));
    setItem(6, SoilTypeToItemIndex(static_cast<int>(layer.GetSoilType())));
    setItem(7, RockTypeToItemIndex(static_cast<int>(layer.GetRockType())));
    const quarn::TPenSet& pen = layer.GetDefaultPen();
    setItem(8, quarn::diagram::PenStyleToItemIndex(pen.Style));
    Sheet->SetColors(9, row, pen.Color & 0xFFFFFF);
    // A width without an entry shows an empty cell, which reads back as no
    // change of the width.
    setItem(10, pen.Width);
    setItem(11, quarn::diagram::SymbolToItemIndex(layer.GetDefaultSymbol()));
    return true;
}

bool TLayerDialog::ReadLayerRow(int row, TLayer& layer)
{
    const QString name = Sheet->Cells(1, row).trimmed();
    // Checked before the first setter, so a refused row leaves the layer as it was.
    if (name.isEmpty())
        return false;
    layer.SetName(name);
    layer.SetSymbol(Sheet->Cells(2, row).trimmed());
    layer.SetColor(Sheet->Colors(3, row) & 0xFFFFFF);
    layer.SetGroundType(static_cast<ecGroundType>(ItemIndexToGroundType(Sheet->ComboIndex(4, row))));
    layer.SetType(static_cast<ecRockSoilType>(ItemIndexToType(Sheet->ComboIndex(5, row))));
    layer.SetSoilType(static_cast<ecRockSoilType>(ItemIndexToSoilType(Sheet->ComboIndex(6, row))));
    layer.SetRockType(static_cast<ecRockSoilType>(ItemIndexToRockType(Sheet->ComboIndex(7, row))));
    // Starts from the layer's own pen, so that a width the list does not offer survives: its cell
    // is empty, the index reads below 0 and the width is not touched.
    quarn::TPenSet pen = layer.GetDefaultPen();
    pen.Style = quarn::diagram::ItemIndexToPenStyle(Sheet->ComboIndex(8, row));
    pen.Color = Sheet->Colors(9, row) & 0xFFFFFF;
    const int width = Sheet->ComboIndex(10, row);
    if (width >= 0)
        pen.Width = width;
    layer.SetDefaultPen(pen);
    layer.SetDefaultSymbol(quarn::diagram::ItemIndexToSymbol(Sheet->ComboIndex(11, row)));
    return true;
}

// Value and position are the same for 0 to 2; others, such as 3, show the blank item.
int TLayerDialog::GroundTypeToItemIndex(int value)
{
    return value >= 0 && value <= 2 ? value : 0;
}

// An empty cell with index -1 reads as 0.
int TLayerDialog::ItemIndexToGroundType(int index)
{
    return index >= 0 && index <= 2 ? index : 0;
}

// A value missing from TypeValues shows the blank item and is therefore stored as unknown when the
// row is applied.
int TLayerDialog::TypeToItemIndex(int value)
{
    return ItemOf(TypeValues, value);
}

// Item 5, "軟岩", gives soft_rock; -1 or 9 lies outside the nine entries and gives unknown.
int TLayerDialog::ItemIndexToType(int index)
{
    return ValueOf(TypeValues, index);
}

int TLayerDialog::SoilTypeToItemIndex(int value)
{
    return ItemOf(SoilTypeValues, value);
}

// Item 3 gives fine_soil and item 11, the last, organic_soil.
int TLayerDialog::ItemIndexToSoilType(int index)
{
    return ValueOf(SoilTypeValues, index);
}

// andesite gives item 2, and ItemIndexToRockType(2) gives andesite back.
int TLayerDialog::RockTypeToItemIndex(int value)
{
    return ItemOf(RockTypeValues, value);
}

int TLayerDialog::ItemIndexToRockType(int index)
{
    return ValueOf(RockTypeValues, index);
}

// Like the other edit actions, this works on the grid activeControl picks, so it also works when a
// button has the focus.
void TLayerDialog::aDeleteExecute()
{
    SheetOps->ClearSelection(activeControl());
}

void TLayerDialog::aCutExecute()
{
    SheetOps->CutSelection(activeControl());
}

void TLayerDialog::aCopyExecute()
{
    SheetOps->CopySelection(activeControl());
}

void TLayerDialog::aPasteExecute()
{
    SheetOps->PasteSelection(activeControl());
}

// An open cell editor is closed first, because the step may change or remove the row beneath it. A
// row that undo brings back carries its id again, which ApplyLayers looks up in the manager or in
// NewLayers.
void TLayerDialog::aUndoExecute()
{
    Sheet->HideInplaceEdit();
    SheetOps->Undo(activeControl());
}

void TLayerDialog::aRedoExecute()
{
    Sheet->HideInplaceEdit();
    SheetOps->Redo(activeControl());
}
