/*
 * Supplies the numbered kinds of diagram and the shared behaviour of diagrams and their figures.
 * Files store a kind by display name, so reading and writing both go through the kind table, while
 * new diagrams come from makers held in a program-wide map. A diagram reads its name and kind,
 * then its list of figures, which the concrete class builds through ReadObject. A figure filters
 * by data set, layers and sites, and a sample must pass all three.
 */
#include "diagram/Graphobjectdefine.h"

#include "dataio/Jsonitem.h"
#include "dataio/Xmldocument.h"
#include "diagram/Graphmanager.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"

#include <algorithm>
#include <map>

namespace {

// Program-wide and shared by all kind tables. As a static inside the function it exists from the
// first call, so makers can be registered while other static objects are still being set up.
std::map<int32_t, graph_::TDiagramMaker>& makers()
{
    static std::map<int32_t, graph_::TDiagramMaker> table;
    return table;
}

graph_::TDiagramWindowOpener& opener()
{
    static graph_::TDiagramWindowOpener slot;
    return slot;
}

graph_::TDiagramReleasedHook& releasedHook()
{
    static graph_::TDiagramReleasedHook slot;
    return slot;
}

// The kind table of the current document's registry, or one built here
// while the document holds none.
const TGraphKindTable& CurrentKinds()
{
    if (TGraphManager* manager = GetCurrentGraphManager())
        return manager->GetKindTable();
    static const TGraphKindTable built;
    return built;
}

int32_t KindOfName(const QString& text)
{
    int32_t kind = 0;
    if (!text.isEmpty())
        CurrentKinds().FindKindByName(text, kind);
    return kind;
}

// The result of the lookup can be ignored, as GetKindName fills in "未定義" for a number without a
// row. No built row bears that name, so a kind 9 saved this way comes back as 0.
QString NameOfKind(int32_t kind)
{
    QString name;
    CurrentKinds().GetKindName(kind, name);
    return name;
}

} // namespace

// ---------------------------------------------------------------------------

TGraphKindTable::TGraphKindTable()
{
    Build();
}

// The names are file format: a diagram stored under a name that is changed here would read as kind
// 0 and be skipped on load. The last argument only feeds GetDefinedKinds, which gives 3 to 8 for
// this table; it has no say in what CreateGraph makes.
void TGraphKindTable::Build()
{
    AddKind(1, QStringLiteral("分散図"), false);
    AddKind(2, QStringLiteral("深度分布図"), false);
    AddKind(3, QStringLiteral("粒径加積曲線"), true);
    AddKind(4, QStringLiteral("塑性図"), true);
    AddKind(5, QStringLiteral("土性図"), true);
    AddKind(6, QStringLiteral("土の状態図(鋭敏比)"), true);
    AddKind(7, QStringLiteral("e-logP曲線図"), true);
    AddKind(8, QStringLiteral("mv-P,cv-P曲線図"), true);
}

void TGraphKindTable::AddKind(int32_t kind, const QString& name, bool defined)
{
    kinds_.push_back(TGraphKind{kind, name, defined});
}

bool TGraphKindTable::FindKindByName(const QString& name, int32_t& kind) const
{
    kind = 0;
    for (const TGraphKind& row : kinds_) {
        if (row.name == name) {
            kind = row.kind;
            return true;
        }
    }
    return false;
}

bool TGraphKindTable::GetKindName(int32_t kind, QString& name) const
{
    name = QStringLiteral("未定義");
    for (const TGraphKind& row : kinds_) {
        if (row.kind == kind) {
            name = row.name;
            return true;
        }
    }
    return false;
}

int TGraphKindTable::GetDefinedKinds(std::vector<int32_t>& kinds) const
{
    kinds.clear();
    for (const TGraphKind& row : kinds_) {
        if (row.defined)
            kinds.push_back(row.kind);
    }
    return static_cast<int>(kinds.size());
}

