// The RTF reader's lists: the list table and the older paragraph numbering are read into
// definitions, and a list paragraph without its own label gets one made from them.
#include <algorithm>

#include "editor/richtext/RtfReaderParts.h"
#include "editor/richtext/TextCodec.h"

namespace qv::richtext::rtfread {

namespace {

// Caps the levels kept per list and per override, since a \listlevel or \lfolevel past the ninth
// adds none, and sizes each count vector, so a clamped `ilvl` of at most 8 indexes it.
constexpr int kLevels = 9;
// Past this many lists or overrides, a new id is dropped, but an id already stored is still
// replaced.
constexpr size_t kMaxLists = 4096;

// A number in Roman numerals (up to 3999; larger ones as digits).
std::string Roman(int n, bool upper) {
  // Out of range, the number stays as digits: 0 gives "0" and 4000 gives "4000".
  if (n <= 0 || n >= 4000) return std::to_string(n);
  static const std::pair<int, const char*> parts[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
      {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
  std::string s;
  // Greedy subtraction: 1994 takes m, cm, xc and iv, giving "mcmxciv".
  for (const auto& [value, letters] : parts)
    for (; n >= value; n -= value) s += letters;
  // The table is lowercase, so shifting from 'a' to 'A' gives the capitals.
  if (upper) std::transform(s.begin(), s.end(), s.begin(), [](char c) { return char(c - 'a' + 'A'); });
  return s;
}

// A number as letters: a to z, then aa to zz, and so on (as Word counts).
std::string Letters(int n, bool upper) {
  if (n <= 0) return std::to_string(n);
  // One letter repeats: 27 gives repeat 2 and letter index 0, so "aa", and 52 gives "zz". At most
  // 16 copies are made.
  const int repeat = (n - 1) / 26 + 1;
  return std::string(size_t(std::min(repeat, 16)), char((upper ? 'A' : 'a') + (n - 1) % 26));
}

}  // namespace

std::string ListLabels::Number(int nfc, int n) {
  switch (nfc) {
    case 1: return Roman(n, true);
    case 2: return Roman(n, false);
    case 3: return Letters(n, true);
    case 4: return Letters(n, false);
    // Pads 0 to 9 to two digits, so 7 gives "07"; negatives such as -5 stay "-5".
    case 22: return n < 10 && n >= 0 ? "0" + std::to_string(n) : std::to_string(n);
    case 23:
    // These formats show no number text; ListLabel turns 23 into a bullet when the level has no
    // text of its own.
    case 255: return {};
    default: return std::to_string(n);
  }
}

void ListLabels::BeginList() {
  inList_ = true;
  listId_.reset();
  pending_ = List{};
}

void ListLabels::EndList() {
  // The list is stored only if a \listid was read inside it.
  if (inList_ && listId_ && (lists_.size() < kMaxLists || lists_.count(*listId_)))
    lists_[*listId_] = std::move(pending_);
  inList_ = false;
}

void ListLabels::BeginLevel() {
  if (inList_) {
    if (pending_.levels.size() < kLevels) pending_.levels.emplace_back();
  } else if (inOverride_ && !pendingOverride_.levels.empty()) {
    OverrideLevel& l = pendingOverride_.levels.back();
    l.read = true;
    l.level = Level{};
  }
}

ListLabels::Level* ListLabels::CurrentLevel() {
  if (inList_) return pending_.levels.empty() ? nullptr : &pending_.levels.back();
  // An override's level takes settings only once BeginLevel has marked it read.
  if (inOverride_ && !pendingOverride_.levels.empty() && pendingOverride_.levels.back().read)
    return &pendingOverride_.levels.back().level;
  return nullptr;
}

void ListLabels::SetListId(int id) {
  if (inList_) listId_ = id;
}
void ListLabels::SetLevelFormat(int nfc) {
  if (Level* l = CurrentLevel()) l->nfc = nfc;
}
void ListLabels::SetLevelStart(int start) {
  if (Level* l = CurrentLevel()) l->start = start;
}
void ListLabels::SetLevelFollow(int follow) {
  if (Level* l = CurrentLevel()) l->follow = follow;
}
void ListLabels::SetLevelFont(int font) {
  if (Level* l = CurrentLevel()) l->font = font;
}
std::u32string* ListLabels::LevelText() {
  Level* l = CurrentLevel();
  return l ? &l->text : nullptr;
}

void ListLabels::BeginOverride() {
  inOverride_ = true;
  pendingOverride_ = Override{};
  overrideNumber_ = -1;
}

void ListLabels::EndOverride() {
  // The override is kept only with a non-negative \ls number and a list id, so ListLabel can
  // dereference `listId`.
  if (inOverride_ && overrideNumber_ >= 0 && pendingOverride_.listId &&
      (overrides_.size() < kMaxLists || overrides_.count(overrideNumber_)))
    overrides_[overrideNumber_] = std::move(pendingOverride_);
  inOverride_ = false;
}

void ListLabels::SetOverrideListId(int id) {
  if (inOverride_) pendingOverride_.listId = id;
}
void ListLabels::SetOverrideNumber(int ls) {
  if (inOverride_) overrideNumber_ = ls;
}
void ListLabels::BeginOverrideLevel() {
  if (inOverride_ && pendingOverride_.levels.size() < kLevels) pendingOverride_.levels.emplace_back();
}
void ListLabels::SetOverrideFormat() {
  if (inOverride_ && !pendingOverride_.levels.empty()) pendingOverride_.levels.back().format = true;
}
void ListLabels::SetOverrideStartOnly() {
  if (inOverride_ && !pendingOverride_.levels.empty()) pendingOverride_.levels.back().startOnly = true;
}
const ListLabels::Level& ListLabels::LevelOf(const List& list, const Override& o, int k) {
  if (k >= 0 && size_t(k) < o.levels.size()) {
    const OverrideLevel& own = o.levels[size_t(k)];
    // The override's level is used unless it was marked start-only without a format change.
    if (own.read && (own.format || !own.startOnly)) return own.level;
  }
  // Otherwise the list's level is used, with `k` clamped to its deepest: a list of 3 levels asked
  // for level 5 gives level 2. The caller ensures the list has levels.
  return list.levels[size_t(std::clamp(k, 0, int(list.levels.size()) - 1))];
}

void ListLabels::BeginPn() {
  pn_ = Pn{};
  pnSet_ = true;
}
// Clamped so it indexes `pnCounts_` within its 12 entries.
void ListLabels::SetPnLevel(int level) { pn_.level = std::clamp(level, 1, 11); }
void ListLabels::SetPnFormat(int nfc) { pn_.nfc = nfc; }
void ListLabels::SetPnStart(int start) { pn_.start = start; }
void ListLabels::SetPnFont(int font) { pn_.font = font; }
std::u32string* ListLabels::PnText(bool before) { return before ? &pn_.before : &pn_.after; }

std::optional<std::string> ListLabels::ListLabel(int ls, int ilvl, const Decode& decode) {
  auto o = overrides_.find(ls);
  if (o == overrides_.end()) return std::nullopt;
  const Override& over = o->second;
  auto l = lists_.find(*over.listId);
  if (l == lists_.end() || l->second.levels.empty()) return std::nullopt;
  const List& list = l->second;
  // A level the list does not define is its deepest one, unless the override defines it.
  ilvl = std::clamp(ilvl, 0, std::max(int(list.levels.size()), int(over.levels.size())) - 1);
  // Counts are keyed by list id, so every override of the same list shares them.
  std::vector<int>& counts = counts_[*over.listId];
  counts.resize(kLevels, 0);
  const Level& level = LevelOf(list, over, ilvl);
  // A zero count means not started: the first paragraph takes the level's start, later ones add
  // one, and deeper levels are zeroed so they restart.
  counts[size_t(ilvl)] = counts[size_t(ilvl)] == 0 ? level.start : counts[size_t(ilvl)] + 1;
  for (int k = ilvl + 1; k < kLevels; ++k) counts[size_t(k)] = 0;

  auto number = [&](int k) {
    const Level& at = LevelOf(list, over, k);
    // A level that has not been counted yet shows its start value.
    return Number(at.nfc, counts[size_t(k)] == 0 ? at.start : counts[size_t(k)]);
  };
  std::string label;
  if (level.text.empty()) {
    // Without level text, format 23 gives a bullet; otherwise the number with a dot, such as "3.",
    // or nothing if the format shows no number.
    label = level.nfc == 23 ? "\u2022" : number(ilvl).empty() ? "" : number(ilvl) + ".";
  } else {
    // The first character is the length of the text; characters 0 to 8 stand for the
    // numbers of those levels.
    const char32_t first = level.text[0];
    // The stated length is capped to the characters present after the first.
    const size_t length = std::min<size_t>(first >= kByte ? first - kByte : first, level.text.size() - 1);
    for (size_t k = 1; k <= length; ++k) {
      char32_t c = level.text[k];
      const char32_t value = c >= kByte ? c - kByte : c;
      if (value < char32_t(kLevels)) {
        // Placeholders for levels deeper than `ilvl` are dropped. A text of length 3 holding level
        // 0, a dot and level 1, with counts 2 and 4, gives "2.4".
        if (int(value) <= ilvl) label += number(int(value));
        continue;
      }
      c = decode(level.font, c);
      if (c == 0xFFFD) return std::nullopt;  // a byte its font's code page has no character for
      // Decoded control characters below a space are left out.
      if (c >= 0x20) codec::AppendUtf8(label, c);
    }
  }
  if (label.empty()) return label;
  // A follow of 1 appends a space, 2 nothing, and any other value a tab.
  return label + (level.follow == 1 ? " " : level.follow == 2 ? "" : "\t");
}

std::string ListLabels::PnLabel(const Decode& decode) {
  if (!pnSet_) return {};
  std::string label;
  auto text = [&](const std::u32string& t) {
    for (char32_t c : t) {
      c = decode(pn_.font, c);
      if (c >= 0x20) codec::AppendUtf8(label, c);
    }
  };
  text(pn_.before);
  // Level 11 is a bullet and is not counted.
  if (pn_.level != 11) {
    int& count = pnCounts_[pn_.level];
    count = count == 0 ? pn_.start : count + 1;
    // Outline levels zero the deeper outline levels; the body level 10 zeroes none.
    if (pn_.level < 10)
      for (int k = pn_.level + 1; k < 10; ++k) pnCounts_[k] = 0;
    label += Number(pn_.nfc, count);
  } else {
    pnCounts_[10] = 0;  // a bullet ends the body's numbered paragraphs
    // The default bullet appears only when no text comes before or after it.
    if (pn_.before.empty() && pn_.after.empty()) label += "\u2022";
  }
  text(pn_.after);
  // A non-empty label is followed by a tab.
  return label.empty() ? label : label + "\t";
}

// Zeroing the body count makes the next \pn body paragraph start again from its start value.
void ListLabels::Unnumbered() { pnCounts_[10] = 0; }

}  // namespace qv::richtext::rtfread
