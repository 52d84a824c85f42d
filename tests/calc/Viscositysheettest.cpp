// The cohesion sheet in its project: stored and reopened, damaged entries,
// the stand-in's projects, and what reaches it from the other sheets and the
// tests.

#include "Viscositytestsupport.h"

#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"

#include <QRegularExpression>
#include <algorithm>

using namespace calctest;
using calc::TViscosityCalcData;
using calc::TViscosityCalcObject;
using namespace calc::viscosity;

namespace {

// What a result or a setting reads as when it holds no value. The tests compare with it exactly,
// since it is a marker and not a calculated number.
constexpr double kNone = quarn::NoValueDouble;

// One boring with two layers, seen by two groups: the whole one and 一部. A test calls Fill or adds
// its own data sets, and after Reopen it calls Rebind before it touches a layer or a group again.
class CohesionStorageTest : public ViscosityTest {
protected:
    void SetUp() override
    {
        ViscosityTest::SetUp();
        a = SoilLayer(QStringLiteral("A"), ecRockSoilType::cray);
        b = SoilLayer(QStringLiteral("B"), ecRockSoilType::sand);
        site = SiteWithLayers(QStringLiteral("B-1"), {{a, 5.0}, {b, 10.0}});
        AddRow(site, a, 10, 300);
        AddRow(site, b, 20, 300);
        AddDataSet();
        other = AddGroup(QStringLiteral("一部"));
        other->AddSite(site->GetId());
        AddDataSet(other);
        // The numbers the tests reckon with for layer A: q_u of 100 and 60 give a cohesion of (100
        // + 60) / 2 * 0.5 = 40, the triaxial row gives 20 and the shear row holds 12.
        AddQu(site, a, {"100", "60"});
        TestRow(QStringLiteral("B0521"), Sample(site, a), {{"total_stress_regular_compression_c", "20"}});
        TestRow(QStringLiteral("B0560"), Sample(site, a), {{"total_stress_regular_compression_c", "12"}});
    }

    // Both data sets with every method on and something of each kind of
    // stored value.
    void Fill()
    {
        whole = AddVDataSet();
        part = AddVDataSet(other);
        // Methods are chosen before any column is fetched, because the calls below need the
        // columns of those methods to be there.
        whole->SetMethods(true, true, true, true, true, true);
        part->SetMethods(false, false, false, true, false, true);
        part->SetNValueCalcMethod(calc::viscosity::ecNValueCalcMethod::user_define);
        // The formula has unclosed brackets; it must be stored just as typed.
        part->SetCalcExpression(QStringLiteral("(($N値"));
        whole->SetRockCalc(true);
        whole->SetOldRoadBridgeMul(7.25);
        TViscosityCalcData* row = VRowOf(whole, a);
        auto* uniaxial = ColumnOf<TByUniaxialCompressionColumn>(row);
        // Rejecting source 1, the q_u of 60, leaves only 100, so the column gives 100 * 0.5 = 50.
        // The source stays in the list with its mark.
        uniaxial->SetSourceReject(1, true);
        uniaxial->SetSourceComment(0, QStringLiteral("採用"));
        // Row A adopts the uniaxial column, so its result after Fill is that 50.
        row->GetTypedResultColumn()->SetSelectedIndex(MethodUniaxial);
        ColumnOf<calc::TByUserColumn>(VRowOf(part, a))->SetUserValue(33.5);
        VRowOf(part, a)->GetTypedResultColumn()->SetSelectedIndex(MethodUser);
        VRowOf(whole, b)->SetRockSoilType(ecRockSoilType::silt);
        VRowOf(whole, a)->SetComment(QStringLiteral("層の備考"));
    }

    // The layers of the reopened document.
    void Rebind()
    {
        // Layers and the group are found again by name, and whole and part stay null until a test
        // looks its data sets up. The site pointer is not renewed, so it must not be used after
        // this.
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
        whole = part = nullptr;
        other = nullptr;
        TGroupManager* groups = document()->GetGroupManager();
        for (int i = 0; i < groups->GetGroupCount(); ++i)
            if (groups->GetGroup(i)->GetName() == QStringLiteral("一部"))
                other = groups->GetGroup(i);
    }

    QString EntryTextOf() const { return QString::fromUtf8(Entry(QStringLiteral("calc/viscosity.xml"))); }

