/*
 * Lets the user edit seven project options as radio groups and writes back those that differ. A
 * group number from 0 to 6 ties the parts together: Mapping, StoredValue, StoreValue, GroupAt and
 * shown_ must all keep the same order. RunGlobalSettingDialog builds the dialog, loads it from the
 * current document, runs it modally and calls ApplyToOptions only after it was accepted. Loading
 * must come before applying, since shown_ tells ApplyToOptions which groups display a value that
 * was really stored.
 */
#include "app/Globalsettingdlg.h"

#include "app/Projectdocument.h"
#include "app/Radiogroup.h"
#include "platform/Optionschanged.h"
#include "platform/widgets/Modaldialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TGlobalSettingDialog* GlobalSettingDialog = nullptr;

namespace {

// How a group's items stand for an option's stored values: item i is
// values[i]. A stored value that is not listed shows item 0.
struct TItemMapping {
    int count;
    // Entries from count on are zero-filled and stand for nothing.
    int values[5];

    // -1 for a value without an item.
    int ItemOf(int value) const
    {
        // Stops at count, not at 5: permeability lists 2 and 1 and the rest is zero, so a stored 0
        // would otherwise be found at index 2 instead of giving -1.
        for (int i = 0; i < count; ++i)
            if (values[i] == value)
                return i;
        return -1;
    }
    // No range check: item must lie in 0 to count - 1. ApplyToOptions tests it against the radio
    // group's Count, so a group needs as many captions as its mapping has items.
    int ValueOf(int item) const { return values[item]; }
};

const TItemMapping& Mapping(int group)
{
    static constexpr TItemMapping mappings[] = {
        {5, {1, 2, 3, 4, 5}}, // compliant standard: item i is i + 1
        {2, {0, 1}},          // rounding: half up, down (round up has no item)
        {2, {1, 0}},          // SPT length in mm: true, false
        {2, {0, 1}},          // density: Mg/m^3, g/cm^3
        {2, {1, 0}},          // deformation modulus: MN/m^2, kN/m^2
        {2, {2, 1}},          // permeability: m/s, cm/s (automatic has no item)
        {2, {0, 1}},          // shear resistance angle, internal friction angle
    };
    return mappings[group];
}

// Brings every option to an int so that one loop can serve all groups. The bool becomes 1 or 0,
// the form its mapping lists. A number outside 0 to 5 reads the shear resistance term.
int StoredValue(const TProjectOptionValues& o, int group)
{
    switch (group) {
    case 0:
        return o.compliantStandard;
    case 1:
        return o.roundMethod;
    case 2:
        return o.sptLengthMm ? 1 : 0;
    case 3:
        return o.densityUnit;
    case 4:
        return o.deformationModulusUnit;
    case 5:
        return o.permeabilityUnit;
    default:
        return o.shearResistanceName;
    }
}

// Counterpart of StoredValue: both switches must name the same option for a group, or
// ApplyToOptions would compare one option and overwrite another.
void StoreValue(TProjectDocument& document, int group, int value)
{
    switch (group) {
    case 0:
        document.SetCompliantStandard(value);
        break;
    case 1:
        document.SetRoundMethod(value);
        break;
    case 2:
        document.SetSptLengthMm(value != 0);
        break;
    case 3:
        document.SetDensityUnit(value);
        break;
    case 4:
        document.SetDeformationModulusUnit(value);
        break;
    case 5:
        document.SetPermeabilityUnit(value);
        break;
    default:
        document.SetShearResistanceName(value);
        break;
    }
}

} // namespace

