/*
 * Converts the accuracy enumeration to and from its name, falling back to code 0 in both
 * directions, so neither conversion reports a failure.
 */
#include "foundation/Accuracyparam.h"

namespace quarn::param {

bool TSetParamFuncObject<quarn::ecAccuracy, QString>::FromText(const QString& text, quarn::ecAccuracy& value) const
{
    value = static_cast<quarn::ecAccuracy>(quarn::AccuracyFromName(text, 0));
    return true;
}

bool TSetParamFuncObject<quarn::ecAccuracy, QString>::ToText(quarn::ecAccuracy value, QString& text) const
{
    text = quarn::AccuracyName(static_cast<int32_t>(value));
    if (text.isEmpty())
        text = quarn::AccuracyName(0);
    return true;
}

} // namespace quarn::param
