/*
 * Walks a parsed soil-test document from its title block into the site block nested there, and
 * copies the rows into a TTestDataIndex. The Read and Load entry points meet in readSummary, which
 * runs the title, position and, in the full form, sample readers in that order. The title must be
 * found first, because FindSummaryTitle sets the dtd_version by which ReadSummaryLatLong later
 * picks the angle form. Reading stops at the first required element that is missing and keeps what
 * was filled before it. The Load functions add file reading, one refusal notice around the whole
 * attempt, and the g_nameMissing switch that makes the shared helpers name what they lack.
 */
#include "exchange/Testdatasummary.h"

#include "boringlog/Coodinate.h"
#include "boringlog/Groundtestindex.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "dataio/Xmlfile.h"
#include "platform/Inputfile.h"
#include "platform/Inputlimits.h"
#include "platform/Textutil.h"
#include "values/Numtext.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace quarn {

namespace {

// While a file is loaded here, a required element that is missing is named
// in the error list, for the refusal that names the file: without it (a
// soil-test list offered as a data sheet lacks '試験コード') the box gave no
// cause. The readings of a parsed document stay silent, as the take-in tries
// them on files of any kind to classify them.
bool g_nameMissing = false;

// Scope guard for g_nameMissing. It puts back the value it found instead of plain false, so a
// nested scope does not switch off the naming of an outer one, and the flag is restored on an
// early return or exception too. Copying is barred because a copy would restore the flag a second
// time.
class TNamingMissing {
public:
    TNamingMissing() : previous_(g_nameMissing) { g_nameMissing = true; }
    ~TNamingMissing() { g_nameMissing = previous_; }
    TNamingMissing(const TNamingMissing&) = delete;
    TNamingMissing& operator=(const TNamingMissing&) = delete;

private:
    bool previous_;
};

// The result is the failure result of the reader that calls it: callers return it directly, so
// with naming on they pass on what AddErrorMessage returns.
bool missing(const QString& text)
{
    return g_nameMissing ? AddErrorMessage(text) : false;
}

// On success the child found is the reader's current element, which callers then read with
// GetText, GetCurrent, GetMeter or GetDepth. The message is reached only when ReadChild fails.
bool readRequired(TXmlElementReader& reader, const QString& name)
{
    return reader.ReadChild(name) || missing(QStringLiteral("'%1'がありません").arg(name));
}

// Only the absence of the element is a failure, and then target keeps its old value. The text of
// an element that is present is stored unchecked.
bool readRequiredText(TXmlElementReader& reader, const QString& name, QString& target)
{
    if (!readRequired(reader, name))
        return false;
    target = reader.GetText();
    return true;
}

bool readRequiredDate(TXmlElementReader& reader, const QString& name, double& target)
{
    if (!readRequired(reader, name))
        return false;
    // The content is not judged here: a date that cannot be read does not stop the reading, and
    // target takes whatever TextToDate gives for it.
    target = TextToDate(reader.GetText());
    return true;
}

// An angle that is missing or lacks one of its degree, minute and second
// children.
bool readAngle(TXmlNode* node, const QString& name, bool decimal, TCoodinate& coordinate)
{
    // ReadAngleElement gives one result for both causes, so the message has to cover an absent
    // angle as well as an incomplete one.
    return ReadAngleElement(node, name, decimal, coordinate) ||
           missing(QStringLiteral("'%1'がないか、度・分・秒が揃っていません").arg(name));
}

bool loadDocument(const QString& path, TXmlData& document)
{
    QByteArray bytes;
    if (!platform::readInputFileOrTell(path, limits::DeliveredXmlMaxBytes, bytes))
        return false;
    QBuffer stream;
    // The data must be set before the buffer is opened, since QBuffer ignores setData while it is
    // open.
    stream.setData(bytes);
    stream.open(QIODevice::ReadWrite);
    return LoadXmlFromStream(stream, document, XmlEncodingNone);
}

// Title, then the site; withSample adds the sample rows (full form).
bool readSummary(TXmlData& document, TTestDataIndex& summary, bool fullForm)
{
    // The parts whose absence refuses a file are named in the refusal.
    TXmlNode* titleNode = FindSummaryTitle(document.GetRoot(), summary);
    if (!titleNode)
        return AddErrorMessage(QStringLiteral("'標題情報'がありません"));
    TXmlElementReader title(titleNode);
    // The two forms differ in their title rows, but both go on to the same site block below, which
    // is a child of the title element and not of the root.
    if (!(fullForm ? ReadDataSheetTitle(title, summary) : ReadListTitle(title, summary)))
        return false;
    if (!title.ReadChild(QStringLiteral("位置情報")))
        return AddErrorMessage(QStringLiteral("'位置情報'がありません"));
    TXmlElementReader position(title.GetCurrent());
    if (!ReadSummaryPosition(position, summary))
        return false;
    // The sample rows lie in the same element as the site rows, so the same position reader
    // carries on with them.
    return fullForm ? ReadSummarySample(position, summary) : true;
}

QString soilTestListKind()
{
    return QStringLiteral("土質試験一覧");
}

// Turns any exception thrown while parsing or reading into a plain false. The Load functions run
// it inside Tell, so a throw reaches the notice as an ordinary failure; results filled before the
// throw stay as they are.
template <class F> bool guarded(F&& read)
{
    try {
        return read();
    } catch (...) {
        return false;
    }
}

} // namespace

