// The test pages of the deformation-modulus windows: plate loading, borehole
// loading, uniaxial and triaxial compression (one layer at a time, one line
// per source of the layer's method column) and the shear-wave velocity page.
//
// Showing never stores: the page's own writes into its header edits are made
// under its filling flag and the edits pass on only user signals
// (textEdited, clicked), so that showing a layer cannot write the previous
// layer's γ or remark into the shown one. Every store goes through the
// model's setters, which recalculate column and row and announce once.

#include "windows/calc/Deformationmodulusdlg.h"

#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"
#include "calc/Deformationmoduluscalcbase.h"
#include "calc/Deformationmoduluscalccolumn.h"
#include "calc/Deformationmoduluscalcps.h"
#include "calc/Representivepscalc.h"
#include "calc/Sourcesheet.h"
#include "calc/Unitvolumeweight.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Layer.h"
#include "document/Site.h"
#include "document/Valueformat.h"
#include "foundation/Idmanager.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Peutil.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Plateloadingtest.h"
#include "organize/Poreloadingtest.h"
#include "organize/Testdata.h"
#include "platform/widgets/Filledtabbar.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numformat.h"
#include "values/Numtext.h"
#include "windows/calc/Deformationmodulusutil.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace calc::deformation_modulus;

namespace {

QString compact(double value)
{
    // A missing or non-finite number becomes empty text, so a header field or cell stays blank
    // instead of showing a marker or "nan".
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value))
        return QString();
    return quarn::FormatFloatDecimals(value, -1, true);
}

// Es shows Eps with two significant digits in the display unit (e_ps is
// held in kN/㎡, like every modulus).
QString FormatEps(double eps)
{
    if (quarn::IsNoValueDouble(eps) || !std::isfinite(eps))
        return QString();
    return FormatByPattern(eps, 8);
}

// A depth value of a test row in the depth's own text ("3.00"), as the test
// lists show it; the stored value's text carries all five decimals.
QString depthValueText(const organize::TBasicData& data, int index)
{
    // An empty value gives empty text, and the callers join the parts regardless: a top of 3.00
    // with no bottom reads "3.00～".
    const quarn::TValiant value = data.GetValue(index);
    return value.IsEmpty() ? QString() : value.ToDepth().GetText();
}

QString siteName(TSite* site)
{
    return site ? site->GetName() : QString();
}

const QStringList& listHeaders()
{
    // Built once and shared by the test pages. The order is fixed by code elsewhere: column 4 is
    // the reject check box in the editor, the change handler and printing, and column 5 is the
    // editable remark. ShowLayer rewrites the heading of column 3 with the unit.
    static const QStringList headers{QString(),
                                     QStringLiteral("地点・孔番"),
                                     QStringLiteral("深度"),
                                     QStringLiteral("変形係数"),
                                     QStringLiteral("棄却"),
                                     QStringLiteral("備考")};
    return headers;
}

} // namespace

