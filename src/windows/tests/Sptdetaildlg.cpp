/*
 * Shows the blow-by-blow steps of standard penetration tests in one layer and plots blows against
 * penetration. Control runs down a chain: the boring combo fills the test list, a selected test
 * fills the step sheet, and a selected step redraws the graph. The graph is first built as plain
 * data in pixels, then drawn through the drawing interface and played into an image. Rejecting a
 * step or editing the comment changes the document's data at once, so closing has nothing to write
 * back. updating_ is raised while code fills the controls, so that their change events aren't
 * taken for user input.
 */
#include "windows/tests/Sptdetaildlg.h"

#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Site.h"
#include "document/Valueformat.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "values/Numeric.h"
#include "values/Numformat.h"
#include "windows/tests/Testwindowutil.h"

#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The plot area is a square of 300 pixels from (40, 35) to (340, 335). The margins hold the axis
// labels, and the legend at y 345 lies just below it, inside the 364 x 355 label.
constexpr int kLeft = 40;
constexpr int kTop = 35;
constexpr int kSpan = 300;
const QColor kTestColor(218, 165, 32);
const QColor kCorrectColor(100, 149, 237);
const QColor kSelectedColor(255, 0, 0);

int valueOr0(int32_t v)
{
    return quarn::IsNoValue(v) ? 0 : v;
}

int roundUpTo(int value, int step)
{
    // Integer rounding up for values of zero and above: 51 in steps of 5 gives 55 / 5 * 5 = 55,
    // and 300 in steps of 50 stays 300.
    return (value + step - 1) / step * step;
}

int64_t offsetMm(const quarn::TDepth& depth, const quarn::TDepth& top)
{
    if (depth.IsNoValue() || top.IsNoValue())
        return 0;
    // Widened before the subtraction so that two distant depths can't overflow. A raw difference
    // of 15000 gives 150, the unit in which step lengths are kept.
    return (static_cast<int64_t>(depth.GetRawValue()) - top.GetRawValue()) / 100;
}

