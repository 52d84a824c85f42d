// The choice lists of the diagram settings and the layer dialog, and the
// conversions between combo positions and pen styles or symbols.

#include "diagram/Settinglists.h"

#include <gtest/gtest.h>

using namespace quarn::diagram;

TEST(SettingLists, ListsHoldTheirItemsInOrder)
{
    EXPECT_EQ(*MakePenStyleList(false), (QStringList{"実線", "破線", "点線", "一点鎖線"}));
    // With true the list gains 線なし at position 0 and has five items instead of four, so a position
    // has a meaning only together with the flag the list was made with.
    EXPECT_EQ(MakePenStyleList(true)->first(), QStringLiteral("線なし"));
    EXPECT_EQ(MakePenStyleList(true)->size(), 5);
    EXPECT_EQ(*MakePenWidthList(), (QStringList{"0.09", "0.13", "0.18", "0.25", "0.35", "0.50", "1.0", "1.4", "2.0"}));
    EXPECT_EQ(*MakeSymbolList(true), (QStringList{"", "○", "□", "◇", "△", "▽", "×", "＋", "＊"}));
    EXPECT_EQ(MakeSymbolList(false)->size(), 8);
    EXPECT_EQ(*MakeYesNoList(), (QStringList{"する", "しない"}));
    EXPECT_EQ(*MakeShowHideList(), (QStringList{"表示する", "表示しない"}));
    EXPECT_EQ(*MakeTickDirectionList(), (QStringList{"なし", "内側", "外側", "両側"}));
    EXPECT_EQ(*MakeTitlePositionList(), (QStringList{"上", "下"}));
    EXPECT_EQ(MakeDecimalsList()->size(), 10);
    EXPECT_EQ(MakeDecimalsList()->at(1), QStringLiteral("整数"));
    EXPECT_EQ(*MakeLegendPositionList(), (QStringList{"右側", "下側", "手動設定"}));
}

TEST(SettingLists, IndexConversionsKeepTheirRangeAndFallBack)
{
    struct Case {
        int in;
        int style;
        int symbol;
    };
    // Styles are kept from 0 to 4 and symbols from 0 to 9; outside that a style falls back to 0
    // and a symbol to 1. So 5 gives style 0 but symbol 5, and 10 gives 0 and 1.
    const Case cases[] = {{-1, 0, 1}, {0, 0, 0}, {4, 4, 4}, {5, 0, 5}, {9, 0, 9}, {10, 0, 1}};
    for (const Case& c : cases) {
        // Both directions are held to the same number, so within the range position and stored
        // value must be equal.
        EXPECT_EQ(ItemIndexToPenStyle(c.in), c.style) << c.in;
        EXPECT_EQ(PenStyleToItemIndex(c.in), c.style) << c.in;
        EXPECT_EQ(ItemIndexToSymbol(c.in), c.symbol) << c.in;
        EXPECT_EQ(SymbolToItemIndex(c.in), c.symbol) << c.in;
    }
}
