#pragma once
// One component of a soil or rock name (「泥岩」, 「砂混じり細砂」) to a code
// type (1 to 4) and a nine-digit classification code. The rock-form registry
// is asked first (a suffix entry, the name map, an exact entry), then the
// built-in soil classification; a trailing "層" is dropped and the whole
// cascade tried again; last, leading characters are dropped one at a time
// while at least three remain, each tail asked of the registry (entries with
// soil codes are never taken from a tail). No message, no exception.

#include <QString>
#include <cstdint>

namespace quarn {

class TRockFormDatas;
class TSInt;

// True when the name was recognised. matchedText is the trimmed name or the
// shortened form under which it was found; on failure the last form tried.
// fromEntry is set when the code came from an entry of the registry's entry
// list. codeType and code are meaningful only on true.
bool FindRockSoilCode(const QString& name, const TRockFormDatas& registry, int32_t& codeType, int32_t& code,
                      QString& matchedText, bool& fromEntry);
// With the program-wide registry: the code type, or -1 when nothing was
// found (value unchanged). On success the value's raw value is the code, and
// its status becomes 1 when the code came from a registry entry.
int32_t GetRockSoilCode(const QString& name, TSInt& value, QString& matchedText);
// The first enabled registry entry that ends the name; a longer name adds
// the soil digits of its head (false for codes outside the soil rules).
bool AnalyzeNameBySuffixEntry(const QString& name, const TRockFormDatas& registry, int32_t& codeType,
                              int32_t& code);

}  // namespace quarn
