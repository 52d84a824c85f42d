// The utility every calculation window holds: data-set tabs with their add
// tab and dialog, the setup-page prompts, the summary header, the left-most
// choice, captions and the whole-grid save.

#include "windows/calc/Calcwindowtestsupport.h"

#include "document/Groupmanager.h"
#include "grid/Advstringgrid.h"
#include "windows/calc/Modifygrouptabdlg.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace calcwindowtest;

namespace {

QStringList tabTexts(const QTabBar* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts.append(tabs->tabText(i));
    return texts;
}

// Checks (or unchecks) the named items of the data-set dialog by a click
// on the item and the space key, then confirms with a click on "設定".
quarn::platform::ScriptedModalRunner::Step toggleAndApply(QStringList names)
{
    // The names are captured by value because the step runs later, when the dialog opens. The
    // space key toggles, so the same helper adds a data set that is unchecked and removes one that
    // is checked.
    return [names](QDialog& form) {
        auto& dialog = dynamic_cast<TModifyGroupTabDialog&>(form);
        Expose(&dialog);
        for (const QString& name : names) {
            EXPECT_TRUE(ClickItem(dialog.GroupList, name)) << name.toStdString();
            QTest::keyClick(dialog.GroupList, Qt::Key_Space);
        }
        Click(dialog.ApplyButton);
        return dialog.result();
    };
}

// Closes whatever dialog comes up without touching it.
int cancel(QDialog&)
{
    return QDialog::Rejected;
}

} // namespace

class CalcFormUtilTest : public CalcWindowTest {
protected:
    void SetUp() override
    {
        CalcWindowTest::SetUp();
        host_ = std::make_unique<QWidget>();
        tabs_ = new QTabBar(host_.get());
        pages_ = new QTabWidget(host_.get());
        summary_ = new QWidget;
        setup_ = new QWidget;
        pages_->addTab(summary_, QStringLiteral("総括表"));
        pages_->addTab(setup_, QStringLiteral("計算方法の設定"));
        auto* layout = new QVBoxLayout(host_.get());
        layout->addWidget(tabs_);
        layout->addWidget(pages_);
        util_ = std::make_unique<TTestUtil>(host_.get());
        // The window's wiring: a changed tab goes through GroupTabsChange.
        QObject::connect(tabs_, &QTabBar::currentChanged, host_.get(), [this] {
            // GroupTabsChange gets the callback so that a click on the add tab can open the
            // dialog. The connection is live during BuildGroupTabs too, so building tabs can also
            // run this.
            if (util_->GroupTabsChange(tabs_, modify()))
                ++redraws_;
        });
    }

    void TearDown() override
    {
        // The utility was made for host_ and works on its tabs, so it goes first.
        util_.reset();
        host_.reset();
        CalcWindowTest::TearDown();
    }

    // The flag says whether data sets may only be added (true, as from the add tab) or also
    // removed (false). The lambda reads util_ and tabs_ when it is called, so they must still
    // exist then.
    TCalcFormUtilBase::TModifyCallback modify()
    {
        return [this](bool addOnly) { return util_->ModifyGroups(tabs_, addOnly); };
    }

    calctest::TTestCalc* Bind()
    {
        calctest::TTestCalc* sheet = Sheet(1);
        util_->SetCalc(sheet, {});
        // Making the sheet marks the document; the tests watch what follows.
        document()->SetModified(false);
        return sheet;
    }

    // Sends a real mouse click, so the tab bar's own signal runs the wiring from SetUp. The tab
    // needs a position on screen: call Expose on the host first.
    void ClickTab(int index)
    {
        QTest::mouseClick(tabs_, Qt::LeftButton, Qt::NoModifier, tabs_->tabRect(index).center());
    }

    // An empty name covers both no current object and an object without a data set.
    QString CurrentGroupName() const
    {
        calc::TBasicCalcObject* object = util_->GetCurrentObject();
        return object && object->GetGroup() ? object->GetGroup()->GetName() : QString();
    }

