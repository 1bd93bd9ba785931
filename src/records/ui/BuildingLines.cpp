#include "BuildingLines.h"

#include "common/FieldRules.h"
#include "errors/Guarded.h"
#include "frmInstalaciones.h"
#include "ui_common/EditFilter.h"
#include "ui_common/FieldWidth.h"
#include "ui_common/GridEditing.h"
#include "ui_common/Keyboard.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace records {

namespace {

constexpr int kPowerColumn = 13;
constexpr int kDescriptionColumns = 13;

// The header with its thirteen description columns merged under one heading.
class MergedHeader final : public QHeaderView {
public:
    MergedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) { }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (logicalIndex >= kDescriptionColumns) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        // Every section paints the whole merged heading, clipped to itself.
        const int left = sectionViewportPosition(0);
        const int right = sectionViewportPosition(kDescriptionColumns - 1) + sectionSize(kDescriptionColumns - 1);
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect(left, rect.top(), right - left, rect.height());
        option.section = 0;
        option.position = QStyleOptionHeader::Beginning;
        option.text = QStringLiteral("Descripción de la instalación");
        option.textAlignment = Qt::AlignCenter;
        painter->save();
        painter->setClipRect(rect);
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
    }
};

// The two editing boxes of the grid: the description cells refuse control characters,
// "ª" and "º"; the power cell takes digits and a comma and passes the decimal check. Every
// change goes into the cell at once; the arrows and Enter move from cell to cell.
class LineCellDelegate final : public QStyledItemDelegate {
public:
    LineCellDelegate(BuildingLines* lines, QTableWidget* grid) : QStyledItemDelegate(grid), m_lines(lines), m_grid(grid)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        const bool power = index.column() == kPowerColumn;
        editor->setObjectName(power ? QStringLiteral("txtDatos(999)") : QStringLiteral("txtpiso"));
        if (power) {
            ui_common::installEditFilter(editor, KeyFilter::DigitsAndComma, 10);
        } else {
            ui_common::installEditFilter(editor, KeyFilter::Any, 0, common::Characters::Department);
            // After the filter, which may have put the text back: read the field.
            connect(editor, &QLineEdit::textEdited, editor, [editor] {
                const QString text = editor->text();
                QString kept = text;
                kept.remove(u'ª').remove(u'º');
                if (kept != text) {
                    const int cursor = editor->cursorPosition() - int(text.size() - kept.size());
                    editor->setText(kept);
                    editor->setCursorPosition(std::max(0, cursor));
                }
            });
        }
        const QPersistentModelIndex cell(index);
        connect(editor, &QLineEdit::textChanged, editor, [this, editor, cell] {
            m_grid->model()->setData(cell, editor->text());
            Q_EMIT m_lines->changed();
        });
        editor->installEventFilter(const_cast<LineCellDelegate*>(this));
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* edit = static_cast<QLineEdit*>(editor);
        if (index.column() == kPowerColumn) {
            const common::CheckOutcome outcome = common::checkField(FieldCheck::Decimal, edit->text());
            if (outcome.rewrite)
                edit->setText(outcome.rewrittenText);
            model->setData(index, edit->text());
            if (!outcome.ok) {
                // The editing box shows again over the cell, the finding beside it: no message
                // box takes the keys typed next.
                const QPersistentModelIndex cell(index);
                QTimer::singleShot(0, m_grid, [grid = m_grid, cell, message = outcome.message] {
                    grid->setCurrentIndex(cell);
                    grid->edit(cell);
                    if (auto* box = qobject_cast<QLineEdit*>(grid->indexWidget(cell)))
                        ui_common::showFieldHint(box, message);
                });
            }
            return;
        }
        model->setData(index, edit->text());
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        const QModelIndex at = m_grid->currentIndex();
        const std::optional<ui_common::GridCell> next = ui_common::nextCell(
            static_cast<QKeyEvent*>(event)->key(), {at.row(), at.column()}, {2, kPowerColumn, false});
        if (!next)
            return QStyledItemDelegate::eventFilter(object, event);
        auto* editor = static_cast<QWidget*>(object);
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        const QModelIndex cell = m_grid->model()->index(next->row, next->column);
        m_grid->setCurrentIndex(cell);
        m_grid->edit(cell);
        return true;
    }

