// The N-value graph setting "graph_setting": its defaults and stored forms,
// partial and odd reads; the N-value and length texts of test records.

#include "Recordingdrawif.h"
#include "foundation/Treetext.h"

#include "boringlog/Boringtestrecords.h"
#include "boringlog/draw/Sptgraphsetting.h"
#include "dataio/Jsonfile.h"
#include "dataio/Jsonitem.h"
#include "dataio/Xmldocument.h"
#include "values/Numformat.h"

#include <gtest/gtest.h>

using namespace quarn;

namespace {

// The setting's children exactly as a new setting stores them. Texts are compared whole, so the
// order of the elements and their spelling, show_sucide included, are part of the stored form. An
// unset fix_pitch is still written, as an empty element.
const QString kDefaultChildren =
    u"<color>0</color><round_conversion>false</round_conversion><show_conversion>true</show_conversion>"
    u"<always_denominator>false</always_denominator><show_sucide>false</show_sucide>"
    u"<show_no_length>true</show_no_length><sixty_line>just50</sixty_line><over50>normal</over50>"
    u"<arrow>inside</arrow><fix_pitch></fix_pitch><circle_size>50</circle_size>"_qs;

// Saves into a fresh owner element and returns the text of its children. The result therefore
// contains the graph_setting element but no owner tags, and a caller that feeds it to loadXml has
// to wrap it in an owner element again.
QString savedXml(TSPTGraphSetting& s)
{
    TXmlData data;
    TXmlNode* owner = data.GetRoot()->AddChild(QStringLiteral("owner"));
    EXPECT_TRUE(s.Save(owner));
    return treetext::children(owner);
}

// The JSON counterpart: the text covers the object that holds the graph_setting member, outer
// braces included.
QString savedJson(TSPTGraphSetting& s)
{
    TJsonObject object;
    EXPECT_TRUE(s.SaveJson(&object));
    return treetext::members(object);
}

// Reads an XML text of the owner element into the setting.
bool loadXml(TSPTGraphSetting& s, const QString& ownerText)
{
    TXmlData data;
    EXPECT_TRUE(data.Parse(ownerText, XmlEncodingUtf8)) << ownerText.toStdString();
    // The parsed root holds the owner as a child, and its children may be of other kinds, so the
    // first one that is an element is taken. A text without any element makes the function return
    // false.
    TXmlNode* owner = nullptr;
    for (int i = 0; i < data.GetRoot()->GetCount() && !owner; ++i) {
        if (data.GetRoot()->GetChild(i)->kind == XmlKindElement)
            owner = data.GetRoot()->GetChild(i);
    }
    return owner && s.Load(owner, false);
}

// Builds a test record from the blow count and the penetration length in mm. NoValueInt may be
// passed for either to stand for a value not given.
TSPT record(int32_t blows, int32_t length, const QString& remark = {})
{
    TSPT r;
    r.Total = TSIntPair(blows, length);
    r.Remark = remark;
    return r;
}

// Pins the decimal separator to a point, because expected texts such as 7.5 depend on it. The
// separator is shared by the whole process, so the earlier one is put back after each test.
class NValueText : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = DecimalSeparator();
        SetDecimalSeparator(QLatin1Char('.'));
    }
    void TearDown() override { SetDecimalSeparator(saved); }
    QChar saved;
};

} // namespace

TEST(SptGraphSetting, NewAndResetWriteTheElevenDefaults)
{
    TSPTGraphSetting fresh;
    EXPECT_EQ(savedXml(fresh), u"<graph_setting>"_qs + kDefaultChildren + u"</graph_setting>"_qs);

    // Six members are moved away from their defaults, so a Reset that skipped one of them would
    // show up in the comparison with the fresh setting.
    TSPTGraphSetting changed;
    changed.color = 255;
    changed.show_conversion = false;
    changed.sixty_line = ecSPT60Line::ssl50;
    changed.arrow = ecSPTArrow::none;
    changed.fix_pitch = 120;
    changed.circle_size = 80;
    changed.Reset();
    EXPECT_EQ(savedXml(changed), savedXml(fresh));
    EXPECT_EQ(changed.GetKey(), u"graph_setting");
}

