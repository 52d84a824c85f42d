// The Ed sheet follows the railway standard alone: a new data set under
// every standard of the document and of its data set, and a data set
// stored by an older version under another standard, which opens as a
// railway one with the coefficients that were not the user's replaced.

#include "Deformationtestsupport.h"

#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace calctest {
namespace {

using namespace calc;
using namespace calc::deformation_modulus;

const QString kEdEntry = QStringLiteral("calc/deformation_modulus_Ed.xml");

class EdSheetTest : public DeformationTest {
protected:
    void SetUp() override
    {
        DeformationTest::SetUp();
        MakeTwoLayers();
    }
    void TearDown() override
    {
        GetCurrentOptions().CompliantStandard() = ecCompliantStandard::construction;
        DeformationTest::TearDown();
    }
    static TByNValueColumn* NColumn(TBasicDeformationModulusCalcData* row)
    {
        return row ? dynamic_cast<TByNValueColumn*>(row->FindColumnByClass(QStringLiteral("by_n_value"))) : nullptr;
    }
};

// N is 10 in layer A: En = 2500 × 10 and Ed = En / 1.3, before any apply.
TEST_F(EdSheetTest, ANewDataSetIsARailwayOneUnderEveryStandard)
{
    for (ecCompliantStandard standard :
         {ecCompliantStandard::construction, ecCompliantStandard::road_earthwork, ecCompliantStandard::road_bridge,
          ecCompliantStandard::nexco, ecCompliantStandard::railroad, ecCompliantStandard::unknown}) {
        SCOPED_TRACE(static_cast<int>(standard));
        GetCurrentOptions().CompliantStandard() = standard;
        WholeGroup()->SetCompliantStandard(standard);
        auto* object = dynamic_cast<TDeformationModulusEdCalcObject*>(AddSet(7));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetCompliantStandard(), ecCompliantStandard::railroad);
        EXPECT_FALSE(object->GetRockCalc()) << "no rock formula from the expressway standard";
        TByNValueColumn* column = NColumn(RowOf(object, a));
        ASSERT_NE(column, nullptr);
        EXPECT_DOUBLE_EQ(column->GetCoefficient(), 2500);
        EXPECT_DOUBLE_EQ(column->GetAdd(), 0);
        EXPECT_DOUBLE_EQ(column->GetEx(), 25000);
        EXPECT_NEAR(RowOf(object, a)->GetResult(), 25000 / 1.3, 1e-6);
        // Whatever standard the settings are given with, the rows stay.
        object->SetMethods(standard, false, true, false, false, true, false);
        EXPECT_EQ(object->GetCompliantStandard(), ecCompliantStandard::railroad);
        EXPECT_DOUBLE_EQ(NColumn(RowOf(object, a))->GetCoefficient(), 2500);
        calcs()->GetOrCreate(7)->ClearObjects();
    }
}

