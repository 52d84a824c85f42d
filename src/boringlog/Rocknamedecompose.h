#pragma once
// A layer's free-text rock or soil name (「砂岩泥岩互層」, 「泥岩(砂岩・礫岩)」,
// 「シルト混じり砂」) as an analysed part: a kind (1 single, 2 interbedded,
// 3 mixed) and one or two rock-class entries, one code per component name.
// What was not recognised is reported in a token list and shows up as the
// unidentified-rock code 999999999. Any text is accepted; nothing shows a
// message or raises.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct TRockNameToken {
    QString source_name;   // the component as split
    QString matched_text;  // the text it was found under, or the component again
    int32_t code_type = -1;   // 1 to 4; -1 for no code or not analysed
    int32_t entry_index = -1; // extra entries made so far; -1 when not placed
};
using TRockNameTokens = std::vector<TRockNameToken>;

namespace quarn {

class TRockClass;
class TRockSoilPart;
class TSInt;

// False only for an empty name. mainCount is the number of components in
// front of a bracketed group, -1 without one. Only ASCII brackets count.
bool SplitRockSoilName(const QString& name, int32_t& kind, QStringList& components, int32_t& mainCount);
// False only when the split fails (part and report untouched then). The
// report is emptied again at the end when every component was recognised.
bool DecomposeRockSoilName(const QString& name, TRockSoilPart& part, TRockNameTokens& report);
// Puts value into the entry's code of the type (with rockTypesOnly only 1 and
// 3 are accepted): false for another type; occupied when that code already
// held a value (then nothing changes).
bool FillRockClassSlot(TRockClass& entry, int32_t codeType, const TSInt& value, bool& occupied, bool rockTypesOnly);
// Completes a main name whose codes are all form codes by the rock codes of
// the bracket group's pieces (from firstIndex on). False when it does not
// apply.
bool CompleteFaciesOnlyEntry(TRockSoilPart& part, const QStringList& components, int32_t firstIndex,
                             TRockNameTokens& report);
// Every code with a value gets the status.
void MarkRockClassCodes(TRockClass& entry, int32_t status);
// Each code's status in entry: 1 when its raw value differs from other's, 0
// when equal (two empty codes are equal).
void CompareRockClassCodes(TRockClass& entry, const TRockClass& other);
// True when none of the four codes holds a value.
bool IsEmptyRockClass(const TRockClass& entry);

}  // namespace quarn
