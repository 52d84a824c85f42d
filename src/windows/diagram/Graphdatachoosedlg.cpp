/*
 * Lets the user narrow a figure's data by data set, layers and sites. The dialog is filled from
 * the figure, run modally, and written back only after acceptance, so the widgets hold the pending
 * state until then. List rows and radio ids carry no object ids of their own: they are matched by
 * position with id lists read again from the current managers. The order of those managers must
 * therefore stay the same between filling and writing back.
 */
#include "windows/diagram/Graphdatachoosedlg.h"

#include "diagram/Graphobjectdefine.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "platform/widgets/Modaldialog.h"
#include "strata/Stratagraphymanager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// ids must be at least as long as names and in the same order, since row i takes its tick from
// ids[i]. Stored ids that match no row are simply not shown.
void FillChecks(QListWidget* list, const QStringList& names, const std::vector<int32_t>& ids, const TReferenceIds& on)
{
    list->clear();
    for (int i = 0; i < names.size(); ++i) {
        auto* item = new QListWidgetItem(names.at(i), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(on.Contains(ids[static_cast<size_t>(i)]) ? Qt::Checked : Qt::Unchecked);
    }
}

// Reads the ticks back by position, so ids must be in the order the list was filled with. The
// double bound keeps the index valid if the two lengths differ.
std::vector<int32_t> CheckedIds(const QListWidget* list, const std::vector<int32_t>& ids)
{
    std::vector<int32_t> out;
    for (int i = 0; i < list->count() && i < static_cast<int>(ids.size()); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            out.push_back(ids[static_cast<size_t>(i)]);
    }
    return out;
}

// Order counts: {1, 3} against a stored {3, 1} is a difference. The sizes are compared first, so
// the loop can index both sides by the stored count.
bool SameIds(const std::vector<int32_t>& ids, const TReferenceIds& stored)
{
    if (static_cast<int>(ids.size()) != stored.GetCount())
        return false;
    for (int i = 0; i < stored.GetCount(); ++i) {
        if (stored.GetIdAt(i) != ids[static_cast<size_t>(i)])
            return false;
    }
    return true;
}

// Null when there is no current stratigraphy manager; the callers then work with an empty layer
// list.
TLayerManager* Layers()
{
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    return strata ? &strata->GetLayerManager() : nullptr;
}

} // namespace

TGraphDataChooseDialog::TGraphDataChooseDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TGraphDataChooseDialog"));
    setWindowTitle(QStringLiteral("絞り込み"));
    resize(562, designHeight_);
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    ChooseCheck = new QCheckBox(QStringLiteral("絞り込みをする"), this);
    left->addWidget(ChooseCheck);
    GroupRadios = new QGroupBox(QStringLiteral("データセット"), this);
    radioLayout_ = new QVBoxLayout(GroupRadios);
    GroupButtons = new QButtonGroup(this);
    // This entry must be the first radio, because its id has to be 0; the data sets follow from 1.
    AddGroupRadio(QStringLiteral("(全て)"));
    left->addWidget(GroupRadios, 1);
    columns->addLayout(left);

    LayerGroup = new QGroupBox(QStringLiteral("層区分"), this);
    auto* layerLayout = new QVBoxLayout(LayerGroup);
    ChooseByLayerCheck = new QCheckBox(QStringLiteral("絞り込む"), LayerGroup);
    LayerList = new QListWidget(LayerGroup);
    LayerList->setObjectName(QStringLiteral("LayerList"));
    layerLayout->addWidget(ChooseByLayerCheck);
    layerLayout->addWidget(LayerList);
    columns->addWidget(LayerGroup, 1);

    SiteGroup = new QGroupBox(QStringLiteral("地点・孔番"), this);
    auto* siteLayout = new QVBoxLayout(SiteGroup);
    ChooseBySiteCheck = new QCheckBox(QStringLiteral("絞り込む"), SiteGroup);
    SiteList = new QListWidget(SiteGroup);
    SiteList->setObjectName(QStringLiteral("SiteList"));
    siteLayout->addWidget(ChooseBySiteCheck);
    siteLayout->addWidget(SiteList);
    columns->addWidget(SiteGroup, 1);
    outer->addLayout(columns, 1);

    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("設定"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    outer->addLayout(buttons);

    // Accepting only closes the dialog; the figure is written by Apply, which the caller runs
    // afterwards.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ChooseCheck, &QCheckBox::clicked, this, [this] { ChooseCheckClick(); });
    connect(ChooseByLayerCheck, &QCheckBox::clicked, this, [this] { ChooseByLayerCheckClick(); });
    connect(ChooseBySiteCheck, &QCheckBox::clicked, this, [this] { ChooseBySiteCheckClick(); });
}

