#pragma once
// The frame shared by the Lugeon test and the field permeability test: rows
// of a site interval that come either from a ground-test result file
// ("test") or from a record of a boring log ("bed"), hold their own site
// and layer references, and are read again from the stored delivered files
// after every take-in, where a ground-test row wins over a boring-log row of
// the same site and interval and takes from the log what its sheet lacks.
//
// Row values by position: 0 "site", 1 "st_depth", 2 "ed_depth",
// 3 "ct_depth" (5 decimals), the test's own values, "reject", "comment".
//
// A row is stored as a simple row followed by its own "site_id", "layer_id"
// and "source"; the base row's "site_id" before "datas" carries the same
// site (so that every framework look-up by site finds the row). A row with
// nothing after "datas" was written by the stand-in of older builds: its
// site comes from the base "site_id" (or its sample's site), its source from
// the value "source" (else "test"), and the test refills it from the stored
// files at the next AfterLoad.
//
// Layers: AfterLoad and OnSiteChanged give every row the layer of its site
// that holds its range; rows answer layer and data-set questions through
// their own references.
//
// A sheet may give more than one row (a field permeability sheet gives one
// per method block): each further row has a stored record of its own that
// names the same stored file, and the row's place among the records of that
// file (SheetPartOf) tells which part of the sheet it reads. The re-reading
// after a take-in adds the records and rows a sheet still lacks (a project
// saved before sheets gave several rows), after the sheet's other rows.

#include "foundation/Param.h"
#include "foundation/Referenceid.h"
#include "organize/Basicdata.h"
#include "organize/Simpletest.h"

#include <memory>

namespace quarn {
class TBoringLog;
}

class TSite;

enum class ecSiteTestSource : int32_t { test = 0, bed = 1 };

namespace quarn::param {

// "bed" gives 1, every other text 0; 1 writes "bed", every other "test".
template <> struct TSetParamFuncObject<ecSiteTestSource, QString> {
    bool FromText(const QString& text, ecSiteTestSource& value) const;
    bool ToText(ecSiteTestSource value, QString& text) const;
};

} // namespace quarn::param

namespace organize {

class TSiteTestData : public TSimpleData {
public:
    TSiteTestData(TBasicTest* owner, const QString& elementName, const QString& tag);
    TSiteTestData(TBasicTest* owner, const TSiteTestData& source);
    ~TSiteTestData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    // The value list anew: nothing without a site found.
    void RefreshFromSample() override;
    // A row still without a value list takes the list of the site, when
    // found; a list already made stays as it is.
    void SetSiteId(int32_t id) override;
    TSite* GetSite() const override;
    TLayer* GetLayer() const override;
    bool IsOfLayer(int32_t layerId) const override;
    int32_t GetSelectionLayerId() const override { return layer_.GetId(); }
    bool IsInGroup(group::TGroup* dataSet) const override;

    int32_t GetSiteKey() const { return ownSite_.GetId(); }
    int32_t GetLayerKey() const { return layer_.GetId(); }
    void SetLayerKey(int32_t id) { layer_.SetId(id); }
    ecSiteTestSource GetSource() const { return source_.GetValue(); }
    void SetSource(ecSiteTestSource source) { source_ = source; }
    // The depths at positions 1 and 2: empty without value; 0 m for a row
    // without values.
    void GetDepthRange(quarn::TDepth& top, quarn::TDepth& bottom) const;
    // Top, bottom and their middle (empty when either is empty).
    void SetDepthRange(const quarn::TDepth& top, const quarn::TDepth& bottom);
    // The number into the value at the position, keeping its kind and
    // format; nothing outside the list.
    void SetValueFixed(int position, const quarn::TFixFloat& value);
    void SetValueExponent(int position, const quarn::TExponential& value);
    // Read from the stand-in's form and not yet refilled.
    bool IsStandInRow() const { return standIn_; }
    void ClearStandIn() { standIn_ = false; }
    // The layer of the site that holds the row's range; true when it changed.
    bool UpdateLayer();

private:
    TReferenceId ownSite_;
    TReferenceId layer_;
    quarn::param::TBasicSetParam<ecSiteTestSource> source_;
    bool standIn_ = false;
};

class TSiteTest : public TSimpleTest {
public:
    TSiteTest(const QString& key, const QString& name, const QString& code, const QString& rowElementName,
              const QString& rowTag);
    TSiteTest(const TSiteTest& source);
    ~TSiteTest() override;

    // A stand-in row is refilled once from the stored files, then every row
    // takes its layer.
    void AfterLoad() override;
    // The rows of the site take their layers at once.
    void OnSiteChanged(int changeKind, int32_t siteId) override;
    TBasicData* NewData() override;
    TBasicData* FindDataInRange(int32_t siteId, const quarn::TDepth& top, const quarn::TDepth& bottom) const override;
    // Every row read again from its file (ground-test rows from theirs,
    // boring-log rows from the log of their site), a ground-test row's
    // missing values from the log's record of its interval, then the
    // boring-log rows that repeat a ground-test row of the same site and
    // range dropped.
    bool TakeInRows(const TTakeInBrought& brought) override;
    // A row's files are kept under its own site, sample or not.
    int32_t FilesSiteOf(const TBasicData& row) const override;

    // A new row of the source, code set, joined to the test; no values until
    // it is refreshed.
    TSiteTestData* AddTakenInData(ecSiteTestSource source);
    // The rows become copies of the other's (registered under their ids),
    // then take their layers.
    bool Assign(const TSiteTest& other);
    TSiteTestData* GetSiteTestData(int rowIndex) const;

    virtual bool ReadTestFile(TSiteTestData* row) = 0;
    // The log is the stored log of the row's site, read once per re-reading.
    virtual bool ReadBoringLog(TSiteTestData* row, const quarn::TBoringLog& log) = 0;

protected:
    // How many rows the stored sheet whose root element is given yields; one
    // unless a test says otherwise.
    virtual int RowsOfSheet(quarn::TXmlNode* root) const;
    // The most rows RowsOfSheet gives for any sheet.
    virtual int MostRowsOfASheet() const;
    // The row's place among the rows of its stored sheet: 0 for the first
    // (also for a row without a stored record).
    int SheetPartOf(const TSiteTestData* row) const;
    // The values the ground-test row lacks (empty ones) from the log's
    // record of its interval (ReadBoringLog); without such a record the row
    // stays as it is.
    void FillLackingFromLog(TSiteTestData* row, const quarn::TBoringLog& log);
    // The first top-level element named by the document-type declaration of
    // the row's stored ground-test file (null when there is none).
    quarn::TXmlNode* ReadTestRoot(const TSiteTestData* row, quarn::TXmlData& document) const;
    void UpdateLayers();

private:
    // The records and rows that the stored sheets of the ground-test rows
    // yield and do not have yet.
    void AddRowsOfSheets();
};

// (bottom - top) with 2 decimals truncated toward zero; empty when either
// depth is empty.
quarn::TFixFloat IntervalLength(const quarn::TDepth& top, const quarn::TDepth& bottom);

} // namespace organize
