// The main road on delivered data: a BORING folder taken in, two layers,
// the N value and unit weight sheets added from the analysis tab and given
// their one data set by the utility, the ground constant list's values, a
// direct value, the item order, and all of it kept by a save and a reopen.

#include "windows/calc/Calcwindowtestsupport.h"

#include "app/takein/Takeininstall.h"
#include "calc/Calcinstall.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivenvaluedata.h"
#include "calc/Unitvolumeweight.h"
#include "calc/Unitvolumeweightdata.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "grid/Advstringgrid.h"
#include "platform/widgets/Tabrunner.h"
#include "values/Depthrecord.h"
#include "windows/calc/Adddefinedcalcdlg.h"
#include "windows/calc/Calcdatamanagedlg.h"
#include "windows/calc/Groundconstantlistdlg.h"
#include "windows/calc/Sortingitemsdlg.h"
#include "windows/calc/Userinputpage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

using namespace calcwindowtest;

namespace {

using TNValueUtil = TCalcFormUtil<calc::TRepresentiveNValueCalc, calc::TRepresentiveNValueCalcObject,
                                  calc::TRepresentiveNValueCalcData>;
using TUvwUtil =
    TCalcFormUtil<calc::TUnitVolumeWeightCalc, calc::TUnitVolumeWeightCalcObject, calc::TUnitVolumeWeightCalcData>;

// An archive that does not open gives an empty array, the same as an entry without bytes. The open
// result is tested before the read, and Close runs on both ways out.
QByteArray entry(const QString& path, const QString& name)
{
    quarn::TZipFileIo zip;
    QByteArray bytes;
    if (zip.Open(path, 0))
        zip.ReadEntry(name, bytes, true);
    zip.Close(true);
    return bytes;
}

} // namespace

class RoadTest : public CalcWindowTest {
protected:
    // The base set-up runs first, then the calc sheets and the take-in are installed; the test
    // creates sheets by kind and imports a boring folder, so both must be in place before its body
    // starts.
    void SetUp() override
    {
        CalcWindowTest::SetUp();
        calc::InstallCalcFramework();
        takein::InstallTakeIn();
    }
    void TearDown() override
    {
        // The dialog is a single shared instance, so it is deleted here, ahead of the base
        // tear-down, rather than left over for the next test. The test also deletes it itself
        // before reopening; deleting a null Instance() does nothing.
        delete TGroundConstantListDialog::Instance();
        CalcWindowTest::TearDown();
    }

    // A sheet by its kind's item in the predefined-sheet dialog.
    QString AddFromTab(const QString& kindName)
    {
        // The script is queued before the dialog runs and is played while it is open, so kindName
        // is captured by value. The cast is to a reference: a dialog of another type throws
        // std::bad_cast instead of being clicked blindly.
        dialogs().script([kindName](QDialog& form) {
            auto& dialog = dynamic_cast<TAddDefinedCalcDialog&>(form);
            for (QRadioButton* item : dialog.Items)
                if (item->text() == kindName)
                    Click(item);
            Click(dialog.CreateButton);
            return dialog.result();
        });
        QString name;
        // The dialog is reached by its registered text name, not by a direct call, and the runner
        // fills in the name of the sheet it added.
        EXPECT_TRUE(quarn::platform::RunTabRunner(QStringLiteral("TAddDefinedCalcDialog::Show"), nullptr, 0, name));
        return name;
    }
};

