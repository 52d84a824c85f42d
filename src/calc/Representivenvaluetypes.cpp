/*
 * Translates the two enumerations into their stored names and back, with one name table for each.
 * The parameter converters at the end forward to these functions and report success for whatever
 * text or number they get, so a caller cannot learn from them that a name was unknown.
 */
#include "calc/Representivenvaluetypes.h"

#include "document/Enumnames.h"

namespace calc::representive_n_value {

namespace {

// A name's position is its enumerator's number, so the list has to follow the order of the
// enumeration: "discriminant" stands at index 3 and reads as ecCalcMethod 3. Swapping two names
// would change the meaning of files already saved.
constexpr quarn::param::detail::TFallbackNameTable<ecCalcMethod, 7> kMethods{
    {u"undefined", u"average", u"average_minus_half_s_dev", u"discriminant", u"mode", u"altanative", u"user"}, 0, 0};

constexpr quarn::param::detail::TFallbackNameTable<ecLimit, 3> kLimits{{u"none", u"limitaiton", u"reject"}, 0, 0};

} // namespace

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

QString LimitName(ecLimit limit)
{
    QString text;
    kLimits.ToText(limit, text);
    return text;
}

ecLimit LimitFromName(const QString& name)
{
    ecLimit value = ecLimit::none;
    kLimits.FromText(name, value);
    return value;
}

} // namespace calc::representive_n_value

namespace quarn::param {

using calc::representive_n_value::ecCalcMethod;
using calc::representive_n_value::ecLimit;

bool TSetParamFuncObject<ecCalcMethod, QString>::FromText(const QString& text, ecCalcMethod& value) const
{
    value = calc::representive_n_value::CalcMethodFromName(text);
    return true;
}

bool TSetParamFuncObject<ecCalcMethod, QString>::ToText(ecCalcMethod value, QString& text) const
{
    text = calc::representive_n_value::CalcMethodName(value);
    return true;
}

bool TSetParamFuncObject<ecLimit, QString>::FromText(const QString& text, ecLimit& value) const
{
    value = calc::representive_n_value::LimitFromName(text);
    return true;
}

bool TSetParamFuncObject<ecLimit, QString>::ToText(ecLimit value, QString& text) const
{
    text = calc::representive_n_value::LimitName(value);
    return true;
}

} // namespace quarn::param
