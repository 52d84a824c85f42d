// An account of every delivered result sheet of the public BORING folders
// after the folder's take-in, as a user starts it: each data sheet of the
// TEST tree is either kept in the project, byte for byte, by a test record of
// the sheet's own code that links an organized row of that code, or named in
// what the take-in tells (its boxes and load warnings). A sheet of a code no
// organized test takes counts only when it is named. The soil-laboratory
// test lists lying in TEST are kept byte for byte or named.
//
// What a sheet is, and its own code, is read here from the file itself (the
// root's "標題情報" and its "試験コード"), not through the program's summary
// reader, so that a sheet the reader refuses is still accounted for.

#include "Takeintestsupport.h"

#include "app/takein/Testfiletakein.h"
#include "boringlog/Groundtestindex.h"
#include "common/Testsupport.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "exchange/Groundtestreader.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "platform/Deliveredpath.h"
#include "platform/Messageservice.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace takeintest;

namespace {

// A delivered file of the TEST tree as this account reads it.
struct Delivered {
    QString path;
    QString relative; // to the delivery's folder
    QByteArray digest;
    bool sheet = false;
    QString code; // the sheet's own "試験コード", as delivered
};

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Whether the root holds "標題情報" with a "試験コード", and that code. A file
// that does not parse is a sheet when its text names both.
void readTitle(const QByteArray& bytes, Delivered& file)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QString text;
    int encoding = 0;
    if (!quarn::ReadTextWithEncoding(buffer, text, encoding))
        return;
    // The declaration would make the reader expect bytes of its encoding.
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    text.remove(declaration);
    QXmlStreamReader xml(text);
    int depth = 0;
    bool inTitle = false;
    bool titleSeen = false;
    bool inCode = false;
    QString code;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 2 && xml.name() == u"標題情報") {
                inTitle = !titleSeen;
                titleSeen = true;
            } else if (depth == 3 && inTitle && xml.name() == u"試験コード") {
                inCode = true;
                file.sheet = true;
            }
            break;
        case QXmlStreamReader::Characters:
            if (inCode)
                code += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 3)
                inCode = false;
            if (depth == 2)
                inTitle = false;
            --depth;
            break;
        default:
            break;
        }
    }
    if (xml.hasError() && !file.sheet && text.contains(u"<標題情報") && text.contains(u"<試験コード")) {
        file.sheet = true;
        code = QStringLiteral("?");
    }
    file.code = code.trimmed();
}

// A whole folder, or one sheet of it (its path relative to the folder), left
// unaccounted for, with the reason.
struct Exemption {
    const char* folder;
    const char* sheet;
    const char* why;
};

// None is left: every sheet and list of the public folders is accounted
// for. A case found later goes here with its cause (an unused one fails the
// full run).
const std::vector<Exemption> kExemptions = {};

const Exemption* exemptionOf(const QString& folder, const QString& relative)
{
    for (const Exemption& e : kExemptions) {
        const QString sheet = QString::fromUtf8(e.sheet);
        if (folder == QString::fromUtf8(e.folder) && (sheet == u"*" || relative.toUpper() == sheet.toUpper()))
            return &e;
    }
    return nullptr;
}

// The index's code of each listed sheet, by "SITEFOLDER/FILE" in upper case.
QHash<QString, QString> indexCodes(const QString& folder)
{
    QHash<QString, QString> codes;
    const QString test = quarn::platform::resolveDeliveredPath(folder, QStringLiteral("TEST"));
    const QString path =
        test.isEmpty() ? QString() : quarn::platform::resolveDeliveredPath(test, QStringLiteral("GRNDTST.XML"));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return codes;
    TGroundTestData index;
    {
        quarn::TRefusalGathering quiet;
        if (!quarn::LoadGroundTestIndex(path, index))
            return codes;
    }
    for (const TGroundTestSite& site : index.sites) {
        for (const TGroundTestRecord& test : site.tests) {
            const QString file = quarn::platform::deliveredFileName(test.exchange_file_name);
            if (!file.isEmpty())
                codes.insert((site.folder_name.trimmed() + u'/' + file).toUpper(), test.test_code.trimmed());
        }
    }
    return codes;
}

// The take-in's account of one folder.
class Account {
public:
    Account(TDataManager* document, const QString& id, const QStringList& told)
        : document_(document), id_(id), told_(told)
    {
        collectArchive();
        collectRecords();
    }

    QStringList lost;
    std::vector<const Exemption*> used;
    QStringList exemptedLines;
    int kept = 0;
    int named = 0;

