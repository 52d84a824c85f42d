/*
 * Builds the test kinds and the document state that the organize tests run on. Each test kind
 * describes itself in three overrides (columns, data keys, value formats) that must agree on the
 * key texts. LinesTest makes LinesData rows, whose value access goes through one index mapping
 * that depends on the current sub-line. The OrganizeTest constructor renews the default document
 * before the helpers add sites, samples and rows, while FactoryScope swaps an entry of the shared
 * factory registry for its own lifetime.
 */
#include "Organizetestsupport.h"

#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Organizeinstall.h"

namespace orgtest {

namespace {

class InstallFramework : public ::testing::Environment {
public:
    void SetUp() override { organize::InstallOrganizeFramework(); }
};

// Initialised with the other globals, so the environment is registered before RUN_ALL_TESTS
// starts. GoogleTest owns the object and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new InstallFramework);

} // namespace

WaterShapeTest::WaterShapeTest()
    : TSimpleTest(QStringLiteral("water_content_test"), QStringLiteral("含水比試験"), QStringLiteral("A1203"),
                  QStringLiteral("water_content_data"), QStringLiteral("含水比試験"))
{
}

bool WaterShapeTest::BuildTestColumns()
{
    // The one decimal given here matches the digits in DefineValueFormats; change both together.
    AddValueColumn(QStringLiteral("含水比"), QStringLiteral("water_content"), organize::ColumnFixFloat, 1, false)
        ->SetUnitAndAxis(QStringLiteral("%"), 0, 100, 10, false, false);
    return true;
}

bool WaterShapeTest::BuildDataKeys()
{
    BeginDataKeys();
    GetDataKeys().AddKey(QStringLiteral("water_content"));
    EndDataKeys();
    return true;
}

bool WaterShapeTest::DefineValueFormats(organize::TSimpleData* row)
{
    row->DefineValueFormat(QStringLiteral("water_content"), 3, 1, 0);
    return true;
}

std::shared_ptr<organize::TBasicTest> WaterShapeTest::Clone() const
{
    return std::make_shared<WaterShapeTest>(*this);
}

bool WaterShapeTest::TakeInRows(const TTakeInBrought& brought)
{
    return TakeInValueFromOriginals(QStringLiteral("平均値w"), kWater, brought);
}

// ---------------------------------------------------------------------------

int LinesData::PhysicalIndex(int valueIndex) const
{
    const int line = GetSubLine();
    if (line == 0)
        return valueIndex;
    // Line 0 holds 9 values (5 common, value, line_reject, reject,
    // comment); every further line appends its two.
    if (valueIndex != LinesTest::kValue && valueIndex != LinesTest::kLineReject)
        return -1;
    return 9 + (line - 1) * 2 + (valueIndex - LinesTest::kValue);
}

// Gives an empty value when the position has no slot on this line or the row does not hold that
// many values.
quarn::TValiant LinesData::GetValue(int valueIndex) const
{
    const int index = PhysicalIndex(valueIndex);
    if (index < 0 || index >= static_cast<int>(Values().size()))
        return quarn::TValiant();
    return Values()[static_cast<size_t>(index)].GetValue();
}

// A write without a slot is dropped silently; the row is never extended here, so its values must
// exist beforehand.
void LinesData::SetValue(int valueIndex, const quarn::TValiant& value)
{
    const int index = PhysicalIndex(valueIndex);
    if (index >= 0 && index < static_cast<int>(Values().size()))
        Values()[static_cast<size_t>(index)].SetValue(value);
}

// Reads through GetValue, so the answer belongs to the current sub-line. An empty flag counts as
// not rejected.
bool LinesData::IsRejected() const
{
    const quarn::TValiant flag = GetValue(LinesTest::kLineReject);
    return !flag.IsEmpty() && flag.GetRaw() != 0;
}

// Keeps the row a LinesData; a copy as plain TSimpleData would lose the per-line mapping.
std::shared_ptr<organize::TSimpleData> LinesData::Clone(organize::TBasicTest* owner) const
{
    return std::make_shared<LinesData>(owner, *this);
}

LinesTest::LinesTest(int32_t valueKind, int digits, int secondDigits)
    : TSimpleTest(QStringLiteral("triaxial_compression_test"), QStringLiteral("三軸圧縮試験"), QStringLiteral("B0521"),
                  QStringLiteral("triaxial_compression_data"), QStringLiteral("三軸圧縮試験")),
      valueKind_(valueKind), digits_(digits), secondDigits_(secondDigits)
{
}

// The order matters: kValue (5) and kLineReject (6) follow it, and PhysicalIndex relies on the two
// being adjacent.
bool LinesTest::BuildTestColumns()
{
    AddColumn(QStringLiteral("値"), QStringLiteral("value"), organize::ColumnReal, false);
    AddColumn(QStringLiteral("供試体棄却"), QStringLiteral("line_reject"), organize::ColumnCheck, false);
    return true;
}

bool LinesTest::BuildDataKeys()
{
    BeginDataKeys();
    GetDataKeys().AddKey(QStringLiteral("value"));
    GetDataKeys().AddKey(QStringLiteral("line_reject"));
    EndDataKeys();
    return true;
}

bool LinesTest::DefineValueFormats(organize::TSimpleData* row)
{
    row->DefineValueFormat(QStringLiteral("value"), valueKind_, digits_, secondDigits_);
    row->DefineValueFormat(QStringLiteral("line_reject"), 1, 0, 0);
    return true;
}

std::shared_ptr<organize::TBasicTest> LinesTest::Clone() const
{
    return std::make_shared<LinesTest>(*this);
}

// Rows must be LinesData here, otherwise GetValue, SetValue and IsRejected would ignore the
// sub-line.
std::shared_ptr<organize::TSimpleData> LinesTest::MakeRow()
{
    return std::make_shared<LinesData>(this, GetRowElementName(), GetRowTag());
}

// ---------------------------------------------------------------------------

KeyedTest::KeyedTest(const QString& code, const QString& element, const QStringList& keys)
    : TSimpleTest(element, element, code, element + QStringLiteral("_data"), QStringLiteral("tag")), keys_(keys)
{
}

bool KeyedTest::BuildTestColumns()
{
    // Each key also serves as the column's title, and keys_ drives all three overrides, so they
    // cannot drift apart.
    for (const QString& key : keys_)
        AddValueColumn(key, key, organize::ColumnFixFloat, 2, false);
    return true;
}

bool KeyedTest::BuildDataKeys()
{
    BeginDataKeys();
    for (const QString& key : keys_)
        GetDataKeys().AddKey(key);
    EndDataKeys();
    return true;
}

bool KeyedTest::DefineValueFormats(organize::TSimpleData* row)
{
    for (const QString& key : keys_)
        row->DefineValueFormat(key, 3, 2, 0);
    return true;
}

std::shared_ptr<organize::TBasicTest> KeyedTest::Clone() const
{
    return std::make_shared<KeyedTest>(*this);
}

TTestFactory KeyedTest::Factory(const QString& code, const QString& element, const QStringList& keys)
{
    // Captures copies, so the factory may outlive the arguments; each call makes a new,
    // independent test.
    return [code, element, keys]() -> std::shared_ptr<organize::TBasicTest> {
        return std::make_shared<KeyedTest>(code, element, keys);
    };
}

// ---------------------------------------------------------------------------

FactoryScope::FactoryScope(int32_t foldedKind, TTestFactory factory)
    : kind_(foldedKind), previous_(TOrganizeManager::GetTestFactory(foldedKind))
{
    // previous_ was read in the initialiser list, before this call replaces the entry. Scopes
    // nested on one kind must end in reverse order to restore the right factory.
    TOrganizeManager::RegisterTestFactory(foldedKind, std::move(factory));
}

FactoryScope::~FactoryScope()
{
    TOrganizeManager::RegisterTestFactory(kind_, previous_);
}

// The default manager object stays the same and only takes over the content, so it is still the
// one GetDefaultDataManager returned. The fresh manager is handed over before the holder releases.
void RenewDefaultDocument()
{
    TDataManager* target = GetDefaultDataManager();
    TDataManagerHolder holder;
    TDataManager* fresh = holder.Make(false);
    target->TakeOver(*fresh);
    holder.Release();
}

quarn::TXmlNode* ParseElement(const QString& text, quarn::TXmlData& document)
{
    if (!document.Parse(text, quarn::XmlEncodingUtf8))
        return nullptr;
    quarn::TXmlNode* root = document.GetRoot();
    // Nodes of other kinds ahead of the first element are skipped. The result points into the
    // document's tree, so the document must outlive it; null also means that no element was found.
    for (int i = 0; i < root->GetCount(); ++i) {
        if (root->GetChild(i)->kind == quarn::XmlKindElement)
            return root->GetChild(i);
    }
    return nullptr;
}

QStringList ChildNames(quarn::TXmlNode* element)
{
    QStringList names;
    // The null check in the condition lets a failed ParseElement result be passed straight in,
    // giving an empty list.
    for (int i = 0; element && i < element->GetCount(); ++i) {
        if (element->GetChild(i)->kind == quarn::XmlKindElement)
            names.append(element->GetChild(i)->name);
    }
    return names;
}

quarn::TValiant Fix(const QString& text, int decimals)
{
    quarn::TFixFloat number(decimals);
    number.SetText(text);
    return quarn::TValiant(number);
}

OrganizeTest::OrganizeTest()
{
    organize::InstallOrganizeFramework();
    GetCurrentDataManager();
    // Fresh registries (the display settings outlive a Clear).
    RenewDefaultDocument();
    document()->Clear();
    organize()->ClearLoadWarnings();
    // Cleared last, so messages recorded during the steps above do not reach the test.
    pelorum::test::messages().clear();
}

void OrganizeTest::SetUp()
{
    // Checked here because ASSERT macros cannot be used in a constructor; a failure skips the test
    // body.
    ASSERT_TRUE(dir_.isValid());
    ASSERT_NE(organize(), nullptr);
}

void OrganizeTest::TearDown()
{
    // A test that makes another document current must switch back before it ends.
    EXPECT_EQ(GetCurrentDataManager(), document());
}

TSite* OrganizeTest::AddSite(const QString& name)
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    // Needs at least one project in the current document.
    TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
    site->SetName(name);
    return site;
}

TSampleId* OrganizeTest::AddSample(TSite* site, const QString& name, const QString& top, const QString& bottom)
{
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), name);
    sample->SetDepthRange(quarn::TDepth(top), quarn::TDepth(bottom), kNoValue);
    return sample;
}

organize::TSimpleData* OrganizeTest::AddRow(organize::TSimpleTest& test, TSampleId* sample)
{
    auto* row = static_cast<organize::TSimpleData*>(test.NewData());
    // The sample id has to be set first, since the refresh reads from the sample the row refers
    // to.
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    return row;
}

} // namespace orgtest
