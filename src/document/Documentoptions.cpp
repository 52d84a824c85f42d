#include "document/Documentoptions.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"

TDocumentOptions::TDocumentOptions()
    : compliantStandard_(QStringLiteral("compliant_standard"), ecCompliantStandard::construction),
      roundMethod_(QStringLiteral("round_method"), quarn::ecRoundMethod::rounding),
      sptLengthMm_(QStringLiteral("spt_length_mm"), true),
      densityUnit_(QStringLiteral("density_unit"), quarn::ecDensityUnit::Mg_m3),
      deformationModulusUnit_(QStringLiteral("deformation_modulus_unit"), quarn::ecPressureUnit::MN_m2),
      permeabilityUnit_(QStringLiteral("permeability_unit"), ecPermeabilityUnit::meter),
      shearResistanceName_(QStringLiteral("shear_resistance_name"), ecShearResistanceName::shear_resistance_angle),
      punctuation_(QStringLiteral("punctuation"), ecPunctuation::japanese)
{
}

void TDocumentOptions::Reset()
{
    *this = TDocumentOptions();
}

QString TDocumentOptions::GetDeformationModulusUnitText() const
{
    return GetDeformationModulusUnit() == quarn::ecPressureUnit::kN_m2 ? QStringLiteral("kN/㎡")
                                                                       : QStringLiteral("MN/㎡");
}

QString TDocumentOptions::GetPermeabilityUnitText() const
{
    return GetPermeabilityUnit() == ecPermeabilityUnit::centimeter ? QStringLiteral("cm/秒") : QStringLiteral("m/秒");
}

bool TDocumentOptions::ReadXml(TDataManager* document)
{
    if (!document)
        return false;
    quarn::TXmlData xml;
    quarn::TXmlNode* root =
        document->ReadXmlEntry(QString(), QStringLiteral("options.xml"), xml, QStringLiteral("root"));
    if (!root)
        return false;
    // No single value can fail the load.
    compliantStandard_.Load(root, false);
    roundMethod_.Load(root, false);
    sptLengthMm_.Load(root, false);
    densityUnit_.Load(root, false);
    deformationModulusUnit_.Load(root, false);
    permeabilityUnit_.Load(root, false);
    shearResistanceName_.Load(root, false);
    punctuation_.Load(root, false);
    return true;
}

bool TDocumentOptions::WriteXml(TDataManager* document)
{
    if (!document)
        return false;
    quarn::TXmlData xml(true);
    quarn::TXmlNode* root = xml.GetRoot()->AddChild(QStringLiteral("root"));
    const bool written = compliantStandard_.Save(root) && roundMethod_.Save(root) && sptLengthMm_.Save(root) &&
                         densityUnit_.Save(root) && deformationModulusUnit_.Save(root) &&
                         permeabilityUnit_.Save(root) && shearResistanceName_.Save(root) && punctuation_.Save(root);
    if (!written)
        return false;
    return document->WriteXmlEntry(QString(), QStringLiteral("options.xml"), xml);
}

bool TDocumentOptions::operator==(const TDocumentOptions& other) const
{
    return GetCompliantStandard() == other.GetCompliantStandard() && GetRoundMethod() == other.GetRoundMethod() &&
           GetSptLengthMm() == other.GetSptLengthMm() && GetDensityUnit() == other.GetDensityUnit() &&
           GetDeformationModulusUnit() == other.GetDeformationModulusUnit() &&
           GetPermeabilityUnit() == other.GetPermeabilityUnit() &&
           GetShearResistanceName() == other.GetShearResistanceName() && GetPunctuation() == other.GetPunctuation();
}
