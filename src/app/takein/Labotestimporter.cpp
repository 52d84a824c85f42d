#include "app/takein/Labotestimporter.h"

#include "app/takein/Deliveryplace.h"
#include "app/takein/Testfiletakein.h"
#include "boringlog/Groundtestindex.h"
#include "dataio/Errorlist.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Perfilemessages.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "exchange/Testdatasummary.h"
#include "organize/Basicdata.h"
#include "organize/Compactiontest.h"
#include "organize/Engineeringclassification.h"
#include "organize/Liquidplasticlimittest.h"
#include "organize/Organizemanager.h"
#include "organize/Particledensitytest.h"
#include "organize/Particlesizetest.h"
#include "organize/Roomcornindextest.h"
#include "organize/Roompermeabilitytest.h"
#include "organize/Sheartest.h"
#include "organize/Standintest.h"
#include "organize/Uniaxialcompressiontest.h"
#include "organize/Watercontenttest.h"
#include "organize/Wetdensitytest.h"
#include "platform/Messageservice.h"

#include <QFileInfo>

#include <algorithm>

namespace takein {

namespace {

TLaboTestRunners& runners()
{
    static TLaboTestRunners table;
    return table;
}

struct TItemKey {
    const char16_t* code;
    const char16_t* element;
    const char16_t* key;
};

// The item elements of each test and the column keys that receive them, as
// the organized tests name them ("optimum moisture content" with blanks and
// "tanpings" included).
const std::vector<TItemKey>& itemKeys()
{
    static const std::vector<TItemKey> table{
        {u"A1204", u"石分", u"stone"},
        {u"A1204", u"礫分", u"gravel"},
        {u"A1204", u"砂分", u"sand"},
        {u"A1204", u"シルト分", u"silt"},
        {u"A1204", u"粘土分", u"clay"},
        {u"A1204", u"最大粒径", u"max_size"},
        {u"A1204", u"均等係数", u"uc"},
        {u"A1204", u"D50", u"D50"},
        {u"A1204", u"D10", u"D10"},
        {u"A1205", u"液性限界", u"liquid_limit"},
        {u"A1205", u"塑性限界", u"plastic_limit"},
        {u"A1205", u"塑性指数", u"plasticity_index"},
        {u"B0051", u"地盤材料の分類名", u"ground_material_class"},
        {u"B0051", u"分類記号", u"classification_symbol"},
        {u"A1216", u"一軸圧縮強さ", u"unconfined_compression_strength"},
        {u"A1216", u"破壊ひずみ", u"failure_strain"},
        {u"B0560", u"せん断試験条件", u"test_method"},
        {u"B0560", u"せん断強さ_全応力", u"total_stress_regular_compression_c"},
        {u"B0560", u"せん断抵抗角_全応力", u"total_stress_regular_compression_f"},
        {u"B0560", u"せん断強さ_有効応力", u"effective_stress_regular_compression_c"},
        {u"B0560", u"せん断抵抗角_有効応力", u"effective_stress_regular_compression_f"},
        {u"A1210", u"締固め試験方法", u"test_method"},
        {u"A1210", u"最大乾燥密度", u"max_dry_density"},
        {u"A1210", u"最適含水比", u"optimum moisture content"},
        {u"A1228", u"コーン指数試験_突固め回数", u"tanpings"},
        {u"A1228", u"コーン指数qc", u"cone_index"},
        {u"A1218", u"透水係数", u"permeability"},
    };
    return table;
}

// The column of a general value in the row of the general test's code.
QString generalKey(const QString& code, int32_t kind)
{
    if (code == u"A1202")
        return QStringLiteral("density");
    if (code == u"A1203")
        return QStringLiteral("water_content");
    for (const TLaboGeneralItemDef& def : LaboGeneralItemDefs()) {
        if (def.kind == kind)
            return QString::fromUtf16(def.wetDensityKey);
    }
    return QString();
}

// Whether the test is of the class the code's rows belong to. The stand-in
// of a kind whose class is not installed takes the rows as well.
bool isOfClass(const QString& code, organize::TBasicTest* test)
{
    if (!test)
        return false;
    if (dynamic_cast<organize::TStandInTest*>(test))
        return true;
    if (code == u"A1225")
        return dynamic_cast<organize::TWetDensityTest*>(test);
    if (code == u"A1202")
        return dynamic_cast<organize::TParticleDensityTest*>(test);
    if (code == u"A1203")
        return dynamic_cast<organize::TWaterContentTest*>(test);
    if (code == u"A1204")
        return dynamic_cast<organize::TParticleSizeTest*>(test);
    if (code == u"A1205")
        return dynamic_cast<organize::TLiquidPlasticLimitTest*>(test);
    if (code == u"B0051")
        return dynamic_cast<organize::TEngineeringClassification*>(test);
    if (code == u"A1216")
        return dynamic_cast<organize::TUniaxialCompressionTest*>(test);
    if (code == u"B0560")
        return dynamic_cast<organize::TShearTest*>(test);
    if (code == u"A1210")
        return dynamic_cast<organize::TCompactionTest*>(test);
    if (code == u"A1228")
        return dynamic_cast<organize::TRoomCornIndexTest*>(test);
    if (code == u"A1218")
        return dynamic_cast<organize::TRoomPermeabilityTest*>(test);
    return false;
}

// The first child element of the name (the format reads only the first of
// a repeated element).
quarn::TXmlNode* firstChild(quarn::TXmlNode* parent, const QString& name)
{
    for (int i = 0; parent && i < parent->GetCount(); ++i) {
        quarn::TXmlNode* child = parent->GetChild(i);
        if (child->kind == quarn::XmlKindElement && child->name == name)
            return child;
    }
    return nullptr;
}

// Every child element of the name that carries a value, in file order: a
// list repeats a test once per specimen, and an exporter's all-empty block
// gives nothing wherever it stands.
std::vector<quarn::TXmlNode*> filledBlocks(quarn::TXmlNode* parent, const QString& name)
{
    std::vector<quarn::TXmlNode*> blocks;
    for (int i = 0; parent && i < parent->GetCount(); ++i) {
        quarn::TXmlNode* child = parent->GetChild(i);
        if (child->kind == quarn::XmlKindElement && child->name == name && HasFilledItem(child))
            blocks.push_back(child);
    }
    return blocks;
}

QString childText(quarn::TXmlNode* parent, const QString& name)
{
    const quarn::TXmlNode* child = firstChild(parent, name);
    return child ? child->text : QString();
}

// The list's site folder on the site's record when it has none and no other
// site of the project has it: the boring's folder, by which the delivery's
// folder take-in finds the site when its index names the boring otherwise.
void noteTestFolder(TDataManager* document, const TSite* site, const QString& folderName)
{
    const QString folder = folderName.trimmed();
    TOriginalManager* originals = document->GetOriginalManager();
    original::TSite* record = site ? originals->FindBoring(site->GetId()) : nullptr;
    if (!record && site)
        record = originals->FindSiteRecord(site->GetId());
    const original::TProject* project = site ? originals->FindProject(site->GetProjectId()) : nullptr;
    if (!record || !project || !record->GetTestFolder().isEmpty() || !IsPlainFolderName(folder) ||
        FindRecordOfFolder(project, folder))
        return;
    record->SetTestFolder(folder);
}

// An item's line in the message of what was not taken in: its name and
// what it holds ("透水試験方法: 変水位"), the name alone for a group.
QString itemLine(const QString& name, const quarn::TXmlNode* item)
{
    const QString text = item->text.trimmed();
    return text.isEmpty() ? name : QString(name + QStringLiteral(": ") + text);
}

bool hasValue(const quarn::TXmlNode* element)
{
    return element->kind == quarn::XmlKindElement && (!element->text.trimmed().isEmpty() || HasFilledItem(element));
}

// "その他" gives an item of the list's own naming: "項目名" and "試験値".
void noteOtherBlock(quarn::TXmlNode* block, QStringList& lines)
{
    const QString name = childText(block, QStringLiteral("項目名")).trimmed();
    const QString value = childText(block, QStringLiteral("試験値")).trimmed();
    if (!name.isEmpty() || !value.isEmpty())
        lines.append(name.isEmpty() ? QString(QStringLiteral("その他: ") + value)
                                    : QString(QStringLiteral("その他 ") + name + QStringLiteral(": ") + value));
    for (int i = 0; i < block->GetCount(); ++i) {
        const quarn::TXmlNode* child = block->GetChild(i);
        if (child->name != u"項目名" && child->name != u"試験値" && hasValue(child))
            lines.append(itemLine(QStringLiteral("その他 ") + child->name, child));
    }
}

QString codeOfKind(int32_t kind)
{
    for (const TLaboTestDef& def : LaboTestDefs()) {
        if (def.kind == kind)
            return QString::fromUtf16(def.code);
    }
    return QString();
}

} // namespace

void SetLaboTestRunners(const TLaboTestRunners& table)
{
    runners() = table;
}

const TLaboTestRunners& GetLaboTestRunners()
{
    return runners();
}

const std::vector<TLaboGeneralItemDef>& LaboGeneralItemDefs()
{
    static const std::vector<TLaboGeneralItemDef> table{
        {LaboItemWetDensity, u"湿潤密度", u"湿潤密度", u"wet_density"},
        {LaboItemDryDensity, u"乾燥密度", u"乾燥密度", u"dry_density"},
        {LaboItemParticleDensity, u"土粒子密度", u"土粒子の密度", u"density"},
        {LaboItemWaterContent, u"自然含水比", u"自然含水比", u"water_content"},
        {LaboItemVoidRatio, u"間隙比", u"間隙比", u"void_ratio"},
        {LaboItemSaturation, u"飽和度", u"飽和度", u"saturation"},
    };
    return table;
}

const std::vector<TLaboTestDef>& LaboTestDefs()
{
    static const std::vector<TLaboTestDef> table{
        {LaboItemParticleSize, u"A1204", u"粒度", u"粒度"},
        {LaboItemConsistency, u"A1205", u"コンシステンシー特性", u"液塑性"},
        {LaboItemClassification, u"B0051", u"分類", u"地盤材料の分類"},
        {LaboItemConsolidation, u"A1217", u"圧密", u"圧密試験"},
        {LaboItemUnconfinedCompression, u"A1216", u"一軸圧縮", u"一軸圧縮試験"},
        {LaboItemShear, u"B0560", u"せん断", u"せん断試験"},
        {LaboItemCompaction, u"A1210", u"締固め", u"締固め試験"},
        {LaboItemCbr, u"A1211", u"CBR", u"CBR試験"},
        {LaboItemConeIndex, u"A1228", u"コーン指数", u"コーン指数"},
        {LaboItemRoomPermeability, u"A1218", u"透水", u"室内透水試験"},
    };
    return table;
}

QString LaboItemKey(const QString& code, const QString& itemElement)
{
    for (const TItemKey& row : itemKeys()) {
        if (code == row.code && itemElement == row.element)
            return QString::fromUtf16(row.key);
    }
    return QString();
}

bool HasFilledItem(const quarn::TXmlNode* testElement)
{
    // Exporters write groups of empty items, nested ones among them ("CBR"
    // holds "CBR試験" and "修正CBR試験" with empty items of their own): an
    // item counts only when some text stands in it or below it.
    std::vector<const quarn::TXmlNode*> pending;
    for (int i = 0; testElement && i < testElement->GetCount(); ++i)
        pending.push_back(testElement->GetChild(i));
    while (!pending.empty()) {
        const quarn::TXmlNode* node = pending.back();
        pending.pop_back();
        if (node->kind != quarn::XmlKindElement)
            continue;
        if (!node->text.trimmed().isEmpty())
            return true;
        for (int j = 0; j < node->GetCount(); ++j)
            pending.push_back(node->GetChild(j));
    }
    return false;
}

bool ImportSoilLaboTestList(const QString& path, TDataManager* document)
{
    if (!document)
        return false;
    TLaboTestImporter importer(document);
    const bool ok = importer.Import(path);
    if (!importer.NotTakenIn().isEmpty()) {
        TPerFileMessages::Show(QFileInfo(path).fileName() + QStringLiteral("の次の試験は取り込まれませんでした\n") +
                               importer.NotTakenIn().join(u'\n'),
                               TPerFileKind::Note);
    }
    return ok;
}

TLaboTestImporter::TLaboTestImporter(TDataManager* document) : document_(document) {}

// The list into the archive beside its project's other delivered files, as
// the folder's take-in keeps it ("BORING/TEST/<name>"): what identifies the
// delivery of a project that lists alone made. A held list of that name
// stays as it is (a list of another delivery joined by the survey name).
void keepList(TDataManager* document, const TSite* site, const QString& path)
{
    TOriginalManager* originals = document->GetOriginalManager();
    original::TProject* project = site ? originals->FindProject(site->GetProjectId()) : nullptr;
    const QString name = QFileInfo(path).fileName();
    if (!project || name.isEmpty() || name.contains(u'/'))
        return;
    const QString entry = DeliveredFileEntry(project, QStringLiteral("TEST/") + name);
    const quarn::TZipFileIo::TArchiveFile* held =
        document->GetArchive() ? document->GetArchive()->FindEntry(entry) : nullptr;
    if (held && held->state != quarn::TZipFileIo::deleted)
        return;
    if (!document->AddFileEntry(entry, path, true))
        return;
    // Deleted with its site while the record knows it, as a result table
    // the folder's take-in stored.
    original::TSite* record = originals->FindBoring(site->GetId());
    if (!record)
        record = originals->FindSiteRecord(site->GetId());
    if (record && record->GetResultTableXml().isEmpty())
        record->SetResultTableXml(name);
}

bool TLaboTestImporter::Import(const QString& path)
{
    if (!Load(path) || !Apply())
        return false;
    keepList(document_, site_, path);
    return true;
}

bool TLaboTestImporter::ReadHeader(const QString& path)
{
    quarn::TTestDataIndex summary;
    if (!quarn::LoadTestDataSummaryXml(path, summary, xml_))
        return false;
    project_ = nullptr;
    site_ = nullptr;
    TProjectSiteManager* projects = document_->GetProjectSiteManager();
    const QString surveyName = summary.survey_name.trimmed();
    const QString siteName = summary.site_name.trimmed();
    bool flag = false;
    // A list of a delivery taken in before joins its project and the site
    // its index names, by whatever name the list gives the survey (a
    // delivery that names none has a project named by its folder); any
    // other list goes by its names.
    TPart part;
    part.kind = ePartKind::list;
    part.path = path;
    part.surveyName = surveyName;
    part.folderName = summary.folder_name;
    part.siteName = siteName;
    const TDeliveryPlace place = FindPartPlace(document_, part);
    project_ = place.project;
    site_ = place.site;
    if (!project_ && !place.projectName.isEmpty())
        project_ = document_->FindOrAddProject(place.projectName, QString(), flag);
    if (project_ && !site_ && !siteName.isEmpty()) {
        site_ = projects->FindSiteByFoldedName(project_->GetId(), siteName);
        if (!site_) {
            flag = false;
            if (TGroundTestFolders::OfSheet(path, false).IsBoringFolder(summary.folder_name))
                site_ = document_->FindOrAddBoringSite(project_->GetId(), siteName, QString(), QString(), flag);
            else
                site_ = document_->FindOrAddSite(project_->GetId(), siteName, flag);
        }
    }
    if (!project_ || !site_) {
        const auto& wizard = runners().ProjectSiteWizard;
        TProject* project = project_;
        TSite* site = site_;
        if (!wizard || !wizard(document_, project, site) || !project || !site)
            return false;
        project_ = project;
        site_ = site;
    }
    noteTestFolder(document_, site_, summary.folder_name);
    return true;
}

bool TLaboTestImporter::Load(const QString& path)
{
    records_.clear();
    if (!document_ || !ReadHeader(path))
        return false;
    // A list the header was read from but whose tests cannot be is refused
    // with the file named (the wizard may have spoken before: the notice
    // starts after it).
    quarn::TRefusalNotice notice(path);
    quarn::TXmlNode* list = firstChild(xml_.GetRoot(), QStringLiteral("SOILTESTLIST"));
    if (!list)
        return notice.Tell(quarn::AddErrorMessage(QStringLiteral("'SOILTESTLIST'がありません")));
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* testElement = list->GetChild(i);
        if (testElement->kind != quarn::XmlKindElement || testElement->name != u"試験情報")
            continue;
        TLaboTestState record;
        if (!ReadSampleInfo(testElement, record)) {
            records_.clear();
            return notice.Tell(quarn::AddErrorMessage(QStringLiteral("試料情報は必須です")));
        }
        ReadItems(testElement, record);
        records_.push_back(std::move(record));
    }
    if (records_.empty())
        return notice.Tell(quarn::AddErrorMessage(QStringLiteral("'試験情報'がありません")));
    const auto& check = runners().CheckLaboTest;
    // A copy goes to the dialog, so that a cancel leaves the records whole.
    std::vector<TLaboTestState> checked = records_;
    if (!check || !check(site_->GetType() == ecSiteType::boring, checked))
        return false;
    records_ = std::move(checked);
    return true;
}

