// The summary page "総括表" and the N-value page "代表N値" of the
// deformation-modulus windows.

#include "windows/calc/Deformationmodulusdlg.h"

#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"
#include "calc/Calcmanager.h"
#include "calc/Deformationmoduluscalcbase.h"
#include "calc/Deformationmoduluscalccolumn.h"
#include "calc/Deformationmoduluscalce0.h"
#include "calc/Findrepresentivenvaluecalc.h"
#include "calc/Representivenvalue.h"
#include "calc/Sourcesheet.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Layer.h"
#include "document/Valueformat.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numformat.h"
#include "windows/calc/Deformationmodulusutil.h"

using calc::deformation_modulus::ecSoilType;

namespace {

// Only an E0 object under the road bridge or railroad standard has conversion factors. The two
// captions are written just in those cases; on false they keep what the caller passed.
// BuildSummaryHeader relies on the result to know whether two more columns precede the remark.
bool hasFactors(calc::TBasicCalcObject* object, QString& first, QString& second)
{
    auto* e0 = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(object);
    if (!e0)
        return false;
    switch (e0->GetCompliantStandard()) {
    case ecCompliantStandard::road_bridge:
        first = QStringLiteral("地震時以外");
        second = QStringLiteral("地震時");
        return true;
    case ecCompliantStandard::railroad:
        first = QStringLiteral("永久作用検討時");
        second = QStringLiteral("その他");
        return true;
    default:
        return false;
    }
}

QString compact(double value)
{
    // A missing or non-finite number becomes a blank cell instead of a printed placeholder.
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value))
        return QString();
    return quarn::FormatFloatDecimals(value, -1, true);
}

} // namespace

// --- summary -----------------------------------------------------------------------

QString TDeformationModulusDialogBase::MakeSummaryTitle() const
{
    return TCalcFormUtilBase::JoinText(Traits().quantity, QStringLiteral("総括表"));
}

QStringList TDeformationModulusDialogBase::SelectionChoices() const
{
    // Returns a copy of the list that also feeds the combo box of the selection column.
    return *choiceList_;
}

// Finds out which grid column holds what for the current object. Columns are looked up here and
// kept in members, because their positions depend on the methods of the kind and on the standard;
// the row and event methods use these members and never fixed numbers.
void TDeformationModulusDialogBase::BuildSummaryHeader()
{
    auto* object = dynamic_cast<calc::TSelectCalcObject*>(GetCurrentObject());
    // Reset before the early return, so that without a selectable object no position from the
    // previous one survives. A value of -1 means the column does not exist.
    SummarySelectCol = SummaryResultCol = SummaryAlpha1Col = SummaryAlpha2Col = SummaryCommentCol = -1;
    summaryLines_.clear();
    summaryMethods_.clear();
    if (!object)
        return;
    QStringList headers{QString(), QStringLiteral("層名"), QStringLiteral("記号")};
    std::vector<int> lines;
    // Columns 0 to 2 are taken by the three headers above, so the methods start at 3.
    // BuildMethodGrid may move both bounds, and MakeMethodHeader then receives them.
    int first = 3;
    int last = 3;
    object->BuildMethodGrid(*choiceList_, headers, lines, first, last);
    // Entry i of summaryMethods_ has to belong to entry i of the line list, since SetSummaryRow
    // walks the two in parallel.
    object->FillMethodItem(summaryMethods_);
    summaryLines_ = lines;
    QString situation1;
    QString situation2;
    const bool factors = hasFactors(object, situation1, situation2);
    // The index list: one entry per method of the kind, then 選択, 採用値,
    // the two factors where they apply and 備考.
    const int methods = static_cast<int>(summaryMethods_.size());
    // An index outside the list gives -1, the same mark as a missing column. With five methods,
    // the selection is entry 5 and the adopted value entry 6; the remark is entry 9 when the
    // factors fill 7 and 8, and entry 7 when they don't apply.
    auto at = [&](int i) { return i >= 0 && i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)] : -1; };
    SummarySelectCol = at(methods);
    SummaryResultCol = at(methods + 1);
    if (factors) {
        SummaryAlpha1Col = at(methods + 2);
        SummaryAlpha2Col = at(methods + 3);
        SummaryCommentCol = at(methods + 4);
    } else {
        SummaryCommentCol = at(methods + 2);
    }
    // One data row is enough while the header is made; ShowSummary sets the real number of rows
    // afterwards.
    SummarySheet->SetRowCount(SummarySheet->FixedRows() + 1);
    const QString title = QStringLiteral("変形係数") + GetCurrentOptions().GetDeformationModulusUnitText();
    TCalcFormUtilBase::MakeMethodHeader(SummarySheet, headers, first, last, title);
    // The two factor columns share one title in header row 0 and carry their own situation in row
    // 1. Both cells are split first, so that a merge already present there cannot overlap the new
    // one, and the right-hand text is emptied because the merged cell shows the left one.
    if (SummaryAlpha1Col > 0 && SummaryAlpha2Col > 0) {
        SummarySheet->SplitCells(SummaryAlpha1Col, 0);
        SummarySheet->SplitCells(SummaryAlpha2Col, 0);
        SummarySheet->SetCells(SummaryAlpha2Col, 0, QString());
        SummarySheet->MergeCells(SummaryAlpha1Col, 0, 2, 1);
        SummarySheet->SetCells(SummaryAlpha1Col, 0, QStringLiteral("換算係数α"));
        SummarySheet->SetCells(SummaryAlpha1Col, 1, situation1);
        SummarySheet->SetCells(SummaryAlpha2Col, 1, situation2);
    }
}