private:
    BuildingLines* m_lines;
    QTableWidget* m_grid;
};

} // namespace

const QStringList& BuildingLines::useTypes()
{
    static const QStringList types = {QStringLiteral("Antena Telefonia Movil"), QStringLiteral("Ascensores"),
        QStringLiteral("Escalera"), QStringLiteral("Escalera-Ascensor"), QStringLiteral("Garaje menor de cinco plazas"),
        QStringLiteral("Otros Usos"), QStringLiteral("Servicios generales del Edificio"),
        QStringLiteral("Telecomunicaciones"), QStringLiteral("Trasteros"), QStringLiteral("Uso Finca"),
        QStringLiteral("Vivienda")};
    return types;
}

BuildingLines::BuildingLines(frmInstalaciones& window, QWidget* parent)
    : QWidget(parent), m_window(window), m_grid(new ui_common::CellGrid(3, 14, this))
{
    setObjectName(QStringLiteral("BuildingLines"));
    m_grid->setObjectName(QStringLiteral("grdpisos"));
    m_grid->setHorizontalHeader(new MergedHeader(m_grid));
    m_grid->setHorizontalHeaderItem(kPowerColumn, new QTableWidgetItem(QStringLiteral("Potenc.(Kw)")));
    m_grid->verticalHeader()->hide();
    for (int c = 0; c < kDescriptionColumns; ++c)
        m_grid->setColumnWidth(c, 40);
    m_grid->setColumnWidth(kPowerColumn, 90);
    ui_common::stretchColumnsToWidth(m_grid); // the cells share the frame's width
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 14; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem);
    m_grid->setItemDelegate(new LineCellDelegate(this, m_grid));
    m_grid->setEditTriggers(
        QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const char* headings[] = {"Tipo de Uso", "Descripción:", "Potencia instalada (Kw)", "Tensión (v)"};
    layout->addWidget(new QLabel(QString::fromUtf8(headings[0])), 0, 0);
    layout->addWidget(new QLabel(QString::fromUtf8(headings[1])), 0, 1, 1, 2);
    layout->addWidget(new QLabel(QString::fromUtf8(headings[2])), 0, 3);
    layout->addWidget(new QLabel(QString::fromUtf8(headings[3])), 0, 4);

    const int descriptions[3][2] = {{28, -1}, {29, 31}, {30, 32}};
    const char* clearNames[6] = {"Image7", "Image8", "Image9", "Image12", "Image11", "Image10"};
    for (int line = 0; line < 6; ++line) {
        auto* use = new QComboBox(this);
        use->setObjectName(QStringLiteral("txtTipoUso(%1)").arg(line));
        use->addItems(useTypes());
        use->setCurrentIndex(-1);
        m_useType[std::size_t(line)] = use;

        auto* voltages = new QWidget(this);
        auto* v = new QHBoxLayout(voltages);
        v->setContentsMargins(0, 0, 0, 0);
        m_opt400230[std::size_t(line)] = new QRadioButton(QStringLiteral("400/230"), voltages);
        m_opt400230[std::size_t(line)]->setObjectName(QStringLiteral("opt400230(%1)").arg(line));
        m_opt230[std::size_t(line)] = new QRadioButton(QStringLiteral("230"), voltages);
        m_opt230[std::size_t(line)]->setObjectName(QStringLiteral("opt230(%1)").arg(line));
        auto* group = new QButtonGroup(voltages); // each line's pair is a group of its own
        group->addButton(m_opt400230[std::size_t(line)]);
        group->addButton(m_opt230[std::size_t(line)]);
        v->addWidget(m_opt400230[std::size_t(line)]);
        v->addWidget(m_opt230[std::size_t(line)]);

        auto* clear = new QToolButton(this);
        clear->setObjectName(QString::fromLatin1(clearNames[line]));
        clear->setText(QStringLiteral("✕"));
        clear->setToolTip(QStringLiteral("Borra la información de la línea"));
        connect(clear, &QToolButton::clicked, this, [this, line] {
            clearLine(line);
            Q_EMIT changed();
        });
        connect(use, &QComboBox::activated, this, &BuildingLines::changed);
        connect(m_opt400230[std::size_t(line)], &QRadioButton::clicked, this, &BuildingLines::changed);
        connect(m_opt230[std::size_t(line)], &QRadioButton::clicked, this, &BuildingLines::changed);

        // Lines 4 to 6 sit beside the grid's rows, below its heading.
        const int row = line < 3 ? line + 1 : 5 + (line - 3);
        layout->addWidget(use, row, 0);
        if (line < 3) {
            const auto& d = descriptions[line];
            layout->addWidget(window.field(d[0]), row, 1, 1, d[1] < 0 ? 2 : 1);
            if (d[1] >= 0)
                layout->addWidget(window.field(d[1]), row, 2);
            layout->addWidget(window.field(33 + line), row, 3);
        }
        layout->addWidget(voltages, row, 4);
        layout->addWidget(clear, row, 5);
    }
    // The grid holds the descriptions and powers of lines 4 to 6, its rows as high as the
    // rows of pickers beside them.
    const int rowHeight = m_useType[0]->sizeHint().height() + layout->verticalSpacing();
    m_grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int headingHeight = m_grid->horizontalHeader()->sizeHint().height();
    m_grid->setFixedHeight(headingHeight + 3 * rowHeight + 2 * m_grid->frameWidth());
    layout->addWidget(m_grid, 4, 1, 4, 3, Qt::AlignTop);
    layout->setRowMinimumHeight(4, headingHeight - layout->verticalSpacing());
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 1);
}

