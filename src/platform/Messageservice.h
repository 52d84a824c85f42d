#pragma once
// Message boxes, Yes/No questions, input boxes and file dialogs go through one
// service, so
// that model code never opens a window itself and tests never block on one.
// The program installs the Qt implementation at start; tests install the
// recording implementation, which answers from a script.

#include "platform/Filedialogfolder.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <deque>
#include <vector>

namespace quarn::platform {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class Answer { Ok, Cancel, Yes, No };

class MessageService {
public:
    virtual ~MessageService();
    // A modal box with one OK button. An empty caption means the program's
    // default caption.
    virtual void showMessage(const QString& text, const QString& caption = {},
                             MessageIcon icon = MessageIcon::None) = 0;
    // Yes/No question; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& caption = {},
                          MessageIcon icon = MessageIcon::Question) = 0;
    // Yes/No/Cancel question.
    virtual Answer askYesNoCancel(const QString& text, const QString& caption = {},
                                  MessageIcon icon = MessageIcon::Question) = 0;
    // OK/Cancel question; true for OK.
    virtual bool askOkCancel(const QString& text, const QString& caption = {},
                             MessageIcon icon = MessageIcon::Question) = 0;
    // Input box: value holds the proposal on entry and the text typed on exit;
    // false when the user cancelled (value unchanged then).
    virtual bool askText(const QString& caption, const QString& prompt, QString& value) = 0;

    // File dialogs. filter is written "description|pattern;pattern|..." (see
    // Filedialogfilter.h); defaultSuffix (without the dot) is given to a name
    // typed without an extension. On entry path holds the proposed file, or
    // is empty; on exit the chosen one. False when the user cancelled (path
    // unchanged then). The dialog starts in the folder that kind gives
    // (Filedialogfolder.h), and a choice is kept as that kind's last folder.
    bool askOpenFileName(const QString& title, const QString& filter, const QString& defaultSuffix, QString& path,
                         FileDialogKind kind = FileDialogKind::Output);
    // Several existing files; paths holds them in the dialog's order.
    bool askOpenFileNames(const QString& title, const QString& filter, const QString& defaultSuffix, QStringList& paths,
                          FileDialogKind kind = FileDialogKind::Output);
    // A file to write; asks before an existing file is overwritten.
    bool askSaveFileName(const QString& title, const QString& filter, const QString& defaultSuffix, QString& path,
                         FileDialogKind kind = FileDialogKind::Output);

protected:
    // The dialogs themselves, started in startFolder (an existing folder);
    // a proposal without a folder is a name in it. The base implementation
    // cancels.
    virtual bool runOpenFileDialog(const QString& title, const QString& filter, const QString& defaultSuffix,
                                   const QString& startFolder, QString& path);
    virtual bool runOpenFilesDialog(const QString& title, const QString& filter, const QString& defaultSuffix,
                                    const QString& startFolder, QStringList& paths);
    virtual bool runSaveFileDialog(const QString& title, const QString& filter, const QString& defaultSuffix,
                                   const QString& startFolder, QString& path);
};

// The installed service. Without one installed, a fallback writes messages to
// standard error and answers every question with No / Cancel.
MessageService& messageService();
// How many times messageService() has been called: every message and question
// goes through it, so two readings tell whether anything was said in between.
std::size_t messageServiceReached();
// Installs a service (not owned; nullptr restores the fallback). Returns the
// previous one.
MessageService* setMessageService(MessageService* service);

// Records every call and answers questions from a script. An unscripted
// question gets No / Cancel and is counted, so a test can tell it was not
// expected.
class RecordingMessageService : public MessageService {
public:
    enum class Kind { Message, YesNo, YesNoCancel, OkCancel, Text, OpenFile, OpenFiles, SaveFile };
    struct Call {
        Kind kind;
        QString text;  // file dialogs: the title
        QString caption;
        MessageIcon icon;
        QString filter = {};         // file dialogs only
        QString defaultSuffix = {};  // file dialogs only
        QString startFolder = {};    // file dialogs only
        QString proposal = {};       // file dialogs only: the file proposed on entry
    };

    void showMessage(const QString& text, const QString& caption = {},
                     MessageIcon icon = MessageIcon::None) override;
    bool askYesNo(const QString& text, const QString& caption = {},
                  MessageIcon icon = MessageIcon::Question) override;
    Answer askYesNoCancel(const QString& text, const QString& caption = {},
                          MessageIcon icon = MessageIcon::Question) override;
    bool askOkCancel(const QString& text, const QString& caption = {},
                     MessageIcon icon = MessageIcon::Question) override;
    bool askText(const QString& caption, const QString& prompt, QString& value) override;
    // Script: answers are taken in order by the questions asked.
    void scriptAnswer(Answer answer) { answers_.push_back(answer); }
    // Texts typed into input boxes, in order; an empty script cancels.
    void scriptText(const QString& text) { texts_.push_back(text); }
    // Files chosen in file dialogs, one entry per dialog in order; an empty
    // entry (or an empty script) cancels. A single-file dialog takes the
    // entry's first file.
    void scriptFiles(const QStringList& files) { files_.push_back(files); }
    void scriptFile(const QString& file) { files_.push_back(QStringList{file}); }
    void scriptFileCancel() { files_.push_back({}); }

    const std::vector<Call>& calls() const { return calls_; }
    // Texts of every call, in order.
    QStringList texts() const;
    // Texts of plain messages only.
    QStringList messages() const;
    int unscriptedQuestions() const { return unscripted_; }
    void clear();

protected:
    bool runOpenFileDialog(const QString& title, const QString& filter, const QString& defaultSuffix,
                           const QString& startFolder, QString& path) override;
    bool runOpenFilesDialog(const QString& title, const QString& filter, const QString& defaultSuffix,
                            const QString& startFolder, QStringList& paths) override;
    bool runSaveFileDialog(const QString& title, const QString& filter, const QString& defaultSuffix,
                           const QString& startFolder, QString& path) override;

private:
    Answer nextAnswer(Answer fallback);
    QStringList nextFiles();

    std::vector<Call> calls_;
    std::deque<Answer> answers_;
    std::deque<QString> texts_;
    std::deque<QStringList> files_;
    int unscripted_ = 0;
};

// Shows nothing and gives every question its cancelling answer: for runs
// without a user (benchmarks, fuzzing), where boxes must neither block nor
// pile up.
class SilentMessageService final : public MessageService {
public:
    void showMessage(const QString&, const QString&, MessageIcon) override {}
    bool askYesNo(const QString&, const QString&, MessageIcon) override { return false; }
    Answer askYesNoCancel(const QString&, const QString&, MessageIcon) override { return Answer::Cancel; }
    bool askOkCancel(const QString&, const QString&, MessageIcon) override { return false; }
    bool askText(const QString&, const QString&, QString&) override { return false; }
};

}  // namespace quarn::platform