// Builds one test page and records its widgets in layerPages_, where the other methods find them
// by kind. Only Ed pages get a factor and a γ field, and an average appears on Ed pages and on the
// E0 plate page; elsewhere those pointers are tested for null before use. The last four parameters
// are outputs: the tab bar is the same one for every page, and gamma is null outside Ed.
QWidget* TDeformationModulusDialogBase::MakeLayerPage(ecDeformationPage kind, QTabBar*& tabs, TAdvStringGrid*& grid,
                                                      QLineEdit*& gamma, QLabel*& represent)
{
    TLayerPage& page = layerPages_[kind];
    const bool ed = traits_.ed;
    // Any kind other than plate, pore or uniaxial is treated as triaxial, here and in the similar
    // choices below. A new kind of test page needs its own branch in each of them.
    const char* prefix = kind == ecDeformationPage::plate      ? "Plate"
                         : kind == ecDeformationPage::pore     ? "Pore"
                         : kind == ecDeformationPage::uniaxial ? "Uniaxial"
                                                               : "Triaxial";
    const QString p = QString::fromLatin1(prefix);
    page.phrase = kind == ecDeformationPage::plate      ? QStringLiteral("平板載荷試験による")
                  : kind == ecDeformationPage::pore     ? QStringLiteral("孔内載荷試験による")
                  : kind == ecDeformationPage::uniaxial ? QStringLiteral("一軸圧縮試験による")
                                                        : QStringLiteral("三軸圧縮試験による");
    auto* widget = new QWidget;
    widget->setObjectName(kind == ecDeformationPage::plate      ? QStringLiteral("CalcByPlateLoadingTab")
                          : kind == ecDeformationPage::pore     ? QStringLiteral("CalcByPoreLoadingTab")
                          : kind == ecDeformationPage::uniaxial ? QStringLiteral("CalcByUniaxialCompressionTab")
                                                                : QStringLiteral("CalcByTriaxialCompressionTab"));
    page.page = widget;
    page.barName = p + QStringLiteral("LayerTabs");
    auto* header = new QWidget(widget);
    header->setObjectName(p + QStringLiteral("HeaderPanel"));
    auto* line1 = new QHBoxLayout;
    auto* line2 = new QHBoxLayout;
    // The widgets have no parent yet. They get one when their line is added to the header's
    // layout.
    auto add = [](QHBoxLayout* line, const QString& caption, QWidget* w) {
        line->addWidget(new QLabel(caption));
        line->addWidget(w);
    };
    page.represent = new QLabel;
    page.represent->setObjectName(p + QStringLiteral("RepValueEdit"));
    page.represent->setMinimumWidth(60);
    page.comment = new QLineEdit;
    page.comment->setObjectName(p + QStringLiteral("CommentEdit"));
    if (ed) {
        page.factor = new QLabel(QStringLiteral("1.0"));
        page.factor->setObjectName(p + QStringLiteral("RhoGEEdit"));
        page.gamma = new QLineEdit(QStringLiteral("1.3"));
        page.gamma->setObjectName(p + QStringLiteral("GammaGEEdit"));
        page.gamma->setAlignment(Qt::AlignCenter);
        page.gamma->setFixedWidth(60);
        page.average = new QLabel;
        page.average->setObjectName(p + QStringLiteral("EpEdit"));
        page.average->setMinimumWidth(60);
        add(line1, QStringLiteral("地盤修正係数"), page.factor);
        add(line1, QStringLiteral("地盤調査係数"), page.gamma);
        if (kind == ecDeformationPage::plate) {
            page.newLoad = new QRadioButton(QStringLiteral("新規載荷時"));
            page.newLoad->setObjectName(QStringLiteral("NewLoadRadio"));
            page.repetition = new QRadioButton(QStringLiteral("繰返し載荷時"));
            page.repetition->setObjectName(QStringLiteral("RepetitionLoadsRadio"));
            // New loading goes with the 1.3 the γ field starts with, the same pair
            // PlateLoadingKindClick sets. setChecked does not emit clicked, so a choice made by
            // code stores nothing.
            page.newLoad->setChecked(true);
            auto* group = new QButtonGroup(widget);
            group->addButton(page.newLoad);
            group->addButton(page.repetition);
            line1->addWidget(page.newLoad);
            line1->addWidget(page.repetition);
            connect(page.newLoad, &QRadioButton::clicked, this, Guarded([this] { PlateLoadingKindClick(false); }));
            connect(page.repetition, &QRadioButton::clicked, this, Guarded([this] { PlateLoadingKindClick(true); }));
        }
        add(line1, QStringLiteral("平均値"), page.average);
        add(line1, QStringLiteral("代表値"), page.represent);
        line1->addStretch(1);
        add(line2, QStringLiteral("備考"), page.comment);
        connect(page.gamma, &QLineEdit::textEdited, this, Guarded([this, kind] { LayerGammaEdited(kind); }));
        // Also stores γ when the field is left or Enter is pressed. Unlike textEdited, this signal
        // can come without a change by the user, for instance when the focus moves while the page
        // is being filled, hence the test of the flag.
        connect(page.gamma, &QLineEdit::editingFinished, this, Guarded([this, kind] {
                    if (!LayerPage(kind).filling)
                        LayerGammaEdited(kind);
                }));
    } else {
        add(line1, QStringLiteral("代表値"), page.represent);
        if (traits_.e0 && kind == ecDeformationPage::plate) {
            page.average = new QLabel;
            page.average->setObjectName(QStringLiteral("PlateEpValueEdit"));
            page.average->setMinimumWidth(60);
            add(line1, QStringLiteral("平均値"), page.average);
        }
        add(line1, QStringLiteral("備考"), page.comment);
    }
    connect(page.comment, &QLineEdit::textEdited, this, Guarded([this, kind] { LayerCommentEdited(kind); }));
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(3, 3, 3, 3);
    headerLayout->addLayout(line1);
    // Only Ed puts the remark on a second line. Otherwise line2 was never added to a parent
    // layout, so nothing else would free it.
    if (line2->count() > 0)
        headerLayout->addLayout(line2);
    else
        delete line2;
    page.grid = NewGrid(widget);
    page.grid->setObjectName(kind == ecDeformationPage::plate      ? QStringLiteral("PlateLoadingSheet")
                             : kind == ecDeformationPage::pore     ? QStringLiteral("PoreLoadingSheet")
                             : kind == ecDeformationPage::uniaxial ? QStringLiteral("UniaxialSheet")
                                                                   : QStringLiteral("TriaxialSheet"));
    page.grid->SetColCount(6);
    // The heading and one blank line, the same shape ShowLayer gives a layer without sources.
    page.grid->SetRowCount(2);
    page.grid->SetFixedRows(1);
    page.grid->SetFixedCols(1);
    page.grid->SetColWidths(0, 20);
    for (int c = 0; c < 6; ++c)
        page.grid->SetCells(c, 0, listHeaders()[c]);
    page.layout = new QVBoxLayout(widget);
    page.layout->setContentsMargins(0, 0, 0, 0);
    page.layout->addWidget(header);
    page.layout->addWidget(page.grid, 1);
    if (!LayerTabs) {
        // The first test page gets the bar; the others take it when shown.
        LayerTabs = new quarn::platform::TFilledTabBar(widget);
        LayerTabs->setObjectName(page.barName);
        LayerTabs->setExpanding(false);
        page.layout->insertWidget(0, LayerTabs);
        layerTabsPage_ = kind;
        // A click or key on the bar acts on the page it sits on only.
        connect(LayerTabs, &QTabBar::currentChanged, this, Guarded([this] {
                    // The owner is read when the signal arrives. This connection is made once, for
                    // the first page built, and the bar moves later, so a captured kind would keep
                    // pointing at that first page.
                    const ecDeformationPage owner = layerTabsPage_;
                    if (!LayerPage(owner).filling)
                        ShowLayer(owner, LayerTabs->currentIndex());
                }));
    }
    // Needs page.grid, so it has to follow the creation of the grid above.
    BindLayerPageEvents(kind);
    tabs = LayerTabs;
    grid = page.grid;
    gamma = page.gamma;
    represent = page.represent;
    return widget;
}

