// The particle size test: its table, the grain-size computations on its
// curve, the project file and the take-in of both sheet layouts.

#include "Labotestsupport.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "foundation/Valiantparam.h"
#include "organize/Particlesizetest.h"
#include "organize/Standintest.h"
#include "organize/Testdata.h"
#include "organize/Testdataobject.h"

#include <QFile>

#include <cmath>
#include <string>
#include <tuple>

namespace orgtest {
namespace {

using namespace organize;
using quarn::TValiant;

class ParticleSizeTest : public LaboTest {
protected:
    TParticleSizeTest* Test()
    {
        return dynamic_cast<TParticleSizeTest*>(organize()->GetOrCreateTest(QStringLiteral("A1204")));
    }
    TParticleSizeData* Delivered(const QString& code = QStringLiteral("A1204"))
    {
        ++samples_;
        TSampleId* sample = AddSample(site, QString::number(samples_), QString::number(samples_) + QStringLiteral(".0"),
                                      QString::number(samples_) + QStringLiteral(".5"));
        return static_cast<TParticleSizeData*>(AddDeliveredRow(*Test(), sample, code));
    }
    TParticleSizeData* Curve(const std::vector<std::pair<double, double>>& points)
    {
        auto* row = static_cast<TParticleSizeData*>(Test()->AppendData());
        for (const auto& [size, percent] : points)
            row->AddParticle(TParticle(size, percent));
        row->SortParticles();
        return row;
    }
    static std::vector<std::pair<double, double>> Reference()
    {
        return {{0.075, 10}, {0.25, 30}, {0.85, 50}, {2, 70}, {4.75, 90}, {19, 100}};
    }
    static QString Text(const TParticleSizeData* row, int index) { return row->GetValueText(index); }
    static std::vector<double> Sizes(const TParticleSizeData* row)
    {
        std::vector<double> sizes;
        for (int i = 0; i < row->GetParticleCount(); ++i)
            sizes.push_back(row->GetParticle(i)->size.GetValue());
        return sizes;
    }
    static QString Sieve(const char* size, const char* percent)
    {
        return QStringLiteral("<粒径加積曲線_ふるい分析><粒径加積曲線ふるい分析_粒径>%1</"
                              "粒径加積曲線ふるい分析_粒径><粒径加積曲線ふるい分析_通過百分率>%2</"
                              "粒径加積曲線ふるい分析_通過百分率></粒径加積曲線_ふるい分析>")
            .arg(QString::fromLatin1(size), QString::fromLatin1(percent));
    }
    static QString Sediment(const char* size, const char* percent)
    {
        return QStringLiteral("<粒径加積曲線_沈降分析><粒径加積曲線沈降分析_粒径>%1</"
                              "粒径加積曲線沈降分析_粒径><粒径加積曲線沈降分析_通過百分率>%2</"
                              "粒径加積曲線沈降分析_通過百分率></粒径加積曲線_沈降分析>")
            .arg(QString::fromLatin1(size), QString::fromLatin1(percent));
    }
    static QByteArray SheetA(const QString& curve, const QString& results)
    {
        QString info = QStringLiteral("<試験情報><粒径加積曲線>") + curve;
        if (!results.isNull())
            info += QStringLiteral("<粒径加積曲線_粒径情報>") + results + QStringLiteral("</粒径加積曲線_粒径情報>");
        return LaboTest::Sheet(info + QStringLiteral("</粒径加積曲線></試験情報>"),
                               QStringLiteral("土の粒度試験データシート情報"));
    }

