#include "windows/calc/Overburdenstresssetupdlg.h"

#include "calc/Overburdenstress.h"
#include "calc/Overburdenstressdata.h"
#include "calc/Overburdenstresslayer.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Registryseam.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "grid/Quarnadvstringgridundo2.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numeric.h"
#include "values/Numtext.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kLinkColor = 0xFF0000;
constexpr int kNoColor = 0xFFFFFF;
constexpr int kDepthCol = 1;
constexpr int kNameCol = 2;

const TLayerManager* CurrentLayers()
{
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    return strata ? &strata->GetLayerManager() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------

TSetupOverburdenStressSiteDialog::TSetupOverburdenStressSiteDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("計算箇所の設定"));
    SelSiteRadio = new QRadioButton(QStringLiteral("地点・ボーリングを選択"), this);
    SelSiteRadio->setObjectName(QStringLiteral("SelSiteRadio"));
    SelSiteRadio->setChecked(true);
    SiteCombo = new QComboBox(this);
    SiteCombo->setObjectName(QStringLiteral("SiteCombo"));
    SiteCombo->setEditable(false);
    SelPosRadio = new QRadioButton(QStringLiteral("場所を作成"), this);
    SelPosRadio->setObjectName(QStringLiteral("SelPosRadio"));
    OkButton = new QPushButton(QStringLiteral("設定"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SelSiteRadio);
    layout->addWidget(SiteCombo);
    layout->addWidget(SelPosRadio);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
}

bool TSetupOverburdenStressSiteDialog::Setup(calc::TOverburdenStressCalcObject* object)
{
    object_ = object;
    TDataManager* document = GetCurrentDataManager();
    TGroupManager* groups = document ? document->GetGroupManager() : nullptr;
    group::TGroup* group = object && groups ? groups->FindGroup(object->GetGroupId()) : nullptr;
    if (!group) {
        quarn::platform::messageService().showMessage(QStringLiteral("グループが削除されるなどして参照できません"));
        return false;
    }
    TProjectSiteManager* sites = document->GetProjectSiteManager();
    const TReferenceIds& refs = group->GetSites();
    for (int i = 0; i < refs.GetCount(); ++i) {
        const int32_t id = refs.GetIdAt(i);
        if (quarn::IsNoValue(id) || !sites)
            continue;
        if (TSite* site = sites->FindSite(id)) {
            SiteCombo->addItem(site->GetName());
            siteIds_.push_back(id);
        }
    }
    if (!siteIds_.empty()) {
        SiteCombo->setCurrentIndex(0);
    } else {
        SelSiteRadio->setEnabled(false);
        SiteCombo->setEnabled(false);
        SelPosRadio->setChecked(true);
    }
    return true;
}

bool TSetupOverburdenStressSiteDialog::Apply()
{
    if (!object_)
        return false;
    if (SelSiteRadio->isChecked()) {
        const int index = SiteCombo->currentIndex();
        if (index < 0 || index >= static_cast<int>(siteIds_.size()))
            return false;
        const int32_t rowId = object_->BuildLayersFromSite(siteIds_[static_cast<size_t>(index)]);
        if (quarn::IsNoValue(rowId)) {
            quarn::platform::messageService().showMessage(QStringLiteral("データの構成に失敗しました"));
            return false;
        }
        return true;
    }
    return ShowSetupOverburdenStressPosDialog(this, object_);
}

bool ShowSetupOverburdenStressSiteDialog(QWidget* owner, calc::TOverburdenStressCalcObject* object)
{
    TSetupOverburdenStressSiteDialog dialog(owner);
    if (!dialog.Setup(object))
        return false;
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.Apply();
}

// ---------------------------------------------------------------------------

