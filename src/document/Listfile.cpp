/*
 * Reads and writes the list entry of an archive folder as a vector of file name and root name
 * pairs, going through the document's XML entry calls. PlaceKeptItems works on such a vector, so
 * it takes effect only when called before WriteListFile.
 */
#include "document/Listfile.h"

#include "dataio/Xmldocument.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"

#include <algorithm>

bool ReadListFile(TDataManager* document, const QString& folder, const QString& listName, const QString& plural,
                  const QString& singular, std::vector<TListFileItem>& items, std::vector<int>* passedOver)
{
    items.clear();
    if (passedOver)
        passedOver->clear();
    if (!document)
        return false;
    quarn::TXmlData xml;
    quarn::TXmlNode* root = document->ReadXmlEntry(folder, listName, xml, QStringLiteral("root"));
    if (!root)
        return false;
    quarn::TXmlNode* list = root->FindChild(plural);
    if (!list)
        return true;
    int position = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* item = list->GetChild(i);
        if (item->kind != quarn::XmlKindElement || item->name != singular)
            continue;
        // Counts incomplete items as well: when the second of three lacks its root_name,
        // passedOver gets 2.
        ++position;
        quarn::TXmlNode* file = item->FindChild(QStringLiteral("filename"));
        quarn::TXmlNode* rootName = item->FindChild(QStringLiteral("root_name"));
        if (file && rootName) {
            items.push_back({file->text, rootName->text});
            document->NoteNamedEntry(quarn::JoinArchivePath(folder, file->text));
        } else if (passedOver) {
            passedOver->push_back(position);
        }
    }
    return true;
}

bool WriteListFile(TDataManager* document, const QString& folder, const QString& listName, const QString& plural,
                   const QString& singular, const std::vector<TListFileItem>& items)
{
    if (!document)
        return false;
    quarn::TXmlData xml(true);
    quarn::TXmlNode* list = xml.GetRoot()->AddChild(QStringLiteral("root"))->AddChild(plural);
    for (const TListFileItem& item : items) {
        quarn::TXmlNode* node = list->AddChild(singular);
        node->AddTextChild(QStringLiteral("filename"), item.fileName);
        node->AddTextChild(QStringLiteral("root_name"), item.rootName);
    }
    return document->WriteXmlEntry(folder, listName, xml);
}

void PlaceKeptItems(std::vector<TListFileItem>& items, const std::vector<TKeptListItem>& kept)
{
    // Positions count the kept items placed before, so kept must be in ascending order: A and D
    // with B at 1 and C at 2 give A, B, C, D. A position past the end puts the item last.
    for (const TKeptListItem& k : kept) {
        // Only the file name is compared: an item with another root name still takes the kept
        // one's entry.
        const bool written = std::any_of(items.begin(), items.end(),
                                         [&](const TListFileItem& item) { return item.fileName == k.item.fileName; });
        if (!written)
            items.insert(items.begin() + std::ptrdiff_t(std::min(k.position, items.size())), k.item);
    }
}
