// The deformation-modulus sheets over delivered boring folders: the
// borehole-loading method of E0 and Ed, and E0 from the representative N
// value of two layers, before and after a save and a reopen.

#include "Deformationtestsupport.h"
#include "app/takein/Takeininstall.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "organize/Organizemanager.h"
#include "organize/Poreloadingtest.h"
#include "organize/Spt.h"
#include "values/Depthrecord.h"

#include <gtest/gtest.h>

namespace calctest {
namespace {

using namespace calc;
using namespace calc::deformation_modulus;

// Each test takes a boring folder into the document, gives its sites layer boundaries with Bound,
// then adds calculation sets and runs the same checks on both sides of a save and reopen.
class DeformationRealData : public DeformationTest {
protected:
    // The take-in is installed before the folder's index file is handed to the document. The
    // result is the document's own answer, so a test has to assert on it before it looks for
    // boring data.
    bool Import(const QString& realData, const char* folder)
    {
        takein::InstallTakeIn();
        const QString index =
            realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/%1/BORING.XML").arg(QString::fromLatin1(folder));
        return document()->ImportBoringFolder(index);
    }
    // Every site of the project in the whole data set with the boundaries.
    void Bound(const std::vector<std::pair<TLayer*, QString>>& bounds)
    {
        TProjectSiteManager* sites = document()->GetProjectSiteManager();
        for (int i = 0; i < sites->GetSiteCount(); ++i) {
            TSite* s = sites->GetSite(i);
            // A site that already belongs to the whole data set is not added a second time.
            if (!WholeGroup()->ContainsSite(s->GetId()))
                WholeGroup()->AddSite(s->GetId());
            std::vector<quarn::TDepthIntObject> records;
            for (const auto& [layer, depth] : bounds) {
                quarn::TDepthIntObject record;
                record.Value = layer->GetId();
                // The word "bottom" becomes the depth 999.00, so the last layer takes in whatever
                // lies below the boundary above it. Other texts are used as the lower boundary
                // itself, in the order the caller lists them.
                record.Depth = quarn::TDepth(depth == u"bottom" ? QStringLiteral("999.00") : depth);
                records.push_back(record);
            }
            s->SetLayerDepths(records);
        }
    }
};

TEST_F(DeformationRealData, BoreholeLoadingGivesE0AndEd)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(Import(realData, "18000210451704803"));
    // The layer has to exist before Bound, which writes the layer's id into the depth records.
    a = Layer(QStringLiteral("A"));
    Bound({{a, QStringLiteral("bottom")}});
    auto* pore = GetCurrentOrganizeManager()->GetTestAs<organize::TPoreLoadingTest>(QStringLiteral("B1531"));
    ASSERT_NE(pore, nullptr);
    // The reject step below works with data 0, 1 and 2 of this test, so the count is fixed here
    // first.
    ASSERT_EQ(pore->GetDataCount(), 3);

    auto* e0 = dynamic_cast<TDeformationModulusE0CalcObject*>(AddSet(6));
    ASSERT_NE(e0, nullptr);
    e0->SetMethods(ecCompliantStandard::construction, false, true, false, false, true, false, false, false);
    auto* ed = dynamic_cast<TDeformationModulusEdCalcObject*>(AddSet(7));
    ed->SetMethods(ecCompliantStandard::railroad, false, true, false, false, false, false);
    // The unit changes the result text and not the result. 3659.33 becomes 3.65933 MN/m² and is
    // shown as "3.7", and 7037.18 is shown as "7.0".
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    // The sets come in as parameters because the same check runs again on the objects found after
    // the reopen. A failed ASSERT inside the lambda leaves the lambda only, and the test goes on
    // after the call.
    auto check = [&](TBasicCalcObject* objectE0, TBasicCalcObject* objectEd) {
        TBasicDeformationModulusCalcData* rowE0 = RowOf(objectE0, a);
        TBasicDeformationModulusCalcData* rowEd = RowOf(objectEd, a);
        ASSERT_NE(rowE0, nullptr);
        ASSERT_NE(rowEd, nullptr);
        auto* column = dynamic_cast<TByPoreLoadingColumn*>(rowE0->GetColumn(0));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->GetSourceCount(), 3);
        EXPECT_NEAR(rowE0->GetResult(), 3659.33, 0.005);
        EXPECT_EQ(rowE0->GetResultText(), QStringLiteral("3.7"));
        EXPECT_NEAR(rowEd->GetResult(), 7037.18, 0.005);
        EXPECT_EQ(rowEd->GetResultText(), QStringLiteral("7.0"));
    };
    check(e0, ed);

