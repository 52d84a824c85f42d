#pragma once
// The representative N value sheet (kind 1, "代表N値") and its data sets.
//
// The sheet holds one data set per data set (group) of the document; a data
// set holds its upper-limit settings for soil and rock, the method new rows
// start with, and one row per layer (Representivenvaluedata.h).
//
// Stored in "calc/representive_n_value.xml":
//   representive_n_value: "id", "tag" ("calc_root"), "calc_name", "name",
//     "type" (each "代表N値"), "unit" (empty), "calc_objects", "accuracy"
//   a data set, "representive_n_value" inside "calc_objects": "id", "tag"
//     ("代表N値"), "group", "limit_soil", "limit_rock", "max_soil",
//     "max_rock", "default_method", "calc_data" (its rows)
//
// The sheet recomputes when the organized standard penetration tests change
// (the broadcast "標準貫入試験", sent when a stored edit of the test or a
// take-in changed them) and announces "代表N値" when a value changed, so the
// sheets that read representative N values follow. Every setter that
// recomputes does so inside one announcement run: one broadcast and one
// window message "代表N値" when a value changed, nothing when none did; a
// stored change also marks the document modified.

#include "calc/Basiccalc.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "calc/Representivenvaluedata.h"
#include "calc/Representivenvaluetypes.h"
#include "foundation/Accuracyparam.h"
#include "foundation/Param.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace organize {
class TSpt;
}

namespace calc {

namespace representive_n_value {

// The display name of the sheet, also its announcement.
QString SheetName();
// The organized standard penetration test of the current document, or null.
organize::TSpt* CurrentSpt();

// One announcement run around a change of the sheet's values: when it ends
// and a value (or a shown value) changed, the sheet announces its name and
// tells its window once.
class TChangeScope {
public:
    explicit TChangeScope(TBasicCalc* sheet);
    TChangeScope(const TChangeScope&) = delete;
    TChangeScope& operator=(const TChangeScope&) = delete;
    ~TChangeScope();

private:
    TAnnouncementRun run_;
    TBasicCalc* sheet_;
    QString before_;
};

// The values and shown texts of every row of the sheet as one text.
QString SheetSnapshot(const TBasicCalc* sheet);

} // namespace representive_n_value

class TRepresentiveNValueCalcObject : public TBasicCalcObject {
public:
    using ecCalcMethod = representive_n_value::ecCalcMethod;
    using ecLimit = representive_n_value::ecLimit;

    explicit TRepresentiveNValueCalcObject(TBasicCalc* parent);
    // Same id; settings and a copy of every row, for another sheet.
    TRepresentiveNValueCalcObject(TBasicCalc* parent, const TRepresentiveNValueCalcObject& source);
    ~TRepresentiveNValueCalcObject() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // A row that does not read is skipped and named in the registry's load
    // warnings; the settings and the other rows stay.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool BuildColumnNames() override;
    int GetDataCount() const override { return static_cast<int>(rows_.size()); }
    TBasicCalcData* GetData(int index) const override;
    std::shared_ptr<TBasicCalcObject> Clone(TBasicCalc* parent) const override;
    // One row per layer the data set's sites use, in the registry's order;
    // existing rows are kept. Reports nothing.
    void RebuildDatas() override;
    // Every row gathers and computes. Reports nothing.
    void Recalculate() override;
    bool OnSiteChanged(int kind, int32_t siteId) override;
    bool OnLayerChanged(int kind, int32_t layerId) override;

    // Null outside the list.
    TRepresentiveNValueCalcData* GetRow(int index) const;
    std::shared_ptr<TRepresentiveNValueCalcData> GetSharedRow(int index) const;

    ecLimit GetLimitSoil() const { return limitSoil_.GetValue(); }
    ecLimit GetLimitRock() const { return limitRock_.GetValue(); }
    int32_t GetMaxSoil() const { return maxSoil_.GetValue(); }
    int32_t GetMaxRock() const { return maxRock_.GetValue(); }
    ecCalcMethod GetDefaultMethod() const { return defaultMethod_.GetValue(); }
    void SetLimitSoil(ecLimit limit);
    void SetLimitRock(ecLimit limit);
    void SetMaxSoil(int32_t value);
    void SetMaxRock(int32_t value);
    // Rows on the old default move to the new one; then every row computes.
    void SetDefaultMethod(ecCalcMethod method);
    void ApplySettingsFrom(const TRepresentiveNValueCalcObject& other);

private:
    std::shared_ptr<TRepresentiveNValueCalcData> NewRow(int32_t layerId);
    // The SPT rows of the data set by layer, one walk of the test.
    bool IndicesByLayer(organize::TSpt*& spt, std::unordered_map<int32_t, std::vector<int>>& byLayer) const;
    bool CollectRow(TRepresentiveNValueCalcData& row, organize::TSpt* spt,
                    const std::unordered_map<int32_t, std::vector<int>>& byLayer) const;
    void MarkModified() const;

    quarn::param::TBasicSetParam<ecLimit> limitSoil_;
    quarn::param::TBasicSetParam<ecLimit> limitRock_;
    quarn::param::TParam<int32_t> maxSoil_;
    quarn::param::TParam<int32_t> maxRock_;
    quarn::param::TBasicSetParam<ecCalcMethod> defaultMethod_;
    std::vector<std::shared_ptr<TRepresentiveNValueCalcData>> rows_;
};

// Its reactions: the common detail rows, and the sites' detail announces as
// well (the sheets placed before this one read the old values);
// (2, "標準貫入試験") recalculates. A new accuracy recalculates every data
// set.
class TRepresentiveNValueCalc : public TCalcSheetOf<TRepresentiveNValueCalc, TRepresentiveNValueCalcObject> {
public:
    TRepresentiveNValueCalc();

    TRepresentiveNValueCalcObject* GetNValueObject(int index) const;

protected:
    void ChangeAccuracy(quarn::ecAccuracy accuracy) override;
};

std::shared_ptr<TBasicCalc> MakeRepresentiveNValueCalc();

} // namespace calc
