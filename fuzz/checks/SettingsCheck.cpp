// The per-user settings store over a damaged or hand-edited INI file: reading is harmless,
// a missing key gives the default, a value written reads back exactly, and writing one
// setting keeps every other one the file held as it read before.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ScratchFolder.h"

#include "platform/Settings.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <utility>
#include <vector>

namespace fuzzing {

namespace {

const QString kApplication = QStringLiteral("CorvaliaV3");
const QString kSection = QStringLiteral("Registro");
// The keys the program keeps in that section (the company's data).
const QStringList kKeys = {QStringLiteral("Empresa"), QStringLiteral("Apellido1"), QStringLiteral("Apellido2"),
    QStringLiteral("NumeroEmpresa")};
// A default no file holds: a control character the store's writer always escapes.
const QString kMissing = QStringLiteral("\x01missing");

// Every setting of the file, by section and key ("General" keys with an empty section). A
// damaged file can make Qt list a key it then has no value for (one in a section without a
// name): that one is held by no one and left out. A key is named as Qt reads it, without
// empty steps ("\\Empresa" in [Registro] is Registro/Empresa).
std::vector<std::pair<QString, QString>> allKeys(const QString& file)
{
    std::vector<std::pair<QString, QString>> out;
    const QSettings ini(file, QSettings::IniFormat);
    for (const QString& listed : ini.allKeys()) {
        if (!ini.value(listed).isValid())
            continue;
        const QString path = listed.split(u'/', Qt::SkipEmptyParts).join(u'/');
        const qsizetype slash = path.indexOf(u'/');
        std::pair<QString, QString> key{
            slash < 0 ? QString() : path.left(slash), slash < 0 ? path : path.mid(slash + 1)};
        if (std::find(out.begin(), out.end(), key) == out.end())
            out.push_back(std::move(key));
    }
    return out;
}

} // namespace

// The input: the value to write on the first line, the file after it. The value goes to one
// of the program's keys, chosen by its length.
void checkSettings(QByteArrayView input)
{
    FuzzInput in(input);
    const QString value = in.textLine();
    const QByteArray file = in.rest().toByteArray();
    const QString key = kKeys[value.size() % kKeys.size()];

    ScratchFolder folder;
    platform::IniSettingsStore store(folder.path());
    const QString fileName = QFileInfo(store.fileFor(kApplication)).fileName();
    folder.write(fileName, file);

    std::vector<std::pair<QString, QString>> keys = allKeys(store.fileFor(kApplication));
    std::vector<QString> values;
    for (const auto& [section, name] : keys) {
        values.push_back(store.read(kApplication, section, name, kMissing));
        FUZZ_EXPECT(values.back() != kMissing, section + u'/' + name);
    }
    for (const QString& name : kKeys) {
        const bool present = std::any_of(
            keys.begin(), keys.end(), [&](const auto& k) { return k.first == kSection && k.second == name; });
        if (!present)
            FUZZ_EXPECT(store.read(kApplication, kSection, name, kMissing) == kMissing, name);
    }
    // Letter case of the application's name plays no part.
    FUZZ_EXPECT(store.read(kApplication.toUpper(), kSection, key, kMissing)
            == store.read(kApplication, kSection, key, kMissing),
        key);

    store.write(kApplication, kSection, key, value);
    const QString written = QString::fromUtf8(folder.read(fileName));
    FUZZ_EXPECT(store.read(kApplication, kSection, key, kMissing) == value,
        visible(value) + QStringLiteral(" written as ") + visible(written) + QStringLiteral(", read as ")
            + visible(store.read(kApplication, kSection, key, kMissing)));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& [section, name] = keys[i];
        if (section == kSection && name == key)
            continue;
        const QString now = store.read(kApplication, section, name, kMissing);
        FUZZ_EXPECT(now == values[i],
            section + u'/' + name + QStringLiteral(": ") + visible(values[i]) + QStringLiteral(" before writing ") + key
                + QStringLiteral(", ") + visible(now) + QStringLiteral(" after; the file now ") + visible(written));
    }
}

} // namespace fuzzing
