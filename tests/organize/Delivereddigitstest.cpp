// Delivered numbers reach their rows with the digits the sheet gives: more
// than a column shows are kept, fewer are shown at the column's decimals, an
// exponent text is written out where the column holds fixed decimals; the
// cells show them so, the rows read the delivered number, and a saved
// project opens with the same.

#include "Labotestsupport.h"

#include "document/Sampleid.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Simpletest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orgtest {
namespace {

using organize::TSimpleData;
using organize::TSimpleTest;

struct DeliveredCase {
    const char* code;
    const char* item;   // the sheet's element
    const char* column; // the key of the test's column of the value
    const char* text;   // as delivered
    const char* shown;  // the cell's text
};

// Columns: water content 1 decimal, liquid limit 1 (NP for -1), particle
// density 3, the classification's fractions reals, the room permeability
// coefficient an exponent of two mantissa decimals.
const DeliveredCase kCases[] = {
    {"A1203", "平均値w", "water_content", "23.456", "23.456"},
    {"A1203", "平均値w", "water_content", "14.95", "14.95"},
    {"A1203", "平均値w", "water_content", "23", "23.0"},
    {"A1203", "平均値w", "water_content", "2.345E+01", "23.45"},
    {"A1203", "平均値w", "water_content", " 7.5e-1 ", "0.75"},
    {"A1203", "平均値w", "water_content", "0.04", "0.04"},
    {"A1205", "液性限界", "liquid_limit", "40.83", "40.83"},
    {"A1205", "液性限界", "liquid_limit", "-1", "NP"},
    {"A1202", "土粒子密度の平均値", "density", "2.65", "2.650"},
    {"A1202", "土粒子密度の平均値", "density", "2.6512", "2.6512"},
    {"B0051", "礫分", "gravel", "12.50", "12.50"},
    {"A1218", "代表値k15", "permeability", "1.234E-05", "1.234E-05"},
    {"A1218", "代表値k15", "permeability", "1.8E-5", "1.80E-05"},
    {"A1218", "代表値k15", "permeability", "0.0000186", "1.86E-05"},
};

class DeliveredDigitsTest : public LaboTest {
protected:
    TSite* site = AddSite(QStringLiteral("B-1"));
    int samples_ = 0;
    TSampleId* NextSample()
    {
        ++samples_;
        return AddSample(site, QString::number(samples_), QString::number(samples_) + QStringLiteral(".00"),
                         QString::number(samples_) + QStringLiteral(".50"));
    }
    TSimpleTest* Test(const char* code)
    {
        return dynamic_cast<TSimpleTest*>(organize()->GetOrCreateTest(QString::fromUtf8(code)));
    }
};

TEST_F(DeliveredDigitsTest, EveryDeliveredTextReachesItsRowAsDelivered)
{
    struct Placed {
        const DeliveredCase* c;
        int32_t sampleId;
    };
    std::vector<Placed> placed;
    for (const DeliveredCase& c : kCases) {
        TSimpleTest* test = Test(c.code);
        ASSERT_NE(test, nullptr) << c.code;
        TSampleId* sample = NextSample();
        TSimpleData* row = AddDeliveredRow(*test, sample, QString::fromUtf8(c.code));
        const QString item = QString::fromUtf8(c.item);
        StoreSheet(row, QString::fromUtf8(c.code),
                   Sheet(u'<' + item + u'>' + QString::fromUtf8(c.text) + QStringLiteral("</") + item + u'>'));
        placed.push_back({&c, sample->GetId()});
    }
    for (const char* code : {"A1203", "A1205", "A1202", "B0051", "A1218"})
        ASSERT_TRUE(Test(code)->TakeInFromOriginals()) << code;

    const auto check = [&](const char* when) {
        for (const Placed& p : placed) {
            const DeliveredCase& c = *p.c;
            SCOPED_TRACE(std::string(when) + ' ' + c.code + ' ' + c.text);
            TSimpleTest* test = Test(c.code);
            int at = -1;
            for (int r = 0; r < test->GetDataCount(); ++r) {
                if (test->GetData(r)->GetSampleId() == p.sampleId)
                    at = r;
            }
            ASSERT_GE(at, 0);
            const int32_t column = test->FindColumn(QString::fromUtf8(c.column));
            ASSERT_FALSE(quarn::IsNoValue(column));
            EXPECT_EQ(test->GetCellText(column, at), QString::fromUtf8(c.shown));
            const double delivered = QString::fromUtf8(c.text).trimmed().toDouble();
            const double read = test->GetCellDouble(column, at);
            // The non-plastic marker reads as its -1.
            EXPECT_LE(std::fabs(read - delivered), 1e-12 * std::fabs(delivered)) << read;
        }
    };
    check("taken in");
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    check("reopened");
    // Read again from the stored sheets, the rows stay as they were.
    for (const char* code : {"A1203", "A1205", "A1202", "B0051", "A1218"})
        ASSERT_TRUE(Test(code)->TakeInFromOriginals()) << code;
    check("read again");
}

// A typed number keeps the column's decimals, as it always did: the same
// cell that shows a delivered 14.95 takes a typed 14.95 as 15.0.
TEST_F(DeliveredDigitsTest, TypedNumbersKeepTheColumnsDecimals)
{
    TSimpleTest* water = Test("A1203");
    TSimpleData* row = AddDeliveredRow(*water, NextSample(), QStringLiteral("A1203"));
    StoreSheet(row, QStringLiteral("A1203"), Sheet(QStringLiteral("<平均値w>14.95</平均値w>")));
    ASSERT_TRUE(water->TakeInFromOriginals());
    EXPECT_EQ(water->GetCellText(4, 0), QStringLiteral("14.95"));
    QString typed = QStringLiteral("14.95");
    ASSERT_TRUE(water->SetCellText(4, 0, typed));
    EXPECT_EQ(typed, QStringLiteral("15.0"));
    EXPECT_EQ(water->GetCellText(4, 0), QStringLiteral("15.0"));
}

} // namespace
} // namespace orgtest
