#pragma once
// The layout parameters of a graph: title, axis, grid scale, axis pair and
// legend, with the four enumerations stored by name.
//
// Each composite reads and writes its members in the order they are declared
// here; a missing member keeps its value, the first failing member ends the
// read or write with false and the later members keep what they held. An
// enumeration text that names no value fails and sets the value to 0 (the
// legend position to "right"). The axis keys "Auxiliary_pen",
// "Auxiliary_step" and "Auxiliary_width" begin with a capital letter; the
// grid scale's "auxiliary_pen" does not. Exceptions of the JSON layer pass to
// the caller.

#include "foundation/Graphparam.h"
#include "foundation/Param.h"
#include "graph/Graphvalueparam.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace quarn::graph {

enum ecGraphPosType : int32_t { gptAutomatic = 0, gptManual = 1 };
enum ecGraphItemPos : int32_t { gipUndefined = 0, gipLeftTop = 1, gipRightBottom = 2 };
enum ecAxisType : int32_t { atNone = 0, atInner = 1, atOuter = 2, atBoth = 3 };
enum ecLegendPos : int32_t { lpUserDefined = 0, lpLeft = 1, lpTop = 2, lpRight = 3, lpBottom = 4 };

namespace detail {

// Names of an enumeration by value; an unknown name fails with the fallback
// value, a value outside the table writes the name of value 0.
template <typename E, int N> struct TStrictNameTable {
    std::array<const char16_t*, N> names;
    int32_t readFallback;

    bool FromText(const QString& text, E& value) const
    {
        for (int i = 0; i < N; ++i) {
            if (text == QStringView(names[size_t(i)])) {
                value = static_cast<E>(i);
                return true;
            }
        }
        value = static_cast<E>(readFallback);
        return false;
    }
    bool ToText(E value, QString& text) const
    {
        const auto i = static_cast<int32_t>(value);
        text = QString::fromUtf16(names[size_t(i >= 0 && i < N ? i : 0)]);
        return true;
    }
};

} // namespace detail
} // namespace quarn::graph

namespace quarn::param {

template <> struct TSetParamFuncObject<quarn::graph::ecGraphPosType, QString> {
    static constexpr quarn::graph::detail::TStrictNameTable<quarn::graph::ecGraphPosType, 2> table{
        {u"automatic", u"manual"}, 0};
    bool FromText(const QString& t, quarn::graph::ecGraphPosType& v) const { return table.FromText(t, v); }
    bool ToText(quarn::graph::ecGraphPosType v, QString& t) const { return table.ToText(v, t); }
};
template <> struct TSetParamFuncObject<quarn::graph::ecGraphItemPos, QString> {
    static constexpr quarn::graph::detail::TStrictNameTable<quarn::graph::ecGraphItemPos, 3> table{
        {u"undefined", u"left_top", u"right_bottom"}, 0};
    bool FromText(const QString& t, quarn::graph::ecGraphItemPos& v) const { return table.FromText(t, v); }
    bool ToText(quarn::graph::ecGraphItemPos v, QString& t) const { return table.ToText(v, t); }
};
template <> struct TSetParamFuncObject<quarn::graph::ecAxisType, QString> {
    static constexpr quarn::graph::detail::TStrictNameTable<quarn::graph::ecAxisType, 4> table{
        {u"none", u"inner", u"outer", u"both"}, 0};
    bool FromText(const QString& t, quarn::graph::ecAxisType& v) const { return table.FromText(t, v); }
    bool ToText(quarn::graph::ecAxisType v, QString& t) const { return table.ToText(v, t); }
};
template <> struct TSetParamFuncObject<quarn::graph::ecLegendPos, QString> {
    static constexpr quarn::graph::detail::TStrictNameTable<quarn::graph::ecLegendPos, 5> table{
        {u"user-defined", u"left", u"top", u"right", u"bottom"}, 3};
    bool FromText(const QString& t, quarn::graph::ecLegendPos& v) const { return table.FromText(t, v); }
    bool ToText(quarn::graph::ecLegendPos v, QString& t) const { return table.ToText(v, t); }
};

} // namespace quarn::param

namespace quarn::graph {

using TGraphPosTypeParam = quarn::param::TBasicSetParam<ecGraphPosType>;
using TGraphItemPosParam = quarn::param::TBasicSetParam<ecGraphItemPos>;
using TAxisTypeParam = quarn::param::TBasicSetParam<ecAxisType>;
using TLegendPosParam = quarn::param::TBasicSetParam<ecLegendPos>;

using TBoolParam = quarn::param::TParam<bool>;
using TIntParam = quarn::param::TParam<int32_t>;
using TTextParam = quarn::param::TParam<QString>;
using TFloatParam = quarn::param::TFloatParam;

// A composite whose members are listed once, in their stored order, for the
// four body operations.
class TGraphGroupParam : public quarn::param::TBasicObjectParam {
public:
    using TBasicObjectParam::TBasicObjectParam;

    bool LoadJsonBody(TJsonObject* object) override;
    bool SaveJsonBody(TJsonObject* object) override;
    bool LoadBody(TXmlNode* element) override;
    bool SaveBody(TXmlNode* element) override;

protected:
    // The members in stored order (pointers into this object).
    virtual std::vector<quarn::param::TBasicParam*> Members() = 0;
};

class TTitle : public TGraphGroupParam {
public:
    explicit TTitle(const QString& key);
    TTitle(const TTitle&) = default;
    TTitle& operator=(const TTitle&) = default;
    ~TTitle() override;

