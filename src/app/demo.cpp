#include "app/demo.h"

#include <cstring>

#include "platform/virtual_keys.h"
#include "util/byte_reader.h"
#include "weapons/weapon.h"

namespace demo {
namespace {

constexpr char kMagic[4] = {'Q', 'D', 'E', 'M'};
constexpr uint8_t kManyInputs = 254;  // a frame of more inputs gives their count in 16 bits
constexpr uint8_t kEndMark = 255;
constexpr uint32_t kMaxSaves = 16;
constexpr uint32_t kMaxSaveBytes = 16u << 20;

int16_t Clamp16(int32_t v) {
  return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

void WriteInput(ByteWriter& w, const Input& in) {
  w.U8(in.kind);
  switch (in.kind) {
    case Input::KEY_DOWN:
    case Input::KEY_UP:
      w.U16(uint16_t(in.key));
      break;
    case Input::TEXT:
    case Input::ALT_STATE:
    case Input::PAD_BUTTON:
      w.U8(uint8_t(in.key));
      break;
    case Input::MOUSE_MOVE:
      w.U16(uint16_t(Clamp16(in.x)));
      w.U16(uint16_t(Clamp16(in.y)));
      break;
    case Input::MOUSE_BUTTON:
      w.U8(uint8_t(in.key));
      w.U8(in.pressed ? 1 : 0);
      w.U16(uint16_t(Clamp16(in.x)));
      w.U16(uint16_t(Clamp16(in.y)));
      break;
    case Input::MOUSE_WHEEL:
      w.U16(uint16_t(Clamp16(in.wheel)));
      break;
    case Input::IDLE_WORK:
      break;
  }
}

bool ReadInput(ByteReader& r, Input& in) {
  uint8_t kind = 0, b = 0, pressed = 0;
  uint16_t u = 0, x = 0, y = 0;
  if (!r.U8(kind)) return false;
  in = Input();
  switch (kind) {
    case Input::KEY_DOWN:
    case Input::KEY_UP:
      if (!r.U16(u)) return false;
      in.key = u;
      break;
    case Input::TEXT:
    case Input::ALT_STATE:
    case Input::PAD_BUTTON:
      if (!r.U8(b)) return false;
      in.key = b;
      break;
    case Input::MOUSE_MOVE:
      if (!r.U16(x) || !r.U16(y)) return false;
      in.x = int16_t(x);
      in.y = int16_t(y);
      break;
    case Input::MOUSE_BUTTON:
      if (!r.U8(b) || !r.U8(pressed) || !r.U16(x) || !r.U16(y) || pressed > 1) return false;
      in.key = b;
      in.pressed = pressed != 0;
      in.x = int16_t(x);
      in.y = int16_t(y);
      break;
    case Input::MOUSE_WHEEL:
      if (!r.U16(u)) return false;
      in.wheel = int16_t(u);
      break;
    case Input::IDLE_WORK:
      break;
    default:
      return false;  // no input of that kind
  }
  in.kind = Input::Kind(kind);
  return true;
}

}  // namespace

std::optional<Input> InputOf(const platform::Event& e) {
  Input in;
  switch (e.type) {
    case platform::EventType::KeyDown:
      in.kind = Input::KEY_DOWN;
      in.key = e.key;
      return in;
    case platform::EventType::KeyUp:
      in.kind = Input::KEY_UP;
      in.key = e.key;
      return in;
    case platform::EventType::Text:
      in.kind = Input::TEXT;
      in.key = e.key & 255;
      return in;
    case platform::EventType::MouseMove:
      in.kind = Input::MOUSE_MOVE;
      in.x = e.x;
      in.y = e.y;
      return in;
    case platform::EventType::MouseButton:
      in.kind = Input::MOUSE_BUTTON;
      in.key = e.key;
      in.pressed = e.pressed;
      in.x = e.x;
      in.y = e.y;
      return in;
    case platform::EventType::MouseWheel:
      in.kind = Input::MOUSE_WHEEL;
      in.wheel = e.wheel;
      return in;
    case platform::EventType::PadButton:
      in.kind = Input::PAD_BUTTON;
      in.key = e.key & 255;
      return in;
    default:
      return std::nullopt;
  }
}

platform::Event EventOf(const Input& in) {
  platform::Event e;
  switch (in.kind) {
    case Input::KEY_DOWN:
      e.type = platform::EventType::KeyDown;
      break;
    case Input::KEY_UP:
      e.type = platform::EventType::KeyUp;
      break;
    case Input::TEXT:
      e.type = platform::EventType::Text;
      break;
    case Input::MOUSE_MOVE:
      e.type = platform::EventType::MouseMove;
      break;
    case Input::MOUSE_BUTTON:
      e.type = platform::EventType::MouseButton;
      break;
    case Input::MOUSE_WHEEL:
      e.type = platform::EventType::MouseWheel;
      break;
    case Input::PAD_BUTTON:
      e.type = platform::EventType::PadButton;
      break;
    default:
      break;
  }
  e.key = in.key;
  e.x = in.x;
  e.y = in.y;
  e.pressed = in.pressed;
  e.wheel = in.wheel;
  return e;
}

std::vector<uint8_t> HeaderBytes(const Header& h) {
  ByteWriter w;
  w.Bytes(kMagic, 4);
  w.U32(kFormatVersion);
  w.FixedString(h.gameVersion.c_str(), 16);
  w.U32(h.start);
  w.FixedString(h.map.c_str(), 64);
  w.U32(h.fullLoadout ? 1 : 0);
  w.U32(h.options);
  w.U32(uint32_t(uint64_t(h.calendarSeconds)));
  w.U32(uint32_t(uint64_t(h.calendarSeconds) >> 32));
  uint32_t words[CampaignRecord::kWords];
  h.campaign.ToWords(words);
  for (uint32_t word : words) w.U32(word);
  w.U32(uint32_t(h.saves.size()));
  for (const SavedFile& f : h.saves) {
    w.FixedString(f.name.c_str(), 32);
    w.U32(uint32_t(f.bytes.size()));
    w.Bytes(f.bytes.data(), f.bytes.size());
  }
  return w.data;
}

std::vector<uint8_t> FrameBytes(const std::vector<Input>& inputs) {
  ByteWriter w;
  if (inputs.size() < kManyInputs) {
    w.U8(uint8_t(inputs.size()));
  } else {
    w.U8(kManyInputs);
    w.U16(uint16_t(inputs.size() > 65535 ? 65535 : inputs.size()));
  }
  for (size_t i = 0; i < inputs.size() && i < 65535; ++i) WriteInput(w, inputs[i]);
  return w.data;
}

std::vector<uint8_t> EndBytes(uint32_t frameCount) {
  ByteWriter w;
  w.U8(kEndMark);
  w.U32(frameCount);
  return w.data;
}

std::optional<Demo> Parse(const std::vector<uint8_t>& bytes, const std::string& gameVersion,
                          std::string& error) {
  ByteReader r(bytes);
  char magic[4];
  if (!r.Bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) {
    error = "this is not a demo of this game";
    return std::nullopt;
  }
  uint32_t version = 0;
  char gameVer[17], map[65];
  if (!r.U32(version) || !r.FixedString(gameVer, 16)) {
    error = "the demo is cut short in its header";
    return std::nullopt;
  }
  if (version != kFormatVersion) {
    error = "the demo has format " + std::to_string(version) + "; this game plays format " +
            std::to_string(kFormatVersion);
    return std::nullopt;
  }
  if (gameVersion != gameVer) {
    error = std::string("the demo was recorded by version ") + gameVer + " of the game; this is version " +
            gameVersion + ", which may play it differently";
    return std::nullopt;
  }
  Demo d;
  Header& h = d.header;
  h.gameVersion = gameVer;
  uint32_t start = 0, loadout = 0, low = 0, high = 0, saveCount = 0;
  uint32_t words[CampaignRecord::kWords];
  r.U32(start);
  r.FixedString(map, 64);
  r.U32(loadout);
  r.U32(h.options);
  r.U32(low);
  r.U32(high);
  for (uint32_t& word : words) r.U32(word);
  r.U32(saveCount);
  if (!r.Ok()) {
    error = "the demo is cut short in its header";
    return std::nullopt;
  }
  if (start > START_MISSION || loadout > 1 || saveCount > kMaxSaves || (start == START_MISSION && !map[0])) {
    error = "the demo's header is damaged";
    return std::nullopt;
  }
  h.start = StartKind(start);
  h.map = map;
  h.fullLoadout = loadout != 0;
  h.calendarSeconds = int64_t(uint64_t(low) | (uint64_t(high) << 32));
  h.campaign.FromWords(words);
  if (!CampaignIsPlausible(h.campaign)) {
    error = "the demo's header is damaged";
    return std::nullopt;
  }
  for (uint32_t i = 0; i < saveCount; ++i) {
    char name[33];
    uint32_t size = 0;
    if (!r.FixedString(name, 32) || !r.U32(size) || size > kMaxSaveBytes || size > r.Remaining()) {
      error = "the demo is cut short in its save files";
      return std::nullopt;
    }
    SavedFile f;
    f.name = name;
    const uint8_t* p = r.Take(size);
    if (size) f.bytes.assign(p, p + size);
    h.saves.push_back(std::move(f));
  }
  while (!r.AtEnd()) {
    uint8_t first = 0;
    r.U8(first);
    if (first == kEndMark) {
      uint32_t count = 0;
      if (!r.U32(count) || count != d.frames.size() || !r.AtEnd()) {
        error = "the demo's end mark is damaged";
        return std::nullopt;
      }
      d.finished = true;
      break;
    }
    uint32_t n = first;
    if (first == kManyInputs) {
      uint16_t many = 0;
      if (!r.U16(many)) {
        error = "the demo is cut short in frame " + std::to_string(d.frames.size() + 1);
        return std::nullopt;
      }
      n = many;
    }
    std::vector<Input> inputs(n);
    for (Input& in : inputs) {
      if (!ReadInput(r, in)) {
        error = r.Ok() ? "the demo is damaged in frame " + std::to_string(d.frames.size() + 1)
                       : "the demo is cut short in frame " + std::to_string(d.frames.size() + 1);
        return std::nullopt;
      }
    }
    d.frames.push_back(std::move(inputs));
  }
  return d;
}

bool Recorder::Open(const std::string& path, const Header& header) {
  Close();
  if (!file_.Create(path)) return false;
  frames_ = 0;
  pending_.clear();
  Write(HeaderBytes(header));
  return true;
}

void Recorder::Write(const std::vector<uint8_t>& bytes) {
  // One write per record: a game that dies between two frames leaves whole records behind. A full disk
  // closes the file: the demo ends there, the game goes on.
  file_.Write(bytes.data(), bytes.size());
}

void Recorder::FrameDone() {
  if (!file_.IsOpen()) return;
  Write(FrameBytes(pending_));
  pending_.clear();
  ++frames_;
}

void Recorder::Close() {
  if (!file_.IsOpen()) return;
  Write(EndBytes(frames_));
  file_.SyncAndClose();
}

Recorder::~Recorder() {
  Close();
}

}  // namespace demo
