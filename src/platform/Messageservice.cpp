/*
 * Runs each file dialog as a fixed sequence around a virtual step, and holds the pointer through
 * which callers reach the current service. A dialog request looks up the start folder of its kind,
 * lets the implementation ask, and stores the new folder only after a choice. While no service is
 * installed, requests go to a fallback that prints and declines. The recording service logs a
 * request first, then takes its reply from the front of a queue; button answers, typed texts and
 * file choices have separate queues, so order matters only within each.
 */
#include "platform/Messageservice.h"

#include <cstdio>

namespace quarn::platform {

MessageService::~MessageService() = default;

bool MessageService::askOpenFileName(const QString& title, const QString& filter, const QString& defaultSuffix,
                                     QString& path, FileDialogKind kind)
{
    if (!runOpenFileDialog(title, filter, defaultSuffix, fileDialogStartFolder(kind), path))
        return false;
    // Reached only after a confirmed choice: a cancelled dialog leaves the kind's last folder as
    // it was.
    rememberFileDialogFolder(kind, path);
    return true;
}

bool MessageService::askOpenFileNames(const QString& title, const QString& filter, const QString& defaultSuffix,
                                      QStringList& paths, FileDialogKind kind)
{
    if (!runOpenFilesDialog(title, filter, defaultSuffix, fileDialogStartFolder(kind), paths))
        return false;
    // The first path stands for the whole selection. value(0) gives an empty string, where
    // indexing would be out of range, if an implementation returns true with no paths.
    rememberFileDialogFolder(kind, paths.value(0));
    return true;
}

bool MessageService::askSaveFileName(const QString& title, const QString& filter, const QString& defaultSuffix,
                                     QString& path, FileDialogKind kind)
{
    if (!runSaveFileDialog(title, filter, defaultSuffix, fileDialogStartFolder(kind), path))
        return false;
    rememberFileDialogFolder(kind, path);
    return true;
}

// Not pure virtual, so a service without dialogs, such as the fallback, need not override it.
bool MessageService::runOpenFileDialog(const QString&, const QString&, const QString&, const QString&, QString&)
{
    return false;
}

bool MessageService::runOpenFilesDialog(const QString&, const QString&, const QString&, const QString&, QStringList&)
{
    return false;
}

bool MessageService::runSaveFileDialog(const QString&, const QString&, const QString&, const QString&, QString&)
{
    return false;
}

namespace {

// Used until the program or a test installs a service: never blocks.
class FallbackMessageService final : public MessageService {
public:
    void showMessage(const QString& text, const QString& caption, MessageIcon) override
    {
        // Caption "Save" with text "Done" prints "Save: Done"; an empty caption drops the colon as
        // well.
        std::fprintf(stderr, "%s%s%s\n", qPrintable(caption), caption.isEmpty() ? "" : ": ",
                     qPrintable(text));
    }
    bool askYesNo(const QString& text, const QString& caption, MessageIcon icon) override
    {
        showMessage(text, caption, icon);
        return false;
    }
    Answer askYesNoCancel(const QString& text, const QString& caption, MessageIcon icon) override
    {
        showMessage(text, caption, icon);
        return Answer::Cancel;
    }
    bool askOkCancel(const QString& text, const QString& caption, MessageIcon icon) override
    {
        showMessage(text, caption, icon);
        return false;
    }
    bool askText(const QString& caption, const QString& prompt, QString&) override
    {
        showMessage(prompt, caption, MessageIcon::Question);
        return false;
    }
};

FallbackMessageService& fallback()
{
    // Built on the first call, so it is ready even for a message sent while other globals are
    // still being constructed.
    static FallbackMessageService service;
    return service;
}

// Not owned: an installed service must outlive its use here, until another one or nullptr replaces
// it.
MessageService* installed = nullptr;
std::size_t reached = 0;

}  // namespace

MessageService& messageService()
{
    // Counts fetches, not messages: a caller that keeps the reference and shows two messages adds
    // one.
    ++reached;
    return installed ? *installed : fallback();
}

std::size_t messageServiceReached()
{
    return reached;
}

MessageService* setMessageService(MessageService* service)
{
    MessageService* previous = installed;
    installed = service;
    // Null when the fallback was in use, so handing the result back later restores either state.
    return previous;
}

void RecordingMessageService::showMessage(const QString& text, const QString& caption, MessageIcon icon)
{
    calls_.push_back({Kind::Message, text, caption, icon});
}

// The three button questions share this queue, so a script must list its answers in the order the
// questions come, whatever their kind.
Answer RecordingMessageService::nextAnswer(Answer fallbackAnswer)
{
    if (answers_.empty()) {
        ++unscripted_;
        return fallbackAnswer;
    }
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

bool RecordingMessageService::askYesNo(const QString& text, const QString& caption, MessageIcon icon)
{
    calls_.push_back({Kind::YesNo, text, caption, icon});
    // Any scripted answer other than Yes, Ok included, counts as No.
    return nextAnswer(Answer::No) == Answer::Yes;
}

Answer RecordingMessageService::askYesNoCancel(const QString& text, const QString& caption, MessageIcon icon)
{
    calls_.push_back({Kind::YesNoCancel, text, caption, icon});
    return nextAnswer(Answer::Cancel);
}

bool RecordingMessageService::askOkCancel(const QString& text, const QString& caption, MessageIcon icon)
{
    calls_.push_back({Kind::OkCancel, text, caption, icon});
    const Answer a = nextAnswer(Answer::Cancel);
    // Yes is accepted as well as Ok, unlike in askYesNo, where only Yes confirms.
    return a == Answer::Ok || a == Answer::Yes;
}

bool RecordingMessageService::askText(const QString& caption, const QString& prompt, QString& value)
{
    calls_.push_back({Kind::Text, prompt, caption, MessageIcon::Question});
    if (texts_.empty()) {
        ++unscripted_;
        return false;
    }
    value = texts_.front();
    texts_.pop_front();
    return true;
}

// An empty result means cancel in both cases, but only a used-up script raises the unscripted
// count; a scripted empty entry is an expected cancel.
QStringList RecordingMessageService::nextFiles()
{
    if (files_.empty()) {
        ++unscripted_;
        return {};
    }
    QStringList files = files_.front();
    files_.pop_front();
    return files;
}

bool RecordingMessageService::runOpenFileDialog(const QString& title, const QString& filter,
                                                const QString& defaultSuffix, const QString& startFolder, QString& path)
{
    // Logged before path is overwritten, so the record keeps the proposal and not the chosen file.
    calls_.push_back({Kind::OpenFile, title, {}, MessageIcon::None, filter, defaultSuffix, startFolder, path});
    const QStringList files = nextFiles();
    if (files.isEmpty())
        return false;
    path = files.front();
    return true;
}

bool RecordingMessageService::runOpenFilesDialog(const QString& title, const QString& filter,
                                                 const QString& defaultSuffix, const QString& startFolder,
                                                 QStringList& paths)
{
    calls_.push_back({Kind::OpenFiles, title, {}, MessageIcon::None, filter, defaultSuffix, startFolder});
    const QStringList files = nextFiles();
    if (files.isEmpty())
        return false;
    paths = files;
    return true;
}

bool RecordingMessageService::runSaveFileDialog(const QString& title, const QString& filter,
                                                const QString& defaultSuffix, const QString& startFolder, QString& path)
{
    calls_.push_back({Kind::SaveFile, title, {}, MessageIcon::None, filter, defaultSuffix, startFolder, path});
    const QStringList files = nextFiles();
    if (files.isEmpty())
        return false;
    path = files.front();
    return true;
}

QStringList RecordingMessageService::texts() const
{
    QStringList out;
    for (const Call& c : calls_)
        out << c.text;
    return out;
}

QStringList RecordingMessageService::messages() const
{
    QStringList out;
    for (const Call& c : calls_)
        if (c.kind == Kind::Message)
            out << c.text;
    return out;
}

void RecordingMessageService::clear()
{
    // Unused script entries go too, so script the next answers after this call. The installed
    // service and the messageServiceReached() count stay as they are.
    calls_.clear();
    answers_.clear();
    texts_.clear();
    files_.clear();
    unscripted_ = 0;
}

}  // namespace quarn::platform
