#pragma once
// The representative wave-velocity tests: the real N value sheet under kind
// 1 and the real wave sheet under kind 5 on the cleared default document,
// PS-logging intervals divided into the sites' layers, and a recording
// window hook for kind 5 ("5:text" in windowCalls()).

#include "Nvaluetestsupport.h"
#include "calc/Representivepscalc.h"
#include "calc/Representivepscolumn.h"
#include "organize/Psloggingtest.h"

#include <QString>

namespace organize {
class TPSLoggingTest;
}

namespace calctest {

class WaveTest : public NValueTest {
protected:
    WaveTest();
    ~WaveTest() override;

    organize::TPSLoggingTest* PS();
    // A delivered interval of the site, in metres; Divide cuts them at the
    // layer boundaries into the layered rows the sheet reads.
    void AddInterval(TSite* site, double top, double bottom, ecPSType type, int32_t speed);
    void Divide();
    calc::TRepresentivePSCalc* WaveSheet();
    // A data set as the window adds it: SetGroup, the methods, RebuildDatas,
    // Recalculate, AddObject.
    calc::TRepresentivePSCalcObject* AddWaveSet(group::TGroup* dataSet, bool byPs, bool byN, bool byN2, bool user);
    calc::TRepresentivePSCalcData* WaveRow(calc::TRepresentivePSCalcObject* object, TLayer* layer) const;
    template <typename T> T* ColumnOf(calc::TRepresentivePSCalcData* row, const QString& name) const
    {
        return row ? dynamic_cast<T*>(row->GetColumn(row->IndexOfColumn(name))) : nullptr;
    }
    QString WaveEntryText();
    // Ids and references blanked: a load renumbers the ids.
    QString WaveEntryShape();

private:
    calc::TScopedCalcMaker waveSheet_;
};

} // namespace calctest
