/*
 * Declares the classes for settings rows and the functions that create them. The manager handles
 * rows through the virtual methods of TBasicItemDefine, and uses kind and dynamic_cast to choose
 * the editor, the alignment and the reaction to clicks. Typed text goes to TrySetValueText(),
 * which may rewrite it and reports whether it was stored. Two sorts of row work outside this text
 * path: buttons act through Click(), and colours are read and set through GetColor() and
 * SetColor().
 */
#pragma once
// The rows of a graph settings sheet: header, integer, fixed-decimal, depth,
// real, text, choice, yes/no, colour and button definitions. Each knows its
// kind, caption, hint, caption colour and read-only state, writes its row
// into the grid and turns its setting into the value cell's text and back.
//
// Definitions are made only by the creation functions below, which register
// the new definition with its manager (the manager's list owns it and its
// order is the row order) and return the manager's shared pointer. Numeric
// and choice rows reach their value through an adapter; text and colour rows
// are bound to a variable or a pen; none owns what it is bound to.

#include "graph/Quarngraphadapter.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TAdvStringGrid;

namespace quarn::graph {

class TBasicGraph;
class TBasicGraphSettingManager;

using TColor = int32_t;

// Kinds of rows.
enum : int32_t {
    // The constants are plain int32_t values, so they compare directly with
    // TBasicItemDefine::kind. A kind does not identify a class: depth rows share ikFixFloat with
    // fixed-decimal rows, and yes/no rows share ikList with choice rows. Code that needs the exact
    // class has to cast.
    ikNode = 1,
    ikInt = 2,
    ikFixFloat = 4,
    ikFloat = 5,
    ikText = 9,
    ikList = 10,
    ikButton = 12,
    ikColor = 14,
};

// Base of the rows. It keeps the display data, while derived classes keep the link to the setting
// itself.
class TBasicItemDefine {
public:
    TBasicItemDefine(TBasicGraphSettingManager* owner, int32_t itemKind, const QString& itemName,
                     const QString& itemCaption, const QString& itemHint, TColor color, bool isReadOnly);
    // The manager finds a row by its address, so a copy would be a different row that no list
    // knows.
    TBasicItemDefine(const TBasicItemDefine&) = delete;
    TBasicItemDefine& operator=(const TBasicItemDefine&) = delete;

    // The caption at (column, row), the value one column to its right.
    virtual bool WriteRow(TAdvStringGrid* grid, int column, int row);
    virtual ~TBasicItemDefine();
    // The text for the value cell. The manager also compares new input with it to detect that
    // nothing has changed, so it should match what the cell shows.
    virtual QString GetValueText() = 0;
    // Stores text without reporting success. The manager uses it for a selection made in a combo
    // box.
    virtual void SetValueText(const QString& text) = 0;
    // Stores typed text and returns whether it was accepted. The text is passed by reference so
    // that an implementation can put it into its final form, which the manager then hands back to
    // the grid.
    virtual bool TrySetValueText(QString& text) = 0;

