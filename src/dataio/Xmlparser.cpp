#include "dataio/Xmlparser.h"

#include "dataio/Errorlist.h"
#include "dataio/Xmlfile.h"
#include "platform/Inputlimits.h"
#include "platform/Textutil.h"

#include <QHash>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include <algorithm>
#include <new>

namespace quarn {

namespace {

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Equal runs of n characters, eight bytes at a time: the names and texts
// compared here are a few characters long, too short for memcmp's call.
bool sameChars(const QChar* a, const QChar* b, qsizetype n)
{
    for (; n >= 4; n -= 4, a += 4, b += 4) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y)
            return false;
    }
    for (; n > 0; --n, ++a, ++b) {
        if (*a != *b)
            return false;
    }
    return true;
}

// sameChars for bytes. A run of eight or more ends with the eight bytes up
// to its end, overlapping the word before: names are a few characters of
// three bytes each, and their last bytes one by one cost as much as the rest.
bool sameBytes(const char* a, const char* b, qsizetype n)
{
    if (n >= 8) {
        uint64_t x;
        uint64_t y;
        for (; n > 8; n -= 8, a += 8, b += 8) {
            std::memcpy(&x, a, 8);
            std::memcpy(&y, b, 8);
            if (x != y)
                return false;
        }
        std::memcpy(&x, a + n - 8, 8);
        std::memcpy(&y, b + n - 8, 8);
        return x == y;
    }
    for (; n > 0; --n, ++a, ++b) {
        if (*a != *b)
            return false;
    }
    return true;
}

// The first position in [from, end) holding one of the characters, or end.
// The scans between and inside tags walk most of the text: eight UTF-16
// units or sixteen UTF-8 bytes at a time where the processor allows. Every
// character looked for is ASCII, so a scan of UTF-8 bytes never stops
// inside a character of more bytes.
template <char16_t... Wanted> qsizetype findAny(const char16_t* p, qsizetype from, qsizetype end)
{
    qsizetype i = from;
#ifdef __SSE2__
    for (; i + 8 <= end; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int hits = (_mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_set1_epi16(short(Wanted)))) | ...);
        if (hits)
            return i + __builtin_ctz(static_cast<unsigned>(hits)) / 2;
    }
#endif
    for (; i < end; ++i) {
        if (((p[i] == Wanted) || ...))
            return i;
    }
    return end;
}

template <char16_t... Wanted> qsizetype findAny(const QChar* text, qsizetype from, qsizetype end)
{
    return findAny<Wanted...>(reinterpret_cast<const char16_t*>(text), from, end);
}

template <char16_t... Wanted> qsizetype findAny(const char* p, qsizetype from, qsizetype end)
{
    qsizetype i = from;
#ifdef __SSE2__
    for (; i + 16 <= end; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int hits = (_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(Wanted)))) | ...);
        if (hits)
            return i + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    for (; i < end; ++i) {
        if (((p[i] == char(Wanted)) || ...))
            return i;
    }
    return end;
}

// Whether c ends a start tag's name: ">", a quote, a blank or a line end.
bool endsName(char c)
{
    return c == '>' || c == '"' || c == '\'' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// findAny of the marks that end a name, the first position in [from, end)
// where endsName holds, or end. Every start tag is scanned so, and its name
// (three bytes a character in the delivered files) is most of it: sixteen
// bytes are sifted at once by two tests, a byte up to the apostrophe (the
// highest of the marks but ">") or ">", and only what passes is told
// exactly.
qsizetype findNameEnd(const char* p, qsizetype from, qsizetype end)
{
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i highest = _mm_set1_epi8('\'');
    const __m128i close = _mm_set1_epi8('>');
    for (; i + 16 <= end; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, highest), v);
        unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi8(v, close))));
        while (hits) {
            const qsizetype at = i + __builtin_ctz(hits);
            if (endsName(p[at]))
                return at;
            hits &= hits - 1;
        }
    }
#endif
    for (; i < end; ++i) {
        if (endsName(p[i]))
            return i;
    }
    return end;
}

// The text of a stretch of the bytes that neither begins nor ends with a
// line end, its line ends as CR LF: the general way, for any bytes.
QString decodeStretchGenerally(QByteArrayView bytes)
{
    // fromUtf8 drops a byte-order mark at the start, which inside a file is
    // a character like any other: leading ones are kept by hand.
    qsizetype marks = 0;
    while (bytes.sliced(3 * marks).startsWith("\xEF\xBB\xBF"))
        ++marks;
    QString text = marks == 0 ? QString::fromUtf8(bytes)
                              : QString(marks, QChar(0xFEFF)) + QString::fromUtf8(bytes.sliced(3 * marks));
    if (findAny<u'\r', u'\n'>(bytes.data(), 0, bytes.size()) == bytes.size())
        return text;
    QString joined;
    joined.reserve(text.size() + text.size() / 8 + 2);
    const qsizetype n = text.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        joined += QStringView(text).mid(runStart, i - runStart);
        joined += u"\r\n";
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        runStart = i + 1;
    }
    joined += QStringView(text).mid(runStart);
    return joined;
}

