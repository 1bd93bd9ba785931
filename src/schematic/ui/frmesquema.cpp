/*
 * Runs the schematic editor's window around one Drawing and the DrawingView that shows it. Menu
 * entries arrive in trigger() by object name and palette buttons by number, and both lead to
 * setEditMode(), which settles whether a click on the drawing reaches a PlaceTool or the
 * connectors. Operations that add, align or clear shapes call CopiaPaTras() first, because the
 * undo holds a single copy from before the change. Selection signals feed m_lastSelected, which
 * the font and text-turning buttons act on later. Much of the work runs inside errors::guarded,
 * with the step number set ahead of each stage. Leaving goes through salir(), the one place that
 * raises m_closing.
 */
#include "frmesquema.h"

#include "Connectors.h"
#include "DrawingPrint.h"
#include "DrawingView.h"
#include "EditorMenus.h"
#include "PaletteIcons.h"
#include "ViewTools.h"
#include "errors/Guarded.h"
#include "frmAsistenteBis.h"
#include "platform/Services.h"
#include "schematic/CableStub.h"
#include "schematic/DrawingFile.h"
#include "schematic/Routing.h"
#include "schematic/SchematicSave.h"
#include "schematic/SchematicStore.h"
#include "schematic/TemplateName.h"
#include "schematic/TitleBlock.h"
#include "session/SharedState.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineF>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

namespace schematic {

namespace {

const QString kWindowName = QStringLiteral("frmesquema");

// Differs from logged() only in the Show flag. The name is read as Latin-1, so keep it plain
// ASCII: an accented letter in a UTF-8 source would come out as two characters.
errors::Operation shown(const char* name)
{
    return {kWindowName, QString::fromLatin1(name), errors::Show::Yes};
}

errors::Operation logged(const char* name)
{
    return {kWindowName, QString::fromLatin1(name), errors::Show::No};
}

// A blue circle: the connectors' snap marker, which printing, saving and Escape remove.
bool isMarker(const Drawing& d, int shape)
{
    // The match is by look alone, kind and exact line colour. An element meant to survive saving,
    // printing and Escape must therefore not contain an ellipse outlined in this same blue.
    return d.ShapeKind(shape) == kEllipse && d.LineColour(shape) == qRgb(0, 0, 255);
}

// Places something where the drawing is clicked (pressed and released without travelling),
// through the window's function.
class PlaceTool : public ViewTool {
public:
    PlaceTool(DrawingView& view, std::function<void(QPointF)> place) : ViewTool(view), m_place(std::move(place)) { }
    // Kept in the view's pixels, not in drawing units, so the travel allowed in release() is the
    // same at every zoom.
    void press(QPointF, const QMouseEvent& e) override { m_pressAt = e.position(); }
    void release(QPointF world, const QMouseEvent& e) override
    {
        // Pressing at (100, 100) and releasing at (102, 102) is a travel of about 2.8 pixels and
        // still places; releasing at (103, 100) is exactly 3 and places nothing.
        if (QLineF(m_pressAt, e.position()).length() >= 3)
            return;
        // Placing may put another tool in this one's place (the help button starts a
        // polyline): the function must outlive this object.
        const std::function<void(QPointF)> place = m_place;
        // Must stay the last statement: this object may be gone when the call returns, so no
        // member can be touched after it.
        place(world);
    }
    Qt::CursorShape cursorShape() const override { return Qt::CrossCursor; }

private:
    std::function<void(QPointF)> m_place;
    QPointF m_pressAt;
};

const QString kHelpCopying = QStringLiteral(
    "primero seleccione el elemento que desea copiar (haciendo clic en él o empleando la herramienta de selección "
    "simple). A continuación pulse la tecla Control (<Ctrl>). Verá que el cursor cambia de apariencia. Manteniendo "
    "esta tecla pulsada, hay que hacer clic en el elemento y, mateniendo el botón izquierdo del ratón presionado, se "
    "arrastrará el elemento hasta la posición deseada. Se podrá observar como, desde el elemento origen, se crea un "
    "nuevo elemento igual a él. Para finalizar la operación, basta con dejar de pulsar el botón izquierdo del ratón.");
const QString kHelpGrid = QStringLiteral(
    "si se desea ajustar el cursor a un punto de la rejilla, basta con hacer clic con el botón derecho en el área de "
    "diseño y el cursor se posicionará en el punto de la rejilla que el programa detecte como el más cercano al punto "
    "sobre el que se ha hecho clic.");

// A template as its file holds it: the drawing layer alone (the undo copy is this session's),
// without the grid. (An installation's drawing is stored by saveSchematic, with the grid as
// it is, so that "Editar" shows it as it was left.)
std::unique_ptr<Drawing> templateCopy(const Drawing& drawing)
{
    // A copy by value, so dropping layers and hiding the grid below leave the open drawing
    // untouched.
    DrawingContent content = drawing.content();
    std::erase_if(content.layers, [](const auto& layer) { return layer.first != kDrawingLayer; });
    content.grid.visible = false;
    // Made without a parent, so the unique_ptr is its only owner.
    auto copy = std::make_unique<Drawing>();
    copy->replaceContent(std::move(content));
    return copy;
}

} // namespace

// m_undo is built from *m_drawing, so m_drawing has to stay declared before it in the class. The
// drawing is a Qt child of the window and is deleted with the other children, after the members,
// m_undo among them, have been destroyed.
frmesquema::frmesquema(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint),
      m_drawing(new Drawing(this)), m_undo(*m_drawing)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Diseñador de Esquemas"));
    setModal(true);
    m_view = new DrawingView(m_drawing, this);
    // Lets eventFilter() take Escape, and take an undo copy on Delete, before the view handles the
    // key.
    m_view->installEventFilter(this);

