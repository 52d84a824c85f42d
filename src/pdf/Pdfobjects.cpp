/*
 * Builds PDF objects in memory and writes them with a running byte offset. An object owns a list
 * of pieces, a dictionary and perhaps a stream, each of which collects its text and is closed
 * before it is moved to the output. PdfDocument hands out the object numbers, and pages, contents
 * and fonts take theirs when they are added, so references can be written before their targets.
 * Fonts are shared through PdfFontList and must be prepared before they are written.
 */
#include "pdf/Pdfobjects.h"

#include "pdf/Pdfglue.h"
#include "pdf/Pdfnumber.h"
#include "pdf/Pdfstate.h"
#include "pdf/Pdfstringencoder.h"

namespace quarn::pdf::build {

const PdfName kRoot = "Root", kInfo = "Info", kSize = "Size", kType = "Type", kSubtype = "Subtype",
              kCatalog = "Catalog", kParent = "Parent", kPage = "Page", kPages = "Pages", kKids = "Kids",
              kCount = "Count", kFont = "Font", kLength = "Length";
const QByteArray kEndobj = "endobj";

namespace {
constexpr std::uint64_t kOffsetLimit = 0xFFFFFFFFu;

// The information dictionary's text strings: UTF-16BE, byte-order mark kept.
TStringEncoder& textStringEncoder()
{
    static const std::shared_ptr<TStringEncoder> encoder = MakeStringEncoder(2, 2);
    return *encoder;
}
} // namespace

// The offset moves only after all bytes have arrived, so it keeps matching the output. Empty input
// counts as a failure, and so does a total that would not fit the 32-bit offset.
bool WriteCounted(TBuffer& output, std::uint32_t& offset, const QByteArray& bytes)
{
    if (bytes.isEmpty() || std::uint64_t(offset) + std::uint64_t(bytes.size()) > kOffsetLimit)
        return false;
    if (output.Write(bytes) != std::uint32_t(bytes.size()))
        return false;
    offset += std::uint32_t(bytes.size());
    return true;
}

QByteArray NameText(const QByteArray& name)
{
    return '/' + name;
}

QByteArray ReferenceText(const PdfObject& object)
{
    return FormatUInt(object.Number()) + ' ' + FormatUInt(object.Generation()) + " R";
}

// Parentheses and backslashes would otherwise end or alter the string. A bare CR must be escaped
// because readers turn it into LF, which would damage UTF-16 text: U+010D is stored as the bytes
// 01 0D.
QByteArray LiteralText(const QByteArray& bytes)
{
    QByteArray text;
    text.reserve(bytes.size() + 8);
    text.append('(');
    for (const char b : bytes) {
        if (b == '(' || b == ')' || b == '\\') {
            text.append('\\');
            text.append(b);
        } else if (b == '\r') {
            text.append("\\r");
        } else {
            text.append(b);
        }
    }
    text.append(')');
    return text;
}

QByteArray BeginArray()
{
    return QByteArrayLiteral("[");
}

namespace {
void appendElement(QByteArray& array, const QByteArray& element)
{
    // A length of 1 means that the array holds just its "[", so the first element gets no space
    // before it: "[0", then "[0 0".
    if (array.size() != 1)
        array.append(' ');
    array.append(element);
}
} // namespace

void AppendName(QByteArray& array, const QByteArray& name)
{
    appendElement(array, NameText(name));
}

void AppendInt(QByteArray& array, std::int64_t value)
{
    appendElement(array, FormatInt(value));
}

void AppendReal(QByteArray& array, double value)
{
    appendElement(array, FormatReal(value));
}

void AppendRef(QByteArray& array, const PdfObject& object)
{
    appendElement(array, ReferenceText(object));
}

void CloseArray(QByteArray& array)
{
    // Closing a closed array changes nothing, so AddArray accepts both forms.
    if (!array.endsWith(']'))
        array.append(']');
}

// ---------------------------------------------------------------------------

TBasicSubobject::TBasicSubobject() : text_(1024) {}

TBasicSubobject::~TBasicSubobject() = default;

// Finish runs once for each closing, and 0 from it means failure and leaves the piece open. For a
// piece that is already closed, the result tells whether it still holds text.
bool TBasicSubobject::Close()
{
    if (closed_)
        return text_.Size() > 0;
    if (Finish() == 0)
        return false;
    closed_ = true;
    return true;
}

bool TBasicSubobject::WriteTo(TBuffer& output, std::uint32_t& offset)
{
    if (!closed_ && !Close())
        return false;
    // The size is read before the move, since afterwards the text belongs to the output. The limit
    // is also tested first, so a piece that is too large leaves both output and offset untouched.
    const std::uint32_t size = text_.Size();
    if (size == 0 || std::uint64_t(offset) + size > kOffsetLimit)
        return false;
    // A checked move: a piece that does not reach the output must not count
    // in the offset, or the cross-reference table would point past objects.
    if (!text_.MoveTo(output))
        return false;
    offset += size;
    return true;
}

// ---------------------------------------------------------------------------

PdfDictionary::PdfDictionary(const QByteArray& indent) : indent_(indent)
{
    // No indent here: a nested dictionary opens on the same line as its key.
    text_.WriteLine("<<");
}

PdfDictionary::~PdfDictionary() = default;

// Entries go in at the end of the text, so the dictionary must be open; one that was closed needs
// Reopen first. Repeated keys are not detected, and the key must already be a valid PDF name.
bool PdfDictionary::AddEntry(const QByteArray& key, const QByteArray& value)
{
    const QByteArray line = indent_ + '/' + key + ' ' + value;
    return text_.WriteLine(line) != 0;
}

bool PdfDictionary::AddName(const QByteArray& key, const QByteArray& name)
{
    return AddEntry(key, NameText(name));
}

bool PdfDictionary::AddInt(const QByteArray& key, std::int32_t value)
{
    return AddEntry(key, FormatInt(value));
}

bool PdfDictionary::AddUInt(const QByteArray& key, std::uint32_t value)
{
    return AddEntry(key, FormatUInt(value));
}

bool PdfDictionary::AddReal(const QByteArray& key, double value)
{
    return AddEntry(key, FormatReal(value));
}

bool PdfDictionary::AddLiteral(const QByteArray& key, const QByteArray& bytes)
{
    return AddEntry(key, LiteralText(bytes));
}

// The array is taken by value, so the closing bracket goes into a copy and the caller's array
// stays open.
bool PdfDictionary::AddArray(const QByteArray& key, QByteArray array)
{
    CloseArray(array);
    return AddEntry(key, array);
}

bool PdfDictionary::AddRef(const QByteArray& key, const PdfObject* object)
{
    if (!object)
        return false;
    return AddEntry(key, ReferenceText(*object));
}

bool PdfDictionary::AddText(const QByteArray& key, const QString& text)
{
    TStringEncoder& encoder = textStringEncoder();
    if (!encoder.Encode(text))
        return false;
    const QByteArray bytes = encoder.Data();
    if (bytes.isEmpty())
        return false;
    return AddEntry(key, LiteralText(bytes));
}

bool PdfDictionary::AddDictionary(const QByteArray& key, PdfDictionary& sub)
{
    if (!sub.IsClosed() && !sub.Close())
        return false;
    const QByteArray head = indent_ + '/' + key + ' ';
    const QByteArray body = sub.Text();
    // Write and not WriteLine, because the text of the closed sub-dictionary already ends with a
    // line break.
    return text_.Write(head + body) != 0;
}

// The caller owns the result, and it is not a piece of any object. It reaches the file only when
// it is passed to AddDictionary.
std::shared_ptr<PdfDictionary> PdfDictionary::NewSubDictionary() const
{
    try {
        return std::make_shared<PdfDictionary>(indent_ + "  ");
    } catch (...) {
        return {};
    }
}

void PdfDictionary::Reopen()
{
    if (!closed_)
        return;
    // With an indent of two spaces this is 2 + 4 = 6 bytes. It must match what Finish writes, or
    // entries added later would land behind a leftover ">>" or lose their own last bytes.
    const std::uint32_t closing = std::uint32_t(indent_.size()) + 4; // indent ">>" CR LF
    if (text_.Size() >= closing)
        text_.SetSize(text_.Size() - closing);
    closed_ = false;
}

std::uint32_t PdfDictionary::Finish()
{
    if (text_.WriteLine(indent_ + ">>") == 0)
        return 0;
    return text_.Size();
}

// ---------------------------------------------------------------------------

PdfStream::PdfStream(PdfDictionary* dictionary) : data_(1024), dictionary_(dictionary) {}

PdfStream::~PdfStream() = default;

bool PdfStream::WriteLine(const QByteArray& line)
{
    return data_.WriteLine(line) != 0;
}

// Mode 2 compresses the data in place and names the filter; mode 1 throws, and other modes leave
// the data as it is. Call it once, after the last data has been added, because a second call with
// mode 2 would compress the compressed bytes again.
bool PdfStream::SetCompression(int mode)
{
    if (mode == 1)
        throw EPdfCompressionMode();
    if (dictionary_)
        dictionary_->Reopen();
    // Text from an earlier closing no longer fits the data, so it is dropped and Finish has to run
    // again.
    text_.Clear();
    closed_ = false;
    if (mode != 2)
        return true;
    const bool filtered = dictionary_ && dictionary_->AddName("Filter", "FlateDecode");
    const bool compressed = CompressBuffer(data_);
    return filtered && compressed;
}

std::uint32_t PdfStream::Finish()
{
    try {
        if (!dictionary_)
            return 0;
        // The dictionary comes before the stream in the object and has usually been closed
        // already. It is opened again to take the Length, which is final only now, after any
        // compression.
        dictionary_->Reopen();
        if (!dictionary_->AddUInt(kLength, data_.Size()) || !dictionary_->Close())
            return 0;
        text_.Clear();
        if (text_.WriteLine("stream") == 0)
            return 0;
        // Writing nothing returns 0, which would look like an error, so an empty stream skips the
        // call and gets Length 0.
        if (data_.Size() > 0 && text_.Write(data_.Data(), data_.Size()) == 0) {
            text_.Clear();
            return 0;
        }
        if (text_.WriteLine("endstream") == 0) {
            text_.Clear();
            return 0;
        }
        return text_.Size();
    } catch (...) {
        text_.Clear();
        return 0;
    }
}

// ---------------------------------------------------------------------------

PdfObject::PdfObject() = default;

PdfObject::~PdfObject() = default;

PdfDictionary* PdfObject::Dictionary() const
{
    if (pieces_.empty())
        return nullptr;
    return dynamic_cast<PdfDictionary*>(pieces_.front().get());
}

std::shared_ptr<PdfDictionary> PdfObject::NewDictionary()
{
    try {
        auto dictionary = std::make_shared<PdfDictionary>();
        pieces_.push_back(dictionary);
        return dictionary;
    } catch (...) {
        return {};
    }
}

// A stream needs a dictionary directly before it. An empty object gets one here and an object with
// just a dictionary uses that; anything else, such as an object that already has a stream, gives
// null.
std::shared_ptr<PdfStream> PdfObject::NewStream()
{
    try {
        PdfDictionary* dictionary = nullptr;
        if (pieces_.empty()) {
            auto made = NewDictionary();
            if (!made)
                return {};
            dictionary = made.get();
        } else if (pieces_.size() == 1) {
            dictionary = dynamic_cast<PdfDictionary*>(pieces_.front().get());
        }
        if (!dictionary)
            return {};
        // The stream holds a plain pointer to the dictionary, which stays valid because pieces_
        // owns both.
        auto stream = std::make_shared<PdfStream>(dictionary);
        pieces_.push_back(stream);
        return stream;
    } catch (...) {
        return {};
    }
}

bool PdfObject::CloseAll()
{
    bool all = true;
    // Goes on after a failure, so the remaining pieces are closed all the same.
    for (const auto& piece : pieces_) {
        if (!piece->Close())
            all = false;
    }
    return all;
}

bool PdfObject::WriteSelf(TBuffer& output, std::vector<PdfXrefEntry>& entries, std::uint32_t& offset)
{
    try {
        // A stream's Length goes into the dictionary written before it, so
        // every piece is complete before the first byte leaves.
        for (const auto& piece : pieces_) {
            if (!piece->IsClosed() && !piece->Close())
                return false;
        }
        // Taken before the "obj" line, because the cross-reference table must point at the object
        // number that opens it.
        const std::uint32_t start = offset;
        if (!WriteCounted(output, offset, FormatUInt(number_) + ' ' + FormatUInt(generation_) + " obj\r\n"))
            return false;
        for (const auto& piece : pieces_) {
            if (!piece->WriteTo(output, offset))
                return false;
        }
        if (!WriteCounted(output, offset, kEndobj + "\r\n"))
            return false;
        // Recorded only after "endobj", so an object that failed halfway gets no table entry.
        entries.push_back({number_, start});
        return true;
    } catch (...) {
        return false;
    }
}

bool PdfObject::Write(TBuffer& output, std::vector<PdfXrefEntry>& entries, std::uint32_t& offset)
{
    return WriteSelf(output, entries, offset);
}

// ---------------------------------------------------------------------------

PdfFont::PdfFont(std::shared_ptr<TBasicFontSet> fontSet, PdfDocument* document)
    : fontSet_(std::move(fontSet)), document_(document)
{
}

PdfFont::~PdfFont() = default;

QByteArray PdfFont::ResourceName() const
{
    return 'F' + FormatUInt(resourceNumber_);
}

// Lets the font set fill this object and ask for further ones through NewObject. It must run
// before Write, and an exception, such as the one for a refused compression mode, ends as false
// here.
bool PdfFont::Prepare(int compressionMode)
{
    try {
        return fontSet_ && fontSet_->BuildFont(*this, compressionMode);
    } catch (...) {
        return false;
    }
}

// The object gets a document number at once, so the font's dictionary can refer to it, and
// objects_ keeps it until Write puts it behind the font.
std::shared_ptr<PdfObject> PdfFont::NewObject()
{
    try {
        auto object = std::make_shared<PdfObject>();
        if (!document_ || !document_->AssignNumber(object.get()))
            return {};
        objects_.push_back(object);
        return object;
    } catch (...) {
        return {};
    }
}

bool PdfFont::Write(TBuffer& output, std::vector<PdfXrefEntry>& entries, std::uint32_t& offset)
{
    if (!WriteSelf(output, entries, offset))
        return false;
    for (const auto& object : objects_) {
        if (!object->Write(output, entries, offset))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

bool TBasicPdfTree::AddKid(const std::shared_ptr<PdfObject>& object)
{
    try {
        // AssignNumber refuses an object that already has a number, so the same object cannot be
        // added twice or hang under two parents.
        if (!object || !document_ || !document_->AssignNumber(object.get()))
            return false;
        kids_.push_back(object);
        return true;
    } catch (...) {
        return false;
    }
}

PdfPage::PdfPage(PdfPages* parent, PdfDocument* document) : TBasicPdfTree(parent, document)
{
    dictionary_ = NewDictionary();
    if (dictionary_) {
        dictionary_->AddName(kType, kPage);
        // The parent's number is written as text here, so it must be assigned by now; PdfRoot's
        // constructor numbers the page tree before any page can exist.
        dictionary_->AddRef(kParent, parent);
    }
}

PdfPage::~PdfPage() = default;

// The box starts at 0 0, so width and height are also its upper right corner. A rotation of 0
// needs no entry, and one that is not a multiple of 90 gives false although the box is already in
// place.
bool PdfPage::SetMediaBox(double width, double height, std::uint32_t rotation)
{
    if (!dictionary_)
        return false;
    QByteArray box = BeginArray();
    AppendInt(box, 0);
    AppendInt(box, 0);
    AppendReal(box, width);
    AppendReal(box, height);
    if (!dictionary_->AddArray("MediaBox", box))
        return false;
    if (rotation == 0)
        return true;
    if (rotation % 90 != 0)
        return false;
    return dictionary_->AddInt("Rotate", std::int32_t(rotation));
}

// Lists the font once per page, however often it is used, so the page's font resources have no
// repeated key. Returns the number for the font's resource name, or 0 on failure.
std::uint32_t PdfPage::UseFont(const std::shared_ptr<PdfFont>& font)
{
    try {
        if (!font)
            return 0;
        bool known = false;
        for (const auto& used : fonts_) {
            if (used == font)
                known = true;
        }
        if (!known)
            fonts_.push_back(font);
        return font->ResourceNumber();
    } catch (...) {
        return 0;
    }
}

std::shared_ptr<PdfGraphicContent> PdfPage::NewGraphicContent()
{
    try {
        auto content = std::make_shared<PdfGraphicContent>(this);
        if (!AddKid(content))
            return {};
        return content;
    } catch (...) {
        return {};
    }
}

// The page is checked for its dictionary before AddKid, so a page that could not be set up uses up
// no object number.
std::shared_ptr<PdfPage> PdfPages::NewPage()
{
    try {
        auto page = std::make_shared<PdfPage>(this, document_);
        if (!page->Dictionary() || !AddKid(page))
            return {};
        return page;
    } catch (...) {
        return {};
    }
}

PdfRoot::PdfRoot(PdfDocument* document) : document_(document)
{
    pages_ = std::make_shared<PdfPages>(this, document);
    // The catalog takes its number first and the page tree second, ahead of every page, content
    // and font.
    document->AssignNumber(this);
    document->AssignNumber(pages_.get());
}

PdfRoot::~PdfRoot() = default;

// ---------------------------------------------------------------------------

std::shared_ptr<PdfFont> PdfFontList::GetFont(const std::shared_ptr<TBasicFontSet>& fontSet)
{
    try {
        for (const auto& font : fonts_) {
            if (font->FontSet() == fontSet)
                return font;
        }
        auto font = std::make_shared<PdfFont>(fontSet, document_);
        if (!document_ || !document_->AssignNumber(font.get()))
            return {};
        // Resource numbers form their own series, separate from object numbers, and move on only
        // when a font has been added. They make up names such as F1 and F2.
        font->SetResourceNumber(nextResourceNumber_);
        fonts_.push_back(font);
        ++nextResourceNumber_;
        return font;
    } catch (...) {
        return {};
    }
}

bool PdfFontList::WriteAll(TBuffer& output, std::vector<PdfXrefEntry>& entries, std::uint32_t& offset,
                           int compressionMode)
{
    // Each font is prepared right before it is written, so its extra objects are complete by then.
    // The first failure stops the list.
    for (const auto& font : fonts_) {
        if (!font->Prepare(compressionMode) || !font->Write(output, entries, offset))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

PdfDocument::PdfDocument() : fonts_(this)
{
    // Made in the constructor's body because PdfRoot calls AssignNumber on this document, and by
    // then every member is initialised.
    catalog_ = std::make_shared<PdfRoot>(this);
}

PdfDocument::~PdfDocument() = default;

// Zero stands for "not numbered yet", and a number once given is never changed, since references
// may already contain it as text. The top value is refused so that the counter cannot wrap round
// to 0.
bool PdfDocument::AssignNumber(PdfObject* object)
{
    if (!object || object->Number() != 0 || nextNumber_ == 0xFFFFFFFFu)
        return false;
    object->SetNumber(nextNumber_);
    ++nextNumber_;
    return true;
}

// Only stores the texts; they are encoded in MakeInfo when the document is written. A later call
// replaces all four, and an empty text leaves its entry out.
void PdfDocument::SetInfo(const QString& title, const QString& author, const QString& subject, const QString& keywords)
{
    title_ = title;
    author_ = author;
    subject_ = subject;
    keywords_ = keywords;
}

} // namespace quarn::pdf::build