    // Null if the creation function was called without a manager. The row does not own it.
    TBasicGraphSettingManager* manager;
    int32_t kind;
    // The manager's Add methods pass the caption without its indent here, while caption gets the
    // leading blanks.
    QString name;
    QString caption;
    QString hint;
    // Background of the caption cell, with red in the lowest byte.
    TColor captionColor;
    // Set from a constructor argument in text rows; the other classes here leave it false.
    bool textOption = false;
    // The value methods in this header do not look at this flag. It takes effect in the manager,
    // which gives a read-only row no editor and a silver value cell.
    bool readOnly;
    // Set by the manager when the row is registered and again when a graph is attached. Null while
    // there is no graph; not owned.
    TBasicGraph* graph = nullptr;
};

using TItemPtr = std::shared_ptr<TBasicItemDefine>;

// Base of the rows without an editable value. It refuses all text, and the manager calls
// SettingChanged() on rows of this type after each change, so a derived row can react to other
// settings.
class TBasicNodeDefine : public TBasicItemDefine {
public:
    using TBasicItemDefine::TBasicItemDefine;
    ~TBasicNodeDefine() override;
    QString GetValueText() override { return QStringLiteral("-"); }
    void SetValueText(const QString&) override {}
    bool TrySetValueText(QString& text) override
    {
        // The refused text is also cleared, so the caller gets nothing back that could be taken
        // for a value.
        text.clear();
        return false;
    }
    // After each change of a setting; nothing here.
    virtual void SettingChanged() {}
};

class TNodeDefine : public TBasicNodeDefine {
public:
    TNodeDefine(TBasicGraphSettingManager* owner, const QString& itemName, const QString& itemCaption,
                const QString& itemHint, TColor color, bool isReadOnly)
        : TBasicNodeDefine(owner, ikNode, itemName, itemCaption, itemHint, color, isReadOnly)
    {
    }
    ~TNodeDefine() override;
};

class TButtonDefine;
using TButtonClick = std::function<bool(TButtonDefine*)>;

// A row that runs a callback. It derives from TBasicNodeDefine, so it refuses text and also
// receives SettingChanged().
class TButtonDefine : public TBasicNodeDefine {
public:
    TButtonDefine(TBasicGraphSettingManager* owner, const QString& itemName, const QString& itemCaption,
                  const QString& text, TColor color, TButtonClick click, bool isReadOnly)
        : TBasicNodeDefine(owner, ikButton, itemName, itemCaption, QString(), color, isReadOnly), buttonText(text),
          onClick(std::move(click))
    {
    }
    ~TButtonDefine() override;
    bool WriteRow(TAdvStringGrid* grid, int column, int row) override;
    // The result tells whether a setting was changed: on true the manager announces a change. A
    // button without a callback returns false and so has no effect.
    virtual bool Click() { return onClick ? onClick(this) : false; }

    QString buttonText;
    TButtonClick onClick;
};

// The numeric rows: the adapter checks and converts; without one the value
// is empty and every text refused.
template <typename Io, int32_t Kind> class TNumericDefine : public TBasicItemDefine {
public:
    // The adapter is taken by value and moved in. A null adapter is allowed, and the methods below
    // check for it.
    TNumericDefine(TBasicGraphSettingManager* owner, const QString& itemName, const QString& itemCaption,
                   const QString& itemHint, TColor color, std::shared_ptr<Io> adapter, bool isReadOnly)
        : TBasicItemDefine(owner, Kind, itemName, itemCaption, itemHint, color, isReadOnly), io(std::move(adapter))
    {
    }
    QString GetValueText() override { return io ? io->GetText() : QString(); }
    void SetValueText(const QString& text) override
    {
        if (io) {
            // The adapter's SetText() needs a string it can modify, and this parameter is const.
            // The copy takes any rewriting, and the result is dropped.
            QString copy = text;
            io->SetText(copy);
        }
    }
    // Passes the caller's own string, so a form rewritten by the adapter reaches the cell, unlike
    // in SetValueText().
    bool TrySetValueText(QString& text) override { return io ? io->SetText(text) : false; }

    std::shared_ptr<Io> io;
};

// The four numeric classes differ only in adapter type and kind. Inside them the name
// TNumericDefine means the exact base specialisation, which lets the using line inherit its
// constructor without repeating the arguments.
class TIntDefine : public TNumericDefine<TBasicIntIo, ikInt> {
public:
    using TNumericDefine::TNumericDefine;
    ~TIntDefine() override;
};
class TFixFloatDefine : public TNumericDefine<TBasicFixFloatIo, ikFixFloat> {
public:
    using TNumericDefine::TNumericDefine;
    ~TFixFloatDefine() override;
};
// Uses the kind of fixed-decimal rows, so it gets the same editor and alignment. It is not a
// TFixFloatDefine, so a cast to that class fails, and SheetGetFloatFormat() gives it no number
// format.
class TDepthDefine : public TNumericDefine<TBasicDepthIo, ikFixFloat> {
public:
    using TNumericDefine::TNumericDefine;
    ~TDepthDefine() override;
};
class TFloatDefine : public TNumericDefine<TBasicFloatIo, ikFloat> {
public:
    using TNumericDefine::TNumericDefine;
    ~TFloatDefine() override;
};

// Bound directly to a string. An unbound row shows an empty value and refuses input.
class TTextDefine : public TBasicItemDefine {
public:
    TTextDefine(TBasicGraphSettingManager* owner, const QString& itemName, const QString& itemCaption,
                const QString& itemHint, TColor color, QString* text, bool option, bool isReadOnly)
        : TBasicItemDefine(owner, ikText, itemName, itemCaption, itemHint, color, isReadOnly), target(text)
    {
        textOption = option;
    }
    ~TTextDefine() override;
    QString GetValueText() override { return target ? *target : QString(); }
    void SetValueText(const QString& text) override
    {
        if (target)
            *target = text;
    }
    // Accepts any text, including an empty one, and stores it as it is. Blanks around typed text
    // are already removed by the manager.
    bool TrySetValueText(QString& text) override
    {
        if (!target)
            return false;
        *target = text;
        return true;
    }

