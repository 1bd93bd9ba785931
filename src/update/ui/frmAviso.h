#pragma once

#include "update/UpdateRun.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace update {

// "Actualización Web": the reference-table update's window. Short while the files are
// downloaded (the file, the count, a moving bar), then waiting for "&Aceptar"; taller while
// they are applied, with the counter grid; "&Salir" closes it when done. It has no close box.
class frmAviso : public QDialog {
    Q_OBJECT
public:
    explicit frmAviso(QWidget* parent = nullptr);

    // The download: the pending files from the update server into "Temporal". False, and the
    // window closed after the "Información actualizada" message, when nothing new is there.
    bool download(platform::Downloader& downloader, const QUrl& base);

    // "&Aceptar": applies the pending files; "&Salir" closes the window.
    void OKButton_Click();

    QPushButton* OKButton = nullptr;
    QLabel* lblFichero = nullptr; // "Descargando el fichero:" / "Actualizando fichero:"
    QLineEdit* txtFichero = nullptr;
    QLabel* lblDescargados = nullptr; // "Ficheros descargados:"
    QLineEdit* txtDescargados = nullptr;
    QLabel* lblExplicacion = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTableWidget* msfEstad = nullptr;
    QTimer* Timer1 = nullptr;

    // The counters shown, for the tests.
    const Counters& counters() const { return m_counters; }
    int filesDownloaded() const { return m_downloaded; }

    static QString temporaryFolder();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setHeightInTwips(int twips);
    void showCounters(const Counters& counters);
    void letPaint();

    Counters m_counters{};
    int m_downloaded = 0;
    bool m_busy = false;
};

// "&Actualización de Tablas": tests the connection to the update server and runs the
// download and, when the user presses "&Aceptar", the application.
void mnuActualizacion_Click(QWidget* mainWindow);

inline constexpr auto kNoConnectionMessage
    = "Debe establecer la conexión con Internet antes de hacer la Actualización de datos.";
inline constexpr auto kUpToDateTitle = "Información actualizada";
inline constexpr auto kUpToDateMessage
    = "Su sistema está actualizado con los ficheros de la Web. No hace falta que se descargue nada.";

} // namespace update
