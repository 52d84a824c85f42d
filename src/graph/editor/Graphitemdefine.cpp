/*
 * Implements the row definitions that need more than inline code, and the functions that create
 * them. A creation function wraps what the row needs, such as an adapter, a variable, a pen or a
 * callback, in a definition and passes it to registered(), which appends it to the manager's list.
 * The manager then calls WriteRow() to fill the grid and TrySetValueText() to store typed text.
 * Colour rows leave this text path: they paint their cell and move the value through GetColor()
 * and SetColor().
 */
#include "graph/editor/Graphitemdefine.h"

#include "foundation/Penset.h"
#include "graph/editor/Graphsettingmanager.h"
#include "grid/Advstringgrid.h"

namespace quarn::graph {

// Constructing a definition does not put it on the sheet. The graph pointer stays null until the
// manager sets it in RegisterItem() or AttachGraph().
TBasicItemDefine::TBasicItemDefine(TBasicGraphSettingManager* owner, int32_t itemKind, const QString& itemName,
                                   const QString& itemCaption, const QString& itemHint, TColor color, bool isReadOnly)
    : manager(owner), kind(itemKind), name(itemName), caption(itemCaption), hint(itemHint), captionColor(color),
      readOnly(isReadOnly)
{
}

TBasicItemDefine::~TBasicItemDefine() = default;

// Asks the virtual GetValueText() for the value, so number, text, choice and header rows share
// this version. Only button and colour rows replace it, as they show no text in the value cell.
// Without a grid nothing is written and the result is false.
bool TBasicItemDefine::WriteRow(TAdvStringGrid* grid, int column, int row)
{
    if (!grid)
        return false;
    grid->SetCells(column, row, caption);
    grid->SetCells(column + 1, row, GetValueText());
    return true;
}

// These destructors are defined out of line. Under the Itanium C++ ABI that ties the vtable of
// each of these classes to this translation unit, so a class moved to another source file must
// take its destructor along.
TBasicNodeDefine::~TBasicNodeDefine() = default;
TNodeDefine::~TNodeDefine() = default;
TButtonDefine::~TButtonDefine() = default;
TIntDefine::~TIntDefine() = default;
TFixFloatDefine::~TFixFloatDefine() = default;
TDepthDefine::~TDepthDefine() = default;
TFloatDefine::~TFloatDefine() = default;
TTextDefine::~TTextDefine() = default;
TBasicComboListDefine::~TBasicComboListDefine() = default;
TBoolDefine::~TBoolDefine() = default;
TListDefine::~TListDefine() = default;
TBasicComboDefine::~TBasicComboDefine() = default;
TColorDefine::~TColorDefine() = default;

// Puts a button control in the value column instead of text. Clearing cell texts does not remove
// it, so RefreshSheet() takes old buttons away before it calls this again.
bool TButtonDefine::WriteRow(TAdvStringGrid* grid, int column, int row)
{
    if (!grid)
        return false;
    grid->SetCells(column, row, caption);
    // The button is 4 pixels smaller than its cell in both directions: a column 100 wide and a row
    // 24 high give a button of 96 by 20. The size is taken now, so a later change of column width
    // is not followed until the row is written again.
    grid->AddButton(column + 1, row, grid->ColWidths(column + 1) - 4, grid->RowHeights(row) - 4, buttonText, taCenter,
                    vtaCenter);
    return true;
}

// Adds the empty choice to what the base class accepts. Text that is not empty is left to the
// adapter.
bool TListDefine::TrySetValueText(QString& text)
{
    // Trims the caller's own string, so text of blanks counts as empty and the caller sees the
    // trimmed form too.
    text = text.trimmed();
    if (!text.isEmpty())
        return TBasicComboListDefine::TrySetValueText(text);
    if (!allowEmpty)
        return false;
    // Index -1 stands for no selection. It is set directly because there is no choice text to look
    // up.
    io->SetIndex(-1);
    return true;
}

// The creation functions bind a colour row to a variable or to a pen and pass null for the other.
// The row keeps only the pointer, so the bound object must live as long as the row.
TColorDefine::TColorDefine(TBasicGraphSettingManager* owner, const QString& itemName, const QString& itemCaption,
                           const QString& itemHint, TColor color, TColor* variable, quarn::TPenSet* pen,
                           const TColorNames* names, bool isReadOnly)
    : TBasicComboDefine(owner, ikColor, itemName, itemCaption, itemHint, color, isReadOnly), colorVar(variable),
      colorPen(pen)
{
    if (names)
        SetColorNames(*names);
    // Covers both a null list and a list without entries, so a new colour row starts with the
    // seven default names in either case.
    if (colorNames.empty())
        SetDefaultColorNames();
}

// Shows the value as the background colour of the cell. No text is written, which agrees with
// GetValueText() returning an empty string.
bool TColorDefine::WriteRow(TAdvStringGrid* grid, int column, int row)
{
    if (!grid)
        return false;
    grid->SetCells(column, row, caption);
    grid->SetColors(column + 1, row, GetColor());
    return true;
}

// The variable takes precedence over the pen, in the same order as in SetColor(). The two must
// agree, or a colour would be written to one place and read from the other.
TColor TColorDefine::GetColor() const
{
    if (colorVar)
        return *colorVar;
    if (colorPen)
        return colorPen->Color;
    // A row bound to nothing reads as 0, which is black.
    return 0;
}

// Writes straight to the bound variable or pen and returns false if there is neither. It does not
// announce the change; the manager calls Changed() afterwards.
bool TColorDefine::SetColor(TColor color)
{
    if (colorVar) {
        *colorVar = color;
        return true;
    }
    if (colorPen) {
        colorPen->Color = color;
        return true;
    }
    return false;
}

// Replaces the names and rebuilds choices from them, so both lists have the same length and order.
// Setting colorNames directly would leave choices out of step.
void TColorDefine::SetColorNames(const TColorNames& names)
{
    colorNames = names;
    choices.clear();
    for (const auto& entry : names)
        choices << entry.first;
}

void TColorDefine::SetDefaultColorNames()
{
    // Colours hold red in the lowest byte, then green, then blue. So 0x0000FF is red, 0xFF0000 is
    // blue, and 0x00FFFF, red plus green, is yellow.
    SetColorNames({{QStringLiteral("黒"), 0x000000},
                   {QStringLiteral("赤"), 0x0000FF},
                   {QStringLiteral("青"), 0xFF0000},
                   {QStringLiteral("黄"), 0x00FFFF},
                   {QStringLiteral("緑"), 0x008000},
                   {QStringLiteral("紫"), 0x800080},
                   {QStringLiteral("灰"), 0x808080}});
}

// ---------------------------------------------------------------------------
// Creation functions

namespace {

// The last step of the creation functions. Without a manager the new definition is returned
// unregistered, and the caller's pointer is then its only owner.
template <typename T> TItemPtr registered(TBasicGraphSettingManager* manager, std::shared_ptr<T> item)
{
    if (!manager)
        return item;
    manager->RegisterItem(item);
    // Looks the item up by address, so the result shares ownership with the entry in the manager's
    // list. It would be null if the manager had not stored the item.
    return manager->FindItem(item.get());
}

} // namespace

// A header row has no adapter or target; its value cell shows the fixed text of TBasicNodeDefine.
TItemPtr MakeNodeDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                        const QString& hint, TColor captionColor, bool readOnly)
{
    return registered(manager, std::make_shared<TNodeDefine>(manager, name, caption, hint, captionColor, readOnly));
}

