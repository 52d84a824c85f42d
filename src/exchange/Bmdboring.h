#pragma once
// One "ボーリング情報" element of a BORING.XML index: the boring's name, its
// exchange file, its log PDF files, position, elevation, drilled length and
// log kind, and in extended indexes the survey, company and machine details.
// A missing required child ends only its group; every element yields one
// entry. Nothing is reported.

#include <cstdint>

namespace quarn {

class TBedManagerSubData;
class TXmlNode;

// The state of one index read, handed to every group reader.
class TBmdReadContext {
public:
    TBmdReadContext(TBedManagerSubData& target, int32_t indexVersion, bool extendedIndex)
        : index(target), version(indexVersion), extended(extendedIndex)
    {
    }
    TBedManagerSubData& index;
    int32_t version; // 120 ... 200 from the declaration, or the root's "version"
    bool extended;   // out of a container, or expand="true" on the root
};

// Reads element into a fresh entry and appends it to the index. True.
bool ReadBmdBoring(TBmdReadContext& context, TXmlNode* element);

} // namespace quarn
