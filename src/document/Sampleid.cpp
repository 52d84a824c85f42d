#include "document/Sampleid.h"

#include "document/Datamanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "values/Numeric.h"

TSampleId::TSampleId(const QString& tag)
    : TBasicIdParamedData(QStringLiteral("sample_id"), tag), sampleName_(QStringLiteral("sample_name"), QString()),
      siteId_(this, QStringLiteral("site_id")), layerId_(this, QStringLiteral("layer_id")),
      stDepth_(QStringLiteral("st_depth")), edDepth_(QStringLiteral("ed_depth"))
{
}

TSampleId::TSampleId(const TSampleId& source)
    : TBasicIdParamedData(source), sampleName_(source.sampleName_), siteId_(this, source.siteId_),
      layerId_(this, source.layerId_), stDepth_(source.stDepth_), edDepth_(source.edDepth_)
{
}

TSampleId::~TSampleId() = default;

bool TSampleId::OnChange(int, int, TBaseIdRefObject*)
{
    return true;
}

bool TSampleId::ReadXml(quarn::TXmlNode* element)
{
    ++nameGeneration_;
    return sampleName_.Load(element, false) && siteId_.Load(element) && layerId_.Load(element) &&
           stDepth_.Load(element, false) && edDepth_.Load(element, false);
}

bool TSampleId::WriteXml(quarn::TXmlNode* element)
{
    return sampleName_.Save(element) && siteId_.Save(element) && layerId_.Save(element) && stDepth_.Save(element) &&
           edDepth_.Save(element);
}

void TSampleId::SetDepthRange(const quarn::TDepth& top, const quarn::TDepth& bottom, int32_t layerId)
{
    if (layerId == quarn::NoValueInt) {
        TProjectSiteManager* sites = GetCurrentProjectSiteManager();
        if (TSite* site = sites ? sites->FindSite(GetSiteId()) : nullptr)
            layerId = site->GetLayerIdForRange(top, bottom);
    }
    layerId_.SetId(layerId);
    stDepth_ = top;
    edDepth_ = bottom;
}
