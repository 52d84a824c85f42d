// User formulas: stored, checked and evaluated over an owner's variables.

#include "Calctestsupport.h"

#include "calc/Docalcuration.h"

using namespace calctest;

namespace {

// An owner with the particle-size vocabulary; it counts the values asked of
// it and answers 5 for an index outside its table.
class Owner {
public:
    // The formula keeps this object as the context for name lookup, so an Owner must stay at its
    // address while its formula is in use.
    Owner() : formula(QStringLiteral("calc"), &Owner::Index, this) {}
    // The copied formula would still look up names through the other owner, so its context is set
    // to the new one. The count is not copied and starts at 0.
    Owner(const Owner& other) : formula(other.formula), values(other.values) { formula.SetNameContext(this); }
    // The position in the list is also the index into values, so "$UC" gives 4 and reads 4.0. An
    // unknown name gives the no-value integer.
    static int32_t Index(void*, const QString& name)
    {
        const QStringList names{"$D10", "$D20", "$D30", "$D50", "$UC", "$E"};
        const qsizetype i = names.indexOf(name);
        return i < 0 ? quarn::NoValueInt : static_cast<int32_t>(i);
    }
    // Zero means success. On a bad index the value is left alone, but the request has already been
    // counted.
    static int32_t Value(void* context, int32_t index, double& value)
    {
        auto* owner = static_cast<Owner*>(context);
        ++owner->asked;
        if (index < 0 || index >= static_cast<int32_t>(owner->values.size()))
            return 5;
        value = owner->values[static_cast<size_t>(index)];
        return 0;
    }
    // The callback is bound at each evaluation, so a copied owner reads its own values.
    bool Evaluate(double& out)
    {
        formula.SetVariableCallback(&Owner::Value, this);
        return formula.Calculate(out);
    }
    TDoCalcuration formula;
    std::vector<double> values{0.1, 0.2, 0.3, 0.5, 4.0, 2.0};
    int asked = 0;
};

bool ReadFormula(TDoCalcuration& formula, const QString& text)
{
    quarn::TXmlData xml;
    quarn::TXmlNode* element = ParseElement(text, xml);
    // The element belongs to xml, so it has to be loaded before this function returns.
    return formula.LoadElement(element);
}

} // namespace

class FormulaTest : public CalcTest {};

TEST_F(FormulaTest, EmptyFormulaWritesAnEmptyExpression)
{
    Owner owner;
    quarn::TXmlData xml;
    ASSERT_TRUE(owner.formula.Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->GetChild(0);
    EXPECT_EQ(element->name, QStringLiteral("calc"));
    ASSERT_EQ(element->GetCount(), 1);
    EXPECT_TRUE(element->FindChild(QStringLiteral("expression"))->text.isEmpty());
    Owner other;
    EXPECT_TRUE(ReadFormula(other.formula, ElementText(element)));
    // An empty expression element loads, but an element with no expression child is refused.
    EXPECT_FALSE(ReadFormula(other.formula, QStringLiteral("<calc/>")));
}

TEST_F(FormulaTest, AnUnknownNameIsKeptAndFailsOnlyTheEvaluation)
{
    Owner owner;
    // The setter returns false but keeps the text, which is why the save and load below still
    // succeed.
    EXPECT_FALSE(owner.formula.SetExpression(QStringLiteral("$D60*2")));
    QString message;
    EXPECT_FALSE(owner.formula.CheckExpression(QStringLiteral("$D60*2"), message));
    // The expected message means "not implemented".
    EXPECT_EQ(message, QStringLiteral("未実装"));
    quarn::TXmlData xml;
    ASSERT_TRUE(owner.formula.Save(xml.GetRoot()));
    Owner read;
    ASSERT_TRUE(ReadFormula(read.formula, ElementText(xml.GetRoot()->GetChild(0))));
    EXPECT_EQ(read.formula.GetExpression(), QStringLiteral("$D60*2"));
    double value = 0;
    EXPECT_FALSE(read.Evaluate(value));

    // 20000 opening brackets with none closed must be refused without losing the text.
    const QString longText = QString(20000, QLatin1Char('('));
    EXPECT_FALSE(read.formula.SetExpression(longText));
    EXPECT_FALSE(read.Evaluate(value));
    EXPECT_EQ(read.formula.GetExpression(), longText);
}

TEST_F(FormulaTest, NamesValuesAndFailures)
{
    Owner owner;
    ASSERT_TRUE(owner.formula.SetExpression(QStringLiteral("$D10*$D10+$UC")));
    QStringList names;
    // $D10 occurs twice but counts once, which leaves $D10 and $UC.
    EXPECT_EQ(owner.formula.GetVariableNames(names), 2);
    double value = 0;
    ASSERT_TRUE(owner.Evaluate(value));
    EXPECT_DOUBLE_EQ(value, 0.01 + 4.0);

    // Division by zero is accepted as an expression and fails only when evaluated.
    ASSERT_TRUE(owner.formula.SetExpression(QStringLiteral("$D10/0")));
    EXPECT_FALSE(owner.Evaluate(value));
    ASSERT_TRUE(owner.formula.SetExpression(QStringLiteral("$E+1")));
    // $E has index 5, past the three values left, so the callback's nonzero answer has to fail the
    // evaluation.
    owner.values.resize(3);
    EXPECT_FALSE(owner.Evaluate(value));
}

TEST_F(FormulaTest, ACopyEvaluatesWithItsOwnEvaluatorAndOwner)
{
    Owner owner;
    ASSERT_TRUE(owner.formula.SetExpression(QStringLiteral("$D50*10")));
    Owner copy(owner);
    copy.values[3] = 2.0;
    double value = 0;
    ASSERT_TRUE(copy.Evaluate(value));
    EXPECT_DOUBLE_EQ(value, 20.0);
    // One variable asked once, and none of it from the original owner.
    EXPECT_EQ(copy.asked, 1);
    EXPECT_EQ(owner.asked, 0);
    ASSERT_TRUE(owner.Evaluate(value));
    EXPECT_DOUBLE_EQ(value, 5.0);
}