TDeformationModulusDialogBase::TLayerPage& TDeformationModulusDialogBase::LayerPage(ecDeformationPage page)
{
    return layerPages_[page];
}

const TDeformationModulusDialogBase::TLayerPage& TDeformationModulusDialogBase::LayerPage(ecDeformationPage page) const
{
    // at() throws when there is no entry for the page, so the titles and printing, which read
    // through this overload, need MakeLayerPage to have run for that kind.
    return layerPages_.at(page);
}

calc::TBasicDeformationModulusCalcData* TDeformationModulusDialogBase::LayerTabRow(ecDeformationPage, int tab) const
{
    // Tab index and data index are the same number, because ShowLayerPage adds one tab per data
    // entry in order. An empty bar reports -1, which gives null here and an empty page in
    // ShowLayer.
    return tab < 0 ? nullptr : GetCalcData(tab);
}

TBasicSourceListColumn* TDeformationModulusDialogBase::LayerColumn(ecDeformationPage page,
                                                                   calc::TBasicCalcData* row) const
{
    // Pages that do not list one layer's tests have no such column. The callers treat null as
    // nothing to show or store.
    switch (page) {
    case ecDeformationPage::plate:
        return GetPlateLoadingColumn(row);
    case ecDeformationPage::pore:
        return GetPoreLoadingColumn(row);
    case ecDeformationPage::uniaxial:
        return GetUniaxialColumn(row);
    case ecDeformationPage::triaxial:
        return GetTriaxialColumn(row);
    default:
        return nullptr;
    }
}

// Puts the one shared tab bar at the top of another page. ShowLayerPage calls it with the bar's
// signals blocked and then fills in the new page's tabs, since the bar still carries those of the
// page it left.
void TDeformationModulusDialogBase::MoveLayerTabsTo(ecDeformationPage kind)
{
    if (layerTabsPage_ == kind)
        return;
    TLayerPage& page = LayerPage(kind);
    // Asked before the move, because a widget loses the keyboard focus when it is hidden by
    // reparenting. Without this, someone stepping through pages by keyboard would be thrown off
    // the bar.
    const bool hadFocus = LayerTabs->hasFocus();
    LayerPage(layerTabsPage_).layout->removeWidget(LayerTabs);
    // A new parent hides the bar; it is shown again on its new page.
    LayerTabs->setParent(page.page);
    page.layout->insertWidget(0, LayerTabs);
    LayerTabs->setObjectName(page.barName);
    layerTabsPage_ = kind;
    LayerTabs->show();
    if (hadFocus)
        LayerTabs->setFocus();
}

// Rebuilds the tabs from the current object and returns to the layer this page showed last. The
// layer is found by name, not by index, so it is still found after layers were added or removed:
// with A, B, C and B remembered, deleting A leaves B at index 0, and that tab is selected.
void TDeformationModulusDialogBase::ShowLayerPage(ecDeformationPage kind)
{
    calc::TBasicCalcObject* object = GetCurrentObject();
    if (!object)
        return;
    TLayerPage& page = LayerPage(kind);
    // The page's own layer, not the one another page showed last.
    const QString remembered = page.shownName;
    // The first layer is the fallback when nothing is remembered or the name is gone.
    int selected = 0;
    {
        page.filling = true;
        // Replacing the tabs and setting the index would emit currentChanged for states in
        // between. The blocker ends with this scope, and the page is then filled by the one
        // explicit ShowLayer call below.
        const QSignalBlocker block(LayerTabs);
        MoveLayerTabsTo(kind);
        QStringList names;
        for (int i = 0; i < object->GetDataCount(); ++i) {
            // An entry that is not a layer row still gets a tab, with an empty name. Skipping it
            // would shift the later tabs away from their data indices.
            auto* row = dynamic_cast<calc::TBasicLayerCalcData*>(object->GetData(i));
            const QString name = row ? row->GetLayerName() : QString();
            names.append(name);
            // The later of two layers of the same name wins.
            if (!remembered.isEmpty() && name == remembered)
                selected = i;
        }
        LayerTabs->SetTabs(names);
        if (LayerTabs->count() > 0)
            LayerTabs->setCurrentIndex(selected);
        page.filling = false;
    }
    // Called even when the bar is empty: the index is then -1, and ShowLayer clears the page.
    ShowLayer(kind, LayerTabs->currentIndex());
}

