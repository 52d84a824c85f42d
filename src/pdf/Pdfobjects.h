#pragma once
// The objects of one PDF file while it is built. Every piece of an object (a
// dictionary, then for a stream object its stream) writes its text into its
// own buffer as entries are added and is closed once; the file writer copies
// the closed pieces into the output buffer and notes each object's offset for
// the cross-reference table. Every line ends with CR LF. Failures are
// reported by false, 0 or an empty pointer; nothing here shows a message.

#include "pdf/Pdfbuffer.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace quarn::pdf {
class TBasicFontSet;
}

namespace quarn::pdf::build {

using PdfName = QByteArray;

extern const PdfName kRoot, kInfo, kSize, kType, kSubtype, kCatalog, kParent, kPage, kPages, kKids, kCount, kFont,
    kLength;
extern const QByteArray kEndobj;

class PdfObject;
class PdfDocument;
class PdfPages;

// Refusal of a compression mode the writer does not offer (mode 1).
class EPdfCompressionMode : public std::invalid_argument {
public:
    EPdfCompressionMode() : std::invalid_argument("PDF compression mode 1 is not supported") {}
};

// Value texts.
QByteArray NameText(const QByteArray& name);
QByteArray ReferenceText(const PdfObject& object);
// "(" bytes ")" with "(", ")", "\" escaped and CR written as "\r": a reader
// takes a bare CR inside a literal string as LF, which would change UTF-16
// text strings whose bytes hold 0x0D.
QByteArray LiteralText(const QByteArray& bytes);

// Array texts: "[" elements separated by one blank "]".
QByteArray BeginArray();
void AppendName(QByteArray& array, const QByteArray& name);
void AppendInt(QByteArray& array, std::int64_t value);
void AppendReal(QByteArray& array, double value);
void AppendRef(QByteArray& array, const PdfObject& object);
void CloseArray(QByteArray& array);

class TBasicSubobject {
public:
    TBasicSubobject();
    virtual ~TBasicSubobject();
    // Closes an open piece (Finish); on a closed piece, true while it still
    // holds bytes.
    bool Close();
    bool IsClosed() const { return closed_; }
    // Closes, then moves the bytes into output and adds them to the running
    // offset. Fails for 0 bytes, for an offset that would pass 2^32 - 1 and
    // when output cannot take the bytes.
    bool WriteTo(TBuffer& output, std::uint32_t& offset);
    std::uint32_t Size() const { return text_.Size(); }
    QByteArray Text() const { return text_.Bytes(); }

protected:
    // Writes the closing text; bytes in the text buffer, 0 on failure.
    virtual std::uint32_t Finish() = 0;
    TBuffer text_;
    bool closed_ = false;
};

class PdfDictionary : public TBasicSubobject {
public:
    explicit PdfDictionary(const QByteArray& indent = {});
    ~PdfDictionary() override;

