// The explanation's sections of cohesion, the shear resistance angle, the
// wave velocity, the deformation moduli and permeability, line by line.

#include "windows/calc/Calcwindowtestsupport.h"
#include "windows/calc/Explanationtestsupport.h"

#include "calc/Calcinstall.h"
#include "calc/Deformationmoduluscalce.h"
#include "calc/Deformationmoduluscalce0.h"
#include "calc/Representivepermeabilitycalc.h"
#include "calc/Representivepscalc.h"
#include "calc/Shearresistanceanglecalc.h"
#include "calc/Viscositycalc.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "windows/calc/Expofcalcmethodtext.h"

using namespace calcwindowtest;

// Add() remembers the sheet and object it made, and Section() writes the text of that pair, so a
// test can change the object through the returned pointer and ask again. A second Add() moves
// Section() on to the new pair.
class ExplanationSectionTest : public CalcWindowTest {
protected:
    void SetUp() override
    {
        CalcWindowTest::SetUp();
        calc::InstallCalcFramework();
        // The expected lines depend on these four options and several tests change them, so each
        // test starts from the same set.
        GetCurrentOptions().CompliantStandard() = ecCompliantStandard::construction;
        GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
        GetCurrentOptions().SetPermeabilityUnit(ecPermeabilityUnit::automatic);
        GetCurrentOptions().SetShearResistanceName(ecShearResistanceName::shear_resistance_angle);
    }

    template <class Object> Object* Add(int32_t kind)
    {
        calc::TBasicCalc* sheet = calcs()->GetOrCreate(kind);
        auto object = std::make_shared<Object>(sheet);
        object->SetGroup(WholeGroup()->GetId());
        object->RebuildDatas();
        // The tests go on using this raw pointer after the local shared pointer is gone, so it is
        // good only as long as the sheet keeps the object.
        Object* raw = object.get();
        sheet->AddObject(object);
        sheet_ = sheet;
        object_ = raw;
        return raw;
    }

    // The section of the last sheet added, from its heading on.
    QStringList Section()
    {
        TLineWriter writer;
        TExpOfCalcMethodText text(writer, GetCurrentOptions());
        text.WriteSection(sheet_, object_);
        // Drops the line written before the heading, so index 0 is the heading and the indexes in
        // the tests count from there.
        return writer.lines.mid(1);
    }

    // Both are null until Add() has run, so a test has to call it before Section().
    calc::TBasicCalc* sheet_ = nullptr;
    calc::TBasicCalcObject* object_ = nullptr;
};

