/*
 * Drives expression texts through the tokenizer, the parser and the evaluator and checks the
 * result of each stage. Most tests call run(), which tokenizes the text, parses the tokens into a
 * tree under a Root node and evaluates that root; the returned Parsed shows how far the text got.
 * The tokenizer answers with a bool and a Japanese message, the two later stages with an int32_t
 * status where 0 means success. Variables sits behind the two callbacks: names become indices
 * during the parse, and indices become values during the evaluation. The node tests near the end
 * build small trees by hand with AddChild.
 */
#include "values/Expression.h"

#include <gtest/gtest.h>

#include <QMap>
#include <cmath>
#include <limits>

using namespace quarn::syntax_calcuration;

namespace {

// Returns the message as it stands after the call, whether or not Tokenize succeeded; the bool
// goes out through ok, which may be null when a test needs the text alone.
QString tokenizeMessage(const QString& text, bool* ok = nullptr)
{
    std::vector<TToken> tokens;
    // The preset word tells a message that was left alone apart from one that was set to an empty
    // string. Both occur: a success keeps it, while a blank text fails with an empty message.
    QString message = QStringLiteral("untouched");
    const bool result = Tokenize(text, tokens, message);
    if (ok)
        *ok = result;
    return message;
}

// Variables of the tests: names known to the index callback and their values.
struct Variables {
    Variables(QStringList knownNames, QList<double> knownValues)
        : names(std::move(knownNames)), values(std::move(knownValues))
    {
    }
    // Runs parallel to values: the position of a name here is the index that value() is asked for
    // later, so both lists need the same length and order.
    QStringList names;
    QList<double> values;
    // Names in the order in which index() was asked for them, with repeats and unknown names
    // included. Tests read it to prove the lookup order, or that no lookup took place.
    QStringList lookedUp;
    // A value other than 0 makes value() return it as its status before out is written.
    int32_t valueStatus = 0;

    // Static, because a callback is a plain function plus a context pointer, and that pointer
    // carries the Variables object. The name is recorded before the search, so a failed lookup
    // shows up as well. indexOf gives -1 for a name it does not find, which the parser turns into
    // UnknownVariable. The search respects case: "$PI" is not "$pi".
    static int32_t index(void* context, const QString& name)
    {
        auto* self = static_cast<Variables*>(context);
        self->lookedUp.append(name);
        return static_cast<int32_t>(self->names.indexOf(name));
    }
    // QList::at needs an index inside the list, so this relies on being given an index that
    // index() found before.
    static int32_t value(void* context, int32_t index, double& out)
    {
        auto* self = static_cast<Variables*>(context);
        if (self->valueStatus != 0)
            return self->valueStatus;
        out = self->values.at(index);
        return 0;
    }
};

// Outcome of one run(). A status of -1 means that the stage was not reached. The root is kept so
// that a test can walk the tree after run() has returned; it stays null when the text did not pass
// the tokenizer, so tests check tokenized before they use it.
struct Parsed {
    bool tokenized = false;
    int32_t parseStatus = -1;
    int32_t evalStatus = -1;
    double value = 0.0;
    std::shared_ptr<TSyntaxObject> root;
};

// Takes a text through all three stages. Without a set of its own, a test gets the standard
// variables: $a is 3, $b is 4, $N値 is 12.5 and #x is -2.
Parsed run(const QString& text, Variables* variables = nullptr)
{
    // Static, so the context pointer handed to the callbacks stays valid after run() returns the
    // tree. The set is shared by the calls that pass no variables and its lookedUp list keeps
    // growing, so a test that checks lookups has to bring its own set.
    static Variables standard{
        {QStringLiteral("$a"), QStringLiteral("$b"), QStringLiteral("$N値"), QStringLiteral("#x")},
        {3.0, 4.0, 12.5, -2.0}};
    Variables* v = variables ? variables : &standard;
    Parsed p;
    std::vector<TToken> tokens;
    QString message;
    p.tokenized = Tokenize(text, tokens, message);
    if (!p.tokenized)
        return p;
    // A successful parse hangs the finished expression below this node as its right child; after a
    // failed parse the right child stays null.
    p.root = std::make_shared<TSyntaxObject>(kind::Root);
    TParser parser(tokens, TValueCallback{&Variables::value, v}, TIndexCallback{&Variables::index, v});
    parser.Parse(*p.root);
    p.parseStatus = parser.Status();
    // NaN is planted as a marker: if it is still there after a failed evaluation, Evaluate did not
    // write to its output.
    p.value = std::numeric_limits<double>::quiet_NaN();
    // Evaluated even when the parse has failed. The root then has no child and must report a
    // status other than 0, which the parse failure tests rely on.
    p.evalStatus = p.root->Evaluate(p.value);
    return p;
}

} // namespace

// ---------------------------------------------------------------------------
// Tokenizer

TEST(Tokenize, EmptyTextSucceedsButBlanksFailWithEmptyMessage)
{
    // The vector starts with one entry, so the empty result below proves that Tokenize clears what
    // it is given.
    std::vector<TToken> tokens{TToken{}};
    QString message = QStringLiteral("untouched");
    EXPECT_TRUE(Tokenize(QString(), tokens, message));
    EXPECT_TRUE(tokens.empty());
    EXPECT_EQ(message, QStringLiteral("untouched"));

    // Unlike an empty text, a text of blanks is a failure, and it overwrites the message with an
    // empty string. The control character \x01 in the second text gets the same treatment,
    // although QString::trimmed would keep it.
    EXPECT_FALSE(Tokenize(QStringLiteral("  "), tokens, message));
    EXPECT_EQ(message, QString());
    EXPECT_FALSE(Tokenize(QStringLiteral(" \t\r\n\x01 "), tokens, message));
    EXPECT_EQ(message, QString());
}

