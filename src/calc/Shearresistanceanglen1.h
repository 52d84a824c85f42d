#pragma once
// The method "補正N値より" of a shear resistance angle row: every standard
// penetration test row ("A1219") of the layer and data set is a datum that
// takes the effective overburden stress at its depth from the overburden
// stress row of its site, corrects its N value by it and computes φ by the
// data set's design standard; the column's value is the mean φ of its data.
//
// A datum keeps the id of the overburden stress row it found, never a
// pointer: it resolves the id through the current id registry at every
// calculation, and searches the data set's rows again when the one it had
// is gone (deleted, or left behind in another document by a copy).

#include "calc/Calccolumn.h"
#include "calc/Shearresistanceangletypes.h"
#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"
#include "values/Numeric.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TReferenceIds;

namespace organize {
class TBasicTest;
class TSptData;
} // namespace organize

namespace calc {

class TOverburdenStressCalcData;

namespace shear_resistance_angle {

class TByN1ValueColumn;

// The outcome of one standard's formula for N and σ'.
struct TN1Outcome {
    bool ok = false;
    double correctN = quarn::NoValueDouble; // N1, or the quake limit for the railway standards
    double angle = quarn::NoValueDouble;
    QStringList remarks; // appended in this order
};

// The formulas of the standards; the remark texts each may write.
TN1Outcome ComputeN1Angle(ecN1ValueCalcMethod method, double n, double stress);
QStringList N1RemarksOf(ecN1ValueCalcMethod method);

class TN1ValueData : public TSourceData {
public:
    explicit TN1ValueData(TByN1ValueColumn* owner);
    TN1ValueData(TByN1ValueColumn* owner, const TN1ValueData& source);

    // Kind 2 from the SPT row refreshes the depth, from the overburden row
    // the stress link; kinds 2 and 3 then go to the column.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    // A new SPT row: depth and stress link refreshed.
    void SetSptReference(int32_t id);
    organize::TSptData* GetSptData() const;
    // The first overburden stress row of the list whose site is the SPT
    // row's site, or none.
    void BindOverburdenStress(const TReferenceIds& ids);
    // BindOverburdenStress over the data set's list.
    void ResolveStressLink();
    // The linked row, looked up now; null when there is none or it is gone.
    TOverburdenStressCalcData* GetStressRow() const;
    int32_t GetStressRowId() const { return stressId_; }
    bool Calculate();

    const quarn::TDepth& GetDepth() const { return depth_.GetValue(); }
    double GetValidStress() const { return validStress_.GetValue(); }
    double GetCorrectNValue() const { return correctNValue_.GetValue(); }
    double GetShearResistanceAngle() const { return angle_.GetValue(); }

private:
    void RefreshDepth();

    quarn::param::TDepthParam depth_;
    quarn::param::TFloatParam validStress_;
    quarn::param::TFloatParam correctNValue_;
    quarn::param::TFloatParam angle_;
    int32_t stressId_ = quarn::NoValueInt;
};

class TByN1ValueColumn : public TBasicCalcColumn {
public:
    TByN1ValueColumn(TBasicCalcData* owner, const QString& name);
    TByN1ValueColumn(TBasicCalcData* owner, const TByN1ValueColumn& source);

    // Detail 2 from a datum: kind 3 recorded for the playback, kind 2
    // recalculated (the row told when the result changed). Other details
    // tell the row.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool Change(int kind, int detail, TBaseIdRefObject* sender) override { return OnChange(kind, detail, sender); }
    // The playback of a datum's deletion: it leaves the list, and the row is
    // told when the result changed.
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // A datum that does not read is dropped and counted.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    bool CollectSources() override;
    // Calculates (the data's values current), then empties the result.
    void Reset() override;

    // From rows already selected for the layer and data set.
    bool CollectFrom(organize::TBasicTest* spt, const std::vector<int>& indices);
    // The same from rows already placed with their ids.
    bool CollectFrom(const organize::TBasicTest* spt, const std::vector<TPlacedRow>& rows);
    // A new list of overburden stress rows for every datum.
    void SetStressSources(const TReferenceIds& ids);

    int GetDataCount() const { return static_cast<int>(data_.size()); }
    // Null outside the list.
    TN1ValueData* GetData(int index) const;
    double GetResult() const { return result_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }
    int GetDroppedSources() const { return droppedSources_; }

private:
    std::vector<std::shared_ptr<TN1ValueData>> data_;
    quarn::param::TFloatParam result_;
    quarn::param::TParam<QString> comment_;
    int droppedSources_ = 0;
};

} // namespace shear_resistance_angle
} // namespace calc
