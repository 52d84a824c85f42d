// A whole recalculation of one calculation sheet, and the save and load of
// its registry, over 1,000 layers with 10,000 laboratory rows against 100
// layers with 1,000 rows in the same run. The bench kind has one method
// column per row: the mean by key of the water content rows ("A1203") of its
// data set and layer, as a sheet's method columns gather their sources. Each
// ratio "large / small" should stay near 10: no step walks every row of the
// test for every layer row, and a whole recalculation announces once.

#include "calc/Basiccalc.h"
#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"
#include "calc/Calcinstall.h"
#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Valueformat.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <unordered_map>

namespace {

// Fills the default document with layers, samples and water content rows, then times one sheet's
// recalculation and the save and load of its registry at two sizes. A BenchCalc holds
// BenchObjects, an object holds one BenchRow per layer, and a built row holds a BenchMean followed
// by a BenchResult. On recalculation the object groups the test's row ids by layer, hands each row
// its ids and then has its columns calculated. Loading rebuilds the same tree through
// CreateObject, the ReadXml methods and CreateColumn. Measure clears the shared document before
// and after its work, so the two sizes do not mix.
const QString kKey = QStringLiteral("water_content");

class BenchRow;

class BenchMean : public calc::TBasicCalcColumn {
public:
    explicit BenchMean(calc::TBasicCalcData* owner) : TBasicCalcColumn(owner, QStringLiteral("bench_mean"), QStringLiteral("平均")) {}
    // Makes new source objects with this column as owner. Copying the shared pointers would leave
    // both columns sharing sources that were made for the old one.
    BenchMean(calc::TBasicCalcData* owner, const BenchMean& source) : TBasicCalcColumn(owner, source), result_(source.result_)
    {
        for (const auto& s : source.sources_)
            sources_.push_back(calc::MakeSourceData(*s, this));
    }
    bool ReadXml(quarn::TXmlNode* element) override
    {
        if (!TBasicCalcColumn::ReadXml(element))
            return false;
        // Drops earlier sources so that a repeated read does not append to them. A missing
        // "sources" element leaves the list empty and still succeeds, while one source that fails
        // to load fails the column.
        sources_.clear();
        if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("sources")))
            for (int i = 0; i < list->GetCount(); ++i) {
                auto s = std::make_shared<calc::TSourceData>(this, QStringLiteral("source"));
                if (!s->LoadElement(list->GetChild(i)))
                    return false;
                sources_.push_back(std::move(s));
            }
        return true;
    }
    bool WriteXml(quarn::TXmlNode* element) override
    {
        // The base part goes first, as in ReadXml. The mean itself is not added here; Calculate
        // derives it from the sources.
        if (!TBasicCalcColumn::WriteXml(element))
            return false;
        quarn::TXmlNode* list = element->AddChild(QStringLiteral("sources"));
        for (const auto& s : sources_)
            if (!s->Save(list))
                return false;
        return true;
    }
    // Averages the sources that can be found and have a value; the others are left out and do not
    // count as zero. Values 10, empty and 14 give 12. With nothing to average the result is
    // NoValueDouble, and the method still returns true.
    bool Calculate() override
    {
        double sum = 0;
        int count = 0;
        for (const auto& s : sources_) {
            organize::TBasicData* row = s->GetReferencedData();
            if (!row)
                continue;
            // The source refers to a row by id, and the value is read from that row now, so a
            // changed cell shows up at the next calculation.
            const quarn::TValiant value = row->GetValue(row->FindValueIndex(kKey));
            if (value.IsEmpty())
                continue;
            sum += value.ToDouble();
            ++count;
        }
        result_ = count ? sum / count : quarn::NoValueDouble;
        return true;
    }
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_); }
    std::shared_ptr<calc::TBasicColumn> Clone(calc::TBasicCalcData* owner) const override
    {
        return std::make_shared<BenchMean>(owner, *this);
    }
    // The column does not look for sources itself: BenchObject::Recalculate supplies them through
    // SetSources.
    bool CollectSources() override { return false; }
    void Reset() override { result_ = quarn::NoValueDouble; }
    // The sources given by the object's index.
    void SetSources(const std::vector<int32_t>& ids)
    {
        // Replaces the whole list, so a repeated recalculation does not count a row twice.
        sources_.clear();
        for (int32_t id : ids) {
            auto s = std::make_shared<calc::TSourceData>(this, QStringLiteral("source"));
            s->SetReference(id);
            sources_.push_back(std::move(s));
        }
    }

