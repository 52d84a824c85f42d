/*
 * Implements the rows of organized tests: values addressed by position, references to sample, site
 * and layer, and the XML form. Rows hold ids only; lookups go through the current document's
 * managers each time, so a row can outlive what it names and then gets null. The base setters read
 * a value, change the copy and store it through the virtual SetValue, which is where a simple row
 * notes the change. A simple row's value list must first be built by RefreshFromSample; reading a
 * file then fills those slots by key, appending a set of slots for each further line.
 */
#include "organize/Basicdata.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "organize/Basictest.h"
#include "organize/Deliveredvalue.h"
#include "organize/Simpletest.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <string>

namespace organize {

namespace {

constexpr int32_t kNoValue = quarn::NoValueInt;
const QString kNoMultilines = QStringLiteral("no_multilines");
const QString kUnknownSite = QStringLiteral("(不明)");

// Null for the no-value id, without a current document and for an id the manager does not find, so
// callers need a single null test.
TSampleId* findSample(int32_t id)
{
    if (id == kNoValue)
        return nullptr;
    TSampleIdManager* samples = GetCurrentSampleIdManager();
    return samples ? samples->FindSample(id) : nullptr;
}

TSite* findSite(int32_t id)
{
    if (id == kNoValue)
        return nullptr;
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    return sites ? sites->FindSite(id) : nullptr;
}

// Layers hang off the document's strata registry rather than off a manager of their own, so both
// the document and its registry may be absent here.
TLayer* findLayer(int32_t id)
{
    if (id == kNoValue)
        return nullptr;
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    return strata ? strata->FindLayer(id) : nullptr;
}

// Without a site manager neither site comes before the other, so a sort then treats rows of
// different sites as equal.
bool siteBefore(int32_t a, int32_t b)
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    return sites && sites->IsSiteBefore(a, b);
}

// The stored integer of a value: 0 for a value without one.
int32_t storedInteger(const quarn::TValiant& value)
{
    // The raw integer is read only once the value has a kind; a value never given one counts as 0,
    // so an untouched reject cell reads as not rejected.
    return value.GetType() == static_cast<int32_t>(quarn::ecValiantType::unknown) ? 0 : value.GetRaw();
}

} // namespace

bool IsFilledValue(const QString& key, const quarn::TValiant& value)
{
    // The flag as the test's truth value reads it.
    if (key == u"reject")
        return value.GetType() != static_cast<int32_t>(quarn::ecValiantType::unknown) && value.GetRaw() != 0;
    // For the other keys only emptiness counts; their number is not compared with 0.
    return !value.IsEmpty();
}

bool TBasicData::HoldsValue(int) const
{
    return true;
}

// ---------------------------------------------------------------------------

TBasicData::TBasicData(const QString& elementName, const QString& tag)
    : TBasicIdParamedData(elementName, tag), userInput_(QStringLiteral("user_input"), true),
      siteId_(this, QStringLiteral("site_id")), testId_(this, QStringLiteral("test_id")),
      sampleId_(this, QStringLiteral("sample_id")), enabled_(QStringLiteral("enabled"), true),
      code_(QStringLiteral("code"), QString::number(kNoValue)), rowCount_(QStringLiteral("row_count"), 1)
{
}

// The references are built with this copy as their row instead of being copied plainly, so a later
// change of the copy's site calls its own OnSiteIdStored and not the source's. The current line
// and reject index carry over; the values generation starts again at 0.
TBasicData::TBasicData(const TBasicData& source)
    : TBasicIdParamedData(source), TBasicDocumentRow(), userInput_(source.userInput_), siteId_(this, source.siteId_),
      testId_(this, source.testId_), sampleId_(this, source.sampleId_), enabled_(source.enabled_), code_(source.code_),
      rowCount_(source.rowCount_), currentLine_(source.currentLine_), rejectValueIndex_(source.rejectValueIndex_)
{
}

TBasicData::~TBasicData() = default;

// The sample is given as both old and new, because the row stays with its sample and only its
// values moved. Const, with a mutable counter, so that const code can note a change too.
void TBasicData::NoteValuesChanged() const
{
    ++valuesGeneration_;
    test_data_changes::NoteRow(GetId(), sampleId_.GetId(), sampleId_.GetId());
}

