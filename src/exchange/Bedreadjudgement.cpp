/*
 * Turns the judgement sections of a log body into records in context.records. Each reading routine
 * opens a frame over the groups of one name, fills a local record per group and appends it once
 * the required children are found; a group lacking one is dropped and the loop goes on. One
 * routine handles density and consistency, four generic ones take the section name as an argument,
 * and the thin functions after them supply that name and the target vector. The version picks
 * names and decides whether a gap is reported, but not whether a group that was found is kept.
 */
#include "exchange/Bedreadjudgement.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "dataio/Xmlname.h"
#include "exchange/Bedreadcommon.h"
#include "exchange/Bedrecordwalk.h"

#include <string>
#include <utility>

namespace quarn {

namespace {

// The element of a judgement: its name up to version 300, its version-400
// name above. A text over the literal itself, without a copy: it is asked
// for once per section of every file read.
QString byVersion(const TBedReadContext& context, const char16_t* upTo300, const char16_t* from400)
{
    // Version 300 still gets the old name, 301 and above the new one. Both arguments must outlive
    // the returned QString, which only points at their characters; string literals do.
    const char16_t* const name = context.Version() > 300 ? from400 : upTo300;
    // QChar holds one UTF-16 unit just as char16_t does, and char_traits counts the units up to
    // the terminator, which is the length fromRawData expects.
    return QString::fromRawData(reinterpret_cast<const QChar*>(name),
                                static_cast<qsizetype>(std::char_traits<char16_t>::length(name)));
}

} // namespace

// Names, targets and found flags are arrays sharing one slot number, so the enum, wanted, codes
// and texts have to be changed together. Up to version 200 each missing code or state is reported,
// from 201 on its absence is silent; the record is kept either way.
bool ReadDensityConsistencySection(TBedReadContext& context, TXmlElementReader& parent)
{
    const bool reportMissing = context.Version() <= 200;
    TSectionFrame frame(parent, QStringLiteral("相対密度稠度"));
    ReserveOccurrences(frame, context.records.DensityConsistencies);
    // These names do not depend on the version, so they are built once and reused by later calls.
    static const QString depthName = QStringLiteral("相対密度稠度_下端深度");
    static const QString densityCode = QStringLiteral("相対密度_コード");
    static const QString densityState = QStringLiteral("相対密度_状態");
    static const QString consistencyCode = QStringLiteral("相対稠度_コード");
    static const QString consistencyState = QStringLiteral("相対稠度_状態");
    // The depth, then the optional children in the order of their reports.
    enum { Depth = 0, Slots = 5 };
    const QString* const wanted[Slots] = {&depthName, &densityCode, &densityState, &consistencyCode,
                                          &consistencyState};
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TDensityConsistency record;
        // Each slot after the depth has its target in exactly one of the two arrays: slot 3, the
        // consistency code, has codes[3] set and texts[3] null. The walk below uses texts whenever
        // codes is null, so a slot with neither would dereference null. The pointers lead into
        // this turn's record and are therefore set up anew for each group.
        TInt* const codes[Slots] = {nullptr, &record.DensityCode, nullptr, &record.ConsistencyCode, nullptr};
        QString* const texts[Slots] = {nullptr, nullptr, &record.DensityState, nullptr, &record.ConsistencyState};
        // One walk over the children, each wanted one at its first
        // occurrence as a lookup by name finds it; the depth is checked
        // and the missing ones reported afterwards in the lookups' order.
        bool found[Slots] = {};
        ReadFirstOccurrences(reader, wanted, found, [&](int s) {
            if (s == Depth)
                record.Depth = reader.GetDepth();
            else if (codes[s])
                *codes[s] = GetTIntValue(reader);
            else
                *texts[s] = reader.GetText();
        });
        // Tested ahead of the optional children, so a group without a depth is dropped under the
        // depth name alone and its other gaps are not reported.
        if (!found[Depth]) {
            frame.Drop(depthName);
            continue;
        }
        if (reportMissing) {
            for (int s = Depth + 1; s < Slots; ++s) {
                if (!found[s])
                    ReportRequiredElement(*wanted[s]);
            }
        }
        reader.Close();
        context.records.DensityConsistencies.push_back(std::move(record));
    }
    return frame.Finish();
}

