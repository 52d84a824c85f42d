/*
 * Shows one row of the uniaxial compression test as a specimen list, the selected specimen's
 * points and a graph of the row's curves. Setup finds the row, configures the graph, fits the axes
 * to the data and then draws, in that order. Drawing has two stages: the curves are recorded
 * through the drawing interface, and the recording is then played into a pixmap that fits the
 * label. Selecting a specimen runs both stages, while a resize repeats only the second. The
 * selected index ties the point sheet and the highlighted curve to the list.
 */
#include "windows/tests/Uniaxialcompressiondetaildlg.h"

#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "graph/Basicgraph.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "organize/Organizemanager.h"
#include "organize/Uniaxialcompressiondata.h"
#include "organize/Uniaxialcompressiontest.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "values/Numeric.h"
#include "values/Numformat.h"
#include "windows/tests/Testwindowutil.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The graph's logical size, three wide to four high. The picture is scaled from these same
// constants, so it keeps that ratio at any window size.
constexpr int kGraphWidth = 15000;
constexpr int kGraphHeight = 20000;

// Rejects the no-value marker, NaN and infinity, so such values show as blank cells and stay out
// of the axis fit and the curves.
bool hasValue(double x)
{
    return !quarn::IsNoValueDouble(x) && std::isfinite(x);
}

// Whether the point can be drawn: both values given.
bool drawable(const organize::TCompressionProcess& p)
{
    return hasValue(p.strain.GetValue()) && hasValue(p.stress.GetValue());
}

QString pointText(double x)
{
    return hasValue(x) ? quarn::FormatFloatDecimals(x, -1, true) : QString();
}

} // namespace

TUniaxialCompressionDetailDialog::TUniaxialCompressionDetailDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("一軸圧縮試験詳細データ"));
    setWindowFlag(Qt::Tool, true);
    resize(1074, 702);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    DataPanel = new QWidget(this);
    DataPanel->setFixedWidth(438);
    auto* left = new QVBoxLayout(DataPanel);
    left->setContentsMargins(3, 3, 3, 3);
    DataList = new TAdvStringGrid(DataPanel);
    DataList->setObjectName(QStringLiteral("DataList"));
    DataList->setFixedHeight(76);
    DataList->SetColCount(5);
    DataList->SetRowCount(2);
    DataList->SetFixedCols(0);
    DataList->SetFixedRows(1);
    DataList->MouseActions.RowSelect = true;
    const int widths[] = {80, 95, 89, 79, 71};
    const char16_t* headers[] = {u"供試体", u"試料の状態", u"一軸圧縮強さ", u"破壊ひずみ", u"変形係数"};
    for (int c = 0; c < 5; ++c) {
        DataList->SetColWidths(c, widths[c]);
        DataList->SetCells(c, 0, QString::fromUtf16(headers[c]));
    }
    left->addWidget(DataList);
    SheetLabel = new QLabel(QStringLiteral("歪み-応力データ"), DataPanel);
    left->addWidget(SheetLabel);
    SsSheet = new TAdvStringGrid(DataPanel);
    SsSheet->setObjectName(QStringLiteral("SsSheet"));
    SsSheet->setFixedWidth(196);
    SsSheet->SetColCount(3);
    SsSheet->SetRowCount(2);
    SsSheet->SetFixedCols(1);
    SsSheet->SetFixedRows(1);
    SsSheet->SetColWidths(0, 10);
    SsSheet->SetColWidths(1, 67);
    SsSheet->SetColWidths(2, 93);
    SsSheet->SetCells(1, 0, QStringLiteral("歪み(%)"));
    SsSheet->SetCells(2, 0, QStringLiteral("応力(kN/㎡)"));
    left->addWidget(SsSheet, 1);
    layout->addWidget(DataPanel);

    GraphPanel = new QWidget(this);
    auto* right = new QVBoxLayout(GraphPanel);
    right->setContentsMargins(5, 0, 5, 5);
    GraphLabel = new QLabel(QStringLiteral("歪み-応力曲線図"), GraphPanel);
    right->addWidget(GraphLabel);
    GraphImage = new QLabel(GraphPanel);
    GraphImage->setObjectName(QStringLiteral("Graph"));
    GraphImage->setMinimumSize(1, 1);
    // With an ignored size policy and a minimum of one pixel, the pixmap does not dictate the
    // label's size. Otherwise a large picture could keep the window from being made smaller.
    GraphImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    GraphImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    right->addWidget(GraphImage, 1);
    layout->addWidget(GraphPanel, 1);
    // The panel is a plain QWidget, so the dialog watches its resize events from outside instead
    // of subclassing it.
    GraphPanel->installEventFilter(this);

    quarn::advstringgrid::SetStandardLook(DataList, font());
    quarn::advstringgrid::SetStandardLook(SsSheet, font());
    // The guard keeps Setup's own focus change from redrawing before the axes have been fitted.
    DataList->OnSelectCell = [this](QObject*, int, int row, bool&) {
        if (!filling_)
            DataListSelectCell(row);
    };

    drawIF_ = std::make_unique<quarn::TDrawIF>(2, false);
    graph_ = std::make_unique<quarn::graph::TBasicGraph>(QStringLiteral("歪み-応力曲線図"));
}