void TBasicData::NoteSampleChanged(int32_t fromSample) const
{
    ++valuesGeneration_;
    test_data_changes::NoteRow(GetId(), fromSample, sampleId_.GetId());
}

// The note is made before anything can fail, since a read that stops halfway may already have
// altered the row. Loading ends at the first parameter that fails and nothing is rolled back, so a
// row whose read returned false mixes new and old parameters.
bool TBasicData::ReadXml(quarn::TXmlNode* element)
{
    // A row read again may be any row of any sample, under another id.
    ++valuesGeneration_;
    test_data_changes::NoteEverything();
    if (!element)
        return false;
    if (!userInput_.Load(element, false) || !siteId_.Load(element) || !testId_.Load(element) ||
        !sampleId_.Load(element) || !enabled_.Load(element, false) || !code_.Load(element, false) ||
        !rowCount_.Load(element, false))
        return false;
    // The current line is not stored, and one left from before could lie beyond the lines just
    // read.
    currentLine_ = 0;
    return true;
}

bool TBasicData::WriteXml(quarn::TXmlNode* element)
{
    return userInput_.Save(element) && siteId_.Save(element) && testId_.Save(element) && sampleId_.Save(element) &&
           enabled_.Save(element) && code_.Save(element) && rowCount_.Save(element);
}

// A stored count of 0 or below reads as 1, so a loop over the lines runs at least once.
int TBasicData::GetRowCount() const
{
    const int32_t count = rowCount_.GetValue();
    return count < 1 ? 1 : count;
}

void TBasicData::SetSampleId(int32_t id)
{
    // The old id has to be taken before SetId overwrites it: the test data is told of both the
    // sample the row leaves and the one it joins.
    const int32_t from = sampleId_.GetId();
    sampleId_.SetId(id);
    NoteSampleChanged(from);
    if (TSampleId* sample = findSample(id))
        siteId_.SetId(sample->GetSiteId());
}

// Keeps row and sample from naming different sites: with a sample of site 3, asking for site 5
// stores 3. The given id is stored only when the sample cannot be found.
void TBasicData::SetSiteId(int32_t id)
{
    if (TSampleId* sample = findSample(sampleId_.GetId()))
        siteId_.SetId(sample->GetSiteId());
    else
        siteId_.SetId(id);
}

// A row without a sample matches no particular layer, only the request for every layer.
bool TBasicData::IsOfLayer(int32_t layerId) const
{
    if (layerId == kNoValue)
        return true;
    TSampleId* sample = GetSample();
    return sample && sample->GetLayerId() == layerId;
}

int32_t TBasicData::GetSelectionLayerId() const
{
    TSampleId* sample = GetSample();
    return sample ? sample->GetLayerId() : kNoValue;
}

// Membership goes through the sample to its site. A row whose sample is missing is in no group,
// even if its own site id is set.
bool TBasicData::IsInGroup(group::TGroup* dataSet) const
{
    if (!dataSet)
        return true;
    TSampleId* sample = GetSample();
    if (!sample)
        return false;
    TSite* site = findSite(sample->GetSiteId());
    return site && dataSet->ContainsSite(site->GetId());
}

// Until a reject index is set the row counts as not rejected. The flag is read through GetValue,
// so a derived row's own value access decides what is found there.
bool TBasicData::IsRejected() const
{
    if (rejectValueIndex_ == kNoValue)
        return false;
    return storedInteger(GetValue(rejectValueIndex_)) != 0;
}

// The row follows its site's switch; when no site is found the flag stays as it was.
void TBasicData::UpdateEnabled()
{
    if (TSite* site = GetSite())
        enabled_ = site->IsEnabled();
}

TSampleId* TBasicData::GetSample() const
{
    return findSample(sampleId_.GetId());
}

TSite* TBasicData::GetSite() const
{
    // Once the sample is found its site decides, even when that lookup gives null. The row's own
    // site id serves only rows without a sample.
    if (TSampleId* sample = GetSample())
        return findSite(sample->GetSiteId());
    return findSite(siteId_.GetId());
}

