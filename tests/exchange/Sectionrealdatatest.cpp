// Every boring exchange file of the public delivered data, read through the
// file entry: the layer, penetration-test and water-level tables are checked
// against counts taken here straight from the XML tree.

#include "Recorddump.h"
#include "Sectiontestutil.h"
#include "boringlog/Boringlog.h"
#include "common/Testsupport.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "exchange/Beddocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace quarn;
using namespace pelorum::test;

namespace {

// The boring exchange files listed in MANIFEST.tsv (root "ボーリング情報").
QStringList boringFiles(const QString& dir)
{
    // A manifest that cannot be opened gives an empty list, not a failure; the callers catch that
    // by comparing the number of files.
    QStringList files;
    QFile manifest(QDir(dir).filePath(QStringLiteral("MANIFEST.tsv")));
    if (!manifest.open(QIODevice::ReadOnly))
        return files;
    QTextStream in(&manifest);
    in.setEncoding(QStringConverter::Utf8);
    // The first line is skipped and never taken as a file entry.
    in.readLine();
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(u'\t');
        // The size check must come first, since a short or blank line has no sixth field. The
        // first field is a path relative to the data folder.
        if (fields.size() > 5 && fields[5] == u"ボーリング情報")
            files.append(QDir(dir).filePath(fields[0]));
    }
    return files;
}

// Finds the first direct child element of that name, without descending further. A null node gives
// null, so calls can be nested without a check at each level.
TXmlNode* childElement(TXmlNode* node, const QString& name)
{
    for (int i = 0; node && i < node->GetCount(); ++i) {
        TXmlNode* child = node->GetChild(i);
        if (child->kind == XmlKindElement && child->name == name)
            return child;
    }
    return nullptr;
}

// The log body: the root's element after "標題情報".
TXmlNode* logBody(TXmlData& document)
{
    // GetRoot() stands above the document element, which is why the named root is looked up among
    // its children.
    TXmlNode* const root = childElement(document.GetRoot(), QStringLiteral("ボーリング情報"));
    bool afterTitle = false;
    for (int i = 0; root && i < root->GetCount(); ++i) {
        TXmlNode* child = root->GetChild(i);
        if (child->kind != XmlKindElement)
            continue;
        // The flag is tested before it is updated, so the title itself is passed over and the very
        // next element is returned whatever its name. Updating it first would return the title.
        if (afterTitle)
            return child;
        afterTitle = child->name == u"標題情報";
    }
    return nullptr;
}

// Presence is all that counts here: a required child with an empty text still satisfies the check.
bool hasAll(TXmlNode* node, const QStringList& names)
{
    for (const QString& name : names) {
        if (!childElement(node, name))
            return false;
    }
    return true;
}

// A missing child and an empty one both give an empty text; callers that must tell them apart use
// childElement or hasAll first.
QString childText(TXmlNode* node, const QString& name)
{
    TXmlNode* child = childElement(node, name);
    return child ? child->text : QString();
}

// A depth as the count compares it: whole 1/100000 m, or none.
std::optional<long long> depthKey(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // A point at either end makes the depth unreadable even if Qt would convert it: "12." and ".5"
    // give none, while "12.5" gives 1250000.
    if (!ok || text.trimmed().endsWith(u'.') || text.trimmed().startsWith(u'.'))
        return std::nullopt;
    // Rounding, not truncation, keeps a product that falls just below a whole number from landing
    // one unit too low.
    return std::llround(value * 100000.0);
}

// Holds the expected sizes of RockSoils, Spts and WaterLevels for one file, and also the sums over
// all files.
struct Counts {
    int layers = 0;
    int spts = 0;
    int waterLevels = 0;
};

