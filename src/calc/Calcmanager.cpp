/*
 * Keeps a document's calculation sheets in one ordered list, reads and writes them through the
 * document's archive, and passes document events on to them. LoadAll rebuilds the list and sets
 * aside the lines of oversized sheets and of kinds without a class; SaveAll writes those lines
 * back beside the sheets. The event methods open an announcement run, in which sheets only note
 * what they want to announce, and the end of the outermost run sends the notes through Settle. The
 * list owns the sheets by shared holders, while the lookups hand out raw pointers that last only
 * as long as some holder does.
 */
#include "calc/Calcmanager.h"

#include "calc/Basiccalc.h"
#include "calc/Calcdata.h"
#include "calc/Calckind.h"
#include "calc/Calcobject.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Listfile.h"
#include "foundation/Idmanager.h"
#include "platform/Messageservice.h"
#include "values/Numeric.h"

#include <algorithm>

namespace {

const QString kListName = QStringLiteral("_calc_list.xml");

} // namespace

TCalcManager::TCalcManager(TDataManager* owner) : owner_(owner), kindTable_(std::make_unique<calc::TCalcKindTable>())
{
}

// Both sets of kept lines are copied too, so a save from the copy still lists the entries that
// have no sheet object. Load warnings and the state of a run stay with the source.
TCalcManager::TCalcManager(TDataManager* owner, const TCalcManager& source)
    : owner_(owner), kindTable_(std::make_unique<calc::TCalcKindTable>()), keptLines_(source.keptLines_),
      placedLines_(source.placedLines_)
{
    // A sheet whose Clone gives nothing is left out, so the list never holds an empty pointer; the
    // loops over it dereference without a check.
    for (const auto& sheet : source.sheets_)
        if (auto copy = sheet->Clone())
            sheets_.push_back(std::move(copy));
}

TCalcManager::~TCalcManager() = default;

std::shared_ptr<TCalcRegistry> TCalcManager::Clone(TDataManager* owner) const
{
    return std::make_shared<TCalcManager>(owner, *this);
}

// Does not touch a run in progress: notes hold their sheets weakly, so those of sheets freed here
// have expired when Settle looks at them.
void TCalcManager::Clear()
{
    sheets_.clear();
    keptLines_.clear();
    placedLines_.clear();
    loadWarnings_.clear();
}

// The list file is read before the old state is dropped, so a false return leaves the sheets and
// kept lines as they were; only the warnings are already cleared. A single bad sheet does not fail
// the load, it ends in a warning or a kept line.
bool TCalcManager::LoadAll()
{
    loadWarnings_.clear();
    std::vector<TListFileItem> items;
    std::vector<int> passedOver;
    if (!ReadListFile(owner_, calc::GetCalcFolder(), kListName, QStringLiteral("calcs"), QStringLiteral("calc"),
                      items, &passedOver))
        return false;
    for (int position : passedOver)
        loadWarnings_.append(
            QStringLiteral("計算シートの一覧の%1番目の行にファイル名がないため読み込めませんでした").arg(position));
    sheets_.clear();
    keptLines_.clear();
    placedLines_.clear();
    // Where each sheet stands among those read and those kept.
    std::size_t placed = 0;
    // Only loaded sheets and oversized ones advance the position. With A, an oversized B, a
    // damaged C and D listed, A takes 0, B is recorded at 1, C takes none and D takes 2.
    for (const TListFileItem& item : items) {
        QString limit;
        std::shared_ptr<calc::TBasicCalc> sheet = LoadCalcFile(item.fileName, item.rootName, &limit);
        if (!sheet && !limit.isEmpty()) {
            // A sheet larger than this program reads is not lost with the
            // next save: its entry stays, listed where it was.
            loadWarnings_.append(QStringLiteral("計算シート %1%2 は読み込める上限を超えるため読み込みませんでした(%3)。"
                                                "保存してもその項目は一覧の同じ位置にそのまま残ります")
                                     .arg(calc::GetCalcFolder(), item.fileName, limit));
            placedLines_.push_back({placed++, item});
            continue;
        }
        if (!sheet)
            continue;
        // One sheet per kind: a second one would be saved into the same
        // entry as the first and one of them lost.
        if (FindByKind(sheet->GetKind())) {
            loadWarnings_.append(QStringLiteral("同じ種類の計算シートが重複しているため読み込みませんでした: ") +
                                 item.fileName);
            continue;
        }
        sheets_.push_back(std::move(sheet));
        ++placed;
    }
    // Runs once all sheets are in, and needs the layers loaded before the sheets: a row whose
    // layer FindLayer does not know is taken out.
    DropRowsWithoutLayer();
    return true;
}

