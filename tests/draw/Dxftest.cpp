// The DXF back-end: reference files byte for byte, the number, colour and
// text rules, the entity forms, and the mended faults. Files are read back by
// ezdxf (python3-ezdxf) where it is installed.

#include "Recordingbackend.h"

#include "common/Testsupport.h"
#include "draw/Quarndrawdxf.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarndrawobject.h"
#include "platform/Codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using quarn::TDrawIF;
using quarn::TFontSet;
using quarn::TPenSet;
using quarn::draw::TDrawDxf;

namespace {

// haveEzdxf and ezdxfReport start the same interpreter, so the one probed for ezdxf is the one
// that runs the check script.
const QString Python = u"/usr/bin/python3"_s;

QString dxfDataDir()
{
    return pelorum::test::testDataDir() + u"/draw/dxf"_s;
}

// Gives an empty array when the file cannot be opened, so callers comparing with a reference first
// assert that it is not empty.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The interpreter counts as usable only if it exists and an import of ezdxf ends with exit code 0.
// A start that fails or a probe that runs past 30 seconds gives false as well.
bool haveEzdxf()
{
    if (!QFileInfo::exists(Python)) {
        return false;
    }
    QProcess probe;
    probe.start(Python, {u"-c"_s, u"import ezdxf"_s});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body.
// Checks placed above it still run on a machine without ezdxf; the caller's semicolon ends the
// statement.
#define REQUIRE_EZDXF()                                                                                            \
    if (!haveEzdxf())                                                                                              \
    GTEST_SKIP() << "ezdxf not found: install the Debian package python3-ezdxf"

// ezdxf's view of files: per file a summary line, then its decoded texts.
QStringList ezdxfReport(const QStringList& paths, bool* ok)
{
    QProcess process;
    // One run of the script takes all the paths, so its output lists the files in the order they
    // were passed.
    process.start(Python, QStringList{dxfDataDir() + u"/check_ezdxf.py"_s} + paths);
    *ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // A failed run is recorded with the script's error output, but whatever it printed is still
    // returned; callers assert on ok before trusting the list.
    if (!*ok) {
        ADD_FAILURE() << process.readAllStandardError().toStdString();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The pairs of the n-th entity of a name in the ENTITIES section, up to the next entity.
QList<std::pair<QString, QString>> entity(const QStringList& lines, const QString& name, int nth = 0)
{
    QList<std::pair<QString, QString>> pairs;
    const qsizetype start = lines.indexOf(u"ENTITIES"_s);
    int seen = 0;
    for (qsizetype i = start + 1; i + 1 < lines.size(); i += 2) {
        if (lines[i] == u"  0" && lines[i + 1] == name) {
            // nth counts from 0, and the counter moves on each match whether or not it is the one
            // wanted.
            if (seen++ == nth) {
                // Group code 0 opens the next entity and ends this one. The pairs of a POLYLINE
                // therefore stop before its first VERTEX, which has to be asked for by its own
                // name.
                for (qsizetype j = i + 2; j + 1 < lines.size() && lines[j] != u"  0"; j += 2) {
                    pairs.append({lines[j], lines[j + 1]});
                }
                return pairs;
            }
        }
    }
    return pairs;
}

QString value(const QList<std::pair<QString, QString>>& pairs, const QString& code, int nth = 0)
{
    int seen = 0;
    for (const auto& [c, v] : pairs) {
        // The counter moves only when the code matches, because && leaves the right side alone
        // otherwise.
        if (c == code && seen++ == nth) {
            return v;
        }
    }
    return u"<none>"_s;
}

int count(const QStringList& lines, const QString& name)
{
    int n = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == u"  0" && lines[i + 1] == name) {
            ++n;
        }
    }
    return n;
}

// In code page 932 U+3042 takes two bytes, so this is 1 + 299 * 2 + 1 = 600 bytes. The single-byte
// "A" shifts the pairs to odd offsets, so a cut after exactly 250 bytes would split a character.
QString mtextOf600Bytes()
{
    return u"A"_s + QString(299, QChar(0x3042)) + u"B"_s;
}

// The small reference drawing, straight on the back-end at ratio 1.
void drawSmall(TDrawDxf& dxf)
{
    // The reference files hold the result of precisely these calls in this order, handles
    // included. A changed, added or moved call here means new references for versions 12, 13, 14
    // and 18, and new entity counts in the ezdxf test.
    dxf.SetResolutionRatio(1);
    dxf.Begin();
    dxf.SetPen(TPenSet(1, 0, 1), 100);
    dxf.SetBrushColor(0x0000FF);
    dxf.SetFontType(2);
    dxf.SetFontHeight(350);
    // A path of two points comes out as a LINE; the closed and filled one of three points below
    // becomes a POLYLINE, with a HATCH from version 13 on.
    dxf.MoveTo(0, 0);
    dxf.LineTo(1000, 500);
    dxf.EndPath(false, false, true);
    dxf.MoveTo(0, 0);
    dxf.LineTo(2000, 0);
    dxf.LineTo(1000, -1500);
    dxf.EndPath(true, true, true);
    dxf.FillRect({3000, 0, 4000, 1000});
    dxf.SetPenWidth(3);
    dxf.Circle(5000, 500, 400, false);
    dxf.Arc(6000, 0, 7000, 1000, 7000, 0, 6000, 1000);
    dxf.TextOut(100, 2000, 9, u"ABC"_s);
    dxf.TextBox(100, 3000, 5000, 9, mtextOf600Bytes());
    dxf.End();
}

} // namespace

TEST(DxfGolden, EmptyAndSmallDrawingsMatchTheReferenceFiles)
{
    TDrawDxf empty(13);
    empty.SetResolutionRatio(1);
    empty.Begin();
    empty.End();
    const QByteArray expectedEmpty = readBytes(dxfDataDir() + u"/empty_r13.dxf"_s);
    // readBytes answers an unreadable reference with an empty array; stopping here names that
    // cause instead of a byte mismatch.
    ASSERT_FALSE(expectedEmpty.isEmpty());
    EXPECT_EQ(empty.FileBytes(), expectedEmpty);
    // A header variable is its name, then a group code, then the value, hence the + 2. B8 is 184
    // in decimal, the next free handle after an empty drawing.
    EXPECT_EQ(empty.GetLines().at(empty.GetLines().indexOf(u"$HANDSEED"_s) + 2), u"B8");
    EXPECT_EQ(empty.GetLines().last(), u"EOF");

    for (const int version : {12, 13, 14, 18}) {
        TDrawDxf dxf(version);
        drawSmall(dxf);
        const QByteArray expected = readBytes(dxfDataDir() + QStringLiteral("/small_r%1.dxf").arg(version));
        ASSERT_FALSE(expected.isEmpty()) << version;
        const QByteArray actual = dxf.FileBytes();
        // Comparing the two arrays says little about where they part, so the first differing line
        // is reported. If one file is just the beginning of the other the loop finds nothing, and
        // the comparison after it still fails.
        if (actual != expected) {
            // Latin-1 maps each byte to one character, so code page 932 bytes are compared one by
            // one without any being lost in decoding.
            const QStringList a = QString::fromLatin1(actual).split(u"\r\n"_s);
            const QStringList e = QString::fromLatin1(expected).split(u"\r\n"_s);
            for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i) {
                if (a[i] != e[i]) {
                    ADD_FAILURE() << "version " << version << " differs at line " << i + 1 << ": "
                                  << a[i].toStdString() << " / " << e[i].toStdString();
                    break;
                }
            }
        }
        EXPECT_EQ(actual, expected) << "version " << version;
    }
}

