#pragma once
// The representative permeability sheet (kind 10, "透水係数", unit "m/sec")
// and its data sets and rows.
//
// A data set switches the four methods on and off ("現場透水試験より",
// "室内透水試験より", "粒度試験より" by its estimate, "直接指定・参照値"), holds
// the Creager coefficients, the water temperature of Hazen's rule and the
// user formula of the particle-size estimate, and one row per layer. A row
// holds the columns of the enabled methods in method order and, last, the
// result column that adopts one of them (Representivepermeabilitycolumn.h).
//
// Stored in "calc/representive_permeability.xml":
//   representive_permeability: "id", "tag" ("calc_root"), "calc_name",
//     "name", "unit", "type", "calc_objects", "accuracy" ("sub_decimal_1"
//     reads as "sig_degit_2")
//   a data set, "representive_permeability" inside "calc_objects": "id",
//     "tag" ("透水係数"), "group", "calc_by_site_permeability",
//     "calc_by_room_permeability", "calc_by_particle_size", "user",
//     "creager_a", "creager_b", "hazen_t", "calc" ("expression"), "calc_data"
//   a row, "representive_permeability_data": "id", "tag", "columns",
//     "comment", "layer"
//
// A row or an entry of a column that does not read is skipped and named in
// the calculation registry's load warnings; the data set keeps the rest.
//
// The sheet recalculates when the field permeability, laboratory
// permeability or particle-size tests change (their names broadcast) and
// announces "透水係数" once when a value changed. Every setter of the window
// runs inside one announcement run and marks the document modified when it
// changes a stored value.

#include "calc/Basiccalc.h"
#include "calc/Calcdata.h"
#include "calc/Calcobject.h"
#include "calc/Docalcuration.h"
#include "calc/Representivepermeabilitycolumn.h"
#include "foundation/Accuracyparam.h"
#include "foundation/Param.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace calc {

class TRepresentivePermeabilityCalc;
class TRepresentivePermeabilityCalcObject;

namespace representive_permeability {

QString SheetName();
// The variable number of a formula name ("$D10" 0 ... "$E" 5), compared
// exactly; the no-value integer for any other name.
int32_t LookUpVariable(void* context, const QString& name);
// A copy of the formula's text.
QString GetText(const TDoCalcuration& formula);

// The rows of the three tests selected by layer for one data set, each test
// walked once.
struct TLayerSelection {
    std::shared_ptr<organize::TBasicTest> siteTest;
    std::shared_ptr<organize::TBasicTest> roomTest;
    std::shared_ptr<organize::TBasicTest> particleTest;
    std::unordered_map<int32_t, std::vector<int>> site;
    std::unordered_map<int32_t, std::vector<int>> room;
    std::unordered_map<int32_t, std::vector<int>> particle;
};

} // namespace representive_permeability

class TRepresentivePermeabilityCalcData : public TBasicLayerCalcData {
public:
    // The columns by the data set's settings when build (none without a
    // data set).
    explicit TRepresentivePermeabilityCalcData(TRepresentivePermeabilityCalcObject* parent, bool build = true);
    TRepresentivePermeabilityCalcData(TRepresentivePermeabilityCalcObject* parent,
                                      const TRepresentivePermeabilityCalcData& source);
    ~TRepresentivePermeabilityCalcData() override;

    // Recorded while the registry records; (3, 2) never goes further.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // A column that does not read is skipped and named in the load warnings.
    bool ReadXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TBasicColumn> CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                               const QString& name) override;
    // Every method column (not the result column); whether any answered true.
    bool CollectSources() override;
    bool OnLayerChanged(int kind, int32_t layerId) override;
    int GetResultColumnIndex() const override { return GetColumnCount() - 1; }
    // The adopted value, the no-value real without a result column.
    double GetResult() const override;
    QString GetResultText() const override;

    // Binds the layer, collects and calculates without force.
    void SetLayer(int32_t layerId);
    // The sources of every method column from rows already selected by layer.
    bool CollectFrom(const representive_permeability::TLayerSelection& selection);
    // The columns again by the data set's settings: the kept methods keep
    // their columns, the result column is new.
    void RebuildColumns();
    // New columns by the settings, the present ones dropped.
    void BuildNewColumns();

    TRepresentivePermeabilityCalcObject* GetPermeabilityObject() const;
    // Null when the method is off.
    representive_permeability::TBySitePermeabilityColumn* GetSiteColumn() const;
    representive_permeability::TByRoomPermeabilityColumn* GetRoomColumn() const;
    representive_permeability::TByParticleSizeColumn* GetParticleSizeColumn() const;
    TByUserColumn* GetUserColumn() const;
    representive_permeability::TResultColumn* GetTypedResultColumn() const;

    // The window's setters (announced once, the document marked modified
    // when something changed).
    void SetSelectedMethod(int methodNumber);
    void SetUserValue(double value);
    void SetUserReference(int32_t id);
    void SetRowComment(const QString& comment);

    // A damaged part met while reading, named with the row's data set and
    // layer.
    void WarnDropped(const QString& what) const;

private:
    void BuildColumns(std::vector<std::shared_ptr<TBasicColumn>> pool);
    template <typename T> T* FindColumn() const;

    QString readingLayer_;
};

