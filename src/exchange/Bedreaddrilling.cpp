#include "exchange/Bedreaddrilling.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"

#include <utility>

namespace quarn {

int32_t WaterSupplyKindFromCode(int32_t code)
{
    return CodeFromList(code, {1, 2, 3, 4, 5, 9});
}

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

bool ReadDrillingSpeedSection(TBedReadContext& context, TXmlElementReader& parent, std::vector<TDepthIntObject>& list)
{
    const QString group = context.Version() > 300 ? QStringLiteral("削孔速度") : QStringLiteral("掘進速度");
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, list);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TDepthIntObject entry;
        if (!frame.Require(reader, JoinedName(group, u"_下端深度")))
            continue;
        entry.Depth = reader.GetDepth();
        if (!frame.Require(reader, JoinedName(group, u"_") + group))
            continue;
        entry.Value = GetIntValue(reader);
        reader.Close();
        list.push_back(std::move(entry));
    }
    return frame.Finish();
}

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
    const bool reportMissing = context.Version() == 200 || context.Version() == 201;
    const QString tubeName = QStringLiteral("コアチューブビット_コアチューブ名");
    const QString bitName = QStringLiteral("コアチューブビット_ビット名");
    TSectionFrame frame(parent, QStringLiteral("コアチューブビット"));
    ReserveOccurrences(frame, context.records.CoreTubeBits);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TTubeBit record;
        if (!frame.Require(reader, QStringLiteral("コアチューブビット_下端深度")))
            continue;
        record.Depth = reader.GetDepth();
        RestartChildSearch(reader);
        if (reader.FindChild(tubeName))
            record.CoreTubeName = reader.GetText();
        else if (reportMissing)
            ReportRequiredElement(tubeName);
        RestartChildSearch(reader);
        if (reader.FindChild(bitName))
            record.BitName = reader.GetText();
        else if (reportMissing)
            ReportRequiredElement(bitName);
        reader.Close();
        context.records.CoreTubeBits.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadPressingConditionSection(TBedReadContext& context, TXmlElementReader& parent)
{
    TSectionFrame frame(parent, QStringLiteral("給圧条件"));
    ReserveOccurrences(frame, context.records.FeedPressures);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TPressingCondition record;
        if (!frame.Require(reader, QStringLiteral("給圧条件_下端深度")))
            continue;
        record.Depth = reader.GetDepth();
        if (!frame.Require(reader, QStringLiteral("給圧条件_給圧")))
            continue;
        record.FeedPressure = reader.GetFixFloat(4);
        reader.Close();
        context.records.FeedPressures.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadRotationSection(TBedReadContext& context, TXmlElementReader& parent)
{
    TSectionFrame frame(parent, QStringLiteral("回転数"));
    ReserveOccurrences(frame, context.records.Rotations);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TDepthIntObject record;
        if (!frame.Require(reader, QStringLiteral("回転数_下端深度")))
            continue;
        record.Depth = reader.GetDepth();
        if (!frame.Require(reader, QStringLiteral("回転数_回転数")))
            continue;
        record.Value = GetIntValue(reader);
        reader.Close();
        context.records.Rotations.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadWaterSupplySection(TBedReadContext& context, TXmlElementReader& parent)
{
    const int32_t version = context.Version();
    TSectionFrame frame(parent, QStringLiteral("送水条件"));
    ReserveOccurrences(frame, context.records.WaterSupplies);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TWaterSupply record;
        if (!frame.Require(reader, QStringLiteral("送水条件_下端深度")))
            continue;
        record.Depth = reader.GetDepth();
        if (!frame.Require(reader, QStringLiteral("送水条件_送水圧")))
            continue;
        record.SupplyPressure = reader.GetFixFloat(4);
        if (!frame.Require(reader, QStringLiteral("送水条件_送水量")))
            continue;
        record.SupplyRate = GetTIntValue(reader);
        if (!frame.Require(reader, QStringLiteral("送水条件_排水量")))
            continue;
        record.DrainRate = GetTIntValue(reader);
        if (!frame.Require(reader, QStringLiteral("送水条件_送水種類コード")))
            continue;
        int32_t code = WaterSupplyKindFromCode(GetIntValue(reader));
        // Surfactant and thickener came with version 400.
        if (version <= 300 && (code == 4 || code == 5))
            code = -1;
        record.FluidCode = code;
        if (reader.FindChild(QStringLiteral("送水条件_送水種類"))) {
            record.Fluid = reader.GetText();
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
