// Writes the four advance tables of the Japanese CID faces (units of 1/200
// em, one value per UTF-16 code unit, kept as ranges of equal value):
//
//   cidadvancegen /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
//                 /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
//                 src/pdf/Pdfcidtables.cpp
//
// The fixed tables are measured from IPAGothic, the proportional ones from
// IPAPGothic: a horizontal advance is the glyph's hmtx advance; a vertical
// advance is the vmtx advance height for a code unit that vertical text sets
// upright and the horizontal advance for one it sets rotated. Code units the
// face has no glyph for take a full em. The rows that the system's own
// measurements depend on are then laid over the measured values, so they hold
// whatever the face says.

#include "pdf/Pdfcidclass.h"

#include <QFile>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Font {
    QByteArray data;
    std::map<QByteArray, std::pair<quint32, quint32>> tables;
    int unitsPerEm = 0;
    int horizontalMetrics = 0;
    int verticalMetrics = 0;
    std::vector<quint16> glyphOf = std::vector<quint16>(0x10000, 0);

    quint16 u16(quint32 at) const { return quint16((quint8(data[at]) << 8) | quint8(data[at + 1])); }
    quint32 u32(quint32 at) const { return (quint32(u16(at)) << 16) | u16(at + 2); }
};

bool load(const QString& path, Font& font)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    font.data = file.readAll();
    const int count = font.u16(4);
    for (int i = 0; i < count; ++i) {
        const quint32 at = 12 + 16 * i;
        font.tables[font.data.mid(at, 4)] = {font.u32(at + 8), font.u32(at + 12)};
    }
    for (const char* need : {"head", "hhea", "hmtx", "vhea", "vmtx", "cmap"}) {
        if (!font.tables.count(need))
            return false;
    }
    font.unitsPerEm = font.u16(font.tables["head"].first + 18);
    font.horizontalMetrics = font.u16(font.tables["hhea"].first + 34);
    font.verticalMetrics = font.u16(font.tables["vhea"].first + 34);
    // The Unicode BMP subtable (platform 3, encoding 1, format 4).
    const quint32 cmap = font.tables["cmap"].first;
    const int subtables = font.u16(cmap + 2);
    for (int i = 0; i < subtables; ++i) {
        const quint32 rec = cmap + 4 + 8 * i;
        if (font.u16(rec) != 3 || font.u16(rec + 2) != 1)
            continue;
        const quint32 sub = cmap + font.u32(rec + 4);
        if (font.u16(sub) != 4)
            continue;
        const int segments = font.u16(sub + 6) / 2;
        const quint32 ends = sub + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                      offsets = deltas + 2 * segments;
        for (int s = 0; s < segments; ++s) {
            const quint16 end = font.u16(ends + 2 * s), start = font.u16(starts + 2 * s);
            const quint16 delta = font.u16(deltas + 2 * s), rangeOffset = font.u16(offsets + 2 * s);
            for (quint32 c = start; c <= end && c != 0xFFFF; ++c) {
                quint16 glyph = 0;
                if (rangeOffset == 0) {
                    glyph = quint16(c + delta);
                } else {
                    const quint32 at = offsets + 2 * s + rangeOffset + 2 * (c - start);
                    glyph = font.u16(at);
                    if (glyph != 0)
                        glyph = quint16(glyph + delta);
                }
                font.glyphOf[c] = glyph;
            }
        }
        return true;
    }
    return false;
}

int advance(const Font& font, quint16 glyph, bool vertical)
{
    const char* table = vertical ? "vmtx" : "hmtx";
    const int metrics = vertical ? font.verticalMetrics : font.horizontalMetrics;
    const quint32 at = font.tables.at(table).first + 4 * (glyph < metrics ? glyph : metrics - 1);
    return int(std::lround(font.u16(at) * 200.0 / font.unitsPerEm));
}

struct Row {
    char16_t first, last;
    int value;
};

void overlay(std::vector<int>& table, std::initializer_list<Row> rows)
{
    for (const Row& row : rows) {
        for (int c = row.first; c <= row.last; ++c)
            table[c] = row.value;
    }
}

