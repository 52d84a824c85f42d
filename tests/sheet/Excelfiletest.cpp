// The workbook package: saving through a temporary file, failures that must
// leave the target as it was, the shipped template, whole files read back by
// independent readers, and the table-to-workbook call.

#include "sheet/Excelfile.h"
#include "common/Testsupport.h"
#include "common/Usersfiles.h"
#include "dataio/Savebytempfile.h"
#include "dataio/Zipcheck.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "foundation/Systemsetting.h"
#include "platform/Messageservice.h"
#include "sheet/Excelpackages.h"
#include "sheet/Excelsheet.h"
#include "sheet/Quarnsheet.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace quarn::excel;

namespace {

// Saves write under a name with this prefix before the target is replaced, so an empty list means
// that a save, whether it worked or failed, has cleaned up after itself.
QStringList temporaryFiles(const QString& folder)
{
    return pelorum::test::filesStartingWith(folder, QStringLiteral("QU~"));
}

// The whole-file table: Japanese texts, markup characters, blanks, a line
// break, a bell character and a 2 x 2 merge at B2.
quarn::TSheetTable wholeFileTable()
{
    quarn::TSheetTable t;
    t.SetColumnCount(4);
    t.SetRowCount(5);
    // The array is laid out as rows of columns, while GetCell takes the column first. The cells
    // marked "covered" hold text on purpose: it must not show up in what the readers give back.
    const char16_t* texts[5][4] = {
        {u"土質", u"粘性土", u"砂質土", u"礫質土"},
        {u"a<b&c", u"merged", u"covered", u"say \"hi\""},
        {u"  lead", u"covered", u"covered", u"trail  "},
        {u"line1\nline2", u"", u"bell\u0007x", u"_x0041_"},
        {u"5", u"1.50", u"-3", u"end"},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            t.GetCell(c, r).text = QString::fromUtf16(texts[r][c]);
    // Column 1 and row 1, counted from zero, are cell B2. The block reaches C3 and so hides the
    // three cells with the text "covered".
    t.MergeCells(1, 1, 2, 2);
    return t;
}

// The texts a reader should give back, "" for covered cells. Readers that
// leave the format's escapes in cell values alone give them as written.
QStringList expectedRows(bool asEscapes)
{
    // XML 1.0 has no way to hold the bell character U+0007, so the format writes it as _x0007_. A
    // reader that doesn't decode this gives the escape back as text.
    const QString bell =
        asEscapes ? QStringLiteral("bell_x0007_x") : QStringLiteral("bell") + QChar(7) + QLatin1Char('x');
    // The cell's own text looks like an escape, and a decoding reader would turn it into "A". The
    // writer therefore escapes its first underscore as _x005F_, and such a reader gets _x0041_
    // back as it was typed.
    const QString underscore = asEscapes ? QStringLiteral("_x005F_x0041_") : QStringLiteral("_x0041_");
    // Cells are joined with "|", a character that none of the texts holds, so the empty places
    // between two bars are the covered or blank cells. The row "  lead|||trail  " has two covered
    // cells in the middle.
    return {QStringLiteral("土質|粘性土|砂質土|礫質土"), QStringLiteral("a<b&c|merged||say \"hi\""),
            QStringLiteral("  lead|||trail  "), QStringLiteral("line1\nline2||") + bell + QLatin1Char('|') + underscore,
            QStringLiteral("5|1.50|-3|end")};
}

// The tests share a temporary folder, the program's message list and the system folders setting.
// The last two outlive a test, so SetUp clears the one and TearDown resets the other.
class ExcelPackage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pelorum::test::messages().clear();
    }
    // useTemplateFolder() changes a setting of the whole process. Without this reset the next test
    // would look for its template in a folder that has been deleted with this fixture.
    void TearDown() override { quarn::SetSystemFolders(quarn::TSystemFolders{}); }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString write(const exceltest::Entries& entries)
    {
        const QString p = dir.filePath(QStringLiteral("t%1.xlsx").arg(++count));
        EXPECT_TRUE(exceltest::writePackage(p, entries));
        return p;
    }
    // A target with a previous version and a ".bak" of its own.
    void prepareTarget(const QString& target)
    {
        // Both files hold plain text and not a workbook. That matters for the backup:
        // SaveTableToWorkbookAnswersTheFailedStep expects a ".bak" like this to be kept and
        // another name to be taken.
        ASSERT_TRUE(pelorum::test::writeFileBytes(target, "previous target"));
        ASSERT_TRUE(pelorum::test::writeFileBytes(quarn::TSaveByTempFile::BackupNameOf(target), "previous backup"));
    }
    // A failed save has to pass three checks: the target keeps its bytes, so does the backup
    // beside it, and no temporary file is left in the target's folder. It goes together with
    // prepareTarget(), which wrote the two texts.
    void expectTargetUnchanged(const QString& target)
    {
        EXPECT_EQ(pelorum::test::readFileBytes(target), QByteArray("previous target"));
        EXPECT_EQ(pelorum::test::readFileBytes(quarn::TSaveByTempFile::BackupNameOf(target)),
                  QByteArray("previous backup"));
        EXPECT_TRUE(temporaryFiles(QFileInfo(target).absolutePath()).isEmpty());
    }
    // The shipped data folder pointed at a folder holding the given template.
    void useTemplateFolder(const QString& folder)
    {
        // The other folders stay at their defaults; just the shipped data folder is replaced. The
        // tests put the template there under the name src.xlsx.
        quarn::TSystemFolders folders;
        folders.shippedData = folder;
        quarn::SetSystemFolders(folders);
    }

