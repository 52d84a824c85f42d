// The laboratory data sheets of the real deliveries taken in the way a
// single test file is: its summary, the site of its folder, the sample of
// its number and depths, the sheet stored as the site's delivered test, one
// row per sheet, then every table re-read from the stored sheets.

#include "Labotestsupport.h"

#include "boringlog/Groundtestindex.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "exchange/Testdatasummary.h"
#include "organize/Basicdata.h"
#include "organize/Compactiontest.h"
#include "organize/Consolidationtest.h"
#include "organize/Engineeringclassification.h"
#include "organize/Finefractioncontenttest.h"
#include "organize/Liquidplasticlimittest.h"
#include "organize/Particledensitytest.h"
#include "organize/Particlesizetest.h"
#include "organize/Roompermeabilitytest.h"
#include "organize/Simpletesttable.h"
#include "organize/Watercontenttest.h"
#include "organize/Wetdensitytest.h"
#include "values/Numformat.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <tuple>

namespace orgtest {
namespace {

using organize::TSimpleData;
using organize::TSimpleTest;

// The laboratory codes of the deliveries and how many sheets they hold.
const std::map<QString, int> kSheetCounts{
    {QStringLiteral("A1202"), 379}, {QStringLiteral("A1203"), 426}, {QStringLiteral("A1204"), 473},
    {QStringLiteral("A1205"), 214}, {QStringLiteral("A1210"), 2},   {QStringLiteral("A1211"), 12},
    {QStringLiteral("A1217"), 45},  {QStringLiteral("A1218"), 2},   {QStringLiteral("A1223"), 13},
    {QStringLiteral("A1225"), 102}, {QStringLiteral("B0051"), 456},
};

// Holds the state that one take-in leaves behind. The maps are filled by TakeInAll, so it has to
// run before RowOf is asked for anything. The comparing functions below take the rows map as an
// argument and join the data folder and a key of it to open the delivered sheet again.
class LaboRealDataTest : public LaboTest {
protected:
    // Takes in every sheet of the two folders; path (relative to the data
    // folder) to row id.
    void TakeInAll(const QString& root)
    {
        const QStringList folders{root + QStringLiteral("/GeoFUKUI_jiban-opendata/data"),
                                  root + QStringLiteral("/GeoFUKUI_jiban-opendata-detail-sample")};
        TProjectSiteManager* projects = GetCurrentProjectSiteManager();
        TOriginalManager* originals = GetCurrentOriginalManager();
        original::TProject* project = originals->FindProject(projects->GetProject(0)->GetId());
        // A failed ASSERT in this method leaves the method alone. The failure is recorded, but the
        // test body goes on with whatever was taken in so far.
        ASSERT_NE(project, nullptr);
        for (const QString& folder : folders) {
            QStringList paths;
            QDirIterator it(folder, {QStringLiteral("*.XML"), QStringLiteral("*.xml")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                // XML files outside a TEST folder, or whose names do not start with TS, are passed
                // over here, so they never reach the summary reader.
                if (path.contains(QStringLiteral("/TEST/")) && QFileInfo(path).fileName().startsWith(u"TS"))
                    paths.append(path);
            }
            // QDirIterator promises no order. Sorting the paths makes the order of the rows, and
            // with it the stored file names, the same on each run.
            paths.sort();
            for (const QString& path : paths) {
                quarn::TTestDataIndex summary;
                // An unreadable summary is no failure at this point. It shows later, when the
                // count of its code falls short of kSheetCounts.
                if (!quarn::LoadTestDataSummary(path, summary))
                    continue;
                const QString code = summary.test_code.trimmed().toUpper();
                // Codes not listed are dropped before a site, sample or row is made for them, so
                // they leave no trace in the project. The code is trimmed and in upper case, as
                // the keys of the map are.
                if (!kSheetCounts.count(code))
                    continue;
                ++counts[code];
                // The delivery folder and the sheet's folder name make the site.
                const QString relative = QDir(root).relativeFilePath(path);
                // The first three parts of the path name the delivery, such as
                // GeoFUKUI_jiban-opendata/data/18000103101301603 or
                // GeoFUKUI_jiban-opendata-detail-sample/18000103101301603/BORING. The same
                // delivery in the two folders therefore makes separate sites, and its sheets do
                // not meet in one sample.
                const QString delivery = relative.section(u'/', 0, 2);
                const QString siteName = delivery + u'/' + summary.folder_name;
                // A reference into the map: an unknown name inserts a null pointer, which the
                // block below replaces. The site and its boring are thus made once, at the first
                // sheet of the folder, and FindBoring further down relies on that boring.
                TSite*& site = sites[siteName];
                if (!site) {
                    site = AddSite(siteName);
                    project->AddBoring(site->GetId());
                }
                TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), summary.sample_number);
                // Depths are set only while the sample has neither, so a sheet does not overwrite
                // the range that the sample already holds.
                if (sample->GetStDepth().IsNoValue() && sample->GetEdDepth().IsNoValue())
                    sample->SetDepthRange(summary.top_depth, summary.bottom_depth, kNoValue);
                auto* test = dynamic_cast<TSimpleTest*>(organize()->GetOrCreateTest(code));
                ASSERT_NE(test, nullptr);
                TSimpleData* row = AddDeliveredRow(*test, sample, code);
                original::TBoring* boring = originals->FindBoring(site->GetId());
                // The running number is the count of rows so far, padded to five digits: the first
                // sheet is S00000.XML and the thirteenth S00012.XML. The row must be entered in
                // the map after this, once per sheet, or two sheets would get the same name.
                const QString name = QStringLiteral("S%1.XML").arg(rows.size(), 5, 10, QLatin1Char('0'));
                original::TTest* record = boring->AddTest(code, summary.test_name);
                record->SetTestDataId(row->GetId());
                record->SetSampleId(sample->GetId());
                record->SetXmlFile(name);
                ASSERT_TRUE(document()->AddFileEntry(record->GetXmlEntry(), path, true));
                rows[relative] = row->GetId();
            }
        }
    }

