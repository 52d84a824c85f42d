#include "app/Projectsitedlg.h"

#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kTag = "choiceTag";

// A radio button of an auto-exclusive set cannot be unchecked while it is
// the checked one; the pages need "nothing selected".
void uncheck(QRadioButton* radio)
{
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
}

template <typename F> void guard(F&& f)
{
    quarn::platform::runGuarded(std::forward<F>(f));
}

QWidget* scrollContent(QScrollArea* area)
{
    auto* content = new QWidget;
    content->setMinimumSize(560, 260);
    area->setWidget(content);
    area->setWidgetResizable(true);
    return content;
}

} // namespace

TProjectSiteDialog::TProjectSiteDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("業務/地点の確認"));
    setWindowFlag(Qt::Tool);
    setSizeGripEnabled(true);
    resize(625, 361);

    Pages = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->addWidget(Pages);

    const auto makePage = [this](const QString& name, QLabel*& label, const QString& prompt) {
        auto* page = new QWidget;
        page->setObjectName(name);
        label = new QLabel(prompt, page);
        Pages->addWidget(page);
        return page;
    };
    const auto buttonRow = [](QWidget* page, QPushButton* left, QPushButton* right) {
        auto* row = new QHBoxLayout;
        if (left)
            row->addWidget(left);
        row->addStretch(1);
        row->addWidget(right);
        static_cast<QVBoxLayout*>(page->layout())->addLayout(row);
    };

    // Page 1.
    SelectProjectPage =
        makePage(QStringLiteral("業務選択"), SelectProjectLabel, QStringLiteral("業務名を選択してください"));
    ProjectsScrollBox = new QScrollArea(SelectProjectPage);
    QWidget* projects = scrollContent(ProjectsScrollBox);
    NewProjectRadio = new QRadioButton(QStringLiteral("新たな業務として設定"), projects);
    NewProjectRadio->move(16, 16);
    ProjectNameLabel = new QLabel(QStringLiteral("業務名"), projects);
    ProjectNameLabel->move(40, 52);
    ProjectNameEdit = new QLineEdit(projects);
    ProjectNameEdit->setGeometry(100, 48, 400, 24);
    NextToPage2Button = new QPushButton(QStringLiteral("次へ >"), SelectProjectPage);
    NextToPage2Button->setEnabled(false);
    auto* page1 = new QVBoxLayout(SelectProjectPage);
    page1->addWidget(SelectProjectLabel);
    page1->addWidget(ProjectsScrollBox, 1);
    buttonRow(SelectProjectPage, nullptr, NextToPage2Button);

    // Page 2.
    SelectSitePage =
        makePage(QStringLiteral("地点・ボーリング選択"), SelectSiteLabel, QStringLiteral("地点を選択してください"));
    SitesScrollBox = new QScrollArea(SelectSitePage);
    QWidget* sites = scrollContent(SitesScrollBox);
    NewSiteRadio = new QRadioButton(QStringLiteral("新たな地点/ボーリング孔として設定"), sites);
    NewSiteRadio->move(24, 24);
    SiteTypePanel = new QWidget(sites);
    SiteTypePanel->setGeometry(48, 50, 400, 26);
    SiteTypeLabel = new QLabel(QStringLiteral("種別"), SiteTypePanel);
    SiteTypeLabel->move(0, 4);
    SiteTypeSiteRadio = new QRadioButton(QStringLiteral("地点"), SiteTypePanel);
    SiteTypeSiteRadio->move(60, 2);
    SiteTypeBoringRadio = new QRadioButton(QStringLiteral("ボーリング孔"), SiteTypePanel);
    SiteTypeBoringRadio->move(140, 2);
    SiteTypeBoringRadio->setChecked(true);
    SiteNameLabel = new QLabel(QStringLiteral("名称"), sites);
    SiteNameLabel->move(48, 88);
    SiteNameEdit = new QLineEdit(sites);
    SiteNameEdit->setGeometry(108, 84, 400, 24);
    BackToPage1Button = new QPushButton(QStringLiteral("< 戻る"), SelectSitePage);
    NextToPage3Button = new QPushButton(QStringLiteral("次へ >"), SelectSitePage);
    NextToPage3Button->setEnabled(false);
    auto* page2 = new QVBoxLayout(SelectSitePage);
    page2->addWidget(SelectSiteLabel);
    page2->addWidget(SitesScrollBox, 1);
    buttonRow(SelectSitePage, BackToPage1Button, NextToPage3Button);

    // Page 3.
    CheckPage =
        makePage(QStringLiteral("確認"), MessageLabel, QStringLiteral("以下の業務名・地点/孔番で宜しいですか?"));
    ProjectLabel = new QLabel(QStringLiteral("業務名"), CheckPage);
    ProjectEdit = new QLabel(CheckPage);
    SiteLabel = new QLabel(QStringLiteral("地点名"), CheckPage);
    SiteEdit = new QLabel(CheckPage);
    BackToPage2Button = new QPushButton(QStringLiteral("< 戻る"), CheckPage);
    ApplyButton = new QPushButton(QStringLiteral("設定"), CheckPage);
    auto* page3 = new QVBoxLayout(CheckPage);
    page3->addWidget(MessageLabel);
    auto* projectRow = new QHBoxLayout;
    projectRow->addWidget(ProjectLabel);
    projectRow->addWidget(ProjectEdit, 1);
    page3->addLayout(projectRow);
    auto* siteRow = new QHBoxLayout;
    siteRow->addWidget(SiteLabel);
    siteRow->addWidget(SiteEdit, 1);
    page3->addLayout(siteRow);
    page3->addStretch(1);
    buttonRow(CheckPage, BackToPage2Button, ApplyButton);

    connect(NewProjectRadio, &QRadioButton::clicked, this, [this] { guard([this] { NewProjectRadioClick(); }); });
    connect(ProjectNameEdit, &QLineEdit::textChanged, this, [this] { guard([this] { ProjectNameEditChange(); }); });
    connect(NextToPage2Button, &QPushButton::clicked, this, [this] { guard([this] { NextToPage2ButtonClick(); }); });
    connect(NewSiteRadio, &QRadioButton::clicked, this, [this] { guard([this] { NewSiteRadioClick(); }); });
    connect(SiteNameEdit, &QLineEdit::textChanged, this, [this] { guard([this] { SiteNameEditChange(); }); });
    connect(BackToPage1Button, &QPushButton::clicked, this, [this] { guard([this] { BackToPage1ButtonClick(); }); });
    connect(NextToPage3Button, &QPushButton::clicked, this, [this] { guard([this] { NextToPage3ButtonClick(); }); });
    connect(BackToPage2Button, &QPushButton::clicked, this, [this] { guard([this] { BackToPage2ButtonClick(); }); });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { guard([this] { accept(); }); });
}

