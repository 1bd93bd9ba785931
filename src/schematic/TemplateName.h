#pragma once

#include <QString>

namespace schematic {

// The file a typed template name is saved as, in the templates folder: the name with ".cad"
// added unless it ends in ".cad" or ".CAD". A name is a file name only: one holding a
// folder separator, "..", a drive, a character no file name may hold (< > : " / \ | ? *
// and control characters), or ending in a dot or a blank, is refused with a Spanish reason
// and no file name.
struct TemplateName {
    QString fileName;
    QString refusal;
};
TemplateName templateFileName(const QString& typed);

} // namespace schematic
