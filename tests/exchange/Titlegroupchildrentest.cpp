// Title groups read in one walk over their children: each child counts at its
// first occurrence in any order, and a group that lacks a required child
// stops there, keeping the fields taken before it and leaving the later ones
// as they were, with the messages in the order the children are asked for.

#include "Exchangetestutil.h"
#include "Sectiontestutil.h"

#include "boringlog/Boringinfo.h"
#include "boringlog/Boringversion.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "exchange/Bedtitle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace quarn;
using namespace pelorum::test;

namespace {

using TitleReader = bool (*)(TTitleReadContext&, TXmlNode*);

// One run of a title reader: the children to deliver, then the expected result and messages. The
// check is called for refused groups as well, since what a failed reading leaves behind is part of
// the contract.
struct GroupCase {
    const char* what;
    int version;
    std::vector<Child> children;
    bool result;
    QStringList messages;
    std::function<void(const TBoringInfo&)> check;
};

// Wraps the children of each case in the group element, parses it and hands the node to the
// reader. Each case gets a new record and a new context, so no field can carry over from the case
// before.
void runGroupCases(TitleReader reader, const QString& group, const std::vector<GroupCase>& cases)
{
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.what);
        QString body;
        for (const Child& child : c.children)
            body += xmlElement(child.first, child.second);
        TXmlData document;
        // A failed parse leaves this function at once, so the remaining cases are not run either.
        ASSERT_TRUE(parseXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xmlElement(group, body),
                             document));
        // Cleared after parsing and directly before the reader, so the messages compared below are
        // the reader's own.
        ClearErrorLists();
        TBoringInfo info;
        TBoringVersion version(c.version);
        TTitleReadContext context(info, version, false);
        // The group element is written last in the text, so the last child of the document root is
        // the group, whatever node may stand before it.
        TXmlNode* const node = document.GetRoot()->GetChild(document.GetRoot()->GetCount() - 1);
        EXPECT_EQ(reader(context, node), c.result);
        EXPECT_EQ(errorTexts(), c.messages);
        c.check(info);
    }
}

// All children of a complete coordinate group, in the order they are asked for, minus the names
// given. Without an argument the group is complete.
std::vector<Child> latLong(std::initializer_list<const char*> leaveOut = {})
{
    const std::vector<Child> all = {{"経度_度", "135"}, {"経度_分", "30"},     {"経度_秒", "15"},
                                    {"緯度_度", "35"},  {"緯度_分", "1"},      {"緯度_秒", "2"},
                                    {"取得方法コード", "1"}, {"読取精度コード", "2"}, {"測地系", "1"}};
    std::vector<Child> kept;
    for (const Child& child : all) {
        bool out = false;
        // The names are UTF-8 literals, so they are converted explicitly before the comparison.
        for (const char* name : leaveOut)
            out = out || child.first == QString::fromUtf8(name);
        if (!out)
            kept.push_back(child);
    }
    return kept;
}

// Takes its list by value, so the caller's list keeps its order and can be used in further cases.
std::vector<Child> reversed(std::vector<Child> children)
{
    std::reverse(children.begin(), children.end());
    return children;
}

} // namespace

