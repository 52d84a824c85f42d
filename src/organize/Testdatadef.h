#pragma once
// How each test-data item type is presented: its key (the type's stored
// name), Japanese name, symbol ("_" starts a subscript), unit, number format
// and the default axis of a diagram that shows it. The table is part of the
// code; the units of densities, moduli and permeabilities and the axes of
// types 42 and 44 follow the options of the current document at every
// look-up. 0, 43 and every type outside 1 to 48 give the undefined row
// ("未定義", text kind) and false; they have no default axis.

#include "values/Numeric.h"
#include "values/Valiant.h"

#include <QString>
#include <cstdint>

struct TTestDataItemDefinition {
    quarn::TValiant format;
    QString key;
    QString name;
    QString symbol;
    QString unit;
};

struct TTestDataItemAxis {
    quarn::TFixFloat minimum;
    quarn::TFixFloat maximum;
    quarn::TFixFloat step;
    bool logarithmic = false;
};

bool GetTestDataDefinition(TTestDataItemDefinition& definition, int32_t type);
// Logarithmic is set to false first; the numbers are left as they are for a
// type without a row. The numbers take the row's decimals and raw values,
// whatever decimals the caller's numbers had.
bool GetTestDataDefaultAxis(TTestDataItemAxis& axis, int32_t type);
bool LookupTestDataDefinition(int32_t type, quarn::TValiant& format, QString& key, QString& name, QString& symbol,
                              QString& unit);
bool LookupTestDataAxis(int32_t type, quarn::TFixFloat& minimum, quarn::TFixFloat& maximum, quarn::TFixFloat& step,
                        bool& logarithmic);
QString GetTestDataName(int32_t type);

// "Mg/m^3" or "g/cm^3"; "MN/m^2" or "kN/m^2"; "m/秒" for metres, "cm/秒"
// for centimetres and automatic.
QString GetDensityUnitText();
QString GetPressureUnitText();
QString GetPermeabilityUnitText();

void SetTestDataDefinition(TTestDataItemDefinition& definition, int32_t valueKind, int decimals, const QString& key,
                           const QString& name, const QString& symbol, const QString& unit);
void SetTestDataAxis(TTestDataItemAxis& axis, int decimals, int32_t minimumRaw, int32_t maximumRaw, int32_t stepRaw);
