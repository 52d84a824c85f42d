// The layer facts over every public delivered boring file beside the
// repository: each file becomes a site as a take-in makes it (elevation,
// angle, rock/soil boundaries, the file stored in the archive), the site gets
// one layer down to its deepest record, and the collection must follow the
// log exactly.

#include "Stratatestsupport.h"

#include "boringlog/Boringlog.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "exchange/Beddocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

using namespace stratatest;
using stratagraphy::TLayerInformationData;
using stratagraphy::TLayerInformationObject;

namespace {

QStringList boringFiles(const QString& dir)
{
    QStringList paths;
    QFile file(QDir(dir).filePath(QStringLiteral("MANIFEST.tsv")));
    if (!file.open(QIODevice::ReadOnly))
        return paths;
    file.readLine();
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
        if (fields.size() >= 7 && fields[5] == QStringLiteral("ボーリング情報"))
            paths << QDir(dir).filePath(fields[0]);
    }
    return paths;
}

struct Used {
    QString path;
    TSite* site = nullptr;
    int32_t groupId = 0;
    double collar = 0.0;
    bool vertical = false;
    quarn::TDepth deepest;
};

bool inside(const quarn::TRangeDepthTextObject& range, const stratagraphy::TBlockCollection& block)
{
    return !quarn::TFixFloat::Less(range.TopDepth, block.GetStDepth()) &&
           !quarn::TFixFloat::Greater(range.Depth, block.GetEdDepth()) &&
           !quarn::TFixFloat::Greater(range.TopDepth, range.Depth);
}

class RealDataStrataTest : public StrataTest {};

} // namespace

TEST_F(RealDataStrataTest, EveryDeliveredLogGivesBlocksElevationsColoursAndArticlesThatFollowIt)
{
    PELORUM_REQUIRE_REALDATA(dir);
    const QStringList files = boringFiles(dir);
    ASSERT_GT(files.size(), 1000);

    TLayer* layer = strata()->FindOrAddLayerByName(QStringLiteral("全層"));
    std::vector<Used> used;
    int withColours = 0;
    int withArticles = 0;
    int speaking = 0;
    for (int i = 0; i < files.size(); ++i) {
        QFile file(files[i]);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        quarn::TBoringLog log;
        messages().clear();
        if (!quarn::LoadBedDocument(file.readAll(), log, false))
            continue;
        // A few deliveries make the reader itself speak ("櫓種類中にデータが
        // 存在しません"); it would say so again on every read of the stored
        // log, which is not what is checked here.
        if (!messages().messages().isEmpty()) {
            ++speaking;
            continue;
        }
        const quarn::TMeter& collar = log.Information.collar_elevation;
        const quarn::TFixFloat& angle = log.Information.angle;
        if (collar.IsNoValue() || angle.IsNoValue())
            continue;
        quarn::TDepth deepest;
        for (const quarn::TRockSoil& record : log.Records.RockSoils) {
            if (!record.Depth.IsNoValue() && quarn::TFixFloat::Greater(record.Depth, deepest))
                deepest = record.Depth;
        }
        if (deepest.IsNoValue() || !quarn::TFixFloat::Greater(deepest, quarn::TDepth(static_cast<int32_t>(0))))
            continue;

        // As the take-in makes the site: elevation, angle, rock/soil
        // boundaries, the file stored as the boring's exchange file.
        // A project per file: deliveries reuse file names ("BED0001.XML"),
        // and a project keeps one stored file per name.
        bool readAgain = false;
        TProject* project = document()->FindOrAddProject(QStringLiteral("P%1").arg(i), QString(), readAgain);
        ASSERT_NE(project, nullptr);
        TSite* site = document()->FindOrAddBoringSite(project->GetId(), QStringLiteral("R%1").arg(i), files[i],
                                                      QString(), readAgain);
        ASSERT_NE(site, nullptr) << files[i].toStdString();
        site->SetElevation(collar);
        site->SetAngle(angle.GetValue());
        for (const quarn::TRockSoil& record : log.Records.RockSoils) {
            TRockSoilDepth boundary(site);
            boundary.SetName(record.Name);
            boundary.SetLowerDepth(record.Depth);
            site->AddRockSoil(boundary);
        }
        AddLayerDepths(site, {{layer->GetId(), deepest.GetText()}});
        // The layer boundary keeps all five decimals of the deepest record.
        site->GetLayerDepth(0)->SetLowerDepth(deepest);

        group::TGroup* set = GetCurrentGroupManager()->AddGroup();
        set->AddSite(site->GetId());
        const double a = angle.GetValue();
        used.push_back({files[i], site, set->GetId(), collar.GetValue(), a == 0.0 || a == 90.0 || a == -90.0, deepest});
        withColours += log.Records.ColorTones.empty() ? 0 : 1;
        withArticles += log.Records.Observations.empty() ? 0 : 1;
    }
    ASSERT_GT(used.size(), 500u);
    EXPECT_LT(speaking, 50);
    EXPECT_GT(withColours, 100);
    EXPECT_GT(withArticles, 100);

    messages().clear();
    for (Used& u : used) {
        SCOPED_TRACE(u.path.toStdString());
        auto* object = new TLayerInformationObject(information());
        object->SetGroupId(u.groupId); // collects the layer
        information()->AddObject(object);
        TLayerInformationData* data = object->FindData(layer->GetId());
        ASSERT_NE(data, nullptr);
        const int count = data->GetBlockCount();
        ASSERT_GT(count, 0);

        const double collar = u.collar;
        const double depth = u.deepest.GetValue();
        if (!u.vertical) {
            // Any other angle: never above the collar.
            EXPECT_LE(data->GetTopElevation().GetValue(), std::round(collar) + 1e-9);
            continue;
        }
        // The blocks follow the rock/soil records from 0 to the deepest one,
        // without gap or overlap.
        quarn::TDepth previous(static_cast<int32_t>(0));
        const TSite* site = u.site;
        int record = 0;
        for (int b = 0; b < count; ++b) {
            const stratagraphy::TBlockCollection* block = data->GetBlock(b);
            EXPECT_TRUE(quarn::TFixFloat::Equal(block->GetStDepth(), previous)) << "block " << b;
            previous = block->GetEdDepth();
            while (record < site->GetRockSoilCount() &&
                   quarn::TFixFloat::Less(site->GetRockSoil(record).GetLowerDepth(), block->GetEdDepth()))
                ++record;
            ASSERT_LT(record, site->GetRockSoilCount());
            EXPECT_EQ(block->GetSoilName(), site->GetRockSoil(record).GetName()) << "block " << b;
            for (int c = 0; c < block->GetColors().GetCount(); ++c)
                EXPECT_TRUE(inside(block->GetColors().GetItem(c), *block)) << "colour of block " << b;
            for (int c = 0; c < block->GetObservedArticles().GetCount(); ++c)
                EXPECT_TRUE(inside(block->GetObservedArticles().GetItem(c), *block)) << "article of block " << b;
        }
        EXPECT_TRUE(quarn::TFixFloat::Equal(previous, u.deepest));
        EXPECT_NEAR(data->GetAverageHeight(), depth, 1e-6);
        quarn::TFixFloat top(0);
        top.SetValue(collar);
        quarn::TFixFloat bottom(0);
        bottom.SetValue(collar - depth);
        EXPECT_EQ(data->GetTopElevation().GetText(), top.GetText());
        EXPECT_EQ(data->GetBottomElevation().GetText(), bottom.GetText());
    }
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().messages().join(u'\n').toStdString();
}