// Chooses the element names and required children by version, then walks the body once in document
// order. The order matters for layers, because whether one counts depends on the last one counted.
// A null body gives three zeros.
Counts countOccurrences(TXmlNode* body, int version)
{
    Counts counts;
    QString layerName;
    QStringList layerRequired;
    QString depthChild;
    QString nameChild;
    // The branches test upper limits in rising order, so 250 falls in the same branch as 300. Up
    // to version 210 a layer must also have its code; after that, depth and name are enough.
    if (version <= 110) {
        layerName = QStringLiteral("地質区分");
        depthChild = layerName + u"_深度";
        nameChild = layerName + u"_地質名称1";
        layerRequired = {depthChild, nameChild, layerName + u"_地質コード1"};
    } else if (version <= 210) {
        layerName = QStringLiteral("土質岩種区分");
        depthChild = layerName + u"_下端深度";
        nameChild = layerName + u"_土質岩種区分1";
        layerRequired = {depthChild, nameChild, layerName + u"_分類コード1"};
    } else if (version <= 300) {
        layerName = QStringLiteral("岩石土区分");
        depthChild = layerName + u"_下端深度";
        nameChild = layerName + u"_岩石土名";
        layerRequired = {depthChild, nameChild};
    } else {
        layerName = QStringLiteral("工学的地質区分名現場土質名");
        depthChild = layerName + u"_下端深度";
        nameChild = layerName + u"_工学的地質区分名現場土質名";
        layerRequired = {depthChild, nameChild};
    }
    const QStringList sptRequired = {QStringLiteral("標準貫入試験_開始深度"),
                                     QStringLiteral("標準貫入試験_合計打撃回数"),
                                     QStringLiteral("標準貫入試験_合計貫入量")};
    // Version 110 splits the date into year, month and day and also requires the drilled depth and
    // the kind of level. The other versions have a single date element.
    QStringList waterRequired =
        version == 110 ? QStringList{QStringLiteral("孔内水位_測定年"),   QStringLiteral("孔内水位_測定月"),
                                     QStringLiteral("孔内水位_測定日"),   QStringLiteral("孔内水位_掘削深度"),
                                     QStringLiteral("孔内水位_孔内水位"), QStringLiteral("孔内水位_水位種別")}
                       : QStringList{QStringLiteral("孔内水位_測定年月日"), QStringLiteral("孔内水位_孔内水位")};
    // Version 300 keeps a level without its drilling-state code.
    if (version != 110 && version != 300)
        waterRequired.append(version > 300 ? QStringLiteral("孔内水位_削孔状況コード")
                                           : QStringLiteral("孔内水位_掘削状況コード"));
    // Kept apart from lastDepth, because an empty lastDepth is also a valid state: the last
    // counted layer had an unreadable depth.
    bool anyLayer = false;
    std::optional<long long> lastDepth;
    for (int i = 0; body && i < body->GetCount(); ++i) {
        TXmlNode* child = body->GetChild(i);
        if (child->kind != XmlKindElement)
            continue;
        if (child->name == layerName && hasAll(child, layerRequired)) {
            const std::optional<long long> depth = depthKey(childText(child, depthChild));
            // A nameless layer at the depth of the last counted one is not counted again. Depths
            // 1.50 with a name, 1.50 without and 2.00 without give two layers. The first layer
            // counts even without a name, and two unreadable depths compare as equal.
            if (!anyLayer || !childText(child, nameChild).isEmpty() || depth != lastDepth) {
                ++counts.layers;
                anyLayer = true;
                lastDepth = depth;
            }
        } else if (child->name == u"標準貫入試験" && hasAll(child, sptRequired)) {
            ++counts.spts;
        } else if (child->name == u"孔内水位" && hasAll(child, waterRequired)) {
            ++counts.waterLevels;
        }
    }
    return counts;
}

// A title number as the comparison takes it: Qt's own conversion in units of
// 1/100, or none. A number may start at its point (".00").
std::optional<long long> titleNumber(const QString& text)
{
    // Differs from depthKey in its unit, in allowing a leading point and in refusing exponents:
    // ".00" gives 0, "12.5" gives 1250, and "90." or "1e2" gives none.
    const QString t = text.trimmed();
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (t.isEmpty() || !ok || t.endsWith(u'.') || t.contains(u'e', Qt::CaseInsensitive))
        return std::nullopt;
    return std::llround(value * 100.0);
}

// Maps a missing value to the same marker that the tests put in place of an empty expected number,
// so absent on both sides compares as equal.
long long rawOrNone(const TFixFloat& value)
{
    return value.IsNoValue() ? NoValueInt : value.GetRawValue();
}

// The angle, azimuth and ground slope of the title's "ボーリング基本情報",
// found under the names of the log's version, and whether it names its log
// style under either version's name.
struct TitleBasics {
    std::optional<long long> angle;
    std::optional<long long> azimuth;
    std::optional<long long> slope;
    bool style = false;
};

// If the root, the title or its basics element is missing, the nested lookups end in null and the
// result has no numbers and no style.
TitleBasics titleBasics(TXmlData& document, int version)
{
    TXmlNode* const root = childElement(document.GetRoot(), QStringLiteral("ボーリング情報"));
    TXmlNode* const basics =
        childElement(childElement(root, QStringLiteral("標題情報")), QStringLiteral("ボーリング基本情報"));
    TitleBasics values;
    // The angle changes its name once, after version 300; the azimuth has three names, with one
    // used by version 110 alone.
    const QString angle = version <= 300 ? QStringLiteral("掘進角度") : QStringLiteral("角度");
    const QString azimuth = version == 110 ? QStringLiteral("掘進方位")
                            : version <= 300 ? QStringLiteral("掘進方向")
                                             : QStringLiteral("方位");
    if (childElement(basics, angle))
        values.angle = titleNumber(childText(basics, angle));
    if (childElement(basics, azimuth))
        values.azimuth = titleNumber(childText(basics, azimuth));
    if (childElement(basics, QStringLiteral("地盤勾配")))
        values.slope = titleNumber(childText(basics, QStringLiteral("地盤勾配")));
    values.style = childElement(basics, QStringLiteral("柱状図様式")) || childElement(basics, QStringLiteral("地質柱状図様式"));
    return values;
}

} // namespace

