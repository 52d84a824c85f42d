// Parsed stored files kept between reads: a kept form answers only for the
// very bytes it came from and reports what its read reported, a read that
// told the user something is never kept, and a take-in copy shares what its
// document parsed.

#include "Documenttestsupport.h"

#include "dataio/Errorlist.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Importseam.h"
#include "document/Parsedentries.h"
#include "platform/Messageservice.h"

using namespace doctest;

namespace {

// Checks how parsed forms of stored entries are kept, at two levels. The fixture tests put bytes
// into a document's archive, ask for the tree, texts or log more than once, and see whether the
// same object, a new one or none comes back. The tests at the end drive TReadReport and
// TParsedEntries alone and pass names and bytes by hand. A kept form is looked up by entry name
// and content together, so a test usually holds the name and changes the content. The error lists
// may already hold records, so the tests measure how far they grow and not how long they are.
const QString kEntry = QStringLiteral("original/P1/TEST/S1.XML");

// Gives "(none)" for a null tree or a missing element, so that a failed parse shows up as a wrong
// text in the caller's comparison and not as a crash. FindChild moves the cursors of the nodes it
// searches, so a call also changes where a later walk over the same tree goes on.
QString firstText(const std::shared_ptr<quarn::TXmlData>& tree)
{
    quarn::TXmlNode* root = tree ? tree->GetRoot()->FindChild(QStringLiteral("sheet")) : nullptr;
    quarn::TXmlNode* value = root ? root->FindChild(QStringLiteral("value")) : nullptr;
    return value ? value->text : QStringLiteral("(none)");
}

} // namespace

class ParsedEntriesTest : public DocumentTest {
protected:
    // Writes straight to the archive, with no document method told of the change. A failed
    // ASSERT_TRUE ends this helper only: the test is marked failed, but its own body runs on.
    void store(const QByteArray& content)
    {
        ASSERT_TRUE(document()->GetArchive()->WriteEntry(kEntry, content, true));
    }
};

TEST_F(ParsedEntriesTest, AKeptTreeAnswersOnlyForTheBytesItCameFrom)
{
    store("<sheet><value>1.5</value><value>2.5</value></sheet>");
    // Held until the end of the test on purpose: while this tree is alive no new one can get its
    // address, so comparing pointers really tells a second parse from a reuse.
    const std::shared_ptr<quarn::TXmlData> first = document()->ParsedXmlEntry(kEntry);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(document()->ParsedXmlEntry(kEntry), first) << "an unchanged entry is parsed once";
    // Two elements have this name; the read by name answers with the first of them.
    EXPECT_EQ(document()->ReadEntryElementText(kEntry, QStringLiteral("value")), QStringLiteral("1.5"));

    // The same size, another content: the kept tree must not answer for it.
    store("<sheet><value>9.5</value><value>2.5</value></sheet>");
    const std::shared_ptr<quarn::TXmlData> second = document()->ParsedXmlEntry(kEntry);
    EXPECT_NE(second, first);
    EXPECT_EQ(firstText(second), QStringLiteral("9.5"));
    QStringList texts;
    // A name without an element does not fail the read. It gets an empty text at its own place, so
    // the answers still line up with the names asked for.
    ASSERT_TRUE(document()->ReadEntryList(kEntry, {QStringLiteral("value"), QStringLiteral("none")}, texts));
    EXPECT_EQ(texts, QStringList({QStringLiteral("9.5"), QString()}));

    ASSERT_TRUE(document()->DeleteEntry(kEntry));
    EXPECT_EQ(document()->ParsedXmlEntry(kEntry), nullptr);
    EXPECT_TRUE(document()->ReadEntryElementText(kEntry, QStringLiteral("value")).isEmpty());
}

