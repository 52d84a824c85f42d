/*
 * Converts the three method choices of a shear resistance angle data set to and from their stored
 * names, and gives the window label of a corrected-N standard. Each pair of functions shares one
 * constant table, so reading and writing cannot drift apart. No state is kept between calls.
 */
#include "calc/Shearresistanceangletypes.h"

#include "document/Enumnames.h"

namespace calc::shear_resistance_angle {

namespace {

// A name's position is the number of its enumerator: half_compression_average_ef_stress is 3 and
// stands fourth. Inserting or reordering names would give stored documents another meaning.
constexpr quarn::param::detail::TFallbackNameTable<ecTriaxialCalcMethod, 4> kTriaxial{
    {u"undefined", u"tangent_of_mohrs_circle", u"compression_consolidation", u"half_compression_average_ef_stress"},
    0,
    0};

constexpr quarn::param::detail::TFallbackNameTable<ecN1ValueCalcMethod, 6> kN1{
    {u"undefined", u"construction", u"road_earthwork_wall", u"road_bridge_under", u"railroad_soil", u"railroad_base"},
    0,
    0};

constexpr quarn::param::detail::TFallbackNameTable<ecNValueCalcMethod, 6> kN{
    {u"undefined", u"peck", u"dunham", u"old_standard", u"osaki", u"user_define"}, 0, 0};

} // namespace

bool TriaxialCalcMethodFromText(const QString& text, ecTriaxialCalcMethod& value)
{
    return kTriaxial.FromText(text, value);
}

bool TriaxialCalcMethodToText(ecTriaxialCalcMethod value, QString& text)
{
    return kTriaxial.ToText(value, text);
}

bool N1ValueCalcMethodFromText(const QString& text, ecN1ValueCalcMethod& value)
{
    return kN1.FromText(text, value);
}

bool N1ValueCalcMethodToText(ecN1ValueCalcMethod value, QString& text)
{
    return kN1.ToText(value, text);
}

bool NValueCalcMethodFromText(const QString& text, ecNValueCalcMethod& value)
{
    return kN.FromText(text, value);
}

bool NValueCalcMethodToText(ecNValueCalcMethod value, QString& text)
{
    return kN.ToText(value, text);
}

// Labels are for display and separate from the stored names, so rewording one leaves saved
// documents readable.
QString N1ValueCalcMethodLabel(ecN1ValueCalcMethod value)
{
    switch (value) {
    case ecN1ValueCalcMethod::construction:
        return QStringLiteral("建設構造物設計指針");
    case ecN1ValueCalcMethod::road_earthwork_wall:
        return QStringLiteral("道路土工 擁壁工指針");
    case ecN1ValueCalcMethod::road_bridge_under:
        return QStringLiteral("道路橋示方書・同解説 IV 下部構造編");
    case ecN1ValueCalcMethod::railroad_soil:
        return QStringLiteral("鉄道構造物等設計標準・同解説 土構造物");
    case ecN1ValueCalcMethod::railroad_base:
        return QStringLiteral("鉄道構造物等設計標準・同解説 基礎構造物");
    // Takes undefined as well as numbers outside the enumeration, such as one cast from an
    // integer.
    default:
        return QString();
    }
}

} // namespace calc::shear_resistance_angle
