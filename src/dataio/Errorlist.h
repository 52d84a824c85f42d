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
// itself never reads them back; the accessors are for diagnostics and tests.
// Used on the user-interface thread only; no locks.

#include <QString>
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

} // namespace quarn
