/*
 * Connects the diagram kinds to the document layer: one factory makes the graph manager for a
 * document, and a table of makers creates diagrams by kind number.
 */
#include "diagram/Diagraminstall.h"

#include "diagram/Depthdiagramdata.h"
#include "diagram/Dispersiondiagramdata.h"
#include "diagram/Grainsizeadditioncurvedata.h"
#include "diagram/Graphmanager.h"
#include "diagram/Plasticitydiagramdata.h"
#include "diagram/Sensitivityratiodata.h"
#include "diagram/Soilpropertymapdata.h"
#include "document/Registryseam.h"

namespace graph_ {

void InstallDiagramFramework()
{
    SetGraphRegistryFactory([](TDataManager* document) -> std::shared_ptr<TGraphRegistry> {
        return std::make_shared<TGraphManager>(document);
    });
    // The kinds register their makers here (RegisterDiagramMaker), one line
    // each, as they land.
    RegisterDiagramMaker(1, TDispersionDiagram::Create);
    // The number is the key, not the position of the line. It must agree with the kind the diagram
    // gives its base class, which is 2 in the constructor of TDepthDiagram.
    RegisterDiagramMaker(2, TDepthDiagram::Create);
    RegisterDiagramMaker(4, TPlasticityDiagram::Create);
    RegisterDiagramMaker(3, CreateGrainSizeAdditionCurve);
    RegisterDiagramMaker(5, TSoilPropertyMap::Create);
    RegisterDiagramMaker(6, CreateSensitivityRatio);
}

} // namespace graph_
