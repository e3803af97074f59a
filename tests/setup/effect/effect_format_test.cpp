/*
 * Checks how per-value comparison results are shown: as a JSON array of objects, and as a text
 * table in Japanese or English with a footnote. The shared season has one value for each verdict
 * and numbers that need rounding, so both outputs are checked against the same rows. Both round to
 * three decimals. A missing number becomes null in the JSON and "-" in the table.
 */
#include "setup/effect/effect_format.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "messages/message_words.h"
#include "setup/effect/effect_texts.h"

namespace korimet {
namespace {

using V = EffectVerdict;

// Missing numbers are std::nullopt: the reference has no difference or interval, and the value
// without laps has no typical lap either.
const std::vector<ValueEffect> kSeason{
    {"タイヤ A", 6, 112, 50.1234, std::nullopt, std::nullopt, std::nullopt, 3, V::Reference},
    {"タイヤ B", 5, 97, 49.80049, -0.31449, -0.5126, -0.1163, 3, V::Likely},
    {"タイヤ C", 2, 30, 50.2, 0.0004, -0.9, 0.9, 1, V::Noise},
    {"タイヤ D", 1, 14, 50.0, -0.05, std::nullopt, std::nullopt, 1, V::TooFewRuns},
    {"タイヤ E", 2, 25, 49.0, std::nullopt, std::nullopt, std::nullopt, 0, V::NotSameDay},
    {"タイヤ F", 0, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, V::NoLaps},
};

TEST(EffectFormat, JsonListsEveryValue) {
    const std::vector<std::string> expected{
        R"({"value":"タイヤ A","runs":6,"laps":112,"typicalLap":50.123,"difference":null,"low":null,"high":null,"verdict":"reference"})",
        R"({"value":"タイヤ B","runs":5,"laps":97,"typicalLap":49.8,"difference":-0.314,"low":-0.513,"high":-0.116,"verdict":"likely"})",
        R"({"value":"タイヤ C","runs":2,"laps":30,"typicalLap":50.2,"difference":0.0,"low":-0.9,"high":0.9,"verdict":"noise"})",
        R"({"value":"タイヤ D","runs":1,"laps":14,"typicalLap":50.0,"difference":-0.05,"low":null,"high":null,"verdict":"too-few-runs"})",
        R"({"value":"タイヤ E","runs":2,"laps":25,"typicalLap":49.0,"difference":null,"low":null,"high":null,"verdict":"not-same-day"})",
        R"({"value":"タイヤ F","runs":0,"laps":0,"typicalLap":null,"difference":null,"low":null,"high":null,"verdict":"no-laps"})",
    };
    // Numbers are rounded to three decimals before dumping, so 50.1234 gives 50.123, -0.5126 gives
    // -0.513 and 0.0004 gives 0.0. The eighth initializer field does not appear in the JSON.
    const auto list = effectJson(kSeason);
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list[i].dump(), expected[i]);
    }
    // An empty result is an empty array, not null.
    EXPECT_EQ(effectJson({}).dump(), "[]");
}

TEST(EffectFormat, VerdictNamesAreDistinct) {
    std::set<std::string_view> names;
    for (const auto v :
         {V::Reference, V::Likely, V::Noise, V::NotSameDay, V::TooFewRuns, V::NoLaps}) {
        names.insert(effectVerdictName(v));
    }
    // Six distinct names for six verdicts, so the JSON verdict strings never collide.
    EXPECT_EQ(names.size(), 6u);
}

TEST(EffectFormat, TableInEachLanguage) {
    struct Case {
        Language language;
        std::vector<std::string> headings;
        std::vector<std::string> verdicts;
        const char* footnotePart;
    };
    const std::vector<Case> cases{
        {Language::Japanese,
         {"設定値", "走行", "確定ラップ", "代表ラップ", "基準との差", "差の区間", "判定"},
         {"基準", "差あり", "誤差の範囲", "走行が少なく判定できません", "基準と同じ日の走行なし",
          "確定ラップなし"},
         "97.5 % の信頼区間"},
        {Language::English,
         {"value", "runs", "laps", "typical lap", "difference", "interval", "verdict"},
         {"reference", "likely", "noise", "too few runs to judge",
          "never run on a day of the reference", "no confirmed laps"},
         "intervals at 97.5 %"},
    };
    for (const auto& c : cases) {
        const auto wording = wordingFor(c.language);
        const auto rows = effectTableRows(kSeason, wording);
        // One heading row plus one row per value, kept in input order.
        ASSERT_EQ(rows.size(), kSeason.size() + 1);
        EXPECT_EQ(rows[0], c.headings);
        for (std::size_t i = 0; i < kSeason.size(); ++i) {
            ASSERT_EQ(rows[i + 1].size(), c.headings.size());
            EXPECT_EQ(rows[i + 1][0], kSeason[i].value);
            // The verdict is in column 6, and the expected verdicts follow kSeason's order.
            EXPECT_EQ(rows[i + 1][6], c.verdicts[i]) << i;
        }
        // Only the interval level is looked for in the footnote, not its full wording.
        EXPECT_NE(effectFootnote(wording).find(c.footnotePart), std::string::npos)
            << effectFootnote(wording);
    }
}

TEST(EffectFormat, NumbersInTheTable) {
    const auto rows = effectTableRows(kSeason, japaneseWording);
    // Columns 1 to 5 hold runs, laps, the typical lap to three places, a signed difference, and
    // the interval in brackets. The one-run value shows its difference but "-" for the interval,
    // and 0.0004 becomes "+0.000" with its sign kept.
    const std::vector<std::vector<std::string>> numbers{
        {"6", "112", "50.123", "-", "-"},
        {"5", "97", "49.800", "-0.314", "[-0.513, -0.116]"},
        {"2", "30", "50.200", "+0.000", "[-0.900, +0.900]"},
        {"1", "14", "50.000", "-0.050", "-"},
        {"2", "25", "49.000", "-", "-"},
        {"0", "0", "-", "-", "-"},
    };
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::vector<std::string> got(rows[i + 1].begin() + 1, rows[i + 1].begin() + 6);
        EXPECT_EQ(got, numbers[i]) << i;
    }
}

}  // namespace
}  // namespace korimet
