#pragma once
// The simple laboratory tests are data: per test one table whose rows are
// its own values in value order (the n-th row has value index 4 + n). A row
// gives the column (caption, key, kind, digits, unit and axis), the value
// format (kind, digits, the key it is stored under) and the data-sheet item
// that fills the value at a take-in. Columns, data keys, value formats and
// take-in items are all built from the one table, so they cannot drift
// apart.

#include "values/Valiant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

class TTakeInBrought;

namespace organize {

class TBasicTest;
class TSimpleData;
class TSimpleTest;

struct TSimpleTestKey {
    const char16_t* caption;
    // The data key and the column's key.
    const char16_t* key;
    int32_t columnKind;
    // -1: a column without digits of its own.
    int32_t digits;
    int32_t secondDigits;
    // A column that shows the non-plastic marker as "NP".
    bool liquidPlastic;
    // Null: the column keeps its default unit and axis.
    const char16_t* unit;
    double axisMinimum;
    double axisMaximum;
    double axisStep;
    bool firstAxisFlag;
    quarn::ecValiantType valueKind;
    int valueDigits;
    int valueSecondDigits;
    // Null: stored under the key.
    const char16_t* valueKey;
    // Null: the take-in does not read the value from the sheet.
    const char16_t* item;
};

using TSimpleTestTable = std::span<const TSimpleTestKey>;

// The first own value of a simple test's row.
inline constexpr int FirstTestValueIndex = 5;

void BuildColumnsFromTable(TBasicTest& test, TSimpleTestTable table);
void BuildDataKeysFromTable(TBasicTest& test, TSimpleTestTable table);
void DefineValueFormatsFromTable(TSimpleData* row, TSimpleTestTable table);
// The items of the table from its first row with an item on, in order.
QStringList ItemsOfTable(TSimpleTestTable table, int& firstValueIndex);
// One item through the single-item take-in, several through the list one.
bool TakeInItemsOfTable(TSimpleTest& test, TSimpleTestTable table, const TTakeInBrought& brought);

// ASCII letters upper-cased, nothing else changed (test codes).
QString UpperAscii(const QString& text);

} // namespace organize
