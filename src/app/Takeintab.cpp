// The take-in tab of the main window: the take-in buttons, the buttons of
// windows that other libraries supply, and the organized tests of the
// current document by group.

#include "app/Buttongroup.h"
#include "app/Pelorummainfrm.h"
#include "app/Projectdocument.h"
#include "app/takein/Testfiletakein.h"
#include "document/Datamanager.h"
#include "document/Perfilemessages.h"
#include "document/Storedsizerefusals.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Testwindowhooks.h"
#include "platform/Deliveredpath.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Pelorumapplication.h"
#include "platform/widgets/Takeintabhooks.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

const QString DialogTitle = QStringLiteral("試験データの取り込み");
const QString DefaultSuffix = QStringLiteral("xml");

QPushButton* LeftButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setMinimumSize(180, 35);
    return button;
}

organize::ecTestType groupOfTab(int tab)
{
    switch (tab) {
    case 1:
        return organize::ecTestType::sounding;
    case 2:
        return organize::ecTestType::site;
    default:
        return organize::ecTestType::labo;
    }
}

// A wait cursor while a take-in runs, also when it throws.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The files chosen together are one take-in for the user, whether they run
// as one transaction or each in its own: the load warnings of every
// transaction that succeeded are gathered in warnings, and the files
// refused for their size are told in one message at the end, as are the
// messages about single files past the first few. takeIn runs the
// transactions and gathers the warnings of those that succeeded; true when
// one did.
template <typename TakeIn> bool takeInChosen(TakeIn takeIn, QStringList& warnings)
{
    // The delivery beside the files is listed and read once for them all, not
    // once per file: a thousand sheets of one site folder compare it once.
    quarn::platform::DeliveredListingScope listings;
    // Nor is a sheet of them held for another of them.
    takein::TSheetsChosenTogether together;
    TStoredSizeRefusals refusals;
    TPerFileMessages perFile;
    const bool any = takeIn();
    if (const QString warning = perFile.Finish(); !warning.isEmpty())
        warnings += warning;
    refusals.Finish();
    return any;
}

// Each file in its own transaction (a boring log asks its own questions).
template <typename TakeIn> bool takeInEach(const QStringList& files, TakeIn takeIn, QStringList& warnings)
{
    return takeInChosen(
        [&] {
            bool any = false;
            for (const QString& file : files) {
                TWaitCursor wait;
                if (takeIn(GetCurrentDataManager(), file)) {
                    any = true;
                    warnings += GetCurrentProjectDocument().GetLoadWarnings();
                }
            }
            return any;
        },
        warnings);
}

} // namespace

