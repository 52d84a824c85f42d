// Throughput of reading and writing XML: a take-in of a BORING folder parses
// thousands of delivered files, and every project save writes each archive
// entry through the writer. Target: a 60 kB delivered exchange file (the
// median of the public deliveries) decodes and parses in well under a
// millisecond on the reference machine, so a take-in of 5,000 files spends
// seconds, not minutes, in the XML layer.

#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"

#include <QBuffer>
#include <benchmark/benchmark.h>

namespace {

// A boring-log-like document of about `rows` layer rows in UTF-8.
QByteArray makeDelivery(int rows)
{
    quarn::TXmlData document(true);
    quarn::TXmlNode* root = document.GetRoot()->AddChild(QStringLiteral("ボーリング情報"));
    root->attributes.SetValue(QStringLiteral("DTD_version"), QStringLiteral("4.00"));
    quarn::TXmlNode* layers = root->AddChild(QStringLiteral("岩石土区分"));
    for (int i = 0; i < rows; ++i) {
        quarn::TXmlNode* row = layers->AddChild(QStringLiteral("岩石土区分_下端深度"));
        row->AddTextChild(QStringLiteral("岩石土区分_下端深度"), QString::number(i * 0.25, 'f', 2));
        row->AddTextChild(QStringLiteral("岩石土区分_岩石土名"), QStringLiteral("砂混じりシルト質粘土 &amp; 礫"));
        row->AddTextChild(QStringLiteral("岩石土区分_記事"), QStringLiteral("含水比 中位 N値 %1").arg(i % 50));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    quarn::SaveXmlToStream(buffer, document, quarn::XmlEncodingUtf8);
    return buffer.data();
}

void BM_LoadDetected(benchmark::State& state)
{
    const QByteArray bytes = makeDelivery(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        quarn::TXmlData document;
        benchmark::DoNotOptimize(quarn::LoadXmlFromStream(buffer, document, 0));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_LoadDetected)->Arg(300)->Arg(30000);

void BM_Serialize(benchmark::State& state)
{
    const QByteArray bytes = makeDelivery(static_cast<int>(state.range(0)));
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    quarn::TXmlData document;
    quarn::LoadXmlFromStream(in, document, 0);
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(quarn::SaveXmlToStream(out, document, quarn::XmlEncodingUtf8));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_Serialize)->Arg(300)->Arg(30000);

} // namespace
