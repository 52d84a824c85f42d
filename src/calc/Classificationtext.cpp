/*
 * Converts a layer's soil or rock class and its geological age to display text and back. The
 * value-returning forms call the bool forms on a local string, so both give the same text.
 */
#include "calc/Classificationtext.h"

namespace {

const QString kUnknown = QStringLiteral("不明");

} // namespace

bool RockSoilTypeFromText(const QString& text, ecRockSoilType& value)
{
    value = RockSoilTypeFromText(text);
    return true;
}

bool RockSoilTypeToText(ecRockSoilType value, QString& text)
{
    const auto i = static_cast<int32_t>(value);
    // The range is tested before the look-up, so a number outside the table never reaches it: 23
    // gives its own name, 0 and 24 give "不明".
    text = i >= 1 && i <= 23 ? RockSoilTypeDisplayName(value) : kUnknown;
    return true;
}

bool GeologicalAgeFromText(const QString& text, ecGeologicalAge& value)
{
    // "不明" has no branch of its own and ends in the last one, so an unknown age survives writing
    // and reading.
    if (text == QStringLiteral("完新世"))
        value = ecGeologicalAge::holocene;
    else if (text == QStringLiteral("更新世"))
        value = ecGeologicalAge::pleistocene;
    else
        value = ecGeologicalAge::unknown;
    return true;
}

bool GeologicalAgeToText(ecGeologicalAge value, QString& text)
{
    switch (value) {
    case ecGeologicalAge::holocene:
        text = QStringLiteral("完新世");
        break;
    case ecGeologicalAge::pleistocene:
        text = QStringLiteral("更新世");
        break;
    default:
        text = kUnknown;
        break;
    }
    return true;
}

QString RockSoilTypeText(ecRockSoilType value)
{
    QString text;
    RockSoilTypeToText(value, text);
    return text;
}

QString GeologicalAgeText(ecGeologicalAge value)
{
    QString text;
    GeologicalAgeToText(value, text);
    return text;
}
