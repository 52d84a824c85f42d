/*
 * Lets the user name a project and a new site, checks the pair while it is being edited, and adds
 * the site to the current document once the dialog is accepted. Typing disables the apply button
 * and starts a delay; the end of that delay, leaving a control or picking a project leads to
 * CheckEntries, which alone enables the button again. Run fills the project list, shows the dialog
 * and then calls Register, which reads both entries afresh. filling_ marks text changes made by
 * code, so that they do not start the delay.
 */
#include "app/Addsitedlg.h"

#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Editcontrol.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The signal handlers, the delay callback and the event filter run their work through this
// wrapper, so new handlers should do the same.
template <typename F> void guard(F&& f)
{
    quarn::platform::runGuarded(std::forward<F>(f));
}

} // namespace

TAddSiteDialog::TAddSiteDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("地点・ボーリングの追加"));
    setFixedSize(497, 129);

    MsgLabel = new QLabel(QStringLiteral("新たに追加する地点・ボーリングの設定をしてください"), this);
    ProjectLabel = new QLabel(QStringLiteral("業務名"), this);
    ProjectCombo = new QComboBox(this);
    ProjectCombo->setEditable(true);
    // Enter in the combo box would otherwise put the typed text into the list; here a project is
    // listed only after CheckEntries has added it to the document.
    ProjectCombo->setInsertPolicy(QComboBox::NoInsert);
    SiteLabel = new QLabel(QStringLiteral("地点・ボーリング名"), this);
    SiteEdit = new QLineEdit(this);
    ApplyButton = new QPushButton(QStringLiteral("設定"), this);
    ApplyButton->setEnabled(false);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an entry
    // field would then click one.
    ApplyButton->setAutoDefault(false);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelButton->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(ProjectLabel, 0, 0);
    grid->addWidget(ProjectCombo, 0, 1);
    grid->addWidget(SiteLabel, 1, 0);
    grid->addWidget(SiteEdit, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ApplyButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MsgLabel);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setTabOrder(ProjectCombo, SiteEdit);
    setTabOrder(SiteEdit, ApplyButton);
    setTabOrder(ApplyButton, CancelButton);

    // Must exist before the event filters are installed below, since the key handlers use it
    // without a null test.
    editControl_ = std::make_unique<quarn::TEditControl>(this);
    // What leaving the control does, once typing pauses.
    delay_.SetCallback([this](QObject*) {
        guard([this] {
            delay_.Cancel();
            CheckEntries();
        });
    });

    connect(ProjectCombo, &QComboBox::editTextChanged, this, [this] { guard([this] { ProjectComboChange(); }); });
    connect(ProjectCombo, &QComboBox::activated, this, [this] { guard([this] { ProjectComboSelect(); }); });
    connect(SiteEdit, &QLineEdit::textChanged, this, [this] { guard([this] { SiteEditChange(); }); });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { guard([this] { accept(); }); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { guard([this] { reject(); }); });
    ProjectCombo->installEventFilter(this);
    if (ProjectCombo->lineEdit())
        ProjectCombo->lineEdit()->installEventFilter(this);
    SiteEdit->installEventFilter(this);
}

// The delay callback captures this, so a pending evaluation is cancelled before the members go.
TAddSiteDialog::~TAddSiteDialog()
{
    delay_.Cancel();
}

