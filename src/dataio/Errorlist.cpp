#include "dataio/Errorlist.h"

#include "platform/Messageservice.h"

#include "platform/Inputfile.h"
#include "platform/Messagelist.h"

#include <QDir>

#include <algorithm>
#include <limits>
#include <utility>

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
TRefusalTakeOver* takeOver = nullptr;
TRefusalNotice* activeNotice = nullptr;
// How many refusals were told (by a notice or a take-over's report): a
// notice whose reading saw one told stays silent, whatever route it took.
std::size_t toldCount = 0;

} // namespace

TErrorObject::TErrorObject(const QString& message, const QString& detail, const QString& place, TErrorKind kind)
    : message(message), detail(detail), place(place), kind(kind)
{
}

TErrorObject::~TErrorObject() = default;

bool ShowErrorMessage(const QString& text)
{
    if (activeNotice) {
        // A reason of the refusal that names the file, or shown as it was
        // when the reading succeeds.
        activeNotice->said_.append(text);
        return false;
    }
    if (takeOver) {
        // A reason of the refusal to come, which names the file with it.
        AddErrorMessage(text);
        takeOver->said_.append(text);
        return false;
    }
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

bool AddXmlLimitMessage(const QString& message)
{
    xmlErrors().emplace_back(message, QString(), QString(), TErrorKind::limit);
    return false;
}

bool AddLimitMessage(const QString& message)
{
    errors().emplace_back(message, QString(), QString(), TErrorKind::limit);
    return false;
}

QString FormRefusalText(const QString& what, const QString& version)
{
    return QStringLiteral("%1の形式(DTD %2)は読み込めません").arg(what, version);
}

bool AddFormRefusal(const QString& what, const QString& version)
{
    // The path is put in when the refusal is told.
    errors().emplace_back(FormRefusalText(what, version), QString(), QString(), TErrorKind::form);
    return false;
}

bool AddXmlErrorRecord(const TErrorObject& record)
{
    xmlErrors().push_back(record);
    return false;
}

bool AddErrorRecord(const TErrorObject& record)
{
    errors().push_back(record);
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
      from_(errors().size()), told_(toldCount), outer_(activeNotice)
{
    activeNotice = this;
}

TRefusalNotice::~TRefusalNotice()
{
    try {
        end();
        showSaid();
    } catch (...) {
        // A box that cannot be shown must not end the program while the
        // stack unwinds.
    }
}

void TRefusalNotice::end()
{
    if (!active_)
        return;
    active_ = false;
    if (activeNotice == this)
        activeNotice = outer_;
}

void TRefusalNotice::showSaid()
{
    // Through the route they would have taken without this notice.
    for (const QString& text : std::exchange(said_, QStringList()))
        ShowErrorMessage(text);
}

bool TRefusalNotice::Tell(bool ok)
{
    end();
    if (ok || platform::messageServiceReached() != reached_ || toldCount != told_) {
        showSaid();
        return ok;
    }
    const bool cleared = clearCount != clears_;
    std::vector<TErrorObject> records;
    const auto take = [&](const std::vector<TErrorObject>& list, std::size_t from) {
        for (std::size_t i = cleared ? 0 : std::min(from, list.size()); i < list.size(); ++i)
            records.push_back(list[i]);
    };
    take(xmlErrors(), xmlFrom_);
    take(errors(), from_);
    const QStringList said = std::exchange(said_, QStringList());
    // The reader's own words are reasons after the line that names the file.
    for (const QString& text : said)
        records.emplace_back(text, QString(), QString());
    const QString message = RefusalMessage(path_, records);
    if (message.isEmpty()) {
        // Nothing names the file (it is gone): the reader's words are all.
        said_ = said;
        showSaid();
        return ok;
    }
    ++toldCount;
    // The reader's own words are among the reasons now.
    if (takeOver)
        takeOver->said_.clear();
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

// Holds message boxes and hands questions on to the service it replaced.
class TRefusalTakeOver::TService final : public platform::MessageService {
public:
    TService() : previous_(platform::setMessageService(this)) {}
    ~TService() override { platform::setMessageService(previous_); }
    TService(const TService&) = delete;
    TService& operator=(const TService&) = delete;

    void showMessage(const QString& text, const QString&, platform::MessageIcon) override { held.append(text); }
    bool askYesNo(const QString& text, const QString& caption, platform::MessageIcon icon) override
    {
        return outer().askYesNo(text, caption, icon);
    }
    platform::Answer askYesNoCancel(const QString& text, const QString& caption, platform::MessageIcon icon) override
    {
        return outer().askYesNoCancel(text, caption, icon);
    }
    bool askOkCancel(const QString& text, const QString& caption, platform::MessageIcon icon) override
    {
        return outer().askOkCancel(text, caption, icon);
    }
    bool askText(const QString& caption, const QString& prompt, QString& value) override
    {
        return outer().askText(caption, prompt, value);
    }

    // The service that was installed before: the fallback when there was
    // none.
    platform::MessageService& outer()
    {
        if (previous_)
            return *previous_;
        // Restored for the call only, so that the fallback answers.
        platform::setMessageService(nullptr);
        platform::MessageService& fallback = platform::messageService();
        platform::setMessageService(this);
        return fallback;
    }

    QStringList held;

private:
    platform::MessageService* previous_;
};

TRefusalTakeOver::TRefusalTakeOver()
    : service_(std::make_unique<TService>()), suspended_(gathering), outer_(takeOver), suspendedNotice_(activeNotice)
{
    takeOver = this;
    // A reader's words inside go to this take-over, not to a notice outside.
    activeNotice = nullptr;
    // The caller speaks for the reading: an outer gathering would take the
    // notice's message past it.
    gathering = nullptr;
}

TRefusalTakeOver::~TRefusalTakeOver()
{
    takeOver = outer_;
    gathering = suspended_;
    activeNotice = suspendedNotice_;
    const QStringList held = std::exchange(service_->held, QStringList()) + std::exchange(said_, QStringList());
    // The service is put back before anything held is shown through it.
    service_.reset();
    try {
        for (const QString& text : held)
            platform::messageService().showMessage(text);
    } catch (...) {
        // A box that cannot be shown must not end the program while the
        // stack unwinds.
    }
}

QStringList TRefusalTakeOver::Held() const
{
    return service_->held + said_;
}

QStringList TRefusalTakeOver::Take()
{
    return std::exchange(service_->held, QStringList()) + std::exchange(said_, QStringList());
}

bool TRefusalTakeOver::Report(const QString& text)
{
    QStringList lines{text};
    lines += std::exchange(service_->held, QStringList());
    lines += std::exchange(said_, QStringList());
    // No line twice: a reason held twice (a reader's words and a notice
    // repeating them) is told once.
    lines.removeDuplicates();
    ++toldCount;
    service_->outer().showMessage(lines.join(u'\n'));
    return false;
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
        return platform::inputFileMessage(status, path, std::numeric_limits<qint64>::max());
    case platform::InputFileStatus::ok:
        break;
    }
    // A form not read says so in place of the content, and so does a limit:
    // the content may be right.
    const auto form = std::find_if(records.begin(), records.end(),
                                   [](const TErrorObject& record) { return record.kind == TErrorKind::form; });
    const bool limit = std::any_of(records.begin(), records.end(),
                                   [](const TErrorObject& record) { return record.kind == TErrorKind::limit; });
    QString text = form != records.end() ? form->message + QStringLiteral("(%1)").arg(name)
                   : limit ? QStringLiteral("ファイルが読み込める限度を超えているため読み込めません(%1)").arg(name)
                           : QStringLiteral("ファイルの内容が正しくないため読み込めません(%1)").arg(name);
    QStringList reasons;
    for (const auto& record : records) {
        if (record.kind != TErrorKind::form && !reasons.contains(record.message))
            reasons.append(record.message);
    }
    if (!reasons.isEmpty())
        text += u'\n' + platform::shortenedList(reasons, RefusalDetailsShown);
    return text;
}

} // namespace quarn
