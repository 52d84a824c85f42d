/*
 * Shows the directly entered values of the layers in a sheet, with editors beside it for the
 * selected row. Refresh fills the sheet and shows its first layer row, and selecting a cell calls
 * ShowRow to load that row into the editors. Edits go the other way: each signal runs through Pass
 * to a method of util_, which gets the sheet, the editor concerned and the current accuracy. The
 * flag filling_ separates the two directions, so that loading the editors is not taken for user
 * input.
 */
#include "windows/calc/Userinputpage.h"

#include "grid/Advstringgrid.h"
#include "platform/widgets/Pelorumapplication.h"
#include "windows/calc/Calcformutil.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// Only builds and connects the controls; the sheet has no layer data until Refresh is called. The
// accuracy is a function so that each operation asks for the value in force at that moment.
TUserInputPage::TUserInputPage(TCalcFormUtilBase* util, std::function<int32_t()> accuracy, QWidget* parent)
    : QWidget(parent), util_(util), accuracy_(std::move(accuracy))
{
    UserSheet = new TAdvStringGrid(this);
    UserSheet->SetColCount(6);
    UserSheet->SetRowCount(2);
    UserSheet->SetFixedRows(1);
    UserSheet->SetFixedCols(1);
    const QStringList headers{QString(), QStringLiteral("層名"), QStringLiteral("記号"), QStringLiteral("設定条件"),
                              QStringLiteral("設定値"), QStringLiteral("備考")};
    for (int c = 0; c < headers.size(); ++c)
        UserSheet->SetCells(c, 0, headers[c]);

    UserLayerEdit = new QLabel(this);
    UserUserInputRadio = new QRadioButton(QStringLiteral("直接指定"), this);
    UserInputEdit = new QLineEdit(this);
    RefOtherLayerRadio = new QRadioButton(QStringLiteral("他の層を参照"), this);
    RefOtherLayerCombo = new QComboBox(this);
    RefOtherGroupRadio = new QRadioButton(QStringLiteral("他のグループの同一層を参照"), this);
    RefOtherGroupCombo = new QComboBox(this);
    UserCommentEdit = new QLineEdit(this);
    auto* modes = new QButtonGroup(this);
    modes->addButton(UserUserInputRadio);
    modes->addButton(RefOtherLayerRadio);
    modes->addButton(RefOtherGroupRadio);

    auto* editors = new QFormLayout;
    editors->addRow(QStringLiteral("層名"), UserLayerEdit);
    editors->addRow(UserUserInputRadio, UserInputEdit);
    editors->addRow(RefOtherLayerRadio, RefOtherLayerCombo);
    editors->addRow(RefOtherGroupRadio, RefOtherGroupCombo);
    editors->addRow(QStringLiteral("備考"), UserCommentEdit);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(UserSheet, 1);
    layout->addLayout(editors);

    // The row comes from the event's argument. This does not go through Pass, because showing a
    // row must also work while filling_ is set.
    UserSheet->OnSelectCell = [this](QObject*, int, int row, bool&) {
        quarn::platform::runGuarded([this, row] { ShowRow(row); });
    };
    connect(UserUserInputRadio, &QRadioButton::clicked, this,
            [this] { Pass([this] { util_->SetDirectInput(UserSheet, UserInputEdit, accuracy_()); }); });
    connect(UserInputEdit, &QLineEdit::textChanged, this,
            [this] { Pass([this] { util_->ApplyUserValue(UserSheet, UserInputEdit, accuracy_()); }); });
    // Clicking the radio and choosing another entry in the combo box run the same step, which is
    // handed the combo box as it stands.
    const auto otherLayer = [this] {
        Pass([this] { util_->RefOtherLayerChange(UserSheet, RefOtherLayerCombo, accuracy_()); });
    };
    connect(RefOtherLayerRadio, &QRadioButton::clicked, this, otherLayer);
    connect(RefOtherLayerCombo, &QComboBox::currentIndexChanged, this, otherLayer);
    const auto otherGroup = [this] {
        Pass([this] { util_->RefOtherGroupChange(UserSheet, RefOtherGroupCombo, accuracy_()); });
    };
    connect(RefOtherGroupRadio, &QRadioButton::clicked, this, otherGroup);
    connect(RefOtherGroupCombo, &QComboBox::currentIndexChanged, this, otherGroup);
    connect(UserCommentEdit, &QLineEdit::textChanged, this,
            [this] { Pass([this] { util_->UserCommentChange(UserSheet, UserCommentEdit, accuracy_()); }); });
}

// Every change by the user passes here. Setting a text or a combo index from code also emits the
// change signals, and without the test of filling_ those would write back values that are just
// being loaded.
void TUserInputPage::Pass(const std::function<void()>& f)
{
    if (filling_ || !util_)
        return;
    quarn::platform::runGuarded(f);
}

void TUserInputPage::ShowRow(int gridRow)
{
    if (!util_)
        return;
    // The former state is restored instead of false, because ShowRow can run inside Refresh if
    // filling the sheet selects a cell; clearing the flag there would let the rest of the filling
    // through as edits.
    const bool was = filling_;
    filling_ = true;
    TCalcFormUtilBase::TUserInputControls controls;
    controls.layerLabel = UserLayerEdit;
    controls.directRadio = UserUserInputRadio;
    controls.valueEdit = UserInputEdit;
    controls.otherLayerRadio = RefOtherLayerRadio;
    controls.otherLayerCombo = RefOtherLayerCombo;
    controls.otherGroupRadio = RefOtherGroupRadio;
    controls.otherGroupCombo = RefOtherGroupCombo;
    controls.commentEdit = UserCommentEdit;
    util_->ShowUserInput(UserSheet, controls, gridRow, accuracy_());
    filling_ = was;
}

void TUserInputPage::Refresh()
{
    if (!util_)
        return;
    const bool was = filling_;
    filling_ = true;
    util_->FillUserSheet(UserSheet, accuracy_());
    filling_ = was;
    // The editors still show the old contents after the sheet is refilled, so they are loaded
    // again from row 1, the first below the header.
    ShowRow(UserSheet->FixedRows());
}
