#pragma once
// The additional data of a boring log: a copy of the content of the
// extension element "AddOns" of a file written with extended attributes.
// Nothing in the system interprets it; it is carried for the life of the log.

#include "dataio/Xmldocument.h"

// The process-wide manager that copies extension content into stores.
class TAdditionalDataManager {
public:
    virtual ~TAdditionalDataManager();

    // The one manager, built on first use. Callers treat null as "no manager".
    static TAdditionalDataManager* GetInstance();

    // Registration hook of a newly built store; keeps nothing.
    void Register(class TAdditionalDataStore* store);
    // Replaces the content of the store's node by deep copies of the children
    // of node, in order. Always true.
    bool StoreNode(const quarn::TXmlNode& node, TAdditionalDataStore& store);
};

// The additional data of one boring log. Never copied.
class TAdditionalDataStore {
public:
    TAdditionalDataStore();
    TAdditionalDataStore(const TAdditionalDataStore&) = delete;
    TAdditionalDataStore& operator=(const TAdditionalDataStore&) = delete;
    virtual ~TAdditionalDataStore();

    // Hands the store to the manager; false without one.
    virtual bool Register();

    // Its children are the copied children of the extension element.
    quarn::TXmlNode Node;
};
