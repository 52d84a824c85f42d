// Soil and rock names: character mapping, word rewriting, the gravel shape,
// the splits, and the soil classification code of a name.

#include "boringlog/Rocksoilname.h"
#include "boringlog/Soilnamecode.h"

#include "Namestream.h"
#include "foundation/Qtprint.h"

#include <gtest/gtest.h>

using namespace quarn;

// The return value reports the character mapping alone; the trimming happens in the same call but
// goes unreported. So 砂礫 between blanks comes back trimmed with false, and false does not mean
// that the text is unchanged.
TEST(SoilNameNormalise, CharacterMappingAndTrimming)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
        bool changed;
    } cases[] = {
        {u"砂（細粒）", u"砂(細粒)", true},
        {u"砂岩･泥岩", u"砂岩・泥岩", true},
        {u"  砂（礫）\t", u"砂(礫)", true},
        {u"  砂礫 \r\n", u"砂礫", false},  // trimmed in place, but no mapping
        {u"   ", u"", false},
        {u"\u3000砂\u3000", u"\u3000砂\u3000", false},  // full-width blanks stay
        {u"砂(礫)", u"砂(礫)", false},
        {u"", u"", false},
    };
    for (const Case& c : cases) {
        // The function edits its argument in place, so each row needs a string of its own. The
        // failure message below therefore prints the edited text, not the input.
        QString text = QString::fromUtf16(c.in);
        EXPECT_EQ(NormalizeRockSoilNameChars(text), c.changed) << text;
        EXPECT_EQ(text, QString::fromUtf16(c.out));
    }
}

// The shape word in front of 礫 goes on two conditions: this 礫 is the first in the name, and it is
// the last character. 砂混じり円礫 meets both and becomes 砂混礫. 円礫混じり砂 fails the second and 礫混じり角礫 the
// first, so they keep the shape and have only 混じり shortened to 混. 亜 alone is no shape word, so 亜礫
// stays.
TEST(SoilNameRewrite, WordsAndGravelShape)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        // the nineteen rewrites
        {u"砂れき", u"砂礫"},
        {u"砂レキ", u"砂礫"},
        {u"シルトまじり砂", u"シルト混砂"},
        {u"シルト混じり砂", u"シルト混砂"},
        {u"シルト混り砂", u"シルト混砂"},
        {u"かいがら混じり砂", u"貝混砂"},
        {u"カイガラ混じり砂", u"貝混砂"},
        {u"貝ガラ混じり砂", u"貝混砂"},
        {u"貝殻混じり砂", u"貝混砂"},
        {u"さんご混じり砂", u"珊混砂"},
        {u"サンゴ混じり砂", u"珊混砂"},
        {u"珊瑚混じり砂", u"珊混砂"},
        {u"礫質土", u"礫土"},
        {u"砂質土", u"砂土"},
        {u"有機質土", u"有土"},
        {u"高有機質土", u"高有土"},
        {u"有機質粘土", u"有粘"},
        {u"有機質火山灰土", u"有火"},
        {u"火山灰質土", u"火土"},
        {u"火山灰質粘性土", u"火土"},
        {u"火山灰質粘性土（II型）", u"火土（II型）"},
        // gravel shape in front of a final first "礫"
        {u"亜円礫", u"礫"},
        {u"亜角礫", u"礫"},
        {u"角礫", u"礫"},
        {u"円礫", u"礫"},
        {u"砂混じり円礫", u"砂混礫"},
        {u"砂まじり亜円礫", u"砂混礫"},
        {u"砂混じり亜角礫", u"砂混礫"},
        {u"亜礫", u"亜礫"},
        {u"砂礫", u"砂礫"},
        {u"礫", u"礫"},
        {u"円礫混じり砂", u"円礫混砂"},
        {u"礫混じり角礫", u"礫混角礫"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewriteSoilName(QString::fromUtf16(c.in)), QString::fromUtf16(c.out)) << QString::fromUtf16(c.in);
}

