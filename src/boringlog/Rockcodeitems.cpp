/*
 * Turns the two coded items of a layer into its analysed part and back. One shared routine serves
 * both analysis directions and takes the code converter as a function pointer; it writes the
 * joined name and symbol straight into the record but builds the part aside and stores it only
 * when the conversions succeed. The way back reads the first part together with the record's name
 * and symbol, splitting the texts at the same separator that joined them.
 */
#include "boringlog/Rockcodeitems.h"

#include "boringlog/Classificationcode.h"
#include "boringlog/Rocksoil.h"

#include <QStringList>

namespace quarn {

namespace {

const QString kSeparator = QStringLiteral("・");
const QString kInterbedded = QStringLiteral("互層");

using Converter = bool (*)(TRockClass&, TSInt&, int32_t&);

// Both versions mark interbedded names alike; only two items of different
// code types differ: version 110 keeps the first name, the later versions
// join both names.
bool analyzeItems(TRockSoil& record, Converter convert, bool versionOneTen)
{
    TRockSoilPart part;
    // A failed conversion is only noted here, not returned at once, so Name and Symbol are still
    // put together from both items before the function reports false.
    bool failed = false;
    int32_t t1 = 1;
    if (!convert(part.Classes.front(), record.Codes[0].Code, t1))
        failed = true;
    record.Name = record.Codes[0].Name;
    record.Symbol = record.Codes[0].Symbol;

    if (!record.Codes[1].Code.IsNoValue()) {
        TRockClass second;
        int32_t t2 = 1;
        if (!convert(second, record.Codes[1].Code, t2))
            failed = true;
        if (t1 == t2) {
            record.Name += kSeparator + record.Codes[1].Name;
            // The length counts the joined text with its separator: 「砂・礫」 has 3 characters and
            // stays as it is, 「泥岩・砂岩」 has 5 and becomes 「泥岩・砂岩互層」. A name already ending in the
            // marker does not get it twice.
            if (record.Name.size() > 3 && !record.Name.endsWith(kInterbedded))
                record.Name += kInterbedded;
            record.Symbol += kSeparator + record.Codes[1].Symbol;
            part.Kind = 2;
            part.AddRockClass(second);
        } else {
            // Codes of different types describe the same rock, so the second goes into its own
            // type's slot of the first entry and the part keeps a single class.
            if (TSInt* target = RockClassCode(part.Classes.front(), t2))
                *target = *RockClassCode(second, t2);
            if (!versionOneTen)
                record.Name += kSeparator + record.Codes[1].Name;
        }
    }

    if (failed) {
        // A first part that already holds classes survives the failure untouched; only a missing
        // or empty one is reset.
        if (record.Rocks.empty())
            record.ResetRocks();
        else if (record.Rocks.front().Classes.empty())
            record.Rocks.front().Reset();
        return false;
    }
    record.SetRock(part);
    return true;
}

}  // namespace

bool AnalyzeGeologyCodeItems(TRockSoil& record)
{
    return analyzeItems(record, &ConvertGeologyCode, true);
}

bool AnalyzeSoilRockTypeCodeItems(TRockSoil& record)
{
    return analyzeItems(record, &ConvertSoilRockTypeCode, false);
}

bool StoreSoilRockTypeCodeItems(TRockSoil& record, int32_t options)
{
    if (record.Rocks.empty())
        return false;
    const bool soilOption = (options & 2) != 0;
    const TRockSoilPart& part = record.Rocks.front();
    // A part read from a file may hold fewer entries than its kind implies;
    // a missing entry is an empty one, which no code expresses.
    const TRockClass empty;
    auto entryAt = [&part, &empty](size_t index) -> const TRockClass& {
        return index < part.Classes.size() ? part.Classes[index] : empty;
    };
    TRockSoilCode first;
    TRockSoilCode second;
    if (part.Kind == 3) {
        first.Name = record.Name;
        first.Symbol = QStringLiteral("Mx");
        first.Code = TSInt(20170, 0);  // 混在岩
    } else if (part.Kind == 2) {
        // 「泥岩・砂岩互層」 splits into 「泥岩」 and 「砂岩互層」, and the second loses its marker below. Texts
        // after a second separator are not carried over.
        const QStringList names = record.Name.split(kSeparator);
        if (names.size() < 2)
            return false;
        first.Code = TSInt(NineDigitToSoilRockTypeCode(entryAt(0), soilOption), 0);
        first.Name = names[0];
        // Only the marker itself goes: 「泥岩互層(風化)」 keeps its 「(風化)」.
        QString secondName = names[1];
        const qsizetype marker = secondName.lastIndexOf(kInterbedded);
        if (marker >= 0)
            secondName.remove(marker, kInterbedded.size());
        second.Code = TSInt(NineDigitToSoilRockTypeCode(entryAt(1), soilOption), 0);
        second.Name = secondName;
        if (!record.Symbol.isEmpty()) {
            // A symbol without "・" is the first item's alone.
            const QStringList symbols = record.Symbol.split(kSeparator);
            first.Symbol = symbols[0];
            if (symbols.size() > 1)
                second.Symbol = symbols[1];
        }
    } else {
        first.Code = TSInt(NineDigitToSoilRockTypeCode(entryAt(0), soilOption), 0);
        first.Name = record.Name;
        first.Symbol = record.Symbol;
    }
    // Codes is replaced in one step at the end, so the early returns leave the old items whole.
    // For a part that is not interbedded, second is still empty and clears any earlier second
    // item.
    record.Codes = {first, second};
    return true;
}

}  // namespace quarn
