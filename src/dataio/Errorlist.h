#pragma once
// How readers of XML data report trouble. A message the user must see at once
// goes to a modal message box (ShowErrorMessage); a message about one element
// of a delivered file is recorded in one of two process-wide lists: the XML
// error list (filled by the XML parser only) and the error list (filled by the
// element reader and the exchange-file readers).
//
// Every reporting function returns false, so that a reader fails with its
// message in one step: `return AddErrorMessage(...)`.
//
// The lists live for the whole run and grow until ClearErrorLists. The program
// reads them back only to tell why a file was refused (TRefusalNotice); the
// accessors are otherwise for diagnostics and tests.
// Used on the user-interface thread only; no locks.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <vector>

namespace quarn {

// What a record says of the refused file: its content is wrong (the usual
// case), it is of a form the program does not read, or it goes past what a
// reader handles (its size, its nodes, its nesting). The refusal's first line
// follows the record that is not content.
enum class TErrorKind { content, form, limit };

class TErrorObject {
public:
    TErrorObject() = default;
    TErrorObject(const QString& message, const QString& detail, const QString& place,
                 TErrorKind kind = TErrorKind::content);
    virtual ~TErrorObject();
    TErrorObject(const TErrorObject&) = default;
    TErrorObject& operator=(const TErrorObject&) = default;

    QString message;
    QString detail; // every caller passes an empty text
    QString place;  // every caller passes an empty text
    TErrorKind kind = TErrorKind::content;
};

// Shows text in a modal box with one OK button and no icon, through the
// platform's message service; returns false once it is closed. While a
// TRefusalNotice lives it is held for the notice (a reason of the refusal,
// or shown as it was when the reading succeeds); while a TRefusalTakeOver
// lives the text is recorded in the error list instead.
bool ShowErrorMessage(const QString& text);
// Appends one record to the XML error list; returns false.
bool AddXmlErrorMessage(const QString& message, const QString& detail = QString(), const QString& place = QString());
// Appends one record to the error list; returns false.
bool AddErrorMessage(const QString& message, const QString& detail = QString(), const QString& place = QString());
// A record of a reader's limit, in the XML error list (the parser's) or the
// error list; returns false.
bool AddXmlLimitMessage(const QString& message);
bool AddLimitMessage(const QString& message);
// Records that the file is of a form the program does not read: what names
// the kind of file ("土質試験一覧"), version its form as the file gives it
// ("2.10"). The refusal then reads "土質試験一覧の形式(DTD 2.10)は読み込めません(path)".
// Returns false.
bool AddFormRefusal(const QString& what, const QString& version);
// That refusal's words without the path: "土質試験一覧の形式(DTD 2.10)は読み込めません".
QString FormRefusalText(const QString& what, const QString& version);
// Appends a copy of a record to its list, keeping its kind; returns false.
bool AddXmlErrorRecord(const TErrorObject& record);
bool AddErrorRecord(const TErrorObject& record);
// Empties the XML error list, then the error list.
void ClearErrorLists();

// Read-only views of the two lists, oldest record first.
const std::vector<TErrorObject>& XmlErrorList();
const std::vector<TErrorObject>& ErrorList();

// A reading of one delivered or project file that must not end in silence.
// Made before the reading; Tell(ok) after it. When the reading failed and
// nothing was said to the user meanwhile (a reader whose refusals only go to
// the error lists, a parser that gave up without its message), the user is
// told which file was refused and why: RefusalMessage's text. Notices nest:
// an inner one that spoke silences the outer ones.
//
// While one lives (the innermost, until its Tell), a reader's ShowErrorMessage
// is held: a failed reading tells it among the reasons of the one box that
// names the file; a reading that succeeds shows it as it would have been. A reason is
// never told twice in a box, and a notice whose reading saw a refusal told
// (by an inner notice or a take-over's report) stays silent.
class TRefusalNotice {
public:
    explicit TRefusalNotice(const QString& path);
    ~TRefusalNotice();
    TRefusalNotice(const TRefusalNotice&) = delete;
    TRefusalNotice& operator=(const TRefusalNotice&) = delete;

    // ok, as given.
    bool Tell(bool ok);

private:
    friend bool ShowErrorMessage(const QString& text);
    // No longer the notice that holds the readers' words.
    void end();
    // What was held, shown through ShowErrorMessage.
    void showSaid();

    QString path_;
    std::size_t reached_;
    std::size_t clears_;
    std::size_t xmlFrom_;
    std::size_t from_;
    std::size_t told_;
    TRefusalNotice* outer_;
    bool active_ = true;
    QStringList said_;
};

// While one lives, what TRefusalNotice would show is gathered here instead,
// so that a caller trying many files shows one message for all of them.
// Gatherings nest; the innermost gathers (a TRefusalTakeOver made inside one
// takes over from it while it lives).
class TRefusalGathering {
public:
    TRefusalGathering();
    ~TRefusalGathering();
    TRefusalGathering(const TRefusalGathering&) = delete;
    TRefusalGathering& operator=(const TRefusalGathering&) = delete;

    // Each refusal's message, in the order told.
    const QStringList& Gathered() const { return gathered_; }

private:
    friend class TRefusalNotice;
    TRefusalGathering* outer_;
    QStringList gathered_;
};

// For a caller that reports a failed reading in its own words: while one
// lives, every message box (a reader's own, a refusal notice's) is held
// instead of shown (a reader's ShowErrorMessage becomes a reason of the
// refusal that names the file), and questions still go to the user. Report then shows
// one box, the caller's words first and what was held on the lines after
// them, so one failed reading gives one box that names the file and why.
// What is held and not reported (the reading succeeded with a warning, the
// caller had nothing to say) is shown when the take-over ends, as it would
// have been. Take-overs nest; the innermost holds. File dialogs are not
// expected while one lives: they are cancelled.
class TRefusalTakeOver {
public:
    TRefusalTakeOver();
    ~TRefusalTakeOver();
    TRefusalTakeOver(const TRefusalTakeOver&) = delete;
    TRefusalTakeOver& operator=(const TRefusalTakeOver&) = delete;

    // The texts held so far, in the order said.
    QStringList Held() const;
    // Shows text and, on the next lines, what was held, in one box (through
    // the service that was installed before this take-over); nothing is
    // held after it. Returns false.
    bool Report(const QString& text);
    // What was held, which is then no longer held: for a caller that tells
    // it in its own way (a load warning), or not at all.
    QStringList Take();

    class TService;

private:
    friend class TRefusalNotice;
    friend bool ShowErrorMessage(const QString& text);
    std::unique_ptr<TService> service_;
    TRefusalGathering* suspended_;
    TRefusalTakeOver* outer_;
    TRefusalNotice* suspendedNotice_;
    // A reader's own ShowErrorMessage texts: recorded as reasons for the
    // refusal notice to name with the file, and held here until one does.
    QStringList said_;
};

// "ファイルの内容が正しくないため読み込めません(path)" followed by the given
// records, one a line: at most RefusalDetailsShown of them, then "ほか N 件".
// A record of a form not read makes the first line that record's
// ("…の形式(DTD v)は読み込めません(path)"), a record of a limit
// "ファイルが読み込める限度を超えているため読み込めません(path)"; the
// other records follow as reasons.
// A file that cannot be opened gets "ファイルを開けないため読み込めません(path)",
// a pipe or device the readers' own message; a path that names nothing or a
// folder gets the empty text (a wrong choice, which callers name themselves).
inline constexpr int RefusalDetailsShown = 10;
QString RefusalMessage(const QString& path, const std::vector<TErrorObject>& records);

} // namespace quarn
