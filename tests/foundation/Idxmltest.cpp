#include "Idfixture.h"
#include "Qtprint.h"
#include "Treetext.h"

#include "common/Testsupport.h"
#include "foundation/Objectparam.h"
#include "platform/Messageservice.h"

#include <gtest/gtest.h>

using namespace idtest;
using namespace quarn;

namespace {

// A site-like object: id, tag, a name and a reference to its project.
class Site : public TBasicIdParamedData {
public:
    Site() : TBasicIdParamedData(u"site"_qs), name(u"name"_qs, QString()), project(this, u"project_id"_qs) {}
    bool ReadXml(TXmlNode* e) override { return name.Load(e, false) && (project.Load(e) || true); }
    bool WriteXml(TXmlNode* e) override { return name.Save(e) && project.Save(e); }
    param::TParam<QString> name;
    TReferenceId project;
};

// An element without id: a layer boundary with its depth.
class Boundary : public TBasicParamedData {
public:
    Boundary() : TBasicParamedData(u"layer_depth"_qs), depth(u"depth"_qs) {}
    bool ReadXml(TXmlNode* e) override { return depth.Load(e, true); }
    bool WriteXml(TXmlNode* e) override { return depth.Save(e); }
    param::TDepthParam depth;
};

struct Doc {
    TXmlData data;
    TXmlNode* parent = data.GetRoot()->AddChild(u"root"_qs);
};

TXmlNode* siteElement(TXmlNode* parent, const QString& id, const QString& project, bool withTag = true)
{
    TXmlNode* e = parent->AddChild(u"site"_qs);
    if (!id.isNull())
        e->AddTextChild(u"id"_qs, id);
    if (withTag)
        e->AddTextChild(u"tag"_qs, u"T"_qs + id);
    e->AddTextChild(u"name"_qs, u"地点"_qs + id);
    if (!project.isNull())
        e->AddTextChild(u"project_id"_qs, project);
    return e;
}

} // namespace

using IdXml = Registry;

TEST_F(IdXml, WritesIdTagAndParameters)
{
    Site s;
    s.SetTag(u"BOR-1"_qs);
    s.name = u"No.1"_qs;
    Doc d;
    ASSERT_TRUE(s.Save(d.parent));
    EXPECT_EQ(treetext::children(d.parent),
              u"<site><id>1</id><tag>BOR-1</tag><name>No.1</name><project_id modify=\"false\"></project_id></site>"_qs);

    std::unique_ptr<Site> orphan;
    {
        CurrentScope none(nullptr);
        orphan = std::make_unique<Site>(); // no registry: no id
    }
    Doc e;
    orphan->Save(e.parent);
    EXPECT_EQ(treetext::xml(e.parent->FindChild(u"site"_qs)->FindChild(u"id"_qs)), u"<id></id>"_qs);
    {
        CurrentScope none(nullptr);
        orphan.reset();
    }
}

TEST_F(IdXml, ReadingAnObjectMadeOutsideLoadingIsRefused)
{
    pelorum::test::messages().clear();
    Site s;
    s.SetTag(u"keep"_qs);
    Doc d;
    siteElement(d.parent, u"5"_qs, u"2"_qs);
    EXPECT_FALSE(s.Load(d.parent));
    EXPECT_EQ(
        pelorum::test::messages().messages(),
        QStringList{u"自動でIDがセットされています。IdManagerの読み込み時フラグが立っていない可能性があります"_qs});
    EXPECT_EQ(s.GetId(), 1);
    EXPECT_EQ(s.GetTag(), u"keep"_qs);
    EXPECT_EQ(s.name.GetValue(), QString()); // the parameters are not read
}

TEST_F(IdXml, LoadingMatchesElementsExactly)
{
    manager->SetLoading(true);
    Site s;
    Doc d;
    EXPECT_FALSE(s.Load(d.parent)); // no element
    TXmlNode* wrong = d.parent->AddChild(u"Site"_qs);
    EXPECT_FALSE(s.LoadElement(wrong));
    TXmlNode* noTag = siteElement(d.parent, u"4"_qs, QString(), false);
    EXPECT_TRUE(s.LoadElement(noTag));
    EXPECT_EQ(s.GetId(), 4);
    EXPECT_EQ(s.GetTag(), QString());
    EXPECT_EQ(s.name.GetValue(), u"地点4"_qs);

    Boundary b;
    EXPECT_FALSE(b.Load(d.parent));
    TXmlNode* e = d.parent->AddChild(u"layer_depth"_qs);
    e->AddTextChild(u"depth"_qs, u"3.5"_qs);
    EXPECT_TRUE(b.Load(d.parent));
    EXPECT_EQ(b.depth.GetValue().GetRawValue(), 350000);
    Doc out;
    EXPECT_TRUE(b.Save(out.parent));
    EXPECT_EQ(treetext::children(out.parent), u"<layer_depth><depth>3.50</depth></layer_depth>"_qs);
    EXPECT_FALSE(b.LoadElement(d.parent->FindChild(u"site"_qs)));
    manager->SetLoading(false);
    manager->EndLoading();
}

