/*
 * Turns a written soil name into a nine-digit classification code by adding decimal digits to a
 * base code. AnalyzeSoilName rewrites and splits the name, GetSoilBaseCode takes the group and
 * grain grade from the main noun, and ApplySoilAdmixtures adds the digits for the pieces before
 * "混" and "質". The piece lists are shared state: a rule removes the piece it matches, so later
 * rules see only what is left. A tens or units place that is already filled blocks its rule, so
 * the order of the calls decides the result.
 */
#include "boringlog/Soilnamecode.h"

#include "boringlog/Rocksoilname.h"

#include <initializer_list>

namespace quarn {

namespace {

// number is added to the code as it stands, so the tens tables hold multiples of ten and the units
// tables single digits.
struct Word {
    const char16_t* text;
    int32_t number;
};

// Pieces arrive after RewriteSoilName, so only the rewritten forms are listed: 貝殻 is already 貝 and
// サンゴ is 珊.
constexpr Word kGeneralUnits[] = {{u"礫", 1},     {u"砂", 2},     {u"シルト", 3},
                                  {u"粘土", 4},   {u"腐植物", 5}, {u"有機物", 5},
                                  {u"火山灰", 6}, {u"貝", 7},     {u"珊", 8}};
// 礫 and 砂 are absent because coarseGrading expresses them in d5 and d6. 細粒分 has number 0: it
// selects a grading but leaves the units place open for a second piece.
constexpr Word kFineUnits[] = {{u"細粒分", 0}, {u"シルト", 3}, {u"粘土", 4}, {u"腐植物", 5},
                               {u"有機物", 5}, {u"火山灰", 6}, {u"貝", 7},   {u"珊", 8}};
constexpr Word kGeneralTens[] = {{u"礫", 10},   {u"砂", 20},   {u"シルト", 30},
                                 {u"粘土", 40}, {u"有機", 50}, {u"火山灰", 60}};
constexpr Word kFineTens[] = {{u"細粒分", 0}, {u"シルト", 30}, {u"粘土", 40}, {u"有機", 50}, {u"火山灰", 60}};

// The first piece in name order that ends with a listed word wins, whatever the word's place in
// the table. value carries the grading digits that go with the match.
template <size_t N>
bool applyDigitRule(int32_t& code, QStringList& list, const Word (&words)[N], int32_t value, bool tens)
{
    // A filled place is kept: the base 532120050 of 有粘 already has tens digit 5, so no qualifier
    // can add to it.
    if (tens ? code % 100 >= 10 : code % 10 != 0)
        return false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        for (const Word& w : words) {
            if (list[i].endsWith(QString::fromUtf16(w.text))) {
                code += value + w.number;
                list.removeAt(i);
                return true;
            }
        }
    }
    return false;
}

bool generalTens(int32_t& code, TSoilNamePieces& p, int32_t v) { return applyDigitRule(code, p.qualifiers, kGeneralTens, v, true); }
bool generalUnits(int32_t& code, TSoilNamePieces& p, int32_t v) { return applyDigitRule(code, p.admixtures, kGeneralUnits, v, false); }
bool fineTens(int32_t& code, TSoilNamePieces& p, int32_t v) { return applyDigitRule(code, p.qualifiers, kFineTens, v, true); }
bool fineUnits(int32_t& code, TSoilNamePieces& p, int32_t v) { return applyDigitRule(code, p.admixtures, kFineUnits, v, false); }

// Removes the first piece ending with the word; true when there was one.
bool removeFirstEndingWith(QStringList& list, const QString& word)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].endsWith(word)) {
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

// Exactly one of the three amounts is added: c for a fine qualifier, else b for a fine admixture,
// else a. Qualifiers are asked first, so a fine "質" piece decides the grading even when a fine "混"
// piece is present.
void finesOrDefault(int32_t& code, TSoilNamePieces& p, int32_t a, int32_t b, int32_t c)
{
    if (fineTens(code, p, c))
        return;
    if (fineUnits(code, p, b))
        return;
    code += a;
}

// word is the other coarse grain (砂 for gravel, 礫 for sand); its role as qualifier, admixture or
// neither picks the row of grading digits. シルト混細砂 has base 531200300, finds no 礫 and adds 13000 +
// 3, giving 531213303.
void coarseGrading(int32_t& code, TSoilNamePieces& p, const QString& word)
{
    if (removeFirstEndingWith(p.qualifiers, word))
        finesOrDefault(code, p, 21000, 22000, 33000);
    else if (removeFirstEndingWith(p.admixtures, word))
        finesOrDefault(code, p, 12000, 14000, 32000);
    else
        finesOrDefault(code, p, 11000, 13000, 31000);
    // The second pass adds no grading, only a digit still open. 細粒分混シルト混砂 gets 13000 for 細粒分 in
    // the first pass and 3 for シルト here: 531213003.
    finesOrDefault(code, p, 0, 0, 0);
}

void allFourRules(int32_t& code, TSoilNamePieces& p)
{
    generalTens(code, p, 0);
    generalUnits(code, p, 0);
    fineTens(code, p, 0);
    fineUnits(code, p, 0);
}

// Fifth digit from the left of a nine-digit code: 531120000 gives 2.
int32_t digit5(int32_t code)
{
    return (code / 10000) % 10;
}

// "石" at the end: grade (巨 100, 粗 200) or 玉 (10), then the shape
// (円 10, 亜円 20, 亜角 30, 角 40). P is 1-based, the character before "石".
int32_t stoneCode(const QString& noun)
{
    auto at = [&noun](qsizetype p) { return noun.at(p - 1); };
    qsizetype p = noun.size() - 1;
    int32_t code = 510000000;
    int32_t shape = 0;
    if (p > 0) {
        if (at(p) == u'巨') {
            code += 100;
            --p;
        } else if (at(p) == u'粗') {
            code += 200;
            --p;
        } else if (at(p) == u'玉') {
            // 玉 ends the reading, so a shape in front of it adds nothing: 玉石 is 510000010.
            return code + 10;
        }
    }
    // p now stands before any grade character. 亜円巨石 adds 100 for 巨, then finds 円 with 亜 before it
    // and adds 20: 510000120.
    if (p > 0) {
        if (at(p) == u'円')
            shape = (p > 1 && at(p - 1) == u'亜') ? 20 : 10;
        else if (at(p) == u'角')
            shape = (p > 1 && at(p - 1) == u'亜') ? 30 : 40;
    }
    return code + shape;
}

// Characters from a 1-based position, as the bracket forms
// 「シルト（低液性限界）」 and 「火土（II型）」 place them.
bool stretchIs(const QString& noun, qsizetype from, const char16_t* word)
{
    const QString w = QString::fromUtf16(word);
    return noun.mid(from - 1, w.size()) == w;
}

}  // namespace

