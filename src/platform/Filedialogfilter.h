#pragma once
// File-dialog filters are written as the original forms wrote them,
// "description|pattern;pattern|description|pattern", and turned into Qt's
// "description (pattern pattern);;description (pattern)". File names on
// Windows media come in either letter case while Qt matches patterns by case
// on Linux, so each pattern is offered as written, in lower case and in upper
// case.

#include <QString>

namespace quarn::platform {

// A trailing description without patterns is dropped.
QString toQtFileFilter(const QString& filter);

} // namespace quarn::platform