TLayer* TBasicData::GetLayer() const
{
    if (TSampleId* sample = GetSample())
        return findLayer(sample->GetLayerId());
    return nullptr;
}

bool TBasicData::LessThan(const TBasicData& other, int valueIndex) const
{
    if (GetSiteId() == other.GetSiteId()) {
        const quarn::TDepth a = GetValue(valueIndex).ToDepth();
        const quarn::TDepth b = other.GetValue(valueIndex).ToDepth();
        // A missing depth sorts after a known one. Against a row at 2.50 m, a row without depth
        // gives false and the reverse gives true; two rows without depth give false both ways, so
        // a sort sees them as equal.
        if (a.IsNoValue() || b.IsNoValue())
            return !a.IsNoValue() && b.IsNoValue();
        return quarn::TFixFloat::Less(a, b);
    }
    return siteBefore(GetSiteId(), other.GetSiteId());
}

bool TBasicData::HasValues(int valueIndexA, int valueIndexB) const
{
    return !GetValue(valueIndexA).IsEmpty() && !GetValue(valueIndexB).IsEmpty();
}

// Works only for a row that has no existing sample but has a name. The sample is searched in the
// row's own site, so the site must be set before the call.
void TBasicData::LinkSample(int nameIndex, int topIndex, int bottomIndex)
{
    if (GetSample())
        return;
    const QString name = GetValueText(nameIndex);
    if (name.isEmpty())
        return;
    TSampleIdManager* samples = GetCurrentSampleIdManager();
    if (!samples)
        return;
    // Both depths are read before the link is made, so they are the row's own as typed.
    const quarn::TDepth rowTop = GetValue(topIndex).ToDepth();
    const quarn::TDepth rowBottom = GetValue(bottomIndex).ToDepth();
    TSampleId* sample = samples->FindSampleBySiteAndName(GetSiteId(), name);
    if (!sample) {
        sample = samples->AddSample(GetSiteId(), name);
        if (!sample)
            return;
        // A new sample takes its range from the row, so there is nothing to reconcile and only the
        // link remains to be set.
        sample->SetDepthRange(rowTop, rowBottom, kNoValue);
        SetSampleId(sample->GetId());
        return;
    }
    // The depths are reconciled: what only one side knows goes to the other.
    quarn::TDepth top = sample->GetStDepth();
    quarn::TDepth bottom = sample->GetEdDepth();
    // Fills gaps in one direction at a time and never settles a conflict. With a sample top of
    // 1.00 and an empty cell, the row gets 1.00; with no sample bottom and 1.80 in the row, the
    // local bottom becomes 1.80. Where both are known and differ, each keeps its own.
    const auto reconcile = [this](int index, quarn::TDepth& sampleDepth, const quarn::TDepth& rowDepth) {
        const quarn::TValiant current = GetValue(index);
        if (!sampleDepth.IsNoValue()) {
            if (current.IsEmpty()) {
                quarn::TValiant value = current;
                // A cell never typed in holds no kind that could take a depth.
                if (value.GetType() == static_cast<int32_t>(quarn::ecValiantType::unknown))
                    value = quarn::TValiant(static_cast<const quarn::TFixFloat&>(sampleDepth));
                else
                    value.SetFixFloat(sampleDepth);
                SetValue(index, value);
            }
        } else {
            sampleDepth = rowDepth;
        }
    };
    // Noted before reconcile runs, because it fills top and bottom in place; afterwards a depth
    // taken from the row could not be told from one the sample already had.
    const bool sampleHadTop = !top.IsNoValue();
    const bool sampleHadBottom = !bottom.IsNoValue();
    reconcile(topIndex, top, rowTop);
    reconcile(bottomIndex, bottom, rowBottom);
    if (!sampleHadTop || !sampleHadBottom)
        sample->SetDepthRange(top, bottom, kNoValue);
    // The row typed with the sample's name belongs to that sample: without
    // the link it stays out of the test data and of every selection.
    SetSampleId(sample->GetId());
}

