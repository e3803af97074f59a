#pragma once

#include "common/text_mark.h"

namespace korimet {

struct Addition;

namespace portstarttexts {
inline constexpr const char* kMenuItem = KORIMET_TR("Korimet", "起動時に前回のポートを開く(&T)");
inline constexpr const char* kMenuItemName = "mnuOpenLastPortAtStart";
// Kept apart from the [Ports] devices and from the window's own [Settings].
inline constexpr const char* kEnabledKey = "PortAtStart/Enabled";
inline constexpr const char* kPortKey = "PortAtStart/Port";
}  // namespace portstarttexts

// The port remembered on request: while the additions' menu item is on, the port last opened
// is kept and opened again at the next start, as its menu item would open it. Off, the start
// opens no port, and no port is written anywhere.
void attachPortAtStart(const Addition& addition);

}  // namespace korimet
