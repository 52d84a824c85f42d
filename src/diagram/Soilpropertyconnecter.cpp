/*
 * Each look-up returns null for a null registry before using it and leaves the match of code and
 * class to GetTestAs, so a caller needs a single null check whatever the reason for having no
 * test.
 */
#include "diagram/Soilpropertyconnecter.h"

#include "organize/Consolidationtest.h"
#include "organize/Engineeringclassification.h"
#include "organize/Organizemanager.h"
#include "organize/Particledensitytest.h"

organize::TConsolidationTest* FindConsolidationTest(TOrganizeManager* registry, const QString& code)
{
    return registry ? registry->GetTestAs<organize::TConsolidationTest>(code) : nullptr;
}

organize::TEngineeringClassification* FindEngineeringClassification(TOrganizeManager* registry, const QString& code)
{
    return registry ? registry->GetTestAs<organize::TEngineeringClassification>(code) : nullptr;
}

organize::TParticleDensityTest* FindParticleDensityTest(TOrganizeManager* registry, const QString& code)
{
    return registry ? registry->GetTestAs<organize::TParticleDensityTest>(code) : nullptr;
}
