/*
 * Ties each calculation kind number to its names, its maker and its window hooks. The number is
 * the shared key: a stored name is turned into it through the kind table, CreateCalc finds the
 * maker by it, and the dialog functions find their hooks by the sheet's GetKind. The maker and
 * hook tables are shared by the whole process and hold no lock, and registration has to come
 * before use.
 */
#include "calc/Calckind.h"

#include "calc/Basiccalc.h"
#include "dataio/Jsonitem.h"
#include "dataio/Xmldocument.h"

#include <map>

namespace calc {

namespace {

const QString kUndefined = QStringLiteral("未定義");

// This table and the two below are built on first call, so they are ready for a caller whatever
// the order of static initialisation.
const TCalcKindTable& kindTable()
{
    static const TCalcKindTable table;
    return table;
}

std::map<int32_t, TCalcMaker>& makers()
{
    static std::map<int32_t, TCalcMaker> table;
    return table;
}

// Either hook may be empty, so each is tested before it is called.
struct TDialogHooks {
    TCalcShowHook show;
    TCalcNotifyHook notify;
};

std::map<int32_t, TDialogHooks>& dialogs()
{
    static std::map<int32_t, TDialogHooks> table;
    return table;
}

} // namespace

void FillCalcKindTable(std::vector<std::pair<int32_t, QString>>& table)
{
    table.emplace_back(1, QStringLiteral("代表N値"));
    table.emplace_back(2, QStringLiteral("単位体積重量"));
    table.emplace_back(3, QStringLiteral("粘着力"));
    table.emplace_back(4, QStringLiteral("せん断抵抗角"));
    table.emplace_back(5, QStringLiteral("代表せん断速度"));
    table.emplace_back(6, QStringLiteral("変形係数(E0)"));
    table.emplace_back(7, QStringLiteral("変形係数(Ed)"));
    table.emplace_back(8, QStringLiteral("変形係数(Es)"));
    table.emplace_back(9, QStringLiteral("変形係数(E)"));
    table.emplace_back(10, QStringLiteral("透水係数"));
    // Position, not number, divides the table: entries before 100 are listed as main kinds, here 1
    // to 10, and entries after it as auxiliary ones, here 101. A new main kind has to be inserted
    // above this line.
    table.emplace_back(100, QStringLiteral("補助表"));
    table.emplace_back(101, QStringLiteral("上載圧"));
}

TCalcKindTable::TCalcKindTable()
{
    FillCalcKindTable(entries_);
}

bool TCalcKindTable::CalcKindFromName(const QString& name, int32_t& kind) const
{
    // Set before the search, so an unknown name leaves -1, meaning no kind. The loaders below rely
    // on this.
    kind = -1;
    for (const auto& [code, text] : entries_) {
        if (text == name) {
            kind = code;
            return true;
        }
    }
    return false;
}

bool TCalcKindTable::CalcKindName(int32_t kind, QString& name) const
{
    // An unknown kind gives false but still fills in the undefined name, which the free
    // CalcKindName uses without looking at the result.
    name = kUndefined;
    for (const auto& [code, text] : entries_) {
        if (code == kind) {
            name = text;
            return true;
        }
    }
    return false;
}

int TCalcKindTable::ListMainCalcKinds(std::vector<int32_t>& kinds) const
{
    kinds.clear();
    for (const auto& entry : entries_) {
        if (entry.first == 100)
            break;
        kinds.push_back(entry.first);
    }
    return static_cast<int>(kinds.size());
}

int TCalcKindTable::ListAuxiliaryCalcKinds(std::vector<int32_t>& kinds) const
{
    kinds.clear();
    bool past = false;
    for (const auto& entry : entries_) {
        // The flag is tested first, so the separator itself lands in neither list.
        if (past)
            kinds.push_back(entry.first);
        else if (entry.first == 100)
            past = true;
    }
    return static_cast<int>(kinds.size());
}

bool CalcKindFromName(const TCalcKindTable& table, const QString& name, int32_t& kind)
{
    return table.CalcKindFromName(name, kind);
}

QString CalcKindName(int32_t kind)
{
    QString name;
    kindTable().CalcKindName(kind, name);
    return name;
}

QString CalcElementName(int32_t kind)
{
    switch (kind) {
    case 1: return QStringLiteral("representive_n_value");
    case 2: return QStringLiteral("unit_volume_weight");
    case 3: return QStringLiteral("viscosity");
    case 4: return QStringLiteral("shear_resistance_angle");
    case 5: return QStringLiteral("representive_ps");
    case 6: return QStringLiteral("deformation_modulus_E0");
    case 7: return QStringLiteral("deformation_modulus_Ed");
    case 8: return QStringLiteral("deformation_modulus_Es");
    case 9: return QStringLiteral("deformation_modulus_E");
    case 10: return QStringLiteral("representive_permeability");
    case 101: return QStringLiteral("overburden_stress");
    // Also reached by kind 100. CalcDisplayName takes the empty text as the sign that a kind has
    // no sheet.
    default: return QString();
    }
}

QString CalcDisplayName(int32_t kind)
{
    // These four are shown without the parentheses of the kind table: "変形係数(E0)" becomes "変形係数E0".
    switch (kind) {
    case 6: return QStringLiteral("変形係数E0");
    case 7: return QStringLiteral("変形係数Ed");
    case 8: return QStringLiteral("変形係数Es");
    case 9: return QStringLiteral("変形係数E");
    default: break;
    }
    // Kinds such as 100 end here with an empty text; otherwise CalcKindName would supply the
    // separator's name or the undefined one.
    if (CalcElementName(kind).isEmpty())
        return QString();
    return CalcKindName(kind);
}

// --- TDefinedCalcParam ----------------------------------------------------

// The reads and the JSON writes never let an exception out: a sheet whose
// kind cannot be read opens as no kind rather than failing the project.

bool TDefinedCalcParam::Load(quarn::TXmlNode* parent, bool demanded)
{
    // Reset first, so an earlier kind does not survive a missing element or an exception.
    kind_ = -1;
    try {
        QString text;
        if (!ReadXmlText(parent, text))
            return ResultWhenMissing(demanded);
        // An empty or unknown name leaves -1 and still counts as loaded.
        if (!text.isEmpty())
            kindTable().CalcKindFromName(text, kind_);
        return true;
    } catch (...) {
        return false;
    }
}

bool TDefinedCalcParam::LoadNode(quarn::TXmlNode* element)
{
    kind_ = -1;
    try {
        QString text;
        // Unlike Load, a node whose text cannot be read also counts as success and leaves no kind.
        if (ReadNodeText(element, text) && !text.isEmpty())
            kindTable().CalcKindFromName(text, kind_);
        return true;
    } catch (...) {
        return false;
    }
}

bool TDefinedCalcParam::Save(quarn::TXmlNode* parent)
{
    // No kind is written as "未定義". That name is not in the table, so reading it back gives -1
    // again.
    return WriteXmlText(parent, CalcKindName(kind_));
}

bool TDefinedCalcParam::LoadJson(quarn::TJsonObject* object, bool)
{
    try {
        QString text;
        // A missing member leaves the text empty, and the lookup then sets -1 and succeeds. A
        // member that is present but unreadable fails and leaves the kind as it was.
        if (HasJsonMember(object) && !ReadJsonText(object, text))
            return false;
        kindTable().CalcKindFromName(text, kind_);
        return true;
    } catch (...) {
        return false;
    }
}

bool TDefinedCalcParam::LoadJsonValue(quarn::TBasicJsonObject* value)
{
    try {
        QString text;
        if (!ReadJsonTextValue(value, text))
            return false;
        kindTable().CalcKindFromName(text, kind_);
        return true;
    } catch (...) {
        return false;
    }
}

bool TDefinedCalcParam::SaveJson(quarn::TJsonObject* object)
{
    try {
        return WriteJsonText(object, CalcKindName(kind_));
    } catch (...) {
        return false;
    }
}

bool TDefinedCalcParam::SaveJsonValue(quarn::TBasicJsonArray* container)
{
    try {
        return WriteJsonTextValue(container, CalcKindName(kind_));
    } catch (...) {
        return false;
    }
}

// --- factory --------------------------------------------------------------

std::shared_ptr<TBasicCalc> CreateCalc(int32_t kind)
{
    auto it = makers().find(kind);
    if (it == makers().end() || !it->second)
        return {};
    return it->second();
}

void RegisterCalcMaker(int32_t kind, TCalcMaker maker)
{
    // An empty maker removes the entry. TScopedCalcMaker depends on this to restore a kind that
    // had none.
    if (maker)
        makers()[kind] = std::move(maker);
    else
        makers().erase(kind);
}

bool HasCalcMaker(int32_t kind)
{
    auto it = makers().find(kind);
    return it != makers().end() && it->second;
}

TScopedCalcMaker::TScopedCalcMaker(std::vector<int32_t> kinds,
                                   const std::function<std::shared_ptr<TBasicCalc>(int32_t)>& maker)
{
    for (int32_t kind : kinds) {
        auto it = makers().find(kind);
        // The old maker is saved before it is replaced; an empty one stands for a kind that had no
        // entry.
        previous_.emplace_back(kind, it == makers().end() ? TCalcMaker() : it->second);
        // The maker and the kind are captured by value, because the lambda outlives this
        // constructor.
        RegisterCalcMaker(kind, [maker, kind]() { return maker(kind); });
    }
}

TScopedCalcMaker::~TScopedCalcMaker()
{
    // Restoring backwards matters when a kind is listed twice. For {1, 1} the second entry saved
    // the temporary maker and the first the original, so the original has to be put back last.
    for (auto it = previous_.rbegin(); it != previous_.rend(); ++it)
        RegisterCalcMaker(it->first, it->second);
}

// --- window hooks ---------------------------------------------------------

void RegisterCalcDialog(int32_t kind, TCalcShowHook show, TCalcNotifyHook notify)
{
    // The entry goes only when both hooks are empty; with one given, it stays and the other is
    // stored empty.
    if (!show && !notify)
        dialogs().erase(kind);
    else
        dialogs()[kind] = {std::move(show), std::move(notify)};
}

bool HasCalcDialog(int32_t kind)
{
    auto it = dialogs().find(kind);
    return it != dialogs().end() && it->second.show;
}

bool ShowCalcDialog(QObject* owner, TBasicCalc* sheet)
{
    if (!sheet)
        return false;
    auto it = dialogs().find(sheet->GetKind());
    // False can mean no sheet, no show hook or the hook's own refusal; the caller cannot tell
    // these apart.
    if (it == dialogs().end() || !it->second.show)
        return false;
    // A copy: the hook may register hooks itself.
    TCalcShowHook show = it->second.show;
    return show(owner, sheet);
}

void NotifyCalcDialog(TBasicCalc* sheet, const QString& text)
{
    if (!sheet)
        return;
    auto it = dialogs().find(sheet->GetKind());
    if (it == dialogs().end() || !it->second.notify)
        return;
    TCalcNotifyHook notify = it->second.notify;
    notify(text);
}

} // namespace calc

namespace quarn::param {

bool TSetParamFuncObject<calc::ecDataClass, QString>::ToText(calc::ecDataClass value, QString& text) const
{
    switch (value) {
    case calc::ecDataClass::organize: text = QStringLiteral("organize"); return true;
    case calc::ecDataClass::calc: text = QStringLiteral("calc"); return true;
    }
    // Reached by a value outside the enumerators; the text is left untouched.
    return false;
}

bool TSetParamFuncObject<calc::ecDataClass, QString>::FromText(const QString& text, calc::ecDataClass& value) const
{
    // The match is exact and has to mirror ToText, or a saved value would not read back. An
    // unknown text leaves the value unchanged.
    if (text == u"organize") {
        value = calc::ecDataClass::organize;
        return true;
    }
    if (text == u"calc") {
        value = calc::ecDataClass::calc;
        return true;
    }
    return false;
}

} // namespace quarn::param