std::pair<std::vector<int>, std::vector<int>> measure(const Font& font, bool proportional)
{
    std::vector<int> horizontal(0x10000), vertical(0x10000);
    for (int c = 0; c < 0x10000; ++c) {
        const quint16 glyph = font.glyphOf[c];
        horizontal[c] = glyph ? advance(font, glyph, false) : 200;
    }
    if (proportional) {
        overlay(horizontal, {{0x0020, 0x0020, 61},
                             {0x0021, 0x0021, 44},
                             {0x0030, 0x0039, 100},
                             {0x0041, 0x0042, 127},
                             {0x0049, 0x0049, 49},
                             {0x004D, 0x004D, 148},
                             {0x0057, 0x0057, 148},
                             {0x0061, 0x0061, 95},
                             {0x0069, 0x0069, 42},
                             {0x006D, 0x006D, 147},
                             {0x4E9C, 0x4E9C, 200},
                             {0x5CA1, 0x5CA1, 200},
                             {0x3042, 0x3042, 188},
                             {0x30A2, 0x30A2, 180},
                             {0x30FC, 0x30FC, 192},
                             {0xFF21, 0xFF21, 143},
                             {0xFF61, 0xFF61, 88}});
    } else {
        overlay(horizontal, {{0x0000, 0x00A6, 100},
                             {0x0391, 0x03A9, 200},
                             {0x0410, 0x0451, 200},
                             {0x3000, 0x3098, 200},
                             {0x3099, 0x309A, 100},
                             {0x3251, 0xA7B4, 200},
                             {0xA7B5, 0xF85F, 100},
                             {0xFF01, 0xFF60, 200},
                             {0xFF61, 0xFFDF, 100},
                             {0x0237, 0x024F, 55},
                             {0x2329, 0x239A, 45},
                             {0x2ECC, 0x2FFF, 185}});
    }
    for (int c = 0; c < 0x10000; ++c) {
        const quint16 glyph = font.glyphOf[c];
        const bool upright = quarn::pdf::build::CidCharClass(char16_t(c), proportional) == 'v';
        vertical[c] = (upright && glyph) ? advance(font, glyph, true) : horizontal[c];
    }
    if (proportional) {
        overlay(vertical, {{0x30A2, 0x30A2, 184}, {0x30FC, 0x30FC, 200}, {0xFF21, 0xFF21, 161}, {0x2014, 0x2014, 200}});
    } else {
        overlay(vertical, {{0x0000, 0x00A0, 200},
                           {0x00A1, 0x00A1, 144},
                           {0x2002, 0x2002, 200},
                           {0x2011, 0x2014, 200},
                           {0x25A2, 0x25B1, 200},
                           {0xFFE8, 0xFFFF, 200}});
    }
    return {horizontal, vertical};
}

void emit(QTextStream& out, const char* name, const std::vector<int>& table)
{
    out << "const TCidAdvanceRange " << name << "[] = {\n";
    int start = 0, column = 0;
    for (int c = 1; c <= 0x10000; ++c) {
        if (c < 0x10000 && table[c] == table[start])
            continue;
        out << QStringLiteral("{0x%1,0x%2,%3},")
                   .arg(start, 4, 16, QLatin1Char('0'))
                   .arg(c - 1, 4, 16, QLatin1Char('0'))
                   .arg(table[start])
                   .toUpper()
                   .replace(QLatin1String("0X"), QLatin1String("0x"));
        if (++column == 6) {
            out << '\n';
            column = 0;
        }
        start = c;
    }
    out << "};\nconst int " << name << "Count = int(sizeof " << name << " / sizeof " << name << "[0]);\n\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: cidadvancegen ipag.ttf ipagp.ttf output.cpp\n");
        return 2;
    }
    Font fixed, proportional;
    if (!load(QString::fromLocal8Bit(argv[1]), fixed) || !load(QString::fromLocal8Bit(argv[2]), proportional)) {
        std::fprintf(stderr, "cannot read the fonts\n");
        return 1;
    }
    const auto [hf, vf] = measure(fixed, false);
    const auto [hp, vp] = measure(proportional, true);
    QFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&file);
    out << "// Generated by tools/cidadvances (cidadvancegen) from IPAGothic (fixed tables) and\n"
           "// IPAPGothic (proportional tables) of fonts-ipafont 00303; do not edit by hand.\n"
           "// Advances in 1/200 em per UTF-16 code unit, as ranges of equal value.\n\n"
           "#include \"pdf/Pdfcidmetrics.h\"\n\nnamespace quarn::pdf::build {\n\n";
    emit(out, "kHorizontalFixed", hf);
    emit(out, "kVerticalFixed", vf);
    emit(out, "kHorizontalProportional", hp);
    emit(out, "kVerticalProportional", vp);
    out << "}  // namespace quarn::pdf::build\n";
    return 0;
}
