/*
 * Supplies the calc tests with a small working sheet, its objects, rows and columns, and a fixture
 * that gives each test an emptied document. Values flow upward: a mean column averages source rows
 * of a test, the result column takes a selected column or the result of a referenced row, and
 * changes pass from column to row, object and sheet. Sheets and window hooks note what reaches
 * them in logs shared by the whole process. The frameworks must be installed before a fixture is
 * built, which the global environment at the top takes care of.
 */
#include "Calctestsupport.h"

#include "calc/Calcinstall.h"
#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "values/Depthrecord.h"
#include "document/Valueformat.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "strata/Stratainstall.h"

#include <algorithm>

namespace calctest {

namespace {

// GoogleTest calls SetUp of a global environment before the first test runs, so no fixture has to
// install the frameworks itself.
class InstallFrameworks : public ::testing::Environment {
public:
    void SetUp() override
    {
        organize::InstallOrganizeFramework();
        stratagraphy::InstallStrataFramework();
        calc::InstallCalcFramework();
    }
};

// The pointer exists to give the registration call an initializer that runs during static
// initialization, before the tests start. GoogleTest takes ownership of the environment, so it
// must not be deleted here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new InstallFrameworks);

// Every result column gets the same list object. Its entries repeat the names of the first two
// columns a TTestRow builds, so renaming such a column means changing both places.
std::shared_ptr<QStringList> resultMethods()
{
    static const auto methods =
        std::make_shared<QStringList>(QStringList{QStringLiteral("平均"), QStringLiteral("直接指定")});
    return methods;
}

// Refills the default manager in place, so pointers to the manager itself stay usable from test to
// test. The fresh one comes from the holder and is therefore released only after its content has
// been taken over.
void renewDefaultDocument()
{
    TDataManager* target = GetDefaultDataManager();
    TDataManagerHolder holder;
    TDataManager* fresh = holder.Make(false);
    target->TakeOver(*fresh);
    holder.Release();
}

} // namespace

// Lives as long as the process, and the fixture does not empty it; a test that compares the whole
// content has to start by clearing it.
std::vector<std::string>& sheetLog()
{
    static std::vector<std::string> log;
    return log;
}

// Filled by the hooks the fixture registers: opening the window of kind 1 adds "show:1", and the
// message "group" to it adds "1:group".
std::vector<std::string>& windowCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Counts exact matches only; a text that merely contains the wanted one does not count.
int TBroadcastCounter::Count(const QString& text) const
{
    int n = 0;
    for (const auto& h : heard)
        if (h == text.toStdString())
            ++n;
    return n;
}

// --- sheet ------------------------------------------------------------------

TTestCalc::TTestCalc(int32_t kind)
    : TBasicCalc(calc::CalcElementName(kind), calc::CalcKindName(kind), calc::CalcDisplayName(kind), QString(), kind),
      accuracy_(QStringLiteral("accuracy"), 1)
{
}

// Copies the settings but not the change log or the counters, so a clone does not carry the
// history of its source.
TTestCalc::TTestCalc(const TTestCalc& source) : TBasicCalc(source), listens(source.listens), accuracy_(source.accuracy_)
{
}

// Logs every change as "kind,detail", for example "3,2", before acting on it. Details 2 and 8 are
// announced under the sheet's name and also sent to its window; 6 and 7 reach the window alone,
// and any other detail is only logged.
bool TTestCalc::OnChange(int kind, int detail, TBaseIdRefObject*)
{
    changes.push_back(std::to_string(kind) + "," + std::to_string(detail));
    if (detail == 2 || detail == 8) {
        Announce(GetName());
        TellWindow(GetName());
    } else if (detail == 6) {
        TellWindow(QStringLiteral("group"));
    } else if (detail == 7) {
        TellWindow(QStringLiteral("site"));
    }
    return true;
}

// Acts on the pair 3,2 only, which is what TTestObject sends up when its rows change. Objects may
// be destroyed here, so a raw pointer to one without a group must not be used afterwards.
bool TTestCalc::OnRecordedChange(int kind, int detail, TBaseIdRefObject*)
{
    if (kind == 3 && detail == 2) {
        ++recorded;
        RemoveObjectsWithoutGroup();
    }
    return true;
}

// Logs before calling the base class, so this entry precedes whatever the base handling triggers.
// A sheet of kind 2 adds "2:Group".
void TTestCalc::OnGroupChanged(int kind, int32_t groupId)
{
    sheetLog().push_back(std::to_string(GetKind()) + ":Group");
    TBasicCalc::OnGroupChanged(kind, groupId);
}

void TTestCalc::OnLayerChanged(int kind, int32_t layerId)
{
    sheetLog().push_back(std::to_string(GetKind()) + ":Layer");
    TBasicCalc::OnLayerChanged(kind, layerId);
}

// Reacts only to kind 2 with a text listed in listens, so a sheet with an empty list never
// recalculates from here. Ignored messages also return true.
bool TTestCalc::OnDataChanged(int kind, const QString& text)
{
    if (kind == 2 && listens.contains(text)) {
        ++heard;
        RecalculateAll();
    }
    return true;
}

// The accuracy is optional on load: an element without it is accepted and the present value stays.
bool TTestCalc::ReadXml(quarn::TXmlNode* element)
{
    return TBasicCalc::ReadXml(element) && accuracy_.Load(element, false);
}

bool TTestCalc::WriteXml(quarn::TXmlNode* element)
{
    return TBasicCalc::WriteXml(element) && accuracy_.Save(element);
}

// An element that does not load yields an empty pointer, so no half-read object is handed on.
std::shared_ptr<calc::TBasicCalcObject> TTestCalc::CreateObject(quarn::TXmlNode* element)
{
    auto object = std::make_shared<TTestObject>(this);
    if (!object->LoadElement(element))
        return {};
    return object;
}

std::shared_ptr<calc::TBasicCalc> TTestCalc::Clone() const
{
    return std::make_shared<TTestCalc>(*this);
}

// The ids are kept for tests to inspect and do not narrow the work: every object is recalculated,
// whatever the list holds.
void TTestCalc::Recalculate(const std::vector<int32_t>& ids)
{
    lastIds = ids;
    for (int i = 0; i < GetObjectCount(); ++i)
        GetObject(i)->Recalculate();
}

// Empty values and the no-value number pass through untouched; rounding the latter could turn it
// into an ordinary number that later checks no longer recognize.
quarn::TValiant TTestCalc::RoundValue(const quarn::TValiant& value) const
{
    if (value.IsEmpty())
        return value;
    const double number = value.ToDouble();
    if (quarn::IsNoValueDouble(number))
        return value;
    return quarn::TValiant(RoundByOption(number, accuracy_.GetValue()));
}

QString TTestCalc::FormatValue(const quarn::TValiant& value) const
{
    if (value.IsEmpty())
        return QString();
    return FormatFixedByOption(value.ToDouble(), accuracy_.GetValue());
}

// --- object -----------------------------------------------------------------

TTestObject::TTestObject(calc::TBasicCalc* parent)
    : TSelectCalcObject(parent, QStringLiteral("test_object"), QStringLiteral("obj"))
{
}

// Rows are copied one by one with this object as their parent. Sharing the pointers would leave
// them reporting changes to the source object.
TTestObject::TTestObject(calc::TBasicCalc* parent, const TTestObject& source)
    : TSelectCalcObject(parent, source), offered(source.offered)
{
    for (const auto& row : source.rows_)
        rows_.push_back(std::make_shared<TTestRow>(this, *row));
}

// Detail 1 of kinds 3 and 4 becomes 3,2 on the sheet, or is simply accepted when there is no
// parent. Kind 2 and detail 2 go to the base class. Anything else, such as 5,6, stops here with
// true.
bool TTestObject::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if ((kind == 3 || kind == 4) && detail == 1)
        return GetParent() ? GetParent()->Change(3, 2, this) : true;
    if (kind == 2 || detail == 2)
        return TSelectCalcObject::OnChange(kind, detail, sender);
    return true;
}

