#pragma once
// The test of a kind whose own class is not built yet: a simple test that
// carries the kind's code, element name, name and test type. The in-situ
// kinds that a boring-log take-in fills carry value columns of their own
// ("A1219": "count", "length"; "B1323", "B1314": "source"; "B1531":
// "depth"); every other kind has none. It must not lose what a project file
// holds for that kind, so an entry it reads is written back as it was read
// (every element after "id" and "tag", in order): a row read and not changed
// since keeps its element, a changed row is written from the live row in its
// place, rows added since follow the last row element, and rows of a deleted
// site are taken out. A change of a row's references alone does not count as
// a change. It also learns the value keys of the rows it reads (their stored
// kinds and digits), after its own, so that the test data can draw on them.
// Made fresh, it writes itself as a simple test.
//
// Ids follow the registry: a load may renumber every id of the project, so
// the ids the kept entry holds are kept as live ids (the rows it read, a
// stand-in object for every other "id" element, a reference for every
// "ref_id" and "..._id" element) and written with their current values.

#include "organize/Simpletest.h"

#include <memory>
#include <vector>

class TReferenceId;

namespace quarn {
class TXmlNode;
}

namespace organize {

class TStandInTest : public TSimpleTest {
public:
    TStandInTest(const QString& key, const QString& name, const QString& code, ecTestType testType);
    TStandInTest(const TStandInTest& source);
    ~TStandInTest() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool BuildDataKeys() override;
    bool BuildTestColumns() override { return true; }
    bool DefineValueFormats(TSimpleData* row) override;
    bool TakeInRows(const TTakeInBrought& brought) override { return true; }
    void DeleteDataOfSite(TSite* site) override;

    // Whether the entry read is kept for writing back.
    bool HasKeptElement() const { return kept_ != nullptr; }

private:
    class TKeptIdObject;
    void LearnFormats(quarn::TXmlNode* element);
    // The live ids of the kept entry, found by walking it.
    void BindKeptIds();
    void DropBindingsUnder(const quarn::TXmlNode* removed);

    // The kept element of a row read, and the row as it was written when it
    // was read (references left out), to tell whether it changed since.
    // Rows are known by their object: a load renumbers their ids after
    // they were read.
    struct TRowBinding {
        const TSimpleData* row;
        quarn::TXmlNode* element;
        QString written;
    };
    const TRowBinding* FindBinding(const quarn::TXmlNode* element) const;

    std::vector<TValueFormat> formats_;
    std::unique_ptr<quarn::TXmlNode> kept_;
    std::vector<TRowBinding> bindings_;
    std::vector<std::pair<quarn::TXmlNode*, std::unique_ptr<TKeptIdObject>>> objects_;
    std::vector<std::pair<quarn::TXmlNode*, std::unique_ptr<TReferenceId>>> references_;
};

} // namespace organize
