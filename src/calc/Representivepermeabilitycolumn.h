#pragma once
// The method columns of the representative permeability sheet (kind 10):
//
// - TBySitePermeabilityColumn ("by_site_permeability") and
//   TByRoomPermeabilityColumn ("by_room_permeability"): the geometric mean
//   of the value "permeability" of the field ("B1314") or laboratory
//   ("A1218") permeability test rows of the layer, one rejectable source
//   ("source": "ref_id", "reject", "comment") per row. Stored as "column":
//   "class_name", "name", "sources", "result", "comment".
// - TByParticleSizeColumn ("by_particle_size"): an estimate per particle
//   size test row ("A1204") of the layer by its data set's method (Creager
//   in D20, simple Hazen or Hazen with temperature in D10, or the data set's
//   formula over "$D10", "$D20", "$D30", "$D50", "$UC", "$E"), combined by
//   geometric mean. Stored as "column": "class_name", "name",
//   "particle_size_cells" ("particle_size_cell": "ref_id", "reject",
//   "comment", "hazen_c", "result"), "result", "comment".
// - TResultColumn ("result", "透水係数"): the value of the method the row
//   adopts, "select_col" being the method number 0 to 3.
//
// Values are in m/s. A geometric mean takes only values above 2^-52: test
// values and estimates at or below it, and values that are not finite, stay
// out of it like empty values; a column never stores a value that is not
// finite. A cell whose grain size is missing or too small is left out of
// its calculation without touching its reject flag, which stays the user's.

#include "calc/Calccolumn.h"
#include "foundation/Param.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace organize {
class TBasicTest;
class TParticleSizeData;
} // namespace organize

class TDoCalcuration;

namespace calc {

class TRepresentivePermeabilityCalcObject;
class TRepresentivePermeabilityCalcData;

namespace representive_permeability {

// The estimate of the particle-size method of a data set.
enum class ecParticleSizeCalcMethod : int32_t {
    undefined = 0,
    creager = 1,
    simple_hazen = 2,
    hazen = 3,
    user_define = 4,
};

QString ParticleSizeCalcMethodName(ecParticleSizeCalcMethod method);
// The text of the choice in the permeability window; empty for "undefined".
QString ParticleSizeCalcMethodText(ecParticleSizeCalcMethod method);
bool IsParticleSizeMethodOn(ecParticleSizeCalcMethod method);

// The four method names by number, shared by every result column.
const std::shared_ptr<QStringList>& MethodNames();
QString SiteMethodName();
QString RoomMethodName();
QString ParticleSizeMethodName();
QString UserMethodName();
QString ResultColumnName();

// A real stored with every digit it has: the common stored form keeps 8
// decimals, which leaves three or four digits of a coefficient of 1e-5 m/s.
// Read as every real is.
class TPreciseFloatParam : public quarn::param::TFloatParam {
public:
    using TFloatParam::TFloatParam;
    TPreciseFloatParam& operator=(double value)
    {
        TFloatParam::operator=(value);
        return *this;
    }
    bool Save(quarn::TXmlNode* parent) override;
};

// A value the geometric mean may take: finite and above 2^-52.
bool IsMeanable(double value);
// The value, or the no-value real when it is not finite.
double FiniteOrNone(double value);

class TByBasicPermeabilityColumn : public TBasicCalcColumn {
public:
    TByBasicPermeabilityColumn(TBasicCalcData* owner, const QString& className, const QString& name);
    TByBasicPermeabilityColumn(TBasicCalcData* owner, const TByBasicPermeabilityColumn& source);

    // A source changed: recomputed when not yet calculated; the row is told
    // when the value moved.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // A source that does not read is dropped and named in the load warnings.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    // UpdateSources for the row's data set and layer; always true.
    bool CollectSources() override;
    void Reset() override { result_ = quarn::NoValueDouble; }

    // The test of the column's code in the current document, or empty.
    virtual std::shared_ptr<organize::TBasicTest> GetTest() const = 0;
    virtual QString GetTestCode() const = 0;
    bool EnsureValueColumn();
    bool UpdateSources(int32_t groupId, int32_t layerId);
    // The list rebuilt from rows already selected for the row's layer.
    bool ApplySourceRows(organize::TBasicTest* test, const std::vector<int>& indices);

