/*
 * Turns a formula text into a tree of nodes and computes it. Tokenize splits the text and rejects
 * wrong neighbours, such as two operators in a row, by remembering what the previous token was.
 * TParser reads the tokens by recursive descent, binds variable names to indices through a
 * callback and hangs the tree under the caller's root. Evaluate on the root then walks the tree
 * and asks the value callback for the variables each time, so one tree can be computed again with
 * new values. Tokenize reports errors by a message, the later stages by status codes, and a failed
 * evaluation leaves the caller's value untouched.
 */
#include "values/Expression.h"

#include "values/Numeric.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include "platform/Textutil.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace quarn::syntax_calcuration {

namespace {

// Both the value of $pi in formulas and the period used by tan, so that tan($pi/2) falls exactly
// on the pole.
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr double kDegreesToRadians = 0.017453292519943295;

} // namespace

// ---------------------------------------------------------------------------
// Tokenizer

// Working record of one run; positions are 1-based UTF-16 indices of the
// trimmed text.
struct TTokenizer {
    std::vector<TToken>* tokens = nullptr;
    // What the previous token was. The checks on the next token's place look at nothing else.
    int32_t state = state::Start;
    int32_t length = 0;
    int32_t position = 1;
    QString message;
};

namespace {

struct FunctionName {
    const char16_t* name;
    int32_t kind;
};

// Tried in this order per first letter; the first prefix match wins, so the
// longer names that share a prefix come first where it matters.
const FunctionName kNamesA[] = {{u"acos", kind::Acos},
                                {u"asin", kind::Asin},
                                {u"atan", kind::Atan},
                                {u"accuracy_down", kind::AccuracyDown},
                                {u"accuracy_up", kind::AccuracyUp},
                                {u"accuracy", kind::Accuracy}};
const FunctionName kNamesC[] = {{u"cos", kind::Cos}};
const FunctionName kNamesD[] = {{u"deg", kind::Deg}};
const FunctionName kNamesE[] = {{u"exp", kind::Exp}};
const FunctionName kNamesL[] = {{u"log10", kind::Log10}, {u"ln", kind::Ln}};
// With pow in front, pow10(2) would be read as pow followed by the number 10.
const FunctionName kNamesP[] = {{u"pow10", kind::Pow10}, {u"pow", kind::Pow}};
const FunctionName kNamesR[] = {
    {u"rad", kind::Rad}, {u"round_down", kind::RoundDown}, {u"round_up", kind::RoundUp}, {u"round", kind::Round}};
const FunctionName kNamesS[] = {{u"sin", kind::Sin}, {u"sqrt", kind::Sqrt}};
const FunctionName kNamesT[] = {{u"tan", kind::Tan}};

// Reads the text once from left to right. Methods for tokens of several characters take p by
// reference and leave it on the token's last character, because the loop in run() steps on from
// there.
class Scanner {
public:
    Scanner(TTokenizer& work, const QString& text) : work_(work), text_(text) {}

    bool run()
    {
        for (int32_t p = 1; p <= work_.length; ++p) {
            const char16_t c = at(p);
            bool ok = true;
            switch (c) {
            case u'\t':
            case u' ':
                break;
            case u'$':
            case u'#':
                ok = readVariable(p);
                break;
            case u'+':
                ok = readOperator(p, kind::Plus);
                break;
            case u'-':
                ok = readOperator(p, kind::Minus);
                break;
            case u'*':
                ok = readOperator(p, kind::Multiply);
                break;
            case u'/':
                ok = readOperator(p, kind::Divide);
                break;
            case u'%':
                ok = readOperator(p, kind::Modulo);
                break;
            case u',':
                // A comma is accepted after any token; the parser decides whether it really
                // separates two arguments.
                push(QStringLiteral(","), kind::Comma, state::AfterComma, p);
                break;
            case u'(':
                ok = readOpening(p, kind::OpenRound);
                break;
            case u'[':
                ok = readOpening(p, kind::OpenSquare);
                break;
            case u'{':
                ok = readOpening(p, kind::OpenCurly);
                break;
            case u')':
                ok = readClosing(p, kind::CloseRound);
                break;
            case u']':
                ok = readClosing(p, kind::CloseSquare);
                break;
            case u'}':
                ok = readClosing(p, kind::CloseCurly);
                break;
            default:
                if (c >= u'0' && c <= u'9') {
                    ok = readNumber(p);
                } else {
                    const int32_t start = p;
                    ok = readFunction(p);
                    if (!ok && work_.message.isEmpty())
                        return fail(start, QStringLiteral(u"解析できない文字列があります"));
                }
                break;
            }
            if (!ok)
                return false;
        }
        return true;
    }

private:
    char16_t at(int32_t p) const { return text_[p - 1].unicode(); }

    // Returns false so that a caller can store the message and leave in one statement.
    bool fail(int32_t p, const QString& reason)
    {
        work_.message = QLatin1Char('(') + QString::number(p) + QStringLiteral(u"文字目)") + reason;
        return false;
    }

    void push(const QString& text, int32_t tokenKind, int32_t newState, int32_t p)
    {
        work_.state = newState;
        work_.position = p;
        work_.tokens->push_back(TToken{text, tokenKind, newState, p});
    }

