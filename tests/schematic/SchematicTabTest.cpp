// The installation window's "Esquema" tab: its buttons, the editor it opens and what the
// editor's "Guardar" stores, on a real database in a temporary application folder.

#include "schematic/ui/SchematicTab.h"
#include "records/InstallationLifecycle.h"
#include "schematic/DrawingExport.h"
#include "schematic/DrawingFile.h"
#include "schematic/SchematicSave.h"
#include "schematic/SchematicStore.h"
#include "schematic/Symbols.h"
#include "schematic/TitleBlock.h"
#include "schematic/ui/frmesquema.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/OnModal.h"
#include "support/TempAppFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace schematic;
using platform::Answer;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Installation 7, stored with its memory and an installer, shown on a tab.
class SchematicTabTest : public testing_support::AppFolderTest {
protected:
    SchematicTabTest()
    {
        prepareFolder();
        storage::conectar(db(),
            "INSERT INTO Empleados (idempleado, Nombre, numCarne, Activo) VALUES (3, 'MIKEL ARANA', '48/EIBT/1234', "
            "1)");
        storage::conectar(db(),
            "INSERT INTO Instalaciones (idInstalacion, Emplazamiento, Portal, LocalidadInstalacion, "
            "MunicipioInstalacion, Instalador, Fecha) VALUES (7, 'MAYOR', '12', 'ALGORTA', 'GETXO', 3, '2024-03-15')");
        storage::conectar(db(), "INSERT INTO Memoria (idInstalacion) VALUES (7)");
        session::shared().CurrentInstallationId = 7;
        tab.resize(800, 500);
        tab.showInstallation(7);
    }

    static storage::Connection& db() { return session::shared().connection(); }

    std::optional<QByteArray> column(const char* name, qint32 key = 7)
    {
        auto q = storage::conectar(db(),
            QStringLiteral("SELECT %1 FROM Memoria WHERE idInstalacion = ?").arg(QString::fromLatin1(name)), {key});
        if (!q.next() || q.value(0).isNull())
            return std::nullopt;
        return q.value(0).toByteArray();
    }
    void setColumn(const char* name, const QVariant& value, qint32 key = 7)
    {
        storage::conectar(db(),
            QStringLiteral("UPDATE Memoria SET %1 = ? WHERE idInstalacion = ?").arg(QString::fromLatin1(name)),
            {value, key});
    }
    SchematicFiles files(qint32 key = 7) const { return schematicFiles(folder(), key); }

    // Clicks a button of the tab and acts on the editor it opens; false when none opened.
    bool onEditor(QPushButton* button, const std::function<void(frmesquema&)>& act)
    {
        testing_support::OnModal<frmesquema> handler([&](frmesquema& editor) { act(editor); });
        button->click();
        EXPECT_FALSE(handler.leftOpen()) << "the editor was left open";
        return handler.handled();
    }
    // "Guardar", then "Salir" without storing again.
    void saveAndLeave(frmesquema& editor)
    {
        editor.action("mnuGuardarEsquema")->trigger();
        messages().answerNext(Answer::No);
        editor.action("mnuSalirEsquema")->trigger();
    }
    static void place(frmesquema& editor, int element, double x, double y)
    {
        SymbolContext ctx{editor.surface(), editor.fonts()};
        ASSERT_TRUE(drawElement(ctx, element, x, y));
    }
    // Creates a schematic of one element; the drawing's shapes as stored.
    Layer create(int element = 16, double x = 50, double y = 50, bool titleBlock = false)
    {
        Layer stored;
        const bool opened = onEditor(tab.cmdCrear, [&](frmesquema& editor) {
            place(editor, element, x, y);
            if (titleBlock) {
                editor.setFrameButtonPressed(true);
                editor.ActivarRecuadro();
            }
            editor.action("mnuGuardarEsquema")->trigger();
            stored = editor.surface().content().layers.at(kDrawingLayer);
            messages().answerNext(Answer::No);
            editor.action("mnuSalirEsquema")->trigger();
        });
        EXPECT_TRUE(opened);
        return stored;
    }