// A project saved before: its Ed data set holds the standard it was made
// under and that standard's coefficient, with the values computed from it.
TEST_F(EdSheetTest, ADataSetStoredUnderAnotherStandardOpensAsARailwayOne)
{
    struct Case {
        const char* name;
        const char* standard;    // stored text
        const char* coefficient; // stored text, empty: no value
        const char* add;
        double coefficientAfter; // kN/m² per blow
        double addAfter;
    };
    const Case cases[] = {
        {"building guide's default", "construction", "700", "0", 2500, 0},
        {"road bridge's default", "road_bridge", "2800", "0", 2500, 0},
        {"road earthwork's default", "road_earthwork", "600", "1000", 2500, 0},
        {"no standard, no coefficient", "unknown", "", "0", 2500, 0},
        {"another standard's default is typed here", "construction", "2800", "0", 2800, 0},
        {"typed under the road bridge", "road_bridge", "700", "0", 700, 0},
        {"the default with a typed addition", "construction", "700", "500", 700, 500},
        {"typed under the railway standard", "railroad", "3000", "0", 3000, 0},
    };
    auto* fresh = dynamic_cast<TDeformationModulusEdCalcObject*>(AddSet(7));
    ASSERT_NE(fresh, nullptr);
    const QString path = tempPath(QStringLiteral("railway.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    const QString saved = QString::fromUtf8(EntryBytes(path, kEdEntry));
    ASSERT_TRUE(saved.contains(QStringLiteral("<result>19230.76923077</result>")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double oldCoefficient = *c.coefficient ? QString::fromLatin1(c.coefficient).toDouble() : 0.0;
        const double oldEx = oldCoefficient * 10 + QString::fromLatin1(c.add).toDouble();
        QString old = saved;
        old.replace(QStringLiteral("<compliant_standard>railroad</compliant_standard>"),
                    QStringLiteral("<compliant_standard>%1</compliant_standard>").arg(QString::fromLatin1(c.standard)));
        old.replace(QStringLiteral("<coefficient>2500</coefficient>"),
                    *c.coefficient
                        ? QStringLiteral("<coefficient>%1</coefficient>").arg(QString::fromLatin1(c.coefficient))
                        : QStringLiteral("<coefficient />"));
        old.replace(QStringLiteral("<add>0</add>"), QStringLiteral("<add>%1</add>").arg(QString::fromLatin1(c.add)));
        old.replace(QStringLiteral("<ex>25000</ex>"), QStringLiteral("<ex>%1</ex>").arg(oldEx));
        old.replace(QStringLiteral("<result>19230.76923077</result>"),
                    QStringLiteral("<result>%1</result>").arg(oldEx / 1.3, 0, 'g', 12));
        const QString oldPath = tempPath(QStringLiteral("old.gxr"));
        QFile::remove(oldPath);
        ASSERT_TRUE(QFile::copy(path, oldPath));
        ASSERT_TRUE(ReplaceEntry(oldPath, kEdEntry, old.toUtf8()));

        document()->Clear();
        ASSERT_TRUE(document()->Open(oldPath));
        EXPECT_FALSE(document()->IsModified()) << "opening changes nothing the user did";
        EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty());
        auto* sheet = dynamic_cast<TDeformationModulusEdCalc*>(calcs()->FindByKind(7));
        ASSERT_NE(sheet, nullptr);
        TDeformationModulusEdCalcObject* object = sheet->GetEdObject(0);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetCompliantStandard(), ecCompliantStandard::railroad);
        TLayer* layerA = Layer(QStringLiteral("A"));
        TBasicDeformationModulusCalcData* row = RowOf(object, layerA);
        TByNValueColumn* column = NColumn(row);
        ASSERT_NE(column, nullptr);
        EXPECT_DOUBLE_EQ(column->GetCoefficient(), c.coefficientAfter);
        EXPECT_DOUBLE_EQ(column->GetAdd(), c.addAfter);
        // The values shown after the open are those of the coefficient.
        const double ex = c.coefficientAfter * 10 + c.addAfter;
        EXPECT_DOUBLE_EQ(column->GetEx(), ex);
        EXPECT_NEAR(row->GetResult(), ex / 1.3, 1e-6);

        // Applying settings again keeps a coefficient that was given.
        object->SetMethods(ecCompliantStandard::railroad, false, true, false, false, true, false);
        row = RowOf(object, layerA);
        EXPECT_DOUBLE_EQ(NColumn(row)->GetCoefficient(), c.coefficientAfter);
        EXPECT_DOUBLE_EQ(NColumn(row)->GetEx(), ex);

        const QString again = tempPath(QStringLiteral("again.gxr"));
        ASSERT_TRUE(document()->SaveToFile(again));
        const QString written = QString::fromUtf8(EntryBytes(again, kEdEntry));
        EXPECT_TRUE(written.contains(QStringLiteral("<compliant_standard>railroad</compliant_standard>")));
        EXPECT_TRUE(written.contains(QStringLiteral("<coefficient>%1</coefficient>").arg(c.coefficientAfter)))
            << written.toStdString();
    }
}

// A project saved before: layer B's direct value takes its number from
// layer A's row and is B's adopted value. The old file holds both at the
// building guide's 700N; the open computes A's row at 2500N and B's
// direct value with it, before any window is shown, and a save keeps them.
TEST_F(EdSheetTest, ADirectValueTakenFromARowOfAnOldDataSetFollowsThatRowAtTheOpen)
{
    auto* fresh = dynamic_cast<TDeformationModulusEdCalcObject*>(AddSet(7));
    ASSERT_NE(fresh, nullptr);
    fresh->SetMethods(ecCompliantStandard::railroad, false, false, false, false, true, true);
    TBasicDeformationModulusCalcData* rowA = RowOf(fresh, a);
    TBasicDeformationModulusCalcData* rowB = RowOf(fresh, b);
    ASSERT_NE(rowA, nullptr);
    ASSERT_NE(rowB, nullptr);
    auto* user = dynamic_cast<TBasicByUserColumn*>(rowB->FindColumnByClass(QStringLiteral("by_user")));
    ASSERT_NE(user, nullptr);
    user->SetReference(rowA->GetId());
    // "直接指定-参照値", number 6 of the Ed method names.
    ASSERT_TRUE(SelectAdoptedMethod(rowB, 6));
    fresh->Recalculate();
    const double now = 25000 / 1.3;
    ASSERT_NEAR(rowA->GetResult(), now, 1e-6);
    // The direct value takes the row's value as the sheet shows it, at its
    // accuracy: 19000 for 19230.8 (the old file's 5400 for 5384.6).
    ASSERT_DOUBLE_EQ(user->GetFloat(), 19000);
    ASSERT_DOUBLE_EQ(rowB->GetResult(), 19000);

    const QString path = tempPath(QStringLiteral("railway.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    QString old = QString::fromUtf8(EntryBytes(path, kEdEntry));
    // Every stored figure of Ed = 25000 / 1.3, in whichever text it was
    // written, becomes the old 7000 / 1.3.
    static const QRegularExpression newFigure(QStringLiteral(">19230\\.76923[0-9]*<"));
    const double before = 7000 / 1.3;
    const QString oldFigure = QStringLiteral(">%1<").arg(before, 0, 'g', 12);
    ASSERT_GE(old.count(newFigure), 1) << old.toStdString();
    old.replace(newFigure, oldFigure);
    ASSERT_GE(old.count(QStringLiteral(">19000<")), 2) << old.toStdString();
    old.replace(QStringLiteral(">19000<"), QStringLiteral(">5400<"));
    old.replace(QStringLiteral("<compliant_standard>railroad</compliant_standard>"),
                QStringLiteral("<compliant_standard>construction</compliant_standard>"));
    old.replace(QStringLiteral("<coefficient>2500</coefficient>"), QStringLiteral("<coefficient>700</coefficient>"));
    old.replace(QStringLiteral("<ex>25000</ex>"), QStringLiteral("<ex>7000</ex>"));
    const QString oldPath = tempPath(QStringLiteral("old.gxr"));
    QFile::remove(oldPath);
    ASSERT_TRUE(QFile::copy(path, oldPath));
    ASSERT_TRUE(ReplaceEntry(oldPath, kEdEntry, old.toUtf8()));

    document()->Clear();
    ASSERT_TRUE(document()->Open(oldPath));
    EXPECT_FALSE(document()->IsModified());
    auto* sheet = dynamic_cast<TDeformationModulusEdCalc*>(calcs()->FindByKind(7));
    ASSERT_NE(sheet, nullptr);
    TDeformationModulusEdCalcObject* object = sheet->GetEdObject(0);
    ASSERT_NE(object, nullptr);
    rowA = RowOf(object, Layer(QStringLiteral("A")));
    rowB = RowOf(object, Layer(QStringLiteral("B")));
    ASSERT_NE(rowA, nullptr);
    ASSERT_NE(rowB, nullptr);
    user = dynamic_cast<TBasicByUserColumn*>(rowB->FindColumnByClass(QStringLiteral("by_user")));
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->GetReferencedData(), rowA);
    // Read straight from the stored rows, with no recalculation asked for.
    EXPECT_NEAR(rowA->GetResult(), now, 1e-6);
    EXPECT_DOUBLE_EQ(user->GetFloat(), 19000) << "the direct value follows the row it refers to";
    EXPECT_DOUBLE_EQ(rowB->GetResult(), 19000) << "and so does the value B adopts from it";

    const QString again = tempPath(QStringLiteral("again.gxr"));
    ASSERT_TRUE(document()->SaveToFile(again));
    const QString written = QString::fromUtf8(EntryBytes(again, kEdEntry));
    EXPECT_FALSE(written.contains(oldFigure)) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral(">5400<")));
    EXPECT_GE(written.count(QStringLiteral(">19000<")), 2);
}

} // namespace
} // namespace calctest