// Turns focus and key events of the two entries into the Exit and KeyDown handlers. The combo box
// and its inner line edit count as one control.
bool TAddSiteDialog::eventFilter(QObject* watched, QEvent* event)
{
    const bool combo = watched == ProjectCombo || watched == ProjectCombo->lineEdit();
    const bool site = watched == SiteEdit;
    if (!combo && !site)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // A focus move inside the combo box (to its own edit) is no exit.
        const QWidget* now = QApplication::focusWidget();
        if (!(combo && now && (now == ProjectCombo || now == ProjectCombo->lineEdit())))
            guard([&] { combo ? ProjectComboExit() : SiteEditExit(); });
    } else if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        guard([&] {
            combo ? ProjectComboKeyDown(key, keyEvent->modifiers()) : SiteEditKeyDown(key, keyEvent->modifiers());
        });
        // The handlers take the key by reference; a key they set to 0 is used up, and returning
        // true keeps it from the widget.
        if (key == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// siteId and siteName are written only when Register succeeds, so after false the caller's values
// are unchanged.
bool TAddSiteDialog::Run(QWidget* owner, int32_t& siteId, QString& siteName)
{
    TAddSiteDialog dialog(owner);
    dialog.FillProjects();
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    if (!dialog.Register(siteId, siteName)) {
        quarn::platform::messageService().showMessage(QStringLiteral("登録に失敗しました"));
        return false;
    }
    return true;
}

void TAddSiteDialog::FillProjects()
{
    // clear, setCurrentIndex and setEditText can all emit editTextChanged; without the flag,
    // filling the list would start the delay and check entries the user has not touched.
    filling_ = true;
    ProjectCombo->clear();
    TProjectSiteManager* projects = GetCurrentProjectSiteManager();
    for (int i = 0; projects && i < projects->GetProjectCount(); ++i)
        ProjectCombo->addItem(projects->GetProject(i)->GetName());
    if (ProjectCombo->count() > 0)
        ProjectCombo->setCurrentIndex(0);
    else
        ProjectCombo->setEditText(QString());
    filling_ = false;
    ApplyButton->setEnabled(false);
}

// Disables the button first, so that each early return leaves it disabled. A listed project with
// an unused site name enables it; the same project with a blank or already registered site name
// does not.
void TAddSiteDialog::CheckEntries()
{
    ApplyButton->setEnabled(false);
    const QString projectName = ProjectCombo->currentText().trimmed();
    if (projectName.isEmpty())
        return;
    TDataManager* document = GetCurrentDataManager();
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    TProject* project = projects->FindProjectByName(projectName);
    if (!project) {
        // A yes adds the project to the document at once, before any site is accepted, and
        // cancelling the dialog does not take it back.
        if (!quarn::platform::messageService().askYesNo(projectName + QStringLiteral("を追加しても宜しいですか?"))) {
            filling_ = true;
            // With the refused name gone, the next check stops at the empty project name instead
            // of asking the same question again.
            ProjectCombo->setEditText(QString());
            filling_ = false;
            return;
        }
        project = projects->AddProject();
        if (!project)
            return;
        project->SetName(projectName);
        document->SetModified(true);
        filling_ = true;
        ProjectCombo->addItem(projectName);
        // addItem appends, so the new project is the last item: with three projects listed before,
        // it gets index 3, which is count 4 minus 1.
        ProjectCombo->setCurrentIndex(ProjectCombo->count() - 1);
        filling_ = false;
    }
    const QString siteName = SiteEdit->text().trimmed();
    if (siteName.isEmpty())
        return;
    if (projects->FindSiteByName(project->GetId(), siteName)) {
        quarn::platform::messageService().showMessage(siteName + QStringLiteral("は、すでに登録されています"));
        return;
    }
    ApplyButton->setEnabled(true);
}

// Repeats the tests of CheckEntries on the current text, but without questions: an unknown project
// or a duplicate site name simply gives false. The outputs are set last, after the site has its
// name.
bool TAddSiteDialog::Register(int32_t& siteId, QString& siteName)
{
    const QString projectName = ProjectCombo->currentText().trimmed();
    if (projectName.isEmpty())
        return false;
    TDataManager* document = GetCurrentDataManager();
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    TProject* project = projects->FindProjectByName(projectName);
    if (!project)
        return false;
    const QString name = SiteEdit->text().trimmed();
    if (name.isEmpty() || projects->FindSiteByName(project->GetId(), name))
        return false;
    TSite* site = projects->AddSite(project->GetId());
    if (!site)
        return false;
    site->SetName(name);
    document->SetModified(true);
    siteId = site->GetId();
    siteName = name;
    return true;
}

void TAddSiteDialog::ProjectComboChange()
{
    if (filling_)
        return;
    // The earlier approval no longer fits the changed text, so the button stays disabled until the
    // next check.
    ApplyButton->setEnabled(false);
    delay_.Start(ProjectCombo);
}

void TAddSiteDialog::ProjectComboExit()
{
    // The check runs right now, so the pending delayed one is dropped and does not repeat it.
    delay_.Cancel();
    CheckEntries();
}

void TAddSiteDialog::ProjectComboSelect()
{
    CheckEntries();
}

void TAddSiteDialog::ProjectComboKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    editControl_->ComboKeyPress(ProjectCombo, key, shift);
}

void TAddSiteDialog::ProjectComboKeyPress(QChar&) {}

// Needs no filling_ test, unlike ProjectComboChange, because the dialog's own code does not set
// this text.
void TAddSiteDialog::SiteEditChange()
{
    ApplyButton->setEnabled(false);
    delay_.Start(SiteEdit);
}

void TAddSiteDialog::SiteEditExit()
{
    delay_.Cancel();
    CheckEntries();
}

void TAddSiteDialog::SiteEditKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    editControl_->EditKeyPress(SiteEdit, key, shift);
}

void TAddSiteDialog::SiteEditKeyPress(QChar&) {}
