// The ground constant list: one column per sheet for the chosen data set,
// its headers by kind and options, the layer colours, its save, the item
// order, and its closing before the document changes under it.

#include "windows/calc/Calcwindowtestsupport.h"

#include "calc/Calcdata.h"
#include "calc/Calcinstall.h"
#include "calc/Deformationmoduluscalce0.h"
#include "calc/Overburdenstress.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivepermeabilitycalc.h"
#include "calc/Representivepscalc.h"
#include "calc/Shearresistanceanglecalc.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "grid/Peutil.h"
#include "platform/Datasetschanged.h"
#include "platform/Optionschanged.h"
#include "platform/widgets/Calcsheetlisthook.h"
#include "platform/widgets/Tabrunner.h"
#include "values/Depthrecord.h"
#include "windows/calc/Groundconstantlistdlg.h"
#include "windows/calc/Sortingitemsdlg.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <cmath>

using namespace calcwindowtest;

class GroundConstantListTest : public CalcWindowTest {
protected:
    void SetUp() override
    {
        CalcWindowTest::SetUp();
        calc::InstallCalcFramework();
    }

    void TearDown() override
    {
        // The list is deleted while the document and its calculations still exist; the base
        // fixture is torn down after it.
        if (TGroundConstantListDialog* open = TGroundConstantListDialog::Instance())
            delete open;
        // A test may have installed a lambda that refers to its own local counter. The hook
        // outlives that test body, so it has to be emptied here.
        quarn::platform::SetCalcSheetListRefresher({});
        CalcWindowTest::TearDown();
    }

    // The sheet of the kind with an object for the whole data set.
    template <class Object> Object* Add(int32_t kind)
    {
        // The kind number must belong to the sheet that holds objects of the given type; the
        // template does not check that the two fit.
        calc::TBasicCalc* sheet = calcs()->GetOrCreate(kind);
        auto object = std::make_shared<Object>(sheet);
        object->SetGroup(WholeGroup()->GetId());
        object->RebuildDatas();
        // The sheet shares ownership from AddObject on, and the local pointer ends with this
        // function. The raw pointer handed back is thus good for as long as the sheet keeps the
        // object.
        Object* raw = object.get();
        sheet->AddObject(object);
        return raw;
    }

    // Opens the window through its registered runner name, not by calling the class. The checks
    // here are of the EXPECT kind because ASSERT can't be used in a function that returns a value;
    // the result may therefore be null, and callers assert on it before use.
    TGroundConstantListDialog* Open()
    {
        QString name;
        EXPECT_TRUE(quarn::platform::RunTabRunner(QStringLiteral("TGroundConstantListDialog::Show"), nullptr, 0, name));
        TGroundConstantListDialog* window = TGroundConstantListDialog::Instance();
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }

    // Takes the cells column by column, including those covered by a span, which read as empty
    // texts. A comparison with a full list thus also checks the number of columns.
    static QStringList Row(const TAdvStringGrid* grid, int row)
    {
        QStringList texts;
        for (int c = 0; c < grid->ColCount(); ++c)
            texts.append(grid->Cells(c, row));
        return texts;
    }
};

TEST_F(GroundConstantListTest, NoLayersGiveOneEmptyRowAndNoObjectsOnlyTheLayerColumns)
{
    // The sheet exists but has no object for the data set, so it adds no column. The three rows
    // are two header rows and one blank row that stands in for the layers.
    calcs()->GetOrCreate(1);
    TGroundConstantListDialog* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->SummarySheet->RowCount(), 3);
    EXPECT_EQ(window->SummarySheet->ColCount(), 3) << "the sheet has no object for the data set";
    EXPECT_EQ(Row(window->SummarySheet, 0), (QStringList{"", "層名", "記号"}));
    EXPECT_EQ(Row(window->SummarySheet, 2), (QStringList{"", "", ""}));
}

