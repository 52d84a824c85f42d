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
    provisional_ = true;
    while (count() > 0)
        removeTab(0);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The last insertion lays out a shown bar with the real sizes.
        provisional_ = i + 1 < names.size();
        const int index = addTab(names[i]);
        if (index > 0 && hideWhileFilling)
            setTabVisible(index, false);
    }
    provisional_ = false;
    for (int i = 1; i < count(); ++i)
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
