// The frame every calculation window stands on: single instance, notices,
// the settings prompts, the accuracy menu, output names and print-all, and
// closing without touching a sheet its document let go.

#include "windows/calc/Calcwindowtestsupport.h"

#include "document/Groupmanager.h"
#include "grid/Advstringgrid.h"
#include "windows/calc/Calcwindowframe.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace calcwindowtest;

namespace {

// A window of the test kind: a summary page, a method page shown while the
// data set offers "B", a page without grid, and a settings page whose box
// stands for "B".
class TFrameTestWindow : public TCalcWindowFrame {
public:
    // The order matters: the form util is set first, all pages are added before FinishPages, and
    // the menu and the settings box come last. Binding the summary grid ends the setup.
    explicit TFrameTestWindow(QWidget* owner) : TCalcWindowFrame(owner, QStringLiteral("試験値"), QSize(600, 400))
    {
        // Ownership goes to the frame through SetFormUtil; typed_ keeps a plain pointer to the
        // same object, so the overrides below reach the test types without a cast. It must not be
        // deleted here.
        auto util = std::make_unique<TTestUtil>(this);
        typed_ = util.get();
        SetFormUtil(std::move(util));
        SummaryTab = new QWidget;
        SummarySheet = new TAdvStringGrid(SummaryTab);
        (new QVBoxLayout(SummaryTab))->addWidget(SummarySheet);
        MethodTab = new QWidget;
        MethodSheet = new TAdvStringGrid(MethodTab);
        (new QVBoxLayout(MethodTab))->addWidget(MethodSheet);
        PlainTab = new QWidget;
        // The summary has no condition, so its tab does not depend on the data set, and no
        // print-all callback of its own, so print-all sends its grid through the print runner
        // under the name "総括".
        AddPage({SummaryTab,
                 QStringLiteral("総括表"),
                 SummarySheet,
                 [this] { log.append("summary"); },
                 {},
                 [] { return QStringLiteral("総括"); },
                 {},
                 {}});
        // This page has both a condition for its tab and its own print-all callback. The callback
        // logs instead of printing, which lets a test tell the two print-all routes apart.
        AddPage({MethodTab,
                 QStringLiteral("方法B"),
                 MethodSheet,
                 [this] { log.append("method"); },
                 [](calc::TBasicCalcObject* object) {
                     // An object of another type, or none, casts to null and hides the tab instead
                     // of crashing.
                     auto* o = dynamic_cast<calctest::TTestObject*>(object);
                     return o && o->offered.contains(QStringLiteral("B"));
                 },
                 [] { return QStringLiteral("方法B"); },
                 {},
                 [this] { log.append("printAll:method"); }});
        AddPage({PlainTab, QStringLiteral("説明"), nullptr, [this] { log.append("plain"); }, {}, {}, {}, {}});
        FinishPages();
        // The items stand for the values 7, 8 and 9 at indexes 0, 1 and 2. A stored value outside
        // these, such as 5, leaves the default 8 checked, which is index 1.
        AddAccuracyMenu(QStringLiteral("有効桁数(&A)"),
                        {{QStringLiteral("1"), 7}, {QStringLiteral("2"), 8}, {QStringLiteral("3"), 9}}, 8);
        BCheck = new QCheckBox(QStringLiteral("B"));
        SetupLayout->insertWidget(0, BCheck);
        // QCheckBox emits clicked for user clicks but not for setChecked, so filling the box in
        // ShowSettings does not mark the settings as modified.
        connect(BCheck, &QCheckBox::clicked, this, [this] { SettingsModified(); });
        BindGrid(SummarySheet);
    }

    void SetUtilCalc(calc::TBasicCalc* sheet) override
    {
        typed_->SetCalc(sheet, [this] { FindMethodColumns(); });
    }
    void FindMethodColumns() override { log.append("columns"); }
    void ShowSettings() override
    {
        // The "load" entry is how a test notices that the settings page was filled again, which
        // would overwrite an unapplied tick.
        log.append("load");
        if (calctest::TTestObject* o = typed_->GetTypedObject())
            BCheck->setChecked(o->offered.contains(QStringLiteral("B")));
        SettingsNotModified();
    }
    void ApplySettings() override
    {
        log.append("apply");
        if (calctest::TTestObject* o = typed_->GetTypedObject()) {
            // Removing before appending keeps "B" in the list at most once, however often the
            // settings are applied. With the box off, the removal alone is the result.
            o->offered.removeAll(QStringLiteral("B"));
            if (BCheck->isChecked())
                o->offered.append(QStringLiteral("B"));
        }
        SettingsNotModified();
        // This has to follow the change to the list, since the method page's condition reads that
        // list to decide whether its tab shows.
        UpdateMethodTabs();
    }
    int32_t GetAccuracyValue() const override
    {
        calctest::TTestCalc* sheet = typed_->GetTypedCalc();
        // Without a sheet the answer is 0, which matches none of the menu's values.
        return sheet ? sheet->GetAccuracy() : 0;
    }
    void SetAccuracyValue(int32_t value) override
    {
        if (calctest::TTestCalc* sheet = typed_->GetTypedCalc())
            sheet->SetAccuracy(value);
    }
    using TCalcWindowFrame::AccuracyItem;