bool TLaboTestImporter::ReadSampleInfo(quarn::TXmlNode* testElement, TLaboTestState& record)
{
    quarn::TXmlNode* info = firstChild(testElement, QStringLiteral("試料情報"));
    if (!info)
        return false;
    const QString number = childText(info, QStringLiteral("試料番号"));
    const quarn::TDepth top(childText(info, QStringLiteral("上端深度")).trimmed());
    const quarn::TDepth bottom(childText(info, QStringLiteral("下端深度")).trimmed());
    TSampleId* sample = nullptr;
    if (!number.isEmpty() && site_)
        sample = FindSampleByRange(document_, site_->GetId(), number, top, bottom);
    record.SetSampleInfo(sample, number, top, bottom);
    return true;
}

void TLaboTestImporter::ReadItems(quarn::TXmlNode* testElement, TLaboTestState& record)
{
    std::vector<quarn::TXmlNode*> generals = filledBlocks(testElement, QStringLiteral("一般"));
    if (!generals.empty())
        record.furtherGeneral.assign(generals.begin() + 1, generals.end());
    if (quarn::TXmlNode* general = generals.empty() ? nullptr : generals.front()) {
        for (const TLaboGeneralItemDef& def : LaboGeneralItemDefs()) {
            quarn::TXmlNode* item = firstChild(general, QString::fromUtf16(def.element));
            if (item && !item->text.isEmpty())
                record.AddGeneralItem(QString::fromUtf16(def.name), def.kind, LaboStateNotCovered, item);
        }
        record.DecideGeneralTest();
        // Each general value is offered as held only where the row holds a
        // value there: a sheet's row without the water content takes the
        // list's, as the list before the sheet would have given it.
        const auto give = [&](int32_t kind, const QString& code) {
            for (TLaboTestItemState& item : record.generalItems) {
                if (kind == 0 || item.kind == kind) {
                    item.state = GetValueState(record.sample, code, generalKey(code, item.kind), item.element);
                    item.takeIn = item.state == LaboStateReadable;
                }
            }
        };
        const int32_t generalTest = record.generalTest;
        if (generalTest == LaboGeneralWetDensity)
            give(0, QStringLiteral("A1225"));
        if (generalTest == LaboGeneralParticleDensity || generalTest == LaboGeneralDensityAndWater)
            give(LaboItemParticleDensity, QStringLiteral("A1202"));
        if (generalTest == LaboGeneralWaterContent || generalTest == LaboGeneralDensityAndWater)
            give(LaboItemWaterContent, QStringLiteral("A1203"));
        // Only the wet density test takes every general value; the others
        // take their own one, and what else the block holds is named.
        for (int i = 0; i < general->GetCount(); ++i) {
            quarn::TXmlNode* child = general->GetChild(i);
            if (!hasValue(child) || firstChild(general, child->name) != child)
                continue;
            const auto def = std::find_if(LaboGeneralItemDefs().begin(), LaboGeneralItemDefs().end(),
                                          [&](const TLaboGeneralItemDef& d) { return child->name == d.element; });
            const bool written = def != LaboGeneralItemDefs().end() &&
                                 (generalTest == LaboGeneralWetDensity || def->kind == LaboItemParticleDensity ||
                                  def->kind == LaboItemWaterContent);
            if (!written)
                record.otherItems.append(
                    itemLine(QStringLiteral("一般 ") +
                                 (def != LaboGeneralItemDefs().end() ? QString::fromUtf16(def->name) : child->name),
                             child));
        }
    }
    for (const TLaboTestDef& def : LaboTestDefs()) {
        // One item per test holds all its blocks; an element whose items are
        // all empty is the exporter's placeholder.
        const std::vector<quarn::TXmlNode*> blocks = filledBlocks(testElement, QString::fromUtf16(def.element));
        if (blocks.empty())
            continue;
        record.AddTestItem(QString::fromUtf16(def.name), def.kind,
                           GetTestState(record.sample, QString::fromUtf16(def.code)), blocks.front());
        record.testItems.back().further.assign(blocks.begin() + 1, blocks.end());
    }
    // What no test of the format takes: the "その他" items, and elements of
    // a name the format does not know.
    for (int i = 0; i < testElement->GetCount(); ++i) {
        quarn::TXmlNode* child = testElement->GetChild(i);
        if (!hasValue(child) || child->name == u"試料情報" || child->name == u"一般")
            continue;
        if (child->name == u"その他") {
            noteOtherBlock(child, record.otherItems);
            continue;
        }
        const bool known = std::any_of(LaboTestDefs().begin(), LaboTestDefs().end(),
                                       [&](const TLaboTestDef& def) { return child->name == def.element; });
        if (!known)
            record.otherItems.append(itemLine(child->name, child));
    }
}

