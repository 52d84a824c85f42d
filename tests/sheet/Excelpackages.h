#pragma once
// Test packages with more than the template holds: several sheets, a drawing
// with charts and a picture, comments, print areas, shared strings. Each is
// the template's parts with some replaced or added.

#include "sheet/Excelsupport.h"

namespace exceltest {

inline const char* const RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A relationships part holding the given Relationship elements.
QByteArray relationships(const QByteArray& children);
// One Relationship element; kind is appended to the officeDocument
// relationship namespace unless it holds a "/" already (or is empty).
QByteArray relationship(const char* id, const char* kind, const char* target);

// Template with three worksheets Sheet1 to Sheet3 (rId1 to rId3, theme rId4,
// styles rId5).
Entries threeSheets();
// threeSheets where sheet 1 has drawing1 with chart1 (rId1), a picture
// (rId2) and chart2 (rId3), comments (rId2 of the sheet) and a VML drawing.
Entries sheetsWithDrawing();

} // namespace exceltest