    // An operand may not follow another operand directly. This refuses "2 3" and "2sin(1)", where
    // an operator is missing, and a number or name right behind a function name, where a bracket
    // is missing.
    bool operandAllowed(int32_t p)
    {
        switch (work_.state) {
        case state::AfterNumber:
        case state::AfterVariable:
        case state::AfterClosing:
        case state::AfterFunction:
            return fail(p, QStringLiteral(u"式が正しくありません"));
        default:
            return true;
        }
    }

    static bool isVariableTerminator(char16_t c)
    {
        switch (c) {
        case u'\t':
        case u' ':
        case u'#':
        case u'$':
        case u'%':
        case u'(':
        case u')':
        case u'*':
        case u'+':
        case u',':
        case u'-':
        case u'/':
        case u'[':
        case u']':
        case u'{':
        case u'}':
            return true;
        default:
            return false;
        }
    }

    static bool isForbiddenInVariable(char16_t c)
    {
        switch (c) {
        case u'!':
        case u'"':
        case u'&':
        case u'\'':
        case u':':
        case u';':
        case u'<':
        case u'=':
        case u'>':
        case u'?':
        case u'@':
        case u'\\':
            return true;
        default:
            return false;
        }
    }

    bool readVariable(int32_t& p)
    {
        if (!operandAllowed(p))
            return false;
        int32_t last = p;
        // A terminator ends the name and is read as the next token, while a forbidden character
        // makes the whole expression fail. Everything else, digits, dots and kanji included,
        // belongs to the name.
        for (int32_t q = p + 1; q <= work_.length; ++q) {
            const char16_t c = at(q);
            if (isVariableTerminator(c))
                break;
            if (isForbiddenInVariable(c))
                return fail(q, QLatin1Char('\'') + QChar(c) + QStringLiteral(u"'は使用できない文字です"));
            last = q;
        }
        // The leading $ or # stays in the token text, so the index callback receives it as part of
        // the name.
        push(text_.mid(p - 1, last - p + 1), kind::Variable, state::AfterVariable, p);
        p = last;
        return true;
    }

    bool readNumber(int32_t& p)
    {
        if (!operandAllowed(p))
            return false;
        int32_t tokenKind = kind::Integer;
        bool point = false;
        int32_t exponentAt = 0;
        int32_t last = p;
        // Takes digits, one point and one exponent. In 1.5e-3 the minus directly follows the e and
        // belongs to the number; in 3-2 there is no exponent, so the minus ends the number and
        // becomes an operator.
        for (int32_t q = p + 1; q <= work_.length; ++q) {
            const char16_t c = at(q);
            if (c >= u'0' && c <= u'9') {
                // part of the number
            } else if (c == u'.') {
                if (point)
                    return fail(q, QStringLiteral(u"小数点が複数存在します"));
                if (exponentAt != 0)
                    return fail(q, QStringLiteral(u"指数部には小数を設定できません"));
                point = true;
                tokenKind = kind::Real;
            } else if (c == u'e' || c == u'E') {
                if (exponentAt != 0)
                    return fail(q, QStringLiteral(u"正しい数値形式ではありません"));
                exponentAt = q;
                tokenKind = kind::Real;
            } else if (c == u'+' || c == u'-') {
                if (exponentAt == 0)
                    break;
                if (q != exponentAt + 1)
                    return fail(q, QStringLiteral(u"正しい数値形式ではありません"));
            } else {
                break;
            }
            last = q;
        }
        // Only the characters have been checked so far. The parser converts the text and reports
        // one that gives no number.
        push(text_.mid(p - 1, last - p + 1), tokenKind, state::AfterNumber, p);
        p = last;
        return true;
    }

    bool readOperator(int32_t p, int32_t operatorKind)
    {
        const char16_t c = at(p);
        // The same character is a sign or a binary operator depending on what came before. A sign
        // can stand only at the start, after a comma or after an opening bracket, so 3*-2 is
        // refused and has to be written 3*(-2).
        switch (work_.state) {
        case state::Start:
        case state::AfterComma:
        case state::AfterOpening:
            if (operatorKind == kind::Plus || operatorKind == kind::Minus) {
                push(QString(QChar(c)), operatorKind == kind::Plus ? kind::UnaryPlus : kind::UnaryMinus,
                     state::AfterSign, p);
                return true;
            }
            return fail(p, QStringLiteral(u"二項演算子の位置が不正です"));
        case state::AfterSign:
        case state::AfterOperator:
            return fail(p, QStringLiteral(u"演算子が連続しています"));
        case state::AfterFunction:
            return fail(p, QStringLiteral(u"二項演算子の位置が不正です"));
        default:
            push(QString(QChar(c)), operatorKind, state::AfterOperator, p);
            return true;
        }
    }

    bool readOpening(int32_t p, int32_t bracketKind)
    {
        // There is no implied multiplication, so 2(3+4) is refused. After a function name the
        // bracket opens the argument list.
        switch (work_.state) {
        case state::AfterNumber:
        case state::AfterVariable:
        case state::AfterClosing:
            return fail(p, QStringLiteral(u"括弧の前に演算子がありません"));
        default:
            push(QString(QChar(at(p))), bracketKind, state::AfterOpening, p);
            return true;
        }
    }

