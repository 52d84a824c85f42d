/*
 * Turns a test's constant table into its columns, data keys, row value formats and take-in calls.
 * Each function walks the same table in order, so a row's position ties its column, stored value
 * and sheet item together. Nothing is kept between calls; results go into the test or row passed
 * in.
 */
#include "organize/Simpletesttable.h"

#include "organize/Basicdata.h"
#include "organize/Liquidplasticcolumninfo.h"
#include "organize/Simpletest.h"

namespace organize {

namespace {

QString text(const char16_t* chars)
{
    return chars ? QString::fromUtf16(chars) : QString();
}

} // namespace

void BuildColumnsFromTable(TBasicTest& test, TSimpleTestTable table)
{
    for (const TSimpleTestKey& row : table) {
        std::shared_ptr<TBasicColumnInfo> column;
        // The order of the cases matters: the non-plastic flag wins over the column kind, and an
        // exponent column passes both digit counts on even when digits is -1.
        if (row.liquidPlastic)
            column = AddLiquidPlasticColumn(test, text(row.caption), text(row.key));
        else if (row.columnKind == ColumnExponent)
            column = test.AddExponentColumn(text(row.caption), text(row.key), row.columnKind, row.digits,
                                            row.secondDigits, true);
        else if (row.digits >= 0)
            column = test.AddValueColumn(text(row.caption), text(row.key), row.columnKind, row.digits, true);
        else
            column = test.AddColumn(text(row.caption), text(row.key), row.columnKind, true);
        column->firstFlag = false;
        if (row.unit)
            column->SetUnitAndAxis(text(row.unit), row.axisMinimum, row.axisMaximum, row.axisStep, row.firstAxisFlag,
                                   false);
    }
}

void BuildDataKeysFromTable(TBasicTest& test, TSimpleTestTable table)
{
    test.BeginDataKeys();
    for (const TSimpleTestKey& row : table)
        test.GetDataKeys().AddKey(text(row.key));
    test.EndDataKeys();
}

void DefineValueFormatsFromTable(TSimpleData* row, TSimpleTestTable table)
{
    if (!row)
        return;
    // The format goes under valueKey if the table gives one, otherwise under the column's key.
    for (const TSimpleTestKey& key : table)
        row->DefineValueFormat(key.valueKey ? key.valueKey : key.key, static_cast<int32_t>(key.valueKind),
                               key.valueDigits, key.valueSecondDigits);
}

// Collects one unbroken run of items, since a single first index has to place them all. With items
// at table positions 2, 3 and 5, firstValueIndex becomes 5 + 2 = 7 and the item at 5 is left out.
QStringList ItemsOfTable(TSimpleTestTable table, int& firstValueIndex)
{
    QStringList items;
    firstValueIndex = FirstTestValueIndex;
    bool started = false;
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i].item) {
            if (started)
                break;
            continue;
        }
        if (!started) {
            started = true;
            firstValueIndex = FirstTestValueIndex + static_cast<int>(i);
        }
        items.append(text(table[i].item));
    }
    return items;
}

bool TakeInItemsOfTable(TSimpleTest& test, TSimpleTestTable table, const TTakeInBrought& brought)
{
    int first = FirstTestValueIndex;
    const QStringList items = ItemsOfTable(table, first);
    // A table without items has nothing to read, which counts as success.
    if (items.isEmpty())
        return true;
    if (items.size() == 1)
        return test.TakeInValueFromOriginals(items.first(), first, brought);
    return test.TakeInValuesFromOriginals(items, first, brought);
}

// Works on a copy and shifts only a to z, so a letter such as ä stays as it is, unlike with
// QString::toUpper.
QString UpperAscii(const QString& source)
{
    QString result = source;
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return result;
}

} // namespace organize
