// The sound devices' mixer: which wave formats it takes, how a buffer's own rate maps onto the device
// rate, how looping and stopping move the play position, how voices add up under the two volumes and the
// soft limit, and how the music stream is pulled.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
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

// What both sound devices do with a new buffer: a voice of the asked size in the record's format, or none.
TEST(MixerFormat, ABufferGetsAVoiceOnlyWithBytesInAPlayableFormat) {
  const auto stereo16 = FormatRecord({1, 2, 44100, 4, 16});
  auto voice = VoiceForBuffer(stereo16.data(), stereo16.size(), 10);
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->Size(), 10u);
  EXPECT_EQ(voice->Format().channels, 2);
  EXPECT_EQ(voice->Format().samplesPerSecond, 44100u);
  EXPECT_EQ(voice->FrameCount(), 2u);  // the trailing half frame is never played

  EXPECT_EQ(VoiceForBuffer(stereo16.data(), stereo16.size(), 0), nullptr);
  const auto floats = FormatRecord({3, 1, 22050, 4, 32});
  EXPECT_EQ(VoiceForBuffer(floats.data(), floats.size(), 64), nullptr);
  EXPECT_EQ(VoiceForBuffer(nullptr, 18, 64), nullptr);
}

TEST(MixerVoices, TheVolumesAskedForAreHeldBetweenSilenceAndFull) {
  const struct {
    float asked, held;
  } cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 1.0f}};
  for (const auto& c : cases) {
    EXPECT_EQ(ClampedLevels(c.asked, 0.5f).effects, c.held) << c.asked;
    EXPECT_EQ(ClampedLevels(0.5f, c.asked).music, c.held) << c.asked;
    EXPECT_EQ(ClampedLevels(c.asked, 0.5f).music, 0.5f) << c.asked;
  }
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

TEST(MixerVoices, SumScaledByTheEffectsVolumeAndLimitedSoftly) {
  struct Case {
    const char* what;
    float effects;
    std::vector<int16_t> a, b;  // stereo frames
    std::vector<int16_t> expected;
  };
  const Case cases[] = {
      {"plain sum", 1.0f, {1000, -2000}, {2000, 500}, {3000, -1500}},
      {"a loud sum bends below the rails", 1.0f, {30000, -30000}, {30000, -30000}, {32757, -32757}},
      {"extremes cancel", 1.0f, {32767, -32768}, {-32768, 32767}, {-1, -1}},
      {"half volume", 0.5f, {1000, -2000}, {2000, 500}, {1500, -750}},
      {"half volume brings a loud sum under the knee", 0.5f, {20000, -20000}, {2000, 0}, {11000, -10000}},
      {"volume 0 is silent", 0.0f, {30000, -30000}, {30000, -30000}, {0, 0}},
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
    MixVoices(voices, nullptr, MixLevels{c.effects, 1.0f}, out.data(), 2, 44100, scratch);
    // The second frame: both voices ran out, and stale data must not survive.
    EXPECT_EQ(out, (std::vector<int16_t>{c.expected[0], c.expected[1], 0, 0})) << c.what;
  }
}

TEST(MixerVoices, SoftLimitPassesEverythingUpToTheKneeAndNeverReachesTheRails) {
  // Every sum up to the knee passes unchanged (a single sound peaks near -3 dBFS, 23197, and is bent by
  // a hair at most); above it the curve bends ever more, keeps the order of the sums and is odd.
  const int32_t knee = static_cast<int32_t>(kLimitKnee);
  int16_t last = 0;
  for (int32_t x = 0; x <= 32767; ++x) {
    const int16_t y = SoftLimit(static_cast<float>(x));
    if (x <= knee) {
      ASSERT_EQ(y, x);
    }
    ASSERT_LE(y, x);
    ASSERT_GE(y, last) << x;
    ASSERT_EQ(SoftLimit(-static_cast<float>(x)), -y) << x;
    last = y;
  }
  EXPECT_GE(SoftLimit(23197.0f), 23196);
  EXPECT_LT(SoftLimit(static_cast<float>(knee + 1000)), knee + 1000);
  EXPECT_GT(SoftLimit(static_cast<float>(knee + 1000)), knee + 950);
  // However loud, the sum stays below the rails, and twice full scale is still told apart from full
  // scale: the limit is no clamp.
  EXPECT_EQ(SoftLimit(1e9f), 32766);
  EXPECT_EQ(SoftLimit(-1e9f), -32766);
  EXPECT_LT(SoftLimit(32767.0f), SoftLimit(65534.0f));
  EXPECT_LT(SoftLimit(65534.0f), 32766);
}

