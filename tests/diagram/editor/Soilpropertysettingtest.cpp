// The soil-property map's settings sheet on a shown grid, driven offscreen
// with real key events: its pages, the water-level place, typed widths,
// scales and counts stored or refused, the colour window's slot and a
// damaged column set.

#include "common/Testsupport.h"
#include "diagram/Settinglists.h"
#include "diagram/Soilpropertymapgraph.h"
#include "diagram/editor/Soilpropertymapgraphsettingmanager.h"
#include "grid/Advstringgrid.h"
#include "platform/Messageservice.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using graph_::TSoilPropertyMapGraph;
using graph_::TSoilPropertyMapGraphSettingManager;
using graph_::soil_property_map_graph::ecColumnType;

// Connects the soil-property map, its settings manager and a grid, and gives tests the means to
// find, read and edit a row. A test shows a page, looks up a row by item name and changes it
// either with real keys through type(), which needs show() first, or by calling the manager's grid
// handlers directly. The manager then writes the map and reports through the change handler. The
// counter lets a test tell a stored entry, which is reported, from a refused one, which is not.
struct Sheet {
    Sheet()
    {
        grid.SetColCount(3);
        grid.SetRowCount(2);
        grid.SetFixedCols(1);
        grid.SetFixedRows(1);
        grid.SetColWidths(1, 200);
        grid.SetColWidths(2, 160);
        grid.SetEditing(true);
        grid.resize(500, 900);
        manager.SetGrid(&grid);
        manager.SetChangeHandler([this](QObject*, int, int) { ++changes; });
        manager.AttachGraph(&graph, true);
    }
    // Needed only before typing. Tests that read rows or call the manager's handlers themselves
    // leave the grid hidden.
    void show()
    {
        grid.show();
        grid.activateWindow();
        grid.setFocus();
        (void)QTest::qWaitForWindowExposed(&grid);
    }
    int RowOf(const QString& name, int n = 0) const
    {
        const auto& items = manager.Items();
        for (size_t i = 0; i < items.size(); ++i) {
            // n is reduced on matches only, so RowOf(name, 4) gives the fifth item of that name;
            // -1 means there are not that many.
            if (items[i]->name == name && n-- == 0)
                return int(i) + 1;
        }
        return -1;
    }
    QStringList Names() const
    {
        QStringList names;
        for (const auto& item : manager.Items())
            names << item->name;
        return names;
    }
    QString Value(int row) const { return grid.Cells(2, row); }
    void type(int row, const QString& text)
    {
        grid.SetCol(2);
        grid.SetRow(row);
        for (const QChar ch : text) {
            // The receiver can change after the first key, when the grid goes into edit mode and
            // the focus moves to the editor.
            QWidget* target = grid.EditMode() ? QApplication::focusWidget() : &grid;
            QTest::keyClick(target, ch.toLatin1());
        }
        QWidget* target = grid.EditMode() ? QApplication::focusWidget() : &grid;
        QTest::keyClick(target, Qt::Key_Return);
    }
    // The order matters on destruction: the manager goes first, while the map and the grid it was
    // given still exist.
    TAdvStringGrid grid;
    TSoilPropertyMapGraph graph;
    TSoilPropertyMapGraphSettingManager manager;
    int changes = 0;
};

TEST(SoilPropertySetting, GeneralPage)
{
    Sheet s;
    // Pages 3 and -1 are not pages of their own and must give the same rows as page 0, rather than
    // an empty sheet.
    for (int page : {0, 3, -1}) {
        s.manager.ShowPage(page);
        EXPECT_EQ(s.Names(),
                  (QStringList{"用紙", "用紙幅", "尺度", "自動尺度", "尺度", "標題", "業務名・期間", "元号表示",
                               "標高基準", "標高記号", "高さ補正", "地下水位", "罫線間隔", "記号サイズ", "ページ番号"}))
            << page;
    }
    const auto& items = s.manager.Items();
    // An assertion, because the indexes up to 14 below would run past a shorter list.
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items[0]->captionColor, 0xD48D54);
    // The caption carries two leading spaces as indentation while the name does not, which is why
    // RowOf compares names.
    EXPECT_EQ(items[1]->caption, QStringLiteral("  用紙幅"));
    EXPECT_EQ(items[1]->hint, QStringLiteral("用紙の幅を指定します"));
    EXPECT_EQ(items[12]->captionColor, 0x8FC0FA);
    EXPECT_EQ(items[14]->hint, QStringLiteral("ページ番号を表示するか設定します"));
    // Row r shows item r - 1: row 2 is 用紙幅 and row 9 is 標高基準.
    EXPECT_EQ(s.Value(2), QStringLiteral("A4"));
    EXPECT_EQ(s.Value(9), QStringLiteral("T.P."));

    // A scale of 0 would divide by zero in the layout.
    s.show();
    // 尺度 occurs twice, as items 2 and 4. n = 1 picks the second, row 5, which holds the number.
    const int scale = s.RowOf(QStringLiteral("尺度"), 1);
    s.type(scale, QStringLiteral("0"));
    EXPECT_EQ(s.graph.scale.GetValue(), 100);
    // Exactly 0, so building, attaching and showing the sheet may not send a notice any more than
    // the refused entry may.
    EXPECT_EQ(s.changes, 0);
    EXPECT_EQ(s.Value(scale), QStringLiteral("100"));
    s.type(scale, QStringLiteral("250"));
    EXPECT_EQ(s.graph.scale.GetValue(), 250);
    EXPECT_EQ(s.changes, 1);
}

