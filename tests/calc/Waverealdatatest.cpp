// The wave-velocity sheet over one delivered boring folder with PS logging:
// the adopted S and P velocities of two layers, their shown texts, and the
// same after a save and a reopen.

#include "Wavetestsupport.h"
#include "app/takein/Takeininstall.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "organize/Psloggingtest.h"
#include "values/Depthrecord.h"

#include <gtest/gtest.h>

namespace calctest {
namespace {

using calc::TRepresentivePSCalcData;
using calc::TRepresentivePSCalcObject;

// What one layer's row must give: the adopted S and P velocities as numbers, and the same two
// values as the sheet shows them. The layer name also labels each failure message.
struct TExpected {
    const char* layer;
    double vs;
    double vp;
    const char* vsText;
    const char* vpText;
};

void expectRow(TRepresentivePSCalcData* row, const TExpected& e)
{
    // A fatal assertion in a helper returns from the helper alone, so a missing row for A still
    // lets the row for B be compared.
    ASSERT_NE(row, nullptr) << e.layer;
    // The expected numbers are written with two decimals, so half of the last decimal is the
    // tolerance.
    EXPECT_NEAR(row->GetSResultValue(), e.vs, 0.005) << e.layer;
    EXPECT_NEAR(row->GetPResultValue(), e.vp, 0.005) << e.layer;
    // The texts are the same values at two significant digits: 846.67 shows as 850 and 1936.36 as
    // 1900.
    EXPECT_EQ(row->GetSResultText(), QString::fromLatin1(e.vsText)) << e.layer;
    EXPECT_EQ(row->GetPResultText(), QString::fromLatin1(e.vpText)) << e.layer;
}

class WaveRealData : public WaveTest {};

TEST_F(WaveRealData, OneBoringGivesTheLayerVelocities)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000473001900001/BORING.XML");
    ASSERT_TRUE(document()->ImportBoringFolder(index));
    ASSERT_NE(PS(), nullptr);
    ASSERT_GT(PS()->GetOriginalDataCount(), 0);
    ASSERT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 1);
    TSite* site = document()->GetProjectSiteManager()->GetSite(0);
    ASSERT_NE(site, nullptr);

    TLayer* a = Layer(QStringLiteral("A"));
    TLayer* b = Layer(QStringLiteral("B"));
    // Each record gives a layer id and the depth of that layer's bottom, from the top downward: A
    // reaches from 0 to 4.50 m, B from there to 10.00 m.
    quarn::TDepthIntObject upper;
    upper.Value = a->GetId();
    upper.Depth = quarn::TDepth(QStringLiteral("4.50"));
    quarn::TDepthIntObject lower;
    lower.Value = b->GetId();
    lower.Depth = quarn::TDepth(QStringLiteral("10.00"));
    ASSERT_TRUE(site->SetLayerDepths({upper, lower}));
    // The wave set gathers intervals already cut at the layer boundaries, so this comes after the
    // depths are set and before the set is added.
    Divide();

    // A new set takes its standard from the document options when it is constructed, so the option
    // has to be in place first.
    GetCurrentOptions().CompliantStandard() = ecCompliantStandard::construction;
    TRepresentivePSCalcObject* object = AddWaveSet(nullptr, true, false, false, false);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetNValueCalcCompliantStandard(), ecCompliantStandard::construction);
    const TExpected expected[] = {
        {"A", 144.44, 846.67, "140", "850"},
        {"B", 361.82, 1936.36, "360", "1900"},
    };
    expectRow(WaveRow(object, a), expected[0]);
    expectRow(WaveRow(object, b), expected[1]);

    const QString path = tempPath(QStringLiteral("fukui.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // Kept before the document is cleared, to compare with the entry written after the reopen.
    const QString first = WaveEntryShape();
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    auto* sheet = dynamic_cast<calc::TRepresentivePSCalc*>(calcs()->FindByKind(5));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    object = sheet->GetPSObject(0);
    // The layers and the set are looked up again, because those obtained before Clear belong to
    // the earlier contents of the document.
    a = Layer(QStringLiteral("A"));
    b = Layer(QStringLiteral("B"));
    expectRow(WaveRow(object, a), expected[0]);
    expectRow(WaveRow(object, b), expected[1]);
    // The cells still find their intervals, and gathering again changes
    // nothing.
    object->Recalculate();
    expectRow(WaveRow(object, a), expected[0]);
    expectRow(WaveRow(object, b), expected[1]);
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("again.gxr"))));
    // A save, a reopen and a recalculation together must leave the structure of the stored entry
    // as it was.
    EXPECT_EQ(WaveEntryShape(), first);
}

} // namespace
} // namespace calctest
