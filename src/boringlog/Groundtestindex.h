#pragma once
// Records in which the ground-test index reader and the data-sheet summary
// reader deliver what they read to the take-in. Plain values; the comment
// lists are held by shared ownership, so a copy shares them with its source.

#include "boringlog/Coodinate.h"
#include "values/Numeric.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// Dates are date values as TextToDate gives them (days since 1899-12-30),
// 0 when absent or unreadable.

class TGroundTestPosition {
public:
    int32_t geodetic_system = 2; // 0, 1, 2
    quarn::TCoodinate longitude;
    quarn::TCoodinate latitude;
    quarn::TMeter elevation;
    std::shared_ptr<QStringList> comments = std::make_shared<QStringList>();
};

class TGroundTestRecord {
public:
    QString datasheet_file_name;
    QString datasheet_software;
    QString exchange_file_name; // opened in the site folder by the take-in
    QString exchange_software;
    QString test_code;
    QString standard_number;
    QString criterion_number;
    QString test_name;
    QString sample_number;
    int32_t sampling_flag = 0; // 1 when the sampling information code is 1
    quarn::TDepth top_depth;
    quarn::TDepth bottom_depth;
    double start_date = 0;
    double end_date = 0;
    QString tester;
    std::vector<TTextPair> photos; // first: photo file name, second: content
    std::shared_ptr<QStringList> comments = std::make_shared<QStringList>();
};

class TGroundTestSite {
public:
    int GetTestCount() const { return static_cast<int>(tests.size()); }
    // 0 to count - 1.
    TGroundTestRecord& GetTest(int index) { return tests[static_cast<size_t>(index)]; }

    QString name;
    int32_t no_boring_file = 0; // 1 when the index names no boring exchange file
    QString folder_name;
    QString boring_file_name;
    QString result_list_file_name;
    QString result_list_data_file_name;
    TGroundTestPosition position;
    std::vector<TGroundTestRecord> tests;
};

class TGroundTestData {
public:
    int GetSiteCount() const { return static_cast<int>(sites.size()); }
    // 0 to count - 1.
    TGroundTestSite& GetSite(int index) { return sites[static_cast<size_t>(index)]; }

    int32_t agency = 2;
    int32_t version = 200; // 100, 110, 120, 200
    std::vector<TGroundTestSite> sites;
    std::shared_ptr<QStringList> comments = std::make_shared<QStringList>();
    std::shared_ptr<QStringList> maker_tags = std::make_shared<QStringList>();
};

namespace quarn {

// Summary of one data-sheet file, or of one test of a ground-test site.
class TTestDataIndex {
public:
    int32_t dtd_version = 400;
    QString test_code;
    QString test_name;
    QString standard_number;
    QString criterion_number;
    QString survey_name;
    double start_date = 0;
    double end_date = 0;
    QString tester;
    QString contractor;
    QString orderer;
    QString site_name;
    QString folder_name;
    TLatLong position;
    TMeter elevation;
    std::vector<TTextPair> local_coordinates;
    QString sample_number;
    int32_t sample_serial = NoValueInt;
    int32_t sampling_flag = 0;
    TDepth top_depth;
    TDepth bottom_depth;
};

} // namespace quarn
