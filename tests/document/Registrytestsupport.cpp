/*
 * Sets up what document tests need and puts global state back afterwards. LoadingDocument and the
 * table factory both replace something global, so each has its undoing step: the destructor and
 * RemoveTableFactory. Test-data objects keep their own count but draw rebuilt counts and used
 * tests from two maps shared by the whole process. Fill those maps after InstallTableFactory,
 * since installing empties them. Watchers and test-data objects both append to calls(), which lets
 * a test check the order of events across objects.
 */
#include "Registrytestsupport.h"

#include "dataio/Xmldocument.h"
#include "dataio/Zipfileio.h"
#include "document/Site.h"

#include <array>

namespace doctest {

// Keeps the pairs in the order given and checks neither depths nor ids, so the caller must list
// boundaries as the test wants them.
std::vector<quarn::TDepthIntObject> Records(const std::vector<std::pair<int32_t, double>>& pairs)
{
    std::vector<quarn::TDepthIntObject> records;
    for (const auto& [layerId, lower] : pairs) {
        quarn::TDepthIntObject record;
        record.Value = layerId;
        record.Depth = Depth(lower);
        records.push_back(record);
    }
    return records;
}

int32_t NewLayerId()
{
    return GetCurrentDataManager()->GetStrataRegistry()->GetLayerManager().AddLayer()->GetId();
}

LoadingDocument::LoadingDocument()
{
    holder_.Make(true);
}

LoadingDocument::~LoadingDocument()
{
    // The held document is released first, then the default one is made current, whichever was
    // current before construction; nesting two of these does not bring the outer one back.
    holder_.Release();
    SetCurrentDataManager(GetDefaultDataManager());
}

bool LoadingDocument::PutEntry(const QString& folder, const QString& name, const QString& text)
{
    quarn::TXmlData xml;
    return xml.Parse(text, quarn::XmlEncodingUtf8) && holder_.Get()->WriteXmlEntry(folder, name, xml);
}

bool WriteZip(const QString& path, const TZipEntries& entries)
{
    quarn::TZipFileIo zip;
    for (const auto& [name, content] : entries) {
        // The first entry that fails ends the work before Save, so no file is saved from a partial
        // list.
        if (!zip.WriteEntry(name, content, false))
            return false;
    }
    return zip.Save(path, false);
}

TZipEntries ZipEntriesOf(const QString& path, const QString& replaced, const QByteArray* content)
{
    TZipEntries entries;
    for (const QString& name : EntryNames(path)) {
        // A replacement keeps its place: a, b, c with b replaced stays a, b, c, and null content
        // gives a, c. A name not in the archive is not added.
        if (name == replaced) {
            if (content)
                entries.emplace_back(name, *content);
            continue;
        }
        entries.emplace_back(name, EntryBytes(path, name));
    }
    return entries;
}

RefWatcher::RefWatcher(std::string name, int32_t watchedId)
    : TBasicIdParamedData(QStringLiteral("watcher")), ref(this, QStringLiteral("watched"), watchedId, false),
      name_(std::move(name))
{
}

bool RefWatcher::OnChange(int kind, int, TBaseIdRefObject*)
{
    // Only kind 3 leaves a note. onGone runs first, so whatever it logs stands ahead of the
    // ".gone" entry.
    if (kind == 3) {
        if (onGone)
            onGone();
        calls().push_back(name_ + ".gone");
    }
    return true;
}

namespace {

// The position is the code, with slot 0 filled so that no offset is needed: code 3 gives
// particle_density_data_object. Reordering entries changes the element names in the XML.
constexpr std::array<const char16_t*, 49> kElementNames{
    u"",
    u"wet_density_data_object",
    u"dry_density_data_object",
    u"particle_density_data_object",
    u"water_content_ratio_data_object",
    u"void_ratio_data_object",
    u"saturation_data_object",
    u"stone_content_data_object",
    u"gravel_content_data_object",
    u"sand_content_data_object",
    u"silt_content_data_object",
    u"cray_content_data_object",
    u"fifty_percent_size_data_object",
    u"fine_fraction_content_data_object",
    u"liquid_limit_data_object",
    u"plastic_limit_data_object",
    u"plasticity_index_data_object",
    u"shrinkage_limit_data_object",
    u"shrinkage_ratio_data_object",
    u"potential_of_soil_water_data_object",
    u"volume_water_content_data_object",
    u"minimum_density_data_object",
    u"maximum_density_data_object",
    u"minimum_void_ratio_data_object",
    u"maximum_void_ratio_data_object",
    u"relative_density_data_object",
    u"ph_data_object",
    u"electrical_conductivity_data_object",
    u"ignition_loss_data_object",
    u"inorganic_carbon_content_data_object",
    u"total_content_data_object",
    u"organic_carbon_content_data_object",
    u"soluble_na_content_data_object",
    u"soluble_k_content_data_object",
    u"soluble_ca_content_data_object",
    u"soluble_mg_content_data_object",
    u"soluble_cl_content_data_object",
    u"soluble_so4_content_data_object",
    u"compression_index_data_object",
    u"consolidation_yield_stress_data_object",
    u"unconfined_compression_strength_data_object",
    u"failure_strain_data_object",
    u"deformation_modulus_e50_data_object",
    u"sensitivity_ratio_data_object",
    u"coefficient_of_permeability_data_object",
    u"maximum_dry_density_data_object",
    u"optimum_moisture_content_data_object",
    u"corn_index_data_object",
    u"cbr_data_object",
};

} // namespace

QString TableElementName(int32_t code)
{
    // The range is tested before the cast, as a negative code would become a huge index.
    return code >= 1 && code <= 48 ? QString::fromUtf16(kElementNames[static_cast<size_t>(code)]) : QString();
}

TableTestData::TableTestData(int32_t code)
    : TBasicTestDataObject(TableElementName(code), QStringLiteral("test_data_object")),
      type_(QStringLiteral("type"), static_cast<test_data::ecTestDataType>(code)),
      values_(QStringLiteral("value_count"), 0)
{
}

std::shared_ptr<TBasicTestDataObject> TableTestData::Clone() const
{
    return std::make_shared<TableTestData>(*this);
}

void TableTestData::RebuildTestData()
{
    // Logged before the look-up, so a rebuild shows even when the map has no entry for the code.
    calls().push_back("testdata.Rebuild(" + std::to_string(GetTestDataType()) + ")");
    auto found = SourceValues().find(GetTestDataType());
    if (found != SourceValues().end())
        values_ = found->second;
}

bool TableTestData::UsesTest(const TBasicDocumentTest* test) const
{
    // Tests are compared by address and never dereferenced; find, unlike operator[], adds no entry
    // for an unknown code.
    auto found = SourceTests().find(GetTestDataType());
    return found != SourceTests().end() && found->second == test;
}

void TableTestData::RemoveTestDataOf(TSite* site)
{
    // A null site is logged as 0. The count drops to zero whichever site is passed.
    calls().push_back("testdata.RemoveTestDataOf(" + std::to_string(GetTestDataType()) + "," +
                      std::to_string(site ? site->GetId() : 0) + ")");
    values_ = 0;
}

bool TableTestData::ReadXml(quarn::TXmlNode* element)
{
    // The count is read only once the type has loaded.
    return type_.Load(element, true) && values_.Load(element, false);
}

bool TableTestData::WriteXml(quarn::TXmlNode* element)
{
    return type_.Save(element) && values_.Save(element);
}

std::map<int32_t, int>& SourceValues()
{
    static std::map<int32_t, int> values;
    return values;
}

std::map<int32_t, const TBasicDocumentTest*>& SourceTests()
{
    static std::map<int32_t, const TBasicDocumentTest*> tests;
    return tests;
}

void InstallTableFactory()
{
    SourceValues().clear();
    SourceTests().clear();
    SetTestDataFactory([](int32_t code) { return std::make_shared<TableTestData>(code); });
}

void RemoveTableFactory()
{
    // Clearing the maps as well keeps pointers to one test's objects from reaching the next.
    SetTestDataFactory({});
    SourceValues().clear();
    SourceTests().clear();
}

} // namespace doctest
