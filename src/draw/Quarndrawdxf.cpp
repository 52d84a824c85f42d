#include "draw/Quarndrawdxf.h"

#include "draw/Quarndrawobject.h"
#include "draw/Quarngdiutil.h"
#include "platform/Atomicwrite.h"
#include "platform/Codepage.h"
#include "values/Numformat.h"

#include <array>
#include <cstring>
#include <cmath>

namespace quarn::draw {

namespace {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The AutoCAD colour index: fixed entries and a hue ring of 240 entries.
const std::array<Rgb, 256>& aciTable()
{
    static const std::array<Rgb, 256> table = [] {
        std::array<Rgb, 256> t{};
        const Rgb fixed[10] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
                               {0, 0, 255},   {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
        for (int i = 0; i < 10; ++i) {
            t[i] = fixed[i];
        }
        const int brightness[5] = {255, 204, 153, 127, 76};
        for (int i = 10; i < 250; ++i) {
            const int k = i - 10;
            const int hue = 15 * (k / 10);
            const double v = brightness[(k % 10) / 2];
            const int sector = hue / 60;
            const double f = (hue % 60) / 60.0;
            double r = 0, g = 0, b = 0;
            switch (sector) {
            case 0: r = v, g = v * f, b = 0; break;
            case 1: r = v * (1 - f), g = v, b = 0; break;
            case 2: r = 0, g = v, b = v * f; break;
            case 3: r = 0, g = v * (1 - f), b = v; break;
            case 4: r = v * f, g = 0, b = v; break;
            default: r = v, g = 0, b = v * (1 - f); break;
            }
            Rgb c{static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)};
            if (k % 2 == 1) {
                const int vi = static_cast<int>(v);
                c = Rgb{(vi + c.r) / 2, (vi + c.g) / 2, (vi + c.b) / 2};
            }
            t[i] = c;
        }
        const Rgb greys[6] = {{51, 51, 51}, {91, 91, 91}, {132, 132, 132}, {173, 173, 173}, {214, 214, 214},
                              {255, 255, 255}};
        for (int i = 0; i < 6; ++i) {
            t[250 + i] = greys[i];
        }
        return t;
    }();
    return table;
}

QString fixed(double value, int decimals)
{
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(u'-') && text.count(u'0') == text.size() - 2) {
        text.remove(0, 1); // no "-0.0"
    }
    return text;
}

// The file name without folder and extension; delivered names may use "\".
QString imageName(const QString& fileName)
{
    QString name = fileName;
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (slash >= 0) {
        name = name.mid(slash + 1);
    }
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0) {
        name.truncate(dot);
    }
    return name;
}

QString replaceLineBreaksByParagraphs(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i;
            }
            result += QStringLiteral("\\P");
        } else if (c == u'\n') {
            result += QStringLiteral("\\P");
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

TDrawDxf::TDrawDxf(int32_t version) : version_(version) {}

TDrawDxf::~TDrawDxf() = default;

// --- number formats ---

QString TDrawDxf::FormatCoordinate(int64_t v) const
{
    const int64_t ratio = resolutionRatio_;
    // |v| x r stays within 64 bits for every 32-bit v and ratio.
    const uint64_t p = static_cast<uint64_t>(v < 0 ? -v : v) * static_cast<uint64_t>(ratio < 0 ? -ratio : ratio);
    const bool negative = (v < 0) != (ratio < 0) && p != 0;
    // Written by hand: this runs for every coordinate of a drawing.
    char16_t buffer[32];
    int at = 32;
    uint64_t fraction = p % 100000;
    for (int i = 0; i < 5; ++i) {
        buffer[--at] = static_cast<char16_t>(u'0' + fraction % 10);
        fraction /= 10;
    }
    buffer[--at] = u'.';
    uint64_t whole = p / 100000;
    do {
        buffer[--at] = static_cast<char16_t>(u'0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative) {
        buffer[--at] = u'-';
    }
    return QString(reinterpret_cast<const QChar*>(buffer + at), 32 - at);
}

QString TDrawDxf::FormatReal(double v)
{
    if (!std::isfinite(v)) {
        // A degenerate ellipse (a zero radius) has no ratio; a circle's is written.
        v = 1.0;
    }
    QString text = fixed(v, 10);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text += u'0';
    }
    return text;
}

QString TDrawDxf::FormatHandle(int64_t handle)
{
    return QString::number(handle, 16).toUpper();
}

QString TDrawDxf::Aligned(int64_t value)
{
    // Group codes and colour numbers come back all the time: made once.
    static const QVector<QString> table = [] {
        QVector<QString> t;
        for (int i = 0; i < 1100; ++i) {
            t.append(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char(' ')));
        }
        return t;
    }();
    if (value >= 0 && value < table.size()) {
        return table.at(static_cast<qsizetype>(value));
    }
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char(' '));
}

// --- low-level writing ---

void TDrawDxf::WritePair(int32_t code, const QString& value)
{
    if (version_ <= 12 && (code == 100 || code == 370)) {
        return;
    }
    target_->append(Aligned(code));
    // A control character in a value would break the code/value pairing.
    bool control = false;
    for (const QChar c : value) {
        if (c.unicode() < 0x20) {
            control = true;
            break;
        }
    }
    if (!control) {
        target_->append(value);
        return;
    }
    QString clean;
    clean.reserve(value.size());
    for (const QChar c : value) {
        if (c.unicode() >= 0x20) {
            clean += c;
        }
    }
    target_->append(clean);
}

QString TDrawDxf::WriteHandle(int32_t code)
{
    ++handle_;
    const QString text = FormatHandle(handle_);
    target_->append(Aligned(code));
    target_->append(text);
    return text;
}

void TDrawDxf::WritePoint(int32_t index, int64_t x, int64_t y)
{
    WritePair(10 + index, FormatCoordinate(x));
    WritePair(20 + index, FormatCoordinate(-y));
    WritePair(30 + index, QStringLiteral("0.00000"));
}

void TDrawDxf::WriteEntityHead(const QString& name)
{
    WritePair(0, name);
    WriteHandle(5);
    WritePair(100, QStringLiteral("AcDbEntity"));
    const auto layer = GetCurrentLayer();
    WritePair(8, layer ? layer->Name : QStringLiteral("0"));
}

int TDrawDxf::ColorToAci(int32_t color, int32_t& trueColor)
{
    trueColor = 0;
    const int32_t plain = gdiutil::ColorToRGB(color);
    if (plain < 0 || plain > 0xFFFFFF) {
        return 7;
    }
    const int r = plain & 0xFF;
    const int g = (plain >> 8) & 0xFF;
    const int b = (plain >> 16) & 0xFF;
    const auto& table = aciTable();
    for (int i = 0; i < 256; ++i) {
        if (table[i].r == r && table[i].g == g && table[i].b == b) {
            return i;
        }
    }
    int best = 0;
    int bestSum = 1000;
    for (int i = 0; i < 256; ++i) {
        const int sum = std::abs(table[i].r - r) + std::abs(table[i].g - g) + std::abs(table[i].b - b);
        if (sum < bestSum) {
            bestSum = sum;
            best = i;
        }
    }
    trueColor = r * 65536 + g * 256 + b;
    return best;
}

