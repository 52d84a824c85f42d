#pragma once
// What a row of one sheet lacks to read the row of another sheet (the
// representative N value, the unit weight, the wave velocity, the
// overburden stress): the same data set and layer on the sheet of that
// kind. A window shows the text in the cell of the value read, so that an
// empty cell says why it is empty until the other sheet is made.

#include <QString>
#include <cstdint>

namespace calc {

class TBasicCalcData;

// The empty text when the current document's sheet of the kind holds a row
// of the data set and layer (whether or not it has a value), and for an
// unset data set or layer; otherwise one line naming what is missing: the
// sheet, its data set or its row of the layer.
QString MissingSourceText(int32_t kind, int32_t groupId, int32_t layerId);
// The same for the data set and layer of a layer row; empty for another row.
QString MissingSourceText(int32_t kind, const TBasicCalcData* row);
// The cell text of a value read from the sheet of the kind: the value's
// text, or what is missing when the value's text is empty.
QString SourceCellText(int32_t kind, const TBasicCalcData* row, const QString& valueText);

} // namespace calc
