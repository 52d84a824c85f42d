#pragma once
// The method columns of the deformation-modulus rows. Each turns a test
// value ("ex") into the method's value ("result") through the design factor
// γ ("gamma") and the method's factor; with γ empty the value is the test
// value itself.
//
// - "by_plate_loading": the mean deformation modulus of the plate loading
//   tests ("B1521") in the row's data set and layer;
// - "by_pore_loading": the mean deformation coefficient of the borehole
//   loading tests ("B1531");
// - "by_uniaxial_compression": the mean E50 (× 1000) of the unconfined
//   compression entries of the test-data item "deformation_modulus_e50";
// - "by_triaxial_compression": E50 from the axial-compression curves of the
//   triaxial tests ("B0521"), averaged per datum, then over the data;
// - "by_n_value": coefficient × N + add from the representative N value of
//   the layer, or the rock formula.
//
// Stored as "column": "class_name", "name", "gamma", "ex", "result",
// "comment", then the class's own ("sources" with one "source" each, and
// "plate_loading_mode"; "n_value_id", "coefficient", "add"). A source that
// does not read is skipped; its row names it in the load warnings.
//
// The look-up and mean helpers below are shared with the other kinds that
// read the same tests.

#include "calc/Calccolumn.h"
#include "calc/Deformationmoduluscalcbase.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class TOrganizeManager;
class TIdManager;
class TTestData;

namespace organize {
class TBasicTest;
class TPlateLoadingTest;
class TPlateLoadingData;
class TPoreLoadingTest;
class TPoreLoadingData;
class TTriaxialCompressionTest;
class TTriaxialCompressionData;
} // namespace organize

namespace calc {

class TRepresentiveNValueCalcData;

namespace deformation_modulus {

// --- shared look-ups and means --------------------------------------------

// The row of the representative N value sheet the reference names, or null
// (nothing, or an object of another class).
TRepresentiveNValueCalcData* ResolveRepresentiveNValueCalcData(TReferenceId& reference, bool useCache = true);
// The test-data entry a source names, or null.
TTestData* ResolveUniaxialTestData(int32_t id);
TTestData* ResolveUniaxialTestData(const TSourceData& source);
organize::TTriaxialCompressionTest* FindTriaxialCompressionTest(TOrganizeManager* tests, const QString& code);
organize::TTriaxialCompressionData* FindTriaxialCompressionData(TIdManager* ids, int32_t id);
organize::TPlateLoadingTest* FindPlateLoadingTest(TOrganizeManager* tests, const QString& code);
organize::TPlateLoadingData* ResolvePlateLoadingData(int32_t id);
organize::TPoreLoadingTest* FindPoreLoadingTest(TOrganizeManager* tests, const QString& code);
organize::TPoreLoadingData* ResolvePoreLoadingData(int32_t id);
// Appends the real unless it is no value (or not finite).
void AddIfValue(std::vector<double>& values, double value);
// The mean of the entries with a value; no value when none has.
double AverageOfValues(const std::vector<double>& values);
// While a data set of a sheet gathers its rows' sources, one walk of each
// organized test gives the rows of every layer, and one walk of another
// sheet's data set gives its row of every layer, so that no row walks a
// whole test or a whole data set. Outside such a scope the columns look up
// directly.
class TCollectScope {
public:
    explicit TCollectScope(int32_t groupId);
    TCollectScope(const TCollectScope&) = delete;
    TCollectScope& operator=(const TCollectScope&) = delete;
    ~TCollectScope();

    // The scope of the data set, or null.
    static TCollectScope* Active(int32_t groupId);
    // The unrejected rows of the test in the layer, in table order.
    const std::vector<int>& RowsOf(organize::TBasicTest* test, int32_t layerId);
    // The row of the sheet of the kind for the data set and layer, or null.
    TBasicCalcData* RowOfKind(int32_t kind, int32_t layerId);

private:
    int32_t groupId_;
    TCollectScope* outer_;
    std::vector<std::pair<organize::TBasicTest*, std::unordered_map<int32_t, std::vector<int>>>> tests_;
    std::vector<std::pair<int32_t, std::unordered_map<int32_t, TBasicCalcData*>>> sheets_;
};

// The row of the sheet of the kind for the data set and layer of row (the
// registry's first sheet of the kind), or null.
TBasicCalcData* RowOfKindFor(int32_t kind, TBasicCalcData* row);

// A stored reference read when present; a missing one keeps its value.
bool LoadOptionalReference(TReferenceId& reference, quarn::TXmlNode* element);
// The S-wave-velocity column ("by_ps") of a row, or null where it is not
// built.
std::shared_ptr<TBasicColumn> MakePSColumn(TBasicCalcData* owner, const QString& name, bool designFactor);
// E50 of one specimen curve (points of stress and strain in percent) at
// half the peak; no value when the curve never reaches it.
double SpecimenE50(double peak, const std::vector<std::pair<double, double>>& points);

// --- the column base ---------------------------------------------------------

class TBasicDeformationModulusCalcColumn : public TBasicCalcColumn {
public:
    TBasicDeformationModulusCalcColumn(TBasicCalcData* owner, const QString& className, const QString& name);
    TBasicDeformationModulusCalcColumn(TBasicCalcData* owner, const TBasicDeformationModulusCalcColumn& source);
    ~TBasicDeformationModulusCalcColumn() override;

