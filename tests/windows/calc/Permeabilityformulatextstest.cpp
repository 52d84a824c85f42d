// The Hazen estimates as the user reads them: the formula line of the
// explanation ("計算方法の説明") and the formula label of the permeability
// window's settings page, each read for its coefficient, its unit of k, the
// basis of C and the temperature, and applied to the sheet's own D10 (mm)
// and C (as the particle-size page shows it), must give the estimate the
// sheet computes, in every display unit.

#include "../../calc/Permeabilitytestsupport.h"
#include "windows/calc/Calcwindowtestsupport.h"

#include "calc/Calckind.h"
#include "document/Documentoptions.h"
#include "document/Layer.h"
#include "grid/Advstringgrid.h"
#include "windows/calc/Expofcalcmethodtext.h"
#include "windows/calc/Representivepermeabilitydlg.h"
#include "windows/calc/Strengthpages.h"

#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <cmath>

namespace P = calc::representive_permeability;
using ecMethod = P::ecParticleSizeCalcMethod;

namespace {

// Runs flattened into the line ("D10" for D with a lowered 10), as the
// formula is read aloud.
class TLineWriter final : public TExpTextWriter {
public:
    int GetBaseSize() const override { return 10; }
    void SetSize(int) override {}
    void SetFace(const QString&) override {}
    void Normal() override {}
    void Add(const QString& text) override { current_ += text; }
    void AddSuperscript(const QString& text) override { current_ += text; }
    void AddSubscript(const QString& text) override { current_ += text; }
    void LineBreak() override
    {
        lines.append(current_);
        current_.clear();
    }
    QStringList lines;

private:
    QString current_;
};

// What a reader takes from a formula: k = coefficient [× C] [× (0.7 +
// 0.03 t)] × D10², k in m/s or cm/s, C as the example in the text says it
// is written for a uniform sand.
struct TReadFormula {
    bool found = false;
    double coefficient = 0;
    bool withC = false;
    bool withTemperature = false;
    double unitToMeter = 0; // 1 for m/s, 0.01 for cm/s, 0 when not stated
    double uniformSandC = std::nan("");

    double Apply(double d10, double c, double t) const
    {
        double k = coefficient * d10 * d10;
        if (withC)
            k *= c;
        if (withTemperature)
            k *= 0.7 + 0.03 * t;
        return k * unitToMeter;
    }
};

TReadFormula readFormula(const QString& line)
{
    TReadFormula read;
    // "k= 0.01C(0.7+0.03t)×D10^2 (m/秒)", "k = 1.0 × D10² (k: cm/s、...)":
    // blanks and the multiplication signs are no part of the reading.
    QString text = line;
    text.remove(QLatin1Char(' ')).remove(QChar(0x00D7)).remove(QLatin1Char('\t'));
    const QRegularExpression head(QStringLiteral("^k=([0-9.]+)(C)?(\\(0\\.7\\+0\\.03t\\))?D10(\\^2|²|2)"));
    const QRegularExpressionMatch m = head.match(text);
    if (!m.hasMatch())
        return read;
    read.found = true;
    read.coefficient = m.captured(1).toDouble();
    read.withC = !m.captured(2).isEmpty();
    read.withTemperature = !m.captured(3).isEmpty();
    if (text.contains(QStringLiteral("cm/秒")) || text.contains(QStringLiteral("k:cm/s")))
        read.unitToMeter = 0.01;
    else if (text.contains(QStringLiteral("m/秒")) || text.contains(QStringLiteral("k:m/s")))
        read.unitToMeter = 1.0;
    return read;
}

// "粒径のそろった砂で150" in a legend or a label.
double uniformSandC(const QString& text)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("粒径のそろった砂で([0-9.]+)")).match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

void clickPage(QTabWidget* pages, QWidget* page)
{
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      pages->tabBar()->tabRect(pages->indexOf(page)).center());
}

} // namespace

class PermeabilityFormulaTextsTest : public calctest::PermeabilityTest {
protected:
    void SetUp() override
    {
        PermeabilityTest::SetUp();
        calcwindowtest::dialogs().clear();
        calcwindowtest::dialogs().install();
        calc::RegisterCalcDialog(10, &TRepresentivePermeabilityDialog::Show, &TRepresentivePermeabilityDialog::Notify);
        a = Layer(QStringLiteral("A"));
        site = SiteWithLayers(QStringLiteral("B-1"), {{a, 10.0}});
        AddParticle(site, a, {.d10 = QStringLiteral("0.3")});
    }
    void TearDown() override
    {
        if (TRepresentivePermeabilityDialog* w = TRepresentivePermeabilityDialog::Instance())
            delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(calcwindowtest::dialogs().unscripted(), 0);
        quarn::platform::setModalRunner({});
        PermeabilityTest::TearDown();
    }