    // The row taken in from a sheet.
    TSimpleData* RowOf(const QString& relative, const QString& code)
    {
        // The ids in the map do not tell their table, so the caller names the code. The result is
        // null for a table that is absent or not a simple test, and for a path that was not taken
        // in. The lookup is done anew on each call, which keeps it usable after the project is
        // reopened.
        auto* test = dynamic_cast<TSimpleTest*>(organize()->GetTestByCode(code).get());
        const auto found = rows.find(relative);
        if (!test || found == rows.end())
            return nullptr;
        return static_cast<TSimpleData*>(test->FindData(found->second));
    }

    // Every cell text of every table, in order.
    QStringList AllCells() const
    {
        QStringList cells;
        for (int t = 0; t < organize()->GetTestCount(); ++t) {
            organize::TBasicTest* test = organize()->GetTest(t);
            // The code stands before the cells of its table, so a table that is missing or has
            // moved shows up as a difference even when it has no rows.
            cells.append(test->GetCode());
            for (int r = 0; r < test->GetDataCount(); ++r) {
                for (int c = 0; c < test->GetColumnCount(); ++c)
                    cells.append(test->GetCellText(c, r));
            }
        }
        return cells;
    }

    // Sheets met per code, raised before the row is made; the test compares them with
    // kSheetCounts.
    std::map<QString, int> counts;
    std::map<QString, TSite*> sites;
    std::map<QString, int32_t> rows;
};

// Names the first cell that differs, not the whole tables.
void ExpectSameCells(const QStringList& cells, const QStringList& expected)
{
    // A difference in size does not end the check. The common part is still searched, so that the
    // failure also names the first cell where the two lists part, if there is one.
    EXPECT_EQ(cells.size(), expected.size());
    for (qsizetype i = 0; i < std::min(cells.size(), expected.size()); ++i) {
        if (cells[i] != expected[i]) {
            ADD_FAILURE() << "cell " << i << ": " << cells[i].toStdString() << " instead of "
                          << expected[i].toStdString();
            return;
        }
    }
}

// The names of the elements of a sheet whose text is -1, once each.
QStringList MinusOneElements(const QString& path)
{
    quarn::TXmlData sheet;
    // An unreadable sheet gives the same empty list as a sheet without any -1. The totals per kind
    // at the end of the test are what would reveal it.
    if (!quarn::LoadXmlFromFile(path, sheet, 0) || !sheet.GetDocumentElement())
        return {};
    QStringList names;
    std::vector<quarn::TXmlNode*> open{sheet.GetDocumentElement()};
    // The open nodes form a stack, so the last child is visited first and the names do not come in
    // document order. The caller only asks whether a name is contained.
    while (!open.empty()) {
        quarn::TXmlNode* node = open.back();
        open.pop_back();
        // The text is compared, not the number, so -1.0 would not count.
        if (node->text.trimmed() == u"-1" && !names.contains(node->name))
            names.append(node->name);
        for (int i = 0; i < node->GetCount(); ++i)
            open.push_back(node->GetChild(i));
    }
    return names;
}

// Searches depth first, the node itself before its children, and returns the first match in
// document order. A null node gives null, so callers can pass the document element of a sheet
// without checking it, and a name that occurs several times yields its first element only.
quarn::TXmlNode* FindElement(quarn::TXmlNode* node, const QString& name)
{
    if (!node)
        return nullptr;
    if (node->name == name)
        return node;
    for (int i = 0; i < node->GetCount(); ++i)
        if (quarn::TXmlNode* found = FindElement(node->GetChild(i), name))
            return found;
    return nullptr;
}

// Every fraction a grain-size sheet delivers (not -1, not empty) against the
// row taken in from it: the row keeps the laboratory's figure. The number of
// sheets compared.
int ExpectDeliveredFractions(const QString& root, const std::map<QString, int32_t>& rows,
                             const std::function<TSimpleData*(const QString&)>& rowOf)
{
    // The numbers are value indexes of the grain-size row. Index 15, the fines, is not among them;
    // ExpectSievedOnlyBlank compares it for the rows that were only sieved.
    const std::pair<const char*, int> items[] = {
        {"粒径加積曲線_粗礫分", 7},    {"粒径加積曲線_中礫分", 8},  {"粒径加積曲線_細礫分", 9},
        {"粒径加積曲線_粗砂分", 10},   {"粒径加積曲線_中砂分", 11}, {"粒径加積曲線_細砂分", 12},
        {"粒径加積曲線_シルト分", 13}, {"粒径加積曲線_粘土分", 14}, {"粒径加積曲線_石分の重量百分率", 16},
    };
    int compared = 0;
    for (const auto& entry : rows) {
        TSimpleData* row = rowOf(entry.first);
        if (!row)
            continue;
        quarn::TXmlData sheet;
        if (!quarn::LoadXmlFromFile(root + u'/' + entry.first, sheet, 0))
            continue;
        quarn::TXmlNode* results = FindElement(sheet.GetDocumentElement(), QStringLiteral("粒径加積曲線_粒径情報"));
        if (!results)
            continue;
        // Counted as soon as the results group is found, even if all its fractions are blank. The
        // test expects as many as there are grain-size sheets, so a lost row or an unreadable
        // sheet changes the total.
        ++compared;
        for (const auto& [name, index] : items) {
            quarn::TXmlNode* item = results->FindChild(QString::fromUtf8(name));
            bool number = false;
            const double delivered = item ? item->text.trimmed().toDouble(&number) : 0.0;
            // A missing or blank item leaves number false and -1 is negative, so both are passed
            // over. A delivered 0 is a real figure and is compared.
            if (!number || delivered < 0)
                continue;
            const quarn::TValiant value = row->GetValue(index);
            EXPECT_FALSE(value.IsEmpty()) << entry.first.toStdString() << " " << name;
            // Half a unit of the first decimal is allowed, so a delivered 67.43 may be kept as
            // 67.4. The extra 1e-9 lets an exact half pass in spite of binary rounding.
            EXPECT_NEAR(value.ToDouble(), delivered, 0.05 + 1e-9) << entry.first.toStdString() << " " << name;
        }
    }
    return compared;
}

// Every classification sheet's class and symbol against the row taken in
// from it, whichever name its format gives the class ("地盤材料の分類名", or
// "地盤材料の分類" in format 02). The number of format-02 sheets compared.
int ExpectDeliveredClasses(const QString& root, const std::map<QString, int32_t>& rows,
                           const std::function<TSimpleData*(const QString&)>& rowOf)
{
    int older = 0;
    for (const auto& entry : rows) {
        TSimpleData* row = rowOf(entry.first);
        if (!row)
            continue;
        quarn::TXmlData sheet;
        if (!quarn::LoadXmlFromFile(root + u'/' + entry.first, sheet, 0))
            continue;
        quarn::TXmlNode* classes = FindElement(sheet.GetDocumentElement(), QStringLiteral("分類"));
        if (!classes)
            continue;
        quarn::TXmlNode* name = classes->FindChild(QStringLiteral("地盤材料の分類名"));
        if (!name) {
            name = classes->FindChild(QStringLiteral("地盤材料の分類"));
            // Adds one when the older name is present. A sheet with neither name adds nothing, and
            // its row must then show an empty class.
            older += name != nullptr;
        }
        SCOPED_TRACE(entry.first.toStdString());
        // The values are found by key, not by index. An item absent from the sheet is expected as
        // empty text, so a class or symbol that the row made up for itself would fail.
        EXPECT_EQ(row->GetValueText(row->FindValueIndex(QStringLiteral("ground_material_class"))),
                  name ? name->text.trimmed() : QString());
        quarn::TXmlNode* symbol = classes->FindChild(QStringLiteral("分類記号"));
        EXPECT_EQ(row->GetValueText(row->FindValueIndex(QStringLiteral("classification_symbol"))),
                  symbol ? symbol->text.trimmed() : QString());
    }
    return older;
}

// Every grain-size row whose curve ends at the 75 µm sieve and whose sheet
// leaves silt and clay blank shows them blank, with the fines at the sieve's
// percentage; every row with points below 75 µm has both. The number of
// rows of the first kind.
int ExpectSievedOnlyBlank(const QString& root, const std::map<QString, int32_t>& rows,
                          const std::function<TSimpleData*(const QString&)>& rowOf)
{
    int blank = 0;
    for (const auto& entry : rows) {
        auto* row = dynamic_cast<organize::TParticleSizeData*>(rowOf(entry.first));
        // Without points there is no curve, and neither of the two rules below applies.
        if (!row || row->GetParticleCount() == 0)
            continue;
        SCOPED_TRACE(entry.first.toStdString());
        const organize::TParticle* finest = row->GetParticle(0);
        // Point 0 is the finest because the points run upwards in size, an order the test checks
        // for each row. The margin of 1e-12 keeps a point at 0.075 itself from counting as below
        // the sieve.
        if (finest->size.GetValue() < 0.075 - 1e-12) {
            EXPECT_FALSE(row->GetValue(13).IsEmpty());
            EXPECT_FALSE(row->GetValue(14).IsEmpty());
            continue;
        }
        quarn::TXmlData sheet;
        quarn::TXmlNode* results =
            quarn::LoadXmlFromFile(root + u'/' + entry.first, sheet, 0)
                ? FindElement(sheet.GetDocumentElement(), QStringLiteral("粒径加積曲線_粒径情報"))
                : nullptr;
        // The other comparisons pass over a sheet without this group. Here it is a failure,
        // because the row has a curve that must have come from somewhere.
        if (!results) {
            ADD_FAILURE() << "no results group";
            continue;
        }
        // True for any text that is not blank, including 0 and -1.
        const auto given = [results](const char* name) {
            quarn::TXmlNode* item = results->FindChild(QString::fromUtf8(name));
            return item && !item->text.trimmed().isEmpty();
        };
        // If the sheet gives either fraction, the row is not bound to be blank, and
        // ExpectDeliveredFractions compares what was given.
        if (given("粒径加積曲線_シルト分") || given("粒径加積曲線_粘土分"))
            continue;
        ++blank;
        EXPECT_TRUE(row->GetValue(13).IsEmpty()) << row->GetValueText(13).toStdString();
        EXPECT_TRUE(row->GetValue(14).IsEmpty()) << row->GetValueText(14).toStdString();
        quarn::TValiant fines = row->GetValue(15);
        // The percentage is put into a value that started as the row's own value 15, so Format
        // writes it in that value's form and both sides of the comparison are rounded alike.
        fines.SetDouble(finest->percent.GetValue());
        EXPECT_EQ(row->GetValueText(15), fines.Format());
    }
    return blank;
}

// Every grain-size row keeps the maximum size its sheet delivers, digit for
// digit (0.425, not 0.43). The number of rows at the 425 µm sieve.
// Every number a sheet of the tables' own items gives, against the row
// taken in from it: the row's number is the delivered one, digit for digit,
// and so is its text. Numbers of 0 or below (the sheets' no value, the
// non-plastic marker) are left to the tests of those rules. The count of
// the numbers compared.
int ExpectDeliveredDigits(const QString& root, const std::map<QString, int32_t>& rows,
                          const std::function<TSimpleData*(const QString&, const QString&)>& rowOf)
{
    const std::pair<const char*, organize::TSimpleTestTable> tables[] = {
        {"A1202", organize::TParticleDensityTest::Table()},       {"A1203", organize::TWaterContentTest::Table()},
        {"A1205", organize::TLiquidPlasticLimitTest::Table()},    {"A1218", organize::TRoomPermeabilityTest::Table()},
        {"A1223", organize::TFineFractionContentTest::Table()},   {"A1225", organize::TWetDensityTest::Table()},
        {"B0051", organize::TEngineeringClassification::Table()},
    };
    int compared = 0;
    for (const auto& entry : rows) {
        // The sheet is not asked for its code. It is tried against each table, and a table without
        // its row is passed over. This relies on row ids not being shared between tables, since
        // RowOf looks the id up in whichever table it is given.
        for (const auto& [code, table] : tables) {
            TSimpleData* row = rowOf(entry.first, QString::fromLatin1(code));
            if (!row)
                continue;
            quarn::TXmlData sheet;
            if (!quarn::LoadXmlFromFile(root + u'/' + entry.first, sheet, 0))
                continue;
            for (size_t i = 0; i < table.size(); ++i) {
                // An entry without an item name has nothing in the sheet to be compared with.
                if (!table[i].item)
                    continue;
                quarn::TXmlNode* item = FindElement(sheet.GetDocumentElement(), QString::fromUtf16(table[i].item));
                bool number = false;
                const double delivered = item ? item->text.trimmed().toDouble(&number) : 0.0;
                if (!number || !(delivered > 0))
                    continue;
                ++compared;
                // Entry i of a table belongs to value FirstTestValueIndex + i of its rows, so the
                // order of the entries matters here.
                const int index = organize::FirstTestValueIndex + static_cast<int>(i);
                const quarn::TValiant value = row->GetValue(index);
                // The shown text is read back as a number. A row that stores 2.734 but shows 2.73
                // fails, although its stored value is right.
                const double shown = row->GetValueText(index).toDouble();
                const auto same = [delivered](double x) {
                    // The allowance is relative and covers only the last bits of a double. For
                    // 71.9 it is about 7e-11, far below any digit a sheet could give.
                    return std::fabs(x - delivered) <= 1e-12 * std::max(std::fabs(x), delivered);
                };
                EXPECT_TRUE(!value.IsEmpty() && same(value.ToDouble()) && same(shown))
                    << entry.first.toStdString() << ' ' << code << ' '
                    << QString::fromUtf16(table[i].item).toStdString() << ": delivered "
                    << item->text.trimmed().toStdString() << ", row " << row->GetValueText(index).toStdString();
            }
        }
    }
    return compared;
}

// The delivered text with at least the given decimals: "63.0" stays "63.0",
// "5" with one decimal is "5.0". Written apart from the program's readers.
QString WithLeastDecimals(const QString& delivered, int least)
{
    // indexOf gives -1 when there is no point, which counts as no decimals. For 5 with at least
    // one decimal, places is 0, so a point and one zero are added. For 0.1 with at least three,
    // places is 1 and two zeros make 0.100. Longer texts such as 0.2046 are never cut.
    const qsizetype point = delivered.indexOf(u'.');
    const int places = point < 0 ? 0 : static_cast<int>(delivered.size() - point - 1);
    QString text = delivered;
    if (places < least)
        text += (point < 0 ? QStringLiteral(".") : QString()) + QString(least - places, u'0');
    return text;
}

// Every number a grain-size sheet gives for its results (fractions, maximum
// size, diameters, coefficients), against the text of its row: the delivered
// digits, never fewer than the value's own (one for a fraction, three for
// the maximum size). The count compared.
int ExpectDeliveredGrainSizeTexts(const QString& root, const std::map<QString, int32_t>& rows,
                                  const std::function<TSimpleData*(const QString&)>& rowOf)
{
    // index is the value of the row and least the number of decimals its text has at the minimum.
    // A least of 0 means that the text must be exactly the delivered one.
    const struct {
        const char16_t* item;
        int index;
        int least;
    } items[] = {
        {u"粒径加積曲線_粗礫分", 7, 1},    {u"粒径加積曲線_中礫分", 8, 1},
        {u"粒径加積曲線_細礫分", 9, 1},    {u"粒径加積曲線_粗砂分", 10, 1},
        {u"粒径加積曲線_中砂分", 11, 1},   {u"粒径加積曲線_細砂分", 12, 1},
        {u"粒径加積曲線_シルト分", 13, 1}, {u"粒径加積曲線_粘土分", 14, 1},
        {u"粒径加積曲線_最大粒径", 19, 3}, {u"粒径加積曲線_粒径60", 22, 0},
        {u"粒径加積曲線_粒径50", 23, 0},   {u"粒径加積曲線_粒径30", 24, 0},
        {u"粒径加積曲線_粒径10", 26, 0},   {u"粒径加積曲線_均等係数", 20, 0},
        {u"粒径加積曲線_曲率係数", 21, 0}, {u"粒径加積曲線_石分の重量百分率", 16, 1},
    };
    int compared = 0;
    for (const auto& entry : rows) {
        TSimpleData* row = rowOf(entry.first);
        if (!row)
            continue;
        quarn::TXmlData sheet;
        if (!quarn::LoadXmlFromFile(root + u'/' + entry.first, sheet, 0))
            continue;
        for (const auto& item : items) {
            quarn::TXmlNode* node = FindElement(sheet.GetDocumentElement(), QString::fromUtf16(item.item));
            const QString delivered = node ? node->text.trimmed() : QString();
            // Takes digits with an optional fraction and nothing else, so blanks, -1 and forms
            // such as 1e-3 are left out, while 0 is compared. Being static, the pattern is
            // compiled once for all sheets.
            static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
            if (!plain.match(delivered).hasMatch())
                continue;
            ++compared;
            // Compared as text, so trailing zeros count: a delivered maximum size of 2.0 must read
            // 2.000, and a diameter of 0.2046 must keep its four decimals.
            EXPECT_EQ(row->GetValueText(item.index), WithLeastDecimals(delivered, item.least))
                << entry.first.toStdString() << ' ' << QString::fromUtf16(item.item).toStdString();
        }
    }
    return compared;
}

// Compares the maximum size as a number read from the row's text. 2.000 therefore equals a
// delivered 2, but 0.43 does not equal 0.425. No tolerance is needed, because texts of the same
// decimal number are read as the same double.
int ExpectDeliveredMaxSizes(const QString& root, const std::map<QString, int32_t>& rows,
                            const std::function<TSimpleData*(const QString&)>& rowOf)
{
    int at425 = 0;
    for (const auto& entry : rows) {
        TSimpleData* row = rowOf(entry.first);
        if (!row)
            continue;
        quarn::TXmlData sheet;
        if (!quarn::LoadXmlFromFile(root + u'/' + entry.first, sheet, 0))
            continue;
        quarn::TXmlNode* item = FindElement(sheet.GetDocumentElement(), QStringLiteral("粒径加積曲線_最大粒径"));
        bool number = false;
        const double delivered = item ? item->text.trimmed().toDouble(&number) : 0.0;
        if (!number || delivered < 0)
            continue;
        SCOPED_TRACE(entry.first.toStdString());
        EXPECT_EQ(row->GetValueText(organize::TParticleSizeTest::kMaxSize).toDouble(), delivered);
        // Counted by the exact text, so a row that showed the size with fewer or more digits would
        // be missing from the total.
        at425 += row->GetValueText(organize::TParticleSizeTest::kMaxSize) == u"0.425";
    }
    return at425;
}

// What the builds before stored for a fraction: the curve's, with a line
// from the origin to a finest point at 0.075 mm or coarser below it.
void StoreEarlierFraction(organize::TParticleSizeData* row, int index, double lower, double upper)
{
    row->ComputeFraction(index, lower, upper);
    // The coarser fractions are done after ComputeFraction. Only silt (13) and clay (14) depend on
    // the curve below the finest point.
    if (row->GetParticleCount() == 0 || (index != 13 && index != 14))
        return;
    const double s0 = row->GetParticle(0)->size.GetValue();
    const double p0 = row->GetParticle(0)->percent.GetValue();
    // Applies only to a finest point at 0.075 mm; other curves keep the result of ComputeFraction.
    if (std::fabs(s0 - 0.075) > 1e-12)
        return;
    // The line from the origin is read at 0.005 mm. With 9.9 percent at 0.075 mm it gives 0.005 *
    // 9.9 / 0.075 = 0.66 for clay, and the rest, 9.24, for silt.
    const double share = index == 14 ? 0.005 * p0 / s0 : p0 - 0.005 * p0 / s0;
    quarn::TValiant value = row->GetValue(index);
    // SetFixed takes whole tenths with one decimal, so the share is multiplied by ten before
    // rounding; 0.66 becomes 6.6 tenths.
    value.SetFixed(static_cast<int32_t>(quarn::RoundByMode(10.0 * share, 0, 0)), 1);
    row->SetValue(index, value);
}

// The texts of count values in a row, from index first on, so that one comparison can cover a run
// of neighbouring values.
QStringList Texts(TSimpleData* row, int first, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(row->GetValueText(first + i));
    return texts;
}

// Runs in an order that matters. The sheets are taken in, each table reads its stored originals,
// and the result is checked by named sheets and then by sweeps over all rows. A second take-in
// must change no cell. Last, the fractions are overwritten and the project is saved and reopened,
// which must restore the cells recorded before.
TEST_F(LaboRealDataTest, EverySheetOfTheDeliveriesIsTakenIn)
{
    // The macro brings root into scope, so it has to stand before the first use of the data
    // folder.
    PELORUM_REQUIRE_REALDATA(root);
    TakeInAll(root);
    for (const auto& [code, expected] : kSheetCounts)
        EXPECT_EQ(counts[code], expected) << code.toStdString();

    for (int t = 0; t < organize()->GetTestCount(); ++t) {
        organize::TBasicTest* test = organize()->GetTest(t);
        SCOPED_TRACE(test->GetCode().toStdString());
        bool result = false;
        // An exception ends the test here, while a false result is recorded and the next table
        // still gets its turn.
        ASSERT_NO_THROW(result = test->TakeInFromOriginals());
        EXPECT_TRUE(result);
    }

    const auto table = [this](const char* code) {
        return dynamic_cast<TSimpleTest*>(organize()->GetTestByCode(QString::fromLatin1(code)).get());
    };
    int filled = 0;
    for (int r = 0; r < table("A1203")->GetDataCount(); ++r)
        filled += !table("A1203")->GetValue(5, r).IsEmpty();
    // The same number as the sheets of A1203 in kSheetCounts, so each of them has to fill its row.
    // The count for A1202 below works alike.
    EXPECT_EQ(filled, 426);
    filled = 0;
    for (int r = 0; r < table("A1202")->GetDataCount(); ++r)
        filled += !table("A1202")->GetValue(5, r).IsEmpty();
    EXPECT_EQ(filled, 379);
    int np = 0;
    TSimpleTest* limits = table("A1205");
    for (int r = 0; r < limits->GetDataCount(); ++r)
        np += limits->GetCellText(5, r) == u"NP";
    // Agrees with the 35 sheets of A1205 that the list of kinds further down expects to carry -1
    // as liquid limit.
    EXPECT_EQ(np, 35);

    // The named sheets give the values of their own XML, the Shift_JIS
    // original the same as its UTF-8 copy.
    for (const QString& base :
         {QStringLiteral("GeoFUKUI_jiban-opendata/data/18000103101301603/TEST/BRG0001/"),
          QStringLiteral("GeoFUKUI_jiban-opendata-detail-sample/18000103101301603/BORING/TEST/BRG0001/")}) {
        SCOPED_TRACE(base.toStdString());
        TSimpleData* wet = RowOf(base + QStringLiteral("TS001001.XML"), QStringLiteral("A1225"));
        ASSERT_NE(wet, nullptr);
        EXPECT_EQ(Texts(wet, 5, 6), (QStringList{"2.730", "30.7", "1.648", "1.261", "1.165", "71.9"}));
        TSimpleData* water = RowOf(base + QStringLiteral("TS001003.XML"), QStringLiteral("A1203"));
        ASSERT_NE(water, nullptr);
        EXPECT_EQ(water->GetValueText(5), QStringLiteral("30.2"));
        TSimpleData* np3 = RowOf(base + QStringLiteral("TS001005.XML"), QStringLiteral("A1205"));
        ASSERT_NE(np3, nullptr);
        EXPECT_EQ(np3->GetValueText(5), QStringLiteral("土の液性限界・塑性限界試験"));
        // Cells are addressed by row number, but RowOf gives a pointer, so the row is searched for
        // by identity. The -1 for a row not found is stopped by the ASSERT before it can serve as
        // a row number.
        const int npRow = [&] {
            for (int r = 0; r < limits->GetDataCount(); ++r) {
                if (limits->GetData(r) == np3)
                    return r;
            }
            return -1;
        }();
        ASSERT_GE(npRow, 0);
        // Columns 5 to 7 show values 6 to 8 of the row; value 5 is the text checked above.
        for (int c = 5; c <= 7; ++c)
            EXPECT_EQ(limits->GetCellText(c, npRow), QStringLiteral("NP"));
        TSimpleData* plastic = RowOf(base + QStringLiteral("TS002005.XML"), QStringLiteral("A1205"));
        ASSERT_NE(plastic, nullptr);
        // The three limits agree with each other: 43.0 - 24.5 = 18.5.
        EXPECT_EQ(Texts(plastic, 6, 3), (QStringList{"43.0", "24.5", "18.5"}));
        auto* size = dynamic_cast<organize::TParticleSizeData*>(
            RowOf(base + QStringLiteral("TS001004.XML"), QStringLiteral("A1204")));
        ASSERT_NE(size, nullptr);
        ASSERT_EQ(size->GetParticleCount(), 14);
        EXPECT_DOUBLE_EQ(size->GetParticle(0)->size.GetValue(), 0.0013);
        EXPECT_DOUBLE_EQ(size->GetParticle(13)->size.GetValue(), 2.0);
        // Values 10 to 15 are the three sand fractions, silt, clay and the fines. The fines are
        // 5.9 + 5.4 = 11.3, and the sands add up to 0.3 + 22.1 + 66.3 = 88.7, which is value 18
        // below.
        EXPECT_EQ(Texts(size, 10, 6), (QStringList{"0.3", "22.1", "66.3", "5.9", "5.4", "11.3"}));
        EXPECT_EQ(size->GetValueText(17), QStringLiteral("0.0"));
        EXPECT_EQ(size->GetValueText(18), QStringLiteral("88.7"));
        EXPECT_EQ(size->GetValueText(19), QStringLiteral("2.000"));
        const double diameters[] = {0.2046, 0.1842, 0.1490, 0.1212, 0.0371};
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ(size->GetValue(22 + i).ToDouble(), diameters[i]) << 22 + i;
        // Both coefficients fit the diameters above: 0.2046 / 0.0371 is about 5.51, and 0.1490
        // squared over 0.0371 * 0.2046 is about 2.92.
        EXPECT_DOUBLE_EQ(size->GetValue(20).ToDouble(), 5.5);
        EXPECT_DOUBLE_EQ(size->GetValue(21).ToDouble(), 2.92);
        TSimpleData* classified = RowOf(base + QStringLiteral("TS001006.XML"), QStringLiteral("B0051"));
        ASSERT_NE(classified, nullptr);
        TSimpleTest* classification = table("B0051");
        EXPECT_TRUE(classified->GetValue(5).IsEmpty());
        // The classification sheet repeats figures of the grain-size sheet checked above: 88.7,
        // 5.9, 5.4, the maximum size of 2.0 and the coefficient 5.5.
        EXPECT_DOUBLE_EQ(classified->GetValue(7).ToDouble(), 88.7);
        EXPECT_DOUBLE_EQ(classified->GetValue(8).ToDouble(), 5.9);
        EXPECT_DOUBLE_EQ(classified->GetValue(9).ToDouble(), 5.4);
        EXPECT_DOUBLE_EQ(classified->GetValue(10).ToDouble(), 2.0);
        EXPECT_DOUBLE_EQ(classified->GetValue(11).ToDouble(), 5.5);
        // Column v - 1 formats value v, as the columns of this table run one behind its values.
        // The stored marker is a number, and it is the column that turns it into NP.
        for (int v = 12; v <= 14; ++v)
            EXPECT_EQ(classification->GetColumn(v - 1)->FormatValue(classified->GetValue(v)), QStringLiteral("NP"));
        EXPECT_EQ(classified->GetValueText(15), QStringLiteral("粘性土まじり砂"));
        EXPECT_EQ(classified->GetValueText(16), QStringLiteral("S-Cs"));
    }
    const QString data = QStringLiteral("GeoFUKUI_jiban-opendata/data/");
    TSimpleData* cbr =
        RowOf(data + QStringLiteral("18000230811704003/TEST/SIT0001/TS001001.XML"), QStringLiteral("A1211"));
    ASSERT_NE(cbr, nullptr);
    EXPECT_EQ(Texts(cbr, 5, 4), (QStringList{"締め固めた土", "2.36", "3.34", "3.34"}));
    EXPECT_TRUE(cbr->GetValue(9).IsEmpty());
    EXPECT_TRUE(cbr->GetValue(10).IsEmpty());
    TSimpleData* permeability =
        RowOf(data + QStringLiteral("18000210451801226/TEST/SIT0001/TS001005.XML"), QStringLiteral("A1218"));
    ASSERT_NE(permeability, nullptr);
    // The tolerance is a hundredth of the last delivered digit, 0.01e-9, so a value rounded to
    // fewer digits would fail.
    EXPECT_NEAR(permeability->GetValue(5).ToDouble(), 6.03e-9, 1e-13);
    TSimpleData* fine =
        RowOf(data + QStringLiteral("18000238101901956/TEST/BRG0001/TS001001.XML"), QStringLiteral("A1223"));
    ASSERT_NE(fine, nullptr);
    EXPECT_DOUBLE_EQ(fine->GetValue(5).ToDouble(), 41.62);

    auto* compaction = dynamic_cast<organize::TCompactionData*>(
        RowOf(data + QStringLiteral("18000230751805725/TEST/SIT0003/TS001005.XML"), QStringLiteral("A1210")));
    ASSERT_NE(compaction, nullptr);
    EXPECT_EQ(Texts(compaction, 5, 3), (QStringList{"B－c", "1.665", "18.9"}));
    ASSERT_EQ(compaction->GetMeasurementCount(), 6);
    EXPECT_DOUBLE_EQ(compaction->GetMeasurement(0)->waterContent.GetValue(), 9.6);
    EXPECT_DOUBLE_EQ(compaction->GetMeasurement(5)->waterContent.GetValue(), 24.6);
    // The measurements must run upwards in water content. Equal neighbours are allowed.
    for (int i = 1; i < 6; ++i)
        EXPECT_LE(compaction->GetMeasurement(i - 1)->waterContent.GetValue(),
                  compaction->GetMeasurement(i)->waterContent.GetValue());

    auto* consolidation = dynamic_cast<organize::TConsolidationData*>(
        RowOf(data + QStringLiteral("18000210451704803/TEST/BRG0002/TS001007.XML"), QStringLiteral("A1217")));
    ASSERT_NE(consolidation, nullptr);
    EXPECT_DOUBLE_EQ(consolidation->GetValue(5).ToDouble(), 0.286);
    EXPECT_DOUBLE_EQ(consolidation->GetValue(6).ToDouble(), 355.2);
    ASSERT_EQ(consolidation->GetLoadingStageCount(), 10);
    // The tenth and last stage has no coefficient of consolidation. It must hold the no-value
    // mark, not 0 or a number taken from the stage before.
    EXPECT_TRUE(quarn::IsNoValueDouble(consolidation->GetLoadingStage(9)->cv.GetValue()));
    EXPECT_TRUE(quarn::IsNoValueDouble(consolidation->GetLoadingStage(9)->cvDash.GetValue()));
    auto* consolidations =
        dynamic_cast<organize::TConsolidationTest*>(organize()->GetTestByCode(QStringLiteral("A1217")).get());
    ASSERT_NE(consolidations, nullptr);
    for (int r = 0; r < consolidations->GetDataCount(); ++r) {
        if (consolidations->GetData(r) == consolidation) {
            // The list shows value 5 in column 4, with the three decimals of the sheet.
            EXPECT_EQ(consolidations->GetCellText(4, r), QStringLiteral("0.286"));
        }
    }
    int stages = 0;
    for (int r = 0; r < consolidations->GetDataCount(); ++r)
        stages += consolidations->GetRow(r)->GetLoadingStageCount();
    EXPECT_EQ(stages, 432);

    auto* sizes = dynamic_cast<organize::TParticleSizeTest*>(organize()->GetTestByCode(QStringLiteral("A1204")).get());
    ASSERT_NE(sizes, nullptr);
    // The laboratory's fractions, not the curve's linear interpolation
    // (clay 65.2 and silt 34.3 for sample P3-11).
    TSimpleData* p311 =
        RowOf(data + QStringLiteral("18000210472001005/TEST/BRG0003/TS008003.XML"), QStringLiteral("A1204"));
    ASSERT_NE(p311, nullptr);
    EXPECT_EQ(p311->GetValueText(14), QStringLiteral("67.4"));
    EXPECT_EQ(p311->GetValueText(13), QStringLiteral("32.1"));
    // Sample T-9 was only sieved (its curve ends at 75 µm) and its sheet
    // leaves silt and clay blank: so does the row, with the fines it gives.
    for (const QString& t9 :
         {QString(data + QStringLiteral("18000103101301603/TEST/BRG0001/TS009004.XML")),
          QStringLiteral("GeoFUKUI_jiban-opendata-detail-sample/18000103101301603/BORING/TEST/BRG0001/TS009004.XML")}) {
        TSimpleData* row = RowOf(t9, QStringLiteral("A1204"));
        ASSERT_NE(row, nullptr) << t9.toStdString();
        EXPECT_TRUE(row->GetValue(13).IsEmpty()) << row->GetValueText(13).toStdString();
        EXPECT_TRUE(row->GetValue(14).IsEmpty()) << row->GetValueText(14).toStdString();
        EXPECT_EQ(row->GetValueText(15), QStringLiteral("9.9"));
    }
    // Binds the table code, so the comparing functions need only the path. As it looks the row up
    // on each call, it can be used again after Reopen.
    const auto sizeRowOf = [this](const QString& relative) { return RowOf(relative, QStringLiteral("A1204")); };
    // 149 sheets, and the Shift_JIS original of one of them.
    EXPECT_EQ(ExpectSievedOnlyBlank(root, rows, sizeRowOf), 150);
    // 473 is the number of all A1204 sheets in kSheetCounts, so none may be skipped in the
    // comparison.
    EXPECT_EQ(ExpectDeliveredFractions(root, rows, sizeRowOf), 473);
    const auto classRowOf = [this](const QString& relative) { return RowOf(relative, QStringLiteral("B0051")); };
    EXPECT_EQ(ExpectDeliveredClasses(root, rows, classRowOf), 65);
    TSimpleData* gravel =
        classRowOf(QStringLiteral("GeoFUKUI_jiban-opendata/data/18000210542031650/TEST/BRG0001/TS001005.XML"));
    ASSERT_NE(gravel, nullptr);
    EXPECT_EQ(gravel->GetValueText(15), QStringLiteral("細粒分質砂質礫"));
    EXPECT_EQ(ExpectDeliveredMaxSizes(root, rows, sizeRowOf), 15);
    const int grainSizeTexts = ExpectDeliveredGrainSizeTexts(root, rows, sizeRowOf);
    // Only guards against a comparison that skipped everything and so passed without testing. The
    // real number is printed below.
    EXPECT_GT(grainSizeTexts, 0);
    std::printf("[ digits   ] %d delivered grain-size results compared with their row's text\n", grainSizeTexts);
    const int digits = ExpectDeliveredDigits(
        root, rows, [this](const QString& relative, const QString& code) { return RowOf(relative, code); });
    EXPECT_GT(digits, 0);
    std::printf("[ digits   ] %d delivered numbers of the sheets compared digit for digit\n", digits);
    int points = 0;
    for (int r = 0; r < sizes->GetDataCount(); ++r) {
        organize::TParticleSizeData* row = sizes->GetRow(r);
        points += row->GetParticleCount();
        EXPECT_GE(row->GetParticleCount(), 4) << r;
        // Checks the order that ExpectSievedOnlyBlank and StoreEarlierFraction rely on when they
        // take point 0 as the finest.
        for (int i = 1; i < row->GetParticleCount(); ++i)
            EXPECT_LE(row->GetParticle(i - 1)->size.GetValue(), row->GetParticle(i)->size.GetValue());
    }
    EXPECT_EQ(points, 6112);

    // What every delivered -1 becomes, by sheet kind and element: no value
    // where the quantity cannot be negative, the non-plastic marker in the
    // consistency limits, untouched where nothing reads the element.
    struct MinusOne {
        // code and element choose the sheets, and key names the value of the row that has to be
        // checked. sheets is the number of sheets, not of occurrences, since MinusOneElements
        // lists a name once per sheet.
        const char* code;
        const char* element;
        const char* key; // null: no value of the row reads the element
        bool nonPlastic;
        int sheets;
    };
    const MinusOne kinds[] = {
        {"A1204", "粒径加積曲線_粒径10", "D10", false, 238},
        {"A1204", "粒径加積曲線_粒径30", "D30", false, 52},
        {"A1204", "粒径加積曲線_粒径50", "D50", false, 13},
        {"A1204", "粒径加積曲線_粒径60", "D60", false, 6},
        {"A1204", "粒径加積曲線_均等係数", "uc", false, 238},
        {"A1204", "粒径加積曲線_曲率係数", "uc_dash", false, 238},
        {"A1204", "塑性指数", nullptr, false, 54},
        {"A1205", "液性限界", "liquid_limit", true, 35},
        {"A1205", "塑性限界", "plastic_limit", true, 35},
        {"A1205", "塑性指数", "plasticity_index", true, 35},
        {"B0051", "均等係数", "uc", false, 71},
        {"B0051", "液性限界", "liquid_limit", true, 38},
        {"B0051", "塑性限界", "plastic_limit", true, 38},
        {"B0051", "塑性指数", "plasticity_index", true, 38},
        {"A1211", "変位計の読み", nullptr, false, 12},
        {"A1217", "圧密係数", nullptr, false, 21},
    };
    std::map<std::pair<QString, QString>, int> seen;
    for (const auto& [relative, id] : rows) {
        const QStringList elements = MinusOneElements(root + u'/' + relative);
        if (elements.isEmpty())
            continue;
        for (const MinusOne& kind : kinds) {
            const QString code = QString::fromLatin1(kind.code);
            const QString element = QString::fromUtf8(kind.element);
            TSimpleData* row = RowOf(relative, code);
            // One sheet can match several kinds, for instance with all three limits at -1. Kinds
            // of another table are passed over because the row is not found under their code.
            if (!row || !elements.contains(element))
                continue;
            ++seen[{code, element}];
            SCOPED_TRACE(relative.toStdString() + " " + kind.element);
            if (kind.key) {
                const quarn::TValiant value = row->GetValue(row->FindValueIndex(QString::fromLatin1(kind.key)));
                // The marker is stored as the number -1 and must survive as such. For the other
                // quantities a -1 has to end up as an empty value.
                if (kind.nonPlastic)
                    EXPECT_EQ(value.ToDouble(), -1.0);
                else
                    EXPECT_TRUE(value.IsEmpty()) << value.ToDouble();
            }
            // Whatever the row holds, no value of it is a -1 taken as a
            // number, but the marker of the limits.
            for (int v = 5; v < row->GetValueCount(); ++v) {
                const quarn::TValiant value = row->GetValue(v);
                // Two of the keys contain the word limit, while the plasticity index has to be
                // named on its own. These are the values in which a -1 may remain.
                const bool limit = row->GetValueKey(v).contains(u"limit") || row->GetValueKey(v) == u"plasticity_index";
                // Text values are left out, since a number read from them would say nothing about
                // a -1.
                if (!value.IsEmpty() && !limit && value.GetType() != static_cast<int32_t>(quarn::ecValiantType::text))
                    EXPECT_NE(value.ToDouble(), -1.0) << row->GetValueKey(v).toStdString();
            }
            // The coefficients of the loading stages are not values of the row, so the loop above
            // does not reach them. Each must be either no value or greater than 0.
            if (auto* consolidation = dynamic_cast<organize::TConsolidationData*>(row))
                for (int s = 0; s < consolidation->GetLoadingStageCount(); ++s) {
                    const double cv = consolidation->GetLoadingStage(s)->cv.GetValue();
                    EXPECT_TRUE(quarn::IsNoValueDouble(cv) || cv > 0.0) << s;
                }
        }
    }
    // A kind that was never met reads as 0 from the map and fails against its expected number. The
    // extra parentheses keep the commas inside the braces from splitting the arguments of the
    // macro.
    for (const MinusOne& kind : kinds)
        EXPECT_EQ((seen[{QString::fromLatin1(kind.code), QString::fromUtf8(kind.element)}]), kind.sheets)
            << kind.code << " " << kind.element;
    // The grain-size list shows nothing for those sheets' Uc.
    for (int r = 0; r < sizes->GetDataCount(); ++r)
        EXPECT_NE(sizes->GetCellText(sizes->FindColumn(QStringLiteral("uc")), r), QStringLiteral("-1")) << r;

    // A second take-in changes nothing; the project saves and reopens with
    // the same tables.
    const QStringList before = AllCells();
    // The results are not looked at here; what counts is that the cells stay equal to those
    // recorded before. A take-in that added rows or points a second time would show up in them.
    for (int t = 0; t < organize()->GetTestCount(); ++t)
        organize()->GetTest(t)->TakeInFromOriginals();
    ExpectSameCells(AllCells(), before);
    // Saved as the builds before wrote the rows, with the curve's fractions
    // over the delivered ones: opened, it shows the delivered ones again.
    const std::tuple<int, double, double> curveFractions[] = {
        {7, 19, 75},       {8, 4.75, 19},      {9, 2, 4.75},   {10, 0.85, 2},     {11, 0.25, 0.85},
        {12, 0.075, 0.25}, {13, 0.005, 0.075}, {14, 0, 0.005}, {16, 75, 1000000},
    };
    for (int r = 0; r < sizes->GetDataCount(); ++r)
        for (const auto& [index, lower, upper] : curveFractions)
            StoreEarlierFraction(sizes->GetRow(r), index, lower, upper);
    // Makes sure that the overwriting took effect. If this row still showed the delivered 67.4,
    // the comparison after reopening could pass without anything having been restored.
    ASSERT_NE(p311->GetValueText(14), QStringLiteral("67.4"));
    ASSERT_TRUE(Save());
    RemoveFormatMark();
    // Pointers to rows and tables taken before this step are not used after it. The checks below
    // go through organize() or look rows up by id, so the ids in the rows map must be the same in
    // the reopened project.
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty());
    // Compared with the cells from before the fractions were overwritten, not with those that were
    // saved.
    ExpectSameCells(AllCells(), before);
    EXPECT_EQ(ExpectSievedOnlyBlank(root, rows, sizeRowOf), 150);
    EXPECT_EQ(ExpectDeliveredFractions(root, rows, sizeRowOf), 473);
    EXPECT_EQ(ExpectDeliveredMaxSizes(root, rows, sizeRowOf), 15);
}

} // namespace
} // namespace orgtest
