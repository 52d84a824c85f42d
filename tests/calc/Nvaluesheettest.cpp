// The representative N value sheet: its settings, its reactions and
// announcements, its entry in the project file, and the chain from a stored
// edit of the penetration tests.

#include "Nvaluetestsupport.h"
#include "calc/Calcmanager.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "foundation/Idmanager.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Spt.h"
#include <functional>
#include "organize/Sptdata.h"

#include <gtest/gtest.h>

namespace calctest {
namespace {

using calc::TRepresentiveNValueCalc;
using calc::TRepresentiveNValueCalcData;
using calc::TRepresentiveNValueCalcObject;
using calc::representive_n_value::ecCalcMethod;

// The same text serves as the sheet's name, as the text of its announcement and, after "1:", as
// its line in the window log, so the counts and log checks below all hang on it.
const QString kName = QStringLiteral("代表N値");
const QString kSpt = QStringLiteral("標準貫入試験");

// One site, layer A down to 10 m with SPT records of 8 and 12 blows over
// 300 mm, and a data set of the whole data set on the sheet.
class NValueSheetTest : public NValueTest {
protected:
    // The records must stand before RebuildRows and the data set after it, so that the new row
    // finds both. The window log is emptied last, which leaves each test with its own calls alone.
    // A failed ASSERT here makes gtest skip the test body, so the bodies use object without
    // checking it.
    void SetUp() override
    {
        NValueTest::SetUp();
        a = Layer(QStringLiteral("A"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 10.0}});
        AddRecord(site, "1.00", "1.30", 8, 300);
        AddRecord(site, "2.00", "2.30", 12, 300);
        RebuildRows();
        ASSERT_EQ(Spt()->GetDataCount(), 2);
        object = AddDataSet();
        ASSERT_NE(object, nullptr);
        windowCalls().clear();
    }
    // Looked up anew on each call, so no test holds a row pointer across a rebuild. It depends on
    // object and a, which belong to the document built in SetUp; tests that reopen a file fetch
    // the sheet again.
    TRepresentiveNValueCalcData* rowA() const { return RowOf(object, a); }
    // Returns a copy for comparing, while windowCalls() gives the shared log itself, which is why
    // the tests clear it through that one.
    std::vector<std::string> windowTexts() const { return windowCalls(); }

