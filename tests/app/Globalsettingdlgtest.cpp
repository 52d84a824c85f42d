// The global-setting dialog over the current document's options.

#include "app/Globalsettingdlg.h"
#include "app/Apptestsupport.h"
#include "app/Radiogroup.h"
#include "platform/Optionschanged.h"

#include <QPushButton>
#include <QRadioButton>

using apptest::AppTest;
using apptest::dialogs;

namespace {

// The cast to a reference throws std::bad_cast when the scripted dialog is of another class, so a
// test stops there instead of reading members of the wrong type.
TGlobalSettingDialog& asDialog(QDialog& d)
{
    return dynamic_cast<TGlobalSettingDialog&>(d);
}

// Turns an index from 0 to 6 into a group. The same order is used by valueOf, by the rows of the
// case table and by the text lists compared with shown, so a group moved here has to be moved
// there too. The index is not checked.
TRadioGroup* groupOf(TGlobalSettingDialog& d, int group)
{
    TRadioGroup* const groups[] = {
        d.CompliantStandardRadios,      d.RoundMethodRadios,      d.SptLengthRadios,          d.DensityUnitRadios,
        d.DeformationModulusUnitRadios, d.PermeabilityUnitRadios, d.ShearResistanceNameRadios};
    return groups[group];
}

// A group without a selected item gives an empty string. It still takes its place in the list, so
// the texts after it keep their positions.
QString shownText(TRadioGroup* group)
{
    const int index = group->ItemIndex();
    return index < 0 ? QString() : group->Item(index)->text();
}

} // namespace

// Each test sets document_.options, calls run and then compares the options, the return value or
// the texts that the dialog showed.
class GlobalSettingTest : public AppTest {
protected:
    // Runs the dialog: act plays the user, then OK (or Cancel).
    bool run(const std::function<void(TGlobalSettingDialog&)>& act, bool ok = true)
    {
        // The script must be in place before the dialog is started below, because it is what plays
        // the user while that call is running. Capturing by reference is enough, since act and ok
        // live until run returns.
        dialogs().script([&](QDialog& d) {
            auto& dialog = asDialog(d);
            shown.clear();
            // The texts are taken before act clicks anything, so they show what loading selected
            // and not what the test chose.
            for (int g = 0; g < 7; ++g)
                shown << shownText(groupOf(dialog, g));
            if (act)
                act(dialog);
            (ok ? dialog.OkButton : dialog.CancelButton)->click();
            // Read after the click, so that it carries the outcome the button has set.
            return dialog.result();
        });
        return RunGlobalSettingDialog(nullptr);
    }
    // One text per group in the order of groupOf. run clears it first, so a test may call run
    // several times and sees the last dialog only.
    QStringList shown;
};

