// The modal dialogs of the analysis tab and the calculation windows: the
// data-set dialog, the predefined sheets, the sheet management and the item
// order, each driven by real clicks.

#include "windows/calc/Calcwindowtestsupport.h"

#include "calc/Calcinstall.h"
#include "platform/widgets/Tabrunner.h"
#include "windows/calc/Adddefinedcalcdlg.h"
#include "windows/calc/Calcdatamanagedlg.h"
#include "windows/calc/Modifygrouptabdlg.h"
#include "windows/calc/Sortingitemsdlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace calcwindowtest;

namespace {

bool checked(const QListWidget* list, int index)
{
    return list->item(index)->checkState() == Qt::Checked;
}

void toggle(QListWidget* list, const QString& name)
{
    ASSERT_TRUE(ClickItem(list, name)) << name.toStdString();
    QTest::keyClick(list, Qt::Key_Space);
}

QStringList sheetNames(TCalcManager* registry)
{
    QStringList names;
    for (int i = 0; i < registry->GetCalcCount(); ++i)
        names.append(registry->GetCalcName(i));
    return names;
}

} // namespace

// --- data-set dialog ----------------------------------------------------------

class ModifyGroupTabDialogTest : public CalcWindowTest {
protected:
    void SetUp() override
    {
        CalcWindowTest::SetUp();
        ThreeDataSets();
    }
    // The sheet has A and C of A, B, C.
    std::vector<int> states{1, 0, 1};
};

TEST_F(ModifyGroupTabDialogTest, AddOnlyListsTheMissingDataSetsUnchecked)
{
    dialogs().script([&](QDialog& form) {
        auto& dialog = dynamic_cast<TModifyGroupTabDialog&>(form);
        Expose(&dialog);
        EXPECT_EQ(Texts(dialog.GroupList), QStringList{"B"});
        EXPECT_FALSE(checked(dialog.GroupList, 0));
        EXPECT_FALSE(dialog.ApplyButton->isEnabled());
        toggle(dialog.GroupList, QStringLiteral("B"));
        EXPECT_TRUE(dialog.ApplyButton->isEnabled());
        Click(dialog.ApplyButton);
        return dialog.result();
    });
    EXPECT_TRUE(ShowModifyGroupTabDialog(nullptr, states, true));
    EXPECT_EQ(states, (std::vector<int>{1, 2, 1}));
}

TEST_F(ModifyGroupTabDialogTest, FullModeMarksAdditionsAndRemovals)
{
    dialogs().script([&](QDialog& form) {
        auto& dialog = dynamic_cast<TModifyGroupTabDialog&>(form);
        Expose(&dialog);
        EXPECT_EQ(Texts(dialog.GroupList), (QStringList{"A", "B", "C"}));
        EXPECT_TRUE(checked(dialog.GroupList, 0));
        EXPECT_FALSE(checked(dialog.GroupList, 1));
        EXPECT_TRUE(checked(dialog.GroupList, 2));
        toggle(dialog.GroupList, QStringLiteral("C"));
        toggle(dialog.GroupList, QStringLiteral("B"));
        Click(dialog.ApplyButton);
        return dialog.result();
    });
    EXPECT_TRUE(ShowModifyGroupTabDialog(nullptr, states, false));
    EXPECT_EQ(states, (std::vector<int>{1, 2, -1}));
}

TEST_F(ModifyGroupTabDialogTest, UnchangedOrCancelledGivesFalseAndKeepsTheList)
{
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TModifyGroupTabDialog&>(form);
        Click(dialog.ApplyButton);
        return dialog.result();
    });
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TModifyGroupTabDialog&>(form);
        toggle(dialog.GroupList, QStringLiteral("B"));
        Click(dialog.CancelButton);
        return dialog.result();
    });
    EXPECT_FALSE(ShowModifyGroupTabDialog(nullptr, states, false));
    EXPECT_FALSE(ShowModifyGroupTabDialog(nullptr, states, false));
    EXPECT_EQ(states, (std::vector<int>{1, 0, 1}));

    // Nothing to list: no dialog at all.
    std::vector<int> all{1, 1, 1};
    EXPECT_FALSE(ShowModifyGroupTabDialog(nullptr, all, true));
    EXPECT_EQ(dialogs().shown().size(), 2);
}

