// The rock-form registry's look-ups, and the cascade that turns one name
// component into a code type and code.

#include "boringlog/Rockformdata.h"
#include "boringlog/Rocksoil.h"
#include "boringlog/Rocksoilcode.h"

#include "Rockformfixture.h"
#include "Namestream.h"
#include "foundation/Qtprint.h"

#include <gtest/gtest.h>

using namespace quarn;

TEST_F(RockFormRegistryTest, EmptyRegistryAnswersNothing)
{
    const TRockFormDatas& registry = TRockFormDatas::GetInstance();
    EXPECT_TRUE(registry.IsEmpty());
    TRockFormEntry entry;
    entry.name = QStringLiteral("kept");
    EXPECT_FALSE(registry.FindEnabledName(QStringLiteral("岩"), entry));
    EXPECT_FALSE(registry.FindEnabledSuffix(QStringLiteral("花崗岩"), entry));
    EXPECT_EQ(entry.name, QStringLiteral("kept"));
    TRockFormMatchList list;
    list.forms.push_back(nullptr);
    EXPECT_FALSE(registry.FindByName(QStringLiteral("岩"), &list));
    EXPECT_FALSE(registry.FindByName(QStringLiteral("岩"), nullptr));
    EXPECT_EQ(list.forms.size(), 1u);
    TRockFormData form;
    form.code = 7;
    EXPECT_FALSE(registry.FindByCode(1, 111200002, &form));
    EXPECT_EQ(form.code, 7);
}

TEST_F(RockFormRegistryTest, SuffixAndExactEntries)
{
    addEntry(QStringLiteral("花崗閃緑岩"), 219122500);      // matches 花崗岩 only in part
    addEntry(QStringLiteral("岩"), 100000000, 1, false);   // disabled
    addEntry(QStringLiteral("岩"), 200000000);
    addEntry(QStringLiteral("花崗岩"), 219122200);
    const TRockFormDatas& registry = TRockFormDatas::GetInstance();
    TRockFormEntry e;
    ASSERT_TRUE(registry.FindEnabledSuffix(QStringLiteral("花崗岩"), e));
    EXPECT_EQ(e.code, 200000000);  // the first in list order, not the longest
    ASSERT_TRUE(registry.FindEnabledSuffix(QStringLiteral("岩"), e));
    EXPECT_EQ(e.code, 200000000);
    EXPECT_FALSE(registry.FindEnabledSuffix(QString(), e));
    ASSERT_TRUE(registry.FindEnabledName(QStringLiteral("花崗岩"), e));
    EXPECT_EQ(e.code, 219122200);
    ASSERT_TRUE(registry.FindEnabledName(QStringLiteral("岩"), e));
    EXPECT_TRUE(e.enabled);
    EXPECT_FALSE(registry.FindEnabledName(QStringLiteral("花崗"), e));
}

TEST_F(RockFormRegistryTest, FormsByCodeAndTheirMatches)
{
    auto parent = std::make_shared<TRockFormData>();
    parent->code = 111200002;
    parent->kind = 1;
    parent->names = {QStringLiteral("砂岩"), QStringLiteral("サンドストーン")};
    auto child = std::make_shared<TRockFormData>();
    child->code = 111200003;
    child->names = {QStringLiteral("細粒砂岩")};
    parent->Adopt(child);
    auto silent = std::make_shared<TRockFormData>();  // code 0: never matches
    silent->names = {QStringLiteral("砂岩")};
    parent->Adopt(silent);
    EXPECT_EQ(child->parent, parent.get());
    TRockFormDatas::GetInstance().AddCodeForm(1, 111200002, parent);

    TRockFormData out;
    ASSERT_TRUE(TRockFormDatas::GetInstance().FindByCode(1, 111200002, &out));
    EXPECT_EQ(out.GetNameCount(), 2);
    EXPECT_EQ(out.GetName(1), QStringLiteral("サンドストーン"));
    EXPECT_EQ(out.children.size(), 2u);
    EXPECT_FALSE(TRockFormDatas::GetInstance().FindByCode(2, 111200002, nullptr));

    TRockFormMatchList list;
    parent->Match(QStringLiteral("風化細粒砂岩"), list);
    ASSERT_EQ(list.forms.size(), 2u);
    EXPECT_EQ(list.forms[0], parent.get());
    EXPECT_EQ(list.forms[1], child.get());
    EXPECT_EQ(list.first, nullptr);
}

