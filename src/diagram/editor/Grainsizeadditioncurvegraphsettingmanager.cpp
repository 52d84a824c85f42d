/*
 * Fills the settings sheet of the grain-size curve one page at a time, with rows tied directly to
 * members of the renderer. ShowPage empties the sheet and picks the page; the general, grid and
 * legend pages come from the shared base class, while the axis page is put together here from one
 * set of tick rows used four times. The rows hold addresses inside the renderer, so it has to
 * outlive them, and the page has to be built again when another renderer is set. The two position
 * lists also serve the sensitivity-ratio sheet.
 */
#include "diagram/editor/Grainsizeadditioncurvegraphsettingmanager.h"

#include "diagram/Grainsizeadditioncurvegraph.h"
#include "diagram/Settinglists.h"
#include "graph/Graphlayoutparam.h"

#include <QStringList>
#include <functional>
#include <limits>

namespace graph_ {

namespace {

using quarn::graph::TColor;

const QString kWidthHint = QStringLiteral("線幅を選択します");
const QString kColorHint = QStringLiteral("線色を選択します");
const QString kTickTypeHint = QStringLiteral("目盛りの種類を指定します");
const QString kTickSizeHint = QStringLiteral("目盛りの長さを指定します");

} // namespace

// Each call makes a new list, so the sheets that use it never share one object.
quarn::graph::TItemList GrainSizeTitlePositions()
{
    return std::make_shared<QStringList>(QStringList{QStringLiteral("上側"), QStringLiteral("下側")});
}

// The adapters work with list indexes, so the order carries meaning: here index 2 is the placement
// by hand.
quarn::graph::TItemList GrainSizeLegendPositions()
{
    return std::make_shared<QStringList>(
        QStringList{QStringLiteral("右端"), QStringLiteral("下端"), QStringLiteral("手動設定")});
}

namespace {

constexpr TColor kLegendButton = 0xF1E5DB;

// A boolean through getter and setter with the first choice meaning true
// ("する" of the yes/no list).
class TFuncTrueFalseIo : public quarn::graph::TBasicSelItemIo {
public:
    // The two functions live as long as the adapter, so whatever they capture, on the axis page
    // the bare renderer pointer, must outlive the row.
    TFuncTrueFalseIo(std::function<bool()> getter, std::function<void(bool)> setter, quarn::graph::TItemList items)
        : TBasicSelItemIo(std::move(items)), getter_(std::move(getter)), setter_(std::move(setter))
    {
    }
    int GetIndex() override { return getter_() ? 0 : 1; }
    bool SetIndex(int index) override
    {
        // Index 0 stores true and every other index, a negative one included, stores false; no
        // index is refused.
        setter_(index == 0);
        return true;
    }

private:
    std::function<bool()> getter_;
    std::function<void(bool)> setter_;
};

} // namespace

TGrainSizeAdditionCurveGraphSettingManager::TGrainSizeAdditionCurveGraphSettingManager() = default;

TGrainSizeAdditionCurveGraphSettingManager::~TGrainSizeAdditionCurveGraphSettingManager() = default;

TGrainSizeAdditionCurveGraph* TGrainSizeAdditionCurveGraphSettingManager::GrainSizeGraph() const
{
    // Null both when no renderer is set and when the one set is of another class.
    return dynamic_cast<TGrainSizeAdditionCurveGraph*>(Graph());
}

void TGrainSizeAdditionCurveGraphSettingManager::ShowPage(int index)
{
    // Cleared before the renderer is checked, so that rows pointing into an earlier renderer do
    // not stay behind when none is set now.
    ClearSheet();
    if (!Graph())
        return;
    switch (index) {
    case 1:
        BuildAxisPage();
        break;
    case 2:
        AddGridPage();
        break;
    case 3:
        AddLegendPage(GrainSizeLegendPositions(), kLegendButton);
        break;
    default:
        AddGeneralRows(GrainSizeTitlePositions());
        break;
    }
}

void TGrainSizeAdditionCurveGraphSettingManager::BuildAxisPage()
{
    TGrainSizeAdditionCurveGraph* graph = GrainSizeGraph();
    // ShowPage has only made sure that some renderer is set; one of another class leaves this page
    // empty.
    if (!graph)
        return;
    const auto yesNo = quarn::diagram::MakeYesNoList();
    const auto showHide = quarn::diagram::MakeShowHideList();
    // The rows of one axis's primary or auxiliary ticks.
    const auto ticks = [&](quarn::graph::TAxis& axis, bool auxiliary, TColor rows) {
        // Auxiliary ticks get a show row and primary ticks a type row; the width, colour and
        // length rows below are common to both.
        if (auxiliary) {
            AddBoolItem(1, QStringLiteral("表示"), QStringLiteral("補助目盛りを表示するか設定します"), rows,
                        axis.show_auxiliary, yesNo);
        } else {
            AddListItem(1, QStringLiteral("目盛の種類"), kTickTypeHint, rows,
                        quarn::graph::MakeGaugeTypeIo(&axis, quarn::diagram::MakeTickDirectionList()), false);
        }
        // A reference and not a copy, because the width and colour rows keep the pen's address and
        // write to it long after this method has returned.
        quarn::graph::TPenParam& pen = auxiliary ? axis.auxiliary_pen : axis.primary_pen;
        AddListItem(1, QStringLiteral("線幅"), kWidthHint, rows,
                    quarn::graph::MakeStrokeWidthIo(&pen, quarn::diagram::MakePenWidthList()), false);
        AddPenColorItem(1, QStringLiteral("線色"), kColorHint, rows, &pen, colorChoices);
        AddLengthItem(1, QStringLiteral("目盛サイズ"), kTickSizeHint, rows,
                      (auxiliary ? axis.auxiliary_width : axis.primary_width).ValueAddress(), false);
    };
    // Grain size runs along the bottom axis and the percentage up the left one, so only these two
    // of the axes get tick rows.
    quarn::graph::TAxis& size = graph->horz_axis_scale.right_bottom_axis;
    quarn::graph::TAxis& percent = graph->vert_axis_scale.left_top_axis;
    AddNode(0, QStringLiteral("軸見出し"), 0x9BD6C3);
    // Both axes' headings (units) at once, shown as the left axis has them.
    AddBoolIoItem(1, QStringLiteral("表示"), QStringLiteral("軸見出しを表示するか設定します"), 0xBCE3D7,
                  std::make_shared<TFuncTrueFalseIo>([graph]() { return graph->GetShowAxisLabel(); },
                                                     [graph](bool on) { graph->SetShowAxisLabel(on); }, yesNo));
    AddBoolIoItem(2, QStringLiteral("単位"), QStringLiteral("単位を表示するか設定します"), 0xDDF1EB,
                  std::make_shared<TFuncTrueFalseIo>([graph]() { return graph->GetShowAxisUnit(); },
                                                     [graph](bool on) { graph->SetShowAxisUnit(on); }, yesNo));
    AddNode(0, QStringLiteral("粒度目盛り"), 0x9496D9);
    ticks(size, false, 0xDBDCF2);
    AddNode(0, QStringLiteral("粒度補助目盛り"), 0x8FC0FA);
    ticks(size, true, 0xDAEAFD);
    // Both rows stay at level 1 and so fall under the caption of the auxiliary grain-size ticks,
    // set apart by their shade.
    AddBoolItem(1, QStringLiteral("土質基準"), QStringLiteral("土質基準を表示するか設定します"), 0xB5D5FB,
                graph->show_reference, showHide);
    AddBoolItem(1, QStringLiteral("石分範囲"), QStringLiteral("石分の範囲まで表示するか設定します"), 0xB5D5FB,
                graph->show_stone_range, showHide);
    AddNode(0, QStringLiteral("百分率目盛り"), 0xD48D54);
    ticks(percent, false, 0xDACEC2);
    AddNode(0, QStringLiteral("百分率補助目盛り"), 0xD7B395);
    ticks(percent, true, 0xF1E5DB);
}

} // namespace graph_
