#pragma once
// Formula texts of user-defined calculations ("$N値*2+1", "round($D10,1)"):
// the tokenizer, the syntax tree and its evaluation. The tree holds no
// variable values: while parsing an index callback turns each variable text
// into an index, while evaluating a value callback delivers the double for
// that index. Nothing here throws for bad input; every failure is a message
// (tokenizer) or an integer status (parser, evaluation), 0 meaning success.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarn::syntax_calcuration {

// Token kinds; 2 marks the root of a tree and never is a token.
namespace kind {
constexpr int32_t Root = 2;
constexpr int32_t Integer = 3; // number without point or exponent
constexpr int32_t Real = 4;    // number with "." or exponent; also constant nodes
constexpr int32_t Variable = 5;
constexpr int32_t UnaryPlus = 6;
constexpr int32_t UnaryMinus = 7;
constexpr int32_t Plus = 8;
constexpr int32_t Minus = 9;
constexpr int32_t Multiply = 10;
constexpr int32_t Divide = 11;
constexpr int32_t Modulo = 12;
constexpr int32_t Comma = 13;
constexpr int32_t OpenRound = 14;
constexpr int32_t CloseRound = 15;
constexpr int32_t OpenSquare = 16;
constexpr int32_t CloseSquare = 17;
constexpr int32_t OpenCurly = 18;
constexpr int32_t CloseCurly = 19;
constexpr int32_t Sin = 20;
constexpr int32_t Cos = 21;
constexpr int32_t Tan = 22;
constexpr int32_t Asin = 23;
constexpr int32_t Acos = 24;
constexpr int32_t Atan = 25;
constexpr int32_t Exp = 26;
constexpr int32_t Pow10 = 27;
constexpr int32_t Sqrt = 28;
constexpr int32_t Ln = 29;
constexpr int32_t Log10 = 30;
constexpr int32_t Deg = 31;
constexpr int32_t Rad = 32;
constexpr int32_t Pow = 33;
constexpr int32_t Round = 34;
constexpr int32_t RoundDown = 35;
constexpr int32_t RoundUp = 36;
constexpr int32_t Accuracy = 37;
constexpr int32_t AccuracyDown = 38;
constexpr int32_t AccuracyUp = 39;
constexpr int32_t NoFunction = 40; // inside the name reader only
} // namespace kind

// Tokenizer states; a token's category is the state reached after it.
namespace state {
constexpr int32_t Start = 0;
constexpr int32_t AfterNumber = 1;
constexpr int32_t AfterVariable = 2;
constexpr int32_t AfterSign = 3;
constexpr int32_t AfterOperator = 4;
constexpr int32_t AfterComma = 5;
constexpr int32_t AfterOpening = 6;
constexpr int32_t AfterClosing = 7;
constexpr int32_t AfterFunction = 8;
} // namespace state

// Parse and evaluation statuses (one numbering for both).
namespace status {
constexpr int32_t Success = 0;
constexpr int32_t Invalid = 1;        // no callback, bad index, stray comma, node not evaluable, too deep
constexpr int32_t MissingOperand = 2; // also an argument outside a function's domain
constexpr int32_t DivisionByZero = 3;
constexpr int32_t TangentPole = 4;
constexpr int32_t UnknownVariable = 5; // the index callback rejected the name
constexpr int32_t UnexpectedToken = 6; // also a number text that does not convert
constexpr int32_t BracketMismatch = 7;
constexpr int32_t UnopenedBracket = 8;
constexpr int32_t BracketOrArguments = 9; // bracket left open, function without its brackets or arguments
constexpr int32_t DigitCount = 10;
} // namespace status

// One token. text: the canonical lower-case name for a function, the
// characters as written for a number or variable. position: 1-based UTF-16
// index of the first character in the trimmed text.
struct TToken {
    QString text;
    int32_t kind = 0;
    int32_t category = 0;
    int32_t position = 0;
};

