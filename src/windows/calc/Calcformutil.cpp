/*
 * Keeps a calculation window in step with its sheet: it builds the data-set tabs, maps the chosen
 * tab to one of the sheet's objects and finds rows and columns in that object. SelectGroup is the
 * centre, where a valid tab index becomes the current object and the window's callback runs. Tab
 * bars are rebuilt with their signals blocked, so the code calls SelectGroup itself afterwards.
 * SetBaseCalc has to come first, and the lookups start from GetCurrentObject, which checks the
 * remembered object against the sheet on each call.
 */
#include "windows/calc/Calcformutil.h"

#include "calc/Basiccalc.h"
#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "grid/Advstringgrid.h"
#include "grid/Savewholegrid.h"
#include "platform/Messageservice.h"
#include "windows/calc/Modifygrouptabdlg.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

// GroupTabsChange and IsGroupTabsCurrent recognise the add tab by comparing with this text, so the
// tab must be made with it and not with a literal of its own.
QString AddGroupTabText()
{
    return QStringLiteral("+(データセットの追加)");
}

void FillAllGroupTabs(QTabBar* tabs)
{
    const QString remembered = tabs->count() > 0 ? tabs->tabText(tabs->currentIndex()) : QString();
    // Removing and adding tabs would otherwise emit currentChanged for passing states. The block
    // lasts until the return, so the final selection is not signalled either and the caller has to
    // refresh what depends on it.
    const QSignalBlocker block(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
    int selected = 0;
    if (TGroupManager* groups = GetCurrentGroupManager()) {
        for (int i = 0; i < groups->GetGroupCount(); ++i) {
            tabs->addTab(groups->GetGroup(i)->GetName());
            if (!remembered.isEmpty() && groups->GetGroup(i)->GetName() == remembered)
                selected = i;
        }
    }
    if (tabs->count() > 0)
        tabs->setCurrentIndex(selected);
}

namespace {

// A null object and an object without a data set both give an empty name.
QString groupName(const calc::TBasicCalcObject* object)
{
    const group::TGroup* dataSet = object ? object->GetGroup() : nullptr;
    return dataSet ? dataSet->GetName() : QString();
}

int groupCount()
{
    TGroupManager* groups = GetCurrentGroupManager();
    return groups ? groups->GetGroupCount() : 0;
}

} // namespace

// --- TBasicCalcFormUtil ----------------------------------------------------

TBasicCalcFormUtil::~TBasicCalcFormUtil() = default;

void TBasicCalcFormUtil::CommitGridEdit()
{
    if (!owner_)
        return;
    QWidget* focused = owner_->window()->focusWidget();
    // The in-place editor lies inside the grid's viewport.
    for (QWidget* w = focused; w; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<TAdvStringGrid*>(w)) {
            grid->HideInplaceEdit();
            return;
        }
        if (w == owner_)
            return;
    }
}

bool TBasicCalcFormUtil::SaveGridToFile(TAdvStringGrid* grid, const QString& path)
{
    if (!grid)
        return false;
    // The grid's saves answer false where the component would have raised:
    // the user hears of it, and the previous file stays as it was.
    if (quarn::advstringgrid::SaveWholeGridByExtension(*grid, path))
        return true;
    quarn::platform::messageService().showMessage(QStringLiteral("保存に失敗しました"));
    return false;
}

// --- TCalcFormUtilBase: sheet ------------------------------------------------

TCalcFormUtilBase::TCalcFormUtilBase(QWidget* owner) : TBasicCalcFormUtil(owner) {}

TCalcFormUtilBase::~TCalcFormUtilBase() = default;

void TCalcFormUtilBase::SetBaseCalc(calc::TBasicCalc* sheet, TGroupChanged callback)
{
    // Reset first, so a null sheet, or a missing registry, leaves no sheet instead of the former
    // one. The current object is emptied too, and stays so until SelectGroup succeeds.
    sheet_.reset();
    if (sheet)
        if (TCalcManager* registry = GetCurrentCalcManager())
            sheet_ = registry->GetSharedCalc(sheet);
    object_ = nullptr;
    groupChanged_ = std::move(callback);
}

// The shared pointer made by lock() ends with this statement, so the result keeps nothing alive.
// Fetch it again after anything that may drop the sheet, as ModifyGroups does after its dialog.
calc::TBasicCalc* TCalcFormUtilBase::GetCalc() const
{
    return sheet_.lock().get();
}

