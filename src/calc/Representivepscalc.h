#pragma once
// The representative wave-velocity sheet (kind 5, "代表せん断速度"): per data
// set and layer the representative S-wave velocity Vs ("S波代表速度") and
// P-wave velocity Vp ("P波代表速度"), in m/sec, each adopted among its
// methods: PS logging, N values and depth, the representative N value, a
// value typed or taken from another data set.
//
// Stored in "calc/representive_ps.xml":
//   representive_ps: "id", "tag" ("calc_root"), "calc_name", "name", "unit"
//     ("m/sec"), "type", "calc_objects", "accuracy"
//   a data set, "representive_ps" inside "calc_objects": "id", "tag"
//     ("代表せん断速度"), "group", "calc_by_ps", "calc_by_n_value",
//     "calc_by_n_value2", "user_input", "n_value_calc_compliant_standard",
//     "calc_data" (its rows)
//   a row, "representive_ps_data": "id", "tag", "columns", "comment",
//     "layer", "geological_age", "rock_soil_type", "ps_calc_method"
//
// A row carries its two adopted values in two result columns and reports no
// single result to the framework: other sheets read it through the S and P
// accessors. The sheet recomputes on "標準貫入試験", "PS検層", "代表N値" and
// "layer", and every whole recalculation that changed a value announces
// "代表せん断速度" once, so the deformation moduli follow.

#include "calc/Basiccalc.h"
#include "calc/Calcdata.h"
#include "calc/Calcobject.h"
#include "calc/Representivepstypes.h"
#include "document/Documentoptions.h"
#include "document/Site.h"
#include "foundation/Accuracyparam.h"
#include "foundation/Param.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace calc {

class TBasicColumn;
class TRepresentivePSCalc;
class TRepresentivePSCalcObject;

namespace representive_ps {

class TCollectCache;
class TResultColumn;

// The display name of the sheet, also its announcement.
QString SheetName();
// The method tables of the two result columns, shared by every row:
// Vs "S波速度検層より", "N値より", "代表N値より", "直接指定-参照値S波";
// Vp "P波速度検層より", "直接指定-参照値P波".
const std::shared_ptr<QStringList>& SWaveMethodNames();
const std::shared_ptr<QStringList>& PWaveMethodNames();

} // namespace representive_ps

class TRepresentivePSCalcData : public TBasicLayerCalcData {
public:
    using ecCalcMethod = representive_ps::ecCalcMethod;
    using TColumns = std::vector<std::shared_ptr<TBasicColumn>>;

    // The columns follow the method switches of settings (the parent itself
    // for the rows of a data set; the asking data set for a template row,
    // which has no parent and an empty tag).
    TRepresentivePSCalcData(TRepresentivePSCalcObject* parent, const QString& tag,
                            const TRepresentivePSCalcObject* settings);
    // For another data set: columns, parameters and result indexes.
    TRepresentivePSCalcData(TRepresentivePSCalcObject* parent, const TRepresentivePSCalcData& source);
    ~TRepresentivePSCalcData() override;

    // Recorded while the registry records, and (3, 2) always; otherwise both
    // results are brought up to date and the data set told.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // The stored columns replace the built ones; the result indexes are
    // those of the stored "result" columns (none without them).
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TBasicColumn> CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                               const QString& name) override;
    // Every column but the two results; true when any source changed.
    bool CollectSources() override;
    // Kind 2 only: gathers, and when something changed recomputes; true
    // when an adopted value changed.
    bool OnLayerChanged(int kind, int32_t layerId) override;
    // The row has no single result: the no-value integer.
    int GetResultColumnIndex() const override;
    // No single value: the no-value real and the empty text.
    double GetResult() const override;
    QString GetResultText() const override;

    // Binds the layer, gathers and computes (not forced).
    void SetLayer(int32_t layerId);

    ecGeologicalAge GetGeologicalAge() const { return geologicalAge_.GetValue(); }
    void SetGeologicalAge(ecGeologicalAge age);
    // The stored class ("by_layer" takes the layer's).
    ecRockSoilType GetRockSoilTypeSetting() const { return rockSoilType_.GetValue(); }
    void SetRockSoilType(ecRockSoilType type);
    // The effective class for the N-value methods.
    ecRockSoilType GetRockSoilType() const;
    ecCalcMethod GetCalcMethod() const { return psCalcMethod_.GetValue(); }
    void SetCalcMethod(ecCalcMethod method);
    // The user's remark of the row: stored and the document marked only
    // when it differs; true then.
    bool ChangeRemark(const QString& comment);

    // One result recomputed; the data set told when it changed. False when
    // the result column fails, true without one.
    bool UpdateSResult();
    bool UpdatePResult();
    // Null when the row has no such result column.
    representive_ps::TResultColumn* GetSResultColumn() const;
    representive_ps::TResultColumn* GetPResultColumn() const;
    // The no-value real without a result column.
    double GetSResultValue() const;
    double GetPResultValue() const;
    // "" without a result column.
    QString GetSResultText() const;
    QString GetPResultText() const;
    // The no-value integer when unset.
    int GetSResultIndex() const { return sResultIndex_; }
    int GetPResultIndex() const { return pResultIndex_; }

    // The column assembly by the method switches of settings; kept columns
    // of methods still on return with their state.
    void BuildColumns(const TRepresentivePSCalcObject* settings, const TColumns& kept);
    void RebuildColumns(const TRepresentivePSCalcObject* settings);
    bool TakeOverColumn(const QString& classKey, const QString& matchName, const TColumns& kept);
    std::shared_ptr<TBasicColumn> KeepColumn(const QString& classKey, TColumns& kept, const QString& name) const;

    // The parent as the wave data set; null for a template row.
    TRepresentivePSCalcObject* GetPSObject() const;
    // A template row tells no one and gathers nothing.
    bool IsTemplate() const { return GetParent() == nullptr; }