void TDeformationModulusDialogBase::ShowSummary()
{
    if (!SummarySheet)
        return;
    // Has to run before any row is written, because SetSummaryRow takes its column positions from
    // the members set here.
    BuildSummaryHeader();
    calc::TBasicCalcObject* object = GetCurrentObject();
    if (!object)
        return;
    const int n = object->GetDataCount();
    // With no data the grid still keeps one row below the header.
    SummarySheet->SetRowCount(SummarySheet->FixedRows() + (n > 0 ? n : 1));
    for (int i = 0; i < n; ++i)
        SetSummaryRow(i, SummarySheet->FixedRows() + i);
    // Widths are fitted last, when the texts they depend on are in place.
    SummarySheet->AutoSizeColumns(true, 4);
}

// Fills one grid row from the data at the given index. Cells are written only where the kind has
// the column and the row has the method; the others are left as they are.
void TDeformationModulusDialogBase::SetSummaryRow(int index, int gridRow)
{
    calc::TBasicDeformationModulusCalcData* row = GetCalcData(index);
    if (!row)
        return;
    TLayer* layer = row->GetLayer();
    SummarySheet->SetCells(1, gridRow, layer ? layer->GetName() : QString());
    SummarySheet->SetCells(2, gridRow, layer ? layer->GetSymbol() : QString());
    // summaryLines_ is longer than the method list, as it also covers the selection, adopted
    // value, factors and remark. Stopping at the method count keeps those out of this loop.
    for (int m = 0; m < summaryMethods_.size() && m < static_cast<int>(summaryLines_.size()); ++m) {
        const int gridCol = summaryLines_[static_cast<size_t>(m)];
        if (gridCol < 0)
            continue;
        // The user column has its index from the window's utility; other methods are looked up by
        // name in the row itself, and a row without the method is skipped.
        const int32_t columnIndex = summaryMethods_[m] == Traits().userColumnName
                                        ? DeformationUtil()->GetUserColumnIndex()
                                        : row->IndexOfColumn(summaryMethods_[m]);
        if (columnIndex < 0)
            continue;
        DeformationUtil()->SetColumnText(SummarySheet, gridCol, gridRow, row, columnIndex);
    }
    if (SummaryResultCol >= 0)
        SummarySheet->SetCells(SummaryResultCol, gridRow, row->GetResultText());
    TDeformationModulusCalcFormUtilBase::SetFactorColumnText(SummarySheet, SummaryAlpha1Col, gridRow, row,
                                                             MethodColumnIndex(QStringLiteral("換算係数α1")));
    TDeformationModulusCalcFormUtilBase::SetFactorColumnText(SummarySheet, SummaryAlpha2Col, gridRow, row,
                                                             MethodColumnIndex(QStringLiteral("換算係数α2")));
    if (SummarySelectCol >= 0) {
        // If the result column is of another type there is no selected method to name, and the
        // cell is blanked.
        auto* result = dynamic_cast<calc::deformation_modulus::TBasicResultColumn*>(row->GetResultColumn());
        SummarySheet->SetCells(SummarySelectCol, gridRow, result ? result->GetSelectedMethodName() : QString());
    }
    if (SummaryCommentCol >= 0)
        SummarySheet->SetCells(SummaryCommentCol, gridRow, row->GetComment());
}

