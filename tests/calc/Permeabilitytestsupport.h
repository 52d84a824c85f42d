#pragma once
// The representative permeability tests: the real sheet under kind 10 on the
// cleared default document with a recording window hook, sites with layer
// boundaries in the whole data set, and rows of the field permeability
// ("B1314"), laboratory permeability ("A1218") and particle-size ("A1204")
// tests made by hand.

#include "Calctestsupport.h"
#include "calc/Representivepermeabilitycalc.h"
#include "calc/Representivepermeabilitycolumn.h"
#include "document/Site.h"

#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace organize {
class TBasicTest;
class TSimpleData;
class TParticleSizeData;
} // namespace organize

namespace calctest {

// The grain sizes of a particle-size row; empty texts stay empty.
struct TGrainSizes {
    QString d10 = {};
    QString d20 = {};
    QString d30 = {};
    QString d50 = {};
    QString uc = {};
};

class PermeabilityTest : public CalcTest {
protected:
    PermeabilityTest();
    ~PermeabilityTest() override;

    using ecMethod = calc::representive_permeability::ecParticleSizeCalcMethod;

    // A site of the whole data set with the boundaries (layer, lower depth).
    TSite* SiteWithLayers(const QString& name, const std::vector<std::pair<TLayer*, double>>& bounds);
    organize::TBasicTest* FieldTest();
    organize::TBasicTest* RoomTest();
    organize::TBasicTest* ParticleTest();
    // A field permeability row of the site and layer with the value text.
    organize::TSimpleData* AddField(TSite* site, TLayer* layer, const QString& value);
    // A laboratory permeability row of a new sample of the site and layer.
    organize::TSimpleData* AddRoom(TSite* site, TLayer* layer, const QString& value);
    organize::TParticleSizeData* AddParticle(TSite* site, TLayer* layer, const TGrainSizes& sizes);
    // The row's "reject" in its organized test.
    void RejectInTest(organize::TBasicTest* test, organize::TSimpleData* row);

    calc::TRepresentivePermeabilityCalc* PSheet();
    // A data set of the group (the whole one for null) as the window adds
    // it, with the methods given: SetGroup, SetMethods, RebuildDatas,
    // Recalculate, AddObject.
    calc::TRepresentivePermeabilityCalcObject* AddDataSet(group::TGroup* dataSet = nullptr, bool bySite = true,
                                                          bool byRoom = false, ecMethod particle = ecMethod::undefined,
                                                          bool user = true);
    calc::TRepresentivePermeabilityCalcData* RowOf(calc::TRepresentivePermeabilityCalcObject* object,
                                                   TLayer* layer) const;
    // The texts the kind-10 hook was told, in order.
    std::vector<std::string> hookTexts() const;
    // The text of the sheet's entry in the open document's archive.
    QString EntryText();
    // The same with the numbers of ids and references blanked.
    QString EntryShape();

private:
    int samples_ = 0;
};

} // namespace calctest