// Turns a formula text into tokens and checks their order. An empty text
// succeeds with no tokens; a text of blanks and control characters fails
// with an empty message. On failure the message receives "(n文字目)" and the
// reason; the tokens read so far stay in the vector. On success the message
// is left untouched.
bool Tokenize(const QString& expression, std::vector<TToken>& tokens, QString& message);

// Callbacks are a plain function and an opaque context. A callback counts as
// set when either is non-null; it is only ever called through a non-null
// function.
// Value callback: writes the double for an index and returns 0, or returns a
// non-zero status (passed on unchanged by the evaluation).
using TVariableHandler = int32_t (*)(void* context, int32_t index, double& value);
// Index callback: the variable text with its leading "$" or "#"; a negative
// result rejects the name.
using TVariableIndexHandler = int32_t (*)(void* context, const QString& name);

struct TValueCallback {
    TVariableHandler function = nullptr;
    void* context = nullptr;
    bool IsSet() const { return function != nullptr || context != nullptr; }
};

struct TIndexCallback {
    TVariableIndexHandler function = nullptr;
    void* context = nullptr;
    bool IsSet() const { return function != nullptr || context != nullptr; }
};

// Base of every node. Children are held by shared ownership, the parent
// link is non-owning. A tree is changed only while it is built.
class TBasicObject {
public:
    explicit TBasicObject(int32_t kind);
    virtual ~TBasicObject();
    TBasicObject(const TBasicObject&) = delete;
    TBasicObject& operator=(const TBasicObject&) = delete;

    // Writes value only when the status is 0.
    virtual int32_t Evaluate(double& value) const;
    // The node now holding the child's place, or null when nothing changed.
    virtual TBasicObject* AddChild(std::shared_ptr<TBasicObject> child);
    virtual bool IsComplete() const;
    // Appends variable names depth-first, left before right.
    virtual void CollectVariableNames(QStringList& names) const;

    TBasicObject* parent() const { return parent_; }
    void setParent(TBasicObject* parent) { parent_ = parent; }
    int32_t kind() const { return kind_; }
    double value() const { return value_; }
    void setValue(double value) { value_ = value; }

private:
    TBasicObject* parent_ = nullptr;
    int32_t kind_;
    double value_ = 0.0;
};

// Root (kind 2), signs, binary operators, the comma and bracket groups.
class TSyntaxObject : public TBasicObject {
public:
    explicit TSyntaxObject(int32_t kind);
    ~TSyntaxObject() override;

    int32_t Evaluate(double& value) const override;
    // Without a right child the node becomes it. With one, only a syntax
    // node is taken: the old right child becomes its left child and it
    // becomes the right child.
    TBasicObject* AddChild(std::shared_ptr<TBasicObject> child) override;
    bool IsComplete() const override;
    void CollectVariableNames(QStringList& names) const override;

    const std::shared_ptr<TBasicObject>& left() const { return left_; }
    const std::shared_ptr<TBasicObject>& right() const { return right_; }
    void setLeft(std::shared_ptr<TBasicObject> child);
    void setRight(std::shared_ptr<TBasicObject> child);
    void clearChildren();

private:
    std::shared_ptr<TBasicObject> left_;
    std::shared_ptr<TBasicObject> right_;
};

// A function call. One argument: the right child. Two arguments: left and
// right child in that order.
class TBasicFunctionObject : public TSyntaxObject {
public:
    TBasicFunctionObject(int32_t kind, int32_t argumentCount);
    int32_t Evaluate(double& value) const override;
    int32_t argumentCount() const { return argumentCount_; }

protected:
    // x: the argument (or left value), y: the right value when there are
    // two. Returns a status and writes result only on 0.
    virtual int32_t Calculate(double x, double y, double& result) const;

private:
    int32_t argumentCount_;
};

class TConstantObject : public TBasicObject {
public:
    explicit TConstantObject(double value);
    int32_t Evaluate(double& value) const override;
};

