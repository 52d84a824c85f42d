// The unconfined compression table: lines per specimen, curves in the
// project file, the take-in of its sheets, rejection per line and the
// entries of the stand-in it replaces.

#include "Labotestsupport.h"

#include "dataio/Xmldocument.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "organize/Standintest.h"
#include "organize/Testdata.h"
#include "organize/Testdataobject.h"
#include "organize/Triaxialcompressiontest.h"
#include "organize/Uniaxialcompressiontest.h"

namespace orgtest {
namespace {

using namespace organize;
using quarn::TValiant;

// Feeds the unconfined compression table with sheets built as XML text and checks what ends up in
// rows, lines and curves. Delivered() makes a row for a new sample, Sheet() with Specimen(),
// Point() and Results() builds its sheet, StoreSheet() attaches that, and TakeInFromOriginals()
// reads it in. A row keeps values 0 to 4 shared by its lines and values 5 to 12 once per line;
// which line a row call reaches depends on the row's current sub-line. The table itself addresses
// lines by an index running over the rows.
class UnconfinedTest : public LaboTest {
protected:
    TUniaxialCompressionTest* Test()
    {
        return dynamic_cast<TUniaxialCompressionTest*>(organize()->GetOrCreateTest(QStringLiteral("A1216")));
    }
    // Samples count from 1, so the first row belongs to sample "1" at 1.0 to 1.5 and the second to
    // sample "2" at 2.0 to 2.5. The cast of the row is unchecked: the real table class must be the
    // one registered for A1216.
    TUniaxialCompressionData* Delivered()
    {
        ++samples_;
        TSampleId* sample = AddSample(site, QString::number(samples_), QString::number(samples_) + QStringLiteral(".0"),
                                      QString::number(samples_) + QStringLiteral(".5"));
        return static_cast<TUniaxialCompressionData*>(AddDeliveredRow(*Test(), sample, QStringLiteral("A1216")));
    }
    // Null leaves an element out, while "" writes it with no text. Both kinds of incomplete point
    // are needed: Point("0.9", nullptr) has no stress element, Point("", "3") has an empty strain.
    static QString Point(const char* strain, const char* stress)
    {
        QString text = QStringLiteral("<軸圧縮過程>");
        if (strain)
            text += QStringLiteral("<圧縮ひずみ>%1</圧縮ひずみ>").arg(QString::fromLatin1(strain));
        if (stress)
            text += QStringLiteral("<圧縮応力>%1</圧縮応力>").arg(QString::fromLatin1(stress));
        return text + QStringLiteral("</軸圧縮過程>");
    }
    // A null ratio leaves the sensitivity element out, which is a different input from the "0.00"
    // that also stands for no value.
    static QString Results(const char* qu, const char* strain, const char* e50, const char* ratio)
    {
        QString text = QStringLiteral("<試験結果><一軸圧縮強さ>%1</一軸圧縮強さ><破壊ひずみ>%2</破壊ひずみ>"
                                      "<変形係数>%3</変形係数>")
                           .arg(QString::fromLatin1(qu), QString::fromLatin1(strain), QString::fromLatin1(e50));
        if (ratio)
            text += QStringLiteral("<鋭敏比>%1</鋭敏比>").arg(QString::fromLatin1(ratio));
        return text + QStringLiteral("</試験結果>");
    }
    // The number comes back as value 9 of the line and the fixed state "乱さない" as value 10, which
    // is why these two appear in the expected lines.
    static QString Specimen(const char* number, const QString& inner)
    {
        return QStringLiteral("<供試体><供試体No>%1</供試体No><初期状態><試料の状態>乱さない</試料の状態></初期状態>")
                   .arg(QString::fromLatin1(number)) +
               inner + QStringLiteral("</供試体>");
    }
    // Hides the base class's Sheet(), so a sheet without the "試験情報" level has to be built with the
    // qualified LaboTest::Sheet().
    static QByteArray Sheet(const QString& info)
    {
        return LaboTest::Sheet(QStringLiteral("<試験情報>") + info + QStringLiteral("</試験情報>"),
                               QStringLiteral("土の一軸圧縮試験データシート情報"));
    }
    // Specimens with qu 72.9, 64.7 and 63.7 and three points each.
    static QByteArray ThreeSpecimens()
    {
        // The strains are out of order on purpose: 0.8, 0.2, 0.5 must come back as 0.2, 0.5, 0.8,
        // which shows that the take-in sorts each curve.
        const QString points = Point("0.8", "10") + Point("0.2", "5") + Point("0.5", "8");
        // The sheets' "0.00" of a ratio not determined on the third.
        return Sheet(Specimen("1", points + Results("72.9", "6.6", "1.3", "4.25")) +
                     Specimen("2", points + Results("64.7", "5.1", "1.6", "3.1")) +
                     Specimen("3", points + Results("63.7", "5.4", "1.4", "0.00")));
    }
    // Returns the strains in the order the curve holds them and does no sorting, so that a
    // comparison also checks the order.
    static std::vector<double> Strains(const TCompressionProcessData* curve)
    {
        std::vector<double> strains;
        for (int i = 0; i < curve->GetProcessCount(); ++i)
            strains.push_back(curve->GetProcess(i)->strain.GetValue());
        return strains;
    }
    static QStringList Line(TUniaxialCompressionData* row, int line)
    {
        row->SetSubLine(line);
        QStringList texts;
        for (int v = 5; v <= 12; ++v)
            texts.append(row->GetValueText(v));
        row->SetSubLine(0);
        return texts;
    }

