/*
 * Checks the settings store that keeps values in one INI file per application, addressed by
 * application, section and key. Each fixture test works in its own temporary directory, writes
 * through m_store and reads back through the same store, through a second store on the same
 * folder, or from the raw file. The second reader matters: it shows that a value reached the disk
 * and was not just remembered by the object that wrote it.
 */
#include "platform/Settings.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::IniSettingsStore;

namespace {

// A store on a folder of its own inside a temporary directory; the folder does not exist
// until the first write creates it.
class IniSettingsStoreTest : public ::testing::Test {
protected:
    // Neither of the two levels below the temporary directory exists at first, so the first write
    // has to create both.
    QString folder() const { return m_dir.path() + QStringLiteral("/config/Parvenza"); }

    // Must stay declared before m_store: members are initialised in this order, and folder() reads
    // m_dir to build the store's path.
    QTemporaryDir m_dir;
    IniSettingsStore m_store{folder()};
};

TEST_F(IniSettingsStoreTest, AValueWrittenIsReadBack)
{
    m_store.write("Corvalia", "Opciones", "Impresora", "Láser de la oficina");
    EXPECT_EQ(m_store.read("Corvalia", "Opciones", "Impresora", "ninguna"), QStringLiteral("Láser de la oficina"));
}

TEST_F(IniSettingsStoreTest, TheFirstWriteCreatesTheFolderAndOneFilePerApplication)
{
    // The fixture has already built the store, so this also shows that construction alone creates
    // no folder.
    ASSERT_FALSE(QDir(folder()).exists());
    m_store.write("CorvaliaV3", "Opciones", "Ruta", "C:\\Datos");
    EXPECT_TRUE(QDir(folder()).exists());
    EXPECT_TRUE(QFile::exists(m_store.fileFor("CorvaliaV3")));
    EXPECT_EQ(QFileInfo(m_store.fileFor("CorvaliaV3")).absolutePath(), QFileInfo(folder()).absoluteFilePath());
}

TEST_F(IniSettingsStoreTest, AMissingValueGivesTheDefault)
{
    // Nothing written at all: no file yet.
    EXPECT_EQ(m_store.read("Corvalia", "Opciones", "Impresora", "ninguna"), QStringLiteral("ninguna"));
    EXPECT_EQ(m_store.read("Corvalia", "Opciones", "Impresora", {}), QString());

    // The file exists, but not that key, nor that section.
    m_store.write("Corvalia", "Opciones", "Impresora", "Láser");
    // First the key differs, then only the section. In the second read the key Impresora does
    // exist under Opciones, so a lookup by key alone would wrongly give Láser.
    EXPECT_EQ(m_store.read("Corvalia", "Opciones", "Copias", "1"), QStringLiteral("1"));
    EXPECT_EQ(m_store.read("Corvalia", "Ventana", "Impresora", "otra"), QStringLiteral("otra"));
}

TEST_F(IniSettingsStoreTest, AnEmptyValueIsAValueNotAMissingOne)
{
    m_store.write("Corvalia", "Opciones", "Ruta", "");
    // The default is not empty, so an empty result can only be the stored value.
    EXPECT_EQ(m_store.read("Corvalia", "Opciones", "Ruta", "por defecto"), QString());
}

TEST_F(IniSettingsStoreTest, ALaterWriteReplacesTheValue)
{
    m_store.write("Corvalia", "Opciones", "Copias", "1");
    m_store.write("Corvalia", "Opciones", "Copias", "3");
    EXPECT_EQ(m_store.read("Corvalia", "Opciones", "Copias", {}), QStringLiteral("3"));
}

TEST_F(IniSettingsStoreTest, ApplicationNamesIgnoreLetterCase)
{
    m_store.write("CorvaliaV3", "Opciones", "Ruta", "uno");
    EXPECT_EQ(m_store.read("Corvaliav3", "Opciones", "Ruta", {}), QStringLiteral("uno"));
    EXPECT_EQ(m_store.read("CORVALIAV3", "Opciones", "Ruta", {}), QStringLiteral("uno"));

    // Writing under a third spelling must replace the value, not start another file: uno becomes
    // dos for the first spelling too.
    m_store.write("corvaliav3", "Opciones", "Ruta", "dos");
    EXPECT_EQ(m_store.read("CorvaliaV3", "Opciones", "Ruta", {}), QStringLiteral("dos"));
    EXPECT_EQ(m_store.fileFor("CorvaliaV3"), m_store.fileFor("Corvaliav3"));
}

TEST_F(IniSettingsStoreTest, TwoApplicationsKeepSeparateValues)
{
    m_store.write("Corvalia", "Opciones", "Ruta", "antigua");
    m_store.write("CorvaliaV3", "Opciones", "Ruta", "nueva");
    m_store.write("CorvaliaV3", "Opciones", "Solo3", "sí");

    EXPECT_EQ(m_store.read("Corvalia", "Opciones", "Ruta", {}), QStringLiteral("antigua"));
    EXPECT_EQ(m_store.read("CorvaliaV3", "Opciones", "Ruta", {}), QStringLiteral("nueva"));
    // Solo3 was written for CorvaliaV3 only. One application name begins with the other, yet the
    // lookup must not pass from one to the other.
    EXPECT_EQ(m_store.read("Corvalia", "Opciones", "Solo3", "falta"), QStringLiteral("falta"));
    EXPECT_NE(m_store.fileFor("Corvalia"), m_store.fileFor("CorvaliaV3"));
}

TEST_F(IniSettingsStoreTest, SectionsKeepSeparateValues)
{
    m_store.write("Corvalia", "Opciones", "Ruta", "a");
    m_store.write("Corvalia", "Ventana", "Ruta", "b");
    EXPECT_EQ(m_store.read("Corvalia", "Opciones", "Ruta", {}), QStringLiteral("a"));
    EXPECT_EQ(m_store.read("Corvalia", "Ventana", "Ruta", {}), QStringLiteral("b"));
}

// Texts that an INI file gives a meaning of its own to (separators, comments, quotes,
// escapes, lists, typed values) come back exactly as written.
class IniSettingsValueTest : public IniSettingsStoreTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(IniSettingsValueTest, SurvivesARoundTripThroughTheFile)
{
    const QString value = QString::fromUtf8(GetParam());
    m_store.write("CorvaliaV3", "Opciones", "Valor", value);

