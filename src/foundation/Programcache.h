#pragma once
// The per-user program cache: a small key-value store that opens one key and
// reads and writes text, integer and boolean values in it.
//
// Where Windows keeps these values in the registry under HKEY_CURRENT_USER,
// this program keeps them in a QSettings store ("QuarnSoftware", "Pelorum");
// on Linux that is ~/.config/QuarnSoftware/Pelorum.conf. The store stands for
// HKEY_CURRENT_USER itself, so the registry's key paths are kept as groups:
// the value "SettingDataFolder" of the key Software\QuarnSoftware\Pelorum is
// the store's key "Software/QuarnSoftware/Pelorum/SettingDataFolder" (in the
// file: section [Software], key QuarnSoftware\Pelorum\SettingDataFolder).
// A key exists when the store holds a value or a sub-key below it.
//
// Typed reads follow the registry: an absent text reads as the empty text; an
// integer ("DWORD") that is absent or no integer is an error (EQuarnError),
// which reaches the caller.

#include <QString>
#include <cstdint>
#include <memory>

class QSettings;

namespace quarn {

class TProgramCache {
public:
    // Opens "\" + path for reading; never creates it. False when absent.
    virtual bool OpenRead(const QString& path) = 0;
    // Opens "\" + path for writing, creating missing keys.
    virtual bool OpenWrite(const QString& path) = 0;
    virtual ~TProgramCache();
    // Opens a key below the first opened one (a second call opens a sibling
    // of the first sub-key, not a child of it).
    virtual bool OpenSubKey(const QString& name) = 0;
    virtual QString ReadString(const QString& name, const QString& defaultText) = 0;
    virtual int32_t ReadInteger(const QString& name, int32_t defaultValue) = 0;
    virtual bool ReadBool(const QString& name, bool defaultValue) = 0;
    virtual bool WriteString(const QString& name, const QString& text) = 0;
    virtual bool WriteInteger(const QString& name, int32_t value) = 0;
    virtual bool WriteBool(const QString& name, bool value) = 0;
    virtual bool Close() = 0;

    // "\" followed by the path of the open key; empty before the first open.
    const QString& GetKeyPath() const { return keyPath_; }

protected:
    QString keyPath_;
};

class TWindowsProgramCache final : public TProgramCache {
public:
    TWindowsProgramCache();
    ~TWindowsProgramCache() override;
    bool OpenRead(const QString& path) override;
    bool OpenWrite(const QString& path) override;
    bool OpenSubKey(const QString& name) override;
    QString ReadString(const QString& name, const QString& defaultText) override;
    int32_t ReadInteger(const QString& name, int32_t defaultValue) override;
    bool ReadBool(const QString& name, bool defaultValue) override;
    bool WriteString(const QString& name, const QString& text) override;
    bool WriteInteger(const QString& name, int32_t value) override;
    bool WriteBool(const QString& name, bool value) override;
    bool Close() override;

private:
    bool Open(const QString& path, bool write);
    QString ValueKey(const QString& name) const;

    std::unique_ptr<QSettings> registry_;
    QString openGroup_; // the group of the open key (or sub-key)
    bool writable_ = false;
};

// Fills the holder with a new cache; always true.
bool CreateProgramCache(std::shared_ptr<TProgramCache>& holder);

// Points every cache made afterwards at an INI file instead of the user's
// store (tests, portable set-ups); the empty text restores the user's store.
void SetProgramCacheFile(const QString& iniFile);

} // namespace quarn