TEST_F(ExplanationSectionTest, CohesionByTheNValue)
{
    using namespace calc::viscosity;
    auto* o = Add<calc::TViscosityCalcObject>(3);
    o->SetMethods(false, false, false, true, false, false);
    o->SetNValueCalcMethod(ecNValueCalcMethod::osaki);
    o->SetCoarseIsZero(true);
    o->SetRockCalc(false);
    // Comparing the whole list fixes the order as well as the wording: heading, source, note on
    // coarse soils, accuracy, method, formula. For N = 10 the formula gives 0.5 × (40 + 50) = 45
    // kN/m².
    EXPECT_EQ(Section(), (QStringList{"粘着力(c)", "粘着力(c)は、代表N値より求めた。", "なお、砂質土・礫質土の粘着力は0とした。",
                                      "検討結果は小数点第1位までとして整理した。",
                                      "代表N値より推定する方法として、大崎の式を用いた。", "計算式を以下に示す。",
                                      "\t\tc = 0.5q_{u} = 0.5×(40+5N) (kN/m^{2})"}));

    o->SetNValueCalcMethod(ecNValueCalcMethod::old_road_bridge_standard);
    // The multiplier as the sheet multiplies by it, not cut to a whole number.
    for (const auto& [mul, shown] : {std::pair{6.0, "6"}, std::pair{7.9, "7.9"}}) {
        o->SetOldRoadBridgeMul(mul);
        EXPECT_EQ(Section().last(), QStringLiteral("\t\tc = ") + QString::fromLatin1(shown) + QStringLiteral("N (kN/m^{2})"));
    }
    // Without a multiplier the sheet gives no cohesion: no "0N".
    o->SetOldRoadBridgeMul(quarn::NoValueDouble);
    // The introducing sentence stays as the last line, so no formula line follows it.
    EXPECT_EQ(Section().last(), QStringLiteral("代表N値より推定する方法として、以下の式を用いた。"));

    o->SetNValueCalcMethod(ecNValueCalcMethod::user_define);
    o->SetCalcExpression(QStringLiteral("0.5*$N値+$N値"));
    // The placeholder $N値 is printed as N at both places, while the rest of the expression stays
    // as typed.
    EXPECT_EQ(Section().last(), QStringLiteral("\t\tc = 0.5*N+N (kN/m^{2})"));

    // Rock lines after an N-value method without lines; the source by the
    // document's standard.
    o->SetNValueCalcMethod(ecNValueCalcMethod::undefined);
    o->SetRockCalc(true);
    QStringList rock = Section();
    EXPECT_EQ(rock[4], QStringLiteral("なお、岩盤で代表N値より推定する方法として、下式を用いた。"));
    EXPECT_EQ(rock[5], QStringLiteral("\t\t砂岩・れき岩・深成岩類: c = 15.2N^{0.327} (kN/m^{2})"));
    EXPECT_EQ(rock.last(), QStringLiteral("\t\t「設計要領第二集 橋梁建設編」平成28年8月版 p.4-10 表4-2-4"));
    // Only the document's standard changes here, not the object, yet the cited source changes with
    // it.
    GetCurrentOptions().CompliantStandard() = ecCompliantStandard::railroad;
    EXPECT_EQ(Section().last(), QStringLiteral("\t\t「鉄道構造物等設計標準・同解説 基礎構造物」平成24年版 p.478 付属表11.1"));

    // No N value: no rock lines, whatever rock_calc holds.
    o->SetMethods(false, false, false, false, true, false);
    o->SetTableMethod(calc::by_table::ecCalcMethod::by_road_bridge_common);
    // The table appears only as a method in the second line and gets no line of its own. Rock
    // estimation is still on from above, so this also shows that it needs the N-value method.
    EXPECT_EQ(Section(), (QStringList{"粘着力(c)", "粘着力(c)は、一般値を求める方法より求めた。",
                                      "なお、砂質土・礫質土の粘着力は0とした。", "検討結果は小数点第1位までとして整理した。"}));
}

TEST_F(ExplanationSectionTest, ShearResistanceAngleTermsNotesAndCorrectedN)
{
    using namespace calc::shear_resistance_angle;
    // The chosen name must replace the default term wherever it occurs, so the heading, the note
    // on fine soils and the limit are all checked for it.
    GetCurrentOptions().SetShearResistanceName(ecShearResistanceName::inner_friction_angle);
    auto* o = Add<calc::TShearResistanceAngleCalcObject>(4);
    o->SetMethods(true, false, true, false, false, false);
    o->SetN1ValueCalcMethod(ecN1ValueCalcMethod::road_bridge_under);
    o->SetFineIsZero(true);
    o->SetLimitation(true);
    o->SetMax(45.0);
    const QStringList s = Section();
    EXPECT_EQ(s[0], QStringLiteral("内部摩擦角(φ)"));
    EXPECT_EQ(s[2], QStringLiteral("なお、粘性土の内部摩擦角は求めない。"));
    // The limit of 45.0 is printed without decimals, while 42.5 further down keeps its half
    // degree.
    EXPECT_EQ(s[3], QStringLiteral("計算で求めた内部摩擦角の最大値は45度とした"));
    EXPECT_EQ(s[5], QStringLiteral("試験結果の全応力・正規圧密の内部摩擦角を用いた。複数ある場合は取捨選択の上、平均を求めた。"));
    // The sheet takes the natural logarithm: "ln", not a "log" read as base 10.
    EXPECT_EQ(s[7], QStringLiteral("\t\tφ = 4.8lnN_{1} + 21 (N_{1}>5)"));
    EXPECT_EQ(s.last(), QStringLiteral("\t\t出典「道路橋示方書・同解説 IV 下部構造編」平成29年11月版 p.536"));

    o->SetMax(42.5);
    EXPECT_EQ(Section()[3], QStringLiteral("計算で求めた内部摩擦角の最大値は42.5度とした"));

    // Dunham has no lines; old_standard follows the document's standard.
    o->SetMethods(false, false, false, true, false, false);
    o->SetNValueCalcMethod(ecNValueCalcMethod::dunham);
    o->SetRockCalc(false);
    // Taken with mid() and not by index, so a section that is too short fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(Section().mid(1, 1), QStringList{"内部摩擦角(φ)は、代表N値より求めた。"});
    EXPECT_FALSE(Section().join(QLatin1Char('\n')).contains(QStringLiteral("推定する方法")));
    // The object keeps old_standard for both checks. Under construction it stands for the old
    // building foundation guideline, under nexco for the old road bridge specification.
    o->SetNValueCalcMethod(ecNValueCalcMethod::old_standard);
    EXPECT_TRUE(Section().contains(QStringLiteral("代表N値より推定する方法として、旧建築基礎構造設計指針の計算式を用いた。")));
    GetCurrentOptions().CompliantStandard() = ecCompliantStandard::nexco;
    EXPECT_TRUE(Section().contains(QStringLiteral("代表N値より推定する方法として、旧道路橋示方書・同解説の計算式を用いた。")));
}