TEST_F(IdXml, AProjectFileLoadsAndRenumbers)
{
    // Sites 3, 7, 8, 40 and one without "id"; they refer to 7, 40 and 99.
    Doc file;
    siteElement(file.parent, u"3"_qs, u"7"_qs);
    siteElement(file.parent, u"7"_qs, u" 40 "_qs);
    siteElement(file.parent, u"8"_qs, u"99"_qs);
    siteElement(file.parent, u"40"_qs, QString());
    siteElement(file.parent, QString(), u"abc"_qs);
    siteElement(file.parent, u"-2"_qs, u"-7"_qs);

    manager->ClearSorted();
    manager->SetLoading(true);
    std::vector<std::unique_ptr<Site>> sites;
    for (int i = 0; i < file.parent->GetCount(); ++i) {
        sites.push_back(std::make_unique<Site>());
        ASSERT_TRUE(sites.back()->LoadElement(file.parent->GetChild(i)));
    }
    manager->SetLoading(false);
    manager->EndLoading();

    std::vector<int32_t> ids, projects;
    for (const auto& s : sites) {
        ids.push_back(s->GetId());
        projects.push_back(s->project.GetId());
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 1, 2, 4, 5, 6}));
    EXPECT_EQ(projects, (std::vector<int32_t>{1, 4, kNoId, kNoId, kNoId, kNoId}));
    EXPECT_EQ(sites[0]->project.GetObject(), sites[1].get());
    EXPECT_EQ(manager->GetMaxId(), 6);
    EXPECT_EQ(sites[2]->GetTag(), u"T8"_qs);
    EXPECT_TRUE(manager->IsConsistent());

    Doc saved;
    for (const auto& s : sites)
        s->Save(saved.parent);
    EXPECT_EQ(treetext::xml(saved.parent->GetChild(1)),
              u"<site><id>1</id><tag>T7</tag><name>地点7</name><project_id modify=\"false\">4</project_id></site>"_qs);
}

TEST_F(IdXml, ReferenceForms)
{
    Thing target;
    Thing owner;
    Doc d;
    EXPECT_TRUE(owner.ref.Save(d.parent));
    EXPECT_EQ(treetext::children(d.parent), u"<ref modify=\"false\"></ref>"_qs);
    owner.ref.SetId(target.GetId());
    owner.ref.SetModified(true);
    Doc e;
    owner.ref.Save(e.parent);
    EXPECT_EQ(treetext::children(e.parent), u"<ref modify=\"true\">1</ref>"_qs);

    struct Case {
        const char* text;
        const char* attributes;
        int32_t id;
        bool modify;
    };
    const Case cases[] = {
        {" 7 ", "modify=\"false\"", 7, false},
        {"7", "modify=\"FALSE\"", 7, false},
        {"7", "modify=\"0\"", 7, false},
        {"7", "modify=\"yes\"", 7, true},
        {"7", "", 7, false},
        {"7", "modify=\"\"", 7, false},
        {"-3", "", kNoId, false},
        {"abc", "", kNoId, false},
        {"", "modify=\"true\"", kNoId, true},
        {"0", "", kNoId, false},
        {"99999999999", "", kNoId, false},
    };
    for (const Case& c : cases) {
        Doc in;
        TXmlNode* r = in.parent->AddTextChild(u"ref"_qs, QString::fromUtf8(c.text));
        r->attributes.SetText(QString::fromUtf8(c.attributes));
        Thing reader;
        reader.ref.SetId(target.GetId());
        EXPECT_TRUE(reader.ref.Load(in.parent)) << c.text << " " << c.attributes;
        EXPECT_EQ(reader.ref.GetId(), c.id) << c.text << " " << c.attributes;
        EXPECT_EQ(reader.ref.IsModified(), c.modify) << c.text << " " << c.attributes;
    }
    Thing reader;
    reader.ref.SetId(target.GetId());
    Doc none;
    EXPECT_FALSE(reader.ref.Load(none.parent));
    EXPECT_EQ(reader.ref.GetId(), target.GetId());
    EXPECT_FALSE(reader.ref.LoadElement(none.parent));
}

