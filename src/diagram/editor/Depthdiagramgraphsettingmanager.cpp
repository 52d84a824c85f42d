/*
 * Builds the rows of the setting sheets through which a user edits a diagram, and lets the user
 * place the legend by dragging a frame over the preview. Each ShowPage clears the sheet, stops
 * there if no graph is set, adds the rows of one page through the helpers of
 * TDiagramSettingManager, then refreshes. The rows keep pointers and references into the graph and
 * its axes, so an accepted edit lands in the graph itself and the graph must outlive its rows.
 * Changed lays out the legend and plot area again before the base class handles the change. The
 * legend frame converts between paper units and preview pixels by the ratio of the two widths.
 */
#include "diagram/editor/Depthdiagramgraphsettingmanager.h"

#include "diagram/Depthdiagramgraph.h"
#include "diagram/Plasticitydiagramgraph.h"
#include "diagram/Settinglists.h"
#include "graph/Basicgraph.h"
#include "graph/Graphlayoutparam.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <functional>

namespace graph_ {

namespace {

using quarn::graph::TColor;

// Row colours: group node, rows of the group.
constexpr TColor kBlueNode = 0xD48D54, kBlue = 0xDACEC2;
constexpr TColor kGreenNode = 0x9BD6C3, kGreen = 0xDDF1EB, kUnitNode = 0xBCE3D7;
constexpr TColor kRedNode = 0x9496D9, kRed = 0xDBDCF2;
constexpr TColor kOrangeNode = 0x8FC0FA, kOrange = 0xDAEAFD;
constexpr TColor kGreyBlueNode = 0xD7B395, kGreyBlue = 0xF1E5DB;
constexpr TColor kLegendTop = 0xE4CCB8;

const QString kWidthHint = QStringLiteral("線幅を選択します");
const QString kColorHint = QStringLiteral("線色を選択します");
const QString kStyleHint = QStringLiteral("線の種類を選択します");

// One end of an axis's range that refuses an axis of no height or an
// upside-down one (the inverted axis has its own row), as the length rows
// refuse a paper of no size; then tells the caller, if asked.
class TAxisRangeIo : public quarn::graph::TBasicAxisMinMaxIo {
public:
    // The two large numbers are the lowest and highest finite doubles, so the limits handed to the
    // base cut off no finite value; the checks that matter are in SetValue. The axis is held as a
    // plain pointer and must outlive this object.
    TAxisRangeIo(quarn::graph::TAxis* axis, bool upper, std::function<void()> stored)
        : TBasicAxisMinMaxIo(axis, -1.7976931348623157e308, 1.7976931348623157e308, 0.0), upper_(upper),
          stored_(std::move(stored))
    {
    }
    double GetValue() override
    {
        if (!axis_)
            return GetDefault();
        return upper_ ? axis_->max_value.GetValue() : axis_->min_value.GetValue();
    }
    // Checks the new end against the other end as it is stored now. With a range of 0 to 10, a new
    // minimum of 9.5 is taken and 10 is refused. To move that range to 20 to 30 the maximum has to
    // be set first, because a minimum of 20 would lie above the old maximum.
    bool SetValue(double value) override
    {
        // Infinity and NaN are refused here, before the comparison below; a refused value leaves
        // the axis unchanged.
        if (!axis_ || !std::isfinite(value))
            return false;
        const double min = upper_ ? axis_->min_value.GetValue() : value;
        const double max = upper_ ? value : axis_->max_value.GetValue();
        // Written as a negated comparison so that a NaN in the stored other end is refused too:
        // any comparison with NaN is false.
        if (!(max > min))
            return false;
        // Goes through the axis's setters, not straight into the min_value and max_value that
        // GetValue reads.
        if (upper_)
            axis_->SetMaxValue(value);
        else
            axis_->SetMinValue(value);
        // Runs after the axis has taken the value, so a refused entry does not trigger it. It is
        // empty for pages that pass no callback, and calling an empty std::function would throw.
        if (stored_)
            stored_();
        return true;
    }

private:
    bool upper_;
    std::function<void()> stored_;
};

// A boolean through getter and setter on the yes/no list: "する" (index 0)
// is on.
class TYesNoFuncIo : public quarn::graph::TBasicFuncBoolSelItemIo {
public:
    TYesNoFuncIo(quarn::graph::TBoolGetter getter, quarn::graph::TBoolSetter setter)
        : TBasicFuncBoolSelItemIo(std::move(getter), std::move(setter))
    {
        AssignItems(*quarn::diagram::MakeYesNoList());
    }
    // The list order is the reverse of the usual bool to int conversion: on is 0 and off is 1.
    // SetIndex must keep the same mapping.
    int GetIndex() override { return getter_() ? 0 : 1; }
    bool SetIndex(int index) override
    {
        // Anything but the two list entries, such as -1 for no selection, is refused without
        // calling the setter.
        if (index != 0 && index != 1)
            return false;
        setter_(index == 0);
        return true;
    }
};

} // namespace

// Takes over the item list but only points at the axis, which must outlive this object. A null
// axis is allowed: it reads as index 0 and refuses changes.
TAxisDecimalsIo::TAxisDecimalsIo(quarn::graph::TAxis* axis, quarn::graph::TItemList items)
    : TBasicSelItemIo(std::move(items)), axis_(axis)
{
}

TAxisDecimalsIo::~TAxisDecimalsIo() = default;

// The list position is the number of decimals plus one, because the stored value starts at -1. So
// -1 gives index 0, 2 gives index 3 and 8 gives index 9. A stored value outside -1 to 8 is shown
// as the first entry and is not altered by reading it.
int TAxisDecimalsIo::GetIndex()
{
    const int32_t decimals = axis_ ? axis_->sub_decimals.GetValue() : -1;
    const int32_t index = decimals + 1;
    return index >= 0 && index <= 9 ? index : 0;
}

// The inverse of GetIndex: index 0 stores -1, index 3 stores 2. Index 10 would store 8 + 1 and is
// refused, so the two methods have to change together if the list grows.
bool TAxisDecimalsIo::SetIndex(int index)
{
    const int value = index - 1;
    if (!axis_ || value < -1 || value > 8)
        return false;
    axis_->SetSubDecimals(value);
    return true;
}

std::shared_ptr<TAxisDecimalsIo> MakeAxisDecimalsIo(quarn::graph::TAxis* axis, quarn::graph::TItemList items)
{
    return std::make_shared<TAxisDecimalsIo>(axis, std::move(items));
}

// ---------------------------------------------------------------------------

TDiagramSettingManager::TDiagramSettingManager()
{
    // Both colour lists are prepared before a page can be built, since the pen rows take
    // colorChoices and the background rows colorChoicesWithWhite.
    InitColorChoices();
    InitColorChoicesWithWhite();
}

TDiagramSettingManager::~TDiagramSettingManager() = default;

// The legend is placed first, so the plot area is laid out when the legend already has its new
// place. Does nothing without a graph.
void TDiagramSettingManager::Relayout()
{
    if (quarn::graph::TBasicGraph* graph = Graph()) {
        graph->AutoPlaceLegend();
        graph->AutoPlacePlotArea();
    }
}

void TDiagramSettingManager::Changed(QObject* sender, int column, int row)
{
    // Must come before the base call, so that whatever the base does on a change finds the new
    // layout and not the previous one.
    Relayout();
    TBasicGraphSettingManager::Changed(sender, column, row);
}

// The base handles the mouse first; the frame's geometry is read afterwards and written to the
// legend. While the frame is visible this happens on each move, so the layout follows the drag and
// does not wait for the button to be released.
void TDiagramSettingManager::ShapeMouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y)
{
    TBasicGraphSettingManager::ShapeMouseMove(sender, shift, x, y);
    if (IsShapeVisible())
        ApplyLegendPlacement();
}

