// Program entry: the application object, the message service that shows real
// boxes, and the main window.

#include "app/Mainwindow.h"
#include "platform/widgets/Pelorumapplication.h"
#include "platform/widgets/Qtmessageservice.h"

#include <QWidget>

int main(int argc, char** argv)
{
    quarn::platform::PelorumApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QuarnSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("Pelorum"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Pelorum"));

    quarn::platform::QtMessageService messages;
    quarn::platform::setMessageService(&messages);

    int rc = 1;
    try {
        QStringList args = QCoreApplication::arguments();
        args.removeFirst();
        auto window = pelorum::app::createMainWindow(args);
        window->show();
        rc = app.exec();
    } catch (const std::exception& e) {
        quarn::platform::showException(e);
    }
    quarn::platform::setMessageService(nullptr);
    return rc;
}