TGraphDataChooseDialog::~TGraphDataChooseDialog() = default;

void TGraphDataChooseDialog::AddGroupRadio(const QString& caption)
{
    auto* radio = new QRadioButton(caption, GroupRadios);
    // The id is the number of buttons already in the group, so ids run 0, 1, 2 and so on in the
    // order of adding.
    GroupButtons->addButton(radio, static_cast<int>(GroupButtons->buttons().size()));
    radioLayout_->addWidget(radio);
}

QList<QAbstractButton*> TGraphDataChooseDialog::GroupRadioButtons() const
{
    return GroupButtons->buttons();
}

// Skips null entries and the whole group exactly as Setup does when it adds the radios, so radio n
// stands for element n - 1. With groups whole, A, B the result is A, B, and radio 2 gives B. The
// two loops must change together.
std::vector<int32_t> TGraphDataChooseDialog::DataSetIds()
{
    std::vector<int32_t> ids;
    TGroupManager* groups = GetCurrentGroupManager();
    if (!groups)
        return ids;
    const group::TGroup* whole = groups->GetWholeGroup();
    for (int i = 0; i < groups->GetGroupCount(); ++i) {
        const group::TGroup* set = groups->GetGroup(i);
        if (set && set != whole)
            ids.push_back(set->GetId());
    }
    return ids;
}

std::vector<int32_t> TGraphDataChooseDialog::LayerIds()
{
    std::vector<int32_t> ids;
    if (TLayerManager* layers = Layers()) {
        for (int i = 0; i < layers->GetLayerCount(); ++i)
            ids.push_back(layers->GetLayer(i)->GetId());
    }
    return ids;
}

std::vector<int32_t> TGraphDataChooseDialog::SiteIds()
{
    std::vector<int32_t> ids;
    if (TProjectSiteManager* sites = GetCurrentProjectSiteManager()) {
        for (int i = 0; i < sites->GetSiteCount(); ++i)
            ids.push_back(sites->GetSite(i)->GetId());
    }
    return ids;
}

// Call once per dialog with a non-null figure: the data set radios are appended and never removed,
// so a second call would add them again.
void TGraphDataChooseDialog::Setup(graph_::TDoBasicGraphObject* figure)
{
    ChooseCheck->setChecked(figure->choose.GetValue());
    // Stays 0, the entry for everything, when the figure has no group set or its group is no
    // longer among the data sets.
    int chosen = 0;
    if (TGroupManager* groups = GetCurrentGroupManager()) {
        const group::TGroup* whole = groups->GetWholeGroup();
        int number = 0;
        for (int i = 0; i < groups->GetGroupCount(); ++i) {
            const group::TGroup* set = groups->GetGroup(i);
            if (!set || set == whole)
                continue;
            ++number;
            AddGroupRadio(set->GetName());
            if (figure->group.IsSet() && set->GetId() == figure->group.GetId())
                chosen = number;
        }
    }
    GroupButtons->button(chosen)->setChecked(true);
    const int items = static_cast<int>(GroupButtons->buttons().size());
    // Eight radios fit the design height; each further one adds 20 pixels, so 10 items give 254 +
    // 40 = 294.
    if (items > 8)
        resize(width(), designHeight_ + 20 * (items - 8));

    QStringList layerNames;
    if (TLayerManager* layers = Layers()) {
        for (int i = 0; i < layers->GetLayerCount(); ++i)
            layerNames << layers->GetLayer(i)->GetName();
    }
    // The layer filter has no flag of its own in the figure: a non-empty id list means it is on.
    // Ticking the box without ticking a layer thus comes back unticked. Sites work the same way.
    ChooseByLayerCheck->setChecked(figure->layers.GetCount() > 0);
    FillChecks(LayerList, layerNames, LayerIds(), figure->layers);

    QStringList siteNames;
    if (TProjectSiteManager* sites = GetCurrentProjectSiteManager()) {
        for (int i = 0; i < sites->GetSiteCount(); ++i)
            siteNames << sites->GetSite(i)->GetName();
    }
    ChooseBySiteCheck->setChecked(figure->sites.GetCount() > 0);
    FillChecks(SiteList, siteNames, SiteIds(), figure->sites);
    // setChecked does not emit clicked, so the enabled states have to be brought in line by hand
    // here.
    ChooseCheckClick();
}

