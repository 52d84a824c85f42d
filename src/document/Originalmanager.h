#pragma once
// The registry of delivered original files: every file a take-in copied into
// the project archive, recorded per project, boring or other site, and test,
// so that the files stay in the project file unchanged and can be read
// again. Records point at the document's objects by id. The tree is the
// archive entry "original/file_list.xml"; the files lie under "original/",
// one folder per project ("original/_<id>_") repeating the delivery's
// "BORING", "DATA", "LOG" and "TEST" folders.
//
//   root > project: id, folder, borings (boring*), sites (site*)
//   site:   type, site_id, name, test_folder, tests (test*)
//   boring: type, site_id, name, test_folder, tests, xml_file, pdf_file
//   test:   code, name, sample_id, test_data_id, xml_file, pdf_file
//
// "file", "grnd_tst", "resulr_table_xml" and "resulr_table_pdf" live in memory
// only: they are copied with their records, never stored. Reference elements
// are required on reading; every other child may be missing. "folder" is
// written only when a load gave the project another id than the one its
// folder was named by; without it the stored id names the folder.
//
// Deleting stored files marks entries deleted in the current document's
// archive; reading and extracting go through the current document too.

#include "document/Site.h"
#include "foundation/Idobject.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TDataManager;
class TProjectSiteManager;

namespace quarn {
class TBoringLog;
class TXmlData;
} // namespace quarn

namespace original {

class TProject;
class TSite;

// The archive folder of every stored original.
QString RootFolder();

class TTest : public TBasicParamedData {
public:
    explicit TTest(TSite* owner);
    TTest(TSite* owner, const TTest& source);
    TTest& operator=(const TTest&) = delete;
    ~TTest() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    TSite* GetOwner() const { return owner_; }
    const QString& GetCode() const { return code_.GetValue(); }
    void SetCode(const QString& code);
    const QString& GetName() const { return name_.GetValue(); }
    void SetName(const QString& name) { name_ = name; }
    int32_t GetSampleId() const { return sampleId_.GetId(); }
    void SetSampleId(int32_t id);
    int32_t GetTestDataId() const { return testDataId_.GetId(); }
    void SetTestDataId(int32_t id) { testDataId_.SetId(id); }
    // Unset (a set reference is taken off the id registry first).
    void ResetTestDataId();

    // The owner record's test folder (original/<>/BORING/TEST without one).
    QString GetTestFolderEntry() const;
    const QString& GetXmlFile() const { return xmlFile_.GetValue(); }
    const QString& GetPdfFile() const { return pdfFile_.GetValue(); }
    // A path in the owner's test folder is stored by its last part; any
    // other text as it is.
    void SetXmlFile(const QString& path);
    void SetPdfFile(const QString& path);
    QString GetXmlEntry() const;
    QString GetPdfEntry() const;
    // Whether entry is GetXmlEntry or GetPdfEntry.
    bool StoresAt(const QString& entry) const;

    void DeleteStoredFiles();

private:
    // The sample reference, which tells the record indexes of a renumbering
    // by the id registry as of any other change of the record.
    class TSampleReference : public TReferenceId {
    public:
        using TReferenceId::TReferenceId;
        TReferenceIds* ReplaceId(int32_t id) override;
    };

    QString EntryOf(const QString& name) const;
    bool isEntryOf(const QString& name, const QString& entry) const;
    QString RelativeToTestFolder(const QString& path) const;

    TSite* owner_;
    quarn::param::TParam<QString> code_;
    quarn::param::TParam<QString> name_;
    TSampleReference sampleId_;
    TReferenceId testDataId_;
    quarn::param::TParam<QString> xmlFile_;
    quarn::param::TParam<QString> pdfFile_;
};

// The record of a test location other than a boring; base of TBoring.
class TSite : public TBasicParamedData {
public:
    explicit TSite(TProject* owner);
    TSite(TProject* owner, const TSite& source);
    TSite& operator=(const TSite&) = delete;
    ~TSite() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    TProject* GetOwner() const { return owner_; }
    ecSiteType GetType() const { return type_.GetValue(); }
    void SetType(ecSiteType type) { type_ = type; }
    int32_t GetSiteId() const { return siteId_.GetId(); }
    void SetSiteId(int32_t id) { siteId_.SetId(id); }
    const QString& GetName() const { return name_.GetValue(); }
    void SetName(const QString& name) { name_ = name; }

    // The project folder joined with "BORING"; original/<>/BORING without
    // owner.
    QString GetFolderEntry() const;
    // "" for an empty name; a name holding "/" joined to "original/"; else
    // the site folder joined with the sub folder and the name.
    QString EntryPath(const QString& name, const QString& subFolder) const;
    // A path whose folder is the site folder joined with the sub folder gives
    // its last part; any other text is kept as it is.
    QString RelativeName(const QString& path, const QString& subFolder) const;

