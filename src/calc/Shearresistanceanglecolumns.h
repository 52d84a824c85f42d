#pragma once
// The method and result columns of a shear resistance angle row, each giving
// the angle φ in degrees of its row's layer within its row's data set:
//
// - TByTriaxialCompressionColumn ("by_triaxial_compression"): the mean of the
//   total-stress, normally consolidated φ of the triaxial tests ("B0521") of
//   the layer and data set;
// - TByShearTestColumn ("by_share_test"): collects the direct shear tests
//   ("B0560") of the layer and data set and computes no value;
// - TByNValueColumn ("by_n_value"): φ from the layer's representative N
//   value by the data set's formula, or by a rock formula for rock rows;
// - TByTableColumn ("by_table"): the general-value table, or a value typed
//   by the user;
// - TResultColumn ("result"): the adopted method under the soil and rock
//   rules of the data set, with the cap.
//
// A method column whose value changed tells its row whether or not its new
// calculation succeeded, so the adopted value never outlives its source. A
// formula input outside its domain, a setting without value or a result that
// is not finite gives no value: no non-finite real is ever stored.

#include "calc/Calccolumn.h"
#include "calc/Generalvaluetable.h"
#include "calc/Shearresistanceangletypes.h"
#include "calc/Tablecalcmethod.h"
#include "document/Site.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace organize {
class TBasicTest;
}

namespace calc {

class TShearResistanceAngleCalcData;
class TShearResistanceAngleCalcObject;

namespace shear_resistance_angle {

// The six method captions in the order of the row's columns; index 0 to 5
// is what the result column stores in "select_col".
const std::shared_ptr<QStringList>& MethodNames();
QString TriaxialCaption();
QString ShearTestCaption();
QString N1ValueCaption();
QString NValueCaption();
QString TableCaption();
QString UserCaption();
QString ResultCaption();

// φ from a representative N value by the formulas of the data set (not the
// user formula); false and no value for "undefined", an N without value or
// outside the formula's domain, a constant without value or a result that
// is not finite.
bool AngleFromNValue(ecNValueCalcMethod method, double n, double dunhamMul, double& angle);
// The rock formulas of the types 21, 22 and 23; false and no value for any
// other type and for N of 0 or less.
bool RockAngleFromNValue(ecRockSoilType type, double n, double& angle);
// The remark of a rock type's formula; empty for other types.
QString RockRemark(ecRockSoilType type);

// A column with an ordered list of organized-test sources, the mean of one
// value of them, a result and a comment.
class TBasicSourceColumn : public TBasicCalcColumn {
public:
    TBasicSourceColumn(TBasicCalcData* owner, const QString& className, const QString& name, const QString& testCode);
    // Result and comment; the sources start empty (the next collection
    // fills them).
    TBasicSourceColumn(TBasicCalcData* owner, const TBasicSourceColumn& source);

    // A source (detail 2) or any other notice: recalculated by force; the
    // row is told whenever the result changed.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool Change(int kind, int detail, TBaseIdRefObject* sender) override { return OnChange(kind, detail, sender); }
    // A source that does not read is dropped and counted (GetDroppedSources).
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    // The rows of the layer and data set in the test.
    bool CollectSources() override;
    void Reset() override { result_ = quarn::NoValueDouble; }

    // The collection from the rows already selected for the row's layer and
    // data set (enabled, not rejected, in the test's order). False without
    // a test, the sources kept.
    bool CollectFrom(organize::TBasicTest* test, const std::vector<int>& indices);
    // The same from rows already placed with their ids and whether this
    // column takes them (Takes).
    bool CollectFrom(const organize::TBasicTest* test, const std::vector<TPlacedRow>& rows);
    const QString& GetTestCode() const { return testCode_; }

    int GetSourceCount() const { return static_cast<int>(sources_.size()); }
    // Null outside the list.
    TSourceData* GetSource(int index) const;
    double GetResult() const { return result_.GetValue(); }
    void SetResult(double value) { result_ = value; }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }
    int GetDroppedSources() const { return droppedSources_; }

protected:
    // Whether the test row qualifies as a source.
    virtual bool Qualifies(organize::TBasicData* row) const = 0;