// Removes rows by sending each object the same layer event with kind 3 that a deleted layer gives.
// Without an owner or a layer list nothing can be judged, so every row stays.
void TCalcManager::DropRowsWithoutLayer()
{
    TStrataRegistry* strata = owner_ ? owner_->GetStrataRegistry() : nullptr;
    if (!strata)
        return;
    QStringList named;
    for (const auto& sheet : sheets_) {
        bool dropped = false;
        for (int o = 0; o < sheet->GetObjectCount(); ++o) {
            calc::TBasicCalcObject* object = sheet->GetObject(o);
            if (!object)
                continue;
            // One entry per row: a data set may hold several rows of one
            // missing id (the empty one), and each removal takes the first.
            std::vector<int32_t> missing;
            // The ids are collected first and removed afterwards, since a removal inside this loop
            // would shift the indexes it walks over. Two rows with the empty id put it into the
            // list twice and so lead to two removals.
            for (int i = 0; i < object->GetDataCount(); ++i) {
                auto* row = dynamic_cast<calc::TBasicLayerCalcData*>(object->GetData(i));
                if (!row)
                    continue;
                const int32_t layerId = row->GetLayerId();
                if (quarn::IsNoValue(layerId) || !strata->FindLayer(layerId))
                    missing.push_back(layerId);
            }
            for (int32_t layerId : missing)
                if (object->OnLayerChanged(3, layerId))
                    dropped = true;
        }
        if (dropped)
            named.append(QStringLiteral("「%1」").arg(sheet->GetName()));
    }
    if (!named.isEmpty())
        loadWarnings_.append(QStringLiteral("計算シート%1から、層が未設定か削除済みの行を除きました")
                                 .arg(named.join(QStringLiteral("、"))));
}

// Picks the class by the text of "calc_name", then lets the new sheet read itself from the root.
// An empty result means one of three things: limit was filled, the line went into keptLines_, or a
// warning was added.
std::shared_ptr<calc::TBasicCalc> TCalcManager::LoadCalcFile(const QString& fileName, const QString& rootName,
                                                             QString* limit)
{
    const QString dropped = QStringLiteral("計算シートを読み込めませんでした: ") + fileName;
    if (!owner_) {
        loadWarnings_.append(dropped);
        return {};
    }
    quarn::TXmlData xml;
    QString stoppedBy;
    quarn::TXmlNode* root = owner_->ReadXmlEntry(calc::GetCalcFolder(), fileName, xml, rootName, stoppedBy);
    // Only a caller that passes limit takes over the oversized case; without it the entry falls
    // through to the ordinary warning below.
    if (!root && limit && !stoppedBy.isEmpty()) {
        *limit = stoppedBy;
        return {};
    }
    quarn::TXmlNode* nameNode = root ? root->FindChild(QStringLiteral("calc_name")) : nullptr;
    if (!nameNode) {
        loadWarnings_.append(dropped);
        return {};
    }
    // Stays -1 for a name outside the table, which separates an unknown name (dropped with a
    // warning) from a known kind without a maker (line kept).
    int32_t kind = -1;
    kindTable_->CalcKindFromName(nameNode->text, kind);
    std::shared_ptr<calc::TBasicCalc> sheet = calc::CreateCalc(kind);
    if (!sheet) {
        if (kind != -1) {
            // A kind whose class is not built yet: its entry stays as it is
            // and its line is written back at the next save.
            const bool listed = std::any_of(keptLines_.begin(), keptLines_.end(),
                                            [&](const auto& line) { return line.first == fileName; });
            if (!listed)
                keptLines_.emplace_back(fileName, rootName);
            return {};
        }
        loadWarnings_.append(dropped);
        return {};
    }
    if (!sheet->LoadSheet(root)) {
        loadWarnings_.append(dropped);
        return {};
    }
    // A sheet whose "type" names no kind stays reachable as the kind its
    // "calc_name" chose.
    if (sheet->GetKind() == -1)
        sheet->SetKind(kind);
    return sheet;
}

