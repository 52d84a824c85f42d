/*
 * Asks for a new diagram's name and its data items, then creates the diagram through the current
 * graph manager. runInitialize fixes the order: the combos are filled, the dialog runs modally,
 * and after acceptance CreateDiagram reads the widgets, which still hold the input. The base class
 * does the checking and the messages, while the subclasses supply the texts and MakeDiagram. A
 * combo row is also the item's position in the test data manager, so both must keep the same order
 * while the dialog is open.
 */
#include "windows/diagram/Diagraminitializedlg.h"

#include "diagram/Depthdiagramdata.h"
#include "diagram/Dispersiondiagramdata.h"
#include "diagram/Graphmanager.h"
#include "document/Datamanager.h"
#include "document/Testdatamanager.h"
#include "organize/Testdatadef.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kDuplicateName = QStringLiteral("図の名称がすでに定義されているため、使用できません");

// Hands the label and combo back through the references. Qt's parent chain owns all of them, so
// they are not deleted by hand.
QGroupBox* dataGroup(QWidget* parent, const QString& caption, QLabel*& label, QComboBox*& combo, const QString& name)
{
    auto* group = new QGroupBox(caption, parent);
    label = new QLabel(QStringLiteral("データ(&D)"), group);
    combo = new QComboBox(group);
    combo->setObjectName(name);
    combo->setEditable(false);
    label->setBuddy(combo);
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(label);
    layout->addWidget(combo, 1);
    return group;
}

// Null for a missing manager, an index past the end, or the -1 of a combo with no choice, so
// MakeDiagram can pass a combo's index on unchecked.
TBasicTestDataObject* itemAt(int index)
{
    TTestDataManager* items = GetCurrentTestDataManager();
    if (!items || index < 0 || index >= items->GetCount())
        return nullptr;
    return items->GetItem(index);
}

} // namespace

// Without withY no Y widgets are made, and the later code tests YDataCombo for null instead of
// keeping a flag.
TDiagramInitializeDialog::TDiagramInitializeDialog(QWidget* owner, const Texts& texts, bool withY)
    : QDialog(owner), texts_(texts)
{
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);
    NameLabel = new QLabel(texts.nameLabel, this);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setAttribute(Qt::WA_InputMethodEnabled, true);
    NameLabel->setBuddy(NameEdit);
    WarningLabel = new QLabel(texts.warning, this);
    WarningLabel->setObjectName(QStringLiteral("WarningLabel"));
    WarningLabel->setStyleSheet(QStringLiteral("color: red"));
    WarningLabel->setVisible(false);
    XGroup = dataGroup(this, QStringLiteral("&X軸のデータ"), XDataLabel, XDataCombo, QStringLiteral("XDataCombo"));
    if (withY)
        YGroup = dataGroup(this, QStringLiteral("&Y軸のデータ"), YDataLabel, YDataCombo, QStringLiteral("YDataCombo"));
    ApplyButton = new QPushButton(QStringLiteral("作成"), this);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    ApplyButton->setEnabled(false);
    // With autoDefault off on both buttons, Enter in the name edit does not press one of them.
    ApplyButton->setAutoDefault(false);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(NameLabel);
    nameRow->addWidget(NameEdit, 1);
    layout->addLayout(nameRow);
    layout->addWidget(WarningLabel);
    layout->addWidget(XGroup);
    if (YGroup)
        layout->addWidget(YGroup);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ApplyButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    setFixedSize(570, texts.height);

    // Leaving the edit is its focus going; the warning follows only then.
    NameEdit->installEventFilter(this);
    // Typing re-checks the button (an empty or taken name keeps it off) but
    // leaves the warning as it was until the edit is left.
    connect(NameEdit, &QLineEdit::textChanged, this, [this] { quarn::platform::runGuarded([this] { CheckInput(); }); });
    // QComboBox::activated comes only from the user's choice, so the index changes made by
    // FillDataList do not run the check.
    connect(XDataCombo, &QComboBox::activated, this,
            [this] { quarn::platform::runGuarded([this] { XDataComboSelect(); }); });
    if (YDataCombo)
        connect(YDataCombo, &QComboBox::activated, this,
                [this] { quarn::platform::runGuarded([this] { YDataComboSelect(); }); });
    connect(ApplyButton, &QPushButton::clicked, this,
            [this] { quarn::platform::runGuarded([this] { ApplyButtonClick(); }); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDiagramInitializeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == NameEdit && event->type() == QEvent::FocusOut)
        quarn::platform::runGuarded([this] { NameEditExit(); });
    // The event is only observed: the base filter lets it through, and the edit still handles its
    // own loss of focus.
    return QDialog::eventFilter(watched, event);
}

