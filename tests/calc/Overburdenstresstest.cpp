// The overburden stress sheet: setting methods, layer entries and output
// depths, the stress arithmetic of a location, its sync with the site's
// boundaries, the data set and the sheet with their reactions and
// announcements, and the sheet's entry in the project file.

#include "Overburdentestsupport.h"
#include "calc/Calcmanager.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Importseam.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Simpletest.h"
#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace calctest {
namespace {

using calc::TOverburdenStressCalc;
using calc::TOverburdenStressCalcData;
using calc::TOverburdenStressCalcObject;
using calc::overburden_stress::ecSettingMethod;
using calc::overburden_stress::IntervalStress;
using calc::overburden_stress::MakePositionName;
using calc::overburden_stress::TOsData;
using calc::overburden_stress::TOsLayer;

// The stress sheet announces its changes under this name, and the same text is its calc name, its
// type and the tag in the saved element. The window calls of an announcement carry it after the
// kind, as in 101:上載圧.
const QString kName = QStringLiteral("上載圧");
// Name under which the unit volume weight sheet, kind 2, announces. The stress sheet reacts to the
// pair of kind and name, not to either one alone.
const QString kUnitWeight = QStringLiteral("単位体積重量");
constexpr double kNone = quarn::NoValueDouble;

// Lets a case table hold "no water level" as kNone in a column of doubles. The marker becomes an
// empty depth instead of a huge or odd number of metres.
quarn::TDepth depthOf(double value)
{
    return quarn::IsNoValueDouble(value) ? quarn::TDepth() : quarn::TDepth(value);
}

bool hasValue(double value)
{
    return !quarn::IsNoValueDouble(value);
}

// Reads an element written by Save back into a fresh object, in loading
// mode, as the project reader does.
template <typename T, typename Make> std::shared_ptr<T> readBack(const QString& text, Make make)
{
    // The parsed document is declared in this function so that it outlives the element pointer
    // used by LoadElement.
    quarn::TXmlData in;
    quarn::TXmlNode* element = ParseElement(text, in);
    if (!element)
        return {};
    TIdManager* ids = GetCurrentIdManager();
    // Loading mode is switched on before make() runs, so the creation of the object and the
    // reading of its element both fall inside it.
    ids->SetLoading(true);
    std::shared_ptr<T> object = make();
    // The result is stored rather than returned at once. Loading is thus ended on failure too, and
    // a damaged element does not leave the id manager in loading mode for the rest of the test.
    const bool ok = object->LoadElement(element);
    ids->EndLoading();
    ids->SetLoading(false);
    return ok ? object : std::shared_ptr<T>();
}

// Save appends its element to the root it is given, so the last child is the one just written. A
// failed save gives an empty string.
template <typename T> QString savedText(T& object)
{
    quarn::TXmlData xml(true);
    if (!object.Save(xml.GetRoot()))
        return QString();
    return ElementText(xml.GetRoot()->GetChild(xml.GetRoot()->GetCount() - 1));
}

// Lists the direct child elements in file order and skips other nodes such as text. Text that does
// not parse gives an empty list, so a comparison with the expected names fails instead of
// crashing.
QStringList childNames(const QString& text)
{
    quarn::TXmlData in;
    quarn::TXmlNode* element = ParseElement(text, in);
    QStringList names;
    for (int i = 0; element && i < element->GetCount(); ++i)
        if (element->GetChild(i)->kind == quarn::XmlKindElement)
            names.append(element->GetChild(i)->name);
    return names;
}

// --- enumerations ---------------------------------------------------------

TEST(OverburdenSettingMethod, NamesReadAndWriteOnlyTheFourValues)
{
    struct Case {
        const char16_t* text;
        ecSettingMethod value;
        bool ok;
    };
    // The match is exact: a capital letter, an empty text and a number in place of a name are
    // refused, and a refused text yields layer.
    const Case cases[] = {{u"layer", ecSettingMethod::layer, true},
                          {u"site_wet_density", ecSettingMethod::site_wet_density, true},
                          {u"other_group_layer", ecSettingMethod::other_group_layer, true},
                          {u"user", ecSettingMethod::user, true},
                          {u"Layer", ecSettingMethod::layer, false},
                          {u"", ecSettingMethod::layer, false},
                          {u"2", ecSettingMethod::layer, false}};
    for (const Case& c : cases) {
        // Starts at user, which none of the refused texts may give, so a read that failed without
        // writing its output would be noticed.
        ecSettingMethod value = ecSettingMethod::user;
        EXPECT_EQ(calc::overburden_stress::SettingMethodFromText(QString::fromUtf16(c.text), value), c.ok)
            << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(value, c.value) << QString::fromUtf16(c.text).toStdString();
    }
    QString text;
    EXPECT_TRUE(calc::overburden_stress::SettingMethodToText(ecSettingMethod::other_group_layer, text));
    EXPECT_EQ(text, QStringLiteral("other_group_layer"));
    // One past the last value and one before the first are refused. The text still holds
    // other_group_layer from the call above, which shows that a refusal overwrites it with layer.
    EXPECT_FALSE(calc::overburden_stress::SettingMethodToText(static_cast<ecSettingMethod>(4), text));
    EXPECT_EQ(text, QStringLiteral("layer"));
    EXPECT_FALSE(calc::overburden_stress::SettingMethodToText(static_cast<ecSettingMethod>(-1), text));
    EXPECT_EQ(text, QStringLiteral("layer"));
}

// --- stress arithmetic ----------------------------------------------------

TEST(OverburdenArithmetic, IntervalSplitsAtTheWaterLevel)
{
    struct Case {
        double water;
        double below;
        double expected;
    };
    // The interval runs from 2 to 4 m with 18 above the water and the given weight below it. Water
    // at 3 gives 18 + 19 = 37, at 4 gives 36 and at 2 gives 38. No water level counts as all below
    // water, 38. A missing lower weight matters only if part of the interval lies under water, so
    // water at 5 still gives 36.
    const Case cases[] = {{3, 19, 37}, {4, 19, 36}, {2, 19, 38}, {kNone, 19, 38}, {3, kNone, kNone}, {5, kNone, 36}};
    for (const Case& c : cases) {
        const double got = IntervalStress(quarn::TDepth(2.0), quarn::TDepth(4.0), depthOf(c.water), 2.0, 18, c.below);
        if (hasValue(c.expected))
            EXPECT_NEAR(got, c.expected, 1e-9) << c.water;
        else
            EXPECT_TRUE(quarn::IsNoValueDouble(got)) << c.water;
    }
}

// Adds nothing to OverburdenTest but a suite name of its own. No site or location is prepared;
// each test builds what it needs.
class OverburdenLocationTest : public OverburdenTest {};

TEST_F(OverburdenLocationTest, TopSoilAndTopStress)
{
    auto row = FreeLocation();
    row->SetTopDepth(quarn::TDepth(2.0));
    // Without top soil and top stress the start value is 0, not no value, so the sums below it can
    // still be formed.
    EXPECT_DOUBLE_EQ(row->GetTopWholeStress(), 0);
    row->SetTopSoilHeight(1.5);
    row->SetTopSoilWeight(16);
    struct Case {
        double water;
        double topStress;
        double whole;
        double valid;
    };
    // The soil of 1.5 m lies above the top depth of 2, from 0.5 to 2.0. Water at 5 leaves it dry:
    // 16 × 1.5 = 24. Water at 1 gives 16 × 0.5 + 17 × 1 = 25 whole and 8 + 7 × 1 = 15 valid. A top
    // stress of 10 is added to both.
    const Case cases[] = {{5, kNone, 24, 24}, {1, kNone, 25, 15}, {5, 10, 34, 34}, {1, 10, 35, 25}};
    for (const Case& c : cases) {
        row->SetWaterLevel(depthOf(c.water));
        row->SetTopStress(c.topStress);
        EXPECT_NEAR(row->GetTopWholeStress(), c.whole, 1e-9) << c.water << " " << c.topStress;
        EXPECT_NEAR(row->GetTopValidStress(), c.valid, 1e-9) << c.water << " " << c.topStress;
    }
}

TEST_F(OverburdenLocationTest, DerivedWeightsFollowTheWetWeightUnlessTyped)
{
    auto row = FreeLocation();
    TOsLayer entry(row.get());
    // While nothing is typed for it, the saturated weight is the wet weight plus 1, and the
    // submerged weight is the saturated one minus 10: 18 gives 19 and 9.
    entry.SetUserUnitWeight(18);
    EXPECT_DOUBLE_EQ(entry.GetSaturatedWeight(), 19);
    EXPECT_DOUBLE_EQ(entry.GetSubmergedWeight(), 9);
    entry.SetSaturatedWeight(20);
    EXPECT_DOUBLE_EQ(entry.GetSubmergedWeight(), 10);
    // The typed saturated weight of 20 stays when the wet weight changes; without the typing it
    // would have become 18.
    entry.SetUserUnitWeight(17);
    EXPECT_DOUBLE_EQ(entry.GetSaturatedWeight(), 20);
    // Typing no value is still typing: the saturated weight stays empty and empties the submerged
    // one, instead of falling back to the derived value.
    entry.SetSaturatedWeight(kNone);
    EXPECT_TRUE(entry.IsUserSaturatedWeight());
    EXPECT_FALSE(hasValue(entry.GetSubmergedWeight()));
    // Dropping the typed flag brings the derived value back, 17 + 1 = 18.
    entry.SetUserSaturatedWeight(false);
    EXPECT_DOUBLE_EQ(entry.GetSaturatedWeight(), 18);
    entry.SetUserUnitWeight(kNone);
    EXPECT_FALSE(hasValue(entry.GetSaturatedWeight()));
    EXPECT_FALSE(hasValue(entry.GetSubmergedWeight()));
    EXPECT_EQ(entry.GetSettingMethod(), ecSettingMethod::user);
    EXPECT_THROW(entry.SetSettingMethod(static_cast<ecSettingMethod>(4)), quarn::EQuarnError);
}

TEST_F(OverburdenLocationTest, ThicknessAndUpperDepth)
{
    auto row = FreeLocation();
    auto first = TypedEntry(row.get(), 3, 18);
    // With no entry above, the thickness is measured from the top depth of the location.
    first->UpdateThickness(nullptr);
    EXPECT_DOUBLE_EQ(first->GetThickness(), 3);
    struct Case {
        double lower;
        double thickness;
    };
    // An entry that ends at or above the foot of the one before it, at 3, has no thickness:
    // neither 0 nor a negative number. An entry down to 5 is 2 m thick.
    for (const Case& c : {Case{3, kNone}, Case{2.5, kNone}, Case{5, 2}}) {
        auto second = TypedEntry(row.get(), c.lower, 18);
        second->UpdateThickness(first.get());
        if (hasValue(c.thickness))
            EXPECT_DOUBLE_EQ(second->GetThickness(), c.thickness) << c.lower;
        else
            EXPECT_FALSE(hasValue(second->GetThickness())) << c.lower;
    }
    row->SetTopDepth(quarn::TDepth(1.0));
    EXPECT_EQ(first->GetTopDepth().GetText(), QStringLiteral("1.00"));
    // An empty top depth is read as the surface, 0.00.
    row->SetTopDepth(quarn::TDepth());
    EXPECT_EQ(first->GetTopDepth().GetText(), QStringLiteral("0.00"));
}

TEST_F(OverburdenLocationTest, StressesDownTheLocation)
{
    // One entry of 18 down to 10 m, the water at 3 m.
    auto row = FreeLocation();
    row->SetWaterLevel(quarn::TDepth(3.0));
    row->AddLayer(TypedEntry(row.get(), 10, 18));
    TOsLayer* entry = row->GetLayer(0);
    EXPECT_DOUBLE_EQ(entry->GetThickness(), 10);
    // 18 × 3 above the water and 19 × 7 below it make 187; the valid stress takes 9 × 7 there and
    // comes to 117.
    EXPECT_NEAR(entry->GetWholeStress(), 187, 1e-9);
    EXPECT_NEAR(entry->GetValidStress(), 117, 1e-9);
    // The top of the location belongs to no entry, so there is no stress exactly at it. One
    // centimetre down the first entry answers with 18 × 0.01.
    EXPECT_FALSE(hasValue(row->GetWholeStressAtDepth(quarn::TDepth(0.0))));
    EXPECT_NEAR(row->GetWholeStressAtDepth(quarn::TDepth(0.01)), 0.18, 1e-9);
    EXPECT_NEAR(row->GetWholeStressAtDepth(quarn::TDepth(10.0)), 187, 1e-9);
    EXPECT_NEAR(row->GetStressAtDepth(quarn::TDepth(10.0)), 117, 1e-9);

    // A second entry: at the boundary the upper entry holds; below the last
    // one its weights go on.
    row->AddLayer(TypedEntry(row.get(), 14, 17));
    EXPECT_NEAR(row->GetWholeStressAtDepth(quarn::TDepth(10.0)), 187, 1e-9);
    // The second entry is 4 m thick and lies wholly under water, so its wet 17 counts as 18 whole
    // and 8 valid. The 2 m beyond its foot use the same two weights.
    EXPECT_NEAR(row->GetLayer(1)->GetWholeStress(), 187 + 18 * 4, 1e-9);
    EXPECT_NEAR(row->GetWholeStressAtDepth(quarn::TDepth(16.0)), 187 + 18 * 4 + 18 * 2, 1e-9);
    EXPECT_NEAR(row->GetValidStressAtDepth(quarn::TDepth(16.0)), 117 + 8 * 4 + 8 * 2, 1e-9);

    // The last entry at 100 with 18 and 19, the water above: 2 m below, 138.
    auto other = FreeLocation();
    other->SetWaterLevel(quarn::TDepth(1.0));
    other->SetTopStress(6);
    other->AddLayer(TypedEntry(other.get(), 5, 18));
    // Built up as 6 of top stress, 18 × 1 above the water and 19 × 4 below it. Two metres further
    // down at 19 add 38.
    ASSERT_NEAR(other->GetLayer(0)->GetWholeStress(), 100, 1e-9);
    EXPECT_NEAR(other->GetWholeStressAtDepth(quarn::TDepth(7.0)), 138, 1e-9);
}

TEST_F(OverburdenLocationTest, WithoutWaterLevelOnlyTheFirstEntryAnswers)
{
    auto row = FreeLocation();
    row->AddLayer(TypedEntry(row.get(), 3, 18));
    row->AddLayer(TypedEntry(row.get(), 6, 18));
    EXPECT_FALSE(hasValue(row->GetLayer(0)->GetWholeStress()));
    EXPECT_FALSE(hasValue(row->GetLayer(1)->GetWholeStress()));
    // With no water level the saturated weight is used from the top down: 19 × 1.5 = 28.5. The
    // first entry needs just the top stress as its start, which exists here.
    EXPECT_NEAR(row->GetWholeStressAtDepth(quarn::TDepth(1.5)), 28.5, 1e-9);
    // Not the top stress plus the second entry's part alone.
    EXPECT_FALSE(hasValue(row->GetWholeStressAtDepth(quarn::TDepth(4.5))));
    EXPECT_FALSE(hasValue(row->GetValidStressAtDepth(quarn::TDepth(4.5))));
    EXPECT_FALSE(hasValue(row->GetWholeStressAtDepth(quarn::TDepth(8.0))));
}

TEST_F(OverburdenLocationTest, OutputDepthsAndLayerLookups)
{
    auto row = FreeLocation();
    row->SetWaterLevel(quarn::TDepth(3.0));
    auto entry = TypedEntry(row.get(), 10, 18);
    row->AddLayer(entry);
    TOsData* middle = row->AddOutputDepth(quarn::TDepth(5.0));
    TOsData* below = row->AddOutputDepth(quarn::TDepth(12.0));
    EXPECT_NEAR(middle->GetWholeStress(), 18 * 3 + 19 * 2, 1e-9);
    EXPECT_NEAR(middle->GetValidStress(), 18 * 3 + 9 * 2, 1e-9);
    // At 12 m no entry contains the depth, so there is no layer name, yet the stress goes on from
    // 187 with 19 × 2 = 38.
    EXPECT_TRUE(below->GetLayerName().isEmpty());
    EXPECT_NEAR(below->GetWholeStress(), 187 + 38, 1e-9);
    EXPECT_EQ(row->GetEntryCount(), 2);
    EXPECT_EQ(row->GetEntry(2), nullptr);
    EXPECT_EQ(row->GetLayer(-1), nullptr);
    // The lower depth belongs to the entry: 10.0 is still found and 10.5 is not.
    EXPECT_EQ(row->FindLayerAtDepth(quarn::TDepth(10.0)), entry.get());
    EXPECT_EQ(row->FindLayerAtDepth(quarn::TDepth(10.5)), nullptr);
    EXPECT_EQ(row->FindLastLayerAbove(0), nullptr);
    EXPECT_EQ(row->FindLastLayerAbove(1), entry.get());
    // This look-up refuses an index beyond the end of the list, whereas FindUpperLayer further
    // down starts from the last entry in that case.
    EXPECT_EQ(row->FindLastLayerAbove(5), nullptr);
    EXPECT_TRUE(row->IsCalculable());
    // An entry with neither depth nor weight makes the whole location not calculable.
    row->AddLayer(std::make_shared<TOsLayer>(row.get()));
    EXPECT_FALSE(row->IsCalculable());
    // Over the empty entry the one above is found; the next-door look-up
    // stops at the empty one.
    EXPECT_EQ(row->FindUpperLayer(2), entry.get());
    EXPECT_EQ(row->FindLastLayerAbove(2), nullptr);
    EXPECT_EQ(row->FindUpperLayer(0), nullptr);
    EXPECT_EQ(row->FindUpperLayer(9), entry.get());
    // An entry not below the top depth ends the walk.
    row->SetTopDepth(quarn::TDepth(10.0));
    EXPECT_EQ(row->FindUpperLayer(2), nullptr);
    // Puts the top depth back to the surface after the look-up case above needed it at 10.
    row->SetTopDepth(quarn::TDepth(0.0));
    // A location has stresses for each entry and depth but no single result, so asking for one
    // throws.
    EXPECT_THROW(row->GetResult(), quarn::EQuarnError);
    EXPECT_THROW(row->GetResultText(), quarn::EQuarnError);
    // The output depths and entries belong to the location, so middle and below must not be used
    // after this.
    row->ClearEntries();
    row->ClearLayers();
    EXPECT_EQ(row->GetEntryCount(), 0);
    EXPECT_EQ(row->GetLayerCount(), 0);
    // With no entries there is none that lacks a weight, and an empty location counts as
    // calculable.
    EXPECT_TRUE(row->IsCalculable());
}

TEST_F(OverburdenLocationTest, PositionNames)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    calc::TOverburdenStressCalcObject* set = AddStressSet();
    // The first location takes the plain site name. After that the number is one above the highest
    // in use, with the plain name counting as 1: B-1 leads to (2), and adding B-1(3) leads to (4).
    EXPECT_EQ(MakePositionName(set, site->GetId()), QStringLiteral("B-1"));
    EXPECT_TRUE(MakePositionName(set, quarn::NoValueInt).isEmpty());
    set->AddPositionData(QStringLiteral("B-1"));
    EXPECT_EQ(MakePositionName(set, site->GetId()), QStringLiteral("B-1(2)"));
    set->AddPositionData(QStringLiteral("B-1(3)"));
    EXPECT_EQ(MakePositionName(set, site->GetId()), QStringLiteral("B-1(4)"));