// The value is fetched, changed and stored whole, so the text is parsed by the kind already at the
// index. SetText's outcome is not passed on; SetDeliveredText is the variant that reports a
// refusal.
void TBasicData::SetValueText(int valueIndex, const QString& text)
{
    quarn::TValiant value = GetValue(valueIndex);
    value.SetText(text);
    SetValue(valueIndex, value);
}

bool TBasicData::SetDeliveredText(int valueIndex, const QString& text)
{
    // The digits of the value replaced, which an earlier delivery may have
    // given, do not outlive it.
    quarn::TValiant value = DefinedValue(valueIndex);
    if (value.SetTextKeepingDigits(text, DeliveredDecimals(valueIndex))) {
        SetValue(valueIndex, value);
        return true;
    }
    // A text the kind refuses does to the value what it always did (a date
    // stays, a number empties).
    value = GetValue(valueIndex);
    // The second attempt starts from the value in place and stores the result even when the text
    // is refused, so the row ends with whatever that kind makes of a bad text.
    const bool read = value.SetTextKeepingDigits(text, DeliveredDecimals(valueIndex));
    SetValue(valueIndex, value);
    return read;
}

void TBasicData::SetDeliveredNumber(int valueIndex, double number, const QString& text)
{
    // The no-value real skips the text altogether and goes to SetNumber, which empties the value.
    if (!quarn::IsNoValueDouble(number)) {
        quarn::TValiant value = GetValue(valueIndex);
        // The reader's rules may have made another number of the text (none
        // of a -1): then the number is what the value takes. The two ways
        // from the text to a real may differ in the last bit.
        const double kept = value.SetTextKeepingDigits(text, DeliveredDecimals(valueIndex)) &&
                                    IsNumberKind(value.GetType()) && !value.IsEmpty()
                                ? value.ToDouble()
                                : quarn::NoValueDouble;
        // The tolerance is relative, so it scales with the numbers: around 156.7 a gap of about
        // 1.6e-10 still counts as the same number and the text's digits are kept. A text of "-1"
        // that the reader turned into another number fails here, and SetNumber stores the reader's
        // number instead. Two zeros pass, as 0 <= 0.
        if (!quarn::IsNoValueDouble(kept) &&
            std::fabs(kept - number) <= 1e-12 * std::max(std::fabs(kept), std::fabs(number))) {
            SetValue(valueIndex, value);
            return;
        }
    }
    SetNumber(valueIndex, number);
}

int TBasicData::DeliveredDecimals(int) const
{
    return 0;
}

// This base form knows no test definition, so digits left by an earlier delivery survive in the
// emptied value. TSimpleData overrides it to ask the owner test first.
quarn::TValiant TBasicData::DefinedValue(int valueIndex) const
{
    quarn::TValiant value = GetValue(valueIndex);
    value.SetNoValue();
    return value;
}

// The kind already at the index is kept, since the integer is set into a copy of the present
// value.
void TBasicData::SetBoolValue(int valueIndex, bool flag)
{
    quarn::TValiant value = GetValue(valueIndex);
    value.SetInt(flag ? 1 : 0);
    SetValue(valueIndex, value);
}

void TBasicData::SetNumber(int valueIndex, double number)
{
    quarn::TValiant value = GetValue(valueIndex);
    if (quarn::IsNoValueDouble(number))
        value.SetNoValue();
    else
        value.SetDouble(number);
    SetValue(valueIndex, value);
}

void TBasicData::SetComputedNumber(int valueIndex, double number)
{
    // Starting from the defined value rather than the present one is the whole difference from
    // SetNumber: digits a delivered text left there do not shape a computed result.
    quarn::TValiant value = DefinedValue(valueIndex);
    if (!quarn::IsNoValueDouble(number))
        value.SetDouble(number);
    SetValue(valueIndex, value);
}

void TBasicData::ResetValue(int valueIndex)
{
    SetValue(valueIndex, DefinedValue(valueIndex));
}

void TBasicData::SetIntValue(int valueIndex, int32_t number)
{
    quarn::TValiant value = GetValue(valueIndex);
    if (quarn::IsNoValue(number))
        value.SetNoValue();
    else
        value.SetInt(number);
    SetValue(valueIndex, value);
}

// ---------------------------------------------------------------------------