TEST(DxfGolden, EzdxfReadsEveryReferenceFile)
{
    REQUIRE_EZDXF();
    QTemporaryDir dir;
    QStringList paths;
    TDrawDxf empty(13);
    empty.Begin();
    empty.End();
    paths << dir.filePath(u"empty.dxf"_s);
    // The files are drawn and saved afresh, so ezdxf reads the back-end's own output and not the
    // stored references. The assertion keeps it from being handed a path that was not written.
    ASSERT_TRUE(empty.SaveToFile(paths.last()));
    for (const int version : {12, 13, 14, 18}) {
        TDrawDxf dxf(version);
        drawSmall(dxf);
        paths << dir.filePath(QStringLiteral("small%1.dxf").arg(version));
        ASSERT_TRUE(dxf.SaveToFile(paths.last()));
    }
    bool ok = false;
    QStringList summaries;
    // The report is fetched once, before the first pass, and sets ok. Lines starting with "text"
    // carry decoded texts and are passed over; of the summaries the first field is dropped,
    // leaving layers and entity counts.
    for (const QString& line : ezdxfReport(paths, &ok)) {
        if (!line.startsWith(u"text\t"_s)) {
            summaries << line.section(u'\t', 1);
        }
    }
    ASSERT_TRUE(ok);
    const QString layers = u"0,Defpoints,S-BGD-BRG\t"_s; // ezdxf adds Defpoints itself
    const QString later = u"ARC=1,CIRCLE=1,HATCH=1,LINE=1,MTEXT=1,POLYLINE=1,SOLID=1,TEXT=1"_s;
    // The order follows paths: the empty drawing, then versions 12, 13, 14 and 18. Version 12 has
    // neither HATCH nor MTEXT, so the fill leaves no entity and the boxed text is counted as a
    // second TEXT.
    EXPECT_EQ(summaries, (QStringList{layers, layers + u"ARC=1,CIRCLE=1,LINE=1,POLYLINE=1,SOLID=1,TEXT=2"_s,
                                      layers + later, layers + later, layers + later}));
}

