// PS logging: delivered rows from stored logs, the division into layers,
// what survives a take-in, the modes and the stored form.

#include "Insitutestsupport.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Site.h"
#include "values/Depthrecord.h"
#include "organize/Psloggingtest.h"

#include <QDir>

using organize::TPSLoggingData;
using organize::TPSLoggingTest;

namespace orgtest {

namespace {

// Takes the depth as decimal text, so a boundary such as 4.50 is written the same way GetText()
// reports it and needs no conversion to raw units.
quarn::TDepth D(const char* text)
{
    return quarn::TDepth(QString::fromLatin1(text));
}

// A plain copy of one layered row. Depths are held as text, so a failed comparison prints a
// readable depth, and the copy does not depend on the row living on.
struct Shape {
    QString type;
    QString top, bottom;
    int32_t speed;
    int32_t layer;
};

// Walks the layered rows in the test's own order, so comparing the result with a fixed list also
// checks the sort order.
std::vector<Shape> layeredOf(const TPSLoggingTest& test)
{
    std::vector<Shape> shapes;
    for (int i = 0; i < test.GetLayeredDataCount(); ++i) {
        const TPSLoggingData* row = test.GetLayeredData(i);
        shapes.push_back({PSTypeToText(row->GetType()), row->GetStDepth().GetText(), row->GetEdDepth().GetText(),
                          row->GetSpeed(), row->GetLayerId()});
    }
    return shapes;
}

// Each pair is the lower end of a layer and the layer itself: {"4.50", a}, {"10.00", b} puts a
// from the top to 4.50 and b from 4.50 to 10.00. The callers list the pairs from shallow to deep
// and read the layered rows straight afterwards without a take-in, so the division has to be up to
// date when this returns.
void setBoundaries(TSite* site, const std::vector<std::pair<const char*, TLayer*>>& bounds)
{
    std::vector<quarn::TDepthIntObject> records(bounds.size());
    for (size_t i = 0; i < bounds.size(); ++i) {
        records[i].Depth = D(bounds[i].first);
        records[i].Value = bounds[i].second->GetId();
    }
    site->SetLayerDepths(records);
    // Tells the organize manager that this site has changed. The test object is not touched
    // directly here, so it learns of new boundaries through the site or this notice.
    GetCurrentOrganizeManager()->BroadcastSiteChanged(2, site->GetId());
}

} // namespace

class PSLoggingTest : public InsituTest {
protected:
    // Fetch this again after Reopen(): the pointer belongs to the project that was open when it
    // was taken. The cast gives null if the registry makes another class for the code.
    TPSLoggingTest* Test()
    {
        return dynamic_cast<TPSLoggingTest*>(organize()->GetOrCreateTest(QStringLiteral("B1122")));
    }
    // Finds before it adds, so asking for "B" a second time gives the layer already used for the
    // first boundaries.
    TLayer* Layer(const char* name)
    {
        return GetCurrentDataManager()->GetStrataRegistry()->FindOrAddLayerByName(QString::fromLatin1(name));
    }
};

TEST_F(PSLoggingTest, ARealDeliveryDividedIntoLayers)
{
    PELORUM_REQUIRE_REALDATA(root);
    const QString path =
        QDir(root).filePath(QStringLiteral("GeoFUKUI_jiban-opendata/data/18000473001900001/DATA/BED0001.XML"));
    TSite* site = AddBoringSite(QStringLiteral("BED0001"), path);
    ASSERT_NE(site, nullptr);
    TPSLoggingTest* test = Test();
    ASSERT_TRUE(test->TakeInFromOriginals());
    ASSERT_EQ(test->GetOriginalDataCount(), 6);
    const char* tops[] = {"0.00", "4.00", "5.00"};
    const char* bottoms[] = {"4.00", "5.00", "10.00"};
    const int32_t p[] = {790, 1300, 2000};
    const int32_t s[] = {140, 180, 380};
    // One counter per wave type, index 0 for P and 1 for S. Rows are matched by their place within
    // their own type, so the check holds however the two types are interleaved.
    int ps[2] = {0, 0};
    for (int i = 0; i < 6; ++i) {
        const TPSLoggingData* row = test->GetOriginalData(i);
        const int type = row->GetType() == ecPSType::s ? 1 : 0;
        const int k = ps[type]++;
        // Guards the three-element tables. With six rows in total and at most three of a type, it
        // also proves that there are three of each.
        ASSERT_LT(k, 3);
        EXPECT_FALSE(row->IsUserInput());
        EXPECT_EQ(row->GetStDepth().GetText(), QString::fromLatin1(tops[k]));
        EXPECT_EQ(row->GetEdDepth().GetText(), QString::fromLatin1(bottoms[k]));
        EXPECT_EQ(row->GetSpeed(), type ? s[k] : p[k]);
    }
    // No layer boundaries are set yet, so there is nothing to divide the rows by.
    EXPECT_EQ(test->GetLayeredDataCount(), 0);

    TLayer* a = Layer("A");
    TLayer* b = Layer("B");
    setBoundaries(site, {{"4.50", a}, {"10.00", b}});
    // The boundary at 4.50 cuts the 4.00 to 5.00 row in two, and both halves keep its speed (180
    // for S, 1300 for P). The boundary at 10.00 meets the end of the last row and cuts nothing, so
    // three rows become four per type, S before P.
    const std::vector<Shape> expected = {
        {"S波", "0.00", "4.00", 140, a->GetId()},  {"S波", "4.00", "4.50", 180, a->GetId()},
        {"S波", "4.50", "5.00", 180, b->GetId()},  {"S波", "5.00", "10.00", 380, b->GetId()},
        {"P波", "0.00", "4.00", 790, a->GetId()},  {"P波", "4.00", "4.50", 1300, a->GetId()},
        {"P波", "4.50", "5.00", 1300, b->GetId()}, {"P波", "5.00", "10.00", 2000, b->GetId()},
    };
    std::vector<Shape> got = layeredOf(*test);
    // Must stop the test on a mismatch, because the loop indexes both lists by the size of one.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].type, expected[i].type) << i;
        EXPECT_EQ(got[i].top, expected[i].top) << i;
        EXPECT_EQ(got[i].bottom, expected[i].bottom) << i;
        EXPECT_EQ(got[i].speed, expected[i].speed) << i;
        EXPECT_EQ(got[i].layer, expected[i].layer) << i;
    }