// decodeStretchGenerally for the bytes of a parse, which are well-formed
// UTF-8 cut at ASCII marks only: decoded without checks into room of its
// own, line ends joined on the way, the string made once at its length.
// The texts a parse does not find shared (long descriptions, new values)
// cost more here than anything else per byte.
QString decodeStretch(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    if (n == 0)
        return decodeStretchGenerally(bytes);
    // Each byte gives at most two units (a lone line end).
    constexpr qsizetype kOnStack = 256;
    char16_t onStack[2 * kOnStack];
    std::unique_ptr<char16_t[]> onHeap;
    char16_t* const out = n <= kOnStack ? onStack : (onHeap = std::make_unique<char16_t[]>(size_t(2 * n))).get();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = p + n;
    char16_t* d = out;
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            if (c == '\r' || c == '\n') {
                *d++ = u'\r';
                *d++ = u'\n';
                if (c == '\r' && p + 1 < end && p[1] == '\n')
                    ++p;
            } else {
                *d++ = char16_t(c);
            }
            ++p;
            continue;
        }
        // Leads only, their sequences whole: anything else was never
        // surveyed, and takes the general way.
        const qsizetype size = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (size == 0 || end - p < size)
            return decodeStretchGenerally(bytes);
        if (size == 3) {
            *d++ = char16_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
        } else if (size == 2) {
            *d++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
        } else {
            const uint32_t code =
                (((c & 0x07) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu)) - 0x10000;
            *d++ = char16_t(0xD800 + (code >> 10));
            *d++ = char16_t(0xDC00 + (code & 0x3FF));
        }
        p += size;
    }
    return QString(reinterpret_cast<const QChar*>(out), d - out);
}

// The position of the ">" that closes the tag beginning at the "<" at s, or
// -1 when none does before length. Which ">" closes a tag depends only on
// the text up to it, so a tag found whole in the first part of a text is
// the tag the whole text has there.
//
// findTagEndFrom goes on from the position from, which lies outside quotes.
template <typename Unit>
qsizetype findTagEndFrom(const Unit* text, qsizetype s, qsizetype from, qsizetype length, bool comment)
{
    char16_t quote = 0; // 0 outside a quoted stretch
    for (qsizetype p = from; p < length; ++p) {
        if (quote == 0) {
            p = findAny<u'>', u'"', u'\''>(text, p, length);
            if (p == length)
                break;
        }
        const char16_t c = static_cast<char16_t>(text[p]);
        if (c == u'>') {
            const bool commentEnd = comment && p - s > 5 && text[p - 1] == u'-' && text[p - 2] == u'-';
            if (commentEnd || quote == 0)
                return p;
        } else if (quote == 0) {
            if (c == u'"' || c == u'\'')
                quote = c;
        } else if (c == quote) {
            quote = 0;
        }
    }
    return -1;
}

template <typename Unit> qsizetype findTagEndQuietly(const Unit* text, qsizetype s, qsizetype length)
{
    const bool comment = s + 3 < length && text[s + 1] == u'!' && text[s + 2] == u'-' && text[s + 3] == u'-';
    return findTagEndFrom(text, s, s + 1, length, comment);
}

qsizetype findTagEndQuietly(const QChar* text, qsizetype s, qsizetype length)
{
    return findTagEndQuietly(reinterpret_cast<const char16_t*>(text), s, length);
}

bool tagNotClosed()
{
    return AddXmlErrorMessage(QStringLiteral("タグが閉じていません"));
}

// findTagEndQuietly, with the message recorded when no ">" closes the tag.
qsizetype findTagEnd(const QChar* text, qsizetype s, qsizetype length)
{
    const qsizetype end = findTagEndQuietly(text, s, length);
    if (end < 0)
        tagNotClosed();
    return end;
}

// Name and attribute text of a tag from "<" to ">", as views into it. A tag
// broken over lines is well-formed XML: a line break after the name ends it
// like a blank does.
void splitTag(QStringView tag, QStringView& name, QStringView& attributes)
{
    const qsizetype last = tag.size() - 1; // the closing ">"
    qsizetype start = 1;
    if (tag.size() > 2 && (tag[1] == u'!' || tag[1] == u'/' || tag[1] == u'?'))
        start = 2;
    const qsizetype i = findAny<u' ', u'\t', u'\r', u'\n'>(tag.data(), start, last);
    if (i < last) {
        name = tag.mid(start, i - start);
        attributes = platform::trimControlView(tag.mid(i, last - i));
        return;
    }
    name = start < last ? tag.mid(start, last - start) : QStringView();
    attributes = QStringView();
}

// A copy of text that lives as long as the process, as a string on raw data:
// such a string is copied and destroyed without the atomic count up and down
// of a shared one, and each element of every tree holds a copy of its name.
// Only the element names are kept so (a few hundred in all deliveries); a
// bounded room keeps a stream of distinct names from growing it without end,
// and a name that finds it full is an ordinary string, as before.
QString keepForGood(QStringView text)
{
    static constexpr qsizetype kBlockUnits = 16 * 1024;
    static constexpr qsizetype kMostUnits = 1024 * 1024;
    static std::mutex lock;
    // Never freed, not even at exit: a tree in a static may still name them.
    static auto* blocks = new std::vector<std::unique_ptr<char16_t[]>>();
    static qsizetype used = kBlockUnits;
    static qsizetype kept = 0;
    const std::lock_guard<std::mutex> guard(lock);
    const qsizetype size = text.size();
    if (size > kBlockUnits || kept + size > kMostUnits)
        return text.toString();
    if (used + size > kBlockUnits) {
        blocks->push_back(std::make_unique<char16_t[]>(size_t(kBlockUnits)));
        used = 0;
    }
    char16_t* at = blocks->back().get() + used;
    std::memcpy(at, text.data(), size_t(size) * sizeof(char16_t));
    used += size;
    kept += size;
    return QString::fromRawData(reinterpret_cast<const QChar*>(at), size);
}

