#pragma once
// Value adapters of the settings editor: each converts one value between its
// cell text and where it lives (a variable, a parameter's value, an axis end,
// a getter and a setter), checks the text and the range, and never owns its
// target. The target must outlive the adapter.
//
// Numeric families (integer, fixed-decimal, depth, real): a TBasic class
// holds the default and the widest range, a TBase class a stored range, the
// concrete classes bind the target. Integer and real SetText trim the text,
// put the current value's text back for a text of the wrong form and answer
// false, catch every exception, and keep the trimmed text when the value is
// out of range. An integer text that passes the check but does not convert
// (a sign alone, more than 32 bits) stores the default. A real text must be
// decimal (no exponent); a sign or a point alone answers false.
//
// Choice adapters: the index of the current value in a shared list of texts
// and the value an index stands for; an index without meaning stores the
// class's fallback. SetText of a listed text answers true even when
// SetIndex refused.

#include "values/Numeric.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace quarn {
class TPenSet;
}
namespace quarn::param {
template <typename T> class TParam;
}

namespace quarn::graph {

class TAxis;
class TTitle;
class TLegend;

// ---------------------------------------------------------------------------
// Integer

class TBasicIntIo {
public:
    explicit TBasicIntIo(int32_t defaultValue) : default_(defaultValue) {}
    virtual int32_t GetValue() = 0;
    virtual bool SetValue(int32_t value) = 0;
    virtual ~TBasicIntIo();
    virtual QString GetText();
    virtual bool SetText(QString& text);
    virtual int32_t GetDefault() { return default_; }
    virtual int32_t GetMin() { return -2147483639; }
    virtual int32_t GetMax() { return 2147483640; }
    virtual void SetDefault(int32_t value) { default_ = value; }
    virtual void SetRange(int32_t, int32_t) {}

private:
    int32_t default_;
};

class TBaseIntIo : public TBasicIntIo {
public:
    TBaseIntIo(int32_t minimum, int32_t maximum, int32_t defaultValue)
        : TBasicIntIo(defaultValue), min_(minimum), max_(maximum)
    {
    }
    int32_t GetMin() override { return min_; }
    int32_t GetMax() override { return max_; }
    void SetRange(int32_t minimum, int32_t maximum) override
    {
        min_ = minimum;
        max_ = maximum;
    }

private:
    int32_t min_;
    int32_t max_;
};

class TIntIo : public TBaseIntIo {
public:
    TIntIo(int32_t* target, int32_t minimum, int32_t maximum, int32_t defaultValue)
        : TBaseIntIo(minimum, maximum, defaultValue), target_(target)
    {
    }
    ~TIntIo() override;
    int32_t GetValue() override;
    bool SetValue(int32_t value) override;

private:
    int32_t* target_;
};

// ---------------------------------------------------------------------------
// Fixed-decimal

class TBasicFixFloatIo {
public:
    TBasicFixFloatIo(uint16_t decimals, int32_t defaultRaw);
    virtual TFixFloat GetValue() = 0;
    virtual bool SetValue(const TFixFloat& value) = 0;
    virtual ~TBasicFixFloatIo();
    virtual QString GetText();
    virtual bool SetText(QString& text);
    virtual TFixFloat GetDefault() { return default_; }
    virtual TFixFloat GetMin();
    virtual TFixFloat GetMax();
    virtual void SetDefaultRaw(uint16_t raw) { default_.SetRawValue(int32_t(uint32_t(raw))); }
    virtual void SetDefault(const TFixFloat& value);
    virtual void SetRange(const TFixFloat&, const TFixFloat&) {}
    virtual void SetRange(int32_t, int32_t) {}
    uint16_t GetDecimals() const { return decimals_; }

protected:
    // A fixed-decimal number holds at most 8 decimals; an adapter set up with
    // more reports its decimals but makes its numbers with 8.
    int valueDecimals() const { return decimals_ > 8 ? 8 : decimals_; }
    TFixFloat emptyValue() const { return TFixFloat(valueDecimals(), NoValueInt, 0x202); }

private:
    uint16_t decimals_;
    TFixFloat default_;
};

using TFixFloatGetter = std::function<TFixFloat()>;
using TFixFloatSetter = std::function<bool(TFixFloat)>;

class TFixFloatFncIo : public TBasicFixFloatIo {
public:
    TFixFloatFncIo(TFixFloatGetter getter, TFixFloatSetter setter, uint16_t decimals, int32_t defaultRaw)
        : TBasicFixFloatIo(decimals, defaultRaw), getter_(std::move(getter)), setter_(std::move(setter))
    {
    }
    ~TFixFloatFncIo() override;
    TFixFloat GetValue() override;
    bool SetValue(const TFixFloat& value) override;

private:
    TFixFloatGetter getter_;
    TFixFloatSetter setter_;
};

// ---------------------------------------------------------------------------
// Depth

class TBasicDepthIo {
public:
    explicit TBasicDepthIo(int32_t defaultRaw) : default_(defaultRaw) {}
    virtual TDepth GetValue() = 0;
    virtual bool SetValue(const TDepth& value) = 0;
    virtual ~TBasicDepthIo();
    virtual QString GetText();
    virtual bool SetText(QString& text);
    virtual TDepth GetDefault() { return default_; }
    virtual TDepth GetMin() { return TDepth(int32_t(-2147483639)); }
    virtual TDepth GetMax() { return TDepth(int32_t(2147483640)); }
    virtual void SetDefault(const TDepth& value) { default_ = value; }
    virtual void SetRange(const TDepth&, const TDepth&) {}
    virtual void SetRange(int32_t, int32_t) {}

private:
    TDepth default_;
};

class TBaseDepthIo : public TBasicDepthIo {
public:
    TBaseDepthIo(int32_t minimumRaw, int32_t maximumRaw, int32_t defaultRaw)
        : TBasicDepthIo(defaultRaw), min_(minimumRaw), max_(maximumRaw)
    {
    }
    TDepth GetMin() override { return min_; }
    TDepth GetMax() override { return max_; }
    void SetRange(const TDepth& minimum, const TDepth& maximum) override
    {
        min_ = minimum;
        max_ = maximum;
    }
    void SetRange(int32_t minimumRaw, int32_t maximumRaw) override
    {
        min_ = TDepth(minimumRaw);
        max_ = TDepth(maximumRaw);
    }

private:
    TDepth min_;
    TDepth max_;
};

class TDepthIo : public TBaseDepthIo {
public:
    TDepthIo(TDepth* target, int32_t minimumRaw, int32_t maximumRaw, int32_t defaultRaw)
        : TBaseDepthIo(minimumRaw, maximumRaw, defaultRaw), target_(target)
    {
    }
    ~TDepthIo() override;
    TDepth GetValue() override;
    bool SetValue(const TDepth& value) override;

private:
    TDepth* target_;
};

// ---------------------------------------------------------------------------
// Real

class TBasicFloatIo {
public:
    explicit TBasicFloatIo(double defaultValue) : default_(defaultValue) {}
    virtual double GetValue() = 0;
    virtual bool SetValue(double value) = 0;
    virtual ~TBasicFloatIo();
    virtual QString GetText();
    virtual bool SetText(QString& text);
    virtual double GetDefault() { return default_; }
    virtual double GetMin() { return -1.7976931348623157e308; }
    virtual double GetMax() { return 1.7976931348623157e308; }
    virtual void SetDefault(double value) { default_ = value; }
    virtual void SetRange(double, double) {}

private:
    double default_;
};

class TBaseFloatIo : public TBasicFloatIo {
public:
    TBaseFloatIo(double minimum, double maximum, double defaultValue)
        : TBasicFloatIo(defaultValue), min_(minimum), max_(maximum)
    {
    }
    double GetMin() override { return min_; }
    double GetMax() override { return max_; }
    void SetRange(double minimum, double maximum) override
    {
        min_ = minimum;
        max_ = maximum;
    }

private:
    double min_;
    double max_;
};

class TFloatIo : public TBaseFloatIo {
public:
    TFloatIo(double* target, double minimum, double maximum, double defaultValue)
        : TBaseFloatIo(minimum, maximum, defaultValue), target_(target)
    {
    }
    ~TFloatIo() override;
    double GetValue() override;
    bool SetValue(double value) override;

private:
    double* target_;
};

// The lower or upper end of an axis's stored range; storing goes through the
// axis's setter so its drawn range follows. No range check, no comparison of
// the two ends.
class TBasicAxisMinMaxIo : public TBaseFloatIo {
public:
    TBasicAxisMinMaxIo(TAxis* axis, double minimum, double maximum, double defaultValue)
        : TBaseFloatIo(minimum, maximum, defaultValue), axis_(axis)
    {
    }
    ~TBasicAxisMinMaxIo() override;

protected:
    TAxis* axis_;
};

class TAxisMinIo : public TBasicAxisMinMaxIo {
public:
    using TBasicAxisMinMaxIo::TBasicAxisMinMaxIo;
    ~TAxisMinIo() override;
    // Without an axis: the default.
    double GetValue() override;
    bool SetValue(double value) override;
};

class TAxisMaxIo : public TBasicAxisMinMaxIo {
public:
    using TBasicAxisMinMaxIo::TBasicAxisMinMaxIo;
    ~TAxisMaxIo() override;
    double GetValue() override;
    bool SetValue(double value) override;
};

std::shared_ptr<TIntIo> MakeIntIo(int32_t* target, int32_t minimum, int32_t maximum, int32_t defaultValue);
std::shared_ptr<TFixFloatFncIo> MakeFixFloatFncIo(TFixFloatGetter getter, TFixFloatSetter setter, uint16_t decimals,
                                                  int32_t defaultRaw);
std::shared_ptr<TDepthIo> MakeDepthIo(TDepth* target, int32_t minimumRaw, int32_t maximumRaw, int32_t defaultRaw);
std::shared_ptr<TFloatIo> MakeFloatIo(double* target, double minimum, double maximum, double defaultValue);
std::shared_ptr<TAxisMinIo> MakeAxisMinIo(TAxis* axis, double minimum, double maximum, double defaultValue);
std::shared_ptr<TAxisMaxIo> MakeAxisMaxIo(TAxis* axis, double minimum, double maximum, double defaultValue);

// ---------------------------------------------------------------------------
// Choice lists

using TItemList = std::shared_ptr<QStringList>;

class TBasicSelItemIo {
public:
    TBasicSelItemIo() : items_(std::make_shared<QStringList>()) {}
    explicit TBasicSelItemIo(TItemList items) : items_(items ? std::move(items) : std::make_shared<QStringList>()) {}
    // Fills an empty list when GetItems is asked for it; nothing here.
    virtual void InitItems(QStringList&) {}
    virtual ~TBasicSelItemIo();
    virtual int GetIndex() = 0;
    virtual bool SetIndex(int index) = 0;
    virtual QString GetText();
    virtual void SelectText(QString text);
    virtual bool SetText(QString& text);

