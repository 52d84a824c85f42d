#pragma once
// The .BDF container of boring-log exchange documents: a 16-byte header with
// the offset of the data area, a text index of entries and the entries, each
// a zlib stream of one exchange XML document under an 8-byte id. Readers take
// the newest entry. Read only; nothing here writes a container.
//
// Byte layout (offsets from the start of the file):
//   0   16 bytes  header: the data-area offset H as decimal digits, UTF-16LE,
//                 padded with zero units
//   16  H - 16    index: UTF-16LE text without byte-order mark, lines ending
//                 CR LF; a zero unit ends it early
//   H   ...       entries at the offsets the index names
// Index line 0 is the index format "100"; every further line is one entry of
// ten or more comma-separated fields: id (decimal), offset and length (hex,
// no prefix), date-time, kind (1 to 3), four dates, name.
// An entry is its id as UTF-16LE decimal digits in 8 bytes, then `length`
// bytes of zlib data (RFC 1950).
//
// Nothing here shows a message but the refusal of a container that is not a
// regular file or is above its ceiling (Inputlimits.h), which names the file:
// every other failure is a false result and the callers decide what to say. Offsets, lengths and the inflated size are
// checked before anything is read or allocated, so a truncated or hostile
// container gives false and never reads past its bytes.

#include "platform/Inputlimits.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QIODevice;

namespace quarn {

// One index line. Dates are days since 1899-12-30 with the time of day as
// the fraction; 0 for none.
class TBdfEntry {
public:
    int32_t id = -1;
    int64_t offset = 0;
    int64_t length = 0;
    double date_time = 0;
    int32_t kind = -1; // 1, 2 or 3; -1 for any other value
    std::array<double, 4> dates{0, 0, 0, 0};
    QString name;
};

class TBdfFile {
public:
    // Inflating stops with false once an entry's content passes this size:
    // more than one exchange document can hold (Inputlimits.h).
    static constexpr int64_t kMaxInflatedBytes = limits::ContainerEntryMaxBytes;

    // Resets the container and keeps the path. An existing file is read
    // whole into memory and its index read; a path that names no file opens
    // with no entries (true, `newest` -1). False when the file cannot be read
    // or its index is refused (the entries read before the refusal stay).
    bool OpenFile(const QString& filePath);
    // The same over bytes already in memory (shared, not copied); the path
    // stays empty.
    bool OpenStream(const QByteArray& bytes);
    // Inflates entry `index` into output at its current position and rewinds
    // output to 0. False when nothing is open, the index is out of range, the
    // offset or length lies outside the container, the stored id differs
    // from the index's, the data is truncated or corrupt, or the content
    // passes kMaxInflatedBytes; output may then hold part of the data. When
    // tooLarge is given it tells the last case from the others.
    bool ReadEntry(int index, QIODevice& output, bool* tooLarge = nullptr) const;

    bool HasStream() const { return hasStream_; }

    QString path;
    std::vector<TBdfEntry> entries;
    int32_t entry_count = 0;
    int32_t newest = -1;

private:
    void reset();
    bool readIndex();

    QByteArray stream_;
    bool hasStream_ = false;
};

// Steps of the index reading, exposed for tests.

// A date-time of the index, read the same whatever the locale: year (four
// digits), month and day separated by "/" or "-" (one or two digits each),
// optionally a blank and "H:mm" or "H:mm:ss". True with the date value
// stored; false for anything else (value unchanged).
bool ParseBdfDateTime(const QString& text, double& value);
// Hexadecimal digits without prefix (blanks around are ignored); -1 for an
// empty text, any other character, or a value beyond the signed 64-bit
// range.
int64_t ParseBdfHex(const QString& text);

} // namespace quarn
