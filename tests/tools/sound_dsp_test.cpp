// The signal kit behind the pack's sounds: the things that would quietly ruin every sound if wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/sound/dsp.h"
#include "content/sound/effects.h"
#include "content/sound/filters.h"
#include "content/sound/speech.h"
#include "content/sound/wave_io.h"
#include "util/wave_format.h"

namespace {

using namespace content::sound;

Signal Sine(double freq, double seconds, int rate, double amp = 1.0) {
  // Truncates `seconds * rate` to a sample count and starts at phase zero, so sample 0 is always
  // 0; e.g. 0.5 s at 44100 Hz gives 22050 samples.
  Signal s(size_t(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(amp * std::sin(2 * kPi * freq * double(i) / rate));
  return s;
}

// Zero-crossing frequency estimate over [from, to).
double Frequency(const Signal& s, size_t from, size_t to, int rate) {
  // Each cycle crosses zero twice, so the count is halved and divided by the span in seconds; e.g.
  // 2000 crossings over 44100 samples at 44100 Hz give 1000 Hz. Zero itself counts as
  // non-negative.
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  return crossings / 2.0 / (double(to - from) / rate);
}

// Autocorrelation pitch of a stretch of signal, searched between 70 and 450 Hz.
double Pitch(const Signal& s, size_t from, size_t len) {
  int bestLag = 0;
  double best = -1;
  // Lags run from the period of 450 Hz to that of 70 Hz. No bounds are checked: `s` must hold at
  // least from + len + kRate / 70 samples.
  for (int lag = kRate / 450; lag <= kRate / 70; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = from; i < from + len; ++i) {
      xy += s[i] * s[i + size_t(lag)];
      xx += s[i] * s[i];
      yy += s[i + size_t(lag)] * s[i + size_t(lag)];
    }
    // Normalised correlation, at most 1 in size; the 1e-12 keeps an all-zero stretch from dividing
    // by zero, giving r = 0 there.
    double r = xy / std::sqrt(xx * yy + 1e-12);
    if (r > best * 1.02) {  // the first of near-equal peaks: the period, not its multiple
      best = r;
      bestLag = lag;
    }
  }
  // The first lag always beats the starting -1 * 1.02, so bestLag is never zero here.
  return double(kRate) / bestLag;
}

// A vowel-like test voice: a pulse train at `f0` ringing a 700 Hz formant.
Signal PulseVoice(double f0, double seconds) {
  // Unit impulses every 1 / f0 seconds from 10 ms on; e.g. f0 = 150 over 0.5 s places about 74 of
  // them.
  Signal s(size_t(Samples(seconds)), 0.0f);
  for (double t = 0.01; t < seconds; t += 1.0 / f0) s[size_t(Samples(t))] = 1.0f;
  Resonator r;
  r.Set(700, 90);
  for (float& v : s) v = r.Process(v);
  // The 60 Hz high-pass sits below the 70 Hz floor that Pitch searches, so it never touches the
  // fundamentals under test.
  Apply(s, Biquad::HighPass(60));
  return s;
}

TEST(SoundRng, SameSeedSameStreamAndSaneRanges) {
  // `b` mirrors every call made on `a`, in the same order, so the two streams stay aligned; `c`
  // differs only by seed.
  Rng a(42), b(42), c(43);
  bool differs = false;
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    uint32_t x = a.Next();
    EXPECT_EQ(x, b.Next());
    // Once a difference is found, `c` is no longer drawn; one difference is all the test needs.
    differs = differs || x != c.Next();
    double u = a.Unit();
    b.Unit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    sum += a.Bipolar();
    b.Bipolar();
  }
  EXPECT_TRUE(differs);
  EXPECT_NEAR(sum / 10000, 0.0, 0.03);
}

TEST(SoundWave, RoundTripsAndClampsInsteadOfWrapping) {
  Signal s = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f};
  WaveData back;
  std::string error;
  // 16-bit storage limits precision to one step, 1/32768, which is the tolerance used for the
  // in-range values at indices 0 to 4.
  ASSERT_TRUE(DecodeWave(EncodeWave(s), back, &error)) << error;
  EXPECT_EQ(back.rate, kRate);
  EXPECT_EQ(back.channels, 1);
  ASSERT_EQ(back.samples.size(), s.size());
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(back.samples[i], s[i], 1.0 / 32768) << i;
  // Over-range input is held at full scale with its sign, never folded over to the other side.
  EXPECT_GT(back.samples[5], 0.999f);
  EXPECT_LT(back.samples[6], -0.999f);
}