int32_t TLaboTestImporter::GetTestState(const TSampleId* sample, const QString& code) const
{
    if (!sample)
        return LaboStateReadable;
    TOrganizeManager* tests = GetOrganizeManager(document_);
    std::shared_ptr<organize::TBasicTest> test = tests ? tests->GetTestByCode(code) : nullptr;
    if (!test)
        return LaboStateReadable;
    return test->FindDataOfSample(sample->GetId()) ? LaboStateExisting : LaboStateReadable;
}

int32_t TLaboTestImporter::GetValueState(const TSampleId* sample, const QString& code, const QString& key,
                                         const quarn::TXmlNode* element) const
{
    if (GetTestState(sample, code) != LaboStateExisting)
        return LaboStateReadable;
    const organize::TBasicData* row =
        GetOrganizeManager(document_)->GetTestByCode(code)->FindDataOfSample(sample->GetId());
    const int32_t index = row->FindValueIndex(key);
    // A value the row has no column for, or one the list says is none,
    // would change nothing.
    const QString given = element ? element->text.trimmed() : QString();
    if (quarn::IsNoValue(index) || index < 0 || given.isEmpty() || given == u"-1")
        return LaboStateExisting;
    return row->GetValue(index).IsEmpty() ? LaboStateReadable : LaboStateExisting;
}

