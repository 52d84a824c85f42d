#include "Stratatestsupport.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "document/Groupmanager.h"
#include "document/Importseam.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "exchange/Beddocument.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Spt.h"
#include "strata/Stratainstall.h"
#include "values/Depthrecord.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace stratatest {

namespace {

class InstallFrameworks : public ::testing::Environment {
public:
    void SetUp() override
    {
        organize::InstallOrganizeFramework();
        stratagraphy::InstallStrataFramework();
        InstallStoredLogReader();
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new InstallFrameworks);

class RecordingCalc : public TCalcRegistry {
public:
    explicit RecordingCalc(TDataManager* owner) : owner_(owner) {}
    std::shared_ptr<TCalcRegistry> Clone(TDataManager* owner) const override
    {
        return std::make_shared<RecordingCalc>(owner);
    }
    void SetOwner(TDataManager* owner) override { owner_ = owner; }
    void Clear() override {}
    bool LoadAll() override { return true; }
    bool SaveAll() override { return true; }
    void BroadcastSiteChanged(int, int32_t) override {}
    void RecalculateAll(std::vector<int32_t>) override {}
    void BroadcastLayerChanged(int kind, int32_t layerId) override
    {
        calcCalls().push_back("BroadcastLayerChanged(" + std::to_string(kind) + "," + std::to_string(layerId) + ")");
    }
    void BroadcastGroupChanged(int kind, int32_t groupId) override
    {
        calcCalls().push_back("BroadcastGroupChanged(" + std::to_string(kind) + "," + std::to_string(groupId) + ")");
    }
    void BeginChanges() override { calcCalls().push_back("BeginChanges"); }
    void EndChanges() override { calcCalls().push_back("EndChanges"); }

private:
    TDataManager* owner_;
};

QString element(const QString& name, const QString& text)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, text);
}

// A title that the format-400 reader takes.
QString title400()
{
    QString out = QStringLiteral("<基礎情報><適用規格>JIS A 0205-2008</適用規格>"
                                 "<公開フラグ><公開フラグ_コード>1</公開フラグ_コード></公開フラグ></基礎情報>");
    out += QStringLiteral("<標題情報><調査基本情報><事業工事名>工事</事業工事名><調査名>調査</調査名>"
                          "<調査目的>3</調査目的><調査対象>1</調査対象><ボーリング名>B-1</ボーリング名>"
                          "<ボーリング総数>1</ボーリング総数><ボーリング連番>1</ボーリング連番></調査基本情報>");
    out += QStringLiteral("<経度緯度情報><経度_度>135</経度_度><経度_分>30</経度_分><経度_秒>15.5</経度_秒>"
                          "<緯度_度>35</緯度_度><緯度_分>0</緯度_分><緯度_秒>0</緯度_秒>"
                          "<取得方法コード>1</取得方法コード><読取精度コード>2</読取精度コード><測地系>1</測地系>"
                          "</経度緯度情報>");
    out += QStringLiteral("<調査位置><調査位置住所>福井県</調査位置住所><コード1次>5335</コード1次>"
                          "<コード2次>13</コード2次><コード3次>88</コード3次></調査位置>");
    out += QStringLiteral(
        "<発注機関><発注機関名称>福井県</発注機関名称><テクリスコード>21801169</テクリスコード></発注機関>");
    out += QStringLiteral("<調査期間><調査期間_開始年月日>2013-01-29</調査期間_開始年月日>"
                          "<調査期間_終了年月日>2013-02-01</調査期間_終了年月日></調査期間>");
    out += QStringLiteral("<調査会社><調査会社_名称>株式会社</調査会社_名称><調査会社_TEL>0778</調査会社_TEL>");
    for (const char16_t* role : {u"主任技師", u"現場代理人", u"コア鑑定者", u"ボーリング責任者"})
        out += element(QStringLiteral("調査会社_") + QString::fromUtf16(role) + QStringLiteral("_氏名"),
                       QString::fromUtf16(role) + QStringLiteral("氏"));
    out += QStringLiteral("</調査会社>");
    out += QStringLiteral("<ボーリング基本情報><孔口標高>146.78</孔口標高><総削孔長>26.00</総削孔長>"
                          "<柱状図様式>12</柱状図様式><地盤勾配>20.00</地盤勾配></ボーリング基本情報>");
    out += QStringLiteral(
        "<試錐機><試錐機_名称>YBM</試錐機_名称></試錐機><エンジン><エンジン_名称>GX</エンジン_名称></エンジン>"
        "<ハンマー落下用具><ハンマー落下用具_コード>2</ハンマー落下用具_コード>"
        "<ハンマー落下用具_名称>半自動</ハンマー落下用具_名称></ハンマー落下用具>"
        "<N値記録用具><N値記録用具_コード>2</N値記録用具_コード>"
        "<N値記録用具_名称>野帳</N値記録用具_名称></N値記録用具>"
        "<ポンプ><ポンプ_名称>MS</ポンプ_名称></ポンプ></標題情報>");
    return out;
}

} // namespace

bool ReadStoredBoringLog(quarn::TZipFileIo& archive, const QString& entry, quarn::TBoringLog& log)
{
    QByteArray bytes;
    if (!archive.Contains(entry) || !archive.ReadEntry(entry, bytes, false))
        return false;
    const bool container = quarn::BedFileExtension(entry).toUpper() != QStringLiteral(".XML");
    return quarn::LoadBedDocument(bytes, log, container);
}

void InstallStoredLogReader()
{
    TImportHooks hooks;
    hooks.ReadBoringLogFromZip = ReadStoredBoringLog;
    SetImportHooks(hooks);
}

