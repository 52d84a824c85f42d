#pragma once
// The index "BORING.XML" of a BORING folder: one record for the delivery and
// one entry per boring. The file is plain XML when its extension is ".XML"
// (any letter case), otherwise the newest entry of a .BDF container, which
// makes the index extended. Index versions 120, 130, 140, 150 and 200 ("N"
// variants of 130 and 140), or any version of an extended index (expand="true"
// with "version" and "agency" on the root).
//
// A file that cannot be loaded or parsed gives false without a message of its
// own; the content groups never fail the load. Nothing here throws.

#include <QString>

namespace quarn {

class TBedManagerSubData;
class TXmlData;

// Reads the index at path into index (created empty by the caller). False,
// after its message box, for a file without the root "BORING"
// ("'BORING'がありません"), an "N" variant of another version than 130 or 140
// ("農林水産省のDTDバージョンとしては異常です"), or a plain index whose
// declaration gives no version that is read, or none at all
// ("現在読み込み可能なバージョンではありません"); for the version refusals the
// box that names the file is headed by the version declared (or its
// absence). In extended indexes the log
// file of every entry is looked up inside the index's folder (any letter
// case, "\" or "/"), else by its file name beside the index; found, it is
// replaced by the path on disk; entries whose file is found nowhere are
// reported together in one message box, and the load still succeeds. A
// caller that names each missing log itself passes tellMissingLogs false
// (the entries' FileNameFound tell which): the box is not shown then.
bool LoadBoringXml(const QString& path, TBedManagerSubData& index, bool tellMissingLogs = true);

// Loads the index file into document; fromContainer tells whether it came
// out of a container.
bool LoadBmdFile(const QString& path, TXmlData& document, bool& fromContainer);

} // namespace quarn
