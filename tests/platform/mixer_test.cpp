// The sound devices' mixer: which wave formats it takes, how a buffer's own rate maps onto the device
// rate, how looping and stopping move the play position, and how voices add up.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/mixer.h"

namespace platform {
namespace {

struct FormatFields {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t blockAlign = 2;
  uint16_t bits = 16;
};

// A wave format record as a WAVE file's "fmt " chunk holds it, with the size field that often follows.
std::vector<uint8_t> FormatRecord(const FormatFields& f, size_t size = 18) {
  std::vector<uint8_t> r(18, 0);
  auto put16 = [&](size_t at, uint16_t v) {
    r[at] = static_cast<uint8_t>(v);
    r[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    put16(at, static_cast<uint16_t>(v));
    put16(at + 2, static_cast<uint16_t>(v >> 16));
  };
  put16(0, f.tag);
  put16(2, f.channels);
  put32(4, f.rate);
  put32(8, f.rate * f.blockAlign);
  put16(12, f.blockAlign);
  put16(14, f.bits);
  r.resize(size);
  return r;
}

WaveFormat Format(uint16_t channels, uint32_t rate, uint16_t bits) {
  return WaveFormat{channels, rate, bits, static_cast<uint16_t>(channels * bits / 8)};
}

// A 16-bit voice holding `samples` (interleaved when stereo).
std::unique_ptr<MixVoice> Voice16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
  auto voice = MixVoice::Create(Format(channels, rate, 16), static_cast<uint32_t>(samples.size() * 2));
  std::memcpy(voice->Data(), samples.data(), samples.size() * 2);
  return voice;
}

// Mixes `frames` frames of one voice alone and returns the left channel.
std::vector<int32_t> MixLeft(MixVoice& voice, size_t frames, uint32_t deviceRate) {
  std::vector<int32_t> stereo(frames * 2, 0);
  voice.MixInto(stereo.data(), frames, deviceRate);
  std::vector<int32_t> left;
  for (size_t i = 0; i < frames; ++i) left.push_back(stereo[2 * i]);
  return left;
}

TEST(MixerFormat, TakesPcmOf8Or16BitsMonoOrStereoAtAnyRate) {
  const auto mono8 = FormatRecord({1, 1, 11025, 1, 8});
  auto f = ParseWaveFormat(mono8.data(), mono8.size());
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->channels, 1);
  EXPECT_EQ(f->samplesPerSecond, 11025u);
  EXPECT_EQ(f->bitsPerSample, 8);
  EXPECT_EQ(f->blockAlign, 1);

  // Exactly the 16 bytes of a plain PCM record are enough.
  const auto stereo16 = FormatRecord({1, 2, 44100, 4, 16}, 16);
  f = ParseWaveFormat(stereo16.data(), stereo16.size());
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->channels, 2);
  EXPECT_EQ(f->samplesPerSecond, 44100u);
  EXPECT_EQ(f->blockAlign, 4);

  const auto odd = FormatRecord({1, 1, 7919, 2, 16});
  EXPECT_TRUE(ParseWaveFormat(odd.data(), odd.size()).has_value());
}

TEST(MixerFormat, RefusesWhatItCannotPlay) {
  struct Case {
    const char* what;
    FormatFields fields;
    size_t size;
  };
  const Case cases[] = {
      {"float samples", {3, 1, 22050, 4, 32}, 18},
      {"extensible record", {0xFFFE, 2, 44100, 4, 16}, 18},
      {"compressed", {2, 1, 22050, 256, 4}, 18},
      {"24-bit", {1, 1, 44100, 3, 24}, 18},
      {"32-bit PCM", {1, 1, 44100, 4, 32}, 18},
      {"zero bits", {1, 1, 44100, 0, 0}, 18},
      {"zero channels", {1, 0, 22050, 0, 16}, 18},
      {"three channels", {1, 3, 22050, 6, 16}, 18},
      {"zero rate", {1, 1, 0, 2, 16}, 18},
      {"block align too large", {1, 1, 22050, 4, 16}, 18},
      {"block align zero", {1, 2, 22050, 0, 16}, 18},
      {"record cut before the bits", {1, 1, 22050, 2, 16}, 14},
      {"record one byte short", {1, 1, 22050, 2, 16}, 15},
  };
  for (const Case& c : cases) {
    const auto record = FormatRecord(c.fields, c.size);
    EXPECT_FALSE(ParseWaveFormat(record.data(), record.size()).has_value()) << c.what;
  }
  EXPECT_FALSE(ParseWaveFormat(nullptr, 18).has_value());
}

