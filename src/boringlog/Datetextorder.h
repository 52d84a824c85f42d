#pragma once
// Order of the measurement-date texts of the water-level and drilling-progress
// tables. Deliveries carry unpadded dates ("2002-3-8", "2002-3-10") and the
// oldest format joins year, month and day as given, so a plain text order
// would put readings out of time order.

#include <QString>
#include <cstdint>
#include <optional>

namespace quarn {

// True when date text a orders before b. Texts that read as a date (year,
// month and day separated by "-" or "/", optionally followed by blanks and a
// time "H:mm" or "H:mm:ss") compare by year, month, day and time; texts that
// do not (the empty text among them) come before every date and compare among
// themselves by UTF-16 code units. A strict weak ordering: use it with a
// stable sort so that equal dates keep the order of the file.
bool LessByDateText(const QString& a, const QString& b);

// The part of that order a text's date decides, worked out once: a sort of a
// table reads each text once instead of at every comparison. nullopt for a
// text that does not read as a date.
std::optional<int64_t> DateTextSortKey(const QString& text);
// LessByDateText(a, b) from the keys of a and b.
bool LessByDateKey(const std::optional<int64_t>& keyA, const QString& a, const std::optional<int64_t>& keyB,
                   const QString& b);

} // namespace quarn
