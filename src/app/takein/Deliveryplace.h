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

class TDataManager;
class TProject;
class TSite;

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

} // namespace takein
