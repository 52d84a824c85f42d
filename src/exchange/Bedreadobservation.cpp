/*
 * Reads the colour, observation and observation frame line sections of a log body into their
 * vectors in context.records. Each group is walked once, its children are sorted into slots, and
 * the found flags then decide whether the local record is appended or dropped. The version selects
 * the colour layout and whether a missing observation text is reported.
 */
#include "exchange/Bedreadobservation.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmlelementreader.h"
#include "exchange/Bedreadcommon.h"
#include "exchange/Bedrecordwalk.h"

#include <utility>

namespace quarn {

// Version 110 delivers the colour text in 色調_状態, the others in 色調_色調名. Both paths end in
// readColors and fill the same vector.
bool ReadColorSection(TBedReadContext& context, TXmlElementReader& parent)
{
    if (context.Version() == 110)
        return ReadColorStateSection(context, parent);
    return ReadColorNameSection(context, parent);
}

namespace {

bool readColors(TBedReadContext& context, TXmlElementReader& parent, const QString& textChild, bool codeRequired)
{
    static const QString depthName = QStringLiteral("色調_下端深度");
    static const QString codeName = QStringLiteral("色調_コード");
    enum { Depth, Text, Code, Slots };
    // Only the addresses of the names are stored, so textChild must live until the loop is done.
    // The temporary strings passed by the two callers do, as they last until the call returns.
    const QString* const names[Slots] = {&depthName, &textChild, &codeName};
    TRecordChildNames<Slots> children(names);
    TSectionFrame frame(parent, QStringLiteral("色調"));
    ReserveOccurrences(frame, context.records.ColorTones);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TDepthTextObject record;
        bool found[Slots];
        // The code slot has no branch: its content is not read, and the walk merely notes in found
        // that the child was there.
        children.Walk(reader, found, [&](size_t slot) {
            if (slot == Depth)
                record.Depth = reader.GetDepth();
            else if (slot == Text)
                record.Text = reader.GetText();
        });
        // Depth, text and code are tested in this order, and the first gap names the reason for
        // the drop.
        if (!found[Depth]) {
            frame.Drop(depthName);
            continue;
        }
        if (!found[Text]) {
            frame.Drop(textChild);
            continue;
        }
        // Version 110 insists on the code although nothing keeps it.
        if (codeRequired && !found[Code]) {
            frame.Drop(codeName);
            continue;
        }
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
    const QString group = QStringLiteral("観察記事");
    const QString textChild = QStringLiteral("観察記事_記事");
    TSectionFrame frame(parent, group);
    ReserveOccurrences(frame, context.records.Observations);
    if (!frame.Next())
        return frame.Finish();
    const QString& topName = JoinedName(group, u"_上端深度");
    const QString& bottomName = JoinedName(group, u"_下端深度");
    enum { Top, Bottom, Text, Slots };
    const QString* const names[Slots] = {&topName, &bottomName, &textChild};
    TRecordChildNames<Slots> children(names);
    // Up to version 201 a missing text is reported, yet the record is still stored with the text
    // it was created with. A missing depth drops the group in every version.
    const bool textRequired = context.Version() <= 201;
    do {
        TXmlElementReader reader(frame.Current());
        TRangeDepthTextObject record;
        bool found[Slots];
        children.Walk(reader, found, [&](size_t slot) {
            // The bottom of the range goes into Depth and only the top has a field of its own, so
            // code that uses Depth gets the lower end.
            if (slot == Top)
                record.TopDepth = reader.GetDepth();
            else if (slot == Bottom)
                record.Depth = reader.GetDepth();
            else
                record.Text = reader.GetText();
        });
        // A group lacking both depths is dropped once, under the name of the top depth.
        if (!found[Top]) {
            frame.Drop(topName);
            continue;
        }
        if (!found[Bottom]) {
            frame.Drop(bottomName);
            continue;
        }
        if (!found[Text] && textRequired)
            ReportRequiredElement(textChild);
        reader.Close();
        context.records.Observations.push_back(std::move(record));
    } while (frame.Next());
    return frame.Finish();
}

bool ReadObservationFrameSection(TBedReadContext& context, TXmlElementReader& parent)
{
    static const QString depthName = QStringLiteral("観察記事枠線_下端深度");
    const QString* const names[1] = {&depthName};
    TRecordChildNames<1> children(names);
    TSectionFrame frame(parent, QStringLiteral("観察記事枠線"));
    ReserveOccurrences(frame, context.records.ObservationFrameLines);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TBasicDepthDataObject record;
        bool found[1];
        // With a single wanted name the slot is always the depth, so its number is ignored. A
        // frame line consists of nothing else, and without a depth there is no record to keep.
        children.Walk(reader, found, [&](size_t) { record.Depth = reader.GetDepth(); });
        if (!found[0]) {
            frame.Drop(depthName);
            continue;
        }
        reader.Close();
        context.records.ObservationFrameLines.push_back(std::move(record));
    }
    return frame.Finish();
}

} // namespace quarn
