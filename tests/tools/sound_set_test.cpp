// The sound effects of the content pack, checked as the game will meet them: as .wav bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/sound/designs.h"
#include "content/sound/sound_set.h"

namespace {

using content::sound::RenderWave;
using content::sound::SoundDesign;
using content::sound::SoundDesigns;

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
         (uint32_t(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return uint16_t(b[at] | (b[at + 1] << 8));
}

struct Rendered {
  std::vector<uint8_t> bytes;
  std::vector<int> samples;  // decoded straight from the bytes, independent of the tool's reader
  bool loops = false;
};

double Dbfs(int peak) {
  return 20.0 * std::log10(std::max(peak, 1) / 32768.0);
}
int PeakOf(const std::vector<int>& s) {
  int p = 0;
  for (int v : s) p = std::max(p, std::abs(v));
  return p;
}
double Seconds(const Rendered& r) {
  return double(r.samples.size()) / 22050.0;
}

// Every sound rendered once for the whole suite (voices included: that needs espeak-ng).
const std::map<std::string, Rendered>& Sounds() {
  static const std::map<std::string, Rendered> sounds = [] {
    std::map<std::string, Rendered> out;
    for (const SoundDesign& d : SoundDesigns()) {
      Rendered r;
      std::string error;
      EXPECT_TRUE(RenderWave(d, r.bytes, error)) << d.gameName << ": " << error;
      r.loops = d.loops;
      for (size_t i = 44; i + 1 < r.bytes.size(); i += 2) r.samples.push_back(int16_t(U16(r.bytes, i)));
      out[d.gameName] = std::move(r);
    }
    return out;
  }();
  return sounds;
}

const Rendered& Get(const char* name) {
  static const Rendered none;
  auto it = Sounds().find(name);
  EXPECT_NE(it, Sounds().end()) << name;
  return it == Sounds().end() ? none : it->second;
}

TEST(SoundSet, HasEverySoundTheGameAsksForOnce) {
  const std::set<std::string> wanted = {
      "sound\\handgun_fire.wav", "sound\\handgun_silenced3.wav", "sound\\shot2.wav", "sound\\silenced2.wav",
      "sound\\empty_click3.wav", "sound\\swoosh2.wav", "sound\\lasergun.wav", "sound\\rlauncher.wav",
      "sound\\explode.wav", "sound\\gas2.wav", "sound\\jet.wav", "sound\\reload2.wav", "sound\\step.wav",
      "sound\\hurt.wav", "sound\\die.wav", "sound\\hey2.wav", "sound\\yippie2.wav", "sound\\beep.wav",
      "sound\\lowbeep.wav", "sound\\short_beep.wav", "sound\\strike_called.wav", "sound\\spotted.wav",
      "sound\\suspect.wav",
      // the voices' English twins
      "english\\sound\\hey2.wav", "english\\sound\\yippie2.wav"};
  std::multiset<std::string> names;
  for (const SoundDesign& d : SoundDesigns()) names.insert(d.gameName);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), wanted);
  EXPECT_EQ(names.size(), wanted.size()) << "a name appears twice";
  // The game reads names of at most 31 characters.
  for (const std::string& n : names) EXPECT_LT(n.size(), 32u) << n;
}

TEST(SoundSet, EveryFileIsPlainPcmWaveAtTheAgreedFormat) {
  for (const auto& [name, r] : Sounds()) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t>& b = r.bytes;
    ASSERT_GE(b.size(), 46u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVE", 4), 0);
    EXPECT_EQ(std::memcmp(b.data() + 12, "fmt ", 4), 0);
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);       // PCM
    EXPECT_EQ(U16(b, 22), 1);       // mono
    EXPECT_EQ(U32(b, 24), 22050u);  // rate
    EXPECT_EQ(U32(b, 28), 44100u);  // bytes per second
    EXPECT_EQ(U16(b, 32), 2);       // block align
    EXPECT_EQ(U16(b, 34), 16);      // bits
    EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
    EXPECT_EQ(U32(b, 40), b.size() - 44);
    EXPECT_EQ(b.size() % 2, 0u);
  }
}

TEST(SoundSet, LevelsAreInRangeWithoutClippingOrDc) {
  for (const auto& [name, r] : Sounds()) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(r.samples.empty());
    double peak = Dbfs(PeakOf(r.samples));
    EXPECT_LE(peak, -2.5);  // headroom: nothing touches full scale
    EXPECT_GE(peak, -24.0);
    double mean = 0;
    for (int v : r.samples) mean += v;
    mean /= double(r.samples.size());
    EXPECT_LT(std::fabs(mean), 0.005 * 32768) << "DC offset";
    EXPECT_GE(Seconds(r), 0.01);
    EXPECT_LE(Seconds(r), 4.0);
  }
}

TEST(SoundSet, OneShotSoundsStartAndEndInSilence) {
  // A sound that starts or stops away from zero clicks, and the game cuts and restarts sounds freely.
  const int quiet = int(0.01 * 32768);
  for (const auto& [name, r] : Sounds()) {
    if (r.loops) continue;
    SCOPED_TRACE(name);
    ASSERT_GE(r.samples.size(), 2u);
    EXPECT_LE(std::abs(r.samples.front()), quiet);
    EXPECT_LE(std::abs(r.samples.back()), quiet);
  }
}

