#pragma once
// The test of a kind whose own class is not built yet: a simple test that
// carries the kind's code, element name, name and test type and no value
// columns. It must not lose what a project file holds for that kind, so an
// entry it reads is written back as it was read (every element after "id"
// and "tag", in order); rows of a deleted site are taken out of it. It also
// learns the value keys of the rows it reads (their stored kinds and digits)
// so that the test data can draw on them. Made fresh, it writes itself as a
// simple test.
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
    bool TakeInFromOriginals() override { return true; }
    void DeleteDataOfSite(TSite* site) override;

    // Whether the entry read is kept for writing back.
    bool HasKeptElement() const { return kept_ != nullptr; }

private:
    class TKeptIdObject;
    void LearnFormats(quarn::TXmlNode* element);
    // The live ids of the kept entry, found by walking it.
    void BindKeptIds();
    void DropBindingsUnder(const quarn::TXmlNode* removed);

    std::vector<TValueFormat> formats_;
    std::unique_ptr<quarn::TXmlNode> kept_;
    // The kept element of each row read, in the order of the rows.
    std::vector<quarn::TXmlNode*> rowElements_;
    std::vector<std::pair<quarn::TXmlNode*, std::unique_ptr<TKeptIdObject>>> objects_;
    std::vector<std::pair<quarn::TXmlNode*, std::unique_ptr<TReferenceId>>> references_;
};

} // namespace organize
