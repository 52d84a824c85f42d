// The data sheet of the symbol-series windows (depth distribution,
// dispersion, plasticity, sensitivity ratio) driven by real key and mouse
// events: its columns, the edits it takes or refuses, the symbols outside
// the list, the data export with its row choice and file types, the filter
// and the symbol batch through the window, the looks set there outliving
// the next activation and a reopen, and the document's modified mark,
// which only a change sets.

#include "diagram/Diagramtestsupport.h"

#include "diagram/Depthdiagramdata.h"
#include "diagram/Dispersiondiagramdata.h"
#include "diagram/Plasticitydiagramdata.h"
#include "diagram/Sensitivityratiodata.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "grid/Advstringgrid.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Uniaxialcompressiondata.h"
#include "platform/Codepage.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Diagramwindowhooks.h"
#include "platform/widgets/Modaldialog.h"
#include "sheet/Sheettextfile.h"
#include "strata/Stratagraphymanager.h"
#include "values/Numformat.h"
#include "windows/diagram/Depthdiagramdlg.h"
#include "windows/diagram/Diagramwindowsinstall.h"
#include "windows/diagram/Dispersiondiagramdlg.h"
#include "windows/diagram/Graphdatachoosedlg.h"
#include "windows/diagram/Plasticitydiagramdlg.h"
#include "windows/diagram/Selexportsheetdatadlg.h"
#include "windows/diagram/Sensitivityratiodlg.h"
#include "windows/diagram/Symbolbatchdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace diagramtest {
namespace {

using quarn::platform::ScriptedModalRunner;

// Clicks 6 pixels from the left edge at mid height, where the indicator of a check box or radio
// button sits. A click at the centre of a stretched widget could land beyond its label, and Qt
// would not take that as a click on the button.
void ClickBox(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

// Goes through a real mouse click instead of setting the state, so the grid's own hit test and
// change handling run. The column must hold a check box in that row.
void ClickCheckCell(TAdvStringGrid* grid, int col, int row)
{
    // The check box rectangle is derived from the cell's rectangle in grid coordinates, while the
    // click is sent to the viewport. Hence the mapFrom; without it the point would be off by the
    // viewport's offset inside the grid.
    const QRect rect = grid->CheckBoxRect(grid->CellRect(col, row));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, rect.center()));
}

// Types into the cell as a user does: the cell focused, the keys, Enter.
void TypeIntoCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    grid->setFocus();
    grid->FocusCell(col, row);
    // Looked up anew for each key. Before editing starts the grid itself receives the key; once an
    // in-place editor is open the keys must go to it, or to the widget it names as its focus
    // proxy. A target fetched once up front would keep sending to the grid.
    auto target = [grid]() -> QWidget* {
        QWidget* editor = grid->EditMode() ? grid->InplaceEditor() : nullptr;
        if (!editor)
            return grid;
        return editor->focusProxy() ? editor->focusProxy() : editor;
    };
    for (const QChar ch : text)
        QTest::keyClicks(target(), QString(ch));
    // Return goes to whichever widget is the target at that moment, normally the open editor,
    // which is how the text gets committed. The hide call after it leaves no editor open for the
    // checks that follow, even when the text was refused.
    QTest::keyClick(target(), Qt::Key_Return);
    grid->HideInplaceEdit();
}

// Reads row 0, the header row; data rows therefore start at 1, and sheet row r stands for figure
// item r - 1 in the tests below.
QStringList Headers(const TAdvStringGrid* grid)
{
    QStringList headers;
    for (int col = 0; col < grid->ColCount(); ++col)
        headers << grid->Cells(col, 0);
    return headers;
}

// Fixture with one site, six samples and their water contents and limits. The Open functions each
// build or find a diagram, show its window and pass it through Prepared, so a test starts with a
// filled sheet and an unmodified document. Dialogs are answered by scripts queued in runner_
// before the action that opens them.
class SeriesSheetTest : public DiagramTest {
protected:
    void SetUp() override
    {
        // Has to come before any Show call in the tests; TearDown undoes it with
        // ClearDiagramWindows.
        graph_::InstallDiagramWindows();
        // From here on modal dialogs are handed to the queued scripts instead of waiting for a
        // user, which would hang the test run.
        runner_.install();
        owner_ = std::make_unique<QWidget>();
        site_ = AddSite(QStringLiteral("No.1"));
        // Six different values, so a row shown or exported in the wrong place is noticed. The
        // first has three decimals to tell rounding from whole output: 33.701 shows as 33.7 in the
        // sensitivity sheet and becomes 33701 in the depth export.
        const char* water[] = {"33.701", "30.2", "41.5", "25.0", "28.4", "36.9"};
        for (int i = 0; i < 6; ++i) {
            // Sample i is named T-(i+1) and reaches from (i+1).00 to (i+1).45, so the first is T-1
            // at 1.00 to 1.45.
            TSampleId* sample = AddSample(site_, QStringLiteral("T-%1").arg(i + 1), QStringLiteral("%1.00").arg(i + 1),
                                          QStringLiteral("%1.45").arg(i + 1));
            samples_.push_back(sample);
            AddRow(QStringLiteral("A1203"), sample, {{QStringLiteral("water_content"), QString::fromLatin1(water[i])}});
            // The limits agree with each other: 50.0 - 20.0 = 30.0. With the first sample's water
            // content they give the liquidity index (33.701 - 20.0) / 30.0 = 0.4567 that the
            // sensitivity test expects.
            AddRow(QStringLiteral("A1205"), sample,
                   {{QStringLiteral("liquid_limit"), QStringLiteral("50.0")},
                    {QStringLiteral("plastic_limit"), QStringLiteral("20.0")},
                    {QStringLiteral("plasticity_index"), QStringLiteral("30.0")}});
        }
        // Called once after the loop, when all twelve rows are in place, so the windows opened
        // later find the complete data.
        GetCurrentTestDataManager()->Refresh();
    }
    void TearDown() override
    {
        // runner_ is a member and outlives this function only until the fixture is destroyed.
        // Taking it out here keeps the platform from holding a pointer to a dead runner.
        quarn::platform::setModalRunner(nullptr);
        owner_.reset();
        // Objects given to deleteLater are destroyed only when their deferred-delete event is
        // delivered, and no event loop runs here. Delivering the events now ends them before the
        // base class takes its own state down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quarn::platform::ClearDiagramWindows();
        DiagramTest::TearDown();
    }

    // The type must exist in the manager, as the result of the lookup is used directly. Ids are
    // asked for at run time, so no test depends on how they are numbered.
    int32_t ItemId(int32_t type) { return GetCurrentTestDataManager()->FindByType(type)->GetId(); }

