#pragma once
// "業務/地点の確認": the three-page wizard in which the user settles the
// project and the site of a delivered file when the file does not name them
// well enough. Page 1 offers the document's named projects (each choice at
// its registry position) or a new name, page 2 the sites of the chosen
// project or a new site with its kind, page 3 confirms. Only "設定" creates
// anything; projects and sites made here are plain registry entries.

#include <QDialog>
#include <QStringList>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QWidget;
class TDataManager;
class TProject;
class TSite;

class TProjectSiteDialog : public QDialog {
    Q_OBJECT
public:
    explicit TProjectSiteDialog(QWidget* owner);

    // project and site are in/out: the preselection, and on a true result
    // the choice. True only when confirmed and something differs.
    static bool Run(QWidget* owner, TDataManager* document, TProject*& project, TSite*& site);

    void Setup(TDataManager* document, TProject* project, TSite* site);
    void BuildProjectPage(TProject* project);
    void BuildSitePage(TSite* site);
    void CheckNewProjectName();
    void CheckNewSiteName();
    void TakeProjectChoice();
    void FillCheckPage();
    bool Apply(TProject*& project, TSite*& site);

    void NewProjectRadioClick();
    void ProjectNameEditChange();
    void ProjectRadioClick();
    void NextToPage2ButtonClick();
    void NewSiteRadioClick();
    void SiteNameEditChange();
    void SiteRadioClick();
    void BackToPage1ButtonClick();
    void NextToPage3ButtonClick();
    void BackToPage2ButtonClick();

    TProject* ChosenProject() const { return chosenProject_; }
    const std::vector<QRadioButton*>& ProjectChoices() const { return projectChoices_; }
    const std::vector<QRadioButton*>& SiteChoices() const { return siteChoices_; }

    QStackedWidget* Pages;
    QWidget* SelectProjectPage;
    QLabel* SelectProjectLabel;
    QScrollArea* ProjectsScrollBox;
    QRadioButton* NewProjectRadio;
    QLabel* ProjectNameLabel;
    QLineEdit* ProjectNameEdit;
    QPushButton* NextToPage2Button;
    QWidget* SelectSitePage;
    QLabel* SelectSiteLabel;
    QScrollArea* SitesScrollBox;
    QRadioButton* NewSiteRadio;
    QWidget* SiteTypePanel;
    QLabel* SiteTypeLabel;
    QRadioButton* SiteTypeSiteRadio;
    QRadioButton* SiteTypeBoringRadio;
    QLabel* SiteNameLabel;
    QLineEdit* SiteNameEdit;
    QPushButton* BackToPage1Button;
    QPushButton* NextToPage3Button;
    QWidget* CheckPage;
    QLabel* MessageLabel;
    QLabel* ProjectLabel;
    QLabel* ProjectEdit;
    QLabel* SiteLabel;
    QLabel* SiteEdit;
    QPushButton* BackToPage2Button;
    QPushButton* ApplyButton;

private:
    QRadioButton* AddChoice(QWidget* parent, const QString& caption, int left, int top, int tag);
    // The site of the chosen project at the selected choice's position.
    TSite* SelectedSite() const;

    TDataManager* document_ = nullptr;
    TProject* chosenProject_ = nullptr;
    std::vector<QRadioButton*> projectChoices_;
    std::vector<QRadioButton*> siteChoices_;
    QStringList projectCaptions_;
    QStringList siteCaptions_;
};
