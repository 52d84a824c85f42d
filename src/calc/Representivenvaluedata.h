#pragma once
// A row of the representative N value sheet: one layer of one data set.
//
// The row gathers, as N value entries (TNValue), the standard penetration
// test rows ("A1219") that lie in its layer at the sites of its data set,
// puts count, mean, minimum, maximum, standard deviation and coefficient of
// variation into six statistics columns, and adopts the layer's
// representative N value in its result column by its method. It also keeps
// the frequency steps (upper bounds of the bins of the frequency display).
//
// Stored as "representive_n_value_data": "id", "tag", "columns" (seven
// "column": "count_col"/"個数" with "count", five "float_col" with "data"
// named "平均値", "最小", "最大", "標準偏差", "変動係数", and
// "result_col"/"代表N値" with "result"), "comment", "layer", "reference",
// "n_values" ("n_value" ...), "frequency_steps" ("frequency_step" ...),
// "method".
//
// An entry ("n_value": "src_id", "limit", "result", "reject", "comment")
// takes the N value of its SPT row and applies its data set's upper limit
// for soil or rock (rock: the types 10 to 14 and 21 to 23, "by_layer" by
// the row's layer). Calculate never clears "reject": a rejection stays until
// the user clears it.
//
// The statistics columns are found by position in the column list; the
// positions are bound again by name whenever the list is copied or read.

#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"
#include "calc/Representivenvaluetypes.h"
#include "foundation/Idobject.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace organize {
class TSpt;
class TSptData;
} // namespace organize

namespace calc {

class TRepresentiveNValueCalcData;
class TRepresentiveNValueCalcObject;

namespace representive_n_value {

// Whether an N value of the type counts as rock for the upper limits.
bool IsRockType(int32_t rockSoilType);

class TNValue : public TBasicParamedData {
public:
    explicit TNValue(TRepresentiveNValueCalcData* owner);
    // The stored members of source, owned by another row; the reference
    // registers anew.
    TNValue(TRepresentiveNValueCalcData* owner, const TNValue& source);
    TNValue(const TNValue&) = delete;
    TNValue& operator=(const TNValue&) = delete;

    // The SPT row changed: recomputed, and the row told when the result
    // moved.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    // Stores the row id, computes, then tells the row (2, 2, this).
    void SetSource(int32_t sptRowId);
    // False, the values kept, when the SPT row is gone, is no SPT row or is
    // rejected; true without a source (no value then).
    bool Calculate();
    organize::TSptData* GetSptData(bool useCache = true) const;
    // The empty text when the SPT row is missing or rejected.
    QString GetBlowsText() const;

    // The no-value integer when unset.
    int32_t GetSourceId() const;
    bool GetLimit() const { return limit_.GetValue(); }
    double GetResult() const { return result_.GetValue(); }
    bool GetReject() const { return reject_.GetValue(); }
    void SetReject(bool reject) { reject_ = reject; }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }
    // The user's edits: stored and the document marked only when they
    // differ; true then.
    bool ChangeReject(bool reject);
    bool ChangeComment(const QString& comment);
    TRepresentiveNValueCalcData* GetOwner() const { return owner_; }
    // A rejected entry or one without value stays out of the statistics.
    bool HasCountedValue() const;
    // Hints for a walk over many entries, each stage reading only what an
    // earlier one asked for: the entry, the registry entry of its row, the
    // row.
    void PrefetchSelf() const
    {
        __builtin_prefetch(this);
        srcId_.PrefetchSelf();
        srcId_.PrefetchId();
    }
    void PrefetchEntry() const { srcId_.PrefetchEntry(); }
    void PrefetchRow() const { srcId_.PrefetchObject(); }

private:
    void TellOwner();

    TRepresentiveNValueCalcData* owner_;
    mutable TReferenceId srcId_;
    quarn::param::TParam<bool> limit_;
    quarn::param::TFloatParam result_;
    quarn::param::TParam<bool> reject_;
    quarn::param::TParam<QString> comment_;
};

// The statistics columns hold what the row stores in them.
class TBasicReperesentiveNValueColumn : public TBasicColumn {
public:
    using TBasicColumn::TBasicColumn;

    bool OnChange(int, int, TBaseIdRefObject*) override { return true; }
    bool Calculate() override { return true; }
    bool CollectSources() override { return true; }
};

class TCountColumn : public TBasicReperesentiveNValueColumn {
public:
    TCountColumn(TBasicCalcData* owner, const QString& name);
    TCountColumn(TBasicCalcData* owner, const TCountColumn& source);

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(count_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    void Reset() override {}

    int32_t GetCount() const { return count_.GetValue(); }
    void SetCount(int32_t count) { count_ = count; }

private:
    quarn::param::TParam<int32_t> count_;
};

class TFloatColumn : public TBasicReperesentiveNValueColumn {
public:
    TFloatColumn(TBasicCalcData* owner, const QString& name);
    TFloatColumn(TBasicCalcData* owner, const TFloatColumn& source);

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(data_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    void Reset() override { data_ = quarn::NoValueDouble; }

    double GetData() const { return data_.GetValue(); }
    void SetData(double value) { data_ = value; }

private:
    quarn::param::TFloatParam data_;
};

// The adopted value by the row's method; "method" records the method its
// last calculation applied (not stored).
class TResultColumn : public TBasicColumn {
public:
    TResultColumn(TBasicCalcData* owner, const QString& name);
    TResultColumn(TBasicCalcData* owner, const TResultColumn& source);

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    bool CollectSources() override { return true; }
    void Reset() override { result_ = quarn::NoValueDouble; }

