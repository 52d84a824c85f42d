#pragma once
// The accuracy of a calculation sheet (quarn::ecAccuracy) as an enumeration
// parameter: stored by the names of quarn::AccuracyName. A text that is no
// accuracy name reads as "undefined" (0) and the read succeeds; a code
// outside the names writes "undefined".

#include "foundation/Param.h"
#include "values/Numformat.h"

namespace quarn::param {

template <> struct TSetParamFuncObject<quarn::ecAccuracy, QString> {
    bool FromText(const QString& text, quarn::ecAccuracy& value) const;
    bool ToText(quarn::ecAccuracy value, QString& text) const;
};

} // namespace quarn::param