// Walks the children of a group once and judges afterwards what was found. Code and symbol decide
// whether the row is kept; a missing class or description only leads to a report, which version
// 201 still makes and version 210 does not.
bool ReadJudgementTableSection(TBedReadContext& context, TXmlElementReader& parent, const QString& name,
                               std::vector<TBoringLogTable>& table)
{
    const bool reportMissing = context.Version() <= 201;
    TSectionFrame frame(parent, name);
    ReserveOccurrences(frame, table);
    // Most files hold few of the sections: the names of the children are
    // joined once the first occurrence is found, then kept for the rest.
    if (!frame.Next())
        return frame.Finish();
    const QString& codeName = JoinedName(name, u"_コード");
    const QString& symbolName = JoinedName(name, u"_記号");
    const QString& divisionName = JoinedName(name, u"_区分");
    const QString& descriptionName = JoinedName(name, u"_説明");
    enum { Code, Symbol, Division, Description, Slots };
    const QString* const names[Slots] = {&codeName, &symbolName, &divisionName, &descriptionName};
    TRecordChildNames<Slots> children(names);
    // The first group is already current here, hence the test at the end. A continue in the body
    // jumps to frame.Next(), so a dropped group still moves the loop on.
    do {
        TXmlElementReader reader(frame.Current());
        TBoringLogTable record;
        bool found[Slots];
        children.Walk(reader, found, [&](size_t slot) {
            switch (slot) {
            case Code:
                record.Code = GetIntValue(reader);
                break;
            case Symbol:
                record.Symbol = reader.GetText();
                break;
            case Division:
                record.Class = reader.GetText();
                break;
            default:
                record.Description = reader.GetText();
                break;
            }
        });
        // A row lacking both code and symbol is dropped once, under the code name, because the
        // continue skips the symbol test.
        if (!found[Code]) {
            frame.Drop(codeName);
            continue;
        }
        if (!found[Symbol]) {
            frame.Drop(symbolName);
            continue;
        }
        if (!found[Division] && reportMissing)
            ReportRequiredElement(divisionName);
        if (!found[Description] && reportMissing)
            ReportRequiredElement(descriptionName);
        reader.Close();
        table.push_back(std::move(record));
    } while (frame.Next());
    return frame.Finish();
}

// Builds a two-level record from two passes over the same children: first the item names, then the
// judgement rows through a nested frame. The context has no name because nothing here depends on
// the version; ReadCrushingTableSection adds its own version check around the call.
bool ReadItemJudgementTableSection(TBedReadContext&, TXmlElementReader& parent, const QString& name,
                                   std::vector<TJudgementTable>& table)
{
    TSectionFrame frame(parent, name);
    ReserveOccurrences(frame, table);
    // Most files hold few of the sections: the names of the children are
    // joined once the first occurrence is found, then kept for the rest.
    if (!frame.Next())
        return frame.Finish();
    const QString& itemName = JoinedName(name, u"_項目名");
    const QString& codeName = JoinedName(name, u"_コード");
    const QString& symbolName = JoinedName(name, u"_記号");
    const QString& descriptionName = JoinedName(name, u"_説明");
    const QString& rowName = JoinedName(name, u"_判定");
    const QString* const itemNames[1] = {&itemName};
    // The second argument is a bit mask over the slots. 1u sets bit 0, so every item name is
    // handed over rather than the first alone; for the rows, 1u << Description is 4, which does
    // the same for descriptions while code and symbol keep to their first occurrence.
    TRecordChildNames<1> items(itemNames, 1u);
    enum { Code, Symbol, Description, Slots };
    const QString* const rowNames[Slots] = {&codeName, &symbolName, &descriptionName};
    // Every description of a row, in document order.
    TRecordChildNames<Slots> rowChildren(rowNames, 1u << Description);
    do {
        TXmlElementReader reader(frame.Current());
        TJudgementTable record;
        // The names and rows are children of the table: its count bounds
        // them, and the lists grow without copies.
        bool itemFound[1];
        // itemFound is not consulted afterwards: a table without item names is kept and nothing is
        // reported. The list is empty only before the first append, so the reservation is made
        // once.
        items.Walk(reader, itemFound, [&](size_t) {
            if (record.ItemNames.isEmpty())
                record.ItemNames.reserve(frame.Current()->GetCount());
            record.ItemNames.append(reader.GetText());
        });
        // The walk over the item names has used this reader, so the search is set back before the
        // rows are looked up among the same children.
        RestartChildSearch(reader);
        TSectionFrame rows(reader, rowName, frame);
        while (rows.Next()) {
            TXmlElementReader rowReader(rows.Current());
            TJudgementRow row;
            bool found[Slots];
            rowChildren.Walk(rowReader, found, [&](size_t slot) {
                if (slot == Code) {
                    row.Code = GetIntValue(rowReader);
                } else if (slot == Symbol) {
                    row.Symbol = rowReader.GetText();
                } else {
                    if (row.Descriptions.isEmpty())
                        row.Descriptions.reserve(rows.Current()->GetCount());
                    row.Descriptions.append(rowReader.GetText());
                }
            });
            // Both continue statements belong to the inner loop, so only the row is lost. Of two
            // rows, the first without a symbol and the second complete, Rows ends up holding just
            // the second.
            if (!found[Code]) {
                rows.Drop(codeName);
                continue;
            }
            if (!found[Symbol]) {
                rows.Drop(symbolName);
                continue;
            }
            rowReader.Close();
            record.Rows.push_back(std::move(row));
        }
        // The outcome of the row frame does not influence the table, which is stored even when no
        // row was kept. The return value comes from the outer frame alone.
        rows.Finish();
        reader.Close();
        table.push_back(std::move(record));
    } while (frame.Next());
    return frame.Finish();
}

