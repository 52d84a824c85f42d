// The diagram tab's dialogs driven through the main window's buttons: the
// depth and dispersion initialize dialogs, the predefined diagrams and the
// management dialog, with real key and mouse events in scripted forms.

#include "diagram/Diagramtestsupport.h"

#include "app/Appinstall.h"
#include "app/Buttongroup.h"
#include "app/Pelorummainfrm.h"
#include "diagram/Depthdiagramdata.h"
#include "diagram/Dispersiondiagramdata.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "organize/Testdatadef.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Diagramwindowhooks.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/diagram/Adddefinedgraphdlg.h"
#include "windows/diagram/Depthdiagramdlg.h"
#include "windows/diagram/Diagraminitializedlg.h"
#include "windows/diagram/Diagramwindowsinstall.h"
#include "windows/diagram/Dispersiondiagramdlg.h"
#include "windows/diagram/Graphdatamanagedlg.h"
#include "windows/diagram/Siteselectdlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace diagramtest {
namespace {

using quarn::platform::Answer;
using quarn::platform::ScriptedModalRunner;

// Fixture behind the tests here. A test queues a lambda on runner_, then clicks a button of form_;
// when the click opens a modal dialog, the runner hands it to the next queued lambda, whose return
// value is the dialog's answer. Message boxes don't appear: they are recorded in
// pelorum::test::messages(), and yes/no questions take their answers from a queue there.
class DefineDialogTest : public DiagramTest {
protected:
    void SetUp() override
    {
        // Both installs come before the form is built. The first test expects the four diagram
        // buttons to be enabled on a form made in this order.
        graph_::InstallDiagramWindows();
        app::InstallAppDialogs();
        form_ = std::make_unique<TPelorumMainForm>();
        form_->SetStartUpOnShow(false);
        form_->SetCommandLineArguments({});
        runner_.install();
        // The message record is reached through a global accessor and outlives a test, while many
        // checks compare the whole list. Text left over from an earlier test would break them.
        pelorum::test::messages().clear();
    }
    void TearDown() override
    {
        // The runner is a member and dies with the fixture, so it is unhooked first and no later
        // dialog can reach it.
        quarn::platform::setModalRunner(nullptr);
        // Qt carries out deleteLater() only when the event is delivered, and no event loop runs
        // here. Delivering these events now destroys the waiting windows while the form still
        // exists, before the form and the base fixture's data go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form_.reset();
        quarn::platform::ClearDiagramWindows();
        DiagramTest::TearDown();
    }
    // Gives the dialogs the least data they need: one site, one sample from 2.00 to 2.45 and one
    // row holding a liquid limit of 43.0 and a plasticity index of 18.5. Tests pick data by index
    // from the manager's list and need at least two items there.
    void AddChartData()
    {
        TSite* site = AddSite(QStringLiteral("No.1"));
        // A boring: the soil-property map can be made.
        site->SetType(ecSiteType::boring);
        TSampleId* t1 = AddSample(site, QStringLiteral("T-1"), QStringLiteral("2.00"), QStringLiteral("2.45"));
        AddRow(QStringLiteral("A1205"), t1,
               {{QStringLiteral("liquid_limit"), QStringLiteral("43.0")},
                {QStringLiteral("plasticity_index"), QStringLiteral("18.5")}});
        // Refresh has to follow the added row, since the tests read the manager's items straight
        // afterwards. The modified mark is cleared last so that a later IsModified() speaks for
        // the dialog under test and not for this preparation.
        GetCurrentTestDataManager()->Refresh();
        document()->SetModified(false);
    }
    // The dialog shown and active, so that focus moves as a user's keys
    // move it.
    static void ShowActive(QDialog& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        // hasFocus() and focus-out handling depend on Qt's own idea of the active window, so it is
        // set directly and not left to the window system. The result of the wait is dropped: a
        // slow or missing activation does not fail the test at this point.
        QApplication::setActiveWindow(&dialog);
        (void)QTest::qWaitForWindowActive(&dialog);
    }
    // Key presses carrying the text, one per character (Japanese included).
    static void TypeText(QWidget* target, const QString& text)
    {
        // The key code is unknown and the character travels as the event's text, which is what a
        // line edit inserts. An empty string sends nothing. A character outside the basic plane
        // would arrive as two events, because QChar is one UTF-16 unit.
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // Types the name and leaves the edit with Tab.
    static void TypeName(TDiagramInitializeDialog& dialog, const QString& name)
    {
        // Any existing text is selected and deleted first, so the edit ends up with exactly the
        // given name. The closing Tab matters: the name warning appears on leaving the edit. The
        // dialog should have gone through ShowActive, or the focus may not move.
        dialog.NameEdit->setFocus();
        dialog.NameEdit->selectAll();
        QTest::keyClick(dialog.NameEdit, Qt::Key_Delete);
        TypeText(dialog.NameEdit, name);
        QTest::keyClick(dialog.NameEdit, Qt::Key_Tab);
    }
    // Chooses the combo's item by keys: Home, then Down index times.
    static void ChooseItem(QComboBox* combo, int index)
    {
        // Home selects the first entry even when nothing is selected yet (index -1), which gives
        // the Down keys a fixed start: index 0 is Home alone, index 1 is Home and one Down. An
        // index past the end stops at the last entry without an error.
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
    }
    // Counts the diagram windows a user would see. A closed frame can stay among the top-level
    // widgets until its deferred deletion, so frames that are gone or hidden are left out.
    static int OpenFrames()
    {
        int n = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* frame = dynamic_cast<TDiagramWindowFrame*>(widget);
            n += frame && !frame->IsGone() && frame->isVisible() ? 1 : 0;
        }
        return n;
    }
    // Held by pointer so that TearDown can destroy it at a chosen point, ahead of the window
    // clean-up and the base fixture's own TearDown.
    std::unique_ptr<TPelorumMainForm> form_;
    // Scripts are used up in the order they were queued, one for each modal dialog. A dialog with
    // no script left is rejected and counted in unscripted(), so a count of 0 at the end of a test
    // shows that no unexpected dialog came up.
    ScriptedModalRunner runner_;
};

// --- initialize dialogs ------------------------------------------------------

TEST_F(DefineDialogTest, TabRunnersEnableTheDiagramButtons)
{
    for (QPushButton* button : {form_->AddDepthDiagramButton, form_->AddDispersionDiagramButton,
                                form_->AddDefinedGraphButton, form_->GraphSetupButton})
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
}

// AddChartData is deliberately not called. The click must end in the message alone, without a
// dialog, a diagram or a modified mark.
TEST_F(DefineDialogTest, InitializeWithoutTestDataShowsTheMessageAndNoDialog)
{
    struct Case {
        const char* name;
        QPushButton* button;
        QString message;
    };
    const Case cases[] = {
        {"depth", form_->AddDepthDiagramButton, QStringLiteral("読み込みデータがないため、深度分布図を定義できません")},
        {"dispersion", form_->AddDispersionDiagramButton,
         QStringLiteral("読み込みデータがないため、分散図を定義できません")},
    };
    for (const Case& c : cases) {
        // Cleared for each case because the check below compares the whole list with one message.
        pelorum::test::messages().clear();
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(pelorum::test::messages().messages(), QStringList{c.message}) << c.name;
        EXPECT_EQ(graphs()->GetCount(), 0) << c.name;
    }
    EXPECT_TRUE(runner_.shown().isEmpty());
    EXPECT_FALSE(document()->IsModified());
}

// A name must be free among diagrams of all kinds, not just the kind being made, so the cases
// cross them: a depth diagram against a predefined chart's name and a dispersion diagram against a
// depth diagram's.
TEST_F(DefineDialogTest, TakenOrEmptyNameKeepsCreateDisabledAndWarnsOnLeavingTheEdit)
{
    AddChartData();
    ASSERT_NE(graphs()->FindOrAddGraphOfKind(4), nullptr); // "塑性図"
    ASSERT_NE(graphs()->AddDepthDiagram(QStringLiteral("深度")), nullptr);
    document()->SetModified(false);
    struct Case {
        const char* what;
        bool dispersion;
        QString name;
        // Warning and enabled are separate expectations, both read after the edit is left. An
        // empty name shows why: it gives no warning, yet the create button stays disabled.
        bool warning;
        bool enabled;
    };
    const Case cases[] = {
        {"depth, predefined name", false, QStringLiteral("塑性図"), true, false},
        {"dispersion, depth diagram's name", true, QStringLiteral("深度"), true, false},
        {"depth, empty name", false, QString(), false, false},
        {"depth, name differing in width", false, QStringLiteral("深度 "), false, true},
        {"dispersion, free name", true, QStringLiteral("分散A"), false, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TDiagramInitializeDialog> dialog;
        if (c.dispersion)
            dialog = std::make_unique<TDispersionDiagramInitializeDialog>(form_.get());
        else
            dialog = std::make_unique<TDepthDiagramInitializeDialog>(form_.get());
        // FillDataList loads the combos and must succeed before any choice can be made. The create
        // button is still disabled right after it, as neither name nor data is given.
        ASSERT_TRUE(dialog->FillDataList()) << c.what;
        ShowActive(*dialog);
        EXPECT_FALSE(dialog->ApplyButton->isEnabled()) << c.what;
        // Choosing the data first: a taken name does not warn before the
        // edit is left.
        ChooseItem(dialog->XDataCombo, 0);
        // The combo pointer belongs to the common base and may be null, as a depth diagram is
        // defined by its X data alone.
        if (dialog->YDataCombo)
            ChooseItem(dialog->YDataCombo, 1);
        dialog->NameEdit->setFocus();
        // TypeText and not TypeName, since TypeName would press Tab at once and leave no moment to
        // check that the warning is still hidden.
        TypeText(dialog->NameEdit, c.name);
        EXPECT_FALSE(dialog->WarningLabel->isVisible()) << c.what;
        QTest::keyClick(dialog->NameEdit, Qt::Key_Tab);
        // Confirms that focus really left the edit; without that the warning check below would
        // prove nothing. isVisible() is also false for a child of a hidden dialog, so these checks
        // need the dialog to be shown.
        EXPECT_FALSE(dialog->NameEdit->hasFocus()) << c.what;
        EXPECT_EQ(dialog->WarningLabel->isVisible(), c.warning) << c.what;
        EXPECT_EQ(dialog->ApplyButton->isEnabled(), c.enabled) << c.what;
        dialog->hide();
    }
    // Still the two diagrams added at the start: filling in the dialog changes neither the
    // registry nor the modified mark.
    EXPECT_EQ(graphs()->GetCount(), 2);
    EXPECT_FALSE(document()->IsModified());
}

// Follows the whole path: the button opens the dialog, the script fills it in, the dialog adds the
// diagram to the registry, and the form looks it up by name, opens its window and lists it.
TEST_F(DefineDialogTest, CreateThroughTheMainWindowOpensTheNewDiagramWithItsData)
{
    AddChartData();
    TTestDataManager* items = GetCurrentTestDataManager();
    ASSERT_GE(items->GetCount(), 2);
    QStringList expected;
    for (int i = 0; i < items->GetCount(); ++i)
        expected << GetTestDataName(items->GetItem(i)->GetTestDataType());
    // The registry's order is the types' order, not the labels'.
    EXPECT_LT(expected.indexOf(QStringLiteral("液性限界")), expected.indexOf(QStringLiteral("塑性指数")));
    // The chart data holds no wet density, so the type must not be offered: the list comes from
    // the loaded data, not from all known types.
    EXPECT_FALSE(expected.contains(QStringLiteral("湿潤密度")));

    QStringList offered;
    // Capturing by reference works because the script runs inside the mouseClick below, while
    // offered is still alive.
    runner_.script([&](QDialog& dialog) {
        auto* init = dynamic_cast<TDispersionDiagramInitializeDialog*>(&dialog);
        // On an unexpected dialog the script rejects and returns without touching the null
        // pointer. The checks after the click then report the failure.
        if (!init)
            return int(QDialog::Rejected);
        for (int i = 0; i < init->YDataCombo->count(); ++i)
            offered << init->YDataCombo->itemText(i);
        EXPECT_EQ(init->XDataCombo->currentIndex(), -1);
        ShowActive(dialog);
        TypeName(*init, QStringLiteral("LL-IP"));
        // With the name and X given the button must still be disabled; the Y choice completes the
        // set. The next test goes the other way and picks the data before the name.
        ChooseItem(init->XDataCombo, 0);
        EXPECT_FALSE(init->ApplyButton->isEnabled());
        ChooseItem(init->YDataCombo, 1);
        EXPECT_TRUE(init->ApplyButton->isEnabled());
        QTest::mouseClick(init->ApplyButton, Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(form_->AddDispersionDiagramButton, Qt::LeftButton);
    EXPECT_EQ(offered, expected);
    ASSERT_EQ(graphs()->GetCount(), 1);
    auto* made = dynamic_cast<graph_::TDispersionDiagram*>(graphs()->GetGraph(0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), QStringLiteral("LL-IP"));
    // Index 0 in the X combo and index 1 in the Y combo must lead to items 0 and 1 of the manager.
    // This ties the combo's row order to the manager's item order.
    EXPECT_EQ(made->x_adapter.ref_id.GetId(), items->GetItem(0)->GetId());
    EXPECT_EQ(made->y_adapter.ref_id.GetId(), items->GetItem(1)->GetId());
    EXPECT_EQ(static_cast<int32_t>(made->y_adapter.GetDataType()), items->GetItem(1)->GetTestDataType());
    EXPECT_TRUE(document()->IsModified());
    // The main window found it by the name handed back and opened it.
    EXPECT_NE(TDispersionDiagramDialog::FindWindow(made), nullptr);
    EXPECT_EQ(form_->GraphList->Count(), 1);
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(DefineDialogTest, DepthCreateWithTheSameXForBothAndCancelLeavesAll)
{
    AddChartData();
    // Cancel: nothing added, the mark as it was.
    runner_.script([](QDialog& dialog) {
        auto* init = dynamic_cast<TDepthDiagramInitializeDialog*>(&dialog);
        EXPECT_NE(init, nullptr);
        if (init)
            QTest::mouseClick(init->CancelButton, Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(form_->AddDepthDiagramButton, Qt::LeftButton);
    EXPECT_EQ(graphs()->GetCount(), 0);
    EXPECT_FALSE(document()->IsModified());

    runner_.script([](QDialog& dialog) {
        auto* init = dynamic_cast<TDepthDiagramInitializeDialog*>(&dialog);
        if (!init)
            return int(QDialog::Rejected);
        ShowActive(dialog);
        ChooseItem(init->XDataCombo, 1);
        TypeName(*init, QStringLiteral("IP分布"));
        QTest::mouseClick(init->ApplyButton, Qt::LeftButton);
        return dialog.result();
    });
    // The new depth window asks for its first figure's site.
    runner_.script([](QDialog& dialog) {
        auto* select = dynamic_cast<TSiteSelectDialog*>(&dialog);
        if (!select)
            return int(QDialog::Rejected);
        QTest::mouseClick(select->OkButton, Qt::LeftButton);
        return select->result();
    });
    QTest::mouseClick(form_->AddDepthDiagramButton, Qt::LeftButton);
    ASSERT_EQ(graphs()->GetCount(), 1);
    auto* depth = dynamic_cast<graph_::TDepthDiagram*>(graphs()->GetGraph(0));
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->x_adapter.ref_id.GetId(), GetCurrentTestDataManager()->GetItem(1)->GetId());
    TDepthDiagramDialog* window = TDepthDiagramDialog::FindWindow(depth);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(depth->GetObjectCount(), 1);
    // A figure's tab text is the diagram's name with the figure's number in brackets, so the first
    // figure of "IP分布" is "IP分布(1)".
    EXPECT_EQ(depth->GetObject(0)->sheet_tab.GetValue(), QStringLiteral("IP分布(1)"));
    EXPECT_TRUE(document()->IsModified());
    EXPECT_EQ(runner_.unscripted(), 0);
}

// The name is free when the edit is left and taken by the time the button is pressed, so the check
// made while typing is not enough. The dialog is shown directly here, without the modal runner.
TEST_F(DefineDialogTest, CreateReachedWithATakenNameShowsTheMessageAndStaysOpen)
{
    AddChartData();
    TDispersionDiagramInitializeDialog dialog(form_.get());
    ASSERT_TRUE(dialog.FillDataList());
    ShowActive(dialog);
    ChooseItem(dialog.XDataCombo, 0);
    ChooseItem(dialog.YDataCombo, 0);
    TypeName(dialog, QStringLiteral("A"));
    ASSERT_TRUE(dialog.ApplyButton->isEnabled());
    // Another way in took the name meanwhile.
    ASSERT_NE(graphs()->AddDepthDiagram(QStringLiteral("A")), nullptr);
    QTest::mouseClick(dialog.ApplyButton, Qt::LeftButton);
    EXPECT_EQ(pelorum::test::messages().messages(),
              QStringList{QStringLiteral("図の名称がすでに定義されているため、使用できません")});
    EXPECT_TRUE(dialog.isVisible());
    // Rejected is also the result a dialog starts with, so together with isVisible() this shows
    // that the click did not accept it.
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    QString name;
    // Calling CreateDiagram directly passes by the button's name check, and it must still refuse
    // the name, with a message of its own. Only the last message is compared because the earlier
    // one is still on record.
    EXPECT_FALSE(dialog.CreateDiagram(name));
    EXPECT_EQ(pelorum::test::messages().messages().last(), QStringLiteral("新しい分散図の定義に失敗しました"));
    EXPECT_EQ(graphs()->GetCount(), 1);
}

// --- predefined diagrams -------------------------------------------------------

TEST_F(DefineDialogTest, PredefinedKindsOfferedWhileAbsentAndTheFormGrowsByItems)
{
    AddChartData();
    struct Case {
        const char* what;
        std::vector<int32_t> present;
        QStringList items;
    };
    const Case cases[] = {
        {"none present", {},
         {QStringLiteral("粒径加積曲線"), QStringLiteral("塑性図"), QStringLiteral("土性図"),
          QStringLiteral("土の状態図(鋭敏比)")}},
        {"map and ratio present", {5, 6}, {QStringLiteral("粒径加積曲線"), QStringLiteral("塑性図")}},
        // The rows add up: three present, one item of 20 pixels.
        {"grain-size added", {3}, {QStringLiteral("塑性図")}},
    };
    // The registry is not reset between cases, so the order of the table matters: kinds 5 and 6
    // leave two items, adding 3 leaves one, and adding 4 after the loop leaves none.
    for (const Case& c : cases) {
        for (int32_t kind : c.present)
            ASSERT_NE(graphs()->FindOrAddGraphOfKind(kind), nullptr) << c.what;
        TAddDefinedGraphDialog dialog(form_.get());
        // Taken before FillList, which makes the form grow by 20 pixels an item: 80 for four
        // items, 40 for two and 20 for one.
        const int designed = dialog.height();
        ASSERT_TRUE(dialog.FillList()) << c.what;
        QStringList items;
        for (QRadioButton* item : dialog.Items) {
            items << item->text();
            EXPECT_FALSE(item->isChecked()) << c.what;
        }
        EXPECT_EQ(items, c.items) << c.what;
        EXPECT_EQ(dialog.height() - designed, 20 * static_cast<int>(c.items.size())) << c.what;
        EXPECT_FALSE(dialog.CreateButton->isEnabled()) << c.what;
    }
    // Every kind present: the message and no dialog.
    ASSERT_NE(graphs()->FindOrAddGraphOfKind(4), nullptr);
    pelorum::test::messages().clear();
    QTest::mouseClick(form_->AddDefinedGraphButton, Qt::LeftButton);
    EXPECT_EQ(pelorum::test::messages().messages(), QStringList{QStringLiteral("未設定の定義済み図はありません。")});
    EXPECT_TRUE(runner_.shown().isEmpty());
}

TEST_F(DefineDialogTest, PredefinedWhoseNameIsTakenIsNumberedAndOpened)
{
    AddChartData();
    // The user named two depth diagrams as the chart's default name goes.
    ASSERT_NE(graphs()->AddDepthDiagram(QStringLiteral("塑性図")), nullptr);
    ASSERT_NE(graphs()->AddDepthDiagram(QStringLiteral("塑性図(2)")), nullptr);
    document()->SetModified(false);
    // The diagrams were added straight to the registry, so the form's list has to be told before
    // its count is compared.
    form_->RefreshGraphList();
    const auto choose = [this](const QString& kindName) {
        // kindName is captured by value: the script runs at a later click, when choose has
        // returned and its argument no longer exists.
        runner_.script([kindName](QDialog& dialog) {
            auto* add = dynamic_cast<TAddDefinedGraphDialog*>(&dialog);
            if (!add)
                return int(QDialog::Rejected);
            ShowActive(dialog);
            for (QRadioButton* item : add->Items)
                if (item->text() == kindName)
                    QTest::mouseClick(item, Qt::LeftButton);
            EXPECT_TRUE(add->CreateButton->isEnabled());
            QTest::mouseClick(add->CreateButton, Qt::LeftButton);
            return dialog.result();
        });
    };
    choose(QStringLiteral("塑性図"));
    QTest::mouseClick(form_->AddDefinedGraphButton, Qt::LeftButton);
    ASSERT_EQ(graphs()->GetCount(), 3);
    graph_::TDoBasicGraph* chart = graphs()->GetGraph(2);
    EXPECT_EQ(chart->GetGraphType(), 4);
    // The default name and its "(2)" are both taken, so numbering goes on to the first free one,
    // "(3)". The names in the way belong to depth diagrams, which again shows that names are
    // shared by all kinds.
    EXPECT_EQ(chart->GetName(), QStringLiteral("塑性図(3)"));
    EXPECT_TRUE(document()->IsModified());
    EXPECT_EQ(form_->GraphList->Count(), 3);
    // Opened by its name: the chart's window, not a depth window.
    EXPECT_EQ(OpenFrames(), 1);
    // Graph 0 carries the chart's plain default name. A window for it would mean that the form had
    // looked for that name and not for the numbered one.
    EXPECT_EQ(TDepthDiagramDialog::FindWindow(graphs()->GetGraph(0)), nullptr);

    // A free default name stays as it is; the next run no longer offers it.
    choose(QStringLiteral("土性図"));
    QTest::mouseClick(form_->AddDefinedGraphButton, Qt::LeftButton);
    ASSERT_EQ(graphs()->GetCount(), 4);
    EXPECT_EQ(graphs()->GetGraph(3)->GetName(), QStringLiteral("土性図"));
    TAddDefinedGraphDialog dialog(form_.get());
    ASSERT_TRUE(dialog.FillList());
    QStringList items;
    for (QRadioButton* item : dialog.Items)
        items << item->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("粒径加積曲線"), QStringLiteral("土の状態図(鋭敏比)")}));

    // Cancel adds nothing and leaves the mark.
    document()->SetModified(false);
    QTest::mouseClick(form_->AddDefinedGraphButton, Qt::LeftButton); // unscripted: rejected
    EXPECT_EQ(graphs()->GetCount(), 4);
    EXPECT_FALSE(document()->IsModified());
}

// --- management ----------------------------------------------------------------

TEST_F(DefineDialogTest, ManageButtonsFollowTheSelectionAndMovesBackAreNoChange)
{
    AddChartData();
    for (const char* name : {"A", "B", "C"})
        ASSERT_NE(graphs()->AddDepthDiagram(QString::fromLatin1(name)), nullptr);
    document()->SetModified(false);
    form_->RefreshGraphList();
    // An unexpected dialog would also leave the document unmodified. The flag shows that the
    // script ran through to its last step.
    bool checked = false;
    runner_.script([&](QDialog& dialog) {
        auto* manage = dynamic_cast<TGraphDataManageDialog*>(&dialog);
        if (!manage)
            return int(QDialog::Rejected);
        ShowActive(dialog);
        EXPECT_EQ(manage->ItemList->currentRow(), 0);
        EXPECT_FALSE(manage->ItemUpButton->isEnabled());
        EXPECT_TRUE(manage->ItemDownButton->isEnabled());
        // The selection travels with the moved item. A goes through rows 0, 1, 2, 1 and 0, and the
        // Up and Down buttons are disabled at the top and bottom row. Apply then finds the
        // starting order again, which counts as no change.
        QTest::mouseClick(manage->ItemDownButton, Qt::LeftButton);
        EXPECT_EQ(manage->ItemList->item(1)->text(), QStringLiteral("A"));
        EXPECT_TRUE(manage->ItemUpButton->isEnabled());
        QTest::mouseClick(manage->ItemDownButton, Qt::LeftButton);
        EXPECT_FALSE(manage->ItemDownButton->isEnabled());
        QTest::mouseClick(manage->ItemUpButton, Qt::LeftButton);
        QTest::mouseClick(manage->ItemUpButton, Qt::LeftButton);
        EXPECT_EQ(manage->ItemList->currentRow(), 0);
        checked = true;
        QTest::mouseClick(manage->ApplyButton, Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(form_->GraphSetupButton, Qt::LeftButton);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(graphs()->GetGraph(0)->GetName(), QStringLiteral("A"));

    // The same moves in a dialog run directly: the run's own answer.
    runner_.script([](QDialog& dialog) {
        auto* manage = dynamic_cast<TGraphDataManageDialog*>(&dialog);
        if (!manage)
            return int(QDialog::Rejected);
        QTest::mouseClick(manage->ItemDownButton, Qt::LeftButton);
        QTest::mouseClick(manage->ItemUpButton, Qt::LeftButton);
        QTest::mouseClick(manage->ApplyButton, Qt::LeftButton);
        return dialog.result();
    });
    // The function's answer is whether the registry was changed, not whether the dialog was
    // accepted: Apply was pressed here and it still returns false.
    EXPECT_FALSE(RunGraphDataManageDialog(form_.get()));
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(DefineDialogTest, ManageDropClosesTheDroppedDiagramsWindowAndReorders)
{
    AddChartData();
    graph_::TDepthDiagram* a = graphs()->AddDepthDiagram(QStringLiteral("A"));
    ASSERT_NE(graphs()->AddDispersionDiagram(QStringLiteral("B")), nullptr);
    ASSERT_NE(graphs()->AddDepthDiagram(QStringLiteral("C")), nullptr);
    form_->RefreshGraphList();
    runner_.script([](QDialog& dialog) {
        auto* select = dynamic_cast<TSiteSelectDialog*>(&dialog);
        if (select)
            QTest::mouseClick(select->OkButton, Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(form_->GraphList->Button(0), Qt::LeftButton);
    // A QPointer turns null when its window is destroyed, so the check at the end of the test can
    // ask about a window that may no longer exist.
    QPointer<TDepthDiagramDialog> window = TDepthDiagramDialog::FindWindow(a);
    ASSERT_FALSE(window.isNull());
    window->show();
    document()->SetModified(false);

    // No to the question keeps the item; Yes drops it; C moves first.
    pelorum::test::messages().clear();
    pelorum::test::messages().scriptAnswer(Answer::No);
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    runner_.script([](QDialog& dialog) {
        auto* manage = dynamic_cast<TGraphDataManageDialog*>(&dialog);
        if (!manage)
            return int(QDialog::Rejected);
        ShowActive(dialog);
        QTest::mouseClick(manage->DeleteItemButton, Qt::LeftButton);
        EXPECT_EQ(manage->ItemList->count(), 3);
        QTest::mouseClick(manage->DeleteItemButton, Qt::LeftButton);
        EXPECT_EQ(manage->ItemList->count(), 2);
        // Nothing selected after a deletion.
        EXPECT_FALSE(manage->ItemUpButton->isEnabled());
        EXPECT_FALSE(manage->ItemDownButton->isEnabled());
        QListWidgetItem* c = manage->ItemList->item(1);
        // A list view takes mouse events on its viewport, and visualItemRect gives viewport
        // coordinates, so the click goes there. With A deleted the rows are B and C, so item(1) is
        // C, and one Up puts it first.
        QTest::mouseClick(manage->ItemList->viewport(), Qt::LeftButton, {},
                          manage->ItemList->visualItemRect(c).center());
        QTest::mouseClick(manage->ItemUpButton, Qt::LeftButton);
        QTest::mouseClick(manage->ApplyButton, Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(form_->GraphSetupButton, Qt::LeftButton);
    // Both presses of the delete button ask the question, the refused one included, and both name
    // A because No left it selected.
    EXPECT_EQ(pelorum::test::messages().texts(),
              (QStringList{QStringLiteral("Aを削除します"), QStringLiteral("Aを削除します")}));
    ASSERT_EQ(graphs()->GetCount(), 2);
    EXPECT_EQ(graphs()->GetGraph(0)->GetName(), QStringLiteral("C"));
    EXPECT_EQ(graphs()->GetGraph(1)->GetName(), QStringLiteral("B"));
    EXPECT_TRUE(document()->IsModified());
    // The dropped diagram's window closed before the diagram went.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either outcome is accepted: the window may be destroyed already or just hidden, as long as
    // the user no longer sees it.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(form_->GraphList->Count(), 2);
    EXPECT_EQ(form_->GraphList->Button(0)->text(), QStringLiteral("深度分布図(C)"));
    EXPECT_EQ(runner_.unscripted(), 0);
}

// Two diagrams share one name, so deleting by name could hit the wrong one. Deletion has to follow
// the chosen row to its own diagram.
TEST_F(DefineDialogTest, ManageOfTwoDiagramsOfOneNameDropsTheLaterAndCancelKeepsAll)
{
    AddChartData();
    graph_::TDepthDiagram* first = graphs()->AddDepthDiagram(QStringLiteral("塑性図"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(graphs()->FindOrAddGraphOfKind(4), nullptr); // also "塑性図"
    ASSERT_EQ(graphs()->GetCount(), 2);
    document()->SetModified(false);

    // Cancel after deleting: the registry and the mark as they were.
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    // Deleting changes just the dialog's own list until Apply is pressed, so Cancel after a
    // confirmed deletion leaves both diagrams in the registry.
    runner_.script([](QDialog& dialog) {
        auto* manage = dynamic_cast<TGraphDataManageDialog*>(&dialog);
        if (manage) {
            QTest::mouseClick(manage->DeleteItemButton, Qt::LeftButton);
            QTest::mouseClick(manage->CancelButton, Qt::LeftButton);
        }
        return dialog.result();
    });
    EXPECT_FALSE(RunGraphDataManageDialog(form_.get()));
    EXPECT_EQ(graphs()->GetCount(), 2);
    EXPECT_FALSE(document()->IsModified());

    pelorum::test::messages().scriptAnswer(Answer::Yes);
    runner_.script([](QDialog& dialog) {
        auto* manage = dynamic_cast<TGraphDataManageDialog*>(&dialog);
        if (manage) {
            manage->ItemList->setCurrentRow(1);
            QTest::mouseClick(manage->DeleteItemButton, Qt::LeftButton);
            QTest::mouseClick(manage->ApplyButton, Qt::LeftButton);
        }
        return dialog.result();
    });
    EXPECT_TRUE(RunGraphDataManageDialog(form_.get()));
    ASSERT_EQ(graphs()->GetCount(), 1);
    // Compared by address, since the name is the same for both and would not tell which one was
    // kept.
    EXPECT_EQ(graphs()->GetGraph(0), first);

    // The last one deleted: an empty registry; then no dialog at all.
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    runner_.script([](QDialog& dialog) {
        auto* manage = dynamic_cast<TGraphDataManageDialog*>(&dialog);
        if (manage) {
            // A single item is the first and the last at once, so it can move neither up nor down.
            EXPECT_FALSE(manage->ItemUpButton->isEnabled());
            EXPECT_FALSE(manage->ItemDownButton->isEnabled());
            QTest::mouseClick(manage->DeleteItemButton, Qt::LeftButton);
            QTest::mouseClick(manage->ApplyButton, Qt::LeftButton);
        }
        return dialog.result();
    });
    EXPECT_TRUE(RunGraphDataManageDialog(form_.get()));
    EXPECT_EQ(graphs()->GetCount(), 0);
    pelorum::test::messages().clear();
    // With no diagrams left the function shows its message and returns false without running a
    // dialog; unscripted() staying at 0 confirms that.
    EXPECT_FALSE(RunGraphDataManageDialog(form_.get()));
    EXPECT_EQ(pelorum::test::messages().messages(), QStringList{QStringLiteral("図がありません")});
    EXPECT_EQ(runner_.unscripted(), 0);
}

} // namespace
} // namespace diagramtest

namespace diagramtest {
namespace {

// The map is on offer because it is absent from the registry, whether or not its data exist. The
// lack of a boring shows up only on pressing create, and must then leave no diagram, no modified
// mark and no window.
TEST_F(DefineDialogTest, MapWithoutABoringEndsInTheFailureMessageAndAddsNothing)
{
    AddSite(QStringLiteral("No.1")); // a site, but no boring
    runner_.script([](QDialog& dialog) {
        auto* add = dynamic_cast<TAddDefinedGraphDialog*>(&dialog);
        if (!add)
            return int(QDialog::Rejected);
        ShowActive(dialog);
        for (QRadioButton* item : add->Items)
            if (item->text() == QStringLiteral("土性図"))
                QTest::mouseClick(item, Qt::LeftButton);
        QTest::mouseClick(add->CreateButton, Qt::LeftButton);
        return dialog.result();
    });
    // Cleared after AddSite, so that adding the site cannot be taken for a change made by the
    // failed creation.
    document()->SetModified(false);
    QTest::mouseClick(form_->AddDefinedGraphButton, Qt::LeftButton);
    EXPECT_EQ(pelorum::test::messages().messages(),
              QStringList{QStringLiteral("必要なデータが取り込みされていないため、図の作成に失敗しました")});
    EXPECT_EQ(graphs()->GetCount(), 0);
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(OpenFrames(), 0);
}

} // namespace
} // namespace diagramtest