    void expectButtons(bool hasSchematic, const char* where)
    {
        EXPECT_EQ(tab.cmdCrear->isEnabled(), !hasSchematic) << where;
        EXPECT_EQ(tab.cmdEditar->isEnabled(), hasSchematic) << where;
        EXPECT_EQ(tab.cmdEliminar->isEnabled(), hasSchematic) << where;
    }
    static QStringList titleBlockShapes(const Drawing& d)
    {
        QStringList out;
        for (int n : d.shapeNumbers())
            if (titleBlockNames().contains(d.ShapeName(n)))
                out << d.ShapeName(n);
        return out;
    }
    static QString textNamed(const Drawing& d, const char* name)
    {
        for (int n : d.shapeNumbers())
            if (d.ShapeName(n) == QLatin1String(name) && d.ShapeKind(n) == kText)
                return d.ShapeText(n);
        return {};
    }

    SchematicTab tab;
};

TEST_F(SchematicTabTest, TheButtonsFollowWhetherAPictureIsStored)
{
    EXPECT_EQ(tab.cmdCrear->text(), "C&rear");
    EXPECT_EQ(tab.cmdEditar->text(), "&Editar");
    EXPECT_EQ(tab.cmdEliminar->text(), "Elimi&nar");
    EXPECT_EQ(tab.cmdCrear->toolTip(), "Crea un nuevo Esquema");
    EXPECT_EQ(tab.cmdEditar->toolTip(), "Edita el Esquema");
    EXPECT_EQ(tab.cmdEliminar->toolTip(), "Quita el Esquema de la Memoria Técnica");
    EXPECT_EQ(tab.picCircuito->toolTip(),
        "Si el esquema es muy grande, puede no mostrarse en su totalidad, aunque sí se imprime correctamente");
    for (const char* name : {"picCircuito", "cmdCrear", "cmdEditar", "cmdEliminar"})
        EXPECT_NE(tab.findChild<QWidget*>(name), nullptr) << name;
    SchematicTab fresh;
    EXPECT_TRUE(fresh.cmdCrear->isEnabled());
    EXPECT_FALSE(fresh.cmdEditar->isEnabled());
    EXPECT_FALSE(fresh.cmdEliminar->isEnabled());

    Drawing drawing;
    drawing.AddLine(10, 10, 190, 190);
    ExportBitmap(drawing, folder() + "/picture.bmp");
    const QByteArray bmp = readAll(folder() + "/picture.bmp");
    storage::conectar(db(), "INSERT INTO Instalaciones (idInstalacion, Emplazamiento) VALUES (8, 'SIN MEMORIA')");
    const struct {
        const char* name;
        qint32 key;
        QVariant picture;
        bool hasSchematic;
    } cases[] = {
        {"a picture stored", 7, bmp, true},
        {"a null picture", 7, QVariant(QMetaType(QMetaType::QByteArray)), false},
        {"no memory row", 8, QVariant(), false},
        {"not stored yet", 0, QVariant(), false},
    };
    for (const auto& c : cases) {
        if (c.key == 7)
            setColumn("CircuitoJPG", c.picture);
        tab.showInstallation(c.key);
        EXPECT_EQ(tab.installationKey(), c.key) << c.name;
        expectButtons(c.hasSchematic, c.name);
        EXPECT_EQ(tab.picture().isNull(), !c.hasSchematic) << c.name;
        EXPECT_EQ(tab.picCircuito->pixmap().isNull(), !c.hasSchematic) << c.name;
        if (c.hasSchematic) {
            EXPECT_EQ(tab.picture().size(), kPictureSize) << c.name;
            // Scaled to the label, keeping its proportions.
            const QSize shown = tab.picCircuito->pixmap().size();
            EXPECT_LE(shown.width(), tab.picCircuito->width()) << c.name;
            EXPECT_LE(shown.height(), tab.picCircuito->height()) << c.name;
            EXPECT_NEAR(double(shown.width()) / shown.height(), 787.0 / 439.0, 0.02) << c.name;
        }
    }
    EXPECT_TRUE(messages().shown().empty());
    tab.showInstallation(7);
    tab.clear();
    EXPECT_EQ(tab.installationKey(), 0);
    EXPECT_TRUE(tab.picCircuito->pixmap().isNull());
    expectButtons(false, "cleared");
}