    // Read by a second store, so the text really went through the file.
    const IniSettingsStore other(folder());
    // The default falta tells a value that was lost from one that came back altered.
    EXPECT_EQ(other.read("CorvaliaV3", "Opciones", "Valor", "falta"), value);
}

// Each text could be misread in its own way: [Opciones] looks like the header of the section it is
// stored in, the path ends in a backslash that could escape what follows, and the text with a line
// break could split into two entries.
INSTANTIATE_TEST_SUITE_P(SpecialTexts, IniSettingsValueTest,
    ::testing::Values("Instalación eléctrica de baja tensión", "ñÑ áéíóú ÁÉÍÓÚ ü ç € º ª", "clave=valor", "a;b;c",
        "; empieza como comentario", "# también", "a = b ; c", "uno, dos, tres", "\"entre comillas\"",
        "C:\\Datos\\Año 2024\\", "  espacios a los lados  ", "[Opciones]", "@Variant(no)", "@String", "100%",
        "línea 1\r\nlínea 2", "tab\tdentro"));

TEST_F(IniSettingsStoreTest, ASecondStoreOnTheSameFolderReadsWhatTheFirstWrote)
{
    m_store.write("CorvaliaV3", "Opciones", "Ruta", "/home/usuario/Parvenza");
    m_store.write("Corvalia", "Opciones", "Ruta", "otra");

    const IniSettingsStore second(folder());
    EXPECT_EQ(second.read("corvaliav3", "Opciones", "Ruta", {}), QStringLiteral("/home/usuario/Parvenza"));
    EXPECT_EQ(second.read("Corvalia", "Opciones", "Ruta", {}), QStringLiteral("otra"));
}

TEST_F(IniSettingsStoreTest, TheValuesAreOnDiskAfterTheWriteReturns)
{
    m_store.write("CorvaliaV3", "Opciones", "Ruta", "guardada");

    // The file is opened without the store while m_store is still alive, so a write put off until
    // the store's destruction would fail here.
    QFile file(m_store.fileFor("CorvaliaV3"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("[Opciones]"));
    EXPECT_TRUE(text.contains("guardada"));
}

TEST_F(IniSettingsStoreTest, AStoreOnAnotherFolderSeesNothing)
{
    m_store.write("CorvaliaV3", "Opciones", "Ruta", "aquí");
    // The folder lies beside the first one in the same temporary directory, so only the path
    // separates the two stores.
    const IniSettingsStore elsewhere(m_dir.path() + QStringLiteral("/otra"));
    EXPECT_EQ(elsewhere.read("CorvaliaV3", "Opciones", "Ruta", "nada"), QStringLiteral("nada"));
}

// A plain TEST without the fixture: it only asks for the path and writes nothing into the user's
// real configuration.
TEST(IniSettingsStoreDefaultFolder, IsAFolderOfTheApplicationInTheUsersConfiguration)
{
    const QString folder = IniSettingsStore::defaultFolder();
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QDir::isAbsolutePath(folder));
    EXPECT_EQ(QFileInfo(folder).fileName(), QStringLiteral("Parvenza"));
}

} // namespace
