#pragma once
// The application object: an exception that reaches the event loop is shown
// to the user through the message service instead of ending the program.

#include <QApplication>

namespace quarn::platform {

class PelorumApplication : public QApplication {
    Q_OBJECT
public:
    PelorumApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an exception the way the application object does; used by main() for
// what escapes before or after the event loop.
void showException(const std::exception& e);

}  // namespace quarn::platform