TXmlNode* FindSummaryTitle(TXmlNode* documentNode, TTestDataIndex& summary)
{
    if (!documentNode)
        return nullptr;
    const QString versionName = QStringLiteral("DTD_version");
    TXmlNode* root = nullptr;
    // Top-level nodes without the attribute are passed over, and the loop ends at the first that
    // has it. If that node holds no title, later ones are not tried.
    for (int i = 0; i < documentNode->GetCount() && !root; ++i) {
        TXmlNode* node = documentNode->GetChild(i);
        if (!node->attributes.GetValue(versionName).isEmpty())
            root = node;
    }
    if (!root)
        return nullptr;
    TXmlNode* title = root->FindChild(QStringLiteral("標題情報"));
    if (!title)
        return nullptr;
    // Set only once a title is found, so a null result leaves the summary untouched. The 400 also
    // serves as the fallback for version text that is not a number.
    summary.dtd_version = 400;
    const QString version = title->attributes.GetValue(versionName);
    if (!version.isEmpty())
        summary.dtd_version = TextToInt(version, 400);
    return title;
}

// The rows are asked for one at a time and the first absence ends the reading, so a file lacking
// several required rows has just the first of them named.
bool ReadDataSheetTitle(TXmlElementReader& title, TTestDataIndex& summary)
{
    if (!readRequiredText(title, QStringLiteral("試験コード"), summary.test_code))
        return false;
    if (!readRequiredText(title, QStringLiteral("試験名称"), summary.test_name))
        return false;
    // This number and the next are optional: when one is absent its field keeps the value the
    // caller passed in, as nothing clears it here.
    if (title.FindChild(QStringLiteral("規格番号")))
        summary.standard_number = title.GetText();
    if (title.FindChild(QStringLiteral("基準番号")))
        summary.criterion_number = title.GetText();
    if (!readRequiredText(title, QStringLiteral("調査件名"), summary.survey_name))
        return false;
    if (!readRequiredDate(title, QStringLiteral("試験開始年月日"), summary.start_date))
        return false;
    if (!readRequiredDate(title, QStringLiteral("試験終了年月日"), summary.end_date))
        return false;
    if (!readRequiredText(title, QStringLiteral("試験者"), summary.tester))
        return false;
    if (!readRequiredText(title, QStringLiteral("調査業者名"), summary.contractor))
        return false;
    return readRequiredText(title, QStringLiteral("発注機関名称"), summary.orderer);
}

