#include "dataio/Xmlwriter.h"

#include "dataio/Xmlentity.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <memory>
#include <new>
#include <utility>

namespace quarn {

namespace {

// Room for n more units after the used ones: the output grows by doubling
// and is cut to what was written at the end.
template <typename Output> auto makeRoom(Output& out, qsizetype used, qsizetype n)
{
    out.resize(std::max(used + n, 2 * out.size() + 256));
    return out.data();
}

// The written text as UTF-16, pieces copied as they are.
class TTextSink {
public:
    explicit TTextSink(QString& out) : out_(out), used_(out.size()) {}

    // A save writes millions of short pieces: each is copied into room made
    // ahead (the output grows by doubling and is cut at the end), not
    // appended through a temporary string.
    void put(QStringView piece)
    {
        const qsizetype n = piece.size();
        if (out_.size() - used_ < n)
            grow(n);
        std::copy_n(piece.data(), n, data_ + used_);
        used_ += n;
    }

    void put(QChar c)
    {
        if (out_.size() == used_)
            grow(1);
        data_[used_++] = c;
    }

    void putMark(QStringView mark) { put(mark); }

    void finish() { out_.truncate(used_); }

private:
    void grow(qsizetype n) { data_ = makeRoom(out_, used_, n); }

    QString& out_;
    QChar* data_ = nullptr;
    qsizetype used_;
};

// The written text as the UTF-8 bytes of the text with its line ends joined
// as CR LF (JoinLinesCrLf, then QString::toUtf8), made piece by piece: a
// project's entries are tens of megabytes, and the text, its check of line
// ends and its encoding in passes of their own cost about as much as the
// writing. Piece by piece is the same: no surrogate pair and no CR LF is
// split between two pieces (the pieces around a name, an attribute text or
// a text are the writer's own marks, none of which begins with a LF or a
// low surrogate), and the writer ends every line it writes itself.
class TUtf8Sink {
public:
    explicit TUtf8Sink(QByteArray& out) : out_(out), used_(out.size()) {}

    void put(QStringView piece)
    {
        const qsizetype n = piece.size();
        // Before the first piece there is no room yet to point into (the
        // mark of the text may already be there).
        if (n == 0)
            return;
        // At most three bytes per unit: a lone CR or LF gives two, a pair
        // four for its two units.
        if (out_.size() - used_ < 3 * n)
            grow(3 * n);
        const char16_t* s = piece.utf16();
        char* d = data_ + used_;
        for (qsizetype i = 0; i < n; ++i) {
#ifdef __SSE2__
            // Eight units at a time while they are ASCII without a line end
            // (names, numbers, indentation).
            while (i + 8 <= n) {
                const __m128i wide = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                const __m128i above = _mm_and_si128(wide, _mm_set1_epi16(static_cast<short>(0xFF80)));
                if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128())) != 0xFFFF)
                    break;
                const __m128i bytes = _mm_packus_epi16(wide, wide);
                const __m128i lineEnd = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
                if ((_mm_movemask_epi8(lineEnd) & 0xFF) != 0)
                    break;
                _mm_storel_epi64(reinterpret_cast<__m128i*>(d), bytes);
                d += 8;
                i += 8;
            }
            if (i >= n)
                break;
#endif
            // Short pieces (most names and numbers) and the ends of long
            // ones: plain ASCII (U+000E to U+007F, no line end among them)
            // in a loop of one test per unit.
            while (i < n && static_cast<char16_t>(s[i] - 0x0E) < 0x72)
                *d++ = static_cast<char>(s[i++]);
            if (i >= n)
                break;
            const char16_t c = s[i];
            if (c < 0x80) {
                if (c == u'\r' || c == u'\n') {
                    *d++ = '\r';
                    *d++ = '\n';
                    if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
                        ++i;
                } else {
                    *d++ = static_cast<char>(c);
                }
            } else if (c < 0x800) {
                *d++ = static_cast<char>(0xC0 | (c >> 6));
                *d++ = static_cast<char>(0x80 | (c & 0x3F));
            } else if (!QChar::isSurrogate(c)) {
                *d++ = static_cast<char>(0xE0 | (c >> 12));
                *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                *d++ = static_cast<char>(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
                const char32_t code = QChar::surrogateToUcs4(c, s[i + 1]);
                *d++ = static_cast<char>(0xF0 | (code >> 18));
                *d++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                *d++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                *d++ = static_cast<char>(0x80 | (code & 0x3F));
                ++i;
            } else {
                *d++ = '?'; // what toUtf8 writes for a lone surrogate
            }
        }
        used_ = d - data_;
    }

