#include "organize/Spt.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "foundation/Referenceid.h"
#include "organize/Organizemanager.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <map>
#include <unordered_map>

namespace organize {

namespace {

// Stands for both a missing id and a missing number; addOrNone also uses it as the lower limit of
// a sum.
constexpr int32_t kNoValue = quarn::NoValueInt;

// Gives null for a missing id, for an id the site list does not hold and when there is no current
// site manager, so callers have to test the result.
TSite* findSite(int32_t id)
{
    if (id == kNoValue)
        return nullptr;
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    return sites ? sites->FindSite(id) : nullptr;
}

// Compares the stored integers, so there is no tolerance: depths that differ in the last stored
// digit are different depths.
bool sameDepth(const quarn::TDepth& a, const quarn::TDepth& b)
{
    return a.GetRawValue() == b.GetRawValue();
}

// What matches a segment to an old row: record, site, top, bottom (and the
// layer for a re-division).
using TRowKey = std::array<int32_t, 5>;

TRowKey keyOf(int32_t record, int32_t site, const quarn::TDepth& top, const quarn::TDepth& bottom, int32_t layer)
{
    return {record, site, top.GetRawValue(), bottom.GetRawValue(), layer};
}

// Old rows by key, each handed out once, in row order.
class TRowPool {
public:
    void Add(const TRowKey& key, const std::shared_ptr<TSptData>& row) { rows_[key].push_back(row); }
    std::shared_ptr<TSptData> Take(const TRowKey& key)
    {
        // Rows with equal keys are handed out first in, first out, so two segments with the same
        // key get two different rows. An emptied list stays in the map; it counts as no match here
        // and gives nothing in ForEachLeft.
        const auto it = rows_.find(key);
        if (it == rows_.end() || it->second.empty())
            return nullptr;
        std::shared_ptr<TSptData> row = it->second.front();
        it->second.erase(it->second.begin());
        return row;
    }
    // The rows no segment took.
    template <class TVisit> void ForEachLeft(TVisit visit) const
    {
        for (const auto& [key, rows] : rows_)
            for (const auto& row : rows)
                visit(row);
    }

private:
    std::map<TRowKey, std::vector<std::shared_ptr<TSptData>>> rows_;
};

// A row made new by a division takes what the user wrote on the dropped
// rows of its record that overlap it: the remark and the comment of the
// correction, each the texts top down, each text once. Moving a layer
// boundary must not lose them. The steps' rejections live in the record
// and need no carrying.
void takeOverComments(const std::vector<TSptData*>& made, const TRowPool& pool)
{
    // Matching is by overlap because a moved boundary changes the ranges. If old rows 1.00-1.20
    // "a" and 1.20-1.45 "b" become one row 1.00-1.45, it takes "a、b"; if one old row is split in
    // two, both parts take its text. Call it only after every segment has had its turn at the
    // pool, or rows still to be taken would pass for dropped ones.
    if (made.empty())
        return;
    std::unordered_map<int32_t, std::vector<TSptData*>> dropped;
    pool.ForEachLeft([&dropped](const std::shared_ptr<TSptData>& row) {
        if (!row->GetComment().isEmpty() || !row->GetCorrectComment().isEmpty())
            dropped[row->GetOrgTestId()].push_back(row.get());
    });
    if (dropped.empty())
        return;
    // The sort gives the joined text its top-down order, by top depth and then by bottom depth. It
    // is stable, so rows of the same range keep the order in which the pool gave them.
    for (auto& [record, rows] : dropped) {
        std::stable_sort(rows.begin(), rows.end(), [](const TSptData* a, const TSptData* b) {
            if (!sameDepth(a->GetStDepth(), b->GetStDepth()))
                return quarn::TFixFloat::Less(a->GetStDepth(), b->GetStDepth());
            return quarn::TFixFloat::Less(a->GetEdDepth(), b->GetEdDepth());
        });
    }
    for (TSptData* row : made) {
        const auto it = dropped.find(row->GetOrgTestId());
        if (it == dropped.end())
            continue;
        QStringList comments;
        QStringList corrections;
        for (const TSptData* old : it->second) {
            // Both comparisons are strict, so rows that only touch do not count: an old row
            // 1.00-1.20 gives nothing to a new row 1.20-1.45.
            const bool overlaps = quarn::TFixFloat::Less(old->GetStDepth(), row->GetEdDepth()) &&
                                  quarn::TFixFloat::Less(row->GetStDepth(), old->GetEdDepth());
            if (!overlaps)
                continue;
            if (!old->GetComment().isEmpty() && !comments.contains(old->GetComment()))
                comments.append(old->GetComment());
            if (!old->GetCorrectComment().isEmpty() && !corrections.contains(old->GetCorrectComment()))
                corrections.append(old->GetCorrectComment());
        }
        // Set only when there is something to carry, so that a row without overlapping texts keeps
        // what it was created with.
        if (!comments.isEmpty())
            row->SetComment(comments.join(QStringLiteral("、")));
        if (!corrections.isEmpty())
            row->SetCorrectComment(corrections.join(QStringLiteral("、")));
    }
}

int32_t rawOf(const quarn::TBasicNumeric& value)
{
    return value.GetRawValue();
}

int32_t addOrNone(int32_t sum, int32_t value)
{
    // A missing value leaves the sum as it is (12 plus missing stays 12), while a missing sum
    // stays missing. Once a running total has overflowed, the totals after it therefore stay empty
    // instead of starting again from a wrong number.
    if (quarn::IsNoValue(sum) || quarn::IsNoValue(value))
        return sum;
    // Added in 64 bits so that the addition itself cannot overflow; 2147483647 + 1 is seen as too
    // large and gives kNoValue.
    const int64_t total = static_cast<int64_t>(sum) + value;
    return total > 2147483647LL || total <= kNoValue ? kNoValue : static_cast<int32_t>(total);
}

// Sets the four numbers only; the rejection and the comment of the step stay at their defaults
// until the caller fills them.
TSptDetail makeStep(int32_t count, int32_t length, int32_t totalCount, int32_t totalLength)
{
    TSptDetail step;
    step.count = count;
    step.length = length;
    step.totalCount = totalCount;
    step.totalLength = totalLength;
    return step;
}

bool sameSteps(const std::vector<TSptDetail>& a, const std::vector<TSptDetail>& b)
{
    // Only count and length are compared. Running totals, rejections and comments are left out, so
    // a mark the user set on a step does not make the list count as changed.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].count.GetValue() != b[i].count.GetValue() || a[i].length.GetValue() != b[i].length.GetValue())
            return false;
    }
    return true;
}

// The new steps, each that keeps the count and length of the old step at
// its place keeping that step's reject and comment: what the user marked on
// a step the correction does not touch stays.
std::vector<TSptDetail> stepsKeepingMarks(const std::vector<TSptDetail>& old, const std::vector<TSptDetail>& fresh)
{
    // Steps are compared place by place, not searched for. With old steps 3/100, 4/100, 5/100 and
    // new ones 3/100, 6/100, 5/100, the first and third keep their marks and the second comes
    // without. If a step is inserted at the front, the following ones are compared with their new
    // neighbours and keep a mark only where the numbers happen to agree.
    std::vector<TSptDetail> steps = fresh;
    for (size_t i = 0; i < steps.size() && i < old.size(); ++i) {
        if (steps[i].count.GetValue() == old[i].count.GetValue() &&
            steps[i].length.GetValue() == old[i].length.GetValue()) {
            steps[i].reject = old[i].reject.GetValue();
            steps[i].comment = old[i].comment.GetValue();
        }
    }
    return steps;
}

// The content of one record from the log's SPT record and its detail.
void fillFromLog(TSptTestData& record, const quarn::TSPT& spt, const std::vector<quarn::TSPTDetail>& details)
{
    record.SetStDepth(spt.TopDepth);
    record.SetEdDepth(spt.Depth);
    record.SetTotalCount(rawOf(spt.Total.First));
    record.SetTotalLength(rawOf(spt.Total.Second));
    // Builds the steps per interval with running totals: 3/100, 4/100 and 5/100 give totals 3/100,
    // 7/200 and 12/300. An interval that lacks its count or its length is left out altogether, so
    // the list can be shorter than the log's intervals.
    record.detailsPer10cm.clear();
    int32_t count = 0;
    int32_t length = 0;
    for (const quarn::TSIntPair& interval : spt.Intervals) {
        const int32_t blows = rawOf(interval.First);
        const int32_t penetration = rawOf(interval.Second);
        if (quarn::IsNoValue(blows) || quarn::IsNoValue(penetration))
            continue;
        count = addOrNone(count, blows);
        length = addOrNone(length, penetration);
        record.detailsPer10cm.push_back(makeStep(blows, penetration, count, length));
    }
    // The detail belongs to the record by its top depth alone, and the first one that fits is
    // used. Details without a top depth are passed over, so they can't be matched to a record by
    // accident.
    const quarn::TSPTDetail* detail = nullptr;
    for (const quarn::TSPTDetail& candidate : details) {
        if (!candidate.TopDepth.IsNoValue() && sameDepth(candidate.TopDepth, spt.TopDepth)) {
            detail = &candidate;
            break;
        }
    }
    if (detail) {
        record.details.clear();
        int32_t blowTotal = 0;
        int32_t penetrationTotal = 0;
        for (const quarn::TSPTDetailData& blow : detail->DetailData) {
            const int32_t penetration = rawOf(blow.Penetration);
            if (quarn::IsNoValue(penetration))
                continue;
            // Only the penetration is required for a step here. A step whose blow count is missing
            // is kept, with an empty count and the blow total unchanged.
            const int32_t blows = rawOf(blow.BlowCount);
            blowTotal = addOrNone(blowTotal, blows);
            penetrationTotal = addOrNone(penetrationTotal, penetration);
            // A delivered cumulative penetration goes before the computed one, but the computed
            // sum runs on separately. Penetrations 20, 30 and 25 with only the first cumulative
            // value delivered, as 22, give totals 22, 50 and 75.
            const int32_t cumulative = rawOf(blow.CumulativePenetration);
            TSptDetail step =
                makeStep(blows, penetration, blowTotal, quarn::IsNoValue(cumulative) ? penetrationTotal : cumulative);
            step.reject = blow.Rejected;
            step.comment = blow.Remark;
            record.details.push_back(step);
        }
    } else {
        // Without a detail of its own the record uses the interval steps, so code that walks the
        // steps, such as ApplyReject, finds a list in both cases.
        record.details = record.detailsPer10cm;
    }
    // The log's own totals stand when both are there. The recount has to come after the step lists
    // are filled, since they were cleared and built anew above.
    if (quarn::IsNoValue(record.GetTotalCount()) || quarn::IsNoValue(record.GetTotalLength()))
        record.RecountTotals();
}

const QString kStandInRow = QStringLiteral("spt_data");

} // namespace

