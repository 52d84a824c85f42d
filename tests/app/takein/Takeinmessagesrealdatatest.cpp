// What the take-in says of delivered sheets taken in again: a delivery whose
// TEST folder has no ground-test index, taken in twice, reads its sheets again
// as one with the index does, and the folder's sheets taken in one by one
// after it change nothing; no sheet is ever named a repeat of itself, and the
// messages held back past the first ten are headed by what they are.

#include "Takeintestsupport.h"

#include "app/takein/Skiplist.h"
#include "app/takein/Testfiletakein.h"
#include "common/Testsupport.h"
#include "document/Datamanager.h"
#include "document/Perfilemessages.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace takeintest;

namespace {

class TakeInMessages : public ::testing::Test {
protected:
    DeliveryTakeInScope scope;
    YesAnswerService& messages = scope.messages;
    TDataManager* document = scope.document;
};

// A message that names a sheet a repeat of itself ("'X'は、'X'と同じ…").
QStringList selfRepeats(const QStringList& texts)
{
    static const QRegularExpression form(QStringLiteral("'([^']+)'は、'([^']+)'と同じ"));
    QStringList found;
    for (const QString& text : texts) {
        for (const QString& line : text.split(u'\n')) {
            const QRegularExpressionMatch match = form.match(line);
            if (match.hasMatch() && match.captured(1).compare(match.captured(2), Qt::CaseInsensitive) == 0)
                found << line;
        }
    }
    return found;
}

// The delivery's sheets, in name order of their site folders.
QStringList sheetsOf(const QString& folder)
{
    QStringList sheets;
    const QString test = folder + QStringLiteral("/TEST");
    for (const QFileInfo& site : QDir(test).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QFileInfo& sheet : QDir(site.absoluteFilePath()).entryInfoList(QDir::Files, QDir::Name)) {
            if (sheet.fileName().toUpper().startsWith(u"TS") && sheet.suffix().toUpper() == u"XML")
                sheets << sheet.absoluteFilePath();
        }
    }
    return sheets;
}

} // namespace

// The two deliveries whose TEST folder has no GRNDTST.XML: the folder again
// is asked about once and changes nothing, also when its sheets come after
// it one by one, and no sheet is named a repeat of itself.
TEST_F(TakeInMessages, AFolderWithoutItsIndexTakenInAgainNamesNoSheetARepeatOfItself)
{
    PELORUM_REQUIRE_REALDATA(realData);
    // The third has its index, for the same answers with it.
    for (const char* id : {"18000230751805725", "18000210471800506", "18000210451801649"}) {
        SCOPED_TRACE(id);
        const QString folder = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/") + QLatin1String(id);
        ASSERT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(deliveredFile(folder + QStringLiteral("/TEST"), QStringLiteral("GRNDTST.XML")).isEmpty(),
                  QLatin1String(id) != QLatin1String("18000210451801649"));
        document->Clear();
        messages.clear();
        ASSERT_TRUE(takeInDelivery(document, folder));
        // What is said of the sheets the first time (those of no kind taken
        // in) is said again; nothing more.
        const QStringList first = messages.texts();
        const std::map<QString, int> rows = rowsBySample(document);
        const QStringList entries = archiveNames(document);
        ASSERT_FALSE(rows.empty());

        messages.clear();
        ASSERT_TRUE(takeInDelivery(document, folder));
        EXPECT_TRUE(selfRepeats(messages.texts()).isEmpty()) << qPrintable(selfRepeats(messages.texts()).join(u'\n'));
        EXPECT_TRUE(selfRepeats(document->GetLoadWarnings()).isEmpty());
        // The read-again question, and nothing more per sheet: each is the
        // held file itself.
        QStringList again;
        for (const QString& text : messages.texts()) {
            if (!text.endsWith(QStringLiteral("再度読み込みますか?")))
                again << text;
        }
        EXPECT_EQ(again, first);
        EXPECT_LT(again.size(), messages.texts().size());
        EXPECT_EQ(rowsBySample(document), rows);
        EXPECT_EQ(archiveNames(document), entries);

        // Then its sheets one by one, chosen together: nothing changes, and
        // a sheet that is the held file itself is said to be held (never a
        // repeat of itself), among the files the same as one taken in.
        messages.clear();
        const QStringList sheets = sheetsOf(folder);
        ASSERT_GT(sheets.size(), TPerFileMessages::ShownAtOnce);
        {
            TPerFileMessages gathering;
            for (const QString& sheet : sheets)
                document->ImportTestFile(sheet);
            const QString warning = gathering.Finish();
            EXPECT_TRUE(selfRepeats({warning}).isEmpty());
            EXPECT_TRUE(warning.contains(TPerFileMessages::WarningHeading(TPerFileKind::Repeat))) << qPrintable(warning);
        }
        const bool held = std::any_of(sheets.begin(), sheets.end(), [&](const QString& sheet) {
            return messages.texts().contains(takein::HeldSheetMessage(QFileInfo(sheet).fileName()));
        });
        EXPECT_TRUE(held) << qPrintable(messages.texts().join(u'\n'));
        EXPECT_TRUE(selfRepeats(messages.texts()).isEmpty()) << qPrintable(selfRepeats(messages.texts()).join(u'\n'));
        for (const QString& text : messages.texts()) {
            EXPECT_FALSE(text.contains(QStringLiteral("と同じ試験データ"))) << qPrintable(text);
            // A box's part of files not read lists none that was read.
            for (const QString& part : text.split(QStringLiteral("\n\n"))) {
                if (part.startsWith(TPerFileMessages::RestHeading(TPerFileKind::NotRead))) {
                    EXPECT_FALSE(part.contains(QStringLiteral("と同じ"))) << qPrintable(part);
                    EXPECT_FALSE(part.contains(QStringLiteral("取り込み済み"))) << qPrintable(part);
                }
            }
        }
        EXPECT_EQ(rowsBySample(document), rows);
        EXPECT_EQ(archiveNames(document), entries);
    }
}

