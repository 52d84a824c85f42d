/*
 * Turns date values, which are doubles counting days, into texts and back, in Western and Japanese
 * era form. Decoding runs through decodeDateTime and encoding, except in DateToDateValue, through
 * TryEncodeDate, so the limits of the years 1 to 9999 sit in those two places. The era functions
 * share one process-wide table behind eraState(), filled by the first call that needs it and
 * emptied when another source is installed. FormatDateTime reads a separate constant list of
 * built-in eras, which an installed source does not affect. The parsers with an output argument
 * write it only when they succeed.
 */
#include "values/Datetext.h"

#include "platform/Textutil.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace quarn {

namespace {

// A function-local static is built at the first call, so day 0 is ready even when another static
// initialiser needs a date value.
const QDate& baseDate()
{
    static const QDate base(1899, 12, 30);
    return base;
}

// Whole days a date value can hold here: the years 1 to 9999.
constexpr double kMaxDays = 2958465.0; // 9999-12-31
constexpr double kMinDays = -693593.0; // 0001-01-01

struct EraState {
    QList<TJapaneseEra> eras;
    TJapaneseEraSource source;
};

EraState& eraState()
{
    static EraState state;
    return state;
}

// An empty list stands for "not loaded yet", so a source that answers with an empty list is asked
// again at the next use.
void ensureEras()
{
    if (eraState().eras.isEmpty())
        LoadJapaneseEras();
}

TJapaneseEra makeEra(const char16_t* name, const char16_t* shortName, const char16_t* roman, const char16_t* initial,
                     int year, int month, int day)
{
    TJapaneseEra era;
    era.Name = QString::fromUtf16(name);
    era.ShortName = QString::fromUtf16(shortName);
    era.RomanName = QString::fromUtf16(roman);
    era.Initial = QString::fromUtf16(initial);
    TryEncodeDate(year, month, day, era.StartDate);
    return era;
}

// The era a date lies in, by a table in ascending order; nullptr before the
// first era.
const TJapaneseEra* eraOf(const QList<TJapaneseEra>& eras, double date)
{
    const TJapaneseEra* found = nullptr;
    for (const TJapaneseEra& era : eras) {
        // The ascending order lets the search stop at the first era that starts later. The start
        // day belongs to the new era: 1989-01-08 is 平成, the day before is still 昭和.
        if (era.StartDate > date)
            break;
        found = &era;
    }
    return found;
}

// Kept apart from eraState(), so pointers from eraOf into this list hold through every reload of
// the shared table.
const QList<TJapaneseEra>& builtInEras()
{
    static const QList<TJapaneseEra> eras = BuiltInJapaneseEras();
    return eras;
}

QString westernDate(int year, int month, int day)
{
    return QStringLiteral("%1年%2月%3日").arg(year).arg(month).arg(day);
}

// A decimal integer of ASCII digits with an optional sign; -1 otherwise.
int32_t integerOrMinusOne(const QString& text)
{
    // A text that really says -1 looks like a failure too; callers accept that because -1 is no
    // usable year, month or day.
    return platform::toInt32(text).value_or(-1);
}

// Maps a year of one or two digits into the hundred years that begin fifty years before the
// current one. The number of characters decides, not the value: "005" stays the year 5.
int applyCenturyWindow(int year, qsizetype digits)
{
    if (digits > 2)
        return year;
    // Fifty years around the current year, as the class library does.
    const int currentYear = QDate::currentDate().year();
    const int centuryBase = currentYear - 50;
    // With 2024 as the current year centuryBase is 1974 and 1900 is added: 80 becomes 1980, while
    // 5 becomes 1905, lies before 1974 and moves on to 2005.
    year += centuryBase / 100 * 100;
    if (year < centuryBase)
        year += 100;
    return year;
}

bool allAsciiDigits(const QString& text)
{
    return platform::isAsciiDigits(text);
}

// "y/m/d" in the order of the Japanese short date format.
bool yearMonthDayText(const QString& text, double& date)
{
    // Two parts are month and day of the current year, three are year, month and day. At most four
    // digits a part keep toInt() far from overflow; whether the numbers form a date is left to
    // TryEncodeDate.
    const QStringList parts = text.split(u'/');
    if (parts.size() == 2) {
        if (!allAsciiDigits(parts[0]) || !allAsciiDigits(parts[1]) || parts[0].size() > 4 || parts[1].size() > 4)
            return false;
        return TryEncodeDate(QDate::currentDate().year(), parts[0].toInt(), parts[1].toInt(), date);
    }
    if (parts.size() != 3)
        return false;
    for (const QString& part : parts)
        if (!allAsciiDigits(part) || part.size() > 4)
            return false;
    const int year = applyCenturyWindow(parts[0].toInt(), parts[0].size());
    return TryEncodeDate(year, parts[1].toInt(), parts[2].toInt(), date);
}

bool timeText(const QString& text, double& time)
{
    const QStringList parts = text.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    // Seconds that are left out stay 0. 10:30 gives 37800 / 86400 = 0.4375; 24:00 is refused by
    // the range test below.
    int values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!allAsciiDigits(parts[i]) || parts[i].size() > 2)
            return false;
        values[i] = parts[i].toInt();
    }
    if (values[0] > 23 || values[1] > 59 || values[2] > 59)
        return false;
    time = (values[0] * 3600.0 + values[1] * 60.0 + values[2]) / 86400.0;
    return true;
}

