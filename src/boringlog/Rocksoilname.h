#pragma once
// Bringing a free-text soil or rock name of a boring log into one written
// form and cutting it into the pieces the code rules look at:
//   - the character mapping of a record's whole name (full-width brackets to
//     ASCII, the half-width middle dot to "・");
//   - the word rewriting and gravel-shape removal the soil classification
//     runs on each candidate name, and its split into admixture pieces
//     (before each "混"), qualifier pieces (before each "質") and the main
//     noun;
//   - the shorter split of the head in front of a registry name found at the
//     end of a longer name.
// Positions are UTF-16 code units; comparisons are exact. Any text is
// accepted (a surrogate pair is two units that match no rule).

#include <QString>
#include <QStringList>

struct TSoilNamePieces {
    QStringList admixtures;  // pieces in front of each "混", in name order
    QStringList qualifiers;  // pieces in front of each "質", in name order
    QString main_noun;       // after the last marker; the whole text without one
};

namespace quarn {

// Sets text to its trimmed form (characters up to U+0020 removed at both
// ends, U+3000 kept) and then maps "（" "）" "･" to "(" ")" "・". True only
// when the mapping changed something; trimming alone gives false.
bool NormalizeRockSoilNameChars(QString& text);

// The nineteen word rewrites in order, then the gravel shape in front of a
// final "礫" that is the text's first "礫": 「砂混亜円礫」 -> 「砂混礫」,
// 「角礫」 -> 「礫」; 「砂礫」 and 「礫混角礫」 stay.
QString RewriteSoilName(const QString& name);

// Splits at every "混" and "質" (markers excluded; empty pieces kept).
TSoilNamePieces SplitSoilName(const QString& text);

// Rewrites only "まじり", "混じり", "混り" to "混", then splits as above and
// drops the text after the last marker (no main noun).
TSoilNamePieces SplitAdmixtureHead(const QString& head);

}  // namespace quarn