// The item reads of the simple tests keep their texts and not the tree, so
// that the room for trees goes to the sheets read as trees.
TEST_F(ParsedEntriesTest, KeptTextsAnswerOnlyTheirNamesForTheBytesTheyCameFrom)
{
    store("<sheet><a>1</a><b>2</b></sheet>");
    QStringList texts;
    ASSERT_TRUE(document()->ReadEntryList(kEntry, {QStringLiteral("a"), QStringLiteral("b")}, texts));
    EXPECT_EQ(texts, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(document()->ReadEntryElementText(kEntry, QStringLiteral("b")), QStringLiteral("2"));
    EXPECT_EQ(document()->ReadEntryElementText(kEntry, QStringLiteral("c")), QString());
    const TParsedEntries* kept = document()->GetParsedEntries();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->KeptXmlBytes(), 0) << "no tree is kept for item reads";
    EXPECT_GT(kept->KeptTextsBytes(), 0);
    // The texts are matched to the names by position. An answer kept for a, b and handed out for
    // b, a would give "1", "2" where "2", "1" is right.
    ASSERT_TRUE(document()->ReadEntryList(kEntry, {QStringLiteral("b"), QStringLiteral("a")}, texts));
    EXPECT_EQ(texts, QStringList({QStringLiteral("2"), QStringLiteral("1")})) << "each list of names apart";

    // Same size, other content.
    store("<sheet><a>7</a><b>2</b></sheet>");
    ASSERT_TRUE(document()->ReadEntryList(kEntry, {QStringLiteral("a"), QStringLiteral("b")}, texts));
    EXPECT_EQ(texts, QStringList({QStringLiteral("7"), QStringLiteral("2")}));
    EXPECT_EQ(document()->ReadEntryElementText(kEntry, QStringLiteral("a")), QStringLiteral("7"));

    // A kept tree answers item reads too.
    ASSERT_NE(document()->ParsedXmlEntry(kEntry), nullptr);
    EXPECT_EQ(document()->ReadEntryElementText(kEntry, QStringLiteral("b")), QStringLiteral("2"));

    // An entry that no longer parses leaves the texts as they were, and
    // reports at every read.
    store("<sheet><a>7</a");
    // A marker to show that a failing read does not touch the caller's list, not even to empty it.
    texts = QStringList{QStringLiteral("kept")};
    const size_t before = quarn::XmlErrorList().size();
    EXPECT_FALSE(document()->ReadEntryList(kEntry, {QStringLiteral("a"), QStringLiteral("b")}, texts));
    EXPECT_EQ(texts, QStringList{QStringLiteral("kept")});
    const size_t once = quarn::XmlErrorList().size();
    // Needed for the last comparison of the two reads: if neither reported anything, both
    // differences would be zero and equal.
    ASSERT_GT(once, before);
    EXPECT_EQ(document()->ReadEntryElementText(kEntry, QStringLiteral("a")), QString());
    // How many records one failed parse adds is left open; the second read only has to add as many
    // as the first. If the list went from 4 to 6, it must now be at 8.
    EXPECT_EQ(quarn::XmlErrorList().size() - once, once - before);

    ASSERT_TRUE(document()->DeleteEntry(kEntry));
    // With no entry the list read fails, unlike a read of an entry that merely lacks the name.
    EXPECT_FALSE(document()->ReadEntryList(kEntry, {QStringLiteral("a")}, texts));
}

TEST_F(ParsedEntriesTest, ATakeInCopySharesWhatItsDocumentParsedAndClearDropsIt)
{
    store("<sheet><value>1.5</value></sheet>");
    const std::shared_ptr<quarn::TXmlData> parsed = document()->ParsedXmlEntry(kEntry);
    ASSERT_NE(parsed, nullptr);
    {
        TDataManagerHolder holder;
        TDataManager* copy = holder.MakeCopy(*document());
        // The same pointer means one tree for both managers, cursors included: a walk begun
        // through the copy moves the cursors the document sees.
        EXPECT_EQ(copy->ParsedXmlEntry(kEntry), parsed);
        holder.Release();
    }
    // Makes the document current explicitly before it is used again, whatever the holder left
    // behind.
    SetCurrentDataManager(document());
    EXPECT_EQ(document()->ParsedXmlEntry(kEntry), parsed);

    // The same bytes are stored again after this, so content alone would match the old tree; only
    // dropping it makes the next answer a new one. The test still holds the old tree, so its
    // address cannot come back by chance.
    document()->Clear();
    store("<sheet><value>1.5</value></sheet>");
    EXPECT_NE(document()->ParsedXmlEntry(kEntry), parsed) << "a cleared document starts without kept trees";
}

TEST_F(ParsedEntriesTest, AReusedTreeHasItsCursorsWhereAFreshParseLeavesThem)
{
    store("<sheet><value>1</value><value>2</value><other/></sheet>");
    std::shared_ptr<quarn::TXmlData> tree = document()->ParsedXmlEntry(kEntry);
    ASSERT_NE(tree, nullptr);
    quarn::TXmlNode* sheet = tree->GetRoot()->FindChild(QStringLiteral("sheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->FindChild(QStringLiteral("value")), nullptr);
    // Moves the cursor of the sheet from the first value to the second, while the root's stays on
    // the sheet.
    ASSERT_NE(sheet->FindNextSibling(), nullptr);
    // Both cursors are now on the last child they found: a walk with
    // NextChild would go on after it.
    tree = document()->ParsedXmlEntry(kEntry);
    // The sheet pointer from the first call may still be used because the second call hands back
    // the same tree, which this comparison checks along with the root's cursor.
    EXPECT_EQ(tree->GetRoot()->NextChild(), sheet) << "a walk starts at the first child again";
    // With the cursor left on the second value, this would return the element named other, and the
    // text "1" would not be found.
    quarn::TXmlNode* first = sheet->NextChild();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, QStringLiteral("1"));
    quarn::TXmlNode* second = sheet->FindNextSibling();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text, QStringLiteral("2"));
}