    // Not owned; the string must outlive the row.
    QString* target;
};

// A choice row always has an adapter.
class TBasicComboListDefine : public TBasicItemDefine {
public:
    TBasicComboListDefine(TBasicGraphSettingManager* owner, const QString& itemName, const QString& itemCaption,
                          const QString& itemHint, TColor color, std::shared_ptr<TBasicSelItemIo> adapter,
                          bool isReadOnly)
        : TBasicItemDefine(owner, ikList, itemName, itemCaption, itemHint, color, isReadOnly), io(std::move(adapter))
    {
    }
    ~TBasicComboListDefine() override;
    // The adapter is used without a null check here and in the methods below, so a choice row must
    // never be created without one.
    QString GetValueText() override { return io->GetText(); }
    void SetValueText(const QString& text) override { io->SelectText(text); }
    bool TrySetValueText(QString& text) override { return io->SetText(text); }
    // Advances the adapter to another choice and returns its index. The manager treats -1 as no
    // change.
    int SelectNext() { return io->SelectNext(); }

    std::shared_ptr<TBasicSelItemIo> io;
};

// Adds no behaviour to the base. Unlike TListDefine it has no rule for empty text, which goes to
// the adapter like any other input.
class TBoolDefine : public TBasicComboListDefine {
public:
    using TBasicComboListDefine::TBasicComboListDefine;
    ~TBoolDefine() override;
};

class TListDefine : public TBasicComboListDefine {
public:
    TListDefine(TBasicGraphSettingManager* owner, const QString& itemName, const QString& itemCaption,
                const QString& itemHint, TColor color, std::shared_ptr<TBasicSelItemIo> adapter, bool empty,
                bool isReadOnly)
        : TBasicComboListDefine(owner, itemName, itemCaption, itemHint, color, std::move(adapter), isReadOnly),
          allowEmpty(empty)
    {
    }
    ~TListDefine() override;
    bool TrySetValueText(QString& text) override;

    // If true, clearing the cell selects index -1; if false, empty text is refused.
    bool allowEmpty;
};

class TBasicComboDefine : public TBasicItemDefine {
public:
    using TBasicItemDefine::TBasicItemDefine;
    ~TBasicComboDefine() override;

