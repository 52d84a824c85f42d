// The calculation method explanation: the markup, the general section and
// the sections of the sheets, read run by run through a recording writer;
// the window's rich text, plain text, copy and print.

#include "windows/calc/Calcwindowtestsupport.h"

#include "calc/Calcinstall.h"
#include "calc/Representivenvalue.h"
#include "calc/Unitvolumeweight.h"
#include "dataio/Zipfileio.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "platform/Datasetschanged.h"
#include "platform/widgets/Richtextfile.h"
#include "platform/widgets/Tabrunner.h"
#include "windows/calc/Expofcalcmethoddlg.h"
#include "windows/calc/Expofcalcmethodtext.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace calcwindowtest;

namespace {

// Lines as runs: normal text as it is, raised runs as ^{..}, lowered ones
// as _{..}; a line written in the heading face and size starts with "#".
class TRecordingWriter final : public TExpTextWriter {
public:
    // Returns the size last set, so after SetSize it is no longer the starting 10.
    int GetBaseSize() const override { return size_; }
    void SetSize(int points) override { size_ = points; }
    void SetFace(const QString& face) override { face_ = face; }
    // Does nothing, because each run arrives through the call that names its kind, and there is no
    // offset to reset.
    void Normal() override {}
    void Add(const QString& text) override { Run(text, QString(), QString()); }
    void AddSuperscript(const QString& text) override { Run(text, QStringLiteral("^{"), QStringLiteral("}")); }
    void AddSubscript(const QString& text) override { Run(text, QStringLiteral("_{"), QStringLiteral("}")); }
    void LineBreak() override
    {
        // Only a break files the line. An empty one is kept as an empty string, which is why
        // expected lists begin with "", and text without a closing break never reaches the list.
        lines.append(current_);
        current_.clear();
        started_ = false;
    }
    QStringList lines;

private:
    void Run(const QString& text, const QString& open, const QString& close)
    {
        // An empty run must not start the line, or it would settle the heading check below with
        // the wrong face and leave empty braces in the result.
        if (text.isEmpty())
            return;
        // Face and size are looked at only for the first run of a line, so a heading with a
        // lowered part, such as γ_{t}, gets a single "#".
        if (!started_ && face_ == QStringLiteral("ＭＳ ゴシック") && size_ == 11)
            current_ += QLatin1Char('#');
        started_ = true;
        current_ += open + text + close;
    }
    QString current_;
    // Starts in the body face at 10 points, so text written before a face or size is set is not
    // taken for a heading.
    QString face_ = QStringLiteral("ＭＳ 明朝");
    int size_ = 10;
    bool started_ = false;
};

// The punctuation option changes only by reading: the stored one turned to
// english in the archive.
bool storeEnglishPunctuation(const QString& path)
{
    // Edits the saved document in place: reads the options entry, swaps the one element, writes it
    // back and saves over the same path.
    quarn::TZipFileIo zip;
    QByteArray bytes;
    if (!zip.Open(path, 0) || !zip.ReadEntry(QStringLiteral("options.xml"), bytes, true))
        return false;
    // Without this check the replacement would quietly do nothing if the element were absent, and
    // the caller would go on with Japanese punctuation.
    if (!bytes.contains("<punctuation>japanese</punctuation>"))
        return false;
    bytes.replace("<punctuation>japanese</punctuation>", "<punctuation>english</punctuation>");
    // Saves only when the entry was written, and reports both steps as one result.
    const bool ok = zip.WriteEntry(QStringLiteral("options.xml"), bytes, true) && zip.Save(path, false);
    zip.Close(true);
    return ok;
}

} // namespace