TEST_F(GroundConstantListTest, ColumnsFollowTheKindsAndTheOptions)
{
    Layer(QStringLiteral("L1"));
    Layer(QStringLiteral("L2"));
    Add<calc::TRepresentiveNValueCalcObject>(1);
    Add<calc::TRepresentivePSCalcObject>(5);
    auto* e0 = Add<calc::TDeformationModulusE0CalcObject>(6);
    e0->ApplyCompliantStandard(ecCompliantStandard::road_bridge);
    Add<calc::TShearResistanceAngleCalcObject>(4);
    // This sheet has an object for the data set like the others, yet no column in the list: the
    // headers expected below go from the shear angle straight to the permeability.
    Add<calc::TOverburdenStressCalcObject>(101);
    Add<calc::TRepresentivePermeabilityCalcObject>(10);
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
    GetCurrentOptions().SetShearResistanceName(ecShearResistanceName::shear_resistance_angle);
    GetCurrentOptions().SetPermeabilityUnit(ecPermeabilityUnit::meter);
    // Cleared before the window opens, so that the check after opening sees what opening alone
    // does to the flag.
    document()->SetModified(false);

    TGroundConstantListDialog* window = Open();
    ASSERT_NE(window, nullptr);
    TAdvStringGrid* grid = window->SummarySheet;
    // The 11 columns are 3 for the layer, 1 for the N value, 2 for the wave velocities, 3 for the
    // modulus with its two factors, 1 for the angle and 1 for the permeability. The empty headings
    // stand under the heading to their left, which spans them.
    EXPECT_EQ(Row(grid, 0), (QStringList{"", "層名", "記号", "代表N値", "せん断速度(m/sec)", "", "変形係数",
                                         "換算係数α", "", "せん断抵抗角", "透水係数"}));
    EXPECT_EQ(Row(grid, 1), (QStringList{"", "", "", "", "P波", "S波", "E0(kN/㎡)", "地震時以外", "地震時",
                                         "φ (度)", "k (m/秒)"}));
    // A span counts the cells added, not the total: (1, 0) is one more column to the right, and
    // (0, 1) is one more row below.
    EXPECT_EQ(grid->CellSpan(4, 0), QPoint(1, 0));
    EXPECT_EQ(grid->CellSpan(7, 0), QPoint(1, 0));
    EXPECT_EQ(grid->CellSpan(1, 0), QPoint(0, 1));
    // Layers begin at row 2, under the two header rows, so the second layer is in row 3.
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("L2"));
    EXPECT_FALSE(document()->IsModified()) << "activation recalculates derived values only";

    // The railway standard and the options, at the next rebuild.
    // A stored railway standard (the setup page maps it to the bridge one).
    static_cast<calc::TBasicDeformationModulusCalcObject*>(e0)->SetMethods(false, ecCompliantStandard::railroad, true,
                                                                           true, false, false);
    GetCurrentOptions().SetShearResistanceName(ecShearResistanceName::inner_friction_angle);
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    // Neither the changed standard nor the options set above reach the grid by themselves here;
    // BuildSheet reads them again and refills the same grid, so the pointer taken earlier is still
    // used.
    window->BuildSheet();
    EXPECT_EQ(grid->Cells(6, 1), QStringLiteral("E0(MN/㎡)"));
    EXPECT_EQ(grid->Cells(7, 1), QStringLiteral("永久作用検討時"));
    EXPECT_EQ(grid->Cells(8, 1), QStringLiteral("それ以外"));
    EXPECT_EQ(grid->Cells(9, 0), QStringLiteral("内部摩擦角"));

    // Any other standard: E0 takes one column and the rest move back.
    e0->ApplyCompliantStandard(ecCompliantStandard::construction);
    window->BuildSheet();
    // Without the two factor columns the list shrinks from 11 to 9. The angle moves from column 9
    // to 7 and the permeability from 10 to 8, where it is read further down.
    EXPECT_EQ(grid->ColCount(), 9);
    EXPECT_EQ(grid->Cells(7, 0), QStringLiteral("内部摩擦角"));

    // The general settings' notice of a changed unit rebuilds the open list
    // at once.
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
    GetCurrentOptions().SetPermeabilityUnit(ecPermeabilityUnit::centimeter);
    quarn::platform::NotifyOptionsChanged();
    EXPECT_EQ(grid->Cells(6, 1), QStringLiteral("E0(kN/㎡)"));
    EXPECT_EQ(grid->Cells(8, 1), QStringLiteral("k (cm/秒)"));
}