// A RIFF file built chunk by chunk.
struct RiffBuilder {
  std::vector<uint8_t> body;
  // Copies exactly four bytes, so every id must be four characters, like "fmt " with its trailing
  // space.
  void Tag(const char* t) { body.insert(body.end(), t, t + 4); }
  // Little-endian, as RIFF requires.
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) body.push_back(uint8_t(v >> (8 * i)));
  }
  void U16(uint16_t v) {
    body.push_back(uint8_t(v));
    body.push_back(uint8_t(v >> 8));
  }
  // A non-zero `claimed` replaces the size field without changing the data, imitating a header
  // that lies. The pad byte keeps chunks on even offsets and is not counted in the size.
  void Chunk(const char* id, const std::vector<uint8_t>& data, bool pad = true, uint32_t claimed = 0) {
    Tag(id);
    U32(claimed ? claimed : uint32_t(data.size()));
    body.insert(body.end(), data.begin(), data.end());
    if (pad && data.size() % 2) body.push_back(0);
  }
  static std::vector<uint8_t> Fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
    return WaveFormatRecord(channels, rate, bits, format);
  }
  std::vector<uint8_t> File() const {
    RiffBuilder r;
    r.Tag("RIFF");
    // The RIFF size counts the "WAVE" tag and the chunks, but not the eight bytes of "RIFF" and
    // the size itself.
    r.U32(uint32_t(body.size() + 4));
    r.Tag("WAVE");
    r.body.insert(r.body.end(), body.begin(), body.end());
    return r.body;
  }
};

TEST(SoundWave, ReaderCopesWithWhatSynthesisersWrite) {
  // Little-endian 0x4000 is 16384, i.e. 0.5 * 32768; 0xC000 is -16384.
  const std::vector<uint8_t> pcm = {0x00, 0x40, 0x00, 0xC0};  // +0.5, -0.5
  // An odd-sized chunk (with its pad byte) before "fmt ", and a stereo file mixed down.
  {
    RiffBuilder b;
    // Three bytes plus a pad byte: the reader must skip four bytes to reach "fmt ".
    b.Chunk("LIST", {1, 2, 3});
    b.Chunk("fmt ", RiffBuilder::Fmt(1, 1, 16000, 16));
    b.Chunk("data", pcm);
    WaveData w;
    ASSERT_TRUE(DecodeWave(b.File(), w));
    EXPECT_EQ(w.rate, 16000);
    ASSERT_EQ(w.samples.size(), 2u);
    EXPECT_FLOAT_EQ(w.samples[0], 0.5f);
    EXPECT_FLOAT_EQ(w.samples[1], -0.5f);
  }
  {
    RiffBuilder b;
    // With two channels, the four bytes are one frame: left +0.5, right -0.5, which mix down to 0.
    b.Chunk("fmt ", RiffBuilder::Fmt(1, 2, 22050, 16));
    b.Chunk("data", pcm);
    WaveData w;
    ASSERT_TRUE(DecodeWave(b.File(), w));
    ASSERT_EQ(w.samples.size(), 1u);
    EXPECT_FLOAT_EQ(w.samples[0], 0.0f);
  }
  // A streaming writer's "data" size that claims more than is there: take what is there.
  {
    RiffBuilder b;
    b.Chunk("fmt ", RiffBuilder::Fmt(1, 1, 22050, 16));
    // The header claims about two gigabytes while only four bytes follow.
    b.Chunk("data", pcm, true, 0x7FFFF000u);
    WaveData w;
    ASSERT_TRUE(DecodeWave(b.File(), w));
    EXPECT_EQ(w.samples.size(), 2u);
  }
}

