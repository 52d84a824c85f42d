/*
 * Checks the text helpers: trimming, comparison keys for names, strict number parsing, Japanese
 * code pages, and the lookup of delivered paths in a folder. Most tests walk a table of inputs and
 * expected results, and the number parser is also compared with std::from_chars over many
 * generated texts. The path tests make real files in temporary folders and need a file system that
 * tells letter case apart, since one of them creates four names differing in nothing else.
 */
#include "platform/Codepage.h"
#include "platform/Deliveredpath.h"
#include "platform/Textutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace quarn::platform;

TEST(TrimControl, RemovesBlanksAndControlsButNotFullWidthSpace)
{
    EXPECT_EQ(trimControl(QStringLiteral(" \t\r\n1.5\x01 ")), QStringLiteral("1.5"));
    // U+3000 lies above U+0020, the highest unit that is trimmed, so it stays at both ends.
    EXPECT_EQ(trimControl(QStringLiteral("\u3000x\u3000")), QStringLiteral("\u3000x\u3000"));
    EXPECT_EQ(trimControl(QStringLiteral("   ")), QString());
    EXPECT_EQ(trimLeftControl(QStringLiteral(" a ")), QStringLiteral("a "));
    EXPECT_EQ(trimRightControl(QStringLiteral(" a ")), QStringLiteral(" a"));
    // The view trims as the copy does.
    for (const QString& text : {QStringLiteral(" \t\r\n1.5\x01 "), QStringLiteral("\u3000x\u3000"), QStringLiteral("   "),
                                QString(), QStringLiteral("a b")})
        EXPECT_EQ(trimControlView(text).toString(), trimControl(text)) << text.toStdString();
}

// Long runs of blanks and controls (an indentation) are skipped in blocks:
// the first unit kept must be the first above U+0020 wherever it falls in a
// block, including the units a signed comparison would take for small.
TEST(TrimControl, ViewFindsTheFirstKeptUnitAfterAnyRunOfBlanks)
{
    const char16_t blanks[] = {u' ', u'\t', u'\r', u'\n', u'\x01', u'\0'};
    // The kept units sit at the edges of the comparison: '!' is U+0021, the lowest one kept;
    // U+8000 and U+FFFF are negative as signed 16-bit numbers, U+7FFF is the largest positive one,
    // and U+0100 has a low byte of zero.
    const char16_t kept[] = {u'!', u'a', u'\u3000', u'\u8000', u'\uFFFF', u'\u7FFF', u'\u0100'};
    // Runs of 0 to 19 put the first kept unit at every offset of a block of 8 or 16 units, and
    // past the end of the first block.
    for (int lead = 0; lead < 20; ++lead) {
        for (const char16_t first : kept) {
            QString text;
            for (int i = 0; i < lead; ++i)
                text += QChar(blanks[i % std::size(blanks)]);
            text += QChar(first);
            // The tail checks the other end in the same pass: x stays, the blank and line end
            // after it go.
            text += QStringLiteral("x \r\n");
            const QString expected = QString(QChar(first)) + u'x';
            EXPECT_EQ(trimControlView(text).toString(), expected) << lead << " " << int(first);
        }
        // With nothing to keep, the scan has to stop at the end of the text; a run of 0 is the
        // empty text.
        const QString onlyBlanks(lead, u' ');
        EXPECT_TRUE(trimControlView(onlyBlanks).isEmpty()) << lead;
    }
}

