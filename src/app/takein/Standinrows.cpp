#include "app/takein/Standinrows.h"

#include "app/takein/Boringlogtakein.h"
#include "boringlog/Boringtestrecords.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Standintest.h"

#include <QString>
#include <algorithm>

namespace takein {

namespace {

// Null for a test of another class and for a null test, so callers need only this one check.
organize::TStandInTest* standIn(organize::TBasicTest* test)
{
    return dynamic_cast<organize::TStandInTest*>(test);
}

// A key the row does not have is skipped silently, here and in the setters below, so one helper
// can serve tests with different columns.
void setDepth(organize::TSimpleData* row, const QString& key, const quarn::TDepth& depth)
{
    const int32_t index = row->FindValueIndex(key);
    if (index >= 0)
        row->SetValue(index, quarn::TValiant(depth));
}

void setText(organize::TSimpleData* row, const QString& key, const QString& text)
{
    const int32_t index = row->FindValueIndex(key);
    if (index >= 0)
        row->SetValue(index, quarn::TValiant(text));
}

void setInt(organize::TSimpleData* row, const QString& key, int32_t number)
{
    const int32_t index = row->FindValueIndex(key);
    if (index >= 0)
        row->SetIntValue(index, number);
}

quarn::TDepth depthValue(const organize::TSimpleData* row, const QString& key)
{
    const int32_t index = row->FindValueIndex(key);
    if (index < 0)
        return quarn::TDepth();
    return row->GetValue(index).ToDepth();
}

QString textValue(const organize::TSimpleData* row, const QString& key)
{
    const int32_t index = row->FindValueIndex(key);
    return index < 0 ? QString() : row->GetValueText(index);
}

// A new row of the site from a log record, with its range.
organize::TSimpleData* newLogRow(organize::TStandInTest* test, TSite* site, const quarn::TDepth& top,
                                 const quarn::TDepth& bottom)
{
    auto* row = dynamic_cast<organize::TSimpleData*>(test->NewData());
    // Callers get null when the new data is not a simple row, and must check before writing to it.
    if (!row)
        return nullptr;
    row->SetUserInput(false);
    row->SetCode(test->GetCode());
    row->RefreshFromSample();
    row->SetSiteId(site->GetId());
    setDepth(row, QStringLiteral("st_depth"), top);
    setDepth(row, QStringLiteral("ed_depth"), bottom);
    setDepth(row, QStringLiteral("ct_depth"), quarn::TDepth::Middle(top, bottom));
    return row;
}

bool sameDepth(const quarn::TDepth& a, const quarn::TDepth& b)
{
    return a.GetRawValue() == b.GetRawValue();
}

template <typename Record>
void addRangeRows(organize::TBasicTest* test, TSite* site, const std::vector<Record>& records)
{
    organize::TStandInTest* target = standIn(test);
    if (!target || !site)
        return;
    // The rows from a log that the site had before this log.
    std::vector<std::pair<quarn::TDepth, quarn::TDepth>> existing;
    for (const auto& row : target->Rows()) {
        // Only rows marked "bed" count as known. A data-sheet row over the same range does not
        // keep the log's record out.
        if (row->GetSiteId() == site->GetId() && textValue(row.get(), QStringLiteral("source")) == u"bed")
            existing.emplace_back(depthValue(row.get(), QStringLiteral("st_depth")),
                                  depthValue(row.get(), QStringLiteral("ed_depth")));
    }
    for (const Record& record : records) {
        if (IsPlaceholder(record))
            continue;
        // existing is not extended while rows are added, so two records of one log with the same
        // range both get a row; only ranges from before this call are held back.
        const bool known = std::any_of(existing.begin(), existing.end(), [&](const auto& range) {
            return sameDepth(range.first, record.TopDepth) && sameDepth(range.second, record.Depth);
        });
        if (known)
            continue;
        // The mark is what lets the next take-in recognise this row. Without it the same log would
        // add its ranges again.
        if (organize::TSimpleData* row = newLogRow(target, site, record.TopDepth, record.Depth))
            setText(row, QStringLiteral("source"), QStringLiteral("bed"));
    }
}

} // namespace

void ReplaceSptRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TSPT>& records)
{
    organize::TStandInTest* target = standIn(test);
    if (!target || !site)
        return;
    // The old data goes before the records are looked at, so an empty list, or one whose records
    // all lack a depth, leaves the site without new rows.
    target->DeleteDataOfSite(site);
    for (const quarn::TSPT& record : records) {
        // Both ends are needed, as the row's range and its middle depth are made from them.
        if (record.TopDepth.IsNoValue() || record.Depth.IsNoValue())
            continue;
        organize::TSimpleData* row = newLogRow(target, site, record.TopDepth, record.Depth);
        if (!row)
            continue;
        setInt(row, QStringLiteral("count"), record.Total.First.GetRawValue());
        setInt(row, QStringLiteral("length"), record.Total.Second.GetRawValue());
    }
}

void AddLugeonRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TLugeon>& records)
{
    addRangeRows(test, site, records);
}

void AddPermeabilityRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TPermeability>& records)
{
    addRangeRows(test, site, records);
}

void AddPoreLoadingRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TPoreLoading>& records)
{
    organize::TStandInTest* target = standIn(test);
    if (!target || !site)
        return;
    // These rows have a single depth, not a range, and the site's rows count as known whatever
    // their source. A depth already present from anywhere is not added again.
    std::vector<quarn::TDepth> existing;
    for (const auto& row : target->Rows()) {
        if (row->GetSiteId() == site->GetId())
            existing.push_back(depthValue(row.get(), QStringLiteral("depth")));
    }
    for (const quarn::TPoreLoading& record : records) {
        if (IsPlaceholder(record))
            continue;
        const bool known = std::any_of(existing.begin(), existing.end(),
                                       [&](const quarn::TDepth& depth) { return sameDepth(depth, record.Depth); });
        if (known)
            continue;
        // newLogRow is not used because it fills a start, end and middle depth, while this row
        // takes only "depth". The preparation steps are otherwise the same and in the same order.
        auto* row = dynamic_cast<organize::TSimpleData*>(target->NewData());
        if (!row)
            continue;
        row->SetUserInput(false);
        row->SetCode(target->GetCode());
        row->RefreshFromSample();
        row->SetSiteId(site->GetId());
        setDepth(row, QStringLiteral("depth"), record.Depth);
    }
}

// Rows marked here are passed over when a log's ranges are compared with those the site has. For a
// test of another class, or a null row, nothing is written.
void MarkRowFromDataSheet(organize::TBasicTest* test, organize::TSimpleData* row)
{
    if (standIn(test) && row)
        setText(row, QStringLiteral("source"), QStringLiteral("test"));
}

} // namespace takein
