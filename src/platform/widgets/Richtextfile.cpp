/*
 * Turns a text document into RTF bytes in two passes over its fragments. The first collects the
 * face names for the font table, the second writes each fragment as a group that refers to its
 * face by table index. Both passes ask the same lambda for a fragment's face, so the second finds
 * each name the first one stored.
 */
#include "platform/widgets/Richtextfile.h"

#include "platform/widgets/Richeditwriter.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace {

void appendEscaped(QByteArray& out, const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            // The blank ends the control word; without it, letters that follow would be read as
            // part of its name.
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else if (u == 0x2028 || u == 0x2029 || u == '\n' || u == '\r') {
            out += "\\line ";
        } else {
            // RTF takes a signed 16-bit number per UTF-16 unit.
            out += "\\u" + QByteArray::number(static_cast<int16_t>(u)) + '?';
        }
    }
}

int halfPoints(double points)
{
    // Rounding keeps half sizes: 10.5 points become 21.
    return static_cast<int>(std::lround(points * 2));
}

} // namespace

QByteArray RichTextOf(const QTextDocument& document)
{
    // First pass: the faces in order of first use.
    QStringList faces;
    const auto faceOf = [](const QTextCharFormat& format) {
        const QString face = format.property(FaceProperty).toString();
        if (!face.isEmpty())
            return face;
        const QStringList families = format.fontFamilies().toStringList();
        return families.isEmpty() ? QStringLiteral("Default") : families.first();
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextFragment fragment = it.fragment(); fragment.isValid())
                if (!faces.contains(faceOf(fragment.charFormat())))
                    faces.append(faceOf(fragment.charFormat()));
    // A document without text still needs entry 0, which \deff0 in the header names.
    if (faces.isEmpty())
        faces.append(QStringLiteral("Default"));

    QByteArray out = "{\\rtf1\\ansi\\ansicpg932\\deff0\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < faces.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset128 ";
        appendEscaped(out, faces[i]);
        out += ";}";
    }
    out += "}\r\n";
    // A default font set in pixels reports -1 points, and 10 is used instead.
    const double defaultSize = document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 10;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        out += "\\pard\\plain ";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const double size = format.fontPointSize() > 0 ? format.fontPointSize() : defaultSize;
            const int offset = format.property(TRichEditWriter::OffsetProperty).toInt();
            out += "{\\f" + QByteArray::number(faces.indexOf(faceOf(format))) + "\\fs" +
                   QByteArray::number(halfPoints(size));
            if (offset > 0)
                out += "\\up" + QByteArray::number(offset * 2);
            else if (offset < 0)
                out += "\\dn" + QByteArray::number(-offset * 2);
            // This blank belongs to the control word before it. Without it, text beginning with a
            // digit would run into the size or offset number.
            out += ' ';
            appendEscaped(out, fragment.text());
            out += '}';
        }
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}
