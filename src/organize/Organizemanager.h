#pragma once
// The document's registry of organized tests: at most one test per folded
// kind (Testcodes.h), found and created by test code, each saved as its own
// entry "organize/<element name>.xml" and listed in
// "organize/_organize_list.xml" ("root" > "tests" > "test" with "filename"
// and "root_name"). It owns the laboratory-test display settings and the
// column-type table.
//
// The 28 test classes are made by factories by folded kind. The subsystems
// of the test kinds install theirs (RegisterTestFactory, at program start and
// in their tests' set-up); a kind without one gets the stand-in of its kind
// (Standintest.h), which keeps what a project file holds for it.
//
// Loading never loses a project over one damaged test: an entry or a row
// that cannot be read is left out and put on the load warnings, which the
// program shows after an open; only a missing list entry fails the load.

#include "document/Listfile.h"
#include "document/Registryseam.h"
#include "organize/Basictest.h"
#include "organize/Columninfo.h"
#include "organize/Labotestsetting.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class TDataManager;
class TSite;

using TTestFactory = std::function<std::shared_ptr<organize::TBasicTest>()>;

class TOrganizeManager : public TOrganizeRegistry {
public:
    explicit TOrganizeManager(TDataManager* document);
    // The copy of a document copy: the same settings, a fresh column-type
    // table, a clone of every test in order.
    TOrganizeManager(TDataManager* document, const TOrganizeManager& source);
    TOrganizeManager(const TOrganizeManager&) = delete;
    TOrganizeManager& operator=(const TOrganizeManager&) = delete;
    ~TOrganizeManager() override;

    // --- the document's seam ---------------------------------------------
    std::shared_ptr<TOrganizeRegistry> Clone(TDataManager* document) const override;
    void SetOwner(TDataManager* document) override { document_ = document; }
    // Removes every test; settings and column types stay.
    void Clear() override;
    bool LoadFromArchive() override;
    bool SaveToArchive() override;
    void BroadcastSiteChanged(int changeKind, int32_t siteId) override;
    int GetTestCount() const override { return static_cast<int>(tests_.size()); }
    organize::TBasicTest* GetTest(int index) const override;
    bool IsKnownCode(const QString& code) const override;
    void ResetLaboTestSetting() override { laboTestSetting.RefreshHaveData(); }
    // Every test drops the rows of the site.
    void DeleteDataOfSite(int32_t siteId) override;

    TDataManager* GetDocument() const { return document_; }
    void DeleteDataOfSite(TSite* site);

    // --- codes --------------------------------------------------------------
    static int32_t KindFromCode(const QString& code);
    static int32_t FoldedKind(int32_t kind);
    static QString CodeFromShortName(const QString& name);

    // --- look-up by code ------------------------------------------------------
    // The first test whose stored kind equals the kind.
    std::shared_ptr<organize::TBasicTest> FindTestByKind(int32_t kind) const;
    // The first test whose stored kind folds onto the same kind, so that a
    // test read with another code of its class is found.
    std::shared_ptr<organize::TBasicTest> FindTestByFoldedKind(int32_t kind) const;
    std::shared_ptr<organize::TBasicTest> GetTestByCode(const QString& code) const;
    bool HasTest(const QString& code) const;
    template <typename T> T* GetTestAs(const QString& code) const
    {
        return dynamic_cast<T*>(GetTestByCode(code).get());
    }

    // --- creation -------------------------------------------------------------
    // A new initialized test of the class for the code, not added; null for
    // a code without class.
    std::shared_ptr<organize::TBasicTest> CreateTest(const QString& code) const;
    // Null, besides for a code without class, when the entry of the code's
    // class was kept unread at the open (KeptEntryRefusal): a new test would
    // be saved over it. The user is told why once per kind through the
    // message service, so that a take-in of many files says it once.
    organize::TBasicTest* GetOrCreateTest(const QString& code);
    // Why no test of the code's class can be made while the open kept its
    // stored entry unread (the entry stays in the file unchanged): the
    // message naming the test and the entry; "" when nothing of that class
    // is kept.
    QString KeptEntryRefusal(const QString& code) const;
    // True when KeptEntryRefusal refuses the code; the user is told why once
    // per kind.
    bool TellKeptRefusal(const QString& code);
    bool HoldsUnreadEntries() const override { return !keptItems_.empty(); }
    // The short names of the offered kinds the document does not hold yet.
    void ListAddableTests(QStringList& list) const;

    // --- persistence ----------------------------------------------------------
    // limit, when given, receives the ceiling that stopped the read of the
    // entry (the caller keeps the entry); the warning is then the caller's.
    std::shared_ptr<organize::TBasicTest> LoadTest(const QString& fileName, const QString& rootName,
                                                   QString* limit = nullptr);
    // What the last load left out, one line each.
    const QStringList& GetLoadWarnings() const { return loadWarnings_; }
    void ClearLoadWarnings() { loadWarnings_.clear(); }
    // A warning of a test's own after-load work (a stored log it could not
    // read, for instance).
    void AppendLoadWarning(const QString& warning) { loadWarnings_.append(warning); }

    // The test-data items that draw on the test are rebuilt.
    void NotifyTestChanged(organize::TBasicTest* test);

    // --- the table of test classes --------------------------------------------
    // The factory of a folded kind (one of the 28); an empty factory puts the
    // stand-in back. Returns false for a kind outside the table.
    static bool RegisterTestFactory(int32_t foldedKind, TTestFactory factory);
    // The registered factory of a kind (empty: the stand-in).
    static TTestFactory GetTestFactory(int32_t foldedKind);
    // Whether a kind's own class is registered (false: the stand-in).
    static bool HasTestFactory(int32_t foldedKind);
    // The element (archive entry) name of the class of a folded kind.
    static QString ElementNameOfKind(int32_t foldedKind);

    organize::TLaboTestSetting laboTestSetting;
    organize::TColumnInfoStore columnTypes;

private:
    TDataManager* document_;
    std::vector<std::shared_ptr<organize::TBasicTest>> tests_;
    // The listed tests the last open could not read for a ceiling: their
    // entries stay in the file and the next save lists them again at their
    // place among the tests. No test of a kept class is made meanwhile
    // (GetOrCreateTest), since the save would write it over the entry.
    std::vector<TKeptListItem> keptItems_;
    // The folded kinds whose refusal TellKeptRefusal has told since the
    // open; a copy starts afresh, so each take-in tells once.
    std::set<int32_t> toldKept_;
    QStringList loadWarnings_;
};

// The registry of the current document, and of a given one (null when that
// document holds another registry).
TOrganizeManager* GetCurrentOrganizeManager();
TOrganizeManager* GetOrganizeManager(TDataManager* document);