TEST(SoundSet, TimingOfRepeatedSounds) {
  // The machine gun fires every 3 frames (90 ms); each element must be over before the next.
  EXPECT_LT(Seconds(Get("sound\\shot2.wav")), 0.090);
  // The credits beep once per letter, a frame (30 ms) apart: short and quiet.
  const Rendered& letter = Get("sound\\short_beep.wav");
  EXPECT_LT(Seconds(letter), 0.025);
  EXPECT_LE(Dbfs(PeakOf(letter.samples)), -15.0);
  // The world map ticks every 15 frames while the cross-hair moves.
  EXPECT_LT(Seconds(Get("sound\\lowbeep.wav")), 0.45);
  // A running player steps every 10 frames.
  EXPECT_LT(Seconds(Get("sound\\step.wav")), 0.3);
}

TEST(SoundSet, InterfaceSoundsAreSofterThanShots) {
  int softestShot = PeakOf(Get("sound\\handgun_fire.wav").samples);
  for (const char* shot : {"sound\\shot2.wav", "sound\\silenced2.wav", "sound\\explode.wav"})
    softestShot = std::min(softestShot, PeakOf(Get(shot).samples));
  for (const char* ui : {"sound\\beep.wav", "sound\\lowbeep.wav", "sound\\short_beep.wav"}) {
    SCOPED_TRACE(ui);
    EXPECT_LT(Dbfs(PeakOf(Get(ui).samples)), Dbfs(softestShot) - 4.0);
  }
}

TEST(SoundSet, NoticeCuesAreShortAndTheQuestionIsMuchTheQuieter) {
  // The "!" warns before a burst of fire: over within a quarter of a second or so, softer than a shot
  // but well above the interface beeps. The "?" stays in the background.
  const Rendered& spotted = Get("sound\\spotted.wav");
  const Rendered& suspect = Get("sound\\suspect.wav");
  EXPECT_LT(Seconds(spotted), 0.45);
  EXPECT_LT(Seconds(suspect), 0.45);
  const double sting = Dbfs(PeakOf(spotted.samples));
  EXPECT_LT(sting, Dbfs(PeakOf(Get("sound\\handgun_fire.wav").samples)) - 2.0);
  EXPECT_GT(sting, Dbfs(PeakOf(Get("sound\\beep.wav").samples)) + 2.0);
  EXPECT_LT(Dbfs(PeakOf(suspect.samples)), sting - 6.0);
}

TEST(SoundSet, NoTwoFilesAreTheSameSound) {
  std::set<std::vector<int>> seen;
  for (const auto& [name, r] : Sounds())
    EXPECT_TRUE(seen.insert(r.samples).second) << name << " repeats another file";
}

TEST(SoundSet, JetLoopsWithoutASeam) {
  const Rendered& jet = Get("sound\\jet.wav");
  ASSERT_TRUE(jet.loops);
  const std::vector<int>& file = jet.samples;
  const size_t n = file.size();
  ASSERT_EQ(n, size_t(content::sound::Samples(content::sound::kJetLoopSeconds)));
  // The roar is periodic: run on, each period repeats the one before (everything settled, every
  // modulation a whole number of cycles per loop). So the end of a period runs into its start.
  content::sound::Signal roar = content::sound::JetRoar(4);
  ASSERT_EQ(roar.size(), 4 * n);
  float peak = 0, drift = 0;
  for (size_t i = 0; i < n; ++i) {
    peak = std::max(peak, std::fabs(roar[3 * n + i]));
    drift = std::max(drift, std::fabs(roar[3 * n + i] - roar[2 * n + i]));
  }
  EXPECT_LT(drift, 1e-4f * peak);
  // The file is one such period, only scaled and centred: no fade, filter or trim touches its ends.
  double mean = 0;
  for (size_t i = 0; i < n; ++i) mean += roar[3 * n + i];
  mean /= double(n);
  double fp = 0, pp = 0;
  for (size_t i = 0; i < n; ++i) {
    double p = roar[3 * n + i] - mean;
    fp += file[i] * p;
    pp += p * p;
  }
  const double gain = fp / pp;
  double worst = 0;
  for (size_t i = 0; i < n; ++i)
    worst = std::max(worst, std::fabs(file[i] - gain * (roar[3 * n + i] - mean)));
  EXPECT_LE(worst, 2.0);
  // And as heard: the step from the last sample to the first is an ordinary step.
  std::vector<int> steps;
  for (size_t i = 1; i < n; ++i) steps.push_back(std::abs(file[i] - file[i - 1]));
  std::sort(steps.begin(), steps.end());
  EXPECT_LE(std::abs(file.front() - file.back()), steps[steps.size() * 99 / 100]);
}

TEST(SoundSet, RenderingIsDeterministic) {
  for (const SoundDesign& d : SoundDesigns()) {
    std::vector<uint8_t> again;
    std::string error;
    ASSERT_TRUE(RenderWave(d, again, error)) << d.gameName << ": " << error;
    EXPECT_TRUE(again == Get(d.gameName).bytes) << d.gameName << " differs between two runs";
  }
}

}  // namespace
