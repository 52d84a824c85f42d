#pragma once
// Independent readers of the PDF files the writer makes (qpdf, poppler's
// pdffonts and pdftoppm) and a small reader of our own for content streams.
// A reader that is not installed is named with its Debian package.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Readable failure messages for Qt's texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (const QString& s : list)
        *os << " \"" << s.toStdString() << '"';
    *os << " }";
}
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.toStdString() << '"';
}

namespace pelorum::test {

struct ProgramRun {
    bool started = false;
    int exitCode = -1;
    QByteArray output; // standard output and error
};

bool haveProgram(const QString& program);
ProgramRun runProgram(const QString& program, const QStringList& arguments);

// The check every written PDF goes through: "qpdf --check" exits 0. Without
// qpdf it succeeds and says so once.
::testing::AssertionResult passesQpdfCheck(const QString& path);

struct PdfFontRow {
    QString name;
    QString type;     // "CID Type 0", "Type 1", ...
    QString encoding; // "90ms-RKSJ-H", ...
    bool embedded = false;
};
// pdffonts' table of the file; empty when pdffonts fails.
std::vector<PdfFontRow> pdfFonts(const QString& path);

// The first page rendered by pdftoppm at the resolution; null on failure.
QImage renderFirstPage(const QString& path, int dpi);

// zlib inflate of a whole stream; empty on failure.
QByteArray inflateZlib(const QByteArray& data);
// The data of every stream of the file in file order, inflated when the
// stream's dictionary names FlateDecode.
std::vector<QByteArray> streamsOf(const QByteArray& file);
// Lines of a content stream, CR LF removed.
QStringList linesOf(const QByteArray& content);

} // namespace pelorum::test

// Skips the test when a reader is missing, naming its package.
#define PELORUM_REQUIRE_PROGRAM(program, package)                                                                      \
    if (!::pelorum::test::haveProgram(QStringLiteral(program)))                                                        \
    GTEST_SKIP() << program << " not installed (Debian package " << package << ", scripts/test installs it)"
