#pragma once
// What every calculation window shares, held by the window as a member and
// made with the window as owner:
// - TBasicCalcFormUtil: the owner, committing a grid's pending cell edit and
//   saving a whole grid by the file's extension;
// - TCalcFormUtilBase: the sheet and its current data-set object, the
//   data-set tabs with their add tab and dialog, the prompts when a modified
//   setup page would be left, the two-row summary header, the left-most
//   choice, the direct-value page, index lookups and output captions;
// - TCalcFormUtil<Calc, Object, Data>: the base bound to one kind's classes.
//
// The sheet is held weakly: the calculation registry owns it, and a sheet
// the registry dropped (deleted, or the whole document cleared or replaced)
// reads as no sheet here, never as a freed one. Missing sheets, objects,
// rows and columns make the operations do nothing or answer false, empty or
// the no-value integer.
//
// Data-set state list: one entry per data set of the group registry, in its
// order: 0 the sheet has no object for it, 1 it has, 2 the user added it,
// -1 the user removed it.

#include "values/Numeric.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabBar;
class QTabWidget;
class QWidget;
class TAdvStringGrid;

namespace calc {
class TBasicByUserColumn;
class TBasicCalc;
class TBasicCalcData;
class TBasicCalcObject;
class TBasicColumn;
class TBasicLayerCalcData;
} // namespace calc

// The add tab's text.
QString AddGroupTabText();
// Every data set of the document as a tab, without a change signal; the
// tab shown before stays selected by its name, else the first.
void FillAllGroupTabs(QTabBar* tabs);

class TBasicCalcFormUtil {
public:
    explicit TBasicCalcFormUtil(QWidget* owner) : owner_(owner) {}
    virtual ~TBasicCalcFormUtil();

    QWidget* GetOwner() const { return owner_; }

    // When the owner's focused control is a grid or lies inside one (its
    // in-place editor), the editor is closed and its text taken over.
    void CommitGridEdit();

    // The whole grid, header rows included, by the extension of the path
    // (".CSV", ".HTM"/".HTML", ".XLSX", anything else text). Nothing for a
    // null grid. A file that could not be written shows "保存に失敗しました"
    // and gives false; the previous file stays as it was.
    bool SaveGridToFile(TAdvStringGrid* grid, const QString& path);

private:
    QWidget* owner_;
};

class TCalcFormUtilBase : public TBasicCalcFormUtil {
public:
    using TGroupChanged = std::function<void()>;
    // (add-only) -> whether the data sets were changed.
    using TModifyCallback = std::function<bool(bool addOnly)>;

    explicit TCalcFormUtilBase(QWidget* owner);
    ~TCalcFormUtilBase() override;

    // A new object of the kind for the sheet (the sheet owns it once handed
    // over); null when the sheet is of another kind.
    virtual std::shared_ptr<calc::TBasicCalcObject> CreateObject(calc::TBasicCalc* sheet) = 0;
    virtual void ObjectChanged(calc::TBasicCalcObject* object) = 0;

    // The sheet while the registry holds it, else null.
    calc::TBasicCalc* GetCalc() const;
    // Null while there is no sheet.
    calc::TBasicCalcObject* GetCurrentObject() const;
    int GetCurrentIndex() const { return currentIndex_; }
    int32_t GetUserColumnIndex() const { return userColumnIndex_; }
    int32_t GetResultColumnIndex() const { return resultColumnIndex_; }

    // --- data sets and tabs ------------------------------------------
    void SelectGroup(int index);
    // A new object for the data set, its rows built (and calculated when
    // asked), handed to the sheet. False when no object could be made.
    bool AddObject(calc::TBasicCalc* sheet, int32_t groupId, bool recalculate);
    bool BuildGroupTabs(QTabBar* tabs, QString name);
    bool SetupGroupTabs(QTabBar* tabs, QTabWidget* pages, QWidget* existingPage, QWidget* newPage,
                        const TModifyCallback& modify);
    bool GroupTabsChange(QTabBar* tabs, const TModifyCallback& modify);
    // The data-set dialog; when the sheet's data sets changed, the document
    // is marked modified and the sheet's name announced once to the sheets
    // that read it.
    bool ModifyGroups(QTabBar* tabs, bool addOnly);
    bool IsGroupTabsCurrent(const QStringList& texts) const;
    static void SetTabVisible(QTabWidget* pages, QWidget* sheet, bool visible, QWidget* fallback);

    // --- prompts -------------------------------------------------------
    bool ConfirmDiscardSettings(QTabWidget* pages, QWidget* setupSheet, bool modified);
    bool ConfirmApplySettings(QTabWidget* pages, QWidget* setupSheet, bool modified,
                              const std::function<void()>& apply);

    // --- summary grids -------------------------------------------------
    static void MakeMethodHeader(TAdvStringGrid* grid, const QStringList& names, int first, int last,
                                 const QString& title);
    void SetColumnText(TAdvStringGrid* grid, int gridCol, int gridRow, calc::TBasicCalcData* row,
                       int32_t columnIndex) const;
    // False, with nothing written or chosen, when the row's result column is
    // no selection column, when no named column has a value, or when the
    // result column refuses the method.
    bool SelectLeftmost(TAdvStringGrid* grid, int gridCol, int gridRow, calc::TBasicCalcData* row,
                        calc::TBasicCalcObject* object, const QStringList& methods);

