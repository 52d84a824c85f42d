#pragma once
// The columns of a calculation row. Every column produces one value of its
// row: a method's result, a value taken from elsewhere, a typed value or the
// adopted value among the methods. A column computes once (EnsureCalculated
// without force computes only when its calculated flag is clear) and rounds
// and shows its value by its sheet's accuracy.
//
// Class keys: "ref_col" (TReferenceColumn), "float_ref_col"
// (TFloatReferenceColumn), "float_user_col" (TFloatUserColumn), "by_user"
// (TByUserColumn); the kinds add their method and result columns.
//
// A reference column keeps no pointer to its target between calculations:
// every calculation resolves "test_id" through the id registry, so a target
// that was destroyed or replaced by a copy is never read through a stale
// pointer; a target that is gone fails the calculation.

#include "calc/Calckind.h"
#include "foundation/Idobject.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"
#include "foundation/Valiantparam.h"
#include "values/Numeric.h"
#include "values/Valiant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace organize {
class TBasicData;
}

namespace calc {

class TBasicCalc;
class TBasicCalcData;

class TBasicColumn : public TBasicParamedData {
public:
    TBasicColumn(TBasicCalcData* owner, const QString& className, const QString& name);
    TBasicColumn(TBasicCalcData* owner, const TBasicColumn& source);
    ~TBasicColumn() override;

    // Reads "name" (the row chose the class from "class_name").
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    virtual quarn::TValiant GetRoundedValue(const quarn::TValiant& value) const;
    virtual QString GetRoundedText(const quarn::TValiant& value) const;
    virtual bool Calculate() = 0;
    virtual quarn::TValiant GetValue() const = 0;
    virtual std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const = 0;
    virtual bool CollectSources() = 0;
    virtual void Reset() = 0;

    bool EnsureCalculated(bool force);
    void ClearCalculated() { calculated_ = false; }
    bool IsCalculated() const { return calculated_; }
    quarn::TValiant GetRoundedVariant() const;
    // The no-value real for an empty value.
    double GetFloat() const;
    QString GetValueText() const;
    TBasicCalc* GetCalc() const;
    // (kind, 2, this column) to the owner row; true without owner.
    bool NotifyOwner(int kind);
    TBasicCalcData* GetOwner() const { return owner_; }
    const QString& GetClassName() const { return className_.GetValue(); }
    const QString& GetName() const { return name_.GetValue(); }

protected:
    void SetCalculated(bool calculated) { calculated_ = calculated; }

private:
    TBasicCalcData* owner_;
    quarn::param::TParam<QString> className_;
    quarn::param::TParam<QString> name_;
    bool calculated_ = false;
};

// One organized-test row a method column was computed from.
// A test row placed in its layer by a data set's walk, with whether a
// column takes it read while the walk has the row at hand: a large
// recalculation then reads each row for the index and for the calculation,
// and not once more for the lists of sources.
struct TPlacedRow {
    int32_t id;
    // Whether the column takes the row (it holds the value the column reads).
    bool taken;
};

class TSourceData : public TBasicParamedData {
public:
    TSourceData(TBasicColumn* owner, const QString& elementName);
    TSourceData(TBasicColumn* owner, const TSourceData& source);

    // (kind, 2, this) to the owner column.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    void SetReference(int32_t id);
    // The id held by "ref_id" (the no-value integer when unset).
    int32_t GetSourceId() const;
    // The live row "ref_id" names, looked up now; null when it names
    // nothing or no organized row.
    organize::TBasicData* GetReferencedData() const;
    // The live object "ref_id" names, of any kind, looked up now.
    TBasicIdObject* GetReferencedObject() const;
    bool GetReject() const { return reject_.GetValue(); }
    void SetReject(bool reject) { reject_ = reject; }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }
    TBasicColumn* GetOwner() const { return owner_; }
    // The stages of PrefetchSources.
    void PrefetchSelf() const
    {
        __builtin_prefetch(this);
        refId_.PrefetchSelf();
    }
    void PrefetchEntry() const { refId_.PrefetchEntry(); }
    void PrefetchRow() const { refId_.PrefetchObject(); }

private:
    TBasicColumn* owner_;
    quarn::param::TParam<bool> reject_;
    quarn::param::TParam<QString> comment_;
    mutable TReferenceId refId_;
};

// Asks the processor ahead for what a walk over many sources reads of each:
// the datum, its registry entry, then the row, each stage reading only what
// an earlier one asked for (as the registry's own walks do). Without it a
// large recalculation waits on memory for the three in turn at every source.
template <class List> void PrefetchSources(const List& sources, size_t i)
{
    const size_t count = sources.size();
    if (i + 12 < count)
        sources[i + 12]->PrefetchSelf();
    if (i + 8 < count)
        sources[i + 8]->PrefetchEntry();
    if (i + 4 < count)
        sources[i + 4]->PrefetchRow();
}

std::shared_ptr<TSourceData> MakeSourceData(const TSourceData& source, TBasicColumn* owner);

class TBasicReferenceColumn : public TBasicColumn {
public:
    TBasicReferenceColumn(TBasicCalcData* owner, const QString& className, const QString& name,
                          ecDataClass dataClass);
    TBasicReferenceColumn(TBasicCalcData* owner, const TBasicReferenceColumn& source);

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool CollectSources() override { return true; }