// Names that differ only in their blanks or in full-width against
// half-width letters, digits and brackets give one key; names that differ in
// anything else stay apart.
TEST(NameKey, NoBlanksAndHalfWidthForms)
{
    struct Case {
        const char16_t* text;
        const char16_t* key;
    };
    // Full-width forms become their ASCII counterparts: Ｎ, U+FF2E, becomes N, U+004E. Blanks go
    // wherever they stand, the no-break space U+00A0 and line ends included.
    const Case cases[] = {
        {u"平成24年度 漁港施設", u"平成24年度漁港施設"},
        {u"平成24年度\u3000漁港施設", u"平成24年度漁港施設"},
        {u"平成24年度 \u3000 \u3000漁港施設", u"平成24年度漁港施設"},
        {u"\u3000 河川改修工事\u3000", u"河川改修工事"},
        {u"BV-11\n", u"BV-11"},
        {u"a\tb\r\nc", u"abc"},
        {u"a\u00A0b", u"ab"},
        {u" \u3000 ", u""},
        {u"", u""},
        {u"No.1", u"No.1"},
        // A blank one name lacks, full-width brackets and digits.
        {u"事業\u3000八田", u"事業八田"},
        {u"No. 1", u"No.1"},
        {u"Ｎｏ．１", u"No.1"},
        {u"第２地区（丹南地区）", u"第2地区(丹南地区)"},
        {u"その２", u"その2"},
        {u"ＢＶ－１１", u"BV-11"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(nameKey(text), QString::fromUtf16(c.key)) << text.toStdString();
        // A key is its own key.
        EXPECT_EQ(nameKey(nameKey(text)), nameKey(text)) << text.toStdString();
    }
    // Other differences stay: letter case, another character, a word more,
    // full-width katakana against half-width ones.
    const std::pair<const char16_t*, const char16_t*> apart[] = {
        {u"B-1", u"b-1"},
        {u"Ｂ-1", u"b-1"},
        {u"河川改修工事", u"河川改修"},
        {u"BV-11", u"BV-11(2)"},
        {u"a_b", u"a b"},
        {u"業務委託", u"業務委託その3"},
        {u"ボーリング", u"ﾎﾞｰﾘﾝｸﾞ"},
        {u"No.1", u"No.l"},
    };
    // The keys are compared, not the names: "a b" becomes "ab", which still differs from "a_b"
    // because an underscore is no blank.
    for (const auto& [a, b] : apart)
        EXPECT_NE(nameKey(QString::fromUtf16(a)), nameKey(QString::fromUtf16(b)))
            << QString::fromUtf16(a).toStdString();
}

// value counts only where ok is true; the 0 in the refused rows is a filler.
struct IntCase {
    const char16_t* text;
    bool ok;
    int32_t value;
};

// The negative limit has a magnitude one larger than the positive one: 2147483648 is refused while
// -2147483648 is accepted. Nothing is trimmed first, so a single blank at either end refuses the
// text.
TEST(ToInt32, StrictGrammarAndRange)
{
    const IntCase cases[] = {
        {u"0", true, 0},
        {u"+12", true, 12},
        {u"-12", true, -12},
        {u"2147483647", true, 2147483647},
        {u"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {u"2147483648", false, 0},
        {u"-2147483649", false, 0},
        {u"99999999999999999999999999999999999999", false, 0},
        {u"", false, 0},
        {u"-", false, 0},
        {u" 1", false, 0},
        {u"1 ", false, 0},
        {u"１２", false, 0},  // full-width digits
        {u"0x10", false, 0},
        {u"1.0", false, 0},
    };
    for (const IntCase& c : cases) {
        const auto r = toInt32(QString::fromUtf16(c.text));
        EXPECT_EQ(r.has_value(), c.ok) << QString::fromUtf16(c.text).toStdString();
        // The second condition keeps an unexpected refusal, already reported above, from reading
        // an empty optional.
        if (c.ok && r) {
            EXPECT_EQ(*r, c.value);
        }
    }
    EXPECT_EQ(toInt32Def(QStringLiteral("x"), -7), -7);
}

TEST(ToDouble, AcceptsPlainAndExponentFormsOnly)
{
    EXPECT_DOUBLE_EQ(*toDouble(QStringLiteral("1.5")), 1.5);
    // Digits on one side of the point are enough, before or after it; a point alone is refused
    // further down.
    EXPECT_DOUBLE_EQ(*toDouble(QStringLiteral("-.5")), -0.5);
    EXPECT_DOUBLE_EQ(*toDouble(QStringLiteral("+5.")), 5.0);
    EXPECT_DOUBLE_EQ(*toDouble(QStringLiteral("1e3")), 1000.0);
    EXPECT_DOUBLE_EQ(*toDouble(QStringLiteral("1.2E-2")), 0.012);
    // Too small a number becomes zero, whereas one too large, such as 1e999 below, is refused.
    EXPECT_EQ(*toDouble(QStringLiteral("1e-999")), 0.0);
    // Texts of every length up to the limit, on either side of the room kept
    // on the stack.
    for (const int zeros : {0, 1, 61, 62, 63, 64, 65, 200, 4093}) {
        // A 1 followed by the given number of zeros, so the text is one unit longer than that
        // number and its value is ten to that power.
        const QString whole = u'1' + QString(zeros, u'0');
        // Up to 200 zeros the values fit a double, whose largest is about 1.8e308; 4093 zeros go
        // far beyond it.
        if (zeros < 300) {
            const QString fraction = QStringLiteral("0.") + QString(zeros, u'0') + u'5';
            EXPECT_DOUBLE_EQ(*toDouble(whole), std::pow(10.0, zeros)) << zeros;
            // The exponent cancels the zeros: for 1 the text is -10e-1, which is -1.
            EXPECT_DOUBLE_EQ(*toDouble(QString(u'-' + whole + u"e-" + QString::number(zeros))), -1.0) << zeros;
            ASSERT_TRUE(toDouble(fraction).has_value()) << zeros;
            // One more place than there are zeros: for 1 the text is 0.05, which is 5 times ten to
            // the power -2.
            EXPECT_DOUBLE_EQ(*toDouble(fraction), 5.0 * std::pow(10.0, -zeros - 1)) << zeros;
        } else {
            EXPECT_FALSE(toDouble(whole).has_value()); // beyond the largest double
            // 4083 zeros after the point, then 1e-5: about ten to the power -4089 in a text of
            // 4089 units.
            const QString tiny = QStringLiteral("0.") + QString(zeros - 10, u'0') + u"1e-5";
            ASSERT_TRUE(toDouble(tiny).has_value());
            EXPECT_EQ(*toDouble(tiny), 0.0); // beyond the smallest
        }
    }
    EXPECT_FALSE(toDouble(QString(4097, u'1')).has_value());
    for (const char16_t* bad : {u"", u".", u"-", u"1e", u"1e+", u"1e999", u"nan", u"inf", u"1,5", u" 1",
                                u"１", u"1.2.3", u"e5"})
        EXPECT_FALSE(toDouble(QString::fromUtf16(bad)).has_value()) << QString::fromUtf16(bad).toStdString();
    // A lone surrogate is just another refused character.
    QString lone;
    lone.append(QChar(0xD800));
    EXPECT_FALSE(toDouble(lone).has_value());
    EXPECT_FALSE(toInt32(lone).has_value());
}

// Short decimals are scaled by a power of ten directly; every value must
// still be the one std::from_chars gives, bit for bit, at the edges of that
// way too (2^53, 10^22, digits beyond a double's).
TEST(ToDouble, GivesWhatFromCharsGivesBitForBit)
{
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    uint64_t state = 12345;
    auto next = [&state](uint64_t below) {
        // The unsigned product wraps at 2^64 by definition. The result is taken from the upper
        // bits because the low bits of such a generator repeat after short periods.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (state >> 33) % below;
    };
    // 9007199254740992 is 2^53; the next integer has no double of its own and must round to even.
    // 1e22 is the last power of ten a double holds exactly, 1e23 the first it does not.
    std::vector<std::string> texts = {"9007199254740992", "9007199254740993", "9007199254740991.5",
                                      "1e22",             "1e23",             "123456789e-22",
                                      "0.1",              "-0",               "-0.0e5",
                                      "4.35",             "2.675",            "0.30000000000000004"};
    for (int k = 0; k < 200000; ++k) {
        std::string text;
        if (next(4) == 0)
            text += next(2) ? '-' : '+';
        const int digits = 1 + int(next(20));
        // The range is -1 to digits, and a value equal to digits places no point either, since the
        // loop below stops before it. With 3 digits the point can stand before the first, second
        // or third, so no text ends in a point.
        const int point = int(next(uint64_t(digits) + 2)) - 1; // -1: none
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += char('0' + next(10));
        }
        // A third of the texts get an exponent from -30 to 30. With at most 20 digits the values
        // stay well inside a double's range, so the reference conversion cannot overflow.
        if (next(3) == 0)
            text += 'e' + std::to_string(int(next(61)) - 30);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const std::string plain = text[0] == '+' ? text.substr(1) : text;
        double expected = 0;
        const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), expected);
        ASSERT_EQ(r.ec, std::errc()) << text;
        const std::optional<double> got = toDouble(QString::fromStdString(text));
        ASSERT_TRUE(got.has_value()) << text;
        // The bits are compared because == holds 0.0 and -0.0 equal, and the sign of "-0" has to
        // survive.
        ASSERT_EQ(std::bit_cast<uint64_t>(*got), std::bit_cast<uint64_t>(expected)) << text;
    }
}