void TDeformationModulusDialogBase::RefreshSummaryRows()
{
    // NoValueInt stands for "no row excepted", so the whole table is refreshed.
    RefreshSummaryRows(quarn::NoValueInt);
}

// Rewrites only the cells that an edit elsewhere can change: the user column, adopted value,
// factors, selection and remark. A row may take its value from another layer, so one edit can
// alter several rows. Layer names and the other method columns are not touched, and the grid is
// not resized.
void TDeformationModulusDialogBase::RefreshSummaryRows(int exceptedGridRow)
{
    calc::TBasicCalcObject* object = GetCurrentObject();
    if (!object || !SummarySheet)
        return;
    const int fixed = SummarySheet->FixedRows();
    // Gives -1 when this kind has no user column, and the check in the loop then leaves that cell
    // out.
    const int userIndex = static_cast<int>(summaryMethods_.indexOf(Traits().userColumnName));
    for (int i = 0; i < object->GetDataCount(); ++i) {
        const int gridRow = fixed + i;
        // The excepted row is the one being edited, which its caller updates itself. Data beyond
        // the current grid rows is skipped as well.
        if (gridRow == exceptedGridRow || gridRow >= SummarySheet->RowCount())
            continue;
        calc::TBasicDeformationModulusCalcData* row = GetCalcData(i);
        if (!row)
            continue;
        if (userIndex >= 0 && userIndex < static_cast<int>(summaryLines_.size()))
            DeformationUtil()->SetColumnText(SummarySheet, summaryLines_[static_cast<size_t>(userIndex)], gridRow, row,
                                             DeformationUtil()->GetUserColumnIndex());
        if (SummaryResultCol >= 0)
            SummarySheet->SetCells(SummaryResultCol, gridRow, row->GetResultText());
        TDeformationModulusCalcFormUtilBase::SetFactorColumnText(SummarySheet, SummaryAlpha1Col, gridRow, row,
                                                                 MethodColumnIndex(QStringLiteral("換算係数α1")));
        TDeformationModulusCalcFormUtilBase::SetFactorColumnText(SummarySheet, SummaryAlpha2Col, gridRow, row,
                                                                 MethodColumnIndex(QStringLiteral("換算係数α2")));
        if (SummarySelectCol >= 0) {
            auto* result = dynamic_cast<calc::deformation_modulus::TBasicResultColumn*>(row->GetResultColumn());
            SummarySheet->SetCells(SummarySelectCol, gridRow, result ? result->GetSelectedMethodName() : QString());
        }
        if (SummaryCommentCol >= 0)
            SummarySheet->SetCells(SummaryCommentCol, gridRow, row->GetComment());
    }
}

