#pragma once
// A boring log, already read from its exchange file, into the site of its
// boring on the working copy of a take-in: elevation, angle, water level,
// rock/soil and rock-class boundaries, optionally the geological units as
// layers, and the in-situ tests of the log as organized tests.
//
// Taking the same log in again replaces what it put there before (the
// boundary lists, the layer boundaries when the units are taken as layers,
// the SPT rows) and does not add an in-situ row the site already has, so a
// re-take never doubles a site. Groups that an exporter wrote with every
// child empty count as absent everywhere here.

#include <QString>
#include <cstdint>
#include <vector>

class TDataManager;
class TRockSoilDepth;
class TSite;

namespace quarn {
class TBoringLog;
class TBoreholeWaterLevel;
class TDepthIntObject;
class TJudgementRow;
class TLugeon;
class TPermeability;
class TPoreLoading;
class TPSWave;
class TRangeDepthTextObject;
class TRockSoil;
class TSPT;
} // namespace quarn

namespace takein {

// The layer-division question ("地層岩体区分を層区分して取り込みしますか?")
// is asked at most once per take-in of a folder or a boring-log file; its
// answer holds for every log of that take-in. Both callers reset it first.
void ResetLayerDivisionQuestion();
QString LayerDivisionQuestion();

// Always true: nothing in it fails.
bool TakeInBoringLog(TDataManager* document, quarn::TBoringLog& log, int32_t projectId, TSite* site);

// The layer boundaries the geological units give on a site without any
// (depth: lower depth, value: layer id or the no-value id), layers found or
// added by name in the document's strata registry.
std::vector<quarn::TDepthIntObject> TakeDivisionAsLayers(TDataManager* document,
                                                         const std::vector<quarn::TRangeDepthTextObject>& units);

// The boundary's type from the record's first classification code; a
// record without an analysed part or without a rock-class entry is
// "unknown".
void RockSoilTypeFromClassCode(const quarn::TRockSoil& record, TRockSoilDepth& boundary);

// Records of a group written with every child empty.
bool IsPlaceholder(const quarn::TSPT& record);
bool IsPlaceholder(const quarn::TLugeon& record);
bool IsPlaceholder(const quarn::TPermeability& record);
bool IsPlaceholder(const quarn::TPoreLoading& record);
bool IsPlaceholder(const quarn::TPSWave& record);
bool IsPlaceholder(const quarn::TRangeDepthTextObject& record);
bool IsPlaceholder(const quarn::TDepthIntObject& record);
bool IsPlaceholder(const quarn::TBoreholeWaterLevel& record);

template <typename Record> bool HasRecords(const std::vector<Record>& records)
{
    for (const Record& record : records) {
        if (!IsPlaceholder(record))
            return true;
    }
    return false;
}

} // namespace takein
