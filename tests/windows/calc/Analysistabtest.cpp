// The main window's analysis tab reaches the calculation windows through
// the runners this library installs: a new sheet is listed and opened, the
// management dialog refills the list, and the item order of the ground
// constant list refills it through the one-slot hook.

#include "windows/calc/Calcwindowtestsupport.h"

#include "app/Appinstall.h"
#include "app/Buttongroup.h"
#include "app/Pelorummainfrm.h"
#include "calc/Calcinstall.h"
#include "windows/calc/Adddefinedcalcdlg.h"
#include "windows/calc/Calcdatamanagedlg.h"
#include "windows/calc/Groundconstantlistdlg.h"
#include "windows/calc/Sortingitemsdlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace calcwindowtest;

class AnalysisTabTest : public CalcWindowTest {
protected:
    void SetUp() override
    {
        CalcWindowTest::SetUp();
        calc::InstallCalcFramework();
        app::InstallAppDialogs();
        form_ = std::make_unique<TPelorumMainForm>();
        form_->SetStartUpOnShow(false);
        form_->SetCommandLineArguments({});
    }
    void TearDown() override
    {
        // The list dialog stays alive after Show, so it has to be deleted by hand, and before the
        // form it was shown over. If no test opened it, Instance is null and the delete does
        // nothing.
        delete TGroundConstantListDialog::Instance();
        form_.reset();
        CalcWindowTest::TearDown();
    }
    // Reads the captions from the buttons themselves, in display order, so the checks cover what
    // the user sees and not the registry.
    QStringList Buttons() const
    {
        QStringList names;
        for (int i = 0; i < form_->CalcSheetList->Count(); ++i)
            names.append(form_->CalcSheetList->Button(i)->text());
        return names;
    }
    std::unique_ptr<TPelorumMainForm> form_;
};

TEST_F(AnalysisTabTest, ANewSheetIsListedAndOpenedAndTheListFollowsTheDialogs)
{
    // These buttons must be usable once the installers have run, before the form is even shown.
    for (QPushButton* button : {form_->AddDefinedSheetButton, form_->AuxiliaryTableButton, form_->CalcSetupButton,
                                form_->GroundConstantButton, form_->CalicurationMethodTextButton})
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    Expose(form_.get());

    // The record of window calls is shared, so it is emptied to leave only what the click below
    // causes.
    calctest::windowCalls().clear();
    // The script has to be queued before the click, since the click doesn't return until the modal
    // dialog has closed. The cast to a reference throws if another dialog comes up.
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TAddDefinedCalcDialog&>(form);
        Click(dialog.Items[0]);
        Click(dialog.CreateButton);
        return dialog.result();
    });
    QTest::mouseClick(form_->AddDefinedSheetButton, Qt::LeftButton);
    EXPECT_EQ(Buttons(), QStringList{"代表N値"});
    EXPECT_EQ(calctest::windowCalls(), std::vector<std::string>{"show:1"}) << "the new sheet's window opens";

    // This sheet goes straight into the registry, past the dialogs, so the list must be refreshed
    // by hand. The steps below leave that call out: there the hook or the button has to do it.
    calcs()->GetOrCreate(4);
    form_->RefreshCalcSheetList();
    ASSERT_EQ(Buttons(), (QStringList{"代表N値", "せん断抵抗角"}));

    // The ground constant list's item order refills the main window's list.
    QString name;
    ASSERT_TRUE(TGroundConstantListDialog::Show(form_.get()));
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TSortingItemsDialog&>(form);
        EXPECT_TRUE(ClickItem(dialog.ItemList, QStringLiteral("せん断抵抗角")));
        Click(dialog.UpButton);
        Click(dialog.OkButton);
        return dialog.result();
    });
    // Moving the second item up and confirming swaps the order, and the main window follows
    // without a refresh from the test.
    TGroundConstantListDialog::Instance()->meChangeColumn->trigger();
    EXPECT_EQ(Buttons(), (QStringList{"せん断抵抗角", "代表N値"}));

    // The management dialog's deletion refills it as well.
    dialogs().script([this](QDialog& form) {
        auto& dialog = dynamic_cast<TCalcDataManageDialog&>(form);
        // The answer must be waiting before the delete button asks for it. No item is clicked
        // first, and it is the sheet at the top of the new order that goes, so 代表N値 remains.
        messages().scriptAnswer(quarn::platform::Answer::Yes);
        Click(dialog.DeleteItemButton);
        Click(dialog.ApplyButton);
        return dialog.result();
    });
    QTest::mouseClick(form_->CalcSetupButton, Qt::LeftButton);
    EXPECT_EQ(Buttons(), QStringList{"代表N値"});
}
