// The organized standard penetration test: records, row filling and the
// gravel correction, the division at boundaries, the stored form (also the
// stand-in's), and the records the take-in makes from delivered logs.

#include "Insitutestsupport.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "values/Depthrecord.h"
#include "exchange/Beddocument.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "organize/Standintest.h"
#include "organize/Watercontenttest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iostream>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

using organize::ecAutocorrectGravelSPT;
using organize::ecCalcLayerSptMethod;
using organize::TSpt;
using organize::TSptData;
using organize::TSptDetail;
using organize::TSptTestData;

namespace orgtest {

namespace {

// Stands for "no value" in the case tables. Expectations on it go through expectReal or
// IsNoValueDouble, which ask for the marker by name instead of comparing numbers.
constexpr double kNoReal = quarn::NoValueDouble;

// Depths are made from their text and not from a double, so 1.15 is taken as written and GetText
// can be compared with the same literal. The text must be plain Latin-1.
quarn::TDepth D(const char* text)
{
    return quarn::TDepth(QString::fromLatin1(text));
}

// A record with steps of (blows, mm) and their running totals.
std::shared_ptr<TSptTestData> makeRecord(TSpt* spt, int32_t siteId, const char* top, const char* bottom,
                                         const std::vector<std::pair<int, int>>& steps)
{
    // The record is shared: a test that hands it to AddTestData and keeps its own pointer goes on
    // seeing the steps the test object works on, for instance a rejection set through ApplyReject.
    auto record = std::make_shared<TSptTestData>(spt);
    record->SetSiteId(siteId);
    record->SetStDepth(D(top));
    record->SetEdDepth(D(bottom));
    // Steps of {4, 100}, {6, 100}, {8, 100} get the running totals 4, 10, 18 blows and 100, 200,
    // 300 mm. The running length is where a step ends below the top of the record.
    int count = 0;
    int length = 0;
    for (const auto& [blows, mm] : steps) {
        count += blows;
        length += mm;
        TSptDetail step;
        step.count = blows;
        step.length = mm;
        step.totalCount = count;
        step.totalLength = length;
        record->details.push_back(step);
    }
    // The record's own totals are derived from the steps, so this comes after the last of them. A
    // test that wants a total differing from the sum sets it after this helper returns.
    record->RecountTotals();
    return record;
}

// Gives a filled row that belongs to the caller and is not added to the test's list. The fill
// reads the range and type of the row and the settings of spt, so a test sets the calculation
// method and the correction on spt before calling this.
std::unique_ptr<TSptData> rowOver(TSpt* spt, const TSptTestData& record, const char* top, const char* bottom,
                                  ecRockSoilType type = ecRockSoilType::unknown)
{
    auto row = std::make_unique<TSptData>(spt);
    row->SetSiteId(record.GetSiteId());
    row->SetStDepth(D(top));
    row->SetEdDepth(D(bottom));
    row->SetRockSoilType(type);
    row->CopyFromTestData(record);
    return row;
}

// Compares a real that may be absent. An expected "no value" needs the same marker back; other
// numbers may differ by 1e-9, because shares such as 60 % of 6 blows are computed in binary.
void expectReal(double got, double expected, const char* what)
{
    if (quarn::IsNoValueDouble(expected))
        EXPECT_TRUE(quarn::IsNoValueDouble(got)) << what << " " << got;
    else
        EXPECT_NEAR(got, expected, 1e-9) << what;
}

// A boundary states just the lower end of its layer; the upper end is the boundary before it.
// Adding A to 1.30 and then B to 5.00 puts 1.15-1.30 in A and 1.30-5.00 in B, so the callers add
// from the top down.
void addLayer(TSite* site, TLayer* layer, const char* lower)
{
    auto boundary = std::make_shared<TLayerDepth>(site);
    boundary->SetLayerId(layer->GetId());
    boundary->SetLowerDepth(D(lower));
    site->AddLayerDepth(boundary);
}

// Same convention as addLayer, with a rock/soil type in place of a layer: cray to 2.00 and then
// sand to 6.00 makes 2.00-6.00 sand.
void addRockSoil(TSite* site, ecRockSoilType type, const char* lower)
{
    TRockSoilDepth record(site);
    record.SetType(type);
    record.SetLowerDepth(D(lower));
    site->AddRockSoil(record);
}

// Finds the layer of that name or adds it, so repeated calls give one layer. The type is written
// on each call: asking again without a type sets it back to unknown. The layer belongs to the
// document's registry and has to be asked for again after the document is cleared.
TLayer* layerNamed(const QString& name, ecRockSoilType type = ecRockSoilType::unknown)
{
    TLayer* layer = GetCurrentDataManager()->GetStrataRegistry()->FindOrAddLayerByName(name);
    layer->SetType(type);
    return layer;
}

// What the division decides about a row: its range, as text so that the decimals are compared too,
// and whether a layer or a rock/soil type was given to it.
struct RowShape {
    QString top, bottom;
    int32_t layer;
    ecRockSoilType type;
};

std::vector<RowShape> shapesOf(const TSpt& spt)
{
    std::vector<RowShape> shapes;
    for (int i = 0; i < spt.GetDataCount(); ++i) {
        const TSptData* row = spt.GetSptData(i);
        shapes.push_back({row->GetStDepth().GetText(), row->GetEdDepth().GetText(), row->GetLayerId(),
                          row->GetRockSoilType()});
    }
    return shapes;
}

// Removes the first child of that name and stops there, since deleting shifts the indices of the
// children behind it. A name that is not found changes nothing.
void removeChild(quarn::TXmlNode* parent, const QString& name)
{
    for (int i = 0; i < parent->GetCount(); ++i) {
        if (parent->GetChild(i)->name == name) {
            parent->DeleteChild(i);
            return;
        }
    }
}

// Only joins the path; whether the file exists shows when it is read.
QString realDataFile(const QString& root, const QString& relative)
{
    return QDir(root).filePath(QStringLiteral("GeoFUKUI_jiban-opendata/data/") + relative);
}

// The rows as the re-division of the site changed should leave them, given
// boundaries that cross no record: every other site's rows (by address) in
// the registry's site order, the changed site's one row per record of the
// site (record and range) in record order; rows of no listed site dropped.
std::vector<std::string> reDivided(const TSpt& spt, int32_t changed)
{
    // Has to run before the re-division. The addresses taken here prove later that the rows of the
    // other sites are the same objects and were not made again with equal values.
    std::vector<std::string> rows;
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    // Walking the registry outside and the rows inside gives the grouping by site and keeps the
    // order of the rows within a site. A row whose site is not listed is met in no turn and so
    // drops out. If the changed id belongs to no site, the listed sites all take the branch by
    // address.
    for (int i = 0; i < sites->GetSiteCount(); ++i) {
        const int32_t id = sites->GetSite(i)->GetId();
        if (id != changed) {
            for (int r = 0; r < spt.GetDataCount(); ++r)
                if (spt.GetSptData(r)->GetSiteId() == id)
                    rows.push_back("row " + std::to_string(reinterpret_cast<uintptr_t>(spt.GetSptData(r))));
            continue;
        }
        // The changed site's rows are foretold from its records, not from its present rows, so a
        // row added by hand for that site is expected to vanish. This holds for boundaries that
        // cross no record; a crossed record would give two rows.
        for (int k = 0; k < spt.GetTestDataCount(); ++k) {
            const TSptTestData* record = spt.GetTestData(k);
            if (record->GetSiteId() == id)
                rows.push_back("record " + std::to_string(record->GetId()) + " " +
                               record->GetStDepth().GetText().toStdString() + "-" +
                               record->GetEdDepth().GetText().toStdString());
        }
    }
    return rows;
}

// The rows described as reDivided does, the changed site's by record and
// range.
std::vector<std::string> rowsAfter(const TSpt& spt, int32_t changed)
{
    // Runs after the re-division, with the same words for the same things, so the two lists can be
    // compared as a whole. A row that should have been dropped shows up here as an extra entry.
    std::vector<std::string> rows;
    for (int r = 0; r < spt.GetDataCount(); ++r) {
        const TSptData* row = spt.GetSptData(r);
        if (row->GetSiteId() == changed)
            rows.push_back("record " + std::to_string(row->GetOrgTestId()) + " " +
                           row->GetStDepth().GetText().toStdString() + "-" + row->GetEdDepth().GetText().toStdString());
        else
            rows.push_back("row " + std::to_string(reinterpret_cast<uintptr_t>(row)));
    }
    return rows;
}

} // namespace

// Adds nothing to the shared fixture; it gives the tests their group name. GoogleTest makes a new
// fixture object for each test.
class SptTest : public InsituTest {};

// --- N values -----------------------------------------------------------------

TEST_F(SptTest, NValuesTakeTheCountTruncatedAsADecimal)
{
    // N is the blow count scaled to 300 mm of penetration: 50 * 300 / 120 = 125. Over 300 mm the
    // count itself comes back, and a penetration of 0 or a missing count gives no value instead of
    // a division.
    EXPECT_DOUBLE_EQ(organize::CalcSptNValue(50, 120), 125.0);
    EXPECT_DOUBLE_EQ(organize::CalcSptNValue(50, 300), 50.0);
    EXPECT_TRUE(quarn::IsNoValueDouble(organize::CalcSptNValue(50, 0)));
    EXPECT_TRUE(quarn::IsNoValueDouble(organize::CalcSptNValue(quarn::NoValueInt, 300)));
    // Cut, not rounded: 33.9 blows are 33 whole blows.
    EXPECT_EQ(organize::TruncateBlowCount(33.9), 33);
    // Apportioned counts: 5 in decimals may be just below 5 in binary.
    const double apportioned = 0.1 * 3 + 4.7; // 4.999999999999999... or 5
    EXPECT_EQ(organize::TruncateBlowCount(apportioned), 5);
    // Cutting needs a small tolerance. A bare conversion to int would make 4 of this number,
    // although the shares it stands for add up to 5 blows.
    EXPECT_EQ(organize::TruncateBlowCount(4.999999999999999), 5);
    // A count too large for a 32-bit integer becomes "no value" and not some other number.
    EXPECT_EQ(organize::TruncateBlowCount(1e12), quarn::NoValueInt);
    EXPECT_EQ(organize::TruncateBlowCount(kNoReal), quarn::NoValueInt);

    TSpt* spt = Spt();
    ASSERT_NE(spt, nullptr);
    struct Case {
        const char* what;
        double count;
        int32_t length;
        const char* nText;
    };
    // The count is cut to whole blows before N is formed: 29.88 becomes 29, and 29 * 300 / 900 =
    // 9.67 is shown as 9.7, where the uncut count would give 9.96. Below ten the text has one
    // decimal, from ten on none. A missing count or a penetration of 0 gives an empty text.
    const Case cases[] = {
        {"33.9 blows count as 33", 33.9, 300, "33"},
        {"29.88 blows over 900 mm count 29", 29.88, 900, "9.7"},
        {"exactly ten has none", 10.0, 300, "10"},
        {"below ten has one", 3.0, 100, "9.0"},
        {"no count", kNoReal, 300, ""},
        {"no penetration", 10.0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSptData row(spt);
        // Value index 9 takes the blow count and 10 the penetration in mm. No record is involved:
        // these two values alone are enough for the N text.
        row.SetValue(9, quarn::TValiant(c.count));
        // The case without a count ends with an empty value in the row, so it covers an absent
        // count and not a number that happens to be the marker.
        if (quarn::IsNoValueDouble(c.count))
            row.SetValue(9, quarn::TValiant());
        row.SetValue(10, quarn::TValiant(c.length));
        EXPECT_EQ(row.GetNValueText(), QString::fromUtf8(c.nText));
    }
    // 50 blows over 120 mm: N 125.0 at index 11 and the blows text.
    TSptData row(spt);
    // Index 11 answers with two things: as a value it is the number N, 125.0, and as text the
    // blows over the penetration.
    row.SetCount(50);
    row.SetLength(120);
    EXPECT_DOUBLE_EQ(row.GetValue(11).ToDouble(), 125.0);
    // The option belongs to the document and is read when the text is made, so the same row shows
    // 50/12 in cm and 50/120 in mm without being filled again.
    GetCurrentOptions().SetSptLengthMm(false);
    EXPECT_EQ(row.GetValueText(11), QStringLiteral("50/12"));
    GetCurrentOptions().SetSptLengthMm(true);
    EXPECT_EQ(row.GetValueText(11), QStringLiteral("50/120"));
    // With the count gone neither form remains: the value is empty, and the text does not show a
    // lone penetration.
    row.SetCount(kNoReal);
    EXPECT_TRUE(row.GetValue(11).IsEmpty());
    EXPECT_TRUE(row.GetValueText(11).isEmpty());
}

// Pins down the order of two steps in the text. The number of decimals is chosen from the
// unrounded N, 83 * 300 / 2500 = 9.96, which is below ten and gets one decimal; rounding then
// makes it 10.0. Rounding first would show 10.
TEST_F(SptTest, NValueTextOfNineNinetySixIsTenPointZero)
{
    TSpt* spt = Spt();
    TSptData row(spt);
    // 83 blows over 2500 mm give 9.96.
    row.SetValue(9, quarn::TValiant(83.0));
    row.SetValue(10, quarn::TValiant(int32_t(2500)));
    EXPECT_NEAR(row.GetNValue(), 9.96, 1e-12);
    EXPECT_EQ(row.GetNValueText(), QStringLiteral("10.0"));
}

// --- records ---------------------------------------------------------------------

TEST_F(SptTest, RecordsRoundTripAndRecountMissingTotals)
{
    TSpt* spt = Spt();
    TSite* site = AddSite(QStringLiteral("B-1"));
    auto record = makeRecord(spt, site->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}});
    record->SetTotalCount(20); // kept although the steps sum to 18
    // The step is rejected directly in the list, without a recount, so the stored totals still
    // cover it. This makes the record disagree with its steps, and the read below shows which of
    // the two wins.
    record->details[1].reject = true;
    record->details[1].comment = QStringLiteral("石");
    quarn::TXmlData xml;
    xml.Parse(QStringLiteral("<root/>"), quarn::XmlEncodingUtf8);
    ASSERT_TRUE(record->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("spt_test_data"));
    ASSERT_NE(element, nullptr);
    // The order of the children is part of the stored form, hence the comparison of whole lists.
    // "details_per_10cm" is written although this record was given nothing for it.
    EXPECT_EQ(ChildNames(element),
              (QStringList{"id", "tag", "site_id", "st_depth", "ed_depth", "total_count", "total_length", "details",
                           "details_per_10cm"}));
    EXPECT_EQ(ChildNames(element->FindChild(QStringLiteral("details"))->GetChild(0)),
              (QStringList{"count", "length", "total_count", "total_length", "reject", "comment"}));