    // Any notice: the row is told the column changed.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    void Reset() override;

    virtual void SetEx(double value);
    virtual double GetFactor() const = 0;
    virtual bool IsGammaInRange(double gamma) const = 0;

    QString GetExText() const;
    double GetEx() const { return ex_.GetValue(); }
    double GetResultValue() const { return result_.GetValue(); }
    double GetGamma() const { return gamma_.GetValue(); }
    // A non-finite γ is stored as no value; recomputed from ex; a change
    // marks the document modified.
    void SetGamma(double gamma);
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment);
    TBasicDeformationModulusCalcData* GetDeformationRow() const;
    TBasicDeformationModulusCalcObject* GetDeformationObject() const;
    // The number of stored sources the last read skipped.
    int TakeSkippedSources();

protected:
    void SetExValue(double value) { ex_ = FiniteOrNoValue(value); }
    void SetResultValue(double value) { result_ = FiniteOrNoValue(value); }
    void SetGammaValue(double value) { gamma_ = FiniteOrNoValue(value); }
    void NoteSkippedSource() { ++skipped_; }

private:
    quarn::param::TFloatParam gamma_;
    quarn::param::TFloatParam ex_;
    quarn::param::TFloatParam result_;
    quarn::param::TParam<QString> comment_;
    int skipped_ = 0;
};

// The columns averaging test data: a list of sources, each rejectable.
class TBasicSourceListColumn : public TBasicDeformationModulusCalcColumn {
public:
    TBasicSourceListColumn(TBasicCalcData* owner, const QString& className, const QString& name);
    TBasicSourceListColumn(TBasicCalcData* owner, const TBasicSourceListColumn& source);

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    int GetSourceCount() const { return static_cast<int>(sources_.size()); }
    // Null outside the list.
    TSourceData* GetSource(int index) const;
    // The reject flag of one source; a change recomputes and marks modified.
    void SetSourceReject(int index, bool reject);
    void SetSourceComment(int index, const QString& comment);

protected:
    // The ids in order: a present source keeps its flag and comment.
    void ReplaceSources(const std::vector<int32_t>& ids);
    void ClearSources() { sources_.clear(); }
    // The qualifying row ids of the test in the row's data set and layer,
    // rejected rows left out; false without row, data set or layer.
    bool CollectTestIds(organize::TBasicTest* test, std::vector<int32_t>& ids) const;
    const std::vector<std::shared_ptr<TSourceData>>& Sources() const { return sources_; }
    void CopySources(const TBasicSourceListColumn& source);

private:
    std::vector<std::shared_ptr<TSourceData>> sources_;
};

class TByPlateLoadingColumn : public TBasicSourceListColumn {
public:
    TByPlateLoadingColumn(TBasicCalcData* owner, const QString& name, ecPlateLoadingMode mode);
    TByPlateLoadingColumn(TBasicCalcData* owner, const TByPlateLoadingColumn& source);

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    bool CollectSources() override;
    void SetEx(double value) override;
    double GetFactor() const override;
    bool IsGammaInRange(double gamma) const override;

    // False when the source names no plate-loading datum.
    bool GetSourceValue(const TSourceData& source, double& value) const;
    ecPlateLoadingMode GetMode() const { return mode_.GetValue(); }
    // The window's choice: recomputed, marked and reported.
    void SetMode(ecPlateLoadingMode mode);
    // The row builder's setting: stored, nothing reported.
    void SetModeValue(ecPlateLoadingMode mode) { mode_ = mode; }

private:
    quarn::param::TBasicSetParam<ecPlateLoadingMode> mode_;
};

class TByPoreLoadingColumn : public TBasicSourceListColumn {
public:
    TByPoreLoadingColumn(TBasicCalcData* owner, const QString& name, bool designFactor);
    TByPoreLoadingColumn(TBasicCalcData* owner, const TByPoreLoadingColumn& source);

