// Choosing the hatch entry of a classification code, with its detail flag.

#include "boringlog/Hachcorrection.h"
#include "boringlog/Rocksoil.h"

#include "Rockformfixture.h"
#include "Namestream.h"
#include "foundation/Qtprint.h"

#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Builds one entry of the hatch set. The lookups match on type and code, and the tests recognise
// the entry they got by its name.
THachEntry hatch(int32_t codeType, int32_t code, const QString& name)
{
    THachEntry e;
    e.codeType = codeType;
    e.code = code;
    e.name = name;
    return e;
}

// A small set: gravel and sand codes around the corrections, a 53x code for
// the 52x rule, and two forms.
TBoringHachData fixtureSet()
{
    TBoringHachData set;
    // Type 1 entries. The code 531000000 serves as the ancestor that catches codes below it
    // without an entry of their own, such as 531400000.
    set.rock = {hatch(1, 531000000, QStringLiteral("coarse")), hatch(1, 531112300, QStringLiteral("graded")),
                hatch(1, 531211000, QStringLiteral("sand")),   hatch(1, 531111000, QStringLiteral("gravel")),
                hatch(1, 532340000, QStringLiteral("volcanic")), hatch(1, 111200002, QStringLiteral("sandstone"))};
    // 531000000 occurs here again under type 2, so a lookup that mixed up the types would return
    // the wrong name.
    set.form = {hatch(2, 599200001, QStringLiteral("fill")), hatch(2, 531000000, QStringLiteral("form coarse"))};
    return set;
}

// Gives each test a fresh set and a correction already set up on it for types 1 to 4.
class HachCorrectionTest : public RockFormRegistryTest {
protected:
    void SetUp() override
    {
        RockFormRegistryTest::SetUp();
        set = fixtureSet();
        // The correction keeps the address of the set, so the set has to outlive it and must not
        // be moved.
        correction.Setup(&set, {1, 2, 3, 4});
    }
    TBoringHachData set;
    // Declared after the set and therefore destroyed before it, so its pointer stays valid to the
    // end.
    THachCorrection correction;
};

}  // namespace

TEST_F(HachCorrectionTest, CodesAndTheirDetailFlag)
{
    // The rules in numbers: 531112345 is cut to 531112300, and the digits lost raise the detail
    // flag. 531212000 less 1000 gives 531211000. 522340000 is looked up as 532340000, ten million
    // higher; 523000000 would become 533000000, which has no node, and ends with nothing. Type 2
    // skips these steps, so 531112345 goes up the tree to 531000000.
    struct Case {
        const char* what;
        int32_t codeType;
        int32_t code;
        const char* entry;  // nullptr: none
        bool detail;
    } cases[] = {
        {"rounded to its hundreds, detail for the digits", 1, 531112345, "graded", true},
        {"exact, grading range", 1, 531111000, "gravel", true},
        {"exact outside the ranges", 1, 111200002, "sandstone", false},
        {"tree ancestor, no flag", 1, 531400000, "coarse", false},
        {"corrected to plain sand", 1, 531250000, "sand", false},
        {"corrected to gravel digits", 1, 531150123, "gravel", true},
        {"first sand grading loses 1000", 1, 531212000, "sand", true},
        {"52x takes the 53x hatch", 1, 522340000, "volcanic", true},
        {"52x without a node goes on", 1, 523000000, nullptr, false},
        {"forms are neither rounded nor corrected", 2, 531112345, "form coarse", false},
        {"form exact", 2, 599200001, "fill", false},
        {"empty category", 3, 312010000, nullptr, false},
        {"off every path", 1, 221151000, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the opposite of the expected flag, so a lookup that finds an entry but does
        // not set the flag fails.
        bool detail = !c.detail;
        const THachEntry* found = correction.FindHatch(c.codeType, c.code, detail);
        if (!c.entry) {
            EXPECT_EQ(found, nullptr);
            // For a code without an entry the flag is not compared here.
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name, QString::fromLatin1(c.entry));
        EXPECT_EQ(detail, c.detail);
    }
    // No code, no value or no category: none, and the flag is not touched.
    for (const auto& [type, code] : std::vector<std::pair<int32_t, int32_t>>{
             {1, 0}, {0, 531211000}, {5, 531211000}, {-1, 531211000}, {1, NoValueInt}}) {
        bool detail = true;
        EXPECT_EQ(correction.FindHatch(type, code, detail), nullptr) << type << " " << code;
        EXPECT_TRUE(detail);
    }
}

TEST_F(HachCorrectionTest, RockClassEntriesByTypeOrder)
{
    TRockClass e;
    e.Rock = TSInt(531211000, 0);
    e.Form = TSInt(599200001, 0);
    int32_t used = 0;
    bool detail = false;
    // The order of types decides which code of the rock class is tried first; with type 2 leading,
    // Form wins although Rock has a matching entry too.
    correction.Setup(&set, {2, 1});
    const THachEntry* found = correction.FindHatchForRockClass(e, used, detail);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, QStringLiteral("fill"));
    EXPECT_EQ(used, 2);

    correction.Setup(&set, {1, 2});
    found = correction.FindHatchForRockClass(e, used, detail);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, QStringLiteral("sand"));
    // The type reported is the one whose code matched, not its position in the order.
    EXPECT_EQ(used, 1);

    // A type whose code is empty is passed over; nothing found leaves the
    // type out alone.
    TRockClass rockOnly;
    rockOnly.Rock = TSInt(531111000, 0);
    // Type 2 has no code in this record and 7 is no category, so the search runs on to type 1
    // without stopping at either.
    correction.Setup(&set, {2, 7, 1});
    found = correction.FindHatchForRockClass(rockOnly, used, detail);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(used, 1);
    // A number that is no type, to show that a search without result does not write to it.
    used = 42;
    EXPECT_EQ(correction.FindHatchForRockClass(TRockClass(), used, detail), nullptr);
    EXPECT_EQ(used, 42);
}

