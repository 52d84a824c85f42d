#pragma once
// The application object: an exception that reaches the event loop is shown
// to the user through the message service instead of ending the program.

#include <QApplication>

class QTranslator;
#include <exception>

namespace quarn::platform {

class PelorumApplication : public QApplication {
    Q_OBJECT
public:
    PelorumApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Every text of the program is Japanese; Qt's own buttons and file dialogs
// follow, whatever the machine's locale. Returns the installed translator
// (owned by the application), or nullptr when Qt's Japanese translation is
// not installed and the English texts stay.
QTranslator* installJapaneseQtTexts(QCoreApplication& app);

// The squared units of the unit texts ("㎥", "㎤") are missing from the IPA
// fonts that stand for the Japanese faces; Droid Sans Fallback
// (fonts-droid-fallback) has them. Makes it the fallback of those faces and
// of the user-interface font, so that no unit shows a missing-glyph box.
// Returns the fallback's family name.
QString installUnitGlyphFallback();

// Shows an exception the way the application object does: the message of
// the system's own error, the what() text of any other standard exception.
// Used by main() for what escapes before or after the event loop.
void showException(const std::exception& e);
// An exception of any other type: a box with an empty text.
void showUnknownException();

// Calls f and shows whatever escapes it, as the application object would.
// Handlers are run through it so that no exception travels through Qt's own
// frames on its way to notify().
template <typename F>
void runGuarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        showUnknownException();
    }
}

}  // namespace quarn::platform