void TDiagramSettingManager::ShapeMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                          int y)
{
    TBasicGraphSettingManager::ShapeMouseUp(sender, button, shift, x, y);
    if (IsShapeVisible())
        ApplyLegendPlacement();
}

// The base version is called only when a shape exists, so this can be called before one has been
// set.
void TDiagramSettingManager::HideShape()
{
    if (Shape())
        TBasicGraphSettingManager::HideShape();
}

void TDiagramSettingManager::SetPreviewImage(QLabel* image)
{
    // Kept besides being handed to the base, because the legend placement needs the label's pixmap
    // width and its position. A null label counts as a preview of width 0, which switches the
    // placement off.
    preview_ = image;
    SetViewImage(image, false);
}

// Works as a toggle. The first press turns the legend to user-defined placing and shows the frame;
// the next press, with the frame visible, hides it again. Hiding does not restore the earlier
// position setting.
bool TDiagramSettingManager::OnManualLegend()
{
    if (IsShapeVisible()) {
        HideShape();
        return true;
    }
    if (quarn::graph::TBasicGraph* graph = Graph()) {
        // Set before the frame appears, so that the Relayout run by a drag already finds the
        // legend marked as user-defined.
        graph->legend.pos = quarn::graph::lpUserDefined;
        Refresh();
    }
    ShowLegendPlacement();
    return true;
}

