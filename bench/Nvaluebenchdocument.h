#pragma once
// The document of the representative N value benchmarks: sites of the whole
// data set, each with the same layers (layer i from i to i + 1 m) and SPT
// rows in each layer, the N value of a row 5 + (layer + row + site) % 60.

#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "values/Depthrecord.h"

#include <QString>
#include <functional>
#include <vector>

namespace nvaluebench {

struct TDocument {
    group::TGroup* whole = nullptr;
    organize::TSpt* spt = nullptr;
    std::vector<int32_t> layerIds;
};

// rowsOfLayer: the SPT rows of each site in the layer.
inline TDocument BuildDocument(int sites, int layers, const std::function<int(int layer)>& rowsOfLayer)
{
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    TDocument built;
    built.whole = document->GetGroupManager()->GetWholeGroup();
    std::vector<quarn::TDepthIntObject> bounds;
    for (int i = 0; i < layers; ++i) {
        const int32_t id = document->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("L%1").arg(i))->GetId();
        built.layerIds.push_back(id);
        quarn::TDepthIntObject bound;
        bound.Value = id;
        bound.Depth = quarn::TDepth(1.0 + i);
        bounds.push_back(bound);
    }
    built.spt = dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
    TProjectSiteManager* siteManager = GetCurrentProjectSiteManager();
    for (int s = 0; s < sites; ++s) {
        TSite* site = siteManager->AddSite(siteManager->GetProject(0)->GetId());
        built.whole->AddSite(site->GetId());
        site->SetLayerDepths(bounds);
        for (int layer = 0; layer < layers; ++layer)
            for (int k = 0; k < rowsOfLayer(layer); ++k) {
                auto* row = dynamic_cast<organize::TSptData*>(built.spt->NewData());
                row->SetSiteId(site->GetId());
                row->SetLayerId(built.layerIds[static_cast<size_t>(layer)]);
                row->SetValue(9, quarn::TValiant(static_cast<double>(5 + (layer + k + s) % 60)));
                row->SetValue(10, quarn::TValiant(int32_t(300)));
            }
    }
    return built;
}

} // namespace nvaluebench