int clampInt(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int toPixel(double v)
{
    // Converting a NaN, an infinity or a value too large for int is undefined in C++, so the first
    // two become 0 and the rest is limited before the cast.
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

// The curve walk of one curve: the dotted part outside the row's range,
// solid inside, a step cut where it crosses a boundary.
class TCurveWalk {
public:
    TCurveWalk(const TCountLengthPlot& plot, TCountLengthPlot::Curve& curve) : plot_(plot), curve_(curve) {}

    // Walks the steps in order, with blows_ and penetration_ as running sums. The line starts
    // dotted, turns solid in the first step that ends at or below top, and turns dotted again in
    // the step that reaches bottom. A step ending exactly on a boundary is drawn whole in the old
    // style, and the style changes after it.
    void run(const std::vector<organize::TSptDetail>& details, int top, int bottom)
    {
        // The corrected curve leaves a rejected step out altogether: it draws nothing and adds
        // neither blows nor penetration.
        for (const organize::TSptDetail& step : details) {
            if (curve_.corrected && step.reject.GetValue())
                continue;
            const int64_t tl = totalOf(step);
            if (tl < top) {
                add(step);
            } else if (tl < bottom) {
                if (!solid_)
                    crossTo(true, step, top);
                else
                    add(step);
            } else {
                if (solid_)
                    crossTo(false, step, bottom);
                else
                    add(step);
            }
        }
    }

private:
    // Gives the penetration at the end of the step. It has to be asked before add(), because the
    // fallback adds the step's length to the sum up to the step before.
    int64_t totalOf(const organize::TSptDetail& step) const
    {
        const int32_t tl = step.totalLength.GetValue();
        // A step without its running total lies where its length takes it.
        return quarn::IsNoValue(tl) ? penetration_ + valueOr0(step.length.GetValue()) : tl;
    }
    QPoint at(double blows, int64_t penetration) const
    {
        return QPoint(toPixel(kLeft + plot_.xScale * blows), toPixel(kTop + plot_.yScale * penetration));
    }
    void lineTo(const QPoint& to)
    {
        // The segment takes the current style, so callers set solid_ before or after this call
        // depending on which side of a boundary the piece belongs to.
        curve_.segments.push_back({pos_, to, solid_, curve_.color});
        pos_ = to;
    }
    void add(const organize::TSptDetail& step)
    {
        blows_ += valueOr0(step.count.GetValue());
        penetration_ += valueOr0(step.length.GetValue());
        lineTo(at(blows_, penetration_));
    }
    void crossTo(bool solid, const organize::TSptDetail& step, int boundary)
    {
        // The length is checked for a missing value and for zero because the crossing below
        // divides by it.
        const int32_t length = step.length.GetValue();
        // A step without penetration crosses nothing: it only ends there.
        if (totalOf(step) > boundary && !quarn::IsNoValue(length) && length > 0) {
            // Linear interpolation within the step. With top 150 and steps of 10 blows per 100 mm,
            // the second step ends at 200 and crosses at 10 + 10 * (150 - 100) / 100 = 15 blows.
            const double crossing =
                blows_ + static_cast<double>(valueOr0(step.count.GetValue())) * (boundary - penetration_) / length;
            // Up to the boundary the old style holds; then the style changes and add() draws the
            // rest of the step. The sums weren't moved by the crossing, so add() counts the step's
            // full blows and length once: in the example the line goes dotted to (15, 150) and
            // solid to (20, 200).
            lineTo(at(crossing, boundary));
            solid_ = solid;
            add(step);
        } else {
            add(step);
            solid_ = solid;
        }
    }

    const TCountLengthPlot& plot_;
    TCountLengthPlot::Curve& curve_;
    // The curve starts at the plot's corner, which stands for no blows and no penetration.
    QPoint pos_{kLeft, kTop};
    double blows_ = 0;
    int64_t penetration_ = 0;
    bool solid_ = false;
};

// Device units per pixel of the picture: the pens of the drawing interface
// come in fixed widths of 9 units and up, so a pixel is made 35 units wide,
// which makes the 1 pixel pen and the 3 pixel pen codes 4 and 7.
constexpr int kUnit = 35;
constexpr int kThinPen = 4;
constexpr int kThickPen = 7;
constexpr int kSolid = 1;
constexpr int kDot = 3;
// Position codes: centred above the point, right of it or left of it.
constexpr int kAbove = 2 | 32;
constexpr int kLeftOf = 4 | 16;
constexpr int kRightOf = 1 | 16;

int32_t colorRef(const QColor& c)
{
    // Red sits in the lowest byte and blue in the third, the reverse of the usual RGB hex order:
    // pure red gives 255.
    return (c.blue() << 16) | (c.green() << 8) | c.red();
}

int u(int pixels)
{
    // The product is formed in 64 bits and then limited, so a far-off pixel can't wrap round.
    // Pixel 40 becomes 1400 units.
    return clampInt(static_cast<int64_t>(pixels) * kUnit);
}

void setPen(quarn::TDrawIF& draw, const QColor& color, int width, int style)
{
    draw.SetPenColor(colorRef(color));
    draw.SetPenWidth(width);
    draw.SetPenStyle(style);
    // The font colour follows the pen, so text drawn after this call, such as a legend caption,
    // has the colour of its line.
    draw.SetFontColor(colorRef(color));
}

} // namespace

TCountLengthPlot BuildCountLengthPlot(const std::vector<organize::TSptDetail>& details, int topOffset, int bottomOffset,
                                      int selectedGridRow, bool lengthMm)
{
    TCountLengthPlot plot;
    plot.lengthMm = lengthMm;
    // The axes never get shorter than 50 blows and 300 mm, so short records keep a common scale
    // and the divisions below can't meet a zero.
    int blowMax = 50;
    int lengthMax = 300;
    for (const organize::TSptDetail& step : details) {
        blowMax = std::max(blowMax, valueOr0(step.totalCount.GetValue()));
        lengthMax = std::max(lengthMax, valueOr0(step.totalLength.GetValue()));
        plot.anyRejected = plot.anyRejected || step.reject.GetValue();
    }
    // Far beyond any record: keeps the label loops finite.
    blowMax = std::min(blowMax, 1000000);
    lengthMax = std::min(lengthMax, 10000000);
    // The axis ends are rounded up to a step: 62 blows give an axis to 65 and 320 mm one to 350.
    // Blow labels come every 10, so the axis to 65 is labelled 0 to 60.
    plot.blowMax = roundUpTo(blowMax, 5);
    plot.lengthMax = roundUpTo(lengthMax, 50);
    plot.xScale = static_cast<double>(kSpan) / plot.blowMax;
    plot.yScale = static_cast<double>(kSpan) / plot.lengthMax;
    for (int n = 0; n <= plot.blowMax; n += 10)
        plot.blowLabels.push_back(n);
    plot.lengthTitle = lengthMm ? QStringLiteral("累積貫入量 (mm)") : QStringLiteral("累積貫入量 (cm)");
    // One label per 50 mm from 0; DrawCountLengthPlot gets the position back from the label's
    // index, so both steps must stay 50. The text for 150 mm is "150" or, in cm, "15".
    for (int q = 0; q <= plot.lengthMax; q += 50)
        plot.lengthLabels.push_back(QString::number(lengthMm ? q : q / 10));
    // Without a selected step the result is bare axes. Callers pass -1 for this, and grid row 0 is
    // the header.
    if (selectedGridRow <= 0)
        return plot;
    // The test curve comes first and the corrected one, present once a step is rejected, is drawn
    // over it.
    for (bool corrected : {false, true}) {
        if (corrected && !plot.anyRejected)
            break;
        TCountLengthPlot::Curve curve;
        curve.color = corrected ? kCorrectColor : kTestColor;
        curve.corrected = corrected;
        // The walk reads the scales from plot by reference, so they have to be set by now.
        TCurveWalk(plot, curve).run(details, topOffset, bottomOffset);
        // The points are summed separately from the walk, because a curve has one point per
        // counted step but an extra segment where a step is cut at a boundary.
        double blows = 0;
        int64_t penetration = 0;
        for (size_t i = 0; i < details.size(); ++i) {
            const organize::TSptDetail& step = details[i];
            if (corrected && step.reject.GetValue())
                continue;
            blows += valueOr0(step.count.GetValue());
            penetration += valueOr0(step.length.GetValue());
            // Grid row 1 is step 0. The index i counts rejected steps too, so the selected row
            // still matches in the corrected curve, which just has no point for a rejected step.
            const bool selected = static_cast<int>(i) + 1 == selectedGridRow;
            curve.points.push_back({QPoint(toPixel(kLeft + plot.xScale * blows),
                                           toPixel(kTop + plot.yScale * static_cast<double>(penetration))),
                                    selected ? kSelectedColor : curve.color, static_cast<int>(i)});
        }
        plot.curves.push_back(std::move(curve));
    }
    return plot;
}

void DrawCountLengthPlot(quarn::TDrawIF& draw, const TCountLengthPlot& plot, const QSize& size)
{
    // The paper is the picture size in device units. Everything below is given in pixels and
    // passed through u().
    draw.SetPaperSize(u(size.width()), u(size.height()));
    draw.BeginDraw();
    draw.SetFontType(2);
    draw.SetFontHeight(u(std::max(1, QFontInfo(QGuiApplication::font()).pixelSize())));
    draw.SetFontAngle(0);
    const QColor grey(128, 128, 128);
    setPen(draw, grey, kThinPen, kDot);
    // The labels run in tens, so the line and the text for 5 blows are added by hand.
    const int x5 = toPixel(kLeft + 5 * plot.xScale);
    draw.VertLine(u(x5), u(kTop), u(kSpan));
    draw.TextOut(u(x5), u(kTop), kAbove, QStringLiteral("5"));
    draw.TextOut(u(190), u(20), kAbove, QStringLiteral("累積打撃回数 (回)"));
    for (int n : plot.blowLabels) {
        const int x = toPixel(kLeft + n * plot.xScale);
        // Lines at both ends are left out because the black frame drawn later lies there. The last
        // label isn't always the axis end: on an axis to 65, the line at 60 is drawn.
        if (n != 0 && n != plot.blowMax)
            draw.VertLine(u(x), u(kTop), u(kSpan));
        draw.TextOut(u(x), u(kTop), kAbove, QString::number(n));
    }
    // Reads upwards, centred on y, its right side at x.
    draw.SetFontAngle(90);
    draw.TextOut(u(20), u(185), kAbove, plot.lengthTitle);
    draw.SetFontAngle(0);
    for (size_t i = 0; i < plot.lengthLabels.size(); ++i) {
        // The label texts may be in cm, so the position in mm comes from the index: label 3 stands
        // for 150.
        const int q = static_cast<int>(i) * 50;
        const int y = toPixel(kTop + q * plot.yScale);
        if (q != 0 && q != plot.lengthMax)
            draw.HorzLine(u(kLeft), u(y), u(kSpan));
        draw.TextOut(u(kLeft), u(y), kLeftOf, plot.lengthLabels[i]);
    }
    // Drawn after the grid, so the solid frame lies over the ends of the dotted lines.
    setPen(draw, Qt::black, kThinPen, kSolid);
    draw.Rectangle(u(kLeft), u(kTop), u(kSpan), u(kSpan), false);
    // Each legend entry takes 100 pixels: a line of 30 pixels, then the caption 35 pixels from its
    // start. The test curve's entry starts at 90 and the corrected one's at 190.
    int legendX = 90;
    for (const TCountLengthPlot::Curve& curve : plot.curves) {
        setPen(draw, curve.color, kThickPen, kSolid);
        draw.HorzLine(u(legendX), u(345), u(30));
        draw.TextOut(u(legendX + 35), u(345), kRightOf,
                     curve.corrected ? QStringLiteral("補正曲線") : QStringLiteral("試験曲線"));
        legendX += 100;
        for (const TCountLengthPlot::Segment& s : curve.segments) {
            // Style and position are set anew for each segment, as neighbouring segments may
            // differ between dotted and solid.
            setPen(draw, s.color, kThickPen, s.solid ? kSolid : kDot);
            draw.MoveTo(u(s.from.x()), u(s.from.y()));
            draw.LineTo(u(s.to.x()), u(s.to.y()));
        }
        // The points come after the segments of their curve so that the filled circles cover the
        // line.
        for (const TCountLengthPlot::Point& point : curve.points) {
            setPen(draw, point.color, kThickPen, kSolid);
            draw.SetBrushColor(colorRef(point.color));
            draw.Circle(u(point.at.x()), u(point.at.y()), u(3), true);
        }
    }
    draw.EndDraw();
}

QImage PaintCountLengthPlot(const TCountLengthPlot& plot, const QSize& size)
{
    QImage image(size, QImage::Format_RGB888);
    // A new QImage has undefined pixels, and the drawing doesn't paint a background.
    image.fill(Qt::white);
    quarn::TDrawIF draw(2, false);
    DrawCountLengthPlot(draw, plot, size);
    // The recorded picture is stretched to the image rectangle, which turns device units back into
    // pixels. Without a metafile the image stays white.
    if (const quarn::draw::TMetafile* metafile = draw.GetMetafile()) {
        QPainter painter(&image);
        metafile->Play(painter, QRectF(0, 0, size.width(), size.height()));
    }
    return image;
}

QString SptSoilClassText(const organize::TSptData& row)
{
    ecRockSoilType type = row.GetRockSoilType();
    // A row that follows its layer is classed by the layer's type. With no layer the class is
    // unknown, and so it is if the layer's own type has no case below.
    if (type == ecRockSoilType::by_layer) {
        TLayer* layer = row.GetLayer();
        if (!layer)
            return QStringLiteral("不明");
        type = layer->GetType();
    }
    switch (type) {
    case ecRockSoilType::cray:
    case ecRockSoilType::silt:
    case ecRockSoilType::fine_soil:
        return QStringLiteral("粘性土");
    case ecRockSoilType::sand:
    case ecRockSoilType::sandy_soil:
        return QStringLiteral("砂質土");
    case ecRockSoilType::gravel:
    case ecRockSoilType::gravely_soil:
    case ecRockSoilType::sand_gravel:
        return QStringLiteral("礫質土");
    case ecRockSoilType::rock:
        return QStringLiteral("岩石");
    case ecRockSoilType::soft_rock:
        return QStringLiteral("軟岩");
    case ecRockSoilType::semi_hard_rock:
        return QStringLiteral("中硬岩");
    case ecRockSoilType::hard_rock:
        return QStringLiteral("硬岩");
    case ecRockSoilType::very_hard_rock:
        return QStringLiteral("超硬岩");
    case ecRockSoilType::sandstone_or:
        return QStringLiteral("砂岩・れき岩・深成岩類");
    case ecRockSoilType::andesite:
        return QStringLiteral("安山岩");
    case ecRockSoilType::mudstone_or:
        return QStringLiteral("泥岩・凝灰岩・凝灰角礫岩");
    default:
        return QStringLiteral("不明");
    }
}

// ---------------------------------------------------------------------------

TSptDetailDialog::TSptDetailDialog(QWidget* owner) : QDialog(owner), layerId_(quarn::NoValueInt)
{
    setWindowTitle(QStringLiteral("標準貫入試験詳細データ"));
    resize(984, 572);
    auto* layout = new QHBoxLayout(this);

    auto* boringPanel = new QVBoxLayout;
    boringPanel->addWidget(new QLabel(QStringLiteral("孔番"), this));
    BoringCombo = new QComboBox(this);
    BoringCombo->setEditable(false);
    boringPanel->addWidget(BoringCombo);
    boringPanel->addWidget(new QLabel(QStringLiteral("標準貫入試験"), this));
    SptSheet = new TAdvStringGrid(this);
    SptSheet->setObjectName(QStringLiteral("SptSheet"));
    boringPanel->addWidget(SptSheet, 1);
    layout->addLayout(boringPanel, 1);

    auto* detailsPanel = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    CloseButton = new QPushButton(QStringLiteral("閉じる"), this);
    top->addWidget(CloseButton);
    detailsPanel->addLayout(top);
    auto* group = new QGroupBox(QStringLiteral("選択した標準貫入試験の詳細"), this);
    auto* groupLayout = new QHBoxLayout(group);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("打撃貫入曲線図"), group));
    CountLengthGraph = new QLabel(group);
    CountLengthGraph->setFixedSize(364, 355);
    left->addWidget(CountLengthGraph);
    left->addWidget(new QLabel(QStringLiteral("コメント"), group));
    CommentEdit = new QLineEdit(group);
    left->addWidget(CommentEdit);
    left->addStretch(1);
    groupLayout->addLayout(left);
    DetailSheet = new TAdvStringGrid(group);
    DetailSheet->setObjectName(QStringLiteral("DetailSheet"));
    groupLayout->addWidget(DetailSheet, 1);
    detailsPanel->addWidget(group, 1);
    layout->addLayout(detailsPanel);

    quarn::advstringgrid::SetStandardLook(SptSheet, font());
    quarn::advstringgrid::SetStandardLook(DetailSheet, font());

    SptSheet->SetFixedCols(0);
    SptSheet->SetColCount(5);
    // Two rows while the header row is being fixed, then back to the header alone below.
    // FillSptSheet sets the real count; DetailSheet is set up the same way and gets its count in
    // ShowDetail.
    SptSheet->SetRowCount(2);
    SptSheet->SetFixedRows(1);
    SptSheet->SetEditing(false);
    SptSheet->MouseActions.RowSelect = true;
    const std::pair<const char16_t*, int> sptColumns[] = {
        {u"深度範囲", 83}, {u"層名", 107}, {u"土質区分", 60}, {u"N値", 49}, {u"補正", 43}};
    for (int c = 0; c < 5; ++c) {
        SptSheet->SetCells(c, 0, QString::fromUtf16(sptColumns[c].first));
        SptSheet->SetColWidths(c, sptColumns[c].second);
    }
    SptSheet->SetRowCount(1);

    DetailSheet->SetFixedCols(0);
    DetailSheet->SetColCount(3);
    DetailSheet->SetRowCount(2);
    DetailSheet->SetFixedRows(1);
    DetailSheet->SetEditing(true);
    DetailSheet->MouseActions.RowSelect = true;
    const std::pair<const char16_t*, int> detailColumns[] = {{u"打撃回数", 65}, {u"貫入量", 64}, {u"棄却", 49}};
    for (int c = 0; c < 3; ++c) {
        DetailSheet->SetCells(c, 0, QString::fromUtf16(detailColumns[c].first));
        DetailSheet->SetColWidths(c, detailColumns[c].second);
    }
    DetailSheet->SetRowCount(1);

    SptSheet->OnSelectCell = [this](QObject*, int, int row, bool&) { SptSheetSelectCell(row); };
    DetailSheet->OnSelectCell = [this](QObject*, int, int row, bool&) { DetailSheetSelectCell(row); };
    // The reject column gets a check box and the other columns no editor. The validator below also
    // turns down typed text, so blows and lengths can't be changed here.
    DetailSheet->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 2 ? edCheckBox : edNone;
    };
    DetailSheet->OnCellValidate = [](QObject*, int, int, QString&, bool& valid) { valid = false; };
    DetailSheet->OnCheckBoxChange = [this](QObject*, int, int row, bool state) {
        DetailSheetCheckBoxChange(row, state);
    };
    // Setup fills the combo in code, which also raises this signal; the flag keeps that from
    // refilling the sheets halfway.
    connect(BoringCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!updating_)
            BoringComboChange(index);
    });
    connect(CommentEdit, &QLineEdit::textChanged, this, [this] { CommentEditChange(); });
    // 2 is neither Accepted nor Rejected, so after this button ShowSptDetailDialog returns false.
    // The edits are already in the data by then.
    connect(CloseButton, &QPushButton::clicked, this, [this] { done(2); });
    // Shows empty axes until a test is chosen; it needs CountLengthGraph to exist already.
    DrawCountLengthGraph(-1);
}

