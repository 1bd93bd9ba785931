#include "frmTabla.h"

#include "common/NumberText.h"
#include "errors/Guarded.h"
#include "memory/Calculators.h"
#include "platform/Services.h"
#include "ui_common/MainShell.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace memory {

namespace {

void warn(const QString& text)
{
    platform::showMessage(text, platform::Icon::Warning, QStringLiteral("Aviso"));
}

} // namespace

frmTabla::frmTabla(QWidget* parent)
    : QDialog(parent), m_grid(new QTableWidget(7, 13, this)), m_section(new QComboBox(this)),
      m_current(new QLabel(this)), m_currentLabel(new QLabel(this)), m_sectionLabel(new QLabel(this)),
      m_mode(new QLabel(this))
{
    setObjectName(QStringLiteral("frmTabla"));
    setWindowTitle(QStringLiteral("Intensidad Máxima Admisible según la Tabla de Secciones"));
    setModal(true);
    m_grid->setObjectName(QStringLiteral("grdTabla"));
    m_section->setObjectName(QStringLiteral("cmbSeccion"));
    m_current->setObjectName(QStringLiteral("lbl_IMA"));
    m_current->setFrameShape(QFrame::StyledPanel);
    m_current->setMinimumWidth(80);
    m_mode->setObjectName(QStringLiteral("lblTipo"));
    m_mode->hide();

    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setWordWrap(true);
    m_grid->setColumnWidth(0, ui_common::twipsToPixels(2600, this) * 2);
    for (int c = 1; c <= 12; ++c)
        m_grid->setColumnWidth(c, ui_common::twipsToPixels(600, this) + 12);
    const auto& methods = installationMethods();
    for (int r = 0; r < 7; ++r) {
        auto* method = new QTableWidgetItem(methods[std::size_t(r)].text);
        method->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_grid->setItem(r, 0, method);
        for (int c = 1; c <= 12; ++c) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            m_grid->setItem(r, c, cell);
        }
        for (int a = 0; a < 4; ++a)
            m_grid->item(r, methods[std::size_t(r)].columns[std::size_t(a)])->setText(arrangementNames()[a]);
        m_grid->setRowHeight(r, m_grid->fontMetrics().height() * 3);
    }
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column, int oldRow, int oldColumn) {
        highlight(oldRow, oldColumn, false);
        highlight(row, column, true);
    });
    connect(m_grid, &QTableWidget::cellClicked, this, &frmTabla::grdTabla_Click);

    for (const QString& s : tableSections())
        m_section->addItem(QString(s).replace(u'.', u','));
    m_section->setCurrentIndex(0);

    auto* accept = new QPushButton(QStringLiteral("&Aceptar"), this);
    accept->setObjectName(QStringLiteral("Command1"));
    accept->setToolTip(QStringLiteral("Selecciona el valor elegido"));
    accept->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("&Cerrar"), this);
    close->setObjectName(QStringLiteral("Command2"));
    close->setToolTip(QStringLiteral("Cierra la ventana actual"));
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* below = new QGridLayout;
    below->addWidget(m_sectionLabel, 0, 0);
    below->addWidget(m_section, 0, 1);
    below->addWidget(new QLabel(QStringLiteral("mm²")), 0, 2);
    below->addWidget(m_currentLabel, 1, 0);
    below->addWidget(m_current, 1, 1);
    below->addWidget(new QLabel(QStringLiteral("A")), 1, 2);
    below->setColumnStretch(3, 1);
    below->addWidget(accept, 0, 4);
    below->addWidget(close, 1, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(below);
    resize(m_grid->columnWidth(0) + 12 * m_grid->columnWidth(1) + 40, 7 * m_grid->rowHeight(0) + 140);
}

void frmTabla::setMode(const QString& mode, const QString& currentLabel, const QString& sectionLabel)
{
    m_mode->setText(mode);
    m_currentLabel->setText(currentLabel);
    m_sectionLabel->setText(sectionLabel);
}

void frmTabla::setSectionPosition(int position)
{
    m_section->setCurrentIndex(position);
}
void frmTabla::setCurrentText(const QString& text)
{
    m_current->setText(text);
}
QString frmTabla::mode() const
{
    return m_mode->text();
}
QString frmTabla::currentText() const
{
    return m_current->text();
}
int frmTabla::sectionPosition() const
{
    return m_section->currentIndex();
}
QString frmTabla::sectionText() const
{
    return m_section->currentText();
}

bool frmTabla::highlighted(int row, int column) const
{
    const QTableWidgetItem* cell = m_grid->item(row, column);
    return column >= 1 && cell && !cell->text().isEmpty();
}

void frmTabla::highlight(int row, int column, bool on)
{
    QTableWidgetItem* cell = m_grid->item(row, column);
    if (!cell || !highlighted(row, column))
        return;
    cell->setBackground(on ? palette().toolTipBase() : palette().base());
    QFont font = cell->font();
    font.setBold(on);
    cell->setFont(font);
}

void frmTabla::grdTabla_Click(int row, int column)
{
    errors::guarded({QStringLiteral("frmTabla"), QStringLiteral("grdTabla_Click")}, [&](errors::Step& step) {
        step = 10;
        if (!highlighted(row, column)) {
            warn(QStringLiteral("Seleccione un tipo de cable válido, no una celda en blanco."));
            return;
        }
        step = 20;
        if (mode() == QLatin1String("caida")) {
            if (m_section->currentIndex() < 0) {
                warn(QStringLiteral("Seleccione una sección de cable."));
                return;
            }
            const std::optional<int> tableRow = tableRowOfSection(m_section->currentIndex());
            const double value = tableRow ? admissibleCurrent(*tableRow, column) : 0;
            if (value == 0) {
                m_current->clear();
                warn(QStringLiteral(
                    "El tipo de cable seleccionado y la Sección elegida no están incluidos en la Normativa."));
                return;
            }
            m_current->setText(common::numberText(value));
            return;
        }
        step = 30;
        // Without a current to look up (none given, or one too large to hold) no section is chosen.
        const std::optional<double> current = common::parseNumber(m_current->text());
        if (!current || !std::isfinite(*current)) {
            platform::showMessage(QString::fromUtf8(kMissingTableDataMessage), platform::Icon::Critical,
                QString::fromUtf8(kMissingDataTitle));
            return;
        }
        m_section->setCurrentIndex(-1);
        const std::optional<int> found = tableRowForCurrent(column, *current);
        if (!found) {
            warn(QStringLiteral(
                "Para la I.M.A. y tipo de cable seleccionado, la sección obtenida está fuera de rango.\r\n"
                "Una posible solución es emplear más de un cable con una sección cuya suma de la I.M.A. de todos ellos "
                "cubra las necesidades requeridas (ver tabla correspondiente en el menú 'Ayuda --> Tabla de "
                "Intensidades Máximas Admisibles')\r\n\r\n"
                "Por ejemplo: si se tiene una necesidad de I.M.A. de 97A y la I.M.A. máxima disponible del cable es de "
                "59A, se tendrían que incluir dos cables de este tipo (59A * 2 = 108A)"));
            return;
        }
        m_section->setCurrentIndex(sectionOfTableRow(*found));
    });
}

} // namespace memory
