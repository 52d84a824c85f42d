// The taken-in data manager, the add-site and the add-test-sheet dialogs,
// offscreen, on the real document.

#include "app/Addsitedlg.h"
#include "app/Addtestformdlg.h"
#include "app/Appinstall.h"
#include "app/Apptestsupport.h"
#include "app/Buttongroup.h"
#include "app/Uptakedatamanagerfrm.h"
#include "app/takein/Labotestimporter.h"
#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Testcodes.h"
#include "organize/Testwindowhooks.h"
#include "platform/widgets/Takeintabhooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace apptest;
using quarn::platform::Answer;

namespace {

class DocumentForms : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        organize::InstallOrganizeFramework();
        document = GetDefaultDataManager();
        if (!GetOrganizeManager(document)) {
            // Made before the framework was installed: take a fresh one's
            // registries over.
            TDataManagerHolder holder;
            TDataManager* fresh = holder.Make(false);
            document->TakeOver(*fresh);
            holder.Release();
        }
        document->Clear();
        registry = document->GetProjectSiteManager();
    }
    void TearDown() override
    {
        quarn::platform::SetTakeInTabHooks({});
        takein::SetLaboTestRunners({});
        document->Clear();
        AppTest::TearDown();
    }
    TProject* addProject(const QString& name, const QString& tag = {})
    {
        TProject* project = registry->AddProject();
        project->SetName(name);
        project->SetTag(tag);
        return project;
    }
    TSite* addSite(TProject* project, const QString& name, const QString& tag = {})
    {
        TSite* site = registry->AddSite(project->GetId());
        site->SetName(name);
        site->SetTag(tag);
        return site;
    }
    organize::TBasicData* addRow(TSite* site)
    {
        organize::TBasicTest* test = GetOrganizeManager(document)->GetOrCreateTest(QStringLiteral("A1203"));
        organize::TBasicData* row = test->NewData();
        row->SetSiteId(site->GetId());
        return row;
    }
    void removeEveryProject()
    {
        while (registry->GetProjectCount() > 0)
            registry->DeleteProject(registry->GetProject(0)->GetId());
    }
    void select(TUptakeDataManagerForm& form, QTreeWidgetItem* item)
    {
        form.DataTree->setCurrentItem(item);
        form.DataTreeClick();
    }

    TDataManager* document = nullptr;
    TProjectSiteManager* registry = nullptr;
};

// --- the data manager -----------------------------------------------------------

TEST_F(DocumentForms, TreeTextsAndImages)
{
    TProject* alpha = addProject(QStringLiteral("Alpha"), QStringLiteral("T1"));
    addSite(alpha, QStringLiteral("B-1"));
    TSite* tagged = addSite(alpha, QStringLiteral("B-2"), QStringLiteral("S2"));
    TProject* off = addProject(QStringLiteral("Beta"));
    off->SetEnabled(false);
    addSite(off, QStringLiteral("C-1"));
    // A reference that names no site is skipped.
    off->AddSiteId(999999);
    TUptakeDataManagerForm form(nullptr);
    form.FillDataTree();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("取り込みデータの管理"));
    ASSERT_EQ(form.DataTree->topLevelItemCount(), 3);
    EXPECT_EQ(form.DataTree->topLevelItem(0)->text(0), QStringLiteral("(業務名なし)"));
    QTreeWidgetItem* a = form.DataTree->topLevelItem(1);
    EXPECT_EQ(a->text(0), QStringLiteral("[T1]Alpha"));
    ASSERT_EQ(a->childCount(), 2);
    EXPECT_EQ(a->child(0)->text(0), QStringLiteral("B-1"));
    EXPECT_EQ(a->child(1)->text(0), QStringLiteral("[S2]B-2"));
    EXPECT_EQ(TUptakeDataManagerForm::StateImageOf(a), 3);
    EXPECT_EQ(TUptakeDataManagerForm::StateImageOf(a->child(1)), 3);
    QTreeWidgetItem* b = form.DataTree->topLevelItem(2);
    EXPECT_EQ(TUptakeDataManagerForm::StateImageOf(b), 2);
    ASSERT_EQ(b->childCount(), 1);
    EXPECT_EQ(TUptakeDataManagerForm::StateImageOf(b->child(0)), 2);
    EXPECT_FALSE(form.UseDefaultCheck->isVisible());
    EXPECT_TRUE(form.UseDefaultCheck->isHidden());
    EXPECT_TRUE(form.ReloadButton->isHidden());
    // Nothing selected: the panel stays empty.
    EXPECT_EQ(form.NameEdit->text(), QString());
    select(form, a->child(1));
    EXPECT_EQ(form.NameEdit->text(), QStringLiteral("B-2"));
    EXPECT_EQ(form.TagNameEdit->text(), QStringLiteral("S2"));
    EXPECT_TRUE(form.UseDataCheck->isChecked());
    Q_UNUSED(tagged);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(DocumentForms, EmptyTreeLeavesEveryActionInert)
{
    removeEveryProject();
    TUptakeDataManagerForm form(nullptr);
    form.FillDataTree();
    EXPECT_EQ(form.DataTree->topLevelItemCount(), 0);
    form.DataTreeClick();
    EXPECT_FALSE(form.UseDataCheck->isEnabled());
    form.TagNameEdit->setText(QStringLiteral("x"));
    form.UseDataCheckClick();
    form.EraseDataButtonClick();
    EXPECT_TRUE(messages().calls().empty());
    EXPECT_FALSE(document->IsModified());
}