    auto* bar = new QMenuBar(this);
    // The table of actions is filled here once; action() reads it by object name, so this comes
    // before anything that ticks or enables an entry.
    m_actions = ui_common::buildMenus(bar, editorMenuTree(), [this](const QString& name) { trigger(name); });
    buildPalettes();
    buildHelpPanel();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(bar);
    layout->addWidget(m_elements);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(m_tools);
    middle->addWidget(m_view, 1);
    middle->addWidget(m_helpPanel);
    layout->addLayout(middle, 1);

    // Needs the drawing and the view, and must exist before the signals below are connected to it
    // and before a start, click or cancel is passed on.
    m_connectors = new Connectors(*m_drawing, *m_view, m_fonts, this);
    connect(m_view, &DrawingView::WorldMouseMove, m_connectors, &Connectors::WorldMouseMove);
    connect(m_view, &DrawingView::Click, this, &frmesquema::surfaceClicked);
    connect(m_view, &DrawingView::DblClick, this, &frmesquema::surfaceDoubleClicked);
    connect(m_drawing, &Drawing::ShapeNumberSelected, this, &frmesquema::trackSelection);

    errors::guarded(shown("Form_Load"), [&](errors::Step& step) {
        step = 10;
        // The 200 by 200 window set here is the one recorded in m_initialWindow below, so it is
        // also the base of the zoom entries.
        m_drawing->SetWindow(0, 0, 200, 200);
        m_drawing->SetGrid(5, qRgb(0, 0, 255));
        m_drawing->SetGridVisible(true);
        // Three modes are used in this window: 1 while "mnuAjustarRejilla" is ticked, 0 once it is
        // unticked, and 2 here and whenever a grid in mode 0 is shown again.
        m_drawing->SetGridMode(2);
        m_drawing->setLinksShown(false);
        step = 20;
        setEditMode(EditMode::Nada, 0);
        // Has to follow SetWindow: zoomTo() goes back to this window before it applies a factor.
        m_initialWindow = m_drawing->window();
        step = 30;
        // loadDrawing() repeats this, because loading replaces what the drawing holds.
        m_fonts.registerOn(*m_drawing);
    });
    resize(1100, 720);
    m_view->setFocus();
}

frmesquema::~frmesquema() = default;

// --- Building

void frmesquema::buildPalettes()
{
    m_elements = new QToolBar(QStringLiteral("Elementos"), this);
    m_elements->setObjectName(QStringLiteral("Toolbar1"));
    m_elements->setIconSize(QSize(28, 28));
    // Buttons count from 1 and the tooltip table from 0, so button 1 reads entry 0. The table
    // needs at least kElementButtons entries.
    for (int n = 1; n <= kElementButtons; ++n) {
        auto* button = new QToolButton(m_elements);
        // elementButton() finds the button again by this exact name, so the two patterns must
        // change together.
        button->setObjectName(QStringLiteral("Toolbar1(%1)").arg(n));
        button->setCheckable(true);
        button->setIcon(elementIcon(n));
        button->setToolTip(elementTooltips()[size_t(n - 1)]);
        button->setAccessibleName(elementTooltips()[size_t(n - 1)]);
        button->setAutoRaise(true);
        // Qt has already toggled the button when clicked arrives. setEditMode() then sets every
        // tick afresh, so a second click on the chosen element leaves it ticked and does not turn
        // placing off.
        connect(button, &QToolButton::clicked, this, [this, n] { elementClicked(n); });
        m_elements->addWidget(button);
        if (n == 18)
            m_elements->addSeparator();
    }
    m_tools = new QToolBar(QStringLiteral("Herramientas"), this);
    m_tools->setObjectName(QStringLiteral("Toolbar2"));
    m_tools->setOrientation(Qt::Vertical);
    m_tools->setIconSize(QSize(24, 24));
    for (int n = 1; n <= kToolButtons; ++n) {
        auto* button = new QToolButton(m_tools);
        button->setObjectName(QStringLiteral("Toolbar2(%1)").arg(n));
        button->setIcon(toolIcon(n));
        button->setToolTip(toolTooltips()[size_t(n - 1)]);
        button->setAccessibleName(toolTooltips()[size_t(n - 1)]);
        // Only the title-block button holds a state; the others act once per click. Its tick also
        // records whether the frame is on, and is passed on when the schematic is saved.
        button->setCheckable(n == kTitleBlock);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, n] { toolClicked(n); });
        m_tools->addWidget(button);
    }
}

