#pragma once
// The method and result columns of a cohesion row (TViscosityCalcData).
//
// Laboratory tests (one source per contributing test row or test-data entry;
// rejected sources do not count):
// - TByUniaxialCompressionColumn ("by_uniaxial_compression"): half the mean
//   q_u of the per-sample entries of the unconfined compression strength
//   item in the row's data set and layer.
// - TByTriaxialCompressionColumn ("by_triaxial_compression"): the mean
//   "total_stress_regular_compression_c" of the triaxial rows ("B0521").
// - TByShearTestColumn ("by_share_test"): gathers the direct shear rows
//   ("B0560") and computes no value.
// Stored: "class_name", "name", "result", "comment", "sources" ("source":
// "ref_id", "reject", "comment").
//
// TByNValueColumn ("by_n_value"): c from the representative N value of the
// same data set and layer, by the data set's soil formula, or by the rock
// formulas when "rock_calc" is on and the row is of a rock group. Stored:
// "class_name", "name", "n_value_id", "result", "comment".
//
// TResultColumn ("result"): the adopted cohesion under the sheet's rules
// (coarse soils and rocks without rock formulas get no method, an unusable
// class is marked). Stored: "class_name", "name", "select_col" (the method
// number in GetMethodCaptions), "result".
//
// A value that cannot be had (no sources, no N, a formula that fails, an
// input outside a formula's domain, a result that is not finite) is the
// no-value real; a column whose value changed after a change of its sources
// tells its row, whether or not its recalculation succeeded.

#include "calc/Calccolumn.h"
#include "calc/Viscositytypes.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace organize {
class TBasicData;
class TBasicTest;
} // namespace organize

namespace calc {
class TViscosityCalcData;
class TViscosityCalcObject;
class TRepresentiveNValueCalcData;
} // namespace calc

namespace calc::viscosity {

// The rows of the organized tests a data set's columns read, by layer, from
// one walk of each test (null test: not in the document).
struct TTestRowIndex {
    // The ids of the unconfined compression strength entries.
    bool hasUnconfined = false;
    std::unordered_map<int32_t, std::vector<int32_t>> unconfinedEntries;
    organize::TBasicTest* triaxial = nullptr;
    std::unordered_map<int32_t, std::vector<TPlacedRow>> triaxialRows;
    organize::TBasicTest* shearTest = nullptr;
    std::unordered_map<int32_t, std::vector<TPlacedRow>> shearTestRows;

    void Build(int32_t groupId);
};

// The owner row and its data set of a cohesion column, or null.
TViscosityCalcData* RowOf(const TBasicColumn& column);
TViscosityCalcObject* DataSetOf(const TBasicColumn& column);

// A method column with a list of sources, a result and a remark.
class TBasicSourceColumn : public TBasicCalcColumn {
public:
    TBasicSourceColumn(TBasicCalcData* owner, const QString& className, const QString& name);
    // The sources copied for this column, with their flags and remarks.
    TBasicSourceColumn(TBasicCalcData* owner, const TBasicSourceColumn& source);