// One string per distinct text of a parse, for the names and the short
// texts: delivered files repeat a few hundred names and the same flags,
// kinds, counts and depths tens of thousands of times, and each copy held
// on its own is an allocation and a free. Sharing only saves work and
// memory, the strings are the same either way; so the table is a plain
// open-addressing one with a short probe, and a text that finds no room
// (a full table, a crowded slot) is simply held on its own. QHash cost
// more than the rest of the parse here: its seeded hash and its node
// spans for a few characters per lookup.
template <typename Unit> class TSharedStrings {
public:
    // UTF-16 texts, or the UTF-8 bytes of texts (then kept beside their
    // strings, which are their decoding).
    using View = std::conditional_t<std::is_same_v<Unit, char>, QByteArrayView, QStringView>;

    // At most `most` strings, none longer than `longest` characters. With
    // predicts, each string remembers the one asked for after it: element
    // names come in the same order record after record, so the next name is
    // mostly the one that followed the last name before, and is then found
    // by one comparison, without hashing. With forGood, the strings it makes
    // are kept for the life of the process (keepForGood).
    TSharedStrings(qsizetype most, qsizetype longest, bool predicts = false, bool forGood = false)
        : most_(most), longest_(longest), predicts_(predicts), forGood_(forGood)
    {
        clear();
    }

    QString Get(View text)
    {
        const uint64_t head = headOf(text);
        if (predicts_ && last_ >= 0) {
            const int guess = next_[static_cast<size_t>(last_)];
            if (guess >= 0 && matches(slots_[static_cast<size_t>(guess)], text, head)) {
                last_ = guess;
                return slots_[static_cast<size_t>(guess)].text;
            }
        }
        if (text.isEmpty() || text.size() > longest_) {
            last_ = -1;
            return stringOf(text);
        }
        const uint32_t hash = uint32_t(hashOf(text, head)) | 1; // 0 marks a free slot
        const size_t mask = slots_.size() - 1;
        for (size_t probe = 0, i = hash & mask; probe < kProbes; ++probe, i = (i + 1) & mask) {
            TSlot& slot = slots_[i];
            if (slot.hash == 0) {
                QString held = stringOf(text);
                if (forGood_)
                    held = keepForGood(held);
                if (count_ >= most_) {
                    // Full: the table starts afresh with the texts that come
                    // now, rather than sharing none of them for the rest of
                    // the parse. A large file fills it with distinct ids
                    // early, and the texts that repeat from row to row after
                    // that would each be made and kept on their own. The
                    // room is kept: it would only grow back to this size.
                    restart();
                    place(hash, held, text, head);
                    return held;
                }
                fill(slot, hash, held, text, head);
                follows(i);
                if (++count_ * 2 > static_cast<qsizetype>(slots_.size()))
                    grow();
                return held;
            }
            if (slot.hash == hash && matches(slot, text, head)) {
                follows(i);
                return slot.text;
            }
        }
        last_ = -1;
        return stringOf(text);
    }

    void EmptyWhenFull()
    {
        if (count_ >= most_)
            clear();
    }

private:
    static constexpr size_t kFirstSlots = 256;
    static constexpr size_t kProbes = 16;

    // All a probe reads in one place: the hash, and for keys of UTF-8 bytes
    // their length and first eight bytes (a short text, most of the shared
    // ones, is told apart without its bytes), where the rest of them lie,
    // and the string.
    struct TSlot {
        uint32_t hash = 0; // 0 marks a free slot
        uint32_t size = 0;
        uint64_t head = 0;
        size_t at = 0;
        QString text;
    };

    // Eight bytes at a time; the seed of the process keeps the probes short
    // for any text, like QHash's.
    static size_t hashOf(View text, uint64_t head)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        size_t n = size_t(text.size()) * sizeof(Unit);
        uint64_t h = (seed() ^ n) * 0x9E3779B97F4A7C15ull;
        auto mix = [&h](uint64_t word) {
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 29;
        };
        if (std::is_same_v<Unit, char> && n <= 8) {
            // A short key is its first bytes, read already.
            mix(head);
            return size_t(h ^ (h >> 32));
        }
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            mix(word);
        }
        if (n > 0) {
            // The last word read whole, overlapping the one before, where
            // the text is long enough: bytes copied one by one into a word
            // stall its load.
            uint64_t word = 0;
            if (size_t(text.size()) * sizeof(Unit) >= 8) {
                std::memcpy(&word, p + n - 8, 8);
            } else {
                for (size_t k = 0; k < n; ++k)
                    word = (word << 8) | p[k];
            }
            mix(word);
        }
        return size_t(h ^ (h >> 32));
    }

    // The first eight bytes of a UTF-8 key, zeros after a shorter one.
    static uint64_t headOf(View text)
    {
        uint64_t head = 0;
        if constexpr (std::is_same_v<Unit, char>) {
            // One load where the text is long enough; a shorter one byte by
            // byte, as a copy of fewer bytes stalls the load that follows.
            const qsizetype n = text.size();
            if (n >= 8) {
                std::memcpy(&head, text.data(), 8);
            } else {
                const auto* p = reinterpret_cast<const unsigned char*>(text.data());
                for (qsizetype k = 0; k < n; ++k)
                    head |= uint64_t(p[k]) << (8 * k);
            }
        }
        return head;
    }

    static uint64_t seed()
    {
        static const uint64_t value = qGlobalQHashSeed();
        return value;
    }

    static QString stringOf(View text)
    {
        if constexpr (std::is_same_v<Unit, char>)
            return decodeStretch(text);
        else
            return text.toString();
    }

    bool matches(const TSlot& slot, View text, uint64_t head) const
    {
        if constexpr (std::is_same_v<Unit, char>) {
            const size_t size = size_t(text.size());
            return slot.size == size && slot.head == head &&
                   (size <= 8 || sameBytes(keyBytes_.data() + slot.at, text.data() + 8, qsizetype(size - 8)));
        } else {
            const QString& held = slot.text;
            return held.size() == text.size() && sameChars(held.constData(), text.data(), text.size());
        }
    }

    void fill(TSlot& slot, uint32_t hash, const QString& held, View text, uint64_t head)
    {
        slot.hash = hash;
        slot.text = held;
        if constexpr (std::is_same_v<Unit, char>) {
            slot.size = uint32_t(text.size());
            slot.head = head;
            slot.at = keyBytes_.size();
            if (text.size() > 8)
                keyBytes_.insert(keyBytes_.end(), text.data() + 8, text.data() + text.size());
        }
    }

    // The string at slot i was asked for after the last one.
    void follows(size_t i)
    {
        if (predicts_ && last_ >= 0)
            next_[static_cast<size_t>(last_)] = static_cast<int>(i);
        last_ = static_cast<int>(i);
    }

    // The slots move or empty: what followed what is forgotten.
    void forgetOrder()
    {
        next_.assign(predicts_ ? slots_.size() : 0, -1);
        last_ = -1;
    }

    void clear()
    {
        slots_.assign(kFirstSlots, TSlot());
        keyBytes_.clear();
        count_ = 0;
        forgetOrder();
    }

    void restart()
    {
        for (TSlot& slot : slots_) {
            if (slot.hash != 0)
                slot = TSlot();
        }
        keyBytes_.clear();
        count_ = 0;
        forgetOrder();
    }

    // Into the emptied table: the first free slot from the hash's home.
    void place(uint32_t hash, const QString& held, View text, uint64_t head)
    {
        const size_t mask = slots_.size() - 1;
        size_t i = hash & mask;
        while (slots_[i].hash != 0)
            i = (i + 1) & mask;
        fill(slots_[i], hash, held, text, head);
        ++count_;
    }

    void grow()
    {
        std::vector<TSlot> old(slots_.size() * 2);
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (TSlot& slot : old) {
            if (slot.hash == 0)
                continue;
            size_t i = slot.hash & mask;
            while (slots_[i].hash != 0)
                i = (i + 1) & mask;
            slots_[i] = std::move(slot);
        }
        forgetOrder();
    }

    std::vector<TSlot> slots_;
    // The UTF-8 bytes of each key beyond its first eight, all in one room.
    std::vector<char> keyBytes_;
    std::vector<int> next_; // the slot asked for after each one, or -1
    int last_ = -1;         // the slot asked for last, or -1
    qsizetype count_ = 0;
    const qsizetype most_;
    const qsizetype longest_;
    const bool predicts_;
    const bool forGood_;
};