void frmesquema::buildHelpPanel()
{
    m_helpPanel = new QFrame(this);
    m_helpPanel->setObjectName(QStringLiteral("fraAyuda"));
    m_helpPanel->setFrameShape(QFrame::StyledPanel);
    m_helpPanel->setFixedWidth(260);
    m_helpPanel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(m_helpPanel);
    auto* close = new QToolButton(m_helpPanel);
    close->setObjectName(QStringLiteral("cmdCerrarAyuda"));
    close->setText(QStringLiteral("X"));
    close->setToolTip(QStringLiteral("Cerrar ayuda"));
    close->setAccessibleName(QStringLiteral("Cerrar ayuda"));
    close->setStyleSheet(QStringLiteral("QToolButton { color: white; background: #c00000; font-weight: bold; }"));
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(close);
    layout->addLayout(top);
    auto paragraph = [&](const QString& heading, const QString& text) {
        // The label shows rich text, so both parts are escaped: without that, the "<Ctrl>" in the
        // copying help would be taken for a tag and vanish. Passing both strings to one arg() call
        // also keeps a percent sign in the first from being filled by the second.
        auto* label = new QLabel(QStringLiteral("<b>%1</b> %2").arg(heading.toHtmlEscaped(), text.toHtmlEscaped()));
        label->setWordWrap(true);
        label->setTextFormat(Qt::RichText);
        layout->addWidget(label);
    };
    paragraph(QStringLiteral("Ajustar a rejilla:"), kHelpGrid);
    paragraph(QStringLiteral("Copiar elementos:"), kHelpCopying);
    layout->addStretch();
    connect(close, &QToolButton::clicked, this, [this] {
        errors::guarded(shown("cmdCerrarAyuda_Click"), [&](errors::Step& step) {
            step = 10;
            m_helpPanel->hide();
        });
    });
    // Starts hidden; elementClicked() shows it when the help button is pressed.
    m_helpPanel->hide();
}

QAction* frmesquema::action(const QString& objectName) const
{
    // An unknown name gives a null pointer, and the callers in this window use the result at once.
    // Every object name in the zoom, grid and tool tables must therefore also exist in
    // editorMenuTree().
    return m_actions.value(objectName);
}

QToolButton* frmesquema::elementButton(int number) const
{
    // Null for a number outside 1 to kElementButtons.
    return m_elements->findChild<QToolButton*>(QStringLiteral("Toolbar1(%1)").arg(number));
}

QToolButton* frmesquema::toolButton(int number) const
{
    return m_tools->findChild<QToolButton*>(QStringLiteral("Toolbar2(%1)").arg(number));
}

// --- Modes

