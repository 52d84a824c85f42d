#pragma once
// The settings sheet of a soil-property map figure's renderer: the pages
// "全般", "表示・罫線" (the columns) and "項目" (the quantities), each rebuilt
// when its tab is chosen, every accepted edit stored in the renderer, which
// then places its columns again. Also the value adapters of its choice and
// scale rows, and the slot of the particle-size colour window.
//
// Robustness: a scale below 1 and a line count outside 0 to 20 are refused
// (the layout divides by the one and draws the other); a settings model
// that lacks a column a page asks for shows the application-error message
// and leaves that group's rows out; the program goes on.

#include "graph/Quarngraphadapter.h"
#include "graph/editor/Graphsettingmanager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum ecSPTMaxN : int32_t;

namespace graph_ {

class TSoilPropertyMapGraph;
namespace soil_property_map_graph {
class TColumn;
class TColumnParam;
class TSymbolParam;
enum class ecColumnType : int32_t;
enum class ecUserLevel : int32_t;
enum class ecEngineerStyle : int32_t;
enum class ecParticleSizeType : int32_t;
enum class ecLiquidPlasticType : int32_t;
} // namespace soil_property_map_graph

// The particle-size colour window: edits the colours of the type in place
// and answers true when confirmed. Empty by default (false, list
// untouched); the diagram windows' library sets it at program start.
using TParticleSizeColorSetupRunner = std::function<bool(std::vector<int32_t>& colors, int32_t particleSizeType)>;
void SetParticleSizeColorSetupRunner(TParticleSizeColorSetupRunner runner);
bool RunParticleSizeColorSetup(std::vector<int32_t>& colors, int32_t particleSizeType);

// --- value adapters --------------------------------------------------------------

// A choice row over one stored setting: GetIndex maps the value to the
// shown choice, SetIndex stores the value of a chosen one (true).
class TMapChoiceIo : public quarn::graph::TBasicSelItemIo {
public:
    TMapChoiceIo(quarn::graph::TItemList items, std::function<int()> getIndex, std::function<void(int)> setIndex);
    ~TMapChoiceIo() override;
    int GetIndex() override;
    bool SetIndex(int index) override;

private:
    std::function<int()> getIndex_;
    std::function<void(int)> setIndex_;
};

using TUserLevelIo = TMapChoiceIo;
using TEngineerStyleIo = TMapChoiceIo;
using TParticleTypeIo = TMapChoiceIo;
using TSPTMaxNIo = TMapChoiceIo;
using TLiquidPlasticIo = TMapChoiceIo;
using TSymbolIo = TMapChoiceIo;

std::shared_ptr<TUserLevelIo> MakeUserLevelIo(soil_property_map_graph::ecUserLevel* setting,
                                              quarn::graph::TItemList items);
std::shared_ptr<TEngineerStyleIo> MakeEngineerStyleIo(soil_property_map_graph::ecEngineerStyle* setting);
std::shared_ptr<TParticleTypeIo> MakeParticleTypeIo(soil_property_map_graph::ecParticleSizeType* setting);
std::shared_ptr<TSPTMaxNIo> MakeSPTMaxNIo(ecSPTMaxN* setting);
std::shared_ptr<TLiquidPlasticIo> MakeLiquidPlasticIo(soil_property_map_graph::ecLiquidPlasticType* setting);
std::shared_ptr<TSymbolIo> MakeSymbolIo(soil_property_map_graph::TSymbolParam* setting, quarn::graph::TItemList items);

// The minimum or maximum of a column's scale as a number of the row's
// decimals; storing one recomputes the column's steps.
class TBasicColParamIo : public quarn::graph::TBasicFixFloatIo {
public:
    TBasicColParamIo(soil_property_map_graph::TColumn* column, soil_property_map_graph::TColumnParam* param,
                     uint16_t decimals);
    ~TBasicColParamIo() override;

protected:
    quarn::TFixFloat Number(int32_t raw) const;
    soil_property_map_graph::TColumn* column_;
    soil_property_map_graph::TColumnParam* param_;
};

class TColParamMinIo : public TBasicColParamIo {
public:
    using TBasicColParamIo::TBasicColParamIo;
    ~TColParamMinIo() override;
    quarn::TFixFloat GetValue() override;
    bool SetValue(const quarn::TFixFloat& value) override;
};

class TColParamMaxIo : public TBasicColParamIo {
public:
    using TBasicColParamIo::TBasicColParamIo;
    ~TColParamMaxIo() override;
    quarn::TFixFloat GetValue() override;
    bool SetValue(const quarn::TFixFloat& value) override;
};

// The first column with a quantity of the kind (first quantity first) and
// that quantity; false when there is none or the column's quantities both
// differ (the message is then shown).
bool FindColumnParam(TSoilPropertyMapGraph& graph, soil_property_map_graph::ecColumnType kind,
                     soil_property_map_graph::TColumn*& column, soil_property_map_graph::TColumnParam*& param);
std::shared_ptr<TColParamMinIo> MakeColParamMinIo(TSoilPropertyMapGraph& graph,
                                                  soil_property_map_graph::ecColumnType kind, int decimals);
std::shared_ptr<TColParamMaxIo> MakeColParamMaxIo(TSoilPropertyMapGraph& graph,
                                                  soil_property_map_graph::ecColumnType kind, int decimals);

// --- the editor ------------------------------------------------------------------

class TSoilPropertyMapGraphSettingManager : public quarn::graph::TBasicGraphSettingManager {
public:
    TSoilPropertyMapGraphSettingManager();
    ~TSoilPropertyMapGraphSettingManager() override;

    // After every stored edit: the columns placed again, then the owner told.
    void Changed(QObject* sender, int column, int row) override;
    // Attaching with a fit request changes nothing.
    bool FitGraphToImage() override { return true; }

    // 0 "全般", 1 "表示・罫線", 2 "項目"; any other value builds "全般".
    void ShowPage(int page);
    void RearrangeColumns();
    // 0 none shown, 1 the place right of the depth scale, 2 the right edge.
    int GetWaterLevelPlace();
    bool SetWaterLevelPlace(int choice);
    bool EditParticleSizeColors();
    // The first column whose first quantity is of the kind; null (with the
    // message shown) when there is none.
    soil_property_map_graph::TColumn* ColumnOfKind(soil_property_map_graph::ecColumnType kind);

    TSoilPropertyMapGraph* MapGraph() const;

private:
    void BuildGeneralPage();
    void BuildColumnPage();
    void BuildItemPage();
    void AddWidthRow(soil_property_map_graph::TColumn& column, quarn::graph::TColor color);
    void AddRuledRows(soil_property_map_graph::TColumn& column, const quarn::graph::TColor shades[3], bool lineCount);
    void AddScaleGroup(soil_property_map_graph::ecColumnType kind, int decimals, const quarn::graph::TColor shades[3]);
    void AddSymbolGroup(const QString& caption, soil_property_map_graph::TSymbolParam& symbol,
                        const quarn::graph::TColor shades[3], bool withShow);
    void AddLineGroup(const QString& caption, soil_property_map_graph::TSymbolParam& symbol,
                      const quarn::graph::TColor shades[3]);

    int pressure_decimals = 0;
};

} // namespace graph_
