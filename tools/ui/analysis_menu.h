#pragma once

#include "common/text_mark.h"

namespace korimet {

struct Addition;

namespace analysismenutexts {
// The toolbar's two analysis commands again, for the keyboard: Tab never reaches the toolbar.
inline constexpr const char* kRaceItem = KORIMET_TR("Korimet", "レース模擬(&R)...");
inline constexpr const char* kRaceItemName = "mnuRunRaceSimulation";
inline constexpr const char* kCompareItem = KORIMET_TR("Korimet", "データ比較(&C)...");
inline constexpr const char* kCompareItemName = "mnuRunCompare";
}  // namespace analysismenutexts

// Puts the race simulation and the comparison with a file into the additions' menu; the
// toolbar keeps its buttons as they are.
void attachAnalysisMenu(const Addition& addition);

}  // namespace korimet
