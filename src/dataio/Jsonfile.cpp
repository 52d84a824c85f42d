/*
 * Turns JSON text into a tree of items and a tree back into text. Loading decodes the bytes to
 * UTF-16, lets a recursive-descent reader fill a scratch object, and hands its members to the root
 * only once the whole text has proved well formed. Saving goes the other way: two mutually
 * recursive functions append the tree to one string, which is encoded and put in place through a
 * temporary file. What the writer emits, the bare words for special reals included, is chosen to
 * suit what the reader accepts.
 */
#include "dataio/Jsonfile.h"

#include "dataio/Errorlist.h"
#include "dataio/Savebytempfile.h"
#include "values/Numeric.h"
#include "values/Numtext.h"

#include "platform/Inputfile.h"
#include "platform/Inputlimits.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace quarn {

namespace {

// ---- reading

// The C locale for strtod, whatever locale Qt set for the process.
locale_t cLocale()
{
    // Created once, on the first call, and kept for the life of the process, so the callers must
    // not free it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// Picks the encoding from the first bytes. The mark itself is cut off, because the reader counts
// U+FEFF neither as a blank nor as an opening brace and would take the text for one without a
// top-level object.
QString decodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringDecoder::Utf8).decode(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(QByteArrayView(bytes).sliced(2));
    return QStringDecoder(QStringDecoder::Utf8).decode(bytes);
}

// A reader over the whole text. Every parse function returns false on
// malformed input; nothing here throws.
class Reader {
public:
    // Keeps a reference, not a copy: the text must outlive the reader. LoadFromBytes holds it in a
    // named local for that reason.
    explicit Reader(const QString& text) : s_(text) {}

    // The top level: an object, then nothing but blanks and comments.
    // Returns 1 for a document read, 0 for a top level that is no object
    // (or empty text), -1 for malformed text.
    int readDocument(TJsonObject& into)
    {
        if (!skipBlanks())
            return -1;
        // Nothing has been added yet at this point, so a text such as [1] or an empty file gives 0
        // with the target untouched.
        if (atEnd() || peek() != u'{')
            return 0;
        ++pos_;
        // The members of the top-level object are read at depth 1, the figure that readValue
        // compares with MaxDepth.
        if (!readObjectBody(into, 1))
            return -1;
        // Anything left over, as in "{} x", makes the whole document malformed although the object
        // has already been filled.
        if (!skipBlanks() || !atEnd())
            return -1;
        return 1;
    }

private:
    bool atEnd() const { return pos_ >= s_.size(); }
    // Needs atEnd() to be false; the parse functions test that before each look at the text.
    char16_t peek() const { return s_.at(pos_).unicode(); }

    // Blanks and both comment forms.
    bool skipBlanks()
    {
        while (!atEnd()) {
            const char16_t c = peek();
            if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
                ++pos_;
            } else if (c == u'/' && pos_ + 1 < s_.size() && s_.at(pos_ + 1) == u'/') {
                // Stops on the line feed itself, which the next turn of the outer loop takes as a
                // blank. A comment that runs to the end of the text is complete.
                while (!atEnd() && peek() != u'\n')
                    ++pos_;
            } else if (c == u'/' && pos_ + 1 < s_.size() && s_.at(pos_ + 1) == u'*') {
                const qsizetype close = s_.indexOf(QStringLiteral("*/"), pos_ + 2);
                if (close < 0)
                    return false;
                pos_ = close + 2;
            } else {
                // A slash that opens no comment stays unread and fails in the caller, which finds
                // it where another character belongs.
                break;
            }
        }
        return true;
    }

    // Skips blanks first, so a colon may stand apart from the name before it.
    bool expect(char16_t c)
    {
        if (!skipBlanks() || atEnd() || peek() != c)
            return false;
        ++pos_;
        return true;
    }

