// The layers, diagram and analysis tabs with fake runners and fake
// registries.

#include "app/Apptestsupport.h"
#include "app/Buttongroup.h"
#include "calc/Basiccalc.h"
#include "calc/Calcinstall.h"
#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Registryseam.h"
#include "platform/Datasetschanged.h"
#include "platform/widgets/Diagramwindowhooks.h"
#include "platform/widgets/Tabrunner.h"

#include <QPushButton>
#include <QTest>

using namespace apptest;

namespace {

struct Item {
    QString name;
    int32_t type;
};

class FakeGraphs : public TGraphRegistry {
public:
    explicit FakeGraphs(std::vector<Item>* items) : items_(items) {}
    std::shared_ptr<TGraphRegistry> Clone(TDataManager*) const override { return std::make_shared<FakeGraphs>(items_); }
    void SetOwner(TDataManager*) override {}
    void Clear() override {}
    bool Load() override { return true; }
    bool Save() override { return true; }
    void ApplyIdChanges(const std::vector<int32_t>&) override {}
    void OnSiteChanged(int, int32_t) override {}
    void ResolveReferences() override {}
    int GetGraphCount() const override { return static_cast<int>(items_->size()); }
    QString GetGraphName(int index) const override { return items_->at(static_cast<size_t>(index)).name; }
    int32_t GetGraphType(int index) const override { return items_->at(static_cast<size_t>(index)).type; }

private:
    std::vector<Item>* items_;
};

class FakeCalcs : public TCalcRegistry {
public:
    explicit FakeCalcs(std::vector<Item>* items) : items_(items) {}
    std::shared_ptr<TCalcRegistry> Clone(TDataManager*) const override { return std::make_shared<FakeCalcs>(items_); }
    void SetOwner(TDataManager*) override {}
    void Clear() override {}
    bool LoadAll() override { return true; }
    bool SaveAll() override { return true; }
    void BroadcastSiteChanged(int, int32_t) override {}
    void RecalculateAll(std::vector<int32_t>) override {}
    void BroadcastLayerChanged(int, int32_t) override {}
    void BroadcastGroupChanged(int, int32_t) override {}
    void BeginChanges() override {}
    void EndChanges() override {}
    int GetCalcCount() const override { return static_cast<int>(items_->size()); }
    QString GetCalcName(int index) const override { return items_->at(static_cast<size_t>(index)).name; }
    int32_t GetCalcKind(int index) const override { return items_->at(static_cast<size_t>(index)).type; }

private:
    std::vector<Item>* items_;
};

// A sheet that computes nothing, for the real calculation registry.
class PlainSheet : public calc::TBasicCalc {
public:
    explicit PlainSheet(int32_t kind)
        : TBasicCalc(QStringLiteral("plain_calc"), QStringLiteral("plain"), QStringLiteral("検討表%1").arg(kind),
                     QString(), kind)
    {
    }
    std::shared_ptr<calc::TBasicCalcObject> CreateObject(quarn::TXmlNode*) override { return nullptr; }
    std::shared_ptr<calc::TBasicCalc> Clone() const override { return std::make_shared<PlainSheet>(*this); }
    void Recalculate(const std::vector<int32_t>&) override {}
    quarn::TValiant RoundValue(const quarn::TValiant& value) const override { return value; }
    QString FormatValue(const quarn::TValiant&) const override { return QString(); }
};

void renewDocument()
{
    TDataManager* target = GetDefaultDataManager();
    TDataManagerHolder holder;
    TDataManager* fresh = holder.Make(false);
    target->TakeOver(*fresh);
    holder.Release();
    SetCurrentDataManager(target);
}

class WorkTabs : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        quarn::platform::ClearTabRunners();
        quarn::platform::ClearDiagramWindows();
        quarn::platform::ClearDataSetsChangedHandlers();
        SetGraphRegistryFactory([this](TDataManager*) { return std::make_shared<FakeGraphs>(&graphs); });
        SetCalcRegistryFactory([this](TDataManager*) { return std::make_shared<FakeCalcs>(&sheets); });
        renewDocument();
        SetProjectDocument(nullptr);
    }
    void TearDown() override
    {
        quarn::platform::ClearTabRunners();
        quarn::platform::ClearDiagramWindows();
        quarn::platform::ClearDataSetsChangedHandlers();
        for (int32_t kind : {901, 902})
            calc::RegisterCalcDialog(kind, {}, {});
        window_.reset();
        SetGraphRegistryFactory({});
        SetCalcRegistryFactory({});
        renewDocument();
        AppTest::TearDown();
    }
    QStringList captions(TButtonGroup* list)
    {
        QStringList texts;
        for (int i = 0; i < list->Count(); ++i)
            texts << list->Button(i)->text();
        return texts;
    }
    // A runner that records its key and answers from the members below.
    quarn::platform::TTabRunner recorder(const QString& key)
    {
        return [this, key](QWidget* owner, int mode, QString& name) {
            runs << key + u':' + QString::number(mode);
            EXPECT_EQ(owner, &window());
            name = createdName;
            if (onRun)
                onRun();
            return answer;
        };
    }

    std::vector<Item> graphs;
    std::vector<Item> sheets;
    QStringList runs;
    QString createdName;
    bool answer = true;
    std::function<void()> onRun;
};