// Refreshes the calculated texts and the remark after a fill or an edit. γ is left out on purpose
// of the callers: LayerGammaEdited comes here on every keystroke, and writing the field would
// replace the text being typed. ShowLayer and PlateLoadingKindClick write γ themselves.
void TDeformationModulusDialogBase::ShowLayerHeader(ecDeformationPage kind, TBasicSourceListColumn* column)
{
    TLayerPage& page = LayerPage(kind);
    // The old state is put back instead of false, because ShowLayer calls this in the middle of
    // its own filling and still has the grid and γ to write.
    const bool wasFilling = page.filling;
    page.filling = true;
    page.represent->setText(column ? column->GetValueText() : QString());
    if (page.average)
        page.average->setText(column ? column->GetExText() : QString());
    if (page.factor)
        page.factor->setText(column ? compact(column->GetFactor()) : QString());
    page.comment->setText(column ? column->GetComment() : QString());
    page.filling = wasFilling;
}

// Fills header and grid for one layer and makes it the target of later edits. Source i is shown in
// grid row FixedRows() + i, and the check box and remark handlers rely on that to get back to the
// source.
void TDeformationModulusDialogBase::ShowLayer(ecDeformationPage kind, int tab)
{
    TLayerPage& page = LayerPage(kind);
    if (!GetCurrentObject())
        return;
    page.filling = true;
    // Clears the flag on every way out, including the early return below and an exception. A flag
    // left set would make the page ignore all later edits.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{page.filling};
    // The edit handlers find their column through shownTab, while ShowLayerPage uses shownName to
    // find the layer again after the tabs are rebuilt. Both must change together.
    page.shownTab = tab;
    page.shownName = tab >= 0 && tab < LayerTabs->count() ? LayerTabs->tabText(tab) : QString();
    calc::TBasicDeformationModulusCalcData* row = LayerTabRow(kind, tab);
    TBasicSourceListColumn* column = LayerColumn(kind, row);
    ShowLayerHeader(kind, column);
    TAdvStringGrid* grid = page.grid;
    grid->ClearNormalCells();
    // The tests' moduli are shown in the display unit, which the header names.
    grid->SetCells(3, 0,
                   listHeaders()[3] + QLatin1Char('(') + GetCurrentOptions().GetDeformationModulusUnitText() +
                       QLatin1Char(')'));
    // Check boxes are taken off separately from the cell texts, and before the row count changes,
    // so that the loop covers the rows of the layer shown before.
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c)
            grid->RemoveCheckBox(c, r);
    if (!column) {
        // Without the layer's column: an empty header and one empty line,
        // never another layer's tests under this one's name.
        grid->SetRowCount(grid->FixedRows() + 1);
        grid->AutoSizeColumns(true, 4);
        return;
    }
    if (page.gamma) {
        // setText does not emit textEdited, so showing γ does not store it. The colour is set from
        // the column's own number, not from the text.
        page.gamma->setText(compact(column->GetGamma()));
        SetValueEditColor(page.gamma, column, column->GetGamma());
    }
    if (page.newLoad) {
        // Anything but repeated loading, including a column of another type, selects new loading.
        // The two buttons share a group, so checking one clears the other.
        auto* plate = dynamic_cast<TByPlateLoadingColumn*>(column);
        (plate && plate->GetMode() == ecPlateLoadingMode::repetition_loads ? page.repetition : page.newLoad)
            ->setChecked(true);
    }
    const int n = column->GetSourceCount();
    // Three sources give three lines under the heading; none still gives one blank line.
    grid->SetRowCount(grid->FixedRows() + (n > 0 ? n : 1));
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    // If the organized test is not found, the loop below is skipped: the lines stay, one per
    // source, but empty. The uniaxial page has no such condition.
    bool haveTest = true;
    if (kind == ecDeformationPage::plate)
        haveTest = FindPlateLoadingTest(tests, QStringLiteral("B1521")) != nullptr;
    else if (kind == ecDeformationPage::pore)
        haveTest = FindPoreLoadingTest(tests, QStringLiteral("B1531")) != nullptr;
    else if (kind == ecDeformationPage::triaxial)
        haveTest = FindTriaxialCompressionTest(tests, QStringLiteral("B0521")) != nullptr;
    int32_t rejectItem = quarn::NoValueInt;
    int32_t coefficientItem = quarn::NoValueInt;
    for (int i = 0; haveTest && i < n; ++i) {
        calc::TSourceData* source = column->GetSource(i);
        if (!source)
            continue;
        // A source that is null or cannot be resolved leaves its line blank instead of moving the
        // next ones up, which keeps row and source index in step.
        const int g = grid->FixedRows() + i;
        QString site;
        QString depth;
        double value = quarn::NoValueDouble;
        bool resolved = false;
        switch (kind) {
        case ecDeformationPage::plate: {
            auto* plate = static_cast<TByPlateLoadingColumn*>(column);
            organize::TBasicData* data = ResolvePlateLoadingData(source->GetSourceId());
            if (data) {
                resolved = true;
                // The value starts as "no value" and the line counts as resolved once the data is
                // found, so a test without a modulus still shows its site and depth.
                plate->GetSourceValue(*source, value);
                site = siteName(data->GetSite());
                depth = depthValueText(*data, 1) + QStringLiteral("～") + depthValueText(*data, 2);
            }
            break;
        }
        case ecDeformationPage::pore: {
            auto* pore = static_cast<TByPoreLoadingColumn*>(column);
            const bool ok = pore->GetSourceValue(*source, rejectItem, coefficientItem, value);
            organize::TBasicData* data = ResolvePoreLoadingData(source->GetSourceId());
            // Stricter than the plate case: the line is filled only when the value could be read
            // and the data was found.
            if (ok && data) {
                resolved = true;
                site = siteName(data->GetSite());
                depth = depthValueText(*data, 1);
            }
            break;
        }
        case ecDeformationPage::uniaxial: {
            if (TTestData* datum = ResolveUniaxialTestData(*source)) {
                resolved = true;
                site = siteName(datum->GetSite());
                // This page puts the sample's name in the depth column.
                depth = datum->GetSampleName();
                const quarn::TValiant& result = datum->GetResult();
                value = result.IsEmpty() ? quarn::NoValueDouble : result.ToDouble();
                // Scales the result to the kN/㎡ in which the moduli are held, so 2.5 becomes 2500.
                // The "no value" marker must not be scaled, or FormatModulus would no longer
                // receive the marker itself.
                if (!quarn::IsNoValueDouble(value))
                    value *= 1000.0;
            }
            break;
        }
        case ecDeformationPage::triaxial: {
            auto* triaxial = static_cast<TByTriaxialCompressionColumn*>(column);
            const std::vector<double>& values = triaxial->GetSourceValues();
            // A line beyond the per-source list has no value of its own:
            // an empty cell, not a made-up number.
            value = i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : quarn::NoValueDouble;
            // The number comes from the column's list by position, site and depth from the
            // referenced data. Without that data the line stays blank even if the list has a
            // number.
            if (organize::TBasicData* data = source->GetReferencedData()) {
                resolved = true;
                site = siteName(data->GetSite());
                depth = depthValueText(*data, 2) + QStringLiteral(" ～ ") + depthValueText(*data, 3);
            }
            break;
        }
        default:
            break;
        }
        if (!resolved)
            continue;
        grid->SetCells(1, g, site);
        grid->SetCells(2, g, depth);
        grid->SetCells(3, g, FormatModulus(value));
        // Only resolved lines get a check box, so a blank line offers nothing to reject.
        grid->AddCheckBox(4, g, source->GetReject());
        grid->SetCells(5, g, source->GetComment());
    }
    grid->AutoSizeColumns(true, 4);
}

