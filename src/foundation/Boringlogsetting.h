#pragma once
// The boring-log setting: owns the program's system setting. The
// application's setting derives from it; the first one made registers itself
// as the process-wide instance.

#include <QString>
#include <memory>

namespace quarn {
class TJsonParse;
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

// Saves the JSON document through its temporary-file save (the previous file
// becomes the ".bak" file of the same base name). When that succeeded and the
// current setting asks for hidden backups, an existing ".bak" is made an
// ordinary file again: on Windows it would be given the hidden attribute
// alone; this platform has no hidden attribute, so the name is kept and only
// the read-only state is cleared (owner read and write). False when the save
// fails or anything raises an error.
bool SaveJsonAndHideBackup(const quarn::TJsonParse& json, const QString& path);