// Must run before the dialog is shown. Without test data it reports that and returns false, and
// runInitialize then never opens the dialog.
bool TDiagramInitializeDialog::FillDataList()
{
    TTestDataManager* items = GetCurrentTestDataManager();
    if (!items || items->GetCount() == 0) {
        quarn::platform::messageService().showMessage(texts_.noData);
        return false;
    }
    QStringList labels;
    for (int i = 0; i < items->GetCount(); ++i)
        labels.append(GetTestDataName(items->GetItem(i)->GetTestDataType()));
    for (QComboBox* combo : {XDataCombo, YDataCombo}) {
        if (!combo)
            continue;
        combo->clear();
        combo->addItems(labels);
        // Adding items to an empty combo selects the first one. Resetting to -1 makes the user
        // choose, since CheckInput refuses a negative index.
        combo->setCurrentIndex(-1);
    }
    return true;
}

// Sets the button from all the conditions but returns only whether the name is taken. An unused
// name with no X item chosen therefore gives false, and no warning, while the button stays off.
bool TDiagramInitializeDialog::CheckInput()
{
    TGraphManager* graphs = GetCurrentGraphManager();
    const QString name = NameEdit->text();
    const bool inUse = graphs && graphs->FindByName(name);
    bool chosen = true;
    // A missing Y combo is skipped, so the one-axis dialog needs only its X choice.
    for (QComboBox* combo : {XDataCombo, YDataCombo})
        if (combo && (!combo->isEnabled() || combo->currentIndex() < 0))
            chosen = false;
    // An empty name is refused too: the main window finds the new diagram
    // by its name and opens nothing for an empty one.
    ApplyButton->setEnabled(!inUse && !name.isEmpty() && chosen);
    return inUse;
}

void TDiagramInitializeDialog::NameEditExit()
{
    WarningLabel->setVisible(CheckInput());
}

void TDiagramInitializeDialog::XDataComboSelect()
{
    CheckInput();
}

void TDiagramInitializeDialog::YDataComboSelect()
{
    CheckInput();
}

// Looks the name up again at the click. A duplicate gets a message and leaves the dialog open with
// its input; nothing is created here, since accept only ends the modal run.
void TDiagramInitializeDialog::ApplyButtonClick()
{
    TGraphManager* graphs = GetCurrentGraphManager();
    if (graphs && graphs->FindByName(NameEdit->text())) {
        quarn::platform::messageService().showMessage(kDuplicateName);
        return;
    }
    if (NameEdit->text().isEmpty() || !ApplyButton->isEnabled())
        return;
    accept();
}

// Writes name only on success; on failure the message is shown and the caller's string stays as it
// was.
bool TDiagramInitializeDialog::CreateDiagram(QString& name)
{
    const QString text = NameEdit->text();
    const int x = XDataCombo->currentIndex();
    // A dialog without a Y combo passes -1, which the depth version of MakeDiagram ignores.
    const int y = YDataCombo ? YDataCombo->currentIndex() : -1;
    if (text.isEmpty() || !MakeDiagram(text, x, y)) {
        quarn::platform::messageService().showMessage(texts_.createFailed);
        return false;
    }
    // The document is marked only once the diagram exists, so a cancelled or failed run leaves its
    // modified state alone.
    if (TGraphManager* graphs = GetCurrentGraphManager())
        if (TDataManager* document = graphs->GetOwner())
            document->SetModified(true);
    name = text;
    return true;
}