void TDeformationModulusDialogBase::BindLayerPageEvents(ecDeformationPage kind)
{
    TAdvStringGrid* grid = LayerPage(kind).grid;
    // The reject box and the remark can be edited; site, depth and modulus are read-only.
    grid->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 4 ? edCheckBox : col == 5 ? edNormal : edNone;
    };
    grid->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    // The handlers capture the kind and look the page up when called, since the column behind the
    // grid changes with the layer shown.
    grid->OnCheckBoxChange = [this, kind](QObject*, int col, int row, bool state) {
        quarn::platform::runGuarded([&] { LayerCheckBoxChange(kind, col, row, state); });
    };
    grid->OnCellValidate = [this, kind](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { LayerCellValidate(kind, col, row, value, valid); });
    };
}

void TDeformationModulusDialogBase::LayerCheckBoxChange(ecDeformationPage kind, int col, int gridRow, bool state)
{
    TLayerPage& page = LayerPage(kind);
    if (col != 4 || page.filling)
        return;
    // Goes by the page's own shownTab and not by the bar's current tab, because the shared bar may
    // be sitting on another page.
    TBasicSourceListColumn* column = LayerColumn(kind, LayerTabRow(kind, page.shownTab));
    // Undoes the row offset of ShowLayer: with one fixed row, grid row 3 is source 2. The range
    // check below covers the blank line of a layer without sources, where row 1 gives index 0 and
    // the count is 0.
    const int index = gridRow - page.grid->FixedRows();
    if (!column || index < 0 || index >= column->GetSourceCount())
        return;
    // The setter recalculates the column with force and the row's adopted
    // value, marks and announces once, and only when the flag changed.
    column->SetSourceReject(index, state);
    ShowLayerHeader(kind, column);
}