// A simple row as the stand-in wrote it; only the values this test takes
// over are kept.
class TStandInSptRow : public TSimpleData {
public:
    // Has no owning test: it serves only as a reader inside ReadStandInRows and is thrown away
    // after each element.
    TStandInSptRow() : TSimpleData(nullptr, kStandInRow, QString()) {}
    void RefreshFromSample() override
    {
        Values().clear();
        for (const char16_t* key : {u"st_depth", u"ed_depth", u"count", u"length", u"reject", u"comment"})
            DefineValueFormat(key, 10, 0, 0);
    }
    quarn::TValiant ValueOf(const QString& key) const
    {
        // A key outside the defined list gives an empty value, so the caller can test every value
        // in the same way with IsEmpty.
        const int32_t index = TSimpleData::FindValueIndex(key);
        return index == kNoValue ? quarn::TValiant() : GetValue(index);
    }
};

// ---------------------------------------------------------------------------

TSpt::TSpt()
    : TBasicTest(QStringLiteral("spt"), QStringLiteral("標準貫入試験"), QStringLiteral("A1219"),
                 ecTestType::sounding, QStringLiteral("spt_data"), QStringLiteral("標準貫入試験")),
      calcLsMethod_(QStringLiteral("calc_ls_method"), ecCalcLayerSptMethod::without),
      autocorrect_(QStringLiteral("autocorrect"), ecAutocorrectGravelSPT::none),
      correctCoef_(QStringLiteral("correct_coef"), 1.5)
{
    // Registers the two column types with the current organize manager, which then can make these
    // columns for a test. Without a manager nothing is registered and the test is still usable;
    // the copy constructor does not register again.
    if (TOrganizeManager* organize = GetCurrentOrganizeManager()) {
        organize->columnTypes.RegisterColumnType(QStringLiteral("n_value"), CreateNValueColumnInfo);
        organize->columnTypes.RegisterColumnType(QStringLiteral("correct_n_value"), CreateCorrectNValueColumnInfo);
    }
}

TSpt::TSpt(const TSpt& source)
    : TBasicTest(source), calcLsMethod_(source.calcLsMethod_), autocorrect_(source.autocorrect_),
      correctCoef_(source.correctCoef_), standInPending_(source.standInPending_), standInRows_(source.standInRows_)
{
    // Records and rows are cloned with this object as their owner instead of sharing the pointers,
    // so a change in the copy does not reach the source. The marks of the checked row order are
    // not taken over; the copy has its own order checked at its next site change.
    records_.reserve(source.records_.size());
    for (const auto& record : source.records_)
        records_.push_back(TSptTestData::CloneFor(*record, this));
    rows_.reserve(source.rows_.size());
    for (const auto& row : source.rows_)
        rows_.push_back(TSptData::CloneFor(*row, this));
}

TSpt::~TSpt() = default;

namespace {

// The records or rows of one list as read, in their order: the objects, and
// the positions among the list's elements of those that could not be read.
template <typename T> struct TReadList {
    std::vector<std::shared_ptr<T>> objects;
    std::vector<int> failed;
    int position = 0;

    void Take(TSpt* owner, quarn::TXmlNode& element)
    {
        // Counted before reading, so positions start at 1 and an unreadable element uses up its
        // number. Of three elements with a bad second one, two objects remain and failed holds 2,
        // which is the number shown in the load warning.
        ++position;
        auto made = std::make_shared<T>(owner);
        if (made->LoadElement(&element))
            objects.push_back(std::move(made));
        else
            failed.push_back(position);
    }
};

} // namespace

// Takes the records and rows out of the parse of an "spt" entry, each as it
// is complete: what ReadXml's walk over the whole tree reads, in its order,
// from the first "test_datas" and "datas" of the first "spt".
class TSpt::TRowsAsParsed final : public quarn::TXmlAsParsedReader {
public:
    explicit TRowsAsParsed(TSpt* owner) : owner_(owner) {}

