#include "document/Parsedentries.h"

#include "dataio/Errorlist.h"
#include "platform/Messageservice.h"

#include <vector>

namespace {

// A reader moves the child cursors of the nodes it walks; the next reader
// must find them where a fresh parse leaves them. Without recursion: a
// hostile file may nest very deep.
void resetCursors(quarn::TXmlNode* root)
{
    std::vector<quarn::TXmlNode*> pending{root};
    while (!pending.empty()) {
        quarn::TXmlNode* node = pending.back();
        pending.pop_back();
        node->ResetCursor();
        for (int i = 0; i < node->GetCount(); ++i)
            pending.push_back(node->GetChild(i));
    }
}

} // namespace

template <typename T>
void TParsedEntries::keep(QHash<QString, TKept<T>>& kept, const QString& entry, const QByteArray& content,
                          std::shared_ptr<T> parsed)
{
    if (!parsed)
        return;
    // The form of an older content of the entry can never be used again.
    const auto old = kept.find(entry);
    if (old != kept.end()) {
        keptBytes_ -= old->content.size();
        kept.erase(old);
    }
    if (keptBytes_ + content.size() > kKeptBytesLimit)
        return;
    keptBytes_ += content.size();
    kept.insert(entry, {content, std::move(parsed)});
}

std::shared_ptr<quarn::TXmlData> TParsedEntries::FindXml(const QString& entry, const QByteArray& content) const
{
    const auto found = xml_.constFind(entry);
    if (found == xml_.constEnd() || found->content != content)
        return nullptr;
    resetCursors(found->parsed->GetRoot());
    return found->parsed;
}

void TParsedEntries::KeepXml(const QString& entry, const QByteArray& content, std::shared_ptr<quarn::TXmlData> tree)
{
    keep(xml_, entry, content, std::move(tree));
}

std::shared_ptr<const quarn::TBoringLog> TParsedEntries::FindBoringLog(const QString& entry,
                                                                       const QByteArray& content) const
{
    const auto found = logs_.constFind(entry);
    if (found == logs_.constEnd() || found->content != content)
        return nullptr;
    return found->parsed;
}

void TParsedEntries::KeepBoringLog(const QString& entry, const QByteArray& content,
                                   std::shared_ptr<const quarn::TBoringLog> log)
{
    keep(logs_, entry, content, std::move(log));
}

void TParsedEntries::Clear()
{
    xml_.clear();
    logs_.clear();
    keptBytes_ = 0;
}

TQuietRead::TQuietRead()
    : xmlErrors_(quarn::XmlErrorList().size()), errors_(quarn::ErrorList().size()),
      told_(quarn::platform::messageServiceReached())
{
}

TQuietRead::~TQuietRead() = default;

bool TQuietRead::Quiet() const
{
    // The lists only grow until they are cleared, and nothing clears them
    // while a file is read.
    return quarn::XmlErrorList().size() == xmlErrors_ && quarn::ErrorList().size() == errors_ &&
           quarn::platform::messageServiceReached() == told_;
}
