#pragma once

#include "schematic/WizardModel.h"

#include <QString>

#include <vector>

namespace testing_support {

// A wizard tree of breakers: counts[i][j] circuits under level-2 element j of level-1
// element i. Every element's slot 0 names it ("1", "1.2", "1.2.3", counting from 1). No
// element is left selected.
inline schematic::WizardModel wizardTree(const std::vector<std::vector<int>>& counts)
{
    using namespace schematic;
    WizardModel m;
    for (size_t i = 0; i < counts.size(); ++i) {
        const ElementPath p1 = m.PonNiv1(kBreakerElement).path;
        m.setText(p1, kCurrentSlot, QString::number(i + 1));
        for (size_t j = 0; j < counts[i].size(); ++j) {
            m.select(p1);
            const ElementPath p2 = m.PonNivel2(kBreakerElement).path;
            m.setText(p2, kCurrentSlot, QStringLiteral("%1.%2").arg(i + 1).arg(j + 1));
            for (int k = 0; k < counts[i][j]; ++k) {
                m.select(p2);
                const ElementPath p3 = m.PonNivel3(kBreakerElement).path;
                m.setText(p3, kCurrentSlot, QStringLiteral("%1.%2.%3").arg(i + 1).arg(j + 1).arg(k + 1));
            }
        }
    }
    m.clearSelection();
    return m;
}

// A dwelling's board: the general breaker (IGA), one residual-current device and five
// circuits with their texts.
inline schematic::WizardModel dwellingTree()
{
    using namespace schematic;
    WizardModel m;
    const ElementPath iga = m.PonNiv1(kBreakerElement).path;
    m.acceptTexts(iga, {"40 A", "10", "32", ""}, true);
    m.select(iga);
    const ElementPath rcd = m.PonNivel2(kResidualCurrentElement).path;
    m.acceptTexts(rcd, {"40 A 30 mA", "10", "32", ""}, true);
    struct Circuit {
        const char* current;
        const char* section;
        const char* conduit;
        const char* description;
    };
    const Circuit circuits[] = {
        {"10 A", "1,5", "16", "Alumbrado"},
        {"16 A", "2,5", "20", "Tomas corriente"},
        {"25 A", "6", "25", "Cocina y horno"},
        {"20 A", "4", "20", "Lavadora"},
        {"16 A", "2,5", "20", "Baño y cocina"},
    };
    for (const Circuit& c : circuits) {
        m.select(rcd);
        const ElementPath p = m.PonNivel3(kBreakerElement).path;
        m.acceptTexts(p, {c.current, c.section, c.conduit, c.description}, true);
    }
    m.clearSelection();
    return m;
}

} // namespace testing_support
