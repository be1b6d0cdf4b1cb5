// Whether the texts of a language fit where the game draws them, measured with the widths of the game's
// two fonts and wrapped as the game wraps them. The content tool measures with the fonts it draws, the
// checks of the pack with the fonts the game loads; both ask the same questions here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/game_texts.h"
#include "util/text_layout.h"

// The widths of a font's characters (0 for one it lacks) and its line height.
struct FontMetrics {
  int32_t widths[256] = {};
  int32_t lineHeight = 0;

  int32_t Width(uint8_t c) const { return widths[c]; }
  int32_t LineWidth(const std::string& text) const {
    int32_t w = 0;
    for (char c : text) w += widths[uint8_t(c)];
    return w;
  }
};

// Room between the world map's payment line and the money at its right.
constexpr int32_t kPaymentGap = 8;
// The money's right edge on the world map, 4 pixels from the screen's.
constexpr int32_t kPaymentLineEnd = 636;
// The slots' names are fields of 32 bytes with their terminator.
constexpr size_t kMaxSlotText = 31;

// The letters of a text as the place shows them.
inline std::string ShownLetters(std::string text, TextCase letters) {
  for (char& c : text) {
    const uint8_t u = uint8_t(c);
    if (letters != CASE_AS_IS && u >= 'a' && u <= 'z') c = char(u - 'a' + 'A');
    if (letters == CASE_BRIEFING_UPPER && (u == 0xE4 || u == 0xF6 || u == 0xFC)) c = char(u - 0x20);
  }
  return text;
}

// "" when `text` fits `place` (drawn with `font`), else what is wrong.
inline std::string PlaceProblem(const std::string& text, const TextPlace& place, const FontMetrics& font) {
  if (place.width <= 0 || font.lineHeight <= 0) return "";
  const std::string shown = ShownLetters(text, place.letters);
  const int32_t height = place.height > 0 ? place.height : place.lines * font.lineHeight;
  const TextFit fit = MeasureText(shown.c_str(), place.width, height, font.lineHeight,
                                  [&font](uint8_t c) { return font.Width(c); });
  if (fit.Fits()) return "";
  std::string why =
      "does not fit " + std::string(place.name) + " (" + std::to_string(place.width) + " pixels";
  if (place.height > 0)
    why += " by " + std::to_string(place.height);
  else
    why += place.lines == 1 ? ", one line" : ", " + std::to_string(place.lines) + " lines";
  return why + (fit.overhang ? "; a word is wider than that)" : ")");
}

struct TextProblem {
  std::string key;  // the text's key in the catalogues
  std::string why;
};

// The texts of one language (`text(id)` gives each) that do not fit their places, or that lack the mark
// where the number goes.
template <typename TextOf>
std::vector<TextProblem> TextFitProblems(TextOf text, const FontMetrics& small, const FontMetrics& tiny) {
  std::vector<TextProblem> problems;
  auto font = [&](const TextPlace& p) -> const FontMetrics& { return p.font == FONT_SMALL ? small : tiny; };
  for (const GameText& g : kGameTexts) {
    std::string t = text(g.id);
    if (g.sample) t = FillInNumber(t, g.sample);
    const std::string why = PlaceProblem(t, g.place, font(g.place));
    if (!why.empty()) problems.push_back({g.key, why});
  }
  // The PDA when the agent is dead, with every key it can offer.
  const std::string death = PlaceProblem(DeathMessage(text, true, true), text_place::kPda, small);
  if (!death.empty())
    problems.push_back({kGameTexts[TEXT_PLAYER_DEAD].key, "with the pda.key_* lines " + death});
  // The payment line of the largest reward beside the largest money.
  std::string payment = PaymentText(text, 99999);
  payment.pop_back();  // its line feed
  const int32_t room = kPaymentLineEnd - kPaymentGap - tiny.LineWidth(MoneyText(text, 99999999));
  if (tiny.LineWidth(ShownLetters(payment, CASE_BRIEFING_UPPER)) > room)
    problems.push_back(
        {kGameTexts[TEXT_PAYMENT].key, "does not fit beside map.money on the world map's first line"});
  for (TextId id : {TEXT_SLOT_EMPTY, TEXT_SLOT_QUICK})
    if (std::string(text(id)).size() > kMaxSlotText)
      problems.push_back(
          {kGameTexts[id].key, "a slot's name holds at most " + std::to_string(kMaxSlotText) + " bytes"});
  const std::string thousands = text(TEXT_THOUSANDS);
  if (thousands.size() > 3 || thousands.find_first_of("0123456789") != std::string::npos)
    problems.push_back({kGameTexts[TEXT_THOUSANDS].key, "at most three characters, and no digit"});
  for (const GameText& g : kGameTexts)
    if (CountNumberSlots(text(g.id)) != CountNumberSlots(g.german))
      problems.push_back({g.key, "needs " + std::to_string(CountNumberSlots(g.german)) + " " + kTextSlot +
                                     " where the number goes, as the German text has"});
  return problems;
}

// "" when a mission's name fits the world map's list, else why not.
inline std::string MissionNameProblem(const std::string& name, const FontMetrics& tiny) {
  if (name.empty()) return "the name is empty";
  if (name.size() > 31) return "the name has more than 31 bytes";
  std::string shown = name;
  for (char& c : shown)
    if (c == '_') c = ' ';
  return PlaceProblem(shown, text_place::kMissionName, tiny);
}

// "" when a mission's briefing fits under the world map with the payment line of `reward` above it.
template <typename TextOf>
std::string BriefingProblem(const std::string& briefing, int32_t reward, TextOf text,
                            const FontMetrics& tiny) {
  if (briefing.empty()) return "the briefing is empty";
  return PlaceProblem(PaymentText(text, reward) + briefing, text_place::kBriefing, tiny);
}
