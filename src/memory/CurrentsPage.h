#pragma once

#include <QByteArray>

// The table of maximum admissible currents as a page to read (TablaIntensidades.htm of the
// application folder), made from the same table the calculators use, so that the two
// always agree.
namespace memory {

// The page, UTF-8: its title, the regulation's reference, the installation methods with
// the column of each arrangement, and the currents by section and column.
QByteArray admissibleCurrentsPage();

inline constexpr auto kCurrentsPageFileName = "TablaIntensidades.htm";

} // namespace memory
