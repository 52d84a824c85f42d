#include "dataio/Errorlist.h"

#include "Xmltestutil.h"
#include "common/Testsupport.h"
#include "platform/Messageservice.h"

#include <gtest/gtest.h>

using namespace quarn;
using pelorum::test::messagesOf;

TEST(ErrorLists, RecordsGoToTheirOwnListInOrderUntilCleared)
{
    ClearErrorLists();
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
