#include "platform/widgets/Qtmessageservice.h"

#include "platform/Filedialogfilter.h"
#include "platform/Messagelist.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <algorithm>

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
    // A list of thousands (the sheets a take-in skipped, in the load
    // warnings) would make the box taller than the screen, its buttons out
    // of reach and the rest unread: the box shows the first lines, and every
    // line in its details, which scroll.
    // A list in the text that was shortened where it was made is not counted
    // a second time: the box says "ほか" once, for all it leaves out.
    if (text.count(u'\n') >= MessageBoxLines) {
        box.setText(shortenedText(text, MessageBoxLines));
        box.setDetailedText(text);
    }
    box.setDefaultButton(defaultButton);
    return box.exec();
}

// The extension a save dialog gives a name typed without one while the
// filter is chosen: the filter's first pattern when it names one extension
// ("*.xlsx"), else the dialog's own default (for "*.*").
QString suffixOfFilter(const QString& qtFilter, const QString& fallback)
{
    static const QRegularExpression patterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch m = patterns.match(qtFilter);
    if (!m.hasMatch())
        return fallback;
    const QString first = m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    if (!first.startsWith(QLatin1String("*.")))
        return fallback;
    const QString suffix = first.mid(2);
    if (suffix.isEmpty() || suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')))
        return fallback;
    return suffix.toLower();
}

// Qt's own dialog rather than the desktop's: only it applies the default
// suffix to a typed name before it asks about overwriting, on every desktop.
bool runFileDialog(const QString& title, const QString& filter, const QString& defaultSuffix,
                   QFileDialog::FileMode mode, QFileDialog::AcceptMode accept, const QString& startFolder,
                   const QString& proposal, QStringList& chosen)
{
    QFileDialog dialog(QApplication::activeWindow(), captionOr(title), startFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    const QString filters = toQtFileFilter(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters.split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(defaultSuffix);
    if (accept == QFileDialog::AcceptSave) {
        // The type shown as the dialog opens is the one a name typed without
        // an extension is saved as: the filter of the default extension when
        // there is one (the picture save offers Jpeg first but defaults to
        // PNG), else the first filter's.
        const QStringList offered = dialog.nameFilters();
        const auto named = std::find_if(offered.begin(), offered.end(), [&](const QString& f) {
            return suffixOfFilter(f, QString()) == defaultSuffix.toLower();
        });
        if (named != offered.end())
            dialog.selectNameFilter(*named);
        else if (!offered.isEmpty())
            dialog.setDefaultSuffix(suffixOfFilter(offered.front(), defaultSuffix));
        // A name typed while another format's filter is chosen is saved in
        // that format, not under the dialog's first extension.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, defaultSuffix](const QString& f) {
            dialog.setDefaultSuffix(suffixOfFilter(f, defaultSuffix));
        });
    }
    // A proposed name alone is a name in the start folder.
    if (!proposal.isEmpty())
        dialog.selectFile(QFileInfo(proposal).isAbsolute() ? proposal : QDir(startFolder).filePath(proposal));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.selectedFiles();
    return !chosen.isEmpty();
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

bool QtMessageService::runOpenFileDialog(const QString& title, const QString& filter, const QString& defaultSuffix,
                                         const QString& startFolder, QString& path)
{
    QStringList chosen;
    if (!runFileDialog(title, filter, defaultSuffix, QFileDialog::ExistingFile, QFileDialog::AcceptOpen, startFolder,
                       path, chosen))
        return false;
    path = chosen.front();
    return true;
}

bool QtMessageService::runOpenFilesDialog(const QString& title, const QString& filter, const QString& defaultSuffix,
                                          const QString& startFolder, QStringList& paths)
{
    QStringList chosen;
    if (!runFileDialog(title, filter, defaultSuffix, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen, startFolder,
                       paths.value(0), chosen))
        return false;
    paths = chosen;
    return true;
}

bool QtMessageService::runSaveFileDialog(const QString& title, const QString& filter, const QString& defaultSuffix,
                                         const QString& startFolder, QString& path)
{
    QStringList chosen;
    if (!runFileDialog(title, filter, defaultSuffix, QFileDialog::AnyFile, QFileDialog::AcceptSave, startFolder, path,
                       chosen))
        return false;
    path = chosen.front();
    return true;
}

}  // namespace quarn::platform
