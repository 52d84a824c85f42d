#pragma once
// The boring information record: what the title information of a boring-log
// exchange document says about the survey and the boring. Plain value; the
// take-in reads it for the project name, elevation, angle and coordinates.

#include "boringlog/Coodinate.h"
#include "values/Numeric.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace quarn {

class TBoringInfo {
public:
    TBoringInfo();

    int32_t publish_code = 1;
    QString publish_remark;
    QString survey_name;
    QString works_name;
    QString name;
    TInt serial;
    TInt boring_total;
    TInt purpose_code;
    TInt target_code;
    // Always one pair: the reader replaces the default pair by the one it read.
    std::vector<TLatLong> lat_longs;
    std::vector<TTextPair> local_coordinates; // first: definition, second: coordinate
    QString address;
    int32_t location_code1 = NoValueInt;
    int32_t location_code2 = NoValueInt;
    int32_t location_code3 = NoValueInt;
    QString orderer_name;
    TInt tecris_code;
    QString start_date;
    QString end_date;
    QString company_name;
    QString company_tel;
    QString chief_engineer;
    QString site_agent;
    QString core_appraiser;
    QString boring_manager;
    QString delivery_manager;
    QString chief_engineer_reg;
    QString site_agent_reg;
    QString core_appraiser_reg;
    QString boring_manager_reg;
    QString delivery_manager_reg;
    TMeter collar_elevation;
    TMeter height;
    TMeter tp_correction;
    QString height_base;
    TDepth drilled_length;
    bool auto_length = true;
    // Flags: 1 rock, 2 soil, 4 landslide, 8 all-core, 16 standard penetration
    // test, 32 old layout, 64 new layout, 2048 other.
    int32_t log_kind = 0;
    TFixFloat angle{2};
    TFixFloat azimuth{2};
    TFixFloat ground_slope{2};
    QString machine_name;
    QString machine_capacity;
    int32_t machine_method = -1;
    QString engine_name;
    TInt engine_capacity;
    QString engine_unit;
    int32_t hammer_code = -1;
    QString hammer_name;
    int32_t recorder_code = -1;
    QString recorder_name;
    QString pump_name;
    TInt pump_capacity;
    QString pump_unit;
    int32_t tower_code = -1;
    QString construction_bureau;
    QString prefecture;
    QString port_name;
    QString investigator;
    QString tower_name;
    QString reference_number;
};

} // namespace quarn