TEST_F(DocumentForms, TagsAreUniqueButMayBeCleared)
{
    TProject* alpha = addProject(QStringLiteral("Alpha"), QStringLiteral("T1"));
    addSite(alpha, QStringLiteral("B-1"), QStringLiteral("S1"));
    TUptakeDataManagerForm form(nullptr);
    form.FillDataTree();
    QTreeWidgetItem* node = form.DataTree->topLevelItem(1);
    select(form, node);
    // Another object's tag is refused.
    form.TagNameEdit->setText(QStringLiteral("S1"));
    EXPECT_EQ(form.WarnLabel->text(), QStringLiteral("登録済みタグのため使用できません"));
    EXPECT_EQ(alpha->GetTag(), QStringLiteral("T1"));
    EXPECT_EQ(node->text(0), QStringLiteral("[T1]Alpha"));
    EXPECT_FALSE(document->IsModified());
    // One more character makes it unique.
    form.TagNameEdit->setText(QStringLiteral("S12"));
    EXPECT_EQ(form.WarnLabel->text(), QString());
    EXPECT_EQ(alpha->GetTag(), QStringLiteral("S12"));
    EXPECT_EQ(node->text(0), QStringLiteral("[S12]Alpha"));
    EXPECT_TRUE(document->IsModified());
    // Its own tag again is accepted; the empty text clears it.
    form.TagNameEdit->setText(QStringLiteral("S12"));
    EXPECT_EQ(form.WarnLabel->text(), QString());
    form.TagNameEdit->clear();
    EXPECT_EQ(form.WarnLabel->text(), QString());
    EXPECT_EQ(alpha->GetTag(), QString());
    EXPECT_EQ(node->text(0), QStringLiteral("Alpha"));

    // The unnamed project shows its tag once it has one.
    select(form, form.DataTree->topLevelItem(0));
    form.TagNameEdit->setText(QStringLiteral("U"));
    EXPECT_EQ(form.DataTree->topLevelItem(0)->text(0), QStringLiteral("[U]"));
}

TEST_F(DocumentForms, UseSwitchesFollowTheProject)
{
    TProject* alpha = addProject(QStringLiteral("Alpha"));
    TSite* site = addSite(alpha, QStringLiteral("B-1"));
    organize::TBasicData* row = addRow(site);
    document->CallOnIdObjects();
    ASSERT_TRUE(row->IsEnabled());
    TUptakeDataManagerForm form(nullptr);
    form.FillDataTree();
    QTreeWidgetItem* node = form.DataTree->topLevelItem(1);
    select(form, node);
    form.UseDataCheck->setChecked(false);
    form.UseDataCheckClick();
    EXPECT_FALSE(alpha->GetEnabled());
    EXPECT_EQ(TUptakeDataManagerForm::StateImageOf(node), 2);
    EXPECT_EQ(TUptakeDataManagerForm::StateImageOf(node->child(0)), 3);
    EXPECT_FALSE(row->IsEnabled());
    EXPECT_TRUE(document->IsModified());
    // A ticked site of an unused project keeps the empty box.
    select(form, node->child(0));
    EXPECT_FALSE(form.UseDataCheck->isChecked());
    form.UseDataCheck->setChecked(true);
    form.UseDataCheckClick();
    EXPECT_TRUE(site->GetEnabled());
    EXPECT_EQ(TUptakeDataManagerForm::StateImageOf(node->child(0)), 2);
    EXPECT_FALSE(row->IsEnabled());

    const QString path = tempPath(QStringLiteral("use.gxr"));
    ASSERT_TRUE(document->SaveToFile(path));
    ASSERT_TRUE(document->Open(path));
    TOrganizeManager* tests = GetOrganizeManager(document);
    organize::TBasicTest* test = tests->GetTestByCode(QStringLiteral("A1203")).get();
    ASSERT_NE(test, nullptr);
    ASSERT_EQ(test->GetDataCount(), 1);
    EXPECT_FALSE(test->GetData(0)->IsEnabled());
    TUptakeDataManagerForm reopened(nullptr);
    reopened.FillDataTree();
    EXPECT_EQ(TUptakeDataManagerForm::StateImageOf(reopened.DataTree->topLevelItem(1)->child(0)), 2);
}