    bool readClosing(int32_t p, int32_t bracketKind)
    {
        // A closing bracket needs a finished operand before it, which rules out "()" and "(1+)".
        // Whether it matches the opening one is checked by the parser.
        switch (work_.state) {
        case state::AfterNumber:
        case state::AfterVariable:
        case state::AfterClosing:
            push(QString(QChar(at(p))), bracketKind, state::AfterClosing, p);
            return true;
        default:
            return fail(p, QStringLiteral(u"閉括弧の前に正しい部分式がありません"));
        }
    }

    // Names are compared case-insensitively over ASCII only: the names are
    // ASCII, and a locale's own case mapping (the Turkish dotted I) must not
    // decide whether "SIN" is a function.
    bool matchesAt(int32_t p, const char16_t* name) const
    {
        const int32_t n = static_cast<int32_t>(std::char_traits<char16_t>::length(name));
        // The name has to fit into the rest of the text, or at() would read past the end.
        if (p + n - 1 > work_.length)
            return false;
        for (int32_t i = 0; i < n; ++i) {
            char16_t c = at(p + i);
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
            if (c != name[i])
                return false;
        }
        return true;
    }

    template <size_t N> bool tryNames(int32_t& p, const FunctionName (&names)[N])
    {
        for (const FunctionName& entry : names) {
            // The character behind the name is not looked at: in "sinx" the function is accepted,
            // and x then fails as an operand that follows a function name.
            if (matchesAt(p, entry.name)) {
                // The token carries the lower-case spelling of the table. It is as long as the
                // typed one, so p ends on the last character of the name.
                const QString text = QString::fromUtf16(entry.name);
                push(text, entry.kind, state::AfterFunction, p);
                p += static_cast<int32_t>(text.size()) - 1;
                return true;
            }
        }
        return false;
    }

    // Fails without a message when nothing matches; the scan supplies one.
    bool readFunction(int32_t& p)
    {
        if (!operandAllowed(p))
            return false;
        switch (at(p)) {
        case u'a':
        case u'A':
            return tryNames(p, kNamesA);
        case u'c':
        case u'C':
            return tryNames(p, kNamesC);
        case u'd':
        case u'D':
            return tryNames(p, kNamesD);
        case u'e':
        case u'E':
            return tryNames(p, kNamesE);
        case u'l':
        case u'L':
            if (tryNames(p, kNamesL))
                return true;
            // log10 has been tried already, so this is some other word beginning with log, and it
            // gets a hint instead of the general message.
            if (matchesAt(p, u"log"))
                return fail(p, QStringLiteral(u"logは定義されていません。lnかlog10を使ってください"));
            return false;
        case u'p':
        case u'P':
            return tryNames(p, kNamesP);
        case u'r':
        case u'R':
            return tryNames(p, kNamesR);
        case u's':
        case u'S':
            return tryNames(p, kNamesS);
        case u't':
        case u'T':
            return tryNames(p, kNamesT);
        default:
            return false;
        }
    }

    TTokenizer& work_;
    const QString& text_;
};

} // namespace

bool Tokenize(const QString& expression, std::vector<TToken>& tokens, QString& message)
{
    tokens.clear();
    // An empty expression succeeds without tokens, while one that is empty only after trimming
    // fails with an empty message. Callers therefore have to go by the return value and not by the
    // message.
    if (expression.isEmpty())
        return true;
    const QString text = platform::trimControl(expression);
    if (text.isEmpty()) {
        message.clear();
        return false;
    }
    // The scan position is a signed 32-bit integer that runs to one past the length; this limit
    // leaves room for that last step.
    if (text.size() > std::numeric_limits<int32_t>::max() - 1) {
        message = QStringLiteral(u"(1文字目)解析できない文字列があります");
        return false;
    }
    TTokenizer work;
    work.tokens = &tokens;
    work.length = static_cast<int32_t>(text.size());
    Scanner scanner(work, text);
    if (scanner.run())
        return true;
    // After a failure the list still holds the tokens read before the error.
    message = work.message;
    return false;
}

// ---------------------------------------------------------------------------
// Nodes

TBasicObject::TBasicObject(int32_t kind) : kind_(kind) {}

TBasicObject::~TBasicObject() = default;

int32_t TBasicObject::Evaluate(double&) const
{
    return status::MissingOperand;
}

TBasicObject* TBasicObject::AddChild(std::shared_ptr<TBasicObject>)
{
    return nullptr;
}

bool TBasicObject::IsComplete() const
{
    return true;
}

void TBasicObject::CollectVariableNames(QStringList&) const {}

TSyntaxObject::TSyntaxObject(int32_t kind) : TBasicObject(kind) {}

TSyntaxObject::~TSyntaxObject() = default;

// A null child empties the side; any other child is told its new parent before it is stored.
void TSyntaxObject::setLeft(std::shared_ptr<TBasicObject> child)
{
    if (child)
        child->setParent(this);
    left_ = std::move(child);
}

void TSyntaxObject::setRight(std::shared_ptr<TBasicObject> child)
{
    if (child)
        child->setParent(this);
    right_ = std::move(child);
}

void TSyntaxObject::clearChildren()
{
    left_.reset();
    right_.reset();
}

