#pragma once

#include "common/FieldRules.h"

#include <QString>

#include <vector>

namespace records {

using common::FieldCheck;
using common::KeyFilter;

// Where a field sits on the installation window.
enum class FieldPlace {
    Holder, // tab 0, frame "Titular"
    Installer, // tab 0, frame "Instalador"
    Installation, // tab 0, frame "Características de la Instalación"
    Certificate, // tab 1
    Building, // tab 1, frame "Instalaciones comprendidas para edificios completos"
    Hidden, // a holder of a value that a list or an option fills
};

// One text field of the installation window: txtDatos(index).
struct FieldSpec {
    int index;
    QString label; // the caption beside it; empty for hidden holders
    QString column; // the Instalaciones column it is stored in; empty when not stored directly
    int limit; // maximum characters (0: none)
    KeyFilter filter = KeyFilter::Any;
    FieldCheck check = FieldCheck::None;
    FieldPlace place = FieldPlace::Hidden;
};

// Every txtDatos field of the first two tabs, in the order they are laid out.
const std::vector<FieldSpec>& installationFields();
const FieldSpec* findField(int index);

// The six location fields of the caption: Emplazamiento, Portal, Bis, Escalera, Piso, Puerta.
inline constexpr int kSiteFields[] = {12, 13, 14, 15, 16, 17};

} // namespace records