namespace {

// The width of the drawn pixmap, not of the label, which may be larger. Returns 0 for a missing
// label or an empty pixmap; callers take 0 as nothing to place against and so never divide by it.
int PreviewWidth(QLabel* preview)
{
    if (!preview)
        return 0;
    const QPixmap pixmap = preview->pixmap();
    return pixmap.isNull() ? 0 : pixmap.width();
}

} // namespace

// Puts the frame over the legend as drawn in the preview. Needs a graph, a shape and positive
// widths on both sides; otherwise the frame stays as it is.
void TDiagramSettingManager::ShowLegendPlacement()
{
    quarn::graph::TBasicGraph* graph = Graph();
    QWidget* shape = Shape();
    const int bitmapWidth = PreviewWidth(preview_);
    // Nothing to place against while the paper or the preview has no width.
    if (!graph || !shape || bitmapWidth <= 0 || graph->size.x <= 0)
        return;
    // Pixels per paper unit. With a preview 500 pixels wide and a paper 10000 units wide this is
    // 0.05, so a legend at x 2000 gets its frame 100 pixels right of the label's left edge. The
    // same factor serves the height, which relies on the preview keeping the paper's proportions.
    const double s = double(bitmapWidth) / graph->size.x;
    // Widget geometry is relative to the parent, so the label's corner is added to get from pixmap
    // to frame coordinates. This holds while frame and label share a coordinate origin and the
    // pixmap starts at the label's corner.
    const QPoint origin = preview_->geometry().topLeft();
    shape->setGeometry(int(graph->legend.org.x * s) + origin.x(), int(graph->legend.org.y * s) + origin.y(),
                       int(graph->legend.size.x * s), int(graph->legend.size.y * s));
    shape->show();
}

void TDiagramSettingManager::ApplyLegendPlacement()
{
    quarn::graph::TBasicGraph* graph = Graph();
    QWidget* shape = Shape();
    const int bitmapWidth = PreviewWidth(preview_);
    if (!graph || !shape || bitmapWidth <= 0 || graph->size.x <= 0)
        return;
    // Paper units per pixel, the inverse of the factor in ShowLegendPlacement. With 10000 units
    // over 500 pixels it is 20, so a frame 110 pixels right of the label's left edge puts the
    // legend at x 2200, and dragging moves it in steps of 20 units.
    const double s = double(graph->size.x) / bitmapWidth;
    const QRect bounds = shape->geometry();
    const QPoint origin = preview_->geometry().topLeft();
    graph->legend.org = quarn::graph::TPoint{int32_t((bounds.left() - origin.x()) * s),
                                             int32_t((bounds.top() - origin.y()) * s)};
    graph->legend.size = quarn::graph::TPoint{int32_t(bounds.width() * s), int32_t(bounds.height() * s)};
    // No cell of the sheet caused this change, hence the null sender and the -1 for column and
    // row. The call brings the new layout and the base's handling of a change.
    Changed(nullptr, -1, -1);
}

