#pragma once
// The one refusal path of the deal entries: an entry whose text is not a number, whose
// value no deal can have (not finite, $100,000,000 or more in size, a negative term,
// residual, money factor, base invoice or MSRP), or whose page result would not be a finite
// number is refused with a message and changes nothing.
//
// A box reads what was typed with ReadEntryAmount (or ReadEntryMoney for the grids that
// read plain money): text that is not a number as a whole, or whose commas do not group
// thousands, is refused there, with a message that names it.
//
// A box's commit makes a FiniteEntry before it touches the page, applies the entry to the
// engine's page as it always has (questions included), and asks Accept before it stores
// anything else or recalculates. On refusal the page, its results, the settled state and
// the modified mark are as they were before the entry, the page is shown again, and the
// caller puts its box's text back.
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/NumText.h"
#include "engine/PageStore.h"
#include "engine/Runtime.h"
#include "platform/ui/Prompt.h"

namespace qv {

inline constexpr const char* kEntryTooLargeMessage = "That value is too large for this deal.";
inline constexpr const char* kNegativeTermMessage = "A number of months cannot be negative.";
inline constexpr const char* kNegativeResidualMessage = "A residual cannot be negative.";
inline constexpr const char* kNegativeFactorMessage = "A money factor cannot be negative.";
inline constexpr const char* kNegativeInvoiceMessage = "A base invoice cannot be negative.";
inline constexpr const char* kNegativeMSRPMessage = "An MSRP cannot be negative.";

inline constexpr const char* kNegativeTradeAllowanceMessage = "A trade allowance cannot be negative.";
inline constexpr const char* kNegativeTradePayoffMessage = "A trade payoff cannot be negative.";
// The mileage windows' boxes: miles bought or driven, and the price of a mile.
inline constexpr const char* kNegativeMilesMessage = "A number of miles cannot be negative.";
inline constexpr const char* kNegativePricePerMileMessage = "A price per mile cannot be negative.";

// What no deal has, besides what Engine::CheckDealInputs refuses: a negative residual,
// money factor, base invoice or MSRP (a negative margin, a price under invoice, is a deal),
// a negative trade allowance (the dealer pays for the old vehicle, it does not charge for
// taking it) or trade payoff (what is still owed on it). An entry is refused when it makes
// one of them negative; a page that already holds one (a worksheet written before entries
// were checked) opens and can be edited in its other boxes, so the rule is the entries' and
// not the readers'. The message for the first value `candidate` has negative where `before`
// had another value; nullptr when there is none.
inline const char* NegativeEntryMessage(const PageInputs& before, const PageInputs& candidate) {
  struct Field {
    double PageRecord::*value;
    const char* message;
  };
  static constexpr Field kFields[] = {
      {&PageRecord::BaseInv, kNegativeInvoiceMessage},
      {&PageRecord::BaseMSRP, kNegativeMSRPMessage},
      {&PageRecord::Residual, kNegativeResidualMessage},
      {&PageRecord::Factor, kNegativeFactorMessage},
  };
  for (const Field& f : kFields)
    if (candidate.page.*f.value < 0 && candidate.page.*f.value != before.page.*f.value) return f.message;
  struct Item {
    double PageItems::*value;
    const char* message;
  };
  static constexpr Item kItems[] = {
      {&PageItems::TradeAllowance, kNegativeTradeAllowanceMessage},
      {&PageItems::TradePayoff, kNegativeTradePayoffMessage},
  };
  for (const Item& i : kItems)
    if (candidate.items.*i.value < 0 && candidate.items.*i.value != before.items.*i.value) return i.message;
  return nullptr;
}

// The message for a typed text that is not a number: "\"abc\" is not a number.". A long
// text is cut short.
inline std::string NotANumberMessage(std::string_view typed) {
  std::string t = Trim(typed);
  if (t.size() > 40) {
    size_t n = 37;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;  // not inside a character
    t = t.substr(0, n) + "...";
  }
  return "\"" + t + "\" is not a number.";
}

// True when every comma of a typed text groups thousands: it stands in the whole part of a
// number, after one to three digits (exactly three after an earlier comma of the number)
// and before exactly three digits. "1,234", "12,345.67", "$1,234,567" and "(1,500)" group
// thousands; "12,34", "1,2345", "1234,567", ",5", "1.234,5" do not. The amount readers skip
// every comma, so a comma typed for a decimal point ("12,34") would read as 1234: what a
// person types is held to this first. (Files and the cells of a sheet keep the readers'
// rule: a comma there is skipped.)
inline bool CommasGroupThousands(std::string_view text) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t at = text.find(','); at != std::string_view::npos; at = text.find(',', at + 1)) {
    size_t start = at;
    while (start > 0 && digit(text[start - 1])) --start;
    size_t end = at + 1;
    while (end < text.size() && digit(text[end])) ++end;
    if (end - at - 1 != 3) return false;  // three digits after it
    const size_t before = at - start;
    if (start > 0 && text[start - 1] == ',') {
      if (before != 3) return false;  // three digits between two commas
    } else {
      // The first group: one to three digits that start the number's whole part (not the
      // digits after a decimal point or in an exponent).
      if (before < 1 || before > 3) return false;
      if (start > 0 && std::string_view(".eEdD").find(text[start - 1]) != std::string_view::npos) return false;
    }
  }
  return true;
}

