#include "app/Mainwindow.h"

#include <QMainWindow>

namespace pelorum::app {

std::unique_ptr<QWidget> createMainWindow(const QStringList&)
{
    // An empty frame until the real main window with its work tabs exists.
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QStringLiteral("Pelorum"));
    window->resize(1024, 700);
    return window;
}

}  // namespace pelorum::app
