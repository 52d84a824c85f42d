/*
 * Builds samples, laboratory rows and cohesion data sets on top of the N value fixture. The path
 * runs from SoilLayer and Sample to TestRow, then through RefreshTestData, which has the test-data
 * items rebuilt from the new rows, and last to AddVDataSet, which calculates a data set and puts
 * it into the sheet. Texts passed to the registered window callback collect in windowTexts.
 * Reopen, Entry and ReplaceEntry work on the project file, so Save has to run before them.
 */
#include "Viscositytestsupport.h"

#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Testdatamanager.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"

namespace calctest {

ViscosityTest::ViscosityTest()
{
    calc::RegisterCalcDialog(
        3, [](QObject*, calc::TBasicCalc*) { return true; },
        [this](const QString& text) { windowTexts.push_back(text.toStdString()); });
}

ViscosityTest::~ViscosityTest()
{
    // The registered callback captured this; empty callbacks take its place so that nothing calls
    // into a destroyed fixture.
    calc::RegisterCalcDialog(3, {}, {});
}

calc::TViscosityCalc* ViscosityTest::VSheet()
{
    return dynamic_cast<calc::TViscosityCalc*>(calcs()->GetOrCreate(3));
}

calc::TViscosityCalcObject* ViscosityTest::AddVDataSet(group::TGroup* dataSet)
{
    calc::TViscosityCalc* sheet = VSheet();
    auto object = std::make_shared<calc::TViscosityCalcObject>(sheet);
    // Without a group the data set covers the whole group.
    const int32_t groupId = (dataSet ? dataSet : WholeGroup())->GetId();
    object->SetGroup(groupId);
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    // The pointer comes from the sheet's own lookup, so a data set the sheet did not take shows up
    // as null.
    return dynamic_cast<calc::TViscosityCalcObject*>(sheet->FindObjectByGroup(groupId));
}

calc::TViscosityCalcData* ViscosityTest::VRowOf(calc::TViscosityCalcObject* object, TLayer* layer) const
{
    return object ? dynamic_cast<calc::TViscosityCalcData*>(object->FindDataByLayer(layer->GetId())) : nullptr;
}

TLayer* ViscosityTest::SoilLayer(const QString& name, ecRockSoilType soilType, ecRockSoilType type)
{
    TLayer* layer = Layer(name);
    layer->SetGroundType(ecGroundType::natural_ground);
    layer->SetSoilType(soilType);
    layer->SetType(type);
    return layer;
}

TSampleId* ViscosityTest::Sample(TSite* site, TLayer* layer)
{
    // A site already in the whole group is not added a second time.
    if (!WholeGroup()->ContainsSite(site->GetId()))
        WholeGroup()->AddSite(site->GetId());
    // The counter grows through the whole test, giving S1, S2 and so on, so names never repeat
    // across sites.
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("S%1").arg(++samples_));
    // A null layer is stored as the no-value id.
    sample->SetLayerId(layer ? layer->GetId() : quarn::NoValueInt);
    return sample;
}

organize::TBasicData* ViscosityTest::TestRow(const QString& code, TSampleId* sample,
                                             std::initializer_list<std::pair<const char*, const char*>> values)
{
    organize::TBasicTest* test = GetCurrentOrganizeManager()->GetOrCreateTest(code);
    if (!test)
        return nullptr;
    organize::TBasicData* row = test->NewData();
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    for (const auto& [key, text] : values) {
        const int32_t index = row->FindValueIndex(QString::fromLatin1(key));
        // An unknown key fails the test but not the loop: the other values are still written and
        // the row is returned without this one.
        if (index < 0 || quarn::IsNoValue(index)) {
            ADD_FAILURE() << "no value " << key << " in " << code.toStdString();
            continue;
        }
        quarn::TValiant cell = row->GetValue(index);
        cell.SetText(QString::fromLatin1(text));
        row->SetValue(index, cell);
    }
    return row;
}

void ViscosityTest::RefreshTestData()
{
    document()->GetTestDataManager()->Refresh();
}

void ViscosityTest::AddQu(TSite* site, TLayer* layer, std::initializer_list<const char*> values)
{
    // Three values make three samples with one row apiece; the items are refreshed once, after the
    // last row.
    for (const char* value : values)
        TestRow(QStringLiteral("A1216"), Sample(site, layer), {{"unconfined_compression_strength", value}});
    RefreshTestData();
}

QStringList ViscosityTest::ColumnNames(calc::TViscosityCalcData* row)
{
    QStringList names;
    for (int i = 0; row && i < row->GetColumnCount(); ++i)
        names.append(row->GetColumn(i)->GetName());
    return names;
}

bool ViscosityTest::Reopen()
{
    document()->Clear();
    return document()->Open(projectPath());
}

QByteArray ViscosityTest::Entry(const QString& name) const
{
    quarn::TZipFileIo zip;
    QByteArray bytes;
    // If the file does not open, the result is an empty array.
    if (zip.Open(projectPath(), 0))
        zip.ReadEntry(name, bytes, true);
    zip.Close(true);
    return bytes;
}

bool ViscosityTest::ReplaceEntry(const QString& name, const QByteArray& bytes) const
{
    quarn::TZipFileIo zip;
    if (!zip.Open(projectPath(), 0) || !zip.WriteEntry(name, bytes, true) || !zip.Save(projectPath(), false))
        return false;
    zip.Close(true);
    return true;
}

} // namespace calctest
