// The eight project options: defaults, stored names and their fallbacks,
// unit texts, and the "options.xml" entry.

#include "Documenttestsupport.h"

#include "document/Documentoptions.h"

using namespace doctest;

namespace {

// A document whose archive holds the given "options.xml" text.
bool readOptions(TDataManager* document, const QString& xmlText, TDocumentOptions& options)
{
    // Takes the text through the archive, so ReadXml meets it as it would in a stored project. A
    // false result does not tell which of the three steps failed, so callers expecting false must
    // pass well-formed text.
    quarn::TXmlData xml;
    if (!xml.Parse(xmlText, quarn::XmlEncodingUtf8))
        return false;
    if (!document->WriteXmlEntry(QString(), QStringLiteral("options.xml"), xml))
        return false;
    return options.ReadXml(document);
}

// Builds a file with a single option: "punctuation" and "english" give
// <root><punctuation>english</punctuation></root>. The text goes in unescaped, so it must hold no
// markup characters.
QString optionsWith(const QString& key, const QString& text)
{
    return QStringLiteral("<root><%1>%2</%1></root>").arg(key, text);
}

} // namespace

class OptionsTest : public DocumentTest {};

TEST_F(OptionsTest, ResetWritesTheEightDefaultNamesInOrder)
{
    TDocumentOptions options;
    // Three options are moved off their defaults first, so the test fails if Reset leaves any of
    // them alone.
    options.SetRoundMethod(quarn::ecRoundMethod::round_up);
    options.SetSptLengthMm(false);
    options.SetPermeabilityUnit(ecPermeabilityUnit::automatic);
    options.Reset();
    ASSERT_TRUE(options.WriteXml(document()));

    quarn::TXmlData xml;
    quarn::TXmlNode* root =
        document()->ReadXmlEntry(QString(), QStringLiteral("options.xml"), xml, QStringLiteral("root"));
    ASSERT_NE(root, nullptr);
    // Keys and texts run in parallel, and their order is the order of the elements in the entry.
    // Comparing the count first rules out a ninth element and keeps the index within the children.
    const QStringList keys = {"compliant_standard",       "round_method",      "spt_length_mm",         "density_unit",
                              "deformation_modulus_unit", "permeability_unit", "shear_resistance_name", "punctuation"};
    const QStringList texts = {"construction",           "rounding", "true", "Mg/m^3", "MN/m^2", "meter",
                               "shear resistance angle", "japanese"};
    ASSERT_EQ(root->GetCount(), keys.size());
    for (int i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(root->GetChild(i)->name, keys[i]);
        EXPECT_EQ(root->GetChild(i)->text, texts[i]) << keys[i].toStdString();
        // A value is stored as element text only, with no attributes beside it.
        EXPECT_EQ(root->GetChild(i)->attributes.GetText(), QString());
    }
}

TEST_F(OptionsTest, StoredTextsReadAsTheTableSays)
{
    struct Row {
        const char* key;
        const char* text;
        // The enumerator as a number; for spt_length_mm, 1 is true and 0 is false.
        int expected;
        // What a save stores after the read. It differs from the text read where a fallback or
        // another spelling was taken.
        const char* writtenBack;
    };
    // Enumeration names must match in case, while "TRUE" is accepted for the boolean. A fallback
    // is not always the default: an unknown standard becomes "unknown" although Reset gives
    // "construction", and an unreadable spt_length_mm becomes false although its default is true.
    // An empty text counts as unreadable, not as a missing element.
    const Row rows[] = {
        {"round_method", "round_down", 1, "round_down"},
        {"round_method", "Round_Down", 0, "rounding"},
        {"round_method", "round_up", 2, "round_up"},
        {"deformation_modulus_unit", "kN/m^2", 0, "kN/m^2"},
        {"deformation_modulus_unit", "kn/m^2", 1, "MN/m^2"},
        {"deformation_modulus_unit", "", 1, "MN/m^2"},
        {"punctuation", "english", 0, "english"},
        {"punctuation", "English", 1, "japanese"},
        {"density_unit", "g/cm^3", 1, "g/cm^3"},
        {"density_unit", "kg/m^3", 0, "Mg/m^3"},
        {"compliant_standard", "unknown", 0, "unknown"},
        {"compliant_standard", "railroad", 5, "railroad"},
        {"compliant_standard", "Nexco", 0, "unknown"},
        {"permeability_unit", "automatic", 0, "automatic"},
        {"permeability_unit", "centimeter", 1, "centimeter"},
        {"shear_resistance_name", "inner friction angle", 1, "inner friction angle"},
        {"shear_resistance_name", "inner_friction_angle", 0, "shear resistance angle"},
        {"spt_length_mm", "TRUE", 1, "true"},
        {"spt_length_mm", "1", 0, "false"},
        {"spt_length_mm", "yes", 0, "false"},
        {"spt_length_mm", "", 0, "false"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " = '" + row.text + "'");
        // Fresh for every row, so no value read for an earlier row can pass for this one's.
        TDocumentOptions options;
        ASSERT_TRUE(readOptions(document(), optionsWith(row.key, QString::fromUtf8(row.text)), options));
        const QString key = QString::fromLatin1(row.key);
        // No row expects -1, so a key without a branch below fails the comparison.
        int value = -1;
        if (key == "round_method")
            value = int(options.GetRoundMethod());
        else if (key == "deformation_modulus_unit")
            value = int(options.GetDeformationModulusUnit());
        else if (key == "punctuation")
            value = int(options.GetPunctuation());
        else if (key == "density_unit")
            value = int(options.GetDensityUnit());
        else if (key == "compliant_standard")
            value = int(options.GetCompliantStandard());
        else if (key == "permeability_unit")
            value = int(options.GetPermeabilityUnit());
        else if (key == "shear_resistance_name")
            value = int(options.GetShearResistanceName());
        else if (key == "spt_length_mm")
            value = options.GetSptLengthMm() ? 1 : 0;
        EXPECT_EQ(value, row.expected);

        // Replaces the entry that readOptions stored, so the text checked below comes from the
        // options object. For "kn/m^2" the read gives 1 and the write gives "MN/m^2".
        ASSERT_TRUE(options.WriteXml(document()));
        quarn::TXmlData xml;
        quarn::TXmlNode* root =
            document()->ReadXmlEntry(QString(), QStringLiteral("options.xml"), xml, QStringLiteral("root"));
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->FindChild(key), nullptr);
        EXPECT_EQ(root->FindChild(key)->text, QString::fromUtf8(row.writtenBack));
    }
}

