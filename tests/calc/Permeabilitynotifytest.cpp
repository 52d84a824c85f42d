// The permeability sheet among the registries: the test names that make it
// recalculate, its one broadcast and one window message per change, and the
// notices that climb from its data sets.

#include "Permeabilitytestsupport.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Particlesizetest.h"

#include <gtest/gtest.h>

namespace calctest {
namespace {

// Both the name the sheet broadcasts and the text of its window message, so one change is looked
// for under this name in two places.
const QString kName = QStringLiteral("透水係数");

// One layer carries a field row, a laboratory row and a particle size row, and the data set is
// made last with all three sources in use. Each test can then edit one source and watch a single
// calculation row.
class PermeabilityNotifyTest : public PermeabilityTest {
protected:
    void SetUp() override
    {
        PermeabilityTest::SetUp();
        a = Layer(QStringLiteral("A"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 5.0}});
        field = AddField(site, a, QStringLiteral("1.0E-05"));
        room = AddRoom(site, a, QStringLiteral("2.0E-08"));
        particle = AddParticle(site, a, {QStringLiteral("0.1"), QStringLiteral("1.0")});
        object = AddDataSet(nullptr, true, true, ecMethod::creager, true);
    }

    // Looks the row up on every call, so a check made after a recalculation reads the current row.
    calc::TRepresentivePermeabilityCalcData* Row() const { return RowOf(object, a); }

    // Empties both records together. It is called right before the step under test, so that
    // notices from the preparation are not counted.
    void Clear(TBroadcastCounter& counter)
    {
        counter.heard.clear();
        windowCalls().clear();
    }

