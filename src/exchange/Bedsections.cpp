#include "exchange/Bedsections.h"

#include "boringlog/Boringlog.h"
#include "boringlog/Boringversion.h"
#include "boringlog/Rocksoil.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "dataio/Xmlname.h"
#include "exchange/Bedsectionreaders.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quarn {

namespace {

TLogSectionHooks* g_hooks = nullptr;

// Where each name stands among the children of the log body being read.
// Some fifty section walks run over the body, each looking for its own name
// among all the children; with the positions at hand a walk visits only its
// own occurrences. The readers do not change the tree; the hooks of the
// test seam may, so there is no index while they are installed. A walk
// still checks the body, its child count and every name it is led to.
//
// The index is two flat lists made in one pass, without an allocation per
// name: an open table of the names (each with its first and last position
// and its count) and, per child, the position of the next child of the same
// name. Most of the fifty names looked up are not in the body at all.
struct TBodyNameIndex {
    struct TSlot {
        const QString* name = nullptr; // of the name's first child; null: free
        uint32_t hash = 0;
        int first = -1;
        int last = -1;
        int count = 0;
    };

    const TXmlNode* body = nullptr;
    int count = 0;
    std::vector<TSlot> slots; // a power of two long, at most half used
    std::vector<int> nextSame; // per child; -1 after a name's last child

    const TSlot* Find(const QString& name) const;
};

// Equal names, equal hashes: the length with the first and the last four
// characters, where section names differ. The table compares the names
// themselves on a match.
uint32_t nameHash(const QString& name)
{
    const qsizetype n = name.size();
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    if (n >= 4) {
        std::memcpy(&head, name.constData(), sizeof head);
        std::memcpy(&tail, name.constData() + (n - 4), sizeof tail);
    } else if (n > 0) {
        std::memcpy(&head, name.constData(), static_cast<size_t>(n) * sizeof(QChar));
    }
    const std::uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ULL) ^ static_cast<std::uint64_t>(n)) * 0xFF51AFD7ED558CCDULL;
    return static_cast<uint32_t>(h >> 32);
}

const TBodyNameIndex::TSlot* TBodyNameIndex::Find(const QString& name) const
{
    if (slots.empty())
        return nullptr;
    const size_t mask = slots.size() - 1;
    const uint32_t hash = nameHash(name);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const TSlot& slot = slots[i];
        if (!slot.name)
            return nullptr;
        if (slot.hash == hash && XmlNamesEqual(*slot.name, name))
            return &slot;
    }
}

thread_local const TBodyNameIndex* t_bodyIndex = nullptr;

void buildBodyIndex(const TXmlNode& body, TBodyNameIndex& index)
{
    index.body = &body;
    index.count = body.GetCount();
    // Room for twice the runs of one name, a bound of the names that is
    // mostly far below the count of children.
    size_t runs = 0;
    const QString* previous = nullptr;
    for (int i = 0; i < index.count; ++i) {
        const QString& name = body.GetChild(i)->name;
        if (!previous || !XmlNamesEqual(name, *previous))
            ++runs;
        previous = &name;
    }
    size_t room = 16;
    while (room < runs * 2)
        room *= 2;
    index.slots.assign(room, TBodyNameIndex::TSlot());
    index.nextSame.assign(static_cast<size_t>(index.count), -1);
    const size_t mask = room - 1;
    TBodyNameIndex::TSlot* group = nullptr;
    for (int i = 0; i < index.count; ++i) {
        const QString& name = body.GetChild(i)->name;
        // Occurrences of a section stand together and share one name
        // buffer: most children join the group of the one before.
        if (!group || !XmlNamesEqual(name, *group->name)) {
            const uint32_t hash = nameHash(name);
            size_t at = hash & mask;
            while (index.slots[at].name && !(index.slots[at].hash == hash && XmlNamesEqual(*index.slots[at].name, name)))
                at = (at + 1) & mask;
            group = &index.slots[at];
            if (!group->name) {
                group->name = &name;
                group->hash = hash;
                group->first = i;
            }
        }
        if (group->last >= 0)
            index.nextSame[static_cast<size_t>(group->last)] = i;
        group->last = i;
        ++group->count;
    }
}