    TLayer* a = nullptr;
    TSite* site = nullptr;
    TRepresentiveNValueCalcObject* object = nullptr;
};

TEST_F(NValueSheetTest, NewSheetAndItsValueTexts)
{
    TRepresentiveNValueCalc sheet;
    EXPECT_EQ(sheet.GetKind(), 1);
    EXPECT_EQ(sheet.GetName(), kName);
    EXPECT_EQ(sheet.GetCalcName(), kName);
    EXPECT_TRUE(sheet.GetUnit().isEmpty());
    EXPECT_EQ(sheet.GetAccuracy(), quarn::ecAccuracy::sig_degit_2);
    EXPECT_EQ(sheet.GetObjectCount(), 0);
    // An empty value and the no-value number both have to give empty text, so that the marker
    // number is not shown as a result.
    EXPECT_TRUE(sheet.FormatValue(quarn::TValiant()).isEmpty());
    EXPECT_TRUE(sheet.FormatValue(quarn::TValiant(quarn::NoValueDouble)).isEmpty());
    // Two significant digits count from the first digit, not from the decimal point: 5.1666667
    // becomes 5.2, while 37.3076923 becomes 37.
    EXPECT_EQ(sheet.FormatValue(quarn::TValiant(5.1666667)), QStringLiteral("5.2"));
    EXPECT_DOUBLE_EQ(sheet.RoundValue(quarn::TValiant(37.3076923)).ToDouble(), 37);
}

TEST_F(NValueSheetTest, AccuracyIsReadByName)
{
    TRepresentiveNValueCalc* sheet = NSheet();
    sheet->SetAccuracy(quarn::ecAccuracy::numeric);
    quarn::TXmlData xml(true);
    ASSERT_TRUE(sheet->Save(xml.GetRoot()));
    const QString text = ElementText(xml.GetRoot()->FindChild(QStringLiteral("representive_n_value")));
    // Without this exact element the replace in the loop would change nothing, and the cases would
    // all read the same text.
    ASSERT_TRUE(text.contains(QStringLiteral("<accuracy>numeric</accuracy>")));
    struct Case {
        QString stored;
        quarn::ecAccuracy accuracy;
    };
    // The three cases are a known name, no element at all and an unknown name. A missing element
    // leaves the default of two digits, an unknown name reads as undefined, and neither makes the
    // load fail or costs the data set.
    const Case cases[] = {{QStringLiteral("<accuracy>numeric</accuracy>"), quarn::ecAccuracy::numeric},
                          {QString(), quarn::ecAccuracy::sig_degit_2},
                          {QStringLiteral("<accuracy>two</accuracy>"), quarn::ecAccuracy::undefined}};
    for (const Case& c : cases) {
        QString changed = text;
        changed.replace(QStringLiteral("<accuracy>numeric</accuracy>"), c.stored);
        quarn::TXmlData in;
        quarn::TXmlNode* element = ParseElement(changed, in);
        ASSERT_NE(element, nullptr);
        TIdManager* ids = GetCurrentIdManager();
        // The element is read while the live sheet with the same stored ids still exists, so it is
        // read in loading mode. EndLoading comes before the mode is switched off, the order used
        // for each such read in these tests.
        ids->SetLoading(true);
        auto read = std::make_shared<TRepresentiveNValueCalc>();
        const bool ok = read->LoadElement(element);
        ids->EndLoading();
        ids->SetLoading(false);
        EXPECT_TRUE(ok) << c.stored.toStdString();
        EXPECT_EQ(read->GetAccuracy(), c.accuracy) << c.stored.toStdString();
        EXPECT_EQ(read->GetObjectCount(), 1);
    }
}

TEST_F(NValueSheetTest, RowAdoptsTheMeanOfItsLayer)
{
    EXPECT_EQ(rowA()->GetCount(), 2);
    EXPECT_DOUBLE_EQ(rowA()->GetResult(), 10);
}

TEST_F(NValueSheetTest, AccuracyRecomputesAndAnnouncesOnlyWhenItChanges)
{
    TRepresentiveNValueCalc* sheet = NSheet();
    // SetValue alone tells nobody: the row still shows 10 afterwards although the mean of 9 and 12
    // is 10.5. That stale 10 is what makes a recompute visible.
    Spt()->GetSptData(0)->SetValue(9, quarn::TValiant(9.0)); // mean 10.5: "11" whole, "10" ... shown apart
    TBroadcastCounter counter;
    // This is the accuracy the sheet already has, so the setter has to leave the row stale and
    // send nothing.
    sheet->SetAccuracy(quarn::ecAccuracy::sig_degit_2);
    EXPECT_DOUBLE_EQ(rowA()->GetResult(), 10);
    EXPECT_EQ(counter.heard.size(), 0u);
    // The flag is raised by hand so that finding it lowered afterwards shows that the pass which
    // recomputes and announces also clears it.
    sheet->SetModified(true);
    sheet->SetAccuracy(quarn::ecAccuracy::numeric);
    EXPECT_DOUBLE_EQ(rowA()->GetResult(), 10.5);
    EXPECT_FALSE(sheet->IsModified());
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_EQ(windowTexts(), std::vector<std::string>{"1:代表N値"});
}

TEST_F(NValueSheetTest, PenetrationTestBroadcastRecomputesOnce)
{
    TRepresentiveNValueCalc* sheet = NSheet();
    TBroadcastCounter counter;
    // Nothing changed: nothing announced.
    calcs()->BroadcastTestChanged(kSpt);
    EXPECT_EQ(counter.Count(kName), 0);
    EXPECT_TRUE(windowTexts().empty());
    // The check above counts one name and lets other texts pass. The list is emptied because the
    // next check looks at its whole size.
    counter.heard.clear();

    Spt()->GetSptData(0)->SetValue(9, quarn::TValiant(2.0));
    Spt()->GetSptData(1)->SetValue(9, quarn::TValiant(4.0));
    // The right text under kind 3, and kind 2 with the sheet's own name, must both be ignored: the
    // row stays at 10 although the records now hold 2 and 4. The second case keeps the sheet from
    // answering its own announcement.
    sheet->OnDataChanged(3, kSpt);
    sheet->OnDataChanged(2, kName);
    EXPECT_DOUBLE_EQ(rowA()->GetResult(), 10);
    EXPECT_EQ(counter.heard.size(), 0u);

    calcs()->BroadcastTestChanged(kSpt);
    EXPECT_DOUBLE_EQ(rowA()->GetResult(), 3);
    // Two records changed, yet the sheet announces once, because it recomputes per broadcast and
    // not per record.
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_EQ(windowTexts(), std::vector<std::string>{"1:代表N値"});
}

TEST_F(NValueSheetTest, DetailsTellTheWindowAndTheReaders)
{
    TRepresentiveNValueCalc* sheet = NSheet();
    TBroadcastCounter counter;
    // Detail 6 reaches the window alone, as "group", while detail 8 goes to the window and to the
    // readers under the sheet's name. A reader that follows the sheet therefore hears nothing of
    // the first.
    sheet->Change(2, 6, nullptr);
    EXPECT_EQ(counter.heard.size(), 0u);
    EXPECT_EQ(windowTexts(), std::vector<std::string>{"1:group"});
    windowCalls().clear();
    sheet->Change(2, 8, nullptr);
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_EQ(windowTexts(), std::vector<std::string>{"1:代表N値"});

    // A site change that moves an adopted value.
    windowCalls().clear();
    counter.heard.clear();
    // Registering a layer gives the data set another row, which may itself be logged, so both logs
    // are emptied once more before the depths move.
    TLayer* b = Layer(QStringLiteral("B"));
    windowCalls().clear();
    counter.heard.clear();
    // Each pair holds a layer id and the depth of its lower end. With A ending at 1.5 m, the
    // record at 1.00 to 1.30 stays in A and the one at 2.00 to 2.30 falls to B, so the mean of A
    // drops from 10 to 8.
    quarn::TDepthIntObject upper;
    upper.Value = a->GetId();
    upper.Depth = quarn::TDepth(1.5);
    quarn::TDepthIntObject lower;
    lower.Value = b->GetId();
    lower.Depth = quarn::TDepth(10.0);
    site->SetLayerDepths({upper, lower});
    EXPECT_DOUBLE_EQ(rowA()->GetResult(), 8);
    EXPECT_EQ(counter.Count(kName), 1);
    // Searched for anywhere in the log, since the site's line stands beside the one for the moved
    // value and their order is not part of the rule.
    EXPECT_NE(std::find(windowCalls().begin(), windowCalls().end(), "1:site"), windowCalls().end());
}

TEST_F(NValueSheetTest, EntrySavesReopensAndSavesTheSameTree)
{
    // A remark and a limit other than the default are set so that a load which lost them would
    // show. The limit of 45 lies above 8 and 12 and so leaves the mean at 10.
    rowA()->GetNValue(0)->SetComment(QStringLiteral("確認"));
    object->SetMaxSoil(45);
    ASSERT_TRUE(SaveAndReopen());
    const QString first = EntryText();
    // The first two saves are compared by shape, and byte for byte only the second and third,
    // because the ids may be renumbered by the first load.
    const QString firstShape = EntryShape();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();

    TRepresentiveNValueCalc* sheet = dynamic_cast<TRepresentiveNValueCalc*>(calcs()->FindByKind(1));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    TRepresentiveNValueCalcObject* read = sheet->GetNValueObject(0);
    EXPECT_EQ(read->GetMaxSoil(), 45);
    TRepresentiveNValueCalcData* row = RowOf(read, document()->GetStrataRegistry()->FindOrAddLayerByName("A"));
    ASSERT_NE(row, nullptr);
    EXPECT_DOUBLE_EQ(row->GetResult(), 10);
    EXPECT_EQ(row->GetNValue(0)->GetComment(), QStringLiteral("確認"));
    // The entry is stored with the id of its record, so this shows that the id still leads to a
    // penetration record after the reopen.
    ASSERT_NE(row->GetNValue(0)->GetSptData(), nullptr);

    // Stored again unchanged; a second round gives the same bytes.
    const QString path = tempPath(QStringLiteral("second.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    EXPECT_EQ(EntryShape(), firstShape);
    const QString second = EntryText();
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("third.gxr"))));
    EXPECT_EQ(EntryText(), second);