TEST_F(ModifyGroupTabDialogTest, AnEmptyChoiceIsToldAndTheDialogStaysOpen)
{
    messages().clear();
    dialogs().script([&](QDialog& form) {
        auto& dialog = dynamic_cast<TModifyGroupTabDialog&>(form);
        Expose(&dialog);
        Click(dialog.DeselectAllButton);
        EXPECT_FALSE(dialog.ApplyButton->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("最低一つは選択してください")});
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
        Click(dialog.SelectAllButton);
        Click(dialog.ApplyButton);
        return dialog.result();
    });
    EXPECT_TRUE(ShowModifyGroupTabDialog(nullptr, states, false));
    EXPECT_EQ(states, (std::vector<int>{1, 2, 1})) << "select all marks the missing data set";
}

// --- predefined sheets ----------------------------------------------------------

class AddDefinedCalcDialogTest : public CalcWindowTest {
protected:
    // The real kinds, in place of the test kind the calculation fixture puts
    // under 1, 2 and 101.
    void SetUp() override
    {
        CalcWindowTest::SetUp();
        calc::InstallCalcFramework();
    }
};

TEST_F(AddDefinedCalcDialogTest, OffersTheMissingKindsInCodeOrder)
{
    const QStringList all{"代表N値", "単位体積重量", "粘着力", "せん断抵抗角", "代表せん断速度",
                          "変形係数(E0)", "変形係数(Ed)", "変形係数(Es)", "変形係数(E)", "透水係数"};
    {
        TAddDefinedCalcDialog dialog(nullptr);
        const int designed = dialog.height();
        ASSERT_TRUE(dialog.Setup(false));
        QStringList offered;
        for (QRadioButton* item : dialog.Items)
            offered.append(item->text());
        EXPECT_EQ(offered, all);
        EXPECT_EQ(dialog.height(), designed + 200);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("定義済み検討表の作成"));
    }
    {
        TAddDefinedCalcDialog dialog(nullptr);
        ASSERT_TRUE(dialog.Setup(true));
        ASSERT_EQ(dialog.Items.size(), 1u);
        EXPECT_EQ(dialog.Items[0]->text(), QStringLiteral("上載圧"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("補助表の作成"));
    }
    calcs()->GetOrCreate(1);
    {
        TAddDefinedCalcDialog dialog(nullptr);
        ASSERT_TRUE(dialog.Setup(false));
        ASSERT_EQ(dialog.Items.size(), 9u);
        EXPECT_EQ(dialog.Items[0]->text(), QStringLiteral("単位体積重量"));
    }
}

TEST_F(AddDefinedCalcDialogTest, AllPresentGivesTheMessageAndNoDialog)
{
    for (int32_t kind = 1; kind <= 10; ++kind)
        ASSERT_NE(calcs()->GetOrCreate(kind), nullptr) << kind;
    messages().clear();
    QString name;
    EXPECT_FALSE(quarn::platform::RunTabRunner(QStringLiteral("TAddDefinedCalcDialog::Show"), nullptr, 0, name));
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("未設定の計算表はありません。")});
    EXPECT_TRUE(dialogs().shown().isEmpty());

    // The auxiliary group still offers what it lacks.
    dialogs().script([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(quarn::platform::RunTabRunner(QStringLiteral("TAddDefinedCalcDialog::Show"), nullptr, 1, name));
    EXPECT_EQ(dialogs().shown(), QStringList{"TAddDefinedCalcDialog"});
}

TEST_F(AddDefinedCalcDialogTest, CreateAppendsOneSheetAndHandsBackItsName)
{
    calcs()->GetOrCreate(1);
    document()->SetModified(false);
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TAddDefinedCalcDialog&>(form);
        Expose(&dialog);
        EXPECT_FALSE(dialog.CreateButton->isEnabled());
        Click(dialog.Items[2]);
        EXPECT_TRUE(dialog.CreateButton->isEnabled());
        Click(dialog.CreateButton);
        return dialog.result();
    });
    QString name;
    ASSERT_TRUE(quarn::platform::RunTabRunner(QStringLiteral("TAddDefinedCalcDialog::Show"), nullptr, 0, name));
    EXPECT_EQ(name, QStringLiteral("せん断抵抗角"));
    EXPECT_EQ(sheetNames(calcs()), (QStringList{"代表N値", "せん断抵抗角"}));
    EXPECT_TRUE(document()->IsModified());

    // Cancel creates nothing.
    document()->SetModified(false);
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TAddDefinedCalcDialog&>(form);
        Click(dialog.Items[0]);
        Click(dialog.CancelButton);
        return dialog.result();
    });
    name.clear();
    EXPECT_FALSE(quarn::platform::RunTabRunner(QStringLiteral("TAddDefinedCalcDialog::Show"), nullptr, 0, name));
    EXPECT_EQ(calcs()->GetCalcCount(), 2);
    EXPECT_FALSE(document()->IsModified());
}