TEST(DxfDocument, VersionsDifferAsTheFormatSays)
{
    TDrawDxf v12(12);
    v12.Begin();
    // A width code that version 13 would write as a line weight, so that the absence of code 370
    // below means something.
    v12.SetPenWidth(5);
    v12.MoveTo(0, 0);
    v12.LineTo(10, 10);
    v12.EndPath(false, false, true);
    v12.End();
    const QStringList& lines = v12.GetLines();
    // Looks at group codes only; a value that happens to read 100 or 370 is no failure. Code 100
    // marks subclasses and 370 line weights, both later than version 12.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        EXPECT_NE(lines[i], u"100");
        EXPECT_NE(lines[i], u"370");
    }
    EXPECT_EQ(lines.indexOf(u"$HANDSEED"_s), -1);
    EXPECT_EQ(lines.indexOf(u"CLASSES"_s), -1);
    EXPECT_EQ(lines.indexOf(u"BLOCKS"_s), -1);
    EXPECT_EQ(lines.indexOf(u"OBJECTS"_s), -1);
    EXPECT_EQ(lines.at(lines.indexOf(u"$ACADVER"_s) + 2), u"AC1009");
    EXPECT_EQ(value(entity(lines, u"LINE"_s), u"  5"_s), u"8C") << "handles in version 12 too";

    TDrawDxf v14(14);
    v14.Begin();
    v14.End();
    EXPECT_EQ(v14.GetLines().at(v14.GetLines().indexOf(u"$ACADVER"_s) + 2), u"AC1014");
    EXPECT_EQ(v14.GetLines().at(v14.GetLines().indexOf(u"$DWGCODEPAGE"_s) + 2), u"ANSI_932");
    EXPECT_NE(v14.GetLines().indexOf(u"CLASSES"_s), -1);
    TDrawDxf v16(16); // unlisted: a version 13 header
    v16.Begin();
    // The header is there as soon as Begin returns; no End is needed to read it.
    EXPECT_EQ(v16.GetLines().at(v16.GetLines().indexOf(u"$ACADVER"_s) + 2), u"AC1012");
}

TEST(DxfDocument, NumbersExtentsAndLayerCounts)
{
    TDrawDxf dxf(13);
    dxf.SetResolutionRatio(1);
    // The coordinate times the ratio is written in units of 1/100000 with five decimals. For -1
    // the whole part is 0, so the sign has to be kept separately from it.
    EXPECT_EQ(dxf.FormatCoordinate(-1), u"-0.00001");
    EXPECT_EQ(dxf.FormatCoordinate(100000), u"1.00000");
    EXPECT_EQ(dxf.FormatCoordinate(1234567), u"12.34567");
    EXPECT_EQ(dxf.FormatCoordinate(0), u"0.00000");
    EXPECT_EQ(dxf.FormatCoordinate(std::numeric_limits<int32_t>::min()), u"-21474.83648");
    dxf.SetResolutionRatio(std::numeric_limits<int32_t>::max());
    // 2147483648 * 2147483647 is 4611686016279904256, which needs 64 bits; the last five digits
    // become the decimals.
    EXPECT_EQ(dxf.FormatCoordinate(std::numeric_limits<int32_t>::min()), u"-46116860162799.04256"); // 64-bit product
    dxf.SetResolutionRatio(1);
    // A whole number keeps one decimal, and a longer fraction is rounded to ten.
    const std::pair<double, const char16_t*> reals[] = {{0.5, u"0.5"}, {2, u"2.0"}, {0, u"0.0"},
                                                        {2.0 / 3.0, u"0.6666666667"}};
    for (const auto& [v, text] : reals) {
        EXPECT_EQ(TDrawDxf::FormatReal(v), QString::fromUtf16(text));
    }
    // Handles are written in hexadecimal: 131 is 8 * 16 + 3.
    EXPECT_EQ(TDrawDxf::FormatHandle(131), u"83");
    EXPECT_EQ(TDrawDxf::Aligned(7), u"  7");

    dxf.SetExtents(0, 0, 20000, 10000); // before Begin: nothing to change
    dxf.Begin();
    // Begin has already written the header with its limits, so this call replaces values inside
    // existing lines. The list read next has to be taken after it.
    dxf.SetExtents(0, 0, 20000, 10000);
    const QStringList& lines = dxf.GetLines();
    const qsizetype limits = lines.indexOf(u"$LIMMIN"_s);
    EXPECT_EQ(lines.mid(limits + 1, 8), (QStringList{u" 10"_s, u"0.00000"_s, u" 20"_s, u"0.00000"_s, u"  9"_s,
                                                     u"$LIMMAX"_s, u" 10"_s, u"0.20000"_s}));
    // Drawing coordinates run downward and those of the file upward, so the bottom edge 10000
    // becomes -0.10000.
    EXPECT_EQ(lines.at(limits + 10), u"-0.10000");
    // The view's name stands eight lines after the word VPORT. The assertion on that word guards
    // the fixed offsets below, which would otherwise read unrelated values if a pair were added.
    const qsizetype vport = lines.indexOf(u"*ACTIVE"_s) - 8;
    ASSERT_EQ(lines.at(vport), u"VPORT");
    // The view's centre is the middle of the extents: half of 0.20000 across and half of -0.10000
    // down.
    EXPECT_EQ(lines.at(vport + 20), u"0.10000");
    EXPECT_EQ(lines.at(vport + 22), u"-0.05000");
    EXPECT_EQ(lines.at(vport + 48), u"0.22000");

    // Layers added after Begin are not in the LAYER table but name the entities' layer.
    EXPECT_EQ(TDrawDxf::Aligned(3), u"  3");
    TDrawDxf three(13);
    three.Begin();
    three.AddLayer(quarn::draw::TCadLayer(u"Extra"_s, 1, 0));
    EXPECT_TRUE(three.SelectLayer(u"Extra"_s));
    three.MoveTo(0, 0);
    three.LineTo(1, 1);
    three.EndPath(false, false, true);
    EXPECT_EQ(value(entity(three.GetLines(), u"LINE"_s), u"  8"_s), u"Extra");
}