    bool AddName(const QByteArray& key, const QByteArray& name);
    bool AddInt(const QByteArray& key, std::int32_t value);
    bool AddUInt(const QByteArray& key, std::uint32_t value);
    bool AddReal(const QByteArray& key, double value);
    bool AddLiteral(const QByteArray& key, const QByteArray& bytes);
    bool AddArray(const QByteArray& key, QByteArray array);
    bool AddRef(const QByteArray& key, const PdfObject* object);
    bool AddRef(const QByteArray& key, const std::shared_ptr<PdfObject>& object) { return AddRef(key, object.get()); }
    // A text string: UTF-16BE with FE FF as a literal string. False (nothing
    // written) for an empty text.
    bool AddText(const QByteArray& key, const QString& text);
    // The closed sub-dictionary's text after the key.
    bool AddDictionary(const QByteArray& key, PdfDictionary& sub);
    std::shared_ptr<PdfDictionary> NewSubDictionary() const;
    // Removes the closing line of a closed dictionary so entries can follow.
    void Reopen();
    const QByteArray& Indent() const { return indent_; }

protected:
    std::uint32_t Finish() override;

private:
    bool AddEntry(const QByteArray& key, const QByteArray& value);
    QByteArray indent_;
};

class PdfStream : public TBasicSubobject {
public:
    explicit PdfStream(PdfDictionary* dictionary);
    ~PdfStream() override;
    bool WriteLine(const QByteArray& line);
    // Mode 2: "Filter" /FlateDecode and the data deflated; 0 and others: as
    // is; 1 throws EPdfCompressionMode.
    bool SetCompression(int mode);
    TBuffer& Data() { return data_; }

protected:
    std::uint32_t Finish() override;

private:
    TBuffer data_;
    PdfDictionary* dictionary_;
};

struct PdfXrefEntry {
    std::uint32_t number = 0;
    std::uint32_t offset = 0;
};

class PdfObject {
public:
    PdfObject();
    virtual ~PdfObject();
    virtual bool Write(TBuffer& output, std::vector<PdfXrefEntry>& entries, std::uint32_t& offset);

    std::shared_ptr<PdfDictionary> NewDictionary();
    std::shared_ptr<PdfStream> NewStream();
    bool CloseAll();

    std::uint32_t Number() const { return number_; }
    std::uint32_t Generation() const { return generation_; }
    void SetNumber(std::uint32_t number) { number_ = number; }
    const std::vector<std::shared_ptr<TBasicSubobject>>& Pieces() const { return pieces_; }
    // The first piece when it is a dictionary.
    PdfDictionary* Dictionary() const;

protected:
    bool WriteSelf(TBuffer& output, std::vector<PdfXrefEntry>& entries, std::uint32_t& offset);
    std::vector<std::shared_ptr<TBasicSubobject>> pieces_;

private:
    std::uint32_t number_ = 0;
    std::uint32_t generation_ = 0;
};

class PdfPage;

class PdfContent : public PdfObject {
public:
    explicit PdfContent(PdfPage* page) : page_(page) {}
    PdfPage* Page() const { return page_; }

private:
    PdfPage* page_;
};

class PdfGraphicContent : public PdfContent {
public:
    using PdfContent::PdfContent;
};

class PdfFont : public PdfObject {
public:
    PdfFont(std::shared_ptr<TBasicFontSet> fontSet, PdfDocument* document);
    ~PdfFont() override;
    bool Write(TBuffer& output, std::vector<PdfXrefEntry>& entries, std::uint32_t& offset) override;
    QByteArray ResourceName() const;
    bool Prepare(int compressionMode);
    std::shared_ptr<PdfObject> NewObject();

