/*
 * Converts the sheet's two enumerations to and from their stored texts in two layers: free
 * functions look names up in one constant table per enumeration, and the parameter function
 * objects at the end forward to them, so both routes give the same text.
 */
#include "calc/Representivepstypes.h"

#include "document/Enumnames.h"

namespace calc::representive_ps {

namespace {

// The names stand in the order of the enumerator values, pleistocene third for 2; a new age needs
// its name at the matching place and a larger size.
constexpr quarn::param::detail::TFallbackNameTable<ecGeologicalAge, 3> kAges{
    {u"unknown", u"holocene", u"pleistocene"}, 0, 0};

constexpr quarn::param::detail::TFallbackNameTable<ecCalcMethod, 4> kMethods{
    {u"undefined", u"average", u"weighted_average", u"mode"}, 0, 0};

} // namespace

QString GeologicalAgeName(ecGeologicalAge age)
{
    QString text;
    kAges.ToText(age, text);
    return text;
}

ecGeologicalAge GeologicalAgeFromName(const QString& name)
{
    // The lookup's return value is not used, so this start value keeps the result defined.
    ecGeologicalAge value = ecGeologicalAge::unknown;
    kAges.FromText(name, value);
    return value;
}

QString CalcMethodName(ecCalcMethod method)
{
    QString text;
    kMethods.ToText(method, text);
    return text;
}

ecCalcMethod CalcMethodFromName(const QString& name)
{
    ecCalcMethod value = ecCalcMethod::undefined;
    kMethods.FromText(name, value);
    return value;
}

} // namespace calc::representive_ps

namespace quarn::param {

using calc::representive_ps::ecCalcMethod;

// Returns true even for an unknown text, which overwrites the earlier value: "Holocene" with a
// capital turns a held pleistocene into unknown.
bool TSetParamFuncObject<ecGeologicalAge, QString>::FromText(const QString& text, ecGeologicalAge& value) const
{
    value = calc::representive_ps::GeologicalAgeFromName(text);
    return true;
}

bool TSetParamFuncObject<ecGeologicalAge, QString>::ToText(ecGeologicalAge value, QString& text) const
{
    text = calc::representive_ps::GeologicalAgeName(value);
    return true;
}

bool TSetParamFuncObject<ecCalcMethod, QString>::FromText(const QString& text, ecCalcMethod& value) const
{
    value = calc::representive_ps::CalcMethodFromName(text);
    return true;
}

bool TSetParamFuncObject<ecCalcMethod, QString>::ToText(ecCalcMethod value, QString& text) const
{
    text = calc::representive_ps::CalcMethodName(value);
    return true;
}

} // namespace quarn::param
