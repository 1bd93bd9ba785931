#include "frmAviso.h"

#include "common/Connectivity.h"
#include "common/Deployment.h"
#include "errors/Guarded.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "session/SharedState.h"
#include "ui_common/MainShell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace update {

namespace {

constexpr int kShortTwips = 3100, kTallTwips = 5100, kWidthTwips = 6600;
const char* const kDownloadingText = "Se están descargando de la Web del fabricante los ficheros con los cambios de "
                                     "las tablas de datos (calles, localidades, empresas suministradoras, tipos de "
                                     "instalación...). Espere, por favor.";

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

QString frmAviso::temporaryFolder()
{
    return QDir(session::shared().applicationFolder).filePath(QStringLiteral("Temporal"));
}

frmAviso::frmAviso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAviso"));
    setWindowTitle(QStringLiteral("Actualización Web"));
    // No close box: the window ends with its button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lblExplicacion = new QLabel(QString::fromUtf8(kDownloadingText), this);
    lblExplicacion->setWordWrap(true);
    lblFichero = new QLabel(QStringLiteral("Descargando el fichero:"), this);
    txtFichero = new QLineEdit(this);
    txtFichero->setReadOnly(true);
    txtFichero->setFocusPolicy(Qt::NoFocus);
    lblDescargados = new QLabel(QStringLiteral("Ficheros descargados:"), this);
    txtDescargados = new QLineEdit(this);
    txtDescargados->setReadOnly(true);
    txtDescargados->setFocusPolicy(Qt::NoFocus);
    txtDescargados->setAlignment(Qt::AlignRight);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    msfEstad = new QTableWidget(kCounterRows, 4, this);
    msfEstad->setObjectName(QStringLiteral("msfEstad"));
    msfEstad->verticalHeader()->hide();
    msfEstad->setHorizontalHeaderItem(0, cell(QStringLiteral(" "), Qt::AlignLeft));
    const char* headings[] = {"Altas", "Bajas", "Cambios"};
    for (int c = 1; c <= 3; ++c)
        msfEstad->setHorizontalHeaderItem(c, cell(QString::fromLatin1(headings[c - 1]), Qt::AlignRight));
    msfEstad->setColumnWidth(0, ui_common::twipsToPixels(2500, this));
    for (int c = 1; c <= 3; ++c)
        msfEstad->setColumnWidth(c, ui_common::twipsToPixels(1000, this));
    msfEstad->horizontalHeader()->setStretchLastSection(true);
    msfEstad->setSelectionMode(QAbstractItemView::NoSelection);
    msfEstad->setFocusPolicy(Qt::NoFocus);
    msfEstad->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msfEstad->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    for (int r = 0; r < kCounterRows; ++r)
        msfEstad->setItem(r, 0, cell(QString::fromUtf8(counterRowCaption(CounterRow(r))), Qt::AlignLeft));
    showCounters(m_counters);

    OKButton = new QPushButton(QStringLiteral("&Aceptar"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setEnabled(false);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &frmAviso::OKButton_Click);

    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] {
        const int next = ProgressBar1->value() + 5;
        ProgressBar1->setValue(next >= 100 ? 0 : next);
    });

    auto* fields = new QGridLayout;
    fields->addWidget(lblFichero, 0, 0);
    fields->addWidget(txtFichero, 0, 1);
    fields->addWidget(lblDescargados, 1, 0);
    fields->addWidget(txtDescargados, 1, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblExplicacion);
    layout->addLayout(fields);
    layout->addWidget(ProgressBar1);
    layout->addWidget(msfEstad, 100);
    layout->addStretch(1); // takes the room while the grid is hidden
    layout->addLayout(buttons);
    msfEstad->hide();
    setHeightInTwips(kShortTwips);
}

void frmAviso::setHeightInTwips(int twips)
{
    setFixedSize(ui_common::twipsToPixels(kWidthTwips, this), ui_common::twipsToPixels(twips, this));
    ui_common::CenterOnMainWindow(this);
}