void frmesquema::setEditMode(EditMode mode, int element)
{
    // m_connectors is tested because the member starts out null. For Nada nothing is cancelled
    // here, so callers that must drop a half-drawn connector, such as cancelAll(), do it
    // themselves.
    if (m_connectors && mode != EditMode::Nada)
        m_connectors->cancel(); // placing something ends a connector half drawn
    m_editMode = mode;
    m_elementNumber = element;
    // Ticks the one chosen element and releases the rest; in the Nada and Conexion modes all of
    // them end up released.
    for (int n = 1; n <= kElementButtons; ++n) {
        if (QToolButton* b = elementButton(n))
            b->setChecked(mode == EditMode::Elemento && n == element);
    }
    if (mode == EditMode::Nada) {
        // Setting the tool to its own number looks idle, but this is the step that puts the
        // numbered tool back where a PlaceTool was installed. Without it, clicks would go on
        // placing the last element.
        m_view->SetTool(m_view->Tool());
        return;
    }
    // Runs at each click and reads m_editMode and m_elementNumber then, not when the tool is
    // installed. The tool stays in place afterwards, so further clicks place further copies.
    auto place = [this](QPointF at) {
        errors::guarded(shown("FlpCAD1_Click"), [&](errors::Step& step) {
            step = 10;
            // Ahead of the choice below, so the help button's polyline also has a copy from before
            // it began.
            CopiaPaTras();
            step = 20;
            if (m_editMode == EditMode::Elemento) {
                // ElementoEnCoordenadas: the element's anchor a little up and left of the click.
                if (m_elementNumber == kHelpButton) {
                    // Only the tool changes: m_editMode stays at Elemento, so surfaceClicked()
                    // keeps the polyline's clicks away from the connectors.
                    m_view->SetTool(kToolPolyline);
                    return;
                }
                SymbolContext ctx{*m_drawing, m_fonts};
                // A click at (50, 40) anchors the element at (45, 35). The connection dot and the
                // text below use the click point itself.
                drawElement(ctx, m_elementNumber, at.x() - 5, at.y() - 5);
            } else if (m_elementNumber == kConnectionDot) {
                PuntoConexion(*m_drawing, at.x(), at.y());
            } else if (m_elementNumber == kInsertText) {
                SymbolContext ctx{*m_drawing, m_fonts};
                // Zero means there is no shape to select.
                const int text = Texto(ctx, at.x(), at.y());
                if (text)
                    m_drawing->SelectShape(text, false);
            }
        });
    };
    m_view->useTool(std::make_unique<PlaceTool>(*m_view, place));
    // Comes after useTool so that this cursor, not the cross of PlaceTool, is the last one set.
    // Conexion keeps the cross.
    if (mode == EditMode::Elemento)
        m_view->setCursor(placementCursor());
}

void frmesquema::elementClicked(int number)
{
    errors::guarded(logged("Toolbar1_ButtonClick"), [&](errors::Step& step) {
        step = 10;
        // The help button goes through here as well, so besides opening the panel it arms the next
        // click to start a polyline.
        setEditMode(EditMode::Elemento, number);
        step = 20;
        if (number == kHelpButton)
            m_helpPanel->show();
    });
}

void frmesquema::toolClicked(int number)
{
    errors::guarded(logged("Toolbar2_ButtonClick"), [&](errors::Step& step) {
        step = 10;
        // Ends any placing before the new command starts. The cases that place something or pick a
        // tool set their own mode or tool afterwards, so this must stay ahead of the switch.
        setEditMode(EditMode::Nada, 0);
        m_view->SetDefaultCursor();
        step = 20;
        switch (number) {
        case kStraightConnector:
            // The copy is taken before the connector starts, so undoing removes the whole
            // connector and not just its last stretch.
            CopiaPaTras();
            m_connectors->startStraight();
            break;
        case kAngledConnector:
            CopiaPaTras();
            m_connectors->startAngled();
            break;
        case kAlignVertical:
            CopiaPaTras();
            AlinearVertical(*m_drawing);
            break;
        case kAlignHorizontal:
            CopiaPaTras();
            AlinearHorizontal(*m_drawing);
            break;
        case kEqualHorizontal:
            CopiaPaTras();
            SeparacionHorizontal(*m_drawing);
            break;
        case kEqualVertical:
            CopiaPaTras();
            SeparacionVertical(*m_drawing);
            break;
        case kCableStub:
            CopiaPaTras();
            EscaparCable(*m_drawing);
            break;
        case kConnectionDot:
        case kInsertText:
            // One mode serves both buttons; the number kept in m_elementNumber tells the dot from
            // the text when the click comes.
            setEditMode(EditMode::Conexion, number);
            break;
        case kLargerFont:
            stepFont(+1);
            break;
        case kSmallerFont:
            stepFont(-1);
            break;
        case kTurnText:
            // The shape last selected may have been deleted since, so it is looked up before its
            // kind is read. The text turns 90 degrees about its own first point, which therefore
            // stays where it is.
            if (m_drawing->exists(m_lastSelected) && m_drawing->ShapeKind(m_lastSelected) == kText)
                m_drawing->Rotate(
                    m_lastSelected, 90, m_drawing->PointX(m_lastSelected, 0), m_drawing->PointY(m_lastSelected, 0));
            break;
        case kFreeLine:
            m_view->SetTool(kToolLine);
            break;
        case kSimpleSelection:
            m_view->SetTool(kToolSelect);
            break;
        case kMultipleSelection:
            m_view->SetTool(kToolMultipleSelect);
            break;
        case kTitleBlock:
            // Qt toggles the button before it emits clicked, so this reads the new state: pressed
            // now means the frame is to be drawn.
            if (frameButtonPressed())
                ActivarRecuadro();
            else
                QuitarRecuadro();
            break;
        default:
            break;
        }
        // Last, because it compares the menu entries with the tool the switch has left in the
        // view.
        untickOtherTools();
    });
}