TEST(SptGraphSetting, WrittenReadAndWrittenAgainIsByteEqual)
{
    TSPTGraphSetting s;
    // Hexadecimal 123456 is 1193046, the plain decimal number expected in the JSON text below.
    s.color = 0x123456;
    s.round_conversion = true;
    s.show_sucide = true;
    s.sixty_line = ecSPT60Line::ssl60;
    s.over50 = ecSPTOver50::limit;
    s.arrow = ecSPTArrow::outside;
    s.fix_pitch = 150;
    s.circle_size = 35;
    // The second setting is left at its defaults, so that the empty fix_pitch also makes the round
    // trip. It lives on the heap and is deleted at the end of its pass, while s is on the stack
    // and must not be.
    for (TSPTGraphSetting* start : {&s, new TSPTGraphSetting}) {
        const QString xml = savedXml(*start);
        TSPTGraphSetting fromXml;
        ASSERT_TRUE(loadXml(fromXml, u"<owner>"_qs + xml + u"</owner>"_qs));
        EXPECT_EQ(savedXml(fromXml), xml);

        TJsonObject object;
        ASSERT_TRUE(start->SaveJson(&object));
        const QString json = treetext::members(object);
        TSPTGraphSetting fromJson;
        // Reads back from the very object that SaveJson filled, without going through text.
        ASSERT_TRUE(fromJson.LoadJson(&object, true));
        EXPECT_EQ(savedJson(fromJson), json);
        if (start != &s)
            delete start;
    }
    // In JSON the colour and sizes are numbers, the switches are booleans and the enumerations are
    // stored by name.
    EXPECT_EQ(savedJson(s), u"{\"graph_setting\":{\"color\":1193046,\"round_conversion\":true,"
                            u"\"show_conversion\":true,\"always_denominator\":false,\"show_sucide\":true,"
                            u"\"show_no_length\":true,\"sixty_line\":\"ssl60\",\"over50\":\"limit\","
                            u"\"arrow\":\"outside\",\"fix_pitch\":150,\"circle_size\":35}}"_qs);
}

TEST(SptGraphSetting, PartialAndOddReads)
{
    TSPTGraphSetting s;
    // 99 is not the default, so finding it again after the read shows that Load leaves members
    // without an element alone instead of resetting them first.
    s.color = 99;
    ASSERT_TRUE(loadXml(s, u"<owner><graph_setting><arrow>outside</arrow></graph_setting></owner>"_qs));
    EXPECT_EQ(s.arrow.GetValue(), ecSPTArrow::outside);
    EXPECT_EQ(s.color.GetValue(), 99);
    EXPECT_EQ(s.sixty_line.GetValue(), ecSPT60Line::just50);
    EXPECT_EQ(s.circle_size.GetValue(), 50);

    // An unknown enumeration text keeps the value and is no failure.
    s.sixty_line = ecSPT60Line::ssl50;
    EXPECT_TRUE(loadXml(s, u"<owner><graph_setting><sixty_line>diagonal</sixty_line></graph_setting></owner>"_qs));
    EXPECT_EQ(s.sixty_line.GetValue(), ecSPT60Line::ssl50);

    // A missing element is no failure of the owner's read either.
    TSPTGraphSetting untouched;
    EXPECT_TRUE(loadXml(untouched, u"<owner><other/></owner>"_qs));
    EXPECT_EQ(savedXml(untouched), u"<graph_setting>"_qs + kDefaultChildren + u"</graph_setting>"_qs);

    // JSON: every member read, a wrong-typed member keeps its value.
    TJsonParse parsed;
    ASSERT_TRUE(parsed.LoadFromBytes(
        R"({"graph_setting":{"color":"x","over50":"fixed","circle_size":70,"sixty_line":"nonsense"}})"));
    TSPTGraphSetting j;
    // The read succeeds although color has the wrong type and the sixty_line text is unknown. The
    // two usable members are taken, and sixty_line stays at just50.
    EXPECT_TRUE(j.LoadJson(&parsed.root, true));
    EXPECT_EQ(j.over50.GetValue(), ecSPTOver50::fixed);
    EXPECT_EQ(j.circle_size.GetValue(), 70);
    EXPECT_EQ(j.sixty_line.GetValue(), ecSPT60Line::just50);
}

TEST(SptGraphSetting, CopyTakesEveryMember)
{
    TSPTGraphSetting a;
    a.color = 7;
    a.always_denominator = true;
    a.over50 = ecSPTOver50::fixed;
    a.fix_pitch = 30;
    TSPTGraphSetting b;
    b = a;
    // Comparing the stored texts covers all eleven members at once, including those left at their
    // defaults.
    EXPECT_EQ(savedXml(b), savedXml(a));
    // The copy constructor is checked on single members, since savedXml takes a setting that is
    // not const.
    const TSPTGraphSetting c(a);
    EXPECT_EQ(c.fix_pitch.GetValue(), 30);
    EXPECT_EQ(c.over50.GetValue(), ecSPTOver50::fixed);
}

