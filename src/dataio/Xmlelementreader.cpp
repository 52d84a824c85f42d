#include "dataio/Xmlelementreader.h"

#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlname.h"
#include "platform/Textutil.h"
#include "values/Numplaces.h"
#include "values/Numtext.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace quarn {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The integer conversion readers rely on: blanks before the number, an
// optional sign and decimal digits within 32 bits; anything after the digits,
// a trailing blank included, gives the default.
int32_t textToIntDef(const QString& text, int32_t defaultValue)
{
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    return platform::toInt32Def(text.mid(start), defaultValue);
}

// Blanks, an optional sign, then one or more digits.
bool isSignedDigitRun(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (!isAsciiDigit(text[i]))
            return false;
    }
    return true;
}

bool isDigitRun(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

// A delivered number: what IsDecimalText accepts, and also a number that
// starts at its point (".00", ".5", "-.5"), which the value parse reads with
// nothing before the point as 0. Such texts occur in real deliveries, and
// IsDecimalText, whose other callers rely on it, refuses them. A point with
// no digit after it ("." or "-.") stays refused.
bool isDeliveredNumberText(const QString& text)
{
    if (TXmlElementReader::IsDecimalText(text))
        return true;
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return false;
    QStringView before = QStringView(text).left(point);
    while (!before.isEmpty() && (before[0] == u' ' || before[0] == u'\t'))
        before = before.mid(1);
    if (!before.isEmpty() && (before[0] == u'+' || before[0] == u'-'))
        before = before.mid(1);
    return before.isEmpty() && isDigitRun(QStringView(text).mid(point + 1));
}

// The raw value of a plain delivered number at the given decimals: ASCII
// digits, or digits, a point and digits, with at most mostInteger digits
// before the point, so that the value cannot leave the raw range. What the
// value's own parse gives for such a text, without its several passes over
// it: most delivered depths and codes look like this. Anything else (blanks,
// a sign, a lone point, more digits) is left to that parse.
std::optional<int32_t> plainDecimalRaw(const QString& text, int decimals, int mostInteger)
{
    // Powers of ten up to the most decimals a value holds, so that the
    // result needs no loops after the digits.
    static constexpr int64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    static_assert(MaxFixDecimals < int(std::size(kPowers)));
    const qsizetype n = text.size();
    if (n == 0 || n > 32 || decimals < 0 || decimals > MaxFixDecimals)
        return std::nullopt;
    const char16_t* const c = reinterpret_cast<const char16_t*>(text.constData());
    int64_t integer = 0;
    qsizetype i = 0;
    for (; i < n; ++i) {
        const unsigned digit = unsigned(c[i]) - u'0';
        if (digit > 9)
            break;
        if (i == mostInteger)
            return std::nullopt;
        integer = integer * 10 + digit;
    }
    if (i == 0)
        return std::nullopt;
    if (i == n)
        return static_cast<int32_t>(integer * kPowers[decimals]);
    if (c[i] != u'.' || i + 1 == n)
        return std::nullopt;
    const qsizetype first = ++i;
    int64_t fraction = 0;
    bool roundUp = false;
    for (; i < n; ++i) {
        const unsigned digit = unsigned(c[i]) - u'0';
        if (digit > 9)
            return std::nullopt;
        const qsizetype place = i - first;
        if (place < decimals)
            fraction = fraction * 10 + digit;
        else if (place == decimals && decimals > 0)
            roundUp = digit >= 5;
    }
    const qsizetype kept = std::min<qsizetype>(n - first, decimals);
    fraction *= kPowers[decimals - kept];
    if (roundUp)
        ++fraction;
    return static_cast<int32_t>(integer * kPowers[decimals] + fraction);
}

// A text of one to nine ASCII digits: its value, as the integer conversion
// gives it.
std::optional<int32_t> plainDigits(const QString& text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 9)
        return std::nullopt;
    const char16_t* const c = reinterpret_cast<const char16_t*>(text.constData());
    int32_t value = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i] < u'0' || c[i] > u'9')
            return std::nullopt;
        value = value * 10 + (c[i] - u'0');
    }
    return value;
}

} // namespace

namespace {
// Constant-initialized: read without the guard of a local static.
const QString g_noText;
} // namespace

// Inlined into every getter: they are called millions of times a take-in.
[[gnu::always_inline]] inline const QString& TXmlElementReader::currentText() const
{
    return current_ ? current_->text : g_noText;
}

bool TXmlElementReader::Open(const QString& name)
{
    if (!node_ || !XmlNamesEqual(node_->name, name))
        return AddErrorMessage(name + u"がありません");
    if (node_->GetCount() == 0)
        return ShowErrorMessage(name + u"中にデータが存在しません");
    node_->ResetCursor();
    return true;
}

bool TXmlElementReader::Close()
{
    return true;
}

// Inlined into ReadChild and FindChild: one call less per lookup.
[[gnu::always_inline]] inline bool TXmlElementReader::lookup(const QString& name, bool fromFirst)
{
    TXmlNode* found = nullptr;
    if (node_)
        found = fromFirst ? node_->FindChild(name) : node_->FindNextSibling();
    if (found) {
        current_ = found;
        lastFound_ = true;
        // A walk on to the next sibling is taken only for the current name
        // itself. A child found by name has that very text as its name, and
        // the parser's names are shared strings on raw data: held without
        // the atomic count up and down that a copy of the caller's string
        // costs, some hundred thousand times per take-in.
        if (fromFirst) {
            const QString& same = found->name;
            // Copied and swapped in place: the library's assignment is a call
            // of its own.
            if (currentName_.constData() != same.constData() || currentName_.size() != same.size()) {
                QString copy(same);
                currentName_.swap(copy);
            }
        }
    } else {
        lastFound_ = false;
    }
    return found != nullptr;
}