TEST_F(ParsedEntriesTest, AParseThatFailsIsTriedAgainWithItsReportEveryTime)
{
    store("<sheet><value");
    const size_t before = quarn::XmlErrorList().size();
    EXPECT_EQ(document()->ParsedXmlEntry(kEntry), nullptr);
    const size_t once = quarn::XmlErrorList().size();
    ASSERT_GT(once, before) << "the unfinished tag is reported";
    // A null result must not be kept as an answer, or this second call would fail without adding
    // its report.
    EXPECT_EQ(document()->ParsedXmlEntry(kEntry), nullptr);
    EXPECT_EQ(quarn::XmlErrorList().size() - once, once - before);
}

TEST_F(ParsedEntriesTest, AKeptLogAddsWhatItsReadReportedAndOneThatToldTheUserIsReadEveryTime)
{
    const QString entry = QStringLiteral("original/P1/DATA/BED0001.XML");
    ASSERT_TRUE(document()->GetArchive()->WriteEntry(entry, "<ボーリング情報/>", true));
    int reads = 0;
    bool tell = false;
    TImportHooks hooks;
    // Takes the place of the log reader. The counter and the flag are captured by reference, so a
    // flag set later still reaches the hook already installed.
    hooks.ReadBoringLogFromZip = [&](quarn::TZipFileIo& archive, const QString& name, quarn::TBoringLog& log) {
        ++reads;
        QByteArray bytes;
        archive.ReadEntry(name, bytes, true);
        // Carries the raw content into the log, so that the test can see which bytes a returned
        // log was made from.
        log.Information.name = QString::fromUtf8(bytes);
        quarn::AddErrorMessage(QStringLiteral("標高は必須です"));
        if (tell)
            quarn::platform::messageService().showMessage(QStringLiteral("told"));
        return true;
    };
    SetImportHooks(hooks);

    const size_t before = quarn::ErrorList().size();
    const std::shared_ptr<const quarn::TBoringLog> first = document()->ReadSharedBoringLogEntry(entry);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(document()->ReadSharedBoringLogEntry(entry), first);
    EXPECT_EQ(reads, 1);
    // One record comes from the real read and one from the replay, while the read count stays at
    // 1.
    ASSERT_EQ(quarn::ErrorList().size(), before + 2) << "the kept log reports what its read reported";
    EXPECT_EQ(quarn::ErrorList().back().message, QStringLiteral("標高は必須です"));

    ASSERT_TRUE(document()->GetArchive()->WriteEntry(entry, "<ボーリング情報 />", true));
    const std::shared_ptr<const quarn::TBoringLog> changed = document()->ReadSharedBoringLogEntry(entry);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(changed->Information.name, QStringLiteral("<ボーリング情報 />"));

    tell = true;
    // Goes back to the bytes of the first read. The log kept for them gave way to the changed one,
    // so they are read anew, and since these reads show a message the count goes from 2 to 3 and
    // then to 4.
    ASSERT_TRUE(document()->GetArchive()->WriteEntry(entry, "<ボーリング情報/>", true));
    messages().clear();
    document()->ReadSharedBoringLogEntry(entry);
    document()->ReadSharedBoringLogEntry(entry);
    EXPECT_EQ(reads, 4) << "a read that told the user something is not kept";
    EXPECT_EQ(messages().messages(), QStringList({QStringLiteral("told"), QStringLiteral("told")}));
}

TEST(ReadReport, ReplaysTheRecordsOfItsReadAndRefusesOneThatToldTheUser)
{
    quarn::platform::RecordingMessageService recording;
    quarn::platform::MessageService* previous = quarn::platform::setMessageService(&recording);
    {
        // The report covers what happens from its construction on, so it has to stand before the
        // records it should catch.
        TReadReport report;
        quarn::AddXmlErrorMessage(QStringLiteral("xml"));
        quarn::AddErrorMessage(QStringLiteral("element"));
        ASSERT_TRUE(report.Finish());
        const size_t xml = quarn::XmlErrorList().size();
        const size_t other = quarn::ErrorList().size();
        report.Replay();
        ASSERT_EQ(quarn::XmlErrorList().size(), xml + 1);
        ASSERT_EQ(quarn::ErrorList().size(), other + 1);
        // Each record must return to the list it came from, which is why the two texts differ.
        EXPECT_EQ(quarn::XmlErrorList().back().message, QStringLiteral("xml"));
        EXPECT_EQ(quarn::ErrorList().back().message, QStringLiteral("element"));
    }
    {
        TReadReport report;
        quarn::platform::messageService().showMessage(QStringLiteral("x"));
        EXPECT_FALSE(report.Finish());
    }
    {
        // Puts a record in the list before the report starts, so that the clearing takes the list
        // below the size it had then.
        quarn::AddErrorMessage(QStringLiteral("before"));
        TReadReport report;
        quarn::ClearErrorLists();
        EXPECT_FALSE(report.Finish()) << "lists cleared meanwhile";
    }
    // The recording service is a local object and must be out of use before it is destroyed.
    quarn::platform::setMessageService(previous);
}

