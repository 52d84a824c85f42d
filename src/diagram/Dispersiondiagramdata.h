#pragma once
// The dispersion diagram (kind 1, "分散図"): one test property against
// another, one point per sample. Its figures ("dispersion_diagram", tag
// "分散図") hold a renderer shared with their copies, stored after "datas"
// as "dispersion_diagram_graph".

#include "diagram/Basicdiagramdata.h"
#include "diagram/Dispersiondiagramgraph.h"

#include <memory>

namespace quarn {
class TDrawIF;
}

namespace graph_ {

class TDispersionDiagram : public TBasicDiagram {
public:
    TDispersionDiagram();
    TDispersionDiagram(const TDispersionDiagram& source);
    ~TDispersionDiagram() override;

    static std::shared_ptr<TDoBasicGraph> Create();

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraphObject> ReadObject(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraph> Clone() const override;

    void SwapAxes();
};

class TDispersionDiagramObject : public TBasicDiagramObject {
public:
    explicit TDispersionDiagramObject(TDoBasicGraph* owner);
    TDispersionDiagramObject(TDoBasicGraph* owner, const TDispersionDiagramObject& source);
    ~TDispersionDiagramObject() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraphObject> Clone(TDoBasicGraph* owner) const override;
    quarn::graph::TBasicGraph* GetGraph() override { return graph_.get(); }
    TDispersionDiagramGraph* GetDispersionGraph() const { return graph_.get(); }

    void UpdateValueScales();
    static double UnitScale(const TDataAdapter& adapter, const QString& unit);
    void SwapAxes();
    // The whole figure in the windows' order: scales, legend of the enabled
    // points, layout, frame, the disabled points in grey when asked, the
    // enabled ones, the legend. False when the interface is null.
    bool Draw(quarn::TDrawIF* drawIF);

private:
    std::shared_ptr<TDispersionDiagramGraph> graph_;
};

// The body of one parameter group read into another, each keeping its key.
void SwapGroupSettings(quarn::param::TBasicObjectParam& a, quarn::param::TBasicObjectParam& b);

} // namespace graph_
