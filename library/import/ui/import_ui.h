#pragma once

namespace korimet {

struct Addition;

// ﾗﾝ > 取り込み... brings a folder of runs kept elsewhere into the library through the run
// store, with a progress bar that can stop it and a summary at the end; ﾗﾝ > 最後の取り込みを
// 元に戻す takes the last import back.
void attachImport(const Addition& addition);

}  // namespace korimet
