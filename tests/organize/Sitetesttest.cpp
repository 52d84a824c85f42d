// The Lugeon and field permeability tests: rows from boring logs and from
// ground-test files, the re-reading after a take-in, layers, the stored form
// (also the stand-in's) and the readers of the delivered formats.

#include "Insitutestsupport.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Site.h"
#include "values/Depthrecord.h"
#include "organize/Lugeontest.h"
#include "organize/Permeabilitytest.h"
#include "organize/Standintest.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <vector>

using organize::TLugeonTest;
using organize::TPermeabilityTest;
using organize::TSiteTest;
using organize::TSiteTestData;

namespace orgtest {

namespace {

// The depth is handed over as decimal text, so a bound such as "15.01" does not pass through a
// double on the test's side. The text is read as Latin-1, which suits plain digits, not the
// Japanese strings used further down.
quarn::TDepth D(const char* text)
{
    return quarn::TDepth(QString::fromLatin1(text));
}

// Joins the paths without looking whether the file is there. A wrong relative path therefore shows
// up where the file is opened or the site is added, not here.
QString dataDir(const QString& root, const QString& relative)
{
    return QDir(root).filePath(QStringLiteral("GeoFUKUI_jiban-opendata/data/") + relative);
}

// A ground-test file with the title block and the given test information.
QByteArray groundTest(const QString& root, const QString& code, const QString& top, const QString& bottom,
                      const QString& information)
{
    // The four texts are filled in by one arg() call, so a percent sign inside one of them is not
    // taken for another place marker. The root name goes in twice, into the DOCTYPE and the
    // opening tag, and must match the closing tag added below.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE %1 SYSTEM \"X.DTD\">\r\n"
                                  "<%1><標題情報><試験コード>%2</試験コード><位置情報><地点名>B-1</地点名>"
                                  "<上端深度>%3</上端深度><下端深度>%4</下端深度></位置情報></標題情報>")
                       .arg(root, code, top, bottom);
    // The call to arg() binds to the closing tag alone. The information is joined on unformatted,
    // so its text may hold a percent sign followed by a digit without being changed.
    text += information + QStringLiteral("</%1>\r\n").arg(root);
    // The bytes have to be UTF-8, since the declaration at the head of the text says so and the
    // element names are Japanese.
    return text.toUtf8();
}

// A Lugeon record of a delivered boring log as its text says, read apart from
// the program's readers.
struct DeliveredLugeon {
    // The fields stay text because the tests compare digits: as numbers "0.140" and "0.14" would
    // be equal and a lost zero would go unseen.
    QString top;
    QString bottom;
    // "1" marks the value as a Lugeon value; with another kind the test below looks for it in the
    // converted column instead.
    QString kind;
    QString value;
    QString pressure;
};

// One forward pass: a record's start tag clears the current record, its child elements fill it and
// its end tag stores it. A file that can't be opened gives an empty list, and broken XML ends the
// loop with the records closed up to there. A caller must therefore check how many records it got,
// or its loop over them may pass without testing a thing.
std::vector<DeliveredLugeon> DeliveredLugeons(const QString& path)
{
    std::vector<DeliveredLugeon> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return records;
    QXmlStreamReader xml(&file);
    DeliveredLugeon current;
    while (!xml.atEnd()) {
        xml.readNext();
        // The record is stored at its end tag, when its children have been read whatever their
        // order. The children's names begin with the same word, so the name is compared in full.
        if (xml.isEndElement() && xml.name() == u"ルジオン試験")
            records.push_back(current);
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        if (name == u"ルジオン試験") {
            // Starting from an empty record keeps a field that this record leaves out from showing
            // the text of the record before it.
            current = DeliveredLugeon();
        } else if (name == u"ルジオン試験_上端深度") {
            // readElementText() moves the reader on to the child's own end tag, so the next
            // readNext() goes on with the following sibling. Blanks around the text are cut off
            // here so that the comparison is about the digits.
            current.top = xml.readElementText().trimmed();
        } else if (name == u"ルジオン試験_下端深度") {
            current.bottom = xml.readElementText().trimmed();
        } else if (name == u"ルジオン試験_ルジオン値区分") {
            current.kind = xml.readElementText().trimmed();
        } else if (name == u"ルジオン試験_ルジオン値") {
            current.value = xml.readElementText().trimmed();
        } else if (name == u"ルジオン試験_限界圧力") {
            current.pressure = xml.readElementText().trimmed();
        }
    }
    return records;
}

} // namespace

// Fixture shared by the Lugeon and the permeability tests. TakeInLog() and AddTestRow() make rows
// that know their site and source, and for a log row its depth range, but hold no results. The
// results arrive with TakeInFromOriginals() or, for a single sheet, ReadTestFile(), so a value
// found afterwards was read from the stored log or sheet and not planted by the helper.
class SiteTestTest : public InsituTest {
protected:
    template <typename T> T* Test(const QString& code)
    {
        return dynamic_cast<T*>(organize()->GetOrCreateTest(code));
    }
    TLugeonTest* Lugeon() { return Test<TLugeonTest>(QStringLiteral("B1323")); }
    // This one object also holds the sheets of the codes B1321 and B1322. What kind a sheet is can
    // be told from the row's own GetCode(), not from the code asked for here.
    TPermeabilityTest* Permeability() { return Test<TPermeabilityTest>(QStringLiteral("B1314")); }

    // The take-in's rows of a boring log: one per record with a depth or a
    // value.
    void TakeInLog(TSite* site)
    {
        quarn::TBoringLog log;
        // A failed ASSERT leaves this helper but not the test that called it. The caller then goes
        // on with no rows for the log and notices it by its own row counts.
        ASSERT_TRUE(ReadLog(site, log));
        for (const quarn::TLugeon& record : log.Records.Lugeons) {
            // A record with a value but no depths still gets a row, and so does one with a single
            // depth. The loop for the permeability records below follows the same rule with the
            // coefficient as its value.
            if (record.TopDepth.IsNoValue() && record.Depth.IsNoValue() && record.LugeonValue.IsNoValue())
                continue;
            // The Lugeon value and the critical pressure of the record are left out on purpose of
            // the row made here: they have to come from the stored log when the test is re-read.
            // The range must be set, because it is what ties a row to its record in the log.
            TSiteTestData* row = Lugeon()->AddTakenInData(ecSiteTestSource::bed);
            row->SetSiteId(site->GetId());
            row->RefreshFromSample();
            row->SetDepthRange(record.TopDepth, record.Depth);
        }
        for (const quarn::TPermeability& record : log.Records.Permeabilities) {
            if (record.TopDepth.IsNoValue() && record.Depth.IsNoValue() && record.Coefficient.IsNoValue())
                continue;
            TSiteTestData* row = Permeability()->AddTakenInData(ecSiteTestSource::bed);
            row->SetSiteId(site->GetId());
            row->RefreshFromSample();
            row->SetDepthRange(record.TopDepth, record.Depth);
        }
    }

    // A "test" row of the site linked to the stored file, as the take-in of
    // one ground-test file makes it.
    TSiteTestData* AddTestRow(TSiteTest* test, TSite* site, const QString& code, const QByteArray& content)
    {
        // No depth range is set, unlike for a log's row: a sheet's row gets its range from the
        // title block or the method block when the file is read.
        TSiteTestData* row = dynamic_cast<TSiteTestData*>(test->NewData());
        row->SetUserInput(false);
        row->SetSiteId(site->GetId());
        row->RefreshFromSample();
        TOriginalManager* originals = GetCurrentOriginalManager();
        // The boring's record is looked up first and made, with its project, if there is none yet.
        // Several sheets of one site thus hang under one boring, which the test of the method
        // blocks relies on when it counts five records there.
        original::TBoring* boring = originals->FindBoring(site->GetId());
        if (!boring) {
            original::TProject* project =
                originals->FindProject(GetCurrentProjectSiteManager()->GetProject(0)->GetId());
            if (!project)
                project = originals->AddProject(GetCurrentProjectSiteManager()->GetProject(0)->GetId());
            boring = project->AddBoring(site->GetId());
        }
        // The counter is raised before use, so the first sheet of a test is TS000001.XML and the
        // second TS000002.XML. Different names keep a later sheet from overwriting the file of an
        // earlier one.
        const QString name = QStringLiteral("TS%1.XML").arg(++files_, 6, 10, QLatin1Char('0'));
        original::TTest* record = boring->AddTest(code, name);
        // The row's id is the link between row and file: FindTest() with the site's id and this id
        // gives the record back. Without it the re-reading would have no way from the row to its
        // sheet.
        record->SetTestDataId(row->GetId());
        record->SetXmlFile(name);
        const QString path = tempPath(name);
        QFile file(path);
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function that returns a pointer. A failure here is reported, yet the helper still hands
        // back the row.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Closing writes out what QFile still holds in its buffer. It has to come before
        // AddFileEntry(), which is given the path and not the open file.
        file.close();
        EXPECT_TRUE(document()->AddFileEntry(record->GetXmlEntry(), path, true));
        return row;
    }

