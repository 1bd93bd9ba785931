#pragma once

#include <QString>

namespace platform {

// The per-user settings store: a text by application, section and key. Application
// names are compared without regard to letter case ("CorvaliaV3" and "Corvaliav3" are
// the same store).
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString& application, const QString& section, const QString& key,
        const QString& defaultValue = {}) const = 0;
    virtual void write(const QString& application, const QString& section, const QString& key, const QString& value)
        = 0;
};

// One INI file per application in a folder: the user's configuration folder by default,
// a test's temporary folder in tests.
class IniSettingsStore final : public SettingsStore {
public:
    explicit IniSettingsStore(QString folder = defaultFolder());
    QString read(const QString& application, const QString& section, const QString& key,
        const QString& defaultValue) const override;
    void write(const QString& application, const QString& section, const QString& key, const QString& value) override;

    QString fileFor(const QString& application) const;
    static QString defaultFolder();

private:
    QString m_folder;
};

} // namespace platform