TEST(MixerVoice, DecodesUnsigned8BitAndStereo16BitAndStartsSilent) {
  auto mono8 = MixVoice::Create(Format(1, 44100, 8), 3);
  const uint8_t bytes[] = {0, 128, 255};
  std::memcpy(mono8->Data(), bytes, 3);
  mono8->Play(false);
  std::vector<int32_t> out(6, 0);
  mono8->MixInto(out.data(), 3, 44100);
  EXPECT_EQ(out, (std::vector<int32_t>{-32768, -32768, 0, 0, 32512, 32512}));

  auto stereo = Voice16(2, 44100, {1000, -2000, -32768, 32767});
  stereo->Play(false);
  out.assign(4, 0);
  stereo->MixInto(out.data(), 2, 44100);
  EXPECT_EQ(out, (std::vector<int32_t>{1000, -2000, -32768, 32767}));

  // A buffer the game has not filled yet must not click: 8-bit silence is 128, not 0.
  for (uint16_t bits : {8, 16}) {
    auto fresh = MixVoice::Create(Format(2, 22050, bits), 64);
    fresh->Play(true);
    std::vector<int32_t> mixed(200, 0);
    fresh->MixInto(mixed.data(), 100, 44100);
    EXPECT_EQ(mixed, std::vector<int32_t>(200, 0)) << bits << "-bit";
  }
}

TEST(MixerVoice, HalfRateBufferLastsTwiceAsManyFramesInterpolated) {
  auto voice = Voice16(1, 22050, {0, 1000, 2000, 4000});
  voice->Play(false);
  std::vector<int32_t> stereo(20, 0);
  voice->MixInto(stereo.data(), 10, 44100);
  // Mono goes to both sides; between two frames the midpoint; the last frame holds, then silence.
  EXPECT_EQ(stereo, (std::vector<int32_t>{0,    0,    500,  500,  1000, 1000, 1500, 1500, 2000, 2000,
                                          3000, 3000, 4000, 4000, 4000, 4000, 0,    0,    0,    0}));
  EXPECT_FALSE(voice->Playing());
}

TEST(MixerVoice, PlaysExactlyTheConvertedNumberOfFrames) {
  struct Case {
    uint32_t rate;
    uint32_t frames;
    uint32_t deviceRate;
    size_t expected;  // ceil(frames * deviceRate / rate)
  };
  const Case cases[] = {
      {22050, 100, 44100, 200}, {44100, 441, 48000, 480},  {48000, 480, 44100, 441}, {11025, 10, 44100, 40},
      {8000, 8, 44100, 45},     {96000, 1000, 44100, 460}, {44100, 3, 44100, 3},
  };
  for (const Case& c : cases) {
    auto voice = Voice16(1, c.rate, std::vector<int16_t>(c.frames, 100));
    voice->Play(false);
    size_t played = 0;
    // A frame at a time, so a voice that stops late or early shows by one frame.
    while (voice->Playing() && played < 10 * c.expected) {
      int32_t frame[2] = {0, 0};
      voice->MixInto(frame, 1, c.deviceRate);
      EXPECT_EQ(frame[0], 100);
      ++played;
    }
    EXPECT_EQ(played, c.expected) << c.rate << " Hz on " << c.deviceRate << " Hz";
  }
}

