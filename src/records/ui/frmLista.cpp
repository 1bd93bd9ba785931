#include "frmLista.h"

#include "common/Captions.h"
#include "common/SharedState.h"
#include "errors/Guarded.h"
#include "ui_common/MainShell.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace records {

namespace {

const char* const kHeadings[]
    = {"id", "Titular de la Instalación", "Emplazamiento de la Instalación", "Localidad", "Territorio", "Fecha"};
constexpr int kWidthsChars[] = {0, 26, 28, 15, 11, 10}; // capital letters

errors::Operation logged(const char* name)
{
    return {QStringLiteral("frmLista"), QString::fromLatin1(name)};
}

} // namespace

int InstallationListModel::rowCount(const QModelIndex& parent) const
{
    // An empty list still shows one empty row.
    return parent.isValid() ? 0 : std::max<int>(1, int(m_rows.size()));
}

int InstallationListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant InstallationListModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int((index.column() == 5 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const InstallationListRow* row = rowAt(index.row());
    if (!row)
        return QString();
    switch (index.column()) {
    case 0:
        return row->key;
    case 1:
        return row->holder;
    case 2:
        return row->site;
    case 3:
        return row->locality;
    case 4:
        return row->territory;
    case 5:
        return row->date;
    }
    return {};
}

QVariant InstallationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= 6)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kHeadings[section]);
    if (role == Qt::TextAlignmentRole)
        return int((section == 5 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

void InstallationListModel::setRows(std::vector<InstallationListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const InstallationListRow* InstallationListModel::rowAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[std::size_t(row)] : nullptr;
}

frmLista::frmLista(QWidget* parent)
    : QWidget(parent), m_model(new InstallationListModel(this)), m_grid(new QTableView(this)),
      m_select(new QPushButton(QStringLiteral("&Seleccionar"), this)),
      m_close(new QPushButton(QStringLiteral("&Salir"), this))
{
    setObjectName(QStringLiteral("frmLista"));
    setWindowTitle(QStringLiteral("Listado de Instalaciones"));
    m_grid->setObjectName(QStringLiteral("grdLista"));
    m_select->setObjectName(QStringLiteral("cmdModificar"));
    m_close->setObjectName(QStringLiteral("Command2"));
    m_select->setDefault(true);
    m_select->setAutoDefault(true);

    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnHidden(0, true);
    // Widths in characters of the grid's font, so that a locality, a province and a date
    // show whole whatever the font.
    const QFontMetrics metrics = m_grid->fontMetrics();
    for (int c = 1; c < 5; ++c)
        m_grid->setColumnWidth(c, metrics.horizontalAdvance(u'N') * kWidthsChars[c] + 12);
    m_grid->setColumnWidth(5, metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { cmdModificar_Click(); });
    connect(m_select, &QPushButton::clicked, this, &frmLista::cmdModificar_Click);
    connect(m_close, &QPushButton::clicked, this, &frmLista::Command2_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_select);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
}

void frmLista::CargaGrid()
{
    errors::guarded(logged("CargaGrid"), [&](errors::Step& step) {
        step = 10;
        storage::Connection& db = common::shared().connection();
        m_model->setRows(listInstallations(db));
        step = 20;
        m_grid->setCurrentIndex(m_model->index(0, 1));
        step = 30;
        db.close(); // the next query opens it again
    });
}

void frmLista::cmdModificar_Click()
{
    errors::guarded(logged("cmdModificar_Click"), [&](errors::Step& step) {
        step = 10;
        const InstallationListRow* row = m_model->rowAt(m_grid->currentIndex().row());
        if (!row)
            throw errors::AppError(13, QStringLiteral("No coinciden los tipos")); // the empty row
        common::shared().CurrentInstallationId = row->key;
        step = 20;
        // The decision on the documents required runs here.
        step = 30;
        ui_common::setCaption(common::captions::selected(row->site));
        step = 40;
        ui_common::enableInstallationMenus();
        step = 50;
        ui_common::closeWorkingWindow(this);
    });
}

void frmLista::Command2_Click()
{
    errors::guarded(logged("Command2_Click"), [&](errors::Step&) { ui_common::closeWorkingWindow(this); });
}

void frmLista::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Command2_Click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdModificar_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace records