// Adds a row that edits a raw integer length as a fixed-point number. The two lambdas keep the
// target pointer for as long as the row exists, so it must point into the graph and not at a
// local. With positive set, 0 is refused, as for the paper's width; without it 0 is accepted, as
// for a tick length.
void TDiagramSettingManager::AddLengthItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                                           int32_t* target, bool positive)
{
    AddFixFloatItem(
        level, caption, hint, rowColor,
        [target]() { return quarn::TFixFloat(2, *target, quarn::KindMaskFixFloat); },
        [target, positive](quarn::TFixFloat value) {
            // Tested before the raw value is read, so an emptied cell is refused and the old
            // length stays.
            if (value.IsNoValue())
                return false;
            const int32_t raw = value.GetRawValue();
            // A paper of no size or a tick of negative length is no setting.
            if (positive ? raw <= 0 : raw < 0)
                return false;
            *target = raw;
            return true;
        },
        2, 0);
}

// Expects a graph to be set: the pointer is used unchecked, and the ShowPage methods return before
// this when there is none. The caller supplies the title positions because the diagrams do not
// offer the same ones.
void TDiagramSettingManager::AddGeneralRows(quarn::graph::TItemList titlePositions)
{
    quarn::graph::TBasicGraph* graph = Graph();
    const auto yesNo = quarn::diagram::MakeYesNoList();
    AddNode(0, QStringLiteral("図サイズ"), kBlueNode);
    AddLengthItem(1, QStringLiteral("幅(mm)"), QStringLiteral("図の幅を指定します"), kBlue, &graph->size.x, true);
    AddLengthItem(1, QStringLiteral("高さ(mm)"), QStringLiteral("図の高さを指定します"), kBlue, &graph->size.y, true);
    AddNode(0, QStringLiteral("タイトル"), kGreenNode);
    AddBoolItem(1, QStringLiteral("表示"), QStringLiteral("タイトルを表示するか設定します"), kGreen, graph->title.show,
                yesNo);
    AddTextItem(1, QStringLiteral("テキスト"), QStringLiteral("表示するタイトルを指定します"), kGreen,
                graph->title.text, false);
    AddListItem(1, QStringLiteral("位置"), QStringLiteral("タイトルの表示位置を指定します"), kGreen,
                quarn::graph::MakeTitlePosIo(&graph->title, std::move(titlePositions)), false);
    AddNode(0, QStringLiteral("枠線"), kRedNode);
    AddBoolItem(1, QStringLiteral("表示"), QStringLiteral("枠線を表示するか設定します"), kRed, graph->show_border, yesNo);
    AddListItem(1, QStringLiteral("線幅"), kWidthHint, kRed,
                quarn::graph::MakeStrokeWidthIo(&graph->border_style, quarn::diagram::MakePenWidthList()), false);
    AddPenColorItem(1, QStringLiteral("線色"), kColorHint, kRed, &graph->border_style, colorChoices);
    AddListItem(1, QStringLiteral("線種"), kStyleHint, kRed,
                quarn::graph::MakeStrokeStyleIo(&graph->border_style, quarn::diagram::MakePenStyleList(false)), false);
    AddNode(0, QStringLiteral("背景"), kOrangeNode);
    AddBoolItem(1, QStringLiteral("塗り潰し"), QStringLiteral("背景を塗りつぶすか設定します"), kOrange,
                graph->show_background, yesNo);
    // Backgrounds choose from the list that includes white, while the line colours on these pages
    // use the one without it.
    AddColorItem(1, QStringLiteral("背景色"), QStringLiteral("背景色を指定します"), kOrange,
                 &graph->background_color.value, colorChoicesWithWhite);
}