void TPelorumMainForm::CreateTakeInTab()
{
    ManageUptakeDataButton = LeftButton(QStringLiteral("取り込みデータの 管理"), TakeInPage);
    AddTestSheetButton = LeftButton(QStringLiteral("試験シート作成"), TakeInPage);
    UptakeBoringLogButton = LeftButton(QStringLiteral("柱状図取り込み"), TakeInPage);
    UptakeTestButton = LeftButton(QStringLiteral("個別試験結果取り込み"), TakeInPage);
    UptakeSoilLaboTestButton = LeftButton(QStringLiteral("室内土質試験一覧取り込み"), TakeInPage);
    UptakeFromBoringFolderButton = LeftButton(QStringLiteral("BORINGフォルダー取り込み"), TakeInPage);
    LaboTestResultTableButton = LeftButton(QStringLiteral("室内土質試験\n結果一覧表 表示"), TakeInPage);
    LaboTestResultTableButton->setMinimumHeight(50);

    const std::pair<QPushButton*, void (TPelorumMainForm::*)()> handlers[] = {
        {ManageUptakeDataButton, &TPelorumMainForm::ManageUptakeDataButtonClick},
        {AddTestSheetButton, &TPelorumMainForm::AddTestSheetButtonClick},
        {UptakeBoringLogButton, &TPelorumMainForm::UptakeBoringLogButtonClick},
        {UptakeTestButton, &TPelorumMainForm::UptakeTestButtonClick},
        {UptakeSoilLaboTestButton, &TPelorumMainForm::UptakeSoilLaboTestButtonClick},
        {UptakeFromBoringFolderButton, &TPelorumMainForm::UptakeFromBoringFolderButtonClick},
        {LaboTestResultTableButton, &TPelorumMainForm::LaboTestResultTableButtonClick},
    };
    auto* panel = new QVBoxLayout;
    for (const auto& [button, handler] : handlers) {
        panel->addWidget(button);
        connect(button, &QPushButton::clicked, this,
                [this, handler = handler] { quarn::platform::runGuarded([&] { (this->*handler)(); }); });
    }
    panel->addStretch(1);

    TestGroupTabs = new QTabBar(TakeInPage);
    TestGroupTabs->setObjectName(QStringLiteral("TestGroupTabs"));
    for (const char16_t* caption : {u"室内試験", u"サウンディング", u"原位置試験"})
        TestGroupTabs->addTab(QString::fromUtf16(caption));
    TestList = new TButtonGroup(QSize(150, 35), TakeInPage);
    TestList->setObjectName(QStringLiteral("TestList"));
    connect(TestGroupTabs, &QTabBar::currentChanged, this,
            [this] { quarn::platform::runGuarded([this] { TestGroupTabsChange(); }); });
    connect(TestList, &TButtonGroup::ButtonClicked, this,
            [this](int index) { quarn::platform::runGuarded([this, index] { TestListButtonClicked(index); }); });
    auto* main = new QVBoxLayout;
    main->addWidget(TestGroupTabs);
    main->addWidget(TestList, 1);

    auto* layout = new QHBoxLayout(TakeInPage);
    layout->addLayout(panel);
    layout->addLayout(main, 1);
    UpdateTakeInButtons();
}

void TPelorumMainForm::UpdateTakeInButtons()
{
    const quarn::platform::TTakeInTabHooks& hooks = quarn::platform::GetTakeInTabHooks();
    UptakeSoilLaboTestButton->setEnabled(hooks.soilLaboTestListImporter);
    AddTestSheetButton->setEnabled(static_cast<bool>(hooks.AddTestForm));
    ManageUptakeDataButton->setEnabled(static_cast<bool>(hooks.UptakeDataManager));
    LaboTestResultTableButton->setEnabled(static_cast<bool>(hooks.LaboTestResultTable));
}

void TPelorumMainForm::RefreshTakeInTab()
{
    TestGroupTabsChange();
}

void TPelorumMainForm::TestGroupTabsChange()
{
    TestList->Clear();
    const organize::ecTestType group = groupOfTab(TestGroupTabs->currentIndex());
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    if (!tests)
        return;
    for (int i = 0; i < tests->GetTestCount(); ++i) {
        organize::TBasicTest* test = tests->GetTest(i);
        if (test && test->GetTestType() == group)
            TestList->AddButton(test->GetName());
    }
}

void TPelorumMainForm::TestListButtonClicked(int index)
{
    const organize::ecTestType group = groupOfTab(TestGroupTabs->currentIndex());
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    if (!tests)
        return;
    int count = 0;
    for (int i = 0; i < tests->GetTestCount(); ++i) {
        organize::TBasicTest* test = tests->GetTest(i);
        if (!test || test->GetTestType() != group)
            continue;
        if (count++ == index) {
            organize::ShowTestListWindow(this, test);
            return;
        }
    }
}

void TPelorumMainForm::ShowTestKindWindow(const QString& code)
{
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    if (!tests)
        return;
    const bool existed = tests->HasTest(code);
    // Asked for again, a test whose stored entry is kept unread is refused
    // again with why, not only the first time.
    if (!existed) {
        const QString refusal = tests->KeptEntryRefusal(code);
        if (!refusal.isEmpty()) {
            quarn::platform::messageService().showMessage(refusal, QString(), quarn::platform::MessageIcon::Warning);
            return;
        }
    }
    organize::TBasicTest* test = tests->GetOrCreateTest(code);
    if (!test)
        return;
    if (!existed)
        GetCurrentDataManager()->SetModified(true);
    organize::ShowTestListWindow(this, test);
}

