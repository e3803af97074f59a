/*
 * Builds the text shown when a setup notes or car names file cannot be read or saved. The first
 * line is a heading with the file's path, chosen by the file kind and by whether the error counts
 * as saving. The next line holds the reason for the error code, with the key, the line number or
 * the version put in where the error carries them, and the system's reason goes last.
 */
#include "messages/setup_messages.h"

#include "messages/file_messages.h"
#include "messages/message_texts.h"
#include "messages/message_words.h"

namespace korimet {

namespace {

namespace t = messagetexts;

// Maps each code to its reason text; opening and reading share one text. None has no reason and
// gives null, which the caller turns into an empty reason.
const char* reasonOf(SetupFileErrorCode code) {
    using C = SetupFileErrorCode;
    switch (code) {
        case C::CannotOpen:
        case C::CannotRead:
            return t::kCorrectionsCannotRead;
        case C::NotAFile:
            return t::kCorrectionsNotAFile;
        case C::TooLarge:
            return t::kCorrectionsTooLarge;
        case C::NotSetup:
            return t::kNotSetup;
        case C::NotCarNames:
            return t::kNotCarNames;
        case C::LaterVersion:
            return t::kLaterVersion;
        case C::BadLine:
            return t::kBadLine;
        case C::NotText:
            return t::kNotText;
        case C::EmptyKey:
            return t::kEmptyKey;
        case C::RepeatedKey:
            return t::kRepeatedKey;
        case C::BadCar:
            return t::kBadCar;
        case C::CannotSave:
            return t::kCorrectionsCannotSave;
        case C::CannotRemove:
            return t::kCorrectionsCannotRemove;
        case C::NotReplaced:
            return t::kNotReplaced;
        case C::Busy:
            return t::kSetupBusy;
        case C::Changed:
            return t::kCorrectionsChanged;
        case C::None:
            break;
    }
    return nullptr;
}

}  // namespace

std::string setupFileMessage(const SetupFileError& error, SetupFileKind kind,
                             const Wording& wording) {
    using C = SetupFileErrorCode;
    const bool writing =
        error.code == C::CannotSave || error.code == C::CannotRemove ||
        error.code == C::NotReplaced || error.code == C::Busy || error.code == C::Changed ||
        (error.line == 0 && (error.code == C::EmptyKey || error.code == C::RepeatedKey));
    const char* head = kind == SetupFileKind::Notes
                           ? (writing ? t::kSetupSaveHead : t::kSetupUseHead)
                           : (writing ? t::kCarNamesSaveHead : t::kCarNamesUseHead);
    std::string text = sayWith(wording, head, {error.path}) + "\n";
    const char* reasonText = reasonOf(error.code);
    std::string reason = !reasonText ? std::string()
                         : error.code == C::RepeatedKey
                             ? sayWith(wording, reasonText, {error.detail})
                             : say(wording, reasonText);
    if (error.line > 0) reason = sayWith(wording, t::kOnLine, {reason, std::to_string(error.line)});
    if (error.code == C::LaterVersion && !error.detail.empty())
        reason = sayWith(wording, t::kOfVersion, {reason, error.detail});
    text += reason;
    if (error.systemError != 0) text += ": " + systemReason(error.systemError, wording);
    return text;
}

std::string setupFileMessage(const SetupFileError& error, SetupFileKind kind, Language language) {
    return setupFileMessage(error, kind, wordingFor(language));
}

}  // namespace korimet
