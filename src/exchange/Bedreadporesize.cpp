#include "exchange/Bedreadporesize.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"

#include <utility>

namespace quarn {

int32_t WallProtectionFromCode(int32_t code)
{
    return CodeFromList(code, {1, 2, 3, 9});
}

void WaterSupplyKindFromText(const QString& text, int32_t& code, QString& kind)
{
    kind.clear();
    if (text == u"無水")
        code = 1;
    else if (text == u"清水")
        code = 2;
    else if (text == u"泥水")
        code = 3;
    else {
        code = 9;
        kind = text;
    }
}

bool ReadPoreSizeSection110(TBedReadContext& context, TXmlElementReader& parent)
{
    TSectionFrame frame(parent, QStringLiteral("孔径孔壁保護"));
    ReserveOccurrences(frame, context.records.HoleProtections);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TPoreSizeProtection hole;
        TWaterSupply water;
        // Required although its value is not kept.
        if (!frame.Require(reader, QStringLiteral("孔径孔壁保護_上端深度")))
            continue;
        if (!frame.Require(reader, QStringLiteral("孔径孔壁保護_下端深度")))
            continue;
        hole.Depth = reader.GetDepth();
        water.Depth = hole.Depth;
        if (!frame.Require(reader, QStringLiteral("孔径孔壁保護_孔径")))
            continue;
        hole.HoleDiameter = GetTIntValue(reader);
        if (!frame.Require(reader, QStringLiteral("孔径孔壁保護_孔壁保護")))
            continue;
        hole.ProtectionMethod = reader.GetText();
        if (!frame.Require(reader, QStringLiteral("孔径孔壁保護_送水条件")))
            continue;
        WaterSupplyKindFromText(reader.GetText(), water.FluidCode, water.Fluid);
        reader.Close();
        context.records.HoleProtections.push_back(std::move(hole));
        context.records.WaterSupplies.push_back(std::move(water));
    }
    return frame.Finish();
}

bool ReadPoreSizeSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString codeName = QStringLiteral("孔径孔壁保護_孔壁保護コード");
    TSectionFrame frame(parent, QStringLiteral("孔径孔壁保護"));
    ReserveOccurrences(frame, context.records.HoleProtections);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TPoreSizeProtection record;
        if (!frame.Require(reader, QStringLiteral("孔径孔壁保護_下端深度")))
            continue;
        record.Depth = reader.GetDepth();
        if (!frame.Require(reader, QStringLiteral("孔径孔壁保護_孔径")))
            continue;
        record.HoleDiameter = GetTIntValue(reader);
        RestartChildSearch(reader);
        if (reader.FindChild(codeName))
            record.ProtectionCode = WallProtectionFromCode(GetIntValue(reader));
        else if (context.Version() == 200)
            ReportRequiredElement(codeName);
        RestartChildSearch(reader);
        if (reader.FindChild(QStringLiteral("孔径孔壁保護_孔壁保護方法")))
            record.ProtectionMethod = reader.GetText();
        RestartChildSearch(reader);
        if (reader.FindChild(QStringLiteral("孔径孔壁保護_孔壁保護実施理由")))
            record.ProtectionReason = reader.GetText();
        reader.Close();
        context.records.HoleProtections.push_back(std::move(record));
    }
    return frame.Finish();
}

} // namespace quarn
