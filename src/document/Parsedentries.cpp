/*
 * A read first asks a Find method with the entry name and the bytes just read. On a miss the
 * caller parses under a TReadReport and hands the result to the matching Keep once Finish has
 * returned true. Trees and logs go through the same TSet template, each set with its own byte
 * count; element texts have their own map and count. A hit replays the stored records, so the
 * error lists grow as they did at the parse.
 */
#include "document/Parsedentries.h"

#include "platform/Messageservice.h"

// Must be constructed before the parse starts: the list sizes taken here mark where its records
// begin.
TReadReport::TReadReport()
    : xmlStart_(quarn::XmlErrorList().size()), start_(quarn::ErrorList().size()),
      told_(quarn::platform::messageServiceReached())
{
}

bool TReadReport::Finish()
{
    const std::vector<quarn::TErrorObject>& xml = quarn::XmlErrorList();
    const std::vector<quarn::TErrorObject>& other = quarn::ErrorList();
    // A list shorter than its mark would also put the start iterators below past the end.
    if (quarn::platform::messageServiceReached() != told_ || xml.size() < xmlStart_ || other.size() < start_)
        return false;
    // With 3 records at construction and 5 now, those at index 3 and 4 are copied.
    xmlRecords_.assign(xml.begin() + static_cast<std::ptrdiff_t>(xmlStart_), xml.end());
    records_.assign(other.begin() + static_cast<std::ptrdiff_t>(start_), other.end());
    return true;
}

void TReadReport::Replay() const
{
    for (const quarn::TErrorObject& record : xmlRecords_)
        quarn::AddXmlErrorRecord(record);
    for (const quarn::TErrorObject& record : records_)
        quarn::AddErrorRecord(record);
}

template <typename T>
void TParsedEntries::TSet<T>::Keep(const QString& entry, const QByteArray& content, std::shared_ptr<T> parsed,
                                   const TReadReport& report)
{
    if (!parsed)
        return;
    // The form of an older content of the entry can never be used again.
    const auto old = kept.find(entry);
    if (old != kept.end()) {
        // Subtracted before the erase, which invalidates old.
        bytes -= old->content.size();
        kept.erase(old);
    }
    // Exactly reaching the limit is allowed: with 30 MiB kept, a 2 MiB file still fits, one byte
    // more does not. The older form is gone by now even if the new one is turned away.
    if (bytes + content.size() > kKeptBytesLimit)
        return;
    bytes += content.size();
    kept.insert(entry, {content, std::move(parsed), report});
}

template <typename T>
std::shared_ptr<T> TParsedEntries::TSet<T>::Find(const QString& entry, const QByteArray& content) const
{
    const auto found = kept.constFind(entry);
    if (found == kept.constEnd() || found->content != content)
        return nullptr;
    found->report.Replay();
    return found->parsed;
}

std::shared_ptr<quarn::TXmlData> TParsedEntries::FindXml(const QString& entry, const QByteArray& content) const
{
    std::shared_ptr<quarn::TXmlData> tree = xml_.Find(entry, content);
    // A reader moves the child cursors of the nodes it walks; the next
    // reader must find them where a fresh parse leaves them.
    if (tree)
        tree->ResetCursors();
    return tree;
}

void TParsedEntries::KeepXml(const QString& entry, const QByteArray& content, std::shared_ptr<quarn::TXmlData> tree,
                             const TReadReport& report)
{
    xml_.Keep(entry, content, std::move(tree), report);
}

std::shared_ptr<const quarn::TBoringLog> TParsedEntries::FindBoringLog(const QString& entry,
                                                                       const QByteArray& content) const
{
    return logs_.Find(entry, content);
}

void TParsedEntries::KeepBoringLog(const QString& entry, const QByteArray& content,
                                   std::shared_ptr<const quarn::TBoringLog> log, const TReadReport& report)
{
    logs_.Keep(entry, content, std::move(log), report);
}

bool TParsedEntries::FindTexts(const QString& entry, const QByteArray& content, const QStringList& names,
                               QStringList& texts) const
{
    const auto found = texts_.constFind(entry);
    if (found == texts_.constEnd() || found->content != content)
        return false;
    const auto answer = found->answers.constFind(names);
    if (answer == found->answers.constEnd())
        return false;
    // Reached on a full match only, so a miss leaves both texts and the error lists untouched.
    answer->report.Replay();
    texts = answer->texts;
    return true;
}

void TParsedEntries::KeepTexts(const QString& entry, const QByteArray& content, const QStringList& names,
                               const QStringList& texts, const TReadReport& report)
{
    auto kept = texts_.find(entry);
    if (kept != texts_.end() && kept->content != content) {
        // Answers from an older content can never be used again.
        textsBytes_ -= kept->content.size();
        texts_.erase(kept);
        kept = texts_.end();
    }
    if (kept == texts_.end()) {
        // The content is charged once per entry: further name lists asked of the same bytes skip
        // this check and add nothing to the count.
        if (textsBytes_ + content.size() > kKeptBytesLimit)
            return;
        textsBytes_ += content.size();
        kept = texts_.insert(entry, {content, {}});
    }
    kept->answers.insert(names, {texts, report});
}
