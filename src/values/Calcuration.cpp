/*
 * Turns a formula text into a syntax tree and computes its value on request. SetExpression and
 * CheckExpression share parseInto and differ only in the root they pass, the stored one or a
 * scratch one, so a text is judged alike by both. Evaluate and GetVariableNames then walk the
 * stored tree.
 */
#include "values/Calcuration.h"

#include <vector>

namespace quarn {

using namespace syntax_calcuration;

TCalcuration::TCalcuration() : root_(std::make_shared<TSyntaxObject>(kind::Root)) {}

TCalcuration::~TCalcuration() = default;

void TCalcuration::SetVariableHandler(TVariableHandler function, void* context)
{
    valueCallback_ = TValueCallback{function, context};
}

void TCalcuration::SetVariableIndexHandler(TVariableIndexHandler function, void* context)
{
    indexCallback_ = TIndexCallback{function, context};
}

// The variable nodes call this with the evaluator as context, so that a
// value callback set after the expression is still the one used.
int32_t TCalcuration::forwardValue(void* context, int32_t index, double& value)
{
    const auto* self = static_cast<const TCalcuration*>(context);
    const TValueCallback& callback = self->valueCallback_;
    // Without a value callback the variable reports a failure instead of delivering a number.
    if (!callback.function)
        return status::Invalid;
    return callback.function(callback.context, index, value);
}

bool TCalcuration::parseInto(const QString& text, TSyntaxObject& root, QString* message) const
{
    std::vector<TToken> tokens;
    QString tokenizerMessage;
    if (!Tokenize(text, tokens, tokenizerMessage)) {
        if (message)
            *message = tokenizerMessage;
        return false;
    }
    // The context is a plain void*, hence the const_cast; forwardValue casts it back to const and
    // changes nothing through it.
    TValueCallback forwarder{&TCalcuration::forwardValue, const_cast<TCalcuration*>(this)};
    TParser parser(tokens, forwarder, indexCallback_);
    if (!parser.Parse(root)) {
        if (message)
            *message = QStringLiteral(u"未実装");
        return false;
    }
    return true;
}

bool TCalcuration::SetExpression(const QString& text)
{
    expression_ = text;
    // The parser fills this same root, so the nodes of the previous expression have to go first.
    root_->clearChildren();
    return parseInto(text, *root_, nullptr);
}

bool TCalcuration::CheckExpression(const QString& text, QString& message) const
{
    TSyntaxObject scratch(kind::Root);
    return parseInto(text, scratch, &message);
}

int TCalcuration::GetVariableNames(QStringList& names) const
{
    names.clear();
    QStringList all;
    root_->CollectVariableNames(all);
    // A name used twice, as in "$D10+$D10", is listed and counted once.
    for (const QString& name : all)
        if (!names.contains(name))
            names.append(name);
    return static_cast<int>(names.size());
}

bool TCalcuration::Evaluate(double& value) const
{
    // The local result keeps a partly computed number from reaching the caller when evaluation
    // fails.
    double result = 0.0;
    if (root_->Evaluate(result) != status::Success)
        return false;
    value = result;
    return true;
}

} // namespace quarn