TEST(Tokenize, TokensCarryKindCategoryAndPositionInTrimmedText)
{
    std::vector<TToken> tokens;
    QString message = QStringLiteral("untouched");
    ASSERT_TRUE(Tokenize(QStringLiteral("  -$N値*Sqrt[2.5e-3] % #x,12 "), tokens, message));
    EXPECT_EQ(message, QStringLiteral("untouched"));
    struct Expected {
        const char16_t* text;
        int32_t kind;
        int32_t category;
        int32_t position;
    };
    // Positions count from 1 in UTF-16 units after the outer blanks are gone, so "-" is at 1 and
    // not at 3. Inner blanks still count: "]" is at 17, the blank at 18 and "%" at 19. A function
    // name comes out in lower case ("Sqrt" gives "sqrt"), while a variable keeps its case.
    const Expected expected[] = {
        {u"-", kind::UnaryMinus, state::AfterSign, 1},      {u"$N値", kind::Variable, state::AfterVariable, 2},
        {u"*", kind::Multiply, state::AfterOperator, 5},    {u"sqrt", kind::Sqrt, state::AfterFunction, 6},
        {u"[", kind::OpenSquare, state::AfterOpening, 10},  {u"2.5e-3", kind::Real, state::AfterNumber, 11},
        {u"]", kind::CloseSquare, state::AfterClosing, 17}, {u"%", kind::Modulo, state::AfterOperator, 19},
        {u"#x", kind::Variable, state::AfterVariable, 21},  {u",", kind::Comma, state::AfterComma, 23},
        {u"12", kind::Integer, state::AfterNumber, 24},
    };
    // Has to stop the test on a mismatch, because the loop uses the token index to read the
    // expected array.
    ASSERT_EQ(tokens.size(), std::size(expected));
    for (size_t i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tokens[i].text, QString::fromUtf16(expected[i].text));
        EXPECT_EQ(tokens[i].kind, expected[i].kind);
        EXPECT_EQ(tokens[i].category, expected[i].category);
        EXPECT_EQ(tokens[i].position, expected[i].position);
    }
}

// The tokenizer judges neighbouring tokens, not whole expressions. Open brackets, a bare function
// name, a dangling operator and "1e" therefore pass here and are left for the parser or the
// evaluation to refuse. The blank in "1e5 +2" matters: without it the "+" is read as part of the
// number and the text is rejected.
TEST(Tokenize, AcceptsSignsWhereAllowedAndIncompleteEndings)
{
    const char16_t* accepted[] = {u"-2",       u"(-2)", u"pow(2,-1)", u"+1",   u"1+",         u"(",         u"sin",
                                  u"1e5 +2",   u"$",    u"#",         u"2.",   u"1e",         u"{1}",       u"LOG10(2)",
                                  u"$a.b_c^d", u"1,,2", u"1e-5",      u"1E+5", u"ROUND_UP(1", u"$x\u0001y", u"$\xD800"};
    for (const char16_t* text : accepted) {
        bool ok = false;
        tokenizeMessage(QString::fromUtf16(text), &ok);
        EXPECT_TRUE(ok) << QString::fromUtf16(text).toStdString();
    }
    std::vector<TToken> tokens;
    QString message;
    // The dangling operator gets no closing token after it: the two tokens are "1" and "+".
    ASSERT_TRUE(Tokenize(QStringLiteral("1+"), tokens, message));
    EXPECT_EQ(tokens.size(), 2u);
}

// Several names begin with another name: pow10 with pow, round_down with round, accuracy_up with
// accuracy. The longer one has to win, or the rest of the word would be left over as text that
// cannot be read.
TEST(Tokenize, FunctionNamesMatchByPrefixCaseInsensitively)
{
    struct Case {
        const char16_t* text;
        const char16_t* name;
        int32_t kind;
    };
    const Case cases[] = {
        {u"acos(1)", u"acos", kind::Acos},
        {u"ACCURACY_DOWN(1,2)", u"accuracy_down", kind::AccuracyDown},
        {u"accuracy_up(1,2)", u"accuracy_up", kind::AccuracyUp},
        {u"Accuracy(1,2)", u"accuracy", kind::Accuracy},
        {u"pow10(2)", u"pow10", kind::Pow10},
        {u"pow(2,3)", u"pow", kind::Pow},
        {u"round_down(1,2)", u"round_down", kind::RoundDown},
        {u"round(1,2)", u"round", kind::Round},
        {u"rad(1)", u"rad", kind::Rad},
        {u"ln(2)", u"ln", kind::Ln},
        {u"Sqrt(4)", u"sqrt", kind::Sqrt},
        {u"tan(1)", u"tan", kind::Tan},
    };
    for (const Case& c : cases) {
        std::vector<TToken> tokens;
        QString message;
        ASSERT_TRUE(Tokenize(QString::fromUtf16(c.text), tokens, message)) << message.toStdString();
        EXPECT_EQ(tokens.front().text, QString::fromUtf16(c.name));
        EXPECT_EQ(tokens.front().kind, c.kind);
        // The second token is the bracket right behind the name, so its position is the length of
        // the name plus one. For "pow10(2)" that is 5 + 1 = 6. This pins how much of the text the
        // name has used up.
        EXPECT_EQ(tokens.at(1).position, static_cast<int32_t>(std::char_traits<char16_t>::length(c.name)) + 1);
    }
}