void TDrawDxf::WriteColor(int32_t color)
{
    int32_t trueColor = 0;
    const int index = ColorToAci(color, trueColor);
    WritePair(62, Aligned(index));
    if (trueColor != 0) {
        WritePair(420, QString::number(trueColor));
    }
}

void TDrawDxf::writeColorByLayer(int32_t color)
{
    const auto layer = GetCurrentLayer();
    if (layer && layer->Color == color) {
        WritePair(62, QStringLiteral("256"));
    } else {
        WriteColor(color);
    }
}

void TDrawDxf::WritePenColor()
{
    writeColorByLayer(penColor_);
}

void TDrawDxf::WriteBrushColor()
{
    writeColorByLayer(brushColor_);
}

void TDrawDxf::WriteFontColor()
{
    writeColorByLayer(font_.Color);
}

int32_t TDrawDxf::LineWeightFromCode(int32_t code)
{
    static const int32_t weights[10] = {9, 13, 18, 25, 35, 50, 70, 100, 140, 200};
    return code >= 0 && code <= 9 ? weights[code] : 13;
}

void TDrawDxf::WriteLineWeight()
{
    if (version_ <= 12) {
        return;
    }
    const auto layer = GetCurrentLayer();
    if (layer && layer->LineWidth == penWidth_) {
        return;
    }
    WritePair(370, QString::number(LineWeightFromCode(penWidth_)));
}

QByteArray TDrawDxf::EncodeValue(const QString& value)
{
    bool ascii = true;
    for (const QChar c : value) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        return value.toLatin1();
    }
    bool ok = true;
    QByteArray bytes = platform::toCp932(value, &ok);
    if (ok) {
        return bytes;
    }
    // Character by character, so that only what code page 932 lacks becomes
    // an escape (a surrogate pair is tried as one character).
    bytes.clear();
    for (qsizetype i = 0; i < value.size();) {
        const qsizetype length = value.at(i).isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
        const QString one = value.mid(i, length);
        bool charOk = true;
        const QByteArray encoded = platform::toCp932(one, &charOk);
        if (charOk) {
            bytes += encoded;
        } else {
            for (const QChar unit : one) {
                bytes += QStringLiteral("\\U+%1").arg(unit.unicode(), 4, 16, QLatin1Char('0')).toUpper().toLatin1();
            }
        }
        i += length;
    }
    return bytes;
}

QByteArray TDrawDxf::FileBytes() const
{
    qsizetype estimate = 0;
    for (const QString& line : lines_) {
        estimate += line.size() + 2;
    }
    QByteArray bytes(estimate, Qt::Uninitialized);
    qsizetype used = 0;
    const auto room = [&bytes, &used](qsizetype needed) {
        if (used + needed > bytes.size()) {
            bytes.resize(std::max(bytes.size() * 2, used + needed));
        }
        return bytes.data() + used;
    };
    for (const QString& line : lines_) {
        const char16_t* units = reinterpret_cast<const char16_t*>(line.constData());
        const qsizetype length = line.size();
        qsizetype i = 0;
        while (i < length && units[i] < 0x80) {
            ++i;
        }
        if (i == length) {
            // Almost every line is ASCII: copied straight.
            char* out = room(length + 2);
            for (qsizetype k = 0; k < length; ++k) {
                out[k] = static_cast<char>(units[k]);
            }
            used += length;
        } else {
            const QByteArray encoded = EncodeValue(line);
            char* out = room(encoded.size() + 2);
            std::memcpy(out, encoded.constData(), static_cast<size_t>(encoded.size()));
            used += encoded.size();
        }
        char* out = room(2);
        out[0] = '\r';
        out[1] = '\n';
        used += 2;
    }
    bytes.resize(used);
    return bytes;
}

bool TDrawDxf::SaveToFile(const QString& fileName)
{
    return platform::writeFileAtomically(fileName, FileBytes());
}

// --- document ---

void TDrawDxf::SetPaperSize(int32_t, int32_t) {}

void TDrawDxf::SetExtents(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (limitsLine_ < 0 || limitsLine_ + 8 >= lines_.size()) {
        return;
    }
    lines_[limitsLine_] = FormatCoordinate(left);
    lines_[limitsLine_ + 2] = FormatCoordinate(-static_cast<int64_t>(top));
    lines_[limitsLine_ + 6] = FormatCoordinate(right);
    lines_[limitsLine_ + 8] = FormatCoordinate(-static_cast<int64_t>(bottom));
    if (viewportLine_ < 0 || viewportLine_ + 48 >= lines_.size()) {
        return;
    }
    const int64_t cx = (static_cast<int64_t>(left) + right) / 2;
    const int64_t cy = (static_cast<int64_t>(top) + bottom) / 2;
    const int64_t w = static_cast<int64_t>(right) - left;
    const int64_t h = static_cast<int64_t>(top) - bottom;
    const int64_t larger = w > h ? w : h;
    lines_[viewportLine_ + 20] = FormatCoordinate(cx);
    lines_[viewportLine_ + 22] = FormatCoordinate(-cy);
    lines_[viewportLine_ + 48] = FormatCoordinate(static_cast<int64_t>(std::trunc(larger * 1.1)));
}

void TDrawDxf::Begin()
{
    lines_.clear();
    lines_.reserve(1 << 14);
    target_ = &lines_;
    seedLine_ = -1;
    limitsLine_ = -1;
    viewportLine_ = -1;
    ClearLayers();
    path_.Clear();
    AddLayer(TCadLayer(QStringLiteral("0"), 1, 0xFFFFFF));
    AddLayer(TCadLayer(QStringLiteral("S-BGD-BRG"), 1, 0xFFFFFF));
    handle_ = 130;
    SelectLayer(QStringLiteral("S-BGD-BRG"));
    SetFontType(2);
    writeHeader();
    if (version_ >= 14) {
        writeClasses();
    }
    if (version_ > 12) {
        writeTables();
        writeBlocks();
    } else {
        writeTables12();
    }
    WritePair(0, QStringLiteral("SECTION"));
    WritePair(2, QStringLiteral("ENTITIES"));
}

void TDrawDxf::End()
{
    target_ = &lines_;
    WritePair(0, QStringLiteral("ENDSEC"));
    if (version_ > 12) {
        writeObjects();
    }
    WritePair(0, QStringLiteral("EOF"));
    if (seedLine_ >= 1 && seedLine_ < lines_.size()) {
        lines_[seedLine_] = FormatHandle(static_cast<int64_t>(handle_) + 16);
    }
}