QByteArray BoringLogXml(const std::vector<ColorRecord>& colors, const std::vector<ArticleRecord>& articles)
{
    QString body = QStringLiteral("<コア情報>");
    for (const ColorRecord& c : colors)
        body += QStringLiteral("<色調><色調_下端深度>%1</色調_下端深度><色調_色調名>%2</色調_色調名></色調>")
                    .arg(c.lower, c.name);
    for (const ArticleRecord& a : articles)
        body += QStringLiteral(
                    "<観察記事><観察記事_上端深度>%1</観察記事_上端深度><観察記事_下端深度>%2</観察記事_下端深度>"
                    "<観察記事_記事>%3</観察記事_記事></観察記事>")
                    .arg(a.upper, a.lower, a.text);
    body += QStringLiteral("</コア情報>");
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                        "<!DOCTYPE ボーリング情報 SYSTEM \"BED0400.DTD\">\r\n<ボーリング情報>") +
                         title400() + body + QStringLiteral("</ボーリング情報>\r\n");
    return text.toUtf8();
}

std::vector<std::string>& calcCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

void InstallRecordingCalc()
{
    SetCalcRegistryFactory(
        [](TDataManager* owner) -> std::shared_ptr<TCalcRegistry> { return std::make_shared<RecordingCalc>(owner); });
}

void RemoveRecordingCalc()
{
    SetCalcRegistryFactory({});
}

void RenewDefaultDocument()
{
    TDataManager* target = GetDefaultDataManager();
    TDataManagerHolder holder;
    TDataManager* fresh = holder.Make(false);
    target->TakeOver(*fresh);
    holder.Release();
}

// ---------------------------------------------------------------------------

StrataTest::StrataTest()
{
    GetCurrentDataManager();
    RenewDefaultDocument();
    document()->Clear();
    pelorum::test::messages().clear();
    calcCalls().clear();
}

void StrataTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    ASSERT_NE(strata(), nullptr);
}

void StrataTest::TearDown()
{
    EXPECT_EQ(GetCurrentDataManager(), document());
    RemoveRecordingCalc();
}

TSite* StrataTest::AddSite(const QString& name, const QString& elevation, double angle)
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
    site->SetName(name);
    site->SetType(ecSiteType::boring);
    site->SetElevation(quarn::TMeter().SetFromText(elevation));
    site->SetAngle(angle);
    return site;
}

TSite* StrataTest::AddBoringSite(const QString& name, const QByteArray& logXml, const QString& elevation, double angle)
{
    const QString path = tempPath(name + QStringLiteral(".XML"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write(logXml);
    file.close();
    bool readAgain = false;
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSite* site = document()->FindOrAddBoringSite(sites->GetProject(0)->GetId(), name, path, QString(), readAgain);
    if (!site)
        return nullptr;
    site->SetElevation(quarn::TMeter().SetFromText(elevation));
    site->SetAngle(angle);
    return site;
}

void StrataTest::AddLayerDepths(TSite* site, const std::vector<std::pair<int32_t, QString>>& boundaries)
{
    for (const auto& [layerId, depth] : boundaries) {
        auto boundary = std::make_shared<TLayerDepth>(site);
        boundary->SetLayerId(layerId);
        boundary->SetLowerDepth(quarn::TDepth(depth));
        site->AddLayerDepth(boundary);
    }
}

void StrataTest::AddRockSoils(TSite* site, const std::vector<std::pair<QString, QString>>& boundaries)
{
    for (const auto& [name, depth] : boundaries) {
        TRockSoilDepth record(site);
        record.SetName(name);
        record.SetLowerDepth(quarn::TDepth(depth));
        site->AddRockSoil(record);
    }
}

void StrataTest::AddSpt(TSite* site, const QString& top, const QString& bottom, const QString& count,
                        const QString& length)
{
    auto* test = dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
    ASSERT_NE(test, nullptr);
    auto* row = dynamic_cast<organize::TSptData*>(test->NewData());
    ASSERT_NE(row, nullptr);
    row->SetSiteId(site->GetId());
    row->SetStDepth(quarn::TDepth(top));
    row->SetEdDepth(quarn::TDepth(bottom));
    row->SetCount(count.isEmpty() ? quarn::NoValueDouble : count.toDouble());
    row->SetLength(length.isEmpty() ? quarn::NoValueInt : length.toInt());
}

stratagraphy::TLayerInformationData* StrataTest::CollectWhole(TLayer* layer)
{
    stratagraphy::TLayerInformation* info = information();
    const int32_t whole = GetCurrentGroupManager()->GetGroup(0)->GetId();
    stratagraphy::TLayerInformationObject* object = info->FindObject(whole);
    if (!object) {
        auto* made = new stratagraphy::TLayerInformationObject(info);
        made->SetGroupId(whole);
        info->AddObject(made);
        object = info->FindObject(whole);
    }
    stratagraphy::TLayerInformationData* data = object ? object->FindData(layer->GetId()) : nullptr;
    if (data)
        data->Collect();
    return data;
}

quarn::TXmlNode* ParseElement(const QString& text, quarn::TXmlData& document)
{
    if (!document.Parse(text, quarn::XmlEncodingUtf8))
        return nullptr;
    quarn::TXmlNode* root = document.GetRoot();
    for (int i = 0; i < root->GetCount(); ++i) {
        if (root->GetChild(i)->kind == quarn::XmlKindElement)
            return root->GetChild(i);
    }
    return nullptr;
}

QString ElementText(quarn::TXmlNode* element)
{
    quarn::TXmlData document;
    document.GetRoot()->AddTree(*element);
    QString text;
    int encoding = quarn::XmlEncodingUtf8;
    quarn::SerializeXmlToText(text, document, encoding, true);
    return text;
}

} // namespace stratatest