TBasicObject* TSyntaxObject::AddChild(std::shared_ptr<TBasicObject> child)
{
    if (!child)
        return nullptr;
    if (!right_) {
        setRight(child);
        return child.get();
    }
    // Once the right side is taken, only a node that can hold children may be added. A constant or
    // a variable is refused, and so is this node itself, which would become its own child.
    auto* syntax = dynamic_cast<TSyntaxObject*>(child.get());
    if (!syntax || syntax == this)
        return nullptr;
    // The new node slips in between: adding a plus to a node that holds 2 makes 2 the left operand
    // of the plus, whose right side waits for the next operand. setLeft has to come first, because
    // setRight replaces right_.
    syntax->setLeft(right_);
    setRight(child);
    return child.get();
}

bool TSyntaxObject::IsComplete() const
{
    // The right side alone decides, since brackets, signs and most functions have no left one.
    // Nodes further down are not examined.
    return right_ != nullptr;
}

void TSyntaxObject::CollectVariableNames(QStringList& names) const
{
    // Left before right gives the names in their order in the formula. A name used twice is listed
    // twice.
    if (left_)
        left_->CollectVariableNames(names);
    if (right_)
        right_->CollectVariableNames(names);
}

int32_t TSyntaxObject::Evaluate(double& value) const
{
    // Sorts the kinds before any operand is computed. Root, brackets and the plus sign pass on the
    // value of their right child, the minus sign negates it, and the five binary operators go on
    // below.
    switch (kind()) {
    case kind::Root:
    case kind::CloseRound:
    case kind::CloseSquare:
    case kind::CloseCurly:
    case kind::UnaryPlus:
        return right_ ? right_->Evaluate(value) : status::MissingOperand;
    case kind::UnaryMinus: {
        if (!right_)
            return status::MissingOperand;
        double x = 0.0;
        const int32_t s = right_->Evaluate(x);
        if (s != status::Success)
            return s;
        value = -x;
        return status::Success;
    }
    case kind::Plus:
    case kind::Minus:
    case kind::Multiply:
    case kind::Divide:
    case kind::Modulo:
        break;
    default:
        return status::Invalid;
    }

    double a = 0.0;
    double b = 0.0;
    if (!left_)
        return status::MissingOperand;
    // The left operand comes first, so its error is the one reported when both would fail.
    int32_t s = left_->Evaluate(a);
    if (s != status::Success)
        return s;
    if (!right_)
        return status::MissingOperand;
    s = right_->Evaluate(b);
    if (s != status::Success)
        return s;

    switch (kind()) {
    case kind::Plus:
        value = a + b;
        return status::Success;
    case kind::Minus:
        value = a - b;
        return status::Success;
    case kind::Multiply:
        value = a * b;
        return status::Success;
    case kind::Divide:
        // Only an exact zero counts, -0.0 included. A tiny divisor passes and may give an
        // infinity.
        if (b == 0.0)
            return status::DivisionByZero;
        value = a / b;
        return status::Success;
    default: {
        // Integer remainder of the operands truncated toward zero. An operand
        // that does not fit a signed 32-bit integer (or is NaN) has no
        // remainder: it fails instead of becoming some arbitrary integer, and
        // the remainder is taken in 64 bits so that -2147483648 % -1 is 0.
        const double ta = std::trunc(a);
        const double tb = std::trunc(b);
        const auto fits = [](double t) { return t >= -2147483648.0 && t <= 2147483647.0; };
        // The zero test precedes the range test, so a zero divisor is reported as such even when
        // the dividend does not fit. 5 % 0.4 lands here too, because 0.4 truncates to 0.
        if (fits(tb) && tb == 0.0)
            return status::DivisionByZero;
        if (!fits(ta) || !fits(tb))
            return status::MissingOperand;
        const auto ia = static_cast<int64_t>(ta);
        const auto ib = static_cast<int64_t>(tb);
        // The remainder takes the sign of the dividend: -7.9 % 3 becomes -7 % 3 = -1.
        value = static_cast<double>(ia % ib);
        return status::Success;
    }
    }
}

TBasicFunctionObject::TBasicFunctionObject(int32_t kind, int32_t argumentCount)
    : TSyntaxObject(kind), argumentCount_(argumentCount)
{
}

// With a left child, x is the left value and y the right one. Without it the only argument, on the
// right, becomes x and y stays 0. pow10 counts as a function of one argument but takes the first
// way, since its left child is the constant 10 set by makeFunction.
int32_t TBasicFunctionObject::Evaluate(double& value) const
{
    double x = 0.0;
    double y = 0.0;
    int32_t s = status::Success;
    if (left()) {
        s = left()->Evaluate(x);
        if (s != status::Success)
            return s;
        if (!right())
            return status::MissingOperand;
        s = right()->Evaluate(y);
    } else {
        if (argumentCount_ == 2 || !right())
            return status::MissingOperand;
        s = right()->Evaluate(x);
    }
    if (s != status::Success)
        return s;
    double result = 0.0;
    // Calculate writes to a local result, so a function that fails after writing cannot change the
    // caller's value.
    s = Calculate(x, y, result);
    if (s == status::Success)
        value = result;
    return s;
}

int32_t TBasicFunctionObject::Calculate(double, double, double&) const
{
    // Reached only by a function class that does not override Calculate.
    return status::Invalid;
}

// Integer and real literals are both held as double, hence the one kind Real.
TConstantObject::TConstantObject(double value) : TBasicObject(kind::Real)
{
    setValue(value);
}

int32_t TConstantObject::Evaluate(double& value) const
{
    value = this->value();
    return status::Success;
}