namespace {

// Returns a reference, so a caller can both set and read an option by its group number. The SPT
// length is a bool in the options and cannot be bound to an int&; group 2 therefore goes through
// the caller's spt, which the caller has to copy back to sptLengthMm.
int& valueOf(TProjectOptionValues& o, int group, int& spt)
{
    switch (group) {
    case 0:
        return o.compliantStandard;
    case 1:
        return o.roundMethod;
    case 2:
        return spt;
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

} // namespace

TEST_F(GlobalSettingTest, EveryItemStoresItsValue)
{
    // The SPT length is a flag: 1 for mm, 0 for cm.
    struct Case {
        int group;
        int item;
        QString caption;
        int start; // a stored value the item changes
        int expected;
    };
    // Stored value and item index are not the same: the standard stores item + 1, item 0 of the
    // modulus unit stores 1, and the permeability items 0 and 1 store 2 and 1. Each start differs
    // from its expected value, because confirming an equal value would return false.
    const Case cases[] = {
        {0, 0, QStringLiteral("建築基礎構造物設計指針"), 5, 1},
        {0, 1, QStringLiteral("道路土工"), 1, 2},
        {0, 2, QStringLiteral("道路橋示方書・同解説"), 1, 3},
        {0, 3, QStringLiteral("NEXCO 設計要領"), 1, 4},
        {0, 4, QStringLiteral("鉄道構造物等設計標準・同解説"), 1, 5},
        {1, 0, QStringLiteral("四捨五入"), 1, 0},
        {1, 1, QStringLiteral("切り捨て"), 0, 1},
        {2, 0, QStringLiteral("mm"), 0, 1},
        {2, 1, QStringLiteral("cm"), 1, 0},
        {3, 0, QStringLiteral("Mg/㎥"), 1, 0},
        {3, 1, QStringLiteral("g/c㎥"), 0, 1},
        {4, 0, QStringLiteral("MN/㎡"), 0, 1},
        {4, 1, QStringLiteral("kN/㎡"), 1, 0},
        {5, 0, QStringLiteral("m/秒"), 1, 2},
        {5, 1, QStringLiteral("cm/秒"), 2, 1},
        {6, 0, QStringLiteral("せん断抵抗角"), 1, 0},
        {6, 1, QStringLiteral("内部摩擦角"), 0, 1},
    };
    for (const Case& c : cases) {
        TProjectOptionValues start;
        // Stays 1 for the groups other than 2, so their cases start with the flag set to mm.
        int spt = 1;
        valueOf(start, c.group, spt) = c.start;
        start.sptLengthMm = spt != 0;
        document_.options = start;
        // The case before has left the flag set, so without this the check at the end of the loop
        // would prove nothing.
        document_.modified = false;
        QString caption;
        const bool changed = run([&](TGlobalSettingDialog& d) {
            caption = groupOf(d, c.group)->Item(c.item)->text();
            groupOf(d, c.group)->Item(c.item)->click();
        });
        const std::string name = c.caption.toStdString();
        EXPECT_EQ(caption, c.caption) << c.group << "/" << c.item;
        TProjectOptionValues expected = start;
        // Loaded from start again, because valueOf overwrites it for group 2 only. For "cm" it
        // goes from 1 to 0 and the flag becomes false; for another group it hands the flag of
        // start on unchanged.
        spt = start.sptLengthMm ? 1 : 0;
        valueOf(expected, c.group, spt) = c.expected;
        expected.sptLengthMm = spt != 0;
        EXPECT_EQ(document_.options, expected) << name << ": only this option changes";
        EXPECT_TRUE(changed) << name;
        EXPECT_TRUE(document_.modified) << name;
    }
}

TEST_F(GlobalSettingTest, LoadShowsTheStoredItemsAndItemZeroForValuesWithout)
{
    // In group order: standard 3 is item 2, rounding 1 is item 1, false is cm, and the modulus
    // unit 0 is item 1, kN/㎡. Each group shows an item other than 0, so a group that was not
    // loaded would stand out.
    document_.options = {3, 1, false, 1, 0, 1, 1};
    run(nullptr, false);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("道路橋示方書・同解説"), QStringLiteral("切り捨て"),
                                  QStringLiteral("cm"), QStringLiteral("g/c㎥"), QStringLiteral("kN/㎡"),
                                  QStringLiteral("cm/秒"), QStringLiteral("内部摩擦角")}));

    // Round up, the automatic permeability unit, an unknown standard and
    // out-of-range values have no item.
    document_.options = {0, 2, true, 7, 5, 0, -1};
    run(nullptr, false);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("建築基礎構造物設計指針"), QStringLiteral("四捨五入"),
                                  QStringLiteral("mm"), QStringLiteral("Mg/㎥"), QStringLiteral("MN/㎡"),
                                  QStringLiteral("m/秒"), QStringLiteral("せん断抵抗角")}));
}

TEST_F(GlobalSettingTest, ConfirmedUntouchedItKeepsValuesWithoutAnItem)
{
    // Only the SPT flag has an item here. The other six groups show item 0 as a stand-by, and
    // writing that back on OK would turn the standard 0 into 1 or the rounding 2 into 0.
    const TProjectOptionValues odd{0, 2, true, 7, 5, 0, -1};
    document_.options = odd;
    EXPECT_FALSE(run(nullptr));
    EXPECT_EQ(document_.options, odd) << "round up stays round up, automatic stays automatic";
    EXPECT_FALSE(document_.modified);

    // Selecting the item that is shown counts as a choice.
    EXPECT_TRUE(run([](TGlobalSettingDialog& d) {
        // The rounding group leaves item 0 and comes back to it, while the permeability group gets
        // a click on the item already selected. Both must be stored: rounding goes from 2 to 0,
        // permeability from 0 to 2.
        d.RoundMethodRadios->Item(1)->click();
        d.RoundMethodRadios->Item(0)->click();
        d.PermeabilityUnitRadios->Item(0)->click();
    }));
    TProjectOptionValues expected = odd;
    expected.roundMethod = 0;
    expected.permeabilityUnit = 2;
    EXPECT_EQ(document_.options, expected);
}