struct DateTimeParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

bool decodeDateTime(double value, DateTimeParts& parts)
{
    // This test has to precede the cast to an integer, which is undefined for NaN, infinities and
    // huge values. It is one day wider than the valid range on each side; the year test on the
    // finished date decides at the edges.
    if (!std::isfinite(value) || value > kMaxDays + 1.0 || value < kMinDays - 1.0)
        return false;
    // The fraction counts forward from the whole day for negative values too: -1.25 is day -1 (29
    // December 1899) at 06:00, and 2.75 is 1 January 1900 at 18:00.
    double days = std::trunc(value);
    long long ms = std::llround(std::fabs(value - days) * 86400000.0);
    // A fraction within half a millisecond of 1 rounds to a full day. It is carried into the next
    // date; otherwise the hour would come out as 24.
    if (ms >= 86400000LL) {
        ms -= 86400000LL;
        days += 1.0;
    }
    const QDate date = baseDate().addDays(static_cast<qint64>(days));
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return false;
    parts.year = date.year();
    parts.month = date.month();
    parts.day = date.day();
    parts.hour = static_cast<int>(ms / 3600000);
    parts.minute = static_cast<int>(ms / 60000 % 60);
    parts.second = static_cast<int>(ms / 1000 % 60);
    parts.millisecond = static_cast<int>(ms % 1000);
    return true;
}

// rightJustified only fills up and does not cut, so a number longer than width comes out whole.
QString padded(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

} // namespace

// ---------------------------------------------------------------------------
int TJapaneseEra::GetStartYear() const
{
    int year = 0, month = 0, day = 0;
    return DecodeDate(StartDate, year, month, day) ? year : 0;
}

// Returns the live table without loading it. Pointers to its entries do not outlive the next load
// or change of source.
const QList<TJapaneseEra>& JapaneseEras()
{
    return eraState().eras;
}

// Keep the entries in ascending order: builtInEras() uses the list unsorted, and eraOf relies on
// the order.
QList<TJapaneseEra> BuiltInJapaneseEras()
{
    return {
        makeEra(u"明治", u"明", u"Meiji", u"M", 1868, 1, 1),   makeEra(u"大正", u"大", u"Taisho", u"T", 1912, 7, 30),
        makeEra(u"昭和", u"昭", u"Showa", u"S", 1926, 12, 25), makeEra(u"平成", u"平", u"Heisei", u"H", 1989, 1, 8),
        makeEra(u"令和", u"令", u"Reiwa", u"R", 2019, 5, 1),
    };
}

