/*
 * Translates between test codes, integer kinds and short names by searching two constant tables
 * from the top, the first match winning. One table ties a code to its kind and folded kind and is
 * read in both directions; the other ties a short name to a code. They meet only through the code
 * text, so a short name reaches its kind by CodeFromShortName and then KindFromCode.
 */
#include "organize/Testcodes.h"

#include <array>

namespace organize {

namespace {

struct TCodeKind {
    const char16_t* code;
    int32_t kind;
    // Has to be a kind with an entry of its own, so that it can be turned back into a code: B0522
    // has kind 24 and folds to 23, which CodeOfKind gives as B0521.
    int32_t folded;
};

// The order in which codes are compared. "B1421" is the borehole loading
// test's code before it became "B1531" (sheets of versions 02 and 03): the
// same kind, after it, so that the kind's code stays the current one.
constexpr std::array<TCodeKind, 41> kCodes{{
    {u"A1202", 2, 2},   {u"A1203", 3, 3},   {u"A1204", 4, 4},   {u"B0132", 5, 4},   {u"A1223", 6, 6},
    {u"A1205", 7, 7},   {u"B0142", 8, 7},   {u"A1209", 9, 9},   {u"B0151", 10, 10}, {u"A1224", 11, 11},
    {u"A1225", 12, 12}, {u"B0211", 13, 13}, {u"B0212", 14, 13}, {u"A1226", 15, 15}, {u"B0231", 16, 16},
    {u"B0241", 17, 17}, {u"B0051", 18, 18}, {u"A1218", 19, 19}, {u"A1217", 20, 20}, {u"A1227", 21, 20},
    {u"A1216", 22, 22}, {u"B0521", 23, 23}, {u"B0522", 24, 23}, {u"B0523", 25, 23}, {u"B0524", 26, 23},
    {u"B0525", 27, 23}, {u"B0526", 28, 23}, {u"B0527", 29, 23}, {u"B0560", 30, 30}, {u"B0561", 31, 30},
    {u"B0551", 32, 30}, {u"A1210", 33, 33}, {u"A1228", 34, 34}, {u"A1211", 35, 35}, {u"A1219", 36, 36},
    {u"B1122", 37, 37}, {u"B1323", 38, 38}, {u"B1531", 42, 42}, {u"B1421", 42, 42}, {u"B1314", 45, 45},
    {u"B1521", 52, 52},
}};

struct TShortName {
    const char16_t* name;
    const char16_t* code;
    // False only keeps a name out of the two offered lists; CodeFromShortName still resolves it.
    // The codes of those names have no entry in kCodes, so KindFromCode gives 1 for them.
    bool offered;
};

// The offered names first, in the order the add-test-sheet dialog lists them.
constexpr std::array<TShortName, 38> kShortNames{{
    {u"密度", u"A1202", true},
    {u"含水比", u"A1203", true},
    {u"粒度", u"A1204", true},
    {u"細粒分含有率", u"A1223", true},
    {u"液塑性", u"A1205", true},
    {u"収縮定数", u"A1209", true},
    {u"保水性", u"B0151", true},
    {u"最小最大密度", u"A1224", true},
    {u"湿潤密度試験", u"A1225", true},
    {u"pH/電気伝導率", u"B0211", true},
    {u"強熱減量", u"A1226", true},
    {u"有機炭素", u"B0231", true},
    {u"水溶性成分", u"B0241", true},
    {u"工学的分類", u"B0051", true},
    {u"室内透水", u"A1218", true},
    {u"圧密", u"A1217", true},
    {u"一軸圧縮", u"A1216", true},
    {u"三軸圧縮", u"B0521", true},
    {u"せん断", u"B0560", true},
    {u"締固め", u"A1210", true},
    {u"室内コーン", u"A1228", true},
    {u"室内CBR", u"A1211", true},
    {u"標準貫入試験", u"A1219", true},
    {u"PS検層", u"B1122", true},
    {u"ルジオン", u"B1323", true},
    {u"孔内載荷", u"B1531", true},
    {u"現場透水", u"B1314", true},
    {u"平板載荷", u"B1521", true},
    {u"機械式コーン貫入(オランダ式)", u"A1220", false},
    {u"スウェーデン", u"A1221", false},
    {u"原位置ベーン", u"B1411", false},
    {u"ポータブルコーン", u"B1431", false},
    {u"簡易コーン", u"B1433", false},
    {u"締固め土透水", u"B1316", false},
    {u"地下水流動検層", u"B1317", false},
    {u"道路平板載荷", u"A1215", false},
    {u"現場CBR", u"A1222", false},
    {u"現場密度", u"A1214", false},
}};

} // namespace

int32_t KindFromCode(const QString& code)
{
    // Only outer whitespace is dropped: " b1421 " gives 42, while a space inside the code leaves
    // it unknown.
    const QString key = code.trimmed().toUpper();
    for (const auto& entry : kCodes) {
        if (key == QStringView(entry.code))
            return entry.kind;
    }
    return UnknownTestKind;
}

bool IsKnownCode(const QString& code)
{
    return KindFromCode(code) != UnknownTestKind;
}

int32_t FoldedKind(int32_t kind)
{
    for (const auto& entry : kCodes) {
        if (entry.kind == kind)
            return entry.folded;
    }
    return kind;
}

QString CodeOfKind(int32_t kind)
{
    // The way back is not exact for kind 42: B1421 goes in through KindFromCode and B1531 comes
    // out here.
    for (const auto& entry : kCodes) {
        if (entry.kind == kind)
            return QString::fromUtf16(entry.code);
    }
    return QString();
}

QString CodeFromShortName(const QString& name)
{
    for (const auto& entry : kShortNames) {
        if (name == QStringView(entry.name))
            return QString::fromUtf16(entry.code);
    }
    return QString();
}

const QStringList& OfferedShortNames()
{
    // Built on the first call and shared by reference from then on.
    static const QStringList names = [] {
        QStringList list;
        for (const auto& entry : kShortNames) {
            if (entry.offered)
                list.append(QString::fromUtf16(entry.name));
        }
        return list;
    }();
    return names;
}

const QStringList& OfferedCodes()
{
    // Same table and same filter as in OfferedShortNames, so equal positions belong together:
    // position 1 holds 含水比 there and A1203 here. Changing one filter alone would pair names with
    // wrong codes.
    static const QStringList codes = [] {
        QStringList list;
        for (const auto& entry : kShortNames) {
            if (entry.offered)
                list.append(QString::fromUtf16(entry.code));
        }
        return list;
    }();
    return codes;
}

} // namespace organize