void TDrawDxf::writeHeader()
{
    QString acadver;
    QString codepage;
    switch (version_) {
    case 12: acadver = QStringLiteral("AC1009"), codepage = QStringLiteral("dos932"); break;
    case 14: acadver = QStringLiteral("AC1014"), codepage = QStringLiteral("ANSI_932"); break;
    case 15: acadver = QStringLiteral("AC1015"), codepage = QStringLiteral("ANSI_932"); break;
    case 18: acadver = QStringLiteral("AC1018"), codepage = QStringLiteral("ANSI_932"); break;
    default: acadver = QStringLiteral("AC1012"), codepage = QStringLiteral("dos932"); break;
    }
    WritePair(0, QStringLiteral("SECTION"));
    WritePair(2, QStringLiteral("HEADER"));
    WritePair(9, QStringLiteral("$ACADVER"));
    WritePair(1, acadver);
    WritePair(9, QStringLiteral("$DWGCODEPAGE"));
    WritePair(3, codepage);
    if (version_ > 12) {
        WritePair(9, QStringLiteral("$HANDSEED"));
        WritePair(5, QStringLiteral("1884"));
        seedLine_ = static_cast<int>(lines_.size()) - 1;
        WritePair(9, QStringLiteral("$MEASUREMENT"));
        WritePair(70, QStringLiteral("1"));
    }
    WritePair(9, QStringLiteral("$LIMMIN"));
    WritePair(10, QStringLiteral("0.0"));
    limitsLine_ = static_cast<int>(lines_.size()) - 1;
    WritePair(20, QStringLiteral("-100.0"));
    WritePair(9, QStringLiteral("$LIMMAX"));
    WritePair(10, QStringLiteral("100.0"));
    WritePair(20, QStringLiteral("0.0"));
    WritePair(0, QStringLiteral("ENDSEC"));
}

