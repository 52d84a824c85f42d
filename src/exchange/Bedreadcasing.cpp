/*
 * Appends casing pipes, measuring instruments and remarks to the record tables of the reading
 * context. The three readers share one pattern: a section frame walks the occurrences under the
 * parent, a fresh reader and record serve each occurrence, and the record is moved into its table
 * only after its required children were found.
 */
#include "exchange/Bedreadcasing.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"

#include <utility>

namespace quarn {

int32_t CasingKindFromCode(int32_t code)
{
    return CodeFromList(code, {1, 2, 3, 4, 9});
}

bool ReadCasingPipeSection(TBedReadContext& context, TXmlElementReader& parent)
{
    TSectionFrame frame(parent, QStringLiteral("保孔管"));
    ReserveOccurrences(frame, context.records.ProtectionTubes);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TProtectionTube record;
        // A missing required child drops this occurrence only: the record is abandoned before
        // push_back and the loop goes on with the next one.
        if (!frame.Require(reader, QStringLiteral("保孔管_下端深度")))
            continue;
        // Values come from the reader's current child, so each must be taken before the next
        // Require or FindChild moves the reader on.
        record.Depth = reader.GetDepth();
        if (!frame.Require(reader, QStringLiteral("保孔管_種別コード")))
            continue;
        // A code that is unlisted or not a number, such as 5 or an empty text, is stored as -1 and
        // the pipe is kept.
        record.KindCode = CasingKindFromCode(GetIntValue(reader));
        if (reader.FindChild(QStringLiteral("保孔管_備考")))
            record.Remark = reader.GetText();
        reader.Close();
        context.records.ProtectionTubes.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadMeasuringInstrumentSection(TBedReadContext& context, TXmlElementReader& parent)
{
    TSectionFrame frame(parent, QStringLiteral("計測機器"));
    ReserveOccurrences(frame, context.records.MeasuringEquipments);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TMeasuringEquipment record;
        // The group name is the prefix of the children looked up, here "計測機器_上端深度" and then
        // "計測機器_下端深度".
        if (!RequireDepthRange(frame, reader, QStringLiteral("計測機器"), record))
            continue;
        if (!frame.Require(reader, QStringLiteral("計測機器_機器種別")))
            continue;
        record.EquipmentKind = reader.GetText();
        if (reader.FindChild(QStringLiteral("計測機器_備考")))
            record.Remark = reader.GetText();
        reader.Close();
        context.records.MeasuringEquipments.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadRemarkSection(TBedReadContext& context, TXmlElementReader& parent)
{
    TSectionFrame frame(parent, QStringLiteral("備考"));
    ReserveOccurrences(frame, context.records.Remarks);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TRemark record;
        if (!frame.Require(reader, QStringLiteral("備考_タイトル")))
            continue;
        record.title = reader.GetText();
        // The depths are filled into the same record between title and content, so a failure here
        // discards the title already read.
        if (!RequireDepthRange(frame, reader, QStringLiteral("備考"), record))
            continue;
        if (!frame.Require(reader, QStringLiteral("備考_備考内容")))
            continue;
        record.content = reader.GetText();
        reader.Close();
        context.records.Remarks.push_back(std::move(record));
    }
    return frame.Finish();
}

} // namespace quarn