void TGraphDataChooseDialog::ChooseCheckClick()
{
    const bool on = ChooseCheck->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(GroupRadios), static_cast<QWidget*>(LayerGroup),
                       static_cast<QWidget*>(ChooseByLayerCheck), static_cast<QWidget*>(SiteGroup),
                       static_cast<QWidget*>(ChooseBySiteCheck)})
        w->setEnabled(on);
    // Each list needs both its own box and the main one, so switching the main box on again does
    // not open a list whose own filter is off.
    LayerList->setEnabled(on && ChooseByLayerCheck->isChecked());
    SiteList->setEnabled(on && ChooseBySiteCheck->isChecked());
}

// The main box need not be tested here, since this check box can be clicked only while the main
// one is on.
void TGraphDataChooseDialog::ChooseByLayerCheckClick()
{
    LayerList->setEnabled(ChooseByLayerCheck->isChecked());
}

void TGraphDataChooseDialog::ChooseBySiteCheckClick()
{
    SiteList->setEnabled(ChooseBySiteCheck->isChecked());
}

// Collects the filter from the widgets first, then compares, then writes, so an unchanged filter
// costs no refresh.
bool TGraphDataChooseDialog::Apply(graph_::TDoBasicGraphObject* figure)
{
    int32_t groupId = quarn::NoValueInt;
    const std::vector<int32_t> sets = DataSetIds();
    const int chosen = GroupButtons->checkedId();
    // Radio 0, or no checked radio (-1), falls through to the whole group's id. Without a whole
    // group the id stays at no value, and the figure's group is reset below.
    if (chosen > 0 && chosen <= static_cast<int>(sets.size())) {
        groupId = sets[static_cast<size_t>(chosen - 1)];
    } else if (TGroupManager* groups = GetCurrentGroupManager()) {
        if (const group::TGroup* whole = groups->GetWholeGroup())
            groupId = whole->GetId();
    }
    // An unticked box yields an empty list even when rows below it are still ticked.
    const std::vector<int32_t> layerIds =
        ChooseByLayerCheck->isChecked() ? CheckedIds(LayerList, LayerIds()) : std::vector<int32_t>{};
    const std::vector<int32_t> siteIds =
        ChooseBySiteCheck->isChecked() ? CheckedIds(SiteList, SiteIds()) : std::vector<int32_t>{};

    const bool on = ChooseCheck->isChecked();
    bool changed = on != figure->choose.GetValue();
    // The details are compared only when the filter was on and stays on. If it was off and stays
    // off, edits to the data set, layers or sites are dropped; if the switch itself changed,
    // everything is stored, also when turning it off.
    if (on && !changed) {
        const int32_t stored = figure->group.IsSet() ? figure->group.GetId() : quarn::NoValueInt;
        changed = groupId != stored || !SameIds(layerIds, figure->layers) || !SameIds(siteIds, figure->sites);
    }
    if (!changed)
        return false;
    figure->choose = on;
    if (quarn::IsNoValue(groupId))
        figure->group.Reset();
    else
        figure->group.SetId(groupId);
    // Add appends, so the old ids have to go first.
    figure->layers.Clear();
    for (int32_t id : layerIds)
        figure->layers.Add(id);
    figure->sites.Clear();
    for (int32_t id : siteIds)
        figure->sites.Add(id);
    // Comes last so that the refresh works with the complete new filter.
    figure->Refresh();
    return true;
}

// False covers a null figure, a cancel and an accepted dialog that changed nothing; the figure is
// untouched in all three cases. On true it has already refreshed, so the caller need not do so.
bool RunGraphDataChooseDialog(QWidget* owner, graph_::TDoBasicGraphObject* figure)
{
    if (!figure)
        return false;
    TGraphDataChooseDialog dialog(owner);
    dialog.Setup(figure);
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.Apply(figure);
}
