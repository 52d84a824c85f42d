#include "dataio/Errorlist.h"

#include "platform/Messageservice.h"

#include "platform/Inputfile.h"
#include "platform/Messagelist.h"

#include <QDir>

#include <algorithm>
#include <limits>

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

// How many times the lists were emptied: a notice whose reading cleared them
// takes every record from the start.
std::size_t clearCount = 0;

TRefusalGathering* gathering = nullptr;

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
    ++clearCount;
}

const std::vector<TErrorObject>& XmlErrorList()
{
    return xmlErrors();
}

const std::vector<TErrorObject>& ErrorList()
{
    return errors();
}

TRefusalNotice::TRefusalNotice(const QString& path)
    : path_(path), reached_(platform::messageServiceReached()), clears_(clearCount), xmlFrom_(xmlErrors().size()),
      from_(errors().size())
{
}

bool TRefusalNotice::Tell(bool ok)
{
    if (ok || platform::messageServiceReached() != reached_)
        return ok;
    const bool cleared = clearCount != clears_;
    std::vector<TErrorObject> records;
    const auto take = [&](const std::vector<TErrorObject>& list, std::size_t from) {
        for (std::size_t i = cleared ? 0 : std::min(from, list.size()); i < list.size(); ++i)
            records.push_back(list[i]);
    };
    take(xmlErrors(), xmlFrom_);
    take(errors(), from_);
    const QString message = RefusalMessage(path_, records);
    if (message.isEmpty())
        return ok;
    if (gathering)
        gathering->gathered_.append(message);
    else
        ShowErrorMessage(message);
    return ok;
}

TRefusalGathering::TRefusalGathering() : outer_(gathering)
{
    gathering = this;
}

TRefusalGathering::~TRefusalGathering()
{
    gathering = outer_;
}

QString RefusalMessage(const QString& path, const std::vector<TErrorObject>& records)
{
    const QString name = QDir::toNativeSeparators(path);
    const platform::InputFileStatus status = platform::checkInputFile(path, std::numeric_limits<qint64>::max());
    switch (status) {
    case platform::InputFileStatus::missing:
    case platform::InputFileStatus::folder:
        // A wrong choice, which the callers look for and name themselves.
        return QString();
    case platform::InputFileStatus::unreadable:
        return QStringLiteral("ファイルを開けないため読み込めません(%1)").arg(name);
    case platform::InputFileStatus::notRegular:
    case platform::InputFileStatus::tooLarge:
        return platform::inputFileMessage(status, path);
    case platform::InputFileStatus::ok:
        break;
    }
    QString text = QStringLiteral("ファイルの内容が正しくないため読み込めません(%1)").arg(name);
    QStringList reasons;
    for (const auto& record : records)
        reasons.append(record.message);
    if (!reasons.isEmpty())
        text += u'\n' + platform::shortenedList(reasons, RefusalDetailsShown);
    return text;
}

} // namespace quarn
