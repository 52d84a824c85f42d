#pragma once
// Where a part of a delivery belongs: every take-in (folder, log, sheet,
// list) asks FindPartPlace which project and site, and why. A delivery is
// known by what the document keeps of it byte for byte: the part itself,
// or the delivery's index ("BORING.XML"), ground-test index
// ("TEST/GRNDTST.XML"), logs ("DATA/BED0001.XML") and site folders' sheets
// beside it on disk. Names come after files: a list may name the survey
// with other spaces than the log, and two deliveries may name one survey.

#include <QString>
#include <QStringList>

#include <QHash>
#include <QList>

class QByteArray;
class QFileInfo;
class TDataManager;
class TProject;
class TSite;

namespace original {
class TBoring;
class TProject;
class TSite;
}
namespace quarn {
class TBoringInfo;
class TTestDataIndex;
class TZipFileIo;
}

namespace takein {

// What kind of part of a delivery is taken in.
enum class ePartKind { folder, log, sheet, list };

// Why a part belongs where it was placed.
enum class ePlaceReason {
    // The document keeps files of the part's delivery byte for byte.
    ownFiles,
    // A sheet away from its delivery: its site holds the same test.
    heldTest,
    // The survey name, into a project that holds nothing of another
    // delivery.
    surveyName,
    // A project of its own, numbered after the survey name.
    ownProject,
    // The part names no survey and nothing of its delivery is held.
    noName,
    // A log with other bytes than the held log of its survey, boring and
    // file name, of the same place: that boring's log corrected, wherever
    // it lies.
    correctedLog,
};

struct TPart {
    ePartKind kind = ePartKind::sheet;
    // The index file, the log, the sheet or the list.
    QString path;
    // The survey name the part writes (for a folder: its first log's, else
    // its index's).
    QString surveyName;
    // A sheet or list: the site folder its header names ("BRG0001"), the
    // site name, sample number, code and depths of its test.
    QString folderName;
    const quarn::TTestDataIndex* summary = nullptr;
    // A log: the boring name it writes, and its header (survey, boring,
    // position and elevation), to know it for a held log corrected. A
    // sheet or list: the site name it writes, to find the boring its
    // delivery names so.
    QString siteName;
    const quarn::TBoringInfo* header = nullptr;
    // A sheet lying in a site folder of a "TEST" folder.
    bool inSiteFolder = false;
};

struct TDeliveryPlace {
    // The project the part joins; null when a new one is made under
    // projectName (empty: the document's unnamed project, or for a folder
    // a name of its own).
    TProject* project = nullptr;
    QString projectName;
    // The site the part's delivery keeps it under (the boring that keeps
    // the log, the site of the sheet's folder, the boring the ground-test
    // index pairs a log with); null when the caller goes by the name.
    TSite* site = nullptr;
    ePlaceReason reason = ePlaceReason::noName;
    // A corrected log: the boring's name alone does not say which it is
    // (another project has a site of that name, or holds the log too), so
    // the question names the project as well.
    bool nameProject = false;
};

// Where a part of a delivery belongs, and why. Evidence in order: the
// delivery's own files kept byte for byte (the part itself, the delivery's
// index, ground-test index, logs, site folders' sheets and lists beside it
// on disk); for a sheet, the held test of the same site name, sample (or
// depths), code and file name; the survey name, into a project that holds
// nothing of another delivery; else a project of its own numbered after
// the name. A list or sheet joining a project of its delivery goes to the
// site of its folder, else to the boring the ground-test index pairs its
// folder with, else (a boring's folder the index pairs with no log) to the
// boring its delivery names as it names its site: by the log the
// delivery's index gives that name, or by the boring's own name. A log with
// other bytes than a held log of the same file name,
// survey and boring, lying at the same place (position and collar
// elevation), is that boring's log corrected: it goes to that boring, also
// where it lies away from its delivery or beside a part of it only. A
// project holds something of another delivery when it keeps
// another index than the part's own, another ground-test index, other
// bytes under the file name of one of the delivery's logs, or (for a part
// lying in its delivery's folders) a log or sheet the delivery lacks that
// is no copy of one of its tests. Names are not
// trusted before files: a list may name the survey with other spaces than
// the log; two deliveries may name one survey.
TDeliveryPlace FindPartPlace(TDataManager* document, const TPart& part);

// Whether the project bears the name a part of the delivery gave it, not
// one the user typed: the survey name one of the delivery's lists gives, or
// that of a sheet the project keeps. The folder coming after its parts
// names the project as it alone would then.
bool BearsANamePartsGave(TDataManager* document, const TProject* project, const TPart& folder);

// The same of a site: a site name the delivery's lists give (read once
// for a take-in with DeliveryListSiteNames), or that of a sheet the site
// keeps.
QStringList DeliveryListSiteNames(const TPart& folder);
bool BearsASiteNamePartsGave(TDataManager* document, const TSite* site, const QStringList& listSiteNames);

// A sheet away from its delivery: the project and site whose held test is
// the sheet's; of several, the one whose held sheet is closest to it
// (Testfiletakein.cpp).
TDeliveryPlace FindHeldTestPlace(TDataManager* document, const QString& path, const quarn::TTestDataIndex& summary);

// What the log take-in says where it leaves a held log as it was, or takes
// a part into a numbered project of its own:
// "'file'は取り込みませんでした。取り込み済みの'boring'の柱状図はそのままです",
// "'file'は、取り込み済みの'name'とは別の納品のため、'numbered'として取り込みました".
QString LogKeptMessage(const QString& file, const QString& boring);
QString OwnProjectMessage(const QString& file, const QString& name, const QString& numbered);
// The folder take-in's word where the user keeps the project as it was:
// "'file'は取り込みませんでした。取り込み済みの'project'はそのままです".
QString DeliveryKeptMessage(const QString& file, const QString& project);

// The borings of one project record by their log's file name, to find the
// site that keeps a delivered log byte for byte: a delivery's index may name
// a boring otherwise than its log ("B1" for "B21-1"), and the log is that
// boring's. Made once for a take-in; a look-up reads the log only when a
// boring keeps one of its name.
class TKeptLogs {
public:
    TKeptLogs(TDataManager* document, const original::TProject* record);
    // The site whose boring keeps the file, or null.
    TSite* SiteKeeping(const QString& logPath) const;

private:
    TDataManager* document_ = nullptr;
    QHash<QString, QList<const original::TBoring*>> byName_;
};

// What the delivery's ground-test index ("GRNDTST.XML" of its "TEST"
// folder) says of its site folders: whether a folder is a boring's (the
// index names a log for it) and the folder of a boring's log. Without an
// index, or for a folder it does not list, a folder "BRGnnnn" is a
// boring's, as the sheets' own folder names say.
class TGroundTestFolders {
public:
    // The folder's "GRNDTST.XML", read once per command.
    explicit TGroundTestFolders(const QString& testFolder);
    // Of the delivery the sheet (or list, inSiteFolder false) lies in, when
    // it lies in a "TEST" folder.
    static TGroundTestFolders OfSheet(const QString& path, bool inSiteFolder);
    bool IsRead() const { return read_; }
    bool IsBoringFolder(const QString& folderName) const;
    // Upper case; empty when the index names no folder for the log.
    QString FolderOfLog(const QString& logPath) const;
    // Upper case; empty when the index names no log for the folder.
    QString LogOfFolder(const QString& folderName) const;

private:
    void read(const QString& testFolder);
    bool read_ = false;
    QHash<QString, bool> boringFolder_;
    QHash<QString, QString> folderOfLog_;
    QHash<QString, QString> logOfFolder_;
};

// Whether a file is a soil-laboratory test list: its root element, found in
// its head (the element names before it are ASCII in every encoding the
// lists come in).
bool IsSoilTestListFile(const QFileInfo& file);

// The project record's boring, else site, whose test folder is the folder
// name (any letter case); null for none and for a name that is no plain
// folder name.
original::TSite* FindRecordOfFolder(const original::TProject* record, const QString& folderName);

// The entry a project record keeps a delivered file under: path is
// relative to the delivery's "BORING" folder ("BORING.XML",
// "TEST/GRNDTST.XML").
QString DeliveredFileEntry(const original::TProject* record, const QString& path);

// Whether the archive keeps exactly the bytes at the entry (none empty, none
// deleted). An entry of another size is refused before it is inflated.
bool ArchiveKeepsBytes(quarn::TZipFileIo* archive, const QString& entry, const QByteArray& bytes);

} // namespace takein