    const QString& GetTestFolder() const { return testFolder_.GetValue(); }
    void SetTestFolder(const QString& path);
    // The record's test folder; empty when "test_folder" is empty.
    QString GetTestEntry() const;
    const QString& GetResultTableXml() const { return resultTableXml_; }
    const QString& GetResultTablePdf() const { return resultTablePdf_; }
    void SetResultTableXml(const QString& path);
    void SetResultTablePdf(const QString& path);
    QString GetResultTableXmlEntry() const;
    QString GetResultTablePdfEntry() const;

    TTest* AddTest(const QString& code, const QString& name);
    // Drops the record (its stored files stay); nothing for another record.
    void RemoveTest(const TTest* test);
    int GetTestCount() const { return static_cast<int>(tests_.size()); }
    TTest* GetTest(int index) const { return tests_[static_cast<size_t>(index)].get(); }
    TTest* FindTestByDataId(int32_t testDataId) const;

    virtual void DeleteStoredFiles();

protected:
    TSite(TProject* owner, const QString& elementName);

private:
    QString ResultTableEntry(const QString& name) const;

    TProject* owner_;
    quarn::param::TBasicSetParam<ecSiteType> type_;
    TReferenceId siteId_;
    quarn::param::TParam<QString> name_;
    quarn::param::TParam<QString> testFolder_;
    QString resultTableXml_;
    QString resultTablePdf_;
    std::vector<std::shared_ptr<TTest>> tests_;
};

class TBoring : public TSite {
public:
    explicit TBoring(TProject* owner);
    TBoring(TProject* owner, const TBoring& source);
    ~TBoring() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    const QString& GetXmlFile() const { return xmlFile_.GetValue(); }
    const QString& GetPdfFile() const { return pdfFile_.GetValue(); }
    // Relative to the record's "DATA" and "LOG" folders.
    void SetXmlFile(const QString& path);
    void SetPdfFile(const QString& path);
    QString GetXmlEntry() const;
    QString GetPdfEntry() const;

    void DeleteStoredFiles() override;

private:
    quarn::param::TParam<QString> xmlFile_;
    quarn::param::TParam<QString> pdfFile_;
};

class TProject : public TBasicParamedData {
public:
    TProject();
    TProject(const TProject& source);
    TProject& operator=(const TProject&) = delete;
    ~TProject() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    int32_t GetProjectId() const { return projectId_.GetId(); }
    void SetProjectId(int32_t id) { projectId_.SetId(id); }
    // original/_<id>_, original/__ while the id is undefined; once the
    // record was read or its folder fixed, the folder its files lie in
    // whatever id a load gives the project later.
    QString GetFolderEntry() const;
    // The files lie in original/<folder> from now on (one plain component).
    void FixFolder(const QString& folder);

    const QString& GetIndexFile() const { return indexFile_; }
    const QString& GetGroundTestFile() const { return groundTestFile_; }
    // The part after the last "/".
    void SetIndexFile(const QString& path);
    void SetGroundTestFile(const QString& path);
    // Empty while the name is empty.
    QString GetIndexEntry() const;
    QString GetGroundTestEntry() const;

    TBoring* AddBoring(int32_t siteId);
    TSite* AddSite(int32_t siteId);
    int GetBoringCount() const { return static_cast<int>(borings_.size()); }
    TBoring* GetBoring(int index) const { return borings_[static_cast<size_t>(index)].get(); }
    int GetSiteCount() const { return static_cast<int>(sites_.size()); }
    TSite* GetSite(int index) const { return sites_[static_cast<size_t>(index)].get(); }
    // Site records only.
    TSite* FindSite(int32_t siteId) const;
    TSite* FindSiteByTestFolder(const QString& entry) const;
    TBoring* FindBoringByTestFolder(const QString& entry) const;
    // The first boring of that name; with a folder text its "test_folder" is
    // set from it first.
    TBoring* FindBoringByName(const QString& name, const QString& folder) const;
    TBoring* FindBoring(int32_t siteId) const;
    // Deletes the stored files of the first boring (else site) record of the
    // site and removes the record.
    void RemoveSite(int32_t siteId);
    bool ReadBoringLog(int index, quarn::TBoringLog& log) const;
    // The same log, shared (see TOriginalManager::ReadSharedBoringLog).
    std::shared_ptr<const quarn::TBoringLog> ReadSharedBoringLog(int index) const;

    void DeleteStoredFiles();

private:
    TReferenceId projectId_;
    // The folder part under original/; empty: from the current id.
    QString folder_;
    QString indexFile_;
    QString groundTestFile_;
    std::vector<std::shared_ptr<TBoring>> borings_;
    std::vector<std::shared_ptr<TSite>> sites_;
};

} // namespace original

class TOriginalManager {
public:
    explicit TOriginalManager(TDataManager* owner);
    TOriginalManager(TDataManager* owner, const TOriginalManager& source);
    TOriginalManager(const TOriginalManager&) = delete;
    TOriginalManager& operator=(const TOriginalManager&) = delete;
    ~TOriginalManager();

    TDataManager* GetOwner() const { return owner_; }
    void SetOwner(TDataManager* owner) { owner_ = owner; }

