// The road on a real delivery: a BORING folder taken in, the water-content
// list opened from the test table, a comment typed into "備考", the window
// closed, the project saved and opened again; the unconfined list shows a
// line per specimen. Skips without the delivered data.

#include "Testwindowstestsupport.h"

#include "app/takein/Takeininstall.h"
#include "grid/Advstringgrid.h"
#include "organize/Simpletest.h"
#include "organize/Testwindowhooks.h"
#include "organize/Uniaxialcompressiontest.h"
#include "platform/Messageservice.h"
#include "windows/tests/Simpletestdlg.h"
#include "windows/tests/Uniaxialcompressiondlg.h"

#include <QTemporaryDir>

namespace wintest {
namespace {

// Answers every question of the take-in Yes.
class YesService : public quarn::platform::RecordingMessageService {
public:
    bool askYesNo(const QString& text, const QString& caption, quarn::platform::MessageIcon icon) override
    {
        scriptAnswer(quarn::platform::Answer::Yes);
        return RecordingMessageService::askYesNo(text, caption, icon);
    }
};

class RealDataWindowsTest : public TestWindowsTest {
protected:
    void SetUp() override { takein::InstallTakeIn(); }
};

TEST_F(RealDataWindowsTest, ACommentTypedIntoTheWaterContentListIsSavedAndTheMarkSet)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230811504428/BORING.XML");
    YesService yes;
    quarn::platform::MessageService* previous = quarn::platform::setMessageService(&yes);
    const bool imported = document()->ImportBoringFolder(index);
    quarn::platform::setMessageService(previous);
    ASSERT_TRUE(imported);
    document()->SetModified(false);

    organize::TSimpleTest* water = SimpleTest(QStringLiteral("A1203"));
    ASSERT_NE(water, nullptr);
    ASSERT_GT(water->GetDataCount(), 0);
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), water));
    TSimpleTestDialog* window = SimpleTestDialogOfKind(3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("含水比試験"));
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    const int comment = water->FindColumn(QStringLiteral("comment"));
    ASSERT_GE(comment, 0);
    const int firstRow = window->DataIndices().front();
    TypeIntoCell(window->DataSheet, comment + 1, 1, QStringLiteral("road"));
    window->mfCloseClick();
    Settle();
    EXPECT_TRUE(document()->IsModified());

    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("road.gxr"));
    ASSERT_TRUE(document()->SaveToFile(project));
    document()->Clear();
    ASSERT_TRUE(document()->Open(project));
    organize::TSimpleTest* reopened = SimpleTest(QStringLiteral("A1203"));
    ASSERT_NE(reopened, nullptr);
    ASSERT_GT(reopened->GetDataCount(), firstRow);
    EXPECT_EQ(reopened->GetCellText(comment, firstRow), QStringLiteral("road"));

    // The unconfined list: a grid line per specimen.
    auto* unconfined = dynamic_cast<organize::TUniaxialCompressionTest*>(AnyTest(QStringLiteral("A1216")));
    ASSERT_NE(unconfined, nullptr);
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), unconfined));
    TUniaxialCompressionDialog* list = UniaxialCompressionDialog();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<int>(list->DataIndices().size()), unconfined->GetDataCount());
    EXPECT_GE(unconfined->GetDataCount(), unconfined->GetRowCount());
}

} // namespace
} // namespace wintest