// SplitSoilName expects a name in rewritten form: 混 closes an admixture, 質 closes a qualifier, and
// the rest after the last marker is the main noun. 礫混シルト質砂混粘土 thus gives the admixtures 礫 and 砂 in
// name order, the qualifier シルト and the noun 粘土.
TEST(SoilNameSplit, PiecesAndMainNoun)
{
    struct Case {
        const char16_t* text;
        QStringList admixtures;
        QStringList qualifiers;
        const char16_t* mainNoun;
    } cases[] = {
        {u"細粒分質礫質砂", {}, {QStringLiteral("細粒分"), QStringLiteral("礫")}, u"砂"},
        {u"砂混粘土", {QStringLiteral("砂")}, {}, u"粘土"},
        {u"砂質", {}, {QStringLiteral("砂")}, u""},
        {u"砂", {}, {}, u"砂"},
        {u"混質砂", {QStringLiteral("")}, {QStringLiteral("")}, u"砂"},
        {u"礫混シルト質砂混粘土", {QStringLiteral("礫"), QStringLiteral("砂")}, {QStringLiteral("シルト")}, u"粘土"},
    };
    for (const Case& c : cases) {
        // A marker with nothing in front of it still yields a piece, so 混質砂 has one empty
        // admixture and one empty qualifier. A name that ends in a marker, like 砂質, has an empty
        // main noun.
        const TSoilNamePieces p = SplitSoilName(QString::fromUtf16(c.text));
        EXPECT_EQ(p.admixtures, c.admixtures) << QString::fromUtf16(c.text);
        EXPECT_EQ(p.qualifiers, c.qualifiers);
        EXPECT_EQ(p.main_noun, QString::fromUtf16(c.mainNoun));
    }
    // The head of a registry suffix: only the admixture words rewritten, the
    // text after the last marker dropped.
    TSoilNamePieces head = SplitAdmixtureHead(QStringLiteral("砂混じり細粒分質"));
    EXPECT_EQ(head.admixtures, QStringList{QStringLiteral("砂")});
    // 混じり has to become 混 before the split; a split at the bare markers would otherwise leave じり
    // in front of 細粒分.
    EXPECT_EQ(head.qualifiers, QStringList{QStringLiteral("細粒分")});
    EXPECT_TRUE(head.main_noun.isEmpty());
    head = SplitAdmixtureHead(QStringLiteral("シルト混じり粘土"));
    EXPECT_EQ(head.admixtures, QStringList{QStringLiteral("シルト")});
    EXPECT_TRUE(head.qualifiers.isEmpty());
    head = SplitAdmixtureHead(QStringLiteral("砂れき混じり"));  // "れき" is not rewritten here
    EXPECT_EQ(head.admixtures, QStringList{QStringLiteral("砂れき")});
}

