/*
 * Describes the soil particle density test by a table of one value and hands that table to shared
 * helpers. Data keys, value formats, columns and the take-in of sheets all come from the same row,
 * so a change there reaches them together.
 */
#include "organize/Particledensitytest.h"

#include "organize/Basicdata.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 1> kKeys{{
    {u"土粒子の密度", u"density", 4, 3, 0, false, u"Mg/m^3", 2.5, 2.8, 0.1, false, ecValiantType::fix_float, 3, 0,
     nullptr, u"土粒子密度の平均値"},
}};

} // namespace

TParticleDensityTest::TParticleDensityTest()
    : TSimpleTest(QStringLiteral("particle_density_test"), QStringLiteral("土粒子の密度試験"), QStringLiteral("A1202"),
                  QStringLiteral("particle_density_data"), QStringLiteral("密度試験"))
{
}

// The base copies everything because this class has no fields; one added later must be copied
// here.
TParticleDensityTest::TParticleDensityTest(const TParticleDensityTest& source) : TSimpleTest(source) {}

TParticleDensityTest::~TParticleDensityTest() = default;

TSimpleTestTable TParticleDensityTest::Table()
{
    return kKeys;
}

bool TParticleDensityTest::BuildDataKeys()
{
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TParticleDensityTest::DefineValueFormats(TSimpleData* row)
{
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

// The registry calls this when a document is copied, so it must return this class.
std::shared_ptr<TBasicTest> TParticleDensityTest::Clone() const
{
    return std::make_shared<TParticleDensityTest>(*this);
}

bool TParticleDensityTest::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

bool TParticleDensityTest::TakeInRows(const TTakeInBrought& brought)
{
    return TakeInItemsOfTable(*this, kKeys, brought);
}

// Not initialized yet; the registry calls Initialize on what a factory returns.
std::shared_ptr<TBasicTest> CreateParticleDensityTest()
{
    return std::make_shared<TParticleDensityTest>();
}

} // namespace organize
