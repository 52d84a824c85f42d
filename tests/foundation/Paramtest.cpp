#include "Qtprint.h"
#include "Treetext.h"

#include "foundation/Param.h"
#include "foundation/Sptgraphparam.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace quarn;
using namespace quarn::param;

namespace {

struct Doc {
    TXmlData data;
    TXmlNode* parent = data.GetRoot()->AddChild(QStringLiteral("owner"));
};

QString savedXml(TBasicParam& p)
{
    Doc d;
    EXPECT_TRUE(p.Save(d.parent));
    return treetext::children(d.parent);
}

QString savedJson(TBasicParam& p)
{
    TJsonObject object;
    EXPECT_TRUE(p.SaveJson(&object));
    return treetext::members(object);
}

// A parent holding one child with the given name and text.
struct WithChild : Doc {
    WithChild(const QString& name, const QString& text) { parent->AddTextChild(name, text); }
};

} // namespace

TEST(Param, StoredForms)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TBasicParam>()> make;
        QString xml;
        QString json;
    };
    using P = std::unique_ptr<TBasicParam>;
    const Case cases[] = {
        {"bool true", [] { return P(new TParam<bool>(u"b"_qs, true)); }, u"<b>true</b>"_qs, u"{\"b\":true}"_qs},
        {"bool false", [] { return P(new TParam<bool>(u"b"_qs, false)); }, u"<b>false</b>"_qs, u"{\"b\":false}"_qs},
        {"int", [] { return P(new TParam<int32_t>(u"i"_qs, -42)); }, u"<i>-42</i>"_qs, u"{\"i\":-42}"_qs},
        {"int without value", [] { return P(new TParam<int32_t>(u"i"_qs, NoValueInt)); }, u"<i></i>"_qs,
         u"{\"i\":-2147483640}"_qs},
        {"text", [] { return P(new TParam<QString>(u"t"_qs, u"東北 <&>"_qs)); }, u"<t>東北 <&></t>"_qs,
         u"{\"t\":\"東北 <&>\"}"_qs},
        {"float 2.5", [] { return P(new TFloatParam(u"f"_qs, 2.5)); }, u"<f>2.5</f>"_qs, u"{\"f\":\"2.5\"}"_qs},
        {"float 3", [] { return P(new TFloatParam(u"f"_qs, 3.0)); }, u"<f>3</f>"_qs, u"{\"f\":\"3\"}"_qs},
        {"float -0.25", [] { return P(new TFloatParam(u"f"_qs, -0.25)); }, u"<f>-0.25</f>"_qs, u"{\"f\":\"-0.25\"}"_qs},
        {"float 123456", [] { return P(new TFloatParam(u"f"_qs, 123456.0)); }, u"<f>1.23456E+5</f>"_qs,
         u"{\"f\":\"1.23456E+5\"}"_qs},
        {"float 5e-7", [] { return P(new TFloatParam(u"f"_qs, 0.0000005)); }, u"<f>5.0E-7</f>"_qs,
         u"{\"f\":\"5.0E-7\"}"_qs},
        {"float without value", [] { return P(new TFloatParam(u"f"_qs, NoValueDouble)); }, u"<f></f>"_qs,
         u"{\"f\":\"\"}"_qs},
        {"fixed 12.345",
         [] {
             auto p = new TFixFloatParam(u"x"_qs, 3);
             *p = 12.345;
             return P(p);
         },
         u"<x>12.345</x>"_qs, u"{\"x\":12345}"_qs},
        {"fixed without value", [] { return P(new TFixFloatParam(u"x"_qs, 2)); }, u"<x></x>"_qs,
         u"{\"x\":-2147483640}"_qs},
        {"arrow inside", [] { return P(new TBasicSetParam<ecSPTArrow>(u"a"_qs, ecSPTArrow::inside)); },
         u"<a>inside</a>"_qs, u"{\"a\":\"inside\"}"_qs},
        {"arrow 7", [] { return P(new TBasicSetParam<ecSPTArrow>(u"a"_qs, static_cast<ecSPTArrow>(7))); },
         u"<a>outside</a>"_qs, u"{\"a\":\"outside\"}"_qs},
        {"60 line 9", [] { return P(new TBasicSetParam<ecSPT60Line>(u"l"_qs, static_cast<ecSPT60Line>(9))); },
         u"<l>ssl60</l>"_qs, u"{\"l\":\"ssl60\"}"_qs},
        {"over 50 limit", [] { return P(new TBasicSetParam<ecSPTOver50>(u"o"_qs, ecSPTOver50::limit)); },
         u"<o>limit</o>"_qs, u"{\"o\":\"limit\"}"_qs},
    };
    for (const Case& c : cases) {
        auto p = c.make();
        EXPECT_EQ(savedXml(*p), c.xml) << c.name;
        EXPECT_EQ(savedJson(*p), c.json) << c.name;
        // What was written reads back into the same stored form.
        Doc d;
        p->Save(d.parent);
        TJsonObject object;
        p->SaveJson(&object);
        auto fromXml = c.make();
        auto fromJson = c.make();
        EXPECT_TRUE(fromXml->Load(d.parent, true)) << c.name;
        EXPECT_TRUE(fromJson->LoadJson(&object, true)) << c.name;
        EXPECT_EQ(savedXml(*fromXml), c.xml) << c.name;
        EXPECT_EQ(savedXml(*fromJson), c.xml) << c.name;
    }
}

