// Collecting the facts of a layer out of the sites of a data set: ranges,
// blocks, colours, articles, N values, the sums and the texts.

#include "Stratatestsupport.h"

#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Site.h"

#include <cmath>

using namespace stratatest;
using stratagraphy::TBlockCollection;
using stratagraphy::TLayerInformationData;
using stratagraphy::TThicknessEntry;

namespace {

// Depths are held as their printed texts, so a comparison also covers the two decimals, as in
// "1.50". The defaulted operator lets whole lists be compared at once.
struct Block {
    QString top;
    QString bottom;
    QString soil;
    bool operator==(const Block&) const = default;
};

// GoogleTest prints a block through this when a comparison fails, for example as 0.00-1.50 sand.
std::ostream& operator<<(std::ostream& out, const Block& b)
{
    return out << b.top.toStdString() << "-" << b.bottom.toStdString() << " " << b.soil.toStdString();
}

// The texts are copied out, so a list taken before a change can still be compared after the data
// has been collected again.
std::vector<Block> blocksOf(const TLayerInformationData& data)
{
    std::vector<Block> blocks;
    for (int i = 0; i < data.GetBlockCount(); ++i) {
        const TBlockCollection* b = data.GetBlock(i);
        blocks.push_back({b->GetStDepth().GetText(), b->GetEdDepth().GetText(), b->GetSoilName()});
    }
    return blocks;
}

class CollectionTest : public StrataTest {
protected:
    // The first call adds the layer and later calls find the same one by name. A test that clears
    // the document has to call it again to get a layer of the new content.
    TLayer* A() { return strata()->FindOrAddLayerByName(QStringLiteral("A")); }
    TLayer* B() { return strata()->FindOrAddLayerByName(QStringLiteral("B")); }
};

} // namespace

