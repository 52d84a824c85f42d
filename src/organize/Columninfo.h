#pragma once
// Column definitions of organized result tables. A column describes one
// displayed column of a test (Basictest.h): caption and key, the kind of its
// values, number format, whether the user may edit it, unit and default axis,
// and which of the row's values (by key, looked up in the owner test's data
// keys) make up its cell. It composes a cell value from those values and
// turns a cell value into display text.
//
// Kinds: 0 text, 1 integer, 2 non-negative integer, 3 real, 4 fixed decimal
// (the column's decimals), 5 exponent form (decimals and exponent digits),
// 6 check, 7 text with suggestions, 8 choice, 9 button; other kinds show
// nothing. The owner test owns its columns through shared pointers; a column
// keeps a plain pointer back.

#include "foundation/Idobject.h"
#include "values/Valiant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace organize {

class TBasicTest;

enum : int32_t {
    ColumnText = 0,
    ColumnInteger = 1,
    ColumnNonNegative = 2,
    ColumnReal = 3,
    ColumnFixFloat = 4,
    ColumnExponent = 5,
    ColumnCheck = 6,
    ColumnSuggest = 7,
    ColumnChoice = 8,
    ColumnButton = 9,
};

// Columns whose kind takes any text (a remark, a name, a code); the others
// read a value or one of their choices.
inline bool IsFreeTextKind(int32_t kind)
{
    return kind == ColumnText || kind == ColumnSuggest || kind > ColumnButton;
}

class TBasicColumnInfo;

// A remark (the row's "comment", or a column keyed "..._comment") of a free
// text kind keeps what is typed, blanks at either end and line breaks
// included, and is copied and written out as it is stored. Every other text
// cell (a name, a method code, a shape) is stored without the blanks around
// it: a code with a stray blank would be another code.
bool IsRemarkColumn(const TBasicColumnInfo* column);

class TBasicColumnInfo : public TBaseIdRefObject {
public:
    TBasicColumnInfo(TBasicTest* owner, const QString& typeName);
    // Everything copied (the source keys into a list of the copy's own), the
    // owner replaced.
    TBasicColumnInfo(TBasicTest* newOwner, const TBasicColumnInfo& source);
    TBasicColumnInfo(const TBasicColumnInfo&) = delete;
    TBasicColumnInfo& operator=(const TBasicColumnInfo&) = delete;
    ~TBasicColumnInfo() override;

    virtual void BuildSourceIndices() = 0;
    virtual std::shared_ptr<TBasicColumnInfo> Clone(TBasicTest* newOwner) const = 0;
    // Gives the column its default source keys when it has none; true.
    virtual bool EnsureSourceKeys() = 0;
    // One value per source index, in order.
    virtual bool ComposeCellValue(const std::vector<quarn::TValiant>& values, quarn::TValiant& out) = 0;
    // Display text by the column kind.
    virtual QString FormatValue(const quarn::TValiant& value) const;
    // A typed text the column reads in its own way before the conversion by
    // its kind (the limit columns' "NP" and their empty choice): true with
    // the value to store. False by default.
    virtual bool ReadOwnText(const QString& text, quarn::TValiant& value) const;

    // The i-th position in the owner's data keys (built on first use), or
    // the no-value integer outside 0 .. count - 1 and for a key the owner
    // does not have.
    int32_t GetSourceIndex(int i);
    int GetSourceCount();
    void SetUnitAndAxis(const QString& unit, double minimum, double maximum, double step, bool logarithmic,
                        bool reversed);

    TBasicTest* GetOwner() const { return owner_; }
    void SetOwner(TBasicTest* owner) { owner_ = owner; }
    const QString& GetTypeName() const { return typeName_; }
    QStringList& SourceKeys() { return sourceKeys_; }
    const QStringList& SourceKeys() const { return sourceKeys_; }
    const std::vector<int32_t>& SourceIndices() const { return sourceIndices_; }