    TSptTestData back(spt);
    ASSERT_TRUE(back.ReadXml(element));
    // Stored totals are taken as they are: 20 blows and 300 mm, neither the sum of 18 nor the
    // totals without the rejected step.
    EXPECT_EQ(back.GetTotalCount(), 20);
    EXPECT_EQ(back.GetTotalLength(), 300);
    ASSERT_EQ(back.GetDetailCount(), 3);
    EXPECT_TRUE(back.GetDetail(1).reject.GetValue());
    EXPECT_EQ(back.GetDetail(1).comment.GetValue(), QStringLiteral("石"));
    EXPECT_EQ(back.GetSiteId(), site->GetId());

    // Without "total_count" both totals come from the steps not rejected.
    element->FindChild(QStringLiteral("total_count"))->text.clear();
    // An empty "total_count" counts as missing. Both totals are then recounted, although
    // "total_length" still has its text: steps 0 and 2 give 4 + 8 = 12 blows and 100 + 100 = 200
    // mm, and the rejected middle step stays out.
    TSptTestData recounted(spt);
    ASSERT_TRUE(recounted.ReadXml(element));
    EXPECT_EQ(recounted.GetTotalCount(), 12);
    EXPECT_EQ(recounted.GetTotalLength(), 200);

    // Without "details" the list is empty and the read succeeds; without
    // "site_id" it fails.
    quarn::TXmlData bare;
    // This element has no "ed_depth" and no totals either; of what is left out here, nothing makes
    // the read fail.
    quarn::TXmlNode* noSteps = ParseElement(
        QStringLiteral("<spt_test_data><site_id>%1</site_id><st_depth>1.00</st_depth></spt_test_data>")
            .arg(site->GetId()),
        bare);
    TSptTestData empty(spt);
    ASSERT_TRUE(empty.ReadXml(noSteps));
    EXPECT_EQ(empty.GetDetailCount(), 0);
    quarn::TXmlData noSite;
    // The site is what a record cannot do without. A list of records skips an element whose read
    // fails in this way and goes on with the next one.
    TSptTestData orphan(spt);
    EXPECT_FALSE(orphan.ReadXml(ParseElement(QStringLiteral("<spt_test_data><st_depth>1</st_depth></spt_test_data>"),
                                             noSite)));
}

// --- filling ---------------------------------------------------------------------