TDepthDiagramInitializeDialog::TDepthDiagramInitializeDialog(QWidget* owner)
    : TDiagramInitializeDialog(owner,
                               {QStringLiteral("TDepthDiagramInitializeDialog"), QStringLiteral("深度分布図初期設定"),
                                QStringLiteral("深度分布図の名称"),
                                QStringLiteral("この図の名称はすでに使われています。名称を変更してください"),
                                QStringLiteral("読み込みデータがないため、深度分布図を定義できません"),
                                QStringLiteral("新しい深度分布図の定義に失敗しました"), 168},
                               false)
{
}

// The item is resolved before the diagram is added, so a bad index adds nothing.
bool TDepthDiagramInitializeDialog::MakeDiagram(const QString& name, int xIndex, int)
{
    TGraphManager* graphs = GetCurrentGraphManager();
    TBasicTestDataObject* x = itemAt(xIndex);
    if (!graphs || !x)
        return false;
    graph_::TDepthDiagram* diagram = graphs->AddDepthDiagram(name);
    if (!diagram)
        return false;
    // The diagram is given the item's type and ID, not its row in the combo.
    diagram->SetXData(static_cast<test_data::ecTestDataType>(x->GetTestDataType()), x->GetId());
    return true;
}

TDispersionDiagramInitializeDialog::TDispersionDiagramInitializeDialog(QWidget* owner)
    : TDiagramInitializeDialog(
          owner,
          {QStringLiteral("TDispersionDiagramInitializeDialog"), QStringLiteral("分散図初期設定"),
           QStringLiteral("分散図の名称"),
           QStringLiteral("この分散図の名称はすでに使われています。名称を変更してください"),
           QStringLiteral("読み込みデータがないため、分散図を定義できません"), QStringLiteral("新しい分散図の定義に失敗しました"),
           227},
          true)
{
}

// Both items are resolved before anything is added: with xIndex 2 and yIndex -1 it returns false
// and no diagram is left behind. The two indexes are not compared, so one item may serve both
// axes.
bool TDispersionDiagramInitializeDialog::MakeDiagram(const QString& name, int xIndex, int yIndex)
{
    TGraphManager* graphs = GetCurrentGraphManager();
    TBasicTestDataObject* x = itemAt(xIndex);
    TBasicTestDataObject* y = itemAt(yIndex);
    if (!graphs || !x || !y)
        return false;
    graph_::TDispersionDiagram* diagram = graphs->AddDispersionDiagram(name);
    if (!diagram)
        return false;
    diagram->SetDataAdapters(static_cast<test_data::ecTestDataType>(x->GetTestDataType()), x->GetId(),
                             static_cast<test_data::ecTestDataType>(y->GetTestDataType()), y->GetId());
    return true;
}

namespace {

// False covers no data, cancelling and failed creation. The first and last have already shown
// their message, so the caller need not add one.
bool runInitialize(TDiagramInitializeDialog& dialog, QString& name)
{
    if (!dialog.FillDataList())
        return false;
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.CreateDiagram(name);
}

} // namespace

bool RunDepthDiagramInitialize(QWidget* owner, QString& name)
{
    // The dialog lives on the stack until runInitialize returns, which keeps its widgets readable
    // for CreateDiagram after the modal run ends.
    TDepthDiagramInitializeDialog dialog(owner);
    return runInitialize(dialog, name);
}

bool RunDispersionDiagramInitialize(QWidget* owner, QString& name)
{
    TDispersionDiagramInitializeDialog dialog(owner);
    return runInitialize(dialog, name);
}