namespace {

// The sections of a folder take-in's load warning: each heading with the
// lines under it.
std::map<QString, QStringList> sectionsOf(const QStringList& warnings)
{
    const QStringList headings{takein::TSkipList::Heading(), takein::TSkipList::TakenInHeading()};
    std::map<QString, QStringList> sections;
    for (const QString& warning : warnings) {
        QString heading;
        for (const QString& line : warning.split(u'\n')) {
            if (headings.contains(line))
                heading = line;
            else if (!heading.isEmpty())
                sections[heading] << line;
        }
    }
    return sections;
}

} // namespace

// A folder's load warning heads each line by what it says: the files that
// were not read under 「…読み込みませんでした」, those taken in another way
// than the delivery asks (by the sheet's own code, stored without a row, as
// a site without its log) under a heading of their own, never the other.
TEST_F(TakeInMessages, EachHeadingOfAFoldersWarningSaysWhatItsLinesAre)
{
    PELORUM_REQUIRE_REALDATA(realData);
    struct Case {
        const char* id;
        QString takenIn;
    };
    const Case cases[] = {
        {"18000210471901878", QStringLiteral("、ファイルの試験コードで取り込みました")},
        {"18000210672000513", QStringLiteral("、ファイルを保存しましたが、行を加えませんでした")},
        {"18000210451801649", QStringLiteral("件は柱状図のない地点として取り込みました")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString folder = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/") + QLatin1String(c.id);
        document->Clear();
        messages.clear();
        ASSERT_TRUE(document->ImportBoringFolder(deliveredFile(folder, QStringLiteral("BORING.XML"))));
        const QStringList warnings = document->GetLoadWarnings();
        std::map<QString, QStringList> sections = sectionsOf(warnings);
        const QStringList& takenIn = sections[takein::TSkipList::TakenInHeading()];
        const QStringList& notRead = sections[takein::TSkipList::Heading()];
        const auto tellsOfTakingIn = [](const QString& line) {
            return line.contains(QStringLiteral("取り込みました")) ||
                   line.contains(QStringLiteral("行を加えませんでした"));
        };
        ASSERT_FALSE(takenIn.isEmpty()) << qPrintable(warnings.join(u'\n'));
        EXPECT_TRUE(std::any_of(takenIn.begin(), takenIn.end(), [&](const QString& line) {
            return line.contains(c.takenIn);
        })) << qPrintable(warnings.join(u'\n'));
        for (const QString& line : takenIn) {
            if (!line.startsWith(takein::TSkipList::FileIndent())) {
                EXPECT_TRUE(tellsOfTakingIn(line)) << line.toStdString();
            }
        }
        for (const QString& line : notRead)
            EXPECT_FALSE(tellsOfTakingIn(line)) << line.toStdString();
        // Each heading at most once, what was not read first.
        const QString all = warnings.join(u'\n');
        EXPECT_EQ(all.count(takein::TSkipList::TakenInHeading()), 1);
        EXPECT_LE(all.count(takein::TSkipList::Heading()), 1);
        if (!notRead.isEmpty()) {
            EXPECT_LT(all.indexOf(takein::TSkipList::Heading()), all.indexOf(takein::TSkipList::TakenInHeading()));
        }
    }
}
