#pragma once
// Delivered boring logs drawn as the soil-property map draws them: the
// layers of the log through the layer hatch builder over the shipped hatch
// set, and its standard penetration tests as an N-value graph.

#include "boringlog/Boringlog.h"
#include "boringlog/Boringtestrecords.h"
#include "boringlog/Hachcorrection.h"
#include "boringlog/draw/Borhachif.h"
#include "boringlog/draw/Drawsptgraph.h"
#include "foundation/Boringhachdata.h"

#include <QCoreApplication>
#include <QString>

namespace boringdrawtest {

inline QString shippedHatchSetPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/default.vrhach");
}

// The layers of the log into a 600-wide column at x 0; returns how many
// DrawLayer calls answered false.
inline int drawLayers(quarn::TDrawIF& draw, THachCorrection& correction, quarn::TBoringLog& log)
{
    quarn::draw::TBorHachIF builder;
    builder.SetDrawIF(&draw, &correction);
    builder.SetScale(1.4);
    builder.SetWidth(600);
    builder.SetCodeList({1, 3, 2, 4});
    builder.SetDepthDivisor(100);
    builder.SetColorFill(false);
    builder.SetSpreadWeathering(0);
    int refused = 0;
    quarn::TDepth top(0);
    for (quarn::TRockSoil& layer : log.Records.RockSoils) {
        if (!builder.DrawLayer(layer, top, layer.Depth, 0))
            ++refused;
        top = layer.Depth;
    }
    return refused;
}

// The N-value points of the log's tests, with their texts.
inline quarn::draw::TSPTGraphPoints sptPoints(quarn::TBoringLog& log, quarn::draw::TBasicDrawSPTGraph& graph)
{
    quarn::draw::TSPTGraphPoints points;
    for (const quarn::TSPT& r : log.Records.Spts) {
        quarn::draw::TSPTGraphPoint p;
        p.Blows = r.Total.First.GetRawValue();
        p.Length = r.Total.Second.GetRawValue();
        p.NValue = p.Length == 0 ? 0.0 : p.Blows * 300.0 / p.Length;
        p.N = static_cast<int32_t>(p.NValue);
        p.Depth = quarn::draw::SPTMiddleDepth(r);
        p.Label = graph.GetNText(r);
        points.push_back(p);
    }
    return points;
}

} // namespace boringdrawtest
