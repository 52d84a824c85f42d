/*
 * Offers the predefined diagram kinds the document does not hold yet as radio buttons and creates
 * the one picked. RunAddDefinedGraph drives it in a fixed order: FillList builds the choices and
 * stops the run when there are none, the modal loop follows, and CreateSelected reads the checked
 * button while the dialog object still exists. A button carries no kind number, so its text is the
 * link back to the kind table. Nothing in the document changes before CreateSelected.
 */
#include "windows/diagram/Adddefinedgraphdlg.h"

#include "diagram/Basicgraphdata.h"
#include "diagram/Graphmanager.h"
#include "diagram/Graphobjectdefine.h"
#include "document/Datamanager.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <algorithm>

namespace {

// The last kind with a diagram class.
constexpr int32_t kLastDiagramKind = 6;

} // namespace

TAddDefinedGraphDialog::TAddDefinedGraphDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TAddDefinedGraphDialog"));
    setWindowTitle(QStringLiteral("定義済み図の作成"));
    MsgLabel = new QLabel(QStringLiteral("作成したい図を選択して、作成ボタンをクリックします"), this);
    DefinedGraphGroup = new QGroupBox(QStringLiteral("定義済み図"), this);
    CreateButton = new QPushButton(QStringLiteral("作成"), this);
    CreateButton->setObjectName(QStringLiteral("CreateButton"));
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Stays disabled until a radio button is clicked, so accepting through this button implies a
    // choice.
    CreateButton->setEnabled(false);
    // Without auto-default, Enter does not press either button.
    CreateButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    choices_ = new QButtonGroup(this);
    connect(choices_, &QButtonGroup::buttonClicked, this,
            [this] { quarn::platform::runGuarded([this] { DefinedGraphGroupClick(); }); });
    connect(CreateButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Placed by hand: the form grows by exactly 20 pixels an item, whatever
    // the items' own size hints.
    resize(DesignedWidth, DesignedHeight);
}

void TAddDefinedGraphDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceControls();
}

// Needs the current size and Items. With three items FillList makes the form 160 high: the group
// gets 80, and the last item starts at 18 + 2 * 20 = 58 and ends at 78, just inside it.
void TAddDefinedGraphDialog::PlaceControls()
{
    const int w = width();
    const int h = height();
    MsgLabel->setGeometry(5, 5, w - 10, 20);
    DefinedGraphGroup->setGeometry(5, 30, w - 10, std::max(0, h - 80));
    for (size_t i = 0; i < Items.size(); ++i)
        Items[i]->setGeometry(10, 18 + static_cast<int>(i) * 20,
                              std::min(Items[i]->sizeHint().width(), std::max(0, DefinedGraphGroup->width() - 20)), 20);
    CreateButton->setGeometry(5, h - 42, 81, 33);
    CancelButton->setGeometry(92, h - 42, 81, 33);
}

bool TAddDefinedGraphDialog::FillList()
{
    // A deleted button leaves its QButtonGroup and its parent by itself, so choices_ needs no
    // clearing of its own.
    for (QRadioButton* item : Items)
        delete item;
    Items.clear();
    TGraphManager* graphs = GetCurrentGraphManager();
    if (graphs) {
        const TGraphKindTable& table = graphs->GetKindTable();
        std::vector<int32_t> kinds;
        table.GetDefinedKinds(kinds);
        for (int32_t kind : kinds) {
            // At most one diagram per kind is wanted, so a kind already present is not offered.
            if (graphs->FindByKind(kind))
                continue;
            // The table also marks kinds 7 and 8, for which the program has
            // no diagram class: they could only ever end in the failure
            // message, so they are not offered.
            if (kind > kLastDiagramKind)
                continue;
            QString name;
            if (!table.GetKindName(kind, name))
                continue;
            auto* item = new QRadioButton(name, DefinedGraphGroup);
            choices_->addButton(item);
            Items.push_back(item);
        }
    }
    if (Items.empty()) {
        quarn::platform::messageService().showMessage(QStringLiteral("未設定の定義済み図はありません。"));
        return false;
    }
    resize(width(), DesignedHeight + 20 * static_cast<int>(Items.size()));
    // Called directly because Qt holds back the resize event of a hidden widget until it is shown,
    // and the new items need their places now.
    PlaceControls();
    return true;
}

void TAddDefinedGraphDialog::DefinedGraphGroupClick()
{
    CreateButton->setEnabled(true);
}

bool TAddDefinedGraphDialog::CreateSelected(QString& name)
{
    const QString failed = QStringLiteral("必要なデータが取り込みされていないため、図の作成に失敗しました");
    QAbstractButton* chosen = choices_->checkedButton();
    TGraphManager* graphs = GetCurrentGraphManager();
    int32_t kind = 0;
    // The kind is looked up from the button's text, so kind names have to be distinct in the
    // table. A missing choice, manager or name ends in the same message.
    if (!chosen || !graphs || !graphs->GetKindTable().FindKindByName(chosen->text(), kind)) {
        quarn::platform::messageService().showMessage(failed);
        return false;
    }
    // Must be asked before FindOrAddGraphOfKind, after which a found diagram and a new one look
    // alike. A found one keeps its name and leaves the document's modified state alone.
    const bool existed = graphs->FindByKind(kind) != nullptr;
    graph_::TDoBasicGraph* diagram = graphs->FindOrAddGraphOfKind(kind);
    if (!diagram) {
        quarn::platform::messageService().showMessage(failed);
        return false;
    }
    if (!existed) {
        // A user may have named a depth or dispersion diagram "塑性図": the
        // new one gets the first free "(n)" so that it is found by its name.
        const QString base = diagram->GetName();
        // Skips the new diagram itself, which would otherwise clash with its own name.
        const auto takenByOther = [&](const QString& candidate) {
            for (int i = 0; i < graphs->GetCount(); ++i)
                if (graphs->GetGraph(i) != diagram && graphs->GetGraph(i)->GetName() == candidate)
                    return true;
            return false;
        };
        QString candidate = base;
        // With "X" and "X(2)" taken the result is "X(3)". The loop ends because the number of
        // diagrams is finite.
        for (int n = 2; takenByOther(candidate); ++n)
            candidate = base + u'(' + QString::number(n) + u')';
        if (candidate != base)
            diagram->SetName(candidate);
        if (TDataManager* document = graphs->GetOwner())
            document->SetModified(true);
    }
    name = diagram->GetName();
    return true;
}

bool RunAddDefinedGraph(QWidget* owner, QString& name)
{
    TAddDefinedGraphDialog dialog(owner);
    if (!dialog.FillList())
        return false;
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.CreateSelected(name);
}