TEST_F(WorkTabs, ButtonsFollowTheirRunners)
{
    CountingMainForm& form = window();
    QPushButton* const all[] = {form.LayerSettingButton,       form.GroupSetupButton,
                                form.DepthLayerButton,         form.LayerInfoOrganizeButton,
                                form.StrataSummaryTableButton, form.GraphSetupButton,
                                form.AddDefinedGraphButton,    form.AddDispersionDiagramButton,
                                form.AddDepthDiagramButton,    form.CalcSetupButton,
                                form.AddDefinedSheetButton,    form.AuxiliaryTableButton,
                                form.GroundConstantButton,     form.CalicurationMethodTextButton};
    for (QPushButton* button : all)
        EXPECT_FALSE(button->isEnabled()) << qPrintable(button->text());
    EXPECT_FALSE(quarn::platform::RegisterTabRunner(QStringLiteral("TFrequencyGraphDialog::Run"), recorder("x")));
    EXPECT_TRUE(quarn::platform::RegisterTabRunner(QStringLiteral("TLayerDialog::Run"), recorder("layer")));
    EXPECT_TRUE(quarn::platform::RegisterTabRunner(QStringLiteral("TAddDefinedCalcDialog::Show"), recorder("calc")));
    form.UpdateWorkTabButtons();
    for (QPushButton* button : all) {
        const bool expected = button == form.LayerSettingButton || button == form.AddDefinedSheetButton ||
                              button == form.AuxiliaryTableButton;
        EXPECT_EQ(button->isEnabled(), expected) << qPrintable(button->text());
    }
    EXPECT_TRUE(form.AddFrequencyGraphButton->isHidden());
    EXPECT_TRUE(form.StratigraphyButton->isHidden());

    for (const QString& key : quarn::platform::TabRunnerKeys())
        quarn::platform::RegisterTabRunner(key, recorder(key));
    form.UpdateWorkTabButtons();
    for (QPushButton* button : all)
        EXPECT_TRUE(button->isEnabled()) << qPrintable(button->text());
    answer = false;
    for (QPushButton* button : all)
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(
        runs,
        (QStringList{
            QStringLiteral("TLayerDialog::Run:0"), QStringLiteral("TGroupDialog::Run:0"),
            QStringLiteral("TDepthLayerDialog::Run:0"), QStringLiteral("RunLayerOrganizeDialog:0"),
            QStringLiteral("RunStratagraphySummaryTableDialog:0"), QStringLiteral("TGraphDataManageDialog::Run:0"),
            QStringLiteral("TAddDefinedGraphDialog::Run:0"), QStringLiteral("RunDispersionDiagramInitialize:0"),
            QStringLiteral("RunDepthDiagramInitialize:0"), QStringLiteral("TCalcDataManageDialog::Show:0"),
            QStringLiteral("TAddDefinedCalcDialog::Show:0"), QStringLiteral("TAddDefinedCalcDialog::Show:1"),
            QStringLiteral("TGroundConstantListDialog::Show:0"), QStringLiteral("TExpOfCalcMethodDialog::Show:0")}));
    // Nothing changed, nothing created: no message, no refresh.
    EXPECT_TRUE(messages().calls().empty());
    EXPECT_TRUE(form.refreshes.isEmpty());
}

TEST_F(WorkTabs, DataSetsChangedClosesTheWindows)
{
    CountingMainForm& form = window();
    quarn::platform::RegisterTabRunner(QStringLiteral("TGroupDialog::Run"), recorder("group"));
    form.UpdateWorkTabButtons();
    int closed = 0;
    quarn::platform::AddDataSetsChangedHandler([&] { ++closed; });
    answer = false;
    form.GroupSetupButtonClick();
    EXPECT_TRUE(messages().calls().empty());
    EXPECT_EQ(closed, 0);
    answer = true;
    form.GroupSetupButtonClick();
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("更新のため開いている画面を全て閉じます")});
    EXPECT_EQ(closed, 1);
}