TEST(Param, ReadingElementTexts)
{
    struct BoolCase {
        const char* text;
        bool expected;
    };
    for (const BoolCase c : {BoolCase{"true", true},
                             {"TRUE", true},
                             {"tRuE", true},
                             {"1", false},
                             {"", false},
                             {"yes", false},
                             {" true", false}}) {
        TParam<bool> p(u"b"_qs, !c.expected);
        WithChild d(u"b"_qs, QString::fromUtf8(c.text));
        EXPECT_TRUE(p.Load(d.parent, false)) << c.text;
        EXPECT_EQ(p.GetValue(), c.expected) << c.text;
    }
    struct IntCase {
        const char* text;
        int32_t expected;
    };
    for (const IntCase c : {IntCase{"12", 12},
                            {" -7 ", -7},
                            {"+3", 3},
                            {"1a", 5},
                            {"", 5},
                            {"2147483648", 5},
                            {"0x10", 5},
                            {"１２", 5}}) {
        TParam<int32_t> p(u"i"_qs, 5);
        WithChild d(u"i"_qs, QString::fromUtf8(c.text));
        EXPECT_TRUE(p.Load(d.parent, false)) << c.text;
        EXPECT_EQ(p.GetValue(), c.expected) << c.text;
    }
    struct FloatCase {
        const char* text;
        double expected;
    };
    for (const FloatCase c : {FloatCase{"2.5", 2.5},
                              {"-1e3", -1000.0},
                              {"", NoValueDouble},
                              {"abc", NoValueDouble},
                              {"1,5", NoValueDouble},
                              {"1e999", NoValueDouble}}) {
        TFloatParam p(u"f"_qs, 9.0);
        WithChild d(u"f"_qs, QString::fromUtf8(c.text));
        EXPECT_TRUE(p.Load(d.parent, false)) << c.text;
        EXPECT_EQ(p.GetValue(), c.expected) << c.text;
    }
    struct FixCase {
        const char* text;
        int32_t raw;
    };
    for (const FixCase c :
         {FixCase{"1.005", 101}, {"-2.5", -250}, {"", NoValueInt}, {"x", NoValueInt}, {"99999999", NoValueInt}}) {
        TFixFloatParam p(u"x"_qs, 2, 777);
        WithChild d(u"x"_qs, QString::fromUtf8(c.text));
        EXPECT_TRUE(p.Load(d.parent, false)) << c.text;
        EXPECT_EQ(p.GetValue().GetRawValue(), c.raw) << c.text;
        EXPECT_EQ(p.GetValue().GetDecimals(), 2) << c.text;
    }
}