    // Third level, in step with the parents TakeElement looks at: the entry, its list, then the
    // record or row.
    int Depth() const override { return 3; }
    // Starts from nothing, so that elements taken by an earlier parse are not mixed with those of
    // the next. The parsed flag tells ReadXml that this reader was really used.
    void Restart() override
    {
        parsed = true;
        records = {};
        rows = {};
        thrown = nullptr;
    }
    bool TakeElement(quarn::TXmlNode& element) noexcept override
    {
        // Returning false leaves the element to the tree, where ReadXml reads it later. After a
        // stored exception nothing more is taken, because ReadXml is going to throw it and the
        // results will not be used.
        if (element.kind != quarn::XmlKindElement || thrown)
            return false;
        quarn::TXmlNode* const list = element.GetParent();
        quarn::TXmlNode* const top = list->GetParent();
        const bool isRecord = element.name == u"spt_test_data" && list->name == u"test_datas";
        const bool isRow = !isRecord && element.name == u"spt_data" && list->name == u"datas";
        // ReadXml looks up the lists with FindChild, so only elements of that same entry and those
        // same lists may be taken here. Without the two FindChild tests, a second "spt" entry or a
        // repeated list would add its rows to those of the first.
        if ((!isRecord && !isRow) || top->name != owner_->GetElementName() ||
            top->GetParent()->FindChild(top->name) != top || top->FindChild(list->name) != list)
            return false;
        // The method is noexcept, so an exception that left it would end the program. It is kept
        // and thrown again in ReadXml. An element that merely fails to load is no exception: it is
        // noted in failed and still counts as taken.
        try {
            if (isRecord)
                records.Take(owner_, element);
            else
                rows.Take(owner_, element);
        } catch (...) {
            // Thrown again by the read, as the walk over the tree would.
            thrown = std::current_exception();
            return false;
        }
        return true;
    }

    // A parse went through this reader.
    bool parsed = false;
    TReadList<TSptTestData> records;
    TReadList<TSptData> rows;
    std::exception_ptr thrown;

private:
    TSpt* owner_;
};

quarn::TXmlAsParsedReader* TSpt::RowsAsParsed()
{
    // Made on the first request and handed out again until ReadXml takes it away; the test stays
    // its owner.
    if (!rowsAsParsed_)
        rowsAsParsed_ = std::make_unique<TRowsAsParsed>(this);
    return rowsAsParsed_.get();
}

std::shared_ptr<TBasicTest> CreateSpt()
{
    return std::make_shared<TSpt>();
}

bool TSpt::ReadXml(quarn::TXmlNode* element)
{
    // What a parse took goes with this read, whatever its outcome.
    std::unique_ptr<TRowsAsParsed> asParsed = std::move(rowsAsParsed_);
    // A reader that was requested but saw no parse holds nothing of use, and the whole entry is
    // then read from the tree.
    if (asParsed && !asParsed->parsed)
        asParsed.reset();
    if (asParsed && asParsed->thrown)
        std::rethrow_exception(asParsed->thrown);
    if (!TBasicTest::ReadXml(element))
        return false;
    if (!calcLsMethod_.Load(element, false) || !autocorrect_.Load(element, false) ||
        !correctCoef_.Load(element, false))
        return false;
    quarn::TXmlNode* recordList = element->FindChild(QStringLiteral("test_datas"));
    quarn::TXmlNode* rowList = element->FindChild(QStringLiteral("datas"));
    standInRows_.clear();
    standInPending_ = false;
    if (!recordList && !rowList) {
        ReadStandInRows(element);
        return true;
    }
    // The elements a parse did not take are read from the tree, counted on
    // from those it took.
    const auto readList = [this](quarn::TXmlNode* list, QStringView name, auto& read) {
        // The positions go on from what the parse took: if it took two records and a third is
        // still in the tree, that one gets position 3 and a warning about it names the right
        // number.
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child && child->kind == quarn::XmlKindElement && child->name == name)
                read.Take(this, *child);
        }
    };
    if (recordList) {
        TReadList<TSptTestData> read = asParsed ? std::move(asParsed->records) : TReadList<TSptTestData>();
        readList(recordList, u"spt_test_data", read);
        records_ = std::move(read.objects);
        for (int failed : read.failed)
            LoadWarnings().append(
                QStringLiteral("spt の試験記録 %1 件目を読み込めないため読み飛ばしました").arg(failed));
    }
    if (rowList) {
        // The marks count entries of the list that is about to be replaced; kept, they would
        // declare rows ordered that were never checked.
        ForgetRowOrder();
        TReadList<TSptData> read = asParsed ? std::move(asParsed->rows) : TReadList<TSptData>();
        readList(rowList, u"spt_data", read);
        rows_ = std::move(read.objects);
        for (int failed : read.failed)
            LoadWarnings().append(QStringLiteral("spt の %1 行目を読み込めないため読み飛ばしました").arg(failed));
    }
    return true;
}

void TSpt::ReadStandInRows(quarn::TXmlNode* element)
{
    // Set even when there is no "data" element: AfterLoad then still builds the records from the
    // stored boring logs, although there are no marks to carry over.
    standInPending_ = true;
    quarn::TXmlNode* data = element->FindChild(QStringLiteral("data"));
    if (!data)
        return;
    for (int i = 0; i < data->GetCount(); ++i) {
        quarn::TXmlNode* child = data->GetChild(i);
        if (!child || child->kind != quarn::XmlKindElement || child->name != kStandInRow)
            continue;
        TStandInSptRow reader;
        if (!reader.LoadElement(child)) {
            LoadWarnings().append(QStringLiteral("spt の %1 行目を読み込めないため読み飛ばしました").arg(i + 1));
            continue;
        }
        TStandInRow row;
        row.siteId = reader.GetSiteId();
        const quarn::TValiant top = reader.ValueOf(QStringLiteral("st_depth"));
        const quarn::TValiant bottom = reader.ValueOf(QStringLiteral("ed_depth"));
        if (!top.IsEmpty())
            row.top = top.ToDepth();
        if (!bottom.IsEmpty())
            row.bottom = bottom.ToDepth();
        const quarn::TValiant count = reader.ValueOf(QStringLiteral("count"));
        const quarn::TValiant length = reader.ValueOf(QStringLiteral("length"));
        // An empty value must become kNoValue and not 0, since a count of 0 would pass for a
        // measured result in the record that MakeRecordsOfStandIn may build from it.
        row.count = count.IsEmpty() ? kNoValue : count.ToInt();
        row.length = length.IsEmpty() ? kNoValue : length.ToInt();
        const quarn::TValiant reject = reader.ValueOf(QStringLiteral("reject"));
        row.reject = !reject.IsEmpty() && reject.ToInt() != 0;
        row.comment = reader.ValueOf(QStringLiteral("comment")).Format();
        standInRows_.push_back(row);
    }
}

bool TSpt::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicTest::WriteXml(element) || !calcLsMethod_.Save(element) || !autocorrect_.Save(element) ||
        !correctCoef_.Save(element))
        return false;
    quarn::TXmlNode* recordList = element->AddChild(QStringLiteral("test_datas"));
    if (!recordList)
        return false;
    // Each record and row is complete once saved (TXmlNode::WriteOutChildren).
    for (const auto& record : records_) {
        if (!record->Save(recordList))
            return false;
        recordList->WriteOutChildren();
    }
    quarn::TXmlNode* rowList = element->AddChild(QStringLiteral("datas"));
    if (!rowList)
        return false;
    for (const auto& row : rows_) {
        if (!row->Save(rowList))
            return false;
        rowList->WriteOutChildren();
    }
    return true;
}

