#pragma once
// Typed look-ups of organized tests for the soil-property map: the test of
// the code as its class, or null when there is none or it is of another
// class. The registry owns the result; hold it for one operation only.

#include <QString>

class TOrganizeManager;

namespace organize {
class TConsolidationTest;
class TEngineeringClassification;
class TParticleDensityTest;
} // namespace organize

organize::TConsolidationTest* FindConsolidationTest(TOrganizeManager* registry, const QString& code);
organize::TEngineeringClassification* FindEngineeringClassification(TOrganizeManager* registry, const QString& code);
organize::TParticleDensityTest* FindParticleDensityTest(TOrganizeManager* registry, const QString& code);
