#include "calc/Docalcuration.h"

#include "dataio/Xmldocument.h"

TDoCalcuration::TDoCalcuration(const QString& elementName, quarn::syntax_calcuration::TVariableIndexHandler nameHandler,
                               void* context)
    : TBasicParamedData(elementName),
      evaluator_(std::make_unique<quarn::TCalcuration>()),
      nameHandler_(nameHandler),
      nameContext_(context)
{
    evaluator_->SetVariableIndexHandler(nameHandler_, nameContext_);
}

TDoCalcuration::TDoCalcuration(const TDoCalcuration& source)
    : TBasicParamedData(source),
      evaluator_(std::make_unique<quarn::TCalcuration>()),
      nameHandler_(source.nameHandler_),
      nameContext_(source.nameContext_),
      valueHandler_(source.valueHandler_),
      valueContext_(source.valueContext_)
{
    evaluator_->SetVariableIndexHandler(nameHandler_, nameContext_);
    evaluator_->SetVariableHandler(valueHandler_, valueContext_);
    evaluator_->SetExpression(source.evaluator_->expression());
}

TDoCalcuration& TDoCalcuration::operator=(const TDoCalcuration& source)
{
    if (this == &source)
        return *this;
    TBasicParamedData::operator=(source);
    nameHandler_ = source.nameHandler_;
    nameContext_ = source.nameContext_;
    valueHandler_ = source.valueHandler_;
    valueContext_ = source.valueContext_;
    evaluator_ = std::make_unique<quarn::TCalcuration>();
    evaluator_->SetVariableIndexHandler(nameHandler_, nameContext_);
    evaluator_->SetVariableHandler(valueHandler_, valueContext_);
    evaluator_->SetExpression(source.evaluator_->expression());
    return *this;
}

TDoCalcuration::~TDoCalcuration() = default;

bool TDoCalcuration::ReadXml(quarn::TXmlNode* element)
{
    quarn::TXmlNode* child = element ? element->FindChild(QStringLiteral("expression")) : nullptr;
    if (!child)
        return false;
    // A text that no longer parses is kept and the read succeeds: failing
    // here would make the owner drop its whole data set.
    evaluator_->SetExpression(child->text);
    return true;
}

bool TDoCalcuration::WriteXml(quarn::TXmlNode* element)
{
    return element && element->AddTextChild(QStringLiteral("expression"), evaluator_->expression());
}

bool TDoCalcuration::SetExpression(const QString& text)
{
    return evaluator_->SetExpression(text);
}

void TDoCalcuration::SetVariableCallback(quarn::syntax_calcuration::TVariableHandler function, void* context)
{
    valueHandler_ = function;
    valueContext_ = context;
    evaluator_->SetVariableHandler(function, context);
}

void TDoCalcuration::SetNameContext(void* context)
{
    nameContext_ = context;
    evaluator_->SetVariableIndexHandler(nameHandler_, nameContext_);
    evaluator_->SetExpression(evaluator_->expression());
}

bool TDoCalcuration::CheckExpression(const QString& text, QString& message) const
{
    return evaluator_->CheckExpression(text, message);
}

int TDoCalcuration::GetVariableNames(QStringList& names) const
{
    return evaluator_->GetVariableNames(names);
}

bool TDoCalcuration::Calculate(double& value) const
{
    return evaluator_->Evaluate(value);
}