// One builder for three kinds of axis page. Full has each of the rows; Depth leaves out the unit's
// text and the number format rows; Plasticity leaves out the latter and also the minimum. The rows
// refer to the axis after this returns, so it must be a member of the graph. The callback is
// copied into each range row and may be left empty.
void TDiagramSettingManager::AddAxisPage(quarn::graph::TAxis& axis, AxisRows rows, std::function<void()> rangeSet)
{
    const bool valueAxis = rows == AxisRows::Full;
    const auto yesNo = quarn::diagram::MakeYesNoList();
    AddNode(0, QStringLiteral("ラベル"), kGreenNode);
    AddBoolItem(1, QStringLiteral("表示"), QStringLiteral("ラベルを表示するか設定します"), kGreen, axis.show_label, yesNo);
    AddTextItem(2, QStringLiteral("テキスト"), QStringLiteral("ラベルを設定します"), kGreen, axis.label, false);
    AddNode(1, QStringLiteral("単位"), kUnitNode);
    AddBoolItem(2, QStringLiteral("表示"), QStringLiteral("単位を表示するか設定します"), kGreen, axis.show_unit, yesNo);
    if (rows != AxisRows::Depth)
        AddTextItem(2, QStringLiteral("テキスト"), QStringLiteral("単位を設定します"), kGreen, axis.unit, false);
    if (rows == AxisRows::Plasticity) {
        // Only the maximum can be edited here, as a row of its own without a range node. It is
        // still checked against the stored minimum, so a value at or below that is refused.
        AddFloatIoItem(0, QStringLiteral("最大値"), QStringLiteral("最大値を設定します"), kGreyBlueNode,
                       std::make_shared<TAxisRangeIo>(&axis, true, rangeSet));
    } else {
        AddNode(0, QStringLiteral("範囲"), kGreyBlueNode);
        AddFloatIoItem(1, QStringLiteral("最小値"), QStringLiteral("最小値を設定します"), kGreyBlue,
                       std::make_shared<TAxisRangeIo>(&axis, false, rangeSet));
        AddFloatIoItem(1, QStringLiteral("最大値"), QStringLiteral("最大値を設定します"), kGreyBlue,
                       std::make_shared<TAxisRangeIo>(&axis, true, rangeSet));
    }
    // Full has taken the else branch above, so these level 1 rows continue the group that the
    // range node opened.
    if (valueAxis) {
        AddListItem(1, QStringLiteral("小数点下桁数"), QStringLiteral("小数点以下の桁数を設定します"), kGreyBlue,
                    MakeAxisDecimalsIo(&axis, quarn::diagram::MakeDecimalsList()), false);
        AddBoolItem(1, QStringLiteral("指数表記"), QStringLiteral("指数表示するか設定します"), kGreyBlue,
                    axis.exponential, yesNo);
        // Through the axis's setter, which renormalises the drawn range.
        AddBoolIoItem(1, QStringLiteral("対数目盛"), QStringLiteral("対数目盛にするか設定します"), kGreyBlue,
                      std::make_shared<TYesNoFuncIo>([&axis]() { return axis.log_scale.GetValue(); },
                                                     [&axis](bool on) { axis.SetLogScale(on); }));
        AddBoolItem(1, QStringLiteral("逆転"), QStringLiteral("目盛りを逆転するか設定します"), kGreyBlue,
                    axis.invert_axis, yesNo);
    }
    AddNode(0, QStringLiteral("目盛り"), kRedNode);
    AddFloatItem(1, QStringLiteral("表示間隔"), QStringLiteral("メモリの表示間隔を設定します"), kRed, axis.primary_step,
                 1.0, -1.7976931348623157e308, 1.7976931348623157e308);
    AddListItem(1, QStringLiteral("目盛の種類"), QStringLiteral("目盛りの種類を指定します"), kRed,
                quarn::graph::MakeGaugeTypeIo(&axis, quarn::diagram::MakeTickDirectionList()), false);
    AddListItem(1, QStringLiteral("線幅"), kWidthHint, kRed,
                quarn::graph::MakeStrokeWidthIo(&axis.primary_pen, quarn::diagram::MakePenWidthList()), false);
    AddPenColorItem(1, QStringLiteral("線色"), kColorHint, kRed, &axis.primary_pen, colorChoices);
    // The row writes directly into the stored integer through its address. The last argument is
    // false, so a tick length of 0 is accepted.
    AddLengthItem(1, QStringLiteral("目盛サイズ"), QStringLiteral("目盛りの長さを指定します"), kRed,
                  axis.primary_width.ValueAddress(), false);
    AddNode(0, QStringLiteral("補助目盛り"), kOrangeNode);
    AddBoolItem(1, QStringLiteral("表示"), QStringLiteral("補助目盛りを表示するか設定します"), kOrange,
                axis.show_auxiliary, yesNo);
    AddFloatItem(1, QStringLiteral("表示間隔"), QStringLiteral("メモリの表示間隔を設定します"), kOrange,
                 axis.auxiliary_step, 0.2, -1.7976931348623157e308, 1.7976931348623157e308);
    AddListItem(1, QStringLiteral("線幅"), kWidthHint, kOrange,
                quarn::graph::MakeStrokeWidthIo(&axis.auxiliary_pen, quarn::diagram::MakePenWidthList()), false);
    AddPenColorItem(1, QStringLiteral("線色"), kColorHint, kOrange, &axis.auxiliary_pen, colorChoices);
    AddLengthItem(1, QStringLiteral("目盛サイズ"), QStringLiteral("目盛りの長さを指定します"), kOrange,
                  axis.auxiliary_width.ValueAddress(), false);
}