TEST(Param, AMissingKeyFailsOnlyWhenDemanded)
{
    Doc d;
    TJsonObject empty;
    TParam<bool> b(u"b"_qs, true);
    TParam<int32_t> i(u"i"_qs, 4);
    TParam<QString> t(u"t"_qs, u"x"_qs);
    TFloatParam f(u"f"_qs, 1.5);
    TFixFloatParam x(u"x"_qs, 1, 15);
    TBasicSetParam<ecSPTArrow> a(u"a"_qs, ecSPTArrow::inside);
    for (TBasicParam* p : std::initializer_list<TBasicParam*>{&b, &i, &t, &f, &x, &a}) {
        EXPECT_TRUE(p->Load(d.parent, false)) << p->GetKey().toStdString();
        EXPECT_TRUE(p->LoadJson(&empty, false)) << p->GetKey().toStdString();
    }
    EXPECT_EQ(f.GetValue(), 1.5);
    EXPECT_EQ(x.GetValue().GetRawValue(), 15);
    for (TBasicParam* p : std::initializer_list<TBasicParam*>{&b, &i, &t, &f, &x, &a}) {
        EXPECT_FALSE(p->Load(d.parent, true)) << p->GetKey().toStdString();
        EXPECT_FALSE(p->LoadJson(&empty, true)) << p->GetKey().toStdString();
    }
    EXPECT_TRUE(b.GetValue());
    EXPECT_EQ(i.GetValue(), 4);
    EXPECT_EQ(t.GetValue(), u"x"_qs);
    EXPECT_EQ(a.GetValue(), ecSPTArrow::inside);
    EXPECT_EQ(f.GetValue(), NoValueDouble); // demanded and missing: no value
    EXPECT_TRUE(x.GetValue().IsNoValue());
}

TEST(Param, LoadNodeOnAForeignElement)
{
    Doc d;
    TXmlNode* other = d.parent->AddTextChild(u"other"_qs, u"7"_qs);
    TFloatParam f(u"f"_qs, 2.0);
    TFixFloatParam x(u"x"_qs, 2, 200);
    TParam<int32_t> i(u"i"_qs, 3);
    TParam<bool> b(u"b"_qs, true);
    TBasicSetParam<ecSPTArrow> a(u"a"_qs, ecSPTArrow::none);
    EXPECT_TRUE(f.LoadNode(other));
    EXPECT_EQ(f.GetValue(), NoValueDouble);
    EXPECT_TRUE(x.LoadNode(other));
    EXPECT_TRUE(x.GetValue().IsNoValue());
    EXPECT_FALSE(i.LoadNode(other));
    EXPECT_EQ(i.GetValue(), 3);
    EXPECT_FALSE(b.LoadNode(other));
    EXPECT_FALSE(a.LoadNode(other));
    EXPECT_FALSE(i.LoadNodeOr(other, 99));
    EXPECT_EQ(i.GetValue(), 99);

    TXmlNode* own = d.parent->AddTextChild(u"i"_qs, u"8"_qs);
    EXPECT_TRUE(i.LoadNodeOr(own, 1));
    EXPECT_EQ(i.GetValue(), 8);
    TXmlNode* emptyF = d.parent->AddTextChild(u"f"_qs, QString());
    f = 4.0;
    EXPECT_TRUE(f.LoadNode(emptyF));
    EXPECT_EQ(f.GetValue(), NoValueDouble);
}

