// Storing an installation's schematic: the three files and the Memoria row, all of it or
// none of it, also when a save was stopped half way.

#include "schematic/SchematicSave.h"
#include "errors/AppError.h"
#include "schematic/DrawingFile.h"
#include "schematic/SchematicStore.h"
#include "schematic/Symbols.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/DamagedDatabase.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

using namespace schematic;

// Everything the save may touch: each file in "Circuitos" with its bytes, and the row.
struct Stored {
    std::map<QString, QByteArray> files;
    // No value means either that the column is NULL or that there is no row at all. In both cases
    // PrintTo shows -1, which tells it from a stored picture of 0 bytes.
    std::optional<QByteArray> bitmap;
    std::optional<QByteArray> gif;
    QVariant frame;
    bool operator==(const Stored&) const = default;
};

// GoogleTest finds this by its name and argument type, so a failed comparison prints file names
// and sizes instead of raw picture bytes. The frame is not printed, so two values that differ only
// there, or in bytes of equal length, print alike.
void PrintTo(const Stored& s, std::ostream* os)
{
    *os << "files {";
    for (const auto& [name, bytes] : s.files)
        *os << " " << name.toStdString() << " (" << bytes.size() << " bytes)";
    *os << " } row " << (s.bitmap ? s.bitmap->size() : -1) << "/" << (s.gif ? s.gif->size() : -1) << " bytes";
}

// The caller chooses the line; the ellipse is the same in every drawing. Two drawings made with
// different coordinates therefore differ in that one line alone.
std::unique_ptr<Drawing> drawingOf(double x1, double y1, double x2, double y2)
{
    auto d = std::make_unique<Drawing>();
    FontTable fonts;
    fonts.registerOn(*d);
    d->AddLine(x1, y1, x2, y2);
    d->AddEllipse(65, 55, 25, 15);
    return d;
}

// A file that is missing or cannot be opened gives an empty array, not an error, so a comparison
// with real picture bytes fails by itself.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whatever the file held before is replaced. ASSERT_TRUE needs a function returning void, and it
// leaves only this helper: the calling test goes on with the failure recorded.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Installation 7 with its memory; its schematic A stored.
class SchematicSaveTest : public testing_support::AppFolderTest {
protected:
    // Nothing is saved here: a test that needs A in place calls saveSchematic itself. The Memoria
    // row has to exist before that, since a save without it is expected to fail.
    SchematicSaveTest()
    {
        if (!prepareFolder())
            return;
        storage::conectar(db(), "INSERT INTO Instalaciones (idInstalacion, Emplazamiento) VALUES (7, 'MAYOR')");
        storage::conectar(db(), "INSERT INTO Memoria (idInstalacion) VALUES (7)");
    }

    static storage::Connection& db() { return session::shared().connection(); }
    QString circuits() const { return circuitsFolder(folder()); }
    SchematicFiles files() const { return schematicFiles(folder(), 7); }

    // Takes a snapshot that tests compare as a whole, so that a stray file, a changed byte or a
    // changed column all show up as a difference.
    Stored stored()
    {
        Stored s;
        const QDir dir(circuits());
        // Hidden and system files are listed too, so a leftover temporary file cannot go unseen.
        // Folders are left out: the one a test makes at the BMP's pending name does not count
        // among the files.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            s.files[name] = readAll(dir.filePath(name));
        auto q = storage::conectar(
            db(), "SELECT CircuitoJPG, CircuitoGIF, Recuadro FROM Memoria WHERE idInstalacion = 7");
        // Without a row the three row fields keep their empty defaults, so snapshots taken before
        // and after a failed save still compare equal when the row was deleted beforehand.
        if (q.next()) {
            if (!q.value(0).isNull())
                s.bitmap = q.value(0).toByteArray();
            if (!q.value(1).isNull())
                s.gif = q.value(1).toByteArray();
            s.frame = q.value(2);
        }
        return s;
    }

    // A has its line at y = 10 and B at y = 150, so the bytes show which of the two a file or the
    // row holds.
    const std::unique_ptr<Drawing> drawingA = drawingOf(10, 10, 190, 10);
    const std::unique_ptr<Drawing> drawingB = drawingOf(10, 150, 190, 150);
    // The references come after the pointers because members are initialised in the order of their
    // declaration.
    const Drawing& a = *drawingA;
    const Drawing& b = *drawingB;
};