TEST_F(SptTest, RowsAreFilledFromTheStepsWithinTheirRange)
{
    TSpt* spt = Spt();
    TSite* site = AddSite(QStringLiteral("B-1"));
    // Steps of 100 mm with 4, 6 and 8 blows below 1.00 m.
    auto record = makeRecord(spt, site->GetId(), "1.00", "1.30", {{4, 100}, {6, 100}, {8, 100}});
    // A total of 20 beside steps that sum to 18 tells the two sources apart: a row over the whole
    // record takes the total, a row over part of it adds up steps.
    record->SetTotalCount(20);
    struct Case {
        const char* what;
        ecCalcLayerSptMethod method;
        const char* top;
        const char* bottom;
        double count;
        int32_t length;
        bool rejected;
    };
    const auto within = ecCalcLayerSptMethod::within;
    const auto without = ecCalcLayerSptMethod::without;
    // The steps lie at 0-100, 100-200 and 200-300 mm. "within" takes a share of a step that is
    // cut: 150-300 mm gets half of 6 plus 8 = 11 blows over 150 mm, and 120-180 mm gets 60 % of 6
    // = 3.6 over 60 mm. "without" takes whole steps alone: 8 over 100 mm, and nothing for 120-180
    // mm. A row left with nothing has no values and is rejected by the fill.
    const Case cases[] = {
        {"the whole test takes the totals", without, "1.00", "1.30", 20, 300, false},
        {"150-300 within", within, "1.15", "1.30", 11, 150, false},
        {"150-300 without", without, "1.15", "1.30", 8, 100, false},
        {"120-180 within", within, "1.12", "1.18", 3.6, 60, false},
        {"120-180 without", without, "1.12", "1.18", kNoReal, quarn::NoValueInt, true},
        {"below the last step", within, "1.40", "1.50", kNoReal, quarn::NoValueInt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The method is read while the row is filled, so it is set first; changing it later does
        // not touch a row until the next fill.
        spt->SetCalcLsMethod(c.method);
        auto row = rowOver(spt, *record, c.top, c.bottom);
        expectReal(row->GetCount(), c.count, "count");
        EXPECT_EQ(row->GetLength(), c.length);
        EXPECT_EQ(row->GetReject(), c.rejected);
        // Nothing corrects a row of unknown type.
        expectReal(row->GetCorrectCount(), c.count, "correct count");
        EXPECT_EQ(row->GetCorrectLength(), c.length);
        EXPECT_FALSE(row->IsGravelCorrect());
    }
}

// A reject can come from the fill, for want of penetration, or from the user. A refill may take
// back the first kind and must leave the second, else a change of method would undo the user's
// work.
TEST_F(SptTest, AnAutomaticRejectIsTakenBackWhenARefillGivesPenetration)
{
    TSpt* spt = Spt();
    TSite* site = AddSite(QStringLiteral("B-1"));
    auto record = makeRecord(spt, site->GetId(), "1.00", "1.30", {{4, 100}, {6, 100}, {8, 100}});
    spt->SetCalcLsMethod(ecCalcLayerSptMethod::without);
    // 1.12-1.18 lies inside the second step, so "without" finds no whole step and the fill rejects
    // the row.
    auto row = rowOver(spt, *record, "1.12", "1.18");
    ASSERT_TRUE(row->GetReject());
    spt->SetCalcLsMethod(ecCalcLayerSptMethod::within);
    // The same row is filled again, now with shares: 3.6 blows over 60 mm. As there is penetration
    // now, the reason for the reject is gone and so is the reject.
    row->CopyFromTestData(*record);
    EXPECT_FALSE(row->GetReject());
    EXPECT_NEAR(row->GetCount(), 3.6, 1e-12);

    // A reject the user set on a row with values stays.
    row->SetReject(true);
    row->CopyFromTestData(*record);
    EXPECT_TRUE(row->GetReject());
}

// The correction changes the adopted count and length and leaves the measured ones. It needs a
// mode, a usable coefficient for xD, a gravel type of the row itself or of its layer, and at least
// one whole step in the range.
TEST_F(SptTest, TheGravelCorrectionByModeAndType)
{
    TSpt* spt = Spt();
    TSite* site = AddSite(QStringLiteral("B-1"));
    // Steps of 100 mm with 10, 6 and 9 blows.
    auto record = makeRecord(spt, site->GetId(), "2.00", "2.30", {{10, 100}, {6, 100}, {9, 100}});
    auto thirty = makeRecord(spt, site->GetId(), "3.00", "3.30", {{10, 100}, {10, 100}, {10, 100}});
    // The type sits on the layer here. A row of type by_layer reaches it through its layer id.
    TLayer* gravelLayer = layerNamed(QStringLiteral("Ag"), ecRockSoilType::gravel);
    struct Case {
        const char* what;
        ecAutocorrectGravelSPT mode;
        double coefficient;
        std::shared_ptr<TSptTestData> record;
        const char* top;
        const char* bottom;
        ecRockSoilType type;
        bool byGravelLayer;
        double correctCount;
        int32_t correctLength;
        bool gravel;
    };
    // min_range_x3 takes the weakest whole step three times, as if the 300 mm had been like it: 6
    // * 3 = 18. xD divides the count by the coefficient: 30 / 1.5 = 20.
    const auto x3 = ecAutocorrectGravelSPT::min_range_x3;
    const auto xD = ecAutocorrectGravelSPT::xD;
    const auto none = ecAutocorrectGravelSPT::none;
    const auto gravel = ecRockSoilType::gravel;
    // On 0-150 mm the weakest step, 6 blows, is only half covered and does not count; the first
    // one gives 10 * 3 = 30 over 300 mm. On 120-180 mm no step is whole, so there is neither a
    // value nor a mark. Coefficients of 0, none and infinity leave the 30 blows as measured, since
    // dividing by them gives no usable count.
    const Case cases[] = {
        {"x3 over the whole test", x3, 1.5, record, "2.00", "2.30", gravel, false, 18, 300, true},
        {"x3 on 0-150 uses the first section", x3, 1.5, record, "2.00", "2.15", gravel, false, 30, 300, true},
        {"x3 on 120-180 covers no section", x3, 1.5, record, "2.12", "2.18", gravel, false, kNoReal,
         quarn::NoValueInt, false},
        {"xD 1.5 on 30 blows", xD, 1.5, thirty, "3.00", "3.30", gravel, false, 20, 300, true},
        {"xD with 0 is off", xD, 0.0, thirty, "3.00", "3.30", gravel, false, 30, 300, false},
        {"xD without coefficient is off", xD, kNoReal, thirty, "3.00", "3.30", gravel, false, 30, 300, false},
        {"xD with an infinite one is off", xD, INFINITY, thirty, "3.00", "3.30", gravel, false, 30, 300, false},
        {"mode none", none, 1.5, record, "2.00", "2.30", gravel, false, 25, 300, false},
        {"sand is not corrected", x3, 1.5, record, "2.00", "2.30", ecRockSoilType::sand, false, 25, 300, false},
        {"sandy gravel is", x3, 1.5, record, "2.00", "2.30", ecRockSoilType::sand_gravel, false, 18, 300, true},
        {"by layer of gravel", x3, 1.5, record, "2.00", "2.30", ecRockSoilType::by_layer, true, 18, 300, true},
        {"by layer, layer unknown", x3, 1.5, record, "2.00", "2.30", ecRockSoilType::by_layer, false, 25, 300,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spt->SetAutocorrect(c.mode);
        spt->SetCorrectCoef(c.coefficient);
        // Built by hand instead of through rowOver, because the layer id must be on the row before
        // the fill decides about the correction.
        auto row = std::make_unique<TSptData>(spt);
        row->SetSiteId(site->GetId());
        row->SetStDepth(D(c.top));
        row->SetEdDepth(D(c.bottom));
        row->SetRockSoilType(c.type);
        // Without a layer id a by_layer row has no type to go by. It is then treated like one of
        // unknown type and keeps its measured 25 blows.
        if (c.byGravelLayer)
            row->SetLayerId(gravelLayer->GetId());
        row->CopyFromTestData(*c.record);
        expectReal(row->GetCorrectCount(), c.correctCount, "correct count");
        EXPECT_EQ(row->GetCorrectLength(), c.correctLength);
        EXPECT_EQ(row->IsGravelCorrect(), c.gravel);
        // The automatic correction leaves a mark but writes no text: the correction comment is the
        // user's.
        EXPECT_TRUE(row->GetCorrectComment().isEmpty());
    }
    // The measured values stay: 25 over 300 mm, N 25.0 measured, 18.0 adopted.
    spt->SetAutocorrect(x3);
    // The same fill gives both results side by side. The measured 25 blows over 300 mm stay
    // readable beside the adopted 18, so a correction can be switched off without going back to
    // the log.
    auto whole = rowOver(spt, *record, "2.00", "2.30", gravel);
    EXPECT_DOUBLE_EQ(whole->GetCount(), 25.0);
    EXPECT_EQ(whole->GetLength(), 300);
    EXPECT_DOUBLE_EQ(whole->GetMeasuredNValue(), 25.0);
    EXPECT_DOUBLE_EQ(whole->GetNValue(), 18.0);
    // A rejected step of the whole test marks the row manual: no correction.
    record->details[0].reject = true;
    whole->CopyFromTestData(*record);
    EXPECT_TRUE(whole->IsManualCorrect());
    EXPECT_FALSE(whole->IsGravelCorrect());
    EXPECT_DOUBLE_EQ(whole->GetCorrectCount(), whole->GetCount());
}

// An empty "correct_coef" is not the same as a missing one. A missing element leaves the default
// of 1.5, whereas an empty one is read as "no value", and then xD corrects nothing.
TEST_F(SptTest, AnEmptyCoefficientReadFromAFileDisablesXD)
{
    quarn::TXmlData xml;
    quarn::TXmlNode* element = ParseElement(
        QStringLiteral("<spt><name>標準貫入試験</name><code>A1219</code><test_type>sounding</test_type>"
                       "<calc_ls_method>without</calc_ls_method><autocorrect>xD</autocorrect>"
                       "<correct_coef></correct_coef><test_datas/><datas/></spt>"),
        xml);
    TSpt* spt = Spt();
    ASSERT_TRUE(spt->ReadXml(element));
    EXPECT_TRUE(quarn::IsNoValueDouble(spt->GetCorrectCoef()));
    TSite* site = AddSite(QStringLiteral("B-1"));
    auto record = makeRecord(spt, site->GetId(), "1.00", "1.30", {{10, 100}, {10, 100}, {10, 100}});
    auto row = rowOver(spt, *record, "1.00", "1.30", ecRockSoilType::gravel);
    // With the default of 1.5 this gravel row would have 30 / 1.5 = 20 blows; it keeps 30, and the
    // adopted N equals the measured one.
    EXPECT_DOUBLE_EQ(row->GetCorrectCount(), 30.0);
    EXPECT_DOUBLE_EQ(row->GetNValue(), row->GetMeasuredNValue());
}

// --- division --------------------------------------------------------------------

TEST_F(SptTest, RecordsAreDividedAtTheBoundariesOfTheirSite)
{
    // Both layers are fetched before the case table, since the expected rows hold their ids.
    TLayer* a = layerNamed(QStringLiteral("A"));
    TLayer* b = layerNamed(QStringLiteral("B"));
    const auto byLayer = ecRockSoilType::by_layer;
    const int32_t none = quarn::NoValueInt;
    struct Case {
        const char* what;
        const char* top;
        const char* bottom;
        bool layers;
        bool rockSoils;
        std::vector<RowShape> rows;
    };
    // A boundary divides a record only when it lies strictly between top and bottom; one that
    // meets an end makes no empty row. Below the last boundary the last layer goes on, so
    // 5.20-5.50 is B, yet 4.80-5.10 is still divided at 5.00 into two rows of B. Rock/soil
    // boundaries count only for a site without layers, and then the row gets the type itself in
    // place of by_layer.
    const Case cases[] = {
        {"no boundaries", "1.15", "1.45", false, false, {{"1.15", "1.45", none, ecRockSoilType::unknown}}},
        {"crossing 1.30", "1.15", "1.45", true, false,
         {{"1.15", "1.30", a->GetId(), byLayer}, {"1.30", "1.45", b->GetId(), byLayer}}},
        {"starting at 1.30", "1.30", "1.60", true, false, {{"1.30", "1.60", b->GetId(), byLayer}}},
        {"ending at 1.30", "1.00", "1.30", true, false, {{"1.00", "1.30", a->GetId(), byLayer}}},
        {"below the last", "5.20", "5.50", true, false, {{"5.20", "5.50", b->GetId(), byLayer}}},
        {"crossing the last", "4.80", "5.10", true, false,
         {{"4.80", "5.00", b->GetId(), byLayer}, {"5.00", "5.10", b->GetId(), byLayer}}},
        {"rock and soil", "1.85", "2.15", false, true,
         {{"1.85", "2.00", none, ecRockSoilType::cray}, {"2.00", "2.15", none, ecRockSoilType::sand}}},
        {"layers first", "1.15", "1.45", true, true,
         {{"1.15", "1.30", a->GetId(), byLayer}, {"1.30", "1.45", b->GetId(), byLayer}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a site and, further down, a test object of its own, so the rows found can
        // come from no other case although the document is not cleared in between.
        TSite* site = AddSite(QString::fromUtf8(c.what));
        if (c.layers) {
            addLayer(site, a, "1.30");
            addLayer(site, b, "5.00");
        }
        if (c.rockSoils) {
            addRockSoil(site, ecRockSoilType::cray, "2.00");
            addRockSoil(site, ecRockSoilType::sand, "6.00");
        }
        TSpt spt;
        spt.AddTestData(makeRecord(&spt, site->GetId(), c.top, c.bottom, {{5, 100}, {5, 100}, {5, 100}}));
        // This is the step that makes rows: it divides the records at the boundaries of their
        // sites and fills each part.
        ASSERT_TRUE(spt.TakeInFromOriginals());
        const std::vector<RowShape> got = shapesOf(spt);
        // An ASSERT, because the loop below indexes the expected rows by the position of the found
        // ones.
        ASSERT_EQ(got.size(), c.rows.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].top, c.rows[i].top);
            EXPECT_EQ(got[i].bottom, c.rows[i].bottom);
            EXPECT_EQ(got[i].layer, c.rows[i].layer);
            EXPECT_EQ(got[i].type, c.rows[i].type);
            // The parts of a divided record all name that record. Refills, rejections and the
            // handing on of comments find the rows of a record through this id.
            EXPECT_EQ(spt.GetSptData(int(i))->GetOrgTestId(), spt.GetTestData(0)->GetId());
        }
    }
}

// Rows carry what the user wrote and are pointed to from outside, so a rebuild must keep the
// objects that still fit and make new ones only where the division changed. The test compares
// addresses and ids, not just values.
TEST_F(SptTest, RebuildsKeepRowsThatStillMatchAndReDivideOneSite)
{
    TLayer* a = layerNamed(QStringLiteral("A"));
    TLayer* b = layerNamed(QStringLiteral("B"));
    TSite* one = AddSite(QStringLiteral("B-1"));
    TSite* two = AddSite(QStringLiteral("B-2"));
    // Both sites get the same boundaries, so whatever differs later comes from the change to B-1
    // alone.
    for (TSite* site : {one, two}) {
        addLayer(site, a, "1.30");
        addLayer(site, b, "5.00");
    }
    TSpt* spt = Spt();
    spt->AddTestData(makeRecord(spt, one->GetId(), "1.15", "1.45", {{5, 100}, {5, 100}, {5, 100}}));
    spt->AddTestData(makeRecord(spt, two->GetId(), "1.15", "1.45", {{5, 100}, {5, 100}, {5, 100}}));
    // Two records of one range give two rows.
    spt->AddTestData(makeRecord(spt, two->GetId(), "3.00", "3.30", {{5, 100}, {5, 100}, {5, 100}}));
    spt->AddTestData(makeRecord(spt, two->GetId(), "3.00", "3.30", {{7, 100}, {7, 100}, {7, 100}}));
    ASSERT_TRUE(spt->TakeInFromOriginals());
    // The records at 1.15 are cut at 1.30 into two rows for each site, and the two at 3.00 lie
    // wholly in B: 2 + 2 + 1 + 1 = 6. Rows 0 and 1 are those of B-1.
    ASSERT_EQ(spt->GetDataCount(), 6);
    std::vector<TSptData*> first;
    std::vector<int32_t> ids;
    for (int i = 0; i < spt->GetDataCount(); ++i) {
        first.push_back(spt->GetSptData(i));
        ids.push_back(spt->GetSptData(i)->GetId());
    }
    // Two rows of one site and one range can be told apart only by their record. Each has its own
    // id, and the second has its own count, 3 * 7 = 21.
    EXPECT_NE(first[4]->GetId(), first[5]->GetId());
    EXPECT_DOUBLE_EQ(first[5]->GetCount(), 21.0);
    // The comment exists nowhere but on the row, so finding it after the rebuild shows that the
    // row was kept and not filled anew.
    first[0]->SetComment(QStringLiteral("keep"));
    ASSERT_TRUE(spt->TakeInFromOriginals());
    for (int i = 0; i < spt->GetDataCount(); ++i) {
        EXPECT_EQ(spt->GetSptData(i), first[size_t(i)]);
        EXPECT_EQ(spt->GetSptData(i)->GetId(), ids[size_t(i)]);
    }
    EXPECT_EQ(first[0]->GetComment(), QStringLiteral("keep"));

    // Move the first boundary of B-1 to 1.20: only its rows change.
    std::vector<quarn::TDepthIntObject> bounds(2);
    // The list replaces the boundaries of the site as a whole, so the unchanged one at 5.00 has to
    // be given again.
    bounds[0].Depth = D("1.20");
    bounds[0].Value = a->GetId();
    bounds[1].Depth = D("5.00");
    bounds[1].Value = b->GetId();
    ASSERT_TRUE(one->SetLayerDepths(bounds));
    spt->OnSiteChanged(2, one->GetId());
    ASSERT_EQ(spt->GetDataCount(), 6);
    // The upper row of B-1 now ends at 1.20 and is a new object, since no old row had the range
    // 1.15-1.20.
    EXPECT_EQ(spt->GetSptData(0)->GetEdDepth().GetText(), QStringLiteral("1.20"));
    EXPECT_NE(spt->GetSptData(0), first[0]);
    // The four rows of B-2 are the same objects in the same places: re-dividing one site must not
    // touch the rest of the table.
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(spt->GetSptData(i), first[size_t(i)]);

    // A record of a removed site gives no row.
    GetCurrentProjectSiteManager()->DeleteSite(two->GetId());
    ASSERT_TRUE(spt->TakeInFromOriginals());
    // The records of B-2 give no rows now, and the two rows of B-1 are left.
    EXPECT_EQ(spt->GetDataCount(), 2);
}

// What the user wrote on rows that a layer change drops goes to the new rows
// of the same record that overlap them; rows that still match keep theirs,
// and the steps' rejections stay in the record.
TEST_F(SptTest, ALayerChangeHandsTheDroppedRowsCommentsToTheRowsThatOverlapThem)
{
    TLayer* a = layerNamed(QStringLiteral("A"));
    TLayer* b = layerNamed(QStringLiteral("B"));
    TLayer* c = layerNamed(QStringLiteral("C"));
    using TBounds = std::vector<std::pair<TLayer*, const char*>>;
    struct Row {
        const char* top;
        const char* bottom;
        const char* comment;
        const char* correction;
    };
    // "before" and "after" are the layer boundaries around the change; comments has one entry for
    // each row that "before" makes of the record 1.15-1.45.
    struct Case {
        const char* what;
        TBounds before;
        std::vector<const char*> comments; // per row before, "" for none
        TBounds after;
        std::vector<Row> rows; // the record 1.15-1.45's rows after
    };
    // A new row collects the texts of the old rows it overlaps, in depth order, joined by "、", an
    // equal text once and empty ones left out. With the boundary moved from 1.30 to 1.40, the new
    // row 1.15-1.40 overlaps both old rows and gets both texts, while 1.40-1.45 lies inside the
    // old lower row and gets that text alone. Splitting a row gives both halves the whole text.
    const Case cases[] = {
        {"two rows merged, in depth order",
         {{a, "1.40"}, {b, "5.00"}},
         {"上", "下"},
         {{a, "5.00"}},
         {{"1.15", "1.45", "上、下", "上c、下c"}}},
        {"the same text once",
         {{a, "1.40"}, {b, "5.00"}},
         {"同", "同"},
         {{a, "5.00"}},
         {{"1.15", "1.45", "同", "同c"}}},
        {"only the lower row written",
         {{a, "1.40"}, {b, "5.00"}},
         {"", "下"},
         {{a, "5.00"}},
         {{"1.15", "1.45", "下", "下c"}}},
        {"one row split in two",
         {{a, "5.00"}},
         {"全"},
         {{a, "1.30"}, {b, "5.00"}},
         {{"1.15", "1.30", "全", "全c"}, {"1.30", "1.45", "全", "全c"}}},
        {"a moved boundary: the row past it only touches the old row",
         {{a, "1.30"}, {b, "5.00"}},
         {"上", "下"},
         {{a, "1.40"}, {b, "5.00"}},
         {{"1.15", "1.40", "上、下", "上c、下c"}, {"1.40", "1.45", "下", "下c"}}},
        {"the same range in another layer", {{a, "5.00"}}, {"全"}, {{c, "5.00"}}, {{"1.15", "1.45", "全", "全c"}}},
    };
    auto boundsOf = [](const TBounds& bounds) {
        std::vector<quarn::TDepthIntObject> records;
        for (const auto& [layer, lower] : bounds) {
            quarn::TDepthIntObject record;
            record.Value = layer->GetId();
            record.Depth = D(lower);
            records.push_back(record);
        }
        return records;
    };
    for (const Case& k : cases) {
        // There are two ways to new rows, the full rebuild and the re-division of one site. Both
        // have to hand on the comments by the same rules, so the cases run through each.
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (rebuild ? ", by a rebuild" : ", by the site's change"));
            TSite* site = AddSite(QString::fromUtf8(k.what) + (rebuild ? u"R" : u"S"));
            ASSERT_TRUE(site->SetLayerDepths(boundsOf(k.before)));
            // A test of its own: the document's notice of the change does not
            // reach it, so each road is taken alone.
            TSpt own;
            TSpt* spt = &own;
            // The record under test. The pointer is kept, because its id picks out its rows and
            // its steps are looked at in the end.
            auto record = makeRecord(spt, site->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}});
            spt->AddTestData(record);
            // A second record of the same site, above the boundaries. Its comment must not spread
            // to the rows of the first one, although they share a site and can share a layer.
            spt->AddTestData(makeRecord(spt, site->GetId(), "0.15", "0.45", {{4, 100}, {6, 100}, {8, 100}}));
            ASSERT_TRUE(spt->TakeInFromOriginals());
            std::vector<TSptData*> ofRecord;
            TSptData* other = nullptr;
            for (int i = 0; i < spt->GetDataCount(); ++i) {
                TSptData* row = spt->GetSptData(i);
                if (row->GetSiteId() != site->GetId())
                    continue;
                if (row->GetOrgTestId() == record->GetId())
                    ofRecord.push_back(row);
                else
                    other = row;
            }
            // Guards the case table: a wrong number of comments would otherwise put texts on the
            // wrong rows.
            ASSERT_EQ(ofRecord.size(), k.comments.size());
            ASSERT_NE(other, nullptr);
            for (size_t i = 0; i < ofRecord.size(); ++i) {
                const QString text = QString::fromUtf8(k.comments[i]);
                ofRecord[i]->SetComment(text);
                // The correction comment gets a "c" behind the text, so a mix-up of the two fields
                // would show. An empty text stays empty, so no lone "c" turns up in the expected
                // texts.
                ofRecord[i]->SetCorrectComment(text.isEmpty() ? text : text + u"c");
            }
            other->SetComment(QStringLiteral("別"));
            // Only the address is kept, for comparison; the row behind it may be gone after the
            // change and is not read through this pointer.
            const void* const otherBefore = other;
            const int32_t otherLayer = other->GetLayerId();
            // Rejects the third step before the layers change, so the step's mark has to outlast
            // the making of new rows. The result lists the rows touched, and an empty list would
            // mean that the step met none.
            ASSERT_FALSE(spt->ApplyReject(*record, 2, true).empty());

            ASSERT_TRUE(site->SetLayerDepths(boundsOf(k.after)));
            if (rebuild)
                ASSERT_TRUE(spt->TakeInFromOriginals());
            else
                spt->OnSiteChanged(2, site->GetId());
            std::vector<const TSptData*> now;
            const TSptData* otherNow = nullptr;
            for (int i = 0; i < spt->GetDataCount(); ++i) {
                const TSptData* row = spt->GetSptData(i);
                if (row->GetSiteId() != site->GetId())
                    continue;
                if (row->GetOrgTestId() == record->GetId())
                    now.push_back(row);
                else
                    otherNow = row;
            }
            ASSERT_EQ(now.size(), k.rows.size());
            for (size_t i = 0; i < now.size(); ++i) {
                EXPECT_EQ(now[i]->GetStDepth().GetText(), QString::fromLatin1(k.rows[i].top));
                EXPECT_EQ(now[i]->GetEdDepth().GetText(), QString::fromLatin1(k.rows[i].bottom));
                EXPECT_EQ(now[i]->GetComment().toStdString(), k.rows[i].comment);
                EXPECT_EQ(now[i]->GetCorrectComment().toStdString(), k.rows[i].correction);
            }
            // The row of the other record, kept (or, in another layer, made
            // again), has its own comment only; the rejected step stays
            // rejected.
            ASSERT_NE(otherNow, nullptr);
            // A full rebuild is expected to keep this row even when its layer changed. The
            // re-division of one site keeps it only when the layer is the same and may make it
            // again otherwise; its comment has to be there in both cases.
            if (rebuild || otherNow->GetLayerId() == otherLayer)
                EXPECT_EQ(static_cast<const void*>(otherNow), otherBefore);
            EXPECT_EQ(otherNow->GetComment(), QStringLiteral("別"));
            // The rejection lives in the record and not in the rows, so dropping rows cannot lose
            // it.
            EXPECT_TRUE(record->details[2].reject.GetValue());
        }
    }
}