TEST_F(DocumentForms, EraseAsksAndRemovesTheProjectWithItsSites)
{
    TProject* alpha = addProject(QStringLiteral("Alpha"), QStringLiteral("T"));
    addSite(alpha, QStringLiteral("B-1"));
    addSite(alpha, QStringLiteral("B-2"));
    const int32_t alphaId = alpha->GetId();
    const int sites = registry->GetSiteCount();
    TUptakeDataManagerForm form(nullptr);
    form.FillDataTree();
    select(form, form.DataTree->topLevelItem(1));
    messages().scriptAnswer(Answer::Cancel);
    form.EraseDataButtonClick();
    ASSERT_EQ(messages().calls().size(), 1u);
    EXPECT_EQ(messages().calls()[0].text, QStringLiteral("'[T]Alpha'を削除します"));
    EXPECT_EQ(form.DataTree->topLevelItemCount(), 2);
    EXPECT_NE(registry->FindProject(alphaId), nullptr);
    EXPECT_FALSE(document->IsModified());

    messages().scriptAnswer(Answer::Ok);
    form.EraseDataButtonClick();
    EXPECT_EQ(form.DataTree->topLevelItemCount(), 1);
    EXPECT_EQ(registry->FindProject(alphaId), nullptr);
    EXPECT_EQ(registry->GetSiteCount(), sites - 2);
    EXPECT_TRUE(document->IsModified());
    // The panel shows the node that is current now.
    QTreeWidgetItem* current = form.DataTree->currentItem();
    EXPECT_EQ(form.NameEdit->text(),
              current ? current->text(0).replace(QStringLiteral("(業務名なし)"), QString()) : QString());
}

TEST_F(DocumentForms, KeyboardMovesThePanel)
{
    addProject(QStringLiteral("Alpha"));
    addProject(QStringLiteral("Beta"));
    TUptakeDataManagerForm form(nullptr);
    form.FillDataTree();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    select(form, form.DataTree->topLevelItem(1));
    EXPECT_EQ(form.NameEdit->text(), QStringLiteral("Alpha"));
    form.DataTree->setFocus();
    QTest::keyClick(form.DataTree, Qt::Key_Down);
    EXPECT_EQ(form.DataTree->currentItem(), form.DataTree->topLevelItem(2));
    EXPECT_EQ(form.NameEdit->text(), QStringLiteral("Beta"));
    // The tag typed now goes to the project the panel shows.
    form.TagNameEdit->setText(QStringLiteral("B"));
    EXPECT_EQ(registry->GetProject(2)->GetTag(), QStringLiteral("B"));
    EXPECT_EQ(registry->GetProject(1)->GetTag(), QString());
}