    // Texts of the choices. In colour rows they are filled from colorNames, in the same order.
    QStringList choices;
};

using TColorNames = std::vector<std::pair<QString, TColor>>;

// A colour held in a variable or in a pen. The text methods are stubs, so code that changes the
// colour must call SetColor().
class TColorDefine : public TBasicComboDefine {
public:
    TColorDefine(TBasicGraphSettingManager* owner, const QString& itemName, const QString& itemCaption,
                 const QString& itemHint, TColor color, TColor* variable, quarn::TPenSet* pen, const TColorNames* names,
                 bool isReadOnly);
    ~TColorDefine() override;
    bool WriteRow(TAdvStringGrid* grid, int column, int row) override;
    // Empty on purpose for the sheet: the colour is visible as the cell's background, and empty
    // input equals this value and so counts as unchanged.
    QString GetValueText() override { return QString(); }
    void SetValueText(const QString&) override {}
    bool TrySetValueText(QString&) override { return false; }

    TColor GetColor() const;
    bool SetColor(TColor color);
    void SetColorNames(const TColorNames& names);
    void SetDefaultColorNames();

    TColorNames colorNames;
    // At most one of these two pointers is set by the creation functions. If both were set, the
    // variable would be used. Neither is owned.
    TColor* colorVar;
    quarn::TPenSet* colorPen;
};

// Creation functions: manager, name, caption, hint (button: its text),
// caption colour, the row's own arguments, read-only. Each value goes to the
// adapter argument of the same name.
TItemPtr MakeNodeDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                        const QString& hint, TColor captionColor, bool readOnly);
// The default comes before minimum and maximum, unlike in the adapter functions.
TItemPtr MakeIntDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                       const QString& hint, TColor captionColor, int32_t* target, int32_t defaultValue, int32_t minimum,
                       int32_t maximum, bool readOnly);
TItemPtr MakeFixFloatDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                            const QString& hint, TColor captionColor, TFixFloatGetter getter, TFixFloatSetter setter,
                            uint16_t decimals, int32_t defaultRaw, bool readOnly);
// Takes a ready adapter; the overload above builds one from a getter and a setter.
TItemPtr MakeFixFloatDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                            const QString& hint, TColor captionColor, std::shared_ptr<TBasicFixFloatIo> io,
                            bool readOnly);
TItemPtr MakeDepthDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                         const QString& hint, TColor captionColor, TDepth* target, int32_t defaultRaw,
                         int32_t minimumRaw, int32_t maximumRaw, bool readOnly);
TItemPtr MakeFloatDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                         const QString& hint, TColor captionColor, double* target, double defaultValue, double minimum,
                         double maximum, bool readOnly);
TItemPtr MakeFloatDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                         const QString& hint, TColor captionColor, std::shared_ptr<TBasicFloatIo> io, bool readOnly);
TItemPtr MakeBoolDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                        const QString& hint, TColor captionColor, std::shared_ptr<TBasicSelItemIo> io, bool readOnly);
TItemPtr MakeBoolDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                        const QString& hint, TColor captionColor, TBoolGetter getter, TBoolSetter setter,
                        const QStringList& choices, bool readOnly);
// The adapter must not be null, since choice rows use it unchecked.
TItemPtr MakeListDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                        const QString& hint, TColor captionColor, std::shared_ptr<TBasicSelItemIo> io, bool allowEmpty,
                        bool readOnly);
TItemPtr MakeListDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                        const QString& hint, TColor captionColor, TIntGetter getter, TIntSetter setter,
                        const QStringList& choices, bool allowEmpty, bool readOnly);
// This overload and the next differ only in the pointer type of the bound object. A bare nullptr
// in that place would be ambiguous and not compile.
TItemPtr MakeColorDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                         const QString& hint, TColor captionColor, TColor* variable, const TColorNames* names,
                         bool readOnly);
TItemPtr MakeColorDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                         const QString& hint, TColor captionColor, quarn::TPenSet* pen, const TColorNames* names,
                         bool readOnly);
TItemPtr MakeTextDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                        const QString& hint, TColor captionColor, QString* target, bool textOption, bool readOnly);
// The callback may be empty; the button is then shown but a click changes nothing.
TItemPtr MakeButtonDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                          const QString& buttonText, TColor captionColor, TButtonClick onClick, bool readOnly);

} // namespace quarn::graph