TEST_F(SchematicTabTest, GuardarStoresTheDrawingAndItsPicturesUnderTheKey)
{
    QSignalSpy changed(&tab, &SchematicTab::changed);
    const Layer stored = create();
    ASSERT_TRUE(messages().texts().size() == 1) << messages().texts().join(" | ").toStdString(); // Salir's question
    EXPECT_EQ(messages().shown()[0].title, "Salir");

    EXPECT_TRUE(files().drawing.endsWith("/Circuitos/00000007.cad")) << files().drawing.toStdString();
    for (const QString& path : {files().drawing, files().bitmap, files().gif})
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    const std::optional<QByteArray> bmp = column("CircuitoJPG");
    const std::optional<QByteArray> gif = column("CircuitoGIF");
    ASSERT_TRUE(bmp && gif);
    EXPECT_TRUE(bmp->startsWith("BM"));
    EXPECT_TRUE(gif->startsWith("GIF8"));
    EXPECT_EQ(*bmp, readAll(files().bitmap));
    EXPECT_EQ(*gif, readAll(files().gif));
    EXPECT_EQ(column("Recuadro"), QByteArray("0"));

    // The drawing file holds the drawing as it was stored.
    Drawing back;
    LoadDrawing(back, files().drawing);
    EXPECT_EQ(back.content().layers.at(kDrawingLayer).shapes, stored.shapes);

    // The tab shows the stored picture, and the rule for a schematic.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(tab.picture(), Foto::GetImageFromField(*bmp));
    EXPECT_FALSE(tab.picCircuito->pixmap().isNull());
    expectButtons(true, "after Guardar");
}

TEST_F(SchematicTabTest, TheEditorStoresTheTabsInstallationWhateverIsCurrent)
{
    storage::conectar(db(), "INSERT INTO Instalaciones (idInstalacion, Emplazamiento) VALUES (9, 'OTRA')");
    storage::conectar(db(), "INSERT INTO Memoria (idInstalacion) VALUES (9)");
    session::shared().CurrentInstallationId = 9; // chosen in the list meanwhile
    create();
    EXPECT_TRUE(column("CircuitoJPG", 7));
    EXPECT_FALSE(column("CircuitoJPG", 9));
    EXPECT_FALSE(QFile::exists(files(9).drawing));
    EXPECT_EQ(session::shared().CurrentInstallationId, 9);
}

