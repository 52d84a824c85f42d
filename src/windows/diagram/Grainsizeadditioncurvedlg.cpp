#include "windows/diagram/Grainsizeadditioncurvedlg.h"

#include "diagram/Settinglists.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "grid/Quarncolorpick.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Pelorumapplication.h"
#include "sheet/Quarntextsheet.h"
#include "values/Numformat.h"
#include "windows/diagram/Compositecurvedlg.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace {

QPointer<TGrainSizeAdditionCurveDialog>& slot()
{
    static QPointer<TGrainSizeAdditionCurveDialog> window;
    return window;
}

// The composite sheet's columns.
enum : int { kShownCol = 0, kTitleCol, kStyleCol, kColorCol, kWidthCol, kSymbolCol };

TGrainSizeAdditionCurveDialog::TExportKindChooser& exportKindChooser()
{
    static TGrainSizeAdditionCurveDialog::TExportKindChooser chooser;
    return chooser;
}

QString itemOf(const std::shared_ptr<QStringList>& list, int index)
{
    return list && index >= 0 && index < list->size() ? list->at(index) : QString();
}

} // namespace

TGrainSizeAdditionCurveDialog::TGrainSizeAdditionCurveDialog(QWidget* owner)
    : TFigureListWindow(owner, QStringLiteral("TGrainSizeAdditionCurveDialog"), QSize(1000, 520)),
      penStyles_(quarn::diagram::MakePenStyleList(true)), penWidths_(quarn::diagram::MakePenWidthList()),
      symbols_(quarn::diagram::MakeSymbolList(true))
{
    setWindowTitle(QStringLiteral("粒径加積曲線図"));

    CompositeLabel = new QLabel(QStringLiteral("合成粒径加積曲線"), MedPanel);
    CompositeCurveEditButton = new QPushButton(QStringLiteral("合成粒径加積曲線の編集"), MedPanel);
    CompositeCurveEditButton->setObjectName(QStringLiteral("CompositeCurveEditButton"));
    CompositeCurveEditButton->setAutoDefault(false);
    if (auto* med = qobject_cast<QBoxLayout*>(MedPanel->layout())) {
        med->insertWidget(0, CompositeLabel);
        med->addWidget(CompositeCurveEditButton);
    }
    CompositeSheet = new TAdvStringGrid(SheetPanel);
    CompositeSheet->setObjectName(QStringLiteral("CompositeSheet"));
    CompositeSheet->SetColCount(6);
    CompositeSheet->SetRowCount(2);
    CompositeSheet->SetFixedCols(0);
    CompositeSheet->SetFixedRows(1);
    CompositeSheet->SetEditing(true);
    const QStringList headers{QStringLiteral("☑"), QStringLiteral("データ名"), QStringLiteral("線種"),
                              QStringLiteral("線色"), QStringLiteral("線幅"), QStringLiteral("記号")};
    const int widths[] = {31, 116, 58, 47, 59, 37};
    for (int c = 0; c < 6; ++c) {
        CompositeSheet->SetCells(c, 0, headers[c]);
        CompositeSheet->SetColWidths(c, widths[c]);
    }
    quarn::colorpick::SetDiscreteColorPicker(CompositeSheet);
    quarn::colorpick::FillColorPicker(CompositeSheet);
    if (auto* sheetLayout = qobject_cast<QBoxLayout*>(SheetPanel->layout()))
        sheetLayout->addWidget(CompositeSheet, 1);

    CompositeSheet->OnIsFixedCell = [](QObject*, int c, int, bool& fixed) { fixed = c == kTitleCol; };
    CompositeSheet->OnGetEditorType = [](QObject*, int c, int, TEditorType& editor) {
        switch (c) {
        case kStyleCol:
        case kWidthCol:
        case kSymbolCol:
            editor = edComboList;
            break;
        case kColorCol:
            editor = edColorPickerDropDown;
            break;
        default:
            editor = edNone;
            break;
        }
    };
    CompositeSheet->OnGetEditorProp = [this](QObject*, int c, int) {
        if (c == kStyleCol)
            quarn::advstringgrid::SetEditComboItems(CompositeSheet, penStyles_);
        else if (c == kWidthCol)
            quarn::advstringgrid::SetEditComboItems(CompositeSheet, penWidths_);
        else if (c == kSymbolCol)
            quarn::advstringgrid::SetEditComboItems(CompositeSheet, symbols_);
    };
    CompositeSheet->OnCheckBoxChange = [this](QObject*, int c, int r, bool state) {
        quarn::platform::runGuarded([this, c, r, state] {
            graph_::TCompositeCurveRefData* ref = CompositeRefOfRow(r);
            if (!ref || c != kShownCol)
                return;
            ref->SetShown(state);
            CompositeChanged();
        });
    };
    CompositeSheet->OnComboChange = [this](QObject*, int c, int r, int index, const QString&) {
        quarn::platform::runGuarded([this, c, r, index] {
            graph_::TCompositeCurveRefData* ref = CompositeRefOfRow(r);
            if (!ref || index < 0)
                return;
            if (c == kStyleCol)
                ref->pen.Style = quarn::diagram::ItemIndexToPenStyle(index);
            else if (c == kWidthCol)
                ref->pen.Width = index;
            else if (c == kSymbolCol)
                ref->symbol = quarn::diagram::ItemIndexToSymbol(index);
            else
                return;
            CompositeChanged();
        });
    };
    CompositeSheet->OnColorSelected = [this](QObject*, int c, int r, int color) {
        quarn::platform::runGuarded([this, c, r, color] {
            graph_::TCompositeCurveRefData* ref = CompositeRefOfRow(r);
            if (!ref || c != kColorCol)
                return;
            ref->pen.Color = color;
            CompositeSheet->SetColors(kColorCol, r, color);
            CompositeChanged();
        });
    };

    mfExportComposite = new QAction(QStringLiteral("合成粒径加積曲線の粒径データをエクスポート(&C)"), this);
    mfExportComposite->setEnabled(static_cast<bool>(exportKindChooser()));
    FileMenu->insertAction(mfPrint, mfExportComposite);
    connect(mfExportComposite, &QAction::triggered, this,
            [this] { quarn::platform::runGuarded([this] { mfExportCompositeClick(); }); });
    QMenu* composite = new QMenu(QStringLiteral("合成曲線(&C)"), this);
    menuBar()->insertMenu(SetupMenu ? SetupMenu->menuAction() : nullptr, composite);
    mcCompositeCurveEdit = composite->addAction(QStringLiteral("合成粒径加積曲線(&C)"));
    connect(mcCompositeCurveEdit, &QAction::triggered, this,
            [this] { quarn::platform::runGuarded([this] { EditCompositeCurves(); }); });
    connect(CompositeCurveEditButton, &QPushButton::clicked, this,
            [this] { quarn::platform::runGuarded([this] { EditCompositeCurves(); }); });
}

