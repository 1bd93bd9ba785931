// Where an installation's schematic is stored: the file names, the Memoria columns and the
// picture fields.

#include "schematic/SchematicStore.h"
#include "errors/AppError.h"
#include "schematic/DrawingExport.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/TempAppFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace schematic;

class SchematicStoreTest : public testing_support::AppFolderTest {
protected:
    SchematicStoreTest()
    {
        prepareFolder();
        storage::conectar(db(), "INSERT INTO Instalaciones (idInstalacion, Emplazamiento) VALUES (7, 'MAYOR')");
        storage::conectar(db(), "INSERT INTO Memoria (idInstalacion) VALUES (7)");
    }

    static storage::Connection& db() { return session::shared().connection(); }

    QVariant column(const char* name, qint32 key = 7)
    {
        auto q = storage::conectar(db(),
            QStringLiteral("SELECT %1 FROM Memoria WHERE idInstalacion = ?").arg(QString::fromLatin1(name)), {key});
        return q.next() ? q.value(0) : QVariant();
    }
    void setColumn(const char* name, const QVariant& value)
    {
        storage::conectar(db(),
            QStringLiteral("UPDATE Memoria SET %1 = ? WHERE idInstalacion = 7").arg(QString::fromLatin1(name)),
            {value});
    }
    int memoryRows(qint32 key)
    {
        auto q = storage::conectar(db(), "SELECT count(*) FROM Memoria WHERE idInstalacion = ?", {key});
        q.next();
        return q.value(0).toInt();
    }
};

TEST_F(SchematicStoreTest, TheFilesAreNamedAfterTheKeyPaddedToEightDigits)
{
    const struct {
        qint32 key;
        const char* base;
    } cases[] = {{7, "00000007"}, {42, "00000042"}, {12345678, "12345678"}};
    const QDir circuits(folder() + "/Circuitos");
    EXPECT_EQ(circuitsFolder(folder()), circuits.path());
    for (const auto& c : cases) {
        const SchematicFiles files = schematicFiles(folder(), c.key);
        const QString base = QString::fromLatin1(c.base);
        EXPECT_EQ(files.drawing, circuits.filePath(base + ".cad")) << c.key;
        EXPECT_EQ(files.bitmap, circuits.filePath(base + ".bmp")) << c.key;
        EXPECT_EQ(files.gif, circuits.filePath(base + ".gif")) << c.key;
    }
}

TEST_F(SchematicStoreTest, ThePicturesAndTheFlagGoToTheInstallationsMemoryRow)
{
    EXPECT_FALSE(storedSchematicPicture(db(), 7)) << "a new memory has no schematic";
    EXPECT_FALSE(storedTitleBlock(db(), 7)) << "a null flag is off";

    storeSchematicPictures(db(), 7, QByteArray("BM-bytes"), QByteArray("GIF8-bytes"), true);
    EXPECT_EQ(storedSchematicPicture(db(), 7), QByteArray("BM-bytes"));
    EXPECT_EQ(column("CircuitoGIF").toByteArray(), "GIF8-bytes");
    EXPECT_EQ(column("Recuadro").toInt(), 1);
    EXPECT_TRUE(storedTitleBlock(db(), 7));
    storeSchematicPictures(db(), 7, QByteArray("BM-2"), QByteArray("GIF8-2"), false);
    EXPECT_EQ(column("Recuadro").toInt(), 0);
    EXPECT_FALSE(storedTitleBlock(db(), 7));

    // Removing takes only the memory's picture.
    setColumn("Recuadro", 1);
    removeSchematicPicture(db(), 7);
    EXPECT_FALSE(storedSchematicPicture(db(), 7));
    EXPECT_TRUE(column("CircuitoJPG").isNull());
    EXPECT_EQ(column("CircuitoGIF").toByteArray(), "GIF8-2");
    EXPECT_TRUE(storedTitleBlock(db(), 7));
}

TEST_F(SchematicStoreTest, AnInstallationWithoutAMemoryRowIsRefusedAndGetsNone)
{
    storage::conectar(db(), "INSERT INTO Instalaciones (idInstalacion, Emplazamiento) VALUES (8, 'OTRA')");
    try {
        storeSchematicPictures(db(), 8, QByteArray("BM"), QByteArray("GIF8"), false);
        FAIL() << "stored without a memory row";
    } catch (const errors::AppError& e) {
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_EQ(memoryRows(8), 0);
    EXPECT_FALSE(storedSchematicPicture(db(), 8));
    EXPECT_FALSE(storedTitleBlock(db(), 8));
    EXPECT_FALSE(storedSchematicPicture(db(), 7)) << "nor in another installation's";
}

TEST_F(SchematicStoreTest, PictureFieldsHoldTheFilesBytes)
{
    Drawing drawing;
    drawing.AddLine(10, 10, 190, 190);
    const QString bmp = folder() + "/picture.bmp";
    ExportBitmap(drawing, bmp);
    const QByteArray bytes = Foto::PutImageInField(bmp);
    QFile file(bmp);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, file.readAll());
    const QImage shown = Foto::GetImageFromField(bytes);
    EXPECT_EQ(shown.size(), kPictureSize);

    // An empty file is an empty value, not a missing one.
    const QString empty = folder() + "/empty.bmp";
    QFile(empty).open(QIODevice::WriteOnly);
    const QByteArray none = Foto::PutImageInField(empty);
    EXPECT_TRUE(none.isEmpty());
    storeSchematicPictures(db(), 7, none, none, false);
    ASSERT_TRUE(storedSchematicPicture(db(), 7));
    EXPECT_TRUE(storedSchematicPicture(db(), 7)->isEmpty());

    try {
        Foto::PutImageInField(folder() + "/missing.bmp");
        FAIL() << "read a missing file";
    } catch (const errors::AppError& e) {
        EXPECT_EQ(e.number(), errors::kFileError);
        EXPECT_TRUE(e.description().contains("missing.bmp")) << e.description().toStdString();
    }
    for (const QByteArray& garbage : {QByteArray(), QByteArray("not a picture"), bytes.left(40)})
        EXPECT_TRUE(Foto::GetImageFromField(garbage).isNull()) << garbage.size();
}

} // namespace