bool TTestObject::ReadXml(quarn::TXmlNode* element)
{
    if (!TSelectCalcObject::ReadXml(element))
        return false;
    // Cleared before the list is looked up, so reloading replaces the rows, and an element without
    // "datas" gives a valid object with none.
    rows_.clear();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("datas"));
    if (!list)
        return true;
    for (int i = 0; i < list->GetCount(); ++i) {
        // Created without columns, because the row's own load supplies them through CreateColumn;
        // a built row would already hold its three default columns.
        auto row = std::make_shared<TTestRow>(this, false);
        // A row that fails to load is left out and the rest are still read. The warning is the
        // only trace of it, and it needs a current calc manager.
        if (row->LoadElement(list->GetChild(i)))
            rows_.push_back(std::move(row));
        else if (TCalcManager* manager = GetCurrentCalcManager())
            manager->AddLoadWarning(QStringLiteral("test row skipped"));
    }
    return true;
}

bool TTestObject::WriteXml(quarn::TXmlNode* element)
{
    if (!TSelectCalcObject::WriteXml(element))
        return false;
    // Written even when there are no rows. The first row that fails to save ends the loop and
    // fails the whole object.
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("datas"));
    for (const auto& row : rows_)
        if (!row->Save(list))
            return false;
    return true;
}

