#pragma once
// Per-user program settings: two values in the program cache (read, never
// written), a setting folder under the application-data folder, refreshed at
// every start from the data shipped beside the program, and a user folder
// under Documents (or under the folder that "SettingDataFolder" names) for the
// user's own copies of setting files.
//
// Folders on this platform: the application-data folder is the generic data
// location (~/.local/share; the application-specific one would already end in
// QuarnSoftware/Pelorum), Documents is the documents location, the program
// folder is the folder of the executable, and the shipped data is the data/
// folder installed beside it. Copies keep the source's modification time,
// which the newer-than comparisons of later starts rely on. A "hidden" entry
// is one whose name starts with a dot; there are no system entries.

#include <QString>
#include <memory>

namespace quarn {

class TProgramCache;

// The platform folders the settings are built on. An empty field means the
// platform's own folder; tests point them at temporary folders.
struct TSystemFolders {
    QString appData;
    QString documents;
    QString program;
    QString shippedData;
};
void SetSystemFolders(const TSystemFolders& folders);
// The folders in effect, each resolved.
TSystemFolders GetSystemFolders();

class TSystemSetting {
public:
    // Reads the program cache (level 2), decides the user root and copies
    // the shipped data into the setting folder. Registers itself as the
    // process-wide system setting.
    TSystemSetting();
    TSystemSetting(const TSystemSetting&) = delete;
    TSystemSetting& operator=(const TSystemSetting&) = delete;
    virtual ~TSystemSetting();

    virtual QString GetCompanySettingFolder() const;
    virtual QString GetCompanyUserFolder() const;
    virtual QString GetSettingFolder() const;
    virtual QString GetUserFolder() const;
    virtual QString GetSubSettingFolder() const;
    virtual QString GetSubUserFolder() const;
    // True when the folder exists, or was made with its parents on request.
    virtual bool EnsureFolder(const QString& path, bool create);

    // "BackFileHidden" of the program cache; false while it cannot be read
    // (then asked again at the next call).
    bool IsBackFileHidden();
    // Brings the setting file into the user folder: from the shipped data
    // into the setting folder when missing there, then into the user folder
    // when the user has no copy or an older one (always with force).
    bool PrepareSettingFile(const QString& name, bool force);
    bool CopyShippedFile(const QString& name, bool force);
    bool CopyIfNewer(const QString& name, const QString& targetFolder, const QString& sourceFolder, bool force);
    void CopyFolderTree(const QString& targetFolder, const QString& sourceFolder);
    QString GetShippedDataFolder() const;

    // Levels: 1 Software\QuarnSoftware, 2 Software\QuarnSoftware\Pelorum,
    // others Software\QuarnSoftware\Pelorum\Pelorum.
    bool PrepareProgramCache(std::shared_ptr<TProgramCache>& holder, int level, QString& keyPath);
    bool OpenProgramCache(std::shared_ptr<TProgramCache>& holder, int level);

    const QString& GetUserRoot() const { return userRoot_; }

private:
    QString UserBase() const;

    QString company_;
    QString product_;
    QString sub_;
    int hiddenState_ = 0; // 0 unknown, 1 hidden, 2 not hidden
    QString userRoot_;
};

// The program's system setting; made (through the application's setting) on
// first use.
TSystemSetting* GetSystemSetting();

} // namespace quarn