private:
    double result_ = quarn::NoValueDouble;
    std::vector<std::shared_ptr<calc::TSourceData>> sources_;
};

class BenchResult : public calc::TBasicFloatSelectColumn {
public:
    explicit BenchResult(calc::TBasicCalcData* owner)
        : TBasicFloatSelectColumn(owner, QStringLiteral("result_bench"), QStringLiteral("採用値"), nullptr, -1)
    {
    }
    BenchResult(calc::TBasicCalcData* owner, const BenchResult& source) : TBasicFloatSelectColumn(owner, source) {}
    std::shared_ptr<calc::TBasicColumn> Clone(calc::TBasicCalcData* owner) const override
    {
        return std::make_shared<BenchResult>(owner, *this);
    }
};

class BenchRow : public calc::TBasicLayerCalcData {
public:
    BenchRow(calc::TBasicCalcObject* parent, bool build) : TBasicLayerCalcData(parent, QStringLiteral("bench_row"), QStringLiteral("row"))
    {
        // BenchObject::ReadXml passes false, because a loaded row gets its columns from the XML
        // through CreateColumn; building them here as well would double them.
        if (!build)
            return;
        // The order matters: Mean() takes column 0 and GetResultColumnIndex takes the last column.
        AddColumn(std::make_shared<BenchMean>(this));
        AddColumnAndSelect(std::make_shared<BenchResult>(this), 0);
    }
    BenchRow(calc::TBasicCalcObject* parent, const BenchRow& source) : TBasicLayerCalcData(parent, source) {}
    std::shared_ptr<calc::TBasicColumn> CreateColumn(quarn::TXmlNode* element, const QString& key, const QString& name) override
    {
        std::shared_ptr<calc::TBasicColumn> column;
        if (key == u"bench_mean")
            column = std::make_shared<BenchMean>(this);
        else if (key == u"result_bench")
            column = std::make_shared<BenchResult>(this);
        else
            return TBasicLayerCalcData::CreateColumn(element, key, name);
        // A column that fails to load is returned as null. Keys other than the two bench columns
        // were passed to the base above.
        return column->LoadElement(element) ? column : nullptr;
    }
    bool OnLayerChanged(int, int32_t) override { return false; }
    // Gives -1 for a row that has no columns yet.
    int GetResultColumnIndex() const override { return GetColumnCount() - 1; }
    double GetResult() const override { return GetColumnValue(GetResultColumnIndex()); }
    QString GetResultText() const override { return GetColumnText(GetResultColumnIndex()); }
    // The cast is unchecked and holds only while column 0 is the BenchMean added by the
    // constructor or read back in that place.
    BenchMean* Mean() const { return static_cast<BenchMean*>(GetColumn(0)); }
};

