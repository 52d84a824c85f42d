// Rows: reading and writing, sample and site, selection tests, order, the
// link to a sample, and site rows.

#include "Organizetestsupport.h"

#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"

namespace orgtest {
namespace {

using organize::TSimpleData;
using quarn::TValiant;

// Builds one stored value: an element named by the key that holds the type, then whatever is in
// extra, then the data. The data is taken as UTF-8, so it may hold Japanese text, while the other
// parts are Latin-1. Nothing is escaped, so the data must not contain characters that XML
// reserves.
QString value(const char* key, const char* type, const char* data, const char* extra = "")
{
    return QStringLiteral("<%1><data_type>%2</data_type>%4<data>%3</data></%1>")
        .arg(QString::fromLatin1(key), QString::fromLatin1(type), QString::fromUtf8(data), QString::fromLatin1(extra));
}

// A row element of the water-content shape with the given "datas" body (no
// "datas" at all for null) and references.
QString rowXml(const QString& datas, const QString& sampleId = QStringLiteral("<sample_id modify=\"false\"/>"),
               const QString& rowCount = QStringLiteral("1"))
{
    QString text = QStringLiteral("<water_content_data><user_input>false</user_input>"
                                  "<site_id modify=\"false\"/><test_id modify=\"false\"/>") +
                   sampleId + QStringLiteral("<enabled>true</enabled><code>A1203</code><row_count>") + rowCount +
                   QStringLiteral("</row_count>");
    // Tests for null and not for empty: an empty but non-null body still gives a "datas" element.
    if (!datas.isNull())
        text += QStringLiteral("<datas>") + datas + QStringLiteral("</datas>");
    return text + QStringLiteral("</water_content_data>");
}

class RowTest : public OrganizeTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the test object is initialized before a row is
        // made from it.
        OrganizeTest::SetUp();
        test.Initialize();
    }
    // The text is parsed into a local tree that is gone when this returns. A null element counts
    // as not read, the same answer as for a row that refuses its content.
    bool Read(TSimpleData& row, const QString& text)
    {
        quarn::TXmlData xml;
        quarn::TXmlNode* element = ParseElement(text, xml);
        return element && row.ReadXml(element);
    }
    // The row is built for the test but handed out by value; it is not appended as AppendData
    // would do.
    TSimpleData MakeRow() { return TSimpleData(&test, test.GetRowElementName(), test.GetRowTag()); }

    WaterShapeTest test;
};

TEST_F(RowTest, ReadingRebuildsTheValuesByKey)
{
    TSimpleData row = MakeRow();
    // Six stored values: the water content comes twice, "old_key" is not defined for the row, and
    // the depths and the comment are absent.
    const QString datas = value("site", "text", "B-1") + value("sample_name", "text", "T1") +
                          value("water_content", "float", "12.5") + value("old_key", "numeric", "3") +
                          value("water_content", "float", "13.5") + value("reject", "numeric", "1");
    ASSERT_TRUE(Read(row, rowXml(datas)));
    // The count follows the defined values and not the file, so it is 8 although six were stored.
    ASSERT_EQ(row.GetValueCount(), 8);
    EXPECT_EQ(row.GetValueKey(WaterShapeTest::kWater), QStringLiteral("water_content"));
    // The stored kind wins over the defined one; a plain row never gains
    // lines, so the later value of the same key replaces the first.
    EXPECT_EQ(row.GetValue(WaterShapeTest::kWater).GetType(), 4);
    EXPECT_DOUBLE_EQ(row.GetValue(WaterShapeTest::kWater).ToDouble(), 13.5);
    EXPECT_EQ(row.GetRowCount(), 1);
    // A stored value whose key is not defined is dropped without failing the read.
    EXPECT_EQ(row.FindValueIndex(QStringLiteral("old_key")), kNoValue);
    EXPECT_EQ(row.GetValueText(0), QStringLiteral("B-1"));
    // "comment" is missing in the file: the defined empty text.
    EXPECT_EQ(row.GetValue(WaterShapeTest::kComment).GetType(), 10);
    EXPECT_TRUE(row.GetValue(WaterShapeTest::kComment).IsEmpty());
    EXPECT_TRUE(row.IsRejected());
    EXPECT_FALSE(row.IsUserInput());
    EXPECT_EQ(row.GetCode(), QStringLiteral("A1203"));
    // Off line 0 a plain row has no values.
    row.SetSubLine(1);
    EXPECT_TRUE(row.GetValue(WaterShapeTest::kWater).IsEmpty());
    EXPECT_EQ(row.GetValueKey(WaterShapeTest::kWater), QString());
    EXPECT_FALSE(row.IsRejected());
}