TEST(SoilPropertySetting, ColumnPageWaterLevelAndWidths)
{
    Sheet s;
    s.manager.ShowPage(1);
    EXPECT_EQ(s.Names().mid(0, 8), (QStringList{"深度", "幅", "孔内水位", "幅", "土質模様", "幅", "現場土質名", "幅"}));
    EXPECT_EQ(s.Names().count(QStringLiteral("罫線の数")), 4);
    const int place = s.RowOf(QStringLiteral("孔内水位"));
    EXPECT_EQ(s.Value(place), QStringLiteral("右端"));
    // The base for the width sums below, read while the water level stands at the right end.
    const int nameWidth = s.graph.FindColumn(ecColumnType::layer_name)->width.GetValue();

    // Calls the handler directly with the index and text of the choice, so no editor has to be
    // open. Columns 1 and 12 are the two places for the water level, and at most one of them may
    // be shown.
    s.manager.SheetComboChange(&s.grid, 2, place, 1, QStringLiteral("深度の右"));
    EXPECT_TRUE(s.graph.GetColumn(1).show.GetValue());
    EXPECT_FALSE(s.graph.GetColumn(12).show.GetValue());
    // Column 2 moves to 1100: 600 lie before the water level, which takes 500 itself.
    EXPECT_EQ(s.graph.GetColumn(2).left.GetValue(), 600 + 500);
    EXPECT_GE(s.changes, 1);
    s.manager.SheetComboChange(&s.grid, 2, place, 0, QStringLiteral("表示しない"));
    EXPECT_FALSE(s.graph.GetColumn(1).show.GetValue());
    EXPECT_FALSE(s.graph.GetColumn(12).show.GetValue());
    // With the water level hidden in both places, its 500 go to the soil-name column. Showing it
    // again takes them back, so the total width stays the same.
    EXPECT_EQ(s.graph.FindColumn(ecColumnType::layer_name)->width.GetValue(), nameWidth + 500);
    s.manager.SheetComboChange(&s.grid, 2, place, 2, QStringLiteral("右端"));
    EXPECT_TRUE(s.graph.GetColumn(12).show.GetValue());
    EXPECT_EQ(s.graph.FindColumn(ecColumnType::layer_name)->width.GetValue(), nameWidth);

    // Widths outside 10 to 1000 are refused; 250 is stored and the
    // soil-name column takes the difference.
    s.show();
    const int width = s.RowOf(QStringLiteral("幅"), 4); // the engineering classification
    // Earlier steps have already sent notices, so the refusals are measured against this count and
    // not against 0.
    const int changes = s.changes;
    s.type(width, QStringLiteral("5"));
    s.type(width, QStringLiteral("1200"));
    EXPECT_EQ(s.graph.FindColumn(ecColumnType::engineer)->width.GetValue(), 1000);
    EXPECT_EQ(s.changes, changes);
    s.type(width, QStringLiteral("250"));
    EXPECT_EQ(s.graph.FindColumn(ecColumnType::engineer)->width.GetValue(), 250);
    // Going from 1000 to 250 frees 750, all of which the soil-name column receives.
    EXPECT_EQ(s.graph.FindColumn(ecColumnType::layer_name)->width.GetValue(), nameWidth + 750);

    // A line count beyond 20 is refused.
    const int count = s.RowOf(QStringLiteral("罫線の数"));
    // The number fits a 32-bit integer, so it is the upper limit that refuses it and not a failed
    // conversion.
    s.type(count, QStringLiteral("100000000"));
    EXPECT_EQ(s.graph.FindColumn(ecColumnType::liquid_plastic)->line_count.GetValue(), 4);
    s.type(count, QStringLiteral("7"));
    EXPECT_EQ(s.graph.FindColumn(ecColumnType::liquid_plastic)->line_count.GetValue(), 7);
}