TValiableObject::TValiableObject(const QString& name, int32_t index, TValueCallback callback)
    : TBasicObject(kind::Variable), name_(name), callback_(callback), index_(index)
{
}

int32_t TValiableObject::Evaluate(double& value) const
{
    // A callback with a context but no function is "set" but cannot be
    // called; it fails like a missing one.
    if (!callback_.IsSet() || index_ < 0 || !callback_.function)
        return status::Invalid;
    double x = 0.0;
    // The value is fetched anew at each evaluation. A status other than Success is handed on as it
    // is, and the local x keeps whatever a failing callback wrote away from value.
    const int32_t s = callback_.function(callback_.context, index_, x);
    if (s == status::Success)
        value = x;
    return s;
}

void TValiableObject::CollectVariableNames(QStringList& names) const
{
    names.append(name_);
}

// NaN passes every domain test below (comparisons with NaN are false) and
// gives NaN; overflow gives infinities without a status.

TSinObject::TSinObject() : TBasicFunctionObject(kind::Sin, 1) {}
// Angles are in radians here and in the other trigonometric functions; deg and rad convert in
// formulas.
int32_t TSinObject::Calculate(double x, double, double& result) const
{
    result = std::sin(x);
    return status::Success;
}

TCosObject::TCosObject() : TBasicFunctionObject(kind::Cos, 1) {}
int32_t TCosObject::Calculate(double x, double, double& result) const
{
    result = std::cos(x);
    return status::Success;
}

TTanObject::TTanObject() : TBasicFunctionObject(kind::Tan, 1) {}
int32_t TTanObject::Calculate(double x, double, double& result) const
{
    // An infinity has no remainder by pi, so it is refused before the reduction.
    if (std::isinf(x))
        return status::MissingOperand;
    // Reduce by the double pi into [-pi/2, pi/2]. remainder() is exact and
    // ends for every finite argument; repeated subtraction would never end
    // once pi is below the spacing of doubles near x.
    const double r = std::isnan(x) ? x : std::remainder(x, kPi);
    // pi/2 has no exact double, so nearness decides. Without this test tan($pi/2) would return a
    // huge finite number as if it were a result.
    if (std::fabs(std::fabs(r) - kHalfPi) < DoubleEpsilon())
        return status::TangentPole;
    result = std::tan(r);
    return status::Success;
}

TAsinObject::TAsinObject() : TBasicFunctionObject(kind::Asin, 1) {}
int32_t TAsinObject::Calculate(double x, double, double& result) const
{
    // There is no arc sine outside -1 to 1; the status takes the place of the NaN that std::asin
    // would return.
    if (x > 1.0 || x < -1.0)
        return status::MissingOperand;
    result = std::asin(x);
    return status::Success;
}

TAcosObject::TAcosObject() : TBasicFunctionObject(kind::Acos, 1) {}
int32_t TAcosObject::Calculate(double x, double, double& result) const
{
    if (x > 1.0 || x < -1.0)
        return status::MissingOperand;
    result = std::acos(x);
    return status::Success;
}

TAtanObject::TAtanObject() : TBasicFunctionObject(kind::Atan, 1) {}
int32_t TAtanObject::Calculate(double x, double, double& result) const
{
    result = std::atan(x);
    return status::Success;
}

TExpObject::TExpObject() : TBasicFunctionObject(kind::Exp, 1) {}
int32_t TExpObject::Calculate(double x, double, double& result) const
{
    result = std::exp(x);
    return status::Success;
}

TSqrtObject::TSqrtObject() : TBasicFunctionObject(kind::Sqrt, 1) {}
int32_t TSqrtObject::Calculate(double x, double, double& result) const
{
    // -0.0 is not less than zero and passes.
    if (x < 0.0)
        return status::MissingOperand;
    result = std::sqrt(x);
    return status::Success;
}

TLogObject::TLogObject() : TBasicFunctionObject(kind::Ln, 1) {}
int32_t TLogObject::Calculate(double x, double, double& result) const
{
    // The bound is DoubleEpsilon() and not zero, so a positive argument at or below it is refused
    // as well.
    if (x <= DoubleEpsilon())
        return status::MissingOperand;
    result = std::log(x);
    return status::Success;
}

TLog10Object::TLog10Object() : TBasicFunctionObject(kind::Log10, 1) {}
int32_t TLog10Object::Calculate(double x, double, double& result) const
{
    // Same bound as for ln, so that both logarithms refuse the same arguments.
    if (x <= DoubleEpsilon())
        return status::MissingOperand;
    result = std::log10(x);
    return status::Success;
}

TDegObject::TDegObject() : TBasicFunctionObject(kind::Deg, 1) {}
// Takes radians and gives degrees: deg($pi) is 180. rad goes the other way.
int32_t TDegObject::Calculate(double x, double, double& result) const
{
    result = x * kRadiansToDegrees;
    return status::Success;
}

TRadObject::TRadObject() : TBasicFunctionObject(kind::Rad, 1) {}
int32_t TRadObject::Calculate(double x, double, double& result) const
{
    result = x * kDegreesToRadians;
    return status::Success;
}

TPowObject::TPowObject(int32_t argumentCount) : TBasicFunctionObject(kind::Pow, argumentCount) {}
int32_t TPowObject::Calculate(double x, double y, double& result) const
{
    // There is no domain test: a negative base with a fractional exponent gives NaN, and 0 to a
    // negative power an infinity, both with Success.
    result = std::pow(x, y);
    return status::Success;
}

