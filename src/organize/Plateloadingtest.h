#pragma once
// The plate loading test ("B1521", "平板載荷試験"): one row per plate loading
// test of a site, filled from the delivered result file kept for the row;
// the deformation coefficient is entered or brought by a project file, and
// the evaluation parameters are kept and offered by key only.
//
// Row values: 0 site, 1 st_depth, 2 ed_depth, 3 ct_depth (empty when either
// depth is), 4 shape, 5 area, 6 loading_method,
// 7 ground_reaction_force_coefficient, 8 extreme_bearing_capacity,
// 9 deformation_modulus, 10 dc_calc_method (display text), 11
// shape_coefficient, 12 radius, 13 poissons_ratio, 14 p0, 15 p1, 16 s0,
// 17 s1, 18 reject, 19 comment.
//
// Stored as "plate_loading": the framework's children and "datas" (always
// written; required) with "plate_loading_data" rows. A row that cannot be
// read is skipped and named. An entry without "datas" but with "data" was
// written by the stand-in of older builds: its rows keep their ids, sites,
// samples, flags, depths ("st_depth", "ed_depth"), reject and comment, and
// are filled from their stored files at the next AfterLoad.

#include "foundation/Param.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"

#include <memory>
#include <vector>

namespace organize::plate_loading {
enum class ecDcCalcMethod : int32_t { JGS1521_2011 = 0, JG_guidance = 1 };
// "地盤調査基本と手引き" for JG_guidance, else "JGS1521-2011"; and back.
QString DcCalcMethodToText(ecDcCalcMethod method);
ecDcCalcMethod DcCalcMethodFromText(const QString& text);
} // namespace organize::plate_loading

namespace quarn::param {

// "JG_guidance" 1, every other text 0.
template <> struct TSetParamFuncObject<organize::plate_loading::ecDcCalcMethod, QString> {
    bool FromText(const QString& text, organize::plate_loading::ecDcCalcMethod& value) const;
    bool ToText(organize::plate_loading::ecDcCalcMethod value, QString& text) const;
};

} // namespace quarn::param

namespace organize {

class TPlateLoadingTest;

class TPlateLoadingData : public TBasicSiteData {
public:
    explicit TPlateLoadingData(TPlateLoadingTest* owner);
    TPlateLoadingData(TPlateLoadingTest* owner, const TPlateLoadingData& source);
    ~TPlateLoadingData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    quarn::TValiant GetValue(int valueIndex) const override;
    QString GetValueText(int valueIndex) const override;
    QString GetValueKey(int valueIndex) const override;
    int GetValueCount() const override { return 20; }
    void SetValue(int valueIndex, const quarn::TValiant& value) override;
    int32_t FindValueIndex(const QString& key) const override;

    TPlateLoadingTest* GetOwner() const { return owner_; }
    double GetReal(int valueIndex) const;
    void SetReal(int valueIndex, double value);
    plate_loading::ecDcCalcMethod GetMethod() const { return method_.GetValue(); }
    bool IsStandInRow() const { return standIn_; }
    void ClearStandIn() { standIn_ = false; }

private:
    quarn::param::TFloatParam* RealAt(int valueIndex);
    const quarn::param::TFloatParam* RealAt(int valueIndex) const;

    TPlateLoadingTest* owner_;
    quarn::param::TParam<QString> shape_;
    quarn::param::TFloatParam area_;
    quarn::param::TParam<QString> loadingMethod_;
    quarn::param::TFloatParam groundReaction_;
    quarn::param::TFloatParam bearingCapacity_;
    quarn::param::TFloatParam deformationModulus_;
    quarn::param::TBasicSetParam<plate_loading::ecDcCalcMethod> method_;
    quarn::param::TFloatParam shapeCoefficient_;
    quarn::param::TFloatParam radius_;
    quarn::param::TFloatParam poissonsRatio_;
    quarn::param::TFloatParam p0_;
    quarn::param::TFloatParam p1_;
    quarn::param::TFloatParam s0_;
    quarn::param::TFloatParam s1_;
    bool standIn_ = false;
};

class TPlateLoadingTest : public TBasicTest {
public:
    TPlateLoadingTest();
    TPlateLoadingTest(const TPlateLoadingTest& source);
    ~TPlateLoadingTest() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool BuildColumns() override;
    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData*) override { return true; }
    TBasicData* GetData(int rowIndex) const override;
    int GetDataCount() const override { return static_cast<int>(rows_.size()); }
    quarn::TValiant GetValue(int valueIndex, int rowIndex) const override;
    void SetValue(int valueIndex, int rowIndex, const quarn::TValiant& value) override;
    void SetValueText(int valueIndex, int rowIndex, const QString& text) override;
    void SetBoolValue(int valueIndex, int rowIndex, bool flag) override;
    bool IsDataEnabled(int rowIndex) const override;
    bool IsDataOfLayer(int rowIndex, int32_t layerId) const override;
    bool IsDataInGroup(int rowIndex, group::TGroup* dataSet) const override;
    void OnSiteChanged(int changeKind, int32_t siteId) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool Initialize() override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    // Not attached: the row's test reference stays empty.
    TBasicData* NewData() override;
    TBasicData* FindData(int32_t rowId) const override;
    TBasicData* FindDataInRange(int32_t siteId, const quarn::TDepth& top, const quarn::TDepth& bottom) const override;
    void DeleteDataOfSite(TSite* site) override;
    void AfterLoad() override;
    bool IsDataRejected(int rowIndex) const override;
    int32_t GetLineIndex(int32_t rowId, int line) const override;

    bool Assign(const TPlateLoadingTest& other);
    TPlateLoadingData* AppendData();
    void DeleteData(int rowIndex);
    // Whether RemoveIncompleteData keeps the row: it has both depths. The
    // one rule of the completeness check and the write-back, so that no row
    // is dropped without the window's question.
    bool IsDataComplete(const TPlateLoadingData& row) const;
    // False while RemoveIncompleteData would drop a row.
    bool IsAllDataComplete() const;
    // False, and nothing changes, for a repeated or unknown index.
    bool MoveDataToEnd(const std::vector<int>& rowIndices);
    // Keeps the rows IsDataComplete keeps, sorted by site and top depth.
    bool RemoveIncompleteData();
    TPlateLoadingData* GetPlateLoadingData(int rowIndex) const;

private:
    std::vector<std::shared_ptr<TPlateLoadingData>> rows_;
};

std::shared_ptr<TBasicTest> CreatePlateLoadingTest();

} // namespace organize
