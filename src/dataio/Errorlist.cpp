#include "dataio/Errorlist.h"

#include "platform/Messageservice.h"

namespace quarn {

namespace {

std::vector<TErrorObject>& xmlErrors()
{
    static std::vector<TErrorObject> list;
    return list;
}

std::vector<TErrorObject>& errors()
{
    static std::vector<TErrorObject> list;
    return list;
}

} // namespace

TErrorObject::TErrorObject(const QString& message, const QString& detail, const QString& place)
    : message(message), detail(detail), place(place)
{
}

TErrorObject::~TErrorObject() = default;

bool ShowErrorMessage(const QString& text)
{
    // No owner window, the default caption, no icon, one OK button.
    platform::messageService().showMessage(text, QString(), platform::MessageIcon::None);
    return false;
}

bool AddXmlErrorMessage(const QString& message, const QString& detail, const QString& place)
{
    xmlErrors().emplace_back(message, detail, place);
    return false;
}

bool AddErrorMessage(const QString& message, const QString& detail, const QString& place)
{
    errors().emplace_back(message, detail, place);
    return false;
}

void ClearErrorLists()
{
    xmlErrors().clear();
    errors().clear();
}

const std::vector<TErrorObject>& XmlErrorList()
{
    return xmlErrors();
}

const std::vector<TErrorObject>& ErrorList()
{
    return errors();
}

} // namespace quarn