    // Number of the last sheet written. GoogleTest builds a new fixture for each test, so the
    // numbering starts over with every test.
    int files_ = 0;
};

TEST_F(SiteTestTest, LugeonRowsOfARealDelivery)
{
    PELORUM_REQUIRE_REALDATA(root);
    for (int i = 1; i <= 3; ++i) {
        // The width of 4 filled with zeros gives BED0001.XML to BED0003.XML. The same name serves
        // as the site's name, and the lookups below find a row's log by it.
        const QString name = QStringLiteral("BED%1.XML").arg(i, 4, 10, QLatin1Char('0'));
        TSite* site = AddBoringSite(name, QDir(dataDir(root, QStringLiteral("18000234650901407/DATA"))).filePath(name));
        ASSERT_NE(site, nullptr);
        TakeInLog(site);
    }
    TLugeonTest* test = Lugeon();
    ASSERT_TRUE(test->TakeInFromOriginals());
    test->AfterLoad();
    ASSERT_EQ(test->GetDataCount(), 30);
    int lugeon = 0;
    int converted = 0;
    for (int i = 0; i < test->GetDataCount(); ++i) {
        // A filled cell adds 1 and an empty one 0. The two sums, 14 and 16, make up the 30 rows,
        // as a record's kind sends its one value to one of the two columns.
        lugeon += !test->GetValue(TLugeonTest::kLugeonValue, i).IsEmpty();
        converted += !test->GetValue(TLugeonTest::kCoLugeonValue, i).IsEmpty();
        EXPECT_EQ(test->GetSiteTestData(i)->GetSource(), ecSiteTestSource::bed);
    }
    EXPECT_EQ(lugeon, 14);
    EXPECT_EQ(converted, 16);
    // The first row of 21-B-90.
    TSiteTestData* first = nullptr;
    for (int i = 0; i < test->GetDataCount() && !first; ++i) {
        TSiteTestData* row = test->GetSiteTestData(i);
        if (row->GetSite()->GetName() == u"BED0002.XML")
            first = row;
    }
    ASSERT_NE(first, nullptr);
    // Positions 1 and 2 are the top and the bottom of the range. The value's own text is written
    // with five decimals, while the depth's text has the two of the log. The length below is
    // worked out from them: 15.35 - 11.60 = 3.75.
    EXPECT_EQ(first->GetValueText(1), QStringLiteral("11.60000"));
    EXPECT_EQ(first->GetValue(2).ToDepth().GetText(), QStringLiteral("15.35"));
    EXPECT_EQ(first->GetValueText(TLugeonTest::kLength), QStringLiteral("3.75"));
    EXPECT_EQ(first->GetValueText(TLugeonTest::kLugeonValue), QStringLiteral("15.10"));
    EXPECT_EQ(first->GetValueText(TLugeonTest::kLimitPressure), QStringLiteral("1.000"));

    // Every Lugeon value and critical pressure with the digits the logs
    // deliver, in the row and in its list cell: 0.75 is no 0.8, 0.04 no
    // 0.0, 0.140 no 0.14 and 0.000 no 0.00.
    int checked = 0;
    QStringList values;
    // Both lists gather what was really compared. They serve to prove afterwards that the delivery
    // holds the awkward numbers, and the pressures are compared once more after reopening.
    QStringList pressures;
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("BED%1.XML").arg(i, 4, 10, QLatin1Char('0'));
        for (const DeliveredLugeon& record :
             DeliveredLugeons(QDir(dataDir(root, QStringLiteral("18000234650901407/DATA"))).filePath(name))) {
            SCOPED_TRACE(QString(name + u' ' + record.top).toStdString());
            // The row is sought by its site's name and its range, so the check does not depend on
            // the order in which the take-in leaves the rows. Should two rows match, the later one
            // is taken.
            int found = -1;
            for (int r = 0; r < test->GetDataCount(); ++r) {
                TSiteTestData* row = test->GetSiteTestData(r);
                quarn::TDepth top;
                quarn::TDepth bottom;
                row->GetDepthRange(top, bottom);
                // The ranges are compared by raw value and not by text, as only the results are
                // under test for their digits here.
                if (row->GetSite()->GetName() == name && top.GetRawValue() == quarn::TDepth(record.top).GetRawValue() &&
                    bottom.GetRawValue() == quarn::TDepth(record.bottom).GetRawValue())
                    found = r;
            }
            ASSERT_GE(found, 0);
            // The position is used for the row's text and the column name for the list cell, and
            // both have to be chosen by the same kind. Kind "1" means lugeon_value, another kind
            // co_lugeon_value.
            const int position = record.kind == u"1" ? TLugeonTest::kLugeonValue : TLugeonTest::kCoLugeonValue;
            EXPECT_EQ(test->GetSiteTestData(found)->GetValueText(position), record.value);
            EXPECT_EQ(test->GetCellText(test->FindColumn(record.kind == u"1" ? QStringLiteral("lugeon_value")
                                                                              : QStringLiteral("co_lugeon_value")),
                                        found),
                      record.value);
            EXPECT_EQ(test->GetSiteTestData(found)->GetValueText(TLugeonTest::kLimitPressure), record.pressure);
            EXPECT_EQ(test->GetCellText(test->FindColumn(QStringLiteral("limit_pressure")), found), record.pressure);
            values.append(test->GetSiteTestData(found)->GetValueText(position));
            pressures.append(record.pressure);
            ++checked;
        }
    }
    // Guards the loop above: if the logs could not be read apart from the program, the list would
    // be empty and the comparisons would pass without having been made.
    EXPECT_EQ(checked, 30);
    EXPECT_TRUE(values.contains(QStringLiteral("0.75")));
    EXPECT_TRUE(values.contains(QStringLiteral("0.04")));
    // These pressures differ in their trailing zeros and in their number of decimals. If the
    // delivery lacked them, the loop above would say little about kept digits.
    for (const char* pressure : {"0.140", "1.000", "0.000", "0.065", "0.600"})
        EXPECT_TRUE(pressures.contains(QString::fromLatin1(pressure))) << pressure;

    // Saved and reopened: every row keeps its own site, and takes the
    // layer of its range.
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    // The reopened project has its own test object, so the rows are taken from it and not through
    // the pointer used before saving.
    TLugeonTest* back = Lugeon();
    ASSERT_EQ(back->GetDataCount(), 30);
    QStringList reopened;
    for (int i = 0; i < back->GetDataCount(); ++i) {
        ASSERT_NE(back->GetSiteTestData(i)->GetSite(), nullptr);
        reopened.append(back->GetSiteTestData(i)->GetValueText(TLugeonTest::kLimitPressure));
    }
    // Both lists are sorted because the order after reopening need not be that of the files.
    // Repeated pressures stay in the lists, so a doubled or lost row still makes them differ.
    reopened.sort();
    pressures.sort();
    EXPECT_EQ(reopened, pressures);
    TSite* site = back->GetSiteTestData(0)->GetSite();
    TLayer* layer = GetCurrentDataManager()->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("Rock"));
    // The depth of a bound is the lower end of its layer. One bound at 100.00 puts the whole range
    // of the first row into "Rock".
    std::vector<quarn::TDepthIntObject> bounds(1);
    bounds[0].Depth = D("100.00");
    bounds[0].Value = layer->GetId();
    ASSERT_TRUE(site->SetLayerDepths(bounds));
    // The layers are changed behind the back of rows that are already loaded. The broadcast tells
    // the tests about the site, and the row is expected to carry the new layer right after it,
    // with no further loading.
    organize()->BroadcastSiteChanged(2, site->GetId());
    EXPECT_EQ(back->GetSiteTestData(0)->GetLayerKey(), layer->GetId());
    std::vector<int> indices;
    // The selection by layer must agree with the key just checked, so at least the first row has
    // to be in it.
    back->GetDataIndicesOfLayer(layer->GetId(), true, indices);
    EXPECT_FALSE(indices.empty());
}