// The short texts: longer ones rarely repeat. A bounded number of them, so
// that a file of distinct numbers does not grow the table without end; like
// the names, they are kept from one parse to the next of the same thread
// (flags and codes repeat across files) and emptied when full.
TSharedStrings<char16_t>& threadTexts()
{
    thread_local TSharedStrings<char16_t> texts(4096, 24);
    texts.EmptyWhenFull();
    return texts;
}

// Adds a text segment to the element's text as NormalizeText and
// DecodeEntities would give it. Most segments hold neither a reference nor a
// run of blanks, and are appended as they stand without a copy of their own.
void appendSegment(QString& target, QStringView segment, TSharedStrings<char16_t>& texts)
{
    const QStringView inner = platform::trimControlView(segment);
    if (inner.isEmpty())
        return;
    bool plain = true;
    bool lastBlank = false;
    for (const QChar c : inner) {
        const bool blank = isBlankOrTab(c);
        if (c == u'&' || (blank && lastBlank)) {
            plain = false;
            break;
        }
        lastBlank = blank;
    }
    if (plain) {
        if (target.isEmpty())
            target = texts.Get(inner);
        else
            target += inner;
        return;
    }
    const QString decoded = DecodeEntities(TXmlData::NormalizeText(inner));
    if (!decoded.isEmpty())
        target += decoded;
}

// Element names. The delivered files of a take-in use the same few hundred
// names (542 in all the public deliveries), so the table outlives the parse
// (one per thread, as parses run on several): a file's names are then found
// rather than made anew. It is emptied when full, so that no file can fill
// it for good, and a name longer than any real one is held on its own, so
// that what the table keeps between parses stays small whatever was read.
TSharedStrings<char16_t>& threadNames()
{
    thread_local TSharedStrings<char16_t> names(4096, 256, true, true);
    names.EmptyWhenFull();
    return names;
}

// The same two tables for texts read as UTF-8 bytes, keyed by the bytes (a
// character takes up to three of them).
TSharedStrings<char>& threadUtf8Texts()
{
    thread_local TSharedStrings<char> texts(4096, 36);
    texts.EmptyWhenFull();
    return texts;
}

TSharedStrings<char>& threadUtf8Names()
{
    thread_local TSharedStrings<char> names(4096, 3 * 256, true, true);
    names.EmptyWhenFull();
    return names;
}

// name == open, without the general comparison's dispatch: closing tags
// are half the tags of a file.
bool sameName(QStringView name, const QString& open)
{
    return name.size() == open.size() && sameChars(name.data(), open.constData(), name.size());
}

// The shared name is moved in, not copied: each copy of a shared string is
// an atomic count up and down.
template <typename Unit>
TXmlNode* addChild(TXmlNode* open, TSharedStrings<Unit>& names, typename TSharedStrings<Unit>::View name)
{
    return open->AddChild(names.Get(name));
}