TEST(Codepage932, RoundTripsMicrosoftExtensions)
{
    // Wave dash as Windows maps it, circled digit, IBM extension kanji.
    const QString text = QStringLiteral("地質～①髙ｶﾅ");
    // Starts as the opposite of what is expected, so the check shows that toCp932 sets it.
    bool ok = false;
    const QByteArray bytes = toCp932(text, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes.left(4), QByteArray("\x92\x6e\x8e\xbf"));
    // The first four characters take two bytes each, which puts the third at offset 4 and the
    // fourth at offset 6.
    EXPECT_EQ(bytes.mid(4, 2), QByteArray("\x81\x60"));
    EXPECT_EQ(bytes.mid(6, 2), QByteArray("\x87\x40"));
    EXPECT_EQ(fromCp932(bytes, &ok), text);
    EXPECT_TRUE(ok);
}

TEST(Codepage932, FlagsBadBytesAndMissingCharacters)
{
    bool ok = true;
    // 0x81 opens a two-byte character whose second byte is absent. The flag reports it, yet the
    // text before it is still returned.
    const QString s = fromCp932(QByteArray("a\x81", 2), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(s.startsWith(u'a'));
    ok = true;
    // Code page 932 has no place for this character; the flag is what counts here, so the bytes
    // are dropped.
    toCp932(QStringLiteral("\U0001F600"), &ok);
    EXPECT_FALSE(ok);
}

TEST(Codepages, OtherJapaneseEncodingsRoundTrip)
{
    const QString text = QStringLiteral("ボーリング柱状図 N値");
    for (Codepage cp : {Codepage::EucJp, Codepage::Iso2022Jp, Codepage::Utf7}) {
        bool ok = false;
        const QByteArray bytes = encodeText(text, cp, &ok);
        EXPECT_TRUE(ok);
        // Both directions are tested against each other; the encoded bytes themselves are not
        // compared with a fixed sequence.
        EXPECT_EQ(decodeBytes(bytes, cp, &ok), text);
        EXPECT_TRUE(ok);
    }
}

TEST(DeliveredPath, MatchesBackslashesAndLetterCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("BORING/DATA")));
    QFile f(dir.path() + QStringLiteral("/BORING/DATA/BED0001.XML"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString expected = QDir(dir.path()).absolutePath() + QStringLiteral("/BORING/DATA/BED0001.XML");
    // The result carries the names as they are on disk, not as they were written in the request.
    EXPECT_EQ(resolveDeliveredPath(dir.path(), QStringLiteral("boring\\data\\bed0001.xml")), expected);
    EXPECT_EQ(resolveDeliveredPath(dir.path(), QStringLiteral("BORING/./DATA/BED0001.XML")), expected);
    // The folders exist and only the last part is missing: the result is empty, not a path to a
    // file yet to be made.
    EXPECT_TRUE(resolveDeliveredPath(dir.path(), QStringLiteral("BORING\\DATA\\BED0002.XML")).isEmpty());
}

// Among many files the one of that name in another letter case is found;
// where several differ only in letter case, the result does not depend on
// the order the folder lists them in: it is the first of them by name.
TEST(DeliveredPath, LetterCaseAmongManyAndSeveralMatches)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString top = QDir(dir.path()).absolutePath();
    auto make = [&](const QString& name) {
        QFile f(top + u'/' + name);
        return f.open(QIODevice::WriteOnly);
    };
    // T0000.XML to T0299.XML, the number padded to four digits.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(make(QStringLiteral("T%1.XML").arg(i, 4, 10, QLatin1Char('0'))));
    // Shares its stem with T0150.XML, so a match must take in the extension.
    ASSERT_TRUE(make(QStringLiteral("T0150.PDF")));
    EXPECT_EQ(resolveDeliveredPath(top, QStringLiteral("t0150.pdf")), top + QStringLiteral("/T0150.PDF"));
    EXPECT_TRUE(resolveDeliveredPath(top, QStringLiteral("t0300.pdf")).isEmpty());

    // Made in an order apart from the names' order.
    for (const char* name : {"core.Pdf", "CORE.pdf", "Core.PDF", "cORE.pdf"})
        ASSERT_TRUE(make(QString::fromLatin1(name)));
    // The expected name is read from QDir's listing sorted by name: the first entry that equals
    // core.pdf when letter case is ignored.
    const QStringList sorted = QDir(top).entryList({QStringLiteral("*")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QString first;
    for (const QString& name : sorted) {
        if (name.compare(u"core.pdf", Qt::CaseInsensitive) == 0) {
            first = name;
            break;
        }
    }
    // Without a match the comparison below would expect the bare folder.
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(resolveDeliveredPath(top, QStringLiteral("core.pdf")), top + u'/' + first);
    // A name that matches letter for letter wins, wherever it stands in the sorted order.
    EXPECT_EQ(resolveDeliveredPath(top, QStringLiteral("Core.PDF")), top + QStringLiteral("/Core.PDF"));
}

TEST(DeliveredPath, RefusesPathsThatLeaveTheFolder)
{
    // DATA/../../x goes down one folder and up two, so it ends outside although it starts inside.
    // Rooted paths, drive letters, server names and the empty text are refused too.
    for (const char16_t* bad : {u"..\\secret", u"DATA/../../x", u"/etc/passwd", u"C:\\x.xml", u"\\\\server\\x", u""})
        EXPECT_FALSE(isContainedRelativePath(QString::fromUtf16(bad))) << QString::fromUtf16(bad).toStdString();
    EXPECT_TRUE(isContainedRelativePath(QStringLiteral("DATA\\BED0001.XML")));
    EXPECT_TRUE(resolveDeliveredPath(QDir::tempPath(), QStringLiteral("../")).isEmpty());
}

TEST(DeliveredPath, ClimbsWithinTheDeliveryFolderOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString top = QDir(dir.path()).absolutePath();
    ASSERT_TRUE(QDir(top).mkpath(QStringLiteral("BORING/DATA")));
    ASSERT_TRUE(QDir(top).mkpath(QStringLiteral("BORING/PIC")));
    // outside.xml really exists above the root, so an empty result for it below means a refusal
    // and not merely a missing file.
    for (const char* name : {"/BORING/PIC/CORE.XML", "/outside.xml"}) {
        QFile f(top + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString root = top + QStringLiteral("/BORING");
    const QString data = root + QStringLiteral("/DATA");
    // From DATA the path climbs to BORING, which is still inside the root, and goes down into PIC.
    EXPECT_EQ(resolveDeliveredPathWithin(root, data, QStringLiteral("..\\pic\\core.xml")),
              root + QStringLiteral("/PIC/CORE.XML"));
    EXPECT_EQ(resolveDeliveredPathWithin(root, root, QStringLiteral("PIC/../PIC/CORE.XML")),
              root + QStringLiteral("/PIC/CORE.XML"));
    for (const char16_t* bad : {u"..\\..\\outside.xml", u"../../outside.xml", u"..\\..", u"", u"C:\\PIC\\CORE.XML",
                                u"/BORING/PIC/CORE.XML"})
        EXPECT_TRUE(resolveDeliveredPathWithin(root, data, QString::fromUtf16(bad)).isEmpty())
            << QString::fromUtf16(bad).toStdString();
    // Climbing as far as the root itself is allowed, and a folder is a valid result.
    EXPECT_EQ(resolveDeliveredPathWithin(root, data, QStringLiteral("..")), root);
    // A start folder outside the root is refused outright.
    EXPECT_TRUE(resolveDeliveredPathWithin(data, root, QStringLiteral("PIC/CORE.XML")).isEmpty());

    // Both separators count, even mixed in one path; what follows the last one is the name.
    EXPECT_EQ(deliveredFileName(QStringLiteral("C:\\work\\old/CORE.xml")), QStringLiteral("CORE.xml"));
    EXPECT_EQ(deliveredFileName(QStringLiteral("CORE.xml")), QStringLiteral("CORE.xml"));
    EXPECT_TRUE(isAbsoluteDeliveredPath(QStringLiteral("\\\\server\\x")));
    // A drive letter is enough to make a path absolute, with no separator after the colon.
    EXPECT_TRUE(isAbsoluteDeliveredPath(QStringLiteral("d:x")));
    EXPECT_FALSE(isAbsoluteDeliveredPath(QStringLiteral("..\\x")));
}