    QTemporaryDir dir;
    int count = 0;
};

} // namespace

TEST_F(ExcelPackage, SavingOverAFileKeepsItAsBak)
{
    TExcelFile package;
    ASSERT_TRUE(package.Open(exceltest::templatePath()));
    const QString target = path("out.xlsx");
    ASSERT_TRUE(package.Save(target));
    // Nothing was there to be replaced, so the first save makes no backup.
    EXPECT_FALSE(QFile::exists(path("out.bak")));
    const QByteArray first = pelorum::test::readFileBytes(target);
    ASSERT_TRUE(package.Save(target));
    // The backup is the version that was replaced, byte for byte, which is why the file is read
    // before the save that moves it aside.
    EXPECT_EQ(pelorum::test::readFileBytes(path("out.bak")), first);
    // The workbook backup a save wrote is replaced by the next one.
    const QByteArray second = pelorum::test::readFileBytes(target);
    ASSERT_TRUE(package.Save(target));
    EXPECT_EQ(pelorum::test::readFileBytes(path("out.bak")), second);
    // A backup recognised as the work of an earlier save is overwritten. A numbered name would
    // mean that the save took it for a file of the user's.
    EXPECT_FALSE(QFile::exists(path("out(2).bak")));
    EXPECT_TRUE(temporaryFiles(dir.path()).isEmpty());
    // A missing folder is made.
    ASSERT_TRUE(package.Save(path("new/folder/out.xlsx")));
    EXPECT_TRUE(QFile::exists(path("new/folder/out.xlsx")));
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
}

TEST_F(ExcelPackage, EntriesInOrderDeflatedWithUtf8Names)
{
    TExcelFile package;
    ASSERT_TRUE(package.Open(write(exceltest::sheetsWithDrawing())));
    package.workbook.sheets.GetSheet(1)->SetName(QStringLiteral("集計"));
    const QString target = path("order.xlsx");
    ASSERT_TRUE(package.Save(target));
    const auto check = pelorum::test::checkZipFile(target);
    ASSERT_TRUE(check.ok) << check.error.toStdString();
    QStringList names;
    for (const auto& e : check.entries) {
        names << e.name;
        // Method 8 is deflate in the zip format; an entry stored without compression would show 0.
        EXPECT_EQ(e.method, 8) << e.name.toStdString();
        // libzip marks a name as UTF-8 only where it is not plain ASCII.
        bool ascii = true;
        // The flag is demanded just for names with a character from U+0080 upwards. ASCII reads
        // the same with or without it.
        for (QChar ch : e.name)
            ascii = ascii && ch.unicode() < 0x80;
        EXPECT_TRUE(e.utf8Flag || ascii) << e.name.toStdString();
    }
    // The lists are compared with their order. A relationships part follows straight after the
    // part it belongs to, charts come before the drawings that refer to them, and the content
    // types, which name the parts of the package, close the archive.
    EXPECT_EQ(names, (QStringList{
                         QStringLiteral("_rels/.rels"),
                         QStringLiteral("docProps/app.xml"),
                         QStringLiteral("xl/workbook.xml"),
                         QStringLiteral("xl/_rels/workbook.xml.rels"),
                         QStringLiteral("xl/worksheets/sheet1.xml"),
                         QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"),
                         QStringLiteral("xl/worksheets/sheet2.xml"),
                         QStringLiteral("xl/worksheets/sheet3.xml"),
                         QStringLiteral("xl/charts/chart1.xml"),
                         QStringLiteral("xl/charts/chart2.xml"),
                         QStringLiteral("xl/drawings/vmlDrawing1.vml"),
                         QStringLiteral("xl/drawings/drawing1.xml"),
                         QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"),
                         QStringLiteral("xl/comments1.xml"),
                         QStringLiteral("xl/media/image1.png"),
                         QStringLiteral("xl/theme/theme1.xml"),
                         QStringLiteral("xl/styles.xml"),
                         QStringLiteral("docProps/core.xml"),
                         QStringLiteral("[Content_Types].xml"),
                     }));
}

