/*
 * Stores settings as INI files, one per application, in the folder given at construction. Reading
 * and writing each open the file afresh through fileFor(), so no state but the folder is kept
 * between calls.
 */
#include "Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

IniSettingsStore::IniSettingsStore(QString folder) : m_folder(std::move(folder))
{
}

QString IniSettingsStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Parvenza");
}

QString IniSettingsStore::fileFor(const QString& application) const
{
    // Lower case makes "CorvaliaV3" and "Corvaliav3" both lead to corvaliav3.ini, even where file
    // names are case-sensitive.
    return QDir(m_folder).filePath(application.toLower() + QStringLiteral(".ini"));
}

QString IniSettingsStore::read(
    const QString& application, const QString& section, const QString& key, const QString& defaultValue) const
{
    QSettings settings(fileFor(application), QSettings::IniFormat);
    // The slash makes QSettings treat the first part as the INI group.
    return settings.value(section + u'/' + key, defaultValue).toString();
}

void IniSettingsStore::write(
    const QString& application, const QString& section, const QString& key, const QString& value)
{
    QDir().mkpath(m_folder);
    QSettings settings(fileFor(application), QSettings::IniFormat);
    settings.setValue(section + u'/' + key, value);
    // Writes the change out now and not at some later moment.
    settings.sync();
}

} // namespace platform
