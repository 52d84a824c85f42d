#pragma once
// The document of the deformation-modulus benchmarks: one site in the whole
// data set with the given number of layers, ten SPT rows and two
// plate-loading rows per layer, and the representative N value sheet on the
// whole data set. Shared by the sheet's and the window's benchmarks.

#include "calc/Calcmanager.h"
#include "calc/Representivenvalue.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "organize/Organizemanager.h"
#include "organize/Plateloadingtest.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "strata/Stratagraphymanager.h"
#include "values/Depthrecord.h"

#include <memory>
#include <vector>

namespace deformationbench {

// Clears the default document and builds the layers, tests and N sheet;
// the whole data set.
inline group::TGroup* BuildDocument(int layers, int rowsPerLayer)
{
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
    group::TGroup* whole = document->GetGroupManager()->GetWholeGroup();
    whole->AddSite(site->GetId());
    std::vector<int32_t> layerIds;
    std::vector<quarn::TDepthIntObject> bounds;
    for (int i = 0; i < layers; ++i) {
        const int32_t id = document->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("L%1").arg(i))->GetId();
        layerIds.push_back(id);
        quarn::TDepthIntObject bound;
        bound.Value = id;
        bound.Depth = quarn::TDepth(1.0 + i);
        bounds.push_back(bound);
    }
    site->SetLayerDepths(bounds);
    auto* spt = dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
    auto* plate = dynamic_cast<organize::TPlateLoadingTest*>(
        GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B1521")));
    for (int layer = 0; layer < layers; ++layer) {
        for (int k = 0; k < rowsPerLayer; ++k) {
            auto* row = dynamic_cast<organize::TSptData*>(spt->NewData());
            row->SetSiteId(site->GetId());
            row->SetLayerId(layerIds[static_cast<size_t>(layer)]);
            row->SetValue(9, quarn::TValiant(static_cast<double>(5 + (layer + k) % 60)));
            row->SetValue(10, quarn::TValiant(int32_t(300)));
        }
        for (int k = 0; k < 2 && plate; ++k) {
            organize::TPlateLoadingData* datum = plate->AppendData();
            datum->SetSiteId(site->GetId());
            datum->SetLayerId(layerIds[static_cast<size_t>(layer)]);
            datum->SetReal(datum->FindValueIndex(QStringLiteral("deformation_modulus")), 30000.0 + 1000 * k);
        }
    }
    auto* nSheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(GetCurrentCalcManager()->GetOrCreate(1));
    auto nObject = std::make_shared<calc::TRepresentiveNValueCalcObject>(nSheet);
    nObject->SetGroup(whole->GetId());
    nObject->RebuildDatas();
    nObject->Recalculate();
    nSheet->AddObject(nObject);

    return whole;
}

} // namespace deformationbench
