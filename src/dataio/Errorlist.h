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
#include <vector>

namespace quarn {

class TErrorObject {
public:
    TErrorObject() = default;
    TErrorObject(const QString& message, const QString& detail, const QString& place);
    virtual ~TErrorObject();
    TErrorObject(const TErrorObject&) = default;
    TErrorObject& operator=(const TErrorObject&) = default;

    QString message;
    QString detail; // every caller passes an empty text
    QString place;  // every caller passes an empty text
};

// Shows text in a modal box with one OK button and no icon, through the
// platform's message service; returns false once it is closed.
bool ShowErrorMessage(const QString& text);
// Appends one record to the XML error list; returns false.
bool AddXmlErrorMessage(const QString& message, const QString& detail = QString(), const QString& place = QString());
// Appends one record to the error list; returns false.
bool AddErrorMessage(const QString& message, const QString& detail = QString(), const QString& place = QString());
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
class TRefusalNotice {
public:
    explicit TRefusalNotice(const QString& path);
    TRefusalNotice(const TRefusalNotice&) = delete;
    TRefusalNotice& operator=(const TRefusalNotice&) = delete;

    // ok, as given.
    bool Tell(bool ok);

private:
    QString path_;
    std::size_t reached_;
    std::size_t clears_;
    std::size_t xmlFrom_;
    std::size_t from_;
};

// While one lives, what TRefusalNotice would show is gathered here instead,
// so that a caller trying many files shows one message for all of them.
// Gatherings nest; the innermost gathers.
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

// "ファイルの内容が正しくないため読み込めません(path)" followed by the given
// records, one a line: at most RefusalDetailsShown of them, then "ほか N 件".
// A file that cannot be opened gets "ファイルを開けないため読み込めません(path)",
// a pipe or device the readers' own message; a path that names nothing or a
// folder gets the empty text (a wrong choice, which callers name themselves).
inline constexpr int RefusalDetailsShown = 10;
QString RefusalMessage(const QString& path, const std::vector<TErrorObject>& records);

} // namespace quarn