    // --- lookups -------------------------------------------------------
    static int32_t RowToDataIndex(calc::TBasicCalcObject* object, TAdvStringGrid* grid, int gridRow);
    calc::TBasicCalcData* GetData(int index) const;
    calc::TBasicLayerCalcData* GetLayerData(int index) const;
    static calc::TBasicColumn* GetColumnOfData(calc::TBasicCalcData* row, int index);
    calc::TBasicColumn* GetColumn(int rowIndex, int columnIndex) const;
    calc::TBasicByUserColumn* GetUserColumn(calc::TBasicCalcData* row) const;
    calc::TBasicByUserColumn* GetUserColumnOfRow(int rowIndex) const;
    int32_t FindColumnIndex(const QString& name) const;
    void SetColumnIndices(const QString& userColumnName, const QString& resultColumnName);
    template <class T> T* GetColumnAs(calc::TBasicCalcData* row, int index) const
    {
        return dynamic_cast<T*>(GetColumnOfData(row, index));
    }
    template <class T> T* GetColumnAs(int rowIndex, int columnIndex) const
    {
        return dynamic_cast<T*>(GetColumn(rowIndex, columnIndex));
    }

    // --- captions ------------------------------------------------------
    static QString JoinText(const QString& a, const QString& b) { return a + b; }
    static QString MakeCaption(const QString& a, const QString& b, const QString& c);
    static QString MakeLayerCaption(const QString& a, const QString& b, const QString& c);

    // --- the direct-value page -----------------------------------------
    // The controls of the page. Every combo entry keeps, as its item data,
    // the id it stands for (a row of the own object, or another object).
    struct TUserInputControls {
        QLabel* layerLabel = nullptr;
        QRadioButton* directRadio = nullptr;
        QLineEdit* valueEdit = nullptr;
        QRadioButton* otherLayerRadio = nullptr;
        QComboBox* otherLayerCombo = nullptr;
        QRadioButton* otherGroupRadio = nullptr;
        QComboBox* otherGroupCombo = nullptr;
        QLineEdit* commentEdit = nullptr;
    };
    bool FillUserSheet(TAdvStringGrid* grid, int32_t accuracy);
    // Rewrites every row of the page's grid: after an edit of one row, the
    // rows that take their value from it show the value they follow.
    void RefreshUserRows(TAdvStringGrid* grid, int32_t accuracy);
    virtual void SetUserInputRow(TAdvStringGrid* grid, int gridRow, calc::TBasicLayerCalcData* row,
                                 calc::TBasicByUserColumn* column, int32_t accuracy);
    // Loads the controls, the comment edit with the row's comment included.
    virtual bool ShowUserInput(TAdvStringGrid* grid, const TUserInputControls& controls, int gridRow,
                               int32_t accuracy);
    void SetDirectInput(TAdvStringGrid* grid, QLineEdit* valueEdit, int32_t accuracy);
    virtual void ApplyUserValue(TAdvStringGrid* grid, QLineEdit* valueEdit, int32_t accuracy);
    void RefOtherLayerChange(TAdvStringGrid* grid, QComboBox* combo, int32_t accuracy);
    void RefOtherGroupChange(TAdvStringGrid* grid, QComboBox* combo, int32_t accuracy);
    void UserCommentChange(TAdvStringGrid* grid, QLineEdit* commentEdit, int32_t accuracy);

protected:
    // Sets the sheet (held weakly through the registry) and the callback;
    // the current object is emptied.
    void SetBaseCalc(calc::TBasicCalc* sheet, TGroupChanged callback);

private:
    // The row, its layer row and its direct-value column of the grid's
    // selected line; false when any is missing.
    bool SelectedUserColumn(TAdvStringGrid* grid, calc::TBasicLayerCalcData*& row,
                            calc::TBasicByUserColumn*& column) const;
    // A user's change of a direct value, reference or comment marks the
    // document.
    static void MarkModified();

    int currentIndex_ = 0;
    int32_t userColumnIndex_ = quarn::NoValueInt;
    int32_t resultColumnIndex_ = quarn::NoValueInt;
    std::weak_ptr<calc::TBasicCalc> sheet_;
    calc::TBasicCalcObject* object_ = nullptr;
    TGroupChanged groupChanged_;
};

template <class Calc, class Object, class Data> class TCalcFormUtil : public TCalcFormUtilBase {
public:
    using TCalcFormUtilBase::TCalcFormUtilBase;

    std::shared_ptr<calc::TBasicCalcObject> CreateObject(calc::TBasicCalc* sheet) override
    {
        if (!dynamic_cast<Calc*>(sheet))
            return {};
        return std::make_shared<Object>(sheet);
    }

    void ObjectChanged(calc::TBasicCalcObject* object) override { typedObject_ = dynamic_cast<Object*>(object); }

    void SetCalc(calc::TBasicCalc* sheet, TGroupChanged callback)
    {
        Calc* typed = dynamic_cast<Calc*>(sheet);
        SetBaseCalc(typed, std::move(callback));
        typedObject_ = nullptr;
    }

    // Null once the registry dropped the sheet.
    Calc* GetTypedCalc() const { return dynamic_cast<Calc*>(GetCalc()); }
    Object* GetTypedObject() const { return GetCurrentObject() ? typedObject_ : nullptr; }
    Data* GetTypedData(int index) const { return dynamic_cast<Data*>(GetData(index)); }

private:
    Object* typedObject_ = nullptr;
};