    // Runs while the fixture is constructed, after the base class's constructor and before
    // SetUp(), so AddSite() has to work by then.
    TSite* site = AddSite(QStringLiteral("B-1"));
    // Googletest makes a new fixture for each test, so the numbering starts over in each.
    int samples_ = 0;
};

TEST_F(UnconfinedTest, TheTableAndItsKeys)
{
    std::shared_ptr<TBasicTest> made = organize()->CreateTest(QStringLiteral("A1216"));
    // The static_cast to the table class further down relies on this check; the ASSERT ends the
    // test if the class is another.
    ASSERT_TRUE(std::dynamic_pointer_cast<TUniaxialCompressionTest>(made));
    EXPECT_EQ(made->GetCode(), QStringLiteral("A1216"));
    EXPECT_EQ(made->GetElementName(), QStringLiteral("uniaxial_compression_test"));
    EXPECT_EQ(made->GetName(), QStringLiteral("一軸圧縮試験"));
    EXPECT_EQ(made->GetRowElementName(), QStringLiteral("uniaxial_compression_data"));
    EXPECT_EQ(made->GetRowTag(), QStringLiteral("一軸圧縮試験"));
    ASSERT_EQ(made->GetColumnCount(), 11);
    const QStringList captions{"地点・孔番", "試料番号", "上端深度", "下端深度", "一軸圧縮強さ", "破壊ひずみ",
                               "変形係数",   "鋭敏比",   "詳細",     "棄却",     "備考"};
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(made->GetColumn(c)->caption, captions[c]) << c;
    // Columns and values are numbered differently. Column 4 shows value 5, the strength, and
    // column 9 shows value 11, the reject flag. Cell calls take the column, value calls the value
    // position.
    EXPECT_EQ(made->GetColumn(4)->kind, ColumnReal);
    EXPECT_EQ(made->GetColumn(4)->unit, QStringLiteral("kN/m^2"));
    EXPECT_EQ(made->GetColumn(5)->kind, ColumnFixFloat);
    EXPECT_EQ(made->GetColumn(5)->decimals, 1);
    EXPECT_EQ(made->GetColumn(5)->unit, QStringLiteral("%"));
    EXPECT_EQ(made->GetColumn(6)->unit, QStringLiteral("MN/m^2"));
    EXPECT_DOUBLE_EQ(made->GetColumn(6)->axisStep, 2.0);
    EXPECT_EQ(made->GetColumn(7)->decimals, 2);
    EXPECT_DOUBLE_EQ(made->GetColumn(7)->axisMaximum, 30.0);
    // The "詳細" column has no key, so no stored value stands behind it.
    EXPECT_TRUE(made->GetColumn(8)->key.isEmpty());
    EXPECT_EQ(made->GetDataKeys().GetCount(), 13);
    EXPECT_EQ(made->GetDataKeys().FindKey(QStringLiteral("condition")), 10);
    EXPECT_EQ(made->GetDataKeys().FindKey(QStringLiteral("reject")), 11);

    // Each call appends the eight values of one line.
    auto& test = static_cast<TUniaxialCompressionTest&>(*made);
    TSimpleData* row = test.AppendData();
    ASSERT_EQ(row->Values().size(), 13u);
    test.DefineValueFormats(row);
    ASSERT_EQ(row->Values().size(), 21u);
    const int kinds[] = {4, 3, 4, 3, 10, 10, 1, 10};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(row->Values()[13 + i].GetValue().GetType(), kinds[i]) << i;
    EXPECT_EQ(row->Values()[14].GetValue().GetDecimals(), 1);
    EXPECT_EQ(row->Values()[16].GetValue().GetDecimals(), 2);
    EXPECT_EQ(row->Values()[20].GetKey(), QStringLiteral("comment"));
}

TEST_F(UnconfinedTest, ValuePositionsByLine)
{
    TUniaxialCompressionData* row = Delivered();
    EXPECT_EQ(row->GetRowCount(), 1);
    EXPECT_FALSE(row->IsRejected());
    EXPECT_EQ(row->GetValue(11).ToInt(), 0);
    row->SetSubLine(1);
    EXPECT_EQ(row->GetValuePosition(5), -1);
    EXPECT_TRUE(row->GetValue(5).IsEmpty());
    row->SetValue(5, TValiant(1.0));
    EXPECT_EQ(row->GetValuePosition(3), 3);
    row->SetSubLine(0);
    EXPECT_TRUE(row->GetValue(5).IsEmpty());
    row->AddSubLine(false);
    row->AddSubLine(false);
    // 13 values for the first line and 8 for each of the two added ones: 13 + 2 * 8 = 29.
    // GetValueCount() stays at 13 because it counts the positions of a single line.
    EXPECT_EQ(row->Values().size(), 29u);
    EXPECT_EQ(row->GetValueCount(), 13);
    row->SetSubLine(2);
    EXPECT_EQ(row->GetValuePosition(7), 23);
    EXPECT_EQ(row->GetValuePosition(3), 3);
    EXPECT_EQ(row->GetValuePosition(13), -1);
    EXPECT_EQ(row->GetValuePosition(-1), -1);
    EXPECT_EQ(row->GetValueKey(7), QStringLiteral("E50"));
    // A line added without a reject value is not rejected.
    EXPECT_TRUE(row->GetValue(11).IsEmpty());
    EXPECT_FALSE(row->IsRejected());
}

TEST_F(UnconfinedTest, LinesAndCurvesRoundTripThroughTheProjectFile)
{
    TUniaxialCompressionData* row = Delivered();
    StoreSheet(row, QStringLiteral("A1216"), ThreeSpecimens());
    // A second row for which the test stores no sheet. It must not make the take-in fail, and it
    // counts later as one line without curves.
    Delivered();
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    ASSERT_EQ(row->GetProcessDataCount(), 3);
    row->SetSubLine(2);
    row->SetValueText(12, QStringLiteral("三本目"));
    row->SetIntValue(11, 1);
    row->SetSubLine(0);
    ASSERT_TRUE(Save());
    // Changes the saved entry between Save() and Reopen(), so the loader meets curves that the
    // table did not write this way itself. An ASSERT inside the lambda leaves just the lambda, not
    // the test.
    EditEntry(ProjectPath(), QStringLiteral("organize/uniaxial_compression_test.xml"), [](quarn::TXmlNode* root) {
        quarn::TXmlNode* first = root->FindChild(QStringLiteral("uniaxial_compression_test"))
                                     ->FindChild(QStringLiteral("data"))
                                     ->FindChild(QStringLiteral("uniaxial_compression_data"));
        // The key must be spelled exactly as it stands in the entry, or the lookup does not find
        // the curves.
        quarn::TXmlNode* curves = first->FindChild(QStringLiteral("compresstion_process_datas"));
        ASSERT_EQ(curves->GetCount(), 3);
        // The second curve without points, a point without its stress and
        // one with an empty stress.
        curves->GetChild(1)->ClearChildren();
        quarn::TXmlNode* third = curves->GetChild(2);
        // Child 1 of a point is its stress. Here the element is removed, in the next point it
        // stays but loses its text; the two cases load differently.
        third->GetChild(0)->DeleteChild(1);
        third->GetChild(1)->GetChild(1)->text.clear();
    });
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty());
    TUniaxialCompressionTest* test = Test();
    // Rows and lines are counted apart: two rows, but 3 + 1 = 4 lines.
    ASSERT_EQ(test->GetRowCount(), 2);
    EXPECT_EQ(test->GetDataCount(), 4);
    TUniaxialCompressionData* read = test->GetRow(0);
    ASSERT_EQ(read->GetRowCount(), 3);
    EXPECT_EQ(Line(read, 0), (QStringList{"72.9", "6.6", "1.3", "4.25", "1", "乱さない", "0", ""}));
    // The sheet's "3.1" is shown as "3.10" because the ratio column has two decimals; the "0.00"
    // of the third specimen is shown as empty.
    EXPECT_EQ(Line(read, 1), (QStringList{"64.7", "5.1", "1.6", "3.10", "2", "乱さない", "0", ""}));
    EXPECT_EQ(Line(read, 2), (QStringList{"63.7", "5.4", "1.4", "", "3", "乱さない", "1", "三本目"}));
    ASSERT_EQ(read->GetProcessDataCount(), 3);
    EXPECT_EQ(Strains(read->GetProcessData(0)), (std::vector<double>{0.2, 0.5, 0.8}));
    EXPECT_EQ(read->GetProcessData(1)->GetProcessCount(), 0);
    // A missing stress element reads as 0.0, an element with empty text as the no-value number.
    // IsNoValueDouble() is needed for the second case.
    EXPECT_DOUBLE_EQ(read->GetProcessData(2)->GetProcess(0)->stress.GetValue(), 0.0);
    EXPECT_TRUE(quarn::IsNoValueDouble(read->GetProcessData(2)->GetProcess(1)->stress.GetValue()));
    EXPECT_EQ(read->GetProcessData(3), nullptr);
    EXPECT_EQ(read->GetProcessData(0)->GetProcess(3), nullptr);
    EXPECT_EQ(test->GetRow(1)->GetProcessDataCount(), 0);