TEST(DxfEntities, ColoursMapToTheIndexWithTrueColourWhenNeeded)
{
    int32_t trueColor = 0;
    EXPECT_EQ(TDrawDxf::ColorToAci(0, trueColor), 0);
    EXPECT_EQ(trueColor, 0);
    // Colours carry red in the lowest byte: 0x336699 is red 0x99, green 0x66, blue 0x33. The true
    // colour in the file has red on top, 0x996633, which is 10053171.
    EXPECT_EQ(TDrawDxf::ColorToAci(0x336699, trueColor), 25) << "(153, 102, 51) is nearest to index 25";
    EXPECT_EQ(trueColor, 10053171);
    // Red 255, green 127, blue 127 is exactly index 11, so no true colour is needed and the value
    // left by the call before is reset to 0.
    EXPECT_EQ(TDrawDxf::ColorToAci(0x7F7FFF, trueColor), 11);
    EXPECT_EQ(trueColor, 0);
    EXPECT_EQ(TDrawDxf::ColorToAci(0x7F9FFF, trueColor), 21);
    EXPECT_EQ(TDrawDxf::ColorToAci(0x1FFFFFFF, trueColor), 7);
    EXPECT_EQ(trueColor, 0);
    EXPECT_EQ(TDrawDxf::ColorToAci(static_cast<int32_t>(0x80000005), trueColor), 7) << "window colour: white";

    TDrawDxf dxf(13);
    dxf.Begin();
    const std::pair<int32_t, QStringList> cases[] = {
        {0, {u"  0"_s}},
        {0xFFFFFF, {u"256"_s}},
        {0x336699, {u" 25"_s, u"10053171"_s}},
        {0x2FFFFFFF, {u"  7"_s}},
        {static_cast<int32_t>(0x80000099), {u"  7"_s}},
    };
    // Each pass adds one circle, so i serves both as the case and as the position of its circle in
    // the file.
    for (int i = 0; i < 5; ++i) {
        dxf.SetPenColor(cases[i].first);
        dxf.Circle(0, 0, 10, false);
        const auto pairs = entity(dxf.GetLines(), u"CIRCLE"_s, i);
        QStringList colour{value(pairs, u" 62"_s)};
        // Code 420 joins the list only when it is present, so the cases with a single string also
        // check that no true colour was written.
        if (value(pairs, u"420"_s) != u"<none>") {
            colour << value(pairs, u"420"_s);
        }
        EXPECT_EQ(colour, cases[i].second) << i;
    }
}

TEST(DxfEntities, LineWeightsFollowTheWidthCodeAndTheLayer)
{
    for (const int version : {12, 13}) {
        TDrawDxf dxf(version);
        dxf.Begin();
        // Weights are hundredths of a millimetre: code 3 gives 25, or 0.25 mm. For code 1 no
        // weight is written, and the entity takes that of its layer.
        const std::pair<int, const char16_t*> codes[] = {{1, u"<none>"}, {3, u"25"}, {0, u"9"}, {12, u"13"}};
        int n = 0;
        for (const auto& [code, weight] : codes) {
            dxf.SetPenWidth(code);
            dxf.Circle(0, 0, 10, false);
            const QString expected = version == 12 ? u"<none>"_s : QString::fromUtf16(weight);
            EXPECT_EQ(value(entity(dxf.GetLines(), u"CIRCLE"_s, n++), u"370"_s), expected) << code;
        }
    }
}