// Must keep the order in which TTestRow adds its columns: mean, direct input, result.
bool TTestObject::BuildColumnNames()
{
    *GetColumnNames() = {QStringLiteral("平均"), QStringLiteral("直接指定"), QStringLiteral("採用値")};
    return true;
}

calc::TBasicCalcData* TTestObject::GetData(int index) const
{
    return GetRow(index);
}

// Gives null outside the range, so with two rows both -1 and 2 return null. The row stays owned by
// this object.
TTestRow* TTestObject::GetRow(int index) const
{
    if (index < 0 || index >= GetDataCount())
        return nullptr;
    return rows_[static_cast<size_t>(index)].get();
}

// The layer is set before the row joins the list. The returned pointer is valid only while the row
// stays there, so DropRow, RebuildDatas or a reload can end its life.
TTestRow* TTestObject::AddRow(int32_t layerId)
{
    auto row = std::make_shared<TTestRow>(this, true);
    row->SetLayer(layerId);
    rows_.push_back(row);
    return row.get();
}

// An index out of range is ignored. Rows behind the dropped one move down by one, so indexes held
// by the caller shift.
void TTestObject::DropRow(int index)
{
    if (index >= 0 && index < GetDataCount())
        rows_.erase(rows_.begin() + index);
}

std::shared_ptr<calc::TBasicCalcObject> TTestObject::Clone(calc::TBasicCalc* parent) const
{
    return std::make_shared<TTestObject>(parent, *this);
}

// Brings the rows into the order of the strata registry. With rows for layers 3 and 1 and a
// registry of 1 and 2, row 1 is kept with its content, row 2 is new and row 3 is dropped. Of two
// rows for the same layer only the first survives, and an empty registry removes them all.
void TTestObject::RebuildDatas()
{
    TStrataRegistry* strata = GetCurrentDataManager()->GetStrataRegistry();
    std::vector<std::shared_ptr<TTestRow>> rows;
    for (int i = 0; i < strata->GetLayerCount(); ++i) {
        const int32_t id = strata->GetLayerIdAt(i);
        auto it = std::find_if(rows_.begin(), rows_.end(), [id](const auto& r) { return r->GetLayerId() == id; });
        if (it != rows_.end()) {
            rows.push_back(*it);
        } else {
            auto row = std::make_shared<TTestRow>(this, true);
            row->SetLayer(id);
            rows.push_back(row);
        }
    }
    // Swapped in only after the loop, since each search above still reads the old list.
    rows_ = std::move(rows);
}

void TTestObject::Recalculate()
{
    for (const auto& row : rows_) {
        // Sources are collected first, so the columns are calculated from the rows that match now
        // and not from those of the last run.
        row->CollectSources();
        row->CalculateColumns(true);
    }
}

bool TTestObject::FillMethodItem(QStringList& methods)
{
    methods = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    return true;
}

// --- method column ---------------------------------------------------------

TMeanColumn::TMeanColumn(calc::TBasicCalcData* owner, const QString& name)
    : TBasicCalcColumn(owner, QStringLiteral("test_mean"), name), code_(QStringLiteral("code"), QString()),
      key_(QStringLiteral("key"), QString()), result_(QStringLiteral("result"), quarn::NoValueDouble)
{
}

