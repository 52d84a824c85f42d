// Undo of the compression test windows: whole tables come back, specimens,
// lines and curves included.

#include "Organizetestsupport.h"

#include "dataio/Xmldocument.h"
#include "document/Site.h"
#include "organize/Triaxialcompressiontestundo.h"
#include "organize/Uniaxialcompressiontestundo.h"

namespace orgtest {
namespace {

using namespace organize;
using quarn::TValiant;

// The test as the project file would hold it.
QString Dump(TBasicTest& test)
{
    // Writes the test into a fresh document and returns it as text, so one string comparison
    // covers whatever WriteXml stores, nested specimens and curves included. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    quarn::TXmlData document;
    quarn::TXmlNode* element = document.GetRoot()->AddChild(test.GetElementName());
    EXPECT_TRUE(test.WriteXml(element));
    QString text;
    document.Serialize(text, QStringLiteral(" "), true);
    return text;
}

class CompressionUndoTest : public OrganizeTest {
protected:
    TSite* site = AddSite(QStringLiteral("B-1"));
};

TEST_F(CompressionUndoTest, ATriaxialEditIsUndoneInEveryRow)
{
    auto holder = std::static_pointer_cast<TTriaxialCompressionTest>(CreateTriaxialCompressionTest());
    holder->Initialize();
    for (int r = 0; r < 3; ++r) {
        TTriaxialCompressionData* row = static_cast<TTriaxialCompressionData*>(holder->AppendData());
        // Each row gets its own value (10, 11, 12), so rows restored in the wrong order would
        // change the dump.
        row->SetValue(6, TValiant(10.0 + r));
        for (int s = 0; s < 2; ++s) {
            auto peace = std::make_shared<TTriaxialCompressionPeaceData>();
            peace->testPeaceNumber = QString::number(s + 1);
            TTAxleCompressionProcess axle;
            axle.strain = 0.1 * (s + 1);
            peace->AddAxleProcess(axle);
            TTCompressionProcess consolidation;
            consolidation.minuts = s;
            peace->AddConsolidationProcess(consolidation);
            row->AddPeace(peace);
        }
    }
    TTriaxialCompressionTestUndo undo;
    // The starting state is pushed before any edit; Record is then called after the edit is
    // complete.
    undo.Push(&holder);
    const QString before = Dump(*holder);
    TTriaxialCompressionData* edited = holder->GetRow(1);
    edited->SetValueText(15, QStringLiteral("直した"));
    // The strain is changed on the live specimen before the specimens are cleared. If the pushed
    // state shared those objects, undo would bring back 9.0 and not 0.1.
    edited->GetPeace(0)->GetProcess(0)->strain = 9.0;
    edited->ClearPeaces();
    ASSERT_TRUE(undo.Record(&holder));
    const QString after = Dump(*holder);
    ASSERT_NE(after, before);
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(Dump(*holder), before);
    // Rows are fetched again through the holder; the pointer taken before the undo is not reused.
    ASSERT_EQ(holder->GetRow(1)->GetPeaceCount(), 2);
    EXPECT_DOUBLE_EQ(holder->GetRow(1)->GetPeace(0)->GetProcess(0)->strain.GetValue(), 0.1);
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(Dump(*holder), after);
}

TEST_F(CompressionUndoTest, TenUnconfinedEditsUndoneToThePushedState)
{
    auto holder = std::static_pointer_cast<TUniaxialCompressionTest>(CreateUniaxialCompressionTest());
    holder->Initialize();
    TUniaxialCompressionData* row = holder->AppendDataForSite(site->GetId());
    // Gives the first row a second line. With the one-line row appended below, the table has the 3
    // lines checked at the end.
    row->AddSubLine(true);
    row->SetIntValue(11, 0);
    row->SetSubLine(0);
    row->AddProcessData()->AddProcess(TCompressionProcess(0.5, 20.0));
    holder->AppendDataForSite(site->GetId());
    TUniaxialCompressionTestUndo undo;
    undo.Push(&holder);
    const QString pushed = Dump(*holder);
    for (int n = 1; n <= 10; ++n) {
        TUniaxialCompressionData* first = holder->GetRow(0);
        holder->SetValue(5, n % 3, TValiant(1.0 * n));
        // Every second step adds a curve, five in all, and step 5 adds a line, so the undo steps
        // differ in what they must restore.
        if (n % 2 == 0)
            first->AddProcessData()->AddProcess(TCompressionProcess(n, n));
        if (n == 5) {
            first->AddSubLine(true);
            first->SetSubLine(0);
        }
        ASSERT_TRUE(undo.Record(&holder)) << n;
    }
    ASSERT_NE(Dump(*holder), pushed);
    for (int n = 10; n >= 1; --n)
        ASSERT_TRUE(undo.Undo()) << n;
    EXPECT_EQ(Dump(*holder), pushed);
    EXPECT_EQ(holder->GetRow(0)->GetRowCount(), 2);
    EXPECT_EQ(holder->GetRow(0)->GetProcessDataCount(), 1);
    EXPECT_EQ(holder->GetDataCount(), 3);
    // Ten records allow ten undos; the pushed state is the floor, and one more undo reports false.
    EXPECT_FALSE(undo.Undo());
}

} // namespace
} // namespace orgtest
