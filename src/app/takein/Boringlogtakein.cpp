/*
 * Writes a boring log that has already been read into its site and then into the organized tests.
 * The site's own values and boundary lists go first and need no organize manager; the test records
 * follow and are passed over when there is none. Boundary lists are emptied or replaced rather
 * than extended, so taking a log in twice leaves one set. Whether a group counts as present is
 * decided by the placeholder checks, which the header's HasRecords picks by record type. The
 * answer to the layer-division question outlives the single call, so a caller has to reset it
 * before each take-in or the earlier answer is used again.
 */
#include "app/takein/Boringlogtakein.h"

#include "app/takein/Boringlogfile.h"
#include "app/takein/Insiturows.h"
#include "boringlog/Boringlog.h"
#include "dataio/Errorlist.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Originalmanager.h"
#include "document/Registryseam.h"
#include "document/Site.h"
#include "organize/Organizemanager.h"
#include "platform/Messageservice.h"

#include <algorithm>
#include <optional>

namespace takein {

namespace {

// The state of the layer-division question: while pending is true nothing has been asked and
// answerYes means nothing yet; afterwards answerYes holds for the following logs until the reset.
struct TLayerDivisionFlags {
    bool pending = true;
    bool answerYes = false;
};

// Hands out the one static instance by reference, so takeLayerDivision and
// ResetLayerDivisionQuestion change the same state.
TLayerDivisionFlags& layerFlags()
{
    static TLayerDivisionFlags flags;
    return flags;
}

bool hasDepth(const quarn::TDepth& depth)
{
    return !depth.IsNoValue();
}

bool isUnset(const quarn::TBasicNumeric& number)
{
    return number.IsNoValue();
}

// A count of a placeholder SPT group is either left without value or at the
// record's initial 0.
bool isUnsetCount(const quarn::TSInt& number)
{
    return number.IsNoValue() || number.GetRawValue() == 0;
}

// The water level of the records, in table order: records without depth,
// at the -99.99 m marker, or of a kind that means "no water" (kind codes
// ending in 1) are passed over; the first record noted as the initial level
// wins, else the first usable one.
quarn::TDepth chooseWaterLevel(const std::vector<quarn::TBoreholeWaterLevel>& records)
{
    // Compared as a raw integer, so the marker is matched exactly: -99.99 times 100000 is
    // -9999000.
    constexpr int32_t kMissingMarker = -9999000; // -99.99 m at five decimals
    const quarn::TBoreholeWaterLevel* first = nullptr;
    for (const quarn::TBoreholeWaterLevel& record : records) {
        if (IsPlaceholder(record) || !hasDepth(record.WaterLevel) ||
            record.WaterLevel.GetRawValue() == kMissingMarker)
            continue;
        // Only the last digit counts: 11 and 21 are both passed over, 12 is not. A record without
        // a kind code stays usable.
        if (!record.KindCode.IsNoValue() && record.KindCode.GetRawValue() % 10 == 1)
            continue;
        // Returns at once, even when an earlier usable record is already remembered: of an
        // unmarked level at 1.20 m followed by a marked one at 0.80 m, 0.80 m is taken.
        if (record.KindRemark.contains(QStringLiteral("初期水位")))
            return record.WaterLevel;
        if (!first)
            first = &record;
    }
    return first ? first->WaterLevel : quarn::TDepth();
}

// Sorts a code by the three digits after its first two, so codes starting with 52 and 53 are
// treated alike. For 522120000 the remainder is 2120000 and g is 212, which gives cray; 521230000
// gives 123 and so sand. The tests run upwards and each relies on the ones before it: 212 stands
// alone between silt (200 to 211) and fine_soil (213 to 399), and from 400 on the type is unknown.
ecRockSoilType typeOfSoilRange(int32_t code)
{
    const int32_t g = (code % 10000000) / 10000;
    if (g < 120)
        return ecRockSoilType::gravel;
    if (g < 200)
        return ecRockSoilType::sand;
    if (g <= 211)
        return ecRockSoilType::silt;
    if (g == 212)
        return ecRockSoilType::cray;
    if (g <= 399)
        return ecRockSoilType::fine_soil;
    return ecRockSoilType::unknown;
}

// Goes from ranges to single codes and back to ranges. The listed codes from 540111000 to
// 599100002 lie inside the range that the last check turns into unknown, so the switch has to come
// before that check. A code that nothing here catches, such as 999010001, ends as rock.
ecRockSoilType typeOfClassCode(int32_t code)
{
    if (code >= 500000000 && code <= 519999999)
        return ecRockSoilType::unknown;
    if (code >= 520000000 && code <= 539999999)
        return typeOfSoilRange(code);
    switch (code) {
    case 540111000:
    case 540112000:
    case 540131000:
    case 540140000:
        return ecRockSoilType::sand;
    case 540113000:
    case 540132000:
    case 540133000:
        return ecRockSoilType::gravel;
    case 540121000:
    case 599100002:
        return ecRockSoilType::cray;
    case 540122000:
        return ecRockSoilType::fine_soil;
    case 540123000:
    case 599100001:
        return ecRockSoilType::silt;
    case 999010002:
        return ecRockSoilType::hard_rock;
    case 999010003:
        return ecRockSoilType::semi_hard_rock;
    case 999010004:
    case 999010005:
        return ecRockSoilType::soft_rock;
    case 999020003:
    case 999040004:
        return ecRockSoilType::gravel;
    case 999020004:
    case 999040007:
    case 999040008:
    case 999040009:
    case 999040010:
        return ecRockSoilType::cray;
    case 999040002:
    case 999040005:
    case 999040006:
        return ecRockSoilType::sand;
    case 999040003:
        return ecRockSoilType::silt;
    default:
        break;
    }
    if (code >= 540000000 && code <= 599999999)
        return ecRockSoilType::unknown;
    return ecRockSoilType::rock;
}

// Keeps the log's record order, one boundary per record. The list is emptied first, so a log
// without such records leaves the site with none.
void takeRockSoils(const quarn::TBoringLog& log, TSite* site)
{
    site->ClearRockSoils();
    for (const quarn::TRockSoil& record : log.Records.RockSoils) {
        TRockSoilDepth boundary(site);
        boundary.SetName(record.Name);
        boundary.SetLowerDepth(record.Depth);
        RockSoilTypeFromClassCode(record, boundary);
        site->AddRockSoil(boundary);
    }
}

// The delivered number of a rock-class record is the code of an entry of
// the first judgement table, not its position.
void takeRockClasses(const quarn::TBoringLog& log, TSite* site)
{
    // Emptied before the early return: a log without rock classes, or without a judgement table to
    // read them by, removes what an earlier log put there.
    site->ClearRockClassifications();
    const auto& tables = log.Records.RockClassJudgements;
    if (!HasRecords(log.Records.RockClasses) || tables.empty())
        return;
    const quarn::TJudgementTable& table = tables.front();
    for (const quarn::TDepthIntObject& record : log.Records.RockClasses) {
        // A record needs both parts. HasRecords lets a group through when a record has only one of
        // them, so the check is repeated for each record.
        if (!hasDepth(record.Depth) || quarn::IsNoValue(record.Value))
            continue;
        // Rows without a code are never matched, and of two rows with the same code the first one
        // counts. A number that the table does not list gives no boundary.
        const auto entry = std::find_if(table.Rows.begin(), table.Rows.end(), [&](const quarn::TJudgementRow& row) {
            return !quarn::IsNoValue(row.Code) && row.Code == record.Value;
        });
        if (entry == table.Rows.end())
            continue;
        TRockClassificationDepth boundary(site);
        boundary.SetClassifications(entry->Symbol);
        boundary.SetLowerDepth(record.Depth);
        site->AddRockClassification(boundary);
    }
}

// Logs without geological units return before the question, so it stays pending for the first log
// that has some. When the answer is no, the site's present layer boundaries stay as they are.
void takeLayerDivision(TDataManager* document, const quarn::TBoringLog& log, TSite* site)
{
    if (!HasRecords(log.Records.StrataUnits))
        return;
    TLayerDivisionFlags& flags = layerFlags();
    if (flags.pending) {
        flags.pending = false;
        flags.answerYes = quarn::platform::messageService().askYesNo(LayerDivisionQuestion());
    }
    if (!flags.answerYes)
        return;
    // The units replace the site's boundaries; the site tells its samples
    // and tests, so samples take their new layers at once.
    site->SetLayerDepths(TakeDivisionAsLayers(document, log.Records.StrataUnits));
}

} // namespace

void ResetLayerDivisionQuestion()
{
    layerFlags() = TLayerDivisionFlags{};
}

QString LayerDivisionQuestion()
{
    return QStringLiteral("地層岩体区分を層区分して取り込みしますか?");
}

// A depth or a remark alone makes the record a real one, even with every count at 0; without them
// a single count above 0 in an interval or the total is enough.
bool IsPlaceholder(const quarn::TSPT& record)
{
    if (hasDepth(record.TopDepth) || hasDepth(record.Depth) || !record.Remark.isEmpty())
        return false;
    for (const quarn::TSIntPair& pair : record.Intervals) {
        if (!isUnsetCount(pair.First) || !isUnsetCount(pair.Second))
            return false;
    }
    return isUnsetCount(record.Total.First) && isUnsetCount(record.Total.Second);
}

// Both codes and numbers have to be unset: a control code of -1 is the empty state here, so a
// record that gives any other code counts as present even without depths.
bool IsPlaceholder(const quarn::TLugeon& record)
{
    return !hasDepth(record.TopDepth) && !hasDepth(record.Depth) && isUnset(record.TestNumber) &&
           record.PressureControlCode == -1 && record.PressureControl.isEmpty() && isUnset(record.LugeonValue) &&
           isUnset(record.CriticalPressure) && isUnset(record.PressureStart) && isUnset(record.InjectionStart) &&
           isUnset(record.HeadLossPipe) && isUnset(record.HeadLossPacker);
}

bool IsPlaceholder(const quarn::TPermeability& record)
{
    return !hasDepth(record.TopDepth) && !hasDepth(record.Depth) && record.TestCode == -1 &&
           record.TestMethod.isEmpty() && isUnset(record.Coefficient);
}

bool IsPlaceholder(const quarn::TPoreLoading& record)
{
    return !hasDepth(record.Depth) && record.MethodCode == -1 && record.Method.isEmpty() &&
           record.LoadingPattern.isEmpty() && isUnset(record.InitialPressure) && isUnset(record.YieldPressure) &&
           isUnset(record.DeformationModulus) && isUnset(record.SecantModulus) && isUnset(record.TangentModulus);
}

bool IsPlaceholder(const quarn::TPSWave& record)
{
    return !hasDepth(record.TopDepth) && !hasDepth(record.Depth) && record.ExcitationMethod.isEmpty() &&
           isUnset(record.Velocity);
}

bool IsPlaceholder(const quarn::TRangeDepthTextObject& record)
{
    return !hasDepth(record.TopDepth) && !hasDepth(record.Depth) && record.Text.isEmpty();
}

// Either a depth or a value makes the record count, so users of such records still have to check
// the part they need.
bool IsPlaceholder(const quarn::TDepthIntObject& record)
{
    return !hasDepth(record.Depth) && quarn::IsNoValue(record.Value);
}

bool IsPlaceholder(const quarn::TBoreholeWaterLevel& record)
{
    return !hasDepth(record.WaterLevel) && record.KindCode.IsNoValue() && record.KindRemark.isEmpty() &&
           record.MeasuredDate.isEmpty() && record.DrillingStateCode == -1 && record.DrillingState.isEmpty();
}

// Looks only at the first part of the record, and there at the first class entry, or at the second
// when the first has neither code 1 nor code 3. Further entries are not considered. The type is
// set in steps, so each early return leaves the right one behind: unknown until a filled entry is
// found, then rock, then what code 1 says.
void RockSoilTypeFromClassCode(const quarn::TRockSoil& record, TRockSoilDepth& boundary)
{
    boundary.SetType(ecRockSoilType::unknown);
    // The parts are read as they are: asking for part 0 of a record without
    // parts would append one.
    if (record.Rocks.empty() || record.Rocks.front().Classes.empty())
        return;
    const quarn::TRockSoilPart& part = record.Rocks.front();
    const quarn::TRockClass* entry = &part.Classes.front();
    const auto empty = [](const quarn::TRockClass& rockClass) {
        return quarn::IsNoValue(rockClass.GetCode(1)) && quarn::IsNoValue(rockClass.GetCode(3));
    };
    if (empty(*entry)) {
        if (part.Classes.size() == 1)
            return;
        entry = &part.Classes[1];
        if (empty(*entry))
            return;
    }
    boundary.SetType(ecRockSoilType::rock);
    const int32_t code = entry->GetCode(1);
    // An entry with only code 3 filled stays rock, since the type is worked out from code 1 alone.
    if (quarn::IsNoValue(code))
        return;
    boundary.SetType(typeOfClassCode(code));
}

std::vector<quarn::TDepthIntObject> TakeDivisionAsLayers(TDataManager* document,
                                                         const std::vector<quarn::TRangeDepthTextObject>& units)
{
    struct TPoint {
        quarn::TDepth depth;
        QString name;
    };
    std::vector<TPoint> points;
    for (const quarn::TRangeDepthTextObject& unit : units) {
        if (IsPlaceholder(unit))
            continue;
        // A unit end without depth places nothing.
        if (hasDepth(unit.TopDepth))
            points.push_back({unit.TopDepth, QString()});
        if (hasDepth(unit.Depth))
            points.push_back({unit.Depth, unit.Text});
    }
    // The sort is stable so that ends at one depth keep the delivered order, which decides whose
    // name wins when two units end there.
    std::stable_sort(points.begin(), points.end(), [](const TPoint& a, const TPoint& b) {
        return a.depth.GetRawValue() < b.depth.GetRawValue();
    });
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    // Can add a layer to the registry, so it is called only for a name that is really used: names
    // at depth 0 or above, or at a depth that already has its layer, create none. Without a
    // registry the boundaries keep their depths and get the no-value id.
    const auto layerIdOf = [&](const QString& name) -> int32_t {
        if (name.isEmpty() || !strata)
            return quarn::NoValueInt;
        TLayer* layer = strata->FindOrAddLayerByName(name);
        return layer ? layer->GetId() : quarn::NoValueInt;
    };
    std::vector<quarn::TDepthIntObject> boundaries;
    bool havePrevious = false;
    int32_t previous = 0;
    for (const TPoint& point : points) {
        const int32_t raw = point.depth.GetRawValue();
        if (havePrevious && raw == previous) {
            // When the lower unit comes first in the delivery, its nameless top makes the boundary
            // and the upper unit's bottom then fills in the layer. A layer already set is not
            // overwritten.
            if (!point.name.isEmpty() && !boundaries.empty() && quarn::IsNoValue(boundaries.back().Value))
                boundaries.back().Value = layerIdOf(point.name);
            continue;
        }
        // The top of the ground is no lower boundary of anything, so a unit starting at 0 adds
        // nothing there.
        if (raw <= 0)
            continue;
        quarn::TDepthIntObject boundary;
        boundary.Depth = point.depth;
        boundary.Value = layerIdOf(point.name);
        boundaries.push_back(boundary);
        havePrevious = true;
        previous = raw;
    }
    return boundaries;
}

bool TakeInBoringLog(TDataManager* document, quarn::TBoringLog& log, int32_t projectId, TSite* site)
{
    Q_UNUSED(projectId);
    if (!document || !site)
        return true;
    const quarn::TBoringInfo& info = log.Information;
    site->SetElevation(info.collar_elevation);
    // A missing angle is stored as the no-value number, which also replaces an angle an earlier
    // log gave.
    site->SetAngle(info.angle.IsNoValue() ? quarn::NoValueDouble : info.angle.GetValue());
    site->SetWaterLevel(chooseWaterLevel(log.Records.WaterLevels));
    takeRockSoils(log, site);
    takeLayerDivision(document, log, site);
    takeRockClasses(log, site);

    TOrganizeManager* tests = GetOrganizeManager(document);
    if (!tests)
        return true;
    const quarn::TBoringLogRecords& records = log.Records;
    // The log this one replaces, when the take-in replaced the site's
    // stored log: a record item the two give alike keeps what it holds.
    std::optional<quarn::TBoringLog> replaced;
    // (Most take-ins replace nothing: the boring is not looked up then.)
    if (const original::TBoring* boring =
            document->ReplacedAnyEntry() ? document->GetOriginalManager()->FindBoring(site->GetId()) : nullptr) {
        const QByteArray held = document->HeldBeforeTakeIn(boring->GetXmlEntry());
        // Holds back the messages of reading the old log: one that no longer reads is no failure
        // of this take-in, it only leaves nothing to compare with.
        quarn::TRefusalGathering quiet;
        // The log is created in place and filled by the reader, so a failed read has to drop it
        // again or a partly filled log would be compared.
        if (!held.isEmpty() && !ReadBoringLogBytes(boring->GetXmlEntry(), held, replaced.emplace()))
            replaced.reset();
    }
    // Points into replaced, which lives to the end of the function; null when nothing was replaced
    // or the held log did not read, and the row functions below then get null as well.
    const quarn::TBoringLog* before = replaced ? &*replaced : nullptr;
    // A log without SPT records still empties the site's records of a test
    // that exists; it creates no test.
    if (HasRecords(records.Spts)) {
        ReplaceSptRecords(tests->GetOrCreateTest(QStringLiteral("A1219")), site, log, before);
    } else if (organize::TBasicTest* spt = tests->GetTestByCode(QStringLiteral("A1219")).get()) {
        ReplaceSptRecords(spt, site, log, before);
    }
    if (HasRecords(records.PWaves) || HasRecords(records.SWaves))
        tests->GetOrCreateTest(QStringLiteral("B1122"));
    if (HasRecords(records.Lugeons))
        AddLugeonRows(tests->GetOrCreateTest(QStringLiteral("B1323")), site, records.Lugeons,
                      before ? &before->Records.Lugeons : nullptr);
    if (HasRecords(records.PoreLoadings))
        AddPoreLoadingRows(tests->GetOrCreateTest(QStringLiteral("B1531")), site, records.PoreLoadings,
                           before ? &before->Records.PoreLoadings : nullptr);
    if (HasRecords(records.Permeabilities))
        AddPermeabilityRows(tests->GetOrCreateTest(QStringLiteral("B1314")), site, records.Permeabilities,
                            before ? &before->Records.Permeabilities : nullptr);
    return true;
}

} // namespace takein