bool TLaboTestImporter::BindNewSample(TLaboTestState& record)
{
    if (record.sample)
        return true;
    TSampleId* sample =
        FindOrAddSampleByRange(document_, site_->GetId(), record.sampleNumber, record.topDepth, record.bottomDepth);
    if (!sample)
        return false;
    sample->SetDepthRange(record.topDepth, record.bottomDepth, quarn::NoValueInt);
    record.sample = sample;
    return true;
}

organize::TBasicData* TLaboTestImporter::GetRowForSample(const QString& code, TSampleId* sample,
                                                         organize::TBasicTest*& test)
{
    test = nullptr;
    TOrganizeManager* tests = GetOrganizeManager(document_);
    if (!tests || !sample)
        return nullptr;
    organize::TBasicTest* found = tests->GetOrCreateTest(code);
    if (!isOfClass(code, found))
        return nullptr;
    organize::TBasicData* row = found->FindDataOfSample(sample->GetId());
    if (!row) {
        row = found->NewData();
        if (!row)
            return nullptr;
        row->SetCode(code);
        row->SetSampleId(sample->GetId());
        row->RefreshFromSample();
        // Every row of the test names its method after a take-in, also one
        // no sheet stands behind; a list's row names it when it is made, so
        // that it reads the same whether the folder's take-in comes before
        // the list or after it.
        if (dynamic_cast<organize::TLiquidPlasticLimitTest*>(found)) {
            const int32_t method = row->FindValueIndex(QStringLiteral("test_method"));
            if (!quarn::IsNoValue(method) && method >= 0)
                row->SetValueText(method, organize::TLiquidPlasticLimitTest::MethodOfCode(code));
        }
    }
    row->SetUserInput(false);
    test = found;
    return row;
}