void frmesquema::untickOtherTools()
{
    for (const ToolEntry& t : toolEntries()) {
        // Only unticks, never ticks. If panning is ticked and the palette then chooses the free
        // line, the panning entry loses its tick.
        if (t.tool != m_view->Tool())
            action(QString::fromLatin1(t.objectName))->setChecked(false);
    }
}

void frmesquema::stepFont(int delta)
{
    const int index = m_fonts.currentIndex() + delta;
    // At either end of the table the button does nothing: index 0 with delta -1 gives -1, and the
    // last index with +1 gives kCount.
    if (index < 0 || index >= FontTable::kCount)
        return;
    // Becomes the current font even when no shape is selected, so the buttons also work with
    // nothing to change.
    m_fonts.setCurrentIndex(index);
    if (m_drawing->exists(m_lastSelected))
        m_drawing->SetTextFont(m_lastSelected, m_fonts.handle(index));
}

void frmesquema::trackSelection(int, int number)
{
    // Stays set when the shape is later deleted, which is why its users ask exists() first.
    m_lastSelected = number;
}

// With EditMode "Nada" the clicks belong to the connectors; the tools that place something
// receive their clicks themselves.
void frmesquema::surfaceClicked(double x, double y)
{
    if (m_editMode != EditMode::Nada)
        return;
    errors::guarded(shown("FlpCAD1_Click"), [&](errors::Step& step) {
        step = 10;
        m_connectors->Click(x, y);
    });
}

void frmesquema::surfaceDoubleClicked()
{
    if (m_editMode != EditMode::Nada)
        return;
    errors::guarded(shown("FlpCAD1_DblClick"), [&](errors::Step& step) {
        step = 10;
        m_connectors->DblClick();
    });
}

// --- Menus

void frmesquema::trigger(const QString& name)
{
    // Zero means the entry is not an element. The tables are tried in turn and each match returns,
    // so the chain of names further down sees only what no table claimed.
    if (const int element = elementOfEntry(name)) {
        errors::guarded(logged("mnuElemento_Click"), [&](errors::Step& step) {
            step = 10;
            setEditMode(EditMode::Elemento, element);
        });
        return;
    }
    for (const ZoomEntry& z : zoomEntries()) {
        if (name == QLatin1String(z.objectName)) {
            zoomTo(name, z.factor);
            return;
        }
    }
    for (const GridSizeEntry& g : gridSizeEntries()) {
        if (name == QLatin1String(g.objectName)) {
            setGridSize(name, g.spacing);
            return;
        }
    }
    for (const ToolEntry& t : toolEntries()) {
        if (name != QLatin1String(t.objectName))
            continue;
        // Panning a second time puts the selection tool back. Qt has ticked or unticked the
        // entry already.
        if (t.tool == kToolPan && !action(name)->isChecked())
            applyTool(kToolSelect, QString());
        else
            applyTool(t.tool, name);
        return;
    }
    if (name == QLatin1String("mnuGuardarEsquema")) {
        mnuGuardarEsquema_Click();
    } else if (name == QLatin1String("mnuImprimirEsquema")) {
        errors::guarded(logged("mnuImprimirEsquema_Click"), [&](errors::Step& step) {
            step = 10;
            // The markers are shapes of the drawing like any other and would come out on paper.
            deleteMarkers();
            step = 20;
            PrintDrawing(*m_drawing);
        });
    } else if (name == QLatin1String("mnuGuardarPlantilla")) {
        saveTemplate();
    } else if (name == QLatin1String("mnuAbrirPlantilla")) {
        openTemplate();
    } else if (name == QLatin1String("mnuSalirEsquema")) {
        salir();
    } else if (name == QLatin1String("mnuConexionRecta") || name == QLatin1String("mnuConexionAngulo")) {
        errors::guarded(logged("mnuConexion_Click"), [&](errors::Step& step) {
            step = 10;
            // Gives the clicks back to the connectors; in any other mode surfaceClicked() would
            // drop them and the connector could not be drawn.
            setEditMode(EditMode::Nada, 0);
            if (name == QLatin1String("mnuConexionRecta"))
                m_connectors->startStraight();
            else
                m_connectors->startAngled();
        });
    } else if (name == QLatin1String("mnuPuntoConexion")) {
        setEditMode(EditMode::Conexion, kConnectionDot);
    } else if (name == QLatin1String("mnuAsistente")) {
        errors::guarded(logged("mnuAsistente_Click"), [&](errors::Step& step) {
            step = 10;
            // Works on this same window, and exec() holds this handler until the wizard is closed,
            // so the local object lives long enough.
            frmAsistenteBis wizard(*this);
            step = 20;
            wizard.exec();
        });
    } else if (name == QLatin1String("mnuDeshacer")) {
        errors::guarded(logged("mnuDeshacer_Click"), [&](errors::Step& step) {
            step = 10;
            Deshacer();
        });
    } else if (name == QLatin1String("mnuLimpiar")) {
        errors::guarded(logged("mnuLimpiar_Click"), [&](errors::Step& step) {
            step = 10;
            CopiaPaTras();
            step = 20;
            m_drawing->ClearLayer(kDrawingLayer);
            // Clearing the layer takes the title block with it, so its button is released too;
            // otherwise the next save would report a frame that is gone.
            setFrameButtonPressed(false);
        });
    } else if (name == QLatin1String("mnuVerEnlaces")) {
        m_drawing->setLinksShown(action(name)->isChecked());
    } else if (name == QLatin1String("mnuMostrarRejilla")) {
        setGridShown(!m_drawing->GridVisible());
    } else if (name == QLatin1String("mnuAjustarRejilla")) {
        errors::guarded(logged("mnuAjustarRejilla_Click"), [&](errors::Step& step) {
            step = 10;
            if (action(name)->isChecked()) {
                // The order matters: with the grid in mode 0, setGridShown() raises it to 2 and
                // the next line then sets 1. The other way round would only work by luck of the
                // mode being non-zero. Unticking sets mode 0 but leaves the grid visible.
                setGridShown(true);
                m_drawing->SetGridMode(1);
            } else {
                m_drawing->SetGridMode(0);
            }
        });
    }
}

