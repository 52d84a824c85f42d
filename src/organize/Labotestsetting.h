#pragma once
// The laboratory-test display settings of a document: for each of the 16
// item groups of the laboratory test result table a show flag (chosen by the
// user in the table's setup dialog) and a have-data flag (whether the
// document holds the organized test the item comes from). They live in
// memory with the organize registry and are not stored in the project file;
// as parameters they have an XML form ("labo_test_setting" with one child per
// item holding "name", "have_data", "show") and a JSON form that reads and
// writes nothing.

#include "foundation/Objectparam.h"
#include "foundation/Param.h"

#include <QString>
#include <array>

class TOrganizeManager;

namespace organize {

class TLaboTestParam : public quarn::param::TBasicObjectParam {
public:
    TLaboTestParam(const QString& itemKey, bool show);
    TLaboTestParam(const TLaboTestParam&) = default;
    TLaboTestParam& operator=(const TLaboTestParam&) = default;

    bool LoadJsonBody(quarn::TJsonObject*) override { return true; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return true; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    quarn::param::TParam<QString> name;
    quarn::param::TParam<bool> have_data;
    quarn::param::TParam<bool> show;
};

class TLaboTestSetting : public quarn::param::TBasicObjectParam {
public:
    static constexpr int ItemCount = 16;

    explicit TLaboTestSetting(TOrganizeManager* owner);
    // Every item copied with its flags, for another registry.
    TLaboTestSetting(TOrganizeManager* owner, const TLaboTestSetting& source);
    TLaboTestSetting& operator=(const TLaboTestSetting&) = delete;

    bool LoadJsonBody(quarn::TJsonObject*) override { return true; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return true; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    // Each item's have_data: whether the owner holds a test for its code.
    void RefreshHaveData();

    TOrganizeManager* GetOwner() const { return owner_; }
    void SetOwner(TOrganizeManager* owner) { owner_ = owner; }

    TLaboTestParam& GetItem(int index) { return items_[static_cast<size_t>(index)]; }
    const TLaboTestParam& GetItem(int index) const { return items_[static_cast<size_t>(index)]; }
    // The test code an item comes from and its line in the setup list.
    static QString ItemCode(int index);
    static QString ItemLine(int index);

private:
    TOrganizeManager* owner_;
    std::array<TLaboTestParam, ItemCount> items_;
};

} // namespace organize