// Installs an index for one read of a log body and restores the one before.
class TBodyIndexScope {
public:
    explicit TBodyIndexScope(const TXmlNode* body) : previous_(t_bodyIndex)
    {
        if (body) {
            buildBodyIndex(*body, index_);
            t_bodyIndex = &index_;
        }
    }
    ~TBodyIndexScope() { t_bodyIndex = previous_; }
    TBodyIndexScope(const TBodyIndexScope&) = delete;
    TBodyIndexScope& operator=(const TBodyIndexScope&) = delete;

private:
    const TBodyNameIndex* previous_;
    TBodyNameIndex index_;
};

// Room for the records of a section, from the body's index: a record that a
// table outgrows is copied whole, and the layer and test records hold lists
// and texts of their own.
template <typename TRecord>
void reserveFor(const TBodyNameIndex* index, const QString& name, std::vector<TRecord>& table)
{
    // At most a few thousand at once, as for the other tables: a hostile
    // body of occurrences that are all dropped costs no room for them.
    if (const TBodyNameIndex::TSlot* found = index->Find(name))
        table.reserve(table.size() + static_cast<size_t>(std::min(found->count, 4096)));
}

bool always(int32_t, bool)
{
    return true;
}
bool only110(int32_t version, bool)
{
    return version == 110;
}
bool not110(int32_t version, bool)
{
    return version != 110;
}
bool not110Expanded(int32_t version, bool expanded)
{
    return version != 110 && expanded;
}
bool not110Plain(int32_t version, bool expanded)
{
    return version != 110 && !expanded;
}
bool from200(int32_t version, bool)
{
    return version > 199;
}
bool from200Expanded(int32_t version, bool expanded)
{
    return version > 199 && expanded;
}
bool from200Plain(int32_t version, bool expanded)
{
    return version > 199 && !expanded;
}
bool from400(int32_t version, bool)
{
    return version > 399;
}

// The four list readers take their list from the context.
bool readDrillingSpeeds(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadDrillingSpeedSection(context, parent, context.lists->drilling_speeds);
}
bool readCoreRecoveries(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadCoreRecoverySection(context, parent, context.lists->core_recoveries);
}
bool readMaxCoreLengths(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadMaxCoreLengthSection(context, parent, context.lists->max_core_lengths);
}
bool readRqds(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadRqdSection(context, parent, context.lists->rqds);
}

} // namespace

int32_t TBedReadContext::Version() const
{
    return version.number;
}

int32_t TBedReadContext::Agency() const
{
    return version.agency;
}

