/*
 * Moves package parts between a zip archive and memory, and works out the names and relationships
 * that tie them together. A load goes from TQZipFile to the raw bytes of TQZipFileStream and on
 * through the XML parser into a document; a save runs the other way. TRelFile keeps only its
 * document, and ReadEachRelationship must run after its Load before lastId describes that
 * document. Shared strings leave this path on saving, since their bytes are written as they stand.
 * An empty path given to RelsPathOf throws.
 */
#include "sheet/Quarnexcel.h"

#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "sheet/Excelcontainer.h"

#include <QBuffer>

namespace quarn::excel {

void RaisePackageFailure()
{
    throw EPackageFailure{};
}

// ---------------------------------------------------------------------------
// TQZipFile

TQZipFile::TQZipFile(std::shared_ptr<TZipFileIo> archive) : zip(std::move(archive))
{
    if (zip) {
        for (const auto& entry : zip->Entries())
            entryNames.append(entry->name);
    }
    // The list keeps the archive's order and the set answers Contains. Neither follows later
    // writes: an entry added by WriteToZip stays unknown to Contains on this wrapper.
    names_ = QSet<QString>(entryNames.begin(), entryNames.end());
}

TQZipFile& TQZipFile::operator=(const TQZipFile& other)
{
    // Without this test an assignment to itself would close the archive it is about to keep.
    if (this == &other)
        return *this;
    if (zip)
        zip->Close(false);
    zip = other.zip;
    name = other.name;
    entryNames = other.entryNames;
    names_ = other.names_;
    return *this;
}

TQZipFile::~TQZipFile() = default;

// ---------------------------------------------------------------------------
// TQZipFileStream

TQZipFileStream::~TQZipFileStream() = default;

bool TQZipFileStream::ReadFromZip(const QString& name, TQZipFile& zip)
{
    if (!zip.Contains(name))
        return false;
    QByteArray bytes;
    bool ok = false;
    try {
        // The archive checks the CRC: a damaged entry fails here instead of
        // handing on corrupt bytes.
        ok = zip.GetZip() && zip.GetZip()->ReadEntry(name, bytes, true);
        // The bytes replace the old ones only after a successful read, whereas entryName below
        // changes even when the read fails.
        if (ok)
            stream = std::move(bytes);
    } catch (...) {
        ok = false;
    }
    entryName = name;
    return ok;
}

bool TQZipFileStream::WriteToZip(const QString& name, TQZipFile& zip)
{
    try {
        return zip.GetZip() && zip.GetZip()->WriteEntry(name, stream, false);
    } catch (...) {
        return false;
    }
}

bool TQZipFileStream::Assign(const TQZipFileStream& other)
{
    entryName = other.entryName;
    stream.append(other.stream);
    return true;
}

// ---------------------------------------------------------------------------
// TInnerFile

TInnerFile::~TInnerFile() = default;

void TInnerFile::Clear()
{
    xml.GetRoot()->ClearChildren();
}

bool TInnerFile::Load(const QString& name, TQZipFile& zip)
{
    if (!ReadFromZip(name, zip))
        return false;
    // Parsing into a separate document keeps xml intact when the text is malformed. ReadFromZip
    // has already replaced entryName and stream by then.
    TXmlData fresh;
    if (!ParseXml(fresh))
        return false;
    xml.Assign(fresh);
    return true;
}

bool TInnerFile::Save(const QString& name, TQZipFile& zip)
{
    if (!IsLoaded())
        return true;
    // The buffer writes straight into stream, so the bytes held before are given up even if
    // serialising fails.
    stream.clear();
    QBuffer buffer(&stream);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    if (!SaveXmlToStream(buffer, xml, XmlEncodingUtf8, true))
        return false;
    buffer.close();
    return WriteToZip(name, zip);
}

bool TInnerFile::ParseXml(TXmlData& document)
{
    QByteArray copy = stream;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    return LoadXmlFromStream(buffer, document, XmlEncodingUtf8);
}

bool TInnerFile::CopyFile(const TInnerFile& other)
{
    if (!TQZipFileStream::Assign(other))
        return false;
    xml.Assign(other.xml);
    relationshipType = other.relationshipType;
    return true;
}

bool TInnerFile::CopyFile(const TInnerFile& other, int number)
{
    if (!CopyFile(other))
        return false;
    Renumber(number);
    return true;
}

// For xl/worksheets/sheet12.xml and 4, the first segment sheet12 loses its two digits and the
// result is xl/worksheets/sheet4.xml. Later segments return unchanged. A path without a slash
// yields no file name and is left alone.
void TInnerFile::Renumber(int number)
{
    QString fileName;
    QString folder;
    SplitPartPath(entryName, fileName, folder);
    if (fileName.isEmpty())
        return;
    QStringList segments = fileName.split(QLatin1Char('.'));
    QString first = segments.first();
    qsizetype end = first.size();
    // isDigit also accepts digits of other scripts; the second test limits the cut to ASCII ones.
    while (end > 1 && first.at(end - 1).isDigit() && first.at(end - 1) < QLatin1Char(0x80))
        --end;
    const QString stem = end > 1 ? first.left(end) : QString();
    QString renamed = stem + QString::number(number);
    for (qsizetype i = 1; i < segments.size(); ++i)
        renamed += QLatin1Char('.') + segments.at(i);
    entryName = folder + renamed;
}

// ---------------------------------------------------------------------------
// Free helpers

void SplitPartPath(const QString& path, QString& fileName, QString& folder)
{
    // The results are cleared before path is read, so neither may be the same string as path.
    fileName.clear();
    folder.clear();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return;
    if (slash == path.size() - 1) {
        folder = path;
        return;
    }
    fileName = path.mid(slash + 1);
    folder = path.left(slash + 1);
}

QString ColumnName(int column)
{
    if (column < 0 || column >= MaxSheetColumns)
        return {};
    // Bijective base 26: A ... Z, AA ... ZZ, AAA ... XFD.
    QString name;
    // There is no zero digit, hence the n - 1 in both steps. Column 27 starts with n = 28:
    // remainder 1 gives B, n becomes 1, remainder 0 gives A, and the name is AB.
    int n = column + 1;
    while (n > 0) {
        const int r = (n - 1) % 26;
        name.prepend(QChar(u'A' + r));
        n = (n - 1) / 26;
    }
    return name;
}

QString CellName(int column, int row)
{
    // The 64-bit sum keeps the highest int row from overflowing. Column 27, row 4 gives AB5; the
    // row is not range-checked.
    return ColumnName(column) + QString::number(qint64(row) + 1);
}

// ---------------------------------------------------------------------------
// Relationships

bool TRelFile::Load(const QString& name, TQZipFile& zip)
{
    // A temporary entry holds the bytes, so only the document outlives the call. lastId keeps its
    // old value until ReadEachRelationship has run.
    TQZipFileStream entry;
    if (!entry.ReadFromZip(name, zip))
        return false;
    QByteArray bytes = entry.stream;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    TXmlData fresh;
    if (!LoadXmlFromStream(buffer, fresh, XmlEncodingUtf8))
        return false;
    xml.Assign(fresh);
    return true;
}

bool TRelFile::Save(const QString& name, TQZipFile& zip)
{
    if (xml.GetRoot()->GetCount() == 0)
        return true;
    TQZipFileStream entry;
    QBuffer buffer(&entry.stream);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    if (!SaveXmlToStream(buffer, xml, XmlEncodingUtf8, true))
        return false;
    buffer.close();
    return entry.WriteToZip(name, zip);
}

void TRelFile::Assign(const TRelFile& other)
{
    xml.Assign(other.xml);
    lastId = other.lastId;
}

TXmlNode* TRelFile::RelationshipsElement()
{
    return xml.GetRoot()->FindChild(QStringLiteral("Relationships"));
}

// Relationships already visited are not taken back when a later one makes the call fail; lastId
// changes only at the successful end.
bool TRelFile::ReadEachRelationship(const TRelationshipVisit& visit)
{
    TXmlNode* relationships = RelationshipsElement();
    if (!relationships)
        return false;
    int maxId = 0;
    for (int i = 0; i < relationships->GetCount(); ++i) {
        TXmlNode* child = relationships->GetChild(i);
        if (child->name != QLatin1String("Relationship"))
            continue;
        int id = 0;
        QString type;
        QString kind;
        // False means skip this element, not stop. Its number has already raised maxId if it was
        // higher, so a skipped relationship keeps its number taken.
        if (!ReadRelationship(child, id, type, kind, maxId))
            continue;
        if (id <= 0)
            return false;
        visit(id, type, kind,
              ResolvePath(child->attributes.GetValue(QStringLiteral("Target")), QStringLiteral("xl/workbook")));
    }
    if (maxId <= 0)
        return false;
    lastId = maxId;
    return true;
}

bool TRelFile::ReadRelationship(TXmlNode* element, int& id, QString& type, QString& kind, int& maxId)
{
    id = 0;
    if (!element)
        return true;
    QString idText = element->attributes.GetValue(QStringLiteral("Id"));
    // rId7 becomes 7. Text that is no number gives id 0 and ends the reading with type and kind
    // untouched.
    idText.remove(QStringLiteral("rId"), Qt::CaseSensitive);
    bool ok = false;
    const int number = idText.trimmed().toInt(&ok);
    id = ok ? number : 0;
    if (id == 0)
        return true;
    if (id > maxId)
        maxId = id;
    type = element->attributes.GetValue(QStringLiteral("Type"));
    if (type.isEmpty())
        return false;
    const QStringList segments = type.split(QLatin1Char('/'));
    if (segments.size() > 1) {
        kind = segments.last();
        return true;
    }
    return false;
}

QString RelsPathOf(const QString& partPath)
{
    // An empty path would otherwise yield _rels/.rels, the relationships of the package itself.
    if (partPath.isEmpty())
        RaisePackageFailure();
    const QStringList segments = partPath.split(QLatin1Char('/'));
    QString result;
    for (qsizetype i = 0; i + 1 < segments.size(); ++i)
        result += segments.at(i) + QLatin1Char('/');
    return result + QStringLiteral("_rels/") + segments.last() + QStringLiteral(".rels");
}

namespace {

QStringList withoutDotSegments(const QStringList& segments)
{
    QStringList kept;
    kept.reserve(segments.size());
    for (const QString& segment : segments) {
        if (segment != QLatin1String("."))
            kept.append(segment);
    }
    return kept;
}

} // namespace

// Each leading .. drops one folder from the end of the base: ../drawings/drawing1.xml from
// xl/worksheets gives xl/drawings/drawing1.xml. Surplus ones stop at the root, and a .. after an
// ordinary segment is copied as it stands.
QString ResolvePath(const QString& target, const QString& baseFolder)
{
    // A target from the package root does not depend on the base.
    if (target.startsWith(QLatin1Char('/')))
        return withoutDotSegments(target.mid(1).split(QLatin1Char('/'))).join(QLatin1Char('/'));
    QStringList base = withoutDotSegments(baseFolder.split(QLatin1Char('/')));
    // A trailing slash leaves an empty last segment, which would use up one .. without leaving a
    // folder.
    while (base.size() > 1 && base.last().isEmpty())
        base.removeLast();
    qsizetype keep = base.size();
    const QStringList parts = withoutDotSegments(target.split(QLatin1Char('/')));
    qsizetype first = 0;
    while (first < parts.size() && parts.at(first) == QLatin1String("..")) {
        if (keep > 0)
            --keep;
        ++first;
    }
    QString result;
    auto append = [&result](const QString& segment) {
        if (!result.isEmpty())
            result += QLatin1Char('/');
        result += segment;
    };
    for (qsizetype i = 0; i < keep; ++i)
        append(base.at(i));
    for (qsizetype i = first; i < parts.size(); ++i)
        append(parts.at(i));
    return result;
}

// Skips the segments both paths share, then climbs once for each remaining base segment:
// xl/drawings/drawing1.xml from xl/worksheets differs at index 1 and gives
// ../drawings/drawing1.xml. The base must not end in a slash, as its empty last segment would
// count as a folder.
QString MakeRelativePath(const QString& partPath, const QString& baseFolder)
{
    QString path = partPath;
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    QString folder = baseFolder;
    if (folder.startsWith(QLatin1Char('/')))
        folder.remove(0, 1);
    const QStringList p = withoutDotSegments(path.split(QLatin1Char('/')));
    const QStringList b = withoutDotSegments(folder.split(QLatin1Char('/')));
    const qsizetype n = std::min(b.size(), p.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (p.at(i) != b.at(i)) {
            QString result;
            for (qsizetype k = i; k < b.size(); ++k)
                result += QStringLiteral("../");
            return result + p.mid(i).join(QLatin1Char('/'));
        }
    }
    return p.mid(n).join(QLatin1Char('/'));
}

bool AddRelationship(TXmlNode* relationshipsElement, const TRelItem& item, TInnerFileContainer& container,
                     const QString& baseFolder)
{
    // An item without a target adds nothing and still counts as success. The range test also
    // guards GetFile below.
    if (!relationshipsElement || item.id <= 0 || item.index < 0 || item.index >= container.Count())
        return true;
    const TInnerFile* part = container.GetFile(item.index);
    TXmlNode* element = relationshipsElement->AddChild(QStringLiteral("Relationship"));
    element->attributes.SetValue(QStringLiteral("Id"), QStringLiteral("rId") + QString::number(item.id));
    element->attributes.SetValue(QStringLiteral("Type"), part->relationshipType);
    element->attributes.SetValue(QStringLiteral("Target"), MakeRelativePath(part->entryName, baseFolder));
    return true;
}

// ---------------------------------------------------------------------------
// Shared strings

void TSharedStrings::Clear()
{
    TInnerFile::Clear();
    // sst points into the document whose children have just been removed.
    sst = nullptr;
}

bool TSharedStrings::Load(const QString& name, TQZipFile& zip)
{
    if (!TInnerFile::Load(name, zip))
        return false;
    // The document has been replaced, so the pointer is looked up anew. Without an sst element the
    // new document still stays.
    sst = xml.GetRoot()->FindChild(QStringLiteral("sst"));
    return sst != nullptr;
}

bool TSharedStrings::Save(const QString& name, TQZipFile& zip)
{
    return WriteToZip(name, zip);
}

} // namespace quarn::excel
