#pragma once
// The borehole loading test ("B1531", "孔内載荷試験"): one row per test depth
// of a boring, filled from the borehole-loading records of the boring's
// stored log.
//
// Row values: 0 site, 1 depth (5 decimals), 2 test_method, 3 stress_pattern,
// 4 initial_pressure, 5 yield_pressure (1 decimal), 6 deformation_coefficient,
// 7 tangent_modulus, 8 static_elastic_modulus (exponent form),
// 9 section_top_depth, 10 section_bottom_depth, 11 water_level (from a
// delivered sheet), 12 reject, 13 comment.
//
// A row made from a delivered sheet ("B1531", or "B1421" of versions 02 and
// 03) is refilled from that sheet: the section of its title, its test depth
// (the sheet's measuring depth, else the middle of the section) and the
// water level in the hole.
//
// A row is stored as a simple row followed by "layer_id" and "depth" (the
// test depth, apart from its copy under "datas"). A row with nothing after
// "datas" was written by the stand-in of older builds: its test depth comes
// from the value "depth", and the test refills it at the next AfterLoad.
//
// The test depth follows value 1 wherever it is set (take-in, edit window);
// a refill leaves value 1 alone while the test depth is empty, and a table
// with a row without depth is not complete, so that the edit window asks
// before it drops it.

#include "foundation/Objectparam.h"
#include "foundation/Referenceid.h"
#include "organize/Basicdata.h"
#include "organize/Simpletest.h"

#include <set>
#include <utility>

namespace organize {

class TPoreLoadingData : public TSimpleData {
public:
    explicit TPoreLoadingData(TBasicTest* owner);
    TPoreLoadingData(TBasicTest* owner, const TPoreLoadingData& source);
    ~TPoreLoadingData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    void RefreshFromSample() override;
    // Value 1 also sets the test depth.
    void SetValue(int valueIndex, const quarn::TValiant& value) override;
    bool IsOfLayer(int32_t layerId) const override;
    int32_t GetSelectionLayerId() const override { return layer_.GetId(); }
    bool IsInGroup(group::TGroup* dataSet) const override;
    TLayer* GetLayer() const override;
    std::shared_ptr<TSimpleData> Clone(TBasicTest* owner) const override;

    void SetLayerKey(int32_t id) { layer_.SetId(id); }
    int32_t GetLayerKey() const { return layer_.GetId(); }
    const quarn::TDepth& GetTestDepth() const { return depth_.GetValue(); }
    // The test depth and its copy at value 1.
    void SetTestDepth(const quarn::TDepth& depth);
    bool IsStandInRow() const { return standIn_; }
    void ClearStandIn() { standIn_ = false; }
    bool UpdateLayer();

private:
    TReferenceId layer_;
    quarn::param::TDepthParam depth_;
    bool standIn_ = false;
};

class TPoreLoadingTest : public TSimpleTest {
public:
    TPoreLoadingTest();
    TPoreLoadingTest(const TPoreLoadingTest& source);

    bool BuildColumns() override;
    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool BuildTestColumns() override;
    // Every row from its stored sheet, if any, and from the record at its
    // depth in the stored log of its site (each log read once); a row of a
    // log record at a sheet row's site and depth, the same test, is dropped.
    // A row without a sheet whose log cannot be read is skipped: false at
    // the end.
    bool TakeInRows(const TTakeInBrought& brought) override;
    TBasicData* NewData() override;
    TBasicData* FindDataInRange(int32_t siteId, const quarn::TDepth& top, const quarn::TDepth& bottom) const override;
    void AfterLoad() override;
    void OnSiteChanged(int changeKind, int32_t siteId) override;
    // A row is kept with its test depth and a further value (or data
    // outside its values); the completeness check asks by the same rule.
    bool IsDataComplete(TSimpleData& row) const override;
    // Drops the rows IsDataComplete does not keep, then sorts by site and
    // depth.
    bool RemoveIncompleteData() override;

    // The row the take-in makes for a record: NewData with its test depth,
    // refreshed, of the site.
    TPoreLoadingData* AddTakenInData(int32_t siteId, const quarn::TDepth& depth);
    bool Assign(const TPoreLoadingTest& other);
    TPoreLoadingData* GetPoreLoadingData(int rowIndex) const;
    // The row's values from its stored sheet; false when it has none.
    static bool ReadTestSheet(TPoreLoadingData* row);
    // The method text of a record's code ("不明" for an unknown one).
    static QString MethodText(int32_t code);

protected:
    std::shared_ptr<TSimpleData> MakeRow() override;

private:
    // Drops the rows made from a log record at the site and depth of a
    // sheet's row (the same test), handing their reject and comment on.
    void DropLogRowsOfSheets(const std::set<const TPoreLoadingData*>& ofSheets,
                             const std::set<std::pair<int32_t, int32_t>>& sheetDepths);
};

std::shared_ptr<TBasicTest> CreatePoreLoadingTest();

} // namespace organize