void frmAviso::letPaint()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmAviso::showCounters(const Counters& counters)
{
    for (int r = 0; r < kCounterRows; ++r)
        for (int c = 0; c < 3; ++c)
            msfEstad->setItem(
                r, c + 1, cell(QString::number(counters[std::size_t(r)][std::size_t(c)]), Qt::AlignRight));
}

bool frmAviso::download(platform::Downloader& downloader, const QUrl& base)
{
    bool ready = false;
    m_busy = true;
    errors::guarded(
        {QStringLiteral("Module1"), QStringLiteral("Actualizar"), errors::Show::Yes}, [&](errors::Step& step) {
            step = 10;
            QDir().mkpath(temporaryFolder());
            show();
            Timer1->start();
            letPaint();
            step = 20;
            const int first = firstPendingNumber(session::shared().connection());
            step = 30;
            m_downloaded
                = downloadUpdates(downloader, base, temporaryFolder(), first, [this](const QString& name, int count) {
                      if (!name.isEmpty()) {
                          txtFichero->setText(name);
                          txtDescargados->setText(QString::number(count));
                      }
                      letPaint();
                  });
            step = 40;
            if (m_downloaded == 0) {
                Timer1->stop();
                m_busy = false;
                platform::showMessage(QString::fromUtf8(kUpToDateMessage), platform::Icon::Information,
                    QString::fromUtf8(kUpToDateTitle));
                close();
                return;
            }
            // Ready to apply.
            txtFichero->clear();
            ProgressBar1->setValue(0);
            lblExplicacion->setText(
                QStringLiteral("A continuación se actualizarán los datos descargados de la Web. Pulse "
                               "el botón 'Aceptar' para continuar con el proceso"));
            Timer1->stop();
            lblDescargados->hide();
            txtDescargados->hide();
            OKButton->setEnabled(true);
            lblFichero->setText(QStringLiteral("Actualizando fichero:"));
            ready = true;
        });
    m_busy = false;
    if (!ready)
        hide();
    return ready;
}

void frmAviso::OKButton_Click()
{
    if (OKButton->text() == QLatin1String("&Salir")) {
        close();
        return;
    }
    m_busy = true;
    errors::guarded({QStringLiteral("frmAviso"), QStringLiteral("OKButton_Click")}, [&](errors::Step& step) {
        step = 10;
        OKButton->setText(QStringLiteral("&Salir"));
        OKButton->setEnabled(false);
        ProgressBar1->setValue(0);
        Timer1->start();
        msfEstad->show();
        setHeightInTwips(kTallTwips);
        letPaint();
        step = 20;
        const QStringList pending
            = QDir(temporaryFolder()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
        UpdateRun run(session::shared().connection(), [&] {
            showCounters(run.countersSoFar());
            letPaint();
        });
        QString last;
        const int applied = run.applyFolder(temporaryFolder(), [&](const QString& name) {
            last = name;
            txtFichero->setText(name);
            letPaint();
        });
        m_counters = run.counters();
        showCounters(m_counters);
        step = 30;
        if (applied == pending.size())
            lblExplicacion->setText(QStringLiteral("Se ha actualizado la información correctamente"));
        else
            lblExplicacion->setText(
                QStringLiteral("No se ha podido aplicar el fichero %1: queda, con los que le siguen, "
                               "para la próxima actualización. Se han aplicado %2 de %3 ficheros.")
                    .arg(last)
                    .arg(applied)
                    .arg(pending.size()));
    });
    OKButton->setEnabled(true);
    Timer1->stop();
    ProgressBar1->setValue(100);
    m_busy = false;
}

void frmAviso::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return; // the window ends with its button
    QDialog::keyPressEvent(event);
}

void frmAviso::closeEvent(QCloseEvent* event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void mnuActualizacion_Click(QWidget* mainWindow)
{
    const common::Deployment deployment = common::Deployment::load(session::shared().applicationFolder);
    const QUrl server(deployment.updateServer);
    if (!common::Conectado(server)) {
        platform::showMessage(
            QString::fromUtf8(kNoConnectionMessage), platform::Icon::Warning, QStringLiteral("Sin Conexión Internet"));
        return;
    }
    frmAviso window(mainWindow);
    if (window.download(platform::services().downloader(), server))
        window.exec();
}

} // namespace update
