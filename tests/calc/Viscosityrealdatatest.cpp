// The cohesion sheet over delivered data: one Fukui boring folder with its
// laboratory tests, and a sample of every public boring folder taken into
// one document.

#include "Viscositytestsupport.h"
#include "app/takein/Takeininstall.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "document/Testdatatype.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Testdata.h"
#include "organize/Testdataobject.h"
#include "values/Depthrecord.h"

#include <QDir>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace calctest {
namespace {

using calc::TViscosityCalcData;
using calc::TViscosityCalcObject;
using namespace calc::viscosity;

class CohesionRealData : public ViscosityTest {
protected:
    // Every method and adopted value of the sheet is a finite number or
    // empty.
    void ExpectFiniteValues(calc::TBasicCalc* sheet)
    {
        for (int i = 0; sheet && i < sheet->GetObjectCount(); ++i) {
            calc::TBasicCalcObject* object = sheet->GetObject(i);
            for (int r = 0; r < object->GetDataCount(); ++r) {
                calc::TBasicCalcData* row = object->GetData(r);
                for (int c = 0; c < row->GetColumnCount(); ++c) {
                    const double value = row->GetColumn(c)->GetValue().ToDouble();
                    EXPECT_TRUE(std::isfinite(value)) << row->GetColumn(c)->GetName().toStdString();
                }
            }
        }
    }
};

TEST_F(CohesionRealData, OneFukuiBoringWithItsLaboratoryTests)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230651401952/BORING.XML");
    // The question on geological units gets No (unscripted).
    ASSERT_TRUE(document()->ImportBoringFolder(index));
    organize::TBasicTest* triaxialTest = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("B0521")).get();
    ASSERT_NE(triaxialTest, nullptr);
    ASSERT_GT(triaxialTest->GetDataCount(), 0);
    // The site of TEST/BRG0001 is the site of the triaxial samples.
    TSampleId* firstSample = GetCurrentSampleIdManager()->FindSample(triaxialTest->GetData(0)->GetSampleId());
    ASSERT_NE(firstSample, nullptr);
    TSite* site = document()->GetProjectSiteManager()->FindSite(firstSample->GetSiteId());
    ASSERT_NE(site, nullptr);

    TLayer* layer = Layer(QStringLiteral("粘性土層"));
    layer->SetType(ecRockSoilType::fine_soil);
    quarn::TDepthIntObject bound;
    bound.Value = layer->GetId();
    bound.Depth = quarn::TDepth(QStringLiteral("30.00"));
    ASSERT_TRUE(site->SetLayerDepths({bound}));
    GetCurrentSampleIdManager()->UpdateLayers();
    RefreshTestData();
    group::TGroup* alone = AddGroup(QStringLiteral("BRG0001"));
    alone->AddSite(site->GetId());

    TViscosityCalcObject* object = AddVDataSet(alone);
    ASSERT_NE(object, nullptr);
    object->SetMethods(true, true, true, true, true, true);
    TViscosityCalcData* row = VRowOf(object, layer);
    ASSERT_NE(row, nullptr);
    auto* triaxial = ColumnOf<TByTriaxialCompressionColumn>(row);
    ASSERT_NE(triaxial, nullptr);
    EXPECT_EQ(triaxial->GetSourceCount(), 3);
    EXPECT_NEAR(triaxial->GetResult(), (19.27 + 29.78 + 15.31) / 3, 5e-5);
    EXPECT_EQ(triaxial->GetValueText(), QStringLiteral("21.5"));
    // The adopted value is the column's value as shown.
    EXPECT_DOUBLE_EQ(row->GetResult(), 21.5);
    EXPECT_EQ(row->GetResultText(), QStringLiteral("21.5"));

    // Half the mean of the item's q_u of the site's samples.
    auto item = std::dynamic_pointer_cast<TTestDataObject>(document()->GetTestDataManager()->FindByType(
        static_cast<int32_t>(test_data::ecTestDataType::unconfined_compression_strength)));
    ASSERT_NE(item, nullptr);
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < item->GetTestDataCount(); ++i) {
        TTestData* entry = item->GetTestData(i);
        if (entry->IsRejected() || !entry->GetSite() || entry->GetSite()->GetId() != site->GetId() ||
            entry->GetResult().IsEmpty())
            continue;
        sum += entry->GetResult().ToDouble();
        ++count;
    }
    EXPECT_EQ(count, 3);
    auto* uniaxial = ColumnOf<TByUniaxialCompressionColumn>(row);
    ASSERT_NE(uniaxial, nullptr);
    EXPECT_EQ(uniaxial->GetSourceCount(), 3);
    ASSERT_GT(count, 0);
    EXPECT_NEAR(uniaxial->GetResult(), sum / count * 0.5, 1e-9);
    ExpectFiniteValues(VSheet());
}