class BenchObject : public calc::TSelectCalcObject {
public:
    explicit BenchObject(calc::TBasicCalc* parent) : TSelectCalcObject(parent, QStringLiteral("bench_object"), QStringLiteral("obj")) {}
    BenchObject(calc::TBasicCalc* parent, const BenchObject& source) : TSelectCalcObject(parent, source)
    {
        // Clones each row with this object as its parent, so the copy shares no row with its
        // source.
        for (const auto& r : source.rows_)
            rows_.push_back(std::make_shared<BenchRow>(this, *r));
    }
    bool ReadXml(quarn::TXmlNode* element) override
    {
        if (!TSelectCalcObject::ReadXml(element))
            return false;
        rows_.clear();
        if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("datas")))
            for (int i = 0; i < list->GetCount(); ++i) {
                // Starts without columns; LoadElement fills them from the XML. A row that fails to
                // load is left out and the object still loads, whereas a failed source fails its
                // whole column.
                auto row = std::make_shared<BenchRow>(this, false);
                if (row->LoadElement(list->GetChild(i)))
                    rows_.push_back(std::move(row));
            }
        return true;
    }
    bool WriteXml(quarn::TXmlNode* element) override
    {
        if (!TSelectCalcObject::WriteXml(element))
            return false;
        quarn::TXmlNode* list = element->AddChild(QStringLiteral("datas"));
        for (const auto& r : rows_)
            if (!r->Save(list))
                return false;
        return true;
    }
    bool BuildColumnNames() override { return true; }
    int GetDataCount() const override { return static_cast<int>(rows_.size()); }
    calc::TBasicCalcData* GetData(int i) const override
    {
        // Null for an index out of range. The pointer stays owned by rows_, so RebuildDatas and
        // ReadXml invalidate it.
        return i >= 0 && i < GetDataCount() ? rows_[static_cast<size_t>(i)].get() : nullptr;
    }
    std::shared_ptr<calc::TBasicCalcObject> Clone(calc::TBasicCalc* parent) const override
    {
        return std::make_shared<BenchObject>(parent, *this);
    }
    void RebuildDatas() override
    {
        // Discards all rows and makes one per layer in registry order. The new rows have no
        // sources until Recalculate runs.
        rows_.clear();
        TStrataRegistry* strata = GetCurrentDataManager()->GetStrataRegistry();
        for (int i = 0; i < strata->GetLayerCount(); ++i) {
            auto row = std::make_shared<BenchRow>(this, true);
            row->SetLayer(strata->GetLayerIdAt(i));
            rows_.push_back(std::move(row));
        }
    }
    // One walk over the test builds the index by layer; every row then
    // takes its sources from it.
    void Recalculate() override
    {
        // Row ids keyed by layer id. With 1,000 layers and 10,000 rows this takes one walk of
        // 10,000 rows and 1,000 lookups, where a search per layer would make 10,000,000 checks.
        std::unordered_map<int32_t, std::vector<int32_t>> byLayer;
        group::TGroup* dataSet = GetGroup();
        if (auto test = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1203")))
            for (int i = 0; i < test->GetDataCount(); ++i) {
                organize::TBasicData* data = test->GetData(i);
                TSampleId* sample = data ? data->GetSample() : nullptr;
                // Leaves out rows without a sample, rows outside the object's data set and
                // rejected rows. The null test comes first because the layer id is read from the
                // sample.
                if (sample && data->IsInGroup(dataSet) && !data->IsRejected())
                    byLayer[sample->GetLayerId()].push_back(data->GetId());
            }
        for (const auto& row : rows_) {
            // For a layer without rows, operator[] yields an empty list. That clears the old
            // sources, so the mean becomes NoValueDouble instead of keeping an earlier result. The
            // sources must be set before the columns are calculated.
            row->Mean()->SetSources(byLayer[row->GetLayerId()]);
            row->CalculateColumns(true);
        }
    }

private:
    std::vector<std::shared_ptr<BenchRow>> rows_;
};

class BenchCalc : public calc::TBasicCalc {
public:
    // The number 1 matches the one registered with TScopedCalcMaker and the one Measure passes to
    // GetOrCreate.
    BenchCalc() : TBasicCalc(calc::CalcElementName(1), calc::CalcKindName(1), calc::CalcDisplayName(1), QString(), 1) {}
    BenchCalc(const BenchCalc& source) = default;
    std::shared_ptr<calc::TBasicCalcObject> CreateObject(quarn::TXmlNode* element) override
    {
        auto object = std::make_shared<BenchObject>(this);
        return object->LoadElement(element) ? object : nullptr;
    }
    std::shared_ptr<calc::TBasicCalc> Clone() const override { return std::make_shared<BenchCalc>(*this); }
    void Recalculate(const std::vector<int32_t>&) override
    {
        // The id list is ignored: every object of the sheet is recalculated whatever ids are
        // passed.
        for (int i = 0; i < GetObjectCount(); ++i)
            GetObject(i)->Recalculate();
    }
    quarn::TValiant RoundValue(const quarn::TValiant& value) const override
    {
        // An empty value stays empty and is not rounded as a number.
        return value.IsEmpty() ? value : quarn::TValiant(RoundByOption(value.ToDouble(), 3));
    }
    QString FormatValue(const quarn::TValiant& value) const override
    {
        return value.IsEmpty() ? QString() : FormatFixedByOption(value.ToDouble(), 3);
    }
};