TEST_F(RockFormRegistryTest, CascadeWithAFilledRegistry)
{
    addEntry(QStringLiteral("泥岩"), 111300002);
    addEntry(QStringLiteral("砂"), 531200000);
    addEntry(QStringLiteral("石灰"), 121100002);
    addEntry(QStringLiteral("土"), 111300002);     // shadows 「礫土」 as a suffix
    addEntry(QStringLiteral("礫土"), 531100000);  // a soil code
    addNamedForm(QStringLiteral("粘礫"), 531100000);
    addNamedForm(QStringLiteral("緑色岩"), 312023000, 3);
    const TRockFormDatas& registry = TRockFormDatas::GetInstance();

    struct Case {
        const char16_t* name;
        bool ok;
        int32_t codeType;
        int32_t code;
        const char16_t* matched;
        bool fromEntry;
    } cases[] = {
        // found as the tail 「泥岩」 after 「岩泥岩」 failed
        {u"砂岩泥岩", true, 1, 111300002, u"泥岩", true},
        // the suffix entry 「砂」 with the digits of its head
        {u"シルト混じり砂", true, 1, 531213003, u"シルト混じり砂", true},
        {u" 砂 ", true, 1, 531200000, u"砂", true},
        // a name-map record wins over the soil rules, without the entry flag
        {u"緑色岩", true, 3, 312023000, u"緑色岩", false},
        // soil classification
        {u"砂礫", true, 1, 531120000, u"砂礫", false},
        // a trailing 「層」 is dropped and everything tried again
        {u"砂礫層", true, 1, 531120000, u"砂礫", false},
        {u"泥岩層", true, 1, 111300002, u"泥岩", true},
        // tails: an exact entry with a soil code is refused, a name-map
        // record with such a code is taken
        {u"細礫土", false, 0, 0, u"礫土", false},
        {u"黄粘礫", true, 1, 531100000, u"粘礫", false},
        {u"黒色石灰", true, 1, 121100002, u"石灰", true},
        {u"ローム", false, 0, 0, u"ーム", false},
        {u"", false, 0, 0, u"", false},
        {u" \t", false, 0, 0, u"", false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        int32_t codeType = 0;
        int32_t code = 0;
        QString matched;
        bool fromEntry = true;
        ASSERT_EQ(FindRockSoilCode(name, registry, codeType, code, matched, fromEntry), c.ok);
        EXPECT_EQ(matched, QString::fromUtf16(c.matched));
        if (!c.ok)
            continue;
        EXPECT_EQ(codeType, c.codeType);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(fromEntry, c.fromEntry);
    }

    // Through the program-wide registry: the value carries status 1 when the
    // code came from an entry.
    TSInt value;
    QString matched;
    EXPECT_EQ(GetRockSoilCode(QStringLiteral("シルト混じり砂"), value, matched), 1);
    EXPECT_EQ(value.GetRawValue(), 531213003);
    EXPECT_EQ(value.Status, 1);
    TSInt soil;
    EXPECT_EQ(GetRockSoilCode(QStringLiteral("礫"), soil, matched), 1);
    EXPECT_EQ(soil.Status, 99);
    TSInt none(5, 4);
    EXPECT_EQ(GetRockSoilCode(QStringLiteral("ローム"), none, matched), -1);
    EXPECT_EQ(none.GetRawValue(), 5);
    EXPECT_EQ(none.Status, 4);
}

TEST_F(RockFormRegistryTest, SuffixEntryWhoseHeadDoesNotFitGoesOn)
{
    // 「泥岩」 ends 「砂岩泥岩」, but a rock code takes no soil digits: the
    // cascade goes on and finds the tail.
    addEntry(QStringLiteral("泥岩"), 111300002);
    int32_t codeType = 0;
    int32_t code = 0;
    EXPECT_FALSE(AnalyzeNameBySuffixEntry(QStringLiteral("砂岩泥岩"), TRockFormDatas::GetInstance(), codeType, code));
    EXPECT_TRUE(AnalyzeNameBySuffixEntry(QStringLiteral("泥岩"), TRockFormDatas::GetInstance(), codeType, code));
    EXPECT_EQ(code, 111300002);
}

TEST(RockSoilCode, EmptyRegistryStillCodesEverySoilName)
{
    ASSERT_TRUE(TRockFormDatas::GetInstance().IsEmpty());
    const std::pair<const char16_t*, int32_t> soils[] = {
        {u"礫", 531111000},       {u"砂", 531211000},           {u"砂礫", 531120000},
        {u"シルト混じり砂", 531213003}, {u"粘性土", 532100000},  {u"高有機質土", 533100000},
        {u"火山灰", 540120000},   {u"玉石", 510000010},         {u"砂層", 531211000},
        {u"砂礫層層", 531120000}, {u"  粘土  ", 532120000},
    };
    for (const auto& [name, expected] : soils) {
        TSInt value;
        QString matched;
        EXPECT_EQ(GetRockSoilCode(QString::fromUtf16(name), value, matched), 1) << QString::fromUtf16(name);
        EXPECT_EQ(value.GetRawValue(), expected) << QString::fromUtf16(name);
        EXPECT_EQ(value.Status, 99);
    }
    // Rocks need the registry: nothing found, the last form tried named.
    TSInt value;
    QString matched;
    EXPECT_EQ(GetRockSoilCode(QStringLiteral("砂岩層"), value, matched), -1);
    EXPECT_EQ(matched, QStringLiteral("砂岩"));
    EXPECT_EQ(GetRockSoilCode(QStringLiteral("風化花崗岩"), value, matched), -1);
    EXPECT_EQ(matched, QStringLiteral("崗岩"));
    // A long name of layers ends without exhausting anything; behind the
    // layers the soil name is still found.
    EXPECT_EQ(GetRockSoilCode(QString(20000, u'層'), value, matched), -1);
    EXPECT_TRUE(matched.isEmpty());  // every "層" dropped in turn
    EXPECT_EQ(GetRockSoilCode(QStringLiteral("砂") + QString(40, u'層'), value, matched), 1);
    EXPECT_EQ(value.GetRawValue(), 531211000);
    EXPECT_EQ(matched, QStringLiteral("砂"));
    EXPECT_EQ(GetRockSoilCode(QStringLiteral("粘土（高液性限界") + QString(30, u'層'), value, matched), 1);
    EXPECT_EQ(value.GetRawValue(), 532122000);
}
