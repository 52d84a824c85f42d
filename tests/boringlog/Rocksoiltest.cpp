/*
 * Checks the value semantics of the layer record that name analysis fills: a record holds parts, a
 * part holds entries, and an entry holds four codes, each a number with a status. The tests change
 * one object and then look at its copy, or pass a container one of its own elements, to show that
 * storage is neither shared nor read after it is replaced. A part starts with one empty entry,
 * while a record starts with no parts and gains its first on access. The cases on bad indexes also
 * check that a failed access changes nothing.
 */
#include "boringlog/Rocksoil.h"

#include "common/Testsupport.h"
#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"

#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Status 0 differs from the 99 of an untouched code, so a stored entry can be told from a default
// one.
TRockClass entryWithRock(int32_t rockCode)
{
    TRockClass entry;
    entry.Rock = TSInt(rockCode, 0);
    return entry;
}

void expectEmptyEntry(const TRockClass& entry)
{
    for (const TSInt* code : {&entry.Rock, &entry.Form, &entry.MRock, &entry.MForm}) {
        EXPECT_TRUE(code->IsNoValue());
        EXPECT_EQ(code->Status, 99);
    }
}

} // namespace

TEST(RockSoilPart, NewAndResetPartHasKindOneAndOneEmptyEntry)
{
    TRockSoilPart part;
    EXPECT_EQ(part.Kind, 1);
    ASSERT_EQ(part.GetRockClassCount(), 1);
    expectEmptyEntry(part.GetRockClass(0));

    // Both the kind and the entry count move off their defaults first, so that Reset has something
    // to undo.
    part.Kind = 3;
    part.AddRockClass(entryWithRock(111000000));
    TRockClass& reset = part.Reset();
    EXPECT_EQ(part.Kind, 1);
    ASSERT_EQ(part.GetRockClassCount(), 1);
    expectEmptyEntry(reset);
    // Comparing addresses shows that the returned reference is the entry inside the part, so
    // writing through it changes the part.
    EXPECT_EQ(&reset, &part.GetRockClass(0));
}

TEST(RockSoilPart, SetRockClassKeepsOrResetsTheKind)
{
    const TRockClass e = entryWithRock(123456789);
    for (const bool resetKind : {false, true}) {
        TRockSoilPart part;
        part.Kind = 2;
        // The part already holds its empty entry, so this makes two, and SetRockClass has to bring
        // them down to one.
        part.AddRockClass(entryWithRock(1));
        ASSERT_EQ(part.GetRockClassCount(), 2);
        TRockClass& stored = part.SetRockClass(e, resetKind);
        EXPECT_EQ(part.Kind, resetKind ? 1 : 2);
        ASSERT_EQ(part.GetRockClassCount(), 1);
        EXPECT_EQ(stored.Rock.GetRawValue(), 123456789);
        EXPECT_EQ(stored.Rock.Status, 0);
    }
}

TEST(RockSoilPart, SetRockClassFromOneOfItsOwnEntries)
{
    TRockSoilPart part;
    part.SetRockClass(entryWithRock(5), true);
    part.AddRockClass(entryWithRock(7));
    part.AddRockClass(part.GetRockClass(1)); // may reallocate under the argument
    ASSERT_EQ(part.GetRockClassCount(), 3);
    EXPECT_EQ(part.GetRockClass(2).Rock.GetRawValue(), 7);
    // The argument lies in the list being replaced. Its value 7 must be taken before the list is
    // cut down; otherwise the 5 at index 0 or a destroyed entry could be read.
    part.SetRockClass(part.GetRockClass(1), false);
    ASSERT_EQ(part.GetRockClassCount(), 1);
    EXPECT_EQ(part.GetRockClass(0).Rock.GetRawValue(), 7);
}

