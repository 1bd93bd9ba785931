#pragma once

#include "records/Installation.h"

namespace storage {
class Connection;
}

// The installation the printed-document tests print: a metalwork shop in Galdakao with its
// holder, representative, installing company and installer, and (memoryInstallation) its
// technical memory with eight circuits on two pages of the installations table.
namespace testing_support {

// Stores the company and the installer and gives the installation to store.
records::Installation printedInstallation(storage::Connection& connection);

// The same with a complete technical memory.
records::Installation memoryInstallation(storage::Connection& connection);

} // namespace testing_support