    TSite* site = AddSite(QStringLiteral("B-1"));
    int samples_ = 0;
};

TEST_F(ParticleSizeTest, TheTableAndItsKeys)
{
    std::shared_ptr<TBasicTest> made = organize()->CreateTest(QStringLiteral("B0132"));
    ASSERT_TRUE(std::dynamic_pointer_cast<TParticleSizeTest>(made));
    EXPECT_EQ(made->GetCode(), QStringLiteral("A1204"));
    EXPECT_EQ(made->GetElementName(), QStringLiteral("particle_size_test"));
    EXPECT_EQ(made->GetRowElementName(), QStringLiteral("particle_size_data"));
    ASSERT_EQ(made->GetColumnCount(), 14);
    EXPECT_EQ(made->GetColumn(0)->kind, ColumnSuggest);
    EXPECT_TRUE(made->GetColumn(0)->firstFlag);
    EXPECT_EQ(made->GetColumn(5)->caption, QStringLiteral("れき分"));
    EXPECT_EQ(made->GetColumn(9)->decimals, 3);
    EXPECT_EQ(made->GetColumn(9)->unit, QStringLiteral("mm"));
    EXPECT_EQ(made->GetColumn(10)->kind, ColumnReal);
    EXPECT_TRUE(made->GetColumn(11)->key.isEmpty());
    EXPECT_FALSE(made->GetColumn(11)->firstFlag);
    ASSERT_EQ(made->GetDataKeys().GetCount(), 29);
    EXPECT_EQ(made->GetDataKeys().GetKey(5), QStringLiteral("boulder"));
    EXPECT_EQ(made->GetDataKeys().GetKey(15), QStringLiteral("fine_pc"));
    EXPECT_EQ(made->GetDataKeys().GetKey(26), QStringLiteral("D10"));
    TSimpleData* row = static_cast<TParticleSizeTest&>(*made).AppendData();
    EXPECT_EQ(row->GetValue(15).GetDecimals(), 1);
    EXPECT_EQ(row->GetValue(19).GetDecimals(), 3);
    EXPECT_EQ(row->GetValue(22).GetType(), 4);
}

// A typed row with both depths keeps its place at the write-back by its
// curve alone; with neither a curve nor a value (the unticked reject is no
// value) it is dropped.
TEST_F(ParticleSizeTest, ACurveAloneKeepsATypedRowAtTheTidy)
{
    auto typed = [this](organize::TParticleSizeData* row, const char* top, const char* bottom) {
        row->SetSiteId(site->GetId());
        for (const auto& [key, text] : {std::pair{"st_depth", top}, std::pair{"ed_depth", bottom}}) {
            QString value = QString::fromLatin1(text);
            ASSERT_TRUE(
                Test()->SetCellText(Test()->FindColumn(QString::fromLatin1(key)), Test()->GetDataCount() - 1, value));
        }
    };
    typed(Curve(Reference()), "1.00", "1.50");
    typed(Curve({}), "2.00", "2.50");
    ASSERT_EQ(Test()->GetDataCount(), 2);
    ASSERT_TRUE(Test()->RemoveIncompleteData());
    ASSERT_EQ(Test()->GetDataCount(), 1);
    EXPECT_EQ(static_cast<organize::TParticleSizeData*>(Test()->GetData(0))->GetParticleCount(), 6);
}

TEST_F(ParticleSizeTest, TheReferenceCurve)
{
    TParticleSizeData* row = Curve(Reference());
    row->ComputeFractions();
    // The curve ends at the 75 µm sieve: silt and clay were not measured.
    const char* fractions[] = {"0.0",  "0.0", "0.0", "10.0", "20.0", "20.0", "20.0",
                               "20.0", "",    "",    "10.0", "0.0",  "30.0", "60.0"};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(Text(row, 5 + i), QString::fromLatin1(fractions[i])) << 5 + i;
    EXPECT_DOUBLE_EQ(row->GetValue(26).ToDouble(), 0.075);
    EXPECT_DOUBLE_EQ(row->GetValue(25).ToDouble(), 0.1625);
    EXPECT_DOUBLE_EQ(row->GetValue(24).ToDouble(), 0.25);
    EXPECT_DOUBLE_EQ(row->GetValue(23).ToDouble(), 0.85);
    EXPECT_DOUBLE_EQ(row->GetValue(22).ToDouble(), 1.425);
    EXPECT_DOUBLE_EQ(row->GetValue(20).ToDouble(), 19.0);
    EXPECT_DOUBLE_EQ(row->GetValue(21).ToDouble(), 0.0625 / (0.075 * 1.425));

    EXPECT_DOUBLE_EQ(row->InterpolateCurve(0.5), 30 + 20 * 0.25 / 0.6);
    EXPECT_TRUE(quarn::IsNoValueDouble(row->InterpolateCurve(0.05)));
    EXPECT_TRUE(quarn::IsNoValueDouble(row->InterpolateCurve(25)));
    row->SetValueText(19, QStringLiteral("20.00"));
    EXPECT_DOUBLE_EQ(row->InterpolateCurve(25), 100.0);
    EXPECT_DOUBLE_EQ(row->InterpolateCurve(2), 70.0);
}

TEST_F(ParticleSizeTest, OtherCurves)
{
    // Without its first point (finest 0.25 mm at 30 %): every share that
    // reaches below 0.25 mm is unknown, the fines and the fine sand too;
    // the shares above it are the curve's.
    std::vector<std::pair<double, double>> points = Reference();
    points.erase(points.begin());
    TParticleSizeData* coarse = Curve(points);
    coarse->ComputeFractions();
    for (int index : {12, 13, 14, 15, 18})
        EXPECT_TRUE(coarse->GetValue(index).IsEmpty()) << index << " " << Text(coarse, index).toStdString();
    EXPECT_EQ(Text(coarse, 11), QStringLiteral("20.0"));
    EXPECT_EQ(Text(coarse, 17), QStringLiteral("30.0"));

    TParticleSizeData* empty = Curve({});
    empty->ComputeFractions();
    for (int i = 5; i <= 18; ++i)
        EXPECT_EQ(Text(empty, i), QStringLiteral("0.0")) << i;
    for (int i = 20; i <= 26; ++i)
        EXPECT_TRUE(empty->GetValue(i).IsEmpty()) << i;

    // A half step rounds away from zero.
    TParticleSizeData* half = Curve({{0.075, 10}, {0.25, 22.25}});
    half->ComputeFractions();
    EXPECT_EQ(Text(half, 12), QStringLiteral("12.3"));

    // A kept D60 feeds the coefficients; a curve ending at 50 % has none.
    TParticleSizeData* kept = Curve(Reference());
    kept->SetNumber(22, 1.2);
    kept->ComputeFractions();
    EXPECT_DOUBLE_EQ(kept->GetValue(22).ToDouble(), 1.2);
    EXPECT_DOUBLE_EQ(kept->GetValue(20).ToDouble(), 1.2 / 0.075);
    TParticleSizeData* short_ = Curve({{0.075, 10}, {0.85, 50}});
    short_->ComputeFractions();
    EXPECT_TRUE(short_->GetValue(22).IsEmpty());
    EXPECT_TRUE(short_->GetValue(20).IsEmpty());

    // Numbers the fixed-decimal word cannot hold give no value.
    TParticleSizeData* huge = Curve({{0.001, 1}, {2, 1e12}, {1e-300, 0.5}});
    ASSERT_NO_THROW(huge->ComputeFractions());
    EXPECT_TRUE(huge->GetValue(17).IsEmpty() || huge->GetValue(17).GetType() == 3);
    EXPECT_TRUE(huge->GetValue(10).IsEmpty());
    // A stored fraction stays as it is, like a stored diameter; the
    // recomputation from the curve replaces it, as a fixed-decimal number.
    TParticleSizeData* real = Curve(Reference());
    real->SetValue(12, TValiant(33.33));
    real->ComputeFractions();
    EXPECT_DOUBLE_EQ(real->GetValue(12).ToDouble(), 33.33);
    EXPECT_EQ(Text(real, 13), QString());
    real->SetNumber(22, 1.2);
    real->RecomputeFromCurve();
    EXPECT_EQ(real->GetValue(12).GetType(), 3);
    EXPECT_EQ(Text(real, 12), QStringLiteral("20.0"));
    EXPECT_DOUBLE_EQ(real->GetValue(22).ToDouble(), 1.425);
    // Delivered with two digits, a diameter and a coefficient show them;
    // recomputed, they are the curve's and not cut to those digits.
    TParticleSizeData* delivered = Curve(Reference());
    ASSERT_TRUE(delivered->SetDeliveredText(TParticleSizeTest::kD60, QStringLiteral("1.43")));
    ASSERT_TRUE(delivered->SetDeliveredText(TParticleSizeTest::kUcDash, QStringLiteral("0.58")));
    EXPECT_EQ(Text(delivered, TParticleSizeTest::kUcDash), QStringLiteral("0.58"));
    delivered->RecomputeFromCurve();
    EXPECT_EQ(Text(delivered, TParticleSizeTest::kD60), QStringLiteral("1.425"));
    EXPECT_DOUBLE_EQ(delivered->GetValue(TParticleSizeTest::kUcDash).ToDouble(), 0.25 * 0.25 / (0.075 * 1.425));
}

// A sample only sieved has its finest point at the 75 µm sieve (or above):
// nothing below it was measured, and a line through the origin would make
// up silt and clay. Its fines are the point's percentage. A curve with
// sedimentation points is read below them as before.
TEST_F(ParticleSizeTest, ACurveSievedOnlyHasNoSiltOrClay)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points;
        const char* silt; // empty: no value
        const char* clay;
        const char* fines;
        const char* fineSand;
        const char* sand;
    };
    const Case cases[] = {
        {"finest at 75 µm", {{0.075, 9.9}, {0.25, 40}, {2, 100}}, "", "", "9.9", "30.1", "90.1"},
        {"finest at 75 µm, sieves unsorted", {{2, 100}, {0.25, 40}, {0.075, 9.9}}, "", "", "9.9", "30.1", "90.1"},
        {"finest at 75 µm, two sieves", {{0.075, 12}, {2, 100}}, "", "", "12.0", "8.0", "88.0"},
        {"finest above 75 µm", {{0.106, 12}, {0.25, 40}, {2, 100}}, "", "", "", "", ""},
        {"sedimentation points",
         {{0.001, 2}, {0.005, 8}, {0.075, 30}, {0.25, 50}, {2, 100}},
         "22.0",
         "8.0",
         "30.0",
         "20.0",
         "70.0"},
        {"one sedimentation point, the origin below it",
         {{0.01, 5}, {0.075, 20}, {2, 100}},
         "17.5",
         "2.5",
         "20.0",
         "7.3",
         "80.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TParticleSizeData* row = Curve(c.points);
        row->ComputeFractions();
        EXPECT_EQ(Text(row, 13), QString::fromUtf8(c.silt));
        EXPECT_EQ(Text(row, 14), QString::fromUtf8(c.clay));
        EXPECT_EQ(Text(row, 15), QString::fromUtf8(c.fines));
        EXPECT_EQ(Text(row, 12), QString::fromUtf8(c.fineSand));
        EXPECT_EQ(Text(row, 18), QString::fromUtf8(c.sand));
        // The curve's own reading agrees: nothing below a sieved-only
        // finest point.
        if (!*c.clay)
            EXPECT_TRUE(quarn::IsNoValueDouble(row->InterpolateCurve(0.005)));
    }

    // Taken in from a sheet that leaves silt and clay blank, as the
    // deliveries of sieved samples do; one that gives them keeps them.
    const QString sieved = Sieve("2", "100") + Sieve("0.85", "80") + Sieve("0.25", "40") + Sieve("0.075", "9.9");
    TParticleSizeData* blank = Delivered();
    StoreSheet(blank, QStringLiteral("A1204"),
               SheetA(sieved, QStringLiteral("<粒径加積曲線_シルト分></粒径加積曲線_シルト分><粒径加積曲線_粘土分/>")));
    TParticleSizeData* given = Delivered();
    StoreSheet(given, QStringLiteral("A1204"),
               SheetA(sieved, QStringLiteral("<粒径加積曲線_シルト分>7.0</粒径加積曲線_シルト分>"
                                             "<粒径加積曲線_粘土分>2.9</粒径加積曲線_粘土分>")));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    EXPECT_TRUE(blank->GetValue(13).IsEmpty());
    EXPECT_TRUE(blank->GetValue(14).IsEmpty());
    EXPECT_EQ(Text(blank, 15), QStringLiteral("9.9"));
    EXPECT_EQ(Text(given, 13), QStringLiteral("7.0"));
    EXPECT_EQ(Text(given, 14), QStringLiteral("2.9"));
    EXPECT_EQ(Text(given, 15), QStringLiteral("9.9"));
    // Neither the silt nor the clay item of the figures has a value for the
    // sieved row.
    GetCurrentTestDataManager()->RebuildForTest(Test());
    for (int type : {10, 11}) {
        auto item = std::dynamic_pointer_cast<TTestDataObject>(GetCurrentTestDataManager()->FindByType(type));
        ASSERT_NE(item, nullptr) << type;
        int matches = 0;
        for (int i = 0; i < item->GetTestDataCount(); ++i) {
            if (item->GetTestData(i)->GetDataId() == blank->GetId()) {
                ++matches;
                EXPECT_TRUE(item->GetTestData(i)->GetResult().IsEmpty()) << type;
            }
        }
        EXPECT_EQ(matches, 1) << type;
    }
}

// A curve only sieved has no diameter below its finest point: the line
// through the origin would make one up (D20 0.019 mm at 79.1 % fines, and a
// permeability estimate from it), and the coefficients of uniformity and
// curvature without D10 have none either. At the point's own percentage the
// diameter is the point. A curve with sedimentation points is read below
// them as before, through the origin under the finest.
TEST_F(ParticleSizeTest, ACurveSievedOnlyHasNoDiameterBelowItsFinestPoint)
{
    constexpr double kNone = -1.0;
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points;
        double d60, d50, d30, d20, d10, uc, ucDash;
    };
    const Case cases[] = {
        {"fines 79.1 %",
         {{2, 100}, {0.85, 99.9}, {0.425, 99.9}, {0.25, 99.7}, {0.106, 89.3}, {0.075, 79.1}},
         kNone, kNone, kNone, kNone, kNone, kNone, kNone},
        {"fines 30 %", {{0.075, 30}, {0.25, 50}, {0.85, 70}, {2, 100}}, 0.55, 0.25, 0.075, kNone, kNone, kNone, kNone},
        {"finest above 75 µm", {{0.106, 12}, {0.25, 40}, {2, 100}}, 0.8333, 0.5417, 0.1986, 0.1471, kNone, kNone,
         kNone},
        {"sedimentation points",
         {{0.001, 2}, {0.005, 8}, {0.075, 30}, {0.25, 50}, {2, 100}},
         0.6, 0.25, 0.075, 0.0432, 0.0114, 0.6 / 0.0114, 0.075 * 0.075 / (0.0114 * 0.6)},
        {"sedimentation, the origin below it",
         {{0.01, 15}, {0.075, 40}, {2, 100}},
         0.7167, 0.3958, 0.049, 0.023, 0.0067, 0.7167 / 0.0067, 0.049 * 0.049 / (0.0067 * 0.7167)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TParticleSizeData* row = Curve(c.points);
        row->ComputeFractions();
        const std::pair<int, double> expected[] = {{22, c.d60}, {23, c.d50}, {24, c.d30}, {25, c.d20},
                                                   {26, c.d10}, {20, c.uc},  {21, c.ucDash}};
        for (const auto& [index, value] : expected) {
            if (value == kNone)
                EXPECT_TRUE(row->GetValue(index).IsEmpty()) << index << " " << Text(row, index).toStdString();
            else
                EXPECT_NEAR(row->GetValue(index).ToDouble(), value, 1e-9 * value) << index;
        }
    }

    // A sheet's own diameters and coefficient stay below the point, and the
    // coefficient it lacks comes from them; the D20 it never gives has none.
    TParticleSizeData* row = Delivered();
    StoreSheet(row, QStringLiteral("A1204"),
               SheetA(Sieve("2", "100") + Sieve("0.25", "60") + Sieve("0.075", "35"),
                      QStringLiteral("<粒径加積曲線_粒径30>0.06</粒径加積曲線_粒径30>"
                                     "<粒径加積曲線_粒径10>0.01</粒径加積曲線_粒径10>"
                                     "<粒径加積曲線_均等係数>20</粒径加積曲線_均等係数>")));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    EXPECT_DOUBLE_EQ(row->GetValue(24).ToDouble(), 0.06);
    EXPECT_DOUBLE_EQ(row->GetValue(26).ToDouble(), 0.01);
    EXPECT_TRUE(row->GetValue(25).IsEmpty()) << Text(row, 25).toStdString();
    EXPECT_DOUBLE_EQ(row->GetValue(22).ToDouble(), 0.25);
    EXPECT_DOUBLE_EQ(row->GetValue(20).ToDouble(), 20.0);
    EXPECT_NEAR(row->GetValue(21).ToDouble(), 0.06 * 0.06 / (0.01 * 0.25), 1e-12);
    // The user's own curve, recomputed, gives none either.
    row->RecomputeFromCurve();
    EXPECT_TRUE(row->GetValue(26).IsEmpty());
    EXPECT_TRUE(row->GetValue(20).IsEmpty());
    EXPECT_TRUE(row->GetValue(21).IsEmpty());
    EXPECT_TRUE(row->GetValue(24).IsEmpty());
    EXPECT_DOUBLE_EQ(row->GetValue(22).ToDouble(), 0.25);
}

// A project saved by the builds that drew the line from the origin to a
// finest point at 0.075 mm holds diameters below the point, and the
// coefficients from them: opened, whether unmarked or of the form that
// kept the delivered fractions, they are blank; a diameter the sheet
// delivers, one the user typed, and every one of a curve with
// sedimentation points stay.
TEST_F(ParticleSizeTest, AnOldProjectOpensWithoutMadeUpDiameters)
{
    constexpr double kNone = -1.0;
    const QString fines79 = Sieve("2", "100") + Sieve("0.85", "99.9") + Sieve("0.425", "99.9") +
                            Sieve("0.25", "99.7") + Sieve("0.106", "89.3") + Sieve("0.075", "79.1");
    const QString undetermined = QStringLiteral("<粒径加積曲線_粒径60>-1</粒径加積曲線_粒径60>"
                                                "<粒径加積曲線_粒径50>-1</粒径加積曲線_粒径50>"
                                                "<粒径加積曲線_粒径30>-1</粒径加積曲線_粒径30>"
                                                "<粒径加積曲線_粒径10>-1</粒径加積曲線_粒径10>");
    const QString fines30 = Sieve("2", "100") + Sieve("0.85", "70") + Sieve("0.25", "50") + Sieve("0.075", "30");
    const QString settled = fines30 + Sediment("0.005", "8") + Sediment("0.001", "2");
    struct Case {
        const char* name;
        QString curve;
        QString results;
        // What the earlier builds stored (index, value), and what the
        // reopened project shows at those indices (kNone: blank).
        std::vector<std::pair<int, double>> stored;
        std::vector<double> shown;
    };
    // The line's numbers: D20 20 * 0.075 / 79.1; on the 30 % curve D20 0.05,
    // D10 0.025, Uc 0.55 / 0.025 and Uc' 0.075^2 / (0.025 * 0.55).
    const Case cases[] = {
        {"fines 79.1 %, undetermined on the sheet", fines79, undetermined, {{25, 0.019}}, {kNone}},
        {"fines 30 %",
         fines30,
         QString(""),
         {{25, 0.05}, {26, 0.025}, {20, 22.0}, {21, 0.075 * 0.075 / (0.025 * 0.55)}, {24, 0.075}, {22, 0.55}},
         {kNone, kNone, kNone, kNone, 0.075, 0.55}},
        {"fines 30 %, D10 on the sheet",
         fines30,
         QStringLiteral("<粒径加積曲線_粒径10>0.025</粒径加積曲線_粒径10>"),
         {{25, 0.05}, {26, 0.025}, {20, 22.0}},
         {kNone, 0.025, 22.0}},
        {"fines 30 %, D10 typed", fines30, QString(""), {{25, 0.05}, {26, 0.03}, {20, 0.55 / 0.03}},
         {kNone, 0.03, 0.55 / 0.03}},
        {"sedimentation points", settled, QString(""), {{25, 0.0432}, {26, 0.0114}}, {0.0432, 0.0114}},
    };
    std::vector<TParticleSizeData*> rows;
    for (const Case& c : cases) {
        rows.push_back(Delivered());
        StoreSheet(rows.back(), QStringLiteral("A1204"), SheetA(c.curve, c.results));
    }
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    for (size_t k = 0; k < rows.size(); ++k)
        for (const auto& [index, value] : cases[k].stored)
            rows[k]->SetNumber(index, value);
    ASSERT_TRUE(Save());
    const QString saved = tempPath(QStringLiteral("old.gxr"));
    ASSERT_TRUE(QFile::copy(ProjectPath(), saved));
    for (const char* form : {"unmarked", "1"}) {
        SCOPED_TRACE(form);
        QFile::remove(ProjectPath());
        ASSERT_TRUE(QFile::copy(saved, ProjectPath()));
        if (std::string(form) == "unmarked")
            RemoveFormatMark();
        else
            EditEntry(ProjectPath(), QStringLiteral("project_site.xml"), [](quarn::TXmlNode* root) {
                root->FindChild(QStringLiteral("project_site"))
                    ->attributes.SetValue(QStringLiteral("format"), QStringLiteral("1"));
            });
        ASSERT_TRUE(Reopen());

        ASSERT_EQ(Test()->GetDataCount(), static_cast<int>(std::size(cases)));
        for (size_t k = 0; k < std::size(cases); ++k) {
            SCOPED_TRACE(cases[k].name);
            const TParticleSizeData* row = Test()->GetRow(static_cast<int>(k));
            for (size_t v = 0; v < cases[k].stored.size(); ++v) {
                const int index = cases[k].stored[v].first;
                const double value = cases[k].shown[v];
                if (value == kNone)
                    EXPECT_TRUE(row->GetValue(index).IsEmpty()) << index << " " << Text(row, index).toStdString();
                else
                    EXPECT_NEAR(row->GetValue(index).ToDouble(), value, 1e-9 * value) << index;
            }
        }
        EXPECT_FALSE(document()->IsModified()) << "opening changes nothing the user did";
        // Saved again, the blanks stay and nothing is read for them.
        ASSERT_TRUE(Save());
        ASSERT_TRUE(Reopen());
        EXPECT_TRUE(Test()->GetRow(0)->GetValue(25).IsEmpty());
        EXPECT_TRUE(Test()->GetRow(1)->GetValue(26).IsEmpty());
        EXPECT_DOUBLE_EQ(Test()->GetRow(3)->GetValue(26).ToDouble(), 0.03);
    }
}

// The maximum grain size keeps its third decimal (the 425 µm sieve), taken
// in from either layout, saved and reopened; a project that stored it cut
// to 0.43 shows the sheet's 0.425 again, a size typed stays.
TEST_F(ParticleSizeTest, TheMaximumSizeKeepsItsThirdDecimal)
{
    TParticleSizeData* sieved = Delivered();
    StoreSheet(sieved, QStringLiteral("A1204"),
               SheetA(Sieve("0.425", "100") + Sieve("0.25", "60") + Sieve("0.075", "20"),
                      QStringLiteral("<粒径加積曲線_最大粒径>0.425</粒径加積曲線_最大粒径>")));
    TParticleSizeData* stones = Delivered(QStringLiteral("B0132"));
    StoreSheet(stones, QStringLiteral("B0132"),
               LaboTest::Sheet(QStringLiteral("<試験情報><一般情報><試料最大粒径>0.425</試料最大粒径></一般情報>"
                                              "</試験情報>")));
    TParticleSizeData* typed = Curve({{0.425, 100}, {0.075, 20}});
    typed->SetValueText(19, QStringLiteral("0.43"));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    EXPECT_EQ(Text(sieved, 19), QStringLiteral("0.425"));
    EXPECT_EQ(Text(stones, 19), QStringLiteral("0.425"));
    EXPECT_EQ(Test()->GetCellText(Test()->FindColumn(QStringLiteral("max_size")), 0), QStringLiteral("0.425"));
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(Text(Test()->GetRow(0), 19), QStringLiteral("0.425"));
    EXPECT_EQ(Text(Test()->GetRow(1), 19), QStringLiteral("0.425"));
    EXPECT_DOUBLE_EQ(Test()->GetRow(0)->GetValue(19).ToDouble(), 0.425);

    // What the earlier builds stored: the sizes with 2 decimals.
    for (TParticleSizeData* row : {Test()->GetRow(0), Test()->GetRow(1), Test()->GetRow(2)}) {
        TValiant cut(quarn::ecValiantType::fix_float, 2);
        cut.SetDouble(row->GetValue(19).ToDouble());
        row->SetValue(19, cut);
    }
    ASSERT_EQ(Text(Test()->GetRow(0), 19), QStringLiteral("0.43"));
    ASSERT_TRUE(Save());
    RemoveFormatMark();
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(Text(Test()->GetRow(0), 19), QStringLiteral("0.425"));
    EXPECT_EQ(Text(Test()->GetRow(1), 19), QStringLiteral("0.425"));
    // The typed size has no sheet to come from: widened, not changed.
    EXPECT_EQ(Text(Test()->GetRow(2), 19), QStringLiteral("0.430"));
    EXPECT_FALSE(document()->IsModified());
    // A sheet read again keeps the third decimal in a widened value.
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    EXPECT_EQ(Text(Test()->GetRow(0), 19), QStringLiteral("0.425"));
}

// A sheet's results reach the row with the digits delivered, never fewer
// than the value's own: 63.0 is no 63, 0.4250 no 0.425; they survive a save,
// and a sheet read again leaves none of the earlier digits behind.
TEST_F(ParticleSizeTest, TheSheetsResultsKeepTheirDeliveredDigits)
{
    TParticleSizeData* row = Delivered();
    const QString curve = Sieve("0.075", "5.7") + Sieve("0.425", "10.0") + Sieve("2", "19.7") + Sieve("53", "100");
    const auto items = [](const char* uc, const char* d10) {
        return QStringLiteral(
                   "<粒径加積曲線_粗礫分>49.8</粒径加積曲線_粗礫分><粒径加積曲線_粘土分>0.0</粒径加積曲線_粘土分>"
                   "<粒径加積曲線_最大粒径>53</粒径加積曲線_最大粒径><粒径加積曲線_粒径60>26.7655</粒径加積曲線_粒径60>"
                   "<粒径加積曲線_粒径10>%2</粒径加積曲線_粒径10><粒径加積曲線_均等係数>%1</粒径加積曲線_均等係数>"
                   "<粒径加積曲線_曲率係数>2.17</粒径加積曲線_曲率係数>")
            .arg(QString::fromLatin1(uc), QString::fromLatin1(d10));
    };
    StoreSheet(row, QStringLiteral("A1204"), SheetA(curve, items("63.0", "0.4250")));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    const std::vector<std::pair<int, const char*>> expected = {
        {7, "49.8"}, {14, "0.0"}, {19, "53.000"}, {22, "26.7655"}, {26, "0.4250"}, {20, "63.0"}, {21, "2.17"}};
    for (const auto& [index, text] : expected)
        EXPECT_EQ(Text(row, index), QString::fromLatin1(text)) << index;
    EXPECT_EQ(Test()->GetCellText(Test()->FindColumn(QStringLiteral("uc")), 0), QStringLiteral("63.0"));
    EXPECT_DOUBLE_EQ(row->GetValue(20).ToDouble(), 63.0);
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    for (const auto& [index, text] : expected)
        EXPECT_EQ(Text(Test()->GetRow(0), index), QString::fromLatin1(text)) << index;

    // A corrected sheet: its own digits, not the earlier ones'; a -1 is none.
    row = Test()->GetRow(0);
    StoreSheet(row, QStringLiteral("A1204"), SheetA(curve, items("63", "-1")));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    EXPECT_EQ(Text(row, 20), QStringLiteral("63"));
    EXPECT_TRUE(row->GetValue(26).IsEmpty()) << Text(row, 26).toStdString();
}

// 18000103101404232's TS002003 delivers D60 0.29, D30 0.14, D10 0.025 and
// Uc' 2.70, each held with those digits. The user moves a point of the
// curve and has it recomputed: the diameters are the curve's, to its 4
// decimals, and the coefficients those of the diameters, unrounded; none is
// cut to the digits the sheet delivered there. A save and a reopen keep them.
TEST_F(ParticleSizeTest, ACurveRecomputedKeepsItsPrecisionOverDeliveredDigits)
{
    PELORUM_REQUIRE_REALDATA(realData);
    QFile file(realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101404232/TEST/BRG0001/TS002003.XML"));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "18000103101404232 is not in shared/realdata";
    TParticleSizeData* row = Delivered();
    StoreSheet(row, QStringLiteral("A1204"), file.readAll());
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    const std::pair<int, const char*> delivered[] = {
        {TParticleSizeTest::kD60, "0.29"},  {TParticleSizeTest::kD50, "0.23"}, {TParticleSizeTest::kD30, "0.14"},
        {TParticleSizeTest::kD10, "0.025"}, {TParticleSizeTest::kUc, "11.6"},  {TParticleSizeTest::kUcDash, "2.70"}};
    for (const auto& [index, text] : delivered)
        EXPECT_EQ(Text(row, index), QString::fromLatin1(text)) << index;

    // The 0.250 mm sieve passes 50.0 % in place of 53.1 %.
    std::vector<std::pair<double, double>> points;
    bool moved = false;
    for (int i = 0; i < row->GetParticleCount(); ++i) {
        const double size = row->GetParticle(i)->size.GetValue();
        const bool sieve = std::fabs(size - 0.25) < 1e-12;
        moved = moved || sieve;
        points.emplace_back(size, sieve ? 50.0 : row->GetParticle(i)->percent.GetValue());
    }
    ASSERT_TRUE(moved);
    row->ClearParticles();
    for (const auto& [size, percent] : points)
        row->AddParticle(TParticle(size, percent));
    row->SortParticles();
    row->RecomputeFromCurve();

    // Read off the curve by hand: D60 between 0.25 mm (50.0 %) and 0.425 mm
    // (80.0 %) is 0.30833, D30 between 0.106 mm (23.3 %) and 0.25 mm is
    // 0.14213, D10 is the 0.0251 mm point, D50 the 0.25 mm one.
    const double d60 = 0.3083;
    const double d30 = 0.1421;
    const double d10 = 0.0251;
    const std::pair<int, double> recomputed[] = {
        {TParticleSizeTest::kD60, d60},      {TParticleSizeTest::kD50, 0.25},
        {TParticleSizeTest::kD30, d30},      {TParticleSizeTest::kD10, d10},
        {TParticleSizeTest::kUc, d60 / d10}, {TParticleSizeTest::kUcDash, d30 * d30 / (d10 * d60)}};
    for (const char* when : {"recomputed", "reopened"}) {
        SCOPED_TRACE(when);
        if (std::string(when) == "reopened") {
            ASSERT_TRUE(Save());
            ASSERT_TRUE(Reopen());
            row = Test()->GetRow(0);
            ASSERT_NE(row, nullptr);
        }
        for (const auto& [index, value] : recomputed) {
            EXPECT_EQ(row->GetValue(index).GetType(), static_cast<int32_t>(quarn::ecValiantType::float_)) << index;
            EXPECT_NEAR(row->GetValue(index).ToDouble(), value, 1e-8) << index;
        }
        EXPECT_EQ(Text(row, TParticleSizeTest::kD60), QStringLiteral("0.3083"));
        EXPECT_EQ(Text(row, TParticleSizeTest::kD30), QStringLiteral("0.1421"));
        EXPECT_EQ(Text(row, TParticleSizeTest::kUcDash), QStringLiteral("2.60940151"));
    }
}

// A delivered text shows its own digits, whatever digits the value it
// replaces had from an earlier delivery (a list's 156.7 over a sheet's
// 156.77); a fixed-decimal column still shows at least its own decimals, and
// a text that is no number empties the value as it always did.
TEST_F(ParticleSizeTest, ADeliveredTextShowsItsDigitsNotThoseOfTheValueItReplaces)
{
    const struct {
        int index;
        const char* before;
        const char* text;
        bool read;
        const char* shown;
    } cases[] = {
        {TParticleSizeTest::kUc, "156.77", "156.7", true, "156.7"},
        {TParticleSizeTest::kUc, "834.95", "834.9", true, "834.9"},
        {TParticleSizeTest::kUc, "65.0", "65", true, "65"},
        {TParticleSizeTest::kUc, "2.5", "13.125", true, "13.125"},
        {TParticleSizeTest::kD50, "0.3971", "0.40", true, "0.40"},
        {13, "13.35", "13.3", true, "13.3"}, // silt, one decimal
        {13, "13.35", "13", true, "13.0"},
        {TParticleSizeTest::kMaxSize, "9.5", "19", true, "19.000"},
        {TParticleSizeTest::kUc, "2.47", "x", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " then " + c.text);
        TParticleSizeData* row = Delivered();
        ASSERT_TRUE(row->SetDeliveredText(c.index, QString::fromLatin1(c.before)));
        EXPECT_EQ(row->SetDeliveredText(c.index, QString::fromLatin1(c.text)), c.read);
        EXPECT_EQ(Text(row, c.index), QString::fromLatin1(c.shown));
        if (!c.read)
            EXPECT_TRUE(row->GetValue(c.index).IsEmpty());
    }
}

TEST_F(ParticleSizeTest, TheFineFractionCellAndTheProjectFile)
{
    TParticleSizeData* row = Delivered();
    QString typed = QStringLiteral(" 7 ");
    ASSERT_TRUE(Test()->SetCellText(15, 0, typed));
    EXPECT_EQ(typed, QStringLiteral("7.0"));
    EXPECT_EQ(Text(row, 15), QStringLiteral("7.0"));
    QString bad = QStringLiteral("abc");
    EXPECT_FALSE(Test()->SetCellText(15, 0, bad));
    EXPECT_FALSE(Test()->SetCellText(15, 3, typed));
    EXPECT_EQ(Text(row, 15), QStringLiteral("7.0"));

    row->AddParticle(TParticle(2, 90));
    row->AddParticle(TParticle(0.5, 40));
    row->AddParticle(TParticle(0.01, 5));
    Delivered();
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty());
    TParticleSizeData* read = Test()->GetRow(0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Sizes(read), (std::vector<double>{0.01, 0.5, 2}));
    EXPECT_EQ(Test()->GetRow(1)->GetParticleCount(), 0);
    EXPECT_EQ(Text(read, 15), QStringLiteral("7.0"));
    EXPECT_EQ(read->GetParticle(3), nullptr);
}

TEST_F(ParticleSizeTest, TakeInOfTheParticleSizeLayout)
{
    TParticleSizeData* row = Delivered();
    row->AddParticle(TParticle(100, 100));
    StoreSheet(row, QStringLiteral("A1204"),
               SheetA(Sieve("2", "70") + Sediment("0.01", "3") + Sieve("0.25", "30") + Sediment("0.075", "10") +
                          Sediment("0.005", "0.6"),
                      QStringLiteral("<粒径加積曲線_粒径60>1.2</粒径加積曲線_粒径60><粒径加積曲線_最大粒径>2</"
                                     "粒径加積曲線_最大粒径><粒径加積曲線_砂分>99</粒径加積曲線_砂分>")));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    EXPECT_EQ(Sizes(row), (std::vector<double>{0.005, 0.01, 0.075, 0.25, 2}));
    EXPECT_DOUBLE_EQ(row->GetValue(22).ToDouble(), 1.2);
    const double d10 = row->GetValue(26).ToDouble();
    EXPECT_DOUBLE_EQ(d10, 0.075);
    EXPECT_DOUBLE_EQ(row->GetValue(20).ToDouble(), 1.2 / d10);
    EXPECT_EQ(Text(row, 19), QStringLiteral("2.000"));
    EXPECT_EQ(Text(row, 18), QStringLiteral("60.0"));
    const double d20 = row->GetValue(25).ToDouble();

    // A corrected delivery: D20 follows the new curve.
    StoreSheet(row, QStringLiteral("A1204"),
               SheetA(Sieve("0.075", "20") + Sieve("2", "70"),
                      QStringLiteral("<粒径加積曲線_最大粒径>2</粒径加積曲線_最大粒径>")));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    EXPECT_NE(row->GetValue(25).ToDouble(), d20);
    EXPECT_DOUBLE_EQ(row->GetValue(25).ToDouble(), 0.075);
    EXPECT_TRUE(row->GetValue(22).GetType() == 4);
}

TEST_F(ParticleSizeTest, TakeInOfTheStoneLayout)
{
    TParticleSizeData* row = Delivered(QStringLiteral("b0132"));
    const auto sheet = [](const QString& points) {
        return LaboTest::Sheet(QStringLiteral("<試験情報><一般情報><試料最大粒径>150</試料最大粒径><巨石分>5</"
                                              "巨石分></一般情報>") +
                                   points + QStringLiteral("</試験情報>"),
                               QStringLiteral("石分を含む地盤材料の粒度試験データシート情報"));
    };
    StoreSheet(row, QStringLiteral("B0132"), sheet(QString()));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    // The delivered boulders stay; the fractions the sheet lacks come from
    // the (empty) curve.
    EXPECT_EQ(Text(row, 5), QStringLiteral("5.0"));
    for (int i = 6; i <= 18; ++i)
        EXPECT_EQ(Text(row, i), QStringLiteral("0.0")) << i;
    EXPECT_EQ(Text(row, 19), QStringLiteral("150.000"));

    const auto point = [](const char* size, const char* percent) {
        return QStringLiteral("<粒径75mmふるい通過分分析結果合成><分析結果合成_ふるい>%1</分析結果合成_ふるい>"
                              "<分析結果合成_通過質量百分率>%2</分析結果合成_通過質量百分率></"
                              "粒径75mmふるい通過分分析結果合成>")
            .arg(QString::fromLatin1(size), QString::fromLatin1(percent));
    };
    StoreSheet(row, QStringLiteral("B0132"), sheet(point("0.1", "10") + point("1", "60") + point("75", "100")));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    const double d60 = row->GetValue(22).ToDouble();
    EXPECT_DOUBLE_EQ(d60, 1.0);
    EXPECT_DOUBLE_EQ(row->GetValue(26).ToDouble(), 0.1);
    StoreSheet(row, QStringLiteral("B0132"), sheet(point("0.2", "10") + point("2", "60") + point("75", "100")));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    // Every diameter and coefficient follows the new curve.
    EXPECT_DOUBLE_EQ(row->GetValue(22).ToDouble(), 2.0);
    EXPECT_DOUBLE_EQ(row->GetValue(26).ToDouble(), 0.2);
    EXPECT_DOUBLE_EQ(row->GetValue(20).ToDouble(), 10.0);
}

// The laboratory's fractions are those reported and classified by: a
// delivered one stays, one the sheet lacks comes from the curve, one it
// says cannot be determined (-1) stays empty, and none of an earlier
// delivery outlives a corrected one.
TEST_F(ParticleSizeTest, TakeInKeepsEveryDeliveredFractionAndComputesOnlyTheMissing)
{
    TParticleSizeData* row = Delivered();
    // The reference curve gives medium gravel 10.0, fine gravel 20.0,
    // coarse, medium and fine sand 20.0 each, and no silt and clay.
    const QString curve = Sieve("19", "100") + Sieve("4.75", "90") + Sieve("2", "70") + Sieve("0.85", "50") +
                          Sieve("0.25", "30") + Sieve("0.075", "10");
    const auto item = [](const char* name, const char* value) {
        return QStringLiteral("<粒径加積曲線_%1>%2</粒径加積曲線_%1>")
            .arg(QString::fromUtf8(name), QString::fromLatin1(value));
    };
    StoreSheet(row, QStringLiteral("A1204"),
               SheetA(curve, item("粗礫分", "0.0") + item("中礫分", "10.4") + item("細砂分", "19.6") +
                                 item("シルト分", "8.1") + item("粘土分", "1.9") + item("粗砂分", "-1") +
                                 item("石分の重量百分率", "")));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    struct Case {
        int index;
        const char* text; // empty: no value
    };
    const Case kept[] = {
        {7, "0.0"},  {8, "10.4"},  {12, "19.6"}, {13, "8.1"}, {14, "1.9"},                // delivered
        {9, "20.0"}, {11, "20.0"},                                                        // lacking: the curve's
        {10, ""},                                                                         // -1: not determined
        {5, "0.0"},  {6, "0.0"},   {15, "10.0"}, {16, "0.0"}, {17, "30.0"}, {18, "60.0"}, // not items
    };
    for (const Case& c : kept)
        EXPECT_EQ(Text(row, c.index), QString::fromLatin1(c.text)) << c.index;

    // A corrected delivery without clay: not the earlier sheet's 1.9, and
    // none from a curve that ends at the 75 µm sieve either.
    StoreSheet(row, QStringLiteral("A1204"), SheetA(curve, item("シルト分", "8.1")));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    EXPECT_EQ(Text(row, 13), QStringLiteral("8.1"));
    EXPECT_EQ(Text(row, 14), QString());
    EXPECT_EQ(Text(row, 8), QStringLiteral("10.0"));
}

// The clay-content item of the row, as the figures plot it.
QString StoredClay(const TParticleSizeData* row)
{
    auto clay = std::dynamic_pointer_cast<TTestDataObject>(GetCurrentTestDataManager()->FindByType(11));
    for (int i = 0; clay && i < clay->GetTestDataCount(); ++i) {
        if (clay->GetTestData(i)->GetDataId() == row->GetId())
            return clay->GetTestData(i)->GetResult().Format();
    }
    return QStringLiteral("none");
}

// A project written by the builds that stored the curve's fractions over the
// delivered ones shows the delivered ones once opened; a row into which the
// user typed a fraction, and fractions recomputed from a curve the user
// edited, stay as they are.
TEST_F(ParticleSizeTest, AnOldProjectOpensWithTheDeliveredFractions)
{
    const QString curve = Sieve("2", "100") + Sieve("0.075", "99.5") + Sediment("0.0342", "96.9") +
                          Sediment("0.0065", "74.9") + Sediment("0.0034", "54.8") + Sediment("0.0015", "31.1");
    const QString results = QStringLiteral("<粒径加積曲線_シルト分>32.1</粒径加積曲線_シルト分>"
                                           "<粒径加積曲線_粘土分>67.4</粒径加積曲線_粘土分>"
                                           "<粒径加積曲線_細砂分>0.5</粒径加積曲線_細砂分>");
    std::vector<TParticleSizeData*> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(Delivered());
        StoreSheet(rows.back(), QStringLiteral("A1204"), SheetA(curve, results));
    }
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    ASSERT_EQ(Text(rows[0], 14), QStringLiteral("67.4"));
    // What the old builds stored: every fraction from the curve.
    for (TParticleSizeData* row : rows)
        for (const auto& [index, lower, upper] :
             {std::tuple{12, 0.075, 0.25}, std::tuple{13, 0.005, 0.075}, std::tuple{14, 0.0, 0.005}})
            row->ComputeFraction(index, lower, upper);
    const QString oldClay = Text(rows[0], 14);
    const QString oldSilt = Text(rows[0], 13);
    ASSERT_NE(oldClay, QStringLiteral("67.4"));
    ASSERT_NE(oldSilt, QStringLiteral("32.1"));
    GetCurrentTestDataManager()->RebuildForTest(Test());
    ASSERT_EQ(StoredClay(rows[0]), oldClay);
    // The user typed a clay into the second row; the third row's curve was
    // edited and its fractions recomputed from it.
    rows[1]->SetValueText(14, QStringLiteral("50.0"));
    rows[2]->AddParticle(TParticle(0.005, 70));
    rows[2]->SortParticles();
    rows[2]->RecomputeFromCurve();
    const QString editedClay = Text(rows[2], 14);
    ASSERT_EQ(editedClay, QStringLiteral("70.0"));
    const QString editedFineSand = Text(rows[2], 12);
    ASSERT_NE(editedFineSand, QStringLiteral("0.5"));
    ASSERT_TRUE(Save());
    RemoveFormatMark();
    ASSERT_TRUE(Reopen());