TEST_F(ExcelPackage, FailedSavesLeaveTheTargetAndItsBak)
{
    const QString target = path("target.xlsx");
    // One prepared target serves several of the cases below, since each failure must leave it just
    // as it was for the next.
    prepareTarget(target);

    // A sheet without its relationship item fails the workbook save.
    {
        TExcelFile package;
        ASSERT_TRUE(package.Open(exceltest::templatePath()));
        package.workbook.sheetRels.clear();
        // The sheet is still in the workbook, but nothing relates it to the workbook part any
        // more. A file written like that would not open, so the save has to give up before it
        // replaces the target.
        EXPECT_FALSE(package.Save(target));
        expectTargetUnchanged(target);
    }
    // The template deleted between open and save.
    {
        const QString copy = path("gone.xlsx");
        // The test deletes its template, so it works on a copy and spares the shipped file.
        ASSERT_TRUE(QFile::copy(exceltest::templatePath(), copy));
        TExcelFile package;
        ASSERT_TRUE(package.Open(copy));
        ASSERT_TRUE(QFile::remove(copy));
        // The package goes back to its source file during the save, so a source that has
        // disappeared since Open is a failure and must not yield a workbook with parts left out.
        EXPECT_FALSE(package.Save(target));
        expectTargetUnchanged(target);
    }
    // A path that is a folder, and a never opened package.
    {
        TExcelFile package;
        // This comes before Open on purpose: a package that was never opened has nothing to write,
        // and the same object must still open normally afterwards.
        EXPECT_FALSE(package.Save(target));
        ASSERT_TRUE(package.Open(exceltest::templatePath()));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.xlsx")));
        // A folder stands at the target's name. It must be neither replaced nor moved aside as a
        // backup, as the check after this one confirms.
        EXPECT_FALSE(package.Save(path("folder.xlsx")));
        EXPECT_TRUE(QFileInfo(path("folder.xlsx")).isDir());
        EXPECT_TRUE(temporaryFiles(dir.path()).isEmpty());
    }
    // A full disk: no file may grow past a few hundred bytes.
    {
        TExcelFile package;
        ASSERT_TRUE(package.Open(exceltest::templatePath()));
        // The function given here answers with a number, so success becomes 1 and failure 0. The
        // template package is larger than 300 bytes, so the write breaks off part of the way
        // through.
        const int rc = pelorum::test::runWithFileSizeLimit(300, [&] { return package.Save(target) ? 1 : 0; });
        EXPECT_EQ(rc, 0);
        expectTargetUnchanged(target);
    }
}

TEST_F(ExcelPackage, ReadOnlyFolderFailsTheSave)
{
    // Root may write whatever the permission bits say, so the save would succeed and the test
    // would fail for no reason in the program.
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: a read-only folder does not stop root";
    const QString folder = path("ro");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ro")));
    const QString target = folder + QStringLiteral("/target.xlsx");
    // The target and its backup must exist before the folder is closed, because no file can be
    // created in it afterwards.
    prepareTarget(target);
    // Reading and entering the folder stay allowed. Existing files can be opened, but creating,
    // renaming and deleting entries in the folder fails.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    TExcelFile package;
    ASSERT_TRUE(package.Open(exceltest::templatePath()));
    EXPECT_FALSE(package.Save(target));
    quarn::TSheetTable table;
    table.SetColumnCount(1);
    table.SetRowCount(1);
    // The same obstacle through the table call: template and sheet steps work, and the answer
    // names the save as the step that failed.
    EXPECT_EQ(SaveTableToWorkbook(table, target), wsSaveFailed);
    // Write permission on the folder is needed to delete the files in it, so without this line the
    // temporary folder could not be removed at the end.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    expectTargetUnchanged(target);
}

