#include "organize/Standintest.h"

#include "dataio/Xmldocument.h"
#include "foundation/Idmanager.h"
#include "foundation/Referenceid.h"
#include "organize/Basicdata.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include <set>

namespace organize {

// An object that only holds one id of the kept entry, so that the id follows
// a renumbering like every other.
class TStandInTest::TKeptIdObject : public TBasicIdObject {
public:
    TKeptIdObject() = default;
    TKeptIdObject(const TKeptIdObject&) = default;
};

namespace {

bool isReferenceName(const QString& name)
{
    return name == u"ref_id" || name.endsWith(u"_id");
}

// Child positions from the root down to the node.
std::vector<int> pathOf(const quarn::TXmlNode* root, const quarn::TXmlNode* node)
{
    std::vector<int> path;
    while (node && node != root) {
        const quarn::TXmlNode* parent = node->GetParent();
        if (!parent)
            return {};
        int index = 0;
        while (index < parent->GetCount() && parent->GetChild(index) != node)
            ++index;
        path.insert(path.begin(), index);
        node = parent;
    }
    return path;
}

quarn::TXmlNode* nodeAt(quarn::TXmlNode* root, const std::vector<int>& path)
{
    quarn::TXmlNode* node = root;
    for (int index : path) {
        if (!node || index < 0 || index >= node->GetCount())
            return nullptr;
        node = node->GetChild(index);
    }
    return node;
}

bool isWithin(const quarn::TXmlNode* node, const quarn::TXmlNode* ancestor)
{
    for (; node; node = node->GetParent()) {
        if (node == ancestor)
            return true;
    }
    return false;
}

bool isCommonKey(const QString& key)
{
    static const QStringList common{QStringLiteral("site"),     QStringLiteral("sample_name"),
                                    QStringLiteral("st_depth"), QStringLiteral("ed_depth"),
                                    QStringLiteral("ct_depth"), QStringLiteral("reject"),
                                    QStringLiteral("comment")};
    return common.contains(key);
}

// The row as it writes itself, without its id, tag and references, which
// follow renumbering by themselves.
void appendFingerprint(const quarn::TXmlNode* node, QString& out)
{
    out += QString::number(node->kind) + u'<' + node->name + u'>' + node->text;
    for (int i = 0; i < node->GetCount(); ++i) {
        const quarn::TXmlNode* child = node->GetChild(i);
        if (child->name == u"id" || child->name == u"tag" || isReferenceName(child->name))
            continue;
        appendFingerprint(child, out);
    }
    out += u'/';
}

QString rowFingerprint(TSimpleData* row)
{
    quarn::TXmlNode holder;
    if (!row->Save(&holder) || holder.GetCount() == 0)
        return QString();
    QString out;
    appendFingerprint(holder.GetChild(0), out);
    return out;
}

QString childText(quarn::TXmlNode* element, const QString& name)
{
    quarn::TXmlNode* child = element->FindChild(name);
    return child ? child->text : QString();
}

// The value columns a stand-in carries of its own, ahead of the keys it
// learns from rows it reads: the take-in of boring logs fills them.
std::vector<TValueFormat> ownFormatsOf(const QString& code)
{
    const auto numeric = static_cast<int32_t>(quarn::ecValiantType::numeric);
    const auto text = static_cast<int32_t>(quarn::ecValiantType::text);
    const auto fixFloat = static_cast<int32_t>(quarn::ecValiantType::fix_float);
    if (code == u"A1219")
        return {{QStringLiteral("count"), numeric, 0, 0}, {QStringLiteral("length"), numeric, 0, 0}};
    if (code == u"B1323" || code == u"B1314")
        return {{QStringLiteral("source"), text, 0, 0}};
    if (code == u"B1531")
        return {{QStringLiteral("depth"), fixFloat, quarn::TDepth().GetDecimals(), 0}};
    return {};
}

} // namespace

TStandInTest::TStandInTest(const QString& key, const QString& name, const QString& code, ecTestType testType)
    : TSimpleTest(key, name, code, QString(key).replace(QStringLiteral("_test"), QString()) + QStringLiteral("_data"),
                  name)
{
    SetTestType(testType);
    formats_ = ownFormatsOf(code);
}

TStandInTest::TStandInTest(const TStandInTest& source) : TSimpleTest(source), formats_(source.formats_)
{
    if (!source.kept_)
        return;
    kept_ = std::make_unique<quarn::TXmlNode>();
    kept_->AssignTree(*source.kept_);
    // The same places in the copied tree; the copies of the ids' holders
    // share their ids.
    const auto here = [&](const quarn::TXmlNode* node) {
        return nodeAt(kept_.get(), pathOf(source.kept_.get(), node));
    };
    // The copied rows stand where their sources stand.
    for (const TRowBinding& binding : source.bindings_) {
        for (size_t i = 0; i < source.Rows().size() && i < Rows().size(); ++i) {
            if (source.Rows()[i].get() == binding.row)
                bindings_.push_back({Rows()[i].get(), here(binding.element), binding.written});
        }
    }
    for (const auto& [element, object] : source.objects_)
        objects_.emplace_back(here(element), std::make_unique<TKeptIdObject>(*object));
    for (const auto& [element, reference] : source.references_)
        references_.emplace_back(here(element), std::make_unique<TReferenceId>(this, *reference));
}

TStandInTest::~TStandInTest() = default;

std::shared_ptr<TBasicTest> TStandInTest::Clone() const
{
    return std::make_shared<TStandInTest>(*this);
}

bool TStandInTest::BuildDataKeys()
{
    BeginDataKeys();
    for (const TValueFormat& format : formats_)
        GetDataKeys().AddKey(format.key);
    EndDataKeys();
    return true;
}

bool TStandInTest::DefineValueFormats(TSimpleData* row)
{
    if (!row)
        return false;
    for (const TValueFormat& format : formats_)
        row->DefineValueFormat(format.key, format.kind, format.digits, format.secondDigits);
    return true;
}

void TStandInTest::LearnFormats(quarn::TXmlNode* element)
{
    formats_ = ownFormatsOf(GetCode());
    quarn::TXmlNode* data = element->FindChild(QStringLiteral("data"));
    if (!data)
        return;
    quarn::TXmlNode* firstRow = nullptr;
    for (int i = 0; i < data->GetCount() && !firstRow; ++i) {
        if (data->GetChild(i)->kind == quarn::XmlKindElement)
            firstRow = data->GetChild(i);
    }
    if (!firstRow)
        return;
    SetRowElementName(firstRow->name);
    quarn::TXmlNode* datas = firstRow->FindChild(QStringLiteral("datas"));
    if (!datas)
        return;
    std::set<QString> seen;
    for (const TValueFormat& own : formats_)
        seen.insert(own.key);
    for (int i = 0; i < datas->GetCount(); ++i) {
        quarn::TXmlNode* value = datas->GetChild(i);
        if (value->kind != quarn::XmlKindElement || isCommonKey(value->name) || !seen.insert(value->name).second)
            continue;
        TValueFormat format;
        format.key = value->name;
        format.kind = quarn::ValiantTypeFromName(childText(value, QStringLiteral("data_type")), 0);
        format.digits = quarn::TextToInt(childText(value, QStringLiteral("sub_decimals")), 1);
        format.secondDigits = quarn::TextToInt(childText(value, QStringLiteral("exp_digits")), 2);
        if (format.digits < 0 || format.digits > quarn::MaxFixDecimals)
            format.digits = 1;
        formats_.push_back(format);
    }
}

bool TStandInTest::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    LearnFormats(element);
    BuildDataKeys();
    // Copied before the base read, which may release the rows' elements.
    auto kept = std::make_unique<quarn::TXmlNode>();
    kept->AssignTree(*element);
    if (!TSimpleTest::ReadXml(element))
        return false;
    kept_ = std::move(kept);
    BindKeptIds();
    return true;
}

