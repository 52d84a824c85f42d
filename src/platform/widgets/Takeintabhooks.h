#pragma once
// What the take-in tab's other buttons open, filled at program start by the
// libraries that own those windows; a button stays disabled while its entry
// is empty.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;

namespace quarn::platform {

struct TTakeInTabHooks {
    // Whether the soil-laboratory list importer is installed (the tab then
    // runs its file dialog and the document's transaction itself).
    bool soilLaboTestListImporter = false;
    // The add-test-sheet dialog; true with the chosen test code.
    std::function<bool(QWidget* owner, QString& code)> AddTestForm;
    // The taken-in data manager window.
    std::function<void(QWidget* owner)> UptakeDataManager;
    // The laboratory test result table.
    std::function<void(QWidget* owner)> LaboTestResultTable;
};

void SetTakeInTabHooks(const TTakeInTabHooks& hooks);
const TTakeInTabHooks& GetTakeInTabHooks();

// The site dialog of the main window's library, for the windows below it that
// need a site first (the test edit windows): true with the new site's id and
// name. An empty runner counts as cancelled.
using TAddSiteRunner = std::function<bool(QWidget* owner, int32_t& siteId, QString& siteName)>;
void SetAddSiteRunner(TAddSiteRunner runner);
const TAddSiteRunner& GetAddSiteRunner();
// Runs the installed runner; false without one.
bool RunAddSite(QWidget* owner, int32_t& siteId, QString& siteName);

} // namespace quarn::platform