void LoadJapaneseEras()
{
    EraState& state = eraState();
    state.eras.clear();
    std::optional<QList<TJapaneseEra>> fromSource;
    if (state.source)
        fromSource = state.source();
    if (!fromSource) {
        state.eras = builtInEras();
        return;
    }
    state.eras = *fromSource;
    // A source may deliver its entries in any order, but eraOf needs them ascending. Entries with
    // the same start keep the source's order, and eraOf then picks the last of them.
    std::stable_sort(state.eras.begin(), state.eras.end(),
                     [](const TJapaneseEra& a, const TJapaneseEra& b) { return a.StartDate < b.StartDate; });
}

void SetJapaneseEraSource(TJapaneseEraSource source)
{
    eraState().source = std::move(source);
    eraState().eras.clear();
}

std::optional<TJapaneseEra> ParseJapaneseEraEntry(const QString& valueName, const QString& data)
{
    if (data.isEmpty())
        return std::nullopt;
    // Fields beyond the fourth in the data and beyond the third in the value name are ignored.
    const QStringList fields = data.split(u'_');
    const QStringList dateFields = valueName.split(u' ');
    if (fields.size() < 4 || dateFields.size() < 3)
        return std::nullopt;
    TJapaneseEra era;
    era.Name = fields[0];
    era.ShortName = fields[1];
    era.RomanName = fields[2];
    era.Initial = fields[3];
    const auto y = platform::toInt32(dateFields[0]);
    const auto m = platform::toInt32(dateFields[1]);
    const auto d = platform::toInt32(dateFields[2]);
    if (!y || !m || !d || !TryEncodeDate(*y, *m, *d, era.StartDate))
        return std::nullopt;
    return era;
}

QString FormatEraDate(double date, const TJapaneseEra& era)
{
    int year = 0, month = 0, day = 0;
    if (!DecodeDate(date, year, month, day))
        return QString();
    QString text = era.Name;
    const int startYear = era.GetStartYear();
    // The first era year is written 元年 instead of 1年. Later years count from the start year: 2001
    // with the start 1989 gives 13.
    if (year == startYear)
        text.append(QStringLiteral("元年"));
    else
        text.append(QString::number(year - startYear + 1) + u'年');
    text.append(QString::number(month) + u'月' + QString::number(day) + u'日');
    return text;
}

QString FormatJapaneseDate(double date, bool useEraTable)
{
    int year = 0, month = 0, day = 0;
    // The base date 0 means "no date" in every stored date: no text for it.
    if (date == 0.0 || !DecodeDate(date, year, month, day))
        return QString();
    // This branch stays off the shared table: the test and FormatDateTime both use the built-in
    // eras. A date before the first of them would get no name from "gg", so it takes the Western
    // form.
    if (!useEraTable) {
        if (!eraOf(builtInEras(), date))
            return westernDate(year, month, day);
        return FormatDateTime(QStringLiteral("ggE年m月d日"), date);
    }
    ensureEras();
    const TJapaneseEra* era = eraOf(JapaneseEras(), date);
    if (!era)
        return westernDate(year, month, day);
    return FormatEraDate(date, *era);
}