namespace {

// The digit count of round and accuracy: y truncated toward zero, plus one
// when the dropped fraction exceeds 0.5 (2.5 gives 2, 2.6 gives 3, -0.7
// gives 0). Kept as a double so that no conversion can overflow.
double digitCount(double y)
{
    const double t = std::trunc(y);
    return (y - t > 0.5) ? t + 1.0 : t;
}

} // namespace

// The mode is the distance of the function's kind from kind::Round, as makeFunction computes it,
// and it is later cast to ecRoundMethod. The kinds and that enumeration therefore have to stay in
// the same order.
TRoundObject::TRoundObject(int32_t mode) : TBasicFunctionObject(kind::Round, 2), mode_(mode) {}
int32_t TRoundObject::Calculate(double x, double y, double& result) const
{
    // A NaN digit count makes the result NaN. It must not get further, because converting NaN to
    // int is undefined.
    if (std::isnan(y)) {
        result = y;
        return status::Success;
    }
    const double d = digitCount(y);
    // Negative counts above -1 have become zero in digitCount, so only -1 and below are refused.
    if (d < 0.0)
        return status::DigitCount;
    // Beyond a few hundred decimals no double changes any more; the cap only
    // keeps the conversion to int defined.
    result = RoundByMode(x, static_cast<ecRoundMethod>(mode_), static_cast<int>(std::min(d, 400.0)));
    return status::Success;
}

TAccuracyObject::TAccuracyObject(int32_t mode) : TBasicFunctionObject(kind::Accuracy, 2), mode_(mode) {}
int32_t TAccuracyObject::Calculate(double x, double y, double& result) const
{
    if (std::isnan(y)) {
        result = y;
        return status::Success;
    }
    const double d = digitCount(y);
    // The test applies to the adjusted count: 0.6 becomes 1 and is accepted, 4.6 becomes 5 and is
    // refused.
    if (!(d >= 1.0 && d <= 4.0))
        return status::DigitCount;
    // Counts of 1 to 4 select the ecAccuracy values 7 to 10. The test above keeps the cast inside
    // that span, and the sum depends on the numbering of ecAccuracy.
    result = RoundValueByMode(x, static_cast<ecAccuracy>(6 + static_cast<int>(d)), static_cast<ecRoundMethod>(mode_));
    return status::Success;
}

// ---------------------------------------------------------------------------
// Parser

struct TParser::Result {
    std::shared_ptr<TBasicObject> node; // null for an operand still missing
    // Number of node levels, 1 for a constant or variable and 0 without a node. It is held to
    // MaxDepth because evaluating the tree recurses once for each level.
    int height = 0;
    bool complete = false; // every operand present
    // False once an error is recorded in status_. An operand that is merely missing leaves this
    // true and complete false.
    bool ok = true;
};

namespace {

bool isClosing(int32_t k)
{
    return k == kind::CloseRound || k == kind::CloseSquare || k == kind::CloseCurly;
}

bool isOpening(int32_t k)
{
    return k == kind::OpenRound || k == kind::OpenSquare || k == kind::OpenCurly;
}

bool isStopper(int32_t k)
{
    return k == kind::Comma || isClosing(k);
}

bool isFunction(int32_t k)
{
    // Depends on the numbering of the kinds: the functions fill the span from Sin to AccuracyUp,
    // and no other kind may be placed inside it.
    return k >= kind::Sin && k <= kind::AccuracyUp;
}

int32_t functionArguments(int32_t k)
{
    // Kinds from Pow upward take two arguments. pow10 is written with one and so has to be
    // numbered below Pow.
    return k >= kind::Pow ? 2 : 1;
}

std::shared_ptr<TBasicFunctionObject> makeFunction(int32_t k)
{
    switch (k) {
    case kind::Sin:
        return std::make_shared<TSinObject>();
    case kind::Cos:
        return std::make_shared<TCosObject>();
    case kind::Tan:
        return std::make_shared<TTanObject>();
    case kind::Asin:
        return std::make_shared<TAsinObject>();
    case kind::Acos:
        return std::make_shared<TAcosObject>();
    case kind::Atan:
        return std::make_shared<TAtanObject>();
    case kind::Exp:
        return std::make_shared<TExpObject>();
    case kind::Pow10: {
        // pow10(3) becomes a power with 10 already on the left; the parser adds 3 on the right,
        // which evaluates to 1000.
        auto node = std::make_shared<TPowObject>(1);
        node->setLeft(std::make_shared<TConstantObject>(10.0));
        return node;
    }
    case kind::Sqrt:
        return std::make_shared<TSqrtObject>();
    case kind::Ln:
        return std::make_shared<TLogObject>();
    case kind::Log10:
        return std::make_shared<TLog10Object>();
    case kind::Deg:
        return std::make_shared<TDegObject>();
    case kind::Rad:
        return std::make_shared<TRadObject>();
    case kind::Pow:
        return std::make_shared<TPowObject>(2);
    case kind::Round:
    case kind::RoundDown:
    case kind::RoundUp:
        return std::make_shared<TRoundObject>(k - kind::Round);
    // Stands for the three accuracy kinds. It would also take any unknown kind, so callers have to
    // test with isFunction first, as parseFactor does.
    default:
        return std::make_shared<TAccuracyObject>(k - kind::Accuracy);
    }
}

} // namespace

