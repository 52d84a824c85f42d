// The item type names as a whole table and as a stored parameter: every
// value comes back from its own name, no two values share one, and what
// lies outside the table, read or written, becomes "undefined" without the
// parameter failing.

#include "document/Testdatatype.h"
#include "dataio/Xmldocument.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using test_data::ecTestDataType;

namespace {

using TypeParam = quarn::param::TBasicSetParam<ecTestDataType>;

struct Owner {
    quarn::TXmlData data;
    quarn::TXmlNode* parent = data.GetRoot()->AddChild(QStringLiteral("owner"));
};

QString savedText(ecTestDataType value)
{
    Owner o;
    TypeParam p(QStringLiteral("type"), value);
    EXPECT_TRUE(p.Save(o.parent));
    EXPECT_EQ(o.parent->GetCount(), 1);
    quarn::TXmlNode* child = o.parent->FindChild(QStringLiteral("type"));
    return child ? child->text : QStringLiteral("<missing>");
}

} // namespace

TEST(TestDataTypeNames, EveryValueHasOneNameOfItsOwnThatReadsBack)
{
    const QRegularExpression plain(QStringLiteral("^[a-z0-9_]+$"));
    QSet<QString> seen;
    for (int32_t type = 1; type <= test_data::TestDataTypeCount; ++type) {
        const QString name = test_data::TestDataTypeToText(type);
        EXPECT_NE(name, QStringLiteral("undefined")) << type;
        EXPECT_TRUE(plain.match(name).hasMatch()) << type << " " << name.toStdString();
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen.insert(name);
        EXPECT_EQ(test_data::TestDataTypeFromText(name), type) << name.toStdString();
    }
    EXPECT_EQ(seen.size(), test_data::TestDataTypeCount);
    EXPECT_EQ(test_data::TestDataTypeToText(0), QStringLiteral("undefined"));
    // Names stand as they are stored, the cone index's spelling included;
    // the values after the sensitivity ratio keep their numbers.
    EXPECT_EQ(test_data::TestDataTypeFromText(QStringLiteral("corn_index")), 47);
    EXPECT_EQ(test_data::TestDataTypeFromText(QStringLiteral("cone_index")), 0);
    EXPECT_EQ(test_data::TestDataTypeFromText(QStringLiteral("coefficient_of_permeability")), 44);
    EXPECT_EQ(test_data::TestDataTypeToText(49), QStringLiteral("undefined"));
    EXPECT_EQ(test_data::TestDataTypeToText(INT32_MIN), QStringLiteral("undefined"));
    EXPECT_EQ(test_data::TestDataTypeToText(INT32_MAX), QStringLiteral("undefined"));
}

TEST(TestDataTypeNames, NearMissesReadAsUndefined)
{
    // Exact texts only: no case folding, trimming or width folding, and no
    // numbers in place of names.
    const QString misses[] = {
        QStringLiteral("CBR"),          QStringLiteral(" cbr"),          QStringLiteral("cbr\n"),
        QStringLiteral("liquid-limit"), QStringLiteral("liquid_limit_"), QString::fromUtf8("ｃｂｒ"),
        QStringLiteral("14"),           QStringLiteral("Undefined"),     QString()};
    for (const QString& text : misses)
        EXPECT_EQ(test_data::TestDataTypeFromText(text), 0) << text.toStdString();
}

TEST(TestDataTypeParam, StoresByNameAndReadsOddTextsAsUndefined)
{
    EXPECT_EQ(savedText(ecTestDataType::liquid_limit), QStringLiteral("liquid_limit"));
    EXPECT_EQ(savedText(ecTestDataType::cbr), QStringLiteral("cbr"));
    EXPECT_EQ(savedText(ecTestDataType::undefined), QStringLiteral("undefined"));
    // A value that came from outside the table is written as no type, not
    // as a number another reader could take for a kind.
    EXPECT_EQ(savedText(static_cast<ecTestDataType>(49)), QStringLiteral("undefined"));
    EXPECT_EQ(savedText(static_cast<ecTestDataType>(-1)), QStringLiteral("undefined"));

    struct Case {
        QString text;
        ecTestDataType expected;
    };
    const Case cases[] = {{QStringLiteral("plasticity_index"), ecTestDataType::plasticity_index},
                          {QStringLiteral("sensitivity_ratio"), ecTestDataType::sensitivity_ratio},
                          {QStringLiteral("Plasticity_index"), ecTestDataType::undefined},
                          {QStringLiteral("16"), ecTestDataType::undefined},
                          {QString(), ecTestDataType::undefined}};
    for (const Case& c : cases) {
        Owner o;
        quarn::TXmlNode* child = o.parent->AddTextChild(QStringLiteral("data_type"), c.text);
        TypeParam fromParent(QStringLiteral("data_type"), ecTestDataType::wet_density);
        EXPECT_TRUE(fromParent.Load(o.parent, true)) << c.text.toStdString();
        EXPECT_EQ(fromParent.GetValue(), c.expected) << c.text.toStdString();
        TypeParam fromNode(QStringLiteral("data_type"), ecTestDataType::wet_density);
        EXPECT_TRUE(fromNode.LoadNode(child)) << c.text.toStdString();
        EXPECT_EQ(fromNode.GetValue(), c.expected) << c.text.toStdString();
    }
}

TEST(TestDataTypeParam, AMissingElementKeepsTheValue)
{
    Owner o;
    o.parent->AddTextChild(QStringLiteral("type"), QStringLiteral("cbr"));
    TypeParam p(QStringLiteral("data_type"), ecTestDataType::void_ratio);
    EXPECT_TRUE(p.Load(o.parent, false));
    EXPECT_EQ(p.GetValue(), ecTestDataType::void_ratio);
    EXPECT_FALSE(p.Load(o.parent, true));
    EXPECT_EQ(p.GetValue(), ecTestDataType::void_ratio);

    // Written and read back through a fresh parameter of the same key.
    Owner saved;
    TypeParam written(QStringLiteral("data_type"), ecTestDataType::optimum_moisture_content);
    ASSERT_TRUE(written.Save(saved.parent));
    TypeParam read(QStringLiteral("data_type"), ecTestDataType::undefined);
    EXPECT_TRUE(read.Load(saved.parent, true));
    EXPECT_EQ(read.GetValue(), ecTestDataType::optimum_moisture_content);
}
