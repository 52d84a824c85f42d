#pragma once
// The log body of a boring-log exchange document: the root's child after the
// title information, whose children are the log sections (one element per
// record, grouped by element name). This unit holds what every section reader
// shares: the reader context, the fixed order in which the readers run with
// the conditions on format version and expanded form, the four temporary
// lists that two merges turn into the core tables, the common frame of a
// section reader, and the free-information section.
//
// Outside input: sections may stand in any order and interleaved; an
// occurrence that lacks a required child is dropped alone (its element name
// followed by "は必須です" is recorded once per section and name) and the
// occurrences after it are still read. Nothing here shows a message box.

#include "values/Depthrecord.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <vector>

namespace quarn {

class TBoringLogRecords;
class TBoringVersion;
class TSInt;
class TXmlElementReader;
class TXmlNode;

// Filled by the drilling-speed, core-recovery, maximum-core-length and RQD
// sections of a plain (not expanded) document; consumed by the two merges.
class TLogSectionLists {
public:
    std::vector<TDepthIntObject> drilling_speeds;
    std::vector<TDepthIntObject> core_recoveries;
    std::vector<TDepthIntObject> max_core_lengths;
    std::vector<TDepthIntObject> rqds;
};

// Handed by reference to every section reader for one read of a log body.
// Nothing here is owned.
class TBedReadContext {
public:
    TBedReadContext(TBoringLogRecords& target, TBoringVersion& formatVersion, bool expandedForm)
        : records(target), version(formatVersion), expanded(expandedForm)
    {
    }

    // The format version number (110 ... 400, or any number of an expanded
    // document); element names and required children depend on it.
    int32_t Version() const;
    // The agency code of the format version.
    int32_t Agency() const;

    TBoringLogRecords& records;
    TBoringVersion& version;
    bool expanded;                     // the program's extended form
    TLogSectionLists* lists = nullptr; // set by the master for one read
};

// A section reader: reads every occurrence of its section among the children
// of parent's node (the log body). True when every occurrence was read, false
// when one lacked a required child; the master does not act on the result.
using TLogSectionReader = bool (*)(TBedReadContext& context, TXmlElementReader& parent);

// One of the 56 steps of the log-body read.
struct TLogSectionStep {
    int number;             // 1 to 56
    const char16_t* reader; // the reader's name, for tests and diagnostics
    bool (*applies)(int32_t version, bool expanded);
    TLogSectionReader read;
};

// The steps in the order they run. "200 or above" means a version number
// above 199, "400 or above" above 399, so an expanded document of any number
// gets a definite set.
const std::vector<TLogSectionStep>& LogSectionSteps();

// Reads a log body into the record tables: builds the reader context and runs
// ReadLogSectionsInOrder. body may be null (a document without a body): the
// tables are still sorted and merged. Always true.
bool ReadBoringLogSections(TXmlNode* body, TBoringLogRecords& records, TBoringVersion& version, bool expanded);

// Runs every step that applies, none skipped because an earlier one failed;
// then sorts the tables (TBoringLogRecords::SortByDepth) and, for a plain
// document only, merges the four lists into the core-length table and then
// the core-drilling table. Always true.
bool ReadLogSectionsInOrder(TBedReadContext& context, TXmlNode* body);

// The next FindChild of reader starts again at its first child. A section
// reader calls it on the parent reader when its occurrences run out, so that
// a later lookup of the same name starts from the beginning.
void RestartChildSearch(TXmlElementReader& reader);

// A code as delivered: the current child's text as a whole number (no value
// when empty or no number) with the given mark (0 for delivered codes).
TSInt GetCodeValue(const TXmlElementReader& reader, int32_t mark);

// Appends the text of every "フリー情報" child of the log body, in document
// order and also when empty, to the free-information list. True.
bool ReadFreeInfoSection(TBedReadContext& context, TXmlElementReader& parent);

// The common frame of a section reader:
//
//   TSectionFrame frame(parent, name);
//   while (frame.Next()) {
//       TXmlElementReader reader(frame.Current());
//       TRecord record;
//       if (!frame.Require(reader, name + u"_下端深度"))
//           continue;               // this occurrence is dropped alone
//       record.Depth = reader.GetDepth();
//       ... optional children with reader.FindChild ...
//       reader.Close();
//       table.push_back(record);
//   }
//   return frame.Finish();
//
// Inner rows of an occurrence (blow rows, judgement rows, rock groups) walk
// with a frame made over the occurrence's reader and tied to the section's
// frame: a row that lacks a required child is dropped alone, its group stays,
// and the report follows the section's once-per-name rule.
class TSectionFrame {
public:
    // Occurrences of `name` among the children of parent's node.
    TSectionFrame(TXmlElementReader& parent, const QString& name);
    // Rows named `name` among the children of parent's node, inside one
    // occurrence of `section`.
    TSectionFrame(TXmlElementReader& parent, const QString& name, TSectionFrame& section);
    TSectionFrame(const TSectionFrame&) = delete;
    TSectionFrame& operator=(const TSectionFrame&) = delete;

