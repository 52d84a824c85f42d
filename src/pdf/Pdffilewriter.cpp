// The file writer: header, the objects in the order of the tree, the
// information dictionary, the cross-reference table and the trailer, and the
// bodies of the objects whose entries depend on the finished tree.

#include "pdf/Pdfnumber.h"
#include "pdf/Pdfobjects.h"

#include <algorithm>

namespace quarn::pdf::build {

namespace {

// Returns null for a number outside 1 to 4, which is how PdfRoot::Write learns to leave the entry
// out. The names are string literals, so nobody has to free them.
const char* pageLayoutName(std::int32_t layout)
{
    switch (layout) {
    case 1:
        return "SinglePage";
    case 2:
        return "OneColumn";
    case 3:
        return "TwoColumnLeft";
    case 4:
        return "TwoColumnRight";
    default:
        return nullptr;
    }
}

const char* pageModeName(std::int32_t mode)
{
    switch (mode) {
    case 1:
        return "UseNone";
    case 2:
        return "UseOutlines";
    case 3:
        return "UseThumbs";
    case 4:
        return "FullScreen";
    default:
        return nullptr;
    }
}

// The position matters: entry i is the key under which PdfRoot::Write refers to optional_[i].
// Reordering this list alone would file an object under the wrong key, for example the one in slot
// 4 under something other than Outlines.
const char* const kOptionalKeys[9] = {"PageLabels", "Names",      "Dests", "ViewPreferences", "Outlines",
                                      "Threads",    "OpenAction", "URI",   "StructTreeRoot"};

} // namespace

// Builds the catalog's dictionary from references, writes the catalog, then the page tree, then
// the optional objects that are set. A reference needs just an object number, so the catalog can
// point at objects that come later in the output.
bool PdfRoot::Write(TBuffer& output, std::vector<PdfXrefEntry>& entries, std::uint32_t& offset)
{
    auto dictionary = NewDictionary();
    if (!dictionary || !dictionary->AddName(kType, kCatalog) || !dictionary->AddRef(kPages, pages_))
        return false;
    for (int i = 0; i < 9; ++i) {
        if (optional_[i] && !dictionary->AddRef(kOptionalKeys[i], optional_[i]))
            return false;
    }
    // Layouts and modes outside 1 to 4 write no entry.
    if (const char* layout = pageLayoutName(pageLayout_); layout && !dictionary->AddName("PageLayout", layout))
        return false;
    if (const char* mode = pageModeName(pageMode_); mode && !dictionary->AddName("PageMode", mode))
        return false;
    if (!WriteSelf(output, entries, offset) || !pages_->Write(output, entries, offset))
        return false;
    for (const auto& object : optional_) {
        if (object && !object->Write(output, entries, offset))
            return false;
    }
    return true;
}

// The kids got their numbers in AddKid, so Kids can be filled before a single page is written.
// With no pages the array closes as "[]" and Count is 0.
bool PdfPages::Write(TBuffer& output, std::vector<PdfXrefEntry>& entries, std::uint32_t& offset)
{
    auto dictionary = NewDictionary();
    if (!dictionary)
        return false;
    QByteArray kids = BeginArray();
    for (const auto& kid : kids_)
        AppendRef(kids, *kid);
    if (!dictionary->AddName(kType, kPages) || !dictionary->AddArray(kKids, kids) ||
        !dictionary->AddUInt(kCount, std::uint32_t(kids_.size())))
        return false;
    if (!WriteSelf(output, entries, offset))
        return false;
    // Pages follow their parent in list order, and each one moves offset on, so the next object's
    // table entry starts where this one stopped.
    for (const auto& kid : kids_) {
        if (!kid->Write(output, entries, offset))
            return false;
    }
    return true;
}

// Completes the dictionary begun in the constructor with Contents and Resources, which are known
// only once recording has ended, then writes the page and its content objects.
bool PdfPage::Write(TBuffer& output, std::vector<PdfXrefEntry>& entries, std::uint32_t& offset)
{
    if (!dictionary_)
        return false;
    // One content object is referenced directly and several go into an array, in the order they
    // were added. A page with none gets no Contents entry and stays blank.
    if (kids_.size() == 1) {
        if (!dictionary_->AddRef("Contents", kids_.front()))
            return false;
    } else if (kids_.size() > 1) {
        QByteArray contents = BeginArray();
        for (const auto& kid : kids_)
            AppendRef(contents, *kid);
        if (!dictionary_->AddArray("Contents", contents))
            return false;
    }
    // Dictionaries are nested from the inside out: fonts into resources, resources into the page.
    // AddDictionary copies the finished text, so an entry added to an inner dictionary after that
    // copy would not reach the file.
    auto resources = dictionary_->NewSubDictionary();
    if (!resources)
        return false;
    static const char* const procSetNames[5] = {"PDF", "Text", "ImageB", "ImageC", "ImageI"};
    QByteArray procSet = BeginArray();
    for (int i = 0; i < 5; ++i) {
        if (procSet_[i])
            AppendName(procSet, procSetNames[i]);
    }
    if (!resources->AddArray("ProcSet", procSet))
        return false;
    auto fonts = resources->NewSubDictionary();
    if (!fonts)
        return false;
    // The key is the name the font gives itself, such as F3 for resource number 3. The font
    // objects themselves are written later, once each, by PdfFontList::WriteAll, even when several
    // pages use them.
    for (const auto& font : fonts_) {
        if (!fonts->AddRef(font->ResourceName(), font.get()))
            return false;
    }
    if (!fonts->Close() || !resources->AddDictionary(kFont, *fonts))
        return false;
    if (!resources->Close() || !dictionary_->AddDictionary("Resources", *resources))
        return false;
    if (!WriteSelf(output, entries, offset))
        return false;
    for (const auto& kid : kids_) {
        if (!kid->Write(output, entries, offset))
            return false;
    }
    return true;
}

// Makes the information object at writing time. A null result is not an error for Write, which
// then leaves out both the object and the trailer's Info entry.
std::shared_ptr<PdfObject> PdfDocument::MakeInfo()
{
    try {
        auto info = std::make_shared<PdfObject>();
        if (!AssignNumber(info.get()))
            return {};
        auto dictionary = info->NewDictionary();
        if (!dictionary)
            return {};
        // A text that cannot be encoded is left out; it does not stop the file.
        if (!title_.isEmpty())
            dictionary->AddText("Title", title_);
        if (!author_.isEmpty())
            dictionary->AddText("Author", author_);
        if (!subject_.isEmpty())
            dictionary->AddText("Subject", subject_);
        if (!keywords_.isEmpty())
            dictionary->AddText("Keywords", keywords_);
        if (!dictionary->AddLiteral("Producer", "Quarn PDF library v0.5"))
            return {};
        return info;
    } catch (...) {
        return {};
    }
}

// Writes everything in one pass. Each step adds its byte count to offset, and each object leaves
// its number and start in entries, from which the cross-reference table is made. Any failure
// returns false and may leave partial output.
bool PdfDocument::Write(TBuffer& output, std::uint32_t version, std::int32_t compressionMode)
{
    try {
        // Offsets count from the first byte of the file, so the output has to be empty when the
        // header goes in.
        output.Clear();
        std::uint32_t offset = 0;
        std::vector<PdfXrefEntry> entries;
        // The version is ten times the number in the header: 14 gives 14 / 10 = 1 and 14 % 10 = 4,
        // hence "%PDF-1.4".
        const QByteArray header = "%PDF-" + FormatUInt(version / 10) + '.' + FormatUInt(version % 10) + "\r\n";
        if (!WriteCounted(output, offset, header))
            return false;
        // "%" and the Shift-JIS bytes of "クオ": binary bytes tell transfer
        // programs that the file is not text.
        if (!WriteCounted(output, offset, QByteArray("%\x83\x4E\x83\x49\r\n", 7)))
            return false;
        if (!catalog_->Write(output, entries, offset))
            return false;
        if (!fonts_.WriteAll(output, entries, offset, compressionMode))
            return false;
        std::shared_ptr<PdfObject> info = MakeInfo();
        if (info && !info->Write(output, entries, offset))
            return false;

        // Taken before the table is written, because startxref must give the position of the word
        // "xref" itself.
        const std::uint32_t xref = offset;
        const std::uint32_t count = std::uint32_t(entries.size());
        // The section begins with object 0, the head of the free list, so it holds one line more
        // than there are written objects: 6 objects give "0 7".
        if (!WriteCounted(output, offset, "xref\r\n0 " + FormatUInt(count + 1) + "\r\n0000000000 65535 f\r\n"))
            return false;
        // A table line does not name its object; its position does. Objects were numbered as they
        // were created but written in tree order, with fonts after all pages, so the entries must
        // be sorted by number first.
        std::sort(entries.begin(), entries.end(), [](const PdfXrefEntry& a, const PdfXrefEntry& b) {
            return a.number != b.number ? a.number < b.number : a.offset < b.offset;
        });
        // Each line is exactly 20 bytes, 10 for the offset and 10 for the rest with its CR LF.
        // Readers rely on that width to jump straight to an object's line.
        for (const PdfXrefEntry& entry : entries) {
            if (!WriteCounted(output, offset, FormatOffset(entry.offset) + " 00000 n\r\n"))
                return false;
        }
        if (!WriteCounted(output, offset, "trailer\r\n"))
            return false;
        PdfDictionary trailer;
        if (!trailer.AddRef(kRoot, catalog_.get()))
            return false;
        if (info && !trailer.AddRef(kInfo, info.get()))
            return false;
        // Size counts object 0 as well, like the section head above.
        if (!trailer.AddUInt(kSize, count + 1) || !trailer.WriteTo(output, offset))
            return false;
        return WriteCounted(output, offset, "startxref\r\n" + FormatUInt(xref) + "\r\n%%EOF\r\n");
    } catch (...) {
        return false;
    }
}

} // namespace quarn::pdf::build