// Only the address of the token list is kept, so the list has to outlive the parser's work and
// stay unchanged during it.
TParser::TParser(const std::vector<TToken>& tokens, TValueCallback valueCallback, TIndexCallback indexCallback)
    : tokens_(&tokens), valueCallback_(valueCallback), indexCallback_(indexCallback)
{
}

const TToken* TParser::current() const
{
    return cursor_ < tokens_->size() ? &(*tokens_)[cursor_] : nullptr;
}

// Keeps the first error; a later call cannot replace it. The result it returns has ok false, which
// each level passes straight up.
TParser::Result TParser::fail(int32_t s)
{
    if (status_ == status::Success)
        status_ = s;
    Result r;
    r.ok = false;
    return r;
}

bool TParser::Parse(TSyntaxObject& root)
{
    // Position and status start afresh, so one parser can run more than once.
    cursor_ = 0;
    status_ = status::Success;
    try {
        Result r = parseExpression(0);
        if (!r.ok)
            return false;
        // parseExpression leaves a comma or a closing bracket unread for its caller. At the top
        // level nothing is waiting for one, so any token left over is an error: "1)" gives
        // UnopenedBracket.
        if (const TToken* t = current()) {
            fail(t->kind == kind::Comma ? status::Invalid
                 : isClosing(t->kind)   ? status::UnopenedBracket
                                        : status::UnexpectedToken);
            return false;
        }
        // The root is changed only at this point, after the whole list has been read. A formula
        // that breaks off, such as "1+", gets here too: its tree has an open right side, and
        // Evaluate later reports MissingOperand.
        if (r.node)
            root.setRight(r.node);
        return true;
    } catch (const std::exception&) {
        // Out of memory while a node is made, or a callback that threw.
        status_ = status::Invalid;
        return false;
    }
}

// expression: [sign] term { ("+" | "-") term }
// term:       factor { ("*" | "/" | "%") factor }
// Stops without consuming at a comma, a closing bracket or the end. The
// result is incomplete when an operand is missing there.
TParser::Result TParser::parseExpression(int depth)
{
    std::shared_ptr<TSyntaxObject> sign;
    // The tokenizer marks a sign as unary only where an expression can begin. It binds to the
    // first factor alone: -2+3 is (-2)+3, and -2*3 is (-2)*3.
    if (const TToken* t = current(); t && (t->kind == kind::UnaryPlus || t->kind == kind::UnaryMinus)) {
        sign = std::make_shared<TSyntaxObject>(t->kind);
        ++cursor_;
    }

    // Puts a node above its operands. An operator is read only behind a complete left operand, so
    // the right one alone decides whether the new node is complete.
    auto combine = [this](std::shared_ptr<TSyntaxObject> node, const Result& left, const Result& right) {
        if (left.node)
            node->setLeft(left.node);
        if (right.node)
            node->setRight(right.node);
        Result r;
        r.node = node;
        r.height = 1 + std::max(left.height, right.height);
        r.complete = right.complete;
        // A flat chain grows in height as well: 1+2+3 goes through the heights 1, 2 and 3, so a
        // long sum can reach the limit without a single bracket.
        if (r.height > MaxDepth)
            return fail(status::Invalid);
        return r;
    };

    auto parseTerm = [&](std::shared_ptr<TSyntaxObject> leadingSign) -> Result {
        Result f = parseFactor(depth);
        if (!f.ok)
            return f;
        if (leadingSign) {
            f = combine(leadingSign, Result{}, f);
            if (!f.ok)
                return f;
        }
        // Each pass makes the term so far the left operand, so 8/4/2 is (8/4)/2 = 1. Plus and
        // minus end the term and stay unread for the outer loop, which is what gives the other
        // three operators their precedence.
        while (f.complete) {
            const TToken* t = current();
            if (!t || isStopper(t->kind) || t->kind == kind::Plus || t->kind == kind::Minus)
                break;
            if (t->kind != kind::Multiply && t->kind != kind::Divide && t->kind != kind::Modulo)
                return fail(status::UnexpectedToken);
            auto op = std::make_shared<TSyntaxObject>(t->kind);
            ++cursor_;
            Result g = parseFactor(depth);
            if (!g.ok)
                return g;
            f = combine(op, f, g);
            if (!f.ok)
                return f;
        }
        return f;
    };

    Result e = parseTerm(sign);
    if (!e.ok)
        return e;
    // Groups from the left like the loop above: 7-2-1 is (7-2)-1 = 4. Each right operand is a
    // whole term, so 1+2*3 adds 6 to 1.
    while (e.complete) {
        const TToken* t = current();
        if (!t || isStopper(t->kind))
            break;
        if (t->kind != kind::Plus && t->kind != kind::Minus)
            return fail(status::UnexpectedToken);
        auto op = std::make_shared<TSyntaxObject>(t->kind);
        ++cursor_;
        Result u = parseTerm(nullptr);
        if (!u.ok)
            return u;
        e = combine(op, e, u);
        if (!e.ok)
            return e;
    }
    return e;
}

