#pragma once
// The curve tables whose rows may span several lines (one per specimen of a
// sample): the triaxial and the unconfined compression tests. The framework's
// per-row operations address lines here: line n belongs to the row whose
// span (its row count) holds it, and that row's current line becomes the
// line's place inside it, so the row's values are read and written for that
// line. GetRowCount and GetRow count rows, as do DeleteData, ExtractData and
// the other edit operations of the curve tables.
//
// A line outside every row gives no row, an empty value or false; setters do
// nothing for it. Tidying keeps every row that has a sample record.

#include "organize/Basicdata.h"
#include "organize/Curvetest.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace organize {

template <class TRow> class TLineCurveTest : public TCurveTest<TRow> {
public:
    using TCurveTest<TRow>::TCurveTest;
    TLineCurveTest(const TLineCurveTest& source) : TCurveTest<TRow>(source) {}
    TLineCurveTest& operator=(const TLineCurveTest&) = delete;

    // Rows, not lines.
    int GetRowCount() const { return static_cast<int>(this->Rows().size()); }

    // The row that holds the line, on that line; null outside every row.
    TBasicData* GetData(int line) const override { return LineRow(line); }
    int GetDataCount() const override { return scan_.depth > 0 ? scan_.lines : CountLines(); }
    quarn::TValiant GetValue(int valueIndex, int line) const override
    {
        TSimpleData* row = LineRow(line);
        return row ? row->GetValue(valueIndex) : quarn::TValiant();
    }
    void SetValue(int valueIndex, int line, const quarn::TValiant& value) override
    {
        if (TSimpleData* row = LineRow(line))
            row->SetValue(valueIndex, value);
    }
    void SetValueText(int valueIndex, int line, const QString& text) override
    {
        if (TSimpleData* row = LineRow(line))
            row->SetValueText(valueIndex, text);
    }
    void SetBoolValue(int valueIndex, int line, bool flag) override
    {
        if (TSimpleData* row = LineRow(line))
            row->SetIntValue(valueIndex, flag ? 1 : 0);
    }
    // Final, as IsDataInGroup and IsDataRejected: SelectDataOfGroup answers
    // them from the row as they do.
    bool IsDataEnabled(int line) const final
    {
        TSimpleData* row = LineRow(line);
        return row && row->IsEnabled();
    }
    bool IsDataOfLayer(int line, int32_t layerId) const override
    {
        TSimpleData* row = LineRow(line);
        return row && row->IsOfLayer(layerId);
    }
    bool IsDataInGroup(int line, group::TGroup* dataSet) const final
    {
        TSimpleData* row = LineRow(line);
        return row && row->IsInGroup(dataSet);
    }
    // The row of the line found once for every question of a walk.
    bool SelectDataOfGroup(int line, bool withoutRejected, group::TGroup* dataSet, int32_t& layerId) const override
    {
        TSimpleData* row = LineRow(line);
        if (!row || !row->IsEnabled() || (withoutRejected && row->IsRejected()) || !row->IsInGroup(dataSet))
            return false;
        layerId = row->GetSelectionLayerId();
        return true;
    }
    // The framework's rule, read on the row's first line.
    bool IsDataComplete(TSimpleData& row) const override
    {
        row.SetSubLine(0);
        return TSimpleTest::IsDataComplete(row);
    }
    // The rows IsDataComplete keeps (a row with a sample record always
    // stays, even with every value emptied: nobody was asked about dropping
    // it) are linked to their samples and sorted by site order and top depth
    // (stable).
    bool RemoveIncompleteData() override
    {
        const int32_t name = SourceOf(QStringLiteral("sample_name"));
        const int32_t top = SourceOf(QStringLiteral("st_depth"));
        const int32_t bottom = SourceOf(QStringLiteral("ed_depth"));
        std::vector<std::shared_ptr<TSimpleData>> kept;
        for (const auto& row : this->Rows()) {
            if (this->IsDataComplete(*row))
                kept.push_back(row);
        }
        for (const auto& row : kept)
            row->LinkSample(name, top, bottom);
        std::stable_sort(kept.begin(), kept.end(),
                         [top](const std::shared_ptr<TSimpleData>& a, const std::shared_ptr<TSimpleData>& b) {
                             return a->LessThan(*b, top);
                         });
        this->MutableRows() = std::move(kept);
        return true;
    }

    // The row's own reject test for the line.
    bool IsDataRejected(int line) const final
    {
        TSimpleData* row = LineRow(line);
        return row && row->IsRejected();
    }

protected:
    // The value position of a column's first source, or no value.
    int32_t SourceOf(const QString& key) const
    {
        const int32_t column = this->FindColumn(key);
        TBasicColumnInfo* info = column == quarn::NoValueInt ? nullptr : this->GetColumn(column);
        return info ? info->GetSourceIndex(0) : quarn::NoValueInt;
    }

    TRow* LineRow(int line) const
    {
        if (line < 0)
            return nullptr;
        const auto& rows = this->Rows();
        if (scan_.depth > 0) {
            // Within a walk the first line of every row is known: the row of
            // any line is found by halving, in whatever order the lines come
            // (a data set asks for the lines of one layer after another).
            const auto& starts = scan_.starts;
            const auto after = std::upper_bound(starts.begin(), starts.end(), static_cast<int64_t>(line));
            const size_t index = static_cast<size_t>(after - starts.begin()) - 1;
            if (index >= rows.size())
                return nullptr;
            const auto& row = rows[index];
            row->SetSubLine(static_cast<int>(line - starts[index]));
            return dynamic_cast<TRow*>(row.get());
        }
        int64_t start = 0;
        for (const auto& row : rows) {
            const int count = row->GetRowCount();
            if (line < start + count) {
                row->SetSubLine(static_cast<int>(line - start));
                return dynamic_cast<TRow*>(row.get());
            }
            start += count;
        }
        return nullptr;
    }

    // Within a walk the row of a line is found as LineRow finds it, without
    // moving the row to the line: a hint changes nothing. Outside a walk no
    // hint is given (finding the row would cost the walk over the rows).
    void PrefetchData(int line, bool pointees) const override
    {
        if (line < 0 || scan_.depth <= 0)
            return;
        const auto& rows = this->Rows();
        const auto& starts = scan_.starts;
        // A walk asks for its lines in order: each stage steps on from the
        // row it found last, and halves only when the line lies elsewhere.
        size_t& index = scan_.hinted[pointees ? 1 : 0];
        const int64_t at = line;
        for (int step = 0; index + 1 < starts.size() && starts[index + 1] <= at && step < 2; ++step)
            ++index;
        if (index + 1 >= starts.size() || starts[index] > at || starts[index + 1] <= at) {
            const auto after = std::upper_bound(starts.begin(), starts.end(), at);
            index = static_cast<size_t>(after - starts.begin()) - 1;
        }
        if (index < rows.size())
            this->PrefetchRow(*rows[index], pointees);
    }

    void BeginLineScan() const override
    {
        if (scan_.depth++ == 0) {
            // One count of every row's lines for the whole walk.
            const auto& rows = this->Rows();
            scan_.starts.clear();
            scan_.starts.reserve(rows.size() + 1);
            int64_t start = 0;
            for (const auto& row : rows) {
                scan_.starts.push_back(start);
                start += row->GetRowCount();
            }
            scan_.starts.push_back(start);
            scan_.lines = start > INT32_MAX ? INT32_MAX : static_cast<int>(start);
            scan_.hinted[0] = scan_.hinted[1] = 0;
        }
    }
    void EndLineScan() const override
    {
        if (scan_.depth > 0 && --scan_.depth == 0)
            scan_.starts.clear();
    }

private:
    int CountLines() const
    {
        int64_t lines = 0;
        for (const auto& row : this->Rows())
            lines += row->GetRowCount();
        return lines > INT32_MAX ? INT32_MAX : static_cast<int>(lines);
    }

    // The running selection walk; a copy starts without one.
    struct TScanPlace {
        int depth = 0;
        // The first line of each row, then the number of lines.
        std::vector<int64_t> starts;
        int lines = 0;
        // The rows the two stages of the walk's hints found last.
        size_t hinted[2] = {0, 0};
    };
    mutable TScanPlace scan_;
};

} // namespace organize