void TStandInTest::BindKeptIds()
{
    bindings_.clear();
    objects_.clear();
    references_.clear();
    // The rows read are the row elements whose id they bear, in order (a row
    // that could not be read was skipped).
    std::set<const quarn::TXmlNode*> rowIdElements;
    if (quarn::TXmlNode* data = kept_->FindChild(QStringLiteral("data"))) {
        std::vector<quarn::TXmlNode*> rowNodes;
        for (int i = 0; i < data->GetCount(); ++i) {
            quarn::TXmlNode* row = data->GetChild(i);
            if (row->kind == quarn::XmlKindElement && row->name == GetRowElementName())
                rowNodes.push_back(row);
        }
        const auto bind = [&](quarn::TXmlNode* row, size_t index) {
            bindings_.push_back({Rows()[index].get(), row, rowFingerprint(Rows()[index].get())});
            if (quarn::TXmlNode* id = row->FindChild(QStringLiteral("id")))
                rowIdElements.insert(id);
        };
        if (rowNodes.size() == Rows().size()) {
            // Every row element read: they pair by position, whatever ids
            // the registry gave the rows.
            for (size_t i = 0; i < rowNodes.size(); ++i)
                bind(rowNodes[i], i);
        } else {
            // Some did not read: the rows read are the elements whose id
            // they bear, in order.
            size_t next = 0;
            for (quarn::TXmlNode* row : rowNodes) {
                if (next >= Rows().size())
                    break;
                quarn::TXmlNode* id = row->FindChild(QStringLiteral("id"));
                if (id && TIdManager::StoredIdFromText(id->text) == Rows()[next]->GetId())
                    bind(row, next++);
            }
        }
    }
    TIdManager* ids = GetCurrentIdManager();
    if (!ids || !ids->IsLoading())
        return;
    // Every other id and reference of the entry, below its own id and tag.
    std::vector<quarn::TXmlNode*> pending;
    for (int i = kept_->GetCount() - 1; i >= 0; --i) {
        quarn::TXmlNode* child = kept_->GetChild(i);
        if (child->name != u"id" && child->name != u"tag")
            pending.push_back(child);
    }
    while (!pending.empty()) {
        quarn::TXmlNode* node = pending.back();
        pending.pop_back();
        if (node->kind != quarn::XmlKindElement)
            continue;
        if (node->name == u"id" && !rowIdElements.count(node)) {
            auto object = std::make_unique<TKeptIdObject>();
            object->SetId(ids->RegisterStoredId(object.get(), TIdManager::StoredIdFromText(node->text)));
            objects_.emplace_back(node, std::move(object));
        } else if (isReferenceName(node->name) && node->GetCount() == 0) {
            auto reference = std::make_unique<TReferenceId>(this, node->name);
            reference->ReadXml(node);
            references_.emplace_back(node, std::move(reference));
        }
        for (int i = node->GetCount() - 1; i >= 0; --i)
            pending.push_back(node->GetChild(i));
    }
}