// The re-division of one site keeps every other row, grouped by site in the
// registry's order, and drops rows of no listed site. Rows that already stand
// in that order take a shorter way there; every arrangement must come out as
// the plain grouping says.
TEST_F(SptTest, ReDivisionOfOneSiteGivesTheRowsGroupedBySite)
{
    // An index, not an id: siteId below turns it into a number that belongs to no site.
    constexpr int kNoSite = -1;
    struct Case {
        const char* name;
        std::vector<int> recordSites; // site of each record, in record order
        std::vector<int> addedRows;   // rows added by hand after the rebuild
        int changed;                  // the site re-divided (kNoSite: an id of no site)
    };
    // The cases vary how the rows stand when the re-division starts. With {0, 1, 0} and site 2
    // changed, the plain grouping puts both rows of the first site before that of the second. With
    // a row added by hand for the changed site, that row goes, because no record stands behind it.
    // A site without records adds nothing when it is re-divided.
    const std::vector<Case> cases = {
        {"in order, a middle site", {0, 0, 1, 1, 2, 3}, {}, 1},
        {"in order, the first site", {0, 1, 2, 3}, {}, 0},
        {"in order, the last site without rows", {0, 1, 2}, {}, 3},
        {"in order, rows added for a later site", {0, 1}, {2, 2}, 3},
        {"in order, rows added for the site itself", {0, 1}, {1}, 1},
        {"in order, rows added for an earlier site", {0, 2}, {1}, 3},
        {"a site out of order", {2, 0, 1}, {}, 0},
        {"a site split by another", {0, 1, 0}, {}, 2},
        {"a row of no site", {0, 1}, {kNoSite}, 0},
        {"a row of no site first", {}, {kNoSite, 0, 1}, 1},
        {"the id of no site", {0, 1, 0}, {kNoSite}, kNoSite},
        {"no rows", {}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing takes the layers, sites and the test of the case before with it, so they are
        // fetched again below and no pointer is carried from case to case.
        document()->Clear();
        TLayer* a = layerNamed(QStringLiteral("A"));
        std::vector<TSite*> sites;
        for (int i = 0; i < 4; ++i) {
            sites.push_back(AddSite(QStringLiteral("B-%1").arg(i + 1)));
            // A single boundary at 20.00, far below the deepest range used here, 9.00-9.30. No
            // record is divided, which is what reDivided counts on when it expects one row for
            // each record.
            addLayer(sites.back(), a, "20.00");
        }
        auto siteId = [&](int index) { return index == kNoSite ? 987654 : sites[size_t(index)]->GetId(); };
        TSpt* spt = Spt();
        for (size_t k = 0; k < c.recordSites.size(); ++k) {
            // Record k gets the range 1.00-1.30 shifted down by k metres, so ranges never repeat
            // within a case. The texts are formatted to two decimals and held in named arrays,
            // whose characters makeRecord reads through bare pointers.
            const QByteArray top = QByteArray::number(1.0 + double(k), 'f', 2);
            const QByteArray bottom = QByteArray::number(1.3 + double(k), 'f', 2);
            spt->AddTestData(
                makeRecord(spt, siteId(c.recordSites[k]), top.constData(), bottom.constData(), {{5, 300}}));
        }
        ASSERT_TRUE(spt->TakeInFromOriginals());
        for (int index : c.addedRows) {
            // NewData puts the row at the end of the table, behind those the rebuild made. This is
            // how a case gets rows out of site order, or of no site, without a record.
            auto* row = dynamic_cast<TSptData*>(spt->NewData());
            row->SetSiteId(siteId(index));
            row->SetStDepth(D("9.00"));
            row->SetEdDepth(D("9.30"));
        }

        const int32_t changed = siteId(c.changed);
        // Taken from the table as it stands just before the call, since it describes the rows to
        // be kept by their addresses.
        const std::vector<std::string> expected = reDivided(*spt, changed);
        spt->OnSiteChanged(2, changed);
        EXPECT_EQ(rowsAfter(*spt, changed), expected);
    }
}

// A re-division remembers how far the rows stand in site order and checks
// only what was added since; rows moved to another site, sites renumbered,
// added and deleted between re-divisions must still give the plain grouping.
TEST_F(SptTest, ReDivisionsInTurnFollowRowsAndSitesChangedBetween)
{
    TLayer* a = layerNamed(QStringLiteral("A"));
    TProjectSiteManager* registry = GetCurrentProjectSiteManager();
    // The current id of each site by its place in the registry. The steps below name sites by this
    // index, so the list has to follow when a site is renumbered or deleted.
    std::vector<int32_t> siteIds;
    auto addSite = [&] {
        TSite* site = AddSite(QStringLiteral("B-%1").arg(siteIds.size() + 1));
        addLayer(site, a, "20.00");
        siteIds.push_back(site->GetId());
    };
    for (int i = 0; i < 4; ++i)
        addSite();
    TSpt* spt = Spt();
    int depth = 0;
    auto addRecord = [&](size_t site) {
        const QByteArray top = QByteArray::number(1.0 + depth, 'f', 2);
        // The counter goes up here, after the top has been written, so both texts belong to the
        // same metre: the first record is 1.00-1.30, the next 2.00-2.30.
        const QByteArray bottom = QByteArray::number(1.3 + depth++, 'f', 2);
        spt->AddTestData(makeRecord(spt, siteIds[site], top.constData(), bottom.constData(), {{5, 300}}));
    };
    // The row is returned so that a step can move it to another site after it has been added.
    auto addRow = [&](size_t site) {
        auto* row = dynamic_cast<TSptData*>(spt->NewData());
        row->SetSiteId(siteIds[site]);
        row->SetStDepth(D("9.00"));
        row->SetEdDepth(D("9.30"));
        return row;
    };
    for (size_t site : {0, 0, 1, 2, 3})
        addRecord(site);
    ASSERT_TRUE(spt->TakeInFromOriginals());
    // The expected rows are worked out anew from the present state before each step. A mismatch
    // names its step and does not end the test, so the later steps still run.
    auto redivide = [&](size_t site, const char* step) {
        const std::vector<std::string> expected = reDivided(*spt, siteIds[site]);
        spt->OnSiteChanged(2, siteIds[site]);
        EXPECT_EQ(rowsAfter(*spt, siteIds[site]), expected) << step;
    };
    redivide(1, "the first re-division");
    // Rows of the last site added at the end keep the table in site order, the simple case for
    // rows that came since the last re-division.
    addRow(3);
    addRow(3);
    redivide(2, "rows added for the last site");
    // Here the added row breaks the order: it stands at the end but belongs to the second site,
    // and the re-division has to put it there.
    addRow(3)->SetSiteId(siteIds[1]);
    redivide(0, "a row added and moved to an earlier site");
    // This row stands in the part already found to be in order, and its site changes without a row
    // being added. Checking new rows alone would miss it.
    spt->GetSptData(0)->SetSiteId(siteIds[2]);
    redivide(3, "a known row moved to a later site");
    // The new site gets a record and a row by hand. As another site is re-divided, the row must
    // stay and the record must not give a row yet.
    addSite();
    addRecord(4);
    addRow(4);
    redivide(2, "a site added with a row");
    // The registry now lists a new id in the same place. A row that still carries the old id
    // belongs to no listed site and has to go, even though it stood in order a moment ago.
    registry->GetSite(1)->SetId(siteIds.back() + 500);
    siteIds[1] = siteIds.back() + 500;
    redivide(0, "a site renumbered");
    addRow(1);
    redivide(1, "a row added for the renumbered site");
    registry->DeleteSite(siteIds[2]);
    // Erasing the id moves the later ones up, so index 2 now means the former fourth site and
    // index 3, used below, the fifth.
    siteIds.erase(siteIds.begin() + 2);
    redivide(0, "a site deleted");
    // Goes to the end of the table but belongs to the first site, so what was known about the
    // order must not outlive the deletion.
    addRow(0);
    redivide(3, "a row added for the first site after the deletion");
}

// --- the test ----------------------------------------------------------------------

TEST_F(SptTest, TheSptEntryRoundTripsInItsOrder)
{
    TSpt* spt = Spt();
    TSite* site = AddSite(QStringLiteral("B-1"));
    // The three settings all differ from their defaults (without, none, 1.5), so a setting that
    // was not stored or not read would show.
    spt->SetCalcLsMethod(ecCalcLayerSptMethod::within);
    spt->SetAutocorrect(ecAutocorrectGravelSPT::min_range_x3);
    spt->SetCorrectCoef(2.0);
    spt->AddTestData(makeRecord(spt, site->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}}));
    ASSERT_TRUE(spt->TakeInFromOriginals());
    spt->GetSptData(0)->SetComment(QStringLiteral("備考"));
    quarn::TXmlData xml;
    xml.Parse(QStringLiteral("<root/>"), quarn::XmlEncodingUtf8);
    ASSERT_TRUE(spt->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("spt"));
    ASSERT_NE(element, nullptr);
    // The settings stand before the two lists, and the records before the rows.
    EXPECT_EQ(ChildNames(element), (QStringList{"id", "tag", "name", "code", "test_type", "calc_ls_method",
                                                "autocorrect", "correct_coef", "test_datas", "datas"}));
    quarn::TXmlNode* row = element->FindChild(QStringLiteral("datas"))->GetChild(0);
    const QStringList rowChildren = ChildNames(row);
    // Compared from "comment" on: what stands before it is left out of this check.
    EXPECT_EQ(rowChildren.mid(rowChildren.indexOf(QStringLiteral("comment"))),
              (QStringList{"comment", "org_test_id", "rock_soil_type", "count", "length", "correct_count",
                           "correct_length", "gravel_correct", "manual_correct", "correct_comment"}));

    // Read into a separate object, so nothing can be left over from the one that was saved.
    TSpt back;
    ASSERT_TRUE(ReadAsLoaded(back, element));
    EXPECT_EQ(back.GetCalcLsMethod(), ecCalcLayerSptMethod::within);
    EXPECT_EQ(back.GetAutocorrect(), ecAutocorrectGravelSPT::min_range_x3);
    EXPECT_DOUBLE_EQ(back.GetCorrectCoef(), 2.0);
    ASSERT_EQ(back.GetTestDataCount(), 1);
    ASSERT_EQ(back.GetDataCount(), 1);
    EXPECT_FALSE(back.HasStandInRows());
    EXPECT_EQ(back.GetSptData(0)->GetComment(), QStringLiteral("備考"));
    // The link from row to record is stored as an id and has to name the record read back,
    // otherwise a later refill could not find its source.
    EXPECT_EQ(back.GetSptData(0)->GetOrgTestId(), back.GetTestData(0)->GetId());
    EXPECT_DOUBLE_EQ(back.GetSptData(0)->GetCount(), 18.0);

    // Empty lists are written as empty elements.
    TSpt empty;
    // A test without records and rows still writes both lists, so a reader finds the elements and
    // just counts 0 in them.
    quarn::TXmlData other;
    other.Parse(QStringLiteral("<root/>"), quarn::XmlEncodingUtf8);
    ASSERT_TRUE(empty.Save(other.GetRoot()));
    quarn::TXmlNode* emptyElement = other.GetRoot()->FindChild(QStringLiteral("spt"));
    EXPECT_EQ(emptyElement->FindChild(QStringLiteral("test_datas"))->GetCount(), 0);
    EXPECT_EQ(emptyElement->FindChild(QStringLiteral("datas"))->GetCount(), 0);
}