bool TProjectSiteDialog::Run(QWidget* owner, TDataManager* document, TProject*& project, TSite*& site)
{
    if (!document)
        return false;
    TProjectSiteDialog dialog(owner);
    dialog.Setup(document, project, site);
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.Apply(project, site);
}

void TProjectSiteDialog::Setup(TDataManager* document, TProject* project, TSite* site)
{
    document_ = document;
    BuildProjectPage(project);
    BuildSitePage(site);
    Pages->setCurrentWidget(SelectProjectPage);
}

QRadioButton* TProjectSiteDialog::AddChoice(QWidget* parent, const QString& caption, int left, int top, int tag)
{
    auto* radio = new QRadioButton(caption, parent);
    radio->setGeometry(left, top, 10 * static_cast<int>(caption.size()) + 25, 20);
    radio->setProperty(kTag, tag);
    radio->show();
    return radio;
}

void TProjectSiteDialog::BuildProjectPage(TProject* project)
{
    chosenProject_ = project;
    for (QRadioButton* choice : projectChoices_)
        delete choice;
    projectChoices_.clear();
    projectCaptions_.clear();
    ProjectNameEdit->blockSignals(true);
    ProjectNameEdit->clear();
    ProjectNameEdit->blockSignals(false);
    NextToPage2Button->setEnabled(false);
    if (!project) {
        NewProjectRadio->setChecked(true);
        ProjectNameEdit->setEnabled(true);
    } else {
        uncheck(NewProjectRadio);
        ProjectNameEdit->setEnabled(false);
    }
    TProjectSiteManager* projects = document_ ? document_->GetProjectSiteManager() : nullptr;
    for (int n = 0; projects && n < projects->GetProjectCount(); ++n) {
        TProject* candidate = projects->GetProject(n);
        if (candidate->GetName().isEmpty())
            continue;
        QRadioButton* choice =
            AddChoice(NewProjectRadio->parentWidget(), candidate->GetName(), NewProjectRadio->x(), 88 + 25 * n, n);
        connect(choice, &QRadioButton::clicked, this, [this] { guard([this] { ProjectRadioClick(); }); });
        projectChoices_.push_back(choice);
        projectCaptions_.append(candidate->GetName());
        if (candidate == project) {
            choice->setChecked(true);
            NextToPage2Button->setEnabled(true);
        }
    }
}

void TProjectSiteDialog::BuildSitePage(TSite* site)
{
    for (QRadioButton* choice : siteChoices_)
        delete choice;
    siteChoices_.clear();
    siteCaptions_.clear();
    SiteNameEdit->blockSignals(true);
    SiteNameEdit->clear();
    SiteNameEdit->blockSignals(false);
    SiteTypeBoringRadio->setChecked(true);
    NextToPage3Button->setEnabled(false);
    if (!chosenProject_) {
        NewSiteRadio->setChecked(true);
        SiteNameEdit->setEnabled(true);
        return;
    }
    uncheck(NewSiteRadio);
    SiteNameEdit->setEnabled(false);
    std::vector<TSite*> sites;
    document_->GetProjectSiteManager()->CollectSitesOfProject(chosenProject_->GetId(), sites);
    for (size_t m = 0; m < sites.size(); ++m) {
        const int position = static_cast<int>(m);
        QRadioButton* choice = AddChoice(NewSiteRadio->parentWidget(), sites[m]->GetName(), NewSiteRadio->x(),
                                         120 + 25 * position, position);
        connect(choice, &QRadioButton::clicked, this, [this] { guard([this] { SiteRadioClick(); }); });
        siteChoices_.push_back(choice);
        siteCaptions_.append(sites[m]->GetName());
        if (sites[m] == site) {
            choice->setChecked(true);
            NextToPage3Button->setEnabled(true);
        }
    }
}