// Each message begins with the place of the fault, "(n文字目)" being the nth character, counted from
// 1 in the trimmed text. In "  1 ++2" the two leading blanks drop out, so the second "+" is
// character 4.
TEST(Tokenize, RejectionsCarryTheirPositionedMessage)
{
    struct Case {
        const char16_t* text;
        const char16_t* message;
    };
    // The place is where reading stopped making sense, not always the start of a token. "1.2.3"
    // reports its second point at 4, and "sinh(1)" reports the "h" at 4 because "sin" has already
    // matched; "log(2)" reports the start of the name. What stands before a sign also decides:
    // "(-2)" is fine, "(%2)" is a misplaced binary operator, and "2*-3" counts as two operators in
    // a row.
    const Case cases[] = {
        {u"  1 ++2", u"(4文字目)演算子が連続しています"},
        {u"2x", u"(2文字目)式が正しくありません"},
        {u"2(", u"(2文字目)括弧の前に演算子がありません"},
        {u"$a(", u"(3文字目)括弧の前に演算子がありません"},
        {u")", u"(1文字目)閉括弧の前に正しい部分式がありません"},
        {u"sin)", u"(4文字目)閉括弧の前に正しい部分式がありません"},
        {u"(1,)", u"(4文字目)閉括弧の前に正しい部分式がありません"},
        {u"*2", u"(1文字目)二項演算子の位置が不正です"},
        {u"(%2)", u"(2文字目)二項演算子の位置が不正です"},
        {u"sin+1", u"(4文字目)二項演算子の位置が不正です"},
        {u"2*-3", u"(3文字目)演算子が連続しています"},
        {u"--2", u"(2文字目)演算子が連続しています"},
        {u"1.2.3", u"(4文字目)小数点が複数存在します"},
        {u"1e2.5", u"(4文字目)指数部には小数を設定できません"},
        {u"1e2e3", u"(4文字目)正しい数値形式ではありません"},
        {u"1e5+2", u"(4文字目)正しい数値形式ではありません"},
        {u"$a=1", u"(3文字目)'='は使用できない文字です"},
        {u"1+$ab\\c", u"(6文字目)'\\'は使用できない文字です"},
        {u"#q\"", u"(3文字目)'\"'は使用できない文字です"},
        {u"log(2)", u"(1文字目)logは定義されていません。lnかlog10を使ってください"},
        {u"1+LOG(2)", u"(3文字目)logは定義されていません。lnかlog10を使ってください"},
        {u"sinh(1)", u"(4文字目)式が正しくありません"},
        {u"lnx", u"(3文字目)式が正しくありません"},
        {u"2^3", u"(2文字目)式が正しくありません"},
        {u"1 2", u"(3文字目)式が正しくありません"},
        {u"$a $b", u"(4文字目)式が正しくありません"},
        {u".5", u"(1文字目)解析できない文字列があります"},
        {u"x", u"(1文字目)解析できない文字列があります"},
        {u"a=b", u"(1文字目)解析できない文字列があります"},
        {u"1+po(2)", u"(3文字目)解析できない文字列があります"},
        {u"１+2", u"(1文字目)解析できない文字列があります"},       // full-width digit
        {u"\u30001+2", u"(1文字目)解析できない文字列があります"},  // full-width blank
        {u"1\u3000+2", u"(2文字目)式が正しくありません"},          // the operand check comes first
        {u"1+\xD800", u"(3文字目)解析できない文字列があります"},   // lone surrogate
        {u"1+\n2", u"(3文字目)解析できない文字列があります"},      // only tab and space are skipped
        {u"$a$b", u"(3文字目)式が正しくありません"},               // "$" ends a name
        {u"$\U00020BB7=1", u"(4文字目)'='は使用できない文字です"}, // 𠮷 counts as two UTF-16 units
    };
    for (const Case& c : cases) {
        // Preset to the answer that would fail the check, so the false must come from Tokenize.
        bool ok = true;
        const QString message = tokenizeMessage(QString::fromUtf16(c.text), &ok);
        EXPECT_FALSE(ok) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(message, QString::fromUtf16(c.message)) << QString::fromUtf16(c.text).toStdString();
    }
    // Positions go on counting past any depth of brackets.
    EXPECT_EQ(tokenizeMessage(QString(100, u'(') + u'1' + QString(100, u')') + u'1'),
              QStringLiteral(u"(202文字目)式が正しくありません"));
}

// ---------------------------------------------------------------------------
// Parser and evaluation

