// The words of a layer name that the hatch builder can draw over a hatch:
// admixtures in front of 混 and まじり (mixed with) and of 質 (a quality), the
// weathering grade, pumice and a tuffaceous character. Words are compared
// character by character with no normalisation. Everything here reports
// nothing while analyzeName is off.

#include "boringlog/draw/Borhachif.h"

namespace quarn::draw {

namespace {

// The last character of the remaining text picks a row, and first and second are then tested as
// whole endings. A match sets the flag at index: text ending in 貝殻 is found through 殻 and sets
// flag 7.
struct TWordRow {
    char16_t last;
    const char16_t* first;
    const char16_t* second; // nullptr: none
    int index;
};

// Each last character occurs once, because mixtureRow stops at the first hit and a second row with
// the same key would never be reached. Words that end alike have to share a row through second,
// and with it one index, as 有機物 and 腐植物 do.
constexpr TWordRow kMixtureWords[] = {
    {u'き', u"れき", nullptr, 1},   {u'ご', u"さんご", nullptr, 7},   {u'キ', u"レキ", nullptr, 1},
    {u'ゴ', u"サンゴ", nullptr, 7}, {u'ト', u"シルト", nullptr, 3},   {u'ラ', u"貝ガラ", nullptr, 7},
    {u'土', u"粘土", nullptr, 4},   {u'殻', u"貝殻", nullptr, 7},     {u'灰', u"火山灰", nullptr, 6},
    {u'炭', u"泥炭", nullptr, 5},   {u'物', u"有機物", u"腐植物", 5}, {u'瑚', u"珊瑚", nullptr, 7},
    {u'石', u"玉石", nullptr, 0},   {u'砂', u"砂", nullptr, 2},       {u'礫', u"礫", nullptr, 1},
    {u'質', u"有機質", nullptr, 5},
};

struct TQualityRow {
    char16_t last;
    const char16_t* word;
    int index;
    bool ashExclusions; // not for the volcanic-ash rock codes below
};

// These words count only directly in front of 質. Words further left in the same chain are looked
// up in kMixtureWords.
constexpr TQualityRow kQualityWords[] = {
    {u'き', u"れき", 1, false},  {u'キ', u"レキ", 1, false}, {u'ト', u"シルト", 3, false}, {u'土', u"粘土", 4, false},
    {u'灰', u"火山灰", 6, true}, {u'砂', u"砂", 2, false},   {u'礫', u"礫", 1, false},
};

const TWordRow* mixtureRow(QChar last)
{
    for (const TWordRow& row : kMixtureWords) {
        if (row.last == last.unicode())
            return &row;
    }
    return nullptr;
}

const TQualityRow* qualityRow(QChar last)
{
    for (const TQualityRow& row : kQualityWords) {
        if (row.last == last.unicode())
            return &row;
    }
    return nullptr;
}

// Both ranges are half open: 522300000 is excluded for ash, 522400000 is not.
bool excludedForAsh(int32_t rockCode)
{
    return (rockCode >= 522300000 && rockCode < 522400000) || (rockCode >= 532300000 && rockCode < 532400000);
}

// nullptr becomes an empty string, which the matching code skips. The skip matters because every
// text ends with the empty string.
QString word(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// The leading digit of a nine-digit code decides: 500000000 to 599999999 are soils. A code without
// a value is not a soil.
bool isSoilCode(int32_t code)
{
    return !IsNoValue(code) && code / 100000000 == 5;
}

} // namespace

// The result tells only whether w itself ended the text; words found further left show up in
// record alone. On false, record is untouched.
bool TBorHachIF::MatchTrailingWord(const QString& text, TAdmixtureFlags& record, int index, const QString& w)
{
    if (w.isEmpty() || !text.endsWith(w))
        return false;
    record[index] = true;
    const QString rest = text.left(text.size() - w.size());
    if (!rest.isEmpty()) {
        if (const TWordRow* row = mixtureRow(rest.back()))
            MatchTrailingWords(rest, record, row->index, word(row->first), word(row->second));
    }
    return true;
}

// Flags are only set here, never cleared, so calls accumulate in record. 貝殻砂 with index 2 and 砂
// sets flag 2 and leaves 貝殻, whose 殻 leads to flag 7; then nothing is left and the chain ends.
void TBorHachIF::MatchTrailingWords(const QString& text, TAdmixtureFlags& record, int index, const QString& first,
                                    const QString& second)
{
    // The chain is followed leftwards word by word. It is walked in a loop,
    // not by recursion, so that a delivered name of any length cannot
    // exhaust the stack.
    QString rest = text;
    QString w1 = first, w2 = second;
    for (;;) {
        QString matched;
        if (!w1.isEmpty() && rest.size() >= w1.size() && rest.endsWith(w1))
            matched = w1;
        else if (!w2.isEmpty() && rest.size() >= w2.size() && rest.endsWith(w2))
            matched = w2;
        // The last character may pick a row whose word is not there: 盛土 ends in 土 but not in 粘土.
        // The chain stops, and flags set before stay.
        if (matched.isEmpty())
            return;
        record[index] = true;
        // Each pass removes at least one character, which ends the loop. The empty test must come
        // before back().
        rest.chop(matched.size());
        if (rest.isEmpty())
            return;
        const TWordRow* row = mixtureRow(rest.back());
        if (!row)
            return;
        index = row->index;
        w1 = word(row->first);
        w2 = word(row->second);
    }
}

// The name is cut into stretches that each end at a mark. In 礫混じり砂質粘土 the stretch 礫 sets sparse 1;
// the next one, じり砂, ends at 質 and sets dense 2, and り stops its chain. 粘土 has no mark behind it
// and sets nothing.
void TBorHachIF::AddNameAdmixtures(int32_t rockCode, const QString& name, TAdmixtureFlags& dense,
                                   TAdmixtureFlags& sparse)
{
    if (!analyzeName)
        return;
    static const QString mixed = QStringLiteral("混");
    static const QString mixedKana = QStringLiteral("まじり");
    static const QString quality = QStringLiteral("質");
    qsizetype pos = 0;
    for (;;) {
        qsizetype step = 1;
        // The marks have a fixed precedence, not the order in the name: まじり is searched only when
        // no 混 remains, and 質 only when neither does.
        qsizetype i = name.indexOf(mixed, pos);
        if (i < 0) {
            i = name.indexOf(mixedKana, pos);
            if (i >= 0)
                step = 3;
        }
        if (i >= 0) {
            const QString p = name.mid(pos, i - pos);
            if (!p.isEmpty()) {
                if (const TWordRow* row = mixtureRow(p.back()))
                    MatchTrailingWords(p, sparse, row->index, word(row->first), word(row->second));
            }
        } else {
            i = name.indexOf(quality, pos);
            if (i < 0)
                return;
            const QString p = name.mid(pos, i - pos);
            if (!p.isEmpty()) {
                const TQualityRow* row = qualityRow(p.back());
                // An excluded 火山灰 drops its whole stretch, so words in front of it are not
                // followed either.
                if (row && !(row->ashExclusions && excludedForAsh(rockCode)))
                    MatchTrailingWords(p, dense, row->index, word(row->word), QString());
            }
        }
        // Stepping over the full mark, three characters for まじり, keeps it out of the next stretch
        // and makes every pass advance.
        pos = i + step;
    }
}

int32_t TBorHachIF::DetectWeathering(int32_t rockCode, const QString& name) const
{
    if (!analyzeName || isSoilCode(rockCode))
        return 0;
    int32_t grade = 0;
    if (name.contains(QStringLiteral("風化"))) {
        // The first phrase found wins, so a name with both 弱風化 and 強風化 gets grade 2.
        grade = 1;
        if (name.contains(QStringLiteral("弱風化")))
            grade = 2;
        else if (name.contains(QStringLiteral("中風化")))
            grade = 3;
        else if (name.contains(QStringLiteral("強風化")))
            grade = 4;
    }
    if (name.toLower().contains(QStringLiteral("weathered"))) {
        // The English word replaces a grade found above. Only this word is matched in any case:
        // "weak weathered" gives 2, "Weak weathered" stays at 1.
        grade = 1;
        // The grade phrases are looked for in the name as written.
        if (name.contains(QStringLiteral("weak weathered")) || name.contains(QStringLiteral("light weathered")))
            grade = 2;
        else if (name.contains(QStringLiteral("middle weathered")))
            grade = 3;
        else if (name.contains(QStringLiteral("heavy weathered")) || name.contains(QStringLiteral("strong weathered")))
            grade = 4;
    }
    return grade;
}

// Applies to soils only, the reverse of DetectWeathering. The English phrase counts only when 軽石
// does not occur, and only the first 軽石 is examined.
bool TBorHachIF::DetectPumice(int32_t rockCode, const QString& name) const
{
    if (!analyzeName || !isSoilCode(rockCode))
        return false;
    const qsizetype at = name.indexOf(QStringLiteral("軽石"));
    if (at < 0)
        return name.toLower().contains(QStringLiteral("with pumice"));
    // 軽石 directly followed by 混り, 混じり or まじり and at least one more
    // character.
    const qsizetype i = at + 2;
    const qsizetype n = name.size();
    // 軽石混り砂 has five characters and passes 5 > 4; 軽石混り alone has four and fails.
    if (n > i + 2 && name.mid(i, 2) == QStringLiteral("混り"))
        return true;
    if (n > i + 3 && (name.mid(i, 3) == QStringLiteral("混じり") || name.mid(i, 3) == QStringLiteral("まじり")))
        return true;
    return false;
}

bool TBorHachIF::DetectTuffaceous(int32_t rockCode, const QString& name) const
{
    if (!analyzeName)
        return false;
    // This exact name is tested before the soil check, so that with tuffaceousClay on it counts
    // for any rock code. All other names count for non-soils only.
    if (tuffaceousClay && name == QStringLiteral("凝灰質粘土"))
        return true;
    if (isSoilCode(rockCode))
        return false;
    if (name.contains(QStringLiteral("凝灰質")))
        return true;
    const QString lower = name.toLower();
    return lower.contains(QStringLiteral("tufaceous")) || lower.contains(QStringLiteral("tuffaceous"));
}

} // namespace quarn::draw