    TParticleSizeTest* test = Test();
    ASSERT_EQ(test->GetDataCount(), 3);
    EXPECT_EQ(Text(test->GetRow(0), 14), QStringLiteral("67.4"));
    EXPECT_EQ(Text(test->GetRow(0), 13), QStringLiteral("32.1"));
    EXPECT_EQ(Text(test->GetRow(0), 12), QStringLiteral("0.5"));
    EXPECT_EQ(StoredClay(test->GetRow(0)), QStringLiteral("67.4")) << "the figures plot the restored clay";
    EXPECT_EQ(Text(test->GetRow(1), 14), QStringLiteral("50.0"));
    EXPECT_EQ(Text(test->GetRow(1), 13), oldSilt);
    EXPECT_EQ(Text(test->GetRow(2), 14), editedClay);
    EXPECT_EQ(Text(test->GetRow(2), 12), editedFineSand);
    EXPECT_FALSE(document()->IsModified()) << "opening changes nothing the user did";
    // Saved again, nothing is left to restore.
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(Text(Test()->GetRow(0), 14), QStringLiteral("67.4"));
}

// A project saved by the builds that drew a line from the origin to a
// finest point at 0.075 mm shows silt and clay blank once opened, for the
// rows whose sheet leaves them blank; a sheet's own silt and clay, a curve
// with sedimentation points and a value the user typed stay.
TEST_F(ParticleSizeTest, AnOldProjectOpensWithoutMadeUpSiltAndClay)
{
    const QString sieved = Sieve("19", "100") + Sieve("4.75", "90") + Sieve("2", "70") + Sieve("0.85", "50") +
                           Sieve("0.25", "30") + Sieve("0.075", "10");
    const QString settled = sieved + Sediment("0.005", "4");
    const QString givenItems = QStringLiteral("<粒径加積曲線_シルト分>8.1</粒径加積曲線_シルト分>"
                                              "<粒径加積曲線_粘土分>1.9</粒径加積曲線_粘土分>");
    struct Case {
        const char* name;
        QString curve;
        QString results;
        const char* storedSilt; // what the earlier builds stored
        const char* storedClay;
        const char* silt; // what the reopened project shows
        const char* clay;
    };
    const Case cases[] = {
        {"sieved, blank on the sheet", sieved, QString(""), "9.3", "0.7", "", ""},
        {"sieved, given on the sheet", sieved, givenItems, "8.1", "1.9", "8.1", "1.9"},
        {"sedimented", settled, QString(""), "6.0", "4.0", "6.0", "4.0"},
        {"sieved, clay typed", sieved, QString(""), "9.3", "3.0", "", "3.0"},
    };
    std::vector<TParticleSizeData*> rows;
    for (const Case& c : cases) {
        rows.push_back(Delivered());
        StoreSheet(rows.back(), QStringLiteral("A1204"), SheetA(c.curve, c.results));
    }
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    for (size_t k = 0; k < rows.size(); ++k) {
        rows[k]->SetValueText(13, QString::fromUtf8(cases[k].storedSilt));
        rows[k]->SetValueText(14, QString::fromUtf8(cases[k].storedClay));
    }
    GetCurrentTestDataManager()->RebuildForTest(Test());
    ASSERT_EQ(StoredClay(rows[0]), QStringLiteral("0.7"));
    ASSERT_TRUE(Save());
    RemoveFormatMark();
    ASSERT_TRUE(Reopen());

    TParticleSizeTest* test = Test();
    ASSERT_EQ(test->GetDataCount(), static_cast<int>(std::size(cases)));
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].name);
        EXPECT_EQ(Text(test->GetRow(static_cast<int>(k)), 13), QString::fromUtf8(cases[k].silt));
        EXPECT_EQ(Text(test->GetRow(static_cast<int>(k)), 14), QString::fromUtf8(cases[k].clay));
        EXPECT_EQ(Text(test->GetRow(static_cast<int>(k)), 15), QStringLiteral("10.0"));
    }
    EXPECT_NE(StoredClay(test->GetRow(0)), QStringLiteral("0.7")) << "the figures plot no made-up clay";
    EXPECT_FALSE(document()->IsModified()) << "opening changes nothing the user did";
    // Saved again, the blanks stay.
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(Test()->GetRow(0)->GetValue(13).IsEmpty());
    EXPECT_EQ(Text(Test()->GetRow(3), 14), QStringLiteral("3.0"));
}

