// Every calculation window's output names and output files, opened as the
// user opens them on a document of one data set "G1" and two layers "As" and
// "Ac": with every method its settings page offers switched on, each page
// and each of its layer (and wave) tabs proposes its save name and asks and
// prints under its title; with no printer installed "シートを印刷" writes the
// chosen PDF; the save dialog offers the workbook and writes one.

#include "windows/calc/Calcwindowtestsupport.h"

#include "../../pdf/Pdfcheck.h"
#include "app/takein/Takeininstall.h"
#include "calc/Calcinstall.h"
#include "calc/Calckind.h"
#include "calc/Shearresistanceanglecalc.h"
#include "calc/Viscositycalc.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "grid/Advstringgrid.h"
#include "values/Depthrecord.h"
#include "windows/calc/Calcwindowframe.h"
#include "windows/calc/Calcwindowsinstall.h"
#include "windows/calc/Groundconstantlistdlg.h"
#include "windows/calc/Overburdenstressdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <map>
#include <vector>

using namespace calcwindowtest;

namespace {

// A page's expected texts. {L} stands for the shown layer tab's caption and
// {W} for the shown wave tab's ("S波" or "P波").
struct TPageNames {
    // Pages are looked up by this text, compared whole with the tab's text, so it has to match the
    // tab exactly.
    const char* caption;
    const char* name;  // save name and print question, after the data set
    const char* print; // print title; null: as the name
};

// Decodes the UTF-8 pattern and puts the tab captions in. With layer "As", "検討N値一覧表({L}層)" becomes
// "検討N値一覧表(As層)". A page without such a tab passes an empty string, and a pattern without the
// placeholder comes back unchanged.
QString Fill(const char* pattern, const QString& layer, const QString& wave)
{
    QString text = QString::fromUtf8(pattern);
    text.replace(QStringLiteral("{L}"), layer);
    text.replace(QStringLiteral("{W}"), wave);
    return text;
}

// Layer tabs and wave tabs are both plain QTabBars, so only the two captions, in this order, tell
// them apart. The layers "As" and "Ac" cannot be mistaken for them.
bool IsWaveBar(const QTabBar* bar)
{
    return bar->count() == 2 && bar->tabText(0) == QStringLiteral("S波") && bar->tabText(1) == QStringLiteral("P波");
}

// The tab bars the user sees on a page: its layer tabs and its wave tabs.
void PageBars(QWidget* page, QTabBar*& layers, QTabBar*& waves)
{
    layers = waves = nullptr;
    // The search is recursive, so bars nested deep in the page are found too. Either pointer stays
    // null when the page has no such bar, and callers have to allow for that.
    for (QTabBar* bar : page->findChildren<QTabBar*>()) {
        // A child of a page that is not current counts as not visible, so the page's tab has to be
        // clicked before PageBars is called; otherwise both pointers stay null.
        if (!bar->isVisible() || bar->count() == 0)
            continue;
        if (IsWaveBar(bar))
            waves = bar;
        else
            layers = bar;
    }
}

// Finds the open window that shows this very sheet. Null means there is none, or that it is
// already closing.
TCalcWindowFrame* WindowOf(calc::TBasicCalc* sheet)
{
    // A frame that is closing can still be among the top-level widgets until it is deleted, so it
    // is passed over rather than returned.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<TCalcWindowFrame*>(top))
            if (!frame->IsClosing() && frame->GetCalc() == sheet)
                return frame;
    return nullptr;
}

// Runs a program to its end and returns its standard output. ok turns false when the program does
// not start, runs longer than 120 seconds, crashes or exits with a code other than 0; the text
// read so far is returned even then.
QString Output(const QString& program, const QStringList& arguments, bool* ok)
{
    QProcess process;
    process.start(program, arguments);
    *ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Fixture for the tests below: SetUp builds the small document, Open brings up one calculation
// window, SwitchEveryMethodOn makes its method pages appear, and CloseWindows clears the screen
// between windows and at the end.
class WindowOutputTest : public CalcWindowTest {
protected:
    void SetUp() override
    {
        CalcWindowTest::SetUp();
        // Both installs come before a test body creates a sheet or shows its window through Open.
        calc::InstallCalcFramework();
        calc::InstallCalcWindows();
        // This name leads the expected save proposals, job names and print questions, so the
        // literals "G1" in the tests depend on it.
        WholeGroup()->SetName(QStringLiteral("G1"));
        TLayer* as = Layer(QStringLiteral("As"));
        TLayer* ac = Layer(QStringLiteral("Ac"));
        TSite* site = AddSite(QStringLiteral("B-1"));
        // Adds the site to the data set only if it is not there yet, so it is never entered twice.
        if (!WholeGroup()->ContainsSite(site->GetId()))
            WholeGroup()->AddSite(site->GetId());
        // Each entry pairs a layer's id with a depth, and the entries are given from the shallower
        // to the deeper: As with 5.00, then Ac with 12.00.
        quarn::TDepthIntObject upper;
        upper.Value = as->GetId();
        upper.Depth = quarn::TDepth(QStringLiteral("5.00"));
        quarn::TDepthIntObject lower;
        lower.Value = ac->GetId();
        lower.Depth = quarn::TDepth(QStringLiteral("12.00"));
        // A fatal failure in SetUp keeps the test body from running, so no window is opened on a
        // document without its layers.
        ASSERT_TRUE(site->SetLayerDepths({upper, lower}));
    }
    // Undoes SetUp in reverse: the windows go first, while the sheets they show have not yet been
    // through the base class's TearDown.
    void TearDown() override
    {
        CloseWindows();
        CalcWindowTest::TearDown();
    }
    void CloseWindows()
    {
        // A window may take others with it: each is looked at only while alive.
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QWidget*>(top) &&
                (dynamic_cast<TCalcWindowFrame*>(top) || dynamic_cast<TOverburdenStressDialog*>(top) ||
                 dynamic_cast<TGroundConstantListDialog*>(top)))
                windows.emplace_back(top);
        // A QPointer reads null once its widget is destroyed, and deleting null does nothing, so a
        // window that went with an earlier one is skipped instead of being deleted twice.
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
        // Objects handed to deleteLater wait for an event loop to destroy them. Sending the
        // deferred deletes here destroys them before the next window opens or the base class tears
        // down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The sheet of the kind opened in its window, which gives it the one data
    // set and opens on its settings page.
    TCalcWindowFrame* Open(int32_t kind)
    {
        calc::TBasicCalc* sheet = calcs()->GetOrCreate(kind);
        EXPECT_NE(sheet, nullptr);
        // ASSERT macros need a function that returns void, so a failure here ends in a null
        // return, and the tests assert on the result of Open.
        if (!sheet || !calc::ShowCalcDialog(nullptr, sheet))
            return nullptr;
        TCalcWindowFrame* w = WindowOf(sheet);
        if (w) {
            Expose(w);
            // Called directly, so that this step does not depend on the window system delivering
            // an activation.
            w->FormActivate();
        }
        return w;
    }

    // Every method the settings page offers, ticked by real clicks, applied.
    void SwitchEveryMethodOn(TCalcWindowFrame* w)
    {
        // The settings page must be the current one, since the clicks below go to widgets the user
        // could see.
        ClickPageTab(w->Pages, w->SetupTab);
        // Twice: a tick may enable a box that depends on it.
        for (int pass = 0; pass < 2; ++pass)
            for (QCheckBox* box : w->SetupContents->findChildren<QCheckBox*>()) {
                // A box already ticked is left alone because a click would switch its method off.
                // In the second pass this also protects what the first one ticked: if box B
                // enables box A that stands before it, pass one ticks B and pass two only A.
                if (!box->isVisibleTo(w->SetupContents) || !box->isEnabled() || box->isChecked())
                    continue;
                // The box may lie outside the scrolled area. It is brought into view, and the
                // pending events are handled so that the scrolling is done before the click lands.
                w->SetupScrollBox->ensureWidgetVisible(box);
                QCoreApplication::processEvents();
                // The click goes near the left edge, onto the box itself. The middle of a wide
                // check box can lie beyond its caption, where a click does not toggle it.
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
            }
        if (w->ApplyButton->isEnabled()) {
            w->SetupScrollBox->ensureWidgetVisible(w->ApplyButton);
            QCoreApplication::processEvents();
            Click(w->ApplyButton);
        }
    }
};

// Each page's save name, print question, print title and job name, for every
// layer tab (and wave tab) it shows, in every calculation window.
TEST_F(WindowOutputTest, ProposedNamesAndPrintTitlesPerPageAndLayer)
{
    // Builds the page list of one deformation-modulus window by putting the quantity before each
    // page's phrase: "変形係数E0" and "代表N値" give "変形係数E0(代表N値による)検討結果一覧表". A caption missing from the
    // map makes at() throw, so a misspelt one cannot pass unnoticed.
    const auto deformation = [](const char* quantity, std::vector<const char*> pages) {
        const std::map<std::string, const char*> phrase = {
            {"平板載荷試験", "({L}層_平板載荷試験による)層別検討結果一覧表"},
            {"孔内載荷試験", "({L}層_孔内載荷試験による)層別検討結果一覧表"},
            {"一軸圧縮試験", "({L}層_一軸圧縮試験による)層別検討結果一覧表"},
            {"三軸圧縮試験", "({L}層_三軸圧縮試験による)層別検討結果一覧表"},
            {"代表せん断速度", "(PS検層による)検討結果一覧表"},
            {"代表N値", "(代表N値による)検討結果一覧表"},
            {"直接指定・参照値", "(指定値による)検討結果一覧表"},
            {"総括表", "総括表"}};
        std::vector<std::pair<std::string, std::string>> out;
        for (const char* page : pages)
            out.emplace_back(page, std::string(quantity) + phrase.at(page));
        return out;
    };
    // The pages stand in the order of the window's tabs, because the captions shown are compared
    // with this list as one joined text.
    struct TWindow {
        int32_t kind;
        std::vector<TPageNames> pages;
    };
    std::vector<TWindow> windows = {
        {1, {{"総括表", "代表N値総括表", nullptr}, {"検討表", "検討N値一覧表({L}層)", nullptr}}},
        {2,
         {{"総括表", "単位体積重量総括表", nullptr},
          {"湿潤密度", "単位体積重量({L}層_湿潤密度による)層別検討結果一覧表", nullptr},
          {"一般値", "単位体積重量(一般値による)検討結果一覧表", nullptr},
          {"直接指定・参照値", "単位体積重量(指定値による)検討結果一覧表", nullptr}}},
        {3,
         {{"総括表", "粘着力総括表", nullptr},
          {"三軸圧縮試験", "粘着力({L}層_三軸圧縮試験による)層別検討結果一覧表", nullptr},
          {"一軸圧縮強さ", "粘着力({L}層_一軸圧縮試験による)層別検討結果一覧表", nullptr},
          {"一面せん断試験", "粘着力({L}層_せん断試験による)層別検討結果一覧表", nullptr},
          {"代表N値", "粘着力(代表N値による)検討結果一覧表", nullptr},
          {"一般値", "粘着力(一般値による)検討結果一覧表", nullptr},
          {"直接指定・参照値", "粘着力(指定値による)検討結果一覧表", nullptr}}},
        // The triaxial and shear-test pages of this window print their sheet
        // under the page title alone; only the corrected-N page names the layer.
        {4,
         {{"総括表", "せん断抵抗角総括表", nullptr},
          {"三軸圧縮試験", "せん断抵抗角(三軸圧縮試験による)検討結果一覧表", nullptr},
          {"一面せん断試験", "せん断抵抗角(せん断試験による)検討結果一覧表", nullptr},
          {"補正N値", "せん断抵抗角({L}層_上載圧を加味した補正N値による)層別検討結果一覧表", nullptr},
          {"代表N値", "せん断抵抗角(代表N値による)検討結果一覧表", nullptr},
          {"一般値", "せん断抵抗角(一般値による)検討結果一覧表", nullptr},
          {"直接指定・参照値", "せん断抵抗角(指定値による)検討結果一覧表", nullptr}}},
        // The logging list's name leaves the layer out; its print names it.
        {5,
         {{"総括表", "代表せん断速度({W})総括表", nullptr},
          {"PS検層", "代表せん断速度({W}:PS検層による)層別検討結果一覧表",
           "代表せん断速度({L}層_{W}:PS検層による)層別検討結果一覧表"},
          {"N値と深度", "代表せん断速度({L}層_平均N値による)層別検討結果一覧表", nullptr},
          {"代表N値", "代表せん断速度(代表N値による)検討結果一覧表", nullptr},
          {"直接指定・参照値", "代表せん断速度(指定値による)検討結果一覧表", nullptr}}},
        {10,
         {{"総括表", "代表透水係数総括表", nullptr},
          {"現場透水試験", "代表透水係数({L}層_現場透水試験による)層別検討結果一覧表", nullptr},
          {"室内透水試験", "代表透水係数({L}層_室内透水試験による)層別検討結果一覧表", nullptr},
          {"粒度", "代表透水係数({L}層_粒度による)層別検討結果一覧表", nullptr},
          {"直接指定・参照値", "代表透水係数(指定値による)検討結果一覧表", nullptr}}},
    };
    // The deformation-modulus windows, their pages in page order.
    std::vector<std::vector<std::pair<std::string, std::string>>> moduli = {
        deformation("変形係数E0", {"総括表", "平板載荷試験", "孔内載荷試験", "一軸圧縮試験", "三軸圧縮試験",
                                   "代表せん断速度", "代表N値", "直接指定・参照値"}),
        deformation("変形係数Ed", {"総括表", "平板載荷試験", "孔内載荷試験", "一軸圧縮試験", "三軸圧縮試験",
                                   "代表せん断速度", "代表N値", "直接指定・参照値"}),
        deformation("変形係数Es", {"総括表", "代表せん断速度", "平板載荷試験", "孔内載荷試験", "一軸圧縮試験",
                                   "代表N値", "直接指定・参照値"}),
        deformation("変形係数E", {"総括表", "代表N値", "直接指定・参照値"}),
    };
    // Kept alive for the page table's texts.
    std::vector<std::string> texts;
    // The page table keeps c_str() pointers into these strings. If the vector grew, the strings
    // would move, and the pointers to short ones would dangle. The four windows have 8 + 8 + 7 + 3
    // = 26 pages with two texts each, 52 in all, so 64 is enough; more than six further pages need
    // a larger reserve.
    texts.reserve(64);
    // Goes by index with moduli: entry 0, "変形係数E0", is kind 6, and entry 3, "変形係数E", is kind 9.
    // Both lists have to be changed together.
    const int32_t moduliKinds[] = {6, 7, 8, 9};
    for (size_t i = 0; i < moduli.size(); ++i) {
        TWindow window{moduliKinds[i], {}};
        for (const auto& [caption, name] : moduli[i]) {
            texts.push_back(caption);
            const char* c = texts.back().c_str();
            texts.push_back(name);
            window.pages.push_back({c, texts.back().c_str(), nullptr});
        }
        windows.push_back(window);
    }

    for (const TWindow& window : windows) {
        SCOPED_TRACE(calc::CalcKindName(window.kind).toStdString());
        TCalcWindowFrame* w = Open(window.kind);
        ASSERT_NE(w, nullptr);
        if (window.kind == 6) {
            // The railway standard: the only one that offers both the plate
            // and the shear-wave method.
            ClickPageTab(w->Pages, w->SetupTab);
            auto* standards = w->findChild<QGroupBox*>(QStringLiteral("CompliantStandardRadios"));
            ASSERT_NE(standards, nullptr);
            const QList<QRadioButton*> radios = standards->findChildren<QRadioButton*>();
            // The button is picked by position, so a changed number of standards stops the test
            // here instead of letting last() choose another one.
            ASSERT_EQ(radios.size(), 3);
            w->SetupScrollBox->ensureWidgetVisible(radios.last());
            QCoreApplication::processEvents();
            QTest::mouseClick(radios.last(), Qt::LeftButton, Qt::NoModifier, QPoint(6, radios.last()->height() / 2));
            ASSERT_TRUE(radios.last()->isChecked());
        }
        // Comes after the choice of standard, since the standard decides which methods the
        // settings page offers to tick.
        SwitchEveryMethodOn(w);
        // The shear-test switch is not on these windows' settings pages.
        if (window.kind == 3) {
            auto* object = dynamic_cast<calc::TViscosityCalcObject*>(w->GetCurrentObject());
            ASSERT_NE(object, nullptr);
            // The switches are set on the sheet's current object, past the settings page, so the
            // window has to be told through UpdateMethodTabs before the page loop looks at which
            // tabs are visible.
            object->SetMethods(true, true, true, true, true, true);
            w->UpdateMethodTabs();
        }
        if (window.kind == 4) {
            auto* object = dynamic_cast<calc::TShearResistanceAngleCalcObject*>(w->GetCurrentObject());
            ASSERT_NE(object, nullptr);
            object->SetMethods(true, true, true, true, true, true);
            w->UpdateMethodTabs();
        }
        QStringList shown;
        QStringList expected;
        for (const TPageNames& page : window.pages)
            expected << QString::fromUtf8(page.caption);
        for (int i = 0; i < w->Pages->count(); ++i) {
            QWidget* page = w->Pages->widget(i);
            // The settings page has no entry in the table, and a hidden tab belongs to a page the
            // user cannot reach.
            if (page == w->SetupTab || !w->Pages->isTabVisible(i))
                continue;
            const QString caption = w->Pages->tabText(i);
            shown << caption;
            const TPageNames* names = nullptr;
            for (const TPageNames& p : window.pages)
                if (caption == QString::fromUtf8(p.caption))
                    names = &p;
            // An unknown page is reported without ending the loop, so the remaining pages are
            // still checked. Its caption is already in shown, so the comparison after the loop
            // fails as well.
            if (!names) {
                ADD_FAILURE() << "a page the table does not know: " << caption.toStdString();
                continue;
            }
            // Has to come before PageBars, which sees only the bars of the page on screen.
            ClickPageTab(w->Pages, page);
            ASSERT_EQ(w->ActivePage(), page) << caption.toStdString();
            QTabBar* layers = nullptr;
            QTabBar* waves = nullptr;
            PageBars(page, layers, waves);
            // Either text may name the layer: the "PS検層" page has {L} in its print title alone.
            // Such a page must show a layer bar, with one tab each for As and Ac.
            const bool layered = QString::fromUtf8(names->name).contains(QStringLiteral("{L}")) ||
                                 (names->print && QString::fromUtf8(names->print).contains(QStringLiteral("{L}")));
            if (layered) {
                ASSERT_NE(layers, nullptr) << caption.toStdString();
                EXPECT_EQ(layers->count(), 2) << caption.toStdString();
            }
            // Without a bar the count is 1, so the loop body still runs once and the page is
            // checked with an empty caption.
            const int layerCount = layers ? layers->count() : 1;
            const int waveCount = waves ? waves->count() : 1;
            for (int l = 0; l < layerCount; ++l) {
                if (layers)
                    ClickBarTab(layers, l);
                for (int v = 0; v < waveCount; ++v) {
                    if (waves)
                        ClickBarTab(waves, v);
                    // The captions are read back from the bar after the click, so the expected
                    // name follows the tab that is really selected.
                    const QString layer = layers ? layers->tabText(layers->currentIndex()) : QString();
                    const QString wave = waves ? waves->tabText(waves->currentIndex()) : QString();
                    SCOPED_TRACE(QString(caption + u' ' + layer + u' ' + wave).toStdString());
                    const QString name = Fill(names->name, layer, wave);
                    const QString print = names->print ? Fill(names->print, layer, wave) : name;
                    // On "PS検層" with As and "S波" the two texts part. The save name and the
                    // question use "代表せん断速度(S波:PS検層による)層別検討結果一覧表"; the title and the job name use
                    // "代表せん断速度(As層_S波:PS検層による)層別検討結果一覧表". "G1" stands before the save name and the
                    // job name, "G1の" before the question, and nothing before the title.
                    const TOutputNames seen = ObserveOutput(w->mfSave, w->mfPrint);
                    EXPECT_EQ(seen.saveProposal.toStdString(), QString(QStringLiteral("G1") + name).toStdString());
                    EXPECT_EQ(seen.printQuestion.toStdString(),
                              QString(QStringLiteral("G1の") + name + QStringLiteral("を印刷します")).toStdString());
                    // Joining the titles also checks their number: a second printed sheet would
                    // add "|" and another title, and the comparison would fail.
                    EXPECT_EQ(seen.printTitles.join(u'|').toStdString(), print.toStdString());
                    EXPECT_EQ(seen.jobNames.join(u'|').toStdString(),
                              QString(QStringLiteral("G1") + print).toStdString());
                }
            }
        }
        // Compares captions and order at once, so a page that did not appear, such as one whose
        // method stayed off, fails here though the loop never visited it.
        EXPECT_EQ(shown.join(u'|').toStdString(), expected.join(u'|').toStdString());
        CloseWindows();
    }
}

// With no printer installed, "シートを印刷" in every calculation window asks
// for a PDF file and writes the page there; a cancelled choice prints nothing
// and says nothing.
TEST_F(WindowOutputTest, NoPrinterPrintsTheShownSheetIntoTheChosenPdf)
{
    // Has to stay in scope for the whole test, since it works only through its lifetime.
    const TNoPrinter noPrinter;
    struct Case {
        int32_t kind;
        const char* title; // of the summary
    };
    // Kind 5 names "S波" because its summary is printed with the wave tab it opens on; no tab is
    // clicked here.
    const Case cases[] = {{1, "代表N値総括表"},      {2, "単位体積重量総括表"},        {3, "粘着力総括表"},
                          {4, "せん断抵抗角総括表"}, {5, "代表せん断速度(S波)総括表"}, {6, "変形係数E0総括表"},
                          {7, "変形係数Ed総括表"},   {8, "変形係数Es総括表"},          {9, "変形係数E総括表"},
                          {10, "代表透水係数総括表"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(calc::CalcKindName(c.kind).toStdString());
        TCalcWindowFrame* w = Open(c.kind);
        ASSERT_NE(w, nullptr);
        ClickPageTab(w->Pages, w->Pages->widget(0));
        const QString pdf = tempPath(QStringLiteral("kind%1.pdf").arg(c.kind));

        // Cancelled: no file, no message.
        messages().clear();
        // The replies are scripted in the order they are used up: Ok for the print question, then
        // the cancel for the file dialog. That is why the dialog is the second recorded call.
        messages().scriptAnswer(quarn::platform::Answer::Ok);
        messages().scriptFileCancel();
        w->mfPrint->trigger();
        EXPECT_TRUE(messages().messages().isEmpty());
        // Fatal, because the next line reads the second call and would go past the end if only the
        // question had been asked.
        ASSERT_EQ(messages().calls().size(), 2u);
        const auto& dialog = messages().calls()[1];
        EXPECT_EQ(dialog.kind, quarn::platform::RecordingMessageService::Kind::SaveFile);
        EXPECT_EQ(dialog.filter, QStringLiteral("PDF ファイル (*.pdf)|*.pdf"));
        EXPECT_EQ(dialog.proposal, QStringLiteral("G1") + QString::fromUtf8(c.title) + QStringLiteral(".pdf"));
        EXPECT_FALSE(QFile::exists(pdf));

        messages().clear();
        messages().scriptAnswer(quarn::platform::Answer::Ok);
        messages().scriptFile(pdf);
        // The same command again, this time with a file chosen. Success is silent too: the print
        // question is no message, so the list of messages stays empty.
        w->mfPrint->trigger();
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().messages().join(u'|').toStdString();
        // Nothing is left beside it.
        EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("*.TMP")}, QDir::Files), QStringList());
        ExpectPdfShows(
            pdf, {QString::fromUtf8(c.title), QStringLiteral("層名"), QStringLiteral("As"), QStringLiteral("Ac")});
        CloseWindows();
    }
}

