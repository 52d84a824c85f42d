/*
 * Exercises the expression calculator, which parses a text once and can then evaluate it
 * repeatedly with variables supplied by two callbacks. The index callback turns names into numbers
 * while a text is set or checked, so it must be in place before a text with variables is parsed.
 * The value callback turns those numbers into values and is needed only at evaluation. Both get a
 * context pointer, here a Row that also counts the calls. Failed calls must leave the caller's
 * value as it was.
 */
#include "values/Calcuration.h"

#include <gtest/gtest.h>

#include <QList>

using quarn::TCalcuration;

namespace {

// A tiny stand-in for a calculation row: known names and their values.
struct Row {
    // The position of a name is the index handed back to value(), so names and values have to keep
    // the same order.
    QStringList names{QStringLiteral("$a"), QStringLiteral("$b"), QString::fromUtf16(u"$N値"), QStringLiteral("$D10")};
    QList<double> values{2.0, 5.0, 15.0, 1.25};
    int indexCalls = 0;
    int valueCalls = 0;

    static int32_t index(void* context, const QString& name)
    {
        auto* row = static_cast<Row*>(context);
        ++row->indexCalls;
        const auto i = row->names.indexOf(name);
        return i < 0 ? -2147483640 : static_cast<int32_t>(i); // unknown names get the integer no-value marker
    }
    static int32_t value(void* context, int32_t index, double& out)
    {
        auto* row = static_cast<Row*>(context);
        ++row->valueCalls;
        out = row->values.at(index);
        // Zero reports success; another code, such as the 5 returned by a callback further down,
        // makes the evaluation fail.
        return 0;
    }
};

} // namespace

TEST(Calcuration, EvaluatesVariablesThroughTheCallbacks)
{
    Row row;
    TCalcuration calc;
    calc.SetVariableIndexHandler(&Row::index, &row);
    // With the values of the row this is 15 * 2 + round(1.25, 1) = 30 + 1.3 = 31.3. Parsing needs
    // the index callback but not yet the value callback.
    ASSERT_TRUE(calc.SetExpression(QString::fromUtf16(u"$N値*$a+round($D10,1)")));
    EXPECT_EQ(calc.expression(), QString::fromUtf16(u"$N値*$a+round($D10,1)"));

    double value = -1.0;
    EXPECT_FALSE(calc.Evaluate(value)); // no value callback yet
    EXPECT_EQ(value, -1.0);

    calc.SetVariableHandler(&Row::value, &row); // set after the expression: still used
    ASSERT_TRUE(calc.Evaluate(value));
    EXPECT_DOUBLE_EQ(value, 31.3);

    // The callback in place at each evaluation is the one used.
    Row other;
    // With all variables at 1 the same parsed expression gives 1 * 1 + round(1, 1) = 2, without
    // setting the text again.
    other.values = {1.0, 1.0, 1.0, 1.0};
    calc.SetVariableHandler(&Row::value, &other);
    ASSERT_TRUE(calc.Evaluate(value));
    EXPECT_DOUBLE_EQ(value, 2.0);
    // Three variables mean three calls per successful evaluation. The first row stays at 3 because
    // the second evaluation went to the other one.
    EXPECT_EQ(row.valueCalls, 3);
    EXPECT_EQ(other.valueCalls, 3);

    // A value callback that fails makes the evaluation fail.
    calc.SetVariableHandler([](void*, int32_t, double&) -> int32_t { return 5; }, nullptr);
    value = -1.0;
    EXPECT_FALSE(calc.Evaluate(value));
    EXPECT_EQ(value, -1.0);
}