// A stream that hands out a rising ramp (left n, right -n) in reads of at most `most` frames, and ends
// after `length` frames.
class RampStream : public SoundStream {
 public:
  RampStream(size_t most, size_t length) : most_(most), length_(length) {}
  size_t Read(int16_t* stereo, size_t frames) override {
    size_t n = std::min({frames, most_, length_ - std::min(length_, at_)});
    for (size_t i = 0; i < n; ++i, ++at_) {
      stereo[2 * i] = static_cast<int16_t>(at_);
      stereo[2 * i + 1] = static_cast<int16_t>(-static_cast<int>(at_));
    }
    ++reads;
    return n;
  }
  int reads = 0;

 private:
  size_t most_, length_, at_ = 0;
};

TEST(MixerStream, PullsTheStreamAcrossReadsAndConvertsItsRate) {
  // At its own rate the ramp comes through unchanged, across the mixer's chunks and short reads.
  for (size_t most : {size_t(1), size_t(7), size_t(512), size_t(100000)}) {
    MixStream stream(std::make_shared<RampStream>(most, 3000), 22050);
    std::vector<int32_t> stereo(2 * 2000, 0);
    stream.MixInto(stereo.data(), 1000, 22050);
    stream.MixInto(stereo.data() + 2000, 1000, 22050);
    for (size_t i = 0; i < 2000; ++i) {
      ASSERT_EQ(stereo[2 * i], static_cast<int32_t>(i)) << most << " " << i;
      ASSERT_EQ(stereo[2 * i + 1], -static_cast<int32_t>(i)) << most << " " << i;
    }
  }
  // Doubled, every second frame lies halfway between two of the stream's.
  MixStream doubled(std::make_shared<RampStream>(512, 3000), 22050);
  std::vector<int32_t> stereo(2 * 8, 0);
  doubled.MixInto(stereo.data(), 8, 44100);
  EXPECT_EQ(stereo, (std::vector<int32_t>{0, 0, 0, 0, 1, -1, 1, -1, 2, -2, 2, -2, 3, -3, 3, -3}));
}

TEST(MixerStream, AnEndedStreamIsSilenceAndTheMusicVolumeScalesOnlyTheStream) {
  auto ramp = std::make_shared<RampStream>(512, 4);
  MixStream stream(ramp, 44100);
  auto voice = Voice16(1, 44100, std::vector<int16_t>(8, 1000));
  voice->Play(false);
  std::array<MixVoice*, 1> voices = {voice.get()};
  std::vector<int16_t> out(2 * 8);
  std::vector<int32_t> scratch;
  MixVoices(voices, &stream, MixLevels{0.5f, 0.25f}, out.data(), 8, 44100, scratch);
  // frames 0..3: 500 of the voice plus a quarter of the ramp 0, 1, 2, 3 (halves round to even), then the
  // voice alone
  EXPECT_EQ(out, (std::vector<int16_t>{500, 500, 500, 500, 500, 500, 501, 499, 500, 500, 500, 500, 500, 500,
                                       500, 500}));
  MixVoices(voices, &stream, MixLevels{1.0f, 0.0f}, out.data(), 2, 44100, scratch);
  EXPECT_EQ(out[0], 0);  // the voice ran out; the stream ended long ago
}

}  // namespace
}  // namespace platform