    int GetSourceCount() const { return static_cast<int>(sources_.size()); }
    // Null outside the list.
    TSourceData* GetSource(int index) const;
    double GetResult() const { return result_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }
    // The window's setters: a changed value marks the document modified and
    // is announced once.
    void SetComment(const QString& comment);
    void SetSourceReject(int index, bool reject);
    void SetSourceComment(int index, const QString& comment);
    // The test value of a source (its row's first line), the no-value real
    // when it cannot be read.
    double GetSourceValue(int index);

private:
    std::vector<std::shared_ptr<TSourceData>> sources_;
    TPreciseFloatParam result_;
    quarn::param::TParam<QString> comment_;
    int32_t valueColumn_;
};

class TBySitePermeabilityColumn : public TByBasicPermeabilityColumn {
public:
    TBySitePermeabilityColumn(TBasicCalcData* owner, const QString& name);
    TBySitePermeabilityColumn(TBasicCalcData* owner, const TBySitePermeabilityColumn& source)
        : TByBasicPermeabilityColumn(owner, source)
    {
    }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    std::shared_ptr<organize::TBasicTest> GetTest() const override;
    QString GetTestCode() const override { return QStringLiteral("B1314"); }
};

class TByRoomPermeabilityColumn : public TByBasicPermeabilityColumn {
public:
    TByRoomPermeabilityColumn(TBasicCalcData* owner, const QString& name);
    TByRoomPermeabilityColumn(TBasicCalcData* owner, const TByRoomPermeabilityColumn& source)
        : TByBasicPermeabilityColumn(owner, source)
    {
    }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    std::shared_ptr<organize::TBasicTest> GetTest() const override;
    QString GetTestCode() const override { return QStringLiteral("A1218"); }
};

// One particle-size test row used by the particle-size column.
class TParticleSizeCell : public TSourceData {
public:
    explicit TParticleSizeCell(TBasicColumn* owner);
    TParticleSizeCell(TBasicColumn* owner, const TParticleSizeCell& source);

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    // Null when "ref_id" names no particle-size row.
    organize::TParticleSizeData* GetParticleSizeData() const;
    double GetHazenC() const { return hazenC_.GetValue(); }
    void SetHazenC(double value) { hazenC_ = FiniteOrNone(value); }
    double GetResult() const { return result_.GetValue(); }
    void SetResult(double value) { result_ = FiniteOrNone(value); }

private:
    quarn::param::TFloatParam hazenC_;
    TPreciseFloatParam result_;
};

class TByParticleSizeColumn : public TBasicCalcColumn {
public:
    TByParticleSizeColumn(TBasicCalcData* owner, const QString& name);
    TByParticleSizeColumn(TBasicCalcData* owner, const TByParticleSizeColumn& source);

    // Kind 3 is refused; any other notice empties the value until the next
    // calculation and tells the row.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // A cell that does not read is dropped and named in the load warnings.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // UpdateCells for the row's data set and layer; whether the cells changed.
    bool CollectSources() override;
    void Reset() override { result_ = quarn::NoValueDouble; }

    bool UpdateCells(int32_t groupId, int32_t layerId);
    // The cells rebuilt from the particle-size rows already selected for
    // the row's layer.
    bool ApplyCellRows(organize::TBasicTest* test, const std::vector<int>& indices);
    // The cells whose row now lacks a value the method needs (a diameter
    // emptied since they were made) dropped, as the cells are collected;
    // the others stay as they are. Whether any was dropped.
    bool DropCellsWithoutValues();

    // The formula's value supplier for the current cell: 0 with a value,
    // 5 without (no current cell, no row, "$E", an empty value).
    int32_t GetPassVariableValue(int32_t variable, double& value) const;
    // The variable of the cell, which becomes the current cell; the
    // no-value real outside the list or without value.
    double GetCellVariableValue(int cellIndex, int32_t variable);
    // The same, by the name the permeability window uses.
    double GetVariableValue(int cellIndex, int32_t variable) { return GetCellVariableValue(cellIndex, variable); }

    int GetCellCount() const { return static_cast<int>(cells_.size()); }
    // Null outside the list.
    TParticleSizeCell* GetCell(int index) const;
    double GetResult() const { return result_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment);
    // The window's setters: a changed value marks the document modified,
    // recalculates the column and is announced once.
    void SetCellHazenC(int index, double value);
    void SetCellReject(int index, bool reject);
    void SetCellComment(int index, const QString& comment);

    static int32_t SupplyVariable(void* context, int32_t variable, double& value);

private:
    TRepresentivePermeabilityCalcObject* GetDataSet() const;
    bool HasNeededValues(const organize::TParticleSizeData* row, const QStringList& variables,
                         ecParticleSizeCalcMethod method) const;
    // The data set's particle-size method and, for a user formula, its
    // variables; false without a data set or with the method off.
    bool GetActiveMethod(ecParticleSizeCalcMethod& method, QStringList& variables) const;
    // Reads a variable of the cell as the current cell; false when it has
    // no value or is not above 2^-52.
    bool ReadSize(TParticleSizeCell* cell, int32_t variable, double& value);
    bool CalcByCreager(TRepresentivePermeabilityCalcObject* dataSet, std::vector<double>& estimates);
    bool CalcBySimpleHazen(std::vector<double>& estimates);
    bool CalcByHazen(TRepresentivePermeabilityCalcObject* dataSet, std::vector<double>& estimates);
    bool CalcByUserFormula(TRepresentivePermeabilityCalcObject* dataSet, std::vector<double>& estimates);
    void ChangeCell(int index, const std::function<bool(TParticleSizeCell&)>& change);

    std::vector<std::shared_ptr<TParticleSizeCell>> cells_;
    TPreciseFloatParam result_;
    quarn::param::TParam<QString> comment_;
    TParticleSizeCell* currentCell_ = nullptr;
};

class TResultColumn : public TBasicFloatSelectColumn {
public:
    TResultColumn(TBasicCalcData* owner, const QString& name, int offset);
    TResultColumn(TBasicCalcData* owner, const TResultColumn& source) : TBasicFloatSelectColumn(owner, source) {}

    // Fails outside a permeability row of a permeability data set.
    bool Calculate() override;
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // The row's first column named by the selected method; none for a
    // selection outside 0 to 3.
    int GetSelectedIndex() const override;
};

} // namespace representive_permeability
} // namespace calc

namespace quarn::param {
template <> struct TSetParamFuncObject<calc::representive_permeability::ecParticleSizeCalcMethod, QString> {
    bool FromText(const QString& text, calc::representive_permeability::ecParticleSizeCalcMethod& value) const;
    bool ToText(calc::representive_permeability::ecParticleSizeCalcMethod value, QString& text) const;
};
} // namespace quarn::param