// Strips the grain grade from the front, then matches the rest against the nouns of each group.
// code is written only on success.
bool GetSoilBaseCode(const QString& mainNoun, int32_t& code)
{
    QString noun = mainNoun;
    if (noun.isEmpty())
        return false;
    int32_t grade = 0;
    const QChar first = noun.at(0);
    if (first == u'中') {
        grade = 200;
    } else if (first == u'粗') {
        grade = 100;
    } else if (first == u'細') {
        grade = 300;
    } else if ((first == u'微' || first == u'極') && noun.size() > 2) {
        if (noun.at(1) != u'細')
            return false;
        // Drops 微 or 極 so that the rest reads like a plain 細 name: 極細砂 becomes 細砂 and loses its 細
        // below.
        noun.remove(0, 1);
        grade = 300;
    }
    if (grade != 0) {
        if (noun.size() == 2) {
            if (noun.at(1) != u'礫' && noun.at(1) != u'砂')
                return false;
            noun.remove(0, 1);
        } else if (noun.size() > 2) {
            // A longer graded noun must have the form 細粒砂. Removing two of at least three
            // characters leaves one or more, so the access to the first character below stays
            // valid.
            if (noun.at(1) != u'粒')
                return false;
            noun.remove(0, 2);
        }
    }

    const qsizetype length = noun.size();
    const QChar c0 = noun.at(0);
    const QChar c1 = length > 1 ? noun.at(1) : QChar();
    int32_t base = 0;
    bool graded = true;
    if (c0 == u'シ') {
        if (!noun.startsWith(QStringLiteral("シルト")))
            return false;
        // The lengths count both brackets: シルト（低液性限界） is 3 + 1 + 5 + 1 = 10 units with 低 at
        // position 5. The bracket characters themselves are not compared, so ASCII and full-width
        // ones both pass.
        if (length == 3)
            base = 532110000;
        else if (length == 10 && stretchIs(noun, 5, u"低液性限界"))
            base = 532111000;
        else if (length == 10 && stretchIs(noun, 5, u"高液性限界"))
            base = 532112000;
        else
            return false;
    } else if (c0 == u'有') {
        if (c1 == u'土')
            base = 532200000;
        else if (c1 == u'粘' && length == 2)
            base = 532120050;
        else if (c1 == u'粘' && length == 9 && stretchIs(noun, 4, u"低液性限界"))
            base = 532201000;
        else if (c1 == u'粘' && length == 9 && stretchIs(noun, 4, u"高液性限界"))
            base = 532202000;
        else if (c1 == u'火')
            base = 532203000;
        else
            return false;
    } else if (c0 == u'火') {
        if (noun == QStringLiteral("火山灰")) {
            base = 540120000;
            // The grade is left out, so 細粒火山灰 also gives exactly 540120000, the value
            // AnalyzeSoilName compares with.
            graded = false;
        } else if (c1 != u'土') {
            return false;
        } else if (length == 2) {
            base = 532300000;
            graded = false;
        } else if (length == 9 && stretchIs(noun, 4, u"低液性限界")) {
            base = 532301000;
        } else if (length == 6 && (stretchIs(noun, 4, u"I型") || stretchIs(noun, 4, u"Ⅰ型"))) {
            base = 532302000;
        } else if (length == 6 && stretchIs(noun, 4, u"Ⅱ型")) {
            base = 532303000;
        } else if (length == 7 && stretchIs(noun, 4, u"II型")) {
            base = 532303000;
        } else {
            return false;
        }
    } else if (c0 == u'砂') {
        if (length == 1)
            base = 531200000;
        else if (length == 2 && c1 == u'礫')
            base = 531120000;
        else if (length == 2 && c1 == u'土')
            base = 531200000;
        else
            return false;
    } else if (c0 == u'礫') {
        if (length == 1 || (length == 2 && c1 == u'土'))
            base = 531100000;
        else
            return false;
    } else if (c0 == u'粘') {
        if (noun == QStringLiteral("粘性土"))
            base = 532100000;
        else if (c1 != u'土')
            return false;
        else if (length == 2)
            base = 532120000;
        else if (length == 9 && stretchIs(noun, 4, u"低液性限界"))
            base = 532121000;
        else if (length == 9 && stretchIs(noun, 4, u"高液性限界"))
            base = 532122000;
        else
            return false;
    } else if (c0 == u'高') {
        if (noun != QStringLiteral("高有土"))
            return false;
        base = 533100000;
    } else {
        return false;
    }
    code = base + (graded ? grade : 0);
    return true;
}

