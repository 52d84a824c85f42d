#include "Qtprint.h"
#include "Treetext.h"

#include "foundation/Objectparam.h"
#include "platform/Quarnerror.h"

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::param;

enum class ecStrict : int32_t { one = 0, two = 1 };

// A converter that refuses unknown names, to see a failing member stop a
// group.
template <> struct quarn::param::TSetParamFuncObject<ecStrict, QString> {
    bool FromText(const QString& text, ecStrict& value) const
    {
        if (text == u"one"_qs)
            value = ecStrict::one;
        else if (text == u"two"_qs)
            value = ecStrict::two;
        else
            return false;
        return true;
    }
    bool ToText(ecStrict value, QString& text) const
    {
        if (value != ecStrict::one && value != ecStrict::two)
            return false;
        text = value == ecStrict::one ? u"one"_qs : u"two"_qs;
        return true;
    }
};

namespace {

// A group k of a boolean a, an integer b and, optionally, a strict
// enumeration s between them.
class Group : public TBasicObjectParam {
public:
    explicit Group(bool withStrict = false)
        : TBasicObjectParam(u"k"_qs), a(u"a"_qs, true), s(u"s"_qs, ecStrict::one), b(u"b"_qs, 3),
          withStrict_(withStrict)
    {
    }
    bool LoadBody(TXmlNode* e) override
    {
        return a.Load(e, false) && (!withStrict_ || s.Load(e, false)) && b.Load(e, false);
    }
    bool SaveBody(TXmlNode* e) override { return a.Save(e) && (!withStrict_ || s.Save(e)) && b.Save(e); }
    bool LoadJsonBody(TJsonObject* o) override { return a.LoadJson(o, false) && b.LoadJson(o, false); }
    bool SaveJsonBody(TJsonObject* o) override { return a.SaveJson(o) && b.SaveJson(o); }

    TParam<bool> a;
    TBasicSetParam<ecStrict> s;
    TParam<int32_t> b;

private:
    bool withStrict_;
};

struct Doc {
    TXmlData data;
    TXmlNode* parent = data.GetRoot()->AddChild(u"owner"_qs);
};

} // namespace

TEST(ObjectParam, AGroupIsOneElementOrMemberObject)
{
    Group g;
    Doc d;
    ASSERT_TRUE(g.Save(d.parent));
    EXPECT_EQ(treetext::children(d.parent), u"<k><a>true</a><b>3</b></k>"_qs);
    TJsonObject o;
    ASSERT_TRUE(g.SaveJson(&o));
    EXPECT_EQ(treetext::members(o), u"{\"k\":{\"a\":true,\"b\":3}}"_qs);
    TJsonArray array;
    ASSERT_TRUE(g.SaveJsonValue(&array));
    EXPECT_EQ(treetext::json(&array), u"[{\"a\":true,\"b\":3}]"_qs);

    Group back;
    back.a = false;
    back.b = 0;
    EXPECT_TRUE(back.Load(d.parent, true));
    EXPECT_TRUE(back.a.GetValue());
    EXPECT_EQ(back.b.GetValue(), 3);
    back.b = 0;
    EXPECT_TRUE(back.LoadJson(&o, true));
    EXPECT_EQ(back.b.GetValue(), 3);
    back.b = 0;
    EXPECT_TRUE(back.LoadJsonObject(array.GetItemObject(0)));
    EXPECT_EQ(back.b.GetValue(), 3);
}