    calc::TOverburdenStressCalcObject other(StressSheet());
    // None of these takes a number from B-1: the first is too large to be raised by one, the next
    // three have no closing bracket, no digits and a negative number, and B-10 has no bracket at
    // all. The plain name stays free.
    for (const char16_t* name : {u"B-1(2147483647)", u"B-1(5", u"B-1(abc)", u"B-1(-3)", u"B-10"})
        other.AddPositionData(QString::fromUtf16(name));
    EXPECT_EQ(MakePositionName(&other, site->GetId()), QStringLiteral("B-1"));
    // The largest number that still counts: one more is 2147483647, the top of a 32-bit signed
    // integer.
    other.AddPositionData(QStringLiteral("B-1(2147483646)"));
    EXPECT_EQ(MakePositionName(&other, site->GetId()), QStringLiteral("B-1(2147483647)"));
}

// The name of a new location comes from an index of the data set's names
// that follows rows added, renamed, moved to another site and removed; after
// every change it must give what a walk of every row gives.
TEST_F(OverburdenLocationTest, PositionNamesFollowTheRowsThroughEveryChange)
{
    std::vector<TSite*> sites;
    // The names overlap on purpose: B-1 is a prefix of B-10 and of B-1(, and the empty name is a
    // prefix of them all, so one position can count for several sites.
    for (const char16_t* name : {u"B-1", u"B-10", u"B-1(", u"C", u""})
        sites.push_back(AddSite(QString::fromUtf16(name)));
    calc::TOverburdenStressCalcObject* set = AddStressSet();
    // Works the name out slowly from all rows, as the reference for the index. The rows B-1 and
    // B-1(7) give n = 1, then 7, and the result B-1(8). With no matching row n stays 0 and the
    // plain name is returned.
    auto walk = [&](TSite* site) {
        const QString name = site->GetName();
        int64_t n = 0;
        for (int i = 0; i < set->GetDataCount(); ++i) {
            const QString position = set->GetRow(i)->GetPosName();
            if (position == name && n == 0) {
                n = 1;
            } else if (position.startsWith(name)) {
                // The bracket is searched for anywhere in the rest of the name. For site B-1 the
                // position B-10(2147483646) leaves 0(2147483646), and its number counts.
                const QString suffix = position.mid(name.size());
                const qsizetype open = suffix.indexOf(u'(');
                const qsizetype close = open < 0 ? -1 : suffix.indexOf(u')', open + 1);
                bool ok = false;
                // Blanks inside the brackets are trimmed, so B-1( 9 ) counts as 9. Without a
                // closing bracket ok stays false and the number is dropped.
                const qlonglong value =
                    close < 0 ? -1 : suffix.mid(open + 1, close - open - 1).trimmed().toLongLong(&ok);
                if (open >= 0)
                    n = std::max<int64_t>(n, !ok || value > 2147483646LL ? -1 : value);
            }
        }
        return n == 0 ? name : name + u'(' + QString::number(n + 1) + u')';
    };
    // Fetches the row when a step runs, not when the list is built, because earlier steps add and
    // remove rows and shift the indexes.
    auto row = [&](int index) { return set->GetRow(index); };
    // The steps build on each other: every change is made to the rows the previous ones left, so
    // moving a step alters what the indexes in later steps refer to.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"nothing yet", [] {}},
        {"a location per site",
         [&] {
             for (TSite* site : sites)
                 set->BuildLayersFromSite(site->GetId());
         }},
        {"a second location of each",
         [&] {
             for (TSite* site : sites)
                 set->BuildLayersFromSite(site->GetId());
         }},
        {"named positions",
         [&] {
             for (const char16_t* name : {u"B-1(7)", u"B-1( 9 )", u"B-1(x)", u"B-10(2147483646)", u"C(3"})
                 set->AddPositionData(QString::fromUtf16(name));
         }},
        {"a counted row renamed", [&] { row(0)->SetPosName(QStringLiteral("B-1(12)")); }},
        {"a counted row renamed back onto a name in use", [&] { row(0)->SetPosName(QStringLiteral("B-1(7)")); }},
        {"a counted row moved to another site", [&] { row(1)->SetSite(sites[3]->GetId()); }},
        {"a row removed", [&] { set->RemoveDataAt(2); }},
        {"a location added after the removal", [&] { set->BuildLayersFromSite(sites[0]->GetId()); }},
        {"the rows of a site dropped", [&] { set->OnSiteChanged(3, sites[1]->GetId()); }},
        {"a row moved to no site", [&] { row(0)->SetSite(quarn::NoValueInt); }},
    };
    for (const auto& [step, change] : steps) {
        change();
        // All sites are compared after each change, not just the one touched, because a single
        // rename can free or take a number for several overlapping names.
        for (TSite* site : sites)
            ASSERT_EQ(MakePositionName(set, site->GetId()), walk(site))
                << step << ", " << site->GetName().toStdString();
    }
}