// Writes every sheet's entry first and the list file last, so a failed entry returns false before
// the list is touched. The order of sheets_ becomes the order of the list.
bool TCalcManager::SaveAll()
{
    if (!owner_)
        return false;
    std::vector<TListFileItem> items;
    for (const auto& sheet : sheets_) {
        quarn::TXmlData xml(true);
        if (!sheet->Save(xml.GetRoot()))
            return false;
        const QString root = sheet->GetElementName();
        // The entry is named after the element name, not the display name, so two sheets with one
        // element name would share a file. That is why the list must hold one sheet per kind.
        const QString file = root + QStringLiteral(".xml");
        if (!owner_->WriteXmlEntry(calc::GetCalcFolder(), file, xml,
                                   QStringLiteral("計算シート「%1」").arg(sheet->GetName())))
            return false;
        items.push_back({file, root});
    }
    // The sheets kept for a ceiling go back to their places, in order.
    PlaceKeptItems(items, placedLines_);
    // These lines go to the end, unlike the oversized ones. One whose file a sheet or a placed
    // line already uses is skipped, so that no file is listed twice.
    for (const auto& [file, root] : keptLines_) {
        // A structured binding is captured by name: clang before 16 refuses
        // it in a lambda.
        const bool written = std::any_of(items.begin(), items.end(),
                                         [&file = file](const TListFileItem& item) { return item.fileName == file; });
        if (!written)
            items.push_back({file, root});
    }
    return WriteListFile(owner_, calc::GetCalcFolder(), kListName, QStringLiteral("calcs"), QStringLiteral("calc"),
                         items);
}

// The pattern of the broadcast methods: open a run, copy the list, call each sheet. The copy keeps
// the loop valid and the sheets alive when a reaction changes sheets_. The run is declared first
// and so destroyed last: the copy is released before the settling starts, and a sheet removed
// meanwhile can expire by then.
void TCalcManager::BroadcastSiteChanged(int kind, int32_t siteId)
{
    calc::TAnnouncementRun run(this);
    const auto sheets = sheets_;
    for (const auto& sheet : sheets)
        sheet->OnSiteChanged(kind, siteId);
}

void TCalcManager::RecalculateAll(std::vector<int32_t> ids)
{
    calc::TAnnouncementRun run(this);
    const auto sheets = sheets_;
    for (const auto& sheet : sheets)
        sheet->RecalculateAfterTakeIn(ids);
}

void TCalcManager::RecalculateAfterOpen()
{
    calc::TAnnouncementRun run(this);
    const auto sheets = sheets_;
    for (const auto& sheet : sheets)
        sheet->RecalculateStoredValues();
}

void TCalcManager::BroadcastLayerChanged(int kind, int32_t layerId)
{
    calc::TAnnouncementRun run(this);
    const auto sheets = sheets_;
    for (const auto& sheet : sheets)
        sheet->OnLayerChanged(kind, layerId);
}

void TCalcManager::BroadcastGroupChanged(int kind, int32_t groupId)
{
    calc::TAnnouncementRun run(this);
    const auto sheets = sheets_;
    for (const auto& sheet : sheets)
        sheet->OnGroupChanged(kind, groupId);
}

