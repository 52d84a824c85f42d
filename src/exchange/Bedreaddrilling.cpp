/*
 * Turns the drilling sections of a document into records. Where TRecordChildNames is used, one
 * walk over an occurrence hands its known children to a lambda by slot number, and the found flags
 * then decide whether the record is stored, dropped or merely reported. The slot enum, the names
 * array and the lambda branches therefore have to agree. Drilling speeds go into a list owned by
 * the caller, which MergeDrillingCoreInfoLists later joins with the core recoveries; the other
 * readers append to context.records directly.
 */
#include "exchange/Bedreaddrilling.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"
#include "exchange/Bedrecordwalk.h"

#include <utility>

namespace quarn {

int32_t WaterSupplyKindFromCode(int32_t code)
{
    // The list has a gap, so this is no range check: 6, 7 and 8 give -1 while 9 passes.
    return CodeFromList(code, {1, 2, 3, 4, 5, 9});
}

// The children are requested one at a time, and each value is taken directly after its Require
// call, while the reader stands on that child. The first missing child ends the record, so one
// without an end time is dropped even though the six values before it were read.
bool ReadDrillingCoreInfoSection(TBedReadContext& context, TXmlElementReader& parent)
{
    TSectionFrame frame(parent, QStringLiteral("コア掘進情報"));
    ReserveOccurrences(frame, context.records.CoreDrillings);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TDrillingCoreInfo record;
        if (!frame.Require(reader, QStringLiteral("コア掘進情報_下端深度")))
            continue;
        record.Depth = reader.GetDepth();
        if (!frame.Require(reader, QStringLiteral("コア掘進情報_掘進速度")))
            continue;
        record.AdvanceSpeed = GetCodeValue(reader, 0);
        if (!frame.Require(reader, QStringLiteral("コア掘進情報_掘進長")))
            continue;
        record.AdvanceLength = GetTIntValue(reader);
        // From here on the child names begin with コア採取率 instead of the group name コア掘進情報, so they
        // cannot be built from the group.
        if (!frame.Require(reader, QStringLiteral("コア採取率_コア採取長")))
            continue;
        record.CollectedCoreLength = GetTIntValue(reader);
        if (!frame.Require(reader, QStringLiteral("コア採取率_採取率")))
            continue;
        record.RecoveryRate = GetCodeValue(reader, 0);
        if (!frame.Require(reader, QStringLiteral("コア採取率_開始時間")))
            continue;
        record.StartTime = reader.GetText();
        if (!frame.Require(reader, QStringLiteral("コア採取率_終了時間")))
            continue;
        record.EndTime = reader.GetText();
        reader.Close();
        context.records.CoreDrillings.push_back(std::move(record));
    }
    return frame.Finish();
}

// Unlike an entry of ReadCoreListSection, a speed entry needs its value: a missing depth or value
// drops it, and no NoValueInt placeholder is stored.
bool ReadDrillingSpeedSection(TBedReadContext& context, TXmlElementReader& parent, std::vector<TDepthIntObject>& list)
{
    // Version 300 still uses 掘進速度, while a version 400 document is searched for 削孔速度.
    const QString group = context.Version() > 300 ? QStringLiteral("削孔速度") : QStringLiteral("掘進速度");
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, list);
    if (!frame.Next())
        return frame.Finish();
    const QString& depthName = JoinedName(group, u"_下端深度");
    // The group name appears twice in the value's name, as in 掘進速度_掘進速度.
    const QString valueName = JoinedName(group, u"_") + group;
    enum { Depth, Value, Slots };
    // The array holds addresses, so both strings must live as long as names is in use, which
    // includes the Drop call in the loop.
    const QString* const names[Slots] = {&depthName, &valueName};
    TRecordChildNames<Slots> children(names);
    do {
        TXmlElementReader reader(frame.Current());
        TDepthIntObject entry;
        // Not initialised here: the check below relies on Walk having set the flag of each slot.
        bool found[Slots];
        children.Walk(reader, found, [&](size_t slot) {
            if (slot == Depth)
                entry.Depth = reader.GetDepth();
            else
                entry.Value = GetIntValue(reader);
        });
        // The result is a slot number that indexes names directly, or negative when nothing is
        // missing. If depth and value are both absent, the depth is the one named, because its
        // slot comes first.
        if (const int missing = FirstMissing(found); missing >= 0) {
            frame.Drop(*names[missing]);
            // In a do-while loop, continue jumps to the condition, so frame.Next() still moves on
            // to the following occurrence.
            continue;
        }
        reader.Close();
        list.push_back(std::move(entry));
    } while (frame.Next());
    return frame.Finish();
}

