// Writes the manual, "Pelorumマニュアル.pdf", from its text with the
// program's own PDF writer: manualgen <manual.txt> <output.pdf>.
//
// The text is UTF-8, one paragraph a line:
//   "# "  a chapter: a new page and a large heading
//   "## " a section heading
//   "- "  a bullet item
//   any other line: a paragraph; an empty line is a gap.
// Lines are filled to the text width by the writer's own advance tables;
// a closing mark never starts a line.

#include "pdf/Pdfrecorder.h"
#include "platform/Codepage.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

using quarn::pdf::TPdf;

// A4 portrait in 1/100 mm.
constexpr double kPageWidth = 21000;
constexpr double kPageHeight = 29700;
constexpr double kLeft = 2200;
constexpr double kRight = kPageWidth - 2200;
constexpr double kTop = 2500;
constexpr double kBottom = kPageHeight - 2500;
// 1/100 mm of a point.
constexpr double kPoint = 2540.0 / 72.0;

constexpr int kGothic = 22;
// The program's own encoding, Shift-JIS, whose CMap and advance tables agree
// on every half-width letter; what it cannot hold (the squared units "㎥"
// and "㎤") is written in UTF-16, whose CMap gives those full-width glyphs.
constexpr int kShiftJis = 5;
constexpr int kUnicode = 2;

bool InShiftJis(const QString& text)
{
    bool ok = true;
    quarn::platform::toCp932(text, &ok);
    return ok;
}

const QString kNoLineStart =
    QStringLiteral("、。，．・：；？！ー）」』】〉》〕］｝ぁぃぅぇぉっゃゅょァィゥェォッャュョ,.)]");

class ManualWriter {
public:
    bool Write(const QStringList& lines, const QString& output)
    {
        pdf_.BeginDocument();
        pdf_.Fonts().SelectFont(kGothic, 0, kShiftJis, false, false);
        bool first = true;
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            if (line.startsWith(QStringLiteral("# "))) {
                if (!first || page_ < 0)
                    NewPage();
                Heading(line.mid(2), 18, 1400);
                first = false;
            } else if (line.startsWith(QStringLiteral("## "))) {
                Gap(400);
                Heading(line.mid(3), 13, 900);
            } else if (line.startsWith(QStringLiteral("- "))) {
                Paragraph(line.mid(2), 10.5, 500, QStringLiteral("・"));
            } else if (line.isEmpty()) {
                Gap(250);
            } else {
                Paragraph(line, 10.5, 0, QString());
            }
        }
        if (page_ < 0)
            NewPage();
        Footer();
        pdf_.EndDocument();
        return pdf_.SaveToFile(output);
    }

private:
    void NewPage()
    {
        if (page_ >= 0)
            Footer();
        pdf_.AddPage(3, false);
        ++page_;
        y_ = kTop;
    }

    // The text at (x, y) in runs of one encoding each, side by side.
    void Text(double x, double y, const QString& text)
    {
        qsizetype i = 0;
        while (i < text.size()) {
            const bool shiftJis = InShiftJis(text.mid(i, 1));
            qsizetype j = i + 1;
            while (j < text.size() && InShiftJis(text.mid(j, 1)) == shiftJis)
                ++j;
            const QString run = text.mid(i, j - i);
            const double size = pdf_.Fonts().CurrentFont().size;
            if (!shiftJis) {
                pdf_.Fonts().SelectFont(kGothic, 0, kUnicode, false, false);
                pdf_.Fonts().SetSize(size);
            }
            pdf_.TextOut(x, y, run);
            x += pdf_.Fonts().CurrentFont().TextWidth(run);
            if (!shiftJis) {
                pdf_.Fonts().SelectFont(kGothic, 0, kShiftJis, false, false);
                pdf_.Fonts().SetSize(size);
            }
            i = j;
        }
    }

    void Footer()
    {
        pdf_.Fonts().SetSize(9);
        const QString number = QString::number(page_ + 1);
        const double width = pdf_.Fonts().CurrentFont().TextWidth(number);
        pdf_.TextOut((kPageWidth - width) / 2, kPageHeight - 1500, number);
    }

    void Need(double height)
    {
        if (page_ < 0 || y_ + height > kBottom)
            NewPage();
    }

    void Gap(double height)
    {
        if (page_ >= 0 && y_ > kTop)
            y_ += height;
    }

    void Heading(const QString& text, double size, double advance)
    {
        pdf_.Fonts().SetSize(size);
        // A heading keeps at least two lines of its text with it.
        Need(advance + 2 * 10.5 * kPoint * 1.7);
        y_ += size * kPoint;
        Text(kLeft, y_, text);
        y_ += advance - size * kPoint;
        if (size >= 18) {
            pdf_.MoveTo(kLeft, y_ - advance / 3);
            pdf_.LineTo(kRight, y_ - advance / 3);
            pdf_.FlushPath(false, false, true);
        }
    }

    void Paragraph(const QString& text, double size, double indent, const QString& mark)
    {
        pdf_.Fonts().SetSize(size);
        const double lineHeight = size * kPoint * 1.7;
        const double width = kRight - kLeft - indent;
        const QStringList lines = Fill(text, width);
        for (int i = 0; i < lines.size(); ++i) {
            Need(lineHeight);
            y_ += size * kPoint;
            if (i == 0 && !mark.isEmpty())
                Text(kLeft + indent - pdf_.Fonts().CurrentFont().TextWidth(mark), y_, mark);
            Text(kLeft + indent, y_, lines.at(i));
            y_ += lineHeight - size * kPoint;
        }
    }

    // The text cut into lines no wider than width; Latin words stay whole
    // where they fit on a line of their own.
    QStringList Fill(const QString& text, double width)
    {
        const auto& font = pdf_.Fonts().CurrentFont();
        QStringList lines;
        QString line;
        qsizetype i = 0;
        while (i < text.size()) {
            // The next unit: a run of Latin letters and digits, or one character.
            qsizetype j = i + 1;
            if (text.at(i).unicode() < 0x80 && text.at(i).isLetterOrNumber()) {
                while (j < text.size() && text.at(j).unicode() < 0x80 && !text.at(j).isSpace())
                    ++j;
            }
            const QString unit = text.mid(i, j - i);
            const bool closing = unit.size() == 1 && kNoLineStart.contains(unit.at(0));
            if (!line.isEmpty() && !closing && font.TextWidth(line + unit) > width) {
                lines << line;
                line.clear();
                if (unit == QStringLiteral(" ")) {
                    i = j;
                    continue;
                }
            }
            line += unit;
            i = j;
        }
        if (!line.isEmpty())
            lines << line;
        return lines;
    }

    TPdf pdf_;
    int page_ = -1;
    double y_ = kTop;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: manualgen <manual.txt> <output.pdf>\n");
        return 2;
    }
    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "manualgen: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n');
    ManualWriter writer;
    if (!writer.Write(lines, args.at(2))) {
        std::fprintf(stderr, "manualgen: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
