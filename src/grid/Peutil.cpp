#include "grid/Peutil.h"

#include <QTabBar>

namespace {

QString tabCaption(const QTabBar* tabs, int index)
{
    if (!tabs)
        return {};
    // tabText answers the empty text for an index without a tab, the -1 of a
    // bar that has none included.
    return tabs->tabText(index == -1 ? tabs->currentIndex() : index);
}

} // namespace

QString MakeOutputTitle(const QString& title, const QTabBar* tabs, int index)
{
    if (!tabs)
        return title;
    QString caption = tabCaption(tabs, index);
    if (!caption.endsWith(u'層'))
        caption += u'層';
    const qsizetype open = title.indexOf(u'(');
    if (open < 0)
        return title + u'(' + caption + u')';
    return title.left(open + 1) + caption + u'_' + title.mid(open + 1);
}

QString MakeOutputFileName(const QString& title, const QTabBar* tabs, int index)
{
    return tabCaption(tabs, index) + title;
}