    TItemList GetItems();
    void AssignItems(const QStringList& items) { *items_ = items; }
    // The index of the trimmed text in the list, or -1; the text is trimmed.
    int FindIndex(QString& text);
    // The next choice, wrapping to 0; -1 (and nothing stored) when the
    // current value has no index.
    int SelectNext();

protected:
    TItemList items_;
};

class TTrueFalseSelItemIo : public TBasicSelItemIo {
public:
    TTrueFalseSelItemIo(bool* target, TItemList items) : TBasicSelItemIo(std::move(items)), target_(target) {}
    ~TTrueFalseSelItemIo() override;
    int GetIndex() override;
    bool SetIndex(int index) override;

private:
    bool* target_;
};

class TStrokeWidthIo : public TBasicSelItemIo {
public:
    TStrokeWidthIo(quarn::TPenSet* pen, TItemList items) : TBasicSelItemIo(std::move(items)), pen_(pen) {}
    ~TStrokeWidthIo() override;
    int GetIndex() override;
    bool SetIndex(int index) override;

private:
    quarn::TPenSet* pen_;
};

class TStrokeStyleIo : public TBasicSelItemIo {
public:
    TStrokeStyleIo(quarn::TPenSet* pen, TItemList items) : TBasicSelItemIo(std::move(items)), pen_(pen) {}
    ~TStrokeStyleIo() override;
    int GetIndex() override;
    bool SetIndex(int index) override;

private:
    quarn::TPenSet* pen_;
};

class TGaugeTypeIo : public TBasicSelItemIo {
public:
    TGaugeTypeIo(TAxis* axis, TItemList items) : TBasicSelItemIo(std::move(items)), axis_(axis) {}
    ~TGaugeTypeIo() override;
    int GetIndex() override;
    bool SetIndex(int index) override;

private:
    TAxis* axis_;
};

class TTitlePosIo : public TBasicSelItemIo {
public:
    TTitlePosIo(TTitle* title, TItemList items) : TBasicSelItemIo(std::move(items)), title_(title) {}
    ~TTitlePosIo() override;
    int GetIndex() override;
    bool SetIndex(int index) override;

private:
    TTitle* title_;
};

class TLegendPosIo : public TBasicSelItemIo {
public:
    TLegendPosIo(TLegend* legend, TItemList items) : TBasicSelItemIo(std::move(items)), legend_(legend) {}
    ~TLegendPosIo() override;
    int GetIndex() override;
    bool SetIndex(int index) override;

private:
    TLegend* legend_;
};

using TBoolGetter = std::function<bool()>;
using TBoolSetter = std::function<void(bool)>;
using TIntGetter = std::function<int()>;
using TIntSetter = std::function<void(int)>;

class TBasicFuncBoolSelItemIo : public TBasicSelItemIo {
public:
    TBasicFuncBoolSelItemIo(TBoolGetter getter, TBoolSetter setter)
        : getter_(std::move(getter)), setter_(std::move(setter))
    {
    }
    ~TBasicFuncBoolSelItemIo() override;

protected:
    TBoolGetter getter_;
    TBoolSetter setter_;
};

// Index 0 is false, 1 true.
class TFuncFalseTrueSelItemIo : public TBasicFuncBoolSelItemIo {
public:
    using TBasicFuncBoolSelItemIo::TBasicFuncBoolSelItemIo;
    ~TFuncFalseTrueSelItemIo() override;
    int GetIndex() override;
    bool SetIndex(int index) override;
};

class TFuncIntSelItemIo : public TBasicSelItemIo {
public:
    TFuncIntSelItemIo(TIntGetter getter, TIntSetter setter) : getter_(std::move(getter)), setter_(std::move(setter)) {}
    ~TFuncIntSelItemIo() override;
    int GetIndex() override;
    bool SetIndex(int index) override;

private:
    TIntGetter getter_;
    TIntSetter setter_;
};

std::shared_ptr<TTrueFalseSelItemIo> MakeTrueFalseSelItemIo(quarn::param::TParam<bool>& param, TItemList items);
std::shared_ptr<TStrokeWidthIo> MakeStrokeWidthIo(quarn::TPenSet* pen, TItemList items);
std::shared_ptr<TStrokeStyleIo> MakeStrokeStyleIo(quarn::TPenSet* pen, TItemList items);
std::shared_ptr<TGaugeTypeIo> MakeGaugeTypeIo(TAxis* axis, TItemList items);
std::shared_ptr<TTitlePosIo> MakeTitlePosIo(TTitle* title, TItemList items);
std::shared_ptr<TLegendPosIo> MakeLegendPosIo(TLegend* legend, TItemList items);
std::shared_ptr<TFuncFalseTrueSelItemIo> MakeFuncFalseTrueSelItemIo(TBoolGetter getter, TBoolSetter setter);
std::shared_ptr<TFuncIntSelItemIo> MakeFuncIntSelItemIo(TIntGetter getter, TIntSetter setter);

} // namespace quarn::graph
