#pragma once
// What the calculation-window tests share: the calculation tests' fixture
// (frameworks, the cleared default document, the test kind under 1, 2 and
// 101) with the calculation windows installed, scripted modal forms, and
// real mouse and key events on the forms a step receives.

#include "../../calc/Calctestsupport.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/calc/Calcformutil.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QAction;
class QListWidget;
class QTabBar;
class QTabWidget;
class QWidget;

namespace calcwindowtest {

using TTestUtil = TCalcFormUtil<calctest::TTestCalc, calctest::TTestObject, calctest::TTestRow>;

quarn::platform::ScriptedModalRunner& dialogs();

// Shows the widget offscreen and waits until it is exposed.
void Expose(QWidget* widget);
// A real left click in the middle of the button.
void Click(QAbstractButton* button);
// A real click on the list's item of the text; false when there is none.
bool ClickItem(QListWidget* list, const QString& text);
// The list's texts, in order.
QStringList Texts(const QListWidget* list);
// A real left click on the bar's tab.
void ClickBarTab(QTabBar* bar, int index);
void ClickPageTab(QTabWidget* pages, QWidget* page);

// What a window's output commands name, seen through its menu items: the
// file the save dialog proposes (the dialog is then cancelled), the print
// question (answered OK; empty when none is asked) and the title and job name
// of every grid print that followed. The prints are recorded, not printed.
struct TOutputNames {
    QString saveProposal;
    QString printQuestion;
    QStringList printTitles;
    QStringList jobNames;
};
TOutputNames ObserveOutput(QAction* save, QAction* print);

// The PDF passes qpdf --check and, where poppler's tools are installed, its
// text holds every one of texts and its first page, drawn by pdftoppm, is not
// blank.
void ExpectPdfShows(const QString& pdf, const QStringList& texts);

// The program's own print runner on a machine without a printer, whatever
// this one has, for the life of the object.
class TNoPrinter {
public:
    TNoPrinter();
    ~TNoPrinter();
    TNoPrinter(const TNoPrinter&) = delete;
    TNoPrinter& operator=(const TNoPrinter&) = delete;

private:
    std::function<bool()> saved_;
};

class CalcWindowTest : public calctest::CalcTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The whole data set renamed "A", then "B" and "C" added.
    void ThreeDataSets();
    group::TGroup* Group(int index) const;
};

} // namespace calcwindowtest
