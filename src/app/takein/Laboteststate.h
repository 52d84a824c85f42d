#pragma once
// One sample of a soil-laboratory test list while the list is taken in: what
// the list says of it (number, depth range), the document sample it is bound
// to, and one item per general value and per test found for it, each with a
// state against the document and a take-in flag. The reader builds the
// records, the check dialog edits a copy of them and hands the kept samples
// back, the importer writes what they still select. Nothing of them is saved.
//
// Pointers are non-owning: the sample lives in the working document, the
// element in the importer's parsed list file. A copy copies the pointers.

#include "values/Numeric.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TSampleId;

namespace quarn {
class TXmlNode;
}

namespace takein {

// Item kinds: 1-6 general values, 7-16 tests.
enum : int32_t {
    LaboItemWetDensity = 1,
    LaboItemDryDensity = 2,
    LaboItemParticleDensity = 3,
    LaboItemWaterContent = 4,
    LaboItemVoidRatio = 5,
    LaboItemSaturation = 6,
    LaboItemParticleSize = 7,
    LaboItemConsistency = 8,
    LaboItemClassification = 9,
    LaboItemConsolidation = 10,
    LaboItemUnconfinedCompression = 11,
    LaboItemShear = 12,
    LaboItemCompaction = 13,
    LaboItemCbr = 14,
    LaboItemConeIndex = 15,
    LaboItemRoomPermeability = 16,
};

// Item states.
enum : int32_t {
    LaboStateNotCovered = 1, // "不明なデータ"
    LaboStateReadable = 2,   // "読み込み可"
    LaboStateExisting = 3,   // "既往データ有り"
    LaboStateInvalid = 4,    // "不正なデータ"
};

// General-test kinds: which tests receive the general values.
enum : int32_t {
    LaboGeneralNone = 0,
    LaboGeneralWetDensity = 1,      // "A1225", all six values
    LaboGeneralParticleDensity = 2, // "A1202"
    LaboGeneralWaterContent = 3,    // "A1203"
    LaboGeneralDensityAndWater = 4, // "A1202" and "A1203"
};

struct TLaboTestItemState {
    QString name;
    int32_t kind = 0;
    int32_t state = 0;
    bool takeIn = false;
    quarn::TXmlNode* element = nullptr;
    // The blocks that follow element for the same sample, in file order: a
    // list gives one block per specimen ("一軸圧縮" three times for three
    // specimens). Only blocks that carry a value are kept.
    std::vector<quarn::TXmlNode*> further;
};

class TLaboTestState {
public:
    TLaboTestState() = default;

    void SetSampleInfo(TSampleId* sample, const QString& number, const quarn::TDepth& top, const quarn::TDepth& bottom);
    // The take-in flag starts as (state == readable).
    void AddGeneralItem(const QString& name, int32_t kind, int32_t state, quarn::TXmlNode* element);
    void AddTestItem(const QString& name, int32_t kind, int32_t state, quarn::TXmlNode* element);
    // From the general items present: 1 with a wet density; else 4, 2 or 3
    // by particle density and water content; else 0.
    void DecideGeneralTest();

    int GetGeneralItemCount() const { return static_cast<int>(generalItems.size()); }
    TLaboTestItemState& GetGeneralItem(int index) { return generalItems[static_cast<size_t>(index)]; }
    const TLaboTestItemState& GetGeneralItem(int index) const { return generalItems[static_cast<size_t>(index)]; }
    int GetTestItemCount() const { return static_cast<int>(testItems.size()); }
    TLaboTestItemState& GetTestItem(int index) { return testItems[static_cast<size_t>(index)]; }
    const TLaboTestItemState& GetTestItem(int index) const { return testItems[static_cast<size_t>(index)]; }

    // The representative general item of a general test: type 1 the first
    // wet density, 2 the first particle density, 3 the first water content;
    // null for any other type or when there is none.
    TLaboTestItemState* FindGeneralItem(int32_t type);
    const TLaboTestItemState* FindGeneralItem(int32_t type) const;

    TSampleId* sample = nullptr;
    QString sampleNumber;
    quarn::TDepth topDepth;
    quarn::TDepth bottomDepth;
    int32_t generalTest = LaboGeneralNone;
    std::vector<TLaboTestItemState> generalItems;
    std::vector<TLaboTestItemState> testItems;
    // "一般" blocks after the one the general items come from that carry a
    // value; a sample has one value of each, so these are never written.
    std::vector<quarn::TXmlNode*> furtherGeneral;
    // Values of the sample that no test takes in, whatever is ticked: the
    // "その他" items, general values the general test does not write, and
    // elements the format does not know, each as its line of the take-in's
    // message without the sample number ("その他 細粒分含有率 Fc (%): 46.47").
    QStringList otherItems;
};

// The text the check dialog shows for a state ("不明なデータ" for any value
// outside 2-4).
QString LaboTestStateText(int32_t state);
// The line names of the general tests: "湿潤密度試験", "土粒子の密度試験",
// "含水比試験"; empty for another type.
QString LaboGeneralTestName(int32_t type);

} // namespace takein