TEST(Calcuration, FreshAndFailedExpressionsHaveNoValue)
{
    TCalcuration calc;
    double value = -1.0;
    QStringList names{QStringLiteral("old")};
    EXPECT_FALSE(calc.Evaluate(value));
    // The list passed in is emptied even when there is no expression, so old names cannot be
    // mistaken for results.
    EXPECT_EQ(calc.GetVariableNames(names), 0);
    EXPECT_TRUE(names.isEmpty());

    // A valid expression comes first, so that a tree surviving one of the failures below would
    // show up as the value 3.
    ASSERT_TRUE(calc.SetExpression(QStringLiteral("1+2")));
    ASSERT_TRUE(calc.Evaluate(value));
    EXPECT_EQ(value, 3.0);

    // A failed text is stored but leaves no tree behind, not even the part
    // before the error ("1+2" here).
    for (const char16_t* bad : {u"1+2)", u"1+2**3", u"(1+2", u"   ", u"$x+1"}) {
        // The marker is set again for each text. "$x+1" belongs to the failures because this
        // calculator has no index callback.
        value = -1.0;
        EXPECT_FALSE(calc.SetExpression(QString::fromUtf16(bad)));
        EXPECT_EQ(calc.expression(), QString::fromUtf16(bad));
        EXPECT_FALSE(calc.Evaluate(value));
        EXPECT_EQ(value, -1.0);
    }

    // Incomplete texts parse but give no value.
    EXPECT_TRUE(calc.SetExpression(QStringLiteral("1+")));
    EXPECT_FALSE(calc.Evaluate(value));
    EXPECT_TRUE(calc.SetExpression(QString()));
    EXPECT_FALSE(calc.Evaluate(value));
}

TEST(Calcuration, CheckExpressionMessages)
{
    Row row;
    TCalcuration calc;
    calc.SetVariableIndexHandler(&Row::index, &row);
    struct Case {
        const char16_t* text;
        bool ok;
        const char16_t* message;
    };
    // Where a text is accepted, the message must stay "untouched". Positions in messages count
    // characters from 1 and include spaces: in "1 ++2" the second plus is character 4. Unknown
    // variables, wrong argument counts and unbalanced brackets share one text, so the message
    // cannot tell them apart.
    const Case cases[] = {
        {u"", true, u"untouched"},
        {u"  ", false, u""},
        {u"$a+$b*2", true, u"untouched"},
        {u"$pi+1", true, u"untouched"},
        {u"1 ++2", false, u"(4文字目)演算子が連続しています"},
        {u"$a=1", false, u"(3文字目)'='は使用できない文字です"},
        {u"log($a)", false, u"(1文字目)logは定義されていません。lnかlog10を使ってください"},
        {u"$x+1", false, u"未実装"},
        {u"(1]", false, u"未実装"},
        {u"pow(2)", false, u"未実装"},
        {u"sin(1,2)", false, u"未実装"},
        {u"1)", false, u"未実装"},
        {u"1e", false, u"未実装"},
        {u"1+", true, u"untouched"},
    };
    for (const Case& c : cases) {
        QString message = QStringLiteral("untouched");
        EXPECT_EQ(calc.CheckExpression(QString::fromUtf16(c.text), message), c.ok)
            << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(message, QString::fromUtf16(c.message)) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(Calcuration, CheckExpressionLeavesTheStoredExpressionAlone)
{
    Row row;
    TCalcuration calc;
    calc.SetVariableIndexHandler(&Row::index, &row);
    calc.SetVariableHandler(&Row::value, &row);
    ASSERT_TRUE(calc.SetExpression(QStringLiteral("$a*$b")));
    QString message;
    // Setting the expression above has already used the callback, so the count restarts for the
    // check alone.
    row.indexCalls = 0;
    EXPECT_TRUE(calc.CheckExpression(QStringLiteral("$b+$D10-$b"), message));
    // "$b" appears twice and is looked up twice; names are not remembered between occurrences.
    EXPECT_EQ(row.indexCalls, 3);
    EXPECT_FALSE(calc.CheckExpression(QStringLiteral("$q"), message));
    EXPECT_EQ(calc.expression(), QStringLiteral("$a*$b"));
    double value = 0.0;
    // The result 2 * 5 = 10 belongs to the stored "$a*$b", so neither the accepted nor the refused
    // check replaced its tree.
    ASSERT_TRUE(calc.Evaluate(value));
    EXPECT_EQ(value, 10.0);
    QStringList names;
    EXPECT_EQ(calc.GetVariableNames(names), 2);

    // $pi needs no lookup; without any index callback every other variable fails.
    row.indexCalls = 0;
    EXPECT_TRUE(calc.CheckExpression(QStringLiteral("$pi*2"), message));
    EXPECT_EQ(row.indexCalls, 0);
    // A calculator without callbacks accepts "$pi" but refuses "$x".
    TCalcuration bare;
    message.clear();
    EXPECT_FALSE(bare.CheckExpression(QStringLiteral("$x+1"), message));
    EXPECT_EQ(message, QStringLiteral(u"未実装"));
    EXPECT_TRUE(bare.CheckExpression(QStringLiteral("$pi+1"), message));
}

TEST(Calcuration, VariableNamesOnceInOrderOfFirstAppearance)
{
    Row row;
    // "$A" gets index 4 beside "$a" at 0, which shows that names are case-sensitive. It has no
    // entry in values, so this row must not be used to evaluate "$A".
    row.names.append(QStringLiteral("$A"));
    TCalcuration calc;
    calc.SetVariableIndexHandler(&Row::index, &row);
    ASSERT_TRUE(calc.SetExpression(QStringLiteral("$a+$b*$a")));
    QStringList names{QStringLiteral("stale")};
    EXPECT_EQ(calc.GetVariableNames(names), 2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("$a"), QStringLiteral("$b")}));

    // "$D10" occurs twice but is listed once, at its first place. "$pi" is a constant and is left
    // out, which makes four names.
    ASSERT_TRUE(calc.SetExpression(QString::fromUtf16(u"pow($D10,$A)+$a-$N値*$D10+$pi")));
    EXPECT_EQ(calc.GetVariableNames(names), 4);
    EXPECT_EQ(names, (QStringList{QStringLiteral("$D10"), QStringLiteral("$A"), QStringLiteral("$a"),
                                  QString::fromUtf16(u"$N値")}));
}