TUniaxialCompressionDetailDialog::~TUniaxialCompressionDetailDialog()
{
    // The panel and the grids are child widgets and outlive this class's members, so the filter
    // and the handlers that use the dialog are taken off first.
    GraphPanel->removeEventFilter(this);
    testwindows::UnbindGrid(DataList);
}

bool TUniaxialCompressionDetailDialog::Setup(int dataIndex)
{
    TOrganizeManager* registry = GetCurrentOrganizeManager();
    test_ = registry ? registry->GetTestAs<organize::TUniaxialCompressionTest>(QStringLiteral("A1216")) : nullptr;
    if (!test_) {
        quarn::platform::messageService().showMessage(QStringLiteral("一軸圧縮試験データが見つかりませんでした"));
        return false;
    }
    if (test_->GetRowCount() == 0) {
        quarn::platform::messageService().showMessage(QStringLiteral("一軸圧縮試験結果が見つかりませんでした"));
        return false;
    }
    // When the index gives no row of this type, the first row is shown instead; the count check
    // above guarantees that there is one.
    row_ = dynamic_cast<organize::TUniaxialCompressionData*>(test_->GetDataAt(dataIndex));
    if (!row_)
        row_ = test_->GetRow(0);
    // Sets the default axis ranges and steps that fitAxes starts from, so it has to come first. It
    // also undoes any stretching left by an earlier Setup.
    configureGraph();
    // The row's current sub-line chooses the specimen to start with; a negative one counts as 0.
    selected_ = std::max(0, row_->GetSubLine());

    // The specimen list follows the lines.
    filling_ = true;
    const int lines = row_->GetRowCount();
    DataList->SetRowCount(1 + std::max(1, lines));
    DataList->ClearNormalCells();
    // One key for each list column, in the order of the headers set in the constructor.
    const char* keys[] = {"test_piece_number", "condition", "unconfined_compression_strength", "failure_strain", "E50"};
    for (int line = 0; line < lines; ++line) {
        // The row is switched to each line in turn before its values are read. This changes the
        // row itself, which is why the sub-line is set back after the loop.
        row_->SetSubLine(line);
        for (int c = 0; c < 5; ++c) {
            const int32_t index = row_->FindValueIndex(QString::fromLatin1(keys[c]));
            // A key the row does not know leaves its cell blank.
            DataList->SetCells(c, 1 + line, index < 0 ? QString() : row_->GetValue(index).Format());
        }
    }
    // With three lines, a start line of 1 is restored as 1 and grid row 2 gets the focus. Without
    // lines the inner max turns -1 into 0, and the focus goes to the blank row 1.
    row_->SetSubLine(std::min(selected_, std::max(0, lines - 1)));
    DataList->FocusCell(0, 1 + std::min(selected_, std::max(0, lines - 1)));
    filling_ = false;

    fitAxes();
    FillPointList();
    drawCurves();
    paintPicture();
    return true;
}