    TLayer* a = nullptr;
    TLayer* b = nullptr;
    TSite* site = nullptr;
    group::TGroup* other = nullptr;
    TViscosityCalcObject* whole = nullptr;
    TViscosityCalcObject* part = nullptr;
};

// The entry with the numbers of ids and references blanked.
QString Shape(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // A number between the tags becomes #, so a layer of 42 and one of 7 compare equal, while
    // attributes are kept. A negative number does not match and stays visible. An empty element is
    // blanked like a number, so the comparison cannot tell the two apart.
    static const QRegularExpression ids(
        QStringLiteral("<(id|group|layer|ref_id|n_value_id|reference)( [^>]*)?>[0-9]*<"));
    text.replace(ids, QStringLiteral("<\\1\\2>#<"));
    return text;
}

// The names of the element's children in order.
QStringList childNames(const QString& text, const QString& element)
{
    quarn::TXmlData xml;
    quarn::TXmlNode* root = ParseElement(text, xml);
    QStringList names;
    quarn::TXmlNode* node = root;
    // The element may be the root itself or a direct child of it. When it is neither, node is null
    // and the list stays empty.
    if (node && node->name != element)
        node = node->FindChild(element);
    for (int i = 0; node && i < node->GetCount(); ++i)
        if (node->GetChild(i)->kind == quarn::XmlKindElement)
            names.append(node->GetChild(i)->name);
    return names;
}

} // namespace

