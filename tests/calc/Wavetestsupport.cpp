/*
 * Builds wave-velocity data sets on the test document and reads them back as rows or as saved XML.
 * A test appends its intervals, calls Divide once they are all in, and then AddWaveSet, so that
 * the layered rows exist when the set is computed. The wave sheet and the PS-logging test are
 * looked up at each use instead of being kept in the fixture.
 */
#include "Wavetestsupport.h"

#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "organize/Organizemanager.h"
#include "organize/Psloggingtest.h"

#include <QRegularExpression>

namespace calctest {

WaveTest::WaveTest() : waveSheet_(std::vector<int32_t>{5}, [](int32_t) { return calc::CreateRepresentivePSCalc(); })
{
    calc::RegisterCalcDialog(
        5,
        [](QObject*, calc::TBasicCalc*) {
            windowCalls().push_back("show:5");
            return true;
        },
        [](const QString& text) { windowCalls().push_back("5:" + text.toStdString()); });
}

WaveTest::~WaveTest()
{
    // Empty callbacks replace the recording ones before waveSheet_ and the base class are
    // destroyed, so the hooks do not outlive the fixture.
    calc::RegisterCalcDialog(5, {}, {});
}

organize::TPSLoggingTest* WaveTest::PS()
{
    return dynamic_cast<organize::TPSLoggingTest*>(
        GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B1122")));
}

void WaveTest::AddInterval(TSite* site, double top, double bottom, ecPSType type, int32_t speed)
{
    organize::TPSLoggingData* row = PS()->AppendData();
    row->SetSiteId(site->GetId());
    row->SetStDepth(quarn::TDepth(top));
    row->SetEdDepth(quarn::TDepth(bottom));
    row->SetType(type);
    row->SetSpeed(speed);
}

void WaveTest::Divide()
{
    PS()->AfterLoad();
}

calc::TRepresentivePSCalc* WaveTest::WaveSheet()
{
    return dynamic_cast<calc::TRepresentivePSCalc*>(calcs()->GetOrCreate(5));
}

calc::TRepresentivePSCalcObject* WaveTest::AddWaveSet(group::TGroup* dataSet, bool byPs, bool byN, bool byN2, bool user)
{
    calc::TRepresentivePSCalc* sheet = WaveSheet();
    auto object = std::make_shared<calc::TRepresentivePSCalcObject>(sheet);
    // A null dataSet selects the whole group.
    const int32_t groupId = (dataSet ? dataSet : WholeGroup())->GetId();
    object->SetGroup(groupId);
    object->SetMethods(byPs, byN, byN2, user);
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    // The sheet is asked again by group id, so a test works on what the sheet finds there, not
    // merely on the object built above.
    return sheet->FindPSObjectByGroup(groupId);
}

calc::TRepresentivePSCalcData* WaveTest::WaveRow(calc::TRepresentivePSCalcObject* object, TLayer* layer) const
{
    return object && layer ? object->FindPSDataByLayer(layer->GetId()) : nullptr;
}

QString WaveTest::WaveEntryText()
{
    quarn::TXmlData xml;
    quarn::TXmlNode* root = document()->ReadXmlEntry(QStringLiteral("calc/"), QStringLiteral("representive_ps.xml"),
                                                     xml, QStringLiteral("representive_ps"));
    return root ? ElementText(root) : QString();
}

QString WaveTest::WaveEntryShape()
{
    QString text = WaveEntryText();
    // An id element holding 17 and an empty one both come out holding #, with attributes kept; one
    // holding -1 stays as it is, because the minus sign does not match.
    static const QRegularExpression ids(
        QStringLiteral("<(id|group|layer|ref_id|n_value_id|layer_depth_id|reference)( [^>]*)?>[0-9]*<"));
    text.replace(ids, QStringLiteral("<\\1\\2>#<"));
    return text;
}

} // namespace calctest
