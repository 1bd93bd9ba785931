#include "frmLista.h"

#include "common/Captions.h"
#include "errors/Guarded.h"
#include "filing/ui/DocumentsMode.h"
#include "session/SharedState.h"
#include "ui_common/MainShell.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace records {

namespace {

const char* const kHeadings[kListColumnCount]
    = {"id", "Titular de la Instalación", "Emplazamiento de la Instalación", "Localidad", "Territorio", "Fecha"};
constexpr int kWidthsChars[kListColumnCount] = {0, 26, 28, 15, 11, 10}; // capital letters

errors::Operation logged(const char* name)
{
    return {QStringLiteral("frmLista"), QString::fromLatin1(name)};
}

} // namespace

int InstallationListModel::rowCount(const QModelIndex& parent) const
{
    // An empty list still shows one empty row; a filter that lets nothing through, none.
    if (parent.isValid())
        return 0;
    return m_listing.isEmpty() ? 1 : m_listing.shownCount();
}

int InstallationListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kListColumnCount;
}

QVariant InstallationListModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int((index.column() == kListDate ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const InstallationListRow* row = rowAt(index.row());
    if (!row)
        return QString();
    if (index.column() == kListKey)
        return row->key;
    if (index.column() < kListColumnCount)
        return InstallationListing::cellText(*row, index.column());
    return {};
}

QVariant InstallationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kListColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kHeadings[section]);
    if (role == Qt::TextAlignmentRole)
        return int((section == kListDate ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

void InstallationListModel::sort(int column, Qt::SortOrder order)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The current and selected rows follow their installations to their new places.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::optional<qint32>> keys; // none for the empty row
    keys.reserve(std::size_t(before.size()));
    for (const QModelIndex& held : before) {
        const InstallationListRow* row = rowAt(held.row());
        keys.push_back(row ? std::optional<qint32>(row->key) : std::nullopt);
    }
    m_listing.sortBy(column, order);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const std::optional<qint32>& key = keys[std::size_t(i)];
        after.push_back(key ? index(m_listing.shownPosition(*key), before[i].column()) : before[i]);
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void InstallationListModel::setRows(std::vector<InstallationListRow> rows)
{
    beginResetModel();
    m_listing.setRows(std::move(rows));
    endResetModel();
}

bool InstallationListModel::setFilter(const QString& typed)
{
    QStringList words = InstallationListing::wordsOf(typed);
    if (words == m_listing.words())
        return false;
    beginResetModel();
    m_listing.setWords(std::move(words));
    endResetModel();
    return true;
}

const InstallationListRow* InstallationListModel::rowAt(int row) const
{
    return row >= 0 && row < m_listing.shownCount() ? &m_listing.shownRow(row) : nullptr;
}

frmLista::frmLista(QWidget* parent)
    : QWidget(parent), m_model(new InstallationListModel(this)),
      m_filterLabel(new QLabel(QStringLiteral("&Buscar:"), this)), m_filter(new QLineEdit(this)),
      m_grid(new QTableView(this)), m_select(new QPushButton(QStringLiteral("S&eleccionar"), this)),
      m_close(new QPushButton(QStringLiteral("Sa&lir"), this))
{
    setObjectName(QStringLiteral("frmLista"));
    setWindowTitle(QStringLiteral("Listado de Instalaciones"));
    m_filterLabel->setObjectName(QStringLiteral("lblBuscar"));
    m_filter->setObjectName(QStringLiteral("txtBuscar"));
    m_grid->setObjectName(QStringLiteral("grdLista"));
    m_select->setObjectName(QStringLiteral("cmdModificar"));
    m_close->setObjectName(QStringLiteral("Command2"));
    m_select->setDefault(true);
    m_select->setAutoDefault(true);

    m_filter->setPlaceholderText(QStringLiteral("Buscar por titular, emplazamiento, localidad o fecha"));
    m_filter->setAccessibleName(QStringLiteral("Buscar instalaciones"));
    m_filter->setClearButtonEnabled(true);
    m_filterLabel->setBuddy(m_filter);
    m_filter->installEventFilter(this);
    connect(m_filter, &QLineEdit::textChanged, this, &frmLista::applyFilter);

    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false); // Tab leaves the list for the next control
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Nothing sorted until a heading is clicked: the rows come newest first.
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grid->setSortingEnabled(true);
    m_grid->setColumnHidden(kListKey, true);
    // Widths in characters of the grid's font, so that a locality, a province and a date
    // show whole whatever the font.
    const QFontMetrics metrics = m_grid->fontMetrics();
    for (int c = kListHolder; c < kListDate; ++c)
        m_grid->setColumnWidth(c, metrics.horizontalAdvance(u'N') * kWidthsChars[c] + 12);
    m_grid->setColumnWidth(kListDate, metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { cmdModificar_Click(); });
    connect(m_select, &QPushButton::clicked, this, &frmLista::cmdModificar_Click);
    connect(m_close, &QPushButton::clicked, this, &frmLista::Command2_Click);

    auto* search = new QHBoxLayout;
    search->addWidget(m_filterLabel);
    search->addWidget(m_filter, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_select);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    setTabOrder(m_filter, m_grid);
    setTabOrder(m_grid, m_select);
    setTabOrder(m_select, m_close);
}

void frmLista::CargaGrid()
{
    errors::guarded(logged("CargaGrid"), [&](errors::Step& step) {
        step = 10;
        storage::Connection& db = session::shared().connection();
        m_model->setRows(listInstallations(db)); // what is typed in the box still narrows them
        step = 20;
        makeCurrent(0);
        step = 30;
        db.close(); // the next query opens it again
    });
}

void frmLista::cmdModificar_Click()
{
    errors::guarded(logged("cmdModificar_Click"), [&](errors::Step& step) {
        step = 10;
        const InstallationListRow* row = m_model->rowAt(m_grid->currentIndex().row());
        if (!row && !m_model->listing().isEmpty() && m_model->listing().shownCount() == 0)
            return; // the filter hides every installation: nothing to choose
        if (!row)
            throw errors::AppError(13, QStringLiteral("No coinciden los tipos")); // the empty row
        session::shared().CurrentInstallationId = row->key;
        step = 20;
        filing::VerDocsV3(row->key, false); // no question, no tab changed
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

void frmLista::applyFilter(const QString& typed)
{
    // The current installation stays current while the filter lets it through; else the
    // first row shown becomes current, so that Enter chooses the best match.
    const InstallationListRow* current = m_model->rowAt(m_grid->currentIndex().row());
    const std::optional<qint32> key = current ? std::optional<qint32>(current->key) : std::nullopt;
    if (!m_model->setFilter(typed))
        return;
    const int position = key ? m_model->listing().shownPosition(*key) : -1;
    makeCurrent(std::max(position, 0));
}

void frmLista::makeCurrent(int row)
{
    const QModelIndex index = m_model->index(row, kListHolder);
    m_grid->setCurrentIndex(index);
    if (index.isValid())
        m_grid->scrollTo(index);
}

bool frmLista::eventFilter(QObject* watched, QEvent* event)
{
    // Down (or Page Down) in the box goes on into the list, at its current row.
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && m_model->rowCount() > 0) {
            if (!m_grid->currentIndex().isValid())
                makeCurrent(0);
            m_grid->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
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