// The sources are made anew with this column as their owner, while the calculated result is copied
// along with the code and key.
TMeanColumn::TMeanColumn(calc::TBasicCalcData* owner, const TMeanColumn& source)
    : TBasicCalcColumn(owner, source), code_(source.code_), key_(source.key_), result_(source.result_)
{
    for (const auto& s : source.sources_)
        sources_.push_back(calc::MakeSourceData(*s, this));
}

// Appends without looking for duplicates, so the same id added twice weighs double in the mean.
// The calculated state is cleared because the old result no longer fits the list.
void TMeanColumn::AddSourceId(int32_t id)
{
    auto source = std::make_shared<calc::TSourceData>(this, QStringLiteral("source"));
    source->SetReference(id);
    sources_.push_back(std::move(source));
    ClearCalculated();
}

// Ignores what changed and compares results instead. If the mean was 12 and is 12 again, the
// change ends here; at 13 the owner is told. A calculation that fails also ends quietly with true.
bool TMeanColumn::Change(int, int, TBaseIdRefObject*)
{
    const double before = result_.GetValue();
    if (!EnsureCalculated(true))
        return true;
    if (result_.GetValue() == before)
        return true;
    return NotifyOwner(2);
}

bool TMeanColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element) || !code_.Load(element, false) || !key_.Load(element, false) ||
        !result_.Load(element, false))
        return false;
    // Old sources are dropped even if the element has no list. Unlike a bad row in TTestObject, a
    // single bad source fails the whole column.
    sources_.clear();
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("sources"))) {
        for (int i = 0; i < list->GetCount(); ++i) {
            auto source = std::make_shared<calc::TSourceData>(this, QStringLiteral("source"));
            if (!source->LoadElement(list->GetChild(i)))
                return false;
            sources_.push_back(std::move(source));
        }
    }
    return true;
}

bool TMeanColumn::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::WriteXml(element) || !code_.Save(element) || !key_.Save(element) || !result_.Save(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("sources"));
    for (const auto& s : sources_)
        if (!s->Save(list))
            return false;
    return true;
}

// Averages only usable values, and the divisor counts the same ones: 10, 14 and a rejected 30 give
// 24 / 2 = 12. The result is true even when nothing could be used.
bool TMeanColumn::Calculate()
{
    double sum = 0;
    int count = 0;
    for (const auto& s : sources_) {
        if (s->GetReject())
            continue;
        organize::TBasicData* row = s->GetReferencedData();
        if (!row)
            continue;
        // The index is looked up for each row by the key name; a negative one means this row has
        // no such value, and it is skipped.
        const int32_t index = row->FindValueIndex(key_.GetValue());
        if (index < 0)
            continue;
        const quarn::TValiant value = row->GetValue(index);
        if (value.IsEmpty())
            continue;
        const double number = value.ToDouble();
        // The no-value number would otherwise enter the sum as if it had been measured.
        if (quarn::IsNoValueDouble(number))
            continue;
        sum += number;
        ++count;
    }
    // Without a usable value the result is the no-value number, which also avoids dividing by
    // zero.
    result_ = count ? sum / count : quarn::NoValueDouble;
    return true;
}

std::shared_ptr<calc::TBasicColumn> TMeanColumn::Clone(calc::TBasicCalcData* owner) const
{
    return std::make_shared<TMeanColumn>(owner, *this);
}