TEST(ObjectParam, MissingOrForeignGroups)
{
    Group g;
    g.b = 9;
    Doc d;
    EXPECT_TRUE(g.Load(d.parent, false));
    EXPECT_FALSE(g.Load(d.parent, true));
    EXPECT_EQ(g.b.GetValue(), 9);
    TXmlNode* other = d.parent->AddChild(u"K"_qs);
    EXPECT_FALSE(g.LoadNode(other));

    TJsonObject o;
    o.AddString(u"k"_qs, u"not a group"_qs);
    EXPECT_TRUE(g.LoadJson(&o, false)); // a string member counts as missing
    EXPECT_FALSE(g.LoadJson(&o, true));
    EXPECT_EQ(g.b.GetValue(), 9);
    EXPECT_THROW(g.LoadJsonValue(o.FindByName(u"k"_qs)), EQuarnError);

    // Two elements named by the key: the first is read; a group with fewer
    // members reads what it finds.
    TXmlNode* first = d.parent->AddChild(u"k"_qs);
    first->AddTextChild(u"b"_qs, u"4"_qs);
    TXmlNode* second = d.parent->AddChild(u"k"_qs);
    second->AddTextChild(u"b"_qs, u"5"_qs);
    g.a = false;
    EXPECT_TRUE(g.Load(d.parent, true));
    EXPECT_EQ(g.b.GetValue(), 4);
    EXPECT_FALSE(g.a.GetValue());
    EXPECT_TRUE(g.LoadNode(second));
    EXPECT_EQ(g.b.GetValue(), 5);
}

TEST(ObjectParam, AFailingMemberStopsTheBody)
{
    Group g(true);
    g.b = 1;
    Doc d;
    TXmlNode* k = d.parent->AddChild(u"k"_qs);
    k->AddTextChild(u"a"_qs, u"false"_qs);
    k->AddTextChild(u"s"_qs, u"three"_qs);
    k->AddTextChild(u"b"_qs, u"8"_qs);
    EXPECT_FALSE(g.Load(d.parent, false));
    EXPECT_FALSE(g.a.GetValue()); // read before the failure
    EXPECT_EQ(g.b.GetValue(), 1); // never reached

    g.s = static_cast<ecStrict>(5); // a value without a name
    Doc out;
    EXPECT_FALSE(g.Save(out.parent));
    // The element stays, with the members written before the failure.
    EXPECT_EQ(treetext::children(out.parent), u"<k><a>false</a></k>"_qs);
}

TEST(ObjectParam, LengthsHaveOnlyAnXmlForm)
{
    TDepthParam depth(u"st_depth"_qs);
    TMeterParam length(u"length"_qs);
    Doc d;
    EXPECT_TRUE(depth.Save(d.parent));
    EXPECT_TRUE(length.Save(d.parent));
    EXPECT_EQ(treetext::children(d.parent), u"<st_depth></st_depth><length></length>"_qs);
    TJsonObject o;
    EXPECT_TRUE(depth.SaveJson(&o));
    EXPECT_TRUE(length.SaveJson(&o));
    EXPECT_EQ(o.GetCount(), 0);
    EXPECT_TRUE(depth.LoadJson(&o, true));

    depth = TDepth(u"12.34567"_qs);
    length = TMeter(2.5);
    Doc e;
    depth.Save(e.parent);
    length.Save(e.parent);
    EXPECT_EQ(treetext::children(e.parent), u"<st_depth>12.34</st_depth><length>2.50000</length>"_qs);

    TDepthParam readDepth(u"st_depth"_qs);
    TMeterParam readLength(u"length"_qs);
    EXPECT_TRUE(readDepth.Load(e.parent, true));
    EXPECT_TRUE(readLength.Load(e.parent, true));
    EXPECT_EQ(readDepth.GetValue().GetRawValue(), 1234000); // the stored text keeps two decimals
    EXPECT_EQ(readLength.GetValue().GetRawValue(), 250000);
    EXPECT_FALSE(readDepth.Load(d.parent->FindChild(u"none"_qs), true));

    TXmlNode* empty = e.parent->AddTextChild(u"st_depth"_qs, QString());
    EXPECT_TRUE(readDepth.LoadNode(empty));
    EXPECT_TRUE(readDepth.GetValue().IsNoValue());
    TXmlNode* junk = e.parent->AddTextChild(u"st_depth"_qs, u"abc"_qs);
    readDepth = TDepth(1.0);
    EXPECT_TRUE(readDepth.LoadNode(junk));
    EXPECT_TRUE(readDepth.GetValue().IsNoValue());
    EXPECT_FALSE(readDepth.LoadNode(e.parent->FindChild(u"length"_qs)));
}