    void sheet(const Delivered& file, const QString& indexCode)
    {
        const QString own = takein::CurrentTestCode(file.code);
        TOrganizeManager* tests = GetOrganizeManager(document_);
        const bool organized = tests && !own.isEmpty() && tests->IsKnownCode(own);
        QString reason;
        if (organized) {
            const auto found = records_.constFind(file.digest);
            const original::TTest* best = nullptr;
            QStringList others;
            if (found != records_.constEnd()) {
                for (const original::TTest* record : found.value()) {
                    if (taken_.contains(record))
                        continue;
                    if (record->GetCode().toUpper() != own) {
                        others << QStringLiteral("kept by a record of %1").arg(record->GetCode());
                        continue;
                    }
                    if (!linksRow(record, own)) {
                        others << QStringLiteral("kept by a record of %1 that links no row").arg(own);
                        continue;
                    }
                    // The record of the sheet's own name first, where two
                    // sheets have the same bytes.
                    if (!best || quarn::ArchiveNameOf(record->GetXmlEntry()).toUpper() ==
                                     QFileInfo(file.path).fileName().toUpper())
                        best = record;
                }
            }
            if (best) {
                taken_.insert(best);
                ++kept;
                return;
            }
            reason = others.isEmpty() ? QStringLiteral("not kept in the project") : others.join(QStringLiteral("; "));
        } else {
            reason = own.isEmpty() ? QStringLiteral("no test code") : QStringLiteral("a code no organized test takes");
        }
        unaccounted(file, own, indexCode, reason);
    }

    // byParts: the delivery has no BORING.XML and its lists came in through
    // the list take-in, which keeps no file of its own (the list sweep of
    // the laboratory tests checks their values).
    void list(const Delivered& file, bool byParts)
    {
        if (keptDigests_.contains(file.digest) || byParts) {
            ++kept;
            return;
        }
        unaccounted(file, QStringLiteral("(list)"), QString(), QStringLiteral("list not kept in the project"));
    }

private:
    void unaccounted(const Delivered& file, const QString& own, const QString& indexCode, const QString& reason)
    {
        if (isNamed(file)) {
            ++named;
            return;
        }
        const QString line = QStringLiteral("%1 %2 own %3 index %4: %5, and not named")
                                 .arg(id_, file.relative, own.isEmpty() ? QStringLiteral("-") : own,
                                      indexCode.isEmpty() ? QStringLiteral("-") : indexCode, reason);
        if (const Exemption* e = exemptionOf(id_, file.relative)) {
            used.push_back(e);
            if (QString::fromUtf8(e->sheet) != u"*")
                exemptedLines << line + QStringLiteral(" [exempt: ") + QString::fromUtf8(e->why).left(40) + u']';
            return;
        }
        lost << line;
    }

    bool isNamed(const Delivered& file) const
    {
        const QString name = QFileInfo(file.path).fileName();
        return std::any_of(told_.begin(), told_.end(),
                           [&](const QString& text) { return text.contains(name, Qt::CaseInsensitive); });
    }

    bool linksRow(const original::TTest* record, const QString& code) const
    {
        TOrganizeManager* tests = GetOrganizeManager(document_);
        if (!tests || quarn::IsNoValue(record->GetTestDataId()))
            return false;
        const std::shared_ptr<organize::TBasicTest> test = tests->GetTestByCode(code);
        return test && test->FindData(record->GetTestDataId()) != nullptr;
    }

    void collectArchive()
    {
        quarn::TZipFileIo* archive = document_->GetArchive();
        if (!archive)
            return;
        for (const auto& entry : archive->Entries()) {
            if (entry->state == quarn::TZipFileIo::deleted || !entry->name.toUpper().endsWith(u".XML"))
                continue;
            QByteArray bytes;
            if (!archive->ReadEntry(entry->name, bytes, true))
                continue;
            const QByteArray digest = digestOf(bytes);
            entryDigests_.insert(entry->name, digest);
            keptDigests_.insert(digest);
        }
    }

    void collectRecords()
    {
        TOriginalManager* originals = document_->GetOriginalManager();
        const auto addTests = [&](const original::TSite* site) {
            for (int t = 0; t < site->GetTestCount(); ++t) {
                const original::TTest* test = site->GetTest(t);
                const auto digest = entryDigests_.constFind(test->GetXmlEntry());
                if (digest != entryDigests_.constEnd())
                    records_[digest.value()].push_back(test);
            }
        };
        for (int p = 0; p < originals->GetProjectCount(); ++p) {
            const original::TProject* project = originals->GetProject(p);
            for (int b = 0; b < project->GetBoringCount(); ++b)
                addTests(project->GetBoring(b));
            for (int s = 0; s < project->GetSiteCount(); ++s)
                addTests(project->GetSite(s));
        }
    }

