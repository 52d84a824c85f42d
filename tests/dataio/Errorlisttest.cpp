/*
 * Checks how a failed reading is recorded and told to the user. Records collect in two shared
 * lists, one for general errors and one for XML, and stay there until ClearErrorLists.
 * RefusalMessage joins a file's path and such records into one text, whose first line depends on
 * their kinds. A failed load shows its refusal as a box at once, unless a TRefusalTakeOver alive
 * at that moment holds it for the caller. Boxes land in a shared recorder, which the tests clear
 * so that earlier boxes are not counted.
 */
#include "dataio/Errorlist.h"

#include "Xmltestutil.h"
#include "common/Testsupport.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarn;
using namespace Qt::StringLiterals;
using pelorum::test::messagesOf;

TEST(ErrorLists, RecordsGoToTheirOwnListInOrderUntilCleared)
{
    ClearErrorLists();
    // Both adding functions return false, so a reader can record its reason and fail in a single
    // return statement.
    EXPECT_FALSE(AddErrorMessage(QStringLiteral("事業工事名がありません")));
    EXPECT_FALSE(AddXmlErrorMessage(QStringLiteral("タグが閉じていません"), QStringLiteral("d"), QStringLiteral("p")));
    EXPECT_FALSE(AddErrorMessage(QString()));
    // A second read without clearing keeps the first read's records.
    EXPECT_FALSE(AddErrorMessage(QStringLiteral("second")));

    EXPECT_EQ(messagesOf(ErrorList()),
              QStringList({QStringLiteral("事業工事名がありません"), QString(), QStringLiteral("second")}));
    ASSERT_EQ(XmlErrorList().size(), 1u);
    EXPECT_EQ(XmlErrorList()[0].message, QStringLiteral("タグが閉じていません"));
    EXPECT_EQ(XmlErrorList()[0].detail, QStringLiteral("d"));
    EXPECT_EQ(XmlErrorList()[0].place, QStringLiteral("p"));
    // Index 1 is the record with the empty text: it keeps its place in the list, and its other
    // fields stay empty.
    EXPECT_TRUE(ErrorList()[1].detail.isEmpty() && ErrorList()[1].place.isEmpty());

    ClearErrorLists();
    EXPECT_TRUE(ErrorList().empty());
    EXPECT_TRUE(XmlErrorList().empty());
    ClearErrorLists();
    EXPECT_TRUE(ErrorList().empty());
}

TEST(ErrorLists, ShowErrorMessageShowsOnePlainBoxAndReturnsFalse)
{
    auto& box = pelorum::test::messages();
    box.clear();
    EXPECT_FALSE(ShowErrorMessage(QStringLiteral("現在読み込み可能なバージョンではありません")));
    EXPECT_FALSE(ShowErrorMessage(QString()));
    ASSERT_EQ(box.calls().size(), 2u);
    EXPECT_EQ(box.calls()[0].kind, platform::RecordingMessageService::Kind::Message);
    EXPECT_EQ(box.calls()[0].text, QStringLiteral("現在読み込み可能なバージョンではありません"));
    EXPECT_TRUE(box.calls()[0].caption.isEmpty());
    EXPECT_EQ(box.calls()[0].icon, platform::MessageIcon::None);
    EXPECT_TRUE(box.calls()[1].text.isEmpty());
    box.clear();
}

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    // A short write counts as a failure too. The file closes when this returns, so the loader
    // finds the bytes in place.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// A caller that says its own words for a failed reading shows one box: its
// words, then the refusal naming the file and why.
TEST(RefusalTakeOver, OneFailedReadingGivesOneBoxWithTheCallersWordsFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString deep = u"<r>"_s;
    // The root and 100,000 empty elements make 400,007 characters, with far more nodes than the
    // 70,764 allowed for that length. The figure in the expected message follows the length, so
    // another count here needs another figure there.
    for (int i = 0; i < 100'000; ++i)
        deep += u"<a/>"_s;
    deep += u"</r>"_s;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* heading; // before the path
        QString reason;      // the lines after the heading
    };
    const Case cases[] = {
        {"nul.xml", QByteArray(256, '\0'), "ファイルの内容が正しくないため読み込めません(",
         u"文字コードを判別できません"_s},
        // The parser's own box becomes a reason beside the file's name.
        {"open.xml", "<?xml version=\"1.0\"?><r><a></r>", "ファイルの内容が正しくないため読み込めません(",
         u"終了タグが一致しません(r)\nXMLファイルの解析に失敗しました"_s},
        {"nodes.xml", deep.toUtf8(), "ファイルが読み込める限度を超えているため読み込めません(",
         u"XMLファイルの要素が多すぎます(この長さのXMLで読み込めるのは 70,764 個までです)\nXMLファイルの解析に失敗しました"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeBytes(path, c.bytes));
        auto& box = pelorum::test::messages();
        box.clear();
        {
            // The take-over has to exist before the load, because it holds back what is raised
            // while it lives. Report then shows the held refusal under the caller's words and
            // returns false, ready to be passed on.
            TRefusalTakeOver takeOver;
            TXmlData document;
            EXPECT_FALSE(LoadXmlFromFile(path, document, 0));
            EXPECT_TRUE(box.calls().empty());
            EXPECT_FALSE(takeOver.Report(u"読み込み失敗"_s));
        }
        // Compared after the scope has closed, so a second box from the take-over's end would show
        // up here.
        EXPECT_EQ(box.messages(), QStringList{u"読み込み失敗\n"_s + QString::fromUtf8(c.heading) +
                                              QDir::toNativeSeparators(path) + u")\n"_s + c.reason});
    }
    pelorum::test::messages().clear();
}