void TLaboTestImporter::SetValueFromElement(organize::TBasicData* row, const QString& key,
                                            const quarn::TXmlNode* element)
{
    const int32_t index = row->FindValueIndex(key);
    if (quarn::IsNoValue(index) || index < 0 || !element)
        return;
    // An item the list leaves empty says nothing: what the row holds (a
    // sheet's D50, say) stays. "-1" is the list's way to say that there is
    // no value.
    const QString given = element->text.trimmed();
    if (given.isEmpty())
        return;
    // A number shows the digits the list gives, not those of the value it
    // replaces.
    row->SetDeliveredText(index, given == u"-1" ? QString() : element->text);
}

bool TLaboTestImporter::ApplyWetDensity(TLaboTestState& record)
{
    const TLaboTestItemState* item = record.FindGeneralItem(1);
    // The line unticked where it could be read: nothing.
    if (!item || (!item->takeIn && item->state != LaboStateExisting))
        return true;
    // Ticked over a held wet density, the user chose to overwrite: every
    // value the list gives. Otherwise the values the row does not hold yet.
    const bool overwrite = item->takeIn && item->state == LaboStateExisting;
    const bool any = std::any_of(record.generalItems.begin(), record.generalItems.end(),
                                 [&](const TLaboTestItemState& general) { return overwrite || general.takeIn; });
    if (!any)
        return true;
    organize::TBasicTest* test = nullptr;
    organize::TBasicData* row = GetRowForSample(QStringLiteral("A1225"), record.sample, test);
    if (!row)
        return false;
    for (const TLaboTestItemState& general : record.generalItems) {
        if (!overwrite && !general.takeIn)
            continue;
        SetValueFromElement(row, generalKey(QStringLiteral("A1225"), general.kind), general.element);
    }
    return true;
}

