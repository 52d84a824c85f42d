#include "foundation/Boringlogsetting.h"

#include "dataio/Jsonfile.h"
#include "foundation/Pelorumsetting.h"
#include "foundation/Systemsetting.h"

#include <QFile>
#include <QFileInfo>

namespace {

TBasicBoringLogSetting*& instance()
{
    static TBasicBoringLogSetting* registered = nullptr;
    return registered;
}

} // namespace

TBasicBoringLogSetting::TBasicBoringLogSetting() : setting_(std::make_unique<quarn::TSystemSetting>())
{
    instance() = this;
}

TBasicBoringLogSetting::~TBasicBoringLogSetting()
{
    // Nothing may reach a setting that is gone.
    if (instance() == this)
        instance() = nullptr;
}

TBasicBoringLogSetting* TBasicBoringLogSetting::GetInstance()
{
    if (!instance()) {
        // The application's setting registers itself when it is made; made
        // earlier, it is the one to fall back on once a later setting is gone.
        TBasicBoringLogSetting* application = GetPelorumSetting();
        if (!instance())
            instance() = application;
    }
    return instance();
}

bool TBasicBoringLogSetting::EnsureFolder(const QString& path, bool create)
{
    return setting_->EnsureFolder(path, create);
}

QString TBasicBoringLogSetting::GetSettingFolder() const
{
    return setting_->GetSettingFolder();
}

bool TBasicBoringLogSetting::IsBackFileHidden()
{
    return setting_->IsBackFileHidden();
}

bool SaveJsonAndHideBackup(const quarn::TJsonParse& json, const QString& path)
{
    try {
        // The backup this save made: a ".bak" of the user's own beside it
        // is not touched.
        QString backup;
        if (!json.SaveToFile(path, &backup))
            return false;
        if (backup.isEmpty() || !TBasicBoringLogSetting::GetInstance()->IsBackFileHidden())
            return true;
        const QFileInfo info(backup);
        if (!info.isFile() || info.isSymLink())
            return true;
        QFile file(backup);
        file.setPermissions(file.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                            | QFileDevice::ReadUser | QFileDevice::WriteUser);
        return true;
    } catch (...) {
        return false;
    }
}
