/*
 * Turns the penetration test groups of a log body into records: one table for the tests with
 * interval counts and totals, one for the tests with single blows. Both section readers open a
 * TSectionFrame on the parent, take its occurrences one by one, drop a record that lacks a
 * required child and append the others to the context's records. The version picks the interval
 * names and the unit, and penetrations are brought to millimetres before the end depth is worked
 * out. A drop counts against the section's result but does not stop the walk.
 */
#include "exchange/Bedreadspt.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "dataio/Xmlname.h"
#include "exchange/Bedreadcommon.h"
#include "exchange/Bedrecordwalk.h"

#include <limits>
#include <utility>

namespace quarn {

void ReadOptionalCode(TXmlElementReader& reader, const QString& name, TSInt& target)
{
    if (reader.FindChild(name))
        target = GetCodeValue(reader, 0);
    // FindChild goes on behind its last match, so without the restart a later lookup could miss
    // children that stand before this one.
    RestartChildSearch(reader);
}

void CentimetresToMillimetres(TSInt& value)
{
    if (value.IsNoValue())
        return;
    // The cast comes before the multiplication; in 32 bits the product could overflow before the
    // range test sees it.
    const int64_t product = static_cast<int64_t>(value.GetRawValue()) * 10;
    // 214748364 becomes 2147483640 and still fits; 214748365 would give 2147483650, above
    // 2147483647, and ends as no value.
    if (product < std::numeric_limits<int32_t>::min() || product > std::numeric_limits<int32_t>::max() ||
        product == NoValueInt) {
        value.SetNoValue();
        return;
    }
    value.SetRawValue(static_cast<int32_t>(product));
}

bool ReadSptSection(TBedReadContext& context, TXmlElementReader& parent)
{
    // Version 300 itself still takes the centimetre layout. The interval children are optional, so
    // reading a file with the wrong layout would leave its intervals unset without any report, and
    // its total penetration would be off by a factor of ten.
    if (context.Version() > 300)
        return ReadSptMillimetreSection(context, parent);
    return ReadSptCentimetreSection(context, parent);
}

namespace {

// The two layouts differ only in the interval names and the unit.
//
// A record is read in one walk over its children: a lookup per name would
// search the children from the first one ten times. Each wanted child
// counts at its first occurrence, as such a lookup finds it, and the
// required ones are checked afterwards in the lookups' order, so a record
// is dropped for the same child as before.
bool readSpts(TBedReadContext& context, TXmlElementReader& parent, bool centimetres)
{
    static const QString centimetreNames[3][2] = {
        {QStringLiteral("標準貫入試験_0_10打撃回数"), QStringLiteral("標準貫入試験_0_10貫入量")},
        {QStringLiteral("標準貫入試験_10_20打撃回数"), QStringLiteral("標準貫入試験_10_20貫入量")},
        {QStringLiteral("標準貫入試験_20_30打撃回数"), QStringLiteral("標準貫入試験_20_30貫入量")},
    };
    static const QString millimetreNames[3][2] = {
        {QStringLiteral("標準貫入試験_0_100打撃回数"), QStringLiteral("標準貫入試験_0_100貫入量")},
        {QStringLiteral("標準貫入試験_100_200打撃回数"), QStringLiteral("標準貫入試験_100_200貫入量")},
        {QStringLiteral("標準貫入試験_200_300打撃回数"), QStringLiteral("標準貫入試験_200_300貫入量")},
    };
    static const QString startName = QStringLiteral("標準貫入試験_開始深度");
    static const QString totalBlowsName = QStringLiteral("標準貫入試験_合計打撃回数");
    static const QString totalPenetrationName = QStringLiteral("標準貫入試験_合計貫入量");
    static const QString remarkName = QStringLiteral("標準貫入試験_備考");
    const auto& names = centimetres ? centimetreNames : millimetreNames;

    // The wanted children in delivery order; the intervals' blows and
    // penetrations alternate from slot 1.
    enum { Start = 0, FirstInterval = 1, TotalBlows = 7, TotalPenetration = 8, Remark = 9, Slots = 10 };
    // The order must match the enum: interval i has its blows in slot 1 + 2i and its penetration
    // in slot 2 + 2i, so the second interval (i = 1) uses slots 3 and 4. The walk helper keeps
    // these pointers, not copies, so the strings must outlive it.
    const QString* const wanted[Slots] = {&startName,   &names[0][0],    &names[0][1],         &names[1][0],
                                          &names[1][1], &names[2][0],    &names[2][1],         &totalBlowsName,
                                          &totalPenetrationName, &remarkName};

    TRecordChildNames<Slots> children(wanted);
    TSectionFrame frame(parent, QStringLiteral("標準貫入試験"));
    ReserveOccurrences(frame, context.records.Spts);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        bool found[Slots];
        TDepth top;
        // Left uninitialised: an entry holds a number only once the walk has met its child, so
        // every use below has to be guarded by found.
        int32_t codes[Slots]; // as GetCodeValue reads them
        QString remark;
        children.Walk(reader, found, [&](size_t slot) {
            if (slot == Start)
                top = reader.GetDepth();
            else if (slot == Remark)
                remark = reader.GetText();
            else
                codes[slot] = reader.GetInt(NoValueInt);
        });
        // Required children are checked as start depth, total blows, total penetration. The first
        // one missing drops the record, and the later ones are then not reported for it.
        if (!found[Start]) {
            frame.Drop(startName);
            continue;
        }
        TSPT record;
        record.TopDepth = top;
        for (int i = 0; i < 3; ++i) {
            TSIntPair& interval = record.GetInterval(i);
            // An interval number may be absent without dropping the record; that half of the pair
            // then keeps its default.
            if (found[FirstInterval + 2 * i])
                interval.First = TSInt(codes[FirstInterval + 2 * i], 0);
            if (found[FirstInterval + 2 * i + 1])
                interval.Second = TSInt(codes[FirstInterval + 2 * i + 1], 0);
        }
        if (!found[TotalBlows]) {
            frame.Drop(totalBlowsName);
            continue;
        }
        record.Total.First = TSInt(codes[TotalBlows], 0);
        if (!found[TotalPenetration]) {
            frame.Drop(totalPenetrationName);
            continue;
        }
        record.Total.Second = TSInt(codes[TotalPenetration], 0);
        if (found[Remark])
            record.Remark = remark;
        // Only the penetrations, held in Second, are lengths; the blow counts in First stay as
        // delivered. A delivered total of 30 becomes 300 here, and this has to happen before the
        // end depth is computed from it.
        if (centimetres) {
            for (int i = 0; i < 3; ++i)
                CentimetresToMillimetres(record.GetInterval(i).Second);
            CentimetresToMillimetres(record.Total.Second);
        }
        // Without a total the test ends where it starts; otherwise the record
        // adds the millimetres itself, bounded to the range of a depth.
        if (record.TopDepth.IsNoValue() || record.Total.Second.IsNoValue())
            record.Depth = record.TopDepth;
        else
            record.RecalculateDepth();
        reader.Close();
        context.records.Spts.push_back(std::move(record));
    }
    return frame.Finish();
}

} // namespace

