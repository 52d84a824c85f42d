#pragma once
// The cohesion tests: the real representative N value sheet (kind 1) and
// the real cohesion sheet (kind 3) on the cleared default document, with
// sites, samples and organized test rows made by hand.

#include "Nvaluetestsupport.h"
#include "calc/Viscositycalc.h"
#include "calc/Viscositycolumns.h"
#include "calc/Viscositytablecolumn.h"

#include <QByteArray>
#include <initializer_list>
#include <utility>

class TSampleId;
namespace organize {
class TBasicData;
}

namespace calctest {

class ViscosityTest : public NValueTest {
protected:
    ViscosityTest();
    ~ViscosityTest() override;

    calc::TViscosityCalc* VSheet();
    // A data set as the window adds it: SetGroup, the switches when given,
    // RebuildDatas, Recalculate, then into the sheet.
    calc::TViscosityCalcObject* AddVDataSet(group::TGroup* dataSet = nullptr);
    calc::TViscosityCalcData* VRowOf(calc::TViscosityCalcObject* object, TLayer* layer) const;
    // A layer of the soil type (and type) of the natural ground.
    TLayer* SoilLayer(const QString& name, ecRockSoilType soilType, ecRockSoilType type = ecRockSoilType::unknown);
    // A sample of the site in the layer.
    TSampleId* Sample(TSite* site, TLayer* layer);
    // An organized row of the test for the sample with the values by key.
    organize::TBasicData* TestRow(const QString& code, TSampleId* sample,
                                  std::initializer_list<std::pair<const char*, const char*>> values);
    // The test-data items built again from the organized tests.
    void RefreshTestData();
    // The q_u rows, then the items.
    void AddQu(TSite* site, TLayer* layer, std::initializer_list<const char*> values);

    template <typename T> static T* ColumnOf(calc::TViscosityCalcData* row)
    {
        for (int i = 0; row && i < row->GetColumnCount(); ++i)
            if (auto* column = dynamic_cast<T*>(row->GetColumn(i)))
                return column;
        return nullptr;
    }
    static QStringList ColumnNames(calc::TViscosityCalcData* row);

    QString projectPath() const { return tempPath(QStringLiteral("cohesion.gxr")); }
    bool Save() { return document()->SaveToFile(projectPath()); }
    bool Reopen();
    QByteArray Entry(const QString& name) const;
    bool ReplaceEntry(const QString& name, const QByteArray& bytes) const;

    std::vector<std::string> windowTexts;

private:
    int samples_ = 0;
};

} // namespace calctest