TEST(Evaluate, PrecedenceSignsBracketsAndFunctions)
{
    struct Case {
        const char16_t* text;
        double value;
    };
    // The rounding rows fix the directions: round_down goes toward minus infinity (-2.5 gives -3),
    // round_up toward plus infinity (-2.5 gives -2), and round takes a half away from zero (-2.5
    // gives -3). The accuracy family counts significant digits instead of decimals, so 12345 with
    // 2 gives 12000. A digit count may be fractional: 1.5 works as 1, 2.6 as 3 and -0.7 as 0. For
    // "%" both operands are cut to integers first, so 7.9%2.9 is 7%2 = 1.
    const Case cases[] = {
        {u"1-2*3-4", -9.0},
        {u"2*(3)-1", 5.0},
        {u"2*sin(0)-1", -1.0},
        {u"-(2)-3", -5.0},
        {u"10/2*5", 25.0},
        {u"-2*3", -6.0},
        {u"8-2-1", 5.0},
        {u"+2-3", -1.0},
        {u"2*[3+{4-1}]", 12.0},
        {u"(((1+2)))*(2)", 6.0},
        {u"pow(1+2*3,2)", 49.0},
        {u"pow10(2)", 100.0},
        {u"pow10(-1)*pow(2,-1)", 0.05},
        {u"-7%3", -1.0},
        {u"7.9%2.9", 1.0},
        {u"7%(-3)", 1.0},
        {u"sqrt(16)+exp(0)", 5.0},
        {u"ln(exp(2))", 2.0},
        {u"log10(1000)", 3.0},
        {u"deg(rad(180))", 180.0},
        {u"cos(0)+atan(0)+asin(0)+acos(1)", 1.0},
        {u"round(3.14159,2)", 3.14},
        {u"round(3.14159,1.5)", 3.1},
        {u"round(3.16159,2.6)", 3.162},
        {u"round(2.5,-0.7)", 3.0},
        {u"round_down(-2.5,0)", -3.0},
        {u"round_up(-2.5,0)", -2.0},
        {u"round_up(2.01,1)", 2.1},
        {u"round(-2.5,0)", -3.0},
        {u"round(1.005,2)", 1.01}, // binary artefacts never decide a digit
        {u"round_down(0.29,2)", 0.29},
        {u"round_up(1.1,2)", 1.1},
        {u"round(0.285,2)", 0.29},
        {u"accuracy(12345,2)", 12000.0},
        {u"accuracy_down(0.012399,3)", 0.0123},
        {u"accuracy_up(0.012301,3)", 0.0124},
        {u"accuracy(-98765,4)", -98770.0},
        {u"$a*$b+$N値", 24.5},
        {u"-#x*2", 4.0},
        {u"2e3 +1.5E-1", 2000.15},
        {u"2.+1", 3.0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const Parsed p = run(text);
        ASSERT_TRUE(p.tokenized) << text.toStdString();
        EXPECT_EQ(p.parseStatus, 0) << text.toStdString();
        EXPECT_EQ(p.evalStatus, 0) << text.toStdString();
        // The tolerance is relative above 1 and absolute below: 1.2e-8 for 12000, but 1e-12 for
        // 0.05. It forgives binary noise and still catches a wrong digit, such as 1.00 in place of
        // 1.01.
        EXPECT_NEAR(p.value, c.value, 1e-12 * std::max(1.0, std::fabs(c.value))) << text.toStdString();
    }
}

// Operators of equal rank have to lean to the left. With the tree as checked, 1-2*3-4 is (1-6)-4 =
// -9; leaning to the right it would be 1-(6-4) = -1.
TEST(Evaluate, TreeShapeKeepsLeftToRightOrder)
{
    // (1-(2*3))-4: the root's right child is the last "-", whose left child is
    // the first "-".
    const Parsed p = run(QStringLiteral("1-2*3-4"));
    auto* top = dynamic_cast<TSyntaxObject*>(p.root->right().get());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->kind(), kind::Minus);
    EXPECT_EQ(top->parent(), p.root.get());
    auto* first = dynamic_cast<TSyntaxObject*>(top->left().get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind(), kind::Minus);
    EXPECT_EQ(first->right()->kind(), kind::Multiply);
    EXPECT_EQ(first->parent(), top);

    // Function variants share their family's kind; pow10 is pow over a constant 10.
    const Parsed f = run(QStringLiteral("pow10(2)+round_up(1,2)+accuracy_down(1,2)+(1)"));
    QList<int32_t> kinds;
    // A std::function, because the lambda has to call itself by name. It visits a node first, then
    // its left and then its right side; a node that is not a TSyntaxObject ends the descent.
    std::function<void(const TBasicObject*)> walk = [&](const TBasicObject* n) {
        kinds.append(n->kind());
        if (auto* s = dynamic_cast<const TSyntaxObject*>(n)) {
            if (s->left())
                walk(s->left().get());
            if (s->right())
                walk(s->right().get());
        }
    };
    walk(f.root->right().get());
    // Read from the top down: the three Plus nodes are the left spine, the last "+" first. Pow has
    // two Real children although pow10(2) names one argument. Integer tokens also become Real
    // nodes. The brackets of a function leave no node of their own, while the plain "(1)" stays as
    // a CloseRound node above its content.
    EXPECT_EQ(kinds, (QList<int32_t>{kind::Plus, kind::Plus, kind::Plus, kind::Pow, kind::Real, kind::Real, kind::Round,
                                     kind::Real, kind::Real, kind::Accuracy, kind::Real, kind::Real, kind::CloseRound,
                                     kind::Real}));
    // Needs a TSyntaxObject node, since the result of the cast is dereferenced at once.
    auto leftOf = [](const std::shared_ptr<TBasicObject>& n) {
        return std::dynamic_pointer_cast<TSyntaxObject>(n)->left();
    };
    // Three steps to the left from the top "+" pass the other two and arrive at the first operand,
    // pow10(2).
    auto* pow10 = dynamic_cast<TPowObject*>(leftOf(leftOf(leftOf(f.root->right()))).get());
    ASSERT_NE(pow10, nullptr);
    // The count covers the arguments written in the text; the implied base 10 on the left is not
    // among them.
    EXPECT_EQ(pow10->argumentCount(), 1);
    EXPECT_EQ(pow10->left()->value(), 10.0);
}