    // A depth diagram of E50 (read from the water contents) with one figure
    // of six items whose top axis has the unit kN/m2.
    TDepthDiagramDialog* OpenDepth()
    {
        // Kept in depth_ so that the tests can reach the figure and its items beside the window.
        depth_ = graphs()->AddDepthDiagram(QStringLiteral("E50"));
        depth_->SetXData(test_data::ecTestDataType::deformation_modulus_e50, ItemId(4));
        auto figure = std::make_shared<graph_::TDepthDiagramObject>(depth_);
        figure->name = QStringLiteral("E50(1)");
        figure->sheet_tab = QStringLiteral("E50(1)");
        // Site, axis texts and data source are set before Refresh, which fills the figure from
        // them; the figure joins the diagram after that, already holding its six items.
        figure->SetSiteId(site_->GetId());
        // The top and bottom axes get different labels on purpose. A sheet or export that took the
        // bottom axis would show "E50 stored" and fail the header checks.
        figure->GetGraph()->horz_axis_scale.left_top_axis.label = QStringLiteral("E50 shown");
        figure->GetGraph()->horz_axis_scale.left_top_axis.unit = QStringLiteral("kN/m2");
        figure->GetGraph()->horz_axis_scale.right_bottom_axis.label = QStringLiteral("E50 stored");
        figure->Refresh();
        depth_->AddObject(figure);
        EXPECT_TRUE(ShowDepthDiagramWindow(owner_.get(), depth_));
        // Depth and dispersion windows are looked up by their diagram, whereas the plasticity and
        // sensitivity windows are reached through Instance().
        return Prepared(TDepthDiagramDialog::FindWindow(depth_));
    }
    TDispersionDiagramDialog* OpenDispersion()
    {
        // No figure is added by hand here, unlike in OpenDepth. The tests take whatever figure the
        // window has as its current object.
        auto* diagram = graphs()->AddDispersionDiagram(QStringLiteral("分散"));
        diagram->SetDataAdapters(test_data::ecTestDataType::water_content_ratio, ItemId(4),
                                 test_data::ecTestDataType::liquid_limit, ItemId(14));
        EXPECT_TRUE(ShowDispersionDiagramWindow(owner_.get(), diagram));
        return Prepared(TDispersionDiagramDialog::FindWindow(diagram));
    }
    TPlasticityDiagramDialog* OpenPlasticity()
    {
        EXPECT_TRUE(ShowPlasticityDiagramWindow(owner_.get(), graphs()->FindOrAddGraphOfKind(4)));
        return Prepared(TPlasticityDiagramDialog::Instance());
    }
    // The first sample gets an unconfined compression row: I_L 0.4567.
    TSensitivityRatioDialog* OpenSensitivity()
    {
        // NewData appends a row on each call, so calling this function twice in a test would give
        // the first sample two compression rows. Code that wants the window again without new data
        // must show it directly, as the reopen functions further down do.
        auto* test = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1216"));
        auto* row = dynamic_cast<organize::TUniaxialCompressionData*>(test->NewData());
        row->SetSampleId(samples_[0]->GetId());
        // Run after the sample id is set, since it is that sample the row is refreshed from.
        row->RefreshFromSample();
        // This value appears as "120" in the first value column of the sensitivity sheet. As the
        // other five samples have no such row, that sheet holds a single data row.
        row->SetNumber(5, 120.0);
        EXPECT_TRUE(ShowSensitivityRatioWindow(owner_.get(), graphs()->FindOrAddGraphOfKind(6)));
        return Prepared(TSensitivityRatioDialog::Instance());
    }
    // A null window is handed through, so the test's own ASSERT_NE reports it instead of a crash
    // here. The fixed size gives the cells a known area for the mouse events, and FormActivate
    // fills the sheet.
    template <typename Window> Window* Prepared(Window* window)
    {
        if (window) {
            window->resize(1000, 600);
            window->FormActivate();
        }
        // Must be last: adding diagrams and rows changes the document, and the tests want to see
        // only the marks set by their own edits.
        document()->SetModified(false);
        return window;
    }

    // Scripts the export-selection dialog: the radio of the kind and 保存.
    void ChooseExport(int kind)
    {
        // Only queues the script; the dialog appears later, when the export action is triggered.
        // That is why kind is captured by value: the parameter is gone by the time the script
        // runs.
        runner_.script([kind](QDialog& dialog) {
            auto* select = dynamic_cast<TSelExportSheetDataDialog*>(&dialog);
            // If some other dialog turns up in this place it is rejected, so the export ends
            // without a file and the test fails when it opens it.
            if (!select)
                return int(QDialog::Rejected);
            // The index is the kind used throughout these tests: 0 for the selected rows, 1 for
            // all rows, 2 for all rows with a leading column that marks the selected ones.
            QRadioButton* radios[] = {select->SelectedRadio, select->AllRadio, select->AllWithSelectionRadio};
            ClickBox(radios[kind]);
            QTest::mouseClick(select->OkButton, Qt::LeftButton);
            // The click on the button has already closed the dialog, so its real result is passed
            // on instead of one made up by the script.
            return select->result();
        });
    }

    ScriptedModalRunner runner_;
    std::unique_ptr<QWidget> owner_;
    TSite* site_ = nullptr;
    std::vector<TSampleId*> samples_;
    // Null until OpenDepth has run; tests that open another window must not use it.
    graph_::TDepthDiagram* depth_ = nullptr;
};

