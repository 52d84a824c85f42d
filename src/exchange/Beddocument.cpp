/*
 * Turns a path or a byte buffer into a filled boring log in two steps. The first makes an XML
 * tree, either straight from an XML file or from the inflated newest entry of a container; the
 * second, readDocument, settles version and agency and then reads title and sections from the
 * root. Whether the text came out of a container is carried from the first step to the second,
 * where it serves as the expanded flag. Entry points that take a path also tell the outcome to a
 * refusal notice that knows the path.
 */
#include "exchange/Beddocument.h"

#include "boringlog/Additionaldata.h"
#include "boringlog/Boringlog.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "exchange/Bdffile.h"
#include "exchange/Bedsections.h"
#include "exchange/Bedtitle.h"
#include "exchange/Doctypeversion.h"
#include "platform/Deliveredpath.h"
#include "platform/Inputfile.h"
#include "platform/Messageservice.h"
#include "platform/Textutil.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace quarn {

namespace {

const QString& rootName()
{
    static const QString name = QStringLiteral("ボーリング情報");
    return name;
}

// The refusal that names the file is headed by the version (or its
// absence); the box of a reading outside one keeps the reader's words.
const QString& logKind()
{
    static const QString kind = QStringLiteral("ボーリング柱状図");
    return kind;
}

bool refuseVersion(const TDoctypeVersion* declared)
{
    RecordUnreadForm(logKind(), declared);
    return ShowErrorMessage(QStringLiteral("現在読み込み可能なバージョンではありません"));
}

// The match is exact and case-sensitive: "Mlit" gives 2, while "mlit" or a missing attribute gives
// -1. readDocument does not refuse -1 itself but passes it on to the title and section readers.
int32_t agencyFromAttribute(const QString& value)
{
    if (value == u"MlitAndMoA")
        return 1;
    if (value == u"Mlit")
        return 2;
    if (value == u"MoA")
        return 3;
    if (value == u"Program")
        return 9998;
    if (value == u"Other")
        return 9999;
    return -1;
}

// The agency that a plain document's version implies; 0 for a version that
// is not read.
int32_t agencyFromVersion(int32_t number, bool variant)
{
    switch (number) {
    case 110:
        return 1;
    case 200:
    case 201:
        // Only these two numbers depend on the variant: 200 gives agency 2, and 200 with the
        // variant mark gives 3.
        return variant ? 3 : 2;
    case 210:
    case 300:
        return 1;
    case 400:
        return 2;
    default:
        return 0;
    }
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Readers of outside files end here: whatever goes wrong inside gives false.
template <class F> bool guarded(F&& read)
{
    try {
        return read();
    } catch (...) {
        // The exception is dropped without a message, and whatever read had already stored in the
        // log or document stays there.
        return false;
    }
}

bool readDocument(TBoringLog& log, TXmlData& document, bool expanded, bool headerOnly)
{
    // Cleared before the first check, so that the lists afterwards speak of this document and not
    // of one read earlier.
    ClearErrorLists();
    TXmlNode* root = document.GetRoot()->FindChild(rootName());
    if (!root)
        return ShowErrorMessage(QStringLiteral("'ボーリング情報'がありません"));

    TDoctypeVersion declared;
    if (!ReadDoctypeVersion(document, declared))
        return refuseVersion(nullptr);
    // This has to come before agencyFromVersion, which looks at the variant for 200 and 201 only:
    // a variant 210 would otherwise pass as agency 1.
    if (declared.variant && declared.number != 200 && declared.number != 201) {
        RecordUnreadForm(logKind(), &declared);
        return ShowErrorMessage(QStringLiteral("農林水産省のDTDバージョンとしては異常です"));
    }

    TBoringVersion version(0);
    // The root's own attributes win over the declared number here, although a readable declaration
    // was still needed to get this far. The number is not held against the list in
    // agencyFromVersion, and a missing or non-numeric "version" counts as 400. The flag is raised
    // even when the caller passed false.
    if (root->attributes.GetValue(QStringLiteral("expand")) == u"true") {
        expanded = true;
        version.number =
            platform::toInt32Def(platform::trimControl(root->attributes.GetValue(QStringLiteral("version"))), 400);
        version.agency = agencyFromAttribute(root->attributes.GetValue(QStringLiteral("agency")));
    } else {
        // Without the attribute, expanded keeps the caller's value, so a container document is
        // still read as expanded but takes its version from the declaration.
        const int32_t agency = agencyFromVersion(declared.number, declared.variant);
        if (agency == 0)
            return refuseVersion(&declared);
        version.number = declared.number;
        version.agency = agency;
    }

    // NextChild continues from a cursor kept in the node. The title must be read from the first
    // child and the sections from the one after it, so the rewind comes first and the two reads
    // keep this order.
    root->ResetCursor();
    if (!ReadBedTitle(root->NextChild(), log.Information, version, expanded))
        return false;
    // Stored only after the title was accepted; a refused title leaves the log's earlier version
    // in place.
    log.Version = version;

    if (!headerOnly) {
        // The title left the root's cursor on "標題情報"; the log body follows.
        if (!ReadBoringLogSections(root->NextChild(), log.Records, version, expanded))
            return false;
    }

    // This also runs for a header-only reading, and a document without the element is still a
    // success.
    if (expanded) {
        if (const TXmlNode* addOns = root->FindChild(QStringLiteral("AddOns")))
            TAdditionalDataManager::GetInstance()->StoreNode(*addOns, log.AdditionalData);
    }
    return true;
}

// An entry that inflates past the ceiling is told apart: its parse would
// take gigabytes, and the user should know why the log is not read.
// Recorded as a limit, so that the refusal says the file is past what the
// reader handles rather than wrong.
bool readNewestEntry(const TBdfFile& container, QIODevice& text)
{
    bool tooLarge = false;
    if (container.ReadEntry(container.newest, text, &tooLarge))
        return true;
    if (tooLarge)
        return AddLimitMessage(
            QStringLiteral("BDFファイルの文書は展開すると大きすぎるため読み込めません(読み込めるのは %1 までです)")
                .arg(platform::sizeLimitText(TBdfFile::kMaxInflatedBytes)));
    return AddErrorMessage(QStringLiteral("BDFファイルのデータが壊れています"));
}

bool loadXml(const QString& path, TXmlData& document, bool& fromContainer, bool asXml)
{
    fromContainer = false;
    const QString extension = BedFileExtension(path);
    // Both comparisons ignore case: "a.Xml" and "a.BDFDBG" are plain XML. A name without a dot has
    // an empty extension and is opened as a container.
    if (extension.toUpper() == u".XML" || asXml || extension.toLower() == u".bdfdbg")
        return LoadXmlFromFile(path, document, XmlEncodingNone);
    return LoadNewestContainerEntry(path, document, fromContainer);
}

} // namespace

// Has no guard of its own, so an exception from the container or the parser reaches the caller;
// loadXml is only called inside guarded.
bool LoadNewestContainerEntry(const QString& path, TXmlData& document, bool& fromContainer)
{
    fromContainer = false;
    TRefusalNotice notice(path);
    TBdfFile container;
    if (!container.OpenFile(path))
        return notice.Tell(false);
    fromContainer = true;
    // A path that names no file also ends here, because OpenFile accepts it with no entries;
    // fromContainer is already true by then.
    if (container.newest < 0)
        return notice.Tell(AddErrorMessage(QStringLiteral("BDFファイルに日付のあるデータがありません")));
    QBuffer text;
    // ReadEntry writes the inflated text into the buffer and rewinds it, so the parser below reads
    // the same buffer from its start.
    text.open(QIODevice::ReadWrite);
    if (!readNewestEntry(container, text))
        return notice.Tell(false);
    return notice.Tell(LoadXmlFromStream(text, document, XmlEncodingNone));
}

// The virtual destructor makes the class polymorphic, which the dynamic_cast in LinkCorePhotoFile
// depends on.
TBasicBedState::~TBasicBedState() = default;

QString BedFileExtension(const QString& path)
{
    const QString name = platform::deliveredFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

bool LoadBedXml(const QString& path, TXmlData& document, bool& fromContainer, bool asXml)
{
    TRefusalNotice notice(path);
    // The guard sits inside Tell, so an exception has already become false when the notice hears
    // the result.
    return notice.Tell(guarded([&] { return loadXml(path, document, fromContainer, asXml); }));
}

bool LoadBedXmlFile(const QString& path, TXmlData& document, bool& fromContainer)
{
    return LoadBedXml(path, document, fromContainer, false);
}

bool ReadBedDocument(TBoringLog& log, TXmlData& document, bool expanded, bool headerOnly)
{
    return guarded([&] { return readDocument(log, document, expanded, headerOnly); });
}

bool LoadBedDocument(const QByteArray& source, TBoringLog& log, bool fromContainer)
{
    return guarded([&] {
        TXmlData document;
        QBuffer text;
        if (fromContainer) {
            TBdfFile container;
            // With no path there is no notice here, and a container without a dated entry gives
            // false without adding a message.
            if (!container.OpenStream(source) || container.newest < 0)
                return false;
            text.open(QIODevice::ReadWrite);
            if (!readNewestEntry(container, text))
                return false;
        } else {
            // QBuffer ignores setData once it is open, so the bytes go in first.
            text.setData(source);
            text.open(QIODevice::ReadWrite);
        }
        if (!LoadXmlFromStream(text, document, XmlEncodingNone))
            return false;
        return readDocument(log, document, fromContainer, false);
    });
}

QString ResolveCorePhotoLink(const QString& containerPath, const QString& link)
{
    const QString trimmed = platform::trimControl(link);
    if (trimmed.isEmpty())
        return {};
    const QString containerDir = QFileInfo(containerPath).absolutePath();
    QDir above(containerDir);
    // For a container in /d/BORING/DATA the delivery folder is /d/BORING, so a link "../PIC/a.jpg"
    // can still be reached. cdUp moves the directory only when the name matched; if it fails, the
    // container's folder is used.
    const bool inDataFolder = above.dirName().compare(u"DATA", Qt::CaseInsensitive) == 0 && above.cdUp();
    const QString deliveryDir = inDataFolder ? above.absolutePath() : containerDir;

    // The link is never tested as it stands: a relative one would be taken
    // from the working folder and an absolute one from anywhere on the disk.
    if (!platform::isAbsoluteDeliveredPath(trimmed)) {
        const QString inside = platform::resolveDeliveredPathWithin(deliveryDir, containerDir, trimmed);
        if (isFile(inside))
            return inside;
    }
    const QString name = platform::deliveredFileName(trimmed);
    // These two names stand for folders, so a link ending in ".." has no file name to look for
    // beside the container.
    if (name != u"." && name != u"..") {
        const QString beside = platform::resolveDeliveredPath(containerDir, name);
        if (isFile(beside))
            return beside;
    }
    ShowErrorMessage(QStringLiteral("関連付けされたコア写真データファイルが見つかりませんでした"));
    return {};
}

bool LinkCorePhotoFile(const QString& path, TBoringLog& log, bool headerOnly, const TBasicBedState* state)
{
    // A section reader's refusal goes to the error list only.
    TRefusalNotice notice(path);
    return notice.Tell(guarded([&] {
        bool asXml = false;
        if (state && state->version == 100) {
            // The version number alone does not prove the type, since a caller can build the base
            // class with 100; such a state leaves asXml false.
            if (const auto* state100 = dynamic_cast<const TBedState100*>(state))
                asXml = state100->asXml;
        }
        TXmlData document;
        bool fromContainer = false;
        if (!loadXml(path, document, fromContainer, asXml))
            return false;
        if (!readDocument(log, document, fromContainer, headerOnly))
            return false;
        if (fromContainer && !headerOnly) {
            TXmlNode* root = document.GetRoot()->FindChild(rootName());
            const TXmlNode* link = root ? root->FindChild(QStringLiteral("core_data_file")) : nullptr;
            // A link that cannot be resolved stores the empty text and the reading still succeeds.
            // When the element is absent, the field keeps what it held before.
            if (link)
                log.CorePhotoFile = ResolveCorePhotoLink(path, link->text);
        }
        return true;
    }));
}

bool LoadBedFile(const QString& path, TBoringLog& log)
{
    return LinkCorePhotoFile(path, log, false, nullptr);
}

} // namespace quarn
