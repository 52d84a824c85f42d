#include "Documenttestsupport.h"

#include "dataio/Xmlfile.h"
#include "document/Listfile.h"

#include <QFile>

namespace doctest {

std::vector<std::string>& calls()
{
    static std::vector<std::string> list;
    return list;
}

bool FakeOrganize::LoadFromArchive()
{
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
    quarn::TXmlData xml;
    return owner_->ReadXmlEntry(QString(), QStringLiteral("strata.xml"), xml, QStringLiteral("root")) != nullptr;
}

bool FakeStrata::WriteXml()
{
    quarn::TXmlData xml(true);
    xml.GetRoot()->AddChild(QStringLiteral("root"));
    return owner_->WriteXmlEntry(QString(), QStringLiteral("strata.xml"), xml);
}

bool FakeCalc::LoadAll()
{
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

QByteArray EntryBytes(const QString& zipPath, const QString& entry)
{
    quarn::TZipFileIo zip;
    QByteArray bytes;
    if (zip.Open(zipPath, 0))
        zip.ReadEntry(entry, bytes, true);
    zip.Close(true);
    return bytes;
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

} // namespace doctest
