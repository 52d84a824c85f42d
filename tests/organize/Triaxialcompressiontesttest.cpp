// The triaxial compression table: its columns and keys, its specimens in the
// project file, the take-in of the seven standards and the line-addressed
// table operations.

#include "Labotestsupport.h"

#include "dataio/Xmldocument.h"
#include "document/Groupmanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Triaxialcompressiontest.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orgtest {
namespace {

using namespace organize;
using quarn::TValiant;

// Fixture that writes survey sheets as XML text and reads them through the table. Element() builds
// the leaves, Consolidation(), Axle(), Constants() and Effective() the groups, Specimen() and
// Strength() gather them, and Sheet() wraps the result for StoreSheet(). TakeInFromOriginals()
// then fills the rows that Delivered() made. Peace() skips the sheet and builds a specimen
// directly.
class TriaxialTest : public LaboTest {
protected:
    // Asks the organizer for the table on each call, so a test that has gone through Reopen()
    // calls this again instead of using a table or row pointer from before.
    TTriaxialCompressionTest* Test()
    {
        return dynamic_cast<TTriaxialCompressionTest*>(organize()->GetOrCreateTest(QStringLiteral("B0521")));
    }
    // Adds a sample of its own and a row delivered under the given code. The counter keeps names
    // and depths apart: the third call makes sample "3" from 3.0 to 3.5. The static_cast relies on
    // this table making rows of TTriaxialCompressionData only.
    TTriaxialCompressionData* Delivered(const QString& code = QStringLiteral("B0521"))
    {
        ++samples_;
        TSampleId* sample = AddSample(site, QString::number(samples_), QString::number(samples_) + QStringLiteral(".0"),
                                      QString::number(samples_) + QStringLiteral(".5"));
        return static_cast<TTriaxialCompressionData*>(AddDeliveredRow(*Test(), sample, code));
    }
    static QString Element(const char* name, const char* text)
    {
        // A null text leaves the element out altogether, which is how the tests express a missing
        // reading; an empty text would still write the element with nothing in it.
        if (!text)
            return QString();
        // Both values go in with one arg() call, so a percent sign followed by a digit inside the
        // text is not replaced a second time. The name fills both tags.
        return QStringLiteral("<%1>%2</%1>").arg(QString::fromUtf8(name), QString::fromUtf8(text));
    }
    static QString Consolidation(const char* time, const char* volume, const char* displacement)
    {
        return QStringLiteral("<圧密過程>") + Element("圧密過程_経過時間", time) +
               Element("体積変化量_体積変化量", volume) + Element("軸変位量_軸変位量", displacement) +
               QStringLiteral("</圧密過程>");
    }
    // The readings not passed in are fixed and differ from each other (0.1, 5, 1, 2, 3, 4), so a
    // reader that puts one into the wrong field is noticed in SpecimenReadings.
    static QString Axle(const char* time, const char* strain, const char* difference)
    {
        return QStringLiteral("<軸圧縮過程>") + Element("軸圧縮過程_経過時間", time) + Element("軸変位量", "0.1") +
               Element("軸ひずみ", strain) + Element("軸圧縮力", "5") + Element("主応力差σa_σr", difference) +
               Element("u", "1") + Element("ΔV", "2") + Element("ue", "3") + Element("εv", "4") +
               QStringLiteral("</軸圧縮過程>");
    }
    // The block of maxima is written even when strength and strain are null, only without its
    // children. A specimen that lacks the whole block has to be written by hand, as
    // SpecimenReadings does.
    static QString Specimen(const char* number, const QString& inner, const char* strength = "59.3",
                            const char* strain = "6.18")
    {
        return QStringLiteral("<供試体>") + Element("供試体No", number) + inner +
               QStringLiteral("<主応力差最大時>") + Element("圧縮強さ_σa_σr_max", strength) +
               Element("軸ひずみεaf", strain) + QStringLiteral("</主応力差最大時></供試体>");
    }
    // The group name is a parameter because B0527 takes its constants from another group than the
    // other codes. The four values land at row positions 6 to 9 in this order, so positions 8 and
    // 9 receive the fixed 1 and 2.
    static QString Constants(const char* group, const char* c, const char* f)
    {
        return QStringLiteral("<%1>").arg(QString::fromUtf8(group)) + Element("正規圧密_c", c) +
               Element("正規圧密_φ", f) + Element("過圧密_c", "1") + Element("過圧密_φ", "2") +
               QStringLiteral("</%1>").arg(QString::fromUtf8(group));
    }
    // Counterpart of Constants() for row positions 10 to 13; the last two receive the fixed 3 and
    // 4.
    static QString Effective(const char* c, const char* f)
    {
        return QStringLiteral("<有効応力>") + Element("正規圧密_c_dash", c) + Element("正規圧密_φ_dash", f) +
               Element("過圧密_c_dash", "3") + Element("過圧密_φ_dash", "4") + QStringLiteral("</有効応力>");
    }
    // This name hides the base class function of the same name, so the two-argument form has to be
    // called with its class name.
    static QByteArray Sheet(const QString& info)
    {
        return LaboTest::Sheet(QStringLiteral("<試験情報>") + info + QStringLiteral("</試験情報>"),
                               QStringLiteral("土の三軸試験データシート情報"));
    }
    static QString Strength(const QString& groups)
    {
        return QStringLiteral("<強度定数>") + groups + QStringLiteral("</強度定数>");
    }
    // Axial times are collected as doubles and consolidation times, in the next helper, as ints.
    // The difference matters: fractions of a minute are cut off or refused for consolidation
    // points only.
    static std::vector<double> AxleTimes(const TTriaxialCompressionPeaceData* peace)
    {
        std::vector<double> times;
        for (int i = 0; i < peace->GetProcessCount(); ++i)
            times.push_back(peace->GetProcess(i)->minuts.GetValue());
        return times;
    }
    static std::vector<int> ConsolidationTimes(const TTriaxialCompressionPeaceData* peace)
    {
        std::vector<int> times;
        for (int i = 0; i < peace->GetConsolidationProcessCount(); ++i)
            times.push_back(peace->GetConsolidationProcess(i)->minuts.GetValue());
        return times;
    }
    // A specimen of n axial points at times 1 ... n.
    static std::shared_ptr<TTriaxialCompressionPeaceData> Peace(const QString& number, int n)
    {
        // Each point gets values derived from its number, so order and identity can be checked
        // later: point 2 has strain 1.0 and acForce 20.0. The same number of consolidation points
        // is added. Fields not set here, such as ue, stay without a value, and the round trip test
        // depends on that.
        auto peace = std::make_shared<TTriaxialCompressionPeaceData>();
        peace->testPeaceNumber = number;
        for (int i = 1; i <= n; ++i) {
            TTAxleCompressionProcess axle;
            axle.minuts = i;
            axle.strain = 0.5 * i;
            axle.acForce = 10.0 * i;
            peace->AddAxleProcess(axle);
            TTCompressionProcess consolidation;
            consolidation.minuts = i;
            consolidation.deltaVt = 0.1 * i;
            peace->AddConsolidationProcess(consolidation);
        }
        return peace;
    }