TEST_F(ExcelPackage, BadTemplatesDoNotOpenAndThrowNothing)
{
    const QByteArray good = pelorum::test::readFileBytes(exceltest::templatePath());
    ASSERT_FALSE(good.isEmpty());
    ASSERT_TRUE(pelorum::test::writeFileBytes(path("notzip.xlsx"), "this is not a zip archive"));
    // A zip file has its directory at the end, so the first half of the file has entries but no
    // list of them.
    ASSERT_TRUE(pelorum::test::writeFileBytes(path("truncated.xlsx"), good.left(good.size() / 2)));
    // The damage keeps the length and the directory as they are. Exclusive-or with a value other
    // than zero changes each of the 20 bytes, so the archive can be listed and the fault shows up
    // when the entry's data are checked.
    QByteArray damaged = good;
    // Flip bytes inside the first entry's compressed data: its CRC no longer
    // matches.
    for (int i = 60; i < 80; ++i)
        damaged[i] = char(damaged[i] ^ 0x5A);
    ASSERT_TRUE(pelorum::test::writeFileBytes(path("damaged.xlsx"), damaged));
    for (const char* name : {"missing.xlsx", "notzip.xlsx", "truncated.xlsx", "damaged.xlsx", ""}) {
        TExcelFile package;
        // The value starts as true, so that an Open which throws before it answers is counted as a
        // failure by the check below as well.
        bool result = true;
        // The empty name stands for an empty path. Sent through path() it would be joined to the
        // temporary folder and test something else.
        EXPECT_NO_THROW(result = package.Open(name[0] ? path(name) : QString())) << name;
        EXPECT_FALSE(result) << name;
        // A package whose Open failed must also refuse to save. One output name serves the whole
        // loop, so a single check after it shows that no round wrote a file.
        EXPECT_FALSE(package.Save(path("never.xlsx"))) << name;
    }
    EXPECT_FALSE(QFile::exists(path("never.xlsx")));
    EXPECT_TRUE(temporaryFiles(dir.path()).isEmpty());
}

TEST_F(ExcelPackage, TemplateOpensAndSavesWithTheSameParts)
{
    TExcelFile package;
    ASSERT_TRUE(package.Open(exceltest::templatePath()));
    EXPECT_EQ(package.workbook.sheets.Count(), 1);
    EXPECT_EQ(package.workbook.sheets.GetSheet(0)->name, QStringLiteral("Sheet1"));
    // These are the parts for which the workbook has no container of its own; they are carried
    // along unread.
    EXPECT_EQ(package.workbook.others.Count(), 2);
    const QString target = path("same.xlsx");
    ASSERT_TRUE(package.Save(target));
    const auto saved = exceltest::readPackage(target);
    const auto original = exceltest::templateEntries();
    // Equal counts and a match for each name of the original together show that no part was lost
    // and none was added.
    ASSERT_EQ(saved.size(), original.size());
    // The regenerated parts are the same documents apart from the layout
    // (the content types come in the editor's order, checked elsewhere).
    for (const auto& [name, content] : original) {
        if (name == QStringLiteral("[Content_Types].xml"))
            continue;
        const QByteArray* other = exceltest::findEntry(saved, name);
        ASSERT_NE(other, nullptr) << name.toStdString();
        // Both versions are parsed and written again by the same class, so differences in layout
        // between the source and the saved text vanish before the comparison, while elements,
        // attributes and texts still count.
        quarn::TXmlData a;
        quarn::TXmlData b;
        ASSERT_TRUE(a.Parse(QString::fromUtf8(content), quarn::XmlEncodingUtf8));
        ASSERT_TRUE(b.Parse(QString::fromUtf8(*other), quarn::XmlEncodingUtf8));
        QString ta;
        QString tb;
        a.Serialize(ta, QString(), true);
        b.Serialize(tb, QString(), true);
        // A byte order mark at the start of one of the two texts is no difference in content, so
        // U+FEFF is taken out of both.
        EXPECT_EQ(ta.remove(QChar(0xFEFF)), tb.remove(QChar(0xFEFF))) << name.toStdString();
    }
}

