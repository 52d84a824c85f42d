// The shear resistance angle sheet: made by kind, its rows computed from the
// representative N value, stored and reopened, and the entries of projects
// written while the kind had no class.

#include "Sheartestsupport.h"

#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Layer.h"

#include <QRegularExpression>

using namespace calctest;
using calc::TShearResistanceAngleCalcObject;

namespace {

const QString kEntry = QStringLiteral("calc/shear_resistance_angle.xml");

// The entry with the numbers of ids and references blanked: a load
// renumbers the ids.
QString Shape(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    static const QRegularExpression ids(
        QStringLiteral("<(id|group|layer|ref_id|n_value_id|reference)( [^>]*)?>[0-9]*<"));
    text.replace(ids, QStringLiteral("<\\1\\2>#<"));
    return text;
}

void NAndUser(TShearResistanceAngleCalcObject& object)
{
    object.SetMethods(false, false, false, true, false, true);
}

} // namespace

class ShearSheetTest : public ShearTest {
protected:
    // Layer A of sand at one site, N 10 from one SPT row, the N sheet and a
    // shear data set by N value and direct value.
    void SetUpNChain()
    {
        a = Layer(QStringLiteral("A"));
        a->SetSoilType(ecRockSoilType::sand);
        site = SiteOf(QStringLiteral("B-1"), a);
        AddRow(site, a, 10, 300);
        nObject = AddDataSet();
        shear = AddShearDataSet(nullptr, NAndUser);
        ASSERT_NE(shear, nullptr);
        row = ShearRowOf(shear, a);
        ASSERT_NE(row, nullptr);
    }

    TLayer* a = nullptr;
    TSite* site = nullptr;
    calc::TRepresentiveNValueCalcObject* nObject = nullptr;
    TShearResistanceAngleCalcObject* shear = nullptr;
    calc::TShearResistanceAngleCalcData* row = nullptr;
};

TEST_F(ShearSheetTest, MadeByKindWithItsIdentity)
{
    calc::TShearResistanceAngleCalc* sheet = ShearSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetKind(), 4);
    EXPECT_EQ(sheet->GetName(), QStringLiteral("せん断抵抗角"));
    EXPECT_EQ(sheet->GetCalcName(), QStringLiteral("せん断抵抗角"));
    EXPECT_EQ(sheet->GetUnit(), QStringLiteral("度"));
    EXPECT_EQ(sheet->GetAccuracy(), quarn::ecAccuracy::numeric);
    EXPECT_EQ(sheet->FormatValue(quarn::TValiant(29.1421)), QStringLiteral("29"));
    EXPECT_EQ(sheet->FormatValue(quarn::TValiant(quarn::NoValueDouble)), QString());
    sheet->SetAccuracy(quarn::ecAccuracy::sub_decimal_1);
    EXPECT_EQ(sheet->FormatValue(quarn::TValiant(29.1421)), QStringLiteral("29.1"));
}

TEST_F(ShearSheetTest, RowAdoptsTheAngleFromTheRepresentativeN)
{
    SetUpNChain();
    auto* column = row->FindColumn<calc::shear_resistance_angle::TByNValueColumn>();
    ASSERT_NE(column, nullptr);
    EXPECT_DOUBLE_EQ(column->GetNValue(), 10.0);
    EXPECT_NEAR(column->GetResult(), 29.1421, 1e-4);
    QStringList names;
    row->ListColumnNames(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("代表N値より"), QStringLiteral("直接指定・参照値"),
                                  QStringLiteral("せん断抵抗角")}));
    EXPECT_EQ(row->GetTypedResultColumn()->GetSelectCol(), 3);
    EXPECT_DOUBLE_EQ(row->GetResult(), 29.0);
    EXPECT_EQ(row->GetResultText(), QStringLiteral("29"));
}

TEST_F(ShearSheetTest, SavedAndReopenedEqualAndSavedAgainTheSame)
{
    SetUpNChain();
    shear->SetLimitation(true);
    shear->SetMax(40);
    ASSERT_TRUE(Save());
    const QByteArray first = Entry(kEntry);
    ASSERT_FALSE(first.isEmpty());
    const QString text = QString::fromUtf8(first);
    // The cap is stored after the railway settings.
    const int railroad = text.indexOf(QStringLiteral("<railroad_max>40</railroad_max>"));
    const int limitation = text.indexOf(QStringLiteral("<limitation>true</limitation>"));
    const int max = text.indexOf(QStringLiteral("<max>40</max>"));
    EXPECT_GT(railroad, 0);
    EXPECT_GT(limitation, railroad);
    EXPECT_GT(max, limitation);
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join('\n').toStdString();
    auto* sheet = dynamic_cast<calc::TShearResistanceAngleCalc*>(calcs()->FindByKind(4));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    TShearResistanceAngleCalcObject* object = sheet->GetShearObject(0);
    EXPECT_TRUE(object->IsLimitation());
    EXPECT_DOUBLE_EQ(object->GetMax(), 40.0);
    ASSERT_EQ(object->GetDataCount(), 1);
    EXPECT_DOUBLE_EQ(object->GetRow(0)->GetResult(), 29.0);
    ASSERT_TRUE(Save());
    const QByteArray second = Entry(kEntry);
    EXPECT_EQ(Shape(second), Shape(first));
    ASSERT_TRUE(Save());
    EXPECT_EQ(Entry(kEntry), second);
}

TEST_F(ShearSheetTest, AnEntryOfTheFormerStandInOpensAndSavesWithNothingLost)
{
    SetUpNChain();
    ASSERT_TRUE(Save());
    const QByteArray stored = Entry(kEntry);
    // What a project saved while the kind was kept as a stand-in line holds:
    // the same entry, the list line and nothing else of ours.
    ASSERT_TRUE(Reopen());
    ASSERT_TRUE(Save());
    EXPECT_EQ(Shape(Entry(kEntry)), Shape(stored));
    const QString list = QString::fromUtf8(Entry(QStringLiteral("calc/_calc_list.xml")));
    EXPECT_TRUE(list.contains(QStringLiteral("shear_resistance_angle.xml")));
    EXPECT_TRUE(calcs()->GetKeptLines().empty());
}

TEST_F(ShearSheetTest, AnEntryWithoutDataSetsIsDroppedAndNamed)
{
    SetUpNChain();
    ASSERT_TRUE(Save());
    QString text = QString::fromUtf8(Entry(kEntry));
    text.replace(QRegularExpression(QStringLiteral("<calc_objects>.*</calc_objects>"),
                                    QRegularExpression::DotMatchesEverythingOption),
                 QString());
    ASSERT_TRUE(ReplaceEntry(kEntry, text.toUtf8()));
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(calcs()->FindByKind(4), nullptr);
    EXPECT_NE(calcs()->FindByKind(1), nullptr);
    EXPECT_FALSE(calcs()->GetLoadWarnings().isEmpty());
}
