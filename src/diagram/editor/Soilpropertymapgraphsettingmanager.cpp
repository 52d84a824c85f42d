/*
 * Fills the settings sheet of the soil property map and holds the adapters that turn list choices
 * and fixed-point numbers into members of its renderer. ShowPage empties the sheet, builds the
 * general, column or item page and refreshes; the rows keep bare pointers into the renderer and
 * its columns, so these must outlive the sheet's rows. When a row is edited, Changed lays the
 * columns out again before the base class handles the edit. A column or parameter that cannot be
 * found is reported by message and its rows are left out. The colour dialog for the grain-size
 * classes is reached through a function installed from outside.
 */
#include "diagram/editor/Soilpropertymapgraphsettingmanager.h"

#include "diagram/Settinglists.h"
#include "diagram/Soilpropertymapgraph.h"
#include "platform/Messageservice.h"

#include <limits>

namespace graph_ {

using namespace soil_property_map_graph;
using quarn::graph::TColor;
using quarn::graph::TItemList;

namespace {

// A static inside the function is constructed on first use, so a runner can be installed even
// while other globals are still being initialised.
TParticleSizeColorSetupRunner& ColorRunner()
{
    static TParticleSizeColorSetupRunner runner;
    return runner;
}

// Caption colours: shades 1 to 3 of each family.
constexpr TColor kBlue[3] = {0xDACEC2, 0xE2B38D, 0xD48D54};
// In each family index 2 colours the top-level captions, index 1 mostly the captions and rows
// below them, and index 0 the detail rows.
constexpr TColor kGreen[3] = {0xDDF1EB, 0xBCE3D7, 0x9BD6C3};
constexpr TColor kRed[3] = {0xDBDCF2, 0xB7B9E5, 0x9496D9};
constexpr TColor kOrange[3] = {0xDAEAFD, 0xB5D5FB, 0x8FC0FA};
constexpr TColor kTan[3] = {0xC3D9DD, 0x97BDC4, 0x538993};
constexpr TColor kPurple[3] = {0xECE0E5, 0xD9C1CC, 0xC7A2B2};
constexpr TColor kAqua[3] = {0xF3EEDB, 0xE8DDB7, 0xDCCD92};

// One above the no-value marker, so that a range starting here takes every number except the
// marker itself.
constexpr int32_t kLowest = quarn::NoValueInt + 1;
constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();

const QString kUndefinedColumn = QStringLiteral("アプリケーションエラー:未定義のカラムをセットしようとしています");
const QString kColumnMismatch = QStringLiteral("アプリケーションエラー:カラムデータがマッチしていません");

// Takes UTF-16 literals and returns a new list on each call; the order of the arguments becomes
// the index of the choices.
TItemList List(std::initializer_list<const char16_t*> texts)
{
    auto list = std::make_shared<QStringList>();
    for (const char16_t* text : texts)
        *list << QString::fromUtf16(text);
    return list;
}

// Does not pull a value to the nearest bound: anything out of range becomes the fallback. Clamp(2,
// 1, 2, 0) gives 2, but Clamp(5, 1, 2, 0) gives 0.
int Clamp(int32_t value, int32_t low, int32_t high, int32_t fallback)
{
    return value >= low && value <= high ? value : fallback;
}

} // namespace

// Replaces the runner for the whole program; an empty function removes it, after which the colour
// setup reports that nothing was accepted.
void SetParticleSizeColorSetupRunner(TParticleSizeColorSetupRunner runner)
{
    ColorRunner() = std::move(runner);
}

// The runner edits the vector in place and returns whether the result is to be kept. Without a
// runner the vector is untouched and the result is false.
bool RunParticleSizeColorSetup(std::vector<int32_t>& colors, int32_t particleSizeType)
{
    return ColorRunner() ? ColorRunner()(colors, particleSizeType) : false;
}

// --- adapters ----------------------------------------------------------------------

TMapChoiceIo::TMapChoiceIo(TItemList items, std::function<int()> getIndex, std::function<void(int)> setIndex)
    : TBasicSelItemIo(std::make_shared<QStringList>(items ? *items : QStringList())), getIndex_(std::move(getIndex)),
      setIndex_(std::move(setIndex))
{
}

TMapChoiceIo::~TMapChoiceIo() = default;

// An adapter without a getter shows its first choice.
int TMapChoiceIo::GetIndex()
{
    return getIndex_ ? getIndex_() : 0;
}

bool TMapChoiceIo::SetIndex(int index)
{
    // Without a setter the choice is dropped, yet the call still reports success; no index is
    // refused at this level.
    if (setIndex_)
        setIndex_(index);
    return true;
}

// The enum's numbers double as list indexes. Only 1 and 2 are named in the range, since 0 is the
// fallback: a stored 0 and an unknown 7 both show the first entry. The same check on the way back
// keeps a stray index from being cast into the enum.
std::shared_ptr<TUserLevelIo> MakeUserLevelIo(ecUserLevel* setting, TItemList items)
{
    return std::make_shared<TMapChoiceIo>(
        std::move(items), [setting] { return Clamp(static_cast<int32_t>(*setting), 1, 2, 0); },
        [setting](int index) { *setting = static_cast<ecUserLevel>(Clamp(index, 1, 2, 0)); });
}

// Works like the user level: 1 and 2 pass through in both directions, and everything else becomes
// 0, the first entry.
std::shared_ptr<TEngineerStyleIo> MakeEngineerStyleIo(ecEngineerStyle* setting)
{
    return std::make_shared<TMapChoiceIo>(
        List({u"工学的分類", u"記号", u"両方"}), [setting] { return Clamp(static_cast<int32_t>(*setting), 1, 2, 0); },
        [setting](int index) { *setting = static_cast<ecEngineerStyle>(Clamp(index, 1, 2, 0)); });
}

// All four indexes, 0 to 3, pass through unchanged; a stored 4 or -1 would show as 0, and an index
// outside the list is stored as 0.
std::shared_ptr<TParticleTypeIo> MakeParticleTypeIo(ecParticleSizeType* setting)
{
    return std::make_shared<TMapChoiceIo>(
        List({u"標準", u"簡易", u"詳細1", u"詳細2"}),
        [setting] { return Clamp(static_cast<int32_t>(*setting), 0, 3, 0); },
        [setting](int index) { *setting = static_cast<ecParticleSizeType>(Clamp(index, 0, 3, 0)); });
}

// Compares with the enumerators instead of casting, so the enum's own numbers need not match the
// list order. Index 1 stores smn60 and any other index smn50.
std::shared_ptr<TSPTMaxNIo> MakeSPTMaxNIo(ecSPTMaxN* setting)
{
    return std::make_shared<TMapChoiceIo>(
        List({u"50回", u"60回"}), [setting] { return *setting == smn60 ? 1 : 0; },
        [setting](int index) { *setting = index == 1 ? smn60 : smn50; });
}

// Mapped by comparison as well: index 1 is the range display, and every other index falls back to
// separate symbols.
std::shared_ptr<TLiquidPlasticIo> MakeLiquidPlasticIo(ecLiquidPlasticType* setting)
{
    return std::make_shared<TMapChoiceIo>(
        List({u"個別", u"範囲"}), [setting] { return *setting == ecLiquidPlasticType::range ? 1 : 0; },
        [setting](int index) { *setting = index == 1 ? ecLiquidPlasticType::range : ecLiquidPlasticType::separate; });
}

// A symbol's code is not its place in the list, so both directions go through the conversion
// functions. The items must therefore be in the order those functions expect, as the list from
// MakeSymbolList is.
std::shared_ptr<TSymbolIo> MakeSymbolIo(TSymbolParam* setting, TItemList items)
{
    return std::make_shared<TMapChoiceIo>(
        std::move(items), [setting] { return quarn::diagram::SymbolToItemIndex(setting->symbol.GetValue()); },
        [setting](int index) { setting->symbol = quarn::diagram::ItemIndexToSymbol(index); });
}

// Both pointers are borrowed from the renderer: param is the member to edit, and column is the one
// that has to recompute its steps afterwards.
TBasicColParamIo::TBasicColParamIo(TColumn* column, TColumnParam* param, uint16_t decimals)
    : TBasicFixFloatIo(decimals, quarn::NoValueInt), column_(column), param_(param)
{
}

TBasicColParamIo::~TBasicColParamIo() = default;

// Takes the decimals from the parameter and not from the adapter, so the stored integer is read at
// the scale it belongs to.
quarn::TFixFloat TBasicColParamIo::Number(int32_t raw) const
{
    return quarn::TFixFloat(param_->GetDecimals(), raw);
}

TColParamMinIo::~TColParamMinIo() = default;
TColParamMaxIo::~TColParamMaxIo() = default;

quarn::TFixFloat TColParamMinIo::GetValue()
{
    return Number(param_->min.GetValue());
}

bool TColParamMinIo::SetValue(const quarn::TFixFloat& value)
{
    // The raw integer is stored without rescaling and later read back with the parameter's own
    // decimals, so the decimals given to the adapter have to agree with them.
    param_->min = value.GetRawValue();
    // Must follow the assignment, so that the steps are worked out from the new minimum.
    column_->UpdateSteps();
    return true;
}

quarn::TFixFloat TColParamMaxIo::GetValue()
{
    return Number(param_->max.GetValue());
}

bool TColParamMaxIo::SetValue(const quarn::TFixFloat& value)
{
    // Stored raw like the minimum, under the same condition on the decimals.
    param_->max = value.GetRawValue();
    // Again after the assignment, so that the steps take in the new maximum.
    column_->UpdateSteps();
    return true;
}

// A column can carry two quantities, so finding the column is not enough: the parameter whose type
// equals kind is picked from its two, the first winning if both match. False means that a message
// has been shown and param is null; column may still be set in that case, so callers go by the
// return value.
bool FindColumnParam(TSoilPropertyMapGraph& graph, ecColumnType kind, TColumn*& column, TColumnParam*& param)
{
    column = graph.FindColumn(kind, false);
    param = nullptr;
    // No column carries this kind, which gets a different message from a column whose parameters
    // both have another type.
    if (!column) {
        quarn::platform::messageService().showMessage(kUndefinedColumn);
        return false;
    }
    if (column->param1.GetType() == kind)
        param = &column->param1;
    else if (column->param2.GetType() == kind)
        param = &column->param2;
    if (!param) {
        quarn::platform::messageService().showMessage(kColumnMismatch);
        return false;
    }
    return true;
}

// Null means that the lookup failed and the user has already been told, so the caller only has to
// leave the row out.
std::shared_ptr<TColParamMinIo> MakeColParamMinIo(TSoilPropertyMapGraph& graph, ecColumnType kind, int decimals)
{
    TColumn* column = nullptr;
    TColumnParam* param = nullptr;
    if (!FindColumnParam(graph, kind, column, param))
        return nullptr;
    return std::make_shared<TColParamMinIo>(column, param, static_cast<uint16_t>(decimals));
}

// Looks the parameter up again by itself, so a failure here would show its own message.
std::shared_ptr<TColParamMaxIo> MakeColParamMaxIo(TSoilPropertyMapGraph& graph, ecColumnType kind, int decimals)
{
    TColumn* column = nullptr;
    TColumnParam* param = nullptr;
    if (!FindColumnParam(graph, kind, column, param))
        return nullptr;
    return std::make_shared<TColParamMaxIo>(column, param, static_cast<uint16_t>(decimals));
}

// --- the editor ------------------------------------------------------------------------

TSoilPropertyMapGraphSettingManager::TSoilPropertyMapGraphSettingManager()
{
    // The pages hand colorChoices to their colour rows, so the lists are prepared before any page
    // can be built.
    InitColorChoices();
    InitColorChoicesWithWhite();
}

TSoilPropertyMapGraphSettingManager::~TSoilPropertyMapGraphSettingManager() = default;

TSoilPropertyMapGraph* TSoilPropertyMapGraphSettingManager::MapGraph() const
{
    // Null for no renderer and for one of another class; the page builders that dereference it
    // rely on the check in ShowPage.
    return dynamic_cast<TSoilPropertyMapGraph*>(Graph());
}

void TSoilPropertyMapGraphSettingManager::Changed(QObject* sender, int column, int row)
{
    // Widths, visibility and scale may all have changed, so the columns are placed first; whatever
    // the base class then does with the edit meets the new layout.
    RearrangeColumns();
    TBasicGraphSettingManager::Changed(sender, column, row);
}

void TSoilPropertyMapGraphSettingManager::RearrangeColumns()
{
    // Does nothing without a map renderer, so it can be called at any time.
    if (TSoilPropertyMapGraph* graph = MapGraph())
        graph->LayoutColumns();
}

// Reports a missing column and returns null, also when there is no renderer; the column page then
// skips that group.
TColumn* TSoilPropertyMapGraphSettingManager::ColumnOfKind(ecColumnType kind)
{
    TSoilPropertyMapGraph* graph = MapGraph();
    TColumn* column = graph ? graph->FindColumn(kind, true) : nullptr;
    if (!column)
        quarn::platform::messageService().showMessage(kUndefinedColumn);
    return column;
}

// Gives the index for the list on the column page: 0 hidden, 1 to the right of the depth, 2 at the
// right end. The place is not stored but read from which water-level column is visible.
int TSoilPropertyMapGraphSettingManager::GetWaterLevelPlace()
{
    TSoilPropertyMapGraph* graph = MapGraph();
    if (!graph)
        return 0;
    const int count = graph->GetColumnCount();
    for (int i = 0; i < count; ++i) {
        const TColumn& column = graph->GetColumn(i);
        // The first visible one decides. With 10 columns, a visible water level at index 9 gives 2
        // and one at index 1 gives 1; if both were visible, the earlier one would win and the
        // result would be 1.
        if (column.show.GetValue() && column.GetType() == ecColumnType::water_level)
            return i == count - 1 ? 2 : 1;
    }
    return 0;
}

bool TSoilPropertyMapGraphSettingManager::SetWaterLevelPlace(int choice)
{
    TSoilPropertyMapGraph* graph = MapGraph();
    if (!graph)
        return false;
    const int count = graph->GetColumnCount();
    for (int i = 0; i < count; ++i) {
        TColumn& column = graph->GetColumn(i);
        // Each water-level column is set, not just the chosen one, so picking one place also hides
        // the other. With 10 columns, choice 2 shows index 9 and hides one at index 1, choice 1
        // does the reverse, and choice 0 hides both.
        if (column.GetType() == ecColumnType::water_level)
            column.show = i == count - 1 ? choice == 2 : choice == 1;
    }
    // Showing or hiding a column moves its neighbours, so the layout is redone at once.
    RearrangeColumns();
    return true;
}

// Returns true only when new colours have been stored in the renderer; a cancelled setup or a
// missing renderer gives false.
bool TSoilPropertyMapGraphSettingManager::EditParticleSizeColors()
{
    TSoilPropertyMapGraph* graph = MapGraph();
    if (!graph)
        return false;
    // The setup works on this copy, so edits that are not accepted never reach the renderer.
    std::vector<int32_t> colors;
    graph->GetParticleSizeColors(colors);
    // The class division goes along with the colours, taken as it is set at the moment the button
    // is pressed.
    if (!RunParticleSizeColorSetup(colors, static_cast<int32_t>(graph->particle_size_type.GetValue())))
        return false;
    graph->SetParticleSizeColors(colors);
    return true;
}

void TSoilPropertyMapGraphSettingManager::ShowPage(int page)
{
    // Old rows go first, even when there is no renderer, since they may point into one that is no
    // longer set.
    ClearSheet();
    if (MapGraph()) {
        if (page == 1)
            BuildColumnPage();
        else if (page == 2)
            BuildItemPage();
        else
            BuildGeneralPage();
    }
    // Also runs without a renderer, so that the emptied sheet is what gets shown.
    Refresh();
}

void TSoilPropertyMapGraphSettingManager::BuildGeneralPage()
{
    // Dereferenced without a check: only to be called once ShowPage has found a map renderer.
    TSoilPropertyMapGraph& g = *MapGraph();
    const TItemList yesNo = quarn::diagram::MakeYesNoList();
    AddNode(0, QStringLiteral("用紙"), kBlue[2]);
    // Index 0 of a boolean row stands for true, as in the yes/no list, so A3 has to come before
    // A4.
    AddBoolItem(1, QStringLiteral("用紙幅"), QStringLiteral("用紙の幅を指定します"), kBlue[0], g.paper_size_a3,
                List({u"A3", u"A4"}));
    AddNode(0, QStringLiteral("尺度"), kGreen[2]);
    AddBoolItem(1, QStringLiteral("自動尺度"), QStringLiteral("定形用紙のサイズに合わせて尺度を自動で調整します"),
                kGreen[0], g.auto_scale, yesNo);
    // The layout divides by the scale: 0 and below are refused.
    AddIntItem(1, QStringLiteral("尺度"), QStringLiteral("尺度を指定します。自動尺度を設定している場合は無効です"),
               kGreen[0], g.scale, 100, 1, kHighest);
    AddNode(0, QStringLiteral("標題"), kRed[2]);
    AddBoolItem(1, QStringLiteral("業務名・期間"), QStringLiteral("業務名・調査期間を表示するか設定します"), kRed[0],
                g.show_subject, yesNo);
    AddBoolItem(1, QStringLiteral("元号表示"), QStringLiteral("調査期間を元号表示するか設定します"), kRed[0], g.gengo,
                yesNo);
    // The symbol text and the height correction below are added whichever choice is set here,
    // because no row of this page depends on another's value.
    AddListItem(1, QStringLiteral("標高基準"), QStringLiteral("標高基準の記号をユーザー設定するか選択します"), kRed[0],
                MakeUserLevelIo(g.user_level.ValueAddress(), List({u"T.P.", u"柱状図の指定", u"指定"})), false);
    AddTextItem(1, QStringLiteral("標高記号"), QStringLiteral("標高基準の記号を設定します(T.P.など)"), kRed[0],
                g.level_text, false);
    // The range takes in negative corrections too; only the no-value marker lies outside it.
    AddDepthItem(1, QStringLiteral("高さ補正"),
                 QStringLiteral("標高基準をT.P.以外にしたとき、T.P.からの補正量をm単位で指定します"), kRed[0],
                 g.level_diff.ValueAddress(), quarn::NoValueInt, kLowest, kHighest);
    AddBoolItem(1, QStringLiteral("地下水位"), QStringLiteral("地下水位を標題に表示するか設定します"), kRed[0],
                g.show_water_level, yesNo);
    AddDepthItem(1, QStringLiteral("罫線間隔"), QStringLiteral("水平罫線の表示間隔をm単位で指定します"), kOrange[2],
                 g.scale_step.ValueAddress(), quarn::NoValueInt, kLowest, kHighest);
    AddIntItem(1, QStringLiteral("記号サイズ"), QStringLiteral("記号のサイズを指定します"), kTan[1], g.symbol_size,
               quarn::NoValueInt, kLowest, kHighest);
    AddBoolItem(1, QStringLiteral("ページ番号"), QStringLiteral("ページ番号を表示するか設定します"), kPurple[1],
                g.show_number, quarn::diagram::MakeShowHideList());
}

// Accepts widths from 10 to 1000, so a column cannot be made zero or negative in width here; it is
// taken out of the figure through its show row instead.
void TSoilPropertyMapGraphSettingManager::AddWidthRow(TColumn& column, TColor color)
{
    AddIntItem(1, QStringLiteral("幅"), QStringLiteral("項目の幅を1/100mm単位で指定します"), color, column.width, 100,
               10, 1000);
}

// The width, line colour and line style rows of a ruled column; colour and style edit the same
// scale_pen.
void TSoilPropertyMapGraphSettingManager::AddRuledRows(TColumn& column, const TColor shades[3], bool lineCount)
{
    AddWidthRow(column, shades[1]);
    AddNode(1, QStringLiteral("罫線"), shades[1]);
    AddPenColorItem(2, QStringLiteral("線色"), QStringLiteral("罫線の色を指定します"), shades[0], &column.scale_pen,
                    colorChoices);
    AddListItem(
        1, QStringLiteral("線種"), QStringLiteral("罫線の線種を指定します"), shades[0],
        std::make_shared<quarn::graph::TStrokeStyleIo>(&column.scale_pen, quarn::diagram::MakePenStyleList(false)),
        false);
    // The count leaves out the left and right edges, so 4 lines divide the column into 5 strips
    // and 0 leaves it undivided.
    if (lineCount) {
        // A count beyond what a column can show would ask for endless lines.
        AddIntItem(1, QStringLiteral("罫線の数"), QStringLiteral("縦罫線の本数(左右端を除く)を指定します"), shades[0],
                   column.line_count, 4, 0, MaxLineCount);
    }
}

// Each column that is missing is reported during the lookups and its group is then left out, so
// one missing column does not cost the user the rest of the page.
void TSoilPropertyMapGraphSettingManager::BuildColumnPage()
{
    // Looked up before any row is added, in the page's order.
    TColumn* scale = ColumnOfKind(ecColumnType::scale);
    TColumn* water = ColumnOfKind(ecColumnType::water_level);
    TColumn* log = ColumnOfKind(ecColumnType::log);
    TColumn* engineer = ColumnOfKind(ecColumnType::engineer);
    TColumn* sample = ColumnOfKind(ecColumnType::sample_id);
    TColumn* grain = ColumnOfKind(ecColumnType::particle_size);
    TColumn* consistency = ColumnOfKind(ecColumnType::liquid_plastic);
    TColumn* density = ColumnOfKind(ecColumnType::density);
    TColumn* pressure = ColumnOfKind(ecColumnType::pressure);
    TColumn* shear = ColumnOfKind(ecColumnType::shear_resistance_angle);
    const TItemList showHide = quarn::diagram::MakeShowHideList();
    const QString showHint = QStringLiteral("欄を表示するか設定します");

    if (scale) {
        AddNode(0, QStringLiteral("深度"), kBlue[2]);
        AddWidthRow(*scale, kBlue[0]);
    }
    if (water) {
        // A three-way choice instead of a show switch, because the water level has more than one
        // place to appear. The functions capture this manager and look the renderer up at each
        // call.
        AddListItemByFunc(
            0, QStringLiteral("孔内水位"), QStringLiteral("水位の表示欄を設定します"), kGreen[2],
            [this] { return GetWaterLevelPlace(); }, [this](int choice) { SetWaterLevelPlace(choice); },
            List({u"表示しない", u"深度の右", u"右端"}), false);
        AddWidthRow(*water, kGreen[0]);
    }
    if (log) {
        AddNode(0, QStringLiteral("土質模様"), kRed[2]);
        AddWidthRow(*log, kRed[0]);
    }
    AddNode(0, QStringLiteral("現場土質名"), kOrange[2]);
    AddNode(1, QStringLiteral("幅"), kOrange[0]);
    // Describes one column that can be shown or hidden: column is null when the lookup failed, and
    // shades points to one of the three-shade families.
    struct TShowGroup {
        const char16_t* caption;
        TColumn* column;
        const TColor* shades;
        int rows; // 0 width only, 1 ruled without the count, 2 ruled
    };
    // The order here is the order of the groups in the sheet.
    const TShowGroup groups[] = {
        {u"地盤材料の工学的分類", engineer, kPurple, 0},
        {u"試料番号", sample, kAqua, 0},
        {u"粒度・N値", grain, kTan, 1},
        {u"液塑性・自然含水比", consistency, kBlue, 2},
        {u"密度・間隙比", density, kGreen, 2},
        {u"地中圧力・圧縮指数", pressure, kRed, 2},
        {u"せん断抵抗角・粘着力", shear, kOrange, 2},
    };
    for (const auto& group : groups) {
        if (!group.column)
            continue;
        // The show switch itself serves as the group's heading at level 0, which is why no
        // separate caption row is added.
        AddBoolItem(0, QString::fromUtf16(group.caption), showHint, group.shades[2], group.column->show, showHide);
        // Code 0 stops at the width. The grain-size group, code 1, gets the ruling rows without a
        // line count, and the density group, code 2, gets the count as well.
        if (group.rows == 0)
            AddWidthRow(*group.column, group.shades[0]);
        else
            AddRuledRows(*group.column, group.shades, group.rows == 2);
    }
}

void TSoilPropertyMapGraphSettingManager::AddScaleGroup(ecColumnType kind, int decimals, const TColor shades[3])
{
    TSoilPropertyMapGraph& g = *MapGraph();
    // Both adapters are made before any row is added, so a failed lookup leaves no caption without
    // rows under it.
    auto minimum = MakeColParamMinIo(g, kind, decimals);
    // Only tried when the minimum was found; otherwise the same failure would be reported to the
    // user twice.
    auto maximum = minimum ? MakeColParamMaxIo(g, kind, decimals) : nullptr;
    if (!minimum || !maximum)
        return;
    AddNode(1, QStringLiteral("目盛り"), shades[1]);
    AddFixFloatIoItem(2, QStringLiteral("最小値"), QStringLiteral("最小値を指定します"), shades[0], minimum);
    AddFixFloatIoItem(2, QStringLiteral("最大値"), QStringLiteral("最大値を指定します"), shades[0], maximum);
}

void TSoilPropertyMapGraphSettingManager::AddSymbolGroup(const QString& caption, TSymbolParam& symbol,
                                                         const TColor shades[3], bool withShow)
{
    // With withShow the heading doubles as the visibility switch. Otherwise it is a plain caption,
    // as for the void ratio, the only symbol under its top-level heading.
    if (withShow)
        AddBoolItem(1, caption, QStringLiteral("項目を表示するか指定します"), shades[1], symbol.show,
                    quarn::diagram::MakeShowHideList());
    else
        AddNode(1, caption, shades[1]);
    // The list and the index conversion in MakeSymbolIo belong together; another list here would
    // select the wrong symbols.
    AddListItem(2, QStringLiteral("記号"), QStringLiteral("表示記号を選択します"), shades[0],
                MakeSymbolIo(&symbol, quarn::diagram::MakeSymbolList(true)), false);
    AddBoolItem(2, QStringLiteral("塗り潰し"), QStringLiteral("記号を塗りつぶすか指定します"), shades[0], symbol.fill,
                quarn::diagram::MakeYesNoList());
    AddPenColorItem(2, QStringLiteral("色"), QStringLiteral("色を指定します"), shades[0], &symbol.pen, colorChoices);
}

// For quantities drawn as a line, the two overburden stresses: they share the symbol's parameter
// type, but only its show flag and pen get rows, with a line style in place of symbol and fill.
void TSoilPropertyMapGraphSettingManager::AddLineGroup(const QString& caption, TSymbolParam& symbol,
                                                       const TColor shades[3])
{
    AddBoolItem(1, caption, QStringLiteral("項目を表示するか指定します"), shades[1], symbol.show,
                quarn::diagram::MakeShowHideList());
    AddPenColorItem(2, QStringLiteral("色"), QStringLiteral("色を指定します"), shades[0], &symbol.pen, colorChoices);
    AddListItem(2, QStringLiteral("線種"), QStringLiteral("線種を指定します"), shades[0],
                std::make_shared<quarn::graph::TStrokeStyleIo>(&symbol.pen, quarn::diagram::MakePenStyleList(false)),
                false);
}

// Needs a map renderer, as the general page does. Each quantity gets its own heading here, even
// where two of them share a column on the column page.
void TSoilPropertyMapGraphSettingManager::BuildItemPage()
{
    TSoilPropertyMapGraph& g = *MapGraph();
    const TItemList yesNo = quarn::diagram::MakeYesNoList();
    const QString colorHint = QStringLiteral("背景を色分けするか指定します");

    AddNode(0, QStringLiteral("土質模様"), kRed[2]);
    AddBoolItem(1, QStringLiteral("背景色分け"), colorHint, kRed[0], g.hach_coloring, yesNo);

    AddNode(0, QStringLiteral("地盤材料の工学的分類"), kPurple[2]);
    AddListItem(1, QStringLiteral("表示方法"), QStringLiteral("工学的分類の表示方法を指定します"), kPurple[0],
                MakeEngineerStyleIo(g.engineer_style.ValueAddress()), false);

    AddNode(0, QStringLiteral("粒度組成"), kTan[2]);
    AddListItem(1, QStringLiteral("組成区分"), QStringLiteral("粒度組成の区分を指定します"), kTan[0],
                MakeParticleTypeIo(g.particle_size_type.ValueAddress()), false);
    AddBoolItem(1, QStringLiteral("背景色分け"), colorHint, kTan[0], g.particle_size_coloring, yesNo);
    // The button's result is that of the colour setup, so a press that is cancelled reports false
    // and leaves the colours as they were.
    AddButtonItem(1, QStringLiteral("背景色設定"), QStringLiteral("色を指定します"), kTan[0],
                  [this](quarn::graph::TButtonDefine*) { return EditParticleSizeColors(); });

    AddNode(0, QStringLiteral("N値"), kTan[2]);
    AddListItem(1, QStringLiteral("最大打撃回数"), QStringLiteral("最大打撃回数を選択します"), kTan[0],
                MakeSPTMaxNIo(g.spt_max_n.ValueAddress()), false);
    // Edits the colour value inside the graph setting directly, through its address.
    AddColorItem(1, QStringLiteral("線色"), QStringLiteral("色を指定します"), kTan[0], &g.graph_setting.color.value,
                 colorChoices);

    AddNode(0, QStringLiteral("液塑性・自然含水比"), kBlue[2]);
    AddListItem(1, QStringLiteral("液塑性の表示方法"), QStringLiteral("液性限界・塑性限界の表現方法を設定します"),
                kBlue[1], MakeLiquidPlasticIo(g.liquid_plastic_type.ValueAddress()), false);
    // The kind selects both the column and the one of its two parameters whose range is edited;
    // the second argument is the number of decimals, here none.
    AddScaleGroup(ecColumnType::liquid_plastic, 0, kBlue);
    AddSymbolGroup(QStringLiteral("液性限界"), g.liquid_limit, kBlue, true);
    AddSymbolGroup(QStringLiteral("塑性限界"), g.plastic_limit, kBlue, true);
    AddSymbolGroup(QStringLiteral("自然含水比"), g.water_content_ratio, kBlue, true);

    AddNode(0, QStringLiteral("密度"), kGreen[2]);
    AddScaleGroup(ecColumnType::density, 1, kGreen);
    AddSymbolGroup(QStringLiteral("土粒子の密度"), g.particle_density, kGreen, true);
    AddSymbolGroup(QStringLiteral("湿潤密度"), g.wet_density, kGreen, true);
    AddSymbolGroup(QStringLiteral("乾燥密度"), g.dry_density, kGreen, true);

    AddNode(0, QStringLiteral("間隙比"), kTan[2]);
    // Looked up by its own kind, so the void ratio has a range separate from that of the density,
    // with one decimal for each.
    AddScaleGroup(ecColumnType::void_ratio, 1, kTan);
    AddSymbolGroup(QStringLiteral("間隙比"), g.void_ratio, kTan, false);

    AddNode(0, QStringLiteral("地中圧力"), kRed[2]);
    // Uses the named constant instead of a literal, so that the decimals of these rows follow any
    // change made to it.
    AddScaleGroup(ecColumnType::pressure, pressure_decimals, kRed);
    AddSymbolGroup(QStringLiteral("一軸圧縮強さ"), g.uniaxial_compression, kRed, true);
    AddSymbolGroup(QStringLiteral("圧密降伏応力"), g.consolidation_yield_stress, kRed, true);
    // From here the two overburden stresses get line rows, while the two strengths above them get
    // symbol rows under the same pressure range.
    AddLineGroup(QStringLiteral("有効上載圧1"), g.overburden_stress1, kRed);
    AddLineGroup(QStringLiteral("有効上載圧2"), g.overburden_stress2, kRed);

    AddNode(0, QStringLiteral("圧縮指数"), kRed[2]);
    // Has a range of its own with one decimal, although the column page handles it together with
    // the pressure.
    AddScaleGroup(ecColumnType::compression_index, 1, kRed);
    AddSymbolGroup(QStringLiteral("圧縮指数"), g.compression_index, kRed, false);

    AddNode(0, QStringLiteral("せん断抵抗角"), kOrange[2]);
    // Whole numbers only, as for the cohesion below; the two have separate ranges but share one
    // show switch and one width on the column page.
    AddScaleGroup(ecColumnType::shear_resistance_angle, 0, kOrange);
    AddSymbolGroup(QStringLiteral("せん断抵抗角"), g.shear_resistance_angle, kOrange, false);

    AddNode(0, QStringLiteral("粘着力"), kOrange[2]);
    AddScaleGroup(ecColumnType::viscosity, 0, kOrange);
    AddSymbolGroup(QStringLiteral("粘着力"), g.viscosity, kOrange, false);
}

} // namespace graph_