// Builds the widgets but leaves the selection to LoadFromOptions. The captions must follow the
// item order in Mapping: "cm" stands second in its group, so it is item 1 and stores false. The
// widgets are children of the dialog, which deletes them.
TGlobalSettingDialog::TGlobalSettingDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("全般設定"));

    CompliantStandardRadios = new TRadioGroup(QStringLiteral("デフォルトの適用基準"),
                                              {QStringLiteral("建築基礎構造物設計指針"), QStringLiteral("道路土工"),
                                               QStringLiteral("道路橋示方書・同解説"), QStringLiteral("NEXCO 設計要領"),
                                               QStringLiteral("鉄道構造物等設計標準・同解説")},
                                              this);
    RoundMethodRadios =
        new TRadioGroup(QStringLiteral("値の丸め方"), {QStringLiteral("四捨五入"), QStringLiteral("切り捨て")}, this);
    SptLengthRadios =
        new TRadioGroup(QStringLiteral("N値分母(貫入量)の単位"), {QStringLiteral("mm"), QStringLiteral("cm")}, this);
    DensityUnitRadios =
        new TRadioGroup(QStringLiteral("密度の単位"), {QStringLiteral("Mg/㎥"), QStringLiteral("g/c㎥")}, this);
    DeformationModulusUnitRadios =
        new TRadioGroup(QStringLiteral("変形係数の単位"), {QStringLiteral("MN/㎡"), QStringLiteral("kN/㎡")}, this);
    PermeabilityUnitRadios =
        new TRadioGroup(QStringLiteral("透水係数の単位"), {QStringLiteral("m/秒"), QStringLiteral("cm/秒")}, this);
    ShearResistanceNameRadios = new TRadioGroup(QStringLiteral("せん断抵抗角/内部摩擦角"),
                                                {QStringLiteral("せん断抵抗角"), QStringLiteral("内部摩擦角")}, this);

    OkButton = new QPushButton(QStringLiteral("設定"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    for (TRadioGroup* group : {CompliantStandardRadios, RoundMethodRadios, SptLengthRadios, DensityUnitRadios,
                               DeformationModulusUnitRadios, PermeabilityUnitRadios, ShearResistanceNameRadios})
        layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    // Ties the dialog to the size its layout asks for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

namespace {

TRadioGroup* GroupAt(const TGlobalSettingDialog& dialog, int group)
{
    TRadioGroup* const groups[] = {dialog.CompliantStandardRadios,
                                   dialog.RoundMethodRadios,
                                   dialog.SptLengthRadios,
                                   dialog.DensityUnitRadios,
                                   dialog.DeformationModulusUnitRadios,
                                   dialog.PermeabilityUnitRadios,
                                   dialog.ShearResistanceNameRadios};
    return groups[group];
}

} // namespace

void TGlobalSettingDialog::LoadFromOptions()
{
    const TProjectOptionValues options = GetCurrentProjectDocument().GetOptions();
    for (int g = 0; g < 7; ++g) {
        // A stored rounding value of 2, for example, has no item: ItemOf gives -1, shown_[1]
        // becomes false and item 0 is displayed although it is not the stored value.
        const int item = Mapping(g).ItemOf(StoredValue(options, g));
        shown_[g] = item >= 0;
        GroupAt(*this, g)->SetItemIndex(item >= 0 ? item : 0);
    }
}

bool TGlobalSettingDialog::ApplyToOptions()
{
    TProjectDocument& document = GetCurrentProjectDocument();
    bool changed = false;
    for (int g = 0; g < 7; ++g) {
        TRadioGroup* group = GroupAt(*this, g);
        const int item = group->ItemIndex();
        // Without a usable selection there is no value to look up, so the option stays as it is.
        if (item < 0 || item >= group->Count())
            continue;
        // Item 0 may be only the fallback from loading. If permeability was stored as 0, an
        // untouched group keeps that 0; once the user picks the first item, 2 is stored.
        if (!shown_[g] && !group->IsSelectedByUser())
            continue;
        const int value = Mapping(g).ValueOf(item);
        // Read anew: the store of one group never touches another, but the
        // document is the authority.
        if (value == StoredValue(document.GetOptions(), g))
            continue;
        StoreValue(document, g, value);
        changed = true;
    }
    return changed;
}

bool RunGlobalSettingDialog(QWidget* owner)
{
    auto dialog = std::make_unique<TGlobalSettingDialog>(owner);
    GlobalSettingDialog = dialog.get();
    // Declared after dialog and so destroyed before it: the global pointer is null again before
    // the dialog is deleted, on every way out, exceptions included.
    struct Reset {
        ~Reset() { GlobalSettingDialog = nullptr; }
    } reset;
    dialog->LoadFromOptions();
    // Cancelling needs no undo, because the groups reach the document only through ApplyToOptions.
    if (quarn::platform::execModal(*dialog) != QDialog::Accepted)
        return false;
    const bool changed = dialog->ApplyToOptions();
    if (changed) {
        GetCurrentProjectDocument().SetModified(true);
        // Open windows restate their values and formulas in the new units.
        quarn::platform::NotifyOptionsChanged();
    }
    return changed;
}