// Goes through the id registry instead of looping over the sheets. The message itself leaves at
// once; only what the receiving sheets announce in answer waits for the end of the run.
void TCalcManager::BroadcastTestChanged(const QString& text)
{
    calc::TAnnouncementRun run(this);
    TIdManager* ids = owner_ ? owner_->GetIdManager() : GetCurrentIdManager();
    if (ids)
        ids->Broadcast(2, text);
}

// Each call needs its own EndChanges; TAnnouncementRun pairs them by scope.
void TCalcManager::BeginChanges()
{
    ++runDepth_;
}

// Only the outermost end settles. The depth stays at 1 during Settle, so a reaction that opens its
// own run goes from 1 to 2 and back to 1 without starting a second settling. An end without a
// begin does nothing.
void TCalcManager::EndChanges()
{
    if (runDepth_ <= 0)
        return;
    if (runDepth_ > 1) {
        --runDepth_;
        return;
    }
    // The settling belongs to the run: what it sets off only notes.
    Settle();
    // Reset only after settling, because broadcast_ is what stops a sheet from being sent twice in
    // one run.
    runDepth_ = 0;
    noted_.clear();
    broadcast_.clear();
    windowTexts_.clear();
}

// The rank is the position in the table, not the code: 101 gives 2, 5 gives 3 and 3 gives 4. A
// code not listed, such as 100, gives 11 and settles last.
int TCalcManager::SettlingRank(int32_t kind)
{
    // Every kind comes after each kind whose name it listens to.
    static const int32_t order[] = {1, 2, 101, 5, 3, 4, 6, 7, 8, 9, 10};
    for (size_t i = 0; i < std::size(order); ++i)
        if (order[i] == kind)
            return static_cast<int>(i);
    return static_cast<int>(std::size(order));
}

// The lowest rank is chosen anew in each round, since a broadcast may add notes. With kinds 5 and
// 1 noted, 1 goes first; if that makes 2 announce, 2 goes before 5. Among equal ranks the strict
// comparison keeps the one noted earlier.
void TCalcManager::Settle()
{
    // Bounded: each sheet is broadcast at most once per run.
    while (!noted_.empty()) {
        // A sheet removed meanwhile announces nothing.
        noted_.erase(std::remove_if(noted_.begin(), noted_.end(), [](const TNote& n) { return n.sheet.expired(); }),
                     noted_.end());
        if (noted_.empty())
            break;
        auto first = noted_.begin();
        for (auto it = noted_.begin(); it != noted_.end(); ++it)
            if (SettlingRank(it->key->GetKind()) < SettlingRank(first->key->GetKind()))
                first = it;
        const TNote note = *first;
        noted_.erase(first);
        // Marked before the broadcast, so that an announcement the sheet makes in reaction to its
        // own is absorbed and cannot loop.
        broadcast_.push_back(note.key);
        // Held while its broadcast runs: a reaction may remove it.
        std::shared_ptr<calc::TBasicCalc> keep = note.sheet.lock();
        TIdManager* ids = owner_ ? owner_->GetIdManager() : GetCurrentIdManager();
        if (keep && ids)
            ids->Broadcast(2, note.text);
    }
    // Taken into a local list because a window hook may note another text, which would grow the
    // vector under the loop. Windows are told after the broadcasts, when the sheets have settled.
    const auto texts = std::move(windowTexts_);
    windowTexts_.clear();
    for (const TNote& note : texts)
        if (std::shared_ptr<calc::TBasicCalc> sheet = note.sheet.lock())
            calc::NotifyCalcDialog(sheet.get(), note.text);
}

// Gives an empty holder for a sheet outside the list. Such a holder counts as expired, so a note
// made for that sheet is dropped in Settle.
std::weak_ptr<calc::TBasicCalc> TCalcManager::SharedOf(const calc::TBasicCalc* sheet) const
{
    for (const auto& s : sheets_)
        if (s.get() == sheet)
            return s;
    return {};
}

