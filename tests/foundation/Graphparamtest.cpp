// The colour, symbol and pen parameters: their stored forms in XML and JSON,
// what odd texts read as, and which failures keep the value.

#include "Qtprint.h"
#include "Treetext.h"

#include "dataio/Jsonfile.h"
#include "foundation/Graphparam.h"
#include "foundation/Objectparam.h"
#include "foundation/Param.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace quarn;
using namespace quarn::graph;

namespace {

// An empty tree with one node to save into or load from. The parent is initialised from data, so
// data has to be declared first, and a copied Doc would still point into the tree of the original.
struct Doc {
    TXmlData data;
    TXmlNode* parent = data.GetRoot()->AddChild(QStringLiteral("owner"));
};

// Saves below a fresh owner node and returns the text of its children, so the expected strings
// leave out the owner element itself.
QString savedXml(param::TBasicParam& p)
{
    Doc d;
    EXPECT_TRUE(p.Save(d.parent));
    return treetext::children(d.parent);
}

QString savedJson(param::TBasicParam& p)
{
    TJsonObject object;
    EXPECT_TRUE(p.SaveJson(&object));
    return treetext::members(object);
}

// A parent holding one child with the given name and text.
struct WithChild : Doc {
    // The base is built first, so parent is ready here. The child is kept because LoadNode takes
    // the node itself, while Load looks it up by name under parent.
    WithChild(const QString& name, const QString& text) { child = parent->AddTextChild(name, text); }
    TXmlNode* child;
};

// A JSON object parsed from text.
std::unique_ptr<TJsonParse> jsonOf(const QString& text)
{
    // Callers keep a pointer to the root inside this object, so the returned owner has to outlive
    // their use of it. A failed parse is noted with EXPECT, since the ASSERT macros need a
    // function that returns void.
    auto parsed = std::make_unique<TJsonParse>();
    EXPECT_TRUE(parsed->LoadFromBytes(text.toUtf8())) << text.toStdString();
    return parsed;
}

} // namespace

TEST(PenSet, DefaultsAndCopy)
{
    TPenSet pen;
    EXPECT_EQ(pen.Width, 3);
    EXPECT_EQ(pen.Color, 0);
    EXPECT_EQ(pen.Style, TPenSet::StyleSolid);
    TPenSet other(7, 255, TPenSet::StyleDot);
    pen.CopyFrom(other);
    EXPECT_EQ(pen, other);
}

TEST(ColorParam, StoredFormsAndOddTexts)
{
    TColorParam white(u"color"_qs, 16777215);
    EXPECT_EQ(savedXml(white), u"<color>16777215</color>"_qs);
    EXPECT_EQ(savedJson(white), u"{\"color\":16777215}"_qs);
    TColorParam none(u"color"_qs, NoValueInt);
    // A colour without a value is written as an empty element; the element is not left out.
    EXPECT_EQ(savedXml(none), u"<color></color>"_qs);

    struct Case {
        QString text;
        int32_t expected;
    };
    // The parameter starts at 42, so 42 as the result means that the text was not usable and the
    // old colour stayed. Spaces around a number are accepted and hexadecimal is not. Even an
    // unusable text returns true here, because no strict guard is alive.
    const Case cases[] = {
        {u"255"_qs, 255}, {u" 16711680 "_qs, 16711680}, {u"abc"_qs, 42}, {QString(), 42}, {u"0x10"_qs, 42}};
    for (const Case& k : cases) {
        WithChild d(u"color"_qs, k.text);
        TColorParam c(u"color"_qs, 42);
        EXPECT_TRUE(c.Load(d.parent, true)) << k.text.toStdString();
        EXPECT_EQ(c.value, k.expected) << k.text.toStdString();
        TColorParam n(u"color"_qs, 42);
        EXPECT_TRUE(n.LoadNode(d.child)) << k.text.toStdString();
        EXPECT_EQ(n.value, k.expected) << k.text.toStdString();
    }
}

