// The grid's own workbook save: the whole grid, headers included, read back
// by openpyxl where it is installed.

#include "Gridtestsupport.h"
#include "common/Testsupport.h"
#include "foundation/Systemsetting.h"
#include "grid/Gridworkbook.h"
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
#include <sys/resource.h>

using namespace quarn::advstringgrid;

namespace {

// The probe and the reader must use the same interpreter, or the probe would say nothing about the
// reader.
const QString Python = QStringLiteral("/usr/bin/python3");

// waitForFinished gives false when the interpreter does not start or takes over 30 seconds, and a
// failed import shows as a non-zero exit code. Either way the answer is no.
bool hasOpenpyxl()
{
    QProcess probe;
    probe.start(Python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// One fixed row and column, 3 x 2 data cells, the two header cells above the
// first two data columns merged.
std::unique_ptr<TAdvStringGrid> headerGrid()
{
    // Cells (0,0) and (2,0) get no text, so they must come back empty. Data cells read
    // "column-row": "3-1" stands in column 3, row 1.
    auto grid = gridtest::makeGrid(4, 3, 1, 1);
    grid->SetCells(1, 0, QStringLiteral("深度"));
    grid->SetCells(3, 0, QStringLiteral("N値"));
    grid->SetCells(0, 1, QStringLiteral("No.1"));
    grid->SetCells(0, 2, QStringLiteral("No.2"));
    for (int r = 1; r < 3; ++r)
        for (int c = 1; c < 4; ++c)
            grid->SetCells(c, r, QStringLiteral("%1-%2").arg(c).arg(r));
    // Column, row, column span, row span: this covers columns 1 and 2 of row 0.
    grid->MergeCells(1, 0, 2, 1);
    return grid;
}

// Hidden files are listed too, so a leftover with this prefix cannot escape the check by its
// attributes.
QStringList filesStartingWithQu(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("QU~*")}, QDir::Files | QDir::Hidden);
}

// Clears the message list before each test and resets the system folders after it, even when an
// ASSERT ends the test early. Both are shared by the whole process, while the folder in dir
// belongs to one test.
class GridWorkbook : public ::testing::Test {
protected:
    void SetUp() override { pelorum::test::messages().clear(); }
    void TearDown() override { quarn::SetSystemFolders(quarn::TSystemFolders{}); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(GridWorkbook, HeadersDataAndMergesReachTheWorkbook)
{
    auto grid = headerGrid();
    const QString target = dir.filePath(QStringLiteral("grid.xlsx"));
    ASSERT_TRUE(SaveGridToWorkbook(*grid, target));
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
    // No file with the QU~ prefix may stay beside the target after a save.
    EXPECT_TRUE(filesStartingWithQu(dir.path()).isEmpty());
    // The checks above have already run at this point, so a machine without openpyxl loses just
    // the reading back.
    if (!hasOpenpyxl())
        GTEST_SKIP() << "openpyxl not found: install the Debian package python3-openpyxl";
    QProcess reader;
    // The script prints the merged ranges and cell texts of the first sheet as one JSON object. It
    // turns None into '' so that blank cells compare equal to an empty QString, and sorts the
    // ranges so that their order cannot matter.
    reader.start(Python,
                 {QStringLiteral("-c"),
                  QStringLiteral(
                      "import sys, json, openpyxl\n"
                      "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                      "rows = [['' if c.value is None else str(c.value) for c in row]\n"
                      "        for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=ws.max_column)]\n"
                      "print(json.dumps({'merged': sorted(str(r) for r in ws.merged_cells.ranges), 'rows': rows}))\n"),
                  target});
    ASSERT_TRUE(reader.waitForFinished(120000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonObject dump = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    // The fixed column lands in A and the fixed row in 1, so grid columns 1 and 2 of row 0 become
    // B1:C1.
    EXPECT_EQ(dump.value(QStringLiteral("merged")).toArray(), QJsonArray{QStringLiteral("B1:C1")});
    const QJsonArray rows = dump.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 3);
    const QStringList expected[] = {
        {QString(), QStringLiteral("深度"), QString(), QStringLiteral("N値")},
        {QStringLiteral("No.1"), QStringLiteral("1-1"), QStringLiteral("2-1"), QStringLiteral("3-1")},
        {QStringLiteral("No.2"), QStringLiteral("1-2"), QStringLiteral("2-2"), QStringLiteral("3-2")},
    };
    for (int r = 0; r < 3; ++r) {
        QStringList got;
        for (const auto& cell : rows.at(r).toArray())
            got << cell.toString();
        EXPECT_EQ(got, expected[r]) << r;
    }
}

// Three different failures aim at the same folder, and the content of the target is compared once
// at the end, so damage by any of them would show.
TEST_F(GridWorkbook, FailuresGiveFalseAndLeaveTheTarget)
{
    auto grid = headerGrid();
    const QString target = dir.filePath(QStringLiteral("kept.xlsx"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("previous");
    // Closing writes the bytes out before the first save and lets the same QFile be opened again
    // for reading below.
    file.close();

    // The template is missing.
    quarn::TSystemFolders folders;
    folders.shippedData = dir.filePath(QStringLiteral("nowhere"));
    quarn::SetSystemFolders(folders);
    EXPECT_FALSE(SaveGridToWorkbook(*grid, target));
    // Without this reset the next save would fail for the missing template and never meet the size
    // limit.
    quarn::SetSystemFolders(quarn::TSystemFolders{});

    // A full disk.
    const int rc = pelorum::test::runWithFileSizeLimit(300, [&] { return SaveGridToWorkbook(*grid, target) ? 1 : 0; });
    // The lambda turns the bool into a number: 0 means the save reported failure, 1 would mean it
    // claimed success.
    EXPECT_EQ(rc, 0);

    // A path that is a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.xlsx")));
    EXPECT_FALSE(SaveGridToWorkbook(*grid, dir.filePath(QStringLiteral("folder.xlsx"))));

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("previous"));
    // A failed save may leave neither a backup nor a QU~ file, and it adds no message: the caller
    // learns of it from the bool.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("kept.bak"))));
    EXPECT_TRUE(filesStartingWithQu(dir.path()).isEmpty());
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
}
