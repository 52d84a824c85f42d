#pragma once
// The overburden stress sheet (kind 101, "上載圧") and its data sets.
//
// Unlike the other sheets a data set holds no row per layer but a list of
// locations (Overburdenstressdata.h), each a site of the data set or a named
// position, added and removed one at a time.
//
// Stored in "calc/overburden_stress.xml":
//   overburden_stress: "id", "tag" ("calc_root"), "accuracy", "calc_name",
//     "name", "unit" (empty), "type" ("上載圧"), "calc_objects"
//   a data set, "overburden_stress" inside "calc_objects": "id", "tag"
//     ("上載圧"), "group", "calc_data" (its "overburden_stress_data" rows)
// A damaged row is left out and named in the registry's load warnings; the
// data set and its other rows read on.
//
// The sheet recomputes when the unit weights change (the broadcast
// "単位体積重量"), and every recalculation or edit that changes a stress
// announces "上載圧" once (the shear resistance angle sheet reads the
// stresses) and tells its window "上載圧" once; one that changes nothing
// announces nothing.

#include "calc/Basiccalc.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "calc/Overburdenstressdata.h"
#include "foundation/Accuracyparam.h"
#include "foundation/Param.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace calc {

namespace overburden_stress {

// The display name of the sheet, also its announcement.
QString SheetName();

// Every stress and weight the sheet holds as one text, to tell whether a
// step changed something.
QString SheetSnapshot(const TBasicCalc* sheet);

// One announcement run around a change of the sheet: when it ends and a
// stress changed, the sheet announces its name and tells its window once.
class TChangeScope {
public:
    // tellWindow false: only the broadcast (the caller tells the window what
    // fits, such as "site").
    explicit TChangeScope(TBasicCalc* sheet, bool tellWindow = true);
    // certain: the change shows in the sheet's values whatever it turns out
    // to be (a row added to one of the sheet's data sets), so the sheet
    // announces without a comparison: two texts of every location per added
    // row made a document of n sites cost n squared to build.
    TChangeScope(TBasicCalc* sheet, bool tellWindow, bool certain);
    TChangeScope(const TChangeScope&) = delete;
    TChangeScope& operator=(const TChangeScope&) = delete;
    ~TChangeScope();

private:
    TAnnouncementRun run_;
    TBasicCalc* sheet_ = nullptr;
    bool tellWindow_;
    bool certain_ = false;
    QString before_;
};

} // namespace overburden_stress

class TOverburdenStressCalcObject : public TBasicCalcObject {
public:
    explicit TOverburdenStressCalcObject(TBasicCalc* parent);
    // Same id; a copy of every row, in order, for another sheet.
    TOverburdenStressCalcObject(TBasicCalc* parent, const TOverburdenStressCalcObject& source);
    ~TOverburdenStressCalcObject() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool BuildColumnNames() override;
    int GetDataCount() const override { return static_cast<int>(rows_.size()); }
    TBasicCalcData* GetData(int index) const override;
    std::shared_ptr<TBasicCalcObject> Clone(TBasicCalc* parent) const override;
    // Rows never come from the data set's sites by themselves.
    void RebuildDatas() override {}
    // Every row follows its site and computes.
    void Recalculate() override;
    // Kind 3 drops the site's rows; kind 2 lets the site's rows follow
    // their boundaries and recalculates the rows that changed.
    bool OnSiteChanged(int kind, int32_t siteId) override;
    // A deleted layer reaches the entries through their references.
    bool OnLayerChanged(int kind, int32_t layerId) override;

    // Null outside the list.
    TOverburdenStressCalcData* GetRow(int index) const;
    std::shared_ptr<TOverburdenStressCalcData> GetSharedRow(int index) const;

    // A location for the site, with one "layer" entry per boundary; its id,
    // or the no-value integer when there is no such site.
    int32_t BuildLayersFromSite(int32_t siteId);
    // A location of that name with nothing in it; the no-value integer when
    // a row already has the name.
    int32_t AddPositionData(const QString& name);
    bool IsPositionNameFree(const QString& name) const;
    // Nothing outside the list.
    void RemoveDataAt(int index);

    // The distinct position names of the rows that begin with the text, in
    // no particular order.
    std::vector<QString> NamesStartingWith(const QString& text) const;
    // Called by a row whose position name changed from before.
    void RowRenamed(TOverburdenStressCalcData& row, const QString& before);

private:
    void MarkModified() const;

    std::vector<std::shared_ptr<TOverburdenStressCalcData>> rows_;

    // The rows per position name, so that a new location's name is found
    // without a walk of every row (which made a data set of n sites
    // quadratic to fill). Rows appended since the last look-up join at the
    // next one; a renamed row already counted moves at once (the rows
    // carry the stamp of the count that holds them); any other change of
    // the list counts afresh.
    void SyncNames() const;
    void ForgetNames() { namesValid_ = false; }
    mutable std::map<QString, int> names_;
    mutable size_t namedRows_ = 0;
    mutable bool namesValid_ = false;
    mutable uint64_t namesStamp_ = 0;
};

// Its reactions: the common detail rows; (2, "単位体積重量") recalculates.
// "accuracy" stands first in its element.
class TOverburdenStressCalc : public TCalcSheetOf<TOverburdenStressCalc, TOverburdenStressCalcObject> {
public:
    TOverburdenStressCalc();

    void OnGroupChanged(int kind, int32_t groupId) override;
    void OnSiteChanged(int kind, int32_t siteId) override;
    void Recalculate(const std::vector<int32_t>& ids) override;

    TOverburdenStressCalcObject* GetStressObject(int index) const;

protected:
    // Only what is shown changes: the window is told.
    void ChangeAccuracy(quarn::ecAccuracy accuracy) override;
};

std::shared_ptr<TBasicCalc> MakeOverburdenStressCalc();

} // namespace calc
