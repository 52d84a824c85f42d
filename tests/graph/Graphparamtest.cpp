// The graph's parameters: stored forms of fonts, points and the layout
// groups in XML and JSON, what odd texts read as and where a failing member
// stops a read; the effective range of an axis.

#include "draw/Recordingbackend.h"
#include "foundation/Treetext.h"

#include "dataio/Jsonfile.h"
#include "dataio/Jsonitem.h"
#include "dataio/Xmldocument.h"
#include "graph/Graphlayoutparam.h"
#include "values/Numeric.h"

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::graph;

namespace {

// The member order matters: parent is initialised from data, so data has to be built first. The
// parent pointer leads into that tree and must not be used once the Doc is gone.
struct Doc {
    TXmlData data;
    TXmlNode* parent = data.GetRoot()->AddChild(QStringLiteral("owner"));
};

// The parameter writes itself below a fresh "owner" element and the text is taken from that
// element's children, so the result starts with the parameter's own tag and never shows the owner.
QString savedXml(param::TBasicParam& p)
{
    Doc d;
    EXPECT_TRUE(p.Save(d.parent));
    return treetext::children(d.parent);
}

// SaveJson adds the parameter to the object under its own name, which is why the expected texts
// have the name as the outer key.
QString savedJson(param::TBasicParam& p)
{
    TJsonObject object;
    EXPECT_TRUE(p.SaveJson(&object));
    return treetext::members(object);
}

// An XML element parsed from text; the owner of the returned node.
struct Parsed {
    TXmlData data;
    TXmlNode* root = nullptr;
    explicit Parsed(const QString& text)
    {
        EXPECT_TRUE(data.Parse(text, XmlEncodingUtf8)) << text.toStdString();
        // Stops at the first child that is an element, skipping nodes of another kind that stand
        // before it. With no element at all root stays null.
        for (int i = 0; i < data.GetRoot()->GetCount() && !root; ++i) {
            if (data.GetRoot()->GetChild(i)->kind == XmlKindElement)
                root = data.GetRoot()->GetChild(i);
        }
    }
};

// The parse is returned as a whole because LoadJson gets the address of its root; the caller must
// hold the pointer for as long as the root is read.
std::unique_ptr<TJsonParse> jsonOf(const QString& text)
{
    auto parsed = std::make_unique<TJsonParse>();
    EXPECT_TRUE(parsed->LoadFromBytes(text.toUtf8())) << text.toStdString();
    return parsed;
}

} // namespace

// Width and style are not set here, so 3 and solid are the values a new pen starts with. The
// colour is stored as a decimal number: 8355711 is 0x7F7F7F.
TEST(GraphPen, BorderStyleStoredForm)
{
    TPenParam pen(QStringLiteral("border_style"));
    pen.Color = 8355711;
    EXPECT_EQ(savedXml(pen),
              u"<border_style><width>3</width><color>8355711</color><style>solid</style></border_style>");
    EXPECT_EQ(savedJson(pen), u"{\"border_style\":{\"width\":3,\"color\":8355711,\"style\":\"solid\"}}");
}