bool TLaboTestImporter::ApplyParticleDensity(TLaboTestState& record)
{
    const TLaboTestItemState* item = record.FindGeneralItem(2);
    if (!item || !item->takeIn)
        return true;
    organize::TBasicTest* test = nullptr;
    organize::TBasicData* row = GetRowForSample(QStringLiteral("A1202"), record.sample, test);
    if (!row)
        return false;
    SetValueFromElement(row, QStringLiteral("density"), item->element);
    return true;
}

bool TLaboTestImporter::ApplyWaterContent(TLaboTestState& record)
{
    const TLaboTestItemState* item = record.FindGeneralItem(3);
    if (!item || !item->takeIn)
        return true;
    organize::TBasicTest* test = nullptr;
    organize::TBasicData* row = GetRowForSample(QStringLiteral("A1203"), record.sample, test);
    if (!row)
        return false;
    SetValueFromElement(row, QStringLiteral("water_content"), item->element);
    return true;
}

bool TLaboTestImporter::ApplyTest(TLaboTestState& record, const TLaboTestItemState& item, int& blocksTaken)
{
    blocksTaken = 0;
    // The consolidation and CBR tests have no columns for the list's items.
    if (item.kind == LaboItemConsolidation || item.kind == LaboItemCbr)
        return false;
    const QString code = codeOfKind(item.kind);
    if (code.isEmpty() || !item.element)
        return false;
    organize::TBasicTest* test = nullptr;
    organize::TBasicData* row = GetRowForSample(code, record.sample, test);
    if (!row)
        return false;
    if (item.kind == LaboItemParticleSize) {
        if (auto* particles = dynamic_cast<organize::TParticleSizeData*>(row))
            particles->ClearParticles();
    }
    const auto write = [&](const quarn::TXmlNode* block) {
        for (int i = 0; i < block->GetCount(); ++i) {
            const quarn::TXmlNode* child = block->GetChild(i);
            if (child->kind != quarn::XmlKindElement)
                continue;
            const QString key = LaboItemKey(code, child->name);
            if (!key.isEmpty())
                SetValueFromElement(row, key, child);
        }
    };
    write(item.element);
    blocksTaken = 1;
    // The unconfined compression row keeps one line per specimen, as the
    // sheets give them: block s goes on line s. Lines the list does not
    // reach keep their values.
    auto* lines = dynamic_cast<organize::TUniaxialCompressionData*>(row);
    if (!lines)
        return true;
    for (const quarn::TXmlNode* block : item.further) {
        if (blocksTaken < lines->GetRowCount()) {
            lines->SetSubLine(blocksTaken);
        } else {
            lines->AddSubLine(true);
            lines->SetIntValue(organize::TUniaxialCompressionTest::kReject, 0);
        }
        write(block);
        ++blocksTaken;
    }
    lines->SetSubLine(0);
    return true;
}