    // A reject and comment on a layered row and on a delivered row survive a
    // save, a reopen and a new take-in.
    const int32_t layeredId = test->GetLayeredData(1)->GetId();
    // Row 1 is the S row from 4.00 to 4.50, one that exists through the cut and not in the
    // delivered log.
    test->GetLayeredData(1)->SetReject(true);
    test->GetLayeredData(1)->SetComment(QStringLiteral("層"));
    test->GetOriginalData(0)->SetReject(true);
    test->GetOriginalData(0)->SetComment(QStringLiteral("元"));
    // Only the id is carried over the reopen; the site is looked up again by it later.
    const int32_t siteId = site->GetId();
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    test = Test();
    ASSERT_TRUE(test->TakeInFromOriginals());
    ASSERT_EQ(test->GetLayeredDataCount(), 8);
    // The same id shows that the division matched the stored row and reused it. A row made anew
    // would have lost the reject flag and the comment.
    EXPECT_EQ(test->GetLayeredData(1)->GetId(), layeredId);
    EXPECT_TRUE(test->GetLayeredData(1)->GetReject());
    EXPECT_EQ(test->GetLayeredData(1)->GetComment(), QStringLiteral("層"));
    EXPECT_TRUE(test->GetOriginalData(0)->GetReject());
    EXPECT_EQ(test->GetOriginalData(0)->GetComment(), QStringLiteral("元"));

    // Giving the 4.5 m boundary another layer moves the reused rows to it.
    TSite* reopened = GetCurrentProjectSiteManager()->FindSite(siteId);
    TLayer* c = Layer("C");
    // The depths stay and the first layer changes, so the row keeps its id while its layer id goes
    // from A to C.
    setBoundaries(reopened, {{"4.50", c}, {"10.00", Layer("B")}});
    EXPECT_EQ(test->GetLayeredData(1)->GetId(), layeredId);
    EXPECT_EQ(test->GetLayeredData(1)->GetLayerId(), c->GetId());

    // A row added in the edit window stays through a take-in.
    TPSLoggingData* typed = test->AppendData();
    typed->SetSiteId(reopened->GetId());
    typed->SetStDepth(D("10.00"));
    typed->SetEdDepth(D("12.00"));
    typed->SetSpeed(500);
    ASSERT_TRUE(test->TakeInFromOriginals());
    // Six rows rebuilt from the log plus the typed one.
    EXPECT_EQ(test->GetOriginalDataCount(), 7);

