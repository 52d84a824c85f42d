#pragma once
// Small conversions, reads and reports that the log-section readers share.
// Every value comes from the current child of an element reader; a text that
// does not convert gives no value and is never reported.

#include "boringlog/Rocksoil.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "dataio/Xmlname.h"
#include "exchange/Bedsections.h"
#include "values/Depthrecord.h"
#include "values/Numeric.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace quarn {

class TSectionFrame;
class TXmlElementReader;

// group + suffix, joined once per thread and kept for its life: the readers
// join their section names with their children's names for every file they
// read, most of them for sections the file does not hold. group is one of
// the readers' own names (never a delivered text), so the kept names stay a
// few hundred; suffix is a literal.
const QString& JoinedName(const QString& group, QStringView suffix);

// Room in table for the occurrences the frame will walk: a table that grows
// copies its records at each step. At most a few thousand at once: a
// hostile body of many occurrences that are all dropped must not cost room
// for records never made; a larger table grows as before beyond that.
constexpr int kMostReservedOccurrences = 4096;
template <typename TRecord> void ReserveOccurrences(TSectionFrame& frame, std::vector<TRecord>& table)
{
    if (const int count = std::min(frame.OccurrenceCount(), kMostReservedOccurrences); count > 0)
        table.reserve(table.size() + static_cast<size_t>(count));
}

// The current child's text as a whole number; no value (the integer marker)
// when it is empty or no 32-bit whole number. Inline: the readers convert
// most values through here.
inline int32_t GetIntValue(const TXmlElementReader& reader)
{
    return reader.GetInt(NoValueInt);
}
// The same as a TInt.
inline TInt GetTIntValue(const TXmlElementReader& reader)
{
    return TInt(reader.GetInt(NoValueInt));
}

// Adds "このバージョンにおいて" + name + "は定義されていません" to the error
// list: a section element that a version does not define, reported after its
// last occurrence when the element reader's current name may be another one.
void ReportUndefinedElement(const QString& name);
// Adds name + "は必須です" to the error list: an optional child that a version
// requires.
void ReportRequiredElement(const QString& name);

// The given code when it is one of the listed ones, else -1 (no value
// included).
int32_t CodeFromList(int32_t code, std::initializer_list<int32_t> listed);

// The two required depths of a range record: group + "_上端深度" into
// TopDepth, then group + "_下端深度" into Depth. False when either is missing
// (the frame has dropped the occurrence).
bool RequireDepthRange(TSectionFrame& frame, TXmlElementReader& reader, const QString& group,
                       TBasicRangeDepthDataObject& record);

// The depth and the whole-number value of a two-child record, in one walk
// over its children: each counts at its first occurrence, as a lookup by
// name finds it, and other children are ignored. The value is read as
// GetIntValue reads it; what was not found is left as it was.
struct TDepthValueChildren {
    bool depthFound = false;
    bool valueFound = false;
    TDepth depth;
    int32_t value = 0;
};
void ReadDepthAndValue(TXmlElementReader& reader, const QString& depthName, const QString& valueName,
                       TDepthValueChildren& out);

// One walk over the current element's children: the first child of each
// wanted name (the one a look-up by name finds) is handed to read(slot) while
// the reader stands on it, and the walk stops once every name is found;
// found[slot] says which were. Other children are ignored.
template <size_t Slots, typename Read>
void ReadFirstOccurrences(TXmlElementReader& reader, const QString* const (&wanted)[Slots], bool (&found)[Slots],
                          Read&& read)
{
    size_t left = Slots;
    while (left > 0) {
        const TXmlNode* child = reader.NextChild();
        if (!child)
            return;
        for (int s = 0; s < int(Slots); ++s) {
            if (found[s] || !XmlNamesEqual(child->name, *wanted[s]))
                continue;
            found[s] = true;
            --left;
            read(s);
            break;
        }
    }
}

// Builds table from two lists of depth entries: a record per entry of first
// with its value in firstField, then per entry of second its value in
// secondField of the first record at the same depth (records appended for
// earlier entries of second included) or of a record of its own. Every value
// gets status 1; the table ends stably sorted by depth.
// The first record of each depth (its raw value) in a merge's table: an
// open table of record positions, so that each entry of the second list finds
// its record without a walk over the table.
class TDepthPositions {
public:
    explicit TDepthPositions(size_t most);
    // The position of the first record added with raw, or -1.
    int Find(int32_t raw) const;
    // Notes position for raw unless a record of raw was added before.
    void Add(int32_t raw, int position);

private:
    size_t slot(int32_t raw) const;
    std::vector<int32_t> raws_;
    std::vector<int> positions_; // -1: free
};

template <typename TRecord>
void MergeDepthValueLists(std::vector<TRecord>& table, const std::vector<TDepthIntObject>& first,
                          TSInt TRecord::*firstField, const std::vector<TDepthIntObject>& second,
                          TSInt TRecord::*secondField)
{
    table.clear();
    table.reserve(first.size() + second.size());
    TDepthPositions positions(first.size() + second.size());
    for (const TDepthIntObject& entry : first) {
        TRecord record;
        record.Depth = entry.Depth;
        record.*firstField = TSInt(entry.Value, 1);
        positions.Add(entry.Depth.GetRawValue(), static_cast<int>(table.size()));
        table.push_back(record);
    }
    for (const TDepthIntObject& entry : second) {
        const int found = positions.Find(entry.Depth.GetRawValue());
        if (found >= 0) {
            table[static_cast<size_t>(found)].*secondField = TSInt(entry.Value, 1);
        } else {
            TRecord record;
            record.Depth = entry.Depth;
            record.*secondField = TSInt(entry.Value, 1);
            positions.Add(entry.Depth.GetRawValue(), static_cast<int>(table.size()));
            table.push_back(record);
        }
    }
    const auto less = [](const TRecord& a, const TRecord& b) { return LessByDepth(a, b); };
    // A stable sort leaves a table in depth order as it is.
    if (!std::is_sorted(table.begin(), table.end(), less))
        std::stable_sort(table.begin(), table.end(), less);
}

} // namespace quarn
