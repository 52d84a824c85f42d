/*
 * Fills one sample's record, picks the general test that its general items call for, and supplies
 * the texts for states and general tests. Items are appended in the order they arrive and a lookup
 * returns the first of its kind, so that order decides which one represents the sample.
 * DecideGeneralTest sees only the items present when it runs, so it has to follow the calls that
 * add them.
 */
#include "app/takein/Laboteststate.h"

namespace takein {

void TLaboTestState::SetSampleInfo(TSampleId* sampleId, const QString& number, const quarn::TDepth& top,
                                   const quarn::TDepth& bottom)
{
    sample = sampleId;
    sampleNumber = number;
    topDepth = top;
    bottomDepth = bottom;
}

void TLaboTestState::AddGeneralItem(const QString& name, int32_t kind, int32_t state, quarn::TXmlNode* element)
{
    // The values follow the member order of TLaboTestItemState: name, kind, state, takeIn,
    // element. The list of further blocks starts empty.
    generalItems.push_back({name, kind, state, state == LaboStateReadable, element});
}

void TLaboTestState::AddTestItem(const QString& name, int32_t kind, int32_t state, quarn::TXmlNode* element)
{
    testItems.push_back({name, kind, state, state == LaboStateReadable, element});
}

void TLaboTestState::DecideGeneralTest()
{
    bool wet = false;
    bool particle = false;
    bool water = false;
    for (const TLaboTestItemState& item : generalItems) {
        wet = wet || item.kind == LaboItemWetDensity;
        particle = particle || item.kind == LaboItemParticleDensity;
        water = water || item.kind == LaboItemWaterContent;
    }
    // Wet density wins whatever else is present: with wet density and water content the result is
    // 1, not 3. Dry density, void ratio or saturation alone give 0.
    if (wet)
        generalTest = LaboGeneralWetDensity;
    else if (particle && water)
        generalTest = LaboGeneralDensityAndWater;
    else if (particle)
        generalTest = LaboGeneralParticleDensity;
    else if (water)
        generalTest = LaboGeneralWaterContent;
    else
        generalTest = LaboGeneralNone;
}

const TLaboTestItemState* TLaboTestState::FindGeneralItem(int32_t type) const
{
    int32_t kind = 0;
    // type is a general-test number, not an item kind: type 3 looks for kind 4. Type 4 stands for
    // two tests at once and so gives null.
    switch (type) {
    case 1:
        kind = LaboItemWetDensity;
        break;
    case 2:
        kind = LaboItemParticleDensity;
        break;
    case 3:
        kind = LaboItemWaterContent;
        break;
    default:
        return nullptr;
    }
    for (const TLaboTestItemState& item : generalItems) {
        if (item.kind == kind)
            return &item;
    }
    return nullptr;
}

TLaboTestItemState* TLaboTestState::FindGeneralItem(int32_t type)
{
    return const_cast<TLaboTestItemState*>(static_cast<const TLaboTestState*>(this)->FindGeneralItem(type));
}

QString LaboTestStateText(int32_t state)
{
    switch (state) {
    case LaboStateReadable:
        return QStringLiteral("読み込み可");
    case LaboStateExisting:
        return QStringLiteral("既往データ有り");
    case LaboStateInvalid:
        return QStringLiteral("不正なデータ");
    default:
        return QStringLiteral("不明なデータ");
    }
}

QString LaboGeneralTestName(int32_t type)
{
    switch (type) {
    case 1:
        return QStringLiteral("湿潤密度試験");
    case 2:
        return QStringLiteral("土粒子の密度試験");
    case 3:
        return QStringLiteral("含水比試験");
    default:
        return QString();
    }
}

} // namespace takein