TEST_F(CohesionStorageTest, SavedReopenedEqualAndWrittenAgainTheSame)
{
    Fill();
    const double adoptedA = VRowOf(whole, a)->GetResult();
    // Makes sure there is a real number to compare with later; two missing results would also be
    // equal after the reopen.
    ASSERT_DOUBLE_EQ(adoptedA, 50.0);
    ASSERT_TRUE(Save());
    const QByteArray first = Entry(QStringLiteral("calc/viscosity.xml"));
    ASSERT_FALSE(first.isEmpty());
    const QString text = QString::fromUtf8(first);
    // The order of the children is part of the stored form, so the names are compared as one
    // joined string and not as a set.
    EXPECT_EQ(childNames(text, QStringLiteral("viscosity")).join(u','),
              QStringLiteral("id,tag,calc_name,name,unit,type,calc_objects,accuracy"));
    // The fragments are matched letter for letter, by_share_test included, so renaming a stored
    // element or class fails here even if the new name could be read back.
    for (const char* fragment :
         {"<type>粘着力</type>", "<class_name>by_share_test</class_name>", "<class_name>by_table</class_name>",
          "<selection>-2147483640</selection>", "<expression>(($N値</expression>", "<reject>true</reject>",
          "<comment>採用</comment>", "<old_road_bridge_mul>7.25</old_road_bridge_mul>",
          "<rock_soil_type>silt</rock_soil_type>", "<accuracy>sub_decimal_1</accuracy>"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(fragment))) << fragment;
    EXPECT_FALSE(text.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    // Searched in the whole text without regard to case, so an element name or a comment with
    // these letters would fail here as well.
    EXPECT_FALSE(text.contains(QStringLiteral("inf"), Qt::CaseInsensitive));

    ASSERT_TRUE(Reopen());
    Rebind();
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    calc::TViscosityCalc* sheet = VSheet();
    ASSERT_EQ(sheet->GetObjectCount(), 2);
    // Found by its group, which does not depend on the position of the data set or on its stored
    // id.
    auto* wholeAgain = dynamic_cast<TViscosityCalcObject*>(sheet->FindObjectByGroup(WholeGroup()->GetId()));
    ASSERT_NE(wholeAgain, nullptr);
    TViscosityCalcData* row = VRowOf(wholeAgain, a);
    ASSERT_NE(row, nullptr);
    EXPECT_DOUBLE_EQ(row->GetResult(), adoptedA);
    EXPECT_EQ(row->GetComment(), QStringLiteral("層の備考"));
    auto* uniaxial = ColumnOf<TByUniaxialCompressionColumn>(row);
    // Both sources come back, the rejected one too, each under its old index. The mark on source 1
    // is what makes the result 50 and not 40.
    ASSERT_EQ(uniaxial->GetSourceCount(), 2);
    EXPECT_TRUE(uniaxial->GetSource(1)->GetReject());
    EXPECT_EQ(uniaxial->GetSource(0)->GetComment(), QStringLiteral("採用"));
    EXPECT_EQ(wholeAgain->GetOldRoadBridgeMul(), 7.25);
    EXPECT_TRUE(wholeAgain->GetRockCalc());
    // A load numbers the ids anew; everything else is written as it was,
    // and saving again writes the same bytes.
    ASSERT_TRUE(document()->SaveToFile(projectPath()));
    const QByteArray second = Entry(QStringLiteral("calc/viscosity.xml"));
    EXPECT_EQ(Shape(second), Shape(first));
    ASSERT_TRUE(document()->SaveToFile(projectPath()));
    EXPECT_EQ(Entry(QStringLiteral("calc/viscosity.xml")), second);
}

TEST_F(CohesionStorageTest, OlderAndHandEditedEntries)
{
    Fill();
    ASSERT_TRUE(Save());
    QString text = EntryTextOf();
    // QString::replace changes nothing when the text is not found, so these edits depend on the
    // exact values set in Fill. If 7.25 were not found, for example, it would load as before and
    // the check for kNone would fail.
    text.replace(QStringLiteral("<n_value_calc_method>user_define</n_value_calc_method>"),
                 QStringLiteral("<n_value_calc_method>Osaki</n_value_calc_method>"));
    text.remove(QRegularExpression(QStringLiteral("<accuracy>[^<]*</accuracy>")));
    text.replace(QStringLiteral("<old_road_bridge_mul>7.25</old_road_bridge_mul>"),
                 QStringLiteral("<old_road_bridge_mul>abc</old_road_bridge_mul>"));
    text.replace(QStringLiteral("<rock_soil_type>silt</rock_soil_type>"),
                 QStringLiteral("<rock_soil_type>granite</rock_soil_type>"));
    // No column answers to 9. The edit leaves the sources of the row alone, so only the choice is
    // damaged.
    text.replace(QStringLiteral("<select_col>1</select_col>"), QStringLiteral("<select_col>9</select_col>"));
    ASSERT_TRUE(ReplaceEntry(QStringLiteral("calc/viscosity.xml"), text.toUtf8()));
    ASSERT_TRUE(Reopen());
    Rebind();
    calc::TViscosityCalc* sheet = VSheet();
    // With no accuracy element the sheet falls back to one decimal.
    EXPECT_EQ(sheet->GetAccuracy(), quarn::ecAccuracy::sub_decimal_1);
    // A field that cannot be read costs its own value, not its row or data set, so both data sets
    // must still be there.
    ASSERT_EQ(sheet->GetObjectCount(), 2);
    // "Osaki" is no name: it reads as undefined.
    auto* partAgain = dynamic_cast<TViscosityCalcObject*>(sheet->FindObjectByGroup(other->GetId()));
    ASSERT_NE(partAgain, nullptr);
    EXPECT_EQ(partAgain->GetNValueCalcMethod(), calc::viscosity::ecNValueCalcMethod::undefined);
    auto* wholeAgain = dynamic_cast<TViscosityCalcObject*>(sheet->FindObjectByGroup(WholeGroup()->GetId()));
    EXPECT_EQ(wholeAgain->GetOldRoadBridgeMul(), kNone);
    EXPECT_EQ(VRowOf(wholeAgain, b)->GetRockSoilType(), ecRockSoilType::unknown);
    // The damaged choice adopts nothing, and nothing crashes.
    EXPECT_EQ(VRowOf(wholeAgain, a)->GetResult(), kNone);
    // Values lost in the load are now written out again, and a missing number must not reach the
    // entry as nan.
    ASSERT_TRUE(document()->SaveToFile(projectPath()));
    EXPECT_FALSE(EntryTextOf().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
}

TEST_F(CohesionStorageTest, ADamagedRowCostsOnlyItself)
{
    Fill();
    ASSERT_TRUE(Save());
    QString text = EntryTextOf();
    // The first row of the first data set gets a column of no known class.
    const int at = text.indexOf(QStringLiteral("<class_name>by_triaxial_compression</class_name>"));
    ASSERT_GT(at, 0);
    // 48 is the length of the element being replaced: 12 for the opening tag, 23 for the name and
    // 13 for the closing tag. A different class name needs a different length.
    text.replace(at, 48, QStringLiteral("<class_name>by_mystery</class_name>"));
    ASSERT_TRUE(ReplaceEntry(QStringLiteral("calc/viscosity.xml"), text.toUtf8()));
    ASSERT_TRUE(Reopen());
    Rebind();
    calc::TViscosityCalc* sheet = VSheet();
    ASSERT_EQ(sheet->GetObjectCount(), 2);
    auto* wholeAgain = dynamic_cast<TViscosityCalcObject*>(sheet->FindObjectByGroup(WholeGroup()->GetId()));
    ASSERT_NE(wholeAgain, nullptr);
    // One row left, and it is the row of B, so the row of A was dropped whole and not kept without
    // its column.
    EXPECT_EQ(wholeAgain->GetDataCount(), 1);
    EXPECT_NE(VRowOf(wholeAgain, b), nullptr);
    const QStringList warnings = calcs()->GetLoadWarnings();
    // One damaged row gives one warning, which names the sheet.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("粘着力"))) << warnings[0].toStdString();
}

TEST_F(CohesionStorageTest, SelectionsThatAreNoNumbersAndRowsWithoutLayer)
{
    Fill();
    ASSERT_TRUE(Save());
    QString text = EntryTextOf();
    // The general-value column of the first row: its first two selections.
    const int at = text.indexOf(QStringLiteral("<selection>2</selection>"));
    ASSERT_GT(at, 0);
    // 24 characters cover the element with its one digit. The new text is two characters longer,
    // but the offset still marks its start, so the next search can begin there.
    text.replace(at, 24, QStringLiteral("<selection>abc</selection>"));
    const int next = text.indexOf(QStringLiteral("<selection>6</selection>"), at);
    ASSERT_GT(next, 0);
    // The number is beyond the range of a 32-bit integer, so it must read as no value and not as a
    // wrapped number.
    text.replace(next, 24, QStringLiteral("<selection>99999999999999</selection>"));
    // The last row of the second data set loses its layer.
    const int layer = text.lastIndexOf(QStringLiteral("<layer"));
    const int layerEnd = text.indexOf(QStringLiteral("</layer>"), layer) + 8;
    ASSERT_GT(layer, 0);
    text.remove(layer, layerEnd - layer);
    ASSERT_TRUE(ReplaceEntry(QStringLiteral("calc/viscosity.xml"), text.toUtf8()));
    ASSERT_TRUE(Reopen());
    Rebind();
    auto* wholeAgain = dynamic_cast<TViscosityCalcObject*>(VSheet()->FindObjectByGroup(WholeGroup()->GetId()));
    ASSERT_NE(wholeAgain, nullptr);
    auto* table = ColumnOf<TByTableColumn>(VRowOf(wholeAgain, a));
    ASSERT_NE(table, nullptr);
    // The third selection was not edited; it is expected to hold no value as well.
    EXPECT_EQ(table->GetSelection(), (std::vector<int32_t>{quarn::NoValueInt, quarn::NoValueInt, quarn::NoValueInt}));
    auto* partAgain = dynamic_cast<TViscosityCalcObject*>(VSheet()->FindObjectByGroup(other->GetId()));
    ASSERT_NE(partAgain, nullptr);
    EXPECT_EQ(partAgain->GetDataCount(), 1);
    // The dropped row accounts for the one warning; unreadable selections become empty without
    // adding another.
    EXPECT_EQ(calcs()->GetLoadWarnings().size(), 1) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
}

TEST_F(CohesionStorageTest, DataSetsWithoutTheirRequiredPartsAreDropped)
{
    Fill();
    ASSERT_TRUE(Save());
    QString text = EntryTextOf();
    // The first data set loses its formula.
    const int at = text.indexOf(QStringLiteral("<calc>"));
    const int end = text.indexOf(QStringLiteral("</calc>"), at) + 7;
    ASSERT_GT(at, 0);
    text.remove(at, end - at);
    ASSERT_TRUE(ReplaceEntry(QStringLiteral("calc/viscosity.xml"), text.toUtf8()));
    ASSERT_TRUE(Reopen());
    Rebind();
    // Unlike a damaged row, a missing formula costs the whole data set. The other data set stays,
    // and there is one warning.
    EXPECT_EQ(VSheet()->GetObjectCount(), 1);
    EXPECT_EQ(calcs()->GetLoadWarnings().size(), 1);
}

TEST_F(CohesionStorageTest, TheStandInsProjectsOpenWithNothingLost)
{
    Fill();
    ASSERT_TRUE(Save());
    const QByteArray stored = Entry(QStringLiteral("calc/viscosity.xml"));
    {
        // Opened and saved while the kind had no class: the entry is kept.
        struct TWithoutClass {
            // Kind 3 has an empty maker while this object lives. The destructor puts the real one
            // back even when an ASSERT leaves the test early; otherwise later tests in the same
            // process would run without the cohesion sheet.
            TWithoutClass() { calc::RegisterCalcMaker(3, {}); }
            ~TWithoutClass() { calc::RegisterCalcMaker(3, calc::MakeViscosityCalc); }
        } withoutClass;
        ASSERT_TRUE(Reopen());
        Rebind();
        EXPECT_EQ(calcs()->FindByKind(3), nullptr);
        ASSERT_TRUE(document()->SaveToFile(projectPath()));
    }
    // Equal byte for byte, ids included. A load through the sheet would have numbered the ids
    // anew, so this shows that the entry was passed on as it stood.
    EXPECT_EQ(Entry(QStringLiteral("calc/viscosity.xml")), stored);
    ASSERT_TRUE(Reopen());
    Rebind();
    ASSERT_NE(VSheet(), nullptr);
    EXPECT_EQ(VSheet()->GetObjectCount(), 2);
    for (int i = 0; i < VSheet()->GetObjectCount(); ++i) {
        TViscosityCalcObject* object = VSheet()->GetViscosityObject(i);
        EXPECT_EQ(object->GetDataCount(), 2);
        EXPECT_EQ(object->GetColumnNameCount() >= 0, true);
    }
    ASSERT_NE(VSheet()->FindObjectByGroup(WholeGroup()->GetId()), nullptr);
    // The setting may be found at either position, as the order of the data sets is not checked
    // here.
    EXPECT_EQ(VSheet()->GetViscosityObject(0)->GetOldRoadBridgeMul() == 7.25 ||
                  VSheet()->GetViscosityObject(1)->GetOldRoadBridgeMul() == 7.25,
              true);

    // An entry the sheet cannot read is dropped and named; the rest opens.
    ASSERT_TRUE(ReplaceEntry(QStringLiteral("calc/viscosity.xml"),
                             QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<viscosity><id>77777</id>"
                                               "<tag>calc_root</tag><calc_name>\xE7\xB2\x98\xE7\x9D\x80\xE5\x8A\x9B"
                                               "</calc_name></viscosity>\n")));
    // The replacement is well-formed XML but ends after id, tag and calc_name, so the data sets
    // and the other parts of a saved entry are absent.
    ASSERT_TRUE(Reopen());
    Rebind();
    EXPECT_EQ(calcs()->FindByKind(3), nullptr);
    EXPECT_NE(calcs()->FindByKind(1), nullptr);
    EXPECT_TRUE(calcs()->GetLoadWarnings().join(u'\n').contains(QStringLiteral("viscosity.xml")))
        << calcs()->GetLoadWarnings().join(u'\n').toStdString();
}

TEST_F(CohesionStorageTest, TheStoredAccuracyRoundsRightAfterTheReopen)
{
    Fill();
    // Differs from the fallback of one decimal, so the value found after the reopen can only come
    // from the entry.
    VSheet()->SetAccuracy(quarn::ecAccuracy::sub_decimal_3);
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    Rebind();
    auto* wholeAgain = dynamic_cast<TViscosityCalcObject*>(VSheet()->FindObjectByGroup(WholeGroup()->GetId()));
    EXPECT_EQ(VSheet()->GetAccuracy(), quarn::ecAccuracy::sub_decimal_3);
    // With one decimal the same result would read 50.0, so the text shows that the accuracy is
    // applied and not just loaded.
    EXPECT_EQ(VRowOf(wholeAgain, a)->GetResultText(), QStringLiteral("50.000"));
}

TEST_F(CohesionStorageTest, ACopiedDocumentCarriesEverything)
{
    Fill();
    calc::TViscosityCalc* sheet = VSheet();
    auto copy = std::dynamic_pointer_cast<calc::TViscosityCalc>(sheet->Clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetObjectCount(), 2);
    for (int i = 0; i < 2; ++i) {
        TViscosityCalcObject* original = sheet->GetViscosityObject(i);
        TViscosityCalcObject* copied = copy->GetViscosityObject(i);
        ASSERT_EQ(copied->GetDataCount(), original->GetDataCount());
        EXPECT_EQ(copied->GetCalcExpression(), original->GetCalcExpression());
        for (int r = 0; r < original->GetDataCount(); ++r) {
            EXPECT_EQ(copied->GetRow(r)->GetResult(), original->GetRow(r)->GetResult());
            // A copied row must point to its copied data set; a pointer to the original would tie
            // the copy to an object it does not own.
            EXPECT_EQ(copied->GetRow(r)->GetParent(), copied);
            EXPECT_EQ(ColumnNames(copied->GetRow(r)), ColumnNames(original->GetRow(r)));
        }
    }
    auto* uniaxial = ColumnOf<TByUniaxialCompressionColumn>(copy->GetViscosityObject(0)->GetRow(0));
    ASSERT_NE(uniaxial, nullptr);
    // There are two sources although Fill rejected one: the copy keeps rejected sources too.
    EXPECT_EQ(uniaxial->GetSourceCount(), 2);
}

// The same project under its own suite name, for tests of what reaches the sheet while it is open.
// They do not call Fill, so no source is rejected at the start and the uniaxial column begins at
// 40.
class CohesionChainTest : public CohesionStorageTest {};

TEST_F(CohesionChainTest, RepresentativeNChangesRecalculateOnce)
{
    whole = AddVDataSet();
    TBroadcastCounter counter;
    // Cleared after the data set is added, so that only messages caused by the edit are counted.
    windowTexts.clear();
    ASSERT_DOUBLE_EQ(VRowOf(whole, a)->GetResult(), 45.0);
    // Set by hand so that the check below can see the mark cleared by the recalculation.
    VSheet()->SetModified(true);
    // An SPT edit stored as a test window does: the N sheet, then this one.
    organize::TSpt* spt = Spt();
    spt->GetSptData(0)->SetValue(9, quarn::TValiant(6.0));
    spt->NotifyChanged();
    EXPECT_DOUBLE_EQ(VRowOf(whole, a)->GetResult(), 35.0);
    EXPECT_EQ(counter.Count(QStringLiteral("代表N値")), 1);
    // The sheet can be reached by the test's change and by the N sheet's, yet it must send its own
    // name just once.
    EXPECT_EQ(counter.Count(QStringLiteral("粘着力")), 1);
    EXPECT_EQ(windowTexts, std::vector<std::string>{"粘着力"});
    EXPECT_FALSE(VSheet()->IsModified());

    // Nothing changed: nothing is sent.
    counter.heard.clear();
    windowTexts.clear();
    // Both ways in are tried with unchanged data, since the sheet must pass a message on only when
    // its own results have changed.
    calcs()->BroadcastTestChanged(QStringLiteral("代表N値"));
    GetCurrentIdManager()->Broadcast(2, QStringLiteral("代表N値"));
    EXPECT_EQ(counter.Count(QStringLiteral("粘着力")), 0);
    EXPECT_TRUE(windowTexts.empty());
}

TEST_F(CohesionChainTest, OtherNamesLeaveTheSheet)
{
    whole = AddVDataSet();
    whole->SetMethods(true, true, true, true, false, true);
    TViscosityCalcData* row = VRowOf(whole, a);
    auto* uniaxial = ColumnOf<TByUniaxialCompressionColumn>(row);
    ASSERT_DOUBLE_EQ(uniaxial->GetResult(), 40.0);
    // A sample edited behind the sheet's back: only the names it listens to
    // bring it in.
    TestRow(QStringLiteral("A1216"), Sample(site, a), {{"unconfined_compression_strength", "20"}});
    // NotifyChanged is not called for the new sample. Had the sheet collected it, the column would
    // read (100 + 60 + 20) / 3 * 0.5 = 30, so a steady 40 shows that the names were ignored.
    RefreshTestData();
    for (const char* name : {"せん断抵抗角", "PS検層", "単位体積重量"}) {
        GetCurrentIdManager()->Broadcast(2, QString::fromUtf8(name));
        EXPECT_DOUBLE_EQ(uniaxial->GetResult(), 40.0) << name;
    }
    // The name alone is not enough: the sheet heeds it with message 2, and with 3 it must stay as
    // it is.
    GetCurrentIdManager()->Broadcast(3, QStringLiteral("代表N値"));
    EXPECT_DOUBLE_EQ(uniaxial->GetResult(), 40.0);
}

TEST_F(CohesionChainTest, StoredTestEditsReachTheColumns)
{
    whole = AddVDataSet();
    whole->SetMethods(true, true, true, true, false, true);
    TViscosityCalcData* row = VRowOf(whole, a);
    auto* uniaxial = ColumnOf<TByUniaxialCompressionColumn>(row);
    auto* triaxial = ColumnOf<TByTriaxialCompressionColumn>(row);
    auto* shear = ColumnOf<TByShearTestColumn>(row);
    ASSERT_DOUBLE_EQ(triaxial->GetResult(), 20.0);
    TBroadcastCounter counter;

    organize::TBasicTest* test = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("B0521")).get();
    organize::TBasicData* data = test->GetData(0);
    const int32_t index = data->FindValueIndex(QStringLiteral("total_stress_regular_compression_c"));
    // The cell is a copy, so it has to be set back into the row before the test tells its change.
    quarn::TValiant cell = data->GetValue(index);
    cell.SetText(QStringLiteral("26"));
    data->SetValue(index, cell);
    test->NotifyChanged();
    EXPECT_DOUBLE_EQ(triaxial->GetResult(), 26.0);
    EXPECT_EQ(counter.Count(QStringLiteral("粘着力")), 1);

    // A q_u sample rejected in the test data.
    organize::TBasicTest* unconfined = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1216")).get();
    organize::TBasicData* sample = unconfined->GetData(0);
    ASSERT_GE(sample->GetRejectValueIndex(), 0);
    // Rejecting the sample of 100 leaves the one of 60, and 60 * 0.5 = 30.
    sample->SetValue(sample->GetRejectValueIndex(), quarn::TValiant(1.0));
    unconfined->NotifyChanged();
    EXPECT_DOUBLE_EQ(uniaxial->GetResult(), 30.0);

    // A new shear-test row: collected again.
    TestRow(QStringLiteral("B0560"), Sample(site, a), {{"total_stress_regular_compression_c", "15"}});
    GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("B0560"))->NotifyChanged();
    // The rows of 12 and 15 are both collected, yet the column is expected to give no value and
    // not their mean of 13.5.
    EXPECT_EQ(shear->GetSourceCount(), 2);
    EXPECT_EQ(shear->GetResult(), kNone);
}

