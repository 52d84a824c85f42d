#pragma once
// The workbook keeps its parts by kind in containers; a relationship names
// its target by index. Parts of a kind are numbered 1 to n in index order
// (sheet1.xml at index 0); a copy gets the number n + 1 and the index n.
// Every operation that answers an index answers -1 on failure, with the
// container unchanged.

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace quarn {
class TXmlNode;
}

namespace quarn::excel {

class TInnerFile;
class TSheet;
class TDrawing;

class TInnerFileContainer {
public:
    TInnerFileContainer() = default;
    TInnerFileContainer(const TInnerFileContainer&) = delete;
    TInnerFileContainer& operator=(const TInnerFileContainer&) = delete;
    virtual ~TInnerFileContainer();

    // The index of a held part of the same entry name, else the part
    // appended; -1 for null.
    int Add(std::shared_ptr<TInnerFile> part);
    int Count() const { return int(files.size()); }
    // The index must be valid.
    TInnerFile* GetFile(int index) const { return files[size_t(index)].get(); }
    void Clear();

    // A copy of the part at index under the next number. A copy whose entry
    // name is already held is refused.
    virtual int Duplicate(int index);
    // The same with a part of another container.
    virtual int CopyFrom(TInnerFileContainer& source, int index);

    std::vector<std::shared_ptr<TInnerFile>> files;

protected:
    bool holds(const QString& entryName) const { return byName_.contains(entryName); }
    // Appends without the look-up of Add; -1 when the name is already held.
    int appendNew(std::shared_ptr<TInnerFile> part);

private:
    QHash<QString, int> byName_;
};

// Quotes a sheet name for a reference: between apostrophes when it holds a
// blank, inner apostrophes doubled.
QString QuoteSheetNameIfNeeded(const QString& name);
// Always quoted, inner apostrophes doubled (print areas).
QString QuoteSheetName(const QString& name);

class TChartFileContainer : public TInnerFileContainer {
public:
    // Duplicates the chart; with newSheet, references to oldSheet's name in
    // the copy's parsed document point at newSheet's name.
    virtual int CopyChart(int index, TSheet* newSheet, TSheet* oldSheet);
    // Rewrites the references of every parsed chart. Charts held as bytes
    // keep theirs.
    void RenameSheet(const QString& newName, const QString& oldName);
    // A leaf whose text is oldSheetName followed by "!" gets newSheetName in
    // its place; other texts stay.
    void ReplaceSheetReferences(TXmlNode* node);

    QString newSheetName;
    QString oldSheetName;
};

class TDrawingFileContainer : public TInnerFileContainer {
public:
    TDrawing* GetDrawing(int index) const;
    // A copy of the drawing at index, belonging to sheet and to ownerSheet's
    // package, with copies of its charts.
    virtual int CopyDrawing(int index, TSheet* sheet, TSheet* ownerSheet);
    // The same from another container, for a sheet copy.
    int CopyDrawing(TDrawingFileContainer& source, int index, TSheet* sheet);
};

class TSheetFileContainer : public TInnerFileContainer {
public:
    TSheet* GetSheet(int index) const;
    bool ContainsSheetName(const QString& name) const;
    // A copy of the sheet at index with its related parts (TSheet::CopyFile).
    int Duplicate(int index) override;
};

} // namespace quarn::excel
