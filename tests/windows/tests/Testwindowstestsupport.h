#pragma once
// What the test-window tests share: the organize and strata frameworks and
// the test windows installed for the run, a fixture on a renewed default
// document with a scripted modal runner, builders of sites, samples and
// rows, and the user's clicks and keys on a grid.

#include "common/Testsupport.h"
#include "document/Datamanager.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QAction;
class TAdvStringGrid;
class TSampleId;
class TSite;

namespace organize {
class TBasicTest;
class TSimpleTest;
class TSimpleData;
} // namespace organize

namespace wintest {

class TestWindowsTest : public ::testing::Test {
public:
    TestWindowsTest();
    ~TestWindowsTest() override;
    void TearDown() override;

    TDataManager* document() const { return GetDefaultDataManager(); }
    quarn::platform::RecordingMessageService& messages() const { return pelorum::test::messages(); }

    TSite* AddSite(const QString& name);
    TSampleId* AddSample(TSite* site, const QString& name, const QString& top, const QString& bottom,
                         int32_t layerId = quarn::NoValueInt);
    organize::TSimpleData* AddRow(organize::TSimpleTest& test, TSampleId* sample);
    // The document's test of the code (made when missing).
    organize::TSimpleTest* SimpleTest(const QString& code);
    organize::TBasicTest* AnyTest(const QString& code);

    // Runs body on the modal window that show opens, shown and active, and
    // closes it when body left it open; what show returns.
    template <class Dialog, class Show> bool RunModal(Show show, const std::function<void(Dialog&)>& body)
    {
        runner.script([body](QDialog& dialog) {
            auto& window = dynamic_cast<Dialog&>(dialog);
            const QPointer<QWidget> owner = QApplication::activeWindow();
            window.show();
            window.activateWindow();
            // Qt takes a window over an active owner for active at once
            // (qWaitForWindowActive returns before the activation is
            // done), while the owner still holds the focus: wait until the
            // window is the one keys go to, as it is when exec() shows it.
            (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; });
            body(window);
            if (window.isVisible())
                window.mfCloseClick();
            // The desktop gives the activation back to the window under it.
            if (owner && owner->isVisible() && owner != &window) {
                owner->activateWindow();
                (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == owner; });
            }
            return window.result();
        });
        return show();
    }

    quarn::platform::ScriptedModalRunner runner;
    // The main window's stand-in: the owner of the list windows.
    std::unique_ptr<QWidget> owner;
};

// Clicks the centre of a cell (the check box, when the cell has one).
void ClickCell(TAdvStringGrid* grid, int col, int row);
// Selects the cell and types the text, then Enter; a character outside ASCII
// is committed by the input method as a Japanese user's would be.
void TypeIntoCell(TAdvStringGrid* grid, int col, int row, const QString& text);
// The window's action of the menu text (with its "&" mark), or null.
QAction* ActionOf(QWidget* window, const QString& text);
// Processes posted events (deferred deletes included).
void Settle();

} // namespace wintest
