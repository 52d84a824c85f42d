// Output titles from tab captions, and grid printing into PDF files through
// the grid's print runner (and, with no printer installed, through the
// program's own runner into the file the user names), read back with qpdf and
// poppler's tools where installed.

#include "../pdf/Pdfcheck.h"
#include "Gridtestsupport.h"
#include "common/Testsupport.h"
#include "grid/Peoutpututil.h"
#include "grid/Peutil.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

using gridtest::makeGrid;

namespace {

// The index is set after the tabs are added, since QTabBar ignores an index that has no tab. With
// no captions and -1 the bar stays empty and its current index is -1. The caller owns the bar.
std::unique_ptr<QTabBar> tabBar(const QStringList& captions, int current)
{
    auto bar = std::make_unique<QTabBar>();
    for (const QString& c : captions)
        bar->addTab(c);
    bar->setCurrentIndex(current);
    return bar;
}

// Every print job becomes a PDF file of its own; the runner notes the job's
// document name and, as the grid stood while it printed, one column's texts.
class PdfJobs {
public:
    // A watched column of -1 records no texts, but an empty list is still added for the job, so
    // the lists keep the same index for the same job.
    explicit PdfJobs(int watchedColumn = -1) : column_(watchedColumn)
    {
        // PrintRunner() hands out a shared function, so the earlier one is kept for the destructor
        // to put back. The new runner holds this, so the object must stay where it is and alive
        // for as long as the runner is installed.
        saved_ = TAdvStringGrid::PrintRunner();
        TAdvStringGrid::PrintRunner() = [this](TAdvStringGrid* grid) {
            // The throw comes before anything is recorded, so such a job adds no entry to the
            // lists. The flag is cleared first, which lets the next job run normally.
            if (throwNext) {
                throwNext = false;
                throw std::runtime_error("printer gone");
            }
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
            // The number follows from the jobs recorded so far: the first is job1.pdf, the second
            // job2.pdf. A job failed through failNext takes a number too, although the grid paints
            // nothing for it.
            const QString file = dir.filePath(QStringLiteral("job%1.pdf").arg(files.size() + 1));
            printer.setOutputFileName(file);
            files << file;
            QStringList texts;
            // Testing column_ in the loop condition means that -1 never reaches Cells().
            for (int r = 0; column_ >= 0 && r < grid->RowCount(); ++r)
                texts << grid->Cells(column_, r);
            columnsWhilePrinting << texts;
            firstDataCell << grid->Cells(1, 1);
            // The texts were copied above, before Print, so they show the grid exactly as the
            // caller prepared it for this job. With failNext set, Print is not called and the
            // caller just sees false.
            const bool ok = failNext ? false : grid->Print(printer);
            failNext = false;
            // The name is read after Print because this printer is created here without one; it is
            // the grid that puts the job name on it while printing.
            docNames << printer.docName();
            return ok;
        };
    }
    ~PdfJobs() { TAdvStringGrid::PrintRunner() = saved_; }