// Missing or unknown settings do not fail the read; each falls back to its default by itself.
TEST_F(SptTest, SettingsReadWithTheirFallbacks)
{
    struct Case {
        const char* what;
        const char* children;
        ecCalcLayerSptMethod method;
        ecAutocorrectGravelSPT mode;
        double coefficient;
    };
    // The names are compared with their case: "Within" and "XD" are unknown and give the defaults
    // without and none. An unknown mode does not affect its neighbour, so the coefficient of 2.5
    // beside it is still read.
    const Case cases[] = {
        {"no settings", "", ecCalcLayerSptMethod::without, ecAutocorrectGravelSPT::none, 1.5},
        {"Within", "<calc_ls_method>Within</calc_ls_method>", ecCalcLayerSptMethod::without,
         ecAutocorrectGravelSPT::none, 1.5},
        {"within", "<calc_ls_method>within</calc_ls_method><autocorrect>xD</autocorrect>",
         ecCalcLayerSptMethod::within, ecAutocorrectGravelSPT::xD, 1.5},
        {"unknown mode", "<autocorrect>XD</autocorrect><correct_coef>2.5</correct_coef>",
         ecCalcLayerSptMethod::without, ecAutocorrectGravelSPT::none, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quarn::TXmlData xml;
        quarn::TXmlNode* element = ParseElement(
            QStringLiteral("<spt><code>A1219</code>%1<test_datas/><datas/></spt>").arg(QString::fromUtf8(c.children)),
            xml);
        TSpt spt;
        ASSERT_TRUE(spt.ReadXml(element));
        EXPECT_EQ(spt.GetCalcLsMethod(), c.method);
        EXPECT_EQ(spt.GetAutocorrect(), c.mode);
        EXPECT_DOUBLE_EQ(spt.GetCorrectCoef(), c.coefficient);
    }
}

// Damage in one element must not cost the whole test. The element is skipped with a warning, the
// rest is read, and the next rebuild makes the rows agree with the records again.
TEST_F(SptTest, ADamagedRecordOrRowCostsOnlyItself)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    TSpt* spt = Spt();
    spt->AddTestData(makeRecord(spt, site->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}}));
    spt->AddTestData(makeRecord(spt, site->GetId(), "2.15", "2.45", {{4, 100}, {6, 100}, {8, 100}}));
    spt->AddTestData(makeRecord(spt, site->GetId(), "3.15", "3.45", {{4, 100}, {6, 100}, {8, 100}}));
    ASSERT_TRUE(spt->TakeInFromOriginals());
    quarn::TXmlData xml;
    xml.Parse(QStringLiteral("<root/>"), quarn::XmlEncodingUtf8);
    ASSERT_TRUE(spt->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("spt"));
    quarn::TXmlNode* records = element->FindChild(QStringLiteral("test_datas"));
    quarn::TXmlNode* rows = element->FindChild(QStringLiteral("datas"));
    // Takes the site from the second record and the record link from the first row. The two losses
    // hit different records, so they can be followed apart.
    removeChild(records->GetChild(1), QStringLiteral("site_id"));
    removeChild(rows->GetChild(0), QStringLiteral("org_test_id"));

    TSpt back;
    ASSERT_TRUE(ReadAsLoaded(back, element));
    // Three records and three rows become two of each, with one warning for each loss. The row of
    // the lost second record is still there at this point.
    EXPECT_EQ(back.GetTestDataCount(), 2);
    EXPECT_EQ(back.GetDataCount(), 2);
    EXPECT_EQ(back.LoadWarnings().size(), 2);
    // The rebuild goes by the records that are left: the first gets its missing row again, the
    // third keeps its row, and the row of the lost second record goes. Hence the tops 1.15 and
    // 3.15.
    ASSERT_TRUE(back.TakeInFromOriginals());
    ASSERT_EQ(back.GetDataCount(), 2);
    EXPECT_EQ(back.GetSptData(0)->GetStDepth().GetText(), QStringLiteral("1.15"));
    EXPECT_EQ(back.GetSptData(1)->GetStDepth().GetText(), QStringLiteral("3.15"));
}

// The value indices are shared by look-up, reading and writing, and they are not all writable. The
// row's setters and the table's setters accept different sets of them.
TEST_F(SptTest, ValuesByIndexAndEditing)
{
    TSpt* spt = Spt();
    TSite* site = AddSite(QStringLiteral("B-1"));
    spt->AddTestData(makeRecord(spt, site->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}}));
    ASSERT_TRUE(spt->TakeInFromOriginals());
    TSptData* row = spt->GetSptData(0);
    // A value is found by its key or by its Japanese caption; a name that is neither gives "no
    // value" and not 0, which is a valid index.
    EXPECT_EQ(row->FindValueIndex(QStringLiteral("n_value")), 11);
    EXPECT_EQ(row->FindValueIndex(QStringLiteral("自動礫補正")), 15);
    EXPECT_EQ(row->FindValueIndex(QStringLiteral("コメント")), 19);
    EXPECT_EQ(row->FindValueIndex(QStringLiteral("n_value_text")), quarn::NoValueInt);
    EXPECT_EQ(row->FindValueIndex(QStringLiteral("corrective_n_value_text")), quarn::NoValueInt);
    // The count is 13 although valid indices reach 19, so it is no upper bound for a walk over the
    // indices. An index outside the range gives an empty key.
    EXPECT_EQ(row->GetValueCount(), 13);
    EXPECT_TRUE(row->GetValueKey(25).isEmpty());
    EXPECT_EQ(row->GetValue(0).Format(), QStringLiteral("B-1"));
    EXPECT_EQ(row->GetValue(2).ToInt(), spt->GetTestData(0)->GetId());
    // Index 5 is the middle of the range: (1.15 + 1.45) / 2 = 1.30.
    EXPECT_EQ(row->GetValueText(5), QStringLiteral("1.30"));
    EXPECT_EQ(row->GetValue(6).Format(), QStringLiteral("unknown"));
    EXPECT_TRUE(row->GetValue(16).IsEmpty());
    EXPECT_TRUE(row->GetValue(17).IsEmpty());

    row->SetManualCorrect(true);
    // Derived and identifying values cannot be written by index; the attempts are ignored without
    // an error. The checks after the loop show that the manual mark, the top and the count are as
    // before.
    for (int index : {0, 1, 2, 5, 6, 11, 12, 13, 14, 16, 17})
        row->SetValue(index, quarn::TValiant(int32_t(7)));
    EXPECT_TRUE(row->IsManualCorrect());
    EXPECT_EQ(row->GetStDepth().GetText(), QStringLiteral("1.15"));
    EXPECT_DOUBLE_EQ(row->GetCount(), 18.0);
    // Marks take numbers: 0 is false and another number, such as 2, is true.
    row->SetValue(15, quarn::TValiant(int32_t(2)));
    EXPECT_TRUE(row->IsGravelCorrect());
    row->SetValue(18, quarn::TValiant(int32_t(1)));
    EXPECT_TRUE(row->GetReject());
    row->SetValue(18, quarn::TValiant(int32_t(0)));
    EXPECT_FALSE(row->GetReject());

    // The table's own setters take only the reject and the comment.
    struct Case {
        const char* text;
        bool rejected;
    };
    // Only "false", in whatever case, takes the reject back. Other texts set it, the empty text
    // and "0" included, unlike the number 0 passed to the row above.
    for (const Case& c : {Case{"FALSE", false}, Case{"False", false}, Case{"", true}, Case{"0", true},
                          Case{"false", false}, Case{"yes", true}}) {
        SCOPED_TRACE(c.text);
        spt->SetValueText(TSpt::kReject, 0, QString::fromUtf8(c.text));
        EXPECT_EQ(spt->IsDataRejected(0), c.rejected);
    }
    spt->SetValueText(TSpt::kComment, 0, QStringLiteral("メモ"));
    EXPECT_EQ(row->GetComment(), QStringLiteral("メモ"));
    // The table's setters ignore depth and gravel mark: the top stays 1.15, and the mark set on
    // the row itself a few steps earlier stays on.
    spt->SetValue(3, 0, quarn::TValiant(QStringLiteral("9.99")));
    spt->SetBoolValue(15, 0, false);
    EXPECT_EQ(row->GetStDepth().GetText(), QStringLiteral("1.15"));
    EXPECT_TRUE(row->IsGravelCorrect());

    // Columns and keys.
    EXPECT_EQ(spt->GetColumnCount(), 9);
    // Twenty keys, 0 to 19, stand against nine columns, so a column number is not a value index:
    // column 4 shows the measured blows.
    EXPECT_EQ(spt->GetDataKeys().GetCount(), 20);
    EXPECT_EQ(spt->GetDataKeys().GetKey(18), QStringLiteral("reject"));
    EXPECT_EQ(spt->GetCellText(4, 0), row->GetMeasuredBlowsText());
    EXPECT_EQ(spt->GetTestType(), organize::ecTestType::sounding);

    // Line indices.
    EXPECT_EQ(spt->GetLineIndex(row->GetId(), 0), 0);
    EXPECT_EQ(spt->GetLineIndex(row->GetId(), 1), quarn::NoValueInt);
    EXPECT_EQ(spt->GetLineIndex(row->GetId(), -1), quarn::NoValueInt);
    EXPECT_EQ(spt->GetLineIndex(-5, 0), quarn::NoValueInt);

    // Range look-up: touching ranges overlap.
    EXPECT_EQ(spt->FindDataInRange(site->GetId(), D("1.45"), D("2.00")), row);
    // One centimetre below the end of the row, 1.45, is enough to miss it; nothing found is a null
    // pointer.
    EXPECT_EQ(spt->FindDataInRange(site->GetId(), D("1.46"), D("2.00")), nullptr);
}