TSimpleData::TSimpleData(TBasicTest* owner, const QString& elementName, const QString& tag)
    : TBasicData(elementName, tag), owner_(owner)
{
}

// Copying the list in the same order keeps the copied reject index pointing at the same value, and
// further lines come along with the row count.
TSimpleData::TSimpleData(TBasicTest* owner, const TSimpleData& source)
    : TBasicData(source), owner_(owner), values_(source.values_)
{
}

TSimpleData::~TSimpleData() = default;

bool TSimpleData::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicData::ReadXml(element))
        return false;
    // Builds the slots the file's values are sorted into, so it must come after the base read,
    // which supplies the sample and site ids. It also sets the row count back to 1; the count
    // grows again below with each further line found, so the lines present decide it, not the
    // stored count.
    RefreshFromSample();
    quarn::TXmlNode* datas = element->FindChild(QStringLiteral("datas"));
    // A row without "datas" is still valid and keeps the defaults just built from its sample.
    if (!datas)
        return true;
    std::vector<TOValiantParam> loaded;
    loaded.reserve(static_cast<size_t>(datas->GetCount()));
    for (int i = 0; i < datas->GetCount(); ++i) {
        quarn::TXmlNode* child = datas->GetChild(i);
        if (!child || child->kind != quarn::XmlKindElement)
            continue;
        TOValiantParam value(child->name);
        if (value.LoadNode(child)) {
            loaded.push_back(value);
        } else if (owner_) {
            // One unreadable value costs that value, not the row.
            owner_->LoadWarnings().append(QStringLiteral("%1 の行 %2 の値「%3」を読み込めないため空にしました")
                                              .arg(owner_->GetElementName(), QString::number(GetId()), child->name));
        }
    }
    const QString firstLineKey = GetFirstLineKey();
    bool firstLineSeen = false;
    size_t searchStart = 0;
    // A row of many values (a compression test's lines) finds each value's
    // slot, the first of its key from searchStart on, in a table made once
    // per line instead of comparing every key before it.
    constexpr size_t kWalkedSlots = 32;
    QHash<QString, size_t> firstSlots;
    size_t slotsFrom = values_.size() + 1;
    for (const TOValiantParam& value : loaded) {
        if (value.GetKey() == firstLineKey) {
            if (!firstLineSeen) {
                firstLineSeen = true;
            } else {
                searchStart = values_.size();
                AddSubLine(false);
            }
        }
        if (values_.size() - searchStart <= kWalkedSlots) {
            for (size_t i = searchStart; i < values_.size(); ++i) {
                if (values_[i].GetKey() == value.GetKey()) {
                    // The first slot of the key takes the loaded entry whole. A key without a slot
                    // from searchStart on, such as one the test no longer defines, is passed over
                    // without a warning.
                    values_[i] = value;
                    break;
                }
            }
            continue;
        }
        // The table holds for one searchStart only; a new line makes its positions stale, so it is
        // rebuilt when the start has moved.
        if (slotsFrom != searchStart) {
            firstSlots.clear();
            // From the last, so that each key ends on its first slot.
            for (size_t i = values_.size(); i-- > searchStart;)
                firstSlots.insert(values_[i].GetKey(), i);
            slotsFrom = searchStart;
        }
        if (const auto slot = firstSlots.constFind(value.GetKey()); slot != firstSlots.constEnd())
            values_[*slot] = value;
    }
    // Earlier builds stored a delivered "0.0" of a result not determined as
    // a measurement; a row the user typed keeps what was typed.
    if (!IsUserInput())
        ForgetImpossibleZeros();
    return true;
}

void TSimpleData::ForgetImpossibleZeros()
{
    // Only a file of a form before such zeros were dropped at the take-in
    // can hold one: the rows of a later file are not walked at every open.
    const TDataManager* document = GetCurrentDataManager();
    // Without a current document the form is unknown and the walk is done.
    if (document && !document->IsStoredBefore(TProjectFormat::deliveredFractions))
        return;
    for (TOValiantParam& value : values_) {
        quarn::TValiant& stored = value.GetValue();
        // The key's look-up last: most values are not zeros.
        if (!stored.IsEmpty() && IsNumberKind(stored.GetType()) &&
            quarn::IsNoValueDouble(PositiveOrNone(stored.ToDouble())) && CannotBeZero(value.GetKey()))
            stored.SetNoValue();
    }
}

