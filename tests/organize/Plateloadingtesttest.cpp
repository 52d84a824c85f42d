// The plate loading test: refill from the result file, the row values, the
// stored form (also the stand-in's) and the edit window's operations.

#include "Insitutestsupport.h"

#include "dataio/Xmldocument.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "organize/Plateloadingtest.h"
#include "organize/Standintest.h"

#include <QFile>

using organize::TPlateLoadingData;
using organize::TPlateLoadingTest;
namespace plate = organize::plate_loading;

namespace orgtest {

namespace {

quarn::TDepth D(const char* text)
{
    return quarn::TDepth(QString::fromLatin1(text));
}

// Puts the given items into the 試験情報 section of a B1521 result file. The header depths are fixed,
// so a row refilled from such a file gets 1.00 and 1.20 whatever the items hold. The text must
// leave as UTF-8, since that is the encoding the XML declaration names.
QByteArray resultFile(const QString& items)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                           "<!DOCTYPE 平板載荷試験データシート情報 SYSTEM \"B1521.DTD\">\r\n"
                           "<平板載荷試験データシート情報><標題情報><試験コード>B1521</試験コード>"
                           "<位置情報><上端深度>1.00</上端深度><下端深度>1.20</下端深度></位置情報></標題情報>"
                           "<試験情報>") +
            items + QStringLiteral("</試験情報></平板載荷試験データシート情報>\r\n"))
        .toUtf8();
}

} // namespace

class PlateLoadingTest : public InsituTest {
protected:
    TPlateLoadingTest* Test()
    {
        return dynamic_cast<TPlateLoadingTest*>(organize()->GetOrCreateTest(QStringLiteral("B1521")));
    }
    // Builds both halves a refill needs: a row in the test, and under the site's boring an
    // original record that carries the row's id and names a result file stored in the document.
    TPlateLoadingData* AddStoredRow(TSite* site, const QByteArray& content)
    {
        auto* row = static_cast<TPlateLoadingData*>(Test()->NewData());
        row->SetUserInput(false);
        row->SetSiteId(site->GetId());
        TOriginalManager* originals = GetCurrentOriginalManager();
        // Project and boring are added only when absent, so a second call for the same site hangs
        // its record under the boring the first call made.
        original::TBoring* boring = originals->FindBoring(site->GetId());
        if (!boring) {
            const int32_t projectId = GetCurrentProjectSiteManager()->GetProject(0)->GetId();
            original::TProject* project = originals->FindProject(projectId);
            if (!project)
                project = originals->AddProject(projectId);
            boring = project->AddBoring(site->GetId());
        }
        // The counter goes up before use and is padded to six digits: the first file is
        // TS000001.XML, the second TS000002.XML. Distinct names keep one row's result from
        // replacing another's.
        const QString name = QStringLiteral("TS%1.XML").arg(++files_, 6, 10, QLatin1Char('0'));
        original::TTest* record = boring->AddTest(QStringLiteral("B1521"), name);
        // This id is the link from the record back to the row; without it the stored file would
        // belong to no row of the test.
        record->SetTestDataId(row->GetId());
        record->SetXmlFile(name);
        QFile file(tempPath(name));
        // EXPECT instead of ASSERT, because ASSERT macros return without a value and do not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the buffered bytes, so the complete file is on disk before the document
        // is given its path.
        file.close();
        EXPECT_TRUE(document()->AddFileEntry(record->GetXmlEntry(), tempPath(name), true));
        return row;
    }
    // GoogleTest builds a new fixture object for each test, so the numbering starts over at 1
    // every time.
    int files_ = 0;
};