void TDeformationModulusDialogBase::LayerCellValidate(ecDeformationPage kind, int col, int gridRow, QString& value,
                                                      bool& valid)
{
    // A remark is accepted whatever it says. It is stored without surrounding blanks, and edits in
    // other columns store nothing.
    valid = true;
    if (col != 5)
        return;
    TLayerPage& page = LayerPage(kind);
    TBasicSourceListColumn* column = LayerColumn(kind, LayerTabRow(kind, page.shownTab));
    const int index = gridRow - page.grid->FixedRows();
    if (!column || index < 0 || index >= column->GetSourceCount())
        return;
    column->SetSourceComment(index, value.trimmed());
}

void TDeformationModulusDialogBase::LayerCommentEdited(ecDeformationPage kind)
{
    TLayerPage& page = LayerPage(kind);
    if (page.filling)
        return;
    // Stores at every keystroke and takes the text as typed, without trimming. The header is not
    // refreshed, since the field already holds the new remark.
    if (TBasicSourceListColumn* column = LayerColumn(kind, LayerTabRow(kind, page.shownTab)))
        column->SetComment(page.comment->text());
}

// Runs at every keystroke and again when editing ends. Calculated value, average and factor are
// refreshed from the column, while the γ text stays as the user has it. The colour comes last and
// is judged on the number just stored.
void TDeformationModulusDialogBase::LayerGammaEdited(ecDeformationPage kind)
{
    TLayerPage& page = LayerPage(kind);
    if (page.filling || !page.gamma)
        return;
    TBasicSourceListColumn* column = LayerColumn(kind, LayerTabRow(kind, page.shownTab));
    if (!column)
        return;
    const double gamma = TextToValue(page.gamma->text());
    // Column and row recompute and announce once: the summary's adopted
    // value follows the new γ at once.
    column->SetGamma(gamma);
    ShowLayerHeader(kind, column);
    SetValueEditColor(page.gamma, column, gamma);
}

void TDeformationModulusDialogBase::PlateLoadingKindClick(bool repetition)
{
    TLayerPage& page = LayerPage(ecDeformationPage::plate);
    if (page.filling)
        return;
    auto* column = dynamic_cast<TByPlateLoadingColumn*>(
        LayerColumn(ecDeformationPage::plate, LayerTabRow(ecDeformationPage::plate, page.shownTab)));
    if (!column)
        return;
    const double gamma = repetition ? 1.0 : 1.3;
    column->SetMode(repetition ? ecPlateLoadingMode::repetition_loads : ecPlateLoadingMode::new_load);
    column->SetGamma(gamma);
    // The field has to be written here because ShowLayerHeader leaves γ alone. The flag keeps the
    // handlers from taking this write for user input.
    page.filling = true;
    page.gamma->setText(repetition ? QStringLiteral("1.0") : QStringLiteral("1.3"));
    page.filling = false;
    ShowLayerHeader(ecDeformationPage::plate, column);
    SetValueEditColor(page.gamma, column, gamma);
}

QString TDeformationModulusDialogBase::MakeLayerPageTitle(ecDeformationPage kind, int layerTab) const
{
    const TLayerPage& page = LayerPage(kind);
    const QString title =
        TCalcFormUtilBase::MakeLayerCaption(traits_.quantity, page.phrase, QStringLiteral("検討結果一覧表"));
    // The bar's texts are the page's layers, its current tab the shown one
    // only while the bar sits on the page.
    if (layerTab < 0 && layerTabsPage_ != kind)
        layerTab = page.shownTab;
    return MakeOutputTitle(title, LayerTabs, layerTab);
}

void TDeformationModulusDialogBase::PrintLayerPage(ecDeformationPage kind, int layerTab)
{
    const TLayerPage& page = LayerPage(kind);
    const QString title =
        TCalcFormUtilBase::MakeLayerCaption(traits_.quantity, page.phrase, QStringLiteral("検討結果一覧表"));
    // The 4 is the reject column of listHeaders(), and PrintAllLayers passes the same number.
    PrintGridWithRejectMarks(GroupTabs, title, page.grid, LayerTabs, layerTab, 4);
}

void TDeformationModulusDialogBase::PrintAllLayers(ecDeformationPage kind)
{
    const TLayerPage& page = LayerPage(kind);
    const QString title =
        TCalcFormUtilBase::MakeLayerCaption(traits_.quantity, page.phrase, QStringLiteral("検討結果一覧表"));
    // The first callback brings the visible page up to date, the second refills the grid for the
    // layer the bar stands on. The printed grid is the one on screen, so it must be refilled for
    // each layer.
    PrintCalculationSheets(
        GroupTabs, Pages, [this](QWidget*, QObject*) { PagesChange(Pages); }, this, title, page.page,
        [this, kind](QWidget*, QObject*) { ShowLayer(kind, LayerTabs->currentIndex()); }, this, page.grid, LayerTabs,
        4);
}

// --- shear-wave velocity ---------------------------------------------------------------

QString TDeformationModulusDialogBase::MakePSSheetTitle() const
{
    return TCalcFormUtilBase::MakeCaption(traits_.quantity, QStringLiteral("PS検層による"),
                                          QStringLiteral("検討結果一覧表"));
}