TEST(SoilPropertySetting, ItemPageScalesAndColours)
{
    Sheet s;
    s.manager.ShowPage(2);
    const QStringList names = s.Names();
    EXPECT_EQ(names.first(), QStringLiteral("土質模様"));
    EXPECT_EQ(names.count(QStringLiteral("最小値")), 7);
    s.show();
    // The second of the seven minimum rows. Densities are held in tenths: the shown 1.2 is 12, and
    // the typed 1.0 is stored as 10.
    const int minimum = s.RowOf(QStringLiteral("最小値"), 1); // density
    EXPECT_EQ(s.Value(minimum), QStringLiteral("1.2"));
    s.type(minimum, QStringLiteral("1.0"));
    const auto& density = *s.graph.FindColumn(ecColumnType::density);
    EXPECT_EQ(density.param1.min.GetValue(), 10);
    // The step values have to fit the new minimum: 10 + 4 * 4 = 26. Those of the second parameter
    // are checked along with them.
    EXPECT_EQ(density.param1.step.GetValue(), 4);
    EXPECT_EQ(density.param1.step_max.GetValue(), 26);
    EXPECT_EQ(density.param2.step.GetValue(), 5);
    EXPECT_EQ(density.param2.step_max.GetValue(), 32);

    // A cancelled colour window changes nothing and sends no notice.
    const auto colours = s.graph.particle_size_colors;
    // The replacement for the window writes into the list before it reports a cancel, so equal
    // colours afterwards prove that the write did not reach the map.
    graph_::SetParticleSizeColorSetupRunner([](std::vector<int32_t>& list, int32_t) {
        list[0] = 1;
        return false;
    });
    const int changes = s.changes;
    s.manager.SheetButtonClick(&s.grid, 2, s.RowOf(QStringLiteral("背景色設定")));
    EXPECT_EQ(s.graph.particle_size_colors, colours);
    EXPECT_EQ(s.changes, changes);
    // The same write with a confirmation is stored and sends exactly one notice.
    graph_::SetParticleSizeColorSetupRunner([](std::vector<int32_t>& list, int32_t) {
        list[0] = 1;
        return true;
    });
    s.manager.SheetButtonClick(&s.grid, 2, s.RowOf(QStringLiteral("背景色設定")));
    EXPECT_EQ(s.graph.particle_size_colors[0], 1);
    EXPECT_EQ(s.changes, changes + 1);
    // The runner is not part of the Sheet and would outlive it, so it is taken out again before
    // other tests run.
    graph_::SetParticleSizeColorSetupRunner(nullptr);
}

TEST(SoilPropertySetting, AdaptersAndADamagedColumnSet)
{
    Sheet s;
    // The adapter works on the address of the value. Writing through that address puts in 55,
    // which is none of the choices, and it must then read as 50回.
    auto maxN = graph_::MakeSPTMaxNIo(s.graph.spt_max_n.ValueAddress());
    *s.graph.spt_max_n.ValueAddress() = static_cast<ecSPTMaxN>(55);
    EXPECT_EQ(maxN->GetText(), QStringLiteral("50回"));
    QString text = QStringLiteral("60回");
    EXPECT_TRUE(maxN->SetText(text));
    EXPECT_EQ(s.graph.spt_max_n.GetValue(), smn60);
    auto symbol = graph_::MakeSymbolIo(&s.graph.wet_density, quarn::diagram::MakeSymbolList(true));
    // Two symbol numbers treated differently: 12 reads as ○, while 9 gives an empty text.
    s.graph.wet_density.symbol = 12;
    EXPECT_EQ(symbol->GetText(), QStringLiteral("○"));
    s.graph.wet_density.symbol = 9;
    EXPECT_EQ(symbol->GetText(), QString());
    // A type number without a choice reads as 標準; choosing 詳細2 then overwrites it with 3.
    auto type = graph_::MakeParticleTypeIo(s.graph.particle_size_type.ValueAddress());
    *s.graph.particle_size_type.ValueAddress() = static_cast<graph_::soil_property_map_graph::ecParticleSizeType>(7);
    EXPECT_EQ(type->GetText(), QStringLiteral("標準"));
    text = QStringLiteral("詳細2");
    EXPECT_TRUE(type->SetText(text));
    EXPECT_EQ(static_cast<int>(s.graph.particle_size_type.GetValue()), 3);

    // A column set without its density column shows the message, leaves
    // those rows out, and the program goes on.
    pelorum::test::messages().clear();
    auto& columns = s.graph.columns;
    // Index 8 is the density column. Those behind it move down one place, so from here on a fixed
    // index no longer means the same column.
    columns.erase(columns.begin() + 8);
    s.manager.ShowPage(2);
    EXPECT_TRUE(pelorum::test::messages().messages().contains(
        QStringLiteral("アプリケーションエラー:未定義のカラムをセットしようとしています")));
    // Two fewer than the seven of an intact set, because the density column has a minimum for each
    // of its two parameters.
    EXPECT_EQ(s.Names().count(QStringLiteral("最小値")), 5);
    s.manager.ShowPage(1);
    EXPECT_FALSE(s.Names().contains(QStringLiteral("密度・間隙比")));
}

} // namespace