// The survey name comes from a different element than in the data-sheet form. The test code, test
// name, dates and tester are not touched, so they keep the caller's values.
bool ReadListTitle(TXmlElementReader& title, TTestDataIndex& summary)
{
    if (!readRequiredText(title, QStringLiteral("調査名"), summary.survey_name))
        return false;
    if (!readRequiredText(title, QStringLiteral("調査業者名"), summary.contractor))
        return false;
    return readRequiredText(title, QStringLiteral("発注機関名称"), summary.orderer);
}

bool ReadSummaryPosition(TXmlElementReader& position, TTestDataIndex& summary)
{
    if (!readRequiredText(position, QStringLiteral("地点名"), summary.site_name))
        return false;
    if (!readRequiredText(position, QStringLiteral("フォルダ名"), summary.folder_name))
        return false;
    if (!ReadSummaryLatLong(position, summary))
        return false;
    if (!readRequired(position, QStringLiteral("標高")))
        return false;
    summary.elevation = position.GetMeter();
    return ReadLocalCoordinates(position, summary);
}

bool ReadSummaryLatLong(TXmlElementReader& position, TTestDataIndex& summary)
{
    TXmlNode* node = position.GetNode();
    TLatLong& pair = summary.position;
    // Version 100 files give angles as decimal degrees; for any other version, including the
    // default 400, the degree, minute and second children are read.
    const bool decimal = summary.dtd_version == 100;
    if (!readAngle(node, QStringLiteral("経度"), decimal, pair.longitude))
        return false;
    if (!readAngle(node, QStringLiteral("緯度"), decimal, pair.latitude))
        return false;

    if (!readRequired(position, QStringLiteral("経緯度取得方法")))
        return false;
    // The method code and its description are nested one level deeper, so they get a reader of
    // their own on the element just found.
    TXmlElementReader method(position.GetCurrent());
    if (!readRequired(method, QStringLiteral("経緯度取得方法_コード")))
        return false;
    const int32_t code = TextToInt(method.GetText(), 0);
    // Codes other than 1, 2, 3 and 9 are stored as -1. Text "4" gives -1, and so does unreadable
    // text, which first falls back to 0.
    pair.method_code = (code == 1 || code == 2 || code == 3 || code == 9) ? code : -1;
    if (method.FindChild(QStringLiteral("経緯度取得方法_説明")))
        pair.method_text = platform::trimControl(method.GetText());

    if (!readRequired(position, QStringLiteral("経緯度読取精度")))
        return false;
    // Unlike the method and the geodetic system, this code is not compared with a list: any number
    // is kept as read.
    pair.precision_code = TextToInt(position.GetText(), NoValueInt);
    if (!readRequired(position, QStringLiteral("測地系")))
        return false;
    // The fallback is NoValueInt and not 0, because 0 is itself an accepted system here and
    // unreadable text would pass for it.
    const int32_t system = TextToInt(position.GetText(), NoValueInt);
    pair.geodetic_system = (system == 0 || system == 1 || system == 2 || system == 99) ? system : -1;
    return true;
}

bool ReadLocalCoordinates(TXmlElementReader& position, TTestDataIndex& summary)
{
    // Cleared first so that reading into a used summary does not add to its earlier pairs.
    summary.local_coordinates.clear();
    const QString name = QStringLiteral("ローカル座標");
    // The element may occur any number of times, including none, which is a success. The loop
    // relies on each FindChild going on to the next one. A pair is stored only when both halves
    // are present; pairs before a failing one stay.
    while (position.FindChild(name)) {
        TXmlElementReader local(position.GetCurrent());
        TTextPair pair;
        if (!readRequiredText(local, QStringLiteral("座標定義"), pair.first))
            return false;
        if (!readRequiredText(local, QStringLiteral("座標"), pair.second))
            return false;
        summary.local_coordinates.push_back(pair);
    }
    return true;
}