TGrainSizeAdditionCurveDialog::~TGrainSizeAdditionCurveDialog()
{
    // The sheet's events reach into this window: the sheet goes first.
    delete CompositeSheet;
    CompositeSheet = nullptr;
}

TGrainSizeAdditionCurveDialog* TGrainSizeAdditionCurveDialog::Instance()
{
    return slot() && !slot()->IsGone() ? slot().data() : nullptr;
}

graph_::TCompositeCurveRefData* TGrainSizeAdditionCurveDialog::CompositeRefOfRow(int row) const
{
    auto* figure = dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(GetCurrentObject());
    graph_::TGrainSizeAdditionCurve* diagram = Graph();
    const int index = row - 1;
    if (!figure || !diagram || index < 0 || index >= diagram->GetCompositeCurveCount())
        return nullptr;
    const int32_t id = diagram->GetCompositeCurve(index)->GetId();
    for (int i = 0; i < figure->GetCompositeRefCount(); ++i)
        if (figure->GetCompositeRef(i)->src_id.GetId() == id)
            return figure->GetCompositeRef(i);
    return nullptr;
}

void TGrainSizeAdditionCurveDialog::CompositeChanged()
{
    MarkModified();
    DrawGraph();
}

void TGrainSizeAdditionCurveDialog::FillSheet()
{
    TFigureListWindow::FillSheet();
    if (GetCurrentObject())
        FillCompositeSheet();
}

void TGrainSizeAdditionCurveDialog::ClearSheet()
{
    TFigureListWindow::ClearSheet();
    if (!CompositeSheet)
        return;
    CompositeSheet->SetRowCount(2);
    CompositeSheet->ClearNormalRows(1, 1);
    CompositeSheet->RemoveCheckBox(kShownCol, 1);
    CompositeSheet->SetColors(kColorCol, 1, 0xFFFFFF);
    CompositeSheet->setEnabled(false);
}

