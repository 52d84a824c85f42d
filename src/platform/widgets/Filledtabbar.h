#pragma once
// A tab bar filled with a whole list of tabs at once.
//
// Qt's tab bar lays out all its tabs again at every insertion and removal,
// measuring each (it looks for the tab under the mouse), so a thousand sites
// or layers would be measured half a million times. While SetTabs runs the
// bar is hidden (a shown one is shown again at the end), its measure is a
// fixed size and the tabs after the first are hidden too, which the layout
// passes over; they are shown again at the end, and the next look at the bar
// lays it out with the real sizes, as a plain one filled tab by tab would be.

#include <QStringList>
#include <QTabBar>

namespace quarn::platform {

class TFilledTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

    // Replaces every tab by one tab per name.
    void SetTabs(const QStringList& names);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

private:
    bool provisional_ = false;
};

} // namespace quarn::platform