TEST_F(RowTest, DamagedRowsAndValues)
{
    // One damaged row text, whether it is still read, and how many warnings reading it adds to the
    // test.
    struct Case {
        const char* name;
        QString text;
        bool reads;
        int warnings;
    } cases[] = {
        {"no sample_id", rowXml(value("water_content", "float", "1"), QString()), false, 0},
        {"no datas", rowXml(QString()), true, 0},
        {"a value of an unknown kind", rowXml(value("water_content", "weight", "1")), true, 1},
        {"a value without data", rowXml(QStringLiteral("<water_content><data_type>float</data_type></water_content>")),
         true, 1},
        {"a row count below 1",
         rowXml(value("water_content", "fix_float", "2.5;1", "<sub_decimals>1</sub_decimals>"),
                QStringLiteral("<sample_id modify=\"false\"/>"), QStringLiteral("0")),
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The warnings gather in the test, which the cases share, so they are emptied before each
        // read.
        test.LoadWarnings().clear();
        TSimpleData row = MakeRow();
        EXPECT_EQ(Read(row, c.text), c.reads);
        EXPECT_EQ(test.LoadWarnings().size(), c.warnings);
        // A row that was refused is not looked at further.
        if (c.reads) {
            // The stored count of 0 is raised to 1 in the last case, and a value that could not be
            // read keeps its place, so there are still 8.
            EXPECT_EQ(row.GetRowCount(), 1);
            EXPECT_EQ(row.GetValueCount(), 8);
        }
    }
}

TEST_F(RowTest, WritesEveryValueUnderDatas)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    TSimpleData* row =
        AddRow(test, AddSample(site, QStringLiteral("T1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    row->SetValue(WaterShapeTest::kWater, Fix(QStringLiteral("23.4"), 1));
    quarn::TXmlData xml(true);
    ASSERT_TRUE(row->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("water_content_data"));
    // Pins the order of the elements as well as their presence; a new or moved element makes this
    // fail.
    EXPECT_EQ(ChildNames(element),
              (QStringList{QStringLiteral("id"), QStringLiteral("tag"), QStringLiteral("user_input"),
                           QStringLiteral("site_id"), QStringLiteral("test_id"), QStringLiteral("sample_id"),
                           QStringLiteral("enabled"), QStringLiteral("code"), QStringLiteral("row_count"),
                           QStringLiteral("datas")}));
    // All eight values are written, also those that were not set, in the order of their indices.
    EXPECT_EQ(ChildNames(element->FindChild(QStringLiteral("datas"))),
              (QStringList{QStringLiteral("site"), QStringLiteral("sample_name"), QStringLiteral("st_depth"),
                           QStringLiteral("ed_depth"), QStringLiteral("ct_depth"), QStringLiteral("water_content"),
                           QStringLiteral("reject"), QStringLiteral("comment")}));
    EXPECT_EQ(element->FindChild(QStringLiteral("code"))->text, QStringLiteral("-2147483640"));
    // Value 4 is the centre depth, worked out from the sample: (1.0 + 2.0) / 2 = 1.5, shown with
    // five decimals.
    EXPECT_EQ(row->GetValueText(4), QStringLiteral("1.50000"));
    EXPECT_EQ(row->GetValue(4).GetDecimals(), 5);

    TSimpleData back = MakeRow();
    // Reads the written element back into a fresh row. The element belongs to the tree in xml,
    // which therefore has to stay alive up to here.
    ASSERT_TRUE(back.ReadXml(element));
    EXPECT_EQ(back.GetSampleId(), row->GetSampleId());
    EXPECT_EQ(back.GetValueText(WaterShapeTest::kWater), QStringLiteral("23.4"));
    EXPECT_EQ(back.GetValueText(0), QStringLiteral("B-1"));
}

TEST_F(RowTest, SampleAndSite)
{
    TSite* a = AddSite(QStringLiteral("A"));
    TSite* b = AddSite(QStringLiteral("B"));
    TSampleId* sample = AddSample(a, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0"));
    TSimpleData* row = AddRow(test, sample);
    EXPECT_EQ(row->GetSiteId(), a->GetId());
    EXPECT_EQ(row->GetSite(), a);
    // The row has a sample, and the sample's site wins: the row stays with site A.
    row->SetSiteId(b->GetId());
    EXPECT_EQ(row->GetSiteId(), a->GetId());
    EXPECT_EQ(row->GetSample(), sample);
    // With no layer named and no group given, the row is accepted.
    EXPECT_TRUE(row->IsOfLayer(kNoValue));
    EXPECT_TRUE(row->IsInGroup(nullptr));

    // The cast relies on this test making its rows as TSimpleData. The row has no sample, so from
    // here on its own site id counts.
    auto* loose = static_cast<TSimpleData*>(test.AppendData());
    EXPECT_EQ(loose->GetValueText(0), QStringLiteral("(不明)"));
    loose->SetSiteId(b->GetId());
    EXPECT_EQ(loose->GetValueText(0), QStringLiteral("B"));
    EXPECT_EQ(loose->GetSite(), b);
    // Without a sample there is no layer to compare with, so a named layer does not match.
    EXPECT_FALSE(loose->IsOfLayer(5));
    // A site that is no longer found shows as unknown.
    loose->SetSiteId(987654);
    EXPECT_EQ(loose->GetValueText(0), QStringLiteral("(不明)"));
    EXPECT_EQ(loose->GetSite(), nullptr);
}

TEST_F(RowTest, OrderBySiteThenTopDepth)
{
    TSite* a = AddSite(QStringLiteral("A"));
    TSite* b = AddSite(QStringLiteral("B"));
    TSimpleData* a2 = AddRow(test, AddSample(a, QStringLiteral("2"), QStringLiteral("2.0"), QStringLiteral("3.0")));
    TSimpleData* a1 = AddRow(test, AddSample(a, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    // Both depths are left empty; such a row sorts behind the rows of its own site that have a top
    // depth.
    TSimpleData* aNone = AddRow(test, AddSample(a, QStringLiteral("3"), QString(), QString()));
    TSimpleData* b1 = AddRow(test, AddSample(b, QStringLiteral("1"), QStringLiteral("0.5"), QStringLiteral("1.0")));
    // Index of the top depth among the row's values, after the site (0) and the sample name (1).
    const int top = 2;
    EXPECT_TRUE(a1->LessThan(*a2, top));
    EXPECT_FALSE(a2->LessThan(*a1, top));
    // A row is not less than itself, which a comparison used for sorting has to guarantee; the
    // same is checked below for the row without depths.
    EXPECT_FALSE(a1->LessThan(*a1, top));
    EXPECT_TRUE(a2->LessThan(*aNone, top));
    EXPECT_FALSE(aNone->LessThan(*a2, top));
    EXPECT_FALSE(aNone->LessThan(*aNone, top));
    // The site is compared before the depth: the row of A without depths still comes before the
    // row of B at 0.5.
    EXPECT_TRUE(aNone->LessThan(*b1, top));
    EXPECT_FALSE(b1->LessThan(*a1, top));
    EXPECT_TRUE(a1->HasValues(2, 3));
    EXPECT_FALSE(aNone->HasValues(2, 3));
}

TEST_F(RowTest, LinkingATypedRowToItsSample)
{
    TSite* site = AddSite(QStringLiteral("A"));
    TSampleIdManager* samples = GetCurrentSampleIdManager();
    // Makes a row as if typed by hand: a site, a name in value 1, and the depths in values 2 and 3
    // with five decimals. A depth given as an empty text is not set, so that cell stays empty.
    const auto typedRow = [&](const QString& name, const QString& top, const QString& bottom) {
        auto* row = static_cast<TSimpleData*>(test.AppendData());
        row->SetSiteId(site->GetId());
        row->SetValue(1, TValiant(name));
        if (!top.isEmpty())
            row->SetValue(2, Fix(top, 5));
        if (!bottom.isEmpty())
            row->SetValue(3, Fix(bottom, 5));
        return row;
    };

    TSimpleData* unnamed = typedRow(QString(), QStringLiteral("1.0"), QStringLiteral("2.0"));
    // The arguments are the indices of the name, the top depth and the bottom depth. With an empty
    // name no sample is made and the row stays unlinked, although its depths are filled in.
    unnamed->LinkSample(1, 2, 3);
    EXPECT_EQ(samples->GetSampleCount(), 0);
    EXPECT_EQ(unnamed->GetSample(), nullptr);

    TSimpleData* fresh = typedRow(QStringLiteral("T1"), QStringLiteral("1.0"), QStringLiteral("2.0"));
    // No sample of the site is called "T1", so one is made from the row and linked to it. It shows
    // the depths with two decimals where the row has five.
    fresh->LinkSample(1, 2, 3);
    ASSERT_EQ(samples->GetSampleCount(), 1);
    TSampleId* made = samples->GetSample(0);
    EXPECT_EQ(fresh->GetSample(), made);
    EXPECT_EQ(made->GetStDepth().GetText(), QStringLiteral("1.00"));
    EXPECT_EQ(made->GetEdDepth().GetText(), QStringLiteral("2.00"));

    // An existing sample without depths takes the row's; the row is linked.
    TSampleId* bare = samples->AddSample(site->GetId(), QStringLiteral("T2"));
    TSimpleData* second = typedRow(QStringLiteral("T2"), QStringLiteral("3.0"), QStringLiteral("4.0"));
    second->LinkSample(1, 2, 3);
    EXPECT_EQ(second->GetSample(), bare);
    EXPECT_EQ(bare->GetStDepth().GetText(), QStringLiteral("3.00"));
    EXPECT_EQ(bare->GetEdDepth().GetText(), QStringLiteral("4.00"));

    // An existing sample with depths fills the row's empty depth cells.
    TSampleId* deep = AddSample(site, QStringLiteral("T3"), QStringLiteral("5.0"), QStringLiteral("6.0"));
    TSimpleData* third = typedRow(QStringLiteral("T3"), QString(), QStringLiteral("6.5"));
    // Only the empty top is filled, with 5.0 from the sample. The typed bottom of 6.5 differs from
    // the sample's 6.0, and both keep their own value.
    third->LinkSample(1, 2, 3);
    EXPECT_EQ(third->GetSample(), deep);
    EXPECT_EQ(third->GetValueText(2), QStringLiteral("5.00000"));
    EXPECT_EQ(third->GetValueText(3), QStringLiteral("6.50000"));
    EXPECT_EQ(deep->GetEdDepth().GetText(), QStringLiteral("6.00"));
    // One sample each for T1, T2 and T3: linking to an existing name adds no second one.
    EXPECT_EQ(samples->GetSampleCount(), 3);

    // A row that has a sample is left alone.
    third->SetValue(1, TValiant(QStringLiteral("other")));
    // The name no longer matches the sample, but the existing link wins and no sample "other" is
    // made.
    third->LinkSample(1, 2, 3);
    EXPECT_EQ(third->GetSample(), deep);
    EXPECT_EQ(samples->GetSampleCount(), 3);
}

// A site row with no values of its own.
class SiteRow : public organize::TBasicSiteData {
public:
    SiteRow() : TBasicSiteData(QStringLiteral("site_row"), QStringLiteral("tag")) {}
    TValiant GetValue(int) const override { return TValiant(); }
    QString GetValueText(int) const override { return QString(); }
    QString GetValueKey(int) const override { return QString(); }
    int GetValueCount() const override { return 0; }
    void SetValue(int, const TValiant&) override {}
    int32_t FindValueIndex(const QString&) const override { return kNoValue; }
};

TEST_F(RowTest, SiteRowsFollowTheLayerOfTheirDepths)
{
    TSite* site = AddSite(QStringLiteral("A"));
    TSite* other = AddSite(QStringLiteral("B"));
    TLayerManager& layers = GetCurrentDataManager()->GetStrataRegistry()->GetLayerManager();
    const int32_t upper = layers.AddLayer()->GetId();
    const int32_t lower = layers.AddLayer()->GetId();
    // Gives site A two boundaries: the upper layer ends at 5.00 and the lower one at 10.00.
    for (const auto& [layerId, depth] : {std::pair{upper, "5.00"}, std::pair{lower, "10.00"}}) {
        auto boundary = std::make_shared<TLayerDepth>(site);
        boundary->SetLayerId(layerId);
        boundary->SetLowerDepth(quarn::TDepth(QString::fromLatin1(depth)));
        site->AddLayerDepth(boundary);
    }
    SiteRow row;
    row.SetSiteId(site->GetId());
    row.SetStDepth(quarn::TDepth(QStringLiteral("6.0")));
    row.SetEdDepth(quarn::TDepth(QStringLiteral("7.0")));
    // The change concerns another site than the row's, so nothing is updated and the answer is
    // false.
    EXPECT_FALSE(row.OnSiteChanged(2, other->GetId()));
    EXPECT_EQ(row.GetLayerId(), kNoValue);
    // The depths 6.0 to 7.0 lie between the boundaries at 5.00 and 10.00, which puts the row in
    // the lower layer. The answer is true because the row's layer changed.
    EXPECT_TRUE(row.OnSiteChanged(2, site->GetId()));
    EXPECT_EQ(row.GetLayerId(), lower);
    // The same site with a different first argument leaves the row as it is.
    EXPECT_FALSE(row.OnSiteChanged(3, site->GetId()));
    EXPECT_TRUE(row.IsOfLayer(lower));
    EXPECT_FALSE(row.IsOfLayer(upper));
    EXPECT_EQ(row.GetLayer(), layers.GetLayer(1));
    // A layer that leaves the list is no row's layer any more.
    std::shared_ptr<TLayer> dropped = layers.GetSharedLayer(1);
    // Takes the lower layer out of the list while dropped keeps the object alive, so that the very
    // same layer can be put back.
    layers.SetLayers({layers.GetSharedLayer(0)});
    EXPECT_EQ(row.GetLayer(), nullptr);
    layers.SetLayers({layers.GetSharedLayer(0), dropped});
    dropped.reset();
    // The row finds the layer again without another site change, so taking the layer out did not
    // erase the link.
    EXPECT_EQ(row.GetLayer(), layers.GetLayer(1));
    // Across a boundary the row has no layer.
    row.SetStDepth(quarn::TDepth(QStringLiteral("4.0")));
    // From 4.0 to 7.0 the row now crosses the boundary at 5.00. Losing the layer is a change too,
    // hence true.
    EXPECT_TRUE(row.OnSiteChanged(2, site->GetId()));
    EXPECT_EQ(row.GetLayerId(), kNoValue);

    // Has a top depth and no bottom; the order needs no more than the site and the top.
    SiteRow deeper;
    deeper.SetSiteId(site->GetId());
    deeper.SetStDepth(quarn::TDepth(QStringLiteral("8.0")));
    SiteRow elsewhere;
    elsewhere.SetSiteId(other->GetId());
    EXPECT_TRUE(organize::TBasicSiteData::IsBefore(row, deeper));
    EXPECT_FALSE(organize::TBasicSiteData::IsBefore(deeper, row));
    // The site decides first: a row of A at 8.0 comes before a row of B that has no depth.
    EXPECT_TRUE(organize::TBasicSiteData::IsBefore(deeper, elsewhere));
    EXPECT_FALSE(organize::TBasicSiteData::IsBefore(elsewhere, row));
    row.SetReject(true);
    EXPECT_TRUE(row.IsRejected());
}

} // namespace
} // namespace orgtest
