#include "windows/diagram/Selexportsheetdatadlg.h"

#include "platform/widgets/Modaldialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

int& rememberedKind()
{
    static int kind = 0;
    return kind;
}

} // namespace

TSelExportSheetDataDialog::TSelExportSheetDataDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TSelExportSheetDataDialog"));
    setWindowTitle(QStringLiteral("データの選択"));
    resize(241, 169);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("保存するデータの種類を選んでください"), this));
    SelectedRadio = new QRadioButton(QStringLiteral("表示データのみ"), this);
    AllRadio = new QRadioButton(QStringLiteral("全て"), this);
    AllWithSelectionRadio = new QRadioButton(QStringLiteral("全て(選択情報出力)"), this);
    layout->addWidget(SelectedRadio);
    layout->addWidget(AllRadio);
    layout->addWidget(AllWithSelectionRadio);
    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("保存"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    FormShow();
}

TSelExportSheetDataDialog::~TSelExportSheetDataDialog() = default;

int TSelExportSheetDataDialog::RememberedKind()
{
    return rememberedKind();
}

void TSelExportSheetDataDialog::SetRememberedKind(int kind)
{
    rememberedKind() = kind;
}

void TSelExportSheetDataDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TSelExportSheetDataDialog::FormShow()
{
    switch (rememberedKind()) {
    case 1: AllRadio->setChecked(true); break;
    case 2: AllWithSelectionRadio->setChecked(true); break;
    default: SelectedRadio->setChecked(true); break;
    }
}

int TSelExportSheetDataDialog::GetSelection()
{
    int kind = 0;
    if (SelectedRadio->isChecked())
        kind = 0;
    else if (AllRadio->isChecked())
        kind = 1;
    else if (AllWithSelectionRadio->isChecked())
        kind = 2;
    rememberedKind() = kind;
    return kind;
}

bool RunSelExportSheetDataDialog(QWidget* owner, int& kind)
{
    TSelExportSheetDataDialog dialog(owner);
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    kind = dialog.GetSelection();
    return true;
}