    // Saved again, the same.
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    read = Test()->GetRow(0);
    ASSERT_EQ(read->GetRowCount(), 3);
    EXPECT_EQ(Line(read, 2), (QStringList{"63.7", "5.4", "1.4", "", "3", "乱さない", "1", "三本目"}));
    EXPECT_EQ(read->GetProcessDataCount(), 3);

    TCompressionProcessData curve;
    for (double strain : {1.5, 0.2, 0.9})
        curve.AddProcess(TCompressionProcess(strain, 1.0));
    // AddProcess() keeps the order of the calls, so 1.5, 0.2, 0.9 stays unsorted until this call.
    curve.SortByStrain();
    EXPECT_EQ(Strains(&curve), (std::vector<double>{0.2, 0.9, 1.5}));
}

TEST_F(UnconfinedTest, TheTableAddressesLines)
{
    TUniaxialCompressionTest* test = Test();
    TUniaxialCompressionData* first = Delivered();
    first->AddSubLine(true);
    // Lines added by hand start with an empty reject value; the 0 gives them the state that a
    // taken-in line has.
    first->SetIntValue(11, 0);
    first->AddSubLine(true);
    first->SetIntValue(11, 0);
    first->SetSubLine(0);
    TUniaxialCompressionData* second = Delivered();
    ASSERT_EQ(test->GetDataCount(), 4);
    EXPECT_EQ(test->GetRowCount(), 2);
    EXPECT_EQ(test->GetData(1), first);
    EXPECT_EQ(first->GetSubLine(), 1);
    second->SetSubLine(0);
    EXPECT_EQ(test->GetData(3), second);
    EXPECT_EQ(second->GetSubLine(), 0);
    EXPECT_EQ(test->GetData(4), nullptr);
    EXPECT_EQ(test->GetData(-1), nullptr);
    EXPECT_EQ(test->GetLineIndex(first->GetId(), 1), 1);
    EXPECT_EQ(test->GetLineIndex(second->GetId(), 0), 3);
    EXPECT_EQ(test->GetLineIndex(-5, 0), kNoValue);
    EXPECT_EQ(test->GetLineIndex(second->GetId(), 1), kNoValue);
    EXPECT_EQ(test->GetLineIndex(first->GetId(), 3), kNoValue);
    EXPECT_EQ(test->GetLineIndex(first->GetId(), -1), kNoValue);

    // Per-line values and rejection; the shared values on every line.
    test->SetValue(5, 2, TValiant(40.0));
    QString typed = QStringLiteral("乱した");
    test->SetValueText(10, 1, typed);
    // Goes by column: column 9 is the check box of value 11. The SetValue() and SetValueText()
    // calls before it take value positions instead.
    test->SetCheckCell(9, 1, true);
    EXPECT_TRUE(test->IsDataRejected(1));
    EXPECT_FALSE(test->IsDataRejected(0));
    EXPECT_FALSE(test->IsDataRejected(2));
    // Index 4 is past the last line. It reads as not rejected and empty, a write to it is ignored,
    // and it counts as not enabled.
    EXPECT_FALSE(test->IsDataRejected(4));
    EXPECT_DOUBLE_EQ(test->GetValue(5, 2).ToDouble(), 40.0);
    EXPECT_TRUE(test->GetValue(5, 0).IsEmpty());
    EXPECT_EQ(test->GetValue(10, 1).Format(), QStringLiteral("乱した"));
    EXPECT_EQ(test->GetCellText(1, 2), test->GetCellText(1, 0));
    EXPECT_EQ(test->GetCellText(1, 3), QStringLiteral("2"));
    EXPECT_TRUE(test->GetValue(5, 4).IsEmpty());
    test->SetValue(5, 4, TValiant(1.0));
    EXPECT_FALSE(test->IsDataEnabled(4));
    EXPECT_TRUE(test->IsDataEnabled(3));
    // A refused text changes nothing.
    QString bad = QStringLiteral("abc");
    EXPECT_FALSE(test->SetCellText(4, 2, bad));
    EXPECT_DOUBLE_EQ(test->GetValue(5, 2).ToDouble(), 40.0);

    // The site's row: one line, not rejected.
    TUniaxialCompressionData* added = test->AppendDataForSite(site->GetId());
    EXPECT_EQ(added->GetRowCount(), 1);
    EXPECT_EQ(added->GetSiteId(), site->GetId());
    EXPECT_EQ(added->GetValueText(0), QStringLiteral("B-1"));
    EXPECT_FALSE(added->IsRejected());
    // Three lines of the first row, one of the second and one of the new row.
    EXPECT_EQ(test->GetDataCount(), 5);

    // Row operations count rows.
    ASSERT_TRUE(test->ExtractData({0}));
    EXPECT_EQ(test->GetRow(2), first);
    EXPECT_FALSE(test->ExtractData({3}));
    // Removes the row with all its three lines: 5 - 3 = 2 remain. The pointer to that row is not
    // used after this.
    test->DeleteData(2);
    EXPECT_EQ(test->GetDataCount(), 2);
}

TEST_F(UnconfinedTest, TakeInGivesALinePerSpecimen)
{
    TUniaxialCompressionData* row = Delivered();
    const QString points = Point("0.8", "10") + Point("0.2", "5") + Point("0.5", "8");
    // The second specimen has two incomplete points, one without stress and one with an empty
    // strain, and no ratio element. Both points are left out of its curve, and the missing ratio
    // gives the same empty text as "0.00".
    StoreSheet(row, QStringLiteral("A1216"),
               Sheet(Specimen("1", points + Results("72.9", "6.6", "1.3", "0.00")) +
                     Specimen("2", points + Point("0.9", nullptr) + Point("", "3") +
                                       Results("64.7", "5.1", "1.6", nullptr))));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    ASSERT_EQ(row->GetRowCount(), 2);
    ASSERT_EQ(row->GetProcessDataCount(), 2);
    EXPECT_EQ(Strains(row->GetProcessData(0)), (std::vector<double>{0.2, 0.5, 0.8}));
    EXPECT_EQ(Strains(row->GetProcessData(1)), (std::vector<double>{0.2, 0.5, 0.8}));
    // A ratio of "0.00" was not determined: qu/qur cannot be 0.
    EXPECT_EQ(Line(row, 0), (QStringList{"72.9", "6.6", "1.3", "", "1", "乱さない", "0", ""}));
    EXPECT_EQ(Line(row, 1), (QStringList{"64.7", "5.1", "1.6", "", "2", "乱さない", "0", ""}));
    // The strength keeps the sheet's digits as a fixed-decimal number.
    EXPECT_EQ(row->GetValue(5).GetType(), 3);
    EXPECT_EQ(row->GetValue(6).GetType(), 3);
    // Specimens after the first are not rejected.
    EXPECT_FALSE(Test()->IsDataRejected(0));
    EXPECT_FALSE(Test()->IsDataRejected(1));

    // Read again, whatever line was current: still two lines and two curves,
    // specimen 1 on line 0.
    row->SetSubLine(1);
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    EXPECT_EQ(row->GetRowCount(), 2);
    EXPECT_EQ(row->GetProcessDataCount(), 2);
    EXPECT_EQ(row->GetSubLine(), 0);
    EXPECT_EQ(row->GetValueText(5), QStringLiteral("72.9"));
    EXPECT_EQ(Test()->GetDataCount(), 2);

    // A row of three lines whose sheet now holds two specimens: two lines,
    // and line 1 keeps its reject and comment.
    StoreSheet(row, QStringLiteral("A1216"), ThreeSpecimens());
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    ASSERT_EQ(row->GetRowCount(), 3);
    Test()->SetBoolValue(11, 1, true);
    Test()->SetValueText(12, 1, QStringLiteral("確認"));
    StoreSheet(row, QStringLiteral("A1216"),
               Sheet(Specimen("1", points + Results("1", "1", "1", "1")) +
                     Specimen("2", points + Results("2", "2", "2", "2"))));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    ASSERT_EQ(row->GetRowCount(), 2);
    // Back from 29 to 13 + 8 = 21: the values of the third line are removed, not just emptied.
    EXPECT_EQ(row->Values().size(), 21u);
    EXPECT_EQ(row->GetProcessDataCount(), 2);
    // A delivered "2" shows with the column's decimals.
    EXPECT_EQ(Line(row, 1), (QStringList{"2.0", "2.0", "2.0", "2.00", "2", "乱さない", "1", "確認"}));

    // Without "供試体": values untouched, curves emptied, true.
    StoreSheet(row, QStringLiteral("A1216"), Sheet(QStringLiteral("<試料/>")));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    EXPECT_EQ(row->GetRowCount(), 2);
    EXPECT_EQ(row->GetProcessDataCount(), 0);
    EXPECT_EQ(row->GetValueText(5), QStringLiteral("1.0"));
}

TEST_F(UnconfinedTest, BadSheetsFailTheirRowOnly)
{
    std::vector<TUniaxialCompressionData*> rows;
    for (int i = 0; i < 5; ++i) {
        rows.push_back(Delivered());
        // Gives each row a curve before the take-in, so that the test can tell curves that were
        // replaced from curves that were left alone.
        rows.back()->AddProcessData()->AddProcess(TCompressionProcess(9, 9));
    }
    const QByteArray good = Sheet(Specimen("1", Point("1", "1") + Results("10", "1", "1", "1")));
    StoreSheet(rows[0], QStringLiteral("A1216"), good);
    // Specimen 2 has no results, which ends the reading of this row. Specimen 3 is complete but is
    // not reached.
    StoreSheet(rows[1], QStringLiteral("A1216"),
               Sheet(Specimen("1", Point("1", "1") + Results("20", "1", "1", "1")) +
                     Specimen("2", Point("1", "1")) + Specimen("3", Results("5", "1", "1", "1"))));
    StoreSheet(rows[2], QStringLiteral("A1216"), good);
    StoreSheet(rows[3], QStringLiteral("A1216"), good);
    StoreSheet(rows[4], QStringLiteral("A1216"), LaboTest::Sheet(QStringLiteral("<試料/>")));
    // One false covers the whole run, yet the good rows behind the failing one, rows[2] and
    // rows[3], are still read.
    EXPECT_FALSE(Test()->TakeInFromOriginals());
    EXPECT_DOUBLE_EQ(rows[0]->GetValue(5).ToDouble(), 10.0);
    // What was read before the specimen without results stays.
    EXPECT_DOUBLE_EQ(rows[1]->GetValue(5).ToDouble(), 20.0);
    // Specimen 2 already had its line and its curve when its results were found missing. The
    // earlier curve is gone: the two belong to specimens 1 and 2.
    EXPECT_EQ(rows[1]->GetRowCount(), 2);
    EXPECT_EQ(rows[1]->GetProcessDataCount(), 2);
    EXPECT_EQ(rows[1]->GetSubLine(), 0);
    EXPECT_DOUBLE_EQ(rows[2]->GetValue(5).ToDouble(), 10.0);
    EXPECT_DOUBLE_EQ(rows[3]->GetValue(5).ToDouble(), 10.0);
    // Without "試験情報" the curves stay.
    ASSERT_EQ(rows[4]->GetProcessDataCount(), 1);
    EXPECT_EQ(rows[4]->GetProcessData(0)->GetProcessCount(), 1);
}

TEST_F(UnconfinedTest, RejectionReachesTheTestData)
{
    TUniaxialCompressionData* row = Delivered();
    StoreSheet(row, QStringLiteral("A1216"), ThreeSpecimens());
    TUniaxialCompressionData* single = Delivered();
    StoreSheet(single, QStringLiteral("A1216"), Sheet(Specimen("1", Results("50", "1", "1", "1"))));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    TTestDataManager* registry = GetCurrentTestDataManager();
    // Refreshes the registry on each call, so a change in the table is seen without a further
    // step. Null means there is no entry of type 40 or fewer entries than asked for. The object
    // belongs to the registry, so the result is used at once and not kept across the next call.
    const auto strength = [&](int entry) -> const TTestData* {
        registry->Refresh();
        auto item = std::dynamic_pointer_cast<TTestDataObject>(registry->FindByType(40));
        if (!item || entry >= item->GetTestDataCount())
            return nullptr;
        return item->GetTestData(entry);
    };
    ASSERT_NE(strength(0), nullptr);
    // The row's entry is the mean of its lines: (72.9 + 64.7 + 63.7) / 3 = 67.1.
    EXPECT_NEAR(strength(0)->GetResult().ToDouble(), 67.1, 1e-9);
    EXPECT_FALSE(strength(0)->IsRejected());
    Test()->SetCheckCell(9, 1, true);
    EXPECT_NEAR(strength(0)->GetResult().ToDouble(), 68.3, 1e-9);

    ASSERT_NE(strength(1), nullptr);
    EXPECT_FALSE(strength(1)->IsRejected());
    Test()->SetBoolValue(11, 3, true);
    EXPECT_TRUE(single->IsRejected());
    ASSERT_NE(strength(1), nullptr);
    EXPECT_TRUE(strength(1)->IsRejected());
    // The row's own test answers for its current line.
    row->SetSubLine(1);
    EXPECT_TRUE(row->IsRejected());
    row->SetSubLine(2);
    EXPECT_FALSE(row->IsRejected());
}

TEST_F(UnconfinedTest, EntriesOfTheStandInOpenWithTheRealClasses)
{
    // Filled in turn with the unconfined and the triaxial row of each sample, so row i has ids[2 *
    // i] and ids[2 * i + 1].
    std::vector<int32_t> ids;
    {
        FactoryScope unconfined(22, nullptr);
        FactoryScope triaxial(23, nullptr);
        auto* uniaxial = dynamic_cast<TStandInTest*>(organize()->GetOrCreateTest(QStringLiteral("A1216")));
        auto* triaxials = dynamic_cast<TStandInTest*>(organize()->GetOrCreateTest(QStringLiteral("B0523")));
        ASSERT_NE(uniaxial, nullptr);
        ASSERT_NE(triaxials, nullptr);
        for (int i = 0; i < 2; ++i) {
            TSampleId* sample = AddSample(site, QString::number(i + 1), QStringLiteral("1.0"), QStringLiteral("2.0"));
            TSimpleData* row = AddDeliveredRow(*uniaxial, sample, QStringLiteral("A1216"));
            row->SetValueText(row->FindValueIndex(QStringLiteral("comment")), QStringLiteral("備考%1").arg(i));
            row->SetBoolValue(row->FindValueIndex(QStringLiteral("reject")), i == 1);
            ids.push_back(row->GetId());
            TSimpleData* triaxialRow = AddDeliveredRow(*triaxials, sample, QStringLiteral("B0523"));
            triaxialRow->SetValueText(triaxialRow->FindValueIndex(QStringLiteral("comment")), QStringLiteral("三軸"));
            ids.push_back(triaxialRow->GetId());
        }
        ASSERT_TRUE(Save());
        // The values a stand-in holds under the real keys.
        EditEntry(ProjectPath(), QStringLiteral("organize/uniaxial_compression_test.xml"), [](quarn::TXmlNode* root) {
            quarn::TXmlNode* data =
                root->FindChild(QStringLiteral("uniaxial_compression_test"))->FindChild(QStringLiteral("data"));
            for (int r = 0; r < data->GetCount(); ++r) {
                // Adds two values to each row's list under the keys of the real table; they show
                // up later as "72.9" and "6.6".
                quarn::TXmlNode* datas = data->GetChild(r)->FindChild(QStringLiteral("datas"));
                TOValiantParam qu(QStringLiteral("unconfined_compression_strength"));
                qu.SetValue(TValiant(72.9));
                qu.Save(datas);
                TOValiantParam strain(QStringLiteral("failure_strain"));
                strain.SetValue(TValiant(6.6));
                strain.Save(datas);
            }
        });
        // The stand-in reads the entries and writes them back as it read
        // them.
        ASSERT_TRUE(Reopen());
        ASSERT_TRUE(dynamic_cast<TStandInTest*>(organize()->GetTestByCode(QStringLiteral("A1216")).get()));
        ASSERT_TRUE(Save());
    }
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty());
    TUniaxialCompressionTest* uniaxial = Test();
    auto* triaxials =
        dynamic_cast<TTriaxialCompressionTest*>(organize()->GetTestByCode(QStringLiteral("B0521")).get());
    ASSERT_NE(uniaxial, nullptr);
    ASSERT_NE(triaxials, nullptr);
    ASSERT_EQ(uniaxial->GetRowCount(), 2);
    ASSERT_EQ(triaxials->GetRowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TUniaxialCompressionData* row = uniaxial->GetRow(i);
        // Ids and sample links must survive the change of class, or other data that refers to the
        // row would lose it.
        EXPECT_EQ(row->GetId(), ids[static_cast<size_t>(2 * i)]);
        EXPECT_EQ(row->GetCode(), QStringLiteral("A1216"));
        ASSERT_NE(row->GetSample(), nullptr);
        EXPECT_EQ(row->GetSample()->GetSampleName(), QString::number(i + 1));
        EXPECT_EQ(row->GetRowCount(), 1);
        EXPECT_EQ(Line(row, 0), (QStringList{"72.9", "6.6", "", "", "", "", QString::number(i),
                                             QStringLiteral("備考%1").arg(i)}));
        EXPECT_EQ(row->IsRejected(), i == 1);
        TTriaxialCompressionData* triaxialRow = triaxials->GetRow(i);
        EXPECT_EQ(triaxialRow->GetId(), ids[static_cast<size_t>(2 * i + 1)]);
        // The table is found under B0521, but the row keeps the code B0523 it was delivered with.
        EXPECT_EQ(triaxialRow->GetCode(), QStringLiteral("B0523"));
        EXPECT_EQ(triaxialRow->GetValueText(15), QStringLiteral("三軸"));
        EXPECT_FALSE(triaxialRow->IsRejected());
    }
    // Copies the text of each cell before Reopen(), because the tables it comes from are fetched
    // anew afterwards. The inner loop runs over lines, not rows.
    const QStringList before = [&] {
        QStringList cells;
        for (TBasicTest* test : {static_cast<TBasicTest*>(uniaxial), static_cast<TBasicTest*>(triaxials)})
            for (int r = 0; r < test->GetDataCount(); ++r)
                for (int c = 0; c < test->GetColumnCount(); ++c)
                    cells.append(test->GetCellText(c, r));
        return cells;
    }();
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    uniaxial = Test();
    triaxials = dynamic_cast<TTriaxialCompressionTest*>(organize()->GetTestByCode(QStringLiteral("B0521")).get());
    QStringList after;
    for (TBasicTest* test : {static_cast<TBasicTest*>(uniaxial), static_cast<TBasicTest*>(triaxials)})
        for (int r = 0; r < test->GetDataCount(); ++r)
            for (int c = 0; c < test->GetColumnCount(); ++c)
                after.append(test->GetCellText(c, r));
    EXPECT_EQ(after, before);

    // The stored sheets fill the rest.
    StoreSheet(uniaxial->GetRow(0), QStringLiteral("A1216"), ThreeSpecimens());
    ASSERT_TRUE(uniaxial->TakeInFromOriginals());
    EXPECT_EQ(uniaxial->GetRow(0)->GetRowCount(), 3);
    EXPECT_EQ(uniaxial->GetRow(0)->GetProcessDataCount(), 3);
    // Uses the unconfined test's Sheet() wrapper; the triaxial take-in reads the specimen and the
    // strength constants inside it all the same.
    StoreSheet(triaxials->GetRow(0), QStringLiteral("B0523"),
               Sheet(QStringLiteral("<供試体><軸圧縮過程><軸ひずみ>1</軸ひずみ></軸圧縮過程></供試体>"
                                    "<強度定数><全応力><正規圧密_c>5</正規圧密_c></全応力></強度定数>")));
    ASSERT_TRUE(triaxials->TakeInFromOriginals());
    EXPECT_EQ(triaxials->GetRow(0)->GetPeaceCount(), 1);
    EXPECT_EQ(triaxials->GetRow(0)->GetValueText(5), QStringLiteral("土の三軸圧縮試験(CUb)"));
}

} // namespace
} // namespace orgtest
