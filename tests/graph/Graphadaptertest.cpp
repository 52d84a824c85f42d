// The value adapters of the settings editor: text checks, ranges, defaults
// and the meaning of each choice index.

#include "draw/Recordingbackend.h"

#include "foundation/Param.h"
#include "graph/Graphlayoutparam.h"
#include "graph/Quarngraphadapter.h"

#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::graph;

// SetText takes its argument by reference and writes back what the edit field should show, so both
// the stored value and the returned text are checked.
TEST(IntIo, TextChecksAndRange)
{
    int32_t v = 4;
    auto io = MakeIntIo(&v, 1, 99, 7);
    struct Case {
        const char* name;
        QString text;
        bool result;
        int32_t stored;
        QString after;
    };
    // A text that fails the form check is replaced by the stored value, "4". One that parses but
    // misses the range stays as typed, trimmed: " 100" becomes "100". A lone sign or an
    // overflowing number passes both checks and stores the default 7, leaving the text alone.
    const Case cases[] = {
        {"blanks trimmed", u" 12 "_qs, true, 12, u"12"_qs},
        {"decimal refused", u"1.5"_qs, false, 4, u"4"_qs},
        {"empty refused", u""_qs, false, 4, u"4"_qs},
        {"letters refused", u"abc"_qs, false, 4, u"4"_qs},
        {"sign alone stores the default", u"-"_qs, true, 7, u"-"_qs},
        {"beyond 32 bits stores the default", u"99999999999"_qs, true, 7, u"99999999999"_qs},
        {"out of range keeps the text", u" 100"_qs, false, 4, u"100"_qs},
    };
    for (const Case& c : cases) {
        // The adapter writes through the pointer to v, so the value a former case stored must be
        // reset first.
        v = 4;
        QString text = c.text;
        EXPECT_EQ(io->SetText(text), c.result) << c.name;
        EXPECT_EQ(v, c.stored) << c.name;
        EXPECT_EQ(text, c.after) << c.name;
    }
    // Both ends belong to the range: 1 and 9 pass, 0 and 10 fail.
    TIntIo narrow(&v, 1, 9, 5);
    EXPECT_FALSE(narrow.SetValue(0));
    EXPECT_FALSE(narrow.SetValue(10));
    EXPECT_TRUE(narrow.SetValue(1));
    EXPECT_TRUE(narrow.SetValue(9));
    narrow.SetRange(9, 1);
    EXPECT_FALSE(narrow.SetValue(5)) << "a reversed range refuses everything";
    // The no-value marker reads as an empty text, not as a number.
    v = NoValueInt;
    EXPECT_EQ(narrow.GetText(), u"");
}

TEST(FloatIo, TextChecksAndTexts)
{
    double v = 2.0;
    auto io = MakeFloatIo(&v, -10, 10, 0.5);
    // Exponent notation fails the form check, and the text falls back to the stored 2.
    QString text = u"1e5"_qs;
    EXPECT_FALSE(io->SetText(text));
    EXPECT_EQ(text, u"2");
    // Unlike the integer adapter, a lone sign or point is refused here and the default 0.5 is not
    // stored.
    for (const QString& alone : {u"-"_qs, u"."_qs, u"+"_qs}) {
        QString t = alone;
        EXPECT_FALSE(io->SetText(t)) << alone.toStdString();
        EXPECT_DOUBLE_EQ(v, 2.0);
    }
    text = u" -2.25 "_qs;
    EXPECT_TRUE(io->SetText(text));
    EXPECT_DOUBLE_EQ(v, -2.25);
    text = u"11"_qs;
    EXPECT_FALSE(io->SetText(text));
    EXPECT_EQ(text, u"11");
    struct Shown {
        double value;
        QString text;
    };
    // Texts carry at most ten decimals without trailing zeros, so 1e-11 shows as 0. The no-value
    // marker also shows as 0, where the integer adapter gives an empty text.
    for (const Shown& s : {Shown{1.0 / 3.0, u"0.3333333333"_qs}, Shown{0.00000000001, u"0"_qs}, Shown{-0.5, u"-0.5"_qs},
                           Shown{NoValueDouble, u"0"_qs}, Shown{3, u"3"_qs}}) {
        v = s.value;
        EXPECT_EQ(io->GetText(), s.text) << s.value;
    }
}