// "全て印刷" with no printer asks for one PDF file per sheet and layer; a
// file refused for one of them ends the command, saying nothing.
TEST_F(WindowOutputTest, PrintAllWithoutAPrinterAsksPerSheetAndACancelEndsIt)
{
    const TNoPrinter noPrinter;
    TCalcWindowFrame* w = Open(10);
    ASSERT_NE(w, nullptr);
    SwitchEveryMethodOn(w);
    ClickPageTab(w->Pages, w->Pages->widget(0));
    using Kind = quarn::platform::RecordingMessageService::Kind;
    // Reads the recorded calls each time it is run, so after messages().clear() it lists only the
    // files asked for since then. Calls of other kinds are left out.
    const auto proposals = [this] {
        QStringList names;
        for (const auto& call : messages().calls())
            if (call.kind == Kind::SaveFile)
                names << call.proposal;
        return names;
    };
    // The summary, both layers of the three method pages, the direct values.
    const QStringList all = {QStringLiteral("G1代表透水係数総括表.pdf"),
                             QStringLiteral("G1代表透水係数(As層_現場透水試験による)層別検討結果一覧表.pdf"),
                             QStringLiteral("G1代表透水係数(Ac層_現場透水試験による)層別検討結果一覧表.pdf"),
                             QStringLiteral("G1代表透水係数(As層_室内透水試験による)層別検討結果一覧表.pdf"),
                             QStringLiteral("G1代表透水係数(Ac層_室内透水試験による)層別検討結果一覧表.pdf"),
                             QStringLiteral("G1代表透水係数(As層_粒度による)層別検討結果一覧表.pdf"),
                             QStringLiteral("G1代表透水係数(Ac層_粒度による)層別検討結果一覧表.pdf"),
                             QStringLiteral("G1代表透水係数(指定値による)検討結果一覧表.pdf")};
    messages().clear();
    // One file for each expected proposal, in the order they are asked for: all0.pdf takes the
    // summary, all1.pdf the As sheet of "現場透水試験", all7.pdf the direct values.
    for (int i = 0; i < all.size(); ++i)
        messages().scriptFile(tempPath(QStringLiteral("all%1.pdf").arg(i)));
    w->mfPrintAll->trigger();
    EXPECT_EQ(proposals().join(u'|').toStdString(), all.join(u'|').toStdString());
    EXPECT_TRUE(messages().messages().isEmpty());
    for (int i = 0; i < all.size(); ++i)
        EXPECT_TRUE(pelorum::test::passesQpdfCheck(tempPath(QStringLiteral("all%1.pdf").arg(i)))) << i;
    // The command goes through all the pages and layers, yet has to leave the user on the page it
    // was started from.
    EXPECT_EQ(w->ActivePage(), w->Pages->widget(0));

    messages().clear();
    // The first sheet gets a file and the second is refused. Two proposals instead of eight show
    // that the command stopped there, and again0.pdf shows that the sheet already written is kept.
    messages().scriptFile(tempPath(QStringLiteral("again0.pdf")));
    messages().scriptFileCancel();
    w->mfPrintAll->trigger();
    EXPECT_EQ(proposals().size(), 2) << "nothing asked after the cancel";
    EXPECT_TRUE(messages().messages().isEmpty());
    EXPECT_TRUE(QFile::exists(tempPath(QStringLiteral("again0.pdf"))));
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("again1.pdf"))));

    // A later command asks again.
    messages().clear();
    messages().scriptAnswer(quarn::platform::Answer::Ok);
    messages().scriptFileCancel();
    w->mfPrint->trigger();
    EXPECT_EQ(proposals().size(), 1);
}

