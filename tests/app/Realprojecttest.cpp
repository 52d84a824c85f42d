// The main window on the program's own document: a small project saved by
// the program opens again through the window.

#include "app/Apptestsupport.h"
#include "app/Globalsettingdlg.h"
#include "app/Radiogroup.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using apptest::AppTest;
using apptest::dialogs;

class RealDocumentTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        SetProjectDocument(nullptr);
        GetDefaultDataManager()->Clear();
    }
    void TearDown() override
    {
        GetDefaultDataManager()->Clear();
        AppTest::TearDown();
    }
};

TEST_F(RealDocumentTest, ASavedProjectOpensAgainAndABrokenOneChangesNothing)
{
    // Round down and kN/m^2, chosen in the dialog, mark the project modified.
    dialogs().script([](QDialog& d) {
        auto& dialog = dynamic_cast<TGlobalSettingDialog&>(d);
        dialog.RoundMethodRadios->Item(1)->click();
        dialog.DeformationModulusUnitRadios->Item(1)->click();
        dialog.OkButton->click();
        return d.result();
    });
    window().msGlobalSetting->trigger();
    EXPECT_TRUE(GetDefaultDataManager()->IsModified());

    const QString path = tempPath(QStringLiteral("小さな現場.gxr"));
    messages().scriptFile(path);
    window().mfSave->trigger();
    ASSERT_TRUE(QFileInfo(path).isFile()) << messages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(GetDefaultDataManager()->IsModified());
    EXPECT_EQ(GetDefaultDataManager()->GetPath(), path);

    // From the history item.
    GetDefaultDataManager()->Clear();
    ASSERT_EQ(GetCurrentOptions().GetRoundMethod(), quarn::ecRoundMethod(0));
    ASSERT_EQ(window().mfHistory->actions().size(), 1);
    window().mfHistory->actions().front()->trigger();
    EXPECT_EQ(GetCurrentOptions().GetRoundMethod(), quarn::ecRoundMethod(1));
    EXPECT_EQ(GetCurrentOptions().GetDeformationModulusUnit(), quarn::ecPressureUnit::kN_m2);
    EXPECT_EQ(GetDefaultDataManager()->GetPath(), path);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Pelorum - [") + path + QLatin1Char(']'));
    EXPECT_EQ(window().GetHistory(), QStringList{path});

    messages().clear();
    const QString broken = makeFile(QStringLiteral("broken.gxr"), "PK\x03\x04 not really a zip");
    // From the menu.
    messages().scriptFile(broken);
    window().aOpen->trigger();
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("読み込みに失敗しました")});
    EXPECT_EQ(GetDefaultDataManager()->GetPath(), path);
    EXPECT_EQ(GetCurrentOptions().GetRoundMethod(), quarn::ecRoundMethod(1));
    EXPECT_EQ(window().GetHistory(), QStringList{path});
}
