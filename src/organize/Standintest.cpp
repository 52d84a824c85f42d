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

QString childText(quarn::TXmlNode* element, const QString& name)
{
    quarn::TXmlNode* child = element->FindChild(name);
    return child ? child->text : QString();
}

} // namespace

TStandInTest::TStandInTest(const QString& key, const QString& name, const QString& code, ecTestType testType)
    : TSimpleTest(key, name, code, QString(key).replace(QStringLiteral("_test"), QString()) + QStringLiteral("_data"),
                  name)
{
    SetTestType(testType);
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
    for (const quarn::TXmlNode* element : source.rowElements_)
        rowElements_.push_back(here(element));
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
    formats_.clear();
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
    if (!TSimpleTest::ReadXml(element))
        return false;
    kept_ = std::make_unique<quarn::TXmlNode>();
    kept_->AssignTree(*element);
    BindKeptIds();
    return true;
}

void TStandInTest::BindKeptIds()
{
    rowElements_.clear();
    objects_.clear();
    references_.clear();
    // The rows read are the row elements whose id they bear, in order (a row
    // that could not be read was skipped).
    std::set<const quarn::TXmlNode*> rowIdElements;
    if (quarn::TXmlNode* data = kept_->FindChild(QStringLiteral("data"))) {
        size_t next = 0;
        for (int i = 0; i < data->GetCount() && next < Rows().size(); ++i) {
            quarn::TXmlNode* row = data->GetChild(i);
            if (row->kind != quarn::XmlKindElement || row->name != GetRowElementName())
                continue;
            quarn::TXmlNode* id = row->FindChild(QStringLiteral("id"));
            if (id && TIdManager::StoredIdFromText(id->text) == Rows()[next]->GetId()) {
                rowElements_.push_back(row);
                rowIdElements.insert(id);
                ++next;
            }
        }
        if (next != Rows().size())
            rowElements_.clear();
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

bool TStandInTest::WriteXml(quarn::TXmlNode* element)
{
    if (!kept_)
        return TSimpleTest::WriteXml(element);
    if (!element)
        return false;
    // The kept texts take the ids as they are now.
    if (rowElements_.size() == Rows().size()) {
        for (size_t i = 0; i < rowElements_.size(); ++i) {
            if (quarn::TXmlNode* id = rowElements_[i]->FindChild(QStringLiteral("id")))
                id->text = quarn::IntToDisplayText(Rows()[i]->GetId());
        }
    }
    for (const auto& [node, object] : objects_)
        node->text = quarn::IntToDisplayText(object->GetId());
    for (const auto& [node, reference] : references_)
        node->text = quarn::IntToDisplayText(reference->GetId());
    for (int i = 0; i < kept_->GetCount(); ++i) {
        const quarn::TXmlNode* child = kept_->GetChild(i);
        // The id and tag are written by the save itself.
        if (child->kind == quarn::XmlKindElement && (child->name == u"id" || child->name == u"tag"))
            continue;
        element->AddTree(*child);
    }
    return true;
}

void TStandInTest::DeleteDataOfSite(TSite* site)
{
    // The kept elements of the rows that go, found while the rows are there.
    std::vector<quarn::TXmlNode*> removed;
    std::vector<quarn::TXmlNode*> keptRows;
    const bool paired = rowElements_.size() == Rows().size();
    for (size_t i = 0; i < Rows().size(); ++i) {
        const bool goes = Rows()[i]->GetSite() == site;
        if (paired)
            (goes ? removed : keptRows).push_back(rowElements_[i]);
    }
    TSimpleTest::DeleteDataOfSite(site);
    if (!kept_ || !paired)
        return;
    rowElements_ = std::move(keptRows);
    quarn::TXmlNode* data = kept_->FindChild(QStringLiteral("data"));
    for (quarn::TXmlNode* row : removed) {
        DropBindingsUnder(row);
        for (int i = 0; data && i < data->GetCount(); ++i) {
            if (data->GetChild(i) == row) {
                data->DeleteChild(i);
                break;
            }
        }
    }
}

} // namespace organize