void TProjectSiteDialog::CheckNewProjectName()
{
    const QString name = ProjectNameEdit->text();
    NextToPage2Button->setEnabled(!name.isEmpty() && !projectCaptions_.contains(name));
}

void TProjectSiteDialog::CheckNewSiteName()
{
    const QString name = SiteNameEdit->text();
    NextToPage3Button->setEnabled(!name.isEmpty() && !siteCaptions_.contains(name));
}

void TProjectSiteDialog::TakeProjectChoice()
{
    if (NewProjectRadio->isChecked()) {
        chosenProject_ = nullptr;
        BuildSitePage(nullptr);
        return;
    }
    for (QRadioButton* choice : projectChoices_) {
        if (!choice->isChecked())
            continue;
        TProject* project = document_->GetProjectSiteManager()->GetProject(choice->property(kTag).toInt());
        if (project == chosenProject_)
            return;
        chosenProject_ = project;
        BuildSitePage(nullptr);
        return;
    }
}

TSite* TProjectSiteDialog::SelectedSite() const
{
    if (!chosenProject_)
        return nullptr;
    std::vector<TSite*> sites;
    document_->GetProjectSiteManager()->CollectSitesOfProject(chosenProject_->GetId(), sites);
    for (QRadioButton* choice : siteChoices_) {
        const int position = choice->property(kTag).toInt();
        if (choice->isChecked() && position >= 0 && position < static_cast<int>(sites.size()))
            return sites[static_cast<size_t>(position)];
    }
    return nullptr;
}

void TProjectSiteDialog::FillCheckPage()
{
    ProjectEdit->setText(chosenProject_ ? chosenProject_->GetName() : ProjectNameEdit->text());
    if (NewSiteRadio->isChecked() || !chosenProject_) {
        SiteEdit->setText(SiteNameEdit->text());
    } else {
        TSite* site = SelectedSite();
        SiteEdit->setText(site ? site->GetName() : QString());
    }
}

bool TProjectSiteDialog::Apply(TProject*& project, TSite*& site)
{
    if (!document_)
        return false;
    TProjectSiteManager* registry = document_->GetProjectSiteManager();
    if (!chosenProject_) {
        chosenProject_ = registry->AddProject();
        if (!chosenProject_)
            return false;
        chosenProject_->SetName(ProjectNameEdit->text());
    }
    TSite* chosenSite = nullptr;
    if (NewSiteRadio->isChecked()) {
        chosenSite = registry->AddSite(chosenProject_->GetId());
        if (chosenSite) {
            chosenSite->SetName(SiteNameEdit->text());
            chosenSite->SetType(SiteTypeSiteRadio->isChecked() ? ecSiteType::site : ecSiteType::boring);
        }
    } else {
        chosenSite = SelectedSite();
    }
    if (!chosenSite)
        return false;
    const bool changed = chosenProject_ != project || chosenSite != site;
    project = chosenProject_;
    site = chosenSite;
    return changed;
}

void TProjectSiteDialog::NewProjectRadioClick()
{
    ProjectNameEdit->setEnabled(true);
    CheckNewProjectName();
}

void TProjectSiteDialog::ProjectNameEditChange()
{
    CheckNewProjectName();
}

void TProjectSiteDialog::ProjectRadioClick()
{
    ProjectNameEdit->setEnabled(false);
    NextToPage2Button->setEnabled(true);
}

void TProjectSiteDialog::NextToPage2ButtonClick()
{
    TakeProjectChoice();
    Pages->setCurrentWidget(SelectSitePage);
}

void TProjectSiteDialog::NewSiteRadioClick()
{
    SiteNameEdit->setEnabled(true);
    CheckNewSiteName();
}

void TProjectSiteDialog::SiteNameEditChange()
{
    CheckNewSiteName();
}

void TProjectSiteDialog::SiteRadioClick()
{
    SiteNameEdit->setEnabled(false);
    NextToPage3Button->setEnabled(true);
}

void TProjectSiteDialog::BackToPage1ButtonClick()
{
    Pages->setCurrentWidget(SelectProjectPage);
}

void TProjectSiteDialog::NextToPage3ButtonClick()
{
    FillCheckPage();
    Pages->setCurrentWidget(CheckPage);
}

void TProjectSiteDialog::BackToPage2ButtonClick()
{
    Pages->setCurrentWidget(SelectSitePage);
}
