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
// A text of any lines cut to its first shown lines for a box, then one line
// "ほか N 件" that counts every line not shown together with the items a
// shortened list among them had already left out (their own "ほか M 件"
// lines): one count, never a second "ほか" line after the first. A line not
// shown that heads the indented lines after it (a boring over its files),
// or lines that each name what they tell of ("B-1: ...") when it names
// none itself, is a heading, not an item, and is not counted. The text itself when it has
// no more lines than shown.
QString shortenedText(const QString& text, int shown);

} // namespace quarn::platform