TEST_F(RoadTest, DeliveredBoringToTheGroundConstantListAndBack)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML");
    ASSERT_TRUE(document()->ImportBoringFolder(index));
    ASSERT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 1);
    TSite* site = document()->GetProjectSiteManager()->GetSite(0);
    TLayer* a = Layer(QStringLiteral("A"));
    TLayer* b = Layer(QStringLiteral("B"));
    // Each record pairs a layer id with a depth, the shallower first: A with 23.80, B with 40.30.
    quarn::TDepthIntObject upper;
    upper.Value = a->GetId();
    upper.Depth = quarn::TDepth(QStringLiteral("23.80"));
    quarn::TDepthIntObject lower;
    lower.Value = b->GetId();
    lower.Depth = quarn::TDepth(QStringLiteral("40.30"));
    ASSERT_TRUE(site->SetLayerDepths({upper, lower}));

    ASSERT_EQ(AddFromTab(QStringLiteral("代表N値")), QStringLiteral("代表N値"));
    ASSERT_EQ(AddFromTab(QStringLiteral("単位体積重量")), QStringLiteral("単位体積重量"));
    // Each AddFromTab call accounts for one dialog, so a third entry would mean that something
    // else had asked a question.
    EXPECT_EQ(dialogs().shown().size(), 2) << "one data set: no data-set dialog";

    QWidget host;
    QTabBar tabs(&host);
    TNValueUtil nUtil(&host);
    nUtil.SetCalc(calcs()->FindByKind(1), {});
    ASSERT_TRUE(nUtil.SetupGroupTabs(&tabs, nullptr, nullptr, nullptr, {}));
    TUvwUtil wUtil(&host);
    // The callback works on wUtil itself, so it must not be called after wUtil has gone.
    wUtil.SetCalc(calcs()->FindByKind(2), [&] {
        wUtil.SetColumnIndices(QStringLiteral("直接指定・参照値"), QStringLiteral("単位体積重量"));
    });
    QTabBar uvwTabs(&host);
    ASSERT_TRUE(wUtil.SetupGroupTabs(&uvwTabs, nullptr, nullptr, nullptr, {}));
    EXPECT_EQ(tabs.tabText(0), QStringLiteral("(全体)"));

    ASSERT_TRUE(TGroundConstantListDialog::Show(nullptr));
    TGroundConstantListDialog* list = TGroundConstantListDialog::Instance();
    list->FormActivate();
    TAdvStringGrid* grid = list->SummarySheet;
    // Row 2 is layer A and row 3 is layer B; column 3 holds the first sheet of the list and column
    // 4 the second. Here that is the N value (5.2) and then the unit weight (17.4).
    EXPECT_EQ((QStringList{grid->Cells(1, 2), grid->Cells(3, 2), grid->Cells(4, 2)}),
              (QStringList{"A", "5.2", "17.4"}));
    EXPECT_EQ((QStringList{grid->Cells(1, 3), grid->Cells(3, 3), grid->Cells(4, 3)}), (QStringList{"B", "37", "18.6"}));

    // A direct value for A on the unit weight's page.
    calc::TUnitVolumeWeightCalcObject* weights = wUtil.GetTypedObject();
    ASSERT_NE(weights, nullptr);
    // The setter takes the whole set of methods at once, so the others are read back and passed
    // unchanged; the third argument, true, is the direct value.
    weights->SetMethods(weights->GetCalcByWetDensity(), weights->GetTableMethod(), true, weights->GetRockCalcNexco2(),
                        weights->GetSelectByNValue(), weights->GetUseConstruction());
    wUtil.SelectGroup(0);
    TUserInputPage page(&wUtil, [] { return int32_t(2); });
    page.resize(800, 300);
    Expose(&page);
    page.Refresh();
    // Cleared just before the typing, so that the modified flag checked below can only come from
    // the typed value.
    document()->SetModified(false);
    ASSERT_EQ(page.UserLayerEdit->text(), QStringLiteral("A"));
    page.UserInputEdit->setFocus();
    QTest::keyClicks(page.UserInputEdit, QStringLiteral("19.5"));
    // No Enter is pressed and the focus is not moved: the keys alone must carry 19.5 into the row.
    ASSERT_NE(wUtil.GetUserColumnOfRow(0), nullptr);
    EXPECT_DOUBLE_EQ(wUtil.GetUserColumnOfRow(0)->GetResultValue(), 19.5);
    EXPECT_TRUE(document()->IsModified());

    // The two columns swap places by the item order.
    dialogs().script([](QDialog& form) {
        // One step up is enough, as the unit weight stands second of two: it goes from place 1 to
        // 0, in the grid from column 4 to column 3.
        auto& dialog = dynamic_cast<TSortingItemsDialog&>(form);
        EXPECT_TRUE(ClickItem(dialog.ItemList, QStringLiteral("単位体積重量")));
        Click(dialog.UpButton);
        Click(dialog.OkButton);
        return dialog.result();
    });
    list->meChangeColumn->trigger();
    EXPECT_EQ(grid->Cells(3, 0), QStringLiteral("単位体積重量"));
    EXPECT_EQ(grid->Cells(4, 0), QStringLiteral("代表N値"));

    const QString path = tempPath(QStringLiteral("road.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // The bytes of the sheet list are kept as the reference for the second save.
    const QByteArray listBefore = entry(path, QStringLiteral("calc/_calc_list.xml"));

    // Cancelled management and item-order dialogs change nothing.
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TCalcDataManageDialog&>(form);
        // The move makes a change of order that is still pending in the dialog, so Cancel has
        // something to discard.
        Click(dialog.ItemDownButton);
        Click(dialog.CancelButton);
        return dialog.result();
    });
    QString name;
    EXPECT_FALSE(quarn::platform::RunTabRunner(QStringLiteral("TCalcDataManageDialog::Show"), nullptr, 0, name));
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TSortingItemsDialog&>(form);
        Click(dialog.CancelButton);
        return dialog.result();
    });
    list->meChangeColumn->trigger();
    // The typed value had set this flag. Being clear here, it shows both that the save cleared it
    // and that neither cancelled dialog set it again.
    EXPECT_FALSE(document()->IsModified());
    const QString again = tempPath(QStringLiteral("again.gxr"));
    ASSERT_TRUE(document()->SaveToFile(again));
    EXPECT_EQ(entry(again, QStringLiteral("calc/_calc_list.xml")), listBefore);

    // The list shows sheets of the present document, so it goes before the document is cleared.
    delete TGroundConstantListDialog::Instance();
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    EXPECT_EQ(calcs()->GetCalcName(0), QStringLiteral("単位体積重量"));
    EXPECT_EQ(calcs()->GetCalcName(1), QStringLiteral("代表N値"));
    // A new utility is bound to the sheet read from the file; the ones above were given the sheets
    // from before the Clear. The group is selected first, then the columns are set, and row 0 is
    // again layer A.
    TUvwUtil reopened(&host);
    reopened.SetCalc(calcs()->FindByKind(2), {});
    reopened.SelectGroup(0);
    reopened.SetColumnIndices(QStringLiteral("直接指定・参照値"), QStringLiteral("単位体積重量"));
    ASSERT_NE(reopened.GetUserColumnOfRow(0), nullptr);
    EXPECT_DOUBLE_EQ(reopened.GetUserColumnOfRow(0)->GetResultValue(), 19.5);
}