// The handlers read the column members when they are called, not when they are bound, so they stay
// right after BuildSummaryHeader moves the columns.
void TDeformationModulusDialogBase::BindSummaryEvents()
{
    TAdvStringGrid* grid = SummarySheet;
    grid->OnGetEditorType = [this](QObject*, int col, int, TEditorType& editor) {
        // The test for col >= 0 is needed because a missing column is -1 too, and a grid column of
        // -1 would otherwise match it.
        if (col >= 0 && col == SummarySelectCol)
            editor = edComboList;
        else if (col >= 0 && col == SummaryCommentCol)
            editor = edNormal;
        else
            editor = edNone;
    };
    grid->OnGetEditorProp = [this](QObject*, int col, int) {
        if (col >= 0 && col == SummarySelectCol)
            quarn::advstringgrid::SetEditComboItems(SummarySheet, choiceList_);
    };
    // The cells hold finished text, so the grid is told not to treat them as numbers and format
    // them again.
    grid->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    grid->OnComboChange = [this](QObject*, int col, int row, int item, const QString&) {
        quarn::platform::runGuarded([&] { SummaryComboChange(col, row, item); });
    };
    grid->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { SummaryCellValidate(col, row, value, valid); });
    };
}

// Turns the picked entry into an adopted method, then redraws this row and after it the rows that
// may depend on it.
void TDeformationModulusDialogBase::SummaryComboChange(int col, int gridRow, int item)
{
    if (col < 0 || col != SummarySelectCol)
        return;
    auto* object = dynamic_cast<calc::TSelectCalcObject*>(GetCurrentObject());
    // Grid rows include the header: with two fixed rows, grid row 4 is data row 2.
    calc::TBasicDeformationModulusCalcData* row = GetCalcData(gridRow - SummarySheet->FixedRows());
    if (!object || !row)
        return;
    // The position in the combo list is not the method index, so the object translates it. An
    // entry without a method leaves the adopted one unchanged.
    const int methodIndex = object->GetMethodIndexOfItem(item);
    if (quarn::IsNoValue(methodIndex) || methodIndex < 0)
        return;
    // Must come before the cells are rewritten, since the result and factor texts are read back
    // from the row.
    calc::deformation_modulus::SelectAdoptedMethod(row, methodIndex);
    if (SummaryResultCol >= 0)
        SummarySheet->SetCells(SummaryResultCol, gridRow, row->GetResultText());
    if (SummaryAlpha1Col > 0) {
        TDeformationModulusCalcFormUtilBase::SetFactorColumnText(SummarySheet, SummaryAlpha1Col, gridRow, row,
                                                                 MethodColumnIndex(QStringLiteral("換算係数α1")));
        TDeformationModulusCalcFormUtilBase::SetFactorColumnText(SummarySheet, SummaryAlpha2Col, gridRow, row,
                                                                 MethodColumnIndex(QStringLiteral("換算係数α2")));
    }
    // This row's result and factors are already up to date, so it is passed as the exception and
    // only the others are refreshed.
    RefreshSummaryRows(gridRow);
}

void TDeformationModulusDialogBase::SummaryCellValidate(int col, int gridRow, QString& value, bool& valid)
{
    // The trimmed text goes back to the grid through the reference, so the cell shows what is
    // stored. Any remark is accepted, and edits in other columns store nothing.
    value = value.trimmed();
    valid = true;
    if (col < 0 || col != SummaryCommentCol)
        return;
    calc::deformation_modulus::SetRowRemark(GetCalcData(gridRow - SummarySheet->FixedRows()), value);
}

// --- N value ---------------------------------------------------------------------------

