#pragma once
// The calculation registry of a document: its sheets in the user's order,
// made by kind on demand, kept in the archive under "calc/" (the list file
// "_calc_list.xml": "root" > "calcs" > "calc" with "filename" and
// "root_name"; one entry per sheet named by its element name), and the
// document-wide events (site, layer and data-set changes, a take-in, a
// stored test edit) passed on to every sheet.
//
// Announcement runs: the registry holds one run at a time. While it lasts,
// the sheets' Announce and TellWindow only note (each sheet once, each
// window text of a sheet once). When the outermost step ends, the registry
// broadcasts (2, text) for the noted sheet that comes first in the settling
// order (1, 2, 101, 5, 3, 4, 6 to 9, 10, then every other code), repeats
// until no sheet is noted (each sheet at most once per run; the reactions
// belong to the run), and then sends the noted window texts in the order
// they were first noted.
//
// Damaged entries: a sheet that cannot be read is dropped and named in the
// load warnings; a list line of a kind whose class is not built is kept
// (file and root name), written back after the sheets and copied with the
// registry, its entry left as it is. A kind listed twice loads once.

#include "document/Listfile.h"
#include "document/Registryseam.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace calc {
class TBasicCalc;
class TCalcKindTable;
} // namespace calc

class TCalcManager : public TCalcRegistry {
public:
    explicit TCalcManager(TDataManager* owner);
    // A clone of every sheet of the source (the same ids), made while the
    // new document's id registry is current.
    TCalcManager(TDataManager* owner, const TCalcManager& source);
    TCalcManager(const TCalcManager&) = delete;
    TCalcManager& operator=(const TCalcManager&) = delete;
    ~TCalcManager() override;

    std::shared_ptr<TCalcRegistry> Clone(TDataManager* owner) const override;
    void SetOwner(TDataManager* owner) override { owner_ = owner; }
    TDataManager* GetOwner() const { return owner_; }
    void Clear() override;
    bool LoadAll() override;
    bool SaveAll() override;
    bool HoldsUnreadEntries() const override { return !placedLines_.empty() || !keptLines_.empty(); }
    void BroadcastSiteChanged(int kind, int32_t siteId) override;
    void RecalculateAll(std::vector<int32_t> ids) override;
    void RecalculateAfterOpen() override;
    void BroadcastLayerChanged(int kind, int32_t layerId) override;
    void BroadcastGroupChanged(int kind, int32_t groupId) override;
    void BroadcastTestChanged(const QString& text) override;
    void BeginChanges() override;
    void EndChanges() override;

    // limit, when given, receives the ceiling that stopped the read of the
    // entry (the caller keeps the entry and warns).
    std::shared_ptr<calc::TBasicCalc> LoadCalcFile(const QString& fileName, const QString& rootName,
                                                   QString* limit = nullptr);
    calc::TBasicCalc* FindByKind(int32_t kind) const;
    calc::TBasicCalc* FindByName(const QString& name) const;
    // Null, besides for a kind without class, when the open kept the entry
    // such a sheet is saved into unread (the user is told why).
    calc::TBasicCalc* GetOrCreate(int32_t kind);
    // Why no sheet of the kind can be made while the open kept the entry it
    // would be saved into unread (the entry stays unchanged): the message
    // naming the sheet and the entry; "" when nothing stands in the way.
    QString KeptEntryRefusal(int32_t kind) const;
    void ApplyCalcList(const QStringList& names);
    void ReorderCalcs(const std::vector<calc::TBasicCalc*>& sheets);
    int GetCalcCount() const override { return static_cast<int>(sheets_.size()); }
    QString GetCalcName(int index) const override;
    int32_t GetCalcKind(int index) const override;
    // Null outside the list.
    calc::TBasicCalc* GetCalc(int index) const;
    bool Holds(const calc::TBasicCalc* sheet) const;
    // The registry's own holder of the sheet, for windows that keep a weak
    // hold on it; empty for a sheet the registry does not hold.
    std::shared_ptr<calc::TBasicCalc> GetSharedCalc(const calc::TBasicCalc* sheet) const
    {
        return SharedOf(sheet).lock();
    }
    const calc::TCalcKindTable& GetKindTable() const { return *kindTable_; }

    // Lines of kinds without a class, kept for the next save.
    const std::vector<std::pair<QString, QString>>& GetKeptLines() const { return keptLines_; }

    QStringList GetLoadWarnings() const { return loadWarnings_; }
    void AddLoadWarning(const QString& text) { loadWarnings_.append(text); }

    // --- announcement runs ----------------------------------------------
    bool IsInRun() const { return runDepth_ > 0; }
    // Inside a run: true after noting. Outside: false (the caller sends).
    bool NoteAnnouncement(calc::TBasicCalc* sheet, const QString& text);
    bool NoteWindowText(calc::TBasicCalc* sheet, const QString& text);

private:
    // A row of a layer row kind whose layer is empty or not in the layer
    // list leaves its data set, and the sheets that lost one are named once
    // in the load warnings: such a row would take no value, and a file
    // saved before a deleted layer's rows were dropped with it holds them.
    void DropRowsWithoutLayer();
    void Settle();
    static int SettlingRank(int32_t kind);

    TDataManager* owner_;
    std::vector<std::shared_ptr<calc::TBasicCalc>> sheets_;
    std::unique_ptr<calc::TCalcKindTable> kindTable_;
    std::vector<std::pair<QString, QString>> keptLines_;
    // The listed sheets the last open could not read for a ceiling: their
    // entries stay and the next save lists them at their place among the
    // sheets. No sheet of a kept one's kind is made meanwhile (GetOrCreate),
    // since the save would write it over the entry.
    std::vector<TKeptListItem> placedLines_;
    QStringList loadWarnings_;

    int runDepth_ = 0;
    struct TNote {
        std::weak_ptr<calc::TBasicCalc> sheet;
        const calc::TBasicCalc* key;
        QString text;
    };
    std::weak_ptr<calc::TBasicCalc> SharedOf(const calc::TBasicCalc* sheet) const;
    std::vector<TNote> noted_;
    std::vector<const calc::TBasicCalc*> broadcast_;
    std::vector<TNote> windowTexts_;
};

TCalcManager* GetCurrentCalcManager();
TCalcManager* GetCalcManager(TDataManager* document);

namespace calc {

QString GetCalcFolder();

// One announcement run of the current document's calculation registry for
// the life of the object (nothing without a registry). The framework's and
// the kinds' setters open one, so one store announces once.
class TAnnouncementRun {
public:
    explicit TAnnouncementRun(TCalcRegistry* registry);
    TAnnouncementRun();
    TAnnouncementRun(const TAnnouncementRun&) = delete;
    TAnnouncementRun& operator=(const TAnnouncementRun&) = delete;
    ~TAnnouncementRun();

private:
    TCalcRegistry* registry_;
};

} // namespace calc
