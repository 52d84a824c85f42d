/*
 * Reads a ground-test index from a file or a stream into a TGroundTestData. readIndex settles
 * version and agency from the declaration, then ReadGroundTestRoot walks the sites, each with its
 * position and test records. The version decides at every level which elements are looked for, so
 * it must be known before the root is read. A required part missing from one site fails the whole
 * index, whereas a test record has no required parts. Result lists are searched on disk only by
 * LoadGroundTestIndex, which knows the folder.
 */
#include "exchange/Groundtestreader.h"

#include "boringlog/Coodinate.h"
#include "boringlog/Groundtestindex.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "dataio/Xmlfile.h"
#include "exchange/Doctypeversion.h"
#include "platform/Deliveredpath.h"
#include "platform/Inputfile.h"
#include "platform/Inputlimits.h"
#include "platform/Textutil.h"
#include "values/Numtext.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quarn {

namespace {

bool isPlainFileName(const QString& name)
{
    // Both separators are refused on every platform, as the index may have been written on another
    // one than it is read on.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u"..";
}

QString textOf(TXmlElementReader& reader, const QString& name)
{
    return reader.FindChild(name) ? reader.GetText() : QString();
}

bool readIndex(QIODevice& stream, TGroundTestData& data)
{
    TXmlData document;
    if (!LoadXmlFromStream(stream, document, XmlEncodingNone))
        return false;
    TXmlNode* root = document.GetRoot()->FindChild(QStringLiteral("GRNDTEST"));
    if (!root)
        return AddErrorMessage(QStringLiteral("'GRNDTEST'がありません"));
    // A version not read heads the refusal that names the file.
    const QString kind = QStringLiteral("土質試験索引ファイル(GRNDTST.XML)");
    TDoctypeVersion declared;
    if (!ReadDoctypeVersion(document, declared)) {
        RecordUnreadForm(kind, nullptr);
        return AddErrorMessage(QStringLiteral("現在読み込み可能なバージョンではありません"));
    }
    int32_t agency = 0;
    // Agency 0 stands for a combination that is not read. 0110 gives 2 and 0110N gives 3, but with
    // 120 and 200 the N is refused, as is every number not listed.
    switch (declared.number) {
    case 100:
    case 110:
        agency = declared.variant ? 3 : 2;
        break;
    case 120:
        agency = declared.variant ? 0 : 1;
        break;
    case 200:
        agency = declared.variant ? 0 : 2;
        break;
    default:
        break;
    }
    if (agency == 0) {
        RecordUnreadForm(kind, &declared);
        return AddErrorMessage(QStringLiteral("現在読み込み可能なバージョンではありません"));
    }
    // ReadGroundTestRoot and the site reader take the version from data, so it is stored before
    // the call.
    data.agency = agency;
    data.version = declared.number;
    root->ResetCursor();
    return ReadGroundTestRoot(root, data);
}

} // namespace

bool LoadGroundTestIndex(const QString& path, TGroundTestData& data)
{
    // The index's own refusals say nothing: the take-in goes on without it,
    // but the user is told why.
    TRefusalNotice notice(path);
    try {
        QByteArray bytes;
        if (!platform::readInputFileOrTell(path, limits::DeliveredXmlMaxBytes, bytes))
            return notice.Tell(false);
        QBuffer stream;
        stream.setData(bytes);
        stream.open(QIODevice::ReadWrite);
        if (!readIndex(stream, data))
            return notice.Tell(false);
        // From version 200 on the index names its result lists itself. The search needs the
        // version and the sites, so it follows the reading.
        if (data.version < 200)
            ResolveSiteFiles(QFileInfo(path).absolutePath(), data);
        return true;
    } catch (...) {
        return notice.Tell(false);
    }
}

// Shows no notice of its own. An exception gives false, and data may then hold the sites read so
// far.
bool ReadGroundTestIndex(QIODevice& stream, TGroundTestData& data)
{
    try {
        return readIndex(stream, data);
    } catch (...) {
        return false;
    }
}