bool TSpt::BuildColumns()
{
    // Cleared first, so that building the columns again does not append them a second time.
    ClearColumns();
    auto column = [this](const QString& caption, const QString& key, int32_t kind, bool first, bool fixed) {
        auto c = AddColumn(caption, key, kind, fixed);
        c->firstFlag = first;
        return c;
    };
    column(QStringLiteral("地点・ボーリング"), QStringLiteral("site"), ColumnText, false, true);
    column(QStringLiteral("層区分"), QStringLiteral("layer_id"), ColumnText, false, true);
    AddDepthColumn(QStringLiteral("上端深度"), QStringLiteral("st_depth"), true)->firstFlag = true;
    AddDepthColumn(QStringLiteral("下端深度"), QStringLiteral("ed_depth"), true)->firstFlag = true;
    column(QStringLiteral("N値"), QStringLiteral("n_value_text"), ColumnText, false, true)
        ->SetUnitAndAxis(QString(), 0.0, 50.0, 10.0, false, false);
    column(QStringLiteral("採用N値"), QStringLiteral("corrective_n_value_text"), ColumnText, false, true)
        ->SetUnitAndAxis(QString(), 0.0, 50.0, 10.0, false, false);
    column(QStringLiteral("詳細"), QString(), ColumnButton, true, false);
    column(QStringLiteral("棄却"), QStringLiteral("reject"), ColumnCheck, true, false);
    column(QStringLiteral("備考"), QStringLiteral("comment"), ColumnText, true, false);
    return true;
}

bool TSpt::BuildDataKeys()
{
    TTestDataDefine& keys = GetDataKeys();
    keys.Clear();
    for (const char16_t* key :
         {u"site", u"layer_id", u"SPT_ID", u"st_depth", u"ed_depth", u"ct_depth", u"土質区分", u"strike", u"length",
          u"correct_strike", u"correct_length", u"n_value", u"corrective_n_value", u"n_value_text",
          u"corrective_n_value_text", u"自動礫補正", u"手動補正", u"補正コメント"})
        keys.AddKey(QString::fromUtf16(key));
    EndDataKeys();
    return true;
}

TSptData* TSpt::RowAt(int rowIndex) const
{
    // The accessors by row index go through here and treat null as "no data", so an index outside
    // the list is harmless to them: values come back empty, questions are answered false and
    // settings are ignored.
    if (rowIndex < 0 || rowIndex >= static_cast<int>(rows_.size()))
        return nullptr;
    return rows_[static_cast<size_t>(rowIndex)].get();
}

void TSpt::PrefetchData(int rowIndex, bool pointees) const
{
    // A site row's selection reads only the row itself.
    if (pointees)
        return;
    if (TSptData* row = RowAt(rowIndex))
        row->PrefetchSiteSelection();
}

TBasicData* TSpt::GetData(int rowIndex) const
{
    return RowAt(rowIndex);
}

TSptData* TSpt::GetSptData(int rowIndex) const
{
    return RowAt(rowIndex);
}

namespace {

// The cumulative penetration down to the end of step index (mm): the
// delivered running total, or the sum of the lengths when it is missing.
int64_t cumulativeLength(const TSptTestData& record, int index)
{
    // Index -1 is allowed and gives 0, so that ApplyReject can ask for the end of the step before
    // the first one.
    if (index < 0)
        return 0;
    const int32_t delivered = record.details[static_cast<size_t>(index)].totalLength.GetValue();
    if (!quarn::IsNoValue(delivered))
        return delivered;
    // Fallback for a step without a delivered total. Lengths that are missing count as nothing:
    // 100, missing, 150 give 250 at index 2.
    int64_t sum = 0;
    for (int i = 0; i <= index; ++i) {
        const int32_t length = record.details[static_cast<size_t>(i)].length.GetValue();
        if (!quarn::IsNoValue(length))
            sum += length;
    }
    return sum;
}

// Depths are kept with 5 decimals of a metre, so dividing the raw difference by 100 gives
// millimetres, the unit of the step lengths: 1.15 m under a top of 1.00 m is (115000 - 100000) /
// 100 = 150. The smallest 64-bit number marks a missing depth, and callers have to test for it
// before comparing.
int64_t offsetBelow(const quarn::TDepth& depth, const quarn::TDepth& top)
{
    if (depth.IsNoValue() || top.IsNoValue())
        return std::numeric_limits<int64_t>::min();
    return (static_cast<int64_t>(depth.GetRawValue()) - top.GetRawValue()) / 100;
}

} // namespace

// Marks the step in the record and copies the record again into those of its rows that the step
// reaches, giving back their indices so that a caller knows which rows changed. A step index
// outside the record changes nothing and gives an empty list. The flag and the totals are set
// before the copying, because the rows take their values from the record.
std::vector<int> TSpt::ApplyReject(TSptTestData& record, int stepIndex, bool state)
{
    std::vector<int> touched;
    if (stepIndex < 0 || stepIndex >= record.GetDetailCount())
        return touched;
    record.GetDetail(stepIndex).reject = state;
    record.RecountTotals();
    const int64_t cum = cumulativeLength(record, stepIndex);
    const int64_t prev = cumulativeLength(record, stepIndex - 1);
    const int32_t recordId = record.GetId();
    for (int r = 0; r < GetDataCount(); ++r) {
        TSptData* row = RowAt(r);
        if (!row || row->GetOrgTestId() != recordId)
            continue;
        const int64_t top = offsetBelow(row->GetStDepth(), record.GetStDepth());
        const int64_t bottom = offsetBelow(row->GetEdDepth(), record.GetStDepth());
        if (top == std::numeric_limits<int64_t>::min() || bottom == std::numeric_limits<int64_t>::min())
            continue;
        // The step spans prev to cum, and both tests are strict. With steps of 100 mm and rows at
        // 0-150 and 150-300 mm, the second step (100 to 200) reaches both rows, while the first (0
        // to 100) reaches only the upper one. A step that ends exactly on a row's top does not
        // touch that row.
        if (cum > top && prev < bottom) {
            row->CopyFromTestData(record);
            touched.push_back(r);
        }
    }
    return touched;
}

quarn::TValiant TSpt::GetValue(int valueIndex, int rowIndex) const
{
    TSptData* row = RowAt(rowIndex);
    return row ? row->GetValue(valueIndex) : quarn::TValiant();
}

void TSpt::SetValue(int valueIndex, int rowIndex, const quarn::TValiant& value)
{
    TSptData* row = RowAt(rowIndex);
    if (!row)
        return;
    // Only the rejection and the comment can be set through the table; every other index is
    // ignored without a message. An empty value clears the rejection.
    if (valueIndex == kReject)
        row->SetReject(!value.IsEmpty() && value.ToInt() != 0);
    else if (valueIndex == kComment)
        row->SetComment(value.Format());
}

void TSpt::SetValueText(int valueIndex, int rowIndex, const QString& text)
{
    TSptData* row = RowAt(rowIndex);
    if (!row)
        return;
    // Only the word "false", in upper or lower case, clears the rejection; every other text sets
    // it.
    if (valueIndex == kReject)
        row->SetReject(text.toLower() != u"false");
    else if (valueIndex == kComment)
        row->SetComment(text);
}

void TSpt::SetBoolValue(int valueIndex, int rowIndex, bool flag)
{
    TSptData* row = RowAt(rowIndex);
    if (row && valueIndex == kReject)
        row->SetReject(flag);
}

bool TSpt::IsDataEnabled(int rowIndex) const
{
    TSptData* row = RowAt(rowIndex);
    return row && row->IsEnabled();
}

bool TSpt::IsDataOfLayer(int rowIndex, int32_t layerId) const
{
    TSptData* row = RowAt(rowIndex);
    return row && row->IsOfLayer(layerId);
}

bool TSpt::IsDataInGroup(int rowIndex, group::TGroup* dataSet) const
{
    TSptData* row = RowAt(rowIndex);
    return row && row->IsInGroup(dataSet);
}