TEST_F(AddDefinedCalcDialogTest, AKindThatMakesNoSheetGivesFalse)
{
    // A kind whose maker gives nothing.
    calc::TScopedCalcMaker none({3}, [](int32_t) { return std::shared_ptr<calc::TBasicCalc>(); });
    TAddDefinedCalcDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Setup(false));
    dialog.Items[2]->setChecked(true);
    QString name = QStringLiteral("unchanged");
    EXPECT_FALSE(dialog.CreateSelected(name));
    EXPECT_EQ(name, QStringLiteral("unchanged"));
    EXPECT_EQ(calcs()->GetCalcCount(), 0);
}

// --- sheet management -----------------------------------------------------------

class CalcDataManageDialogTest : public CalcWindowTest {
protected:
    void SetUp() override
    {
        CalcWindowTest::SetUp();
        calc::InstallCalcFramework();
    }
    void Sheets(std::initializer_list<int32_t> kinds)
    {
        for (int32_t kind : kinds)
            ASSERT_NE(calcs()->GetOrCreate(kind), nullptr);
        document()->SetModified(false);
    }
    struct Buttons {
        bool up, down, remove;
        bool operator==(const Buttons&) const = default;
    };
    static Buttons States(const TCalcDataManageDialog& d)
    {
        return {d.ItemUpButton->isEnabled(), d.ItemDownButton->isEnabled(), d.DeleteItemButton->isEnabled()};
    }
};

TEST_F(CalcDataManageDialogTest, ButtonStatesFollowTheSelection)
{
    Sheets({1, 2, 3});
    TCalcDataManageDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Setup());
    Expose(&dialog);
    EXPECT_EQ(States(dialog), (Buttons{false, true, true})) << "on opening";

    messages().clear();
    messages().scriptAnswer(quarn::platform::Answer::No);
    Click(dialog.DeleteItemButton);
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("代表N値を削除します")});
    EXPECT_EQ(dialog.ItemList->count(), 3) << "No keeps the list";

    messages().scriptAnswer(quarn::platform::Answer::Yes);
    Click(dialog.DeleteItemButton);
    EXPECT_EQ(Texts(dialog.ItemList), (QStringList{"単位体積重量", "粘着力"}));
    EXPECT_EQ(States(dialog), (Buttons{true, true, true})) << "after a deletion nothing is selected";
    Click(dialog.ItemUpButton);
    Click(dialog.ItemDownButton);
    EXPECT_EQ(Texts(dialog.ItemList), (QStringList{"単位体積重量", "粘着力"}));
    EXPECT_EQ(sheetNames(calcs()).size(), 3) << "nothing reaches the registry before 設定";
}

TEST_F(CalcDataManageDialogTest, OneSheetDisablesBothMoves)
{
    Sheets({1});
    TCalcDataManageDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Setup());
    EXPECT_EQ(States(dialog), (Buttons{false, false, true}));
}

TEST_F(CalcDataManageDialogTest, DownAndUpAgainAppliesNothing)
{
    Sheets({1, 2});
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TCalcDataManageDialog&>(form);
        Expose(&dialog);
        Click(dialog.ItemDownButton);
        EXPECT_EQ(Texts(dialog.ItemList), (QStringList{"単位体積重量", "代表N値"}));
        Click(dialog.ItemUpButton);
        Click(dialog.ApplyButton);
        return dialog.result();
    });
    QString name;
    EXPECT_FALSE(quarn::platform::RunTabRunner(QStringLiteral("TCalcDataManageDialog::Show"), nullptr, 0, name));
    EXPECT_EQ(sheetNames(calcs()), (QStringList{"代表N値", "単位体積重量"}));
    EXPECT_FALSE(document()->IsModified());
}