    // A datum whose own "reject" item is set counts without value while it
    // is a source, and is no source once the sources are gathered again.
    {
        auto* datum = pore->GetPoreLoadingData(0);
        const int32_t reject = datum->FindValueIndex(QStringLiteral("reject"));
        const int32_t value = datum->FindValueIndex(QStringLiteral("deformation_coefficient"));
        ASSERT_GE(reject, 0);
        // The sum leaves out datum 0, the one about to be rejected, so sum / 2 is the mean
        // expected of the two that remain.
        double sum = 0;
        for (int i = 1; i < 3; ++i)
            sum += pore->GetPoreLoadingData(i)->GetValue(value).ToDouble();
        datum->SetValue(reject, quarn::TValiant(int32_t(1)));
        auto* column = dynamic_cast<TByPoreLoadingColumn*>(RowOf(e0, a)->GetColumn(0));
        // This recalculates the column over the sources it already holds. The rejected datum is
        // still counted as a source, but it adds nothing to the sum or to the divisor.
        ASSERT_TRUE(column->EnsureCalculated(true));
        EXPECT_EQ(column->GetSourceCount(), 3);
        EXPECT_NEAR(column->GetEx(), sum / 2, 1e-9);
        // The whole sheet gathers its sources again, and the count drops from 3 to 2 while the
        // mean stays the same. The column pointer taken before this call is used after it, so the
        // test relies on the column outliving a recalculation.
        E0Sheet()->RecalculateAll();
        EXPECT_EQ(column->GetSourceCount(), 2);
        EXPECT_NEAR(column->GetEx(), sum / 2, 1e-9);
        // The item is put back and the sources gathered once more, because the figures checked
        // after the reopen are those of all three data.
        datum->SetValue(reject, quarn::TValiant(int32_t(0)));
        E0Sheet()->RecalculateAll();
    }
    const QString path = tempPath(QStringLiteral("fukui.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // Pointers into the document taken earlier, such as a, pore, e0 and ed, are not used after the
    // clear. The layer and the sets are looked up again by name and by kind.
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    // Set again so that the expected texts do not depend on the options left by the open.
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    a = Layer(QStringLiteral("A"));
    ASSERT_NE(calcs()->FindByKind(6), nullptr);
    ASSERT_NE(calcs()->FindByKind(7), nullptr);
    // This compares the sets before the test asks for any recalculation. The second check below
    // repeats it after the E0 sheet has run again.
    check(calcs()->FindByKind(6)->GetObject(0), calcs()->FindByKind(7)->GetObject(0));
    calcs()->FindByKind(6)->RecalculateAll();
    check(calcs()->FindByKind(6)->GetObject(0), calcs()->FindByKind(7)->GetObject(0));
}

TEST_F(DeformationRealData, E0FollowsTheRepresentativeNOfTwoLayers)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(Import(realData, "18000231451203601"));
    a = Layer(QStringLiteral("A"));
    b = Layer(QStringLiteral("B"));
    a->SetType(ecRockSoilType::unknown);
    b->SetType(ecRockSoilType::unknown);
    Bound({{a, QStringLiteral("5.00")}, {b, QStringLiteral("bottom")}});
    ASSERT_GT(Spt()->GetDataCount(), 0);
    // The N set comes before the E0 set, since AddSet calculates at once and E0 takes its N from
    // here.
    nObject = AddDataSet();
    ASSERT_NE(nObject, nullptr);
    // The standard is set on the group before the E0 set is made, and the assertion below shows
    // that the new set carries it.
    WholeGroup()->SetCompliantStandard(ecCompliantStandard::road_bridge);
    auto* e0 = dynamic_cast<TDeformationModulusE0CalcObject*>(AddSet(6));
    ASSERT_NE(e0, nullptr);
    ASSERT_EQ(e0->GetCompliantStandard(), ecCompliantStandard::road_bridge);
    auto check = [&](TBasicCalcObject* nSet, TBasicCalcObject* e0Set) {
        for (TLayer* layer : {a, b}) {
            auto* n = dynamic_cast<TRepresentiveNValueCalcData*>(nSet->FindDataByLayer(layer->GetId()));
            ASSERT_NE(n, nullptr);
            // Without this guard the comparison below could be made against the no-value number
            // instead of a real N.
            ASSERT_FALSE(quarn::IsNoValueDouble(n->GetResult()));
            TBasicDeformationModulusCalcData* row = RowOf(e0Set, layer);
            ASSERT_NE(row, nullptr);
            // Reals are stored with nine significant digits.
            EXPECT_NEAR(row->GetResult(), 2800 * n->GetResult(), 2800 * n->GetResult() * 1e-8);
        }
    };
    check(nObject, e0);
    const QString path = tempPath(QStringLiteral("fukui.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    a = Layer(QStringLiteral("A"));
    b = Layer(QStringLiteral("B"));
    // Kind 1 is the representative N sheet and kind 6 the E0 sheet. Set 0 of each is the one added
    // before the save.
    check(calcs()->FindByKind(1)->GetObject(0), calcs()->FindByKind(6)->GetObject(0));
}

} // namespace
} // namespace calctest
