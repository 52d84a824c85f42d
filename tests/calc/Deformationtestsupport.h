#pragma once
// The deformation-modulus tests: the real representative N value sheet
// under kind 1, the real deformation sheets by kind, sites with layer
// boundaries in the whole data set and SPT records giving N.

#include "Nvaluetestsupport.h"
#include "calc/Deformationmoduluscalcbase.h"
#include "calc/Deformationmoduluscalccolumn.h"
#include "calc/Deformationmoduluscalce.h"

#include <string>
#include <vector>

namespace calctest {

class DeformationTest : public NValueTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Site "No.1" with A to 5 m and B to 10 m; N 10 in A (two records of
    // 10 blows) and no record in B; the N sheet on the whole data set.
    void MakeTwoLayers();
    calc::TDeformationModulusECalc* ESheet();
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
};

} // namespace calctest