    void put(QChar c) { put(QStringView(&c, 1)); }

    // One of the writer's own marks ("</", " />" and CR LF ...): ASCII with
    // its line ends already whole, so each unit is its byte.
    void putMark(QStringView mark)
    {
        const qsizetype n = mark.size();
        if (out_.size() - used_ < n)
            grow(n);
        for (qsizetype i = 0; i < n; ++i)
            data_[used_ + i] = static_cast<char>(mark[i].unicode());
        used_ += n;
    }

    // Cuts the bytes to what was written; room left by the doubling is given
    // back when it is large, since the archive holds the bytes until the
    // next save.
    void finish()
    {
        out_.truncate(used_);
        if (out_.capacity() - used_ > used_ / 8)
            out_.squeeze();
    }

private:
    void grow(qsizetype n) { data_ = makeRoom(out_, used_, n); }

    QByteArray& out_;
    char* data_ = nullptr;
    qsizetype used_;
};

bool isBlankOrTab(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// Whether EscapeXmlText changes the text: one of the five marks, or what the
// parser folds. Most texts (numbers, codes, names) hold none of them.
bool needsEscaping(QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return false;
    if (text[0].unicode() <= 0x20 || text[n - 1].unicode() <= 0x20)
        return true;
    const char16_t* s = text.utf16();
    // The last unit is above U+0020, so a blank or line end has a next one.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c > u'>')
            continue;
        switch (c) {
        case u'"':
        case u'&':
        case u'\'':
        case u'<':
        case u'>':
        case u'\n':
            return true;
        case u' ':
        case u'\t':
            if (isBlankOrTab(s[i + 1]))
                return true;
            break;
        case u'\r':
            if (s[i + 1] != u'\n')
                return true;
            ++i;
            break;
        default:
            break;
        }
    }
    return false;
}

