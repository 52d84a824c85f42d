#pragma once
// A tab bar filled with a whole list of tabs at once.
//
// Qt's tab bar lays out all its tabs again at every insertion (it looks for
// the tab under the mouse, which lays out a stale layout first), so a
// thousand sites or layers filled tab by tab would be measured half a million
// times. SetTabs keeps the tabs the bar has and renames them, which on a
// hidden bar only marks the layout stale, and inserts only the ones missing.
// While it runs the bar is hidden (a shown one is shown again at the end),
// its measure is a fixed size and the tabs inserted after the first are
// hidden too, which the layout passes over; they are shown again at the end,
// and the next look at the bar lays it out with the real sizes, as a plain
// one filled afresh tab by tab would be. The tabs carry their names only.

#include <QStringList>
#include <QTabBar>

namespace quarn::platform {

class TFilledTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

    // One tab per name, the first one current, as a bar emptied and filled
    // afresh would be.
    void SetTabs(const QStringList& names);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

private:
    bool provisional_ = false;
};

} // namespace quarn::platform
