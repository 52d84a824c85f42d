#include "boringlog/Datetextorder.h"

#include <QDate>
#include <cstdint>
#include <optional>

namespace quarn {

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

// Reads 1 to maxDigits ASCII digits at pos; nullopt when there is none.
std::optional<int> readNumber(const QString& text, qsizetype& pos, int maxDigits)
{
    int value = 0;
    int digits = 0;
    while (pos < text.size() && digits < maxDigits) {
        const char16_t c = text[pos].unicode();
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c - u'0');
        ++digits;
        ++pos;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

bool readChar(const QString& text, qsizetype& pos, char16_t wanted)
{
    if (pos < text.size() && text[pos].unicode() == wanted) {
        ++pos;
        return true;
    }
    return false;
}

bool readDateSeparator(const QString& text, qsizetype& pos)
{
    return readChar(text, pos, u'-') || readChar(text, pos, u'/');
}

// Sort key of a text that reads as a date: days since the epoch of QDate
// times 86400 plus the seconds of the day. nullopt for any other text.
std::optional<int64_t> dateKey(const QString& text)
{
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    const auto year = readNumber(text, pos, 4);
    if (!year || !readDateSeparator(text, pos))
        return std::nullopt;
    const auto month = readNumber(text, pos, 2);
    if (!month || !readDateSeparator(text, pos))
        return std::nullopt;
    const auto day = readNumber(text, pos, 2);
    if (!day)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;

    int seconds = 0;
    qsizetype blanks = pos;
    while (blanks < text.size() && isBlank(text[blanks]))
        ++blanks;
    if (blanks < text.size()) {
        // Something follows the date: it must be a time after at least one blank.
        if (blanks == pos)
            return std::nullopt;
        pos = blanks;
        const auto hour = readNumber(text, pos, 2);
        if (!hour || *hour > 23 || !readChar(text, pos, u':'))
            return std::nullopt;
        const auto minute = readNumber(text, pos, 2);
        if (!minute || *minute > 59)
            return std::nullopt;
        int second = 0;
        if (readChar(text, pos, u':')) {
            const auto s = readNumber(text, pos, 2);
            if (!s || *s > 59)
                return std::nullopt;
            second = *s;
        }
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
        if (pos != text.size())
            return std::nullopt;
        seconds = (*hour * 60 + *minute) * 60 + second;
    }
    return date.toJulianDay() * 86400 + seconds;
}

} // namespace

bool LessByDateText(const QString& a, const QString& b)
{
    return LessByDateKey(dateKey(a), a, dateKey(b), b);
}

std::optional<int64_t> DateTextSortKey(const QString& text)
{
    return dateKey(text);
}

bool LessByDateKey(const std::optional<int64_t>& keyA, const QString& a, const std::optional<int64_t>& keyB,
                   const QString& b)
{
    if (keyA && keyB)
        return *keyA < *keyB;
    if (keyA || keyB)
        return keyB.has_value(); // a non-date orders before every date
    return QStringView(a).compare(QStringView(b), Qt::CaseSensitive) < 0;
}

} // namespace quarn
