#pragma once
// The calculation kinds: the table of kind codes and names, the kind-code
// parameter of a sheet ("type"), the data class of a reference column, the
// factory of sheets by kind and the window hooks by kind.
//
// The factory and the hooks are tables that the libraries above fill at
// program start: the kinds register their makers inside
// calc::InstallCalcFramework(), the window library its show and notify
// functions through RegisterCalcDialog. Model code never includes a window
// header; the owner of a window travels as a QObject*.

#include "foundation/Param.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QObject;

namespace calc {

class TBasicCalc;

// Kind codes and their names, in the fixed order 1 to 10, 100, 101.
class TCalcKindTable {
public:
    TCalcKindTable();

    // The code of the first entry named exactly text; -1 and false for none.
    bool CalcKindFromName(const QString& name, int32_t& kind) const;
    // The name of the first entry with the code; "未定義" and false for none.
    bool CalcKindName(int32_t kind, QString& name) const;
    int ListMainCalcKinds(std::vector<int32_t>& kinds) const;
    int ListAuxiliaryCalcKinds(std::vector<int32_t>& kinds) const;
    const std::vector<std::pair<int32_t, QString>>& GetEntries() const { return entries_; }

private:
    std::vector<std::pair<int32_t, QString>> entries_;
};

void FillCalcKindTable(std::vector<std::pair<int32_t, QString>>& table);
bool CalcKindFromName(const TCalcKindTable& table, const QString& name, int32_t& kind);
// The name of a code, "未定義" when the table has none.
QString CalcKindName(int32_t kind);
// The element name of a kind's sheet ("representive_n_value" for 1); the
// empty text for a code without sheet.
QString CalcElementName(int32_t kind);
// The display name a new sheet of the kind gets.
QString CalcDisplayName(int32_t kind);

// The kind code of a sheet, stored by the kind's name. Reading sets -1 first
// and keeps it for a missing or empty child or an unknown name; the read
// still succeeds (unless the key is demanded and missing).
class TDefinedCalcParam : public quarn::param::TBasicParam {
public:
    TDefinedCalcParam(const QString& key, int32_t kind) : TBasicParam(key), kind_(kind) {}
    TDefinedCalcParam(const TDefinedCalcParam&) = default;
    TDefinedCalcParam& operator=(const TDefinedCalcParam&) = default;

    int32_t GetValue() const { return kind_; }
    void SetValue(int32_t kind) { kind_ = kind; }

    bool LoadJson(quarn::TJsonObject* object, bool demanded) override;
    bool LoadJsonValue(quarn::TBasicJsonObject* value) override;
    bool SaveJson(quarn::TJsonObject* object) override;
    bool SaveJsonValue(quarn::TBasicJsonArray* container) override;
    bool Load(quarn::TXmlNode* parent, bool demanded) override;
    bool LoadNode(quarn::TXmlNode* element) override;
    bool Save(quarn::TXmlNode* parent) override;

private:
    int32_t kind_;
};

// What a reference column refers to: an organized-test row or a
// calculation row. Stored as "organize" / "calc"; any other text fails.
enum class ecDataClass : int32_t { organize = 0, calc = 1 };

// --- factory ------------------------------------------------------------
using TCalcMaker = std::function<std::shared_ptr<TBasicCalc>()>;

// A new sheet of the kind, or an empty holder for a code without maker
// (100, -1 and codes outside the table included).
std::shared_ptr<TBasicCalc> CreateCalc(int32_t kind);
// Registers (or, with an empty maker, removes) the maker of a kind.
void RegisterCalcMaker(int32_t kind, TCalcMaker maker);
bool HasCalcMaker(int32_t kind);

// Puts a maker under some kinds for the life of the object and restores
// what was registered before (tests install their kinds this way).
class TScopedCalcMaker {
public:
    TScopedCalcMaker(std::vector<int32_t> kinds, const std::function<std::shared_ptr<TBasicCalc>(int32_t)>& maker);
    TScopedCalcMaker(const TScopedCalcMaker&) = delete;
    TScopedCalcMaker& operator=(const TScopedCalcMaker&) = delete;
    ~TScopedCalcMaker();

private:
    std::vector<std::pair<int32_t, TCalcMaker>> previous_;
};

// --- window hooks -------------------------------------------------------
using TCalcShowHook = std::function<bool(QObject* owner, TBasicCalc* sheet)>;
using TCalcNotifyHook = std::function<void(const QString& text)>;

void RegisterCalcDialog(int32_t kind, TCalcShowHook show, TCalcNotifyHook notify);
bool HasCalcDialog(int32_t kind);
// False without a hook for the sheet's kind (and for a null sheet).
bool ShowCalcDialog(QObject* owner, TBasicCalc* sheet);
// Nothing without a hook for the sheet's kind.
void NotifyCalcDialog(TBasicCalc* sheet, const QString& text);

} // namespace calc

namespace quarn::param {
template <> struct TSetParamFuncObject<calc::ecDataClass, QString> {
    bool ToText(calc::ecDataClass value, QString& text) const;
    bool FromText(const QString& text, calc::ecDataClass& value) const;
};
} // namespace quarn::param