// True when the "<" at pos begins "</" + name + ">": the closing tag of the
// open element, half the tags of a file, which then needs neither the
// general scan nor the split to give the same outcome. A name that holds a
// quote takes the general way, where quotes open quoted stretches.
bool closesOpenElement(const QChar* text, qsizetype pos, qsizetype length, const QString& name)
{
    const qsizetype end = pos + 2 + name.size();
    return end < length && text[pos + 1] == u'/' && text[end] == u'>' &&
           sameChars(text + pos + 2, name.constData(), name.size()) &&
           findAny<u'"', u'\''>(name.constData(), 0, name.size()) == name.size();
}

// The last child of parent, an element at depth (the top element's is 1)
// that the parse has just completed: handed to the reader that reads that
// depth as parsed, and dropped from the tree once read.
// readDepth is the reader's depth, or -1 without a reader: one comparison
// at every closing tag.
inline void completed(TXmlAsParsedReader* reader, qsizetype readDepth, TXmlNode* parent, qsizetype depth)
{
    if (depth != readDepth)
        return;
    const int last = parent->GetCount() - 1;
    if (reader->TakeElement(*parent->GetChild(last)))
        parent->DeleteChild(last);
}

// Where a parse stands between the parts of its text (TXmlData::ParseInPieces)
// or for its whole text at once.
struct TParseState {
    TParseState(TXmlNode& top, qint64 ceiling, qint64 budget, bool budgetFinal, TXmlAsParsedReader* reader)
        : root(&top), open(&top), nodeCeiling(ceiling), nodeBudget(budget), nodeBudgetFinal(budgetFinal),
          asParsed(reader)
    {
    }
    TXmlNode* root;
    TXmlNode* open;
    int depth = 0;
    qint64 nodes = 0;
    // The document's ceiling, whatever the length.
    qint64 nodeCeiling;
    // The nodes the text's length allows; while only a lower bound of the
    // length is known, going beyond it abandons the parse in pieces.
    qint64 nodeBudget;
    bool nodeBudgetFinal;
    TXmlAsParsedReader* asParsed;
    TSharedStrings<char16_t>& names = threadNames();
    TSharedStrings<char16_t>& texts = threadTexts();
};

// The refusal states the figure that stopped the parse: the ceiling, or the
// smaller budget of a text this short.
bool tooManyNodes(qint64 budget, qint64 ceiling)
{
    return AddXmlLimitMessage(XmlTooManyNodesMessage(budget, ceiling));
}

enum class TRun { Done, Failed, NeedMore, BeyondBudget };

// Parses source, the text not yet parsed. With last false, source is only
// the first part of what is still to come: the run stops before a tag that
// is not whole yet, or before the text after the last tag, which a later
// part may continue; consumed then says how much of source is done with, and
// the rest is to be given again, followed by the next part. Neither a text
// segment nor a tag is ever taken in two parts, so the tree and the messages
// are those of the whole text.
TRun parseRun(TParseState& state, const QString& source, bool last, qsizetype& consumed)
{
    const qsizetype length = source.size();
    const QChar* const text = source.constData();
    const QStringView whole(source);
    TXmlNode* const root = state.root;
    TXmlNode* open = state.open;
    int depth = state.depth;
    const qsizetype readDepth = state.asParsed ? state.asParsed->Depth() : -1;
    qsizetype textStart = 0;
    // The loop works on locals; a run that stops hands them back.
    auto stop = [&](TRun result) {
        state.open = open;
        state.depth = depth;
        consumed = textStart;
        return result;
    };
    for (qsizetype pos = 0; pos < length; ++pos) {
        pos = findAny<u'<', u'>'>(text, pos, length);
        if (pos == length)
            break;
        if (text[pos] == u'>') {
            AddXmlErrorMessage(QStringLiteral("予期しない位置に>が存在します"));
            return stop(TRun::Failed);
        }

        const bool closesOpen = open != root && closesOpenElement(text, pos, length, open->name);
        qsizetype tagEnd = -1;
        if (!closesOpen) {
            tagEnd = findTagEndQuietly(text, pos, length);
            if (tagEnd < 0 && !last)
                return stop(TRun::NeedMore);
        }
        if (pos > textStart)
            appendSegment(open->text, whole.mid(textStart, pos - textStart), state.texts);
        if (closesOpen) {
            pos += open->name.size() + 2;
            textStart = pos + 1;
            open = open->GetParent();
            completed(state.asParsed, readDepth, open, depth);
            --depth;
            continue;
        }
        if (tagEnd < 0) {
            tagNotClosed();
            return stop(TRun::Failed);
        }
        const QStringView tag = whole.mid(pos, tagEnd - pos + 1);
        pos = tagEnd;
        textStart = pos + 1;

        QStringView name;
        QStringView attributes;
        splitTag(tag, name, attributes);
        const QChar marker = tag[1];
        if (marker == u'/') {
            if (!sameName(name, open->name)) {
                AddXmlErrorMessage(u"終了タグが一致しません(" + name.toString() + u')');
                return stop(TRun::Failed);
            }
            if (open == root) {
                AddXmlErrorMessage(QStringLiteral("XMLのネスト構造が異常です"));
                return stop(TRun::Failed);
            }
            open = open->GetParent();
            completed(state.asParsed, readDepth, open, depth);
            --depth;
            continue;
        }
        if (marker == u'!' && tag.size() > 4 && tag[2] == u'-' && tag[3] == u'-')
            continue; // comment

        if (++state.nodes > state.nodeBudget) {
            if (!state.nodeBudgetFinal)
                return stop(TRun::BeyondBudget);
            tooManyNodes(state.nodeBudget, state.nodeCeiling);
            return stop(TRun::Failed);
        }
        if (marker == u'?') {
            TXmlNode* child = addChild(open, state.names, name);
            child->kind = XmlKindInstruction;
            if (attributes.isEmpty()) {
                // <?name?>: the closing "?" stuck to the name.
                if (child->name.endsWith(u'?'))
                    child->name.chop(1);
            } else {
                child->attributes.SetText(platform::trimControlView(attributes.chopped(1)).toString());
            }
        } else if (marker == u'!') {
            TXmlNode* child = addChild(open, state.names, name);
            child->kind = XmlKindDeclaration;
            child->attributes.SetText(attributes.toString());
        } else if (tag[tag.size() - 2] == u'/') {
            // Empty element: the slash ends the name or the attribute text.
            if (attributes.isEmpty()) {
                if (name.endsWith(u'/'))
                    name.chop(1);
            } else {
                attributes = platform::trimControlView(attributes.chopped(1));
            }
            TXmlNode* child = addChild(open, state.names, name);
            if (!attributes.isEmpty())
                child->attributes.SetText(attributes.toString());
            completed(state.asParsed, readDepth, open, depth + 1);
        } else {
            if (depth >= XmlMaxNestingDepth) {
                AddXmlLimitMessage(XmlTooDeepMessage());
                return stop(TRun::Failed);
            }
            TXmlNode* child = addChild(open, state.names, name);
            if (!attributes.isEmpty())
                child->attributes.SetText(attributes.toString());
            open = child;
            ++depth;
        }
    }
    if (!last)
        return stop(TRun::NeedMore);
    if (open != root) {
        AddXmlErrorMessage(u"終了タグがありません(" + open->name + u')');
        return stop(TRun::Failed);
    }
    return stop(TRun::Done);
}