// The depth alone decides whether a record is kept. It is tested first, so a group missing both
// children is dropped for its depth without a report about the code.
bool ReadJudgementSection(TBedReadContext& context, TXmlElementReader& parent, const QString& name,
                          std::vector<TDepthIntObject>& table)
{
    const bool reportMissing = context.Version() <= 210;
    TSectionFrame frame(parent, name);
    ReserveOccurrences(frame, table);
    // Most files hold few of the sections: the names of the children are
    // joined once the first occurrence is found, then kept for the rest.
    if (!frame.Next())
        return frame.Finish();
    // The code child repeats the section name: 硬軟区分 gives 硬軟区分_硬軟区分, next to the depth in
    // 硬軟区分_下端深度. A section renamed by version therefore has its children looked up under the new
    // name too.
    const QString codeName = JoinedName(name, u"_") + name;
    const QString depthName = JoinedName(name, u"_下端深度");
    do {
        TXmlElementReader reader(frame.Current());
        TDepthIntObject record;
        TDepthValueChildren children;
        ReadDepthAndValue(reader, depthName, codeName, children);
        if (!children.depthFound) {
            frame.Drop(depthName);
            continue;
        }
        record.Depth = children.depth;
        // The value is assigned only when the child was found; otherwise the record keeps the one
        // it was created with. Version 210 reports the gap, version 300 does not, and the record
        // is stored in both cases.
        if (children.valueFound)
            record.Value = children.value;
        else if (reportMissing)
            ReportRequiredElement(codeName);
        reader.Close();
        table.push_back(std::move(record));
    } while (frame.Next());
    return frame.Finish();
}

bool ReadRangeJudgementSection(TBedReadContext&, TXmlElementReader& parent, const QString& name,
                               std::vector<TRangeDepthIntObject>& table)
{
    TSectionFrame frame(parent, name);
    ReserveOccurrences(frame, table);
    // Most files hold few of the sections: the names of the children are
    // joined once the first occurrence is found, then kept for the rest.
    if (!frame.Next())
        return frame.Finish();
    const QString codeName = JoinedName(name, u"_") + name;
    do {
        TXmlElementReader reader(frame.Current());
        TRangeDepthIntObject record;
        // Fills both depths of the record. On false the group is skipped before its code is looked
        // up, and the continue moves on to the next group.
        if (!RequireDepthRange(frame, reader, name, record))
            continue;
        if (reader.FindChild(codeName))
            record.Value = GetIntValue(reader);
        reader.Close();
        table.push_back(std::move(record));
    } while (frame.Next());
    return frame.Finish();
}

