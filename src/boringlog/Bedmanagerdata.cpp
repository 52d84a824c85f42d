#include "boringlog/Bedmanagerdata.h"

namespace quarn {

namespace {

struct LogKindText {
    const char16_t* text;
    int32_t kind;
};

constexpr LogKindText kBefore200[] = {
    {u"岩盤", kLogKindBefore200 | kLogKindAllCore | kLogKindRock},
    {u"土質", kLogKindBefore200 | kLogKindSoil | kLogKindSpt},
    {u"地すべり", kLogKindBefore200 | kLogKindLandslide | kLogKindAllCore},
};

// Both bracket forms stand in the files.
constexpr LogKindText kFrom200[] = {
    {u"岩盤", kLogKindFrom200 | kLogKindAllCore | kLogKindRock},
    {u"土質(オールコア用)", kLogKindFrom200 | kLogKindAllCore | kLogKindSoil},
    {u"土質（オールコア用）", kLogKindFrom200 | kLogKindAllCore | kLogKindSoil},
    {u"土質(標準貫入試験用)", kLogKindFrom200 | kLogKindSpt | kLogKindSoil},
    {u"土質（標準貫入試験用）", kLogKindFrom200 | kLogKindSpt | kLogKindSoil},
    {u"地すべり(オールコア用)", kLogKindFrom200 | kLogKindAllCore | kLogKindLandslide},
    {u"地すべり（オールコア用）", kLogKindFrom200 | kLogKindAllCore | kLogKindLandslide},
    {u"地すべり(標準貫入試験用)", kLogKindFrom200 | kLogKindSpt | kLogKindLandslide},
    {u"地すべり（標準貫入試験用）", kLogKindFrom200 | kLogKindSpt | kLogKindLandslide},
};

} // namespace

int32_t LogKindFromText(const QString& text, int32_t dtdVersion)
{
    if (text == u"その他")
        return kLogKindOther;
    const auto find = [&text](const auto& table) -> int32_t {
        for (const auto& row : table) {
            if (text == QStringView(row.text))
                return row.kind;
        }
        return 0;
    };
    return dtdVersion < 200 ? find(kBefore200) : find(kFrom200);
}

} // namespace quarn
