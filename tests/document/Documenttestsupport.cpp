#include "Documenttestsupport.h"

#include "dataio/Xmlfile.h"
#include "document/Listfile.h"

#include "document/Groupmanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"

#include <QFile>
#include <QtEndian>

namespace doctest {

std::vector<std::string>& calls()
{
    static std::vector<std::string> list;
    return list;
}

bool FakeOrganize::LoadFromArchive()
{
    calls().push_back("organize.LoadFromArchive");
    std::vector<TListFileItem> items;
    return ReadListFile(owner_, QStringLiteral("organize/"), QStringLiteral("_organize_list.xml"),
                        QStringLiteral("tests"), QStringLiteral("test"), items);
}

bool FakeOrganize::SaveToArchive()
{
    return WriteListFile(owner_, QStringLiteral("organize/"), QStringLiteral("_organize_list.xml"),
                         QStringLiteral("tests"), QStringLiteral("test"), {});
}

bool FakeStrata::ReadXml()
{
    calls().push_back("strata.ReadXml");
    quarn::TXmlData xml;
    return owner_->ReadXmlEntry(QString(), QStringLiteral("strata.xml"), xml, QStringLiteral("root")) != nullptr;
}

TLayer* FakeStrata::FindOrAddLayerByName(const QString& name)
{
    calls().push_back("strata.FindOrAddLayerByName(" + name.toStdString() + ")");
    return layers_.FindOrAddLayerByName(name);
}

bool FakeStrata::WriteXml()
{
    quarn::TXmlData xml(true);
    xml.GetRoot()->AddChild(QStringLiteral("root"));
    return owner_->WriteXmlEntry(QString(), QStringLiteral("strata.xml"), xml);
}

bool FakeCalc::LoadAll()
{
    calls().push_back("calc.LoadAll");
    std::vector<TListFileItem> items;
    return ReadListFile(owner_, QStringLiteral("calc/"), QStringLiteral("_calc_list.xml"), QStringLiteral("calcs"),
                        QStringLiteral("calc"), items);
}

bool FakeCalc::SaveAll()
{
    return WriteListFile(owner_, QStringLiteral("calc/"), QStringLiteral("_calc_list.xml"), QStringLiteral("calcs"),
                         QStringLiteral("calc"), {});
}

namespace {

std::string idText(const std::vector<int32_t>& ids)
{
    std::string text;
    for (const int32_t id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

} // namespace

void FakeCalc::RecalculateAll(std::vector<int32_t> ids)
{
    calls().push_back("calc.RecalculateAll(" + idText(ids) + ")");
}

bool FakeGraph::Load()
{
    calls().push_back("graph.Load");
    std::vector<TListFileItem> items;
    return ReadListFile(owner_, QStringLiteral("graph/"), QStringLiteral("_graph_list.xml"), QStringLiteral("graphs"),
                        QStringLiteral("graph"), items);
}

bool FakeGraph::Save()
{
    return WriteListFile(owner_, QStringLiteral("graph/"), QStringLiteral("_graph_list.xml"), QStringLiteral("graphs"),
                         QStringLiteral("graph"), {});
}

void FakeGraph::ApplyIdChanges(const std::vector<int32_t>& ids)
{
    calls().push_back("graph.ApplyIdChanges(" + idText(ids) + ")");
}

void InstallFakeRegistries()
{
    SetOrganizeRegistryFactory([](TDataManager* owner) { return std::make_shared<FakeOrganize>(owner); });
    SetStrataRegistryFactory([](TDataManager* owner) { return std::make_shared<FakeStrata>(owner); });
    SetCalcRegistryFactory([](TDataManager* owner) { return std::make_shared<FakeCalc>(owner); });
    SetGraphRegistryFactory([](TDataManager* owner) { return std::make_shared<FakeGraph>(owner); });
}

void RemoveFakeRegistries()
{
    SetOrganizeRegistryFactory({});
    SetStrataRegistryFactory({});
    SetCalcRegistryFactory({});
    SetGraphRegistryFactory({});
}

void RenewDefaultDocument()
{
    TDataManager* target = GetDefaultDataManager();
    TDataManagerHolder holder;
    TDataManager* fresh = holder.Make(false);
    target->TakeOver(*fresh);
    holder.Release();
}

void DocumentTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    GetCurrentDataManager();
    RemoveFakeRegistries();
    if (dynamic_cast<FakeOrganize*>(document()->GetOrganizeRegistry()) ||
        dynamic_cast<FakeStrata*>(document()->GetStrataRegistry()))
        RenewDefaultDocument();
    document()->Clear();
    calls().clear();
    messages().clear();
}

void DocumentTest::TearDown()
{
    SetImportHooks({});
    SetTestDataFactory({});
    RemoveFakeRegistries();
    if (dynamic_cast<FakeOrganize*>(document()->GetOrganizeRegistry()) ||
        dynamic_cast<FakeStrata*>(document()->GetStrataRegistry()))
        RenewDefaultDocument();
    document()->Clear();
    EXPECT_EQ(GetCurrentDataManager(), document());
    EXPECT_EQ(GetCurrentIdManager(), document()->GetIdManager());
}

QStringList EntryNames(const QString& zipPath)
{
    quarn::TZipFileIo zip;
    QStringList names;
    if (!zip.Open(zipPath, 0))
        return names;
    for (const auto& entry : zip.Entries())
        names.append(entry->name);
    zip.Close(true);
    return names;
}

QString WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

QString XmlText(quarn::TXmlData& document)
{
    QString text;
    int encoding = quarn::XmlEncodingUtf8;
    quarn::SerializeXmlToText(text, document, encoding, true);
    return text;
}

std::vector<int> EntryMethods(const QString& zipPath)
{
    std::vector<int> methods;
    QFile file(zipPath);
    if (!file.open(QIODevice::ReadOnly))
        return methods;
    const QByteArray bytes = file.readAll();
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > bytes.size())
        return methods;
    qsizetype at = u32(end + 16);
    const int count = u16(end + 10);
    for (int i = 0; i < count && at + 46 <= bytes.size() && u32(at) == 0x02014b50; ++i) {
        methods.push_back(u16(at + 10));
        at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    }
    return methods;
}

QString Snapshot(TDataManager* document)
{
    QString text = QStringLiteral("path=") + document->GetPath() + u'\n';
    TProjectSiteManager* registry = document->GetProjectSiteManager();
    for (int i = 0; i < registry->GetProjectCount(); ++i) {
        TProject* project = registry->GetProject(i);
        text += QStringLiteral("project %1 %2\n").arg(project->GetId()).arg(project->GetName());
    }
    for (int i = 0; i < registry->GetSiteCount(); ++i) {
        TSite* site = registry->GetSite(i);
        text += QStringLiteral("site %1 %2 of %3\n").arg(site->GetId()).arg(site->GetName()).arg(site->GetProjectId());
    }
    TGroupManager* groups = document->GetGroupManager();
    for (int i = 0; i < groups->GetGroupCount(); ++i)
        text += QStringLiteral("group %1 with %2\n")
                    .arg(groups->GetGroup(i)->GetId())
                    .arg(groups->GetGroup(i)->GetSites().GetCount());
    TOriginalManager* originals = document->GetOriginalManager();
    for (int i = 0; i < originals->GetProjectCount(); ++i)
        text += QStringLiteral("record %1 borings %2 sites %3\n")
                    .arg(originals->GetProject(i)->GetProjectId())
                    .arg(originals->GetProject(i)->GetBoringCount())
                    .arg(originals->GetProject(i)->GetSiteCount());
    for (const auto& entry : document->GetArchive()->Entries())
        text += QStringLiteral("entry %1 %2\n").arg(entry->name).arg(entry->state);
    TIdManager* ids = document->GetIdManager();
    text += QStringLiteral("ids %1 max %2\n").arg(ids->GetCount()).arg(ids->GetMaxId());
    for (int i = 0; i < ids->GetCount(); ++i)
        text += QStringLiteral("%1:%2 ").arg(ids->GetEntryAt(i)->GetIdValue()).arg(ids->GetObjectAt(i) != nullptr);
    return text;
}

} // namespace doctest
