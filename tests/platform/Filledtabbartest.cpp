// A bar filled by SetTabs looks and measures as a plain tab bar emptied and
// filled tab by tab: every tab's rectangle and size, the bar's size hints,
// the current tab and the scroll buttons, after fills that keep, rename,
// add and drop tabs, on a shown bar and on one shown only afterwards.

#include "platform/widgets/Filledtabbar.h"

#include <QApplication>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

using quarn::platform::TFilledTabBar;

namespace {

// Numbers start at 1, so names("B", 5) gives B1 to B5 and the tab at index 4 reads B5.
QStringList names(const QString& stem, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(stem + QString::number(i + 1));
    return list;
}

// The reference for a refill. Once the last tab is gone no tab is current, and the first one added
// becomes current again, so after a fill with names the current index is 0 whatever it was before.
void fillPlain(QTabBar& bar, const QStringList& list)
{
    while (bar.count() > 0)
        bar.removeTab(0);
    for (const QString& name : list)
        bar.addTab(name);
}

// Finds the scroll buttons as the tool buttons that are children of the bar. A widget counts as
// visible only while its window is shown, so this tells something only after show(). Sorting
// leaves the order of the children out of the comparison.
QStringList buttonsShown(const QTabBar& bar)
{
    QStringList shown;
    for (const QToolButton* button : bar.findChildren<QToolButton*>())
        if (button->isVisible())
            shown.append(button->objectName());
    shown.sort();
    return shown;
}

void expectSame(const QTabBar& filled, const QTabBar& plain, const std::string& where)
{
    SCOPED_TRACE(where);
    // Ends this helper when the counts differ, since the loop below asks both bars for the same
    // indexes.
    ASSERT_EQ(filled.count(), plain.count());
    EXPECT_EQ(filled.currentIndex(), plain.currentIndex());
    EXPECT_EQ(filled.sizeHint(), plain.sizeHint());
    EXPECT_EQ(filled.minimumSizeHint(), plain.minimumSizeHint());
    for (int i = 0; i < plain.count(); ++i) {
        EXPECT_EQ(filled.tabText(i), plain.tabText(i)) << "tab " << i;
        EXPECT_TRUE(filled.isTabVisible(i)) << "tab " << i;
        EXPECT_EQ(filled.tabRect(i), plain.tabRect(i)) << "tab " << i;
    }
    EXPECT_EQ(buttonsShown(filled), buttonsShown(plain));
}

} // namespace

TEST(FilledTabBar, MeasuresAsAPlainBarFilledTabByTab)
{
    struct Case {
        const char* name;
        std::vector<QStringList> fills;
        int currentBefore; // set before the last fill, -1 for none
    };
    const std::vector<Case> cases = {
        {"a few tabs", {names("A", 4)}, -1},
        {"more than fit: scroll buttons", {names("layer ", 60)}, -1},
        {"renamed, same count", {names("A", 5), names("long name ", 5)}, 3},
        {"grown", {names("A", 3), names("B", 9)}, 2},
        {"shrunk from overflowing to fitting, the current tab dropped", {names("layer ", 60), names("C", 2)}, 50},
        {"the same names again", {names("A", 6), names("A", 6)}, 5},
        {"emptied", {names("A", 6), QStringList{}}, 1},
        {"from empty to many", {QStringList{}, names("x", 30)}, -1},
    };
    // The second round fills the bars before the window was ever shown, when a tab bar may still
    // put off its layout.
    for (const bool shownWhileFilling : {true, false}) {
        for (const Case& c : cases) {
            const std::string where = std::string(c.name) + (shownWhileFilling ? ", shown" : ", hidden");
            QWidget window;
            window.resize(320, 80);
            TFilledTabBar filled(&window);
            QTabBar plain(&window);
            // The cast gives both entries one type; a braced list of two different pointer types
            // would not compile here.
            for (QTabBar* bar : {static_cast<QTabBar*>(&filled), &plain}) {
                bar->setExpanding(false);
                bar->setUsesScrollButtons(true);
                bar->resize(320, 30);
            }
            // Below the other bar, so that neither covers the other in the window.
            plain.move(0, 40);
            if (shownWhileFilling) {
                window.show();
                QApplication::processEvents();
            }
            for (std::size_t f = 0; f < c.fills.size(); ++f) {
                // The index belongs to the tabs of the fill before: tab 50 of 60 is made current,
                // then two tabs replace them and both bars must agree on the current one.
                if (f + 1 == c.fills.size() && c.currentBefore >= 0) {
                    filled.setCurrentIndex(c.currentBefore);
                    plain.setCurrentIndex(c.currentBefore);
                }
                filled.SetTabs(c.fills[f]);
                fillPlain(plain, c.fills[f]);
            }
            // In the hidden round this is the first show. The events are processed before
            // measuring, so that pending layout work is done on both bars.
            window.show();
            QApplication::processEvents();
            expectSame(filled, plain, where);
            // A new width lays both out alike again.
            filled.resize(200, 30);
            plain.resize(200, 30);
            QApplication::processEvents();
            expectSame(filled, plain, where + ", narrowed");
        }
    }
}

TEST(FilledTabBar, KeepsFocusAndStaysShown)
{
    QWidget window;
    TFilledTabBar bar(&window);
    bar.SetTabs(names("A", 3));
    window.show();
    QApplication::setActiveWindow(&window);
    bar.setFocus();
    QApplication::processEvents();
    // Whether the window gets the focus depends on the platform the test runs on. The state before
    // the fill is therefore recorded and compared, instead of being expected to be true.
    const bool focused = bar.hasFocus();
    bar.SetTabs(names("B", 5));
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.hasFocus(), focused);
    // A fill that left painting switched off on the window would show here.
    EXPECT_TRUE(window.updatesEnabled());
    EXPECT_EQ(bar.tabText(4), QStringLiteral("B5"));
}