void TStandInTest::DropBindingsUnder(const quarn::TXmlNode* removed)
{
    std::erase_if(objects_, [removed](const auto& entry) { return isWithin(entry.first, removed); });
    std::erase_if(references_, [removed](const auto& entry) { return isWithin(entry.first, removed); });
}

const TStandInTest::TRowBinding* TStandInTest::FindBinding(const quarn::TXmlNode* element) const
{
    for (const TRowBinding& binding : bindings_) {
        if (binding.element == element)
            return &binding;
    }
    return nullptr;
}

bool TStandInTest::WriteXml(quarn::TXmlNode* element)
{
    if (!kept_)
        return TSimpleTest::WriteXml(element);
    if (!element)
        return false;
    // The kept texts take the ids as they are now.
    for (const auto& [node, object] : objects_)
        node->text = quarn::IntToDisplayText(object->GetId());
    for (const auto& [node, reference] : references_)
        node->text = quarn::IntToDisplayText(reference->GetId());
    const auto liveRow = [this](const TSimpleData* bound) -> TSimpleData* {
        for (const auto& row : Rows()) {
            if (row.get() == bound)
                return row.get();
        }
        return nullptr;
    };
    std::set<const TSimpleData*> boundRows;
    for (const TRowBinding& binding : bindings_)
        boundRows.insert(binding.row);
    // Rows added since the entry was read follow its last row element.
    const auto writeAdded = [&](quarn::TXmlNode* data) {
        for (const auto& row : Rows()) {
            if (!boundRows.count(row.get()) && !row->Save(data))
                return false;
        }
        return true;
    };
    bool dataWritten = false;
    for (int i = 0; i < kept_->GetCount(); ++i) {
        const quarn::TXmlNode* child = kept_->GetChild(i);
        if (child->kind != quarn::XmlKindElement) {
            element->AddTree(*child);
            continue;
        }
        // The id and tag are written by the save itself.
        if (child->name == u"id" || child->name == u"tag")
            continue;
        if (child->name != u"data" || dataWritten) {
            element->AddTree(*child);
            continue;
        }
        dataWritten = true;
        quarn::TXmlNode* data = element->AddChild(QStringLiteral("data"));
        int lastRow = -1;
        for (int j = 0; j < child->GetCount(); ++j) {
            const quarn::TXmlNode* row = child->GetChild(j);
            if (row->kind == quarn::XmlKindElement && row->name == GetRowElementName())
                lastRow = j;
        }
        if (lastRow < 0 && !writeAdded(data))
            return false;
        for (int j = 0; j < child->GetCount(); ++j) {
            quarn::TXmlNode* row = child->GetChild(j);
            if (const TRowBinding* binding = FindBinding(row)) {
                TSimpleData* live = liveRow(binding->row);
                if (!live) {
                    // Removed since: its element goes with it.
                } else if (rowFingerprint(live) == binding->written) {
                    if (quarn::TXmlNode* id = row->FindChild(QStringLiteral("id")))
                        id->text = quarn::IntToDisplayText(live->GetId());
                    data->AddTree(*row);
                } else if (!live->Save(data)) {
                    return false;
                }
            } else {
                // Elements that did not read as rows stay as they were.
                data->AddTree(*row);
            }
            if (j == lastRow && !writeAdded(data))
                return false;
        }
    }
    if (!dataWritten && !writeAdded(element->AddChild(QStringLiteral("data"))))
        return false;
    return true;
}

void TStandInTest::DeleteDataOfSite(TSite* site)
{
    // The kept elements of the rows that go, found while the rows are there.
    std::set<const TSimpleData*> going;
    for (const auto& row : Rows()) {
        if (row->GetSite() == site)
            going.insert(row.get());
    }
    TSimpleTest::DeleteDataOfSite(site);
    if (!kept_)
        return;
    quarn::TXmlNode* data = kept_->FindChild(QStringLiteral("data"));
    std::vector<TRowBinding> kept;
    for (const TRowBinding& binding : bindings_) {
        if (!going.count(binding.row)) {
            kept.push_back(binding);
            continue;
        }
        DropBindingsUnder(binding.element);
        for (int i = 0; data && i < data->GetCount(); ++i) {
            if (data->GetChild(i) == binding.element) {
                data->DeleteChild(i);
                break;
            }
        }
    }
    bindings_ = std::move(kept);
}

} // namespace organize