    // A second boring whose log cannot be read keeps its rows; this one is
    // rebuilt.
    TSite* broken = AddBoringSiteFromXml(QStringLiteral("broken"), QByteArray("not a log"));
    ASSERT_NE(broken, nullptr);
    TPSLoggingData* kept = test->AppendData();
    kept->SetSiteId(broken->GetId());
    // Clears the typed mark, so this row cannot survive merely as user input. It has to be kept
    // because its own site's log failed to read.
    kept->SetUserInput(false);
    kept->SetStDepth(D("0.00"));
    kept->SetEdDepth(D("1.00"));
    // Overwrites a delivered speed with a marker. If 1300 is found again after the take-in, the
    // row was rebuilt from the stored log and not left alone.
    for (int i = 0; i < test->GetOriginalDataCount(); ++i) {
        if (test->GetOriginalData(i)->GetSpeed() == 1300)
            test->GetOriginalData(i)->SetSpeed(1);
    }
    // One unreadable log makes the result false, yet the readable site is still processed: six
    // rebuilt rows, the typed row and the kept one make eight.
    EXPECT_FALSE(test->TakeInFromOriginals());
    EXPECT_EQ(test->GetOriginalDataCount(), 8);
    bool rebuilt = false;
    bool others = false;
    for (int i = 0; i < test->GetOriginalDataCount(); ++i) {
        rebuilt = rebuilt || (test->GetOriginalData(i)->GetSpeed() == 1300);
        others = others || (test->GetOriginalData(i)->GetSiteId() == broken->GetId());
    }
    EXPECT_TRUE(rebuilt);
    EXPECT_TRUE(others);
}