// 18000103101301603's No.1 T-5 has two unconfined compression specimens,
// 73.0 and 66.5 kN/m^2, each held with the digits delivered and shown so.
// The sample's q_u is their mean 69.75, a real, not 69.8 cut to the first
// specimen's digits; the cohesion of the clay layer is half the mean of its
// samples' unrounded q_u (37.74, shown 37.7, where the cut means gave 37.8).
TEST_F(CohesionRealData, TheMeanOfDeliveredSpecimensKeepsItsPrecision)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML");
    for (int i = 0; i < 4; ++i)
        messages().scriptAnswer(quarn::platform::Answer::Yes);
    ASSERT_TRUE(document()->ImportBoringFolder(index));
    organize::TBasicTest* unconfined = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1216")).get();
    ASSERT_NE(unconfined, nullptr);
    organize::TBasicData* t5 = nullptr;
    for (int i = 0; i < unconfined->GetDataCount(); ++i) {
        TSampleId* sample = GetCurrentSampleIdManager()->FindSample(unconfined->GetData(i)->GetSampleId());
        if (sample && sample->GetSampleName() == u"No.1 T-5")
            t5 = unconfined->GetData(i);
    }
    ASSERT_NE(t5, nullptr);
    const int strength = t5->FindValueIndex(QStringLiteral("unconfined_compression_strength"));
    ASSERT_GE(strength, 0);
    TSite* site = t5->GetSite();
    ASSERT_NE(site, nullptr);

    // Two layers, as the sheet-storage test over delivered folders makes
    // them: a clay layer to 5 m and one below it to 50 m.
    TLayer* upper = Layer(QStringLiteral("A"));
    TLayer* lower = Layer(QStringLiteral("B"));
    upper->SetType(ecRockSoilType::fine_soil);
    lower->SetType(ecRockSoilType::fine_soil);
    ASSERT_TRUE(SetLayerDepths(site, {{upper, QStringLiteral("5.00")}, {lower, QStringLiteral("50.00")}}));
    GetCurrentSampleIdManager()->UpdateLayers();
    RefreshTestData();

    // The specimens show their delivered digits.
    ASSERT_EQ(t5->GetRowCount(), 2);
    QStringList shown;
    for (int line = 0; line < t5->GetRowCount(); ++line) {
        t5->SetSubLine(line);
        shown << t5->GetValueText(strength);
    }
    t5->SetSubLine(0);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("73.0"), QStringLiteral("66.5")}));

    auto item = std::dynamic_pointer_cast<TTestDataObject>(document()->GetTestDataManager()->FindByType(
        static_cast<int32_t>(test_data::ecTestDataType::unconfined_compression_strength)));
    ASSERT_NE(item, nullptr);
    TTestData* t5Entry = nullptr;
    for (int i = 0; i < item->GetTestDataCount(); ++i)
        if (item->GetTestData(i)->GetSampleName() == u"No.1 T-5")
            t5Entry = item->GetTestData(i);
    ASSERT_NE(t5Entry, nullptr);
    EXPECT_EQ(t5Entry->GetResult().GetType(), static_cast<int32_t>(quarn::ecValiantType::float_));
    EXPECT_DOUBLE_EQ(t5Entry->GetResult().ToDouble(), 69.75);

    // The layer's q_u worked out from the specimens themselves: the mean of
    // each sample's usable specimens, then the mean over the samples.
    TLayer* clay = t5Entry->GetLayer();
    ASSERT_NE(clay, nullptr);
    // The test lists a row once per specimen line.
    double sum = 0.0;
    int samples = 0;
    std::set<const organize::TBasicData*> seen;
    for (int i = 0; i < unconfined->GetDataCount(); ++i) {
        organize::TBasicData* row = unconfined->GetData(i);
        if (row->GetSite() != site || row->GetLayer() != clay || !seen.insert(row).second)
            continue;
        double specimens = 0.0;
        int usable = 0;
        for (int line = 0; line < row->GetRowCount(); ++line) {
            row->SetSubLine(line);
            const quarn::TValiant value = row->GetValue(strength);
            if (!row->IsRejected() && !value.IsEmpty()) {
                specimens += value.ToDouble();
                ++usable;
            }
        }
        row->SetSubLine(0);
        if (usable > 0) {
            sum += specimens / usable;
            ++samples;
        }
    }
    ASSERT_GT(samples, 1);
    const double cohesion = sum / samples * 0.5;
    EXPECT_NEAR(cohesion, 37.74, 0.005);

    group::TGroup* alone = AddGroup(QStringLiteral("No.1"));
    alone->AddSite(site->GetId());
    TViscosityCalcObject* object = AddVDataSet(alone);
    ASSERT_NE(object, nullptr);
    object->SetMethods(true, false, false, false, false, false);
    VSheet()->RecalculateAll();
    TViscosityCalcData* row = VRowOf(object, clay);
    ASSERT_NE(row, nullptr);
    auto* uniaxial = ColumnOf<TByUniaxialCompressionColumn>(row);
    ASSERT_NE(uniaxial, nullptr);
    EXPECT_EQ(uniaxial->GetSourceCount(), samples);
    EXPECT_NEAR(uniaxial->GetResult(), cohesion, 1e-9);
    EXPECT_EQ(uniaxial->GetValueText(), QStringLiteral("37.7"));

    // A project saved before held the cut mean; it opens with its specimens
    // as stored and the sample's mean worked out again from them.
    ASSERT_TRUE(Save());
    const QString name = QStringLiteral("test_data/unconfined_compression_strength_data_object.xml");
    QString stored = QString::fromUtf8(Entry(name));
    static const QRegularExpression mean(QStringLiteral("<type>float</type>(\\s*)<data>69.75000000</data>"));
    ASSERT_TRUE(stored.contains(mean)) << stored.toStdString();
    stored.replace(mean, QStringLiteral("<type>fix_float</type>\\1<data>69.8;1</data>"));
    ASSERT_TRUE(ReplaceEntry(name, stored.toUtf8()));
    ASSERT_TRUE(Reopen());
    item = std::dynamic_pointer_cast<TTestDataObject>(document()->GetTestDataManager()->FindByType(
        static_cast<int32_t>(test_data::ecTestDataType::unconfined_compression_strength)));
    ASSERT_NE(item, nullptr);
    t5Entry = nullptr;
    for (int i = 0; i < item->GetTestDataCount(); ++i)
        if (item->GetTestData(i)->GetSampleName() == u"No.1 T-5")
            t5Entry = item->GetTestData(i);
    ASSERT_NE(t5Entry, nullptr);
    EXPECT_DOUBLE_EQ(t5Entry->GetResult().ToDouble(), 69.75);
    organize::TBasicTest* reopened = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1216")).get();
    ASSERT_NE(reopened, nullptr);
    QStringList reopenedLines;
    for (int i = 0; i < reopened->GetDataCount(); ++i) {
        organize::TBasicData* data = reopened->GetData(i);
        TSampleId* sample = GetCurrentSampleIdManager()->FindSample(data->GetSampleId());
        if (!sample || sample->GetSampleName() != u"No.1 T-5" || !reopenedLines.isEmpty())
            continue;
        for (int line = 0; line < data->GetRowCount(); ++line) {
            data->SetSubLine(line);
            reopenedLines << data->GetValueText(strength);
        }
        data->SetSubLine(0);
    }
    EXPECT_EQ(reopenedLines, shown);
}