TEST_F(DocumentForms, OpeningAndClosingChangesNothing)
{
    addProject(QStringLiteral("Alpha"));
    dialogs().script([](QDialog& form) {
        auto& manager = static_cast<TUptakeDataManagerForm&>(form);
        manager.DataTree->setCurrentItem(manager.DataTree->topLevelItem(1));
        manager.DataTreeClick();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(TUptakeDataManagerForm::Run(nullptr));
    EXPECT_EQ(dialogs().shown(), QStringList{QStringLiteral("TUptakeDataManagerForm")});
    EXPECT_FALSE(document->IsModified());
}

// --- add site -------------------------------------------------------------------

TEST_F(DocumentForms, AddSiteAsksBeforeANewProject)
{
    removeEveryProject();
    TAddSiteDialog dialog(nullptr);
    dialog.FillProjects();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("地点・ボーリングの追加"));
    EXPECT_EQ(dialog.ProjectCombo->count(), 0);
    EXPECT_EQ(dialog.ProjectCombo->currentText(), QString());
    EXPECT_FALSE(dialog.ApplyButton->isEnabled());
    dialog.ProjectCombo->setEditText(QStringLiteral(" New "));
    messages().scriptAnswer(Answer::No);
    dialog.ProjectComboExit();
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("Newを追加しても宜しいですか?")});
    EXPECT_EQ(dialog.ProjectCombo->currentText(), QString());
    EXPECT_EQ(registry->GetProjectCount(), 0);
    dialog.ProjectCombo->setEditText(QStringLiteral("New"));
    messages().scriptAnswer(Answer::Yes);
    dialog.ProjectComboExit();
    ASSERT_EQ(registry->GetProjectCount(), 1);
    EXPECT_EQ(registry->GetProject(0)->GetName(), QStringLiteral("New"));
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(dialog.ApplyButton->isEnabled());
}

TEST_F(DocumentForms, AddSiteRefusesANameTheProjectHas)
{
    // The pause after typing is measured on a clock of the test's own, so
    // that a loaded machine cannot stretch or shorten it.
    struct TestClock {
        uint32_t now = 0;
        int reads = 0;
    } clock;
    TDelayEvaluationThread::SetTickSource([&clock] {
        ++clock.reads;
        return clock.now;
    });
    struct RestoreClock {
        ~RestoreClock() { TDelayEvaluationThread::SetTickSource(nullptr); }
    } restore;
    // Runs the event loop until the condition holds; the timer only guards
    // against a hang.
    const auto pumpUntil = [](const std::function<bool()>& condition) {
        QElapsedTimer hangGuard;
        hangGuard.start();
        while (!condition() && hangGuard.elapsed() < 120'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return condition();
    };
    const auto pumpTicks = [&] {
        const int target = clock.reads + 3;
        return pumpUntil([&] { return clock.reads >= target; });
    };
    TProject* alpha = addProject(QStringLiteral("Alpha"));
    addSite(alpha, QStringLiteral("B-1"));
    TProject* beta = addProject(QStringLiteral("Beta"));
    addSite(beta, QStringLiteral("X"));
    TAddSiteDialog dialog(nullptr);
    dialog.FillProjects();
    dialog.ProjectCombo->setEditText(QStringLiteral("Alpha"));
    dialog.SiteEdit->setText(QStringLiteral(" B-1 "));
    dialog.SiteEditExit();
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("B-1は、すでに登録されています")});
    EXPECT_FALSE(dialog.ApplyButton->isEnabled());
    for (const QString& name : {QStringLiteral("b-1"), QStringLiteral("X")}) {
        dialog.SiteEdit->setText(name);
        dialog.SiteEditExit();
        EXPECT_TRUE(dialog.ApplyButton->isEnabled()) << qPrintable(name);
    }
    // Typing disables "設定"; a pause of 800 ms enables it again.
    dialog.SiteEdit->setText(QStringLiteral("B-9"));
    EXPECT_FALSE(dialog.ApplyButton->isEnabled());
    ASSERT_TRUE(pumpTicks());
    clock.now += 300;
    ASSERT_TRUE(pumpTicks());
    dialog.SiteEdit->setText(QStringLiteral("B-10"));
    ASSERT_TRUE(pumpTicks());
    clock.now += 600;
    ASSERT_TRUE(pumpTicks());
    EXPECT_FALSE(dialog.ApplyButton->isEnabled());
    clock.now += 200;
    EXPECT_TRUE(pumpUntil([&] { return dialog.ApplyButton->isEnabled(); }));
    EXPECT_FALSE(document->IsModified());
}