TEST_F(CohesionChainTest, ADeletedGroupTakesItsDataSetAtTheFlush)
{
    whole = AddVDataSet();
    part = AddVDataSet(other);
    ASSERT_EQ(VSheet()->GetObjectCount(), 2);
    windowTexts.clear();
    TIdManager* ids = GetCurrentIdManager();
    TGroupManager* groups = document()->GetGroupManager();
    // While recording is on, the deletion does not reach the sheet, so the data set is still
    // counted until the flush.
    ids->StartRecording();
    // The count is read anew on each pass, so the index stays in range after the deletion.
    for (int i = 0; i < groups->GetGroupCount(); ++i)
        if (groups->GetGroup(i) == other)
            groups->DeleteGroup(i);
    EXPECT_EQ(VSheet()->GetObjectCount(), 2);
    ids->FlushRecording();
    ASSERT_EQ(VSheet()->GetObjectCount(), 1);
    // The remaining data set is the same object and not a rebuilt one, so pointers to it stay
    // good. The pointers part and other must not be used from here on.
    EXPECT_EQ(VSheet()->GetObject(0), whole);
    EXPECT_NE(std::find(windowTexts.begin(), windowTexts.end(), "group"), windowTexts.end());
}

TEST_F(CohesionChainTest, ADeletedLayerLeavesEveryDataSet)
{
    whole = AddVDataSet();
    part = AddVDataSet(other);
    windowTexts.clear();
    TBroadcastCounter counter;
    // Only the message about the layer is sent. The layer itself stays in the document, so b can
    // still be used to look for its rows.
    calcs()->BroadcastLayerChanged(3, b->GetId());
    EXPECT_EQ(VRowOf(whole, b), nullptr);
    EXPECT_EQ(VRowOf(part, b), nullptr);
    EXPECT_NE(VRowOf(whole, a), nullptr);
    // The sheet sends one message although two data sets lost a row.
    EXPECT_EQ(counter.Count(QStringLiteral("粘着力")), 1);
    EXPECT_EQ(windowTexts, std::vector<std::string>{"粘着力"});
}
