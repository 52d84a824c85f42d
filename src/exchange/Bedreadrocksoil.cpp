#include "exchange/Bedreadrocksoil.h"

#include "boringlog/Boringlog.h"
#include "boringlog/Rockcodeitems.h"
#include "boringlog/Rocknamedecompose.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "dataio/Xmlname.h"
#include "exchange/Bedreadcommon.h"
#include "exchange/Bedrecordwalk.h"
#include "exchange/Bedreadspt.h"

#include <utility>
#include <vector>

namespace quarn {

bool ReadRockSoilSection(TBedReadContext& context, TXmlElementReader& parent)
{
    // By range, so that an extended document of any version keeps its layers.
    const int32_t version = context.Version();
    if (version <= 110)
        return ReadGeologyClassSection(context, parent);
    if (version <= 210)
        return ReadSoilRockClassSection(context, parent);
    if (version <= 300)
        return ReadRockSoilClassSection(context, parent);
    return ReadEngineeringGeologySection(context, parent);
}

bool ShouldAppendLayer(const TBedReadContext& context, const TRockSoil& layer)
{
    const std::vector<TRockSoil>& table = context.records.RockSoils;
    if (!layer.Name.isEmpty() || table.empty())
        return true;
    return !table.back().Depth.Equals(layer.Depth);
}

namespace {

// The section's message when no layer was read at all.
bool finishLayers(TBedReadContext& context, TSectionFrame& frame, const QString& missingMessage)
{
    const bool result = frame.Finish();
    if (context.records.RockSoils.empty())
        AddErrorMessage(missingMessage);
    return result;
}

// When the codes do not convert, the name decides the layer's part.
bool decomposeName(TRockSoil& layer)
{
    TRockSoilPart part;
    TRockNameTokens report;
    if (!DecomposeRockSoilName(layer.Name, part, report))
        return false;
    layer.SetRock(part);
    return true;
}

} // namespace

bool ReadGeologyClassSection(TBedReadContext& context, TXmlElementReader& parent)
{
    TSectionFrame frame(parent, QStringLiteral("地質区分"));
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TRockSoil layer;
        if (!frame.Require(reader, QStringLiteral("地質区分_深度")))
            continue;
        layer.Depth = reader.GetDepth();
        if (!frame.Require(reader, QStringLiteral("地質区分_地質名称1")))
            continue;
        layer.Codes[0].Name = reader.GetText();
        if (!frame.Require(reader, QStringLiteral("地質区分_地質コード1")))
            continue;
        layer.Codes[0].Code = GetCodeValue(reader, 0);
        if (reader.FindChild(QStringLiteral("地質区分_地質名称2")))
            layer.Codes[1].Name = reader.GetText();
        if (reader.FindChild(QStringLiteral("地質区分_地質コード2")))
            layer.Codes[1].Code = GetCodeValue(reader, 0);
        reader.Close();
        if (!AnalyzeGeologyCodeItems(layer))
            decomposeName(layer);
        if (ShouldAppendLayer(context, layer))
            context.records.RockSoils.push_back(std::move(layer));
    }
    return finishLayers(context, frame, QStringLiteral("地質区分がありません"));
}

bool ReadSoilRockClassSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString g = QStringLiteral("土質岩種区分");
    const bool reportMissing = context.Version() == 200;
    // An optional child that version 200 requires.
    auto optional = [&](TXmlElementReader& reader, const QString& name) {
        const bool found = reader.FindChild(name);
        if (!found && reportMissing)
            ReportRequiredElement(name);
        return found;
    };
    // The name of the child once per section, not once per layer.
    const QString depthChild = JoinedName(g, u"_下端深度");
    TSectionFrame frame(parent, g);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TRockSoil layer;
        if (!frame.Require(reader, depthChild))
            continue;
        layer.Depth = reader.GetDepth();
        if (!frame.Require(reader, JoinedName(g, u"_土質岩種区分1")))
            continue;
        layer.Codes[0].Name = reader.GetText();
        if (optional(reader, JoinedName(g, u"_土質岩種記号1")))
            layer.Codes[0].Symbol = reader.GetText();
        if (!frame.Require(reader, JoinedName(g, u"_分類コード1")))
            continue;
        layer.Codes[0].Code = GetCodeValue(reader, 0);
        if (optional(reader, JoinedName(g, u"_土質岩種区分2")))
            layer.Codes[1].Name = reader.GetText();
        if (optional(reader, JoinedName(g, u"_土質岩種記号2")))
            layer.Codes[1].Symbol = reader.GetText();
        if (optional(reader, JoinedName(g, u"_分類コード2")))
            layer.Codes[1].Code = GetCodeValue(reader, 0);
        reader.Close();
        if (!AnalyzeSoilRockTypeCodeItems(layer) && decomposeName(layer))
            StoreSoilRockTypeCodeItems(layer, 82);
        if (ShouldAppendLayer(context, layer))
            context.records.RockSoils.push_back(std::move(layer));
    }
    return finishLayers(context, frame, QStringLiteral("土質岩種区分がありません"));
}

