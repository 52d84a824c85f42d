#pragma once
// A plain-text picture of every record table of a boring log, field by field,
// for golden files and for comparing two reads. Numbers are written as raw
// values ("-" for no value), marks after a slash, texts in brackets.

#include <QString>

namespace quarn {
class TBoringLogRecords;
}

namespace pelorum::test {

QString dumpRecords(const quarn::TBoringLogRecords& records);

} // namespace pelorum::test
