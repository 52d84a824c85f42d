#include "exchange/Bedsectionreaders.h"

// Sections whose readers are still to come. Each one reads nothing and
// succeeds, so a log body is walked in its full order and its other sections
// are read; a reader replaces its placeholder here when it is written.

namespace quarn {

bool ReadRockSoilSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

}  // namespace quarn
