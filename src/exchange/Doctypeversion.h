#pragma once
// The format version that a delivered document names in its document type
// declaration: the system identifier ends in four version digits and a
// four-character extension ("BED0400.DTD"), with an "N" between them in the
// agriculture ministry's variants ("BRG0130N.DTD"). The exchange document,
// the BORING.XML index and the ground-test index all read it this way.

#include <QString>
#include <QStringView>
#include <cstdint>

namespace quarn {

class TXmlData;

struct TDoctypeVersion {
    int32_t number = 0;   // the four digits as a number: "0200" gives 200
    bool variant = false; // the agriculture ministry's "N" form
};

// From the first DOCTYPE declaration among the document's top-level nodes,
// wherever it stands (a stylesheet instruction may come before it): its third
// word is the quoted system identifier. False when there is no declaration,
// it has fewer than three words, or the identifier is too short or its
// version characters are not four ASCII digits.
bool ReadDoctypeVersion(TXmlData& document, TDoctypeVersion& version);

// The same on the quoted identifier alone (its first and last characters are
// the quotes).
bool ParseSystemIdentifierVersion(QStringView quotedIdentifier, TDoctypeVersion& version);

// The version as a refusal names it: "4.00" for 400, "2.10N" for the
// agriculture ministry's 210.
QString DoctypeVersionText(const TDoctypeVersion& version);

// Records, for the refusal that names the file, that the document is of a
// form the reader does not read, what naming the kind of file: headed by the
// declared version ("ボーリング柱状図の形式(DTD 5.00)は読み込めません"), or,
// without declared (no version could be read from the declaration), by the
// missing version. Returns false.
bool RecordUnreadForm(const QString& what, const TDoctypeVersion* declared);

} // namespace quarn