class TValiableObject : public TBasicObject {
public:
    TValiableObject(const QString& name, int32_t index, TValueCallback callback);
    int32_t Evaluate(double& value) const override;
    void CollectVariableNames(QStringList& names) const override;
    const QString& name() const { return name_; }
    int32_t index() const { return index_; }

private:
    QString name_;
    TValueCallback callback_;
    int32_t index_ = -1;
};

#define QUARN_DECLARE_FUNCTION_OBJECT(Name)                                                                            \
    class Name : public TBasicFunctionObject {                                                                         \
    public:                                                                                                            \
        Name();                                                                                                        \
                                                                                                                       \
    protected:                                                                                                         \
        int32_t Calculate(double x, double y, double& result) const override;                                          \
    };

QUARN_DECLARE_FUNCTION_OBJECT(TSinObject)
QUARN_DECLARE_FUNCTION_OBJECT(TCosObject)
QUARN_DECLARE_FUNCTION_OBJECT(TTanObject)
QUARN_DECLARE_FUNCTION_OBJECT(TAsinObject)
QUARN_DECLARE_FUNCTION_OBJECT(TAcosObject)
QUARN_DECLARE_FUNCTION_OBJECT(TAtanObject)
QUARN_DECLARE_FUNCTION_OBJECT(TExpObject)
QUARN_DECLARE_FUNCTION_OBJECT(TSqrtObject)
QUARN_DECLARE_FUNCTION_OBJECT(TLogObject)
QUARN_DECLARE_FUNCTION_OBJECT(TLog10Object)
QUARN_DECLARE_FUNCTION_OBJECT(TDegObject)
QUARN_DECLARE_FUNCTION_OBJECT(TRadObject)

#undef QUARN_DECLARE_FUNCTION_OBJECT

// pow (two arguments) and pow10 (one argument, left child a constant 10).
class TPowObject : public TBasicFunctionObject {
public:
    explicit TPowObject(int32_t argumentCount);

protected:
    int32_t Calculate(double x, double y, double& result) const override;
};

// round, round_down, round_up: x at y decimals. mode: the ecRoundMethod
// value (0 to nearest, 1 down, 2 up).
class TRoundObject : public TBasicFunctionObject {
public:
    explicit TRoundObject(int32_t mode);
    int32_t mode() const { return mode_; }

protected:
    int32_t Calculate(double x, double y, double& result) const override;

private:
    int32_t mode_;
};

// accuracy, accuracy_down, accuracy_up: x at y (1 to 4) significant digits.
class TAccuracyObject : public TBasicFunctionObject {
public:
    explicit TAccuracyObject(int32_t mode);
    int32_t mode() const { return mode_; }

protected:
    int32_t Calculate(double x, double y, double& result) const override;

private:
    int32_t mode_;
};

// One parse of a token vector into a root given by the caller (a kind 2
// syntax node without children). The tree is attached to the root only when
// the whole parse succeeds, so a failed parse leaves the root empty and its
// evaluation fails. Trees deeper than MaxDepth nodes (nested brackets or very
// long operator chains) are refused with status 1, so neither the parse nor
// the evaluation can exhaust the stack.
class TParser {
public:
    static constexpr int MaxDepth = 500;

    TParser(const std::vector<TToken>& tokens, TValueCallback valueCallback, TIndexCallback indexCallback);
    bool Parse(TSyntaxObject& root);
    int32_t Status() const { return status_; }

private:
    struct Result;
    Result parseExpression(int depth);
    Result parseFactor(int depth);
    Result parseGroup(int depth);
    Result parseFunction(int depth);
    Result parseVariable(const TToken& token);
    Result fail(int32_t status);
    const TToken* current() const;

    const std::vector<TToken>* tokens_;
    size_t cursor_ = 0;
    int32_t status_ = status::Success;
    TValueCallback valueCallback_;
    TIndexCallback indexCallback_;
};

} // namespace quarn::syntax_calcuration