// The code is a base for the main noun, changed by the pieces around it. From 粘土, 532120000, the
// admixture 砂 adds 2 and the qualifier シルト adds 30. For 砂, 531211000, a 細粒分 admixture turns the
// thousands digit to 3, and シルト also sets the units digit to 3.
TEST(SoilNameCode, EveryExampleName)
{
    struct Case {
        const char16_t* name;
        int32_t code;  // 0: not a soil name
    } cases[] = {
        {u"礫", 531111000},
        {u"砂", 531211000},
        {u"砂礫", 531120000},
        {u"砂質礫", 531121000},
        {u"砂混じり礫", 531112000},
        {u"細粒分質礫質砂", 531233000},
        {u"細粒分混じり砂", 531213000},
        {u"シルト混じり砂", 531213003},
        {u"細砂", 531211300},
        {u"細粒砂", 531211300},
        {u"微細砂", 531211300},
        {u"極細粒砂", 531211300},
        {u"中礫", 531111200},
        {u"粗砂", 531211100},
        {u"細礫土", 0},
        {u"微粒砂", 0},
        {u"粘土", 532120000},
        {u"砂混じり粘土", 532120002},
        {u"シルト質粘土", 532120030},
        {u"粘土（高液性限界）", 532122000},
        {u"粘土(低液性限界)", 532121000},
        {u"粘性土", 532100000},
        {u"砂混じり粘性土", 532100002},
        {u"シルト質粘性土", 532100030},
        {u"シルト", 532110000},
        {u"シルト（低液性限界）", 532111000},
        {u"シルト（高液性限界）", 532112000},
        {u"砂質シルト", 532110020},
        {u"有機質土", 532200000},
        {u"有機質粘土", 532120050},
        {u"有機質火山灰土", 532203000},
        {u"高有機質土", 533100000},
        {u"有機質粘土（低液性限界）", 532201000},
        {u"火山灰質粘性土（II型）", 532303000},
        {u"火山灰質粘性土（Ⅱ型）", 532303000},
        {u"火山灰質粘性土（I型）", 532302000},
        {u"火山灰質粘性土（Ⅰ型）", 532302000},
        {u"火山灰質粘性土", 532300000},
        {u"火山灰質粘性土（低液性限界）", 532301000},
        {u"火山灰質粘性土（高液性限界）", 0},
        {u"火山灰", 540120000},
        {u"砂混じり火山灰", 540120000},
        {u"細粒火山灰", 540120000},
        {u"玉石混じり砂礫", 521120000},
        {u"砂岩", 0},
        {u"泥岩", 0},
        {u"ローム", 0},
        {u"石", 510000000},
        {u"巨石", 510000100},
        {u"玉石", 510000010},
        {u"亜円巨石", 510000120},
        {u"角石", 510000040},
        {u"亜角石", 510000030},
        {u"円石", 510000010},
        {u"砂質", 0},
        {u"砂混じり", 0},
        {u"", 0},
        {u"火", 0},
        {u"有", 0},
        {u"砂礫礫", 0},
        {u"\U0001F600砂", 0},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        // Both outputs start at 0 for each name, so a result of the previous row cannot pass for
        // this one.
        int32_t codeType = 0;
        int32_t code = 0;
        const bool ok = AnalyzeSoilName(name, codeType, code);
        EXPECT_EQ(ok, c.code != 0) << name;
        // The outputs are compared only after a success; nothing is promised here about what a
        // refused name leaves in them.
        if (ok && c.code != 0) {
            EXPECT_EQ(code, c.code) << name;
            EXPECT_EQ(codeType, 1);
        }
    }
}

// ApplySoilAdmixtures works on the caller's code and pieces directly, so a false return does not
// mean they are as they were passed in.
TEST(SoilNameCode, AdmixturesOfAGroupWithoutARule)
{
    // A group outside the rules gives false, after the "玉石" subtraction
    // has already touched the code.
    TSoilNamePieces pieces;
    pieces.admixtures << QStringLiteral("玉石");
    int32_t code = 111200002;
    EXPECT_FALSE(ApplySoilAdmixtures(code, pieces));
    // The 玉石 step takes off 10000000: 111200002 becomes 101200002. The same step separates
    // 玉石混じり砂礫, 521120000, from 砂礫, 531120000, in the table above.
    EXPECT_EQ(code, 101200002);
    // The 玉石 piece is used up even though the call fails, so a second call with the same pieces
    // would not subtract again.
    EXPECT_TRUE(pieces.admixtures.isEmpty());

    // A rule consumes at most one piece; pieces no rule takes are ignored.
    pieces = {};
    // Both admixtures are left for one rule to choose from: 砂 is taken and adds 2 to the code, 礫
    // stays in the list. The unknown qualifier does not turn the result to false.
    pieces.admixtures << QStringLiteral("砂") << QStringLiteral("礫");
    pieces.qualifiers << QStringLiteral("何か");
    code = 532120000;
    EXPECT_TRUE(ApplySoilAdmixtures(code, pieces));
    EXPECT_EQ(code, 532120002);
    EXPECT_EQ(pieces.admixtures, QStringList{QStringLiteral("礫")});
}