    bool readWord(QStringView word)
    {
        // Near the end of the text mid() yields a shorter view, which cannot equal the word, so no
        // separate length check is needed. What follows the word is not looked at: in "trueX" the
        // word matches and the container's loop then refuses the X. On a mismatch the position
        // stays put, so the words can be tried one after another.
        if (QStringView(s_).mid(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    // After the opening brace.
    bool readObjectBody(TJsonObject& object, int depth)
    {
        if (!skipBlanks() || atEnd())
            return false;
        if (peek() == u'}') {
            ++pos_;
            return true;
        }
        for (;;) {
            // Reached at the start and again after each comma, so a name must follow: {"a":1,}
            // fails here on the brace. The empty object has been dealt with before the loop.
            if (!skipBlanks() || atEnd() || peek() != u'"')
                return false;
            ++pos_;
            QString name;
            if (!readString(name) || !expect(u':'))
                return false;
            // The depth is passed on as it is; readValue adds one when it goes into a nested
            // container.
            if (!readValue(object, name, depth))
                return false;
            if (!skipBlanks() || atEnd())
                return false;
            const char16_t c = peek();
            ++pos_;
            if (c == u'}')
                return true;
            if (c != u',')
                return false;
        }
    }

    // After the opening bracket.
    bool readArrayBody(TJsonArray& array, int depth)
    {
        if (!skipBlanks() || atEnd())
            return false;
        if (peek() == u']') {
            ++pos_;
            return true;
        }
        for (;;) {
            // The null name keeps TJsonArray::Add from reporting a key. In [1,] the closing
            // bracket arrives here as a value and readNumber refuses it.
            if (!readValue(array, QString(), depth))
                return false;
            if (!skipBlanks() || atEnd())
                return false;
            const char16_t c = peek();
            ++pos_;
            if (c == u']')
                return true;
            if (c != u',')
                return false;
        }
    }

    // One value, added to the container under the name (a null adds nothing).
    bool readValue(TBasicJsonArray& container, const QString& name, int depth)
    {
        if (!skipBlanks() || atEnd())
            return false;
        const char16_t c = peek();
        // The root's body has depth 1 and each nested body one more. With MaxDepth at 512, a
        // container met in a body of depth 511 is still read, at depth 512, and one met in that
        // body is refused; the root counts as one of the 512 levels.
        if (c == u'{' || c == u'[') {
            // Deep nesting is refused: the tree is walked recursively when it
            // is written and released. The record states the figure for a
            // refusal that names the file.
            if (depth >= TJsonParse::MaxDepth)
                return AddLimitMessage(
                    QStringLiteral("JSONのネストが深すぎます(読み込めるのは %1 段までです)").arg(TJsonParse::MaxDepth));
            ++pos_;
            if (c == u'{') {
                auto object = std::make_unique<TJsonObject>(name);
                // The plain pointer is taken before the move and stays good, since the container
                // then owns the same object. The item is attached before its body is read, so
                // malformed text leaves a half-filled tree behind; LoadFromBytes throws that
                // scratch tree away.
                TJsonObject* raw = object.get();
                container.Add(std::move(object));
                return readObjectBody(*raw, depth + 1);
            }
            auto array = std::make_unique<TJsonArray>(name);
            TJsonArray* raw = array.get();
            container.Add(std::move(array));
            return readArrayBody(*raw, depth + 1);
        }
        if (c == u'"') {
            ++pos_;
            QString text;
            if (!readString(text))
                return false;
            auto item = std::make_unique<TJsonString>(name);
            item->SetText(text);
            container.Add(std::move(item));
            return true;
        }
        // c still holds the first letter of the word just consumed, which tells true from false.
        if (readWord(u"true") || readWord(u"false")) {
            auto item = std::make_unique<TJsonBoolean>(name);
            item->SetValue(c == u't');
            container.Add(std::move(item));
            return true;
        }
        // Dropping a null shifts the elements after it: [1,null,2] gives an array of two items,
        // with 2 at index 1.
        if (readWord(u"null"))
            return true;
        // Not-a-number and infinities have no 15-digit text that converts:
        // they read as the no-value real.
        if (readWord(u"NaN") || readWord(u"Infinity") || readWord(u"-Infinity")) {
            // The words are tried before readNumber, which would take the minus of -Infinity and
            // then fail for want of a digit.
            auto item = std::make_unique<TJsonFloat>(name);
            item->SetValue(NoValueDouble);
            container.Add(std::move(item));
            return true;
        }
        return readNumber(container, name);
    }

    // Follows the JSON number grammar by hand and only then converts the matched stretch. A point
    // or an exponent makes the item a real, whatever its value: 1000 becomes an integer item, 1E3
    // a real one.
    bool readNumber(TBasicJsonArray& container, const QString& name)
    {
        const qsizetype start = pos_;
        auto digits = [&] {
            const qsizetype from = pos_;
            while (!atEnd() && peek() >= u'0' && peek() <= u'9')
                ++pos_;
            return pos_ - from;
        };
        if (!atEnd() && peek() == u'-')
            ++pos_;
        if (atEnd())
            return false;
        // A leading zero stands alone. In 012 the number ends after the 0, and the caller refuses
        // the 1 where it expects a comma or a closing bracket.
        if (peek() == u'0') {
            ++pos_;
        } else if (digits() == 0) {
            return false;
        }
        bool real = false;
        if (!atEnd() && peek() == u'.') {
            ++pos_;
            real = true;
            // At least one digit must follow the point, so "1." is malformed; the exponent below
            // has the same rule.
            if (digits() == 0)
                return false;
        }
        if (!atEnd() && (peek() == u'e' || peek() == u'E')) {
            ++pos_;
            real = true;
            if (!atEnd() && (peek() == u'+' || peek() == u'-'))
                ++pos_;
            if (digits() == 0)
                return false;
        }
        const QString token = s_.mid(start, pos_ - start);
        if (!real) {
            auto item = std::make_unique<TJsonInteger>(name);
            // NoValueInt is what the conversion falls back on, so an integer too large for the
            // item does not fail the load.
            item->SetValue(TextToInt(token, NoValueInt));
            container.Add(std::move(item));
            return true;
        }
        // The real as the reader renders it, with 15 significant digits and
        // a point, then converted back: that is the value stored.
        const QByteArray latin = token.toLatin1();
        // The token holds only digits, signs, a point and e or E, so the Latin-1 copy loses
        // nothing. The fixed locale matters because strtod would otherwise expect the decimal
        // separator of the process locale.
        const double parsed = strtod_l(latin.constData(), nullptr, cLocale());
        auto item = std::make_unique<TJsonFloat>(name);
        // For example 0.12345678901234567 turns into the text 0.123456789012346, and the double
        // nearest to that text is kept.
        item->SetValue(TextToFloat(QString::number(parsed, 'g', 15), NoValueDouble));
        container.Add(std::move(item));
        return true;
    }

    // After the opening quote, up to and including the closing one.
    bool readString(QString& out)
    {
        out.clear();
        while (!atEnd()) {
            const char16_t c = peek();
            ++pos_;
            if (c == u'"')
                return true;
            // Everything but a quote or a backslash is copied one UTF-16 unit at a time, so a
            // surrogate pair written directly passes through whole.
            if (c != u'\\') {
                out.append(QChar(c));
                continue;
            }
            if (atEnd())
                return false;
            const char16_t e = peek();
            ++pos_;
            switch (e) {
            case u'"':
            case u'\\':
            case u'/':
                out.append(QChar(e));
                break;
            case u'b':
                out.append(u'\b');
                break;
            case u'f':
                out.append(u'\f');
                break;
            case u'n':
                out.append(u'\n');
                break;
            case u'r':
                out.append(u'\r');
                break;
            case u't':
                out.append(u'\t');
                break;
            case u'u': {
                // All four digits must lie inside the text before s_.at() may touch them below.
                if (pos_ + 4 > s_.size())
                    return false;
                bool ok = false;
                const uint code = QStringView(s_).mid(pos_, 4).toUInt(&ok, 16);
                if (!ok)
                    return false;
                // toUInt() also accepts forms such as "0x1F" or a leading sign, which are no JSON
                // escapes, so each of the four characters has to be a hex digit itself.
                for (qsizetype i = 0; i < 4; ++i) {
                    const char16_t h = s_.at(pos_ + i).unicode();
                    const bool hex = (h >= u'0' && h <= u'9') || (h >= u'a' && h <= u'f') || (h >= u'A' && h <= u'F');
                    if (!hex)
                        return false;
                }
                pos_ += 4;
                out.append(QChar(char16_t(code)));
                break;
            }
            default:
                return false;
            }
        }
        // The text ended before a closing quote.
        return false;
    }

    const QString& s_;
    // Index in UTF-16 units of the next unread character. It only moves forward; the parser never
    // backs up.
    qsizetype pos_ = 0;
};

// ---- writing

void appendIndent(QString& out, int level)
{
    out.append(QString(level * 2, u' '));
}

// Writes the text in quotes, escaped so that readString gives back the same units. Other
// characters beyond ASCII go out as they are and are encoded later by toUtf8().
void appendQuoted(QString& out, const QString& text)
{
    static const char hexDigits[] = "0123456789abcdef";
    out.append(u'"');
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'"':
            out.append(u"\\\"");
            break;
        case u'\\':
            out.append(u"\\\\");
            break;
        case u'\b':
            out.append(u"\\b");
            break;
        case u'\t':
            out.append(u"\\t");
            break;
        case u'\n':
            out.append(u"\\n");
            break;
        case u'\f':
            out.append(u"\\f");
            break;
        case u'\r':
            out.append(u"\\r");
            break;
        default:
            // Besides the control characters without a short escape, this catches the three
            // Unicode line separators U+0085, U+2028 and U+2029, so a text never breaks a line of
            // the file.
            if (c < 0x20 || c == 0x85 || c == 0x2028 || c == 0x2029) {
                out.append(u"\\u");
                for (int shift = 12; shift >= 0; shift -= 4)
                    out.append(QChar(char16_t(hexDigits[(c >> shift) & 0xF])));
            } else {
                out.append(ch);
            }
        }
    }
    out.append(u'"');
}

// General form with at most 15 significant digits: fixed for decimal
// exponents from -5 to 14, else "E" and the exponent. An integral value is
// written without a point only inside the 32-bit range, since such a text
// reads back as an integer item; beyond it the exponent form keeps it a real.
QString formatReal(double value)
{
    // The reader takes all three words back as NoValueDouble, so an infinity is not restored as
    // such.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Negative zero compares equal as well and loses its sign here. The text reads back as an
    // integer item.
    if (value == 0.0)
        return QStringLiteral("0");
    char buffer[64];
    // One digit before the point and 14 after it make 15 significant digits, with a point in any
    // locale. The exponent is taken from this text because rounding can raise it:
    // 9.9999999999999999e4 comes out as 1.00000000000000e+05.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string text(buffer, result.ptr);
    // d.ddddddddddddddde±x
    const size_t ePos = text.find('e');
    const bool negative = text[0] == '-';
    std::string mantissa = text.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0));
    const int exponent = std::atoi(text.c_str() + ePos + 1);
    std::string digits;
    for (char c : mantissa) {
        if (c != '.')
            digits += c;
    }
    // The value is not zero, so the first digit is not either, and the size check keeps at least
    // that one.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int count = int(digits.size());
    // With the point removed, the value is the digits scaled by the exponent. 1500 has digits "15"
    // and exponent 3, and 2 <= 4 makes it integral; 15.25 has "1525" and exponent 1, and 4 > 2
    // leaves a fraction.
    const bool integral = exponent >= 0 && count <= exponent + 1;
    // The limit is the same on both sides, so -2147483648 counts as outside and is written as
    // -2.147483648E9.
    const bool fitsInteger = integral && std::fabs(value) <= 2147483647.0;
    std::string out = negative ? "-" : "";
    // So 3000000000 becomes 3E9, which the reader takes as a real because of the exponent, and
    // 0.000001 with exponent -6 becomes 1E-6.
    const bool fixed = exponent >= -5 && exponent < 15 && (!integral || fitsInteger);
    if (fixed) {
        if (exponent >= 0) {
            if (count <= exponent + 1) {
                // Restores the zeros stripped above: "15" with exponent 3 gets two and becomes
                // 1500.
                out += digits + std::string(size_t(exponent + 1 - count), '0');
            } else {
                out += digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
            }
        } else {
            // Exponent -5 puts four zeros after the point: digits "1234" become 0.00001234.
            out += "0." + std::string(size_t(-exponent - 1), '0') + digits;
        }
    } else {
        out += digits.substr(0, 1);
        if (count > 1)
            out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    }
    return QString::fromLatin1(out.c_str());
}