TEST_F(SiteTestTest, AGroundTestFileWinsOverTheBoringLogRow)
{
    // An empty list gives a log without blow counts. The site is needed, but no record of its log
    // takes part in what is tested here.
    std::vector<SptGroup> none;
    TSite* site = AddBoringSiteFromXml(QStringLiteral("B-1"), SptLogXml(none));
    ASSERT_NE(site, nullptr);
    TLugeonTest* test = Lugeon();
    // Makes the row of a log by hand, in the steps of TakeInLog(), so that the ranges can be
    // chosen freely without writing a log that holds them.
    auto bedRow = [&](const char* top, const char* bottom) {
        TSiteTestData* row = test->AddTakenInData(ecSiteTestSource::bed);
        row->SetSiteId(site->GetId());
        row->RefreshFromSample();
        row->SetDepthRange(D(top), D(bottom));
        return row;
    };
    bedRow("10.00", "15.00");
    // Differs from the sheet's range by 0.01 at the bottom. It must survive, which shows that a
    // log's row gives way to a sheet for the same range and not for one that is merely close.
    bedRow("10.00", "15.01");
    // The length and the converted value are delivered as empty elements: the first can be worked
    // out from the range, the second can't and has to stay empty.
    const QString results =
        QStringLiteral("<試験情報><試験条件><試験区間の長さ></試験区間の長さ></試験条件><試験結果>"
                       "<最大注水圧力>1.50</最大注水圧力><ルジオン値>3.2</ルジオン値><換算ルジオン値></換算ルジオン値>"
                       "<限界圧力>0.80</限界圧力></試験結果></試験情報>");
    AddTestRow(test, site, QStringLiteral("B1323"),
               groundTest(QStringLiteral("ルジオン試験データシート情報"), QStringLiteral("B1323"),
                          QStringLiteral("10.00"), QStringLiteral("15.00"), results));
    ASSERT_TRUE(test->TakeInFromOriginals());
    // Three rows went in, two from the log and one from the sheet. The row for 10.00 to 15.00 has
    // gone, leaving 10.00 to 15.01 at index 0 and the sheet's row after it.
    ASSERT_EQ(test->GetDataCount(), 2);
    EXPECT_EQ(test->GetSiteTestData(0)->GetValue(2).ToDepth().GetText(), QStringLiteral("15.01"));
    TSiteTestData* row = test->GetSiteTestData(1);
    EXPECT_EQ(row->GetSource(), ecSiteTestSource::test);
    // The sheet leaves its length empty, so it comes from the title's range: 15.00 - 10.00 = 5.00.
    EXPECT_EQ(row->GetValueText(TLugeonTest::kLength), QStringLiteral("5.00"));
    EXPECT_EQ(row->GetValueText(TLugeonTest::kMaxPressure), QStringLiteral("1.50"));
    EXPECT_EQ(row->GetValueText(TLugeonTest::kLugeonValue), QStringLiteral("3.2"));
    EXPECT_TRUE(row->GetValue(TLugeonTest::kCoLugeonValue).IsEmpty());
}

