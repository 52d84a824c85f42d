// The button panel of the diagram and calculation-sheet lists: fixed-size
// buttons wrapped into rows, a click reporting the button's index, and a
// rebuild from inside a click.

#include "app/Buttongroup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

TEST(ButtonGroup, ButtonsWrapIntoRowsAndReportTheirIndex)
{
    TButtonGroup group(QSize(150, 35));
    group.resize(400, 300);
    QStringList captions;
    for (int i = 0; i < 5; ++i)
        captions << QStringLiteral("図%1").arg(i + 1);
    for (const QString& caption : captions)
        group.AddButton(caption);
    ASSERT_EQ(group.Count(), 5);
    EXPECT_EQ(group.Button(5), nullptr);
    EXPECT_EQ(group.Button(-1), nullptr);
    group.show();
    QCoreApplication::processEvents();

    // Two 150-pixel buttons fit in a row of 400, a third starts the next.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        QPushButton* button = group.Button(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), captions[i]);
        EXPECT_EQ(button->size(), QSize(150, 35));
    }
    EXPECT_EQ(group.Button(1)->y(), group.Button(0)->y());
    EXPECT_GT(group.Button(1)->x(), group.Button(0)->x());
    EXPECT_GT(group.Button(2)->y(), group.Button(0)->y());
    EXPECT_EQ(group.Button(2)->x(), group.Button(0)->x());

    std::vector<int> clicked;
    QObject::connect(&group, &TButtonGroup::ButtonClicked, &group, [&](int index) { clicked.push_back(index); });
    group.Button(3)->click();
    EXPECT_EQ(clicked, std::vector<int>{3});
}

TEST(ButtonGroup, AClickMayRebuildTheList)
{
    TButtonGroup group(QSize(200, 35));
    group.AddButton(QStringLiteral("一"));
    group.AddButton(QStringLiteral("二"));
    std::vector<int> seen;
    QObject::connect(&group, &TButtonGroup::ButtonClicked, &group, [&](int index) {
        seen.push_back(index);
        // The owner refills the list while the clicked button's signal runs.
        group.Clear();
        group.AddButton(QStringLiteral("三"));
    });
    group.Button(1)->click();
    EXPECT_EQ(seen, std::vector<int>{1});
    ASSERT_EQ(group.Count(), 1);
    EXPECT_EQ(group.Button(0)->text(), QStringLiteral("三"));
    // The buttons taken out go once the event loop runs again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    group.Button(0)->click();
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
    group.Clear();
    EXPECT_EQ(group.Count(), 0);
}