TSetupOverburdenStressPosDialog::TSetupOverburdenStressPosDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("場所の層相の設定"));
    setSizeGripEnabled(true);
    undoSet_ = std::make_unique<quarn::advstringgrid::undo::TAdvStringGridUndoSet>();
    gridHelper_ = std::make_unique<quarn::advstringgrid::undo::TAdvStringGridByUndo>();

    auto* posNameLabel = new QLabel(QStringLiteral("場所の名称"), this);
    PosNameEdit = new QLineEdit(this);
    PosNameEdit->setObjectName(QStringLiteral("PosNameEdit"));
    MsgLabel = new QLabel(this);
    MsgLabel->setObjectName(QStringLiteral("MsgLabel"));
    auto* header = new QHBoxLayout;
    header->addWidget(posNameLabel);
    header->addWidget(PosNameEdit, 1);
    header->addWidget(MsgLabel, 1);

    LayerSheet = new TAdvStringGrid(this);
    LayerSheet->setObjectName(QStringLiteral("LayerSheet"));
    LayerSheet->SetColCount(3);
    LayerSheet->SetRowCount(2);
    LayerSheet->SetFixedRows(1);
    LayerSheet->SetFixedCols(1);
    LayerSheet->SetCells(kDepthCol, 0, QStringLiteral("下端深度"));
    LayerSheet->SetCells(kNameCol, 0, QStringLiteral("層名"));
    LayerSheet->SetEditing(true);
    LayerSheet->Navigation.AppendOnArrowDown = true;
    quarn::advstringgrid::SetStandardLook(LayerSheet, font());
    LayerSheet->SetColWidths(0, 10);
    LayerSheet->SetColWidths(kDepthCol, 74);
    LayerSheet->SetColWidths(kNameCol, 168);

    auto* listLabel = new QLabel(QStringLiteral("地層リスト"), this);
    LayerList = new QListWidget(this);
    LayerList->setObjectName(QStringLiteral("LayerList"));
    auto* listMsg = new QLabel(QStringLiteral("ダブルクリックで、選択中の層名としてセットします"), this);
    listMsg->setWordWrap(true);
    auto* listPanel = new QVBoxLayout;
    listPanel->addWidget(listLabel);
    listPanel->addWidget(LayerList, 1);
    listPanel->addWidget(listMsg);
    auto* body = new QHBoxLayout;
    body->addWidget(LayerSheet, 1);
    body->addLayout(listPanel);

    OkButton = new QPushButton(QStringLiteral("設定"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("取りやめ"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* command = new QHBoxLayout;
    command->addStretch(1);
    command->addWidget(OkButton);
    command->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(body, 1);
    layout->addLayout(command);

    auto action = [this](const QString& caption, const QString& hint, const QKeySequence& key,
                         void (TSetupOverburdenStressPosDialog::*run)()) {
        auto* a = new QAction(caption, this);
        if (!hint.isEmpty())
            a->setStatusTip(hint), a->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        connect(a, &QAction::triggered, this, [this, run] { quarn::platform::runGuarded([&] { (this->*run)(); }); });
        addAction(a);
        return a;
    };
    amDelete = action(QStringLiteral("削除(&D)"), QStringLiteral("削除|選択部分を消去します"),
                      QKeySequence(Qt::Key_Delete), &TSetupOverburdenStressPosDialog::amDeleteExecute);
    amCut = action(QStringLiteral("切り取り(&T)"),
                   QStringLiteral("切り取り|選択部分を切り取ってクリップボードに入れます"),
                   QKeySequence(QStringLiteral("Ctrl+X")), &TSetupOverburdenStressPosDialog::amCutExecute);
    amCopy = action(QStringLiteral("コピー(&C)"), QStringLiteral("コピー|選択部分をコピーしてクリップボードに入れます"),
                    QKeySequence(QStringLiteral("Ctrl+C")), &TSetupOverburdenStressPosDialog::amCopyExecute);
    amPaste = action(QStringLiteral("貼り付け(&P)"), QStringLiteral("貼り付け|クリップボードの内容を挿入します"),
                     QKeySequence(QStringLiteral("Ctrl+V")), &TSetupOverburdenStressPosDialog::amPasteExecute);
    amInsertRow = action(QStringLiteral("行挿入(&I)"), {}, {}, &TSetupOverburdenStressPosDialog::amInsertRowExecute);
    amDeleteRow = action(QStringLiteral("行削除(&E)"), {}, {}, &TSetupOverburdenStressPosDialog::amDeleteRowExecute);
    amUndo = action(QStringLiteral("元に戻す(&U)"), QStringLiteral("元に戻す|直前の操作を元に戻します"),
                    QKeySequence(QStringLiteral("Ctrl+Z")), &TSetupOverburdenStressPosDialog::amUndoExecute);
    SheetPopupMenu = new QMenu(this);
    for (QAction* a : {amDelete, amCut, amCopy, amPaste})
        SheetPopupMenu->addAction(a);
    SheetPopupMenu->addSeparator();
    SheetPopupMenu->addAction(amInsertRow);
    SheetPopupMenu->addAction(amDeleteRow);
    SheetPopupMenu->addSeparator();
    SheetPopupMenu->addAction(amUndo);
    LayerSheet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LayerSheet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { SheetPopupMenu->popup(LayerSheet->viewport()->mapToGlobal(pos)); });

    connect(PosNameEdit, &QLineEdit::textChanged, this, [this](const QString&) { PosNameEditChange(); });
    connect(LayerList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { quarn::platform::runGuarded([this] { LayerListDblClick(); }); });
    bindSheet();
    undoSet_->Attach(LayerSheet);
    resize(460, 360);
}

TSetupOverburdenStressPosDialog::~TSetupOverburdenStressPosDialog()
{
    // The grid's events reach into the helper: unhook them first.
    LayerSheet->HideInplaceEdit();
    LayerSheet->OnEnter = nullptr;
    LayerSheet->OnExit = nullptr;
    LayerSheet->OnSelectCell = nullptr;
    LayerSheet->OnCellValidate = nullptr;
    LayerSheet->OnAutoAddRow = nullptr;
    LayerSheet->OnClipboardPasteDone = nullptr;
    LayerSheet->OnKeyDown = nullptr;
    LayerSheet->OnMouseDown = nullptr;
    LayerSheet->OnMouseMove = nullptr;
    LayerSheet->OnMouseUp = nullptr;
    LayerSheet->OnGetAlignment = nullptr;
    LayerSheet->OnKeyPress = nullptr;
}

void TSetupOverburdenStressPosDialog::bindSheet()
{
    TAdvStringGrid* grid = LayerSheet;
    gridHelper_->BindGridEvents(grid);
    grid->OnClick = [](QObject*) {};
    grid->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == kDepthCol ? edPositiveFloat : col == kNameCol ? edNormal : edNone;
    };
    grid->OnGetFloatFormat = [](QObject*, int col, int, bool& isFloat, QString& format) {
        isFloat = col == kDepthCol;
        if (isFloat)
            format = QStringLiteral("0.00");
    };
    grid->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        value = value.trimmed();
        if (col == kDepthCol)
            valid = quarn::ValidateNumberText(value, gridHelper_->currentText, 2, false);
        else
            valid = col == kNameCol;
        if (!valid)
            return;
        undoSet_->GetUndoRedo()->RecordCellEdit(LayerSheet, col, row, value);
        // The grid stores the value after this returns; the check reads it now.
        LayerSheet->SetCells(col, row, value);
        UpdateOkButton();
    };
    // A row appended by the down arrow is a step of its own.
    grid->OnAutoAddRow = [this](QObject*, int) { gridHelper_->RecordAfterCommand(LayerSheet); };
}