bool parseText(TXmlNode& root, const QString& source, qint64 ceiling, TXmlAsParsedReader* reader)
{
    TParseState state(root, ceiling, XmlNodeBudget(source.size(), ceiling), true, reader);
    qsizetype consumed = 0;
    return parseRun(state, source, true, consumed) == TRun::Done;
}

// The parse of well-formed UTF-8 bytes as they stand (parseUtf8 below) gives
// what parseRun gives for their decoded text, where every line end is CR LF
// and the text ends with one, with only names, attribute texts and texts
// decoded. Every mark the parse looks for is ASCII and no line end, and no
// byte of a character of more bytes is ASCII, so the tags, the texts between
// them and every decision fall where they fall in the decoded text. The line
// ends are made CR LF in what is decoded; the final one only follows the
// last tag, where nothing is kept.

QByteArrayView trimControlBytes(QByteArrayView bytes)
{
    qsizetype b = 0;
    qsizetype e = bytes.size();
    while (b < e && static_cast<unsigned char>(bytes[b]) <= 0x20)
        ++b;
    while (e > b && static_cast<unsigned char>(bytes[e - 1]) <= 0x20)
        --e;
    return bytes.sliced(b, e - b);
}

// True when every byte in [from, to) of the text of the given length is one
// the trim drops (U+0020 or lower): the line end and indentation between two
// tags, most text segments of a file, judged at once where sixteen bytes
// from from lie in the text.
bool blankOnly(const char* text, qsizetype from, qsizetype to, qsizetype length)
{
#ifdef __SSE2__
    if (to - from <= 16 && from + 16 <= length) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
        const __m128i lowest = _mm_set1_epi8(0x21);
        const auto kept = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, lowest), v)));
        return (kept & ((1u << (to - from)) - 1)) == 0;
    }
#endif
    for (qsizetype i = from; i < to; ++i) {
        if (static_cast<unsigned char>(text[i]) > 0x20)
            return false;
    }
    return true;
}

void splitTagBytes(QByteArrayView tag, QByteArrayView& name, QByteArrayView& attributes)
{
    const qsizetype last = tag.size() - 1; // the closing ">"
    qsizetype start = 1;
    if (tag.size() > 2 && (tag[1] == '!' || tag[1] == '/' || tag[1] == '?'))
        start = 2;
    const qsizetype i = findAny<u' ', u'\t', u'\r', u'\n'>(tag.data(), start, last);
    if (i < last) {
        name = tag.sliced(start, i - start);
        attributes = trimControlBytes(tag.sliced(i, last - i));
        return;
    }
    name = start < last ? tag.sliced(start, last - start) : QByteArrayView();
    attributes = QByteArrayView();
}

void appendSegmentUtf8(QString& target, QByteArrayView segment, TSharedStrings<char>& texts)
{
    const QByteArrayView inner = trimControlBytes(segment);
    if (inner.isEmpty())
        return;
    // Plain: no reference and no run of blanks. The bytes of a Japanese
    // text are three to a character: the marks are looked for a block at a
    // time.
    bool plain = true;
    const qsizetype size = inner.size();
    for (qsizetype i = findAny<u'&', u' ', u'\t'>(inner.data(), 0, size); i < size;
         i = findAny<u'&', u' ', u'\t'>(inner.data(), i + 1, size)) {
        if (inner[i] == '&' || (i + 1 < size && (inner[i + 1] == ' ' || inner[i + 1] == '\t'))) {
            plain = false;
            break;
        }
    }
    if (plain) {
        if (target.isEmpty())
            target = texts.Get(inner);
        else
            target += decodeStretch(inner);
        return;
    }
    const QString decoded = DecodeEntities(TXmlData::NormalizeText(decodeStretch(inner)));
    if (!decoded.isEmpty())
        target += decoded;
}

// An open element below the root: the bytes of its name, and whether they
// hold no quote (looked for once, not at every closing tag).
struct TOpenName {
    QByteArrayView bytes;
    bool unquoted;
};