TEST_F(WorkTabs, DiagramCaptionsAndOpening)
{
    graphs = {{QStringLiteral("A"), 1},
              {QStringLiteral("A"), 2},
              {QStringLiteral("鋭敏比図"), 6},
              {QStringLiteral("粒径加積曲線"), 3}};
    CountingMainForm& form = window();
    QStringList opened;
    quarn::platform::RegisterDiagramWindow(1, [&](QWidget* owner, int index) {
        EXPECT_EQ(owner, &form);
        opened << QStringLiteral("1@%1").arg(index);
        return true;
    });
    form.RefreshGraphList();
    EXPECT_EQ(captions(form.GraphList),
              (QStringList{QStringLiteral("分散図(A)"), QStringLiteral("深度分布図(A)"),
                           QStringLiteral("土の状態図(鋭敏比)"), QStringLiteral("粒径加積曲線")}));
    EXPECT_TRUE(form.GraphList->Button(0)->isEnabled());
    EXPECT_FALSE(form.GraphList->Button(1)->isEnabled());
    QTest::mouseClick(form.GraphList->Button(0), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QStringLiteral("1@0")});
    // An index outside the list does nothing.
    form.GraphListButtonClicked(7);
    form.GraphListButtonClicked(-1);
    EXPECT_EQ(opened.size(), 1);

    // A predefined diagram: the list is refreshed and the diagram opened.
    quarn::platform::RegisterTabRunner(QStringLiteral("TAddDefinedGraphDialog::Run"), recorder("add"));
    form.UpdateWorkTabButtons();
    createdName = QStringLiteral("B");
    onRun = [this] { graphs.push_back({QStringLiteral("B"), 1}); };
    form.refreshes.clear();
    QTest::mouseClick(form.AddDefinedGraphButton, Qt::LeftButton);
    EXPECT_EQ(form.refreshes, QStringList{QStringLiteral("graph")});
    EXPECT_EQ(form.GraphList->Count(), 5);
    EXPECT_EQ(opened.last(), QStringLiteral("1@4"));
    // A name that matches nothing opens nothing.
    form.ShowGraphByName(QStringLiteral("none"));
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(WorkTabs, SheetListAndProgramWideRefresh)
{
    sheets = {{QStringLiteral("代表N値"), 901}, {QStringLiteral("単位体積重量"), 902}};
    CountingMainForm& form = window();
    calc::RegisterCalcDialog(901, [](QObject*, calc::TBasicCalc*) { return true; }, {});
    EXPECT_EQ(form.RefreshCalcSheetList(), 2);
    EXPECT_EQ(captions(form.CalcSheetList), (QStringList{QStringLiteral("代表N値"), QStringLiteral("単位体積重量")}));
    EXPECT_TRUE(form.CalcSheetList->Button(0)->isEnabled());
    EXPECT_FALSE(form.CalcSheetList->Button(1)->isEnabled());
    sheets.push_back({QStringLiteral("新しい表"), 901});
    RefreshCalcSheetList();
    EXPECT_EQ(form.CalcSheetList->Count(), 3);
    EXPECT_EQ(form.CalcSheetList->Button(2)->text(), QStringLiteral("新しい表"));
    form.CalcSheetListButtonClicked(5);
}

TEST_F(WorkTabs, PredefinedSheetOpensInOneClick)
{
    SetCalcRegistryFactory({});
    calc::InstallCalcFramework();
    renewDocument();
    calc::TScopedCalcMaker maker({901}, [](int32_t kind) { return std::make_shared<PlainSheet>(kind); });
    CountingMainForm& form = window();
    std::vector<calc::TBasicCalc*> shown;
    calc::RegisterCalcDialog(901,
                             [&](QObject* owner, calc::TBasicCalc* sheet) {
                                 EXPECT_EQ(owner, &form);
                                 shown.push_back(sheet);
                                 return true;
                             },
                             {});
    quarn::platform::RegisterTabRunner(QStringLiteral("TAddDefinedCalcDialog::Show"),
                                       [](QWidget*, int mode, QString& name) {
                                           EXPECT_EQ(mode, 0);
                                           calc::TBasicCalc* sheet = GetCurrentCalcManager()->GetOrCreate(901);
                                           name = sheet->GetName();
                                           return true;
                                       });
    form.UpdateWorkTabButtons();
    QTest::mouseClick(form.AddDefinedSheetButton, Qt::LeftButton);
    ASSERT_EQ(form.CalcSheetList->Count(), 1);
    EXPECT_EQ(form.CalcSheetList->Button(0)->text(), QStringLiteral("検討表901"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], GetCurrentCalcManager()->GetCalc(0));
    QTest::mouseClick(form.CalcSheetList->Button(0), Qt::LeftButton);
    EXPECT_EQ(shown.size(), 2u);
    SetCalcRegistryFactory({});
}

} // namespace