// Hardness is read under the same name in every version, so a fixed literal is passed here and in
// ReadHardnessSection.
bool ReadHardnessTableSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadJudgementTableSection(context, parent, QStringLiteral("硬軟区分判定表"), context.records.HardnessCodes);
}

bool ReadHardnessSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadJudgementSection(context, parent, QStringLiteral("硬軟区分"), context.records.Hardnesses);
}

// At version 300 the table is looked up as コア形状区分判定表, at version 400 as ボーリングコアの形状区分判定表. Only the
// chosen name is tried; a group carrying the other one is not read by this call.
bool ReadCoreShapeTableSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadJudgementTableSection(context, parent,
                                     byVersion(context, u"コア形状区分判定表", u"ボーリングコアの形状区分判定表"),
                                     context.records.CoreShapeCodes);
}

bool ReadCoreShapeSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadJudgementSection(context, parent, byVersion(context, u"コア形状区分", u"ボーリングコアの形状区分"),
                                context.records.CoreShapes);
}

// The table rows go to CrackStateCodes and the depth records to CrackStates. Nothing here checks
// that a code used in one exists in the other.
bool ReadFractureTableSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadJudgementTableSection(context, parent,
                                     byVersion(context, u"割れ目区分判定表", u"割れ目の状態区分判定表"),
                                     context.records.CrackStateCodes);
}

bool ReadFractureSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadJudgementSection(context, parent, byVersion(context, u"割れ目区分", u"割れ目の状態区分"),
                                context.records.CrackStates);
}

bool ReadWeatheringTableSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadJudgementTableSection(context, parent, byVersion(context, u"風化区分判定表", u"風化の程度区分判定表"),
                                     context.records.WeatheringCodes);
}

bool ReadWeatheringSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadJudgementSection(context, parent, byVersion(context, u"風化区分", u"風化の程度区分"),
                                context.records.Weatherings);
}

bool ReadAlterationTableSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadJudgementTableSection(context, parent,
                                     byVersion(context, u"変質区分判定表", u"熱水変質の程度区分判定表"),
                                     context.records.AlterationCodes);
}

// The table and this section must switch names at the same version, which holds because both go
// through byVersion.
bool ReadAlterationSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadJudgementSection(context, parent, byVersion(context, u"変質区分", u"熱水変質の程度区分"),
                                context.records.Alterations);
}

// Crushing data exists from version 400 on; an older document that carries
// it keeps the records and is told once per section.
bool ReadCrushingTableSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString name = QStringLiteral("破砕度判定表");
    // The size before the read shows whether this call added anything. Testing for a non-empty
    // vector would also count records stored earlier: with 2 before and 2 after, there is no
    // report.
    const size_t before = context.records.FractureDegreeJudgements.size();
    const bool result = ReadItemJudgementTableSection(context, parent, name, context.records.FractureDegreeJudgements);
    if (result && context.Version() <= 300 && context.records.FractureDegreeJudgements.size() > before)
        ReportUndefinedElement(name);
    return result;
}

bool ReadCrushingSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString name = QStringLiteral("破砕度");
    const size_t before = context.records.FractureDegrees.size();
    const bool result = ReadRangeJudgementSection(context, parent, name, context.records.FractureDegrees);
    // Reported only after a successful read that stored at least one range, so a section whose
    // groups were all dropped stays silent. The report does not change the result.
    if (result && context.Version() <= 300 && context.records.FractureDegrees.size() > before)
        ReportUndefinedElement(name);
    return result;
}

// Rock grade shares the item-table layout with the crushing degree but has no version check, and
// its sections carry one depth each instead of a range.
bool ReadRockGradeTableSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadItemJudgementTableSection(context, parent, QStringLiteral("岩級区分判定表"),
                                         context.records.RockClassJudgements);
}

bool ReadRockGradeSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadJudgementSection(context, parent, QStringLiteral("岩級区分"), context.records.RockClasses);
}

} // namespace quarn
