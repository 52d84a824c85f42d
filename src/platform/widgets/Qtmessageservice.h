#pragma once
// The message service as the user sees it: Qt message and input boxes.

#include "platform/Messageservice.h"

namespace quarn::platform {

// A box shows at most this many lines of its text, then "ほか N 件"; the
// whole text is in the box's details, which scroll.
inline constexpr int MessageBoxLines = 40;

class QtMessageService final : public MessageService {
public:
    void showMessage(const QString& text, const QString& caption, MessageIcon icon) override;
    bool askYesNo(const QString& text, const QString& caption, MessageIcon icon) override;
    Answer askYesNoCancel(const QString& text, const QString& caption, MessageIcon icon) override;
    bool askOkCancel(const QString& text, const QString& caption, MessageIcon icon) override;
    bool askText(const QString& caption, const QString& prompt, QString& value) override;

protected:
    bool runOpenFileDialog(const QString& title, const QString& filter, const QString& defaultSuffix,
                           const QString& startFolder, QString& path) override;
    bool runOpenFilesDialog(const QString& title, const QString& filter, const QString& defaultSuffix,
                            const QString& startFolder, QStringList& paths) override;
    bool runSaveFileDialog(const QString& title, const QString& filter, const QString& defaultSuffix,
                           const QString& startFolder, QString& path) override;
};

}  // namespace quarn::platform
