#pragma once
// Lists for message boxes. A delivery can make a list of thousands (missing
// sheets, refused files): shown whole, one box would outgrow the screen.

#include <QString>
#include <QStringList>

namespace quarn::platform {

// The items one a line: at most shown of them, then "ほか N 件" for the rest.
// Every item when there are no more than shown.
QString shortenedList(const QStringList& items, int shown);

} // namespace quarn::platform