    // Initialised while the fixture is constructed, after its LaboTest part, so members of derived
    // fixtures and the test bodies can already use the site.
    TSite* site = AddSite(QStringLiteral("B-1"));
    // Raised before it is used, so the first sample is "1".
    int samples_ = 0;
};

TEST_F(TriaxialTest, EveryStandardMakesTheOneTable)
{
    // The last code is in lower case on purpose: the look-up has to accept it as well.
    for (const char* code : {"B0521", "B0522", "B0523", "B0524", "B0525", "B0526", "b0527"}) {
        SCOPED_TRACE(code);
        std::shared_ptr<TBasicTest> made = organize()->CreateTest(QString::fromLatin1(code));
        // Stops the test when nothing or another type was made, before the pointer is used below.
        // Whatever code was asked for, the table reports B0521 as its own.
        ASSERT_TRUE(std::dynamic_pointer_cast<TTriaxialCompressionTest>(made));
        EXPECT_EQ(made->GetCode(), QStringLiteral("B0521"));
        EXPECT_EQ(made->GetName(), QStringLiteral("三軸圧縮試験"));
        EXPECT_EQ(made->GetElementName(), QStringLiteral("triaxial_compression_test"));
        EXPECT_EQ(made->GetRowElementName(), QStringLiteral("triaxial_compression_data"));
        EXPECT_EQ(made->GetRowTag(), QStringLiteral("tag"));
    }
    TTriaxialCompressionTest* test = Test();
    ASSERT_EQ(test->GetColumnCount(), 16);
    // Keys in column order. The button column at 13 holds no data and has an empty key.
    const QStringList keys{"site",
                           "test_method",
                           "sample_name",
                           "st_depth",
                           "ed_depth",
                           "total_stress_regular_compression_c",
                           "total_stress_regular_compression_f",
                           "total_stress_over_compression_c",
                           "total_stress_over_compression_f",
                           "effective_stress_regular_compression_c",
                           "effective_stress_regular_compression_f",
                           "effective_stress_over_compression_c",
                           "effective_stress_over_compression_f",
                           "",
                           "reject",
                           "comment"};
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(test->GetColumn(c)->key, keys[c]) << c;
    EXPECT_EQ(test->GetColumn(1)->caption, QStringLiteral("試験方法"));
    // Column numbers and value positions differ. The method is shown in column 1 but stored at
    // position 5, which shifts the constants by one: column 5 shows position 6, and column 12
    // shows position 13. From 14 on, reject and comment have the same number in both.
    EXPECT_EQ(test->GetColumn(1)->GetSourceIndex(0), 5);
    EXPECT_EQ(test->GetColumn(5)->caption, QStringLiteral("全応力正規圧密c"));
    EXPECT_EQ(test->GetColumn(12)->caption, QStringLiteral("有効応力過圧密φ"));
    // The eight constants alternate between c and φ, starting with c at column 5. Odd columns
    // therefore have the pressure unit and an axis up to 2000, even ones degrees and an axis up to
    // 45.
    for (int c = 5; c <= 12; ++c) {
        EXPECT_EQ(test->GetColumn(c)->kind, ColumnReal) << c;
        EXPECT_TRUE(test->GetColumn(c)->readOnly) << c;
        EXPECT_EQ(test->GetColumn(c)->unit, c % 2 == 1 ? QStringLiteral("kN/m^2") : QStringLiteral("°")) << c;
        EXPECT_DOUBLE_EQ(test->GetColumn(c)->axisMaximum, c % 2 == 1 ? 2000.0 : 45.0) << c;
    }
    EXPECT_EQ(test->GetColumn(13)->caption, QStringLiteral("詳細"));
    EXPECT_EQ(test->GetColumn(13)->kind, ColumnButton);
    EXPECT_TRUE(test->GetColumn(3)->firstFlag);
    EXPECT_EQ(test->GetColumn(14)->kind, ColumnCheck);
    EXPECT_EQ(test->GetDataKeys().GetCount(), 16);
    EXPECT_EQ(test->GetDataKeys().FindKey(QStringLiteral("test_method")), 5);
    EXPECT_EQ(test->GetDataKeys().FindKey(QStringLiteral("reject")), 14);

    // Checks the types a fresh row starts with. These are value positions, not columns: 5 is the
    // method text, 6 the first c with two decimals and 7 the first φ with one.
    TSimpleData* row = test->AppendData();
    ASSERT_EQ(row->GetValueCount(), 16);
    EXPECT_EQ(row->GetValue(5).GetType(), static_cast<int32_t>(quarn::ecValiantType::text));
    EXPECT_EQ(row->GetValue(6).GetType(), static_cast<int32_t>(quarn::ecValiantType::fix_float));
    EXPECT_EQ(row->GetValue(6).GetDecimals(), 2);
    EXPECT_EQ(row->GetValue(7).GetDecimals(), 1);
    EXPECT_EQ(row->GetValue(13).GetDecimals(), 1);
    EXPECT_EQ(row->GetValueKey(14), QStringLiteral("reject"));
}

TEST_F(TriaxialTest, SpecimensRoundTripThroughTheProjectFile)
{
    TTriaxialCompressionData* row = Delivered();
    row->AddPeace(Peace(QStringLiteral("1"), 3));
    // A specimen with a number and one maximum but no points. It shows that empty point lists are
    // still written, and that a maximum nobody set comes back as 0.0.
    auto empty = std::make_shared<TTriaxialCompressionPeaceData>();
    empty->testPeaceNumber = QStringLiteral("2");
    empty->maxCompressionForce = 50.7;
    row->AddPeace(empty);
    // A second row without specimens, whose list element is removed from the file below.
    Delivered();
    ASSERT_TRUE(Save());
    // The nested form, plural elements also when empty; an axial point
    // without its time.
    EditEntry(ProjectPath(), QStringLiteral("organize/triaxial_compression_test.xml"), [](quarn::TXmlNode* root) {
        quarn::TXmlNode* data =
            root->FindChild(QStringLiteral("triaxial_compression_test"))->FindChild(QStringLiteral("data"));
        quarn::TXmlNode* first = data->GetChild(0);
        quarn::TXmlNode* peaces = first->FindChild(QStringLiteral("tc_peace_datas"));
        ASSERT_NE(peaces, nullptr);
        ASSERT_EQ(peaces->GetCount(), 2);
        // The element names are part of the file format and are compared exactly as spelled, in
        // order, since saved projects are read back by them.
        EXPECT_EQ(ChildNames(peaces->GetChild(1)),
                  (QStringList{"test_peace_number", "max_compression_force", "max_axle_strain",
                               "t_compresstion_processes", "t_axle_compresstion_processes"}));
        quarn::TXmlNode* consolidation =
            peaces->GetChild(0)->FindChild(QStringLiteral("t_compresstion_processes"))->GetChild(0);
        EXPECT_EQ(ChildNames(consolidation), (QStringList{"minuts", "delta_vt", "delta_ht"}));
        quarn::TXmlNode* axle =
            peaces->GetChild(0)->FindChild(QStringLiteral("t_axle_compresstion_processes"))->GetChild(0);
        EXPECT_EQ(ChildNames(axle), (QStringList{"minuts", "delta_h", "strain", "ps_diffrence", "ac_force", "u",
                                                 "delta_v", "ue", "eps_v"}));
        // Child 0 is the time, as the name check just above has established. The point itself
        // stays in the list.
        axle->DeleteChild(0);
        // The second row without its specimen list.
        quarn::TXmlNode* second = data->GetChild(1);
        // The count is asked for in every pass, so the loop stays within the list after a child
        // has been deleted.
        for (int i = 0; i < second->GetCount(); ++i) {
            if (second->GetChild(i)->name == u"tc_peace_datas")
                second->DeleteChild(i);
        }
    });
    ASSERT_TRUE(Reopen());
    // Neither a point without its time nor a row without its specimen list counts as damage: both
    // load without a warning.
    EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty());
    TTriaxialCompressionData* read = Test()->GetRow(0);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetPeaceCount(), 2);
    EXPECT_EQ(read->GetPeace(0)->testPeaceNumber.GetValue(), QStringLiteral("1"));
    // The point that lost its time keeps its place and reads as -2147483640, the number that
    // stands for no value; the other two keep 2 and 3.
    EXPECT_EQ(AxleTimes(read->GetPeace(0)), (std::vector<double>{-2147483640.0, 2, 3}));
    EXPECT_EQ(ConsolidationTimes(read->GetPeace(0)), (std::vector<int>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(read->GetPeace(0)->GetProcess(1)->acForce.GetValue(), 20.0);
    // Peace() never set ue, and it comes back as no value. The maxima behave differently: left
    // unset, they read as 0.0.
    EXPECT_TRUE(quarn::IsNoValueDouble(read->GetPeace(0)->GetProcess(1)->ue.GetValue()));
    EXPECT_DOUBLE_EQ(read->GetPeace(1)->maxCompressionForce.GetValue(), 50.7);
    EXPECT_DOUBLE_EQ(read->GetPeace(1)->maxAxleStrain.GetValue(), 0.0);
    EXPECT_EQ(read->GetPeace(1)->GetProcessCount(), 0);
    // An index outside the list gives null at either end. With two specimens, 2 is the first index
    // past the end.
    EXPECT_EQ(read->GetPeace(2), nullptr);
    EXPECT_EQ(read->GetPeace(-1), nullptr);
    EXPECT_EQ(read->GetPeace(0)->GetProcess(3), nullptr);
    EXPECT_EQ(read->GetPeace(0)->GetConsolidationProcess(-1), nullptr);
    ASSERT_NE(Test()->GetRow(1), nullptr);
    EXPECT_EQ(Test()->GetRow(1)->GetPeaceCount(), 0);
}

TEST_F(TriaxialTest, CopiesAreDeepAndClearingEmpties)
{
    TTriaxialCompressionData* row = Delivered();
    row->AddPeace(Peace(QStringLiteral("1"), 3));
    row->AddPeace(Peace(QStringLiteral("2"), 3));
    row->SetValue(6, TValiant(12.5));
    // The copy constructor has to duplicate the specimens and their points, not share the
    // pointers; the writes into the copy below would otherwise show up in the original row.
    TTriaxialCompressionTest copy(*Test());
    TTriaxialCompressionData* copied = copy.GetRow(0);
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->GetPeaceCount(), 2);
    EXPECT_NE(copied->GetPeace(0), row->GetPeace(0));
    EXPECT_EQ(AxleTimes(copied->GetPeace(1)), AxleTimes(row->GetPeace(1)));
    // Changes a point inside a specimen as well as a field of the specimen, so both levels of the
    // copy are tested. The original keeps strain 0.5, which is 0.5 times point number 1.
    copied->GetPeace(0)->GetProcess(0)->strain = 99.0;
    copied->GetPeace(1)->testPeaceNumber = QStringLiteral("x");
    EXPECT_DOUBLE_EQ(row->GetPeace(0)->GetProcess(0)->strain.GetValue(), 0.5);
    EXPECT_EQ(row->GetPeace(1)->testPeaceNumber.GetValue(), QStringLiteral("2"));

    // Clearing a row drops its specimens along with its values.
    row->ClearValues();
    EXPECT_EQ(row->GetPeaceCount(), 0);
    for (int v = 0; v < row->GetValueCount(); ++v)
        EXPECT_TRUE(row->GetValue(v).IsEmpty()) << v;
    // A cleared reject counts as rejected; the copy is untouched.
    EXPECT_TRUE(Test()->IsDataRejected(0));
    EXPECT_EQ(copied->GetPeaceCount(), 2);
}