    TBoolParam show{QStringLiteral("show"), false};
    TTextParam text{QStringLiteral("text"), QString()};
    TFontParam font{QStringLiteral("font")};
    TGraphItemPosParam pos{QStringLiteral("pos"), gipRightBottom};

protected:
    std::vector<quarn::param::TBasicParam*> Members() override;
};

class TAxis : public TGraphGroupParam {
public:
    TAxis(const QString& key, bool showAxis, ecGraphItemPos axisSide);
    TAxis(const TAxis&) = default;
    TAxis& operator=(const TAxis&) = default;
    ~TAxis() override;

    // The stored range changes only through these, so the effective range
    // follows.
    void SetSubDecimals(int32_t decimals) { sub_decimals = decimals; }
    void SetMinValue(double value);
    void SetMaxValue(double value);
    void SetLogScale(bool flag);
    // The effective range from the stored one: a linear axis keeps it as it
    // is, a logarithmic one widens it to whole decades above 0.
    void Normalize();

    bool LoadJsonBody(TJsonObject* object) override;
    bool LoadBody(TXmlNode* element) override;

    TBoolParam show;
    TTextParam label{QStringLiteral("label"), QString()};
    TBoolParam show_label{QStringLiteral("show_label"), false};
    TTextParam unit{QStringLiteral("unit"), QString()};
    TBoolParam show_unit{QStringLiteral("show_unit"), false};
    TGraphItemPosParam side;
    TIntParam sub_decimals{QStringLiteral("sub_decimals"), -1};
    TBoolParam exponential{QStringLiteral("exponential"), false};
    TFloatParam min_value{QStringLiteral("min_value"), 0.0};
    TFloatParam max_value{QStringLiteral("max_value"), 10.0};
    TBoolParam invert_axis{QStringLiteral("invert_axis"), false};
    TBoolParam log_scale{QStringLiteral("log_scale"), false};
    TAxisTypeParam type{QStringLiteral("type"), atOuter};
    TPenParam primary_pen{QStringLiteral("primary_pen")};
    TFloatParam primary_step{QStringLiteral("primary_step"), 1.0};
    TIntParam primary_width{QStringLiteral("primary_width"), 120};
    TBoolParam show_auxiliary{QStringLiteral("show_auxiliary"), false};
    TPenParam auxiliary_pen{QStringLiteral("Auxiliary_pen")};
    TFloatParam auxiliary_step{QStringLiteral("Auxiliary_step"), 0.2};
    TIntParam auxiliary_width{QStringLiteral("Auxiliary_width"), 90};

    // Not stored: the range the mapping and the ticks use.
    double effective_min = 0.0;
    double effective_max = 0.0;

protected:
    std::vector<quarn::param::TBasicParam*> Members() override;
};

class TScale : public TGraphGroupParam {
public:
    explicit TScale(const QString& key);
    TScale(const TScale&) = default;
    TScale& operator=(const TScale&) = default;
    ~TScale() override;

    TBoolParam show{QStringLiteral("show"), true};
    TPenParam primary_pen{QStringLiteral("primary_pen")};
    TBoolParam show_auxiliary{QStringLiteral("show_auxiliary"), false};
    TPenParam auxiliary_pen{QStringLiteral("auxiliary_pen")};

protected:
    std::vector<quarn::param::TBasicParam*> Members() override;
};

class TAxisScale : public TGraphGroupParam {
public:
    TAxisScale(const QString& key, bool showLeftTop, bool showRightBottom);
    TAxisScale(const TAxisScale&) = default;
    TAxisScale& operator=(const TAxisScale&) = default;
    ~TAxisScale() override;

    TAxis left_top_axis;
    TAxis right_bottom_axis;
    TGraphItemPosParam scale_side;
    TScale scale{QStringLiteral("scale")};

protected:
    std::vector<quarn::param::TBasicParam*> Members() override;
};

// One legend entry, filled by the diagrams at drawing time.
struct TLegendItem {
    int32_t symbol = 1;
    int32_t symbol_size = 50;
    int32_t symbol_color = 0xD48D54;
    bool fill = false;
    int32_t fill_color = 0xD48D54;
    bool line = false;
    quarn::TPenSet line_pen;
    QString text;
};

class TLegend : public TGraphGroupParam {
public:
    explicit TLegend(const QString& key);
    TLegend(const TLegend&) = default;
    TLegend& operator=(const TLegend&) = default;
    ~TLegend() override;

    TBoolParam show{QStringLiteral("show"), false};
    TLegendPosParam pos{QStringLiteral("pos"), lpRight};
    TPointParam org{QStringLiteral("org"), 0, 0};
    TPointParam size{QStringLiteral("size"), 0, 0};
    TFontParam font{QStringLiteral("font")};
    TBoolParam show_border{QStringLiteral("show_border"), true};
    TPenParam border_style{QStringLiteral("border_style")};
    TBoolParam show_background{QStringLiteral("show_background"), false};
    TColorParam background_color{QStringLiteral("background_color"), 0xFFFFFF};

    // Appends a copy of the entry after the others.
    void AddItem(const TLegendItem& item) { items.push_back(item); }

    // Not stored.
    std::vector<TLegendItem> items;
    int32_t column_count = 1;
    int32_t row_count = 1;

protected:
    std::vector<quarn::param::TBasicParam*> Members() override;
};

} // namespace quarn::graph
