/*
 * Shows exceptions that escape event handlers as error boxes, and sets up Qt's Japanese texts and
 * the interface fonts. Both catch branches of notify() end in free functions that need only the
 * message service, so code outside the event loop can report errors in the same way. The two
 * install functions change application-wide state.
 */
#include "platform/widgets/Pelorumapplication.h"

#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quarn::platform {

PelorumApplication::PelorumApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QTranslator* installJapaneseQtTexts(QCoreApplication& app)
{
    auto* texts = new QTranslator(&app);
    if (!texts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted at once, since the application as parent would otherwise keep the useless object
        // until it ends.
        delete texts;
        return nullptr;
    }
    QCoreApplication::installTranslator(texts);
    return texts;
}

QString installUnitGlyphFallback()
{
    const QString fallback = QStringLiteral("Droid Sans Fallback");
    for (const char* family : {"IPAGothic", "IPAPGothic", "IPAMincho", "IPAPMincho"})
        QFont::insertSubstitution(QString::fromLatin1(family), fallback);
    QFont font = QApplication::font();
    QStringList families = font.families();
    // A list without entries starts with the font's own family, so the present face stays first
    // and the added ones only fill gaps.
    if (families.isEmpty())
        families << font.family();
    // Japanese text keeps the IPA face; only what it lacks comes from the fallback.
    for (const QString& family : {QStringLiteral("IPAPGothic"), fallback}) {
        if (!families.contains(family))
            families << family;
    }
    font.setFamilies(families);
    QApplication::setFont(font);
    return fallback;
}

bool PelorumApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        showUnknownException();
    }
    // The failed event counts as not handled, and the loop goes on with the next one.
    return false;
}

void showException(const std::exception& e)
{
    if (const auto* q = dynamic_cast<const EQuarnError*>(&e))
        messageService().showMessage(q->Message(), {}, MessageIcon::Error);
    else
        messageService().showMessage(QString::fromUtf8(e.what()), {}, MessageIcon::Error);
}

void showUnknownException()
{
    messageService().showMessage(QString(), {}, MessageIcon::Error);
}

}  // namespace quarn::platform
