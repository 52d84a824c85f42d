#include "Qtprint.h"
#include "Treetext.h"

#include "foundation/Valiantparam.h"
#include "values/Numformat.h"

#include <functional>
#include <gtest/gtest.h>

using namespace quarn;

namespace {

struct Doc {
    TXmlData data;
    TXmlNode* parent = data.GetRoot()->AddChild(u"row"_qs);
};

TValiant exponential(const char* text)
{
    TExponential e(2, 2);
    e.SetText(QString::fromUtf8(text));
    return TValiant(e);
}

TValiant withText(ecValiantType type, const char* text)
{
    TValiant v(type);
    v.SetText(QString::fromUtf8(text));
    return v;
}

// Forces the user's decimal separator for one test.
struct SeparatorScope {
    QChar previous = DecimalSeparator();
    explicit SeparatorScope(QChar c) { SetDecimalSeparator(c); }
    ~SeparatorScope() { SetDecimalSeparator(previous); }
};

struct KindCase {
    const char* name;
    TValiant value;
    QString data;      // the storage text of TValiantParam
    QString rewritten; // the storage text after a read; empty: the same
    QString again() const { return rewritten.isEmpty() ? data : rewritten; }
};

std::vector<KindCase> kindCases()
{
    return {
        {"float", TValiant(2.5), u"2.50000000"_qs, {}},
        {"float big", TValiant(123456.0), u"1.23456000E+05"_qs, {}},
        {"float none", TValiant(ecValiantType::float_), QString(), {}},
        {"fix_float", TValiant(TFixFloat(3, 12345)), u"12.345;3"_qs, {}},
        {"fix_float none", TValiant(ecValiantType::fix_float, 2), u";2"_qs, {}},
        {"numeric", TValiant(int32_t(-17)), u"-17"_qs, {}},
        {"numeric none", TValiant(ecValiantType::numeric), QString(), {}},
        {"percent", withText(ecValiantType::percent, "85"), u"85"_qs, {}},
        // Read back without ";", an exponential number takes 8 decimals.
        {"exp", exponential("1.25E-05"), u"1.25E-05"_qs, u"1.25000000E-05"_qs},
        {"date", withText(ecValiantType::date, "2020/05/03"), u"43954.00000000"_qs, {}},
        {"time", withText(ecValiantType::time, "12:00:00"), u"0.50000000"_qs, {}},
        {"text", TValiant(u"粘性土 <&>"_qs), u"粘性土 <&>"_qs, {}},
        {"empty text", TValiant(QString()), QString(), {}},
    };
}

} // namespace

TEST(ValiantParam, StoredFormsOfEveryKind)
{
    for (const KindCase& c : kindCases()) {
        TValiantParam p(u"result"_qs);
        p = c.value;
        Doc d;
        ASSERT_TRUE(p.Save(d.parent)) << c.name;
        EXPECT_EQ(treetext::children(d.parent), u"<result><type>"_qs + ValiantTypeName(c.value.GetType()) +
                                                    u"</type><data>"_qs + c.data + u"</data></result>"_qs)
            << c.name;
        TJsonObject o;
        ASSERT_TRUE(p.SaveJson(&o)) << c.name;
        EXPECT_EQ(treetext::members(o), u"{\"result\":{\"type\":\""_qs + ValiantTypeName(c.value.GetType()) +
                                            u"\",\"data\":\""_qs + c.data + u"\"}}"_qs)
            << c.name;

        TValiantParam fromXml(u"result"_qs);
        TValiantParam fromJson(u"result"_qs);
        EXPECT_TRUE(fromXml.Load(d.parent, true)) << c.name;
        EXPECT_TRUE(fromJson.LoadJson(&o, true)) << c.name;
        for (const TValiantParam* back : {&fromXml, &fromJson}) {
            EXPECT_EQ(back->GetType(), c.value.GetType()) << c.name;
            EXPECT_EQ(back->IsEmpty(), c.value.IsEmpty()) << c.name;
            EXPECT_EQ(back->ToDouble(), c.value.ToDouble()) << c.name;
            EXPECT_EQ(back->GetTextValue(), c.value.GetTextValue()) << c.name;
            EXPECT_EQ(TValiantParam::StorageText(*back), c.again()) << c.name;
        }
    }
}