// The shipped template is checked by a reader that shares no code with the program, so a mistake
// made alike in our reader and writer can't hide here.
TEST_F(ExcelPackage, TemplateReadByOpenpyxl)
{
    if (!exceltest::hasOpenpyxl())
        GTEST_SKIP() << "openpyxl not found: install the Debian package python3-openpyxl";
    bool ok = false;
    const QString out =
        exceltest::runPython(QStringLiteral("import sys, openpyxl\n"
                                            "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                            "print(wb.sheetnames, wb.active.title, wb.properties is not None)\n"),
                             {exceltest::templatePath()}, &ok);
    ASSERT_TRUE(ok) << out.toStdString();
    // Python prints the sheet list, the title of the active sheet and whether document properties
    // were found, with a space between them.
    EXPECT_EQ(out.trimmed(), QStringLiteral("['Sheet1'] Sheet1 True"));
}

namespace {

// The reader's rows as "a|b|c" texts, from a JSON list of lists.
QStringList jsonRows(const QJsonArray& rows)
{
    QStringList out;
    for (const auto& row : rows) {
        QStringList cells;
        // toString() gives an empty text for a JSON value that is not a string. The scripts
        // therefore have to hand over numbers as text: a bare 5 would appear as an empty cell
        // here.
        for (const auto& cell : row.toArray())
            cells << cell.toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Covered and blank cells come as None and are turned into empty texts, other values into strings
// as jsonRows() needs them. The merged ranges are sorted so that their order doesn't matter.
// json.dumps escapes characters outside ASCII, so the Japanese texts survive whatever encoding
// Python uses for its output.
const char* const OpenpyxlDump =
    "import sys, json, openpyxl\n"
    "wb = openpyxl.load_workbook(sys.argv[1])\n"
    "ws = wb['Sheet1']\n"
    "rows = [['' if c.value is None else str(c.value) for c in row]\n"
    "        for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=ws.max_column)]\n"
    "print(json.dumps({'merged': sorted(str(r) for r in ws.merged_cells.ranges), 'rows': rows}))\n";

} // namespace

TEST_F(ExcelPackage, WholeFileReadBack)
{
    TExcelFile package;
    ASSERT_TRUE(package.Open(exceltest::templatePath()));
    ASSERT_TRUE(package.workbook.sheets.GetSheet(0)->WriteTable(wholeFileTable(), nullptr));
    const QString target = path("whole.xlsx");
    ASSERT_TRUE(package.Save(target));

    // Our own zip reader, and the package's references.
    const auto check = pelorum::test::checkZipFile(target);
    ASSERT_TRUE(check.ok) << check.error.toStdString();
    QSet<QString> names;
    for (const auto& e : check.entries) {
        // The zip format allows two entries with one name, and readers differ in which of them
        // they take, so each name may appear once.
        EXPECT_FALSE(names.contains(e.name)) << e.name.toStdString();
        names.insert(e.name);
    }
    const auto entries = exceltest::readPackage(target);
    const QString types = QString::fromUtf8(*exceltest::findEntry(entries, QStringLiteral("[Content_Types].xml")));
    // Part names in the content types start with a slash and entry names in the archive don't. The
    // pattern leaves the slash out of the captured text, so the two can be compared directly.
    static const QRegularExpression partName(QStringLiteral("PartName=\"/([^\"]*)\""));
    for (auto it = partName.globalMatch(types); it.hasNext();) {
        const QString part = it.next().captured(1);
        EXPECT_TRUE(names.contains(part)) << part.toStdString();
    }
    // References in the package are checked in both places that hold them: the content types above
    // and the relationships here. One that leads nowhere makes a spreadsheet program report a
    // damaged file.
    static const QRegularExpression target_(QStringLiteral("Target=\"([^\"]*)\""));
    for (const auto& [name, content] : entries) {
        if (!name.endsWith(QStringLiteral(".rels")))
            continue;
        // The folder the relationships part speaks for.
        QString base = name.left(name.lastIndexOf(QStringLiteral("_rels/")));
        // For "xl/_rels/workbook.xml.rels" the text before "_rels/" is "xl/", cut here to "xl".
        // For "_rels/.rels" it is empty, and the targets count from the root of the package.
        if (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        for (auto it = target_.globalMatch(QString::fromUtf8(content)); it.hasNext();) {
            // A target is relative to that folder: with base "xl", "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml", and cleanPath resolves any "..". Just one branch of the
            // condition runs, so the iterator moves on by a single match.
            const QString resolved = QDir::cleanPath(base.isEmpty() ? it.next().captured(1)
                                                                    : base + QLatin1Char('/') + it.next().captured(1));
            EXPECT_TRUE(names.contains(resolved)) << name.toStdString() << " -> " << resolved.toStdString();
        }
    }

    if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        QProcess unzip;
        // The option -t unpacks the entries in memory and compares their checksums without writing
        // files; the exit code is 0 if no error was found.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), target});
        ASSERT_TRUE(unzip.waitForFinished(60000));
        EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    } else {
        std::printf("unzip not found: install the Debian package unzip\n");
    }

    QStringList missing;
    if (!QFile::exists(exceltest::python())) {
        missing << QStringLiteral("python3");
    } else {
        // Every XML part is well-formed for Python's own parser.
        bool ok = false;
        // minidom raises an exception at the first part that isn't well-formed, which ends the
        // script before it prints "ok".
        const QString out = exceltest::runPython(QStringLiteral("import sys, zipfile, xml.dom.minidom\n"
                                                                "z = zipfile.ZipFile(sys.argv[1])\n"
                                                                "for n in z.namelist():\n"
                                                                "    if n.endswith('.xml') or n.endswith('.rels'):\n"
                                                                "        xml.dom.minidom.parseString(z.read(n))\n"
                                                                "print('ok')\n"),
                                                 {target}, &ok);
        EXPECT_TRUE(ok) << out.toStdString();
    }

    if (exceltest::hasOpenpyxl()) {
        bool ok = false;
        const QString out = exceltest::runPython(QString::fromLatin1(OpenpyxlDump), {target}, &ok);
        ASSERT_TRUE(ok) << out.toStdString();
        const QJsonObject dump = QJsonDocument::fromJson(out.toUtf8()).object();
        // The merge made from column 1 and row 1 in wholeFileTable() has to arrive as the range
        // B2:C3, and as the single one.
        EXPECT_EQ(dump.value(QStringLiteral("merged")).toArray(), QJsonArray{QStringLiteral("B2:C3")})
            << out.toStdString();
        const QStringList rows = jsonRows(dump.value(QStringLiteral("rows")).toArray());
        // openpyxl gives the bell cell either as the character or as its escape.
        const bool escaped = rows.size() > 3 && rows.at(3).contains(QStringLiteral("_x0007_"));
        // The form of the bell cell chooses the expectation for both cells with escapes. A reader
        // decodes both or neither, so a mixture fails, and so does a result with too few rows.
        EXPECT_EQ(rows, expectedRows(escaped)) << out.toStdString();
    } else {
        std::printf("openpyxl not found: install the Debian package python3-openpyxl\n");
    }

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The skip ends the test at this point, so the LibreOffice part has to stay last; the checks
    // above have run by then.
    if (soffice.isEmpty()) {
        GTEST_SKIP() << "soffice not found: install the Debian package libreoffice-calc-nogui";
    }
    const QString outDir = path("csv");
    QDir().mkpath(outDir);
    QProcess office;
    office.setWorkingDirectory(dir.path());
    // The conversion gets a user profile inside the temporary folder. It then doesn't depend on
    // the settings of the person running the tests, nor on a LibreOffice that is already open with
    // the usual profile.
    office.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + path("profile"),
                           QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                           QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), QStringLiteral("--outdir"),
                           outDir, target});
    if (!office.waitForFinished(180000)) {
        // A process that is still running when its QProcess object goes out of scope is a problem
        // of its own, so it is killed and waited for before the test gives up.
        office.kill();
        office.waitForFinished(10000);
        FAIL() << "soffice did not finish the conversion within 180 s";
    }
    // The output takes its name from the input, so whole.xlsx becomes whole.csv in the folder
    // given with --outdir.
    const QByteArray csv = pelorum::test::readFileBytes(outDir + QStringLiteral("/whole.csv"));
    ASSERT_FALSE(csv.isEmpty()) << office.readAllStandardError().toStdString();
    // Python's csv module splits the quoted fields (one holds a line break).
    bool ok = false;
    // Opening with newline='' hands line breaks to the csv module unchanged, which it needs to
    // keep the break inside the quoted cell "line1, line2" apart from the end of a row. Its fields
    // are strings, as jsonRows() expects.
    const QString rows =
        exceltest::runPython(QStringLiteral("import sys, csv, io, json\n"
                                            "data = open(sys.argv[1], encoding='utf-8', newline='').read()\n"
                                            "print(json.dumps(list(csv.reader(io.StringIO(data)))))\n"),
                             {outDir + QStringLiteral("/whole.csv")}, &ok);
    ASSERT_TRUE(ok) << rows.toStdString();
    const QStringList got = jsonRows(QJsonDocument::fromJson(rows.toUtf8()).array());
    const bool escaped = got.size() > 3 && got.at(3).contains(QStringLiteral("_x0007_"));
    // The same expectation as for openpyxl: covered cells are empty, spaces at both ends survive,
    // and "1.50" keeps its last zero because it was written as text.
    EXPECT_EQ(got, expectedRows(escaped)) << QString::fromUtf8(csv).toStdString();
}