bool TSimpleData::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicData::WriteXml(element))
        return false;
    quarn::TXmlNode* datas = element->AddChild(QStringLiteral("datas"));
    if (!datas)
        return false;
    // The order of the children matters: ReadXml recognises a further line by the repeated
    // first-line key, so values must be written in list order.
    for (TOValiantParam& value : values_) {
        if (!value.Save(datas))
            return false;
    }
    return true;
}

quarn::TValiant TSimpleData::GetValue(int valueIndex) const
{
    if (GetSubLine() != 0 || valueIndex < 0 || valueIndex >= static_cast<int>(values_.size()))
        return quarn::TValiant();
    return values_[static_cast<size_t>(valueIndex)].GetValue();
}

QString TSimpleData::GetValueText(int valueIndex) const
{
    if (GetSubLine() != 0 || valueIndex < 0 || valueIndex >= static_cast<int>(values_.size()))
        return QString();
    return values_[static_cast<size_t>(valueIndex)].GetValue().Format();
}

QString TSimpleData::GetValueKey(int valueIndex) const
{
    if (GetSubLine() != 0 || valueIndex < 0 || valueIndex >= static_cast<int>(values_.size()))
        return QString();
    return values_[static_cast<size_t>(valueIndex)].GetKey();
}

int TSimpleData::GetValueCount() const
{
    return static_cast<int>(values_.size());
}

void TSimpleData::SetValue(int valueIndex, const quarn::TValiant& value)
{
    if (GetSubLine() != 0 || valueIndex < 0 || valueIndex >= static_cast<int>(values_.size()))
        return;
    values_[static_cast<size_t>(valueIndex)].SetValue(value);
    NoteValuesChanged();
}

bool TSimpleData::HoldsValue(int valueIndex) const
{
    return valueIndex >= 0 && valueIndex < GetValueCount();
}

void TSimpleData::AppendValue(const QString& key, const quarn::TValiant& value)
{
    values_.emplace_back(key).SetValue(value);
    NoteValuesChanged();
}

// Starts the list afresh: all values, further lines and typed entries are dropped, so call it only
// when they may go or will be filled in again, as ReadXml does. The order of the appends fixes the
// positions that columns and the reject index refer to.
void TSimpleData::RefreshFromSample()
{
    NoteValuesChanged();
    values_.clear();
    // Room for the values at once: a project's load refreshes every row.
    // The count of the test's last row when known, else room for the
    // common values and a few of the test's own.
    values_.reserve(owner_ && owner_->GetRowValueCount() ? owner_->GetRowValueCount() : 12);
    SetRowCount(1);
    TSampleId* sample = GetSample();
    // The sample's site comes first, the row's own site id only when there is no sample.
    TSite* site = sample ? findSite(sample->GetSiteId()) : findSite(GetSiteId());
    AppendValue(QStringLiteral("site"), quarn::TValiant(site ? site->GetName() : kUnknownSite));
    AppendValue(QStringLiteral("sample_name"), quarn::TValiant(sample ? sample->GetSampleName() : QString()));
    if (sample) {
        const quarn::TFixFloat top = sample->GetStDepth();
        const quarn::TFixFloat bottom = sample->GetEdDepth();
        const quarn::TFixFloat middle = quarn::TDepth::Middle(sample->GetStDepth(), sample->GetEdDepth());
        AppendValue(QStringLiteral("st_depth"), quarn::TValiant(top));
        AppendValue(QStringLiteral("ed_depth"), quarn::TValiant(bottom));
        AppendValue(QStringLiteral("ct_depth"), quarn::TValiant(middle));
    } else {
        // These depths get no kind, only their place in the list; LinkSample has to give them one
        // when it fills them from a sample.
        AppendValue(QStringLiteral("st_depth"), quarn::TValiant());
        AppendValue(QStringLiteral("ed_depth"), quarn::TValiant());
        AppendValue(QStringLiteral("ct_depth"), quarn::TValiant());
    }
    if (owner_)
        owner_->DefineValueFormats(this);
    // Taken just before the append, so the size is the index "reject" is about to get: five common
    // values and three of the test's own give 8.
    SetRejectValueIndex(static_cast<int32_t>(values_.size()));
    AppendValue(QStringLiteral("reject"), quarn::TValiant(int32_t{0}));
    AppendValue(QStringLiteral("comment"), quarn::TValiant(QString()));
    if (owner_)
        owner_->NoteRowValueCount(values_.size());
}