TEST_F(DocumentForms, AddSiteRunRegistersOnlyOnSetting)
{
    removeEveryProject();
    int32_t id = 0;
    QString name;
    dialogs().script([this](QDialog& form) {
        auto& dialog = static_cast<TAddSiteDialog&>(form);
        dialog.ProjectCombo->setEditText(QStringLiteral("P"));
        messages().scriptAnswer(Answer::Yes);
        dialog.ProjectComboExit();
        dialog.SiteEdit->setText(QStringLiteral("S"));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(TAddSiteDialog::Run(nullptr, id, name));
    ASSERT_EQ(registry->GetProjectCount(), 1);
    EXPECT_EQ(registry->GetSiteCount(), 0);

    document->SetModified(false);
    dialogs().script([](QDialog& form) {
        auto& dialog = static_cast<TAddSiteDialog&>(form);
        dialog.SiteEdit->setText(QStringLiteral(" S "));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(TAddSiteDialog::Run(nullptr, id, name));
    EXPECT_EQ(name, QStringLiteral("S"));
    TSite* site = registry->FindSite(id);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetName(), QStringLiteral("S"));
    EXPECT_TRUE(document->IsModified());

    // The same name again fails on registering.
    dialogs().script([](QDialog& form) {
        static_cast<TAddSiteDialog&>(form).SiteEdit->setText(QStringLiteral("S"));
        return int(QDialog::Accepted);
    });
    EXPECT_FALSE(TAddSiteDialog::Run(nullptr, id, name));
    EXPECT_TRUE(messages().messages().contains(QStringLiteral("登録に失敗しました")));
}

// --- add test sheet ---------------------------------------------------------------

TEST_F(DocumentForms, AddTestSheetOffersTheMissingKinds)
{
    TOrganizeManager* tests = GetOrganizeManager(document);
    const QStringList codes = organize::OfferedCodes();
    for (const QString& code : codes)
        tests->GetOrCreateTest(code);
    QString code;
    EXPECT_FALSE(TAddTestFormDialog::Run(nullptr, code));
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("未設定の試験シートはありません。")});
    EXPECT_TRUE(dialogs().shown().isEmpty());

    document->Clear();
    tests = GetOrganizeManager(document);
    for (int i = 3; i < codes.size(); ++i)
        tests->GetOrCreateTest(codes[i]);
    TAddTestFormDialog dialog(nullptr);
    const int height = dialog.height();
    ASSERT_TRUE(dialog.Setup());
    EXPECT_EQ(dialog.height(), height + 60);
    ASSERT_EQ(dialog.TestSheetItems.size(), 3u);
    for (QRadioButton* item : dialog.TestSheetItems)
        EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(dialog.CreateButton->isEnabled());
    dialog.TestSheetItems[1]->click();
    EXPECT_TRUE(dialog.CreateButton->isEnabled());
    ASSERT_TRUE(dialog.GetSelectedCode(code));
    EXPECT_EQ(code, TOrganizeManager::CodeFromShortName(dialog.TestSheetItems[1]->text()));
    EXPECT_EQ(code, codes[1]);
}

TEST_F(DocumentForms, TestSheetButtonMakesTheTestAndItsButton)
{
    app::InstallAppDialogs();
    SetProjectDocument(nullptr);
    CountingMainForm& form = window();
    ASSERT_TRUE(form.AddTestSheetButton->isEnabled());
    ASSERT_TRUE(form.ManageUptakeDataButton->isEnabled());
    ASSERT_TRUE(form.UptakeSoilLaboTestButton->isEnabled());
    const QString code = QStringLiteral("A1203");
    const int32_t kind = TOrganizeManager::FoldedKind(TOrganizeManager::KindFromCode(code));
    QStringList order;
    organize::SetTestWindowHook(kind, [&](QWidget*, organize::TBasicTest*) {
        order << QStringLiteral("window:%1").arg(form.TestList->Count());
        return true;
    });
    dialogs().script([&](QDialog& shown) {
        auto& dialog = static_cast<TAddTestFormDialog&>(shown);
        for (QRadioButton* item : dialog.TestSheetItems) {
            if (TOrganizeManager::CodeFromShortName(item->text()) == code)
                item->click();
        }
        return int(QDialog::Accepted);
    });
    const int before = form.TestList->Count();
    document->SetModified(false);
    QTest::mouseClick(form.AddTestSheetButton, Qt::LeftButton);
    organize::SetTestWindowHook(kind, {});
    EXPECT_EQ(order, QStringList{QStringLiteral("window:%1").arg(before)});
    ASSERT_EQ(form.TestList->Count(), before + 1);
    EXPECT_EQ(form.TestList->Button(before)->text(), GetOrganizeManager(document)->GetTestByCode(code)->GetName());
    EXPECT_TRUE(document->IsModified());
}

} // namespace
