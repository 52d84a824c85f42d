/*
 * Holds the values of a layer as parameters that each load, save and copy themselves. The same
 * nine are listed in the copy constructor, AssignValues, ReadXml and WriteXml; a new one must be
 * added to all four, or it gets lost on that path.
 */
#include "document/Layer.h"

#include "dataio/Xmldocument.h"

TLayer::TLayer()
    : TBasicIdParamedData(QStringLiteral("layer")), name_(QStringLiteral("name"), QString()),
      symbol_(QStringLiteral("symbol"), QString()), color_(QStringLiteral("color"), DefaultColor),
      groundType_(QStringLiteral("ground_type"), ecGroundType::unknown),
      type_(QStringLiteral("type"), ecRockSoilType::unknown),
      soilType_(QStringLiteral("soil_type"), ecRockSoilType::unknown),
      rockType_(QStringLiteral("rock_type"), ecRockSoilType::unknown), defaultPen_(QStringLiteral("default_pen")),
      defaultSymbol_(QStringLiteral("default_symbol"), quarn::graph::TSymbolParam::Circle)
{
    // The pen keeps its own width and style; only the colour is the layer's.
    defaultPen_.Color = DefaultPenColor;
}

TLayer::TLayer(const TLayer& source)
    : TBasicIdParamedData(source), name_(source.name_), symbol_(source.symbol_), color_(source.color_),
      groundType_(source.groundType_), type_(source.type_), soilType_(source.soilType_), rockType_(source.rockType_),
      defaultPen_(source.defaultPen_), defaultSymbol_(source.defaultSymbol_)
{
}

TLayer::~TLayer() = default;

std::shared_ptr<TLayer> TLayer::CreateShared()
{
    return std::make_shared<TLayer>();
}

std::shared_ptr<TLayer> TLayer::CreateSharedCopy(const TLayer& source)
{
    return std::make_shared<TLayer>(source);
}

bool TLayer::OnChange(int, int, TBaseIdRefObject*)
{
    return true;
}

// The id stays, so references to this layer by id still hold after its values are replaced.
void TLayer::AssignValues(const TLayer& source)
{
    name_ = source.name_;
    symbol_ = source.symbol_;
    color_ = source.color_;
    groundType_ = source.groundType_;
    type_ = source.type_;
    soilType_ = source.soilType_;
    rockType_ = source.rockType_;
    defaultPen_ = source.defaultPen_;
    defaultSymbol_ = source.defaultSymbol_;
}

bool TLayer::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    // Stops at the first parameter that fails: those before it already hold the new values, those
    // after it keep their old ones. After a false result the layer is therefore only partly read
    // and should be dropped, as TLayerManager does. A ground_type of "Embankment" differs from
    // "embankment" in case and reads as unknown, but under a strict reading it fails the layer.
    return name_.Load(element, false) && symbol_.Load(element, false) && color_.Load(element, false) &&
           groundType_.Load(element, false) && type_.Load(element, false) && soilType_.Load(element, false) &&
           rockType_.Load(element, false) && defaultPen_.Load(element, false) && defaultSymbol_.Load(element, false);
}

bool TLayer::WriteXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    // A failure ends the chain and leaves the parameters saved so far in the element.
    return name_.Save(element) && symbol_.Save(element) && color_.Save(element) && groundType_.Save(element) &&
           type_.Save(element) && soilType_.Save(element) && rockType_.Save(element) && defaultPen_.Save(element) &&
           defaultSymbol_.Save(element);
}
