#pragma once
// Bases of the depth-indexed records of the boring log. A one-depth record
// keeps its depth in `Depth` (as a rule the lower end of the entry); a range
// record adds its upper end `TopDepth`, so a range runs from `TopDepth` to
// `Depth`. Every table is sorted by `Depth` with LessByDepth. The members are
// public: readers set them and consumers read them directly.

#include "values/Numeric.h"

#include <QString>
#include <cstdint>

namespace quarn {

// Records are plain values: a move is a member-wise move, so that tables grow
// and take records without copying their texts.
class TBasicDepthDataObject {
public:
    TBasicDepthDataObject() = default;
    TBasicDepthDataObject(const TBasicDepthDataObject&) = default;
    TBasicDepthDataObject& operator=(const TBasicDepthDataObject&) = default;
    TBasicDepthDataObject(TBasicDepthDataObject&&) noexcept = default;
    TBasicDepthDataObject& operator=(TBasicDepthDataObject&&) noexcept = default;
    virtual ~TBasicDepthDataObject() = default;

    TDepth Depth;
};

class TDepthTextObject : public TBasicDepthDataObject {
public:
    TDepthTextObject() = default;
    TDepthTextObject(const TDepthTextObject&) = default;
    TDepthTextObject& operator=(const TDepthTextObject&) = default;
    TDepthTextObject(TDepthTextObject&&) noexcept = default;
    TDepthTextObject& operator=(TDepthTextObject&&) noexcept = default;
    ~TDepthTextObject() override = default;

    QString Text;
};

class TDepthIntObject : public TBasicDepthDataObject {
public:
    TDepthIntObject() = default;
    TDepthIntObject(const TDepthIntObject&) = default;
    TDepthIntObject& operator=(const TDepthIntObject&) = default;
    TDepthIntObject(TDepthIntObject&&) noexcept = default;
    TDepthIntObject& operator=(TDepthIntObject&&) noexcept = default;
    ~TDepthIntObject() override = default;

    // A plain integer (a code or a count as the file gives it), 0 when made;
    // a reader may store NoValueInt for an empty file value.
    int32_t Value = 0;
};

class TBasicRangeDepthDataObject : public TBasicDepthDataObject {
public:
    TBasicRangeDepthDataObject() = default;
    TBasicRangeDepthDataObject(const TBasicRangeDepthDataObject&) = default;
    TBasicRangeDepthDataObject& operator=(const TBasicRangeDepthDataObject&) = default;
    TBasicRangeDepthDataObject(TBasicRangeDepthDataObject&&) noexcept = default;
    TBasicRangeDepthDataObject& operator=(TBasicRangeDepthDataObject&&) noexcept = default;
    ~TBasicRangeDepthDataObject() override = default;

    TDepth TopDepth;
};

class TRangeDepthTextObject : public TBasicRangeDepthDataObject {
public:
    TRangeDepthTextObject() = default;
    TRangeDepthTextObject(const TRangeDepthTextObject&) = default;
    TRangeDepthTextObject& operator=(const TRangeDepthTextObject&) = default;
    TRangeDepthTextObject(TRangeDepthTextObject&&) noexcept = default;
    TRangeDepthTextObject& operator=(TRangeDepthTextObject&&) noexcept = default;
    ~TRangeDepthTextObject() override = default;

    QString Text;
};

class TRangeDepthIntObject : public TBasicRangeDepthDataObject {
public:
    TRangeDepthIntObject() = default;
    TRangeDepthIntObject(const TRangeDepthIntObject&) = default;
    TRangeDepthIntObject& operator=(const TRangeDepthIntObject&) = default;
    TRangeDepthIntObject(TRangeDepthIntObject&&) noexcept = default;
    TRangeDepthIntObject& operator=(TRangeDepthIntObject&&) noexcept = default;
    ~TRangeDepthIntObject() override = default;

    int32_t Value = 0;
};

// True when a orders before b by `Depth` (TFixFloat::Less: a record without
// depth comes first, equal depths are not less, whatever their decimals).
// TopDepth, Text and Value never take part.
bool LessByDepth(const TBasicDepthDataObject& a, const TBasicDepthDataObject& b);

} // namespace quarn