TEST_F(IdXml, ReferenceListForms)
{
    Thing a, b, owner;
    Doc empty;
    owner.list.Add(kNoId);
    EXPECT_TRUE(owner.list.Save(empty.parent));
    EXPECT_EQ(treetext::children(empty.parent), u"<list></list>"_qs);

    Doc in;
    TXmlNode* list = in.parent->AddChild(u"list"_qs);
    list->AddTextChild(u"ref_id"_qs, QString::number(a.GetId()));
    list->AddTextChild(u"other"_qs, QString::number(b.GetId()));
    list->AddTextChild(u"ref_id"_qs, QString::number(a.GetId()));
    list->AddTextChild(u"ref_id"_qs, u"x"_qs);
    list->AddTextChild(u"ref_id"_qs, QString::number(b.GetId()));
    ASSERT_TRUE(owner.list.Load(in.parent));
    ASSERT_EQ(owner.list.GetCount(), 4); // taken unchanged, the duplicate included
    EXPECT_EQ(owner.list.GetIdAt(0), a.GetId());
    EXPECT_EQ(owner.list.GetIdAt(1), a.GetId());
    EXPECT_EQ(owner.list.GetIdAt(2), kNoId);
    EXPECT_EQ(owner.list.GetIdAt(3), b.GetId());
    EXPECT_EQ(owner.list.GetIdAt(4), kNoId);

    pelorum::test::messages().clear();
    owner.list.Add(a.GetId());
    EXPECT_EQ(owner.list.GetCount(), 4);
    EXPECT_EQ(pelorum::test::messages().messages(), QStringList{u"重複登録動作あり"_qs});

    Doc out;
    ASSERT_TRUE(owner.list.Save(out.parent));
    EXPECT_EQ(treetext::children(out.parent),
              u"<list><ref_id modify=\"false\">1</ref_id><ref_id modify=\"false\">1</ref_id>"
              u"<ref_id modify=\"false\">2</ref_id></list>"_qs);

    // Every loaded item is registered: b's end drops it from the list.
    owner.seen.clear();
    a.Change(2, 2, &a);
    EXPECT_EQ(owner.seen.size(), 2u);
    Doc missing;
    EXPECT_FALSE(owner.list.Load(missing.parent));
    EXPECT_EQ(owner.list.GetCount(), 4);
}

TEST_F(IdXml, IdEntryOfTheArchive)
{
    manager->SetMaxId(1523);
    ASSERT_TRUE(manager->WriteXml());
    const QString text = owner.entries.at(u"/id.xml"_qs);
    EXPECT_TRUE(text.startsWith(u"<?xml"_qs)) << text.toStdString();
    TXmlData parsed;
    ASSERT_TRUE(parsed.Parse(text, XmlEncodingUtf8));
    EXPECT_EQ(treetext::xml(parsed.GetRoot()->FindChild(u"id"_qs)), u"<id><max_id>1523</max_id></id>"_qs);

    struct Case {
        const char* entry;
        bool ok;
        int32_t maxId;
    };
    const Case cases[] = {
        {"<id><max_id> 17 </max_id></id>", true, 17},
        {"<id><max_id></max_id></id>", true, 0},
        {"<id><max_id>abc</max_id></id>", true, 0},
        {"<id><max_id>-5</max_id></id>", true, -5},
        {"<id><max_id>2147483648</max_id></id>", true, 0},
        {"<id></id>", true, 0},
        {"<other><max_id>3</max_id></other>", false, 99},
        {"<id><max_id>3</max_id>", false, 99}, // truncated
        {nullptr, false, 99},                  // no entry
    };
    for (const Case& c : cases) {
        manager->SetMaxId(98);
        Thing survivor; // id 99
        if (c.entry)
            owner.entries[u"/id.xml"_qs] = QString::fromUtf8(c.entry);
        else
            owner.entries.erase(u"/id.xml"_qs);
        manager->DisableTracking();
        EXPECT_EQ(manager->ReadXml(), c.ok) << (c.entry ? c.entry : "none");
        EXPECT_EQ(manager->GetMaxId(), c.maxId) << (c.entry ? c.entry : "none");
        // A failed read leaves the table; a read clears it and tracks copies.
        EXPECT_EQ(manager->FindObject(survivor.GetId()) == &survivor, !c.ok);
        EXPECT_EQ(manager->IsTracking(), c.ok);
        manager->EnableTracking();
    }
}
