/*
 * Fills the settings sheet of the sensitivity-ratio chart with rows that write straight into its
 * renderer. ShowPage empties the sheet, adds the rows of one page and then refreshes the sheet;
 * the general and legend pages come from the base class with the position lists of the grain-size
 * sheet. The axis page gets by with the basic graph interface, while the option page needs the
 * concrete renderer and stays empty without it. The rows keep addresses inside the renderer, which
 * must therefore outlive them.
 */
#include "diagram/editor/Sensitivityratiographsettingmanager.h"

#include "diagram/Sensitivityratiograph.h"
#include "diagram/Settinglists.h"
#include "diagram/editor/Grainsizeadditioncurvegraphsettingmanager.h"
#include "graph/Graphlayoutparam.h"

#include <limits>

namespace graph_ {

namespace {

using quarn::graph::TColor;

const QString kWidthHint = QStringLiteral("線幅を選択します");
const QString kColorHint = QStringLiteral("線色を選択します");
const QString kStyleHint = QStringLiteral("線の種類を選択します");
constexpr TColor kLegendButton = 0xF1E5DB;

} // namespace

TSensitivityRatioGraphSettingManager::TSensitivityRatioGraphSettingManager() = default;

TSensitivityRatioGraphSettingManager::~TSensitivityRatioGraphSettingManager() = default;

TSensitivityRatioGraph* TSensitivityRatioGraphSettingManager::SensitivityGraph() const
{
    // Null when no renderer is set or when it is of another class, so callers have to check the
    // result.
    return dynamic_cast<TSensitivityRatioGraph*>(Graph());
}

void TSensitivityRatioGraphSettingManager::ShowPage(int index)
{
    // Comes before the renderer check, so that no row of an earlier renderer is left to be edited.
    ClearSheet();
    if (!Graph())
        return;
    switch (index) {
    case 1:
        BuildAxisPage();
        break;
    case 2:
        BuildOptionPage();
        break;
    case 3:
        AddLegendPage(GrainSizeLegendPositions(), kLegendButton);
        break;
    default:
        AddGeneralRows(GrainSizeTitlePositions());
        break;
    }
    // Done once, after the last row of the page, so the sheet is not redrawn half built.
    Refresh();
}

// Relies on ShowPage having checked the renderer. Only members of the basic graph class are used,
// so no cast is needed.
void TSensitivityRatioGraphSettingManager::BuildAxisPage()
{
    quarn::graph::TBasicGraph* graph = Graph();
    const auto yesNo = quarn::diagram::MakeYesNoList();
    // The lower bound is written as -kMax because numeric_limits<double>::min() is the smallest
    // positive normal value, not the most negative one. The bounds thus admit every finite number.
    constexpr double kMax = std::numeric_limits<double>::max();
    quarn::graph::TAxis& axis = graph->horz_axis_scale.right_bottom_axis;
    AddNode(0, QStringLiteral("X軸"), 0x9BD6C3);
    AddFloatIoItem(1, QStringLiteral("最小値"), QStringLiteral("最小値を設定します"), 0xDDF1EB,
                   quarn::graph::MakeAxisMinIo(&axis, -kMax, kMax, 0.0));
    AddFloatIoItem(1, QStringLiteral("最大値"), QStringLiteral("最大値を設定します"), 0xDDF1EB,
                   quarn::graph::MakeAxisMaxIo(&axis, -kMax, kMax, 0.0));
    // Adds the show, width, colour and style rows of one set of rules; the last three all edit the
    // same primary pen.
    const auto rules = [&](quarn::graph::TScale& scale, const QString& caption, TColor node, TColor rows) {
        AddNode(0, caption, node);
        AddBoolItem(1, QStringLiteral("表示"), QStringLiteral("罫線を表示するか設定します"), rows, scale.show, yesNo);
        AddListItem(1, QStringLiteral("線幅"), kWidthHint, rows,
                    quarn::graph::MakeStrokeWidthIo(&scale.primary_pen, quarn::diagram::MakePenWidthList()), false);
        AddPenColorItem(1, QStringLiteral("線色"), kColorHint, rows, &scale.primary_pen, colorChoices);
        AddListItem(1, QStringLiteral("線種"), kStyleHint, rows,
                    quarn::graph::MakeStrokeStyleIo(&scale.primary_pen, quarn::diagram::MakePenStyleList(false)), false);
    };
    // The captions cross over: values on the horizontal axis are marked by vertical rules, and
    // those on the vertical axis by horizontal rules.
    rules(graph->horz_axis_scale.scale, QStringLiteral("縦罫"), 0x9496D9, 0xDBDCF2);
    rules(graph->vert_axis_scale.scale, QStringLiteral("横罫"), 0xD48D54, 0xDACEC2);
}

void TSensitivityRatioGraphSettingManager::BuildOptionPage()
{
    // The switches and colours below are members of the concrete class, so the basic pointer that
    // ShowPage checked is not enough here.
    TSensitivityRatioGraph* graph = SensitivityGraph();
    if (!graph)
        return;
    const auto showHide = quarn::diagram::MakeShowHideList();
    AddNode(0, QStringLiteral("設定項目"), 0x9BD6C3);
    AddBoolItem(1, QStringLiteral("粘土区分"), QStringLiteral("図右端に粘土区分を表示するか設定します"), 0xBCE3D7,
                graph->show_clay_division, showHide);
    AddBoolItem(1, QStringLiteral("鋭敏比曲線"), QStringLiteral("鋭敏比曲線を表示するか設定します"), 0xBCE3D7,
                graph->show_st_lines, showHide);
    // The two region colours sit at level 2, below the row that shows or hides the curves.
    AddColorItem(2, QStringLiteral("鋭敏粘土-領域色"), QStringLiteral("塗り潰し色を設定します"), 0xDDF1EB,
                 &graph->sensitive_clay_color.value, colorChoices);
    AddColorItem(2, QStringLiteral("超鋭敏粘土-領域色"), QStringLiteral("塗り潰し色を設定します"), 0xDDF1EB,
                 &graph->very_sensitive_clay_color.value, colorChoices);
}

} // namespace graph_