void TUniaxialCompressionDetailDialog::configureGraph()
{
    quarn::graph::TBasicGraph& g = *graph_;
    g.size.x = kGraphWidth;
    g.size.y = kGraphHeight;
    quarn::graph::TAxis& x = g.horz_axis_scale.right_bottom_axis;
    x.label = QStringLiteral("圧縮ひずみ");
    x.show_label = true;
    x.unit = QStringLiteral("%");
    x.show_unit = true;
    x.sub_decimals = 0;
    x.SetMinValue(0.0);
    // The ranges set here are minimums in effect: fitAxes can raise the upper ends but never
    // lowers them.
    x.SetMaxValue(15.0);
    x.primary_step = 5.0;
    x.auxiliary_step = 1.0;
    quarn::graph::TAxis& y = g.vert_axis_scale.left_top_axis;
    y.label = QStringLiteral("圧縮応力");
    y.show_label = true;
    y.unit = QStringLiteral("kN/m^2");
    y.show_unit = true;
    y.sub_decimals = 0;
    y.SetMinValue(0.0);
    y.SetMaxValue(240.0);
    y.primary_step = 40.0;
    y.auxiliary_step = 5.0;
    for (quarn::graph::TScale* scale : {&g.horz_axis_scale.scale, &g.vert_axis_scale.scale}) {
        scale->show = true;
        scale->primary_pen.Width = 2;
        scale->show_auxiliary = true;
        scale->auxiliary_pen.Width = 1;
    }
    // The graph receives a plain pointer while the dialog keeps ownership, so the drawing
    // interface must exist for as long as the graph draws with it.
    g.SetDrawIF(drawIF_.get());
}

void TUniaxialCompressionDetailDialog::fitAxes()
{
    if (row_->GetProcessDataCount() == 0)
        return;
    quarn::graph::TAxis& xAxis = graph_->horz_axis_scale.right_bottom_axis;
    quarn::graph::TAxis& yAxis = graph_->vert_axis_scale.left_top_axis;
    // Starting from the present maximum means small data keeps the default range. All curves
    // count, not just the selected one, so the scale stays the same when another specimen is
    // picked.
    double xMax = xAxis.max_value.GetValue();
    double yMax = yAxis.max_value.GetValue();
    const double sx = std::trunc(xAxis.primary_step.GetValue());
    const double sy = std::trunc(yAxis.primary_step.GetValue());
    for (int i = 0; i < row_->GetProcessDataCount(); ++i) {
        const organize::TCompressionProcessData* curve = row_->GetProcessData(i);
        for (int j = 0; curve && j < curve->GetProcessCount(); ++j) {
            const organize::TCompressionProcess* p = curve->GetProcess(j);
            if (!p || !drawable(*p))
                continue;
            xMax = std::max(xMax, p->strain.GetValue());
            yMax = std::max(yMax, p->stress.GetValue());
        }
    }
    // Rounds up to a whole primary step so that the axis ends on a main grid line. With step 5 a
    // strain of 17.2 gives ceil(3.44) = 4 steps, or 20; with step 40 a stress of 250 gives 7
    // steps, or 280. Steps whose whole part is 0 are skipped, which also avoids dividing by zero.
    if (sx >= 1.0)
        xMax = std::ceil(xMax / sx) * sx;
    if (sy >= 1.0)
        yMax = std::ceil(yMax / sy) * sy;
    xAxis.SetMaxValue(xMax);
    yAxis.SetMaxValue(yMax);
}

void TUniaxialCompressionDetailDialog::FillPointList()
{
    if (!row_)
        return;
    SsSheet->ClearNormalCells();
    // A specimen may have no curve of its own; it then gets "(無し)" in both columns, whereas a
    // curve without points leaves one blank row.
    const organize::TCompressionProcessData* curve =
        selected_ < row_->GetProcessDataCount() ? row_->GetProcessData(selected_) : nullptr;
    if (!curve) {
        SsSheet->SetRowCount(2);
        SsSheet->SetCells(1, 1, QStringLiteral("(無し)"));
        SsSheet->SetCells(2, 1, QStringLiteral("(無し)"));
        return;
    }
    SsSheet->SetRowCount(1 + std::max(1, curve->GetProcessCount()));
    for (int j = 0; j < curve->GetProcessCount(); ++j) {
        const organize::TCompressionProcess* p = curve->GetProcess(j);
        if (!p)
            continue;
        // A point lacking one of its values is still listed, with that cell blank, although the
        // graph leaves it out.
        SsSheet->SetCells(1, 1 + j, pointText(p->strain.GetValue()));
        SsSheet->SetCells(2, 1 + j, pointText(p->stress.GetValue()));
    }
}