// The save dialog lists the workbook; choosing it writes one that openpyxl
// reads with the summary's layer rows.
TEST_F(WindowOutputTest, SaveDialogOffersTheWorkbookAndWritesIt)
{
    TCalcWindowFrame* w = Open(10);
    ASSERT_NE(w, nullptr);
    ClickPageTab(w->Pages, w->Pages->widget(0));
    const QString path = tempPath(QStringLiteral("summary.xlsx"));
    messages().clear();
    messages().scriptFile(path);
    w->mfSave->trigger();
    // Saving asks no question first, so the dialog is the only call, unlike printing.
    ASSERT_EQ(messages().calls().size(), 1u);
    // The filter alternates descriptions and patterns with "|" between them. The pattern therefore
    // follows its description at excel + 1, and the last description stands at size() - 2.
    const QStringList filter = messages().calls()[0].filter.split(u'|');
    const qsizetype excel = filter.indexOf(QStringLiteral("Excel ブック (*.xlsx)"));
    ASSERT_GE(excel, 0) << messages().calls()[0].filter.toStdString();
    // value() gives an empty string for an index past the end, so a description without its
    // pattern fails the comparison instead of stopping the program.
    EXPECT_EQ(filter.value(excel + 1), QStringLiteral("*.xlsx"));
    EXPECT_EQ(filter.value(filter.size() - 2), QStringLiteral("全てのファイル (*.*)")) << "all files stays last";
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(messages().messages().isEmpty());

    bool ok = false;
    // Importing the module alone first tells a missing openpyxl, which skips the rest, from a
    // workbook that cannot be read, which fails below. The checks on the dialog and the file have
    // already run by then.
    Output(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import openpyxl")}, &ok);
    if (!ok)
        GTEST_SKIP() << "openpyxl not installed (python3-openpyxl): the workbook is not read back";
    // Prints the first worksheet, one line per row with tabs between the cells and nothing for an
    // empty cell. With "-c" Python puts the next argument in sys.argv[1], which is the workbook's
    // path.
    const QString rows = Output(QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import sys, openpyxl\n"
                                                "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                                "for row in ws.iter_rows(values_only=True):\n"
                                                "    print('\\t'.join('' if v is None else str(v) for v in row))\n"),
                                 path},
                                &ok);
    ASSERT_TRUE(ok) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("層名"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("As"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Ac"))) << rows.toStdString();
}

// The delivered boring of the road: on the field-permeability page with the
// layer tab As, the save dialog proposes the layer's name, and with no
// printer the page's print writes the layer's field tests into the PDF.
TEST_F(WindowOutputTest, DeliveredFieldTestsPageNamesItsLayerAndPrintsWithoutAPrinter)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    // Drops the site SetUp made, so that the imported boring is the only one. The name, the layers
    // and the depths are then given again for the new content.
    document()->Clear();
    ASSERT_TRUE(document()->ImportBoringFolder(
        realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML")));
    WholeGroup()->SetName(QStringLiteral("G1"));
    TLayer* as = Layer(QStringLiteral("As"));
    TLayer* ac = Layer(QStringLiteral("Ac"));
    TProjectSiteManager* sites = document()->GetProjectSiteManager();
    // Site 0 is the imported boring only if nothing else is in the document.
    ASSERT_EQ(sites->GetSiteCount(), 1);
    TSite* site = sites->GetSite(0);
    if (!WholeGroup()->ContainsSite(site->GetId()))
        WholeGroup()->AddSite(site->GetId());
    quarn::TDepthIntObject upper;
    upper.Value = as->GetId();
    upper.Depth = quarn::TDepth(QStringLiteral("23.80"));
    quarn::TDepthIntObject lower;
    lower.Value = ac->GetId();
    lower.Depth = quarn::TDepth(QStringLiteral("40.30"));
    ASSERT_TRUE(site->SetLayerDepths({upper, lower}));

    TCalcWindowFrame* w = Open(10);
    ASSERT_NE(w, nullptr);
    SwitchEveryMethodOn(w);
    QWidget* field = w->findChild<QWidget*>(QStringLiteral("CalcBySitePermeabilityTab"));
    ASSERT_NE(field, nullptr);
    ClickPageTab(w->Pages, field);
    auto* layers = field->findChild<QTabBar*>(QStringLiteral("SpLayerTabs"));
    ASSERT_NE(layers, nullptr);
    // The expected names below are written out with "As", so the first tab has to be that layer.
    ASSERT_EQ(layers->tabText(0), QStringLiteral("As"));
    ClickBarTab(layers, 0);
    const TOutputNames seen = ObserveOutput(w->mfSave, w->mfPrint);
    EXPECT_EQ(seen.saveProposal.toStdString(), "G1代表透水係数(As層_現場透水試験による)層別検討結果一覧表");
    EXPECT_EQ(seen.printQuestion.toStdString(),
              "G1の代表透水係数(As層_現場透水試験による)層別検討結果一覧表を印刷します");

    auto* sheet = w->GetShownSheet();
    ASSERT_NE(sheet, nullptr);
    // The first column of the first row under the fixed heading rows, taken from the sheet on
    // screen. The text is then looked for in the PDF, which ties the print to what the page shows.
    const QString firstSite = sheet->Cells(0, sheet->FixedRows());
    // Created only now, after ObserveOutput has read the names, so it affects just the print into
    // the PDF.
    const TNoPrinter noPrinter;
    const QString pdf = tempPath(QStringLiteral("field.pdf"));
    messages().clear();
    messages().scriptAnswer(quarn::platform::Answer::Ok);
    messages().scriptFile(pdf);
    w->mfPrint->trigger();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().messages().join(u'|').toStdString();
    QStringList texts{QStringLiteral("As層_現場透水試験による"), QStringLiteral("地点・孔番")};
    // An empty cell gives nothing to look for, so then only the title part and the column heading
    // are checked.
    if (!firstSite.isEmpty())
        texts << firstSite;
    ExpectPdfShows(pdf, texts);
}