// Declared ahead because writeContainer and writeItem call each other, one round for each level of
// nesting.
void writeItem(QString& out, const TBasicJsonObject& item, int level);

// Members of an object always carry their name (an empty one included, which
// JSON allows); elements of an array never do.
void writeContainer(QString& out, const TBasicJsonArray& container, int level)
{
    const bool isObject = container.kind == TJsonObject::Kind;
    out.append(isObject ? u'{' : u'[');
    // An empty container closes at once, without the line break and indentation that elements
    // bring.
    if (container.children.empty()) {
        out.append(isObject ? u'}' : u']');
        return;
    }
    const size_t count = container.children.size();
    for (size_t i = 0; i < count; ++i) {
        const TBasicJsonObject& child = *container.children[i];
        out.append(u"\r\n");
        appendIndent(out, level + 1);
        if (isObject) {
            appendQuoted(out, child.key);
            out.append(u": ");
        }
        // writeItem starts no line of its own, so a nested container opens on the line of its
        // name.
        writeItem(out, child, level + 1);
        // No comma after the last element, since the reader refuses one there.
        if (i + 1 < count)
            out.append(u',');
    }
    out.append(u"\r\n");
    appendIndent(out, level);
    out.append(isObject ? u'}' : u']');
}

void writeItem(QString& out, const TBasicJsonObject& item, int level)
{
    if (item.IsContainer()) {
        writeContainer(out, static_cast<const TBasicJsonArray&>(item), level);
        return;
    }
    switch (item.kind) {
    case TJsonInteger::Kind:
        out.append(QString::number(item.AsInteger()));
        break;
    case TJsonFloat::Kind:
        // Not AsText(), whose text follows the user's decimal separator and would not read back.
        out.append(formatReal(item.AsFloat()));
        break;
    case TJsonBoolean::Kind:
        out.append(item.AsBoolean() ? u"true" : u"false");
        break;
    // What remains is the text item, the one scalar kind without a case above.
    default:
        appendQuoted(out, item.AsText());
        break;
    }
}

} // namespace