void TDrawDxf::writeClasses()
{
    struct ClassRecord {
        const char* record;
        const char* name;
        const char* application;
        const char* proxy;
        const char* wasProxy;
        const char* entity;
    };
    static const ClassRecord classes[] = {
        {"DICTIONARYVAR", "AcDbDictionaryVar", "AutoCAD", "0", "0", "0"},
        {"HATCH", "AcDbHatch", "ACAD_SEDONA", "0", "1", "0"},
        {"IMAGEDEF", "AcDbRasterImageDef", "ISM", "0", "0", "0"},
        {"IMAGE", "AcDbRasterImage", "ISM", "127", "0", "1"},
        {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", "ISM", "1", "0", "0"},
    };
    WritePair(0, QStringLiteral("SECTION"));
    WritePair(2, QStringLiteral("CLASSES"));
    for (const auto& c : classes) {
        WritePair(0, QStringLiteral("CLASS"));
        WritePair(1, QLatin1String(c.record));
        WritePair(2, QLatin1String(c.name));
        WritePair(3, QLatin1String(c.application));
        WritePair(90, QLatin1String(c.proxy));
        WritePair(280, QLatin1String(c.wasProxy));
        WritePair(281, QLatin1String(c.entity));
    }
    WritePair(0, QStringLiteral("ENDSEC"));
}

namespace {

struct LineType {
    const char* name;
    const char* flags;
    const char* description;
    const char* alignment;
    const char* elements;
    const char* length;
    std::vector<const char*> dashes;
};

const char* const Dashed2 = "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _";
const char* const Dots = ". . . . . . . . . . . . . . . . . . . . . . . .";
const char* const DashDot2 = "_._._._._._._._._._._._._._._._._._._._._._._._";

} // namespace

void TDrawDxf::writeLayerColor(int32_t color)
{
    WriteColor(color);
}

void TDrawDxf::writeTables()
{
    const auto tableHead = [this](const char* name, const QString& count) {
        WritePair(0, QStringLiteral("TABLE"));
        WritePair(2, QLatin1String(name));
        const QString handle = WriteHandle(5);
        WritePair(100, QStringLiteral("AcDbSymbolTable"));
        WritePair(70, count);
        return handle;
    };
    const auto recordHead = [this](const char* record, const char* subclass) {
        WritePair(0, QLatin1String(record));
        WriteHandle(5);
        WritePair(100, QStringLiteral("AcDbSymbolTableRecord"));
        WritePair(100, QLatin1String(subclass));
    };
    const auto endTable = [this] { WritePair(0, QStringLiteral("ENDTAB")); };

    WritePair(0, QStringLiteral("SECTION"));
    WritePair(2, QStringLiteral("TABLES"));

    // VPORT
    tableHead("VPORT", QStringLiteral("     1"));
    WritePair(0, QStringLiteral("VPORT"));
    viewportLine_ = static_cast<int>(lines_.size()) - 1;
    WriteHandle(5);
    WritePair(100, QStringLiteral("AcDbSymbolTableRecord"));
    WritePair(100, QStringLiteral("AcDbViewportTableRecord"));
    static const std::pair<int, const char*> viewport[] = {
        {2, "*ACTIVE"},         {70, "     0"},         {10, "0.0"},
        {20, "0.0"},            {11, "1.0"},            {21, "1.0"},
        {12, "-0.115032717754"}, {22, "-18.832381270578"}, {13, "0.0"},
        {23, "0.0"},            {14, "0.5"},            {24, "0.5"},
        {15, "0.5"},            {25, "0.5"},            {16, "0.0"},
        {26, "0.0"},            {36, "1.0"},            {17, "0.0"},
        {27, "0.0"},            {37, "0.0"},            {40, "50.52980390625"},
        {41, "1.617400419287"}, {42, "50.0"},           {43, "0.0"},
        {44, "0.0"},            {50, "0.0"},            {51, "0.0"},
        {71, "    16"},         {72, "   100"},         {73, "     1"},
        {74, "     3"},         {75, "     0"},         {76, "     0"},
        {77, "     0"},         {78, "     0"},
    };
    for (const auto& [code, value] : viewport) {
        WritePair(code, QLatin1String(value));
    }
    endTable();

    // LTYPE
    static const LineType lineTypes[] = {
        {"BYBLOCK", "     0", "", "    65", "     0", "0.0", {}},
        {"BYLAYER", "     0", "", "    65", "     0", "0.0", {}},
        {"Continuous", "     0", "Solid line", "    65", "     0", "0.0", {}},
        {"DASHED2", "0", Dashed2, "65", "2", "0.375", {"0.25", "-0.125"}},
        {"DOT", "0", Dots, "65", "2", "0.25", {"0.0", "-0.25"}},
        {"DASHDOT2", "0", DashDot2, "65", "4", "0.5", {"0.25", "-0.125", "0.0", "-0.125"}},
    };
    tableHead("LTYPE", QStringLiteral("     1"));
    for (const auto& type : lineTypes) {
        WritePair(0, QStringLiteral("LTYPE"));
        if (qstrcmp(type.name, "BYLAYER") == 0) {
            WritePair(5, QStringLiteral("15"));
        } else {
            WriteHandle(5);
        }
        WritePair(100, QStringLiteral("AcDbSymbolTableRecord"));
        WritePair(100, QStringLiteral("AcDbLinetypeTableRecord"));
        WritePair(2, QLatin1String(type.name));
        WritePair(70, QLatin1String(type.flags));
        WritePair(3, QLatin1String(type.description));
        WritePair(72, QLatin1String(type.alignment));
        WritePair(73, QLatin1String(type.elements));
        WritePair(40, QLatin1String(type.length));
        for (const char* dash : type.dashes) {
            WritePair(49, QLatin1String(dash));
            WritePair(74, QStringLiteral("0"));
        }
    }
    endTable();

    // LAYER
    tableHead("LAYER", Aligned(layers_.size()));
    for (const auto& layer : layers_) {
        recordHead("LAYER", "AcDbLayerTableRecord");
        WritePair(2, layer->Name);
        WritePair(70, QStringLiteral("   0"));
        writeLayerColor(layer->Color);
        WritePair(6, QStringLiteral("CONTINUOUS"));
        if (layer->LineWidth > 0) {
            WritePair(370, Aligned(LineWeightFromCode(layer->LineWidth)));
        }
    }
    endTable();

    // STYLE
    struct Style {
        const char* name;
        const char* flags;
        const char* font;
        const char* bigFont;
        const char* face;
        const char* fontFlags;
    };
    static const Style styles[] = {
        {"STANDARD", "     0", "txt", "extfont", nullptr, nullptr},
        {"Mincho", "     0", "MS Mincho.ttf", "", "MS Mincho", "    32785"},
        {"Gothic", "     0", "MS Gothic.ttf", "", "MS Gothic", "    32817"},
        {"Mincho-Tate", "     4", "MS Mincho.ttf", "", "@MS Mincho", "    32785"},
        {"Gothic-Tate", "     4", "MS Gothic.ttf", "", "@MS Gothic", "    32817"},
    };
    const QString styleTable = tableHead("STYLE", QStringLiteral("     5"));
    for (const auto& style : styles) {
        WritePair(0, QStringLiteral("STYLE"));
        WriteHandle(5);
        WritePair(330, styleTable);
        WritePair(100, QStringLiteral("AcDbSymbolTableRecord"));
        WritePair(100, QStringLiteral("AcDbTextStyleTableRecord"));
        WritePair(2, QLatin1String(style.name));
        WritePair(70, QLatin1String(style.flags));
        WritePair(40, QStringLiteral("0.0"));
        WritePair(41, QStringLiteral("1.0"));
        WritePair(50, QStringLiteral("0.0"));
        WritePair(71, QStringLiteral("     0"));
        WritePair(42, QStringLiteral("0.2"));
        WritePair(3, QLatin1String(style.font));
        WritePair(4, QLatin1String(style.bigFont));
        if (style.face) {
            WritePair(1001, QStringLiteral("ACAD"));
            WritePair(1000, QLatin1String(style.face));
            WritePair(1071, QLatin1String(style.fontFlags));
        }
    }
    endTable();

    tableHead("VIEW", QStringLiteral("     0"));
    endTable();
    tableHead("UCS", QStringLiteral("     0"));
    endTable();

    tableHead("APPID", QStringLiteral("     1"));
    recordHead("APPID", "AcDbRegAppTableRecord");
    WritePair(2, QStringLiteral("ACAD"));
    WritePair(70, QStringLiteral("     0"));
    endTable();

    tableHead("DIMSTYLE", QStringLiteral("     1"));
    WritePair(0, QStringLiteral("DIMSTYLE"));
    WriteHandle(105);
    WritePair(100, QStringLiteral("AcDbSymbolTableRecord"));
    WritePair(100, QStringLiteral("AcDbDimStyleTableRecord"));
    WritePair(2, QStringLiteral("STANDARD"));
    WritePair(70, QStringLiteral("     0"));
    endTable();

    tableHead("BLOCK_RECORD", QStringLiteral("     0"));
    recordHead("BLOCK_RECORD", "AcDbBlockTableRecord");
    WritePair(2, QStringLiteral("*MODEL_SPACE"));
    recordHead("BLOCK_RECORD", "AcDbBlockTableRecord");
    WritePair(2, QStringLiteral("*PAPER_SPACE"));
    endTable();

    WritePair(0, QStringLiteral("ENDSEC"));
}

void TDrawDxf::writeTables12()
{
    WritePair(0, QStringLiteral("SECTION"));
    WritePair(2, QStringLiteral("TABLES"));
    WritePair(0, QStringLiteral("TABLE"));
    WritePair(2, QStringLiteral("LTYPE"));
    WriteHandle(5);
    WritePair(70, QStringLiteral("1"));
    static const LineType lineTypes[] = {
        {"BYLAYER", "0", "", "65", "0", "0.0", {}},
        {"BYBLOCK", "0", "", "65", "0", "0.0", {}},
        {"CONTINUOUS", "0", "Solid line", "65", "0", "0.0", {}},
        {"DASHED2", "0", Dashed2, "65", "2", "0.375", {"0.25", "-0.125"}},
        {"DOT", "0", Dots, "65", "2", "0.25", {"0.0", "-0.25"}},
        {"DASHDOT2", "0", DashDot2, "65", "4", "0.5", {"0.25", "-0.125", "0.0", "-0.125"}},
    };
    for (const auto& type : lineTypes) {
        WritePair(0, QStringLiteral("LTYPE"));
        if (qstrcmp(type.name, "BYLAYER") == 0) {
            WritePair(5, QStringLiteral("14"));
        } else {
            WriteHandle(5);
        }
        WritePair(2, QLatin1String(type.name));
        WritePair(70, QLatin1String(type.flags));
        WritePair(3, QLatin1String(type.description));
        WritePair(72, QLatin1String(type.alignment));
        WritePair(73, QLatin1String(type.elements));
        WritePair(40, QLatin1String(type.length));
        for (const char* dash : type.dashes) {
            WritePair(49, QLatin1String(dash));
            WritePair(74, QStringLiteral("0"));
        }
    }
    WritePair(0, QStringLiteral("ENDTAB"));
    WritePair(0, QStringLiteral("TABLE"));
    WritePair(2, QStringLiteral("LAYER"));
    WriteHandle(5);
    WritePair(70, Aligned(layers_.size()));
    for (const auto& layer : layers_) {
        WritePair(0, QStringLiteral("LAYER"));
        WriteHandle(5);
        WritePair(2, layer->Name);
        WritePair(70, QStringLiteral("     0"));
        writeLayerColor(layer->Color);
        WritePair(6, QStringLiteral("CONTINUOUS"));
    }
    WritePair(0, QStringLiteral("ENDTAB"));
    WritePair(0, QStringLiteral("ENDSEC"));
}

void TDrawDxf::writeBlocks()
{
    WritePair(0, QStringLiteral("SECTION"));
    WritePair(2, QStringLiteral("BLOCKS"));
    for (const bool paper : {false, true}) {
        const QString name = paper ? QStringLiteral("*Paper_Space") : QStringLiteral("*Model_Space");
        WritePair(0, QStringLiteral("BLOCK"));
        WriteHandle(5);
        WritePair(100, QStringLiteral("AcDbEntity"));
        if (paper) {
            WritePair(67, QStringLiteral("     1"));
        }
        WritePair(8, QStringLiteral("0"));
        WritePair(100, QStringLiteral("AcDbBlockBegin"));
        WritePair(2, name);
        WritePair(70, QStringLiteral("     0"));
        WritePair(10, QStringLiteral("0.0"));
        WritePair(20, QStringLiteral("0.0"));
        WritePair(30, QStringLiteral("0.0"));
        WritePair(3, name);
        WritePair(1, name);
        WritePair(0, QStringLiteral("ENDBLK"));
        WriteHandle(5);
        WritePair(100, QStringLiteral("AcDbEntity"));
        if (paper) {
            WritePair(67, QStringLiteral("     1"));
        }
        WritePair(8, QStringLiteral("0"));
        WritePair(100, QStringLiteral("AcDbBlockEnd"));
    }
    WritePair(0, QStringLiteral("ENDSEC"));
}

void TDrawDxf::writeObjects()
{
    const auto reactors = [this](const QString& owner) {
        WritePair(102, QStringLiteral("{ACAD_REACTORS"));
        WritePair(330, owner);
        WritePair(102, QStringLiteral("}"));
        WritePair(330, owner);
    };
    WritePair(0, QStringLiteral("SECTION"));
    WritePair(2, QStringLiteral("OBJECTS"));
    WritePair(0, QStringLiteral("DICTIONARY"));
    const QString root = WriteHandle(5);
    WritePair(330, QStringLiteral("0"));
    WritePair(100, QStringLiteral("AcDbDictionary"));
    WritePair(3, QStringLiteral("ACAD_GROUP"));
    const QString group = WriteHandle(350);
    WritePair(3, QStringLiteral("ACAD_MATERIAL"));
    const QString material = WriteHandle(350);
    WritePair(3, QStringLiteral("ACAD_MLINESTYLE"));
    const QString lineStyles = WriteHandle(350);
    if (!imageDictionaries_.isEmpty()) {
        // The image definitions of the drawing hang below the root dictionary.
        WritePair(3, QStringLiteral("ACAD_IMAGE_DICT"));
        WritePair(350, imageDictionaries_.first());
    }

    WritePair(0, QStringLiteral("DICTIONARY"));
    WritePair(5, group);
    reactors(root);
    WritePair(100, QStringLiteral("AcDbDictionary"));

    WritePair(0, QStringLiteral("DICTIONARY"));
    WritePair(5, material);
    reactors(root);
    WritePair(100, QStringLiteral("AcDbDictionary"));
    WritePair(3, QStringLiteral("BYBLOCK"));
    const QString byBlock = WriteHandle(350);
    WritePair(3, QStringLiteral("BYLAYER"));
    const QString byLayer = WriteHandle(350);
    WritePair(3, QStringLiteral("GLOBAL"));
    const QString global = WriteHandle(350);

    WritePair(0, QStringLiteral("DICTIONARY"));
    WritePair(5, lineStyles);
    reactors(root);
    WritePair(100, QStringLiteral("AcDbDictionary"));
    WritePair(3, QStringLiteral("STANDARD"));
    const QString standard = WriteHandle(350);

    const std::pair<QString, QString> materials[] = {
        {byBlock, QStringLiteral("ByBlock")}, {byLayer, QStringLiteral("ByLayer")}, {global, QStringLiteral("Global")}};
    for (const auto& [handle, name] : materials) {
        WritePair(0, QStringLiteral("MATERIAL"));
        WritePair(5, handle);
        reactors(material);
        WritePair(100, QStringLiteral("AcDbMaterial"));
        WritePair(1, name);
    }

    WritePair(0, QStringLiteral("MLINESTYLE"));
    WritePair(5, standard);
    reactors(lineStyles);
    WritePair(100, QStringLiteral("AcDbMlineStyle"));
    WritePair(2, QStringLiteral("Standard"));
    WritePair(70, QStringLiteral("     0"));
    WritePair(3, QString());
    WritePair(62, QStringLiteral("   256"));
    WritePair(51, QStringLiteral("90.0"));
    WritePair(52, QStringLiteral("90.0"));
    WritePair(71, QStringLiteral("     2"));
    WritePair(49, QStringLiteral("0.5"));
    WritePair(62, QStringLiteral("   256"));
    WritePair(6, QStringLiteral("BYLAYER"));
    WritePair(49, QStringLiteral("-0.5"));
    WritePair(62, QStringLiteral("   256"));
    WritePair(6, QStringLiteral("BYLAYER"));

    if (!imageObjects_.isEmpty()) {
        QStringList objects = imageObjects_;
        for (const int line : imageOwnerLines_) {
            objects[line] = root;
        }
        lines_ += objects;
    }
    WritePair(0, QStringLiteral("ENDSEC"));
}

// --- entities ---

void TDrawDxf::FillRect(const TDrawRect& r)
{
    WriteEntityHead(QStringLiteral("SOLID"));
    WritePair(100, QStringLiteral("AcDbTrace"));
    WriteBrushColor();
    WritePoint(0, r.left, r.top);
    WritePoint(1, r.right, r.top);
    WritePoint(2, r.left, r.bottom);
    WritePoint(3, r.right, r.bottom);
}

void TDrawDxf::MoveTo(int32_t x, int32_t y)
{
    path_.Clear();
    path_.AddPoint(x, y);
}

void TDrawDxf::LineTo(int32_t x, int32_t y)
{
    path_.AddPoint(x, y);
}

void TDrawDxf::BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    path_.AddCurve(QPoint(x1, y1), QPoint(x2, y2), QPoint(x3, y3));
}