    // The tree as the system writes it.
    quarn::TXmlData xml;
    quarn::TXmlNode* root = ParseElement(first, xml);
    ASSERT_NE(root, nullptr);
    QStringList names;
    for (int i = 0; i < root->GetCount(); ++i)
        names << root->GetChild(i)->name;
    // The comparison covers the order of the children as well as their presence, so a field added
    // to or moved in the writer has to be matched here. The same holds for the data set and row
    // lists below.
    EXPECT_EQ(names, (QStringList{"id", "tag", "calc_name", "name", "unit", "type", "calc_objects", "accuracy"}));
    EXPECT_EQ(root->FindChild(QStringLiteral("type"))->text, kName);
    quarn::TXmlNode* set = root->FindChild(QStringLiteral("calc_objects"))->GetChild(0);
    names.clear();
    for (int i = 0; i < set->GetCount(); ++i)
        names << set->GetChild(i)->name;
    EXPECT_EQ(names, (QStringList{"id", "tag", "group", "limit_soil", "limit_rock", "max_soil", "max_rock",
                                  "default_method", "calc_data"}));
    quarn::TXmlNode* stored = set->FindChild(QStringLiteral("calc_data"))->GetChild(0);
    names.clear();
    for (int i = 0; i < stored->GetCount(); ++i)
        names << stored->GetChild(i)->name;
    EXPECT_EQ(names, (QStringList{"id", "tag", "columns", "comment", "layer", "reference", "n_values",
                                  "frequency_steps", "method"}));
    EXPECT_EQ(stored->FindChild(QStringLiteral("columns"))->GetCount(), 7);
}

