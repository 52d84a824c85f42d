/*
 * Asks the user for one site of the current document and returns its id. RunSiteSelectDialog fills
 * the combo from the site manager, runs the dialog modally and turns the chosen position back into
 * an id. The combo holds names alone, so position i must mean site i both when the list is filled
 * and when it is read.
 */
#include "windows/diagram/Siteselectdlg.h"

#include "document/Datamanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "platform/widgets/Modaldialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSiteSelectDialog::TSiteSelectDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TSiteSelectDialog"));
    setWindowTitle(QStringLiteral("地点・ボーリングの選択"));
    resize(317, 111);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    SitesLabel = new QLabel(QStringLiteral("地点・ボーリング"), this);
    SiteCombo = new QComboBox(this);
    SiteCombo->setObjectName(QStringLiteral("SiteCombo"));
    SiteCombo->setEditable(false);
    top->addWidget(SitesLabel);
    top->addWidget(SiteCombo, 1);
    layout->addLayout(top);
    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("選択"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TSiteSelectDialog::~TSiteSelectDialog() = default;

bool TSiteSelectDialog::FillSites()
{
    // Clearing first lets the list be filled again without doubling the names.
    SiteCombo->clear();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    // This case is what keeps RunSiteSelectDialog from opening an empty dialog.
    if (!sites || sites->GetSiteCount() == 0)
        return false;
    for (int i = 0; i < sites->GetSiteCount(); ++i)
        SiteCombo->addItem(sites->GetSite(i)->GetName());
    SiteCombo->setCurrentIndex(0);
    return true;
}

bool TSiteSelectDialog::GetSelectedSiteId(int32_t& siteId) const
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    const int index = SiteCombo->currentIndex();
    // The manager is fetched again and the index checked against its present count, because the
    // modal loop ran between filling and reading. With three sites, indices 0 to 2 pass and -1 or
    // 3 fail.
    if (!sites || index < 0 || index >= sites->GetSiteCount())
        return false;
    siteId = sites->GetSite(index)->GetId();
    return true;
}

bool RunSiteSelectDialog(QWidget* owner, int32_t& siteId)
{
    TSiteSelectDialog dialog(owner);
    if (!dialog.FillSites())
        return false;
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    // siteId is written on this path alone; a cancel leaves the caller's value.
    return dialog.GetSelectedSiteId(siteId);
}
