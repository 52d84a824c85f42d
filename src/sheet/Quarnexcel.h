#pragma once
// The lowest layer of the workbook (xlsx) package editor: an opened archive,
// one archive entry held in memory, an XML part of the package, its
// relationships part, and the path and cell-name helpers the parts share.
//
// Conventions of the whole editor:
// - every step answers a bool;
// - a failed step inside an open or a save throws EPackageFailure, which
//   TExcelFile::Open and TExcelFile::Save turn into false (nothing else
//   throws out of the editor);
// - entry names are compared exactly, use "/" and carry no leading slash;
//   content-type part names carry one.

#include "dataio/Xmldocument.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace quarn {
class TZipFileIo;
}

namespace quarn::excel {

class TInnerFileContainer;
class TRelFile;

// Abandons a whole open or save; carries nothing.
struct EPackageFailure {};
[[noreturn]] void RaisePackageFailure();

// An archive opened on a file, or a fresh one that a save fills. Copies share
// the archive object. The entry names are a snapshot taken when the wrapper is
// made from an archive.
class TQZipFile {
public:
    TQZipFile() = default;
    explicit TQZipFile(std::shared_ptr<TZipFileIo> archive);
    TQZipFile(const TQZipFile& other) = default;
    // Closes the archive the target held (unless assigned to itself), then
    // takes the other's archive, name and entry names.
    TQZipFile& operator=(const TQZipFile& other);
    virtual ~TQZipFile();

    bool Contains(const QString& name) const { return names_.contains(name); }
    TZipFileIo* GetZip() const { return zip.get(); }
    const QStringList& EntryNames() const { return entryNames; }

    std::shared_ptr<TZipFileIo> zip;
    QString name;
    QStringList entryNames;

private:
    QSet<QString> names_;
};

// One archive entry in memory.
class TQZipFileStream {
public:
    TQZipFileStream() = default;
    TQZipFileStream(const TQZipFileStream&) = delete;
    TQZipFileStream& operator=(const TQZipFileStream&) = delete;
    virtual ~TQZipFileStream();

    // False, with nothing changed, for a name the archive does not list
    // (exact case). Otherwise entryName becomes the name and the bytes are
    // read whole; false when they cannot be (a damaged entry).
    virtual bool ReadFromZip(const QString& name, TQZipFile& zip);
    // Adds the bytes as a new entry; false when the name is already held or
    // the archive refuses it.
    virtual bool WriteToZip(const QString& name, TQZipFile& zip);
    // Takes the other's entry name and appends its bytes.
    virtual bool Assign(const TQZipFileStream& other);

    const QByteArray& GetStream() const { return stream; }

    QString entryName;
    QByteArray stream;
};

// An XML part: bytes, the parsed document (a root without children counts as
// not loaded) and the Type of the relationship that reached it.
class TInnerFile : public TQZipFileStream {
public:
    TInnerFile() = default;
    ~TInnerFile() override;

    virtual void Clear();
    // Reads and parses the entry; after a failure the previous document stays.
    virtual bool Load(const QString& name, TQZipFile& zip);
    // A document without children writes nothing and answers true; otherwise
    // it is serialised (UTF-8, short empty elements) and written.
    virtual bool Save(const QString& name, TQZipFile& zip);
    virtual bool ParseXml(TXmlData& document);

    // Bytes, document and relationship type of other; with a number the
    // entry name then takes that number (Renumber).
    bool CopyFile(const TInnerFile& other);
    bool CopyFile(const TInnerFile& other, int number);
    // sheet1.xml with 4 gives sheet4.xml: the trailing digits of the first
    // dot-separated segment of the file name are replaced.
    void Renumber(int number);

    bool IsLoaded() const { return xml.GetRoot()->GetCount() > 0; }

    TXmlData xml;
    QString relationshipType;
};

// Folder (with its trailing "/") and file name of an entry path; both empty
// for a path without "/".
void SplitPartPath(const QString& path, QString& fileName, QString& folder);
// Spreadsheet column names from column 0: A ... Z, AA ... ZZ, AAA ... XFD
// (16383). Columns outside 0 to 16383 give the empty text.
QString ColumnName(int column);
// ColumnName (column) followed by row + 1.
QString CellName(int column, int row);

// The highest column and row indexes a worksheet can hold.
constexpr int MaxSheetColumns = 16384;
constexpr int MaxSheetRows = 1048576;

// One relationship an owner part keeps: the number N of "rIdN" (0 none), the
// target's index in the container of its kind (-1 none), and the
// relationships part it belongs to.
struct TRelItem {
    int id = 0;
    int index = -1;
    TRelFile* rels = nullptr;

    TRelItem() = default;
    TRelItem(int id_, int index_, TRelFile* rels_) : id(id_), index(index_), rels(rels_) {}
    TRelItem(const TRelItem& other) = default;
    // Copies id and index; rels stays the target's own.
    TRelItem& operator=(const TRelItem& other)
    {
        id = other.id;
        index = other.index;
        return *this;
    }
};

// A relationships part ("_rels/....rels") and the highest relationship number
// in use.
class TRelFile {
public:
    TRelFile() = default;
    TRelFile(const TRelFile&) = delete;
    TRelFile& operator=(const TRelFile&) = delete;
    virtual ~TRelFile() = default;

    virtual bool Load(const QString& name, TQZipFile& zip);
    // Nothing loaded: writes nothing and answers true.
    virtual bool Save(const QString& name, TQZipFile& zip);
    void Assign(const TRelFile& other);

    // Reads one Relationship element: id from "rIdN" (0 when not of that
    // form, and then true without looking further), maxId raised, the Type
    // and its last "/" segment as kind. False for a Type that is empty or
    // holds no "/".
    static bool ReadRelationship(TXmlNode* element, int& id, QString& type, QString& kind, int& maxId);

    // The "Relationships" element, or null.
    TXmlNode* RelationshipsElement();

    // Each readable Relationship of a part's relationships, in order, with
    // its id, Type, kind and Target resolved from the workbook folder. False
    // without a "Relationships" element, for an id that is not positive, or
    // when no id was found; otherwise lastId becomes the highest id.
    using TRelationshipVisit =
        std::function<void(int id, const QString& type, const QString& kind, const QString& path)>;
    bool ReadEachRelationship(const TRelationshipVisit& visit);

    TXmlData xml;
    int lastId = 0;
};

// xl/workbook.xml gives xl/_rels/workbook.xml.rels; an empty path raises the
// package failure.
QString RelsPathOf(const QString& partPath);
// A relationship target as an archive path, relative to a base folder. A
// leading "/" names the package root; "." segments are dropped.
QString ResolvePath(const QString& target, const QString& baseFolder);
// The inverse: the part path relative to the base folder.
QString MakeRelativePath(const QString& partPath, const QString& baseFolder);
// Appends a Relationship (Id, Type, Target in that order) for an item with an
// id above 0 whose index names a part of the container. Always true.
bool AddRelationship(TXmlNode* relationshipsElement, const TRelItem& item, TInnerFileContainer& container,
                     const QString& baseFolder);

// The calculation chain, carried as a parsed XML part.
class TCalcChain : public TInnerFile {};

// The shared string table, written back byte for byte.
class TSharedStrings : public TInnerFile {
public:
    void Clear() override;
    // False also when the document has no "sst" root element.
    bool Load(const QString& name, TQZipFile& zip) override;
    // Writes the bytes read, not the document.
    bool Save(const QString& name, TQZipFile& zip) override;

    TXmlNode* sst = nullptr;
};

} // namespace quarn::excel
