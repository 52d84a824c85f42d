#pragma once
// The document of the strength benchmarks, built through the public calls:
// ten layers, then per site its layer boundaries (SetLayerDepths), 10 SPT
// rows and one triaxial and one unconfined sample per layer; the test data,
// the representative N value sheet over the one data set of all sites, an
// overburden stress location per site and the shear resistance angle sheet
// with every method on (not yet calculated). Built into the default
// document, which the caller clears first.

#include "calc/Calcmanager.h"
#include "calc/Overburdenstress.h"
#include "calc/Representivenvalue.h"
#include "calc/Shearresistanceanglecalc.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "values/Depthrecord.h"

#include <memory>
#include <vector>

namespace strengthbench {

struct TDocument {
    organize::TSpt* spt = nullptr;
    calc::TShearResistanceAngleCalc* sheet = nullptr;
    std::shared_ptr<calc::TShearResistanceAngleCalcObject> object;
};

inline void SetValue(organize::TBasicData* row, const char* key, double value)
{
    const int32_t index = row->FindValueIndex(QString::fromLatin1(key));
    if (index < 0)
        return;
    quarn::TValiant cell = row->GetValue(index);
    cell.SetText(QString::number(value));
    row->SetValue(index, cell);
}

inline TDocument BuildDocument(int siteCount)
{
    constexpr int layers = 10;
    TDataManager* document = GetDefaultDataManager();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    group::TGroup* whole = document->GetGroupManager()->GetWholeGroup();
    std::vector<int32_t> layerIds;
    for (int i = 0; i < layers; ++i) {
        TLayer* layer = document->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("L%1").arg(i));
        layer->SetGroundType(ecGroundType::natural_ground);
        layer->SetSoilType(i % 2 ? ecRockSoilType::sand : ecRockSoilType::gravel);
        layerIds.push_back(layer->GetId());
    }
    auto* spt = dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
    organize::TBasicTest* triaxial = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B0521"));
    organize::TBasicTest* unconfined = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1216"));
    for (int s = 0; s < siteCount; ++s) {
        TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
        site->SetName(QStringLiteral("S%1").arg(s));
        whole->AddSite(site->GetId());
        std::vector<quarn::TDepthIntObject> bounds;
        for (int i = 0; i < layers; ++i) {
            quarn::TDepthIntObject bound;
            bound.Value = layerIds[static_cast<size_t>(i)];
            bound.Depth = quarn::TDepth(1.0 + i);
            bounds.push_back(bound);
        }
        site->SetLayerDepths(bounds);
        for (int i = 0; i < layers; ++i) {
            auto* row = dynamic_cast<organize::TSptData*>(spt->NewData());
            row->SetSiteId(site->GetId());
            row->SetLayerId(layerIds[static_cast<size_t>(i)]);
            row->SetValue(9, quarn::TValiant(static_cast<double>(5 + (s + i) % 40)));
            row->SetValue(10, quarn::TValiant(int32_t(300)));
            row->SetStDepth(quarn::TDepth(0.3 + i));
            row->SetEdDepth(quarn::TDepth(0.6 + i));
            for (organize::TBasicTest* test : {triaxial, unconfined}) {
                TSampleId* sample = GetCurrentSampleIdManager()->AddSample(
                    site->GetId(), QStringLiteral("%1-%2").arg(test->GetCode()).arg(i));
                sample->SetLayerId(layerIds[static_cast<size_t>(i)]);
                organize::TBasicData* data = test->NewData();
                data->SetSampleId(sample->GetId());
                data->RefreshFromSample();
                if (test == triaxial)
                    SetValue(data, "total_stress_regular_compression_f", 10.0 + (s + i) % 30);
                else
                    SetValue(data, "unconfined_compression_strength", 40.0 + (s * 7 + i) % 90);
            }
        }
    }
    document->GetTestDataManager()->Refresh();

    auto* nSheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(GetCurrentCalcManager()->GetOrCreate(1));
    auto nObject = std::make_shared<calc::TRepresentiveNValueCalcObject>(nSheet);
    nObject->SetGroup(whole->GetId());
    nObject->RebuildDatas();
    nObject->Recalculate();
    nSheet->AddObject(nObject);

    auto* stresses = dynamic_cast<calc::TOverburdenStressCalc*>(GetCurrentCalcManager()->GetOrCreate(101));
    auto stressSet = std::make_shared<calc::TOverburdenStressCalcObject>(stresses);
    stressSet->SetGroup(whole->GetId());
    stresses->AddObject(stressSet);
    auto* set = dynamic_cast<calc::TOverburdenStressCalcObject*>(stresses->FindObjectByGroup(whole->GetId()));
    std::vector<int32_t> locations;
    for (int i = 0; i < sites->GetSiteCount(); ++i)
        locations.push_back(set->BuildLayersFromSite(sites->GetSite(i)->GetId()));

    auto* sheet = dynamic_cast<calc::TShearResistanceAngleCalc*>(GetCurrentCalcManager()->GetOrCreate(4));
    auto object = std::make_shared<calc::TShearResistanceAngleCalcObject>(sheet);
    object->SetGroup(whole->GetId());
    for (int32_t id : locations)
        object->GetOverburdenStressIds().Add(id);
    object->RebuildDatas();
    object->SetMethods(true, true, true, true, true, true);
    sheet->AddObject(object);
    return {spt, sheet, object};
}

} // namespace strengthbench