TEST(Calcuration, BadTypedTextNeverCrashes)
{
    Row row;
    TCalcuration calc;
    calc.SetVariableIndexHandler(&Row::index, &row);
    calc.SetVariableHandler(&Row::value, &row);
    // The texts cover unbalanced and mixed brackets, bare prefixes, unpaired surrogates, nesting
    // 10000 levels deep, numbers beyond the range of a double and functions with extreme
    // arguments.
    const QString texts[] = {
        QString(),
        QStringLiteral("((((("),
        QStringLiteral(")))))"),
        QStringLiteral("[[[[]]]]"),
        QStringLiteral("{(})"),
        QStringLiteral("$"),
        QStringLiteral("#"),
        QString(QChar(0xDC00)),
        QStringLiteral("$a") + QChar(0xD800),
        QString(10000, u'(') + u'1' + QString(10000, u')'),
        QString(10000, u'{'),
        QStringLiteral("9").repeated(400),
        QStringLiteral("1e999999999999"),
        QStringLiteral("1%1e308"),
        QStringLiteral("tan(1.7976931348623157e308)"),
        QStringLiteral("round(1,1e308)"),
        QStringLiteral("accuracy(1e-320,4)"),
        QString::fromUtf16(u"１＋２"),
    };
    // Results are ignored on purpose, since some of these texts are accepted and others refused.
    // Evaluate and GetVariableNames run even after a refused text, as both have to cope with a
    // missing tree.
    for (const QString& text : texts) {
        QString message;
        calc.CheckExpression(text, message);
        calc.SetExpression(text);
        double value = 0.0;
        calc.Evaluate(value);
        QStringList names;
        calc.GetVariableNames(names);
    }
    SUCCEED();
}
