#include "organize/Uniaxialcompressiondata.h"

#include "dataio/Xmldocument.h"

#include <algorithm>

namespace organize {

namespace {

const QString kCurves = QStringLiteral("compresstion_process_datas");
const QString kCurve = QStringLiteral("compresstion_process_data");
const QString kPoint = QStringLiteral("compresstion_process");

} // namespace

TCompressionProcess::TCompressionProcess() : TCompressionProcess(0.0, 0.0) {}

TCompressionProcess::TCompressionProcess(double strain, double stress)
    : TBasicObjectParam(kPoint), strain(QStringLiteral("strain"), strain), stress(QStringLiteral("stress"), stress)
{
}

bool TCompressionProcess::LoadBody(quarn::TXmlNode* element)
{
    return strain.Load(element, false) && stress.Load(element, false);
}

bool TCompressionProcess::SaveBody(quarn::TXmlNode* element)
{
    return strain.Save(element) && stress.Save(element);
}

// ---------------------------------------------------------------------------

TCompressionProcessData::TCompressionProcessData() : TBasicObjectParam(kCurve) {}

bool TCompressionProcessData::LoadBody(quarn::TXmlNode* element)
{
    points_.clear();
    for (int i = 0; i < element->GetCount(); ++i) {
        quarn::TXmlNode* child = element->GetChild(i);
        if (child->kind != quarn::XmlKindElement || child->name != kPoint)
            continue;
        TCompressionProcess point;
        if (!point.LoadNode(child))
            return false;
        points_.push_back(point);
    }
    return true;
}

bool TCompressionProcessData::SaveBody(quarn::TXmlNode* element)
{
    for (TCompressionProcess& point : points_) {
        if (!point.Save(element))
            return false;
    }
    return true;
}

void TCompressionProcessData::SortByStrain()
{
    std::stable_sort(points_.begin(), points_.end());
}

const TCompressionProcess* TCompressionProcessData::GetProcess(int index) const
{
    if (index < 0 || index >= static_cast<int>(points_.size()))
        return nullptr;
    return &points_[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------

TUniaxialCompressionData::TUniaxialCompressionData(TBasicTest* owner)
    : TSimpleData(owner, QStringLiteral("uniaxial_compression_data"), QStringLiteral("一軸圧縮試験"))
{
}

TUniaxialCompressionData::TUniaxialCompressionData(TBasicTest* owner, const TUniaxialCompressionData& source)
    : TSimpleData(owner, source), curves_(source.curves_)
{
}

TUniaxialCompressionData::~TUniaxialCompressionData() = default;

bool TUniaxialCompressionData::ReadXml(quarn::TXmlNode* element)
{
    if (!TSimpleData::ReadXml(element))
        return false;
    curves_.clear();
    quarn::TXmlNode* list = element->FindChild(kCurves);
    if (!list)
        return true;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->kind != quarn::XmlKindElement || child->name != kCurve)
            continue;
        TCompressionProcessData curve;
        if (!curve.LoadNode(child))
            return false;
        curves_.push_back(std::move(curve));
    }
    return true;
}

bool TUniaxialCompressionData::WriteXml(quarn::TXmlNode* element)
{
    if (!TSimpleData::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(kCurves);
    if (!list)
        return false;
    for (TCompressionProcessData& curve : curves_) {
        if (!curve.Save(list))
            return false;
    }
    return true;
}

int TUniaxialCompressionData::GetValuePosition(int valueIndex) const
{
    if (valueIndex < 0 || valueIndex >= kValueCount)
        return -1;
    const int line = GetSubLine();
    if (line < 0)
        return -1;
    const int64_t index =
        (line == 0 || valueIndex < kSharedValues) ? valueIndex : valueIndex + int64_t{kLineValues} * line;
    return index < static_cast<int64_t>(Values().size()) ? static_cast<int>(index) : -1;
}

quarn::TValiant TUniaxialCompressionData::GetValue(int valueIndex) const
{
    const int index = GetValuePosition(valueIndex);
    return index < 0 ? quarn::TValiant() : Values()[static_cast<size_t>(index)].GetValue();
}

QString TUniaxialCompressionData::GetValueText(int valueIndex) const
{
    const int index = GetValuePosition(valueIndex);
    return index < 0 ? QString() : Values()[static_cast<size_t>(index)].GetValue().Format();
}

QString TUniaxialCompressionData::GetValueKey(int valueIndex) const
{
    const int index = GetValuePosition(valueIndex);
    return index < 0 ? QString() : Values()[static_cast<size_t>(index)].GetKey();
}

void TUniaxialCompressionData::SetValue(int valueIndex, const quarn::TValiant& value)
{
    const int index = GetValuePosition(valueIndex);
    if (index >= 0)
        Values()[static_cast<size_t>(index)].SetValue(value);
}

void TUniaxialCompressionData::RefreshFromSample()
{
    // The framework's refresh gives the shared values, asks the table for
    // the eight values of line 0 and then appends a reject and a comment of
    // its own. This row keeps both among the line's eight, so those two go
    // again, and the reject position is that of the line.
    SetSubLine(0);
    TSimpleData::RefreshFromSample();
    std::vector<TOValiantParam>& values = Values();
    if (values.size() > static_cast<size_t>(kValueCount))
        values.erase(values.begin() + kValueCount, values.end());
    SetRejectValueIndex(kReject);
    SetIntValue(kReject, 0);
}

bool TUniaxialCompressionData::IsRejected() const
{
    // A line added without a reject value (an old project) is not rejected:
    // only a set box rejects.
    const quarn::TValiant value = GetValue(kReject);
    return !value.IsEmpty() && value.ToInt() != 0;
}

QString TUniaxialCompressionData::GetFirstLineKey() const
{
    return QStringLiteral("unconfined_compression_strength");
}

std::shared_ptr<TSimpleData> TUniaxialCompressionData::Clone(TBasicTest* owner) const
{
    return std::make_shared<TUniaxialCompressionData>(owner, *this);
}

void TUniaxialCompressionData::ClearValues()
{
    TSimpleData::ClearValues();
    curves_.clear();
}

void TUniaxialCompressionData::TruncateLines(int count)
{
    count = std::max(count, 1);
    std::vector<TOValiantParam>& values = Values();
    const size_t length = static_cast<size_t>(kSharedValues) + static_cast<size_t>(kLineValues) * count;
    if (values.size() > length)
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(length), values.end());
    if (GetRowCount() > count)
        SetRowCount(count);
    SetSubLine(0);
}

TCompressionProcessData* TUniaxialCompressionData::AddProcessData()
{
    curves_.emplace_back();
    return &curves_.back();
}

const TCompressionProcessData* TUniaxialCompressionData::GetProcessData(int index) const
{
    if (index < 0 || index >= static_cast<int>(curves_.size()))
        return nullptr;
    return &curves_[static_cast<size_t>(index)];
}

} // namespace organize
