#pragma once
// The general-value column of a cohesion row ("by_table", "一般値より"): c
// of the row's layer from the general-value soil table of its table method,
// by a three-level selection (ground, soil class, state) that starts from
// the layer's ground and soil types, or a value the user typed. A class with
// an upper limit says so in the remark: the limit followed by
// "以下を設定します".
//
// Stored: "class_name", "name", "method", "selections" ("selection" ...;
// the no-value integer written "-2147483640"), "user", "result", "comment".

#include "calc/Calccolumn.h"
#include "calc/Tablecalcmethod.h"
#include "foundation/Param.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TLayer;

namespace calc::viscosity {

class TByTableColumn : public TBasicCalcColumn {
public:
    TByTableColumn(TBasicCalcData* owner, const QString& name);
    TByTableColumn(TBasicCalcData* owner, const TByTableColumn& source);

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // An empty selection is built again by the method.
    bool CollectSources() override;
    void Reset() override { result_ = quarn::NoValueDouble; }

    by_table::ecCalcMethod GetMethod() const { return method_.GetValue(); }
    // A general-value method starts from the layer's classification; any
    // other empties the selection and drops a typed value.
    void SetMethod(by_table::ecCalcMethod method);
    int GetSelectionCount() const { return static_cast<int>(selection_.size()); }
    // The no-value integer outside the selection.
    int32_t GetSelectionAt(int level) const;
    const std::vector<int32_t>& GetSelection() const { return selection_; }
    // Neither recalculates nor notifies.
    void SetSelection(int level, int32_t index);
    // The no-value real returns to the table value; the row is told.
    void SetUserValue(double value);
    bool IsUserValue() const { return user_.GetValue(); }
    double GetResult() const { return result_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }
    TLayer* GetLayer() const;

    // The limit note and up to two digits right before it removed.
    static QString RemoveLimitNote(const QString& text);

private:
    bool SetDefaultSelection();
    bool CalculateByTable();

    quarn::param::TBasicSetParam<by_table::ecCalcMethod> method_;
    std::vector<int32_t> selection_;
    quarn::param::TParam<bool> user_;
    quarn::param::TFloatParam result_;
    quarn::param::TParam<QString> comment_;
};

} // namespace calc::viscosity