bool TXmlElementReader::ReadChild(const QString& name, const QString&)
{
    const bool found = lookup(name, true);
    fresh_ = true;
    return found;
}

bool TXmlElementReader::FindChild(const QString& name, const QString&)
{
    const bool found = lookup(name, fresh_ || !XmlNamesEqual(name, currentName_));
    fresh_ = false;
    return found;
}

QString TXmlElementReader::GetText() const
{
    return currentText();
}

const QString& TXmlElementReader::CurrentText() const
{
    return currentText();
}

bool TXmlElementReader::GetBool() const
{
    return TextToBool(platform::trimControl(currentText()));
}

int32_t TXmlElementReader::GetInt(int32_t defaultValue) const
{
    const QString& text = currentText();
    if (text.isEmpty())
        return defaultValue;
    if (const std::optional<int32_t> plain = plainDigits(text))
        return *plain;
    return textToIntDef(text, defaultValue);
}

TInt TXmlElementReader::GetTInt(int32_t defaultValue) const
{
    TInt value(NoValueInt, KindMaskInt);
    const QString& text = currentText();
    if (text.isEmpty())
        value.SetRaw(defaultValue);
    else
        value.SetText(text);
    return value;
}

double TXmlElementReader::GetFloat(double defaultValue) const
{
    const QString& text = currentText();
    if (text.isEmpty())
        return defaultValue;
    return TextToFloat(text, defaultValue);
}

bool TXmlElementReader::IsDecimalText(const QString& text)
{
    if (text.isEmpty())
        return false;
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return true;
    // Each part is checked as a run of digits, not converted to a 32-bit
    // integer: delivered coordinates such as 35.12345678901 have more
    // decimals than 32 bits hold, and must not read as empty.
    return isSignedDigitRun(QStringView(text).left(point)) && isDigitRun(QStringView(text).mid(point + 1));
}

TFixFloat TXmlElementReader::GetFixFloat(int decimals) const
{
    TFixFloat value(decimals, NoValueInt, KindMaskFixFloat);
    const QString& text = currentText();
    if (decimals >= 0 && decimals <= MaxFixDecimals) {
        if (const std::optional<int32_t> raw = plainDecimalRaw(text, decimals, 9 - decimals)) {
            value.SetRawValue(*raw);
            return value;
        }
    }
    if (isDeliveredNumberText(text))
        value.SetText(text);
    return value;
}

TMeter TXmlElementReader::GetMeter() const
{
    TMeter value(NoValueInt, KindMaskMeter);
    const QString& text = currentText();
    if (const std::optional<int32_t> raw = plainDecimalRaw(text, 5, 4)) {
        value.SetRawValue(*raw);
        return value;
    }
    if (isDeliveredNumberText(text))
        value.SetText(text);
    return value;
}

TDepth TXmlElementReader::GetDepth() const
{
    const QString& text = currentText();
    if (const std::optional<int32_t> raw = plainDecimalRaw(text, 5, 4)) {
        // The depth the text constructor makes, with the raw value set.
        static const TDepth fromText{QString()};
        TDepth depth(fromText);
        depth.SetRawValue(*raw);
        return depth;
    }
    if (!isDeliveredNumberText(text))
        return TDepth();
    return TDepth(text);
}

TExponential TXmlElementReader::GetExponential() const
{
    TExponential value(2, 2);
    const QString& text = currentText();
    if (text.isEmpty())
        return value;
    const qsizetype mark = text.toUpper().indexOf(u'E');
    if (mark >= 0) {
        if (!isDeliveredNumberText(text.left(mark)))
            return value;
        const int32_t exponent = textToIntDef(text.mid(mark + 1), NoValueInt);
        if (exponent == NoValueInt || exponent <= -100 || exponent >= 100)
            return value;
    } else if (!isDeliveredNumberText(text)) {
        return value;
    }
    // The mantissa keeps the digits the file gives (2482 is 2.482E+03),
    // never fewer than two decimals.
    const int places = MantissaPlacesOfText(text);
    TExponential kept(std::clamp(places, 2, static_cast<int>(MaxFixDecimals)), 2);
    if (kept.SetText(text))
        return kept;
    value.SetText(text);
    return value;
}

QString TXmlElementReader::ReadText(const QString& name, const QString& defaultText)
{
    return ReadChild(name) ? GetText() : defaultText;
}

bool TXmlElementReader::ReadBool(const QString& name, bool defaultValue)
{
    return ReadChild(name) ? GetBool() : defaultValue;
}

int32_t TXmlElementReader::ReadInt(const QString& name, int32_t defaultValue)
{
    return ReadChild(name) ? GetInt(defaultValue) : defaultValue;
}

double TXmlElementReader::ReadFloat(const QString& name, double defaultValue)
{
    return ReadChild(name) ? GetFloat(defaultValue) : defaultValue;
}

TDepth TXmlElementReader::ReadDepth(const QString& name, const TDepth& defaultDepth)
{
    if (!ReadChild(name))
        return defaultDepth;
    const TDepth depth = GetDepth();
    return depth.IsNoValue() ? defaultDepth : depth;
}

TDepth TXmlElementReader::ReadDepth(const QString& name, int32_t defaultRaw)
{
    return ReadDepth(name, TDepth(defaultRaw));
}

bool TXmlElementReader::ReportRequired() const
{
    return AddErrorMessage(currentName_ + u"は必須です");
}

bool TXmlElementReader::ReportRequired(const QString& name) const
{
    return AddErrorMessage(name + u"は必須です");
}

bool TXmlElementReader::ReportUndefined() const
{
    return AddErrorMessage(u"このバージョンにおいて" + currentName_ + u"は定義されていません");
}

QString BoolToXmlText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace quarn