// Two different rules for a text that can't be used, both with a successful Load. A colour keeps
// the value it had, so "abc" leaves 77. A symbol does not keep its 5: the empty text and
// "triangle_U" both give 1.
TEST(GraphColorSymbol, OddTextsAsTheyRead)
{
    struct Case {
        const char* name;
        QString text;
        int32_t expected;
    };
    const Case colours[] = {{"not a number keeps", u"abc"_qs, 77}, {"decimal", u"255"_qs, 255}};
    for (const Case& c : colours) {
        Parsed p(u"<o><c>"_qs + c.text + u"</c></o>"_qs);
        TColorParam colour(QStringLiteral("c"), 77);
        EXPECT_TRUE(colour.Load(p.root, false)) << c.name;
        EXPECT_EQ(colour.value, c.expected) << c.name;
    }
    const Case symbols[] = {{"capital", u"Circle"_qs, 1},
                            {"empty", u""_qs, 1},
                            {"square", u"square"_qs, 2},
                            {"capital U", u"triangle_U"_qs, 1}};
    for (const Case& c : symbols) {
        Parsed p(u"<o><s>"_qs + c.text + u"</s></o>"_qs);
        TSymbolParam symbol(QStringLiteral("s"), 5);
        EXPECT_TRUE(symbol.Load(p.root, false)) << c.name;
        EXPECT_EQ(symbol.value, c.expected) << c.name;
    }
    // A symbol number without a name does not make Save fail; it is written as "undefined", so the
    // 9 itself is lost.
    TSymbolParam nine(QStringLiteral("s"), 9);
    EXPECT_EQ(savedXml(nine), u"<s>undefined</s>");
}

// A pen element that is present replaces colour and style even where it doesn't mention them. The
// pen is first given 255 and dots, so that black and solid can only come from the read.
TEST(GraphPen, BodyWithoutColourReadsBlack)
{
    Parsed p(u"<o><pen><width>5</width></pen></o>"_qs);
    TPenParam pen(QStringLiteral("pen"));
    pen.Color = 255;
    pen.Style = TPenSet::StyleDot;
    EXPECT_TRUE(pen.Load(p.root, false));
    EXPECT_EQ(pen.Width, 5);
    EXPECT_EQ(pen.Color, 0);
    EXPECT_EQ(pen.Style, TPenSet::StyleSolid);
}

// Members missing from the element are not treated alike: underline and face name keep their
// earlier values, while the colour falls back to 0. The presets differ from the results so that
// keeping and resetting can be told apart.
TEST(GraphFont, BooleansSizeAndColour)
{
    Parsed p(u"<o><f><bold></bold><italic>FALSE</italic><point>12</point></f></o>"_qs);
    TFontParam font(QStringLiteral("f"));
    font.FaceName = QStringLiteral("ＭＳ 明朝");
    font.Italic = true;
    font.Underline = true;
    font.Color = 255;
    EXPECT_TRUE(font.Load(p.root, false));
    EXPECT_TRUE(font.Bold) << "an empty text reads true";
    EXPECT_FALSE(font.Italic);
    EXPECT_TRUE(font.Underline) << "missing keeps";
    EXPECT_EQ(font.Color, 0) << "missing colour reads black";
    EXPECT_EQ(font.FaceName, u"ＭＳ 明朝");
    EXPECT_DOUBLE_EQ(font.GetSize(), 12.0);
    // The height fits size * 2540 / 72: 12 points give 423.3, held as 423.
    EXPECT_EQ(font.Height, 423) << "the height follows the size";
}

// Height appears in neither text. The stored size is the point value with its fraction, and
// reading has to derive the height from it again.
TEST(GraphFont, StoredForm)
{
    TFontParam font(QStringLiteral("font"));
    font.SetSize(10.5);
    font.Bold = true;
    EXPECT_EQ(savedXml(font), u"<font><face_name>ＭＳ ゴシック</face_name><point>10.5</point><color>0</color>"
                              u"<bold>true</bold><italic>false</italic><under_line>false</under_line></font>");
    EXPECT_EQ(savedJson(font), u"{\"font\":{\"face_name\":\"ＭＳ ゴシック\",\"point\":10.5,\"color\":0,"
                               u"\"bold\":true,\"italic\":false,\"under_line\":false}}");
}

