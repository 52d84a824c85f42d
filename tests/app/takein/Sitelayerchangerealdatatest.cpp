// Real BORING folders taken in, then the layers of every site set again one
// site at a time, as the layer-depth dialog stores them: the boundaries
// moved, one dropped, the first site's put back. The document then saves as
// it does once every sample's layer and every test-data item are derived
// again from scratch: each change re-derived what it had to.

#include "app/takein/Takeininstall.h"
#include "common/Savedentries.h"
#include "common/Testsupport.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "values/Depthrecord.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

std::map<QString, QByteArray> savedEntries(const QString& path)
{
    return testsupport::SavedEntries(path);
}

std::vector<quarn::TDepthIntObject> boundsOf(const TSite& site)
{
    std::vector<quarn::TDepthIntObject> bounds;
    for (int i = 0; i < site.GetLayerDepthCount(); ++i) {
        quarn::TDepthIntObject bound;
        bound.Value = site.GetLayerDepth(i)->GetLayerId();
        bound.Depth = site.GetLayerDepth(i)->GetLowerDepth();
        bounds.push_back(bound);
    }
    return bounds;
}

// Each defined depth moved down by the step.
std::vector<quarn::TDepthIntObject> moved(std::vector<quarn::TDepthIntObject> bounds, double step)
{
    for (quarn::TDepthIntObject& bound : bounds) {
        if (!bound.Depth.IsNoValue())
            bound.Depth = quarn::TDepth(bound.Depth.GetValue() + step);
    }
    return bounds;
}

TEST(SiteLayerChangeRealData, LayersSetSiteBySiteSaveAsAFullDerivationDoes)
{
    PELORUM_REQUIRE_REALDATA(root);
    // Folders with laboratory sheets (unconfined compression, grain size,
    // consolidation) and SPT rows, so that samples, items and rows all meet
    // the changes.
    const QStringList folders{QStringLiteral("18000103101301603"), QStringLiteral("18000187001690041"),
                              QStringLiteral("18000210451702365")};
    takein::InstallTakeIn();
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    int takenIn = 0;
    for (const QString& folder : folders) {
        const QString index = root + QStringLiteral("/GeoFUKUI_jiban-opendata/data/") + folder + u"/BORING.XML";
        if (QFile::exists(index) && document->ImportBoringFolder(index))
            ++takenIn;
    }
    if (takenIn == 0) {
        document->Clear();
        GTEST_SKIP() << "none of the chosen folders is in shared/realdata";
    }
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    ASSERT_GT(sites->GetSiteCount(), 0);
    // The user's layers, first given to every site, then moved site by
    // site, one dropped site by site backwards, and the first site's put
    // back.
    std::vector<quarn::TDepthIntObject> first;
    const std::vector<double> depths{1.5, 3.5, 7.0, 12.0, 20.0};
    for (size_t i = 0; i < depths.size(); ++i) {
        quarn::TDepthIntObject bound;
        bound.Value = document->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("L%1").arg(i))->GetId();
        bound.Depth = quarn::TDepth(depths[i]);
        first.push_back(bound);
    }
    for (int i = 0; i < sites->GetSiteCount(); ++i)
        EXPECT_TRUE(sites->GetSite(i)->SetLayerDepths(first));
    for (int i = 0; i < sites->GetSiteCount(); ++i)
        EXPECT_TRUE(sites->GetSite(i)->SetLayerDepths(moved(first, 0.35 * (i + 1))));
    for (int i = sites->GetSiteCount() - 1; i >= 0; --i) {
        std::vector<quarn::TDepthIntObject> bounds = boundsOf(*sites->GetSite(i));
        bounds.erase(bounds.begin() + static_cast<long>(i % bounds.size()));
        EXPECT_TRUE(sites->GetSite(i)->SetLayerDepths(bounds));
    }
    EXPECT_TRUE(sites->GetSite(0)->SetLayerDepths(first));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString afterChanges = dir.filePath(QStringLiteral("changed.gxr"));
    const QString afterDerivation = dir.filePath(QStringLiteral("derived.gxr"));
    ASSERT_TRUE(document->SaveToFile(afterChanges));
    GetCurrentSampleIdManager()->UpdateLayers();
    GetCurrentTestDataManager()->Refresh();
    ASSERT_TRUE(document->SaveToFile(afterDerivation));
    const std::map<QString, QByteArray> before = savedEntries(afterChanges);
    const std::map<QString, QByteArray> after = savedEntries(afterDerivation);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.size(), after.size());
    for (const auto& [name, bytes] : before) {
        // A refresh makes and drops an item for each code that has none,
        // which moves the highest id; nothing saved refers to those ids.
        if (name == u"id.xml")
            continue;
        const auto other = after.find(name);
        ASSERT_NE(other, after.end()) << name.toStdString();
        EXPECT_EQ(bytes, other->second) << name.toStdString();
    }
    EXPECT_GT(GetCurrentTestDataManager()->GetCount(), 0) << "the folders gave no test data";
    document->Clear();
}

} // namespace
