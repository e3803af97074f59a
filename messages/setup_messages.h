#pragma once

#include <string>

#include "common/wording.h"
#include "messages/language.h"
#include "setup/setup_file.h"

namespace korimet {

// What went wrong with a run's setup notes or the library's car names, in the reader's words or
// in one language. The path is put in as given (its bytes).
enum class SetupFileKind { Notes, CarNames };
std::string setupFileMessage(const SetupFileError& error, SetupFileKind kind,
                             const Wording& wording);
std::string setupFileMessage(const SetupFileError& error, SetupFileKind kind, Language language);

}  // namespace korimet