TEST_F(PlateLoadingTest, RowsAreFilledFromTheirResultFiles)
{
    TSite* site = AddSite(QStringLiteral("P-1"));
    TPlateLoadingData* full = AddStoredRow(
        site, resultFile(QStringLiteral("<載荷板><載荷板の形状>円形</載荷板の形状><載荷板の面積>7.07E-02</載荷板の面積>"
                                        "</載荷板><載荷方法>段階式</載荷方法><結果><地盤反力係数>85.3</地盤反力係数>"
                                        "<極限支持力>600.5</極限支持力></結果>")));
    // The second file has its items directly under 試験情報, gives no plate area and has "abc" where a
    // number belongs.
    TPlateLoadingData* bad = AddStoredRow(
        site, resultFile(QStringLiteral("<載荷板の形状>正方形</載荷板の形状><地盤反力係数>abc</地盤反力係数>")));
    TPlateLoadingTest* test = Test();
    // An unreadable number in one file does not make the take-in fail; it only leaves that value
    // empty, as the checks on the second row show.
    ASSERT_TRUE(test->TakeInFromOriginals());
    EXPECT_EQ(full->GetValueText(1), QStringLiteral("1.00"));
    EXPECT_EQ(full->GetValueText(2), QStringLiteral("1.20"));
    EXPECT_EQ(full->GetValueText(4), QStringLiteral("円形"));
    // The file writes the area with an exponent, 7.07E-02, which must arrive as the number 0.0707.
    EXPECT_NEAR(full->GetReal(5), 0.0707, 1e-12);
    EXPECT_EQ(full->GetValueText(6), QStringLiteral("段階式"));
    // Columns 7 and 8 show two decimals, so 85.3 from the file reads "85.30" and 600.5 reads
    // "600.50".
    EXPECT_EQ(full->GetValueText(7), QStringLiteral("85.30"));
    EXPECT_EQ(full->GetValueText(8), QStringLiteral("600.50"));
    // Column 5 is empty because the file has no area, column 7 because "abc" is not a number.
    // Neither may turn into 0.
    EXPECT_TRUE(bad->GetValue(5).IsEmpty());
    EXPECT_TRUE(bad->GetValue(7).IsEmpty());
    EXPECT_EQ(full->GetTestId(), quarn::NoValueInt);

    // The deformation coefficient by row id, as the calculations read it.
    full->SetValue(9, quarn::TValiant(12.5));
    auto* byId = dynamic_cast<TPlateLoadingData*>(test->FindData(full->GetId()));
    ASSERT_NE(byId, nullptr);
    EXPECT_DOUBLE_EQ(byId->GetReal(byId->FindValueIndex(QStringLiteral("deformation_modulus"))), 12.5);

    // Round trip.
    full->SetValue(10, quarn::TValiant(QStringLiteral("地盤調査基本と手引き")));
    EXPECT_EQ(full->GetMethod(), plate::ecDcCalcMethod::JG_guidance);
    quarn::TXmlData xml;
    xml.Parse(QStringLiteral("<root/>"), quarn::XmlEncodingUtf8);
    ASSERT_TRUE(test->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("plate_loading"));
    TPlateLoadingTest back;
    ASSERT_TRUE(ReadAsLoaded(back, element));
    // Both rows come back, also the one whose area and reaction coefficient are empty.
    ASSERT_EQ(back.GetDataCount(), 2);
    EXPECT_EQ(back.GetPlateLoadingData(0)->GetMethod(), plate::ecDcCalcMethod::JG_guidance);
    EXPECT_DOUBLE_EQ(back.GetPlateLoadingData(0)->GetReal(9), 12.5);
    EXPECT_EQ(back.GetPlateLoadingData(0)->GetValueText(4), QStringLiteral("円形"));
}

