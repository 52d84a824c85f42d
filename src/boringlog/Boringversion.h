#pragma once
// Exchange-format version of a boring log with the agency whose rules the
// document follows.

#include <cstdint>

namespace quarn {

class TBoringVersion {
public:
    // Agency codes: 1 land and agriculture ministries, 2 land ministry,
    // 3 agriculture ministry, 9998 written by a program, 9999 other, -1 none.
    explicit TBoringVersion(int32_t versionNumber = 0) : number(versionNumber) {}
    TBoringVersion(const TBoringVersion&) = default;
    TBoringVersion& operator=(const TBoringVersion& other);
    virtual ~TBoringVersion();

    // number x 10000 + agency, the form a latitude/longitude pair keeps.
    // Computed in 64 bits: a version of an expanded document may be any
    // number, and a result outside the 32-bit range gives the no-value marker.
    int32_t GetNumber() const;

    int32_t number = 0; // 110, 200, 201, 210, 300, 400; 0 when never read
    int32_t agency = -1;
};

} // namespace quarn