TEST_F(ParticleSizeTest, BadSheetsFailTheirRowOnly)
{
    std::vector<TParticleSizeData*> rows;
    for (int i = 0; i < 4; ++i) {
        rows.push_back(Delivered());
        rows.back()->AddParticle(TParticle(50, 100));
    }
    const QByteArray good = SheetA(Sieve("0.1", "10") + Sieve("1", "100"), QString(""));
    StoreSheet(rows[0], QStringLiteral("A1204"), good);
    StoreSheet(rows[1], QStringLiteral("A1204"), SheetA(Sieve("0.2", "10"), QString()));
    StoreSheet(rows[2], QStringLiteral("A1204"), good);
    StoreSheet(rows[3], QStringLiteral("A1204"), LaboTest::Sheet(QStringLiteral("<試験情報/>")));
    EXPECT_FALSE(Test()->TakeInFromOriginals());
    EXPECT_EQ(Sizes(rows[0]), (std::vector<double>{0.1, 1}));
    // Without the results group the points read stay, nothing computed.
    EXPECT_EQ(Sizes(rows[1]), std::vector<double>{0.2});
    EXPECT_TRUE(rows[1]->GetValue(22).IsEmpty());
    EXPECT_EQ(Sizes(rows[2]), (std::vector<double>{0.1, 1}));
    EXPECT_EQ(Sizes(rows[3]), std::vector<double>{50});
    StoreSheet(rows[2], QStringLiteral("A1204"), QByteArrayLiteral("<?xml version=\"1.0\"?><試験情報/>"));
    Test()->TakeInFromOriginals();
    EXPECT_EQ(Sizes(rows[2]), (std::vector<double>{0.1, 1}));
}

