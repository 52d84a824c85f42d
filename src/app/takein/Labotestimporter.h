#pragma once
// Take-in of one soil-laboratory test list ("SOILTESTLIST", one file per
// site) into the working copy of the document's list take-in: the project
// and site found or made from the list's header (the project and site
// wizard settles what the header does not), every "試験情報" read into a
// state record, the records checked by the user in the check dialog, then the
// chosen values written into the organized tests, one row per sample.
//
// The wizard and the check dialog are runners that the window library sets
// at program start (with the main window as owner); a runner left empty
// answers as a cancelled dialog, so the file fails. Tests set their own.
//
// Samples are bound and made by the sample rule of Testfiletakein.h (the
// same number with an overlapping or empty range is the same sample), so
// lists that give every sample the boring's name keep their samples apart.
// A test element whose every item is empty (nested groups of empty items
// included) is a placeholder of the exporter: it gives no test item. A test
// the list gives more than once for a sample (one block per specimen) is one
// item holding all its blocks: the unconfined compression row takes each
// specimen on a line of its own, the tests that hold one value per sample
// take the first. When a ticked test wrote nothing (the consolidation and
// CBR tests have no columns to receive values), or only its first block,
// and for every value no column receives (the "その他" items among them),
// one message after the file names them.

#include "app/takein/Laboteststate.h"
#include "dataio/Xmldocument.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class TDataManager;
class TProject;
class TSite;
class TSampleId;

namespace organize {
class TBasicData;
class TBasicTest;
} // namespace organize

namespace takein {

struct TLaboTestRunners {
    // The project and site wizard: in/out project and site (either may be
    // null on entry); true when the user confirmed and both are set.
    std::function<bool(TDataManager* document, TProject*& project, TSite*& site)> ProjectSiteWizard;
    // The check dialog: true with the kept samples (names, depths and
    // take-in flags as the user left them); false leaves them unchanged.
    std::function<bool(bool emptyDepth, std::vector<TLaboTestState>& samples)> CheckLaboTest;
};

void SetLaboTestRunners(const TLaboTestRunners& runners);
const TLaboTestRunners& GetLaboTestRunners();

// The importer of the document's import seam.
bool ImportSoilLaboTestList(const QString& path, TDataManager* document);

class TLaboTestImporter {
public:
    explicit TLaboTestImporter(TDataManager* document);
    TLaboTestImporter(const TLaboTestImporter&) = delete;
    TLaboTestImporter& operator=(const TLaboTestImporter&) = delete;

    bool Import(const QString& path);
    bool Load(const QString& path);
    bool Apply();

    bool ReadHeader(const QString& path);
    bool ReadSampleInfo(quarn::TXmlNode* testElement, TLaboTestState& record);
    void ReadItems(quarn::TXmlNode* testElement, TLaboTestState& record);
    int32_t GetTestState(const TSampleId* sample, const QString& code) const;
    // The state of one value: held (existing) only where the sample's row
    // of the code holds a value at the key, or where the list's element
    // would change nothing there; otherwise readable.
    int32_t GetValueState(const TSampleId* sample, const QString& code, const QString& key,
                          const quarn::TXmlNode* element) const;

    TProject* GetProject() const { return project_; }
    TSite* GetSite() const { return site_; }
    std::vector<TLaboTestState>& Records() { return records_; }
    // What the last Apply did not take in, one line each, led by the sample
    // number: ticked tests that wrote nothing (display name), blocks beyond
    // those a row keeps, items of a written block that no column receives
    // ("室内透水試験 透水試験方法: 変水位"), and the sample's values that no
    // test takes (TLaboTestState::otherItems).
    const QStringList& NotTakenIn() const { return notTakenIn_; }

private:
    bool BindNewSample(TLaboTestState& record);
    organize::TBasicData* GetRowForSample(const QString& code, TSampleId* sample, organize::TBasicTest*& test);
    void SetValueFromElement(organize::TBasicData* row, const QString& key, const quarn::TXmlNode* element);
    bool ApplyWetDensity(TLaboTestState& record);
    bool ApplyParticleDensity(TLaboTestState& record);
    bool ApplyWaterContent(TLaboTestState& record);
    // Every listed item of the test's blocks under its key; kinds without an
    // item table (consolidation, CBR) write nothing and fail. blocksTaken
    // counts the blocks written: all of them where the row keeps a line per
    // specimen (unconfined compression), else the first only.
    bool ApplyTest(TLaboTestState& record, const TLaboTestItemState& item, int& blocksTaken);
    void NoteNotTakenIn(const TLaboTestState& record, const QString& name);
    // The items with a value in the first blocksTaken blocks of a written
    // test that the item table gives no column.
    void NoteUnlistedItems(const TLaboTestState& record, const TLaboTestItemState& item, int blocksTaken);
    // The blocks from the second on of a test a sample holds one of.
    void NoteFurtherNotTakenIn(const TLaboTestState& record, const QString& name, size_t count);

    TDataManager* document_;
    quarn::TXmlData xml_;
    TProject* project_ = nullptr;
    TSite* site_ = nullptr;
    std::vector<TLaboTestState> records_;
    QStringList notTakenIn_;
};

// Whether the element gives a test item: some text stands in one of its
// item elements or below one.
bool HasFilledItem(const quarn::TXmlNode* testElement);

// The tables of the list format.
struct TLaboGeneralItemDef {
    int32_t kind;
    const char16_t* element;
    const char16_t* name;
    const char16_t* wetDensityKey; // key in "A1225"
};
struct TLaboTestDef {
    int32_t kind;
    const char16_t* code;
    const char16_t* element;
    const char16_t* name;
};
const std::vector<TLaboGeneralItemDef>& LaboGeneralItemDefs();
const std::vector<TLaboTestDef>& LaboTestDefs();
// The column key of an item element of a test code; empty when the table
// does not list it.
QString LaboItemKey(const QString& code, const QString& itemElement);

} // namespace takein
