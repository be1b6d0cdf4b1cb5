// Menu pictures: the shared background, the headings of the shop, save, load and credits screens, the
// menu item labels, selectors and decorations; and the menu scripts, copied from the sources.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "content/art/parts.h"
#include "content/text/texts.h"

namespace content::art {

namespace {

Canvas MenuBackground() {
  const int W = 640, H = 480;
  Canvas c(W, H);
  c.FillAll([&](int x, int y) {
    Col col = Mix(Hex(0x101A34), Hex(0x03050C), y / 480.0f);
    // faint tactical grid, a brighter line every fourth
    bool minor = (x % 32 == 0) || (y % 32 == 0);
    bool major = (x % 128 == 0) || (y % 128 == 0);
    if (major)
      col = Add(col, 14);
    else if (minor)
      col = Add(col, 6);
    // vignette
    float dx = (x - 320) / 320.0f, dy = (y - 240) / 240.0f;
    float v = 1.0f - 0.55f * std::pow(std::min(1.0f, (dx * dx + dy * dy) / 2.0f), 1.2f);
    return Scale(col, v);
  });
  // radar emblem in the top left, beside the headings
  const float cx = 100, cy = 72;
  for (int r = 16; r <= 56; r += 20) c.Fill(Ring(cx, cy, r - 0.8f, r + 0.4f), Hex(0x3C6C8C), 0.55f, 3);
  c.Fill(Ring(cx, cy, 60, 62.5f), Hex(0x6C94B4), 0.8f, 3);
  c.Fill(Rect(cx - 62, cy - 0.5f, 124, 1), Hex(0x3C6C8C), 0.4f);
  c.Fill(Rect(cx - 0.5f, cy - 62, 1, 124), Hex(0x3C6C8C), 0.4f);
  // sweep: a fading wedge behind the beam
  for (int y = int(cy - 60); y <= int(cy + 60); ++y)
    for (int x = int(cx - 60); x <= int(cx + 60); ++x) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
      if (d > 59) continue;
      float a = std::atan2(dy, dx) * 180.0f / 3.14159265f;    // -180..180, 0 = right
      float behind = std::fmod(-35.0f - a + 720.0f, 360.0f);  // degrees behind the beam at -35
      if (behind < 70) c.Put(x, y, Hex(0x40C080), 0.28f * (1 - behind / 70.0f));
    }
  c.Fill(Capsule(cx, cy, cx + 58 * std::cos(-35 * 3.14159265f / 180),
                 cy + 58 * std::sin(-35 * 3.14159265f / 180), 0.8f),
         Hex(0x80F0B0), 0.8f, 3);
  // blips
  c.Fill(Circle(cx + 30, cy - 12, 2.2f), Hex(0xA0FFC0), 0.9f, 3);
  c.Fill(Circle(cx - 22, cy + 28, 1.8f), Hex(0x60C090), 0.6f, 3);
  // rule under the heading area, and corner brackets round the page
  for (int x = 196; x < 628; ++x) {
    float k = 1 - std::fabs((x - 412) / 216.0f);
    c.Put(x, 121, Hex(0xC8A050), 0.3f + 0.6f * k);
    c.Put(x, 122, Hex(0x201408), 0.6f);
  }
  // the top corners belong to the emblem and the headings; brackets only at the foot of the page
  Col br = Hex(0x58789C);
  c.Fill(Rect(8, 470, 28, 2), br, 0.7f);
  c.Fill(Rect(604, 470, 28, 2), br, 0.7f);
  c.Fill(Rect(8, 444, 2, 28), br, 0.7f);
  c.Fill(Rect(630, 444, 2, 28), br, 0.7f);
  return c;
}

LabelStyle ItemStyle() {
  LabelStyle s;
  s.top = Hex(0xFFF4C8);
  s.bottom = Hex(0xD8A848);
  s.rim = Hex(0x1C1004);
  s.outline = 2;
  s.shadow = 2;
  s.bevel = 0.2f;
  return s;
}

// One picture with a frame per label, all as large as the largest; labels left-aligned, centred vertically.
SprImage LabelFrames(FontFace& face, const std::vector<std::string>& labels, int px) {
  std::vector<Canvas> cs;
  int w = 0, h = 0;
  face.SetPixelSize(px);
  for (const std::string& l : labels) {
    cs.push_back(StyleLabel(RenderLine(face, l, 1, true).mask, ItemStyle()));
    w = std::max(w, cs.back().W());
    h = std::max(h, cs.back().H());
  }
  std::vector<Canvas> frames;
  for (const Canvas& c : cs) {
    frames.emplace_back(w, h);
    frames.back().Blit(c, 0, (h - c.H()) / 2);
  }
  return ToSpr(frames);
}

// The rows of a canvas that hold anything: first and one past the last.
std::pair<int, int> InkRows(const Canvas& c) {
  int first = c.H(), end = 0;
  for (int y = 0; y < c.H(); ++y)
    for (int x = 0; x < c.W(); ++x)
      if (c.Opaque(x, y)) {
        first = std::min(first, y);
        end = y + 1;
        break;
      }
  return {std::min(first, end), end};
}

// Menu items with a small line under the label that says what the choice does: the label is drawn as
// LabelFrames draws it (a size smaller where it would not fit `maxW`) and stays in the middle of the
// picture (the game centres items and the selector on their middle), the caption hangs below its
// letters, and the picture grows by as much above as the caption adds below.
SprImage CaptionedFrames(FontFace& face, FontFace& small, const std::vector<std::string>& labels,
                         const std::vector<std::string>& captions, int px, int maxW) {
  LabelStyle quiet;
  quiet.top = Hex(0xD4DCE6);
  quiet.bottom = Hex(0x8E9CB0);
  quiet.rim = Hex(0x06080C);
  quiet.outline = 1;
  quiet.shadow = 1;
  quiet.bevel = 0.1f;
  std::vector<Canvas> cs, caps;
  int w = 0, h = 0;
  for (; px >= 12; --px) {
    cs.clear();
    w = h = 0;
    face.SetPixelSize(px);
    for (const std::string& l : labels) {
      cs.push_back(StyleLabel(RenderLine(face, l, 1, true).mask, ItemStyle()));
      w = std::max(w, cs.back().W());
      h = std::max(h, cs.back().H());
    }
    if (w <= maxW) break;
  }
  small.SetPixelSize(13);
  int below = 0;
  for (size_t i = 0; i < labels.size(); ++i) {
    const std::string& text = captions[std::min(i, captions.size() - 1)];
    Canvas full = StyleLabel(RenderLine(small, text, 1, false).mask, quiet);
    auto [first, end] = InkRows(full);
    Canvas cap(full.W(), end - first);
    cap.Blit(full, 0, -first);
    caps.push_back(cap);
    const int labelEnd = (h - cs[i].H()) / 2 + InkRows(cs[i]).second;
    w = std::max(w, 4 + cap.W());
    below = std::max(below, labelEnd + 1 + cap.H() - h);
  }
  std::vector<Canvas> frames;
  for (size_t i = 0; i < cs.size(); ++i) {
    frames.emplace_back(w, h + 2 * below);
    const int top = below + (h - cs[i].H()) / 2;
    frames.back().Blit(cs[i], 0, top);
    frames.back().Blit(caps[i], 4, top + InkRows(cs[i]).second + 1);
  }
  return ToSpr(frames);
}

// Every label of the sound menu that the player reads, in one table: the menu's heading, the options'
// item that opens it, the switches' frames (off, on), and the volume items' words, drawn with each step
// 0..10 behind them and a bar of ten segments filled up to the step.
struct SoundMenuLabels {
  const char* heading;
  const char* opener;
  const char* effectsOff;
  const char* effectsOn;
  const char* musicOff;
  const char* musicOn;
  const char* effectsVolume;
  const char* musicVolume;
};
constexpr SoundMenuLabels kSoundMenuLabels = {
    "TON & MUSIK", "TON & MUSIK", "SOUND: AUS", "SOUND: AN",
    "MUSIK: AUS",  "MUSIK: AN",   "EFFEKTE: ",  "MUSIK: ",
};

// A volume item: the label with its step, then ten segments, those up to the step lit.
SprImage VolumeFrames(FontFace& face, const std::string& word, int px) {
  face.SetPixelSize(px);
  std::vector<Canvas> labels;
  int textW = 0, h = 0;
  for (int step = 0; step <= 10; ++step) {
    labels.push_back(StyleLabel(RenderLine(face, word + std::to_string(step), 1, true).mask, ItemStyle()));
    textW = std::max(textW, labels.back().W());
    h = std::max(h, labels.back().H());
  }
  const int segW = 8, segH = 14, gap = 3, barX = textW + 10;
  const int w = barX + 10 * (segW + gap);
  std::vector<Canvas> frames;
  for (int step = 0; step <= 10; ++step) {
    Canvas c(w, h);
    c.Blit(labels[step], 0, (h - labels[step].H()) / 2);
    const int y = (h - segH) / 2;
    for (int i = 0; i < 10; ++i) {
      const int x = barX + i * (segW + gap);
      // dark rim around every segment, the lit ones in the labels' gold, the others a dim slot
      c.Fill(Rect(float(x), float(y), float(segW), float(segH)), Hex(0x1C1004));
      if (i < step)
        c.FillFn(Rect(float(x + 1), float(y + 1), float(segW - 2), float(segH - 2)),
                 [&](float, float yy) { return Mix(Hex(0xFFF4C8), Hex(0xD8A848), (yy - y) / float(segH)); });
      else
        c.Fill(Rect(float(x + 1), float(y + 1), float(segW - 2), float(segH - 2)), Hex(0x3A3020));
    }
    frames.push_back(std::move(c));
  }
  return ToSpr(frames);
}

// The menu selector: a chevron pointing at the item, pulsing in size and glow.
SprImage Selector() {
  const int W = 40, H = 30, N = 8;
  auto frames = Frames(N, W, H, [](Canvas& c, int f) {
    float pulse = 0.5f - 0.5f * std::cos(f * 2 * 3.14159265f / N);  // 0..1..0
    float s = 0.82f + 0.18f * pulse;
    float cx = 20, cy = 15;
    auto P = [&](float x, float y) { return std::make_pair(cx + (x - cx) * s, cy + (y - cy) * s); };
    // glow halo, dithered
    c.Fill(Ellipse(22, 15, 17 * s, 12 * s), Hex(0xF0B040), 0.15f + 0.25f * pulse, 2);
    Shape outer = Polygon({P(6, 3), P(20, 3), P(34, 15), P(20, 27), P(6, 27), P(18, 15)});
    c.Fill(outer, Hex(0x000000), 1);
    Shape inner = Polygon({P(9, 5.5f), P(19, 5.5f), P(31, 15), P(19, 24.5f), P(9, 24.5f), P(20.5f, 15)});
    c.FillFn(inner, [&](float, float y) {
      return Mix(Mix(Hex(0xFFF4C0), Hex(0xE89830), (y - 5) / 20.0f), Hex(0xFFFFE0), 0.35f * pulse);
    });
  });
  Quant q;
  q.ditherAlpha = true;
  return ToSpr(frames, q);
}

// The row marker of the shop and the save screen: a small arrow ending just before the text at x 130.
SprImage SmallSelector() {
  Canvas c(34, 11);
  c.Fill(Polygon({{1, 2}, {22, 2}, {22, 0}, {33, 5.5f}, {22, 11}, {22, 9}, {1, 9}}), Hex(0x1C1004));
  c.FillFn(Polygon({{2, 3.5f}, {23, 3.5f}, {23, 2}, {31, 5.5f}, {23, 9}, {23, 7.5f}, {2, 7.5f}}),
           [](float, float y) { return Mix(Hex(0xFFF0B0), Hex(0xD09030), (y - 2) / 7.0f); });
  return ToSpr(c);
}

// The English twins of the pictures with words: the words come from content/english/texts.txt
// ("picture.NAME", frames or lines split at " | "; "caption.NAME"), and every picture drawn here with
// German words needs them, with as many frames as the German one.
class Twins {
 public:
  explicit Twins(const std::string& sources) {
    std::vector<std::string> ignored;  // the text catalogues report the source's faults
    ReadEnglishTexts(sources, english_, ignored);
  }
  // The English words of `gameName`, one per German frame; empty (and an error noted) when they are missing.
  std::vector<std::string> Words(const std::string& gameName, const std::vector<std::string>& german) {
    const std::string key = PictureKey(gameName);
    used_.insert(key);
    const std::string* text = english_.Find(key);
    if (!text) {
      Fail(english_.Where("") + "no English twin for " + gameName + ": add the line  " + key + " = " +
           Join(german));
      return {};
    }
    std::vector<std::string> frames = SplitFrames(*text);
    if (frames.size() != german.size()) {
      Fail(english_.Where(key) + key + ": " + std::to_string(german.size()) + " parts split by \" | \", as " +
           Join(german));
      return {};
    }
    return frames;
  }
  std::string Caption(const std::string& gameName, const std::string& german) {
    const std::string key = CaptionKey(gameName);
    used_.insert(key);
    const std::string* text = english_.Find(key);
    if (!text) {
      Fail(english_.Where("") + "no English caption for " + gameName + ": add the line  " + key + " = " +
           german);
      return {};
    }
    return *text;
  }
  // The twin's name in the pack.
  static std::string Name(const std::string& gameName) { return "english\\" + gameName; }
  // Words for pictures that there are not; true when all of them were used.
  bool AllUsed() {
    for (const auto& [key, text] : english_.texts)
      if ((key.rfind("picture.", 0) == 0 || key.rfind("caption.", 0) == 0) && !used_.count(key))
        Fail(english_.Where(key) + key + ": no picture of the menus is called menu\\" +
             key.substr(key.find('.') + 1) + ".spr");
    return ok_;
  }
  bool Ok() const { return ok_; }

