/*
 * Drives FrameReceiver one byte at a time with frames built by encodeFrame and checks what it
 * decodes. The cases are a good frame's fields, any pause between bytes, back-to-back frames,
 * noise and an extra header byte, checksum failures and the drop counter, and reset after a cut
 * frame. The mapping of model codes, lap times, counts and versions is checked too. feed keeps one
 * receiver's state across calls, while feedFresh starts from a new one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "device/frame_encoder.h"
#include "device/frame_receiver.h"

namespace korimet {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Twelve laps with distinct times, lap k being 6000 + 37k centiseconds. For example, k = 11 gives
// 6407, read back as 64.07 s, and the target 6100 reads as 61.0 s.
FrameFields sampleFields() {
    FrameFields f;
    f.modelCode = 2;
    f.firmwareVersion = 12;
    f.carId = 7;
    f.lapCount = 12;
    f.targetCentiseconds = 6100;
    f.extraValue1 = 3;
    f.extraValue2 = 250;
    f.raceMinutes = 17;
    f.extraByte = 9;
    for (int k = 0; k < 12; ++k)
        f.lapCentiseconds[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(6000 + 37 * k);
    return f;
}

// Copies encodeFrame's result into a vector so frames can be joined, cut and altered.
Bytes bytesOf(const FrameFields& f) {
    const auto frame = encodeFrame(f);
    return Bytes(frame.begin(), frame.end());
}

// Feeds the bytes in the given chunk sizes (the rest in one piece) and collects frames.
std::vector<DecodedFrame> feed(FrameReceiver& r, const Bytes& bytes) {
    std::vector<DecodedFrame> frames;
    for (std::uint8_t b : bytes) {
        // feedByte yields a frame only on the byte that completes one, so at most one frame is
        // collected per byte.
        if (auto f = r.feedByte(b)) frames.push_back(*f);
    }
    return frames;
}

std::vector<DecodedFrame> feedFresh(const Bytes& bytes) {
    FrameReceiver r;
    return feed(r, bytes);
}

TEST(FrameReceiver, DecodesEveryFieldOfAGoodFrame) {
    const auto frames = feedFresh(bytesOf(sampleFields()));
    ASSERT_EQ(frames.size(), 1u);
    const DecodedFrame& f = frames[0];
    EXPECT_EQ(f.modelCaption, std::optional<std::string>("Quintrel"));
    EXPECT_EQ(f.versionText, "Ver1.2");
    EXPECT_EQ(f.data.carId, 7);
    EXPECT_EQ(f.data.lapCount, 12);
    EXPECT_DOUBLE_EQ(f.data.targetTime, 61.0);
    EXPECT_EQ(f.data.extraValue1, 3.0);
    EXPECT_EQ(f.data.extraValue2, 250.0);
    EXPECT_EQ(f.data.raceMinutes, 17);
    EXPECT_EQ(f.data.extraByte, 9);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(f.data.laps[static_cast<std::size_t>(k)], (6000 + 37 * k) / 100.0);
    for (int k = 12; k < 60; ++k) EXPECT_EQ(f.data.laps[static_cast<std::size_t>(k)], 0.0);
}

TEST(FrameReceiver, AnySplitOfTheInputGivesTheSameFrame) {
    const Bytes frame = bytesOf(sampleFields());
    const DecodedFrame whole = feedFresh(frame).at(0);
    // The receiver sees one byte at a time, so a split is a pause between bytes: check
    // that state carries across a fresh interruption at every position.
    for (std::size_t cut = 0; cut < frame.size(); ++cut) {
        // cut 0 feeds nothing first, and the last cut holds back only the final byte. Every cut
        // must leave the first part without a frame and the second with exactly one.
        FrameReceiver r;
        auto first = feed(r, Bytes(frame.begin(), frame.begin() + static_cast<long>(cut)));
        auto second = feed(r, Bytes(frame.begin() + static_cast<long>(cut), frame.end()));
        ASSERT_TRUE(first.empty()) << cut;
        ASSERT_EQ(second.size(), 1u) << cut;
        EXPECT_EQ(second[0].data, whole.data) << cut;
    }
}

TEST(FrameReceiver, TwoFramesInOneReadDecodeInOrder) {
    FrameFields a = sampleFields();
    FrameFields b = sampleFields();
    b.carId = 99;
    b.lapCount = 3;
    Bytes bytes = bytesOf(a);
    const Bytes second = bytesOf(b);
    bytes.insert(bytes.end(), second.begin(), second.end());
    const auto frames = feedFresh(bytes);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].data.carId, 7);
    EXPECT_EQ(frames[1].data.carId, 99);
    EXPECT_EQ(frames[1].data.lapCount, 3);
}

TEST(FrameReceiver, NoiseAndBrokenHeadersAreSkipped) {
    const Bytes frame = bytesOf(sampleFields());
    Bytes bytes = {0x00, 0x12, 0xFF, 0xFF, 0x00};  // a broken header, then the real one
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    // The two 0xFF bytes followed by 0x00 must not leave a partial header that swallows the start
    // of the real frame.
    const auto frames = feedFresh(bytes);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].data.carId, 7);
}

TEST(FrameReceiver, ExtraLeadingHeaderByteShiftsTheBody) {
    const Bytes frame = bytesOf(sampleFields());
    Bytes shifted = {0xFF};
    shifted.insert(shifted.end(), frame.begin(), frame.end());
    // The fourth 0xFF is body position 0; the sender's body position 129 is compared as the
    // checksum, which here does not match, so nothing decodes...
    FrameReceiver r;
    EXPECT_TRUE(feed(r, shifted).empty());

    // ...unless that byte happens to equal the running sum: then it decodes as model 255.
    FrameFields f = sampleFields();
    Bytes trial;
    // Tries each extraByte from 0 to 255, working out the sum the way the receiver sees the
    // shifted frame. That is 0xFF plus the sender's bytes at indices 3 to 131, taken mod 256 and
    // compared with the sender's byte at index 132. The first value that matches is kept.
    for (int extra = 0; extra < 256; ++extra) {
        f.extraByte = static_cast<std::uint8_t>(extra);
        const Bytes body = bytesOf(f);
        unsigned sum = 0xFF;  // the extra header byte is body position 0
        for (int i = 3; i < 3 + 129; ++i) sum += body[static_cast<std::size_t>(i)];
        if (sum % 256 == body[3 + 129]) {
            trial = {0xFF};
            trial.insert(trial.end(), body.begin(), body.end());
            break;
        }
    }
    ASSERT_FALSE(trial.empty());
    const auto frames = feedFresh(trial);
    ASSERT_EQ(frames.size(), 1u);
    // The extra 0xFF sits at body position 0, which is read as the model code.
    EXPECT_EQ(frames[0].modelCode, 255);
    EXPECT_EQ(frames[0].modelCaption, std::optional<std::string>("Marrix"));
}

TEST(FrameReceiver, BadChecksumDropsTheFrameAndResumesAfterIt) {
    Bytes bad = bytesOf(sampleFields());
    // The last byte is the checksum; the uint8_t cast wraps 255 + 1 to 0, so the byte always
    // changes.
    bad.back() = static_cast<std::uint8_t>(bad.back() + 1);
    FrameReceiver r;
    EXPECT_TRUE(feed(r, bad).empty());
    // After a dropped frame the receiver waits for a fresh header, so the good frame that follows
    // decodes and adds no drop.
    EXPECT_EQ(r.headerCount(), 0);
    EXPECT_EQ(r.writeIndex(), 0);
    EXPECT_EQ(r.droppedFrames(), 1u);
    EXPECT_EQ(feed(r, bytesOf(sampleFields())).size(), 1u);
    EXPECT_EQ(r.droppedFrames(), 1u);
}

// Only a whole frame with a wrong sum counts as dropped: noise, a header cut short or a frame
// still arriving is nothing to tell the sender about.
TEST(FrameReceiver, OnlyABadChecksumCountsAsADroppedFrame) {
    const Bytes good = bytesOf(sampleFields());
    Bytes bad = good;
    bad.back() = static_cast<std::uint8_t>(bad.back() ^ 0x5A);
    const struct {
        const char* what;
        Bytes bytes;
        std::uint64_t dropped;
    } cases[] = {
        {"noise", {0x00, 0x12, 0xFF, 0xFF, 0x01}, 0},
        {"half a frame", Bytes(good.begin(), good.begin() + 70), 0},
        {"a good frame", good, 0},
        {"a bad frame", bad, 1},
        {"two bad frames around a good one",
         [&] {
             Bytes all = bad;
             all.insert(all.end(), good.begin(), good.end());
             all.insert(all.end(), bad.begin(), bad.end());
             return all;
         }(),
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameReceiver r;
        // The decoded frames are ignored and only the counter is checked.
        feed(r, c.bytes);
        EXPECT_EQ(r.droppedFrames(), c.dropped);
    }
}

// A frame cut at any point: without a reset the next whole frame is swallowed by the
// pending one; after it the next frame decodes whole and alone.
TEST(FrameReceiver, ResetDropsACutFrameSoTheNextDecodesWhole) {
    const Bytes cut = bytesOf(sampleFields());
    FrameFields nextFields = sampleFields();
    nextFields.carId = 42;
    nextFields.lapCount = 3;
    const Bytes next = bytesOf(nextFields);
    // Cuts land after one header byte, right after the header, after the first body byte,
    // mid-body, and just before the checksum.
    for (std::size_t at :
         {std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{70}, cut.size() - 1}) {
        SCOPED_TRACE(at);
        const Bytes head(cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(at));

        FrameReceiver kept;
        EXPECT_TRUE(feed(kept, head).empty());
        // The loop passes when nothing decodes; it fails only if a frame of car 42 comes through,
        // which would mean the pending bytes were dropped on their own.
        for (const DecodedFrame& f : feed(kept, next)) EXPECT_NE(f.data.carId, 42);

        FrameReceiver dropped;
        EXPECT_TRUE(feed(dropped, head).empty());
        dropped.reset();
        EXPECT_EQ(dropped.headerCount(), 0);
        EXPECT_EQ(dropped.writeIndex(), 0);
        EXPECT_EQ(dropped.runningSum(), 0);
        const auto frames = feed(dropped, next);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].data.carId, 42);
        EXPECT_EQ(frames[0].data.lapCount, 3);
    }
}

TEST(FrameReceiver, HeaderBytesInsideTheBodyAreData) {
    FrameFields f = sampleFields();
    // 0xFFFF puts two 0xFF bytes into the body, and carId and extraValue1 add more. Inside a body
    // they must be read as data, not as a new header.
    f.lapCentiseconds[0] = 0xFFFF;
    f.carId = 0xFF;
    f.extraValue1 = 0xFF;
    const auto frames = feedFresh(bytesOf(f));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].data.laps[0], 655.35);
    EXPECT_EQ(frames[0].data.carId, 255);
    EXPECT_EQ(frames[0].data.extraValue1, 255.0);
}

TEST(FrameReceiver, ChecksumZeroIsValidForABodySumOfMultipleOf256) {
    // With every field zero the body sums to 0 and the checksum byte is 0, which must still count
    // as a match.
    FrameFields f{};
    f.modelCode = 0;
    f.firmwareVersion = 0;
    f.targetCentiseconds = 0;
    const Bytes bytes = bytesOf(f);
    ASSERT_EQ(bytes.back(), 0);
    const auto frames = feedFresh(bytes);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].versionText, "Ver0.0");
}

TEST(FrameReceiver, ModelCodesChooseTheCaptionAndRaceMinutes) {
    struct Case {
        std::uint8_t code;
        std::optional<std::string> caption;
        std::uint8_t raceMinutes;
    };
    // Codes 1, 2, 10 and 11 have captions of their own, 255 shares code 11's, and 0, 3, 5 and 9
    // have none. Only code 10 reads raceMinutes as 0, though 17 was sent.
    const Case cases[] = {
        {1, "Ferrow", 17},     {2, "Quintrel", 17},   {10, "Belto", 0},
        {11, "Marrix", 17},    {255, "Marrix", 17},   {0, std::nullopt, 17},
        {5, std::nullopt, 17}, {9, std::nullopt, 17}, {3, std::nullopt, 17},
    };
    for (const auto& c : cases) {
        FrameFields f = sampleFields();
        f.modelCode = c.code;
        f.raceMinutes = 17;
        const auto frames = feedFresh(bytesOf(f));
        ASSERT_EQ(frames.size(), 1u) << int(c.code);
        EXPECT_EQ(frames[0].modelCaption, c.caption) << int(c.code);
        EXPECT_EQ(frames[0].data.raceMinutes, c.raceMinutes) << int(c.code);
    }
}

// A lap of 10000 centiseconds reads as 0.0, while 9999 and 10001 read as 99.99 and 100.01.
// lapCount 61 and 255 both read as 60. firmwareVersion 123 reads as Ver12.3 and 5 as Ver0.5: the
// value divided by 10 comes before the dot and its last digit after.
TEST(FrameReceiver, LapTargetCountAndVersionValues) {
    FrameFields f = sampleFields();
    f.lapCentiseconds[0] = 10000;
    f.lapCentiseconds[1] = 9999;
    f.lapCentiseconds[2] = 10001;
    f.lapCentiseconds[59] = 65535;
    f.lapCount = 61;
    f.targetCentiseconds = 65534;
    f.firmwareVersion = 123;
    const auto frames = feedFresh(bytesOf(f));
    ASSERT_EQ(frames.size(), 1u);
    const LapData& d = frames[0].data;
    EXPECT_EQ(d.laps[0], 0.0);
    EXPECT_EQ(d.laps[1], 99.99);
    EXPECT_EQ(d.laps[2], 100.01);
    EXPECT_EQ(d.laps[59], 655.35);
    EXPECT_EQ(d.lapCount, 60);
    EXPECT_EQ(d.targetTime, 655.34);
    EXPECT_EQ(frames[0].versionText, "Ver12.3");

    f.lapCount = 255;
    f.firmwareVersion = 5;
    const auto more = feedFresh(bytesOf(f));
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].data.lapCount, 60);
    EXPECT_EQ(more[0].versionText, "Ver0.5");
}

// Times with two decimals, from 0.75 to 655.35, must survive the trip through centiseconds and
// back unchanged.
TEST(FrameEncoder, RecordSurvivesEncodeAndDecode) {
    LapData d;
    d.carId = 12;
    d.lapCount = 3;
    d.targetTime = 655.35;
    d.raceMinutes = 17;
    d.extraValue1 = 4;
    d.laps[0] = 65.43;
    d.laps[1] = 64.9;
    d.laps[2] = 0.75;
    const auto bytes = encodeFrame(frameFieldsFor(d, 1, 12));
    const auto frames = feedFresh(Bytes(bytes.begin(), bytes.end()));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].data, d);
}

}  // namespace
}  // namespace korimet