TEST_F(TriaxialTest, ARowWithABadConsolidationTimeIsSkippedAndNamed)
{
    Delivered()->AddPeace(Peace(QStringLiteral("1"), 2));
    Delivered()->AddPeace(Peace(QStringLiteral("1"), 2));
    Delivered();
    ASSERT_TRUE(Save());
    EditEntry(ProjectPath(), QStringLiteral("organize/triaxial_compression_test.xml"), [](quarn::TXmlNode* root) {
        quarn::TXmlNode* point = root->FindChild(QStringLiteral("triaxial_compression_test"))
                                     ->FindChild(QStringLiteral("data"))
                                     ->GetChild(1)
                                     ->FindChild(QStringLiteral("tc_peace_datas"))
                                     ->GetChild(0)
                                     ->FindChild(QStringLiteral("t_compresstion_processes"))
                                     ->GetChild(1);
        // Consolidation minutes are whole numbers, and the project file is read strictly: 1.5 is
        // refused and takes its whole row with it. The survey sheet is read more leniently, where
        // 12.7 becomes 12.
        point->FindChild(QStringLiteral("minuts"))->text = QStringLiteral("1.5");
    });
    ASSERT_TRUE(Reopen());
    TTriaxialCompressionTest* test = Test();
    // Three rows were saved and the middle one is left out, so the third, which has no specimens,
    // moves up to index 1.
    ASSERT_EQ(test->GetRowCount(), 2);
    EXPECT_EQ(test->GetRow(0)->GetPeaceCount(), 1);
    EXPECT_EQ(test->GetRow(1)->GetPeaceCount(), 0);
    ASSERT_EQ(organize()->GetLoadWarnings().size(), 1);
    EXPECT_TRUE(organize()->GetLoadWarnings().first().contains(QStringLiteral("triaxial_compression_test")));
}