TEST(ColorParam, MissingRuleAndWrongNames)
{
    Doc d;
    TColorParam c(u"color"_qs, 7);
    // The second argument says whether the child is required: an absent one succeeds with false
    // and fails with true, and the colour is kept both times.
    EXPECT_TRUE(c.Load(d.parent, false));
    EXPECT_FALSE(c.Load(d.parent, true));
    EXPECT_EQ(c.value, 7);
    WithChild other(u"colour"_qs, u"255"_qs);
    // LoadNode checks the name of the node it is given, so a readable 255 under colour is refused
    // by a parameter named color.
    EXPECT_FALSE(c.LoadNode(other.child));
    EXPECT_EQ(c.value, 7);
    EXPECT_FALSE(c.Load(nullptr, true));
}

TEST(ColorParam, Json)
{
    auto parsed = jsonOf(u"{\"color\":255,\"text\":\"abc\",\"obj\":{}}"_qs);
    TJsonObject* object = &parsed->root;
    TColorParam c(u"color"_qs, 7);
    EXPECT_TRUE(c.LoadJson(object, true));
    EXPECT_EQ(c.value, 255);
    TColorParam missing(u"other"_qs, 7);
    EXPECT_TRUE(missing.LoadJson(object, false));
    EXPECT_FALSE(missing.LoadJson(object, true));
    EXPECT_EQ(missing.value, 7);
    // A member that is an object keeps the colour (the object's fallback).
    TColorParam obj(u"obj"_qs, 7);
    EXPECT_TRUE(obj.LoadJson(object, false));
    EXPECT_EQ(obj.value, 7);
    // An unnamed value that is a container cannot be read: false, kept.
    TColorParam value(u"v"_qs, 9);
    EXPECT_FALSE(value.LoadJsonValue(object->GetObject(u"obj"_qs)));
    EXPECT_EQ(value.value, 9);
    // LoadJsonValue does not compare names: the parameter called v takes the value of the member
    // color.
    EXPECT_TRUE(value.LoadJsonValue(object->FindByName(u"color"_qs)));
    EXPECT_EQ(value.value, 255);

    TJsonArray array;
    // The value is appended to the array as a bare number, without the name of the parameter.
    EXPECT_TRUE(value.SaveJsonValue(&array));
    ASSERT_EQ(array.GetCount(), 1);
    EXPECT_EQ(array.GetItem(0)->AsInteger(), 255);
}

TEST(SymbolParam, NamesAndFallbacks)
{
    // The position in this table is the symbol code, so the names must stay in code order. Each
    // name is checked both ways, from code to text and back.
    const char16_t* names[] = {u"undefined",  u"circle", u"square", u"rhombus", u"triangle_u",
                               u"triangle_d", u"xross",  u"cross",  u"asterisk"};
    for (int32_t code = 0; code <= 8; ++code) {
        TSymbolParam s(u"symbol"_qs, code);
        const QString name = QString::fromUtf16(names[code]);
        EXPECT_EQ(savedXml(s), u"<symbol>"_qs + name + u"</symbol>"_qs);
        EXPECT_EQ(savedJson(s), u"{\"symbol\":\""_qs + name + u"\"}"_qs);
        WithChild d(u"symbol"_qs, name);
        TSymbolParam read(u"symbol"_qs, 5);
        EXPECT_TRUE(read.Load(d.parent, true));
        EXPECT_EQ(read.value, code) << name.toStdString();
    }
    // Codes outside the table are written with the name of code 0, so they do not survive a round
    // trip: -1 is saved as undefined, which reads back as 0.
    for (int32_t code : {9, -1, NoValueInt}) {
        TSymbolParam s(u"symbol"_qs, code);
        EXPECT_EQ(savedXml(s), u"<symbol>undefined</symbol>"_qs) << code;
    }
    // Names match exactly, including case and spaces. Any of these texts gives a circle and not
    // the former 5, whereas a colour with an unusable text keeps its old value.
    for (const QString& text : {u"Circle"_qs, u"triangle_U"_qs, QString(), u" square"_qs, u"□"_qs}) {
        WithChild d(u"symbol"_qs, text);
        TSymbolParam read(u"symbol"_qs, 5);
        EXPECT_TRUE(read.LoadNode(d.child));
        EXPECT_EQ(read.value, TSymbolParam::Circle) << text.toStdString();
    }
}