TEST(Evaluate, PiIsAConstantWithoutLookup)
{
    // The set holds "$PI" with the value 7, so the result shows whether a number came from the
    // built-in constant or from a lookup.
    Variables v{{QStringLiteral("$PI")}, {7.0}};
    Parsed p = run(QStringLiteral("$pi*2"), &v);
    EXPECT_EQ(p.evalStatus, 0);
    EXPECT_EQ(p.value, 6.283185307179586);
    p = run(QString::fromUtf16(u"$π"), &v);
    EXPECT_EQ(p.value, 3.141592653589793);
    // Checked before "$PI" is used, because that name is an ordinary variable and does go through
    // the index callback.
    EXPECT_TRUE(v.lookedUp.isEmpty());
    p = run(QStringLiteral("$PI"), &v);
    EXPECT_EQ(p.value, 7.0);
    EXPECT_EQ(v.lookedUp, QStringList{QStringLiteral("$PI")});
}

TEST(Evaluate, FailureStatusesLeaveTheValueUntouched)
{
    struct Case {
        const char16_t* text;
        int32_t status;
    };
    // All of these pass the parser and fail in the evaluation. Arguments outside a function's
    // domain share MissingOperand with operands that really are missing. In 7%0.5 the divisor is
    // cut to 0, hence DivisionByZero. tan(3*$pi/2) is a pole because one period less leaves pi/2.
    // The accuracy functions take 1 to 4 digits, and 0.4 and 4.6 fall out of that range on either
    // side. The logarithm refuses tiny positive arguments too: 1e-17 fails, while 1e-15 further
    // down passes.
    const Case cases[] = {
        {u"1/0", status::DivisionByZero},
        {u"1/(2-2)", status::DivisionByZero},
        {u"1/(-0)", status::DivisionByZero},
        {u"7%0", status::DivisionByZero},
        {u"7%0.5", status::DivisionByZero},
        {u"sqrt(-1)", status::MissingOperand},
        {u"asin(2)", status::MissingOperand},
        {u"acos(-1.5)", status::MissingOperand},
        {u"ln(0)", status::MissingOperand},
        {u"ln(1e-17)", status::MissingOperand},
        {u"log10(-5)", status::MissingOperand},
        {u"tan(rad(90))", status::TangentPole},
        {u"tan(-rad(90))", status::TangentPole},
        {u"tan(3*$pi/2)", status::TangentPole},
        {u"round(2.5,-1)", status::DigitCount},
        {u"round(2.5,-1.2)", status::DigitCount},
        {u"accuracy(5,0)", status::DigitCount},
        {u"accuracy(5,5)", status::DigitCount},
        {u"accuracy(5,0.4)", status::DigitCount},
        {u"accuracy(5,4.6)", status::DigitCount},
        {u"", status::MissingOperand},
        {u"1+", status::MissingOperand},
        {u"-", status::MissingOperand},
        {u"2*(1+1)*", status::MissingOperand},
        {u"1/0+sqrt(-1)", status::DivisionByZero}, // the first failure wins
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const Parsed p = run(text);
        ASSERT_TRUE(p.tokenized) << text.toStdString();
        EXPECT_EQ(p.parseStatus, 0) << text.toStdString();
        EXPECT_EQ(p.evalStatus, c.status) << text.toStdString();
        // The NaN that run() planted is still in place, so the failure did not touch the output.
        EXPECT_TRUE(std::isnan(p.value)) << text.toStdString();
    }
    // Computed, not refused.
    EXPECT_EQ(run(QStringLiteral("ln(1e-15)")).evalStatus, 0);
    const Parsed t = run(QStringLiteral("tan(rad(45))"));
    EXPECT_EQ(t.evalStatus, 0);
    EXPECT_NEAR(t.value, 1.0, 1e-15);
}

TEST(Evaluate, TangentReductionEndsForHugeAndInfiniteArguments)
{
    // Subtracting pi no longer changes these values; the reduction must still end.
    const char16_t* finite[] = {u"tan(1e300)", u"tan(-1e300)", u"tan(1.7976931348623157e308)", u"tan(1e16)",
                                u"tan(123456.789)"};
    // Near 1e300 neighbouring doubles lie more than 1e283 apart, so x - pi equals x, and a loop
    // that waits for x to become small would never finish. The test passes when the calls return
    // with a finite value.
    for (const char16_t* text : finite) {
        const Parsed p = run(QString::fromUtf16(text));
        EXPECT_EQ(p.evalStatus, 0) << QString::fromUtf16(text).toStdString();
        EXPECT_TRUE(std::isfinite(p.value)) << QString::fromUtf16(text).toStdString();
    }
    // Periodic in the double pi: one period away gives the same tangent.
    const Parsed a = run(QStringLiteral("tan(0.5)"));
    const Parsed b = run(QStringLiteral("tan(0.5+$pi*1000)"));
    // At 0.5 + 1000 pi, about 3142, doubles are some 4.5e-13 apart, so the argument has already
    // lost digits before the reduction begins. The tolerance leaves room for that.
    EXPECT_NEAR(a.value, b.value, 1e-9);
    // exp(1000) overflows to infinity, which is a valid result in itself, but an infinite angle
    // has no tangent and is refused.
    EXPECT_EQ(run(QStringLiteral("tan(exp(1000))")).evalStatus, status::MissingOperand);
    EXPECT_EQ(run(QStringLiteral("tan(-exp(1000))")).evalStatus, status::MissingOperand);
}