// Both times are in seconds, taken from a steady clock.
struct Timing {
    double recalculate = 0;
    double saveLoad = 0;
};

// A fresh document with the layers, one site and its rows, and one sheet.
Timing Measure(int layers, int rows)
{
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    // Relies on the cleared document still having a project at index 0.
    TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
    group::TGroup* whole = document->GetGroupManager()->GetWholeGroup();
    whole->AddSite(site->GetId());
    std::vector<int32_t> layerIds;
    for (int i = 0; i < layers; ++i)
        layerIds.push_back(document->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("L%1").arg(i))->GetId());
    auto* test = dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1203")));
    for (int i = 0; i < rows; ++i) {
        TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("S%1").arg(i));
        // Deals the samples out to the layers in turn. Both sizes used here have 10 rows per
        // layer, 1,000 over 100 and 10,000 over 1,000, so a single mean costs the same work in
        // each.
        sample->SetLayerId(layerIds[static_cast<size_t>(i % layers)]);
        auto* row = static_cast<organize::TSimpleData*>(test->NewData());
        // The row is given its sample before RefreshFromSample, which works from that sample.
        row->SetSampleId(sample->GetId());
        row->RefreshFromSample();
        quarn::TValiant value = row->GetValue(row->FindValueIndex(kKey));
        // Values cycle from 10 to 16.
        value.SetText(QString::number(10 + i % 7));
        row->SetValue(row->FindValueIndex(kKey), value);
    }
    TCalcManager* calcs = GetCurrentCalcManager();
    calc::TBasicCalc* sheet = calcs->GetOrCreate(1);
    auto object = std::make_shared<BenchObject>(sheet);
    // The group is set before recalculating because Recalculate tests every row against it.
    // RebuildDatas needs the layers, which were added above.
    object->SetGroup(whole->GetId());
    object->RebuildDatas();
    sheet->AddObject(object);

    Timing t;
    auto start = std::chrono::steady_clock::now();
    sheet->RecalculateAll();
    t.recalculate = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    start = std::chrono::steady_clock::now();
    // Saving and loading share one time. The id manager is in its loading state only around
    // LoadAll, and EndLoading is called before that state is switched off.
    calcs->SaveAll();
    TIdManager* ids = document->GetIdManager();
    ids->SetLoading(true);
    calcs->LoadAll();
    ids->EndLoading();
    ids->SetLoading(false);
    t.saveLoad = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Clearing comes after the clock is read and counts in neither time.
    document->Clear();
    return t;
}

void BM_CalcRecalculateAndSaveLoad(benchmark::State& state)
{
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    calc::InstallCalcFramework();
    // Has BenchCalc made for number 1 while it is in scope, so it must outlive every Measure call
    // below.
    calc::TScopedCalcMaker maker({1}, [](int32_t) { return std::make_shared<BenchCalc>(); });
    {
        // The inner block ends the holder before the first measurement; the default document has
        // taken over the newly made one by then.
        TDataManagerHolder holder;
        GetDefaultDataManager()->TakeOver(*holder.Make(false));
        holder.Release();
    }
    double recalcRatio = 0;
    double saveLoadRatio = 0;
    for (auto _ : state) {
        const Timing small = Measure(100, 1000);
        const Timing large = Measure(1000, 10000);
        // A small time of zero gives a ratio of 0 instead of a division by zero. Times of 2 ms and
        // 21 ms give 10.5.
        recalcRatio = small.recalculate > 0 ? large.recalculate / small.recalculate : 0;
        saveLoadRatio = small.saveLoad > 0 ? large.saveLoad / small.saveLoad : 0;
    }
    // Reports the last pass, which is the only one, since the benchmark is registered with one
    // iteration.
    state.counters["recalculate_ratio"] = recalcRatio;
    state.counters["save_load_ratio"] = saveLoadRatio;
    std::printf("RecalculateAll large / small: %.2f; SaveAll+LoadAll large / small: %.2f\n", recalcRatio, saveLoadRatio);
}
BENCHMARK(BM_CalcRecalculateAndSaveLoad)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Unregisters the service before silent, a local of main, is destroyed.
    quarn::platform::setMessageService(nullptr);
    return 0;
}
