#pragma once
// Test codes and kinds. A test kind is named by the number of the standard it
// follows ("A1203", "B0521"); every code of the table maps to an integer
// kind, and codes that share one test class fold onto the kind of the class's
// own code, so a document holds at most one test per folded kind. Kind 1
// stands for a code the table does not know. These functions depend on the
// code alone; TOrganizeManager offers them under its own names.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace organize {

// The kind of any code outside the table.
inline constexpr int32_t UnknownTestKind = 1;

// Trimmed and upper-cased, then compared with the 40 codes in table order;
// 1 when none matches.
int32_t KindFromCode(const QString& code);
// The kind is not 1.
bool IsKnownCode(const QString& code);
// 5 to 4, 8 to 7, 14 to 13, 21 to 20, 24 to 29 to 23, 31 and 32 to 30; any
// other kind (outside the table too) to itself.
int32_t FoldedKind(int32_t kind);
// The code whose kind is the given kind, or the empty text.
QString CodeOfKind(int32_t kind);
// The code of the short name, compared exactly (no trimming); empty when
// none matches. The table knows 38 names.
QString CodeFromShortName(const QString& name);
// The 28 short names that can be added as new test sheets, in the order
// they are offered, with their codes.
const QStringList& OfferedShortNames();
const QStringList& OfferedCodes();

} // namespace organize
