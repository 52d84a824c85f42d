#pragma once
// The name comparison of the tree's walks and of the readers that look
// children up by name.

#include <QString>
#include <cstdint>
#include <cstring>

namespace quarn {

// Exact equality of two element names, as QString's ==. Readers compare
// every child's name with the ones they look for, and the names of one
// section share long prefixes ("岩石土区分_..."): the lengths first, then a
// shared buffer (the parser's names are shared), then the characters from
// the end, where such names differ.
inline bool XmlNamesEqual(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const QChar* const x = a.constData();
    const QChar* const y = b.constData();
    if (x == y)
        return true;
    // Four characters at a time: a name found is compared to its end, and
    // the lookups of one file find some hundreds of names.
    qsizetype i = n;
    while (i >= 4) {
        i -= 4;
        std::uint64_t u;
        std::uint64_t v;
        std::memcpy(&u, x + i, sizeof u);
        std::memcpy(&v, y + i, sizeof v);
        if (u != v)
            return false;
    }
    while (i-- > 0) {
        if (x[i] != y[i])
            return false;
    }
    return true;
}

} // namespace quarn