private:
    bool UpdateResult(int index);
    double ResultValue(int index) const;
    representive_ps::TResultColumn* ResultColumn(int index) const;
    void MarkModified() const;

    quarn::param::TBasicSetParam<ecGeologicalAge> geologicalAge_;
    quarn::param::TBasicSetParam<ecRockSoilType> rockSoilType_;
    quarn::param::TBasicSetParam<ecCalcMethod> psCalcMethod_;
    int sResultIndex_;
    int pResultIndex_;
};

class TRepresentivePSCalcObject : public TBasicSelectCalcObject {
public:
    explicit TRepresentivePSCalcObject(TBasicCalc* parent);
    // Same id; settings and a copy of every row, for another sheet.
    TRepresentivePSCalcObject(TBasicCalc* parent, const TRepresentivePSCalcObject& source);
    ~TRepresentivePSCalcObject() override;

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
    // The first data set given also gives the standard of "代表N値より".
    void SetGroup(int32_t groupId) override;
    // One row per layer the data set's sites use, in the registry's order.
    void RebuildDatas() override;
    // Every row gathers and recomputes (forced). Reports nothing.
    void Recalculate() override;
    bool OnLayerChanged(int kind, int32_t layerId) override;
    // The rows of the data set gather again; those whose sources changed
    // recompute. True when an adopted value changed.
    bool OnSiteChanged(int kind, int32_t siteId) override;

    // Null outside the list.
    TRepresentivePSCalcData* GetRow(int index) const;
    TRepresentivePSCalcData* FindPSDataByLayer(int32_t layerId) const;

    bool GetCalcByPS() const { return calcByPs_.GetValue(); }
    bool GetCalcByNValue() const { return calcByNValue_.GetValue(); }
    bool GetCalcByNValue2() const { return calcByNValue2_.GetValue(); }
    bool GetUserInput() const { return userInput_.GetValue(); }
    // Rebuilds the columns of every row and recomputes when a flag changed.
    void SetMethods(bool calcByPs, bool calcByNValue, bool calcByNValue2, bool userInput);
    void ApplySettingsFrom(const TRepresentivePSCalcObject& other);

    ecCompliantStandard GetNValueCalcCompliantStandard() const { return standard_.GetValue(); }
    // Stored as given, without recalculation.
    void SetNValueCalcCompliantStandard(ecCompliantStandard standard);
    // The user's choice of standard: when it differs it is stored, the
    // document marked, every row recomputed and the sheet announced once
    // (the velocities of the old standard must not stay adopted); true then.
    bool ChangeNValueCalcCompliantStandard(ecCompliantStandard standard);
    // construction for construction, road_bridge for every other standard.
    void SetDefaultStandard(ecCompliantStandard standard);

    // The method grids of the window: the enabled methods, "選択" with two
    // or more, "採用値", "備考".
    bool MakeSWaveTable(QStringList& enabled, QStringList& captions, std::vector<int>& lines, int& firstLine,
                        int& adoptedLine) const;
    bool MakePWaveTable(QStringList& enabled, QStringList& captions, std::vector<int>& lines, int& firstLine,
                        int& adoptedLine) const;
    // The enabled method names by table order; "" past them.
    QString GetSWaveHeader(int number) const;
    QString GetPWaveHeader(int number) const;
    // The position in the method table of the k-th enabled method (k from
    // 0); -1 when there is none.
    int GetSWaveMethodPosition(int k) const;
    int GetPWaveMethodPosition(int k) const;
    bool IsSWaveMethodEnabled(const QString& name) const;
    bool IsPWaveMethodEnabled(const QString& name) const;

    // The gathering cache of the recalculation under way, or null.
    representive_ps::TCollectCache* GetCollectCache() const { return cache_; }

private:
    std::shared_ptr<TRepresentivePSCalcData> NewRow(int32_t layerId);
    bool MakeTable(const QStringList& methods, bool sWave, QStringList& enabled, QStringList& captions,
                   std::vector<int>& lines, int& firstLine, int& adoptedLine) const;
    QStringList EnabledMethods(bool sWave) const;

    quarn::param::TParam<bool> calcByPs_;
    quarn::param::TParam<bool> calcByNValue_;
    quarn::param::TParam<bool> calcByNValue2_;
    quarn::param::TParam<bool> userInput_;
    quarn::param::TBasicSetParam<ecCompliantStandard> standard_;
    std::vector<std::shared_ptr<TRepresentivePSCalcData>> rows_;
    representive_ps::TCollectCache* cache_ = nullptr;

    friend class TCollectScope;
};

// Its reactions: the common detail rows; (2, "標準貫入試験" / "PS検層" /
// "代表N値" / "layer") recalculate and tell the window. A new accuracy is
// stored only (no recalculation).
class TRepresentivePSCalc : public TCalcSheetOf<TRepresentivePSCalc, TRepresentivePSCalcObject> {
public:
    TRepresentivePSCalc();

    TRepresentivePSCalcObject* GetPSObject(int index) const;
    TRepresentivePSCalcObject* FindPSObjectByGroup(int32_t groupId) const;
};

std::shared_ptr<TBasicCalc> CreateRepresentivePSCalc();

} // namespace calc