void TUniaxialCompressionDetailDialog::drawCurves()
{
    quarn::graph::TBasicGraph& g = *graph_;
    quarn::TDrawIF& draw = *drawIF_;
    // The plot area is placed anew for each drawing, before the graph is prepared, so it follows
    // the axes as they are now.
    g.AutoPlacePlotArea();
    g.PrepareDraw(&draw);
    draw.BeginDraw();
    g.DrawBackground();
    // When the selected specimen has no curve, none is drawn and only the background remains.
    if (selected_ < row_->GetProcessDataCount()) {
        for (int i = 0; i < row_->GetProcessDataCount(); ++i) {
            const organize::TCompressionProcessData* curve = row_->GetProcessData(i);
            // A single point makes no line, so such a curve is left out altogether, symbol
            // included.
            if (!curve || curve->GetProcessCount() <= 1)
                continue;
            const int32_t color = i == selected_ ? 255 : 0;
            draw.SetPenColor(color);
            bool started = false;
            for (int j = 0; j < curve->GetProcessCount(); ++j) {
                const organize::TCompressionProcess* p = curve->GetProcess(j);
                if (!p || !drawable(*p))
                    continue;
                // The first drawable point only moves the pen, and the move is tried again on the
                // next point for as long as it reports failure. An undrawable point in the middle
                // is passed over, so its neighbours are joined directly.
                if (started)
                    g.LineToValue(p->strain.GetValue(), p->stress.GetValue());
                else
                    started = g.MoveToValue(p->strain.GetValue(), p->stress.GetValue());
            }
            g.SetSymbolStyle(1, color, color, true);
            // The symbols come in a second pass over the same points, so they lie on top of the
            // curve's finished line.
            for (int j = 0; j < curve->GetProcessCount(); ++j) {
                const organize::TCompressionProcess* p = curve->GetProcess(j);
                if (p && drawable(*p))
                    g.PlotSymbol(p->strain.GetValue(), p->stress.GetValue(), 150);
            }
        }
        draw.SetPenColor(0);
    }
    draw.EndDraw();
}

void TUniaxialCompressionDetailDialog::paintPicture()
{
    // The smaller ratio wins, so the whole graph fits. A label of 600 x 625 gives 0.04 and
    // 0.03125; the latter makes a picture of 468 x 625, since 468.75 is cut off.
    const double r = std::min(static_cast<double>(GraphImage->width()) / kGraphWidth,
                              static_cast<double>(GraphImage->height()) / kGraphHeight);
    const int w = static_cast<int>(kGraphWidth * r);
    const int h = static_cast<int>(kGraphHeight * r);
    // A label too small for even one pixel gets an empty pixmap, because painting on a pixmap of
    // size zero would fail.
    if (w <= 0 || h <= 0) {
        GraphImage->setPixmap(QPixmap());
        return;
    }
    QPixmap picture(w, h);
    picture.fill(palette().color(QPalette::Window));
    if (const quarn::draw::TMetafile* metafile = drawIF_->GetMetafile()) {
        QPainter painter(&picture);
        metafile->Play(painter, QRectF(0, 0, w, h));
    }
    GraphImage->setPixmap(picture);
}

void TUniaxialCompressionDetailDialog::DataListSelectCell(int row)
{
    if (!row_)
        return;
    const int s = row - DataList->FixedRows();
    // A selection in the header row gives -1 and leaves the present specimen as it is.
    if (s < 0)
        return;
    selected_ = s;
    FillPointList();
    DrawDiagram();
}

void TUniaxialCompressionDetailDialog::DrawDiagram()
{
    if (!row_)
        return;
    drawCurves();
    paintPicture();
}

void TUniaxialCompressionDetailDialog::GraphPanelResize()
{
    // Replaying the recording is enough, as the curves do not depend on the window size. Before
    // Setup has found a row there is nothing to paint.
    if (row_)
        paintPicture();
}

bool TUniaxialCompressionDetailDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GraphPanel && event->type() == QEvent::Resize)
        GraphPanelResize();
    // The event is only observed here and then goes on to the base class, so the panel still
    // handles its own resize.
    return QDialog::eventFilter(watched, event);
}

bool ShowUniaxialCompressionDetailDialog(QWidget* owner, int dataIndex)
{
    TUniaxialCompressionDetailDialog dialog(owner);
    // Setup reports its own failure by message, and the result is true whether or not the dialog
    // was shown.
    if (dialog.Setup(dataIndex))
        quarn::platform::execModal(dialog);
    return true;
}
