#pragma once
// Lists for message boxes. A delivery can make a list of thousands (missing
// sheets, refused files): shown whole, one box would outgrow the screen.

#include <QString>
#include <QStringList>

namespace quarn::platform {

// The items one a line: at most shown of them, then "ほか N 件" for the rest.
// Every item when there are no more than shown.
QString shortenedList(const QStringList& items, int shown);
// The items one a line, then "ほか rest 件" when rest is above zero: for a
// list that keeps only the items it shows and counts the others.
QString listWithRest(const QStringList& items, qsizetype rest);

} // namespace quarn::platform