TEST(DxfEntities, ArcAnglesAndFlattenedCurves)
{
    // Arguments are the centre and then a point, with y downward. The point (100, -50) lies above
    // the centre, so the angle is atan(50 / 100) = 26.56505 degrees, counterclockwise. Results run
    // from 0 up to 360, as the 270 for a point below shows.
    EXPECT_EQ(TDrawDxf::ArcAngle(0, 0, 100, -50), u"26.56505");
    EXPECT_EQ(TDrawDxf::ArcAngle(0, 0, -100, 50), u"206.56505");
    EXPECT_EQ(TDrawDxf::ArcAngle(0, 0, 0, -10), u"90.00000");
    EXPECT_EQ(TDrawDxf::ArcAngle(0, 0, -10, 0), u"180.00000");
    EXPECT_EQ(TDrawDxf::ArcAngle(0, 0, 0, 10), u"270.00000");

    TDrawDxf dxf(13);
    dxf.SetResolutionRatio(1);
    dxf.Begin();
    dxf.MoveTo(0, 0);
    dxf.BezierTo(0, 100, 100, 100, 100, 0);
    dxf.EndPath(false, false, true);
    const QStringList& lines = dxf.GetLines();
    // The curve is cut into 40 pieces, which with its start point makes 41 vertices. Vertex 40 has
    // to land on the end point: x 100 is 0.00100 at ratio 1.
    EXPECT_EQ(count(lines, u"VERTEX"_s), 41);
    EXPECT_EQ(value(entity(lines, u"VERTEX"_s, 0), u" 10"_s), u"0.00000");
    EXPECT_EQ(value(entity(lines, u"VERTEX"_s, 40), u" 10"_s), u"0.00100");
    EXPECT_EQ(value(entity(lines, u"VERTEX"_s, 40), u" 20"_s), u"0.00000");

    // One point writes nothing; fill and stroke write the hatch first, naming
    // the handle of the outline that follows.
    // GetLines gives a copy: taken again after each step.
    dxf.MoveTo(5, 5);
    dxf.EndPath(true, true, true);
    EXPECT_EQ(count(dxf.GetLines(), u"HATCH"_s), 0);
    dxf.MoveTo(0, 0);
    dxf.LineTo(10, 0);
    dxf.LineTo(5, -8);
    dxf.EndPath(true, true, true);
    const QStringList after = dxf.GetLines();
    // The flattened curve above is POLYLINE 0, so the outline of this triangle is number 1. Its
    // handle must be settled before the hatch is written, since the hatch comes first in the file.
    const QString named = value(entity(after, u"HATCH"_s), u"330"_s);
    EXPECT_EQ(named, value(entity(after, u"POLYLINE"_s, 1), u"  5"_s));
    EXPECT_EQ(value(entity(after, u"HATCH"_s), u" 93"_s), u"4");
}

TEST(DxfText, EstimatedSizesStylesAndAlignment)
{
    TDrawDxf dxf(13);
    dxf.Begin();
    dxf.SetFontHeight(1000);
    // Estimated from the height alone: 750 for a half-width character and 1500 for a full-width
    // one at height 1000. No installed font is consulted, so the numbers are exact on any machine.
    EXPECT_EQ(dxf.TextWidth(u"ABC"_s), 2250);
    EXPECT_EQ(dxf.TextWidth(u"漢字"_s), 3000);
    EXPECT_EQ(dxf.TextWidth(u"ｱｲ"_s), 1500) << "half-width katakana count half";
    EXPECT_EQ(dxf.TextWidth(u"𠮷"_s), 1500) << "a surrogate pair is one character";
    dxf.SetFontWidthRatio(50);
    EXPECT_EQ(dxf.TextWidth(u"ABC"_s), 1125);
    dxf.SetFontWidthRatio(100);
    // 1125 of 2250 is 50 percent. With more room than the text needs the ratio stays at 100, so a
    // text is narrowed but not stretched.
    EXPECT_EQ(dxf.FitTextRatio(1125, u"ABC"_s), 50);
    EXPECT_EQ(dxf.FitTextRatio(5000, u"ABC"_s), 100);
    EXPECT_EQ(dxf.FitTextRatio(-5, QString()), 100) << "a text measured 0 wide never divides";

    dxf.SetFontName(u"@ＭＳ ゴシック"_s, 6);
    EXPECT_EQ(dxf.GetFontDescription().FaceName, u"Gothic-Tate");
    // The font keeps its angle in tenths of a degree, while code 50 of the TEXT is in degrees:
    // 2700 and 270.0.
    EXPECT_EQ(dxf.GetFontDescription().Angle, 2700);
    dxf.TextOut(0, 0, 9, u"縦"_s);
    EXPECT_EQ(value(entity(dxf.GetLines(), u"TEXT"_s), u" 50"_s), u"270.0");
    dxf.SetFontName(u"ＭＳ 明朝"_s, 5);
    EXPECT_EQ(dxf.GetFontDescription().FaceName, u"Mincho");
    dxf.SetFontType(0); // stored, no style change
    EXPECT_EQ(dxf.GetFontDescription().FaceName, u"Mincho");

    dxf.SetFontType(2);
    dxf.TextOut(100, 100, 9, u"A\r\nB"_s);
    auto text = entity(dxf.GetLines(), u"TEXT"_s, 1);
    // A TEXT is a single line, so line breaks are dropped here; a TextBox turns them into
    // paragraphs instead.
    EXPECT_EQ(value(text, u"  1"_s), u"AB");
    // Position code 9 is top left. Code 73 with 3 stands for top, and left is the default of code
    // 72, which is therefore left out.
    EXPECT_EQ(value(text, u" 73"_s), u"3");
    EXPECT_EQ(value(text, u" 72"_s), u"<none>");
    // The y value is 100 plus the font height 1000, negated. FormatCoordinate supplies the digits
    // because this test leaves the ratio at its default.
    EXPECT_EQ(value(text, u" 20"_s), QStringLiteral("-%1").arg(dxf.FormatCoordinate(1100)));
    dxf.TextOut(100, 100, 0, u"A"_s);
    text = entity(dxf.GetLines(), u"TEXT"_s, 2);
    EXPECT_EQ(value(text, u" 73"_s), u"<none>");
    EXPECT_EQ(value(text, u" 11"_s), u"<none>");
    dxf.SetFontWidthRatio(80);
    dxf.TextOut(100, 100, 18, u"A"_s);
    text = entity(dxf.GetLines(), u"TEXT"_s, 3);
    // A width ratio of 80 percent becomes the factor 0.80. Position code 18 is centred both ways,
    // 72 with 1 and 73 with 2.
    EXPECT_EQ(value(text, u" 41"_s), u"0.80");
    EXPECT_EQ(value(text, u" 72"_s), u"1");
    EXPECT_EQ(value(text, u" 73"_s), u"2");

    // A control character never reaches a value line.
    dxf.TextOut(0, 0, 0, u"a\tb\x01"_s);
    EXPECT_EQ(value(entity(dxf.GetLines(), u"TEXT"_s, 4), u"  1"_s), u"ab");
    dxf.AddLayer(quarn::draw::TCadLayer(u"L\n1"_s, 1, 0));
    // The layer is found by the name as it was given; control characters are taken out only in
    // what is written. A line break left in a value would shift the code and value pairs for the
    // rest of the file.
    dxf.SelectLayer(u"L\n1"_s);
    dxf.Circle(0, 0, 1, false);
    EXPECT_EQ(value(entity(dxf.GetLines(), u"CIRCLE"_s), u"  8"_s), u"L1");
    for (const QString& line : dxf.GetLines()) {
        for (const QChar c : line) {
            ASSERT_GE(c.unicode(), 0x20) << line.toStdString();
        }
    }
}