bool ReadSummarySample(TXmlElementReader& position, TTestDataIndex& summary)
{
    if (position.FindChild(QStringLiteral("試料番号")))
        summary.sample_number = position.GetText();
    if (position.FindChild(QStringLiteral("試料連番")))
        summary.sample_serial = TextToInt(position.GetText(), NoValueInt);
    // When the element is present, only 1 sets the flag; any other number or unreadable text gives
    // 0. When it is absent the flag is left alone.
    if (position.FindChild(QStringLiteral("試料採取情報")))
        summary.sampling_flag = TextToInt(position.GetText(), NoValueInt) == 1 ? 1 : 0;
    // The two depths are the only sample rows whose absence fails the reading.
    if (!readRequired(position, QStringLiteral("上端深度")))
        return false;
    summary.top_depth = position.GetDepth();
    if (!readRequired(position, QStringLiteral("下端深度")))
        return false;
    summary.bottom_depth = position.GetDepth();
    return true;
}

bool ReadTestDataSummary(TXmlData& document, TTestDataIndex& summary)
{
    return guarded([&] { return readSummary(document, summary, true); });
}

bool ReadTestDataListSummary(TXmlData& document, TTestDataIndex& summary)
{
    return guarded([&] { return readSummary(document, summary, false); });
}

bool LoadTestDataSummary(const QString& path, TTestDataIndex& summary)
{
    // A missing element is named among the reasons of the one refusal.
    TRefusalNotice notice(path);
    const TNamingMissing naming;
    return notice.Tell(guarded([&] {
        TXmlData document;
        return loadDocument(path, document) && readSummary(document, summary, true);
    }));
}

bool LoadTestDataSummaryXml(const QString& path, TTestDataIndex& summary, TXmlData& document)
{
    TRefusalNotice notice(path);
    const TNamingMissing naming;
    return notice.Tell(guarded([&] {
        if (!loadDocument(path, document))
            return false;
        // Asked after parsing but before the body is read: otherwise an older list would be
        // refused for some missing element instead of for its form.
        if (const QString older = OlderSoilTestListVersion(document); !older.isEmpty())
            return AddFormRefusal(soilTestListKind(), older);
        return readSummary(document, summary, false);
    }));
}

QString SoilTestListFormRefusal(const QString& path)
{
    QByteArray bytes;
    // Uses the reading call that returns a status, not the telling one used by loadDocument,
    // because this query must stay silent.
    if (platform::readInputFile(path, limits::DeliveredXmlMaxBytes, bytes) != platform::InputFileStatus::ok)
        return QString();
    // Declared outside the block below, since the version is looked up after the notice has ended.
    TXmlData document;
    bool loaded = false;
    {
        // A list that does not parse is refused by the take-in, which names
        // it then: nothing is told here.
        const TRefusalGathering gathering;
        TRefusalNotice notice(path);
        QBuffer stream;
        stream.setData(bytes);
        stream.open(QIODevice::ReadWrite);
        loaded = notice.Tell(guarded([&] { return LoadXmlFromStream(stream, document, XmlEncodingNone); }));
    }
    if (!loaded)
        return QString();
    const QString older = OlderSoilTestListVersion(document);
    return older.isEmpty() ? QString() : FormRefusalText(soilTestListKind(), older);
}

QString OlderSoilTestListVersion(TXmlData& document)
{
    // Looked up by index: the walking cursors are the body reader's.
    const TXmlNode* top = document.GetRoot();
    const TXmlNode* root = nullptr;
    // The root is recognised by element kind and name, not by its version attribute as in
    // FindSummaryTitle. A null top simply skips the loop.
    for (int i = 0; top && i < top->GetCount() && !root; ++i) {
        const TXmlNode* node = top->GetChild(i);
        if (node->kind == XmlKindElement && node->name == u"SOILTESTLIST")
            root = node;
    }
    if (!root)
        return QString();
    const QString version = root->attributes.GetValue(QStringLiteral("DTD_version")).trimmed();
    // The major number before the point: "2.10" gives 2.
    bool number = false;
    const int major = version.section(u'.', 0, 0).toInt(&number);
    // The whole version text is returned, not just the major number: "2.10" comes back as "2.10",
    // while "3.00" gives an empty string. A missing version or one that does not start with a
    // number also counts as not older.
    return number && major < 3 ? version : QString();
}

} // namespace quarn