const std::vector<TLogSectionStep>& LogSectionSteps()
{
    static const std::vector<TLogSectionStep> steps = {
        {1, u"ReadRockSoilSection", always, ReadRockSoilSection},
        {2, u"ReadColorSection", always, ReadColorSection},
        {3, u"ReadObservationSection", always, ReadObservationSection},
        {4, u"ReadObservationFrameSection", always, ReadObservationFrameSection},
        {5, u"ReadSptSection", always, ReadSptSection},
        {6, u"ReadSptDetailSection", always, ReadSptDetailSection},
        {7, u"ReadLugeonSection", always, ReadLugeonSection},
        {8, u"ReadLugeonDetailSection", always, ReadLugeonDetailSection},
        {9, u"ReadDensityConsistencySection", always, ReadDensityConsistencySection},
        {10, u"ReadHardnessTableSection", always, ReadHardnessTableSection},
        {11, u"ReadHardnessSection", always, ReadHardnessSection},
        {12, u"ReadCoreShapeTableSection", always, ReadCoreShapeTableSection},
        {13, u"ReadCoreShapeSection", always, ReadCoreShapeSection},
        {14, u"ReadFractureTableSection", always, ReadFractureTableSection},
        {15, u"ReadFractureSection", always, ReadFractureSection},
        {16, u"ReadWeatheringTableSection", always, ReadWeatheringTableSection},
        {17, u"ReadWeatheringSection", always, ReadWeatheringSection},
        {18, u"ReadAlterationTableSection", always, ReadAlterationTableSection},
        {19, u"ReadAlterationSection", always, ReadAlterationSection},
        {20, u"ReadCrushingTableSection", always, ReadCrushingTableSection},
        {21, u"ReadCrushingSection", always, ReadCrushingSection},
        {22, u"ReadPoreLoadingSection", always, ReadPoreLoadingSection},
        {23, u"ReadPermeabilitySection", always, ReadPermeabilitySection},
        {24, u"ReadPWaveSection", always, ReadPWaveSection},
        {25, u"ReadSWaveSection", always, ReadSWaveSection},
        {26, u"ReadSiteTestSection", always, ReadSiteTestSection},
        {27, u"ReadSamplingSection", always, ReadSamplingSection},
        {28, u"SkipSoilTestResults", only110, SkipSoilTestResults},
        {29, u"ReadGroundClassSection", always, ReadGroundClassSection},
        {30, u"ReadGeologicalAgeSection", always, ReadGeologicalAgeSection},
        {31, u"ReadStratumSection", always, ReadStratumSection},
        {32, u"ReadWaterLevelSection", always, ReadWaterLevelSection},
        {33, u"ReadDrillingProgressSection", always, ReadDrillingProgressSection},
        {34, u"ReadPoreSizeSection110", only110, ReadPoreSizeSection110},
        {35, u"ReadPoreSizeSection", not110, ReadPoreSizeSection},
        {36, u"ReadDrillingCoreInfoSection", not110Expanded, ReadDrillingCoreInfoSection},
        {37, u"ReadDrillingSpeedSection", not110Plain, readDrillingSpeeds},
        {38, u"ReadTubeBitSection", not110, ReadTubeBitSection},
        {39, u"ReadPressingConditionSection", not110, ReadPressingConditionSection},
        {40, u"ReadRotationSection", not110, ReadRotationSection},
        {41, u"ReadWaterSupplySection", not110, ReadWaterSupplySection},
        {42, u"ReadFaultFractureSection", always, ReadFaultFractureSection},
        {43, u"ReadCoreLengthInfoSection", from200Expanded, ReadCoreLengthInfoSection},
        {44, u"ReadCoreRecoverySection", from200Plain, readCoreRecoveries},
        {45, u"ReadMaxCoreLengthSection", from200Plain, readMaxCoreLengths},
        {46, u"ReadRqdSection", from200Plain, readRqds},
        {47, u"ReadCoreMassSection", from400, ReadCoreMassSection},
        {48, u"ReadRockGradeTableSection", from200, ReadRockGradeTableSection},
        {49, u"ReadRockGradeSection", from200, ReadRockGradeSection},
        {50, u"ReadCasingPipeSection", from200, ReadCasingPipeSection},
        {51, u"ReadMeasuringInstrumentSection", from200, ReadMeasuringInstrumentSection},
        {52, u"ReadGroundwaterLoggingSection", from200, ReadGroundwaterLoggingSection},
        {53, u"ReadGroundwaterLoggingDetails", from200, ReadGroundwaterLoggingDetails},
        {54, u"ReadGroundwaterLoggingJudgementSection", from200, ReadGroundwaterLoggingJudgementSection},
        {55, u"ReadRemarkSection", from200, ReadRemarkSection},
        {56, u"ReadFreeInfoSection", always, ReadFreeInfoSection},
    };
    return steps;
}

bool ReadBoringLogSections(TXmlNode* body, TBoringLogRecords& records, TBoringVersion& version, bool expanded)
{
    TBedReadContext context(records, version, expanded);
    return ReadLogSectionsInOrder(context, body);
}

bool ReadLogSectionsInOrder(TBedReadContext& context, TXmlNode* body)
{
    TXmlElementReader bodyReader(body);
    const TBodyIndexScope bodyIndex(g_hooks ? nullptr : body);
    if (const TBodyNameIndex* index = t_bodyIndex; index && body && index->body == body) {
        reserveFor(index, QStringLiteral("標準貫入試験"), context.records.Spts);
        for (const QString& layers : {QStringLiteral("地質区分"), QStringLiteral("土質岩種区分"),
                                      QStringLiteral("岩石土区分"), QStringLiteral("工学的地質区分名現場土質名")})
            reserveFor(index, layers, context.records.RockSoils);
    }
    TLogSectionLists lists;
    TLogSectionLists* const previousLists = context.lists;
    context.lists = &lists;

    const int32_t version = context.Version();
    for (const TLogSectionStep& step : LogSectionSteps()) {
        if (!step.applies(version, context.expanded))
            continue;
        if (g_hooks)
            g_hooks->ReadSection(step, context, bodyReader);
        else
            step.read(context, bodyReader);
    }

    // Sorting comes first: the merges rebuild their tables sorted on their own.
    context.records.SortByDepth();
    if (!context.expanded) {
        if (g_hooks) {
            g_hooks->MergeCoreLengths(context, lists);
            g_hooks->MergeDrillingCoreInfo(context, lists);
        } else {
            MergeCoreLengthLists(context, lists.max_core_lengths, lists.rqds);
            MergeDrillingCoreInfoLists(context, lists.drilling_speeds, lists.core_recoveries);
        }
    }
    context.lists = previousLists;
    return bodyReader.Close();
}

