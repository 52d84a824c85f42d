/*
 * Builds fresh string lists for combo boxes from literals in a fixed order, and maps item
 * positions to pen styles and plot symbols and back. The order of the literals carries meaning,
 * since the conversions pass accepted positions through unchanged: inserting or swapping an item
 * would change what a given number selects. No list is cached, so a caller may edit its own
 * without touching another's.
 */
#include "diagram/Settinglists.h"

namespace quarn::diagram {

namespace {

std::shared_ptr<QStringList> listOf(std::initializer_list<const char16_t*> items)
{
    auto list = std::make_shared<QStringList>();
    for (const char16_t* item : items)
        list->append(QString::fromUtf16(item));
    return list;
}

} // namespace

std::shared_ptr<QStringList> MakePenStyleList(bool withNone)
{
    // Without the no-line entry 実線 sits at position 0; with it each item moves down one, so 破線
    // goes from 1 to 2, which is the numbering the pen style conversions expect.
    auto list = listOf({u"実線", u"破線", u"点線", u"一点鎖線"});
    if (withNone)
        list->prepend(QStringLiteral("線なし"));
    return list;
}

std::shared_ptr<QStringList> MakePenWidthList()
{
    return listOf({u"0.09", u"0.13", u"0.18", u"0.25", u"0.35", u"0.50", u"1.0", u"1.4", u"2.0"});
}

std::shared_ptr<QStringList> MakeSymbolList(bool withNone)
{
    auto list = listOf({u"○", u"□", u"◇", u"△", u"▽", u"×", u"＋", u"＊"});
    if (withNone)
        list->prepend(QString());
    return list;
}

std::shared_ptr<QStringList> MakeYesNoList()
{
    return listOf({u"する", u"しない"});
}

std::shared_ptr<QStringList> MakeShowHideList()
{
    return listOf({u"表示する", u"表示しない"});
}

std::shared_ptr<QStringList> MakeTickDirectionList()
{
    return listOf({u"なし", u"内側", u"外側", u"両側"});
}

std::shared_ptr<QStringList> MakeTitlePositionList()
{
    return listOf({u"上", u"下"});
}

std::shared_ptr<QStringList> MakeDecimalsList()
{
    return listOf({u"自動", u"整数", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"});
}

std::shared_ptr<QStringList> MakeLegendPositionList()
{
    return listOf({u"右側", u"下側", u"手動設定"});
}

int ItemIndexToPenStyle(int itemIndex)
{
    return itemIndex >= 0 && itemIndex <= 4 ? itemIndex : 0;
}

int PenStyleToItemIndex(int style)
{
    return style >= 0 && style <= 4 ? style : 0;
}

int ItemIndexToSymbol(int itemIndex)
{
    return itemIndex >= 0 && itemIndex <= 9 ? itemIndex : 1;
}

int SymbolToItemIndex(int symbol)
{
    return symbol >= 0 && symbol <= 9 ? symbol : 1;
}

} // namespace quarn::diagram
