/*
 * Shows a scrollable panel whose buttons flow into rows. A private layout computes the rows from
 * the panel's width, and the scroll area lets only the height grow. The layout is also the list of
 * buttons: count and lookup go to it, so a button's index is its position there, and a rebuild
 * means Clear followed by one AddButton per object.
 */
#include "app/Buttongroup.h"

#include <QLayout>
#include <QPushButton>

namespace {

// Items of one size, in rows from the top left.
class FlowLayout final : public QLayout {
public:
    explicit FlowLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(4, 4, 4, 4); }
    ~FlowLayout() override
    {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return static_cast<int>(items_.size()); }
    // QList::value gives null for an index out of range, as QLayout expects of itemAt.
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of place: it measures the height without moving an item.
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        place(rect, true);
    }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override
    {
        // The widest item, not the sum, sets the minimum width, so the panel may shrink to a
        // single column.
        QSize size;
        for (const QLayoutItem* item : items_)
            size = size.expandedTo(item->minimumSize());
        const QMargins m = contentsMargins();
        return size + QSize(m.left() + m.right(), m.top() + m.bottom());
    }

private:
    static constexpr int Gap = 4;

    // Walks the items once and returns the height used, margins included. With width 100, margins
    // 4 and items of 40 by 20, two items stand at x 4 and 48; the third would end at 132, past 96,
    // and wraps to y 28, which gives a height of 52.
    int place(const QRect& rect, bool apply) const
    {
        const QMargins m = contentsMargins();
        const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
        int x = area.x();
        int y = area.y();
        int rowHeight = 0;
        for (QLayoutItem* item : items_) {
            const QSize hint = item->sizeHint();
            // The first item of a row never wraps, even when it is wider than the area.
            // QRect::right() is x + width - 1, hence the + 1.
            if (x > area.x() && x + hint.width() > area.right() + 1) {
                x = area.x();
                y += rowHeight + Gap;
                rowHeight = 0;
            }
            if (apply)
                item->setGeometry(QRect(QPoint(x, y), hint));
            x += hint.width() + Gap;
            rowHeight = qMax(rowHeight, hint.height());
        }
        return y + rowHeight - rect.y() + m.bottom();
    }

    QList<QLayoutItem*> items_;
};

} // namespace

TButtonGroup::TButtonGroup(const QSize& buttonSize, QWidget* parent)
    : QScrollArea(parent), buttonSize_(buttonSize), panel_(new QWidget)
{
    new FlowLayout(panel_);
    setWidget(panel_);
    // The panel follows the viewport's width, which is what makes the rows wrap anew on a resize.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TButtonGroup::Clear()
{
    QLayout* layout = panel_->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        // A click on a button may be what rebuilds the list: the button goes
        // once its signal has returned.
        if (QWidget* button = item->widget()) {
            button->hide();
            button->deleteLater();
        }
        delete item;
    }
}

QPushButton* TButtonGroup::AddButton(const QString& caption)
{
    auto* button = new QPushButton(caption, panel_);
    button->setFixedSize(buttonSize_);
    button->setToolTip(caption);
    // Taken before the button is added, so it is the new button's own position; the click handler
    // keeps this number.
    const int index = Count();
    connect(button, &QPushButton::clicked, this, [this, index] { Q_EMIT ButtonClicked(index); });
    panel_->layout()->addWidget(button);
    return button;
}

int TButtonGroup::Count() const
{
    return panel_->layout()->count();
}

QPushButton* TButtonGroup::Button(int index) const
{
    QLayoutItem* item = panel_->layout()->itemAt(index);
    return item ? qobject_cast<QPushButton*>(item->widget()) : nullptr;
}