// A point element replaces both coordinates: the y of 6 is not kept when only x is given.
// NoValueInt is written as an empty element, not as a number.
TEST(GraphPoint, MissingCoordinateBecomesNoValue)
{
    Parsed p(u"<o><pt><x>12</x></pt></o>"_qs);
    TPointParam point(QStringLiteral("pt"), 5, 6);
    EXPECT_TRUE(point.Load(p.root, false));
    EXPECT_EQ(point.x, 12);
    EXPECT_EQ(point.y, NoValueInt);
    EXPECT_EQ(savedXml(point), u"<pt><x>12</x><y></y></pt>");

    // The same point is read again, so x goes from 12 to NoValueInt; the JSON read resets a
    // missing coordinate just as the XML read does.
    auto json = jsonOf(u"{\"pt\":{\"y\":4}}"_qs);
    EXPECT_TRUE(point.LoadJson(&json->root, false));
    EXPECT_EQ(point.x, NoValueInt);
    EXPECT_EQ(point.y, 4);
}

// Unlike Load, which gets the owning element and looks for a child, this call gets the node itself
// and compares its name. On a mismatch the default passed in wins ("b"), not the constructor's "a"
// or the current value.
TEST(GraphText, LoadNodeOrDefaultAndValueAddress)
{
    Parsed p(u"<other>x</other>"_qs);
    param::TParam<QString> text(QStringLiteral("t"), QStringLiteral("a"));
    EXPECT_FALSE(text.LoadNodeOrDefault(p.root, QStringLiteral("b")));
    EXPECT_EQ(text.GetValue(), u"b");
    *text.ValueAddress() = QStringLiteral("c");
    EXPECT_EQ(text.GetValue(), u"c");
    Parsed own(u"<t></t>"_qs);
    EXPECT_TRUE(text.LoadNodeOrDefault(own.root, QStringLiteral("z")));
    EXPECT_EQ(text.GetValue(), u"") << "present but empty reads empty";
}

// A failed read is not rolled back. The label before the bad type is already taken over and the
// type itself becomes atNone, so a caller that gets false holds a partly changed axis.
TEST(GraphAxis, UnknownTypeStopsTheRead)
{
    TAxis axis(QStringLiteral("a"), true, gipLeftTop);
    axis.primary_width = 55;
    Parsed p(u"<o><a><label>L</label><min_value>2</min_value><max_value>8</max_value>"
             u"<type>middle</type><primary_width>7</primary_width></a></o>"_qs);
    EXPECT_FALSE(axis.Load(p.root, false));
    EXPECT_EQ(axis.label.GetValue(), u"L");
    EXPECT_EQ(axis.type.GetValue(), atNone);
    EXPECT_EQ(axis.primary_width.GetValue(), 55) << "members after the failing one keep their values";
    EXPECT_DOUBLE_EQ(axis.effective_min, 0.0) << "no normalisation after a failed read";
    EXPECT_DOUBLE_EQ(axis.effective_max, 10.0);
}

// The position starts at bottom, which shows that an unknown text sets right instead of keeping
// the old value. Items and row count stay as they were because the read ends there.
TEST(GraphLegend, UnknownPositionFailsWithRight)
{
    TLegend legend(QStringLiteral("legend"));
    legend.pos = lpBottom;
    legend.items.push_back(TLegendItem{});
    legend.row_count = 4;
    Parsed p(u"<o><legend><pos>center</pos></legend></o>"_qs);
    EXPECT_FALSE(legend.Load(p.root, false));
    EXPECT_EQ(legend.pos.GetValue(), lpRight);
    EXPECT_EQ(legend.items.size(), 1u);
    EXPECT_EQ(legend.row_count, 4);
}

