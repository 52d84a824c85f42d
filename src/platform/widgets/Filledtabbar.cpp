#include "platform/widgets/Filledtabbar.h"

namespace quarn::platform {

void TFilledTabBar::SetTabs(const QStringList& names)
{
    // A shown bar lays all its tabs out at every insertion and at every
    // change of a tab's visibility; a hidden one waits until it is shown. So a
    // shown bar is hidden for the fill (with its painting held, and its focus
    // given back), and shown again once, laid out with the real sizes.
    const bool wasShown = isVisible();
    const bool hadFocus = wasShown && hasFocus();
    QWidget* painted = wasShown ? (parentWidget() ? parentWidget() : this) : nullptr;
    const bool paintedBefore = painted && painted->updatesEnabled();
    if (paintedBefore)
        painted->setUpdatesEnabled(false);
    if (wasShown)
        hide();
    const bool hideWhileFilling = !isVisible();
    // The tabs there are kept and renamed: on a hidden bar a rename only
    // marks the layout stale, while every insertion lays out all the tabs
    // (the bar looks for the tab under the mouse). The first tab is made the
    // current one before any goes, as a bar filled afresh has it, so no
    // removal moves the current tab and lays the bar out again.
    const int total = static_cast<int>(names.size());
    if (count() > 0)
        setCurrentIndex(0);
    while (count() > total)
        removeTab(count() - 1);
    provisional_ = true;
    for (int i = 0; i < count(); ++i)
        if (tabText(i) != names[i])
            setTabText(i, names[i]);
    for (int i = count(); i < total; ++i) {
        // The last insertion lays out a shown bar with the real sizes.
        provisional_ = i + 1 < total;
        const int index = addTab(names[i]);
        if (index > 0 && hideWhileFilling)
            setTabVisible(index, false);
    }
    provisional_ = false;
    // Only hidden tabs are shown again: making a shown tab visible tells the
    // bar its layout is fresh, which after a rename it is not.
    for (int i = 1; i < count(); ++i)
        if (!isTabVisible(i))
            setTabVisible(i, true);
    if (wasShown) {
        show();
        if (hadFocus)
            setFocus();
    }
    if (paintedBefore)
        painted->setUpdatesEnabled(true);
}

QSize TFilledTabBar::tabSizeHint(int index) const
{
    return provisional_ ? QSize(0, 0) : QTabBar::tabSizeHint(index);
}

QSize TFilledTabBar::minimumTabSizeHint(int index) const
{
    return provisional_ ? QSize(0, 0) : QTabBar::minimumTabSizeHint(index);
}

} // namespace quarn::platform
