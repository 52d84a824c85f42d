#pragma once
// The shear resistance angle tests: the real sheets of kinds 1 and 4 on the
// cleared default document, triaxial rows by hand, overburden stress
// locations of a fixed stress, and the sheet's entry in the project file.

#include "Nvaluetestsupport.h"
#include "calc/Shearresistanceanglecalc.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

namespace organize {
class TTriaxialCompressionData;
class TSimpleData;
} // namespace organize

namespace calc {
class TOverburdenStressCalcData;
}

namespace calctest {

class ShearTest : public NValueTest {
protected:
    ShearTest();
    ~ShearTest() override;

    calc::TShearResistanceAngleCalc* ShearSheet();
    // A data set of the group (the whole one for null) as the window adds
    // it, set up by configure before its rows are made.
    calc::TShearResistanceAngleCalcObject*
    AddShearDataSet(group::TGroup* dataSet = nullptr,
                    const std::function<void(calc::TShearResistanceAngleCalcObject&)>& configure = {});
    calc::TShearResistanceAngleCalcData* ShearRowOf(calc::TShearResistanceAngleCalcObject* object, TLayer* layer) const;
    // A site of the whole data set with one layer down to 20 m.
    TSite* SiteOf(const QString& name, TLayer* layer);
    // A triaxial row of a new sample of the site and layer with its
    // total-stress φ (value 7) and c (value 6); no value leaves it empty.
    organize::TTriaxialCompressionData* AddTriaxial(TSite* site, TLayer* layer, double phi,
                                                    double c = quarn::NoValueDouble);
    organize::TSimpleData* AddShearTestRow(TSite* site, TLayer* layer);
    // A location of the site whose effective stress is the given one at
    // every depth below 0 m and above 100 m; registered, in no sheet.
    calc::TOverburdenStressCalcData* StressRow(TSite* site, double stress);
    void DropStressRow(calc::TOverburdenStressCalcData* row);
    // The adopted representative N of the layer's row set by hand.
    void SetNValue(calc::TRepresentiveNValueCalcObject* object, TLayer* layer, double value);

    QString Path() const { return tempPath(QStringLiteral("project.gxr")); }
    bool Save();
    bool Reopen();
    QByteArray Entry(const QString& name) const;
    bool ReplaceEntry(const QString& name, const QByteArray& bytes) const;

private:
    calc::TScopedCalcMaker realShear_;
    std::vector<std::shared_ptr<calc::TOverburdenStressCalcData>> stressRows_;
    int samples_ = 0;
};

} // namespace calctest
