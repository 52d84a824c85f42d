// Delivered files made to hang the reader or fill memory: named pipes, links
// to endless devices, and a container whose entry inflates to millions of
// empty elements. Each reader refuses them with a message naming the file.

#include "Bdftestutil.h"
#include "boringlog/Bedmanagerdata.h"
#include "boringlog/Boringlog.h"
#include "boringlog/Groundtestindex.h"
#include "common/Boundedchild.h"
#include "common/Testsupport.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "exchange/Beddocument.h"
#include "exchange/Boringxml.h"
#include "exchange/Groundtestreader.h"
#include "exchange/Testdatasummary.h"
#include "platform/Inputlimits.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace quarn;
using namespace Qt::StringLiterals;
using pelorum::test::messages;

namespace {

struct Reader {
    const char* label;
    const char* fileName;
    std::function<bool(const QString&)> read;
};

std::vector<Reader> readers()
{
    return {
        {"boring index", "BORING.XML",
         [](const QString& path) {
             TBedManagerSubData index;
             return LoadBoringXml(path, index);
         }},
        {"boring exchange file", "BED0001.XML",
         [](const QString& path) {
             TXmlData document;
             bool fromContainer = false;
             return LoadBedXmlFile(path, document, fromContainer);
         }},
        {"container", "BED0001.BDF",
         [](const QString& path) {
             TXmlData document;
             bool fromContainer = false;
             return LoadBedXmlFile(path, document, fromContainer);
         }},
        {"ground-test index", "GRNDTST.XML",
         [](const QString& path) {
             TGroundTestData data;
             return LoadGroundTestIndex(path, data);
         }},
        {"data sheet", "TS001001.XML",
         [](const QString& path) {
             TTestDataIndex summary;
             return LoadTestDataSummary(path, summary);
         }},
    };
}

} // namespace

TEST(HostileDelivery, PipesAndDevicesAreRefusedWithoutReading)
{
    for (const Reader& reader : readers()) {
        for (const char* kind : {"pipe", "endless device"}) {
            SCOPED_TRACE(std::string(reader.label) + ", " + kind);
            QTemporaryDir dir;
            const QString path = dir.filePath(QString::fromLatin1(reader.fileName));
            if (std::string_view(kind) == "pipe")
                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            else
                ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(path).constData()), 0);
            messages().clear();
            // In a child under the hang guard: a reader that waits on the
            // pipe fails the test instead of the run; one that reads the
            // device shows in the bytes read.
            const pelorum::test::BoundedRun run = pelorum::test::runBounded([&] {
                if (reader.read(path))
                    return 1;
                const QStringList shown = messages().messages();
                if (shown !=
                    QStringList{u"通常のファイルではないため読み込めません("_s + QDir::toNativeSeparators(path) + u')'})
                    return 2;
                return 0;
            });
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_LT(run.peakGrowth, pelorum::test::HostilePeakBytes);
            EXPECT_LT(run.bytesRead, 1024 * 1024);
        }
    }
}

TEST(HostileDelivery, ContainerEntryOfMillionsOfEmptyElements)
{
    // A container of some 70 KB whose newest entry inflates to 63 MB of
    // empty elements: inflating stops at the entry ceiling. (An entry under
    // it that makes too many nodes meets the parser's budget, tested with
    // the project entries.)
    struct Case {
        const char* label;
        qint64 inflated;
    };
    for (const Case& c : {Case{"past the inflate ceiling", 63'000'000}}) {
        SCOPED_TRACE(c.label);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"BED0001.BDF"_s);
        {
            QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>";
            content.reserve(c.inflated + 16);
            while (content.size() < c.inflated)
                content += "<a/>";
            content += "</r>";
            std::vector<pelorum::test::BdfEntryParts> parts(1);
            parts[0].content = content;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const QByteArray container = pelorum::test::buildBdf(parts);
            ASSERT_LT(container.size(), 400'000);
            ASSERT_EQ(file.write(container), container.size());
        }
        const pelorum::test::BoundedRun run = pelorum::test::runBounded([&] {
            TXmlData document;
            bool fromContainer = false;
            ClearErrorLists();
            if (LoadBedXmlFile(path, document, fromContainer))
                return 1;
            TBoringLog log;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || LoadBedDocument(file.readAll(), log, true))
                return 2;
            return 0;
        });
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_LT(run.peakGrowth, pelorum::test::HostilePeakBytes);
    }
}

TEST(HostileDelivery, ContainerEntryAboveTheBoringLogCeilingIsRefusedWithAMessage)
{
    // The largest real boring log is 235 KB: an entry that inflates past
    // 16 MiB is refused before its parse, with a message; one below loads.
    struct Case {
        const char* label;
        qint64 inflated;
        bool loads;
    };
    for (const Case& c :
         {Case{"just past the ceiling", 16 * limits::MiB + 1024, false}, Case{"below the ceiling", 1'000'000, true}}) {
        SCOPED_TRACE(c.label);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"BED0001.BDF"_s);
        QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>";
        content += QByteArray(c.inflated - content.size() - 4, 'a');
        content += "</r>";
        std::vector<pelorum::test::BdfEntryParts> parts(1);
        parts[0].content = content;
        const QByteArray container = pelorum::test::buildBdf(parts);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(container), container.size());
        }
        // Past what the reader handles, not wrong: the refusal says so.
        const QStringList expected =
            c.loads
                ? QStringList()
                : QStringList{
                      u"ファイルが読み込める限度を超えているため読み込めません("_s + QDir::toNativeSeparators(path) +
                      u")\nBDFファイルの文書は展開すると大きすぎるため読み込めません(読み込めるのは 16 MB までです)"_s};
        messages().clear();
        TXmlData document;
        bool fromContainer = false;
        EXPECT_EQ(LoadBedXmlFile(path, document, fromContainer), c.loads);
        EXPECT_TRUE(fromContainer);
        EXPECT_EQ(messages().messages(), expected);

        // A stored log has no file to name: the limit is recorded, and the
        // open names the log in its warnings.
        messages().clear();
        ClearErrorLists();
        TBoringLog log;
        LoadBedDocument(container, log, true);
        const QString inflatedTooLarge =
            u"BDFファイルの文書は展開すると大きすぎるため読み込めません(読み込めるのは 16 MB までです)"_s;
        EXPECT_EQ(messages().messages().count(inflatedTooLarge), 0);
        const auto limits = std::count_if(ErrorList().begin(), ErrorList().end(), [&](const TErrorObject& record) {
            return record.kind == TErrorKind::limit && record.message == inflatedTooLarge;
        });
        EXPECT_EQ(limits, c.loads ? 0 : 1);
        ClearErrorLists();
    }
}