// Sites are added to those data already holds, so it should come in empty. When a later site
// fails, the earlier ones stay in data although the result is false.
bool ReadGroundTestRoot(TXmlNode* root, TGroundTestData& data)
{
    if (!root)
        return false;
    // Said, so that a refusal names what the index lacks.
    if (data.version >= 120 && !root->FindChild(QStringLiteral("基礎情報")))
        return AddErrorMessage(QStringLiteral("'基礎情報'がありません"));
    TXmlElementReader reader(root);
    bool any = false;
    while (reader.FindChild(QStringLiteral("試験情報"))) {
        if (!ReadGroundTestSite(reader.GetCurrent(), data))
            return false;
        any = true;
    }
    if (!any)
        return AddErrorMessage(QStringLiteral("'試験情報'がありません"));
    ReadTextLines(root, QStringLiteral("コメント"), *data.comments);
    ReadTextLines(root, QStringLiteral("ソフトメーカ用TAG"), *data.maker_tags);
    return true;
}

bool ReadGroundTestSite(TXmlNode* element, TGroundTestData& data)
{
    const int32_t v = data.version;
    TGroundTestSite site;
    TXmlElementReader reader(element);
    // Name, folder name and position are required. The site is appended only at the end, so one
    // that lacks any of them leaves no half-filled entry behind.
    if (!reader.ReadChild(QStringLiteral("地点名")))
        return false;
    site.name = reader.GetText();
    if (!reader.ReadChild(QStringLiteral("フォルダ名")))
        return false;
    site.folder_name = reader.GetText();
    site.boring_file_name = textOf(reader, QStringLiteral("ボーリング交換用データファイル名"));
    // An exchange file name that is present but empty counts the same as an absent one.
    site.no_boring_file = site.boring_file_name.isEmpty() ? 1 : 0;
    if (v >= 200) {
        site.result_list_file_name = textOf(reader, QStringLiteral("電子土質試験結果一覧表ファイル名"));
        site.result_list_data_file_name = textOf(reader, QStringLiteral("土質試験結果一覧表データファイル名"));
    }
    if (!ReadGroundTestPosition(element, site.position, v))
        return false;
    while (reader.FindChild(QStringLiteral("各種試験情報"))) {
        TGroundTestRecord record;
        ReadGroundTestRecord(reader.GetCurrent(), record, v);
        site.tests.push_back(record);
    }
    data.sites.push_back(site);
    return true;
}

bool ReadGroundTestPosition(TXmlNode* siteElement, TGroundTestPosition& position, int32_t version)
{
    TXmlNode* node = siteElement ? siteElement->FindChild(QStringLiteral("位置情報")) : nullptr;
    if (!node)
        return false;
    // The default 1 holds for version 100, where the element is not looked for, and for unknown
    // codes: a code of 3, for instance, leaves 1.
    position.geodetic_system = 1;
    TXmlElementReader reader(node);
    if (version > 100 && reader.FindChild(QStringLiteral("測地系"))) {
        const int32_t code = TextToInt(reader.GetText(), NoValueInt);
        if (code == 0 || code == 1 || code == 2)
            position.geodetic_system = code;
    }
    // Version 100 alone has its angles read in the decimal form. If either angle fails, so does
    // the site, and with it the index; the elevation may be absent.
    const bool decimal = version == 100;
    if (!ReadAngleElement(node, QStringLiteral("経度"), decimal, position.longitude))
        return false;
    if (!ReadAngleElement(node, QStringLiteral("緯度"), decimal, position.latitude))
        return false;
    if (reader.FindChild(QStringLiteral("標高")))
        position.elevation = reader.GetMeter();
    ReadTextLines(node, QStringLiteral("位置情報コメント"), *position.comments);
    return true;
}

