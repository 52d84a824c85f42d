#pragma once
// The generated report on how the design values of the calculation sheets
// were obtained, for one data set: a general section (rounding, the design
// standard) and one section per sheet that holds the data set, in the
// registry's order. Texts go through one line markup:
//   "\\" one backslash; "\^x" x raised; "\_x" x lowered; "\~run^" or
//   "\~run_" the run raised or lowered; any other escape as it stands.
// With the punctuation option `english`, "。" and "、" become "." and ",".
// A "\^" or "\_" at the very end has nothing to raise and stays as text.
//
// The report is written through TExpTextWriter, so that the window writes
// into its rich edit and the tests record the runs.

#include <QString>
#include <QStringList>
#include <cstdint>

class TDocumentOptions;

namespace calc {
class TBasicCalc;
class TBasicCalcObject;
} // namespace calc

class TExpTextWriter {
public:
    virtual ~TExpTextWriter();
    virtual int GetBaseSize() const = 0;
    // The base size; the selection's size follows.
    virtual void SetSize(int points) = 0;
    // The face ("ＭＳ 明朝", "ＭＳ ゴシック") of what is written next.
    virtual void SetFace(const QString& face) = 0;
    virtual void Normal() = 0;
    virtual void Add(const QString& text) = 0;
    virtual void AddSuperscript(const QString& text) = 0;
    virtual void AddSubscript(const QString& text) = 0;
    virtual void LineBreak() = 0;
};

class TExpOfCalcMethodText {
public:
    // The cited works of the section texts.
    enum ecCitedWork {
        BuildingFoundation,
        RoadBridgeCommon,
        RoadEarthworkWall,
        RoadEarthworkEmbankment,
        RailwayEarthStructures,
        RailwayFoundations,
        ExpresswayEarthwork,
        GroundMaterialTests,
        ExpresswayBridges,
        RoadBridgeSubstructures,
        RoadBridgeSeismic,
        GroundInvestigation,
    };

    TExpOfCalcMethodText(TExpTextWriter& writer, const TDocumentOptions& options);

    // The whole report for the data set with the id.
    void BuildReport(int32_t groupId);

    void AddMarkupLine(const QString& text, bool lineBreak);
    void NewLine();
    void WriteHeading(const QString& text);
    // False (with the type message) when either is missing.
    static bool CheckObjectType(const void* sheet, const void* object);
    void WriteMethodSummary(const QString& heading, const QStringList& methods);
    void WriteAccuracy(int32_t accuracy);
    void WriteLines(const QStringList& lines);
    static QString StandardName(int32_t standard);
    static QString CitedStandard(ecCitedWork work);
    // A user formula made safe for the markup: its backslashes doubled.
    static QString FormulaText(const QString& expression);

    // The section writer of the sheet's kind; nothing for a kind without.
    void WriteSection(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object);
    void WriteRepresentiveNValue(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object);
    void WriteUnitVolumeWeight(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object);
    void WriteViscosity(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object);
    void WriteShearResistanceAngle(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object);
    void WriteRepresentivePS(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object);
    void WriteDeformationModulusE0(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object);
    void WriteDeformationModulusEd(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object);
    void WriteDeformationModulusEs(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object);
    void WriteDeformationModulusE(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object);
    void WriteRepresentivePermeability(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object);
    // The permeability formula as the section shows it: markup-safe, then
    // "$D" as "D", "$UC" as "U\_c" (c lowered), "$e" as "e".
    static QString PermeabilityFormulaText(const QString& expression);
    // A user formula as the sections show it: markup-safe, "$N値" as "N".
    static QString NValueFormulaText(const QString& expression);
    // A stored real cut toward zero to a whole number; empty for one that
    // is no finite number.
    static QString WholeNumberText(double value);

private:
    void AddRockLines(QStringList& lines, const QStringList& formulas) const;
    static QString GeneralValueLine(int32_t tableMethod);

    TExpTextWriter& writer_;
    const TDocumentOptions& options_;
};
