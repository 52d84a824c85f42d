// The layer-information and summary windows: information kept in step with
// the data sets and layers, the rows and facts shown, the typed texts, and
// saving the sheets.

#include "strata/Stratatestsupport.h"

#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "platform/widgets/Modaldialog.h"
#include "strata/dialogs/Layerorganizedlg.h"
#include "strata/dialogs/Stratagraphysummarydlg.h"
#include "strata/dialogs/Stratasheetutil.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <functional>

using namespace stratatest;

namespace {

// Drives the layer-information window and the summary window over small in-memory borings and
// checks tabs, cells, edits, saved files and print jobs. MakeBoring builds the shared boring, and
// RunOrganize opens the modal window with a test body as its script, so edits and checks happen
// while the window is alive. What the window stored is then read back from information() or from a
// saved document. The summary window is built directly and filled with Prepare, without a modal
// run. Layers and groups are changed between runs, since the window brings its objects into step
// when it opens.
class LayerInfoDialogTest : public StrataTest {
protected:
    TLayer* AddLayer(const QString& name)
    {
        TLayer* layer = strata()->GetLayerManager().AddLayer();
        layer->SetName(name);
        return layer;
    }
    // B-1: layer A to 1.5 m, layer B to 3.2 m, sand below 1.5 m; N 12.33
    // and 5 inside layer B.
    void MakeBoring()
    {
        // The order of creation fixes the tab order that the tests index by: A is layer tab 0 and
        // Ac1 is tab 1.
        a_ = AddLayer(QStringLiteral("A"));
        b_ = AddLayer(QStringLiteral("Ac1"));
        site_ = AddBoringSite(QStringLiteral("B-1"), BoringLogXml({}, {}));
        ASSERT_NE(site_, nullptr);
        // The depths are lower ends, so a layer starts where the one before it stops: Ac1 runs
        // from 1.5 to 3.2, a thickness of 1.70.
        AddLayerDepths(site_, {{a_->GetId(), QStringLiteral("1.5")}, {b_->GetId(), QStringLiteral("3.2")}});
        AddRockSoils(site_,
                     {{QStringLiteral("clay"), QStringLiteral("1.5")}, {QStringLiteral("sand"), QStringLiteral("5")}});
        // 37 blows over 900 scale to the standard 300 as 37 * 300 / 900 = 12.33. The next test has
        // 300 already, so its 5 stands as it is. Both start between 1.5 and 3.2 and so count for
        // Ac1.
        AddSpt(site_, QStringLiteral("2.0"), QStringLiteral("2.3"), QStringLiteral("37"), QStringLiteral("900"));
        AddSpt(site_, QStringLiteral("2.5"), QStringLiteral("2.8"), QStringLiteral("5"), QStringLiteral("300"));
    }
    // Opens the window once and returns what RunLayerOrganizeDialog returned. With closeBox the
    // window is closed after the body, so that the closing path runs too. An ASSERT in a body
    // leaves just that body; the test goes on after RunOrganize.
    bool RunOrganize(const std::function<void(TLayerOrganizeDialog&)>& body, bool closeBox = false)
    {
        quarn::platform::ScriptedModalRunner runner;
        // The script captures this call's parameters by reference, so it must not outlive the
        // call; that is why the runner is taken out again below before returning.
        runner.script([&](QDialog& dialog) {
            auto& d = static_cast<TLayerOrganizeDialog&>(dialog);
            body(d);
            if (closeBox)
                d.close();
            return int(QDialog::Rejected);
        });
        runner.install();
        const bool result = RunLayerOrganizeDialog(nullptr);
        quarn::platform::setModalRunner({});
        shown_ = runner.shown().size();
        return result;
    }
    static QStringList Tabs(const QTabBar* bar)
    {
        QStringList captions;
        for (int i = 0; i < bar->count(); ++i)
            captions << bar->tabText(i);
        return captions;
    }
    TLayer* a_ = nullptr;
    TLayer* b_ = nullptr;
    TSite* site_ = nullptr;
    // Number of dialogs the runner saw in the latest RunOrganize call; overwritten by each call.
    qsizetype shown_ = 0;
};

TEST_F(LayerInfoDialogTest, AnEmptyInformationGetsAnObjectAndShowsItsBlocks)
{
    MakeBoring();
    // The information starts without objects, so the single object counted after the run was made
    // by opening the window.
    ASSERT_EQ(information()->GetObjectCount(), 0);
    RunOrganize([&](TLayerOrganizeDialog& d) {
        EXPECT_EQ(Tabs(d.GroupTabs).size(), 1);
        EXPECT_EQ(Tabs(d.LayerTabs), (QStringList{"A", "Ac1"}));
        d.LayerTabs->setCurrentIndex(1);
        TAdvStringGrid* sheet = d.LayerInfoSheet;
        // One heading row plus one row for the single boring. Cells takes the column first and
        // then the row, so row 1 is the boring.
        ASSERT_EQ(sheet->RowCount(), 2);
        EXPECT_EQ(sheet->Cells(1, 1), QStringLiteral("B-1"));
        EXPECT_EQ(sheet->Cells(2, 1), QStringLiteral("1.50～3.20"));
        EXPECT_EQ(sheet->Cells(3, 1), QStringLiteral("1.70"));
        // The rock changes to sand at 1.5, exactly where Ac1 begins, so clay must not appear here.
        EXPECT_EQ(sheet->Cells(4, 1), QStringLiteral("sand"));
        // The N values are formatted one by one: 12.33 appears as 12 without decimals, and 5 as
        // 5.0 with one.
        EXPECT_EQ(sheet->Cells(6, 1), QStringLiteral("12,5.0"));
        // The mean is taken from the unrounded values: (12.33 + 5) / 2 = 8.67, shown as 8.7.
        // Averaging the displayed 12 and 5.0 would give 8.5.
        EXPECT_EQ(d.AvNEdit->text(), QStringLiteral("8.7"));
        EXPECT_EQ(d.NCountEdit->text(), QStringLiteral("2"));
    });
    EXPECT_EQ(information()->GetObjectCount(), 1);
    const QString path = tempPath(QStringLiteral("p.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    EXPECT_TRUE(EntryBytes(path, QStringLiteral("strata.xml")).contains("layer_information_object"));
}

TEST_F(LayerInfoDialogTest, TypedTextsSurviveTabChangesAndTheCloseBox)
{
    MakeBoring();
    // Building the boring may have set the flag, so it is cleared here; the check at the end then
    // speaks for the window's edits alone.
    document()->SetModified(false);
    RunOrganize(
        [&](TLayerOrganizeDialog& d) {
            const QString computed = d.MajorColorEdit->text();
            d.MajorColorEdit->setText(QStringLiteral("typed"));
            // Going to the other layer and back makes the edit reload, so the typed text has to
            // come from the stored data and not from the widget.
            d.LayerTabs->setCurrentIndex(1);
            d.LayerTabs->setCurrentIndex(0);
            EXPECT_EQ(d.MajorColorEdit->text(), QStringLiteral("typed"));
            // A typed text hides the computed one until ResetEdit, which has to bring back the
            // value read before typing.
            d.ResetEdit(d.MajorColorEdit);
            EXPECT_EQ(d.MajorColorEdit->text(), computed);
            // No tab change follows this text, so it is still in the widget when the window
            // closes, and closing has to store it.
            d.ObservedArticleEdit->setPlainText(QStringLiteral("kept by the close box"));
        },
        true);
    // Object 0 is the whole set and data 0 is layer A, the tabs that were current when the window
    // closed.
    EXPECT_EQ(information()->GetObject(0)->GetData(0)->GetObservedArticles(), QStringLiteral("kept by the close box"));
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(LayerInfoDialogTest, EveryDataSetAndLayerInStepWithTextsInTheirPlace)
{
    MakeBoring();
    group::TGroup* first = GetCurrentGroupManager()->AddGroup();
    first->SetName(QStringLiteral("G1"));
    first->AddSite(site_->GetId());
    RunOrganize([&](TLayerOrganizeDialog& d) {
        ASSERT_EQ(Tabs(d.GroupTabs).size(), 2);
        // Tab 0 is the whole set, so the groups start at index 1.
        d.GroupTabs->setCurrentIndex(1);
        d.MajorRockSoilEdit->setText(QStringLiteral("G1 A"));
    });
    group::TGroup* second = GetCurrentGroupManager()->AddGroup();
    second->SetName(QStringLiteral("G2"));
    // The layers are now A, Ac1 and new, at 0, 1 and 2. Keeping the shared layers 1 and 2 drops A
    // and moves Ac1 to index 0, so the second run must match stored data to layers again.
    AddLayer(QStringLiteral("new"));
    // A removed.
    strata()->GetLayerManager().SetLayers(
        {strata()->GetLayerManager().GetSharedLayer(1), strata()->GetLayerManager().GetSharedLayer(2)});
    RunOrganize([&](TLayerOrganizeDialog& d) {
        // mid(1) skips the whole-set tab, leaving the groups in the order they were added.
        EXPECT_EQ(Tabs(d.GroupTabs).mid(1), (QStringList{"G1", "G2"}));
        EXPECT_EQ(Tabs(d.LayerTabs), (QStringList{"Ac1", "new"}));
        d.GroupTabs->setCurrentIndex(2);
        EXPECT_EQ(Tabs(d.LayerTabs), (QStringList{"Ac1", "new"}));
        // Typed for G2 and layer tab 0, now Ac1. The group switch right after it must store the
        // text in G2, although G1 is the tab being loaded.
        d.MajorRockSoilEdit->setText(QStringLiteral("G2 Ac1"));
        d.GroupTabs->setCurrentIndex(1);
        // TabObjects runs parallel to the group tabs, so index 1 is G1 in both. The edit must show
        // G1's own text and not the one just typed.
        EXPECT_EQ(d.MajorRockSoilEdit->text(), d.TabObjects()[1]->GetData(0)->GetMajorSoils());
    });
    // Looked up by group id, so the check does not depend on the order of the objects.
    stratagraphy::TLayerInformationObject* g2 = information()->FindObject(second->GetId());
    ASSERT_NE(g2, nullptr);
    EXPECT_EQ(g2->GetData(0)->GetMajorSoils(), QStringLiteral("G2 Ac1"));
    EXPECT_NE(information()->FindObject(first->GetId())->GetData(0)->GetMajorSoils(), QStringLiteral("G2 Ac1"));
}

TEST_F(LayerInfoDialogTest, SavingPicksTheWriterByExtension)
{
    TAdvStringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetCells(0, 0, QStringLiteral("地点・孔"));
    grid.SetCells(0, 1, QStringLiteral("B-1"));
    struct Case {
        const char* name;
        const char* marker;
    };
    // The mixed case of a.Csv shows that case does not matter in the extension. A name without an
    // extension gets the tab-separated text, like c.txt. Neither filled cell holds a comma, a tab
    // or a tag, so a marker that is found comes from the writer.
    const Case cases[] = {{"a.Csv", ","}, {"b.html", "<table"}, {"c.txt", "\t"}, {"d", "\t"}};
    for (const Case& c : cases) {
        const QString path = tempPath(QString::fromLatin1(c.name));
        ASSERT_TRUE(stratagraphy::SaveSheetByExtension(grid, path)) << c.name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // EF BB BF is the UTF-8 byte order mark, expected in front of each of the text formats,
        // HTML included.
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << c.name;
        const QString text = QString::fromUtf8(bytes);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.marker), Qt::CaseInsensitive)) << c.name;
        EXPECT_TRUE(text.contains(QStringLiteral("B-1"))) << c.name;
        EXPECT_TRUE(text.contains(QStringLiteral("地点・孔"))) << c.name;
    }
    // A workbook is a ZIP archive, so the text checks above do not fit it; its existence is
    // checked instead.
    const QString book = tempPath(QStringLiteral("e.xlsx"));
    EXPECT_TRUE(stratagraphy::SaveSheetByExtension(grid, book));
    EXPECT_TRUE(QFile::exists(book));

    messages().clear();
    // A folder that cannot be made: its parent is a file.
    const QString blocker = tempPath(QStringLiteral("blocker"));
    // Opening for writing creates the file, and the temporary closes it at the end of the
    // statement. A path below it then cannot be created.
    QFile(blocker).open(QIODevice::WriteOnly);
    messages().scriptFile(blocker + QStringLiteral("/x.csv"));
    EXPECT_FALSE(stratagraphy::AskAndSaveSheet(grid, QStringLiteral("層収集情報")));
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("保存に失敗しました")});
    // front() on an empty list is undefined, so the list is checked first with an ASSERT.
    ASSERT_FALSE(messages().calls().empty());
    EXPECT_EQ(messages().calls().front().defaultSuffix, QStringLiteral("txt"));
}