void TDrawDxf::writePolylineHead(bool closed)
{
    WriteEntityHead(QStringLiteral("POLYLINE"));
    WriteLineWeight();
    WritePair(100, QStringLiteral("AcDb2dPolyline"));
    WritePenColor();
    WritePair(66, QStringLiteral("1"));
    WritePair(10, QStringLiteral("0.00000"));
    WritePair(20, QStringLiteral("0.00000"));
    WritePair(30, QStringLiteral("0.00000"));
    if (closed) {
        WritePair(70, QStringLiteral("1"));
    }
}

void TDrawDxf::writeVertex(int64_t x, int64_t y)
{
    WriteEntityHead(QStringLiteral("VERTEX"));
    WritePair(100, QStringLiteral("AcDbVertex"));
    WritePair(100, QStringLiteral("AcDb2dVertex"));
    WritePoint(0, x, y);
}

void TDrawDxf::writeSeqEnd()
{
    WriteEntityHead(QStringLiteral("SEQEND"));
}

void TDrawDxf::writePolyline(const QVector<QPoint>& points, bool closed)
{
    writePolylineHead(closed);
    for (const QPoint& p : points) {
        writeVertex(p.x(), p.y());
    }
    writeSeqEnd();
}

QVector<QPoint> TDrawDxf::flattenPath()
{
    QVector<QPoint> points;
    const std::optional<QPoint> first = path_.First();
    if (!first) {
        return points;
    }
    points.append(*first);
    QPoint current = *first;
    bool isCurve = false;
    while (const std::optional<QPoint> next = path_.Next(isCurve)) {
        if (!isCurve) {
            points.append(*next);
            current = *next;
            continue;
        }
        const int at = path_.Cursor - 3;
        const QPointF p0 = current;
        const QPointF p1 = path_.At(at);
        const QPointF p2 = path_.At(at + 1);
        const QPointF p3 = path_.At(at + 2);
        for (int i = 1; i <= 40; ++i) {
            const double t = i * 0.025;
            const double u = 1 - t;
            const double a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
            points.append(QPoint(TruncToInt32(a * p0.x() + b * p1.x() + c * p2.x() + d * p3.x()),
                                 TruncToInt32(a * p0.y() + b * p1.y() + c * p2.y() + d * p3.y())));
        }
        current = path_.At(at + 2);
    }
    return points;
}

