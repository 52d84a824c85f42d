#pragma once
// Parameters that carry one appearance value of a graph: a colour, a plot
// symbol and a pen. They follow the load and save contract of the parameter
// system (foundation/Param.h).
//
// - TColorParam: a colour 0x00BBGGRR, stored as a decimal integer. A text
//   that is no integer keeps the colour and succeeds, but fails under a
//   strict reading (TStrictReading, Param.h); an empty text never fails.
// - TSymbolParam: a plot symbol code, stored by name. An unknown name (in any
//   letter case, or empty) reads as circle; a code without a name is written
//   "undefined". Under a strict reading a name outside the table (the empty
//   one aside) fails, the code kept.
// - TPenParam: a TPenSet written as the group "width", "color", "style". A
//   missing width keeps the width, a missing colour gives black, a missing or
//   unknown style gives solid. Reading a body fails only under a strict
//   reading, for a width or colour text that is neither empty nor a number
//   or a style name outside the table (the empty one aside).
//
// The colour and symbol parameters catch every failure of the layer below
// while they read and then keep their value and return false.

#include "foundation/Objectparam.h"
#include "foundation/Penset.h"

#include <QString>
#include <cstdint>

namespace quarn::graph {

class TColorParam : public quarn::param::TBasicParam {
public:
    TColorParam(const QString& key, int32_t color) : TBasicParam(key), value(color) {}
    TColorParam(const TColorParam&) = default;
    TColorParam& operator=(const TColorParam&) = default;
    TColorParam& operator=(const int32_t& color)
    {
        value = color;
        return *this;
    }
    ~TColorParam() override;

    int32_t GetValue() const { return value; }
    void SetValue(int32_t color) { value = color; }
    operator int32_t() const { return value; }

    bool LoadJson(TJsonObject* object, bool demanded) override;
    bool LoadJsonValue(TBasicJsonObject* item) override;
    bool SaveJson(TJsonObject* object) override;
    bool SaveJsonValue(TBasicJsonArray* container) override;
    bool Load(TXmlNode* parent, bool demanded) override;
    bool LoadNode(TXmlNode* element) override;
    bool Save(TXmlNode* parent) override;

    int32_t value;
};

class TSymbolParam : public quarn::param::TBasicParam {
public:
    // Symbol codes.
    static constexpr int32_t Undefined = 0;
    static constexpr int32_t Circle = 1;
    static constexpr int32_t Square = 2;
    static constexpr int32_t Rhombus = 3;
    static constexpr int32_t TriangleUp = 4;
    static constexpr int32_t TriangleDown = 5;
    static constexpr int32_t Xross = 6;
    static constexpr int32_t Cross = 7;
    static constexpr int32_t Asterisk = 8;

    TSymbolParam(const QString& key, int32_t symbol) : TBasicParam(key), value(symbol) {}
    TSymbolParam(const TSymbolParam&) = default;
    TSymbolParam& operator=(const TSymbolParam&) = default;
    TSymbolParam& operator=(const int32_t& symbol)
    {
        value = symbol;
        return *this;
    }
    ~TSymbolParam() override;

    int32_t GetValue() const { return value; }
    void SetValue(int32_t symbol) { value = symbol; }
    operator int32_t() const { return value; }

    bool LoadJson(TJsonObject* object, bool demanded) override;
    bool LoadJsonValue(TBasicJsonObject* item) override;
    bool SaveJson(TJsonObject* object) override;
    bool SaveJsonValue(TBasicJsonArray* container) override;
    bool Load(TXmlNode* parent, bool demanded) override;
    bool LoadNode(TXmlNode* element) override;
    bool Save(TXmlNode* parent) override;

    // The stored name of a code ("undefined" for a code without one) and the
    // code of a name (circle for an unknown name).
    static QString SymbolToText(int32_t symbol);
    static int32_t TextToSymbol(const QString& text);

    int32_t value;
};

class TPenParam : public quarn::TPenSet, public quarn::param::TBasicObjectParam {
public:
    explicit TPenParam(const QString& key) : TPenSet(), TBasicObjectParam(key) {}
    TPenParam(const TPenParam&) = default;
    TPenParam& operator=(const TPenParam&) = default;
    // Takes over width, colour and style; the key stays.
    TPenParam& operator=(const quarn::TPenSet& pen)
    {
        TPenSet::operator=(pen);
        return *this;
    }
    ~TPenParam() override;

    TPenSet& GetPen() { return *this; }
    const TPenSet& GetPen() const { return *this; }

    bool LoadJsonBody(TJsonObject* object) override;
    bool SaveJsonBody(TJsonObject* object) override;
    bool LoadBody(TXmlNode* element) override;
    bool SaveBody(TXmlNode* element) override;

    // The stored name of a style ("unknown" for 0 and codes without one) and
    // the style of a name (solid for an unknown name).
    static QString StyleToText(int32_t style);
    static int32_t TextToStyle(const QString& text);
};

} // namespace quarn::graph