// "</" + name + ">" at pos, name being the open element's.
bool closesOpenElementUtf8(const char* text, qsizetype pos, qsizetype length, const TOpenName& name)
{
    const qsizetype end = pos + 2 + name.bytes.size();
    return name.unquoted && end < length && text[pos + 1] == '/' && text[end] == '>' &&
           sameBytes(text + pos + 2, name.bytes.data(), name.bytes.size());
}

// units: the length of the decoded text, which decides the node budget, or
// -1 when not known: it is then counted only should the nodes go beyond the
// budget of the shortest text the bytes can decode to (a third of them).
bool parseUtf8(TXmlNode& root, QByteArrayView source, qsizetype units, qint64 ceiling,
               TXmlAsParsedReader* reader)
{
    const qsizetype length = source.size();
    const char* const text = source.data();
    TSharedStrings<char>& names = threadUtf8Names();
    TSharedStrings<char>& texts = threadUtf8Texts();
    const qsizetype readDepth = reader ? reader->Depth() : -1;
    bool budgetFinal = units >= 0;
    qint64 nodeBudget = XmlNodeBudget(budgetFinal ? units : source.size() / 3, ceiling);
    qint64 nodes = 0;
    TXmlNode* open = &root;
    // The name of each open element below the root (delivered files nest
    // a few levels deep).
    std::vector<TOpenName> openNames;
    openNames.reserve(16);
    qsizetype textStart = 0;
    for (qsizetype pos = 0; pos < length; ++pos) {
        pos = findAny<u'<', u'>'>(text, pos, length);
        if (pos == length)
            break;
        if (text[pos] == '>') {
            AddXmlErrorMessage(QStringLiteral("予期しない位置に>が存在します"));
            return false;
        }
        const bool closesOpen = open != &root && closesOpenElementUtf8(text, pos, length, openNames.back());
        qsizetype tagEnd = -1;
        qsizetype nameEnd = -1; // of a start tag, where the scan for its end passed it
        if (!closesOpen) {
            const char next = pos + 1 < length ? text[pos + 1] : 0;
            if (next != '/' && next != '!' && next != '?') {
                // One scan finds the end of the name and, without attributes,
                // the end of the tag; a quote in the name takes the general way.
                const qsizetype q = findNameEnd(text, pos + 1, length);
                if (q < length && text[q] == '>')
                    tagEnd = nameEnd = q;
                else if (q < length && text[q] != '"' && text[q] != '\'')
                    tagEnd = findTagEndFrom(text, pos, q, length, false), nameEnd = q;
                else
                    tagEnd = findTagEndQuietly(text, pos, length);
            } else {
                tagEnd = findTagEndQuietly(text, pos, length);
            }
        }
        if (pos > textStart && !blankOnly(text, textStart, pos, length))
            appendSegmentUtf8(open->text, source.sliced(textStart, pos - textStart), texts);
        if (closesOpen) {
            pos += openNames.back().bytes.size() + 2;
            textStart = pos + 1;
            open = open->GetParent();
            completed(reader, readDepth, open, qsizetype(openNames.size()));
            openNames.pop_back();
            continue;
        }
        if (tagEnd < 0)
            return tagNotClosed();
        const QByteArrayView tag = source.sliced(pos, tagEnd - pos + 1);
        pos = tagEnd;
        textStart = pos + 1;

        QByteArrayView name;
        QByteArrayView attributes;
        if (nameEnd >= 0) {
            const qsizetype tagStart = tagEnd + 1 - tag.size();
            name = tag.sliced(1, nameEnd - tagStart - 1);
            if (nameEnd < tagEnd)
                attributes = trimControlBytes(source.sliced(nameEnd, tagEnd - nameEnd));
        } else {
            splitTagBytes(tag, name, attributes);
        }
        const char marker = tag[1];
        if (marker == '/') {
            const QString closing = decodeStretch(name);
            if (!sameName(closing, open->name)) {
                AddXmlErrorMessage(u"終了タグが一致しません(" + closing + u')');
                return false;
            }
            if (open == &root) {
                AddXmlErrorMessage(QStringLiteral("XMLのネスト構造が異常です"));
                return false;
            }
            open = open->GetParent();
            completed(reader, readDepth, open, qsizetype(openNames.size()));
            openNames.pop_back();
            continue;
        }
        if (marker == '!' && tag.size() > 4 && tag[2] == '-' && tag[3] == '-')
            continue; // comment

        if (++nodes > nodeBudget && !budgetFinal) {
            nodeBudget = XmlNodeBudget(SurveyUtf8(source).units, ceiling);
            budgetFinal = true;
        }
        if (nodes > nodeBudget)
            return tooManyNodes(nodeBudget, ceiling);
        if (marker == '?') {
            TXmlNode* child = addChild(open, names, name);
            child->kind = XmlKindInstruction;
            if (attributes.isEmpty()) {
                if (child->name.endsWith(u'?'))
                    child->name.chop(1);
            } else {
                // The last character dropped, as the text has it: one unit
                // of it, which for a character beyond U+FFFF is half of it.
                const QString decoded = decodeStretch(attributes);
                child->attributes.SetText(platform::trimControlView(QStringView(decoded).chopped(1)).toString());
            }
        } else if (marker == '!') {
            TXmlNode* child = addChild(open, names, name);
            child->kind = XmlKindDeclaration;
            child->attributes.SetText(decodeStretch(attributes));
        } else if (tag[tag.size() - 2] == '/') {
            // The slash (ASCII) ends the name or the attribute text.
            if (attributes.isEmpty()) {
                if (name.endsWith('/'))
                    name.chop(1);
            } else {
                attributes = trimControlBytes(attributes.chopped(1));
            }
            TXmlNode* child = addChild(open, names, name);
            if (!attributes.isEmpty())
                child->attributes.SetText(decodeStretch(attributes));
            completed(reader, readDepth, open, qsizetype(openNames.size()) + 1);
        } else {
            if (qsizetype(openNames.size()) >= XmlMaxNestingDepth) {
                AddXmlLimitMessage(XmlTooDeepMessage());
                return false;
            }
            TXmlNode* child = addChild(open, names, name);
            if (!attributes.isEmpty())
                child->attributes.SetText(decodeStretch(attributes));
            open = child;
            // A name whose end the first scan found holds no quote: the
            // scan stops at quotes too.
            const bool unquoted = nameEnd >= 0 || findAny<u'"', u'\''>(name.data(), 0, name.size()) == name.size();
            openNames.push_back({name, unquoted});
        }
    }
    if (open != &root) {
        AddXmlErrorMessage(u"終了タグがありません(" + open->name + u')');
        return false;
    }
    return true;
}

} // namespace