TEST_F(GlobalSettingTest, CancelChangesNothingAndAnUnchangedResultIsFalse)
{
    const TProjectOptionValues start{2, 1, false, 1, 0, 1, 1};
    document_.options = start;
    EXPECT_FALSE(run(
        [](TGlobalSettingDialog& d) {
            // Item 0 differs from the stored value in each of the seven groups, so a single option
            // written in spite of Cancel would show.
            for (int g = 0; g < 7; ++g)
                groupOf(d, g)->Item(0)->click();
        },
        false));
    EXPECT_EQ(document_.options, start);
    EXPECT_FALSE(document_.modified);

    EXPECT_FALSE(run(nullptr)) << "confirmed without a change";
    // Density unit 1 is item 1. The result depends on whether the values differ, not on whether
    // something was clicked.
    EXPECT_FALSE(run([](TGlobalSettingDialog& d) { d.DensityUnitRadios->Item(1)->click(); }))
        << "the stored item chosen again";
    EXPECT_EQ(document_.options, start);
    EXPECT_FALSE(document_.modified);
    // The global pointer must be null again once the runs have returned.
    EXPECT_EQ(GlobalSettingDialog, nullptr);
}

// Open windows restate their units on the notice: it comes once for a
// confirmed change, never for a cancel or an unchanged confirm.
TEST_F(GlobalSettingTest, AChangedOptionIsAnnouncedToTheOpenWindowsOnce)
{
    document_.options = TProjectOptionValues{2, 1, false, 1, 0, 1, 1};
    int notices = 0;
    const int handler = quarn::platform::AddOptionsChangedHandler([&notices] { ++notices; });
    EXPECT_FALSE(run([](TGlobalSettingDialog& d) { d.DeformationModulusUnitRadios->Item(0)->click(); }, false));
    EXPECT_FALSE(run(nullptr));
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(run([](TGlobalSettingDialog& d) {
        TRadioGroup* units = d.DeformationModulusUnitRadios;
        // Takes the item that is not selected, so the confirm is a real change whichever unit is
        // shown.
        units->Item(units->ItemIndex() == 0 ? 1 : 0)->click();
    }));
    EXPECT_EQ(notices, 1);
    // The handler writes to the local notices, so it has to be removed before the function
    // returns; a later notice would use a dead variable.
    quarn::platform::RemoveOptionsChangedHandler(handler);
}

TEST_F(GlobalSettingTest, AfterNewItShowsTheDefaults)
{
    // Each of these values shows an item other than 0, so the item 0 texts expected below can only
    // come from the cleared options.
    document_.options = {5, 1, false, 1, 0, 1, 1};
    messages().scriptAnswer(quarn::platform::Answer::Yes);
    // run cannot be used here, because mfNewClick opens the dialog itself. The answer and this
    // script both have to be set before that click.
    dialogs().script([&](QDialog& d) {
        auto& dialog = asDialog(d);
        for (int g = 0; g < 7; ++g)
            shown << shownText(groupOf(dialog, g));
        dialog.CancelButton->click();
        return dialog.result();
    });
    window().mfNewClick();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("建築基礎構造物設計指針"), QStringLiteral("四捨五入"),
                                  QStringLiteral("mm"), QStringLiteral("Mg/㎥"), QStringLiteral("MN/㎡"),
                                  QStringLiteral("m/秒"), QStringLiteral("せん断抵抗角")}));
    EXPECT_EQ(document_.options, TProjectOptionValues()) << "cancelled: the cleared options stay";
}
