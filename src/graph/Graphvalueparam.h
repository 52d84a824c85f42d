#pragma once
// The font and point parameters of a graph (the colour, symbol and pen
// parameters live in foundation/Graphparam.h).
//
// - TFontParam: a TFontSet written as "face_name", "point", "color", "bold",
//   "italic", "under_line". Type, width ratio and angle are not stored; the
//   height follows the size. A missing colour reads black, every other
//   missing member keeps its value. XML booleans: "0" and "false" in any
//   letter case are false, every other text (the empty one too) true. Under
//   a strict reading (Param.h) a colour or size text that is neither empty
//   nor a number fails the font, and so does a boolean text that is neither
//   "true", "false" nor a number.
// - TPointParam: two integers "x" and "y" in 1/100 mm. A missing or
//   unreadable coordinate becomes the no-value integer, not the old value;
//   under a strict reading a coordinate text that is neither empty nor an
//   integer fails the point, the point kept.
//
// Reading a body never fails; exceptions of the JSON layer (a member of the
// wrong kind) pass to the caller.

#include "draw/Quarndrawobject.h"
#include "foundation/Objectparam.h"

#include <QPoint>
#include <cstdint>

namespace quarn::graph {

class TFontParam : public quarn::TFontSet, public quarn::param::TBasicObjectParam {
public:
    explicit TFontParam(const QString& key) : TFontSet(), TBasicObjectParam(key) {}
    TFontParam(const TFontParam&) = default;
    TFontParam& operator=(const TFontParam&) = default;
    // Takes over the whole font; the key stays.
    TFontParam& operator=(const quarn::TFontSet& font)
    {
        TFontSet::operator=(font);
        return *this;
    }
    ~TFontParam() override;

    bool LoadJsonBody(TJsonObject* object) override;
    bool SaveJsonBody(TJsonObject* object) override;
    bool LoadBody(TXmlNode* element) override;
    bool SaveBody(TXmlNode* element) override;
};

// A plain point of two signed 32-bit coordinates.
struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
};

class TPointParam : public TPoint, public quarn::param::TBasicObjectParam {
public:
    TPointParam(const QString& key, int32_t px, int32_t py) : TPoint{px, py}, TBasicObjectParam(key) {}
    TPointParam(const TPointParam&) = default;
    TPointParam& operator=(const TPointParam&) = default;
    TPointParam& operator=(const TPoint& point)
    {
        x = point.x;
        y = point.y;
        return *this;
    }
    ~TPointParam() override;

    bool LoadJsonBody(TJsonObject* object) override;
    bool SaveJsonBody(TJsonObject* object) override;
    bool LoadBody(TXmlNode* element) override;
    bool SaveBody(TXmlNode* element) override;
};

} // namespace quarn::graph