// Reads a typed deal entry by the rule of typed amounts (ReadAmountText), its commas
// grouping thousands (CommasGroupThousands). A text that is not a number is refused with a
// message naming it: false, `v` unchanged.
inline bool ReadEntryAmount(std::string_view text, double& v) {
  if (CommasGroupThousands(text) && ReadAmountText(text, v)) return true;
  ui::GetPrompt().MsgBox(NotANumberMessage(text), ui::Buttons::OK, ui::Icon::Exclamation);
  return false;
}

// The same for the grids that read plain money (ReadMoneyText).
inline bool ReadEntryMoney(std::string_view text, double& v) {
  if (CommasGroupThousands(text) && ReadMoneyText(text, v)) return true;
  ui::GetPrompt().MsgBox(NotANumberMessage(text), ui::Buttons::OK, ui::Icon::Exclamation);
  return false;
}

// True when the values typed are ones a deal can hold and `candidate`, as the page's inputs,
// is a deal (NegativeEntryMessage against the engine's page as it stands,
// Engine::CheckDealInputs) that gives finite results and still is one once its calculation
// has run (Engine::GivesFiniteResults); otherwise the message says why. What the candidate
// changes of the engine's page is checked as the worksheet file keeps it (KeepStoredForm),
// as the check of the file will see it; a caller that applies it applies that form. The
// engine is left as it was.
inline bool AcceptCandidate(Engine& e, PageInputs candidate, std::initializer_list<double> typed = {}) {
  KeepStoredForm(candidate.items, e.items);
  bool fits = true;
  for (double v : typed) fits = fits && IsDealValue(v);
  if (const char* negative = fits ? NegativeEntryMessage(e.SnapshotInputs(), candidate) : nullptr) {
    ui::GetPrompt().MsgBox(negative, ui::Buttons::OK, ui::Icon::Exclamation);
    return false;
  }
  const Engine::InputFault fault = fits ? Engine::CheckDealInputs(candidate) : Engine::InputFault::TooLarge;
  if (fault == Engine::InputFault::None && e.GivesFiniteResults(candidate)) return true;
  ui::GetPrompt().MsgBox(fault == Engine::InputFault::NegativeTerm ? kNegativeTermMessage : kEntryTooLargeMessage,
                         ui::Buttons::OK, ui::Icon::Exclamation);
  return false;
}

class FiniteEntry {
 public:
  explicit FiniteEntry(Engine& e)
      : eng_(e), inputs_(e.SnapshotInputs()), results_(e.res), modified_(e.WorksheetModified) {}
  FiniteEntry(const FiniteEntry&) = delete;
  FiniteEntry& operator=(const FiniteEntry&) = delete;

  // True when the values typed and the engine's page as it now stands (the entry applied)
  // give finite inputs and finite results. What the entry changed is taken as the worksheet
  // file keeps it (KeepStoredForm: an item typed as 1234.5065 is held as 1234.507) and
  // checked in that form. Otherwise everything is put back, the message is shown and the result is false.
  bool Accept(std::initializer_list<double> typed = {}) {
    PageInputs candidate = eng_.SnapshotInputs();
    KeepStoredForm(candidate.items, inputs_.items);
    const PageResults results = eng_.res;
    // The check starts from the page as it was: what the entry calculated on the way (a
    // residual question, a rent search) does not count.
    Restore();
    if (AcceptCandidate(eng_, candidate, typed)) {
      // Taken: the engine is as the entry left it.
      eng_.RestoreInputs(candidate);
      eng_.res = results;
      return true;
    }
    // The page is shown again as it was.
    eng_.WorksheetModified = modified_;
    const int16_t reload = eng_.SkipItemReload;
    eng_.SkipItemReload = -1;
    eng_.RecalcPage();
    eng_.SkipItemReload = reload;
    Restore();
    return false;
  }

 private:
  void Restore() {
    eng_.RestoreInputs(inputs_);
    eng_.res = results_;
  }

  Engine& eng_;
  const PageInputs inputs_;
  const PageResults results_;
  const int16_t modified_;
};

// A change of the current tax setting (its rates, methods and limits, the "also tax" flags
// of the items), by the main window's tax-rate box or tax-setting list or by the tax
// settings window. The reader of a worksheet calculates every page with the program's tax
// setting, so a setting under which some page would hold a value no deal can have (a first
// payment or a tax of $100,000,000) would make the next save a file that does not open.
//
// Make one just before the change, apply the change to the engine's setting, and ask
// Accept before anything is written (the tax-settings file, the settings file) or
// recalculated. On refusal the setting and the flags are as they were, the message is
// shown, and the caller puts its box or list back; the page and its results are untouched
// either way.
class TaxSettingEntry {
 public:
  explicit TaxSettingEntry(Engine& e) : eng_(e), tax_(e.tax), items_(e.items) {}
  TaxSettingEntry(const TaxSettingEntry&) = delete;
  TaxSettingEntry& operator=(const TaxSettingEntry&) = delete;

  // True when every page of the worksheet fits the setting as it now stands
  // (WorksheetHoldsDealValues). Otherwise the setting is put back and the message shown.
  bool Accept(const ui::Title& title = std::nullopt) {
    std::string why;
    if (WorksheetHoldsDealValues(eng_, why)) return true;
    Restore();
    ui::GetPrompt().MsgBox(kEntryTooLargeMessage, ui::Buttons::OK, ui::Icon::Exclamation, title);
    return false;
  }

  // The setting as it was when the entry was made.
  void Restore() {
    eng_.tax = tax_;
    // Only the flags changed since the entry was made: the items are as they were.
    eng_.items = items_;
  }

 private:
  Engine& eng_;
  const TaxSetting tax_;
  const PageItems items_;
};

}  // namespace qv