TEST_F(SchematicSaveTest, ASaveWritesTheThreeFilesAndTheRowWithTheSamePicturesPaintedOnce)
{
    // The undo copy on its hidden layer is the editor's, not the schematic's.
    const std::unique_ptr<Drawing> made = drawingOf(10, 10, 190, 10);
    Drawing& drawing = *made;
    const int undo = drawing.AddLayer("patras");
    // The copy is taken before the second line is added, so the undo layer still looks like A
    // while the drawing layer has one line more. That difference shows which layer was painted and
    // stored.
    drawing.CopyLayer(kDrawingLayer, undo);
    drawing.SetLayerFlags(undo, 0);
    drawing.AddLine(100, 0, 100, 200);
    saveSchematic(db(), folder(), 7, drawing, true);

    const Stored s = stored();
    EXPECT_EQ(s.files.size(), 3u) << testing::PrintToString(s);
    ASSERT_TRUE(s.bitmap && s.gif);
    EXPECT_TRUE(s.bitmap->startsWith("BM"));
    EXPECT_TRUE(s.gif->startsWith("GIF8"));
    EXPECT_EQ(readAll(files().bitmap), *s.bitmap);
    EXPECT_EQ(readAll(files().gif), *s.gif);
    EXPECT_EQ(s.frame.toInt(), 1);

    // The pictures are the drawing layer's, as one painting gives them.
    Drawing layerOnly;
    layerOnly.replaceContent(drawing.content());
    // With the undo layer deleted, only what the save should have painted is left. The bytes must
    // match exactly, so painting the same content twice has to give the same result.
    layerOnly.DeleteLayer(undo);
    const SchematicPictures painted = paintPictures(layerOnly);
    EXPECT_EQ(*s.bitmap, painted.bitmap);
    EXPECT_EQ(*s.gif, painted.gif);
    EXPECT_NE(painted.bitmap, paintPictures(a).bitmap) << "the line added after the copy is in the picture";

    // The drawing file holds the drawing layer alone.
    const DrawingContent back = readDrawingFile(readAll(files().drawing), files().drawing);
    EXPECT_EQ(back.layers.size(), 1u);
    EXPECT_EQ(back.layers.at(kDrawingLayer), drawing.content().layers.at(kDrawingLayer));

    // Another save replaces all of it.
    saveSchematic(db(), folder(), 7, b, false);
    // The first save stored the frame as 1 and this one passes false, so the 0 expected below
    // shows that the frame is replaced along with the pictures.
    const Stored then = stored();
    EXPECT_EQ(then.bitmap, paintPictures(b).bitmap);
    // The file name is the installation number padded with zeros to eight digits: 7 gives
    // 00000007. If the file were missing, at() would throw and the test would fail.
    EXPECT_EQ(then.files.at("00000007.bmp"), paintPictures(b).bitmap);
    EXPECT_EQ(then.files.at("00000007.gif"), paintPictures(b).gif);
    EXPECT_EQ(then.files.at("00000007.cad"), drawingFileBytes(b.content()));
    EXPECT_EQ(then.frame.toInt(), 0);
    EXPECT_EQ(then.files.size(), 3u);
}

