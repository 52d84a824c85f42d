// The simple test table: reading, line positions, reordering, rejection,
// tidying an edited table, values from the delivered files, and the working
// copy with its write-back.

#include "Organizetestsupport.h"

#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "platform/Quarnerror.h"

#include <QFile>

namespace orgtest {
namespace {

using organize::TSimpleData;
using organize::TTempSimpleTest;
using quarn::TValiant;

// Checks a simple test table from loading to write-back by driving one prepared table and
// comparing rows, ids and values after each step. GoogleTest builds a new fixture object for each
// case, so rows, ids and samples made on the member table in one case don't reach the next. The
// cases fill that table through XML, through rows tied to samples, or through bare appended rows
// that have only the values set on them.
class SimpleTestTest : public OrganizeTest {
protected:
    void SetUp() override
    {
        // This override hides the base version, so the base set-up runs only because it is called
        // here, before the table is initialized.
        OrganizeTest::SetUp();
        test.Initialize();
    }
    // The test reads itself as the registry reads it, in loading mode.
    bool ReadTest(organize::TSimpleTest& target, const QString& text)
    {
        // Declared here so that the parsed document lasts until ReadXml is done with the element.
        quarn::TXmlData xml;
        quarn::TXmlNode* element = ParseElement(text, xml);
        if (!element)
            return false;
        TIdManager* ids = GetCurrentIdManager();
        // Loading mode starts only after the parse has succeeded, so the early return can't leave
        // it on. The result is held in a local so that the mode is also ended when ReadXml fails.
        ids->SetLoading(true);
        const bool ok = target.ReadXml(element);
        ids->SetLoading(false);
        ids->EndLoading();
        return ok;
    }
    // Value 1 of a row is the sample name, so the list shows which rows a table holds and in what
    // order.
    QStringList SampleNames(const organize::TSimpleTest& table) const
    {
        QStringList names;
        for (int i = 0; i < table.GetDataCount(); ++i)
            names.append(table.GetData(i)->GetValueText(1));
        return names;
    }

