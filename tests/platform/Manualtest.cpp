// The manual that the build writes beside the program: where the menu item
// looks for it, a file the independent PDF readers accept, and the headings
// of its text.

#include "pdf/Pdfcheck.h"
#include "platform/widgets/Pehelp.h"
#include "platform/widgets/Shellexecute.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace pelorum::test;

namespace {

const QString kManual = QStringLiteral(PELORUM_MANUAL_PDF);

QString withoutSpaces(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}

// The chapter and section headings of the manual's text.
QStringList headings()
{
    QFile file(QStringLiteral(PELORUM_MANUAL_TEXT));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << PELORUM_MANUAL_TEXT;
    QStringList found;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("# ")))
            found << line.mid(2).trimmed();
        else if (line.startsWith(QStringLiteral("## ")))
            found << line.mid(3).trimmed();
    }
    return found;
}

} // namespace

TEST(Manual, LiesBesideTheProgramUnderTheNameTheMenuOpens)
{
    const QFileInfo manual(kManual);
    ASSERT_TRUE(manual.isFile()) << "the build writes " << kManual.toStdString();
    EXPECT_EQ(manual.fileName(), GetManualFileName());
    EXPECT_EQ(QDir(manual.absolutePath()), QDir(QStringLiteral(PELORUM_PROGRAM_DIR)));
    EXPECT_GT(manual.size(), 4000);

    // The opener hands that file to the desktop.
    const TShellStarter saved = ShellStarter();
    QList<QUrl> opened;
    ShellStarter().openDocument = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    EXPECT_TRUE(OpenPdfDocument(manual.absoluteFilePath(), QString()));
    ShellStarter() = saved;
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened.front().toLocalFile()), manual);
}

TEST(Manual, PassesTheReadersAndHoldsItsHeadings)
{
    ASSERT_TRUE(QFileInfo(kManual).isFile());
    PELORUM_REQUIRE_PROGRAM("qpdf", "qpdf");
    EXPECT_TRUE(passesQpdfCheck(kManual));
    PELORUM_REQUIRE_PROGRAM("pdftotext", "poppler-utils");
    // A copy under a plain name: the readers need not take the Japanese one.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("manual.pdf"));
    ASSERT_TRUE(QFile::copy(kManual, copy));
    const ProgramRun run = runProgram(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-enc"), QStringLiteral("UTF-8"), copy, QStringLiteral("-")});
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QString text = withoutSpaces(QString::fromUtf8(run.output));
    const QStringList expected = headings();
    ASSERT_GE(expected.size(), 20);
    for (const QString& heading : expected)
        EXPECT_TRUE(text.contains(withoutSpaces(heading))) << heading.toStdString();
    // Several pages: one a chapter at least; the squared unit comes through.
    EXPECT_GE(QString::fromUtf8(run.output).count(u'\f'), 5);
    EXPECT_TRUE(text.contains(QStringLiteral("Mg/㎥")));
}
