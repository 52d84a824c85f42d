/*
 * Checks that createMainWindow gives a window that can be shown and bears the title Pelorum.
 */
#include "app/Mainwindow.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(MainWindow, OpensTitledPelorum)
{
    auto window = pelorum::app::createMainWindow({});
    ASSERT_NE(window, nullptr);
    window->show();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pelorum"));
}
