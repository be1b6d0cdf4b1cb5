// The music: a looped Ogg Vorbis piece runs from its loop's end into its start without a gap or a click,
// a phrase ends, a change of piece fades over exactly half a second, and the sound settings' file.
#include "sound/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "content/music/music.h"
#include "content/music/ogg_writer.h"
#include "fixtures/fixtures.h"
#include "platform/files.h"
#include "sound/sound_options.h"
#include "sound/vorbis_piece.h"

namespace {

using content::music::Stereo;
using content::sound::Signal;

constexpr double kPi = 3.14159265358979323846;
constexpr size_t kLoop = 22050;  // one second

// One second that repeats seamlessly: sines of whole cycles per second, another chord on each side.
Stereo SecondOfChord(double amplitude) {
  Stereo s;
  for (size_t i = 0; i < kLoop; ++i) {
    const double t = double(i) / 22050;
    s.left.push_back(
        float(amplitude * (0.6 * std::sin(2 * kPi * 220 * t) + 0.4 * std::sin(2 * kPi * 551 * t))));
    s.right.push_back(
        float(amplitude * (0.7 * std::sin(2 * kPi * 330 * t) + 0.3 * std::sin(2 * kPi * 1234 * t))));
  }
  return s;
}

// The bytes of an .ogg file as the content tool writes them.
std::vector<uint8_t> Ogg(const Stereo& mix, bool loops) {
  std::vector<std::pair<std::string, std::string>> comments;
  if (loops) {
    comments = {{"LOOPSTART", std::to_string(content::music::kLoopPad)},
                {"LoopLength", std::to_string(mix.Size())}};
  }
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(content::music::EncodeOgg(content::music::FileLayout(mix, loops), 22050,
                                        content::music::kQuality, comments, out, error))
      << error;
  return out;
}

std::vector<int16_t> ReadAll(VorbisPiece& piece, size_t frames, size_t chunk, size_t* delivered) {
  std::vector<int16_t> out(2 * frames);
  *delivered = 0;
  while (*delivered < frames) {
    const size_t n = piece.Read(out.data() + 2 * *delivered, std::min(chunk, frames - *delivered));
    if (n == 0) break;
    *delivered += n;
  }
  return out;
}

TEST(VorbisPieceTest, ALoopRunsOnAcrossItsSeamWithoutGapOrClick) {
  const Stereo loop = SecondOfChord(0.5);
  auto piece = VorbisPiece::Open(std::make_shared<std::vector<uint8_t>>(Ogg(loop, true)));
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->Loops());
  EXPECT_EQ(piece->LoopStart(), content::music::kLoopPad);
  EXPECT_EQ(piece->LoopLength(), kLoop);
  // Three rounds, in reads that never meet the seam at a read's edge.
  size_t delivered = 0;
  const std::vector<int16_t> out = ReadAll(*piece, 3 * kLoop, 997, &delivered);
  ASSERT_EQ(delivered, 3 * kLoop);  // no gap: every frame asked for came
  // Each frame against the loop it was made from (the codec's own error is all there may be): the
  // worst error within 100 frames of a seam is no worse than the worst anywhere else.
  double seamError = 0, elsewhere = 0;
  for (size_t i = 0; i < 3 * kLoop; ++i) {
    const size_t k = i % kLoop;
    const double e = std::max(std::fabs(out[2 * i] / 32768.0 - loop.left[k]),
                              std::fabs(out[2 * i + 1] / 32768.0 - loop.right[k]));
    const bool nearSeam = i >= 100 && (k < 100 || k >= kLoop - 100);
    (nearSeam ? seamError : elsewhere) = std::max(nearSeam ? seamError : elsewhere, e);
  }
  EXPECT_LT(elsewhere, 0.05);
  EXPECT_LE(seamError, elsewhere);
  // No click: the step from frame to frame differs from the loop's own step at the seam by no more than
  // the codec makes it differ anywhere else.
  auto stepError = [&](size_t i, int side) {
    const Signal& orig = side == 0 ? loop.left : loop.right;
    const double decoded = (out[2 * i + side] - out[2 * i - 2 + side]) / 32768.0;
    return std::fabs(decoded - (orig[i % kLoop] - orig[(i - 1) % kLoop]));
  };
  for (int side = 0; side < 2; ++side) {
    double body = 0;
    for (size_t i = 1000; i < kLoop - 1000; ++i) body = std::max(body, stepError(i, side));
    EXPECT_LE(stepError(kLoop, side), body) << "side " << side;
    EXPECT_LE(stepError(2 * kLoop, side), body) << "side " << side;
  }
}