void TSetupOverburdenStressPosDialog::Setup(calc::TOverburdenStressCalcObject* object)
{
    object_ = object;
    LayerList->clear();
    if (const TLayerManager* layers = CurrentLayers())
        for (int i = 0; i < layers->GetLayerCount(); ++i)
            LayerList->addItem(layers->GetLayer(i)->GetName());
}

bool TSetupOverburdenStressPosDialog::IsNameValid() const
{
    const QString name = PosNameEdit->text().trimmed();
    if (name.isEmpty() || !object_)
        return false;
    for (int i = 0; i < object_->GetDataCount(); ++i)
        if (auto* row = object_->GetRow(i); row && row->GetDisplayName() == name)
            return false;
    return true;
}

bool TSetupOverburdenStressPosDialog::IsRowsValid() const
{
    int32_t previous = 0;
    for (int row = LayerSheet->FixedRows(); row < LayerSheet->RowCount(); ++row) {
        const QString depthText = LayerSheet->Cells(kDepthCol, row).trimmed();
        const QString name = LayerSheet->Cells(kNameCol, row).trimmed();
        if (!depthText.isEmpty()) {
            const quarn::TDepth depth(depthText);
            if (depth.IsNoValue() || depth.GetRawValue() <= previous)
                return false;
            previous = depth.GetRawValue();
            if (name.isEmpty())
                return false;
        } else if (!name.isEmpty()) {
            return false;
        }
    }
    return true;
}

void TSetupOverburdenStressPosDialog::UpdateOkButton()
{
    OkButton->setEnabled(IsRowsValid() && IsNameValid());
}

void TSetupOverburdenStressPosDialog::PosNameEditChange()
{
    if (IsNameValid()) {
        MsgLabel->clear();
        OkButton->setEnabled(IsRowsValid());
    } else {
        MsgLabel->setText(QStringLiteral("すでに使われているか適切な名称ではありません"));
        OkButton->setEnabled(false);
    }
}