// Records whole reports of the group through TRecordingWriter, so tests compare wording, order,
// headings and raised or lowered runs as plain strings. It is also the base of the window tests.
class ExplanationTest : public CalcWindowTest {
protected:
    void SetUp() override
    {
        CalcWindowTest::SetUp();
        calc::InstallCalcFramework();
        // The general section names both the rounding and the standard, so they are fixed before a
        // test compares its lines.
        options().SetRoundMethod(quarn::ecRoundMethod::rounding);
        options().CompliantStandard() = ecCompliantStandard::construction;
    }
    void TearDown() override
    {
        // A test may leave its window open, above all when an ASSERT ends it early. It is deleted
        // directly, with no wait for an event loop, before the base takes down the document it
        // shows.
        if (TExpOfCalcMethodDialog* open = TExpOfCalcMethodDialog::Instance())
            delete open;
        CalcWindowTest::TearDown();
    }

    TDocumentOptions& options() const { return GetCurrentOptions(); }

    QStringList Report()
    {
        // A fresh writer for each call, so tests can change an option or a method and compare the
        // next report from its first line.
        TRecordingWriter writer;
        TExpOfCalcMethodText text(writer, options());
        text.BuildReport(WholeGroup()->GetId());
        return writer.lines;
    }

    QStringList Markup(const QString& line)
    {
        // The call has to end the line itself, since the recorder hands out a line only at a
        // break.
        TRecordingWriter writer;
        TExpOfCalcMethodText text(writer, options());
        text.AddMarkupLine(line, true);
        return writer.lines;
    }

    template <class Object> Object* Add(int32_t kind)
    {
        // Makes a data set for the whole group, the one Report() writes. The returned pointer is
        // good only as long as the sheet keeps the object.
        calc::TBasicCalc* sheet = calcs()->GetOrCreate(kind);
        auto object = std::make_shared<Object>(sheet);
        object->SetGroup(WholeGroup()->GetId());
        object->RebuildDatas();
        Object* raw = object.get();
        sheet->AddObject(object);
        return raw;
    }

    // The section after the general one (which takes five lines).
    QStringList Section()
    {
        const QStringList all = Report();
        // Five lines holds only while the document's standard has a sentence. Under the unknown
        // standard the general section is one line shorter and this would cut into the next.
        return all.mid(5);
    }
};

