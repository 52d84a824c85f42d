/*
 * Turns cell texts into stored values and back for the settings editor. In the numeric adapters
 * SetText parses the text and hands the result to the virtual SetValue, which decides whether it
 * is stored; GetText formats what GetValue reads. The choice adapters do the same through a list
 * index: SetText looks the text up and calls SetIndex, GetText looks up GetIndex. Targets are
 * plain pointers or callbacks and may be empty, in which case reading gives a substitute and
 * nothing is written. GetIndex and SetIndex of a class are inverse mappings and have to be changed
 * together.
 */
#include "graph/Quarngraphadapter.h"

#include "foundation/Param.h"
#include "graph/Graphlayoutparam.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include <cmath>

namespace quarn::graph {

namespace {

// Without characters of code 32 or below at either end.
QString trimmed(const QString& text)
{
    // A tab, a blank, "12" and a blank give start 2 and end 4, so "12" remains. A text of blanks
    // only moves start to the end and gives an empty text. Blanks above code 32, such as the
    // no-break space, stay.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= 32)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

// The decimal integer of an integer text (optional sign, digits); false for
// a sign alone or a number beyond 32 bits.
bool toInt32(const QString& text, int32_t& value)
{
    bool ok = false;
    // Converted in 64 bits first, so that 3000000000 is read correctly and then refused by the
    // 32-bit comparison. On false the caller's value is untouched.
    const qlonglong v = text.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    value = int32_t(v);
    return true;
}

// A decimal text holds at least one digit: a sign or a point alone does not
// denote a number.
bool hasDigit(const QString& text)
{
    for (QChar c : text) {
        if (c.isDigit())
            return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Integer

TBasicIntIo::~TBasicIntIo() = default;

QString TBasicIntIo::GetText()
{
    return IntToDisplayText(GetValue());
}

bool TBasicIntIo::SetText(QString& text)
{
    text = trimmed(text);
    try {
        if (!IsIntegerText(text)) {
            text = GetText();
            return false;
        }
        int32_t value = 0;
        // An integer text that does not convert (a sign alone, more than 32
        // bits) stands for the default.
        if (!toInt32(text, value))
            value = GetDefault();
        // The default passes through SetValue too, so it is refused if it lies outside the range.
        // With a range of 0 to 100 and a default of 10, "500" converts and is refused, while
        // "99999999999" does not convert and stores 10.
        return SetValue(value);
    } catch (...) {
        return false;
    }
}

TIntIo::~TIntIo() = default;

int32_t TIntIo::GetValue()
{
    return target_ ? *target_ : GetDefault();
}

bool TIntIo::SetValue(int32_t value)
{
    // Both ends belong to the range. The check comes before the write, so a refused value leaves
    // the target as it was.
    if (!target_ || value < GetMin() || value > GetMax())
        return false;
    *target_ = value;
    return true;
}

// ---------------------------------------------------------------------------
// Fixed-decimal

TBasicFixFloatIo::TBasicFixFloatIo(uint16_t decimals, int32_t defaultRaw)
    : decimals_(decimals), default_(decimals > 8 ? 8 : decimals, defaultRaw, 0x202)
{
}

TBasicFixFloatIo::~TBasicFixFloatIo() = default;

QString TBasicFixFloatIo::GetText()
{
    return GetValue().GetText();
}

// The number starts with the adapter's own decimals and no value. The range is not checked here;
// that is left to SetValue.
bool TBasicFixFloatIo::SetText(QString& text)
{
    TFixFloat value = emptyValue();
    if (!value.SetText(text))
        return false;
    return SetValue(value);
}

TFixFloat TBasicFixFloatIo::GetMin()
{
    // The bound is a raw number, so the value it stands for shrinks as the decimals grow.
    return TFixFloat(valueDecimals(), -2147483639, 0x202);
}

TFixFloat TBasicFixFloatIo::GetMax()
{
    return TFixFloat(valueDecimals(), 2147483640, 0x202);
}

// Takes over the decimals of the new default as well, so later texts are read, and the widest
// bounds built, with that number of decimals.
void TBasicFixFloatIo::SetDefault(const TFixFloat& value)
{
    decimals_ = value.GetDecimals();
    default_.Assign(value);
}

TFixFloatFncIo::~TFixFloatFncIo() = default;

// Without a getter this gives the no-value number, not the default.
TFixFloat TFixFloatFncIo::GetValue()
{
    return getter_ ? getter_() : emptyValue();
}

// GetMin and GetMax are not consulted here: the setter alone accepts or refuses, and its answer
// becomes that of SetText.
bool TFixFloatFncIo::SetValue(const TFixFloat& value)
{
    return setter_ ? setter_(value) : false;
}

// ---------------------------------------------------------------------------
// Depth

TBasicDepthIo::~TBasicDepthIo() = default;

QString TBasicDepthIo::GetText()
{
    return GetValue().GetText();
}

// The text is parsed into a local depth, so one that cannot be read leaves the target unchanged.
bool TBasicDepthIo::SetText(QString& text)
{
    TDepth value;
    if (!value.SetText(text))
        return false;
    return SetValue(value);
}

TDepthIo::~TDepthIo() = default;

TDepth TDepthIo::GetValue()
{
    // Without a target the result is a default-constructed depth, whereas the integer and real
    // adapters give GetDefault.
    return target_ ? *target_ : TDepth();
}

bool TDepthIo::SetValue(const TDepth& value)
{
    if (!target_ || TFixFloat::Less(value, GetMin()) || TFixFloat::Greater(value, GetMax()))
        return false;
    *target_ = value;
    return true;
}

// ---------------------------------------------------------------------------
// Real

TBasicFloatIo::~TBasicFloatIo() = default;

QString TBasicFloatIo::GetText()
{
    // Ten decimals, trailing zeros and point removed; the no-value real shows
    // as "0" like any other magnitude that small.
    const double value = GetValue();
    if (value == NoValueDouble)
        return QStringLiteral("0");
    return FormatFloatTrimmed(value);
}

// The two refusals leave different texts behind: a text of the wrong form is replaced by that of
// the current value, while "-" comes back as "-".
bool TBasicFloatIo::SetText(QString& text)
{
    text = trimmed(text);
    try {
        if (!IsDecimalText(text)) {
            text = GetText();
            return false;
        }
        // A sign or a point alone passes the form check but is no number;
        // refused here rather than left to the conversion's fallback.
        if (!hasDigit(text))
            return false;
        return SetValue(TextToFloatDef(text, GetDefault()));
    } catch (...) {
        return false;
    }
}

TFloatIo::~TFloatIo() = default;

double TFloatIo::GetValue()
{
    return target_ ? *target_ : GetDefault();
}

bool TFloatIo::SetValue(double value)
{
    if (!target_ || GetMin() > value || value > GetMax())
        return false;
    *target_ = value;
    return true;
}

TBasicAxisMinMaxIo::~TBasicAxisMinMaxIo() = default;
TAxisMinIo::~TAxisMinIo() = default;
TAxisMaxIo::~TAxisMaxIo() = default;

double TAxisMinIo::GetValue()
{
    return axis_ ? axis_->min_value.GetValue() : GetDefault();
}

bool TAxisMinIo::SetValue(double value)
{
    if (!axis_)
        return false;
    // The answer is true whatever SetMinValue makes of the value, so a caller who needs the stored
    // end has to read it back.
    axis_->SetMinValue(value);
    return true;
}

double TAxisMaxIo::GetValue()
{
    return axis_ ? axis_->max_value.GetValue() : GetDefault();
}

bool TAxisMaxIo::SetValue(double value)
{
    if (!axis_)
        return false;
    axis_->SetMaxValue(value);
    return true;
}

// A null target is allowed: the adapter then shows the default and refuses every value.
std::shared_ptr<TIntIo> MakeIntIo(int32_t* target, int32_t minimum, int32_t maximum, int32_t defaultValue)
{
    return std::make_shared<TIntIo>(target, minimum, maximum, defaultValue);
}

std::shared_ptr<TFixFloatFncIo> MakeFixFloatFncIo(TFixFloatGetter getter, TFixFloatSetter setter, uint16_t decimals,
                                                  int32_t defaultRaw)
{
    return std::make_shared<TFixFloatFncIo>(std::move(getter), std::move(setter), decimals, defaultRaw);
}

std::shared_ptr<TDepthIo> MakeDepthIo(TDepth* target, int32_t minimumRaw, int32_t maximumRaw, int32_t defaultRaw)
{
    return std::make_shared<TDepthIo>(target, minimumRaw, maximumRaw, defaultRaw);
}

std::shared_ptr<TFloatIo> MakeFloatIo(double* target, double minimum, double maximum, double defaultValue)
{
    return std::make_shared<TFloatIo>(target, minimum, maximum, defaultValue);
}

std::shared_ptr<TAxisMinIo> MakeAxisMinIo(TAxis* axis, double minimum, double maximum, double defaultValue)
{
    return std::make_shared<TAxisMinIo>(axis, minimum, maximum, defaultValue);
}

std::shared_ptr<TAxisMaxIo> MakeAxisMaxIo(TAxis* axis, double minimum, double maximum, double defaultValue)
{
    return std::make_shared<TAxisMaxIo>(axis, minimum, maximum, defaultValue);
}

// ---------------------------------------------------------------------------
// Choice lists

TBasicSelItemIo::~TBasicSelItemIo() = default;

QString TBasicSelItemIo::GetText()
{
    const int i = GetIndex();
    // The index can lie beyond a short or empty list, which gives an empty text. The list is read
    // directly and not through GetItems, so a list that InitItems would fill is still empty here
    // until GetItems has been called.
    return (i >= 0 && i < items_->size()) ? items_->at(i) : QString();
}

int TBasicSelItemIo::FindIndex(QString& text)
{
    text = trimmed(text);
    // The match is exact and case-sensitive, and the first of equal entries wins. Only the
    // searched text is trimmed, so an entry with blanks at its ends is never found.
    return int(items_->indexOf(text));
}

bool TBasicSelItemIo::SetText(QString& text)
{
    const int i = FindIndex(text);
    if (i < 0) {
        text.clear();
        return false;
    }
    SetIndex(i);
    return true;
}

// Unlike SetText, an unknown text is not stopped here: SetIndex receives -1 and applies the
// class's own rule, so a legend goes to lpRight and a true/false choice to false. The text is
// passed by value, so the caller's copy is not trimmed.
void TBasicSelItemIo::SelectText(QString text)
{
    SetIndex(FindIndex(text));
}

int TBasicSelItemIo::SelectNext()
{
    const int i = GetIndex();
    if (i < 0 || i >= items_->size())
        return -1;
    // With three entries, 0 leads to 1 and 2 leads back to 0. The result is the index asked for,
    // whatever SetIndex answers.
    const int next = i + 1 >= items_->size() ? 0 : i + 1;
    SetIndex(next);
    return next;
}

TItemList TBasicSelItemIo::GetItems()
{
    // The list may be shared, so filling it here fills it for every adapter that holds it. A list
    // that already has entries is left alone.
    if (items_->isEmpty())
        InitItems(*items_);
    return items_;
}

TTrueFalseSelItemIo::~TTrueFalseSelItemIo() = default;

int TTrueFalseSelItemIo::GetIndex()
{
    // True comes first in this list: index 0 is true and 1 is false, the reverse of
    // TFuncFalseTrueSelItemIo. A missing target reads as false.
    return target_ && *target_ ? 0 : 1;
}

bool TTrueFalseSelItemIo::SetIndex(int index)
{
    if (target_)
        *target_ = index == 0;
    return true;
}

TStrokeWidthIo::~TStrokeWidthIo() = default;

int TStrokeWidthIo::GetIndex()
{
    if (!pen_)
        return -1;
    // The width is its own index. A width of 12 shows as index 1 but stays 12 in the pen until an
    // index is set; SelectNext would then store 2, given a list that long.
    return (pen_->Width >= 0 && pen_->Width <= 9) ? pen_->Width : 1;
}

bool TStrokeWidthIo::SetIndex(int index)
{
    if (pen_)
        pen_->Width = (index >= 0 && index <= 9) ? index : 1;
    return true;
}

TStrokeStyleIo::~TStrokeStyleIo() = default;

int TStrokeStyleIo::GetIndex()
{
    if (!pen_)
        return -1;
    const int32_t style = pen_->Style;
    // Styles are numbered one higher than the list entries: index 2 is stored as 3, and a style in
    // range has 1 taken off again. A style outside the range shows as the first entry.
    return (style >= TPenSet::StyleSolid && style <= TPenSet::StyleDashDot) ? style - 1 : 0;
}

bool TStrokeStyleIo::SetIndex(int index)
{
    if (pen_)
        pen_->Style = (index >= 0 && index <= 3) ? index + 1 : TPenSet::StyleSolid;
    return true;
}

TGaugeTypeIo::~TGaugeTypeIo() = default;

int TGaugeTypeIo::GetIndex()
{
    if (!axis_)
        return -1;
    const int32_t type = axis_->type.GetValue();
    // The axis type serves directly as the index, so the order of the list has to follow the
    // numeric values of ecAxisType.
    return (type >= atNone && type <= atBoth) ? type : atOuter;
}

bool TGaugeTypeIo::SetIndex(int index)
{
    if (axis_)
        axis_->type = (index >= 0 && index <= 3) ? ecAxisType(index) : atOuter;
    return true;
}

TTitlePosIo::~TTitlePosIo() = default;

int TTitlePosIo::GetIndex()
{
    if (!title_)
        return -1;
    // Every position other than gipLeftTop reads as 1, matching SetIndex, which stores
    // gipRightBottom for every index but 0.
    return title_->pos.GetValue() == gipLeftTop ? 0 : 1;
}

bool TTitlePosIo::SetIndex(int index)
{
    if (title_)
        title_->pos = index == 0 ? gipLeftTop : gipRightBottom;
    return true;
}

TLegendPosIo::~TLegendPosIo() = default;

int TLegendPosIo::GetIndex()
{
    if (!legend_)
        return -1;
    // The list order is right, bottom, user-defined, fixed by this mapping and not by the numbers
    // of the enumerators. A position not named here shows as right.
    switch (legend_->pos.GetValue()) {
    case lpBottom:
        return 1;
    case lpUserDefined:
        return 2;
    default:
        return 0;
    }
}

bool TLegendPosIo::SetIndex(int index)
{
    if (legend_)
        legend_->pos = index == 1 ? lpBottom : index == 2 ? lpUserDefined : lpRight;
    return true;
}

TBasicFuncBoolSelItemIo::~TBasicFuncBoolSelItemIo() = default;
TFuncFalseTrueSelItemIo::~TFuncFalseTrueSelItemIo() = default;

int TFuncFalseTrueSelItemIo::GetIndex()
{
    // The -1 makes GetText empty and keeps SelectNext from storing anything.
    if (!getter_)
        return -1;
    return getter_() ? 1 : 0;
}

bool TFuncFalseTrueSelItemIo::SetIndex(int index)
{
    if (!setter_)
        return false;
    // Only index 1 means true; every other index, the -1 of an unknown text included, passes false
    // to the setter.
    setter_(index == 1);
    return true;
}

TFuncIntSelItemIo::~TFuncIntSelItemIo() = default;

int TFuncIntSelItemIo::GetIndex()
{
    return getter_ ? getter_() : -1;
}

bool TFuncIntSelItemIo::SetIndex(int index)
{
    if (!setter_)
        return false;
    // The index goes to the setter unchecked, so the setter has to cope with -1, which SelectText
    // passes for a text not in the list.
    setter_(index);
    return true;
}

std::shared_ptr<TTrueFalseSelItemIo> MakeTrueFalseSelItemIo(quarn::param::TParam<bool>& param, TItemList items)
{
    // The adapter keeps the address of the parameter's bool and writes straight to it, so the
    // parameter must stay where it is while the adapter is in use.
    return std::make_shared<TTrueFalseSelItemIo>(param.ValueAddress(), std::move(items));
}

// Adapters given the same list share it, so AssignItems on one changes the choices of all of them.
// A null list is replaced by a new empty one.
std::shared_ptr<TStrokeWidthIo> MakeStrokeWidthIo(quarn::TPenSet* pen, TItemList items)
{
    return std::make_shared<TStrokeWidthIo>(pen, std::move(items));
}

std::shared_ptr<TStrokeStyleIo> MakeStrokeStyleIo(quarn::TPenSet* pen, TItemList items)
{
    return std::make_shared<TStrokeStyleIo>(pen, std::move(items));
}

std::shared_ptr<TGaugeTypeIo> MakeGaugeTypeIo(TAxis* axis, TItemList items)
{
    return std::make_shared<TGaugeTypeIo>(axis, std::move(items));
}

std::shared_ptr<TTitlePosIo> MakeTitlePosIo(TTitle* title, TItemList items)
{
    return std::make_shared<TTitlePosIo>(title, std::move(items));
}

std::shared_ptr<TLegendPosIo> MakeLegendPosIo(TLegend* legend, TItemList items)
{
    return std::make_shared<TLegendPosIo>(legend, std::move(items));
}

// No list is passed, so the adapter starts with an empty one of its own. Until it is filled,
// GetText is empty, SetText finds nothing and SelectNext gives -1.
std::shared_ptr<TFuncFalseTrueSelItemIo> MakeFuncFalseTrueSelItemIo(TBoolGetter getter, TBoolSetter setter)
{
    return std::make_shared<TFuncFalseTrueSelItemIo>(std::move(getter), std::move(setter));
}

std::shared_ptr<TFuncIntSelItemIo> MakeFuncIntSelItemIo(TIntGetter getter, TIntSetter setter)
{
    return std::make_shared<TFuncIntSelItemIo>(std::move(getter), std::move(setter));
}

} // namespace quarn::graph