// A Lugeon sheet's values keep the digits delivered, with one decimal at
// least; a number too long for all its places keeps as many as it can hold.
TEST_F(SiteTestTest, LugeonSheetValuesKeepTheirDigits)
{
    std::vector<SptGroup> none;
    TSite* site = AddBoringSiteFromXml(QStringLiteral("B-1"), SptLogXml(none));
    TLugeonTest* test = Lugeon();
    // "12" gains a decimal and becomes "12.0", while "0.755" keeps its three. "123.123456789" is
    // cut to seven decimals with rounding, since the eighth digit is an 8, and gives
    // "123.1234568". A text that is no number gives an empty value and not a zero.
    const struct {
        const char* delivered;
        const char* kept;
    } cases[] = {
        {"0.04", "0.04"}, {"0.75", "0.75"}, {"3.2", "3.2"},           {"12", "12.0"},
        {"0.755", "0.755"}, {"123.123456789", "123.1234568"}, {"", ""}, {"abc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delivered);
        const QString value = QString::fromUtf8(c.delivered);
        // The same text goes into both value elements, as the marker %1 stands in the template
        // twice and one arg() fills both.
        TSiteTestData* row = AddTestRow(
            test, site, QStringLiteral("B1323"),
            groundTest(QStringLiteral("ルジオン試験データシート情報"), QStringLiteral("B1323"), QStringLiteral("1.00"),
                       QStringLiteral("2.00"),
                       QStringLiteral("<試験情報><試験結果><ルジオン値>%1</ルジオン値><換算ルジオン値>%1</換算ルジオン値>"
                                      "</試験結果></試験情報>")
                           .arg(value)));
        // ReadTestFile() reads one row's sheet without the sorting and replacing of a full
        // take-in. The rows of the earlier cases, which have the same range, therefore don't
        // disturb this one.
        ASSERT_TRUE(test->ReadTestFile(row));
        EXPECT_EQ(row->GetValueText(TLugeonTest::kLugeonValue), QString::fromUtf8(c.kept));
        EXPECT_EQ(row->GetValueText(TLugeonTest::kCoLugeonValue), QString::fromUtf8(c.kept));
    }
}

TEST_F(SiteTestTest, PermeabilityFilesOfTheThreeFormats)
{
    std::vector<SptGroup> none;
    TSite* site = AddBoringSiteFromXml(QStringLiteral("B-1"), SptLogXml(none));
    TPermeabilityTest* test = Permeability();
    // The code and the information are what goes into the sheet; the fields from top onwards are
    // what the row must show after reading. The method names are Japanese, so the texts are turned
    // into QString as UTF-8.
    struct Case {
        const char* what;
        const char* code;
        const char* info;
        const char* top;
        const char* bottom;
        const char* method;
        const char* length;
        const char* level;
        const char* coefficient;
    };
    // The title block says 2.00 to 2.50 in all these sheets, so that range in a row means the
    // block gave none. In the first case the block's -3.00 and -5.50 win and lose their sign,
    // giving 3.00 and 5.50, and the coefficient is 2.00E-05 from the first block and not 9.00E-01
    // from the second. Coefficients come out with two decimals and a two-digit exponent: 1.31E-004
    // becomes 1.31E-04.
    const Case cases[] = {
        {"B1314 reads 直線勾配法 before 定常法", "B1314",
         "<直線勾配法><直線勾配法_試験条件><直線勾配法_試験区間><直線勾配法_上端深度>-3.00</直線勾配法_上端深度>"
         "<直線勾配法_下端深度>-5.50</直線勾配法_下端深度></直線勾配法_試験区間>"
         "<直線勾配法_試験区間の長さ>2.50</直線勾配法_試験区間の長さ><直線勾配法_平衡水位>-1.20</直線勾配法_平衡水位>"
         "</直線勾配法_試験条件><直線勾配法_試験結果><直線勾配法_透水係数>2.00E-05</直線勾配法_透水係数>"
         "</直線勾配法_試験結果></直線勾配法>"
         "<定常法><定常法_試験条件></定常法_試験条件><定常法_試験結果><定常法_透水係数>9.00E-01</定常法_透水係数>"
         "</定常法_試験結果></定常法>",
         "3.00", "5.50", "単孔を利用した透水試験(直線勾配法)", "2.50", "1.20", "2.00E-05"},
        {"B1314 without an interval keeps the title's range", "b1314",
         "<定常法><定常法_試験条件><定常法_平衡水位>2.620</定常法_平衡水位></定常法_試験条件>"
         "<定常法_試験結果><定常法_透水係数>1.31E-004</定常法_透水係数></定常法_試験結果></定常法>",
         "2.00", "2.50", "単孔を利用した透水試験(定常法)", "0.50", "2.620", "1.31E-04"},
        {"B1321 keeps 位置情報 without block depths", "B1321",
         "<曲線一致法><曲線一致法_試験条件><曲線一致法_試験区間内の平衡水位>-4.00</曲線一致法_試験区間内の平衡水位>"
         "</曲線一致法_試験条件><曲線一致法_試験結果><曲線一致法_透水係数>5.0E-06</曲線一致法_透水係数>"
         "</曲線一致法_試験結果></曲線一致法>",
         "2.00", "2.50", "孔内水位回復法による岩盤の透水試験(曲線一致法)", "0.50", "4.00", "5.00E-06"},
        {"B1322", "B1322",
         "<試験条件><試験区間><試験区間_上端深度>-6.00</試験区間_上端深度><試験区間_下端深度>-7.00</試験区間_下端深度>"
         "</試験区間><試験区間の長さ>-1.00</試験区間の長さ><試験区間内の平衡水位>3.5</試験区間内の平衡水位></試験条件>"
         "<試験結果><透水係数>1.0E-07</透水係数></試験結果>",
         "6.00", "7.00", "注水による岩盤の透水試験", "1.00", "3.50", "1.00E-07"},
        {"B1314 of format 02 names its steady-state block 定常試験", "B1314",
         "<定常試験><定常試験_試験条件><定常試験_試験区間><定常試験_上端深度>-3.00</定常試験_上端深度>"
         "<定常試験_下端深度>-4.00</定常試験_下端深度></定常試験_試験区間>"
         "<定常試験_試験区間の長さ>1.00</定常試験_試験区間の長さ><定常試験_平衡水位>-0.855</定常試験_平衡水位>"
         "</定常試験_試験条件><定常試験_試験結果><定常試験_透水係数>4.23E-004</定常試験_透水係数>"
         "</定常試験_試験結果></定常試験>",
         "3.00", "4.00", "単孔を利用した透水試験(定常試験)", "1.00", "0.855", "4.23E-04"},
        {"B1321 names its depths P_試験区間_上端深度", "B1321",
         "<直線勾配法><直線勾配法_試験条件><直線勾配法_試験区間>"
         "<直線勾配法_試験区間_上端深度>-12.00</直線勾配法_試験区間_上端深度>"
         "<直線勾配法_試験区間_下端深度>-13.50</直線勾配法_試験区間_下端深度></直線勾配法_試験区間>"
         "<直線勾配法_試験区間の長さ>1.50</直線勾配法_試験区間の長さ>"
         "<直線勾配法_試験区間内の平衡水位>-2.10</直線勾配法_試験区間内の平衡水位></直線勾配法_試験条件>"
         "<直線勾配法_試験結果><直線勾配法_透水係数>3.3E-07</直線勾配法_透水係数></直線勾配法_試験結果></直線勾配法>",
         "12.00", "13.50", "孔内水位回復法による岩盤の透水試験(直線勾配法)", "1.50", "2.10", "3.30E-07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSiteTestData* row =
            AddTestRow(test, site, QStringLiteral("B1314"),
                       groundTest(QStringLiteral("透水試験データシート情報"), QString::fromUtf8(c.code),
                                  QStringLiteral("2.00"), QStringLiteral("2.50"),
                                  QStringLiteral("<試験情報>%1</試験情報>").arg(QString::fromUtf8(c.info))));
        test->ReadTestFile(row);
        EXPECT_EQ(row->GetValue(1).ToDepth().GetText(), QString::fromUtf8(c.top));
        EXPECT_EQ(row->GetValue(2).ToDepth().GetText(), QString::fromUtf8(c.bottom));
        EXPECT_EQ(row->GetValueText(TPermeabilityTest::kTestMethod), QString::fromUtf8(c.method));
        EXPECT_EQ(row->GetValueText(TPermeabilityTest::kLength), QString::fromUtf8(c.length));
        EXPECT_EQ(row->GetValueText(TPermeabilityTest::kWaterLevel), QString::fromUtf8(c.level));
        EXPECT_EQ(row->GetValueText(TPermeabilityTest::kPermeability), QString::fromUtf8(c.coefficient));
        // The second case delivers its code in small letters, "b1314", and the row must still give
        // "B1314".
        EXPECT_EQ(row->GetCode(), QString::fromUtf8(c.code).toUpper());
    }
    // The text can also be had from a method number alone, without a row. The number 5 gives the
    // word for an unknown method and not an empty text.
    EXPECT_EQ(TPermeabilityTest::TestMethodText(20), QStringLiteral("湧水圧による岩盤の透水試験方法"));
    EXPECT_EQ(TPermeabilityTest::TestMethodText(5), QStringLiteral("不明"));
}

// A sheet of two method blocks gives a row for each block, as two sheets of
// one block each do: the further row has a stored record of its own for the
// same file, stands after the sheet's first row, and is made once (a project
// saved when such a sheet gave one row gets it at its next re-reading). A
// further row the user deleted is not made again by a re-reading.
TEST_F(SiteTestTest, EveryMethodBlockOfASheetGivesItsRow)
{
    std::vector<SptGroup> none;
    TSite* site = AddBoringSiteFromXml(QStringLiteral("B-1"), SptLogXml(none));
    TPermeabilityTest* test = Permeability();
    // Two blocks with ranges of their own: the first repeats the title's 3.00 to 3.50, the second
    // lies at 5.00 to 5.50. Their signs are mixed, with a negative length in the first and
    // negative depths in the second, and the rows must show them without a sign.
    const QString single = QStringLiteral(
        "<試験情報><直線勾配法><直線勾配法_試験条件><直線勾配法_試験区間><直線勾配法_上端深度>3.00</直線勾配法_上端深度>"
        "<直線勾配法_下端深度>3.50</直線勾配法_下端深度></直線勾配法_試験区間>"
        "<直線勾配法_試験区間の長さ>-0.50</直線勾配法_試験区間の長さ><直線勾配法_平衡水位>-0.900</直線勾配法_平衡水位>"
        "</直線勾配法_試験条件><直線勾配法_試験結果><直線勾配法_透水係数>2.16E-005</直線勾配法_透水係数>"
        "</直線勾配法_試験結果></直線勾配法>"
        "<定常試験><定常試験_試験条件><定常試験_試験区間><定常試験_上端深度>-5.00</定常試験_上端深度>"
        "<定常試験_下端深度>-5.50</定常試験_下端深度></定常試験_試験区間>"
        "<定常試験_試験区間の長さ>0.50</定常試験_試験区間の長さ><定常試験_平衡水位>-1.050</定常試験_平衡水位>"
        "</定常試験_試験条件><定常試験_試験結果><定常試験_透水係数>1.89E-004</定常試験_透水係数>"
        "</定常試験_試験結果></定常試験></試験情報>");
    // Neither block gives depths, so both rows fall back on the title's range, 12.00 to 13.00.
    // They then differ in method, water level and coefficient alone, and neither may be dropped as
    // a double of the other.
    const QString recovery = QStringLiteral(
        "<試験情報><直線勾配法><直線勾配法_試験条件><直線勾配法_試験区間内の平衡水位>-2.10</直線勾配法_試験区間内の平衡水位>"
        "</直線勾配法_試験条件><直線勾配法_試験結果><直線勾配法_透水係数>3.3E-07</直線勾配法_透水係数></直線勾配法_試験結果>"
        "</直線勾配法><曲線一致法><曲線一致法_試験条件><曲線一致法_試験区間内の平衡水位>-2.20</曲線一致法_試験区間内の平衡水位>"
        "</曲線一致法_試験条件><曲線一致法_試験結果><曲線一致法_透水係数>4.0E-07</曲線一致法_透水係数></曲線一致法_試験結果>"
        "</曲線一致法></試験情報>");
    TSiteTestData* two = AddTestRow(test, site, QStringLiteral("B1314"),
                                    groundTest(QStringLiteral("透水試験データシート情報"), QStringLiteral("B1314"),
                                               QStringLiteral("3.00"), QStringLiteral("3.50"), single));
    // The ids are kept so that the checks can tell the row made with the sheet from the one added
    // for its second block. The first block has to stay with the row that was there already.
    const int32_t twoId = two->GetId();
    const int32_t alone = AddTestRow(test, site, QStringLiteral("B1314"),
                                     groundTest(QStringLiteral("透水試験データシート情報"), QStringLiteral("B1314"),
                                                QStringLiteral("8.00"), QStringLiteral("9.00"),
                                                QStringLiteral("<試験情報><定常法><定常法_試験条件></定常法_試験条件>"
                                                               "<定常法_試験結果><定常法_透水係数>1.0E-05</定常法_透水係数>"
                                                               "</定常法_試験結果></定常法></試験情報>")))
                              ->GetId();
    const int32_t rock = AddTestRow(test, site, QStringLiteral("B1314"),
                                    groundTest(QStringLiteral("透水試験データシート情報"), QStringLiteral("B1321"),
                                               QStringLiteral("12.00"), QStringLiteral("13.00"), recovery))
                             ->GetId();
    struct Row {
        const char* top;
        const char* bottom;
        const char* level;
        const char* coefficient;
    };
    // The three sheets have 2, 1 and 2 blocks, which makes five rows. A sheet's further row
    // follows directly on its first one, so the rows of the second sheet begin at index 2 and
    // those of the third at index 3.
    const Row expected[] = {
        {"3.00", "3.50", "0.900", "2.16E-05"}, {"5.00", "5.50", "1.050", "1.89E-04"},
        {"8.00", "9.00", "", "1.00E-05"},     {"12.00", "13.00", "2.10", "3.30E-07"},
        {"12.00", "13.00", "2.20", "4.00E-07"},
    };
    TOriginalManager* originals = GetCurrentOriginalManager();
    // The first pass has to make the two further rows, the second has to find them again. A
    // re-reading that took the blocks for new ones would give seven rows in the second pass.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(test->TakeInFromOriginals());
        ASSERT_EQ(test->GetDataCount(), 5);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            TSiteTestData* row = test->GetSiteTestData(i);
            EXPECT_EQ(row->GetValue(1).ToDepth().GetText(), QString::fromLatin1(expected[i].top));
            EXPECT_EQ(row->GetValue(2).ToDepth().GetText(), QString::fromLatin1(expected[i].bottom));
            EXPECT_EQ(row->GetValueText(TPermeabilityTest::kWaterLevel), QString::fromLatin1(expected[i].level));
            EXPECT_EQ(row->GetValueText(TPermeabilityTest::kPermeability), QString::fromLatin1(expected[i].coefficient));
            EXPECT_EQ(row->GetSource(), ecSiteTestSource::test);
            EXPECT_EQ(row->GetSiteKey(), site->GetId());
        }
        EXPECT_EQ(test->GetSiteTestData(0)->GetId(), twoId);
        EXPECT_EQ(test->GetSiteTestData(2)->GetId(), alone);
        EXPECT_EQ(test->GetSiteTestData(3)->GetId(), rock);
        // Every row names its block, the row of a sheet of one block too.
        EXPECT_EQ(test->GetSiteTestData(0)->GetValueText(TPermeabilityTest::kTestMethod),
                  QStringLiteral("単孔を利用した透水試験(直線勾配法)"));
        EXPECT_EQ(test->GetSiteTestData(1)->GetValueText(TPermeabilityTest::kTestMethod),
                  QStringLiteral("単孔を利用した透水試験(定常試験)"));
        EXPECT_EQ(test->GetSiteTestData(2)->GetValueText(TPermeabilityTest::kTestMethod),
                  QStringLiteral("単孔を利用した透水試験(定常法)"));
        EXPECT_EQ(test->GetSiteTestData(3)->GetValueText(TPermeabilityTest::kTestMethod),
                  QStringLiteral("孔内水位回復法による岩盤の透水試験(直線勾配法)"));
        EXPECT_EQ(test->GetSiteTestData(4)->GetValueText(TPermeabilityTest::kTestMethod),
                  QStringLiteral("孔内水位回復法による岩盤の透水試験(曲線一致法)"));
        // Each row has its own record; the records of one sheet name its file.
        const original::TTest* first = originals->FindTest(site->GetId(), twoId);
        // The further row was made by the take-in and not by AddTestRow(), so finding a record
        // under its id shows that the take-in stored one for it.
        const original::TTest* further = originals->FindTest(site->GetId(), test->GetSiteTestData(1)->GetId());
        ASSERT_NE(first, nullptr);
        ASSERT_NE(further, nullptr);
        EXPECT_NE(first, further);
        // Two records share one file entry. Whoever removes or replaces such a file has to reckon
        // with the other row that reads from it.
        EXPECT_EQ(further->GetXmlEntry(), first->GetXmlEntry());
        EXPECT_EQ(further->GetCode(), first->GetCode());
        // Three records come from AddTestRow() and two from the take-in. The number must stay five
        // in the second pass as well.
        EXPECT_EQ(first->GetOwner()->GetTestCount(), 5);
    }

    // Deleted by the user, the further row stays deleted.
    test->DeleteData(1);
    ASSERT_TRUE(test->TakeInFromOriginals());
    // The row of the second block was at index 1; with it gone, the sheet of one block moves up
    // from index 2 to 1.
    ASSERT_EQ(test->GetDataCount(), 4);
    EXPECT_EQ(test->GetSiteTestData(1)->GetId(), alone);
    // There are still five records for four rows: deleting the row leaves its record in place. A
    // re-reading that wants to know whether a block has had its row before can tell it from there,
    // so the record must not be cleared away with the row.
    EXPECT_EQ(originals->FindTest(site->GetId(), twoId)->GetOwner()->GetTestCount(), 5);
}