    std::unique_ptr<QWidget> host_;
    QTabBar* tabs_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* summary_ = nullptr;
    QWidget* setup_ = nullptr;
    std::unique_ptr<TTestUtil> util_;
    int redraws_ = 0;
};

TEST_F(CalcFormUtilTest, TabsShowTheSheetsDataSetsAndTheAddTabOnlyWhileOneIsMissing)
{
    ThreeDataSets();
    TLayer* layer = Layer(QStringLiteral("L1"));
    calctest::TTestCalc* sheet = Bind();
    // Only the first and third data sets get an object, so B is missing and the add tab must
    // follow the two real tabs.
    AddObject(sheet, Group(0), {layer});
    AddObject(sheet, Group(2), {layer});

    ASSERT_TRUE(util_->BuildGroupTabs(tabs_, QString()));
    EXPECT_EQ(tabTexts(tabs_), (QStringList{"A", "C", "+(データセットの追加)"}));
    EXPECT_EQ(CurrentGroupName(), "A");
    EXPECT_TRUE(util_->IsGroupTabsCurrent(tabTexts(tabs_)));

    AddObject(sheet, Group(1), {layer});
    // The tabs still show A, C and the add tab while the sheet now holds all three. The check
    // compares texts and rebuilds nothing; that takes the call below.
    EXPECT_FALSE(util_->IsGroupTabsCurrent(tabTexts(tabs_)));
    util_->BuildGroupTabs(tabs_, QString());
    // B was added last but stands in the middle: the tabs follow the order of the data sets, not
    // the order in which objects were made.
    EXPECT_EQ(tabTexts(tabs_), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(util_->IsGroupTabsCurrent(tabTexts(tabs_)));
}

TEST_F(CalcFormUtilTest, AddTabCancelledSelectsThePreviousTabAndKeepsTheObject)
{
    ThreeDataSets();
    calctest::TTestCalc* sheet = Bind();
    AddObject(sheet, Group(0), {});
    AddObject(sheet, Group(2), {});
    util_->BuildGroupTabs(tabs_, QString());
    Expose(host_.get());

    // Moves off the first tab, so that going back to the previous tab can be told from falling
    // back to index 0.
    ClickTab(1);
    EXPECT_EQ(CurrentGroupName(), "C");
    dialogs().script(cancel);
    // With two data sets shown, index 2 is the add tab.
    ClickTab(2);

    EXPECT_EQ(dialogs().shown(), QStringList{"TModifyGroupTabDialog"});
    EXPECT_EQ(tabs_->currentIndex(), 1);
    EXPECT_EQ(CurrentGroupName(), "C");
    // A cancelled dialog must leave no trace: no third object and no mark on the document.
    EXPECT_EQ(sheet->GetObjectCount(), 2);
    EXPECT_FALSE(document()->IsModified());
}

TEST_F(CalcFormUtilTest, AddingTwoDataSetsSelectsTheFirstOfThemInRegistryOrder)
{
    ThreeDataSets();
    calctest::TTestCalc* sheet = Bind();
    AddObject(sheet, Group(0), {});
    util_->BuildGroupTabs(tabs_, QString());
    Expose(host_.get());

    // C is ticked before B, yet B ends up selected, so the order of the clicks has no influence.
    dialogs().script(toggleAndApply({"C", "B"}));
    ClickTab(1);

    EXPECT_EQ(tabTexts(tabs_), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(tabs_->currentIndex(), 1);
    EXPECT_EQ(CurrentGroupName(), "B");
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(CalcFormUtilTest, RemovingTheSelectedDataSetSelectsTheFirstTab)
{
    ThreeDataSets();
    calctest::TTestCalc* sheet = Bind();
    // All three data sets are in use, so there is no add tab and the change has to come through
    // the callback.
    for (int i = 0; i < 3; ++i)
        AddObject(sheet, Group(i), {});
    util_->BuildGroupTabs(tabs_, QString());
    Expose(host_.get());
    ClickTab(1);
    ASSERT_EQ(CurrentGroupName(), "B");

    // The tabs' pop-up item "グループの追加・削除": the full dialog.
    dialogs().script(toggleAndApply({"B"}));
    // False opens the dialog for removal as well. The toggle unchecks B, and since a data set is
    // missing again, the add tab comes back.
    EXPECT_TRUE(modify()(false));

    EXPECT_EQ(tabTexts(tabs_), (QStringList{"A", "C", "+(データセットの追加)"}));
    EXPECT_EQ(tabs_->currentIndex(), 0);
    EXPECT_EQ(CurrentGroupName(), "A");
}

TEST_F(CalcFormUtilTest, ANewSheetWithOneDataSetGetsItsObjectCalculatedAndOpensOnTheSetupPage)
{
    TLayer* layer = Layer(QStringLiteral("L1"));
    TSite* site = AddSite(QStringLiteral("B-1"));
    AddWaterContent(site, layer, QStringLiteral("30.0"));
    calctest::TTestCalc* sheet = Bind();

    // With a single data set there is nothing to choose, so the object is made without a dialog.
    ASSERT_TRUE(util_->SetupGroupTabs(tabs_, pages_, summary_, setup_, modify()));

    EXPECT_TRUE(dialogs().shown().isEmpty());
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    auto* object = dynamic_cast<calctest::TTestObject*>(sheet->GetObject(0));
    ASSERT_EQ(object->GetDataCount(), 1);
    // The test starts no calculation itself, so a calculated mean shows that the setup did it from
    // the water content of the one layer.
    EXPECT_TRUE(object->GetRow(0)->Mean()->IsCalculated());
    EXPECT_EQ(pages_->currentWidget(), setup_);
    EXPECT_EQ(util_->GetCurrentObject(), object);
    // Making the object changes the sheet, so the document counts as modified although the user
    // only opened a window.
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(CalcFormUtilTest, ANewSheetWithSeveralDataSetsAsksAddOnlyAndACancelRefusesTheWindow)
{
    ThreeDataSets();
    calctest::TTestCalc* sheet = Bind();
    QStringList listed;
    // Starts as true so that the false expected below can only come from the dialog: with nothing
    // ticked there is nothing to apply.
    bool applyEnabled = true;
    dialogs().script([&](QDialog& form) {
        auto& dialog = dynamic_cast<TModifyGroupTabDialog&>(form);
        listed = Texts(dialog.GroupList);
        applyEnabled = dialog.ApplyButton->isEnabled();
        return int(QDialog::Rejected);
    });

    // False tells the window not to open, as it would have no data set to show.
    EXPECT_FALSE(util_->SetupGroupTabs(tabs_, pages_, summary_, setup_, modify()));
    EXPECT_EQ(listed, (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(applyEnabled);
    EXPECT_EQ(sheet->GetObjectCount(), 0);
    EXPECT_FALSE(document()->IsModified());
}

TEST_F(CalcFormUtilTest, AChangeOfDataSetsIsAnnouncedOnceToTheSheetsThatReadThisOne)
{
    ThreeDataSets();
    calctest::TTestCalc* sheet = Bind();
    calctest::TTestCalc* reader = Sheet(2);
    // The second sheet names the first as one it reads, which is what makes it hear of the change.
    reader->listens = {sheet->GetName()};
    // Making the second sheet marks the document again after Bind has cleared it.
    document()->SetModified(false);
    AddObject(sheet, Group(0), {});
    util_->BuildGroupTabs(tabs_, QString());

    dialogs().script(cancel);
    EXPECT_FALSE(modify()(true));
    EXPECT_EQ(reader->heard, 0);
    EXPECT_FALSE(document()->IsModified());

    dialogs().script(toggleAndApply({"B", "C"}));
    EXPECT_TRUE(modify()(true));
    EXPECT_EQ(sheet->GetObjectCount(), 3);
    // Two data sets came in through one dialog and the reader hears it once. An announcement for
    // each object would make it recalculate more than needed.
    EXPECT_EQ(reader->heard, 1);
    EXPECT_TRUE(document()->IsModified());
}

// --- prompts ----------------------------------------------------------------

TEST_F(CalcFormUtilTest, PromptsAskOnlyOnAModifiedSetupPage)
{
    bool applied = false;
    const auto apply = [&] { applied = true; };
    pages_->setCurrentWidget(setup_);

    messages().clear();
    messages().scriptAnswer(quarn::platform::Answer::Yes);
    // The question is whether to cancel, and True from this call means the switch may go ahead.
    // Yes therefore gives false here, the reverse of ConfirmApplySettings below.
    EXPECT_FALSE(util_->ConfirmDiscardSettings(pages_, setup_, true)) << "Yes keeps the data set";
    messages().scriptAnswer(quarn::platform::Answer::No);
    EXPECT_TRUE(util_->ConfirmDiscardSettings(pages_, setup_, true));
    // One question for each call, with the same text whatever the answer.
    EXPECT_EQ(messages().texts(), QStringList(2, QStringLiteral("設定が変更されていますが取り消ししますか?")));

    messages().clear();
    messages().scriptAnswer(quarn::platform::Answer::Yes);
    // Yes runs the callback before the page may be left, and No does neither. The flag is reset in
    // between, so the second check can't pass on the first call's result.
    EXPECT_TRUE(util_->ConfirmApplySettings(pages_, setup_, true, apply));
    EXPECT_TRUE(applied);
    applied = false;
    messages().scriptAnswer(quarn::platform::Answer::No);
    EXPECT_FALSE(util_->ConfirmApplySettings(pages_, setup_, true, apply)) << "No keeps the setup page";
    EXPECT_FALSE(applied);
    EXPECT_EQ(messages().texts(), QStringList(2, QStringLiteral("設定が変更されています。変更を反映させますか?")));

    // Off the setup page, or with "設定" disabled: no question.
    messages().clear();
    // The third argument says whether there are changes to lose. Without them the call returns
    // true at once, and apply isn't run.
    EXPECT_TRUE(util_->ConfirmApplySettings(pages_, setup_, false, apply));
    pages_->setCurrentWidget(summary_);
    EXPECT_TRUE(util_->ConfirmDiscardSettings(pages_, setup_, true));
    // On another page the changes flag alone is not enough to ask, and true does not mean that
    // anything was applied.
    EXPECT_TRUE(util_->ConfirmApplySettings(pages_, setup_, true, apply));
    EXPECT_TRUE(messages().calls().empty());
    EXPECT_FALSE(applied);
}

TEST_F(CalcFormUtilTest, AHiddenMethodPageLeavesTheWindowOnTheFallback)
{
    auto* method = new QWidget;
    pages_->addTab(method, QStringLiteral("方法"));
    pages_->setCurrentWidget(method);
    // The page being hidden is the current one, so the window must move to the given fallback and
    // not to whichever neighbour the tab widget would pick.
    TCalcFormUtilBase::SetTabVisible(pages_, method, false, summary_);
    EXPECT_EQ(pages_->currentWidget(), summary_);
    EXPECT_FALSE(pages_->isTabVisible(pages_->indexOf(method)));
    // Showing the page again only brings its tab back. It must not pull the user away from the
    // page now open.
    TCalcFormUtilBase::SetTabVisible(pages_, method, true, summary_);
    EXPECT_TRUE(pages_->isTabVisible(pages_->indexOf(method)));
    EXPECT_EQ(pages_->currentWidget(), summary_);
}

// --- summary grids ------------------------------------------------------------

TEST_F(CalcFormUtilTest, MethodHeaderMergesTheOuterColumnsAndTitlesTheMethods)
{
    TAdvStringGrid grid;
    grid.SetRowCount(4);
    grid.SetFixedRows(2);
    // Columns 1 to 3, both ends included, are the methods; 0 and 4 lie outside. The column count
    // isn't set beforehand but comes from the five names.
    TCalcFormUtilBase::MakeMethodHeader(&grid, {"A", "B", "C", "D", "E"}, 1, 3, QStringLiteral("方法"));

    EXPECT_EQ(grid.ColCount(), 5);
    for (int col : {0, 4}) {
        // A span counts the extra cells beyond the base: (0, 1) is one more row, so the name fills
        // both header rows. The methods' (2, 0) is two more columns under one title.
        EXPECT_EQ(grid.CellSpan(col, 0), QPoint(0, 1)) << col;
        EXPECT_TRUE(grid.IsBaseCell(col, 0));
    }
    EXPECT_EQ(grid.Cells(0, 0), "A");
    EXPECT_EQ(grid.Cells(4, 0), "E");
    EXPECT_EQ(grid.CellSpan(1, 0), QPoint(2, 0));
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("方法"));
    // Under the merged title each method keeps its own name in the second header row.
    EXPECT_EQ((QStringList{grid.Cells(1, 1), grid.Cells(2, 1), grid.Cells(3, 1)}), (QStringList{"B", "C", "D"}));
}

TEST_F(CalcFormUtilTest, LeftmostTakesTheFirstMethodWithAValueAndRefusesWithoutChange)
{
    TLayer* layer = Layer(QStringLiteral("L1"));
    calctest::TTestCalc* sheet = Bind();
    calctest::TTestObject* object = AddObject(sheet, WholeGroup(), {layer});
    calctest::TTestRow* row = object->GetRow(0);
    TAdvStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    // A text no method has, so that a refused call that writes to the cell anyway shows up.
    grid.SetCells(2, 2, QStringLiteral("前"));
    const QStringList methods{QStringLiteral("平均"), QStringLiteral("直接指定")};

    // No method has a value.
    const int32_t before = row->Result()->GetSelectCol();
    // The layer has no data and no value was entered, so neither method can be chosen. Cell and
    // stored choice must both stay as they were.
    EXPECT_FALSE(util_->SelectLeftmost(&grid, 2, 2, row, object, methods));
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("前"));
    EXPECT_EQ(row->Result()->GetSelectCol(), before);

    // The second has one: its offered position goes to the result column.
    row->User()->SetUserValue(12.5);
    // The mean is still without value, so the search passes it and takes the second method.
    EXPECT_TRUE(util_->SelectLeftmost(&grid, 2, 2, row, object, methods));
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("直接指定"));
    // What is stored is the object's own index for the item at position 1, not the position
    // itself.
    EXPECT_EQ(row->Result()->GetSelectCol(), object->GetMethodIndexOfItem(1));

    // A position the object no longer offers is refused: nothing written.
    grid.SetCells(2, 2, QStringLiteral("前"));
    // The object now offers one item, so position 1 no longer exists for it, although the method
    // still has its value. The offer has to be checked before the cell is written, or the grid and
    // the stored choice would differ.
    object->offered = {QStringLiteral("A")};
    const int32_t chosen = row->Result()->GetSelectCol();
    EXPECT_FALSE(util_->SelectLeftmost(&grid, 2, 2, row, object, methods));
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("前"));
    EXPECT_EQ(row->Result()->GetSelectCol(), chosen);

    // A missing row is refused in the same way, so callers may pass on a lookup that found
    // nothing.
    EXPECT_FALSE(util_->SelectLeftmost(&grid, 2, 2, nullptr, object, methods));
}

TEST(CalcFormUtilCaptions, JoinAndCaptionTexts)
{
    // The parts are joined without a space or other sign between them.
    EXPECT_EQ(TCalcFormUtilBase::JoinText(QStringLiteral("粘着力"), QStringLiteral("総括表")),
              QStringLiteral("粘着力総括表"));
    EXPECT_EQ(TCalcFormUtilBase::MakeCaption(QStringLiteral("粘着力"), QStringLiteral("指定値による"),
                                             QStringLiteral("検討結果一覧表")),
              QStringLiteral("粘着力(指定値による)検討結果一覧表"));
    // Same pattern as the caption above, with 層別 put in after the bracket.
    EXPECT_EQ(TCalcFormUtilBase::MakeLayerCaption(QStringLiteral("変形係数E0"), QStringLiteral("平板載荷試験による"),
                                                  QStringLiteral("検討結果一覧表")),
              QStringLiteral("変形係数E0(平板載荷試験による)層別検討結果一覧表"));
}

TEST_F(CalcFormUtilTest, LookupsGiveTheMarkerOrNothingOutsideTheObject)
{
    TLayer* layer = Layer(QStringLiteral("L1"));
    calctest::TTestCalc* sheet = Bind();
    AddObject(sheet, WholeGroup(), {layer});
    TAdvStringGrid grid;
    grid.SetRowCount(4);
    grid.SetFixedRows(1);

    // Bind sets the sheet but selects no data set, so there is no object to search for the column.
    EXPECT_TRUE(quarn::IsNoValue(util_->FindColumnIndex(QStringLiteral("直接指定")))) << "no current object yet";
    util_->SelectGroup(0);
    util_->SetColumnIndices(QStringLiteral("直接指定"), QStringLiteral("採用値"));
    // The names are looked up in the current object, so the data set must be selected before
    // SetColumnIndices is called.
    EXPECT_EQ(util_->GetUserColumnIndex(), 1);
    EXPECT_EQ(util_->GetResultColumnIndex(), 2);
    // The object has one layer, so row 0 exists and row 1 is already outside. Lookups outside give
    // a null pointer, not an exception.
    EXPECT_NE(util_->GetUserColumnOfRow(0), nullptr);
    EXPECT_EQ(util_->GetUserColumnOfRow(1), nullptr);
    EXPECT_EQ(util_->GetColumn(0, 3), nullptr);
    // The fixed rows are taken off: grid row 1 with 1 fixed row is data row 0. Grid row 2 would be
    // data row 1, which the object doesn't have although the grid does.
    EXPECT_EQ(TCalcFormUtilBase::RowToDataIndex(util_->GetCurrentObject(), &grid, 1), 0);
    EXPECT_TRUE(quarn::IsNoValue(TCalcFormUtilBase::RowToDataIndex(util_->GetCurrentObject(), &grid, 2)));
    EXPECT_TRUE(quarn::IsNoValue(TCalcFormUtilBase::RowToDataIndex(nullptr, &grid, 1)));

    // Selecting outside the objects changes nothing.
    util_->SelectGroup(5);
    EXPECT_EQ(util_->GetUserColumnIndex(), 1);
    util_->SelectGroup(0);
    // Even selecting the same data set again drops the indices, so SetColumnIndices must follow
    // each selection that succeeds.
    EXPECT_TRUE(quarn::IsNoValue(util_->GetUserColumnIndex())) << "a new selection resets the indices";
}

TEST_F(CalcFormUtilTest, ASheetTheRegistryDroppedReadsAsNoSheet)
{
    calctest::TTestCalc* sheet = Bind();
    AddObject(sheet, WholeGroup(), {});
    util_->SelectGroup(0);
    ASSERT_NE(util_->GetCurrentObject(), nullptr);
    // An empty list removes every sheet from the registry. The utility must notice that by itself,
    // because nobody tells it, and the test doesn't use its own sheet pointer after this.
    calcs()->ApplyCalcList({});
    EXPECT_EQ(util_->GetCalc(), nullptr);
    EXPECT_EQ(util_->GetCurrentObject(), nullptr);
    EXPECT_EQ(util_->GetTypedObject(), nullptr);
    // Without a sheet no tab is built, not even the add tab.
    EXPECT_FALSE(util_->BuildGroupTabs(tabs_, QString()));
    EXPECT_EQ(tabs_->count(), 0);
}

// --- saving ------------------------------------------------------------------

class CalcFormUtilSaveTest : public CalcFormUtilTest {
protected:
    // Two header rows and two body rows: the header texts show whether fixed rows are saved, the
    // body texts whether the cells are.
    void Fill(TAdvStringGrid& grid)
    {
        grid.SetColCount(3);
        grid.SetRowCount(4);
        grid.SetFixedRows(2);
        grid.SetFixedCols(1);
        TCalcFormUtilBase::MakeMethodHeader(&grid, {"層名", "平均", "採用"}, 1, 2, QStringLiteral("方法"));
        grid.SetCells(0, 2, QStringLiteral("粘土"));
        grid.SetCells(1, 2, QStringLiteral("12.5"));
        // This character lies outside the 16-bit range, a surrogate pair in QString and four bytes
        // in UTF-8, so a save through an older code page would lose it.
        grid.SetCells(2, 3, QStringLiteral("𠮷"));
    }

    // A file that can't be opened reads as empty, so the checks on its content fail instead of the
    // helper.
    QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(CalcFormUtilSaveTest, TheExtensionChoosesTheGridsOwnWholeGridSave)
{
    TAdvStringGrid grid;
    Fill(grid);
    struct Case {
        const char* name;
        const char* file;
        const char* marker;
    };
    // The mixed case in out.Html shows that the case of the extension doesn't count. A name ending
    // in xls gets tab-separated text, as does a name without extension.
    const Case cases[] = {
        {"csv", "out.csv", ","},   {"html", "out.Html", "<table"}, {"xls_as_text", "out.xls", "\t"},
        {"txt", "out.txt", "\t"},  {"no_extension", "out", "\t"},
    };
    for (const Case& c : cases) {
        const QString path = tempPath(QString::fromLatin1(c.file));
        ASSERT_TRUE(util_->SaveGridToFile(&grid, path)) << c.name;
        const QString text = QString::fromUtf8(Read(path));
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.marker), Qt::CaseInsensitive)) << c.name;
        EXPECT_TRUE(text.contains(QStringLiteral("方法"))) << c.name << ": the header rows are saved";
        EXPECT_TRUE(text.contains(QStringLiteral("𠮷"))) << c.name << ": UTF-8 keeps every character";
    }
    EXPECT_TRUE(messages().messages().isEmpty());
    // Without a grid the call must return before it creates the file.
    EXPECT_FALSE(util_->SaveGridToFile(nullptr, tempPath(QStringLiteral("none.csv"))));
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("none.csv"))));
}