// The first text noted for a sheet wins; a later one in the same run is absorbed, and still
// returns true so that the caller does not send it itself.
bool TCalcManager::NoteAnnouncement(calc::TBasicCalc* sheet, const QString& text)
{
    if (runDepth_ <= 0)
        return false;
    if (std::find(broadcast_.begin(), broadcast_.end(), sheet) != broadcast_.end())
        return true;
    for (const TNote& note : noted_)
        if (note.key == sheet)
            return true;
    noted_.push_back({SharedOf(sheet), sheet, text});
    return true;
}

// Unlike announcements, one sheet may have several texts waiting; only an exact repeat of sheet
// and text is dropped.
bool TCalcManager::NoteWindowText(calc::TBasicCalc* sheet, const QString& text)
{
    if (runDepth_ <= 0)
        return false;
    for (const TNote& note : windowTexts_)
        if (note.key == sheet && note.text == text)
            return true;
    windowTexts_.push_back({SharedOf(sheet), sheet, text});
    return true;
}

calc::TBasicCalc* TCalcManager::FindByKind(int32_t kind) const
{
    for (const auto& sheet : sheets_)
        if (sheet->GetKind() == kind)
            return sheet.get();
    return nullptr;
}

calc::TBasicCalc* TCalcManager::FindByName(const QString& name) const
{
    for (const auto& sheet : sheets_)
        if (sheet->GetName() == name)
            return sheet.get();
    return nullptr;
}

// An oversized entry was never turned into a sheet, so its kind is unknown and the match goes by
// file or root name. With a sheet of the kind already present nothing new would be made, so there
// is no refusal.
QString TCalcManager::KeptEntryRefusal(int32_t kind) const
{
    if (placedLines_.empty() || FindByKind(kind))
        return QString();
    // A throwaway sheet, made only to learn its element and display names; it never enters the
    // list.
    const std::shared_ptr<calc::TBasicCalc> sheet = calc::CreateCalc(kind);
    if (!sheet)
        return QString();
    // The save writes a sheet of the kind into this entry.
    const QString entry = sheet->GetElementName() + QStringLiteral(".xml");
    for (const TKeptListItem& kept : placedLines_) {
        if (kept.item.fileName == entry || kept.item.rootName == sheet->GetElementName())
            return QStringLiteral(
                       "計算シート「%1」は追加できません。プロジェクトファイルの %2%3 "
                       "は開いたときに読み込める上限を超えていたため読み込めず、変更せずにそのまま残しています。"
                       "新しく作ると保存でその項目が上書きされ失われます")
                .arg(sheet->GetName(), calc::GetCalcFolder(), kept.item.fileName);
    }
    return QString();
}

// The registry keeps ownership of the returned sheet. Only a newly made one is appended and marks
// the document modified; finding an existing one changes nothing.
calc::TBasicCalc* TCalcManager::GetOrCreate(int32_t kind)
{
    if (calc::TBasicCalc* sheet = FindByKind(kind))
        return sheet;
    // The save would write the new sheet over the entry the open kept
    // unread: refused, with why, each time it is asked for.
    const QString refusal = KeptEntryRefusal(kind);
    if (!refusal.isEmpty()) {
        quarn::platform::messageService().showMessage(refusal, QString(), quarn::platform::MessageIcon::Warning);
        return nullptr;
    }
    std::shared_ptr<calc::TBasicCalc> sheet = calc::CreateCalc(kind);
    if (!sheet)
        return nullptr;
    sheets_.push_back(sheet);
    if (owner_)
        owner_->SetModified(true);
    return sheet.get();
}

