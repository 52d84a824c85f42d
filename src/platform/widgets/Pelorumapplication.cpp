#include "platform/widgets/Pelorumapplication.h"

#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"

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
        delete texts;
        return nullptr;
    }
    QCoreApplication::installTranslator(texts);
    return texts;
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