TEST(VorbisPieceTest, APhraseEndsAndBrokenFilesAreRefused) {
  Stereo phrase = SecondOfChord(0.3);
  phrase.left.resize(5000);
  phrase.right.resize(5000);
  auto piece = VorbisPiece::Open(std::make_shared<std::vector<uint8_t>>(Ogg(phrase, false)));
  ASSERT_NE(piece, nullptr);
  EXPECT_FALSE(piece->Loops());
  size_t delivered = 0;
  ReadAll(*piece, 20000, 512, &delivered);
  EXPECT_EQ(delivered, 5000u);
  int16_t more[4];
  EXPECT_EQ(piece->Read(more, 2), 0u);

  const std::vector<uint8_t> good = Ogg(SecondOfChord(0.3), true);
  EXPECT_EQ(VorbisPiece::Open(std::make_shared<std::vector<uint8_t>>()), nullptr);
  EXPECT_EQ(VorbisPiece::Open(std::make_shared<std::vector<uint8_t>>(good.begin(), good.begin() + 60)),
            nullptr);
  EXPECT_EQ(VorbisPiece::Open(std::make_shared<std::vector<uint8_t>>(fixtures::SimpleWave())), nullptr);
  // A loop that would reach past the end of the piece.
  std::vector<uint8_t> out;
  std::string error;
  ASSERT_TRUE(content::music::EncodeOgg(phrase, 22050, 0.1f, {{"LOOPSTART", "100"}, {"LOOPLENGTH", "4901"}},
                                        out, error));
  EXPECT_EQ(VorbisPiece::Open(std::make_shared<std::vector<uint8_t>>(out)), nullptr);
  ASSERT_TRUE(content::music::EncodeOgg(phrase, 22050, 0.1f, {{"LOOPSTART", "100"}, {"LOOPLENGTH", "4900"}},
                                        out, error));
  EXPECT_NE(VorbisPiece::Open(std::make_shared<std::vector<uint8_t>>(out)), nullptr);
}

class MusicPlayerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Stereo silence;
    silence.left.assign(kLoop, 0.0f);
    silence.right.assign(kLoop, 0.0f);
    chord = Ogg(SecondOfChord(0.5), true);
    files::PutMemoryFile("music\\chord.ogg", chord);
    files::PutMemoryFile("music\\silence.ogg", Ogg(silence, true));
  }
  // The next `frames` frames of the player, and of the chord's piece played on its own beside it; every
  // frame of the player must be the chord's at the gain `gain(i)`, give or take the rounding.
  void ExpectGains(MusicPlayer& m, VorbisPiece& alone, size_t frames,
                   const std::function<double(size_t)>& gain) {
    std::vector<int16_t> out(2 * frames), ref(2 * frames);
    ASSERT_EQ(m.Read(out.data(), frames), frames);
    ASSERT_EQ(alone.Read(ref.data(), frames), frames);
    int worst = 0;
    size_t at = 0;
    for (size_t i = 0; i < 2 * frames; ++i) {
      const int d = std::abs(out[i] - int(std::lrint(ref[i] * gain(i / 2))));
      if (d > worst) worst = d, at = i / 2;
    }
    EXPECT_LE(worst, 1) << "at frame " << at;
  }
  std::vector<uint8_t> chord;
};

TEST_F(MusicPlayerTest, AChangeFadesOverExactlyHalfASecond) {
  MusicPlayer m;
  auto alone = VorbisPiece::Open(std::make_shared<std::vector<uint8_t>>(chord));
  ASSERT_NE(alone, nullptr);
  m.Play("music\\chord.ogg");
  EXPECT_EQ(m.Current(), "music\\chord.ogg");
  // In: a 11025th louder with every frame, full from frame 11024 on.
  const double fade = MusicPlayer::kFadeFrames;
  ExpectGains(m, *alone, 2 * MusicPlayer::kFadeFrames,
              [&](size_t i) { return std::min(1.0, (i + 1) / fade); });
  // The same piece again changes nothing.
  m.Play("music\\chord.ogg");
  ExpectGains(m, *alone, 1000, [](size_t) { return 1.0; });
  // Out, while a silent piece comes in: a 11025th quieter every frame, silent at the last one...
  m.Play("music\\silence.ogg");
  ExpectGains(m, *alone, MusicPlayer::kFadeFrames, [&](size_t i) { return 1.0 - (i + 1) / fade; });
  // ... and nothing of it after half a second.
  std::vector<int16_t> after(2 * 2000);
  m.Read(after.data(), 2000);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t v) { return v == 0; }));
  EXPECT_TRUE(m.Sounding());  // the silent piece plays on
  // "" fades the silent piece out too, over the same half second.
  m.Play("");
  m.Read(after.data(), 2000);
  EXPECT_TRUE(m.Sounding());
  std::vector<int16_t> rest(2 * MusicPlayer::kFadeFrames);
  m.Read(rest.data(), MusicPlayer::kFadeFrames - 2000);
  EXPECT_FALSE(m.Sounding());
  // A file that is not there is silence.
  m.Play("music\\missing.ogg");
  EXPECT_EQ(m.Current(), "music\\missing.ogg");
  EXPECT_FALSE(m.Sounding());
}

