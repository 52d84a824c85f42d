#pragma once
// The form utility of the deformation-modulus windows: the direct-value
// page shows and reads values in the document's display unit (kN/㎡ or
// MN/㎡) while the data sets keep them in kN/㎡, and the E0 summary writes
// its conversion factors as their values.

#include "windows/calc/Calcformutil.h"

namespace calc {
class TBasicDeformationModulusCalc;
class TBasicDeformationModulusCalcObject;
} // namespace calc

class TDeformationModulusCalcFormUtilBase : public TCalcFormUtilBase {
public:
    explicit TDeformationModulusCalcFormUtilBase(QWidget* owner) : TCalcFormUtilBase(owner) {}

    // The sheet while the registry holds it (else null), and the current
    // data set.
    calc::TBasicDeformationModulusCalc* GetDeformationCalc() const;
    calc::TBasicDeformationModulusCalcObject* GetDeformationObject() const;

    // Column 4 in the display unit, by the sheet's accuracy.
    void SetUserInputRow(TAdvStringGrid* grid, int gridRow, calc::TBasicLayerCalcData* row,
                         calc::TBasicByUserColumn* column, int32_t accuracy) override;
    // In direct mode the value edit holds the value in the display unit.
    bool ShowUserInput(TAdvStringGrid* grid, const TUserInputControls& controls, int gridRow,
                       int32_t accuracy) override;
    // The edit's text in the display unit as the current row's direct value
    // (kN/㎡); a text that is no number stores no value. The document is
    // marked only when the value changed.
    void ApplyUserValue(TAdvStringGrid* grid, QLineEdit* valueEdit, int32_t accuracy) override;

    // A conversion factor as its value (0.125, 0.25, 1, 2, 4, 8), never cut
    // to a whole number: a factor shown as 0 would read as a ground reaction
    // of zero. Empty for no value or a value that is no number.
    static QString FactorText(double value);
    // The factor of the row's column as the row holds it: the column's
    // value read through the row is rounded by the sheet's accuracy for
    // moduli (0.125 became 0.13, or 0 with whole numbers). No value for an
    // index out of range or an empty value.
    static double FactorValue(calc::TBasicCalcData* row, int32_t columnIndex);
    // The row's factor (FactorValue) by FactorText; nothing for grid column
    // -1 or an unset index.
    static void SetFactorColumnText(TAdvStringGrid* grid, int gridCol, int gridRow, calc::TBasicCalcData* row,
                                    int32_t columnIndex);
    // A value of the sheet in the display unit, empty for none.
    QString FormatModulus(double kn) const;
};

template <class Calc, class Object, class Data>
class TDeformationModulusCalcFormUtil : public TDeformationModulusCalcFormUtilBase {
public:
    using TDeformationModulusCalcFormUtilBase::TDeformationModulusCalcFormUtilBase;

    std::shared_ptr<calc::TBasicCalcObject> CreateObject(calc::TBasicCalc* sheet) override
    {
        if (!dynamic_cast<Calc*>(sheet))
            return {};
        return std::make_shared<Object>(sheet);
    }
    void ObjectChanged(calc::TBasicCalcObject* object) override { typedObject_ = dynamic_cast<Object*>(object); }

    void SetCalc(calc::TBasicCalc* sheet, TGroupChanged callback)
    {
        SetBaseCalc(dynamic_cast<Calc*>(sheet), std::move(callback));
        typedObject_ = nullptr;
    }
    Calc* GetTypedCalc() const { return dynamic_cast<Calc*>(GetCalc()); }
    Object* GetTypedObject() const { return GetCurrentObject() ? typedObject_ : nullptr; }
    // Null when the row is missing or of another class.
    Data* GetCalcData(int index) const { return dynamic_cast<Data*>(GetData(index)); }

private:
    Object* typedObject_ = nullptr;
};
