#pragma once

#include <QString>

// A database of the previous major version of the program (schema version 2: today's schema
// less what version 3 added), with a company, an installer and three installations, one
// with its technical memory, for the upgrade to be tried on a real file.
namespace testing_support {

// Builds it at `path` (replacing a file there), with the old column ForzarMemoriaKJ when
// `withOldColumn`.
void buildPreviousVersionDatabase(const QString& path, bool withOldColumn = true);

// The settings by which the previous version marked this machine ("Corvalia" 2.0.0).
void markPreviousVersionInstalled();

} // namespace testing_support