TEST(Param, JsonMembersOfOtherKinds)
{
    TJsonObject o;
    o.AddString(u"s_true"_qs, u"TrUe"_qs);
    o.AddFloat(u"real"_qs, 2.9);
    o.AddString(u"s_int"_qs, u" 12 "_qs);
    o.AddString(u"s_bad"_qs, u"x"_qs);
    o.AddInteger(u"int"_qs, 3);
    o.AddBoolean(u"flag"_qs, true);
    o.AddObject(u"obj"_qs)->AddInteger(u"inner"_qs, 1);

    TParam<bool> b(u"s_true"_qs, false);
    EXPECT_TRUE(b.LoadJson(&o, true));
    EXPECT_TRUE(b.GetValue());
    TParam<int32_t> i(u"real"_qs, 0);
    EXPECT_TRUE(i.LoadJson(&o, true));
    EXPECT_EQ(i.GetValue(), 2);
    TParam<int32_t> si(u"s_int"_qs, 0);
    EXPECT_TRUE(si.LoadJson(&o, true));
    EXPECT_EQ(si.GetValue(), 12);
    TParam<int32_t> bad(u"s_bad"_qs, 0);
    EXPECT_TRUE(bad.LoadJson(&o, true));
    EXPECT_EQ(bad.GetValue(), NoValueInt);
    TFloatParam f(u"int"_qs, 0.0);
    EXPECT_TRUE(f.LoadJson(&o, true));
    EXPECT_EQ(f.GetValue(), 3.0);
    TParam<QString> t(u"flag"_qs, QString());
    EXPECT_TRUE(t.LoadJson(&o, true));
    EXPECT_EQ(t.GetValue(), u"true"_qs);

    // An object member gives no scalar: every read fails and keeps its value.
    TParam<bool> ob(u"obj"_qs, true);
    TParam<int32_t> oi(u"obj"_qs, 5);
    TParam<QString> ot(u"obj"_qs, u"keep"_qs);
    TFloatParam of(u"obj"_qs, 1.25);
    TFixFloatParam ox(u"obj"_qs, 2, 125);
    TBasicSetParam<ecSPTArrow> oa(u"obj"_qs, ecSPTArrow::inside);
    for (TBasicParam* p : std::initializer_list<TBasicParam*>{&ob, &oi, &ot, &of, &ox, &oa}) {
        EXPECT_FALSE(p->LoadJson(&o, false));
        EXPECT_FALSE(p->LoadJsonValue(o.GetObject(u"obj"_qs)));
    }
    EXPECT_TRUE(ob.GetValue());
    EXPECT_EQ(oi.GetValue(), 5);
    EXPECT_EQ(ot.GetValue(), u"keep"_qs);
    EXPECT_EQ(of.GetValue(), 1.25);
    EXPECT_EQ(ox.GetValue().GetRawValue(), 125);
    EXPECT_EQ(oa.GetValue(), ecSPTArrow::inside);
}

TEST(Param, ArrayElementsAndRepeatedChildren)
{
    TJsonArray array;
    TParam<int32_t> i(u"i"_qs, 7);
    TFloatParam f(u"f"_qs, 0.5);
    TBasicSetParam<ecSPTOver50> e(u"e"_qs, ecSPTOver50::fixed);
    EXPECT_TRUE(i.SaveJsonValue(&array));
    EXPECT_TRUE(f.SaveJsonValue(&array));
    EXPECT_TRUE(e.SaveJsonValue(&array));
    EXPECT_EQ(treetext::json(&array), u"[7,\"0.5\",\"fixed\"]"_qs);
    TParam<int32_t> i2(u"i"_qs, 0);
    TFloatParam f2(u"f"_qs, 0.0);
    TBasicSetParam<ecSPTOver50> e2(u"e"_qs, ecSPTOver50::normal);
    EXPECT_TRUE(i2.LoadJsonValue(array.GetItem(0)));
    EXPECT_TRUE(f2.LoadJsonValue(array.GetItem(1)));
    EXPECT_TRUE(e2.LoadJsonValue(array.GetItem(2)));
    EXPECT_EQ(i2.GetValue(), 7);
    EXPECT_EQ(f2.GetValue(), 0.5);
    EXPECT_EQ(e2.GetValue(), ecSPTOver50::fixed);

    Doc d;
    d.parent->AddTextChild(u"i"_qs, u"1"_qs);
    d.parent->AddTextChild(u"i"_qs, u"2"_qs);
    EXPECT_TRUE(i2.Load(d.parent, true));
    EXPECT_EQ(i2.GetValue(), 1); // the first of two
    EXPECT_TRUE(i2.Save(d.parent));
    EXPECT_EQ(treetext::children(d.parent), u"<i>1</i><i>2</i><i>1</i>"_qs);
}