TEST_F(SchematicTabTest, GuardarWithoutAMemoryRowWritesNoFileAndLeavesTheTabAsItWas)
{
    storage::conectar(db(), "DELETE FROM Memoria WHERE idInstalacion = 7");
    QSignalSpy changed(&tab, &SchematicTab::changed);
    create();

    // The failure is reported and shown; nothing of the save is left on disk.
    ASSERT_EQ(messages().shown().size(), 2u) << messages().texts().join(" | ").toStdString();
    EXPECT_EQ(messages().shown()[0].title, "Aviso");
    EXPECT_TRUE(messages().shown()[0].text.contains("Procedimiento: mnuGuardarEsquema_Click"));
    EXPECT_TRUE(messages().shown()[0].text.contains("Linea: 30")) << messages().shown()[0].text.toStdString();
    EXPECT_EQ(QDir(circuitsFolder(folder())).entryList(QDir::Files | QDir::Hidden), QStringList());
    auto rows = storage::conectar(db(), "SELECT count(*) FROM Memoria WHERE idInstalacion = 7");
    rows.next();
    EXPECT_EQ(rows.value(0).toInt(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(tab.picture().isNull());
    expectButtons(false, "after the failed Guardar");
}

TEST_F(SchematicTabTest, EditarFinishesASaveStoppedAfterItsCommitAndOpensTheDrawingOfTheStoredPictures)
{
    create(16, 50, 50);
    // What a save of another drawing leaves when stopped between its commit and its renames:
    // the row holds the new pictures, the new files wait beside the old ones.
    Drawing newer;
    FontTable fonts;
    fonts.registerOn(newer);
    newer.AddLine(20, 20, 180, 20);
    const SchematicPictures pictures = paintPictures(newer);
    for (const auto& [path, bytes] : {std::pair{files().drawing, drawingFileBytes(newer.content())},
             std::pair{files().gif, pictures.gif}, std::pair{files().bitmap, pictures.bitmap}}) {
        QFile pending(pendingName(path));
        ASSERT_TRUE(pending.open(QIODevice::WriteOnly));
        pending.write(bytes);
    }
    storeSchematicPictures(db(), 7, pictures.bitmap, pictures.gif, false);

    const bool opened = onEditor(tab.cmdEditar, [&](frmesquema& editor) {
        EXPECT_EQ(editor.surface().content().layers.at(kDrawingLayer).shapes,
            newer.content().layers.at(kDrawingLayer).shapes);
        messages().answerNext(Answer::No);
        editor.action("mnuSalirEsquema")->trigger();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(readAll(files().bitmap), pictures.bitmap);
    EXPECT_EQ(readAll(files().gif), pictures.gif);
    EXPECT_EQ(QDir(circuitsFolder(folder())).entryList(QDir::Files | QDir::Hidden),
        (QStringList{"00000007.bmp", "00000007.cad", "00000007.gif"}));
}

TEST_F(SchematicTabTest, EditarSetsTheFrameFromTheStoredFlagAndRedrawsTheTitleBlock)
{
    const struct {
        const char* name;
        QVariant recuadro;
        bool drawnWithTitleBlock;
        bool pressed;
    } cases[] = {
        {"a null flag", QVariant(QMetaType(QMetaType::Int)), false, false},
        {"flag 0", 0, false, false},
        {"flag 1", 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storage::conectar(db(), "UPDATE Instalaciones SET Emplazamiento = 'MAYOR' WHERE idInstalacion = 7");
        tab.showInstallation(7);
        if (tab.cmdEliminar->isEnabled()) {
            messages().answerNext(Answer::Yes);
            tab.cmdEliminar->click();
        }
        const Layer stored = create(16, 50, 50, c.drawnWithTitleBlock);
        setColumn("Recuadro", c.recuadro);
        // The installation moved since: a title block drawn again says where it is now.
        storage::conectar(db(), "UPDATE Instalaciones SET Emplazamiento = 'NUEVA' WHERE idInstalacion = 7");
        messages().clear();

        const bool opened = onEditor(tab.cmdEditar, [&](frmesquema& editor) {
            EXPECT_EQ(editor.frameButtonPressed(), c.pressed);
            const Drawing& d = editor.surface();
            if (c.pressed) {
                QStringList names = titleBlockShapes(d);
                names.sort();
                EXPECT_EQ(names, (QStringList{"Carnet", "Fecha", "Instalacion", "Instalador", "Recuadro"}))
                    << "the stored title block gives way to the new one";
                EXPECT_TRUE(textNamed(d, "Instalacion").startsWith("Instalación: NUEVA 12"))
                    << textNamed(d, "Instalacion").toStdString();
                EXPECT_EQ(textNamed(d, "Carnet"), "Nº Carnet: 48/EIBT/1234");
                EXPECT_TRUE(d.Selection().isEmpty());
            } else {
                EXPECT_TRUE(titleBlockShapes(d).isEmpty());
                EXPECT_EQ(d.content().layers.at(kDrawingLayer).shapes, stored.shapes);
            }
            messages().answerNext(Answer::No);
            editor.action("mnuSalirEsquema")->trigger();
        });
        EXPECT_TRUE(opened);
        EXPECT_EQ(messages().texts().size(), 1) << messages().texts().join(" | ").toStdString();
    }
}

TEST_F(SchematicTabTest, EliminarTakesThePictureOutAndCrearThenOverwritesEverything)
{
    create(16, 50, 50);
    const QByteArray firstBmp = readAll(files().bitmap);
    const QByteArray firstGif = readAll(files().gif);
    setColumn("Recuadro", 1);
    QSignalSpy changed(&tab, &SchematicTab::changed);

    // "No" keeps everything.
    messages().clear();
    messages().answerNext(Answer::No);
    tab.cmdEliminar->click();
    ASSERT_EQ(messages().shown().size(), 1u);
    const platform::Message& question = messages().shown()[0];
    EXPECT_EQ(question.text,
        "Si elimina el circuito desaparecerá de la Memoria Técnica y para volver a asignarlo deberá crearlo de "
        "nuevo.\r\n\r\n¿Está seguro de eliminar el circuito?");
    EXPECT_EQ(question.title, "Conformar acción");
    EXPECT_EQ(question.icon, platform::Icon::Question);
    EXPECT_EQ(question.buttons, platform::Buttons::YesNo);
    EXPECT_TRUE(QFile::exists(files().drawing));
    EXPECT_TRUE(column("CircuitoJPG"));
    expectButtons(true, "after No");
    EXPECT_EQ(changed.count(), 0);

    messages().answerNext(Answer::Yes);
    tab.cmdEliminar->click();
    EXPECT_FALSE(QFile::exists(files().drawing));
    EXPECT_EQ(readAll(files().bitmap), firstBmp);
    EXPECT_EQ(readAll(files().gif), firstGif);
    EXPECT_FALSE(column("CircuitoJPG"));
    EXPECT_EQ(column("CircuitoGIF"), firstGif);
    EXPECT_EQ(column("Recuadro"), QByteArray("1"));
    EXPECT_TRUE(tab.picture().isNull());
    EXPECT_TRUE(tab.picCircuito->pixmap().isNull());
    expectButtons(false, "after Eliminar");
    EXPECT_EQ(changed.count(), 1);

    // A new schematic replaces the kept pictures, in the files and in both columns.
    create(2, 120, 80);
    const QByteArray secondBmp = readAll(files().bitmap);
    const QByteArray secondGif = readAll(files().gif);
    EXPECT_NE(secondBmp, firstBmp);
    EXPECT_NE(secondGif, firstGif);
    EXPECT_EQ(column("CircuitoJPG"), secondBmp);
    EXPECT_EQ(column("CircuitoGIF"), secondGif);
    EXPECT_EQ(column("Recuadro"), QByteArray("0"));
    EXPECT_TRUE(QFile::exists(files().drawing));
    expectButtons(true, "after Crear again");
}

TEST_F(SchematicTabTest, EliminarAfterTheDrawingWasRemovedByHandStillTakesThePictureOut)
{
    create();
    ASSERT_TRUE(QFile::remove(files().drawing));
    messages().answerNext(Answer::Yes);
    tab.cmdEliminar->click();
    EXPECT_FALSE(column("CircuitoJPG"));
    expectButtons(false, "after Eliminar");
}

TEST_F(SchematicTabTest, EditarWithoutTheDrawingFileSaysSoAndLeavesTheTabAsItWas)
{
    create();
    ASSERT_TRUE(QFile::remove(files().drawing));
    QDir(folder()).rename("Circuitos", "Circuitos.aparte"); // the folder is made again
    messages().clear();
    const QImage before = tab.picture();

    EXPECT_FALSE(onEditor(tab.cmdEditar, [](frmesquema&) {}));
    ASSERT_EQ(messages().shown().size(), 1u);
    const platform::Message& shown = messages().shown()[0];
    EXPECT_EQ(shown.text,
        "No se encuentra el fichero " + QDir::toNativeSeparators(files().drawing)
            + "\r\nPuede deberse a que ha abierto un Boletín realizado con otra versión anterior del programa.");
    EXPECT_EQ(shown.icon, platform::Icon::Critical);
    EXPECT_EQ(shown.title, "Fallo en el fichero *.cad");
    EXPECT_TRUE(QDir(circuitsFolder(folder())).exists());
    EXPECT_EQ(tab.picture(), before);
    expectButtons(true, "after the missing file");
}

TEST_F(SchematicTabTest, EditarOfADamagedDrawingShowsTheFailure)
{
    create();
    {
        QFile file(files().drawing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("esto no es un dibujo\n");
    }
    messages().clear();
    EXPECT_FALSE(onEditor(tab.cmdEditar, [](frmesquema&) {}));
    ASSERT_EQ(messages().shown().size(), 1u);
    const QString text = messages().shown()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error %1 (").arg(kBadDrawingFile))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(") in procedure cmdEditar_Click in module frmInstalaciones")) << text.toStdString();
    EXPECT_TRUE(text.contains("00000007.cad")) << text.toStdString();
    EXPECT_EQ(messages().shown()[0].buttons, platform::Buttons::Ok);
    expectButtons(true, "after the failure");
}

TEST_F(SchematicTabTest, CrearBeforeTheInstallationIsStoredAsksToStoreItFirst)
{
    tab.clear();
    EXPECT_FALSE(onEditor(tab.cmdCrear, [](frmesquema&) {}));
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].title, "Esquema");
    EXPECT_EQ(messages().shown()[0].text, "Guarde antes la instalación con «Aceptar»: el esquema se guarda con ella.");
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmesquema*>(widget), nullptr);
    EXPECT_FALSE(QFile::exists(files(0).drawing));
}

TEST_F(SchematicTabTest, AStoredPictureThatIsNoPictureIsReported)
{
    EXPECT_TRUE(Foto::GetImageFromField(QByteArray("BM not really")).isNull());
    setColumn("CircuitoJPG", QByteArray("BM not really"));
    tab.showInstallation(7);
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, "ERROR: Imagen no válida");
    EXPECT_EQ(messages().shown()[0].buttons, platform::Buttons::Ok);
    EXPECT_TRUE(tab.picture().isNull());
    EXPECT_TRUE(tab.picCircuito->pixmap().isNull());
    expectButtons(true, "a schematic whose picture cannot be shown");
}

TEST_F(SchematicTabTest, ACopiedInstallationEditsItsOwnCopyOfTheDrawing)
{
    const Layer stored = create();
    const records::CopiedInstallation copy = records::copyInstallation(db(), folder(), 7);
    ASSERT_NE(copy.key, 7);
    EXPECT_EQ(readAll(files(copy.key).drawing), readAll(files().drawing));
    EXPECT_EQ(column("CircuitoJPG", copy.key), column("CircuitoJPG"));

    session::shared().CurrentInstallationId = copy.key;
    tab.showInstallation(copy.key);
    expectButtons(true, "the copy");
    EXPECT_FALSE(tab.picture().isNull());
    const QByteArray originalBmp = *column("CircuitoJPG");
    const bool opened = onEditor(tab.cmdEditar, [&](frmesquema& editor) {
        EXPECT_EQ(editor.surface().content().layers.at(kDrawingLayer).shapes, stored.shapes);
        place(editor, 2, 120, 80);
        saveAndLeave(editor);
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(QFile::exists(files(copy.key).bitmap));
    EXPECT_NE(column("CircuitoJPG", copy.key), originalBmp);
    EXPECT_EQ(column("CircuitoJPG"), originalBmp) << "the original keeps its schematic";
    Drawing original;
    LoadDrawing(original, files().drawing);
    EXPECT_EQ(original.content().layers.at(kDrawingLayer).shapes, stored.shapes);
}

} // namespace