TEST_F(SeriesSheetTest, EachWindowsColumnsFollowTheTwoChecks)
{
    const QStringList lead{"☑", "地点・孔番", "深度", "データ名"};
    const QStringList look{"記号", "線色", "塗潰し色", "サイズ"};
    // Opening is a function so that a window is created in its own round of the loop, after the
    // one before it has been closed.
    struct Case {
        const char* window;
        std::function<TSymbolSeriesWindow*()> open;
        QStringList values;
    };
    const Case cases[] = {
        {"depth", [this] { return OpenDepth(); }, {"E50 shown"}},
        {"dispersion", [this] { return OpenDispersion(); }, {}},
        {"plasticity", [this] { return OpenPlasticity(); }, {"液性限界", "塑性指数"}},
        {"sensitivity", [this] { return OpenSensitivity(); },
         {"一軸圧縮強さ(平均)", "非排水せん断強さ", "自然含水比", "液性限界", "塑性限界", "塑性指数", "液性指数"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        TSymbolSeriesWindow* window = c.open();
        ASSERT_NE(window, nullptr);
        // As opened: no values, the individual settings from column 4.
        EXPECT_EQ(Headers(window->Sheet), lead + look);
        EXPECT_EQ(window->SymbolCol, 4);
        // An empty list stands for the dispersion window, whose column headers come from axis
        // labels the diagram itself sets. They are read from the figure, and the X label is
        // checked so that two empty texts cannot pass as equal.
        QStringList values = c.values;
        if (values.isEmpty()) {
            // X under the bottom axis's label, Y under the left axis's.
            auto* figure = static_cast<graph_::TDispersionDiagramObject*>(window->GetCurrentObject());
            values << figure->GetGraph()->horz_axis_scale.right_bottom_axis.label.GetValue()
                   << figure->GetGraph()->vert_axis_scale.left_top_axis.label.GetValue();
            EXPECT_FALSE(values.at(0).isEmpty());
        }
        // The value columns go in between the name and the settings, so the setting columns move
        // right. With the one value of the depth sheet the symbol column goes from 4 to 5 and the
        // size column from 7 to 8; with the seven of the sensitivity sheet they end at 11 and 14.
        ClickBox(window->ShowValueCheck);
        const QStringList withValues = lead + values + look;
        EXPECT_EQ(Headers(window->Sheet), withValues);
        EXPECT_EQ(window->SymbolCol, 4 + values.size());
        EXPECT_EQ(window->SizeCol, 7 + values.size());
        // This box starts checked, so the click hides the four settings. Their column numbers
        // become -1, and code using SymbolCol or SizeCol has to allow for that.
        ClickBox(window->ShowSymbolCheck);
        EXPECT_EQ(window->Sheet->ColCount(), 4 + values.size());
        EXPECT_EQ(window->SymbolCol, -1);
        EXPECT_EQ(window->SizeCol, -1);
        // Switching columns changes nothing in the document.
        EXPECT_FALSE(document()->IsModified());
        window->close();
    }
}

TEST_F(SeriesSheetTest, SizeCellTakesNumbersAndRefusesTheRest)
{
    TDepthDiagramDialog* window = OpenDepth();
    ASSERT_NE(window, nullptr);
    graph_::TSingleData* item = depth_->GetObject(0)->GetData(0);
    // Sizes are stored as whole hundredths: 200 shows as 2.00. Set behind the window's back, the
    // value reaches the sheet only through the FormActivate that follows.
    item->size = 200;
    window->FormActivate();
    const int col = window->SizeCol;
    ASSERT_EQ(window->Sheet->Cells(col, 1), QStringLiteral("2.00"));
    struct Case {
        const char* typed;
        int32_t stored;
        const char* shown;
        bool modified;
    };
    // The rounds build on one another. 0.125 is 12.5 hundredths and is rounded up to 13, shown as
    // 0.13; typing 0.13 next gives 13 again, so nothing changes and the document stays unmodified.
    // "abc" leaves the 1.50 of the round before.
    const Case cases[] = {
        {"1.5", 150, "1.50", true},
        {"abc", 150, "1.50", false},
        {"0.125", 13, "0.13", true},
        {"0.13", 13, "0.13", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared in each round, as a mark left by an accepted edit would hide whether the next
        // one sets it.
        document()->SetModified(false);
        TypeIntoCell(window->Sheet, col, 1, QString::fromLatin1(c.typed));
        EXPECT_EQ(item->size.GetValue(), c.stored);
        EXPECT_EQ(window->Sheet->Cells(col, 1), QString::fromLatin1(c.shown));
        EXPECT_EQ(document()->IsModified(), c.modified);
    }
    // A text that reaches the validation without being a number, or one so
    // large it cannot be stored, is refused: the cell shows the stored size.
    for (const char* text : {"abc", "", "1e300"}) {
        SCOPED_TRACE(text);
        window->Sheet->CommitEditorText(col, 1, QString::fromLatin1(text));
        EXPECT_EQ(item->size.GetValue(), 13);
        EXPECT_EQ(window->Sheet->Cells(col, 1), QStringLiteral("0.13"));
    }
    // Reading the sheet back keeps the stored size for such a cell.
    window->Sheet->SetCells(col, 1, QStringLiteral("abc"));
    document()->SetModified(false);
    // Switching the value columns first reads the sheet back into the items and then rebuilds it,
    // so the invalid text meets the read path here without having passed the commit step.
    ClickBox(window->ShowValueCheck);
    EXPECT_EQ(item->size.GetValue(), 13);
    EXPECT_FALSE(document()->IsModified());
    // Asks for SizeCol again: the value column has just been inserted, so the number kept in col
    // now belongs to a different column.
    EXPECT_EQ(window->Sheet->Cells(window->SizeCol, 1), QStringLiteral("0.13"));

    // The name column renames the item; the check box selects it.
    document()->SetModified(false);
    // Row 2 is item 1, because row 0 is the header. The name column stays at 3 whether or not the
    // values are shown.
    TypeIntoCell(window->Sheet, 3, 2, QStringLiteral("X"));
    EXPECT_EQ(depth_->GetObject(0)->GetData(1)->name.GetValue(), QStringLiteral("X"));
    EXPECT_TRUE(document()->IsModified());
    const bool before = depth_->GetObject(0)->GetData(2)->enable.GetValue();
    // The counter is compared before and after the click to prove that selecting an item also
    // redraws the figure, beyond storing the flag.
    const int draws = window->GetDrawCount();
    ClickCheckCell(window->Sheet, 0, 3);
    EXPECT_EQ(depth_->GetObject(0)->GetData(2)->enable.GetValue(), !before);
    EXPECT_GT(window->GetDrawCount(), draws);
}

TEST_F(SeriesSheetTest, EmptyFigureShowsOneDisabledRowAndHiddenSettingsComeBack)
{
    TDepthDiagramDialog* window = OpenDepth();
    ASSERT_NE(window, nullptr);
    // Settings typed, the four columns hidden and shown again: kept.
    TypeIntoCell(window->Sheet, window->SizeCol, 1, QStringLiteral("3"));
    ClickBox(window->ShowSymbolCheck);
    // Only the four lead columns are left, so the size typed above is no longer in the sheet. It
    // can come back only from the item, where it was stored as 300.
    EXPECT_EQ(window->Sheet->ColCount(), 4);
    ClickBox(window->ShowSymbolCheck);
    EXPECT_EQ(window->Sheet->Cells(window->SizeCol, 1), QStringLiteral("3.00"));
    EXPECT_EQ(depth_->GetObject(0)->GetData(0)->size.GetValue(), 300);

    // A figure whose filter lets nothing through: the header and one empty
    // row, disabled; nothing of it reaches the figure.
    TSite* other = AddSite(QStringLiteral("No.9"));
    graph_::TDepthDiagramObject* figure = depth_->GetObject(0);
    figure->choose = true;
    figure->sites.Add(other->GetId());
    window->FormActivate();
    ASSERT_EQ(figure->GetDataCount(), 0);
    EXPECT_EQ(window->Sheet->RowCount(), 2);
    EXPECT_FALSE(window->Sheet->isEnabled());
    EXPECT_EQ(window->Sheet->Cells(3, 1), QString());
    bool state = false;
    EXPECT_FALSE(window->Sheet->GetCheckBoxState(0, 1, state));
    // The empty row must not map to index 0, or an edit in it would be taken for one of the first
    // item.
    EXPECT_TRUE(quarn::IsNoValue(window->RowToDataIndex(1)));
    document()->SetModified(false);
    // Both ways in are tried on the empty row: committing a cell text and applying the sheet as a
    // whole. With no item behind the row, neither may touch the document.
    window->Sheet->CommitEditorText(window->SizeCol, 1, QStringLiteral("2"));
    window->ApplySheet();
    EXPECT_FALSE(document()->IsModified());
}

TEST_F(SeriesSheetTest, SymbolsOutsideTheListShowAndWriteBack)
{
    TDepthDiagramDialog* window = OpenDepth();
    ASSERT_NE(window, nullptr);
    // stored is the symbol put into the item, shown the text of its cell, back the symbol after
    // the sheet is read again.
    struct Case {
        int32_t stored;
        const char* shown;
        int32_t back;
    };
    // The read-back goes by the text in the cell: 12 and -3 both show ○ and come back as 1, while
    // 9 shows an empty cell and comes back as 0. 3 and 0 survive the round trip, so these two
    // leave the document unmodified.
    const Case cases[] = {{12, "○", 1}, {-3, "○", 1}, {9, "", 0}, {3, "◇", 3}, {0, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        graph_::TSingleData* item = depth_->GetObject(0)->GetData(0);
        item->symbol = c.stored;
        window->FormActivate();
        EXPECT_EQ(window->Sheet->Cells(window->SymbolCol, 1), QString::fromUtf8(c.shown));
        document()->SetModified(false);
        // No cell is edited; the click merely makes the window read its sheet back. It toggles the
        // value column each round, which is why SymbolCol is read from the window every time.
        ClickBox(window->ShowValueCheck);
        EXPECT_EQ(item->symbol.GetValue(), c.back);
        EXPECT_EQ(document()->IsModified(), c.back != c.stored);
    }
}

TEST_F(SeriesSheetTest, ExportWritesTheChosenRowsInTheFileType)
{
    TDepthDiagramDialog* window = OpenDepth();
    ASSERT_NE(window, nullptr);
    graph_::TDepthDiagramObject* figure = depth_->GetObject(0);
    ASSERT_EQ(figure->GetDataCount(), 6);
    // Items 1 and 4 are selected, the second and fifth rows. Neither is first or last, so an
    // export that cuts the list short or ignores the choice does not match.
    for (int i = 0; i < 6; ++i)
        figure->GetData(i)->enable = i == 1 || i == 4;
    figure->GetData(1)->name = QStringLiteral("T,2");
    window->FormActivate();
    // The sheet and the export show E50 times 1000 under kN/m2: the stored
    // value is in MN/m².
    ClickBox(window->ShowValueCheck);
    // Row 2 is the second item, with water content 30.2: 30.2 times 1000 gives 30200.
    EXPECT_EQ(window->Sheet->Cells(4, 2), QStringLiteral("30200"));
    document()->SetModified(false);

    const QStringList names{"T-1", "T,2", "T-3", "T-4", "T-5", "T-6"};
    const QStringList stored{"33701", "30200", "41500", "25000", "28400", "36900"};
    // The file's lines for a kind and separator: a name holding the comma
    // is quoted in a comma file and bare in a tab file.
    auto expected = [&](int kind, QChar separator) {
        // The value column under the plotted (top) axis's label and unit,
        // never the hidden bottom axis's.
        QStringList header{"地点・孔番", "深度", "データ名・試料番号", "E50 shown (kN/m2)"};
        if (kind == 2)
            header.prepend(QStringLiteral("選択"));
        QStringList lines{header.join(separator)};
        for (int i = 0; i < 6; ++i) {
            const bool selected = i == 1 || i == 4;
            if (kind == 0 && !selected)
                continue;
            QString name = names.at(i);
            if (separator == u',' && name.contains(u','))
                name = u'"' + name + u'"';
            // One call to arg fills both places, since QString replaces every occurrence of the
            // lowest-numbered marker: for i = 1 the text is 2.00～2.45.
            QStringList cells{"No.1", QStringLiteral("%1.00～%1.45").arg(i + 1), name, stored.at(i)};
            if (kind == 2)
                cells.prepend(selected ? QStringLiteral("選択") : QString());
            lines << cells.join(separator);
        }
        return lines;
    };
    struct Case {
        int kind;
        const char* file;
        QChar separator;
        int lines;
    };
    // The ending decides the separator whatever its letter case: csv and CSV give commas, TXT and
    // text give tabs. Three lines are the header and the two selected rows, seven the header and
    // all six.
    const Case cases[] = {
        {0, "shown.csv", u',', 3},
        {0, "shown.CSV", u',', 3},
        {2, "all.TXT", u'\t', 7},
        {1, "all.text", u'\t', 7},
        {2, "marked.csv", u',', 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = tempPath(QString::fromLatin1(c.file));
        // The file name and the dialog choice must both be queued before the trigger, as the
        // export runs through both prompts before trigger returns.
        pelorum::test::messages().scriptFile(path);
        ChooseExport(c.kind);
        window->mfExport->trigger();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = expected(c.kind, c.separator);
        // Checks the helper itself: a mistake in expected() that dropped rows would otherwise be
        // compared with an export making the same mistake.
        EXPECT_EQ(lines.size(), c.lines);
        // Compares raw bytes, so the character encoding and the line ends count as well as the
        // text.
        EXPECT_EQ(file.readAll(), quarn::TextLinesFileBytes(lines.join(u'\n')));
    }
    EXPECT_FALSE(document()->IsModified());
    // Zero means that no dialog appeared without a script waiting for it.
    EXPECT_EQ(runner_.unscripted(), 0);

    // The next dialog opens with the last choice; cancelling it writes
    // nothing.
    const QString skipped = tempPath(QStringLiteral("skipped.csv"));
    pelorum::test::messages().scriptFile(skipped);
    // Stays -1 if the script never runs, which keeps a missing dialog apart from the three valid
    // kinds.
    int offered = -1;
    runner_.script([&offered](QDialog& dialog) {
        auto* select = static_cast<TSelExportSheetDataDialog*>(&dialog);
        offered = select->AllRadio->isChecked() ? 1 : select->AllWithSelectionRadio->isChecked() ? 2 : 0;
        // Picks another kind before cancelling. The remembered kind must still be 2, the choice of
        // the last completed export, and not the 0 clicked here.
        ClickBox(select->SelectedRadio);
        QTest::mouseClick(select->CancelButton, Qt::LeftButton);
        return select->result();
    });
    window->mfExport->trigger();
    EXPECT_EQ(offered, 2);
    EXPECT_FALSE(QFile::exists(skipped));
    EXPECT_EQ(TSelExportSheetDataDialog::RememberedKind(), 2);

    // A write that fails says so: the folder named is a file.
    QFile blocker(tempPath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Empties the recorded messages, so the last text checked below comes from this export.
    pelorum::test::messages().clear();
    pelorum::test::messages().scriptFile(tempPath(QStringLiteral("blocker/out.csv")));
    ChooseExport(0);
    window->mfExport->trigger();
    ASSERT_FALSE(pelorum::test::messages().texts().isEmpty());
    EXPECT_EQ(pelorum::test::messages().texts().last(), QStringLiteral("保存に失敗しました"));
}

// Every window's export names every column, whatever the figure's axis
// labels: the value columns take the plotted axes' labels with their units,
// or the item's name where a label was cleared.
TEST_F(SeriesSheetTest, ExportHasAHeaderOverEveryColumn)
{
    struct Case {
        const char* window;
        std::function<TSymbolSeriesWindow*()> open;
        QStringList values;
        QStringList unlabelled; // after the axis labels are cleared; none: not tried
    };
    // Clears the labels of all four axes but leaves their units. That is why the fallback headers
    // still end in a unit, as in "変形係数E50 (kN/m2)".
    auto clear = [](quarn::graph::TBasicGraph* graph) {
        for (quarn::graph::TAxisScale* scale : {&graph->horz_axis_scale, &graph->vert_axis_scale})
            for (quarn::graph::TAxis* axis : {&scale->left_top_axis, &scale->right_bottom_axis})
                axis->label = QString();
    };
    const Case cases[] = {
        {"depth", [this] { return OpenDepth(); }, {"E50 shown (kN/m2)"}, {"変形係数E50 (kN/m2)"}},
        // As drawn: "w_n" shows as w with a subscript n.
        {"dispersion",
         [this] { return OpenDispersion(); },
         {"含水比 wn (%)", "液性限界 wL (%)"},
         {"含水比 (%)", "液性限界 (%)"}},
        {"plasticity", [this] { return OpenPlasticity(); }, {"液性限界", "塑性指数"}, {}},
        {"sensitivity", [this] { return OpenSensitivity(); }, {"液性指数", "非排水せん断強さ"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        TSymbolSeriesWindow* window = c.open();
        ASSERT_NE(window, nullptr);
        // Uses kind 2, so the mark column leads the header. The value columns are switched off in
        // the sheet at this point, yet the file must contain them.
        auto expectHeader = [&](const QStringList& values, const QString& file) {
            const QString path = tempPath(file);
            pelorum::test::messages().scriptFile(path);
            ChooseExport(2);
            window->mfExport->trigger();
            QFile written(path);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            const QStringList header = QStringList({"選択", "地点・孔番", "深度", "データ名・試料番号"}) + values;
            const QByteArray bytes = written.readAll();
            // Only the beginning of the file is compared, as the rows are covered by other tests.
            // On a mismatch the first line is decoded and printed, since the raw bytes would be
            // hard to read in the log.
            EXPECT_TRUE(bytes.startsWith(quarn::TextLinesFileBytes(header.join(u','))))
                << quarn::platform::decodeBytes(bytes.left(bytes.indexOf('\r')), quarn::platform::Codepage::Cp932)
                       .toStdString();
        };
        expectHeader(c.values, QStringLiteral("%1.csv").arg(QString::fromLatin1(c.window)));
        if (!c.unlabelled.isEmpty()) {
            graph_::TDoBasicGraphObject* figure = window->GetCurrentObject();
            // The current object comes as the common base type, so the graph is reached through
            // the concrete figure. A cast to the wrong kind gives null and is skipped; just the
            // depth and dispersion cases have fallback headers to try.
            if (auto* depth = dynamic_cast<graph_::TDepthDiagramObject*>(figure))
                clear(depth->GetGraph());
            if (auto* dispersion = dynamic_cast<graph_::TDispersionDiagramObject*>(figure))
                clear(dispersion->GetGraph());
            expectHeader(c.unlabelled, QStringLiteral("%1-unlabelled.csv").arg(QString::fromLatin1(c.window)));
        }
        window->close();
    }
}

TEST_F(SeriesSheetTest, SensitivityShowsRoundedValuesAndExportsThemWhole)
{
    TSensitivityRatioDialog* window = OpenSensitivity();
    ASSERT_NE(window, nullptr);
    ClickBox(window->ShowValueCheck);
    // The header and one row: of the six samples just T-1 has a compression test.
    ASSERT_EQ(window->Sheet->RowCount(), 2);
    // With the values shown, columns 4 to 10 run from the compressive strength to the liquidity
    // index. 33.701 is cut to 33.7 and the index 0.4567 to 0.5 for display.
    EXPECT_EQ(window->Sheet->Cells(4, 1), QStringLiteral("120"));
    EXPECT_EQ(window->Sheet->Cells(6, 1), QStringLiteral("33.7"));
    EXPECT_EQ(window->Sheet->Cells(7, 1), QStringLiteral("50.0"));
    EXPECT_EQ(window->Sheet->Cells(10, 1), QStringLiteral("0.5"));
    EXPECT_EQ(window->Sheet->Cells(window->SymbolCol, 1), QStringLiteral("○"));

    const QString path = tempPath(QStringLiteral("points.csv"));
    pelorum::test::messages().scriptFile(path);
    ChooseExport(1);
    window->mfExport->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto* figure = static_cast<graph_::TSensitivityRatioObject*>(window->GetCurrentObject());
    // The strength is formatted from the figure's own point, so this test fixes how the number is
    // written and leaves its calculation aside. The file has two value columns, the plotted ones,
    // where the sheet has seven.
    const QString su = quarn::FormatFloatDecimals(figure->GetData(0)->sL.GetValue(), -1, true);
    EXPECT_EQ(file.readAll(),
              quarn::TextLinesFileBytes(QStringLiteral("地点・孔番,深度,データ名・試料番号,液性指数,非排水せん断強さ\n"
                                                       "No.1,1.00～1.45,T-1,0.4567,") +
                                        su));
}

TEST_F(SeriesSheetTest, FilterAndBatchStoreOnlyWhatChanges)
{
    TPlasticityDiagramDialog* window = OpenPlasticity();
    ASSERT_NE(window, nullptr);
    auto* figure = static_cast<graph_::TPlasticityDiagramObject*>(window->GetCurrentObject());
    ASSERT_EQ(figure->GetDataCount(), 6);

    // The filter closed with 設定 but unchanged: no store, no redraw.
    runner_.script([](QDialog& dialog) {
        auto* choose = static_cast<TGraphDataChooseDialog*>(&dialog);
        QTest::mouseClick(choose->OkButton, Qt::LeftButton);
        return choose->result();
    });
    // Taken after opening, so that redraws made while the window was prepared do not count.
    int draws = window->GetDrawCount();
    QTest::mouseClick(window->ChooseButton, Qt::LeftButton);
    EXPECT_EQ(window->GetDrawCount(), draws);
    EXPECT_FALSE(document()->IsModified());

    // On, by site: the figure keeps the site's points and is drawn again.
    runner_.script([](QDialog& dialog) {
        auto* choose = static_cast<TGraphDataChooseDialog*>(&dialog);
        ClickBox(choose->ChooseCheck);
        ClickBox(choose->ChooseBySiteCheck);
        // The first entry is No.1, the one site the fixture creates.
        choose->SiteList->item(0)->setCheckState(Qt::Checked);
        QTest::mouseClick(choose->OkButton, Qt::LeftButton);
        return choose->result();
    });
    QTest::mouseClick(window->ChooseButton, Qt::LeftButton);
    EXPECT_TRUE(figure->choose.GetValue());
    ASSERT_EQ(figure->sites.GetCount(), 1);
    EXPECT_EQ(figure->sites.GetIdAt(0), site_->GetId());
    // All six samples belong to the chosen site, so the count does not change. The filter settings
    // themselves did, which is enough for a redraw and the modified mark.
    EXPECT_EQ(figure->GetDataCount(), 6);
    EXPECT_GT(window->GetDrawCount(), draws);
    EXPECT_TRUE(document()->IsModified());

    // The batch by site: the site's size 0 becomes 1500, symbol □.
    document()->SetModified(false);
    runner_.script([](QDialog& dialog) {
        auto* batch = static_cast<TSymbolBatchDialog*>(&dialog);
        // Both bases from 層区分 to 地点・孔番 by the keyboard.
        for (QComboBox* combo : {batch->SymbolGroup.Combo, batch->SymbolSizeGroup.Combo})
            QTest::keyClick(combo, Qt::Key_Up);
        // Row 1 is the first group under the list's header, here the site. The cells are filled
        // after the combo boxes were moved, because the rows belong to the chosen basis.
        batch->SymbolGroup.List->SetCells(1, 1, QStringLiteral("□"));
        batch->SymbolSizeGroup.List->SetCells(1, 1, QStringLiteral("0"));
        QTest::mouseClick(batch->ApplyButton, Qt::LeftButton);
        return batch->result();
    });
    QTest::mouseClick(window->BatchSetupButton, Qt::LeftButton);
    // The style of the one site must reach all of its points: symbol □ is stored as 2, and size
    // 1500 shows as 15.00 in the sheet.
    for (int i = 0; i < figure->GetDataCount(); ++i) {
        EXPECT_EQ(figure->GetPoint(i).symbol.GetValue(), 2);
        EXPECT_EQ(figure->GetPoint(i).size.GetValue(), 1500);
    }
    EXPECT_EQ(window->Sheet->Cells(window->SymbolCol, 1), QStringLiteral("□"));
    EXPECT_EQ(window->Sheet->Cells(window->SizeCol, 1), QStringLiteral("15.00"));
    EXPECT_TRUE(document()->IsModified());

    // Cancelled: nothing stored.
    document()->SetModified(false);
    runner_.script([](QDialog& dialog) {
        QTest::mouseClick(static_cast<TSymbolBatchDialog*>(&dialog)->CancelButton, Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(window->BatchSetupButton, Qt::LeftButton);
    // Still the size from the applied batch, so cancelling neither stores anything nor rolls the
    // earlier change back.
    EXPECT_EQ(figure->GetPoint(0).size.GetValue(), 1500);
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(SeriesSheetTest, ColourCellsTakeTheChosenColour)
{
    TDepthDiagramDialog* window = OpenDepth();
    ASSERT_NE(window, nullptr);
    graph_::TSingleData* item = depth_->GetObject(0)->GetData(1);
    struct Case {
        int col;
        bool accept;
        int32_t pen;
        int32_t fill;
    };
    const int32_t pen = item->pen.Color;
    const int32_t fill = item->fill_color.GetValue();
    // The rounds follow on from each other. The first cancels and expects the original colours,
    // the second changes the pen, and the third expects that pen to be kept while the fill
    // changes.
    const Case cases[] = {
        {window->PenColorCol, false, pen, fill},
        {window->PenColorCol, true, 0x332211, fill},
        {window->FillColorCol, true, 0x332211, 0x332211},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        document()->SetModified(false);
        runner_.script([&c](QDialog& dialog) {
            auto* colors = dynamic_cast<QColorDialog*>(&dialog);
            if (!colors)
                return int(QDialog::Rejected);
            // Stored colours have red in the lowest byte, so red 0x11, green 0x22, blue 0x33 is
            // 0x332211.
            colors->setCurrentColor(QColor(0x11, 0x22, 0x33));
            return int(c.accept ? QDialog::Accepted : QDialog::Rejected);
        });
        // Row 2 is item 1. The double click opens the colour dialog and returns once the script
        // has answered it, so the checks can follow directly.
        const QRect cell = window->Sheet->CellRect(c.col, 2);
        QTest::mouseDClick(window->Sheet->viewport(), Qt::LeftButton, {},
                           window->Sheet->viewport()->mapFrom(window->Sheet, cell.center()));
        window->Sheet->HideInplaceEdit();
        EXPECT_EQ(item->pen.Color, c.pen);
        EXPECT_EQ(item->fill_color.GetValue(), c.fill);
        // The cell is painted in the stored colour, so a stale sheet is noticed even when the item
        // is right.
        EXPECT_EQ(window->Sheet->Colors(c.col, 2), c.col == window->PenColorCol ? c.pen : c.fill);
        EXPECT_EQ(document()->IsModified(), c.accept);
    }
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(SeriesSheetTest, DispersionExchangesItsAxesOnlyOnYes)
{
    TDispersionDiagramDialog* window = OpenDispersion();
    ASSERT_NE(window, nullptr);
    auto* diagram = static_cast<graph_::TDispersionDiagram*>(window->GetDiagram());
    ClickBox(window->ShowValueCheck);
    const QStringList before = Headers(window->Sheet);
    const QString x = window->Sheet->Cells(4, 1);
    const QString y = window->Sheet->Cells(5, 1);
    ASSERT_FALSE(x.isEmpty());
    // If both columns showed the same text, an exchange could not be seen in the sheet.
    ASSERT_NE(x, y);
    const int draws = window->GetDrawCount();

    pelorum::test::messages().clear();
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled.
    pelorum::test::messages().scriptAnswer(quarn::platform::Answer::No);
    QTest::mouseClick(window->FlipXYButton, Qt::LeftButton);
    EXPECT_EQ(pelorum::test::messages().texts(), QStringList{QStringLiteral("X軸とY軸のデータを交換します")});
    EXPECT_EQ(diagram->x_adapter.GetDataType(), test_data::ecTestDataType::water_content_ratio);
    // A refused exchange must leave no trace: same adapters, no redraw, no modified mark.
    EXPECT_EQ(window->GetDrawCount(), draws);
    EXPECT_FALSE(document()->IsModified());

    // Yes: the sheet's value columns follow at once; twice restores.
    pelorum::test::messages().scriptAnswer(quarn::platform::Answer::Yes);
    // Goes through the menu action this time, where the other two exchanges use the button, so
    // both ways to the command are covered.
    window->msFlipXY->trigger();
    EXPECT_EQ(diagram->x_adapter.GetDataType(), test_data::ecTestDataType::liquid_limit);
    EXPECT_EQ(window->Sheet->Cells(4, 1), y);
    EXPECT_EQ(window->Sheet->Cells(5, 1), x);
    // The headers move with the values: column 4 now carries what stood over column 5 before.
    EXPECT_EQ(window->Sheet->Cells(4, 0), before.at(5));
    EXPECT_GT(window->GetDrawCount(), draws);
    EXPECT_TRUE(document()->IsModified());
    pelorum::test::messages().scriptAnswer(quarn::platform::Answer::Yes);
    QTest::mouseClick(window->FlipXYButton, Qt::LeftButton);
    // A second exchange brings back the headers and values of the start, so nothing is lost on the
    // way.
    EXPECT_EQ(Headers(window->Sheet), before);
    EXPECT_EQ(window->Sheet->Cells(4, 1), x);
}

// What the sheet and the symbol batch set on an item is the user's own: the
// window's next activation rebuilds the figure's items and must not put the
// layer's style back over it, nor must a save and a reopen.
TEST_F(SeriesSheetTest, SheetAndBatchStylesOutliveActivationAndReopen)
{
    // The first sample in a layer whose style differs from every edit.
    TLayer* clay = GetCurrentStratagraphyManager()->FindOrAddLayerByName(QStringLiteral("粘土"));
    // Symbol 1 shows as ○ and the pen colour as 0x0000FF. The edits below use □, ◇ and 0x332211,
    // so a layer style put back over them would show up at once.
    clay->SetDefaultSymbol(1);
    clay->SetDefaultPen({2, 0x0000FF, 1});
    samples_[0]->SetLayerId(clay->GetId());
    // The layer was assigned after SetUp had refreshed the data, so another refresh is needed
    // before the windows are opened.
    GetCurrentTestDataManager()->Refresh();
    struct Case {
        const char* window;
        std::function<TSymbolSeriesWindow*()> open;
        // Shows the diagram that is already in the document. Calling the open function again would
        // add a second diagram for depth and dispersion, and another compression row for
        // sensitivity.
        std::function<TSymbolSeriesWindow*()> reopen;
    };
    const Case cases[] = {
        {"depth", [this] { return OpenDepth(); },
         [this] {
             auto* diagram = graphs()->FindByName(QStringLiteral("E50"));
             EXPECT_TRUE(ShowDepthDiagramWindow(owner_.get(), diagram));
             return Prepared(TDepthDiagramDialog::FindWindow(diagram));
         }},
        {"dispersion", [this] { return OpenDispersion(); },
         [this] {
             auto* diagram = graphs()->FindByName(QStringLiteral("分散"));
             EXPECT_TRUE(ShowDispersionDiagramWindow(owner_.get(), diagram));
             return Prepared(TDispersionDiagramDialog::FindWindow(diagram));
         }},
        {"plasticity", [this] { return OpenPlasticity(); },
         [this] {
             EXPECT_TRUE(ShowPlasticityDiagramWindow(owner_.get(), graphs()->FindOrAddGraphOfKind(4)));
             return Prepared(TPlasticityDiagramDialog::Instance());
         }},
        {"sensitivity", [this] { return OpenSensitivity(); },
         [this] {
             EXPECT_TRUE(ShowSensitivityRatioWindow(owner_.get(), graphs()->FindOrAddGraphOfKind(6)));
             return Prepared(TSensitivityRatioDialog::Instance());
         }},
    };
    // Looks at row 1, the item of the first sample, which is the one given the layer.
    const auto expectLook = [](TSymbolSeriesWindow* window, const QString& symbol, int32_t pen) {
        EXPECT_EQ(window->Sheet->Cells(window->SymbolCol, 1), symbol);
        EXPECT_EQ(window->Sheet->Colors(window->PenColorCol, 1), pen);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        TSymbolSeriesWindow* window = c.open();
        ASSERT_NE(window, nullptr);
        ASSERT_GE(window->Sheet->RowCount(), 2);
        // As the layer gives it.
        expectLook(window, QStringLiteral("○"), 0x0000FF);

        // The symbol through the batch by site.
        runner_.script([](QDialog& dialog) {
            auto* batch = static_cast<TSymbolBatchDialog*>(&dialog);
            QTest::keyClick(batch->SymbolGroup.Combo, Qt::Key_Up);
            batch->SymbolGroup.List->SetCells(1, 1, QStringLiteral("□"));
            QTest::mouseClick(batch->ApplyButton, Qt::LeftButton);
            return batch->result();
        });
        QTest::mouseClick(window->BatchSetupButton, Qt::LeftButton);
        // Recorded instead of fixed in advance: here the batch is asked about the symbol, and the
        // pen only has to be the same after the activation as before it.
        const int32_t batchPen = window->Sheet->Colors(window->PenColorCol, 1);
        // The activation is the real trial, as it rebuilds the items; the look is checked after
        // it, not straight after the edit.
        window->FormActivate();
        expectLook(window, QStringLiteral("□"), batchPen);

        // The symbol from the cell's drop-down, the pen colour from the
        // colour dialog on a double click, the size typed in.
        TAdvStringGrid* sheet = window->Sheet;
        sheet->setFocus();
        sheet->FocusCell(window->SymbolCol, 1);
        ASSERT_TRUE(sheet->ShowInplaceEdit());
        auto* combo = qobject_cast<QComboBox*>(sheet->InplaceEditor());
        ASSERT_NE(combo, nullptr);
        const int target = combo->findText(QStringLiteral("◇"));
        ASSERT_GE(target, 0);
        // Moves one entry per key, as a user would, up or down depending on which side of the
        // target the current entry lies. Return then commits the choice.
        while (combo->currentIndex() != target)
            QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(combo, Qt::Key_Return);
        sheet->HideInplaceEdit();
        runner_.script([](QDialog& dialog) {
            auto* colors = dynamic_cast<QColorDialog*>(&dialog);
            if (!colors)
                return int(QDialog::Rejected);
            colors->setCurrentColor(QColor(0x11, 0x22, 0x33));
            return int(QDialog::Accepted);
        });
        const QRect cell = sheet->CellRect(window->PenColorCol, 1);
        QTest::mouseDClick(sheet->viewport(), Qt::LeftButton, {}, sheet->viewport()->mapFrom(sheet, cell.center()));
        sheet->HideInplaceEdit();
        TypeIntoCell(sheet, window->SizeCol, 1, QStringLiteral("7.5"));
        window->FormActivate();
        expectLook(window, QStringLiteral("◇"), 0x332211);
        EXPECT_EQ(sheet->Cells(window->SizeCol, 1), QStringLiteral("7.50"));
        window->close();
    }
    EXPECT_EQ(runner_.unscripted(), 0);
    // Delivers pending deletions while the document the windows were opened on is still there, so
    // none of them is left over when it is replaced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(SaveAndReopen());
    // A second loop after one common save, so the styles of all four diagrams have to come out of
    // the same file. The diagrams are looked up afresh, not through pointers kept from before the
    // reopen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        TSymbolSeriesWindow* window = c.reopen();
        ASSERT_NE(window, nullptr);
        ASSERT_GE(window->Sheet->RowCount(), 2);
        expectLook(window, QStringLiteral("◇"), 0x332211);
        EXPECT_EQ(window->Sheet->Cells(window->SizeCol, 1), QStringLiteral("7.50"));
        window->close();
    }
}

// The non-plastic marker is no number in any sheet: the chart, the
// dispersion diagram and the sensitivity diagram show "NP".
TEST_F(SeriesSheetTest, TheNonPlasticMarkerShowsAsNpInTheSheets)
{
    organize::TBasicTest* limits = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1205")).get();
    ASSERT_NE(limits, nullptr);
    organize::TBasicData* row = limits->FindDataOfSample(samples_[0]->GetId());
    ASSERT_NE(row, nullptr);
    // Writes the marker -1.0 into all three limit values of T-1. The other samples keep theirs, so
    // T-2 serves as the comparison.
    for (const char* key : {"liquid_limit", "plastic_limit", "plasticity_index"})
        row->SetValueText(row->FindValueIndex(QString::fromLatin1(key)), QStringLiteral("-1.0"));
    // The rows were changed directly, so the data is refreshed before a window reads it.
    GetCurrentTestDataManager()->Refresh();
    // Finds a row by the name in column 3, so the checks do not rely on where the sheet puts a
    // sample. Returns -1 when the name is absent; row 0 is skipped as the header.
    const auto rowOf = [](TSymbolSeriesWindow* window, const QString& name) {
        for (int r = 1; r < window->Sheet->RowCount(); ++r) {
            if (window->Sheet->Cells(3, r) == name)
                return r;
        }
        return -1;
    };

    TPlasticityDiagramDialog* plasticity = OpenPlasticity();
    ASSERT_NE(plasticity, nullptr);
    ClickBox(plasticity->ShowValueCheck);
    int r = rowOf(plasticity, QStringLiteral("T-1"));
    ASSERT_GT(r, 0);
    EXPECT_EQ(plasticity->Sheet->Cells(4, r), QStringLiteral("NP"));
    EXPECT_EQ(plasticity->Sheet->Cells(5, r), QStringLiteral("NP"));
    // An ordinary value keeps its number format: 50.0 in this sheet, 50 in the dispersion sheet
    // below.
    EXPECT_EQ(plasticity->Sheet->Cells(4, rowOf(plasticity, QStringLiteral("T-2"))), QStringLiteral("50.0"));
    plasticity->close();

    TDispersionDiagramDialog* dispersion = OpenDispersion();
    ASSERT_NE(dispersion, nullptr);
    ClickBox(dispersion->ShowValueCheck);
    r = rowOf(dispersion, QStringLiteral("T-1"));
    ASSERT_GT(r, 0);
    // Column 5 is the Y value, the liquid limit. Column 4 holds the water content, which the
    // marker does not concern.
    EXPECT_EQ(dispersion->Sheet->Cells(5, r), QStringLiteral("NP"));
    EXPECT_EQ(dispersion->Sheet->Cells(5, rowOf(dispersion, QStringLiteral("T-2"))), QStringLiteral("50"));
    dispersion->close();

    TSensitivityRatioDialog* sensitivity = OpenSensitivity();
    ASSERT_NE(sensitivity, nullptr);
    ClickBox(sensitivity->ShowValueCheck);
    r = rowOf(sensitivity, QStringLiteral("T-1"));
    ASSERT_GT(r, 0);
    // Columns 7 to 9 are the liquid limit, plastic limit and plasticity index. The column number
    // is added to the message because the loop would otherwise hide which one failed.
    for (int c = 7; c <= 9; ++c)
        EXPECT_EQ(sensitivity->Sheet->Cells(c, r), QStringLiteral("NP")) << c;
    // No liquidity index from a limit that is not there.
    EXPECT_EQ(sensitivity->Sheet->Cells(10, r), QString());
    sensitivity->close();
}

} // namespace
} // namespace diagramtest