QString BuildingLines::useTypeText(int line) const
{
    return m_useType[std::size_t(line)]->currentText();
}

void BuildingLines::setUseTypeText(int line, const QString& text)
{
    m_useType[std::size_t(line)]->setCurrentIndex(m_useType[std::size_t(line)]->findText(text));
}

QString BuildingLines::voltageCode(int line) const
{
    if (m_opt400230[std::size_t(line)]->isChecked())
        return QStringLiteral("1");
    if (m_opt230[std::size_t(line)]->isChecked())
        return QStringLiteral("2");
    return {};
}

void BuildingLines::setVoltageCode(int line, const QString& code)
{
    QRadioButton* high = m_opt400230[std::size_t(line)];
    QRadioButton* low = m_opt230[std::size_t(line)];
    QButtonGroup* group = high->group();
    group->setExclusive(false);
    high->setChecked(code == QLatin1String("1"));
    low->setChecked(code == QLatin1String("2"));
    group->setExclusive(true);
}

std::array<Installation::GridLine, 3> BuildingLines::gridLines() const
{
    std::array<Installation::GridLine, 3> lines;
    for (int r = 0; r < 3; ++r) {
        Installation::GridLine& line = lines[std::size_t(r)];
        for (int c = 0; c < 14; ++c)
            line.cells << m_grid->item(r, c)->text();
        line.useType = useTypeText(3 + r);
        line.tension = voltageCode(3 + r);
    }
    return lines;
}

void BuildingLines::setGridLines(const std::array<Installation::GridLine, 3>& lines)
{
    for (int r = 0; r < 3; ++r) {
        const Installation::GridLine& line = lines[std::size_t(r)];
        for (int c = 0; c < 14; ++c)
            m_grid->item(r, c)->setText(line.cells.value(c));
        setUseTypeText(3 + r, line.useType);
        setVoltageCode(3 + r, line.tension);
    }
}

void BuildingLines::clearLine(int line)
{
    setVoltageCode(line, {});
    m_useType[std::size_t(line)]->setCurrentIndex(-1);
    if (line < 3) {
        const int fields[3][3] = {{28, -1, 33}, {29, 31, 34}, {30, 32, 35}};
        for (int f : fields[line])
            if (f >= 0)
                m_window.field(f)->clear();
    } else {
        for (int c = 0; c < 14; ++c)
            m_grid->item(line - 3, c)->setText(QString());
    }
}

} // namespace records