TEST(RefusalTakeOver, WhatIsNotReportedIsShownAtTheEndAndQuestionsGoThrough)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"nul.xml"_s);
    ASSERT_TRUE(writeBytes(path, QByteArray(16, '\0')));
    auto& box = pelorum::test::messages();
    box.clear();
    box.scriptAnswer(platform::Answer::Yes);
    {
        TRefusalTakeOver takeOver;
        // An inner gathering would have taken the notice's message; the
        // take-over made inside it holds it instead.
        TRefusalGathering gathering;
        {
            // The refusal is held by the innermost take-over. When that one ends unreported, the
            // message passes to the outer take-over and not to the gathering between them:
            // Gathered stays empty and the outer Held counts one.
            TRefusalTakeOver inner;
            TXmlData document;
            EXPECT_FALSE(LoadXmlFromFile(path, document, 0));
            EXPECT_EQ(inner.Held().size(), 1);
        }
        EXPECT_TRUE(gathering.Gathered().isEmpty());
        EXPECT_TRUE(platform::messageService().askYesNo(u"続けますか?"_s));
        EXPECT_EQ(takeOver.Held().size(), 1);
        EXPECT_EQ(box.texts(), QStringList{u"続けますか?"_s});
    }
    // Nothing reported: the refusal is shown as the notice would have.
    EXPECT_EQ(box.messages(), QStringList{u"ファイルの内容が正しくないため読み込めません("_s +
                                          QDir::toNativeSeparators(path) + u")\n文字コードを判別できません"_s});
    // Without a take-over the notice speaks at once, as before.
    box.clear();
    TXmlData document;
    EXPECT_FALSE(LoadXmlFromFile(path, document, 0));
    EXPECT_EQ(box.messages().size(), 1);
    box.clear();
}

// The kind decides the first line, whatever the order of the records: form comes before limit, and
// limit before plain content. A form record's own text becomes the heading and is not repeated
// below. The other two kinds get a general heading, with the record's text among the reasons.
TEST(RefusalMessage, TheFirstLineSaysAFormNotReadOrALimitPassed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"list.xml"_s);
    ASSERT_TRUE(writeBytes(path, "<r/>"));
    const QString name = QDir::toNativeSeparators(path);
    const TErrorObject content(u"'試料情報'がありません"_s, {}, {});
    const TErrorObject limit(u"XMLのネストが深すぎます(読み込めるのは 1000 段までです)"_s, {}, {}, TErrorKind::limit);
    const TErrorObject form(u"土質試験一覧の形式(DTD 2.10)は読み込めません"_s, {}, {}, TErrorKind::form);
    struct Case {
        const char* label;
        std::vector<TErrorObject> records;
        QString expected;
    };
    const Case cases[] = {
        {"content", {content}, u"ファイルの内容が正しくないため読み込めません(%1)\n'試料情報'がありません"_s.arg(name)},
        {"limit",
         {limit, content},
         u"ファイルが読み込める限度を超えているため読み込めません(%1)\nXMLのネストが深すぎます(読み込めるのは 1000 段までです)\n'試料情報'がありません"_s
             .arg(name)},
        {"form alone", {form}, u"土質試験一覧の形式(DTD 2.10)は読み込めません(%1)"_s.arg(name)},
        {"form before a limit",
         {limit, form},
         u"土質試験一覧の形式(DTD 2.10)は読み込めません(%1)\nXMLのネストが深すぎます(読み込めるのは 1000 段までです)"_s
             .arg(name)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(RefusalMessage(path, c.records), c.expected);
    }
    // The kind survives a copy of the record, as a kept parse replays it.
    ClearErrorLists();
    // The name and version are put together into the same sentence that the form record above
    // spells out, which the last message check relies on.
    AddFormRefusal(u"土質試験一覧"_s, u"2.10"_s);
    AddErrorRecord(ErrorList()[0]);
    ASSERT_EQ(ErrorList().size(), 2u);
    EXPECT_EQ(ErrorList()[1].kind, TErrorKind::form);
    EXPECT_EQ(ErrorList()[1].message, form.message);
    ClearErrorLists();
}
