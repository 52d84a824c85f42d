#include "calc/Deformationmoduluscalce.h"

#include "document/Datamanager.h"
#include "values/Numeric.h"

namespace calc {

using namespace deformation_modulus;

namespace {

const QString kRowTag = QStringLiteral("deformation_modulus_data_E");

double intToReal(int32_t value)
{
    return quarn::IsNoValue(value) ? quarn::NoValueDouble : static_cast<double>(value);
}

} // namespace

namespace deformation_modulus {

std::shared_ptr<QStringList> EMethodNames()
{
    static const std::shared_ptr<QStringList> names =
        std::make_shared<QStringList>(QStringList{QStringLiteral("代表N値より"), QStringLiteral("直接指定-参照値")});
    return names;
}

TResultEColumn::TResultEColumn(TBasicCalcData* owner, const QString& name, int offset)
    : TBasicResultColumn(owner, QStringLiteral("result_e"), name, EMethodNames(), offset)
{
}

std::shared_ptr<TBasicColumn> TResultEColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TResultEColumn>(owner, *this);
}

} // namespace deformation_modulus

// --- row ------------------------------------------------------------------

TDeformationModulusECalcData::TDeformationModulusECalcData(TBasicCalcObject* parent,
                                                           TDeformationModulusECalcObject* settings, const QString& tag)
    : TBasicDeformationModulusCalcData(parent, kRowTag, tag)
{
    SetSoilTypeValue(ecSoilType::soil);
    BuildColumns(settings, {});
}

TDeformationModulusECalcData::TDeformationModulusECalcData(TBasicCalcObject* parent,
                                                           const TDeformationModulusECalcData& source)
    : TBasicDeformationModulusCalcData(parent, source)
{
}

TDeformationModulusECalcData::~TDeformationModulusECalcData() = default;

void TDeformationModulusECalcData::BuildColumns(TDeformationModulusECalcObject* settings,
                                                const std::vector<std::shared_ptr<TBasicColumn>>& keep)
{
    int method = quarn::NoValueInt;
    if (!settings || settings->GetCalcByNValue()) {
        if (!RestoreColumn(QStringLiteral("by_n_value"), keep))
            AddColumn(std::make_shared<TByNValueColumn>(this, QStringLiteral("代表N値より"), false));
        if (settings)
            if (auto* column = dynamic_cast<TByNValueColumn*>(GetColumn(GetColumnCount() - 1))) {
                column->SetCoefficient(intToReal(settings->GetNValueCoefficient()));
                column->SetAdd(intToReal(settings->GetNValueAddition()));
            }
        method = 0;
    }
    if (settings && settings->GetUser()) {
        if (!RestoreColumn(QStringLiteral("by_user"), keep))
            AddColumn(std::make_shared<TByUserColumn>(this, QStringLiteral("直接指定-参照値")));
        if (quarn::IsNoValue(method))
            method = 1;
    }
    const int offset = GetColumnCount() == 1 ? -1 : 0;
    auto result = std::make_shared<TResultEColumn>(this, QStringLiteral("変形係数E"), offset);
    AddColumn(result);
    if (!quarn::IsNoValue(method))
        result->SetSelectedIndex(method, false);
}

void TDeformationModulusECalcData::RebuildColumns(TBasicDeformationModulusCalcObject* object)
{
    auto* settings = dynamic_cast<TDeformationModulusECalcObject*>(object);
    std::vector<std::shared_ptr<TBasicColumn>> keep;
    if (settings && settings->GetCalcByNValue())
        KeepColumn(QStringLiteral("by_n_value"), keep);
    if (settings && settings->GetUser())
        KeepColumn(QStringLiteral("by_user"), keep);
    ClearColumns();
    BuildColumns(settings, keep);
}

std::shared_ptr<TBasicColumn> TDeformationModulusECalcData::CreateColumn(quarn::TXmlNode* element,
                                                                         const QString& classKey, const QString& name)
{
    if (classKey == u"result_e") {
        const int offset = GetColumnCount() == 1 ? -1 : 0;
        auto column = std::make_shared<TResultEColumn>(this, name, offset);
        if (!column->LoadElement(element))
            return {};
        return column;
    }
    return TBasicDeformationModulusCalcData::CreateColumn(element, classKey, name);
}

std::shared_ptr<TBasicDeformationModulusCalcData> TDeformationModulusECalcData::Clone(TBasicCalcObject* parent) const
{
    return std::make_shared<TDeformationModulusECalcData>(parent, *this);
}

TResultEColumn* TDeformationModulusECalcData::GetResultEColumn() const
{
    return dynamic_cast<TResultEColumn*>(GetResultColumn());
}

// --- object ---------------------------------------------------------------