 private:
  static std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? " | " : "") + parts[i];
    return out;
  }
  void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    ok_ = false;
  }
  TextSource english_;
  std::set<std::string> used_;
  bool ok_ = true;
};

// Item labels as LabelFrames draws them, a size smaller where they would not fit `maxW`.
SprImage LabelFramesFit(FontFace& face, const std::vector<std::string>& labels, int px, int maxW) {
  for (; px > 12; --px) {
    face.SetPixelSize(px);
    int w = 0;
    for (const std::string& l : labels)
      w = std::max(w, StyleLabel(RenderLine(face, l, 1, true).mask, ItemStyle()).W());
    if (w <= maxW) break;
  }
  return LabelFrames(face, labels, px);
}

// A heading of two lines, one above the other, each at `px`.
Canvas TwoLineHeading(FontFace& face, const std::string& first, const std::string& second, int px,
                      const MetalStyle& style) {
  Canvas q1 = MetalText(face, first, px, style, 1), q2 = MetalText(face, second, px, style, 1);
  Canvas out(std::max(q1.W(), q2.W()), q1.H() + q2.H() + 2);
  out.Blit(q1, 0, 0);
  out.Blit(q2, 0, q1.H() + 2);
  return out;
}

}  // namespace

bool CopyMenuScripts(Pack& pack, const std::string& sources) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(sources) / "menus", ec))
    if (e.is_regular_file() && e.path().extension() == ".mnu") files.push_back(e.path());
  if (ec) {
    std::fprintf(stderr, "quarzel-content: no menu scripts in %s/menus\n", sources.c_str());
    return false;
  }
  std::sort(files.begin(), files.end());
  bool ok = !files.empty();
  for (const fs::path& f : files) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(f.string(), bytes)) {
      std::fprintf(stderr, "quarzel-content: cannot read %s\n", f.c_str());
      ok = false;
      continue;
    }
    ok = pack.Write("menu\\" + f.filename().string(), bytes) && ok;
  }
  return ok;
}