TEST(ParsedEntries, WhatIsKeptIsBoundedByTheBytesItCameFrom)
{
    TParsedEntries kept;
    const QByteArray small("<a/>");
    // An empty tree will do, because the count goes by the source bytes: 4 here, then 8 after the
    // replacement and not 12.
    kept.KeepXml(QStringLiteral("a"), small, std::make_shared<quarn::TXmlData>(), TReadReport());
    EXPECT_EQ(kept.KeptXmlBytes(), small.size());

    // Replacing an entry's form frees the bytes of the old one.
    const QByteArray other("<b>1</b>");
    kept.KeepXml(QStringLiteral("a"), other, std::make_shared<quarn::TXmlData>(), TReadReport());
    EXPECT_EQ(kept.KeptXmlBytes(), other.size());
    EXPECT_EQ(kept.FindXml(QStringLiteral("a"), small), nullptr);
    EXPECT_NE(kept.FindXml(QStringLiteral("a"), other), nullptr);

    // With 8 bytes in use, this content goes over the limit by a single byte; the one called fits
    // below reaches it exactly.
    const QByteArray large(TParsedEntries::kKeptBytesLimit - other.size() + 1, 'x');
    kept.KeepXml(QStringLiteral("large"), large, std::make_shared<quarn::TXmlData>(), TReadReport());
    EXPECT_EQ(kept.FindXml(QStringLiteral("large"), large), nullptr) << "over the bound: not kept";
    EXPECT_EQ(kept.KeptXmlBytes(), other.size());
    const QByteArray fits(TParsedEntries::kKeptBytesLimit - other.size(), 'x');
    kept.KeepXml(QStringLiteral("large"), fits, std::make_shared<quarn::TXmlData>(), TReadReport());
    EXPECT_NE(kept.FindXml(QStringLiteral("large"), fits), nullptr) << "up to the bound: kept";

    // A changed entry that no longer fits loses its old form all the same.
    kept.KeepXml(QStringLiteral("a"), large, std::make_shared<quarn::TXmlData>(), TReadReport());
    EXPECT_EQ(kept.FindXml(QStringLiteral("a"), other), nullptr);
    // Even without the 8 bytes of the old form, the large content does not fit beside the entry
    // that fills the rest, so only that entry is counted.
    EXPECT_EQ(kept.KeptXmlBytes(), fits.size());
}

TEST(ParsedEntries, KeptTextsAreBoundedApartFromTheTrees)
{
    TParsedEntries kept;
    const QStringList names{QStringLiteral("a")};
    const QByteArray fits(TParsedEntries::kKeptBytesLimit, 'x');
    // Uses up the whole limit for trees, so that the texts can be kept only if they are counted
    // apart.
    kept.KeepXml(QStringLiteral("tree"), fits, std::make_shared<quarn::TXmlData>(), TReadReport());
    const QByteArray small("<a>1</a>");
    kept.KeepTexts(QStringLiteral("s"), small, names, {QStringLiteral("1")}, TReadReport());
    QStringList texts;
    ASSERT_TRUE(kept.FindTexts(QStringLiteral("s"), small, names, texts)) << "a full set of trees leaves room";
    EXPECT_EQ(texts, QStringList{QStringLiteral("1")});
    EXPECT_EQ(kept.KeptTextsBytes(), small.size());

    kept.KeepTexts(QStringLiteral("large"), fits, names, {QString()}, TReadReport());
    EXPECT_FALSE(kept.FindTexts(QStringLiteral("large"), fits, names, texts)) << "over the bound: not kept";
    // A changed entry drops the answers of its old content and their bytes.
    kept.KeepTexts(QStringLiteral("s"), fits, names, {QString()}, TReadReport());
    EXPECT_FALSE(kept.FindTexts(QStringLiteral("s"), small, names, texts));
    // The same content was refused under another name while 8 bytes were in use. Here it fits,
    // because the old answers of this entry are dropped before the new ones are measured.
    EXPECT_EQ(kept.KeptTextsBytes(), fits.size());
}