TEST(DxfText, MtextIsCutOnCharacterBoundaries)
{
    TDrawDxf dxf(13);
    dxf.Begin();
    dxf.TextBox(0, 0, 1000, 9, mtextOf600Bytes());
    const auto mtext = entity(dxf.GetLines(), u"MTEXT"_s);
    QList<int> sizes;
    QStringList codes;
    for (const auto& [c, v] : mtext) {
        if (c == u"  3" || c == u"  1") {
            codes << c;
            sizes << quarn::platform::toCp932(v).size();
        }
    }
    // All pieces but the last carry code 3, and the last carries code 1.
    EXPECT_EQ(codes, (QStringList{u"  3"_s, u"  3"_s, u"  1"_s}));
    // A piece holds at most 250 bytes. The first takes "A" and 124 characters, 249 bytes, as
    // another would make 251. The second takes 125 characters, and the last the remaining 50 and
    // "B", 101 bytes.
    EXPECT_EQ(sizes, (QList<int>{249, 250, 101}));
    dxf.TextBox(0, 0, 1000, 9, QString());
    EXPECT_EQ(value(entity(dxf.GetLines(), u"MTEXT"_s, 1), u"  1"_s), u"<none>");
    dxf.SetFontType(4);
    dxf.TextBox(0, 0, 1000, 34, u"x"_s);
    // Number 2 exists only because the empty box before it also wrote an MTEXT, just one without
    // text.
    const auto vertical = entity(dxf.GetLines(), u"MTEXT"_s, 2);
    EXPECT_EQ(value(vertical, u" 50"_s), u"270.0");
    EXPECT_EQ(value(vertical, u" 71"_s), u"8");
    EXPECT_EQ(value(vertical, u"  7"_s), u"Gothic-Tate");
}

TEST(DxfMends, FontSizesScaleWithTheDrawingOnTheDxfDevice)
{
    TDrawIF draw(3, false);
    draw.SetResolutionRatio(100);
    draw.BeginDraw();
    draw.SetFontSize(10);
    // 10 points are 10 * 25.4 / 72 = 3.527 mm, kept as 352 hundredths. Three half-width characters
    // at three quarters of that, 264 each, make 792.
    EXPECT_EQ(draw.TextWidth(u"ABC"_s), 792) << "the estimate at the unscaled height 352";
    int32_t w = 0, h = 0;
    draw.TextExtent(u"ABC"_s, w, h);
    EXPECT_EQ(w, 792);
    EXPECT_EQ(h, 352);
    draw.TextOut(10, 10, 9, u"ABC"_s);
    draw.EndDraw();
    auto* dxf = dynamic_cast<TDrawDxf*>(draw.GetBackEnd());
    ASSERT_NE(dxf, nullptr);
    // The ratio of 100 enters only in the file: 352 * 100 / 100000 is 0.35200. The measured sizes
    // above stay unscaled.
    EXPECT_EQ(value(entity(dxf->GetLines(), u"TEXT"_s), u" 40"_s), u"0.35200");
}