bool ApplySoilAdmixtures(int32_t& code, TSoilNamePieces& pieces)
{
    // Taken before the 玉石 step lowers the code; afterwards 5311 would read 5211 and match no case.
    const int32_t group = code / 100000;
    for (qsizetype i = 0; i < pieces.admixtures.size(); ++i) {
        if (pieces.admixtures[i].endsWith(QStringLiteral("玉石"))) {
            pieces.admixtures.removeAt(i);
            // 玉石 as an admixture moves the code ten million down instead of taking a digit: 玉石混砂礫
            // goes from 531120000 to 521120000.
            code -= 10000000;
            break;
        }
    }
    switch (group) {
    case 5311:
        // d5 = 2 is 砂礫, whose noun already names sand and gravel; only its fine pieces are looked
        // at.
        if (digit5(code) == 2)
            finesOrDefault(code, pieces, 0, 0, 0);
        else
            coarseGrading(code, pieces, QStringLiteral("砂"));
        return true;
    case 5312:
        coarseGrading(code, pieces, QStringLiteral("礫"));
        return true;
    case 5321: {
        // 「粘性土」 (d5 = 0) is a fine soil of its own: no word to remove,
        // but its qualifiers and admixtures still count.
        const int32_t d5 = digit5(code);
        if (d5 != 0 && d5 != 1 && d5 != 2)
            return false;
        if (d5 != 0) {
            const QString word = d5 == 1 ? QStringLiteral("シルト") : QStringLiteral("粘土");
            // The soil's own word must not count as an admixture to itself, so it is taken out
            // before the digit rules run.
            removeFirstEndingWith(pieces.qualifiers, word);
            removeFirstEndingWith(pieces.admixtures, word);
        }
        generalTens(code, pieces, 0);
        generalUnits(code, pieces, 0);
        return true;
    }
    case 5322:
    case 5331:
        // 腐植物 and 有機物 share digit 5, so both are removed here; one left over would mark the
        // organic soil as mixed with organic matter.
        removeFirstEndingWith(pieces.qualifiers, QStringLiteral("有機"));
        removeFirstEndingWith(pieces.admixtures, QStringLiteral("腐植物"));
        removeFirstEndingWith(pieces.admixtures, QStringLiteral("有機物"));
        allFourRules(code, pieces);
        return true;
    case 5323:
        removeFirstEndingWith(pieces.qualifiers, QStringLiteral("火山灰"));
        removeFirstEndingWith(pieces.admixtures, QStringLiteral("火山灰"));
        allFourRules(code, pieces);
        return true;
    default:
        return false;
    }
}

bool AnalyzeSoilName(const QString& name, int32_t& codeType, int32_t& code)
{
    TSoilNamePieces pieces = SplitSoilName(RewriteSoilName(name));
    const QString& noun = pieces.main_noun;
    if (noun.isEmpty())
        return false;
    codeType = 1;
    if (noun.endsWith(u'岩'))
        return false;
    if (noun.endsWith(u'石')) {
        code = stoneCode(noun);
        return true;
    }
    if (!GetSoilBaseCode(noun, code))
        return false;
    // Volcanic ash has no admixture rule; group 5401 would end in the default case and turn this
    // match into a failure.
    if (code == 540120000)
        return true;
    return ApplySoilAdmixtures(code, pieces);
}

}  // namespace quarn
