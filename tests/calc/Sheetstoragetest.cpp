// The stored entries of every calculation sheet over delivered boring
// folders: each folder taken in, every sheet given a data set and computed,
// the project saved, reopened and saved again. The digest of every sheet's
// entry, both times, is compared with tests/data/calc/sheet-digests.tsv,
// recorded by the sheets before their shared parts were gathered in one
// place: what a project stores must not move by a byte.

#include "Sheetreactionsupport.h"

#include "app/takein/Takeininstall.h"
#include "calc/Overburdenstress.h"
#include "calc/Shearresistanceanglecalc.h"
#include "calc/Unitvolumeweight.h"
#include "common/Testsupport.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "platform/Messageservice.h"
#include "values/Depthrecord.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <map>

namespace calctest {
namespace {

// The folders the calculation tests over delivered data take in.
const char* const kFolders[] = {"18000103101301603", "18000230651401952", "18000210451704803",
                                "18000210451801226", "18000231451203601", "18000473001900001"};

QString digestsPath()
{
    return pelorum::test::testDataDir() + QStringLiteral("/calc/sheet-digests.tsv");
}

// "folder<TAB>pass<TAB>entry" -> digest.
std::map<QString, QString> readDigests()
{
    std::map<QString, QString> out;
    QFile file(digestsPath());
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QStringList cells = line.split(u'\t');
        if (cells.size() == 4)
            out[cells[0] + u'\t' + cells[1] + u'\t' + cells[2]] = cells[3];
    }
    return out;
}

class SheetStorageTest : public RealSheetTest, public ::testing::WithParamInterface<const char*> {
protected:
    bool TakeIn(const QString& realData, const char* folder)
    {
        takein::InstallTakeIn();
        const QDir root(realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/") + QString::fromLatin1(folder));
        if (!root.exists())
            return false;
        for (int i = 0; i < 4; ++i)
            messages().scriptAnswer(quarn::platform::Answer::Yes);
        if (root.exists(QStringLiteral("BORING.XML"))) {
            if (!document()->ImportBoringFolder(root.filePath(QStringLiteral("BORING.XML"))))
                return false;
        } else {
            // A delivery without its index: the boring logs, then the test
            // files of every site folder.
            const QDir logs(root.filePath(QStringLiteral("DATA")));
            for (const QString& log : logs.entryList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name))
                if (!document()->ImportBoringLogFile(logs.filePath(log)))
                    return false;
            const QDir tests(root.filePath(QStringLiteral("TEST")));
            for (const QString& sub : tests.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                const QDir dir(tests.filePath(sub));
                for (const QString& file : dir.entryList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name))
                    document()->ImportTestFile(dir.filePath(file));
            }
        }
        TLayer* upper = Layer(QStringLiteral("A"));
        TLayer* lower = Layer(QStringLiteral("B"));
        TProjectSiteManager* sites = document()->GetProjectSiteManager();
        for (int i = 0; i < sites->GetSiteCount(); ++i) {
            TSite* site = sites->GetSite(i);
            SetLayerDepths(site, {{upper, QStringLiteral("5.00")}, {lower, QStringLiteral("50.00")}});
            if (!WholeGroup()->ContainsSite(site->GetId()))
                WholeGroup()->AddSite(site->GetId());
        }
        return sites->GetSiteCount() > 0;
    }

