/*
 * Reads the water levels and the drilling progress of a log body into the context's records. Each
 * of the two sections has an entry function that sends version 110 to a reader of its own, which
 * looks its children up one by one, and other versions to a reader that collects the children in
 * one walk and checks the required ones afterwards. Element names and the treatment of missing
 * codes depend on the version. In the standard layout from version 400 on, the water-level kind is
 * worked out from words in the remark, which are cut from the text that is stored.
 */
#include "exchange/Bedreadwaterlevel.h"

#include "boringlog/Boringlog.h"
#include "boringlog/Waterlevelcode.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"
#include "exchange/Bedrecordwalk.h"

#include <utility>

namespace quarn {

int32_t RemoveKindWord(QString& text, const QString& word, int32_t value)
{
    // A caller must not pass 0 as value, since 0 is the answer for a word that was not found.
    // Spaces or separators around the word stay in the text.
    const qsizetype at = text.indexOf(word);
    if (at < 0)
        return 0;
    text.remove(at, word.size());
    return value;
}

int32_t KindCodeFromRemark(QString& remark)
{
    // The two digits are found independently and added: "清水被圧" gives 10 + 3 = 13 and leaves an
    // empty remark, while a remark with none of the words, even an empty one, gives 90 + 9 = 99
    // and stays as it is.
    int32_t water = RemoveKindWord(remark, QStringLiteral("清水"), 10);
    // Looked for only when the first word is absent, so of a remark naming both, "泥水" stays in the
    // text and the code is built on 10.
    if (water == 0)
        water = RemoveKindWord(remark, QStringLiteral("泥水"), 20);
    if (water == 0)
        water = 90;
    static const struct {
        const char16_t* word;
        int32_t kind;
    } kinds[] = {
        {u"水位なし", 1}, {u"水位無し", 1}, {u"不圧", 2}, {u"被圧", 3}, {u"宙水", 4}, {u"自噴", 5},
    };
    int32_t kind = 0;
    // The order of the table decides, not the position in the text: "自噴被圧" gives 3 and keeps "自噴".
    // Only one kind word is removed.
    for (const auto& entry : kinds) {
        kind = RemoveKindWord(remark, QString::fromUtf16(entry.word), entry.kind);
        if (kind != 0)
            break;
    }
    if (kind == 0)
        kind = 9;
    return water + kind;
}

bool ReadWaterLevelSection(TBedReadContext& context, TXmlElementReader& parent)
{
    if (context.Version() == 110)
        return ReadWaterLevel110(context, parent);
    return ReadWaterLevel(context, parent);
}

namespace {

// Version 110 dates: year, month and day texts joined as delivered.
bool readSplitDate(TSectionFrame& frame, TXmlElementReader& reader, const QString& group, QString& date)
{
    // Each text is copied out before the next Require moves the reader. date is set only when all
    // three parts exist: 2004, 5 and 7 give "2004-5-7", without added zeros. On false the drop is
    // already recorded, so callers just go on to the next occurrence.
    if (!frame.Require(reader, JoinedName(group, u"_測定年")))
        return false;
    const QString year = reader.GetText();
    if (!frame.Require(reader, JoinedName(group, u"_測定月")))
        return false;
    const QString month = reader.GetText();
    if (!frame.Require(reader, JoinedName(group, u"_測定日")))
        return false;
    date = year + u'-' + month + u'-' + reader.GetText();
    return true;
}

} // namespace

bool ReadWaterLevel110(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString group = QStringLiteral("孔内水位");
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, context.records.WaterLevels);
    while (frame.Next()) {
        TXmlNode* const node = frame.Current();
        TXmlElementReader reader(node);
        TBoreholeWaterLevel record;
        // Only the exact text "0" switches drawing off; any other value leaves it on.
        record.Draw = node->attributes.GetValue(QStringLiteral("draw")) != u"0";
        if (!readSplitDate(frame, reader, group, record.MeasuredDate))
            continue;
        // Required although its value is not kept.
        if (!frame.Require(reader, QStringLiteral("孔内水位_掘削深度")))
            continue;
        if (!frame.Require(reader, QStringLiteral("孔内水位_孔内水位")))
            continue;
        record.WaterLevel = reader.GetDepth();
        if (!frame.Require(reader, QStringLiteral("孔内水位_水位種別")))
            continue;
        // The kind is kept here as plain text; no code is derived from it and no words are cut
        // out.
        record.KindRemark = reader.GetText();
        reader.Close();
        context.records.WaterLevels.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadWaterLevel(TBedReadContext& context, TXmlElementReader& parent)
{
    const int32_t version = context.Version();
    // The expanded form keeps a separate kind code at every version, so the remark is searched for
    // words only in the plain form.
    const bool remarkCarriesKind = !context.expanded && version >= 400;
    static const QString dateName = QStringLiteral("孔内水位_測定年月日");
    // The code element's name is built from this one, so both change together above version 300.
    const QString state = version > 300 ? QStringLiteral("孔内水位_削孔状況") : QStringLiteral("孔内水位_掘削状況");
    const QString stateCodeName = state + u"コード";
    static const QString levelName = QStringLiteral("孔内水位_孔内水位");
    static const QString kindCodeName = QStringLiteral("孔内水位_水位種別コード");
    static const QString kindRemarkName = QStringLiteral("孔内水位_水位種別備考");
    enum { Date, StateCode, State, Level, KindCode, KindRemark, Slots };
    const QString* const names[Slots] = {&dateName, &stateCodeName, &state, &levelName, &kindCodeName, &kindRemarkName};
    TRecordChildNames<Slots> children(names);
    TSectionFrame frame(parent, QStringLiteral("孔内水位"));
    ReserveOccurrences(frame, context.records.WaterLevels);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TBoreholeWaterLevel record;
        bool found[Slots];
        // Holds a delivered code only if the walk met the child; it is converted further down,
        // after found has been checked.
        int32_t stateCode = 0;
        TInt kindCode;
        children.Walk(reader, found, [&](size_t slot) {
            switch (slot) {
            case Date:
                record.MeasuredDate = reader.GetText();
                break;
            case StateCode:
                stateCode = GetIntValue(reader);
                break;
            case State:
                record.DrillingState = reader.GetText();
                break;
            case Level:
                record.WaterLevel = reader.GetDepth();
                break;
            case KindCode:
                // Where the remark carries the kind, a delivered code is not even read; its
                // presence is only reported below.
                if (!remarkCarriesKind)
                    kindCode = GetTIntValue(reader);
                break;
            default:
                record.KindRemark = reader.GetText();
                break;
            }
        });
        // The checks run as date, state code, level, and the first failure drops the record, so
        // only that name is reported for it. The state text and the remark are optional.
        if (!found[Date]) {
            frame.Drop(dateName);
            continue;
        }
        if (found[StateCode]) {
            record.DrillingStateCode = DrillingStateFromCode(stateCode);
        } else if (version == 300) {
            // Version 300 files are delivered without it while the level
            // itself is there: the level is kept without a state code.
            frame.ReportMissing(stateCodeName);
        } else {
            frame.Drop(stateCodeName);
            continue;
        }
        if (!found[Level]) {
            frame.Drop(levelName);
            continue;
        }
        // Neither report here drops the record or touches the section's result: an unexpected code
        // is ignored, and a code missing in version 200 leaves KindCode at its default.
        if (found[KindCode]) {
            if (remarkCarriesKind)
                ReportUndefinedElement(kindCodeName);
            else
                record.KindCode = kindCode;
        } else if (version == 200) {
            ReportRequiredElement(kindCodeName);
        }
        // Runs even when no remark was delivered, so every level kept in this layout gets a kind
        // code. KindRemark is changed in place, and the record stores the shortened text.
        if (remarkCarriesKind)
            record.KindCode = TInt(KindCodeFromRemark(record.KindRemark));
        reader.Close();
        context.records.WaterLevels.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadDrillingProgressSection(TBedReadContext& context, TXmlElementReader& parent)
{
    if (context.Version() == 110)
        return ReadDrillingProgress110(context, parent);
    return ReadDrillingProgress(context, parent);
}

bool ReadDrillingProgress110(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString group = QStringLiteral("掘削工程");
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, context.records.DrillingProcesses);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TDepthTextList record;
        // Shares the three-part date with the water levels; only the group name in front of the
        // child names differs.
        if (!readSplitDate(frame, reader, group, record.Date))
            continue;
        if (!frame.Require(reader, QStringLiteral("掘削工程_掘進深度")))
            continue;
        record.Depth = reader.GetDepth();
        // Version 110 gives no casing depth; the record still holds one entry.
        record.Casings.push_back(TDepthCode());
        reader.Close();
        context.records.DrillingProcesses.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadDrillingProgress(TBedReadContext& context, TXmlElementReader& parent)
{
    const int32_t version = context.Version();
    const QString group = version > 300 ? QStringLiteral("削孔工程") : QStringLiteral("掘削工程");
    // The depth name is chosen separately because its second half changes with the version too,
    // while the date and casing names only change their group prefix.
    const QString depthName = version > 300 ? QStringLiteral("削孔工程_削孔深度") : QStringLiteral("掘削工程_掘進深度");
    const QString& dateName = JoinedName(group, u"_測定年月日");
    const QString& casingName = JoinedName(group, u"_ケーシング下端深度");
    enum { Date, Depth, Casing, Slots };
    // The walk helper holds pointers to these names, so they must live until the last record is
    // read.
    const QString* const names[Slots] = {&dateName, &depthName, &casingName};
    TRecordChildNames<Slots> children(names);
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, context.records.DrillingProcesses);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TDepthTextList record;
        bool found[Slots];
        TDepthCode casing;
        // Only the first child of each name is taken, so a record gets at most one casing depth
        // here, even if the element is repeated.
        children.Walk(reader, found, [&](size_t slot) {
            if (slot == Date)
                record.Date = reader.GetText();
            else if (slot == Depth)
                record.Depth = reader.GetDepth();
            else
                casing.Depth = reader.GetDepth();
        });
        // Date and depth are required and checked in this order; a record lacking either is
        // dropped and the walk goes on.
        if (!found[Date]) {
            frame.Drop(dateName);
            continue;
        }
        if (!found[Depth]) {
            frame.Drop(depthName);
            continue;
        }
        // Without a casing depth no entry is added, unlike the empty one version 110 gets, so code
        // using Casings has to expect an empty list. Version 200 also reports the absence, but the
        // record is kept.
        if (found[Casing])
            record.Casings.push_back(casing);
        else if (version == 200)
            ReportRequiredElement(casingName);
        reader.Close();
        context.records.DrillingProcesses.push_back(std::move(record));
    }
    return frame.Finish();
}

} // namespace quarn