TEST(TitleGroupChildren, LatitudeAndLongitude)
{
    // The list stays as a new record holds it.
    const auto nothing = [](const TBoringInfo& info) {
        // Compares with a newly made record instead of an assumed empty list, so the check holds
        // whatever a new record starts with.
        const TBoringInfo fresh;
        ASSERT_EQ(info.lat_longs.size(), fresh.lat_longs.size());
        for (size_t i = 0; i < fresh.lat_longs.size(); ++i)
            EXPECT_EQ(info.lat_longs[i].longitude.degree_text, fresh.lat_longs[i].longitude.degree_text);
    };
    std::vector<Child> repeated = latLong();
    // Placed directly behind the real 135, so a reader that let later children overwrite earlier
    // ones would end with 99.
    repeated.insert(repeated.begin() + 1, {"経度_度", "99"});
    repeated.push_back({"測地系", "2"});
    std::vector<Child> withText = latLong();
    withText.push_back({"取得方法説明", "GPS"});
    // Not const, because the loop below adds one case for each required child.
    std::vector<GroupCase> cases = {
        {"reversed", 300, reversed(latLong()), true, {},
         [](const TBoringInfo& info) {
             ASSERT_EQ(info.lat_longs.size(), 1u);
             EXPECT_EQ(info.lat_longs[0].longitude.degree_text, QStringLiteral("135"));
             EXPECT_EQ(info.lat_longs[0].latitude.second_text, QStringLiteral("2"));
             EXPECT_EQ(info.lat_longs[0].precision_code, 2);
             EXPECT_EQ(info.lat_longs[0].geodetic_system, 1);
         }},
        {"repeated: the first counts", 300, repeated, true, {},
         [](const TBoringInfo& info) {
             ASSERT_EQ(info.lat_longs.size(), 1u);
             EXPECT_EQ(info.lat_longs[0].longitude.degree_text, QStringLiteral("135"));
             EXPECT_EQ(info.lat_longs[0].geodetic_system, 1);
         }},
        {"the method text in 300", 300, withText, true, {},
         [](const TBoringInfo& info) {
             ASSERT_EQ(info.lat_longs.size(), 1u);
             EXPECT_EQ(info.lat_longs[0].method_text, QStringLiteral("GPS"));
         }},
        {"the method text in 201 is not defined", 201, withText, true,
         {QStringLiteral("このバージョンにおいて取得方法説明は定義されていません")},
         [](const TBoringInfo& info) {
             // In 201 the method text is reported and left empty, but the coordinates are still
             // taken and the result is true.
             ASSERT_EQ(info.lat_longs.size(), 1u);
             EXPECT_EQ(info.lat_longs[0].method_text, QString());
         }},
        {"the method text reported before a later child is found missing", 201,
         [] {
             // The datum is missing and a method text is added that 201 does not define. The
             // notice about the text must appear although the group then fails, and the failure
             // itself adds no message.
             std::vector<Child> c = latLong({"測地系"});
             c.push_back({"取得方法説明", "GPS"});
             return c;
         }(),
         false, {QStringLiteral("このバージョンにおいて取得方法説明は定義されていません")}, nothing},
    };
    // Leaves out one child at a time. Each gap alone must refuse the group silently and leave the
    // coordinates untouched, with no half-filled entry.
    for (const char* name : {"経度_度", "経度_秒", "緯度_分", "取得方法コード", "読取精度コード", "測地系"})
        cases.push_back({name, 300, latLong({name}), false, {}, nothing});
    runGroupCases(ReadTitleLatLong, QStringLiteral("経度緯度情報"), cases);
}