    // A source's reject flag, remark or test row changed.
    bool Change(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    void Reset() override { result_ = quarn::NoValueDouble; }

    // From rows already selected for the row's data set and layer (the
    // data set walks each test once for all its rows).
    virtual bool CollectFrom(organize::TBasicTest* test, const std::vector<int>& indices);

    int GetSourceCount() const { return static_cast<int>(sources_.size()); }
    // Null outside the list.
    TSourceData* GetSource(int index) const;
    // The user's rejection of a source: recalculated at once, the row told
    // when the value moved.
    void SetSourceReject(int index, bool reject);
    void SetSourceComment(int index, const QString& comment);
    double GetResult() const { return result_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }

protected:
    // The new list in the order of ids: a source kept by "ref_id" keeps its
    // flag and remark. True when the list differs from the old one.
    bool ReplaceSources(const std::vector<int32_t>& ids);
    void SetResult(double value) { result_ = FiniteOrNoValue(value); }
    const std::vector<std::shared_ptr<TSourceData>>& Sources() const { return sources_; }
    // Recalculated with force; the row told when the value moved.
    bool ReactToSources(int kind);

private:
    std::vector<std::shared_ptr<TSourceData>> sources_;
    quarn::param::TFloatParam result_;
    quarn::param::TParam<QString> comment_;
};

class TByUniaxialCompressionColumn : public TBasicSourceColumn {
public:
    TByUniaxialCompressionColumn(TBasicCalcData* owner, const QString& name);
    TByUniaxialCompressionColumn(TBasicCalcData* owner, const TByUniaxialCompressionColumn& source)
        : TBasicSourceColumn(owner, source)
    {
    }
    bool Calculate() override;
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // False, the list kept, without the test-data item. Otherwise the
    // qualifying entries replace the list, an empty list included.
    bool CollectSources() override;
    // The same from the entry ids already selected for the row's layer.
    bool CollectFromEntries(bool hasItem, const std::vector<int32_t>& ids);
};

// The rows of an organized test in the data set and layer become sources;
// for the triaxial test only those with a cohesion.
class TBasicTestRowColumn : public TBasicSourceColumn {
public:
    TBasicTestRowColumn(TBasicCalcData* owner, const QString& className, const QString& name, const QString& code,
                        const QString& valueKey);
    TBasicTestRowColumn(TBasicCalcData* owner, const TBasicTestRowColumn& source)
        : TBasicSourceColumn(owner, source), code_(source.code_), valueKey_(source.valueKey_)
    {
    }
    // False, the list kept, without the organized test.
    bool CollectSources() override;
    bool CollectFrom(organize::TBasicTest* test, const std::vector<int>& indices) override;
    // The same from the rows already selected (null test: not in the
    // document, the list kept).
    bool CollectFromRows(const organize::TBasicTest* test, const std::vector<TPlacedRow>& rows);
    const QString& GetTestCode() const { return code_; }

protected:
    const QString& ValueKey() const { return valueKey_; }

private:
    QString code_;
    QString valueKey_;
};

class TByTriaxialCompressionColumn : public TBasicTestRowColumn {
public:
    TByTriaxialCompressionColumn(TBasicCalcData* owner, const QString& name);
    TByTriaxialCompressionColumn(TBasicCalcData* owner, const TByTriaxialCompressionColumn& source)
        : TBasicTestRowColumn(owner, source)
    {
    }
    bool Calculate() override;
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
};

class TByShearTestColumn : public TBasicTestRowColumn {
public:
    TByShearTestColumn(TBasicCalcData* owner, const QString& name);
    TByShearTestColumn(TBasicCalcData* owner, const TByShearTestColumn& source) : TBasicTestRowColumn(owner, source) {}
    // No cohesion is derived from direct shear tests: always false, the
    // value left as it is.
    bool Calculate() override { return false; }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
};

class TByNValueColumn : public TBasicCalcColumn {
public:
    TByNValueColumn(TBasicCalcData* owner, const QString& name);
    TByNValueColumn(TBasicCalcData* owner, const TByNValueColumn& source);

    // The referenced N row changed (kind 3 changes nothing): the value goes
    // until the sheet recalculates.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // Binds the N row of the same data set and layer; true when it changed.
    bool CollectSources() override;
    void Reset() override { result_ = quarn::NoValueDouble; }

    // The adopted N of the referenced row; the no-value real without one.
    double GetNValue() const;
    TRepresentiveNValueCalcData* GetNRow() const;
    int32_t GetNValueId() const;
    void SetNValueId(int32_t id);
    double GetResult() const { return result_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }

    // The formula's value callback: "$N値" (index 0) is the N being used.
    static int32_t LookupNValue(void* column, int32_t index, double& value);

private:
    TReferenceId nValueId_;
    quarn::param::TFloatParam result_;
    quarn::param::TParam<QString> comment_;
    double formulaN_ = quarn::NoValueDouble;
};

// The rock notes of the N-value column.
QString SandstoneNote(); // "砂岩・れき岩・深成岩類として計算"
QString AndesiteNote();  // "安山岩として計算"
QString MudstoneNote();  // "泥岩・凝灰岩・凝灰角礫岩として計算"

class TResultColumn : public TBasicFloatSelectColumn {
public:
    TResultColumn(TBasicCalcData* owner, const QString& name, std::shared_ptr<QStringList> methods, int offset);
    TResultColumn(TBasicCalcData* owner, const TResultColumn& source) : TBasicFloatSelectColumn(owner, source) {}

    // The rules, then the adoption; false (nothing adopted) without a data
    // set or for an unusable class.
    bool Calculate() override;
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // The row column whose caption is the chosen method's; none for a
    // method switched off or a number outside the caption list.
    int GetSelectedIndex() const override;
    bool OnSelect(int method) override;
    // The method a row being built starts with, kept whatever the row's
    // class (the rules apply at its first calculation).
    void Choose(int method);

private:
    bool choosing_ = false;
};

} // namespace calc::viscosity
