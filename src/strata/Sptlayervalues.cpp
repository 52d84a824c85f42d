#include "strata/Sptlayervalues.h"

#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "values/Valiant.h"

#include <QString>
#include <cmath>

namespace stratagraphy {

namespace {

const QString kSptCode = QStringLiteral("A1219");

// The value of the row under the key; an empty value when the row has no
// such key.
quarn::TValiant valueOf(const organize::TBasicData& row, const QString& key)
{
    const int32_t index = row.FindValueIndex(key);
    if (index == quarn::NoValueInt || index < 0)
        return quarn::TValiant();
    return row.GetValue(index);
}

double realOf(const quarn::TValiant& value)
{
    if (value.IsEmpty())
        return quarn::NoValueDouble;
    const double real = value.ToDouble();
    return std::isfinite(real) ? real : quarn::NoValueDouble;
}

TSptLayerValue valueOfRow(const organize::TBasicData& row)
{
    TSptLayerValue value;
    const quarn::TValiant top = valueOf(row, QStringLiteral("st_depth"));
    const quarn::TValiant bottom = valueOf(row, QStringLiteral("ed_depth"));
    if (!top.IsEmpty())
        value.stDepth = top.ToDepth();
    if (!bottom.IsEmpty())
        value.edDepth = bottom.ToDepth();
    value.nValue =
        SptNValue(realOf(valueOf(row, QStringLiteral("count"))), realOf(valueOf(row, QStringLiteral("length"))));
    return value;
}

// Every row of the test with its site, in row order.
template <typename F> void forEachRow(TOrganizeManager* organize, F&& f)
{
    if (!organize)
        return;
    const std::shared_ptr<organize::TBasicTest> test = organize->GetTestByCode(kSptCode);
    if (!test)
        return;
    const int count = test->GetDataCount();
    for (int i = 0; i < count; ++i) {
        if (const organize::TBasicData* row = test->GetData(i))
            f(*row);
    }
}

} // namespace

double SptNValue(double count, double length)
{
    if (quarn::IsNoValueDouble(count) || quarn::IsNoValueDouble(length) || !(length > 0.0))
        return quarn::NoValueDouble;
    const double n = count * 300.0 / length;
    return std::isfinite(n) ? n : quarn::NoValueDouble;
}

bool GetSiteValuesForLayers(TOrganizeManager* organize, int32_t siteId, std::vector<TSptLayerValue>& list)
{
    list.clear();
    forEachRow(organize, [&](const organize::TBasicData& row) {
        if (row.GetSiteId() == siteId)
            list.push_back(valueOfRow(row));
    });
    return true;
}

TSptSiteValues::TSptSiteValues(TOrganizeManager* organize)
{
    forEachRow(organize, [&](const organize::TBasicData& row) { bySite_[row.GetSiteId()].push_back(valueOfRow(row)); });
}

const std::vector<TSptLayerValue>* TSptSiteValues::Find(int32_t siteId) const
{
    const auto it = bySite_.find(siteId);
    return it == bySite_.end() ? nullptr : &it->second;
}

} // namespace stratagraphy