std::shared_ptr<graph_::TDoBasicGraph> TGraphKindTable::CreateGraph(int32_t kind) const
{
    if (kind < 1 || kind > 6)
        return nullptr;
    auto found = makers().find(kind);
    if (found == makers().end() || !found->second)
        return nullptr;
    // A maker that throws made nothing; the caller sees an empty pointer.
    try {
        // Only std::exception and its descendants become null; anything else thrown passes to the
        // caller.
        return found->second();
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool TGraphKindTable::ShowDiagramWindow(QObject* owner, graph_::TDoBasicGraph* diagram) const
{
    if (!diagram || diagram->GetGraphType() < 1 || diagram->GetGraphType() > 6 || !opener())
        return false;
    return opener()(owner, diagram);
}

namespace graph_ {

void RegisterDiagramMaker(int32_t kind, TDiagramMaker maker)
{
    if (kind < 1 || kind > 6)
        return;
    if (maker)
        makers()[kind] = std::move(maker);
    else
        makers().erase(kind);
}

void ClearDiagramMakers()
{
    makers().clear();
}

void SetDiagramWindowOpener(TDiagramWindowOpener slot)
{
    opener() = std::move(slot);
}

void SetDiagramReleasedHook(TDiagramReleasedHook hook)
{
    releasedHook() = std::move(hook);
}

// The diagram is still whole during the call, but the pointer must not be kept past it: Release
// drops its own reference soon after.
void NotifyDiagramReleased(TDoBasicGraph* diagram)
{
    if (diagram && releasedHook())
        releasedHook()(diagram);
}

// ---------------------------------------------------------------------------

TDefinedGraphParam::~TDefinedGraphParam() = default;

// Succeeds whatever the object holds and ignores the demanded flag; a missing member or unreadable
// text leaves kind 0. The XML Load differs: there ResultWhenMissing judges missing text.
bool TDefinedGraphParam::LoadJson(quarn::TJsonObject* object, bool)
{
    kind_ = 0;
    QString text;
    if (object && HasJsonMember(object) && ReadJsonText(object, text))
        kind_ = KindOfName(text);
    return true;
}

bool TDefinedGraphParam::LoadJsonValue(quarn::TBasicJsonObject* value)
{
    kind_ = 0;
    QString text;
    if (value && ReadJsonTextValue(value, text))
        kind_ = KindOfName(text);
    return true;
}

bool TDefinedGraphParam::SaveJson(quarn::TJsonObject* object)
{
    return object && WriteJsonText(object, NameOfKind(kind_));
}

bool TDefinedGraphParam::SaveJsonValue(quarn::TBasicJsonArray* container)
{
    return container && WriteJsonTextValue(container, NameOfKind(kind_));
}

bool TDefinedGraphParam::Load(quarn::TXmlNode* parent, bool demanded)
{
    kind_ = 0;
    const QString* text = FindXmlText(parent);
    if (!text)
        return ResultWhenMissing(demanded);
    kind_ = KindOfName(*text);
    return true;
}

bool TDefinedGraphParam::LoadNode(quarn::TXmlNode* element)
{
    kind_ = 0;
    if (element && IsKeyOf(element))
        kind_ = KindOfName(element->text);
    return true;
}

bool TDefinedGraphParam::Save(quarn::TXmlNode* parent)
{
    return parent && WriteXmlText(parent, NameOfKind(kind_));
}

// ---------------------------------------------------------------------------

TDoBasicGraph::TDoBasicGraph(const QString& elementName, const QString& name, int32_t kind)
    : TBasicParamedData(elementName), name_(QStringLiteral("name"), name), kind_(QStringLiteral("graph_type"), kind)
{
}

TDoBasicGraph::TDoBasicGraph(const TDoBasicGraph& source)
    : TBasicParamedData(source), name_(source.name_), kind_(source.kind_)
{
}

TDoBasicGraph::~TDoBasicGraph() = default;

// The kind is read a second time here: LoadGraphFile has already used "graph_type" to choose the
// maker. Both lookups need tables with the same rows, or the number would not fit the class.
bool TDoBasicGraph::ReadXml(quarn::TXmlNode* element)
{
    return name_.Load(element, false) && kind_.Load(element, false);
}

bool TDoBasicGraph::WriteXml(quarn::TXmlNode* element)
{
    return name_.Save(element) && kind_.Save(element);
}

// The id is ignored: on kind 3 all figures reload, whether or not they refer to the removed item.
// A call with kind 1 does nothing.
void TDoBasicGraph::OnGroupChanged(int kind, int32_t)
{
    if (kind == 3)
        ReloadAll();
}

void TDoBasicGraph::OnSiteChanged(int kind, int32_t)
{
    if (kind == 3)
        ReloadAll();
}

void TDoBasicGraph::OnLayerChanged(int kind, int32_t)
{
    if (kind == 3)
        ReloadAll();
}

// ---------------------------------------------------------------------------

TDoBasicGraphObject::TDoBasicGraphObject(const QString& elementName, const QString& tag)
    : TBasicIdParamedData(elementName, tag), name(QStringLiteral("name"), QStringLiteral("図")),
      sheet_tab(QStringLiteral("sheet_tab"), QStringLiteral("図")), choose(QStringLiteral("choose"), false),
      draw_disable(QStringLiteral("draw_disable"), false), group(this, QStringLiteral("group")),
      layers(this, QStringLiteral("layers")), sites(this, QStringLiteral("sites"))
{
}

// The three references are built with this, not copied as they stand, so that they are tied to the
// new figure and not to the source.
TDoBasicGraphObject::TDoBasicGraphObject(const TDoBasicGraphObject& source)
    : TBasicIdParamedData(source), name(source.name), sheet_tab(source.sheet_tab), choose(source.choose),
      draw_disable(source.draw_disable), group(this, source.group), layers(this, source.layers),
      sites(this, source.sites)
{
}

TDoBasicGraphObject::~TDoBasicGraphObject() = default;

bool TDoBasicGraphObject::ReadXml(quarn::TXmlNode* element)
{
    return ReadFilterXml(element, true);
}

bool TDoBasicGraphObject::WriteXml(quarn::TXmlNode* element)
{
    return WriteFilterXml(element);
}

// Values go straight into the members, so a false result can leave a figure partly read, and the
// caller has to discard it. With required true an absent child still reaches Load, which leaves
// the verdict to the reference's own reader.
bool TDoBasicGraphObject::ReadFilterXml(quarn::TXmlNode* element, bool required)
{
    if (!element)
        return false;
    if (!name.Load(element, false) || !sheet_tab.Load(element, false) || !choose.Load(element, false) ||
        !draw_disable.Load(element, false))
        return false;
    const QString groupKey = group.GetKey();
    if (required || element->FindChild(groupKey)) {
        if (!group.Load(element))
            return false;
    }
    if (required || element->FindChild(layers.GetKey())) {
        if (!layers.Load(element))
            return false;
    }
    if (required || element->FindChild(sites.GetKey())) {
        if (!sites.Load(element))
            return false;
    }
    return true;
}

bool TDoBasicGraphObject::WriteFilterXml(quarn::TXmlNode* element)
{
    return element && name.Save(element) && sheet_tab.Save(element) && choose.Save(element) &&
           draw_disable.Save(element) && group.Save(element) && layers.Save(element) && sites.Save(element);
}

// Doubt lets the site through: a data set that is gone stops filtering rather than emptying the
// figure. Only a data set that is found and is not the whole one is asked for the site.
bool TDoBasicGraphObject::GroupAccepts(int32_t siteId)
{
    if (!group.IsSet())
        return true;
    TGroupManager* groups = GetCurrentGroupManager();
    if (!groups)
        return true;
    group::TGroup* found = groups->FindGroup(group.GetId());
    if (!found || found == groups->GetWholeGroup())
        return true;
    return found->ContainsSite(siteId);
}

// An empty layer or site list sets no limit. With layers 2 and 5 and no sites, a sample of layer 5
// passes at any site the data set admits, and one of layer 3 is refused.
bool TDoBasicGraphObject::AcceptSample(TSampleId* sample)
{
    if (!sample)
        return false;
    const int32_t siteId = sample->GetSiteId();
    if (!GroupAccepts(siteId))
        return false;
    if (layers.GetCount() > 0 && !layers.Contains(sample->GetLayerId()))
        return false;
    if (sites.GetCount() > 0 && !sites.Contains(siteId))
        return false;
    return true;
}

bool TDoBasicGraphObject::AcceptSampleId(int32_t sampleId)
{
    if (quarn::IsNoValue(sampleId))
        return false;
    TSampleIdManager* samples = GetCurrentSampleIdManager();
    TSampleId* sample = samples ? samples->FindSample(sampleId) : nullptr;
    return sample ? AcceptSample(sample) : false;
}

// There is no sample to ask for a layer, so the site works it out from the depth range. For that
// the site must be found first, and an unknown one is refused even when no filter is set.
bool TDoBasicGraphObject::AcceptDepthRange(int32_t siteId, const quarn::TDepth& top, const quarn::TDepth& bottom)
{
    TProjectSiteManager* siteManager = GetCurrentProjectSiteManager();
    TSite* site = siteManager ? siteManager->FindSite(siteId) : nullptr;
    if (!site)
        return false;
    if (!GroupAccepts(siteId))
        return false;
    if (layers.GetCount() > 0 && !layers.Contains(site->GetLayerIdForRange(top, bottom)))
        return false;
    if (sites.GetCount() > 0 && !sites.Contains(siteId))
        return false;
    return true;
}

// ---------------------------------------------------------------------------

TOBasicGraph::TOBasicGraph(const QString& elementName, const QString& name, int32_t kind)
    : TDoBasicGraph(elementName, name, kind)
{
}

// The clones get this as owner, so GetOwner leads to the copy. They are made while only the
// TOBasicGraph part exists, so a figure's Clone must not call on anything a derived diagram adds.
// A null clone is left out.
TOBasicGraph::TOBasicGraph(const TOBasicGraph& source) : TDoBasicGraph(source)
{
    for (const auto& object : source.objects_) {
        if (auto clone = std::dynamic_pointer_cast<TOBasicGraphObject>(object->Clone(this)))
            objects_.push_back(std::move(clone));
    }
}

TOBasicGraph::~TOBasicGraph() = default;

bool TOBasicGraph::ReadXml(quarn::TXmlNode* element)
{
    // A figure lost to a stored value that does not read fails the diagram,
    // so that the load skips the diagram and names it; a figure unreadable
    // for another reason is left out as before.
    const quarn::param::TStrictReading strict;
    if (!TDoBasicGraph::ReadXml(element))
        return false;
    ClearObjects();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("graph_objects"));
    // A missing list fails the diagram; an empty one gives a diagram without figures.
    if (!list)
        return false;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->kind != quarn::XmlKindElement)
            continue;
        // Example: if ReadObject gives null and the count went from 0 to 1, the diagram fails; if
        // it stayed at 0, that figure alone is skipped. A figure that was built is kept whatever
        // the count.
        const int damaged = strict.UnreadableCount();
        if (auto object = std::dynamic_pointer_cast<TOBasicGraphObject>(ReadObject(child)))
            objects_.push_back(std::move(object));
        else if (strict.UnreadableCount() > damaged)
            return false;
    }
    return true;
}