    std::vector<std::shared_ptr<TSourceData>> sources_;

private:
    QString testCode_;
    quarn::param::TFloatParam result_;
    quarn::param::TParam<QString> comment_;
    int droppedSources_ = 0;
};

class TByTriaxialCompressionColumn : public TBasicSourceColumn {
public:
    TByTriaxialCompressionColumn(TBasicCalcData* owner, const QString& name);
    TByTriaxialCompressionColumn(TBasicCalcData* owner, const TByTriaxialCompressionColumn& source)
        : TBasicSourceColumn(owner, source)
    {
    }
    bool Calculate() override;
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // A triaxial row with a φ.
    static bool Takes(organize::TBasicData* row);

protected:
    bool Qualifies(organize::TBasicData* row) const override { return Takes(row); }
};

// Computes no value: its result stays what it held.
class TByShearTestColumn : public TBasicSourceColumn {
public:
    TByShearTestColumn(TBasicCalcData* owner, const QString& name);
    TByShearTestColumn(TBasicCalcData* owner, const TByShearTestColumn& source) : TBasicSourceColumn(owner, source) {}
    bool Calculate() override { return false; }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;

protected:
    bool Qualifies(organize::TBasicData*) const override { return true; }
};

class TByNValueColumn : public TBasicCalcColumn {
public:
    TByNValueColumn(TBasicCalcData* owner, const QString& name);
    TByNValueColumn(TBasicCalcData* owner, const TByNValueColumn& source);

    // From the representative N row: kind 3 or 4 empties the result, kind 2
    // recalculates; the row is told when the result changed.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool Change(int kind, int detail, TBaseIdRefObject* sender) override { return OnChange(kind, detail, sender); }
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // The representative N row of the same data set and layer.
    bool CollectSources() override;
    void Reset() override { result_ = quarn::NoValueDouble; }

    // The adopted value of the representative N row; no value without one.
    double GetNValue() const;
    QString GetNValueText() const;
    int32_t GetNValueId() const;
    double GetResult() const { return result_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }
    // The user's remark, as the window stores it.
    void SetComment(const QString& comment) { comment_ = comment; }

private:
    TReferenceId nValueId_;
    quarn::param::TFloatParam result_;
    quarn::param::TParam<QString> comment_;
};

class TByTableColumn : public TBasicCalcColumn {
public:
    TByTableColumn(TBasicCalcData* owner, const QString& name);
    TByTableColumn(TBasicCalcData* owner, const TByTableColumn& source);

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // Re-applies the method when the selection is empty; always true.
    bool CollectSources() override;
    void Reset() override { result_ = quarn::NoValueDouble; }

    void SetMethod(by_table::ecCalcMethod method);
    by_table::ecCalcMethod GetMethod() const { return method_.GetValue(); }
    // A negative level or one past the selection is ignored; no recalculation.
    void SetSelection(int level, int32_t index);
    const general_value::TSelection& GetSelection() const { return selection_; }
    int GetSelectionCount() const { return static_cast<int>(selection_.size()); }
    // The no-value integer outside the selection.
    int32_t GetSelectionAt(int level) const;
    // A value: the user's; no value: back to the table value.
    void SetUserValue(double value);
    bool IsUser() const { return user_.GetValue(); }
    double GetResult() const { return result_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }

private:
    quarn::param::TBasicSetParam<by_table::ecCalcMethod> method_;
    general_value::TSelection selection_;
    quarn::param::TParam<bool> user_;
    quarn::param::TFloatParam result_;
    quarn::param::TParam<QString> comment_;
};

class TResultColumn : public TBasicFloatSelectColumn {
public:
    TResultColumn(TBasicCalcData* owner, const QString& name, std::shared_ptr<QStringList> methods, int offset);
    TResultColumn(TBasicCalcData* owner, const TResultColumn& source) : TBasicFloatSelectColumn(owner, source) {}

    // The adopted method under the type rules and the cap; false without a
    // data set and for a type the rules refuse (the value kept).
    bool Calculate() override;
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // The row column of the adopted method by its caption; no value for a
    // "select_col" outside the method table.
    int GetSelectedIndex() const override;
};

} // namespace shear_resistance_angle
} // namespace calc