TEST_F(TriaxialTest, EachCodeGetsItsMethodAndReader)
{
    // The order counts: the checks below go by index, with the first four codes reading specimens
    // and index 6, B0527, looking for its constants in another group.
    const struct {
        const char* code;
        const char* method;
    } cases[] = {
        {"B0521", "土の三軸圧縮試験(UU)"},
        {"B0522", "土の三軸圧縮試験(CU)"},
        {"b0523", "土の三軸圧縮試験(CUb)"},
        {"B0524", "土の三軸圧縮試験(CD)"},
        {"B0525", "土のK0圧密非排水三軸圧縮(K0CUbC)試験"},
        {"B0526", "土のK0圧密非排水三軸伸張(K0CUbE)試験"},
        {"B0527", "不飽和土の三軸圧縮試験"},
    };
    const QByteArray sheet =
        Sheet(Specimen("1", Axle("1", "0.1", "10")) + Strength(Constants("全応力", "27.5", "0.0")));
    std::vector<TTriaxialCompressionData*> rows;
    for (const auto& item : cases) {
        rows.push_back(Delivered(QString::fromLatin1(item.code)));
        // The sheet is stored under the code in capitals while the row may carry "b0523" as
        // delivered; the take-in has to match the two regardless of case.
        StoreSheet(rows.back(), QString::fromLatin1(item.code).toUpper(), sheet);
    }
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].code);
        EXPECT_EQ(rows[i]->GetValueText(5), QString::fromUtf8(cases[i].method));
        // One and the same sheet is stored for all seven rows, so a difference in the specimen
        // count comes from the reader and not from the data.
        const bool specimens = i < 4;
        EXPECT_EQ(rows[i]->GetPeaceCount(), specimens ? 1 : 0);
        // B0527 reads its constants from "基底応力", not "全応力".
        if (i == 6) {
            EXPECT_TRUE(rows[i]->GetValue(6).IsEmpty());
        } else {
            // A real with the sheet's digits, held as a fixed-decimal number.
            EXPECT_EQ(rows[i]->GetValue(6).GetType(), static_cast<int32_t>(quarn::ecValiantType::fix_float));
            EXPECT_DOUBLE_EQ(rows[i]->GetValue(6).ToDouble(), 27.5);
            EXPECT_DOUBLE_EQ(rows[i]->GetValue(7).ToDouble(), 0.0);
            // A constant of 0.0 in the sheet is a reading and must not be taken for an empty cell.
            EXPECT_FALSE(rows[i]->GetValue(7).IsEmpty());
        }
        // This sheet has no effective stress group, so the first effective constant stays empty
        // for every code.
        EXPECT_TRUE(rows[i]->GetValue(10).IsEmpty());
    }
    EXPECT_EQ(Test()->GetCellText(1, 0), QStringLiteral("土の三軸圧縮試験(UU)"));

    // B0525 without "有効応力" keeps positions 10 to 13; B0527 from its own
    // group.
    rows[4]->SetValue(10, TValiant(8.0));
    // The 8.0 set just before stands for an earlier value. The new sheet has only the total stress
    // group, so positions 6 to 9 become 5, 30, 1 and 2 while 8.0 survives.
    StoreSheet(rows[4], QStringLiteral("B0525"), Sheet(Strength(Constants("全応力", "5", "30"))));
    // Both groups are present here: positions 6 to 9 become 6, 31, 1 and 2, and positions 10 to 13
    // become 7, 32, 3 and 4.
    StoreSheet(rows[6], QStringLiteral("B0527"),
               Sheet(Strength(Constants("基底応力", "6", "31") + Effective("7", "32"))));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    EXPECT_DOUBLE_EQ(rows[4]->GetValue(6).ToDouble(), 5.0);
    EXPECT_DOUBLE_EQ(rows[4]->GetValue(9).ToDouble(), 2.0);
    EXPECT_DOUBLE_EQ(rows[4]->GetValue(10).ToDouble(), 8.0);
    EXPECT_DOUBLE_EQ(rows[6]->GetValue(7).ToDouble(), 31.0);
    EXPECT_DOUBLE_EQ(rows[6]->GetValue(10).ToDouble(), 7.0);
    EXPECT_DOUBLE_EQ(rows[6]->GetValue(13).ToDouble(), 4.0);
}

