/*
 * Puts a real sheet of kind 4 under a shear test and builds by hand the inputs it works on.
 * Samples, test rows and stress locations come first; AddShearDataSet then computes a data set and
 * adds it to the sheet, and ShearRowOf picks out the row of one layer. The fixture owns the stress
 * rows through stressRows_ and hands out raw pointers. Save, Entry, ReplaceEntry and Reopen share
 * the one file at Path(), so Save has to run before the others find anything.
 */
#include "Sheartestsupport.h"

#include "calc/Calcmanager.h"
#include "calc/Overburdenstressdata.h"
#include "calc/Overburdenstresslayer.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Triaxialcompressiondata.h"

namespace calctest {

ShearTest::ShearTest()
    : realShear_(std::vector<int32_t>{4}, [](int32_t) { return calc::MakeShearResistanceAngleCalc(); })
{
    calc::RegisterCalcDialog(
        4,
        [](QObject*, calc::TBasicCalc*) {
            windowCalls().push_back("show:4");
            return true;
        },
        [](const QString& text) { windowCalls().push_back("4:" + text.toStdString()); });
}

ShearTest::~ShearTest()
{
    // The rows are released while the hook of kind 4 is still registered; left to member
    // destruction they would go after it.
    stressRows_.clear();
    calc::RegisterCalcDialog(4, {}, {});
}

calc::TShearResistanceAngleCalc* ShearTest::ShearSheet()
{
    return dynamic_cast<calc::TShearResistanceAngleCalc*>(calcs()->GetOrCreate(4));
}

calc::TShearResistanceAngleCalcObject*
ShearTest::AddShearDataSet(group::TGroup* dataSet,
                           const std::function<void(calc::TShearResistanceAngleCalcObject&)>& configure)
{
    calc::TShearResistanceAngleCalc* sheet = ShearSheet();
    auto object = std::make_shared<calc::TShearResistanceAngleCalcObject>(sheet);
    // The id is taken once and used again for the lookup at the end, so configure must not move
    // the object to another group.
    const int32_t groupId = (dataSet ? dataSet : WholeGroup())->GetId();
    object->SetGroup(groupId);
    if (configure)
        configure(*object);
    // Rows are built after configure has run and computed before the sheet receives the object.
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    // What comes back is whatever the sheet finds under the group id, or null, and the caller does
    // not own it.
    return dynamic_cast<calc::TShearResistanceAngleCalcObject*>(sheet->FindObjectByGroup(groupId));
}

calc::TShearResistanceAngleCalcData* ShearTest::ShearRowOf(calc::TShearResistanceAngleCalcObject* object,
                                                           TLayer* layer) const
{
    return object ? dynamic_cast<calc::TShearResistanceAngleCalcData*>(object->FindDataByLayer(layer->GetId()))
                  : nullptr;
}

TSite* ShearTest::SiteOf(const QString& name, TLayer* layer)
{
    return SiteWithLayers(name, {{layer, 20.0}});
}

organize::TTriaxialCompressionData* ShearTest::AddTriaxial(TSite* site, TLayer* layer, double phi, double c)
{
    group::TGroup* dataSet = WholeGroup();
    // Rows for one site may be added repeatedly, so the site joins the whole data set just the
    // first time.
    if (!dataSet->ContainsSite(site->GetId()))
        dataSet->AddSite(site->GetId());
    // The counter is shared with AddShearTestRow, which keeps sample names distinct: a triaxial, a
    // shear and a triaxial row give S1, D2 and S3.
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("S%1").arg(++samples_));
    sample->SetLayerId(layer->GetId());
    auto* test = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B0521"));
    auto* row = dynamic_cast<organize::TTriaxialCompressionData*>(test ? test->NewData() : nullptr);
    if (!row)
        return nullptr;
    // The sample already has its layer here, and the row needs the sample id before it can refresh
    // from it.
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    row->SetNumber(7, phi);
    row->SetNumber(6, c);
    return row;
}

// Unlike AddTriaxial, this leaves the whole data set as it is and fills in no values, so the
// caller does both where a test needs them.
organize::TSimpleData* ShearTest::AddShearTestRow(TSite* site, TLayer* layer)
{
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("D%1").arg(++samples_));
    sample->SetLayerId(layer->GetId());
    auto* test = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B0560"));
    auto* row = dynamic_cast<organize::TSimpleData*>(test ? test->NewData() : nullptr);
    if (!row)
        return nullptr;
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    return row;
}

calc::TOverburdenStressCalcData* ShearTest::StressRow(TSite* site, double stress)
{
    auto row = std::make_shared<calc::TOverburdenStressCalcData>(nullptr, QStringLiteral("overburden_stress_data"));
    row->SetSite(site->GetId());
    row->SetTopDepth(quarn::TDepth(0.0));
    row->SetTopStress(stress);
    row->SetWaterLevel(quarn::TDepth(100.0));
    // One weightless layer from 0 to 100 m adds nothing to the top stress, and water at 100 m
    // stays below it. With a stress of 50, the depths 10 m and 90 m both give 50.
    auto layer = std::make_shared<calc::overburden_stress::TOsLayer>(row.get());
    layer->SetSettingMethod(calc::overburden_stress::ecSettingMethod::user);
    layer->SetUserUnitWeight(0.0);
    layer->SetUserLowerDepth(nullptr, quarn::TDepth(100.0));
    row->AddLayer(layer);
    row->CalculateColumns(true);
    stressRows_.push_back(row);
    return row.get();
}

void ShearTest::DropStressRow(calc::TOverburdenStressCalcData* row)
{
    // Matches by address, so a pointer not held here removes nothing. The row dies with this hold
    // unless someone else shares it.
    std::erase_if(stressRows_, [row](const auto& held) { return held.get() == row; });
}

void ShearTest::SetNValue(calc::TRepresentiveNValueCalcObject* object, TLayer* layer, double value)
{
    calc::TRepresentiveNValueCalcData* row = RowOf(object, layer);
    if (!row)
        return;
    row->SetCalcMethod(calc::representive_n_value::ecCalcMethod::user);
    row->GetTypedResultColumn()->SetValue(value);
    // As the row tells its readers of a new adopted value.
    GetCurrentIdManager()->NotifyChange(row->GetId(), 2, row);
}

bool ShearTest::Save()
{
    return document()->SaveToFile(Path());
}

bool ShearTest::Reopen()
{
    // Emptying the document first makes what follows come from the file and not from memory.
    document()->Clear();
    return document()->Open(Path());
}

QByteArray ShearTest::Entry(const QString& name) const
{
    quarn::TZipFileIo zip;
    QByteArray bytes;
    if (zip.Open(Path(), 0))
        zip.ReadEntry(name, bytes, true);
    zip.Close(true);
    return bytes;
}

bool ShearTest::ReplaceEntry(const QString& name, const QByteArray& bytes) const
{
    quarn::TZipFileIo zip;
    if (!zip.Open(Path(), 0) || !zip.WriteEntry(name, bytes, true) || !zip.Save(Path(), false))
        return false;
    zip.Close(true);
    return true;
}

} // namespace calctest