// --- layer entries ----------------------------------------------------------

TEST_F(OverburdenLocationTest, WetDensityOfTheSiteInTheEntryRange)
{
    TLayer* a = Layer(QStringLiteral("A"));
    TLayer* b = Layer(QStringLiteral("B"));
    TSite* site = SiteWithLayers(QStringLiteral("No.1"), {{a, 1.5}, {b, 4.0}});
    TSite* elsewhere = SiteWithLayers(QStringLiteral("No.2"), {{b, 4.0}});
    calc::TOverburdenStressCalcObject* set = AddStressSet();
    auto* row = dynamic_cast<TOverburdenStressCalcData*>(set->FindDataById(set->BuildLayersFromSite(site->GetId())));
    ASSERT_NE(row, nullptr);
    TOsLayer* entry = row->GetLayer(1);
    ASSERT_DOUBLE_EQ(entry->GetThickness(), 2.5);

    // Without the test the previous value stays.
    entry->SetUserUnitWeight(17);
    // With no wet density test in the entry's range the refresh reports false and leaves the typed
    // 17 in place instead of emptying it.
    EXPECT_FALSE(entry->RefreshFromSiteWetDensity());
    EXPECT_DOUBLE_EQ(entry->GetUnitWeight(), 17);

    // The entry of layer B reaches from 1.5 to 4.0. The sample from 1.0 to 1.5 counts although it
    // merely touches the upper end. The sample of the other site, the rejected one and the one at
    // 0.2 to 0.5 are left out.
    AddWetDensity(site, 1.0, 1.5, QStringLiteral("1.80"));
    AddWetDensity(site, 2.0, 2.3, QStringLiteral("1.90"));
    AddWetDensity(elsewhere, 2.0, 2.3, QStringLiteral("2.50"));
    organize::TSimpleData* rejected = AddWetDensity(site, 3.0, 3.2, QStringLiteral("3.00"));
    rejected->SetBoolValue(rejected->FindValueIndex(QStringLiteral("reject")), true);
    organize::TSimpleData* outside = AddWetDensity(site, 0.2, 0.5, QStringLiteral("1.20"));
    ASSERT_NE(outside, nullptr);

    entry->SetSettingMethod(ecSettingMethod::site_wet_density);
    // The mean of 1.80 and 1.90 times 9.80665 gives 18.1423025. The weight comes from tests and
    // not from a unit-weight row, so the entry holds no row id.
    EXPECT_NEAR(entry->GetUnitWeight(), 1.85 * 9.80665, 1e-9);
    EXPECT_FALSE(entry->GetUnitWeightDataId() > 0);
    // The location recomputes by the method and keeps the value.
    row->CalculateColumns(false);
    EXPECT_NEAR(entry->GetUnitWeight(), 18.1423025, 1e-9);
}

