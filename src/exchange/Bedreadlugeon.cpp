/*
 * Reads Lugeon tests and their pressure steps into two separate vectors, context.records.Lugeons
 * and context.records.LugeonDetails. Both loops look children up by name one after another, and
 * the first missing required child abandons the group, so a record is appended only after all its
 * required children were found. A value has to be taken right after its lookup, while the reader
 * still stands on that child. Nothing here checks that a detail row has a matching test.
 */
#include "exchange/Bedreadlugeon.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"

#include <utility>

namespace quarn {

int32_t LugeonPressureMethodFromCode(int32_t code)
{
    // The list is the whole set of accepted codes: a further code has to be added here, or it is
    // stored as -1.
    return CodeFromList(code, {1, 2, 9});
}

int32_t LugeonValueKindFromCode(int32_t code)
{
    return CodeFromList(code, {1, 2});
}

namespace {

// A head-loss correction exists up to version 201 only; a later document that
// carries one is told so and the value is not taken.
void readHeadLoss(TBedReadContext& context, TXmlElementReader& reader, const QString& name, TExponential& target)
{
    // An absent correction is accepted without a report, and target then keeps its initial value,
    // as it does when the version rules the correction out.
    if (reader.FindChild(name)) {
        if (context.Version() < 210)
            target = reader.GetExponential();
        else
            reader.ReportUndefined();
    }
    // Runs whether or not the child was found, so the caller's next lookup does not depend on
    // where this optional one ended.
    RestartChildSearch(reader);
}

} // namespace

bool ReadLugeonSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString name = QStringLiteral("ルジオン試験");
    bool anyRead = false;
    TSectionFrame frame(parent, name);
    ReserveOccurrences(frame, context.records.Lugeons);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TLugeon record;
        // The record is local to this turn, so leaving at any of the required children discards
        // what was already read for the group.
        if (!frame.Require(reader, QStringLiteral("ルジオン試験_試験番号")))
            continue;
        record.TestNumber = GetTIntValue(reader);
        if (!RequireDepthRange(frame, reader, QStringLiteral("ルジオン試験"), record))
            continue;
        if (!frame.Require(reader, QStringLiteral("ルジオン試験_圧力管理方法コード")))
            continue;
        record.PressureControlCode = LugeonPressureMethodFromCode(GetIntValue(reader));
        if (reader.FindChild(QStringLiteral("ルジオン試験_圧力管理方法")))
            record.PressureControl = reader.GetText();
        RestartChildSearch(reader);
        readHeadLoss(context, reader, QStringLiteral("ルジオン試験_損失水頭補正値_注水管"), record.HeadLossPipe);
        readHeadLoss(context, reader, QStringLiteral("ルジオン試験_損失水頭補正値_パッカー"), record.HeadLossPacker);
        if (!frame.Require(reader, QStringLiteral("ルジオン試験_圧力最大スケール")))
            continue;
        record.PressureScaleMax = GetIntValue(reader);
        if (!frame.Require(reader, QStringLiteral("ルジオン試験_注入量最大スケール")))
            continue;
        record.InjectionScaleMax = GetIntValue(reader);
        if (!frame.Require(reader, QStringLiteral("ルジオン試験_圧力開始点")))
            continue;
        // The argument is 3 for pressures and 2 for injection amounts and Lugeon values; the
        // detail rows use the same pairing.
        record.PressureStart = reader.GetFixFloat(3);
        if (!frame.Require(reader, QStringLiteral("ルジオン試験_注入量開始点")))
            continue;
        record.InjectionStart = reader.GetFixFloat(2);
        if (!frame.Require(reader, QStringLiteral("ルジオン試験_ルジオン値区分")))
            continue;
        record.LugeonValueClass = LugeonValueKindFromCode(GetIntValue(reader));
        if (!frame.Require(reader, QStringLiteral("ルジオン試験_ルジオン値")))
            continue;
        record.LugeonValue = reader.GetFixFloat(2);
        // The delivered text is kept beside the number, without surrounding blanks, but only if
        // the number has a value. It must be read before the next Require moves the reader on.
        if (!record.LugeonValue.IsNoValue())
            record.LugeonValueText = reader.GetText().trimmed();
        if (!frame.Require(reader, QStringLiteral("ルジオン試験_限界圧力")))
            continue;
        record.CriticalPressure = reader.GetFixFloat(3);
        if (!record.CriticalPressure.IsNoValue())
            record.CriticalPressureText = reader.GetText().trimmed();
        reader.Close();
        context.records.Lugeons.push_back(std::move(record));
        // Set only once a record is stored, so a version 110 document whose groups were all
        // dropped gets no report.
        anyRead = true;
    }
    const bool result = frame.Finish();
    // One report for the whole section, however many tests it held. The records stay and the
    // result is unaffected.
    if (anyRead && context.Version() == 110)
        ReportUndefinedElement(name);
    return result;
}

bool ReadLugeonDetailSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString name = QStringLiteral("ルジオン試験詳細データ");
    // Version 210 renamed the pressure of a step.
    const QString pressureName = context.Version() > 201 ? QStringLiteral("ルジオン試験詳細データ_有効圧力")
                                                         : QStringLiteral("ルジオン試験詳細データ_注入圧力");
    bool anyRead = false;
    TSectionFrame frame(parent, name);
    ReserveOccurrences(frame, context.records.LugeonDetails);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TLugeonDetailData record;
        if (!frame.Require(reader, QStringLiteral("ルジオン試験詳細データ_試験番号")))
            continue;
        record.TestNumber = GetIntValue(reader);
        if (!frame.Require(reader, pressureName))
            continue;
        // The old and the new child name both fill this field, and the record does not note which
        // one was read: 注入圧力 at version 201, 有効圧力 at version 210.
        record.Pressure = reader.GetFixFloat(3);
        if (!frame.Require(reader, QStringLiteral("ルジオン試験詳細データ_注入量")))
            continue;
        record.Injection = reader.GetFixFloat(2);
        reader.Close();
        context.records.LugeonDetails.push_back(std::move(record));
        anyRead = true;
    }
    const bool result = frame.Finish();
    if (anyRead && context.Version() == 110)
        ReportUndefinedElement(name);
    return result;
}

} // namespace quarn
