#pragma once
// Where a soil-laboratory list or a single test sheet belongs when it comes
// from a delivery the document took in already: the project that keeps that
// delivery's files and the site its index names for the file. A delivery is
// known by what the project keeps of it byte for byte: the file itself, or
// the ground-test index ("TEST/GRNDTST.XML"), the delivery's index
// ("BORING.XML") or one of its logs ("DATA/BED0001.XML") beside it. Names
// are not trusted for it: a list may name the survey with other spaces than
// the log, or a survey the delivery's project is not named by (a delivery
// naming none is named by its folder).

#include <QString>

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
class TZipFileIo;
}

namespace takein {

struct TDeliveryPlace {
    // Null when no project keeps the delivery.
    TProject* project = nullptr;
    // The site of the delivery's record whose test folder is the file's
    // folder name; null when none is (the caller looks the site up by name).
    TSite* site = nullptr;
};

// path: the list (lying in the delivery's "TEST" folder) or the sheet (in
// a site folder inside it, inSiteFolder true); folderName: the folder its
// header names ("BRG0001").
TDeliveryPlace FindDeliveryPlace(TDataManager* document, const QString& path, const QString& folderName,
                                 bool inSiteFolder);

// The project that holds a part of the delivery whose "BORING" folder is
// deliveryFolder, when the delivery's own index is taken in after its parts
// (or again): a project that keeps the index itself, one of the logs of its
// "DATA" or one of the sheets of its "TEST" site folders byte for byte, else
// the project named by the survey name its own soil-laboratory lists give
// (a list is not kept: the project it made bears that name). Null when none
// does, and never the unnamed project.
TProject* FindDeliveryProject(TDataManager* document, const QString& deliveryFolder);

// Where a single boring log belongs when the document holds its delivery:
// the project and site that keep the log byte for byte; else (site null) a
// project that keeps another log of the same folder, whatever survey name
// the log writes.
TDeliveryPlace FindLogPlace(TDataManager* document, const QString& logPath);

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
    explicit TGroundTestFolders(const QString& testFolder);
    // Of the delivery the sheet (or list, inSiteFolder false) lies in, when
    // it lies in a "TEST" folder.
    static TGroundTestFolders OfSheet(const QString& path, bool inSiteFolder);
    bool IsRead() const { return read_; }
    bool IsBoringFolder(const QString& folderName) const;
    // Upper case; empty when the index names no folder for the log.
    QString FolderOfLog(const QString& logPath) const;

private:
    bool read_ = false;
    QHash<QString, bool> boringFolder_;
    QHash<QString, QString> folderOfLog_;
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