void frmesquema::applyTool(int tool, const QString& tickedEntry)
{
    errors::guarded(logged("mnuHerramienta_Click"), [&](errors::Step& step) {
        step = 10;
        // Makes the tool entries exclusive: one is left ticked, or none when tickedEntry matches
        // no object name, as when panning is switched off.
        for (const ToolEntry& t : toolEntries())
            action(QString::fromLatin1(t.objectName))->setChecked(tickedEntry == QLatin1String(t.objectName));
        // Before SetTool, since this call puts the current tool back and would otherwise have
        // nothing to do with the new one.
        setEditMode(EditMode::Nada, 0);
        m_view->SetTool(tool);
    });
}

void frmesquema::zoomTo(const QString& entry, double f)
{
    errors::guarded(logged("mnuZoom_Click"), [&](errors::Step& step) {
        step = 10;
        for (const ZoomEntry& z : zoomEntries())
            action(QString::fromLatin1(z.objectName))->setChecked(entry == QLatin1String(z.objectName));
        step = 20;
        const Window& w = m_initialWindow;
        // Each zoom starts from the initial window, so factors do not pile up: choosing 2 twice
        // gives 2, not 4. A factor of 0 stops here and just shows that window.
        m_drawing->SetWindow(w.x1, w.y1, w.x2, w.y2);
        if (f != 0)
            m_drawing->ZoomBy(f);
    });
}

void frmesquema::setGridShown(bool shown)
{
    m_drawing->SetGridVisible(shown);
    // Mode 1 is kept, so showing the grid does not cancel snapping. Hiding it leaves the mode
    // alone.
    if (shown && m_drawing->GridMode() == 0)
        m_drawing->SetGridMode(2);
    updateGridCaption();
}

void frmesquema::updateGridCaption()
{
    // The caption names what the entry will do next, the opposite of the present state.
    action(QStringLiteral("mnuMostrarRejilla"))
        ->setText(m_drawing->GridVisible() ? QStringLiteral("&Ocultar Rejilla") : QStringLiteral("&Mostrar Rejilla"));
}

void frmesquema::setGridSize(const QString& entry, double spacing)
{
    errors::guarded(logged("mnuTamanoRejilla_Click"), [&](errors::Step& step) {
        step = 10;
        m_drawing->SetGrid(spacing, qRgb(0, 0, 255));
        setGridShown(true);
        for (const GridSizeEntry& g : gridSizeEntries())
            action(QString::fromLatin1(g.objectName))->setChecked(entry == QLatin1String(g.objectName));
    });
}

// --- Undo

