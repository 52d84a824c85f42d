#pragma once
// The texts by which the wave-velocity, shear-resistance-angle and cohesion
// windows show and read a layer's soil or rock class and geological age.
// Each conversion always succeeds: a text that is no class or age reads as
// unknown (compared whole, no trimming), a value outside the table writes
// "不明".

#include "calc/Representivepstypes.h"
#include "document/Site.h"

#include <QString>

bool RockSoilTypeFromText(const QString& text, ecRockSoilType& value);
bool RockSoilTypeToText(ecRockSoilType value, QString& text);
bool GeologicalAgeFromText(const QString& text, ecGeologicalAge& value);
bool GeologicalAgeToText(ecGeologicalAge value, QString& text);

// The same as plain values.
QString RockSoilTypeText(ecRockSoilType value);
QString GeologicalAgeText(ecGeologicalAge value);