TEST(ValiantParam, DecimalsOfStoredFixedNumbers)
{
    struct Case {
        const char* data;
        int decimals;
        int32_t raw;
    };
    const Case cases[] = {
        {"12.345;3", 3, 12345},   {"7.5", 8, 750000000},    {"7.5;x", 8, 750000000}, {"2;0", 0, 2},
        {"25.5", 8, NoValueInt}, // does not fit the raw value at 8 decimals
        {"1.5;9", 8, NoValueInt}, {"abc;2", 2, NoValueInt}, {";", 8, NoValueInt},
    };
    for (const Case& c : cases) {
        TValiant v(ecValiantType::fix_float, 1);
        TValiantParam::ReadStorageText(v, QString::fromUtf8(c.data));
        EXPECT_EQ(v.GetType(), static_cast<int32_t>(ecValiantType::fix_float)) << c.data;
        EXPECT_EQ(v.GetDecimals(), c.decimals) << c.data;
        EXPECT_EQ(v.GetRaw(), c.raw) << c.data;
    }
    TValiant e(ecValiantType::exp, 2, 2);
    TValiantParam::ReadStorageText(e, u"1.5;9"_qs);
    EXPECT_TRUE(e.IsEmpty());
    TValiantParam::ReadStorageText(e, u"3.14E+02"_qs);
    EXPECT_EQ(e.GetDecimals(), 8);
    EXPECT_EQ(e.GetExponent(), 2);
}

TEST(ValiantParam, RefusedKindsAndTexts)
{
    TValiantParam p(u"result"_qs);
    p = TValiant(1.5);
    Doc d;
    TXmlNode* r = d.parent->AddChild(u"result"_qs);
    r->AddTextChild(u"type"_qs, u"Float"_qs);
    r->AddTextChild(u"data"_qs, u"9"_qs);
    EXPECT_FALSE(p.Load(d.parent, true));
    EXPECT_EQ(p.GetReal(), 1.5);

    // "unknown": the kind is taken, the read fails.
    r->FindChild(u"type"_qs)->text = u"unknown"_qs;
    EXPECT_FALSE(p.Load(d.parent, true));
    EXPECT_EQ(p.GetType(), 0);
    // Nothing can be written for it; the element stays, empty.
    Doc out;
    EXPECT_FALSE(p.Save(out.parent));
    EXPECT_EQ(treetext::children(out.parent), u"<result></result>"_qs);

    // Missing children: "type" falls back to "unknown", "data" to empty.
    Doc partial;
    partial.parent->AddChild(u"result"_qs)->AddTextChild(u"type"_qs, u"numeric"_qs);
    EXPECT_TRUE(p.Load(partial.parent, true));
    EXPECT_TRUE(p.IsEmpty());

    // Reals and dates that are no numbers give no value.
    for (const char* type : {"float", "date", "time"}) {
        for (const char* data : {"", "abc", "1,5", "2020/05/03"}) {
            Doc bad;
            TXmlNode* b = bad.parent->AddChild(u"result"_qs);
            b->AddTextChild(u"type"_qs, QString::fromUtf8(type));
            b->AddTextChild(u"data"_qs, QString::fromUtf8(data));
            p = TValiant(3.0);
            EXPECT_TRUE(p.Load(bad.parent, true)) << type << " " << data;
            EXPECT_TRUE(p.IsEmpty()) << type << " " << data;
            EXPECT_EQ(p.GetReal(), NoValueDouble) << type << " " << data; // not day 0
        }
    }
}

TEST(ValiantParam, StoredTextsIgnoreTheUsersSeparator)
{
    SeparatorScope comma(u',');
    for (const KindCase& c : kindCases()) {
        TValiantParam p(u"result"_qs);
        p = c.value;
        EXPECT_EQ(TValiantParam::StorageText(p), c.data) << c.name;
        Doc d;
        p.Save(d.parent);
        TValiantParam back(u"result"_qs);
        back.Load(d.parent, true);
        EXPECT_EQ(TValiantParam::StorageText(back), c.again()) << c.name;

        TOValiantParam o(u"site"_qs);
        o.SetValue(c.value);
        Doc od;
        o.Save(od.parent);
        EXPECT_FALSE(treetext::children(od.parent).contains(u',')) << c.name;
        TOValiantParam oback(u"site"_qs);
        EXPECT_TRUE(oback.Load(od.parent, true)) << c.name;
        EXPECT_EQ(oback.GetValue().IsEmpty(), c.value.IsEmpty()) << c.name;
        EXPECT_EQ(TOValiantParam::DataText(oback.GetValue()), TOValiantParam::DataText(c.value)) << c.name;
    }
    // What the user sees follows the locale.
    EXPECT_EQ(TValiant(2.5).Format(), u"2,5"_qs);
}