// Under the sanitizers every folder takes too long: every sixteenth folder
// is taken unless PELORUM_REALDATA_ALL is set.
int sampleStride()
{
    return qEnvironmentVariableIsSet("PELORUM_REALDATA_ALL") ? 1 : 16;
}

TEST_F(CohesionRealData, SampledFoldersGiveFiniteValuesAndStoreThem)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data");
    const QStringList names = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    int taken = 0;
    for (int n = 0; n < names.size(); n += sampleStride()) {
        const QString index = base + u'/' + names[n] + QStringLiteral("/BORING.XML");
        if (!QFileInfo::exists(index))
            continue;
        // The question on geological units gets Yes.
        for (int i = 0; i < 4; ++i)
            messages().scriptAnswer(quarn::platform::Answer::Yes);
        if (document()->ImportBoringFolder(index))
            ++taken;
    }
    ASSERT_GT(taken, 0);
    AddDataSet();
    TViscosityCalcObject* object = AddVDataSet();
    ASSERT_NE(object, nullptr);
    object->SetMethods(true, true, true, true, true, true);
    object->SetRockCalc(true);
    VSheet()->RecalculateAll();
    EXPECT_GT(object->GetDataCount(), 0);
    ExpectFiniteValues(VSheet());

    ASSERT_TRUE(Save());
    const QString first = QString::fromUtf8(Entry(QStringLiteral("calc/viscosity.xml")));
    EXPECT_FALSE(first.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    EXPECT_FALSE(first.contains(QStringLiteral(">inf"), Qt::CaseInsensitive));
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    ASSERT_TRUE(Save());
    const QString second = QString::fromUtf8(Entry(QStringLiteral("calc/viscosity.xml")));
    static const QRegularExpression ids(
        QStringLiteral("<(id|group|layer|ref_id|n_value_id|reference)( [^>]*)?>[0-9]*<"));
    EXPECT_EQ(QString(first).replace(ids, QStringLiteral("<\\1\\2>#<")),
              QString(second).replace(ids, QStringLiteral("<\\1\\2>#<")));
}

} // namespace
} // namespace calctest
