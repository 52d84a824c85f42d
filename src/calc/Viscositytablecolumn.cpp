#include "calc/Viscositytablecolumn.h"

#include "calc/Calcdata.h"
#include "calc/Calcmanager.h"
#include "calc/Generalvaluetable.h"
#include "calc/Viscositytypes.h"
#include "dataio/Xmldocument.h"
#include "document/Layer.h"

#include <cmath>

namespace calc::viscosity {

namespace {

bool isGeneralValue(by_table::ecCalcMethod method)
{
    return general_value::IsGeneralValueMethod(static_cast<int32_t>(method));
}

int levelsOf(by_table::ecCalcMethod method)
{
    return isGeneralValue(method) ? general_value::LevelCount : 0;
}

bool sameReal(double a, double b)
{
    return !std::isnan(a) && !std::isnan(b) && a == b;
}

} // namespace

TByTableColumn::TByTableColumn(TBasicCalcData* owner, const QString& name)
    : TBasicCalcColumn(owner, MethodClassName(MethodTable), name),
      method_(QStringLiteral("method"), by_table::ecCalcMethod::undefined), user_(QStringLiteral("user"), false),
      result_(QStringLiteral("result"), quarn::NoValueDouble), comment_(QStringLiteral("comment"), QString())
{
}

TByTableColumn::TByTableColumn(TBasicCalcData* owner, const TByTableColumn& source)
    : TBasicCalcColumn(owner, source), method_(source.method_), selection_(source.selection_), user_(source.user_),
      result_(source.result_), comment_(source.comment_)
{
}

std::shared_ptr<TBasicColumn> TByTableColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByTableColumn>(owner, *this);
}

TLayer* TByTableColumn::GetLayer() const
{
    auto* row = dynamic_cast<TBasicLayerCalcData*>(GetOwner());
    return row ? row->GetLayer() : nullptr;
}

void TByTableColumn::SetMethod(by_table::ecCalcMethod method)
{
    if (method == method_.GetValue())
        return;
    method_ = method;
    ClearCalculated();
    if (isGeneralValue(method)) {
        SetDefaultSelection();
        return;
    }
    selection_.clear();
    user_ = false;
    result_ = quarn::NoValueDouble;
}

int32_t TByTableColumn::GetSelectionAt(int level) const
{
    if (level < 0 || level >= GetSelectionCount())
        return quarn::NoValueInt;
    return selection_[static_cast<size_t>(level)];
}

void TByTableColumn::SetSelection(int level, int32_t index)
{
    if (level < 0 || level >= GetSelectionCount())
        return;
    selection_[static_cast<size_t>(level)] = index;
    ClearCalculated();
}

void TByTableColumn::SetUserValue(double value)
{
    TAnnouncementRun run;
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value)) {
        user_ = false;
        EnsureCalculated(true);
    } else {
        user_ = true;
        result_ = value;
    }
    NotifyOwner(2);
}

bool TByTableColumn::SetDefaultSelection()
{
    general_value::TSelection selection;
    const bool ok = general_value::ClassifyLayer(GetLayer(), selection);
    selection_ = selection;
    return ok;
}

bool TByTableColumn::Calculate()
{
    if (user_.GetValue())
        return true;
    if (!isGeneralValue(method_.GetValue()))
        return true;
    return CalculateByTable();
}

bool TByTableColumn::CalculateByTable()
{
    if (GetSelectionCount() < general_value::LevelCount)
        return false;
    comment_ = RemoveLimitNote(comment_.GetValue());
    double value = result_.GetValue();
    const bool ok = general_value::LookupCohesion(selection_, value);
    result_ = FiniteOrNoValue(value);
    const double c = result_.GetValue();
    if (!quarn::IsNoValueDouble(c) && c > std::ldexp(1.0, -52))
        comment_ = QString::number(static_cast<long long>(std::trunc(c))) + LimitNotePhrase();
    return ok;
}

QString TByTableColumn::RemoveLimitNote(const QString& text)
{
    const QString phrase = LimitNotePhrase();
    const qsizetype position = text.indexOf(phrase);
    if (position < 0)
        return text;
    qsizetype start = position;
    for (int digits = 0; digits < 2 && start > 0; ++digits) {
        const QChar before = text.at(start - 1);
        if (before < u'0' || before > u'9')
            break;
        --start;
    }
    return text.left(start) + text.mid(position + phrase.size());
}

bool TByTableColumn::CollectSources()
{
    if (selection_.empty()) {
        const by_table::ecCalcMethod method = method_.GetValue();
        method_ = by_table::ecCalcMethod::undefined;
        SetMethod(method);
    }
    return true;
}

bool TByTableColumn::OnChange(int, int, TBaseIdRefObject*)
{
    const double before = result_.GetValue();
    if (!EnsureCalculated(false))
        return true;
    if (sameReal(result_.GetValue(), before))
        return true;
    return NotifyOwner(2);
}

bool TByTableColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element) || !method_.Load(element, false))
        return false;
    const int levels = levelsOf(method_.GetValue());
    selection_.assign(static_cast<size_t>(levels), quarn::NoValueInt);
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("selections"))) {
        int level = 0;
        for (int i = 0; i < list->GetCount() && level < levels; ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->name != u"selection")
                continue;
            bool ok = false;
            const int32_t value = child->text.trimmed().toInt(&ok);
            selection_[static_cast<size_t>(level++)] = ok ? value : quarn::NoValueInt;
        }
    }
    if (!user_.Load(element, false) || !result_.Load(element, false) || !comment_.Load(element, false))
        return false;
    result_ = FiniteOrNoValue(result_.GetValue());
    return true;
}

bool TByTableColumn::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::WriteXml(element) || !method_.Save(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("selections"));
    if (!list)
        return false;
    bool ok = true;
    for (int32_t value : selection_) {
        quarn::TXmlNode* child = list->AddChild(QStringLiteral("selection"));
        if (!child) {
            ok = false;
            continue;
        }
        child->text = QString::number(value);
    }
    return ok && user_.Save(element) && result_.Save(element) && comment_.Save(element);
}

} // namespace calc::viscosity
