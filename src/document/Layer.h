#pragma once
// A layer (stratum) into which the user divides the ground of a project: its
// name and short symbol, a display colour, embankment or natural ground, its
// rock/soil classes for the calculations, and the pen and plot symbol that
// diagrams use for its data by default.
//
// A layer is an id object held by the layer list of the strata registry
// (TLayerManager) through shared ownership; everything else keeps only its
// id. It is written as "layer" holding "id", "tag" and then its parameters in
// the order name, symbol, color, ground_type, type, soil_type, rock_type,
// default_pen, default_symbol. Every parameter is optional on reading: a
// missing one keeps its default.

#include "document/Enumnames.h"
#include "document/Site.h"
#include "foundation/Graphparam.h"
#include "foundation/Idobject.h"
#include "foundation/Param.h"

#include <QString>
#include <cstdint>
#include <memory>

enum class ecGroundType : int32_t { unknown = 0, embankment = 1, natural_ground = 2 };

namespace quarn::param {

// Every other text, in any letter case, reads as unknown.
template <> struct TSetParamFuncObject<ecGroundType, QString> {
    static constexpr detail::TFallbackNameTable<ecGroundType, 3> table{
        {u"unknown", u"embankment", u"natural_ground"}, 0, 0};
    bool FromText(const QString& text, ecGroundType& value) const { return table.FromText(text, value); }
    bool ToText(ecGroundType value, QString& text) const { return table.ToText(value, text); }
};

} // namespace quarn::param

class TLayer : public TBasicIdParamedData {
public:
    static constexpr int32_t DefaultColor = 0xFFFFFF;    // white
    static constexpr int32_t DefaultPenColor = 0xD7B395; // light blue

    // A default layer with a new id of the current id registry (the stored
    // one while a project loads).
    TLayer();
    // Shares the source's id, as every copied id object does.
    TLayer(const TLayer& source);
    TLayer& operator=(const TLayer&) = delete;
    ~TLayer() override;

    static std::shared_ptr<TLayer> CreateShared();
    static std::shared_ptr<TLayer> CreateSharedCopy(const TLayer& source);

    // A change of a referenced object is no concern of a layer.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    const QString& GetName() const { return name_.GetValue(); }
    void SetName(const QString& name) { name_ = name; }
    const QString& GetSymbol() const { return symbol_.GetValue(); }
    void SetSymbol(const QString& symbol) { symbol_ = symbol; }
    int32_t GetColor() const { return color_.value; }
    void SetColor(int32_t color) { color_ = color; }
    ecGroundType GetGroundType() const { return groundType_.GetValue(); }
    void SetGroundType(ecGroundType type) { groundType_ = type; }
    ecRockSoilType GetType() const { return type_.GetValue(); }
    void SetType(ecRockSoilType type) { type_ = type; }
    ecRockSoilType GetSoilType() const { return soilType_.GetValue(); }
    void SetSoilType(ecRockSoilType type) { soilType_ = type; }
    ecRockSoilType GetRockType() const { return rockType_.GetValue(); }
    void SetRockType(ecRockSoilType type) { rockType_ = type; }
    const quarn::TPenSet& GetDefaultPen() const { return defaultPen_; }
    quarn::TPenSet& GetDefaultPen() { return defaultPen_; }
    void SetDefaultPen(const quarn::TPenSet& pen) { defaultPen_ = pen; }
    int32_t GetDefaultSymbol() const { return defaultSymbol_.value; }
    void SetDefaultSymbol(int32_t symbol) { defaultSymbol_ = symbol; }

    // Every value (not the id or the tag) taken over from source.
    void AssignValues(const TLayer& source);

private:
    quarn::param::TParam<QString> name_;
    quarn::param::TParam<QString> symbol_;
    quarn::graph::TColorParam color_;
    quarn::param::TBasicSetParam<ecGroundType> groundType_;
    quarn::param::TBasicSetParam<ecRockSoilType> type_;
    quarn::param::TBasicSetParam<ecRockSoilType> soilType_;
    quarn::param::TBasicSetParam<ecRockSoilType> rockType_;
    quarn::graph::TPenParam defaultPen_;
    quarn::graph::TSymbolParam defaultSymbol_;
};