    // The folder is removed together with this object, so the PDFs have to be examined while the
    // PdfJobs is still in scope.
    QTemporaryDir dir;
    QStringList files;
    QStringList docNames;
    QStringList firstDataCell;
    QList<QStringList> columnsWhilePrinting;
    bool failNext = false;
    bool throwNext = false;

private:
    int column_;
    std::function<bool(TAdvStringGrid*)> saved_;
};

// Standard output of a poppler tool; null when the tool is not installed.
std::optional<QString> runTool(const QString& tool, const QStringList& args)
{
    // Three results are possible: nullopt when the tool is not installed, a null string when it
    // fails or takes over 60 seconds, and otherwise its output. Testing the optional therefore
    // answers just whether the tool is there.
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfInfoField(const QString& info, const QString& field)
{
    // MultilineOption makes ^ and $ match at each line, so "Pages:   3" in the middle of the
    // output gives "3" and "Page size:" does not match. The field name goes into the pattern
    // unescaped, so it must hold no special characters.
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    const auto m = re.match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

} // namespace

TEST(OutputTitles, TitlesAndFileNamesFromTabCaptions)
{
    struct Case {
        const char* name;
        QString title;
        QStringList captions; // empty: no tab control
        int current;
        int index;
        QString expected;
    };
    const QString list = QStringLiteral("土質定数一覧表");
    // Index -1 means the current tab. The caption gets 層 unless it already ends with it, and goes
    // in brackets after the title; if the title has a bracket, it goes behind the first one with
    // an underscore. So "A(B)(C)" with Ac1 gives "A(Ac1層_B)(C)". A bracket in the caption itself
    // plays no part in this. Index 5 on a bar of one tab reads an empty caption, which leaves
    // "(層)".
    const Case cases[] = {
        {"caption_gets_layer_word", list, {"As1", "Ac1"}, 1, -1, QStringLiteral("土質定数一覧表(Ac1層)")},
        {"layer_word_not_doubled", list, {QStringLiteral("Ac1層")}, 0, -1, QStringLiteral("土質定数一覧表(Ac1層)")},
        {"inside_existing_bracket", "T(X)", {"Ac1"}, 0, -1, QStringLiteral("T(Ac1層_X)")},
        {"first_bracket_only", "A(B)(C)", {"Ac1"}, 0, -1, QStringLiteral("A(Ac1層_B)(C)")},
        {"no_tab_control", "T(X)", {}, 0, -1, QStringLiteral("T(X)")},
        {"empty_caption", "T", {""}, 0, -1, QStringLiteral("T(層)")},
        {"given_index_not_current", "T", {"As1", "Ac1"}, 1, 0, QStringLiteral("T(As1層)")},
        {"index_without_tab", "T", {"As1"}, 0, 5, QStringLiteral("T(層)")},
        {"caption_with_bracket", "T", {"Ac(1)"}, 0, -1, QStringLiteral("T(Ac(1)層)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty caption list stands for a null tab bar, not for a bar without tabs; the title
        // then comes back unchanged.
        if (c.captions.isEmpty()) {
            EXPECT_EQ(MakeOutputTitle(c.title, nullptr, c.index), c.expected);
            continue;
        }
        const auto bar = tabBar(c.captions, c.current);
        EXPECT_EQ(MakeOutputTitle(c.title, bar.get(), c.index), c.expected);
    }

    // File names take the tab's caption in front, with no separator: 一覧 on the tab A地区 becomes
    // A地区一覧. A given index wins over the current tab.
    const auto groups = tabBar({"全体", "A地区"}, 1);
    EXPECT_EQ(MakeOutputFileName(QStringLiteral("一覧"), groups.get(), -1), QStringLiteral("A地区一覧"));
    EXPECT_EQ(MakeOutputFileName(QStringLiteral("一覧"), groups.get(), 0), QStringLiteral("全体一覧"));
    EXPECT_EQ(MakeOutputFileName(QStringLiteral("一覧"), nullptr, -1), QStringLiteral("一覧"));
    // A bar without tabs has no caption to offer, so the name comes out the same as with no bar at
    // all.
    const auto none = tabBar({}, -1);
    EXPECT_EQ(MakeOutputFileName(QStringLiteral("一覧"), none.get(), -1), QStringLiteral("一覧"));
}

TEST(GridPrinting, TitledGridOfThreePages)
{
    PdfJobs jobs;
    auto grid = makeGrid(4, 2, 1, 1);
    grid->PrintSettings.Title = ppTopCenter;
    grid->PrintSettings.HeaderSize = 50;
    grid->PrintSettings.FooterSize = 50;
    grid->SetCells(1, 0, QStringLiteral("深度"));
    {
        // The row count that gives three pages on the runner's paper.
        QPrinter probe(QPrinter::ScreenResolution);
        // Resolution, paper and margins must match those in the PdfJobs runner. With other
        // settings the page count found here would not hold for the printed job.
        probe.setOutputFormat(QPrinter::PdfFormat);
        probe.setPageSize(QPageSize(QPageSize::A4));
        probe.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        probe.setOutputFileName(jobs.dir.filePath("probe.pdf"));
        int rows = 2;
        // Growing by one row at a time stops at the first row count that needs a third page. The
        // first pass makes 3 rows and writes "3" into the new last row, index 2.
        while (grid->PageCount(probe) < 3) {
            grid->SetRowCount(++rows);
            grid->SetCells(1, rows - 1, QString::number(rows));
        }
        ASSERT_EQ(grid->PageCount(probe), 3);
    }
    const auto groups = tabBar({"全体", "A地区"}, 1);
    const QString title = QStringLiteral("PRINTTITLE 土質定数一覧表");
    PrintGridWithTitle(groups.get(), title, grid.get());

    ASSERT_EQ(jobs.files.size(), 1);
    // The group caption belongs to the job name but not to the heading on paper: the job is
    // "A地区PRINTTITLE 土質定数一覧表", while TitleText stays the bare title.
    const QString jobName = MakeOutputFileName(title, groups.get(), -1);
    EXPECT_EQ(jobs.docNames.value(0), jobName);
    EXPECT_EQ(grid->PrintSettings.TitleText, title);
    const QString pdf = jobs.files[0];

    const auto info = runTool("pdfinfo", {pdf});
    // The skip stands after the checks on job name and title text, so those still run on a machine
    // without poppler.
    if (!info)
        GTEST_SKIP() << "pdfinfo not found: install the Debian package poppler-utils";
    EXPECT_EQ(pdfInfoField(*info, "Pages"), QStringLiteral("3")) << info->toStdString();
    EXPECT_EQ(pdfInfoField(*info, "Title"), jobName) << info->toStdString();

    const auto text = runTool("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text);
    // pdftotext ends a page with a form feed, so the split leaves an empty piece after the last
    // one; SkipEmptyParts drops it.
    const QStringList pages = text->split(QChar(u'\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(pages[p].contains(QStringLiteral("PRINTTITLE"))) << p;

    const QString prefix = jobs.dir.filePath("page");
    // The pages go to files named after the prefix, not to standard output, and -gray makes them
    // .pgm. The name filter below keeps job1.pdf out of the list.
    ASSERT_TRUE(runTool("pdftoppm", {"-r", "40", "-gray", pdf, prefix}));
    const QStringList images = QDir(jobs.dir.path()).entryList({"page*.pgm"}, QDir::Files, QDir::Name);
    ASSERT_EQ(images.size(), 3);
    for (const QString& name : images) {
        const QImage image(jobs.dir.filePath(name));
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        // At 40 dpi an A4 page is about 331 by 468 pixels. More than 20 pixels darker than
        // mid-grey show that the page is not blank, without depending on fonts or exact positions.
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(dark, 20) << name.toStdString();
    }
}

TEST(GridPrinting, RejectMarksShowOnPaperAndTextsComeBack)
{
    // Column 2 is watched because it holds the check boxes and receives the marks.
    PdfJobs jobs(2);
    auto grid = makeGrid(4, 5, 1, 1);
    grid->SetCells(2, 0, QStringLiteral("棄却列"));
    // Rows 1 and 3 ticked; row 3's cell held a text of its own.
    const bool ticks[] = {true, false, true, false};
    for (int r = 1; r < 5; ++r) {
        // Row 0 is the heading, so ticks[0] belongs to row 1.
        grid->AddCheckBox(2, r, ticks[r - 1]);
        grid->SetCells(1, r, QStringLiteral("r%1").arg(r));
    }
    // Row 3 is ticked and has a text, so the mark must replace it for printing and the text must
    // return afterwards. Row 4 has a text but no tick, so it must print as it is.
    grid->SetCells(2, 3, QStringLiteral("メモ"));
    grid->SetCells(2, 4, QStringLiteral("残す"));
    // Takes the whole grid row by row, headings included, so a text changed in any column shows up
    // in the comparison, not just one in the marked column.
    const auto allTexts = [&] {
        QStringList t;
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                t << grid->Cells(c, r);
        return t;
    };
    const QStringList before = allTexts();
    const auto groups = tabBar({"全体"}, 0);
    const auto layers = tabBar({"Ac1", "As1"}, 0);

    // Layer index 1 is passed while the layer bar stands on tab 0, so the As1層 in the job name
    // proves that the given index counts. The final 2 is the check column.
    PrintGridWithRejectMarks(groups.get(), QStringLiteral("REJECTLIST"), grid.get(), layers.get(), 1, 2);
    ASSERT_EQ(jobs.files.size(), 1);
    EXPECT_EQ(jobs.docNames[0], QStringLiteral("全体REJECTLIST(As1層)"));
    // Heading, marked row 1, empty row 2, marked row 3 in place of メモ, and row 4 with its own
    // text. A null QString compares equal to an empty one.
    EXPECT_EQ(jobs.columnsWhilePrinting[0], (QStringList{"棄却列", "棄却", QString(), "棄却", "残す"}));
    EXPECT_EQ(allTexts(), before);
    // Starts as false, so the tick on row 1 is proved by what GetCheckBoxState writes. Marking
    // must leave the check box itself in place, not just the text.
    bool state = false;
    ASSERT_TRUE(grid->GetCheckBoxState(2, 1, state));
    EXPECT_TRUE(state);

    // Without a check column nothing is marked.
    PrintGridWithRejectMarks(groups.get(), QStringLiteral("REJECTLIST"), grid.get(), layers.get(), 0, -1);
    ASSERT_EQ(jobs.files.size(), 2);
    EXPECT_EQ(jobs.columnsWhilePrinting[1], (QStringList{"棄却列", QString(), QString(), "メモ", "残す"}));
    EXPECT_EQ(allTexts(), before);

    // A failing job and a runner that throws still give every text back.
    jobs.failNext = true;
    // This job returns false but still enters the lists as files[2]. The checks below use files[0]
    // and files[1], the two jobs that were really printed.
    PrintGridWithRejectMarks(groups.get(), QStringLiteral("REJECTLIST"), grid.get(), layers.get(), 0, 2);
    EXPECT_EQ(allTexts(), before);
    jobs.throwNext = true;
    // The exception has to reach the caller, so the texts must be put back while the stack unwinds
    // and not by code that follows the print call.
    EXPECT_THROW(PrintGridWithRejectMarks(groups.get(), QStringLiteral("REJECTLIST"), grid.get(), layers.get(), 0, 2),
                 std::runtime_error);
    EXPECT_EQ(allTexts(), before);
    // A check column outside the grid marks nothing.
    PrintGridWithRejectMarks(groups.get(), QStringLiteral("REJECTLIST"), grid.get(), layers.get(), 0, 9);
    EXPECT_EQ(allTexts(), before);

    const auto text = runTool("pdftotext", {jobs.files[0], "-"});
    if (!text)
        GTEST_SKIP() << "pdftotext not found: install the Debian package poppler-utils";
    // The heading 棄却列 contains the mark 棄却, so its occurrences are taken off: one heading and two
    // marks count 3 - 1 = 2.
    EXPECT_EQ(text->count(QStringLiteral("棄却")) - text->count(QStringLiteral("棄却列")), 2) << text->toStdString();
    const auto unmarked = runTool("pdftotext", {jobs.files[1], "-"});
    ASSERT_TRUE(unmarked);
    EXPECT_EQ(unmarked->count(QStringLiteral("棄却")) - unmarked->count(QStringLiteral("棄却列")), 0);
}

TEST(GridPrinting, EveryLayerOfACalculationPage)
{
    PdfJobs jobs;
    auto grid = makeGrid(3, 3, 1, 1);
    QTabWidget pages;
    // addTab hands both widgets to the QTabWidget, which deletes them when it goes out of scope.
    auto* first = new QWidget;
    auto* sheet = new QWidget;
    pages.addTab(first, QStringLiteral("方法1"));
    pages.addTab(sheet, QStringLiteral("方法2"));
    pages.setCurrentIndex(0);
    const auto groups = tabBar({"全体", "A地区"}, 1);
    const auto layers = tabBar({"Ac1", "As1", "Dc1"}, 1);
    QWidget form;

    int pageCalls = 0;
    int layerCalls = 0;
    QObject* pageControl = nullptr;
    QWidget* pageSeen = nullptr;
    // Notes which page is current at the moment of the call, which shows that the page was
    // switched before its handler ran.
    const TControlHandler pageChange = [&](QWidget* f, QObject* control) {
        ++pageCalls;
        EXPECT_EQ(f, &form);
        pageControl = control;
        pageSeen = pages.currentWidget();
    };
    const TControlHandler layerChange = [&](QWidget* f, QObject* control) {
        ++layerCalls;
        EXPECT_EQ(f, &form);
        EXPECT_EQ(control, layers.get());
        // Writing the caption into the first data cell stands in for refilling the sheet. Through
        // firstDataCell the test then sees whether the refill came before each print.
        grid->SetCells(1, 1, layers->tabText(layers->currentIndex()));
    };
    PrintCalculationSheets(groups.get(), &pages, pageChange, &form, QStringLiteral("E0一覧"), sheet, layerChange, &form,
                           grid.get(), layers.get(), -1);

    EXPECT_EQ(pageCalls, 1);
    EXPECT_EQ(pageControl, &pages);
    EXPECT_EQ(pageSeen, sheet);
    EXPECT_EQ(pages.currentWidget(), sheet);
    // One call for each of the three layers, and a fourth after the bar returns to As1. Without
    // the fourth, the grid would still show Dc1 under the tab As1.
    EXPECT_EQ(layerCalls, 4);
    EXPECT_EQ(layers->currentIndex(), 1);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("As1"));
    ASSERT_EQ(jobs.files.size(), 3);
    EXPECT_EQ(jobs.firstDataCell, (QStringList{"Ac1", "As1", "Dc1"}));
    const QStringList names = {QStringLiteral("A地区E0一覧(Ac1層)"), QStringLiteral("A地区E0一覧(As1層)"),
                               QStringLiteral("A地区E0一覧(Dc1層)")};
    EXPECT_EQ(jobs.docNames, names);
    for (int i = 0; i < 3; ++i) {
        const auto info = runTool("pdfinfo", {jobs.files[i]});
        if (!info)
            GTEST_SKIP() << "pdfinfo not found: install the Debian package poppler-utils";
        EXPECT_EQ(pdfInfoField(*info, "Title"), names[i]);
    }
}

TEST(GridPrinting, AHandlerThatThrowsStillGetsItsLayerBack)
{
    PdfJobs jobs;
    auto grid = makeGrid(3, 3, 1, 1);
    const auto layers = tabBar({"Ac1", "As1", "Dc1"}, 2);
    int calls = 0;
    // Call 1 fills Ac1, which is printed; call 2, for As1, throws; call 3 belongs to the return to
    // the starting tab Dc1. That gives three calls and one file.
    const TControlHandler layerChange = [&](QWidget*, QObject*) {
        if (++calls == 2)
            throw std::runtime_error("fill failed");
    };
    // The group bar, page control, page handler, forms and sheet are all left out here, so the
    // layer loop has to work without them.
    EXPECT_THROW(PrintCalculationSheets(nullptr, nullptr, {}, nullptr, QStringLiteral("T"), nullptr, layerChange,
                                        nullptr, grid.get(), layers.get(), -1),
                 std::runtime_error);
    EXPECT_EQ(layers->currentIndex(), 2);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(jobs.files.size(), 1);
}

namespace {

// The program's own print runner on a machine without a printer (or with
// one), whatever this one has.
class TPrinterPresent {
public:
    explicit TPrinterPresent(bool present) : saved_(TAdvStringGrid::DefaultPrinterPresent())
    {
        // The answer is captured by value, so the function does not depend on this object. Like
        // PdfJobs, the class changes a shared function and must be a named local to last through
        // the test.
        TAdvStringGrid::DefaultPrinterPresent() = [present] { return present; };
    }
    ~TPrinterPresent() { TAdvStringGrid::DefaultPrinterPresent() = saved_; }

private:
    std::function<bool()> saved_;
};

// A grid of more rows than a page holds, with marker texts.
std::unique_ptr<TAdvStringGrid> longGrid()
{
    auto grid = makeGrid(3, 2, 1, 1);
    grid->PrintSettings.Title = ppTopCenter;
    grid->PrintSettings.HeaderSize = 50;
    grid->PrintSettings.FooterSize = 50;
    grid->SetCells(1, 0, QStringLiteral("GRIDHEAD"));
    // Row 0 holds the heading and rows 1 to 159 the markers, so CELL159 in the output proves that
    // printing reached the last row.
    grid->SetRowCount(160);
    for (int r = 1; r < 160; ++r)
        grid->SetCells(1, r, QStringLiteral("CELL%1").arg(r));
    return grid;
}

} // namespace

// No default printer: the grid print asks for a PDF file, proposing the job
// name, and writes the pages there through a temporary file.
TEST(GridPrinting, WithoutAPrinterThePagesGoToTheChosenPdf)
{
    using Kind = quarn::platform::RecordingMessageService::Kind;
    // No PdfJobs is made in this test, so the program's own runner does the printing.
    const TPrinterPresent none(false);
    QTemporaryDir dir;
    auto grid = longGrid();
    const auto groups = tabBar({"全体", "A/B地区"}, 1);
    auto& messages = pelorum::test::messages();

    // Cancelled: nothing printed, nothing said.
    messages.clear();
    messages.scriptFileCancel();
    PrintGridWithTitle(groups.get(), QStringLiteral("PRINTTITLE 一覧表"), grid.get());
    // The file dialog is the one recorded call; a message about the cancelled print would make it
    // two.
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].kind, Kind::SaveFile);
    EXPECT_EQ(messages.calls()[0].filter, QStringLiteral("PDF ファイル (*.pdf)|*.pdf"));
    EXPECT_EQ(messages.calls()[0].defaultSuffix, QStringLiteral("pdf"));
    // The job name as a file name: a slash cannot stand in one.
    EXPECT_EQ(messages.calls()[0].proposal, QStringLiteral("A_B地区PRINTTITLE 一覧表.pdf"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // Chosen: the file holds the pages, and nothing else is left beside it;
    // an earlier file of the name is replaced.
    const QString pdf = dir.filePath(QStringLiteral("grid.pdf"));
    {
        // The inner block closes the file, so the old contents are on disk before the print
        // replaces them.
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    messages.clear();
    messages.scriptFile(pdf);
    PrintGridWithTitle(groups.get(), QStringLiteral("PRINTTITLE 一覧表"), grid.get());
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().join(u'|').toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("grid.pdf")});
    EXPECT_TRUE(pelorum::test::passesQpdfCheck(pdf));

    const auto info = runTool("pdfinfo", {pdf});
    if (!info)
        GTEST_SKIP() << "pdfinfo not found: install the Debian package poppler-utils";
    const int pages = pdfInfoField(*info, "Pages").toInt();
    EXPECT_GE(pages, 1) << info->toStdString();
    // The slash becomes an underscore in the proposed file name only; the document title inside
    // the PDF keeps it.
    EXPECT_EQ(pdfInfoField(*info, "Title"), QStringLiteral("A/B地区PRINTTITLE 一覧表"));
    const auto text = runTool("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text);
    // The title is printed once on a page, so its count must equal the number of pages.
    EXPECT_EQ(text->count(QStringLiteral("PRINTTITLE")), pages) << "the title on every page";
    EXPECT_TRUE(text->contains(QStringLiteral("GRIDHEAD")));
    // CELL1 is also the start of CELL10 and CELL100, so the character after it is checked to find
    // row 1 itself.
    EXPECT_TRUE(text->contains(QStringLiteral("CELL1\n")) || text->contains(QStringLiteral("CELL1 ")));
    EXPECT_TRUE(text->contains(QStringLiteral("CELL159")));
    const QImage page = pelorum::test::renderFirstPage(pdf, 40);
    ASSERT_FALSE(page.isNull());
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 20);
}

// A PDF that cannot be written says so and leaves no file, partial or
// temporary; a machine with a printer is asked for no file.
TEST(GridPrinting, AnUnwritablePdfSaysSoAndLeavesNothing)
{
    QTemporaryDir dir;
    // An ordinary file stands where the path needs a folder. Creating a file below it fails
    // whatever rights the user has, root included.
    const QString blocker = dir.filePath(QStringLiteral("not a folder"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto grid = longGrid();
    auto& messages = pelorum::test::messages();
    {
        const TPrinterPresent none(false);
        messages.clear();
        messages.scriptFile(blocker + QStringLiteral("/grid.pdf"));
        EXPECT_FALSE(grid->Print());
        EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("印刷に失敗しました")});
        // Folders are listed along with files, so a folder created on the way to the target would
        // be noticed too.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("not a folder")});
    }
    {
        // The printer road asks for no file.
        const TPrinterPresent present(true);
        messages.clear();
        // The result is left unchecked because it depends on the machine's printers; what counts
        // is that no save dialog is among the calls.
        grid->Print();
        for (const auto& call : messages.calls())
            EXPECT_NE(call.kind, quarn::platform::RecordingMessageService::Kind::SaveFile);
    }
}
