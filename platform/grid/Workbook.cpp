/*
 * Keeps a workbook of sheets whose cells live in a row-to-column map, and moves it to and from a
 * JSON file. Each change that sums can see takes a fresh revision from one process-wide counter,
 * and sum cells are worked out lazily, once per revision, so reads between changes reuse the
 * cached totals. Cells are put in storable form on the way in, and cells that hold nothing are
 * pruned, so the maps keep only cells with a value, a font or a sum. Reading streams the text
 * through a SAX handler that builds each sheet as its object closes, stops at the first refusal by
 * throwing, and replaces the workbook only when the whole file was accepted.
 */
#include "platform/grid/Workbook.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <new>
#include <stdexcept>
#include <istream>
#include <memory>
#include <tuple>
#include <nlohmann/json.hpp>

#include "platform/files/AtomicFile.h"

namespace qv::grid {

// Gives the text a cell shows for a number: zero, negative zero, NaN and infinities all read "0";
// otherwise the shortest form that reads back as the same double, rewritten in fixed notation when
// that form has an exponent. For example 1e21 first comes out as "1e+21" and is written again as
// "1000000000000000000000", while 2.5 stays "2.5".
std::string NumberCellText(double v) {
  if (v == 0 || !std::isfinite(v)) return "0";
  // Large enough for the fixed form of every double (up to 309 integer digits, or 324
  // decimals for the smallest subnormal).
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest round-trip form
  std::string s(buf, res.ptr);
  // Keep plain decimal notation (no exponent) so every reader sees digits and a point.
  if (s.find_first_of("eE") != std::string::npos) {
    res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    // Should the fixed form not fit, the exponent form is kept.
    if (res.ec == std::errc()) s.assign(buf, res.ptr);
  }
  return s;
}

// Tells whether a cell text is a plain decimal number and, if so, sets `out`; `out` is left
// untouched on false. Only spaces around the number are trimmed, one leading '+' is allowed
// (from_chars refuses it), and the whole trimmed text must be consumed. For example " +12.5 "
// gives 12.5, while "+-1", "-", "12abc" and a value too large for a double give false.
bool ParsePlainNumber(const std::string& s, double& out) {
  size_t b = s.find_first_not_of(' ');
  // Empty or all spaces: not a number.
  if (b == std::string::npos) return false;
  size_t e = s.find_last_not_of(' ');
  const char* first = s.data() + b;
  const char* last = s.data() + e + 1;
  if (*first == '+') {
    ++first;
    // A lone '+' or "+-" is refused; from_chars would otherwise go on to read the minus.
    if (first == last || *first == '-') return false;
  }
  // from_chars also takes "inf", "nan" and hexadecimal-free forms only; the first character
  // must start a number so that words such as "infinity" stay text.
  char c0 = *first == '-' && first + 1 < last ? first[1] : *first;
  if (!(std::isdigit(static_cast<unsigned char>(c0)) || c0 == '.')) return false;
  double v = 0;
  auto res = std::from_chars(first, last, v);
  // An out-of-range value sets ec and a trailing character leaves ptr short of last; either keeps
  // the text a text.
  if (res.ec != std::errc() || res.ptr != last || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// ---- stored forms --------------------------------------------------------------------

namespace {

// Revisions start at 1 and rise with each call; fetch_add hands every caller a distinct value
// whatever the memory order, so sheets on different threads still get different revisions.
std::atomic<uint64_t> g_revision{0};
uint64_t NextRevision() { return g_revision.fetch_add(1, std::memory_order_relaxed) + 1; }

// The largest font size a cell keeps (and the file reader takes).
constexpr double kMaxFontSize = 1000;

// JSON strings must be UTF-8. Texts that reached a cell from an older 8-bit file may hold
// single bytes that are not; each such byte is written as the Latin-1 character of that
// value rather than refused, so a save never fails on one odd character.
std::string ValidUtf8(const std::string& s) {
  // Pure ASCII is already valid UTF-8 and is returned as it is.
  if (std::all_of(s.begin(), s.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) return s;
  // isCont is false past the end, so a sequence cut off by the end of the text counts as invalid.
  auto isCont = [&](size_t i) { return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; };
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    // Lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF, and a lone continuation byte, keep len at 0 and are
    // taken as single invalid bytes.
    if (b < 0x80) len = 1;
    else if (b >= 0xC2 && b <= 0xDF) len = 2;
    else if (b >= 0xE0 && b <= 0xEF) len = 3;
    else if (b >= 0xF0 && b <= 0xF4) len = 4;
    bool ok = len > 0;
    for (size_t k = 1; ok && k < len; ++k) ok = isCont(i + k);
    if (ok && len == 3) {
      unsigned char b1 = static_cast<unsigned char>(s[i + 1]);
      ok = !(b == 0xE0 && b1 < 0xA0) && !(b == 0xED && b1 >= 0xA0);  // overlong, surrogates
    } else if (ok && len == 4) {
      unsigned char b1 = static_cast<unsigned char>(s[i + 1]);
      // 0xF0 followed by less than 0x90 is overlong; 0xF4 followed by 0x90 or more lies above the
      // highest code point.
      ok = !(b == 0xF0 && b1 < 0x90) && !(b == 0xF4 && b1 >= 0x90);
    }
    if (ok) {
      out.append(s, i, len);
      i += len;
    } else {
      // The invalid byte becomes the two-byte sequence for the code point of the same value: 0xE9,
      // for example, becomes 0xC3 0xA9. Only that one byte is consumed, so the byte after it is
      // looked at afresh.
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
      ++i;
    }
  }
  return out;
}

// A font in the form a cell keeps: a size within 0..kMaxFontSize, a 24-bit colour.
CellFont StorableFont(CellFont f) {
  // NaN and negative sizes become 0, which FontJson leaves out of the file.
  if (!std::isfinite(f.size) || f.size < 0) f.size = 0;
  f.size = std::min(f.size, kMaxFontSize);
  // Bits above the low 24 are dropped, matching the reader, which takes colours only up to
  // 0xFFFFFF.
  f.color &= 0xFFFFFFu;
  return f;
}

// A cell in the form a sheet keeps: an empty text is an empty cell, a number is finite, and
// a cell holds only the value of its kind.
Cell StorableCell(Cell c) {
  c.font = StorableFont(std::move(c.font));
  switch (c.kind) {
    case Cell::Kind::Text:
      c.number = 0;
      if (c.text.empty()) c.kind = Cell::Kind::Empty;
      break;
    case Cell::Kind::Number:
      c.text.clear();
      if (!std::isfinite(c.number)) c.number = 0;
      break;
    // Empty and any other kind value end up as an empty cell with no text and no number.
    default:
      c.kind = Cell::Kind::Empty;
      c.text.clear();
      c.number = 0;
      break;
  }
  return c;
}

// An empty cell with the default font carries nothing a sheet must keep, so Prune and ClearRange
// may erase it.
bool HoldsNothing(const Cell& c) { return c.kind == Cell::Kind::Empty && c.font == CellFont{}; }

}  // namespace

// ---- Sheet -------------------------------------------------------------------------

Sheet::Sheet() : revision_(NextRevision()) {}
Sheet::Sheet(std::string name) : name_(std::move(name)), revision_(NextRevision()) {}
// A new revision makes sumsAt_ differ from revision_, so the next sum read recomputes every sum.
void Sheet::Touch() { revision_ = NextRevision(); }
// Renaming takes no new revision: no sum depends on the name.
void Sheet::SetName(const std::string& n) { name_ = n; }

// Columns are 1-based; a column past the stored headings has no heading and reads as an empty
// text.
std::string Sheet::ColText(int col) const {
  if (col < 1 || col > static_cast<int>(headings_.size())) return "";
  return headings_[col - 1];
}

// Columns outside 1..kMaxCols are ignored; the heading list grows up to the column written,
// leaving empty headings before it.
void Sheet::SetColText(int col, const std::string& text) {
  if (col < 1 || col > kMaxCols) return;
  if (static_cast<int>(headings_.size()) < col) headings_.resize(col);
  headings_[col - 1] = text;
  Touch();
}

void Sheet::SetHeaderHeight(int h) {
  headerHeight_ = std::clamp(h, 0, kMaxHeaderHeight);
  Touch();
}

void Sheet::SetMaxCol(int n) {
  maxCol_ = std::clamp(n, 0, kMaxCols);
  Touch();
}

// Rows below the new count are dropped together with the sum formulas placed on them; {n + 1,
// INT_MIN} sorts before every key of row n + 1, so lower_bound finds the first sum past the last
// kept row.
void Sheet::SetMaxRow(int n) {
  n = std::clamp(n, 1, kMaxRows);
  maxRow_ = n;
  rows_.erase(rows_.upper_bound(n), rows_.end());
  sums_.erase(sums_.lower_bound({n + 1, INT_MIN}), sums_.end());
  Touch();
}

// Gives the rightmost column holding a value in any row, or 0 when no cell holds one; cells that
// carry only a font do not count.
int Sheet::LastCol() const {
  int last = 0;
  for (const auto& [r, row] : rows_)
    for (auto it = row.rbegin(); it != row.rend() && it->first > last; ++it)
      if (it->second.kind != Cell::Kind::Empty) {
        last = it->first;
        break;
      }
  return last;
}

// Null when the cell was never stored or has been pruned; callers read that as an empty cell with
// the default font.
const Cell* Sheet::CellAt(int row, int col) const {
  auto r = rows_.find(row);
  if (r == rows_.end()) return nullptr;
  auto c = r->second.find(col);
  return c == r->second.end() ? nullptr : &c->second;
}

// Creates the cell when absent (empty, default font) and raises the row count to cover it; it
// checks no bounds and takes no revision, so callers check the position first and call Touch
// after.
Cell& Sheet::At(int row, int col) {
  if (row > maxRow_) maxRow_ = row;
  return rows_[row][col];
}

// Removes a stored cell that holds nothing, unless it is a sum cell, and removes its row when that
// was the row's last cell; the row count is left as it is.
void Sheet::Prune(int row, int col) {
  auto r = rows_.find(row);
  if (r == rows_.end()) return;
  auto c = r->second.find(col);
  if (c == r->second.end() || !HoldsNothing(c->second) || IsFormula(row, col)) return;
  r->second.erase(c);
  if (r->second.empty()) rows_.erase(r);
}

// Recomputes every sum at most once per revision: the cache holds while sumsAt_ equals revision_.
// A sum adds only cells of kind Number within its rectangle and skips other sum cells, so sums
// never feed each other and no order among them is needed; texts that read as numbers are not
// added. sumPasses_ counts the recomputations.
void Sheet::WorkOutSums() const {
  if (sumsAt_ == revision_) return;
  sumValues_.clear();
  for (const auto& [at, range] : sums_) {
    double sum = 0;
    // Only stored rows and columns within the rectangle are visited, so a large rectangle over a
    // sparse sheet costs only what its stored cells cost.
    for (auto r = rows_.lower_bound(range[0]); r != rows_.end() && r->first <= range[2]; ++r)
      for (auto c = r->second.lower_bound(range[1]); c != r->second.end() && c->first <= range[3]; ++c)
        if (c->second.kind == Cell::Kind::Number && !sums_.count({r->first, c->first})) sum += c->second.number;
    sumValues_[at] = sum;
  }
  sumsAt_ = revision_;
  ++sumPasses_;
}

// A position that holds no sum reads 0.
double Sheet::SumValue(std::pair<int, int> at) const {
  WorkOutSums();
  auto it = sumValues_.find(at);
  return it == sumValues_.end() ? 0 : it->second;
}

// A sum cell shows its computed total and a number cell its NumberCellText form; a missing or
// empty cell reads as an empty text.
std::string Sheet::TextRC(int row, int col) const {
  if (IsFormula(row, col)) return NumberCellText(SumValue({row, col}));
  const Cell* c = CellAt(row, col);
  if (!c) return "";
  switch (c->kind) {
    case Cell::Kind::Text: return c->text;
    case Cell::Kind::Number: return NumberCellText(c->number);
    default: return "";
  }
}

// Writing replaces any sum at the cell. An empty text makes the cell empty, and Prune then drops
// it unless it carries a font; the row count raised by At stays raised even so.
void Sheet::SetTextRC(int row, int col, const std::string& text) {
  if (!InSheet(row, col)) return;
  DropFormula(row, col);
  Cell& c = At(row, col);
  c.text = text;
  c.kind = c.text.empty() ? Cell::Kind::Empty : Cell::Kind::Text;
  c.number = 0;
  Prune(row, col);
  Touch();
}

// A text cell counts as its number when ParsePlainNumber accepts it, so " 42" reads 42 and "42 kg"
// reads 0; missing and empty cells read 0.
double Sheet::NumberRC(int row, int col) const {
  if (IsFormula(row, col)) return SumValue({row, col});
  const Cell* c = CellAt(row, col);
  if (!c) return 0;
  if (c->kind == Cell::Kind::Number) return c->number;
  double v = 0;
  if (c->kind == Cell::Kind::Text && ParsePlainNumber(c->text, v)) return v;
  return 0;
}

// Makes the cell a sum over the rectangle from (r1, c1) to (r2, c2). A new sum cell is refused
// once kMaxSumCells cells hold sums, but an existing one can still be redefined. Corners are
// ordered before clamping: (5, 3, 2, 1) becomes rows 2..5, columns 1..3. The cell keeps its font
// and holds Number 0, so IsNumber and the saved file see a number while its value comes from
// SumValue.
bool Sheet::SetSumFormula(int row, int col, int r1, int c1, int r2, int c2) {
  if (!InSheet(row, col)) return false;
  if (!IsFormula(row, col) && static_cast<int>(sums_.size()) >= kMaxSumCells) return false;
  if (r1 > r2) std::swap(r1, r2);
  if (c1 > c2) std::swap(c1, c2);
  Cell& c = At(row, col);
  c.kind = Cell::Kind::Number;
  c.number = 0;
  c.text.clear();
  sums_[{row, col}] = {std::clamp(r1, 1, kMaxRows), std::clamp(c1, 1, kMaxCols), std::clamp(r2, 1, kMaxRows),
                       std::clamp(c2, 1, kMaxCols)};
  Touch();
  return true;
}

// Replaces any sum at the cell; a number cell is never empty, so no Prune is needed, and the font
// already stored stays.
void Sheet::SetNumberRC(int row, int col, double v) {
  if (!InSheet(row, col)) return;
  DropFormula(row, col);
  Cell& c = At(row, col);
  c.kind = Cell::Kind::Number;
  c.number = std::isfinite(v) ? v : 0;  // a grid cell never holds NaN or infinity
  c.text.clear();
  Touch();
}

// Sum cells count as numbers; a text that reads as a number does not.
bool Sheet::IsNumber(int row, int col) const {
  if (IsFormula(row, col)) return true;
  const Cell* c = CellAt(row, col);
  return c && c->kind == Cell::Kind::Number;
}

// A sum cell is stored with kind Number, so it is not empty.
bool Sheet::IsEmpty(int row, int col) const {
  const Cell* c = CellAt(row, col);
  return !c || c->kind == Cell::Kind::Empty;
}

// Replaces value and font together; the cell is first put in storable form, then dropped if it
// holds nothing.
void Sheet::SetCell(int row, int col, const Cell& cell) {
  if (!InSheet(row, col)) return;
  DropFormula(row, col);
  At(row, col) = StorableCell(cell);
  Prune(row, col);
  Touch();
}

// A bound of -1 reaches the sheet's edge on that side. Sum formulas placed in the rectangle are
// dropped, and stored cells lose their values but keep their fonts; a cell left with the default
// font is erased, as is a row left without cells.
void Sheet::ClearRange(int r1, int c1, int r2, int c2) {
  if (r1 == -1) r1 = 1;
  if (r2 == -1) r2 = kMaxRows;
  if (c1 == -1) c1 = 1;
  if (c2 == -1) c2 = kMaxCols;
  // Dropping the sums first means no cell emptied below is still a sum cell.
  for (auto it = sums_.begin(); it != sums_.end();) {
    auto [r, c] = it->first;
    if (r >= r1 && r <= r2 && c >= c1 && c <= c2)
      it = sums_.erase(it);
    else
      ++it;
  }
  for (auto r = rows_.lower_bound(std::max(1, r1)); r != rows_.end() && r->first <= r2;) {
    Row& row = r->second;
    for (auto c = row.lower_bound(std::max(1, c1)); c != row.end() && c->first <= c2;) {
      Cell& cell = c->second;
      cell.kind = Cell::Kind::Empty;
      cell.text.clear();
      cell.number = 0;
      c = HoldsNothing(cell) ? row.erase(c) : std::next(c);
    }
    r = row.empty() ? rows_.erase(r) : std::next(r);
  }
  Touch();
}

// Removes every cell and sum; headings, check boxes, settings and the row count stay.
void Sheet::ClearAll() {
  rows_.clear();
  sums_.clear();
  Touch();
}

// A rectangle whose start row lies past its end row is no longer a sum: the formula goes and its
// cell keeps 0 as a plain number. No revision is taken here.
void Sheet::DropEmptySums() {
  for (auto it = sums_.begin(); it != sums_.end();) {
    const auto& range = it->second;
    if (range[0] <= range[2] && range[1] <= range[3]) {
      ++it;
      continue;
    }
    // The cell keeps the value of a sum over nothing.
    Cell& c = At(it->first.first, it->first.second);
    c.kind = Cell::Kind::Number;
    c.number = 0;
    it = sums_.erase(it);
  }
}

// Removes rows r1..r2 within columns c1..c2 and moves the cells below them in those columns up by
// the count; columns outside the band do not move. With wholeRows, check boxes and the row count
// follow as well.
void Sheet::RemoveRows(int r1, int r2, int c1, int c2, bool wholeRows) {
  const int count = r2 - r1 + 1;
  auto inCols = [&](int c) { return c >= c1 && c <= c2; };

  // Cells: those of the removed rows go, those below move up.
  std::vector<std::tuple<int, int, Cell>> moved;
  for (auto r = rows_.lower_bound(r1); r != rows_.end();) {
    Row& row = r->second;
    for (auto c = row.lower_bound(c1); c != row.end() && c->first <= c2;) {
      if (r->first > r2) moved.emplace_back(r->first - count, c->first, std::move(c->second));
      c = row.erase(c);
    }
    r = row.empty() ? rows_.erase(r) : std::next(r);
  }
  for (auto& [r, c, cell] : moved) rows_[r][c] = std::move(cell);

  // Sum cells move with their cells; a summed rectangle within the moved columns loses the
  // removed rows it held.
  std::map<std::pair<int, int>, std::array<int, 4>> sums;
  for (const auto& [at, summed] : sums_) {
    std::pair<int, int> pos = at;
    std::array<int, 4> range = summed;
    if (inCols(pos.second)) {
      // A sum cell on a removed row goes with its cell.
      if (pos.first >= r1 && pos.first <= r2) continue;
      if (pos.first > r2) pos.first -= count;
    }
    // Only a rectangle lying wholly within the band is adjusted. Removing rows 3..4 (count 2):
    // rows 2..6 become 2..4, rows 5..8 become 3..6, and rows 3..4 become 3..2, which DropEmptySums
    // then turns into a plain 0.
    if (inCols(range[1]) && inCols(range[3])) {
      auto shiftRow = [&](int r) { return r > r2 ? r - count : r; };
      range[0] = range[0] >= r1 && range[0] <= r2 ? r1 : shiftRow(range[0]);
      range[2] = range[2] >= r1 && range[2] <= r2 ? r1 - 1 : shiftRow(range[2]);
    }
    sums[pos] = range;
  }
  sums_ = std::move(sums);
  DropEmptySums();

  if (!wholeRows) return;
  // Check boxes in removed rows go; those below move up.
  for (auto it = checks_.begin(); it != checks_.end();) {
    if (it->second.row >= r1 && it->second.row <= r2) {
      it = checks_.erase(it);
    } else {
      if (it->second.row > r2) it->second.row -= count;
      ++it;
    }
  }
  // The row count shrinks by the removed rows that lay within it: removing 3..4 from 10 rows
  // leaves 8, removing 9..12 from 10 rows leaves 8, and a range wholly past the last row changes
  // nothing. It stays at least 1 and at least the last stored row.
  maxRow_ = std::max(1, maxRow_ - std::max(0, std::min(r2, maxRow_) - r1 + 1));
  if (!rows_.empty()) maxRow_ = std::max(maxRow_, rows_.rbegin()->first);
}

// Opens count rows at r1 within columns c1..c2 by moving everything at or below r1 in the band
// down by count. Returns false, with nothing changed, when that would push a cell, a sum cell or,
// for whole rows, a check box past kMaxRows.
bool Sheet::OpenRows(int r1, int count, int c1, int c2, bool wholeRows) {
  auto inCols = [&](int c) { return c >= c1 && c <= c2; };

  // The last row holding something that would move: refuse when it would leave the sheet.
  int last = 0;
  for (auto r = rows_.lower_bound(r1); r != rows_.end(); ++r) {
    auto c = r->second.lower_bound(c1);
    if (c != r->second.end() && c->first <= c2) last = r->first;
  }
  for (const auto& [at, range] : sums_)
    if (at.first >= r1 && inCols(at.second)) last = std::max(last, at.first);
  if (wholeRows)
    for (const auto& [id, cb] : checks_)
      if (cb.row >= r1) last = std::max(last, cb.row);
  // last + count must stay within kMaxRows; with nothing to move, any count is allowed.
  if (last > 0 && last > kMaxRows - count) return false;

  // As in RemoveRows, moved cells are put back after the walk because their target rows lie ahead
  // of it.
  std::vector<std::tuple<int, int, Cell>> moved;
  for (auto r = rows_.lower_bound(r1); r != rows_.end();) {
    Row& row = r->second;
    for (auto c = row.lower_bound(c1); c != row.end() && c->first <= c2;) {
      moved.emplace_back(r->first + count, c->first, std::move(c->second));
      c = row.erase(c);
    }
    r = row.empty() ? rows_.erase(r) : std::next(r);
  }
  int lastMoved = 0;
  for (auto& [r, c, cell] : moved) {
    rows_[r][c] = std::move(cell);
    lastMoved = std::max(lastMoved, r);
  }

  std::map<std::pair<int, int>, std::array<int, 4>> sums;
  for (const auto& [at, summed] : sums_) {
    std::pair<int, int> pos = at;
    std::array<int, 4> range = summed;
    if (pos.first >= r1 && inCols(pos.second)) pos.first += count;
    // Within the band, a summed rectangle's ends at or below r1 move down: inserting 2 rows at 3
    // turns rows 2..5 into 2..7 and rows 3..5 into 5..7, so the sum keeps covering the same cells.
    // Ends are capped at kMaxRows.
    if (inCols(range[1]) && inCols(range[3])) {
      if (range[0] >= r1) range[0] = std::min(range[0] + count, kMaxRows);
      if (range[2] >= r1) range[2] = std::min(range[2] + count, kMaxRows);
    }
    sums[pos] = range;
  }
  sums_ = std::move(sums);

  if (wholeRows) {
    for (auto& [id, cb] : checks_)
      if (cb.row >= r1) cb.row += count;
    // Whole rows raise the row count by count when opened within it, and opening past the end
    // reaches at least the last opened row: inserting 2 rows at 12 in a 10-row sheet gives 13.
    if (r1 <= maxRow_) maxRow_ += count;
    maxRow_ = std::min(std::max(maxRow_, r1 + count - 1), kMaxRows);
  } else {
    // An insert within a band raises the row count only as far as the moved cells reach.
    maxRow_ = std::max(maxRow_, lastMoved);
  }
  return true;
}

// A -1 row bound deletes every row up to the last used one. A shift of 3 or a -1 column bound
// removes whole rows across all columns; otherwise only the band moves up. Parts outside the sheet
// are cut off, and an empty range does nothing.
void Sheet::DeleteRange(int r1, int c1, int r2, int c2, int shift) {
  if (r1 == -1 || r2 == -1) {
    r1 = 1;
    r2 = std::max(maxRow_, rows_.empty() ? 0 : rows_.rbegin()->first);
  }
  r1 = std::max(r1, 1);
  r2 = std::min(r2, kMaxRows);
  if (r2 < r1) return;
  if (shift == 3 || c1 == -1 || c2 == -1) {
    RemoveRows(r1, r2, 1, kMaxCols, true);
  } else {
    c1 = std::max(c1, 1);
    c2 = std::min(c2, kMaxCols);
    if (c2 < c1) return;
    RemoveRows(r1, r2, c1, c2, false);
  }
  Touch();
}

// A start past the sheet is refused, a reversed end gives a single row, and an empty column band
// returns true with nothing changed. Only an insert that was done takes a revision.
bool Sheet::InsertRange(int r1, int c1, int r2, int c2, int shift) {
  r1 = std::max(r1, 1);
  if (r2 < r1) r2 = r1;
  if (r1 > kMaxRows) return false;
  r2 = std::min(r2, kMaxRows);
  const int count = r2 - r1 + 1;
  bool done = false;
  if (shift == 3 || c1 == -1 || c2 == -1) {
    done = OpenRows(r1, count, 1, kMaxCols, true);
  } else {
    c1 = std::max(c1, 1);
    c2 = std::min(c2, kMaxCols);
    if (c2 < c1) return true;
    done = OpenRows(r1, count, c1, c2, false);
  }
  if (done) Touch();
  return done;
}

void Sheet::SetSelection(int r1, int c1, int r2, int c2) {
  // A rectangle given corner to corner in either order; -1 (all) stays as it is.
  if (r1 != -1 && r2 != -1 && r1 > r2) std::swap(r1, r2);
  if (c1 != -1 && c2 != -1 && c1 > c2) std::swap(c1, c2);
  selR1_ = r1;
  selC1_ = c1;
  selR2_ = r2;
  selC2_ = c2;
}

// Gives the rectangle as text, cells split by tabs and each row ended by CR LF only when there is
// more than one row: one cell yields just its text, two rows of two yield "a\tb\r\nc\td\r\n". -1
// bounds take the used rows and columns, and sum cells give their values.
std::string Sheet::ClipRange(int r1, int c1, int r2, int c2) const {
  if (r1 == -1) r1 = 1;
  if (r2 == -1) r2 = maxRow_;
  if (c1 == -1) c1 = 1;
  if (c2 == -1) c2 = std::max(1, LastCol());
  std::string out;
  bool multi = r2 > r1;
  for (int r = r1; r <= r2; ++r) {
    for (int c = c1; c <= c2; ++c) {
      if (c > c1) out += '\t';
      out += TextRC(r, c);
    }
    if (multi) out += "\r\n";
  }
  return out;
}

std::string Sheet::Clip() const { return ClipRange(selR1_, selC1_, selR2_, selC2_); }

// Stored as given; no bound is checked.
void Sheet::SetActiveCell(int row, int col) {
  activeRow_ = row;
  activeCol_ = col;
}

// The font is put in storable form; a default font on an empty cell lets Prune drop the cell.
void Sheet::SetFontRC(int row, int col, const CellFont& f) {
  if (!InSheet(row, col)) return;
  At(row, col).font = StorableFont(f);
  Prune(row, col);
  Touch();
}

CellFont Sheet::FontRC(int row, int col) const {
  const Cell* c = CellAt(row, col);
  return c ? c->font : CellFont{};
}

// Formatting a cell below MaxRow extends MaxRow, as writing it does: every stored cell lies
// within the used rows.
void Sheet::SetSelectionFont(const CellFont& f) {
  // Put in storable form once for the whole selection; rows and columns are clamped to the sheet.
  const CellFont font = StorableFont(f);
  for (int r = std::max(1, selR1_); r <= std::min(selR2_, kMaxRows); ++r)
    for (int c = std::max(1, selC1_); c <= std::min(selC2_, kMaxCols); ++c) {
      At(r, c).font = font;
      Prune(r, c);
    }
  Touch();
}

// Only the bold flag changes and the rest of each font stays; clearing bold may leave a cell
// holding nothing, which Prune then drops.
void Sheet::SetSelectionBold(bool bold) {
  for (int r = std::max(1, selR1_); r <= std::min(selR2_, kMaxRows); ++r)
    for (int c = std::max(1, selC1_); c <= std::min(selC2_, kMaxCols); ++c) {
      At(r, c).font.bold = bold;
      Prune(r, c);
    }
  Touch();
}

// Adds the check box or replaces the one with this id; its value starts at 0.
void Sheet::AddCheckBox(int id, int row, int col, const std::string& name) {
  if (!InSheet(row, col)) return;
  checks_[id] = CheckBoxObject{row, col, 0, name};
  Touch();
}

// An unknown id reads 0.
int Sheet::ObjValue(int id) const {
  auto it = checks_.find(id);
  return it == checks_.end() ? 0 : it->second.value;
}

// Values outside 0..2 and unknown ids are ignored; a revision is taken only when the value
// changes.
void Sheet::SetObjValue(int id, int value) {
  auto it = checks_.find(id);
  if (it == checks_.end() || value < 0 || value > 2) return;
  if (it->second.value != value) {
    it->second.value = value;
    Touch();
  }
}

// Gives the id of a check box on the cell, the lowest such id if there are several, or 0 when
// there is none.
int Sheet::CheckBoxAt(int row, int col) const {
  for (const auto& [id, cb] : checks_)
    if (cb.row == row && cb.col == col) return id;
  return 0;
}

// Compares content: name, row count, headings, cells, check boxes and sum formulas.
bool Sheet::SameContent(const Sheet& o) const {
  if (name_ != o.name_ || maxRow_ != o.maxRow_ || headings_ != o.headings_) return false;
  // Every cell stored in one sheet matches the other's (a cell never written reads empty).
  auto within = [](const Sheet& a, const Sheet& b) {
    for (const auto& [r, row] : a.rows_)
      for (const auto& [c, cell] : row) {
        const Cell* other = b.CellAt(r, c);
        if (!(cell == (other ? *other : Cell{}))) return false;
      }
    return true;
  };
  return within(*this, o) && within(o, *this) && checks_ == o.checks_ && sums_ == o.sums_;
}

// ---- Workbook ----------------------------------------------------------------------

Workbook::Workbook() { sheets_.emplace_back("Sheet1"); }

// Sheets are numbered from 1; new sheets are named by their position, so growing a one-sheet book
// to 3 adds Sheet2 and Sheet3, and shrinking drops the last sheets. An active sheet that was
// dropped moves to the new last one.
void Workbook::SetNumSheets(int n) {
  if (n < 1) n = 1;
  while (static_cast<int>(sheets_.size()) < n) sheets_.emplace_back("Sheet" + std::to_string(sheets_.size() + 1));
  sheets_.resize(n);
  if (active_ > n) active_ = n;
}

// Out-of-range sheet numbers are ignored.
void Workbook::SetSheet(int n) {
  if (n >= 1 && n <= NumSheets()) active_ = n;
}

// Copies the active sheet's selection into copied_, keyed by offset from the rectangle's top-left
// corner: with rows 2..3 and columns 2..4 selected, rows is 2, cols is 3, and the cell at (3, 4)
// goes to offset (1, 2). Only stored cells are copied; an empty or reversed rectangle leaves
// nothing to paste.
void Workbook::EditCopy() {
  const Sheet& s = ActiveSheetRef();
  // Cleared first, so a copy that finds nothing leaves no earlier copy behind.
  copied_ = CopiedCells{};
  // Bounds of -1 mean every used row or column.
  int r1 = s.SelStartRow() == -1 ? 1 : s.SelStartRow();
  int r2 = s.SelEndRow() == -1 ? s.MaxRow() : s.SelEndRow();
  int c1 = s.SelStartCol() == -1 ? 1 : s.SelStartCol();
  int c2 = s.SelEndCol() == -1 ? std::max(1, s.LastCol()) : s.SelEndCol();
  r1 = std::max(r1, 1);
  c1 = std::max(c1, 1);
  r2 = std::min(r2, Sheet::kMaxRows);
  c2 = std::min(c2, Sheet::kMaxCols);
  if (r2 < r1 || c2 < c1) return;
  copied_.rows = r2 - r1 + 1;
  copied_.cols = c2 - c1 + 1;
  const auto& rows = s.Rows();
  for (auto r = rows.lower_bound(r1); r != rows.end() && r->first <= r2; ++r)
    for (auto c = r->second.lower_bound(c1); c != r->second.end() && c->first <= c2; ++c) {
      Cell copy = c->second;
      if (s.IsFormula(r->first, c->first)) {  // a sum cell is copied as its value
        copy.kind = Cell::Kind::Number;
        copy.number = s.NumberRC(r->first, c->first);
      }
      copied_.cells[{r->first - r1, c->first - c1}] = std::move(copy);
    }
}

// Pastes at the selection's top-left cell (row or column 1 for a -1 bound), cut off at the sheet's
// edge. Within the target rectangle, cells holding a value the copy lacks lose value and font,
// copied cells replace what is there, and the row count reaches the last pasted row even when that
// row has no cells.
void Workbook::PasteCells(const CopiedCells& copied) {
  if (copied.rows == 0 || copied.cols == 0) return;
  Sheet& s = ActiveSheetRef();
  const int r0 = std::max(1, s.SelStartRow()), c0 = std::max(1, s.SelStartCol());
  if (r0 > Sheet::kMaxRows || c0 > Sheet::kMaxCols) return;
  const int rEnd = std::min(r0 + copied.rows - 1, Sheet::kMaxRows);
  const int cEnd = std::min(c0 + copied.cols - 1, Sheet::kMaxCols);
  // Cells of the rectangle that hold a value where the copy holds none are emptied.
  std::vector<std::pair<int, int>> emptied;
  const auto& rows = s.Rows();
  for (auto r = rows.lower_bound(r0); r != rows.end() && r->first <= rEnd; ++r)
    for (auto c = r->second.lower_bound(c0); c != r->second.end() && c->first <= cEnd; ++c)
      if (c->second.kind != Cell::Kind::Empty && !copied.cells.count({r->first - r0, c->first - c0}))
        emptied.emplace_back(r->first, c->first);
  for (auto [r, c] : emptied) s.SetCell(r, c, Cell{});
  for (const auto& [offset, cell] : copied.cells) {
    const int r = r0 + offset.first, c = c0 + offset.second;
    if (r > rEnd || c > cEnd) continue;
    // A copied cell that only carries a font is not written over a cell that is already empty, so
    // that cell keeps its own font.
    if (cell.kind == Cell::Kind::Empty && s.IsEmpty(r, c)) continue;
    s.SetCell(r, c, cell);
  }
  if (rEnd > s.MaxRow()) s.SetMaxRow(rEnd);
}

// Sheets are compared in order, then the workbook texts.
bool Workbook::SameContent(const Workbook& o) const {
  if (sheets_.size() != o.sheets_.size()) return false;
  for (size_t i = 0; i < sheets_.size(); ++i)
    if (!sheets_[i].SameContent(o.sheets_[i])) return false;
  return bookTexts_ == o.bookTexts_;
}

std::string Workbook::BookText(const std::string& key) const {
  auto it = bookTexts_.find(key);
  return it == bookTexts_.end() ? std::string() : it->second;
}

// An empty value removes the key, so no stored text is empty and an absent key reads the same as
// an empty one.
void Workbook::SetBookText(const std::string& key, const std::string& value) {
  if (value.empty())
    bookTexts_.erase(key);
  else
    bookTexts_[key] = value;
}

namespace {

// Writes only the attributes that differ from the default font; the colour goes out as a plain
// number.
nlohmann::json FontJson(const CellFont& f) {
  nlohmann::json j = nlohmann::json::object();
  if (f.bold) j["bold"] = true;
  if (f.italic) j["italic"] = true;
  if (f.underline) j["underline"] = true;
  if (f.strikeout) j["strikeout"] = true;
  if (!f.name.empty()) j["font"] = ValidUtf8(f.name);
  if (f.size != 0) j["size"] = f.size;
  if (f.color != 0) j["color"] = f.color;
  return j;
}

}  // namespace

// File format: {"format": "Quorvant workbook", "version": 1,
//   "sheets": [{"name", "headings", "maxRow", "headerHeight"?, "maxCol"?,
//               "cells": [[row, col, value, font?], ...], "checkBoxes": [...]?}],
//   "texts": {key: text}?}
// A cell value is a text, a number (written with enough digits to read back the same
// double), null (an empty cell that carries a font) or {"sum": [r1, c1, r2, c2]}. The font
// object holds only the attributes that differ from the default.
std::string Workbook::ToJson() const {
  using nlohmann::json;
  json doc;
  doc["format"] = kFormatName;
  doc["version"] = kFormatVersion;
  json sheets = json::array();
  for (const auto& s : sheets_) {
    json js;
    js["name"] = ValidUtf8(s.Name());
    json heads = json::array();
    for (const auto& h : s.Headings()) heads.push_back(ValidUtf8(h));
    js["headings"] = std::move(heads);
    js["maxRow"] = s.MaxRow();
    if (s.HeaderHeight() != 0) js["headerHeight"] = s.HeaderHeight();
    if (s.MaxCol() != 0) js["maxCol"] = s.MaxCol();
    json cells = json::array();
    for (const auto& [row, cellsOfRow] : s.Rows())
      for (const auto& [col, cell] : cellsOfRow) {
        // A cell is written when it holds a value, carries a font or is a sum cell; a cell holding
        // nothing is left out.
        bool plainFont = cell.font == CellFont{};
        auto sum = s.SumFormulas().find({row, col});
        if (cell.kind == Cell::Kind::Empty && plainFont && sum == s.SumFormulas().end()) continue;
        json jc = json::array({row, col});
        // The range is written in place of the value, so the reader restores the formula rather
        // than the stored 0.
        if (sum != s.SumFormulas().end())
          jc.push_back(json{{"sum", json::array({sum->second[0], sum->second[1], sum->second[2], sum->second[3]})}});
        else if (cell.kind == Cell::Kind::Number)
          jc.push_back(cell.number);
        else if (cell.kind == Cell::Kind::Text)
          jc.push_back(ValidUtf8(cell.text));
        else
          jc.push_back(nullptr);
        // The font is a fourth element, for example [3, 2, "abc", {"bold": true}].
        if (!plainFont) jc.push_back(FontJson(cell.font));
        cells.push_back(std::move(jc));
      }
    js["cells"] = std::move(cells);
    if (!s.CheckBoxes().empty()) {
      json cbs = json::array();
      for (const auto& [id, cb] : s.CheckBoxes())
        cbs.push_back(json{{"id", id}, {"row", cb.row}, {"col", cb.col}, {"value", cb.value}, {"name", ValidUtf8(cb.name)}});
      js["checkBoxes"] = std::move(cbs);
    }
    sheets.push_back(std::move(js));
  }
  doc["sheets"] = std::move(sheets);
  if (!bookTexts_.empty()) {
    json texts = json::object();
    for (const auto& [k, v] : bookTexts_) texts[ValidUtf8(k)] = ValidUtf8(v);
    doc["texts"] = std::move(texts);
  }
  // One-space indentation; non-ASCII stays as UTF-8, and the replace handler writes U+FFFD for any
  // invalid byte instead of throwing. The text ends with a newline.
  return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The workbook is left as it was when the text is refused, with the reason in why.
bool Workbook::FromJson(const std::string& text, std::string& why, const ReadLimits& limits) {
  // Every member is type-checked before use; the catch is a last guard so that no damaged
  // file can end the program.
  try {
    return FromJsonChecked(text, why, limits);
  } catch (const std::bad_alloc&) {
    why = "there is not enough memory to read it";
    return false;
  } catch (const std::length_error&) {
    why = "there is not enough memory to read it";
    return false;
  } catch (const std::exception&) {
    why = "it is damaged";
    return false;
  }
}

namespace {

// Thrown by the reader to stop a parse at the first thing it refuses.
struct Refused {
  // The reason, phrased to follow "cannot be read: " in Read's message.
  std::string why;
};

// A value that holds no other values, as the parser hands it over.
struct Scalar {
  enum class Type : uint8_t { Null, Bool, Integer, Unsigned, Float, String };
  Type type = Type::Null;
  bool flag = false;
  int64_t integer = 0;
  uint64_t whole = 0;
  double number = 0;
  // Points at the parser's own string and is valid only during the event that made this Scalar.
  std::string* text = nullptr;

  bool IsInteger() const { return type == Type::Integer || type == Type::Unsigned; }
  bool IsNumber() const { return IsInteger() || type == Type::Float; }
  bool IsString() const { return type == Type::String; }
  double Number() const {
    return type == Type::Integer ? static_cast<double>(integer)
                                 : type == Type::Unsigned ? static_cast<double>(whole) : number;
  }
  // An integer within [lo, hi], or false.
  bool IntIn(int64_t lo, int64_t hi, int& out) const {
    if (!IsInteger()) return false;
    // An unsigned value past INT64_MAX is capped there and so fails any hi that fits an int; out
    // is written only on success.
    const int64_t v = type == Type::Unsigned ? static_cast<int64_t>(std::min<uint64_t>(whole, INT64_MAX)) : integer;
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
  }
};

// Reads a workbook file's JSON as it streams (the parser's SAX events), keeping nothing of
// it but what goes into the workbook: each cell goes into its sheet as soon as it ends, each
// sheet into the list as soon as it ends, and the members the format does not know are
// passed over without being kept. Every part the reader keeps is bounded: the nesting by
// the format's own depth (deeper is damage), the cells, rows, sheets, workbook texts and
// check boxes by the limits, the column headings by the columns of a sheet. So what a file
// costs to read follows its cells and texts, however it is laid out.
class WorkbookParser {
 public:
  using json = nlohmann::json;

  // Fills the given sheet list and text map in place; they and the limits must outlive the parser.
  WorkbookParser(const ReadLimits& limits, std::vector<Sheet>& sheets, std::map<std::string, std::string>& texts)
      : limits_(limits), sheets_(sheets), texts_(texts) {}

  // What the events left unchecked once the whole text was read (the members that must be
  // there); false with `why`.
  bool Complete(std::string& why) const {
    // These members can be absent without any event showing it; a file with a format but no
    // version gets the version message.
    if (!sawFormat_) why = "it is not a Quorvant workbook";
    else if (!sawVersion_) why = "it has no format version";
    else if (sheets_.empty()) why = "it holds no sheets";
    else return true;
    return false;
  }

  // Tells a version above kFormatVersion (a newer file) from zero, negative or non-integer
  // versions.
  static bool VersionFits(const Scalar& v, std::string& why) {
    int version = 0;
    if (!v.IsInteger()) {
      why = "it has no format version";
      return false;
    }
    if (!v.IntIn(1, Workbook::kFormatVersion, version)) {
      const bool newer = v.type == Scalar::Type::Unsigned ? v.whole > static_cast<uint64_t>(Workbook::kFormatVersion)
                                                         : v.integer > Workbook::kFormatVersion;
      why = newer ? "it was written by a newer release of the program" : "its format version is not valid";
      return false;
    }
    return true;
  }

  // The SAX interface of the parser.
  bool null() { return Value(Scalar{}); }
  bool boolean(bool b) {
    Scalar v;
    v.type = Scalar::Type::Bool;
    v.flag = b;
    return Value(v);
  }
  bool number_integer(json::number_integer_t n) {
    Scalar v;
    v.type = Scalar::Type::Integer;
    v.integer = n;
    return Value(v);
  }
  bool number_unsigned(json::number_unsigned_t n) {
    Scalar v;
    v.type = Scalar::Type::Unsigned;
    v.whole = n;
    return Value(v);
  }
  bool number_float(json::number_float_t n, const json::string_t&) {
    Scalar v;
    v.type = Scalar::Type::Float;
    v.number = n;
    return Value(v);
  }
  // The string is handed over by reference so that cell texts and headings can be moved out of it
  // rather than copied.
  bool string(json::string_t& s) {
    Scalar v;
    v.type = Scalar::Type::String;
    v.text = &s;
    return Value(v);
  }
  bool binary(json::binary_t&) { return Value(Scalar{}); }  // never in JSON text
  bool start_object(std::size_t) { return Open(true); }
  bool start_array(std::size_t) { return Open(false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  // Keys are classified by the part holding them; inside workbook texts the key itself is kept for
  // the value that follows.
  bool key(json::string_t& k) {
    Frame& f = Top();
    f.key = KeyOf(f.part, k);
    if (f.part == Part::Texts) textKey_ = k;
    return true;
  }
  // A syntax error stops the parse; sax_parse then returns false and ParseWorkbook reports a file
  // of another kind.
  bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

 private:
  // The parts of the format, by what holds them. A member or element the format does not
  // know is a Skip: read over, nothing kept.
  enum class Part : uint8_t {
    // Every container nested in a Skip is a Skip as well, since Open gives a Skip parent only Skip
    // children.
    Root, Sheets, Sheet, Headings, Cells, Cell, SumBox, Sum, Font, CheckBoxes, CheckBox, Texts, Skip
  };
  enum class Key : uint8_t {
    Other, Format, Version, Sheets, Texts,                              // the workbook
    Name, HeadingList, MaxRow, HeaderHeight, MaxCol, CellList, Boxes,   // a sheet
    SumRange,                                                           // a sum cell
    Bold, Italic, Underline, Strikeout, FontName, Size, Color,          // a font
    Id, Row, Col, BoxValue                                              // a check box (and Name)
  };
  struct Frame {
    Part part;
    Key key = Key::Other;  // the member being read (objects)
    // Counted for every element and member, skipped ones included; cell and sum elements are told
    // apart by it.
    int index = 0;         // the element being read (arrays)
  };
  // The deepest the format nests: workbook, sheets, sheet, cells, cell, sum cell, its range.
  static constexpr int kMaxDepth = 7;

  static Key KeyOf(Part part, const std::string& k) {
    switch (part) {
      case Part::Root:
        return k == "format" ? Key::Format : k == "version" ? Key::Version : k == "sheets" ? Key::Sheets
             : k == "texts" ? Key::Texts : Key::Other;
      case Part::Sheet:
        return k == "name" ? Key::Name : k == "headings" ? Key::HeadingList : k == "maxRow" ? Key::MaxRow
             : k == "headerHeight" ? Key::HeaderHeight : k == "maxCol" ? Key::MaxCol : k == "cells" ? Key::CellList
             : k == "checkBoxes" ? Key::Boxes : Key::Other;
      case Part::SumBox:
        return k == "sum" ? Key::SumRange : Key::Other;
      case Part::Font:
        return k == "bold" ? Key::Bold : k == "italic" ? Key::Italic : k == "underline" ? Key::Underline
             : k == "strikeout" ? Key::Strikeout : k == "font" ? Key::FontName : k == "size" ? Key::Size
             : k == "color" ? Key::Color : Key::Other;
      case Part::CheckBox:
        return k == "id" ? Key::Id : k == "row" ? Key::Row : k == "col" ? Key::Col : k == "value" ? Key::BoxValue
             : k == "name" ? Key::Name : Key::Other;
      default:
        return Key::Other;
    }
  }

  // Valid only while depth_ is above 0; Value and Open check that first.
  Frame& Top() { return stack_[depth_ - 1]; }

  // Refusing past kMaxDepth keeps the stack within its fixed array, so no nesting in a file can
  // grow it.
  void Push(Part part) {
    if (depth_ == kMaxDepth) throw Refused{"it is damaged (its values nest deeper than a workbook's)"};
    stack_[depth_++] = Frame{part};
  }

  // A scalar value: checked and kept where it belongs, or passed over.
  bool Value(const Scalar& v) {
    // A scalar as the whole document is not a workbook.
    if (depth_ == 0) throw Refused{"it is not a Quorvant workbook"};
    Frame& f = Top();
    switch (f.part) {
      case Part::Root: RootValue(f.key, &v); break;
      // A sheet must be an object.
      case Part::Sheets: throw Refused{"a sheet has no name"};
      case Part::Sheet: SheetValue(f.key, &v); break;
      case Part::Headings:
        // A non-string heading, or one past kMaxCols, marks the headings bad and skips the rest of
        // the list; the sheet is refused when it ends.
        if (!v.IsString() || headings_.size() >= static_cast<size_t>(Sheet::kMaxCols)) {
          headingsBad_ = true;
          f.part = Part::Skip;
        } else {
          headings_.push_back(std::move(*v.text));
        }
        break;
      case Part::Cells: throw CellDamaged();
      case Part::Cell: CellElement(f.index, &v); break;
      case Part::SumBox:
        // A scalar as the sum member is damage; other members of the sum object are passed over.
        if (f.key == Key::SumRange) cell_.sumBad = true;
        break;
      case Part::Sum: SumElement(f.index, &v); break;
      case Part::Font: FontValue(f.key, &v); break;
      case Part::CheckBoxes: checkBoxesBad_ = true; break;
      case Part::CheckBox: CheckBoxValue(f.key, &v); break;
      case Part::Texts:
        // Each text is kept under the key just read; a key repeated in the file overwrites its
        // earlier value.
        if (!v.IsString()) throw Refused{"its workbook texts are damaged"};
        texts_[textKey_] = *v.text;
        if (texts_.size() > static_cast<size_t>(limits_.maxTexts))
          throw Refused{"it holds more than " + std::to_string(limits_.maxTexts) + " workbook texts"};
        break;
      case Part::Skip: break;
    }
    // The holding frame's element count moves on for every value.
    ++f.index;
    return true;
  }

  // An object or an array starts: the part it is, by what holds it.
  bool Open(bool object) {
    // The document itself must be an object.
    if (depth_ == 0) {
      if (!object) throw Refused{"it is not a Quorvant workbook"};
      Push(Part::Root);
      return true;
    }
    Frame& f = Top();
    Part part = Part::Skip;
    switch (f.part) {
      case Part::Root:
        if (f.key == Key::Sheets && !object) part = Part::Sheets;
        else if (f.key == Key::Texts && object) part = Part::Texts;
        else RootValue(f.key, nullptr);
        break;
      case Part::Sheets:
        if (!object) throw Refused{"a sheet has no name"};
        // Each sheet object begins fresh per-sheet state; the sheet joins the list when it closes.
        StartSheet();
        part = Part::Sheet;
        break;
      case Part::Sheet:
        if (f.key == Key::HeadingList && !object) {
          part = Part::Headings;
          headings_.clear();
          headingsBad_ = false;
        } else if (f.key == Key::CellList && !object) {
          part = Part::Cells;
          cellsBad_ = false;
        } else if (f.key == Key::Boxes && !object) {
          part = Part::CheckBoxes;
          boxes_.clear();
          checkBoxesBad_ = false;
        } else {
          // The wrong kind of container for a sheet's list, or a container for a scalar member,
          // marks the sheet damaged; unknown members are skipped.
          SheetValue(f.key, nullptr);
        }
        break;
      case Part::Headings:
        // A heading that is itself a container makes the list bad, and the rest of it is skipped.
        headingsBad_ = true;
        f.part = Part::Skip;
        break;
      case Part::Cells:
        if (object) throw CellDamaged();
        // Each cell array starts with fresh read state.
        cell_ = CellRead{};
        part = Part::Cell;
        break;
      case Part::Cell:
        // Set here as well as in CellElement, so a container element counts towards the cell's
        // length.
        cell_.elements = f.index + 1;
        if (f.index == 2 && object) {
          cell_.kind = CellRead::Kind::Sum;
          part = Part::SumBox;
        } else if (f.index == 3 && object) {
          cell_.hasFont = true;
          part = Part::Font;
        } else {
          // Any other container, such as an array as the row or as the value, is marked as damage
          // by CellElement.
          CellElement(f.index, nullptr);
        }
        break;
      case Part::SumBox:
        if (f.key == Key::SumRange) {
          cell_.sumSeen = true;
          // An object as the range is damage; only an array is read element by element.
          cell_.sumBad = object;
          cell_.sumCount = 0;
          if (!object) part = Part::Sum;
        }
        break;
      case Part::Sum: SumElement(f.index, nullptr); break;
      case Part::Font: FontValue(f.key, nullptr); break;
      case Part::CheckBoxes:
        if (object) {
          box_ = BoxRead{};
          part = Part::CheckBox;
        } else {
          // An array where a check box object belongs makes the list bad.
          checkBoxesBad_ = true;
        }
        break;
      case Part::CheckBox: CheckBoxValue(f.key, nullptr); break;
      // Workbook texts must be strings, not containers.
      case Part::Texts: throw Refused{"its workbook texts are damaged"};
      case Part::Skip: break;
    }
    // The new container counts as an element of its holder before its own frame is pushed.
    ++f.index;
    Push(part);
    return true;
  }

  // An object or an array ends: what it made goes where it belongs.
  bool Close() {
    // A frame turned into Skip, as bad headings are, finishes nothing.
    const Part part = stack_[--depth_].part;
    switch (part) {
      case Part::Sheet: EndSheet(); break;
      case Part::Cell: AddCell(); break;
      case Part::CheckBox: EndCheckBox(); break;
      default: break;
    }
    return true;
  }

  // Values of the workbook's members (nullptr: an object or an array).
  void RootValue(Key key, const Scalar* v) {
    switch (key) {
      case Key::Format:
        // The format name must match exactly; any other value stops the read.
        if (!v || !v->IsString() || *v->text != Workbook::kFormatName) throw Refused{"it is not a Quorvant workbook"};
        sawFormat_ = true;
        break;
      case Key::Version: {
        std::string why;
        if (!v || !VersionFits(*v, why)) throw Refused{v ? why : "it has no format version"};
        sawVersion_ = true;
        break;
      }
      // Reached only when sheets or texts are scalars or the wrong kind of container.
      case Key::Sheets: throw Refused{"it holds no sheets"};
      case Key::Texts: throw Refused{"its workbook texts are damaged"};
      default: break;
    }
  }

  // ---- Sheets ----

  void StartSheet() {
    // The limit counts sheets already finished, so the sheet that would pass it is refused as it
    // starts.
    if (static_cast<int>(sheets_.size()) >= limits_.maxSheets)
      throw Refused{"it holds more than " + std::to_string(limits_.maxSheets) + " sheets"};
    sheet_ = Sheet("");
    hasName_ = false;
    headings_.clear();
    boxes_.clear();
    headingsBad_ = cellsBad_ = checkBoxesBad_ = settingsBad_ = rowCountBad_ = false;
    // -1 means the member was not in the file, so the sheet keeps its default.
    headerHeight_ = maxCol_ = maxRow_ = -1;
  }

  // The sheet's name when it came before, else its place in the file.
  std::string SheetLabel() const {
    // Before its name is read, a sheet is named by its 1-based place: the third sheet is "number
    // 3".
    return sheet_.Name().empty() ? "number " + std::to_string(sheets_.size() + 1) : sheet_.Name();
  }

  Refused TooManyRows() const {
    // When the limits name what rows stand for, the message uses that word instead of naming the
    // sheet.
    if (!limits_.rowsAre.empty())
      return Refused{"it holds more than the " + std::to_string(limits_.maxRows) + " " + limits_.rowsAre};
    return Refused{"sheet " + SheetLabel() + " holds more than " + std::to_string(limits_.maxRows) + " rows"};
  }

  // A sheet's members (nullptr: an object or an array, other than the lists it holds). A
  // fault is named when the sheet ends, by then with its name; a count past the limits stops
  // the read at once.
  void SheetValue(Key key, const Scalar* v) {
    switch (key) {
      case Key::Name:
        // A missing or non-string name is refused when the sheet ends, not here.
        hasName_ = v && v->IsString();
        if (hasName_) sheet_.SetName(*v->text);
        break;
      case Key::HeadingList:
        headingsBad_ = true;
        break;
      case Key::MaxRow:
        // A count past the limits stops the read at once; an invalid one is reported when the
        // sheet ends.
        rowCountBad_ = !v || !v->IntIn(1, Sheet::kMaxRows, maxRow_);
        if (!rowCountBad_ && maxRow_ > limits_.maxRows) throw TooManyRows();
        break;
      case Key::HeaderHeight:
        if (!v || !v->IntIn(0, Sheet::kMaxHeaderHeight, headerHeight_)) settingsBad_ = true;
        break;
      case Key::MaxCol:
        if (!v || !v->IntIn(0, Sheet::kMaxCols, maxCol_)) settingsBad_ = true;
        break;
      case Key::CellList: cellsBad_ = true; break;
      case Key::Boxes: checkBoxesBad_ = true; break;
      default: break;
    }
  }

  // Applies the sheet's members and names the first fault found, in this order: headings,
  // settings, cells, check boxes, row count. The cells were already written into sheet_ as each
  // one closed.
  void EndSheet() {
    if (!hasName_) throw Refused{"a sheet has no name"};
    Sheet& s = sheet_;
    const std::string damaged = " of sheet " + s.Name() + " are damaged";
    if (headingsBad_) throw Refused{"the column headings" + damaged};
    for (size_t i = 0; i < headings_.size(); ++i) s.SetColText(static_cast<int>(i) + 1, headings_[i]);
    if (settingsBad_) throw Refused{"the settings" + damaged};
    if (headerHeight_ >= 0) s.SetHeaderHeight(headerHeight_);
    if (maxCol_ >= 0) s.SetMaxCol(maxCol_);
    if (cellsBad_) throw Refused{"the cells" + damaged};
    if (checkBoxesBad_) throw Refused{"the check boxes" + damaged};
    for (const BoxRead& b : boxes_) {
      s.AddCheckBox(b.id, b.row, b.col, b.name);
      // AddCheckBox starts each box at 0, so the read value is set after it.
      s.SetObjValue(b.id, b.value);
    }
    if (rowCountBad_) throw Refused{"the row count of sheet " + s.Name() + " is damaged"};
    if (maxRow_ > 0) {
      // Cells raise the row count as they are written, so a count below the last cell's row
      // disagrees with the cells: cells up to row 12 with maxRow 10 are refused. Without a maxRow
      // the sheet keeps the count its cells gave.
      if (maxRow_ < s.MaxRow()) throw Refused{"the row count of sheet " + s.Name() + " does not match its cells"};
      s.SetMaxRow(maxRow_);
    }
    // sheet_ is reset to an empty sheet for the next one.
    sheets_.push_back(std::move(sheet_));
    sheet_ = Sheet("");
    headings_.clear();
    boxes_.clear();
  }

  // ---- Cells: [row, col, value, font?] ----

  struct CellRead {
    enum class Kind : uint8_t { None, Number, Text, Empty, Sum, Bad };
    // Elements seen so far; fewer than 3 (row, column, value) is damage, and more than 3 calls for
    // a font object.
    int elements = 0;
    // Whether row and column were integers at all, which tells a damaged cell from one lying
    // outside the sheet.
    bool rowColIntegers[2] = {false, false};
    int rowCol[2] = {0, 0};
    bool rowColIn[2] = {false, false};
    Kind kind = Kind::None;
    double number = 0;
    std::string text;
    bool sumSeen = false, sumBad = false;
    int sumCount = 0;
    int sum[4] = {0, 0, 0, 0};
    bool hasFont = false, fontBad = false;
    CellFont font;
  };

  Refused CellDamaged() const { return Refused{"a cell of sheet " + SheetLabel() + " is damaged"}; }

  // Element `index` of a cell (nullptr: an object or an array where the format has none).
  void CellElement(int index, const Scalar* v) {
    cell_.elements = index + 1;
    // Row and column are checked against the sheet's bounds; an integer outside them is kept apart
    // from a non-integer.
    if (index < 2) {
      cell_.rowColIntegers[index] = v && v->IsInteger();
      if (cell_.rowColIntegers[index])
        cell_.rowColIn[index] = v->IntIn(1, index == 0 ? Sheet::kMaxRows : Sheet::kMaxCols, cell_.rowCol[index]);
    } else if (index == 2) {
      using K = CellRead::Kind;
      cell_.kind = K::Bad;
      if (v && v->IsNumber()) {
        cell_.kind = K::Number;
        cell_.number = v->Number();
      } else if (v && v->IsString()) {
        cell_.kind = K::Text;
        cell_.text = std::move(*v->text);  // the parser's own text, not read again
      } else if (v && v->type == Scalar::Type::Null) {
        cell_.kind = K::Empty;
      }
    } else if (index == 3) {
      cell_.fontBad = true;  // a font is an object
    }
    // Elements after the font are passed over.
  }

  // The range holds exactly r1, c1, r2, c2: even indexes are rows and odd ones columns, each
  // within the sheet. A fifth element or a nested container makes it bad, and AddCell refuses any
  // count other than 4.
  void SumElement(int index, const Scalar* v) {
    cell_.sumCount = index + 1;
    if (index < 4 && v) {
      if (!v->IntIn(1, index % 2 == 0 ? Sheet::kMaxRows : Sheet::kMaxCols, cell_.sum[index])) cell_.sumBad = true;
    } else {
      cell_.sumBad = true;
    }
  }

  void FontValue(Key key, const Scalar* v) {
    CellFont& f = cell_.font;
    bool ok = v != nullptr;
    switch (key) {
      case Key::Bold: case Key::Italic: case Key::Underline: case Key::Strikeout: {
        ok = ok && v->type == Scalar::Type::Bool;
        bool& flag = key == Key::Bold ? f.bold : key == Key::Italic ? f.italic : key == Key::Underline ? f.underline
                                                                                                        : f.strikeout;
        if (ok) flag = v->flag;
        break;
      }
      case Key::FontName:
        ok = ok && v->IsString();
        if (ok) f.name = *v->text;
        break;
      case Key::Size:
        // Sizes follow StorableFont's range; an integer size is taken as well as a float.
        ok = ok && v->IsNumber() && std::isfinite(v->Number()) && v->Number() >= 0 && v->Number() <= kMaxFontSize;
        if (ok) f.size = v->Number();
        break;
      case Key::Color:
        // A colour must be a non-negative integer, which the parser sends as unsigned, so a
        // negative number or a float is damage.
        ok = ok && v->type == Scalar::Type::Unsigned && v->whole <= 0xFFFFFF;
        if (ok) f.color = static_cast<uint32_t>(v->whole);
        break;
      default:
        ok = true;  // an attribute the format does not know
        break;
    }
    if (!ok) cell_.fontBad = true;
  }

  // Applies a cell that has just closed to sheet_. The cell limit counts every cell of the file,
  // across all sheets, before the cell is checked. A later cell at the same position replaces an
  // earlier one.
  void AddCell() {
    CellRead& c = cell_;
    if (++cells_ > limits_.maxCells)
      throw Refused{"it holds more than " + std::to_string(limits_.maxCells) + " cells"};
    // Row and column must be integers and a value must be present.
    if (c.elements < 3 || !c.rowColIntegers[0] || !c.rowColIntegers[1]) throw CellDamaged();
    if (!c.rowColIn[0] || !c.rowColIn[1])
      throw Refused{"a cell of sheet " + SheetLabel() + " lies outside the sheet"};
    const int r = c.rowCol[0], col = c.rowCol[1];
    if (r > limits_.maxRows) throw TooManyRows();
    switch (c.kind) {
      case CellRead::Kind::Number: sheet_.SetNumberRC(r, col, c.number); break;
      case CellRead::Kind::Text: sheet_.SetTextRC(r, col, c.text); break;
      // SetCell stores the empty cell and Prune drops it at once; a font below stores it again.
      case CellRead::Kind::Empty: sheet_.SetCell(r, col, Cell{}); break;
      case CellRead::Kind::Sum:
        if (!c.sumSeen || c.sumBad || c.sumCount != 4) throw CellDamaged();
        if (!sheet_.SetSumFormula(r, col, c.sum[0], c.sum[1], c.sum[2], c.sum[3]))
          throw Refused{"sheet " + SheetLabel() + " holds more than " + std::to_string(Sheet::kMaxSumCells) +
                        " sum cells"};
        break;
      default: throw CellDamaged();
    }
    // The font is applied after the value so that it lands on the cell as written.
    if (c.elements > 3) {
      if (!c.hasFont || c.fontBad) throw CellDamaged();
      sheet_.SetFontRC(r, col, c.font);
    }
  }

  // ---- Check boxes: {"id", "row", "col", "value"?, "name"?} ----

  struct BoxRead {
    int id = 0, row = 0, col = 0, value = 0;
    bool hasId = false, hasRow = false, hasCol = false, bad = false;
    std::string name;
  };

  void CheckBoxValue(Key key, const Scalar* v) {
    BoxRead& b = box_;
    switch (key) {
      // Any 32-bit id is taken; a repeated id replaces the earlier box through AddCheckBox when
      // the sheet ends.
      case Key::Id: b.hasId = v && v->IntIn(INT32_MIN, INT32_MAX, b.id); break;
      case Key::Row: b.hasRow = v && v->IntIn(1, Sheet::kMaxRows, b.row); break;
      case Key::Col: b.hasCol = v && v->IntIn(1, Sheet::kMaxCols, b.col); break;
      // value and name may be absent, but when present they must be valid.
      case Key::BoxValue: if (!v || !v->IntIn(0, 2, b.value)) b.bad = true; break;
      case Key::Name:
        if (v && v->IsString()) b.name = *v->text;
        else b.bad = true;
        break;
      default: break;
    }
  }

  void EndCheckBox() {
    // A faulty box marks the whole list bad, which refuses the sheet at its end.
    if (box_.bad || !box_.hasId || !box_.hasRow || !box_.hasCol) {
      checkBoxesBad_ = true;
      return;
    }
    // The check box limit counts good boxes across the whole file.
    if (++checkBoxes_ > limits_.maxCheckBoxes)
      throw Refused{"it holds more than " + std::to_string(limits_.maxCheckBoxes) + " check boxes"};
    boxes_.push_back(std::move(box_));
  }

  const ReadLimits& limits_;
  std::vector<Sheet>& sheets_;
  std::map<std::string, std::string>& texts_;
  // The open containers, innermost last; depth_ of them are in use.
  std::array<Frame, kMaxDepth> stack_{};
  int depth_ = 0;
  bool sawFormat_ = false, sawVersion_ = false;
  // The key of the workbook text whose value comes next.
  std::string textKey_;
  // Cells read across all sheets, checked against maxCells.
  long long cells_ = 0;
  long long checkBoxes_ = 0;
  // The sheet being read and what of it is applied when it ends.
  Sheet sheet_{""};
  bool hasName_ = false;
  std::vector<std::string> headings_;
  std::vector<BoxRead> boxes_;
  bool headingsBad_ = false, cellsBad_ = false, checkBoxesBad_ = false, settingsBad_ = false, rowCountBad_ = false;
  int headerHeight_ = -1, maxCol_ = -1, maxRow_ = -1;
  CellRead cell_;
  BoxRead box_;
};

// Parses a workbook's JSON from `input` (a text, or a file read as it is parsed) into its
// sheets and texts.
template <class Input>
bool ParseWorkbook(Input&& input, std::vector<Sheet>& sheets, std::map<std::string, std::string>& texts,
                   std::string& why, const ReadLimits& limits) {
  // Refused ends the parse from inside any handler; other exceptions, such as bad_alloc, pass on
  // to the caller.
  WorkbookParser parser(limits, sheets, texts);
  try {
    // sax_parse takes a string or an istream alike.
    if (!nlohmann::json::sax_parse(std::forward<Input>(input), &parser)) {
      why = "it is not a workbook file (damaged or of another kind)";
      return false;
    }
  } catch (const Refused& refused) {
    why = refused.why;
    return false;
  }
  // A syntactically whole file is still refused when it lacks a format, a version or sheets.
  return parser.Complete(why);
}

}  // namespace

// Parses into locals and moves them in only on success, so a refused text leaves the workbook
// unchanged; the first sheet becomes active.
bool Workbook::FromJsonChecked(const std::string& text, std::string& why, const ReadLimits& limits) {
  std::vector<Sheet> sheets;
  std::map<std::string, std::string> texts;
  if (!ParseWorkbook(text, sheets, texts, why, limits)) return false;
  sheets_ = std::move(sheets);
  bookTexts_ = std::move(texts);
  active_ = 1;
  return true;
}

bool Workbook::Read(const std::string& path, std::string& error, const ReadLimits& limits) {
  // The file is parsed as it is read: its text is never held whole beside the sheets.
  std::unique_ptr<files::FileStream> file;
  std::string why;
  // The file is opened with the size limit; a missing, unreadable or oversized file is reported
  // before any parsing.
  const files::ReadResult opened = files::OpenFileIfAny(path, limits.maxFileBytes, file, &why);
  if (opened != files::ReadResult::Read) {
    error = files::ReadFailureText(path, opened, why);
    return false;
  }
  std::vector<Sheet> sheets;
  std::map<std::string, std::string> texts;
  bool ok = false;
  try {
    std::istream in(file.get());
    ok = ParseWorkbook(in, sheets, texts, why, limits);
  } catch (const std::bad_alloc&) {
    why = "there is not enough memory to read it";
  } catch (const std::length_error&) {
    why = "there is not enough memory to read it";
  } catch (const std::exception&) {
    why = "it is damaged";
  }
  // A stream stopped by the size limit or by a read failure also ends the parse as damage, so
  // these are looked at before the parse's own reason.
  if (file->TooLarge()) {
    error = files::ReadFailureText(path, files::ReadResult::TooLarge,
                                   "it is larger than " + files::SizeText(limits.maxFileBytes) +
                                       ", the most that is read from such a file");
    return false;
  }
  if (file->Failed()) {
    error = files::ReadFailureText(path, files::ReadResult::Unreadable, "it could not be read to its end");
    return false;
  }
  if (!ok) {
    error = "The file " + path + " cannot be read: " + why + ".";
    return false;
  }
  Workbook fresh;  // nothing of this workbook stays (its copied cells neither)
  fresh.sheets_ = std::move(sheets);
  fresh.bookTexts_ = std::move(texts);
  *this = std::move(fresh);
  return true;
}

// The text is built whole, then written through WriteFileAtomic, which fills error on failure.
bool Workbook::Write(const std::string& path, std::string& error) const {
  return files::WriteFileAtomic(path, ToJson(), &error);
}

}  // namespace qv::grid
