#include "foundation/Boringlogsetting.h"

#include "foundation/Pelorumsetting.h"
#include "foundation/Systemsetting.h"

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
    if (!instance())
        InitPelorumSetting();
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