int32_t EraYearTextToYear(const QString& text)
{
    if (text.isEmpty())
        return -1;
    ensureEras();
    // The year before the era starts, so that adding the era year gives the Western one: 平成13 is
    // 1988 + 13 = 2001. The sum is taken in 64 bits because a large number in the text could
    // overflow 32.
    int64_t base = 0;
    qsizetype start = 1; // 1-based
    bool matched = false;
    for (const TJapaneseEra& era : JapaneseEras()) {
        // One matching first character is enough, so short and full names both work. The first
        // such era in table order wins.
        if (!era.Name.isEmpty() && era.Name[0] == text[0]) {
            base = era.GetStartYear() - 1;
            start = 2;
            // The second character of the name is skipped only when a third one follows to hold
            // the year.
            if (text.size() >= 3 && era.Name.size() >= 2 && text[1] == era.Name[1])
                start = 3;
            matched = true;
            break;
        }
    }
    if (!matched) {
        if (text[0] == u'西') {
            start = 2;
            if (text.size() >= 2 && text[1] == u'暦')
                start = 3;
        }
        // Without an era the rest is a plain Western year: 西暦2001 is read from its third
        // character, 2001 from its first.
        return integerOrMinusOne(text.mid(start - 1));
    }
    // A lone era character has no year behind it, and the next test would read past the end.
    if (text.size() < start)
        return -1;
    // 元 is the era's first year, so 平成元 gives 1989. Text behind it is not looked at.
    if (text[start - 1] == u'元')
        return static_cast<int32_t>(base + 1);
    const int32_t n = integerOrMinusOne(text.mid(start - 1));
    if (n == -1)
        return -1;
    const int64_t year = base + n;
    if (year < std::numeric_limits<int32_t>::min() || year > std::numeric_limits<int32_t>::max() || year == -1)
        return -1;
    return static_cast<int32_t>(year);
}

bool ParseJapaneseDate(const QString& text, double& date)
{
    // 1. Full-width digits and letters to ASCII capitals, separators to "/".
    QString r;
    r.reserve(text.size());
    // Brings all spellings to one alphabet, so that the later steps need not know the variants:
    // Ｈ１３・５・３ and h13.5.3 both become H13/5/3.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            r.append(QChar(static_cast<char16_t>(u - 0xFF10 + u'0')));
        else if (u >= 0xFF21 && u <= 0xFF3A)
            r.append(QChar(static_cast<char16_t>(u - 0xFF21 + u'A')));
        else if (u >= 0xFF41 && u <= 0xFF5A)
            r.append(QChar(static_cast<char16_t>(u - 0xFF41 + u'A')));
        else if (u >= u'a' && u <= u'z')
            r.append(QChar(static_cast<char16_t>(u - u'a' + u'A')));
        else if (u == u'-' || u == u'.' || u == 0x30FB || u == 0x30FC || u == 0xFF0D || u == 0xFF0F || u == 0xFF65)
            r.append(u'/');
        else
            r.append(c);
    }
    if (r.isEmpty())
        return false;

    // 2. An era marker: initial, romanised name, name or its first kanji.
    const TJapaneseEra* era = nullptr;
    if (!(r[0].unicode() >= u'0' && r[0].unicode() <= u'9')) {
        ensureEras();
        for (const TJapaneseEra& candidate : JapaneseEras()) {
            QString marker;
            if (!candidate.Initial.isEmpty() && r[0] == candidate.Initial[0]) {
                const QString roman = candidate.RomanName.toUpper();
                // The long spelling goes first; if only the H of HEISEI13 were removed, EISEI
                // would end up in the year.
                marker = !roman.isEmpty() && r.startsWith(roman) ? roman : r.left(1);
            } else if (!candidate.ShortName.isEmpty() && r[0] == candidate.ShortName[0]) {
                marker = !candidate.Name.isEmpty() && r.startsWith(candidate.Name) ? candidate.Name : r.left(1);
            } else {
                continue;
            }
            if (r.size() == marker.size())
                return false;
            qsizetype yearStart = marker.size();
            if (r[yearStart] == u'/')
                ++yearStart;
            // Also catches a text that ends with the slash just skipped, where yearStart has
            // reached the size.
            if (r.size() - yearStart < 2)
                return false;
            // From here on r holds the date alone, "13/5/3" for H13/5/3. The pointer into the
            // shared table stays good because the table is not reloaded while it has entries.
            r = r.mid(yearStart);
            era = &candidate;
            break;
        }
    }

    // 3. Up to three parts, by "/" or by 年, 月 and 日.
    QString parts[3];
    // Index of the part being collected. Only the kanji marks or an era set y, m and d, so a plain
    // 2001/5/3 leaves them empty and goes to step 5.
    int k = 0;
    QString y, m, d;
    for (QChar c : r) {
        if (c == u'/') {
            // A third slash ends the scan, and the text behind it is ignored.
            if (k == 2)
                break;
            ++k;
        } else if (c == u'年') {
            if (k != 0)
                return false;
            y = parts[0];
            k = 1;
        } else if (c == u'月') {
            // 月 as the first mark means that there is no year: the month is in parts[0] and the
            // day will be collected in parts[1].
            if (k == 0) {
                m = parts[0];
            } else if (k == 1) {
                if (y.isEmpty())
                    return false;
                m = parts[1];
            } else {
                return false;
            }
            ++k;
        } else if (c == u'日') {
            if (k == 0 || m.isEmpty())
                return false;
            // With no year in front, as in 5月3日, k is 1 here and d stays empty, which sends the
            // text to step 5 to get the current year.
            if (k == 2) {
                if (y.isEmpty())
                    return false;
                d = parts[2];
            }
            break;
        } else {
            parts[k].append(c);
        }
    }
    if (era) {
        // With an era the parts count by position, whatever marks separated them. Putting the name
        // back in front lets EraYearTextToYear do the conversion, from 平成13 to 2001.
        y = era->Name + parts[0];
        m = parts[1];
        d = parts[2];
    }

    // 4. With a day: the year through the era table, then a calendar date.
    if (!d.isEmpty()) {
        const int32_t year = EraYearTextToYear(y);
        if (year == -1)
            return false;
        double value = 0.0;
        if (!TryEncodeDate(year, integerOrMinusOne(m), integerOrMinusOne(d), value))
            return false;
        date = value;
        return true;
    }
    // 5. Without one: the parts read in the short date order (the era, if
    // any, is dropped; one part pair is month and day of this year).
    if (k == 0)
        return false;
    // Going through yearMonthDayText adds its digit and length checks and the century window for
    // short years.
    QString t = parts[0] + u'/' + parts[1];
    if (k == 2)
        t += u'/' + parts[2];
    else
        t = QString::number(QDate::currentDate().year()) + u'/' + t;
    double value = 0.0;
    if (!yearMonthDayText(t, value))
        return false;
    date = value;
    return true;
}

