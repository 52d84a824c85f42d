/*
 * Exercises the grid's CSV, text and HTML export and its printing by writing real files and
 * reading the bytes back. The tests build their own grids and share no state except the preview
 * runner, which belongs to the grid class and is put back after use. Export is judged twice, by
 * the returned bool and by what is on disk, since a failed save must return false and keep the
 * earlier content. The print test fills the grid until its own layout gives three pages, then
 * looks for the same count in the PDF.
 */
#include "Gridtestsupport.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using gridtest::makeGrid;

namespace {

// A file that cannot be opened reads as empty, just like a file without content, so a caller must
// compare with known bytes or assert that something came back.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(GridFiles, WholeGridFilesAreUtf8WithBomAndCrLf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto g = makeGrid(3, 3, 1, 1, true);
    g->SetCells(1, 0, QStringLiteral("深度"));
    g->SetCells(2, 2, QStringLiteral("a<b"));
    struct Case {
        const char* file;
        // A member pointer lets one loop drive the three savers.
        bool (TAdvStringGrid::*save)(const QString&);
        // Compared from the fourth byte on. For HTML it is just the beginning of the first line,
        // so it carries no line end.
        QByteArray firstLine;
    };
    const Case cases[] = {
        {"g.csv", &TAdvStringGrid::SaveToCSV, QByteArray("\"0,0\",\"深度\",\"2,0\"\r\n")},
        {"g.txt", &TAdvStringGrid::SaveToASCII, QByteArray("0,0\t深度\t2,0\r\n")},
        {"g.html", &TAdvStringGrid::SaveToHTML, QByteArray("<html><body><table border=\"1\"><tr><td>0,0</td>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(((*g).*c.save)(path));
        const QByteArray bytes = readAll(path);
        // The mark takes three bytes, which is why the next check starts at mid(3).
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.mid(3).startsWith(c.firstLine));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Each "\r\n" also counts as one "\n", so equal counts mean that no bare line feed was
        // written.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
        EXPECT_GE(bytes.count("\r\n"), 3);
    }
    // Cell (2,2) holds "a<b", which must be escaped to stay text in HTML.
    EXPECT_TRUE(readAll(dir.filePath("g.html")).contains("a&lt;b"));
    EXPECT_FALSE(g->SaveToCSV(QString()));
}

TEST(GridFiles, FailedWriteLeavesTheTarget)
{
    auto g = makeGrid(2, 2, 1, 1, true);
    if (geteuid() == 0) {
        // Permissions do not stop root; a folder of the kernel's does.
        const QByteArray before = readAll("/proc/version");
        // An empty result here would make the comparison at the end pass without proving anything.
        ASSERT_FALSE(before.isEmpty());
        EXPECT_FALSE(g->SaveToCSV("/proc/version"));
        EXPECT_FALSE(g->SaveToASCII("/proc/pelorum-grid.txt"));
        EXPECT_EQ(readAll("/proc/version"), before);
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Mode 0500 forbids new entries in the folder while the old file itself stays writable, so the
    // save fails because it cannot create a file beside its target.
    chmod(QFile::encodeName(dir.path()).constData(), 0500);
    EXPECT_FALSE(g->SaveToCSV(path));
    // Write permission must be back before QTemporaryDir goes out of scope, or it could not delete
    // the file inside.
    chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(readAll(path), QByteArray("old"));
}

TEST(GridFiles, FailedWriteIntoAFileInPlaceOfAFolder)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath("notafolder");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    auto g = makeGrid(2, 2, 1, 1, true);
    // The parent of this path is a plain file, so creating the target fails for root as well.
    EXPECT_FALSE(g->SaveToHTML(blocker + "/g.html"));
    EXPECT_EQ(readAll(blocker), QByteArray("x"));
}

TEST(GridPrint, ThreePagesWithTitleIntoAPdf)
{
    QTemporaryDir dir;
    auto g = makeGrid(4, 1, 1, 1);
    g->SetCells(1, 0, QStringLiteral("見出し"));
    g->PrintSettings.Title = ppTopCenter;
    g->PrintSettings.TitleText = QStringLiteral("PRINTTITLE");
    g->PrintSettings.JobName = QStringLiteral("Pelorum grid job");
    g->PrintSettings.HeaderSize = 50;
    g->PrintSettings.FooterSize = 50;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    const QString pdf = dir.filePath("grid.pdf");
    printer.setOutputFileName(pdf);
    // Rows of 22 pixels: fill until the layout gives three pages.
    int rows = 1;
    // Adds one row per pass and lays out again, so the loop stops at the first row count that
    // needs a third page.
    while (g->PageCount(printer) < 3) {
        ++rows;
        g->SetRowCount(rows);
        g->SetCells(1, rows - 1, QString::number(rows));
    }
    ASSERT_EQ(g->PageCount(printer), 3);
    ASSERT_TRUE(g->Print(printer));
    EXPECT_EQ(printer.docName(), QStringLiteral("Pelorum grid job"));
    const QByteArray bytes = readAll(pdf);
    ASSERT_FALSE(bytes.isEmpty());
    // The character after "/Page" keeps the "/Type /Pages" tree node out of the count.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3);
    // The PDF tools are optional: without them the byte count above is the check on the number of
    // pages.
    if (!QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
        QProcess p;
        p.start("pdfinfo", {pdf});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Pelorum grid job")))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << info.toStdString();
    }
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        QProcess p;
        p.start("pdftotext", {pdf, "-"});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(text.count(QStringLiteral("PRINTTITLE")), 3);
    }
    // The preview runs through the replaceable runner: no dialog here.
    auto saved = TAdvStringGrid::PreviewRunner();
    int previews = 0;
    // Returns true from the first call on, as previews is then 1. The lambda refers to a local
    // variable, so it must not stay installed after this test.
    TAdvStringGrid::PreviewRunner() = [&](TAdvStringGrid*) { return ++previews > 0; };
    EXPECT_TRUE(g->PrintPreview());
    EXPECT_EQ(previews, 1);
    TAdvStringGrid::PreviewRunner() = saved;
}