TEST(OValiantParam, ChildrenByKind)
{
    struct Case {
        const char* name;
        TValiant value;
        QString xml;
    };
    const Case cases[] = {
        {"exp", exponential("1.25E-05"),
         u"<st><data_type>exp</data_type><sub_decimals>2</sub_decimals><exp_digits>2</exp_digits>"
         u"<exp>-5</exp><data>1.25E-05</data></st>"_qs},
        {"numeric", TValiant(int32_t(12)), u"<st><data_type>numeric</data_type><data>12</data></st>"_qs},
        {"fix_float", TValiant(TFixFloat(2, 1250)),
         u"<st><data_type>fix_float</data_type><sub_decimals>2</sub_decimals><data>12.50</data></st>"_qs},
        {"float", TValiant(0.125), u"<st><data_type>float</data_type><data>0.125</data></st>"_qs},
        {"date", withText(ecValiantType::date, "2021/01/31"),
         u"<st><data_type>date</data_type><data>2021/01/31</data></st>"_qs},
        {"time", withText(ecValiantType::time, "08:05:09"),
         u"<st><data_type>time</data_type><data>08:05:09</data></st>"_qs},
        {"text", TValiant(u"礫"_qs), u"<st><data_type>text</data_type><data>礫</data></st>"_qs},
        {"unknown", TValiant(), u"<st><data_type>unknown</data_type><data></data></st>"_qs},
    };
    for (const Case& c : cases) {
        TOValiantParam p(u"st"_qs);
        p.SetValue(c.value);
        Doc d;
        ASSERT_TRUE(p.Save(d.parent));
        EXPECT_EQ(treetext::children(d.parent), c.xml) << c.name;
        TOValiantParam back(u"st"_qs);
        EXPECT_TRUE(back.Load(d.parent, true)) << c.name;
        EXPECT_EQ(back.GetValue().GetType(), c.value.GetType()) << c.name;
        EXPECT_EQ(back.GetValue().Format(), c.value.Format()) << c.name;
        EXPECT_EQ(back.GetValue().GetDecimals(), c.value.GetDecimals()) << c.name;
        TJsonObject o;
        EXPECT_TRUE(p.SaveJson(&o));
        EXPECT_EQ(o.GetCount(), 0);
    }
}

TEST(OValiantParam, IncompleteOrBadElements)
{
    auto element = [](std::initializer_list<std::pair<const char*, const char*>> children) {
        auto d = std::make_shared<Doc>();
        TXmlNode* st = d->parent->AddChild(u"st"_qs);
        for (const auto& [name, text] : children)
            st->AddTextChild(QString::fromUtf8(name), QString::fromUtf8(text));
        return d;
    };
    TOValiantParam p(u"st"_qs);
    p.SetValue(TValiant(int32_t(5)));
    // Without "data", or without a known "data_type": false, nothing changes.
    for (const auto& d : {element({{"data_type", "exp"}, {"sub_decimals", "3"}, {"exp", "4"}}),
                          element({{"data", "1"}}), element({{"data_type", "Numeric"}, {"data", "1"}})}) {
        EXPECT_FALSE(p.Load(d->parent, true));
        EXPECT_EQ(p.GetValue().GetType(), static_cast<int32_t>(ecValiantType::numeric));
        EXPECT_EQ(p.GetValue().GetRaw(), 5);
    }
    struct Case {
        std::shared_ptr<Doc> d;
        bool empty;
        int decimals;
    };
    Case cases[] = {
        {element({{"data_type", "fix_float"}, {"sub_decimals", "x"}, {"data", "1.5"}}), false, 1},
        {element({{"data_type", "fix_float"}, {"sub_decimals", "12"}, {"data", "1.5"}}), false, 1},
        {element({{"data_type", "fix_float"}, {"sub_decimals", "8"}, {"data", "25.5"}}), true, 8},
        {element({{"data_type", "date"}, {"data", "2020/13/45"}}), true, 0},
        {element({{"data_type", "date"}, {"data", ""}}), true, 0},
        {element({{"data_type", "time"}, {"data", "99:99"}}), true, 0},
        {element({{"data_type", "numeric"}, {"data", "1.5"}}), true, 0},
        {element({{"data_type", "positive_numeric"}, {"data", "-3"}}), true, 0},
        {element({{"data_type", "float"}, {"data", "2,5"}}), true, 0},
    };
    for (Case& c : cases) {
        TOValiantParam q(u"st"_qs);
        EXPECT_TRUE(q.Load(c.d->parent, true));
        EXPECT_EQ(q.GetValue().IsEmpty(), c.empty) << treetext::children(c.d->parent).toStdString();
        EXPECT_EQ(q.GetValue().GetDecimals(), c.decimals) << treetext::children(c.d->parent).toStdString();
    }
    EXPECT_FALSE(p.LoadNode(element({{"data_type", "text"}, {"data", ""}})->parent));
    EXPECT_FALSE(p.Load(element({})->parent, false)); // an empty <st> has no data_type
}
