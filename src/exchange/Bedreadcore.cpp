/*
 * Reads the core measurements of a document into depth-based records. The three list readers
 * differ in the names and reporting limit they pass to ReadCoreListSection, which appends to a
 * list owned by the caller; core length and core mass records go straight into context.records.
 * MergeCoreLengthLists needs the finished maximum-length and RQD lists, so it has to run after
 * both were read. A record is appended once its required children were found and is otherwise left
 * out.
 */
#include "exchange/Bedreadcore.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"

#include <utility>

namespace quarn {

// The depth decides whether an entry exists, the value child only what it holds. ReadDepthAndValue
// fetches both in one call, and its found flags tell an absent child from a delivered 0.
bool ReadCoreListSection(TBedReadContext& context, TXmlElementReader& parent, const QString& group,
                         const QString& valueName, int32_t reportUpTo, std::vector<TDepthIntObject>& list)
{
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, list);
    // Most files hold few of the sections: the names of the children are
    // joined once the first occurrence is found, then kept for the rest.
    if (!frame.Next())
        return frame.Finish();
    const QString depthName = JoinedName(group, u"_下端深度");
    do {
        TXmlElementReader reader(frame.Current());
        TDepthIntObject entry;
        TDepthValueChildren children;
        ReadDepthAndValue(reader, depthName, valueName, children);
        if (!children.depthFound) {
            frame.Drop(depthName);
            continue;
        }
        entry.Depth = children.depth;
        if (children.valueFound) {
            entry.Value = children.value;
        } else {
            // A placeholder without its value is no measurement of 0.
            entry.Value = NoValueInt;
            // With a limit of 210, a version 210 document is reported for a missing value and a
            // version 300 one is not. The entry is stored in both cases.
            if (context.Version() <= reportUpTo)
                ReportRequiredElement(valueName);
        }
        reader.Close();
        list.push_back(std::move(entry));
    } while (frame.Next());
    return frame.Finish();
}

bool ReadCoreRecoverySection(TBedReadContext& context, TXmlElementReader& parent, std::vector<TDepthIntObject>& list)
{
    return ReadCoreListSection(context, parent, QStringLiteral("コア採取率"), QStringLiteral("コア採取率_採取率"), 210,
                               list);
}

bool ReadMaxCoreLengthSection(TBedReadContext& context, TXmlElementReader& parent, std::vector<TDepthIntObject>& list)
{
    return ReadCoreListSection(context, parent, QStringLiteral("最大コア長"), QStringLiteral("最大コア長_コア長"), 210,
                               list);
}

// The limit is 201 here, against 210 for the other two lists, so version 210 may leave out the RQD
// value without a report.
bool ReadRqdSection(TBedReadContext& context, TXmlElementReader& parent, std::vector<TDepthIntObject>& list)
{
    return ReadCoreListSection(context, parent, QStringLiteral("RQD"), QStringLiteral("RQD_RQD"), 201, list);
}

bool ReadCoreLengthInfoSection(TBedReadContext& context, TXmlElementReader& parent)
{
    TSectionFrame frame(parent, QStringLiteral("コア長情報"));
    ReserveOccurrences(frame, context.records.CoreLengths);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TCoreLengthInfo record;
        if (!frame.Require(reader, QStringLiteral("コア長情報_下端深度")))
            continue;
        record.Depth = reader.GetDepth();
        if (!frame.Require(reader, QStringLiteral("コア長情報_最大コア長")))
            continue;
        record.MaxCoreLength = GetCodeValue(reader, 0);
        if (!frame.Require(reader, QStringLiteral("コア長情報_RQD")))
            continue;
        record.Rqd = GetCodeValue(reader, 0);
        // Core lengths may repeat or be absent: each match adds one, and a record without them is
        // still stored.
        while (reader.FindChild(QStringLiteral("コア長情報_コア長")))
            record.CoreLengths.push_back(GetTIntValue(reader));
        reader.Close();
        context.records.CoreLengths.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadCoreMassSection(TBedReadContext& context, TXmlElementReader& parent)
{
    TSectionFrame frame(parent, QStringLiteral("コア質量"));
    ReserveOccurrences(frame, context.records.CoreMasses);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TCoreMass record;
        if (!frame.Require(reader, QStringLiteral("コア質量_下端深度")))
            continue;
        record.Depth = reader.GetDepth();
        // The mass is optional; without this child the record keeps the mass it was constructed
        // with.
        if (reader.FindChild(QStringLiteral("コア質量_コア質量")))
            record.Mass = reader.GetFixFloat(1);
        reader.Close();
        context.records.CoreMasses.push_back(std::move(record));
    }
    return frame.Finish();
}

// The member pointers decide which list fills which field. Both lists have the same type, so
// swapping them would compile and put RQD values into MaxCoreLength.
bool MergeCoreLengthLists(TBedReadContext& context, std::vector<TDepthIntObject>& maxCoreLengths,
                          std::vector<TDepthIntObject>& rqds)
{
    MergeDepthValueLists(context.records.CoreLengths, maxCoreLengths, &TCoreLengthInfo::MaxCoreLength, rqds,
                         &TCoreLengthInfo::Rqd);
    return true;
}

} // namespace quarn
