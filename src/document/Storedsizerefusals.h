#pragma once
// Delivered files that a take-in refuses to store for their size: one above
// the ceiling of its kind, or one that would take the take-in past the total
// it may store. Once the total is reached every further file of a large
// delivery is refused, so a box per file would give thousands; the refusals
// are gathered instead and told in one message when the take-in ends.
//
// A gathering is open while an object of this class lives. Nested ones
// (a take-in transaction inside a run of several files chosen together)
// hand their refusals to the outermost, whose Finish shows them. Without an
// open gathering a refusal is shown at once.

#include "document/Takeingathering.h"

#include <QString>
#include <QStringList>

namespace storedsize {
// A hostile delivery may be refused a million files: only the lines shown
// are kept, the rest counted.
struct TLines {
    QStringList lines;
    qsizetype rest = 0;
};
} // namespace storedsize

class TStoredSizeRefusals : private TTakeInGathering<storedsize::TLines> {
public:
    // The outermost gathering shows its refusals in one message, and then
    // holds none; an inner one leaves them to it.
    void Finish();

    // A file above the ceiling of its kind, or one refused because the
    // take-in's total was reached: noted in the open gathering, or shown
    // now when there is none.
    static void RefuseOverCeiling(const QString& path, qint64 ceiling);
    static void RefuseOverTotal(const QString& path);

    // The line of a refusal by the total, naming the file by its path (one
    // above its ceiling has the readers' line for a file too large).
    static QString OverTotalMessage(const QString& path);
    // The message names the first Shown refusals, one a line, then
    // "ほか N 件"; only those are kept, the rest counted.
    static constexpr int Shown = 20;

private:
    static void Refuse(const QString& line);
};