TEST(GroundConstantListFactors, FactorsAreWrittenAsTheirValuesAndEmptyForNoValue)
{
    struct Case {
        double value;
        const char* text;
    };
    // Whole factors get no decimal point or trailing zeros, and fractions keep their digits. The
    // value for "no value", a NaN and an infinity all give an empty text, so none of them can show
    // up as a number in a cell.
    for (const Case& c :
         {Case{0.125, "0.125"}, Case{0.25, "0.25"}, Case{1.0, "1"}, Case{2.0, "2"}, Case{4.0, "4"}, Case{8.0, "8"},
          Case{1.9, "1.9"}, Case{quarn::NoValueDouble, ""}, Case{std::nan(""), ""}, Case{HUGE_VAL, ""}})
        EXPECT_EQ(TGroundConstantListDialog::FactorText(c.value).toStdString(), c.text) << c.value;
}

// The shear-wave method under the road-bridge standard has the factors 0.125
// and 0.25: the window, the saved sheet and the print show them, not "0".
TEST_F(GroundConstantListTest, RoadBridgeShearWaveFactorsShowTheirValuesInTheWindowSaveAndPrint)
{
    TLayer* layer = Layer(QStringLiteral("L1"));
    // A site of the data set with the layer, so that the data set has its row.
    TSite* site = AddSite(QStringLiteral("No.1"));
    WholeGroup()->AddSite(site->GetId());
    // The entry pairs the layer's id with a depth of 5.0, which gives the site one layer.
    quarn::TDepthIntObject bound;
    bound.Value = layer->GetId();
    bound.Depth = quarn::TDepth(5.0);
    site->SetLayerDepths({bound});
    auto* e0 = Add<calc::TDeformationModulusE0CalcObject>(6);
    // The shear-wave method stands first and is the one adopted.
    e0->SetMethods(ecCompliantStandard::road_bridge, false, false, false, true, true, false, false, false);
    // Add has already built the rows, but before the methods were chosen and so under the old
    // setting. They are built again, and the row is looked up only after that, so that the pointer
    // belongs to the new rows.
    e0->RebuildDatas();
    calc::TBasicCalcData* row = e0->FindDataByLayer(layer->GetId());
    ASSERT_NE(row, nullptr);
    // The sheet's accuracy for moduli, which the factors must not take.
    dynamic_cast<calc::TAccuracyCalc*>(calcs()->GetOrCreate(6))->SetAccuracy(quarn::ecAccuracy::numeric);
    row->RecalculateAndNotify();

    TGroundConstantListDialog* window = Open();
    ASSERT_NE(window, nullptr);
    TAdvStringGrid* grid = window->SummarySheet;
    // With the modulus as the only sheet, its value is in column 3 behind the three layer columns,
    // and the factors follow in 4 and 5. Row 2 is the single layer.
    ASSERT_EQ(grid->Cells(4, 0), QStringLiteral("換算係数α"));
    EXPECT_EQ(grid->Cells(4, 2), QStringLiteral("0.125"));
    EXPECT_EQ(grid->Cells(5, 2), QStringLiteral("0.25"));

    const QString chosen = tempPath(QStringLiteral("factors.txt"));
    messages().clear();
    // The answer to the file dialog has to be in place before the action is triggered, because the
    // dialog is asked for within trigger().
    messages().scriptFile(chosen);
    window->mfSave->trigger();
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The tabs tie the two factors to neighbouring cells of one line, so a match elsewhere in the
    // file does not count.
    EXPECT_TRUE(text.contains(QStringLiteral("\t0.125\t0.25"))) << text.toStdString();

    // A named object, so that it lives until the end of the test and still stands when the print
    // action runs.
    const TNoPrinter noPrinter;
    const QString pdf = tempPath(QStringLiteral("factors.pdf"));
    messages().clear();
    messages().scriptFile(pdf);
    window->mfPrint->trigger();
    ExpectPdfShows(pdf, {QStringLiteral("0.125"), QStringLiteral("0.25")});
}

