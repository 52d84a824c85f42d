#pragma once

// The rows a boring-log take-in puts into the in-situ tests. The SPT records
// are replaced from the log; Lugeon, permeability and borehole-loading rows
// carry only the site and the record's range or depth here, and take their
// values when the tests read their originals after the take-in.

#include <vector>

class TSite;
namespace organize {
class TBasicTest;
} // namespace organize
namespace quarn {
class TBoringLog;
class TLugeon;
class TPermeability;
class TPoreLoading;
} // namespace quarn

namespace takein {

// The site's SPT records become the log's records that have both depths;
// before, when given, is the log the take-in replaced (an item the two give
// alike keeps what the record holds).
void ReplaceSptRecords(organize::TBasicTest* test, TSite* site, const quarn::TBoringLog& log,
                       const quarn::TBoringLog* before = nullptr);
// A record is not added again when the site already has a row from a log
// with the same top and bottom depth (Lugeon, permeability) or a row at the
// same test depth (borehole loading). A test of another class gets nothing.
// before, when given, is the table of the log the take-in replaced: where it
// has as many records and one at the same place had other depths, that
// record's row moves to the new depths instead of a second row being added.
void AddLugeonRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TLugeon>& records,
                   const std::vector<quarn::TLugeon>* before = nullptr);
void AddPermeabilityRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TPermeability>& records,
                         const std::vector<quarn::TPermeability>* before = nullptr);
void AddPoreLoadingRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TPoreLoading>& records,
                        const std::vector<quarn::TPoreLoading>* before = nullptr);

} // namespace takein
