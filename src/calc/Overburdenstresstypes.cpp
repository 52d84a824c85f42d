/*
 * Translates setting methods to and from their stored names through one table indexed by the enum
 * value, so the names must stay in the order of ecSettingMethod.
 */
#include "calc/Overburdenstresstypes.h"

namespace calc::overburden_stress {

namespace {

constexpr const char16_t* kNames[] = {u"layer", u"site_wet_density", u"other_group_layer", u"user"};
constexpr int kCount = 4;

} // namespace

bool SettingMethodFromText(const QString& text, ecSettingMethod& value)
{
    for (int i = 0; i < kCount; ++i) {
        if (text == QStringView(kNames[i])) {
            value = static_cast<ecSettingMethod>(i);
            return true;
        }
    }
    value = ecSettingMethod::layer;
    return false;
}

bool SettingMethodToText(ecSettingMethod value, QString& text)
{
    const auto i = static_cast<int32_t>(value);
    // Tested before the look-up, since a value such as 4 would index past the table.
    if (i < 0 || i >= kCount) {
        text = QString::fromUtf16(kNames[0]);
        return false;
    }
    text = QString::fromUtf16(kNames[i]);
    return true;
}

} // namespace calc::overburden_stress
