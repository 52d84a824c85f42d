#pragma once
// Small conversions and reports that the log-section readers share. Every
// value comes from the current child of an element reader; a text that does
// not convert gives no value and is never reported.

#include "values/Numeric.h"

#include <QString>
#include <cstdint>
#include <initializer_list>

namespace quarn {

class TXmlElementReader;

// The current child's text as a whole number; no value (the integer marker)
// when it is empty or no 32-bit whole number.
int32_t GetIntValue(const TXmlElementReader& reader);
// The same as a TInt.
TInt GetTIntValue(const TXmlElementReader& reader);

// Adds "このバージョンにおいて" + name + "は定義されていません" to the error
// list: a section element that a version does not define, reported after its
// last occurrence when the element reader's current name may be another one.
void ReportUndefinedElement(const QString& name);
// Adds name + "は必須です" to the error list: an optional child that a version
// requires.
void ReportRequiredElement(const QString& name);

// The given code when it is one of the listed ones, else -1 (no value
// included).
int32_t CodeFromList(int32_t code, std::initializer_list<int32_t> listed);

} // namespace quarn
