/*
 * Builds calculation sets on the whole data set and hands the tests pointers to the sets and rows
 * held by the sheets. Sheets come from the calculation manager by kind: 2 for unit weight, 5 for
 * wave velocity, 6 to 9 for E0, Ed, Es and E. A set is given its group, then its rows, then its
 * results, and only then joins its sheet. The layer pointers a and b are shared state, so they
 * must be filled before the helpers that use them. Saved archive entries and recorded window texts
 * can be read back for comparison.
 */
#include "Deformationtestsupport.h"

#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"

#include <QRegularExpression>

namespace calctest {

// The makers for kinds 2 and 5 are members, so the real unit-weight and wave sheets are in place
// before SetUp runs and stay so until the fixture is destroyed.
DeformationTest::DeformationTest()
    : realUvw_(std::vector<int32_t>{2}, [](int32_t) { return calc::MakeUnitVolumeWeightCalc(); }),
      realWave_(std::vector<int32_t>{5}, [](int32_t) { return calc::CreateRepresentivePSCalc(); })
{
}

void DeformationTest::SetUp()
{
    NValueTest::SetUp();
    // The first callback stands in for the dialog and accepts at once. The second records its text
    // behind the kind, for example "6:text", which is the form WindowTextsOf searches for. The
    // kind is captured by value because the callback outlives the loop.
    for (int32_t kind : {5, 6, 7, 8, 9})
        calc::RegisterCalcDialog(
            kind, [](QObject*, calc::TBasicCalc*) { return true; },
            [kind](const QString& text) { windowCalls().push_back(std::to_string(kind) + ":" + text.toStdString()); });
}

void DeformationTest::TearDown()
{
    // Empty callbacks replace the recording ones for the same five kinds, before the base class
    // tears down what it set up.
    for (int32_t kind : {5, 6, 7, 8, 9})
        calc::RegisterCalcDialog(kind, {}, {});
    NValueTest::TearDown();
}

void DeformationTest::MakeTwoLayers()
{
    a = Layer(QStringLiteral("A"));
    b = Layer(QStringLiteral("B"));
    site = SiteWithLayers(QStringLiteral("No.1"), {{a, 5.0}, {b, 10.0}});
    AddRecord(site, "1.00", "1.30", 10, 300);
    AddRecord(site, "2.00", "2.30", 10, 300);
    // The rows are rebuilt after the site and its records are in place and before the N set is
    // calculated from them.
    RebuildRows();
    nObject = AddDataSet();
}

// The sheet is created on first use. The cast gives null if the sheet registered under the kind is
// of another class; the three getters below work the same way.
calc::TDeformationModulusECalc* DeformationTest::ESheet()
{
    return dynamic_cast<calc::TDeformationModulusECalc*>(calcs()->GetOrCreate(9));
}

calc::TDeformationModulusE0Calc* DeformationTest::E0Sheet()
{
    return dynamic_cast<calc::TDeformationModulusE0Calc*>(calcs()->GetOrCreate(6));
}

calc::TDeformationModulusEdCalc* DeformationTest::EdSheet()
{
    return dynamic_cast<calc::TDeformationModulusEdCalc*>(calcs()->GetOrCreate(7));
}

calc::TDeformationModulusEsCalc* DeformationTest::EsSheet()
{
    return dynamic_cast<calc::TDeformationModulusEsCalc*>(calcs()->GetOrCreate(8));
}

// Returns null for a kind outside 6 to 9, though the sheet has been asked for by then. Callers
// cast the result to the class of the kind when they need its own setters.
calc::TBasicDeformationModulusCalcObject* DeformationTest::AddSet(int kind)
{
    calc::TBasicCalc* sheet = calcs()->GetOrCreate(kind);
    std::shared_ptr<calc::TBasicDeformationModulusCalcObject> object;
    switch (kind) {
    case 6:
        object = std::make_shared<calc::TDeformationModulusE0CalcObject>(sheet);
        break;
    case 7:
        object = std::make_shared<calc::TDeformationModulusEdCalcObject>(sheet);
        break;
    case 8:
        object = std::make_shared<calc::TDeformationModulusEsCalcObject>(sheet);
        break;
    case 9:
        object = std::make_shared<calc::TDeformationModulusECalcObject>(sheet);
        break;
    default:
        return nullptr;
    }
    const int32_t groupId = WholeGroup()->GetId();
    object->SetGroup(groupId);
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    // The set is read back from the sheet by its group. The local shared pointer ends here, so the
    // returned raw pointer depends on the sheet keeping the set.
    return dynamic_cast<calc::TBasicDeformationModulusCalcObject*>(sheet->FindObjectByGroup(groupId));
}

// Layer a must be set, for example by MakeTwoLayers. The first call creates both sets, and later
// calls reuse them through uvwObject and waveObject and only change the values. With vs 150, vp
// 1500 and gamma 18, the weight row's user columns get 18, the wave row's first user column 150
// and the next 1500.
void DeformationTest::GiveWaveAndWeight(double vs, double vp, double gamma)
{
    auto* uvwSheet = dynamic_cast<calc::TUnitVolumeWeightCalc*>(calcs()->GetOrCreate(2));
    if (!uvwObject) {
        auto object = std::make_shared<calc::TUnitVolumeWeightCalcObject>(uvwSheet);
        object->SetGroup(WholeGroup()->GetId());
        object->SetMethods(false, calc::by_table::ecCalcMethod::undefined, true, false, false, false);
        object->RebuildDatas();
        object->Recalculate();
        uvwSheet->AddObject(object);
        uvwObject =
            dynamic_cast<calc::TUnitVolumeWeightCalcObject*>(uvwSheet->FindObjectByGroup(WholeGroup()->GetId()));
    }
    auto* waveSheet = dynamic_cast<calc::TRepresentivePSCalc*>(calcs()->GetOrCreate(5));
    if (!waveObject) {
        auto object = std::make_shared<calc::TRepresentivePSCalcObject>(waveSheet);
        object->SetGroup(WholeGroup()->GetId());
        object->SetMethods(false, false, false, true);
        object->RebuildDatas();
        object->Recalculate();
        waveSheet->AddObject(object);
        waveObject = waveSheet->FindPSObjectByGroup(WholeGroup()->GetId());
    }
    calc::TBasicCalcData* weightRow = uvwObject ? uvwObject->FindDataByLayer(a->GetId()) : nullptr;
    if (weightRow)
        for (int i = 0; i < weightRow->GetColumnCount(); ++i)
            if (auto* user = dynamic_cast<calc::TBasicByUserColumn*>(weightRow->GetColumn(i)))
                user->SetUserValue(gamma);
    calc::TRepresentivePSCalcData* waveRow = waveObject ? waveObject->FindPSDataByLayer(a->GetId()) : nullptr;
    if (waveRow) {
        // Counts user columns only, so columns of other classes in between do not shift which one
        // receives vs.
        int n = 0;
        for (int i = 0; i < waveRow->GetColumnCount(); ++i)
            if (auto* user = dynamic_cast<calc::TBasicByUserColumn*>(waveRow->GetColumn(i)))
                user->SetUserValue(n++ == 0 ? vs : vp);
    }
    // As the windows' setters do: one run, each sheet announcing its name.
    calc::TAnnouncementRun run(calcs());
    // Both sheets are recalculated before either name is announced, so a sheet that reacts to the
    // first announcement already finds both new values.
    uvwSheet->RecalculateAll();
    waveSheet->RecalculateAll();
    uvwSheet->Announce(uvwSheet->GetName());
    waveSheet->Announce(waveSheet->GetName());
}

// Takes the steps of AddSet for kind 9, but returns the concrete class and gives null when the
// sheet is not an E sheet.
calc::TDeformationModulusECalcObject* DeformationTest::AddEDataSet()
{
    calc::TDeformationModulusECalc* sheet = ESheet();
    if (!sheet)
        return nullptr;
    auto object = std::make_shared<calc::TDeformationModulusECalcObject>(sheet);
    const int32_t groupId = WholeGroup()->GetId();
    object->SetGroup(groupId);
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    return dynamic_cast<calc::TDeformationModulusECalcObject*>(sheet->FindObjectByGroup(groupId));
}

// A null object or layer gives null, as does a row of another class, so callers can pass lookup
// results straight in and assert once.
calc::TBasicDeformationModulusCalcData* DeformationTest::RowOf(calc::TBasicCalcObject* object, TLayer* layer) const
{
    return object && layer
               ? dynamic_cast<calc::TBasicDeformationModulusCalcData*>(object->FindDataByLayer(layer->GetId()))
               : nullptr;
}

// A missing entry gives an empty string.
QString DeformationTest::EntryOf(const QString& rootName)
{
    quarn::TXmlData xml;
    quarn::TXmlNode* root =
        document()->ReadXmlEntry(QStringLiteral("calc/"), rootName + QStringLiteral(".xml"), xml, rootName);
    return root ? ElementText(root) : QString();
}

QString DeformationTest::ShapeOf(const QString& rootName)
{
    QString text = EntryOf(rootName);
    // Ids may differ between two documents of equal content, so their digits are masked:
    // "<layer>12<" becomes "<layer>#<". Attributes are kept through the second group, and an
    // element without digits is masked as well.
    static const QRegularExpression ids(
        QStringLiteral("<(id|group|layer|ref_id|n_value_id|ps_ref|uvw_ref|reference)( [^>]*)?>[0-9]*<"));
    text.replace(ids, QStringLiteral("<\\1\\2>#<"));
    return text;
}

std::vector<std::string> DeformationTest::WindowTextsOf(int kind)
{
    std::vector<std::string> out;
    const std::string prefix = std::to_string(kind) + ":";
    // rfind from position 0 is a starts-with test. The colon in the prefix keeps kind 1 from
    // matching a text of kind 10.
    for (const auto& call : windowCalls())
        if (call.rfind(prefix, 0) == 0)
            out.push_back(call);
    return out;
}

} // namespace calctest