TEST_F(SchematicSaveTest, AFailureBeforeTheCommitLeavesTheOldFilesAndTheOldRowAndNothingElse)
{
    saveSchematic(db(), folder(), 7, a, false);
    Drawing unstorable;
    DrawingContent content = b.content();
    content.window.x1 = qQNaN(); // a number the drawing file cannot hold
    unstorable.replaceContent(content);
    // Made outside the try block: the error is expected from the save that uses this connection,
    // not from creating it.
    storage::Connection unreachable(folder() + "/no/such/folder/Corvalia.db");

    // The lambdas capture by reference and run only inside the loop, so each fault is made just
    // before its own save and not while the table is built.
    const struct {
        const char* name;
        std::function<void()> spoil; // the fault, made before the save
        std::function<void()> save;
        int error; // 0: any
    } cases[] = {
        {"no memory row", [&] { storage::conectar(db(), "DELETE FROM Memoria WHERE idInstalacion = 7"); },
            [&] { saveSchematic(db(), folder(), 7, b, true); }, 0},
        {"a database that cannot be opened", [] {}, [&] { saveSchematic(unreachable, folder(), 7, b, true); }, 0},
        {"a drawing its file cannot hold", [] {}, [&] { saveSchematic(db(), folder(), 7, unstorable, true); },
            kBadDrawingCall},
        {"the BMP's pending name taken by a folder", [&] { QDir().mkpath(pendingName(files().bitmap)); },
            [&] { saveSchematic(db(), folder(), 7, b, true); }, errors::kFileError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        // Taken after the fault is made, because the fault may itself change what is stored, as
        // deleting the row does.
        const Stored before = stored();
        try {
            c.save();
            // Reached only when the save did not throw. The failure is not fatal, so the clean-up
            // below still runs and the next case starts from A.
            ADD_FAILURE() << "stored";
        } catch (const errors::AppError& e) {
            EXPECT_FALSE(e.description().isEmpty());
            if (c.error != 0) {
                EXPECT_EQ(e.number(), c.error) << e.description().toStdString();
            }
        }
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(stored().files.size(), 3u) << "no pending or temporary file";
        // Back to A with its row for the next case.
        QDir(pendingName(files().bitmap)).removeRecursively();
        // Adds the row only if the case deleted it. It must come before the save below, which
        // needs the row to store A again.
        storage::conectar(db(), "INSERT INTO Memoria (idInstalacion) SELECT 7 WHERE NOT EXISTS "
                                "(SELECT 1 FROM Memoria WHERE idInstalacion = 7)");
        saveSchematic(db(), folder(), 7, a, false);
    }
}

TEST_F(SchematicSaveTest, AFileThatCannotBeWrittenLeavesTheDatabaseUntouched)
{
    saveSchematic(db(), folder(), 7, a, false);
    // One snapshot serves both cases, since each fault is mended before the comparison.
    const Stored before = stored();
    const struct {
        const char* name;
        bool needsPermissions;
        std::function<void()> spoil;
        std::function<void()> mend;
    } cases[] = {
        {"a read-only Circuitos folder", true,
            [&] { QFile::setPermissions(circuits(), QFileDevice::ReadOwner | QFileDevice::ExeOwner); },
            [&] { testing_support::restorePermissions(files().drawing); }},
        {"a file in the place of the Circuitos folder", false,
            [&] {
                // The real folder is moved aside with its three files, and a plain file then takes
                // its path, so nothing can be created beneath it.
                QDir().rename(circuits(), folder() + "/apartado");
                write(circuits(), "no es una carpeta");
            },
            [&] {
                // The plain file has to go first: the folder cannot be renamed back while its old
                // path is taken.
                QFile::remove(circuits());
                QDir().rename(folder() + "/apartado", circuits());
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && !testing_support::permissionsBind())
            continue; // the administrator writes anyway
        c.spoil();
        try {
            saveSchematic(db(), folder(), 7, b, true);
            ADD_FAILURE() << "stored";
        } catch (const errors::AppError& e) {
            EXPECT_EQ(e.number(), errors::kFileError) << e.description().toStdString();
        }
        // Mending comes before the snapshot, which could not list the files while the folder is
        // moved away.
        c.mend();
        EXPECT_EQ(stored(), before);
    }
}

// A save of B stopped at some point, after A was stored: what the next save or "Editar"
// finds. The files are made as the save leaves them.
TEST_F(SchematicSaveTest, ASaveStoppedHalfWayIsFinishedWhenItCommittedAndUndoneWhenItDidNot)
{
    saveSchematic(db(), folder(), 7, a, false);
    const Stored withA = stored();
    const SchematicPictures pb = paintPictures(b);
    const QByteArray cadB = drawingFileBytes(b.content());
    // Leaves a file as the save does before its rename: complete or cut short, under the pending
    // name, with the final name untouched.
    auto pending = [&](const QString& path, const QByteArray& bytes) { write(pendingName(path), bytes); };
    // Changes the row alone, which is the commit without any of the renames. Whether this ran
    // decides if the pending files are to be finished or dropped.
    auto commitB = [&] { storeSchematicPictures(db(), 7, pb.bitmap, pb.gif, true); };

    const struct {
        const char* name;
        std::function<void()> leave;
        bool committed; // B's, else A's
    } cases[] = {
        {"while writing the drawing aside",
            [&] { write(pendingName(files().drawing) + ".a1B2c3", cadB.left(20)); }, false},
        {"with the drawing and the GIF written aside",
            [&] {
                pending(files().drawing, cadB);
                pending(files().gif, pb.gif);
            },
            false},
        {"with the three files written aside, before the commit",
            [&] {
                pending(files().drawing, cadB);
                pending(files().gif, pb.gif);
                pending(files().bitmap, pb.bitmap);
            },
            false},
        {"a BMP cut short, before the commit",
            [&] {
                pending(files().drawing, cadB);
                pending(files().gif, pb.gif);
                // Half a picture cannot match the row, which still holds A's, so the pending files
                // must be dropped.
                pending(files().bitmap, pb.bitmap.left(pb.bitmap.size() / 2));
            },
            false},
        {"after the commit, before any rename",
            [&] {
                pending(files().drawing, cadB);
                pending(files().gif, pb.gif);
                pending(files().bitmap, pb.bitmap);
                commitB();
            },
            true},
        {"after the commit and the drawing's rename",
            [&] {
                // Written straight to the final name, as after a rename: the drawing is already
                // B's while the GIF and BMP there are still A's. The renames go drawing, GIF, BMP.
                write(files().drawing, cadB);
                pending(files().gif, pb.gif);
                pending(files().bitmap, pb.bitmap);
                commitB();
            },
            true},
        {"after the commit, before the BMP's rename",
            [&] {
                write(files().drawing, cadB);
                write(files().gif, pb.gif);
                pending(files().bitmap, pb.bitmap);
                commitB();
            },
            true},
        {"while writing the BMP aside, saving the same pictures again",
            [&] {
                // Here the pending drawing and GIF equal what is already stored, so finishing or
                // dropping them gives the same result. The cut temporary BMP must disappear in
                // either case.
                pending(files().drawing, drawingFileBytes(a.content()));
                pending(files().gif, withA.gif.value());
                write(pendingName(files().bitmap) + ".Zz9Yy8", withA.bitmap->left(10));
            },
            false},
    };
    // Compared as a whole map, so a pending file left beside the three also fails the case.
    const std::map<QString, QByteArray> filesOfB
        = {{"00000007.bmp", pb.bitmap}, {"00000007.cad", cadB}, {"00000007.gif", pb.gif}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.leave();
        settlePendingSchematic(db(), folder(), 7);
        const Stored s = stored();
        if (c.committed) {
            EXPECT_EQ(s.files, filesOfB);
            EXPECT_EQ(s.bitmap, pb.bitmap);
        } else {
            // The whole snapshot is compared, so the frame must also still be the one saved with
            // A.
            EXPECT_EQ(s, withA);
        }
        // Settled, there is nothing left to do.
        settlePendingSchematic(db(), folder(), 7);
        // Settling twice must be harmless, as a save or an edit may come when nothing is pending.
        EXPECT_EQ(stored(), s);
        saveSchematic(db(), folder(), 7, a, false);
    }
}

TEST_F(SchematicSaveTest, TheNextSaveSettlesFirstSoThatItsOwnFailureLeavesFilesAndRowAgreeing)
{
    saveSchematic(db(), folder(), 7, a, false);
    // B committed, its files still pending.
    const SchematicPictures pb = paintPictures(b);
    write(pendingName(files().drawing), drawingFileBytes(b.content()));
    write(pendingName(files().gif), pb.gif);
    write(pendingName(files().bitmap), pb.bitmap);
    // From here the row says B while the three final files are still A's; only the pending ones
    // can bring them together.
    storeSchematicPictures(db(), 7, pb.bitmap, pb.gif, false);

    // A save that fails before its commit.
    Drawing unstorable;
    DrawingContent content = a.content();
    // An infinite coordinate makes the save fail before its commit, after the earlier one has been
    // settled.
    content.window.x2 = qInf();
    unstorable.replaceContent(content);
    EXPECT_THROW(saveSchematic(db(), folder(), 7, unstorable, false), errors::AppError);

    const Stored s = stored();
    EXPECT_EQ(s.files.size(), 3u);
    // B's bytes under the final names prove the order: had the failing save stopped before
    // settling, A's files would still be here beside B's row.
    EXPECT_EQ(s.files.at("00000007.bmp"), pb.bitmap);
    EXPECT_EQ(s.files.at("00000007.gif"), pb.gif);
    EXPECT_EQ(s.files.at("00000007.cad"), drawingFileBytes(b.content()));
    EXPECT_EQ(s.bitmap, pb.bitmap);
}

TEST_F(SchematicSaveTest, ASaveTouchesNoFileButItsOwn)
{
    storage::conectar(db(), "INSERT INTO Instalaciones (idInstalacion, Emplazamiento) VALUES (70, 'OTRA')");
    storage::conectar(db(), "INSERT INTO Memoria (idInstalacion) VALUES (70)");
    saveSchematic(db(), folder(), 70, b, false);
    // Left after installation 70's own save, so it is still pending when installation 7 is saved.
    // Settling 7 must neither finish nor delete it.
    const QString otherPending = pendingName(schematicFiles(folder(), 70).bitmap);
    write(otherPending, "de otra instalación");

    // The name begins with that of installation 7's drawing file, so a clean-up that removed
    // everything with that beginning would take the user's copy too.
    const QString usersCopy = files().drawing + ".copia";
    write(usersCopy, "del usuario");

    saveSchematic(db(), folder(), 7, a, false);
    EXPECT_EQ(readAll(otherPending), "de otra instalación");
    EXPECT_EQ(readAll(usersCopy), "del usuario");
    EXPECT_EQ(readAll(schematicFiles(folder(), 70).bitmap), paintPictures(b).bitmap);
}

} // namespace
