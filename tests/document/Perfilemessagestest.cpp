// The messages a take-in gives about single files: past the first ten they
// come in one box at the end, each kind under a heading that says what its
// files are, and every one of them, by kind, in the load warning.

#include "document/Perfilemessages.h"
#include "platform/Messagelist.h"
#include "platform/Messageservice.h"

#include <gtest/gtest.h>

namespace {

class PerFileMessages : public ::testing::Test {
protected:
    void SetUp() override { previous = quarn::platform::setMessageService(&recording); }
    void TearDown() override { quarn::platform::setMessageService(previous); }
    quarn::platform::RecordingMessageService recording;
    quarn::platform::MessageService* previous = nullptr;
};

QStringList numbered(const QString& prefix, int from, int to)
{
    QStringList texts;
    for (int i = from; i < to; ++i)
        texts << prefix + QString::number(i);
    return texts;
}

} // namespace

// Files not read, repeats and files to check, mixed: the box names twenty
// over the three kinds (a kind of a few is not crowded out by one of many),
// each under its own heading, a message by its first line only; the warning
// lists every message under its kind's heading.
TEST_F(PerFileMessages, HeldBackMessagesAreHeadedByWhatTheyAre)
{
    using Kind = TPerFileKind;
    const QStringList notRead = numbered(QStringLiteral("n"), 0, 12);
    const QStringList repeats = numbered(QStringLiteral("r"), 0, 30);
    const QStringList notes{QStringLiteral("c0\nB-1 T-1 一軸圧縮試験"), QStringLiteral("c1")};
    QString warning;
    {
        TPerFileMessages gathering;
        for (int i = 0; i < 5; ++i) {
            TPerFileMessages::Show(notRead[i]);
            TPerFileMessages::Show(repeats[i], Kind::Repeat);
        }
        for (int i = 5; i < notRead.size(); ++i)
            TPerFileMessages::Show(notRead[i], Kind::NotRead);
        for (int i = 5; i < repeats.size(); ++i)
            TPerFileMessages::Show(repeats[i], Kind::Repeat);
        for (const QString& note : notes)
            TPerFileMessages::Show(note, Kind::Note);
        // An inner gathering (one file's transaction) leaves them to the outer.
        {
            TPerFileMessages inner;
            EXPECT_TRUE(inner.Finish().isEmpty());
        }
        EXPECT_EQ(recording.messages().size(), TPerFileMessages::ShownAtOnce);
        warning = gathering.Finish();
    }
    const QStringList shown = recording.messages();
    ASSERT_EQ(shown.size(), TPerFileMessages::ShownAtOnce + 1);
    // Seven not read, 25 repeats and two notes held back: 7 + 11 + 2 named.
    const QString box =
        TPerFileMessages::RestHeading(Kind::NotRead) + u'\n' + quarn::platform::listWithRest(notRead.mid(5), 0) +
        QStringLiteral("\n\n") + TPerFileMessages::RestHeading(Kind::Repeat) + u'\n' +
        quarn::platform::listWithRest(repeats.mid(5, 11), 14) + QStringLiteral("\n\n") +
        TPerFileMessages::RestHeading(Kind::Note) + u'\n' +
        quarn::platform::listWithRest({QStringLiteral("c0"), QStringLiteral("c1")}, 0);
    EXPECT_EQ(shown.last(), box);
    EXPECT_EQ(warning, TPerFileMessages::WarningHeading(Kind::NotRead) + u'\n' + notRead.join(u'\n') +
                           QStringLiteral("\n\n") + TPerFileMessages::WarningHeading(Kind::Repeat) + u'\n' +
                           repeats.join(u'\n') + QStringLiteral("\n\n") +
                           TPerFileMessages::WarningHeading(Kind::Note) + u'\n' + notes.join(u'\n'));
    // No heading says of a repeat or a note that it could not be read.
    for (const Kind kind : {Kind::Repeat, Kind::Note}) {
        EXPECT_FALSE(TPerFileMessages::RestHeading(kind).contains(QStringLiteral("読み込めません")));
        EXPECT_FALSE(TPerFileMessages::WarningHeading(kind).contains(QStringLiteral("読み込めません")));
    }
}

// Only repeats held back: one heading, theirs; ten or fewer: no box and no
// warning; without a gathering each is shown at once.
TEST_F(PerFileMessages, OneKindOrFewMessages)
{
    {
        TPerFileMessages gathering;
        for (const QString& text : numbered(QStringLiteral("r"), 0, 12))
            TPerFileMessages::Show(text, TPerFileKind::Repeat);
        const QString warning = gathering.Finish();
        EXPECT_EQ(recording.messages().last(), TPerFileMessages::RestHeading(TPerFileKind::Repeat) + u'\n' +
                                                   quarn::platform::listWithRest({"r10", "r11"}, 0));
        EXPECT_TRUE(warning.startsWith(TPerFileMessages::WarningHeading(TPerFileKind::Repeat) + u'\n'));
        EXPECT_FALSE(warning.contains(TPerFileMessages::WarningHeading(TPerFileKind::NotRead)));
    }
    recording.clear();
    {
        TPerFileMessages gathering;
        for (const QString& text : numbered(QStringLiteral("n"), 0, 10))
            TPerFileMessages::Show(text);
        EXPECT_TRUE(gathering.Finish().isEmpty());
        EXPECT_EQ(recording.messages(), numbered(QStringLiteral("n"), 0, 10));
    }
    recording.clear();
    TPerFileMessages::Show(QStringLiteral("x"), TPerFileKind::Note);
    EXPECT_EQ(recording.messages(), QStringList{QStringLiteral("x")});
}