TEST(TitleGroupChildren, SurveyInformation)
{
    // Listed in the order the reader asks for them. The cases about missing children depend on it:
    // fields before the gap are filled, fields after it are not.
    const std::vector<Child> all = {{"事業工事名", "w"}, {"調査名", "s"},      {"調査目的", "1"},
                                    {"調査対象", "2"},   {"ボーリング名", "B"}, {"ボーリング総数", "3"},
                                    {"ボーリング連番", "4"}};
    // Copies the full list without one child; the other children keep their order.
    auto without = [&](const char* name) {
        std::vector<Child> kept;
        for (const Child& child : all) {
            if (child.first != QString::fromUtf8(name))
                kept.push_back(child);
        }
        return kept;
    };
    std::vector<Child> repeated = all;
    repeated.push_back({"ボーリング名", "C"});
    // The extra survey name goes to the front and the extra boring name to the end. The expected
    // values are therefore first and B, which neither a fixed position nor the last occurrence
    // would give.
    repeated.insert(repeated.begin(), {"調査名", "first"});
    // A missing works name in 200 is reported and reading goes on. The other missing children
    // refuse the group without a message, and the checks then look at both sides of the gap.
    const std::vector<GroupCase> cases = {
        {"reversed", 300, reversed(all), true, {},
         [](const TBoringInfo& info) {
             EXPECT_EQ(info.works_name, QStringLiteral("w"));
             EXPECT_EQ(info.survey_name, QStringLiteral("s"));
             EXPECT_EQ(info.purpose_code.GetRawValue(), 1);
             EXPECT_EQ(info.name, QStringLiteral("B"));
             EXPECT_EQ(info.serial.GetRawValue(), 4);
         }},
        {"repeated: the first counts", 300, repeated, true, {},
         [](const TBoringInfo& info) {
             EXPECT_EQ(info.survey_name, QStringLiteral("first"));
             EXPECT_EQ(info.name, QStringLiteral("B"));
         }},
        {"no works name in 200", 200, without("事業工事名"), true, {QStringLiteral("事業工事名がありません")},
         [](const TBoringInfo& info) { EXPECT_EQ(info.name, QStringLiteral("B")); }},
        {"no survey name: nothing after the works name", 300, without("調査名"), false, {},
         [](const TBoringInfo& info) {
             EXPECT_EQ(info.works_name, QStringLiteral("w"));
             EXPECT_EQ(info.survey_name, QString());
             // The purpose was delivered as 1, so having no value shows that the reader stopped at
             // the missing survey name.
             EXPECT_TRUE(info.purpose_code.IsNoValue());
         }},
        {"no boring name: the codes before it kept", 300, without("ボーリング名"), false, {},
         [](const TBoringInfo& info) {
             // The target code precedes the boring name and is kept; the boring total of 3 follows
             // it and is not taken.
             EXPECT_EQ(info.target_code.GetRawValue(), 2);
             EXPECT_EQ(info.name, QString());
             EXPECT_TRUE(info.boring_total.IsNoValue());
         }},
        {"no serial", 300, without("ボーリング連番"), false, {},
         [](const TBoringInfo& info) {
             EXPECT_EQ(info.boring_total.GetRawValue(), 3);
             EXPECT_TRUE(info.serial.IsNoValue());
         }},
    };
    runGroupCases(ReadTitleSurveyInfo, QStringLiteral("調査基本情報"), cases);
}

