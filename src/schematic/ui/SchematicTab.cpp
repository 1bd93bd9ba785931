#include "SchematicTab.h"

#include "errors/Guarded.h"
#include "frmesquema.h"
#include "platform/Services.h"
#include "schematic/SchematicSave.h"
#include "schematic/SchematicStore.h"
#include "session/SharedState.h"

#include <QBoxLayout>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <new>

namespace schematic {

namespace {

const QString kWindowName = QStringLiteral("frmInstalaciones");

// What a picture field that holds no readable picture is called when it is shown.
const QString kInvalidPicture = QStringLiteral("Imagen no válida");

storage::Connection& db()
{
    return session::shared().connection();
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    return b;
}

// The editor stores the schematic of the current installation: while it is open, that is
// the tab's, whatever was current before.
class CurrentInstallation {
public:
    explicit CurrentInstallation(qint32 key) : m_previous(session::shared().CurrentInstallationId)
    {
        session::shared().CurrentInstallationId = key;
    }
    ~CurrentInstallation() { session::shared().CurrentInstallationId = m_previous; }
    CurrentInstallation(const CurrentInstallation&) = delete;
    CurrentInstallation& operator=(const CurrentInstallation&) = delete;

private:
    qint32 m_previous;
};

// "Editar" shows its failures itself, without the error log.
void editFailed(int number, const QString& description)
{
    platform::showMessage(QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" (") + description
            + QStringLiteral(") in procedure cmdEditar_Click in module frmInstalaciones"),
        platform::Icon::None, QString());
}

} // namespace

SchematicTab::SchematicTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SchematicTab"));
    picCircuito = new QLabel(this);
    picCircuito->setObjectName(QStringLiteral("picCircuito"));
    picCircuito->setToolTip(QStringLiteral(
        "Si el esquema es muy grande, puede no mostrarse en su totalidad, aunque sí se imprime correctamente"));
    picCircuito->setAlignment(Qt::AlignCenter);
    picCircuito->setFrameShape(QFrame::Box);
    picCircuito->setBackgroundRole(QPalette::Base);
    picCircuito->setAutoFillBackground(true);
    // The picture follows the label's size, never the other way round.
    picCircuito->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picCircuito->setMinimumSize(200, 120);
    picCircuito->installEventFilter(this);

    cmdCrear = button(this, "cmdCrear", QStringLiteral("C&rear"), QStringLiteral("Crea un nuevo Esquema"));
    cmdEditar = button(this, "cmdEditar", QStringLiteral("&Editar"), QStringLiteral("Edita el Esquema"));
    cmdEliminar = button(
        this, "cmdEliminar", QStringLiteral("Elimi&nar"), QStringLiteral("Quita el Esquema de la Memoria Técnica"));
    cmdEditar->setEnabled(false);
    cmdEliminar->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCrear);
    buttons->addWidget(cmdEditar);
    buttons->addWidget(cmdEliminar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picCircuito, 1);
    layout->addLayout(buttons);

    connect(cmdCrear, &QPushButton::clicked, this, &SchematicTab::cmdCrear_Click);
    connect(cmdEditar, &QPushButton::clicked, this, &SchematicTab::cmdEditar_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, &SchematicTab::cmdEliminar_Click);
}

SchematicTab::~SchematicTab() = default;

void SchematicTab::showInstallation(qint32 key)
{
    clear();
    if (key == 0)
        return;
    const std::optional<QByteArray> stored = storedSchematicPicture(db(), key);
    m_key = key;
    showPicture(stored);
    applyButtonRule(stored.has_value());
}

void SchematicTab::clear()
{
    m_key = 0;
    showPicture(std::nullopt);
    applyButtonRule(false);
}

void SchematicTab::applyButtonRule(bool hasSchematic)
{
    cmdCrear->setEnabled(!hasSchematic);
    cmdEditar->setEnabled(hasSchematic);
    cmdEliminar->setEnabled(hasSchematic);
}

void SchematicTab::showPicture(const std::optional<QByteArray>& bytes)
{
    m_picture = QImage();
    if (bytes) {
        m_picture = Foto::GetImageFromField(*bytes);
        if (m_picture.isNull())
            platform::showMessage(QStringLiteral("ERROR: ") + kInvalidPicture, platform::Icon::None, QString());
    }
    fitPicture();
}