TEST(AxisIo, EndsGoThroughTheAxis)
{
    TAxis axis(QStringLiteral("a"), true, gipLeftTop);
    axis.SetMaxValue(1);
    auto lo = MakeAxisMinIo(&axis, -1.7976931348623157e308, 1.7976931348623157e308, NoValueDouble);
    // The minimum 5 is accepted although the maximum is still 1; the adapter does not compare the
    // two ends.
    EXPECT_TRUE(lo->SetValue(5));
    EXPECT_DOUBLE_EQ(axis.min_value.GetValue(), 5);
    EXPECT_DOUBLE_EQ(axis.effective_min, 5) << "the drawn range follows";
    // The limits 0 and 0 would refuse 20 if the maximum adapter looked at them.
    auto hi = MakeAxisMaxIo(&axis, 0, 0, 0);
    QString text = u"20"_qs;
    EXPECT_TRUE(hi->SetText(text)) << "no range check";
    EXPECT_DOUBLE_EQ(axis.effective_max, 20);
    TAxisMinIo none(nullptr, 0, 1, 0);
    EXPECT_FALSE(none.SetValue(1));
}

TEST(FixFloatAndDepthIo, TextsAndCallbacks)
{
    TFixFloat stored(2, 150, 0x202);
    int calls = 0;
    // Both callbacks hold stored and calls by reference, so these locals must outlive the adapter.
    auto io = MakeFixFloatFncIo([&] { return stored; },
                                [&](TFixFloat v) {
                                    ++calls;
                                    stored = v;
                                    return true;
                                },
                                2, 0);
    EXPECT_EQ(io->GetText(), u"1.50");
    QString text = u""_qs;
    EXPECT_TRUE(io->SetText(text));
    EXPECT_TRUE(stored.IsNoValue()) << "the empty text passes no value";
    text = u"abc"_qs;
    EXPECT_FALSE(io->SetText(text));
    // Still 1: "abc" was refused before the setter ran, so the one call came from the empty text.
    EXPECT_EQ(calls, 1);
    // Without callbacks reading gives an empty text, and even a well-formed number is refused.
    TFixFloatFncIo bare({}, {}, 2, 0);
    EXPECT_EQ(bare.GetText(), u"");
    text = u"1.5"_qs;
    EXPECT_FALSE(bare.SetText(text));

    // Raw depths count 1/100000 of the shown unit: 2.5 is stored as 250000, and the limit 5000000
    // is 50, which is why 51 fails.
    TDepth depth(int32_t(100000));
    auto dio = MakeDepthIo(&depth, 0, 5000000, 0);
    text = u""_qs;
    EXPECT_FALSE(dio->SetText(text)) << "no value lies below every minimum";
    text = u"xy"_qs;
    EXPECT_FALSE(dio->SetText(text));
    EXPECT_EQ(text, u"xy");
    text = u"2.5"_qs;
    EXPECT_TRUE(dio->SetText(text));
    EXPECT_EQ(depth.GetRawValue(), 250000);
    text = u"51"_qs;
    EXPECT_FALSE(dio->SetText(text));
}