    std::uint32_t ResourceNumber() const { return resourceNumber_; }
    void SetResourceNumber(std::uint32_t number) { resourceNumber_ = number; }
    const std::shared_ptr<TBasicFontSet>& FontSet() const { return fontSet_; }
    const std::vector<std::shared_ptr<PdfObject>>& Objects() const { return objects_; }

private:
    std::uint32_t resourceNumber_ = 0;
    std::shared_ptr<TBasicFontSet> fontSet_;
    PdfDocument* document_;
    std::vector<std::shared_ptr<PdfObject>> objects_;
};

class TBasicPdfTree : public PdfObject {
public:
    TBasicPdfTree(PdfObject* parent, PdfDocument* document) : parent_(parent), document_(document) {}
    bool AddKid(const std::shared_ptr<PdfObject>& object);
    std::size_t KidCount() const { return kids_.size(); }
    std::shared_ptr<PdfObject> Kid(std::size_t index) const { return kids_.at(index); }

protected:
    PdfObject* parent_;
    PdfDocument* document_;
    std::vector<std::shared_ptr<PdfObject>> kids_;
};

class PdfPage : public TBasicPdfTree {
public:
    PdfPage(PdfPages* parent, PdfDocument* document);
    ~PdfPage() override;
    bool Write(TBuffer& output, std::vector<PdfXrefEntry>& entries, std::uint32_t& offset) override;
    // MediaBox [0 0 width height]; "Rotate" when rotation is a non-zero
    // multiple of 90, false for any other rotation (after the MediaBox).
    bool SetMediaBox(double width, double height, std::uint32_t rotation);
    // The font's resource number; 0 on failure.
    std::uint32_t UseFont(const std::shared_ptr<PdfFont>& font);
    std::shared_ptr<PdfGraphicContent> NewGraphicContent();
    const std::vector<std::shared_ptr<PdfFont>>& Fonts() const { return fonts_; }

private:
    std::shared_ptr<PdfDictionary> dictionary_;
    bool procSet_[5] = {true, true, true, true, true}; // PDF, Text, ImageB, ImageC, ImageI
    std::vector<std::shared_ptr<PdfFont>> fonts_;
};

class PdfPages : public TBasicPdfTree {
public:
    using TBasicPdfTree::TBasicPdfTree;
    bool Write(TBuffer& output, std::vector<PdfXrefEntry>& entries, std::uint32_t& offset) override;
    std::shared_ptr<PdfPage> NewPage();
};

class PdfRoot : public PdfObject {
public:
    explicit PdfRoot(PdfDocument* document);
    ~PdfRoot() override;
    bool Write(TBuffer& output, std::vector<PdfXrefEntry>& entries, std::uint32_t& offset) override;
    void SetPageLayout(std::int32_t layout) { pageLayout_ = layout; }
    void SetPageMode(std::int32_t mode) { pageMode_ = mode; }
    const std::shared_ptr<PdfPages>& Pages() const { return pages_; }

private:
    PdfDocument* document_;
    std::shared_ptr<PdfPages> pages_;
    // Optional objects in writing order: PageLabels, Names, Dests,
    // ViewPreferences, Outlines, Threads, OpenAction, URI, StructTreeRoot.
    // Nothing fills them.
    std::shared_ptr<PdfObject> optional_[9];
    std::int32_t pageLayout_ = 0;
    std::int32_t pageMode_ = 0;
};

class PdfFontList {
public:
    explicit PdfFontList(PdfDocument* document) : document_(document) {}
    // The font object of this set (by identity), registered when new.
    std::shared_ptr<PdfFont> GetFont(const std::shared_ptr<TBasicFontSet>& fontSet);
    bool WriteAll(TBuffer& output, std::vector<PdfXrefEntry>& entries, std::uint32_t& offset, int compressionMode);
    const std::vector<std::shared_ptr<PdfFont>>& Fonts() const { return fonts_; }

private:
    std::uint32_t nextResourceNumber_ = 1;
    PdfDocument* document_;
    std::vector<std::shared_ptr<PdfFont>> fonts_;
};

class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Gives the object the next number; false for no object, one that has a
    // number already, or when numbers have run out.
    bool AssignNumber(PdfObject* object);
    void SetInfo(const QString& title, const QString& author, const QString& subject, const QString& keywords);
    const std::shared_ptr<PdfRoot>& Root() const { return catalog_; }
    PdfFontList& Fonts() { return fonts_; }
    std::shared_ptr<PdfObject> MakeInfo();
    // The whole file into output (emptied first). Once per document.
    bool Write(TBuffer& output, std::uint32_t version, std::int32_t compressionMode);

    // Only for tests of the numbering limit.
    void SetNextNumberForTest(std::uint32_t next) { nextNumber_ = next; }

private:
    std::uint32_t nextNumber_ = 1;
    std::shared_ptr<PdfRoot> catalog_;
    QString title_, author_, subject_, keywords_;
    PdfFontList fonts_;
};

// Writes bytes through the running offset with the 32-bit check.
bool WriteCounted(TBuffer& output, std::uint32_t& offset, const QByteArray& bytes);

} // namespace quarn::pdf::build