TEST_F(NValueSheetTest, AnEntryKeptUnreadOpensAsTheSheet)
{
    // Saved once more after a reopen, so that no later load renumbers.
    ASSERT_TRUE(SaveAndReopen());
    const QString compact = tempPath(QStringLiteral("compact.gxr"));
    ASSERT_TRUE(document()->SaveToFile(compact));
    // This text is the yardstick for the end: the entry goes from compact to kept to again, and
    // has to come out of the last save with the same bytes.
    const QString written = EntryText();
    {
        // Before the sheet was built its entry was kept as it was.
        calc::TScopedCalcMaker none(std::vector<int32_t>{1},
                                    [](int32_t) { return std::shared_ptr<calc::TBasicCalc>(); });
        // While the scoped maker lives, kind 1 yields a null sheet. The open still succeeds, and
        // the save has to carry the entry along although no sheet stands for it.
        document()->Clear();
        ASSERT_TRUE(document()->Open(compact));
        EXPECT_EQ(calcs()->FindByKind(1), nullptr);
        ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("kept.gxr"))));
    }
    // The scope has closed, so kind 1 makes the real sheet again. Opening before that would find
    // no sheet a second time.
    document()->Clear();
    ASSERT_TRUE(document()->Open(tempPath(QStringLiteral("kept.gxr"))));
    auto* sheet = dynamic_cast<TRepresentiveNValueCalc*>(calcs()->FindByKind(1));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("again.gxr"))));
    EXPECT_EQ(EntryText(), written);
}

TEST_F(NValueSheetTest, AnEntryWithoutDataSetsIsDroppedAndNamed)
{
    ASSERT_TRUE(SaveAndReopen());
    TRepresentiveNValueCalc* sheet = NSheet();
    quarn::TXmlData xml(true);
    ASSERT_TRUE(sheet->Save(xml.GetRoot()));
    QString text = ElementText(xml.GetRoot()->FindChild(QStringLiteral("representive_n_value")));
    const int from = text.indexOf(QStringLiteral("<calc_objects"));
    // The end is moved past the closing tag so that the whole element goes, tags included, and the
    // rest still parses.
    const int to = text.indexOf(QStringLiteral("</calc_objects>")) + QStringLiteral("</calc_objects>").size();
    // indexOf gives -1 for a missing tag, and 0 cannot occur because the sheet's own tag stands
    // first.
    ASSERT_GT(from, 0);
    text.remove(from, to - from);
    quarn::TXmlData damaged;
    ASSERT_NE(ParseElement(text, damaged), nullptr);
    ASSERT_TRUE(
        document()->WriteXmlEntry(QStringLiteral("calc/"), QStringLiteral("representive_n_value.xml"), damaged));
    TIdManager* ids = GetCurrentIdManager();
    ids->SetLoading(true);
    // The load as a whole still succeeds. Only the sheet is dropped, the penetration records stay,
    // and a warning names the entry so that the loss can be traced.
    EXPECT_TRUE(calcs()->LoadAll());
    ids->EndLoading();
    ids->SetLoading(false);
    EXPECT_EQ(calcs()->FindByKind(1), nullptr);
    EXPECT_EQ(Spt()->GetDataCount(), 2);
    EXPECT_TRUE(calcs()->GetLoadWarnings().join(u'\n').contains(QStringLiteral("representive_n_value.xml")))
        << calcs()->GetLoadWarnings().join(u'\n').toStdString();
}