    // Not owned: it points at the util handed to the frame in the constructor.
    TTestUtil* typed_;
    QWidget* SummaryTab;
    TAdvStringGrid* SummarySheet;
    QWidget* MethodTab;
    TAdvStringGrid* MethodSheet;
    QWidget* PlainTab;
    QCheckBox* BCheck;
    // Names of the callbacks that ran, in order. Tests clear it just before the step they watch,
    // so entries from opening the window do not count.
    QStringList log;
};

using TSlot = TCalcWindowSlot<TFrameTestWindow>;

// A check box stretched across its group takes clicks on its box and text.
void clickBox(QCheckBox* box)
{
    // The point lies 6 pixels from the left edge, on the box itself. The centre of a wide,
    // stretched check box can fall right of its text, where a click does nothing.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

void clickTab(QTabBar* tabs, int index)
{
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

QStringList tabTexts(const QTabBar* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts.append(tabs->tabText(i));
    return texts;
}

// Stands in for the printer during its lifetime: each job's title is noted and reported as
// printed. The runner is shared by all grids and the lambda holds this object's address, so the
// destructor must put the old one back.
struct PrintRecorder {
    PrintRecorder()
    {
        saved = TAdvStringGrid::PrintRunner();
        TAdvStringGrid::PrintRunner() = [this](TAdvStringGrid* grid) {
            jobs.append(grid->PrintSettings.TitleText);
            return true;
        };
    }
    ~PrintRecorder() { TAdvStringGrid::PrintRunner() = saved; }
    std::function<bool(TAdvStringGrid*)> saved;
    QStringList jobs;
};

} // namespace

class CalcWindowFrameTest : public CalcWindowTest {
protected:
    void SetUp() override
    {
        CalcWindowTest::SetUp();
        sheet = Sheet(1);
        sheet->SetAccuracy(9);
    }
    void TearDown() override
    {
        // A test may end with its window still open, also after a failed assertion. The window is
        // deleted before the base teardown runs, while the fixture's sheet has not yet been taken
        // down.
        if (TFrameTestWindow* w = TSlot::Instance())
            delete w;
        CalcWindowTest::TearDown();
    }
    // Open on the given data sets' objects, made inactive by another window.
    TFrameTestWindow* Open()
    {
        // EXPECT is needed here because ASSERT works only in functions returning void.
        EXPECT_TRUE(TSlot::Show(nullptr, sheet));
        TFrameTestWindow* w = TSlot::Instance();
        Expose(w);
        return w;
    }
    void Deactivate()
    {
        other.show();
        other.activateWindow();
        // A failed ASSERT leaves this helper but not the calling test, which goes on with the
        // failure recorded.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }

    calctest::TTestCalc* sheet = nullptr;
    // A member, so that it stays alive and keeps the activation for the rest of the test.
    QWidget other;
};

TEST_F(CalcWindowFrameTest, ShowsOnceAndNotifiesByTheTable)
{
    ThreeDataSets();
    // Three groups exist but two get an object, so the tab bar shows A, B and the tab for adding,
    // and no C.
    AddObject(sheet, Group(0), {Layer(QStringLiteral("L"))});
    AddObject(sheet, Group(1), {Layer(QStringLiteral("L"))});
    TSlot::Notify(QStringLiteral("試験値")); // no window: nothing, nothing made
    EXPECT_EQ(TSlot::Instance(), nullptr);

    TFrameTestWindow* w = Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("試験値"));
    EXPECT_EQ(w->ActivePage(), w->SummaryTab);
    EXPECT_EQ(tabTexts(w->GroupTabs), (QStringList{"A", "B", AddGroupTabText()}));
    EXPECT_TRUE(w->AccuracyItem(2)->isChecked()) << "accuracy 9 checks the third item";
    EXPECT_TRUE(TSlot::Show(nullptr, nullptr)) << "a second show only raises";
    EXPECT_EQ(TSlot::Instance(), w);

    Deactivate();
    struct Case {
        const char* text;
        bool refreshes;
    };
    // Of these four texts just the window's own name redraws the summary. The log is cleared per
    // case so that one redraw cannot count for the next text.
    const Case cases[] = {{"試験値", true}, {"site", false}, {"せん断抵抗角", false}, {"other", false}};
    for (const Case& c : cases) {
        w->log.clear();
        TSlot::Notify(QString::fromUtf8(c.text));
        EXPECT_EQ(w->log.contains("summary"), c.refreshes) << c.text;
    }
    // On the settings page the own name redraws nothing (unapplied edits stay).
    w->SetActivePage(w->SetupTab);
    w->log.clear();
    TSlot::Notify(QStringLiteral("試験値"));
    EXPECT_TRUE(w->log.isEmpty()) << w->log.join(',').toStdString();
    w->SetActivePage(w->SummaryTab);

    // "group" after a data set went: tabs rebuilt, selection kept.
    clickTab(w->GroupTabs, 1);
    ASSERT_EQ(w->FormUtil()->GetCurrentIndex(), 1);
    // Removing A moves B from index 1 to index 0. The kept selection therefore shows as tab 0, and
    // the object is compared too, as the index alone would not prove it is B.
    sheet->RemoveObjectAt(0);
    TSlot::Notify(QStringLiteral("group"));
    EXPECT_EQ(tabTexts(w->GroupTabs), (QStringList{"B", AddGroupTabText()}));
    EXPECT_EQ(w->GroupTabs->currentIndex(), 0);
    EXPECT_EQ(w->FormUtil()->GetCurrentObject(), sheet->GetObject(0));

    // Without data sets "group" closes.
    sheet->RemoveObjectAt(0);
    // The slot forgets the window at once, but the widget itself goes through a deferred delete.
    // No event loop runs here, so the event is sent by hand before the QPointer is checked.
    QPointer<TFrameTestWindow> watched = w;
    TSlot::Notify(QStringLiteral("group"));
    EXPECT_EQ(TSlot::Instance(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(CalcWindowFrameTest, CalcRemovedClosesActiveOrNot)
{
    AddObject(sheet, WholeGroup(), {Layer(QStringLiteral("L"))});
    for (bool active : {true, false}) {
        TFrameTestWindow* w = Open();
        if (!active)
            Deactivate();
        TSlot::Notify(QStringLiteral("CALC_REMOVED"));
        EXPECT_EQ(TSlot::Instance(), nullptr) << active;
        // Finishes off the closed window before the next pass opens a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        (void)w;
    }
}

TEST_F(CalcWindowFrameTest, ClosesWithoutTouchingASheetItsDocumentLetGo)
{
    AddObject(sheet, WholeGroup(), {Layer(QStringLiteral("L"))});
    // The registry lets the sheet go without a word to the window (ASan
    // sees any later use of it).
    for (int way = 0; way < 2; ++way) {
        // Fetched anew on each pass, because the previous one emptied the registry and set the
        // pointer to null.
        sheet = Sheet(1);
        AddObject(sheet, WholeGroup(), {Layer(QStringLiteral("L"))});
        TFrameTestWindow* w = Open();
        Deactivate();
        calcs()->ApplyCalcList({});
        sheet = nullptr;
        w->log.clear();
        // Two ways in which the window can find its sheet gone: a notice on the first pass, its
        // activation handler called directly on the second. The empty log shows that neither
        // redrew a page nor loaded the settings.
        if (way == 0)
            w->NotifyMessage(QStringLiteral("試験値"));
        else
            w->FormActivate();
        EXPECT_TRUE(w->log.isEmpty()) << way;
        EXPECT_EQ(TSlot::Instance(), nullptr) << way;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CalcWindowFrameTest, SettingsPromptsOnPageAndDataSetChanges)
{
    ThreeDataSets();
    AddObject(sheet, Group(0), {Layer(QStringLiteral("L"))});
    AddObject(sheet, Group(1), {Layer(QStringLiteral("L"))});
    TFrameTestWindow* w = Open();
    const int setupIndex = w->Pages->indexOf(w->SetupTab);
    clickTab(w->Pages->tabBar(), setupIndex);
    ASSERT_EQ(w->ActivePage(), w->SetupTab);
    clickBox(w->BCheck); // B off: modified
    ASSERT_TRUE(w->IsSettingsModified());

    // Data-set change: Yes keeps the data set and the edits.
    messages().clear();
    // The two prompts take Yes in opposite directions: here it calls off the change of data set,
    // while at a page change it applies the edits and moves on.
    messages().scriptAnswer(quarn::platform::Answer::Yes);
    clickTab(w->GroupTabs, 1);
    EXPECT_EQ(messages().texts(), QStringList{"設定が変更されていますが取り消ししますか?"});
    EXPECT_EQ(w->GroupTabs->currentIndex(), 0);
    EXPECT_EQ(w->FormUtil()->GetCurrentIndex(), 0);
    EXPECT_TRUE(w->IsSettingsModified());

    // Page change: No stays on the settings page, nothing applied.
    messages().clear();
    w->log.clear();
    messages().scriptAnswer(quarn::platform::Answer::No);
    clickTab(w->Pages->tabBar(), 0);
    EXPECT_EQ(messages().texts(), QStringList{"設定が変更されています。変更を反映させますか?"});
    EXPECT_EQ(w->ActivePage(), w->SetupTab);
    EXPECT_FALSE(w->log.contains("apply"));

    // Yes applies (the method page's tab goes) and shows the summary.
    messages().clear();
    messages().scriptAnswer(quarn::platform::Answer::Yes);
    // The prompt comes again because the earlier No left the settings marked as modified.
    clickTab(w->Pages->tabBar(), 0);
    EXPECT_TRUE(w->log.contains("apply"));
    EXPECT_EQ(w->ActivePage(), w->SummaryTab);
    // The tab is hidden, not removed, so indexOf still finds the page.
    EXPECT_FALSE(w->Pages->isTabVisible(w->Pages->indexOf(w->MethodTab)));
    // Applying reaches the selected data set alone: object 0 loses "B" and object 1 keeps it.
    EXPECT_FALSE(dynamic_cast<calctest::TTestObject*>(sheet->GetObject(0))->IsMethodEnabled(QStringLiteral("B")));
    EXPECT_TRUE(dynamic_cast<calctest::TTestObject*>(sheet->GetObject(1))->IsMethodEnabled(QStringLiteral("B")));

    // Unmodified settings ask nothing; the other data set shows its tab.
    messages().clear();
    // No answer is scripted, since ApplySettings cleared the modified mark.
    clickTab(w->GroupTabs, 1);
    EXPECT_TRUE(messages().texts().isEmpty());
    EXPECT_TRUE(w->Pages->isTabVisible(w->Pages->indexOf(w->MethodTab)));
}

TEST_F(CalcWindowFrameTest, AccuracyAndOutputEntries)
{
    AddObject(sheet, WholeGroup(), {Layer(QStringLiteral("L"))});
    WholeGroup()->SetName(QStringLiteral("全体"));
    sheet->SetAccuracy(5); // no item: the form's default is checked, the value stays
    TFrameTestWindow* w = Open();
    EXPECT_TRUE(w->AccuracyItem(1)->isChecked());
    EXPECT_EQ(sheet->GetAccuracy(), 5);

    // A digit item on the settings page stores but does not reload it.
    w->SetActivePage(w->SetupTab);
    clickBox(w->BCheck);
    w->log.clear();
    w->AccuracyItem(0)->trigger();
    EXPECT_EQ(sheet->GetAccuracy(), 7);
    // A reload would set the box back from the object and lose the unapplied click.
    EXPECT_FALSE(w->log.contains("load"));
    EXPECT_TRUE(w->IsSettingsModified());
    messages().clear();
    w->mfPrintClick();
    EXPECT_EQ(messages().messages(), QStringList{"設定タブは印刷できません"});
    // Reloading drops the edit and its mark, so leaving the settings page next raises no question.
    w->ShowSettings();

    // On another page it redraws that page.
    w->SetActivePage(w->MethodTab);
    w->log.clear();
    w->AccuracyItem(2)->trigger();
    // The whole log is compared, so a second redraw or a settings load would fail too.
    EXPECT_EQ(w->log, QStringList{"method"});

    // The name joins the group's name and the page's: "全体" and "方法B".
    EXPECT_EQ(w->MakePageOutputName(QString()), QStringLiteral("全体方法B"));
    EXPECT_EQ(w->GetShownSheet(), w->MethodSheet);
    PrintRecorder printer;
    messages().clear();
    messages().scriptAnswer(quarn::platform::Answer::Cancel);
    w->mfPrintClick();
    EXPECT_EQ(messages().texts(), QStringList{"全体の方法Bを印刷します"});
    EXPECT_TRUE(printer.jobs.isEmpty());
    messages().scriptAnswer(quarn::platform::Answer::Ok);
    w->mfPrintClick();
    // The job title is the page's name alone, though the question also names the group.
    EXPECT_EQ(printer.jobs, QStringList{"方法B"});

    // Print all: every page's entry, then back to the page shown.
    printer.jobs.clear();
    w->log.clear();
    w->mfPrintAllClick();
    // Only the summary reaches the runner: the method page's own callback logs instead, and the
    // plain page has no grid to print.
    EXPECT_EQ(printer.jobs, QStringList{"総括"});
    EXPECT_TRUE(w->log.contains("printAll:method"));
    EXPECT_EQ(w->ActivePage(), w->MethodTab);

    w->SetActivePage(w->PlainTab);
    EXPECT_EQ(w->GetShownSheet(), nullptr);
}