void TDrawDxf::writeHatchHead()
{
    WriteEntityHead(QStringLiteral("HATCH"));
    WritePair(100, QStringLiteral("AcDbHatch"));
    WriteBrushColor();
    WritePair(10, QStringLiteral("0.00000"));
    WritePair(20, QStringLiteral("0.00000"));
    WritePair(30, QStringLiteral("0.00000"));
    WritePair(210, QStringLiteral("0.0"));
    WritePair(220, QStringLiteral("0.0"));
    WritePair(230, QStringLiteral("1.0"));
    WritePair(2, QStringLiteral("SOLID"));
    WritePair(70, QStringLiteral("1"));
    WritePair(71, QStringLiteral("1"));
    WritePair(91, QStringLiteral("1"));
}

void TDrawDxf::writeHatchTail(bool pathBoundary, int64_t seedX, int64_t seedY)
{
    WritePair(97, QStringLiteral("1"));
    WritePair(330, FormatHandle(static_cast<int64_t>(handle_) + 1));
    WritePair(75, QStringLiteral("0"));
    WritePair(76, QStringLiteral("1"));
    if (pathBoundary) {
        WritePair(47, QStringLiteral("0.0"));
    }
    WritePair(98, QStringLiteral("1"));
    WritePoint(0, seedX, seedY);
}

void TDrawDxf::EndPath(bool close, bool fill, bool stroke)
{
    if (path_.Count() < 2) {
        path_.Clear();
        return;
    }
    if (close) {
        path_.Close();
    }
    const QVector<QPoint> points = flattenPath();
    if (points.isEmpty()) {
        path_.Clear();
        return;
    }
    // Version 12 knows no HATCH entity (a reader refuses one without its
    // subclass markers): the fill is left out there, as for ellipses.
    if (fill && version_ > 12) {
        writeHatchHead();
        WritePair(92, QStringLiteral("7"));
        WritePair(72, QStringLiteral("0"));
        WritePair(73, QStringLiteral("1"));
        WritePair(93, QString::number(points.size()));
        for (const QPoint& p : points) {
            WritePoint(0, p.x(), p.y());
        }
        writeHatchTail(true, 0, 0);
    }
    if (stroke) {
        if (points.size() == 2) {
            WriteEntityHead(QStringLiteral("LINE"));
            WriteLineWeight();
            WritePair(100, QStringLiteral("AcDbLine"));
            WritePenColor();
            WritePoint(0, points[0].x(), points[0].y());
            WritePoint(1, points[1].x(), points[1].y());
        } else {
            writePolyline(points, false);
        }
    }
    path_.Clear();
}

QString TDrawDxf::ArcAngle(int64_t cx, int64_t cy, int64_t px, int64_t py)
{
    const int64_t dx = px - cx;
    const int64_t dy = cy - py;
    TFixFloat angle(5, 0);
    if (dx == 0) {
        angle.SetValue(dy > 0 ? 90.0 : 270.0);
    } else if (dy == 0) {
        angle.SetValue(dx > 0 ? 0.0 : 180.0);
    } else {
        angle.SetValue(std::atan(static_cast<double>(dy) / static_cast<double>(dx)) * (180.0 / M_PI));
        if (dx < 0) {
            angle.SetRawValue(angle.GetRawValue() + 18000000);
        }
    }
    return angle.Format(5);
}

void TDrawDxf::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    const int64_t cx = (static_cast<int64_t>(x1) + x2) / 2;
    const int64_t cy = (static_cast<int64_t>(y1) + y2) / 2;
    WriteEntityHead(QStringLiteral("ARC"));
    WriteLineWeight();
    WritePair(100, QStringLiteral("AcDbCircle"));
    WritePenColor();
    WritePoint(0, cx, cy);
    WritePair(40, FormatCoordinate((static_cast<int64_t>(x2) - x1) / 2));
    WritePair(100, QStringLiteral("AcDbArc"));
    WritePair(50, ArcAngle(cx, cy, x3, y3));
    WritePair(51, ArcAngle(cx, cy, x4, y4));
}

void TDrawDxf::Circle(int32_t x, int32_t y, int32_t r, bool fill)
{
    if (fill && version_ < 14) {
        // Two half-circle segments of bulge 1, as wide as the radius, paint the disc.
        writePolylineHead(true);
        WritePair(40, FormatCoordinate(r));
        WritePair(41, FormatCoordinate(r));
        writeVertex(static_cast<int64_t>(x) - r / 2, y);
        WritePair(42, QStringLiteral("1.0"));
        writeVertex(static_cast<int64_t>(x) + r / 2, y);
        WritePair(42, QStringLiteral("1.0"));
        writeSeqEnd();
    } else if (fill) {
        writeHatchHead();
        WritePair(92, QStringLiteral("1"));
        WritePair(93, QStringLiteral("1"));
        WritePair(72, QStringLiteral("2"));
        WritePoint(0, x, y);
        WritePair(40, FormatCoordinate(r));
        WritePair(50, QStringLiteral("0.0"));
        WritePair(51, QStringLiteral("360.0"));
        WritePair(73, QStringLiteral("1"));
        writeHatchTail(false, x, y);
    }
    WriteEntityHead(QStringLiteral("CIRCLE"));
    WriteLineWeight();
    WritePair(100, QStringLiteral("AcDbCircle"));
    WritePenColor();
    WritePoint(0, x, y);
    WritePair(40, FormatCoordinate(r));
}

void TDrawDxf::writeEllipseAxis(int32_t rx, int32_t ry)
{
    if (rx < ry) {
        WritePoint(1, 0, -static_cast<int64_t>(ry));
    } else {
        WritePoint(1, -static_cast<int64_t>(rx), 0);
    }
}

void TDrawDxf::Ellipse(int32_t x, int32_t y, int32_t rx, int32_t ry, bool fill)
{
    const bool tall = rx < ry;
    const double ratio = tall ? static_cast<double>(rx) / ry : static_cast<double>(ry) / rx;
    if (fill && version_ >= 14) {
        writeHatchHead();
        WritePair(92, QStringLiteral("1"));
        WritePair(93, QStringLiteral("1"));
        WritePair(72, QStringLiteral("3"));
        WritePoint(0, x, y);
        writeEllipseAxis(rx, ry);
        WritePair(40, FormatReal(ratio));
        WritePair(50, tall ? QStringLiteral(" 90.0") : QStringLiteral("0.0"));
        WritePair(51, tall ? QStringLiteral("450.0") : QStringLiteral("360.0"));
        WritePair(73, QStringLiteral("1"));
        writeHatchTail(false, x, y);
    }
    WriteEntityHead(QStringLiteral("ELLIPSE"));
    WriteLineWeight();
    WritePair(100, QStringLiteral("AcDbEllipse"));
    WritePenColor();
    WritePoint(0, x, y);
    writeEllipseAxis(rx, ry);
    WritePair(210, QStringLiteral("0.0"));
    WritePair(220, QStringLiteral("0.0"));
    WritePair(230, QStringLiteral("1.0"));
    WritePair(40, FormatReal(ratio));
    WritePair(41, tall ? QStringLiteral("1.5707963267949") : QStringLiteral("0.0"));
    WritePair(42, tall ? QStringLiteral("7.8539816339745") : QStringLiteral("6.2831853071796"));
}

