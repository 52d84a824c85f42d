/*
 * Checks how the DTD version is taken from a system identifier, first from the bare quoted text
 * and then from a parsed document. Both ways fill a TDoctypeVersion, which stays at number 0 when
 * nothing can be read.
 */
#include "exchange/Doctypeversion.h"

#include "Exchangetestutil.h"

#include "dataio/Xmldocument.h"

#include <gtest/gtest.h>

using namespace quarn;

TEST(DoctypeVersion, VersionDigitsOfTheSystemIdentifier)
{
    struct Case {
        const char* identifier;
        bool ok;
        int number;
        bool variant;
    };
    // The version is the four ASCII digits right before the extension, with an optional capital N
    // as the variant mark. The extension may be lower case, but a lower-case n is refused, as are
    // three digits, a sign or full-width digits.
    const Case cases[] = {
        {"\"BED0400.DTD\"", true, 400, false},
        {"\"BED0110.dtd\"", true, 110, false},
        {"'BRG0130N.DTD'", true, 130, true},
        {"\"0200N.DTD\"", true, 200, true},
        {"\"http://x/y/GTST0120.DTD\"", true, 120, false},
        {"\"0200n.DTD\"", false, 0, false},
        {"\"N.DTD\"", false, 0, false},
        {"\"BED040.DTD\"", false, 0, false},
        {"\"A.DTD\"", false, 0, false},
        {"\"\"", false, 0, false},
        {"\"", false, 0, false},
        {"", false, 0, false},
        {"\"BED+400.DTD\"", false, 0, false},
        {"\"BED０４００.DTD\"", false, 0, false},
    };
    for (const Case& c : cases) {
        TDoctypeVersion version;
        EXPECT_EQ(ParseSystemIdentifierVersion(QString::fromUtf8(c.identifier), version), c.ok) << c.identifier;
        EXPECT_EQ(version.number, c.number) << c.identifier;
        EXPECT_EQ(version.variant, c.variant) << c.identifier;
    }
}

// Other nodes may stand before the declaration, or none at all. A DOCTYPE without a system
// identifier gives no version.
TEST(DoctypeVersion, FirstDeclarationAmongTheTopLevelNodes)
{
    struct Case {
        const char* text;
        bool ok;
        int number;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\"?><!DOCTYPE BORING SYSTEM \"BRG0150.DTD\"><BORING/>", true, 150},
        {"<?xml version=\"1.0\"?><?xml-stylesheet href=\"a.xsl\"?><!DOCTYPE BORING SYSTEM \"BRG0200.DTD\"><BORING/>",
         true, 200},
        {"<!DOCTYPE BORING SYSTEM \"BRG0200.DTD\"><BORING/>", true, 200},
        {"<?xml version=\"1.0\"?><!DOCTYPE BORING><BORING/>", false, 0},
        {"<?xml version=\"1.0\"?><!DOCTYPE BORING SYSTEM><BORING/>", false, 0},
        {"<?xml version=\"1.0\"?><BORING/>", false, 0},
    };
    for (const Case& c : cases) {
        TXmlData document;
        // Asserted, so that a false result below comes from the version and not from text that
        // failed to parse.
        ASSERT_TRUE(pelorum::test::parseXml(QString::fromUtf8(c.text), document)) << c.text;
        TDoctypeVersion version;
        EXPECT_EQ(ReadDoctypeVersion(document, version), c.ok) << c.text;
        EXPECT_EQ(version.number, c.number) << c.text;
    }
}