TJsonParse::TJsonParse() = default;

TJsonParse::~TJsonParse() = default;

bool TJsonParse::LoadFromFile(const QString& path)
{
    QByteArray bytes;
    // A failed read returns before anything is parsed, with the root as it was.
    if (!quarn::platform::readInputFileOrTell(path, quarn::limits::JsonFileMaxBytes, bytes))
        return false;
    return LoadFromBytes(bytes);
}

bool TJsonParse::LoadFromBytes(const QByteArray& bytes)
{
    const QString text = decodeText(bytes);
    // Read into a separate object first: a file that turns out malformed
    // half-way adds nothing to the root.
    TJsonObject loaded;
    Reader reader(text);
    // A top level that is no object (0) and malformed text (-1) are the same failure to the
    // caller.
    if (reader.readDocument(loaded) != 1)
        return false;
    // Each child gets the root as a second owner and as its parent, so it outlives the scratch
    // object. Members already in the root stay in front: after a second load, look-ups by name
    // still find the older ones.
    for (auto& child : loaded.children)
        root.AttachChild(child);
    return true;
}

QByteArray TJsonParse::SaveToBytes() const
{
    QString text;
    writeContainer(text, root, 0);
    return text.toUtf8();
}

bool TJsonParse::SaveToFile(const QString& path, QString* backupName) const
{
    // Cleared before the first return, so no failure leaves an old name with the caller.
    if (backupName)
        backupName->clear();
    if (path.isEmpty())
        return false;
    QByteArray bytes;
    // The whole text is built before any file is touched, and an exception on the way becomes a
    // plain false.
    try {
        bytes = SaveToBytes();
    } catch (...) {
        return false;
    }
    TSaveByTempFile saver;
    // The backups this writer makes are JSON documents; anything else at the
    // ".bak" name is the user's.
    saver.isOwnBackup = [](const QString& backup) {
        QByteArray held;
        TJsonParse parsed;
        // The contents are parsed into a throwaway document, and only when the read succeeded.
        return platform::readInputFile(backup, limits::JsonFileMaxBytes, held) == platform::InputFileStatus::ok &&
               parsed.LoadFromBytes(held);
    };
    if (!saver.Begin(path, false))
        return false;
    QFile file(saver.tempName);
    // A short write counts as a failure, and flush() brings out errors that buffered data would
    // hide until later.
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
    file.close();
    // The file is closed before the temporary is discarded or committed, and its error state is
    // asked again because closing may fail too.
    if (!written || file.error() != QFileDevice::NoError) {
        saver.DiscardTemp();
        return false;
    }
    if (!saver.Commit(true))
        return false;
    // Read only after a successful commit.
    if (backupName)
        *backupName = saver.backupName;
    return true;
}