TEST(Evaluate, ModuloOfHugeOperandsFailsInsteadOfWrapping)
{
    struct Case {
        const char16_t* text;
        int32_t status;
        double value;
    };
    // Both operands are cut toward zero and then have to fit into 32 bits. 2147483648 is one too
    // large and fails, while -2147483648.9 is cut to -2147483648, fits, and leaves -2 when divided
    // by 7. The row with -1 matters because the smallest 32-bit integer % -1 is undefined in C++
    // when computed in 32 bits; here it has to give 0.
    const Case cases[] = {
        {u"1e300%7", status::MissingOperand, 0},
        {u"7%1e300", status::MissingOperand, 0},
        {u"2147483648%5", status::MissingOperand, 0},
        {u"-2147483649%5", status::MissingOperand, 0},
        {u"exp(1000)%3", status::MissingOperand, 0},
        {u"(exp(1000)-exp(1000))%3", status::MissingOperand, 0}, // NaN has no integer
        {u"2147483647%10", 0, 7},
        {u"-2147483648%(-1)", 0, 0},
        {u"-2147483648.9%7", 0, -2},
        {u"2147483647.9%2147483647", 0, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const Parsed p = run(text);
        EXPECT_EQ(p.evalStatus, c.status) << text.toStdString();
        // Rows that fail carry a value of 0 that means nothing, so the value is compared for
        // successful rows alone.
        if (c.status == 0) {
            EXPECT_EQ(p.value, c.value) << text.toStdString();
        }
    }
}

TEST(Evaluate, NaNPassesDomainTestsAndOverflowGivesInfinity)
{
    // NaN enters through a variable. A comparison such as x < 0 is false for NaN, so it gets past
    // a domain test of that form and comes out as the result with status 0. "%" is different and
    // refuses NaN, as the modulo test shows.
    Variables v{{QStringLiteral("$nan")}, {std::numeric_limits<double>::quiet_NaN()}};
    const char16_t* nanCases[] = {u"sqrt($nan)",       u"ln($nan)",      u"log10($nan)",     u"asin($nan)",
                                  u"acos($nan)",       u"tan($nan)",     u"1/$nan",          u"round($nan,2)",
                                  u"accuracy($nan,2)", u"round(1,$nan)", u"accuracy(1,$nan)"};
    for (const char16_t* text : nanCases) {
        const Parsed p = run(QString::fromUtf16(text), &v);
        // This check carries the proof of success: the NaN expected next is also what run() plants
        // beforehand, so the value alone would not show that Evaluate wrote anything.
        EXPECT_EQ(p.evalStatus, 0) << QString::fromUtf16(text).toStdString();
        EXPECT_TRUE(std::isnan(p.value)) << QString::fromUtf16(text).toStdString();
    }
    Parsed p = run(QStringLiteral("exp(1000)*2"));
    EXPECT_EQ(p.evalStatus, 0);
    EXPECT_TRUE(std::isinf(p.value));
    p = run(QStringLiteral("round(exp(1000),2)"));
    EXPECT_EQ(p.evalStatus, 0);
    EXPECT_TRUE(std::isinf(p.value));
    p = run(QStringLiteral("accuracy_up(-exp(1000),2)"));
    EXPECT_EQ(p.evalStatus, 0);
    // The sign must survive the rounding of an infinite value, so infinity of either sign would
    // not do here.
    EXPECT_EQ(p.value, -std::numeric_limits<double>::infinity());
}

TEST(Evaluate, RoundingBeyondTheDigitsOfADoubleKeepsTheValue)
{
    struct Case {
        const char16_t* text;
        double value;
    };
    // Scaling by the power of ten would ruin these values: 10^400 is infinite as a double, and 0
    // times infinity is NaN. Where the count asks for more digits than a double holds, the value
    // stays as it is. The last row shows that a count of 11 still rounds when it can matter:
    // 1.54e-10 is 15.4 units of 1e-11, which becomes 15 units, or 1.5e-10.
    const Case cases[] = {
        {u"round(5,20)", 5.0},           {u"round(0.1,400)", 0.1},
        {u"round_down(0.3,1e300)", 0.3}, {u"round_up(0.3,exp(1000))", 0.3},
        {u"round(0,500)", 0.0},          {u"round(123456789.123,30)", 123456789.123},
        {u"round(1.5e-10,12)", 1.5e-10}, {u"round(1.54e-10,11)", 1.5e-10},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const Parsed p = run(text);
        EXPECT_EQ(p.evalStatus, 0) << text.toStdString();
        // Compares within a few units in the last place, in proportion to the value. The fixed
        // 1e-12 of the precedence test would be almost 1 percent of 1.5e-10.
        EXPECT_DOUBLE_EQ(p.value, c.value) << text.toStdString();
    }
    // Infinity as a count is acceptable to round, but only with a plus sign; the accuracy
    // functions refuse it either way because their upper limit is 4.
    EXPECT_EQ(run(QStringLiteral("round(1,-exp(1000))")).evalStatus, status::DigitCount);
    EXPECT_EQ(run(QStringLiteral("accuracy(1,exp(1000))")).evalStatus, status::DigitCount);
}

TEST(Parse, FailureStatuses)
{
    struct Case {
        const char16_t* text;
        int32_t status;
    };
    // The same mistake gets a different status depending on where it stands. A comma at the top
    // level is Invalid, inside plain brackets it is UnexpectedToken. Too few arguments give
    // BracketOrArguments, a third argument for pow gives Invalid. "2e999" reads as a number token
    // but does not fit a double, so it is refused here, whereas exp(1000) overflows later and is
    // accepted. "1+" is absent because it parses; "pow(1+" fails through its open bracket.
    const Case cases[] = {
        {u"pow(2*3)", status::BracketOrArguments},
        {u"pow(2)", status::BracketOrArguments},
        {u"sin", status::BracketOrArguments},
        {u"(1", status::BracketOrArguments},
        {u"pow(1,2", status::BracketOrArguments},
        {u"((1)", status::BracketOrArguments},
        {u"sin,1", status::BracketOrArguments},
        {u"pow(1+", status::BracketOrArguments},
        {u"sin(1,2)", status::UnexpectedToken},
        {u"(1,2)", status::UnexpectedToken},
        {u"pow((1,2),3)", status::UnexpectedToken},
        {u"pow(1+,2)", status::UnexpectedToken},
        {u"pow(,2)", status::UnexpectedToken},
        {u"pow(1,,2)", status::UnexpectedToken},
        {u"(,1)", status::UnexpectedToken},
        {u"1e", status::UnexpectedToken},
        {u"1e+", status::UnexpectedToken},
        {u"2e999", status::UnexpectedToken},
        {u"pow(1,2,3)", status::Invalid},
        {u"1,2", status::Invalid},
        {u",1", status::Invalid},
        {u"(1]", status::BracketMismatch},
        {u"{1)", status::BracketMismatch},
        {u"pow[1,2}", status::BracketMismatch},
        {u"sin(1]", status::BracketMismatch},
        {u"1)", status::UnopenedBracket},
        {u"(1))", status::UnopenedBracket},
        {u"$zz+1", status::UnknownVariable},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const Parsed p = run(text);
        ASSERT_TRUE(p.tokenized) << text.toStdString();
        EXPECT_EQ(p.parseStatus, c.status) << text.toStdString();
        // A failed parse attaches nothing, so the root has no value.
        EXPECT_EQ(p.root->right(), nullptr) << text.toStdString();
        EXPECT_NE(p.evalStatus, 0) << text.toStdString();
    }
}

TEST(Parse, StopsAtFirstFailureAndLooksUpVariablesInOrder)
{
    Variables v{{QStringLiteral("$a"), QStringLiteral("$b")}, {1.0, 2.0}};
    // $b is looked up twice, so there is no memory of earlier names, and the $a behind the unknown
    // $q is never asked for.
    Parsed p = run(QStringLiteral("$b+$a*$b+$q+$a"), &v);
    EXPECT_EQ(p.parseStatus, status::UnknownVariable);
    EXPECT_EQ(v.lookedUp,
              (QStringList{QStringLiteral("$b"), QStringLiteral("$a"), QStringLiteral("$b"), QStringLiteral("$q")}));
    // The list goes on growing across calls, so it is emptied before the next text is checked for
    // having no lookups.
    v.lookedUp.clear();
    p = run(QStringLiteral("(1]+$a"), &v);
    EXPECT_EQ(p.parseStatus, status::BracketMismatch);
    EXPECT_TRUE(v.lookedUp.isEmpty());
}

TEST(Parse, MissingOrHalfSetCallbacks)
{
    std::vector<TToken> tokens;
    QString message;
    ASSERT_TRUE(Tokenize(QStringLiteral("$a+1"), tokens, message));
    TSyntaxObject root(kind::Root);
    // With no index callback a variable cannot be resolved at all, which is Invalid and not
    // UnknownVariable.
    TParser none(tokens, TValueCallback{}, TIndexCallback{});
    EXPECT_FALSE(none.Parse(root));
    EXPECT_EQ(none.Status(), status::Invalid);

    // A context without a function counts as set but is never called.
    int context = 0;
    TParser halfIndex(tokens, TValueCallback{}, TIndexCallback{nullptr, &context});
    EXPECT_FALSE(halfIndex.Parse(root));
    EXPECT_EQ(halfIndex.Status(), status::Invalid);

    // Answers index 0 for whatever name it gets. It captures nothing, so it converts to the plain
    // function pointer that the callback holds.
    auto known = [](void*, const QString&) -> int32_t { return 0; };
    TParser noValue(tokens, TValueCallback{nullptr, &context}, TIndexCallback{known, nullptr});
    // The same root can be used again because the two failed parses above attached nothing to it.
    // A missing value function does not disturb the parse; it shows up as Invalid in Evaluate, and
    // the output stays at -1.
    ASSERT_TRUE(noValue.Parse(root));
    double value = -1.0;
    EXPECT_EQ(root.Evaluate(value), status::Invalid);
    EXPECT_EQ(value, -1.0);

    // $pi needs no index callback at all.
    ASSERT_TRUE(Tokenize(QStringLiteral("$pi"), tokens, message));
    // A fresh root, since the first one already has its right child.
    TSyntaxObject piRoot(kind::Root);
    TParser pi(tokens, TValueCallback{}, TIndexCallback{});
    EXPECT_TRUE(pi.Parse(piRoot));
}

TEST(Parse, CallbackStatusPassesThrough)
{
    Variables v{{QStringLiteral("$a")}, {1.0}};
    v.valueStatus = 42;
    const Parsed p = run(QStringLiteral("1+$a*2"), &v);
    EXPECT_EQ(p.parseStatus, 0);
    // The 42 comes from the callback of $a and has to climb through "*" and "+" without being
    // replaced by one of the evaluator's own statuses.
    EXPECT_EQ(p.evalStatus, 42);

    // An exception from the callback must not leave Parse; it ends as a plain failure with status
    // Invalid.
    auto throwing = [](void*, const QString&) -> int32_t { throw std::runtime_error("lookup failed"); };
    std::vector<TToken> tokens;
    QString message;
    ASSERT_TRUE(Tokenize(QStringLiteral("$a"), tokens, message));
    TSyntaxObject root(kind::Root);
    TParser parser(tokens, TValueCallback{}, TIndexCallback{throwing, nullptr});
    EXPECT_FALSE(parser.Parse(root));
    EXPECT_EQ(parser.Status(), status::Invalid);
}

TEST(Parse, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    const int deep = 10000;
    struct Case {
        QString text;
        int32_t status;
    };
    // Depth counts for operators as well as for brackets: in "1+1+1" each "+" sits above the one
    // before it, so a long flat sum is a deep tree. The second row never closes its brackets and
    // still gets Invalid instead of BracketOrArguments, so the depth limit strikes before the end
    // of the text is reached.
    const Case cases[] = {
        {QString(deep, u'(') + u'1' + QString(deep, u')'), status::Invalid},
        {QString(deep, u'(') + u'1', status::Invalid},
        {QString(deep, u'[') + u'1' + QString(deep, u']'), status::Invalid},
        {QStringLiteral("sin(").repeated(deep) + u'1' + QString(deep, u')'), status::Invalid},
        {QStringLiteral("-(").repeated(deep) + u'1' + QString(deep, u')'), status::Invalid},
        {QStringLiteral("1") + QStringLiteral("+1").repeated(deep), status::Invalid},
        {QStringLiteral("$a") + QStringLiteral("*$a").repeated(deep), status::Invalid},
    };
    for (const Case& c : cases) {
        const Parsed p = run(c.text);
        ASSERT_TRUE(p.tokenized);
        // Shows just the start of the text, which runs to tens of thousands of characters.
        EXPECT_EQ(p.parseStatus, c.status) << c.text.left(20).toStdString();
        EXPECT_EQ(p.root->right(), nullptr);
    }
    // Up to the limit the tree parses and evaluates; one level more is refused.
    const int n = TParser::MaxDepth - 1;
    // n brackets plus the number inside them make n + 1 = MaxDepth levels, the deepest tree that
    // is allowed.
    Parsed p = run(QString(n, u'(') + u'2' + QString(n, u')'));
    EXPECT_EQ(p.parseStatus, 0);
    EXPECT_EQ(p.value, 2.0);
    EXPECT_EQ(run(QString(n + 1, u'(') + u'2' + QString(n + 1, u')')).parseStatus, status::Invalid);
    p = run(QStringLiteral("1") + QStringLiteral("+1").repeated(n));
    EXPECT_EQ(p.parseStatus, 0);
    // One plus n further ones: the sum proves that no term was lost on the way to the limit.
    EXPECT_EQ(p.value, n + 1);
    EXPECT_EQ(run(QStringLiteral("1") + QStringLiteral("+1").repeated(n + 1)).parseStatus, status::Invalid);
}

// ---------------------------------------------------------------------------
// Nodes

TEST(SyntaxObject, AddChildInsertsOperatorsAboveTheRightChild)
{
    auto root = std::make_shared<TSyntaxObject>(kind::Root);
    auto one = std::make_shared<TConstantObject>(1.0);
    // AddChild returns the node it has inserted, or null when it refuses; a root takes its first
    // child on the right.
    EXPECT_EQ(root->AddChild(one), one.get());
    EXPECT_EQ(one->parent(), root.get());
    EXPECT_TRUE(root->IsComplete());

    // A constant cannot take the place of an existing right child.
    EXPECT_EQ(root->AddChild(std::make_shared<TConstantObject>(2.0)), nullptr);
    // The refusal must leave the tree as it was, with the first constant still in place.
    EXPECT_EQ(root->right(), one);

    auto plus = std::make_shared<TSyntaxObject>(kind::Plus);
    // An operator may take an occupied place: it moves in below the root and adopts the former
    // child as its left operand. Both parent links have to follow, which the next checks pin down.
    EXPECT_EQ(root->AddChild(plus), plus.get());
    EXPECT_EQ(plus->left(), one);
    EXPECT_EQ(one->parent(), plus.get());
    EXPECT_EQ(plus->parent(), root.get());
    EXPECT_FALSE(plus->IsComplete());
    double value = -1.0;
    EXPECT_EQ(root->Evaluate(value), status::MissingOperand);
    EXPECT_EQ(value, -1.0);
    // Now the right side of the plus is free, so a constant is welcome there, and 1 + 2 becomes
    // computable.
    plus->AddChild(std::make_shared<TConstantObject>(2.0));
    EXPECT_EQ(root->Evaluate(value), 0);
    EXPECT_EQ(value, 3.0);

    // Leaves take no children.
    EXPECT_EQ(one->AddChild(std::make_shared<TConstantObject>(2.0)), nullptr);
    EXPECT_TRUE(one->IsComplete());

    // Open brackets and the comma are not evaluable.
    TSyntaxObject open(kind::OpenRound);
    open.AddChild(std::make_shared<TConstantObject>(2.0));
    // Having an operand is not enough. A parsed bracket pair ends up as a CloseRound node, so a
    // node that still says OpenRound has no value.
    EXPECT_EQ(open.Evaluate(value), status::Invalid);
}

TEST(SyntaxObject, CollectVariableNamesInExpressionOrderWithRepeats)
{
    const Parsed p = run(QStringLiteral("pow($b,$a)+$a*round($N値,#x)-$b"));
    // Stops here on a failed parse, because the root would then have no child and the list would
    // stay empty.
    ASSERT_EQ(p.parseStatus, 0);
    QStringList names;
    p.root->CollectVariableNames(names);
    // The order is that of the text, through function arguments as well. $a and $b appear twice
    // because repeats are kept.
    EXPECT_EQ(names, (QStringList{QStringLiteral("$b"), QStringLiteral("$a"), QStringLiteral("$a"),
                                  QString::fromUtf16(u"$N値"), QStringLiteral("#x"), QStringLiteral("$b")}));
}