TEST(SymbolParam, MissingRuleAndJson)
{
    Doc d;
    TSymbolParam s(u"symbol"_qs, 4);
    EXPECT_TRUE(s.Load(d.parent, false));
    EXPECT_FALSE(s.Load(d.parent, true));
    WithChild other(u"symbols"_qs, u"square"_qs);
    EXPECT_FALSE(s.LoadNode(other.child));
    EXPECT_EQ(s.value, 4);

    auto parsed = jsonOf(u"{\"symbol\":\"xross\",\"n\":3,\"o\":[]}"_qs);
    TJsonObject* object = &parsed->root;
    EXPECT_TRUE(s.LoadJson(object, true));
    EXPECT_EQ(s.value, TSymbolParam::Xross);
    // An integer member is read as its text "3": no name, circle.
    TSymbolParam n(u"n"_qs, 4);
    EXPECT_TRUE(n.LoadJson(object, true));
    EXPECT_EQ(n.value, TSymbolParam::Circle);
    TSymbolParam value(u"v"_qs, 4);
    // A container is refused and the value kept, in contrast to an unknown name, which reads as a
    // circle.
    EXPECT_FALSE(value.LoadJsonValue(object->GetArray(u"o"_qs)));
    EXPECT_EQ(value.value, 4);
}

TEST(PenParam, StoredForms)
{
    TPenParam pen(u"border_style"_qs);
    EXPECT_EQ(pen.Width, 3);
    EXPECT_EQ(pen.Color, 0);
    EXPECT_EQ(pen.Style, TPenSet::StyleSolid);
    pen.Color = 8355711;
    EXPECT_EQ(savedXml(pen),
              u"<border_style><width>3</width><color>8355711</color><style>solid</style></border_style>"_qs);
    EXPECT_EQ(savedJson(pen), u"{\"border_style\":{\"width\":3,\"color\":8355711,\"style\":\"solid\"}}"_qs);
    // The position is the style code. Codes beyond either end share the text of code 0, so 5 and
    // -1 are both written as unknown.
    const char16_t* styles[] = {u"unknown", u"solid", u"dash", u"dot", u"dash_dot"};
    for (int32_t style = 0; style <= 4; ++style)
        EXPECT_EQ(TPenParam::StyleToText(style), QString::fromUtf16(styles[style]));
    EXPECT_EQ(TPenParam::StyleToText(5), u"unknown"_qs);
    EXPECT_EQ(TPenParam::StyleToText(-1), u"unknown"_qs);
    // A width without a value keeps its element, left empty, so the pen still has all three
    // children.
    pen.Width = NoValueInt;
    EXPECT_EQ(savedXml(pen),
              u"<border_style><width></width><color>8355711</color><style>solid</style></border_style>"_qs);
}

