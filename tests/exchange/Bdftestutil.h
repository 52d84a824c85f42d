#pragma once
// Builds .BDF containers in memory for the tests: a UTF-16LE header and index
// and zlib entries, with every part open to being spoilt on purpose.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace pelorum::test {

// UTF-16LE bytes of text, without byte-order mark or terminator.
QByteArray utf16le(const QString& text);
// zlib (RFC 1950) stream of bytes.
QByteArray zlibCompress(const QByteArray& bytes);
// zlib stream of `size` zero bytes, compressed piecewise (no buffer of that
// size is ever held).
QByteArray zlibZeros(qint64 size);

struct BdfEntryParts {
    int id = 1;
    QString dateTime = QStringLiteral("2020/01/02 10:00:00");
    QByteArray content;    // compressed unless `compressed` is given
    QByteArray compressed; // used as it is when not empty
    QString storedId;      // the 8-byte id text; defaults to id
    QString offsetField;   // overrides the computed hex offset
    QString lengthField;   // overrides the computed hex length
    QString name = QStringLiteral("BED0001.XML");
};

// Header, index (line 0 "100", one line per entry) and entries. The index
// area is reserved with room to spare and padded with zero units.
QByteArray buildBdf(const std::vector<BdfEntryParts>& entries);

// A container from its raw parts: the header text (padded to 8 units), the
// index text placed at offset 16, and data appended after it.
QByteArray rawBdf(const QString& header, const QString& index, const QByteArray& data = QByteArray());

} // namespace pelorum::test
