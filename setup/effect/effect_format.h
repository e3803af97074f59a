#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/wording.h"
#include "setup/effect/effect.h"

// The effect of a setting as the command-line tool and the window say it: a table in the
// reader's words and a JSON list, numbers the same in every language.
namespace korimet {

// Headings, then a row a value in the order given; columns line up at the edge, where the
// terminal's widths are known.
std::vector<std::vector<std::string>> effectTableRows(const std::vector<ValueEffect>& values,
                                                      const Wording& wording);
// The line under the table: what a difference and an interval are.
std::string effectFootnote(const Wording& wording, double level = kEffectLevel);

// A list of {value, runs, laps, typicalLap, difference, low, high, verdict}: seconds to the
// thousandth, null where there is none, the verdict's published name.
nlohmann::ordered_json effectJson(const std::vector<ValueEffect>& values);

}  // namespace korimet