    // Set by the tests' column builders, read by the windows.
    QString caption;
    QString key;
    int32_t kind = ColumnText;
    int32_t decimals = 1;
    int32_t exponentDigits = 2;
    // Kept and copied with the column; nothing reads it.
    bool firstFlag = false;
    bool readOnly = true;
    QString unit;
    double axisMinimum = 0.0;
    double axisMaximum = 100.0;
    double axisStep = 10.0;
    bool logarithmic = false;
    bool reversed = false;
    bool axisUnset = true;

protected:
    // The position of a key in the owner's data keys (no value when absent).
    int32_t IndexOfKey(const QString& key) const;
    std::vector<int32_t> sourceIndices_;

private:
    TBasicTest* owner_;
    QString typeName_;
    QStringList sourceKeys_;
};

// An ordinary column of one value ("standard"); other subsystems derive
// their columns from it with their own type names.
class TColumnInfo : public TBasicColumnInfo {
public:
    TColumnInfo(TBasicTest* owner, const QString& typeName = QStringLiteral("standard"));
    TColumnInfo(TBasicTest* newOwner, const TColumnInfo& source);
    void BuildSourceIndices() override;
    std::shared_ptr<TBasicColumnInfo> Clone(TBasicTest* newOwner) const override;
    bool EnsureSourceKeys() override;
    bool ComposeCellValue(const std::vector<quarn::TValiant>& values, quarn::TValiant& out) override;
};

// Top and bottom depth shown as one text "top～bottom" ("depth_range"). The
// key lists the two source keys separated by ",".
class TDepthRangeColumnInfo : public TBasicColumnInfo {
public:
    explicit TDepthRangeColumnInfo(TBasicTest* owner);
    TDepthRangeColumnInfo(TBasicTest* newOwner, const TDepthRangeColumnInfo& source);
    void BuildSourceIndices() override;
    std::shared_ptr<TBasicColumnInfo> Clone(TBasicTest* newOwner) const override;
    bool EnsureSourceKeys() override;
    bool ComposeCellValue(const std::vector<quarn::TValiant>& values, quarn::TValiant& out) override;
    QString FormatValue(const quarn::TValiant& value) const override;
};

// One depth shown as its depth text ("depth").
class TDepthColumnInfo : public TBasicColumnInfo {
public:
    explicit TDepthColumnInfo(TBasicTest* owner);
    TDepthColumnInfo(TBasicTest* newOwner, const TDepthColumnInfo& source);
    void BuildSourceIndices() override;
    std::shared_ptr<TBasicColumnInfo> Clone(TBasicTest* newOwner) const override;
    bool EnsureSourceKeys() override;
    bool ComposeCellValue(const std::vector<quarn::TValiant>& values, quarn::TValiant& out) override;
    QString FormatValue(const quarn::TValiant& value) const override;
};

using TColumnFactory = std::function<std::shared_ptr<TBasicColumnInfo>(TBasicTest* owner)>;

std::shared_ptr<TBasicColumnInfo> CreateStandardColumnInfo(TBasicTest* owner);
std::shared_ptr<TBasicColumnInfo> CreateDepthRangeColumnInfo(TBasicTest* owner);

// The column-type table of a document's organize registry: "standard" and
// "depth_range" built in; further types registered by the test classes.
class TColumnInfoStore {
public:
    TColumnInfoStore();
    // A type name already present is not registered again.
    void RegisterColumnType(const QString& typeName, TColumnFactory factory);
    int GetCount() const { return static_cast<int>(types_.size()); }
    const QString& GetTypeName(int index) const { return types_[static_cast<size_t>(index)].first; }
    // A new column of the type, or null for a type the table lacks.
    std::shared_ptr<TBasicColumnInfo> Create(const QString& typeName, TBasicTest* owner) const;

private:
    std::vector<std::pair<QString, TColumnFactory>> types_;
};

} // namespace organize