bool TOBasicGraph::WriteXml(quarn::TXmlNode* element)
{
    if (!TDoBasicGraph::WriteXml(element))
        return false;
    // Added even when there are no figures, since ReadXml refuses a diagram without this element.
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("graph_objects"));
    for (const auto& object : objects_) {
        if (!object->Save(list))
            return false;
    }
    return true;
}

void TOBasicGraph::RefreshAll()
{
    for (const auto& object : objects_)
        object->Refresh();
}

void TOBasicGraph::ReloadAll()
{
    for (const auto& object : objects_)
        object->Reload();
}

void TOBasicGraph::ClearObjects()
{
    objects_.clear();
}

// Does not set the figure's owner: that is fixed at construction, so the figure must have been
// made for this diagram.
void TOBasicGraph::AddObject(std::shared_ptr<TOBasicGraphObject> object)
{
    if (object)
        objects_.push_back(std::move(object));
}

void TOBasicGraph::InsertObject(int index, std::shared_ptr<TOBasicGraphObject> object)
{
    if (!object)
        return;
    // With 3 figures, index 7 becomes 3 and appends, -1 becomes 0, and 1 stays. DeleteObject, by
    // contrast, ignores an index out of range.
    const int at = std::clamp(index, 0, GetObjectCount());
    objects_.insert(objects_.begin() + at, std::move(object));
}

void TOBasicGraph::DeleteObject(int index)
{
    if (index < 0 || index >= GetObjectCount())
        return;
    objects_.erase(objects_.begin() + index);
}

// owner_ is null when the diagram is not a TOBasicGraph. It is a plain pointer, as the diagram
// holds its figures by shared pointer and an owning one back would form a cycle.
TOBasicGraphObject::TOBasicGraphObject(TDoBasicGraph* owner, const QString& elementName, const QString& tag)
    : TDoBasicGraphObject(elementName, tag), owner_(dynamic_cast<TOBasicGraph*>(owner))
{
}

TOBasicGraphObject::TOBasicGraphObject(TDoBasicGraph* owner, const TOBasicGraphObject& source)
    : TDoBasicGraphObject(source), owner_(dynamic_cast<TOBasicGraph*>(owner))
{
}

TOBasicGraphObject::~TOBasicGraphObject() = default;

} // namespace graph_
