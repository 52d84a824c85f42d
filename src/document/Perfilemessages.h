#pragma once
// Messages a take-in gives about one delivered file each (a listed file that
// is missing, named twice, or matched by case twins; a sheet of no known
// kind; a sheet found to repeat one held). A handful are shown one by one; a
// hostile index listing thousands would give a box for each, so beyond the
// first ShownAtOnce they are gathered and shown in one box when the take-in
// ends, and every one goes to the load warnings.
//
// A gathering is open while an object of this class lives. Nested ones (a
// take-in transaction inside a run of several files chosen together) hand
// their messages to the outermost, whose Finish shows them. Without an open
// gathering a message is shown at once.

#include "document/Takeingathering.h"

#include <QList>
#include <QString>

#include <utility>

// What a message says of its file: the gathered ones are headed by what they
// are, never all as files that could not be read.
enum class TPerFileKind {
    // The file (or part of it) was not taken in: missing, of no known kind,
    // refused.
    NotRead,
    // The file was read and found to repeat one held or read before: named
    // beside it, nothing added twice.
    Repeat,
    // The file was read; the message says how (one of several names that
    // match, tests of a list left out).
    Note,
};

// The load warning must list every message, so all are kept; there is one
// per entry of an index that is itself held whole while it is read.
class TPerFileMessages : private TTakeInGathering<QList<std::pair<TPerFileKind, QString>>> {
public:
    // The outermost gathering shows the messages it held back in one box,
    // each kind under its own heading. It returns the load warning that
    // lists every message of the take-in, by kind, when some were held back,
    // otherwise (and in an inner one) nothing.
    QString Finish();

    // A message about one file: shown now while fewer than ShownAtOnce have
    // been, held back after that.
    static void Show(const QString& text, TPerFileKind kind = TPerFileKind::NotRead);

    static constexpr int ShownAtOnce = 10;
    // The box of the held-back ones names this many over all kinds (each
    // kind at least one while there are more), then "ほか N 件" per kind.
    static constexpr int Listed = 20;
    // The headings of the box and of the load warning for a kind.
    static QString RestHeading(TPerFileKind kind = TPerFileKind::NotRead);
    static QString WarningHeading(TPerFileKind kind = TPerFileKind::NotRead);
};