bool WriteMenus(Pack& pack, const std::string& sources) {
  FontFace bold, cond;
  if (!bold.Open("DejaVuSans-Bold.ttf") || !cond.Open("DejaVuSansCondensed-Bold.ttf")) {
    std::fprintf(stderr, "quarzel-content: %s%s\n", bold.Error().c_str(), cond.Error().c_str());
    return false;
  }
  Twins twins(sources);
  bool ok = pack.WriteSpr("menu\\menu_bg.spr", ToSpr(MenuBackground(), Quant{true, false, true}));

  // headings of the shop, save, load and credits screens, drawn at (200, 7): at most 420 x 110
  MetalStyle heading;
  heading.warm = true;
  heading.bevel = 3;
  heading.rim = 2;
  heading.shadow = 3;
  const std::pair<const char*, const char*> headings[] = {{"menu\\equipment.spr", "AUSR\xDCSTUNG"},
                                                          {"menu\\save_large.spr", "SPEICHERN"},
                                                          {"menu\\load_large.spr", "LADEN"},
                                                          {"menu\\credits_large.spr", "MITWIRKENDE"},
                                                          {"menu\\controls_large.spr", "STEUERUNG"}};
  for (const auto& [name, text] : headings) {
    ok = pack.WriteSpr(name, ToSpr(MetalTextFit(bold, text, 64, 420, 110, heading, 2))) && ok;
    for (const std::string& words : twins.Words(name, {text}))
      ok = pack.WriteSpr(Twins::Name(name), ToSpr(MetalTextFit(bold, words, 64, 420, 110, heading, 2))) && ok;
  }

  // decorations of the menu scripts (the game's name is the same in every language)
  MetalStyle logo;
  logo.bevel = 4;
  logo.rim = 2;
  logo.shadow = 4;
  ok =
      pack.WriteSpr("menu\\deco_main.spr", ToSpr(MetalTextFit(bold, "QUARZEL", 84, 420, 110, logo, 3))) && ok;
  const std::pair<const char*, const char*> decos[] = {{"menu\\deco_pause.spr", "PAUSE"},
                                                       {"menu\\deco_options.spr", "OPTIONEN"},
                                                       {"menu\\deco_ops.spr", "EINSATZLEITUNG"},
                                                       {"menu\\deco_difficulty.spr", "SCHWIERIGKEIT"}};
  for (const auto& [name, text] : decos) {
    ok = pack.WriteSpr(name, ToSpr(MetalTextFit(bold, text, 56, 420, 90, heading, 1))) && ok;
    for (const std::string& words : twins.Words(name, {text}))
      ok = pack.WriteSpr(Twins::Name(name), ToSpr(MetalTextFit(bold, words, 56, 420, 90, heading, 1))) && ok;
  }
  // the quit question on two lines, so it can be as large as the other headings
  ok = pack.WriteSpr("menu\\deco_quit.spr",
                     ToSpr(TwoLineHeading(bold, "SPIEL WIRKLICH", "BEENDEN?", 44, heading))) &&
       ok;
  if (std::vector<std::string> q = twins.Words("menu\\deco_quit.spr", {"SPIEL WIRKLICH", "BEENDEN?"});
      !q.empty())
    ok = pack.WriteSpr(Twins::Name("menu\\deco_quit.spr"),
                       ToSpr(TwoLineHeading(bold, q[0], q[1], 44, heading))) &&
         ok;

  ok = pack.WriteSpr("menu\\selector.spr", Selector()) && ok;
  ok = pack.WriteSpr("menu\\smallselector.spr", SmallSelector()) && ok;

  // item labels: one frame per state; the English ones a size smaller where they would run off the
  // screen (the items start at x 230: 406 pixels leave a margin at the right edge)
  const int px = 27;
  const std::pair<const char*, std::vector<std::string>> items[] = {
      {"menu\\i_newgame.spr", {"NEUES SPIEL"}},
      {"menu\\i_loadgame.spr", {"SPIEL LADEN"}},
      {"menu\\i_savegame.spr", {"SPIEL SPEICHERN"}},
      {"menu\\i_options.spr", {"OPTIONEN"}},
      {"menu\\i_credits.spr", {"MITWIRKENDE"}},
      {"menu\\i_quit.spr", {"BEENDEN"}},
      {"menu\\i_resume.spr", {"WEITER"}},
      {"menu\\i_back.spr",
       {"ZUR\xDC"
        "CK"}},
      {"menu\\i_yes.spr", {"JA"}},
      {"menu\\i_no.spr", {"NEIN"}},
      {"menu\\i_autoquick.spr", {"AUTO-QUICKSAVE: AUS", "AUTO-QUICKSAVE: AN"}},
      {"menu\\i_shadows.spr", {"SCHATTEN: AUS", "SCHATTEN: AN"}},
      {"menu\\i_mouse.spr", {"MAUSSTEUERUNG: AUS", "MAUSSTEUERUNG: AN"}},
      // the in-game menu's way back to the start of the mission
      {"menu\\i_restart.spr", {"MISSION NEU BEGINNEN"}},
      // the language, named in itself: frame 0 deutsch, 1 english
      {"menu\\i_language.spr", {"SPRACHE: DEUTSCH", "SPRACHE: ENGLISH"}},
      // the options' way to the controls screen, where the player chooses keys and buttons
      {"menu\\i_controls.spr", {"STEUERUNG"}},
  };
  for (const auto& [name, labels] : items) {
    ok = pack.WriteSpr(name, LabelFrames(bold, labels, px)) && ok;
    if (std::vector<std::string> words = twins.Words(name, labels); !words.empty())
      ok = pack.WriteSpr(Twins::Name(name), LabelFramesFit(bold, words, px, 406)) && ok;
  }

  // the difficulty: the options' item (frames leicht, normal, schwer) says whom the choice concerns; the
  // new-game menu asks with one item per difficulty and says what each does
  const std::vector<std::string> levels = {"SCHWIERIGKEIT: LEICHT", "SCHWIERIGKEIT: NORMAL",
                                           "SCHWIERIGKEIT: SCHWER"};
  const std::pair<const char*, std::pair<std::vector<std::string>, std::string>> captioned[] = {
      {"menu\\i_difficulty_next.spr",
       {levels,
        "GILT F\xDCR DAS N\xC4"
        "CHSTE NEUE SPIEL"}},
      {"menu\\i_difficulty.spr", {levels, "GILT SOFORT F\xDCR DIESE KAMPAGNE"}},
      {"menu\\i_easy.spr", {{"LEICHT"}, "GEGNER Z\xD6GERN, SEHEN UND TREFFEN WENIGER"}},
      {"menu\\i_normal.spr", {{"NORMAL"}, "DAS SPIEL, WIE ES GEDACHT IST"}},
      {"menu\\i_hard.spr", {{"SCHWER"}, "GEGNER SEHEN WEITER UND TREFFEN H\xC4RTER"}},
  };
  for (const auto& [name, parts] : captioned) {
    ok = pack.WriteSpr(name, CaptionedFrames(bold, cond, parts.first, {parts.second}, px, 406)) && ok;
    std::vector<std::string> words = twins.Words(name, parts.first);
    const std::string caption = twins.Caption(name, parts.second);
    if (!words.empty() && !caption.empty())
      ok = pack.WriteSpr(Twins::Name(name), CaptionedFrames(bold, cond, words, {caption}, px, 406)) && ok;
  }

  // the sound menu: its heading, the options' item that opens it, its switches and its volumes
  const SoundMenuLabels& sl = kSoundMenuLabels;
  ok =
      pack.WriteSpr("menu\\deco_sound.spr", ToSpr(MetalTextFit(bold, sl.heading, 56, 420, 90, heading, 1))) &&
      ok;
  for (const std::string& words : twins.Words("menu\\deco_sound.spr", {sl.heading}))
    ok = pack.WriteSpr(Twins::Name("menu\\deco_sound.spr"),
                       ToSpr(MetalTextFit(bold, words, 56, 420, 90, heading, 1))) &&
         ok;
  const std::pair<const char*, std::vector<std::string>> soundItems[] = {
      {"menu\\i_soundmenu.spr", {sl.opener}},
      {"menu\\i_sound.spr", {sl.effectsOff, sl.effectsOn}},
      {"menu\\i_music.spr", {sl.musicOff, sl.musicOn}},
  };
  for (const auto& [name, labels] : soundItems) {
    ok = pack.WriteSpr(name, LabelFrames(bold, labels, px)) && ok;
    if (std::vector<std::string> words = twins.Words(name, labels); !words.empty())
      ok = pack.WriteSpr(Twins::Name(name), LabelFramesFit(bold, words, px, 406)) && ok;
  }
  const std::pair<const char*, const char*> volumes[] = {{"menu\\i_effects.spr", sl.effectsVolume},
                                                         {"menu\\i_musicvol.spr", sl.musicVolume}};
  for (const auto& [name, word] : volumes) {
    ok = pack.WriteSpr(name, VolumeFrames(bold, word, px)) && ok;
    for (const std::string& words : twins.Words(name, {word}))
      ok = pack.WriteSpr(Twins::Name(name), VolumeFrames(bold, words, px)) && ok;
  }

  ok = CopyMenuScripts(pack, sources) && ok;
  return twins.AllUsed() && ok;
}

}  // namespace content::art
