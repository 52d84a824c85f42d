/*
 * Drives calculation windows through simulated mouse clicks while modal forms, messages and print
 * jobs are scripted or recorded. CalcWindowTest installs one shared modal runner before each test
 * and takes it out afterwards, failing the test if a form came that was not scripted.
 * ObserveOutput and TNoPrinter swap hooks shared by all grids and put the former ones back. The
 * windows themselves are installed once for the whole run by a global test environment.
 */
#include "windows/calc/Calcwindowtestsupport.h"

#include "../../pdf/Pdfcheck.h"

#include "common/Testsupport.h"
#include "document/Groupmanager.h"
#include "grid/Advstringgrid.h"
#include "platform/Messageservice.h"
#include "windows/calc/Calcwindowsinstall.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <iostream>

namespace calcwindowtest {

namespace {

class InstallWindows : public ::testing::Environment {
public:
    void SetUp() override { calc::InstallCalcWindows(); }
};

// Registered during static initialisation, so it is in place before the tests run. GoogleTest owns
// the environment and deletes it; the pointer must not be deleted here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new InstallWindows);

} // namespace

quarn::platform::ScriptedModalRunner& dialogs()
{
    // Shared by all tests in the process, so answers left by one would reach the next; SetUp
    // clears it for that reason.
    static quarn::platform::ScriptedModalRunner runner;
    return runner;
}

void Expose(QWidget* widget)
{
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
}

void Click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

bool ClickItem(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list. With equal texts the first item is taken.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.first()).center());
    return true;
}

QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

void ClickBarTab(QTabBar* bar, int index)
{
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

void ClickPageTab(QTabWidget* pages, QWidget* page)
{
    ClickBarTab(pages->tabBar(), pages->indexOf(page));
}

// Triggers both actions without leaving a file or a print job: the save dialog is cancelled after
// its proposed name is recorded, and the print question is answered with Ok so that the replaced
// runner sees the job.
TOutputNames ObserveOutput(QAction* save, QAction* print)
{
    using Kind = quarn::platform::RecordingMessageService::Kind;
    auto& messages = pelorum::test::messages();
    TOutputNames seen;
    messages.clear();
    messages.scriptFileCancel();
    save->trigger();
    for (const auto& call : messages.calls())
        if (call.kind == Kind::SaveFile)
            seen.saveProposal = call.proposal;

    const auto runner = TAdvStringGrid::PrintRunner();
    TAdvStringGrid::PrintRunner() = [&seen](TAdvStringGrid* grid) {
        seen.printTitles << grid->PrintSettings.TitleText;
        seen.jobNames << grid->PrintSettings.JobName;
        return true;
    };
    messages.clear();
    messages.scriptAnswer(quarn::platform::Answer::Ok);
    print->trigger();
    // The lambda refers to the local result, so the old runner must be back before this function
    // returns.
    TAdvStringGrid::PrintRunner() = runner;
    for (const auto& call : messages.calls())
        if (call.kind == Kind::OkCancel)
            seen.printQuestion = call.text;
    messages.clear();
    return seen;
}

void ExpectPdfShows(const QString& pdf, const QStringList& texts)
{
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    EXPECT_TRUE(pelorum::test::passesQpdfCheck(pdf));
    // Without either program the check ends early and the test still passes on the qpdf result.
    if (!pelorum::test::haveProgram(QStringLiteral("pdftotext")) ||
        !pelorum::test::haveProgram(QStringLiteral("pdftoppm"))) {
        std::cout << "poppler-utils not installed: the PDF's pages are not read back\n";
        return;
    }
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(120000) && process.exitCode() == 0);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString& t : texts)
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << " not in: " << text.toStdString();
    const QImage page = pelorum::test::renderFirstPage(pdf, 40);
    ASSERT_FALSE(page.isNull());
    // Text can be extracted from a page that looks blank, so the rendered page must also hold at
    // least 21 pixels darker than mid-grey.
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 20);
}

// The old hook is copied before the body replaces it, and the destructor restores that copy.
TNoPrinter::TNoPrinter() : saved_(TAdvStringGrid::DefaultPrinterPresent())
{
    TAdvStringGrid::DefaultPrinterPresent() = [] { return false; };
}

TNoPrinter::~TNoPrinter()
{
    TAdvStringGrid::DefaultPrinterPresent() = saved_;
}

void CalcWindowTest::SetUp()
{
    calctest::CalcTest::SetUp();
    dialogs().clear();
    dialogs().install();
    // Comes last so that changes made during setup do not leave the document marked as modified.
    document()->SetModified(false);
}

void CalcWindowTest::TearDown()
{
    EXPECT_EQ(dialogs().unscripted(), 0) << "a form came that no step expected";
    quarn::platform::setModalRunner({});
    calctest::CalcTest::TearDown();
}

void CalcWindowTest::ThreeDataSets()
{
    // The existing whole group becomes index 0 and the new ones follow, so Group(0) to Group(2)
    // are A, B and C. None gets a calculation object here.
    WholeGroup()->SetName(QStringLiteral("A"));
    AddGroup(QStringLiteral("B"));
    AddGroup(QStringLiteral("C"));
}

group::TGroup* CalcWindowTest::Group(int index) const
{
    return document()->GetGroupManager()->GetGroup(index);
}

} // namespace calcwindowtest