template <typename Sink> class Writer {
public:
    Writer(Sink& out, const QString& indentation, const QString& unit, bool shortEmpty)
        : out_(out), indentation_(indentation), unit_(unit), shortEmpty_(shortEmpty)
    {
    }

    // Called with each node whose children are all written, after its end
    // tag.
    void setWritten(void (*written)(const TXmlNode&)) { written_ = written; }

    void write(const TXmlNode& top)
    {
        begin(top, 0);
        run(nullptr);
    }

    // The children of a document's root in turn, by run: the root itself
    // has no tags.
    void startDocument(const TXmlNode& root) { stack_.push_back({&root, -1, 0}); }

    // Writes on to the end; or, with an open node, only up to the end of
    // the children it has now. The open node and the nodes it descends from
    // stay open, to be continued by a later run: their end tags are not
    // written, and neither is the open node while it has no child (it may
    // still be written as an empty element).
    void run(const TXmlNode* open)
    {
        path_.clear();
        for (const TXmlNode* node = open; node; node = node->GetParent())
            path_.push_back(node);
        std::reverse(path_.begin(), path_.end());
        while (!stack_.empty()) {
            Frame& frame = stack_.back();
            const TXmlNode* node = frame.node;
            const int depth = frame.depth;
            const bool stays = onPath(node, depth + 1);
            if (frame.next < node->GetCount()) {
                fetchAhead(*node, frame.next);
                const TXmlNode* child = node->GetChild(frame.next);
                if (stays && child->GetCount() == 0 && onPath(child, depth + 2))
                    return;
                ++frame.next;
                begin(*child, depth + 1); // may grow the stack; frame is not used after this
            } else if (stays) {
                return;
            } else {
                stack_.pop_back();
                if (depth < 0)
                    continue;
                indent(depth);
                put(u"</");
                put(node->name);
                put(u">\r\n");
                if (written_)
                    written_(*node);
            }
        }
    }

    // Cuts the output to what was written; once at the end.
    void finish() { out_.finish(); }

private:
    struct Frame {
        const TXmlNode* node;
        int depth; // -1 for a document's root
        int next;
    };

    // Whether node is the one at level of the open node's path (the root
    // at level 0).
    bool onPath(const TXmlNode* node, int level) const
    {
        return static_cast<size_t>(level) < path_.size() && path_[static_cast<size_t>(level)] == node;
    }

    // A large tree is long out of the cache when it is written, and each
    // node is found only through its parent: the siblings next in line, and
    // then the texts and lists of the nearer ones, are fetched ahead, so that
    // their loads overlap instead of waiting one after another.
    static void fetchAhead(const TXmlNode& parent, int next)
    {
        constexpr int nodesAhead = 4;
        constexpr int partsAhead = 2;
        const int count = parent.GetCount();
        if (next + nodesAhead < count)
            TXmlNode::PrefetchNode(parent.GetChild(next + nodesAhead));
        if (next + partsAhead < count)
            TXmlNode::PrefetchParts(parent.GetChild(next + partsAhead));
    }

    void put(QStringView piece) { out_.put(piece); }
    void put(QChar c) { out_.put(c); }
    template <size_t N> void put(const char16_t (&mark)[N]) { out_.putMark(QStringView(mark, N - 1)); }

    void putEscaped(const QString& text)
    {
        if (needsEscaping(text))
            put(EscapeXmlText(text));
        else
            put(text);
    }

    // The unit depth times, as one piece cut from a run of units kept for
    // the deepest level met so far.
    void indent(int depth)
    {
        put(indentation_);
        if (unit_.isEmpty() || depth <= 0)
            return;
        const qsizetype length = unit_.size() * depth;
        while (units_.size() < length)
            units_ += unit_;
        put(QStringView(units_).first(length));
    }

    void begin(const TXmlNode& node, int depth)
    {
        indent(depth);
        put(u'<');
        if (node.kind == XmlKindInstruction)
            put(u'?');
        else if (node.kind == XmlKindDeclaration)
            put(u'!');
        put(node.name);
        if (!node.attributes.IsEmpty()) {
            put(u' ');
            put(node.attributes.GetText());
        }
        if (node.GetCount() > 0) {
            put(u">\r\n");
            if (!node.text.isEmpty()) {
                indent(depth + 1);
                putEscaped(node.text);
                put(u"\r\n");
            }
            stack_.push_back({&node, depth, 0});
            return;
        }
        if (node.kind == XmlKindInstruction) {
            put(u"?>\r\n");
        } else if (node.kind == XmlKindDeclaration) {
            put(u">\r\n");
        } else if (node.text.isEmpty() && shortEmpty_) {
            put(u" />\r\n");
        } else {
            put(u'>');
            putEscaped(node.text);
            put(u"</");
            put(node.name);
            put(u">\r\n");
        }
    }

    Sink& out_;
    const QString& indentation_;
    const QString& unit_;
    bool shortEmpty_;
    void (*written_)(const TXmlNode&) = nullptr;
    std::vector<Frame> stack_;
    std::vector<const TXmlNode*> path_; // of run's open node, from the root
    QString units_;
};

} // namespace

QString EscapeXmlText(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype begin = 0;
    qsizetype end = n;
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    QString out;
    out.reserve(n + n / 8 + 8);
    // U+0000 names no character to a reference: written as it stands, as
    // before (the parse drops it at an end).
    const auto reference = [&out](char16_t c) {
        if (c == 0)
            out += QChar(c);
        else
            out += u"&#" + QString::number(c) + u';';
    };
    for (qsizetype i = 0; i < begin; ++i)
        reference(text[i].unicode());
    bool lastBlank = false;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = text[i].unicode();
        const bool blank = isBlankOrTab(c);
        if (AppendXmlMark(out, QChar(c))) {
            lastBlank = false;
            continue;
        }
        switch (c) {
        case u' ':
        case u'\t':
            // A run keeps its first blank as it is; the rest would be
            // folded into it.
            if (lastBlank)
                reference(c);
            else
                out += QChar(c);
            break;
        case u'\r':
            // A CR LF reads back as it stands. The unit at end - 1 is above
            // U+0020, so i + 1 lies inside.
            if (text[i + 1] == u'\n') {
                out += u"\r\n";
                ++i;
            } else {
                reference(c);
            }
            break;
        case u'\n':
            // A LF alone is read back as CR LF.
            reference(c);
            break;
        default:
            out += QChar(c);
            break;
        }
        lastBlank = blank;
    }
    for (qsizetype i = end; i < n; ++i)
        reference(text[i].unicode());
    return out;
}