void frmesquema::CopiaPaTras()
{
    errors::guarded(shown("CopiaPaTras"), [&](errors::Step& step) {
        step = 10;
        m_undo.take();
        step = 20;
        // Reached only once take() has returned, so a copy that failed does not enable the entry.
        action(QStringLiteral("mnuDeshacer"))->setEnabled(true);
    });
}

void frmesquema::Deshacer()
{
    // A single step: after a restore the entry stays disabled until the next CopiaPaTras().
    if (m_undo.restore())
        action(QStringLiteral("mnuDeshacer"))->setEnabled(false);
}

// --- The title block

bool frmesquema::frameButtonPressed() const
{
    return toolButton(kTitleBlock)->isChecked();
}

void frmesquema::setFrameButtonPressed(bool pressed)
{
    // setChecked() does not emit clicked, so toolClicked() is not run.
    toolButton(kTitleBlock)->setChecked(pressed);
}

void frmesquema::ActivarRecuadro()
{
    session::SharedState& state = session::shared();
    // The data is read in full before drawing starts, so a failed read leaves the drawing as it
    // was.
    const TitleBlockData data = titleBlockData(state.connection(), state.CurrentInstallationId);
    drawTitleBlock(*m_drawing, m_fonts, data);
}

void frmesquema::QuitarRecuadro()
{
    removeTitleBlock(*m_drawing);
}

// --- Markers, keys, Escape

// The blue marker circles, wherever they are; the user's selection stays as it was.
void frmesquema::deleteMarkers()
{
    for (int n : m_drawing->shapeNumbers()) {
        // exists() is asked for each number in case an earlier deletion in this loop has already
        // removed it.
        if (m_drawing->exists(n) && isMarker(*m_drawing, n))
            m_drawing->DeleteShape(n);
    }
}

void frmesquema::cancelAll()
{
    // The connector and the tool drop what they have half done before the selection tool replaces
    // them. untickOtherTools() has to follow SetTool because it reads the view's tool, and the
    // cursor goes last, once the placing mode that changed it is over.
    m_connectors->cancel();
    m_view->cancelTool();
    m_view->SetTool(kToolSelect);
    untickOtherTools();
    m_drawing->ClearSelection();
    deleteMarkers();
    setEditMode(EditMode::Nada, 0);
    m_view->SetDefaultCursor();
}

bool frmesquema::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees the drawing's keys first.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // With Num Lock on, the keypad's delete key arrives as a period or a comma, depending on
        // the keyboard layout. The modifier tells it from the same character on the main keys.
        const bool keypad = key->modifiers() & Qt::KeypadModifier;
        if (key->key() == Qt::Key_Escape) {
            cancelAll();
            // Stops the key here, so cancelAll() does not run a second time through
            // keyPressEvent().
            return true;
        }
        if ((key->key() == Qt::Key_Delete || (keypad && (key->key() == Qt::Key_Period || key->key() == Qt::Key_Comma)))
            && !m_drawing->Selection().isEmpty())
            CopiaPaTras(); // then the drawing deletes the selection
    }
    return QDialog::eventFilter(watched, event);
}