void TPelorumMainForm::UptakeFromBoringFolderButtonClick()
{
    QString path;
    if (!quarn::platform::messageService().askOpenFileName(DialogTitle, QStringLiteral("BORING.XML|BORING.XML"),
                                                           DefaultSuffix, path,
                                                           quarn::platform::FileDialogKind::Delivered))
        return;
    bool ok = false;
    {
        TWaitCursor wait;
        ok = GetCurrentDataManager()->ImportBoringFolder(path);
    }
    if (ok) {
        RefreshTakeInTab();
        // What the take-in left out, and why, is told here once, in full,
        // as after an open; the take-in itself shows no list of it.
        ShowLoadWarnings(GetCurrentProjectDocument().GetLoadWarnings());
    }
}

void TPelorumMainForm::UptakeTestButtonClick()
{
    QStringList files;
    if (!quarn::platform::messageService().askOpenFileNames(DialogTitle, QStringLiteral("試験データ(*.xml)|*.xml"),
                                                            DefaultSuffix, files,
                                                            quarn::platform::FileDialogKind::Delivered))
        return;
    QStringList warnings;
    // The sheets chosen together are one transaction: a copy of the
    // document per sheet would cost the square of what it holds.
    if (takeInChosen(
            [&] {
                TWaitCursor wait;
                if (!GetCurrentDataManager()->ImportTestFiles(files))
                    return false;
                warnings += GetCurrentProjectDocument().GetLoadWarnings();
                return true;
            },
            warnings)) {
        RefreshTakeInTab();
        ShowLoadWarnings(warnings);
    }
}

void TPelorumMainForm::UptakeBoringLogButtonClick()
{
    QStringList files;
    if (!quarn::platform::messageService().askOpenFileNames(
            DialogTitle, QStringLiteral("ボーリング交換ファイル(*.xml;*.bdf)|*.xml;*.bdf"), DefaultSuffix, files,
            quarn::platform::FileDialogKind::Delivered))
        return;
    QStringList warnings;
    if (takeInEach(
            files, [](TDataManager* document, const QString& file) { return document->ImportBoringLogFile(file); },
            warnings)) {
        RefreshTakeInTab();
        ShowLoadWarnings(warnings);
    }
}

void TPelorumMainForm::UptakeSoilLaboTestButtonClick()
{
    if (!quarn::platform::GetTakeInTabHooks().soilLaboTestListImporter)
        return;
    QStringList files;
    if (!quarn::platform::messageService().askOpenFileNames(DialogTitle, QStringLiteral("室内試験データ|ST?????.xml"),
                                                            DefaultSuffix, files,
                                                            quarn::platform::FileDialogKind::Delivered) ||
        files.isEmpty())
        return;
    bool ok = false;
    {
        TWaitCursor wait;
        ok = GetCurrentDataManager()->ImportSoilLaboTestLists(files);
    }
    if (ok) {
        RefreshTakeInTab();
        ShowLoadWarnings(GetCurrentProjectDocument().GetLoadWarnings());
    }
}

void TPelorumMainForm::AddTestSheetButtonClick()
{
    const auto& run = quarn::platform::GetTakeInTabHooks().AddTestForm;
    QString code;
    if (!run || !run(this, code))
        return;
    ShowTestKindWindow(code);
    RefreshTakeInTab();
}

void TPelorumMainForm::ManageUptakeDataButtonClick()
{
    if (const auto& run = quarn::platform::GetTakeInTabHooks().UptakeDataManager)
        run(this);
}

void TPelorumMainForm::LaboTestResultTableButtonClick()
{
    if (const auto& run = quarn::platform::GetTakeInTabHooks().LaboTestResultTable)
        run(this);
}