    bool Calculate() override;
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    bool CollectSources() override;
    double GetFactor() const override { return 2.5; }
    bool IsGammaInRange(double gamma) const override;

    // False when the source names no borehole-loading datum; the value is
    // empty for a datum whose "reject" item is set. The item positions are
    // found on the first datum and handed back.
    bool GetSourceValue(const TSourceData& source, int32_t& rejectItem, int32_t& coefficientItem, double& value) const;
};

class TByUniaxialCompressionColumn : public TBasicSourceListColumn {
public:
    TByUniaxialCompressionColumn(TBasicCalcData* owner, const QString& name, bool designFactor);
    TByUniaxialCompressionColumn(TBasicCalcData* owner, const TByUniaxialCompressionColumn& source);

    // Kinds 2 and 3: recomputed, the row told when the value moved.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool Calculate() override;
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    bool CollectSources() override;
    double GetFactor() const override { return 1.0; }
    bool IsGammaInRange(double gamma) const override;
    // E50 of the source's entry in kN/m^2; false when it names no entry.
    bool GetSourceValue(const TSourceData& source, double& value) const;
};

class TByTriaxialCompressionColumn : public TBasicSourceListColumn {
public:
    TByTriaxialCompressionColumn(TBasicCalcData* owner, const QString& name, bool designFactor);
    TByTriaxialCompressionColumn(TBasicCalcData* owner, const TByTriaxialCompressionColumn& source);

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool Calculate() override;
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    bool CollectSources() override;
    double GetFactor() const override { return 1.0; }
    bool IsGammaInRange(double gamma) const override;

    // One value per source, in source order (no value for a rejected or
    // unresolved one), from the last calculation.
    const std::vector<double>& GetSourceValues() const { return sourceValues_; }
    // The mean E50 of one datum.
    static double DatumE50(const organize::TTriaxialCompressionData& datum);

private:
    std::vector<double> sourceValues_;
};

class TByNValueColumn : public TBasicDeformationModulusCalcColumn {
public:
    TByNValueColumn(TBasicCalcData* owner, const QString& name, bool designFactor);
    TByNValueColumn(TBasicCalcData* owner, const TByNValueColumn& source);

    // Kind 3: nothing. Otherwise the value is emptied and the row told.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // The N sheet's row of the layer; true when the reference moved.
    bool CollectSources() override;
    double GetFactor() const override { return 1.0; }
    bool IsGammaInRange(double gamma) const override;

    double GetNValue() const;
    QString GetNValueText() const;
    int32_t GetNValueId() const;
    void SetDefaultCoefficient(ecCompliantStandard standard, bool flag);
    // The standard's coefficient and addition (kN/m² per blow) that a new
    // column takes; false for a standard without a default of its own
    // (the coefficient is then no value and the addition 0).
    static bool StandardCoefficient(ecCompliantStandard standard, bool flag, double& coefficient, double& add);
    // The coefficient (kN/m² per blow) a row of the soil type takes when the
    // column has none: the two sands'; no value for any other type.
    static double SoilTypeCoefficient(ecSoilType soil);
    // The coefficient and addition the N-value method of the data set's
    // rows computes with: those of the first row's N-value column, or, for
    // a data set without one, those a new column takes under the data set's
    // standard (with the design flag given). What the window's formula
    // labels and the method text state.
    static void RowsCoefficient(const TBasicDeformationModulusCalcObject& object, bool flag, double& coefficient,
                                double& add);
    double GetCoefficient() const { return coefficient_.GetValue(); }
    double GetAdd() const { return add_.GetValue(); }
    // Non-finite values are stored as no value.
    void SetCoefficient(double value) { coefficient_ = FiniteOrNoValue(value); }
    void SetAdd(double value) { add_ = FiniteOrNoValue(value); }

private:
    mutable TReferenceId nValueId_;
    quarn::param::TFloatParam coefficient_;
    quarn::param::TFloatParam add_;
};

// The adopted column of the deformation-modulus rows: "select_col" is the
// method's number in the kind's method-name table, and the adopted column
// is found in the row by that display name. A number outside the table (a
// damaged file) adopts nothing.
class TBasicResultColumn : public TBasicFloatSelectColumn {
public:
    TBasicResultColumn(TBasicCalcData* owner, const QString& className, const QString& name,
                       std::shared_ptr<QStringList> methods, int offset);
    TBasicResultColumn(TBasicCalcData* owner, const TBasicResultColumn& source);

    int GetSelectedIndex() const override;
    // The adopted column's value as it is: the accuracy rounds only what is
    // shown.
    bool Calculate() override;
    // The adopted method's name; empty for none.
    QString GetSelectedMethodName() const;
};

} // namespace deformation_modulus

} // namespace calc