// The call has three steps that can fail: opening the template, filling the sheet and saving. The
// test breaks one at a time, in that order, and checks that the answer names it and that the
// target is untouched.
TEST_F(ExcelPackage, SaveTableToWorkbookAnswersTheFailedStep)
{
    quarn::TSheetTable table;
    table.SetColumnCount(2);
    table.SetRowCount(2);
    table.GetCell(0, 0).text = QStringLiteral("x");
    const QString target = path("table.xlsx");
    prepareTarget(target);

    useTemplateFolder(path("nowhere"));
    EXPECT_EQ(SaveTableToWorkbook(table, target), wsTemplateFailed);
    expectTargetUnchanged(target);

    // A template whose first sheet has no sheetData.
    auto entries = exceltest::templateEntries();
    // The template stays a valid package that opens, but its worksheet is an empty element with
    // nowhere to put rows. So the failure moves from the template step to the sheet step.
    exceltest::setEntry(
        entries, QStringLiteral("xl/worksheets/sheet1.xml"),
        exceltest::xmlPart("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>"));
    QDir().mkpath(path("nosheetdata"));
    ASSERT_TRUE(exceltest::writePackage(path("nosheetdata/src.xlsx"), entries));
    useTemplateFolder(path("nosheetdata"));
    EXPECT_EQ(SaveTableToWorkbook(table, target), wsSheetFailed);
    expectTargetUnchanged(target);

    // From here on the template is the shipped one again, so the size limit below can stop the
    // save and nothing before it.
    useTemplateFolder(QFileInfo(exceltest::templatePath()).absolutePath());
    // The answer is passed out as an int because the helper takes a function that returns one.
    const int rc = pelorum::test::runWithFileSizeLimit(300, [&] { return int(SaveTableToWorkbook(table, target)); });
    EXPECT_EQ(rc, int(wsSaveFailed));
    expectTargetUnchanged(target);
    EXPECT_EQ(SaveTableToWorkbook(table, path("folder/that/is/new.xlsx")), wsSaved);

    EXPECT_EQ(SaveTableToWorkbook(table, target), wsSaved);
    // "table.bak" holds text, no workbook: it is not a backup the saves made,
    // so it stays and the previous version goes beside it, said once.
    EXPECT_EQ(pelorum::test::readFileBytes(path("table.bak")), QByteArray("previous backup"));
    EXPECT_EQ(pelorum::test::readFileBytes(path("table(2).bak")), QByteArray("previous target"));
    ASSERT_EQ(pelorum::test::messages().messages().size(), 1);
    // The message shows the path in the form of the platform, so the expected text is converted in
    // the same way.
    EXPECT_TRUE(pelorum::test::messages().messages()[0].contains(QDir::toNativeSeparators(path("table(2).bak"))));
    pelorum::test::messages().clear();
    const auto saved = exceltest::readPackage(target);
    const QByteArray* sheet = exceltest::findEntry(saved, QStringLiteral("xl/worksheets/sheet1.xml"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->contains("<c r=\"A1\" t=\"str\">"));
    // The dimension covers the full 2 x 2 table, although A1 is the one cell with text.
    EXPECT_TRUE(sheet->contains("<dimension ref=\"A1:B2\" />"));
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
}

// A project and a workbook of one name back up to the one "<name>.bak": each
// keeps the other's backup at that name and takes the next name itself, with
// no message, however often they are saved in turn. Neither writer's
// previous version is lost.
TEST_F(ExcelPackage, AProjectAndAWorkbookOfOneNameKeepBothBackupsWithoutAWord)
{
    const QString project = path("site.gxr");
    const QString workbook = path("site.xlsx");
    TDataManager document;
    quarn::TSheetTable table;
    table.SetColumnCount(1);
    table.SetRowCount(1);
    // The number goes up with each save of either kind and is written into the content, so no two
    // versions are alike and a backup can be matched to the very version it came from.
    int round = 0;
    const auto saveProject = [&] {
        document.GetProjectSiteManager()->GetProject(0)->SetName(QStringLiteral("round %1").arg(++round));
        return document.SaveToFile(project);
    };
    const auto saveWorkbook = [&] {
        table.GetCell(0, 0).text = QStringLiteral("round %1").arg(++round);
        return SaveTableToWorkbook(table, workbook) == wsSaved;
    };
    const struct {
        const char* what;
        bool projectFirst;
    } orders[] = {{"project first", true}, {"workbook first", false}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.what);
        // The second order has to start without files, or the backups of the first would already
        // have settled who owns "site.bak".
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
        pelorum::test::messages().clear();
        // Which writer reaches "site.bak" first keeps it.
        const QString projectBackup = path(order.projectFirst ? "site.bak" : "site(2).bak");
        const QString workbookBackup = path(order.projectFirst ? "site(2).bak" : "site.bak");
        // Three turns are the least that show the whole cycle. In turn 0 neither file exists yet
        // and no backup is made, in turn 1 each writer makes its first backup, and in turn 2 each
        // has to find and replace its own.
        for (int turn = 0; turn < 3; ++turn) {
            for (const bool projectNow : {order.projectFirst, !order.projectFirst}) {
                const QString target = projectNow ? project : workbook;
                // Read before the save, because these are the bytes that must turn up in the
                // backup afterwards. An empty result means the file did not exist yet, and then
                // there is no backup to compare.
                const QByteArray previous = pelorum::test::readFileBytes(target);
                ASSERT_TRUE(projectNow ? saveProject() : saveWorkbook()) << turn;
                if (!previous.isEmpty())
                    EXPECT_EQ(pelorum::test::readFileBytes(projectNow ? projectBackup : workbookBackup), previous)
                        << turn << (projectNow ? " project" : " workbook");
            }
        }
        // A third name would mean that a writer failed to recognise its own backup and stepped
        // aside from it.
        EXPECT_FALSE(QFile::exists(path("site(3).bak")));
        EXPECT_TRUE(pelorum::test::messages().messages().isEmpty())
            << pelorum::test::messages().messages().join(u'\n').toStdString();
        EXPECT_TRUE(temporaryFiles(dir.path()).isEmpty());
    }
}

