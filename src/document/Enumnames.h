#pragma once
// Stored names of the document's enumerations. Each enumeration is stored by
// its value names; a text that is none of them (compared exactly, letter case
// included) reads as a fixed fallback value, and a value outside the table is
// written with a fixed fallback name. So no stored text fails a read, except
// under a strict reading (Param.h), where a text outside the table fails it;
// every listed value survives a write and a read.

#include "foundation/Param.h"

#include <QString>
#include <QStringView>
#include <cstdint>

namespace quarn::param::detail {

template <typename E, int N> struct TFallbackNameTable {
    const char16_t* names[N];
    int32_t readFallback;  // the value an unknown text reads as
    int32_t writeFallback; // the value whose name a value outside the table writes

    bool FromText(const QString& text, E& value) const
    {
        for (int i = 0; i < N; ++i) {
            if (text == QStringView(names[i])) {
                value = static_cast<E>(i);
                return true;
            }
        }
        value = static_cast<E>(readFallback);
        return !TStrictReading::Active();
    }
    bool ToText(E value, QString& text) const
    {
        const auto i = static_cast<int32_t>(value);
        text = QString::fromUtf16(names[i >= 0 && i < N ? i : writeFallback]);
        return true;
    }
};

} // namespace quarn::param::detail