TEST_F(ParticleSizeTest, AnEntryOfTheStandInOpensWithTheRealClass)
{
    int32_t id = 0;
    {
        FactoryScope standIn(4, nullptr);
        auto* test = dynamic_cast<TStandInTest*>(organize()->GetOrCreateTest(QStringLiteral("A1204")));
        ASSERT_NE(test, nullptr);
        TSampleId* sample = AddSample(site, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0"));
        TSimpleData* row = AddDeliveredRow(*test, sample, QStringLiteral("A1204"));
        row->SetValueText(6, QStringLiteral("備考"));
        id = row->GetId();
        ASSERT_TRUE(Save());
        // The values a stand-in holds under the real keys.
        EditEntry(ProjectPath(), QStringLiteral("organize/particle_size_test.xml"), [](quarn::TXmlNode* root) {
            quarn::TXmlNode* datas = root->FindChild(QStringLiteral("particle_size_test"))
                                         ->FindChild(QStringLiteral("data"))
                                         ->GetChild(0)
                                         ->FindChild(QStringLiteral("datas"));
            TOValiantParam stone(QStringLiteral("stone"));
            stone.SetValue(TValiant(12.0));
            stone.Save(datas);
            TOValiantParam d50(QStringLiteral("D50"));
            d50.SetValue(TValiant(0.18));
            d50.Save(datas);
        });
    }
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty());
    TParticleSizeData* row = Test()->GetRow(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetId(), id);
    EXPECT_EQ(row->GetCode(), QStringLiteral("A1204"));
    EXPECT_DOUBLE_EQ(row->GetValue(16).ToDouble(), 12.0);
    EXPECT_DOUBLE_EQ(row->GetValue(23).ToDouble(), 0.18);
    EXPECT_EQ(row->GetValueText(28), QStringLiteral("備考"));
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    row = Test()->GetRow(0);
    ASSERT_NE(row, nullptr);
    EXPECT_DOUBLE_EQ(row->GetValue(16).ToDouble(), 12.0);

    StoreSheet(row, QStringLiteral("A1204"),
               SheetA(Sieve("0.075", "10") + Sieve("19", "60") + Sieve("100", "100"),
                      QStringLiteral("<粒径加積曲線_最大粒径>100</粒径加積曲線_最大粒径>")));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    EXPECT_EQ(row->GetParticleCount(), 3);
    EXPECT_EQ(row->GetValue(16).GetType(), 3);
    EXPECT_EQ(row->GetValueText(16), QStringLiteral("12.3"));
}

} // namespace
} // namespace orgtest