// Saving a sheet as a workbook goes through the project archive's save: the
// user's files named after the workbook ("book.xlsx.backup",
// "book.xlsx.202612", a folder "book.xlsx.backup2"), dated a day back, stay
// beside it, and so do such names beside the template it is made from; the
// killed saves' leftovers beside the workbook go. The save's own backup is
// "book.bak": "book.xlsx.bak" stays as it was.
TEST_F(ExcelPackage, SavingAWorkbookLeavesTheUsersFilesBesideIt)
{
    quarn::TSheetTable table;
    table.SetColumnCount(1);
    table.SetRowCount(1);
    table.GetCell(0, 0).text = QStringLiteral("x");
    // The template is copied to a folder of its own, so that files can be planted beside it
    // without touching the shipped data folder.
    const QString templates = path("templates");
    ASSERT_TRUE(QDir().mkpath(templates));
    ASSERT_TRUE(QFile::copy(exceltest::templatePath(), templates + QStringLiteral("/src.xlsx")));
    useTemplateFolder(templates);
    const QString target = path("book.xlsx");
    // The first round creates the workbook and the second replaces it, which takes a different
    // path because a previous version has to be moved to the backup.
    for (const char* after : {"first save", "save over the workbook"}) {
        // The files are planted anew in both rounds, so the second save also meets a full set,
        // including the leftovers that the first one cleared away.
        const auto planted = pelorum::test::plantUsersFiles(dir.path(), QStringLiteral("book.xlsx"));
        const auto besideTemplate = pelorum::test::plantUsersFiles(templates, QStringLiteral("src.xlsx"));
        ASSERT_EQ(SaveTableToWorkbook(table, target), wsSaved) << after;
        pelorum::test::expectUsersFilesKept(planted, after);
        // Beside the template the check covers the contents of the planted files: reading a
        // template must not set off a clean-up in its folder.
        for (const auto& [name, content] : besideTemplate.files)
            EXPECT_EQ(pelorum::test::readFileBytes(templates + u'/' + name), content) << name.toStdString();
    }
    // The backup comes from the second round, when a workbook was there to be replaced.
    EXPECT_TRUE(QFile::exists(path("book.bak")));
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
}