void RestartChildSearch(TXmlElementReader& reader)
{
    reader.RestartSearch();
}

TSInt GetCodeValue(const TXmlElementReader& reader, int32_t mark)
{
    return TSInt(reader.GetInt(NoValueInt), mark);
}

bool ReadFreeInfoSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString name = QStringLiteral("フリー情報");
    while (parent.FindChild(name))
        context.records.FreeInformation.append(parent.GetText());
    RestartChildSearch(parent);
    return true;
}

TSectionFrame::TSectionFrame(TXmlElementReader& parent, const QString& name) : parent_(parent), name_(name) {}

TSectionFrame::TSectionFrame(TXmlElementReader& parent, const QString& name, TSectionFrame& section)
    : parent_(parent), name_(name), section_(&section)
{
}

bool TSectionFrame::Next()
{
    // The walk keeps its own place instead of the reader's cursor, so that
    // the reader of an occurrence may look its other children up between two
    // rows without sending the walk back to the first row.
    current_ = nullptr;
    const TXmlNode* node = parent_.GetNode();
    if (!node)
        return false;
    // Looked for once; the test stays here, without a call per step.
    if (!indexLooked_)
        lookIndex();
    // The index is the one of this body while its count stands.
    const TBodyNameIndex* const index = t_bodyIndex;
    if (indexed_ && index && index->body == node && node->GetCount() == indexedCount_) {
        while (nextPosition_ >= 0) {
            const int at = nextPosition_;
            TXmlNode* child = node->GetChild(at);
            if (!XmlNamesEqual(child->name, name_))
                break; // not the tree indexed: walk it as it is
            nextPosition_ = index->nextSame[static_cast<size_t>(at)];
            if (at < next_)
                continue;
            next_ = at + 1;
            current_ = child;
            return true;
        }
        if (nextPosition_ < 0) {
            next_ = indexedCount_;
            return false;
        }
    }
    indexed_ = false;
    while (next_ < node->GetCount()) {
        TXmlNode* child = node->GetChild(next_++);
        if (XmlNamesEqual(child->name, name_)) {
            current_ = child;
            return true;
        }
    }
    return false;
}

void TSectionFrame::lookIndex()
{
    if (indexLooked_)
        return;
    indexLooked_ = true;
    const TXmlNode* node = parent_.GetNode();
    const TBodyNameIndex* index = t_bodyIndex;
    if (node && index && index->body == node && index->count == node->GetCount()) {
        const TBodyNameIndex::TSlot* found = index->Find(name_);
        indexed_ = true;
        nextPosition_ = found ? found->first : -1;
        indexedCount_ = index->count;
        occurrences_ = found ? found->count : 0;
    }
}

int TSectionFrame::OccurrenceCount()
{
    if (!indexLooked_)
        lookIndex();
    return indexed_ && next_ == 0 ? occurrences_ : 0;
}

bool TSectionFrame::Require(TXmlElementReader& reader, const QString& childName)
{
    if (reader.ReadChild(childName))
        return true;
    Drop(childName);
    return false;
}

void TSectionFrame::Drop(const QString& childName)
{
    root().ok_ = false;
    ReportMissing(childName);
}

void TSectionFrame::ReportMissing(const QString& childName)
{
    TSectionFrame& top = root();
    if (top.reported_.contains(childName))
        return;
    top.reported_.insert(childName);
    parent_.ReportRequired(childName);
}

bool TSectionFrame::Finish()
{
    current_ = nullptr;
    RestartChildSearch(parent_);
    return Result();
}

TLogSectionHooks::~TLogSectionHooks() = default;

TLogSectionHooks* SetLogSectionHooks(TLogSectionHooks* hooks)
{
    TLogSectionHooks* const previous = g_hooks;
    g_hooks = hooks;
    return previous;
}

} // namespace quarn