TEST_F(SiteTestTest, RealPermeabilityFilesAndLogs)
{
    PELORUM_REQUIRE_REALDATA(root);
    TPermeabilityTest* test = Permeability();
    std::vector<SptGroup> none;
    TSite* site = AddBoringSiteFromXml(QStringLiteral("B.H26-2"), SptLogXml(none));
    struct Case {
        const char* file;
        const char* top;
        const char* bottom;
        const char* length;
        const char* level;
    };
    // A null pointer means that the field is not checked for this file, not that it should be
    // empty. Such a file still has to give a top depth, which is checked for every case.
    const Case cases[] = {
        {"18000230651401952/TEST/BRG0002/TS000001.XML", "9.00", "9.50", "0.50", "1.700"},
        {"18000230651401952/TEST/BRG0002/TS000002.XML", nullptr, nullptr, nullptr, "1.700"},
        {"18000230652004105/TEST/BRG0004/TS000001.XML", "2.00", "2.50", nullptr, nullptr},
        {"18000210542031650/TEST/BRG0001/TS000001.XML", "3.00", "4.00", "1.00", "0.855"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QFile file(dataDir(root, QString::fromUtf8(c.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The sheet's bytes are stored unchanged under a new name, so files from different
        // deliveries that are both called TS000001.XML don't collide.
        TSiteTestData* row = AddTestRow(test, site, QStringLiteral("B1314"), file.readAll());
        test->ReadTestFile(row);
        if (c.top) {
            EXPECT_EQ(row->GetValue(1).ToDepth().GetText(), QString::fromUtf8(c.top));
            EXPECT_EQ(row->GetValue(2).ToDepth().GetText(), QString::fromUtf8(c.bottom));
        }
        if (c.length) {
            EXPECT_EQ(row->GetValueText(TPermeabilityTest::kLength), QString::fromUtf8(c.length));
        }
        if (c.level) {
            EXPECT_EQ(row->GetValueText(TPermeabilityTest::kWaterLevel), QString::fromUtf8(c.level));
        }
        EXPECT_FALSE(row->GetValue(1).IsEmpty());
    }
    // No take-in has run yet, so the rows still stand in the order of the table: index 0 is its
    // first file and index 3 its last.
    TSiteTestData* first = test->GetSiteTestData(0);
    EXPECT_EQ(first->GetValueText(TPermeabilityTest::kPermeability), QStringLiteral("1.31E-04"));
    // Two sheets of one interval, one block each, name their blocks.
    EXPECT_EQ(first->GetValueText(TPermeabilityTest::kTestMethod), QStringLiteral("単孔を利用した透水試験(定常法)"));
    EXPECT_EQ(test->GetSiteTestData(1)->GetValueText(TPermeabilityTest::kTestMethod),
              QStringLiteral("単孔を利用した透水試験(直線勾配法)"));
    // The steady-state block of format 02 ("定常試験") gives its coefficient.
    TSiteTestData* last = test->GetSiteTestData(3);
    EXPECT_EQ(last->GetValueText(TPermeabilityTest::kPermeability), QStringLiteral("4.23E-04"));
    EXPECT_FALSE(last->GetValueText(TPermeabilityTest::kTestMethod).isEmpty());

    // The "bed" rows of 18000210451704803.
    for (const char* name : {"BED0002.XML", "BED0004.XML"}) {
        TSite* boring = AddBoringSite(QString::fromLatin1(name),
                                      QDir(dataDir(root, QStringLiteral("18000210451704803/DATA")))
                                          .filePath(QString::fromLatin1(name)));
        ASSERT_NE(boring, nullptr);
        TakeInLog(boring);
    }
    ASSERT_TRUE(test->TakeInFromOriginals());
    // The sheets read above are rows of the same test and may change in number with the take-in.
    // The log's rows are therefore picked out by source, in list order, with BED0002 before
    // BED0004.
    std::vector<TSiteTestData*> bed;
    for (int i = 0; i < test->GetDataCount(); ++i) {
        if (test->GetSiteTestData(i)->GetSource() == ecSiteTestSource::bed)
            bed.push_back(test->GetSiteTestData(i));
    }
    ASSERT_EQ(bed.size(), 2u);
    EXPECT_EQ(bed[0]->GetValue(1).ToDepth().GetText(), QStringLiteral("9.00"));
    EXPECT_EQ(bed[0]->GetValue(2).ToDepth().GetText(), QStringLiteral("9.70"));
    EXPECT_EQ(bed[0]->GetValueText(TPermeabilityTest::kTestMethod), QStringLiteral("非定常法(注水法)"));
    // Matches the range just checked: 9.70 - 9.00 = 0.70.
    EXPECT_EQ(bed[0]->GetValueText(TPermeabilityTest::kLength), QStringLiteral("0.70"));
    EXPECT_EQ(bed[0]->GetValueText(TPermeabilityTest::kPermeability), QStringLiteral("3.00E-05"));
    EXPECT_EQ(bed[1]->GetValue(1).ToDepth().GetText(), QStringLiteral("4.00"));
    EXPECT_EQ(bed[1]->GetValueText(TPermeabilityTest::kTestMethod), QStringLiteral("現場透水試験"));
    EXPECT_EQ(bed[1]->GetValueText(TPermeabilityTest::kLength), QStringLiteral("0.50"));
    EXPECT_EQ(bed[1]->GetValueText(TPermeabilityTest::kPermeability), QStringLiteral("3.58E-04"));
}

// 18000210542031650: five borings with a single-borehole sheet of format 02
// each, three of them of the steady-state block "定常試験" alone, two (BV-3
// and BV-4) of "直線勾配法" and "定常試験", and logs that give the same
// intervals. One row per method block, the sheet's, with the block's
// coefficient and water level, through every re-reading.
// 18000187001690041's BED0001, of a format that gives the coefficient in
// cm/s, delivers a coefficient of 0: zero in m/s as well, shown as zero and
// not as 0.00E-02.
TEST_F(SiteTestTest, ARealLogsZeroPermeabilityIsZero)
{
    PELORUM_REQUIRE_REALDATA(root);
    TSite* site = AddBoringSite(
        QStringLiteral("BED0001.XML"),
        QDir(dataDir(root, QStringLiteral("18000187001690041/DATA"))).filePath(QStringLiteral("BED0001.XML")));
    ASSERT_NE(site, nullptr);
    TakeInLog(site);
    TPermeabilityTest* test = Permeability();
    ASSERT_TRUE(test->TakeInFromOriginals());
    // Zero must not be mistaken for a missing value: the record gives its row, and the coefficient
    // is shown and not left blank.
    ASSERT_EQ(test->GetDataCount(), 1);
    TSiteTestData* row = test->GetSiteTestData(0);
    EXPECT_EQ(row->GetValue(1).ToDepth().GetText(), QStringLiteral("5.50"));
    EXPECT_EQ(row->GetValueText(TPermeabilityTest::kPermeability), QStringLiteral("0.00E+00"));
    EXPECT_EQ(test->GetCellText(test->FindColumn(QStringLiteral("permeability")), 0), QStringLiteral("0.00E+00"));
    // Checks the number itself apart from its text, since a tiny value left over from the
    // conversion could be hidden by the rounding to two decimals.
    EXPECT_EQ(row->GetValue(TPermeabilityTest::kPermeability).ToDouble(), 0.0);
}

TEST_F(SiteTestTest, PermeabilitySheetsOfFormat02AgainstTheirDeliveredValues)
{
    PELORUM_REQUIRE_REALDATA(root);
    TPermeabilityTest* test = Permeability();
    const QString delivery = dataDir(root, QStringLiteral("18000210542031650"));
    // What one method block of a sheet must give. The level holds the size without the sign, as
    // the row shows it.
    struct Block {
        const char* top;
        const char* bottom;
        const char* coefficient;
        const char* level;  // as delivered: -0.855, -1.050
        const char* method; // each row names its block
    };
    struct Case {
        int boring;
        std::vector<Block> blocks; // in the sheet's order
    };
    const char* const single = "単孔を利用した透水試験(定常試験)";
    // The order of the blocks counts. In boring 3 the block at 4.00 comes before the one at 3.00,
    // so sorting a sheet's rows by depth would fail here. In boring 4 both blocks have the range
    // 3.00 to 3.50, and the rows can be told apart by their order, method and results but not by
    // depth.
    const Case cases[] = {
        {1, {{"3.00", "4.00", "4.23E-04", "0.855", single}}},
        {2, {{"5.00", "6.00", "7.64E-05", "3.160", single}}},
        {3,
         {{"4.00", "4.50", "6.41E-06", "0.400", "単孔を利用した透水試験(直線勾配法)"},
          {"3.00", "3.50", "1.86E-04", "1.050", "単孔を利用した透水試験(定常試験)"}}},
        {4,
         {{"3.00", "3.50", "2.16E-05", "0.900", "単孔を利用した透水試験(直線勾配法)"},
          {"3.00", "3.50", "1.89E-04", "1.050", "単孔を利用した透水試験(定常試験)"}}},
        {5, {{"3.00", "3.50", "1.86E-04", "1.050", single}}},
    };
    // Runs alongside the table: sites[k] belongs to cases[k]. A failed ASSERT in the loop ends the
    // test, so the two can't get out of step.
    std::vector<TSite*> sites;
    for (const Case& c : cases) {
        const QString bed = QStringLiteral("BED%1.XML").arg(c.boring, 4, 10, QLatin1Char('0'));
        TSite* site = AddBoringSite(bed, QDir(delivery).filePath(QStringLiteral("DATA/") + bed));
        ASSERT_NE(site, nullptr);
        TakeInLog(site);
        // A boring's log and its sheet are matched by number: boring 3 has DATA/BED0003.XML and
        // TEST/BRG0003/TS000001.XML.
        QFile file(QDir(delivery).filePath(QStringLiteral("TEST/BRG%1/TS000001.XML").arg(c.boring, 4, 10, QLatin1Char('0'))));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        AddTestRow(test, site, QStringLiteral("B1314"), file.readAll());
        sites.push_back(site);
    }
    // In the first pass the log's rows are still there to be replaced and the further rows are to
    // be made. The second pass starts from that result and must leave it as it is.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(test->TakeInFromOriginals());
        for (size_t k = 0; k < std::size(cases); ++k) {
            const Case& c = cases[k];
            SCOPED_TRACE(c.boring);
            std::vector<TSiteTestData*> rows;
            for (int i = 0; i < test->GetDataCount(); ++i) {
                TSiteTestData* row = test->GetSiteTestData(i);
                if (row->GetSiteKey() == sites[k]->GetId() && row->GetSource() == ecSiteTestSource::test)
                    rows.push_back(row);
            }
            // Has to stop the test on a difference, because the loop below uses the row's index to
            // reach into the blocks.
            ASSERT_EQ(rows.size(), c.blocks.size());
            for (size_t b = 0; b < rows.size(); ++b) {
                SCOPED_TRACE(b);
                const Block& block = c.blocks[b];
                EXPECT_EQ(rows[b]->GetValue(1).ToDepth().GetText(), QString::fromLatin1(block.top));
                EXPECT_EQ(rows[b]->GetValue(2).ToDepth().GetText(), QString::fromLatin1(block.bottom));
                EXPECT_EQ(rows[b]->GetValueText(TPermeabilityTest::kPermeability), QString::fromLatin1(block.coefficient));
                EXPECT_EQ(rows[b]->GetValueText(TPermeabilityTest::kWaterLevel), QString::fromLatin1(block.level));
                EXPECT_EQ(rows[b]->GetValueText(TPermeabilityTest::kTestMethod), QString::fromUtf8(block.method));
            }
            // No log row is left beside a sheet's row of its interval.
            for (int i = 0; i < test->GetDataCount(); ++i) {
                TSiteTestData* row = test->GetSiteTestData(i);
                if (row->GetSiteKey() != sites[k]->GetId() || row->GetSource() != ecSiteTestSource::bed)
                    continue;
                quarn::TDepth top;
                quarn::TDepth bottom;
                row->GetDepthRange(top, bottom);
                // The log's row is held against each block of the sheet, not just the first, since
                // a further block may have the range that the log gives. A log row with a range no
                // block has would be allowed to stay.
                for (const Block& block : c.blocks)
                    EXPECT_FALSE(top.GetText() == QLatin1String(block.top) && bottom.GetText() == QLatin1String(block.bottom));
            }
        }
    }
}

// A sheet's row replaces the log's row of its interval only with what it
// holds: a value the sheet leaves empty comes from the log's record of the
// interval, also at a later re-reading, when the log's row is gone; a value
// the sheet gives stays the sheet's.
TEST_F(SiteTestTest, ASheetRowTakesWhatItLacksFromTheLogOfItsInterval)
{
    // The log gives a converted value of 0.04 (kind 2) with a pressure of 0.065 for 5.50 to 10.00,
    // and a coefficient of 2.5E-05 for 3.00 to 4.00. The sheets below have the same ranges but
    // leave some of these values out.
    const QString core = QStringLiteral(
        "<ルジオン試験><ルジオン試験_試験番号>1</ルジオン試験_試験番号><ルジオン試験_上端深度>5.50</ルジオン試験_上端深度>"
        "<ルジオン試験_下端深度>10.00</ルジオン試験_下端深度><ルジオン試験_圧力管理方法コード>2</ルジオン試験_圧力管理方法コード>"
        "<ルジオン試験_圧力最大スケール>1</ルジオン試験_圧力最大スケール>"
        "<ルジオン試験_注入量最大スケール>25</ルジオン試験_注入量最大スケール>"
        "<ルジオン試験_圧力開始点>0.000</ルジオン試験_圧力開始点><ルジオン試験_注入量開始点>0.00</ルジオン試験_注入量開始点>"
        "<ルジオン試験_ルジオン値区分>2</ルジオン試験_ルジオン値区分><ルジオン試験_ルジオン値>0.04</ルジオン試験_ルジオン値>"
        "<ルジオン試験_限界圧力>0.065</ルジオン試験_限界圧力></ルジオン試験>"
        "<透水試験><透水試験_上端深度>3.00</透水試験_上端深度><透水試験_下端深度>4.00</透水試験_下端深度>"
        "<透水試験_試験コード>1</透水試験_試験コード><透水試験_透水係数>2.5E-05</透水試験_透水係数></透水試験>");
    TSite* site = AddBoringSiteFromXml(QStringLiteral("B-1"), CoreLogXml(core));
    ASSERT_NE(site, nullptr);
    TakeInLog(site);
    TLugeonTest* lugeon = Lugeon();
    TPermeabilityTest* permeability = Permeability();
    // Makes sure that the log's rows exist before the sheets come in; otherwise their absence
    // later would prove nothing.
    ASSERT_EQ(lugeon->GetDataCount(), 1);
    ASSERT_EQ(permeability->GetDataCount(), 1);

    // The Lugeon sheet gives the Lugeon value and the critical pressure, not
    // the converted value; another sheet is of an interval the log lacks.
    TSiteTestData* lugeonRow = AddTestRow(
        lugeon, site, QStringLiteral("B1323"),
        groundTest(QStringLiteral("ルジオン試験データシート情報"), QStringLiteral("B1323"), QStringLiteral("5.50"),
                   QStringLiteral("10.00"),
                   QStringLiteral("<試験情報><試験結果><最大注水圧力>1.50</最大注水圧力><ルジオン値>0.75</ルジオン値>"
                                  "<換算ルジオン値></換算ルジオン値><限界圧力>0.80</限界圧力></試験結果></試験情報>")));
    // The log has no record for 20.00 to 25.00, so nothing may be filled in here. A value in this
    // row would have come from the record of the wrong interval.
    TSiteTestData* alone = AddTestRow(
        lugeon, site, QStringLiteral("B1323"),
        groundTest(QStringLiteral("ルジオン試験データシート情報"), QStringLiteral("B1323"), QStringLiteral("20.00"),
                   QStringLiteral("25.00"),
                   QStringLiteral("<試験情報><試験結果><最大注水圧力>1.00</最大注水圧力><ルジオン値></ルジオン値>"
                                  "</試験結果></試験情報>")));
    // The permeability sheet leaves its coefficient empty.
    TSiteTestData* permeabilityRow = AddTestRow(
        permeability, site, QStringLiteral("B1314"),
        groundTest(QStringLiteral("単孔を利用した透水試験データシート情報"), QStringLiteral("B1314"),
                   QStringLiteral("3.00"), QStringLiteral("4.00"),
                   QStringLiteral("<試験情報><定常法><定常法_試験条件><定常法_試験区間><定常法_上端深度>-3.00</定常法_上端深度>"
                                  "<定常法_下端深度>-4.00</定常法_下端深度></定常法_試験区間>"
                                  "<定常法_平衡水位>-1.20</定常法_平衡水位></定常法_試験条件><定常法_試験結果>"
                                  "<定常法_透水係数></定常法_透水係数></定常法_試験結果></定常法></試験情報>")));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The pointers to the sheets' rows were taken before the re-reading and are used after it.
        // The take-in thus has to fill the rows it finds and may not put new objects in their
        // place.
        ASSERT_TRUE(lugeon->TakeInFromOriginals());
        ASSERT_TRUE(permeability->TakeInFromOriginals());
        // The log's rows are gone after the first re-reading.
        ASSERT_EQ(lugeon->GetDataCount(), 2);
        ASSERT_EQ(permeability->GetDataCount(), 1);
        EXPECT_EQ(lugeonRow->GetValueText(TLugeonTest::kMaxPressure), QStringLiteral("1.50"));
        EXPECT_EQ(lugeonRow->GetValueText(TLugeonTest::kLugeonValue), QStringLiteral("0.75"));
        // Taken from the log, because the sheet's element for the converted value is empty. In the
        // second pass there is no log row left to copy from, so the value has to be looked up in
        // the log's record again.
        EXPECT_EQ(lugeonRow->GetValueText(TLugeonTest::kCoLugeonValue), QStringLiteral("0.04"));
        // Both sources give a critical pressure, 0.80 in the sheet and 0.065 in the log, and the
        // sheet's must stand.
        EXPECT_EQ(lugeonRow->GetValueText(TLugeonTest::kLimitPressure), QStringLiteral("0.80"));
        EXPECT_EQ(lugeonRow->GetValueText(TLugeonTest::kLength), QStringLiteral("4.50"));
        EXPECT_EQ(alone->GetValueText(TLugeonTest::kMaxPressure), QStringLiteral("1.00"));
        EXPECT_TRUE(alone->GetValue(TLugeonTest::kLugeonValue).IsEmpty());
        EXPECT_TRUE(alone->GetValue(TLugeonTest::kLimitPressure).IsEmpty());
        EXPECT_EQ(alone->GetValueText(TLugeonTest::kLength), QStringLiteral("5.00"));
        // The sheet's coefficient is empty and the log's 2.5E-05 steps in, written with two
        // decimals. The water level beside it is the sheet's own -1.20 without its sign.
        EXPECT_EQ(permeabilityRow->GetValueText(TPermeabilityTest::kPermeability), QStringLiteral("2.50E-05"));
        EXPECT_EQ(permeabilityRow->GetValueText(TPermeabilityTest::kWaterLevel), QStringLiteral("1.20"));
        // The sheet's method wins over the log's.
        EXPECT_EQ(permeabilityRow->GetValueText(TPermeabilityTest::kTestMethod),
                  QStringLiteral("単孔を利用した透水試験(定常法)"));
    }
}

// A log's Lugeon value and critical pressure reach the row with the digits
// the log writes, never fewer than the column's: the log's own three decimals
// of the pressure neither add zeros to "0.14" nor take one from "0.140".
TEST_F(SiteTestTest, ALogsLugeonResultsKeepTheirDeliveredDigits)
{
    // The value has one decimal at least and the pressure two: "12" with "1" becomes "12.0" with
    // "1.00", and two zeros become "0.0" and "0.00". Longer numbers keep their places, so "0.0655"
    // is not shortened to the three decimals usual in a log.
    const struct {
        const char* value;
        const char* pressure;
        const char* shownValue;
        const char* shownPressure;
    } cases[] = {
        {"0.75", "0.140", "0.75", "0.140"},
        {"3.5", "0.14", "3.5", "0.14"},
        {"15.10", "1.000", "15.10", "1.000"},
        {"12", "1", "12.0", "1.00"},
        {"1.234", "0.0655", "1.234", "0.0655"},
        {"100.00", "0.000", "100.00", "0.000"},
        {"0", "0", "0.0", "0.00"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(std::string(c.value) + " " + c.pressure);
        // The Lugeon value is written with a blank on either side, so the test also covers that
        // such padding does not reach the row or spoil the number.
        const QString core =
            QStringLiteral("<ルジオン試験><ルジオン試験_試験番号>1</ルジオン試験_試験番号><ルジオン試験_上端深度>5.50</"
                           "ルジオン試験_上端深度>"
                           "<ルジオン試験_下端深度>10.00</ルジオン試験_下端深度><ルジオン試験_圧力管理方法コード>2</"
                           "ルジオン試験_圧力管理方法コード>"
                           "<ルジオン試験_圧力最大スケール>1</ルジオン試験_圧力最大スケール>"
                           "<ルジオン試験_注入量最大スケール>25</ルジオン試験_注入量最大スケール>"
                           "<ルジオン試験_圧力開始点>0.000</ルジオン試験_圧力開始点><ルジオン試験_注入量開始点>0.00</"
                           "ルジオン試験_注入量開始点>"
                           "<ルジオン試験_ルジオン値区分>1</ルジオン試験_ルジオン値区分><ルジオン試験_ルジオン値> %1 "
                           "</ルジオン試験_ルジオン値>"
                           "<ルジオン試験_限界圧力>%2</ルジオン試験_限界圧力></ルジオン試験>")
                .arg(QString::fromLatin1(c.value), QString::fromLatin1(c.pressure));
        // The cases share one test object, whose rows pile up from case to case. A site of its own
        // for each case lets the search below find the right row by the site's key.
        TSite* site = AddBoringSiteFromXml(QStringLiteral("B-%1").arg(i), CoreLogXml(core));
        ASSERT_NE(site, nullptr);
        TakeInLog(site);
        TLugeonTest* test = Lugeon();
        ASSERT_TRUE(test->TakeInFromOriginals());
        int index = -1;
        for (int r = 0; r < test->GetDataCount(); ++r) {
            if (test->GetSiteTestData(r)->GetSiteKey() == site->GetId())
                index = r;
        }
        ASSERT_GE(index, 0);
        TSiteTestData* row = test->GetSiteTestData(index);
        EXPECT_EQ(row->GetValueText(TLugeonTest::kLugeonValue), QString::fromLatin1(c.shownValue));
        // The list cell is checked beside the row's text, as a column with a fixed number of
        // decimals could still cut or pad the digits there.
        EXPECT_EQ(test->GetCellText(test->FindColumn(QStringLiteral("lugeon_value")), index),
                  QString::fromLatin1(c.shownValue));
        EXPECT_EQ(row->GetValueText(TLugeonTest::kLimitPressure), QString::fromLatin1(c.shownPressure));
        EXPECT_EQ(test->GetCellText(test->FindColumn(QStringLiteral("limit_pressure")), index),
                  QString::fromLatin1(c.shownPressure));
    }
}

TEST_F(SiteTestTest, SelectionByDataSetAndLayer)
{
    TSite* one = AddSite(QStringLiteral("B-1"));
    TSite* two = AddSite(QStringLiteral("B-2"));
    TLayer* a = GetCurrentDataManager()->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("A"));
    TLayer* b = GetCurrentDataManager()->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("B"));
    for (TSite* site : {one, two}) {
        // Two layers with their lower ends: A reaches down to 5.00 and B from there to 10.00. Both
        // sites get the same layers, so that the site alone decides in the selection by data set.
        std::vector<quarn::TDepthIntObject> bounds(2);
        bounds[0].Depth = D("5.00");
        bounds[0].Value = a->GetId();
        bounds[1].Depth = D("10.00");
        bounds[1].Value = b->GetId();
        site->SetLayerDepths(bounds);
    }
    // The two objects have different types, so the list has to name their common base class for
    // the loop to take them.
    for (TSiteTest* test : std::initializer_list<TSiteTest*>{Permeability(), Lugeon()}) {
        SCOPED_TRACE(test->GetCode().toStdString());
        struct RowCase {
            TSite* site;
            const char* top;
            const char* bottom;
            bool reject;
            bool enabled;
        };
        // Row 0 lies in A and row 1 in B. Row 2 belongs to the other site, row 3 is rejected and
        // row 4 is switched off. Row 5 runs from 4.00 to 6.00 across the bound at 5.00. The
        // numbers in the expected lists are these positions.
        for (const RowCase& r : {RowCase{one, "1.00", "2.00", false, true}, RowCase{one, "6.00", "7.00", false, true},
                                 RowCase{two, "1.00", "2.00", false, true}, RowCase{one, "2.00", "3.00", true, true},
                                 RowCase{one, "3.00", "4.00", false, false}, RowCase{one, "4.00", "6.00", false, true}}) {
            TSiteTestData* row = test->AddTakenInData(ecSiteTestSource::bed);
            row->SetSiteId(r.site->GetId());
            row->RefreshFromSample();
            row->SetDepthRange(D(r.top), D(r.bottom));
            // The column is sought by name, since the two kinds of test need not have it at the
            // same position.
            row->SetIntValue(test->FindValueIndex(QStringLiteral("reject"), 0), r.reject ? 1 : 0);
            row->SetEnabled(r.enabled);
        }
        test->AfterLoad();
        group::TGroup* set = GetCurrentGroupManager()->AddGroup();
        // The data set holds the first site alone, which keeps row 2 out of both selections.
        set->AddSite(one->GetId());
        std::vector<int> indices;
        // Of the rows of this site, row 0 alone remains: row 5 reaches out of A and does not count
        // as lying in it, and rows 3 and 4 drop out although their ranges are in A.
        test->GetDataIndicesOfGroupLayer(set->GetId(), a->GetId(), true, indices);
        EXPECT_EQ(indices, (std::vector<int>{0}));
        // Without a layer given, the layer plays no part, so rows 1 and 5 join in. The rejected
        // and the disabled row stay out here too. The call is expected to replace the list from
        // before and not to add to it, or 0 would appear twice.
        test->GetDataIndicesOfGroupLayer(set->GetId(), quarn::NoValueInt, true, indices);
        EXPECT_EQ(indices, (std::vector<int>{0, 1, 5}));
    }
}

TEST_F(SiteTestTest, StandInRowsKeepTheirIdsAndAreFilled)
{
    PELORUM_REQUIRE_REALDATA(root);
    int32_t id = 0;
    {
        FactoryScope standIn(45, TTestFactory());
        TSite* boring = AddBoringSite(QStringLiteral("BED0002.XML"),
                                      QDir(dataDir(root, QStringLiteral("18000210451704803/DATA")))
                                          .filePath(QStringLiteral("BED0002.XML")));
        auto* test = dynamic_cast<organize::TStandInTest*>(organize()->GetOrCreateTest(QStringLiteral("B1314")));
        ASSERT_NE(test, nullptr);
        auto* row = static_cast<organize::TSimpleData*>(test->NewData());
        row->SetUserInput(false);
        row->SetSiteId(boring->GetId());
        row->RefreshFromSample();
        // The column "source" is set up before its index is looked up further down.
        row->DefineValueFormat(QStringLiteral("source"), 10, 0, 0);
        // The row is given its range, source, comment and rejection but no coefficient. A
        // coefficient seen after reopening must therefore have been fetched from the log, whose
        // record has this range of 9.00 to 9.70.
        row->SetValue(row->FindValueIndex(QStringLiteral("st_depth")), quarn::TValiant(quarn::TFixFloat(quarn::TDepth(QStringLiteral("9.00")))));
        row->SetValue(row->FindValueIndex(QStringLiteral("ed_depth")), quarn::TValiant(quarn::TFixFloat(quarn::TDepth(QStringLiteral("9.70")))));
        row->SetValueText(row->FindValueIndex(QStringLiteral("source")), QStringLiteral("bed"));
        row->SetValueText(row->FindValueIndex(QStringLiteral("comment")), QStringLiteral("メモ"));
        row->SetBoolValue(row->FindValueIndex(QStringLiteral("reject")), true);
        // The id is copied out, because the row is gone once the project is reopened, and later
        // links to the row depend on its id staying the same.
        id = row->GetId();
        ASSERT_TRUE(Save());
    }
    ASSERT_TRUE(Reopen());
    TPermeabilityTest* test = Permeability();
    ASSERT_EQ(test->GetDataCount(), 1);
    TSiteTestData* row = test->GetSiteTestData(0);
    EXPECT_EQ(row->GetId(), id);
    EXPECT_FALSE(row->IsUserInput());
    EXPECT_EQ(row->GetSource(), ecSiteTestSource::bed);
    ASSERT_NE(row->GetSite(), nullptr);
    // This is the log's coefficient, filled in on loading without a call to TakeInFromOriginals()
    // from the test.
    EXPECT_EQ(row->GetValueText(TPermeabilityTest::kPermeability), QStringLiteral("3.00E-05"));
    // What the user did to the row, here the rejection and the comment, must come through the
    // change of class along with the id.
    EXPECT_TRUE(test->IsDataRejected(0));
    EXPECT_EQ(test->GetValue(test->FindValueIndex(QStringLiteral("comment"), 0), 0).Format(), QStringLiteral("メモ"));
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    row = Permeability()->GetSiteTestData(0);
    EXPECT_FALSE(row->IsStandInRow());
    EXPECT_EQ(row->GetId(), id);
    EXPECT_EQ(row->GetValueText(TPermeabilityTest::kPermeability), QStringLiteral("3.00E-05"));
}

TEST_F(SiteTestTest, AnUnreadableRowCostsOnlyItself)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    TLugeonTest* test = Lugeon();
    // Three rows with different tops, so that one can be spoiled in the middle with a good one on
    // either side.
    for (const char* top : {"1.00", "2.00", "3.00"}) {
        TSiteTestData* row = test->AddTakenInData(ecSiteTestSource::bed);
        row->SetSiteId(site->GetId());
        row->RefreshFromSample();
        row->SetDepthRange(D(top), D("4.00"));
    }
    quarn::TXmlData xml;
    // Save() writes below a node that exists already, so an otherwise empty document is parsed
    // first to have a root.
    xml.Parse(QStringLiteral("<root/>"), quarn::XmlEncodingUtf8);
    ASSERT_TRUE(test->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("lugeon"));
    quarn::TXmlNode* rows = element->FindChild(QStringLiteral("data"));
    // Index 1 is the middle row. A reader that stopped at the bad row would return one row and not
    // two.
    quarn::TXmlNode* second = rows->GetChild(1);
    // Two "site_id": the base one and the row's own after "datas".
    int siteIds = 0;
    // Counts the children with this name by adding 1 for each match. Whoever looks up "site_id" by
    // name alone has to bear in mind that a row holds it twice.
    for (int i = 0; i < second->GetCount(); ++i)
        siteIds += second->GetChild(i)->name == u"site_id";
    EXPECT_EQ(siteIds, 2);
    for (int i = 0; i < second->GetCount(); ++i) {
        if (second->GetChild(i)->name == u"test_id") {
            // Taking away "test_id" makes the row unreadable. The loop must stop here, as deleting
            // a child moves the later ones down by one.
            second->DeleteChild(i);
            break;
        }
    }
    // A separate object reads the changed XML, so the three rows still held by the project's test
    // can't be mistaken for rows read back.
    TLugeonTest back;
    // Reading succeeds as a whole in spite of the spoiled row. The loss is reported by a single
    // warning, and the rows before and after it are kept.
    ASSERT_TRUE(ReadAsLoaded(back, element));
    EXPECT_EQ(back.GetDataCount(), 2);
    EXPECT_EQ(back.LoadWarnings().size(), 1);
}

} // namespace orgtest