TEST_F(ExplanationTest, MarkupRaisesAndLowersByItsEscapes)
{
    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    // \_ and \^ lower or raise the one character after them, while \~ opens a run that a closing _
    // lowers and a closing ^ raises, so E\~ps_ gives E_{ps}. The later rows fix the odd input: an
    // escape with nothing after it stays as text, a run without its end loses only the marker, and
    // a bare ^ or _ has no effect.
    const Case cases[] = {
        {"lowered_letter", QStringLiteral("N\\_a -σ/2"), QStringLiteral("N_{a} -σ/2")},
        {"lowered_then_raised", QStringLiteral("V\\_s\\^2"), QStringLiteral("V_{s}^{2}")},
        {"raised_run", QStringLiteral("c = 15.2N\\~0.327^ (kN/m\\^2)"), QStringLiteral("c = 15.2N^{0.327} (kN/m^{2})")},
        {"lowered_run", QStringLiteral("E\\~ps_"), QStringLiteral("E_{ps}")},
        {"two_backslashes", QStringLiteral("a\\\\b"), QStringLiteral("a\\b")},
        {"trailing_backslash", QStringLiteral("ab\\"), QStringLiteral("ab\\")},
        {"run_without_end", QStringLiteral("x\\~abc"), QStringLiteral("xabc")},
        {"other_letter", QStringLiteral("\\n \\t"), QStringLiteral("\\n \\t")},
        {"bare_caret", QStringLiteral("a^b_c"), QStringLiteral("a^b_c")},
        {"trailing_raise", QStringLiteral("k = \\^"), QStringLiteral("k = \\^")},
        {"trailing_lower", QStringLiteral("k\\_"), QStringLiteral("k\\_")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Markup(c.text), QStringList{c.shown}) << c.name;
}

TEST_F(ExplanationTest, AUserFormulaKeepsItsBackslashesAsText)
{
    // A user's formula passes through the same markup as the fixed lines, so FormulaText has to
    // prepare it to come out exactly as typed. Both samples end in an escape, where there is no
    // character left to act on.
    EXPECT_EQ(Markup(TExpOfCalcMethodText::FormulaText(QStringLiteral("a\\^"))), QStringList{"a\\^"});
    EXPECT_EQ(Markup(TExpOfCalcMethodText::FormulaText(QStringLiteral("x\\"))), QStringList{"x\\"});
}

TEST_F(ExplanationTest, TheGeneralSectionFollowsRoundingAndStandard)
{
    const QStringList report = Report();
    // The first line is the empty one before the heading. Together with the three sentences this
    // makes the five lines that Section() skips.
    EXPECT_EQ(report, (QStringList{"", "#検討全般について",
                                   "各定数の検討において、検討結果の値はそれぞれ有効桁数か小数点以下の桁数を決めて算出した。",
                                   "端数の丸めは四捨五入とした。", "検討は、主として「建築基礎構造設計指針」の最新版に従った。"}));

    options().SetRoundMethod(quarn::ecRoundMethod::round_up);
    options().CompliantStandard() = ecCompliantStandard::unknown;
    // A list of one line shows that the rounding sentence is now the last, and that no empty line
    // takes the place of the missing one.
    EXPECT_EQ(Report().mid(3), QStringList{"端数の丸めは切り上げとした。"}) << "no standard sentence for unknown";
}

TEST_F(ExplanationTest, EnglishPunctuationReachesEveryLineAndKeepsTheBrackets)
{
    // Goes through a file because the option is only ever read: save, edit the archive, open
    // again. The assertion on the option below proves that the edit arrived.
    const QString path = tempPath(QStringLiteral("english.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    ASSERT_TRUE(storeEnglishPunctuation(path));
    ASSERT_TRUE(document()->Open(path));
    ASSERT_EQ(options().GetPunctuation(), ecPunctuation::english);
    // Added after the document is opened again, so it belongs to the document the report is
    // written from.
    Add<calc::TRepresentiveNValueCalcObject>(1);
    const QStringList report = Report();
    // The Japanese comma and full stop become "," and ".", while the corner brackets around titles
    // stay as they are.
    EXPECT_EQ(report[2], QStringLiteral("各定数の検討において,検討結果の値はそれぞれ有効桁数か小数点以下の桁数を決めて算出した."));
    EXPECT_EQ(report[4], QStringLiteral("検討は,主として「建築基礎構造設計指針」の最新版に従った."));
    // Goes over the N-value section as well, so its sentences are held to the same rule as the
    // general ones.
    for (const QString& line : report) {
        EXPECT_FALSE(line.contains(QStringLiteral("。"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("、"))) << line.toStdString();
    }
}

TEST_F(ExplanationTest, OnlySheetsHoldingTheDataSetBelowTheAuxiliaryKindsGetASection)
{
    // Three sheets for three outcomes: one without an object, one that holds the data set, and one
    // of an auxiliary kind.
    calcs()->GetOrCreate(1); // no object for the data set
    Add<calc::TUnitVolumeWeightCalcObject>(2);
    calcs()->GetOrCreate(101);
    const QStringList report = Report();
    // Headings are counted as whole lines. The auxiliary sheet is looked for in the joined text,
    // so that no mention of it can slip through inside a longer line.
    EXPECT_EQ(report.count(QStringLiteral("#代表N値")), 0);
    EXPECT_EQ(report.count(QStringLiteral("#単位体積重量(γ_{t})")), 1);
    EXPECT_FALSE(report.join(QLatin1Char('\n')).contains(QStringLiteral("上載圧")));
}

TEST_F(ExplanationTest, TheNValueSectionWithItsDefaults)
{
    Add<calc::TRepresentiveNValueCalcObject>(1);
    // Nothing is set on the object, so this fixes its defaults: a limit of 50 for soils and 300
    // for rock, two significant digits and the plain mean.
    EXPECT_EQ(Section(),
              (QStringList{"", "#代表N値",
                           "代表N値の検討は、各層のN値を収集し、頻度グラフを描画して異常な値は個別に棄却するなどしてから計算を行った。",
                           "層をまたぐN値は、層毎に分割可能であれば、分割してそれぞれの層の換算N値を求めた。",
                           "ただし、N値の最大は50とした。", "ただし、岩盤のN値の最大は300とした。",
                           "検討結果の有効桁数は2桁として整理した。",
                           "貫入量が300mmではない、あるいは分割した場合の換算N値は下式により求めた。",
                           "\t\t換算N値 = 総打撃回数 × 300 / 総貫入量", "収集したN値の平均値を代表N値とした。"}));

    // The length must change in the sentence and in the formula together. 30 blows over 200 mm
    // give 30 × 300 / 200 = 45, and the same test in centimetres gives 30 × 30 / 20 = 45.
    options().SetSptLengthMm(false);
    const QStringList cm = Section();
    EXPECT_TRUE(cm.contains(QStringLiteral("貫入量が30cmではない、あるいは分割した場合の換算N値は下式により求めた。")));
    EXPECT_TRUE(cm.contains(QStringLiteral("\t\t換算N値 = 総打撃回数 × 30 / 総貫入量")));
}

TEST_F(ExplanationTest, TheUnitWeightSectionByItsMethods)
{
    using calc::by_table::ecCalcMethod;
    auto* object = Add<calc::TUnitVolumeWeightCalcObject>(2);
    // Only the wet density is used, so the section gives its formula and legend and nothing on
    // tables or rock.
    object->SetMethods(true, ecCalcMethod::undefined, false, false, false, false);
    const QStringList wet = Section();
    EXPECT_EQ(wet, (QStringList{"", "#単位体積重量(γ_{t})", "単位体積重量(γ_{t})は、湿潤密度より求めた。",
                                "検討結果は小数点第1位までとして整理した。",
                                "ただし、一般値より求めた値の精度は整数までとした。",
                                "湿潤密度(ρ_{t})から求めるために下式を用い、複数ある場合は取捨選択の上、平均を求めた。",
                                "\t\tγ_{t} = gρ_{t} (kN/m^{3})",
                                "\t\tρ_{t}:湿潤密度(Mg/m^{3})、g:重力加速度(9.80665m/秒^{2})"}));

    // Nothing used: "検討していない。", the accuracy and the integer note only.
    object->SetMethods(false, ecCalcMethod::undefined, false, true, false, true);
    // The fourth and sixth flags are on, but without a measured density or a table they must not
    // bring in lines of their own.
    EXPECT_EQ(Section().mid(2), (QStringList{"単位体積重量(γ_{t})は、検討していない。",
                                             "検討結果は小数点第1位までとして整理した。",
                                             "ただし、一般値より求めた値の精度は整数までとした。"}));

    // A table without its own line still names the method; the Kanto loam
    // and rock lines follow.
    object->SetMethods(true, ecCalcMethod::by_road_earthwork_soft, false, true, true, true);
    const QStringList soft = Section();
    EXPECT_EQ(soft[2], QStringLiteral("単位体積重量(γ_{t})は、湿潤密度、一般値を求める方法より求め、"
                                      "複数の検討結果がある場合は最も精度の良い結果を採用した。"));
    // Skips the empty line, the heading, the source, two lines on accuracy and three on the wet
    // density. In the rock formula the 1 and the 0 of log10 are lowered one by one, hence two
    // pairs of braces. At N = 10 it gives 9.80665 × 1.573, about 15.4 kN/m³.
    EXPECT_EQ(soft.mid(8), (QStringList{
                               "ただし、関東ロームおよび高有機質土については「建築基礎構造設計指針」第3版 p.30 "
                               "表2.7.3を基に、代表N値を参照して値を調整した推定値により設定した。",
                               "なお、岩盤については「設計要領第二集 橋梁建設編」平成28年8月版 p.4-7 "
                               "図4-2-4を用いて、代表N値を基に参考値を求める方法(下式)で設定した。",
                               "\t\tγ_{t} = g(1.173 + 0.4log_{1}_{0}N) (kN/m^{3})",
                               "\t\tN:代表N値、g:重力加速度(9.80665m/秒^{2})"}));

    object->SetMethods(false, ecCalcMethod::by_road_bridge_common, false, false, false, false);
    // With the notes on loam and rock switched off, the table's own sentence is what ends the
    // section.
    EXPECT_EQ(Section().last(), QStringLiteral("「道路橋示方書・同解説 I 共通編」平成29年11月版 p.119 "
                                               "表-解8.7.2を用いて各層の土質を参考に設定した。"));

    // Whole numbers as the accuracy: no integer note.
    dynamic_cast<calc::TUnitVolumeWeightCalc*>(calcs()->FindByKind(2))->SetAccuracy(quarn::ecAccuracy::numeric);
    EXPECT_FALSE(Section().contains(QStringLiteral("ただし、一般値より求めた値の精度は整数までとした。")));
}

TEST_F(ExplanationTest, TheNValueSectionByItsSettings)
{
    using namespace calc::representive_n_value;
    auto* object = Add<calc::TRepresentiveNValueCalcObject>(1);
    // Without a limit for soils their sentence is left out, so the one for rock moves up to index
    // 4, directly after the two opening sentences.
    object->SetLimitSoil(ecLimit::none);
    object->SetLimitRock(ecLimit::reject);
    object->SetMaxRock(250);
    // This method takes half a standard deviation off the mean: a mean of 20 with σ = 6 gives 17.
    object->SetDefaultMethod(ecCalcMethod::average_minus_half_s_dev);
    const QStringList section = Section();
    EXPECT_EQ(section[4], QStringLiteral("ただし、岩盤のN値が250より大きい物は計算から除外した。"));
    EXPECT_EQ(section.mid(section.size() - 3),
              (QStringList{"収集したN値を基に下式により代表N値を求めた。", "\t\t代表N値 = N_{a} -σ/2",
                           "\t\tN_{a}:平均N値、σ:標準偏差"}));

    object->SetLimitRock(ecLimit::none);
    object->SetDefaultMethod(ecCalcMethod::mode);
    // Neither the limits nor the mode add a sentence here, so the section ends with the conversion
    // formula.
    EXPECT_EQ(Section().size(), 7) << "the empty line, the heading, two sentences, the accuracy and the two "
                                      "conversion lines";
}

// --- the window ---------------------------------------------------------------

class ExplanationWindowTest : public ExplanationTest {
protected:
    // Opens the window by its registered name, so the registration is tested along with the
    // dialog. It waits until the window is on screen, and returns null if there is none, which
    // callers assert on.
    TExpOfCalcMethodDialog* Open()
    {
        QString name;
        EXPECT_TRUE(quarn::platform::RunTabRunner(QStringLiteral("TExpOfCalcMethodDialog::Show"), nullptr, 0, name));
        TExpOfCalcMethodDialog* window = TExpOfCalcMethodDialog::Instance();
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }

    // Empty when the program is not on the path, and the tests that need it then skip.
    static QString Tool(const QString& name) { return QStandardPaths::findExecutable(name); }
};

TEST_F(ExplanationWindowTest, PlainTextIsCodePage932WithCrLfOrUtf8WithAMarkWhereNeeded)
{
    Add<calc::TRepresentiveNValueCalcObject>(1);
    TExpOfCalcMethodDialog* window = Open();
    ASSERT_NE(window, nullptr);
    const QString path = tempPath(QStringLiteral("report.txt"));
    messages().clear();
    // The path is given in advance, before the action that asks for it. Its ending decides the
    // format: .txt gives plain text, .Rtf rich text.
    messages().scriptFile(path);
    window->mfSave->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("\r\n"));
    EXPECT_TRUE(bytes.contains(QByteArray("\x91\xe3\x95\x5c\x4e\x92\x6c"))) << "代表N値 in code page 932";
    // Closed before the second save writes to the same path, and because the same QFile is opened
    // again below.
    file.close();

    // A character outside the code page: the whole file in UTF-8.
    WholeGroup()->SetName(QStringLiteral("𠮷"));
    window->BuildGroupTabs();
    // Appended after the tabs are rebuilt, so the character is in the memo whatever the rebuild
    // put there.
    window->TextMemo->append(QStringLiteral("𠮷"));
    messages().scriptFile(path);
    window->mfSave->trigger();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("\xEF\xBB\xBF"));
}

TEST_F(ExplanationWindowTest, AFailedSaveIsToldAndKeepsTheOldFile)
{
    TExpOfCalcMethodDialog* window = Open();
    ASSERT_NE(window, nullptr);
    // Both formats must fail alike, with one message and the old file untouched.
    for (const QString& name : {QStringLiteral("report.Rtf"), QStringLiteral("report.txt")}) {
        const QString path = tempPath(name);
        {
            // The block closes the file, so "old" is on disk before the save begins.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // The limit on file size makes the write fail part way. The lambda returns 0 only if the
        // failure message appears exactly once and alone, so a silent failure or a second message
        // gives 1.
        const int code = pelorum::test::runWithFileSizeLimit(2, [&] {
            messages().clear();
            messages().scriptFile(path);
            window->mfSave->trigger();
            return messages().messages() == QStringList{QStringLiteral("保存に失敗しました")} ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << name.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Holds only if the new content is completed before it takes the place of the target.
        // Opening the target for writing would already have emptied it.
        EXPECT_EQ(file.readAll(), QByteArray("old")) << name.toStdString();
    }
}

TEST_F(ExplanationWindowTest, RichTextReadsBackAsTheWindowsText)
{
    // The calc package alone brings soffice, but only Writer reads RTF.
    const QString soffice = Tool(QStringLiteral("soffice"));
    // Both the program and its Writer library must be there, otherwise the conversion would fail
    // for a reason that has nothing to do with the file.
    if (soffice.isEmpty() || !QFile::exists(QStringLiteral("/usr/lib/libreoffice/program/libswlo.so")))
        GTEST_SKIP() << "libreoffice-writer-nogui is not installed";
    Add<calc::TUnitVolumeWeightCalcObject>(2);
    TExpOfCalcMethodDialog* window = Open();
    ASSERT_NE(window, nullptr);
    const QString path = tempPath(QStringLiteral("report.Rtf"));
    messages().scriptFile(path);
    window->mfSave->trigger();
    QFile rtf(path);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rtf.readAll().startsWith("{\\rtf1"));

    // A profile of its own keeps the conversion apart from the user's settings and from an office
    // that is already running.
    QTemporaryDir profile;
    const auto convert = [&](const QString& to) {
        QProcess process;
        // The result takes the base name of the input and lands in the test's directory, so
        // report.Rtf becomes the report.txt and report.html that are read below.
        process.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"), to,
                                QStringLiteral("--outdir"), dir_.path(), path});
        // Waits up to three minutes. A timeout counts as a failed conversion, just as a non-zero
        // exit code does.
        return process.waitForFinished(180000) && process.exitCode() == 0;
    };
    ASSERT_TRUE(convert(QStringLiteral("txt:Text (encoded):UTF8")));
    QFile text(tempPath(QStringLiteral("report.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString converted = QString::fromUtf8(text.readAll());
    // Plain text has no offsets, so the lowered t of γ_{t} reads as an ordinary letter here. The
    // raised text is checked in the HTML instead.
    EXPECT_TRUE(converted.contains(QStringLiteral("単位体積重量(γt)は、湿潤密度")));
    ASSERT_TRUE(convert(QStringLiteral("html")));
    QFile html(tempPath(QStringLiteral("report.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    // The raised 3 of "m^3", whatever font tags the export puts around it.
    const QRegularExpression raised(QStringLiteral("<sup>(?:<[^>]+>)*3(?:</[^>]+>)*</sup>"));
    EXPECT_TRUE(raised.match(QString::fromUtf8(html.readAll())).hasMatch());
}

TEST_F(ExplanationWindowTest, CopyAllLeavesTheSelectionAsItWas)
{
    Add<calc::TRepresentiveNValueCalcObject>(1);
    TExpOfCalcMethodDialog* window = Open();
    ASSERT_NE(window, nullptr);
    QTextCursor cursor = window->TextMemo->textCursor();
    // Anchor at 5 and position at 9 make a forward selection. Checking both ends afterwards shows
    // that its direction is kept too.
    cursor.setPosition(5);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    window->TextMemo->setTextCursor(cursor);
    window->meCopyAll->trigger();
    // Text from far outside the four selected characters proves that the whole report was copied.
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("代表N値の検討は")));
    EXPECT_EQ(window->TextMemo->textCursor().anchor(), 5);
    EXPECT_EQ(window->TextMemo->textCursor().position(), 9);
}

TEST_F(ExplanationWindowTest, PrintingIntoAPdfHoldsTheReport)
{
    Add<calc::TRepresentiveNValueCalcObject>(1);
    TExpOfCalcMethodDialog* window = Open();
    ASSERT_NE(window, nullptr);
    const QString pdf = tempPath(QStringLiteral("report.pdf"));
    // The chooser is shared by all windows, so the current one is kept to be put back.
    auto saved = TExpOfCalcMethodDialog::PrinterChooser();
    // Takes the place of the print dialog: sends the output to a PDF and returns true for
    // "accepted".
    TExpOfCalcMethodDialog::PrinterChooser() = [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    messages().clear();
    window->mfPrint->trigger();
    // Restored before the first assertion that can leave the test. The lambda refers to the local
    // pdf, so it must not stay in place after the test returns.
    TExpOfCalcMethodDialog::PrinterChooser() = saved;
    EXPECT_TRUE(messages().messages().isEmpty());
    ASSERT_TRUE(QFile::exists(pdf));
    const QString pdftotext = Tool(QStringLiteral("pdftotext"));
    // Skips only now, after the existence of the file has been checked, so that part is tested on
    // any machine.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    QProcess process;
    // The "-" sends the text to standard output, so no second file is needed.
    process.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("検討全般について"))) << text.left(200).toStdString();
}

TEST_F(ExplanationWindowTest, ClosesOnADataSetChangeAndBeforeTheDocumentIsCleared)
{
    // A QPointer turns null when the dialog is destroyed, which a plain pointer could not show.
    QPointer<TExpOfCalcMethodDialog> window = Open();
    ASSERT_TRUE(window);
    quarn::platform::NotifyDataSetsChanged();
    // No event loop runs in the test, so a deferred deletion has to be delivered by hand. Without
    // this the window would still exist at the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    window = Open();
    ASSERT_TRUE(window);
    // The window shows text of this document, so it has to go before the content does. The
    // instance must be gone as well, or the next request to show it would find a dead window.
    document()->Clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(TExpOfCalcMethodDialog::Instance(), nullptr);
}

TEST_F(ExplanationWindowTest, RichTextKeepsFacesSizesAndOffsetsInPlainAscii)
{
    Add<calc::TUnitVolumeWeightCalcObject>(2);
    TExpOfCalcMethodDialog* window = Open();
    ASSERT_NE(window, nullptr);
    // Converts the memo's document directly, without a save, so the bytes can be searched for
    // single control words.
    const QByteArray rtf = RichTextOf(*window->TextMemo->document());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // the comparison.
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << "ASCII only";
    // "ＭＳ ゴシック" and "ＭＳ 明朝" as \u escapes in the font table.
    QByteArray gothic;
    for (QChar c : QStringLiteral("ＭＳ ゴシック"))
        gothic += c.unicode() < 0x80 ? QByteArray(1, char(c.unicode()))
                                     : "\\u" + QByteArray::number(static_cast<int16_t>(c.unicode())) + '?';
    EXPECT_TRUE(rtf.contains(gothic));
    EXPECT_TRUE(rtf.contains("\\fs22 ")) << "headings at 11 points";
    EXPECT_TRUE(rtf.contains("\\fs20 ")) << "body text at 10 points";
    EXPECT_TRUE(rtf.contains("\\fs14\\up8 ")) << "a superscript: 7 points, raised 4";
    EXPECT_TRUE(rtf.contains("\\fs14\\dn6 ")) << "a subscript: 7 points, lowered 3";
    EXPECT_TRUE(rtf.contains("\\tab \\tab ")) << "formula lines begin with two tabs";
}
