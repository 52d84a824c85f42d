#pragma once
// The three enumerations of the standard penetration test graph setting and
// their stored names. An unknown name read leaves the value and succeeds (and
// fails under a strict reading, Param.h); a value without a name is written
// with the first name of its table.

#include "foundation/Param.h"

#include <QString>
#include <cstdint>

enum class ecSPT60Line : int32_t { ssl60 = 0, just50 = 1, over50 = 2, ssl50 = 3 };
enum class ecSPTOver50 : int32_t { normal = 0, fixed = 1, limit = 2 };
enum class ecSPTArrow : int32_t { none = 0, inside = 1, outside = 2 };

namespace quarn::param {

namespace detail {

template <typename E, int N> struct TNameTable {
    const char16_t* names[N];
    int unnamed; // the index whose name a value without a name is written as

    bool FromText(const QString& text, E& value) const
    {
        for (int i = 0; i < N; ++i) {
            if (text == QStringView(names[i])) {
                value = static_cast<E>(i);
                return true;
            }
        }
        return !TStrictReading::Active(); // an unknown name keeps the value
    }
    bool ToText(E value, QString& text) const
    {
        const auto i = static_cast<int32_t>(value);
        text = QString::fromUtf16(names[i >= 0 && i < N ? i : unnamed]);
        return true;
    }
};

} // namespace detail

template <> struct TSetParamFuncObject<ecSPT60Line, QString> {
    static constexpr detail::TNameTable<ecSPT60Line, 4> table{{u"ssl60", u"just50", u"over50", u"ssl50"}, 0};
    bool FromText(const QString& text, ecSPT60Line& value) const { return table.FromText(text, value); }
    bool ToText(ecSPT60Line value, QString& text) const { return table.ToText(value, text); }
};

template <> struct TSetParamFuncObject<ecSPTOver50, QString> {
    static constexpr detail::TNameTable<ecSPTOver50, 3> table{{u"normal", u"fixed", u"limit"}, 0};
    bool FromText(const QString& text, ecSPTOver50& value) const { return table.FromText(text, value); }
    bool ToText(ecSPTOver50 value, QString& text) const { return table.ToText(value, text); }
};

template <> struct TSetParamFuncObject<ecSPTArrow, QString> {
    static constexpr detail::TNameTable<ecSPTArrow, 3> table{{u"none", u"inside", u"outside"}, 2};
    bool FromText(const QString& text, ecSPTArrow& value) const { return table.FromText(text, value); }
    bool ToText(ecSPTArrow value, QString& text) const { return table.ToText(value, text); }
};

} // namespace quarn::param