// Nothing is required here: a missing text becomes empty, while a missing flag, depth or date
// keeps the value the record was made with. The result is always true.
bool ReadGroundTestRecord(TXmlNode* element, TGroundTestRecord& record, int32_t version)
{
    TXmlElementReader reader(element);
    const bool after100 = version > 100;
    record.datasheet_file_name = textOf(reader, QStringLiteral("電子データシートファイル名"));
    record.exchange_file_name = textOf(reader, QStringLiteral("データシート交換用データファイル名"));
    if (after100) {
        record.datasheet_software = textOf(reader, QStringLiteral("電子データシート作成ソフトウェア名"));
        record.exchange_software = textOf(reader, QStringLiteral("データシート交換用データ作成ソフトウェア名"));
        record.test_code = textOf(reader, QStringLiteral("試験コード"));
    }
    record.standard_number = textOf(reader, QStringLiteral("規格番号"));
    record.criterion_number = textOf(reader, QStringLiteral("基準番号"));
    record.test_name = textOf(reader, QStringLiteral("試験名称"));
    record.sample_number = textOf(reader, QStringLiteral("試料番号"));
    if (reader.FindChild(QStringLiteral("試料採取情報")))
        record.sampling_flag = TextToInt(reader.GetText(), NoValueInt) == 1 ? 1 : 0;
    if (reader.FindChild(QStringLiteral("試験上端深度")))
        record.top_depth = reader.GetDepth();
    if (reader.FindChild(QStringLiteral("試験下端深度")))
        record.bottom_depth = reader.GetDepth();
    if (reader.FindChild(QStringLiteral("試験開始年月日")))
        record.start_date = TextToDate(reader.GetText());
    if (reader.FindChild(QStringLiteral("試験終了年月日")))
        record.end_date = TextToDate(reader.GetText());
    record.tester = textOf(reader, QStringLiteral("試験者"));
    if (after100) {
        // A pair is added even when both its texts are empty, so photos gets one entry per
        // element.
        while (reader.FindChild(QStringLiteral("試料供試体写真情報"))) {
            TTextPair photo;
            ReadSpecimenPhoto(reader.GetCurrent(), photo);
            record.photos.push_back(photo);
        }
    }
    ReadTextLines(element, QStringLiteral("各種試験コメント"), *record.comments);
    return true;
}

bool ReadSpecimenPhoto(TXmlNode* element, TTextPair& photo)
{
    TXmlElementReader reader(element);
    photo.first = textOf(reader, QStringLiteral("デジタル試料供試体写真ファイル名"));
    photo.second = textOf(reader, QStringLiteral("写真内容"));
    return true;
}

bool ReadTextLines(TXmlNode* element, const QString& name, QStringList& list)
{
    list.clear();
    TXmlElementReader reader(element);
    while (reader.FindChild(name)) {
        // The test follows the trimming, so an element with nothing left after it adds no line.
        const QString line = platform::trimControl(reader.GetText());
        if (!line.isEmpty())
            list << line;
    }
    return true;
}

QString ChooseExistingFile(const QString& given, const QString& defaultName, const QString& folder)
{
    // The given name has precedence; the default is tried only when the given one is empty, not
    // plain or not on disk.
    for (const QString& name : {given, defaultName}) {
        if (!isPlainFileName(name))
            continue;
        const QString found = platform::resolveDeliveredPath(folder, name);
        if (!found.isEmpty() && QFileInfo(found).isFile())
            return QFileInfo(found).fileName();
    }
    return {};
}

bool ResolveSiteFiles(const QString& folder, TGroundTestData& data)
{
    for (TGroundTestSite& site : data.sites) {
        if (site.folder_name.size() != 7)
            continue;
        const QString prefix = site.folder_name.left(3).toUpper();
        QString listPrefix;
        if (prefix == u"BOR")
            listPrefix = QStringLiteral("STB");
        else if (prefix == u"SIT")
            listPrefix = QStringLiteral("STS");
        else
            continue;
        // For folder BOR0012 the base is STB0012, for sit0012 it is STS0012. The last four
        // characters are taken over as they are, without a check that they are digits.
        const QString base = listPrefix + site.folder_name.mid(3, 4);
        // The result replaces the stored name in either case, so a name without a file on disk
        // becomes empty. Sites skipped above keep theirs.
        site.result_list_file_name = ChooseExistingFile(site.result_list_file_name, base + u".XML", folder);
        site.result_list_data_file_name = ChooseExistingFile(site.result_list_data_file_name, base + u".PDF", folder);
    }
    return true;
}

} // namespace quarn