TEST_F(NValueText, TableOfRecordsAndSwitches)
{
    // Each value names how a case departs from the default setting; the loop below turns it into
    // the actual members.
    enum Switch { Defaults, NoConversion, NoConversionDenominator, Rounded, NoLengthOff, Sucide, NoConversionSucide };
    // Converted texts scale to 300 mm: 50 blows over 120 mm give 50 x 300 / 120 = 125, and 7 over
    // 280 mm give 7.5, or 8 when rounded. Unconverted texts drop the denominator for a full 300 mm
    // unless always_denominator is set, and mm selects 300 instead of 30. Blows with a length
    // under 10 mm or with no length give the refusal text while show_no_length is on; zero blows
    // do not.
    struct Case {
        const char* what;
        int32_t blows, length;
        Switch sw;
        bool mm;
        QString remark;
        QString expected;
    } cases[] = {
        {"full test", 12, 300, Defaults, false, {}, u"12"_qs},
        {"full test unconverted", 12, 300, NoConversion, false, {}, u"12"_qs},
        {"denominator in cm", 12, 300, NoConversionDenominator, false, {}, u"12/30"_qs},
        {"denominator in mm", 12, 300, NoConversionDenominator, true, {}, u"12/300"_qs},
        {"short test converted", 50, 120, Defaults, false, {}, u"125"_qs},
        {"short test in cm", 50, 120, NoConversion, false, {}, u"50/12"_qs},
        {"short test in mm", 50, 120, NoConversion, true, {}, u"50/120"_qs},
        {"below 10 mm", 50, 5, Defaults, false, {}, u"貫入不能"_qs},
        {"below 10 mm without the switch", 50, 5, NoLengthOff, false, {}, u"3000"_qs},
        {"no blows below 10 mm", 0, 5, Defaults, false, {}, u"0"_qs},
        {"three blows", 3, 300, Defaults, false, {}, u"3"_qs},
        {"one decimal", 7, 280, Defaults, false, {}, u"7.5"_qs},
        {"one decimal rounded", 7, 280, Rounded, false, {}, u"8"_qs},
        {"last note wins", 0, 300, Sucide, false, u"ハンマー自沈のちロッド自沈"_qs, u"0・ロッド自沈"_qs},
        {"note alone", 0, 0, Sucide, false, u"モンケン自沈"_qs, u""_qs},
        {"note unconverted", 0, 0, NoConversionSucide, false, u"モンケン自沈"_qs, u"0/0・モンケン自沈"_qs},
        {"no blow count", NoValueInt, 300, Defaults, false, {}, u""_qs},
        {"no blow count unconverted", NoValueInt, 300, NoConversion, false, {}, u""_qs},
        {"no length converted", 0, NoValueInt, Defaults, false, {}, u""_qs},
        {"no length unconverted", 0, NoValueInt, NoConversion, false, {}, u"0"_qs},
        {"no length with blows", 5, NoValueInt, Defaults, false, {}, u"貫入不能"_qs},
        {"no length with blows, switch off", 5, NoValueInt, NoLengthOff, false, {}, u""_qs},
    };
    for (const Case& c : cases) {
        TSPTGraphSetting s;
        // All three unconverted cases switch the conversion off; two of them then set one more
        // member below.
        if (c.sw == NoConversion || c.sw == NoConversionDenominator || c.sw == NoConversionSucide)
            s.show_conversion = false;
        if (c.sw == NoConversionDenominator)
            s.always_denominator = true;
        if (c.sw == Rounded)
            s.round_conversion = true;
        if (c.sw == NoLengthOff)
            s.show_no_length = false;
        if (c.sw == Sucide || c.sw == NoConversionSucide)
            s.show_sucide = true;
        EXPECT_EQ(MakeSPTNValueText(record(c.blows, c.length, c.remark), c.mm, s), c.expected) << c.what;
    }
}

TEST_F(NValueText, ConvertedNinePointNineSevenKeepsFourCharacters)
{
    // 9.97 exactly as the converted value: 300 x 997 / 30000.
    TSPTGraphSetting s;
    // One decimal rounds 9.97 up to 10.0, and the zero stays in the text, although whole converted
    // values such as 3 in the table above are written without a decimal.
    EXPECT_EQ(MakeSPTNValueText(record(997, 30000), false, s), u"10.0");
}

TEST(SptLengthText, CentimetresAndMillimetres)
{
    // Millimetres are padded with zeros to at least three digits, and longer values are not cut.
    EXPECT_EQ(MakeSPTLengthText(50, true), u"050");
    EXPECT_EQ(MakeSPTLengthText(120, true), u"120");
    EXPECT_EQ(MakeSPTLengthText(1200, true), u"1200");
    // Centimetres are cut off, not rounded: 125 mm gives 12.
    EXPECT_EQ(MakeSPTLengthText(125, false), u"12");
    EXPECT_EQ(MakeSPTLengthText(300, false), u"30");
}
