/*
 * Binds the sheet options to a `SheetRequest`, checks the combinations CLI11 cannot, and turns a
 * request back into argument words. After `addSheetOptions` fills a request, `sheetRequestProblem`
 * returns the first problem it finds as a message in the run's language, or an empty string.
 * `sheetArguments` writes words that, read again through `addSheetOptions`, give back the same
 * request.
 */
#include "commandline/sheet_options.h"

#include "commandline/parse_problem.h"
#include "sheet/day_sheet.h"

namespace korimet::cli {

void addSheetOptions(CLI::App& app, SheetRequest& into, const Texts& texts) {
    // Required unless a day is asked for: sheetRequestProblem says which is missing.
    app.add_option("FILE.krt", into.file, texts(Text::SheetFile));
    app.add_option("--pdf", into.pdf, texts(Text::SheetPdf))->type_name("FILE.pdf");
    app.add_option("--png", into.png, texts(Text::SheetPng))->type_name("FILE.png");
    // The range is in the description; the help shows the value's name alone.
    app.add_option("--width", into.width, texts(Text::SheetWidth))
        ->type_name("PX")
        ->check(wholeNumberIn(kMinPictureWidth, kMaxPictureWidth, texts));
    app.add_option("--compare", into.compare, texts(Text::SheetCompare))->type_name("FILE.krt");
    app.add_option("--day", into.day, texts(Text::SheetDay))->type_name("YYYY-MM-DD");
    app.add_option("--car", into.car, texts(Text::SheetDayCar))
        ->type_name("N")
        ->check(wholeNumberIn(0, 255, texts));
    app.add_option("--library", into.library, texts(Text::SheetDayLibrary))->type_name("DIR");
}

std::string sheetRequestProblem(const SheetRequest& request, const Texts& texts) {
    if (!request.day.empty()) {
        if (!request.file.empty()) return texts(Text::SheetFileOrDay);
        if (!parseSheetDay(request.day)) return texts.with(Text::SheetNotADay, {request.day});
        // The three are checked in this order and only the first one given is named: with both
        // --png and --width, the message names --png.
        for (const auto& [given, option] : {std::pair{!request.png.empty(), "--png"},
                                            {request.width != 0, "--width"},
                                            {!request.compare.empty(), "--compare"}}) {
            if (given) return texts.with(Text::SheetNotWithDay, {option});
        }
        if (request.pdf.empty()) return texts.with(Text::MissingArgument, {"--pdf"});
        // A library given as an empty value (--library=) is refused, while no --library at all
        // leaves the optional empty and passes.
        if (request.library && request.library->empty())
            return texts.with(Text::OptionNeedsValue, {"--library"});
        return {};
    }
    // Without a day, --car and --library are reported before a missing run file is.
    if (request.car) return texts.with(Text::SheetOnlyWithDay, {"--car"});
    if (request.library) return texts.with(Text::SheetOnlyWithDay, {"--library"});
    if (request.file.empty()) return texts.with(Text::MissingArgument, {"FILE.krt"});
    if (request.pdf.empty() && request.png.empty())
        return texts.with(Text::MissingArgument, {"--pdf / --png"});
    // A width with only --pdf is refused, since the width is only checked alongside a picture.
    if (request.width != 0 && request.png.empty())
        return texts.with(Text::MissingArgument, {"--png"});
    // Only both outputs on "-" are refused; one of them on standard output is allowed.
    if (request.pdf == "-" && request.png == "-") return texts(Text::OneStandardOutput);
    return {};
}

std::vector<std::string> sheetArguments(const SheetRequest& request) {
    std::vector<std::string> words;
    // Joined by "=", a value that starts with "-" is not taken for an option.
    auto add = [&words](const char* option, const std::string& value) {
        if (!value.empty()) words.push_back(std::string(option) + "=" + value);
    };
    add("--pdf", request.pdf);
    add("--png", request.png);
    add("--compare", request.compare);
    // A width of 0 stays off the line, so the reader again sees it as not given.
    if (request.width != 0) add("--width", std::to_string(request.width));
    add("--day", request.day);
    if (request.car) add("--car", std::to_string(*request.car));
    // Pushed even when empty, unlike `add`, so an empty library still comes back as given.
    if (request.library) words.push_back("--library=" + *request.library);
    // After "--" the run's name is never an option either.
    if (!request.file.empty()) {
        words.emplace_back("--");
        words.push_back(request.file);
    }
    return words;
}

}  // namespace korimet::cli
