#include "frmSecciones.h"

#include "common/NumberText.h"
#include "errors/Guarded.h"
#include "platform/Services.h"
#include "session/SharedState.h"
#include "storage/ReferenceLists.h"
#include "ui_common/MainShell.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace memory {

namespace {

errors::Operation logged(const char* name)
{
    return {QStringLiteral("frmSecciones"), QString::fromUtf8(name)};
}

// The editing box of a section: a digit or a comma goes at the end; every other key is
// refused; Up and Down move to the row above or below.
class SectionDelegate final : public QStyledItemDelegate {
public:
    explicit SectionDelegate(QTableWidget* grid) : QStyledItemDelegate(grid), m_grid(grid) { }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("txtSeccion"));
        editor->setContextMenuPolicy(Qt::NoContextMenu);
        editor->setAcceptDrops(false); // what the keys may not type is not dropped either
        editor->installEventFilter(const_cast<SectionDelegate*>(this));
        return editor;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        auto* editor = static_cast<QLineEdit*>(object);
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = m_grid->currentRow();
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            const int next = key->key() == Qt::Key_Up ? row - 1 : row + 1;
            if (next >= 0 && next < m_grid->rowCount()) {
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_grid->setCurrentCell(next, 0);
                m_grid->editItem(m_grid->item(next, 0));
            }
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab
            || key->key() == Qt::Key_Escape)
            return QStyledItemDelegate::eventFilter(object, event);
        const QString text = key->text();
        if (text.size() == 1 && (text[0].isDigit() || text[0] == u','))
            editor->setText(editor->text() + text);
        return true;
    }

private:
    QTableWidget* m_grid;
};

} // namespace

frmSecciones::frmSecciones(QWidget* parent) : QWidget(parent), m_grid(new QTableWidget(0, 1, this))
{
    setObjectName(QStringLiteral("frmSecciones"));
    setWindowTitle(QStringLiteral("Secciones"));
    m_grid->setObjectName(QStringLiteral("grdSecciones"));
    auto* heading = new QTableWidgetItem(QStringLiteral("Sección"));
    heading->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setHorizontalHeaderItem(0, heading);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setItemDelegate(new SectionDelegate(m_grid));
    m_grid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked);

    auto button = [this](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setToolTip(QString::fromUtf8(hint));
        return b;
    };
    auto* add = button("cmdAñadir", "Añadir", "Añade una nueva sección a la lista");
    auto* remove = button("cmdEliminar", "Eliminar", "Elimina la sección sleeccionada de la lista");
    auto* save = button("cmdGuardar", "Guardar", "Almacena los cambios realizadso en la lista de secciones");
    auto* leave = button("cmdSalir", "Salir", "Cierra la ventana actual");
    connect(add, &QPushButton::clicked, this, &frmSecciones::cmdAnadir_Click);
    connect(remove, &QPushButton::clicked, this, &frmSecciones::cmdEliminar_Click);
    connect(save, &QPushButton::clicked, this, &frmSecciones::cmdGuardar_Click);
    connect(leave, &QPushButton::clicked, this, [this] { ui_common::closeWorkingWindow(this); });
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, remove, save, leave})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

void frmSecciones::Form_Load()
{
    errors::guarded(logged("Form_Load"), [&](errors::Step& step) {
        step = 10;
        ui_common::CenterOnMainWindow(this);
        step = 20;
        const std::vector<double> sections = storage::lists::sectionValues(session::shared().connection());
        m_grid->setRowCount(0);
        for (double section : sections) {
            const int row = m_grid->rowCount();
            m_grid->insertRow(row);
            auto* cell = new QTableWidgetItem(common::numberText(section));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, 0, cell);
        }
    });
}

void frmSecciones::cmdAnadir_Click()
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    auto* cell = new QTableWidgetItem;
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setItem(row, 0, cell);
    m_grid->setCurrentCell(row, 0);
    m_grid->editItem(cell);
}

void frmSecciones::cmdEliminar_Click()
{
    if (m_grid->rowCount() == 0)
        return;
    const auto answer = platform::showMessage(
        QStringLiteral("¿Está seguro de eliminar la última sección de la base de datos?"), platform::Icon::Question,
        QStringLiteral("Confirmar eliminación"), platform::Buttons::YesNo, platform::Answer::No);
    if (answer == platform::Answer::Yes)
        m_grid->removeRow(m_grid->rowCount() - 1); // the last row, whatever row is selected
}

void frmSecciones::cmdGuardar_Click()
{
    errors::guarded(logged("cmdGuardar_Click"), [&](errors::Step& step) {
        step = 10;
        m_grid->setCurrentItem(nullptr); // leaving the cell writes an open editor into it
        step = 20;
        std::vector<double> sections;
        for (int row = 0; row < m_grid->rowCount(); ++row) {
            const QTableWidgetItem* cell = m_grid->item(row, 0);
            // An empty row is not stored: no list shows an empty section.
            if (const std::optional<double> value = cell ? common::parseNumber(cell->text()) : std::nullopt)
                sections.push_back(*value);
        }
        storage::lists::replaceSections(session::shared().connection(), sections);
        m_saved = true; // only once stored: closing after a failed save still asks
    });
}

void frmSecciones::closeEvent(QCloseEvent* event)
{
    if (!m_saved) {
        const auto answer = platform::showMessage(
            QStringLiteral("Si no guarda los cambios efectuados, no se almacenarán en la base de datos. ¿Seguro que "
                           "quiere cerrar la ventana actual?"),
            platform::Icon::Critical, QStringLiteral("Confirme cerrar"), platform::Buttons::YesNo,
            platform::Answer::No);
        if (answer != platform::Answer::Yes) {
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

} // namespace memory