TSptDetailDialog::~TSptDetailDialog()
{
    // The handlers capture this, and the grids are child widgets that outlive this class's own
    // members, so the handlers have to go first.
    testwindows::UnbindGrid(SptSheet);
    testwindows::UnbindGrid(DetailSheet);
}

void TSptDetailDialog::markModified()
{
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

bool TSptDetailDialog::Setup(int32_t layerId, int dataIndex)
{
    // Stays raised while the sheets and the combo are filled. Each early return has to lower it
    // again, or the window would ignore the user afterwards.
    updating_ = true;
    layerId_ = layerId;
    TOrganizeManager* manager = GetOrganizeManager(GetCurrentDataManager());
    // The pointer is borrowed from the document's test manager. A missing manager gives null, as
    // does a test of another type, and both end in the message below.
    spt_ = manager ? dynamic_cast<organize::TSpt*>(manager->GetTestByCode(QStringLiteral("A1219")).get()) : nullptr;
    if (!spt_) {
        quarn::platform::messageService().showMessage(QStringLiteral("標準貫入試験データが見つかりませんでした"));
        updating_ = false;
        return false;
    }
    std::vector<int> indices;
    spt_->GetDataIndicesOfLayer(layerId_, false, indices);
    if (indices.empty()) {
        quarn::platform::messageService().showMessage(QStringLiteral("標準貫入試験データがありません"));
        updating_ = false;
        return false;
    }
    // An index that names no listed row opens on the first listed one.
    if (std::find(indices.begin(), indices.end(), dataIndex) == indices.end())
        dataIndex = indices.front();
    const int32_t firstSite = spt_->GetSptData(dataIndex)->GetSiteId();
    siteIds_.clear();
    for (int index : indices)
        siteIds_.push_back(spt_->GetSptData(index)->GetSiteId());
    // One combo entry per boring, ordered by site id. The combo index is also the index into
    // siteIds_, which BoringComboChange relies on.
    std::sort(siteIds_.begin(), siteIds_.end());
    siteIds_.erase(std::unique(siteIds_.begin(), siteIds_.end()), siteIds_.end());
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    BoringCombo->clear();
    int selected = 0;
    for (size_t i = 0; i < siteIds_.size(); ++i) {
        TSite* site = sites ? sites->FindSite(siteIds_[i]) : nullptr;
        // A site that can't be found still gets an entry; skipping it would shift the later combo
        // entries against siteIds_.
        BoringCombo->addItem(site ? site->GetDisplayName() : QStringLiteral("(不明)"));
        if (site && siteIds_[i] == firstSite)
            selected = static_cast<int>(i);
    }
    BoringCombo->setCurrentIndex(selected);
    // Called with the flag raised, so it fills the list without showing a detail; the wanted row
    // is shown below.
    FillSptSheet(firstSite);
    updating_ = false;
    // Turns the test's data index into a list row. With rowIndices_ {4, 7, 9} and dataIndex 7, row
    // is 1 and the grid row 2, below the header.
    const auto it = std::find(rowIndices_.begin(), rowIndices_.end(), dataIndex);
    if (it != rowIndices_.end()) {
        const int row = static_cast<int>(it - rowIndices_.begin());
        updating_ = true;
        SptSheet->FocusCell(0, 1 + row);
        ShowDetail(row);
        updating_ = false;
    }
    return true;
}

QString TSptDetailDialog::sptRowText(int col, const organize::TSptData& row) const
{
    switch (col) {
    case 0: {
        auto depth = [](const quarn::TDepth& d) {
            return d.IsNoValue() ? QString() : quarn::FormatFloatDecimals(d.GetValue(), 2, false);
        };
        return depth(row.GetStDepth()) + QStringLiteral("～") + depth(row.GetEdDepth());
    }
    case 1: {
        TLayer* layer = row.GetLayer();
        return layer ? layer->GetName() : QStringLiteral("(未定義)");
    }
    case 2:
        return SptSoilClassText(row);
    case 3: {
        // The blow count is truncated before it is formatted together with the penetration length,
        // which the N value text also depends on.
        const int32_t blows = organize::TruncateBlowCount(row.GetCount());
        return FormatNValue300(blows, row.GetLength(), false);
    }
    case 4:
        return row.IsManualCorrect() ? QStringLiteral("あり") : QString();
    default:
        return QString();
    }
}

void TSptDetailDialog::FillSptSheet(int32_t siteId)
{
    rowIndices_.clear();
    std::vector<int> indices;
    if (spt_)
        spt_->GetDataIndicesOfLayer(layerId_, false, indices);
    // Keeps the layer's rows that belong to this boring. rowIndices_[r] is the data index behind
    // grid row r + 1, and the other methods use it to get from a grid row to its data.
    for (int index : indices)
        if (spt_->GetSptData(index)->GetSiteId() == siteId)
            rowIndices_.push_back(index);
    // The old state is kept because Setup calls with the flag raised and the combo handler with it
    // lowered. In the second case alone this method shows the first row itself.
    const bool wasUpdating = updating_;
    updating_ = true;
    SptSheet->ClearNormalCells();
    SptSheet->SetRowCount(1 + static_cast<int>(rowIndices_.size()));
    for (size_t r = 0; r < rowIndices_.size(); ++r) {
        const organize::TSptData* row = spt_->GetSptData(rowIndices_[r]);
        for (int c = 0; c < 5; ++c)
            SptSheet->SetCells(c, 1 + static_cast<int>(r), sptRowText(c, *row));
    }
    if (!rowIndices_.empty())
        SptSheet->FocusCell(0, 1);
    updating_ = wasUpdating;
    if (!updating_) {
        updating_ = true;
        // If the boring has no rows, index 0 is out of range and ShowDetail just clears the detail
        // sheet and the curve.
        ShowDetail(0);
        updating_ = false;
    }
}

void TSptDetailDialog::ShowDetail(int dataRow)
{
    // Callers raise updating_ first, since setting the comment and focusing a step raise the
    // events that the user's own input does. The old steps are cleared before anything can return,
    // so a row without a record leaves no step that a check box could reach.
    DetailSheet->ClearNormalCells();
    DetailSheet->SetRowCount(1);
    details_.clear();
    shownRow_ = -1;
    if (dataRow < 0 || dataRow >= static_cast<int>(rowIndices_.size())) {
        DrawCountLengthGraph(-1);
        return;
    }
    organize::TSptData* row = spt_->GetSptData(rowIndices_[static_cast<size_t>(dataRow)]);
    shownRow_ = dataRow;
    // The row's own comment shows even without its record, so that an edit
    // never writes another row's text into it.
    CommentEdit->setText(row->GetCorrectComment());
    // The steps belong to the original test record, not to the listed row, and several rows may
    // name the same record.
    organize::TSptTestData* record = spt_->FindTestData(row->GetOrgTestId());
    if (!record) {
        DrawCountLengthGraph(-1);
        return;
    }
    testData_ = record;
    // Both ends of the row are measured from the record's start, as the steps' running totals are.
    // A row from 150 mm to 450 mm below that start gives 150 and 450, the limits of the solid part
    // of the curve.
    topOffset_ = clampInt(offsetMm(row->GetStDepth(), record->GetStDepth()));
    bottomOffset_ = clampInt(offsetMm(row->GetEdDepth(), record->GetStDepth()));
    const bool mm = GetCurrentOptions().GetSptLengthMm();
    DetailSheet->SetRowCount(1 + record->GetDetailCount());
    for (int i = 0; i < record->GetDetailCount(); ++i) {
        const organize::TSptDetail& step = record->GetDetail(i);
        // The graph is drawn from this list of steps, while the record keeps the data itself; a
        // reject has to change both.
        details_.push_back(step);
        const int32_t count = step.count.GetValue();
        const int32_t length = step.length.GetValue();
        DetailSheet->SetCells(0, 1 + i, quarn::IsNoValue(count) ? QString() : QString::number(count));
        QString lengthText;
        // Lengths are kept in mm: 125 shows as "125" or, in cm, as "12.5".
        if (!quarn::IsNoValue(length))
            lengthText = mm ? QString::number(length) : quarn::FormatFloatDecimalsDot(length / 10.0, 1, false);
        DetailSheet->SetCells(1, 1 + i, lengthText);
        DetailSheet->AddCheckBox(2, 1 + i, step.reject.GetValue());
    }
    if (record->GetDetailCount() > 0) {
        DetailSheet->FocusCell(0, 1);
        DrawCountLengthGraph(1);
    } else {
        DrawCountLengthGraph(-1);
    }
}

void TSptDetailDialog::SptSheetSelectCell(int gridRow)
{
    if (updating_)
        return;
    updating_ = true;
    // Grid row 0 is the header, so it becomes -1 and clears the detail.
    ShowDetail(gridRow - 1);
    updating_ = false;
}

void TSptDetailDialog::BoringComboChange(int index)
{
    if (index < 0 || index >= static_cast<int>(siteIds_.size()))
        return;
    FillSptSheet(siteIds_[static_cast<size_t>(index)]);
}

void TSptDetailDialog::DetailSheetSelectCell(int gridRow)
{
    if (updating_)
        return;
    DrawCountLengthGraph(gridRow);
}

void TSptDetailDialog::DetailSheetCheckBoxChange(int gridRow, bool state)
{
    const int step = gridRow - 1;
    if (step < 0 || step >= static_cast<int>(details_.size()))
        return;
    // The list behind the graph is changed along with the record, so the redraw below shows the
    // new state and keeps this step selected without reloading the sheet.
    details_[static_cast<size_t>(step)].reject = state;
    ApplyReject(step, state);
    DrawCountLengthGraph(gridRow);
}

void TSptDetailDialog::ApplyReject(int stepIndex, bool state)
{
    if (!testData_ || !spt_ || stepIndex < 0 || stepIndex >= testData_->GetDetailCount())
        return;
    spt_->ApplyReject(*testData_, stepIndex, state);
    markModified();
    // A reject changes the whole record, so each listed row that comes from it gets its N value
    // and correction mark again. The cells are set directly and the detail sheet isn't refilled,
    // which keeps the user's place in it.
    for (size_t r = 0; r < rowIndices_.size(); ++r) {
        const organize::TSptData* row = spt_->GetSptData(rowIndices_[r]);
        if (row->GetOrgTestId() != testData_->GetId())
            continue;
        SptSheet->SetCells(3, 1 + static_cast<int>(r), sptRowText(3, *row));
        SptSheet->SetCells(4, 1 + static_cast<int>(r), sptRowText(4, *row));
    }
}

void TSptDetailDialog::CommentEditChange()
{
    // Runs on each change of the text, including the one ShowDetail makes when it loads a row; the
    // flag sorts that one out.
    if (updating_ || !spt_)
        return;
    const int row = SptSheet->Row() - 1;
    if (row < 0 || row >= static_cast<int>(rowIndices_.size()))
        return;
    organize::TSptData* data = spt_->GetSptData(rowIndices_[static_cast<size_t>(row)]);
    // An unchanged text returns here, so the document isn't marked as modified for nothing.
    if (data->GetCorrectComment() == CommentEdit->text())
        return;
    data->SetCorrectComment(CommentEdit->text());
    markModified();
}

void TSptDetailDialog::DrawCountLengthGraph(int selectedGridRow)
{
    // Rebuilt from details_ on each call. With no steps and -1 as the selection, it gives the
    // smallest axes, 50 blows by 300 mm.
    plot_ = BuildCountLengthPlot(details_, topOffset_, bottomOffset_, selectedGridRow,
                                 GetCurrentOptions().GetSptLengthMm());
    CountLengthGraph->setPixmap(QPixmap::fromImage(PaintCountLengthPlot(plot_, CountLengthGraph->size())));
}

bool ShowSptDetailDialog(QWidget* owner, int32_t layerId, int dataIndex)
{
    TSptDetailDialog dialog(owner);
    if (!dialog.Setup(layerId, dataIndex))
        return false;
    // False covers a failed Setup as well as closing with the button, so it doesn't tell a caller
    // that nothing was changed.
    return quarn::platform::execModal(dialog) == QDialog::Accepted;
}
