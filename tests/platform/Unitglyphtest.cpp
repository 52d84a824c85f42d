// Every character of the program's unit texts ("Mg/㎥", "kN/㎡", "㎤" ...)
// has a glyph in the fonts the program draws with: the user-interface font
// and the faces that stand for the Japanese fonts of drawings.

#include "platform/widgets/Pelorumapplication.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Texts the global setting and the sheets show, whatever the sources hold.
const QStringList kUnitTexts{QStringLiteral("Mg/㎥"), QStringLiteral("g/c㎥"),     QStringLiteral("MN/㎡"),
                             QStringLiteral("kN/㎡"), QStringLiteral("kN/㎥"),     QStringLiteral("㎤"),
                             QStringLiteral("㎡/kN"), QStringLiteral("cm²/d"),     QStringLiteral("m/秒"),
                             QStringLiteral("cm/秒"), QStringLiteral("ρt σa Δ γ"), QStringLiteral("℃")};

// The string literals of the sources that hold a squared unit (U+3300 to
// U+33FF) or a letter-like unit sign: the program's unit texts.
QStringList unitTextsOfTheSources()
{
    const QString source = qEnvironmentVariable("PELORUM_SOURCE_DIR");
    QStringList texts;
    if (source.isEmpty())
        return texts;
    static const QRegularExpression literal(
        QStringLiteral("\"([^\"\\\\\\n]*[\\x{3300}-\\x{33FF}\\x{2103}][^\"\\\\\\n]*)\""));
    QDirIterator it(source + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();)
            texts << m.next().captured(1);
    }
    return texts;
}

QStringList missingGlyphs(const QFont& font, const QStringList& texts)
{
    const QFontMetrics metrics(font);
    QSet<char32_t> seen;
    QStringList missing;
    for (const QString& text : texts) {
        for (char32_t c : text.toUcs4()) {
            if (c == U' ' || seen.contains(c))
                continue;
            seen.insert(c);
            if (!metrics.inFontUcs4(c))
                missing << QStringLiteral("U+%1 %2 (in \"%3\")")
                               .arg(quint32(c), 4, 16, QLatin1Char('0'))
                               .arg(QString::fromUcs4(&c, 1), text);
        }
    }
    return missing;
}

} // namespace

TEST(UnitGlyphs, EveryUnitTextHasItsGlyphsInTheProgramsFonts)
{
    const QFont before = QApplication::font();
    const QString fallback = quarn::platform::installUnitGlyphFallback();
    ASSERT_TRUE(QFontDatabase::families().contains(fallback))
        << fallback.toStdString() << " is not installed (Debian package fonts-droid-fallback, scripts/packages.txt)";

    const QStringList found = unitTextsOfTheSources();
    if (!qEnvironmentVariableIsEmpty("PELORUM_SOURCE_DIR")) {
        EXPECT_TRUE(found.contains(QStringLiteral("Mg/㎥"))) << "the global setting's density unit is among them";
    }
    const QStringList texts = kUnitTexts + found;

    EXPECT_EQ(missingGlyphs(QApplication::font(), texts), QStringList()) << "the user-interface font";
    // The drawings' Japanese faces are drawn with these (the face map of the drawing back-ends).
    for (const char* family : {"IPAGothic", "IPAPGothic", "IPAMincho", "IPAPMincho"})
        EXPECT_EQ(missingGlyphs(QFont(QString::fromLatin1(family)), texts), QStringList()) << family;
    QApplication::setFont(before);
}