TEST_F(ExplanationSectionTest, WaveVelocityBlocksInTheirOwnOrder)
{
    auto* o = Add<calc::TRepresentivePSCalcObject>(5);
    o->SetMethods(true, true, true, false);
    // This standard belongs to the object and picks the N-value formulas. The document's own
    // standard stays at construction throughout.
    o->SetNValueCalcCompliantStandard(ecCompliantStandard::nexco);
    const QStringList s = Section();
    // With more than one method on, the names are joined in a list and a clause on taking the most
    // accurate result is added.
    EXPECT_EQ(s[1], QStringLiteral("せん断速度(V)は、孔内速度検層(PS検層)結果、N値と深度の関係、代表N値より求め、"
                                   "複数の検討結果がある場合は最も精度の良い結果を採用した。"));
    EXPECT_EQ(s.last(), QStringLiteral("計算式を以下に示す。"));
    // The logged velocities are in m/s, as the sheet holds them.
    EXPECT_TRUE(s.contains(
        QStringLiteral("\t\tV:代表せん断速度(V_{p}あるいはV_{s})、V_{i}:層中のせん断速度(m/sec)、H_i:v_{i}の区間長(m)、"
                       "n:層中に含まれるせん断速度の個数")));
    o->SetNValueCalcCompliantStandard(ecCompliantStandard::road_bridge);
    // The line states the range of N with the formula. At N = 8, inside it, the velocity is 100 ×
    // 2 = 200 m/s.
    EXPECT_TRUE(Section().contains(QStringLiteral("\t\tV_{s} = 100N^{1/3} (m/sec、粘性土層 : 1≦N≦25)")));
}

TEST_F(ExplanationSectionTest, DeformationModulusEByItsCoefficients)
{
    auto* o = Add<calc::TDeformationModulusECalcObject>(9);
    o->SetMethods(ecCompliantStandard::construction, true, false, 700, 0, false);
    EXPECT_EQ(Section(), (QStringList{"変形係数(E)", "変形係数(E)は、代表N値より推定した。",
                                      "検討結果の有効桁数は2桁として整理した。", "検討では、下式により求めた。",
                                      "\t\tE = 700N(kN/m^{2})"}));
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    o->SetMethods(ecCompliantStandard::construction, true, false, 700, 1000, false);
    // Both figures are divided by a thousand for MN/m², 700 to 0.7 and 1000 to 1, and are printed
    // without trailing zeros.
    EXPECT_EQ(Section().last(), QStringLiteral("\t\tE = 0.7N + 1(MN/m^{2})"));

    // No coefficient: not the marker's digits but the sands' coefficients
    // the column then takes by soil type; the rock formula while rocks are
    // estimated.
    o->SetMethods(ecCompliantStandard::construction, true, false, quarn::NoValueInt, 0, false);
    const QStringList none = Section();
    EXPECT_FALSE(none.join(QLatin1Char('\n')).contains(QStringLiteral("2147483640")));
    // The unit is still MN/m² from the step above, so the sands' 1400 and 2800 read 1.4 and 2.8.
    // The three lines skipped are the heading, the source and the accuracy.
    EXPECT_EQ(none.mid(3),
              (QStringList{"検討では、下式により求めた。", "\t\tE = 1.4N(MN/m^{2} 沖積砂質土:正規圧密砂質土)",
                           "\t\tE = 2.8N(MN/m^{2} 洪積砂質土:過圧密砂質土)"}));
    o->SetMethods(ecCompliantStandard::construction, true, false, quarn::NoValueInt, 0, true);
    EXPECT_TRUE(Section().contains(QStringLiteral("\t\tE = 2.71N^{0.69}  (MN/m^{2})")));
}

