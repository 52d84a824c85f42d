#include "organize/Testdata.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Valueformat.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Testdataobject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kNoValue = quarn::NoValueInt;

using Kind = quarn::ecValiantType;

bool isKind(const quarn::TValiant& value, Kind kind)
{
    return value.GetType() == static_cast<int32_t>(kind);
}

bool isIntegerKind(const quarn::TValiant& value)
{
    return isKind(value, Kind::numeric) || isKind(value, Kind::positive_numeric) || isKind(value, Kind::currency) ||
           isKind(value, Kind::percent);
}

// The current line of a row is put back whatever the computation does, so
// later plain reads and the row's reject state see the line they saw before.
class TLineKeeper {
public:
    explicit TLineKeeper(organize::TBasicData& row) : row_(row), line_(row.GetSubLine()) {}
    ~TLineKeeper() { row_.SetSubLine(line_); }
    TLineKeeper(const TLineKeeper&) = delete;
    TLineKeeper& operator=(const TLineKeeper&) = delete;

private:
    organize::TBasicData& row_;
    int line_;
};

} // namespace

bool TTestDataSource::ComputeValue(organize::TBasicData& row, quarn::TValiant& value, bool& rejected) const
{
    if (column == kNoValue || !test || row.GetTestId() != test->GetId())
        return false;
    TLineKeeper keeper(row);
    const int lines = row.GetRowCount();
    row.SetSubLine(0);
    if (lines <= 1) {
        value = row.GetValue(column);
        rejected = row.IsRejected();
        return true;
    }
    const quarn::TValiant first = row.GetValue(column);
    const bool firstRejected = row.IsRejected();
    const bool integerKind = isIntegerKind(first);
    const bool realKind = isKind(first, Kind::fix_float) || isKind(first, Kind::float_);
    const bool exponentKind = isKind(first, Kind::exp);
    if (!integerKind && !realKind && !exponentKind) {
        // Dates, times, texts and empty kinds: the first line stands for the
        // row, with its own reject state.
        value = first;
        rejected = firstRejected;
        return true;
    }
    // A delivered real is held as a fixed-decimal number of the digits it
    // came with, so that it shows them; its column stays a real, and a mean
    // over such lines is not cut to the first line's digits.
    const bool realColumn = isKind(first, Kind::fix_float) && isKind(row.DefinedValue(column), Kind::float_);
    int usable = 0;
    int64_t integerSum = 0;
    double realSum = 0.0;
    TGeometricMean geometric;
    // The most mantissa decimals of the usable exponent lines: each keeps
    // the digits it was delivered with, and the mean keeps as many.
    int exponentDecimals = -1;
    for (int line = 0; line < lines; ++line) {
        row.SetSubLine(line);
        const quarn::TValiant v = row.GetValue(column);
        if (row.IsRejected() || v.IsEmpty())
            continue;
        if (exponentKind) {
            const double x = v.ToDouble();
            // The geometric mean is defined for positive values only; such a
            // line is unusable rather than an error that ends the rebuild.
            if (quarn::IsNoValueDouble(x) || !(x > quarn::DoubleEpsilon()) || !std::isfinite(x))
                continue;
            geometric.Add(x);
            if (isKind(v, Kind::exp))
                exponentDecimals = std::max(exponentDecimals, v.GetDecimals());
        } else if (integerKind) {
            integerSum += v.GetRaw();
        } else {
            realSum += v.ToDouble();
        }
        ++usable;
    }
    value = first;
    if (usable == 0) {
        value.SetNoValue();
        rejected = true;
        return true;
    }
    if (integerKind) {
        value.SetInt(static_cast<int32_t>(integerSum / usable));
    } else if (exponentKind) {
        // In the first value's exponent digits, with the mantissa decimals
        // of the most precise line.
        quarn::TExponential mean(exponentDecimals >= 0 ? exponentDecimals : first.GetDecimals(),
                                 first.GetExponentDigits());
        mean.SetValue(geometric.Result());
        value = quarn::TValiant(mean);
    } else if (realColumn) {
        value = quarn::TValiant(realSum / usable);
    } else {
        value.SetDouble(realSum / usable);
    }
    rejected = false;
    return true;
}

// ---------------------------------------------------------------------------

TTestData::TTestData(TTestDataObject* owner)
    : TBasicIdParamedData(QStringLiteral("test_data"), QStringLiteral("test_data")), owner_(owner),
      result_(QStringLiteral("result")), sampleId_(this, QStringLiteral("sample_id")),
      dataId_(this, QStringLiteral("data_id")), reject_(QStringLiteral("reject"), false)
{
}

TTestData::TTestData(TTestDataObject* owner, const TTestData& source)
    : TBasicIdParamedData(source), owner_(owner), result_(source.result_), sampleId_(this, source.sampleId_),
      dataId_(this, source.dataId_), reject_(source.reject_)
{
}

