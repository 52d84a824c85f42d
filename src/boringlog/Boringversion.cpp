/*
 * Copies a version together with its agency and packs both into one number: version 210 with
 * agency 2 gives 2100002.
 */
#include "boringlog/Boringversion.h"

#include "values/Numeric.h"

#include <limits>

namespace quarn {

TBoringVersion& TBoringVersion::operator=(const TBoringVersion& other)
{
    if (this != &other) {
        number = other.number;
        agency = other.agency;
    }
    return *this;
}

TBoringVersion::~TBoringVersion() = default;

int32_t TBoringVersion::GetNumber() const
{
    const int64_t n = static_cast<int64_t>(number) * 10000 + agency;
    // Version 214748 still fits with agencies up to 3647.
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return NoValueInt;
    return static_cast<int32_t>(n);
}

} // namespace quarn