TEST_F(TriaxialTest, SpecimenReadings)
{
    TTriaxialCompressionData* row = Delivered();
    // Of eight consolidation points three survive. 12.7 becomes 12, while -0.5 and 0.25 both
    // become 0. Points without a time or a volume are dropped, as are 3e9, which exceeds a 32-bit
    // int, and 1e999, which exceeds a double. -2147483640.5 would truncate to the number that
    // stands for no value, so it is dropped too. The axial points are given in falling order of
    // time to test the sorting.
    const QString first = Specimen("1",
                                   Consolidation("12.7", "1.65", "0.1") + Consolidation("-0.5", "0.5", "0.1") +
                                       Consolidation(nullptr, "1", "1") + Consolidation("3", nullptr, "1") +
                                       Consolidation("3e9", "1", "1") + Consolidation("1e999", "1", "1") +
                                       Consolidation("-2147483640.5", "1", "1") + Consolidation("0.25", "9", "9") +
                                       Axle("30", "3", "30") + Axle("20", "2", "20") + Axle("10", "1", "10"),
                                   "59.3", "6.18");
    // Written by hand because Specimen() always adds the block of maxima. The last point has a
    // strain and nothing else.
    const QString second = QStringLiteral("<供試体><供試体No>2</供試体No>") + Axle("2", "0.2", "2") +
                           Axle("1", "0.1", "1") +
                           QStringLiteral("<軸圧縮過程><軸ひずみ>0.05</軸ひずみ></軸圧縮過程></供試体>");
    StoreSheet(row, QStringLiteral("B0521"), Sheet(first + second + Strength(Constants("全応力", "1", "2"))));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    ASSERT_EQ(row->GetPeaceCount(), 2);
    const TTriaxialCompressionPeaceData* one = row->GetPeace(0);
    EXPECT_EQ(one->testPeaceNumber.GetValue(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(one->maxCompressionForce.GetValue(), 59.3);
    EXPECT_DOUBLE_EQ(one->maxAxleStrain.GetValue(), 6.18);
    // Missing values, unusable times left out; truncation toward zero; the
    // two times below one minute keep their order.
    EXPECT_EQ(ConsolidationTimes(one), (std::vector<int>{0, 0, 12}));
    // The volume changes tell the two points at time 0 apart: 0.5 came before 9.0 in the sheet, so
    // the sort has to be stable.
    EXPECT_DOUBLE_EQ(one->GetConsolidationProcess(0)->deltaVt.GetValue(), 0.5);
    EXPECT_DOUBLE_EQ(one->GetConsolidationProcess(1)->deltaVt.GetValue(), 9.0);
    EXPECT_DOUBLE_EQ(one->GetConsolidationProcess(2)->deltaVt.GetValue(), 1.65);
    EXPECT_EQ(AxleTimes(one), (std::vector<double>{10, 20, 30}));
    // After sorting this is the point given last, at time 10. Note which element fills which
    // field: acForce takes 主応力差σa_σr, here 10, and psDiffrence takes 軸圧縮力, the fixed 5.
    const TTAxleCompressionProcess* axle = one->GetProcess(0);
    EXPECT_DOUBLE_EQ(axle->strain.GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(axle->acForce.GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(axle->psDiffrence.GetValue(), 5.0);
    EXPECT_DOUBLE_EQ(axle->deltaH.GetValue(), 0.1);
    EXPECT_DOUBLE_EQ(axle->u.GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(axle->deltaV.GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(axle->ue.GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(axle->epsV.GetValue(), 4.0);

    // Without "主応力差最大時" both maxima keep 0.0; a point with only its
    // strain has every other value empty, its time too (sorted first).
    const TTriaxialCompressionPeaceData* two = row->GetPeace(1);
    EXPECT_DOUBLE_EQ(two->maxCompressionForce.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(two->maxAxleStrain.GetValue(), 0.0);
    ASSERT_EQ(two->GetProcessCount(), 3);
    EXPECT_DOUBLE_EQ(two->GetProcess(0)->strain.GetValue(), 0.05);
    // An axial point without a time is kept, unlike a consolidation point. Its time is the very
    // low number for no value, which is why it sorts ahead of 1 and 2.
    for (double value : {two->GetProcess(0)->minuts.GetValue(), two->GetProcess(0)->deltaH.GetValue(),
                         two->GetProcess(0)->psDiffrence.GetValue(), two->GetProcess(0)->acForce.GetValue(),
                         two->GetProcess(0)->u.GetValue(), two->GetProcess(0)->deltaV.GetValue(),
                         two->GetProcess(0)->ue.GetValue(), two->GetProcess(0)->epsV.GetValue()})
        EXPECT_TRUE(quarn::IsNoValueDouble(value));
    EXPECT_EQ((std::vector<double>{two->GetProcess(1)->minuts.GetValue(), two->GetProcess(2)->minuts.GetValue()}),
              (std::vector<double>{1, 2}));

    // A second reading leaves only its own specimens.
    StoreSheet(row, QStringLiteral("B0521"),
               Sheet(Specimen("9", Axle("1", "1", "1")) + Strength(Constants("全応力", "1", "2"))));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    ASSERT_EQ(row->GetPeaceCount(), 1);
    EXPECT_EQ(row->GetPeace(0)->testPeaceNumber.GetValue(), QStringLiteral("9"));
    // What the take-in produced also has to pass the stricter reading of the project file without
    // a warning.
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty());
    ASSERT_EQ(Test()->GetRow(0)->GetPeaceCount(), 1);
}

TEST_F(TriaxialTest, BadSheetsFailTheirRowOnly)
{
    // Row 0 and row 2 have good sheets; row 1 lacks the strength constants, row 3 the test
    // information, and row 4 was delivered under a code this table has no reader for. Each starts
    // with a specimen "old", which shows afterwards whether its specimens were replaced.
    std::vector<TTriaxialCompressionData*> rows;
    for (int i = 0; i < 5; ++i) {
        rows.push_back(Delivered(i == 4 ? QStringLiteral("A1216") : QStringLiteral("B0522")));
        rows.back()->AddPeace(Peace(QStringLiteral("old"), 1));
    }
    const QByteArray good = Sheet(Specimen("1", Axle("1", "1", "1")) + Strength(Constants("全応力", "10", "20")));
    StoreSheet(rows[0], QStringLiteral("B0522"), good);
    StoreSheet(rows[1], QStringLiteral("B0522"), Sheet(Specimen("2", Axle("1", "1", "1"))));
    StoreSheet(rows[2], QStringLiteral("B0522"), good);
    StoreSheet(rows[3], QStringLiteral("B0522"), LaboTest::Sheet(QStringLiteral("<試料/>")));
    StoreSheet(rows[4], QStringLiteral("B0522"), good);
    // One failing row is enough to make the result false, though the good rows are filled all the
    // same.
    EXPECT_FALSE(Test()->TakeInFromOriginals());
    EXPECT_DOUBLE_EQ(rows[0]->GetValue(6).ToDouble(), 10.0);
    // Without "強度定数": the method and the specimens read stay.
    EXPECT_EQ(rows[1]->GetValueText(5), QStringLiteral("土の三軸圧縮試験(CU)"));
    // "old" is gone and "2" is there: the specimens are replaced before the missing constants make
    // the row fail, and they are not put back.
    ASSERT_EQ(rows[1]->GetPeaceCount(), 1);
    EXPECT_EQ(rows[1]->GetPeace(0)->testPeaceNumber.GetValue(), QStringLiteral("2"));
    EXPECT_TRUE(rows[1]->GetValue(6).IsEmpty());
    // The later rows are read all the same.
    EXPECT_DOUBLE_EQ(rows[2]->GetValue(6).ToDouble(), 10.0);
    // Without "試験情報", or of a code without a reader, the specimens stay.
    ASSERT_EQ(rows[3]->GetPeaceCount(), 1);
    EXPECT_EQ(rows[3]->GetPeace(0)->testPeaceNumber.GetValue(), QStringLiteral("old"));
    ASSERT_EQ(rows[4]->GetPeaceCount(), 1);
    EXPECT_EQ(rows[4]->GetPeace(0)->testPeaceNumber.GetValue(), QStringLiteral("old"));
    // No method name is written either for a code without a reader.
    EXPECT_TRUE(rows[4]->GetValue(5).IsEmpty());
}

// Rows A, B, C, D of sample names "A" ... "D".
class TriaxialTableTest : public TriaxialTest {
protected:
    // Joins the sample names, value position 1, in row order, so a whole ordering can be compared
    // as one string. A row with an empty name adds nothing, so the row count has to be checked
    // separately.
    QString Names() const
    {
        QString names;
        for (int i = 0; i < test->GetRowCount(); ++i)
            names += test->GetRow(i)->GetValueText(1);
        return names;
    }
    // Enters text in the last line of the table, so the row meant must be the one appended last. A
    // local copy is passed because SetCellText() is given a variable it may write to.
    void Type(int column, const QString& text)
    {
        QString typed = text;
        ASSERT_TRUE(test->SetCellText(column, test->GetDataCount() - 1, typed));
    }
    // Set after the base fixture's members, so the site exists by then. The pointer is kept for
    // the whole test, which works because no test of this fixture reopens the project.
    TTriaxialCompressionTest* test = Test();
};

TEST_F(TriaxialTableTest, LinesAreRows)
{
    for (const char* name : {"A", "B", "C", "D"})
        AddRow(*test, AddSample(site, QString::fromLatin1(name), QStringLiteral("1"), QStringLiteral("2")));
    ASSERT_EQ(test->GetDataCount(), 4);
    ASSERT_EQ(test->GetRowCount(), 4);
    EXPECT_EQ(test->GetData(3), test->GetRow(3));
    EXPECT_EQ(test->GetData(4), nullptr);
    EXPECT_EQ(test->GetData(-1), nullptr);
    EXPECT_EQ(test->GetRow(4), nullptr);
    // Outside every row: empty, false, nothing stored.
    EXPECT_TRUE(test->GetValue(1, 4).IsEmpty());
    EXPECT_FALSE(test->GetBoolValue(14, 4));
    EXPECT_FALSE(test->IsDataEnabled(-1));
    EXPECT_FALSE(test->IsDataRejected(4));
    // Asking for the layer "no value" must not match a line that has no row.
    EXPECT_FALSE(test->IsDataOfLayer(4, kNoValue));
    // Writes past the end, before the start and far outside. The loop below checks that none of
    // them ended up in a real row.
    test->SetValueText(15, 4, QStringLiteral("x"));
    test->SetBoolValue(14, -1, true);
    test->SetValue(15, 7, TValiant(QStringLiteral("x")));
    for (int r = 0; r < 4; ++r) {
        EXPECT_TRUE(test->GetValue(15, r).Format().isEmpty());
        EXPECT_FALSE(test->IsDataRejected(r));
    }
    EXPECT_EQ(test->GetValue(1, 2).Format(), QStringLiteral("C"));
    // The reject box.
    test->SetCheckCell(14, 2, true);
    // The box is addressed by column and the value by position; reject is 14 in both, so the two
    // agree.
    EXPECT_TRUE(test->IsDataRejected(2));
    EXPECT_TRUE(test->GetBoolValue(14, 2));
    EXPECT_TRUE(test->GetRow(2)->IsRejected());
    // A refused text changes nothing.
    const QString top = test->GetCellText(3, 0);
    QString text = QStringLiteral("abc");
    EXPECT_FALSE(test->SetCellText(3, 0, text));
    EXPECT_EQ(test->GetCellText(3, 0), top);
    // Line look-up: no value outside the row's lines.
    const int32_t id = test->GetRow(2)->GetId();
    // Takes a row id and a line within that row. Every row here has a single line, so only 0 gives
    // a result, and an unknown id gives no value.
    EXPECT_EQ(test->GetLineIndex(id, 0), 2);
    EXPECT_EQ(test->GetLineIndex(id, 1), kNoValue);
    EXPECT_EQ(test->GetLineIndex(id, -1), kNoValue);
    EXPECT_EQ(test->GetLineIndex(-77, 0), kNoValue);

    // A repeated or an outside index refuses the whole list before any row moves.
    EXPECT_FALSE(test->ExtractData({1, 1}));
    EXPECT_FALSE(test->ExtractData({4}));
    EXPECT_EQ(Names(), QStringLiteral("ABCD"));
    // The named rows go to the end in the order given: C and A leave ABCD, B and D close up, and
    // the result is BDCA.
    ASSERT_TRUE(test->ExtractData({2, 0}));
    EXPECT_EQ(Names(), QStringLiteral("BDCA"));
    // Indices outside the table are ignored; only the third call deletes, and it removes B.
    test->DeleteData(9);
    test->DeleteData(-1);
    test->DeleteData(0);
    EXPECT_EQ(Names(), QStringLiteral("DCA"));
}

TEST_F(TriaxialTableTest, CompletenessTidyingAndAssign)
{
    TSite* other = AddSite(QStringLiteral("B-2"));
    AddRow(*test, AddSample(other, QStringLiteral("P"), QStringLiteral("1"), QStringLiteral("2")));
    AddRow(*test, AddSample(site, QStringLiteral("Q"), QStringLiteral("3"), QStringLiteral("4")));
    AddRow(*test, AddSample(site, QStringLiteral("S"), QString(), QString()));
    AddRow(*test, AddSample(other, QStringLiteral("R"), QStringLiteral("0.5"), QStringLiteral("1")));
    AddRow(*test, AddSample(site, QStringLiteral("O"), QStringLiteral("1"), QStringLiteral("2")));
    TSimpleData* cleared = AddRow(*test, AddSample(other, QStringLiteral("Z"), QStringLiteral("5"), QStringLiteral("6")));
    cleared->ClearValues();
    // Rows tied to a sample count as complete even without depths or with all values cleared, as S
    // and Z show.
    EXPECT_TRUE(test->IsAllDataComplete());
    // A row with a site but no sample. It gets a name and a top depth of 3.0 but no bottom depth,
    // which makes it incomplete, so it is the one row removed.
    TSimpleData* topOnly = test->AppendData();
    topOnly->SetSiteId(site->GetId());
    Type(2, QStringLiteral("T"));
    Type(3, QStringLiteral("3.0"));
    EXPECT_FALSE(test->IsAllDataComplete());
    ASSERT_TRUE(test->RemoveIncompleteData());
    // Sites in registry order, each by top depth, without a top depth last;
    // the sample rows without depths stay, even with every value emptied.
    EXPECT_EQ(Names(), QStringLiteral("OQSRP"));
    ASSERT_EQ(test->GetRowCount(), 6);
    // The cleared row has no name and so does not appear in the string above. It still belongs to
    // the second site and, having no top depth, comes last there, after R and P.
    EXPECT_EQ(test->GetRow(5), cleared);
    EXPECT_TRUE(test->IsAllDataComplete());

    test->GetRow(0)->AddPeace(Peace(QStringLiteral("1"), 2));
    auto work = std::static_pointer_cast<TTriaxialCompressionTest>(CreateTriaxialCompressionTest());
    work->Initialize();
    work->AppendData();
    // A copy cut down to its last three rows, the source for the shrinking assignment below.
    TTriaxialCompressionTest three(*test);
    three.DeleteData(0);
    three.DeleteData(0);
    three.DeleteData(0);
    // The target goes from one row to six, then to three, and later back to six, so Assign() has
    // to add rows as well as remove surplus ones.
    ASSERT_TRUE(work->Assign(*test));
    ASSERT_TRUE(work->Assign(three));
    ASSERT_EQ(work->GetRowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Assigned rows belong to the target table and are registered under ids of their own; a
        // row that still pointed to the source would fail here.
        EXPECT_EQ(work->GetRow(i)->GetOwner(), work.get());
        EXPECT_EQ(GetCurrentIdManager()->FindObject(work->GetRow(i)->GetId()), work->GetRow(i));
    }
    ASSERT_TRUE(work->Assign(*test));
    ASSERT_EQ(work->GetRow(0)->GetPeaceCount(), 1);
    // Assign() duplicates specimens, as the copy constructor does.
    EXPECT_NE(work->GetRow(0)->GetPeace(0), test->GetRow(0)->GetPeace(0));
}


// Rows spanning several lines: the selections walk the lines once and agree
// with asking line by line; a walk leaves no stale place behind it.
TEST_F(TriaxialTableTest, SelectionsOfLinesAgreeWithEachLine)
{
    TSite* other = AddSite(QStringLiteral("B-9"));
    struct RowSpec {
        TSite* site;
        int lines;
        int32_t layer; // no value: the sample has none
        bool reject;
    };
    const RowSpec specs[] = {
        {site, 2, 801, false}, {other, 1, 802, false}, {site, 3, 802, true},
        {other, 1, kNoValue, false}, {site, 2, 801, false},
    };
    int n = 0;
    int firstLine = 0;
    for (const RowSpec& spec : specs) {
        ++n;
        TSampleId* sample = AddSample(spec.site, QString::number(n), QStringLiteral("%1.0").arg(n),
                                      QStringLiteral("%1.5").arg(n));
        if (spec.layer != kNoValue)
            sample->SetLayerId(spec.layer);
        AddRow(*test, sample)->SetRowCount(spec.lines);
        if (spec.reject)
            test->SetCheckCell(14, firstLine, true);
        firstLine += spec.lines;
    }
    ASSERT_EQ(test->GetDataCount(), 9);

    group::TGroup* onlyOther = GetCurrentGroupManager()->AddGroup();
    onlyOther->AddSite(other->GetId());
    for (group::TGroup* dataSet : {GetCurrentGroupManager()->GetWholeGroup(), onlyOther}) {
        for (bool withoutRejected : {true, false}) {
            SCOPED_TRACE(std::to_string(dataSet->GetId()) + (withoutRejected ? " without rejected" : " with rejected"));
            std::vector<int> inGroup;
            std::unordered_map<int32_t, std::vector<int>> expected;
            for (int line = 0; line < test->GetDataCount(); ++line) {
                // Builds the expected result by asking about each line on its own, with the same
                // conditions the selections have to apply in a single walk.
                if (!test->IsDataEnabled(line) || (withoutRejected && test->IsDataRejected(line)) ||
                    !test->IsDataInGroup(line, dataSet))
                    continue;
                inGroup.push_back(line);
                for (int32_t layer : {801, 802})
                    if (test->IsDataOfLayer(line, layer))
                        expected[layer].push_back(line);
            }
            std::vector<int> indices;
            // The same vector is passed again for each layer below while it still holds these
            // lines, so the selections must replace its content and not append to it.
            test->GetDataIndicesOfGroup(dataSet->GetId(), withoutRejected, indices);
            EXPECT_EQ(indices, inGroup);
            std::unordered_map<int32_t, std::vector<int>> byLayer;
            test->GetDataIndicesByLayer(dataSet->GetId(), withoutRejected, byLayer);
            for (int32_t layer : {801, 802}) {
                // Indexing with [] creates an empty list for a layer that was not found, so a
                // missing entry and an empty one compare equal. That occurs for layer 801 in the
                // group with only the second site.
                EXPECT_EQ(byLayer[layer], expected[layer]) << layer;
                test->GetDataIndicesOfGroupLayer(dataSet->GetId(), layer, withoutRejected, indices);
                EXPECT_EQ(indices, expected[layer]) << layer;
            }
        }
    }
    std::vector<int> indices;
    test->GetDataIndicesOfLayer(802, false, indices);
    EXPECT_EQ(indices, (std::vector<int>{2, 3, 4, 5}));

    // Look-ups inside a bracket, forwards and back again, find the rows and
    // lines found one by one outside it.
    std::vector<std::pair<TBasicData*, int>> lines;
    for (int line = 0; line < test->GetDataCount(); ++line) {
        TBasicData* row = test->GetData(line);
        lines.emplace_back(row, row ? row->GetSubLine() : -1);
    }
    {
        // The bracket lasts as long as this object, and the inner block ends it before the line
        // counts change below.
        const TBasicTest::TLineScan scan(*test);
        // The order goes forwards with gaps, then jumps back from 8 to 2 and from 7 to 5, so a
        // remembered place must also work for an earlier line.
        for (int line : {0, 1, 4, 8, 2, 3, 7, 5}) {
            TBasicData* row = test->GetDataAt(line);
            EXPECT_EQ(row, lines[static_cast<size_t>(line)].first) << line;
            EXPECT_EQ(row ? row->GetSubLine() : -1, lines[static_cast<size_t>(line)].second) << line;
        }
        EXPECT_EQ(test->GetDataAt(9), nullptr);
        EXPECT_EQ(test->GetDataAt(-1), nullptr);
    }

    // After a walk the lines are counted and found afresh.
    test->GetRow(0)->SetRowCount(1);
    EXPECT_EQ(test->GetDataCount(), 8);
    EXPECT_EQ(test->GetData(1), test->GetRow(1));
    EXPECT_EQ(test->GetData(0), test->GetRow(0));
    EXPECT_EQ(test->GetData(7), test->GetRow(4));
    EXPECT_EQ(test->GetData(8), nullptr);
}

} // namespace
} // namespace orgtest