// Returns true only if the list of sources was replaced. Without a layer row, a manager or a code
// it leaves the list alone, so sources added through AddSourceId survive as long as the code is
// empty.
bool TMeanColumn::CollectSources()
{
    auto* row = dynamic_cast<calc::TBasicLayerCalcData*>(GetOwner());
    TOrganizeManager* organize = GetCurrentOrganizeManager();
    if (!row || !organize || code_.GetValue().isEmpty())
        return false;
    std::shared_ptr<organize::TBasicTest> test = organize->GetTestByCode(code_.GetValue());
    calc::TBasicCalcObject* object = row->GetParent();
    group::TGroup* dataSet = object ? object->GetGroup() : nullptr;
    // Stays empty when the test or the group cannot be found; the comparison below then clears any
    // sources still held.
    std::vector<int32_t> ids;
    if (test && dataSet) {
        for (int i = 0; i < test->GetDataCount(); ++i) {
            organize::TBasicData* data = test->GetData(i);
            // A data row must pass all four conditions: it exists, it is in the object's group, it
            // belongs to this row's layer, and it is not rejected.
            if (data && data->IsInGroup(dataSet) && data->IsOfLayer(row->GetLayerId()) && !data->IsRejected())
                ids.push_back(data->GetId());
        }
    }
    std::vector<int32_t> present;
    for (const auto& s : sources_)
        present.push_back(s->GetSourceId());
    // The order counts as well as the ids. An equal list returns early, which keeps the source
    // objects, their reject flags and the calculated state; replacing them starts over with new
    // sources.
    if (present == ids)
        return false;
    sources_.clear();
    for (int32_t id : ids) {
        auto source = std::make_shared<calc::TSourceData>(this, QStringLiteral("source"));
        source->SetReference(id);
        sources_.push_back(std::move(source));
    }
    ClearCalculated();
    return true;
}

// --- result column ---------------------------------------------------------

TTestResultColumn::TTestResultColumn(calc::TBasicCalcData* owner, std::shared_ptr<QStringList> methods)
    : TBasicFloatSelectColumn(owner, QStringLiteral("result_test"), QStringLiteral("採用値"), std::move(methods), 0)
{
}

// A reference to another row wins over the selected method: that row's result is taken as it is.
// Only a row without a reference uses the base class selection.
bool TTestResultColumn::Calculate()
{
    auto* row = dynamic_cast<TTestRow*>(GetOwner());
    if (row) {
        if (calc::TBasicLayerReferenceCalcData* other = row->GetReferencedData()) {
            SetResult(other->GetResult());
            return true;
        }
    }
    return TBasicFloatSelectColumn::Calculate();
}

std::shared_ptr<calc::TBasicColumn> TTestResultColumn::Clone(calc::TBasicCalcData* owner) const
{
    return std::make_shared<TTestResultColumn>(owner, *this);
}

// --- row --------------------------------------------------------------------

TTestRow::TTestRow(calc::TBasicCalcObject* parent, bool build)
    : TBasicLayerReferenceCalcData(parent, QStringLiteral("test_row"), QStringLiteral("row"))
{
    if (!build)
        return;
    // The positions are relied on elsewhere: Mean() reads column 0 and User() column 1, so a new
    // column must not be put before them.
    AddColumn(std::make_shared<TMeanColumn>(this, QStringLiteral("平均")));
    AddColumn(std::make_shared<calc::TByUserColumn>(this, QStringLiteral("直接指定")));
    AddColumnAndSelect(std::make_shared<TTestResultColumn>(this, resultMethods()), 0);
}

TTestRow::TTestRow(calc::TBasicCalcObject* parent, const TTestRow& source)
    : TBasicLayerReferenceCalcData(parent, source)
{
}

// Records the change and returns while the id manager is recording, and does so for 3,2 at any
// time. Otherwise 2,1 is handled at once, and the parent hears of it only if the recalculation
// reports true; the rest goes to the base class.
bool TTestRow::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    TIdManager* ids = GetCurrentIdManager();
    if (ids && (ids->IsRecording() || (kind == 3 && detail == 2))) {
        ids->RecordChange(this, kind, detail, sender, true);
        return true;
    }
    if (detail == 1 && kind == 2) {
        // The referenced row changed.
        if (RecalculateAndNotify())
            return NotifyParent(2);
        return true;
    }
    return TBasicLayerReferenceCalcData::OnChange(kind, detail, sender);
}

// Calls the base class directly. Going through OnChange of this class would record 3,2 once more
// instead of handling it.
bool TTestRow::OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender)
{
    return TBasicLayerReferenceCalcData::OnChange(kind, detail, sender);
}