int32_t TSimpleData::FindValueIndex(const QString& key) const
{
    for (size_t i = 0; i < values_.size(); ++i) {
        if (values_[i].GetKey() == key)
            return static_cast<int32_t>(i);
    }
    return kNoValue;
}

void TSimpleData::SetSampleId(int32_t id)
{
    // The base call goes first, as it may move the row to the sample's site, whose name is then
    // shown. The sample name and depth values are left alone; RefreshFromSample renews those.
    TBasicData::SetSampleId(id);
    RefreshSiteValue();
}

void TSimpleData::SetSiteId(int32_t id)
{
    TBasicData::SetSiteId(id);
    RefreshSiteValue();
}

QString TSimpleData::GetFirstLineKey() const
{
    return kNoMultilines;
}

std::shared_ptr<TSimpleData> TSimpleData::Clone(TBasicTest* owner) const
{
    return std::make_shared<TSimpleData>(owner, *this);
}

// Empties the values of every line, whichever is current. Keys, kinds and the number of lines
// stay, so positions remain valid.
void TSimpleData::ClearValues()
{
    for (TOValiantParam& value : values_)
        value.GetValue().SetNoValue();
    NoteValuesChanged();
}

// A key is not checked for being there already: each call appends, which is how a further line
// gets its own set of the same keys. The digits matter to the fixed-decimal and exponent kinds
// only.
void TSimpleData::DefineValueFormat(const QString& key, int32_t valueKind, int digits, int secondDigits)
{
    const auto kind = static_cast<quarn::ecValiantType>(valueKind);
    if (valueKind == static_cast<int32_t>(quarn::ecValiantType::fix_float))
        AppendValue(key, quarn::TValiant(kind, digits));
    else if (valueKind == static_cast<int32_t>(quarn::ecValiantType::exp))
        AppendValue(key, quarn::TValiant(kind, digits, secondDigits));
    else
        AppendValue(key, quarn::TValiant(kind));
}

void TSimpleData::DefineValueFormat(const char16_t* staticKey, int32_t valueKind, int digits, int secondDigits)
{
    if (!staticKey) {
        DefineValueFormat(QString(), valueKind, digits, secondDigits);
        return;
    }
    const auto length = static_cast<qsizetype>(std::char_traits<char16_t>::length(staticKey));
    // The string refers to the caller's array without copying it. A key built in a temporary
    // buffer would leave the row pointing at freed memory and must go through the QString form.
    DefineValueFormat(QString::fromRawData(reinterpret_cast<const QChar*>(staticKey), length), valueKind, digits,
                      secondDigits);
}

void TSimpleData::AddSubLine(bool select)
{
    const int oldCount = GetRowCount();
    if (owner_)
        owner_->DefineValueFormats(this);
    SetRowCount(oldCount + 1);
    if (select)
        SetSubLine(oldCount);
}

// Finds the position through the owner's "site" column rather than assuming the first slot, and
// does nothing for a row whose list is not built yet. It writes to the list directly, so it works
// whatever line is current, and must note the change itself.
void TSimpleData::RefreshSiteValue()
{
    if (values_.empty() || !owner_)
        return;
    const int32_t column = owner_->FindColumn(QStringLiteral("site"));
    if (column == kNoValue)
        return;
    const int32_t index = owner_->GetColumn(column)->GetSourceIndex(0);
    if (index < 0 || index >= static_cast<int32_t>(values_.size()))
        return;
    TSite* site = GetSite();
    values_[static_cast<size_t>(index)].SetValue(quarn::TValiant(site ? site->GetName() : kUnknownSite));
    NoteValuesChanged();
}