TEST_F(OverburdenLocationTest, LayerAndUnitWeightReferences)
{
    TLayer* a = Layer(QStringLiteral("A"));
    TSite* site = SiteWithLayers(QStringLiteral("No.1"), {{a, 10.0}}, 3.0);
    // The unit-weight row is made before the location, so building the location can already link
    // the entry to it.
    calc::TUnitVolumeWeightCalcData* weight = UnitWeightRow(a, 18);
    calc::TOverburdenStressCalcObject* set = AddStressSet();
    auto* row = dynamic_cast<TOverburdenStressCalcData*>(set->FindDataById(set->BuildLayersFromSite(site->GetId())));
    ASSERT_NE(row, nullptr);
    TOsLayer* entry = row->GetLayer(0);
    EXPECT_EQ(entry->GetUnitWeightDataId(), weight->GetId());
    EXPECT_EQ(entry->GetLayerName(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(entry->GetUnitWeight(), 18);
    EXPECT_NEAR(entry->GetWholeStress(), 187, 1e-9);

    // The same row again changes nothing.
    document()->SetModified(false);
    TBroadcastCounter counter;
    entry->SetUnitWeightDataId(weight->GetId());
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(counter.Count(kName), 0);

    // A new value of the unit-weight row reaches the entry and the stresses.
    weight->GetUserColumn()->SetUserValue(19);
    EXPECT_DOUBLE_EQ(entry->GetUnitWeight(), 19);
    EXPECT_NEAR(entry->GetWholeStress(), 19 * 3 + 20 * 7, 1e-9);
    EXPECT_EQ(counter.Count(kName), 1);

    // No layer: the entry becomes a typed one without weights.
    entry->SetLayerId(quarn::NoValueInt);
    EXPECT_EQ(entry->GetSettingMethod(), ecSettingMethod::user);
    EXPECT_FALSE(hasValue(entry->GetUnitWeight()));
    EXPECT_FALSE(hasValue(entry->GetSaturatedWeight()));
    EXPECT_TRUE(entry->GetLayerName().isEmpty());
    EXPECT_FALSE(entry->GetUnitWeightDataId() > 0);

    // Back on the layer: "layer" takes the row of the layer again.
    entry->SetLayerId(a->GetId());
    entry->SetSettingMethod(ecSettingMethod::layer);
    EXPECT_EQ(entry->GetUnitWeightDataId(), weight->GetId());
    EXPECT_DOUBLE_EQ(entry->GetUnitWeight(), 19);
}

TEST_F(OverburdenLocationTest, OtherDataSetRowIsKeptAndFollowsTheLayer)
{
    TLayer* a = Layer(QStringLiteral("A"));
    TLayer* b = Layer(QStringLiteral("B"));
    TSite* site = SiteWithLayers(QStringLiteral("No.1"), {{a, 10.0}}, 3.0);
    // The second group gets its own unit-weight rows for A and B. The stress data set belongs to
    // the whole group, so these rows lie outside its own group.
    group::TGroup* second = AddGroup(QStringLiteral("北"));
    second->AddSite(site->GetId());
    calc::TUnitVolumeWeightCalcData* otherA = UnitWeightRow(a, 15, second);
    calc::TUnitVolumeWeightCalcData* otherB = UnitWeightRow(b, 16, second);
    ASSERT_NE(otherA, nullptr);
    ASSERT_NE(otherB, nullptr);
    calc::TOverburdenStressCalcObject* set = AddStressSet();
    auto* row = dynamic_cast<TOverburdenStressCalcData*>(set->FindDataById(set->BuildLayersFromSite(site->GetId())));
    TOsLayer* entry = row->GetLayer(0);
    entry->SetSettingMethod(ecSettingMethod::other_group_layer);
    entry->SetUnitWeightDataId(otherA->GetId());
    // A recalculation must leave this link alone: the method other_group_layer keeps the chosen
    // row and does not look for one in the entry's own group.
    row->CalculateColumns(false);
    EXPECT_EQ(entry->GetUnitWeightDataId(), otherA->GetId());
    EXPECT_DOUBLE_EQ(entry->GetUnitWeight(), 15);
    // Changing the layer stays in the other data set: the link moves from its row for A to its row
    // for B, and the weight goes from 15 to 16.
    entry->SetLayerId(b->GetId());
    EXPECT_EQ(entry->GetSettingMethod(), ecSettingMethod::other_group_layer);
    EXPECT_EQ(entry->GetUnitWeightDataId(), otherB->GetId());
    EXPECT_DOUBLE_EQ(entry->GetUnitWeight(), 16);
}

TEST_F(OverburdenLocationTest, EntryElementOrderAndDamage)
{
    auto row = FreeLocation();
    TOsLayer entry(row.get());
    entry.SetUserLowerDepth(nullptr, quarn::TDepth(4.0));
    entry.SetUserUnitWeight(17.5);
    entry.SetComment(QStringLiteral("盛土"));
    const QString text = savedText(entry);
    // The order of the child elements is part of the file format and is compared as a whole, so a
    // new or moved element shows up here.
    EXPECT_EQ(childNames(text),
              QStringList({"layer_id", "layer_name", "layer_depth_id", "user_depth", "lower_depth", "thickness",
                           "setting_method", "unit_volume_weight_id", "unit_volume_weight", "unit_volume_weight2",
                           "user_weight2", "whole_stress", "valid_stress", "comment"}));
    auto make = [&row] { return std::make_shared<TOsLayer>(row.get()); };
    auto read = readBack<TOsLayer>(text, make);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSettingMethod(), ecSettingMethod::user);
    EXPECT_DOUBLE_EQ(read->GetUnitWeight(), 17.5);
    EXPECT_DOUBLE_EQ(read->GetSubmergedWeight(), 8.5);
    EXPECT_EQ(read->GetLowerDepth().GetText(), QStringLiteral("4.00"));
    EXPECT_EQ(read->GetComment(), QStringLiteral("盛土"));
    EXPECT_TRUE(read->IsUserDepth());

    struct Damage {
        QString from;
        QString to;
        bool reads;
    };
    // Two kinds of damage: a renamed id element or an unknown method name makes the whole entry
    // unreadable, while a number that overflows or is no number just leaves the weight empty.
    const Damage damages[] = {
        {QStringLiteral("<layer_id"), QStringLiteral("<x_layer_id"), false},
        {QStringLiteral("<layer_depth_id"), QStringLiteral("<x_layer_depth_id"), false},
        {QStringLiteral("<unit_volume_weight_id"), QStringLiteral("<x_unit_volume_weight_id"), false},
        {QStringLiteral(">user<"), QStringLiteral(">by_user<"), false},
        {QStringLiteral(">17.5<"), QStringLiteral(">1e999<"), true},
        {QStringLiteral(">17.5<"), QStringLiteral(">abc<"), true},
    };
    for (const Damage& d : damages) {
        QString changed = text;
        changed.replace(d.from, d.to);
        // If the pattern no longer occurs in the saved text, nothing is damaged and the case would
        // prove nothing, so the test stops here.
        ASSERT_NE(changed, text) << d.from.toStdString();
        auto damaged = readBack<TOsLayer>(changed, make);
        EXPECT_EQ(damaged != nullptr, d.reads) << d.to.toStdString();
        if (damaged) {
            EXPECT_FALSE(hasValue(damaged->GetUnitWeight())) << d.to.toStdString();
            // The saturated weight is derived from the wet one, so it has to be empty along with
            // it.
            EXPECT_FALSE(hasValue(damaged->GetSaturatedWeight())) << d.to.toStdString();
        }
    }
}

// --- sync with the site ------------------------------------------------------

class OverburdenSiteTest : public OverburdenTest {
protected:
    // Prepares site No.1 with layer A down to 5 m, water at 3 m, and a location built from it. The
    // unit-weight rows come before the location so that its entry finds one. The window calls are
    // cleared last, so tests count from zero. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override
    {
        OverburdenTest::SetUp();
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 5.0}}, 3.0);
        weightA = UnitWeightRow(a, 18);
        UnitWeightRow(b, 19);
        set = AddStressSet();
        row = dynamic_cast<TOverburdenStressCalcData*>(set->FindDataById(set->BuildLayersFromSite(site->GetId())));
        ASSERT_NE(row, nullptr);
        windowCalls().clear();
    }
    // True if the window was told this at least once. Use windowCount where the number of calls
    // matters.
    bool windowGot(const std::string& text) const
    {
        return std::find(windowCalls().begin(), windowCalls().end(), text) != windowCalls().end();
    }
    int windowCount(const std::string& text) const
    {
        return static_cast<int>(std::count(windowCalls().begin(), windowCalls().end(), text));
    }

    // These point to objects the document owns. They are stale once a test clears and reopens it
    // or takes over an imported copy, and must then be fetched again.
    TLayer* a = nullptr;
    TLayer* b = nullptr;
    TSite* site = nullptr;
    calc::TUnitVolumeWeightCalcData* weightA = nullptr;
    calc::TOverburdenStressCalcObject* set = nullptr;
    TOverburdenStressCalcData* row = nullptr;
};