void TXmlData::beginParse(int encoding)
{
    if (asParsed_)
        asParsed_->Restart();
    root_.ClearChildren();
    renewPool();
    encoding_ = encoding;
}

bool TXmlData::Parse(const QString& text, int encoding)
{
    beginParse(encoding);
    try {
        return parseText(root_, text, nodeCeiling_, asParsed_);
    } catch (const std::bad_alloc&) {
        // Named as what it is, a limit of this machine: the content may be
        // whole.
        return AddXmlLimitMessage(XmlOutOfMemoryMessage());
    }
}

bool TXmlData::ParseUtf8(QByteArrayView bytes, qsizetype units, int encoding)
{
    beginParse(encoding);
    try {
        return parseUtf8(root_, bytes, units, nodeCeiling_, asParsed_);
    } catch (const std::bad_alloc&) {
        // Named as what it is, a limit of this machine: the content may be
        // whole.
        return AddXmlLimitMessage(XmlOutOfMemoryMessage());
    }
}

XmlPieceParse TXmlData::ParseInPieces(TXmlTextPieces& pieces, int encoding)
{
    beginParse(encoding);
    // Text outside the elements is added to the root's, as Parse adds it: a
    // parse abandoned gives the root back its text, for the parse of the
    // whole text to add it once.
    const QString rootText = root_.text;
    const XmlPieceParse outcome = parsePieces(pieces);
    if (outcome == XmlPieceParse::Abandoned)
        root_.text = rootText;
    return outcome;
}

XmlPieceParse TXmlData::parsePieces(TXmlTextPieces& pieces)
{
    try {
        TParseState state(root_, nodeCeiling_, XmlNodeBudget(pieces.LeastLength(), nodeCeiling_), false, asParsed_);
        QString text;
        qsizetype dropped = 0; // the characters parsed before text
        qsizetype runAt = 0;
        bool last = false;
        for (;;) {
            if (!pieces.AppendNext(text, last))
                return XmlPieceParse::Abandoned;
            if (last) {
                state.nodeBudget = XmlNodeBudget(dropped + text.size(), nodeCeiling_);
                state.nodeBudgetFinal = true;
            } else if (text.size() < runAt) {
                continue;
            }
            qsizetype consumed = 0;
            switch (parseRun(state, text, last, consumed)) {
            case TRun::Done:
                return XmlPieceParse::Parsed;
            case TRun::Failed:
                return XmlPieceParse::Failed;
            case TRun::BeyondBudget:
                return XmlPieceParse::Abandoned;
            case TRun::NeedMore:
                break;
            }
            dropped += consumed;
            // The rest moves to the front of the same room (a remove would
            // leave the room before it unused, and the next part would then
            // need new room).
            const qsizetype rest = text.size() - consumed;
            QChar* room = text.data();
            std::memmove(room, room + consumed, size_t(rest) * sizeof(QChar));
            text.truncate(rest);
            // What is carried over is scanned again by the next run: a text
            // segment or tag of megabytes (a hostile file) waits until the
            // text has doubled, so that the scans stay linear in all.
            runAt = 2 * text.size();
        }
    } catch (const std::bad_alloc&) {
        // The whole text at once may still fit, or fail as Parse fails.
        return XmlPieceParse::Abandoned;
    }
}

QString TXmlData::ReadTag(const QString& text, qsizetype& pos, qsizetype length, bool& ok)
{
    const qsizetype end = findTagEnd(text.constData(), pos, length);
    ok = end >= 0;
    if (!ok)
        return QString();
    const qsizetype s = pos;
    pos = end;
    return text.mid(s, end - s + 1);
}

void TXmlData::SplitTag(const QString& tag, QString& name, QString& attributes)
{
    QStringView nameView;
    QStringView attributeView;
    splitTag(tag, nameView, attributeView);
    name = nameView.toString();
    attributes = attributeView.toString();
}

QString TXmlData::GetTagName(const QString& tag)
{
    QString name;
    QString attributes;
    SplitTag(tag, name, attributes);
    return name;
}

QString TXmlData::NormalizeText(QStringView segment)
{
    // Trimming first gives the same result as reducing first (the reduction
    // only drops blanks that follow a blank) and spares the whitespace-only
    // segments between tags any allocation.
    qsizetype b = 0;
    qsizetype e = segment.size();
    while (b < e && segment[b].unicode() <= 0x20)
        ++b;
    while (e > b && segment[e - 1].unicode() <= 0x20)
        --e;
    if (b == e)
        return QString();
    const QStringView inner = segment.mid(b, e - b);
    QString out;
    out.reserve(inner.size());
    bool lastBlank = false;
    for (const QChar c : inner) {
        const bool blank = c == u' ' || c == u'\t';
        if (blank && lastBlank)
            continue;
        out += c;
        lastBlank = blank;
    }
    return out;
}

} // namespace quarn
