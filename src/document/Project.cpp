/*
 * Loads and saves a project as its name, enabled switch and site list, in the same order both
 * ways.
 */
#include "document/Project.h"

TProject::TProject()
    : TBasicIdParamedData(QStringLiteral("project")), name_(QStringLiteral("name"), QString()),
      enabled_(QStringLiteral("enabled"), true), sites_(this, QStringLiteral("site"))
{
}

TProject::TProject(const TProject& source)
    : TBasicIdParamedData(source), name_(source.name_), enabled_(source.enabled_), sites_(this, source.sites_)
{
}

TProject::~TProject() = default;

bool TProject::ReadXml(quarn::TXmlNode* element)
{
    // Stops at the first part that fails, leaving the later members as they were.
    return name_.Load(element, false) && enabled_.Load(element, false) && sites_.Load(element);
}

bool TProject::WriteXml(quarn::TXmlNode* element)
{
    return name_.Save(element) && enabled_.Save(element) && sites_.Save(element);
}