TEST_F(OverburdenSiteTest, LocationBuiltFromTheSite)
{
    EXPECT_EQ(row->GetPosName(), QStringLiteral("No.1"));
    EXPECT_EQ(row->GetWaterLevel().GetText(), QStringLiteral("3.00"));
    EXPECT_EQ(row->GetTopDepth().GetText(), QStringLiteral("0.00"));
    ASSERT_EQ(row->GetLayerCount(), 1);
    TOsLayer* entry = row->GetLayer(0);
    EXPECT_EQ(entry->GetSettingMethod(), ecSettingMethod::layer);
    EXPECT_FALSE(entry->IsUserDepth());
    // The entry is bound to the site's boundary by id, not by a copied depth, which is how it can
    // follow when the boundary moves.
    EXPECT_EQ(entry->GetLayerDepthId(), site->GetLayerDepth(0)->GetId());
    EXPECT_NEAR(entry->GetWholeStress(), 18 * 3 + 19 * 2, 1e-9);
    EXPECT_NEAR(entry->GetValidStress(), 18 * 3 + 9 * 2, 1e-9);

    // A second location of the site is numbered.
    const int32_t second = set->BuildLayersFromSite(site->GetId());
    EXPECT_EQ(dynamic_cast<TOverburdenStressCalcData*>(set->FindDataById(second))->GetPosName(),
              QStringLiteral("No.1(2)"));

    const int count = set->GetDataCount();
    // No site and an id that no site has both give no value back, and neither leaves a half-made
    // row in the data set.
    EXPECT_TRUE(quarn::IsNoValue(set->BuildLayersFromSite(quarn::NoValueInt)));
    EXPECT_TRUE(quarn::IsNoValue(set->BuildLayersFromSite(987654)));
    EXPECT_EQ(set->GetDataCount(), count);

    // A site without layer boundaries still gets a location: no entries, but its water level and a
    // top depth of 0.
    TSite* bare = AddSite(QStringLiteral("No.9"));
    bare->SetWaterLevel(quarn::TDepth(1.2));
    auto* empty = dynamic_cast<TOverburdenStressCalcData*>(set->FindDataById(set->BuildLayersFromSite(bare->GetId())));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetLayerCount(), 0);
    EXPECT_EQ(empty->GetWaterLevel().GetText(), QStringLiteral("1.20"));
    EXPECT_EQ(empty->GetTopDepth().GetText(), QStringLiteral("0.00"));

    // A layer without a unit-weight row (the data set's group has no
    // unit-weight data set).
    group::TGroup* south = AddGroup(QStringLiteral("南"));
    south->AddSite(site->GetId());
    calc::TOverburdenStressCalcObject* southSet = AddStressSet(south);
    auto* bareRow =
        dynamic_cast<TOverburdenStressCalcData*>(southSet->FindDataById(southSet->BuildLayersFromSite(site->GetId())));
    ASSERT_EQ(bareRow->GetLayerCount(), 1);
    EXPECT_EQ(bareRow->GetLayer(0)->GetSettingMethod(), ecSettingMethod::layer);
    EXPECT_FALSE(bareRow->GetLayer(0)->GetUnitWeightDataId() > 0);
    EXPECT_FALSE(hasValue(bareRow->GetLayer(0)->GetUnitWeight()));
}