TEST_F(OptionsTest, UnitTexts)
{
    TDocumentOptions options;
    // The display texts are separate from the stored names: "MN/m^2" in the file is shown with the
    // single square metre sign.
    EXPECT_EQ(options.GetDeformationModulusUnitText(), QStringLiteral("MN/㎡"));
    EXPECT_EQ(options.GetPermeabilityUnitText(), QStringLiteral("m/秒"));
    options.SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
    options.SetPermeabilityUnit(ecPermeabilityUnit::centimeter);
    EXPECT_EQ(options.GetDeformationModulusUnitText(), QStringLiteral("kN/㎡"));
    EXPECT_EQ(options.GetPermeabilityUnitText(), QStringLiteral("cm/秒"));
    // Set while centimeter is in force, so the metre text comes from automatic itself and is not
    // the one shown before. In the file the two stay distinct, as "automatic" and "meter".
    options.SetPermeabilityUnit(ecPermeabilityUnit::automatic);
    EXPECT_EQ(options.GetPermeabilityUnitText(), QStringLiteral("m/秒"));
}

TEST_F(OptionsTest, EmptyRootKeepsEveryValueAndOtherElementsAreIgnored)
{
    TDocumentOptions options;
    // Values other than the defaults, so a read that reset the options first would be noticed.
    options.SetSptLengthMm(false);
    options.SetRoundMethod(quarn::ecRoundMethod::round_down);
    TDocumentOptions expected = options;
    ASSERT_TRUE(readOptions(document(), QStringLiteral("<root />"), options));
    EXPECT_TRUE(options == expected);
    // The unknown colour element does not make the read fail. The value goes from round_down to
    // round_up, which shows that the first element was applied and the second did not override it.
    ASSERT_TRUE(readOptions(document(),
                            QStringLiteral("<root><colour>red</colour><round_method>round_up</round_method>"
                                           "<round_method>round_down</round_method></root>"),
                            options));
    EXPECT_EQ(options.GetRoundMethod(), quarn::ecRoundMethod::round_up); // the first counts
}

TEST_F(OptionsTest, MissingEntryOrOtherTopElementFailsAndKeepsValues)
{
    TDocumentOptions options;
    // Not the default, so a kept value can be told from a reset one after both failures.
    options.SetRoundMethod(quarn::ecRoundMethod::round_up);
    EXPECT_FALSE(options.ReadXml(document())); // a cleared archive has no entry
    EXPECT_EQ(options.GetRoundMethod(), quarn::ecRoundMethod::round_up);
    // The element inside is valid, but it stands under "options" where the reader wants "root", so
    // nothing of it is applied.
    EXPECT_FALSE(
        readOptions(document(), QStringLiteral("<options><round_method>round_down</round_method></options>"), options));
    EXPECT_EQ(options.GetRoundMethod(), quarn::ecRoundMethod::round_up);
}

TEST_F(OptionsTest, CopyIsIndependent)
{
    TDocumentOptions source;
    source.SetShearResistanceName(ecShearResistanceName::inner_friction_angle);
    TDocumentOptions copy = source;
    EXPECT_TRUE(copy == source);
    copy.SetShearResistanceName(ecShearResistanceName::shear_resistance_angle);
    // The accessor returns a reference into the copy, so the assignment changes the copy directly.
    // The source must still report construction, its default.
    copy.CompliantStandard() = ecCompliantStandard::nexco;
    EXPECT_EQ(source.GetShearResistanceName(), ecShearResistanceName::inner_friction_angle);
    EXPECT_EQ(source.GetCompliantStandard(), ecCompliantStandard::construction);
}