void TDiagramSettingManager::AddGridPage()
{
    quarn::graph::TBasicGraph* graph = Graph();
    const auto yesNo = quarn::diagram::MakeYesNoList();
    // Adds the main and auxiliary rows for one direction. Capturing by reference is fine because
    // the lambda is used only within this call; the scale passed in must belong to the graph, as
    // the rows keep the addresses of its pens.
    const auto rules = [&](quarn::graph::TScale& scale, const QString& caption, TColor node, TColor auxNode,
                           TColor rows, TColor auxRows) {
        AddNode(0, caption, node);
        AddBoolItem(1, QStringLiteral("表示"), QStringLiteral("罫線を表示するか設定します"), rows, scale.show, yesNo);
        AddListItem(1, QStringLiteral("線幅"), kWidthHint, rows,
                    quarn::graph::MakeStrokeWidthIo(&scale.primary_pen, quarn::diagram::MakePenWidthList()), false);
        AddPenColorItem(1, QStringLiteral("線色"), kColorHint, rows, &scale.primary_pen, colorChoices);
        AddListItem(1, QStringLiteral("線種"), kStyleHint, rows,
                    quarn::graph::MakeStrokeStyleIo(&scale.primary_pen, quarn::diagram::MakePenStyleList(false)), false);
        AddNode(0, QStringLiteral("補助罫線"), auxNode);
        AddBoolItem(1, QStringLiteral("表示"), QStringLiteral("罫線を表示するか設定します"), auxRows,
                    scale.show_auxiliary, yesNo);
        AddListItem(1, QStringLiteral("線幅"), kWidthHint, auxRows,
                    quarn::graph::MakeStrokeWidthIo(&scale.auxiliary_pen, quarn::diagram::MakePenWidthList()), false);
        AddPenColorItem(1, QStringLiteral("線色"), kColorHint, auxRows, &scale.auxiliary_pen, colorChoices);
        AddListItem(1, QStringLiteral("線種"), kStyleHint, auxRows,
                    quarn::graph::MakeStrokeStyleIo(&scale.auxiliary_pen, quarn::diagram::MakePenStyleList(false)),
                    false);
    };
    // The pairing looks crossed but is right: the rules belonging to the horizontal axis run
    // vertically (縦罫), and those of the vertical axis run horizontally (横罫).
    rules(graph->horz_axis_scale.scale, QStringLiteral("縦罫"), kRedNode, kOrangeNode, kRed, kOrange);
    rules(graph->vert_axis_scale.scale, QStringLiteral("横罫"), kBlueNode, kGreyBlueNode, kBlue, kGreyBlue);
}

// Like AddGeneralRows, this needs a graph to be set, since the legend is taken from it unchecked.
void TDiagramSettingManager::AddLegendPage(quarn::graph::TItemList positions, TColor buttonColor)
{
    quarn::graph::TLegend& legend = Graph()->legend;
    const auto yesNo = quarn::diagram::MakeYesNoList();
    AddBoolItem(0, QStringLiteral("表示"), QStringLiteral("凡例を表示するか設定します"), kLegendTop, legend.show, yesNo);
    AddListItem(0, QStringLiteral("位置"), QStringLiteral("凡例を表示位置を設定します"), kLegendTop,
                quarn::graph::MakeLegendPosIo(&legend, std::move(positions)), false);
    // The handler captures this manager, so the row must not outlive it.
    AddButtonItem(1, QStringLiteral("手動設定"), QStringLiteral("凡例の表示位置を手動で設定します"), buttonColor,
                  [this](quarn::graph::TButtonDefine*) { return OnManualLegend(); });
    AddNode(0, QStringLiteral("枠線"), kRedNode);
    AddBoolItem(1, QStringLiteral("表示"), QStringLiteral("枠線を表示するか設定します"), kRed, legend.show_border, yesNo);
    AddListItem(1, QStringLiteral("線幅"), kWidthHint, kRed,
                quarn::graph::MakeStrokeWidthIo(&legend.border_style, quarn::diagram::MakePenWidthList()), false);
    AddPenColorItem(1, QStringLiteral("線色"), kColorHint, kRed, &legend.border_style, colorChoices);
    AddNode(0, QStringLiteral("背景"), kOrangeNode);
    AddBoolItem(1, QStringLiteral("塗り潰し"), QStringLiteral("背景を塗りつぶすか設定します"), kOrange,
                legend.show_background, yesNo);
    AddColorItem(1, QStringLiteral("背景色"), QStringLiteral("背景色を指定します"), kOrange,
                 &legend.background_color.value, colorChoicesWithWhite);
}