TEST(SelItemIo, IndexesAndFallbacks)
{
    auto widths = std::make_shared<QStringList>(QStringList{u"0.09"_qs, u"0.13"_qs, u"0.18"_qs, u"0.25"_qs, u"0.35"_qs,
                                                            u"0.50"_qs, u"1.0"_qs, u"1.4"_qs, u"2.0"_qs});
    TPenSet pen;
    // Width 9 matches no choice, so the text is empty and SelectNext answers -1. An unknown text
    // then sets width 1.
    pen.Width = 9;
    auto w = MakeStrokeWidthIo(&pen, widths);
    EXPECT_EQ(w->GetText(), u"");
    EXPECT_EQ(w->SelectNext(), -1);
    w->SelectText(u"9.9"_qs);
    EXPECT_EQ(pen.Width, 1);

    auto styles = std::make_shared<QStringList>(QStringList{u"実線"_qs, u"破線"_qs, u"点線"_qs, u"一点鎖線"_qs});
    pen.Style = TPenSet::StyleDot;
    auto s = MakeStrokeStyleIo(&pen, styles);
    QString text = u" 実線 "_qs;
    EXPECT_TRUE(s->SetText(text));
    EXPECT_EQ(pen.Style, TPenSet::StyleSolid);
    EXPECT_EQ(text, u"実線");
    // A style missing from the list is refused and the text comes back empty, not as the current
    // style's name.
    text = u"波線"_qs;
    EXPECT_FALSE(s->SetText(text));
    EXPECT_EQ(text, u"");
    pen.Style = TPenSet::StyleDashDot;
    EXPECT_EQ(s->SelectNext(), 0) << "the last choice wraps";
    EXPECT_EQ(pen.Style, TPenSet::StyleSolid);

    TLegend legend(QStringLiteral("legend"));
    // The list has no entry for the left side; it shows as the first choice, and SelectNext goes
    // on from there to index 1.
    legend.pos = lpLeft;
    auto l =
        MakeLegendPosIo(&legend, std::make_shared<QStringList>(QStringList{u"右側"_qs, u"下側"_qs, u"手動設定"_qs}));
    EXPECT_EQ(l->GetText(), u"右側");
    EXPECT_EQ(l->SelectNext(), 1);
    EXPECT_EQ(legend.pos.GetValue(), lpBottom);

    TAxis axis(QStringLiteral("a"), true, gipLeftTop);
    auto g = MakeGaugeTypeIo(&axis, std::make_shared<QStringList>(QStringList{u"なし"_qs, u"内側"_qs}));
    // This text is not in the two-item list, and the axis ends up with outer ticks.
    g->SelectText(u"両側"_qs);
    EXPECT_EQ(axis.type.GetValue(), atOuter);

    TTitle title(QStringLiteral("title"));
    auto t = MakeTitlePosIo(&title, std::make_shared<QStringList>(QStringList{u"上"_qs, u"下"_qs}));
    // An undefined position shows as the second choice.
    title.pos = gipUndefined;
    EXPECT_EQ(t->GetText(), u"下");
    t->SelectText(u"上"_qs);
    EXPECT_EQ(title.pos.GetValue(), gipLeftTop);

    // Index 0 means true here, the reverse of the false-true adapter; an unknown text stores
    // false.
    param::TParam<bool> flag(QStringLiteral("show"), true);
    auto b = MakeTrueFalseSelItemIo(flag, std::make_shared<QStringList>(QStringList{u"する"_qs, u"しない"_qs}));
    EXPECT_EQ(b->GetText(), u"する");
    b->SelectText(u"?"_qs);
    EXPECT_FALSE(flag.GetValue());
}

TEST(SelItemIo, CallbackAdapters)
{
    auto bare = MakeFuncFalseTrueSelItemIo({}, {});
    bare->AssignItems({u"いいえ"_qs, u"はい"_qs});
    EXPECT_EQ(bare->GetText(), u"");
    EXPECT_FALSE(bare->SetIndex(1));
    QString text = u"はい"_qs;
    EXPECT_TRUE(bare->SetText(text)) << "the refusal of SetIndex is not passed on";

    int value = -1;
    int setterCalls = 0;
    auto io = MakeFuncIntSelItemIo([&] { return value; },
                                   [&](int v) {
                                       ++setterCalls;
                                       value = v;
                                   });
    io->AssignItems({u"a"_qs, u"b"_qs, u"c"_qs});
    // With nothing selected, SelectNext returns -1 and leaves the setter uncalled.
    EXPECT_EQ(io->SelectNext(), -1);
    EXPECT_EQ(setterCalls, 0);
    // An unknown text does reach the setter, as -1; the call count tells this apart from no call
    // at all.
    io->SelectText(u"zz"_qs);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(setterCalls, 1);
    value = 2;
    EXPECT_EQ(io->SelectNext(), 0);
    EXPECT_EQ(value, 0);
}