// Both lists must be complete before this runs. Speeds fill AdvanceSpeed and recoveries
// RecoveryRate, and the equal list types mean that swapped arguments would not be caught by the
// compiler.
bool MergeDrillingCoreInfoLists(TBedReadContext& context, std::vector<TDepthIntObject>& drillingSpeeds,
                                std::vector<TDepthIntObject>& coreRecoveries)
{
    // Two recoveries at a depth without a speed leave the later one.
    MergeDepthValueLists(context.records.CoreDrillings, drillingSpeeds, &TDrillingCoreInfo::AdvanceSpeed,
                         coreRecoveries, &TDrillingCoreInfo::RecoveryRate);
    return true;
}

bool ReadTubeBitSection(TBedReadContext& context, TXmlElementReader& parent)
{
    // Tube and bit names are optional. Their absence is reported for versions 200 and 201 alone,
    // and the record is stored either way.
    const bool reportMissing = context.Version() == 200 || context.Version() == 201;
    static const QString depthName = QStringLiteral("コアチューブビット_下端深度");
    static const QString tubeName = QStringLiteral("コアチューブビット_コアチューブ名");
    static const QString bitName = QStringLiteral("コアチューブビット_ビット名");
    enum { Depth, Tube, Bit, Slots };
    const QString* const names[Slots] = {&depthName, &tubeName, &bitName};
    TRecordChildNames<Slots> children(names);
    TSectionFrame frame(parent, QStringLiteral("コアチューブビット"));
    ReserveOccurrences(frame, context.records.CoreTubeBits);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TTubeBit record;
        bool found[Slots];
        children.Walk(reader, found, [&](size_t slot) {
            if (slot == Depth)
                record.Depth = reader.GetDepth();
            else if (slot == Tube)
                record.CoreTubeName = reader.GetText();
            else
                record.BitName = reader.GetText();
        });
        // Depth is tested by itself because FirstMissing over the three slots would also drop
        // records that merely lack a tube or bit name.
        if (!found[Depth]) {
            frame.Drop(depthName);
            continue;
        }
        if (!found[Tube] && reportMissing)
            ReportRequiredElement(tubeName);
        if (!found[Bit] && reportMissing)
            ReportRequiredElement(bitName);
        reader.Close();
        context.records.CoreTubeBits.push_back(std::move(record));
    }
    return frame.Finish();
}

// A feed pressure record needs both children; one with a depth but no pressure is dropped under
// the name 給圧条件_給圧.
bool ReadPressingConditionSection(TBedReadContext& context, TXmlElementReader& parent)
{
    static const QString depthName = QStringLiteral("給圧条件_下端深度");
    static const QString pressureName = QStringLiteral("給圧条件_給圧");
    enum { Depth, Pressure, Slots };
    const QString* const names[Slots] = {&depthName, &pressureName};
    TRecordChildNames<Slots> children(names);
    TSectionFrame frame(parent, QStringLiteral("給圧条件"));
    ReserveOccurrences(frame, context.records.FeedPressures);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TPressingCondition record;
        bool found[Slots];
        children.Walk(reader, found, [&](size_t slot) {
            if (slot == Depth)
                record.Depth = reader.GetDepth();
            else
                record.FeedPressure = reader.GetFixFloat(4);
        });
        if (const int missing = FirstMissing(found); missing >= 0) {
            frame.Drop(*names[missing]);
            continue;
        }
        reader.Close();
        context.records.FeedPressures.push_back(std::move(record));
    }
    return frame.Finish();
}

