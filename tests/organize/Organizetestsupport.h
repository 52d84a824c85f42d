#pragma once
// What the organize tests share: the framework installed for the whole run,
// a fixture on the cleared default document holding the real organize
// registry, two small test kinds made here (one of the water-content shape,
// one whose rows hold several lines), and helpers for sites and samples.

#include "common/Testsupport.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "platform/Messageservice.h"
#include "values/Numeric.h"
#include "values/Valiant.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class TSampleId;
class TSite;

namespace orgtest {

constexpr int32_t kNoValue = quarn::NoValueInt;

// The water-content shape: one value "water_content", a fixed decimal with
// one decimal, taken from the delivered item "平均値w".
class WaterShapeTest : public organize::TSimpleTest {
public:
    WaterShapeTest();
    WaterShapeTest(const WaterShapeTest&) = default;
    bool BuildTestColumns() override;
    bool BuildDataKeys() override;
    bool DefineValueFormats(organize::TSimpleData* row) override;
    std::shared_ptr<organize::TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;

    // Value positions of its rows.
    static constexpr int kWater = 5;
    static constexpr int kReject = 6;
    static constexpr int kComment = 7;
};

// A row of several lines: the per-line values are "value" and
// "line_reject"; line k > 0 keeps them after the values of line 0, one set
// per line, and its reject state is its own "line_reject".
class LinesData : public organize::TSimpleData {
public:
    using TSimpleData::TSimpleData;
    LinesData(organize::TBasicTest* owner, const LinesData& source) : TSimpleData(owner, source) {}
    quarn::TValiant GetValue(int valueIndex) const override;
    void SetValue(int valueIndex, const quarn::TValiant& value) override;
    bool IsRejected() const override;
    QString GetFirstLineKey() const override { return QStringLiteral("value"); }
    std::shared_ptr<organize::TSimpleData> Clone(organize::TBasicTest* owner) const override;

private:
    int PhysicalIndex(int valueIndex) const;
};

// A test of the triaxial kind whose rows are LinesData with one value
// "value" of the given kind and digits.
class LinesTest : public organize::TSimpleTest {
public:
    LinesTest(int32_t valueKind = 3, int digits = 1, int secondDigits = 2);
    LinesTest(const LinesTest&) = default;
    bool BuildTestColumns() override;
    bool BuildDataKeys() override;
    bool DefineValueFormats(organize::TSimpleData* row) override;
    std::shared_ptr<organize::TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override { return true; }

    static constexpr int kValue = 5;
    static constexpr int kLineReject = 6;

protected:
    std::shared_ptr<organize::TSimpleData> MakeRow() override;

private:
    int32_t valueKind_;
    int digits_;
    int secondDigits_;
};

// A simple test of any code with the given value keys, each a fixed
// decimal with two decimals.
class KeyedTest : public organize::TSimpleTest {
public:
    KeyedTest(const QString& code, const QString& element, const QStringList& keys);
    KeyedTest(const KeyedTest&) = default;
    bool BuildTestColumns() override;
    bool BuildDataKeys() override;
    bool DefineValueFormats(organize::TSimpleData* row) override;
    std::shared_ptr<organize::TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override { return true; }

    // The factory of such a test.
    static TTestFactory Factory(const QString& code, const QString& element, const QStringList& keys);

private:
    QStringList keys_;
};

// The factory of a kind for the life of the object; the factory it replaced
// comes back afterwards (an empty factory: the stand-in for the scope).
class FactoryScope {
public:
    FactoryScope(int32_t foldedKind, TTestFactory factory);
    ~FactoryScope();
    FactoryScope(const FactoryScope&) = delete;
    FactoryScope& operator=(const FactoryScope&) = delete;

private:
    int32_t kind_;
    TTestFactory previous_;
};

// Every test starts on the default document with fresh registries (the
// organize registry of the framework) and an empty message record. The
// document is renewed when the fixture is made, so that objects a derived fixture holds
// as members register in the cleared registry.
class OrganizeTest : public ::testing::Test {
protected:
    OrganizeTest();
    void SetUp() override;
    void TearDown() override;

    TDataManager* document() const { return GetDefaultDataManager(); }
    TOrganizeManager* organize() const { return GetCurrentOrganizeManager(); }
    QString tempPath(const QString& name) const { return dir_.filePath(name); }

    // A new site of the first project.
    TSite* AddSite(const QString& name);
    // A sample of the site; empty texts give depths without value.
    TSampleId* AddSample(TSite* site, const QString& name, const QString& top, const QString& bottom);
    // A row of the test for the sample (refreshed from it).
    organize::TSimpleData* AddRow(organize::TSimpleTest& test, TSampleId* sample);

    QTemporaryDir dir_;
};

// The default document takes over a fresh one (with the registries the
// factories installed now make).
void RenewDefaultDocument();

// The first element of the parsed text (null when it does not parse).
quarn::TXmlNode* ParseElement(const QString& text, quarn::TXmlData& document);
// The names of an element's children, in order.
QStringList ChildNames(quarn::TXmlNode* element);

// A fixed-decimal value from its text.
quarn::TValiant Fix(const QString& text, int decimals);

} // namespace orgtest