bool TSpt::SelectDataOfGroup(int rowIndex, bool withoutRejected, group::TGroup* dataSet, int32_t& layerId) const
{
    TSptData* row = RowAt(rowIndex);
    // layerId is written only when the row is selected; after a false result the caller still has
    // the value it passed in.
    if (!row || !row->IsEnabled() || (withoutRejected && row->GetReject()) || !row->IsInGroup(dataSet))
        return false;
    layerId = row->GetSelectionLayerId();
    return true;
}

bool TSpt::IsDataRejected(int rowIndex) const
{
    TSptData* row = RowAt(rowIndex);
    return row && row->GetReject();
}

std::shared_ptr<TBasicTest> TSpt::Clone() const
{
    return std::make_shared<TSpt>(*this);
}

bool TSpt::Initialize()
{
    ForgetRowOrder();
    rows_.clear();
    return TBasicTest::Initialize();
}

TBasicData* TSpt::NewData()
{
    // Appended without forgetting the row order: the new row lies beyond orderedRows_, so the next
    // OnSiteChanged checks it like any other row not yet seen.
    auto row = std::make_shared<TSptData>(this);
    AttachData(row.get());
    rows_.push_back(row);
    return row.get();
}

TBasicData* TSpt::FindData(int32_t rowId) const
{
    for (const auto& row : rows_) {
        if (row->GetId() == rowId)
            return row.get();
    }
    return nullptr;
}

TBasicData* TSpt::FindDataInRange(int32_t siteId, const quarn::TDepth& top, const quarn::TDepth& bottom) const
{
    // Gives the first overlapping row in list order; a range that crosses a boundary can overlap
    // more rows than that one.
    for (const auto& row : rows_) {
        if (row->GetSiteId() == siteId && DepthRangesOverlap(row->GetStDepth(), row->GetEdDepth(), top, bottom))
            return row.get();
    }
    return nullptr;
}

TSptTestData* TSpt::FindTestData(int32_t recordId) const
{
    for (const auto& record : records_) {
        if (record->GetId() == recordId)
            return record.get();
    }
    return nullptr;
}

void TSpt::DeleteDataOfSite(TSite* site)
{
    if (!site)
        return;
    const int32_t id = site->GetId();
    std::vector<std::shared_ptr<TSptTestData>> records;
    for (const auto& record : records_) {
        if (record->GetSiteId() != id)
            records.push_back(record);
    }
    // The members are exchanged only when something was dropped. After the swap the local list
    // holds the former entries, so the removed objects are released when the method ends and the
    // member is already complete.
    if (records.size() != records_.size())
        records_.swap(records);
    std::vector<std::shared_ptr<TSptData>> rows;
    for (const auto& row : rows_) {
        // A row goes when either its site object or its site id matches. The order marks are
        // forgotten only if rows really left the list, which spares a full check at the next site
        // change.
        if (row->GetSite() != site && row->GetSiteId() != id)
            rows.push_back(row);
    }
    if (rows.size() != rows_.size()) {
        ForgetRowOrder();
        rows_.swap(rows);
    }
}

int32_t TSpt::GetLineIndex(int32_t rowId, int line) const
{
    int32_t sum = 0;
    for (const auto& row : rows_) {
        if (row->GetId() == rowId) {
            if (line < 0 || line >= row->GetRowCount())
                return kNoValue;
            return sum + line;
        }
        sum += row->GetRowCount();
    }
    return kNoValue;
}

bool TSpt::GetSiteValuesForMap(int32_t siteId, std::vector<TSptTestData*>& list) const
{
    // The pointers belong to records_ and hold only as long as the records stay in it. True is
    // returned for a site without records too; the empty list is the answer then.
    list.clear();
    for (const auto& record : records_) {
        if (record->GetSiteId() == siteId)
            list.push_back(record.get());
    }
    return true;
}

bool TSpt::GetSiteValuesForLayers(int32_t siteId, std::vector<TSptData*>& list) const
{
    list.clear();
    for (const auto& row : rows_) {
        if (row->GetSiteId() == siteId)
            list.push_back(row.get());
    }
    return true;
}

// ---------------------------------------------------------------------------

bool TSpt::MayHaveRecordsOfSite(int32_t siteId) const
{
    // Every record's site reference is listed under the site's id in the
    // registry of its document (the current one): a site whose id lists no
    // reference of an SPT record has none, and the records need not
    // be walked to learn it. A new site of a take-in is listed by a handful
    // of references, where the records of the document are thousands.
    TIdManager* ids = GetCurrentIdManager();
    // Without a registry the answer has to be true, because false would make ReplaceTestDataOfSite
    // skip the site's existing records and append the log's records beside them.
    if (!ids)
        return true;
    const TIdManager::TEntryPtr entry = ids->FindEntryShared(siteId);
    if (!entry)
        return false;
    // One record among the owners is enough. It may belong to another test object, such as a copy,
    // which is why the caller still compares the site ids of its own records.
    for (TReferenceId* reference : entry->GetReferences()) {
        if (dynamic_cast<const TSptTestData*>(reference->GetOwner()))
            return true;
    }
    return false;
}

void TSpt::ReplaceTestDataOfSite(int32_t siteId, const quarn::TBoringLog& log, const quarn::TBoringLog* before)
{
    // Merges the log into the records of the site. A record is recognised by its top depth and
    // then keeps its object and id, so the rows that name it still find it and TakeInRows can give
    // them back. Records whose top is no longer in the log are dropped, tops that are new are
    // added. The rows are not touched here; they follow at the next TakeInRows.
    std::vector<std::shared_ptr<TSptTestData>> old;
    if (MayHaveRecordsOfSite(siteId)) {
        for (const auto& record : records_) {
            if (record->GetSiteId() == siteId)
                old.push_back(record);
        }
    }
    // A site without records yet (each boring of a take-in) gets its records
    // at the end, where the rebuild below would put them too: the other
    // sites' records are left alone instead of being copied for each boring.
    if (old.empty()) {
        for (const quarn::TSPT& spt : log.Records.Spts) {
            if (spt.TopDepth.IsNoValue() || spt.Depth.IsNoValue())
                continue;
            auto made = std::make_shared<TSptTestData>(this);
            made->SetSiteId(siteId);
            fillFromLog(*made, spt, log.Records.SptDetails);
            records_.push_back(made);
        }
        return;
    }
    // Each old record is used once, so two log records with the same top are matched with two old
    // ones, in list order, and do not share one.
    std::vector<bool> used(old.size(), false);
    std::vector<std::shared_ptr<TSptTestData>> fresh;
    for (const quarn::TSPT& spt : log.Records.Spts) {
        // A placeholder group (every child empty) has no depths and gives
        // nothing.
        if (spt.TopDepth.IsNoValue() || spt.Depth.IsNoValue())
            continue;
        auto made = std::make_shared<TSptTestData>(this);
        made->SetSiteId(siteId);
        fillFromLog(*made, spt, log.Records.SptDetails);
        std::shared_ptr<TSptTestData> kept;
        for (size_t i = 0; i < old.size(); ++i) {
            if (!used[i] && sameDepth(old[i]->GetStDepth(), made->GetStDepth())) {
                used[i] = true;
                kept = old[i];
                break;
            }
        }
        if (!kept) {
            fresh.push_back(made);
            continue;
        }
        // What the record was read from: the replaced log's record of the
        // same top, else the record itself.
        std::shared_ptr<TSptTestData> was;
        // The earlier log tells what the user changed. If it said 12 blows, the user corrected
        // them to 15 and the new log still says 12, nothing changed in the log and 15 stays; if
        // the new log says 14, then 14 is taken. Without an earlier log the record is compared
        // with itself, so a value that differs from the new log is replaced.
        if (before) {
            for (const quarn::TSPT& earlier : before->Records.Spts) {
                if (!earlier.TopDepth.IsNoValue() && !earlier.Depth.IsNoValue() &&
                    sameDepth(earlier.TopDepth, spt.TopDepth)) {
                    was = std::make_shared<TSptTestData>(this);
                    fillFromLog(*was, earlier, before->Records.SptDetails);
                    break;
                }
            }
        }
        const TSptTestData& reference = was ? *was : *kept;
        if (!sameDepth(reference.GetEdDepth(), made->GetEdDepth()))
            kept->SetEdDepth(made->GetEdDepth());
        if (reference.GetTotalCount() != made->GetTotalCount())
            kept->SetTotalCount(made->GetTotalCount());
        if (reference.GetTotalLength() != made->GetTotalLength())
            kept->SetTotalLength(made->GetTotalLength());
        // A step list is replaced as a whole as soon as one of its steps differs between the logs;
        // stepsKeepingMarks then saves the marks on the steps that stayed the same.
        if (!sameSteps(reference.details, made->details))
            kept->details = stepsKeepingMarks(kept->details, made->details);
        if (!sameSteps(reference.detailsPer10cm, made->detailsPer10cm))
            kept->detailsPer10cm = stepsKeepingMarks(kept->detailsPer10cm, made->detailsPer10cm);
        fresh.push_back(kept);
    }
    // The site's new records go in together where its first old record stood, so the records of
    // the other sites keep their order.
    std::vector<std::shared_ptr<TSptTestData>> records;
    records.reserve(records_.size() + fresh.size());
    bool placed = false;
    for (const auto& record : records_) {
        if (record->GetSiteId() != siteId) {
            records.push_back(record);
        } else if (!placed) {
            records.insert(records.end(), fresh.begin(), fresh.end());
            placed = true;
        }
    }
    if (!placed)
        records.insert(records.end(), fresh.begin(), fresh.end());
    records_.swap(records);
}