TEST_F(CalcFormUtilSaveTest, AWorkbookHoldsBothHeaderRowsForAnIndependentReader)
{
    // The system's Python, which the Debian package serves.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Tries the import first, so that a machine without the module skips the test instead of
    // failing it. A process that never starts makes waitForFinished return false and leads to the
    // same skip.
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    if (python.isEmpty() || !probe.waitForFinished(30000) || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    TAdvStringGrid grid;
    Fill(grid);
    const QString path = tempPath(QStringLiteral("out.XLSX"));
    ASSERT_TRUE(util_->SaveGridToFile(&grid, path));
    QProcess reader;
    // The script prints the first two rows with a bar between cells and an empty text for empty
    // ones, so neighbouring columns can be checked as one string.
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import sys, openpyxl\n"
                                         "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                         "for row in ws.iter_rows(min_row=1, max_row=2, values_only=True):\n"
                                         "    print('|'.join('' if v is None else str(v) for v in row))\n"),
                          path});
    ASSERT_TRUE(reader.waitForFinished(60000));
    const QString out = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("層名"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("方法"))) << out.toStdString();
    // Both names side by side prove that the second header row keeps one cell for each method.
    EXPECT_TRUE(out.contains(QStringLiteral("平均|採用"))) << out.toStdString();
}

TEST_F(CalcFormUtilSaveTest, AFailedWriteIsToldAndTheOldFileKept)
{
    TAdvStringGrid grid;
    Fill(grid);
    const QString path = tempPath(QStringLiteral("sheet.csv"));
    {
        // The inner block closes the file, so its bytes are on disk before the save starts.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old bytes");
    }
    // A disk that fills after a few bytes: the save fails part-way.
    const int code = pelorum::test::runWithFileSizeLimit(4, [&] {
        // Messages from before would make the exact comparison below fail.
        messages().clear();
        const bool saved = util_->SaveGridToFile(&grid, path);
        const bool told = messages().messages() == QStringList{QStringLiteral("保存に失敗しました")};
        // The code is 0 only if the save returned false and the one message was shown. Either
        // alone gives 1.
        return !saved && told ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "false and the message";
    // The old content must be whole. Writing straight into the file would have cut it off before
    // the failure, so the new data may take its place only once it is complete.
    EXPECT_EQ(Read(path), QByteArray("old bytes"));
}
