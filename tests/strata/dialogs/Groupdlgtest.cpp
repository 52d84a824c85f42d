// The data-set dialog: the whole set, the name rules, what OK stores, and
// the announcements of one commit.

#include "strata/Stratatestsupport.h"

#include "document/Groupmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "strata/dialogs/Groupdlg.h"
#include "values/Numeric.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>

using namespace stratatest;
using quarn::platform::Answer;

namespace {

class GroupDialogTest : public StrataTest {
protected:
    TGroupManager* groups() const { return GetCurrentGroupManager(); }
    group::TGroup* AddGroup(const QString& name)
    {
        group::TGroup* g = groups()->AddGroup();
        g->SetName(name);
        return g;
    }
    bool RunDialog(const std::function<int(TGroupDialog&)>& body)
    {
        quarn::platform::ScriptedModalRunner runner;
        // The code the body returns stands for the button that ends the dialog, so no test has to
        // click OK or Cancel.
        runner.script([&](QDialog& dialog) { return body(static_cast<TGroupDialog&>(dialog)); });
        runner.install();
        const bool result = TGroupDialog::Run(nullptr);
        // The hook is emptied here because the runner ends with this method.
        quarn::platform::setModalRunner({});
        return result;
    }
    static void Select(TGroupDialog& d, int line) { d.GroupList->setCurrentRow(line); }
    static void Check(TGroupDialog& d, int site, bool on)
    {
        // The site is counted by its line in the list, which follows the order in which the test
        // added the sites.
        d.SiteList->item(site)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
};

// The name and the ticks of the whole set are locked, but its standard can be applied, and entries
// added later start with it.
TEST_F(GroupDialogTest, TheWholeSetIsFixedButItsStandardBecomesTheDefault)
{
    AddSite(QStringLiteral("B-1"));
    AddSite(QStringLiteral("B-2"));
    const bool stored = RunDialog([&](TGroupDialog& d) {
        EXPECT_EQ(d.SelectedIndex(), 0);
        EXPECT_EQ(d.SiteList->count(), 2);
        EXPECT_EQ(d.SiteList->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(d.SiteList->item(1)->checkState(), Qt::Checked);
        EXPECT_FALSE(d.GroupNameEdit->isEnabled());
        EXPECT_FALSE(d.SiteList->isEnabled());
        EXPECT_FALSE(d.ResetButton->isEnabled());
        EXPECT_TRUE(d.ApplyButton->isEnabled());
        // Index 2 of the combo is stored as road_bridge, as the last check shows.
        d.CompliantStandardCombo->setCurrentIndex(2);
        d.ApplyButton->click();
        EXPECT_EQ(d.DefaultStandardIndex(), 2);
        d.AddGroupButton->click();
        EXPECT_EQ(d.SelectedIndex(), 1);
        EXPECT_EQ(d.CompliantStandardCombo->currentIndex(), 2);
        EXPECT_EQ(d.GroupNameEdit->text(), QString());
        EXPECT_EQ(d.SiteList->item(0)->checkState(), Qt::Unchecked);
        return int(QDialog::Accepted);
    });
    // The standard of the whole set changed; the unnamed entry is dropped.
    EXPECT_TRUE(stored);
    // One group is left, the whole set itself, although the dialog was accepted with two entries.
    ASSERT_EQ(groups()->GetGroupCount(), 1);
    EXPECT_EQ(groups()->GetGroup(0)->GetCompliantStandard(), ecCompliantStandard::road_bridge);
}

TEST_F(GroupDialogTest, NameRulesKeepThePanelApplyDisabled)
{
    AddGroup(QStringLiteral("A"));
    RunDialog([&](TGroupDialog& d) {
        Select(d, 1);
        EXPECT_TRUE(d.ApplyButton->isEnabled());
        // Names are compared without the blanks around them, so " A " is refused like "A" while "
        // B " passes. The two captions in brackets are refused as names as well. The entry's own
        // name counts as taken too once it is typed anew, though Apply is on right after the
        // selection.
        const struct {
            const char16_t* text;
            bool enabled;
        } cases[] = {{u"A", false},      {u" A ", false}, {u"", false},  {u"   ", false}, {u"(名称未設定)", false},
                     {u"(全体)", false}, {u"B", true},    {u" B ", true}};
        for (const auto& c : cases) {
            // Typing changes the text on the way.
            d.GroupNameEdit->setText(QStringLiteral("x"));
            d.GroupNameEdit->setText(QString::fromUtf16(c.text));
            EXPECT_EQ(d.ApplyButton->isEnabled(), c.enabled) << QString::fromUtf16(c.text).toStdString();
        }
        return int(QDialog::Rejected);
    });
}

// Four runs on the same group: nothing touched, a tick without Apply, a new name, and a new
// standard. The first two give false.
TEST_F(GroupDialogTest, OkStoresOnlyWhatChanged)
{
    TSite* s1 = AddSite(QStringLiteral("B-1"));
    AddSite(QStringLiteral("B-2"));
    group::TGroup* a = AddGroup(QStringLiteral("A"));
    a->AddSite(s1->GetId());
    // Without this the flag set by the set-up would hide whether the first run changed anything.
    document()->SetModified(false);
    EXPECT_FALSE(RunDialog([](TGroupDialog&) { return int(QDialog::Accepted); }));
    EXPECT_FALSE(document()->IsModified());

    // Ticks that were not applied are not stored.
    EXPECT_FALSE(RunDialog([](TGroupDialog& d) {
        Select(d, 1);
        Check(d, 1, true);
        return int(QDialog::Accepted);
    }));

    EXPECT_TRUE(RunDialog([](TGroupDialog& d) {
        Select(d, 1);
        d.GroupNameEdit->setText(QStringLiteral("A2"));
        d.ApplyButton->click();
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(a->GetName(), QStringLiteral("A2"));
    // The rename leaves the members alone: B-1 is still in the set.
    EXPECT_TRUE(a->ContainsSite(s1->GetId()));
    EXPECT_TRUE(document()->IsModified());

    EXPECT_TRUE(RunDialog([](TGroupDialog& d) {
        Select(d, 1);
        d.CompliantStandardCombo->setCurrentIndex(4);
        d.ApplyButton->click();
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(a->GetCompliantStandard(), ecCompliantStandard::railroad);
}

TEST_F(GroupDialogTest, DeletionRulesAndCancel)
{
    AddGroup(QStringLiteral("A"));
    RunDialog([&](TGroupDialog& d) {
        // The whole set is refused with a message, and no answer is scripted because no question
        // comes.
        Select(d, 0);
        d.DeleteGroupButton->click();
        EXPECT_EQ(messages().messages().last(), QStringLiteral("全体は削除できません"));
        Select(d, 1);
        // Queued before the click, since the question is asked while the click is handled.
        messages().scriptAnswer(Answer::Yes);
        d.DeleteGroupButton->click();
        EXPECT_EQ(messages().texts().last(), QStringLiteral("Aを削除します"));
        EXPECT_EQ(d.Entries().size(), 1u);
        // The selection falls back to the whole set when the selected entry goes.
        EXPECT_EQ(d.SelectedIndex(), 0);
        return int(QDialog::Rejected);
    });
    // The entry was gone in the dialog, but the rejected result throws the entries away, so the
    // manager still has the whole set and A.
    ASSERT_EQ(groups()->GetGroupCount(), 2);
    EXPECT_EQ(groups()->GetGroup(1)->GetName(), QStringLiteral("A"));
}

TEST_F(GroupDialogTest, AStandardOfZeroShowsTheFirstAndIsWrittenBackAsOne)
{
    group::TGroup* a = AddGroup(QStringLiteral("A"));
    a->SetCompliantStandard(ecCompliantStandard::unknown);
    // Selecting the group shows the first standard in place of the unknown one. Showing it is no
    // change, so the accepted run gives false.
    EXPECT_FALSE(RunDialog([](TGroupDialog& d) {
        Select(d, 1);
        EXPECT_EQ(d.CompliantStandardCombo->currentIndex(), 0);
        return int(QDialog::Accepted);
    }));
    // A is not even selected in this run. Adding B makes the commit write the entries back, and
    // A's unknown standard then becomes the first one, construction.
    EXPECT_TRUE(RunDialog([](TGroupDialog& d) {
        d.AddGroupButton->click();
        d.GroupNameEdit->setText(QStringLiteral("B"));
        d.ApplyButton->click();
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(a->GetCompliantStandard(), ecCompliantStandard::construction);
}

TEST_F(GroupDialogTest, OneCommitAnnouncesEachChangeOnce)
{
    // Installed before the renewal, as the document picks up its registries when it is made.
    InstallRecordingCalc();
    RenewDefaultDocument();
    TSite* s1 = AddSite(QStringLiteral("B-1"));
    const int32_t a = AddGroup(QStringLiteral("A"))->GetId();
    const int32_t b = AddGroup(QStringLiteral("B"))->GetId();
    // An accepted run without edits must not even announce an empty pair of BeginChanges and
    // EndChanges.
    EXPECT_FALSE(RunDialog([](TGroupDialog&) { return int(QDialog::Accepted); }));
    EXPECT_TRUE(calcCalls().empty());
    int32_t added = 0;
    EXPECT_TRUE(RunDialog([&](TGroupDialog& d) {
        Select(d, 1);
        messages().scriptAnswer(Answer::Yes);
        d.DeleteGroupButton->click();
        Select(d, 1); // B
        d.GroupNameEdit->setText(QStringLiteral("B2"));
        d.ApplyButton->click();
        d.AddGroupButton->click();
        d.GroupNameEdit->setText(QStringLiteral("C"));
        Check(d, 0, true);
        d.ApplyButton->click();
        return int(QDialog::Accepted);
    }));
    ASSERT_EQ(groups()->GetGroupCount(), 3);
    // The id of C is read back after the commit, which is why the expected list is built this
    // late.
    added = groups()->GetGroup(2)->GetId();
    EXPECT_TRUE(groups()->GetGroup(2)->ContainsSite(s1->GetId()));
    // The first number tells the kind of change: 3 for the deleted set, 1 for the added one, 2 for
    // the renamed one. The order is fixed as well: deletion, addition, change, all inside one pair
    // of BeginChanges and EndChanges.
    const std::vector<std::string> expected{"BeginChanges", "BroadcastGroupChanged(3," + std::to_string(a) + ")",
                                            "BroadcastGroupChanged(1," + std::to_string(added) + ")",
                                            "BroadcastGroupChanged(2," + std::to_string(b) + ")", "EndChanges"};
    EXPECT_EQ(calcCalls(), expected);
}

} // namespace