    // Any value, unchecked (the "user" method's value from the window).
    void SetValue(double value) { result_ = value; }
    double GetResultValue() const { return result_.GetValue(); }
    ecCalcMethod GetAppliedMethod() const { return method_; }

private:
    void ApplyAverage(double mean);

    quarn::param::TFloatParam result_;
    ecCalcMethod method_ = ecCalcMethod::undefined;
};

} // namespace representive_n_value

class TRepresentiveNValueCalcData : public TBasicLayerReferenceCalcData {
public:
    using TNValue = representive_n_value::TNValue;
    using ecCalcMethod = representive_n_value::ecCalcMethod;

    // The seven columns, the method given (the data set's default).
    TRepresentiveNValueCalcData(TBasicCalcObject* parent, ecCalcMethod method, const QString& tag);
    // For another data set: columns, steps, method and a copy of every entry.
    TRepresentiveNValueCalcData(TBasicCalcObject* parent, const TRepresentiveNValueCalcData& source);
    ~TRepresentiveNValueCalcData() override;

    std::shared_ptr<TRepresentiveNValueCalcData> CloneForObject(TBasicCalcObject* parent) const;
    // The names of the seven columns a new row has, in column order.
    static const QStringList& ColumnNames();

    // Recorded while the registry records; (3, 2) always goes to the record.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // A damaged "n_value" or "frequency_step" is skipped and named in the
    // calculation registry's load warnings.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TBasicColumn> CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                               const QString& name) override;
    // Gathers the entries of the row's layer; true when the list changed.
    bool CollectSources() override;
    // Statistics into the columns, then RecalculateAndNotify; always true.
    bool CalculateColumns(bool force) override;
    bool OnLayerChanged(int kind, int32_t layerId) override;
    int GetResultColumnIndex() const override { return GetColumnCount() - 1; }
    // The unrounded adopted value.
    double GetResult() const override;
    QString GetResultText() const override;
    bool IsReferable() const override;

    // Binds the layer, gathers and computes.
    void SetLayer(int32_t layerId);
    // The gathering from rows already selected for this row's layer (in
    // table order, rejected rows left out).
    bool CollectFrom(organize::TSpt* spt, const std::vector<int>& indices);

    representive_n_value::TResultColumn* GetTypedResultColumn() const;
    ecCalcMethod GetCalcMethod() const { return method_.GetValue(); }
    void SetCalcMethod(ecCalcMethod method);
    void ApplyDefaultMethod();
    // The method the adopted value was formed by: the row's, except that
    // the discriminant one gives the method it settled on and the mean
    // less half the deviation gives the mean where too few values left it
    // no deviation.
    ecCalcMethod GetAppliedMethod() const;

    // The integer no-value marker without a count column.
    int32_t GetCount() const;
    double GetMean() const;
    double GetMin() const;
    double GetMax() const;
    double GetStandardDeviation() const;
    double GetVariationCoefficient() const;

    int GetNValueCount() const { return static_cast<int>(nValues_.size()); }
    // Null outside the list.
    std::shared_ptr<TNValue> GetNValue(int index) const;

    const std::vector<int32_t>& GetFrequencySteps() const { return frequencySteps_; }
    void SetFrequencySteps(const std::vector<int32_t>& steps);
    // One count per step and one for the values above the last step.
    void CountFrequencies(std::vector<int>& counts);
    void CountRejectedFrequencies(std::vector<int>& counts);

    TRepresentiveNValueCalcObject* GetNValueObject() const;

    // The user's edits of the row: stored and the document marked only when
    // they differ; true then. A direct value also recalculates and
    // announces.
    bool ChangeRemark(const QString& comment);
    bool ChangeDirectValue(double value, const QString& comment);

private:
    void BindColumns();
    double FloatAt(int index) const;
    void CountBins(std::vector<int>& counts, bool rejected);

    std::vector<std::shared_ptr<TNValue>> nValues_;
    std::vector<int32_t> frequencySteps_;
    quarn::param::TBasicSetParam<ecCalcMethod> method_;
    int countColumn_ = -1;
    int meanColumn_ = -1;
    int minColumn_ = -1;
    int maxColumn_ = -1;
    int stdDevColumn_ = -1;
    int variationColumn_ = -1;
};

} // namespace calc
