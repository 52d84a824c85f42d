#pragma once
// Classification codes: the short codes of the older exchange formats and the
// nine-digit codes of the rock-class entries (code types 1 rock, 2 form,
// 3 mrock, 4 mform).
//   - version 110: a three-digit geology code per name;
//   - versions 200 to 210: a four-digit soil code or a five-digit rock-class
//     code per name;
//   - back from a rock-class entry to a four-digit soil code or five-digit
//     rock-class code.
// 999999999 means no code. Four constant tables, scanned from the first row;
// the first matching row wins. Nothing here raises or shows a message: a
// delivered code that does not convert gets status 1 and the entry is left
// as it was.

#include <cstdint>
#include <span>

namespace quarn {

class TRockClass;
class TSInt;

inline constexpr int32_t UnidentifiedRockCode = 999999999;

struct TCodeConversionRow {
    int32_t key;
    int32_t code;      // nine-digit code
    int32_t codeType;  // 1 to 4
};

// Keyed by the hundreds digit of a version-110 geology code (9 rows).
std::span<const TCodeConversionRow> GeologyCodeTable();
// Keyed by a whole version-110 geology code below 100 (14 rows).
std::span<const TCodeConversionRow> GeologySmallCodeTable();
// Keyed by the two leading digits (the group) of a four-digit soil code
// (39 rows).
std::span<const TCodeConversionRow> SoilGroupCodeTable();
// Keyed by the five-digit rock-class code, ascending (113 rows).
std::span<const TCodeConversionRow> RockClassConversionTable();

// The code of that type of the entry (1 Rock, 2 Form, 3 MRock, 4 MForm);
// none for another type.
TSInt* RockClassCode(TRockClass& entry, int32_t codeType);
const TSInt* RockClassCode(const TRockClass& entry, int32_t codeType);

// Version 110: converts the delivered code's raw value and stores it (status
// 0) in the entry's code of its type. codeType is set in every case (1 when
// nothing was found). False, with status 1 on the delivered code, when it
// does not convert.
bool ConvertGeologyCode(TRockClass& entry, TSInt& delivered, int32_t& codeType);
// A four-digit soil code to nine digits; 999999999 (code type 1) when its
// group is not in the table.
int32_t SoilCodeToNineDigit(int32_t soilCode, int32_t& codeType);
// A five-digit rock-class code; 999999999 and code type 1 when not listed (a
// listed class without code gives 999999999 with its own code type).
int32_t RockClassToNineDigit(int32_t rockClassCode, int32_t& codeType);
// Versions 200 to 210: as ConvertGeologyCode for a soil code (below 10000 in
// magnitude) or a rock-class code.
bool ConvertSoilRockTypeCode(TRockClass& entry, TSInt& delivered, int32_t& codeType);
// The four-digit soil code whose group row matches the entry's code of the
// type (2 to 4 only), or -1.
int32_t FindSoilGroupCode(int32_t codeType, const TRockClass& entry);
// A five-digit rock-class code, a four-digit soil code, 7400 or 99999 (the
// entry cannot be expressed). With the soil-code option the first two rows
// (角礫, 泥) give the soil codes 1100 and 3000.
int32_t NineDigitToSoilRockTypeCode(const TRockClass& entry, bool soilCodeOption);

}  // namespace quarn