// A location added to a data set of the sheet is a change of the sheet's
// values: announced once, and the window told once, at the end of the
// outermost change; a data set not (yet) in its sheet changes no value of
// the sheet and announces nothing.
TEST_F(OverburdenSiteTest, ALocationBuiltForASiteIsAnnouncedOnceWhereTheSheetShowsIt)
{
    struct Case {
        const char* name;
        bool listed;
        bool insideOuterChange;
        int announced;
    };
    const std::vector<Case> cases = {
        {"a data set of the sheet", true, false, 1},
        {"a data set of the sheet, inside a change of the sheet", true, true, 1},
        {"a data set not in the sheet", false, false, 0},
        {"a data set not in the sheet, inside a change of the sheet", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<calc::TOverburdenStressCalcObject> loose;
        calc::TOverburdenStressCalcObject* target = set;
        if (!c.listed) {
            // The set is never added to the sheet and is held by this pointer alone, so it has to
            // live until the checks at the end of the loop.
            loose = std::make_shared<calc::TOverburdenStressCalcObject>(StressSheet());
            loose->SetGroup(WholeGroup()->GetId());
            target = loose.get();
        }
        TBroadcastCounter counter;
        windowCalls().clear();
        int32_t id = quarn::NoValueInt;
        {
            // Held by pointer so that the outer change can be opened on condition. It closes at
            // the end of this block, and the counts are checked after that.
            std::unique_ptr<calc::overburden_stress::TChangeScope> outer;
            if (c.insideOuterChange)
                outer = std::make_unique<calc::overburden_stress::TChangeScope>(StressSheet());
            id = target->BuildLayersFromSite(site->GetId());
            if (c.insideOuterChange) {
                // While the outer change is open, the announcement is held back.
                EXPECT_EQ(counter.Count(kName), 0);
            }
        }
        EXPECT_FALSE(quarn::IsNoValue(id));
        EXPECT_EQ(counter.Count(kName), c.announced);
        EXPECT_EQ(windowCount("101:上載圧"), c.announced);
    }
}

TEST_F(OverburdenSiteTest, SyncAddsBoundariesAndKeepsWhatTheUserPlaced)
{
    // CollectSources tells whether it changed the entries. A location just built already matches
    // its site, so there is nothing to do.
    EXPECT_FALSE(row->CollectSources());
    // One more boundary: a new "layer" entry, at once.
    MoveBoundaries(site, {{a, 5.0}, {b, 8.0}});
    ASSERT_EQ(row->GetLayerCount(), 2);
    EXPECT_EQ(row->GetLayer(1)->GetSettingMethod(), ecSettingMethod::layer);
    EXPECT_DOUBLE_EQ(row->GetLayer(1)->GetUnitWeight(), 19);
    // The first entry ends at 18 × 3 + 19 × 2 = 92. The new one is 3 m thick and saturated at 19 +
    // 1 = 20, giving 152.
    EXPECT_NEAR(row->GetLayer(1)->GetWholeStress(), 92 + 20 * 3, 1e-9);
    EXPECT_FALSE(row->CollectSources());

    // A bound and a hand-placed entry: both stay through recalculations.
    row->AddLayer(TypedEntry(row, 12, 17));
    // Run twice because a sync that added an entry again each time, or dropped the typed one,
    // would show in the count.
    set->Recalculate();
    set->Recalculate();
    ASSERT_EQ(row->GetLayerCount(), 3);
    EXPECT_TRUE(row->GetLayer(2)->IsUserDepth());

    // All placed by hand.
    auto other = FreeLocation();
    TOverburdenStressCalcData* typed =
        dynamic_cast<TOverburdenStressCalcData*>(set->FindDataById(set->BuildLayersFromSite(site->GetId())));
    // Once the entries are all placed by hand, the site's boundaries are not brought back in: one
    // typed entry stays one entry.
    typed->ClearLayers();
    typed->AddLayer(TypedEntry(typed, 6, 18));
    EXPECT_FALSE(typed->CollectSources());
    EXPECT_EQ(typed->GetLayerCount(), 1);
}

TEST_F(OverburdenSiteTest, MovedBoundaryKeepsTheEntryBound)
{
    TOsLayer* entry = row->GetLayer(0);
    // Typing a weight changes the method to user but leaves the depth bound to the site, so the
    // two are followed separately below.
    entry->SetUserUnitWeight(17);
    entry->SetComment(QStringLiteral("確認済"));
    TBroadcastCounter counter;
    windowCalls().clear();
    MoveBoundaries(site, {{a, 6.0}});
    ASSERT_EQ(row->GetLayerCount(), 1);
    // The same object must still be there. An entry rebuilt for the moved boundary would have lost
    // the typed weight and the comment.
    EXPECT_EQ(row->GetLayer(0), entry);
    EXPECT_EQ(entry->GetLowerDepth().GetText(), QStringLiteral("6.00"));
    EXPECT_FALSE(entry->IsUserDepth());
    EXPECT_EQ(entry->GetLayerDepthId(), site->GetLayerDepth(0)->GetId());
    // The stresses follow at once.
    EXPECT_NEAR(entry->GetWholeStress(), 17 * 3 + 18 * 3, 1e-9);
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_TRUE(windowGot("101:site"));
    set->Recalculate();
    set->Recalculate();
    ASSERT_EQ(row->GetLayerCount(), 1);
    EXPECT_EQ(row->GetLayer(0), entry);
    EXPECT_EQ(entry->GetSettingMethod(), ecSettingMethod::user);
    EXPECT_DOUBLE_EQ(entry->GetUnitWeight(), 17);
    EXPECT_EQ(entry->GetComment(), QStringLiteral("確認済"));
}

TEST_F(OverburdenSiteTest, DeletingASiteDropsItsLocations)
{
    TSite* other = SiteWithLayers(QStringLiteral("No.2"), {{a, 4.0}}, 2.0);
    // Ids are kept instead of pointers, because the deletion below destroys two of the four rows.
    const int32_t position = set->AddPositionData(QStringLiteral("P-1"));
    const int32_t otherRow = set->BuildLayersFromSite(other->GetId());
    const int32_t second = set->BuildLayersFromSite(site->GetId());
    ASSERT_EQ(set->GetDataCount(), 4);
    windowCalls().clear();
    GetCurrentProjectSiteManager()->DeleteSite(site->GetId());
    // The first and the last row belonged to the deleted site. The position without a site and the
    // row of the other site stay, in their old order.
    ASSERT_EQ(set->GetDataCount(), 2);
    EXPECT_EQ(set->GetRow(0)->GetId(), position);
    EXPECT_EQ(set->GetRow(1)->GetId(), otherRow);
    EXPECT_EQ(set->FindDataById(second), nullptr);
    EXPECT_TRUE(windowGot("101:site"));
}

TEST_F(OverburdenSiteTest, PositionsAndRemoval)
{
    const int32_t id = set->AddPositionData(QStringLiteral("P-1"));
    EXPECT_FALSE(quarn::IsNoValue(id));
    // A position name is taken once per data set, and a second try returns no value. The
    // comparison is case-sensitive, so p-1 is still free.
    EXPECT_TRUE(quarn::IsNoValue(set->AddPositionData(QStringLiteral("P-1"))));
    EXPECT_FALSE(set->IsPositionNameFree(QStringLiteral("P-1")));
    EXPECT_TRUE(set->IsPositionNameFree(QStringLiteral("p-1")));
    auto* position = dynamic_cast<TOverburdenStressCalcData*>(set->FindDataById(id));
    EXPECT_TRUE(quarn::IsNoValue(position->GetSiteId()));
    EXPECT_EQ(position->GetLayerCount(), 0);
    EXPECT_FALSE(position->CollectSources());
    const int count = set->GetDataCount();
    // An index before the first or past the last row is ignored, and the count does not change.
    set->RemoveDataAt(-1);
    set->RemoveDataAt(count);
    EXPECT_EQ(set->GetDataCount(), count);
    // New rows go to the end, so the last one is P-1. Removing it frees its name as well.
    set->RemoveDataAt(count - 1);
    EXPECT_EQ(set->GetDataCount(), count - 1);
    EXPECT_TRUE(set->IsPositionNameFree(QStringLiteral("P-1")));
}

// --- announcements ------------------------------------------------------------

TEST_F(OverburdenSiteTest, UnitWeightBroadcastRecomputesAndAnnouncesOnce)
{
    TOverburdenStressCalc* sheet = StressSheet();
    TBroadcastCounter counter;
    // Nothing changed: nothing announced.
    sheet->OnDataChanged(2, kUnitWeight);
    EXPECT_EQ(counter.Count(kName), 0);
    EXPECT_TRUE(windowCalls().empty());

    // A layer whose unit-weight row came later takes it at the broadcast
    // the unit-weight sheet makes for its new row.
    MoveBoundaries(site, {{a, 5.0}, {b, 8.0}});
    TLayer* c = Layer(QStringLiteral("C"));
    // The entry is typed first and then tied to layer C, which has no unit-weight row yet, so
    // switching it to the method layer leaves it without a weight.
    row->AddLayer(TypedEntry(row, 10, 18));
    row->GetLayer(2)->SetLayerId(c->GetId());
    row->GetLayer(2)->SetSettingMethod(ecSettingMethod::layer);
    ASSERT_FALSE(hasValue(row->GetLayer(2)->GetUnitWeight()));
    counter.heard.clear();
    windowCalls().clear();
    // Making the row causes the unit-weight sheet to broadcast, and that alone brings the 16 into
    // the waiting entry; no recalculation is called here.
    UnitWeightRow(c, 16);
    EXPECT_DOUBLE_EQ(row->GetLayer(2)->GetUnitWeight(), 16);
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_EQ(windowCount("101:上載圧"), 1);

    counter.heard.clear();
    windowCalls().clear();
    // A wrong kind, then a wrong name, then the right pair with nothing new in it: all three stay
    // silent and leave the sheet unmodified. Announcing without a change would send other sheets
    // into needless work.
    sheet->OnDataChanged(3, kUnitWeight);
    sheet->OnDataChanged(2, kName);
    sheet->OnDataChanged(2, kUnitWeight);
    EXPECT_EQ(counter.Count(kName), 0);
    EXPECT_TRUE(windowCalls().empty());
    EXPECT_FALSE(sheet->IsModified());

    // A weight typed into an entry announces before the call returns.
    counter.heard.clear();
    row->GetLayer(0)->SetUserUnitWeight(20);
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(OverburdenSiteTest, LayerChanges)
{
    TBroadcastCounter counter;
    a->SetName(QStringLiteral("A1"));
    // In these calls 2 stands for a changed item and 3 for a deleted one.
    calcs()->BroadcastLayerChanged(2, a->GetId());
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_EQ(row->GetLayer(0)->GetLayerName(), QStringLiteral("A1"));
    counter.heard.clear();
    // Layer Z is used by no entry of the sheet, so its change is not passed on.
    calcs()->BroadcastLayerChanged(2, Layer(QStringLiteral("Z"))->GetId());
    EXPECT_EQ(counter.Count(kName), 0);
    // A deleted layer reaches the entries through their references: no
    // design-error message from this sheet.
    messages().clear();
    EXPECT_FALSE(set->OnLayerChanged(3, a->GetId()));
    StressSheet()->OnLayerChanged(3, a->GetId());
    EXPECT_TRUE(messages().calls().empty());
}

TEST_F(OverburdenSiteTest, GroupChanges)
{
    group::TGroup* south = AddGroup(QStringLiteral("南"));
    south->AddSite(site->GetId());
    calc::TOverburdenStressCalcObject* southSet = AddStressSet(south);
    southSet->BuildLayersFromSite(site->GetId());
    ASSERT_EQ(StressSheet()->GetObjectCount(), 2);
    TBroadcastCounter counter;
    windowCalls().clear();
    // A changed group alters no stress value, so just the window is told. A deleted group takes
    // its data set with it, which is a change of values and is announced once.
    calcs()->BroadcastGroupChanged(2, south->GetId());
    EXPECT_EQ(counter.Count(kName), 0);
    EXPECT_TRUE(windowGot("101:group"));
    windowCalls().clear();
    calcs()->BroadcastGroupChanged(3, south->GetId());
    EXPECT_EQ(StressSheet()->GetObjectCount(), 1);
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_TRUE(windowGot("101:group"));
}

// --- the entry in the project file -----------------------------------------

TEST_F(OverburdenSiteTest, NewSheetAndItsValueTexts)
{
    TOverburdenStressCalc sheet;
    EXPECT_EQ(sheet.GetKind(), 101);
    EXPECT_EQ(sheet.GetName(), kName);
    EXPECT_EQ(sheet.GetCalcName(), kName);
    EXPECT_TRUE(sheet.GetUnit().isEmpty());
    EXPECT_EQ(sheet.GetAccuracy(), quarn::ecAccuracy::sub_decimal_1);
    // The sheet shows one decimal, so 437.02 is written 437.0 with its zero kept. RoundValue gives
    // the rounded number itself, and an empty value gives an empty text rather than 0.
    EXPECT_EQ(sheet.FormatValue(quarn::TValiant(437.02)), QStringLiteral("437.0"));
    EXPECT_DOUBLE_EQ(sheet.RoundValue(quarn::TValiant(760.42)).ToDouble(), 760.4);
    EXPECT_TRUE(sheet.FormatValue(quarn::TValiant()).isEmpty());
    const QString text = savedText(sheet);
    EXPECT_EQ(childNames(text),
              QStringList({"id", "tag", "accuracy", "calc_name", "name", "unit", "type", "calc_objects"}));
    EXPECT_TRUE(text.contains(QStringLiteral("<accuracy>sub_decimal_1</accuracy>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<type>上載圧</type>")));
}

TEST_F(OverburdenSiteTest, DamagedLocationCostsOnlyItself)
{
    // The rows are now No.1, P-2 and No.1(2), so the second site reference in the text is that of
    // P-2.
    set->AddPositionData(QStringLiteral("P-2"));
    set->BuildLayersFromSite(site->GetId());
    const QString text = savedText(*set);
    ASSERT_EQ(childNames(text), QStringList({"id", "tag", "group", "calc_data"}));
    EXPECT_EQ(childNames(savedText(*row)),
              QStringList({"id", "tag", "columns", "comment", "site_id", "pos_name", "layers", "datas", "top_depth",
                           "top_soil_height", "top_soil_weight", "top_stress", "water_level"}));
    EXPECT_TRUE(text.contains(QStringLiteral("<tag>上載圧</tag>")));
    // The second location loses its required site reference.
    QString changed = text;
    // Searches again from one past the first hit to find the second reference. Its replacement has
    // the same eight characters, so the rest of the text keeps its place.
    const qsizetype second =
        changed.indexOf(QStringLiteral("<site_id"), changed.indexOf(QStringLiteral("<site_id")) + 1);
    ASSERT_GT(second, 0);
    changed.replace(second, 8, QStringLiteral("<site_xx"));
    // Load warnings add up in the manager, so the test compares with the count before the read and
    // not with zero.
    const int before = static_cast<int>(calcs()->GetLoadWarnings().size());
    auto read = readBack<TOverburdenStressCalcObject>(
        changed, [this] { return std::make_shared<TOverburdenStressCalcObject>(StressSheet()); });
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetDataCount(), 2);
    // The rows on both sides of the damaged one are read, and the warning names the location that
    // was lost.
    EXPECT_EQ(read->GetRow(0)->GetPosName(), QStringLiteral("No.1"));
    EXPECT_EQ(read->GetRow(1)->GetPosName(), QStringLiteral("No.1(2)"));
    ASSERT_EQ(calcs()->GetLoadWarnings().size(), before + 1);
    EXPECT_TRUE(calcs()->GetLoadWarnings().last().contains(QStringLiteral("P-2")));
}

TEST_F(OverburdenSiteTest, DamagedLocationValuesReadAsNoValue)
{
    row->SetTopStress(12.5);
    row->SetTopSoilHeight(1.5);
    const QString text = savedText(*row);
    auto make = [this] { return std::make_shared<TOverburdenStressCalcData>(set, QStringLiteral("layer")); };
    struct Damage {
        QString from;
        QString to;
    };
    // A number too large for a double, an empty element, plain text and a negative overflow all
    // have to end as no value and must not make the location unreadable.
    const Damage damages[] = {
        {QStringLiteral("<top_stress>12.5<"), QStringLiteral("<top_stress>1e999<")},
        {QStringLiteral("<top_stress>12.5<"), QStringLiteral("<top_stress><")},
        {QStringLiteral("<top_stress>12.5<"), QStringLiteral("<top_stress>abc<")},
        {QStringLiteral("<top_soil_height>1.5<"), QStringLiteral("<top_soil_height>-1e999<")},
    };
    for (const Damage& d : damages) {
        QString changed = text;
        changed.replace(d.from, d.to);
        ASSERT_NE(changed, text) << d.to.toStdString();
        auto read = readBack<TOverburdenStressCalcData>(changed, make);
        ASSERT_NE(read, nullptr) << d.to.toStdString();
        EXPECT_EQ(read->GetLayerCount(), 1);
        // An empty top stress or soil height adds nothing to the start of the sum. An infinity let
        // through from the file would spread into the stresses below.
        EXPECT_TRUE(std::isfinite(read->GetTopWholeStress())) << d.to.toStdString();
        if (d.from.startsWith(QStringLiteral("<top_stress")))
            EXPECT_FALSE(hasValue(read->GetTopStress())) << d.to.toStdString();
        else
            EXPECT_FALSE(hasValue(read->GetTopSoilHeight())) << d.to.toStdString();
    }
    // An empty position name of a site location takes the site's name.
    QString unnamed = text;
    unnamed.replace(QStringLiteral("<pos_name>No.1</pos_name>"), QStringLiteral("<pos_name></pos_name>"));
    ASSERT_NE(unnamed, text);
    auto read = readBack<TOverburdenStressCalcData>(unnamed, make);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetPosName(), QStringLiteral("No.1"));
}