// Follows the same steps as the feed pressure reader but stores a plain depth and integer pair. A
// missing value drops the record instead of leaving NoValueInt in it.
bool ReadRotationSection(TBedReadContext& context, TXmlElementReader& parent)
{
    static const QString depthName = QStringLiteral("回転数_下端深度");
    static const QString valueName = QStringLiteral("回転数_回転数");
    enum { Depth, Value, Slots };
    const QString* const names[Slots] = {&depthName, &valueName};
    TRecordChildNames<Slots> children(names);
    TSectionFrame frame(parent, QStringLiteral("回転数"));
    ReserveOccurrences(frame, context.records.Rotations);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TDepthIntObject record;
        bool found[Slots];
        children.Walk(reader, found, [&](size_t slot) {
            if (slot == Depth)
                record.Depth = reader.GetDepth();
            else
                record.Value = GetIntValue(reader);
        });
        if (const int missing = FirstMissing(found); missing >= 0) {
            frame.Drop(*names[missing]);
            continue;
        }
        reader.Close();
        context.records.Rotations.push_back(std::move(record));
    }
    return frame.Finish();
}

// Collects the delivered code and text during the walk and settles FluidCode afterwards, because
// the outcome depends on both children and on the version, whatever order the children come in.
bool ReadWaterSupplySection(TBedReadContext& context, TXmlElementReader& parent)
{
    const int32_t version = context.Version();
    static const QString depthName = QStringLiteral("送水条件_下端深度");
    static const QString pressureName = QStringLiteral("送水条件_送水圧");
    static const QString supplyName = QStringLiteral("送水条件_送水量");
    static const QString drainName = QStringLiteral("送水条件_排水量");
    static const QString kindCodeName = QStringLiteral("送水条件_送水種類コード");
    static const QString kindName = QStringLiteral("送水条件_送水種類");
    // The five required children first, in the order they are asked for.
    enum { Depth, Pressure, Supply, Drain, KindCode, Kind, Slots };
    const QString* const names[Slots] = {&depthName, &pressureName, &supplyName, &drainName, &kindCodeName, &kindName};
    TRecordChildNames<Slots> children(names);
    TSectionFrame frame(parent, QStringLiteral("送水条件"));
    ReserveOccurrences(frame, context.records.WaterSupplies);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TWaterSupply record;
        bool found[Slots];
        int32_t kindCode = 0;
        children.Walk(reader, found, [&](size_t slot) {
            switch (slot) {
            case Depth:
                record.Depth = reader.GetDepth();
                break;
            case Pressure:
                record.SupplyPressure = reader.GetFixFloat(4);
                break;
            case Supply:
                record.SupplyRate = GetTIntValue(reader);
                break;
            case Drain:
                record.DrainRate = GetTIntValue(reader);
                break;
            case KindCode:
                kindCode = GetIntValue(reader);
                break;
            // Kind is the one slot left to the default branch. A new slot needs its own case, or
            // its content would land in Fluid.
            default:
                record.Fluid = reader.GetText();
                break;
            }
        });
        // The second argument limits the check to the slots before Kind, so a missing 送水種類 does
        // not drop the record.
        if (const int missing = FirstMissing(found, Kind); missing >= 0) {
            frame.Drop(*names[missing]);
            continue;
        }
        int32_t code = WaterSupplyKindFromCode(kindCode);
        // Surfactant and thickener came with version 400.
        if (version <= 300 && (code == 4 || code == 5))
            code = -1;
        record.FluidCode = code;
        // The text can overrule the code: in version 400, code 9 with the text 界面活性剤 ends as
        // FluidCode 4 and an empty Fluid. A text that matches neither word exactly stays in Fluid
        // beside the converted code.
        if (found[Kind]) {
            if (version >= 400 && record.Fluid == u"界面活性剤") {
                record.FluidCode = 4;
                record.Fluid.clear();
            } else if (version >= 400 && record.Fluid == u"増粘剤") {
                record.FluidCode = 5;
                record.Fluid.clear();
            }
        }
        reader.Close();
        context.records.WaterSupplies.push_back(std::move(record));
    }
    return frame.Finish();
}

} // namespace quarn
