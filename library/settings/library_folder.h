#pragma once

#include <QString>
#include <string>

namespace korimet {

// The run library's folder: the settings store's Library/Folder when set (a team's shared
// folder, say), else "runs" in the user's data location. QtCore only, so the command-line
// tool uses the same rule.
QString libraryFolder();

// This installation's tag for the names of the runs it keeps (Library/MachineTag): made once
// at random and kept, so that two laptops sharing a library never write one name.
std::string machineTag();

}  // namespace korimet
