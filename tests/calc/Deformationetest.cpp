// The deformation modulus E sheet: its rows and adoption, its settings, its
// entry in the project file with damaged parts, and its reaction to the
// representative N value.

#include "Deformationtestsupport.h"
#include "calc/Calcmanager.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "foundation/Idmanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"

#include <gtest/gtest.h>

namespace calctest {
namespace {

using namespace calc;
using namespace calc::deformation_modulus;

// This one text serves as the sheet's calc name, as the name it broadcasts to other sheets and as
// the label in load warnings. It is not the display name, which has no parentheses.
const QString kE = QStringLiteral("変形係数(E)");

// A null row gives an empty list, so a failed cast in the caller shows up as a list mismatch and
// not as a crash. The order is that of the row's columns, so a comparison also checks their
// positions.
QStringList columnClasses(const TBasicCalcData* row)
{
    QStringList out;
    for (int i = 0; row && i < row->GetColumnCount(); ++i)
        out << row->GetColumn(i)->GetClassName();
    return out;
}

// Names come in the order they stand in the element, so comparing the list pins the written order
// as well as the set of fields. A null element gives an empty list.
QStringList childNames(quarn::TXmlNode* element)
{
    QStringList out;
    for (int i = 0; element && i < element->GetCount(); ++i)
        out << element->GetChild(i)->name;
    return out;
}

// Every test starts with one E data set over two layers. Layer A has an N value of 10 and layer B
// has none, so under the default coefficient A computes 700 × 10 = 7000 and B has no value.
class ESheetTest : public DeformationTest {
protected:
    void SetUp() override
    {
        DeformationTest::SetUp();
        MakeTwoLayers();
        object = AddEDataSet();
        ASSERT_NE(object, nullptr);
        // Building the layers and the data set may already have told the window something; the
        // tests count only what follows.
        windowCalls().clear();
    }
    // The row is looked up afresh on each call, so a test can go on using it after SetMethods
    // without holding an old pointer.
    TDeformationModulusECalcData* rowA() const { return dynamic_cast<TDeformationModulusECalcData*>(RowOf(object, a)); }