int32_t RockGroupKindFromCode(int32_t code)
{
    return CodeFromList(code, {1, 2, 3});
}

void CorrectMetamorphicRockCode(TRockSoil& layer)
{
    if (layer.Rocks.empty() || layer.Name.isEmpty() || layer.Rocks[0].Classes.empty())
        return;
    TRockClass& first = layer.Rocks[0].Classes[0];
    static const struct {
        int32_t delivered;
        const char16_t* name;
        int32_t corrected;
    } rows[] = {
        {312050000, u"石英片岩", 312150000},       {312060000, u"黒色片岩", 312160000},
        {312070000, u"緑色片岩", 312050000},       {312080000, u"角閃岩", 312060000},
        {312090000, u"エクロジャイト", 312070000}, {312100000, u"グラニュライト", 312080000},
        {312110000, u"石灰珪質岩", 312090000},     {312120000, u"大理石", 312110000},
        {312130000, u"珪岩", 312120000},           {312140000, u"蛇紋岩", 312130000},
        {312150000, u"スカルン", 312140000},
    };
    // Only the row of the delivered code is tried; the new code is not looked
    // up again.
    const int32_t delivered = first.MRock.GetRawValue();
    for (const auto& row : rows) {
        if (row.delivered != delivered)
            continue;
        if (layer.Name.contains(QString::fromUtf16(row.name)))
            first.MRock.SetRawValue(row.corrected);
        break;
    }
    if (first.Rock.GetRawValue() == 999010005 && layer.Name.contains(QStringLiteral("シーム")))
        first.Rock.SetRawValue(999020005);
}

namespace {

// The four codes of a rock in one walk over its children: a lookup per name
// would search them from the first one four times. Each code counts at its
// first occurrence, as such a lookup finds it; other children are ignored.
void readRockCodes(TXmlElementReader& code, const QString* const (&names)[4], TRockClass& rockClass)
{
    TSInt* const targets[4] = {&rockClass.Rock, &rockClass.Form, &rockClass.MRock, &rockClass.MForm};
    TRecordChildNames<4> children(names);
    bool found[4];
    children.Walk(code, found, [&](size_t slot) { *targets[slot] = GetCodeValue(code, 0); });
    RestartChildSearch(code);
}

} // namespace

bool ReadRockSoilCode(TBedReadContext&, TXmlElementReader& code, TRockClass& rockClass)
{
    static const QString rock = QStringLiteral("岩石土区分_岩石");
    static const QString form = QStringLiteral("岩石土区分_岩相");
    static const QString mrock = QStringLiteral("岩石土区分_変成岩岩石");
    static const QString mform = QStringLiteral("岩石土区分_変成岩岩相");
    static const QString* const names[4] = {&rock, &form, &mrock, &mform};
    readRockCodes(code, names, rockClass);
    return true;
}

bool ReadEngineeringRockSoilCode(TBedReadContext&, TXmlElementReader& code, TRockClass& rockClass)
{
    static const QString rock = QStringLiteral("工学的地質区分名現場土質名_岩石");
    static const QString form = QStringLiteral("工学的地質区分名現場土質名_岩相");
    static const QString mrock = QStringLiteral("工学的地質区分名現場土質名_変成岩岩石");
    static const QString mform = QStringLiteral("工学的地質区分名現場土質名_変成岩岩相");
    static const QString* const names[4] = {&rock, &form, &mrock, &mform};
    readRockCodes(code, names, rockClass);
    return true;
}