    TLayer* a = nullptr;
    TSite* site = nullptr;
    organize::TSimpleData* field = nullptr;
    organize::TSimpleData* room = nullptr;
    organize::TParticleSizeData* particle = nullptr;
    calc::TRepresentivePermeabilityCalcObject* object = nullptr;
};

// For each of the three test names the sheet has to recalculate, clear its modified flag and
// announce itself once. Other names, or a right name under another kind, must leave it untouched.
TEST_F(PermeabilityNotifyTest, TheTestNamesRecalculateTheSheet)
{
    TBroadcastCounter counter;
    TIdManager* ids = GetCurrentIdManager();
    calc::TRepresentivePermeabilityCalc* sheet = PSheet();
    // The value is a function and not a number because it has to be read after the broadcast, when
    // the sheet has recalculated.
    struct TCase {
        QString name;
        std::function<void()> edit;
        std::function<double()> value;
        double expected;
    };
    // The last expected value is the Creager formula with D20 = 2.0: 0.00361 * 2.0^2.32, about
    // 0.01803.
    const std::vector<TCase> cases = {
        {QStringLiteral("現場透水試験"),
         [&] { field->SetValueText(field->FindValueIndex(QStringLiteral("permeability")), QStringLiteral("4.0E-05")); },
         [&] { return Row()->GetSiteColumn()->GetResult(); }, 4.0e-5},
        {QStringLiteral("室内透水試験"),
         [&] { room->SetValueText(room->FindValueIndex(QStringLiteral("permeability")), QStringLiteral("8.0E-08")); },
         [&] { return Row()->GetRoomColumn()->GetResult(); }, 8.0e-8},
        {QStringLiteral("粒度試験"),
         [&] { particle->SetValueText(organize::TParticleSizeTest::kD20, QStringLiteral("2.0")); },
         [&] { return Row()->GetParticleSizeColumn()->GetResult(); }, 0.00361 * std::pow(2.0, 2.32)},
    };
    for (const TCase& c : cases) {
        c.edit();
        // Marks the sheet as out of date by hand, so the broadcast finds something to recalculate.
        // Clearing the counters comes after this, not before.
        sheet->SetModified(true);
        Clear(counter);
        ids->Broadcast(2, c.name);
        // The tolerance is relative, since the expected values run from 8.0E-08 to about 0.018 and
        // one absolute limit would not suit them all.
        EXPECT_NEAR(c.value(), c.expected, c.expected * 1e-9) << c.name.toStdString();
        EXPECT_FALSE(sheet->IsModified()) << c.name.toStdString();
        EXPECT_EQ(counter.Count(kName), 1) << c.name.toStdString();
        EXPECT_EQ(hookTexts(), std::vector<std::string>{"透水係数"}) << c.name.toStdString();
        // Nothing changed: neither is sent.
        Clear(counter);
        ids->Broadcast(2, c.name);
        EXPECT_EQ(counter.Count(kName), 0) << c.name.toStdString();
        EXPECT_TRUE(hookTexts().empty()) << c.name.toStdString();
    }
    // A new field value is put in first, so that an unwanted recalculation would show in the
    // result checked at the end.
    field->SetValueText(field->FindValueIndex(QStringLiteral("permeability")), QStringLiteral("5.0E-05"));
    // The first and third names are not among the sheet's sources, and the second is one but
    // arrives as kind 3. Kind and name must both match.
    for (const auto& [kind, name] : std::vector<std::pair<int, QString>>{{2, QStringLiteral("代表N値")},
                                                                         {3, QStringLiteral("現場透水試験")},
                                                                         {2, QStringLiteral("標準貫入試験")}}) {
        sheet->SetModified(true);
        Clear(counter);
        ids->Broadcast(kind, name);
        EXPECT_TRUE(sheet->IsModified()) << name.toStdString();
        EXPECT_EQ(counter.Count(kName), 0) << name.toStdString();
        EXPECT_TRUE(hookTexts().empty()) << name.toStdString();
    }
    // Still the value from the first case above, not 5.0E-05: although the sheet is marked
    // modified, reading the column does not recalculate it.
    EXPECT_NEAR(Row()->GetSiteColumn()->GetResult(), 4.0e-5, 1e-15);
}

// The whole chain without marking the sheet by hand: the organize manager broadcasts the test's
// name once, the sheet hears it, recalculates and sends its own broadcast and window message.
TEST_F(PermeabilityNotifyTest, AStoredTestEditReachesTheLayer)
{
    TBroadcastCounter counter;
    organize::TBasicTest* test = FieldTest();
    field->SetValueText(field->FindValueIndex(QStringLiteral("permeability")), QStringLiteral("9.0E-06"));
    Clear(counter);
    GetCurrentOrganizeManager()->NotifyTestChanged(test);
    EXPECT_EQ(counter.Count(QStringLiteral("現場透水試験")), 1);
    // The layer's adopted value follows the field column here, although the laboratory and
    // particle size columns have values too.
    EXPECT_NEAR(Row()->GetResult(), 9.0e-6, 1e-18);
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_EQ(hookTexts(), std::vector<std::string>{"透水係数"});
}

TEST_F(PermeabilityNotifyTest, ATakeInRecalculatesAndAnnouncesOnce)
{
    TBroadcastCounter counter;
    organize::TSimpleData* added = AddField(site, a, QStringLiteral("1.0E-07"));
    Clear(counter);
    // This goes through the calculation manager with the id of the new row, not through a test
    // name. The mean of 1.0E-05 and 1.0E-07 is 1.0E-06.
    calcs()->RecalculateAll({added->GetId()});
    EXPECT_EQ(Row()->GetSiteColumn()->GetSourceCount(), 2);
    EXPECT_NEAR(Row()->GetResult(), 1.0e-6, 1e-18);
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_EQ(hookTexts(), std::vector<std::string>{"透水係数"});
    Clear(counter);
    // With no new rows nothing changes, so the sheet stays silent.
    calcs()->RecalculateAll({});
    EXPECT_EQ(counter.Count(kName), 0);
    EXPECT_TRUE(hookTexts().empty());
}

TEST_F(PermeabilityNotifyTest, ChangesFromADataSetAndTheRegistries)
{
    TBroadcastCounter counter;
    calc::TRepresentivePermeabilityCalc* sheet = PSheet();
    Clear(counter);
    // A rejected source moves the adopted value.
    Row()->GetSiteColumn()->SetSourceReject(0, true);
    // The field column's only source is now rejected. The adopted value becomes the no-value
    // double and does not fall back to the laboratory or particle size result.
    EXPECT_TRUE(quarn::IsNoValueDouble(Row()->GetResult()));
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_EQ(hookTexts(), std::vector<std::string>{"透水係数"});

    // Group and site notices (6 and 7) reach the window under their own texts without a broadcast
    // by the sheet. Detail 8 sends the sheet's name both ways.
    for (const auto& [detail, text, broadcasts] :
         std::vector<std::tuple<int, std::string, int>>{{6, "group", 0}, {7, "site", 0}, {8, "透水係数", 1}}) {
        Clear(counter);
        EXPECT_TRUE(sheet->Change(2, detail, nullptr));
        EXPECT_EQ(hookTexts(), std::vector<std::string>{text}) << detail;
        EXPECT_EQ(counter.Count(kName), broadcasts) << detail;
    }

    // A data set whose group goes is removed when the recording is played.
    group::TGroup* other = AddGroup(QStringLiteral("other"));
    other->AddSite(site->GetId());
    ASSERT_NE(AddDataSet(other), nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 2);
    TGroupManager* groups = document()->GetGroupManager();
    // DeleteGroup takes a position, so the group is searched for by pointer; -1 would mean it is
    // not in the list.
    int index = -1;
    for (int i = 0; i < groups->GetGroupCount(); ++i)
        if (groups->GetGroup(i) == other)
            index = i;
    ASSERT_GE(index, 0);
    Clear(counter);
    TIdManager* ids = GetCurrentIdManager();
    // While recording, notices are held back, so the sheet handles the deletion when
    // FlushRecording plays them.
    ids->StartRecording();
    groups->DeleteGroup(index);
    ids->FlushRecording();
    EXPECT_EQ(sheet->GetObjectCount(), 1);
    // Comparing the pointer shows that the whole group's data set survived as the same object, not
    // as a rebuilt one.
    EXPECT_EQ(sheet->GetObject(0), object);
    // Kept in one vector so that begin and end belong to the same container. The check asks only
    // that "group" is among the texts, whatever else the deletion sends.
    const std::vector<std::string> texts = hookTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "group"), texts.end());
}

} // namespace
} // namespace calctest
