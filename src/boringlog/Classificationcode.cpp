/*
 * Converts between the short codes of the older formats and the nine-digit codes of a rock-class
 * entry. On the way in, a table row supplies a base code, the remaining digits of a geology or
 * soil code become an addend, and the result is stored in the entry member that the row's code
 * type selects. On the way back, the rock-class and soil-group tables are searched by nine-digit
 * code first, and what they don't list is taken apart by numeric range. The two directions mirror
 * each other, so a change to an addend usually needs its counterpart in
 * NineDigitToSoilRockTypeCode. Several short codes share one nine-digit code, so not every code
 * survives a round trip.
 */
#include "boringlog/Classificationcode.h"

#include "boringlog/Rocksoil.h"

namespace quarn {

namespace {

// ConvertGeologyCode doesn't read the code type of these rows but keeps its preset 1, so a row of
// another type added here would still be stored in Rock.
constexpr TCodeConversionRow kGeologyCodes[] = {
    {2, 531100000, 1}, {1, 531111000, 1}, {4, 531200000, 1}, {3, 531211000, 1}, {6, 532100000, 1},
    {5, 532110000, 1}, {7, 532200000, 1}, {8, 532300000, 1}, {9, 533100000, 1},
};

// These codes convert whole, with no digits added. 0 is a listed key, so a delivered 0 is a real
// code and must not be treated as absent.
constexpr TCodeConversionRow kGeologySmallCodes[] = {
    {2, 534110100, 1},  {1, 599200002, 2},  {0, 599200003, 2},  {10, 540130000, 1}, {20, 540131000, 1},
    {30, 540140000, 1}, {40, 540120000, 1}, {50, 540121000, 1}, {60, 540122000, 1}, {70, 540111000, 1},
    {91, 999010002, 1}, {92, 999010003, 1}, {93, 999010004, 1}, {94, 510000010, 1},
};

// Row order matters on the way back: groups 98 and 99 share 599100002, so 9900 converts to it and
// returns as 9800.
constexpr TCodeConversionRow kSoilGroupCodes[] = {
    {10, 531100000, 1}, {11, 531111000, 1}, {12, 531111100, 1}, {13, 531111200, 1}, {14, 531111300, 1},
    {15, 531120000, 1}, {20, 531200000, 1}, {21, 531211000, 1}, {22, 531211100, 1}, {23, 531211200, 1},
    {24, 531211300, 1}, {30, 532100000, 1}, {31, 532110000, 1}, {32, 532120000, 1}, {40, 532200000, 1},
    {50, 532300000, 1}, {60, 533100000, 1}, {61, 533101000, 1}, {62, 533102000, 1}, {71, 999010002, 1},
    {72, 999010003, 1}, {73, 999010004, 1}, {74, 510000010, 1}, {81, 540130000, 1}, {82, 540131000, 1},
    {83, 540140000, 1}, {84, 540120000, 1}, {85, 540121000, 1}, {86, 540122000, 1}, {87, 540111000, 1},
    {91, 534110100, 1}, {92, 534120100, 1}, {93, 534110200, 1}, {94, 599200001, 2}, {95, 599200002, 2},
    {96, 599200003, 2}, {97, 999010001, 1}, {98, 599100002, 1}, {99, 599100002, 1},
};

// The Japanese name of each rock class is given for reading only.
constexpr TCodeConversionRow kRockClasses[] = {
    {11010, 531111000, 1},  // 角礫
    {11020, 532100000, 1},  // 泥
    {12010, 210000000, 2},  // 火山砕屑物
    {12020, 221010400, 2},  // 火山礫
    {12030, 221010500, 2},  // 火山岩塊
    {12040, 221016500, 2},  // 火山弾
    {13010, 599200004, 2},  // 崩積土
    {13020, 111000000, 2},  // 崖錐堆積物
    {13030, 100000400, 2},  // 段丘堆積物
    {13040, 126100000, 2},  // 河床堆積物
    {13050, 126300000, 2},  // 氾濫原堆積物
    {13060, 121000000, 2},  // 扇状地堆積物
    {13070, 128000000, 2},  // 湖成堆積物
    {13080, 100064000, 2},  // 泥流堆積物
    {13090, 100063000, 2},  // 土石流堆積物
    {14010, 222100030, 2},  // 火砕流堆積物
    {14020, 222100330, 2},  // 火山灰流堆積物
    {14030, 222104030, 2},  // 軽石流堆積物
    {14040, 222105030, 2},  // スコリア流堆積物
    {14050, 222103030, 2},  // 火山岩塊火山灰流堆積物
    {14060, 221100010, 2},  // 火砕降下堆積物
    {14070, 221100310, 2},  // 火山灰降下堆積物
    {14080, 221104410, 2},  // 軽石降下堆積物
    {14090, 221105410, 2},  // スコリア降下堆積物
    {20010, 111101002, 1},  // 礫岩
    {20020, 111200002, 1},  // 砂岩
    {20030, 111400002, 1},  // シルト岩
    {20040, 111300002, 1},  // 泥岩
    {20050, 111300012, 1},  // 頁岩
    {20060, 312010000, 3},  // 粘板岩
    {20070, 111102002, 1},  // 角礫岩
    {20080, 199100001, 1},  // 砂質岩
    {20090, 199100002, 1},  // アルコース
    {20100, 114200002, 1},  // ワッケ
    {20110, 199100003, 1},  // グレイワッケ
    {20120, 199100004, 1},  // 泥質岩
    {20130, 121100002, 1},  // 石灰岩
    {20140, 121500002, 1},  // ドロマイト
    {20150, 131000002, 1},  // チャート
    {20160, 172300002, 1},  // 石炭
    {20170, 999999999, 1},  // 混在岩
    {31010, 221151000, 1},  // 玄武岩
    {31020, 221225300, 1},  // 粗面玄武岩
    {31030, 221151000, 1},  // 霞石玄武岩
    {31040, 221174000, 1},  // ベイサナイト
    {31050, 221141000, 1},  // 安山岩
    {31060, 221225500, 1},  // 粗面安山岩
    {31070, 221227101, 1},  // ネフェリナイト
    {31080, 221121000, 1},  // デイサイト
    {31090, 221135000, 1},  // 粗面岩
    {31100, 221161000, 1},  // フォノライト
    {31110, 221112000, 1},  // 流紋岩
    {31120, 312023000, 3},  // 緑色岩
    {31130, 999999999, 3},  // 輝緑凝灰岩
    {32010, 219125500, 1},  // 斑れい岩
    {32020, 219111000, 1},  // かんらん岩
    {32030, 219112000, 1},  // 輝岩
    {32040, 219113000, 1},  // 角閃石岩
    {32050, 219111100, 1},  // ダナイト
    {32060, 312140000, 3},  // 蛇紋岩
    {32070, 219124500, 1},  // 閃緑岩
    {32080, 219124400, 1},  // 石英閃緑岩
    {32090, 219122600, 1},  // トーナル岩
    {32100, 219122500, 1},  // 花崗閃緑岩
    {32110, 219122200, 1},  // 花崗岩
    {32120, 219123500, 1},  // 閃長岩
    {33010, 219125503, 1},  // ドレライト
    {33020, 219125503, 1},  // 輝緑岩
    {33030, 299100008, 1},  // ひん岩
    {33040, 299100002, 1},  // 石英斑岩
    {33050, 299100003, 1},  // 花崗斑岩
    {33060, 299100004, 1},  // 文象斑岩
    {33070, 299100010, 1},  // 珪長岩
    {34010, 299100005, 1},  // アプライト
    {34020, 299100009, 1},  // ペグマタイト
    {41010, 240100030, 2},  // ブロック溶岩
    {41020, 240100020, 2},  // アア溶岩
    {41030, 240100010, 2},  // パホイホイ溶岩
    {41040, 240100034, 2},  // 溶岩ドーム
    {41050, 240200013, 2},  // 枕状溶岩
    {41060, 240100003, 2},  // 溶岩ローブ
    {41070, 240100035, 2},  // 流動角礫岩
    {41080, 240100025, 2},  // クリンカー
    {41090, 999999999, 2},  // 溶岩餅
    {41100, 999999999, 2},  // 自破砕溶岩
    {42010, 220020000, 2},  // 火山砕屑岩
    {42020, 220020000, 2},  // 火砕岩
    {42030, 221020300, 2},  // 凝灰岩
    {42040, 222020400, 2},  // 火山礫凝灰岩
    {42050, 221020400, 2},  // 火山礫岩
    {42060, 222020600, 2},  // 凝灰角礫岩
    {42070, 210020600, 2},  // 火山角礫岩
    {42080, 220006000, 2},  // アグロメレート
    {42090, 220035000, 2},  // アグルチネート
    {42100, 222020600, 2},  // 溶結凝灰岩
    {42110, 221024300, 2},  // 軽石質凝灰岩
    {42120, 221025300, 2},  // スコリア質凝灰岩
    {42130, 240210035, 2},  // ハイアロクラスタイト
    {50010, 312030000, 3},  // ホルンフェルス
    {50020, 312020000, 3},  // 千枚岩
    {50030, 311010000, 3},  // 泥質片岩
    {50040, 312060000, 3},  // 黒色片岩
    {50050, 311010000, 3},  // 砂質片岩
    {50060, 312070000, 3},  // 緑色片岩
    {50070, 312050000, 3},  // 石英片岩
    {50080, 311010000, 3},  // 石灰質片岩
    {50090, 312080000, 3},  // 角閃岩
    {50100, 311020000, 3},  // 片麻岩
    {50110, 312120000, 3},  // 大理石
    {60010, 999030002, 1},  // 石英脈
    {60020, 999030005, 1},  // 方解石脈
    {60030, 999030003, 1},  // 沸石脈
    {99999, 999999999, 1},  // その他
};

// The result points into the constant table itself, so it stays valid after the call; null means
// that no row has the key.
const TCodeConversionRow* findByKey(std::span<const TCodeConversionRow> table, int32_t key)
{
    for (const TCodeConversionRow& row : table) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

// Stores the converted code with status 0; a code type outside 1 to 4
// stores nothing.
void storeCode(TRockClass& entry, int32_t codeType, int32_t code)
{
    if (TSInt* target = RockClassCode(entry, codeType))
        *target = TSInt(code, 0);
}

// The first code-type-1 row of the soil groups with that code: key x 100.
int32_t soilGroupKeyOf(int32_t code)
{
    // The type check keeps Form codes such as 599200001 out of a search made for a Rock code.
    for (const TCodeConversionRow& row : kSoilGroupCodes) {
        if (row.codeType == 1 && row.code == code)
            return row.key * 100;
    }
    return -1;
}

// Shared by the gravel and sand families: the grading digits of d < 20000
// after it was lowered by 10000, or of 30000 <= d < 40000 after it was
// lowered by 30000.
void gradingAddends(int32_t d, int32_t t, int32_t u, int32_t fineUnits, int32_t& r, int32_t& o)
{
    // Leaves r and o as they are, so the caller must have set both to 0.
    if (d < 1000)
        return;
    r = t;
    o = u;
    if (d < 2000)
        return;
    // fineUnits is the short-code units digit that SoilCodeToNineDigit turned into an extra 1000:
    // 3 for gravel (1103 gives 531112000), 2 for sand (2102 gives 531212000). A u of 1 is the mark
    // of a 52x code and has to survive.
    if (d < 3000)
        o = u == 1 ? u : fineUnits;
    else if (d < 5000)
        o = (u == 1 || u >= 3) ? u : 0;
}

}  // namespace

// The spans view constant tables that live as long as the program, so callers may keep them.
std::span<const TCodeConversionRow> GeologyCodeTable() { return kGeologyCodes; }
std::span<const TCodeConversionRow> GeologySmallCodeTable() { return kGeologySmallCodes; }
std::span<const TCodeConversionRow> SoilGroupCodeTable() { return kSoilGroupCodes; }
std::span<const TCodeConversionRow> RockClassConversionTable() { return kRockClasses; }

// The pointer leads into the entry itself: writing through it changes the entry, and it is valid
// only as long as the entry is.
TSInt* RockClassCode(TRockClass& entry, int32_t codeType)
{
    switch (codeType) {
    case 1:
        return &entry.Rock;
    case 2:
        return &entry.Form;
    case 3:
        return &entry.MRock;
    case 4:
        return &entry.MForm;
    default:
        return nullptr;
    }
}

const TSInt* RockClassCode(const TRockClass& entry, int32_t codeType)
{
    // The cast only lets both overloads share one switch; nothing is written here and the result
    // is const again.
    return RockClassCode(const_cast<TRockClass&>(entry), codeType);
}

bool ConvertGeologyCode(TRockClass& entry, TSInt& delivered, int32_t& codeType)
{
    // A code without value needs no test of its own: its large negative number gives a g that no
    // row has, and it ends with status 1.
    const int32_t c = delivered.GetRawValue();
    codeType = 1;
    const int32_t g = c / 100;
    int32_t code = 0;
    bool found = false;
    if (g != 0) {
        if (const TCodeConversionRow* row = findByKey(kGeologyCodes, g)) {
            found = true;
            code = row->code;
            const int32_t t = (c % 100) / 10;
            const int32_t u = c % 10;
            // With units digit 1 the tens digit is ignored: 201 and 231 both give 531100000, and
            // in group 1 the result is 521111000.
            if (u != 1) {
                // Tens digits 2 to 9 count as 3 to 10; a units digit 0
                // lowers the code by one (200 gives 531099999).
                const int32_t tens = t > 1 ? t + 1 : t;
                // 312 gives 531211000 + 10 + 1 = 531211011; 352 counts its tens digit as 6 and
                // gives 531211061.
                code += 10 * tens + (u - 1);
            } else if (g == 1) {
                code = 521111000;
            }
        }
    } else if (const TCodeConversionRow* row = findByKey(kGeologySmallCodes, c)) {
        found = true;
        code = row->code;
        codeType = row->codeType;
    }
    if (!found) {
        delivered.Status = 1;
        return false;
    }
    storeCode(entry, codeType, code);
    return true;
}

// Splits the code into group g, tens digit t and units digit u, then adds to the group's base code
// an addend whose rule depends on the group.
int32_t SoilCodeToNineDigit(int32_t c, int32_t& codeType)
{
    codeType = 1;
    const int32_t g = c / 100;
    const TCodeConversionRow* row = findByKey(kSoilGroupCodes, g);
    // An unknown group is no code at all: adding the digits to 999999999
    // would make a number of ten digits out of it.
    if (!row)
        return UnidentifiedRockCode;
    codeType = row->codeType;
    const int32_t r = row->code;
    const int32_t t = (c % 100) / 10;
    int32_t u = c % 10;
    int32_t s = 0;
    // Units digit 1 is a mark, not a count: it lowers the result by 10000000, so 1101 gives
    // 521111000 instead of 531111000. Higher digits move down by one to close the gap, so u below
    // is the delivered digit less one.
    if (u == 1) {
        u = 0;
        s = 10000000;
    } else if (u > 0) {
        u -= 1;
    }
    int32_t addend = 0;
    // Branch order matters: tens digits from 3 up must be caught before the plain u == 2 case,
    // which would match them too. 1120 gives 531121000, 1103 gives 531112000, 1104 gives 531113003
    // and 1133 gives 531132030.
    if (g <= 14) {
        if (g != 10 && t == 2 && u == 0)
            addend = 10000;
        else if (t >= 3)
            addend = 10 * t + 20000 + (u == 2 ? 1000 : u);
        else if (t != 2 && u == 2)
            addend = 10 * t + 1000;
        else if (u >= 3)
            addend = t == 2 ? 11000 + u : 10 * t + 2000 + u;
        else
            addend = 10 * t + u;
    } else if (g == 15) {
        // 1520 gives 531121000, the same code as 1120, and the way back answers 1120.
        addend = t == 2 ? 1000 + u + (u >= 3 ? 1000 : 0) : 10 * t + u;
    } else if (g <= 24) {
        // Here u == 1 (delivered digit 2) raises the thousands digit, where the gravel groups use
        // u == 2. Tens digit 1 moves to the ten-thousands: 2110 gives 531221000.
        if (t == 1)
            addend = 10000 + u + (u >= 3 ? 1000 : 0);
        else if (t >= 3)
            addend = 10 * t + 20000 + (u == 1 ? 1000 : u);
        else if (u >= 3)
            addend = 10 * t + 2000 + u;
        else
            addend = 10 * t + (u == 1 ? 1000 : u);
    } else if (g <= 62) {
        // Groups above 62 get no addend, so their tens digit is lost: 8250 gives 540131000, as
        // 8200 does.
        addend = 10 * t + u;
    }
    return r + addend - s;
}

int32_t RockClassToNineDigit(int32_t c, int32_t& codeType)
{
    if (const TCodeConversionRow* row = findByKey(kRockClasses, c)) {
        codeType = row->codeType;
        return row->code;
    }
    codeType = 1;
    return UnidentifiedRockCode;
}

bool ConvertSoilRockTypeCode(TRockClass& entry, TSInt& delivered, int32_t& codeType)
{
    const int32_t c = delivered.GetRawValue();
    // A code without value is a large negative number: a rock-class code
    // that no row has.
    const int32_t code = c / 10000 != 0 ? RockClassToNineDigit(c, codeType) : SoilCodeToNineDigit(c, codeType);
    // This also catches listed classes whose row holds 999999999: 41090 is rejected like an
    // unknown class, although codeType is then 2.
    if (code == UnidentifiedRockCode) {
        delivered.Status = 1;
        return false;
    }
    storeCode(entry, codeType, code);
    return true;
}

int32_t FindSoilGroupCode(int32_t codeType, const TRockClass& entry)
{
    // This range check is also what guarantees a non-null result from RockClassCode below. Types 3
    // and 4 pass it, but no soil-group row has them, so only Form can match, giving 9400, 9500 or
    // 9600.
    if (codeType < 2 || codeType > 4)
        return -1;
    const int32_t v = RockClassCode(entry, codeType)->GetRawValue();
    for (const TCodeConversionRow& row : kSoilGroupCodes) {
        if (row.codeType == codeType && row.code == v)
            return row.key * 100;
    }
    return -1;
}

// Works from the most specific match to the least: an exact rock-class row, then the soil groups
// of the other three codes, then the numeric range of Rock. Each stage relies on the earlier ones
// having returned.
int32_t NineDigitToSoilRockTypeCode(const TRockClass& entry, bool soilCodeOption)
{
    // The row's own type selects the member to compare, so table order decides between members as
    // well as between equal codes: 221151000 in Rock gives 31010, not 31030.
    for (size_t i = 0; i < std::size(kRockClasses); ++i) {
        const TCodeConversionRow& row = kRockClasses[i];
        const TSInt* code = RockClassCode(entry, row.codeType);
        if (!code || code->GetRawValue() != row.code)
            continue;
        // The option is tied to row positions 0 and 1; a row inserted ahead of them would give the
        // soil codes to the wrong classes.
        if (soilCodeOption && i == 0)
            return 1100;
        if (soilCodeOption && i == 1)
            return 3000;
        return row.key;
    }
    int32_t e = entry.Rock.GetRawValue();
    // Tested ahead of the soil groups so that this Rock code wins over a listed Form code.
    if (e == 521111000)
        return 1101;
    for (int32_t type = 2; type <= 4; ++type) {
        const int32_t soil = FindSoilGroupCode(type, entry);
        if (soil != -1)
            return soil;
    }

    // A Rock without value is negative and ends here too, so the digits cut out below are never
    // negative.
    if (e < 510000000)
        return 99999;
    if (e < 520000000)
        return 7400;
    int32_t h = (e / 100) % 10;
    int32_t t = (e / 10) % 10;
    int32_t u = e % 10;
    if (h > 3)
        h = 0;
    if (t > 6)
        t = 0;
    if (u > 7)
        u = 0;
    // Undoes the shift of SoilCodeToNineDigit: a stored 2 was units digit 3. This leaves 1 free to
    // mark a 52x code.
    if (u > 0)
        u += 1;
    t *= 10;
    int32_t f = e / 100 * 100;
    int32_t r = 0;
    int32_t o = 0;
    if (e < 530000000) {
        // A 52x code is the 53x code with one digit lowered: convert that
        // and mark it by the units digit.
        e += 10000000;
        f += 10000000;
        u = 1;
    }

    if (f < 531200000) {
        int32_t d = f - 531100000;
        if (d < 0)
            return 99999;
        // The gravel family drops tens digit 1 and units digit 2, so 531111011, made from 1112,
        // comes back as 1100.
        if (t == 10)
            t = 0;
        if (u == 2)
            u = 0;
        if (d < 10000)
            return 1000 + t + u;
        // The hundreds digit picks the group: 531111200 has h = 2 and belongs to 1300.
        const int32_t b = 1100 + 100 * h;
        if (d < 20000) {
            gradingAddends(d - 10000, t, u, 3, r, o);
            return b + r + o;
        }
        if (d < 30000) {
            // Undoes the tens digit 2 that was moved to the ten-thousands: 531121000 gives 1120.
            if (d >= 21000 && d <= 23000)
                return 1120 + 100 * h + u;
            return 1500 + 100 * h + t + u;
        }
        if (d < 40000) {
            d -= 30000;
            o = u;
            // SoilCodeToNineDigit reaches this range only from tens digits of 3 or more, so a
            // smaller one is dropped. 531132030 keeps 30 and gets units digit 3 from its
            // thousands, giving 1133.
            r = t >= 30 ? t : 0;
            if (d >= 2000 && d < 3000)
                o = 3;
            return b + r + o;
        }
        return b;
    }
    if (f < 531300000) {
        int32_t d = f - 531200000;
        if (d < 10000)
            return 2000 + t + u;
        const int32_t b = 2100 + 100 * h;
        if (d < 20000) {
            gradingAddends(d - 10000, t, u, 2, r, o);
        } else if (d < 30000) {
            // The ten-thousands digit stands for tens digit 1 here, whatever t holds.
            r = 10;
        } else if (d < 40000) {
            d -= 30000;
            o = u;
            r = t >= 30 ? t : 0;
            if (d >= 2000 && d < 3000)
                o = 2;
        }
        // Restores the 52x mark where the branch above left it out: 521221000 becomes 531221000
        // with u = 1 and gives 2111 instead of 2110.
        if (o == 0 && u == 1)
            o = 1;
        return b + r + o;
    }
    if (f < 532000000)
        return 99999;
    // Groups 30 to 50 carry their digits unchanged apart from the units shift: 532110011 gives
    // 3100 + 10 + 2 = 3112.
    if (f < 532400000) {
        int32_t d = f - 532000000;
        if (d < 100000)
            return 99999;
        if (d < 200000) {
            d -= 100000;
            if (d < 10000)
                return 3000;
            if (d < 20000)
                return 3100 + t + u;
            if (d < 30000)
                return 3200 + t + u;
            return 3000;
        }
        if (d < 300000) {
            d -= 200000;
            if (d < 1000)
                return 4000 + t + u;
            // No soil code converts into this range: 3250 itself gives 532120050.
            if (d < 3000)
                return 3250 + u;
            return 4000 + t + u;
        }
        return 5000 + t + u;
    }
    if (f < 533000000)
        return 99999;
    if (f < 533103000) {
        f -= 1000 * h;
        // f has lost its last two digits, so it can equal a group's base code: 533101012 finds
        // 6100 and gives 6113.
        const int32_t key = soilGroupKeyOf(f);
        return key < 0 ? 99999 : key + t + u;
    }
    if (f < 540000000)
        return 99999;
    // The whole code is compared, not f, because these groups carry no digits and some of their
    // codes end in non-zero digits, such as 599100002.
    const int32_t key = soilGroupKeyOf(e);
    return key < 0 ? 99999 : key;
}

}  // namespace quarn
