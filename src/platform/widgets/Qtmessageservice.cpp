#include "platform/widgets/Qtmessageservice.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace quarn::platform {

namespace {

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString captionOr(const QString& caption)
{
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}

int run(const QString& text, const QString& caption, MessageIcon icon, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(toQt(icon), captionOr(caption), text, buttons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    return box.exec();
}

}  // namespace

void QtMessageService::showMessage(const QString& text, const QString& caption, MessageIcon icon)
{
    run(text, caption, icon, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessageService::askYesNo(const QString& text, const QString& caption, MessageIcon icon)
{
    return run(text, caption, icon, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

Answer QtMessageService::askYesNoCancel(const QString& text, const QString& caption, MessageIcon icon)
{
    const int r = run(text, caption, icon, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                      QMessageBox::Yes);
    if (r == QMessageBox::Yes)
        return Answer::Yes;
    if (r == QMessageBox::No)
        return Answer::No;
    return Answer::Cancel;
}

bool QtMessageService::askOkCancel(const QString& text, const QString& caption, MessageIcon icon)
{
    return run(text, caption, icon, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

bool QtMessageService::askText(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), captionOr(caption), prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

}  // namespace quarn::platform