// ---------------------------------------------------------------------------

bool TSpt::AddRowSource(std::vector<TSptRowSource>& list, int32_t siteId, int32_t layerId, ecRockSoilType type,
                        const quarn::TDepth& top, const quarn::TDepth& bottom,
                        const std::shared_ptr<TSptTestData>& record)
{
    TSptRowSource source;
    source.record = record;
    source.siteId = siteId;
    source.layerId = layerId;
    source.rockSoilType = type;
    source.top = top;
    source.bottom = bottom;
    list.push_back(source);
    return true;
}

namespace {

// The walk shared by both kinds of boundary: (lower depth, tag) from top to
// bottom.
template <typename Add>
void divideByBoundaries(const std::vector<std::pair<quarn::TDepth, int32_t>>& bounds, const quarn::TDepth& top,
                        const quarn::TDepth& bottom, Add add)
{
    // Each boundary is the lower end of its stretch, so its tag belongs to the part above it. The
    // list has to be in descending order of height and must not be empty, which DivideTestData
    // sees to by testing the count. With boundaries 1.00 A, 1.20 B and 3.00 C, a record 1.15-1.45
    // gives 1.15-1.20 B and 1.20-1.45 C.
    const size_t n = bounds.size();
    size_t i = 0;
    while (i < n) {
        const quarn::TDepth& d = bounds[i].first;
        // A boundary exactly at the record's top is passed over as well; otherwise the first
        // segment would have no length.
        if (quarn::TFixFloat::LessOrEqual(d, top)) {
            ++i;
            continue;
        }
        // The record ends at or above this boundary and lies in one stretch, so it stays whole.
        if (quarn::TFixFloat::LessOrEqual(bottom, d)) {
            add(top, bottom, bounds[i].second);
            return;
        }
        break;
    }
    // The record starts at or below the last boundary; it takes the last tag instead of being
    // lost.
    if (i >= n) {
        add(top, bottom, bounds[n - 1].second);
        return;
    }
    quarn::TDepth current = top;
    for (size_t j = i; j < n; ++j) {
        const quarn::TDepth& d = bounds[j].first;
        if (quarn::TFixFloat::GreaterOrEqual(d, bottom)) {
            add(current, bottom, bounds[j].second);
            return;
        }
        add(current, d, bounds[j].second);
        current = d;
    }
    // The record reaches below the last boundary. The rest becomes a segment of its own with the
    // last tag: with a last boundary at 1.30, a record 1.15-1.45 gives 1.15-1.30 and 1.30-1.45,
    // both with that tag.
    add(current, bottom, bounds[n - 1].second);
}

} // namespace

bool TSpt::DivideByLayers(TSite* site, const std::shared_ptr<TSptTestData>& record, std::vector<TSptRowSource>& list)
{
    std::vector<std::pair<quarn::TDepth, int32_t>> bounds;
    bounds.reserve(static_cast<size_t>(site->GetLayerDepthCount()));
    for (int i = 0; i < site->GetLayerDepthCount(); ++i)
        bounds.emplace_back(site->GetLayerDepth(i)->GetLowerDepth(), site->GetLayerDepth(i)->GetLayerId());
    divideByBoundaries(bounds, record->GetStDepth(), record->GetEdDepth(),
                       [&](const quarn::TDepth& top, const quarn::TDepth& bottom, int32_t tag) {
                           AddRowSource(list, site->GetId(), tag, ecRockSoilType::by_layer, top, bottom, record);
                       });
    return true;
}

bool TSpt::DivideByRockSoil(TSite* site, const std::shared_ptr<TSptTestData>& record, std::vector<TSptRowSource>& list)
{
    std::vector<std::pair<quarn::TDepth, int32_t>> bounds;
    bounds.reserve(static_cast<size_t>(site->GetRockSoilCount()));
    for (int i = 0; i < site->GetRockSoilCount(); ++i)
        bounds.emplace_back(site->GetRockSoil(i).GetLowerDepth(), static_cast<int32_t>(site->GetRockSoil(i).GetType()));
    // The type travels through the shared walk as a plain number and is turned back in the
    // callback. The segments have no layer id, and NewDataFromSource then sets no layer on the
    // row.
    divideByBoundaries(bounds, record->GetStDepth(), record->GetEdDepth(),
                       [&](const quarn::TDepth& top, const quarn::TDepth& bottom, int32_t tag) {
                           AddRowSource(list, site->GetId(), kNoValue, static_cast<ecRockSoilType>(tag), top, bottom,
                                        record);
                       });
    return true;
}

bool TSpt::DivideTestData(TSite* site, const std::shared_ptr<TSptTestData>& record, std::vector<TSptRowSource>& list)
{
    // A missing site or record gives no segment and is no failure. Layers go before rock and soil
    // types; a site with neither gives one segment over the whole record, so that its results
    // still show up as a row.
    if (!site || !record)
        return true;
    if (site->GetLayerDepthCount() > 0)
        return DivideByLayers(site, record, list);
    if (site->GetRockSoilCount() > 0)
        return DivideByRockSoil(site, record, list);
    return AddRowSource(list, site->GetId(), kNoValue, ecRockSoilType::unknown, record->GetStDepth(),
                        record->GetEdDepth(), record);
}

std::shared_ptr<TSptData> TSpt::NewDataFromSource(const TSptRowSource& source)
{
    // The copy from the record comes last, when the row already knows its site, record and range.
    // The row is not yet in rows_; the caller has to put it there.
    auto row = std::make_shared<TSptData>(this);
    row->SetSiteId(source.siteId);
    if (source.layerId != kNoValue)
        row->SetLayerId(source.layerId);
    row->SetOrgTestId(source.record->GetId());
    row->SetRockSoilType(source.rockSoilType);
    row->SetStDepth(source.top);
    row->SetEdDepth(source.bottom);
    row->CopyFromTestData(*source.record);
    return row;
}