void TLaboTestImporter::NoteNotTakenIn(const TLaboTestState& record, const QString& name)
{
    notTakenIn_.append(record.sampleNumber + u' ' + name);
}

void TLaboTestImporter::NoteUnlistedItems(const TLaboTestState& record, const TLaboTestItemState& item, int blocksTaken)
{
    const QString code = codeOfKind(item.kind);
    for (int b = 0; b < blocksTaken; ++b) {
        quarn::TXmlNode* block = b == 0 ? item.element : item.further.at(static_cast<size_t>(b - 1));
        for (int i = 0; block && i < block->GetCount(); ++i) {
            const quarn::TXmlNode* child = block->GetChild(i);
            if (!hasValue(child) || !LaboItemKey(code, child->name).isEmpty())
                continue;
            // A code beside its item ("せん断試験条件コード" beside
            // "せん断試験条件") says the same: it goes with that item, taken in
            // or named.
            if (child->name.endsWith(QStringLiteral("コード"))) {
                const quarn::TXmlNode* named = firstChild(block, child->name.chopped(3));
                if (named && hasValue(named))
                    continue;
            }
            const QString line = record.sampleNumber + u' ' + itemLine(item.name + u' ' + child->name, child);
            if (!notTakenIn_.contains(line))
                notTakenIn_.append(line);
        }
    }
}