void frmesquema::keyPressEvent(QKeyEvent* event)
{
    // Reached when another widget of the window has the focus. QDialog's own handling of Escape
    // would call reject().
    if (event->key() == Qt::Key_Escape) {
        cancelAll(); // never closes the editor
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmesquema::reject()
{
    // Only "Salir" closes the editor.
    if (m_closing)
        QDialog::reject();
}

void frmesquema::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // The close request is refused first; salir() then asks its question and ends the dialog
    // itself.
    event->ignore();
    salir();
}

void frmesquema::salir()
{
    errors::guarded(logged("mnuSalirEsquema_Click"), [&](errors::Step& step) {
        step = 10;
        const platform::Answer answer = platform::showMessage(
            QStringLiteral("Antes de cerrar el diseñador de esquemas es conveniente guardar los cambios si no lo ha "
                           "hecho antes.\r\n\r\n¿Desea guardar los cambios?"),
            platform::Icon::Question, QStringLiteral("Salir"), platform::Buttons::YesNo, platform::Answer::Yes);
        step = 20;
        if (answer == platform::Answer::Yes)
            mnuGuardarEsquema_Click();
    });
    // Raised only around the reject below, so that a close event sent during it is accepted by
    // closeEvent() instead of asking again.
    m_closing = true;
    QDialog::reject();
    // Shown again, it asks again.
    m_closing = false;
}

// --- Files

void frmesquema::loadDrawing(const QString& path)
{
    // If this throws, nothing below has run: the undo copy, the fonts and the menu ticks still
    // belong to the old drawing.
    LoadDrawing(*m_drawing, path);
    // A drawing stored with an undo copy in it: the copy is not this session's.
    for (const auto& [number, layer] : std::map(m_drawing->content().layers)) {
        // The loop walks a copy of the layer map, because deleting a layer changes the drawing's
        // own map.
        if (number != kDrawingLayer)
            m_drawing->DeleteLayer(number);
    }
    // The copy held the previous drawing; restoring it now would mix that one into the file just
    // loaded.
    m_undo.forget();
    action(QStringLiteral("mnuDeshacer"))->setEnabled(false);
    m_fonts.registerOn(*m_drawing);
    // The grid is the file's: the entries say what it is.
    updateGridCaption();
    action(QStringLiteral("mnuAjustarRejilla"))->setChecked(m_drawing->GridMode() == 1);
    // An exact comparison: a file whose spacing is not in the table leaves all the size entries
    // unticked.
    for (const GridSizeEntry& g : gridSizeEntries())
        action(QString::fromLatin1(g.objectName))->setChecked(m_drawing->grid().spacing == g.spacing);
}

bool frmesquema::mnuGuardarEsquema_Click()
{
    return errors::guarded(shown("mnuGuardarEsquema_Click"), [&](errors::Step& step) {
        session::SharedState& state = session::shared();
        step = 10;
        try {
            deleteMarkers();
        } catch (const errors::AppError&) {
            // Left as they are: the markers only show where a connector would snap.
        }
        step = 20;
        // The drawing's flag and the menu tick are changed together, so that the entry keeps
        // telling what is shown.
        m_drawing->setLinksShown(false);
        action(QStringLiteral("mnuVerEnlaces"))->setChecked(false);
        step = 30;
        saveSchematic(state.connection(), state.applicationFolder, state.CurrentInstallationId, *m_drawing,
            frameButtonPressed());
        step = 40;
        // Emitted only after saveSchematic() has returned, so a listener can count on the stored
        // schematic.
        Q_EMIT saved();
    });
}

void frmesquema::saveTemplate()
{
    errors::guarded(logged("mnuGuardarPlantilla_Click"), [&](errors::Step& step) {
        step = 10;
        const std::optional<QString> typed = platform::services().prompt().ask(QStringLiteral("Nombre de la plantilla"),
            QStringLiteral("Introduzca el Nombre del Esquema, sin extensión."), QStringLiteral("Circuito"));
        // Cancelling gives no value, and a name of blanks alone is treated the same way: nothing
        // is written and no message appears.
        if (!typed || typed->trimmed().isEmpty())
            return;
        step = 20;
        const TemplateName name = templateFileName(*typed);
        if (!name.refusal.isEmpty()) {
            platform::showMessage(name.refusal, platform::Icon::Warning, QStringLiteral("Nombre de la plantilla"));
            return;
        }
        step = 30;
        const QString folder = templatesFolder(session::shared().applicationFolder);
        // mkpath creates missing parent folders too and also succeeds when the folder is already
        // there, so false means a real failure.
        if (!QDir().mkpath(folder))
            throw errors::AppError(errors::kFileError,
                QStringLiteral("No se ha podido crear la carpeta \"%1\".").arg(QDir::toNativeSeparators(folder)));
        m_drawing->setLinksShown(false);
        action(QStringLiteral("mnuVerEnlaces"))->setChecked(false);
        // Before templateCopy(), which would otherwise carry the markers into the file.
        deleteMarkers();
        SaveDrawing(*templateCopy(*m_drawing), QDir(folder).filePath(name.fileName));
        step = 40;
        platform::showMessage(QStringLiteral("Se ha almacenado el Esquema como Plantilla en la carpeta ")
                + QDir::toNativeSeparators(folder)
                + QStringLiteral("\r\n\r\nSi quiere usarlo, ejecute el menú Esquema_Abrir Plantilla"),
            platform::Icon::Information, QStringLiteral("Plantilla Guardada"));
    });
}

void frmesquema::openTemplate()
{
    errors::guarded(logged("mnuAbrirPlantilla_Click"), [&](errors::Step& step) {
        step = 10;
        platform::FileDialogRequest request;
        request.title = QStringLiteral("Abrir Plantilla");
        request.folder = templatesFolder(session::shared().applicationFolder);
        request.filter = QStringLiteral("Esquemas eléctricos (*.cad)");
        const std::optional<QString> path = platform::services().files().openFile(request);
        if (!path)
            return;
        step = 20;
        loadDrawing(*path);
        step = 30;
        // Templates are stored with the grid hidden, so it is turned on again here. This comes
        // after loadDrawing(), which takes the grid from the file, and it is skipped if loading
        // throws.
        setGridShown(true);
    });
}

} // namespace schematic