// Both members are appended at the end, so call this before adding others if the header is to come
// first. A second call does not replace the first pair, and look-ups keep finding the older
// values.
void TJsonParse::SetHeader(const QString& fileType, int32_t version)
{
    root.AddString(QStringLiteral("file_type"), fileType);
    root.AddInteger(QStringLiteral("file_version"), version);
}

bool TJsonParse::CheckFileType(const QString& expected) const
{
    const TBasicJsonObject* item = root.FindByName(QStringLiteral("file_type"));
    // The kind is checked before the cast; a number or an object under that name gives false.
    return item && item->kind == TJsonString::Kind && static_cast<const TJsonString*>(item)->value == expected;
}

int32_t TJsonParse::GetFileVersion() const
{
    // A first member of the wrong kind falls through to the older of the two tests below: with
    // "file_version": "3" as text and "version": 2 the result is 2. A number written as 2.0 is a
    // real item and does not count.
    const TBasicJsonObject* item = root.FindByName(QStringLiteral("file_version"));
    if (item && item->kind == TJsonInteger::Kind)
        return static_cast<const TJsonInteger*>(item)->value;
    item = root.FindByName(QStringLiteral("version"));
    if (item && item->kind == TJsonInteger::Kind)
        return static_cast<const TJsonInteger*>(item)->value;
    return -1;
}

} // namespace quarn
