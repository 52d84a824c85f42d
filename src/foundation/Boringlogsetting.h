#pragma once
// The boring-log setting: owns the program's system setting. The
// application's setting derives from it; the first one made registers itself
// as the process-wide instance.

#include <QString>
#include <memory>

namespace quarn {
class TSystemSetting;
}

class TBasicBoringLogSetting {
public:
    TBasicBoringLogSetting();
    TBasicBoringLogSetting(const TBasicBoringLogSetting&) = delete;
    TBasicBoringLogSetting& operator=(const TBasicBoringLogSetting&) = delete;
    virtual ~TBasicBoringLogSetting();

    // The registered instance; the application's setting is made when none
    // is registered yet. Never null.
    static TBasicBoringLogSetting* GetInstance();

    bool EnsureFolder(const QString& path, bool create);
    QString GetSettingFolder() const;
    bool IsBackFileHidden();
    quarn::TSystemSetting* GetSystemSetting() const { return setting_.get(); }

private:
    std::unique_ptr<quarn::TSystemSetting> setting_;
};
