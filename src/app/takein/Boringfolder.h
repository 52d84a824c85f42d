#pragma once
// Take-in of a delivered BORING folder by its index file (normally
// "BORING.XML") into the working copy of the document's take-in
// transaction: per boring its exchange file read into a boring log, its site
// found or made, the exchange file and the log PDF stored, and the log taken
// into the site; then the "TEST" folder; then every organized test takes in
// from the stored originals.
//
// Every name the index gives is looked up only inside the index file's
// folder (then, by its file name, in "DATA"): an absolute name or one that
// climbs out counts as missing, and nothing is ever looked up in the current
// folder.
//
// A delivery counts as taken in before when the document has a project of
// its name whose stored index entry is in the archive; only then is the
// re-read question asked, once for the whole delivery.
//
// A delivery that names no survey (neither its first log nor its index) is a
// project of its own, named by its works name or else by its folder
// (OwnProjectName): two such deliveries never meet in one project, and no
// question names an empty project.

#include <QString>
#include <QStringList>
#include <cstdint>

class TDataManager;
class TProject;

namespace takein {

// What was left out (missing logs and what went with them, tests whose files
// are missing) is told once, after the take-in, in the load warnings
// (Skiplist.h). An index named BORING.XML none of whose logs could be found
// fails with NoBoringReadMessage.
bool ImportBoringFolder(const QString& indexPath, TDataManager* document);

// The index's file name + "のボーリングを1本も読み込めませんでした" and the
// skip list's lines, at most SkippedTestsShown of them, then "ほか N 件".
QString NoBoringReadMessage(const QString& indexName, const QStringList& skipped);

// Whether the document holds, not deleted, the stored index of the project
// of that name for an index file of that name.
bool WasTakenInBefore(TDataManager* document, const QString& projectName, const QString& indexPath);

// The load warning of a take-in that found the ground-test index in
// TEST/TEST, where a copy put the TEST folder into itself.
QString NestedTestFolderMessage();

// The name of the delivery's folder as the user knows it: the folder holding
// the index, or that folder's parent when it is the delivery's "BORING"
// folder (any letter case); the index's own name at the top of a drive.
QString DeliveryFolderName(const QString& indexPath);

// The project name of a delivery that names no survey: the works name when
// given, else DeliveryFolderName. When a project of that name holds another
// index than this one (or none), it is another delivery's: the first of
// "name (2)", "name (3)", ... that is free or holds this very index.
QString OwnProjectName(TDataManager* document, const QString& indexPath, const QString& worksName);

// Whether the project keeps, not deleted, an index of that file name.
bool KeepsAnIndex(TDataManager* document, const TProject* project, const QString& indexName);

// The exchange file an index entry names: the path inside the index folder,
// else its file name inside "DATA"; empty when neither exists or the name is
// refused.
QString ResolveExchangeFile(const QString& indexFolder, const QString& name);
// Whether the name leads, where ResolveExchangeFile looks, to something that
// is there but no regular file (a pipe, a device, a folder): such a log is
// named for what it is, not as missing.
bool LeadsToNonRegularFile(const QString& indexFolder, const QString& name);

} // namespace takein
