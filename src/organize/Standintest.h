#pragma once
// The test of a kind whose own class is not built yet: a simple test that
// carries the kind's code, element name, name and test type and no value
// columns. It must not lose what a project file holds for that kind, so an
// entry it reads is written back as it was read (every element after "id"
// and "tag", in order); rows of a deleted site are taken out of it. It also
// learns the value keys of the rows it reads (their stored kinds and digits)
// so that the test data can draw on them. Made fresh, it writes itself as a
// simple test.

#include "organize/Simpletest.h"

#include <memory>
#include <vector>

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
    void LearnFormats(quarn::TXmlNode* element);

    std::vector<TValueFormat> formats_;
    std::unique_ptr<quarn::TXmlNode> kept_;
};

} // namespace organize