TItemPtr MakeIntDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                       const QString& hint, TColor captionColor, int32_t* target, int32_t defaultValue, int32_t minimum,
                       int32_t maximum, bool readOnly)
{
    // By name, not by position: the adapter takes (target, minimum, maximum,
    // default).
    auto io = MakeIntIo(target, minimum, maximum, defaultValue);
    return registered(manager, std::make_shared<TIntDefine>(manager, name, caption, hint, captionColor, io, readOnly));
}

// Builds the adapter from a getter and a setter, for values that cannot be reached through a
// pointer. Both are moved, so copies of what they capture are not made here.
TItemPtr MakeFixFloatDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                            const QString& hint, TColor captionColor, TFixFloatGetter getter, TFixFloatSetter setter,
                            uint16_t decimals, int32_t defaultRaw, bool readOnly)
{
    auto io = MakeFixFloatFncIo(std::move(getter), std::move(setter), decimals, defaultRaw);
    return registered(manager,
                      std::make_shared<TFixFloatDefine>(manager, name, caption, hint, captionColor, io, readOnly));
}

// For callers that already have an adapter. It is shared, so the caller may keep its own pointer
// to it.
TItemPtr MakeFixFloatDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                            const QString& hint, TColor captionColor, std::shared_ptr<TBasicFixFloatIo> io,
                            bool readOnly)
{
    return registered(manager, std::make_shared<TFixFloatDefine>(manager, name, caption, hint, captionColor,
                                                                 std::move(io), readOnly));
}

