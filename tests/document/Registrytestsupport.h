#pragma once
// What the tests of projects, sites, samples, test data and deletion share:
// depths and boundary records, layers of the stand-in strata registry, a
// fresh document in loading mode for reading entries, zip helpers, an object
// that watches another by reference, and test-data objects of the property
// table made by an installed factory.

#include "Documenttestsupport.h"

#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Testdatamanager.h"
#include "document/Testdatatype.h"
#include "foundation/Idobject.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"
#include "values/Depthrecord.h"
#include "values/Numeric.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace doctest {

inline quarn::TDepth Depth(double metres)
{
    quarn::TDepth d;
    d.SetValue(metres);
    return d;
}

// Boundary records: (layer id, lower depth) each.
std::vector<quarn::TDepthIntObject> Records(const std::vector<std::pair<int32_t, double>>& pairs);

// A new layer of the current document's strata registry.
int32_t NewLayerId();

// A fresh document in loading mode, current while the object lives; the
// default document is current again afterwards.
class LoadingDocument {
public:
    LoadingDocument();
    ~LoadingDocument();
    LoadingDocument(const LoadingDocument&) = delete;
    LoadingDocument& operator=(const LoadingDocument&) = delete;

    TDataManager* Get() const { return holder_.Get(); }
    // Stores the XML text as the entry folder/name of the document's archive.
    bool PutEntry(const QString& folder, const QString& name, const QString& text);

private:
    TDataManagerHolder holder_;
};

using TZipEntries = std::vector<std::pair<QString, QByteArray>>;
bool WriteZip(const QString& path, const TZipEntries& entries);
// The entries of a zip file, the named one replaced by content (or left out
// for null content).
TZipEntries ZipEntriesOf(const QString& path, const QString& replaced = QString(), const QByteArray* content = nullptr);

// An id object that refers to another and notes in calls() when that one's
// id goes ("<name>.gone") or changes.
class RefWatcher : public TBasicIdParamedData {
public:
    RefWatcher(std::string name, int32_t watchedId);
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode*) override { return true; }
    bool WriteXml(quarn::TXmlNode*) override { return true; }

    TReferenceId ref;
    // Run when the watched id goes, before its note.
    std::function<void()> onGone;

private:
    std::string name_;
};

// A test-data object of one property code with the element name of the
// property table; its values are a count, which a rebuild takes from
// SourceValues() (unchanged when the code has no entry there). It uses the
// organized test that SourceTests() names for its code.
class TableTestData : public TBasicTestDataObject {
public:
    explicit TableTestData(int32_t code);
    int32_t GetTestDataType() const override { return static_cast<int32_t>(type_.GetValue()); }
    std::shared_ptr<TBasicTestDataObject> Clone() const override;
    int GetValueCount() const override { return values_.GetValue(); }
    void RebuildTestData() override;
    bool UsesTest(const TBasicDocumentTest* test) const override;
    void RemoveTestDataOf(TSite* site) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    void SetValueCount(int count) { values_ = count; }

private:
    quarn::param::TBasicSetParam<test_data::ecTestDataType> type_;
    quarn::param::TParam<int32_t> values_;
};

// The element name of the property table for a code ("" for 0 and outside).
QString TableElementName(int32_t code);
std::map<int32_t, int>& SourceValues();
std::map<int32_t, const TBasicDocumentTest*>& SourceTests();
// Installs the factory of TableTestData (every code 1 to 48) and empties the
// two maps; RemoveTableFactory takes it away.
void InstallTableFactory();
void RemoveTableFactory();

} // namespace doctest
