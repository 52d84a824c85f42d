/*
 * Loads and saves the parts of a graph layout as JSON or XML by walking a list of member pointers,
 * and gives those parts their starting pens and font size. The four loops sit in the base class
 * and ask the virtual Members() for the list, so its order is also the order of reading and
 * writing. The axis carries derived state as well: Normalize() turns min_value, max_value and
 * log_scale into effective_min and effective_max, and has to run after a change to any of the
 * three. Saving goes through the stored values alone.
 */
#include "graph/Graphlayoutparam.h"

#include <cmath>

namespace quarn::graph {

using quarn::param::TBasicParam;

bool TGraphGroupParam::LoadJsonBody(TJsonObject* object)
{
    for (TBasicParam* member : Members()) {
        if (!member->LoadJson(object, false))
            return false;
    }
    return true;
}

bool TGraphGroupParam::SaveJsonBody(TJsonObject* object)
{
    for (TBasicParam* member : Members()) {
        if (!member->SaveJson(object))
            return false;
    }
    return true;
}

bool TGraphGroupParam::LoadBody(TXmlNode* element)
{
    for (TBasicParam* member : Members()) {
        if (!member->Load(element, false))
            return false;
    }
    return true;
}

bool TGraphGroupParam::SaveBody(TXmlNode* element)
{
    for (TBasicParam* member : Members()) {
        if (!member->Save(element))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

TTitle::TTitle(const QString& key) : TGraphGroupParam(key)
{
    // Stands until a load brings another size; TFontParam passes the current size as its fallback,
    // so a font without "point" stays at 10.5.
    font.SetSize(10.5);
}

TTitle::~TTitle() = default;

// The list is built anew on each call, so a copied title hands out pointers to its own fields and
// the defaulted copy operations stay correct. A new stored field must be entered here, or it is
// neither read nor written.
std::vector<TBasicParam*> TTitle::Members()
{
    return {&show, &text, &font, &pos};
}

// ---------------------------------------------------------------------------

TAxis::TAxis(const QString& key, bool showAxis, ecGraphItemPos axisSide)
    : TGraphGroupParam(key), show(QStringLiteral("show"), showAxis), side(QStringLiteral("side"), axisSide)
{
    primary_pen.Width = 3;
    primary_pen.Color = 0xA5A5A5;
    auxiliary_pen.Width = 1;
    auxiliary_pen.Color = 0xBFBFBF;
    // Both effective limits start at 0.0; this call gives a fresh axis its usable range, 0 to 10
    // with the default limits.
    Normalize();
}

TAxis::~TAxis() = default;

// Leaves out effective_min and effective_max, which are recomputed after a load.
std::vector<TBasicParam*> TAxis::Members()
{
    return {&show,          &label,          &show_label,    &unit,           &show_unit,
            &side,          &sub_decimals,   &exponential,   &min_value,      &max_value,
            &invert_axis,   &log_scale,      &type,          &primary_pen,    &primary_step,
            &primary_width, &show_auxiliary, &auxiliary_pen, &auxiliary_step, &auxiliary_width};
}

void TAxis::SetMinValue(double value)
{
    min_value = value;
    Normalize();
}

void TAxis::SetMaxValue(double value)
{
    max_value = value;
    Normalize();
}

// The stored limits are not touched, so switching the flag off again brings back the exact linear
// range.
void TAxis::SetLogScale(bool flag)
{
    log_scale = flag;
    Normalize();
}

void TAxis::Normalize()
{
    effective_min = min_value.GetValue();
    effective_max = max_value.GetValue();
    if (!log_scale.GetValue())
        return;
    // A logarithm needs a positive maximum. Without one the whole range is replaced, even a usable
    // minimum: 5 to -2 becomes 0.1 to 1.
    if (effective_max <= 0.0) {
        effective_min = 0.1;
        effective_max = 1.0;
    }
    // A minimum of 0 or less has no decade of its own, so one is searched downwards from 0.1 until
    // it lies below the maximum. With 0 to 0.05, 0.1 is too large and 0.01 is taken; the maximum
    // then rounds up to 0.1.
    if (effective_min <= 0.0) {
        int exponent = -1;
        effective_min = std::pow(10.0, exponent);
        // Bounded: an effective maximum of 0.1 or less needs a few decades at
        // most before the denormals; stop there rather than loop forever.
        while (!(effective_min < effective_max) && exponent > -320) {
            --exponent;
            effective_min = std::pow(10.0, exponent);
        }
    } else {
        // Rounds down to the start of the decade, so a minimum of 3 becomes 1.
        effective_min = std::pow(10.0, std::floor(std::log10(effective_min)));
    }
    // Rounds the maximum up, but a value already on a decade stays: 250 has logarithm 2.39, n goes
    // from 2 to 3 and the result is 1000, while 100 stays 100.
    double n = std::floor(std::log10(effective_max));
    if (std::log10(effective_max) - n > 0.0)
        n += 1.0;
    effective_max = std::pow(10.0, n);
}

// Loading writes the members directly and bypasses the setters, so the range is derived here,
// once, after the whole list; log_scale comes after both limits in that list.
bool TAxis::LoadJsonBody(TJsonObject* object)
{
    if (!TGraphGroupParam::LoadJsonBody(object))
        return false;
    Normalize();
    return true;
}

// The XML path has its own base loop and therefore needs the same step as the JSON path.
bool TAxis::LoadBody(TXmlNode* element)
{
    if (!TGraphGroupParam::LoadBody(element))
        return false;
    Normalize();
    return true;
}

// ---------------------------------------------------------------------------

TScale::TScale(const QString& key) : TGraphGroupParam(key)
{
    primary_pen.Width = 3;
    primary_pen.Color = 0xD8D8D8;
    auxiliary_pen.Width = 1;
    auxiliary_pen.Color = 0xF2F2F2;
}

TScale::~TScale() = default;

std::vector<TBasicParam*> TScale::Members()
{
    return {&show, &primary_pen, &show_auxiliary, &auxiliary_pen};
}

// ---------------------------------------------------------------------------

TAxisScale::TAxisScale(const QString& key, bool showLeftTop, bool showRightBottom)
    : TGraphGroupParam(key), left_top_axis(QStringLiteral("left_top_axis"), showLeftTop, gipLeftTop),
      right_bottom_axis(QStringLiteral("right_bottom_axis"), showRightBottom, gipRightBottom),
      scale_side(QStringLiteral("scale_side"), showLeftTop ? gipLeftTop : gipRightBottom)
{
}

TAxisScale::~TAxisScale() = default;

// The two axes and the grid are composites with lists of their own; only scale_side is a plain
// value at this level.
std::vector<TBasicParam*> TAxisScale::Members()
{
    return {&left_top_axis, &right_bottom_axis, &scale_side, &scale};
}

// ---------------------------------------------------------------------------

TLegend::TLegend(const QString& key) : TGraphGroupParam(key)
{
    border_style.Width = 3;
    border_style.Color = 0x7F7F7F;
}

TLegend::~TLegend() = default;

// The entries in items and the column and row counts are left out, so a load or save does not
// touch them.
std::vector<TBasicParam*> TLegend::Members()
{
    return {&show, &pos, &org, &size, &font, &show_border, &border_style, &show_background, &background_color};
}

} // namespace quarn::graph