TEST_F(OverburdenSiteTest, EntrySavesReopensAndSavesTheSameBytes)
{
    row->AddOutputDepth(quarn::TDepth(4.0));
    row->GetLayer(0)->SetComment(QStringLiteral("砂質"));
    row->SetTopSoilHeight(1.0);
    row->SetTopSoilWeight(16);
    row->CalculateColumns(false);
    // Kept as a number, since the row it comes from does not survive the reopen.
    const double whole = row->GetLayer(0)->GetWholeStress();
    set->AddPositionData(QStringLiteral("P-1"));
    ASSERT_TRUE(SaveAndReopen());
    const QString first = EntryText();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();

    auto* sheet = dynamic_cast<TOverburdenStressCalc*>(calcs()->FindByKind(101));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    TOverburdenStressCalcObject* read = sheet->GetStressObject(0);
    ASSERT_EQ(read->GetDataCount(), 2);
    TOverburdenStressCalcData* location = read->GetRow(0);
    EXPECT_TRUE(location->IsEnabled());
    ASSERT_EQ(location->GetLayerCount(), 1);
    ASSERT_EQ(location->GetEntryCount(), 1);
    EXPECT_EQ(location->GetLayer(0)->GetComment(), QStringLiteral("砂質"));
    EXPECT_DOUBLE_EQ(location->GetLayer(0)->GetWholeStress(), whole);
    EXPECT_EQ(location->GetEntry(0)->GetDepth().GetText(), QStringLiteral("4.00"));
    EXPECT_EQ(location->GetLayer(0)->GetLayerName(), QStringLiteral("A"));
    EXPECT_EQ(read->GetRow(1)->GetPosName(), QStringLiteral("P-1"));
    EXPECT_DOUBLE_EQ(location->GetTopSoilWeight(), 16);

    // Stored again unchanged; a second round gives the same bytes.
    const QString path = tempPath(QStringLiteral("second.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    const QString second = EntryText();
    // Only the length is compared with the first text. The bytes are compared between the second
    // and the third save, with a Clear and an Open between them.
    EXPECT_EQ(second.size(), first.size());
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("third.gxr"))));
    EXPECT_EQ(EntryText(), second);
}