TEST(SectionRealData, EveryBoringTitleKeepsItsAngleAzimuthAndSlope)
{
    // Compared with the title's own XML tree: every angle, azimuth and ground
    // slope the title holds is read, also in titles that lack their log style
    // or write a slope of zero as ".00".
    PELORUM_REQUIRE_REALDATA(dir);
    const QStringList files = boringFiles(dir);
    // The exact number stops the test when the manifest is unreadable or shortened; with no files,
    // the loop would find no mismatch either.
    ASSERT_EQ(files.size(), 1260);
    int angles = 0;
    int azimuths = 0;
    int slopes = 0;
    int zeroSlopes = 0;
    int logKinds = 0;
    int withoutStyle = 0;
    int styleMessages = 0;
    int mismatches = 0;
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        TBoringLog log;
        ASSERT_TRUE(LoadBedFile(path, log));
        // Copied before the file is parsed a second time, so the messages counted below are those
        // present after LoadBedFile.
        const QStringList errors = errorTexts();
        TXmlData document;
        ASSERT_TRUE(LoadXmlFromFile(path, document, XmlEncodingNone));
        // The names searched for depend on the version that LoadBedFile recognised, so this tree
        // is not independent of the reader in that one respect.
        const TitleBasics expected = titleBasics(document, log.Version.number);
        const TBoringInfo& info = log.Information;
        // titleNumber counts in 1/100, which has to match the raw unit of these three fields for
        // equal numbers to compare as equal.
        const bool same = rawOrNone(info.angle) == expected.angle.value_or(NoValueInt) &&
                          rawOrNone(info.azimuth) == expected.azimuth.value_or(NoValueInt) &&
                          rawOrNone(info.ground_slope) == expected.slope.value_or(NoValueInt);
        // The counter rises only on a mismatch, as && stops at the first false operand. Every
        // mismatch is counted, but details are printed for the first ten only.
        if (!same && ++mismatches <= 10) {
            ADD_FAILURE() << "angle " << rawOrNone(info.angle) << ", azimuth " << rawOrNone(info.azimuth)
                          << ", slope " << rawOrNone(info.ground_slope);
        }
        angles += !info.angle.IsNoValue();
        azimuths += !info.azimuth.IsNoValue();
        slopes += !info.ground_slope.IsNoValue();
        // A slope read as zero is a value and differs from no slope; the ".00" titles depend on
        // this distinction.
        zeroSlopes += !info.ground_slope.IsNoValue() && info.ground_slope.GetRawValue() == 0;
        logKinds += info.log_kind != 0;
        withoutStyle += !expected.style;
        styleMessages += static_cast<int>(errors.count(QStringLiteral("柱状図様式は必須です")) +
                                          errors.count(QStringLiteral("地質柱状図様式は必須です")));
    }
    EXPECT_EQ(mismatches, 0);
    // Eleven version-3.00 titles lack "柱状図様式"; they hold 3 angles, 6
    // azimuths and 5 slopes after it. Three more titles write the slope ".00".
    EXPECT_EQ(angles, 934);
    EXPECT_EQ(azimuths, 506);
    // This includes the 388 zero slopes counted next, which leaves 379 that are not zero.
    EXPECT_EQ(slopes, 767);
    EXPECT_EQ(zeroSlopes, 388);
    // Five of the eleven name the style "地質柱状図様式"; six name it not at
    // all, and each of those is reported once.
    EXPECT_EQ(logKinds, 1254);
    // Together with the 1254 titles that have a log kind, these make up the 1260 files.
    EXPECT_EQ(withoutStyle, 6);
    EXPECT_EQ(styleMessages, withoutStyle);
}