TEST(GraphAxis, AuxiliaryKeysAsStored)
{
    // The axis reads "Auxiliary_pen"; the grid scale "auxiliary_pen".
    Parsed p(u"<o><pair><left_top_axis><auxiliary_pen><width>9</width></auxiliary_pen>"
             u"<Auxiliary_step>0.5</Auxiliary_step></left_top_axis>"
             u"<right_bottom_axis><Auxiliary_pen><width>7</width></Auxiliary_pen></right_bottom_axis>"
             u"<scale><auxiliary_pen><width>8</width></auxiliary_pen><Auxiliary_pen><width>6</width>"
             u"</Auxiliary_pen></scale></pair></o>"_qs);
    TAxisScale pair(QStringLiteral("pair"), true, false);
    EXPECT_TRUE(pair.Load(p.root, false));
    EXPECT_EQ(pair.left_top_axis.auxiliary_pen.Width, 1) << "lower-case key is not the axis's";
    EXPECT_DOUBLE_EQ(pair.left_top_axis.auxiliary_step.GetValue(), 0.5);
    EXPECT_EQ(pair.right_bottom_axis.auxiliary_pen.Width, 7);
    // The scale holds both spellings, so 8 instead of 6 shows which one it takes. The spelling it
    // doesn't know is passed over without failing the load.
    EXPECT_EQ(pair.scale.auxiliary_pen.Width, 8);
}

// Position 7 has no name, so it can't survive a round trip: it is written as "undefined" and comes
// back as gipUndefined. That text is a known one here, hence the successful load.
TEST(GraphTitle, PositionOutsideTheTableWritesUndefined)
{
    TTitle title(QStringLiteral("title"));
    title.pos = static_cast<ecGraphItemPos>(7);
    const QString xml = savedXml(title);
    EXPECT_TRUE(xml.contains(u"<pos>undefined</pos>")) << xml.toStdString();
    Parsed p(u"<o>"_qs + xml + u"</o>"_qs);
    TTitle back(QStringLiteral("title"));
    EXPECT_TRUE(back.Load(p.root, false));
    EXPECT_EQ(back.pos.GetValue(), gipUndefined);
    EXPECT_EQ(back.font.Height, 370) << "10.5 points";
}

TEST(GraphAxis, LogNormalisation)
{
    struct Case {
        const char* name;
        bool log;
        double min, max, effMin, effMax;
    };
    const Case cases[] = {
        {"0-50", true, 0, 50, 0.1, 100},
        {"0.5-3", true, 0.5, 3, 0.1, 10},
        {"1-100 stays", true, 1, 100, 1, 100},
        {"0-0.05", true, 0, 0.05, 0.01, 0.1},
        {"5-3", true, 5, 3, 1, 10},
        {"100-100 stays", true, 100, 100, 100, 100},
        {"max 0", true, 7, 0, 0.1, 1},
        {"max negative", true, -5, -1, 0.1, 1},
        {"linear reversed stays", false, 10, 0, 10, 0},
    };
    for (const Case& c : cases) {
        TAxis axis(QStringLiteral("a"), true, gipLeftTop);
        axis.SetMinValue(c.min);
        axis.SetMaxValue(c.max);
        // The log switch is set after the limits, so it has to work out the effective range again
        // from limits already stored.
        axis.SetLogScale(c.log);
        // The tolerance scales with the expected value, since powers of ten may be off in the last
        // digits. For the expected 0 of the linear case it is 0, so that one must match exactly.
        EXPECT_NEAR(axis.effective_min, c.effMin, c.effMin * 1e-12) << c.name;
        EXPECT_NEAR(axis.effective_max, c.effMax, c.effMax * 1e-12) << c.name;
    }
}

// A successful Load must end with the normalisation, turning 50 into 100. The copy has to carry
// the effective range as well as the stored members.
TEST(GraphAxis, LoadNormalisesAndCopiesKeepTheRange)
{
    Parsed p(u"<o><a><min_value>0</min_value><max_value>50</max_value><log_scale>true</log_scale></a></o>"_qs);
    TAxis axis(QStringLiteral("a"), true, gipLeftTop);
    EXPECT_TRUE(axis.Load(p.root, false));
    EXPECT_DOUBLE_EQ(axis.effective_max, 100.0);
    TAxis copy(axis);
    EXPECT_DOUBLE_EQ(copy.effective_min, 0.1);
    EXPECT_EQ(savedXml(copy), savedXml(axis));
}
