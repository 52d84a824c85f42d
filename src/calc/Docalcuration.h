#pragma once
// A user formula over named variables, kept as one element of its owner
// (element name given by the owner) holding one child "expression" with the
// text as the user typed it. The owner answers the variable names while a
// text is parsed (index handler) and their values while it is evaluated
// (value handler, set right before each evaluation).
//
// A text that does not parse is stored and written back all the same; it
// reads back successfully (so its owner keeps its data), and Calculate fails
// until the text is corrected. Nothing here throws.

#include "foundation/Idobject.h"
#include "values/Calcuration.h"
#include "values/Expression.h"

#include <QString>
#include <QStringList>
#include <memory>

class TDoCalcuration : public TBasicParamedData {
public:
    TDoCalcuration(const QString& elementName, quarn::syntax_calcuration::TVariableIndexHandler nameHandler, void* context);
    // A new evaluator with the source's handlers and text: the evaluator
    // can be neither copied nor moved.
    TDoCalcuration(const TDoCalcuration& source);
    TDoCalcuration& operator=(const TDoCalcuration& source);
    ~TDoCalcuration() override;

    // False only without "expression".
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    // Stores the text (also one that does not parse); whether it parsed.
    bool SetExpression(const QString& text);
    QString GetExpression() const { return evaluator_->expression(); }
    void SetVariableCallback(quarn::syntax_calcuration::TVariableHandler function, void* context);
    // Re-points the name handler's context (an owner copied elsewhere).
    void SetNameContext(void* context);
    bool CheckExpression(const QString& text, QString& message) const;
    int GetVariableNames(QStringList& names) const;
    bool Calculate(double& value) const;

private:
    std::unique_ptr<quarn::TCalcuration> evaluator_;
    quarn::syntax_calcuration::TVariableIndexHandler nameHandler_;
    void* nameContext_;
    quarn::syntax_calcuration::TVariableHandler valueHandler_ = nullptr;
    void* valueContext_ = nullptr;
};