TEST_F(SptTest, ColumnTypesCopiesAndInitialize)
{
    TSpt* spt = Spt();
    const organize::TColumnInfoStore& types = organize()->columnTypes;
    int nValue = 0;
    int correct = 0;
    // A second test object exists while the types are counted. The column types are to be
    // registered once for the program's store and not again by each object.
    TSpt another;
    for (int i = 0; i < types.GetCount(); ++i) {
        nValue += types.GetTypeName(i) == u"n_value";
        correct += types.GetTypeName(i) == u"correct_n_value";
    }
    EXPECT_EQ(nValue, 1);
    EXPECT_EQ(correct, 1);
    // Create returns the general column type. The cast shows that the name leads to the N value
    // column, and the column remembers the test it was made for.
    auto column = std::dynamic_pointer_cast<organize::TNValueColumnInfo>(
        types.Create(QStringLiteral("n_value"), spt));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetSpt(), spt);
    EXPECT_EQ(column->caption, QStringLiteral("N値"));
    organize::TWaterContentTest water;
    // The column can also be made for a test that is not an SPT. It then has no SPT to read from,
    // so GetSpt is null and callers have to allow for that.
    auto labo = std::dynamic_pointer_cast<organize::TNValueColumnInfo>(organize::CreateNValueColumnInfo(&water));
    ASSERT_NE(labo, nullptr);
    EXPECT_EQ(labo->GetSpt(), nullptr);
    auto adopted = organize::CreateCorrectNValueColumnInfo(spt);
    EXPECT_EQ(adopted->caption, QStringLiteral("採用N値"));
    // Starts with a text, so that an output left untouched would be noticed. Composing from
    // nothing succeeds and empties the cell.
    quarn::TValiant out(QStringLiteral("x"));
    EXPECT_TRUE(adopted->ComposeCellValue({}, out));
    EXPECT_TRUE(out.IsEmpty());

    TSite* site = AddSite(QStringLiteral("B-1"));
    spt->AddTestData(makeRecord(spt, site->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}}));
    ASSERT_TRUE(spt->TakeInFromOriginals());
    // The copy is deep: it has its own records and rows, which name the copy as their owner, while
    // the ids stay equal to those of the source. Two objects with one id can therefore exist side
    // by side.
    auto copy = std::dynamic_pointer_cast<TSpt>(spt->Clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetTestDataCount(), 1);
    EXPECT_NE(copy->GetTestData(0), spt->GetTestData(0));
    EXPECT_EQ(copy->GetTestData(0)->GetOwner(), copy.get());
    EXPECT_EQ(copy->GetSptData(0)->GetOwner(), copy.get());
    EXPECT_NE(copy->GetSptData(0), spt->GetSptData(0));
    EXPECT_EQ(copy->GetSptData(0)->GetId(), spt->GetSptData(0)->GetId());
    // Initialize drops the rows and keeps the records, which are the source the rows can be made
    // from again. It is called on the copy, so the original keeps its rows.
    ASSERT_TRUE(copy->Initialize());
    EXPECT_EQ(copy->GetTestDataCount(), 1);
    EXPECT_EQ(copy->GetDataCount(), 0);
    spt->GetTestData(0)->SetSiteId(site->GetId());
}

// --- the records the take-in makes ---------------------------------------------------

TEST_F(SptTest, APlaceholderGroupGivesNoRecord)
{
    std::vector<SptGroup> groups;
    // The fields are the top, the blows and the penetrations of the steps, and the two totals. The
    // second group is wholly empty, as a form with unused places would be.
    groups.push_back({"1.15", {"4", "6", "8"}, {"100", "100", "100"}, "18", "300"});
    groups.push_back({"", {"", "", ""}, {"", "", ""}, "", ""});
    groups.push_back({"2.15", {"10", "20", "20"}, {"100", "100", "50"}, "50", "250"});
    TSite* site = AddBoringSiteFromXml(QStringLiteral("B-1"), SptLogXml(groups));
    ASSERT_NE(site, nullptr);
    quarn::TBoringLog log;
    ASSERT_TRUE(ReadLog(site, log));
    // The reader of the log still hands over three entries, the empty one included. Leaving it out
    // is the work of the take-in below.
    ASSERT_EQ(log.Records.Spts.size(), 3u);
    TSpt* spt = Spt();
    // Replaces the records of this site by those of the log; rows are not made by this call.
    spt->ReplaceTestDataOfSite(site->GetId(), log);
    ASSERT_EQ(spt->GetTestDataCount(), 2);
    EXPECT_EQ(spt->GetTestData(0)->GetStDepth().GetText(), QStringLiteral("1.15"));
    // The lower end follows from the penetration: 2.15 m + 250 mm = 2.40 m.
    EXPECT_EQ(spt->GetTestData(1)->GetEdDepth().GetText(), QStringLiteral("2.40"));
    EXPECT_EQ(spt->GetTestData(1)->GetTotalCount(), 50);
    ASSERT_EQ(spt->GetTestData(1)->GetDetailCount(), 3);
    EXPECT_EQ(spt->GetTestData(1)->GetDetail(2).totalLength.GetValue(), 250);
    EXPECT_EQ(spt->GetTestData(1)->detailsPer10cm.size(), 3u);
    // Makes the rows for the records that have none yet. The second one gets 50 * 300 / 250 = 60.
    spt->AfterLoad();
    ASSERT_EQ(spt->GetDataCount(), 2);
    EXPECT_DOUBLE_EQ(spt->GetSptData(1)->GetNValue(), 60.0);

    // The same log again finds the site's records (asked of the registry
    // without a walk of the records) and keeps them, ids and all: nothing
    // doubles.
    const TSptTestData* first = spt->GetTestData(0);
    const int32_t firstId = first->GetId();
    // The registry has to agree with the list of records. It says yes while the site has some and
    // no once they are gone, as the end of the test checks.
    EXPECT_TRUE(spt->MayHaveRecordsOfSite(site->GetId()));
    spt->ReplaceTestDataOfSite(site->GetId(), log);
    ASSERT_EQ(spt->GetTestDataCount(), 2);
    // The same object and id, not an equal copy: rows refer to records by id, and the rejections
    // set by the user live in the record.
    EXPECT_EQ(spt->GetTestData(0), first);
    EXPECT_EQ(spt->GetTestData(0)->GetId(), firstId);

    // A log without SPT records leaves the site none.
    quarn::TBoringLog emptyLog;
    spt->ReplaceTestDataOfSite(site->GetId(), emptyLog);
    EXPECT_EQ(spt->GetTestDataCount(), 0);
    EXPECT_FALSE(spt->MayHaveRecordsOfSite(site->GetId()));
}

// Nine real logs are taken in, and the chain is followed from file to record to row to N value,
// then through a second take-in, a division by rock and soil, and a save.
TEST_F(SptTest, ADeliveryTakenInGivesRecordsRowsAndNValues)
{
    PELORUM_REQUIRE_REALDATA(root);
    const QString folder = realDataFile(root, QStringLiteral("18000231451203601/DATA"));
    TSpt* spt = Spt();
    TSite* bv7 = nullptr;
    TSite* bv2 = nullptr;
    for (int i = 1; i <= 9; ++i) {
        // The number is padded to four digits: BED0001.XML to BED0009.XML.
        const QString name = QStringLiteral("BED%1.XML").arg(i, 4, 10, QLatin1Char('0'));
        TSite* site = AddBoringSite(name, QDir(folder).filePath(name));
        ASSERT_NE(site, nullptr);
        ASSERT_TRUE(TakeInSpt(site)) << name.toStdString();
        if (i == 7)
            bv7 = site;
        if (i == 2)
            bv2 = site;
    }
    ASSERT_TRUE(spt->TakeInFromOriginals());
    spt->AfterLoad();
    EXPECT_EQ(spt->GetTestDataCount(), 158);
    std::vector<TSptTestData*> records;
    std::vector<TSptData*> rows;
    spt->GetSiteValuesForMap(bv7->GetId(), records);
    spt->GetSiteValuesForLayers(bv7->GetId(), rows);
    // As many rows as records: no boundary crosses a record of this site yet.
    EXPECT_EQ(records.size(), 62u);
    ASSERT_EQ(rows.size(), 62u);
    TSptData* shallow = nullptr;
    TSptData* refusal = nullptr;
    for (TSptData* row : rows) {
        EXPECT_FALSE(quarn::IsNoValueDouble(row->GetNValue())) << row->GetStDepth().GetText().toStdString();
        if (row->GetStDepth().GetText() == u"1.15")
            shallow = row;
        if (row->GetStDepth().GetText() == u"3.00")
            refusal = row;
    }
    ASSERT_NE(shallow, nullptr);
    EXPECT_EQ(shallow->GetEdDepth().GetText(), QStringLiteral("1.45"));
    EXPECT_DOUBLE_EQ(shallow->GetNValue(), 15.0);
    EXPECT_EQ(shallow->GetNValueText(), QStringLiteral("15"));
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->GetEdDepth().GetText(), QStringLiteral("3.17"));
    // 50 blows over 170 mm are 88.235. The value at index 11 is rounded to one decimal, 88.2, and
    // the text has none, as N is above ten.
    EXPECT_NEAR(refusal->GetValue(11).ToDouble(), 88.2, 1e-9);
    EXPECT_EQ(refusal->GetMeasuredBlowsText(), QStringLiteral("50/170"));
    GetCurrentOptions().SetSptLengthMm(false);
    EXPECT_EQ(refusal->GetMeasuredBlowsText(), QStringLiteral("50/17"));
    GetCurrentOptions().SetSptLengthMm(true);
    EXPECT_EQ(refusal->GetNValueText(), QStringLiteral("88"));

    // A step the user rejected stays rejected through a second take-in, and
    // every record and row keeps its object and id.
    TSptTestData* record = records[0];
    // The flag is set directly and not through ApplyReject, so the two things that call would
    // bring along are done by hand: the recount of the totals and the refill of the record's rows.
    record->GetDetail(0).reject = true;
    record->RecountTotals();
    for (TSptData* row : rows) {
        if (row->GetOrgTestId() == record->GetId())
            row->CopyFromTestData(*record);
    }
    // Ids are noted in list order, so the comparison after the second take-in also shows that
    // nothing changed places.
    std::vector<int32_t> recordIds;
    std::vector<int32_t> rowIds;
    for (int i = 0; i < spt->GetTestDataCount(); ++i)
        recordIds.push_back(spt->GetTestData(i)->GetId());
    for (int i = 0; i < spt->GetDataCount(); ++i)
        rowIds.push_back(spt->GetSptData(i)->GetId());
    // The same log again, then the rebuild. The records are matched with those present, which
    // keeps the rejected step; made anew they would come back without it.
    ASSERT_TRUE(TakeInSpt(bv7));
    ASSERT_TRUE(spt->TakeInFromOriginals());
    ASSERT_EQ(spt->GetTestDataCount(), int(recordIds.size()));
    for (int i = 0; i < spt->GetTestDataCount(); ++i)
        EXPECT_EQ(spt->GetTestData(i)->GetId(), recordIds[size_t(i)]);
    ASSERT_EQ(spt->GetDataCount(), int(rowIds.size()));
    for (int i = 0; i < spt->GetDataCount(); ++i)
        EXPECT_EQ(spt->GetSptData(i)->GetId(), rowIds[size_t(i)]);
    EXPECT_EQ(spt->FindTestData(record->GetId()), record);
    EXPECT_TRUE(record->GetDetail(0).reject.GetValue());

    // 24-16BV-2 at 7.15 m (3/10, 3/10, 44/9 cm) with a rock/soil boundary at
    // 7.35 m.
    addRockSoil(bv2, ecRockSoilType::cray, "7.35");
    addRockSoil(bv2, ecRockSoilType::gravel, "9.00");
    // The boundary at 7.35 is 200 mm below the top and falls on the edge between two steps, so
    // counting whole steps loses nothing. The upper row gets 3 + 3 = 6 blows over 200 mm, N 9.0,
    // and the lower one 44 over 90 mm.
    spt->SetCalcLsMethod(ecCalcLayerSptMethod::without);
    ASSERT_TRUE(spt->TakeInFromOriginals());
    std::vector<TSptData*> bv2Rows;
    spt->GetSiteValuesForLayers(bv2->GetId(), bv2Rows);
    TSptData* upper = nullptr;
    TSptData* lower = nullptr;
    for (TSptData* row : bv2Rows) {
        if (row->GetStDepth().GetText() == u"7.15")
            upper = row;
        if (row->GetStDepth().GetText() == u"7.35")
            lower = row;
    }
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(upper->GetEdDepth().GetText(), QStringLiteral("7.35"));
    EXPECT_DOUBLE_EQ(upper->GetCount(), 6.0);
    EXPECT_EQ(upper->GetLength(), 200);
    EXPECT_DOUBLE_EQ(upper->GetNValue(), 9.0);
    EXPECT_EQ(upper->GetNValueText(), QStringLiteral("9.0"));
    EXPECT_EQ(lower->GetEdDepth().GetText(), QStringLiteral("7.44"));
    EXPECT_DOUBLE_EQ(lower->GetCount(), 44.0);
    EXPECT_EQ(lower->GetLength(), 90);

    // Saved and reopened: the same records, rows and ids.
    ASSERT_TRUE(Save());
    // Pointers from before the reopening are no longer used after this; the test object is fetched
    // again, and the comparison goes by the ids noted earlier.
    ASSERT_TRUE(Reopen());
    TSpt* reopened = Spt();
    ASSERT_EQ(reopened->GetTestDataCount(), int(recordIds.size()));
    EXPECT_EQ(reopened->GetTestData(0)->GetId(), recordIds[0]);
    EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty()) << organize()->GetLoadWarnings().join(u'\n').toStdString();
}

