#pragma once
// The boring-log record of one soil or rock layer: its lower depth, the name
// and symbol as delivered, the analysed parts of the name (each a kind and
// one or more rock-class entries of four classification codes) and the two
// coded items of the older formats. Every code is a TSInt, a whole number with
// a status that says whether it was given (0), never given (99) or is
// doubtful (1).

#include "values/Depthrecord.h"
#include "values/Numeric.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace quarn {

// Integer code with a status: 99 never given, 0 given or converted, 1 doubtful.
// Inline throughout: a file's read makes and copies thousands of them.
class TSInt : public TInt {
public:
    TSInt() : TInt(NoValueInt, KindMaskInt) {}
    TSInt(int32_t value, int32_t status) : TInt(value, KindMaskInt), Status(status) {}
    TSInt(const TSInt& other) = default;
    TSInt& operator=(const TSInt& other) = default;
    ~TSInt() override = default;

    int32_t Status = 99;
};

// Two codes side by side (a blow count and a penetration, for instance).
class TSIntPair {
public:
    TSIntPair() = default;
    // Both raw values, each with status 99.
    TSIntPair(int32_t first, int32_t second) : First(first, 99), Second(second, 99) {}
    TSIntPair(const TSIntPair&) = default;
    TSIntPair& operator=(const TSIntPair& other) = default;
    ~TSIntPair() = default;

    // Replaces both values; each gets status 99.
    void Set(int32_t first, int32_t second)
    {
        First = TSInt(first, 99);
        Second = TSInt(second, 99);
    }

    TSInt First;
    TSInt Second;
};

// One rock-class entry: the four codes of code types 1 (rock or soil),
// 2 (facies or deposit form), 3 (metamorphic rock) and 4 (metamorphic facies).
class TRockClass {
public:
    TRockClass() = default;
    TRockClass(const TRockClass&) = default;
    TRockClass& operator=(const TRockClass& other) = default;
    ~TRockClass() = default;

    // Raw value of the code of that type (0x80000008 without value); any other
    // code type gives 0.
    int32_t GetCode(int32_t codeType) const;

    TSInt Rock;
    TSInt Form;
    TSInt MRock;
    TSInt MForm;
};

// One analysed part of a layer name: kind 1 single, 2 interbedded, 3 mixed
// (the readers of the newer formats store -1 for another delivered code), and
// its entries. A new or reset part has kind 1 and one empty entry.
class TRockSoilPart {
public:
    TRockSoilPart();
    TRockSoilPart(const TRockSoilPart&) = default;
    TRockSoilPart& operator=(const TRockSoilPart& other) = default;
    // A moved-from part has no entries; it is only ever dropped or assigned.
    TRockSoilPart(TRockSoilPart&&) noexcept = default;
    TRockSoilPart& operator=(TRockSoilPart&&) noexcept = default;
    ~TRockSoilPart() = default;

    // Removes every entry, sets kind 1, appends one empty entry and returns it.
    TRockClass& Reset();
    int GetRockClassCount() const;
    // The entry at a 0-based index. Another index shows "error rockclass
    // access" through the message service and throws EQuarnError, leaving the
    // part unchanged: callers check GetRockClassCount first.
    TRockClass& GetRockClass(int index);
    TRockClass& AddEmptyRockClass();
    TRockClass& AddRockClass(const TRockClass& entry);
    // Removes every entry, sets kind 1 when resetKind, appends a copy of entry.
    TRockClass& SetRockClass(const TRockClass& entry, bool resetKind);

    int32_t Kind = 1;
    std::vector<TRockClass> Classes;
};

// One coded item of the older formats: name, symbol and the delivered code.
class TRockSoilCode {
public:
    QString Name;
    QString Symbol;
    TSInt Code;
};

// One soil or rock layer; Depth is its lower end. References returned by the
// part operations stay valid until Rocks next changes.
class TRockSoil : public TBasicDepthDataObject {
public:
    TRockSoil() = default;
    TRockSoil(const TRockSoil&) = default;
    TRockSoil& operator=(const TRockSoil& other) = default;
    TRockSoil(TRockSoil&&) noexcept = default;
    TRockSoil& operator=(TRockSoil&&) noexcept = default;
    ~TRockSoil() override = default;

    int GetRockCount() const;
    // Part 0 of a record without parts is appended (the name analysis relies
    // on it); another index outside the parts throws EQuarnError.
    TRockSoilPart& GetRock(int index);
    TRockSoilPart& AppendRock(const TRockSoilPart& part);
    // The part moved in, its list of entries with it.
    TRockSoilPart& AppendRock(TRockSoilPart&& part);
    TRockSoilPart& AppendEmptyRock();
    // Removes every part and appends a copy of the given one.
    TRockSoilPart& SetRock(const TRockSoilPart& part);
    // Removes every part and appends one default part.
    TRockSoilPart& ResetRocks();
    // Analyses Name (normalised first) into a part: stored when the record
    // has no codes yet (true); otherwise the first part's codes are marked 0
    // where the name confirms them and 1 where it differs (false), or all 1
    // when the kinds differ (true). Defined with the name decomposition.
    bool AnalyzeName();

    QString Name;
    QString Symbol;
    std::vector<TRockSoilPart> Rocks;
    std::array<TRockSoilCode, 2> Codes;
};

} // namespace quarn