// ---------------------------------------------------------------------------

TDepthDiagramGraphSettingManager::TDepthDiagramGraphSettingManager() = default;

TDepthDiagramGraphSettingManager::~TDepthDiagramGraphSettingManager() = default;

// Gives null both when no graph is set and when the graph is of another kind, so a caller has to
// check it even where Graph() is known to be set.
TDepthDiagramGraph* TDepthDiagramGraphSettingManager::DepthGraph() const
{
    return dynamic_cast<TDepthDiagramGraph*>(Graph());
}

void TDepthDiagramGraphSettingManager::ShowPage(int index)
{
    // Clears before testing the graph, so that rows pointing into a former graph do not stay on
    // the sheet when there is none now.
    ClearSheet();
    if (!Graph())
        return;
    switch (index) {
    case 1:
        BuildXAxisPage();
        break;
    case 2:
        BuildYAxisPage();
        break;
    case 3:
        BuildGridPage();
        break;
    case 4:
        BuildLegendPage();
        break;
    // Index 0 and any number without a page of its own show the general page.
    default:
        BuildGeneralPage();
        break;
    }
    Refresh();
}

void TDepthDiagramGraphSettingManager::BuildGeneralPage()
{
    AddGeneralRows(quarn::diagram::MakeTitlePositionList());
}

void TDepthDiagramGraphSettingManager::BuildXAxisPage()
{
    // This diagram edits the left-top axis of the horizontal pair; the dispersion and plasticity
    // managers edit the right-bottom one.
    AddAxisPage(Graph()->horz_axis_scale.left_top_axis, AxisRows::Full);
}

void TDepthDiagramGraphSettingManager::BuildYAxisPage()
{
    // A range the user sets holds from then on: the axis no longer follows
    // the deepest sample.
    TDepthDiagramGraph* graph = DepthGraph();
    // The callback runs after either end of the range has been accepted, so a refused entry leaves
    // the automatic range on. The captured pointer is null if the graph is not a depth diagram;
    // the range rows then still work and the callback does nothing.
    AddAxisPage(Graph()->vert_axis_scale.left_top_axis, AxisRows::Depth, [graph]() {
        if (graph)
            graph->SetDepthRangeAuto(false);
    });
}

void TDepthDiagramGraphSettingManager::BuildGridPage()
{
    AddGridPage();
}

void TDepthDiagramGraphSettingManager::BuildLegendPage()
{
    AddLegendPage(quarn::diagram::MakeLegendPositionList(), kGreyBlueNode);
}

// ---------------------------------------------------------------------------

TDispersionDiagramGraphSettingManager::TDispersionDiagramGraphSettingManager() = default;

TDispersionDiagramGraphSettingManager::~TDispersionDiagramGraphSettingManager() = default;

// Same page numbers as the depth diagram, but both axes get the full set of rows and no callback,
// so setting a range has no effect beyond the axis.
void TDispersionDiagramGraphSettingManager::ShowPage(int index)
{
    ClearSheet();
    quarn::graph::TBasicGraph* graph = Graph();
    if (!graph)
        return;
    switch (index) {
    case 1:
        AddAxisPage(graph->horz_axis_scale.right_bottom_axis, AxisRows::Full);
        break;
    case 2:
        AddAxisPage(graph->vert_axis_scale.left_top_axis, AxisRows::Full);
        break;
    case 3:
        AddGridPage();
        break;
    case 4:
        AddLegendPage(quarn::diagram::MakeLegendPositionList(), kGreyBlueNode);
        break;
    default:
        AddGeneralRows(quarn::diagram::MakeTitlePositionList());
        break;
    }
    Refresh();
}

