/*
 * Builds the boring logs and the fixture that the in-situ tests run on. SptLogXml turns groups of
 * texts into penetration test elements and CoreLogXml wraps them into a whole log as UTF-8 bytes.
 * InsituTest writes such bytes to a file, adds the file as the log of a boring site and reads it
 * back through the original manager. SetUp installs readStoredLog as the reading hook, so sites
 * are read only after it has run.
 */
#include "Insitutestsupport.h"

#include "boringlog/Boringlog.h"
#include "dataio/Zipfileio.h"
#include "document/Importseam.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "exchange/Beddocument.h"
#include "foundation/Idmanager.h"
#include "organize/Spt.h"

#include <QFile>

namespace orgtest {

namespace {

bool readStoredLog(quarn::TZipFileIo& archive, const QString& entry, quarn::TBoringLog& log)
{
    QByteArray bytes;
    if (!archive.Contains(entry) || !archive.ReadEntry(entry, bytes, false))
        return false;
    // The extension is compared in upper case, so .xml and .XML both load as plain XML and any
    // other extension loads as a container.
    const bool container = quarn::BedFileExtension(entry).toUpper() != QStringLiteral(".XML");
    return quarn::LoadBedDocument(bytes, log, container);
}

QString element(const QString& name, const QString& text)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, text);
}

QString title400()
{
    return QStringLiteral(
        "<基礎情報><適用規格>JIS A 0205-2008</適用規格>"
        "<公開フラグ><公開フラグ_コード>1</公開フラグ_コード></公開フラグ></基礎情報>"
        "<標題情報><調査基本情報><事業工事名>工事</事業工事名><調査名>調査</調査名>"
        "<調査目的>3</調査目的><調査対象>1</調査対象><ボーリング名>B-1</ボーリング名>"
        "<ボーリング総数>1</ボーリング総数><ボーリング連番>1</ボーリング連番></調査基本情報>"
        "<ボーリング基本情報><孔口標高>10.00</孔口標高><総削孔長>20.00</総削孔長></ボーリング基本情報>"
        "</標題情報>");
}

} // namespace

QByteArray SptLogXml(const std::vector<SptGroup>& groups)
{
    static const char16_t* sections[3] = {u"0_100", u"100_200", u"200_300"};
    QString body;
    for (const SptGroup& g : groups) {
        body += QStringLiteral("<標準貫入試験>");
        body += element(QStringLiteral("標準貫入試験_開始深度"), g.top);
        for (int i = 0; i < 3; ++i) {
            // The section text goes into the element names: i = 1 gives 標準貫入試験_100_200打撃回数.
            const QString s = QString::fromUtf16(sections[i]);
            body += element(QStringLiteral("標準貫入試験_%1打撃回数").arg(s), g.blows[i]);
            body += element(QStringLiteral("標準貫入試験_%1貫入量").arg(s), g.penetration[i]);
        }
        body += element(QStringLiteral("標準貫入試験_合計打撃回数"), g.totalBlows);
        body += element(QStringLiteral("標準貫入試験_合計貫入量"), g.totalPenetration);
        body += element(QStringLiteral("標準貫入試験_備考"), QString());
        body += QStringLiteral("</標準貫入試験>");
    }
    return CoreLogXml(body);
}

bool ReadAsLoaded(organize::TBasicTest& test, quarn::TXmlNode* element)
{
    TIdManager* ids = GetCurrentIdManager();
    ids->SetLoading(true);
    // A null element gives false, yet loading mode is still entered and ended, so the id manager
    // goes through the same steps either way.
    const bool ok = element && test.ReadXml(element);
    ids->SetLoading(false);
    ids->EndLoading();
    return ok;
}

QByteArray CoreLogXml(const QString& core)
{
    const QString body = QStringLiteral("<コア情報>") + core + QStringLiteral("</コア情報>");
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                        "<!DOCTYPE ボーリング情報 SYSTEM \"BED0400.DTD\">\r\n<ボーリング情報>") +
                         title400() + body + QStringLiteral("</ボーリング情報>\r\n");
    return text.toUtf8();
}

void InsituTest::SetUp()
{
    OrganizeTest::SetUp();
    TImportHooks hooks;
    hooks.ReadBoringLogFromZip = readStoredLog;
    SetImportHooks(hooks);
}

void InsituTest::TearDown()
{
    // The hooks are set globally, so empty ones replace them here; otherwise this reader would
    // stay in place for the next test.
    SetImportHooks(TImportHooks());
    OrganizeTest::TearDown();
}

TSite* InsituTest::AddBoringSite(const QString& name, const QString& logPath)
{
    bool readAgain = false;
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    return document()->FindOrAddBoringSite(sites->GetProject(0)->GetId(), name, logPath, QString(), readAgain);
}

TSite* InsituTest::AddBoringSiteFromXml(const QString& name, const QByteArray& xml)
{
    // The site name is also the file name, so a second call with the same name overwrites the
    // first file. Closing the file before the site is added puts its bytes on disk in time.
    const QString path = tempPath(name + QStringLiteral(".XML"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write(xml);
    file.close();
    return AddBoringSite(name, path);
}

bool InsituTest::ReadLog(TSite* site, quarn::TBoringLog& log)
{
    return site && GetCurrentOriginalManager()->ReadBoringLog(site->GetId(), log);
}

organize::TSpt* InsituTest::Spt()
{
    return dynamic_cast<organize::TSpt*>(organize()->GetOrCreateTest(QStringLiteral("A1219")));
}

bool InsituTest::TakeInSpt(TSite* site)
{
    quarn::TBoringLog log;
    // The log is read before the table is touched, so an unreadable log leaves the site's test
    // data as it was.
    if (!ReadLog(site, log))
        return false;
    organize::TSpt* spt = Spt();
    if (!spt)
        return false;
    spt->ReplaceTestDataOfSite(site->GetId(), log);
    return true;
}

bool InsituTest::Save()
{
    return document()->SaveToFile(ProjectPath());
}

bool InsituTest::Reopen()
{
    document()->Clear();
    // Cleared before opening, so that warnings found afterwards come from this opening.
    organize()->ClearLoadWarnings();
    return document()->Open(ProjectPath());
}

} // namespace orgtest
