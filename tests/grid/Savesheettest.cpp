// Saving a grid's data cells by extension: exact bytes of the text formats,
// the workbook read back by openpyxl, the encoding rule and safe saving.

#include "Gridtestsupport.h"
#include "common/Testsupport.h"
#include "dataio/Zipfileio.h"
#include "foundation/Systemsetting.h"
#include "grid/Savesheet.h"
#include "platform/Codepage.h"
#include "platform/Messageservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The probe and the workbook reader use the same interpreter. If it is not there, the probe does
// not start and the read-back is skipped.
const QString Python = QStringLiteral("/usr/bin/python3");

bool hasOpenpyxl()
{
    QProcess probe;
    probe.start(Python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    // A failed import ends Python with a non-zero code. A crash, a timeout of 30 seconds or a
    // missing interpreter also counts as not installed.
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// A file that cannot be opened gives the same empty array as an empty file, so a test for
// emptiness has to check separately that the file exists.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A fatal assertion leaves just the function it stands in and needs a void return, so a
    // failure here is reported while the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Temporary files of the savers: the text saver's and the workbook's.
QStringList leftovers(const QString& folder)
{
    // Hidden files are included, as a temporary file may be one. Subfolders are not searched, so a
    // test passes the folder it saved into.
    return QDir(folder).entryList({QStringLiteral("*.TMP"), QStringLiteral("QU~*")}, QDir::Files | QDir::Hidden);
}

// One fixed row and column around 4 x 3 data cells:
//   12      -3     1.5   (empty)
//   粘性土  a"b    M ─────┐  (M: a 2 x 2 merge)
//   上↵下   (empty) └─────┘
std::unique_ptr<TAdvStringGrid> dataGrid()
{
    auto grid = gridtest::makeGrid(5, 4, 1, 1);
    for (int c = 1; c < 5; ++c)
        grid->SetCells(c, 0, QStringLiteral("H%1").arg(c));
    for (int r = 1; r < 4; ++r)
        grid->SetCells(0, r, QStringLiteral("No.%1").arg(r));
    // The cells under the merge hold the text "covered", which must turn up in no saved format.
    const QString texts[3][4] = {
        {"12", "-3", "1.5", ""},
        {QStringLiteral("粘性土"), "a\"b", "M", "covered"},
        {QStringLiteral("上\n下"), "", "covered", "covered"},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            grid->SetCells(c + 1, r + 1, texts[r][c]);
    // Covers grid columns 3 and 4 and rows 2 and 3. Since the fixed row and column are not saved,
    // this becomes C2:D3 in the workbook.
    grid->MergeCells(3, 2, 2, 2);
    return grid;
}

// Whole numbers stand bare, while 1.5 and other texts are quoted and a quote inside is doubled. A
// line feed in a cell becomes CR LF. Empty and covered cells leave nothing between the commas, so
// each row keeps its four fields.
const QString CsvText = QStringLiteral("12,-3,\"1.5\",\r\n\"粘性土\",\"a\"\"b\",\"M\",\r\n\"上\r\n下\",,,\r\n");
// The merge is written as colspan and rowspan on M and the cells it covers get no td, so the rows
// have four, three and two cells.
const QString HtmlText =
    QStringLiteral("<html><body><table border=\"1\"><tr><td>12</td><td>-3</td><td>1.5</td><td></td></tr>\r\n"
                   "<tr><td>粘性土</td><td>a&quot;b</td><td colspan=\"2\" rowspan=\"2\">M</td></tr>\r\n"
                   "<tr><td>上<br>下</td><td></td></tr>\r\n</table></body></html>\r\n");
// Quotes appear here just around the text with a line break; a"b and 1.5 stay as they are, unlike
// in the CSV.
const QString TabText = QStringLiteral("12\t-3\t1.5\t\r\n粘性土\ta\"b\tM\t\r\n\"上\r\n下\"\t\t\t\r\n");

// Each test gets a new temporary folder and starts with an empty message record, which matters
// because the recorder is shared between tests.
class SaveGridFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pelorum::test::messages().clear();
    }
    // Runs after a failed assertion as well, so a test that pointed the shipped data elsewhere
    // cannot spoil the next one.
    void TearDown() override { quarn::SetSystemFolders(quarn::TSystemFolders{}); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SaveGridFile, TextFormatsByExtensionGiveExactBytes)
{
    auto grid = dataGrid();
    struct Case {
        const char* file;
        QString text;
    };
    // The last extension of the file name decides, in upper or lower case, and anything unknown or
    // missing gives tab text. "a.csv.d/list" has its dots in the folder and "list.xlsx.txt" ends
    // in txt, so both become tab text.
    const Case cases[] = {
        {"list.csv", CsvText}, {"list.CSV", CsvText},      {"list.htm", HtmlText}, {"list.HTML", HtmlText},
        {"list.txt", TabText}, {"list.dat", TabText},      {"list", TabText},      {"a.csv.d/list", TabText},
        {"list.", TabText},    {"list.xlsx.txt", TabText},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir("a.csv.d"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString target = path(QString::fromUtf8(c.file));
        ASSERT_TRUE(SaveGridToFile(target, grid.get()));
        const QByteArray bytes = readAll(target);
        // Every text in this grid fits code page 932, so the file is written in it and carries no
        // UTF-8 mark.
        EXPECT_EQ(bytes, quarn::platform::toCp932(c.text));
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    }
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

TEST_F(SaveGridFile, GridWithoutDataCellsGivesEmptyFiles)
{
    // One row and one column, both fixed, leave no data cell. The heading set below must not reach
    // any file.
    auto grid = gridtest::makeGrid(1, 1, 1, 1);
    grid->SetCells(0, 0, QStringLiteral("見出し"));
    for (const char* name : {"empty.csv", "empty.txt"}) {
        const QString target = path(QString::fromLatin1(name));
        // The earlier contents show that an empty result really replaces the file and is not
        // treated as nothing to save.
        writeFile(target, "previous");
        ASSERT_TRUE(SaveGridToFile(target, grid.get())) << name;
        EXPECT_TRUE(QFile::exists(target));
        EXPECT_EQ(QFileInfo(target).size(), 0) << name;
    }
    ASSERT_TRUE(SaveGridToFile(path("empty.html"), grid.get()));
    EXPECT_EQ(readAll(path("empty.html")), QByteArray("<html><body><table border=\"1\"></table></body></html>\r\n"));
}

TEST_F(SaveGridFile, TextsOutsideTheCodePageGiveUtf8WithMark)
{
    auto grid = dataGrid();
    // The first character lies outside the Basic Multilingual Plane and has no code in page 932.
    // This one cell turns the whole file to UTF-8. It replaces 粘性土, so the expected texts are
    // changed in the same place.
    grid->SetCells(1, 2, QStringLiteral("𠮷野家"));
    struct Case {
        const char* file;
        QString text;
    };
    QString csv = CsvText, html = HtmlText, tab = TabText;
    csv.replace(QStringLiteral("粘性土"), QStringLiteral("𠮷野家"));
    html.replace(QStringLiteral("粘性土"), QStringLiteral("𠮷野家"));
    tab.replace(QStringLiteral("粘性土"), QStringLiteral("𠮷野家"));
    const Case cases[] = {{"u.csv", csv}, {"u.html", html}, {"u.txt", tab}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString target = path(QString::fromLatin1(c.file));
        ASSERT_TRUE(SaveGridToFile(target, grid.get()));
        const QByteArray bytes = readAll(target);
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        // The mark takes three bytes; the rest must be the same text as in the code page files,
        // line ends and quoting included.
        EXPECT_EQ(QString::fromUtf8(bytes.mid(3)), c.text);
    }
}

TEST_F(SaveGridFile, WorkbookHoldsTheDataCellsAndTheMerge)
{
    auto grid = dataGrid();
    for (const char* name : {"book.xlsx", "book2.XLSX", "book3.Xlsx"}) {
        SCOPED_TRACE(name);
        const QString target = path(QString::fromLatin1(name));
        ASSERT_TRUE(SaveGridToFile(target, grid.get()));
        // A workbook is a zip archive, which starts with the letters PK. This check and the one
        // for leftovers run even without openpyxl.
        EXPECT_TRUE(readAll(target).startsWith("PK"));
    }
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
    if (!hasOpenpyxl())
        GTEST_SKIP() << "openpyxl not found: install the Debian package python3-openpyxl";
    for (const char* name : {"book.xlsx", "book3.Xlsx"}) {
        SCOPED_TRACE(name);
        QProcess reader;
        // The script prints the first sheet as JSON, with empty cells as '' and numbers as text,
        // so a cell stored as the number 12 compares as "12".
        reader.start(
            Python,
            {QStringLiteral("-c"),
             QStringLiteral(
                 "import sys, json, openpyxl\n"
                 "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                 "rows = [['' if c.value is None else str(c.value) for c in row]\n"
                 "        for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=ws.max_column)]\n"
                 "print(json.dumps({'merged': sorted(str(r) for r in ws.merged_cells.ranges), 'rows': rows}))\n"),
             path(QString::fromLatin1(name))});
        ASSERT_TRUE(reader.waitForFinished(120000));
        ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        const QJsonObject dump = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
        EXPECT_EQ(dump.value("merged").toArray(), QJsonArray{QStringLiteral("C2:D3")});
        const QJsonArray rows = dump.value("rows").toArray();
        ASSERT_EQ(rows.size(), 3);
        // The workbook keeps the plain line feed inside a cell, where the text formats write CR
        // LF. The covered cells come back empty.
        const QStringList expected[] = {
            {"12", "-3", "1.5", ""},
            {QStringLiteral("粘性土"), "a\"b", "M", ""},
            {QStringLiteral("上\n下"), "", "", ""},
        };
        for (int r = 0; r < 3; ++r) {
            QStringList got;
            for (const auto& cell : rows.at(r).toArray())
                got << cell.toString();
            EXPECT_EQ(got, expected[r]) << r;
        }
    }
}

TEST_F(SaveGridFile, WorkbookFailuresGiveTheirMessages)
{
    auto grid = dataGrid();
    const QString target = path("kept.xlsx");
    writeFile(target, "previous");
    auto& messages = pelorum::test::messages();

    // Over an existing file: the previous one becomes the ".bak".
    ASSERT_TRUE(SaveGridToFile(target, grid.get()));
    // The backup's extension replaces .xlsx and is not added to it, so kept.xlsx leaves kept.bak.
    EXPECT_EQ(readAll(path("kept.bak")), QByteArray("previous"));
    // These bytes are the reference for the end of the test, after the failing saves to the same
    // name.
    const QByteArray saved = readAll(target);
    ASSERT_TRUE(saved.startsWith("PK"));

    // The template missing.
    quarn::TSystemFolders folders;
    folders.shippedData = path("nowhere");
    quarn::SetSystemFolders(folders);
    EXPECT_FALSE(SaveGridToFile(target, grid.get()));
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("雛型のロードに失敗しました")});

    // A template whose first sheet has no sheetData.
    {
        // Takes the shipped template, swaps its first sheet for a worksheet element with nothing
        // in it and saves the result under another folder. The shipped file itself is not changed.
        quarn::TZipFileIo archive;
        const QString shipped = QDir(QCoreApplication::applicationDirPath()).filePath("data/src.xlsx");
        ASSERT_TRUE(archive.Open(shipped, 0));
        ASSERT_TRUE(
            archive.WriteEntry(QStringLiteral("xl/worksheets/sheet1.xml"),
                               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                               "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>",
                               true));
        ASSERT_TRUE(QDir(dir.path()).mkdir("nosheetdata"));
        ASSERT_TRUE(archive.Save(path("nosheetdata/src.xlsx"), false));
    }
    folders.shippedData = path("nosheetdata");
    quarn::SetSystemFolders(folders);
    messages.clear();
    EXPECT_FALSE(SaveGridToFile(target, grid.get()));
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("シート作成に失敗しました")});
    // Back to the default folders, so the cases below find a usable template and get as far as
    // writing the file. Otherwise they would stop with a template message.
    quarn::SetSystemFolders(quarn::TSystemFolders{});

    // A full disk: the save itself fails (mend: with a message).
    const int rc = pelorum::test::runWithFileSizeLimit(300, [&] {
        pelorum::test::messages().clear();
        const bool ok = SaveGridToFile(target, grid.get());
        const bool told = pelorum::test::messages().messages() == QStringList{QStringLiteral("保存に失敗しました")};
        return (ok ? 1 : 0) + (told ? 2 : 0);
    });
    EXPECT_EQ(rc, 2);
    // The name of a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.xlsx"));
    messages.clear();
    EXPECT_FALSE(SaveGridToFile(path("folder.xlsx"), grid.get()));
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("保存に失敗しました")});

    // A failed save must leave the backup alone too. Had one of them moved the target aside first,
    // kept.bak would now hold the workbook and not "previous".
    EXPECT_EQ(readAll(target), saved);
    EXPECT_EQ(readAll(path("kept.bak")), QByteArray("previous"));
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