// A parse that hands the records and rows to the test as it goes (what an
// open does) gives what the walk over the whole tree gives, the damaged ones'
// warnings and positions included, and leaves their lists empty in the tree.
TEST_F(SptTest, RecordsAndRowsReadAsParsedAreThoseOfTheWholeTree)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    TSpt* spt = Spt();
    const std::pair<const char*, const char*> ranges[] = {
        {"1.15", "1.45"}, {"2.15", "2.45"}, {"3.15", "3.45"}, {"4.15", "4.45"}};
    for (const auto& [top, bottom] : ranges)
        spt->AddTestData(makeRecord(spt, site->GetId(), top, bottom, {{4, 100}, {6, 100}, {8, 100}}));
    ASSERT_TRUE(spt->TakeInFromOriginals());
    quarn::TXmlData xml;
    ASSERT_TRUE(spt->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("spt"));
    // Damages the third record and the first row, so the position counted in the warnings can be
    // checked for both lists.
    removeChild(element->FindChild(QStringLiteral("test_datas"))->GetChild(2), QStringLiteral("site_id"));
    removeChild(element->FindChild(QStringLiteral("datas"))->GetChild(0), QStringLiteral("org_test_id"));
    QString text;
    // Both reads start from this one text. Records can be handed over as they are parsed only if
    // there is a parse, so the tree in hand is not enough.
    ASSERT_TRUE(xml.Serialize(text, QStringLiteral("  "), true));

    TIdManager* ids = GetCurrentIdManager();
    const auto read = [&](TSpt& test, quarn::TXmlData& document, bool asParsed) {
        // The receiver has to be in place before the parse, and the loading state on as well: with
        // a receiver, records already come into being during Parse and not first in ReadXml.
        document.ReadAsParsed(asParsed ? test.RowsAsParsed() : nullptr);
        ids->SetLoading(true);
        const bool ok = document.Parse(text, quarn::XmlEncodingUtf8) &&
                        test.ReadXml(document.GetRoot()->FindChild(QStringLiteral("spt")));
        ids->SetLoading(false);
        ids->EndLoading();
        // Takes the receiver off the document again, so the document does not go on pointing to
        // the test after this read.
        document.ReadAsParsed(nullptr);
        return ok;
    };
    TSpt whole;
    quarn::TXmlData wholeXml;
    ASSERT_TRUE(read(whole, wholeXml, false));
    TSpt parsed;
    quarn::TXmlData parsedXml;
    ASSERT_TRUE(read(parsed, parsedXml, true));

    // Four of each were saved and one of each was damaged, which leaves three.
    ASSERT_EQ(whole.GetTestDataCount(), 3);
    ASSERT_EQ(whole.GetDataCount(), 3);
    EXPECT_EQ(parsed.LoadWarnings(), whole.LoadWarnings());
    // The warnings count from 1 and by the place in the file: the third record and the first row.
    // Counting only what was read well would give other numbers for later damage.
    EXPECT_EQ(whole.LoadWarnings(),
              (QStringList{QStringLiteral("spt の試験記録 3 件目を読み込めないため読み飛ばしました"),
                           QStringLiteral("spt の 1 行目を読み込めないため読み飛ばしました")}));
    ASSERT_EQ(parsed.GetTestDataCount(), 3);
    ASSERT_EQ(parsed.GetDataCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parsed.GetTestData(i)->GetStDepth().GetText(), whole.GetTestData(i)->GetStDepth().GetText());
        EXPECT_EQ(parsed.GetTestData(i)->GetDetailCount(), whole.GetTestData(i)->GetDetailCount());
        // The records made during the parse must belong to the test that receives them and not to
        // some helper of the parse.
        EXPECT_EQ(parsed.GetTestData(i)->GetOwner(), &parsed);
        EXPECT_EQ(parsed.GetSptData(i)->GetStDepth().GetText(), whole.GetSptData(i)->GetStDepth().GetText());
    }
    quarn::TXmlNode* parsedElement = parsedXml.GetRoot()->FindChild(QStringLiteral("spt"));
    // What was handed over is not kept in the tree a second time; the empty list elements remain.
    EXPECT_EQ(parsedElement->FindChild(QStringLiteral("test_datas"))->GetCount(), 0);
    EXPECT_EQ(parsedElement->FindChild(QStringLiteral("datas"))->GetCount(), 0);

    // The reader went with that read: a later read walks its own tree.
    quarn::TXmlData againXml;
    // A second read into the same object, this time from the tree. The count stays three and does
    // not become six, so a read replaces what was there, and the tree still has its four elements,
    // the damaged one included.
    ASSERT_TRUE(read(parsed, againXml, false));
    EXPECT_EQ(parsed.GetTestDataCount(), 3);
    EXPECT_EQ(againXml.GetRoot()->FindChild(QStringLiteral("spt"))->FindChild(QStringLiteral("test_datas"))->GetCount(),
              4);
}

// A project saved while the stand-in held "A1219" (fresh, and as it writes
// back what it read) opens with the real class.
TEST_F(SptTest, StandInEntriesOpenWithTheRealClass)
{
    std::vector<SptGroup> groups;
    groups.push_back({"1.15", {"4", "6", "8"}, {"100", "100", "100"}, "18", "300"});
    groups.push_back({"2.15", {"10", "20", "20"}, {"100", "100", "50"}, "50", "250"});
    TSite* good = nullptr;
    TSite* unreadable = nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "fresh stand-in entry" : "entry written back by the stand-in");
        document()->Clear();
        {
            FactoryScope standIn(36, TTestFactory());
            good = AddBoringSiteFromXml(QStringLiteral("B-1"), SptLogXml(groups));
            ASSERT_NE(good, nullptr);
            // A site whose log cannot be read.
            unreadable = AddBoringSiteFromXml(QStringLiteral("B-2"), QByteArray("not a log"));
            ASSERT_NE(unreadable, nullptr);
            auto* test = dynamic_cast<organize::TStandInTest*>(organize()->GetOrCreateTest(QStringLiteral("A1219")));
            ASSERT_NE(test, nullptr);
            struct StandInRow {
                TSite* site;
                const char* top;
                const char* bottom;
                const char* count;
                const char* length;
                bool reject;
                const char* comment;
            };
            // The rows of B-1 repeat the two groups of its log, with a reject and comments that
            // the log does not have. The row of B-2 is the sole source for that site, whose log is
            // not readable.
            const StandInRow rows[] = {
                {good, "1.15", "1.45", "18", "300", true, "棄却した"},
                {good, "2.15", "2.40", "50", "250", false, "礫"},
                {unreadable, "3.00", "3.30", "12", "300", false, "読めない"},
            };
            for (const StandInRow& r : rows) {
                auto* row = static_cast<organize::TSimpleData*>(test->NewData());
                row->SetUserInput(false);
                row->SetSiteId(r.site->GetId());
                row->RefreshFromSample();
                // A row may not know these two values yet. They are defined first, because the
                // look-ups by name below would otherwise give "no value" instead of an index.
                for (const char* key : {"count", "length"}) {
                    if (row->FindValueIndex(QString::fromLatin1(key)) == quarn::NoValueInt)
                        row->DefineValueFormat(QString::fromLatin1(key), 1, 0, 0);
                }
                row->SetValue(row->FindValueIndex(QStringLiteral("st_depth")), quarn::TValiant(quarn::TFixFloat(quarn::TDepth(QString::fromLatin1(r.top)))));
                row->SetValue(row->FindValueIndex(QStringLiteral("ed_depth")), quarn::TValiant(quarn::TFixFloat(quarn::TDepth(QString::fromLatin1(r.bottom)))));
                row->SetValueText(row->FindValueIndex(QStringLiteral("count")), QString::fromLatin1(r.count));
                row->SetValueText(row->FindValueIndex(QStringLiteral("length")), QString::fromLatin1(r.length));
                row->SetBoolValue(row->FindValueIndex(QStringLiteral("reject")), r.reject);
                row->SetValueText(row->FindValueIndex(QStringLiteral("comment")), QString::fromUtf8(r.comment));
            }
            ASSERT_TRUE(Save());
            if (pass == 1) {
                ASSERT_TRUE(Reopen());
                ASSERT_TRUE(dynamic_cast<organize::TStandInTest*>(
                                organize()->GetTestByCode(QStringLiteral("A1219")).get())
                                ->HasKeptElement());
                ASSERT_TRUE(Save());
            }
        }
        ASSERT_TRUE(Reopen());
        TSpt* spt = dynamic_cast<TSpt*>(organize()->GetTestByCode(QStringLiteral("A1219")).get());
        ASSERT_NE(spt, nullptr);
        EXPECT_FALSE(spt->HasStandInRows());
        // The sites are looked up by name, since the pointers from before belong to the document
        // that was closed.
        TSite* b1 = GetCurrentProjectSiteManager()->FindSiteByName(GetCurrentProjectSiteManager()->GetProject(0)->GetId(),
                                                                   QStringLiteral("B-1"));
        TSite* b2 = GetCurrentProjectSiteManager()->FindSiteByName(GetCurrentProjectSiteManager()->GetProject(0)->GetId(),
                                                                   QStringLiteral("B-2"));
        ASSERT_NE(b1, nullptr);
        ASSERT_NE(b2, nullptr);
        std::vector<TSptTestData*> records;
        spt->GetSiteValuesForMap(b1->GetId(), records);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0]->GetDetailCount(), 3); // from the stored log
        spt->GetSiteValuesForMap(b2->GetId(), records);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]->GetDetailCount(), 0);
        EXPECT_EQ(records[0]->GetTotalCount(), 12);
        ASSERT_EQ(spt->GetDataCount(), 3);
        std::vector<TSptData*> rows;
        spt->GetSiteValuesForLayers(b1->GetId(), rows);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_TRUE(rows[0]->GetReject());
        EXPECT_EQ(rows[0]->GetComment(), QStringLiteral("棄却した"));
        EXPECT_FALSE(rows[1]->GetReject());
        EXPECT_EQ(rows[1]->GetComment(), QStringLiteral("礫"));
        spt->GetSiteValuesForLayers(b2->GetId(), rows);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_DOUBLE_EQ(rows[0]->GetNValue(), 12.0);
        EXPECT_EQ(rows[0]->GetComment(), QStringLiteral("読めない"));
        const QStringList warnings = organize()->GetLoadWarnings();
        // One warning, for the site whose log could not be used. The site with a good log gives
        // none.
        ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("B-2")));

        // Saved in the real form; a second reopen gives equal tables.
        ASSERT_TRUE(Save());
        // Now the entry is in the real form, so nothing is left to convert and the warning does
        // not come again. The reject and the comments are those of the first opening.
        ASSERT_TRUE(Reopen());
        TSpt* again = dynamic_cast<TSpt*>(organize()->GetTestByCode(QStringLiteral("A1219")).get());
        ASSERT_NE(again, nullptr);
        EXPECT_FALSE(again->HasStandInRows());
        EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty());
        ASSERT_EQ(again->GetDataCount(), 3);
        EXPECT_EQ(again->GetTestDataCount(), 3);
        EXPECT_TRUE(again->GetSptData(0)->GetReject());
        EXPECT_EQ(again->GetSptData(2)->GetComment(), QStringLiteral("読めない"));
    }
}