TEST_F(CalcDataManageDialogTest, DeletingEverySheetEmptiesTheRegistry)
{
    Sheets({1, 2});
    messages().clear();
    dialogs().script([this](QDialog& form) {
        auto& dialog = dynamic_cast<TCalcDataManageDialog&>(form);
        Expose(&dialog);
        messages().scriptAnswer(quarn::platform::Answer::Yes);
        Click(dialog.DeleteItemButton);
        EXPECT_TRUE(ClickItem(dialog.ItemList, QStringLiteral("単位体積重量")));
        messages().scriptAnswer(quarn::platform::Answer::Yes);
        Click(dialog.DeleteItemButton);
        Click(dialog.ApplyButton);
        return dialog.result();
    });
    QString name;
    EXPECT_TRUE(quarn::platform::RunTabRunner(QStringLiteral("TCalcDataManageDialog::Show"), nullptr, 0, name));
    EXPECT_EQ(calcs()->GetCalcCount(), 0);
    EXPECT_TRUE(document()->IsModified());

    messages().clear();
    EXPECT_FALSE(quarn::platform::RunTabRunner(QStringLiteral("TCalcDataManageDialog::Show"), nullptr, 0, name));
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("解析中のデータがありません")});
    EXPECT_EQ(dialogs().shown().size(), 1);
}

// --- item order ----------------------------------------------------------------

class SortingItemsDialogTest : public CalcDataManageDialogTest {};

TEST_F(SortingItemsDialogTest, AnEmptyRegistryShowsAnEmptyListAndStillApplies)
{
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TSortingItemsDialog&>(form);
        EXPECT_EQ(dialog.ItemList->count(), 0);
        EXPECT_FALSE(dialog.UpButton->isEnabled());
        EXPECT_FALSE(dialog.DownButton->isEnabled());
        Click(dialog.OkButton);
        return dialog.result();
    });
    EXPECT_TRUE(TSortingItemsDialog::Execute(nullptr));
    EXPECT_EQ(calcs()->GetCalcCount(), 0);
}

TEST_F(SortingItemsDialogTest, UpThreeTimesFromTheBottomReachesTheTopSelectedAtEveryStep)
{
    Sheets({1, 2, 3, 101});
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TSortingItemsDialog&>(form);
        Expose(&dialog);
        EXPECT_EQ(Texts(dialog.ItemList), (QStringList{"代表N値", "単位体積重量", "粘着力", "上載圧"}));
        EXPECT_FALSE(dialog.UpButton->isEnabled());
        EXPECT_TRUE(ClickItem(dialog.ItemList, QStringLiteral("代表N値")));
        EXPECT_FALSE(dialog.UpButton->isEnabled());
        EXPECT_TRUE(dialog.DownButton->isEnabled());
        EXPECT_TRUE(ClickItem(dialog.ItemList, QStringLiteral("上載圧")));
        EXPECT_TRUE(dialog.UpButton->isEnabled());
        EXPECT_FALSE(dialog.DownButton->isEnabled());
        for (int step = 2; step >= 0; --step) {
            Click(dialog.UpButton);
            EXPECT_EQ(dialog.ItemList->currentRow(), step);
            EXPECT_EQ(dialog.ItemList->currentItem()->text(), QStringLiteral("上載圧"));
            EXPECT_TRUE(dialog.ItemList->currentItem()->isSelected());
        }
        Click(dialog.OkButton);
        return dialog.result();
    });
    ASSERT_TRUE(TSortingItemsDialog::Execute(nullptr));
    EXPECT_EQ(sheetNames(calcs()), (QStringList{"上載圧", "代表N値", "単位体積重量", "粘着力"}));
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(SortingItemsDialogTest, CancelAndAnUnmovedApplyKeepTheOrderAndTheMark)
{
    Sheets({1, 2});
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TSortingItemsDialog&>(form);
        EXPECT_TRUE(ClickItem(dialog.ItemList, QStringLiteral("代表N値")));
        Click(dialog.DownButton);
        Click(dialog.CancelButton);
        return dialog.result();
    });
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TSortingItemsDialog&>(form);
        Click(dialog.OkButton);
        return dialog.result();
    });
    EXPECT_FALSE(TSortingItemsDialog::Execute(nullptr));
    EXPECT_TRUE(TSortingItemsDialog::Execute(nullptr));
    EXPECT_EQ(sheetNames(calcs()), (QStringList{"代表N値", "単位体積重量"}));
    EXPECT_FALSE(document()->IsModified());
}