    // Moves to the next occurrence (the first one at the first call), in
    // document order, and returns true, or false when none is left. Lookups
    // on the parent reader in between do not disturb the walk.
    bool Next();
    // The occurrence in hand; null before the first Next and after the last.
    TXmlNode* Current() const { return current_; }

    // Looks the required child up with ReadChild on the occurrence's reader.
    // When it is missing the occurrence is dropped: the caller continues
    // with the next one.
    bool Require(TXmlElementReader& reader, const QString& childName);
    // Drops the occurrence in hand for a missing required child, for readers
    // that decide it by a rule of their own. Records childName + "は必須です"
    // unless this section recorded it already.
    void Drop(const QString& childName);
    // Records childName + "は必須です" once per section like Drop, but keeps
    // the occurrence: for a required child a version is known to leave out.
    void ReportMissing(const QString& childName);

    // The occurrences of the name in the log body being read, counted once
    // for the body, before the walk starts; 0 when not known (the rows of
    // an occurrence, a walk begun, another tree). Tables are sized by it.
    int OccurrenceCount();

    // Ends the walk: RestartChildSearch on the parent reader. True unless an
    // occurrence (or a row of one) was dropped.
    bool Finish();
    bool Result() const { return root().ok_; }

private:
    TSectionFrame& root() { return section_ ? section_->root() : *this; }
    const TSectionFrame& root() const { return section_ ? section_->root() : *this; }

    TXmlElementReader& parent_;
    QString name_;
    TSectionFrame* section_ = nullptr;
    TXmlNode* current_ = nullptr;
    int next_ = 0; // index of the parent's child where the walk goes on
    // The walk by the log body's index, when it runs over the body being
    // read (see Bedsections.cpp): the next position of name_ there.
    bool indexed_ = false;
    int nextPosition_ = -1;
    int indexedCount_ = 0;
    bool indexLooked_ = false;
    int occurrences_ = 0;
    void lookIndex();
    QSet<QString> reported_;
    bool ok_ = true;
};

// Test seam: while installed, every step calls ReadSection in place of its
// reader, and the two merges call the hooks in place of the merges.
class TLogSectionHooks {
public:
    virtual ~TLogSectionHooks();
    virtual bool ReadSection(const TLogSectionStep& step, TBedReadContext& context, TXmlElementReader& parent) = 0;
    virtual void MergeCoreLengths(TBedReadContext& context, TLogSectionLists& lists) = 0;
    virtual void MergeDrillingCoreInfo(TBedReadContext& context, TLogSectionLists& lists) = 0;
};

// Installs hooks (not owned; null restores the readers); returns the
// previous ones.
TLogSectionHooks* SetLogSectionHooks(TLogSectionHooks* hooks);

} // namespace quarn
