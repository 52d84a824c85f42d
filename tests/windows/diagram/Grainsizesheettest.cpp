// The curve sheet of the grain-size window driven by real key and mouse
// events: what a row shows, the edits it stores (and the modified mark that
// only a change sets), the colour dialog on a double click, the pen batch,
// and the curve export at the fixed sieve sizes through the menu.

#include "diagram/Diagramtestsupport.h"

#include "diagram/Grainsizeadditioncurvedata.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Organizemanager.h"
#include "organize/Particlesizetest.h"
#include "platform/Codepage.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/diagram/Diagramwindowsinstall.h"
#include "windows/diagram/Graphdatachoosedlg.h"
#include "windows/diagram/Grainsizeadditioncurvedlg.h"
#include "windows/diagram/Pensymbolbatchdlg.h"
#include "windows/diagram/Selexportsheetdatadlg.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace diagramtest {
namespace {

using Curve = std::vector<std::pair<double, double>>;

// Opens the grain-size window on a document with two sites, each with one sample and one curve,
// and works its sheet through real events. Sheet row 0 is the header, so curve i of the figure
// stands in row i + 1. Activation rebuilds the figure's curves, so a TLineData pointer has to be
// fetched again after each FormActivate. Modal dialogs are answered by scripts set before the
// event that opens them, and the document's modified mark is cleared before an edit to tell
// whether that edit changed something.
class GrainSizeSheetTest : public DiagramTest {
protected:
    void SetUp() override
    {
        pelorum::test::messages().clear();
        graph_::InstallDiagramWindows();
        runner_.install();
        siteA_ = AddSite(QStringLiteral("B-1"));
        siteB_ = AddSite(QStringLiteral("B-2"));
        // A sample of gravel up to 19 mm with fines down to 0.001 mm.
        organize::TParticleSizeData* first =
            AddCurveRow(siteA_, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.30"),
                        {{0.001, 2}, {0.005, 6}, {0.01, 9}, {0.075, 20}, {0.25, 40}, {0.85, 60}, {2, 75}, {19, 100}});
        // The maximum size is stored apart from the points. The export test relies on it: sieves
        // above 19 mm stay empty and the 19 mm sieve reads 100.0.
        first->SetNumber(organize::TParticleSizeTest::kMaxSize, 19);
        // No point below 0.25 mm: nothing to tell at 0.075.
        AddCurveRow(siteB_, QStringLiteral("T-2"), QStringLiteral("2.00"), QStringLiteral("2.30"),
                    {{0.25, 30}, {2, 80}, {9.5, 100}});
        diagram_ = dynamic_cast<graph_::TGrainSizeAdditionCurve*>(graphs()->FindOrAddGraphOfKind(3));
        // A fatal failure in SetUp skips the test body, so the tests may use diagram_ and window_
        // without a check of their own.
        ASSERT_NE(diagram_, nullptr);
        ASSERT_TRUE(ShowGrainSizeAdditionCurveWindow(&owner_, diagram_));
        window_ = TGrainSizeAdditionCurveDialog::Instance();
        ASSERT_NE(window_, nullptr);
        window_->resize(1000, 520);
        window_->show();
        (void)QTest::qWaitForWindowExposed(window_);
        window_->FormActivate();
        // Comes last, so that neither the added rows nor the opening of the window counts as a
        // change in the tests.
        document()->SetModified(false);
    }
    void TearDown() override
    {
        // The window goes before owner_ and before the base TearDown. The QPointer is null if the
        // window has already gone or SetUp stopped early, and deleting null does nothing.
        delete window_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quarn::platform::setModalRunner(nullptr);
        DiagramTest::TearDown();
    }
    // The A1204 test is created on first use and shared by the rows after that. The cast gives
    // null if the manager holds another type under that key.
    organize::TParticleSizeTest* Test()
    {
        return dynamic_cast<organize::TParticleSizeTest*>(
            GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1204")));
    }
    // Adds one grain-size row for a new sample. The curve is a list of pairs, size in mm and
    // percentage passing. The sample id has to be set before RefreshFromSample, which reads the
    // sample through it, and the points are sorted once all are in.
    organize::TParticleSizeData* AddCurveRow(TSite* site, const QString& sample, const QString& top,
                                             const QString& bottom, const Curve& curve)
    {
        TSampleId* s = AddSample(site, sample, top, bottom);
        auto* row = static_cast<organize::TParticleSizeData*>(Test()->NewData());
        row->SetSampleId(s->GetId());
        row->RefreshFromSample();
        for (const auto& [size, percent] : curve)
            row->AddParticle(organize::TParticle(size, percent));
        row->SortParticles();
        return row;
    }
    // Asks the window for its current figure on every call instead of keeping a pointer. Null if
    // the current tab holds no curve figure.
    graph_::TGrainSizeAdditionCurveObject* Figure() const
    {
        return dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(window_->GetCurrentObject());
    }
    // Picks the item below the cell's current one from its drop-down.
    void NextItem(int col, int row)
    {
        TAdvStringGrid* sheet = window_->Sheet;
        sheet->setFocus();
        sheet->FocusCell(col, row);
        ASSERT_TRUE(sheet->ShowInplaceEdit());
        auto* combo = qobject_cast<QComboBox*>(sheet->InplaceEditor());
        ASSERT_NE(combo, nullptr);
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Return);
        sheet->HideInplaceEdit();
    }
    void TypeIntoCell(int col, int row, const QString& text)
    {
        TAdvStringGrid* grid = window_->Sheet;
        grid->setFocus();
        grid->FocusCell(col, row);
        // Finds the widget that should get the next key: the grid while no cell is being edited,
        // otherwise the editor or the widget it hands its focus to. It is asked again for every
        // key, because a key can open or close the editor.
        auto target = [grid]() -> QWidget* {
            QWidget* editor = grid->EditMode() ? grid->InplaceEditor() : nullptr;
            if (!editor)
                return grid;
            return editor->focusProxy() ? editor->focusProxy() : editor;
        };
        // A fresh edit replaces the text: the old one is selected first.
        if (!grid->EditMode())
            QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(target(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target(), Qt::Key_Delete);
        // The text is sent character by character so that target() is evaluated before each one; a
        // single keyClicks call would keep to the widget found at the start.
        for (const QChar ch : text)
            QTest::keyClicks(target(), QString(ch));
        QTest::keyClick(target(), Qt::Key_Return);
        grid->HideInplaceEdit();
    }
    // kind picks the radio button: 0 the selected curves, 1 all, 2 all with the selection marked.
    // With ok false the choice is still made but then cancelled.
    void ChooseExport(int kind, bool ok = true)
    {
        runner_.script([kind, ok](QDialog& dialog) {
            auto* select = dynamic_cast<TSelExportSheetDataDialog*>(&dialog);
            if (!select)
                return int(QDialog::Rejected);
            QRadioButton* radios[] = {select->SelectedRadio, select->AllRadio, select->AllWithSelectionRadio};
            // A radio button reacts inside its indicator and label, not over its whole width. The
            // click is aimed 6 pixels from the left edge, as the centre of a stretched button may
            // be blank.
            QTest::mouseClick(radios[kind], Qt::LeftButton, Qt::NoModifier, QPoint(6, radios[kind]->height() / 2));
            QTest::mouseClick(ok ? select->OkButton : select->CancelButton, Qt::LeftButton);
            return select->result();
        });
    }
    // The exported file's lines split at the separator.
    static std::vector<QStringList> ReadTable(const QString& path, const QString& separator)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = quarn::platform::fromCp932(file.readAll()).split(QStringLiteral("\r\n"));
        // The CRLF after the last line leaves an empty string behind: "a", CRLF, "b", CRLF splits
        // into three parts, of which two are lines.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        std::vector<QStringList> table;
        for (const QString& line : lines)
            table.push_back(line.split(separator));
        return table;
    }

