#pragma once
// Messages a take-in gives about one delivered file each (a listed file that
// is missing, named twice, or matched by case twins; a sheet of no known
// kind). A handful are shown one by one; a hostile index listing thousands
// would give a box for each, so beyond the first ShownAtOnce they are
// gathered and shown in one box when the take-in ends, and every one goes
// to the load warnings.
//
// A gathering is open while an object of this class lives. Nested ones (a
// take-in transaction inside a run of several files chosen together) hand
// their messages to the outermost, whose Finish shows them. Without an open
// gathering a message is shown at once.

#include "document/Takeingathering.h"

#include <QString>
#include <QStringList>

// The load warning must list every message, so all are kept; there is one
// per entry of an index that is itself held whole while it is read.
class TPerFileMessages : private TTakeInGathering<QStringList> {
public:
    // The outermost gathering shows the messages it held back in one box.
    // It returns the load warning that lists every message of the take-in
    // when some were held back, otherwise (and in an inner one) nothing.
    QString Finish();

    // A message about one file: shown now while fewer than ShownAtOnce have
    // been, held back after that.
    static void Show(const QString& text);

    static constexpr int ShownAtOnce = 10;
    // The box of the held-back ones names this many, then "ほか N 件".
    static constexpr int Listed = 20;
    static QString RestHeading();
    static QString WarningHeading();
};
