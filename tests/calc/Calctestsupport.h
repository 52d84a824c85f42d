#pragma once
// What the calculation tests share: the organized-test, strata and
// calculation frameworks installed for the run, a fixture on the cleared
// default document, and the test-only calculation kind.
//
// The test kind stands under the codes 1, 2 and 101 (with their element and
// kind names) for the life of a fixture:
// - sheet: one kind parameter "accuracy" (an accuracy code, whole numbers by
//   default) written after "calc_objects"; it announces its name for
//   details 2 and 8 and tells its window "group" and "site" for 6 and 7, and
//   recalculates when a name it listens to is broadcast;
// - object: methods A, B and C, the offered ones set per object;
// - row: a layer reference row with a method column ("test_mean": the mean
//   of one value of the rows of an organized test in the row's data set and
//   layer), a direct-value column ("by_user") and a result column
//   ("result_test") that takes the referenced row's result when the row
//   refers to another.

#include "calc/Basiccalc.h"
#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"
#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "common/Savedentries.h"
#include "common/Testsupport.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "platform/Messageservice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TLayer;
class TSite;
namespace group {
class TGroup;
}
namespace organize {
class TSimpleData;
}

namespace calctest {

class TTestRow;

class TTestCalc : public calc::TBasicCalc {
public:
    explicit TTestCalc(int32_t kind);
    TTestCalc(const TTestCalc& source);

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnDataChanged(int kind, const QString& text) override;
    void OnGroupChanged(int kind, int32_t groupId) override;
    void OnLayerChanged(int kind, int32_t layerId) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<calc::TBasicCalcObject> CreateObject(quarn::TXmlNode* element) override;
    std::shared_ptr<calc::TBasicCalc> Clone() const override;
    void Recalculate(const std::vector<int32_t>& ids) override;
    quarn::TValiant RoundValue(const quarn::TValiant& value) const override;
    QString FormatValue(const quarn::TValiant& value) const override;

    void SetAccuracy(int32_t accuracy) { accuracy_ = accuracy; }
    int32_t GetAccuracy() const { return accuracy_.GetValue(); }

    // Names whose broadcast makes the sheet recalculate.
    QStringList listens;
    // How often a listened name was heard, and the ids of the last take-in.
    int heard = 0;
    std::vector<int32_t> lastIds;
    std::vector<std::string> changes; // "kind,detail" of OnChange
    int recorded = 0;                  // deliveries of (3, 2)

private:
    quarn::param::TParam<int32_t> accuracy_;
};

class TTestObject : public calc::TSelectCalcObject {
public:
    explicit TTestObject(calc::TBasicCalc* parent);
    TTestObject(calc::TBasicCalc* parent, const TTestObject& source);

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool BuildColumnNames() override;
    int GetDataCount() const override { return static_cast<int>(rows_.size()); }
    calc::TBasicCalcData* GetData(int index) const override;
    std::shared_ptr<calc::TBasicCalcObject> Clone(calc::TBasicCalc* parent) const override;
    void RebuildDatas() override;
    void Recalculate() override;
    bool FillMethodItem(QStringList& methods) override;
    bool IsMethodEnabled(const QString& method) override { return offered.contains(method); }

    TTestRow* GetRow(int index) const;
    // A row of the layer, built, at the end.
    TTestRow* AddRow(int32_t layerId);
    void DropRow(int index);

    QStringList offered{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

private:
    std::vector<std::shared_ptr<TTestRow>> rows_;
};

// The method column: the mean of the value "key" of the rows of the
// organized test "code" in the row's data set and layer, by its sources.
class TMeanColumn : public calc::TBasicCalcColumn {
public:
    TMeanColumn(calc::TBasicCalcData* owner, const QString& name);
    TMeanColumn(calc::TBasicCalcData* owner, const TMeanColumn& source);