void TDeformationModulusDialogBase::ShowNValueSheet()
{
    if (!NValueSheet || !GetCurrentObject())
        return;
    // The flag selects between a sheet of nine columns and one of seven. The event methods below
    // address columns by number, so a change to either header list has to be repeated in them.
    const bool ed = Traits().ed;
    *soilList_ = Traits().soilChoices;
    // Rows without an N-value column are skipped further down, so texts of the former content
    // would stay in them if they were not cleared here.
    NValueSheet->ClearNormalCells();
    // The moduli are shown in the display unit, which their headers name.
    const QString unit = QLatin1Char('(') + GetCurrentOptions().GetDeformationModulusUnitText() + QLatin1Char(')');
    // In the nine-column sheet the editable cells are the factor in 6 and the remark in 8. In the
    // seven-column sheet they are the soil type in 3 and the remark in 6.
    const QStringList headers = ed ? QStringList{QString(),
                                                 QStringLiteral("層名"),
                                                 QStringLiteral("記号"),
                                                 QStringLiteral("代表N値"),
                                                 QStringLiteral("変形係数En") + unit,
                                                 QStringLiteral("地盤修正係数"),
                                                 QStringLiteral("地盤調査係数"),
                                                 QStringLiteral("変形係数Ed") + unit,
                                                 QStringLiteral("備考")}
                                   : QStringList{QString(),
                                                 QStringLiteral("層名"),
                                                 QStringLiteral("記号"),
                                                 QStringLiteral("土質・岩盤"),
                                                 QStringLiteral("代表N値"),
                                                 QStringLiteral("変形係数") + unit,
                                                 QStringLiteral("備考")};
    NValueSheet->SetColCount(static_cast<int>(headers.size()));
    for (int c = 0; c < headers.size(); ++c)
        NValueSheet->SetCells(c, 0, headers[c]);
    calc::TBasicCalcObject* object = GetCurrentObject();
    const int n = object->GetDataCount();
    NValueSheet->SetRowCount(NValueSheet->FixedRows() + (n > 0 ? n : 1));
    // Empties the first data row, which is the one that remains when the object has no data.
    for (int c = 0; c < NValueSheet->ColCount(); ++c)
        NValueSheet->SetCells(c, NValueSheet->FixedRows(), QString());
    // E shows the N values by the N-value sheet's own accuracy.
    int32_t nAccuracy = 8;
    // The default of 8 stays in use when no N-value sheet is found or the sheet found has no
    // accuracy of its own.
    if (Traits().e)
        if (auto* nsheet =
                dynamic_cast<calc::TAccuracyCalc*>(calc::FindRepresentiveNValueCalc(GetCurrentCalcManager(), 1)))
            nAccuracy = static_cast<int32_t>(nsheet->GetAccuracy());
    for (int i = 0; i < n; ++i) {
        const int g = NValueSheet->FixedRows() + i;
        calc::TBasicDeformationModulusCalcData* row = GetCalcData(i);
        calc::deformation_modulus::TByNValueColumn* column = GetNValueColumn(row);
        if (!row || !column)
            continue;
        TLayer* layer = row->GetLayer();
        NValueSheet->SetCells(1, g, layer ? layer->GetName() : QString());
        NValueSheet->SetCells(2, g, layer ? layer->GetSymbol() : QString());
        if (ed) {
            NValueSheet->SetCells(3, g, calc::SourceCellText(1, row, column->GetNValueText()));
            NValueSheet->SetCells(4, g, column->GetExText());
            NValueSheet->SetCells(5, g, compact(column->GetFactor()));
            NValueSheet->SetCells(6, g, compact(column->GetGamma()));
            NValueSheet->SetCells(7, g, column->GetValueText());
            NValueSheet->SetCells(8, g, column->GetComment());
        } else {
            NValueSheet->SetCells(3, g, calc::deformation_modulus::SoilTypeText(row->GetSoilType()));
            // Here the number itself is formatted with the accuracy found above, and a missing one
            // gives an empty text. The other windows take the text the column has already
            // prepared.
            if (Traits().e) {
                const double nValue = column->GetNValue();
                NValueSheet->SetCells(
                    4, g,
                    calc::SourceCellText(
                        1, row, quarn::IsNoValueDouble(nValue) ? QString() : FormatFixedByOption(nValue, nAccuracy)));
            } else {
                NValueSheet->SetCells(4, g, calc::SourceCellText(1, row, column->GetNValueText()));
            }
            NValueSheet->SetCells(5, g, column->GetValueText());
            NValueSheet->SetCells(6, g, column->GetComment());
        }
    }
    NValueSheet->AutoSizeColumns(true, 4);
}