TEST_F(NValueSheetTest, StoredEditReachesTheRowsThroughTheTestName)
{
    TBroadcastCounter counter;
    document()->SetModified(false);
    organize::TSpt* spt = Spt();
    spt->GetSptData(0)->SetValue(9, quarn::TValiant(6.0));
    // This call carries the edit on: the test announces its own name, the sheet hears it,
    // recomputes (6 + 12) / 2 = 9 and announces its name in turn. Each name is therefore counted
    // once.
    spt->NotifyChanged();
    EXPECT_DOUBLE_EQ(rowA()->GetResult(), 9);
    EXPECT_EQ(counter.Count(kSpt), 1);
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_EQ(windowTexts(), std::vector<std::string>{"1:代表N値"});
    EXPECT_TRUE(document()->IsModified());

    // Another test's name reaches every object once and leaves the sheet.
    counter.heard.clear();
    windowCalls().clear();
    // The logs are emptied before the record is added, so the check for a single text also covers
    // the adding.
    organize::TSimpleData* water = AddWaterContent(site, a, QStringLiteral("30.5"));
    ASSERT_NE(water, nullptr);
    organize::TBasicTest* test = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1203")).get();
    test->NotifyChanged();
    EXPECT_EQ(counter.Count(test->GetName()), 1);
    EXPECT_EQ(counter.heard.size(), 1u);
    EXPECT_TRUE(windowTexts().empty());
}

TEST_F(NValueSheetTest, OnePassByLayerAgreesWithTheLayerSelection)
{
    organize::TSpt* spt = Spt();
    spt->GetSptData(1)->SetReject(true);
    for (bool withoutRejected : {true, false}) {
        std::unordered_map<int32_t, std::vector<int>> byLayer;
        // The map is new in each round, so indices from the round without rejected records cannot
        // leak into the next one.
        spt->GetDataIndicesByLayer(WholeGroup()->GetId(), withoutRejected, byLayer);
        for (int i = 0; i < document()->GetStrataRegistry()->GetLayerCount(); ++i) {
            const int32_t id = document()->GetStrataRegistry()->GetLayerIdAt(i);
            std::vector<int> expected;
            spt->GetDataIndicesOfGroupLayer(WholeGroup()->GetId(), id, withoutRejected, expected);
            // Indexing the map creates an empty list for a layer without records, which matches
            // the empty selection for that layer.
            EXPECT_EQ(byLayer[id], expected) << withoutRejected;
        }
        // Keeps the comparison from passing on two empty lists: one record is left when the
        // rejected one is skipped, two when it is kept.
        EXPECT_EQ(byLayer[a->GetId()].size(), withoutRejected ? 1u : 2u);
    }
}


// The window's edits mark the document exactly when a value changes; a
// direct value also recalculates and announces once.
TEST_F(NValueSheetTest, UserEditsMarkOnlyOnChange)
{
    TRepresentiveNValueCalcData* row = rowA();
    auto value = row->GetNValue(0);
    ASSERT_NE(value, nullptr);
    // The cases run in order and build on each other: each change is followed by the same edit
    // again, which has to report false. The last pair shows that setting no value over no value
    // counts as no change.
    struct {
        const char* what;
        std::function<bool()> edit;
        bool changes;
    } const cases[] = {
        {"reject", [&] { return value->ChangeReject(true); }, true},
        {"same reject", [&] { return value->ChangeReject(true); }, false},
        {"remark", [&] { return value->ChangeComment(QStringLiteral("x")); }, true},
        {"same remark", [&] { return value->ChangeComment(QStringLiteral("x")); }, false},
        {"row remark", [&] { return row->ChangeRemark(QStringLiteral("r")); }, true},
        {"same row remark", [&] { return row->ChangeRemark(QStringLiteral("r")); }, false},
        {"direct value", [&] { return row->ChangeDirectValue(15, QStringLiteral("値を指定した")); }, true},
        {"same direct value", [&] { return row->ChangeDirectValue(15, QStringLiteral("値を指定した")); }, false},
        {"no value", [&] { return row->ChangeDirectValue(quarn::NoValueDouble, QStringLiteral("値を指定した")); }, true},
        {"no value again",
         [&] { return row->ChangeDirectValue(quarn::NoValueDouble, QStringLiteral("値を指定した")); }, false},
    };
    // Set before the loop so that the switch of method is not taken for one of the edits. Under
    // this method the row adopts the direct value.
    row->SetCalcMethod(calc::representive_n_value::ecCalcMethod::user);
    for (const auto& c : cases) {
        document()->SetModified(false);
        EXPECT_EQ(c.edit(), c.changes) << c.what;
        EXPECT_EQ(document()->IsModified(), c.changes) << c.what;
    }
    // The loop has filled the log, so it is emptied before the single edit whose calls are
    // checked. The row holds no value at this point, which makes 20 a real change.
    windowCalls().clear();
    row->ChangeDirectValue(20, QStringLiteral("値を指定した"));
    EXPECT_DOUBLE_EQ(row->GetResult(), 20);
    EXPECT_EQ(windowTexts(), (std::vector<std::string>{"1:代表N値"}));
}

} // namespace
} // namespace calctest