// Every boring exchange file of the public data: its SPT records and the
// rows that cover them.
TEST_F(SptTest, EveryRealBoringFileGivesItsRecordsAndCoveringRows)
{
    PELORUM_REQUIRE_REALDATA(root);
    // The boring exchange files, as the manifest lists them.
    QStringList files;
    QFile manifest(QDir(root).filePath(QStringLiteral("MANIFEST.tsv")));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    while (!manifest.atEnd()) {
        const QStringList fields = QString::fromUtf8(manifest.readLine()).split(u'\t');
        // The lines are split at tabs: the sixth field tells the kind of file and the first its
        // path. The check of the size also passes over short lines.
        if (fields.size() > 5 && fields[5] == u"ボーリング情報")
            files.append(QDir(root).filePath(fields[0]));
    }
    files.sort();
    // Without this an empty list would let the test pass with nothing looked at.
    ASSERT_GT(files.size(), 0);
    size_t readRecords = 0;
    size_t made = 0;
    int loaded = 0;
    for (const QString& path : files) {
        quarn::TBoringLog log;
        // A file that cannot be loaded is passed over and not counted as loaded; the number
        // printed at the end shows how many were read.
        if (!quarn::LoadBedFile(path, log))
            continue;
        ++loaded;
        // Each file starts with an empty document, so the records counted below come from this
        // file alone.
        document()->Clear();
        TSite* site = AddSite(QStringLiteral("B"));
        TSpt* spt = Spt();
        spt->ReplaceTestDataOfSite(site->GetId(), log);
        spt->TakeInFromOriginals();
        spt->AfterLoad();
        size_t withDepths = 0;
        for (const quarn::TSPT& record : log.Records.Spts) {
            ++readRecords;
            // A record needs both depths to be taken in. Adding the truth value counts 1 for it
            // and 0 for an entry that lacks one of them.
            withDepths += !record.TopDepth.IsNoValue() && !record.Depth.IsNoValue();
        }
        ASSERT_EQ(size_t(spt->GetTestDataCount()), withDepths) << path.toStdString();
        made += withDepths;
        // The rows of each record cover its range without gap or overlap.
        std::vector<TSptData*> rows;
        spt->GetSiteValuesForLayers(site->GetId(), rows);
        size_t at = 0;
        for (int r = 0; r < spt->GetTestDataCount(); ++r) {
            const TSptTestData* record = spt->GetTestData(r);
            ASSERT_LT(at, rows.size()) << path.toStdString();
            // The cursor runs down the record. Each row has to start where the one before ended
            // and the last has to end at the record's bottom, so a gap, an overlap or a record
            // without rows shows as a difference. Raw values are compared, without rounding.
            quarn::TDepth cursor = record->GetStDepth();
            while (at < rows.size() && rows[at]->GetOrgTestId() == record->GetId()) {
                EXPECT_EQ(rows[at]->GetStDepth().GetRawValue(), cursor.GetRawValue()) << path.toStdString();
                cursor = rows[at]->GetEdDepth();
                ++at;
            }
            EXPECT_EQ(cursor.GetRawValue(), record->GetEdDepth().GetRawValue()) << path.toStdString();
        }
        // The index is not reset from record to record, so a row that belongs to none of them, or
        // stands out of order, is left over here.
        EXPECT_EQ(at, rows.size());
    }
    std::cout << loaded << " files, " << readRecords << " SPT records read, " << made << " records made\n";
    // The totals hold for the full set of files. With a smaller selection the checks above still
    // run, but there is no fixed number to compare with.
    if (files.size() >= 1260) {
        EXPECT_EQ(readRecords, 15352u);
        EXPECT_LE(made, 15316u);
    }
}

// Rejecting a step must refill the rows its interval meets and leave the others as they are, and
// taking the rejection back must restore the first values.
TEST_F(SptTest, ARejectedStepReDerivesTheRowsItsIntervalTouches)
{
    // One record split at 1.30 m into an upper row (0-150 mm) and a lower
    // row (150-300 mm); the steps lie at 0-100, 100-200 and 200-300 mm.
    TLayer* a = layerNamed(QStringLiteral("A"));
    TLayer* b = layerNamed(QStringLiteral("B"));
    struct Case {
        const char* what;
        int step;
        bool upper;
        bool lower;
    };
    const Case cases[] = {
        {"a step in the lower row", 2, false, true},
        {"a step across the boundary", 1, true, true},
        {"a step in the upper row", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSite* site = AddSite(QString::fromUtf8(c.what));
        addLayer(site, a, "1.30");
        addLayer(site, b, "5.00");
        TSpt spt;
        // The straddling step is shared out between the rows.
        spt.SetCalcLsMethod(ecCalcLayerSptMethod::within);
        auto record = makeRecord(&spt, site->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}});
        spt.AddTestData(record);
        ASSERT_TRUE(spt.TakeInFromOriginals());
        ASSERT_EQ(spt.GetDataCount(), 2);
        const double upperBefore = spt.GetSptData(0)->GetCount();
        const double lowerBefore = spt.GetSptData(1)->GetCount();

        // Returns the indices of the refilled rows in row order, which tells a caller what to
        // redraw. Step 1 runs from 100 to 200 mm and the boundary lies at 150, so it meets both
        // rows.
        const std::vector<int> touched = spt.ApplyReject(*record, c.step, true);
        EXPECT_TRUE(record->details[static_cast<size_t>(c.step)].reject.GetValue());
        std::vector<int> expected;
        if (c.upper)
            expected.push_back(0);
        if (c.lower)
            expected.push_back(1);
        EXPECT_EQ(touched, expected);
        // The record's totals leave the step out.
        EXPECT_EQ(record->GetTotalLength(), 200);
        // The row covers only part of the record. The manual mark is for a row over the whole
        // record, as the next test shows.
        EXPECT_EQ(spt.GetSptData(0)->IsManualCorrect(), false);
        // Leaving out step 1 takes the 3 blows of its half away and the upper row goes from 7 to
        // 4. A row not touched keeps exactly its number, hence the comparison without a tolerance.
        if (c.upper)
            EXPECT_NE(spt.GetSptData(0)->GetCount(), upperBefore);
        else
            EXPECT_EQ(spt.GetSptData(0)->GetCount(), upperBefore);
        if (c.lower)
            EXPECT_NE(spt.GetSptData(1)->GetCount(), lowerBefore);
        else
            EXPECT_EQ(spt.GetSptData(1)->GetCount(), lowerBefore);

        // Restoring gives the first values back.
        spt.ApplyReject(*record, c.step, false);
        EXPECT_DOUBLE_EQ(spt.GetSptData(0)->GetCount(), upperBefore);
        EXPECT_DOUBLE_EQ(spt.GetSptData(1)->GetCount(), lowerBefore);
    }
}

// A row over the whole record takes the record's totals, so a rejected step shows there as the
// recounted total and as the manual mark.
TEST_F(SptTest, ARejectOnAWholeRowMarksItAndOutsideTheRecordDoesNothing)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    TSpt spt;
    auto record = makeRecord(&spt, site->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}});
    spt.AddTestData(record);
    ASSERT_TRUE(spt.TakeInFromOriginals());
    ASSERT_EQ(spt.GetDataCount(), 1);
    TSptData* row = spt.GetSptData(0);
    EXPECT_EQ(spt.ApplyReject(*record, 0, true), std::vector<int>{0});
    EXPECT_TRUE(row->IsManualCorrect());
    // Without the first step 6 + 8 = 14 blows over 200 mm are left.
    EXPECT_DOUBLE_EQ(row->GetCount(), 14.0);
    EXPECT_EQ(row->GetLength(), 200);
    // The record has steps 0 to 2. An index on either side of them changes nothing and names no
    // row.
    EXPECT_TRUE(spt.ApplyReject(*record, 3, true).empty());
    EXPECT_TRUE(spt.ApplyReject(*record, -1, true).empty());
    spt.ApplyReject(*record, 0, false);
    // The mark follows the steps: once none is rejected it goes away by itself, and the full 18
    // blows are back.
    EXPECT_FALSE(row->IsManualCorrect());
    EXPECT_DOUBLE_EQ(row->GetCount(), 18.0);

    // Steps without running totals are placed by their lengths.
    for (TSptDetail& step : record->details)
        step.totalLength = quarn::NoValueInt;
    // Without the running lengths the place of the third step is found by adding the lengths
    // before it, 100 + 100, so it lies at 200-300 mm and still meets the row.
    EXPECT_EQ(spt.ApplyReject(*record, 2, true), std::vector<int>{0});
    EXPECT_EQ(row->GetLength(), 200);
}

TEST_F(SptTest, TheCorrectionCommentIsStoredAndSaved)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    TSpt* spt = Spt();
    spt->AddTestData(makeRecord(spt, site->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}}));
    ASSERT_TRUE(spt->TakeInFromOriginals());
    // This text is separate from the row's comment and is stored as "correct_comment".
    spt->GetSptData(0)->SetCorrectComment(QStringLiteral("礫あたり"));
    quarn::TXmlData xml;
    xml.Parse(QStringLiteral("<root/>"), quarn::XmlEncodingUtf8);
    ASSERT_TRUE(spt->Save(xml.GetRoot()));
    TSpt back;
    ASSERT_TRUE(ReadAsLoaded(back, xml.GetRoot()->FindChild(QStringLiteral("spt"))));
    ASSERT_EQ(back.GetDataCount(), 1);
    EXPECT_EQ(back.GetSptData(0)->GetCorrectComment(), QStringLiteral("礫あたり"));
}

// The one-pass walks place exactly the enabled rows of the data set's sites
// that have a layer, rejected rows only when asked, in row order; a data set
// that is not found selects every site.
TEST_F(SptTest, TheWalksByLayerTakeTheSelectedRowsOfTheDataSet)
{
    TSpt* spt = Spt();
    TSite* a = AddSite(QStringLiteral("A"));
    TSite* b = AddSite(QStringLiteral("B"));
    group::TGroup* onlyA = GetCurrentGroupManager()->AddGroup();
    onlyA->AddSite(a->GetId());
    group::TGroup* both = GetCurrentGroupManager()->AddGroup();
    both->AddSite(a->GetId());
    both->AddSite(b->GetId());
    // Bare numbers serve as layer ids. The rows store an id and the walks sort by it, so no layer
    // has to exist.
    const int32_t l1 = 901;
    const int32_t l2 = 902;
    const struct {
        TSite* site;
        int32_t layer;
        bool enabled;
        bool reject;
    } rows[] = {
        {a, l1, true, false},                // 0
        {a, l2, true, true},                 // 1 rejected
        {b, l1, true, false},                // 2 another site
        {a, l1, false, false},               // 3 disabled
        {a, quarn::NoValueInt, true, false}, // 4 without layer
        {a, l2, true, false},                // 5
        {b, l2, true, true},                 // 6 rejected, another site
        {b, l2, false, true},                // 7 disabled and rejected
    };
    for (const auto& shape : rows) {
        // New rows go to the end of the table, so a row's index is its place in the list above;
        // the numbers in the cases rely on that.
        auto* row = dynamic_cast<TSptData*>(spt->NewData());
        ASSERT_NE(row, nullptr);
        row->SetSiteId(shape.site->GetId());
        row->SetLayerId(shape.layer);
        row->SetEnabled(shape.enabled);
        row->SetReject(shape.reject);
    }
    // The expected indices hold only if the table was empty before.
    ASSERT_EQ(spt->GetDataCount(), 8);
    const struct {
        const char* what;
        int32_t groupId;
        bool withoutRejected;
        std::vector<int> inL1, inL2, inSet;
    } cases[] = {
        {"A without rejected", onlyA->GetId(), true, {0}, {5}, {0, 4, 5}},
        {"A with rejected", onlyA->GetId(), false, {0}, {1, 5}, {0, 1, 4, 5}},
        {"both without rejected", both->GetId(), true, {0, 2}, {5}, {0, 2, 4, 5}},
        {"both with rejected", both->GetId(), false, {0, 2}, {1, 5, 6}, {0, 1, 2, 4, 5, 6}},
        {"no such set", 987654, false, {0, 2}, {1, 5, 6}, {0, 1, 2, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unordered_map<int32_t, std::vector<int>> byLayer;
        // The return value is the number of rows placed, over all layers together.
        EXPECT_EQ(spt->GetDataIndicesByLayer(c.groupId, c.withoutRejected, byLayer),
                  static_cast<int>(c.inL1.size() + c.inL2.size()));
        // Checked before the look-ups below, because operator[] would add a missing layer as an
        // empty entry. Two entries also mean that rows without a layer got no entry of their own.
        EXPECT_EQ(byLayer.size(), 2u);
        EXPECT_EQ(byLayer[l1], c.inL1);
        EXPECT_EQ(byLayer[l2], c.inL2);
        std::vector<int> indices;
        // The same vector is used for one call after the other, so the walk has to replace its
        // content and not append to it.
        spt->GetDataIndicesOfGroup(c.groupId, c.withoutRejected, indices);
        EXPECT_EQ(indices, c.inSet);
        // Asking for a single layer has to agree with that layer's part of the one-pass walk.
        spt->GetDataIndicesOfGroupLayer(c.groupId, l2, c.withoutRejected, indices);
        EXPECT_EQ(indices, c.inL2);
    }
}

} // namespace orgtest