double ParseDateText(const QString& text)
{
    const QStringList fields = text.split(u'-');
    if (fields.size() != 3)
        return 0.0;
    // The last argument stands in for a field that is no integer, so a text with three fields
    // fails only when the resulting numbers form no date.
    const int32_t year = platform::toInt32Def(platform::trimControl(fields[0]), 2000);
    const int32_t month = platform::toInt32Def(platform::trimControl(fields[1]), 1);
    const int32_t day = platform::toInt32Def(platform::trimControl(fields[2]), 1);
    double date = 0.0;
    // Fields that are no calendar date give no date, not an error.
    if (!TryEncodeDate(year, month, day, date))
        return 0.0;
    return date;
}

QString FormatDateText(const QString& text, bool useEraTable)
{
    if (text.isEmpty())
        return QString();
    const double date = ParseDateText(text);
    // Covers unreadable text and also 30 December 1899 itself, whose value is 0 as well.
    if (date == 0.0)
        return QString();
    return FormatJapaneseDate(date, useEraTable);
}

QString FormatDateValue(double date, const QString& format)
{
    if (date == 0.0)
        return QString();
    return FormatDateTime(format, date);
}

QString FormatDateTime(const QString& format, double dateTime)
{
    DateTimeParts p;
    if (!decodeDateTime(dateTime, p))
        return QString();
    const TJapaneseEra* era = eraOf(builtInEras(), std::trunc(dateTime));
    QString out;
    // Set by an hour field, kept across separators and quoted text, cleared by any other ASCII
    // letter. In "h:m m" the first m is the minute and the second the month.
    bool afterHour = false;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = format[i];
        if (c == u'\'' || c == u'"') {
            // A quote without a partner takes the rest of the format as literal text.
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out.append(format.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        const QChar lower = c.toLower();
        // Neighbouring equal letters form one field whatever their case, and the length of the run
        // picks the padding.
        qsizetype run = 1;
        while (i + run < n && format[i + run].toLower() == lower)
            ++run;
        const char16_t l = lower.unicode();
        if (l == u'y') {
            out.append(run <= 2 ? padded(p.year % 100, 2) : padded(p.year, 4));
        } else if (l == u'm' && afterHour) {
            // "m" right after an hour is the minute, as in "h:m".
            out.append(run >= 2 ? padded(p.minute, 2) : QString::number(p.minute));
        } else if (l == u'm') {
            out.append(run >= 2 ? padded(p.month, 2) : QString::number(p.month));
        } else if (l == u'd') {
            out.append(run >= 2 ? padded(p.day, 2) : QString::number(p.day));
        } else if (l == u'h') {
            out.append(run >= 2 ? padded(p.hour, 2) : QString::number(p.hour));
        } else if (l == u'n') {
            out.append(run >= 2 ? padded(p.minute, 2) : QString::number(p.minute));
        } else if (l == u's') {
            out.append(run >= 2 ? padded(p.second, 2) : QString::number(p.second));
        } else if (l == u'z') {
            out.append(run >= 3 ? padded(p.millisecond, 3) : QString::number(p.millisecond));
        } else if (l == u'g') {
            // Before the first built-in era no name is written, and "e" falls back to the calendar
            // year.
            if (era)
                out.append(run >= 2 ? era->Name : era->Name.left(1));
        } else if (l == u'e') {
            const int eraYear = era ? p.year - era->GetStartYear() + 1 : p.year;
            out.append(run >= 2 ? padded(eraYear, 2) : QString::number(eraYear));
        } else {
            // Separators and every other character stand as they are.
            out.append(format.mid(i, run));
        }
        if (l >= u'a' && l <= u'z')
            afterHour = l == u'h';
        i += run;
    }
    return out;
}

bool TextToDateTime(const QString& text, double& value)
{
    const QString t = platform::trimControl(text);
    if (t.isEmpty())
        return false;
    const qsizetype blank = t.indexOf(u' ');
    const QString first = blank < 0 ? t : t.left(blank);
    const QString rest = blank < 0 ? QString() : platform::trimControl(t.mid(blank + 1));
    double date = 0.0;
    double time = 0.0;
    // A slash in the first word marks a date, which a time may follow. Without one the text must
    // be a time alone, and the date part stays 0.
    if (first.contains(u'/')) {
        if (!yearMonthDayText(first, date))
            return false;
        if (!rest.isEmpty() && !timeText(rest, time))
            return false;
    } else {
        if (!rest.isEmpty() || !timeText(first, time))
            return false;
    }
    value = date + time;
    return true;
}

bool TryEncodeDate(int year, int month, int day, double& date)
{
    // QDate accepts years outside 1 to 9999, so they are tested separately. On failure date keeps
    // its old value.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    // 1 January 1900 gives 2, 29 December 1899 gives -1.
    date = static_cast<double>(baseDate().daysTo(QDate(year, month, day)));
    return true;
}

bool DecodeDate(double date, int& year, int& month, int& day)
{
    DateTimeParts p;
    if (!decodeDateTime(date, p))
        return false;
    year = p.year;
    month = p.month;
    day = p.day;
    return true;
}

// The value 0 is an ordinary day here, 30 December 1899; only a value out of range gives an
// invalid QDate.
QDate DateValueToDate(double date)
{
    int year = 0, month = 0, day = 0;
    if (!DecodeDate(date, year, month, day))
        return QDate();
    return QDate(year, month, day);
}

double DateToDateValue(const QDate& date)
{
    // daysTo() returns 0 for an invalid date, so an invalid QDate becomes the "no date" value.
    return static_cast<double>(baseDate().daysTo(date));
}

} // namespace quarn
