// Test main shared by every test binary: an application object on the
// offscreen platform, the scripted message service, and Qt's test mode for
// standard paths so nothing touches the real home folder.

#include "common/Testsupport.h"
#include "platform/Messageservice.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("QuarnSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("PelorumTest"));
    QApplication app(argc, argv);
    quarn::platform::setMessageService(&pelorum::test::messages());
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    quarn::platform::setMessageService(nullptr);
    return rc;
}