void TDrawDxf::Triangle(int32_t x, int32_t y, int32_t w, int32_t h, bool fill)
{
    const int64_t x0 = x, y0 = y;
    const int64_t right = x0 + w;
    const int64_t apexX = x0 + w / 2;
    const int64_t apexY = y0 - h;
    if (fill) {
        WriteEntityHead(QStringLiteral("SOLID"));
        WritePair(100, QStringLiteral("AcDbTrace"));
        WritePenColor();
        WritePoint(0, x0, y0);
        WritePoint(1, right, y0);
        WritePoint(2, apexX, apexY);
        WritePoint(3, apexX, apexY);
        return;
    }
    writePolylineHead(true);
    writeVertex(x0, y0);
    writeVertex(right, y0);
    writeVertex(apexX, apexY);
    writeSeqEnd();
}

void TDrawDxf::Rectangle(int32_t x, int32_t y, int32_t w, int32_t h, bool fill)
{
    const int64_t x0 = x, y0 = y;
    const int64_t x1 = x0 + w, y1 = y0 + h;
    if (fill) {
        WriteEntityHead(QStringLiteral("SOLID"));
        WritePair(100, QStringLiteral("AcDbTrace"));
        WritePenColor();
        WritePoint(0, x0, y0);
        WritePoint(1, x1, y0);
        WritePoint(2, x0, y1);
        WritePoint(3, x1, y1);
        return;
    }
    writePolylineHead(true);
    writeVertex(x0, y0);
    writeVertex(x1, y0);
    writeVertex(x1, y1);
    writeVertex(x0, y1);
    writeSeqEnd();
}

// --- text ---

void TDrawDxf::EstimateTextExtent(const QString& text, int32_t& width, int32_t& height) const
{
    height = font_.Height;
    double sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c <= 0x7F || (c >= 0xFF66 && c <= 0xFF9F)) {
            sum = std::trunc(sum + font_.Height * 0.5);
        } else {
            sum += font_.Height;
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                ++i; // one character, one full width
            }
        }
    }
    width = TruncToInt32(font_.WidthRatio * 0.015 * sum);
}

int32_t TDrawDxf::TextWidth(const QString& text)
{
    int32_t width = 0, height = 0;
    EstimateTextExtent(text, width, height);
    return width;
}

void TDrawDxf::TextExtent(const QString& text, int32_t& width, int32_t& height)
{
    EstimateTextExtent(text, width, height);
}

int32_t TDrawDxf::FitTextRatio(int32_t width, const QString& text)
{
    const int32_t estimated = TextWidth(text);
    if (estimated > 0 && width < estimated) {
        return TruncToInt32(width * 100.0 / estimated);
    }
    return font_.WidthRatio;
}

QString TDrawDxf::styleName() const
{
    return font_.FaceName;
}

void TDrawDxf::TextOut(int32_t x, int32_t y, uint8_t code, const QString& rawText)
{
    const QString text = RemoveLineBreaks(rawText);
    int32_t w = 0, h = 0;
    EstimateTextExtent(text, w, h);
    int64_t px = x, py = y, ax = x, ay = y;
    int j = 0, k = 0;
    const int horizontal = code & 7;
    const int vertical = code & 0x38;
    if (fontType_ == 3 || fontType_ == 4) {
        k = 3;
        if (horizontal == 1) {
            ax += h / 2;
        } else if (horizontal == 2 || horizontal == 4) {
            ax -= h / 2;
        }
        if (vertical == 16) {
            ay -= w / 2;
        } else if (vertical == 32) {
            ay -= w;
        }
        px = ax;
        py = ay;
    } else {
        if (horizontal == 2) {
            j = 1;
            px -= w / 2;
        } else if (horizontal == 4) {
            j = 2;
            px -= w;
        }
        if (vertical == 8) {
            k = 3;
            py += h;
        } else if (vertical == 16) {
            k = 2;
            py += h / 2;
        } else if (vertical == 32) {
            k = 1;
        }
    }
    WriteEntityHead(QStringLiteral("TEXT"));
    WriteFontColor();
    WritePair(100, QStringLiteral("AcDbText"));
    WritePoint(0, px, py);
    WritePair(40, FormatCoordinate(font_.Height));
    WritePair(1, text);
    if (font_.WidthRatio != 100) {
        WritePair(41, fixed(font_.WidthRatio / 100.0, 2));
    }
    int64_t angle = font_.Angle;
    if (angle < 0) {
        angle += 3600;
    }
    WritePair(50, fixed(angle / 10.0, 1));
    WritePair(7, styleName());
    if (j > 0) {
        WritePair(72, QString::number(j));
    }
    if (j > 0 || k > 0) {
        WritePoint(1, ax, ay);
    }
    WritePair(100, QStringLiteral("AcDbText"));
    if (k > 0) {
        WritePair(73, QString::number(k));
    }
}

void TDrawDxf::TextOutFit(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text)
{
    const int32_t estimated = TextWidth(text);
    if (estimated <= width || estimated <= 0) {
        TextOut(x, y, code, text);
        return;
    }
    const int32_t saved = font_.WidthRatio;
    font_.WidthRatio = TruncToInt32(width * 100.0 / estimated);
    TextOut(x, y, code, text);
    font_.WidthRatio = saved;
}

void TDrawDxf::TextBox(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text)
{
    if (version_ <= 12) {
        // Version 12 has no MTEXT: one TEXT anchored the same way.
        TextOut(x, y, code, text);
        return;
    }
    int attachment = 1;
    switch (code) {
    case 9: attachment = 1; break;
    case 10: attachment = 2; break;
    case 12: attachment = 3; break;
    case 17: attachment = 4; break;
    case 18: attachment = 5; break;
    case 20: attachment = 6; break;
    case 33: attachment = 7; break;
    case 34: attachment = 8; break;
    case 36: attachment = 9; break;
    default: attachment = 1; break;
    }
    WriteEntityHead(QStringLiteral("MTEXT"));
    WritePair(100, QStringLiteral("AcDbMText"));
    WritePoint(0, x, y);
    WritePair(40, FormatCoordinate(font_.Height));
    WritePair(41, FormatCoordinate(width));
    WritePair(71, QString::number(attachment));
    WritePair(72, QStringLiteral("1"));
    // A value must stay on one line: line breaks become paragraph codes. The
    // pieces are cut on the bytes as they will be written (escapes included).
    const QByteArray bytes = EncodeValue(replaceLineBreaksByParagraphs(text));
    const int length = static_cast<int>(bytes.size());
    int position = 0;
    QByteArray piece;
    while (position < length) {
        position = CopyTextChunk(piece, bytes, position, 250);
        WritePair(position < length ? 3 : 1, platform::fromCp932(piece));
    }
    if (fontType_ == 3 || fontType_ == 4) {
        WritePair(50, QStringLiteral("270.0"));
    }
    WritePair(7, styleName());
    WritePair(1001, QStringLiteral("ACAD"));
    WritePair(1000, QStringLiteral("MTEXTBEGIN"));
    WritePair(1070, QStringLiteral("44"));
    WritePair(1040, QStringLiteral("0.8"));
    WritePair(1000, QStringLiteral("MTEXTEND"));
}

