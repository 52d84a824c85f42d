/*
 * Reads a container held wholly in memory: a 16-byte UTF-16 header, a comma-separated text index,
 * and zlib-compressed entries. OpenFile and OpenStream clear the object, take the bytes and let
 * readIndex fill the entry list and choose the newest entry. ReadEntry later uses an entry's
 * offset and length to inflate it from the kept bytes into a device. Offsets and lengths are
 * parsed on opening but checked against the stream only in ReadEntry, so a container can open and
 * still hold entries that cannot be read.
 */
#include "exchange/Bdffile.h"

#include "dataio/Errorlist.h"
#include "platform/Inputfile.h"
#include "platform/Inputlimits.h"
#include "platform/Messageservice.h"
#include "platform/Textutil.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringList>

#include <limits>
#include <zlib.h>

namespace quarn {

namespace {

// Sizes are in bytes: the header holds eight UTF-16 units, an entry's id four.
constexpr qsizetype kHeaderBytes = 16;
constexpr qsizetype kEntryIdBytes = 8;
constexpr int kIndexFormat = 100;
constexpr int kMinimumFields = 10;
// Serves as both the largest input piece and the output buffer size, and fits zlib's 32-bit
// counters.
constexpr qsizetype kInflateStep = 1024 * 1024;

// UTF-16LE units of bytes[from, from + count) up to the first zero unit. Bytes
// beyond the array read as zero, so a short stream simply ends the text; an
// odd last byte is dropped.
QString utf16TextAt(const QByteArray& bytes, qsizetype from, qsizetype count)
{
    QString text;
    if (from < 0 || from >= bytes.size())
        return text;
    const qsizetype available = std::min(count, bytes.size() - from);
    const qsizetype units = available / 2;
    text.reserve(units);
    for (qsizetype i = 0; i < units; ++i) {
        const auto lo = static_cast<unsigned char>(bytes[from + 2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[from + 2 * i + 1]);
        // Putting the unit together from bytes makes the result independent of the machine's byte
        // order and of alignment.
        const char16_t unit = static_cast<char16_t>(lo | (hi << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

// The class library's string list splits at CR LF, lone CR and lone LF; a
// final line break adds no empty line.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << line;
            line.clear();
            // CR LF counts as one break. Blank lines in between are kept: "a", two CR LF pairs and
            // "b" give three lines, and readIndex refuses the blank one for having too few fields.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            line.append(c);
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

bool isDigitText(QStringView text, qsizetype minLength, qsizetype maxLength)
{
    if (text.size() < minLength || text.size() > maxLength)
        return false;
    // Only ASCII digits pass, with no sign or blank. Together with the length limit this means the
    // later toInt calls cannot fail or overflow.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool parseTime(QStringView text, double& fraction)
{
    const QList<QStringView> parts = text.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    if (!isDigitText(parts[0], 1, 2) || !isDigitText(parts[1], 2, 2))
        return false;
    const int hour = parts[0].toInt();
    const int minute = parts[1].toInt();
    int second = 0;
    if (parts.size() == 3) {
        if (!isDigitText(parts[2], 2, 2))
            return false;
        second = parts[2].toInt();
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    // The time as a part of a day: "6:30" gives 23400 / 86400, about 0.2708. The output is written
    // only on success.
    fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
    return true;
}

} // namespace

bool ParseBdfDateTime(const QString& text, double& value)
{
    const QString trimmed = platform::trimControl(text);
    const qsizetype blank = trimmed.indexOf(u' ');
    const QStringView datePart = blank < 0 ? QStringView(trimmed) : QStringView(trimmed).left(blank);
    const QStringView timePart = blank < 0 ? QStringView() : QStringView(trimmed).mid(blank + 1).trimmed();

    QList<QStringView> fields = datePart.split(u'/');
    // Hyphens are tried only when slashes do not give three fields, so a date mixing the two is
    // refused.
    if (fields.size() != 3)
        fields = datePart.split(u'-');
    if (fields.size() != 3)
        return false;
    if (!isDigitText(fields[0], 4, 4) || !isDigitText(fields[1], 1, 2) || !isDigitText(fields[2], 1, 2))
        return false;
    const QDate date(fields[0].toInt(), fields[1].toInt(), fields[2].toInt());
    if (!date.isValid())
        return false;
    double fraction = 0;
    // A date alone means midnight, but a time that is present and malformed refuses the whole
    // text.
    if (blank >= 0 && !parseTime(timePart, fraction))
        return false;
    // Whole days since 30 December 1899 plus the time of day: "2000/1/1 12:00" gives 36526.5.
    value = static_cast<double>(QDate(1899, 12, 30).daysTo(date)) + fraction;
    return true;
}

// Returns -1 for empty text, any character that is no hex digit (a sign or "0x" included) and
// values beyond int64. "1F" gives 31.
int64_t ParseBdfHex(const QString& text)
{
    const QString trimmed = platform::trimControl(text);
    if (trimmed.isEmpty())
        return -1;
    uint64_t result = 0;
    constexpr auto limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    for (const QChar c : trimmed) {
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        else
            return -1;
        // Tested before multiplying, because afterwards the excess could no longer be told
        // reliably.
        if (result > (limit - static_cast<uint64_t>(digit)) / 16)
            return -1;
        result = result * 16 + static_cast<uint64_t>(digit);
    }
    return static_cast<int64_t>(result);
}

void TBdfFile::reset()
{
    entries.clear();
    entry_count = 0;
    newest = -1;
    stream_.clear();
    hasStream_ = false;
}

bool TBdfFile::OpenFile(const QString& filePath)
{
    reset();
    path = filePath;
    QByteArray bytes;
    const platform::InputFileStatus status = platform::readInputFile(filePath, limits::ContainerFileMaxBytes, bytes);
    // A missing file opens successfully as an empty container: no entries, newest at -1, and
    // ReadEntry refuses every index.
    if (status == platform::InputFileStatus::missing)
        return true;
    if (status != platform::InputFileStatus::ok) {
        const QString message = platform::inputFileMessage(status, filePath, limits::ContainerFileMaxBytes);
        if (!message.isEmpty())
            platform::messageService().showMessage(message);
        return false;
    }
    stream_ = std::move(bytes);
    hasStream_ = true;
    if (!readIndex()) {
        // Dropping the bytes makes ReadEntry refuse a file whose index was rejected.
        stream_.clear();
        hasStream_ = false;
        return false;
    }
    return true;
}

bool TBdfFile::OpenStream(const QByteArray& bytes)
{
    reset();
    path.clear();
    // QByteArray shares its data implicitly, so this costs no deep copy and the caller's array
    // need not outlive the object.
    stream_ = bytes;
    hasStream_ = true;
    return readIndex();
}

bool TBdfFile::readIndex()
{
    const QString header = utf16TextAt(stream_, 0, kHeaderBytes);
    // The header gives, in decimal, the byte position where the index ends. 216 leaves 200 bytes
    // of index, or 100 characters; an unreadable header becomes -1 and fails the length test
    // below.
    const int64_t dataOffset = platform::toInt32Def(platform::trimControl(header), -1);
    const int64_t indexLength = dataOffset - kHeaderBytes;
    // The reasons go to the error list: the readers that open a container
    // tell them when they name the refused file.
    if (indexLength < 0)
        return AddErrorMessage(QStringLiteral("BDFファイルのヘッダーが正しくありません"));
    // The header may claim up to 99,999,999 bytes; only what the stream holds
    // is read, and the missing rest ends the text like a zero unit.
    const QString index = utf16TextAt(stream_, kHeaderBytes, indexLength);
    const QStringList lines = splitLines(index);
    // A header of exactly 16 passes the length test with an empty index and is refused here.
    if (lines.isEmpty() || platform::toInt32Def(platform::trimControl(lines[0]), -1) != kIndexFormat)
        return AddErrorMessage(QStringLiteral("BDFファイルの索引の形式が正しくありません"));

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u',');
        const auto badLine = [i] {
            return AddErrorMessage(QStringLiteral("BDFファイルの索引の%1行目が正しくありません").arg(i + 1));
        };
        if (fields.size() < kMinimumFields)
            return badLine();
        TBdfEntry entry;
        entry.id = platform::toInt32Def(platform::trimControl(fields[0]), -1);
        // An unreadable offset or length becomes -1 and does not stop the container from opening;
        // ReadEntry refuses that entry.
        entry.offset = ParseBdfHex(fields[1]);
        entry.length = ParseBdfHex(fields[2]);
        // This date decides the newest entry, so a bad one refuses the container. The four dates
        // below merely fall back to 0.
        if (!ParseBdfDateTime(fields[3], entry.date_time))
            return badLine();
        const int32_t kind = platform::toInt32Def(platform::trimControl(fields[4]), -1);
        entry.kind = (kind >= 1 && kind <= 3) ? kind : -1;
        for (int d = 0; d < 4; ++d) {
            double date = 0;
            entry.dates[static_cast<size_t>(d)] = ParseBdfDateTime(fields[5 + d], date) ? date : 0;
        }
        entry.name = platform::trimControl(fields[9]);
        entries.push_back(entry);
    }
    entry_count = static_cast<int32_t>(entries.size());

    // Strictly later wins, so the first of equal latest entries is taken and
    // entries dated on or before day 0 never are.
    double latest = 0;
    newest = -1;
    for (int32_t i = 0; i < entry_count; ++i) {
        if (entries[static_cast<size_t>(i)].date_time > latest) {
            latest = entries[static_cast<size_t>(i)].date_time;
            newest = i;
        }
    }
    return true;
}

bool TBdfFile::ReadEntry(int index, QIODevice& output, bool* tooLarge) const
{
    if (tooLarge)
        *tooLarge = false;
    if (!hasStream_ || index < 0 || static_cast<size_t>(index) >= entries.size())
        return false;
    const TBdfEntry& entry = entries[static_cast<size_t>(index)];
    // Everything is checked against the stream before a byte is read: the
    // index is outside input and may name any offset and length.
    if (entry.offset < 0 || entry.length < 0)
        return false;
    const int64_t size = stream_.size();
    // Comparing by subtraction avoids the overflow that offset + 8 could cause. In a stream of 100
    // bytes an entry at 90 has its data at 98 and may be 2 bytes long. A stream under 8 bytes
    // makes the right side negative and refuses every offset.
    if (entry.offset > size - kEntryIdBytes)
        return false;
    const int64_t dataStart = entry.offset + kEntryIdBytes;
    if (entry.length > size - dataStart)
        return false;

    const QString storedId = utf16TextAt(stream_, entry.offset, kEntryIdBytes);
    // The id stored before the data must match the index, which catches an offset that points at
    // the wrong place.
    if (platform::toInt32Def(platform::trimControl(storedId), -1) != entry.id)
        return false;

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    QByteArray buffer(kInflateStep, Qt::Uninitialized);
    const auto* input = reinterpret_cast<const Bytef*>(stream_.constData() + dataStart);
    int64_t remaining = entry.length;
    int64_t produced = 0;
    bool ok = false;
    int status = Z_OK;
    while (true) {
        // New input is supplied only once zlib has used up the last piece. Pieces are needed
        // because avail_in is narrower than the 64-bit length.
        if (zs.avail_in == 0 && remaining > 0) {
            const auto chunk = static_cast<uInt>(std::min<int64_t>(remaining, kInflateStep));
            zs.next_in = const_cast<Bytef*>(input);
            zs.avail_in = chunk;
            input += chunk;
            remaining -= chunk;
        }
        zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
        zs.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&zs, Z_NO_FLUSH);
        // Z_BUF_ERROR only means that no progress was possible this round, so it does not end the
        // loop here.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            break;
        const int64_t have = buffer.size() - static_cast<int64_t>(zs.avail_out);
        produced += have;
        // Checked before writing, so the device never receives more than the limit, however far a
        // short entry would expand.
        if (produced > kMaxInflatedBytes) {
            if (tooLarge)
                *tooLarge = true;
            break;
        }
        if (have > 0 && output.write(buffer.constData(), have) != have)
            break;
        // Only a complete zlib stream counts as success; bytes left over within the entry's length
        // are ignored.
        if (status == Z_STREAM_END) {
            ok = true;
            break;
        }
        // No progress possible: the data ended before the stream did.
        if (status == Z_BUF_ERROR && zs.avail_in == 0 && remaining == 0)
            break;
        if (have == 0 && zs.avail_in == 0 && remaining == 0)
            break;
    }
    // Every way out of the loop leads here, so the inflate state is freed on failure as well.
    inflateEnd(&zs);
    // The device is rewound for reading even on failure, when it may hold part of the entry; only
    // the result tells the two apart.
    output.seek(0);
    return ok;
}

} // namespace quarn