    // Valid for the document built in SetUp. Tests that reopen or reload it fetch the sheet and
    // its data set again by kind.
    TDeformationModulusECalcObject* object = nullptr;
};

TEST_F(ESheetTest, MadeByKindWithItsNames)
{
    TDeformationModulusECalc* sheet = ESheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetKind(), 9);
    EXPECT_EQ(sheet->GetCalcName(), kE);
    EXPECT_EQ(sheet->GetName(), QStringLiteral("変形係数E"));
    EXPECT_EQ(object->GetCompliantStandard(), ecCompliantStandard::construction);
    EXPECT_EQ(object->GetNValueCoefficient(), 700);
    EXPECT_EQ(object->GetNValueAddition(), 0);
    EXPECT_EQ(rowA()->GetSoilType(), ecSoilType::soil);
}

TEST_F(ESheetTest, NewRowsAdoptTheNValueMethod)
{
    // The adopted result is itself a column and stands after the method columns.
    EXPECT_EQ(columnClasses(rowA()), (QStringList{"by_n_value", "result_e"}));
    EXPECT_DOUBLE_EQ(rowA()->GetResult(), 7000);
    // The text shows the value in thousands with one decimal: 7000 reads 7.0.
    EXPECT_EQ(rowA()->GetResultText(), QStringLiteral("7.0"));
    // Layer B has no N value.
    EXPECT_TRUE(quarn::IsNoValueDouble(RowOf(object, b)->GetResult()));

    auto* n = dynamic_cast<TByNValueColumn*>(rowA()->GetColumn(0));
    // Kept to check that changing the settings does not lose which N value the row refers to.
    const int32_t reference = n->GetNValueId();
    // The given numbers replace the defaults: 1000 × 10 + 500 = 10500.
    object->SetMethods(ecCompliantStandard::construction, true, false, 1000, 500, false);
    EXPECT_DOUBLE_EQ(rowA()->GetResult(), 10500);
    n = dynamic_cast<TByNValueColumn*>(rowA()->GetColumn(0));
    EXPECT_EQ(n->GetNValueId(), reference);

    // Switching on direct input adds its column before the result but leaves the N value method
    // adopted, so the result stays 10500.
    object->SetMethods(ecCompliantStandard::construction, true, true, 1000, 500, false);
    EXPECT_EQ(columnClasses(rowA()), (QStringList{"by_n_value", "by_user", "result_e"}));
    QStringList enabled, captions;
    std::vector<int> lines;
    int firstLine = 0, adoptedLine = 0;
    ASSERT_TRUE(object->BuildMethodGrid(enabled, captions, lines, firstLine, adoptedLine));
    EXPECT_TRUE(captions.contains(QStringLiteral("選択")));
    EXPECT_DOUBLE_EQ(rowA()->GetResult(), 10500);

    object->SetMethods(ecCompliantStandard::construction, false, true, 1000, 500, false);
    EXPECT_EQ(columnClasses(rowA()), (QStringList{"by_user", "result_e"}));
    // The direct input column is now at position 0, yet the selection is 1. The selection is
    // therefore not a column position, and it moved off the N value method when that was switched
    // off.
    EXPECT_EQ(rowA()->GetResultEColumn()->GetSelectCol(), 1);

    // With no method left the row keeps only its result column, which holds no value, and the
    // sheet shows a single heading.
    object->SetMethods(ecCompliantStandard::construction, false, false, 1000, 500, false);
    EXPECT_EQ(columnClasses(rowA()), (QStringList{"result_e"}));
    EXPECT_TRUE(quarn::IsNoValueDouble(rowA()->GetResult()));
    ASSERT_TRUE(object->BuildColumnNames());
    EXPECT_EQ(*object->GetColumnNames(), (QStringList{"変形係数E"}));
    EXPECT_TRUE(object->GetAutoPoisson());
}

TEST_F(ESheetTest, NexcoStartsWithTheRockFormula)
{
    // The option has to be set before the object is made, since the constructor takes its standard
    // and rock setting from it.
    GetCurrentOptions().CompliantStandard() = ecCompliantStandard::nexco;
    TDeformationModulusECalcObject fresh(ESheet());
    EXPECT_TRUE(fresh.GetRockCalc());
    EXPECT_EQ(fresh.GetCompliantStandard(), ecCompliantStandard::nexco);
    // The options are shared beyond this test, so the standard is put back. The checks above are
    // EXPECTs, which do not leave the test early, so this line is reached even when they fail.
    GetCurrentOptions().CompliantStandard() = ecCompliantStandard::construction;
}

TEST_F(ESheetTest, ASelectionOutsideTheTableAdoptsNothing)
{
    TResultEColumn* result = rowA()->GetResultEColumn();
    // One index far past the methods, one negative, and 2, the first past the two methods 0 and 1.
    // Each is turned into no value and not clamped to a neighbour.
    for (int stored : {9, -2, 2}) {
        result->SetSelectedIndex(stored, false);
        EXPECT_TRUE(quarn::IsNoValue(result->GetSelectedIndex())) << stored;
        // Forces the calculation, so that the missing result below is a computed one and not left
        // over from before.
        result->EnsureCalculated(true);
        EXPECT_TRUE(quarn::IsNoValueDouble(rowA()->GetResult())) << stored;
        EXPECT_TRUE(result->GetSelectedMethodName().isEmpty());
    }
    result->SetSelectedIndex(0, false);
    EXPECT_DOUBLE_EQ(rowA()->GetResult(), 7000);
}

TEST_F(ESheetTest, RepresentativeNBroadcastRecalculatesAndAnnouncesOnce)
{
    TBroadcastCounter counter;
    organize::TSpt* spt = Spt();
    // Both readings get 20, so the representative value is 20 and the result 700 × 20 = 14000.
    // NotifyChanged comes after both, which lets the sheet announce itself once.
    spt->GetSptData(0)->SetValue(9, quarn::TValiant(20.0));
    spt->GetSptData(1)->SetValue(9, quarn::TValiant(20.0));
    spt->NotifyChanged();
    EXPECT_DOUBLE_EQ(rowA()->GetResult(), 14000);
    EXPECT_EQ(counter.Count(QStringLiteral("代表N値")), 1);
    EXPECT_EQ(counter.Count(kE), 1);
    EXPECT_EQ(WindowTextsOf(9), std::vector<std::string>{"9:変形係数(E)"});

    // Names it does not read leave it alone.
    counter.heard.clear();
    windowCalls().clear();
    ESheet()->OnDataChanged(2, QStringLiteral("代表せん断速度"));
    ESheet()->OnDataChanged(2, QStringLiteral("平板載荷試験"));
    // This name is the one the sheet does react to, but with 3 as the first argument; a matching
    // name alone is not enough.
    ESheet()->OnDataChanged(3, QStringLiteral("代表N値"));
    EXPECT_TRUE(counter.heard.empty());
    EXPECT_TRUE(WindowTextsOf(9).empty());
}

TEST_F(ESheetTest, DetailsTellTheWindow)
{
    TBroadcastCounter counter;
    TDeformationModulusECalc* sheet = ESheet();
    // Details 6 and 7 reach only the sheet's window. Detail 8 is also broadcast to the other
    // sheets.
    sheet->Change(2, 6, nullptr);
    sheet->Change(2, 7, nullptr);
    EXPECT_TRUE(counter.heard.empty());
    sheet->Change(2, 8, nullptr);
    EXPECT_EQ(counter.Count(kE), 1);
    EXPECT_EQ(WindowTextsOf(9), (std::vector<std::string>{"9:group", "9:site", "9:変形係数(E)"}));
}

TEST_F(ESheetTest, SoilTypeRecalculatesAndMarksOnlyWhenItChanges)
{
    // Setting up the layers and the data set has changed the document, so the flag is cleared to
    // see what the soil type alone does.
    document()->SetModified(false);
    TBroadcastCounter counter;
    rowA()->SetSoilType(ecSoilType::soil);
    EXPECT_FALSE(document()->IsModified());
    EXPECT_TRUE(counter.heard.empty());
    // Without a coefficient of its own the data set gives plain soil no value. The
    // overconsolidated sand below brings its own factor: 28000 for N = 10, or 2800 per blow.
    object->SetMethods(ecCompliantStandard::construction, true, false, quarn::NoValueInt, 0, false);
    EXPECT_TRUE(quarn::IsNoValueDouble(rowA()->GetResult()));
    rowA()->SetSoilType(ecSoilType::overconsolidation_sand);
    EXPECT_DOUBLE_EQ(rowA()->GetResult(), 28000);
    EXPECT_TRUE(document()->IsModified());
    // SetMethods and the real change of soil type account for the two; setting the same type again
    // added nothing.
    EXPECT_EQ(counter.Count(kE), 2);
}

TEST_F(ESheetTest, EntrySavesReopensAndSavesTheSameText)
{
    ESheet()->SetAccuracy(quarn::ecAccuracy::sub_decimal_1);
    // 800 × 10 + 100 = 8100, which none of the defaults would give, so the values read back must
    // come from the file.
    object->SetMethods(ecCompliantStandard::construction, true, true, 800, 100, false);
    rowA()->SetComment(QStringLiteral("砂層"));
    ASSERT_TRUE(SaveAndReopen());
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    const QString first = EntryOf(QStringLiteral("deformation_modulus_E"));
    ASSERT_FALSE(first.isEmpty());

    auto* sheet = dynamic_cast<TDeformationModulusECalc*>(calcs()->FindByKind(9));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    TDeformationModulusECalcObject* read = sheet->GetEObject(0);
    EXPECT_EQ(read->GetNValueCoefficient(), 800);
    EXPECT_EQ(read->GetNValueAddition(), 100);
    EXPECT_TRUE(read->GetUser());
    // The layers were read anew, so layer A is found by its name and not through the fixture's
    // pointer.
    TLayer* layerA = document()->GetStrataRegistry()->FindOrAddLayerByName("A");
    auto* row = dynamic_cast<TDeformationModulusECalcData*>(RowOf(read, layerA));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(columnClasses(row), (QStringList{"by_n_value", "by_user", "result_e"}));
    EXPECT_DOUBLE_EQ(row->GetResult(), 8100);
    EXPECT_EQ(row->GetResultText(), QStringLiteral("8.1"));
    EXPECT_EQ(row->GetComment(), QStringLiteral("砂層"));

    const QString path = tempPath(QStringLiteral("second.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    const QString second = EntryOf(QStringLiteral("deformation_modulus_E"));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("third.gxr"))));
    // The second and third saves are compared, each made from a reopened document. The first text
    // serves for the structure checks below.
    EXPECT_EQ(EntryOf(QStringLiteral("deformation_modulus_E")), second);

    quarn::TXmlData xml;
    quarn::TXmlNode* root = ParseElement(first, xml);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(childNames(root),
              (QStringList{"id", "tag", "calc_name", "name", "unit", "type", "calc_objects", "accuracy"}));
    quarn::TXmlNode* set = root->FindChild(QStringLiteral("calc_objects"))->GetChild(0);
    EXPECT_EQ(childNames(set),
              (QStringList{"id", "tag", "group", "compliant_standard", "calc_by_n_value", "user", "auto_poisson",
                           "rock_calc", "calc_data", "n_value_coefficient", "n_value_addition"}));
    quarn::TXmlNode* stored = set->FindChild(QStringLiteral("calc_data"))->GetChild(0);
    EXPECT_EQ(stored->name, QStringLiteral("deformation_modulus_data_E"));
    EXPECT_EQ(childNames(stored), (QStringList{"id", "tag", "columns", "comment", "layer", "soil_type"}));
    quarn::TXmlNode* n = stored->FindChild(QStringLiteral("columns"))->GetChild(0);
    EXPECT_EQ(childNames(n), (QStringList{"class_name", "name", "gamma", "ex", "result", "comment", "n_value_id",
                                          "coefficient", "add"}));
    // Columns 0 and 1 are the N value and direct input methods, so the adopted result is at 2.
    quarn::TXmlNode* adopted = stored->FindChild(QStringLiteral("columns"))->GetChild(2);
    EXPECT_EQ(childNames(adopted), (QStringList{"class_name", "name", "select_col", "result"}));

    // The list file names the entry.
    quarn::TXmlData list;
    quarn::TXmlNode* listRoot = document()->ReadXmlEntry(QStringLiteral("calc/"), QStringLiteral("_calc_list.xml"),
                                                         list, QStringLiteral("root"));
    ASSERT_NE(listRoot, nullptr);
    EXPECT_TRUE(ElementText(listRoot).contains(QStringLiteral("deformation_modulus_E.xml")));
}

TEST_F(ESheetTest, DamagedRowsAndSourcesAreSkippedAndNamed)
{
    object->SetMethods(ecCompliantStandard::construction, true, true, 700, 0, false);
    ASSERT_TRUE(SaveAndReopen());
    QString text = EntryOf(QStringLiteral("deformation_modulus_E"));
    ASSERT_FALSE(text.isEmpty());
    // The first row gets a column no class makes; a column of the second
    // has no class name.
    const int first = text.indexOf(QStringLiteral("<class_name>by_user</class_name>"));
    ASSERT_GT(first, 0);
    text.replace(first, QStringLiteral("<class_name>by_user</class_name>").size(),
                 QStringLiteral("<class_name>by_magic</class_name>"));
    // The search starts at the end of the first row, so it finds the first column of the second
    // row.
    const int second =
        text.indexOf(QStringLiteral("<class_name>"), text.indexOf(QStringLiteral("</deformation_modulus_data_E>")));
    ASSERT_GT(second, 0);
    text.replace(second, QStringLiteral("<class_name>").size(), QStringLiteral("<klass_name>"));
    // The closing tag is renamed along with the opening one; otherwise the text would not parse
    // and no row would be reached.
    text.replace(text.indexOf(QStringLiteral("</class_name>"), second), QStringLiteral("</class_name>").size(),
                 QStringLiteral("</klass_name>"));
    quarn::TXmlData damaged;
    ASSERT_NE(ParseElement(text, damaged), nullptr);
    ASSERT_TRUE(
        document()->WriteXmlEntry(QStringLiteral("calc/"), QStringLiteral("deformation_modulus_E.xml"), damaged));
    TIdManager* ids = GetCurrentIdManager();
    // LoadAll is called directly here, so the test itself puts the id manager into its loading
    // state and ends it afterwards, with EndLoading before the flag is cleared.
    ids->SetLoading(true);
    EXPECT_TRUE(calcs()->LoadAll());
    ids->EndLoading();
    ids->SetLoading(false);
    auto* sheet = dynamic_cast<TDeformationModulusECalc*>(calcs()->FindByKind(9));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    // One bad column drops its whole row, even though the other columns are intact. Both rows are
    // damaged, so none remain.
    EXPECT_EQ(sheet->GetEObject(0)->GetDataCount(), 0);
    const QString warnings = calcs()->GetLoadWarnings().join(u'\n');
    EXPECT_TRUE(warnings.contains(QStringLiteral("変形係数(E)"))) << warnings.toStdString();
    // Rows are counted from 1 in the warnings, and each skipped row is named.
    EXPECT_TRUE(warnings.contains(QStringLiteral("1行目"))) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains(QStringLiteral("2行目"))) << warnings.toStdString();
    // The settings stay.
    EXPECT_TRUE(sheet->GetEObject(0)->GetUser());
}

} // namespace
} // namespace calctest