TEST(SoundWave, ReaderRefusesWhatItCannotUse) {
  const std::vector<uint8_t> pcm = {0, 0, 0, 0};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"not RIFF", std::vector<uint8_t>(64, 'x')});
  {
    RiffBuilder b;
    b.Chunk("data", pcm);
    cases.push_back({"no fmt", b.File()});
  }
  {
    RiffBuilder b;
    b.Chunk("fmt ", RiffBuilder::Fmt(1, 1, 22050, 16));
    cases.push_back({"no data", b.File()});
  }
  {
    RiffBuilder b;
    b.Chunk("fmt ", RiffBuilder::Fmt(1, 1, 22050, 8));
    b.Chunk("data", pcm);
    cases.push_back({"8-bit", b.File()});
  }
  {
    RiffBuilder b;
    b.Chunk("fmt ", RiffBuilder::Fmt(3, 1, 22050, 16));
    b.Chunk("data", pcm);
    cases.push_back({"float format", b.File()});
  }
  {
    RiffBuilder b;
    // A fmt chunk of four bytes, far shorter than a full format record.
    b.Chunk("fmt ", {1, 0, 1, 0});
    b.Chunk("data", pcm);
    cases.push_back({"short fmt", b.File()});
  }
  for (const Case& c : cases) {
    WaveData w;
    std::string error;
    EXPECT_FALSE(DecodeWave(c.bytes, w, &error)) << c.what;
    // Every refusal must also say why.
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(SoundFilters, ResponsesMatchTheirDesign) {
  struct Case {
    const char* what;
    Biquad filter;
    double freq;
    double gain;
  };
  // +6 dB is 10^(6/20), about 1.995 in amplitude, written as 2.0; the low-pass corner is -3 dB,
  // sqrt(0.5), about 0.707.
  const Case cases[] = {
      {"low-pass passband", Biquad::LowPass(1000), 100, 1.0},
      {"low-pass corner", Biquad::LowPass(1000), 1000, std::sqrt(0.5)},
      {"low-pass stopband", Biquad::LowPass(1000), 8000, 0.0},
      {"high-pass passband", Biquad::HighPass(1000), 9000, 1.0},
      {"high-pass stopband", Biquad::HighPass(1000), 60, 0.0},
      {"band-pass centre", Biquad::BandPass(2000, 2.0), 2000, 1.0},
      {"peaking +6 dB", Biquad::Peaking(1500, 1.0, 6.0), 1500, 2.0},
      {"high shelf +6 dB", Biquad::HighShelf(1500, 6.0), 9000, 2.0},
  };
  for (const Case& c : cases) {
    // The tolerance grows with the expected gain: ±0.02 for 0, ±0.06 for 2.0.
    EXPECT_NEAR(c.filter.GainAt(c.freq), c.gain, 0.02 + 0.02 * c.gain) << c.what;
    // Running a sine through the filter gives the same gain as the formula.
    Signal s = Sine(c.freq, 0.5, kRate);
    Signal y = Filtered(s, c.filter);
    // Both RMS values start a quarter second in, past the filter's start-up transient.
    EXPECT_NEAR(Rms(y, kRate / 4) / Rms(s, kRate / 4), c.filter.GainAt(c.freq), 0.02) << c.what;
  }
}

TEST(SoundFilters, SweptFilterStaysStableAcrossTheBand) {
  Rng rng(7);
  for (SvfMode mode : {SvfMode::kLowPass, SvfMode::kBandPass, SvfMode::kHighPass}) {
    Signal s = WhiteNoise(Samples(1.0), rng);
    // A fast, wide sweep with a sharp resonance: the case where naive filters blow up.
    Sweep(
        s, mode, [](double t) { return 20 + 10500 * (0.5 + 0.5 * std::sin(2 * kPi * 7 * t)); }, 8.0);
    // The centre frequency swings between 20 and 10520 Hz seven times a second. A filter that
    // grows large without reaching infinity still fails the peak check.
    for (float v : s) ASSERT_TRUE(std::isfinite(v));
    EXPECT_LT(Peak(s), 20.0f);
  }
}

TEST(SoundEffects, ResamplingKeepsPitchAndDropsWhatCannotBeHeld) {
  Signal tone = Sine(1000, 1.0, 44100);
  Signal down = Resample(tone, 44100, kRate);
  EXPECT_NEAR(double(down.size()), kRate, 2);
  // 2000 samples are dropped at each end, clear of the resampler's edges.
  EXPECT_NEAR(Frequency(down, 2000, down.size() - 2000, kRate), 1000, 5);
  // A unit sine has an RMS of sqrt(0.5), about 0.707, so the level must survive the rate change.
  EXPECT_NEAR(Rms(down, 2000, int(down.size()) - 4000), std::sqrt(0.5), 0.02);
  // 15 kHz does not exist at 22050 Hz: it must vanish, not fold down to 7 kHz.
  Signal high = Resample(Sine(15000, 0.5, 44100), 44100, kRate);
  // 0.01 against an input RMS of 0.707 is about 37 dB down.
  EXPECT_LT(Rms(high, 1000, int(high.size()) - 2000), 0.01);
  // Up-sampling keeps the tone as well.
  Signal up = Resample(Sine(440, 1.0, 16000), 16000, kRate);
  EXPECT_NEAR(Frequency(up, 2000, up.size() - 2000, kRate), 440, 3);
}

TEST(SoundEffects, RoomAddsItsTailAndDiesAway) {
  Signal click(size_t(Samples(0.05)), 0.0f);
  click[10] = 1.0f;
  Room room;
  room.tail = 1.0;
  room.size = 0.8;
  Signal wet = AddRoom(click, room);
  // The output is the input plus exactly `tail` seconds.
  EXPECT_EQ(wet.size(), click.size() + size_t(Samples(1.0)));
  EXPECT_GT(Rms(wet, Samples(0.1), Samples(0.2)), 1e-4);  // there is a room
  // The last 0.1 s must sit below a tenth of the RMS from 0.1 to 0.2 s, i.e. at least 20 dB down.
  EXPECT_LT(Rms(wet, int(wet.size()) - Samples(0.1), -1), Rms(wet, Samples(0.1), Samples(0.1)) / 10);
}

TEST(SoundSpeech, PitchMarksFollowTheVoice) {
  Signal voice = PulseVoice(150, 0.5);
  std::vector<PitchMark> marks = FindPitchMarks(voice);
  int voiced = 0;
  for (size_t i = 1; i < marks.size(); ++i) {
    // Only spacings between two voiced marks are checked.
    if (!marks[i].voiced || !marks[i - 1].voiced) continue;
    ++voiced;
    EXPECT_NEAR(marks[i].pos - marks[i - 1].pos, kRate / 150.0, 2.0);
  }
  // 0.5 s at 150 Hz holds about 74 pulses, so most of them must be found.
  EXPECT_GT(voiced, 50);
  // Noise has no pitch.
  Rng rng(3);
  for (const PitchMark& m : FindPitchMarks(WhiteNoise(Samples(0.3), rng))) EXPECT_FALSE(m.voiced);
}

TEST(SoundSpeech, RepitchMovesThePitchAndKeepsTheTiming) {
  Signal voice = PulseVoice(120, 0.6);
  for (double target : {90.0, 200.0, 260.0}) {
    PitchPlan plan;
    plan.f0 = [target](double) { return target; };
    Signal out = Repitch(voice, plan);
    ASSERT_EQ(out.size(), voice.size());
    // Pitch is read from a 0.1 s window starting at 0.2 s; the 4% tolerance allows ±10.4 Hz at 260
    // Hz.
    EXPECT_NEAR(Pitch(out, size_t(Samples(0.2)), size_t(Samples(0.1))), target, target * 0.04) << target;
    // The repitched voice must keep at least 30% of the original's RMS over the same stretch.
    EXPECT_GT(Rms(out, Samples(0.1), Samples(0.4)), 0.3 * Rms(voice, Samples(0.1), Samples(0.4))) << target;
  }
}

TEST(SoundSpeech, MissingSynthesiserIsReportedClearly) {
  const char* old = std::getenv("PATH");
  std::string saved = old ? old : "";
  // An empty directory as the only PATH entry leaves no program to find.
  std::filesystem::path empty = std::filesystem::temp_directory_path() / "quarzel-no-programs";
  std::filesystem::create_directories(empty);
  setenv("PATH", empty.c_str(), 1);
  Signal out;
  std::string error;
  bool ok = Speak({"-v", "de", "Halt"}, out, error);
  // PATH is restored before any check, so later tests still find their programs even when this one
  // fails.
  setenv("PATH", saved.c_str(), 1);
  std::filesystem::remove(empty);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("espeak-ng"), std::string::npos) << error;
}

}  // namespace