TEST(DxfMends, FailedSavesLeaveThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"figure.dxf"_s);
    TDrawDxf dxf(13);
    dxf.Begin();
    // Enough circles to take the file well past the 4096 bytes allowed in the child below, so that
    // its save breaks off in the middle.
    for (int i = 0; i < 3000; ++i) {
        dxf.Circle(i, i, 10, false);
    }
    dxf.End();
    {
        // The inner block closes the file, so its contents have reached the disk before they are
        // read back.
        QFile previous(path);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous contents\r\n");
    }
    const QByteArray before = readBytes(path);
    const QStringList lines = dxf.GetLines();

    // A folder that cannot be written.
    EXPECT_FALSE(dxf.SaveToFile(dir.filePath(u"missing/folder/figure.dxf"_s)));
    // Root may write whatever the permission bits say, so this part would fail for it and is left
    // out.
    if (geteuid() != 0) {
        // Only the folder is closed and the file keeps its own permissions. The save must fail all
        // the same and not fall back to writing over the old file.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(dxf.SaveToFile(path));
        // Write permission has to come back for the later saves and for the temporary folder to be
        // removed.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(readBytes(path), before);
    }

    // A write that fails half-way: a file-size limit in a child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process. Ignored, it lets the write return an error,
        // which is the path SaveToFile is tested on.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered; the hard one stays as getrlimit reported it.
        limit.rlim_cur = 4096;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(3);
        }
        // Exit code 0 means the save reported failure as wanted, 1 that it claimed success, 3 that
        // the limit could not be set. _exit skips destructors and the copied output buffers; a
        // child returning from the test would delete the folder its parent still uses.
        _exit(dxf.SaveToFile(path) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) {
        GTEST_SKIP() << "file size limit cannot be set here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut save reports failure";
    EXPECT_EQ(readBytes(path), before) << "the previous file stays byte-identical";
    EXPECT_EQ(dxf.GetLines(), lines);
    // Hidden files are listed too, so a temporary file left by one of the failed saves would show
    // up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"figure.dxf"_s});

    EXPECT_TRUE(dxf.SaveToFile(path));
    EXPECT_EQ(readBytes(path), dxf.FileBytes());
}

TEST(DxfMends, CharactersOutsideTheCodePageAreEscapedAndLineBreaksBecomeParagraphs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"text.dxf"_s);
    TDrawDxf dxf(13);
    dxf.Begin();
    // The last character lies beyond 16 bits and is escaped as its two surrogates, D842 and DFB7.
    dxf.TextOut(0, 0, 9, u"価格€ñ𠮷"_s);
    // The three kinds of line break, CR LF, CR alone and LF alone, each have to give a single
    // paragraph mark.
    dxf.TextBox(0, 1000, 5000, 9, u"一行目\r\n二行目\r三\n四"_s);
    dxf.End();
    ASSERT_TRUE(dxf.SaveToFile(path));
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.contains(QByteArray(quarn::platform::toCp932(u"価格"_s) + "\\U+20AC\\U+00F1\\U+D842\\U+DFB7\r\n")));
    EXPECT_TRUE(bytes.contains(quarn::platform::toCp932(u"一行目\\P二行目\\P三\\P四"_s)));
    EXPECT_FALSE(bytes.contains('?'));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));

    REQUIRE_EZDXF();
    bool ok = false;
    const QStringList report = ezdxfReport({path}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(report.contains(u"text\t価格€ñ𠮷"_s)) << report.join(u'\n').toStdString();
    EXPECT_TRUE(report.contains(u"text\t一行目\\P二行目\\P三\\P四"_s)) << report.join(u'\n').toStdString();
}

TEST(DxfMends, ImagesWithoutPixelsWriteNothing)
{
    TDrawDxf dxf(13);
    dxf.Begin();
    const QStringList before = dxf.GetLines();
    dxf.DrawImage(0, 0, 100, 100, nullptr, 0, 10, u"a.png"_s);
    dxf.DrawImage(0, 0, 100, 100, nullptr, 10, -1, u"a.png"_s);
    EXPECT_EQ(dxf.GetLines(), before);
    EXPECT_TRUE(dxf.GetImageObjects().isEmpty());
    // Dividing by a pixel count of 0 would show up as "inf" in a number.
    for (const QString& line : dxf.GetLines()) {
        EXPECT_FALSE(line.contains(u"inf"_s));
    }

    // A real image: its definitions go to the end of OBJECTS under the root dictionary.
    dxf.DrawImage(0, 0, 100, 50, nullptr, 20, 10, uR"(C:\pics\photo.png)"_s);
    dxf.End();
    const QStringList& lines = dxf.GetLines();
    EXPECT_EQ(count(lines, u"IMAGE"_s), 1);
    EXPECT_EQ(count(lines, u"IMAGEDEF"_s), 1);
    EXPECT_NE(lines.indexOf(u"ACAD_IMAGE_DICT"_s), -1);
    EXPECT_NE(lines.indexOf(u"photo"_s), -1);
    EXPECT_EQ(lines.indexOf(u"C"_s), -1) << "the owner placeholder is replaced";

    TDrawDxf v12(12);
    v12.Begin();
    const QStringList v12before = v12.GetLines();
    v12.DrawImage(0, 0, 100, 50, nullptr, 20, 10, u"a.png"_s);
    // Version 12 has no IMAGE entity, so the call must leave the lines untouched.
    EXPECT_EQ(v12.GetLines(), v12before);
}