void TDrawDxf::DrawImage(int32_t x, int32_t y, int32_t w, int32_t h, const QImage*, int32_t pw, int32_t ph,
                         const QString& fileName)
{
    // A pixel size of 0 would write infinite scales; version 12 has no images.
    if (pw <= 0 || ph <= 0 || version_ <= 12) {
        return;
    }
    const double sx = static_cast<double>(w) / pw;
    const double sy = static_cast<double>(h) / ph;

    target_ = &imageObjects_;
    WritePair(0, QStringLiteral("DICTIONARY"));
    const QString dictionary = WriteHandle(5);
    WritePair(102, QStringLiteral("{ACAD_REACTORS"));
    WritePair(330, QStringLiteral("C"));
    imageOwnerLines_.append(static_cast<int>(imageObjects_.size()) - 1);
    WritePair(102, QStringLiteral("}"));
    WritePair(330, QStringLiteral("C"));
    imageOwnerLines_.append(static_cast<int>(imageObjects_.size()) - 1);
    WritePair(100, QStringLiteral("AcDbDictionary"));
    WritePair(281, QStringLiteral("1"));
    WritePair(3, imageName(fileName));
    WritePair(350, QStringLiteral("0"));
    const int definitionLine = static_cast<int>(imageObjects_.size()) - 1;

    WritePair(0, QStringLiteral("IMAGEDEF_REACTOR"));
    const QString reactor = WriteHandle(5);
    WritePair(330, QStringLiteral("0"));
    const int reactorOwner1 = static_cast<int>(imageObjects_.size()) - 1;
    WritePair(100, QStringLiteral("AcDbRasterImageDefReactor"));
    WritePair(90, QStringLiteral("2"));
    WritePair(330, QStringLiteral("0"));
    const int reactorOwner2 = static_cast<int>(imageObjects_.size()) - 1;

    WritePair(0, QStringLiteral("IMAGEDEF"));
    const QString definition = WriteHandle(5);
    WritePair(102, QStringLiteral("{ACAD_REACTORS"));
    WritePair(330, dictionary);
    WritePair(330, reactor);
    WritePair(102, QStringLiteral("}"));
    WritePair(330, dictionary);
    WritePair(100, QStringLiteral("AcDbRasterImageDef"));
    WritePair(90, QStringLiteral("0"));
    WritePair(1, fileName);
    WritePair(10, fixed(pw, 1));
    WritePair(20, fixed(ph, 1));
    WritePair(11, fixed(sx * 1000, 6));
    WritePair(21, fixed(sy * 1000, 6));
    WritePair(280, QStringLiteral("1"));
    WritePair(281, QStringLiteral("3"));
    target_ = &lines_;

    WriteEntityHead(QStringLiteral("IMAGE"));
    const QString image = lines_.at(lines_.size() - 5);
    WritePair(100, QStringLiteral("AcDbRasterImage"));
    WritePoint(0, x, static_cast<int64_t>(y) + h);
    WritePair(11, fixed(sx / 1000, 6));
    WritePair(21, QStringLiteral("0"));
    WritePair(31, QStringLiteral("0"));
    WritePair(12, QStringLiteral("0"));
    WritePair(22, fixed(sy / 1000, 6));
    WritePair(32, QStringLiteral("0"));
    WritePair(13, fixed(pw, 1));
    WritePair(23, fixed(ph, 1));
    WritePair(340, definition);
    WritePair(70, QStringLiteral("1"));
    WritePair(280, QStringLiteral("0"));
    WritePair(281, QStringLiteral("50"));
    WritePair(282, QStringLiteral("50"));
    WritePair(283, QStringLiteral("0"));
    WritePair(360, reactor);

    imageObjects_[definitionLine] = definition;
    imageObjects_[reactorOwner1] = image;
    imageObjects_[reactorOwner2] = image;
    imageDictionaries_.append(dictionary);
}

// --- state ---

void TDrawDxf::SetPenWidth(int32_t code)
{
    penWidth_ = code;
}

void TDrawDxf::SetPenColor(int32_t color)
{
    penColor_ = color;
}

void TDrawDxf::SetPenStyle(int32_t style, int32_t percent)
{
    penStyle_ = style;
    penScale_ = percent;
}

void TDrawDxf::SetPen(const TPenSet& pen, int32_t percent)
{
    penWidth_ = pen.Width;
    penColor_ = pen.Color;
    penStyle_ = pen.Style;
    penScale_ = percent;
}

void TDrawDxf::SetBrushColor(int32_t color)
{
    brushColor_ = color;
}

void TDrawDxf::SetFontType(int32_t type)
{
    fontType_ = type;
    switch (type) {
    case 1: font_.FaceName = QStringLiteral("Mincho"), font_.Angle = 0; break;
    case 2: font_.FaceName = QStringLiteral("Gothic"), font_.Angle = 0; break;
    case 3: font_.FaceName = QStringLiteral("Mincho-Tate"), font_.Angle = 2700; break;
    case 4: font_.FaceName = QStringLiteral("Gothic-Tate"), font_.Angle = 2700; break;
    default: break;
    }
}

void TDrawDxf::SetFontName(const QString& faceName, int32_t type)
{
    const bool vertical = faceName.startsWith(u'@');
    if (type >= 1 && type <= 4) {
        SetFontType(type);
    } else if (type == 5) {
        SetFontType(vertical ? 3 : 1);
    } else if (type == 6) {
        SetFontType(vertical ? 4 : 2);
    }
}

void TDrawDxf::SetFontHeight(int32_t height)
{
    font_.Height = height;
}

void TDrawDxf::SetFontSize(int32_t points)
{
    SetFontHeight(TruncToInt32(points * PointToHundredthMm));
}

void TDrawDxf::SetFontWidthRatio(int32_t percent)
{
    font_.WidthRatio = percent;
}

void TDrawDxf::SetFontColor(int32_t color)
{
    font_.Color = color;
}

void TDrawDxf::SetFontStyle(bool bold, bool italic, bool underline)
{
    font_.Bold = bold;
    font_.Italic = italic;
    font_.Underline = underline;
}

void TDrawDxf::SetFontAngle(int32_t degrees)
{
    font_.Angle = ClampToInt32(static_cast<int64_t>(degrees) * 10);
}

void TDrawDxf::SetFont(const TFontSet& font)
{
    font_.Height = font.Height;
    font_.WidthRatio = font.WidthRatio;
    font_.Color = font.Color;
    font_.Bold = font.Bold;
    font_.Italic = font.Italic;
    font_.Underline = font.Underline;
    font_.Angle = ClampToInt32(static_cast<int64_t>(font.Angle) * 10);
    if (font.Type == 0) {
        return;
    }
    if (font.FaceName.isEmpty()) {
        SetFontType(font.Type);
    } else {
        SetFontName(font.FaceName, font.Type);
    }
}

} // namespace quarn::draw