TEST(RockSoilPart, BadEntryIndexShowsMessageThrowsAndLeavesThePart)
{
    TRockSoilPart part;
    part.Kind = 2;
    part.AddRockClass(entryWithRock(42));
    // With two entries, 2 is the first index past the end.
    for (const int index : {-1, 2, 5}) {
        pelorum::test::messages().clear();
        EXPECT_THROW(part.GetRockClass(index), EQuarnError) << index;
        EXPECT_EQ(pelorum::test::messages().messages(), QStringList{QStringLiteral("error rockclass access")});
        EXPECT_EQ(part.Kind, 2);
        ASSERT_EQ(part.GetRockClassCount(), 2);
        EXPECT_EQ(part.GetRockClass(1).Rock.GetRawValue(), 42);
    }
    pelorum::test::messages().clear();
}

TEST(RockClass, GetCodeByCodeType)
{
    TRockClass entry;
    entry.Rock = TSInt(111, 0);
    entry.Form = TSInt(222, 0);
    entry.MRock = TSInt(333, 1);
    struct Case {
        int32_t codeType;
        int32_t code;
    };
    // Types 1 to 4 pick Rock, Form, MRock and MForm. MForm was left unset, so type 4 gives the
    // no-value number, while a type outside the range gives 0.
    for (const Case c : {Case{0, 0}, Case{1, 111}, Case{2, 222}, Case{3, 333}, Case{4, NoValueInt}, Case{5, 0},
                         Case{-1, 0}, Case{NoValueInt, 0}})
        EXPECT_EQ(entry.GetCode(c.codeType), c.code) << c.codeType;
    EXPECT_EQ(TRockClass().GetCode(2), static_cast<int32_t>(0x80000008));
}

TEST(RockSoil, GetRockAppendsPartZeroOnlyAndThrowsOutside)
{
    TRockSoil record;
    EXPECT_EQ(record.GetRockCount(), 0);
    TRockSoilPart& first = record.GetRock(0);
    EXPECT_EQ(record.GetRockCount(), 1);
    EXPECT_EQ(first.Kind, 1);
    EXPECT_EQ(first.GetRockClassCount(), 1);
    // Unlike GetRockClass, a bad index here throws without showing a message.
    pelorum::test::messages().clear();
    EXPECT_THROW(record.GetRock(1), EQuarnError);
    EXPECT_THROW(record.GetRock(-1), EQuarnError);
    EXPECT_TRUE(pelorum::test::messages().calls().empty());
    EXPECT_EQ(record.GetRockCount(), 1);

    // Only index 0 may create a part; a refused index must leave an empty record empty.
    TRockSoil empty;
    EXPECT_THROW(empty.GetRock(1), EQuarnError);
    EXPECT_EQ(empty.GetRockCount(), 0);
}

TEST(RockSoil, SetRockLeavesOneIndependentCopy)
{
    TRockSoil record;
    record.AppendEmptyRock();
    record.AppendEmptyRock();
    record.AppendEmptyRock();
    TRockSoilPart part;
    part.Kind = 3;
    part.SetRockClass(entryWithRock(9), false);
    record.SetRock(part);
    // Changing the source afterwards shows that the record kept its own copy, still with kind 3
    // and code 9.
    part.Kind = 2;
    part.GetRockClass(0).Rock = TSInt(10, 0);
    ASSERT_EQ(record.GetRockCount(), 1);
    EXPECT_EQ(record.GetRock(0).Kind, 3);
    EXPECT_EQ(record.GetRock(0).GetRockClass(0).Rock.GetRawValue(), 9);

    // A part of the record itself as the argument.
    record.AppendRock(part);
    // The record now holds kinds 3 and 2, and the second must survive the removal of the list it
    // sits in.
    record.SetRock(record.GetRock(1));
    ASSERT_EQ(record.GetRockCount(), 1);
    EXPECT_EQ(record.GetRock(0).Kind, 2);

    TRockSoilPart& reset = record.ResetRocks();
    EXPECT_EQ(record.GetRockCount(), 1);
    EXPECT_EQ(reset.Kind, 1);
}