TEST(DxfMends, LongEscapedLinesFitTheFile)
{
    // Every "€" becomes seven bytes: far more than the line's length in characters.
    TDrawDxf dxf(13);
    dxf.Begin();
    const QString euros(3000, QChar(0x20AC));
    dxf.TextOut(0, 0, 0, euros);
    dxf.TextBox(0, 0, 100, 9, euros);
    dxf.End();
    const QByteArray bytes = dxf.FileBytes();
    // 3000 from the TEXT and 3000 from the pieces of the MTEXT together.
    EXPECT_EQ(bytes.count("\\U+20AC"), 6000);
    EXPECT_TRUE(bytes.endsWith("  0\r\nEOF\r\n"));
    // The MTEXT pieces are cut between escapes, never inside one.
    const auto mtext = entity(dxf.GetLines(), u"MTEXT"_s);
    for (const auto& [code, text] : mtext) {
        // 35 escapes take 245 bytes and a 36th would need 252, so a piece ends short of 250.
        if (code == u"  3") {
            EXPECT_EQ(text.size() % 7, 0) << text.size();
        }
    }
}

TEST(DxfFile, BytesAreTheLinesJoinedAndConverted)
{
    // Lines beyond ASCII next to each other, next to empty values and cleaned
    // values, in the header part and after it: the file is each line in code
    // page 932 (escapes where it lacks a character) with CR LF, in order.
    TDrawDxf dxf(13);
    dxf.Begin();
    dxf.AddLayer(quarn::draw::TCadLayer(u"地層\t一"_s, 1, 0));
    ASSERT_TRUE(dxf.SelectLayer(u"地層\t一"_s));
    dxf.TextOut(100, 200, 0, u"砂混じりシルト"_s);
    dxf.TextOut(100, 200, 0, u"€ 5"_s);
    dxf.TextOut(100, 200, 0, QString());
    dxf.MoveTo(0, 0);
    dxf.LineTo(-5, 7);
    dxf.EndPath(false, false, true);
    dxf.TextBox(0, 0, 1000, 9, u"一行目\r\n二行目"_s);
    dxf.SetExtents(0, 0, 20000, 10000);
    dxf.End();

    const QStringList lines = dxf.GetLines();
    ASSERT_EQ(lines.size() % 2, 0);
    EXPECT_EQ(lines.last(), u"EOF");
    EXPECT_EQ(lines.count(u"砂混じりシルト"_s), 1);
    EXPECT_EQ(lines.count(u"€ 5"_s), 1);
    // Three TEXT, one LINE and one MTEXT. The layer was added after Begin, so the LAYER table adds
    // no sixth.
    EXPECT_EQ(lines.count(u"地層一"_s), 5) << "five entities name the layer, its control character removed";
    // No ratio is set here, and 20000 coming out as 20.00000 shows the default to be 100.
    EXPECT_EQ(lines.at(lines.indexOf(u"$LIMMAX"_s) + 2), u"20.00000") << "the header part is patched";
    QByteArray expected;
    for (const QString& line : lines) {
        expected += TDrawDxf::EncodeValue(line) + "\r\n";
    }
    const QByteArray bytes = dxf.FileBytes();
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(bytes.contains(quarn::platform::toCp932(u"\r\n  1\r\n砂混じりシルト\r\n"_s)));
    EXPECT_TRUE(bytes.contains("\r\n  1\r\n\\U+20AC 5\r\n"));
}

TEST(DxfDocument, ASecondDrawingCarriesNothingOfTheFirst)
{
    TDrawDxf fresh(13);
    fresh.Begin();
    fresh.End();

    TDrawDxf reused(13);
    reused.Begin();
    // The image leaves definitions that End writes into OBJECTS, and both calls use up handles.
    // Begin has to clear the first and restart the second, or the comparisons below fail.
    reused.DrawImage(0, 0, 100, 50, nullptr, 20, 10, u"a.png"_s);
    reused.TextOut(0, 0, 0, u"前の図"_s);
    reused.End();
    reused.Begin();
    reused.End();
    EXPECT_EQ(reused.GetLines(), fresh.GetLines());
    EXPECT_EQ(reused.FileBytes(), fresh.FileBytes());
}