// Picks the class by the stored key and leaves unknown keys to the base class. The result column
// takes no name from the element, since its constructor sets a fixed one. A column that fails to
// load gives an empty pointer.
std::shared_ptr<calc::TBasicColumn> TTestRow::CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                                           const QString& name)
{
    std::shared_ptr<calc::TBasicColumn> column;
    if (classKey == u"test_mean")
        column = std::make_shared<TMeanColumn>(this, name);
    else if (classKey == u"by_user")
        column = std::make_shared<calc::TByUserColumn>(this, name);
    else if (classKey == u"result_test")
        column = std::make_shared<TTestResultColumn>(this, resultMethods());
    else
        return TBasicLayerReferenceCalcData::CreateColumn(element, classKey, name);
    if (!column->LoadElement(element))
        return {};
    return column;
}

// False for another layer means this row was not concerned. Whether the sources changed is not
// looked at, because the row recalculates either way.
bool TTestRow::OnLayerChanged(int, int32_t layerId)
{
    if (!IsLayer(layerId))
        return false;
    CollectSources();
    return Recalculate();
}

// A row without a result column, such as one created for loading and not yet filled, gives the
// no-value number; the text form gives an empty string.
double TTestRow::GetResult() const
{
    calc::TBasicColumn* column = GetResultColumn();
    return column ? column->GetFloat() : quarn::NoValueDouble;
}

QString TTestRow::GetResultText() const
{
    calc::TBasicColumn* column = GetResultColumn();
    return column ? column->GetValueText() : QString();
}

// Goes by position and then checks the class, so a loaded row whose first column is of another
// class gives null.
TMeanColumn* TTestRow::Mean() const
{
    return dynamic_cast<TMeanColumn*>(GetColumn(0));
}

calc::TByUserColumn* TTestRow::User() const
{
    return dynamic_cast<calc::TByUserColumn*>(GetColumn(1));
}

TTestResultColumn* TTestRow::Result() const
{
    return dynamic_cast<TTestResultColumn*>(GetResultColumn());
}

// --- fixture ----------------------------------------------------------------

CalcTest::CalcTest()
{
    // Comes before the document is renewed, so sheets of these kinds created from here on are
    // TTestCalc. As a member, the maker outlives the destructor body and is still in place for the
    // last Clear().
    maker_ = std::make_unique<calc::TScopedCalcMaker>(std::vector<int32_t>{1, 2, 101},
                                                      [](int32_t kind) { return std::make_shared<TTestCalc>(kind); });
    // The hooks outlive this loop, hence kind is captured by value.
    for (int32_t kind : {1, 2, 101}) {
        calc::RegisterCalcDialog(
            kind,
            [kind](QObject*, calc::TBasicCalc*) {
                windowCalls().push_back("show:" + std::to_string(kind));
                return true;
            },
            [kind](const QString& text) { windowCalls().push_back(std::to_string(kind) + ":" + text.toStdString()); });
    }
    GetCurrentDataManager();
    renewDefaultDocument();
    document()->Clear();
    // Both lists are emptied last, so whatever renewing and clearing the document put there does
    // not reach the test.
    pelorum::test::messages().clear();
    windowCalls().clear();
}

// Takes the hooks away again and empties the document, so the next fixture does not inherit
// either.
CalcTest::~CalcTest()
{
    for (int32_t kind : {1, 2, 101})
        calc::RegisterCalcDialog(kind, {}, {});
    document()->Clear();
}

// Fatal assertions cannot be used in a constructor, so the preconditions are tested here; a
// failure skips the test body.
void CalcTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    ASSERT_NE(calcs(), nullptr);
}

// Catches a test that switched the current manager and did not switch back, before the tests after
// it work on the wrong document.
void CalcTest::TearDown()
{
    EXPECT_EQ(GetCurrentDataManager(), document());
}

// Creates the sheet on first use. The result is null if the sheet is not a TTestCalc, so only
// kinds 1, 2 and 101 are meant to be asked for.
TTestCalc* CalcTest::Sheet(int32_t kind)
{
    return dynamic_cast<TTestCalc*>(calcs()->GetOrCreate(kind));
}

TLayer* CalcTest::Layer(const QString& name)
{
    return document()->GetStrataRegistry()->FindOrAddLayerByName(name);
}

