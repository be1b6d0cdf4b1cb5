#include "sound/sound.h"

#include <gtest/gtest.h>

#include "fixtures/fixtures.h"
#include "platform/files.h"

namespace {

using fixtures::Chunk;
using platform::headless::SoundCall;

class SoundTest : public GameTest {
 protected:
  SoundSettings Settings() {
    SoundSettings s;
    s.device = &device;
    s.soundOn = [this] { return soundOn; };
    return s;
  }
  platform::headless::HeadlessSoundDevice device;
  bool soundOn = true;  // the sound option
};

TEST_F(SoundTest, ChunksAreWalkedWithoutPadBytes) {
  auto fmt = fixtures::PcmFormat(1, 22050, 16);
  std::vector<uint8_t> samples(6, 1);
  // An odd-sized chunk first: the next chunk starts right after its last byte.
  WaveData w;
  ASSERT_TRUE(ParseWave(fixtures::Wave({{"LIST", {1, 2, 3}}, {"fmt ", fmt}, {"data", samples}}), w));
  EXPECT_TRUE(w.hasFormat && w.hasData);
  EXPECT_EQ(w.formatOffset, 12u + 8 + 3 + 8);
  EXPECT_EQ(w.dataSize, 6u);
  // A second data chunk wins.
  std::vector<uint8_t> twice = fixtures::Wave({{"fmt ", fmt}, {"data", samples}, {"data", {9, 9}}});
  ASSERT_TRUE(ParseWave(twice, w));
  EXPECT_EQ(w.dataSize, 2u);
  // Unless the RIFF size ends the file right before it: what lies past RIFF size + 8 is not read.
  twice[4] = uint8_t(twice[4] - 10);
  ASSERT_TRUE(ParseWave(twice, w));
  EXPECT_EQ(w.dataSize, 6u);
}

TEST_F(SoundTest, BrokenFilesAreRefused) {
  std::vector<uint8_t> good = fixtures::SimpleWave();
  WaveData w;
  std::vector<uint8_t> notRiff = good;
  notRiff[0] = 'X';
  EXPECT_FALSE(ParseWave(notRiff, w));
  std::vector<uint8_t> notWave = good;
  notWave[8] = 'X';
  EXPECT_FALSE(ParseWave(notWave, w));
  // The data chunk claims more bytes than the file has.
  std::vector<uint8_t> cut(good.begin(), good.end() - 10);
  EXPECT_FALSE(ParseWave(cut, w));
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> prefix(good.begin(), good.begin() + n);
    ParseWave(prefix, w);  // never reads out of bounds
  }
  files::PutMemoryFile("sound\\nofmt.wav", fixtures::Wave({{"data", {1, 2}}}));
  const SoundSettings settings = Settings();
  Sound s(settings);
  EXPECT_EQ(s.Load("sound\\nofmt.wav", 0), 0);
}

TEST_F(SoundTest, CacheKeysByNameAndGroup) {
  files::PutMemoryFile("sound\\beep.wav", fixtures::SimpleWave());
  SoundCache cache(Settings());
  char name[] = "SOUND\\Beep.wav";
  Sound* a = cache.Get(name, 3);
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(name, "sound\\beep.wav");
  EXPECT_EQ(cache.Get(std::string("sound\\beep.wav"), 3), a);
  Sound* b = cache.Get(std::string("sound\\beep.wav"), 1);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(device.buffersCreated, 2);
  EXPECT_EQ(cache.Get(std::string("sound\\none.wav"), 0), nullptr);
  SoundCache silent(SoundSettings{});  // no sound device: nothing loads
  EXPECT_EQ(silent.Get(std::string("sound\\beep.wav"), 2), nullptr);
}

TEST_F(SoundTest, PlayRestartsFromTheStartOnlyWhileSoundIsOn) {
  files::PutMemoryFile("sound\\jet.wav", fixtures::SimpleWave());
  SoundCache cache(Settings());
  Sound* s = cache.Get(std::string("sound\\jet.wav"), 0);
  ASSERT_NE(s, nullptr);
  s->Play(1);
  ASSERT_EQ(device.log->size(), 3u);
  EXPECT_EQ((*device.log)[0].kind, SoundCall::Stop);
  EXPECT_EQ((*device.log)[1].kind, SoundCall::SetPosition);
  EXPECT_EQ((*device.log)[1].position, 0u);
  EXPECT_EQ((*device.log)[2].kind, SoundCall::Play);
  EXPECT_TRUE((*device.log)[2].loop);
  soundOn = false;  // asked at every play: switching the option off silences what follows
  s->Play(0);
  EXPECT_EQ(device.log->size(), 3u);
  s->Stop();  // stopping still works with the sound off
  EXPECT_EQ(device.log->back().kind, SoundCall::Stop);
}

}  // namespace