// Rebuilds the velocity sheet: two heading rows, then one line per layer. Ed has 12 columns and
// the other windows 10, because Ed adds the correction factor and γ between Eps and the result.
// Those two push the remark from column 9 to 11, which BindPSEvents and PSCellValidate have to
// match.
void TDeformationModulusDialogBase::ShowPSSheet()
{
    if (!PsSheet)
        return;
    const bool ed = traits_.ed;
    const int cols = ed ? 12 : 10;
    // Goes over the old size before the new one is set. Merged headings and cell comments are not
    // texts, so they are removed explicitly; otherwise those of an earlier layout could remain.
    for (int c = 0; c < PsSheet->ColCount(); ++c)
        for (int r = 0; r < PsSheet->RowCount(); ++r) {
            PsSheet->SplitCells(c, r);
            PsSheet->SetCells(c, r, QString());
            PsSheet->RemoveComment(c, r);
        }
    PsSheet->SetColCount(cols);
    // Without a current object the sheet stays like this: the headings and one blank line.
    PsSheet->SetRowCount(3);
    const QString modulus = QStringLiteral("変形係数") + GetCurrentOptions().GetDeformationModulusUnitText();
    // For columns without subheadings: joins the two heading rows and writes into the upper cell.
    auto both = [&](int c, const QString& text) {
        PsSheet->MergeCells(c, 0, 1, 2);
        PsSheet->SetCells(c, 0, text);
    };
    both(0, QString());
    both(1, QStringLiteral("層名"));
    both(2, QStringLiteral("記号"));
    PsSheet->MergeCells(3, 0, 2, 1);
    PsSheet->SetCells(3, 0, QStringLiteral("せん断速度(m/s)"));
    PsSheet->SetCells(3, 1, QStringLiteral("Vs"));
    PsSheet->SetCells(4, 1, QStringLiteral("Vp"));
    both(5, QStringLiteral("単位体積重量"));
    both(6, QStringLiteral("ポアソン比"));
    if (ed) {
        PsSheet->MergeCells(7, 0, 4, 1);
        PsSheet->SetCells(7, 0, modulus);
        PsSheet->SetCells(7, 1, QStringLiteral("Eps"));
        PsSheet->SetCells(8, 1, QStringLiteral("地盤修正係数"));
        PsSheet->SetCells(9, 1, QStringLiteral("地盤調査係数"));
        PsSheet->SetCells(10, 1, QStringLiteral("計算値"));
        both(11, QStringLiteral("備考"));
    } else {
        PsSheet->MergeCells(7, 0, 2, 1);
        PsSheet->SetCells(7, 0, modulus);
        PsSheet->SetCells(7, 1, QStringLiteral("Eps"));
        PsSheet->SetCells(8, 1, QStringLiteral("計算値"));
        both(9, QStringLiteral("備考"));
    }
    calc::TBasicCalcObject* object = GetCurrentObject();
    if (!object)
        return;
    const int n = object->GetDataCount();
    // Data entry i sits in grid row 2 + i, so three layers make five rows. The handlers below
    // subtract the same 2.
    PsSheet->SetRowCount(2 + (n > 0 ? n : 1));
    for (int i = 0; i < n; ++i)
        FillPSRow(i, 2 + i);
    PsSheet->AutoSizeColumns(true, 4);
}

// Writes one layer's line, both when the sheet is built and after a Poisson's ratio was edited.
// The cells are emptied first, so a row without its column ends up blank instead of keeping old
// results.
void TDeformationModulusDialogBase::FillPSRow(int index, int g)
{
    const bool ed = traits_.ed;
    calc::TBasicDeformationModulusCalcData* row = GetCalcData(index);
    TByPSColumn* column = GetPSColumn(row);
    for (int c = 1; c < PsSheet->ColCount(); ++c)
        PsSheet->SetCells(c, g, QString());
    if (!column)
        return;
    calc::TRepresentivePSCalcData* ps = column->GetPSData();
    calc::TUnitVolumeWeightCalcData* uvw = column->GetUVWData();
    // Either source can name the layer: the velocity data is asked first and the unit weight
    // stands in for it. Without both, name and symbol stay empty.
    TLayer* layer = ps ? ps->GetLayer() : uvw ? uvw->GetLayer() : nullptr;
    PsSheet->SetCells(1, g, layer ? layer->GetName() : QString());
    PsSheet->SetCells(2, g, layer ? layer->GetSymbol() : QString());
    if (ps) {
        PsSheet->SetCells(3, g, ps->GetSResultText());
        // Vp is shown only if there is a P-wave result column; Vs is written whenever the velocity
        // data exists.
        if (ps->GetPResultColumn())
            PsSheet->SetCells(4, g, ps->GetPResultText());
    }
    if (uvw)
        PsSheet->SetCells(5, g, uvw->GetResultText());
    // An empty cell says which sheet it waits for.
    if (!ps)
        PsSheet->SetCells(3, g, calc::MissingSourceText(5, row));
    if (!uvw)
        PsSheet->SetCells(5, g, calc::MissingSourceText(2, row));
    const double poisson = column->GetPoisson();
    PsSheet->SetCells(6, g, quarn::IsNoValueDouble(poisson) ? QString() : FormatFixedByOption(poisson, 3));
    // From column 7 on the two layouts differ. Ed ends here, so the Eps formatting and the Poisson
    // mark below concern the other windows.
    if (ed) {
        PsSheet->SetCells(7, g, column->GetExText());
        PsSheet->SetCells(8, g, compact(column->GetFactor()));
        PsSheet->SetCells(9, g, compact(column->GetGamma()));
        PsSheet->SetCells(10, g, column->GetValueText());
        PsSheet->SetCells(11, g, column->GetComment());
        return;
    }
    // Es shows Eps in the display unit like every other modulus (e_ps is
    // held in kN/㎡).
    PsSheet->SetCells(7, g, traits_.kind == 8 ? FormatEps(column->GetEPs()) : column->GetExText());
    PsSheet->SetCells(8, g, column->GetValueText());
    PsSheet->SetCells(9, g, column->GetComment());
    // Marks a ratio the user did not enter. The mark must be taken off explicitly once a ratio is
    // entered, because PSCellValidate refills just this row and does not go through the clearing
    // in ShowPSSheet.
    if (!column->GetUserPoisson())
        PsSheet->AddColorComment(6, g, compact(poisson), 0xFF0000);
    else
        PsSheet->RemoveComment(6, g);
}