void SchematicTab::fitPicture()
{
    if (m_picture.isNull()) {
        picCircuito->clear();
        return;
    }
    const QSize room = picCircuito->contentsRect().size();
    picCircuito->setPixmap(QPixmap::fromImage(
        room.isEmpty() ? m_picture : m_picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool SchematicTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picCircuito && event->type() == QEvent::Resize)
        fitPicture();
    return QWidget::eventFilter(watched, event);
}

void SchematicTab::openEditor(frmesquema& editor)
{
    connect(&editor, &frmesquema::saved, this, [this] {
        // The last step of the editor's "Guardar": the stored picture is shown.
        errors::guarded({QStringLiteral("frmesquema"), QStringLiteral("mnuGuardarEsquema_Click"), errors::Show::Yes},
            [&](errors::Step& step) {
                step = 50;
                const std::optional<QByteArray> stored = storedSchematicPicture(db(), m_key);
                showPicture(stored);
                applyButtonRule(stored.has_value());
                Q_EMIT changed();
            });
    });
    // A drawing wants all the room the screen has.
    editor.setWindowState(editor.windowState() | Qt::WindowMaximized);
    editor.exec();
}

bool SchematicTab::readyToEdit()
{
    return !m_beforeEditing || m_beforeEditing();
}

void SchematicTab::cmdCrear_Click()
{
    if (!readyToEdit())
        return;
    if (m_key == 0) {
        // The schematic is stored in the installation's memory, which does not exist yet.
        platform::showMessage(
            QStringLiteral("Guarde antes la instalación con «Aceptar»: el esquema se guarda con ella."),
            platform::Icon::Information, QStringLiteral("Esquema"));
        return;
    }
    const CurrentInstallation current(m_key);
    frmesquema editor(window());
    openEditor(editor);
}

void SchematicTab::cmdEditar_Click()
{
    if (!readyToEdit())
        return;
    try {
        const CurrentInstallation current(m_key);
        const QString folder = session::shared().applicationFolder;
        const bool frame = storedTitleBlock(db(), m_key);
        makeCircuitsFolder(folder);
        // A save stopped after its commit left the drawing that goes with the stored pictures
        // beside its name.
        settlePendingSchematic(db(), folder, m_key);
        const QString drawing = schematicFiles(folder, m_key).drawing;
        if (!QFile::exists(drawing)) {
            platform::showMessage(QStringLiteral("No se encuentra el fichero ") + QDir::toNativeSeparators(drawing)
                    + QStringLiteral("\r\nPuede deberse a que ha abierto un Boletín realizado con otra versión "
                                     "anterior del programa."),
                platform::Icon::Critical, QStringLiteral("Fallo en el fichero *.cad"));
            return;
        }
        frmesquema editor(window());
        editor.loadDrawing(drawing);
        editor.setFrameButtonPressed(frame);
        if (frame) {
            // Drawn again from the installation as it is now, in place of the stored one.
            editor.QuitarRecuadro();
            editor.ActivarRecuadro();
            editor.surface().ClearSelection();
        }
        openEditor(editor);
    } catch (const errors::AppError& e) {
        editFailed(e.number(), e.description());
    } catch (const std::bad_alloc&) {
        editFailed(errors::kOutOfMemory, QStringLiteral("No queda memoria suficiente"));
    } catch (const std::exception& e) {
        editFailed(errors::kInternalError, QString::fromLocal8Bit(e.what()));
    }
}

void SchematicTab::cmdEliminar_Click()
{
    errors::guarded({kWindowName, QStringLiteral("cmdEliminar_Click"), errors::Show::No}, [&](errors::Step& step) {
        step = 10;
        const platform::Answer answer = platform::showMessage(
            QStringLiteral("Si elimina el circuito desaparecerá de la Memoria Técnica y para volver a asignarlo deberá "
                           "crearlo de nuevo.\r\n\r\n¿Está seguro de eliminar el circuito?"),
            platform::Icon::Question, QStringLiteral("Conformar acción"), platform::Buttons::YesNo,
            platform::Answer::Yes);
        if (answer != platform::Answer::Yes)
            return;
        step = 20;
        // A drawing already gone (removed by hand) is as good as deleted.
        const QString drawing = schematicFiles(session::shared().applicationFolder, m_key).drawing;
        if (QFile file(drawing); file.exists() && !file.remove())
            throw errors::AppError(errors::kFileError,
                QStringLiteral("No se puede borrar el fichero \"%1\": %2")
                    .arg(QDir::toNativeSeparators(drawing), file.errorString()));
        step = 30;
        removeSchematicPicture(db(), m_key);
        step = 40;
        showPicture(std::nullopt);
        applyButtonRule(false);
        Q_EMIT changed();
    });
}

} // namespace schematic
