#pragma once
// The form utility of the representative permeability window: the
// direct-value page shows and reads coefficients of permeability in the
// document's display unit (cm/s when the option says centimeter, m/s
// otherwise, "automatic" included) while the data sets keep them in m/s.

#include "windows/calc/Calcformutil.h"

namespace calc {
class TRepresentivePermeabilityCalc;
class TRepresentivePermeabilityCalcObject;
} // namespace calc

// Whether the document shows permeability in cm/s; every other option,
// "automatic" included, is m/s.
bool PermeabilityInCentimeter();

class TRepresentivePermeabilityCalcFormUtilBase : public TCalcFormUtilBase {
public:
    explicit TRepresentivePermeabilityCalcFormUtilBase(QWidget* owner) : TCalcFormUtilBase(owner) {}

    calc::TRepresentivePermeabilityCalc* GetPermeabilityCalc() const;
    calc::TRepresentivePermeabilityCalcObject* GetPermeabilityObject() const;
    // A coefficient (m/s) as the sheet shows it, empty for none.
    QString FormatPermeability(double value) const;

    // Column 4 as a coefficient of permeability in the display unit.
    void SetUserInputRow(TAdvStringGrid* grid, int gridRow, calc::TBasicLayerCalcData* row,
                         calc::TBasicByUserColumn* column, int32_t accuracy) override;
    // In direct mode the value edit holds the value in the display unit.
    bool ShowUserInput(TAdvStringGrid* grid, const TUserInputControls& controls, int gridRow,
                       int32_t accuracy) override;
    // The edit's number in the display unit as the current row's direct
    // value in m/s; a text that is no number stores no value. The document
    // is marked only when the value changed.
    void ApplyUserValue(TAdvStringGrid* grid, QLineEdit* valueEdit, int32_t accuracy) override;
};

template <class Calc, class Object, class Data>
class TRepresentivePermeabilityCalcFormUtil : public TRepresentivePermeabilityCalcFormUtilBase {
public:
    using TRepresentivePermeabilityCalcFormUtilBase::TRepresentivePermeabilityCalcFormUtilBase;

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
    Data* GetTypedData(int index) const { return dynamic_cast<Data*>(GetData(index)); }

private:
    Object* typedObject_ = nullptr;
};
