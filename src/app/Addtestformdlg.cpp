/*
 * Offers the addable test kinds as radio buttons and turns the picked one into a test code. Run
 * calls Setup, which builds the buttons or reports that there are none, then shows the dialog and
 * asks GetSelectedCode for the result. The button ids tie the steps together, since each is also
 * the button's index in TestSheetItems.
 */
#include "app/Addtestformdlg.h"

#include "organize/Organizemanager.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TAddTestFormDialog::TAddTestFormDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("試験結果シートの追加"));
    setSizeGripEnabled(true);
    resize(341, DesignHeight);

    MsgLabel = new QLabel(QStringLiteral("追加したい試験シートを選択して、作成ボタンをクリックします"), this);
    TestSheetGroup = new QGroupBox(QStringLiteral("試験シート"), this);
    // The group box owns this layout; Setup reaches it through layout() to add the radio buttons.
    new QVBoxLayout(TestSheetGroup);
    TestSheetButtons = new QButtonGroup(this);
    CreateButton = new QPushButton(QStringLiteral("作成"), this);
    // Enabled by the first pick, so the create button cannot accept the dialog with nothing
    // selected.
    CreateButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CreateButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(MsgLabel);
    layout->addWidget(TestSheetGroup, 1);
    layout->addLayout(buttons);

    connect(TestSheetButtons, &QButtonGroup::idClicked, this,
            [this] { quarn::platform::runGuarded([this] { TestSheetGroupClick(); }); });
    connect(CreateButton, &QPushButton::clicked, this, [this] { quarn::platform::runGuarded([this] { accept(); }); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { quarn::platform::runGuarded([this] { reject(); }); });
}

bool TAddTestFormDialog::Run(QWidget* owner, QString& code)
{
    TAddTestFormDialog dialog(owner);
    if (!dialog.Setup())
        return false;
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.GetSelectedCode(code);
}

// Rebuilds the buttons from the current list of addable tests; without an organize manager the
// list stays empty and the result is false. Three names give a height of 106 + 20 * 3 = 166.
bool TAddTestFormDialog::Setup()
{
    QStringList names;
    if (TOrganizeManager* tests = GetCurrentOrganizeManager())
        tests->ListAddableTests(names);
    if (names.isEmpty()) {
        quarn::platform::messageService().showMessage(QStringLiteral("未設定の試験シートはありません。"));
        return false;
    }
    // Deleting a button also takes it out of its layout and button group, so only the vector is
    // left to clear.
    for (QRadioButton* item : TestSheetItems)
        delete item;
    TestSheetItems.clear();
    for (int i = 0; i < names.size(); ++i) {
        auto* item = new QRadioButton(names[i], TestSheetGroup);
        TestSheetGroup->layout()->addWidget(item);
        TestSheetButtons->addButton(item, i);
        TestSheetItems.push_back(item);
    }
    // Room for every radio button.
    resize(width(), DesignHeight + 20 * static_cast<int>(names.size()));
    return true;
}

bool TAddTestFormDialog::GetSelectedCode(QString& code) const
{
    // checkedId is -1 when nothing is picked; the range test then yields an empty name instead of
    // a bad index.
    const int index = TestSheetButtons->checkedId();
    const QString name = index >= 0 && index < static_cast<int>(TestSheetItems.size())
                             ? TestSheetItems[static_cast<size_t>(index)]->text()
                             : QString();
    code = TOrganizeManager::CodeFromShortName(name);
    return true;
}

void TAddTestFormDialog::TestSheetGroupClick()
{
    CreateButton->setEnabled(true);
}