TEST(RockSoil, CopyAndSelfAssignmentKeepEveryMember)
{
    TRockSoil record;
    record.Depth.SetRawValue(250000);
    record.Name = QStringLiteral("砂礫");
    record.Symbol = QStringLiteral("Gs");
    // This first access creates the part that the next line fills.
    record.GetRock(0).Kind = 2;
    record.GetRock(0).GetRockClass(0).Form = TSInt(521000000, 1);
    record.Codes[0].Name = QStringLiteral("砂");
    record.Codes[1].Code = TSInt(1234, 0);

    TRockSoil copy(record);
    // If the copy shared its parts, it would now show 1 instead of 521000000.
    record.GetRock(0).GetRockClass(0).Form = TSInt(1, 0);
    record.Codes[1].Code.Status = 1;
    EXPECT_EQ(copy.Depth.GetRawValue(), 250000);
    EXPECT_EQ(copy.Name, QStringLiteral("砂礫"));
    EXPECT_EQ(copy.Symbol, QStringLiteral("Gs"));
    EXPECT_EQ(copy.GetRock(0).Kind, 2);
    EXPECT_EQ(copy.GetRock(0).GetRockClass(0).Form.GetRawValue(), 521000000);
    EXPECT_EQ(copy.GetRock(0).GetRockClass(0).Form.Status, 1);
    EXPECT_EQ(copy.Codes[0].Name, QStringLiteral("砂"));
    EXPECT_EQ(copy.Codes[1].Code.GetRawValue(), 1234);
    EXPECT_EQ(copy.Codes[1].Code.Status, 0);

    TRockSoil& self = copy;
    copy = self;
    EXPECT_EQ(copy.Name, QStringLiteral("砂礫"));
    EXPECT_EQ(copy.GetRockCount(), 1);

    const TRockSoil fresh;
    EXPECT_TRUE(fresh.Depth.IsNoValue());
    EXPECT_TRUE(fresh.Name.isEmpty());
    EXPECT_EQ(fresh.GetRockCount(), 0);
    for (const TRockSoilCode& item : fresh.Codes) {
        EXPECT_TRUE(item.Name.isEmpty());
        EXPECT_TRUE(item.Symbol.isEmpty());
        EXPECT_TRUE(item.Code.IsNoValue());
        EXPECT_EQ(item.Code.Status, 99);
    }
}

TEST(SIntPair, ConstructionAndSetGiveStatus99)
{
    TSIntPair pair;
    EXPECT_TRUE(pair.First.IsNoValue());
    EXPECT_TRUE(pair.Second.IsNoValue());
    EXPECT_EQ(pair.First.Status, 99);

    // Status 0 is put in first, so the 99 expected below can only come from Set.
    pair.First = TSInt(1, 0);
    pair.Set(3, static_cast<int32_t>(0x80000008));
    EXPECT_EQ(pair.First.GetRawValue(), 3);
    EXPECT_TRUE(pair.Second.IsNoValue());
    EXPECT_EQ(pair.First.Status, 99);
    EXPECT_EQ(pair.Second.Status, 99);

    const TSIntPair built(4, 5);
    EXPECT_EQ(built.First.GetRawValue(), 4);
    EXPECT_EQ(built.Second.GetRawValue(), 5);
    EXPECT_EQ(built.Second.Status, 99);
}

TEST(SInt, CopyCarriesValueAndStatus)
{
    // Status 1 is not the default, so a copy that carried the value alone would fail.
    const TSInt code(77, 1);
    TSInt copy(code);
    EXPECT_EQ(copy.GetRawValue(), 77);
    EXPECT_EQ(copy.Status, 1);
    TSInt other;
    other = code;
    EXPECT_EQ(other.GetRawValue(), 77);
    EXPECT_EQ(other.Status, 1);
    TSInt& alias = other;
    other = alias;
    EXPECT_EQ(other.Status, 1);
    EXPECT_EQ(TSInt().GetText(), QString());
}