namespace {

using CodeReader = bool (*)(TBedReadContext&, TXmlElementReader&, TRockClass&);

// The two versions differ only in the prefix of their names. The group's
// children are walked once: its code at its first occurrence, every rock
// code in document order. The part is left untouched when the code is
// missing, so rock codes before the group code wait for it.
bool readRockGroup(TBedReadContext& context, TXmlElementReader& group, TRockSoilPart& part, TSectionFrame& rows,
                   const QString& codeName, const QString& rockSoilCode, CodeReader readCode)
{
    enum { Code, RockSoilCode, Slots };
    const QString* const names[Slots] = {&codeName, &rockSoilCode};
    TRecordChildNames<Slots> children(names, 1u << RockSoilCode);
    bool found[Slots];
    int32_t kindCode = 0;
    int count = 0;
    std::vector<TXmlNode*> early;
    auto addClass = [&](TXmlNode* node) {
        TXmlElementReader codeReader(node);
        TRockClass rockClass;
        readCode(context, codeReader, rockClass);
        codeReader.Close();
        // The first code replaces the part's initial empty class.
        if (count == 0 && !part.Classes.empty())
            part.Classes[0] = rockClass;
        else
            part.AddRockClass(rockClass);
        ++count;
    };
    bool codeFound = false;
    children.Walk(group, found, [&](size_t slot) {
        if (slot == Code) {
            kindCode = GetIntValue(group);
            codeFound = true;
            for (TXmlNode* node : early)
                addClass(node);
            early.clear();
        } else if (codeFound) {
            addClass(group.GetCurrent());
        } else {
            early.push_back(group.GetCurrent());
        }
    });
    if (!found[Code]) {
        rows.Drop(codeName);
        return false;
    }
    part.Kind = RockGroupKindFromCode(kindCode);
    RestartChildSearch(group);
    if (part.GetRockClassCount() == 1)
        part.Kind = 1;
    return true;
}

bool readLayers(TBedReadContext& context, TXmlElementReader& parent, const QString& g, const QString& nameChild,
                const QString& symbolChild, const QString& missingMessage, CodeReader readCode)
{
    // The names of the children once per section, not once per layer.
    const QString depthChild = JoinedName(g, u"_下端深度");
    const QString groupChild = JoinedName(g, u"_岩石群");
    const QString groupCodeChild = JoinedName(g, u"_岩石群コード");
    const QString rockSoilCodeChild = JoinedName(g, u"_岩石土コード");
    // Depth, name and symbol in one walk, each at its first occurrence;
    // the required ones are checked afterwards in the lookups' order.
    enum { Depth = 0, Name = 1, Symbol = 2, Slots = 3 };
    const QString* const wanted[Slots] = {&depthChild, &nameChild, &symbolChild};
    TRecordChildNames<Slots> children(wanted);
    TSectionFrame frame(parent, g);
    while (frame.Next()) {
        TXmlElementReader reader(frame.Current());
        TRockSoil layer;
        bool found[Slots];
        children.Walk(reader, found, [&](size_t s) {
            if (s == Depth)
                layer.Depth = reader.GetDepth();
            else if (s == Name)
                layer.Name = reader.GetText();
            else
                layer.Symbol = reader.GetText();
        });
        if (!found[Depth]) {
            frame.Drop(depthChild);
            continue;
        }
        if (!found[Name]) {
            frame.Drop(nameChild);
            continue;
        }
        RestartChildSearch(reader);
        // A rock group without its code is dropped alone; the layer stays.
        TSectionFrame groups(reader, groupChild, frame);
        while (groups.Next()) {
            TXmlElementReader groupReader(groups.Current());
            TRockSoilPart part;
            if (readRockGroup(context, groupReader, part, groups, groupCodeChild, rockSoilCodeChild, readCode))
                layer.AppendRock(std::move(part));
            groupReader.Close();
        }
        groups.Finish();
        reader.Close();
        if (!ShouldAppendLayer(context, layer))
            continue;
        CorrectMetamorphicRockCode(layer);
        layer.AnalyzeName();
        context.records.RockSoils.push_back(std::move(layer));
    }
    return finishLayers(context, frame, missingMessage);
}

} // namespace

bool ReadRockGroup(TBedReadContext& context, TXmlElementReader& group, TRockSoilPart& part, TSectionFrame& rows)
{
    const QString prefix = QStringLiteral("岩石土区分");
    return readRockGroup(context, group, part, rows, JoinedName(prefix, u"_岩石群コード"),
                         JoinedName(prefix, u"_岩石土コード"), ReadRockSoilCode);
}

bool ReadEngineeringRockGroup(TBedReadContext& context, TXmlElementReader& group, TRockSoilPart& part,
                              TSectionFrame& rows)
{
    const QString prefix = QStringLiteral("工学的地質区分名現場土質名");
    return readRockGroup(context, group, part, rows, JoinedName(prefix, u"_岩石群コード"),
                         JoinedName(prefix, u"_岩石土コード"), ReadEngineeringRockSoilCode);
}

bool ReadRockSoilClassSection(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString g = QStringLiteral("岩石土区分");
    // The message keeps the name of versions 200 to 210.
    return readLayers(context, parent, g, JoinedName(g, u"_岩石土名"), JoinedName(g, u"_岩石土記号"),
                      QStringLiteral("土質岩種区分がありません"), ReadRockSoilCode);
}

bool ReadEngineeringGeologySection(TBedReadContext& context, TXmlElementReader& parent)
{
    const QString g = QStringLiteral("工学的地質区分名現場土質名");
    return readLayers(context, parent, g, JoinedName(g, u"_工学的地質区分名現場土質名"), JoinedName(g, u"_工学的地質区分名現場土質名記号"),
                      g + u"がありません", ReadEngineeringRockSoilCode);
}

} // namespace quarn