int32_t TSetupOverburdenStressPosDialog::LinkedLayerId(int row) const
{
    const QString text = quarn::advstringgrid::GetCellComment(LayerSheet, kNameCol, row);
    if (text.isEmpty())
        return quarn::NoValueInt;
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    return ok ? id : quarn::NoValueInt;
}

void TSetupOverburdenStressPosDialog::LayerListDblClick()
{
    const int index = LayerList->currentRow();
    const int row = LayerSheet->Row();
    if (index < 0 || row < LayerSheet->FixedRows() || row >= LayerSheet->RowCount())
        return;
    const TLayerManager* layers = CurrentLayers();
    if (!layers || index >= layers->GetLayerCount())
        return;
    const TLayer* layer = layers->GetLayer(index);
    LayerSheet->HideInplaceEdit();
    LayerSheet->SetCells(kNameCol, row, layer->GetName());
    quarn::advstringgrid::SetCellColorComment(LayerSheet, kNameCol, row, QString::number(layer->GetId()), kLinkColor);
    gridHelper_->RecordAfterCommand(LayerSheet);
    UpdateOkButton();
}

QObject* TSetupOverburdenStressPosDialog::activeControl() const
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? static_cast<QObject*>(focus) : static_cast<QObject*>(LayerSheet);
}

void TSetupOverburdenStressPosDialog::amDeleteExecute()
{
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit == PosNameEdit) {
        edit->del();
        return;
    }
    quarn::advstringgrid::RemoveSelectionComments(LayerSheet);
    gridHelper_->ClearSelection(activeControl());
    UpdateOkButton();
}

void TSetupOverburdenStressPosDialog::amCutExecute()
{
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit == PosNameEdit) {
        edit->cut();
        return;
    }
    quarn::advstringgrid::RemoveSelectionComments(LayerSheet);
    gridHelper_->CutSelection(activeControl());
    UpdateOkButton();
}

void TSetupOverburdenStressPosDialog::amCopyExecute()
{
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit == PosNameEdit) {
        edit->copy();
        return;
    }
    gridHelper_->CopySelection(activeControl());
}

void TSetupOverburdenStressPosDialog::amPasteExecute()
{
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit == PosNameEdit) {
        edit->paste();
        return;
    }
    quarn::advstringgrid::RemoveSelectionComments(LayerSheet);
    gridHelper_->PasteSelection(activeControl());
    UpdateOkButton();
}

void TSetupOverburdenStressPosDialog::amInsertRowExecute()
{
    TGridRect rect{};
    gridHelper_->InsertRows(LayerSheet, rect);
    UpdateOkButton();
}

void TSetupOverburdenStressPosDialog::amDeleteRowExecute()
{
    TGridRect rect{};
    gridHelper_->DeleteRows(LayerSheet, rect);
    UpdateOkButton();
}

void TSetupOverburdenStressPosDialog::amUndoExecute()
{
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit == PosNameEdit) {
        edit->undo();
        return;
    }
    LayerSheet->HideInplaceEdit();
    gridHelper_->Undo(LayerSheet);
    UpdateOkButton();
}

bool TSetupOverburdenStressPosDialog::Apply()
{
    if (!object_)
        return false;
    const int32_t rowId = object_->AddPositionData(PosNameEdit->text().trimmed());
    if (quarn::IsNoValue(rowId))
        return false;
    auto* site = dynamic_cast<calc::TOverburdenStressCalcData*>(object_->FindDataById(rowId));
    if (!site)
        return false;
    calc::overburden_stress::TOsLayer* previous = nullptr;
    for (int row = LayerSheet->FixedRows(); row < LayerSheet->RowCount(); ++row) {
        const QString depthText = LayerSheet->Cells(kDepthCol, row).trimmed();
        const QString name = LayerSheet->Cells(kNameCol, row).trimmed();
        if (depthText.isEmpty() && name.isEmpty())
            continue;
        auto layer = std::make_shared<calc::overburden_stress::TOsLayer>(site);
        const int32_t layerId = LinkedLayerId(row);
        if (!quarn::IsNoValue(layerId))
            layer->SetLayerId(layerId);
        layer->SetLayerName(name);
        layer->SetUserLowerDepth(previous, quarn::TDepth(depthText));
        site->AddLayer(layer);
        previous = layer.get();
    }
    return true;
}

bool ShowSetupOverburdenStressPosDialog(QWidget* owner, calc::TOverburdenStressCalcObject* object)
{
    TSetupOverburdenStressPosDialog dialog(owner);
    dialog.Setup(object);
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.Apply();
}
