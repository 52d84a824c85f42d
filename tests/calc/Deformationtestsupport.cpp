#include "Deformationtestsupport.h"

#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"

#include <QRegularExpression>

namespace calctest {

void DeformationTest::SetUp()
{
    NValueTest::SetUp();
    for (int32_t kind : {5, 6, 7, 8, 9})
        calc::RegisterCalcDialog(
            kind, [](QObject*, calc::TBasicCalc*) { return true; },
            [kind](const QString& text) { windowCalls().push_back(std::to_string(kind) + ":" + text.toStdString()); });
}

void DeformationTest::TearDown()
{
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
    RebuildRows();
    nObject = AddDataSet();
}

calc::TDeformationModulusECalc* DeformationTest::ESheet()
{
    return dynamic_cast<calc::TDeformationModulusECalc*>(calcs()->GetOrCreate(9));
}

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

calc::TBasicDeformationModulusCalcData* DeformationTest::RowOf(calc::TBasicCalcObject* object, TLayer* layer) const
{
    return object && layer
               ? dynamic_cast<calc::TBasicDeformationModulusCalcData*>(object->FindDataByLayer(layer->GetId()))
               : nullptr;
}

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
    static const QRegularExpression ids(
        QStringLiteral("<(id|group|layer|ref_id|n_value_id|ps_ref|uvw_ref|reference)( [^>]*)?>[0-9]*<"));
    text.replace(ids, QStringLiteral("<\\1\\2>#<"));
    return text;
}

std::vector<std::string> DeformationTest::WindowTextsOf(int kind)
{
    std::vector<std::string> out;
    const std::string prefix = std::to_string(kind) + ":";
    for (const auto& call : windowCalls())
        if (call.rfind(prefix, 0) == 0)
            out.push_back(call);
    return out;
}

} // namespace calctest