TEST_F(CollectionTest, TheRangesOfALayerInASite)
{
    const int32_t a = A()->GetId();
    const int32_t b = B()->GetId();
    // A boundary holds only a lower depth; its top is the depth of the boundary before it, or 0.00
    // for the first. So A 2, B 5, A 8 gives A the ranges 0 to 2 and 5 to 8. Ranges of the same
    // layer that touch are joined: A 2, A 4 is one range from 0 to 4. A boundary without depth is
    // passed over, both as an end and as the top of the next one.
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, QString>> boundaries;
        std::vector<std::pair<QString, QString>> ranges;
    };
    const Case cases[] = {
        {"A 2, B 5, A 8", {{a, "2"}, {b, "5"}, {a, "8"}}, {{"0.00", "2.00"}, {"5.00", "8.00"}}},
        {"A 2, A 4", {{a, "2"}, {a, "4"}}, {{"0.00", "4.00"}}},
        {"no boundary of A", {{b, "3"}}, {}},
        {"a boundary without depth takes no part", {{b, ""}, {a, "3"}}, {{"0.00", "3.00"}}},
        {"nor is it the depth before", {{a, "2"}, {b, ""}, {b, "4"}, {a, "6"}}, {{"0.00", "2.00"}, {"4.00", "6.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sites pile up in one document here, which does no harm because the ranges are asked
        // of a single site.
        TSite* site = AddSite(QString::fromLatin1(c.what));
        AddLayerDepths(site, c.boundaries);
        std::vector<std::pair<QString, QString>> ranges;
        for (const auto& [top, bottom] : TLayerInformationData::GetLayerRanges(a, *site))
            ranges.emplace_back(top.GetText(), bottom.GetText());
        EXPECT_EQ(ranges, c.ranges);
    }
}

TEST_F(CollectionTest, BlocksFollowTheRockSoilBoundariesInsideTheRanges)
{
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QString>> rockSoils;
        std::vector<Block> blocks;
    };
    // Layer A runs from 0 to 4 in these cases. Clay from 1.5 to 6 is therefore cut at 4, and where
    // the records stop at 1.5 the rest of the layer gets no block. In the last case silt would run
    // from 3 to 2 and is dropped, but its depth still becomes the top of the clay, which starts at
    // 2.00.
    const Case cases[] = {
        {"sand 1.5, clay 6", {{"sand", "1.5"}, {"clay", "6"}}, {{"0.00", "1.50", "sand"}, {"1.50", "4.00", "clay"}}},
        {"ends above the range", {{"sand", "1.5"}}, {{"0.00", "1.50", "sand"}}},
        {"a record without depth makes no overlapping block",
         {{"sand", "1.5"}, {"gravel", ""}, {"clay", "6"}},
         {{"0.00", "1.50", "sand"}, {"1.50", "4.00", "clay"}}},
        {"records out of order make no empty block",
         {{"sand", "3"}, {"silt", "2"}, {"clay", "6"}},
         {{"0.00", "3.00", "sand"}, {"2.00", "4.00", "clay"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts from an empty document, so the layer and the site are made anew after
        // this, and the collected data holds the blocks of one site only.
        document()->Clear();
        TLayer* layer = A();
        TSite* site = AddSite(QStringLiteral("B-1"));
        AddLayerDepths(site, {{layer->GetId(), QStringLiteral("4")}});
        AddRockSoils(site, c.rockSoils);
        TLayerInformationData* data = CollectWhole(layer);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(blocksOf(*data), c.blocks);
    }
}

TEST_F(CollectionTest, NValuesGoToEveryBlockTheirRowOverlaps)
{
    // N is the count scaled to a length of 300: a count of 50 over 150 gives 100. A row that
    // overlaps a block but has no count, or a length of 0 or less, still adds an entry, one
    // without a value. An empty list means that no row overlaps the block. The row from 1.4 to 1.7
    // crosses the border at 1.5 and goes to both blocks, while one that starts at 4.0 only touches
    // the bottom of the layer and goes to neither.
    struct Case {
        const char* what;
        QString top, bottom, count, length;
        std::vector<double> first;  // N of block 0-1.5
        std::vector<double> second; // N of block 1.5-4
    };
    const double none = quarn::NoValueDouble;
    const Case cases[] = {
        {"count 10, length 300", "1.0", "1.3", "10", "300", {10.0}, {}},
        {"count 50, length 150", "1.0", "1.3", "50", "150", {100.0}, {}},
        {"length 0", "1.0", "1.3", "50", "0", {none}, {}},
        {"a negative length", "1.0", "1.3", "50", "-30", {none}, {}},
        {"no count", "1.0", "1.3", "", "300", {none}, {}},
        {"1.4 to 1.7 feeds both blocks", "1.4", "1.7", "20", "300", {20.0}, {20.0}},
        {"below the layer", "4.0", "4.3", "20", "300", {}, {}},
        {"a row without depth lies nowhere", "", "1.3", "20", "300", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document()->Clear();
        TLayer* layer = A();
        // The site needs an original record, even one with no colours and no articles, because N
        // values are not gathered for a site without it.
        TSite* site = AddBoringSite(QStringLiteral("B-1"), BoringLogXml({}, {}));
        ASSERT_NE(site, nullptr);
        AddLayerDepths(site, {{layer->GetId(), QStringLiteral("4")}});
        AddRockSoils(site,
                     {{QStringLiteral("sand"), QStringLiteral("1.5")}, {QStringLiteral("clay"), QStringLiteral("6")}});
        AddSpt(site, c.top, c.bottom, c.count, c.length);
        TLayerInformationData* data = CollectWhole(layer);
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(data->GetBlockCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const std::vector<double>& expected = i == 0 ? c.first : c.second;
            const std::vector<double>& got = data->GetBlock(i)->GetNValues();
            // The sizes must agree before the loop below reads both lists by the same index.
            ASSERT_EQ(got.size(), expected.size()) << "block " << i;
            for (size_t k = 0; k < got.size(); ++k) {
                // An entry without a value is recognised by IsNoValueDouble, so such a place in
                // the list must match as well as the numbers do.
                if (quarn::IsNoValueDouble(expected[k]))
                    EXPECT_TRUE(quarn::IsNoValueDouble(got[k]));
                else
                    EXPECT_DOUBLE_EQ(got[k], expected[k]);
            }
        }
    }
}

TEST_F(CollectionTest, ASiteWithoutOriginalRecordGetsNoNValues)
{
    TLayer* layer = A();
    TSite* site = AddSite(QStringLiteral("B-1"));
    AddLayerDepths(site, {{layer->GetId(), QStringLiteral("4")}});
    AddRockSoils(site, {{QStringLiteral("sand"), QStringLiteral("4")}});
    // In a site with an original record this row would give an N value of 10; here it must leave
    // no entry at all, not even one without a value.
    AddSpt(site, QStringLiteral("1.0"), QStringLiteral("1.3"), QStringLiteral("10"), QStringLiteral("300"));
    TLayerInformationData* data = CollectWhole(layer);
    ASSERT_EQ(data->GetBlockCount(), 1);
    EXPECT_TRUE(data->GetBlock(0)->GetNValues().empty());
    EXPECT_EQ(data->GetNumOfSpt(), 0);
}

TEST_F(CollectionTest, TheNValueStatistics)
{
    // The deviation is that of a sample, divided by the count less one: for 10, 20, 30 the squares
    // add up to 200, over 2 is 100, and the root is 10. A single value has none. For 15000 and
    // 30000 both lie 7500 from the mean, which gives the root of 2 times 7500. These large values
    // would also expose a minimum search that starts from a fixed bound below 15000.
    struct Case {
        const char* what;
        std::vector<QString> counts; // length 300, rows 1.0-1.3 in one block
        double min, max, mean, sdev;
        int count;
    };
    const double none = quarn::NoValueDouble;
    const Case cases[] = {
        {"10, 20, 30", {"10", "20", "30"}, 10, 30, 20, 10.0, 3},
        {"a single 15", {"15"}, 15, 15, 15, none, 1},
        {"none counted", {""}, none, none, none, none, 0},
        {"above ten thousand", {"15000", "30000"}, 15000, 30000, 22500, std::sqrt(2.0) * 7500, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document()->Clear();
        TLayer* layer = A();
        TSite* site = AddBoringSite(QStringLiteral("B-1"), BoringLogXml({}, {}));
        AddLayerDepths(site, {{layer->GetId(), QStringLiteral("4")}});
        AddRockSoils(site, {{QStringLiteral("sand"), QStringLiteral("4")}});
        // The rows share the same depths, and each one still adds its own value. With a length of
        // 300 the N value equals the count.
        for (const QString& count : c.counts)
            AddSpt(site, QStringLiteral("1.0"), QStringLiteral("1.3"), count, QStringLiteral("300"));
        TLayerInformationData* data = CollectWhole(layer);
        ASSERT_NE(data, nullptr);
        // Only entries with a value are counted, so a row without a count leaves this at 0.
        EXPECT_EQ(data->GetNumOfSpt(), c.count);
        const std::pair<double, double> figures[] = {{data->GetMinNValue(), c.min},
                                                     {data->GetMaxNValue(), c.max},
                                                     {data->GetAverageNValue(), c.mean},
                                                     {data->GetSDevNValue(), c.sdev}};
        for (const auto& [got, expected] : figures) {
            if (quarn::IsNoValueDouble(expected))
                EXPECT_TRUE(quarn::IsNoValueDouble(got)) << got;
            else
                EXPECT_NEAR(got, expected, 1e-9);
        }
    }
}

TEST_F(CollectionTest, ColoursAndArticlesOfTheStoredLogFallInsideTheBlocks)
{
    TLayer* layer = A();
    // A colour is stored with its lower depth, an article with top and bottom. This gives 褐 from 0
    // to 1, 灰 from 1 to 3 and 褐 from 3 to 6; the entries that lack a depth are left out. The
    // article from 0.50 to 2.00 crosses the border of the two blocks at 1.5.
    TSite* site =
        AddBoringSite(QStringLiteral("B-1"),
                      BoringLogXml({{"1.00", "褐"}, {"", "無"}, {"3.00", "灰"}, {"6.00", "褐"}},
                                   {{"0.50", "2.00", "貝殻\\n混入"}, {"3.50", "5.00", "礫"}, {"", "1.00", "無"}}));
    ASSERT_NE(site, nullptr);
    AddLayerDepths(site, {{layer->GetId(), QStringLiteral("4")}});
    AddRockSoils(site,
                 {{QStringLiteral("sand"), QStringLiteral("1.5")}, {QStringLiteral("clay"), QStringLiteral("6")}});
    TLayerInformationData* data = CollectWhole(layer);
    ASSERT_EQ(data->GetBlockCount(), 2);
    // Reading the stored log must raise no message; if one appears, its text is shown with the
    // failure.
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().messages().join(u'|').toStdString();

    const TBlockCollection* sand = data->GetBlock(0);
    const TBlockCollection* clay = data->GetBlock(1);
    // The sand block ends at 1.5, so it takes all of the first 褐 and the upper half metre of the
    // 灰. The clay block gets the rest of the 灰 and the second 褐, cut at 4.00 where the layer ends.
    ASSERT_EQ(sand->GetColors().GetCount(), 2);
    EXPECT_EQ(sand->GetColors().GetItem(0).TopDepth.GetText(), QStringLiteral("0.00"));
    EXPECT_EQ(sand->GetColors().GetItem(0).Depth.GetText(), QStringLiteral("1.00"));
    EXPECT_EQ(sand->GetColors().GetItem(1).TopDepth.GetText(), QStringLiteral("1.00"));
    EXPECT_EQ(sand->GetColors().GetItem(1).Depth.GetText(), QStringLiteral("1.50"));
    EXPECT_EQ(sand->GetColorsText(), QStringLiteral("褐,灰"));
    ASSERT_EQ(clay->GetColors().GetCount(), 2);
    EXPECT_EQ(clay->GetColors().GetItem(1).TopDepth.GetText(), QStringLiteral("3.00"));
    EXPECT_EQ(clay->GetColors().GetItem(1).Depth.GetText(), QStringLiteral("4.00"));
    EXPECT_EQ(clay->GetColorsText(), QStringLiteral("灰,褐"));

    ASSERT_EQ(sand->GetObservedArticles().GetCount(), 1);
    // The article is cut at the bottom of its block, from 2.00 to 1.50.
    EXPECT_EQ(sand->GetObservedArticles().GetItem(0).Depth.GetText(), QStringLiteral("1.50"));
    // The log holds a backslash followed by n; the text view turns the pair into a CR LF line
    // break.
    EXPECT_EQ(sand->GetObservedArticlesText(), QStringLiteral("貝殻\r\n混入"));
    ASSERT_EQ(clay->GetObservedArticles().GetCount(), 2);
    EXPECT_EQ(clay->GetObservedArticlesText(), QStringLiteral("貝殻\r\n混入\r\n礫"));

    // Colour thicknesses: 褐 1.0 + 1.0, 灰 0.5 + 1.5 of a total of 4.
    EXPECT_EQ(data->GetComputedMajorColors(), QStringLiteral("褐,灰"));
}

TEST_F(CollectionTest, AnUnreadableStoredLogGivesBlocksWithoutColoursQuietly)
{
    TLayer* layer = A();
    // The site is made even though these bytes cannot be read as a log.
    TSite* site = AddBoringSite(QStringLiteral("B-1"), QByteArray("not a log"));
    ASSERT_NE(site, nullptr);
    AddLayerDepths(site, {{layer->GetId(), QStringLiteral("4")}});
    AddRockSoils(site, {{QStringLiteral("sand"), QStringLiteral("4")}});
    messages().clear();
    TLayerInformationData* data = CollectWhole(layer);
    // Blocks come from the boundaries and rock/soil records of the site, not from its log, so the
    // block is still there and only its colours and articles are lacking.
    ASSERT_EQ(data->GetBlockCount(), 1);
    EXPECT_EQ(data->GetBlock(0)->GetColors().GetCount(), 0);
    EXPECT_EQ(data->GetBlock(0)->GetObservedArticles().GetCount(), 0);
}

TEST_F(CollectionTest, TheMajorTexts)
{
    using Entries = std::vector<TThicknessEntry>;
    struct Case {
        const char* what;
        Entries entries;
        double total;
        QString text;
    };
    // Entries of at least a fifth of the total are named, thickest first, with equal ones in list
    // order. If none gets that far, the five thickest are named: of 9.5 a fifth is 1.9, and the
    // thickest has 1.8. In doubles 0.6 / 3.0 comes out just below 0.2, so the comparison needs a
    // small tolerance. A total of 0 has no shares to compare and must not upset the selection.
    const Case cases[] = {
        {"sand 6, clay 3, silt 1", {{"sand", 6}, {"clay", 3}, {"silt", 1}}, 10, "sand,clay"},
        {"two of exactly a fifth, in list order", {{"a", 2}, {"b", 2}, {"c", 6}}, 10, "c,a,b"},
        {"a fifth up to the noise of depths", {{"a", 0.6}, {"b", 2.4}}, 3.0, "b,a"},
        {"none reaches a fifth: the five thickest",
         {{"a", 1.0}, {"b", 1.5}, {"c", 1.2}, {"d", 1.8}, {"e", 1.1}, {"f", 1.6}, {"g", 1.3}},
         9.5,
         "d,f,b,g,c"},
        {"equal thicknesses keep their order",
         {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}},
         6,
         "a,b,c,d,e"},
        {"a total of 0 selects by thickness", {{"a", 0}, {"b", 0}}, 0, "a,b"},
        {"nothing", {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TLayerInformationData::BuildMajorText(c.entries, c.total), c.text);
    }
}

TEST_F(CollectionTest, SumsTextsAndTheUsersOwnText)
{
    TLayer* layer = A();
    TSite* one = AddSite(QStringLiteral("B-1"), QStringLiteral("12.30"), 0.0);
    TSite* two = AddSite(QStringLiteral("B-2"), QStringLiteral("20.00"), 0.0);
    AddLayerDepths(one, {{layer->GetId(), QStringLiteral("10")}});
    AddRockSoils(one, {{QStringLiteral("sand"), QStringLiteral("6")},
                       {QStringLiteral("clay"), QStringLiteral("9")},
                       {QStringLiteral("silt"), QStringLiteral("10")}});
    AddLayerDepths(two, {{layer->GetId(), QStringLiteral("4")}});
    AddRockSoils(two, {{QStringLiteral("sand"), QStringLiteral("4")}});
    TLayerInformationData* data = CollectWhole(layer);
    // Three blocks come from B-1 and one from B-2; the sand of the two sites is not joined into
    // one block.
    ASSERT_EQ(data->GetBlockCount(), 4);
    // 14 m over the two sites.
    EXPECT_DOUBLE_EQ(data->GetAverageHeight(), 7.0);
    // The tops lie at 12.30 and 20.00, and the highest counts. The bottoms lie at 12.30 - 10 =
    // 2.30 and 20.00 - 4 = 16.00, and the lowest counts. Both are shown without decimals.
    EXPECT_EQ(data->GetTopElevation().GetText(), QStringLiteral("20"));
    EXPECT_EQ(data->GetBottomElevation().GetText(), QStringLiteral("2"));
    // Thickness is added up by soil over both sites: sand 6 + 4 = 10, clay 3, silt 1 of 14. Clay
    // has about 0.21 and passes the limit of a fifth, silt with 0.07 does not.
    EXPECT_EQ(data->GetComputedMajorSoils(), QStringLiteral("sand,clay"));
    EXPECT_EQ(data->GetMajorSoils(), QStringLiteral("sand,clay"));

    // A text set by the user takes the place of the computed one and survives a new collection.
    // The computed text is kept beside it and stays readable on its own.
    data->SetMajorSoils(QStringLiteral("利用者の土"));
    data->Collect();
    EXPECT_EQ(data->GetMajorSoils(), QStringLiteral("利用者の土"));
    EXPECT_EQ(data->GetComputedMajorSoils(), QStringLiteral("sand,clay"));
}

TEST_F(CollectionTest, TheElevationsOfALayerByTheAngleOfItsBoring)
{
    struct Case {
        const char* what;
        double angle;
        QString top, bottom;
    };
    // The site lies at 12.30 and the layer is 4 thick, so a vertical boring gives 12.30 and 8.30,
    // shown as 12 and 8. Both 0 and 90 must lead there. Without an angle a depth cannot be turned
    // into an elevation, and both texts stay empty.
    const Case cases[] = {
        {"0 is vertical", 0.0, "12", "8"},
        {"90 is vertical", 90.0, "12", "8"},
        {"no angle: no elevation", quarn::NoValueDouble, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document()->Clear();
        TLayer* layer = A();
        TSite* site = AddSite(QStringLiteral("B-1"), QStringLiteral("12.30"), c.angle);
        AddLayerDepths(site, {{layer->GetId(), QStringLiteral("4")}});
        AddRockSoils(site,
                     {{QStringLiteral("sand"), QStringLiteral("1.5")}, {QStringLiteral("clay"), QStringLiteral("4")}});
        TLayerInformationData* data = CollectWhole(layer);
        ASSERT_EQ(data->GetBlockCount(), 2);
        EXPECT_EQ(data->GetTopElevation().GetText(), c.top);
        EXPECT_EQ(data->GetBottomElevation().GetText(), c.bottom);
        EXPECT_DOUBLE_EQ(data->GetAverageHeight(), 4.0) << "thickness counts without elevation";
    }
}

TEST_F(CollectionTest, ADataSetThatNamesAMissingSiteStillSumsItsOtherSites)
{
    TLayer* layer = A();
    group::TGroup* set = GetCurrentGroupManager()->AddGroup();
    TSite* site = AddSite(QStringLiteral("B-1"));
    AddLayerDepths(site, {{layer->GetId(), QStringLiteral("3")}});
    AddRockSoils(site, {{QStringLiteral("sand"), QStringLiteral("3")}});
    // The id that belongs to no site comes first, so the collection has to go on past it to reach
    // the real site.
    set->AddSite(987654);
    set->AddSite(site->GetId());

    auto* object = new stratagraphy::TLayerInformationObject(information());
    object->SetGroupId(set->GetId());
    information()->AddObject(object);
    TLayerInformationData* data = object->FindData(layer->GetId());
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->Collect());
    EXPECT_EQ(data->GetBlockCount(), 1);
    // The mean divides by the sites that gave blocks: 3 over 1 site, not over the 2 ids in the
    // set.
    EXPECT_DOUBLE_EQ(data->GetAverageHeight(), 3.0);
    EXPECT_EQ(data->GetMajorSoils(), QStringLiteral("sand"));
}

TEST_F(CollectionTest, CollectChangesNothingWithoutItsLayerOrDataSet)
{
    TLayer* layer = A();
    TSite* site = AddSite(QStringLiteral("B-1"));
    AddLayerDepths(site, {{layer->GetId(), QStringLiteral("3")}});
    AddRockSoils(site, {{QStringLiteral("sand"), QStringLiteral("3")}});
    TLayerInformationData* data = CollectWhole(layer);
    ASSERT_EQ(data->GetBlockCount(), 1);
    EXPECT_FALSE(data->IsLayerValid(987654));
    EXPECT_TRUE(data->IsLayerValid(layer->GetId()));
    // The id exists in the document but belongs to something else, so being known there is not
    // enough.
    EXPECT_FALSE(data->IsLayerValid(site->GetId())) << "a site is no layer";

    // Taking the layers away makes the next collection fail. It must return false before it
    // touches the blocks, so the one collected earlier remains. Only the data is used from here
    // on, not the layer pointer.
    strata()->GetLayerManager().SetLayers({});
    EXPECT_FALSE(data->Collect());
    EXPECT_EQ(data->GetBlockCount(), 1);
    EXPECT_FALSE(data->OnLayerChanged(3));
}

TEST_F(CollectionTest, ASiteChangeReplacesThatSitesBlocksInPlace)
{
    TLayer* layer = A();
    std::vector<TSite*> sites;
    // The site name serves as the soil name too, so a block list shows which site each block came
    // from and in which order.
    for (const char* name : {"S1", "S2", "S3"}) {
        TSite* site = AddSite(QString::fromLatin1(name));
        AddLayerDepths(site, {{layer->GetId(), QStringLiteral("2")}});
        AddRockSoils(site, {{QString::fromLatin1(name), QStringLiteral("2")}});
        sites.push_back(site);
    }
    TLayerInformationData* data = CollectWhole(layer);
    ASSERT_EQ(blocksOf(*data),
              (std::vector<Block>{{"0.00", "2.00", "S1"}, {"0.00", "2.00", "S2"}, {"0.00", "2.00", "S3"}}));

    // S2 now has two rock/soil layers within the layer.
    TSite* changed = sites[1];
    // The soil record down to 5 alone would add nothing, as the layer of this site ends at 2. The
    // new boundary at 4 belongs to the same layer and joins with the old one to a range from 0 to
    // 4, which cuts "below" to 2.00 to 4.00.
    AddRockSoils(changed, {{QStringLiteral("below"), QStringLiteral("5")}});
    auto boundary = std::make_shared<TLayerDepth>(changed);
    boundary->SetLayerId(layer->GetId());
    boundary->SetLowerDepth(quarn::TDepth(QStringLiteral("4")));
    changed->AddLayerDepth(boundary);
    // Code 2 collects only the named site again. Its two new blocks must stand where its old one
    // stood, between S1 and S3, and not at the end of the list.
    ASSERT_TRUE(data->OnSiteChanged(2, changed->GetId()));
    EXPECT_EQ(blocksOf(*data),
              (std::vector<Block>{
                  {"0.00", "2.00", "S1"}, {"0.00", "2.00", "S2"}, {"2.00", "4.00", "below"}, {"0.00", "2.00", "S3"}}));

    // The last site's blocks are collected at the end.
    AddRockSoils(sites[2], {{QStringLiteral("deep"), QStringLiteral("9")}});
    // The new record runs from 2 to 9, below the end of the layer in S3, so that site keeps one
    // block and the total stays at 1 + 2 + 1 = 4.
    ASSERT_TRUE(data->OnSiteChanged(2, sites[2]->GetId()));
    EXPECT_EQ(data->GetBlockCount(), 4);

    // A site that is gone changes nothing.
    const std::vector<Block> before = blocksOf(*data);
    // The list is compared with the copy taken before, so a refusal that had still removed or
    // moved blocks would show.
    EXPECT_FALSE(data->OnSiteChanged(2, 987654));
    EXPECT_EQ(blocksOf(*data), before);
    // Other codes collect everything.
    EXPECT_TRUE(data->OnSiteChanged(3, changed->GetId()));
    EXPECT_EQ(data->GetBlockCount(), 4);
}

TEST_F(CollectionTest, TheTextViewsOfABlock)
{
    // The block stands alone here, without a document or a site, so the views can be checked on
    // values set by hand. Without entries the views give empty texts.
    TBlockCollection block;
    EXPECT_EQ(block.GetColorsText(), QString());
    EXPECT_EQ(block.GetNValuesText(), QString());
    EXPECT_EQ(block.GetObservedArticlesText(), QString());
    for (const char* color : {"brown", "grey", "brown"}) {
        quarn::TRangeDepthTextObject r;
        r.Text = QString::fromLatin1(color);
        block.AddColor(r);
    }
    // A repeated colour is named once, at the place where it first appears.
    EXPECT_EQ(block.GetColorsText(), QStringLiteral("brown,grey"));
    block.AddNValue(12.34);
    block.AddNValue(quarn::NoValueDouble);
    block.AddNValue(7.25);
    // 12.34 shows as 12 and 7.25 as 7.3, so the number of decimals depends on the size of the
    // value. The entry without a value keeps its empty place between the commas.
    EXPECT_EQ(block.GetNValuesText(), QStringLiteral("12,,7.3"));
    // After C++ has read the literals, the first text holds a backslash and n, the second two
    // backslashes. The view turns these into a line break and a single backslash, and puts a line
    // break between the articles.
    for (const char* text : {"a\\nb", "c\\\\d"}) {
        quarn::TRangeDepthTextObject r;
        r.Text = QString::fromLatin1(text);
        block.AddObservedArticle(r);
    }
    EXPECT_EQ(block.GetObservedArticlesText(), QStringLiteral("a\r\nb\r\nc\\d"));

    // Another site empties colours and N values, not the articles.
    block.SetSiteId(5);
    EXPECT_EQ(block.GetColors().GetCount(), 0);
    EXPECT_TRUE(block.GetNValues().empty());
    EXPECT_EQ(block.GetObservedArticles().GetCount(), 2);
}
