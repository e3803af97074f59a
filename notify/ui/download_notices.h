#pragma once

#include <QDBusConnection>

#include "notify/ui/desktop_notices.h"

namespace korimet {

struct Addition;

// A word for every download: a run the library kept (car, laps, best, a new personal best or
// the laps to check) and a frame dropped on a bad checksum, as a desktop notification with an
// optional short sound. Two switches in the additions' menu, kept in the settings: the words
// (on at first) and the sound (off at first). The window and its status bar say nothing new.
void attachDownloadNotices(const Addition& addition);

// The same on `bus`, with `fallback` for what no notification service takes.
void attachDownloadNotices(const Addition& addition, QDBusConnection bus, NoticeFallback fallback);

}  // namespace korimet
