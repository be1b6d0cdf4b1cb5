/*
 * Reads and writes the demo file: an identity record (magic, format, game version), the header,
 * the header's save files, one record per frame of inputs, and an end mark holding the frame
 * count. Each record's layout is given once by a *Fields template. That template takes either a
 * FieldWriter, writing from a const record, or a FieldReader, filling the record in, so writing
 * and reading keep the same field order. HeaderBytes, FrameBytes and EndBytes build the records
 * that Recorder writes as the game runs. Parse reads the whole file back, checking each record
 * before the next, and turns the records into Header and Input values.
 */
#include "app/demo.h"

#include <utility>

#include "platform/virtual_keys.h"
#include "util/field_io.h"
#include "weapons/weapon.h"

namespace demo {
namespace {

// A frame of 3 inputs opens with the byte 3; a frame of 300 opens with 254, then 300 in 16 bits.
constexpr uint8_t kManyInputs = 254;  // a frame of more inputs gives their count in 16 bits
// Never a count, because counts of 254 and up use kManyInputs.
constexpr uint8_t kEndMark = 255;
// Parse refuses a header that claims more save files than this.
constexpr uint32_t kMaxSaves = 16;
// 16 MiB, passed to Blob as the largest save file one record takes.
constexpr uint32_t kMaxSaveBytes = 16u << 20;

// The file's records, in file order: what tells a demo and its format (the one part that stays the
// same in every format), the rest of the header, the save files, then the frames up to the end mark.
struct IdentityRecord {
  // Defaults to this game's format, so the writer does not need to set it.
  uint32_t format = kFormatVersion;
  // Sixteen characters plus a terminator, matching the length 16 given to TerminatedText.
  char gameVersion[17] = {};
};

struct HeaderRecord {
  uint32_t start = START_TITLE;
  char map[65] = {};
  uint32_t fullLoadout = 0;
  uint32_t options = 0;
  // The 64-bit calendarSeconds is split into two words, low first: 0x100000005 is written as low
  // 5, high 1.
  uint32_t secondsLow = 0;
  uint32_t secondsHigh = 0;
  uint32_t campaign[CampaignRecord::kWords] = {};
  // How many SavedFileRecords follow the header; Parse caps it at kMaxSaves.
  uint32_t saveCount = 0;
};

struct SavedFileRecord {
  char name[33] = {};
  std::vector<uint8_t> bytes;
};

// A frame's record opens with its input count: below 254 in this byte itself, else 254 and the count in
// 16 bits. 255 instead marks the end, with the number of frames before it.
struct FrameLead {
  uint8_t lead = 0;
  uint16_t manyInputs = 0;
  uint32_t frameCount = 0;
};

// One input: its kind, then what that kind carries.
struct InputRecord {
  uint8_t kind = 0;
  uint16_t key = 0;     // a key
  uint8_t small = 0;    // a character, the Alt state, a mouse button
  uint8_t pressed = 0;  // 0 or 1
  int16_t x = 0;
  int16_t y = 0;
  int16_t wheel = 0;
};

template <class Io, class R>
void IdentityFields(Io& io, R& r) {
  // Checked first on reading, so a file of another kind is reported as such and not as a damaged
  // demo.
  io.Magic("QDEM");
  io.U32(r.format);
  io.TerminatedText(r.gameVersion, 16);
}

template <class Io, class R>
void HeaderFields(Io& io, R& r) {
  io.U32(r.start);
  io.TerminatedText(r.map, 64);
  io.U32(r.fullLoadout);
  io.U32(r.options);
  io.U32(r.secondsLow);
  io.U32(r.secondsHigh);
  for (auto& word : r.campaign) io.U32(word);
  io.U32(r.saveCount);
}

template <class Io, class R>
void SavedFileFields(Io& io, R& r) {
  io.TerminatedText(r.name, 32);
  io.Blob(r.bytes, kMaxSaveBytes);
}

template <class Io, class R>
void FrameLeadFields(Io& io, R& r) {
  // The lead byte comes first, so that on reading the optional field after it is chosen by the
  // value just read.
  io.U8(r.lead);
  if (r.lead == kManyInputs) io.U16(r.manyInputs);
  if (r.lead == kEndMark) io.U32(r.frameCount);
}

template <class Io, class R>
void InputFields(Io& io, R& r) {
  // Each kind stores only the fields it uses: a key takes 16 bits, while a character, Alt state or
  // button takes one byte.
  io.U8(r.kind);
  switch (r.kind) {
    case Input::KEY_DOWN:
    case Input::KEY_UP:
      io.U16(r.key);
      break;
    case Input::TEXT:
    case Input::ALT_STATE:
    case Input::PAD_BUTTON:
      io.U8(r.small);
      break;
    case Input::MOUSE_MOVE:
      io.I16(r.x);
      io.I16(r.y);
      break;
    case Input::MOUSE_BUTTON:
      io.U8(r.small);
      io.U8(r.pressed);
      io.I16(r.x);
      io.I16(r.y);
      break;
    case Input::MOUSE_WHEEL:
      io.I16(r.wheel);
      break;
    default:
      break;  // IDLE_WORK carries nothing; a kind that is none is refused by the reader
  }
}

// Saturates instead of wrapping: 40000 becomes 32767, and -40000 becomes -32768.
int16_t Clamp16(int32_t v) {
  return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// Fills every field whatever the kind, storing the key in both 16 and 8 bits; InputFields then
// writes only the fields that kind carries.
InputRecord RecordOf(const Input& in) {
  InputRecord r;
  r.kind = in.kind;
  r.key = uint16_t(in.key);
  r.small = uint8_t(in.key);
  r.pressed = in.pressed ? 1 : 0;
  r.x = Clamp16(in.x);
  r.y = Clamp16(in.y);
  r.wheel = Clamp16(in.wheel);
  return r;
}

// The input of a record; nothing for a kind that is none (the kinds run from KEY_DOWN to PAD_BUTTON),
// or a button that is neither up nor down. What a kind does not carry is 0 in the record.
std::optional<Input> InputOfRecord(const InputRecord& r) {
  if (r.kind < Input::KEY_DOWN || r.kind > Input::PAD_BUTTON || r.pressed > 1) return std::nullopt;
  Input in;
  in.kind = Input::Kind(r.kind);
  // The key comes from whichever field the kind's layout read.
  in.key = (r.kind == Input::KEY_DOWN || r.kind == Input::KEY_UP) ? r.key : r.small;
  in.pressed = r.pressed != 0;
  in.x = r.x;
  in.y = r.y;
  in.wheel = r.wheel;
  return in;
}

}  // namespace

// Text characters and pad buttons keep their low 8 bits, the single byte their records hold;
// events of other types are not recorded.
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

// An unknown kind leaves the event's default type, and the other fields are copied whatever the
// kind.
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

// Builds the identity and header records from h, then one record per save file, all in one buffer;
// saveCount is the number of saves written after it.
std::vector<uint8_t> HeaderBytes(const Header& h) {
  IdentityRecord id;
  SetText(id.gameVersion, h.gameVersion);
  HeaderRecord r;
  r.start = h.start;
  SetText(r.map, h.map);
  r.fullLoadout = h.fullLoadout ? 1 : 0;
  r.options = h.options;
  r.secondsLow = uint32_t(uint64_t(h.calendarSeconds));
  r.secondsHigh = uint32_t(uint64_t(h.calendarSeconds) >> 32);
  h.campaign.ToWords(r.campaign);
  r.saveCount = uint32_t(h.saves.size());
  ByteWriter w;
  FieldWriter io(w);
  IdentityFields(io, std::as_const(id));
  HeaderFields(io, std::as_const(r));
  for (const SavedFile& f : h.saves) {
    SavedFileRecord file;
    SetText(file.name, f.name);
    file.bytes = f.bytes;
    SavedFileFields(io, std::as_const(file));
  }
  return w.data;
}

std::vector<uint8_t> FrameBytes(const std::vector<Input>& inputs) {
  // A frame holds at most 65535 inputs, the largest 16-bit count; inputs past that are not
  // written.
  const size_t count = inputs.size() > 65535 ? 65535 : inputs.size();
  FrameLead lead;
  // Example: 253 inputs give the lead 253, while 254 inputs give the lead 254 followed by 254 in
  // 16 bits. manyInputs is always set but written only after kManyInputs.
  lead.lead = count < kManyInputs ? uint8_t(count) : kManyInputs;
  lead.manyInputs = uint16_t(count);
  ByteWriter w;
  FieldWriter io(w);
  FrameLeadFields(io, std::as_const(lead));
  for (size_t i = 0; i < count; ++i) {
    const InputRecord record = RecordOf(inputs[i]);
    InputFields(io, record);
  }
  return w.data;
}

// The end mark carries the count of frames written before it, which Parse compares with the frames
// it read.
std::vector<uint8_t> EndBytes(uint32_t frameCount) {
  FrameLead end;
  end.lead = kEndMark;
  end.frameCount = frameCount;
  ByteWriter w;
  FieldWriter io(w);
  FrameLeadFields(io, std::as_const(end));
  return w.data;
}

// The checks run in file order (magic, a complete identity record, format, game version, then the
// header's values and the campaign), and each failure puts its own sentence in error.
std::optional<Demo> Parse(const std::vector<uint8_t>& bytes, const std::string& gameVersion,
                          std::string& error) {
  ByteReader r(bytes);
  FieldReader io(r);
  IdentityRecord id;
  IdentityFields(io, id);
  if (io.WrongMagic()) {
    error = "this is not a demo of this game";
    return std::nullopt;
  }
  if (!r.Ok()) {
    error = "the demo is cut short in its header";
    return std::nullopt;
  }
  // Compared before the header is read, because only the identity record has a layout every format
  // shares.
  if (id.format != kFormatVersion) {
    error = "the demo has format " + std::to_string(id.format) + "; this game plays format " +
            std::to_string(kFormatVersion);
    return std::nullopt;
  }
  // A demo from another version is refused outright, even when its format matches.
  if (gameVersion != id.gameVersion) {
    error = std::string("the demo was recorded by version ") + id.gameVersion +
            " of the game; this is version " + gameVersion + ", which may play it differently";
    return std::nullopt;
  }
  HeaderRecord rec;
  HeaderFields(io, rec);
  if (!r.Ok()) {
    error = "the demo is cut short in its header";
    return std::nullopt;
  }
  // start must be a known StartKind, fullLoadout must be 0 or 1, and a mission start needs a map
  // name.
  if (rec.start > START_MISSION || rec.fullLoadout > 1 || rec.saveCount > kMaxSaves ||
      (rec.start == START_MISSION && !rec.map[0])) {
    error = "the demo's header is damaged";
    return std::nullopt;
  }
  Demo d;
  Header& h = d.header;
  h.gameVersion = id.gameVersion;
  h.start = StartKind(rec.start);
  h.map = rec.map;
  h.fullLoadout = rec.fullLoadout != 0;
  h.options = rec.options;
  h.calendarSeconds = int64_t(uint64_t(rec.secondsLow) | (uint64_t(rec.secondsHigh) << 32));
  h.campaign.FromWords(rec.campaign);
  if (!CampaignIsPlausible(h.campaign)) {
    error = "the demo's header is damaged";
    return std::nullopt;
  }
  for (uint32_t i = 0; i < rec.saveCount; ++i) {
    SavedFileRecord file;
    SavedFileFields(io, file);
    if (!r.Ok()) {
      error = "the demo is cut short in its save files";
      return std::nullopt;
    }
    h.saves.push_back({file.name, std::move(file.bytes)});
  }
  // Frames are read until the bytes run out. A file that stops cleanly between frames is returned
  // with the frames it holds, and finished is set only by a sound end mark.
  while (!r.AtEnd()) {
    FrameLead lead;
    FrameLeadFields(io, lead);
    if (lead.lead == kEndMark) {
      // The end mark must be whole, must count exactly the frames read, and must be the last bytes
      // of the file.
      if (!r.Ok() || lead.frameCount != d.frames.size() || !r.AtEnd()) {
        error = "the demo's end mark is damaged";
        return std::nullopt;
      }
      d.finished = true;
      break;
    }
    if (!r.Ok()) {
      error = "the demo is cut short in frame " + std::to_string(d.frames.size() + 1);
      return std::nullopt;
    }
    // The count comes from the lead byte or, after kManyInputs, from the 16-bit field.
    std::vector<Input> inputs(lead.lead == kManyInputs ? lead.manyInputs : lead.lead);
    for (Input& in : inputs) {
      InputRecord record;
      InputFields(io, record);
      // A read that ran out is not converted, so a cut-short frame and a bad input kind give
      // different messages.
      std::optional<Input> got = r.Ok() ? InputOfRecord(record) : std::nullopt;
      if (!got) {
        error = r.Ok() ? "the demo is damaged in frame " + std::to_string(d.frames.size() + 1)
                       : "the demo is cut short in frame " + std::to_string(d.frames.size() + 1);
        return std::nullopt;
      }
      in = *got;
    }
    d.frames.push_back(std::move(inputs));
  }
  return d;
}

// Closes any demo already open, which writes its end mark; when Create fails, nothing is written
// and false is returned.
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

// Does nothing when no file is open, as after a failed Open or a full disk. Otherwise it writes
// the gathered inputs as one frame, even an empty one, and counts it.
void Recorder::FrameDone() {
  if (!file_.IsOpen()) return;
  Write(FrameBytes(pending_));
  pending_.clear();
  ++frames_;
}

// Writes the end mark with the frame count before syncing, so Parse finds the count it checks
// against the frames.
void Recorder::Close() {
  if (!file_.IsOpen()) return;
  Write(EndBytes(frames_));
  file_.SyncAndClose();
}

// Ends an open recording with its end mark when the Recorder goes away.
Recorder::~Recorder() {
  Close();
}

}  // namespace demo
