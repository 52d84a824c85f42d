#pragma once
// The Japanese choice lists that the diagram settings, the diagram windows
// and the layer dialog offer in their combo boxes, and the conversions
// between a combo's item position and the pen style or plot symbol it stands
// for. Each builder returns a new list that the caller owns.
#include <QStringList>
#include <memory>

namespace quarn::diagram {

// "線なし" first only when withNone: then the position is the pen style
// (0 no line, 1 solid, 2 dash, 3 dot, 4 dash-dot).
std::shared_ptr<QStringList> MakePenStyleList(bool withNone);
// Nine widths, "0.09" to "2.0"; the position is the pen's width step.
std::shared_ptr<QStringList> MakePenWidthList();
// An empty item first only when withNone: then the position is the symbol
// value (0 none, 1 ○ ... 8 ＊).
std::shared_ptr<QStringList> MakeSymbolList(bool withNone);
std::shared_ptr<QStringList> MakeYesNoList();
std::shared_ptr<QStringList> MakeShowHideList();
std::shared_ptr<QStringList> MakeTickDirectionList();
std::shared_ptr<QStringList> MakeTitlePositionList();
// Position 0 automatic, 1 integer, 2 to 9 one to eight decimals.
std::shared_ptr<QStringList> MakeDecimalsList();
std::shared_ptr<QStringList> MakeLegendPositionList();

// Combo item of a list with its no-line entry <-> pen style: 0 to 4 map to
// themselves, anything else to 0.
int ItemIndexToPenStyle(int itemIndex);
int PenStyleToItemIndex(int style);
// Combo item of a list with its empty entry <-> symbol value: 0 to 9 map to
// themselves, anything else to 1 (circle).
int ItemIndexToSymbol(int itemIndex);
int SymbolToItemIndex(int symbol);

} // namespace quarn::diagram
