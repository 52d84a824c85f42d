// The water-level choice: which records are listed and how, the one check,
// and what a choice stores.

#include "strata/Stratatestsupport.h"

#include "boringlog/Boringlog.h"
#include "document/Importseam.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "platform/widgets/Modaldialog.h"
#include "strata/dialogs/Selectwaterleveldlg.h"

#include <QPushButton>

using namespace stratatest;

namespace {

// The read hook captures nothing and reaches the records through this function-local static. It is
// consulted at each read, so a test can assign its records after SetUp has already created the
// site.
std::vector<quarn::TBoreholeWaterLevel>& storedLevels()
{
    static std::vector<quarn::TBoreholeWaterLevel> levels;
    return levels;
}

// Builds one record with a fixed date and remark, so that tests vary just depth, kind and drilling
// state. The default state 1 is the one listed as "作業開始時".
quarn::TBoreholeWaterLevel Level(const QString& depth, int kind, int state = 1, const QString& stateText = {})
{
    quarn::TBoreholeWaterLevel level;
    level.MeasuredDate = QStringLiteral("2020-01-02");
    level.DrillingStateCode = state;
    level.DrillingState = stateText;
    level.WaterLevel = quarn::TDepth(depth);
    level.KindCode = quarn::TInt(kind);
    level.KindRemark = QStringLiteral("r");
    return level;
}

class WaterLevelTest : public StrataTest {
protected:
    void SetUp() override
    {
        StrataTest::SetUp();
        // The stored log reads as itself plus the records of the test.
        TImportHooks hooks;
        // The real reader runs first and its failure is passed on. After a successful read the
        // water level list is replaced, not appended to, so a test knows exactly which records the
        // dialog gets.
        hooks.ReadBoringLogFromZip = [](quarn::TZipFileIo& archive, const QString& entry, quarn::TBoringLog& log) {
            if (!ReadStoredBoringLog(archive, entry, log))
                return false;
            log.Records.WaterLevels = storedLevels();
            return true;
        };
        SetImportHooks(hooks);
        // The static list outlives each fixture, so records of an earlier test have to be dropped
        // here.
        storedLevels().clear();
        site_ = AddBoringSite(QStringLiteral("B-1"), BoringLogXml({}, {}));
        ASSERT_NE(site_, nullptr);
    }
    void TearDown() override
    {
        // The hook set in SetUp is not tied to this object's lifetime, so the stored reader is
        // installed again before the base class tears down.
        InstallStoredLogReader();
        StrataTest::TearDown();
    }
    TSite* site_ = nullptr;
};

TEST_F(WaterLevelTest, OnlyUsableDepthsAreListed)
{
    // The depths -99.99 and the one without a number are filtered out, which leaves the header and
    // one row.
    storedLevels() = {Level(QStringLiteral("2.35"), 11), Level(QStringLiteral("-99.99"), 12), Level(QString(), 12)};
    TSelectWaterLevelDialog d(nullptr);
    ASSERT_TRUE(d.FillSheet(site_, quarn::TDepth()));
    ASSERT_EQ(d.Sheet->RowCount(), 2);
    EXPECT_EQ(d.Sheet->Cells(3, 1), QStringLiteral("2.35"));
    EXPECT_EQ(d.Sheet->Cells(4, 1), QStringLiteral("水位無し"));
    EXPECT_EQ(d.Sheet->Cells(2, 1), QStringLiteral("作業開始時"));
    EXPECT_FALSE(d.OkButton->isEnabled());
    // Column 0 takes the check box, while the depth in column 3 cannot be edited.
    EXPECT_EQ(d.Sheet->EditorTypeOf(0, 1), edCheckBox);
    EXPECT_EQ(d.Sheet->EditorTypeOf(3, 1), edNone);
}

TEST_F(WaterLevelTest, KindAndStateTexts)
{
    // The tens digit picks 清水位 (1) or 泥水位 (2), the units digit the condition: 2 不圧, 3 被圧, 4 宙水, 5
    // 自噴. So 23 gives 泥水位 + 被圧. A units digit of 1 stands alone as 水位無し, and 30 gives no text.
    const struct {
        int kind;
        const char16_t* text;
    } kinds[] = {{23, u"泥水位被圧"}, {11, u"水位無し"},   {15, u"清水位自噴"},
                 {30, u""},           {12, u"清水位不圧"}, {24, u"泥水位宙水"}};
    for (const auto& k : kinds)
        EXPECT_EQ(TSelectWaterLevelDialog::KindText(quarn::TInt(k.kind)), QString::fromUtf16(k.text)) << k.kind;
    EXPECT_EQ(TSelectWaterLevelDialog::KindText(quarn::TInt()), QString());
    // Codes outside the known ones, here 7 and -1, fall back to the record's own text. A known
    // code such as 4 wins over that text.
    EXPECT_EQ(TSelectWaterLevelDialog::DrillingStateText(7, QStringLiteral("own")), QStringLiteral("own"));
    EXPECT_EQ(TSelectWaterLevelDialog::DrillingStateText(-1, QStringLiteral("own")), QStringLiteral("own"));
    EXPECT_EQ(TSelectWaterLevelDialog::DrillingStateText(4, QStringLiteral("own")), QStringLiteral("掘削完了後"));
}

TEST_F(WaterLevelTest, OneCheckAtATime)
{
    // Two records share the depth 2.35, so the preselection by depth has two candidates and must
    // check just the first.
    storedLevels() = {Level(QStringLiteral("2.35"), 12), Level(QStringLiteral("2.35"), 13),
                      Level(QStringLiteral("4"), 12)};
    TSelectWaterLevelDialog d(nullptr);
    ASSERT_TRUE(d.FillSheet(site_, quarn::TDepth(QStringLiteral("2.35"))));
    auto checked = [&](int row) {
        // Starts as false, so a cell for which no state is written reads as unchecked.
        bool state = false;
        d.Sheet->GetCheckBoxState(0, row, state);
        return state;
    };
    EXPECT_TRUE(checked(1));
    EXPECT_FALSE(checked(2));
    EXPECT_TRUE(d.OkButton->isEnabled());
    // Checking row 3 has to clear row 1 by itself, and the button stays enabled because one row is
    // still checked.
    d.Sheet->ToggleCheckBox(0, 3);
    EXPECT_FALSE(checked(1));
    EXPECT_TRUE(checked(3));
    EXPECT_TRUE(d.OkButton->isEnabled());
    // A second toggle leaves no row checked. The button goes off, and ApplySelection also refuses
    // when called directly.
    d.Sheet->ToggleCheckBox(0, 3);
    EXPECT_FALSE(d.OkButton->isEnabled());
    EXPECT_FALSE(d.ApplySelection(site_));
}

TEST_F(WaterLevelTest, AChoiceStoresTheLevelAndMarksTheDocument)
{
    storedLevels() = {Level(QStringLiteral("99.99"), 12)};
    // Cleared first, so that the flag tested at the end can come from the choice alone.
    document()->SetModified(false);
    quarn::platform::ScriptedModalRunner runner;
    // The script stands in for the user while the dialog is up. The cast relies on
    // RunSelectWaterLevelDialog opening no other dialog type, and the sheet must be filled before
    // the runner is called.
    runner.script([](QDialog& dialog) {
        auto& d = static_cast<TSelectWaterLevelDialog&>(dialog);
        EXPECT_EQ(d.Sheet->Cells(3, 1), QString());
        d.Sheet->ToggleCheckBox(0, 1);
        return int(QDialog::Accepted);
    });
    runner.install();
    EXPECT_TRUE(RunSelectWaterLevelDialog(nullptr, site_, quarn::TDepth()));
    // The runner is a local object, so it is taken out before it goes out of scope.
    quarn::platform::setModalRunner({});
    // The depth 99.99 is shown as a blank cell, yet choosing it stores the real value, 9999000 in
    // units of 0.00001.
    EXPECT_EQ(site_->GetWaterLevel().GetRawValue(), 9999000);
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(WaterLevelTest, NoStoredLogOrNoRecordGivesNoWindow)
{
    quarn::platform::ScriptedModalRunner runner;
    runner.install();
    // The first site has no boring log. The second has one, but SetUp left its record list empty.
    // Both calls return false before a dialog is run, which the empty shown() list proves.
    TSite* plain = AddSite(QStringLiteral("plain"));
    EXPECT_FALSE(RunSelectWaterLevelDialog(nullptr, plain, quarn::TDepth()));
    EXPECT_FALSE(RunSelectWaterLevelDialog(nullptr, site_, quarn::TDepth()));
    quarn::platform::setModalRunner({});
    EXPECT_TRUE(runner.shown().isEmpty());
}

} // namespace
