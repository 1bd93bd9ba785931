#include "EditorMenus.h"

#include "DrawingView.h"

#include <QRegularExpression>

namespace schematic {

using ui_common::item;
using ui_common::menu;
using ui_common::MenuEntry;
using ui_common::separator;
using ui_common::StartState;
using ui_common::tick;

namespace {

// The eight devices of the element menus, in menu order, with their horizontal element
// number (the vertical one follows it).
struct DeviceEntry {
    const char* caption;
    int horizontal;
};
constexpr DeviceEntry kDevices[] = {
    {"&Bobina", 1},
    {"&Contador", 3},
    {"Caja de &Fusibles", 5},
    {"&Reloj", 7},
    {"C&onmutador", 9},
    {"&Diferencial", 11},
    {"&Interruptor", 13},
    {"&Magnetotérmico", 15},
};

void elementEntries(std::vector<MenuEntry>& tree, const char* parent, const char* prefix, int offset)
{
    for (const DeviceEntry& d : kDevices) {
        const QString name = QStringLiteral("%1(%2)").arg(QString::fromLatin1(prefix)).arg(d.horizontal + offset);
        MenuEntry e = item(parent, "", QString::fromUtf8(d.caption));
        e.objectName = name;
        tree.push_back(e);
    }
}

std::vector<MenuEntry> build()
{
    std::vector<MenuEntry> tree{
        menu("", "mnuEsquemas", QStringLiteral("&Esquemas")),
        item("mnuEsquemas", "mnuGuardarEsquema", QStringLiteral("&Guardar")),
        item("mnuEsquemas", "mnuImprimirEsquema", QStringLiteral("&Imprimir")),
        menu("mnuEsquemas", "mnuPlantillas", QStringLiteral("&Plantillas")),
        item("mnuPlantillas", "mnuAbrirPlantilla", QStringLiteral("&Abrir Plantilla")),
        item("mnuPlantillas", "mnuGuardarPlantilla", QStringLiteral("&Guardar como Plantilla")),
        separator("mnuEsquemas", "mnuGuionEsquemas"),
        item("mnuEsquemas", "mnuSalirEsquema", QStringLiteral("&Salir")),
        menu("", "mnuHorizontales", QStringLiteral("Elementos &Horizontales")),
    };
    elementEntries(tree, "mnuHorizontales", "mnuHorizontal", 0);
    tree.push_back(menu("", "mnuVerticales", QStringLiteral("Elementos &Verticales")));
    elementEntries(tree, "mnuVerticales", "mnuVertical", 1);
    const std::vector<MenuEntry> rest{
        menu("", "mnuConexiones", QStringLiteral("&Conexiones")),
        item("mnuConexiones", "mnuConexionRecta", QStringLiteral("Conexión &Recta")),
        item("mnuConexiones", "mnuConexionAngulo", QStringLiteral("Conexión en &Ángulo")),
        item("mnuConexiones", "mnuPuntoConexion", QStringLiteral("&Punto de Conexión")),

        menu("", "mnuZoom", QStringLiteral("&Zoom")),
        tick("mnuZoom", "mnuZoom50", QStringLiteral("50%")),
        tick("mnuZoom", "mnuZoom75", QStringLiteral("75%")),
        tick("mnuZoom", "mnuZoomNormal", QStringLiteral("&Vista Normal"), true),
        tick("mnuZoom", "mnuZoom125", QStringLiteral("125%")),
        tick("mnuZoom", "mnuZoom150", QStringLiteral("150%")),
        tick("mnuZoom", "mnuZoom200", QStringLiteral("200%")),

        menu("", "mnuHerramientas", QStringLiteral("Herramien&tas")),
        item("mnuHerramientas", "mnuAsistente", QStringLiteral("&Asistente de Circuitos")),
        separator("mnuHerramientas", "mnuGuionHerramientas1"),
        tick("mnuHerramientas", "mnuHerramientaZoom", QStringLiteral("Herramienta &Zoom")),
        tick("mnuHerramientas", "mnuHerramientaDesplazamiento", QStringLiteral("Herramienta &Desplazamiento")),
        tick("mnuHerramientas", "mnuSeleccionNormal", QStringLiteral("&Selección Normal")),
        tick("mnuHerramientas", "mnuSeleccionMultiple", QStringLiteral("Selección &Múltiple")),
        separator("mnuHerramientas", "mnuGuionHerramientas2"),
        item("mnuHerramientas", "mnuDeshacer", QStringLiteral("Des&hacer última acción"), StartState::Off),

        menu("", "mnuVistas", QStringLiteral("V&istas")),
        item("mnuVistas", "mnuLimpiar", QStringLiteral("&Limpiar Pantalla")),
        tick("mnuVistas", "mnuVerEnlaces", QStringLiteral("&Ver Enlaces")),
        menu("mnuVistas", "mnuRejilla", QStringLiteral("&Rejilla")),
        // The grid is shown at start: the entry offers to hide it.
        item("mnuRejilla", "mnuMostrarRejilla", QStringLiteral("&Ocultar Rejilla")),
        tick("mnuRejilla", "mnuAjustarRejilla", QStringLiteral("&Ajustar a Rejilla")),
        menu("mnuRejilla", "mnuTamanoRejilla", QStringLiteral("&Tamaño Rejilla")),
        tick("mnuTamanoRejilla", "mnuRejilla5", QStringLiteral("5")),
        tick("mnuTamanoRejilla", "mnuRejilla10", QStringLiteral("10")),
        tick("mnuTamanoRejilla", "mnuRejilla15", QStringLiteral("15")),
        tick("mnuTamanoRejilla", "mnuRejilla20", QStringLiteral("20")),
    };
    tree.insert(tree.end(), rest.begin(), rest.end());
    return tree;
}

} // namespace

const std::vector<MenuEntry>& editorMenuTree()
{
    static const std::vector<MenuEntry> tree = build();
    return tree;
}

int elementOfEntry(const QString& objectName)
{
    static const QRegularExpression pattern(QStringLiteral("^mnu(Horizontal|Vertical)\\((\\d+)\\)$"));
    const QRegularExpressionMatch m = pattern.match(objectName);
    return m.hasMatch() ? m.captured(2).toInt() : 0;
}

const std::vector<ZoomEntry>& zoomEntries()
{
    static const std::vector<ZoomEntry> entries{{"mnuZoom50", -0.5}, {"mnuZoom75", -0.25}, {"mnuZoomNormal", 0},
        {"mnuZoom125", 0.25}, {"mnuZoom150", 0.5}, {"mnuZoom200", 0.8}};
    return entries;
}

const std::vector<ToolEntry>& toolEntries()
{
    static const std::vector<ToolEntry> entries{{"mnuHerramientaZoom", kToolZoom},
        {"mnuHerramientaDesplazamiento", kToolPan}, {"mnuSeleccionNormal", kToolSelect},
        {"mnuSeleccionMultiple", kToolMultipleSelect}};
    return entries;
}

const std::vector<GridSizeEntry>& gridSizeEntries()
{
    static const std::vector<GridSizeEntry> entries{
        {"mnuRejilla5", 1}, {"mnuRejilla10", 10}, {"mnuRejilla15", 15}, {"mnuRejilla20", 20}};
    return entries;
}

const std::vector<QString>& elementTooltips()
{
    static const std::vector<QString> tips{QStringLiteral("Bobina Horizontal"), QStringLiteral("Bobina Vertical"),
        QStringLiteral("Contador horizontal"), QStringLiteral("Contador Vertical"),
        QStringLiteral("Caja de Fusibles Horizontal"), QStringLiteral("Caja de Fusibles Vertical"),
        QStringLiteral("Reloj Horizontal"), QStringLiteral("Reloj Vertical"), QStringLiteral("Conmutadro Horizontal"),
        QStringLiteral("Conmutador Vertical"), QStringLiteral("Diferencial Horizontal"),
        QStringLiteral("Diferencial Vertical"), QStringLiteral("Interruptor Horizontal"),
        QStringLiteral("Interruptor Vertical"), QStringLiteral("Magnetotérmico Horizontal"),
        QStringLiteral("Magnetotérmico Vertical"), QStringLiteral("Tierra Horizontal"),
        QStringLiteral("Tierra Vertical"), QStringLiteral("Ayuda")};
    return tips;
}

const std::vector<QString>& toolTooltips()
{
    static const std::vector<QString> tips{QStringLiteral("Conector Recto"), QStringLiteral("Conector en ángulo"),
        QStringLiteral("Punto de Conexión"), QStringLiteral("Insertar Texto"),
        QStringLiteral("Aumentar el tamaño de la fuente"), QStringLiteral("Diminuir el tamaño de la fuente"),
        QStringLiteral("Girar el texto"), QStringLiteral("Línea recta"), QStringLiteral("Alineación Vertical"),
        QStringLiteral("Alineación Horizontal"), QStringLiteral("Selección simple"),
        QStringLiteral("Selección Múltiple"), QStringLiteral("Activar/Desactivar marco"),
        QStringLiteral("Igualar espacio horizontal"), QStringLiteral("Igualar espacio vertical"),
        QStringLiteral("Escapar cable")};
    return tips;
}

} // namespace schematic