TEST_F(HachCorrectionTest, RockFormNamesBeforeTheTree)
{
    auto form = std::make_shared<TRockFormData>();
    // The names are tried in this order and the first one present in the set wins: the first is
    // unknown, so "sand" is taken before "gravel".
    form->names = {QStringLiteral("none of these"), QStringLiteral("sand"), QStringLiteral("gravel")};
    TRockFormDatas::GetInstance().AddCodeForm(1, 531300000, form);
    bool detail = true;
    const THachEntry* found = correction.FindHatch(1, 531300000, detail);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, QStringLiteral("sand"));
    // An entry found by its form name carries no detail, and the flag set to true above has to be
    // cleared.
    EXPECT_FALSE(detail);
    // Without the registry the tree answers.
    TRockFormDatas::GetInstance().Clear();
    // 531300000 has no entry of its own, so its ancestor 531000000 answers now.
    EXPECT_EQ(correction.FindHatch(1, 531300000, detail)->name, QStringLiteral("coarse"));
}

TEST(HachCorrection, SetUpAgainAfterTheSetChanged)
{
    THachCorrection correction;
    bool detail = false;
    // A lookup before the first Setup has to return nothing instead of following a null set.
    EXPECT_EQ(correction.FindHatch(1, 531211000, detail), nullptr);  // not set up
    EXPECT_EQ(correction.GetHatchSet(), nullptr);

    TBoringHachData set = fixtureSet();
    correction.Setup(&set, {1});
    EXPECT_EQ(correction.GetHatchSet(), &set);
    set.rock.push_back(hatch(1, 532000000, QStringLiteral("fine")));
    // Setup runs again after the list has changed and before the next lookup; 532110000 then finds
    // the new entry 532000000 as its ancestor.
    correction.Setup(&set, {1});
    ASSERT_NE(correction.FindHatch(1, 532110000, detail), nullptr);
    EXPECT_EQ(correction.FindHatch(1, 532110000, detail)->name, QStringLiteral("fine"));

    // Entries whose codes a damaged file left outside nine digits are in the
    // list but never in the tree.
    set.rock.push_back(hatch(1, 1000000000, QStringLiteral("bad")));
    set.rock.push_back(hatch(1, NoValueInt, QStringLiteral("no value")));
    correction.Setup(&set, {1});
    EXPECT_EQ(correction.FindHatch(1, 1000000000, detail)->name, QStringLiteral("bad"));  // exact
    // One more than the ten-digit entry: there is no exact match, and the tree does not know that
    // entry, so it cannot serve as a neighbour or ancestor.
    EXPECT_EQ(correction.FindHatch(1, 1000000001, detail), nullptr);
    correction.Setup(nullptr, {1});
    // Setting up with a null set drops the earlier one, and nothing found before may still be
    // returned.
    EXPECT_EQ(correction.FindHatch(1, 531211000, detail), nullptr);
}
