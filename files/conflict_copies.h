#pragma once

#include <optional>
#include <string>
#include <string_view>

// The copies synchronising tools make when two computers wrote one name at once.
namespace korimet {

// The name a synchronising tool's conflict copy stands for, folder kept:
//   "d/143512-car07.sync-conflict-20261210-183012-ABCD123.krt"  -> "d/143512-car07.krt"
//   "d/143512-car07 (conflicted copy 2026-12-10).krt"           -> "d/143512-car07.krt"
//   "d/143512-car07 (Ann's conflicted copy 2026-12-10 183012).krt" -> "d/143512-car07.krt"
//   "d/143512-car07.krt.sync-conflict-….corrections"            -> "d/143512-car07.krt.corrections"
// None for any other name.
std::optional<std::string> conflictOriginal(std::string_view path);

}  // namespace korimet