void TGrainSizeAdditionCurveDialog::FillCompositeSheet()
{
    auto* figure = dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(GetCurrentObject());
    graph_::TGrainSizeAdditionCurve* diagram = Graph();
    if (!figure || !diagram)
        return;
    const int count = diagram->GetCompositeCurveCount();
    CompositeSheet->SetRowCount(std::max(1, count) + 1);
    CompositeSheet->ClearNormalRows(1, std::max(1, count));
    CompositeSheet->setEnabled(count > 0);
    if (count == 0) {
        CompositeSheet->RemoveCheckBox(kShownCol, 1);
        CompositeSheet->SetColors(kColorCol, 1, 0xFFFFFF);
    }
    bool allFound = true;
    for (int i = 0; i < count; ++i) {
        graph_::TCompositeCurveData* curve = diagram->GetCompositeCurve(i);
        const int row = i + 1;
        graph_::TCompositeCurveRefData* ref = CompositeRefOfRow(row);
        QString title = curve->composite_curve_title.GetValue();
        quarn::TPenSet pen(4, 255, quarn::TPenSet::StyleSolid);
        int32_t symbol = 1;
        bool shown = false;
        if (ref) {
            ref->RefreshFromCompositeCurve();
            title = ref->name.GetValue();
            pen = ref->pen.GetPen();
            symbol = ref->symbol.GetValue();
            shown = ref->IsShown();
        } else {
            allFound = false;
        }
        CompositeSheet->AddCheckBox(kShownCol, row, shown);
        CompositeSheet->SetCells(kTitleCol, row, title);
        CompositeSheet->SetCells(kStyleCol, row, itemOf(penStyles_, quarn::diagram::PenStyleToItemIndex(pen.Style)));
        CompositeSheet->SetColors(kColorCol, row, pen.Color);
        CompositeSheet->SetCells(kWidthCol, row, itemOf(penWidths_, pen.Width));
        CompositeSheet->SetCells(kSymbolCol, row, itemOf(symbols_, quarn::diagram::SymbolToItemIndex(symbol)));
    }
    if (allFound && figure->GetCompositeRefCount() == count)
        return;
    // The references in the diagram's order: each curve keeps its own (a
    // copy), a new curve gets a new one, a deleted curve's goes.
    std::vector<std::shared_ptr<graph_::TCompositeCurveRefData>> refs;
    for (int i = 0; i < count; ++i) {
        graph_::TCompositeCurveData* curve = diagram->GetCompositeCurve(i);
        if (graph_::TCompositeCurveRefData* old = CompositeRefOfRow(i + 1)) {
            refs.push_back(std::make_shared<graph_::TCompositeCurveRefData>(*old));
        } else {
            auto ref = std::make_shared<graph_::TCompositeCurveRefData>();
            ref->SetCompositeCurve(curve);
            ref->symbol = 1;
            ref->SetShown(false);
            ref->RefreshFromCompositeCurve();
            refs.push_back(ref);
        }
    }
    figure->ClearCompositeRefs();
    for (auto& ref : refs)
        figure->AddCompositeRef(ref);
}

void TGrainSizeAdditionCurveDialog::EditCompositeCurves()
{
    if (!GetCurrentObject() || !Graph())
        return;
    RunCompositeCurveDialog(this, Graph());
    // Closed by its button or not, the curves are as the dialog left them.
    FillSheet();
    DrawGraph();
}

void TGrainSizeAdditionCurveDialog::SetExportKindChooser(TExportKindChooser chooser)
{
    exportKindChooser() = std::move(chooser);
}

void TGrainSizeAdditionCurveDialog::mfExportCompositeClick()
{
    if (!GetCurrentObject() || !exportKindChooser())
        return;
    QString path;
    if (!quarn::platform::messageService().askSaveFileName(
            QStringLiteral("合成粒径加積曲線の粒径データをエクスポート"),
            QStringLiteral("CSVファイル(*.csv)|*.csv|テキストファイル(*.txt)|*.txt"), QStringLiteral("csv"), path))
        return;
    int kind = 0;
    if (!exportKindChooser()(this, kind))
        return;
    ExportCompositeCurves(path, kind);
}

bool TGrainSizeAdditionCurveDialog::ExportCompositeCurves(const QString& path, int kind)
{
    auto* figure = dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(GetCurrentObject());
    if (!figure)
        return false;
    std::vector<graph_::TCompositeCurveRefData*> taken;
    for (int i = 0; i < figure->GetCompositeRefCount(); ++i) {
        graph_::TCompositeCurveRefData* ref = figure->GetCompositeRef(i);
        if (kind != 0 || ref->IsShown())
            taken.push_back(ref);
    }
    const int n = static_cast<int>(taken.size());
    quarn::TTextSheet sheet;
    sheet.Resize(2 * n + 1, kind == 2 ? 32 : 31);
    sheet.SetCellText(0, 0, QStringLiteral("試料番号"));
    for (int k = 0; k < n; ++k) {
        const int c = 2 * k + 1;
        graph_::TCompositeCurveRefData* ref = taken[static_cast<size_t>(k)];
        sheet.SetCellText(c, 0, ref->name.GetValue());
        sheet.MergeCells(c, 0, 2, 1);
        sheet.SetCellText(c, 1, QStringLiteral("粒径(mm)"));
        sheet.SetCellText(c + 1, 1, QStringLiteral("通過百分率(%)"));
        // The points as the reference last read them, by increasing size;
        // rows past the table's end are dropped by the sheet.
        for (size_t p = 0; p < ref->points.size(); ++p) {
            const int row = 2 + static_cast<int>(p);
            sheet.SetCellText(c, row, quarn::FormatFloatDecimals(ref->points[p].first, -1, true));
            sheet.SetCellText(c + 1, row, quarn::FormatFloatDecimals(ref->points[p].second, 1, false));
        }
    }
    const int format = QFileInfo(path).suffix().toLower() == QLatin1String("csv") ? 1 : 0;
    // A failed write would otherwise pass for a written file.
    if (!sheet.SaveToFile(path, format)) {
        quarn::platform::messageService().showMessage(QStringLiteral("保存に失敗しました"));
        return false;
    }
    return true;
}

bool ShowGrainSizeAdditionCurveWindow(QWidget* owner, graph_::TDoBasicGraph* diagram)
{
    return ShowSingleDiagramWindow<TGrainSizeAdditionCurveDialog, graph_::TGrainSizeAdditionCurve>(slot(), owner,
                                                                                                   diagram);
}
