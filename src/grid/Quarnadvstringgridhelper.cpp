/*
 * Gives grids a common style and set of fonts, fills the combo editor's list and widens a form
 * until its grid's columns fit. The functions keep no state of their own except the replaceable
 * screen lookup, and those that take a grid or form pointer do nothing when it is null.
 */
#include "grid/Quarnadvstringgridhelper.h"

#include "grid/Advstringgrid.h"

#include <QFont>
#include <QScreen>
#include <QWidget>

namespace quarn::advstringgrid {

void CopyFontNameAndSize(QFont& target, const QFont& source, bool bold)
{
    target.setFamily(source.family());
    // A QFont is sized in pixels or in points, and pixelSize() is -1 when points were used.
    // Copying whichever is set keeps an invalid size out of the setters.
    if (source.pixelSize() > 0)
        target.setPixelSize(source.pixelSize());
    else
        target.setPointSizeF(source.pointSizeF());
    if (bold)
        target.setBold(true);
}

void SetStandardLook(TAdvStringGrid* grid, const QFont& font)
{
    if (!grid)
        return;
    grid->SetComponentStyle(tsOffice2013LightGray);
    // The drop-down header and footer, filter, search footer and toggle
    // switch fonts belong to features this grid does not have.
    CopyFontNameAndSize(grid->ActiveCellFont, font, false);
    CopyFontNameAndSize(grid->FixedFont, font, true);
    CopyFontNameAndSize(grid->Font, font, false);
    CopyFontNameAndSize(grid->PrintSettings.Font, font, false);
    CopyFontNameAndSize(grid->PrintSettings.FixedFont, font, true);
    grid->FixedFontColor = 0;
    grid->PrintSettings.FixedFontColor = 0;
    grid->PrintSettings.Title = ppTopCenter;
    QFont pageFont(QStringLiteral("IPAPGothic"));
    pageFont.setPixelSize(13);
    grid->PrintSettings.HeaderFont = pageFont;
    grid->PrintSettings.FooterFont = pageFont;
    grid->PrintSettings.FooterSize = 50;
    grid->PrintSettings.HeaderSize = 50;
    grid->PrintSettings.LeftSize = 50;
    grid->PrintSettings.RightSize = 50;
    grid->viewport()->update();
}

void SetEditComboItems(TAdvStringGrid* grid, const std::shared_ptr<QStringList>& list)
{
    // A null list empties the combo items instead of leaving the previous ones.
    if (grid)
        grid->EditCombo.Items = list ? *list : QStringList();
}

void AssignEditComboItems(TAdvStringGrid* grid, const QStringList& strings)
{
    if (grid)
        grid->EditCombo.Items = strings;
}

std::function<QRect(const QWidget*)>& FormMonitorRect()
{
    // The static is handed out by reference, so assigning to the result changes the lookup for
    // later callers too.
    static std::function<QRect(const QWidget*)> monitor = [](const QWidget* form) {
        const QScreen* screen = form ? form->screen() : nullptr;
        return screen ? screen->availableGeometry() : QRect();
    };
    return monitor;
}

void FitFormWidthToGrid(QWidget* form, const TAdvStringGrid* grid)
{
    if (!form || !grid)
        return;
    int need = 0;
    for (int i = 0; i < grid->ColCount(); ++i)
        need += grid->ColWidths(i) + grid->GridLineWidth();
    // Three columns of 100 with lines of 1 need 303. A client width of 250 is 53 short, so a form
    // 400 wide is to become 453.
    if (grid->ClientWidth() >= need)
        return;
    const QRect monitor = FormMonitorRect() ? FormMonitorRect()(form) : QRect();
    int width = form->width() + (need - grid->ClientWidth());
    if (monitor.isValid() && monitor.width() < width)
        width = monitor.width();
    int left = form->x();
    // The form moves left only as far as its right edge requires: at x 700 and 453 wide on a
    // screen from 0 to 1000, it goes to 547.
    if (monitor.isValid() && left + width > monitor.left() + monitor.width())
        left = monitor.left() + monitor.width() - width;
    form->move(left, form->y());
    form->resize(width, form->height());
}

} // namespace quarn::advstringgrid