TEST_F(GroundConstantListTest, SymbolCellsArePaintedInTheLayersColour)
{
    TLayer* layer = Layer(QStringLiteral("L1"));
    layer->SetColor(0x0000FF); // red, as 0x00BBGGRR
    TGroundConstantListDialog* window = Open();
    ASSERT_NE(window, nullptr);
    TAdvStringGrid* grid = window->SummarySheet;
    const QImage image = grid->viewport()->grab().toImage();
    const QRect symbol = grid->CellRect(2, 2);
    // CellRect is in the grid's coordinates and the picture is of its viewport, so the point is
    // mapped first. Three pixels inwards keep it off the cell's border. The picture has device
    // pixels: at a ratio of 2 the point (10, 20) is read at (20, 40).
    const QPoint corner = grid->viewport()->mapFrom(grid, symbol.topLeft() + QPoint(3, 3));
    EXPECT_EQ(image.pixelColor(corner * image.devicePixelRatio()), QColor(255, 0, 0));
    // The name cell of the same row is the counter-check: the colour must stay within the symbol
    // column and not fill the whole row.
    const QPoint name = grid->viewport()->mapFrom(grid, grid->CellRect(1, 2).topLeft() + QPoint(3, 3));
    EXPECT_NE(image.pixelColor(name * image.devicePixelRatio()), QColor(255, 0, 0));
}