// ---------------------------------------------------------------------------

TPlasticityDiagramGraphSettingManager::TPlasticityDiagramGraphSettingManager() = default;

TPlasticityDiagramGraphSettingManager::~TPlasticityDiagramGraphSettingManager() = default;

// Page 1 holds the A-B line settings here, so the axis, grid and legend pages each sit one number
// higher than in the other two managers. An index without a page again gives the general one.
void TPlasticityDiagramGraphSettingManager::ShowPage(int index)
{
    ClearSheet();
    quarn::graph::TBasicGraph* graph = Graph();
    if (!graph)
        return;
    switch (index) {
    case 1:
        BuildABLinePage();
        break;
    case 2:
        AddAxisPage(graph->horz_axis_scale.right_bottom_axis, AxisRows::Plasticity);
        break;
    case 3:
        AddAxisPage(graph->vert_axis_scale.left_top_axis, AxisRows::Plasticity);
        break;
    case 4:
        AddGridPage();
        break;
    case 5:
        // This diagram offers its own three legend places, right edge, bottom edge and manual,
        // instead of the shared list used by the other managers.
        AddLegendPage(std::make_shared<QStringList>(QStringList{QStringLiteral("右端"), QStringLiteral("下端"),
                                                                QStringLiteral("手動設定")}),
                      kGreyBlue);
        break;
    default:
        // Only above and below are offered as title positions here.
        AddGeneralRows(
            std::make_shared<QStringList>(QStringList{QStringLiteral("上側"), QStringLiteral("下側")}));
        break;
    }
    Refresh();
}

void TPlasticityDiagramGraphSettingManager::BuildABLinePage()
{
    auto* graph = dynamic_cast<TPlasticityDiagramGraph*>(Graph());
    // With a graph of another kind the page stays empty; ShowPage has already cleared the sheet
    // and still refreshes it.
    if (!graph)
        return;
    const auto yesNo = quarn::diagram::MakeYesNoList();
    constexpr TColor kGreenMiddle = 0xBCE3D7, kRedMiddle = 0xB7B9E5;
    // Adds width, colour and style rows for one pen at level 2, so a level 1 node has to be added
    // just before each call. The rows keep the pen's address, so the pen must be a member of the
    // graph.
    const auto pen = [&](quarn::graph::TPenParam& target, TColor rows) {
        AddListItem(2, QStringLiteral("線幅"), kWidthHint, rows,
                    quarn::graph::MakeStrokeWidthIo(&target, quarn::diagram::MakePenWidthList()), false);
        AddPenColorItem(2, QStringLiteral("線色"), kColorHint, rows, &target, colorChoices);
        AddListItem(2, QStringLiteral("線種"), kStyleHint, rows,
                    quarn::graph::MakeStrokeStyleIo(&target, quarn::diagram::MakePenStyleList(false)), false);
    };
    AddNode(0, QStringLiteral("A-B線"), kGreenNode);
    AddBoolItem(1, QStringLiteral("ラベル表示"), QStringLiteral("ラベルを表示するか設定します"), kGreenMiddle,
                graph->show_ab_label, yesNo);
    AddNode(1, QStringLiteral("線設定"), kGreenMiddle);
    pen(graph->ab_line, kGreen);
    AddNode(0, QStringLiteral("45度線"), kRedNode);
    AddBoolItem(1, QStringLiteral("表示"), QStringLiteral("45度線を表示するか設定します"), kRedMiddle,
                graph->show_45_line, yesNo);
    AddNode(1, QStringLiteral("線設定"), kRedMiddle);
    pen(graph->line_45, kRed);
    AddNode(0, QStringLiteral("領域"), kGreyBlueNode);
    AddBoolItem(1, QStringLiteral("ラベル表示"), QStringLiteral("ラベルを表示するか設定します"), kLegendTop,
                graph->show_area_label, yesNo);
}

} // namespace graph_