TEST_F(LayerInfoDialogTest, TheSummaryShowsEveryDataSetAndClearsRowsBetweenThem)
{
    TLayer* layer = AddLayer(QStringLiteral("砂"));
    layer->SetSymbol(QStringLiteral("S"));
    TSite* site = AddBoringSite(QStringLiteral("B-1"), BoringLogXml({}, {}));
    ASSERT_NE(site, nullptr);
    AddLayerDepths(site, {{layer->GetId(), QStringLiteral("5")}});
    AddRockSoils(site, {{QStringLiteral("sand"), QStringLiteral("5")}});
    // The three N values are 3, 12 and 45, all inside the layer down to 5. Their mean is (3 + 12 +
    // 45) / 3 = 20, and their range is written with the same formatting as single values: 3.0 but
    // 45.
    AddSpt(site, QStringLiteral("1.0"), QStringLiteral("1.3"), QStringLiteral("3"), QStringLiteral("300"));
    AddSpt(site, QStringLiteral("2.0"), QStringLiteral("2.3"), QStringLiteral("12"), QStringLiteral("300"));
    AddSpt(site, QStringLiteral("3.0"), QStringLiteral("3.3"), QStringLiteral("45"), QStringLiteral("300"));
    // A group without sites gives the second tab, next to the whole set at tab 0.
    group::TGroup* other = GetCurrentGroupManager()->AddGroup();
    other->SetName(QStringLiteral("G"));
    document()->SetModified(false);

    TStratagraphySummaryTableDialog d(nullptr);
    d.Prepare();
    ASSERT_EQ(d.GroupTabs->count(), 2);
    EXPECT_EQ(d.SummarySheet->Cells(0, 1), QStringLiteral("砂"));
    EXPECT_EQ(d.SummarySheet->Cells(1, 1), QStringLiteral("S"));
    EXPECT_EQ(d.SummarySheet->Cells(4, 1), QStringLiteral("20"));
    EXPECT_EQ(d.SummarySheet->Cells(5, 1), QStringLiteral("3.0 ～ 45"));
    // Without layers the data set shows one empty row, not the one before.
    strata()->GetLayerManager().SetLayers({});
    // The object was filled by Prepare while the layer still existed. It is rebuilt before the tab
    // change so that the sheet is drawn from the empty layer list.
    d.TabObjects()[1]->Rebuild();
    d.GroupTabs->setCurrentIndex(1);
    // The heading and one blank row. The blank cell proves that the layer name drawn for tab 0 was
    // cleared.
    EXPECT_EQ(d.SummarySheet->RowCount(), 2);
    EXPECT_EQ(d.SummarySheet->Cells(0, 1), QString());
    EXPECT_FALSE(document()->IsModified());
}