    QStringList Explanation(calc::TRepresentivePermeabilityCalcObject* object)
    {
        TLineWriter writer;
        TExpOfCalcMethodText text(writer, GetCurrentOptions());
        text.WriteRepresentivePermeability(PSheet(), object);
        return writer.lines;
    }

    TLayer* a = nullptr;
    TSite* site = nullptr;
};

TEST_F(PermeabilityFormulaTextsTest, TheStatedHazenFormulasGiveTheSheetsEstimate)
{
    const double d10 = 0.3;
    const double t = 15.0;
    struct Case {
        ecMethod method;
        ecPermeabilityUnit unit;
        const char* name;
    };
    const Case cases[] = {
        {ecMethod::simple_hazen, ecPermeabilityUnit::meter, "simple m/s"},
        {ecMethod::simple_hazen, ecPermeabilityUnit::centimeter, "simple cm/s"},
        {ecMethod::simple_hazen, ecPermeabilityUnit::automatic, "simple automatic"},
        {ecMethod::hazen, ecPermeabilityUnit::meter, "Hazen m/s"},
        {ecMethod::hazen, ecPermeabilityUnit::centimeter, "Hazen cm/s"},
        {ecMethod::hazen, ecPermeabilityUnit::automatic, "Hazen automatic"},
    };
    calc::TRepresentivePermeabilityCalcObject* object =
        AddDataSet(nullptr, false, false, ecMethod::simple_hazen, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetCurrentOptions().SetPermeabilityUnit(c.unit);
        object->SetMethods(false, false, c.method, false);
        object->SetHazenT(t);
        calc::TRepresentivePermeabilityCalcData* row = RowOf(object, a);
        ASSERT_NE(row, nullptr);
        P::TByParticleSizeColumn* column = row->GetParticleSizeColumn();
        ASSERT_NE(column, nullptr);
        ASSERT_EQ(column->GetCellCount(), 1);
        // A uniform sand, chosen as the user chooses it.
        column->SetCellHazenC(0, 1.5);
        const double computed = column->GetCell(0)->GetResult();
        ASSERT_GT(computed, 0.0);

        // The explanation's formula line and its legend.
        const QStringList lines = Explanation(object);
        const qsizetype at = lines.indexOf(QStringLiteral("計算式を以下に示す。"));
        ASSERT_GE(at, 0);
        ASSERT_LT(at + 2, lines.size());
        const TReadFormula text = readFormula(lines[at + 1].trimmed());
        ASSERT_TRUE(text.found) << lines[at + 1].toStdString();
        EXPECT_EQ(text.withC, c.method == ecMethod::hazen);
        EXPECT_EQ(text.withTemperature, c.method == ecMethod::hazen);
        ASSERT_GT(text.unitToMeter, 0.0) << lines[at + 1].toStdString();
        EXPECT_TRUE(lines[at + 2].contains(QStringLiteral("10%粒径(mm)"))) << lines[at + 2].toStdString();
        const double textC = uniformSandC(lines[at + 2]);
        if (c.method == ecMethod::hazen) {
            ASSERT_FALSE(std::isnan(textC)) << lines[at + 2].toStdString();
            EXPECT_TRUE(lines[at + 2].contains(QStringLiteral("15℃")));
        }
        EXPECT_NEAR(text.Apply(d10, textC, t), computed, computed * 1e-9) << lines[at + 1].toStdString();

        // The window: the settings page's label, and C as the particle-size
        // page shows it for the same sample.
        ASSERT_TRUE(calc::ShowCalcDialog(nullptr, PSheet()));
        TRepresentivePermeabilityDialog* w = TRepresentivePermeabilityDialog::Instance();
        ASSERT_NE(w, nullptr);
        calcwindowtest::Expose(w);
        w->FormActivate();
        clickPage(w->Pages, w->SetupTab);
        QLabel* label = c.method == ecMethod::hazen ? w->HazenFormulaLabel : w->SimpleHazenFormulaLabel;
        const QString shown = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        const TReadFormula read = readFormula(shown);
        ASSERT_TRUE(read.found) << shown.toStdString();
        ASSERT_GT(read.unitToMeter, 0.0) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("mm"))) << shown.toStdString();
        double shownC = std::nan("");
        if (c.method == ecMethod::hazen) {
            clickPage(w->Pages, w->EstimateFromParticleSizeTab);
            ASSERT_GE(w->PsCoefficientCCol, 0);
            shownC = w->EstimateFromParticleSizeTab->Sheet->Cells(w->PsCoefficientCCol, 1).toDouble();
            EXPECT_DOUBLE_EQ(shownC, uniformSandC(shown)) << shown.toStdString();
            EXPECT_DOUBLE_EQ(shownC, textC);
        }
        EXPECT_NEAR(read.Apply(d10, shownC, t), computed, computed * 1e-9) << shown.toStdString();
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
