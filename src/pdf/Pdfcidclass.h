#pragma once
// How vertical Japanese text sets each UTF-16 code unit: 'v' upright, 'h'
// rotated (set horizontally inside the column). The same for all four CID
// faces except U+FF5E to U+FF60, which the proportional faces set upright.
// Header-only so that the generator of the advance tables uses the same rule.

namespace quarn::pdf::build {

inline char CidCharClass(char16_t c, bool proportional)
{
    struct Range {
        char16_t first, last;
        char kind;
    };
    if (c <= 0x00A0)
        return 'h';
    if (c == 0x00A1)
        return 'h'; // not covered by the table below; rotated like its neighbours
    if (c <= 0x00B7) {
        switch (c) {
        case 0x00A2:
        case 0x00A3:
        case 0x00A7:
        case 0x00A8:
        case 0x00AB:
        case 0x00AC:
        case 0x00AF:
        case 0x00B0:
        case 0x00B1:
        case 0x00B4:
        case 0x00B5:
        case 0x00B6:
        case 0x00B7:
            return 'v';
        default:
            return 'h';
        }
    }
    if (c <= 0x00F7)
        return (c == 0x00BB || c == 0x00D7 || c == 0x00F7) ? 'v' : 'h';
    if (c >= 0xFF5E && c <= 0xFF60)
        return proportional ? 'v' : 'h';
    static constexpr Range ranges[] = {
        {0x00F8, 0x01CC, 'h'}, {0x01CD, 0x01F7, 'v'}, {0x01F8, 0x0390, 'h'}, {0x0391, 0x03A9, 'v'},
        {0x03AA, 0x03B0, 'h'}, {0x03B1, 0x03C9, 'v'}, {0x03CA, 0x040F, 'h'}, {0x0410, 0x0451, 'v'},
        {0x0452, 0x2001, 'h'}, {0x2002, 0x206F, 'v'}, {0x2070, 0x20FF, 'h'}, {0x2100, 0x2152, 'v'},
        {0x2153, 0x215F, 'h'}, {0x2160, 0x2193, 'v'}, {0x2194, 0x21D1, 'h'}, {0x21D2, 0x21E5, 'v'},
        {0x21E6, 0x239A, 'h'}, {0x239B, 0x24FE, 'v'}, {0x24FF, 0x2EFF, 'h'}, {0x2F00, 0xA4FE, 'v'},
        {0xA4FF, 0xF85F, 'h'}, {0xF860, 0xFAFF, 'v'}, {0xFB00, 0xFB04, 'h'}, {0xFB05, 0xFF5D, 'v'},
        {0xFF61, 0xFFDF, 'h'}, {0xFFE0, 0xFFFF, 'v'},
    };
    for (const Range& r : ranges) {
        if (c >= r.first && c <= r.last)
            return r.kind;
    }
    return 'h';
}

} // namespace quarn::pdf::build