// What the print runner was handed: the title and the job name.
struct PrintRecorder {
    // Swaps the global print runner for one that copies both texts at the time of printing, as
    // later prints change the settings. The runner captures this, so the recorder must stay in
    // place and outlive the printing; the destructor puts the saved runner back.
    PrintRecorder()
    {
        saved = TAdvStringGrid::PrintRunner();
        TAdvStringGrid::PrintRunner() = [this](TAdvStringGrid* grid) {
            jobs.emplace_back(grid->PrintSettings.TitleText, grid->PrintSettings.JobName);
            return true;
        };
    }
    ~PrintRecorder() { TAdvStringGrid::PrintRunner() = saved; }
    std::function<bool(TAdvStringGrid*)> saved;
    std::vector<std::pair<QString, QString>> jobs;
};

TEST_F(LayerInfoDialogTest, PrintTitlesNameTheLayerAndJobsTheDataSet)
{
    MakeBoring();
    // Becomes layer tab 2. Its name already ends in 層, so the title must not add a second one,
    // whereas Ac1 becomes Ac1層.
    AddLayer(QStringLiteral("砂層"));
    PrintRecorder printer;
    RunOrganize([&](TLayerOrganizeDialog& d) {
        const QString group = d.GroupTabs->tabText(0);
        EXPECT_TRUE(d.mfPrint->isEnabled());
        d.LayerTabs->setCurrentIndex(1);
        d.mfPrint->trigger();
        d.LayerTabs->setCurrentIndex(2);
        d.mfPrint->trigger();
        ASSERT_EQ(printer.jobs.size(), 2u);
        EXPECT_EQ(printer.jobs[0].first, QStringLiteral("層収集情報(Ac1層)"));
        // The job name is the data set's tab caption followed directly by the title, with no
        // separator.
        EXPECT_EQ(printer.jobs[0].second, group + QStringLiteral("層収集情報(Ac1層)"));
        EXPECT_EQ(printer.jobs[1].first, QStringLiteral("層収集情報(砂層)"));
    });
    printer.jobs.clear();
    TStratagraphySummaryTableDialog summary(nullptr);
    summary.Prepare();
    summary.mfPrint->trigger();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].first, QStringLiteral("地層総括表"));
    EXPECT_EQ(printer.jobs[0].second, summary.GroupTabs->tabText(0) + QStringLiteral("地層総括表"));
}

TEST_F(LayerInfoDialogTest, NoDataSetAndNoInformationShowNothing)
{
    // Removes the groups; no layers were added either, so the window has the whole set and no
    // layer tabs.
    GetCurrentGroupManager()->Reset();
    // The whole set always exists, so an empty information gets an object.
    EXPECT_FALSE(RunOrganize([](TLayerOrganizeDialog& d) { EXPECT_EQ(d.LayerTabs->isVisible(), false); }));
    // The false result above does not mean that the window stayed away: it was opened once.
    EXPECT_EQ(shown_, 1);
}

} // namespace
