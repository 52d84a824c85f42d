#pragma once
// Stand-in of the organized-test registry until the organized-test framework
// lands: a registry without tests that reads and writes its list file
// "organize/_organize_list.xml" ("root" > "tests" > "test"). Tests listed in
// a file cannot be made here and are not read. No test code is known yet, so
// the single-test-file take-in refuses every file.
//
// The framework replaces this unit: its TOrganizeManager, organize::TBasicTest
// (deriving from TBasicDocumentTest), organize::TBasicData (deriving from
// TBasicDocumentRow) and organize::TLaboTestSetting, its accessors below, and
// its factory installed with SetOrganizeRegistryFactory.

#include "document/Registryseam.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace organize {

// The laboratory-test display settings: one per listed test code.
class TLaboTestSetting {
public:
    // Refills the settings from the list of test codes (none yet).
    void Reset();
    const QStringList& GetCodes() const { return codes_; }

private:
    QStringList codes_;
};

} // namespace organize

class TOrganizeManager : public TOrganizeRegistry {
public:
    explicit TOrganizeManager(TDataManager* owner);
    TOrganizeManager(TDataManager* owner, const TOrganizeManager& source);

    std::shared_ptr<TOrganizeRegistry> Clone(TDataManager* owner) const override;
    void SetOwner(TDataManager* owner) override { owner_ = owner; }
    TDataManager* GetOwner() const { return owner_; }
    void Clear() override;
    bool LoadFromArchive() override;
    bool SaveToArchive() override;
    void BroadcastSiteChanged(int kind, int32_t siteId) override;
    int GetTestCount() const override { return 0; }
    TBasicDocumentTest* GetTest(int index) const override;
    // False for every code until test kinds exist.
    bool IsKnownCode(const QString& code) const override;
    void ResetLaboTestSetting() override { laboTestSetting_.Reset(); }
    void DeleteDataOfSite(int32_t siteId) override;

    organize::TLaboTestSetting& GetLaboTestSetting() { return laboTestSetting_; }

private:
    TDataManager* owner_;
    organize::TLaboTestSetting laboTestSetting_;
};

// The registry of the current document, and of a given one; null when that
// document holds another kind of organized-test registry.
TOrganizeManager* GetCurrentOrganizeManager();
TOrganizeManager* GetOrganizeManager(TDataManager* document);