TEST_F(OverburdenSiteTest, EntryKeptUnreadBeforeOpensAsTheSheet)
{
    const QString entry = QStringLiteral("calc/overburden_stress.xml");
    const QString path = tempPath(QStringLiteral("earlier.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    const QByteArray stored = EntryBytes(path, entry);
    ASSERT_FALSE(stored.isEmpty());
    {
        // A version without the sheet keeps the entry as it is.
        calc::TScopedCalcMaker without(std::vector<int32_t>{101}, [](int32_t) { return nullptr; });
        document()->Clear();
        ASSERT_TRUE(document()->Open(path));
        EXPECT_EQ(calcs()->FindByKind(101), nullptr);
        ASSERT_TRUE(document()->SaveToFile(path));
        // The entry has to be written back byte for byte, or the work in it would suffer from
        // passing through a program that cannot read it.
        EXPECT_EQ(EntryBytes(path, entry), stored);
    }
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    auto* sheet = dynamic_cast<TOverburdenStressCalc*>(calcs()->FindByKind(101));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    ASSERT_EQ(sheet->GetStressObject(0)->GetDataCount(), 1);
    EXPECT_EQ(sheet->GetStressObject(0)->GetRow(0)->GetLayerCount(), 1);

    // An entry the sheet cannot read is dropped and named; the rest opens.
    QString text = QString::fromUtf8(stored);
    const qsizetype at = text.indexOf(QStringLiteral("<calc_objects"));
    ASSERT_GT(at, 0);
    // Opening and closing tag are both renamed, so the XML stays well formed and what fails is the
    // sheet's own reading. The 13 characters are the opening bracket and the name.
    text.replace(at, 13, QStringLiteral("<calc_objectz"));
    text.replace(QStringLiteral("</calc_objects>"), QStringLiteral("</calc_objectz>"));
    ASSERT_TRUE(ReplaceEntry(path, entry, text.toUtf8()));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    // The damage stays with this one sheet: the unit-weight sheet is still opened, and the warning
    // gives the name of the entry.
    EXPECT_EQ(calcs()->FindByKind(101), nullptr);
    EXPECT_NE(calcs()->FindByKind(2), nullptr);
    EXPECT_TRUE(calcs()->GetLoadWarnings().join(u'\n').contains(QStringLiteral("overburden_stress.xml")))
        << calcs()->GetLoadWarnings().join(u'\n').toStdString();
}

// The unit-weight sheet is kept unread (an entry past the node count a sheet
// may have, written by another build). The overburden stress entries name
// its rows: a recalculation of the stress sheet keeps each link and the
// weight taken from its row (a row it could not find sent the entry looking
// for its layer's row again, which reset the link and blanked the weight and
// the stresses), and the save writes the stress sheet back as stored. A build
// that reads the unit-weight sheet finds the rows again.
TEST_F(OverburdenLocationTest, LinksIntoAKeptUnitWeightSheetStayThroughARecalculation)
{
    const QString stressEntry = QStringLiteral("calc/overburden_stress.xml");
    const QString weightEntry = QStringLiteral("calc/unit_volume_weight.xml");
    const QString path = tempPath(QStringLiteral("kept.gxr"));
    // Ids left free by deleted sites: an open that renumbers would move
    // every id after them.
    for (int i = 0; i < 30; ++i)
        GetCurrentProjectSiteManager()->DeleteSite(AddSite(QStringLiteral("gone"))->GetId());
    TLayer* a = Layer(QStringLiteral("A"));
    TLayer* b = Layer(QStringLiteral("B"));
    // The ids are copied out because the rows are gone after the Clear, while the links are
    // compared with these numbers later.
    const int32_t weightA = UnitWeightRow(a, 18)->GetId();
    const int32_t weightB = UnitWeightRow(b, 19)->GetId();
    // Rows of further layers make the unit-weight sheet the largest entry.
    for (int i = 0; i < 40; ++i)
        UnitWeightRow(Layer(QStringLiteral("L%1").arg(i)), 15 + i % 5);
    TSite* site = SiteWithLayers(QStringLiteral("No.1"), {{a, 5.0}, {b, 8.0}}, 3.0);
    calc::TOverburdenStressCalcObject* set = AddStressSet();
    auto* row = dynamic_cast<TOverburdenStressCalcData*>(set->FindDataById(set->BuildLayersFromSite(site->GetId())));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetLayerCount(), 2);
    ASSERT_EQ(row->GetLayer(0)->GetUnitWeightDataId(), weightA);
    ASSERT_EQ(row->GetLayer(1)->GetUnitWeightDataId(), weightB);
    // 18 above the water, 19 + 1 saturated below it.
    const double whole = row->GetLayer(1)->GetWholeStress();
    ASSERT_NEAR(whole, 18 * 3 + 19 * 2 + 20 * 3, 1e-9);
    ASSERT_TRUE(document()->SaveToFile(path));
    const QByteArray stressAsStored = EntryBytes(path, stressEntry);
    const QByteArray written = EntryBytes(path, weightEntry);
    ASSERT_FALSE(stressAsStored.isEmpty());
    ASSERT_FALSE(written.isEmpty());
    // The ceiling is derived from the size actually written, so the test does not depend on how
    // many nodes a row takes.
    const qint64 nodes = quarn::MeasureWrittenXml(written).nodes;
    for (const auto& [name, bytes] : testsupport::SavedEntries(path)) {
        if (name != weightEntry && name.startsWith(u"calc/")) {
            // The other sheets must stay below the limit set next, so that it stops the
            // unit-weight sheet alone.
            ASSERT_LT(quarn::MeasureWrittenXml(bytes).nodes, nodes - 1) << name.toStdString();
        }
    }
    struct TDefaultCeilings {
        // Puts the ceilings back when the test ends, also when an ASSERT leaves it early, so later
        // tests do not run with the lowered limit.
        ~TDefaultCeilings() { TDataManager::SetRegistryEntryCeilings(0, 0); }
    } defaults;
    TDataManager::SetRegistryEntryCeilings(0, nodes - 1);

    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    // Confirms the setup: the unit-weight sheet was not opened, so the links of the stress sheet
    // point to rows that are not there.
    ASSERT_EQ(calcs()->FindByKind(2), nullptr);
    auto* sheet = dynamic_cast<TOverburdenStressCalc*>(calcs()->FindByKind(101));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    TOverburdenStressCalcObject* read = sheet->GetStressObject(0);
    ASSERT_EQ(read->GetDataCount(), 1);
    // The whole sheet, the single data set and the broadcast are three ways into the calculation,
    // and none of them may drop a link.
    sheet->Recalculate({});
    read->Recalculate();
    sheet->OnDataChanged(2, kUnitWeight);
    TOverburdenStressCalcData* location = read->GetRow(0);
    ASSERT_EQ(location->GetLayerCount(), 2);
    const int32_t weights[] = {weightA, weightB};
    for (int i = 0; i < 2; ++i) {
        TOsLayer* entry = location->GetLayer(i);
        EXPECT_EQ(entry->GetSettingMethod(), ecSettingMethod::layer) << i;
        // The ids are the ones from before the save, so this open has not renumbered them. A
        // renumbering would break the links into the sheet kept as bytes.
        EXPECT_EQ(entry->GetUnitWeightDataId(), weights[i]) << i;
        EXPECT_DOUBLE_EQ(entry->GetUnitWeight(), 18 + i) << i;
    }
    EXPECT_NEAR(location->GetLayer(1)->GetWholeStress(), whole, 1e-9);
    ASSERT_TRUE(document()->SaveToFile(path));
    EXPECT_EQ(EntryBytes(path, stressEntry), stressAsStored);
    EXPECT_EQ(EntryBytes(path, weightEntry), written);

    // A build that reads the unit-weight sheet: the links name its rows, and
    // a new weight of a row reaches the stresses.
    TDataManager::SetRegistryEntryCeilings(0, 0);
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    ASSERT_NE(calcs()->FindByKind(2), nullptr);
    sheet = dynamic_cast<TOverburdenStressCalc*>(calcs()->FindByKind(101));
    ASSERT_NE(sheet, nullptr);
    location = sheet->GetStressObject(0)->GetRow(0);
    ASSERT_EQ(location->GetLayerCount(), 2);
    // The open renumbers the ids of a file read whole.
    a = Layer(QStringLiteral("A"));
    b = Layer(QStringLiteral("B"));
    // For a layer that already has a row, UnitWeightRow hands back that same row and sets its
    // weight, which is also how the 17 gets in below.
    EXPECT_EQ(location->GetLayer(0)->GetUnitWeightDataId(), UnitWeightRow(a, 18)->GetId());
    EXPECT_EQ(location->GetLayer(1)->GetUnitWeightDataId(), UnitWeightRow(b, 19)->GetId());
    UnitWeightRow(a, 17);
    EXPECT_DOUBLE_EQ(location->GetLayer(0)->GetUnitWeight(), 17);
    // A is 5 m thick, and 1 less in its wet weight lowers its saturated weight by 1 as well, so
    // the stress at the foot of B falls by 5.
    EXPECT_NEAR(location->GetLayer(1)->GetWholeStress(), whole - 5, 1e-9);
}

TEST_F(OverburdenSiteTest, TakeInKeepsTheLocations)
{
    row->GetLayer(0)->SetComment(QStringLiteral("確認"));
    row->AddLayer(TypedEntry(row, 8, 17));
    TImportHooks hooks;
    // Stands in for the real reader: it ignores the path and adds one site to the first project of
    // the copy, so the named file need not exist.
    hooks.ImportBoringLogFile = [](const QString&, TDataManager* copy) {
        TProjectSiteManager* sites = copy->GetProjectSiteManager();
        return sites->AddSite(sites->GetProject(0)->GetId()) != nullptr;
    };
    SetImportHooks(hooks);
    const bool imported = document()->ImportBoringLogFile(tempPath(QStringLiteral("x.xml")));
    // The hooks are removed before the result is checked, because a failed ASSERT would leave the
    // test and keep them set for the following ones.
    SetImportHooks({});
    ASSERT_TRUE(imported);
    // Fetched again from the sheet: the document has been replaced by the copy, and set and row
    // from SetUp belong to the old one.
    TOverburdenStressCalcObject* taken = StressSheet()->GetStressObject(0);
    ASSERT_NE(taken, nullptr);
    ASSERT_EQ(taken->GetDataCount(), 1);
    TOverburdenStressCalcData* location = taken->GetRow(0);
    ASSERT_EQ(location->GetLayerCount(), 2);
    EXPECT_EQ(location->GetLayer(0)->GetComment(), QStringLiteral("確認"));
    EXPECT_TRUE(location->GetLayer(1)->IsUserDepth());
    EXPECT_DOUBLE_EQ(location->GetLayer(1)->GetUnitWeight(), 17);
    // The references live on in the document taken over (its layers are
    // new objects).
    auto* weight = dynamic_cast<calc::TUnitVolumeWeightCalcData*>(
        UnitWeightSet()->FindDataByLayer(Layer(QStringLiteral("A"))->GetId()));
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(location->GetLayer(0)->GetUnitWeightDataId(), weight->GetId());
    // Shows that the link is live and not just the right number: a new weight in the row gives 20
    // × 3 + 21 × 2 = 102.
    weight->GetUserColumn()->SetUserValue(20);
    EXPECT_DOUBLE_EQ(location->GetLayer(0)->GetUnitWeight(), 20);
    EXPECT_NEAR(location->GetLayer(0)->GetWholeStress(), 20 * 3 + 21 * 2, 1e-9);
}

TEST_F(OverburdenSiteTest, SettersMarkTheDocumentOnlyForANewValue)
{
    TOsLayer* entry = row->GetLayer(0);
    // In each step, same sets the value already held and must leave the document unmodified, while
    // changed sets a new one. A null changed means that there is only the first half.
    struct Step {
        const char* name;
        std::function<void()> same;
        std::function<void()> changed;
    };
    // The steps share one row and one entry and run in order. By the user_weight step, for
    // instance, the entry has already been switched to the user method by the step before it.
    const Step steps[] = {
        {"pos_name", [&] { row->SetPosName(row->GetPosName()); }, [&] { row->SetPosName(QStringLiteral("B")); }},
        {"site", [&] { row->SetSite(site->GetId()); }, nullptr},
        {"top_depth", [&] { row->SetTopDepth(quarn::TDepth(0.0)); }, [&] { row->SetTopDepth(quarn::TDepth(0.5)); }},
        {"water_level", [&] { row->SetWaterLevel(quarn::TDepth(3.0)); },
         [&] { row->SetWaterLevel(quarn::TDepth(2.0)); }},
        {"top_stress", [&] { row->SetTopStress(kNone); }, [&] { row->SetTopStress(5); }},
        {"top_soil_height", [&] { row->SetTopSoilHeight(kNone); }, [&] { row->SetTopSoilHeight(1); }},
        {"top_soil_weight", [&] { row->SetTopSoilWeight(kNone); }, [&] { row->SetTopSoilWeight(16); }},
        {"setting_method", [&] { entry->SetSettingMethod(ecSettingMethod::layer); },
         [&] { entry->SetSettingMethod(ecSettingMethod::user); }},
        {"user_weight", [&] { entry->SetUserUnitWeight(entry->GetUnitWeight()); },
         [&] { entry->SetUserUnitWeight(15); }},
        {"user_weight2", [&] { entry->SetUserSaturatedWeight(false); }, [&] { entry->SetSaturatedWeight(21); }},
        {"layer_depth", [&] { entry->SetLayerDepthId(entry->GetLayerDepthId()); },
         [&] { entry->SetUserLowerDepth(nullptr, quarn::TDepth(4.5)); }},
        {"comment", [&] { entry->SetComment(entry->GetComment()); }, [&] { entry->SetComment(QStringLiteral("x")); }},
        {"remove", [&] { set->RemoveDataAt(5); }, nullptr},
    };
    for (const Step& step : steps) {
        // Cleared before each step, so a mark left by the previous change cannot be taken for one
        // made by this step.
        document()->SetModified(false);
        step.same();
        EXPECT_FALSE(document()->IsModified()) << step.name;
        if (!step.changed)
            continue;
        step.changed();
        EXPECT_TRUE(document()->IsModified()) << step.name;
    }
    // Inputs that are no finite number are no value.
    row->SetTopStress(std::numeric_limits<double>::infinity());
    EXPECT_FALSE(hasValue(row->GetTopStress()));
    entry->SetUserUnitWeight(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(hasValue(entry->GetUnitWeight()));
}

TEST_F(OverburdenSiteTest, FactoryMakesTheSheetOfKind101)
{
    std::shared_ptr<calc::TBasicCalc> made = calc::CreateCalc(101);
    ASSERT_NE(dynamic_cast<TOverburdenStressCalc*>(made.get()), nullptr);
    // The element name matches the name of the sheet's entry in the project file,
    // calc/overburden_stress.xml.
    EXPECT_EQ(made->GetElementName(), QStringLiteral("overburden_stress"));
    // The copy is made through the base type and must still be a stress sheet, not a plain base
    // object.
    auto copy = made->Clone();
    EXPECT_NE(dynamic_cast<TOverburdenStressCalc*>(copy.get()), nullptr);
}

} // namespace
} // namespace calctest