// Turns each pair into a layer id and a depth parsed from the text, in the order given; no sorting
// takes place here.
bool CalcTest::SetLayerDepths(TSite* site, const std::vector<std::pair<TLayer*, QString>>& layers)
{
    std::vector<quarn::TDepthIntObject> depths;
    for (const auto& [layer, bottom] : layers) {
        quarn::TDepthIntObject depth;
        depth.Value = layer->GetId();
        depth.Depth = quarn::TDepth(bottom);
        depths.push_back(depth);
    }
    return site->SetLayerDepths(depths);
}

group::TGroup* CalcTest::AddGroup(const QString& name)
{
    group::TGroup* dataSet = document()->GetGroupManager()->AddGroup();
    dataSet->SetName(name);
    return dataSet;
}

group::TGroup* CalcTest::WholeGroup() const
{
    return document()->GetGroupManager()->GetWholeGroup();
}

// Uses the first project of the site manager, so the document must already contain one.
TSite* CalcTest::AddSite(const QString& name)
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
    site->SetName(name);
    site->SetType(ecSiteType::boring);
    return site;
}

// Group and rows are complete before the sheet receives the object. A null group stores the
// no-value id, which gives tests an object without a group. The raw pointer lasts only as long as
// the sheet keeps the object.
TTestObject* CalcTest::AddObject(TTestCalc* sheet, group::TGroup* dataSet, const std::vector<TLayer*>& layers)
{
    auto object = std::make_shared<TTestObject>(sheet);
    object->SetGroup(dataSet ? dataSet->GetId() : quarn::NoValueInt);
    for (TLayer* layer : layers)
        object->AddRow(layer->GetId());
    TTestObject* raw = object.get();
    sheet->AddObject(object);
    return raw;
}

// Clearing in between ensures that what a test sees afterwards came from the file. Pointers to
// sheets, objects, layers or sites taken before the call must be fetched again. If saving fails,
// the document is left uncleared.
bool CalcTest::SaveAndReopen()
{
    const QString path = tempPath(QStringLiteral("project.gxr"));
    if (!document()->SaveToFile(path))
        return false;
    document()->Clear();
    return document()->Open(path);
}

organize::TSimpleData* CalcTest::AddWaterContent(TSite* site, TLayer* layer, const QString& value)
{
    group::TGroup* dataSet = WholeGroup();
    // The site has to be in the whole group for its data to count as belonging there; the check
    // keeps it from being added a second time.
    if (!dataSet->ContainsSite(site->GetId()))
        dataSet->AddSite(site->GetId());
    // The counter moves on with every call, so no two samples made by one fixture share a name.
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("T%1").arg(++samples_));
    sample->SetLayerId(layer->GetId());
    auto* test =
        dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1203")));
    if (!test)
        return nullptr;
    auto* row = static_cast<organize::TSimpleData*>(test->NewData());
    row->SetSampleId(sample->GetId());
    // Has to follow SetSampleId, because it takes its data from the sample assigned there.
    row->RefreshFromSample();
    const int32_t index = row->FindValueIndex(QStringLiteral("water_content"));
    // The cell is a copy, so the new text takes effect only when SetValue writes it back.
    quarn::TValiant cell = row->GetValue(index);
    cell.SetText(value);
    row->SetValue(index, cell);
    return row;
}

// Returns the first child of the root that is an element and passes over other kinds of node. The
// node belongs to the caller's document, which must be kept while the node is in use. Null means
// either a failed parse or no element.
quarn::TXmlNode* ParseElement(const QString& text, quarn::TXmlData& document)
{
    if (!document.Parse(text, quarn::XmlEncodingUtf8))
        return nullptr;
    quarn::TXmlNode* root = document.GetRoot();
    for (int i = 0; i < root->GetCount(); ++i)
        if (root->GetChild(i)->kind == quarn::XmlKindElement)
            return root->GetChild(i);
    return nullptr;
}

// Serializes the element from a document of its own, so the text holds this element and its
// descendants but none of its siblings.
QString ElementText(quarn::TXmlNode* element)
{
    quarn::TXmlData document;
    document.GetRoot()->AddTree(*element);
    QString text;
    int encoding = quarn::XmlEncodingUtf8;
    quarn::SerializeXmlToText(text, document, encoding, true);
    return text;
}

} // namespace calctest