void TDeformationModulusDialogBase::BindNValueEvents()
{
    TAdvStringGrid* grid = NValueSheet;
    grid->OnGetEditorType = [this](QObject*, int col, int, TEditorType& editor) {
        // Column 6 is a number in one layout and free text in the other, so the layout has to be
        // tested before the column.
        if (Traits().ed)
            editor = col == 6 ? edPositiveFloat : col == 8 ? edNormal : edNone;
        else
            editor = col == 3 ? edComboList : col == 6 ? edNormal : edNone;
    };
    grid->OnGetEditorProp = [this](QObject*, int col, int) {
        // Only the seven-column sheet has a soil type to choose; its list is refilled from the
        // traits each time ShowNValueSheet runs.
        if (!Traits().ed && col == 3)
            quarn::advstringgrid::SetEditComboItems(NValueSheet, soilList_);
    };
    grid->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    // Marks the factor column alone. The background is judged from the factor held by the column
    // each time the cell is drawn: white within the range, the other colour outside it.
    grid->OnGetCellColor = [this](QObject*, int col, int row, int, int& background, int&) {
        if (!Traits().ed || col != 6)
            return;
        calc::deformation_modulus::TByNValueColumn* column =
            GetNValueColumn(GetCalcData(row - NValueSheet->FixedRows()));
        if (column)
            background = column->IsGammaInRange(column->GetGamma()) ? 0xFFFFFF : 0x0000FF;
    };
    grid->OnComboChange = [this](QObject*, int col, int row, int, const QString& text) {
        quarn::platform::runGuarded([&] { NValueComboChange(col, row, text); });
    };
    grid->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { NValueCellValidate(col, row, value, valid); });
    };
}

// Stores the soil type chosen by its caption, then brings the N-value modulus and its cell up to
// date.
void TDeformationModulusDialogBase::NValueComboChange(int col, int gridRow, const QString& text)
{
    if (Traits().ed || col != 3)
        return;
    calc::TBasicDeformationModulusCalcData* row = GetCalcData(gridRow - NValueSheet->FixedRows());
    if (!row)
        return;
    // The landed setter recalculates the row and announces once when the
    // type changed; the same type changes nothing.
    row->SetSoilType(calc::deformation_modulus::SoilTypeFromText(text));
    calc::deformation_modulus::TByNValueColumn* column = GetNValueColumn(row);
    if (!column)
        return;
    // Taken after the soil type is set, so the comparison shows only what the forced calculation
    // adds. If the setter has already brought the column up to date, both values agree and no
    // second announcement is made.
    const double before = column->GetFloat();
    column->EnsureCalculated(true);
    const double after = column->GetFloat();
    // Two missing results count as unchanged on their own test, without relying on how the
    // no-value number compares with itself.
    if (!(before == after || (quarn::IsNoValueDouble(before) && quarn::IsNoValueDouble(after))))
        row->RecalculateAndNotify();
    // The modulus is column 5 in the seven-column sheet, the only layout that reaches this point.
    NValueSheet->SetCells(5, gridRow, column->GetValueText());
}

// Handles the two typed cells of the sheet, the remark and the correction factor. Other columns
// are accepted and store nothing.
void TDeformationModulusDialogBase::NValueCellValidate(int col, int gridRow, QString& value, bool& valid)
{
    valid = true;
    calc::TBasicDeformationModulusCalcData* row = GetCalcData(gridRow - NValueSheet->FixedRows());
    calc::deformation_modulus::TByNValueColumn* column = GetNValueColumn(row);
    // Without an N-value column there is nowhere to store the input, so the text is left as valid.
    if (!column)
        return;
    // The remark is dealt with first and returns. In the seven-column sheet it sits in column 6,
    // the number the factor has in the other layout.
    const int commentCol = Traits().ed ? 8 : 6;
    if (col == commentCol) {
        column->SetComment(value.trimmed());
        return;
    }
    if (Traits().ed && col == 6) {
        const double gamma = TextToValue(value);
        valid = column->IsGammaInRange(gamma);
        // SetGamma recomputes column and row and announces once, so the
        // summary's adopted value follows the factor.
        column->SetGamma(gamma);
        column->EnsureCalculated(true);
        row->RecalculateAndNotify();
        // The modulus in column 7 depends on the factor, and since the sheet is not rebuilt after
        // an edit, its cell is rewritten here.
        NValueSheet->SetCells(7, gridRow, column->GetValueText());
    }
}
