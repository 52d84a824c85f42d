/*
 * Reads groundwater logging, its detail rows and its judgements into three tables of
 * context.records. The version picks between the older form and the tracer form, which differ in
 * group names, in some child suffixes and in the scale of the resistivities, but share one record
 * type per table. Both detail readers run through readDetails, where a flag selects the form.
 */
#include "exchange/Bedreadgroundwater.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"
#include "platform/Textutil.h"

#include <utility>

namespace quarn {

int32_t LoggingMethodFromCode(int32_t code)
{
    // Codes 3 to 8 give -1, since the accepted values are not a continuous range.
    return CodeFromList(code, {1, 2, 9});
}

// Keeps one result per item, so positions are not shifted by bad input: "0, 5,x" gives 0, 5 and
// NoValueInt, and "1,,2" gives 1, NoValueInt and 2.
std::vector<int32_t> SplitMeasuringTimes(const QString& text)
{
    std::vector<int32_t> times;
    // Splitting an empty QString gives one empty item, which would become a single NoValueInt
    // instead of no times at all.
    if (text.isEmpty())
        return times;
    const QStringList items = text.split(u',');
    times.reserve(static_cast<size_t>(items.size()));
    for (const QString& item : items) {
        // The element reader's whole-number rule: blanks before the digits.
        qsizetype start = 0;
        while (start < item.size() && (item[start] == u' ' || item[start] == u'\t'))
            ++start;
        times.push_back(platform::toInt32Def(item.mid(start), NoValueInt));
    }
    return times;
}

// Number, depth range, drilling depth, water level, method code and concentration are required,
// and the first one missing drops the record. The measuring times come last because their form
// depends on the version.
bool ReadGroundwaterLoggingSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const int32_t version = context.Version();
    const bool tracer = version > 300;
    const QString group =
        tracer ? QStringLiteral("トレーサーによる地下水流動層検層") : QStringLiteral("地下水検層試験");
    const QString timeName = JoinedName(group, u"_測定時間");
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, context.records.GroundwaterFlows);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TGroundwaterFlow record;
        // The tracer form renames this suffix as well as the group, so the name cannot come from
        // one fixed suffix. The drilling depth and method code below are handled the same way.
        if (!frame.Require(reader, group + (tracer ? QStringLiteral("_検層番号") : QStringLiteral("_試験番号"))))
            continue;
        record.number = GetTIntValue(reader);
        if (!RequireDepthRange(frame, reader, group, record))
            continue;
        if (!frame.Require(reader, group + (tracer ? QStringLiteral("_削孔深度") : QStringLiteral("_掘削深度"))))
            continue;
        record.drilling_depth = reader.GetDepth();
        if (!frame.Require(reader, JoinedName(group, u"_孔内水位")))
            continue;
        record.water_level = reader.GetDepth();
        if (!frame.Require(reader,
                           group + (tracer ? QStringLiteral("_検層方法コード") : QStringLiteral("_試験方法コード"))))
            continue;
        record.method_code = LoggingMethodFromCode(GetIntValue(reader));
        if (!frame.Require(reader, JoinedName(group, u"_電解質溶液濃度")))
            continue;
        record.electrolyte_concentration = reader.GetFixFloat(1);
        // Versions up to 201 drop a record without the time text. Later versions deliver one child
        // per time, and a record with no such child is still stored.
        if (version <= 201) {
            // One comma-separated text, required.
            if (!frame.Require(reader, timeName))
                continue;
            for (int32_t time : SplitMeasuringTimes(reader.GetText()))
                record.AddMeasuringTime(time);
        } else {
            // The restart lets the loop find times that stand before the children already read.
            RestartChildSearch(reader);
            while (reader.FindChild(timeName))
                record.AddMeasuringTime(GetIntValue(reader));
        }
        reader.Close();
        context.records.GroundwaterFlows.push_back(std::move(record));
    }
    return frame.Finish();
}

// Picks the detail reader that fits the version. It returns true whichever reader ran and does not
// pass on that reader's result.
bool ReadGroundwaterLoggingDetails(TBedReadContext& context, TXmlElementReader& parent)
{
    if (context.Version() > 300)
        ReadTracerLoggingDetailSection(context, parent);
    else
        ReadGroundwaterLoggingDetailSection(context, parent);
    return true;
}

namespace {

// The number and the measuring depth are required, whereas resistivities may be absent or repeat.
// The number is read just as in the logging section, under the suffix of the chosen form.
bool readDetails(TBedReadContext& context, TXmlElementReader& parent, bool tracer)
{
    const QString group = tracer ? QStringLiteral("トレーサーによる地下水流動層検層詳細データ")
                                 : QStringLiteral("地下水検層試験詳細データ");
    const QString valueName = JoinedName(group, u"_比抵抗値");
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, context.records.GroundwaterFlowDetails);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TGroundwaterFlowDetail record;
        if (!frame.Require(reader, group + (tracer ? QStringLiteral("_検層番号") : QStringLiteral("_試験番号"))))
            continue;
        record.number = GetTIntValue(reader);
        if (!frame.Require(reader, JoinedName(group, u"_測定深度")))
            continue;
        record.Depth = reader.GetDepth();
        RestartChildSearch(reader);
        // Tracer values have two decimals and are held as hundredths.
        while (reader.FindChild(valueName))
            record.AddResistivity(tracer ? reader.GetFixFloat(2).GetRawValue() : GetIntValue(reader));
        reader.Close();
        context.records.GroundwaterFlowDetails.push_back(std::move(record));
    }
    return frame.Finish();
}

} // namespace

// Neither this reader nor the tracer one checks the version; choosing the right one is left to the
// caller.
bool ReadGroundwaterLoggingDetailSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return readDetails(context, parent, false);
}

bool ReadTracerLoggingDetailSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return readDetails(context, parent, true);
}

bool ReadGroundwaterLoggingJudgementSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const bool tracer = context.Version() > 300;
    const QString group =
        tracer ? QStringLiteral("トレーサーによる地下水流動層検層判定結果") : QStringLiteral("地下水検層試験判定結果");
    // The result text has its own suffix in each form, so the group and the suffix must be chosen
    // by the same flag.
    const QString textName =
        group + (tracer ? QStringLiteral("_地下水流動層検層結果") : QStringLiteral("_地下水検層結果"));
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, context.records.GroundwaterFlowResults);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TRangeDepthTextObject record;
        if (!RequireDepthRange(frame, reader, group, record))
            continue;
        // A judgement without its text is dropped, even when its depth range is complete.
        if (!frame.Require(reader, textName))
            continue;
        record.Text = reader.GetText();
        reader.Close();
        context.records.GroundwaterFlowResults.push_back(std::move(record));
    }
    return frame.Finish();
}

} // namespace quarn
