#pragma once
// Entry to the program's main window, called by main().

#include <QStringList>
#include <memory>

class QWidget;

namespace pelorum::app {

// Creates the main window for the given command-line arguments (program name
// excluded). The caller shows it and owns it.
std::unique_ptr<QWidget> createMainWindow(const QStringList& arguments);

}  // namespace pelorum::app
