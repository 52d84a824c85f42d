/*
 * Lets the user choose a substitute reference, either another layer or the same layer in another
 * group, in a modal dialog. Run is the entry point: LoadCandidates fills the two lists from the
 * caller's choice, the dialog is shown, and StoreChoice writes the answer back into the same
 * object. LayerIds and GroupIds run parallel to the combo boxes, so a combo index doubles as an
 * index into them. They must therefore be filled together with the names, and in the same order.
 */
#include "windows/calc/Selectlayergroupdlg.h"

#include "calc/Calcdata.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "strata/Stratagraphymanager.h"
#include "values/Numeric.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

TSelectLayerGroupDialog::TSelectLayerGroupDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TSelectLayerGroupDialog"));
    setWindowTitle(QStringLiteral("SelectLayerGroupDialog"));
    resize(316, 203);
    auto* l = new QVBoxLayout(this);
    RefOtherLayerRadio = new QRadioButton(QStringLiteral("他の層を参照"), this);
    RefOtherLayerRadio->setObjectName(QStringLiteral("RefOtherLayerRadio"));
    RefOtherLayerCombo = new QComboBox(this);
    RefOtherLayerCombo->setObjectName(QStringLiteral("RefOtherLayerCombo"));
    RefOtherGroupRadio = new QRadioButton(QStringLiteral("他のグループの同一層を参照"), this);
    RefOtherGroupRadio->setObjectName(QStringLiteral("RefOtherGroupRadio"));
    RefOtherGroupCombo = new QComboBox(this);
    RefOtherGroupCombo->setObjectName(QStringLiteral("RefOtherGroupCombo"));
    OkButton = new QPushButton(QStringLiteral("設定"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    l->addWidget(RefOtherLayerRadio);
    l->addWidget(RefOtherLayerCombo);
    l->addWidget(RefOtherGroupRadio);
    l->addWidget(RefOtherGroupCombo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    l->addLayout(buttons);
    // Accepting closes the dialog without a check; StoreChoice examines the selection afterwards,
    // so its message appears once the dialog has gone.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns true just when choice was changed. No candidates, a cancel, an empty selection and an
// unchanged selection give false and leave choice as it was.
bool TSelectLayerGroupDialog::Run(QWidget* owner, calc::TLayerReferenceChoice& choice)
{
    TSelectLayerGroupDialog dialog(owner);
    if (!dialog.LoadCandidates(choice))
        return false;
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.StoreChoice(choice);
}

bool TSelectLayerGroupDialog::LoadCandidates(const calc::TLayerReferenceChoice& choice)
{
    (quarn::IsNoValue(choice.chosenGroup) ? RefOtherLayerRadio : RefOtherGroupRadio)->setChecked(true);
    LayerIds.clear();
    GroupIds.clear();
    QStringList layerNames;
    QStringList groupNames;
    // Defaults to the first entry, which is also what gets preselected when the earlier choice is
    // no longer in the list.
    int layerIndex = choice.layers.empty() ? -1 : 0;
    int groupIndex = choice.groups.empty() ? -1 : 0;
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    for (int32_t id : choice.layers) {
        TLayer* layer = strata ? strata->FindLayer(id) : nullptr;
        if (!layer)
            continue;
        // The index counts the entries kept so far, not the ids in choice. With ids {3, 7, 9}, 7
        // not found and 9 chosen, LayerIds becomes {3, 9} and layerIndex is 1, not 2.
        if (id == choice.chosenLayer)
            layerIndex = static_cast<int>(LayerIds.size());
        LayerIds.push_back(id);
        layerNames.append(layer->GetName());
    }
    TGroupManager* groups = GetCurrentGroupManager();
    for (int32_t id : choice.groups) {
        group::TGroup* g = groups ? groups->FindGroup(id) : nullptr;
        if (!g)
            continue;
        if (id == choice.chosenGroup)
            groupIndex = static_cast<int>(GroupIds.size());
        GroupIds.push_back(id);
        groupNames.append(g->GetName());
    }
    // With both lists empty there is nothing to pick, and Run returns without showing the dialog.
    if (LayerIds.empty() && GroupIds.empty())
        return false;
    RefOtherLayerCombo->addItems(layerNames);
    RefOtherGroupCombo->addItems(groupNames);
    // The clamp holds the index within 0 to size - 1; the emptiness test must precede it, as the
    // upper bound would otherwise be -1.
    if (!LayerIds.empty())
        RefOtherLayerCombo->setCurrentIndex(std::min<int>(std::max(layerIndex, 0), LayerIds.size() - 1));
    if (!GroupIds.empty())
        RefOtherGroupCombo->setCurrentIndex(std::min<int>(std::max(groupIndex, 0), GroupIds.size() - 1));
    RefOtherLayerRadio->setEnabled(!LayerIds.empty());
    RefOtherLayerCombo->setEnabled(!LayerIds.empty());
    RefOtherGroupRadio->setEnabled(!GroupIds.empty());
    RefOtherGroupCombo->setEnabled(!GroupIds.empty());
    return true;
}

bool TSelectLayerGroupDialog::StoreChoice(calc::TLayerReferenceChoice& choice) const
{
    int32_t layer = quarn::NoValueInt;
    int32_t group = quarn::NoValueInt;
    if (RefOtherLayerRadio->isChecked()) {
        const int i = RefOtherLayerCombo->currentIndex();
        // The radio button is ticked from the earlier choice even if its list came out empty. The
        // combo is disabled in that case, and the value stays unset.
        if (RefOtherLayerCombo->isEnabled() && i >= 0 && i < static_cast<int>(LayerIds.size()))
            layer = LayerIds[i];
    } else if (RefOtherGroupRadio->isChecked()) {
        const int i = RefOtherGroupCombo->currentIndex();
        if (RefOtherGroupCombo->isEnabled() && i >= 0 && i < static_cast<int>(GroupIds.size()))
            group = GroupIds[i];
    }
    if (quarn::IsNoValue(layer) && quarn::IsNoValue(group)) {
        quarn::platform::messageService().showMessage(QStringLiteral("代替値が選択されていません"));
        return false;
    }
    // Confirming the same selection counts as no change, so the caller gets false.
    if (layer == choice.chosenLayer && group == choice.chosenGroup)
        return false;
    // One of the two is NoValueInt here, because a single radio branch ran. LoadCandidates uses a
    // missing group to tick the layer button next time.
    choice.chosenLayer = layer;
    choice.chosenGroup = group;
    return true;
}