void TDeformationModulusDialogBase::BindPSEvents()
{
    TAdvStringGrid* grid = PsSheet;
    // Ed edits γ in column 9 and the remark in 11; the other windows edit Poisson's ratio in 6 and
    // the remark in 9. PSCellValidate tests the same numbers, so both must change together.
    grid->OnGetEditorType = [this](QObject*, int col, int, TEditorType& editor) {
        if (traits_.ed)
            editor = col == 9 ? edPositiveFloat : col == 11 ? edNormal : edNone;
        else
            editor = col == 6 ? edPositiveFloat : col == 9 ? edNormal : edNone;
    };
    grid->OnGetFloatFormat = [this](QObject*, int col, int row, bool& isFloat, QString& format) {
        // Only Ed's γ cells are formatted as numbers by the grid, and rows 0 and 1 are headings.
        // The other cells already hold finished text.
        isFloat = traits_.ed && col == 9 && row >= 2;
        if (isFloat)
            format = QStringLiteral("0.00");
    };
    grid->OnGetCellColor = [this](QObject*, int col, int row, int, int& background, int&) {
        if (!traits_.ed || col != 9 || row < 2)
            return;
        // Asks the column anew at each call, so the colour follows the γ now stored.
        if (TByPSColumn* column = GetPSColumn(GetCalcData(row - 2)))
            background = column->IsGammaInRange(column->GetGamma()) ? 0xFFFFFF : 0x0000FF;
    };
    grid->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { PSCellValidate(col, row, value, valid); });
    };
}

// Takes over an edited cell of the velocity sheet. Grid row 4 is data entry 2; a row without its
// column is accepted with nothing stored. Remark, Ed's γ and the Poisson's ratio of the other
// windows each have their own branch.
void TDeformationModulusDialogBase::PSCellValidate(int col, int gridRow, QString& value, bool& valid)
{
    valid = true;
    calc::TBasicDeformationModulusCalcData* row = GetCalcData(gridRow - 2);
    TByPSColumn* column = GetPSColumn(row);
    if (!column)
        return;
    const bool ed = traits_.ed;
    if (col == (ed ? 11 : 9)) {
        column->SetComment(value.trimmed());
        return;
    }
    if (ed && col == 9) {
        const double gamma = TextToValue(value);
        // The range decides what the grid is told, not whether γ is stored: the number goes into
        // the column either way, and the row is recalculated with it.
        valid = column->IsGammaInRange(gamma);
        column->SetGamma(gamma);
        row->RecalculateAndNotify();
        // γ affects just the calculated value among this row's cells, so one cell is rewritten and
        // the cell being edited is left to the grid.
        PsSheet->SetCells(10, gridRow, column->GetValueText());
        return;
    }
    if (!ed && col == 6) {
        value = value.trimmed();
        // Clearing the cell returns to the estimated ratio. Entering 0.45 stores 0.45 as the
        // user's ratio, and text that is no finite number stores "no value".
        if (value.isEmpty()) {
            column->SetUserPoisson(false);
        } else {
            const double ratio = quarn::TextToFloat(value, quarn::NoValueDouble);
            column->SetPoisson(std::isfinite(ratio) ? ratio : quarn::NoValueDouble);
        }
        // The column has to be brought up to date first, since the row's result is worked out from
        // it.
        if (column->EnsureCalculated(true))
            row->RecalculateAndNotify();
        // The row's cells follow at once: the estimate, Eps and the value.
        FillPSRow(gridRow - 2, gridRow);
        // Hands the refilled text back through the reference, so the edit ends with what the row
        // now shows: after clearing, the estimate instead of an empty cell.
        value = PsSheet->Cells(6, gridRow);
    }
}