TEST(PenParam, BodyRules)
{
    struct Case {
        const char* name;
        QString body; // children of the pen element
        int32_t width, color, style;
    };
    // The pen read each time was width 9, red, dot.
    const Case cases[] = {
        {"full", u"<width>5</width><color>65280</color><style>dash</style>"_qs, 5, 65280, TPenSet::StyleDash},
        {"no children", QString(), 9, 0, TPenSet::StyleSolid},
        {"no colour: black", u"<width>4</width><style>dot</style>"_qs, 4, 0, TPenSet::StyleDot},
        {"unknown style", u"<style>unknown</style>"_qs, 9, 0, TPenSet::StyleNone},
        {"odd style", u"<style>Dash</style>"_qs, 9, 0, TPenSet::StyleSolid},
        {"odd numbers", u"<width>x</width><color> 255 </color>"_qs, 9, 255, TPenSet::StyleSolid},
        {"empty width", u"<width></width><color>abc</color><style>dash_dot</style>"_qs, 9, 0, TPenSet::StyleDashDot},
    };
    for (const Case& k : cases) {
        TXmlData xml;
        ASSERT_TRUE(xml.Parse(u"<owner><pen>"_qs + k.body + u"</pen></owner>"_qs, XmlEncodingUtf8)) << k.name;
        TXmlNode* owner = xml.GetRoot()->FindChild(u"owner"_qs);
        TPenParam pen(u"pen"_qs);
        // These values differ from the defaults 3, 0 and solid, so a part that was kept can be
        // told from one that was reset.
        pen.Width = 9;
        pen.Color = 255;
        pen.Style = TPenSet::StyleDot;
        EXPECT_TRUE(pen.Load(owner, true)) << k.name;
        EXPECT_EQ(pen.Width, k.width) << k.name;
        EXPECT_EQ(pen.Color, k.color) << k.name;
        EXPECT_EQ(pen.Style, k.style) << k.name;
    }
}

TEST(PenParam, MissingRuleCopyAndJson)
{
    Doc d;
    TPenParam pen(u"pen"_qs);
    pen.Color = 255;
    EXPECT_TRUE(pen.Load(d.parent, false));
    EXPECT_FALSE(pen.Load(d.parent, true));
    // Without a pen element the whole pen is kept, colour included. This differs from a pen
    // element that lacks a colour, which sets the colour to 0.
    EXPECT_EQ(pen.Color, 255);

    auto parsed = jsonOf(u"{\"pen\":{\"width\":6,\"style\":\"dot\"}}"_qs);
    TJsonObject* object = &parsed->root;
    EXPECT_TRUE(pen.LoadJson(object, true));
    EXPECT_EQ(pen.Width, 6);
    // The JSON form follows the same rule: the object is there but has no colour, so the former
    // 255 is replaced by 0.
    EXPECT_EQ(pen.Color, 0);
    EXPECT_EQ(pen.Style, TPenSet::StyleDot);

    TPenParam copy(pen);
    EXPECT_EQ(copy.GetKey(), u"pen"_qs);
    EXPECT_EQ(copy.GetPen(), pen.GetPen());
    TPenParam other(u"other"_qs);
    // Assigning a pen set replaces width, colour and style but leaves the key, so the parameter is
    // still stored under its own name.
    other = TPenSet(1, 2, 3);
    EXPECT_EQ(other.GetKey(), u"other"_qs);
    EXPECT_EQ(other.GetPen(), TPenSet(1, 2, 3));
}

