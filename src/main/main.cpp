// Program entry: the application object, the message service that shows real
// boxes, and the main window, which ends the program when it closes.

#include "app/Appinstall.h"
#include "app/Pelorummainfrm.h"
#include "app/takein/Takeininstall.h"
#include "calc/Calcinstall.h"
#include "diagram/Diagraminstall.h"
#include "draw/printing/Quarnprinterhelper.h"
#include "organize/Organizeinstall.h"
#include "pdf/Quarndrawpdf.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Pelorumapplication.h"
#include "platform/widgets/Qtmessageservice.h"
#include "strata/Stratainstall.h"
#include "strata/dialogs/Stratadialogsinstall.h"
#include "windows/calc/Calcwindowsinstall.h"
#include "windows/diagram/Diagramwindowsinstall.h"
#include "windows/tests/Testwindowsinstall.h"

int main(int argc, char** argv)
{
    // Qt's own options leave argv here; the window reads what remains.
    quarn::platform::PelorumApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QuarnSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("Pelorum"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1"));

    quarn::platform::installJapaneseQtTexts(app);
    quarn::platform::installUnitGlyphFallback();

    quarn::platform::QtMessageService messages;
    quarn::platform::setMessageService(&messages);
    // Before the first document is made: it holds the organized tests.
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    stratagraphy::InstallStrataDialogs();
    calc::InstallCalcFramework();
    graph_::InstallDiagramFramework();
    takein::InstallTakeIn();
    calc::InstallCalcWindows();
    graph_::InstallDiagramWindows();
    app::InstallAppDialogs();
    InstallTestWindows();
    // The drawing interface makes device 5 (PDF) through this maker.
    quarn::draw::InstallPdfBackEnd();
    // Device 4 (the printer) likewise.
    quarn::printer::InstallPrinterBackEnd();

    try {
        TPelorumMainForm window;
        window.show();
        app.exec();
    } catch (const std::exception& e) {
        quarn::platform::showException(e);
    } catch (...) {
        quarn::platform::showUnknownException();
    }
    quarn::platform::setMessageService(nullptr);
    return 0;
}
