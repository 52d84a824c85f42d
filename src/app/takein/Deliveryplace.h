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

class QByteArray;
class TDataManager;
class TProject;
class TSite;

namespace original {
class TProject;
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

// The entry a project record keeps a delivered file under: path is
// relative to the delivery's "BORING" folder ("BORING.XML",
// "TEST/GRNDTST.XML").
QString DeliveredFileEntry(const original::TProject* record, const QString& path);

// Whether the archive keeps exactly the bytes at the entry (none empty, none
// deleted). An entry of another size is refused before it is inflated.
bool ArchiveKeepsBytes(quarn::TZipFileIo* archive, const QString& entry, const QByteArray& bytes);

} // namespace takein
