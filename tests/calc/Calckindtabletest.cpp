// The kind table, the factory and window dispatch by kind, the kind
// parameter "type", the data class of reference columns, and the stored
// names of the accuracy and the representative N value enumerations.

#include "calc/Basiccalc.h"
#include "calc/Calccolumn.h"
#include "calc/Calckind.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivenvaluetypes.h"
#include "calc/Unitvolumeweight.h"
#include "dataio/Xmldocument.h"
#include "foundation/Accuracyparam.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using calc::representive_n_value::ecCalcMethod;
using calc::representive_n_value::ecLimit;

// Puts a new "parent" under the root on every call, so cases that share one document never see
// each other's children. A null text leaves the key out altogether, while a pointer to an empty
// string goes through AddTextChild; the tests below tell these two inputs apart.
quarn::TXmlNode* parentWith(quarn::TXmlData& xml, const QString& key, const QString* text)
{
    quarn::TXmlNode* parent = xml.GetRoot()->AddChild(QStringLiteral("parent"));
    if (text)
        parent->AddTextChild(key, *text);
    return parent;
}

// Lookup needs the whole name, character for character. A miss returns false yet still writes its
// output, so callers must not expect an earlier value to survive.
TEST(CalcKindTable, NamesAndCodesLookUpExactly)
{
    calc::TCalcKindTable table;
    int32_t kind = 0;
    EXPECT_TRUE(table.CalcKindFromName(QStringLiteral("補助表"), kind));
    EXPECT_EQ(kind, 100);
    EXPECT_TRUE(table.CalcKindFromName(QStringLiteral("変形係数(E0)"), kind));
    EXPECT_EQ(kind, 6);
    // Empty, a full-width letter, a trailing blank.
    for (const QString& text : {QString(), QStringLiteral("代表Ｎ値"), QStringLiteral("代表N値 ")}) {
        // Reset on each pass so the check for -1 proves that the failed lookup wrote the code,
        // instead of seeing the -1 of the pass before.
        kind = 5;
        EXPECT_FALSE(table.CalcKindFromName(text, kind)) << text.toStdString();
        EXPECT_EQ(kind, -1);
    }
    QString name;
    // Code 0 has no entry: the result is false, but the name is filled with a text that can be
    // shown.
    EXPECT_FALSE(table.CalcKindName(0, name));
    EXPECT_EQ(name, QStringLiteral("未定義"));
    EXPECT_TRUE(table.CalcKindName(101, name));
    EXPECT_EQ(name, QStringLiteral("上載圧"));

    // The stale entries 77 and 88 must vanish, which shows that listing replaces the vector and
    // does not append. The second call reuses the same vector with ten entries in it and must
    // leave just 101.
    std::vector<int32_t> kinds{77, 88};
    EXPECT_EQ(table.ListMainCalcKinds(kinds), 10);
    EXPECT_EQ(kinds, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(table.ListAuxiliaryCalcKinds(kinds), 1);
    EXPECT_EQ(kinds, std::vector<int32_t>{101});
}

// The factory returns a base pointer, so dynamic_cast is what proves the concrete class.
TEST(CalcKindTable, FactoryGivesTheSheetOfKindOneAndEmptyHolders)
{
    std::shared_ptr<calc::TBasicCalc> sheet = calc::CreateCalc(1);
    ASSERT_NE(dynamic_cast<calc::TRepresentiveNValueCalc*>(sheet.get()), nullptr);
    EXPECT_EQ(sheet->GetKind(), 1);
    EXPECT_EQ(sheet->GetElementName(), QStringLiteral("representive_n_value"));
    // Code 100 has a name in the kind table but no sheet class, so a known name does not imply
    // that a sheet can be created. The caller has to test for null.
    EXPECT_EQ(calc::CreateCalc(100), nullptr);
    EXPECT_EQ(calc::CreateCalc(-1), nullptr);
    // Kind 2 is the unit volume weight sheet.
    std::shared_ptr<calc::TBasicCalc> weights = calc::CreateCalc(2);
    ASSERT_NE(dynamic_cast<calc::TUnitVolumeWeightCalc*>(weights.get()), nullptr);
    EXPECT_EQ(weights->GetElementName(), QStringLiteral("unit_volume_weight"));

    // A sheet of kind 100 opens no window and gets no message, even with
    // hooks registered for kind 1.
    int shown = 0;
    int told = 0;
    // Both hooks capture locals of this test by reference, so they may stay registered only until
    // it returns. The first one returns true from its first call on, which is the value expected
    // from ShowCalcDialog below.
    calc::RegisterCalcDialog(
        1, [&](QObject*, calc::TBasicCalc*) { return ++shown > 0; }, [&](const QString&) { ++told; });
    // The same object is dispatched under two kinds. Final counts of 1 and 1 therefore come from
    // the second round alone; had kind 100 reached the hooks, both would be 2.
    sheet->SetKind(100);
    EXPECT_FALSE(calc::ShowCalcDialog(nullptr, sheet.get()));
    calc::NotifyCalcDialog(sheet.get(), QStringLiteral("group"));
    sheet->SetKind(1);
    EXPECT_TRUE(calc::ShowCalcDialog(nullptr, sheet.get()));
    calc::NotifyCalcDialog(sheet.get(), QStringLiteral("group"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(told, 1);
    // Replaces the hooks with empty functions; otherwise a later dispatch for kind 1 would write
    // to counters that no longer exist.
    calc::RegisterCalcDialog(1, {}, {});
}

// The parameter holds a number but is stored as the kind's name, so a number without a name cannot
// survive a save and load.
TEST(CalcKindTable, KindParameterReadsAndWritesByName)
{
    quarn::TXmlData xml(true);
    // 11 lies past the main kinds 1 to 10 and is not an auxiliary one. Save still succeeds and
    // writes the undefined name, which loads as -1 and not as 11.
    calc::TDefinedCalcParam saved(QStringLiteral("type"), 11);
    quarn::TXmlNode* parent = parentWith(xml, QStringLiteral("type"), nullptr);
    ASSERT_TRUE(saved.Save(parent));
    ASSERT_NE(parent->FindChild(QStringLiteral("type")), nullptr);
    EXPECT_EQ(parent->FindChild(QStringLiteral("type"))->text, QStringLiteral("未定義"));
    // Starts from 1, a valid kind, so that -1 afterwards must have been written by Load.
    calc::TDefinedCalcParam read(QStringLiteral("type"), 1);
    EXPECT_TRUE(read.Load(parent, true));
    EXPECT_EQ(read.GetValue(), -1);

    quarn::TXmlNode* none = parentWith(xml, QStringLiteral("type"), nullptr);
    calc::TDefinedCalcParam missing(QStringLiteral("type"), 1);
    // The second argument of Load says whether the child is required. Absence is accepted with
    // false and reported as a failure with true, but the value becomes -1 both times.
    EXPECT_TRUE(missing.Load(none, false));
    EXPECT_EQ(missing.GetValue(), -1);
    // The load before left -1 behind; without this reset the last check would hold even if Load
    // wrote nothing.
    missing.SetValue(1);
    EXPECT_FALSE(missing.Load(none, true));
    EXPECT_EQ(missing.GetValue(), -1);

    const QString empty;
    calc::TDefinedCalcParam blank(QStringLiteral("type"), 1);
    // An empty child counts as present, so even a required load succeeds, with -1 as the value.
    EXPECT_TRUE(blank.Load(parentWith(xml, QStringLiteral("type"), &empty), true));
    EXPECT_EQ(blank.GetValue(), -1);

    const QString named = QStringLiteral("上載圧");
    calc::TDefinedCalcParam known(QStringLiteral("type"), 1);
    EXPECT_TRUE(known.Load(parentWith(xml, QStringLiteral("type"), &named), true));
    EXPECT_EQ(known.GetValue(), 101);
}

// Unlike the kind parameter, this one rejects unknown text, the empty string included, and keeps
// the value it had.
TEST(CalcKindTable, DataClassReadsOnlyItsTwoNames)
{
    quarn::TXmlData xml(true);
    struct Case {
        const char16_t* text;
        bool ok;
        // The value expected after Load. The failing cases list 1 because each parameter starts as
        // calc, which is 1; "organize" is the case that moves it, from 1 to 0.
        int32_t value;
    };
    const Case cases[] = {
        {u"calc", true, 1}, {u"organize", true, 0}, {u"Calc", false, 1}, {u"", false, 1}, {u"row", false, 1}};
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        quarn::param::TBasicSetParam<calc::ecDataClass> param(QStringLiteral("data_class"), calc::ecDataClass::calc);
        EXPECT_EQ(param.Load(parentWith(xml, QStringLiteral("data_class"), &text), false), c.ok) << text.toStdString();
        EXPECT_EQ(static_cast<int32_t>(param.GetValue()), c.value) << text.toStdString();
    }
    quarn::param::TBasicSetParam<calc::ecDataClass> calcClass(QStringLiteral("data_class"), calc::ecDataClass::calc);
    quarn::TXmlNode* out = parentWith(xml, QStringLiteral("x"), nullptr);
    ASSERT_TRUE(calcClass.Save(out));
    EXPECT_EQ(out->FindChild(QStringLiteral("data_class"))->text, QStringLiteral("calc"));

    // The value 2 has no stored name. Save must fail and leave the element without a child, so no
    // unreadable text gets into a file.
    quarn::param::TBasicSetParam<calc::ecDataClass> other(QStringLiteral("data_class"),
                                                          static_cast<calc::ecDataClass>(2));
    quarn::TXmlNode* nothing = parentWith(xml, QStringLiteral("x"), nullptr);
    EXPECT_FALSE(other.Save(nothing));
    EXPECT_EQ(nothing->GetCount(), 0);

    // A stored reference column without "data_class" refers to organized
    // rows.
    quarn::TXmlNode* column = xml.GetRoot()->AddChild(QStringLiteral("column"));
    column->AddTextChild(QStringLiteral("class_name"), QStringLiteral("float_ref_col"));
    column->AddTextChild(QStringLiteral("name"), QStringLiteral("r"));
    column->AddTextChild(QStringLiteral("data_tag"), QString());
    column->AddTextChild(QStringLiteral("test_id"), QString());
    // Constructed with organize, and must still report it after loading a column that has no
    // "data_class" child.
    calc::TFloatReferenceColumn ref(nullptr, QStringLiteral("r"), calc::ecDataClass::organize);
    EXPECT_TRUE(ref.LoadElement(column));
    EXPECT_EQ(ref.GetDataClass(), calc::ecDataClass::organize);
}

// Stored spellings are matched letter for letter: "altanative" gives 5, whereas "alternative"
// falls back to 0. They belong to the file format, so respelling one would make stored values load
// as 0.
TEST(CalcKindTable, StoredNamesOfTheNValueEnumerations)
{
    struct Case {
        const char* text;
        int method; // -1: not a method case
        int limit;  // -1: not a limit case
        // Set where saving must reproduce the loaded text. The texts that fall back to 0 leave it
        // false and skip the save.
        bool writesBack;
    };
    // The case with empty text has both numbers at 0, so it runs through the method branch and the
    // limit branch.
    const Case cases[] = {
        {"altanative", 5, -1, true}, {"alternative", 0, -1, false}, {"Average", 0, -1, false},
        {"limitaiton", -1, 1, true}, {"limitation", -1, 0, false},  {"reject", -1, 2, true},
        {"", 0, 0, false},           {"user", 6, -1, true},         {"average_minus_half_s_dev", 2, -1, true},
    };
    quarn::TXmlData xml(true);
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        if (c.method >= 0) {
            // Starts at user, which is 6, so a fallback to 0 shows up as a change. The limit
            // parameter starts at reject, 2, for the same reason.
            quarn::param::TBasicSetParam<ecCalcMethod> param(QStringLiteral("method"), ecCalcMethod::user);
            EXPECT_TRUE(param.Load(parentWith(xml, QStringLiteral("method"), &text), true)) << c.text;
            EXPECT_EQ(static_cast<int>(param.GetValue()), c.method) << c.text;
            if (c.writesBack) {
                quarn::TXmlNode* out = parentWith(xml, QStringLiteral("x"), nullptr);
                ASSERT_TRUE(param.Save(out));
                EXPECT_EQ(out->FindChild(QStringLiteral("method"))->text, text);
            }
        }
        if (c.limit >= 0) {
            quarn::param::TBasicSetParam<ecLimit> param(QStringLiteral("limit"), ecLimit::reject);
            EXPECT_TRUE(param.Load(parentWith(xml, QStringLiteral("limit"), &text), true)) << c.text;
            EXPECT_EQ(static_cast<int>(param.GetValue()), c.limit) << c.text;
            if (c.writesBack) {
                quarn::TXmlNode* out = parentWith(xml, QStringLiteral("x"), nullptr);
                ASSERT_TRUE(param.Save(out));
                EXPECT_EQ(out->FindChild(QStringLiteral("limit"))->text, text);
            }
        }
    }
    // One past the last value of each enumeration still yields a name, but a different one for
    // each: "undefined" for methods and "none" for limits.
    EXPECT_EQ(calc::representive_n_value::CalcMethodName(static_cast<ecCalcMethod>(7)), QStringLiteral("undefined"));
    EXPECT_EQ(calc::representive_n_value::LimitName(static_cast<ecLimit>(3)), QStringLiteral("none"));
}

// One parameter passes through all the steps, so their order matters: each check relies on the
// value the step before left behind.
TEST(CalcKindTable, AccuracyReadsUnknownNamesAsUndefined)
{
    quarn::TXmlData xml(true);
    const QString numeric = QStringLiteral("numeric");
    const QString other = QStringLiteral("two digits");
    quarn::param::TBasicSetParam<quarn::ecAccuracy> param(QStringLiteral("accuracy"), quarn::ecAccuracy::sig_degit_2);
    // A missing optional child keeps the present value here, whereas the kind parameter is reset
    // to -1 in that case.
    EXPECT_TRUE(param.Load(parentWith(xml, QStringLiteral("accuracy"), nullptr), false));
    EXPECT_EQ(param.GetValue(), quarn::ecAccuracy::sig_degit_2);
    EXPECT_TRUE(param.Load(parentWith(xml, QStringLiteral("accuracy"), &numeric), false));
    EXPECT_EQ(param.GetValue(), quarn::ecAccuracy::numeric);
    // Unknown text is not an error: Load returns true and the value turns to undefined, replacing
    // the numeric read just before.
    EXPECT_TRUE(param.Load(parentWith(xml, QStringLiteral("accuracy"), &other), false));
    EXPECT_EQ(param.GetValue(), quarn::ecAccuracy::undefined);
    param = quarn::ecAccuracy::sig_degit_4;
    quarn::TXmlNode* out = parentWith(xml, QStringLiteral("x"), nullptr);
    ASSERT_TRUE(param.Save(out));
    EXPECT_EQ(out->FindChild(QStringLiteral("accuracy"))->text, QStringLiteral("sig_degit_4"));
}

} // namespace
