#pragma once
// A panel of buttons of one size, laid out left to right and wrapped into rows
// as the panel's width allows, scrolled when they do not fit. The n-th button
// stands for the n-th object of a list that the owner rebuilds; a click
// reports the button's index.

#include <QScrollArea>
#include <QSize>

class QPushButton;

class TButtonGroup : public QScrollArea {
    Q_OBJECT
public:
    TButtonGroup(const QSize& buttonSize, QWidget* parent = nullptr);

    void Clear();
    QPushButton* AddButton(const QString& caption);
    int Count() const;
    QPushButton* Button(int index) const;

Q_SIGNALS:
    void ButtonClicked(int index);

private:
    QSize buttonSize_;
    QWidget* panel_;
};