TParser::Result TParser::parseFactor(int depth)
{
    const TToken* t = current();
    if (!t || isStopper(t->kind))
        return Result{}; // operand missing; the caller decides what that means
    if (t->kind == kind::Integer || t->kind == kind::Real) {
        const double x = TextToFloat(t->text, NoValueDouble);
        // NoValueDouble is passed as the fallback, so a text that cannot be converted is
        // recognised here and refused.
        if (IsNoValueDouble(x))
            return fail(status::UnexpectedToken);
        ++cursor_;
        return Result{std::make_shared<TConstantObject>(x), 1, true, true};
    }
    if (t->kind == kind::Variable) {
        // t points into the token list and not at the cursor, so it stays usable after this step.
        ++cursor_;
        return parseVariable(*t);
    }
    if (isOpening(t->kind))
        return parseGroup(depth);
    if (isFunction(t->kind))
        return parseFunction(depth);
    return fail(status::UnexpectedToken);
}

TParser::Result TParser::parseVariable(const TToken& token)
{
    // The constant is settled before any callback is asked, so it works without callbacks and
    // cannot be redefined as a variable. The comparison is case-sensitive, and #pi is an ordinary
    // variable.
    if (token.text == QStringLiteral("$pi") || token.text == QStringLiteral(u"$π"))
        return Result{std::make_shared<TConstantObject>(kPi), 1, true, true};
    if (!indexCallback_.IsSet() || !indexCallback_.function)
        return fail(status::Invalid);
    // A name is bound to its index once, at this point, and evaluation uses only the index. If the
    // caller renumbers its variables, the formula has to be parsed again. A negative index means
    // that the name is unknown.
    const int32_t index = indexCallback_.function(indexCallback_.context, token.text);
    if (index < 0)
        return fail(status::UnknownVariable);
    return Result{std::make_shared<TValiableObject>(token.text, index, valueCallback_), 1, true, true};
}

TParser::Result TParser::parseGroup(int depth)
{
    const int32_t opening = current()->kind;
    // Bounds the recursion of the parser itself. The height test further down runs only on the way
    // back and could not protect the call stack.
    if (depth + 1 > MaxDepth)
        return fail(status::Invalid);
    ++cursor_;
    Result content = parseExpression(depth + 1);
    if (!content.ok)
        return content;
    const TToken* t = current();
    if (!t)
        return fail(status::BracketOrArguments);
    // A group holds exactly one whole expression: (1,2) is refused here, as are brackets with an
    // operand missing.
    if (t->kind == kind::Comma || !content.complete)
        return fail(status::UnexpectedToken);
    // Works because each closing kind is numbered directly after its opening kind. (1+2] ends in
    // BracketMismatch.
    if (t->kind != opening + 1)
        return fail(status::BracketMismatch);
    ++cursor_;
    // The group node takes the kind of the closing bracket, one of the kinds for which Evaluate
    // simply passes on the right child's value.
    auto group = std::make_shared<TSyntaxObject>(t->kind);
    group->setRight(content.node);
    Result r{group, content.height + 1, true, true};
    if (r.height > MaxDepth)
        return fail(status::Invalid);
    return r;
}

TParser::Result TParser::parseFunction(int depth)
{
    const int32_t functionKind = current()->kind;
    ++cursor_;
    const TToken* t = current();
    // Any of the three bracket pairs may hold the arguments: sqrt[4] works like sqrt(4).
    if (!t || !isOpening(t->kind))
        return fail(status::BracketOrArguments);
    const int32_t opening = t->kind;
    if (depth + 1 > MaxDepth)
        return fail(status::Invalid);
    ++cursor_;
    const int32_t arguments = functionArguments(functionKind);

    Result first = parseExpression(depth + 1);
    if (!first.ok)
        return first;
    Result second;
    t = current();
    if (!t)
        return fail(status::BracketOrArguments);
    // The number of arguments is checked along the way: sin(1,2) fails with UnexpectedToken,
    // pow(1,2,3) with Invalid and pow(2) with BracketOrArguments.
    if (t->kind == kind::Comma) {
        if (!first.complete || arguments == 1)
            return fail(status::UnexpectedToken);
        ++cursor_;
        second = parseExpression(depth + 1);
        if (!second.ok)
            return second;
        t = current();
        if (!t)
            return fail(status::BracketOrArguments);
        if (!second.complete)
            return fail(status::UnexpectedToken);
        if (t->kind == kind::Comma)
            return fail(status::Invalid);
        if (t->kind != opening + 1)
            return fail(status::BracketMismatch);
    } else {
        if (!first.complete)
            return fail(status::UnexpectedToken);
        if (t->kind != opening + 1)
            return fail(status::BracketMismatch);
        if (arguments == 2)
            return fail(status::BracketOrArguments);
    }
    ++cursor_;

    auto node = makeFunction(functionKind);
    int height = 0;
    if (arguments == 1) {
        // A single argument goes to the right, where TBasicFunctionObject::Evaluate expects it.
        // The left side stays as makeFunction left it, which keeps the 10 of pow10.
        node->setRight(first.node);
        height = first.height + 1;
    } else {
        node->setLeft(first.node);
        node->setRight(second.node);
        // For pow(2,3+1) the arguments have the heights 1 and 2, so the function node gets 3.
        height = std::max(first.height, second.height) + 1;
    }
    if (height > MaxDepth)
        return fail(status::Invalid);
    return Result{node, height, true, true};
}

} // namespace quarn::syntax_calcuration
