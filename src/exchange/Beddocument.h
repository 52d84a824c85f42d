#pragma once
// A boring-log exchange document from file or stream to a filled boring log:
// the file kind by extension (".XML" plain XML, ".bdfdbg" plain XML, anything
// else a .BDF container whose newest entry is inflated), the root element
// "ボーリング情報", the format version and agency from the document type
// declaration or from the document's own attributes (expand="true" with
// "version" and "agency": the program's extended form), then the title and
// the log sections, and for container documents the link to a core-photo
// data file.
//
// Refusals show a message box and give false: "'ボーリング情報'がありません",
// "農林水産省のDTDバージョンとしては異常です" (an "N" variant of another version
// than 200 or 201) and "現在読み込み可能なバージョンではありません" (no usable
// declaration, or a version that is not read); the refusal that names the
// file is then headed by the declared version (or its absence) rather than
// by a fault of the content. A container that cannot be
// opened or holds no dated entry gives false quietly. The boring log is the
// caller's and keeps what was read, also after a failure. Nothing here
// throws; a failure inside a reader is caught at its entry point and gives
// false.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace quarn {

class TBoringLog;
class TXmlData;

// State that a caller may hand to the file entry.
class TBasicBedState {
public:
    explicit TBasicBedState(int32_t stateVersion) : version(stateVersion) {}
    virtual ~TBasicBedState();
    int32_t version;
};

// Version 100: asXml reads a file as plain XML whatever its extension.
class TBedState100 : public TBasicBedState {
public:
    explicit TBedState100(bool readAsXml = false) : TBasicBedState(100), asXml(readAsXml) {}
    bool asXml;
};

// Loads the file into document by its kind. fromContainer tells whether the
// text came out of a .BDF container (never for a file read as XML).
bool LoadBedXml(const QString& path, TXmlData& document, bool& fromContainer, bool asXml);
bool LoadBedXmlFile(const QString& path, TXmlData& document, bool& fromContainer);
// Opens path as a .BDF container and parses its newest entry into document.
// fromContainer is true once the container opened. False when it does not
// open, holds no entry, or the entry cannot be inflated or parsed.
bool LoadNewestContainerEntry(const QString& path, TXmlData& document, bool& fromContainer);

// Clears the error lists, checks root and version, reads the title and,
// unless headerOnly, the log sections; an expanded document's "AddOns"
// element goes to the log's additional data.
bool ReadBedDocument(TBoringLog& log, TXmlData& document, bool expanded, bool headerOnly = false);

// The whole file's bytes (a plain document, or a container when
// fromContainer), parsed and read.
bool LoadBedDocument(const QByteArray& source, TBoringLog& log, bool fromContainer);

// Loads and reads the file; for a container document (and unless headerOnly)
// resolves its "core_data_file" link into log.CorePhotoFile. True when the
// file was read, whatever became of the link.
bool LinkCorePhotoFile(const QString& path, TBoringLog& log, bool headerOnly, const TBasicBedState* state);
// The take-in's entry: LinkCorePhotoFile without header-only and state.
bool LoadBedFile(const QString& path, TBoringLog& log);

// The core-photo link of the container at containerPath, resolved inside the
// delivery folder: the container's folder, or the folder above it when the
// container lies in a folder named DATA. A relative link ("\" or "/", any
// letter case, ".." within that folder) is taken when it names an existing
// file; otherwise, and for an absolute link, the file of the link's name
// beside the container. Found: the on-disk path. Found nowhere: one message
// box "関連付けされたコア写真データファイルが見つかりませんでした" and the empty
// text. An empty link gives the empty text without a test.
QString ResolveCorePhotoLink(const QString& containerPath, const QString& link);

// The extension of the path's file name from its last ".", the dot included;
// empty without one.
QString BedFileExtension(const QString& path);

} // namespace quarn