    QWidget owner_;
    // A QPointer, because the window can be deleted from elsewhere; it then turns null instead of
    // dangling.
    QPointer<TGrainSizeAdditionCurveDialog> window_;
    quarn::platform::ScriptedModalRunner runner_;
    TSite* siteA_ = nullptr;
    TSite* siteB_ = nullptr;
    graph_::TGrainSizeAdditionCurve* diagram_ = nullptr;
};

TEST_F(GrainSizeSheetTest, RowsShowEachCurveOfTheFigure)
{
    TAdvStringGrid* sheet = window_->Sheet;
    ASSERT_EQ(sheet->ColCount(), 8);
    QStringList headers;
    for (int c = 0; c < sheet->ColCount(); ++c)
        headers << sheet->Cells(c, 0);
    EXPECT_EQ(headers, (QStringList{"☑", "地点・孔番", "深度", "データ名", "線種", "線色", "線幅", "記号"}));
    ASSERT_EQ(Figure()->GetDataCount(), 2);
    ASSERT_EQ(sheet->RowCount(), 3);
    graph_::TLineData* curve = Figure()->GetData(1);
    // Pen width is a step number, not millimetres: 6 shows as 1.0 in the sheet, and in the edit
    // test 3 is 0.25 and 4 is 0.35.
    curve->pen = quarn::TPenSet(6, 0x123456, quarn::TPenSet::StyleDot);
    curve->symbol = 12;  // outside the list: shown as ○
    curve->enable = false;
    // Marks the look as the user's own. Without it the activation below could put a layer's look
    // back over the values just set.
    curve->user = true;
    // Activation rebuilds the figure's curves: read them again after it.
    window_->FormActivate();
    curve = Figure()->GetData(1);
    EXPECT_EQ(sheet->Cells(1, 2), QStringLiteral("B-2"));
    EXPECT_EQ(sheet->Cells(2, 2), QStringLiteral("2.00～2.30"));
    EXPECT_EQ(sheet->Cells(3, 2), QStringLiteral("T-2"));
    EXPECT_EQ(sheet->Cells(4, 2), QStringLiteral("点線"));
    EXPECT_EQ(sheet->Colors(5, 2), 0x123456);
    EXPECT_EQ(sheet->Cells(6, 2), QStringLiteral("1.0"));
    EXPECT_EQ(sheet->Cells(7, 2), QStringLiteral("○"));
    // Starts as true, the opposite of what is expected, so a call that left it untouched would
    // show up.
    bool state = true;
    ASSERT_TRUE(sheet->GetCheckBoxState(0, 2, state));
    EXPECT_FALSE(state);
    EXPECT_FALSE(document()->IsModified()) << "filling is no change";

    // Closing writes back what the sheet shows, and that is the stored
    // look: nothing changes, the symbol outside the list becomes ○.
    window_->ApplySheet();
    EXPECT_EQ(curve->pen.Style, quarn::TPenSet::StyleDot);
    EXPECT_EQ(curve->pen.Width, 6);
    // The 12 was shown as ○, and ○ is symbol 1, so writing the sheet back stores 1. Style and
    // width come back as they were.
    EXPECT_EQ(curve->symbol.GetValue(), 1);
}

TEST_F(GrainSizeSheetTest, EveryEditIsStoredAndDrawnAndOnlyAChangeMarksTheDocument)
{
    TAdvStringGrid* sheet = window_->Sheet;
    graph_::TLineData* curve = Figure()->GetData(0);
    curve->pen = quarn::TPenSet(3, 0, quarn::TPenSet::StyleSolid);
    curve->symbol = 1;
    curve->enable = true;
    curve->user = true;
    window_->FormActivate();
    // The lambdas in the cases refer to this variable, so it must point at the rebuilt curve
    // before they run.
    curve = Figure()->GetData(0);
    document()->SetModified(false);

    struct Case {
        const char* what;
        std::function<void()> edit;
        std::function<bool()> stored;
        bool changes;
    };
    // The cases build on one another and run in this order: the second "upper 1" is no change just
    // because the first one stored it, and each NextItem steps on from the item set above.
    const Case cases[] = {
        {"box cleared by Space",
         [&] {
             sheet->setFocus();
             sheet->FocusCell(0, 1);
             QTest::keyClick(sheet, Qt::Key_Space);
         },
         [&] { return !curve->enable.GetValue(); }, true},
        {"name typed", [&] { TypeIntoCell(3, 1, QStringLiteral("upper 1")); },
         [&] { return curve->name.GetValue() == QStringLiteral("upper 1"); }, true},
        {"same name typed again", [&] { TypeIntoCell(3, 1, QStringLiteral("upper 1")); },
         [&] { return curve->name.GetValue() == QStringLiteral("upper 1"); }, false},
        {"style 実線 -> 破線", [&] { NextItem(4, 1); },
         [&] { return curve->pen.Style == quarn::TPenSet::StyleDash; }, true},
        {"width 0.25 -> 0.35", [&] { NextItem(6, 1); }, [&] { return curve->pen.Width == 4; }, true},
        {"symbol ○ -> □", [&] { NextItem(7, 1); }, [&] { return curve->symbol.GetValue() == 2; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document()->SetModified(false);
        // Drawing is checked against the count before the edit, not as an absolute number. One
        // flag covers both effects: an edit that changes the curve marks the document and redraws,
        // one that doesn't does neither.
        const int draws = window_->GetDrawCount();
        c.edit();
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(document()->IsModified(), c.changes);
        EXPECT_EQ(window_->GetDrawCount() > draws, c.changes);
    }
    // The look typed survives the next activation, which puts a layer's
    // look back only on curves the user never styled.
    window_->FormActivate();
    curve = Figure()->GetData(0);
    EXPECT_EQ(curve->pen.Style, quarn::TPenSet::StyleDash);
    EXPECT_EQ(curve->pen.Width, 4);
    EXPECT_EQ(curve->symbol.GetValue(), 2);
    EXPECT_EQ(sheet->Cells(7, 1), QStringLiteral("□"));
    // A row below the curves is no curve.
    EXPECT_EQ(window_->CurveOfRow(3), nullptr);
    EXPECT_EQ(window_->CurveOfRow(0), nullptr);
}

TEST_F(GrainSizeSheetTest, DoubleClickOnAColourCellOpensTheColourDialog)
{
    graph_::TLineData* curve = Figure()->GetData(0);
    curve->pen.Color = 0;
    curve->user = true;
    window_->FormActivate();
    curve = Figure()->GetData(0);
    TAdvStringGrid* sheet = window_->Sheet;
    struct Case {
        const char* what;
        int col;
        bool accept;
        bool opens;
        int32_t color;
        bool changes;
    };
    // The colour carries over from case to case: the third picks the colour stored by the second
    // and so must not mark the document. The last case opens no dialog and leaves its script
    // unused, so a case added after it could meet that stale script.
    const Case cases[] = {
        {"cancelled", 5, false, true, 0, false},
        {"curve colour", 5, true, true, 0x332211, true},
        {"same colour again", 5, true, true, 0x332211, false},
        {"style cell: no dialog", 4, true, false, 0x332211, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document()->SetModified(false);
        bool opened = false;
        runner_.script([&opened, &c](QDialog& dialog) {
            auto* colors = dynamic_cast<QColorDialog*>(&dialog);
            if (!colors)
                return int(QDialog::Rejected);
            opened = true;
            // Red goes into the low byte of the stored colour: red 0x11, green 0x22 and blue 0x33
            // are kept as 0x332211. The colour is set even in the cancelled case, which must then
            // leave 0 in place.
            colors->setCurrentColor(QColor(0x11, 0x22, 0x33));
            return int(c.accept ? QDialog::Accepted : QDialog::Rejected);
        });
        const QRect cell = sheet->CellRect(c.col, 1);
        // Mouse events of a scrolling widget arrive at its viewport, while CellRect is in the
        // sheet's coordinates, so the point is mapped over. Without that the click would be off by
        // the frame.
        QTest::mouseDClick(sheet->viewport(), Qt::LeftButton, {}, sheet->viewport()->mapFrom(sheet, cell.center()));
        // Closes an in-place editor the double click may have opened, so that it doesn't reach
        // into the next case.
        sheet->HideInplaceEdit();
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(curve->pen.Color, c.color);
        EXPECT_EQ(sheet->Colors(5, 1), c.color);
        EXPECT_EQ(document()->IsModified(), c.changes);
    }
}

TEST_F(GrainSizeSheetTest, PenBatchSetsEachRowsCurveBySite)
{
    struct Case {
        const char* what;
        bool apply;
        int styleA;
        int styleB;
        bool changes;
    };
    // Cancelled expects StyleDot for both curves, the style they start with. In the applied case B
    // expects 0, the style of a pen set to 線なし.
    const Case cases[] = {
        {"cancelled", false, quarn::TPenSet::StyleDot, quarn::TPenSet::StyleDot, false},
        {"styles per site", true, quarn::TPenSet::StyleDash, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both curves get the same starting look in each round, so the result of a case doesn't
        // depend on the one before.
        for (int i = 0; i < 2; ++i) {
            Figure()->GetData(i)->pen = quarn::TPenSet(1, 0x111111, quarn::TPenSet::StyleDot);
            Figure()->GetData(i)->symbol = 4;
            Figure()->GetData(i)->user = true;
        }
        window_->FormActivate();
        document()->SetModified(false);
        runner_.script([&c](QDialog& dialog) {
            auto* batch = dynamic_cast<TPenSymbolBatchDialog*>(&dialog);
            if (!batch)
                return int(QDialog::Rejected);
            // Line styles per site: B-1 dashed, B-2 no line.
            QTest::keyClick(batch->PenStyleGroup.Combo, Qt::Key_Up);
            // Row 1 of the list is B-1 and row 2 is B-2. The cells are filled in both cases, so
            // the cancelled one shows that the edits are dropped.
            batch->PenStyleGroup.List->SetCells(1, 1, QStringLiteral("破線"));
            batch->PenStyleGroup.List->SetCells(1, 2, QStringLiteral("線なし"));
            QTest::mouseClick(c.apply ? batch->ApplyButton : batch->CancelButton, Qt::LeftButton);
            return batch->result();
        });
        QTest::mouseClick(window_->BatchSetupButton, Qt::LeftButton);
        EXPECT_EQ(runner_.unscripted(), 0);
        // Fetched after the dialog has closed, as with any step that may rebuild the curves.
        graph_::TLineData* a = Figure()->GetData(0);
        graph_::TLineData* b = Figure()->GetData(1);
        EXPECT_EQ(a->pen.Style, c.styleA);
        EXPECT_EQ(b->pen.Style, c.styleB);
        EXPECT_EQ(document()->IsModified(), c.changes);
        if (c.apply) {
            // The rest from the standard: no layer for the samples.
            EXPECT_EQ(a->pen.Color, 0xD7B395);
            // Width and symbol started as 1 and 4 and the colour as 0x111111, so these values show
            // that applying replaces the whole look, even on curves marked as the user's own.
            EXPECT_EQ(a->pen.Width, 3);
            EXPECT_EQ(a->symbol.GetValue(), 1);
            // The sheet must show the new styles with no further activation in between.
            EXPECT_EQ(window_->Sheet->Cells(4, 1), QStringLiteral("破線"));
            EXPECT_EQ(window_->Sheet->Cells(4, 2), QStringLiteral("線なし"));
        }
    }
}

TEST_F(GrainSizeSheetTest, FilterBySiteLeavesThatSitesCurvesInTheSheet)
{
    // Check boxes, like radio buttons, react on indicator and label, so the click goes 6 pixels in
    // from the left edge.
    auto click = [](QAbstractButton* box) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    };
    // Closed unchanged: nothing stored, nothing drawn.
    runner_.script([](QDialog& dialog) {
        auto* choose = dynamic_cast<TGraphDataChooseDialog*>(&dialog);
        if (choose)
            QTest::mouseClick(choose->OkButton, Qt::LeftButton);
        return dialog.result();
    });
    // Kept for both halves of the test: the count must still be the same after the unchanged
    // dialog and be higher after the filter.
    int draws = window_->GetDrawCount();
    QTest::mouseClick(window_->ChooseButton, Qt::LeftButton);
    EXPECT_EQ(window_->GetDrawCount(), draws);
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(window_->Sheet->RowCount(), 3);

    runner_.script([&click](QDialog& dialog) {
        auto* choose = dynamic_cast<TGraphDataChooseDialog*>(&dialog);
        if (!choose)
            return int(QDialog::Rejected);
        click(choose->ChooseCheck);
        click(choose->ChooseBySiteCheck);
        // The first item of the site list is B-1, which is the site left in the sheet below.
        choose->SiteList->item(0)->setCheckState(Qt::Checked);
        QTest::mouseClick(choose->OkButton, Qt::LeftButton);
        return choose->result();
    });
    window_->meChoose->trigger();
    EXPECT_EQ(runner_.unscripted(), 0);
    ASSERT_EQ(Figure()->GetDataCount(), 1);
    // The header and one curve. The filter takes the other curve out of the figure itself, not
    // just out of the sheet.
    EXPECT_EQ(window_->Sheet->RowCount(), 2);
    EXPECT_EQ(window_->Sheet->Cells(1, 1), QStringLiteral("B-1"));
    EXPECT_GT(window_->GetDrawCount(), draws);
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(GrainSizeSheetTest, CurveExportWritesTheSieveSizesAndTheFinerPoints)
{
    // Clears the second curve's box, so that exporting the selected curves leaves T-1 alone.
    Figure()->GetData(1)->enable = false;
    window_->FormActivate();
    document()->SetModified(false);
    ASSERT_TRUE(window_->mfExport->isEnabled());
    struct Case {
        const char* what;
        const char* file;
        int kind;
        int lines;
        int cells;  // per line
        QString separator;
    };
    // Lines are 3 of heading, 13 sieves and 15 for finer points, 31 in all; marking the selection
    // adds one. Cells are one label column and two per curve: 3 for one curve, 5 for two. The
    // separator follows the file's extension, and .CSV in capitals counts as .csv.
    const Case cases[] = {
        {"selected only", "sel.csv", 0, 31, 3, QStringLiteral(",")},
        {"all", "all.txt", 1, 31, 5, QStringLiteral("\t")},
        {"all with selection", "mark.CSV", 2, 32, 5, QStringLiteral(",")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = tempPath(QString::fromLatin1(c.file));
        // Both answers are set before the menu item is triggered: the file name for the save
        // dialog and the radio button for the export choice.
        pelorum::test::messages().scriptFile(path);
        ChooseExport(c.kind);
        window_->mfExport->trigger();
        const std::vector<QStringList> table = ReadTable(path, c.separator);
        ASSERT_EQ(static_cast<int>(table.size()), c.lines);
        for (const QStringList& line : table)
            EXPECT_EQ(line.size(), c.cells);
        EXPECT_EQ(table[0].mid(0, 2), (QStringList{"試料番号", "T-1"}));
        EXPECT_EQ(table[1].mid(0, 2), (QStringList{"深度", "1.00～1.30"}));
        EXPECT_EQ(table[2].mid(1, 2), (QStringList{"粒径(mm)", "通過百分率(%)"}));
        // Sieves: above the 19 mm maximum empty, at it 100.0.
        const QStringList sizes{"75", "53", "37.5", "26.5", "19", "9.5", "4.75", "2", "0.850", "0.425", "0.250",
                                "0.106", "0.075"};
        for (int i = 0; i < sizes.size(); ++i)
            EXPECT_EQ(table[3 + i][1], sizes[i]) << i;
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(table[3 + i][2].isEmpty()) << i;
        EXPECT_EQ(table[7][2], QStringLiteral("100.0"));
        EXPECT_EQ(table[10][2], QStringLiteral("75.0"));
        EXPECT_EQ(table[15][2], QStringLiteral("20.0"));
        // Finer than 0.075 mm: the coarsest first.
        EXPECT_EQ(table[16].mid(1, 2), (QStringList{"0.01", "9.0"}));
        EXPECT_EQ(table[17].mid(1, 2), (QStringList{"0.005", "6.0"}));
        EXPECT_EQ(table[18].mid(1, 2), (QStringList{"0.001", "2.0"}));
        EXPECT_TRUE(table[19][1].isEmpty());
        if (c.kind != 0) {
            // The second curve: nothing at the last sieve, below its points.
            EXPECT_EQ(table[0][3], QStringLiteral("T-2"));
            EXPECT_EQ(table[8][4], QStringLiteral("100.0")) << "9.5 mm";
            // Below its first point, 30 % at 0.25 mm, the curve runs straight to zero: 30 × 0.106
            // / 0.25 = 12.72, written as 12.7.
            EXPECT_EQ(table[14][4], QStringLiteral("12.7")) << "0.106 mm, towards 0 below the first point";
            EXPECT_TRUE(table[15][4].isEmpty()) << "0.075 mm";
        }
        // contains on a QStringList compares whole cells, so a longer text with 選択 in it would
        // pass.
        for (const QStringList& line : table)
            EXPECT_FALSE(line.contains(QStringLiteral("選択")));
    }
    EXPECT_EQ(runner_.unscripted(), 0);
    EXPECT_FALSE(document()->IsModified()) << "an export changes nothing";

    // A cancelled choice writes nothing; a failed write says so.
    const QString skipped = tempPath(QStringLiteral("skipped.csv"));
    pelorum::test::messages().scriptFile(skipped);
    ChooseExport(1, false);
    window_->mfExport->trigger();
    EXPECT_FALSE(QFile::exists(skipped));
    {
        // A plain file with the name of the folder used below. Nothing can be created under
        // blocker/, so the write fails on every run. The inner block closes the file first.
        QFile blocker(tempPath(QStringLiteral("blocker")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // Emptied so that the failure text is the one message left to compare.
    pelorum::test::messages().clear();
    EXPECT_FALSE(window_->ExportCurves(tempPath(QStringLiteral("blocker/out.csv")), 1));
    EXPECT_EQ(pelorum::test::messages().texts(), QStringList{QStringLiteral("保存に失敗しました")});
}

TEST_F(GrainSizeSheetTest, ManyFinePointsStopAtTheTablesEnd)
{
    // Row 0 is the T-1 sample added first in SetUp; its own points are cleared so that the fine
    // ones below can be counted exactly.
    organize::TParticleSizeData* row = static_cast<organize::TParticleSizeData*>(Test()->GetData(0));
    row->ClearParticles();
    // 20 points finer than 0.075 mm: rows 16 to 30 take the coarsest 15.
    for (int i = 1; i <= 20; ++i)
        row->AddParticle(organize::TParticle(0.001 * i, i));
    row->AddParticle(organize::TParticle(2, 90));
    row->SortParticles();
    // The curves are rebuilt from the changed row; without this the export would still work on the
    // curves of the last activation.
    window_->FormActivate();
    const QString path = tempPath(QStringLiteral("fines.txt"));
    // Called directly with kind 1, all curves, so neither the choice dialog nor the file dialog
    // comes up.
    ASSERT_TRUE(window_->ExportCurves(path, 1));
    const std::vector<QStringList> table = ReadTable(path, QStringLiteral("\t"));
    // The table keeps its 31 lines however many fine points there are: from 0.020 down, 15 lines
    // reach 0.006, and the five finest points, 0.005 to 0.001, are left out.
    ASSERT_EQ(table.size(), 31u);
    EXPECT_EQ(table[16][1], QStringLiteral("0.02"));
    EXPECT_EQ(table[30][1], QStringLiteral("0.006"));
}

} // namespace
} // namespace diagramtest
