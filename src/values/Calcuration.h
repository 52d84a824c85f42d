#pragma once
// The formula evaluator of user-defined calculations: one expression text,
// its syntax tree and the two callbacks that connect the tree to the
// application's data. The index callback turns a variable text ("$N値",
// "$D10") into an index while the text is parsed; the value callback
// delivers the double for an index while the tree is evaluated.
//
// The evaluator hands itself as context to the variable nodes of its tree,
// so it can be neither copied nor moved; an owner that is copied makes a new
// evaluator and sets its callbacks and expression again.

#include "values/Expression.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace quarn {

class TCalcuration {
public:
    TCalcuration();
    virtual ~TCalcuration();
    TCalcuration(const TCalcuration&) = delete;
    TCalcuration& operator=(const TCalcuration&) = delete;

    // May be set or changed at any time; each evaluation uses the one stored then.
    void SetVariableHandler(syntax_calcuration::TVariableHandler function, void* context);
    // Used only while parsing: set it before SetExpression or CheckExpression.
    void SetVariableIndexHandler(syntax_calcuration::TVariableIndexHandler function, void* context);

    // Stores the text (also an invalid one) and replaces the tree. True only
    // when the text tokenizes and parses. After a failure the tree is empty
    // and Evaluate fails.
    bool SetExpression(const QString& text);
    // Checks a text without touching the stored text or tree (the index
    // callback is called for each variable). On failure the message is the
    // tokenizer's positioned message ("(n文字目)..."), the empty text for a
    // text of blanks, or "未実装" for every failure found while parsing. On
    // success the message is left as it was.
    bool CheckExpression(const QString& text, QString& message) const;
    // Clears the list and fills it with the distinct variable names of the
    // stored tree in order of first appearance; returns their number.
    int GetVariableNames(QStringList& names) const;
    // True when the stored tree has a value; value is untouched otherwise.
    bool Evaluate(double& value) const;

    QString expression() const { return expression_; }

private:
    static int32_t forwardValue(void* context, int32_t index, double& value);
    bool parseInto(const QString& text, syntax_calcuration::TSyntaxObject& root, QString* message) const;

    QString expression_;
    std::shared_ptr<syntax_calcuration::TSyntaxObject> root_;
    syntax_calcuration::TValueCallback valueCallback_;
    syntax_calcuration::TIndexCallback indexCallback_;
};

} // namespace quarn
