#pragma once
// Installs this library's dialogs where the take-in and the take-in tab
// reach them: the project and site wizard and the soil-laboratory check
// dialog as the list importer's runners (owner: the main window while it
// exists), the add-test-sheet dialog and the taken-in data manager as the
// tab's hooks, and the tab's list take-in button. main() and the window
// tests call it once, before the main window is made.

namespace app {

void InstallAppDialogs();

} // namespace app
