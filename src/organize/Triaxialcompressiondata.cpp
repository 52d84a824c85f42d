#include "organize/Triaxialcompressiondata.h"

#include "dataio/Xmldocument.h"
#include "organize/Curvetest.h"
#include "values/Numeric.h"

#include <algorithm>

namespace organize {

namespace {

const QString kPeaces = QStringLiteral("tc_peace_datas");
const QString kPeace = QStringLiteral("tc_peace_data");
const QString kConsolidations = QStringLiteral("t_compresstion_processes");
const QString kConsolidation = QStringLiteral("t_compresstion_process");
const QString kAxles = QStringLiteral("t_axle_compresstion_processes");
const QString kAxle = QStringLiteral("t_axle_compresstion_process");

template <class T> T* pointAt(std::vector<T>& points, int index)
{
    if (index < 0 || index >= static_cast<int>(points.size()))
        return nullptr;
    return &points[static_cast<size_t>(index)];
}

} // namespace

TTCompressionProcess::TTCompressionProcess()
    : TBasicObjectParam(kConsolidation), minuts(QStringLiteral("minuts"), quarn::NoValueInt),
      deltaVt(QStringLiteral("delta_vt"), quarn::NoValueDouble), deltaHt(QStringLiteral("delta_ht"), quarn::NoValueDouble)
{
}

bool TTCompressionProcess::LoadBody(quarn::TXmlNode* element)
{
    // The integer parameter keeps its value on a malformed text; a stored
    // time that is no whole number means a damaged entry, and the point (so
    // its row) must fail rather than take a time it never had.
    if (quarn::TXmlNode* time = element->FindChild(minuts.GetKey())) {
        const QString text = time->text.trimmed();
        if (text.isEmpty()) {
            minuts = quarn::NoValueInt;
        } else {
            bool ok = false;
            const int value = text.toInt(&ok);
            if (!ok)
                return false;
            minuts = value;
        }
    }
    return deltaVt.Load(element, false) && deltaHt.Load(element, false);
}

bool TTCompressionProcess::SaveBody(quarn::TXmlNode* element)
{
    return minuts.Save(element) && deltaVt.Save(element) && deltaHt.Save(element);
}

// ---------------------------------------------------------------------------

TTAxleCompressionProcess::TTAxleCompressionProcess()
    : TBasicObjectParam(kAxle), minuts(QStringLiteral("minuts"), kNoTime),
      deltaH(QStringLiteral("delta_h"), quarn::NoValueDouble), strain(QStringLiteral("strain"), quarn::NoValueDouble),
      psDiffrence(QStringLiteral("ps_diffrence"), quarn::NoValueDouble),
      acForce(QStringLiteral("ac_force"), quarn::NoValueDouble), u(QStringLiteral("u"), quarn::NoValueDouble),
      deltaV(QStringLiteral("delta_v"), quarn::NoValueDouble), ue(QStringLiteral("ue"), quarn::NoValueDouble),
      epsV(QStringLiteral("eps_v"), quarn::NoValueDouble)
{
}

bool TTAxleCompressionProcess::LoadBody(quarn::TXmlNode* element)
{
    return minuts.Load(element, false) && deltaH.Load(element, false) && strain.Load(element, false) &&
           psDiffrence.Load(element, false) && acForce.Load(element, false) && u.Load(element, false) &&
           deltaV.Load(element, false) && ue.Load(element, false) && epsV.Load(element, false);
}

bool TTAxleCompressionProcess::SaveBody(quarn::TXmlNode* element)
{
    return minuts.Save(element) && deltaH.Save(element) && strain.Save(element) && psDiffrence.Save(element) &&
           acForce.Save(element) && u.Save(element) && deltaV.Save(element) && ue.Save(element) && epsV.Save(element);
}

// ---------------------------------------------------------------------------

TTriaxialCompressionPeaceData::TTriaxialCompressionPeaceData()
    : TBasicObjectParam(kPeace), testPeaceNumber(QStringLiteral("test_peace_number"), QString()),
      maxCompressionForce(QStringLiteral("max_compression_force"), 0.0),
      maxAxleStrain(QStringLiteral("max_axle_strain"), 0.0)
{
}

bool TTriaxialCompressionPeaceData::LoadBody(quarn::TXmlNode* element)
{
    if (!testPeaceNumber.Load(element, false) || !maxCompressionForce.Load(element, false) ||
        !maxAxleStrain.Load(element, false))
        return false;
    // No sort here: the lists come back in the order they were saved.
    return ReadCurvePoints(element, kConsolidations, kConsolidation, consolidationProcesses_) &&
           ReadCurvePoints(element, kAxles, kAxle, axleProcesses_);
}

bool TTriaxialCompressionPeaceData::SaveBody(quarn::TXmlNode* element)
{
    return testPeaceNumber.Save(element) && maxCompressionForce.Save(element) && maxAxleStrain.Save(element) &&
           WriteCurvePoints(element, kConsolidations, consolidationProcesses_) &&
           WriteCurvePoints(element, kAxles, axleProcesses_);
}

const TTAxleCompressionProcess* TTriaxialCompressionPeaceData::GetProcess(int index) const
{
    return const_cast<TTriaxialCompressionPeaceData*>(this)->GetProcess(index);
}

TTAxleCompressionProcess* TTriaxialCompressionPeaceData::GetProcess(int index)
{
    return pointAt(axleProcesses_, index);
}

const TTCompressionProcess* TTriaxialCompressionPeaceData::GetConsolidationProcess(int index) const
{
    return const_cast<TTriaxialCompressionPeaceData*>(this)->GetConsolidationProcess(index);
}

TTCompressionProcess* TTriaxialCompressionPeaceData::GetConsolidationProcess(int index)
{
    return pointAt(consolidationProcesses_, index);
}

void TTriaxialCompressionPeaceData::SortProcesses()
{
    // Stable: real sheets deliver whole axial curves without times, and
    // times below one minute truncate alike; an unstable sort would scramble
    // them, and the deformation modulus reads the first axial point.
    std::stable_sort(consolidationProcesses_.begin(), consolidationProcesses_.end(),
                     [](const TTCompressionProcess& a, const TTCompressionProcess& b) {
                         return a.minuts.GetValue() < b.minuts.GetValue();
                     });
    std::stable_sort(axleProcesses_.begin(), axleProcesses_.end(),
                     [](const TTAxleCompressionProcess& a, const TTAxleCompressionProcess& b) {
                         return a.minuts.GetValue() < b.minuts.GetValue();
                     });
}

// ---------------------------------------------------------------------------

TTriaxialCompressionData::TTriaxialCompressionData(TBasicTest* owner)
    : TSimpleData(owner, QStringLiteral("triaxial_compression_data"), QStringLiteral("三軸圧縮試験"))
{
}

TTriaxialCompressionData::TTriaxialCompressionData(TBasicTest* owner, const TTriaxialCompressionData& source)
    : TSimpleData(owner, source)
{
    peaces_.reserve(source.peaces_.size());
    for (const auto& peace : source.peaces_)
        peaces_.push_back(std::make_shared<TTriaxialCompressionPeaceData>(*peace));
}

TTriaxialCompressionData::~TTriaxialCompressionData() = default;

bool TTriaxialCompressionData::ReadXml(quarn::TXmlNode* element)
{
    if (!TSimpleData::ReadXml(element))
        return false;
    peaces_.clear();
    quarn::TXmlNode* list = element->FindChild(kPeaces);
    if (!list)
        return true;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->kind != quarn::XmlKindElement || child->name != kPeace)
            continue;
        auto peace = std::make_shared<TTriaxialCompressionPeaceData>();
        if (!peace->LoadNode(child))
            return false;
        peaces_.push_back(peace);
    }
    return true;
}

bool TTriaxialCompressionData::WriteXml(quarn::TXmlNode* element)
{
    if (!TSimpleData::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(kPeaces);
    if (!list)
        return false;
    for (const auto& peace : peaces_) {
        if (!peace->Save(list))
            return false;
    }
    return true;
}

std::shared_ptr<TSimpleData> TTriaxialCompressionData::Clone(TBasicTest* owner) const
{
    return std::make_shared<TTriaxialCompressionData>(owner, *this);
}

void TTriaxialCompressionData::ClearValues()
{
    TSimpleData::ClearValues();
    peaces_.clear();
}

TTriaxialCompressionPeaceData* TTriaxialCompressionData::GetPeace(int index) const
{
    if (index < 0 || index >= static_cast<int>(peaces_.size()))
        return nullptr;
    return peaces_[static_cast<size_t>(index)].get();
}

void TTriaxialCompressionData::AddPeace(const std::shared_ptr<TTriaxialCompressionPeaceData>& peace)
{
    if (peace)
        peaces_.push_back(peace);
}

} // namespace organize