namespace {

void releaseChildren(const TXmlNode& node)
{
    const_cast<TXmlNode&>(node).ClearChildren();
}

// The document's children through a writer into sink, releasing the tree as
// it goes when the document asked for it.
template <typename Sink>
void writeDocument(TXmlNode& root, Sink& sink, const QString& unit, bool shortEmpty, bool release)
{
    const QString none;
    Writer<Sink> writer(sink, none, unit, shortEmpty);
    // The tree is the document's own: what is written may go.
    if (release)
        writer.setWritten(releaseChildren);
    writer.startDocument(root);
    writer.run(nullptr);
    writer.finish();
    if (release)
        root.ClearChildren();
}

// A document written as it is built: its bytes so far, and the writer where
// it stopped.
class TUtf8AsBuiltWriter final : public TXmlAsBuiltWriter {
public:
    TUtf8AsBuiltWriter(TXmlNode& root, const QString& unit, bool shortEmpty, const QByteArray& lead)
        : root_(root), unit_(unit), shortEmpty_(shortEmpty), lead_(lead), bytes_(lead), sink_(bytes_),
          writer_(sink_, none_, unit_, shortEmpty)
    {
        writer_.setWritten(releaseChildren);
        writer_.startDocument(root);
    }

    void WriteOut(const TXmlNode& open) override
    {
        if (failed_)
            return;
        try {
            writer_.run(&open);
        } catch (const std::bad_alloc&) {
            failed_ = true;
        }
    }

    // The rest, and then all of it after what output holds; false (output
    // as it was) when memory ran out or the form differs from the one
    // written so far.
    bool Finish(QByteArray& output, const QString& unit, bool shortEmpty)
    {
        if (failed_ || unit != unit_ || shortEmpty != shortEmpty_)
            return false;
        const qsizetype start = output.size();
        try {
            writer_.run(nullptr);
            writer_.finish();
            root_.ClearChildren();
            // An entry is tens of megabytes: when the output holds what the
            // bytes began with, they are taken over rather than copied.
            if (output == lead_)
                output = std::move(bytes_);
            else
                output.append(QByteArrayView(bytes_).sliced(lead_.size()));
            return true;
        } catch (const std::bad_alloc&) {
            failed_ = true;
            output.truncate(start);
            return false;
        }
    }

private:
    TXmlNode& root_;
    const QString none_;
    const QString unit_;
    const bool shortEmpty_;
    const QByteArray lead_;
    QByteArray bytes_; // lead_, then what was written
    TUtf8Sink sink_;
    Writer<TUtf8Sink> writer_;
    bool failed_ = false;
};

} // namespace

void TXmlData::WriteAsBuilt(const QString& indent, bool shortEmptyElements, const QByteArray& lead)
{
    attachAsBuilt(std::make_unique<TUtf8AsBuiltWriter>(root_, indent, shortEmptyElements, lead));
}

bool TXmlData::Serialize(QString& output, const QString& indent, bool shortEmptyElements)
{
    indentUnit_ = indent;
    shortEmptyElements_ = shortEmptyElements;
    const bool release = std::exchange(releaseOnceWritten_, false);
    output.clear();
    // What was written out as built is no longer in the tree.
    if (asBuilt_)
        return false;
    try {
        TTextSink sink(output);
        writeDocument(root_, sink, indentUnit_, shortEmptyElements_, release);
    } catch (const std::bad_alloc&) {
        output.clear();
        return false;
    }
    return true;
}

bool TXmlData::SerializeUtf8(QByteArray& output, const QString& indent, bool shortEmptyElements)
{
    indentUnit_ = indent;
    shortEmptyElements_ = shortEmptyElements;
    const bool release = std::exchange(releaseOnceWritten_, false);
    const qsizetype start = output.size();
    if (asBuilt_) {
        // On failure the writer stays: what it wrote out is gone from the
        // tree, so no later write may pass for the whole document.
        if (!static_cast<TUtf8AsBuiltWriter&>(*asBuilt_).Finish(output, indent, shortEmptyElements))
            return false;
        attachAsBuilt(nullptr);
        return true;
    }
    try {
        TUtf8Sink sink(output);
        writeDocument(root_, sink, indentUnit_, shortEmptyElements_, release);
    } catch (const std::bad_alloc&) {
        output.truncate(start);
        return false;
    }
    return true;
}

QString TXmlData::WriteNode(const TXmlNode& node, const QString& indentation) const
{
    QString out;
    TTextSink sink(out);
    Writer<TTextSink> writer(sink, indentation, indentUnit_, shortEmptyElements_);
    writer.write(node);
    writer.finish();
    return out;
}

} // namespace quarn