TTestData::~TTestData() = default;

bool TTestData::OnChange(int kind, int, TBaseIdRefObject*)
{
    // Kind 3: an id was released. When it is the row's (no object answers to
    // the data id any more) the reference is unset right after, and the
    // value must not outlive its row.
    if (kind == 3 && dataId_.IsSet() && !RowOfDataId())
        result_.SetNoValue();
    return true;
}

bool TTestData::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    if (quarn::TXmlNode* result = element->FindChild(QStringLiteral("result"))) {
        // An entry whose value was never computed stores the kind "unknown";
        // it reads back as the same empty value.
        const QString type = quarn::param::ReadChildText(result, QStringLiteral("type"), QStringLiteral("unknown"));
        if (type == u"unknown")
            result_.SetType(Kind::unknown);
        else if (!result_.LoadNode(result))
            return false;
    }
    return sampleId_.Load(element) && dataId_.Load(element) && reject_.Load(element, false);
}

bool TTestData::WriteXml(quarn::TXmlNode* element)
{
    return result_.Save(element) && sampleId_.Save(element) && dataId_.Save(element) && reject_.Save(element);
}

organize::TBasicData* TTestData::RowOfDataId() const
{
    if (!dataId_.IsSet())
        return nullptr;
    TIdManager* ids = GetCurrentIdManager();
    return ids ? dynamic_cast<organize::TBasicData*>(ids->FindObject(dataId_.GetId())) : nullptr;
}

void TTestData::ResetDataId()
{
    // Unset only while the registry still knows the id.
    TIdManager* ids = GetCurrentIdManager();
    if (dataId_.IsSet() && ids && ids->FindEntryIndex(dataId_.GetId()) != kNoValue)
        dataId_.SetId(kNoValue);
}

void TTestData::Refresh()
{
    if (HoldsUnreadRow())
        return;
    if (dataId_.IsSet()) {
        if (organize::TBasicData* row = RowOfDataId()) {
            if (row->GetSampleId() != kNoValue && row->GetSampleId() != sampleId_.GetId())
                sampleId_.SetId(row->GetSampleId());
        } else {
            ResetDataId();
            result_.SetNoValue();
        }
    }
    if (!dataId_.IsSet()) {
        // The row is gone. When the sample has a row again the entry takes
        // it up; otherwise it stays empty, keeping its id for the objects
        // that refer to it.
        if (sampleId_.IsSet() && owner_) {
            if (organize::TBasicData* row = owner_->FindDataOfSample(sampleId_.GetId()))
                Recompute(row);
        }
        return;
    }
    organize::TBasicData* row = nullptr;
    if (!sampleId_.IsSet())
        row = RowOfDataId();
    else if (owner_)
        row = owner_->FindDataOfSample(sampleId_.GetId());
    if (row)
        Recompute(row);
    else
        result_.SetNoValue();
}

bool TTestData::Recompute(organize::TBasicData* row)
{
    if (!row || !owner_)
        return false;
    quarn::TValiant value;
    bool rejected = false;
    if (!owner_->ComputeFromSources(*row, value, rejected))
        return false;
    result_ = value;
    reject_ = rejected;
    sampleId_.SetId(row->GetSampleId());
    dataId_.SetId(row->GetId());
    return true;
}

TSampleId* TTestData::GetSample() const
{
    if (!sampleId_.IsSet()) {
        organize::TBasicData* row = RowOfDataId();
        return row ? row->GetSample() : nullptr;
    }
    TSampleIdManager* samples = GetCurrentSampleIdManager();
    return samples ? samples->FindSample(sampleId_.GetId()) : nullptr;
}

TSite* TTestData::GetSite() const
{
    if (!sampleId_.IsSet()) {
        organize::TBasicData* row = RowOfDataId();
        return row ? row->GetSite() : nullptr;
    }
    TSampleId* sample = GetSample();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    return sample && sites && sample->GetSiteId() != kNoValue ? sites->FindSite(sample->GetSiteId()) : nullptr;
}

TLayer* TTestData::GetLayer() const
{
    if (!sampleId_.IsSet()) {
        organize::TBasicData* row = RowOfDataId();
        return row ? row->GetLayer() : nullptr;
    }
    TSampleId* sample = GetSample();
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    return sample && strata && sample->GetLayerId() != kNoValue ? strata->FindLayer(sample->GetLayerId()) : nullptr;
}

QString TTestData::GetSampleName() const
{
    TSampleId* sample = GetSample();
    return sample ? sample->GetSampleName() : QString();
}

QString TTestData::GetSiteName() const
{
    TSite* site = GetSite();
    return site ? site->GetName() : QString();
}
