#pragma once
// Small persistent objects and a registry made current for one test.

#include "foundation/Idmanager.h"
#include "foundation/Idobject.h"
#include "foundation/Referenceid.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace idtest {

constexpr int32_t kNoId = -2147483640;

struct Seen {
    int kind;
    int detail;
    TBaseIdRefObject* sender;
    bool operator==(const Seen&) const = default;
};

// An object with an id, one single reference and one reference list; it
// notes every change that reaches it and can be told to refuse or to run a
// reaction.
class Thing : public TBasicIdObject {
public:
    explicit Thing(const QString& tag = QString())
        : TBasicIdObject(tag), ref(this, QStringLiteral("ref")), list(this, QStringLiteral("list"))
    {
    }
    Thing(const Thing& source) : TBasicIdObject(source), ref(this, source.ref), list(this, source.list) {}

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override
    {
        seen.push_back({kind, detail, sender});
        if (reaction)
            reaction(kind, detail, sender);
        return accept;
    }
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override
    {
        replayed.push_back({kind, detail, sender});
        if (replayReaction)
            replayReaction(kind, detail, sender);
        return accept;
    }
    bool OnDataChanged(int kind, const QString& text) override
    {
        broadcasts.push_back(text);
        if (broadcastReaction)
            broadcastReaction();
        return true;
    }

    TReferenceId ref;
    TReferenceIds list;
    std::vector<Seen> seen;
    std::vector<Seen> replayed;
    QStringList broadcasts;
    bool accept = true;
    std::function<void(int, int, TBaseIdRefObject*)> reaction;
    std::function<void(int, int, TBaseIdRefObject*)> replayReaction;
    std::function<void()> broadcastReaction;
};

// Stands for the document: archive entries kept as XML texts.
class FakeOwner : public TIdManagerOwner {
public:
    quarn::TXmlNode* ReadXmlEntry(const QString& folder, const QString& name, quarn::TXmlData& document,
                                  const QString& topElement) override;
    bool WriteXmlEntry(const QString& folder, const QString& name, quarn::TXmlData& document) override;
    TIdManager* GetDefaultIdManager() override { return defaultManager; }

    TIdManager* defaultManager = nullptr;
    std::map<QString, QString> entries; // "folder/name" -> XML text
};

// A registry, current for the test. Objects made in the test body are gone
// before it is.
class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = std::make_unique<TIdManager>(&owner);
        owner.defaultManager = manager.get();
        SetCurrentIdManager(manager.get());
    }
    void TearDown() override
    {
        EXPECT_TRUE(manager->IsConsistent());
        SetCurrentIdManager(nullptr);
        manager.reset();
    }

    FakeOwner owner;
    std::unique_ptr<TIdManager> manager;
};

// Makes a registry current for a scope and puts back the previous one.
class CurrentScope {
public:
    explicit CurrentScope(TIdManager* m) : previous_(GetCurrentIdManager()) { SetCurrentIdManager(m); }
    ~CurrentScope() { SetCurrentIdManager(previous_); }

private:
    TIdManager* previous_;
};

} // namespace idtest