bool TSpt::TakeInRows(const TTakeInBrought& brought)
{
    std::vector<TSptRowSource> segments;
    {
        // Matching each of some thousand records with its site by walking a
        // list of a hundred and more sites cost more than the rest of the
        // walk.
        const TSiteLookups lookup(nullptr);
        for (const auto& record : records_) {
            // A record whose site is gone gives no row.
            if (TSite* site = findSite(record->GetSiteId()))
                DivideTestData(site, record, segments);
        }
    }
    // Old rows are kept wherever record, site and range are the same, so that what belongs to the
    // row itself, such as its rejection and comment, outlives the take-in.
    TRowPool pool;
    for (const auto& row : rows_)
        pool.Add(keyOf(row->GetOrgTestId(), row->GetSiteId(), row->GetStDepth(), row->GetEdDepth(), 0), row);
    std::vector<std::shared_ptr<TSptData>> rows;
    rows.reserve(segments.size());
    std::vector<TSptData*> made;
    for (const TSptRowSource& segment : segments) {
        std::shared_ptr<TSptData> row =
            pool.Take(keyOf(segment.record->GetId(), segment.siteId, segment.top, segment.bottom, 0));
        if (row) {
            // A kept row is copied from its record again, because the take-in may have changed the
            // record's content while its range stayed the same.
            row->CopyFromTestData(*segment.record);
            rows.push_back(row);
        } else {
            rows.push_back(NewDataFromSource(segment));
            made.push_back(rows.back().get());
        }
    }
    // Runs after the last segment, when the pool holds only the rows that are really dropped, and
    // before the swap releases them. The new list follows the order of the records and not that of
    // the sites, so the order marks go too.
    takeOverComments(made, pool);
    ForgetRowOrder();
    rows_.swap(rows);
    return true;
}

void TSpt::OnSiteChanged(int, int32_t siteId)
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    if (!sites)
        return;
    // The rows of the site divided again: an old row that matches a segment
    // is kept, the others are made new.
    auto redivide = [this](TSite* site, const std::vector<std::shared_ptr<TSptData>>& old,
                           std::vector<std::shared_ptr<TSptData>>& rows) {
        // Appends to the given list and does not copy records into rows that are kept, since a
        // change of the site moves boundaries but leaves the records as they are.
        const int32_t id = site->GetId();
        TRowPool pool;
        for (const auto& row : old)
            pool.Add(keyOf(row->GetOrgTestId(), id, row->GetStDepth(), row->GetEdDepth(), row->GetLayerId()), row);
        std::vector<TSptRowSource> segments;
        for (const auto& record : records_) {
            if (record->GetSiteId() == id)
                DivideTestData(site, record, segments);
        }
        std::vector<TSptData*> made;
        for (const TSptRowSource& segment : segments) {
            std::shared_ptr<TSptData> row =
                pool.Take(keyOf(segment.record->GetId(), id, segment.top, segment.bottom, segment.layerId));
            if (!row) {
                row = NewDataFromSource(segment);
                made.push_back(row.get());
            }
            rows.push_back(std::move(row));
        }
        // If a boundary moves from 1.20 to 1.25, the old rows 1.15-1.20 and 1.20-1.45 match
        // nothing and two new rows are made. The first, 1.15-1.25, overlaps both old rows and
        // takes the texts of both; the second, 1.25-1.45, takes only those of the lower one.
        takeOverComments(made, pool);
    };

    // Once the rows stand in the order of the sites, each site's together
    // (as every re-division leaves them), the result is the same rows with
    // the changed site's run divided again in its place. Only the rows added
    // since the last check are checked, and the run is found by halving,
    // instead of gathering the rows of every site at every change.
    const int changedAt = sites->FindSiteIndex(siteId);
    // The short way finds rows by the position of their site, which is clear only if the site is
    // in the list and no id occurs twice. Otherwise the full rebuild below does the work.
    if (changedAt >= 0 && !sites->HasRepeatedSiteIds()) {
        const uint64_t positions = sites->GetPositionStamp();
        // What was checked before holds only while the sites keep their positions and the list has
        // not become shorter than the checked part; otherwise the check starts again at the first
        // row.
        if (orderStamp_ == 0 || orderSites_ != positions || orderedRows_ > rows_.size()) {
            ForgetRowOrder();
            // Shared by all tests, so a stamp is not used twice and a row marked by one check is
            // not taken for a row of another. Counting starts at 1 because 0 means that no check
            // stands.
            static uint64_t checks = 0;
            orderStamp_ = ++checks;
            orderSites_ = positions;
        }
        bool ordered = true;
        for (size_t i = orderedRows_; i < rows_.size(); ++i) {
            TSptData& row = *rows_[i];
            const int32_t id = row.GetSiteId();
            // Only the first row of each run needs a look-up. Index 0 is tested separately because
            // orderLastId_ starts as kNoValue, and a first row without a site would otherwise pass
            // as a continuation. Runs at site positions 0, 0, 2, 3 are in order; 0, 2, 0 are not.
            if (i == 0 || id != orderLastId_) {
                const int at = sites->FindSiteIndex(id);
                // A site met again, a site out of order or a row of no site.
                if (at <= orderLastAt_) {
                    ordered = false;
                    break;
                }
                orderLastAt_ = at;
                orderLastId_ = id;
            }
            // The stamp says that this row lies in the checked part, which is what RowSiteMoved
            // asks. The state is updated row by row, so it is right even when the loop stops
            // early.
            row.SetOrderStamp(orderStamp_);
            orderedRows_ = i + 1;
        }
        if (ordered) {
            auto positionOf = [sites](const std::shared_ptr<TSptData>& row) {
                return sites->FindSiteIndex(row->GetSiteId());
            };
            // Halving works only on rows proved to be in site order. If the site has no rows yet,
            // first and last are equal and mark the place where its new rows belong.
            const auto first = std::partition_point(rows_.begin(), rows_.end(),
                                                    [&](const auto& row) { return positionOf(row) < changedAt; });
            const auto last =
                std::partition_point(first, rows_.end(), [&](const auto& row) { return positionOf(row) == changedAt; });
            const size_t from = static_cast<size_t>(first - rows_.begin());
            const size_t to = static_cast<size_t>(last - rows_.begin());
            // Held until the new list stands, then dropped in row order.
            const std::vector<std::shared_ptr<TSptData>> old(first, last);
            std::vector<std::shared_ptr<TSptData>> divided;
            redivide(sites->GetSite(changedAt), old, divided);
            // New rows have to bear the stamp too; without it a later move of such a row to
            // another site would go unnoticed by RowSiteMoved.
            for (const auto& row : divided)
                row->SetOrderStamp(orderStamp_);
            const auto at = rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(from),
                                        rows_.begin() + static_cast<std::ptrdiff_t>(to));
            rows_.insert(at, std::make_move_iterator(divided.begin()), std::make_move_iterator(divided.end()));
            // The whole list counts as checked now. The last site is read anew, because the
            // changed run may have been the last one and may have become empty.
            orderedRows_ = rows_.size();
            orderLastId_ = rows_.empty() ? kNoValue : rows_.back()->GetSiteId();
            orderLastAt_ = rows_.empty() ? -1 : sites->FindSiteIndex(orderLastId_);
            return;
        }
    }

    // The full way: rows are gathered by site and written out in the order of the site list. It
    // leaves them in the order the short way needs, so an unordered list, as after TakeInRows, is
    // put right by the first site change. Rows whose site is not in the list do not get into the
    // new one.
    std::unordered_map<int32_t, std::vector<std::shared_ptr<TSptData>>> bySite;
    for (const auto& row : rows_)
        bySite[row->GetSiteId()].push_back(row);
    std::vector<std::shared_ptr<TSptData>> rows;
    rows.reserve(rows_.size());
    for (int i = 0; i < sites->GetSiteCount(); ++i) {
        TSite* site = sites->GetSite(i);
        if (!site)
            continue;
        const int32_t id = site->GetId();
        const auto it = bySite.find(id);
        if (id != siteId) {
            if (it != bySite.end())
                rows.insert(rows.end(), it->second.begin(), it->second.end());
            continue;
        }
        redivide(site, it != bySite.end() ? it->second : std::vector<std::shared_ptr<TSptData>>(), rows);
    }
    ForgetRowOrder();
    rows_.swap(rows);
}