TEST(Param, EnumerationNames)
{
    TBasicSetParam<ecSPTArrow> a(u"a"_qs, ecSPTArrow::inside);
    for (const char* unknown : {"OUTSIDE", "", "3", " none"}) {
        WithChild d(u"a"_qs, QString::fromUtf8(unknown));
        EXPECT_TRUE(a.Load(d.parent, true)) << unknown;
        EXPECT_EQ(a.GetValue(), ecSPTArrow::inside) << unknown;
    }
    const std::pair<const char*, ecSPT60Line> lines[] = {{"ssl60", ecSPT60Line::ssl60},
                                                         {"just50", ecSPT60Line::just50},
                                                         {"over50", ecSPT60Line::over50},
                                                         {"ssl50", ecSPT60Line::ssl50}};
    for (const auto& [name, value] : lines) {
        TBasicSetParam<ecSPT60Line> l(u"l"_qs, ecSPT60Line::ssl60);
        WithChild d(u"l"_qs, QString::fromUtf8(name));
        EXPECT_TRUE(l.Load(d.parent, true));
        EXPECT_EQ(l.GetValue(), value) << name;
        EXPECT_EQ(savedXml(l), u"<l>"_qs + QString::fromUtf8(name) + u"</l>"_qs);
    }
}

TEST(Param, ChildReaders)
{
    Doc d;
    d.parent->AddTextChild(u"n"_qs, u" 12 "_qs);
    d.parent->AddTextChild(u"bad"_qs, u"1.5"_qs);
    d.parent->AddTextChild(u"empty"_qs, QString());
    d.parent->AddTextChild(u"r"_qs, u"-2.5e1"_qs);
    d.parent->AddTextChild(u"zero"_qs, u"0"_qs);
    d.parent->AddTextChild(u"no"_qs, u"FALSE"_qs);
    EXPECT_EQ(ReadChildText(d.parent, u"n"_qs, u"f"_qs), u" 12 "_qs);
    EXPECT_EQ(ReadChildText(d.parent, u"missing"_qs, u"f"_qs), u"f"_qs);
    EXPECT_EQ(ReadChildInt(d.parent, u"n"_qs, -1), 12);
    EXPECT_EQ(ReadChildInt(d.parent, u"bad"_qs, -1), -1);
    EXPECT_EQ(ReadChildInt(d.parent, u"empty"_qs, -1), -1);
    EXPECT_EQ(ReadChildInt(d.parent, u"missing"_qs, NoValueInt), NoValueInt);
    EXPECT_EQ(ReadChildDouble(d.parent, u"r"_qs, 0.0), -25.0);
    EXPECT_EQ(ReadChildDouble(d.parent, u"empty"_qs, 9.0), 9.0);
    EXPECT_FALSE(ReadChildBool(d.parent, u"zero"_qs, true));
    EXPECT_FALSE(ReadChildBool(d.parent, u"no"_qs, true));
    EXPECT_TRUE(ReadChildBool(d.parent, u"empty"_qs, false));
    EXPECT_TRUE(ReadChildBool(d.parent, u"n"_qs, false));
    EXPECT_TRUE(ReadChildBool(d.parent, u"missing"_qs, true));
    EXPECT_EQ(ReadChildText(nullptr, u"n"_qs, u"f"_qs), u"f"_qs);
}
