#pragma once

#include <string>

#include "common/wording.h"
#include "messages/language.h"
#include "notify/download_news.h"

namespace korimet::notify {

// What a notification says: a short title and a line under it.
struct NewsWords {
    std::string title;
    std::string body;
};

// The news in the reader's words: the window's translation, or one of the command-line tool's
// two languages (newsWordingFor). Lap times under a minute as "7.12".
NewsWords wordsFor(const DownloadNews& news, const Wording& wording);

// The title and the body as one line, for a terminal.
std::string oneLine(const NewsWords& words);

// The Japanese as written, or the English kept here.
Wording newsWordingFor(Language language);

// Every marked text of notify_texts.h, for checking that each has its English.
const char* const* markedTexts(std::size_t& count);

}  // namespace korimet::notify