// ---------------------------------------------------------------------------

TBasicSiteData::TBasicSiteData(const QString& elementName, const QString& tag)
    : TBasicData(elementName, tag), layerId_(this, QStringLiteral("layer_id")), stDepth_(QStringLiteral("st_depth")),
      edDepth_(QStringLiteral("ed_depth")), reject_(QStringLiteral("reject"), false),
      comment_(QStringLiteral("comment"), QString())
{
}

TBasicSiteData::TBasicSiteData(const TBasicSiteData& source)
    : TBasicData(source), layerId_(this, source.layerId_), stDepth_(source.stDepth_), edDepth_(source.edDepth_),
      reject_(source.reject_), comment_(source.comment_)
{
}

TBasicSiteData::~TBasicSiteData() = default;

// The base part is read first, and the first failure ends the chain with the later members unread.
bool TBasicSiteData::ReadXml(quarn::TXmlNode* element)
{
    return TBasicData::ReadXml(element) && layerId_.Load(element) && stDepth_.Load(element, false) &&
           edDepth_.Load(element, false) && reject_.Load(element, false) && comment_.Load(element, false);
}

bool TBasicSiteData::WriteXml(quarn::TXmlNode* element)
{
    return TBasicData::WriteXml(element) && layerId_.Save(element) && stDepth_.Save(element) &&
           edDepth_.Save(element) && reject_.Save(element) && comment_.Save(element);
}

bool TBasicSiteData::IsOfLayer(int32_t layerId) const
{
    return layerId == kNoValue || layerId_.GetId() == layerId;
}

// Unlike a sample's row, the stored site id alone decides; the site itself is not looked up.
bool TBasicSiteData::IsInGroup(group::TGroup* dataSet) const
{
    return !dataSet || dataSet->ContainsSite(GetSiteId());
}

bool TBasicSiteData::IsRejected() const
{
    return reject_.GetValue();
}

TLayer* TBasicSiteData::GetLayer() const
{
    return findLayer(layerId_.GetId());
}

// Ignores news of other sites. When the site can no longer be found the layer becomes the no-value
// id, which counts as a change if the row had one. The kind of change plays no part.
bool TBasicSiteData::OnSiteChanged(int, int32_t siteId)
{
    if (GetSiteId() != siteId)
        return false;
    TSite* site = findSite(siteId);
    const int32_t layer = site ? site->GetLayerIdForRange(GetStDepth(), GetEdDepth()) : kNoValue;
    if (layer == layerId_.GetId())
        return false;
    layerId_.SetId(layer);
    return true;
}

// Only the top depth counts within a site; rows with equal tops are not ordered further by their
// bottoms.
bool TBasicSiteData::IsBefore(const TBasicSiteData& a, const TBasicSiteData& b)
{
    if (a.GetSiteId() == b.GetSiteId())
        return quarn::TFixFloat::Less(a.GetStDepth(), b.GetStDepth());
    return siteBefore(a.GetSiteId(), b.GetSiteId());
}

quarn::TValiant TSimpleData::DefinedValue(int valueIndex) const
{
    // Gives null for a row without an owner as well as for an owner of another type; both then
    // fall back to the row's own value, emptied.
    const auto* test = dynamic_cast<const TSimpleTest*>(owner_);
    quarn::TValiant value;
    if (test && test->DefinedValueOf(GetValueKey(valueIndex), value))
        return value;
    return TBasicData::DefinedValue(valueIndex);
}

int TSimpleData::DeliveredDecimals(int valueIndex) const
{
    if (!owner_)
        return 0;
    // The first fixed-decimal column whose first source is this value decides. One showing 2
    // decimals gives 2; a negative setting is raised to 0 and one above MaxFixDecimals is cut to
    // it. A value shown by no such column asks for no minimum.
    for (int c = 0; c < owner_->GetColumnCount(); ++c) {
        TBasicColumnInfo* column = owner_->GetColumn(c);
        if (column && column->kind == ColumnFixFloat && column->GetSourceIndex(0) == valueIndex)
            return std::clamp<int>(column->decimals, 0, quarn::MaxFixDecimals);
    }
    return 0;
}

} // namespace organize