    // A source that changed: recalculated, and the row told when the mean
    // moved.
    bool Change(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<calc::TBasicColumn> Clone(calc::TBasicCalcData* owner) const override;
    bool CollectSources() override;
    void Reset() override { result_ = quarn::NoValueDouble; }

    void SetSource(const QString& code, const QString& key)
    {
        code_ = code;
        key_ = key;
    }
    // A source by hand (no test code: CollectSources then keeps them).
    void AddSourceId(int32_t id);
    int GetSourceCount() const { return static_cast<int>(sources_.size()); }
    calc::TSourceData* GetSource(int index) const { return sources_[static_cast<size_t>(index)].get(); }

private:
    quarn::param::TParam<QString> code_;
    quarn::param::TParam<QString> key_;
    quarn::param::TFloatParam result_;
    std::vector<std::shared_ptr<calc::TSourceData>> sources_;
};

class TTestResultColumn : public calc::TBasicFloatSelectColumn {
public:
    TTestResultColumn(calc::TBasicCalcData* owner, std::shared_ptr<QStringList> methods);
    TTestResultColumn(calc::TBasicCalcData* owner, const TTestResultColumn& source)
        : TBasicFloatSelectColumn(owner, source)
    {
    }
    bool Calculate() override;
    std::shared_ptr<calc::TBasicColumn> Clone(calc::TBasicCalcData* owner) const override;
};

class TTestRow : public calc::TBasicLayerReferenceCalcData {
public:
    // build: the three columns (mean, direct value, result on the mean).
    TTestRow(calc::TBasicCalcObject* parent, bool build);
    TTestRow(calc::TBasicCalcObject* parent, const TTestRow& source);

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    std::shared_ptr<calc::TBasicColumn> CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                                     const QString& name) override;
    bool OnLayerChanged(int kind, int32_t layerId) override;
    int GetResultColumnIndex() const override { return GetColumnCount() - 1; }
    double GetResult() const override;
    QString GetResultText() const override;

    TMeanColumn* Mean() const;
    calc::TByUserColumn* User() const;
    TTestResultColumn* Result() const;
};

// Sheet calls of the site, layer and data-set broadcasts, as "kind:Layer".
std::vector<std::string>& sheetLog();

// The recording window hooks of the kinds 1, 2 and 101: "kind:text" and
// "show:kind".
std::vector<std::string>& windowCalls();

// Counts of broadcasts of kind 2 by text, in order.
class TBroadcastCounter : public TBasicIdObject {
public:
    TBroadcastCounter() : TBasicIdObject(QStringLiteral("counter")) {}
    bool OnDataChanged(int kind, const QString& text) override
    {
        if (kind == 2)
            heard.push_back(text.toStdString());
        return true;
    }
    int Count(const QString& text) const;
    std::vector<std::string> heard;
};

class CalcTest : public ::testing::Test {
protected:
    CalcTest();
    ~CalcTest() override;
    void SetUp() override;
    void TearDown() override;

    TDataManager* document() const { return GetDefaultDataManager(); }
    TCalcManager* calcs() const { return GetCurrentCalcManager(); }
    quarn::platform::RecordingMessageService& messages() const { return pelorum::test::messages(); }
    QString tempPath(const QString& name) const { return dir_.filePath(name); }

    // A test sheet of the kind, appended to the registry.
    TTestCalc* Sheet(int32_t kind);
    TLayer* Layer(const QString& name);
    // The site's layers, each down to its bottom depth ("5.00"), top first.
    static bool SetLayerDepths(TSite* site, const std::vector<std::pair<TLayer*, QString>>& layers);
    group::TGroup* AddGroup(const QString& name);
    group::TGroup* WholeGroup() const;
    TSite* AddSite(const QString& name);
    // An object of the sheet for the data set, with one row per given layer.
    TTestObject* AddObject(TTestCalc* sheet, group::TGroup* dataSet, const std::vector<TLayer*>& layers);
    bool SaveAndReopen();
    // A site in the data set (the whole one when null) with a sample of the
    // layer and a water content row ("A1203") of the value.
    organize::TSimpleData* AddWaterContent(TSite* site, TLayer* layer, const QString& value);

    QTemporaryDir dir_;

private:
    std::unique_ptr<calc::TScopedCalcMaker> maker_;
    int samples_ = 0;
};

// Reads an element of a sheet file written by the sheet, in loading mode.
quarn::TXmlNode* ParseElement(const QString& text, quarn::TXmlData& document);
QString ElementText(quarn::TXmlNode* element);

using testsupport::EntryBytes;
using testsupport::ReplaceEntry;

} // namespace calctest