TEST_F(SaveGridFile, TextFailuresLeaveThePreviousFile)
{
    auto grid = dataGrid();
    // Long enough to pass the file-size limit below.
    grid->SetCells(2, 1, QString(400, u'長'));
    auto& messages = pelorum::test::messages();
    for (const char* name : {"full.csv", "full.html", "full.txt"}) {
        SCOPED_TRACE(name);
        const QString target = path(QString::fromLatin1(name));
        // Written before the limit is set, so the earlier file is complete when the save starts.
        writeFile(target, "previous");
        const int rc = pelorum::test::runWithFileSizeLimit(100, [&] {
            pelorum::test::messages().clear();
            const bool ok = SaveGridToFile(target, grid.get());
            const bool told = pelorum::test::messages().messages() == QStringList{QStringLiteral("保存に失敗しました")};
            return (ok ? 1 : 0) + (told ? 2 : 0);
        });
        EXPECT_EQ(rc, 2);
        EXPECT_EQ(readAll(target), QByteArray("previous"));
    }
    // The name of a folder, and a folder that is a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.csv"));
    messages.clear();
    EXPECT_FALSE(SaveGridToFile(path("folder.csv"), grid.get()));
    // full.csv is a file, so nothing can be created inside it. The messages are not cleared
    // between the two saves, which is why two are expected.
    EXPECT_FALSE(SaveGridToFile(path("full.csv/inside.csv"), grid.get()));
    EXPECT_EQ(messages.messages(), QStringList(2, QStringLiteral("保存に失敗しました")));
    EXPECT_EQ(readAll(path("full.csv")), QByteArray("previous"));
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

TEST_F(SaveGridFile, ReadOnlyFolderRefusesEveryFormat)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    auto grid = dataGrid();
    const QString locked = path("locked");
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    auto& messages = pelorum::test::messages();
    const QStringList names = {"l.csv", "l.html", "l.txt", "l.xlsx"};
    // The files have to be there before the folder loses its write permission, as none can be
    // created afterwards.
    for (const QString& name : names)
        writeFile(locked + u'/' + name, "previous");
    // Reading and entering the folder stay allowed, so the contents can still be checked;
    // creating, renaming and deleting entries are refused.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        messages.clear();
        EXPECT_FALSE(SaveGridToFile(locked + u'/' + name, grid.get()));
        EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("保存に失敗しました")});
        // The files themselves are still writable, so a saver that wrote straight into the old
        // file would be caught here by the changed contents.
        EXPECT_EQ(readAll(locked + u'/' + name), QByteArray("previous"));
    }
    EXPECT_TRUE(leftovers(locked).isEmpty());
    // Write permission is given back so that the temporary folder can be emptied and removed at
    // the end of the test.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