// The names are the complete new list: a sheet not named is removed, an unknown name is passed
// over and a repeated one counts once. With sheets A, B, C and the names C, A, C the result is C,
// A, and B is removed.
void TCalcManager::ApplyCalcList(const QStringList& names)
{
    std::vector<std::shared_ptr<calc::TBasicCalc>> list;
    for (const QString& name : names) {
        auto it = std::find_if(sheets_.begin(), sheets_.end(), [&](const auto& s) { return s->GetName() == name; });
        if (it != sheets_.end() && std::find(list.begin(), list.end(), *it) == list.end())
            list.push_back(*it);
    }
    std::vector<std::shared_ptr<calc::TBasicCalc>> removed;
    for (const auto& sheet : sheets_)
        if (std::find(list.begin(), list.end(), sheet) == list.end())
            removed.push_back(sheet);
    // Sent while sheets_ and removed still hold the sheets, so the hook gets a live pointer. It
    // goes out directly, not as a noted text, since a note's weak hold could expire before the run
    // ends.
    for (const auto& sheet : removed)
        calc::NotifyCalcDialog(sheet.get(), QStringLiteral("CALC_REMOVED"));
    // Compares holders in order, so a mere reordering counts as a change and applying the same
    // list does not.
    if (list != sheets_ && owner_)
        owner_->SetModified(true);
    sheets_ = std::move(list);
}

// The argument is the whole new order: a held sheet missing from it leaves the list. Pointers are
// only compared by address, so one the registry does not hold is ignored without being
// dereferenced.
void TCalcManager::ReorderCalcs(const std::vector<calc::TBasicCalc*>& sheets)
{
    std::vector<std::shared_ptr<calc::TBasicCalc>> list;
    for (calc::TBasicCalc* pointer : sheets) {
        if (!pointer)
            continue;
        // A pointer placed already is not placed again: one sheet in two
        // places would be saved twice into one entry.
        if (std::any_of(list.begin(), list.end(), [pointer](const auto& s) { return s.get() == pointer; }))
            continue;
        auto it = std::find_if(sheets_.begin(), sheets_.end(), [pointer](const auto& s) { return s.get() == pointer; });
        if (it != sheets_.end())
            list.push_back(*it);
    }
    if (list != sheets_ && owner_)
        owner_->SetModified(true);
    sheets_ = std::move(list);
}

calc::TBasicCalc* TCalcManager::GetCalc(int index) const
{
    if (index < 0 || index >= GetCalcCount())
        return nullptr;
    return sheets_[static_cast<size_t>(index)].get();
}

QString TCalcManager::GetCalcName(int index) const
{
    const calc::TBasicCalc* sheet = GetCalc(index);
    return sheet ? sheet->GetName() : QString();
}

// Outside the list the result is 0, which is no code of the kind table.
int32_t TCalcManager::GetCalcKind(int index) const
{
    const calc::TBasicCalc* sheet = GetCalc(index);
    return sheet ? sheet->GetKind() : 0;
}

bool TCalcManager::Holds(const calc::TBasicCalc* sheet) const
{
    return sheet && std::any_of(sheets_.begin(), sheets_.end(), [sheet](const auto& s) { return s.get() == sheet; });
}

TCalcManager* GetCurrentCalcManager()
{
    return GetCalcManager(GetCurrentDataManager());
}

// Null for a null document, and also when its registry is absent or of another class.
TCalcManager* GetCalcManager(TDataManager* document)
{
    return document ? dynamic_cast<TCalcManager*>(document->GetCalcRegistry()) : nullptr;
}

namespace calc {

QString GetCalcFolder()
{
    return QStringLiteral("calc/");
}

// Keeps a plain pointer, so the registry must outlive the run. A null registry makes both ends do
// nothing.
TAnnouncementRun::TAnnouncementRun(TCalcRegistry* registry) : registry_(registry)
{
    if (registry_)
        registry_->BeginChanges();
}

// The current registry is looked up once, here; the end therefore reaches the same registry as the
// begin even if the current document changes in between.
TAnnouncementRun::TAnnouncementRun() : TAnnouncementRun(GetCurrentCalcManager()) {}

TAnnouncementRun::~TAnnouncementRun()
{
    if (registry_)
        registry_->EndChanges();
}

} // namespace calc