    // A data set of the whole data set on every sheet, in the registry's
    // order, with the methods that read the delivered tests on where a
    // sheet has them off by default; then every sheet computed twice, so
    // each reads what the others gave.
    void FillEverySheet()
    {
        const int32_t whole = WholeGroup()->GetId();
        for (int32_t kind : SheetKinds()) {
            calc::TBasicCalc* sheet = SheetOf(kind);
            ASSERT_NE(sheet, nullptr) << kind;
            std::shared_ptr<calc::TBasicCalcObject> object = NewObjectOf(sheet);
            object->SetGroup(whole);
            if (auto* weights = dynamic_cast<calc::TUnitVolumeWeightCalcObject*>(object.get()))
                weights->SetMethods(true, calc::by_table::ecCalcMethod::by_construction, false, false, true, false);
            object->RebuildDatas();
            object->Recalculate();
            sheet->AddObject(object);
        }
        auto* stresses = dynamic_cast<calc::TOverburdenStressCalc*>(SheetOf(101));
        auto* stressSet = stresses ? stresses->GetStressObject(0) : nullptr;
        ASSERT_NE(stressSet, nullptr);
        std::vector<int32_t> locations;
        TProjectSiteManager* sites = document()->GetProjectSiteManager();
        for (int i = 0; i < sites->GetSiteCount(); ++i)
            locations.push_back(stressSet->BuildLayersFromSite(sites->GetSite(i)->GetId()));
        auto* shear = dynamic_cast<calc::TShearResistanceAngleCalc*>(SheetOf(4));
        auto* shearSet = shear ? shear->GetShearObject(0) : nullptr;
        ASSERT_NE(shearSet, nullptr);
        for (int32_t id : locations)
            if (!quarn::IsNoValue(id) && !shearSet->GetOverburdenStressIds().Contains(id))
                shearSet->GetOverburdenStressIds().Add(id);
        shearSet->SetMethods(true, true, true, true, true, true);
        for (int pass = 0; pass < 2; ++pass)
            for (int32_t kind : SheetKinds())
                SheetOf(kind)->RecalculateAll();
    }

    // The digest of every sheet's entry in the open project's archive.
    std::map<QString, QString> Digests()
    {
        std::map<QString, QString> out;
        for (int32_t kind : SheetKinds()) {
            const QString entry = QStringLiteral("calc/") + SheetOf(kind)->GetElementName() + QStringLiteral(".xml");
            QString path;
            QByteArray bytes;
            if (document()->ExtractEntryToTemp(entry, path)) {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    bytes = file.readAll();
                file.close();
                QFile::remove(path);
            }
            out[entry] = bytes.isEmpty() ? QStringLiteral("missing")
                                         : QString::fromLatin1(
                                               QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        }
        return out;
    }
};

TEST_P(SheetStorageTest, EveryEntryAsStoredBefore)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = QString::fromLatin1(GetParam());
    if (!TakeIn(realData, GetParam()))
        GTEST_SKIP() << "folder " << GetParam() << " not among the delivered data";
    FillEverySheet();
    if (HasFatalFailure())
        return;

    std::map<QString, std::map<QString, QString>> passes;
    const QString first = tempPath(QStringLiteral("first.gxr"));
    ASSERT_TRUE(document()->SaveToFile(first));
    passes[QStringLiteral("saved")] = Digests();
    document()->Clear();
    ASSERT_TRUE(document()->Open(first));
    const QString second = tempPath(QStringLiteral("second.gxr"));
    ASSERT_TRUE(document()->SaveToFile(second));
    passes[QStringLiteral("reopened")] = Digests();

    if (qEnvironmentVariableIsSet("PELORUM_WRITE_SHEET_DIGESTS")) {
        // How the reference was made: each folder's lines appended in turn.
        QFile file(qEnvironmentVariable("PELORUM_WRITE_SHEET_DIGESTS"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        for (const auto& [pass, digests] : passes)
            for (const auto& [entry, digest] : digests)
                file.write((folder + u'\t' + pass + u'\t' + entry + u'\t' + digest + u'\n').toUtf8());
        return;
    }
    const std::map<QString, QString> expected = readDigests();
    ASSERT_FALSE(expected.empty()) << "no digests in " << digestsPath().toStdString();
    for (const auto& [pass, digests] : passes)
        for (const auto& [entry, digest] : digests) {
            const QString key = folder + u'\t' + pass + u'\t' + entry;
            auto it = expected.find(key);
            ASSERT_NE(it, expected.end()) << key.toStdString();
            EXPECT_EQ(digest.toStdString(), it->second.toStdString()) << key.toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(DeliveredFolders, SheetStorageTest, ::testing::ValuesIn(kFolders),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return "Folder" + std::string(info.param);
                         });

} // namespace
} // namespace calctest