TEST_F(MusicPlayerTest, APreparedPieceStartsWithoutReadingItsFile) {
  MusicPlayer m;
  files::PutMemoryFile("music\\a.ogg", chord);
  files::PutMemoryFile("music\\b.ogg", chord);
  // Nothing for a name twice, "" or a file that is missing; at most kMostPrepared, the first ones named.
  m.Prepare({"music\\chord.ogg", "", "music\\missing.ogg", "music\\chord.ogg", "music\\a.ogg", "music\\b.ogg",
             "music\\silence.ogg"});
  EXPECT_EQ(m.PreparedCount(), MusicPlayer::kMostPrepared);
  EXPECT_EQ(m.Current(), "");
  EXPECT_FALSE(m.Sounding());
  // The chord's file is broken now: the piece opened ahead plays all the same, from its beginning.
  files::PutMemoryFile("music\\chord.ogg", {'O', 'g', 'g', 'S'});
  auto alone = VorbisPiece::Open(std::make_shared<std::vector<uint8_t>>(chord));
  ASSERT_NE(alone, nullptr);
  m.Play("music\\chord.ogg");
  EXPECT_EQ(m.PreparedCount(), MusicPlayer::kMostPrepared - 1);
  ExpectGains(m, *alone, MusicPlayer::kFadeFrames,
              [&](size_t i) { return (i + 1) / double(MusicPlayer::kFadeFrames); });
  // Preparing again keeps what is prepared and named, drops the rest, and leaves the piece playing be.
  m.Prepare({"music\\chord.ogg", "music\\b.ogg"});
  EXPECT_EQ(m.PreparedCount(), 1u);
  ExpectGains(m, *alone, 1000, [](size_t) { return 1.0; });
  // A piece that was not prepared is another screen's: what was prepared goes. And a piece handed out
  // once is read anew: the broken file is silence.
  m.Play("music\\a.ogg");
  EXPECT_EQ(m.PreparedCount(), 0u);
  m.Play("music\\chord.ogg");
  std::vector<int16_t> out(2 * 2 * MusicPlayer::kFadeFrames);
  m.Read(out.data(), 2 * MusicPlayer::kFadeFrames);
  EXPECT_FALSE(m.Sounding());
}

TEST(SoundOptionsTest, TheFileKeepsTheVolumesAndTheSwitchAndBrokenLinesMeanTheDefaults) {
  const SoundOptions defaults;
  EXPECT_EQ(defaults.effects, 10);
  EXPECT_EQ(defaults.music, 7);
  EXPECT_TRUE(defaults.musicOn);
  const SoundOptions chosen{7, 3, false};
  EXPECT_EQ(ParseSoundOptions(FormatSoundOptions(chosen)), chosen);
  EXPECT_EQ(FormatSoundOptions(chosen), "effects = 7\nmusic = 3\nmusic_on = 0\n");
  struct Case {
    const char* text;
    SoundOptions expected;
  };
  const Case cases[] = {
      {"", defaults},
      {"effects=0\r\nmusic=10\r\n", {0, 10, true}},
      {"effects = 11\nmusic = -1\nmusic_on = 2\n", defaults},  // out of range
      {"effects = 7x\nmusic = \nvolume = 3\nmusic_on\n", defaults},
      {"  music   =   4  \nmusic_on = 0", {10, 4, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSoundOptions(c.text), c.expected) << c.text;
}

TEST(SoundOptionsTest, EachStepIsThreeDecibelsAndZeroIsSilent) {
  EXPECT_EQ(VolumeGain(0), 0.0f);
  EXPECT_EQ(VolumeGain(10), 1.0f);
  for (int step = 1; step < 10; ++step)
    EXPECT_NEAR(20 * std::log10(VolumeGain(step)), -3.0 * (10 - step), 1e-4) << step;
  EXPECT_EQ(VolumeGain(-1), 0.0f);
  EXPECT_EQ(VolumeGain(11), 1.0f);
}

}  // namespace
