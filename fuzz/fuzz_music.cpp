// An Ogg Vorbis file from the fuzzer, played by the music player as a piece of the game's music: opened,
// decoded through more than its length (round its loop, if its comments give one), changed for another
// piece with the fade, and pulled through the sound devices' mixer stream at another rate.
#include <memory>
#include <vector>

#include "fuzz_common.h"
#include "platform/files.h"
#include "platform/mixer.h"
#include "sound/music.h"
#include "sound/vorbis_piece.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  std::vector<uint8_t> bytes = FuzzBytes(data, size);
  {
    auto piece = VorbisPiece::Open(std::make_shared<std::vector<uint8_t>>(bytes));
    std::vector<int16_t> out(2 * 4096);
    for (int i = 0; piece && i < 64; ++i)
      if (piece->Read(out.data(), 4000) == 0) break;
  }
  files::PutMemoryFile("music\\f.ogg", std::move(bytes));
  auto player = std::make_shared<MusicPlayer>();
  player->Play("music\\f.ogg");
  platform::MixStream stream(player, MusicPlayer::kRate);
  std::vector<int32_t> mixed(2 * 2048);
  for (int i = 0; i < 40; ++i) {
    if (i == 20) player->Play("");
    stream.MixInto(mixed.data(), 2048, 48000);
  }
  return 0;
}