TEST_F(PlateLoadingTest, RowValuesAndStoredForms)
{
    quarn::TXmlData xml;
    // The first row has its id elements, though empty; the second has no test_id, depth or method.
    // Only the first is kept, and the second leaves one warning.
    quarn::TXmlNode* element = ParseElement(
        QStringLiteral("<plate_loading><code>B1521</code><datas><plate_loading_data><id>5</id><tag>x</tag>"
                       "<site_id/><test_id/><sample_id/><layer_id/><st_depth>1.00</st_depth>"
                       "<dc_calc_method>JGS1521-2011</dc_calc_method></plate_loading_data>"
                       "<plate_loading_data><id>6</id><tag>x</tag><site_id/><sample_id/><layer_id/>"
                       "</plate_loading_data></datas></plate_loading>"),
        xml);
    TPlateLoadingTest test;
    ASSERT_TRUE(ReadAsLoaded(test, element));
    ASSERT_EQ(test.GetDataCount(), 1);
    EXPECT_EQ(test.LoadWarnings().size(), 1);
    TPlateLoadingData* row = test.GetPlateLoadingData(0);
    EXPECT_EQ(row->GetMethod(), plate::ecDcCalcMethod::JGS1521_2011);
    // The XML has no element for columns 11 and 13, so 0.79 and 0.3 are defaults of the row.
    // Column 12 has no such default and stays empty.
    EXPECT_DOUBLE_EQ(row->GetReal(11), 0.79);
    EXPECT_DOUBLE_EQ(row->GetReal(13), 0.3);
    EXPECT_TRUE(row->GetValueText(12).isEmpty());
    EXPECT_TRUE(row->GetValue(3).IsEmpty()); // no bottom depth
    // Column names are case-sensitive: "p1" is column 15, while "P1" is not found.
    EXPECT_EQ(row->FindValueIndex(QStringLiteral("p1")), 15);
    EXPECT_EQ(row->FindValueIndex(QStringLiteral("P1")), quarn::NoValueInt);
    // Column 3 does not accept a value from outside: after "5.00" is set it is still empty, as the
    // row has no bottom depth.
    row->SetValue(3, quarn::TValiant(QStringLiteral("5.00")));
    row->SetValue(0, quarn::TValiant(QStringLiteral("X")));
    EXPECT_TRUE(row->GetValue(3).IsEmpty());
    row->SetReject(true);
    EXPECT_TRUE(row->GetValueText(18).isEmpty());
    EXPECT_FALSE(test.IsDataEnabled(0));

    // Neither "datas" nor "data": the entry fails.
    quarn::TXmlData none;
    TPlateLoadingTest empty;
    EXPECT_FALSE(empty.ReadXml(ParseElement(QStringLiteral("<plate_loading><code>B1521</code></plate_loading>"), none)));

    // The edit window's operations.
    TSite* site = AddSite(QStringLiteral("P-1"));
    TPlateLoadingTest edit;
    edit.Initialize();
    std::vector<int32_t> ids;
    // Depths are out of order on purpose, so that moving and sorting give different results. The
    // ids are kept in order of creation.
    for (const char* top : {"3.00", "1.00", "2.00", "4.00"}) {
        TPlateLoadingData* added = edit.AppendData();
        added->SetSiteId(site->GetId());
        added->SetStDepth(D(top));
        added->SetEdDepth(D("5.00"));
        ids.push_back(added->GetId());
    }
    // Rows not named keep their order and the named ones follow in the order given. From 3.00,
    // 1.00, 2.00, 4.00 the call makes 1.00, 4.00, 2.00, 3.00.
    ASSERT_TRUE(edit.MoveDataToEnd({2, 0}));
    // Each entry is an index into ids, the position at which the row was created, not its present
    // line.
    const int order[] = {1, 3, 2, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(edit.GetPlateLoadingData(i)->GetId(), ids[size_t(order[i])]);
    // A list naming a row twice is refused as a whole, and the order stays as it was.
    EXPECT_FALSE(edit.MoveDataToEnd({2, 2}));
    EXPECT_EQ(edit.GetPlateLoadingData(2)->GetId(), ids[2]);
    // This fifth row has a top depth but no site and no bottom depth, which makes the table
    // incomplete.
    edit.AppendData()->SetStDepth(D("0.50"));
    EXPECT_FALSE(edit.IsAllDataComplete());
    // Besides dropping the fifth row, this sorts the others by depth, so 1.00 comes first and 4.00
    // last.
    ASSERT_TRUE(edit.RemoveIncompleteData());
    ASSERT_EQ(edit.GetDataCount(), 4);
    EXPECT_EQ(edit.GetPlateLoadingData(0)->GetStDepth().GetText(), QStringLiteral("1.00"));
    EXPECT_EQ(edit.GetPlateLoadingData(3)->GetStDepth().GetText(), QStringLiteral("4.00"));
    EXPECT_EQ(edit.GetLineIndex(ids[1], 0), 0);
    EXPECT_EQ(edit.GetLineIndex(ids[1], 1), quarn::NoValueInt);
}

TEST_F(PlateLoadingTest, AStandInEntryOpensAndIsFilled)
{
    TSite* site = AddSite(QStringLiteral("P-1"));
    int32_t id = 0;
    {
        // Inside this block B1521 is created as TStandInTest. The block has to end before
        // Reopen(), so that the saved entry is read by the real class.
        FactoryScope standIn(52, TTestFactory());
        auto* test = dynamic_cast<organize::TStandInTest*>(organize()->GetOrCreateTest(QStringLiteral("B1521")));
        ASSERT_NE(test, nullptr);
        auto* row = static_cast<organize::TSimpleData*>(test->NewData());
        row->SetUserInput(false);
        row->SetSiteId(site->GetId());
        row->RefreshFromSample();
        row->SetValue(row->FindValueIndex(QStringLiteral("st_depth")), quarn::TValiant(quarn::TFixFloat(quarn::TDepth(QStringLiteral("0.50")))));
        row->SetValue(row->FindValueIndex(QStringLiteral("ed_depth")), quarn::TValiant(quarn::TFixFloat(quarn::TDepth(QStringLiteral("0.70")))));
        row->SetValueText(row->FindValueIndex(QStringLiteral("comment")), QStringLiteral("旧"));
        id = row->GetId();
        ASSERT_TRUE(Save());
    }
    ASSERT_TRUE(Reopen());
    ASSERT_EQ(Test()->GetDataCount(), 1);
    TPlateLoadingData* row = Test()->GetPlateLoadingData(0);
    EXPECT_EQ(row->GetId(), id);
    EXPECT_EQ(row->GetValueText(1), QStringLiteral("0.50"));
    EXPECT_EQ(row->GetValueText(2), QStringLiteral("0.70"));
    EXPECT_EQ(row->GetComment(), QStringLiteral("旧"));
    EXPECT_FALSE(row->IsUserInput());
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(Test()->GetPlateLoadingData(0)->GetComment(), QStringLiteral("旧"));
}

} // namespace orgtest