calc::TBasicCalcObject* TCalcFormUtilBase::GetCurrentObject() const
{
    calc::TBasicCalc* sheet = GetCalc();
    if (!sheet || !object_)
        return nullptr;
    // The object must still be one of the sheet's: the data sets may have
    // changed under the window.
    for (int i = 0; i < sheet->GetObjectCount(); ++i)
        if (sheet->GetObject(i) == object_)
            return object_;
    return nullptr;
}

void TCalcFormUtilBase::MarkModified()
{
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

// --- data sets and tabs -----------------------------------------------------

void TCalcFormUtilBase::SelectGroup(int index)
{
    calc::TBasicCalc* sheet = GetCalc();
    // The add tab lies just past the last object, so its index ends here and the former object
    // stays current.
    if (!sheet || index < 0 || index >= sheet->GetObjectCount())
        return;
    currentIndex_ = index;
    object_ = sheet->GetObject(index);
    ObjectChanged(object_);
    // The column positions belong to the former object and are forgotten. This must happen before
    // the callback, because a callback that calls SetColumnIndices would otherwise lose what it
    // has just set.
    userColumnIndex_ = quarn::NoValueInt;
    resultColumnIndex_ = quarn::NoValueInt;
    if (groupChanged_)
        groupChanged_();
}

bool TCalcFormUtilBase::AddObject(calc::TBasicCalc* sheet, int32_t groupId, bool recalculate)
{
    if (!sheet)
        return false;
    std::shared_ptr<calc::TBasicCalcObject> object = CreateObject(sheet);
    if (!object)
        return false;
    // The data set is assigned before the rows are built and the rows before any calculation; the
    // sheet receives the object last, already filled. ModifyGroups and SetupGroupTabs look at the
    // sheet's object count afterwards, not at the result of this method.
    object->SetGroup(groupId);
    object->RebuildDatas();
    if (recalculate)
        object->Recalculate();
    sheet->AddObject(std::move(object));
    return true;
}

bool TCalcFormUtilBase::BuildGroupTabs(QTabBar* tabs, QString name)
{
    calc::TBasicCalc* sheet = GetCalc();
    if (!tabs)
        return false;
    const QSignalBlocker block(tabs);
    // Without a name the tab shown so far is kept by its text. If that was the add tab, no object
    // normally matches and the first tab is selected.
    if (name.isEmpty() && tabs->count() > 1)
        name = tabs->tabText(tabs->currentIndex());
    while (tabs->count() > 0)
        tabs->removeTab(0);
    // A sheet the registry dropped has no data sets to offer.
    if (!sheet)
        return false;
    int selected = 0;
    const int objects = sheet ? sheet->GetObjectCount() : 0;
    for (int i = 0; i < objects; ++i) {
        const QString text = groupName(sheet->GetObject(i));
        tabs->addTab(text);
        if (!name.isEmpty() && text == name)
            selected = i;
    }
    // The add tab appears only while some data set has no object: with three data sets and two
    // objects the tabs are 0 and 1 plus the add tab at 2, and with three objects there is none.
    if (tabs->count() < groupCount())
        tabs->addTab(AddGroupTabText());
    if (tabs->count() > 0)
        tabs->setCurrentIndex(selected);
    // The blocked bar sends no signal, so the object is selected here. When the add tab is the
    // only one, index 0 is out of range and nothing is selected.
    SelectGroup(tabs->currentIndex());
    return true;
}

bool TCalcFormUtilBase::SetupGroupTabs(QTabBar* tabs, QTabWidget* pages, QWidget* existingPage, QWidget* newPage,
                                       const TModifyCallback& modify)
{
    calc::TBasicCalc* sheet = GetCalc();
    if (!tabs || !sheet)
        return false;
    // Kept as a position, because the bar is emptied before BuildGroupTabs could read a name from
    // it.
    int remembered = tabs->currentIndex();
    if (remembered < 0)
        remembered = 0;
    {
        const QSignalBlocker block(tabs);
        while (tabs->count() > 0)
            tabs->removeTab(0);
    }
    QWidget* page = nullptr;
    // Three cases: a sheet with objects opens on existingPage; a sheet without objects in a
    // document with exactly one data set gets its object at once, calculated; otherwise the modify
    // callback has to supply the data sets, and its refusal ends the setup with the bar left
    // empty.
    if (sheet->GetObjectCount() > 0) {
        BuildGroupTabs(tabs, QString());
        page = existingPage;
    } else if (groupCount() == 1) {
        // The group manager needs no null test here, since groupCount() gives 1 only when there is
        // one.
        AddObject(sheet, GetCurrentGroupManager()->GetGroup(0)->GetId(), true);
        // A new object changes the document and what reads this sheet.
        if (sheet->GetObjectCount() > 0) {
            MarkModified();
            calc::TAnnouncementRun run;
            sheet->Announce(sheet->GetAnnouncedName());
        }
        BuildGroupTabs(tabs, QString());
        page = newPage;
    } else {
        if (!modify || !modify(true))
            return false;
        page = newPage;
    }
    if (pages && page)
        pages->setCurrentWidget(page);
    {
        const QSignalBlocker block(tabs);
        // The old position may be gone: if it was 2 and only two tabs exist now, 2 < 2 fails and
        // the tab chosen during the rebuild stays.
        if (remembered < tabs->count())
            tabs->setCurrentIndex(remembered);
    }
    SelectGroup(tabs->currentIndex());
    return true;
}

bool TCalcFormUtilBase::GroupTabsChange(QTabBar* tabs, const TModifyCallback& modify)
{
    if (!tabs)
        return false;
    const int i = tabs->currentIndex();
    // The index alone does not identify the add tab: with three data sets and two objects it sits
    // at 2, below the count of 3, and only its text tells.
    const bool addTab = i >= groupCount() || (i >= 0 && tabs->tabText(i) == AddGroupTabText());
    if (addTab) {
        if (!modify || !modify(true)) {
            const QSignalBlocker block(tabs);
            // The dialog was refused, so the bar goes back to the tab of the last selected object.
            // The blocker keeps this from coming back as another tab change.
            if (currentIndex_ >= 0 && currentIndex_ < tabs->count())
                tabs->setCurrentIndex(currentIndex_);
        }
        // Adding gives false even when modify succeeded; true is kept for a tab change handled by
        // SelectGroup.
        return false;
    }
    SelectGroup(i);
    return true;
}

bool TCalcFormUtilBase::ModifyGroups(QTabBar* tabs, bool addOnly)
{
    calc::TBasicCalc* sheet = GetCalc();
    if (!sheet)
        return false;
    std::vector<int> states;
    sheet->MarkGroupsWithObjects(states);
    if (!ShowModifyGroupTabDialog(GetOwner(), states, addOnly))
        return false;
    // The dialog ran modally: the sheet may be gone meanwhile.
    sheet = GetCalc();
    TGroupManager* groups = GetCurrentGroupManager();
    if (!sheet || !groups)
        return false;
    // One run: the sheets that read this one recalculate once for the whole
    // change, after it.
    calc::TAnnouncementRun run;
    // Changes are noted step by step, since the totals can hide them. With states 1, -1, 2 the
    // sheet goes from two objects to one and back to two; comparing only start and end would miss
    // the change.
    const int before = sheet->GetObjectCount();
    sheet->RemoveObjectsOfDroppedGroups(states);
    bool changed = sheet->GetObjectCount() != before;
    QString firstAdded;
    // Bounded by both counts, because states was filled before the modal dialog and the group
    // registry is read after it.
    for (int i = 0; i < groups->GetGroupCount() && i < static_cast<int>(states.size()); ++i) {
        if (states[static_cast<size_t>(i)] != 2)
            continue;
        group::TGroup* dataSet = groups->GetGroup(i);
        const int count = sheet->GetObjectCount();
        AddObject(sheet, dataSet->GetId(), false);
        if (sheet->GetObjectCount() != count) {
            changed = true;
            if (firstAdded.isEmpty())
                firstAdded = dataSet->GetName();
        }
    }
    // Sorting comes before the announcement and the tabs, so that both meet the final order of the
    // objects.
    sheet->SortObjects();
    if (changed) {
        MarkModified();
        sheet->Announce(sheet->GetAnnouncedName());
    }
    // With its last object removed the sheet gives false and the tabs are not rebuilt, although
    // the change has already been marked and announced.
    if (sheet->GetObjectCount() == 0)
        return false;
    BuildGroupTabs(tabs, firstAdded);
    return true;
}

bool TCalcFormUtilBase::IsGroupTabsCurrent(const QStringList& texts) const
{
    calc::TBasicCalc* sheet = GetCalc();
    qsizetype n = texts.size();
    if (n > 0 && texts.last() == AddGroupTabText())
        --n;
    const int objects = sheet ? sheet->GetObjectCount() : 0;
    // Without a sheet the object count is 0, so only an empty list gets past this test and the
    // loop below never touches the null sheet.
    if (n != objects)
        return false;
    for (int k = 0; k < n; ++k)
        if (texts[k] != groupName(sheet->GetObject(k)))
            return false;
    return true;
}

void TCalcFormUtilBase::SetTabVisible(QTabWidget* pages, QWidget* sheet, bool visible, QWidget* fallback)
{
    if (!pages || !sheet)
        return;
    const int index = pages->indexOf(sheet);
    if (index < 0)
        return;
    // The fallback is shown before the page is hidden; otherwise the tab widget would pick the
    // next current page itself.
    if (!visible && pages->currentWidget() == sheet && fallback)
        pages->setCurrentWidget(fallback);
    pages->setTabVisible(index, visible);
}

// --- prompts ----------------------------------------------------------------

bool TCalcFormUtilBase::ConfirmDiscardSettings(QTabWidget* pages, QWidget* setupSheet, bool modified)
{
    CommitGridEdit();
    // The result is the answer negated: yes gives false and no gives true. Where there is nothing
    // to ask, it is true.
    if (pages && setupSheet && pages->currentWidget() == setupSheet && modified)
        return !quarn::platform::messageService().askYesNo(
            QStringLiteral("設定が変更されていますが取り消ししますか?"), QString(),
            quarn::platform::MessageIcon::Question);
    return true;
}

bool TCalcFormUtilBase::ConfirmApplySettings(QTabWidget* pages, QWidget* setupSheet, bool modified,
                                             const std::function<void()>& apply)
{
    // A cell edit still open is taken over first, so that apply finds it in the grid. A no gives
    // false and applies nothing; an unmodified page, or another page in front, gives true without
    // a question.
    CommitGridEdit();
    if (pages && setupSheet && pages->currentWidget() == setupSheet && modified) {
        if (!quarn::platform::messageService().askYesNo(
                QStringLiteral("設定が変更されています。変更を反映させますか?"), QString(),
                quarn::platform::MessageIcon::Question))
            return false;
        if (apply)
            apply();
        return true;
    }
    return true;
}

// --- summary grids ----------------------------------------------------------

void TCalcFormUtilBase::MakeMethodHeader(TAdvStringGrid* grid, const QStringList& names, int first, int last,
                                         const QString& title)
{
    if (!grid)
        return;
    grid->ClearNormalCells();
    // Old merges are split across the old column count, so this has to run before SetColCount
    // changes it.
    for (int c = 0; c < grid->ColCount(); ++c)
        for (int r = 0; r < grid->RowCount(); ++r) {
            grid->SplitCells(c, r);
            grid->SetCells(c, r, QString());
        }
    grid->SetColCount(static_cast<int>(names.size()));
    if (grid->RowCount() < 2)
        grid->SetRowCount(2);
    if (first >= 0 && last >= first) {
        // With five names, first 1 and last 3, the title spans 3 - 1 + 1 = 3 cells from column 1
        // in row 0, and names 1 to 3 go below it in row 1. Names 0 and 4 each get a cell two rows
        // high. With first and last both -1 there is no title and each column gets the tall cell.
        grid->MergeCells(first, 0, last - first + 1, 1);
        grid->SetCells(first, 0, title);
    }
    for (int i = 0; i < names.size(); ++i) {
        if (i < first || i > last) {
            grid->MergeCells(i, 0, 1, 2);
            grid->SetCells(i, 0, names[i]);
        } else {
            grid->SetCells(i, 1, names[i]);
        }
    }
}

void TCalcFormUtilBase::SetColumnText(TAdvStringGrid* grid, int gridCol, int gridRow, calc::TBasicCalcData* row,
                                      int32_t columnIndex) const
{
    // A grid column of -1 stands for a column that is not shown, and a no-value index for one that
    // FindColumnIndex did not find; both write nothing.
    if (!grid || !row || gridCol == -1 || quarn::IsNoValue(columnIndex))
        return;
    grid->SetCells(gridCol, gridRow, row->GetColumnText(columnIndex));
}

bool TCalcFormUtilBase::SelectLeftmost(TAdvStringGrid* grid, int gridCol, int gridRow, calc::TBasicCalcData* row,
                                       calc::TBasicCalcObject* object, const QStringList& methods)
{
    if (!row)
        return false;
    auto* result = dynamic_cast<calc::TBasicSelectColumn*>(row->GetResultColumn());
    auto* select = dynamic_cast<calc::TSelectCalcObject*>(object);
    if (!result || !select)
        return false;
    // Priority follows the order of methods, not that of the row's columns. If the first name has
    // no value and the second has 12.5, the second is chosen and later names are not looked at.
    // The result column is skipped, so it cannot be chosen as its own source.
    for (int i = 0; i < methods.size(); ++i) {
        for (int c = 0; c < row->GetColumnCount(); ++c) {
            calc::TBasicColumn* column = row->GetColumn(c);
            if (!column || column == result || column->GetName() != methods[i])
                continue;
            if (quarn::IsNoValueDouble(column->GetFloat()))
                continue;
            // A position the object does not offer, or an index the result
            // column refuses (it keeps its previous choice then): nothing
            // was chosen, and nothing is written.
            const int methodIndex = select->GetMethodIndexOfItem(i);
            if (quarn::IsNoValue(methodIndex) || methodIndex < 0)
                return false;
            result->SetSelectedIndex(methodIndex);
            if (result->GetSelectCol() != methodIndex)
                return false;
            if (grid && gridCol >= 0)
                grid->SetCells(gridCol, gridRow, methods[i]);
            return true;
        }
    }
    return false;
}

// --- lookups ----------------------------------------------------------------

int32_t TCalcFormUtilBase::RowToDataIndex(calc::TBasicCalcObject* object, TAdvStringGrid* grid, int gridRow)
{
    if (!object || !grid)
        return quarn::NoValueInt;
    // With two fixed rows, grid row 5 is data row 3; grid row 1 gives -1 and so the no-value
    // integer.
    const int i = gridRow - grid->FixedRows();
    if (i >= 0 && i < object->GetDataCount())
        return i;
    return quarn::NoValueInt;
}

calc::TBasicCalcData* TCalcFormUtilBase::GetData(int index) const
{
    // Going through GetCurrentObject repeats the check against the sheet on each call, so a lookup
    // after the sheet was dropped gives null.
    calc::TBasicCalcObject* object = GetCurrentObject();
    if (!object || index < 0 || index >= object->GetDataCount())
        return nullptr;
    return object->GetData(index);
}

calc::TBasicLayerCalcData* TCalcFormUtilBase::GetLayerData(int index) const
{
    return dynamic_cast<calc::TBasicLayerCalcData*>(GetData(index));
}

calc::TBasicColumn* TCalcFormUtilBase::GetColumnOfData(calc::TBasicCalcData* row, int index)
{
    if (!row || index < 0 || index >= row->GetColumnCount())
        return nullptr;
    return row->GetColumn(index);
}

calc::TBasicColumn* TCalcFormUtilBase::GetColumn(int rowIndex, int columnIndex) const
{
    return GetColumnOfData(GetData(rowIndex), columnIndex);
}

calc::TBasicByUserColumn* TCalcFormUtilBase::GetUserColumn(calc::TBasicCalcData* row) const
{
    // SelectGroup clears this index, so the result is null until SetColumnIndices has run for the
    // new object.
    if (!row || quarn::IsNoValue(userColumnIndex_))
        return nullptr;
    return dynamic_cast<calc::TBasicByUserColumn*>(GetColumnOfData(row, userColumnIndex_));
}

calc::TBasicByUserColumn* TCalcFormUtilBase::GetUserColumnOfRow(int rowIndex) const
{
    return GetUserColumn(GetData(rowIndex));
}

int32_t TCalcFormUtilBase::FindColumnIndex(const QString& name) const
{
    calc::TBasicCalcObject* object = GetCurrentObject();
    if (!object)
        return quarn::NoValueInt;
    const int32_t index = object->IndexOfColumnName(name);
    // A negative position becomes the no-value integer, which is what SetColumnText and
    // GetUserColumn test for.
    return index < 0 ? quarn::NoValueInt : index;
}

// Looks the names up in the current object, so call it after SelectGroup or from its callback. A
// name that is not found leaves that index without a value.
void TCalcFormUtilBase::SetColumnIndices(const QString& userColumnName, const QString& resultColumnName)
{
    userColumnIndex_ = FindColumnIndex(userColumnName);
    resultColumnIndex_ = FindColumnIndex(resultColumnName);
}

// --- captions ---------------------------------------------------------------

QString TCalcFormUtilBase::MakeCaption(const QString& a, const QString& b, const QString& c)
{
    // "X", "Y" and "Z" give "X(Y)Z". The parentheses stay when b is empty: "X()Z".
    return a + QLatin1Char('(') + b + QLatin1Char(')') + c;
}

QString TCalcFormUtilBase::MakeLayerCaption(const QString& a, const QString& b, const QString& c)
{
    // The prefix goes in front of c, after the closing parenthesis: "X(Y)層別Z".
    return MakeCaption(a, b, QStringLiteral("層別") + c);
}