class TRepresentivePermeabilityCalcObject : public TSelectCalcObject {
public:
    using ecParticleSizeCalcMethod = representive_permeability::ecParticleSizeCalcMethod;

    explicit TRepresentivePermeabilityCalcObject(TBasicCalc* parent);
    // Same id; settings, formula and a copy of every row, for another sheet.
    TRepresentivePermeabilityCalcObject(TBasicCalc* parent, const TRepresentivePermeabilityCalcObject& source);
    ~TRepresentivePermeabilityCalcObject() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // A row that does not read is skipped and named in the load warnings.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool BuildColumnNames() override;
    int GetDataCount() const override { return static_cast<int>(rows_.size()); }
    TBasicCalcData* GetData(int index) const override;
    std::shared_ptr<TBasicCalcObject> Clone(TBasicCalc* parent) const override;
    void RebuildDatas() override;
    void Recalculate() override;
    bool OnSiteChanged(int kind, int32_t siteId) override;
    bool OnLayerChanged(int kind, int32_t layerId) override;
    bool FillMethodItem(QStringList& methods) override;
    bool IsMethodEnabled(const QString& method) override;

    // Null outside the list.
    TRepresentivePermeabilityCalcData* GetRow(int index) const;
    TRepresentivePermeabilityCalcData* FindRowByLayer(int32_t layerId) const;

    bool GetCalcBySitePermeability() const { return bySite_.GetValue(); }
    bool GetCalcByRoomPermeability() const { return byRoom_.GetValue(); }
    ecParticleSizeCalcMethod GetCalcByParticleSize() const { return byParticleSize_.GetValue(); }
    bool GetUser() const { return user_.GetValue(); }
    double GetCreagerA() const { return creagerA_.GetValue(); }
    double GetCreagerB() const { return creagerB_.GetValue(); }
    double GetHazenT() const { return hazenT_.GetValue(); }
    TDoCalcuration& GetFormula() { return calc_; }
    const TDoCalcuration& GetFormula() const { return calc_; }
    QString GetExpression() const { return calc_.GetExpression(); }

    void SetMethods(bool bySite, bool byRoom, ecParticleSizeCalcMethod byParticleSize, bool user);
    void SetUserFormula(const QString& text);
    void SetExpression(const QString& text) { SetUserFormula(text); }
    void SetCreagerA(double value);
    void SetCreagerB(double value);
    void SetHazenT(double value);
    void ApplySettingsFrom(const TRepresentivePermeabilityCalcObject& other);
    void CopySettings(const TRepresentivePermeabilityCalcObject& other) { ApplySettingsFrom(other); }

    // The three tests' rows of this data set by layer, one walk each.
    void SelectByLayer(representive_permeability::TLayerSelection& selection) const;
    bool CollectRow(TRepresentivePermeabilityCalcData& row,
                    const representive_permeability::TLayerSelection& selection) const;

private:
    std::shared_ptr<TRepresentivePermeabilityCalcData> NewRow(int32_t layerId,
                                                              const representive_permeability::TLayerSelection& s);
    // Stores a coefficient; recalculates when the estimate uses it.
    void SetNumber(quarn::param::TFloatParam& param, double value, bool used);
    void RebuildAllColumns();

    quarn::param::TParam<bool> bySite_;
    quarn::param::TParam<bool> byRoom_;
    quarn::param::TBasicSetParam<ecParticleSizeCalcMethod> byParticleSize_;
    quarn::param::TParam<bool> user_;
    quarn::param::TFloatParam creagerA_;
    quarn::param::TFloatParam creagerB_;
    quarn::param::TFloatParam hazenT_;
    TDoCalcuration calc_;
    std::vector<std::shared_ptr<TRepresentivePermeabilityCalcData>> rows_;
};

// Its reactions: the common detail rows; (2, "現場透水試験" / "室内透水試験" /
// "粒度試験") recalculate; a removed data set tells the window "group".
class TRepresentivePermeabilityCalc
    : public TCalcSheetOf<TRepresentivePermeabilityCalc, TRepresentivePermeabilityCalcObject> {
public:
    TRepresentivePermeabilityCalc();

    // A stored accuracy of one decimal reads as two significant digits.
    bool ReadXml(quarn::TXmlNode* element) override;
    // Rounded in m/s, shown in the options' unit in exponent form.
    QString FormatValue(const quarn::TValiant& value) const override;

    TRepresentivePermeabilityCalcObject* GetPermeabilityObject(int index) const;
    // The particle-size estimates computed again from the cells as stored
    // (none collected anew; a cell whose row lost the diameter its method
    // needs is dropped), with the adopted values they reach: the Hazen
    // estimates of a project saved before they were taken with D10 in mm
    // were 100 and 100,000 times too high, and those of one saved before the
    // grain-size rows left blank the diameters a sieved-only curve cannot
    // give came from made-up diameters; either would otherwise be shown
    // until the next change.
    void RecalculateStoredValues() override;

protected:
    // Stored, the document marked; the adopted values follow at once, with
    // no notice.
    void ChangeAccuracy(quarn::ecAccuracy accuracy) override;
};

std::shared_ptr<TBasicCalc> MakeRepresentivePermeabilityCalc();

} // namespace calc
