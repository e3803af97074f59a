#pragma once

#include "common/text_mark.h"

// The switches of the word for every download, in the additions' menu.
namespace korimet::notifytexts {

inline constexpr const char* kNotifyMenuItem = KORIMET_TR("Korimet", "受信を通知(&W)");
inline constexpr const char* kNotifyMenuItemName = "mnuNotifyDownloads";
inline constexpr const char* kSoundMenuItem = KORIMET_TR("Korimet", "通知音を鳴らす(&B)");
inline constexpr const char* kSoundMenuItemName = "mnuNotifySound";
inline constexpr const char* kNotifyKey = "Notify/Downloads";
inline constexpr const char* kSoundKey = "Notify/Sound";

}  // namespace korimet::notifytexts
