/*
 * Gives a project's options their starting values and unit labels, and moves them to and from the
 * archive entry options.xml through the document passed in. Reading loads each parameter from the
 * entry's tree, then writes the result into a scratch node to see whether the stored text
 * survived. Writing builds the whole tree first and hands it to the document only when every
 * parameter was saved.
 */
#include "document/Documentoptions.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"

// The key strings are also the element names in options.xml, so a renamed key no longer finds the
// value in a stored project. These defaults can differ from the fallback for unknown text: a new
// project has construction, while an unknown standard reads as unknown.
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

// Assigning a fresh object also empties the load warnings.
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
    // Automatic falls to the second label, so it shows the same unit as meter although the two
    // compare as unequal.
    return GetPermeabilityUnit() == ecPermeabilityUnit::centimeter ? QStringLiteral("cm/秒") : QStringLiteral("m/秒");
}

namespace {

// A stored text that is not what the value it read as is stored as (a name
// outside the table, a number, a misspelling) is named in a warning: the
// option changed, and the user should know which and to what.
void noteUnreadValue(quarn::param::TBasicParam& param, quarn::TXmlNode* root, QStringList& warnings)
{
    const quarn::TXmlNode* stored = root->FindChild(param.GetKey());
    if (!stored)
        return;
    // The scratch node shows how the loaded value would be stored: "g/cm3" is not in the density
    // table, reads as Mg_m3 and comes back as "Mg/m^3", so it is named.
    quarn::TXmlNode written;
    if (!param.Save(&written))
        return;
    const quarn::TXmlNode* back = written.FindChild(param.GetKey());
    // A difference in case alone is not reported.
    if (!back || back->text.compare(stored->text, Qt::CaseInsensitive) == 0)
        return;
    warnings.append(QStringLiteral("options.xml の %1 の値「%2」は読めないため「%3」として読み込みました")
                        .arg(param.GetKey(), stored->text.left(100), back->text));
}

} // namespace

bool TDocumentOptions::ReadXml(TDataManager* document)
{
    if (!document)
        return false;
    quarn::TXmlData xml;
    quarn::TXmlNode* root =
        document->ReadXmlEntry(QString(), QStringLiteral("options.xml"), xml, QStringLiteral("root"));
    // Returning before the clear keeps the earlier warnings along with the values.
    if (!root)
        return false;
    // No single value can fail the load; one that does not read is named in
    // the load warnings.
    loadWarnings_.clear();
    quarn::param::TBasicParam* params[] = {
        &compliantStandard_,      &roundMethod_,      &sptLengthMm_,         &densityUnit_,
        &deformationModulusUnit_, &permeabilityUnit_, &shearResistanceName_, &punctuation_};
    for (quarn::param::TBasicParam* param : params) {
        param->Load(root, false);
        // Must follow the load, because it compares the stored text with the value now held.
        noteUnreadValue(*param, root, loadWarnings_);
    }
    return true;
}

bool TDocumentOptions::WriteXml(TDataManager* document)
{
    if (!document)
        return false;
    quarn::TXmlData xml(true);
    quarn::TXmlNode* root = xml.GetRoot()->AddChild(QStringLiteral("root"));
    // The first failed save ends the chain, and the archive entry is then left untouched.
    const bool written = compliantStandard_.Save(root) && roundMethod_.Save(root) && sptLengthMm_.Save(root) &&
                         densityUnit_.Save(root) && deformationModulusUnit_.Save(root) &&
                         permeabilityUnit_.Save(root) && shearResistanceName_.Save(root) && punctuation_.Save(root);
    if (!written)
        return false;
    return document->WriteXmlEntry(QString(), QStringLiteral("options.xml"), xml);
}

// Load warnings take no part in the comparison.
bool TDocumentOptions::operator==(const TDocumentOptions& other) const
{
    return GetCompliantStandard() == other.GetCompliantStandard() && GetRoundMethod() == other.GetRoundMethod() &&
           GetSptLengthMm() == other.GetSptLengthMm() && GetDensityUnit() == other.GetDensityUnit() &&
           GetDeformationModulusUnit() == other.GetDeformationModulusUnit() &&
           GetPermeabilityUnit() == other.GetPermeabilityUnit() &&
           GetShearResistanceName() == other.GetShearResistanceName() && GetPunctuation() == other.GetPunctuation();
}
