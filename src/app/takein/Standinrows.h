#pragma once
// The rows a take-in puts into the in-situ tests while their kinds are
// served by the stand-in test (organize/Standintest.h). Every branch on the
// stand-in lives here, so that the real test classes replace them in one
// place. A test of another class gets nothing from these functions.
//
// Rows from a boring log carry the site, "st_depth", "ed_depth" and
// "ct_depth" (the middle), and:
//   "A1219": "count" (total blows) and "length" (total penetration, mm);
//            only records with both depths make a row;
//   "B1323", "B1314": "source" "bed";
//   "B1531": "depth".

#include <vector>

class TSite;

namespace organize {
class TBasicTest;
class TSimpleData;
} // namespace organize

namespace quarn {
class TLugeon;
class TPermeability;
class TPoreLoading;
class TSPT;
} // namespace quarn

namespace takein {

// The site's SPT rows become one per record of the log with both depths.
void ReplaceSptRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TSPT>& records);
// A record is not added again when the site already had a row from a log
// with the same top and bottom depth (Lugeon, permeability) or a row at the
// same depth (borehole loading).
void AddLugeonRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TLugeon>& records);
void AddPermeabilityRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TPermeability>& records);
void AddPoreLoadingRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TPoreLoading>& records);
// A row made for a data sheet: "source" "test" where the stand-in has it.
void MarkRowFromDataSheet(organize::TBasicTest* test, organize::TSimpleData* row);

} // namespace takein