TEST_F(PSLoggingTest, ModesEditingAndTheStoredForm)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    TLayer* a = Layer("A");
    TPSLoggingTest* test = Test();
    // Five rows end to end, each starting where the last one stops, with speeds 100 to 500.
    for (int i = 0; i < 5; ++i) {
        TPSLoggingData* row = test->AppendData();
        row->SetSiteId(site->GetId());
        row->SetStDepth(quarn::TDepth(int32_t(i * 100000)));
        row->SetEdDepth(quarn::TDepth(int32_t((i + 1) * 100000)));
        row->SetSpeed(100 * (i + 1));
    }
    setBoundaries(site, {{"10.00", a}});
    EXPECT_EQ(test->GetDataCount(), 5);
    // In the undivided mode a row belongs to no layer, and asking for the "no value" layer does
    // not match it either.
    EXPECT_FALSE(test->IsDataOfLayer(0, quarn::NoValueInt));
    // From here GetData, GetDataCount and the per-row queries answer from the layered rows instead
    // of the originals.
    test->SetLayeredMode(1);
    EXPECT_EQ(test->GetDataCount(), test->GetLayeredDataCount());
    EXPECT_TRUE(test->IsDataOfLayer(0, a->GetId()));
    EXPECT_EQ(test->GetData(0), test->GetLayeredData(0));
    EXPECT_EQ(test->GetLineIndex(test->GetLayeredData(1)->GetId(), 0), 1);
    EXPECT_EQ(test->GetLineIndex(test->GetLayeredData(1)->GetId(), 1), quarn::NoValueInt);
    // Value 7 of row 0 is the reject flag. Setting it disables the row as well, and its text form
    // stays empty.
    test->SetValue(7, 0, quarn::TValiant(int32_t(1)));
    EXPECT_FALSE(test->IsDataEnabled(0));
    EXPECT_TRUE(test->IsDataRejected(0));
    EXPECT_TRUE(test->GetData(0)->GetValueText(7).isEmpty());
    test->SetLayeredMode(0);

    TPSLoggingData centre(test);
    centre.SetStDepth(quarn::TDepth(int32_t(100)));
    centre.SetEdDepth(quarn::TDepth(int32_t(205)));
    // The value is the middle of the two depths in whole raw units: (100 + 205) / 2 is 152.5, cut
    // to 152.
    EXPECT_EQ(centre.GetValue(3).ToDepth().GetRawValue(), 152);
    EXPECT_TRUE(centre.GetValueText(6).isEmpty());
    centre.SetEdDepth(quarn::TDepth());
    // With one end missing there is no middle, and the value is empty rather than half of the
    // other depth.
    EXPECT_TRUE(centre.GetValue(3).IsEmpty());

    std::vector<int32_t> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(test->GetOriginalData(i)->GetId());
    // The rows named go to the end in the order given, not in row order: 1, 2, 4 stay in front and
    // then come 3 and 0.
    ASSERT_TRUE(test->MoveDataToEnd({3, 0}));
    const int order[] = {1, 2, 4, 3, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(test->GetOriginalData(i)->GetId(), ids[size_t(order[i])]);
    // A repeated index is refused, and so is an index past the five rows.
    EXPECT_FALSE(test->MoveDataToEnd({2, 2}));
    EXPECT_FALSE(test->MoveDataToEnd({7}));

    // Assign leaves the target's mode.
    TPSLoggingTest copy;
    copy.Initialize();
    // The source is in mode 0 at this point, so a mode of 1 after Assign can only be the target's
    // own.
    copy.SetLayeredMode(1);
    ASSERT_TRUE(copy.Assign(*test));
    EXPECT_EQ(copy.GetLayeredMode(), 1);
    EXPECT_EQ(copy.GetOriginalDataCount(), 5);

    quarn::TXmlData xml;
    xml.Parse(QStringLiteral("<root/>"), quarn::XmlEncodingUtf8);
    ASSERT_TRUE(test->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("ps"));
    // The first five child elements are skipped; the two row lists must follow them in this order.
    EXPECT_EQ(ChildNames(element).mid(5), (QStringList{"originals", "layereds"}));
    TPSLoggingTest back;
    ASSERT_TRUE(ReadAsLoaded(back, element));
    EXPECT_EQ(back.GetOriginalDataCount(), 5);
    // Without "layereds" the entry fails.
    for (int i = 0; i < element->GetCount(); ++i) {
        if (element->GetChild(i)->name == u"layereds") {
            element->DeleteChild(i);
            // Deleting shifts the later children, so the loop ends at once instead of going on
            // with a stale index.
            break;
        }
    }
    TPSLoggingTest broken;
    EXPECT_FALSE(ReadAsLoaded(broken, element));
    // An unknown type reads as P.
    quarn::TXmlData one;
    quarn::TXmlNode* rowElement = ParseElement(
        QStringLiteral("<ps_data><id>9</id><tag>x</tag><site_id/><test_id/><sample_id/><layer_id/>"
                       "<type>Q</type><speed>5</speed></ps_data>"),
        one);
    TPSLoggingData row(test);
    ASSERT_TRUE(row.ReadXml(rowElement));
    EXPECT_EQ(row.GetType(), ecPSType::p);
    EXPECT_EQ(PSTypeToText(ecPSType::s), QStringLiteral("S波"));
    // A number outside the enumeration falls back to P, as the unknown type text did on reading.
    EXPECT_EQ(PSTypeToText(static_cast<ecPSType>(7)), QStringLiteral("P波"));
}

TEST_F(PSLoggingTest, APlaceholderRecordDoesNotMoveTheRunningDepth)
{
    // Three records, the middle one with its elements present but empty. It must give no row, and
    // the record after it must still start at 2.00.
    const QString core = QStringLiteral(
        "<P波試験><P波試験_上端深度>0.00</P波試験_上端深度><P波試験_下端深度>2.00</P波試験_下端深度>"
        "<P波試験_起振方式></P波試験_起振方式><P波試験_速度>300</P波試験_速度></P波試験>"
        "<P波試験><P波試験_上端深度></P波試験_上端深度><P波試験_下端深度></P波試験_下端深度>"
        "<P波試験_起振方式></P波試験_起振方式><P波試験_速度></P波試験_速度></P波試験>"
        "<P波試験><P波試験_上端深度>2.00</P波試験_上端深度><P波試験_下端深度>5.00</P波試験_下端深度>"
        "<P波試験_起振方式></P波試験_起振方式><P波試験_速度>900</P波試験_速度></P波試験>"
        "");
    TSite* site = AddBoringSiteFromXml(QStringLiteral("B-1"), CoreLogXml(core));
    ASSERT_NE(site, nullptr);
    TPSLoggingTest* test = Test();
    test->TakeInFromOriginals();
    ASSERT_EQ(test->GetOriginalDataCount(), 2);
    EXPECT_EQ(test->GetOriginalData(1)->GetStDepth().GetText(), QStringLiteral("2.00"));
}

} // namespace orgtest