TEST_F(GroundConstantListTest, SaveProposesTheTabsTitleAndANameWithoutExtensionIsText)
{
    Layer(QStringLiteral("L1"));
    TGroundConstantListDialog* window = Open();
    ASSERT_NE(window, nullptr);
    messages().clear();
    const QString chosen = tempPath(QStringLiteral("list"));
    messages().scriptFile(chosen);
    window->mfSave->trigger();
    ASSERT_FALSE(messages().calls().empty());
    EXPECT_EQ(messages().calls()[0].defaultSuffix, QStringLiteral("txt"));
    // The chosen name was "list", so the file is looked for with the suffix added, as list.txt.
    QFile file(chosen + QStringLiteral(".txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("層名\t記号"))) << text.toStdString();
    // The proposal is the data set's name followed by the window's title. The whole data set has
    // not been renamed here and appears as (全体); the last test names it G1 and gets that in front
    // instead.
    EXPECT_EQ(MakeOutputFileName(TGroundConstantListDialog::Title(), window->GroupTabs, -1),
              QStringLiteral("(全体)土質定数一覧表"));
}

TEST_F(GroundConstantListTest, TheItemOrderReordersTheColumnsAndTheMainWindowsList)
{
    Layer(QStringLiteral("L1"));
    Add<calc::TRepresentiveNValueCalcObject>(1);
    Add<calc::TShearResistanceAngleCalcObject>(4);
    int refreshed = 0;
    // Counts the requests to refill the main window's list, in place of the real list. The lambda
    // refers to the local counter, so the hook must not be called after this test; TearDown
    // empties it.
    quarn::platform::SetCalcSheetListRefresher([&] { ++refreshed; });
    TGroundConstantListDialog* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->SummarySheet->Cells(3, 0), QStringLiteral("代表N値"));

    // Scripted before the action is triggered, since the action runs the dialog. One step up takes
    // the angle from behind the N value to the place in front of it.
    dialogs().script([](QDialog& form) {
        auto& dialog = dynamic_cast<TSortingItemsDialog&>(form);
        Expose(&dialog);
        EXPECT_TRUE(ClickItem(dialog.ItemList, QStringLiteral("せん断抵抗角")));
        Click(dialog.UpButton);
        Click(dialog.OkButton);
        return dialog.result();
    });
    window->meChangeColumn->trigger();
    EXPECT_EQ(window->SummarySheet->Cells(3, 0), QStringLiteral("せん断抵抗角"));
    EXPECT_EQ(window->SummarySheet->Cells(4, 0), QStringLiteral("代表N値"));
    EXPECT_EQ(refreshed, 1);
    // The new order is kept in the calculations themselves and not just in this window, so the
    // angle's sheet is now the first one there.
    EXPECT_EQ(calcs()->GetCalcName(0), QStringLiteral("せん断抵抗角"));

    // A cancelled order changes nothing and asks for no refill.
    dialogs().script([](QDialog&) { return int(QDialog::Rejected); });
    window->meChangeColumn->trigger();
    EXPECT_EQ(refreshed, 1);
}

TEST_F(GroundConstantListTest, ClosesWhenTheDataSetsChangeAndBeforeTheDocumentIsCleared)
{
    // QPointer turns null when its object is destroyed, so the checks below prove that the window
    // was deleted and not merely hidden.
    QPointer<TGroundConstantListDialog> window = Open();
    ASSERT_TRUE(window);
    quarn::platform::NotifyDataSetsChanged();
    // Lets events that are already queued run first; deletions put off by deleteLater are then
    // carried out by the explicit call that follows.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(TGroundConstantListDialog::Instance(), nullptr);

    // A second opening has to give a new window, which needs Instance() to have been reset by the
    // first closing.
    window = Open();
    ASSERT_TRUE(window);
    // Unlike above, there is no wait here: nothing but deferred deletions is delivered afterwards,
    // so the window must ask for its own closing while Clear() is still running.
    document()->Clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(TGroundConstantListDialog::Instance(), nullptr);
}

// Its names as the calculation windows' table checks them: the save proposal
// and, printed without a question, the title and job; with no printer the
// list goes to the PDF the user names, and the save dialog offers a workbook.
TEST_F(GroundConstantListTest, OutputNamesAPdfWithoutAPrinterAndTheWorkbookFilter)
{
    Layer(QStringLiteral("LAYERONE"));
    WholeGroup()->SetName(QStringLiteral("G1"));
    TGroundConstantListDialog* window = Open();
    ASSERT_NE(window, nullptr);
    const TOutputNames seen = ObserveOutput(window->mfSave, window->mfPrint);
    EXPECT_EQ(seen.saveProposal.toStdString(), "G1土質定数一覧表");
    EXPECT_TRUE(seen.printQuestion.isEmpty());
    EXPECT_EQ(seen.printTitles.join(u'|').toStdString(), "土質定数一覧表");
    EXPECT_EQ(seen.jobNames.join(u'|').toStdString(), "G1土質定数一覧表");

    messages().clear();
    // The file dialog is cancelled, so nothing is written. The call is recorded all the same, and
    // its filter can be examined.
    messages().scriptFileCancel();
    window->mfSave->trigger();
    ASSERT_EQ(messages().calls().size(), 1u);
    EXPECT_TRUE(messages().calls()[0].filter.contains(QStringLiteral("|Excel ブック (*.xlsx)|*.xlsx|")));

    const TNoPrinter noPrinter;
    const QString pdf = tempPath(QStringLiteral("list.pdf"));
    // Empties the record of the save above, so that the check for messages below concerns this
    // print alone.
    messages().clear();
    messages().scriptFile(pdf);
    window->mfPrint->trigger();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().messages().join(u'|').toStdString();
    ExpectPdfShows(pdf, {QStringLiteral("土質定数一覧表"), QStringLiteral("LAYERONE")});
}
