#include "windows/diagram/Particlesizecolorsetupdlg.h"

#include "diagram/Soilpropertymapgraph.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarncolorpick.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// 0x00BBGGRR colours of the list and Qt's colours, one conversion each way.
QColor ToQColor(int32_t color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int32_t FromQColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QWidget* MainWindow()
{
    QWidget* active = QApplication::activeWindow();
    return active ? active->window() : nullptr;
}

} // namespace

TParticleSizeColorSetupDialog::TParticleSizeColorSetupDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TParticleSizeColorSetupDialog"));
    setWindowTitle(QStringLiteral("粒度組成色分け設定"));
    resize(243, 210);
    auto* layout = new QHBoxLayout(this);
    ColorSheet = new TAdvStringGrid(this);
    ColorSheet->setObjectName(QStringLiteral("ColorSheet"));
    ColorSheet->setFixedWidth(150);
    ColorSheet->SetColCount(2);
    ColorSheet->SetRowCount(2);
    ColorSheet->SetFixedRows(1);
    ColorSheet->SetFixedCols(1);
    ColorSheet->SetColWidths(0, 80);
    ColorSheet->SetColWidths(1, 64);
    ColorSheet->SetCells(0, 0, QStringLiteral("種別"));
    ColorSheet->SetCells(1, 0, QStringLiteral("色"));
    quarn::colorpick::SetDiscreteColorPicker(ColorSheet);
    ColorSheet->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        if (col == 1)
            editor = edColorPickerDropDown;
    };
    ColorSheet->OnDblClickCell = [this](QObject*, int col, int row) {
        quarn::platform::runGuarded([&] { ColorSheetDblClickCell(col, row); });
    };
    layout->addWidget(ColorSheet);
    auto* buttons = new QVBoxLayout;
    OkButton = new QPushButton(QStringLiteral("設定"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    InitButton = new QPushButton(QStringLiteral("標準設定"), this);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    buttons->addWidget(InitButton);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(InitButton, &QPushButton::clicked, this,
            [this] { quarn::platform::runGuarded([this] { InitButtonClick(); }); });
}

TParticleSizeColorSetupDialog::~TParticleSizeColorSetupDialog() = default;

std::vector<TParticleSizeColorSetupDialog::TRow> TParticleSizeColorSetupDialog::RowsOf(int32_t division)
{
    switch (division) {
    case 0:
        return {{QStringLiteral("粘土"), 1},
                {QStringLiteral("シルト"), 2},
                {QStringLiteral("砂"), 3},
                {QStringLiteral("礫"), 4}};
    case 1:
        return {{QStringLiteral("粘性土"), 0}, {QStringLiteral("砂質土"), 3}, {QStringLiteral("礫質土"), 4}};
    case 2:
        return {{QStringLiteral("粘土"), 1}, {QStringLiteral("シルト"), 2}, {QStringLiteral("細砂"), 5},
                {QStringLiteral("中砂"), 6}, {QStringLiteral("粗砂"), 7},   {QStringLiteral("礫"), 4}};
    case 3:
        return {{QStringLiteral("粘土"), 1}, {QStringLiteral("シルト"), 2}, {QStringLiteral("細砂"), 5},
                {QStringLiteral("中砂"), 6}, {QStringLiteral("粗砂"), 7},   {QStringLiteral("細礫"), 8},
                {QStringLiteral("中礫"), 9}, {QStringLiteral("粗礫"), 10}};
    default:
        return {};
    }
}

void TParticleSizeColorSetupDialog::LoadColors(const std::vector<int32_t>& colors, int32_t division)
{
    division_ = division;
    colors_ = colors;
    // A short stored list is padded with the standard colours: every row
    // has a position to show.
    const std::vector<int32_t>& standard = graph_::TSoilPropertyMapGraph::DefaultParticleSizeColors();
    for (size_t i = colors_.size(); i < standard.size(); ++i)
        colors_.push_back(standard[i]);
    const auto rows = RowsOf(division);
    ColorSheet->SetRowCount(1 + std::max<int>(1, static_cast<int>(rows.size())));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        ColorSheet->SetCells(0, i + 1, rows[static_cast<size_t>(i)].label);
    ShowColors();
}

void TParticleSizeColorSetupDialog::ShowColors()
{
    const auto rows = RowsOf(division_);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        ColorSheet->SetColors(1, i + 1, colors_[static_cast<size_t>(rows[static_cast<size_t>(i)].position)]);
}

void TParticleSizeColorSetupDialog::ReadColors()
{
    const auto rows = RowsOf(division_);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        colors_[static_cast<size_t>(rows[static_cast<size_t>(i)].position)] = ColorSheet->Colors(1, i + 1);
}

void TParticleSizeColorSetupDialog::ColorSheetDblClickCell(int col, int row)
{
    if (col != 1 || row < 1 || row > static_cast<int>(RowsOf(division_).size()))
        return;
    QColorDialog dialog(ToQColor(ColorSheet->Colors(col, row)), this);
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return;
    ColorSheet->SetColors(col, row, FromQColor(dialog.currentColor()));
}

void TParticleSizeColorSetupDialog::InitButtonClick()
{
    colors_ = graph_::TSoilPropertyMapGraph::DefaultParticleSizeColors();
    ShowColors();
}

bool RunParticleSizeColorSetupDialog(std::vector<int32_t>& colors, int32_t division)
{
    TParticleSizeColorSetupDialog dialog(MainWindow());
    dialog.LoadColors(colors, division);
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    dialog.ReadColors();
    if (dialog.Colors() == colors)
        return false;
    colors = dialog.Colors();
    return true;
}