TEST(StrictReading, ABooleanReadsUnderAGuardOnlyTheTextsTheProgramWrites)
{
    // Without a guard every text reads (only "true" as true); under one a
    // text the program never writes fails with the value kept, where it
    // once read as false.
    struct Case {
        QString text;
        bool strictReads;
        bool lenientValue;
    };
    // Under a guard, case is ignored but spaces are not: True reads, while true with a leading
    // space fails. Without a guard that same text reads as false.
    const Case cases[] = {
        {u"true"_qs, true, true},   {u"false"_qs, true, false}, {u"True"_qs, true, true},
        {u"FALSE"_qs, true, false}, {u"1"_qs, false, false},    {u"yes"_qs, false, false},
        {u"tru"_qs, false, false},  {QString(), false, false},  {u" true"_qs, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        WithChild d(u"b"_qs, c.text);
        param::TParam<bool> lenient(u"b"_qs, true);
        EXPECT_TRUE(lenient.Load(d.parent, true));
        EXPECT_EQ(lenient.GetValue(), c.lenientValue);
        // The first load may have changed the value, so it is set back to true to make the second
        // read start from the same state.
        lenient = true;
        EXPECT_TRUE(lenient.LoadNode(d.child));
        EXPECT_EQ(lenient.GetValue(), c.lenientValue);

        // A guard takes effect for the rest of its scope, so the lenient reads have to come before
        // this line.
        param::TStrictReading strict;
        // The start value is the opposite of what the text would read as, so a kept value cannot
        // be mistaken for one that was read.
        param::TParam<bool> p(u"b"_qs, !c.lenientValue);
        EXPECT_EQ(p.Load(d.parent, true), c.strictReads);
        EXPECT_EQ(p.GetValue(), c.strictReads ? c.lenientValue : !c.lenientValue);
        p = !c.lenientValue;
        EXPECT_EQ(p.LoadNode(d.child), c.strictReads);
        EXPECT_EQ(p.GetValue(), c.strictReads ? c.lenientValue : !c.lenientValue);
        // Load and LoadNode each note the key, and equal keys are not merged, hence two entries
        // for a damaged text.
        EXPECT_EQ(strict.Unreadable(), c.strictReads ? QStringList() : (QStringList{u"b"_qs, u"b"_qs}));
    }
    // An absent key keeps the value under a guard too.
    {
        WithChild d(u"other"_qs, u"yes"_qs);
        param::TStrictReading strict;
        param::TParam<bool> p(u"b"_qs, true);
        EXPECT_TRUE(p.Load(d.parent, false));
        EXPECT_TRUE(p.GetValue());
        EXPECT_EQ(strict.UnreadableCount(), 0);
    }
    // A flag read by the text-to-boolean rule was also written as a number.
    EXPECT_FALSE(param::TStrictReading::IsDamagedFlag(u"f"_qs, u"yes"_qs)); // no guard
    param::TStrictReading strict;
    // This rule is wider than the one for TParam<bool>: whole numbers pass too, with spaces around
    // them or a minus sign. The tail in 1x still makes it damaged.
    for (const QString& text : {u"true"_qs, u"False"_qs, u"1"_qs, u"0"_qs, u" -1 "_qs})
        EXPECT_FALSE(param::TStrictReading::IsDamagedFlag(u"f"_qs, text)) << text.toStdString();
    for (const QString& text : {u"yes"_qs, u"1x"_qs, QString()})
        EXPECT_TRUE(param::TStrictReading::IsDamagedFlag(u"f"_qs, text)) << text.toStdString();
    // The three damaged texts were each noted by the check itself, and the five accepted ones
    // added nothing.
    EXPECT_EQ(strict.UnreadableCount(), 3);
}

TEST(StrictReading, DamagedNumbersFailAndAreNotedWhileAGuardLives)
{
    // Read once without a guard (lenient, as ever) and once under one.
    struct Case {
        const char* name;
        // A factory and not a finished parameter, so that the lenient and the strict pass each
        // start from an untouched value.
        std::function<std::unique_ptr<param::TBasicParam>()> make;
        QString text;
        bool strictReads; // under a guard
    };
    const auto colour = [] { return std::make_unique<TColorParam>(u"c"_qs, 255); };
    const auto integer = [] { return std::make_unique<param::TParam<int32_t>>(u"c"_qs, 7); };
    const auto real = [] { return std::make_unique<param::TFloatParam>(u"c"_qs, 1.5); };
    const auto fixed = [] { return std::make_unique<param::TFixFloatParam>(u"c"_qs, 2); };
    const auto depth = [] { return std::make_unique<param::TDepthParam>(u"c"_qs); };
    const auto symbol = [] { return std::make_unique<TSymbolParam>(u"c"_qs, TSymbolParam::Square); };
    // An empty number is a stored form of its own, meaning no value, and passes under a guard. A
    // tail makes the whole number damaged, so 3.00m is not read as 3.00. For symbols the name must
    // be in the table, where undefined has a place and star does not.
    const Case cases[] = {
        {"colour word", colour, u"abc"_qs, false},
        {"colour with a tail", colour, u"12ab"_qs, false},
        {"empty colour (no value)", colour, QString(), true},
        {"colour number", colour, u" 65280 "_qs, true},
        {"integer word", integer, u"big"_qs, false},
        {"empty integer (no value)", integer, QString(), true},
        {"real with a tail", real, u"2.5x"_qs, false},
        {"real", real, u"2.5"_qs, true},
        {"empty real (no value)", real, QString(), true},
        {"fixed decimal word", fixed, u"many"_qs, false},
        {"fixed decimal", fixed, u"-3.25"_qs, true},
        {"depth with a tail", depth, u"3.00m"_qs, false},
        {"depth", depth, u"3.00000"_qs, true},
        {"symbol outside the table", symbol, u"star"_qs, false},
        {"symbol", symbol, u"cross"_qs, true},
        {"symbol without a name", symbol, u"undefined"_qs, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WithChild d(u"c"_qs, k.text);
        auto lenient = k.make();
        EXPECT_TRUE(lenient->Load(d.parent, true));
        EXPECT_TRUE(lenient->LoadNode(d.child));
        param::TStrictReading strict;
        auto p = k.make();
        EXPECT_EQ(p->Load(d.parent, true), k.strictReads);
        EXPECT_EQ(p->LoadNode(d.child), k.strictReads);
        EXPECT_EQ(strict.Unreadable(), k.strictReads ? QStringList() : (QStringList{u"c"_qs, u"c"_qs}));
    }
    // A pen with a damaged colour, width or style fails only under a guard.
    for (const QString& body : {u"<width>3</width><color>red</color>"_qs, u"<width>w</width><color>0</color>"_qs,
                                u"<width>3</width><color>0</color><style>wavy</style>"_qs}) {
        SCOPED_TRACE(body.toStdString());
        TXmlData xml;
        ASSERT_TRUE(xml.Parse(u"<owner><pen>"_qs + body + u"</pen></owner>"_qs, XmlEncodingUtf8));
        TXmlNode* owner = xml.GetRoot()->FindChild(u"owner"_qs);
        TPenParam pen(u"pen"_qs);
        EXPECT_TRUE(pen.Load(owner, true));
        param::TStrictReading strict;
        EXPECT_FALSE(pen.Load(owner, true));
        // Each body damages one part, and that gives one note for the pen. The absent style in the
        // first two bodies adds none.
        EXPECT_EQ(strict.UnreadableCount(), 1);
    }
    {
        TXmlData xml;
        // An empty style element does not count as damage: it reads as solid even under a guard,
        // unlike the text wavy above.
        ASSERT_TRUE(xml.Parse(u"<owner><pen><width>3</width><color>0</color><style></style></pen></owner>"_qs,
                              XmlEncodingUtf8));
        param::TStrictReading strict;
        TPenParam pen(u"pen"_qs);
        EXPECT_TRUE(pen.Load(xml.GetRoot()->FindChild(u"owner"_qs), true));
        EXPECT_EQ(pen.Style, TPenSet::StyleSolid);
    }
    // Guards nest: an inner guard sees only its own notes, and the notes go
    // with the outermost guard.
    EXPECT_FALSE(param::TStrictReading::Active());
    {
        param::TStrictReading outer;
        param::TStrictReading::NoteUnreadable(u"first"_qs);
        {
            param::TStrictReading inner;
            param::TStrictReading::NoteUnreadable(u"second"_qs);
            EXPECT_EQ(inner.Unreadable(), QStringList{u"second"_qs});
        }
        // The inner guard has ended, yet its note is still listed here, after the earlier one, so
        // an outer guard also learns of damage found inside nested reads.
        EXPECT_EQ(outer.Unreadable(), (QStringList{u"first"_qs, u"second"_qs}));
    }
    // With no guard alive the note is dropped, so the guard created next starts empty.
    param::TStrictReading::NoteUnreadable(u"unguarded"_qs);
    param::TStrictReading later;
    EXPECT_EQ(later.UnreadableCount(), 0);
}
