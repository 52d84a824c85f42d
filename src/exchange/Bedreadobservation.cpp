#include "exchange/Bedreadobservation.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"

#include <utility>

namespace quarn {

bool ReadColorSection(TBedReadContext& context, TXmlElementReader& parent)
{
    if (context.Version() == 110)
        return ReadColorStateSection(context, parent);
    return ReadColorNameSection(context, parent);
}

namespace {

bool readColors(TBedReadContext& context, TXmlElementReader& parent, const QString& textChild, bool codeRequired)
{
    TSectionFrame frame(parent, QStringLiteral("色調"));
    ReserveOccurrences(frame, context.records.ColorTones);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TDepthTextObject record;
        if (!frame.Require(reader, QStringLiteral("色調_下端深度")))
            continue;
        record.Depth = reader.GetDepth();
        if (!frame.Require(reader, textChild))
            continue;
        record.Text = reader.GetText();
        // Version 110 insists on the code although nothing keeps it.
        if (codeRequired && !frame.Require(reader, QStringLiteral("色調_コード")))
            continue;
        reader.Close();
        context.records.ColorTones.push_back(std::move(record));
    }
    return frame.Finish();
}

} // namespace

bool ReadColorStateSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return readColors(context, parent, QStringLiteral("色調_状態"), true);
}

bool ReadColorNameSection(TBedReadContext& context, TXmlElementReader& parent)
{
    return readColors(context, parent, QStringLiteral("色調_色調名"), false);
}

bool ReadObservationSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString textChild = QStringLiteral("観察記事_記事");
    TSectionFrame frame(parent, QStringLiteral("観察記事"));
    ReserveOccurrences(frame, context.records.Observations);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TRangeDepthTextObject record;
        if (!RequireDepthRange(frame, reader, QStringLiteral("観察記事"), record))
            continue;
        if (reader.FindChild(textChild))
            record.Text = reader.GetText();
        else if (context.Version() <= 201)
            ReportRequiredElement(textChild);
        reader.Close();
        context.records.Observations.push_back(std::move(record));
    }
    return frame.Finish();
}

bool ReadObservationFrameSection(TBedReadContext& context, TXmlElementReader& parent)
{
    TSectionFrame frame(parent, QStringLiteral("観察記事枠線"));
    ReserveOccurrences(frame, context.records.ObservationFrameLines);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TBasicDepthDataObject record;
        if (!frame.Require(reader, QStringLiteral("観察記事枠線_下端深度")))
            continue;
        record.Depth = reader.GetDepth();
        reader.Close();
        context.records.ObservationFrameLines.push_back(std::move(record));
    }
    return frame.Finish();
}

} // namespace quarn