TEST_F(ExplanationSectionTest, DeformationModulusE0ByStandard)
{
    auto* o = Add<calc::TDeformationModulusE0CalcObject>(6);
    // The fifth and sixth arguments turn on the wave velocity and the N value, so both blocks are
    // written and the standard's source has to appear for each.
    o->SetMethods(ecCompliantStandard::construction, false, false, false, true, true, false, false, false);
    const QStringList s = Section();
    EXPECT_EQ(s[2], QStringLiteral("検討方法は「建築基礎構造設計指針」第3版 p.271～273を参考にした。"));
    EXPECT_TRUE(s.contains(QStringLiteral("せん断速度を基にした検討では、層毎の代表せん断速度を基に計算した変形係数の値の1/30とした。")));
    EXPECT_TRUE(s.contains(QStringLiteral("\t\tE_{ps} = { 2(1+ν)γV_{s}^{2} } / g (kN/m^{2})")));
    EXPECT_TRUE(s.contains(QStringLiteral("\t\t出典「建築基礎構造設計指針」第3版 p.146")));
    // The N-value formula closes the section, so the wave velocity block stands before it.
    EXPECT_EQ(s.last(), QStringLiteral("\t\tE_{0} = 700N (kN/m^{2})"));
}

TEST_F(ExplanationSectionTest, PermeabilityByParticleSize)
{
    using calc::representive_permeability::ecParticleSizeCalcMethod;
    auto* o = Add<calc::TRepresentivePermeabilityCalcObject>(10);
    o->SetMethods(false, false, ecParticleSizeCalcMethod::creager, false);
    EXPECT_EQ(Section()[5], QStringLiteral("\t\tk= 0.00361D_{20}^{2.32} (m/秒)"));
    GetCurrentOptions().SetPermeabilityUnit(ecPermeabilityUnit::centimeter);
    // The result in cm/s is a hundred times that in m/s, so the printed coefficient has to move
    // from 0.00361 to 0.361 along with the unit.
    EXPECT_EQ(Section()[5], QStringLiteral("\t\tk= 0.361D_{20}^{2.32} (cm/秒)"));

    o->SetMethods(false, false, ecParticleSizeCalcMethod::hazen, false);
    // The temperature is printed with its decimal, not cut to whole degrees.
    o->SetHazenT(15.9);
    EXPECT_EQ(Section().last(),
              QStringLiteral("\t\tD_{10}:10%粒径(mm)、C:粒子の状態係数(粒径のそろった砂で150)、t:温度(15.9℃とした)"));

    o->SetMethods(false, false, ecParticleSizeCalcMethod::user_define, false);
    o->SetUserFormula(QStringLiteral("0.1*$D10^2*$UC+$E"));
    const QStringList user = Section();
    // The document's unit is still centimetres here, but the line of the user's formula states
    // m/秒. $UC and $E become the symbols the legend explains, and the user's ^ stays a plain
    // character and raises nothing.
    EXPECT_EQ(user.mid(user.size() - 2),
              (QStringList{"\t\tk = 0.1*D10^2*U_{c}+e (m/秒)", "\t\tD:粒径(mm)、U_{c}:均等係数、e:間隙比"}));
}

TEST_F(ExplanationSectionTest, ASheetOfAnotherClassIsToldAndWritesNothing)
{
    Add<calc::TRepresentivePSCalcObject>(5);
    TLineWriter writer;
    TExpOfCalcMethodText text(writer, GetCurrentOptions());
    // Cleared so that the count below covers these two calls alone.
    messages().clear();
    text.WriteViscosity(sheet_, object_);
    // A wrong sheet together with a null object still gives one message, so the two calls make
    // exactly two. Nothing is written, not even a heading.
    text.WriteDeformationModulusE(sheet_, nullptr);
    EXPECT_TRUE(writer.lines.isEmpty());
    EXPECT_EQ(messages().messages(), QStringList(2, QStringLiteral("システムエラー:オブジェクトのタイプが不正です")));
}