TEST(SectionRealData, EveryBoringFileMatchesTheCountsOfItsXmlTree)
{
    PELORUM_REQUIRE_REALDATA(dir);
    const QStringList files = boringFiles(dir);
    ASSERT_EQ(files.size(), 1260);
    Counts total;
    int mismatches = 0;
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        TBoringLog log;
        bool loaded = false;
        // An exception is recorded as a failure under the file's trace; loaded then stays false,
        // and the assertion after the block ends the test.
        try {
            loaded = LoadBedFile(path, log);
        } catch (...) {
            ADD_FAILURE() << "exception";
        }
        ASSERT_TRUE(loaded);
        TXmlData document;
        ASSERT_TRUE(LoadXmlFromFile(path, document, XmlEncodingNone));
        // The expected counts come from a second, separate parse and use no section reader, so an
        // error in the readers cannot cancel itself out.
        const Counts counts = countOccurrences(logBody(document), log.Version.number);
        const bool same = static_cast<int>(log.Records.RockSoils.size()) == counts.layers &&
                          static_cast<int>(log.Records.Spts.size()) == counts.spts &&
                          static_cast<int>(log.Records.WaterLevels.size()) == counts.waterLevels;
        if (!same && ++mismatches <= 10) {
            ADD_FAILURE() << "layers " << log.Records.RockSoils.size() << "/" << counts.layers << ", SPT "
                          << log.Records.Spts.size() << "/" << counts.spts << ", water levels "
                          << log.Records.WaterLevels.size() << "/" << counts.waterLevels;
        }
        // The sums are taken from the XML counts, not from the records; the two agree only when
        // there are no mismatches.
        total.layers += counts.layers;
        total.spts += counts.spts;
        total.waterLevels += counts.waterLevels;
    }
    EXPECT_EQ(mismatches, 0);
    // Fixed totals catch what the comparison per file cannot, such as both sides finding nothing
    // under a wrong element name.
    EXPECT_EQ(total.layers, 8424);
    EXPECT_EQ(total.spts, 15352);
    EXPECT_EQ(total.waterLevels, 2476);
}

TEST(SectionRealData, Version300WrittenWithThe110Names)
{
    PELORUM_REQUIRE_REALDATA(dir);
    TBoringLog log;
    ASSERT_TRUE(
        LoadBedFile(QDir(dir).filePath(QStringLiteral("GeoFUKUI_opendata/data/CBRDB_BEDCB0185336020750001.xml")), log));
    EXPECT_EQ(log.Version.number, 300);
    // The colour tone lacks its required name, so no record is kept and one message is reported.
    EXPECT_TRUE(log.Records.ColorTones.empty());
    // The one level lacks its drilling-state code and is kept without it.
    ASSERT_EQ(log.Records.WaterLevels.size(), 1u);
    EXPECT_EQ(log.Records.WaterLevels[0].MeasuredDate, QStringLiteral("2002-02-09"));
    EXPECT_EQ(log.Records.WaterLevels[0].WaterLevel.GetRawValue(), 3040000);
    // The absent code is stored as -1, and its message is still reported although the record
    // stays.
    EXPECT_EQ(log.Records.WaterLevels[0].DrillingStateCode, -1);
    const QStringList errors = errorTexts();
    EXPECT_EQ(errors.count(QStringLiteral("色調_色調名は必須です")), 1);
    EXPECT_EQ(errors.count(QStringLiteral("孔内水位_掘削状況コードは必須です")), 1);
}

TEST(SectionRealData, ShiftJisOriginalsReadLikeTheirUtf8Copies)
{
    PELORUM_REQUIRE_REALDATA(dir);
    int pairs = 0;
    for (const char* id : {"18000103101203239", "18000103101301603"}) {
        const QDir original(
            QDir(dir).filePath(QStringLiteral("GeoFUKUI_jiban-opendata-detail-sample/%1/BORING/DATA").arg(id)));
        const QDir copy(QDir(dir).filePath(QStringLiteral("GeoFUKUI_jiban-opendata/data/%1/DATA").arg(id)));
        // The names come from the original folder, and each must exist under the same name in the
        // copy folder or the load assertion fails.
        for (const QString& name : original.entryList({QStringLiteral("BED*.XML")}, QDir::Files, QDir::Name)) {
            SCOPED_TRACE(name.toStdString());
            TBoringLog fromShiftJis;
            ASSERT_TRUE(LoadBedFile(original.filePath(name), fromShiftJis));
            // Kept before the second load, because errorTexts() reads the one shared list.
            const QStringList shiftJisErrors = errorTexts();
            TBoringLog fromUtf8;
            ASSERT_TRUE(LoadBedFile(copy.filePath(name), fromUtf8));
            EXPECT_EQ(dumpRecords(fromShiftJis.Records), dumpRecords(fromUtf8.Records));
            EXPECT_EQ(shiftJisErrors, errorTexts());
            EXPECT_EQ(fromShiftJis.CorePhotoFile, fromUtf8.CorePhotoFile);
            // Two empty dumps would also be equal, so at least one layer is required.
            EXPECT_FALSE(fromUtf8.Records.RockSoils.empty());
            ++pairs;
        }
    }
    // A missing folder lists no files and would skip the inner loop; the fixed number of pairs
    // turns that into a failure.
    EXPECT_EQ(pairs, 13);
}