bool ReadSptCentimetreSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return readSpts(context, parent, true);
}

bool ReadSptMillimetreSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return readSpts(context, parent, false);
}

bool ReadSptBlowRows(TBedReadContext& context, TXmlElementReader& group, TSPTDetail& detail, TSectionFrame& section)
{
    // Tying the rows to section makes a dropped row count against the whole section and share its
    // set of names already reported.
    TSectionFrame rows(group, QStringLiteral("標準貫入試験詳細データ_打撃"), section);
    bool complete = true;
    while (rows.Next()) {
        TXmlNode* const rowNode = rows.Current();
        TXmlElementReader reader(rowNode);
        TSPTDetailData row;
        if (!rows.Require(reader, QStringLiteral("標準貫入試験詳細データ_打撃回数"))) {
            complete = false;
            continue;
        }
        // Each number is read right after its Require, while the reader stands on that child; the
        // next Require moves it on.
        row.BlowCount = GetTIntValue(reader);
        if (!rows.Require(reader, QStringLiteral("標準貫入試験詳細データ_貫入量"))) {
            complete = false;
            continue;
        }
        row.Penetration = GetTIntValue(reader);
        if (!rows.Require(reader, QStringLiteral("標準貫入試験詳細データ_累積貫入量"))) {
            complete = false;
            continue;
        }
        row.CumulativePenetration = GetTIntValue(reader);
        if (reader.FindChild(QStringLiteral("標準貫入試験詳細データ_備考")))
            row.Remark = reader.GetText();
        // Only the program's own extended form marks rejected blows, on the
        // row element itself.
        if (context.expanded)
            row.Rejected = rowNode->attributes.GetValue(QStringLiteral("reject")) == u"yes";
        reader.Close();
        detail.AddDetailData(row);
    }
    // Called for restarting the group's child search; its result is not needed, as complete
    // already tells whether a row was lost.
    rows.Finish();
    return complete;
}

bool ReadSptDetailSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString name = QStringLiteral("標準貫入試験詳細データ");
    bool anyRead = false;
    TSectionFrame frame(parent, name);
    ReserveOccurrences(frame, context.records.SptDetails);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TSPTDetail record;
        // Only a missing start depth drops the whole group. A group whose rows were all dropped is
        // still appended, without them.
        if (!frame.Require(reader, QStringLiteral("標準貫入試験詳細データ_開始深度")))
            continue;
        record.TopDepth = reader.GetDepth();
        ReadSptBlowRows(context, reader, record, frame);
        record.RecalculatePenetration();
        reader.Close();
        context.records.SptDetails.push_back(std::move(record));
        anyRead = true;
    }
    const bool result = frame.Finish();
    // For these versions the element is reported as undefined, yet the records stay and the result
    // taken above is unchanged. Nothing is reported when no group was kept.
    if (anyRead && context.Version() <= 201)
        ReportUndefinedElement(name);
    return result;
}

} // namespace quarn
