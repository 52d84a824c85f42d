#pragma once
// The one look of every grid, the filling of a grid's combo editor list and
// the widening of a form so that its grid shows all columns.

#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>

class QFont;
class QWidget;
class TAdvStringGrid;

namespace quarn::advstringgrid {

// Style tsOffice2013LightGray; every font in the form's font name and size
// with its own style, the fixed fonts bold and black; print header and footer
// in IPAPGothic at 13 pixels; margins of 50; the print title top centre.
void SetStandardLook(TAdvStringGrid* grid, const QFont& font);
// Name and size of source; bold added when asked, other style flags kept.
void CopyFontNameAndSize(QFont& target, const QFont& source, bool bold);
void SetEditComboItems(TAdvStringGrid* grid, const std::shared_ptr<QStringList>& list);
void AssignEditComboItems(TAdvStringGrid* grid, const QStringList& strings);
// Widens the form (never beyond its screen) so that every column shows.
void FitFormWidthToGrid(QWidget* form, const TAdvStringGrid* grid);
// The available geometry of the form's screen; replaceable for tests.
std::function<QRect(const QWidget*)>& FormMonitorRect();

} // namespace quarn::advstringgrid