TEST(TitleGroupChildren, Company)
{
    // Up to 300 each person is a single element with the name as its text. Some cases below pick
    // from this list by index, so its order matters to them.
    const std::vector<Child> upTo300 = {{"調査会社_名称", "c"},       {"調査会社_TEL", "t"},
                                        {"調査会社_主任技師", "p1"},   {"調査会社_現場代理人", "p2"},
                                        {"調査会社_コア鑑定者", "p3"}, {"調査会社_ボーリング責任者", "p4"}};
    // In 400 a person has a name element and a registration number element. The site agent and the
    // boring manager have no number here, so the successful case also shows that the numbers are
    // optional.
    const std::vector<Child> from400 = {
        {"調査会社_名称", "c"},
        {"調査会社_TEL", "t"},
        {"調査会社_主任技師_氏名", "p1"},
        {"調査会社_主任技師_地質調査技士登録番号", "r1"},
        {"調査会社_現場代理人_氏名", "p2"},
        {"調査会社_コア鑑定者_氏名", "p3"},
        {"調査会社_コア鑑定者_地質調査技士登録番号", "r3"},
        {"調査会社_ボーリング責任者_氏名", "p4"},
        {"調査会社_電子納品管理者_氏名", "d"},
        {"調査会社_電子納品管理者_地質情報管理士登録番号", "dr"}};
    // Without the agent's name, which 400 requires, while the children before and after it stay.
    std::vector<Child> withoutAgent;
    for (const Child& child : from400) {
        if (child.first != QStringLiteral("調査会社_現場代理人_氏名"))
            withoutAgent.push_back(child);
    }
    // Adds an element known to 400 to a group of version 300. It must be passed over without a
    // message and without filling the number.
    std::vector<Child> newNamesIn300 = upTo300;
    newNamesIn300.push_back({"調査会社_主任技師_地質調査技士登録番号", "r1"});
    // The 300 case without the appraiser skips index 4, and the case without a telephone takes
    // just indexes 0 and 2. Both leave a later child in place, which is needed to show that
    // reading stops at the gap.
    const std::vector<GroupCase> cases = {
        {"300 reversed", 300, reversed(upTo300), true, {},
         [](const TBoringInfo& info) {
             EXPECT_EQ(info.company_name, QStringLiteral("c"));
             EXPECT_EQ(info.chief_engineer, QStringLiteral("p1"));
             EXPECT_EQ(info.boring_manager, QStringLiteral("p4"));
         }},
        {"300 ignores the registration numbers", 300, newNamesIn300, true, {},
         [](const TBoringInfo& info) { EXPECT_EQ(info.chief_engineer_reg, QString()); }},
        {"300 without the appraiser: the ones before kept", 300,
         {upTo300[0], upTo300[1], upTo300[2], upTo300[3], upTo300[5]}, false, {},
         [](const TBoringInfo& info) {
             EXPECT_EQ(info.site_agent, QStringLiteral("p2"));
             EXPECT_EQ(info.core_appraiser, QString());
             // The manager p4 was delivered behind the missing appraiser, so an empty field means
             // that it was not looked at any more.
             EXPECT_EQ(info.boring_manager, QString());
         }},
        {"400 reversed", 400, reversed(from400), true, {},
         [](const TBoringInfo& info) {
             EXPECT_EQ(info.chief_engineer, QStringLiteral("p1"));
             EXPECT_EQ(info.chief_engineer_reg, QStringLiteral("r1"));
             // A missing registration number leaves an empty text and does not refuse the group.
             EXPECT_EQ(info.site_agent_reg, QString());
             EXPECT_EQ(info.core_appraiser_reg, QStringLiteral("r3"));
             EXPECT_EQ(info.delivery_manager, QStringLiteral("d"));
             EXPECT_EQ(info.delivery_manager_reg, QStringLiteral("dr"));
         }},
        {"400 without the agent: the chief and his number kept, nothing after", 400, withoutAgent, false, {},
         [](const TBoringInfo& info) {
             // The chief's number is taken together with his name, before the agent is asked for,
             // so it survives the failure.
             EXPECT_EQ(info.chief_engineer_reg, QStringLiteral("r1"));
             EXPECT_EQ(info.core_appraiser, QString());
             EXPECT_EQ(info.delivery_manager, QString());
         }},
        {"no telephone", 300, {upTo300[0], upTo300[2]}, false, {},
         [](const TBoringInfo& info) {
             EXPECT_EQ(info.company_name, QStringLiteral("c"));
             // The chief engineer p1 is in the group but comes after the missing telephone.
             EXPECT_EQ(info.chief_engineer, QString());
         }},
    };
    runGroupCases(ReadTitleCompany, QStringLiteral("調査会社"), cases);
}

