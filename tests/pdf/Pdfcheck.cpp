/*
 * Checks finished PDF files from outside, by running command line readers on them and by cutting
 * their bytes apart. The qpdf, pdffonts and pdftoppm helpers all go through runProgram and judge
 * the result by its exit code first. streamsOf finds the streams by their text markers and passes
 * compressed ones to inflateZlib; linesOf then splits such content for comparison. Apart from the
 * qpdf check, which returns a test result, the readers report failure as an empty or null value,
 * so callers must test for that.
 */
#include "Pdfcheck.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <zlib.h>

#include <iostream>

namespace pelorum::test {

bool haveProgram(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

ProgramRun runProgram(const QString& program, const QStringList& arguments)
{
    ProgramRun run;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The arguments go to the program as a list without a shell, so paths with blanks need no
    // quoting.
    process.start(program, arguments);
    // A program that cannot start keeps the defaults, started false and exit code -1, so callers
    // testing for exit code 0 need no separate check.
    if (!process.waitForStarted(10000))
        return run;
    run.started = true;
    process.waitForFinished(60000);
    run.output = process.readAll();
    // The exit code has meaning only after a normal exit; a crash becomes -1 and cannot pass for
    // success.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

::testing::AssertionResult passesQpdfCheck(const QString& path)
{
    if (!haveProgram(QStringLiteral("qpdf"))) {
        // Static, so the note appears once per test process and not once per file.
        static bool told = false;
        if (!told)
            std::cout << "[   NOTE   ] qpdf not installed (Debian package qpdf): files are not checked by it\n";
        told = true;
        return ::testing::AssertionSuccess();
    }
    const ProgramRun run = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    // qpdf also exits nonzero when it has only warnings, so those fail the check too.
    if (run.exitCode == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "qpdf --check " << path.toStdString() << " exited " << run.exitCode << ":\n"
                                         << run.output.toStdString();
}

std::vector<PdfFontRow> pdfFonts(const QString& path)
{
    std::vector<PdfFontRow> rows;
    const ProgramRun run = runProgram(QStringLiteral("pdffonts"), {path});
    if (run.exitCode != 0)
        return rows;
    // name type encoding emb sub uni object ID; the type may hold blanks, so
    // the columns are cut where the header's dashes say.
    const QList<QByteArray> lines = run.output.split('\n');
    if (lines.size() < 2)
        return rows;
    const QByteArray dashes = lines.at(1);
    std::vector<std::pair<int, int>> columns;
    // Collects start and width of each run of dashes: "--- ----" gives (0, 3) and (4, 4). Both
    // branches advance i themselves.
    for (int i = 0; i < dashes.size();) {
        if (dashes.at(i) != '-') {
            ++i;
            continue;
        }
        int j = i;
        while (j < dashes.size() && dashes.at(j) == '-')
            ++j;
        columns.emplace_back(i, j - i);
        i = j;
    }
    // The rows below read columns 0 to 3 without a further check.
    if (columns.size() < 4)
        return rows;
    for (int l = 2; l < lines.size(); ++l) {
        const QString line = QString::fromUtf8(lines.at(l));
        // Splitting at the final line break leaves an empty last entry.
        if (line.trimmed().isEmpty())
            continue;
        auto cell = [&](std::size_t c) { return line.mid(columns[c].first, columns[c].second).trimmed(); };
        PdfFontRow row;
        row.name = cell(0);
        row.type = cell(1);
        row.encoding = cell(2);
        row.embedded = cell(3) == QStringLiteral("yes");
        rows.push_back(row);
    }
    return rows;
}

QImage renderFirstPage(const QString& path, int dpi)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // With -singlefile the output is named prefix.png without a page number, which is the name
    // read below.
    const ProgramRun run = runProgram(QStringLiteral("pdftoppm"),
                                      {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                       QStringLiteral("-l"), QStringLiteral("1"), path, prefix});
    if (run.exitCode != 0)
        return {};
    // The image is decoded into memory before the temporary directory is removed on return.
    return QImage(prefix + QStringLiteral(".png"));
}

QByteArray inflateZlib(const QByteArray& data)
{
    // Zeroed fields make zlib use its default allocators.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return {};
    QByteArray out;
    // The cast only satisfies the field's type; inflate does not write to its input.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        // Appends just the part of the chunk that was filled: 100000 bytes arrive as six full
        // chunks and one of 1696.
        out.append(chunk, qsizetype(sizeof chunk - zs.avail_out));
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break;
    }
    inflateEnd(&zs);
    // Only a complete stream counts. Truncated data gives nothing, not the part that could be
    // read.
    return rc == Z_STREAM_END ? out : QByteArray();
}

std::vector<QByteArray> streamsOf(const QByteArray& file)
{
    std::vector<QByteArray> streams;
    qsizetype from = 0;
    while (true) {
        const qsizetype begin = file.indexOf("\r\nstream\r\n", from);
        if (begin < 0)
            break;
        // Takes the nearest opening before the keyword, which relies on stream dictionaries
        // without nested ones.
        const qsizetype dictStart = file.lastIndexOf("<<", begin);
        const QByteArray dictionary = file.mid(dictStart, begin - dictStart);
        const qsizetype lengthAt = dictionary.indexOf("/Length ");
        // The marker with both line ends is 10 bytes long.
        const qsizetype dataStart = begin + 10;
        qsizetype length = 0;
        if (lengthAt >= 0) {
            const qsizetype lineEnd = dictionary.indexOf('\r', lengthAt);
            // For "/Length 565" followed by CR, the three characters after the eight of the key
            // are read. The number must stand there directly, not as a reference.
            length = dictionary.mid(lengthAt + 8, lineEnd - lengthAt - 8).toLongLong();
        }
        QByteArray data = file.mid(dataStart, length);
        if (dictionary.contains("/Filter /FlateDecode"))
            data = inflateZlib(data);
        streams.push_back(data);
        // Continues behind the data, so compressed bytes that happen to look like the marker are
        // not taken for a new stream.
        from = dataStart + length;
    }
    return streams;
}

QStringList linesOf(const QByteArray& content)
{
    // Latin-1 maps each byte to one character, so no byte is lost or merged.
    QStringList lines = QString::fromLatin1(content).split(QStringLiteral("\r\n"));
    // The final CR LF leaves one empty entry; only that one is dropped, and blank lines inside the
    // content stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace pelorum::test
