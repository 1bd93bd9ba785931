/*
 * Keeps a tree of protections three levels deep and changes it only through checked operations.
 * Elements are addressed by paths of row positions, not by pointers, and one walk down the tree
 * resolves a path for reading, writing and counting. The operations on a level start from the
 * single selected element, answer with an outcome that carries a message when the user has to be
 * told something, and removal adjusts the selection so that it still names an existing element. A
 * final check tells whether the tree is complete, and a layout function turns it into coloured
 * boxes.
 */
#include "WizardModel.h"

#include <utility>

namespace schematic {

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::Message;

const QString kBreak = QStringLiteral("\r\n");

// "primer", "segundo", "tercer" for levels 1 to 3.
QString ordinal(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("primer");
    case 2:
        return QStringLiteral("segundo");
    default:
        return QStringLiteral("tercer");
    }
}

// At most `limit` characters, without splitting a character outside the basic plane.
QString cut(const QString& text, int limit)
{
    // Needs a limit of at least 1, because the character before the cut is read.
    if (text.size() <= limit)
        return text;
    int n = limit;
    // With limit 15, a high surrogate at index 14 would lose its other half at index 15, so only
    // 14 units are kept.
    if (text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

bool validLevel(int level)
{
    return level >= 1 && level <= 3;
}

bool validType(int type)
{
    return type == kBreakerElement || type == kResidualCurrentElement;
}

// The path stays empty: a refusal acts on no element.
WizardOutcome refused(Message message)
{
    return {false, std::move(message), {}};
}

// The path of the parent of an element (the empty path for a level-1 element).
ElementPath parentOf(const ElementPath& path)
{
    switch (path.level()) {
    case 2:
        return {path.level1};
    case 3:
        return {path.level1, path.level2};
    default:
        return {};
    }
}

// The path of the child `index` of a parent path.
ElementPath childOf(const ElementPath& parent, int index)
{
    // Meant for parents of level 0 to 2. From {0} and index 1 it makes {0, 1}.
    switch (parent.level()) {
    case 0:
        return {index};
    case 1:
        return {parent.level1, index};
    default:
        return {parent.level1, parent.level2, index};
    }
}

// Level must be 1 to 3, since whatever is not 1 or 2 reads the third position. This overload
// returns a reference so that remove can shift a position in place.
int& indexAt(ElementPath& path, int level)
{
    return level == 1 ? path.level1 : level == 2 ? path.level2 : path.level3;
}

int indexAt(const ElementPath& path, int level)
{
    return level == 1 ? path.level1 : level == 2 ? path.level2 : path.level3;
}

} // namespace

QString textSlotLabel(int slot)
{
    switch (slot) {
    case kCurrentSlot:
        return QStringLiteral("Intensidad");
    case kSectionSlot:
        return QStringLiteral("Sección");
    case kConduitSlot:
        return QStringLiteral("Canalización");
    case kDescriptionSlot:
        return QStringLiteral("Descripción");
    default:
        return {};
    }
}

// Positions must be filled from the left: {0, 1, -1} is level 2, while {0, -1, 2} and {-1, 2, -1}
// have a gap and give 0.
int ElementPath::level() const
{
    if (level1 < 0)
        return 0;
    if (level2 < 0)
        return level3 < 0 ? 1 : 0;
    return level3 < 0 ? 2 : 3;
}

// --- The messages

namespace wizard_messages {

namespace {
// A box with only OK, no icon, and the window's own title.
Message plain(const QString& text)
{
    return {text, Icon::None, QString()};
}
} // namespace

// The number in the text comes from the same constant that add checks, so the limit and its
// message change together.
Message level1Full()
{
    return plain(
        QStringLiteral("El número máximo de elementos en el primer nivel es de %1").arg(WizardModel::kMaxLevel1));
}

Message level2Full()
{
    return plain(QStringLiteral("No puede introducir más de %1 elementos colgando de cada elemento de nivel 1")
                     .arg(WizardModel::kMaxLevel2));
}

Message level3Full()
{
    return plain(QStringLiteral("No puede introducir más de %1 elementos colgando de cada elemento de nivel 2")
                     .arg(WizardModel::kMaxLevel3));
}

Message noLevel1ForAddition()
{
    return plain(
        QStringLiteral("Debe seleccionar un elemento del Nivel 1 antes de introducir elementos en el segundo nivel"));
}

Message noLevel2ForAddition()
{
    return plain(
        QStringLiteral("Debe seleccionar un elemento del Nivel 2 antes de introducir elementos en el tercer nivel"));
}

Message noSelectionForText(int level)
{
    return {QStringLiteral("Debe seleccionar un elemento de %1 nivel antes de modificar su texto").arg(ordinal(level)),
        Icon::Warning, QStringLiteral("Error")};
}

Message noSelectionForChange(int level)
{
    return {QStringLiteral("Debe seleccionar un elemento de %1 nivel antes de cambiar su tipo").arg(ordinal(level)),
        Icon::Warning, QStringLiteral("Error")};
}

// Level 2 has a warning of its own; levels 1 and 3 share the plain text.
Message noSelectionForRemoval(int level)
{
    if (level == 2)
        return {QStringLiteral("Antes de eliminar un elemento de segundo nivel, debe seleccionarlo."), Icon::Warning,
            QStringLiteral("Seleccione elemento")};
    return plain(QStringLiteral("Selecciona algo"));
}

// Level 3 has nothing below it, so its question leaves out the notice that the lower levels go
// too.
Message removalConfirmation(int level)
{
    const QString text = level == 3
        ? QStringLiteral("¿Está seguro de querer eliminar el elemento seleccionado?")
        : QStringLiteral("Si elimina el elemento seleccionado, se eliminarán además todos los niveles que cuelgan "
                         "de él.")
            + kBreak + kBreak + QStringLiteral("¿Desea eliminar el elemento seleccionado?");
    return {text, Icon::Warning, QStringLiteral("Comprobar eliminación"), Buttons::YesNo, Answer::No};
}

Message exitConfirmation()
{
    return {QStringLiteral("Si sale del Asistente sin generar el esquema,  perderá todos los datos introducidos.")
            + kBreak + kBreak + QStringLiteral("¿Desea salir sin generar el esquema?"),
        Icon::Question, QStringLiteral("Confirme acción"), Buttons::YesNo, Answer::No};
}

Message noElements()
{
    return {QStringLiteral("Debe introducir elementos en el esquema antes de crearlo."), Icon::Critical,
        QStringLiteral("Error")};
}

Message level1WithoutChildren()
{
    return {QStringLiteral("De cada elemento de primer nivel debe colgar al menos uno de segundo nivel antes de "
                           "crear el esquema."),
        Icon::Critical, QStringLiteral("Error")};
}

Message level2WithoutChildren()
{
    return {QStringLiteral("De cada elemento de segundo nivel debe colgar al menos uno de tercer nivel antes de "
                           "crear el esquema."),
        Icon::Critical, QStringLiteral("Error")};
}

} // namespace wizard_messages

// --- The tree

const WizardElement* WizardModel::element(const ElementPath& path) const
{
    // The cast lets both forms share one walk; mutableElement itself changes nothing, and the
    // result is const again.
    return const_cast<WizardModel*>(this)->mutableElement(path);
}

// The pointer holds only until a row on its path grows or shrinks, because elements lie by value
// in vectors.
WizardElement* WizardModel::mutableElement(const ElementPath& path)
{
    const int level = path.level();
    if (level == 0)
        return nullptr;
    std::vector<WizardElement>* row = &m_elements;
    WizardElement* e = nullptr;
    // For {1, 0} the first turn takes m_elements[1] and moves to its children, and the second
    // takes child 0. Positions down to the path's level cannot be negative, as level() has checked
    // them, so only the upper bound is tested.
    for (int l = 1; l <= level; ++l) {
        const int i = indexAt(path, l);
        if (i >= int(row->size()))
            return nullptr;
        e = &(*row)[size_t(i)];
        row = &e->children;
    }
    return e;
}

std::vector<WizardElement>* WizardModel::rowOf(const ElementPath& parent)
{
    // Level 0 covers both the empty path, which stands for the top row, and paths with a gap,
    // which have no row.
    if (parent.level() == 0)
        return parent.level1 < 0 && parent.level2 < 0 && parent.level3 < 0 ? &m_elements : nullptr;
    WizardElement* e = mutableElement(parent);
    return e ? &e->children : nullptr;
}

// Gives 0 for a path that names nothing as well as for an element without children.
int WizardModel::childCount(const ElementPath& path) const
{
    const std::vector<WizardElement>* row = const_cast<WizardModel*>(this)->rowOf(path);
    return row ? int(row->size()) : 0;
}

// A level outside 1 to 3 gives 0.
int WizardModel::countAtLevel(int level) const
{
    int n = 0;
    for (const WizardElement& e1 : m_elements) {
        if (level == 1)
            ++n;
        for (const WizardElement& e2 : e1.children) {
            if (level == 2)
                ++n;
            if (level == 3)
                n += int(e2.children.size());
        }
    }
    return n;
}

// --- Selection

bool WizardModel::select(const ElementPath& path)
{
    // An unknown path leaves the earlier selection in place. As additions go to the end of a row
    // and remove corrects the selection, a path accepted here keeps naming an element.
    if (!element(path))
        return false;
    m_selection = path;
    return true;
}

std::optional<ElementPath> WizardModel::selectedAt(int level) const
{
    if (m_selection && m_selection->level() == level)
        return m_selection;
    return std::nullopt;
}

// --- Adding

WizardOutcome WizardModel::PonNiv1(int type)
{
    return add(1, type);
}

WizardOutcome WizardModel::PonNivel2(int type)
{
    return add(2, type);
}

WizardOutcome WizardModel::PonNivel3(int type)
{
    return add(3, type);
}

WizardOutcome WizardModel::add(int level, int type)
{
    // A bad level or type comes back as not done and without a message, unlike the refusals that
    // follow.
    if (!validLevel(level) || !validType(type))
        return {};
    // The starting values are those of level 1, whose parent is the empty path; the other levels
    // replace all three.
    ElementPath parent;
    int limit = kMaxLevel1;
    Message full = wizard_messages::level1Full();
    if (level == 2) {
        const auto selected = selectedAt(1);
        if (!selected)
            return refused(wizard_messages::noLevel1ForAddition());
        parent = *selected;
        limit = kMaxLevel2;
        full = wizard_messages::level2Full();
    } else if (level == 3) {
        const auto selected = selectedAt(2);
        if (!selected)
            return refused(wizard_messages::noLevel2ForAddition());
        parent = *selected;
        limit = kMaxLevel3;
        full = wizard_messages::level3Full();
    }
    std::vector<WizardElement>* row = rowOf(parent);
    if (!row)
        return {};
    // The limit counts one row, not the whole tree: 3 elements with 4 children each allow 12 on
    // level 2, and with 12 under each of those, 144 on level 3.
    if (int(row->size()) >= limit)
        return refused(full);
    WizardElement e;
    e.type = type;
    row->push_back(std::move(e));
    // The row has already grown, so its last index is size - 1: a second child under {0} gets {0,
    // 1}.
    return {true, std::nullopt, childOf(parent, int(row->size()) - 1)};
}

// --- Texto, Cambiar, Eliminar

WizardOutcome WizardModel::textTarget(int level) const
{
    if (!validLevel(level))
        return {};
    const auto selected = selectedAt(level);
    if (!selected)
        return refused(wizard_messages::noSelectionForText(level));
    return {true, std::nullopt, *selected};
}

WizardOutcome WizardModel::Cambiar(int level)
{
    if (!validLevel(level))
        return {};
    const auto selected = selectedAt(level);
    if (!selected)
        return refused(wizard_messages::noSelectionForChange(level));
    // Not tested for null because the selection names an existing element. Texts and children stay
    // as they are when the type changes.
    WizardElement* e = mutableElement(*selected);
    e->type = e->type == kBreakerElement ? kResidualCurrentElement : kBreakerElement;
    return {true, std::nullopt, *selected};
}

// Removes nothing. The caller asks the question it returns and calls Eliminar after a yes;
// Eliminar looks up the selection afresh.
WizardOutcome WizardModel::removalCheck(int level) const
{
    if (!validLevel(level))
        return {};
    const auto selected = selectedAt(level);
    if (!selected)
        return refused(wizard_messages::noSelectionForRemoval(level));
    return {true, wizard_messages::removalConfirmation(level), *selected};
}

WizardOutcome WizardModel::Eliminar(int level)
{
    if (!validLevel(level))
        return {};
    const auto selected = selectedAt(level);
    if (!selected)
        return refused(wizard_messages::noSelectionForRemoval(level));
    const ElementPath path = *selected;
    // This path is the selected one, so remove also clears the selection.
    remove(path);
    return {true, std::nullopt, path};
}

bool WizardModel::remove(const ElementPath& path)
{
    if (!element(path))
        return false;
    const int level = path.level();
    // Neither pointer test nor range test is needed from here on: the element was found, so its
    // parent's row exists and holds the index.
    std::vector<WizardElement>* row = rowOf(parentOf(path));
    const int index = indexAt(path, level);
    row->erase(row->begin() + index);

    // The selection follows its element: gone with the subtree, one place forward when it
    // lies under a later sibling.
    if (m_selection && m_selection->level() >= level) {
        // Removing {0} while {2, 1} is selected gives {1, 1}. Removing {0, 1} leaves a selected
        // {1, 2} alone, since its parent differs.
        ElementPath s = *m_selection;
        bool sameParent = true;
        // Compares the positions above the removed level. For level 1 the loop does not run, as
        // the whole top row shares one parent.
        for (int l = 1; l < level; ++l)
            sameParent = sameParent && indexAt(std::as_const(s), l) == indexAt(path, l);
        if (sameParent) {
            int& i = indexAt(s, level);
            if (i == index)
                m_selection.reset();
            else if (i > index) {
                // i refers into s, so this changes the copy, which is then stored as the
                // selection.
                --i;
                m_selection = s;
            }
        }
    }
    return true;
}

// --- Texts

bool WizardModel::setText(const ElementPath& path, int slot, const QString& text)
{
    WizardElement* e = mutableElement(path);
    // The description slot is refused for levels 1 and 2, so it stays empty there.
    if (!e || slot < 0 || slot >= kTextSlots || (slot == kDescriptionSlot && path.level() != 3))
        return false;
    e->texts[size_t(slot)] = cut(text, kMaxElementTextLength);
    return true;
}

// An unknown path or slot reads as an empty text, the same as a text never filled in.
QString WizardModel::text(const ElementPath& path, int slot) const
{
    const WizardElement* e = element(path);
    if (!e || slot < 0 || slot >= kTextSlots)
        return {};
    return e->texts[size_t(slot)];
}

bool WizardModel::acceptTexts(
    const ElementPath& path, const std::array<QString, kTextSlots>& fields, bool showTextDialog)
{
    // Tested first so that an unknown path leaves the dialog setting untouched too.
    if (!element(path))
        return false;
    // For levels 1 and 2 the fourth field is ignored. With path and slots settled here, setText
    // cannot refuse and its result is not looked at.
    const int slots = path.level() == 3 ? kTextSlots : kTextSlots - 1;
    for (int slot = 0; slot < slots; ++slot)
        setText(path, slot, fields[size_t(slot)]);
    m_showTextDialog = showTextDialog;
    return true;
}

void WizardModel::setSurgeCurrent(const QString& current)
{
    m_surge.current = cut(current, kMaxSurgeCurrentLength);
}

// --- The check

std::optional<platform::Message> WizardModel::Comprobar() const
{
    if (m_elements.empty())
        return wizard_messages::noElements();
    // The whole of level 1 is checked before level 2. If the first element has a childless level-2
    // element and the second has no children at all, the message is the level-1 one.
    for (const WizardElement& e1 : m_elements) {
        if (e1.children.empty())
            return wizard_messages::level1WithoutChildren();
    }
    for (const WizardElement& e1 : m_elements) {
        for (const WizardElement& e2 : e1.children) {
            if (e2.children.empty())
                return wizard_messages::level2WithoutChildren();
        }
    }
    return std::nullopt;
}

// Assigning a new model also resets the surge protection and the preview flag, and will cover
// fields added later.
void WizardModel::clear()
{
    *this = WizardModel();
}

// --- The tree view

QColor selectedBoxColour(int level)
{
    switch (level) {
    case 1:
        return QColor(125, 125, 125);
    case 2:
        return QColor(155, 155, 155);
    default:
        return QColor(200, 200, 200);
    }
}

// Three passes, one per level, give the order of the boxes. Each level's slots are computed from
// its parent's slot, not from the narrowed box, so children line up with the slot's left edge.
std::vector<ElementBox> Redistribuir(const WizardModel& model, double width)
{
    std::vector<ElementBox> boxes;
    const auto& level1 = model.elements();
    if (level1.empty())
        return boxes;
    auto box = [&](const ElementPath& path, const WizardElement& e, double left, double slot) {
        const int level = path.level();
        // Whole paths are compared, so at most one box is coloured and the ancestors of the
        // selected element stay white.
        const bool selected = model.selection() && *model.selection() == path;
        boxes.push_back({path, QRectF(left, kLevelBoxTops[size_t(level - 1)], slot - 40, kLevelBoxHeight), e.type,
            selected ? selectedBoxColour(level) : QColor(Qt::white)});
    };
    // The empty tree has already returned, so the divisor is at least 1. With width 11800 and two
    // elements, d is 5800: boxes start at 0 and 5800 and are 5760 wide.
    const double d = (width - 200) / double(level1.size());
    for (size_t k = 0; k < level1.size(); ++k)
        box({int(k)}, level1[k], double(k) * d, d);
    for (size_t k = 0; k < level1.size(); ++k) {
        const auto& level2 = level1[k].children;
        if (level2.empty())
            continue;
        // Four children under the second of those elements get slots of 1450; the third starts at
        // 5800 + 2 * 1450 = 8700 and is 1410 wide.
        const double r = d / double(level2.size());
        for (size_t h = 0; h < level2.size(); ++h)
            box({int(k), int(h)}, level2[h], double(k) * d + double(h) * r, r);
    }
    for (size_t k = 0; k < level1.size(); ++k) {
        const auto& level2 = level1[k].children;
        if (level2.empty())
            continue;
        const double r = d / double(level2.size());
        for (size_t h = 0; h < level2.size(); ++h) {
            const auto& level3 = level2[h].children;
            if (level3.empty())
                continue;
            const double parentLeft = double(k) * d + double(h) * r;
            // Five children under that third one get slots of 290, the last starting at 9860. In a
            // full tree at width 11800 a slot is about 80.6, which leaves a box about 40.6 wide.
            const double slot = r / double(level3.size());
            for (size_t i = 0; i < level3.size(); ++i)
                box({int(k), int(h), int(i)}, level3[i], parentLeft + double(i) * slot, slot);
        }
    }
    return boxes;
}

} // namespace schematic