TEST(TitleGroupChildren, BoringBasics)
{
    // Heights and lengths are in metres and the angle in degrees. The order is that in which the
    // reader asks for the children.
    const std::vector<Child> all = {{"孔口標高", "10.5"}, {"高さ", "0.5"},      {"TPへの補正量", "0.1"},
                                    {"高さ基準", "TP"},   {"総掘進長", "20.00"}, {"削孔長の自動計算", "true"},
                                    {"柱状図様式", "1"},  {"掘進角度", "90"},    {"掘進方向", "0"},
                                    {"地盤勾配", "0"}};
    // Takes several names, because one case removes the style and the slope together.
    auto without = [&](std::initializer_list<const char*> names) {
        std::vector<Child> kept;
        for (const Child& child : all) {
            bool out = false;
            for (const char* name : names)
                out = out || child.first == QString::fromUtf8(name);
            if (!out)
                kept.push_back(child);
        }
        return kept;
    };
    // The style can arrive under two names. The other name with code 2 is put first and the own
    // name with code 1 last, so a result of 1 shows that the name decides and not the position.
    std::vector<Child> bothStyles = without({"柱状図様式"});
    bothStyles.insert(bothStyles.begin(), {"地質柱状図様式", "2"});
    bothStyles.push_back({"柱状図様式", "1"});
    std::vector<Child> repeated = all;
    repeated.push_back({"孔口標高", "99"});
    // The first occurrence is true, so a later false must not switch the flag off.
    repeated.push_back({"削孔長の自動計算", "false"});
    const std::vector<GroupCase> cases = {
        {"reversed", 300, reversed(all), true, {},
         [](const TBoringInfo& info) {
             // Heights are stored in units of 1/100000 m, so 10.5 is 1050000 and the length of
             // 20.00 is 2000000.
             EXPECT_EQ(info.collar_elevation.GetRawValue(), 1050000);
             EXPECT_EQ(info.height_base, QStringLiteral("TP"));
             EXPECT_EQ(info.drilled_length.GetRawValue(), 2000000);
             EXPECT_TRUE(info.auto_length);
             // The angle is stored in hundredths of a degree: 90 becomes 9000.
             EXPECT_EQ(info.angle.GetRawValue(), 9000);
         }},
        {"repeated: the first counts", 300, repeated, true, {},
         [](const TBoringInfo& info) {
             EXPECT_EQ(info.collar_elevation.GetRawValue(), 1050000);
             EXPECT_TRUE(info.auto_length);
         }},
        {"the own style before the other name", 300, bothStyles, true, {},
         [](const TBoringInfo& info) { EXPECT_EQ(info.log_kind, LogKindFromTitleCode(1, 300, false)); }},
        {"the other name alone", 300,
         [&] {
             // Removes the own name, so the other name is the one source left for the style, and
             // its code 2 goes through the same conversion.
             std::vector<Child> c = without({"柱状図様式"});
             c.push_back({"地質柱状図様式", "2"});
             return c;
         }(),
         true, {}, [](const TBoringInfo& info) { EXPECT_EQ(info.log_kind, LogKindFromTitleCode(2, 300, false)); }},
        {"no style, no slope in 200: both reported, the angle still read", 200, without({"柱状図様式", "地盤勾配"}), true,
         {QStringLiteral("柱状図様式は必須です"), QStringLiteral("地盤勾配は必須です")},
         [](const TBoringInfo& info) {
             // A missing style leaves the kind at 0. In 200 the gap is reported but does not end
             // the reading, so the angle further on is still filled.
             EXPECT_EQ(info.log_kind, 0);
             EXPECT_EQ(info.angle.GetRawValue(), 9000);
         }},
        {"no length: the heights kept, nothing after", 300, without({"総掘進長"}), false, {},
         [](const TBoringInfo& info) {
             // The correction of 0.1 m is 10000 units and was read before the length was found
             // missing.
             EXPECT_EQ(info.tp_correction.GetRawValue(), 10000);
             // Compared with the default of a new record, because the field must be left as it
             // was; the delivered text true was not reached.
             EXPECT_EQ(info.auto_length, TBoringInfo().auto_length);
             EXPECT_TRUE(info.angle.IsNoValue());
         }},
        {"no collar elevation", 300, without({"孔口標高"}), false, {},
         [](const TBoringInfo& info) { EXPECT_TRUE(info.height.IsNoValue()); }},
    };
    // The heights come after the collar elevation, so in the last case the delivered height of 0.5
    // must remain without a value.
    runGroupCases(ReadTitleBoringBasics, QStringLiteral("ボーリング基本情報"), cases);
}