    TDataManager* document_;
    QString id_;
    QStringList told_;
    QHash<QString, QByteArray> entryDigests_;
    QSet<QByteArray> keptDigests_;
    QHash<QByteArray, std::vector<const original::TTest*>> records_;
    QSet<const original::TTest*> taken_;
};

// The data sheets and lists of a delivery's TEST tree, in path order; the
// ground-test index is no sheet.
void deliveredFiles(const QString& folder, std::vector<Delivered>& sheets, std::vector<Delivered>& lists)
{
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext())
        paths << files.next();
    paths.sort();
    const QDir base(folder);
    for (const QString& path : paths) {
        Delivered file;
        file.path = path;
        file.relative = base.relativeFilePath(path);
        const QStringList parts = file.relative.split(u'/');
        if (parts.size() < 2 || parts.front().toUpper() != u"TEST" || !path.toUpper().endsWith(u".XML") ||
            parts.back().toUpper() == u"GRNDTST.XML")
            continue;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = in.readAll();
        file.digest = digestOf(bytes);
        if (parts.size() == 2 && parts.back().toUpper().startsWith(u"ST")) {
            lists.push_back(file);
            continue;
        }
        readTitle(bytes, file);
        if (file.sheet)
            sheets.push_back(file);
    }
}

} // namespace

// Under the sanitizers the whole set takes minutes: every fourth folder is
// accounted for unless PELORUM_REALDATA_ALL is set.
TEST(SheetAccount, EveryDeliveredSheetIsKeptAndLinkedOrNamed)
{
    PELORUM_REQUIRE_REALDATA(realData);
    YesAnswerService messages;
    quarn::platform::MessageService* previous = quarn::platform::setMessageService(&messages);
    TDataManager* document = GetDefaultDataManager();
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data");
    const QStringList names = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (names.isEmpty()) {
        quarn::platform::setMessageService(previous);
        GTEST_SKIP() << "no BORING folders under " << qPrintable(base);
    }
    const bool all = qEnvironmentVariableIsSet("PELORUM_REALDATA_ALL");
    QElapsedTimer clock;
    clock.start();
    QStringList lost;
    QStringList exempted;
    std::vector<const Exemption*> used;
    int looked = 0;
    int folders = 0;
    int sheets = 0;
    int lists = 0;
    int kept = 0;
    int named = 0;
    for (int n = 0; n < names.size(); ++n) {
        if (!all && n % 4 != 0)
            continue;
        ++looked;
        const QString folder = base + u'/' + names[n];
        std::vector<Delivered> sheetFiles;
        std::vector<Delivered> listFiles;
        deliveredFiles(folder, sheetFiles, listFiles);
        if (sheetFiles.empty() && listFiles.empty())
            continue;
        document->Clear();
        messages.clear();
        takeInDelivery(document, folder);
        QStringList told = messages.texts();
        told << document->GetLoadWarnings();
        const QHash<QString, QString> codes = indexCodes(folder);
        Account account(document, names[n], told);
        for (const Delivered& file : sheetFiles) {
            // The index's key: the site folder and the file, "TEST/<site>/<file>".
            const QStringList parts = file.relative.split(u'/');
            const QString key = parts.size() == 3 ? (parts[1] + u'/' + parts[2]).toUpper() : QString();
            account.sheet(file, codes.value(key));
        }
        const bool byParts = deliveredFile(folder, QStringLiteral("BORING.XML")).isEmpty();
        for (const Delivered& file : listFiles)
            account.list(file, byParts);
        lost << account.lost;
        exempted << account.exemptedLines;
        used.insert(used.end(), account.used.begin(), account.used.end());
        ++folders;
        sheets += static_cast<int>(sheetFiles.size());
        lists += static_cast<int>(listFiles.size());
        kept += account.kept;
        named += account.named;
    }
    document->Clear();
    quarn::platform::setMessageService(previous);
    for (const QString& line : exempted)
        std::printf("[ exempt   ] %s\n", qPrintable(line));
    for (const QString& line : lost) {
        std::printf("[ lost     ] %s\n", qPrintable(line));
        ADD_FAILURE() << qPrintable(line);
    }
    std::printf("[ account  ] %d folders looked at, %d with sheets or lists, %d sheets and %d lists: %d kept and "
                "linked, %d named, %zu exempted, %lld lost, in %.1f s\n",
                looked, folders, sheets, lists, kept, named, used.size(), static_cast<long long>(lost.size()),
                clock.elapsed() / 1000.0);
    EXPECT_GT(kept, 0);
    // An exemption that no folder uses any more is stale: its case is mended.
    if (all) {
        for (const Exemption& e : kExemptions) {
            EXPECT_NE(std::find(used.begin(), used.end(), &e), used.end())
                << "unused exemption " << e.folder << ' ' << e.sheet;
        }
    }
}