    WaterShapeTest test;
};

// A null sampleId leaves the sample_id element out altogether, while an empty string writes it
// with no content. The reading case depends on that difference: the first makes the row
// unreadable, the second doesn't.
QString rowElement(int id, const char* sampleId, const char* water)
{
    // The three texts go into one arg call, which fills the places in a single pass, so a percent
    // sign inside a value isn't taken for another place.
    return QStringLiteral("<water_content_data><id>%1</id><tag>t</tag><site_id modify=\"false\"/>"
                          "<test_id modify=\"false\"/>%2<datas><water_content><data_type>fix_float</data_type>"
                          "<sub_decimals>1</sub_decimals><data>%3</data></water_content></datas>"
                          "</water_content_data>")
        .arg(QString::number(id),
             sampleId ? QStringLiteral("<sample_id modify=\"false\">%1</sample_id>").arg(QString::fromLatin1(sampleId))
                      : QString(),
             QString::fromLatin1(water));
}

TEST_F(SimpleTestTest, ReadingKeepsTheRowsThatRead)
{
    // An element with no data part still reads successfully. It gives no rows, and the position of
    // the reject value stays unset.
    ASSERT_TRUE(ReadTest(test, QStringLiteral("<water_content_test><name>含水比</name></water_content_test>")));
    EXPECT_EQ(test.GetDataCount(), 0);
    EXPECT_EQ(test.GetRejectValueIndex(), kNoValue);

    const QString text = QStringLiteral("<water_content_test><data>") + rowElement(101, "", "10.5") +
                         QStringLiteral("<other_data><id>102</id></other_data>") + rowElement(103, nullptr, "11.5") +
                         rowElement(104, "", "12.5") + QStringLiteral("</data></water_content_test>");
    // Cleared so that the count of one below covers the second read alone.
    test.LoadWarnings().clear();
    ASSERT_TRUE(ReadTest(test, text));
    // The row without "sample_id" is skipped and noted; the others stay.
    ASSERT_EQ(test.GetDataCount(), 2);
    EXPECT_EQ(test.GetData(0)->GetValueText(WaterShapeTest::kWater), QStringLiteral("10.5"));
    EXPECT_EQ(test.GetData(1)->GetValueText(WaterShapeTest::kWater), QStringLiteral("12.5"));
    // Row 103 is the second water_content_data element, and the note names it as 2. The other_data
    // element isn't kept either, but it adds no note, so the size stays at one.
    ASSERT_EQ(test.LoadWarnings().size(), 1);
    EXPECT_TRUE(test.LoadWarnings().first().contains(QStringLiteral("2 行目")));
    EXPECT_EQ(test.GetRejectValueIndex(), WaterShapeTest::kReject);
    // The id manager must hand back the very row object in the table, not merely one with an equal
    // id.
    EXPECT_EQ(GetCurrentIdManager()->FindObject(test.GetData(1)->GetId()), test.GetData(1));
}

TEST_F(SimpleTestTest, LinePositionsAndMovingRowsToTheEnd)
{
    for (int lines : {1, 3, 2, 1}) {
        TSimpleData* row = test.AppendData();
        row->SetRowCount(lines);
    }
    const int32_t third = test.GetData(2)->GetId();
    EXPECT_EQ(test.GetLineIndex(third, 1), 5);
    EXPECT_EQ(test.GetLineIndex(third, 0), 4);
    EXPECT_EQ(test.GetLineIndex(third, 2), kNoValue);
    EXPECT_EQ(test.GetLineIndex(third, -1), kNoValue);
    EXPECT_EQ(test.GetLineIndex(test.GetData(3)->GetId(), 0), 6);
    EXPECT_EQ(test.GetLineIndex(987654, 0), kNoValue);

    std::vector<int32_t> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(test.GetData(i)->GetId());
    // The moved rows end up in the order the list gives them, not in table order: row 2 comes
    // before row 0, after the untouched rows 1 and 3.
    EXPECT_TRUE(test.MoveDataToEnd({2, 0}));
    std::vector<int32_t> moved;
    for (int i = 0; i < 4; ++i)
        moved.push_back(test.GetData(i)->GetId());
    EXPECT_EQ(moved, (std::vector<int32_t>{ids[1], ids[3], ids[2], ids[0]}));
    // Indices outside the list, and repeated ones, move nothing more.
    EXPECT_TRUE(test.MoveDataToEnd({7, -1, 0, 0}));
    // Index 0 is now ids[1], which goes to the end once. If the repeated 0 were applied again,
    // ids[3] would be last instead.
    EXPECT_EQ(test.GetData(3)->GetId(), ids[1]);
    EXPECT_EQ(test.GetDataCount(), 4);
}

TEST_F(SimpleTestTest, RejectionCountsInATestThatStartedEmpty)
{
    // Made empty (a take-in, a new sheet): no position of "reject" yet.
    ASSERT_EQ(test.GetRejectValueIndex(), kNoValue);
    TSite* site = AddSite(QStringLiteral("A"));
    AddRow(test, AddSample(site, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    AddRow(test, AddSample(site, QStringLiteral("2"), QStringLiteral("2.0"), QStringLiteral("3.0")));
    // The value index comes first and the row index second, so this ticks row 1.
    test.SetBoolValue(WaterShapeTest::kReject, 1, true);
    EXPECT_FALSE(test.IsDataRejected(0));
    EXPECT_TRUE(test.IsDataRejected(1));
    // The table has two rows, so index 2 is past the end and counts as not rejected.
    EXPECT_FALSE(test.IsDataRejected(2));
    std::vector<int> rows;
    // The ticked row 1 is left out, and the return value equals the number of indices collected.
    EXPECT_EQ(test.GetDataIndicesOfLayer(kNoValue, true, rows), 1);
    EXPECT_EQ(rows, std::vector<int>{0});
    // An empty reject value counts as rejected.
    test.SetValue(WaterShapeTest::kReject, 0, TValiant());
    EXPECT_TRUE(test.IsDataRejected(0));
}

TEST_F(SimpleTestTest, TidyingKeepsRowsWithSamplesAndSortsBySiteAndDepth)
{
    // B is added before A on purpose: the expected order below puts B's rows first, so sites sort
    // in the order they were added and not by name.
    TSite* b = AddSite(QStringLiteral("B"));
    TSite* a = AddSite(QStringLiteral("A"));
    TSampleId* existing = AddSample(a, QStringLiteral("A2"), QStringLiteral("3.0"), QStringLiteral("4.0"));
    // Makes a row as a user would type it: it has a site and a name but no sample yet. An empty
    // text leaves that value unset instead of storing a blank. The reject tick is set separately
    // by the caller, on the last row, so that call must come before the next append.
    const auto typedRow = [&](TSite* site, const char* name, const char* top, const char* bottom,
                              const char* water = "12.5") {
        TSimpleData* row = test.AppendData();
        row->SetSiteId(site->GetId());
        row->SetValue(1, TValiant(QString::fromLatin1(name)));
        if (*top)
            row->SetValue(2, Fix(QString::fromLatin1(top), 5));
        if (*bottom)
            row->SetValue(3, Fix(QString::fromLatin1(bottom), 5));
        if (*water)
            row->SetValue(WaterShapeTest::kWater, Fix(QString::fromLatin1(water), 1));
        return row;
    };
    AddRow(test, AddSample(a, QStringLiteral("A1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    AddRow(test, AddSample(b, QStringLiteral("B2"), QStringLiteral("3.0"), QStringLiteral("4.0")));
    AddRow(test, AddSample(b, QStringLiteral("B0"), QString(), QString()));
    AddRow(test, AddSample(b, QStringLiteral("B1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    // Has a water value but only the upper depth. One missing depth is enough to drop a row that
    // has no sample.
    typedRow(a, "X", "1.5", "");
    TSimpleData* typed = typedRow(a, "A2", "3.0", "4.0");
    typedRow(a, "N", "5.0", "6.0");
    // Both depths and nothing more (the unticked reject is nothing): dropped,
    // as is a ticked row without depths.
    typedRow(a, "E", "7.0", "8.0", "");
    test.SetBoolValue(WaterShapeTest::kReject, test.GetDataCount() - 1, false);
    typedRow(b, "T", "", "", "");
    test.SetBoolValue(WaterShapeTest::kReject, test.GetDataCount() - 1, true);
    // A sample's row with no value at all stays: nobody was asked.
    AddRow(test, AddSample(b, QStringLiteral("B5"), QString(), QString()));
    // A tick is a value.
    typedRow(b, "R", "5.0", "6.0", "");
    test.SetBoolValue(WaterShapeTest::kReject, test.GetDataCount() - 1, true);

    // Afterwards the table counts as complete although B0 and B5 have no depths, since their
    // samples are enough.
    EXPECT_FALSE(test.IsAllDataComplete());
    ASSERT_TRUE(test.RemoveIncompleteData());
    EXPECT_TRUE(test.IsAllDataComplete());
    // Within a site the rows go by depth, and those without depths come last in their former
    // order: B1 at 1.0, B2 at 3.0, R at 5.0, then B0 and B5.
    EXPECT_EQ(SampleNames(test),
              (QStringList{QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("R"), QStringLiteral("B0"),
                           QStringLiteral("B5"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("N")}));
    // The sample without depths kept its row and values.
    EXPECT_EQ(test.GetData(3)->GetSample()->GetSampleName(), QStringLiteral("B0"));
    // The typed row took the existing sample; the new name made a sample.
    EXPECT_EQ(typed->GetSample(), existing);
    EXPECT_EQ(test.GetData(7)->GetSample()->GetSampleName(), QStringLiteral("N"));
    // Six samples were added by hand (A2, A1, B2, B0, B1, B5), and tidying made two more, for N
    // and R. The typed A2 reuses its sample, and a dropped row must leave none behind.
    EXPECT_EQ(GetCurrentSampleIdManager()->GetSampleCount(), 8);
    for (const char* gone : {"X", "E"})
        EXPECT_EQ(GetCurrentSampleIdManager()->FindSampleBySiteAndName(a->GetId(), QString::fromLatin1(gone)), nullptr);
    EXPECT_EQ(GetCurrentSampleIdManager()->FindSampleBySiteAndName(b->GetId(), QStringLiteral("T")), nullptr);
}

TEST_F(SimpleTestTest, DeletingTheRowsOfASite)
{
    // Sites A and B both have a sample named "1", so only the site can tell their rows apart. A's
    // rows are the first and the last, so the deletion also has to cope with rows that aren't
    // adjacent.
    TSite* a = AddSite(QStringLiteral("A"));
    TSite* b = AddSite(QStringLiteral("B"));
    TSite* empty = AddSite(QStringLiteral("C"));
    AddRow(test, AddSample(a, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    AddRow(test, AddSample(b, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    AddRow(test, AddSample(a, QStringLiteral("2"), QStringLiteral("2.0"), QStringLiteral("3.0")));
    test.DeleteDataOfSite(empty);
    EXPECT_EQ(test.GetDataCount(), 3);
    test.DeleteDataOfSite(a);
    ASSERT_EQ(test.GetDataCount(), 1);
    EXPECT_EQ(test.GetData(0)->GetSite(), b);
    EXPECT_NE(test.FindDataOfSample(test.GetData(0)->GetSampleId()), nullptr);
    EXPECT_EQ(test.FindDataOfSample(987654), nullptr);
    EXPECT_EQ(test.FindData(987654), nullptr);
}

TEST_F(SimpleTestTest, ValuesFromTheDeliveredFiles)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    TSimpleData* read =
        AddRow(test, AddSample(site, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    TSimpleData* blank =
        AddRow(test, AddSample(site, QStringLiteral("2"), QStringLiteral("2.0"), QStringLiteral("3.0")));
    TSimpleData* unreadable =
        AddRow(test, AddSample(site, QStringLiteral("3"), QStringLiteral("3.0"), QStringLiteral("4.0")));
    // This row has no sample and no delivered record, so a take-in finds nothing for it.
    TSimpleData* loose = test.AppendData();
    // Each row starts with 9.9, so that a value left alone can be told from one that was blanked
    // or replaced.
    for (TSimpleData* row : {read, blank, unreadable, loose})
        row->SetValue(WaterShapeTest::kWater, Fix(QStringLiteral("9.9"), 1));

    original::TProject* project =
        GetCurrentOriginalManager()->FindProject(GetCurrentProjectSiteManager()->GetProject(0)->GetId());
    ASSERT_NE(project, nullptr);
    original::TBoring* boring = project->AddBoring(site->GetId());
    // Ties a delivered file to a row through the row's id. An ASSERT in here leaves only the
    // lambda, not the test case, so after a failure the case goes on to the next file.
    const auto store = [&](TSimpleData* row, const QString& name, const QByteArray& content) {
        original::TTest* record = boring->AddTest(QStringLiteral("A1203"), name);
        record->SetTestDataId(row->GetId());
        record->SetXmlFile(name);
        QFile file(tempPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closed first so that the content is on disk before the document takes the file in.
        file.close();
        ASSERT_TRUE(document()->AddFileEntry(record->GetXmlEntry(), tempPath(name), true));
    };
    store(read, QStringLiteral("w1.xml"), "<?xml version=\"1.0\"?><r><平均値w>23.4</平均値w></r>");
    // This file has a number, but under a different element name from the one in w1.xml, so the
    // first take-in passes it by and the second, which asks for that name, finds it.
    store(blank, QStringLiteral("w2.xml"), "<?xml version=\"1.0\"?><r><含水比>1</含水比></r>");
    store(unreadable, QStringLiteral("w3.xml"), "<?xml version=\"1.0\"?><r><平均値w>abc</平均値w></r>");

    ASSERT_TRUE(test.TakeInFromOriginals());
    EXPECT_EQ(read->GetValueText(WaterShapeTest::kWater), QStringLiteral("23.4"));
    // Nothing to read leaves the value as it was.
    EXPECT_EQ(blank->GetValueText(WaterShapeTest::kWater), QStringLiteral("9.9"));
    EXPECT_EQ(unreadable->GetValueText(WaterShapeTest::kWater), QStringLiteral("9.9"));
    EXPECT_EQ(loose->GetValueText(WaterShapeTest::kWater), QStringLiteral("9.9"));

    // Now the caller gives the element names. The file of the blank row has the first one, and its
    // 1 is shown as 1.0 with the one decimal of the column. The file of the first row has neither
    // name, so 23.4 stays.
    ASSERT_TRUE(
        test.TakeInValuesFromOriginals({QStringLiteral("含水比"), QStringLiteral("なし")}, WaterShapeTest::kWater,
                                       TTakeInBrought::Everything()));
    EXPECT_EQ(blank->GetValueText(WaterShapeTest::kWater), QStringLiteral("1.0"));
    EXPECT_EQ(read->GetValueText(WaterShapeTest::kWater), QStringLiteral("23.4"));
}

TEST_F(SimpleTestTest, AWorkingCopyAddsRowsOfItsKind)
{
    TTempSimpleTest copy(test);
    EXPECT_EQ(copy.GetId(), test.GetId());
    EXPECT_EQ(copy.GetCode(), QStringLiteral("A1203"));
    TSimpleData* row = copy.AppendData();
    ASSERT_EQ(row->GetValueCount(), 8);
    EXPECT_EQ(row->GetValueKey(WaterShapeTest::kWater), QStringLiteral("water_content"));
    EXPECT_EQ(row->GetValue(WaterShapeTest::kWater).GetType(), 3);
    EXPECT_EQ(row->GetValue(WaterShapeTest::kWater).GetDecimals(), 1);
    EXPECT_EQ(row->GetTestId(), test.GetId());
    // The added line brings one more value with it: the row goes from 8 values to 9.
    row->AddSubLine(true);
    EXPECT_EQ(row->GetRowCount(), 2);
    EXPECT_EQ(row->GetValueCount(), 9);
    // A copy of the copy keeps the formats.
    auto again = std::static_pointer_cast<TTempSimpleTest>(copy.Clone());
    EXPECT_EQ(again->AppendData()->GetValueKey(WaterShapeTest::kWater), QStringLiteral("water_content"));
    // A working copy holds and adds rows, but these three calls throw on it instead of quietly
    // doing nothing.
    EXPECT_THROW(copy.BuildDataKeys(), quarn::EQuarnError);
    EXPECT_THROW(copy.TakeInFromOriginals(), quarn::EQuarnError);
    EXPECT_THROW(copy.BuildTestColumns(), quarn::EQuarnError);
}

TEST_F(SimpleTestTest, WriteBackLeavesEveryIdNamingTheEditedTest)
{
    TSite* site = AddSite(QStringLiteral("A"));
    AddRow(test, AddSample(site, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    AddRow(test, AddSample(site, QStringLiteral("2"), QStringLiteral("2.0"), QStringLiteral("3.0")));
    TIdManager* ids = GetCurrentIdManager();
    // Ids are noted from the copy before the write-back and kept outside the block, so they can
    // still be looked up once the copy is destroyed.
    std::vector<int32_t> rowIds;
    {
        auto copy = std::make_shared<TTempSimpleTest>(test);
        // Made with tracking on, the copy took the ids over.
        EXPECT_EQ(ids->FindObject(test.GetId()), copy.get());
        // Removing the first row and appending one leaves two again: the old second row and a new
        // one. So the write-back has to handle a lost, a kept and an added row at once.
        copy->DeleteData(0);
        copy->AppendData()->SetValue(WaterShapeTest::kWater, Fix(QStringLiteral("5.5"), 1));
        for (int i = 0; i < copy->GetDataCount(); ++i)
            rowIds.push_back(copy->GetData(i)->GetId());
        copy->WriteBack(test);
        ASSERT_EQ(test.GetDataCount(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(test.GetData(i)->GetId(), rowIds[static_cast<size_t>(i)]);
        EXPECT_EQ(test.GetData(1)->GetValueText(WaterShapeTest::kWater), QStringLiteral("5.5"));
        // The row must belong to the edited table by now, since an owner pointing at the copy
        // would dangle after this block.
        EXPECT_EQ(static_cast<TSimpleData*>(test.GetData(1))->GetOwner(), &test);
    }
    // The copy is gone; every id still names an object, of the edited test.
    EXPECT_EQ(ids->FindObject(test.GetId()), &test);
    // Destroying the copy must not take the ids away with it, including that of the row first made
    // in the copy.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ids->FindObject(rowIds[static_cast<size_t>(i)]), test.GetData(i));
}

} // namespace
} // namespace orgtest