    // Points the column at another object; the next calculation reads it.
    void SetTarget(int32_t id, ecDataClass dataClass, const QString& dataTag);
    int32_t GetTargetId() const;
    ecDataClass GetDataClass() const { return dataClass_.GetValue(); }
    const QString& GetDataTag() const { return dataTag_.GetValue(); }

protected:
    // The target's value (and, for a calculation row, its float value),
    // resolved now; false when the target or the value cannot be found.
    bool Resolve(quarn::TValiant& value, double& number);

private:
    quarn::param::TBasicSetParam<ecDataClass> dataClass_;
    TReferenceId testId_;
    quarn::param::TParam<QString> dataTag_;
};

class TReferenceColumn : public TBasicReferenceColumn {
public:
    TReferenceColumn(TBasicCalcData* owner, const QString& name, ecDataClass dataClass);
    TReferenceColumn(TBasicCalcData* owner, const TReferenceColumn& source);

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return result_.GetValue(); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    void Reset() override { result_.GetValue().Clear(); }

private:
    TOValiantParam result_;
};

class TFloatReferenceColumn : public TBasicReferenceColumn {
public:
    TFloatReferenceColumn(TBasicCalcData* owner, const QString& name, ecDataClass dataClass);
    TFloatReferenceColumn(TBasicCalcData* owner, const TFloatReferenceColumn& source);

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    void Reset() override { result_ = quarn::NoValueDouble; }

private:
    quarn::param::TFloatParam result_;
};

class TFloatUserColumn : public TBasicColumn {
public:
    TFloatUserColumn(TBasicCalcData* owner, const QString& name);
    TFloatUserColumn(TBasicCalcData* owner, const TFloatUserColumn& source);

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override { return true; }
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    bool CollectSources() override { return true; }
    void Reset() override { result_ = quarn::NoValueDouble; }
    void SetResult(double value) { result_ = value; }

private:
    quarn::param::TFloatParam result_;
};

// Base of the kinds' method columns.
class TBasicCalcColumn : public TBasicColumn {
public:
    TBasicCalcColumn(TBasicCalcData* owner, const QString& className, const QString& name)
        : TBasicColumn(owner, className, name)
    {
    }
    TBasicCalcColumn(TBasicCalcData* owner, const TBasicCalcColumn& source) : TBasicColumn(owner, source) {}
};

// --- selection and direct values ---------------------------------------

class TBasicSelectColumn : public TBasicColumn {
public:
    // offset: the row column of the first method, -1 when the row has a
    // single method column (which is then always column 0).
    TBasicSelectColumn(TBasicCalcData* owner, const QString& className, const QString& name,
                       std::shared_ptr<QStringList> methods, int offset);
    TBasicSelectColumn(TBasicCalcData* owner, const TBasicSelectColumn& source);

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool CollectSources() override { return true; }
    void Reset() override { selectCol_ = quarn::NoValueInt; }
    virtual bool OnSelect(int methodIndex) = 0;
    // The row column of the chosen method; the no-value integer for none.
    virtual int GetSelectedIndex() const;

    // Keeps the new choice when OnSelect accepts it, else the previous one.
    // A changed choice is reported to the row (a user's choice is a change
    // to mark and announce); a row being built selects with report false.
    void SetSelectedIndex(int methodIndex, bool report = true);
    int32_t GetSelectCol() const { return selectCol_.GetValue(); }
    QString GetSelectedName(int position) const;
    const std::shared_ptr<QStringList>& GetMethodNames() const { return methods_; }
    int GetOffset() const { return offset_; }

private:
    int offset_;
    quarn::param::TParam<int32_t> selectCol_;
    std::shared_ptr<QStringList> methods_;
};

class TBasicFloatSelectColumn : public TBasicSelectColumn {
public:
    using TBasicSelectColumn::TBasicSelectColumn;
    TBasicFloatSelectColumn(TBasicCalcData* owner, const TBasicFloatSelectColumn& source);

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    void Reset() override;
    bool OnSelect(int) override { return Calculate(); }
    void SetResult(double value) { result_ = value; }

private:
    quarn::param::TFloatParam result_{QStringLiteral("result"), quarn::NoValueDouble};
};

class TBasicByUserColumn : public TBasicColumn {
public:
    TBasicByUserColumn(TBasicCalcData* owner, const QString& className, const QString& name);
    TBasicByUserColumn(TBasicCalcData* owner, const TBasicByUserColumn& source);

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    bool CollectSources() override { return true; }
    void Reset() override { result_ = quarn::NoValueDouble; }

    // The row whose result this column takes: another row of the own object
    // with the reference's id, or the row of this layer in another object
    // of the sheet with that id; null otherwise (the own row or object
    // included).
    TBasicCalcData* GetReferencedData() const;
    void SetReference(int32_t id);
    void ClearReference();
    void SetUserValue(double value);
    int32_t GetReferenceId() const;
    double GetResultValue() const { return result_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }

protected:
    // The value a kind's Calculate found, stored without notice.
    void StoreResult(double value) { result_ = value; }

private:
    // The value keeps the plain decimal text wherever that reads back as the
    // same real, so files of ordinary values stay as they were; a value the
    // eight decimals would cut (a permeability of 1.234e-6) is written in
    // the shortest text that reads back exactly.
    class TDirectValueParam : public quarn::param::TFloatParam {
    public:
        using TFloatParam::TFloatParam;
        using TFloatParam::operator=;
        bool Save(quarn::TXmlNode* parent) override;
        bool SaveJson(quarn::TJsonObject* object) override;
        static QString StoredText(double value);
    };

    TReferenceId reference_;
    TDirectValueParam result_;
    quarn::param::TParam<QString> comment_;
};

class TByUserColumn : public TBasicByUserColumn {
public:
    TByUserColumn(TBasicCalcData* owner, const QString& name);
    TByUserColumn(TBasicCalcData* owner, const TByUserColumn& source) : TBasicByUserColumn(owner, source) {}
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
};

} // namespace calc
