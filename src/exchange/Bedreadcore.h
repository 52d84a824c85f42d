#pragma once
// Core measurements (versions 200 and above): core recovery ("コア採取率"),
// maximum core length ("最大コア長") and RQD ("RQD") of a standard document go
// into temporary lists; an extended document carries them together with every
// core length in "コア長情報". Version 400 adds the core mass ("コア質量").
// MergeCoreLengthLists builds a standard document's "コア長情報" table.
//
// A list entry whose value element is absent holds no value (not a measured
// 0), so that a missing RQD or recovery never reads as 0 %.

#include "exchange/Bedsectionreaders.h"

#include <QString>
#include <vector>

namespace quarn {

// One list section: every group named `group` gives an entry with its
// "_下端深度" (required) and the value of `valueName` (optional; no value
// when absent, reported as required up to reportUpTo).
bool ReadCoreListSection(TBedReadContext& context, TXmlElementReader& parent, const QString& group,
                         const QString& valueName, int32_t reportUpTo, std::vector<TDepthIntObject>& list);

} // namespace quarn