TEST(MixerVoice, LoopingBufferWrapsWithoutAGap) {
  auto voice = Voice16(1, 44100, {100, 200, 300, 400});
  voice->Play(true);
  EXPECT_EQ(MixLeft(*voice, 10, 44100),
            (std::vector<int32_t>{100, 200, 300, 400, 100, 200, 300, 400, 100, 200}));
  EXPECT_TRUE(voice->Playing());
  EXPECT_EQ(voice->CurrentFrame(), 2u);

  // At half rate the last frame of a loop leans towards the first, not towards silence.
  auto slow = Voice16(1, 22050, {0, 1000});
  slow->Play(true);
  EXPECT_EQ(MixLeft(*slow, 6, 44100), (std::vector<int32_t>{0, 500, 1000, 500, 0, 500}));

  // Looping across many calls keeps the phase: a 3:1 rate with a 5-frame buffer.
  auto fast = Voice16(1, 132300, {0, 1, 2, 3, 4});
  fast->Play(true);
  std::vector<int32_t> left;
  for (int i = 0; i < 7; ++i) left.push_back(MixLeft(*fast, 1, 44100)[0]);
  EXPECT_EQ(left, (std::vector<int32_t>{0, 3, 1, 4, 2, 0, 3}));
}

TEST(MixerVoice, StopSetPositionAndReplay) {
  auto voice = Voice16(1, 44100, {10, 20, 30, 40, 50, 60});
  voice->Play(false);
  EXPECT_EQ(MixLeft(*voice, 2, 44100), (std::vector<int32_t>{10, 20}));
  voice->Stop();
  EXPECT_EQ(MixLeft(*voice, 2, 44100), (std::vector<int32_t>{0, 0}));
  // Play goes on where Stop left it.
  voice->Play(false);
  EXPECT_EQ(MixLeft(*voice, 1, 44100), (std::vector<int32_t>{30}));

  // A byte offset inside a frame means that frame; offsets past the end are refused and change nothing.
  EXPECT_TRUE(voice->SetPosition(9));
  EXPECT_EQ(voice->CurrentFrame(), 4u);
  EXPECT_FALSE(voice->SetPosition(12));
  EXPECT_FALSE(voice->SetPosition(0xFFFFFFFFu));
  EXPECT_EQ(voice->CurrentFrame(), 4u);
  EXPECT_EQ(MixLeft(*voice, 4, 44100), (std::vector<int32_t>{50, 60, 0, 0}));

  // A sound that ran out starts from its beginning when played again.
  EXPECT_FALSE(voice->Playing());
  EXPECT_EQ(voice->CurrentFrame(), 0u);
  voice->Play(false);
  EXPECT_EQ(MixLeft(*voice, 1, 44100), (std::vector<int32_t>{10}));

  // Fewer bytes than one frame: nothing to play, and nothing read past the end.
  auto scrap = MixVoice::Create(Format(2, 44100, 16), 3);
  EXPECT_EQ(scrap->FrameCount(), 0u);
  scrap->Play(true);
  EXPECT_FALSE(scrap->Playing());
  EXPECT_FALSE(scrap->SetPosition(0));
}

TEST(MixerVoices, SumAndClampToSixteenBits) {
  struct Case {
    const char* what;
    std::vector<int16_t> a, b;  // stereo frames
    std::vector<int16_t> expected;
  };
  const Case cases[] = {
      {"plain sum", {1000, -2000}, {2000, 500}, {3000, -1500}},
      {"clamped high and low", {30000, -30000}, {30000, -30000}, {32767, -32768}},
      {"extremes cancel", {32767, -32768}, {-32768, 32767}, {-1, -1}},
  };
  std::vector<int32_t> scratch;  // starts empty: the mixer grows it
  for (const Case& c : cases) {
    auto a = Voice16(2, 44100, c.a);
    auto b = Voice16(2, 44100, c.b);
    auto idle = Voice16(2, 44100, {12345, 12345});  // never played
    a->Play(false);
    b->Play(false);
    std::array<MixVoice*, 4> voices = {a.get(), nullptr, idle.get(), b.get()};
    std::vector<int16_t> out(4, 777);
    MixVoices(voices, out.data(), 2, 44100, scratch);
    // The second frame: both voices ran out, and stale data must not survive.
    EXPECT_EQ(out, (std::vector<int16_t>{c.expected[0], c.expected[1], 0, 0})) << c.what;
  }
}

}  // namespace
}  // namespace platform