    // Empties the list; the archive is not touched.
    void Clear();
    // "original/file_list.xml" of the owner's archive. A record element of
    // another name than expected, or without a reference element, fails the
    // load; the records before it stay.
    bool Load();
    bool Save();
    // A record for the registry's first project, put first, when none has
    // its id; never moves an existing record.
    void EnsureFirstProject(TProjectSiteManager* projects);

    int GetProjectCount() const { return static_cast<int>(projects_.size()); }
    original::TProject* GetProject(int index) const { return projects_[static_cast<size_t>(index)].get(); }
    original::TProject* AddProject(int32_t projectId);
    void RemoveProject(int32_t projectId);
    original::TProject* FindProject(int32_t projectId) const;
    // Boring records first, then site records.
    original::TSite* FindSiteRecord(int32_t siteId) const;
    original::TBoring* FindBoring(int32_t siteId) const;
    // Searches every boring and then every site record of the site id.
    original::TTest* FindTest(int32_t siteId, int32_t testDataId) const;

    bool ReadBoringLog(int32_t siteId, quarn::TBoringLog& log) const;
    // The same log, shared with later reads of the unchanged file: read it,
    // never change it. Null where ReadBoringLog gives false.
    std::shared_ptr<const quarn::TBoringLog> ReadSharedBoringLog(int32_t siteId) const;
    // The stored file written to a private temporary folder; its path.
    bool ExtractBoringXml(int32_t siteId, QString& path) const;
    bool ExtractBoringPdf(int32_t siteId, QString& path) const;
    bool ReadTestXml(int32_t siteId, int32_t testDataId, quarn::TXmlData& document) const;
    // The same tree, shared with later reads of the unchanged file (see
    // TDataManager::ParsedXmlEntry): read it, never change it. Null where
    // ReadTestXml gives false.
    std::shared_ptr<quarn::TXmlData> ReadSharedTestXml(int32_t siteId, int32_t testDataId) const;
    // Always true; empty text when the stored file has no such element.
    bool ReadTestElementText(const original::TTest* test, const QString& elementName, QString& text) const;
    bool ReadTestList(const original::TTest* test, const QStringList& elementNames, QStringList& texts) const;

    // Whether a test record other than self stores a file at entry (its
    // GetXmlEntry or GetPdfEntry): the records are looked up by the last part
    // of their stored names, not walked.
    bool IsStoredByAnotherTest(const QString& entry, const original::TTest* self) const;
    // The test records of the site record with the code and one of the
    // sample ids, and those with the code and no sample, each list in the
    // record's order, with the position of each record in it.
    struct TTestOfSample {
        const original::TTest* test;
        int position;
    };
    void FindTestsOfSamples(const original::TSite* site, const QString& code, const std::vector<int32_t>& sampleIds,
                            std::vector<TTestOfSample>& withSample, std::vector<TTestOfSample>& withoutSample) const;
    // The test records of the site record whose XML entry is entry (the
    // records of one sheet of several rows), in the record's order, with the
    // position of each: looked up by the entry's last part, not walked.
    void FindTestsOfEntry(const original::TSite* site, const QString& entry, std::vector<TTestOfSample>& found) const;
    // How often an index of test records by name and sample was made whole,
    // in every manager: a take-in makes it once, not once per record.
    static qint64 RecordIndexBuilds();

private:
    original::TTest* ScanForTest(int32_t siteId, int32_t testDataId) const;
    // The index of test records by name and by site, code and sample, made
    // again after a change that is not one record's own.
    void UpdateRecordIndex() const;
    void IndexTest(const original::TTest* test, int position) const;
    void UnindexTest(const original::TTest* test) const;

    TDataManager* owner_;
    std::vector<std::shared_ptr<original::TProject>> projects_;
    // The first test record of each (site id, test data id), so that FindTest
    // does not walk every record. Made again after any record anywhere is made
    // or destroyed; a hit is checked against the record's own ids.
    mutable std::unordered_map<uint64_t, original::TTest*> testIndex_;
    mutable uint64_t testIndexGeneration_ = 0;
    mutable bool testIndexMade_ = false;
    // Every test record of this manager by the last part of its stored names
    // (a record storing at an entry has the entry's last part as the last
    // part of its name), and by site record, code and sample id. Kept in step
    // with the changes of one record at a time (a take-in naming the record
    // it makes); made again after any other change, anywhere.
    struct TRecordKeys {
        QString xmlName;
        QString pdfName;
        QString sampleKey;
        int position = 0;
    };
    mutable QHash<QString, std::vector<const original::TTest*>> testsByName_;
    mutable QHash<QString, std::vector<TTestOfSample>> testsBySample_;
    mutable std::unordered_map<const original::TTest*, TRecordKeys> indexedTests_;
    mutable std::unordered_map<const original::TSite*, bool> indexedSites_;
    mutable uint64_t recordIndexGeneration_ = 0;
    mutable bool recordIndexMade_ = false;
};