void TSpt::ForgetRowOrder()
{
    // To be called wherever rows_ is replaced or rows are taken out of it; appending needs no
    // call. orderSites_ can stay as it is, since a stamp of 0 makes OnSiteChanged set it anew.
    orderedRows_ = 0;
    orderStamp_ = 0;
    orderLastAt_ = -1;
    orderLastId_ = kNoValue;
}

void TSpt::RowSiteMoved(const TSptData& row)
{
    // A row without the current stamp is not in the checked part and will be looked at with its
    // new site anyway, so the marks can stay.
    if (orderStamp_ != 0 && row.GetOrderStamp() == orderStamp_)
        ForgetRowOrder();
}

void TSpt::AfterLoad()
{
    const bool standIn = standInPending_;
    if (standIn)
        MakeRecordsOfStandIn();
    TakeInFromOriginals();
    if (standIn)
        ApplyStandInMarks();
}

void TSpt::MakeRecordsOfStandIn()
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TOriginalManager* originals = GetCurrentOriginalManager();
    TOrganizeManager* organize = GetCurrentOrganizeManager();
    // The map has no order of its own, so siteOrder remembers the sites as they first appear and
    // the records come out in a repeatable order. The pointers lead into standInRows_, which must
    // not change while they are in use.
    std::unordered_map<int32_t, std::vector<const TStandInRow*>> rowsBySite;
    std::vector<int32_t> siteOrder;
    for (const TStandInRow& row : standInRows_) {
        auto& list = rowsBySite[row.siteId];
        if (list.empty())
            siteOrder.push_back(row.siteId);
        list.push_back(&row);
    }
    std::unordered_map<int32_t, bool> done;
    if (sites) {
        for (int i = 0; i < sites->GetSiteCount(); ++i) {
            TSite* site = sites->GetSite(i);
            if (!site || !originals || !originals->FindBoring(site->GetId()))
                continue;
            const std::shared_ptr<const quarn::TBoringLog> log = originals->ReadSharedBoringLog(site->GetId());
            if (!log)
                continue;
            ReplaceTestDataOfSite(site->GetId(), *log);
            done[site->GetId()] = true;
        }
    }
    // Sites whose log cannot be read keep what the stand-in rows say: their
    // range and totals, without steps.
    for (int32_t siteId : siteOrder) {
        // Rows of a site that no longer exists are left out, as they could give no segment later.
        if (done.count(siteId) || !findSite(siteId))
            continue;
        // Each old row becomes a record of its own; rows that were once cut from one record are
        // not joined again.
        for (const TStandInRow* row : rowsBySite[siteId]) {
            auto record = std::make_shared<TSptTestData>(this);
            record->SetSiteId(siteId);
            record->SetStDepth(row->top);
            record->SetEdDepth(row->bottom);
            record->SetTotalCount(row->count);
            record->SetTotalLength(row->length);
            records_.push_back(record);
        }
        TSite* site = findSite(siteId);
        const QString message =
            QStringLiteral("標準貫入試験: 地点「%1」のボーリング柱状図を読み込めないため、以前の行から試験記録を作りました")
                .arg(site ? site->GetName() : QString::number(siteId));
        // The message goes to the organize manager when there is one; otherwise it is kept in the
        // warnings of this test, so it is not lost.
        if (organize)
            organize->AppendLoadWarning(message);
        else
            LoadWarnings().append(message);
    }
}

void TSpt::ApplyStandInMarks()
{
    std::map<TRowKey, const TStandInRow*> marks;
    for (const TStandInRow& row : standInRows_)
        marks.emplace(keyOf(0, row.siteId, row.top, row.bottom, 0), &row);
    for (const auto& row : rows_) {
        const auto it = marks.find(keyOf(0, row->GetSiteId(), row->GetStDepth(), row->GetEdDepth(), 0));
        if (it == marks.end())
            continue;
        row->SetReject(it->second->reject);
        row->SetComment(it->second->comment);
    }
    // The conversion is done once: with the rows and the flag gone, another AfterLoad does not
    // write the old marks over what the user has entered since.
    standInRows_.clear();
    standInPending_ = false;
}

// ---------------------------------------------------------------------------

TNValueColumnInfo::TNValueColumnInfo(TSpt* spt, TBasicTest* owner, const QString& typeName)
    : TColumnInfo(owner ? owner : spt, typeName), spt_(spt)
{
    // The type name decides the caption, which lets the derived column share this constructor by
    // passing its own name.
    caption = typeName == u"correct_n_value" ? QStringLiteral("採用N値") : QStringLiteral("N値");
    key = QStringLiteral("tag");
    kind = ColumnText;
}

// spt_ is found from the new owner and not copied, so a clone does not point to the test it came
// from. It is null when the new owner is another kind of test.
TNValueColumnInfo::TNValueColumnInfo(TBasicTest* newOwner, const TNValueColumnInfo& source)
    : TColumnInfo(newOwner, source), spt_(dynamic_cast<TSpt*>(newOwner))
{
}

std::shared_ptr<TBasicColumnInfo> TNValueColumnInfo::Clone(TBasicTest* newOwner) const
{
    return std::make_shared<TNValueColumnInfo>(newOwner, *this);
}

bool TNValueColumnInfo::ComposeCellValue(const std::vector<quarn::TValiant>& values, quarn::TValiant& out)
{
    // Of several values for one cell only the first is shown; no values give an empty cell, which
    // is not a failure.
    out = values.empty() ? quarn::TValiant() : values.front();
    return true;
}

QString TNValueColumnInfo::FormatValue(const quarn::TValiant& value) const
{
    return value.Format();
}

TCorrectNValueColumnInfo::TCorrectNValueColumnInfo(TSpt* spt, TBasicTest* owner)
    : TNValueColumnInfo(spt, owner, QStringLiteral("correct_n_value"))
{
}

TCorrectNValueColumnInfo::TCorrectNValueColumnInfo(TBasicTest* newOwner, const TCorrectNValueColumnInfo& source)
    : TNValueColumnInfo(newOwner, source)
{
}

std::shared_ptr<TBasicColumnInfo> TCorrectNValueColumnInfo::Clone(TBasicTest* newOwner) const
{
    // Needs its own override: the inherited one would make a plain TNValueColumnInfo and the copy
    // would lose its type.
    return std::make_shared<TCorrectNValueColumnInfo>(newOwner, *this);
}

std::shared_ptr<TBasicColumnInfo> CreateNValueColumnInfo(TBasicTest* test)
{
    // The test may be of another kind, since the column type is registered for general use. It
    // stays the owner then, and the pointer to the penetration test is null.
    return std::make_shared<TNValueColumnInfo>(dynamic_cast<TSpt*>(test), test);
}

std::shared_ptr<TBasicColumnInfo> CreateCorrectNValueColumnInfo(TBasicTest* test)
{
    return std::make_shared<TCorrectNValueColumnInfo>(dynamic_cast<TSpt*>(test), test);
}

} // namespace organize