TDeformationModulusECalcObject::TDeformationModulusECalcObject(TBasicCalc* parent)
    : TBasicDeformationModulusCalcObject(parent, QStringLiteral("deformation_modulus_E"), QStringLiteral("変形係数E")),
      coefficient_(QStringLiteral("n_value_coefficient"), 700), addition_(QStringLiteral("n_value_addition"), 0)
{
    ApplyCompliantStandard(GetCurrentOptions().GetCompliantStandard());
}

TDeformationModulusECalcObject::TDeformationModulusECalcObject(TBasicCalc* parent,
                                                               const TDeformationModulusECalcObject& source)
    : TBasicDeformationModulusCalcObject(parent, source), coefficient_(source.coefficient_), addition_(source.addition_)
{
}

TDeformationModulusECalcObject::~TDeformationModulusECalcObject() = default;

bool TDeformationModulusECalcObject::ReadXml(quarn::TXmlNode* element)
{
    return TBasicDeformationModulusCalcObject::ReadXml(element) && coefficient_.Load(element, false) &&
           addition_.Load(element, false);
}

bool TDeformationModulusECalcObject::WriteXml(quarn::TXmlNode* element)
{
    return TBasicDeformationModulusCalcObject::WriteXml(element) && coefficient_.Save(element) &&
           addition_.Save(element);
}

bool TDeformationModulusECalcObject::BuildColumnNames()
{
    TDeformationModulusECalcData row(nullptr, this, QString());
    return row.ListColumnNames(*GetColumnNames());
}

std::shared_ptr<TBasicCalcObject> TDeformationModulusECalcObject::Clone(TBasicCalc* parent) const
{
    return std::make_shared<TDeformationModulusECalcObject>(parent, *this);
}

bool TDeformationModulusECalcObject::FillMethodItem(QStringList& methods)
{
    TDeformationModulusECalcData row(nullptr, this, QString());
    TResultEColumn* column = row.GetResultEColumn();
    if (!column)
        return false;
    methods = *column->GetMethodNames();
    return true;
}

bool TDeformationModulusECalcObject::IsMethodEnabled(const QString& method)
{
    if (method == u"代表N値より")
        return GetCalcByNValue();
    if (method == u"直接指定-参照値")
        return GetUser();
    return false;
}

QString TDeformationModulusECalcObject::GetDataElementName() const
{
    return kRowTag;
}

std::shared_ptr<TBasicDeformationModulusCalcData> TDeformationModulusECalcObject::CreateData()
{
    return std::make_shared<TDeformationModulusECalcData>(this, this, kRowTag);
}

std::shared_ptr<TBasicDeformationModulusCalcData> TDeformationModulusECalcObject::LoadData(quarn::TXmlNode* element)
{
    auto row = std::make_shared<TDeformationModulusECalcData>(this, this, kRowTag);
    if (!row->LoadElement(element))
        return {};
    return row;
}

void TDeformationModulusECalcObject::SetMethods(ecCompliantStandard standard, bool byNValue, bool byUser,
                                                int32_t coefficient, int32_t addition, bool rockCalc)
{
    TSheetChangeScope scope(GetParent());
    bool changed = false;
    if (coefficient_.GetValue() != coefficient) {
        coefficient_ = coefficient;
        changed = true;
    }
    if (addition_.GetValue() != addition) {
        addition_ = addition;
        changed = true;
    }
    if (changed)
        MarkDocumentModified();
    TBasicDeformationModulusCalcObject::SetMethods(changed, standard, byNValue, byUser, true, rockCalc);
}

void TDeformationModulusECalcObject::ApplySettingsFrom(const TDeformationModulusECalcObject& other)
{
    if (&other == this)
        return;
    SetMethods(other.GetCompliantStandard(), other.GetCalcByNValue(), other.GetUser(), other.GetNValueCoefficient(),
               other.GetNValueAddition(), other.GetRockCalc());
}

// --- sheet ----------------------------------------------------------------

namespace {

const TCalcReactions& reactions()
{
    static const TCalcReactions table = DeformationReactions({QStringLiteral("代表N値")});
    return table;
}

} // namespace

TDeformationModulusECalc::TDeformationModulusECalc() : TCalcSheetOf(QStringLiteral("deformation_modulus_E"), QStringLiteral("変形係数(E)"), QStringLiteral("変形係数E"), 9, reactions()) {}

TDeformationModulusECalcObject* TDeformationModulusECalc::GetEObject(int index) const
{
    return dynamic_cast<TDeformationModulusECalcObject*>(GetObject(index));
}

std::shared_ptr<TBasicCalc> CreateDeformationModulusECalc()
{
    return std::make_shared<TDeformationModulusECalc>();
}

} // namespace calc
