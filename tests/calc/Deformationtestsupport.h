#pragma once
// The deformation-modulus tests: the real representative N value sheet
// under kind 1, the real deformation sheets by kind, sites with layer
// boundaries in the whole data set and SPT records giving N.

#include "Nvaluetestsupport.h"
#include "calc/Deformationmoduluscalcbase.h"
#include "calc/Deformationmoduluscalccolumn.h"
#include "calc/Deformationmoduluscalce.h"
#include "calc/Deformationmoduluscalce0.h"
#include "calc/Deformationmoduluscalced.h"
#include "calc/Deformationmoduluscalces.h"
#include "calc/Deformationmoduluscalcps.h"
#include "calc/Representivepscalc.h"
#include "calc/Unitvolumeweight.h"

#include <string>
#include <vector>

namespace calctest {

class DeformationTest : public NValueTest {
protected:
    DeformationTest();
    void SetUp() override;
    void TearDown() override;

    // Site "No.1" with A to 5 m and B to 10 m; N 10 in A (two records of
    // 10 blows) and no record in B; the N sheet on the whole data set.
    void MakeTwoLayers();
    calc::TDeformationModulusECalc* ESheet();
    calc::TDeformationModulusE0Calc* E0Sheet();
    calc::TDeformationModulusEdCalc* EdSheet();
    calc::TDeformationModulusEsCalc* EsSheet();
    // A data set of the sheet of the kind (6 to 9) on the whole data set, as
    // the window adds it: SetGroup, RebuildDatas, Recalculate, AddObject.
    calc::TBasicDeformationModulusCalcObject* AddSet(int kind);
    // Wave and unit-weight data sets of the whole data set with direct
    // values for layer A (Vs, Vp in m/sec, γt in kN/m³), announced as the
    // windows' setters announce them.
    void GiveWaveAndWeight(double vs, double vp, double gamma);
    calc::TRepresentivePSCalcObject* waveObject = nullptr;
    calc::TUnitVolumeWeightCalcObject* uvwObject = nullptr;
    // A data set of the whole data set as the window adds it.
    calc::TDeformationModulusECalcObject* AddEDataSet();
    calc::TBasicDeformationModulusCalcData* RowOf(calc::TBasicCalcObject* object, TLayer* layer) const;
    // The text of the entry of a sheet's element name in the open archive.
    QString EntryOf(const QString& rootName);
    // The same with the numbers of ids and references blanked.
    QString ShapeOf(const QString& rootName);
    // Window texts recorded for a kind: "kind:text".
    static std::vector<std::string> WindowTextsOf(int kind);

    TLayer* a = nullptr;
    TLayer* b = nullptr;
    TSite* site = nullptr;
    calc::TRepresentiveNValueCalcObject* nObject = nullptr;

private:
    calc::TScopedCalcMaker realUvw_;
    calc::TScopedCalcMaker realWave_;
};

} // namespace calctest
