#pragma once
// The plasticity chart (kind 4, "塑性図"): plasticity index against liquid
// limit. It is made only where the document holds both test-data items
// (Create gives nothing otherwise). Its figures ("plasticity_diagram", tag
// "塑性図") share their renderer with their copies and store it after
// "datas" as "plasticity_diagram_graph".

#include "diagram/Basicdiagramdata.h"
#include "diagram/Plasticitydiagramgraph.h"

#include <memory>

namespace quarn {
class TDrawIF;
}

namespace graph_ {

class TPlasticityDiagram : public TBasicDiagram {
public:
    TPlasticityDiagram();
    TPlasticityDiagram(const TPlasticityDiagram& source);
    ~TPlasticityDiagram() override;

    static std::shared_ptr<TDoBasicGraph> Create();
    // Binds the axes to the first liquid-limit and plasticity-index items of
    // the current document; false (nothing changed) without either.
    bool Initialize();

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraphObject> ReadObject(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraph> Clone() const override;
};

class TPlasticityDiagramObject : public TBasicDiagramObject {
public:
    explicit TPlasticityDiagramObject(TDoBasicGraph* owner);
    TPlasticityDiagramObject(TDoBasicGraph* owner, const TPlasticityDiagramObject& source);
    ~TPlasticityDiagramObject() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraphObject> Clone(TDoBasicGraph* owner) const override;
    quarn::graph::TBasicGraph* GetGraph() override { return graph_.get(); }
    TPlasticityDiagramGraph* GetPlasticityGraph() const { return graph_.get(); }

    // The whole figure in the chart window's order. False when the
    // interface is null.
    bool Draw(quarn::TDrawIF* drawIF);

private:
    std::shared_ptr<TPlasticityDiagramGraph> graph_;
};

} // namespace graph_