TItemPtr MakeDepthDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                         const QString& hint, TColor captionColor, TDepth* target, int32_t defaultRaw,
                         int32_t minimumRaw, int32_t maximumRaw, bool readOnly)
{
    // The order changes here: this function receives the default first, while the adapter takes
    // minimum, maximum and then default. All three are int32_t, so the compiler would not notice a
    // swap.
    auto io = MakeDepthIo(target, minimumRaw, maximumRaw, defaultRaw);
    return registered(manager,
                      std::make_shared<TDepthDefine>(manager, name, caption, hint, captionColor, io, readOnly));
}

TItemPtr MakeFloatDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                         const QString& hint, TColor captionColor, double* target, double defaultValue, double minimum,
                         double maximum, bool readOnly)
{
    // The default moves to the end here as well, and again three arguments of one type hide a
    // mix-up.
    auto io = MakeFloatIo(target, minimum, maximum, defaultValue);
    return registered(manager,
                      std::make_shared<TFloatDefine>(manager, name, caption, hint, captionColor, io, readOnly));
}

TItemPtr MakeFloatDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                         const QString& hint, TColor captionColor, std::shared_ptr<TBasicFloatIo> io, bool readOnly)
{
    return registered(
        manager, std::make_shared<TFloatDefine>(manager, name, caption, hint, captionColor, std::move(io), readOnly));
}

TItemPtr MakeBoolDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                        const QString& hint, TColor captionColor, std::shared_ptr<TBasicSelItemIo> io, bool readOnly)
{
    return registered(
        manager, std::make_shared<TBoolDefine>(manager, name, caption, hint, captionColor, std::move(io), readOnly));
}

TItemPtr MakeBoolDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                        const QString& hint, TColor captionColor, TBoolGetter getter, TBoolSetter setter,
                        const QStringList& choices, bool readOnly)
{
    auto io = MakeFuncFalseTrueSelItemIo(std::move(getter), std::move(setter));
    // The choice texts go to the adapter and not to the definition, because GetValueText() and the
    // combo editor both read them from there.
    io->AssignItems(choices);
    return registered(manager, std::make_shared<TBoolDefine>(manager, name, caption, hint, captionColor, io, readOnly));
}

TItemPtr MakeListDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                        const QString& hint, TColor captionColor, std::shared_ptr<TBasicSelItemIo> io, bool allowEmpty,
                        bool readOnly)
{
    return registered(manager, std::make_shared<TListDefine>(manager, name, caption, hint, captionColor, std::move(io),
                                                             allowEmpty, readOnly));
}

// Works as the getter and setter form of MakeBoolDefine() does, but with an integer setting and
// with allowEmpty deciding whether the cell may be cleared.
TItemPtr MakeListDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                        const QString& hint, TColor captionColor, TIntGetter getter, TIntSetter setter,
                        const QStringList& choices, bool allowEmpty, bool readOnly)
{
    auto io = MakeFuncIntSelItemIo(std::move(getter), std::move(setter));
    io->AssignItems(choices);
    return registered(
        manager, std::make_shared<TListDefine>(manager, name, caption, hint, captionColor, io, allowEmpty, readOnly));
}

TItemPtr MakeColorDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                         const QString& hint, TColor captionColor, TColor* variable, const TColorNames* names,
                         bool readOnly)
{
    // The null pen makes GetColor() and SetColor() use the variable. The names are copied by the
    // constructor, so the caller's list need not outlive this call.
    return registered(manager, std::make_shared<TColorDefine>(manager, name, caption, hint, captionColor, variable,
                                                              nullptr, names, readOnly));
}

TItemPtr MakeColorDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                         const QString& hint, TColor captionColor, quarn::TPenSet* pen, const TColorNames* names,
                         bool readOnly)
{
    return registered(manager, std::make_shared<TColorDefine>(manager, name, caption, hint, captionColor, nullptr, pen,
                                                              names, readOnly));
}

TItemPtr MakeTextDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                        const QString& hint, TColor captionColor, QString* target, bool textOption, bool readOnly)
{
    // The target is bound directly without an adapter, so text is stored without a check.
    return registered(manager, std::make_shared<TTextDefine>(manager, name, caption, hint, captionColor, target,
                                                             textOption, readOnly));
}

TItemPtr MakeButtonDefine(TBasicGraphSettingManager* manager, const QString& name, const QString& caption,
                          const QString& buttonText, TColor captionColor, TButtonClick onClick, bool readOnly)
{
    // The button text takes the place where other rows pass their hint; the definition's own hint
    // stays empty.
    return registered(manager, std::make_shared<TButtonDefine>(manager, name, caption, buttonText, captionColor,
                                                               std::move(onClick), readOnly));
}

} // namespace quarn::graph