void TLaboTestImporter::NoteFurtherNotTakenIn(const TLaboTestState& record, const QString& name, size_t count)
{
    // Concatenated, so that a "%" in a sample number stays as it is.
    notTakenIn_.append(record.sampleNumber + u' ' + name + QStringLiteral("(2 件目以降の ") + QString::number(count) +
                       QStringLiteral(" 件。1 試料に 1 件のみ取り込めます)"));
}

bool TLaboTestImporter::Apply()
{
    notTakenIn_.clear();
    if (!document_ || !site_)
        return false;
    for (TLaboTestState& record : records_) {
        if (!BindNewSample(record))
            return false;
        // A general test that could not be written is reported with the
        // tests; the file still succeeds.
        bool generalTicked = false;
        const auto general = [&](int32_t type, bool (TLaboTestImporter::*apply)(TLaboTestState&)) {
            const TLaboTestItemState* item = record.FindGeneralItem(type);
            generalTicked = generalTicked || (item && item->takeIn);
            if (!(this->*apply)(record))
                NoteNotTakenIn(record, LaboGeneralTestName(type));
        };
        switch (record.generalTest) {
        case LaboGeneralWetDensity:
            general(1, &TLaboTestImporter::ApplyWetDensity);
            break;
        case LaboGeneralParticleDensity:
            general(2, &TLaboTestImporter::ApplyParticleDensity);
            break;
        case LaboGeneralWaterContent:
            general(3, &TLaboTestImporter::ApplyWaterContent);
            break;
        case LaboGeneralDensityAndWater:
            general(2, &TLaboTestImporter::ApplyParticleDensity);
            general(3, &TLaboTestImporter::ApplyWaterContent);
            break;
        default:
            break;
        }
        if (generalTicked && !record.furtherGeneral.empty())
            NoteFurtherNotTakenIn(record, QStringLiteral("一般"), record.furtherGeneral.size());
        for (const TLaboTestItemState& item : record.testItems) {
            if (!item.takeIn)
                continue;
            int taken = 0;
            if (!ApplyTest(record, item, taken)) {
                NoteNotTakenIn(record, item.name);
                continue;
            }
            NoteUnlistedItems(record, item, taken);
            if (static_cast<size_t>(taken) < 1 + item.further.size())
                NoteFurtherNotTakenIn(record, item.name, 1 + item.further.size() - static_cast<size_t>(taken));
        }
        for (const QString& other : record.otherItems)
            NoteNotTakenIn(record, other);
    }
    return true;
}

} // namespace takein
