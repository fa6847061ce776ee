// Store and load of the current page: its 50 fields in sheet "Worksht", its start-up items
// and trade values in "StartUps", its adjustments in "Adjustments" and its end-of-lease fees
// in "EOLFees", one row per page. Several values share a cell, joined by TABs.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/NumText.h"
#include "engine/PageStore.h"
#include "engine/Runtime.h"

namespace qv {

std::string TabFreeText(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch == '\t') ch = ' ';
  return out;
}

namespace {

constexpr int kWorksht = 1, kStartUps = 3, kAdjustments = 4, kEOLFees = 5;

// Amounts of the start-up cells: at most three decimals, a point always written. An amount
// that is not 0 but rounds to 0 in three decimals (below 0.0005 in size) is written with
// the digits that give it back: which part of an item holds an amount is part of the page
// (the calculation puts what it works out on that side), and a part written as 0 would send
// it back to its default side when the file is read.
// A zero of minus sign, which keeps the side of an item whose amount is 0
// (Engine::SideOf), is written "-." (a file of an earlier version reads it as 0).
std::string ItemAmountText(double v) {
  if (v == 0 && std::signbit(v)) return "-.";
  std::string text = Format(v, "#.###");
  if (v != 0 && std::isfinite(v) && TextValue(text) == 0) text = grid::NumberCellText(v);
  return text;
}

// An amount of a start-up cell: its number (TextValue), a zero written with a minus sign
// as a zero of minus sign.
double ItemAmountValue(std::string_view text) {
  const double v = TextValue(text);
  if (v != 0) return v;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool minus = i + 1 < text.size() && text[i] == '-' && (text[i + 1] == '.' || text[i + 1] == '0');
  return minus ? -0.0 : v;
}

// Amounts of the adjustment and fee cells: fifteen significant digits. (The fee total is
// written in the plain form, which has the same digits.)
std::string RowAmountText(double v) { return StrNum(v); }

// A value below this size is stored below kMaxDealAmount in every form: neither three
// decimals nor fifteen significant digits round it past 99999999.999.
constexpr double kSafelyStored = kMaxDealAmount - 0.001;

}  // namespace

double StoredValue(double v, StoredForm form) {
  switch (form) {
    case StoredForm::ThreeDecimals: return ItemAmountValue(ItemAmountText(v));
    case StoredForm::FifteenDigits: return TextValue(RowAmountText(v));
    case StoredForm::Exact: break;
  }
  return v;
}

bool IsStoredDealValue(double v, StoredForm form) {
  if (!IsDealValue(v)) return false;
  return std::fabs(v) < kSafelyStored || IsDealValue(StoredValue(v, form));
}

namespace {

// Keeps `v` in the form of its cell; with `before`, only when it differs from that value.
void Keep(double& v, StoredForm form, const double* before) {
  if (before == nullptr || std::bit_cast<uint64_t>(v) != std::bit_cast<uint64_t>(*before)) v = KeptValue(v, form);
}

// The start-up items, in the order of their columns in sheet "StartUps", with the names a
// message gives them.
struct NamedItem {
  StartUpItem PageItems::*item;
  const char* name;
};
constexpr NamedItem kNamedItems[] = {
    {&PageItems::Security, "security deposit"},
    {&PageItems::Registration, "registration fee"},
    {&PageItems::Title, "title fee"},
    {&PageItems::SalesTax, "sales tax item"},
    {&PageItems::CapRedTax, "tax on cap reduction"},
    {&PageItems::FirstPayment, "first payment"},
    {&PageItems::Acquisition, "acquisition fee"},
    {&PageItems::PrePaidMileFee, "pre-paid miles"},
    {&PageItems::LuxuryTax, "luxury tax"},
    {&PageItems::TradeEquity, "trade equity"},
    {&PageItems::LeaseRebate, "factory-to-customer rebate"},
    {&PageItems::DocumentFee, "document fee"},
    {&PageItems::RebateTax, "tax on rebate"},
    {&PageItems::OtherFee, "other fee"},
    {&PageItems::STaxOnFeesTaxes, "tax on fees & taxes"},
    {&PageItems::STaxSumPmt, "tax on payments or price"}};

// Calls `f(name, value, form)` with every number of a page's inputs that a deal must be
// able to hold, and the form its cell stores it in, as Engine::CheckDealInputs looks at
// them; stops at the first for which it is false. (The items' amounts and taxes are worked
// out by every calculation and never stored: they are looked at as they are.)
template <class F>
bool EveryNamedNumber(const PageInputs& in, F f) {
  const PageRecord& p = in.page;
  const std::pair<const char*, double> fields[] = {
      {"base invoice", p.BaseInv},
      {"base MSRP", p.BaseMSRP},
      {"destination", p.Dest},
      {"margin", p.Margin},
      {"money factor", p.Factor},
      {"second factor", p.Factor2},
      {"months", p.Months},
      {"residual", p.Residual},
      {"cap reduction", p.CapRd},
      {"cash months", p.CashMonths},
      {"loan months", p.LoanMonths},
      {"down payment", p.DownPmt},
      {"end-of-loan value", p.EndLoan},
      {"loan rate", p.LoanRate},
      {"investment rate", p.InvestRate},
      {"pre-paid cents per mile", p.PrePaidCentsPerMile},
      {"end-of-lease cents per mile", p.EOLCentsperMile},
      {"profit", p.Profit},
      {"incentive", p.Incentive},
      {"advertising", p.Advertising},
      {"holdback", p.Holdback},
      {"other margin", p.Other},
      {"purchase rebate", p.PurchRebate},
      {"purchase registration", p.PurchRegistration},
      {"purchase title", p.PurchTitle},
      {"purchase sales tax", p.PurchSales},
      {"purchase use tax", p.PurchUseTax},
      {"purchase property tax", p.PurchPropertyTax},
      {"purchase luxury tax", p.PurchLuxuryTax},
      {"purchase other", p.PurchOther},
      {"balloon", p.Balloon},
      {"APR", p.FordAPR},
      {"admin factor", p.FordAdminFactor},
      {"allowed miles", static_cast<double>(p.AllowedMiles)},
      {"pre-paid actual miles", static_cast<double>(p.PrePaidActualMiles)},
      {"end-of-lease actual miles", static_cast<double>(p.EOLActualMiles)}};
  for (const auto& [name, v] : fields)
    if (!f(std::string(name), v, StoredForm::Exact)) return false;
  const PageItems& it = in.items;
  for (const NamedItem& ni : kNamedItems) {
    const StartUpItem& item = it.*(ni.item);
    const std::string name = ni.name;
    if (!f(name + ", capitalised part", item.Cap, StoredForm::ThreeDecimals) ||
        !f(name + ", cash part", item.Cash, StoredForm::ThreeDecimals) ||
        !f(name + ", amount", item.Amount, StoredForm::Exact) || !f(name + ", tax", item.Tax, StoredForm::Exact))
      return false;
  }
  if (!f("trade payoff", it.TradePayoff, StoredForm::ThreeDecimals) ||
      !f("trade allowance", it.TradeAllowance, StoredForm::ThreeDecimals))
    return false;
  if (!f("adjustments total, capitalised", it.TotalAdjust.Cap, StoredForm::FifteenDigits) ||
      !f("adjustments total, cash", it.TotalAdjust.Cash, StoredForm::FifteenDigits) ||
      !f("end-of-lease fees total", it.TotalEOLFees, StoredForm::FifteenDigits))
    return false;
  for (int n = 1; n <= 10; ++n) {
    const std::string row = std::to_string(n);
    if (!f("adjustment " + row + ", capitalised", it.Adjustments[n].Cap, StoredForm::FifteenDigits) ||
        !f("adjustment " + row + ", cash", it.Adjustments[n].Cash, StoredForm::FifteenDigits) ||
        !f("end-of-lease fee " + row, it.EOLFees[n].Amount, StoredForm::FifteenDigits))
      return false;
  }
  return true;
}

// A value as a message shows it: as its cell would keep it, with thousands separators
// (three decimals for the start-up cells); a value beyond any amount in its plain form.
std::string ShownValue(double v, StoredForm form) {
  const double kept = IsDealValue(v) || (std::isfinite(v) && std::fabs(v) < 1e15) ? StoredValue(v, form) : v;
  if (!std::isfinite(kept)) return std::isnan(kept) ? "not a number" : (kept > 0 ? "infinite" : "minus infinite");
  if (std::fabs(kept) >= 1e15) return GeneralNumber(kept);
  return Format(kept, form == StoredForm::ThreeDecimals ? "#,##0.000" : "#,##0.00########");
}

}  // namespace

double KeptValue(double v, StoredForm form) { return IsDealValue(v) ? StoredValue(v, form) : v; }

namespace {

// Keeps every lossy value of `items` in the form of its cell; with `before`, only the values
// that differ from the same value there.
void KeepForm(PageItems& items, const PageItems* before) {
  const PageItems* b = before;
  for (const NamedItem& ni : kNamedItems) {
    StartUpItem& item = items.*(ni.item);
    Keep(item.Cap, StoredForm::ThreeDecimals, b ? &(b->*(ni.item)).Cap : nullptr);
    Keep(item.Cash, StoredForm::ThreeDecimals, b ? &(b->*(ni.item)).Cash : nullptr);
  }
  Keep(items.TradePayoff, StoredForm::ThreeDecimals, b ? &b->TradePayoff : nullptr);
  Keep(items.TradeAllowance, StoredForm::ThreeDecimals, b ? &b->TradeAllowance : nullptr);
  for (int n = 1; n <= 10; ++n) {
    Keep(items.Adjustments[n].Cap, StoredForm::FifteenDigits, b ? &b->Adjustments[n].Cap : nullptr);
    Keep(items.Adjustments[n].Cash, StoredForm::FifteenDigits, b ? &b->Adjustments[n].Cash : nullptr);
    Keep(items.EOLFees[n].Amount, StoredForm::FifteenDigits, b ? &b->EOLFees[n].Amount : nullptr);
  }
  Keep(items.TotalAdjust.Cap, StoredForm::FifteenDigits, b ? &b->TotalAdjust.Cap : nullptr);
  Keep(items.TotalAdjust.Cash, StoredForm::FifteenDigits, b ? &b->TotalAdjust.Cash : nullptr);
  Keep(items.TotalEOLFees, StoredForm::FifteenDigits, b ? &b->TotalEOLFees : nullptr);
}

}  // namespace

void KeepStoredForm(PageItems& items) { KeepForm(items, nullptr); }

void KeepStoredForm(PageItems& items, const PageItems& before) { KeepForm(items, &before); }

std::string ValueBeyondDeal(const PageInputs& in) {
  std::string found;
  EveryNamedNumber(in, [&found](const std::string& name, double v, StoredForm form) {
    if (IsStoredDealValue(v, form)) return true;
    found = name + ": " + ShownValue(v, form);
    return false;
  });
  return found;
}

grid::ReadLimits WorksheetReadLimits() {
  grid::ReadLimits limits;
  limits.maxFileBytes = 256u << 20;
  limits.maxRows = kMaxPages;
  limits.maxCells = 4000000;
  limits.maxSheets = 10;
  limits.rowsAre = "pages a worksheet can hold";
  return limits;
}

bool FitsWorksheet(const grid::Workbook& wb, std::string& why) {
  const int pages = wb.SheetAt(kWorksht).MaxRow();
  if (pages > kMaxPages) {
    why = "it holds " + std::to_string(pages) + " pages, more than the " + std::to_string(kMaxPages) +
          " a worksheet can hold";
    return false;
  }
  for (int n : {kStartUps, kAdjustments, kEOLFees}) {
    const int rows = wb.SheetAt(n).MaxRow();
    if (rows > kMaxPages) {
      why = "its sheet " + wb.SheetName(n) + " holds " + std::to_string(rows) + " rows, more than the " +
            std::to_string(kMaxPages) + " pages a worksheet can hold";
      return false;
    }
  }
  why.clear();
  return true;
}

namespace {

// Start-up items and their columns in sheet "StartUps" (column 14 holds the trade values;
// 11, 12 and 15 are never written).
struct ItemColumn {
  int col;
  StartUpItem PageItems::*item;
};
constexpr ItemColumn kItemColumns[] = {
    {1, &PageItems::Security},        {2, &PageItems::Registration},     {3, &PageItems::Title},
    {4, &PageItems::SalesTax},        {5, &PageItems::CapRedTax},        {6, &PageItems::FirstPayment},
    {7, &PageItems::Acquisition},     {8, &PageItems::PrePaidMileFee},   {9, &PageItems::LuxuryTax},
    {10, &PageItems::TradeEquity},    {13, &PageItems::LeaseRebate},     {16, &PageItems::DocumentFee},
    {17, &PageItems::RebateTax},      {18, &PageItems::OtherFee},        {19, &PageItems::STaxOnFeesTaxes},
    {20, &PageItems::STaxSumPmt}};
constexpr int kTradeColumn = 14;

// Splits a cell into N fields: each but the last is the text before the next TAB, the last
// is all that remains. Missing fields (a cell with fewer TABs) are empty.
template <size_t N>
std::array<std::string, N> SplitCell(const std::string& cell) {
  std::array<std::string, N> f{};
  if (cell.empty()) return f;
  std::string rest = cell;
  for (size_t i = 0; i + 1 < N; ++i) f[i] = Engine::NextTabField(rest);
  f[N - 1] = std::move(rest);
  return f;
}

}  // namespace

// ---- page fields ---------------------------------------------------------------------

std::string Engine::NextTabField(std::string& text) {
  size_t tab = text.find('\t');
  if (tab == std::string::npos) {
    // No TAB left: the whole text is the field, and nothing remains.
    std::string all = std::move(text);
    text.clear();
    return all;
  }
  std::string head = text.substr(0, tab);
  text.erase(0, tab + 1);
  return head;
}

void Engine::SavePageFields() {
  WKS.SetSheet(kWorksht);
  const int r = CurrentPage;
  auto text = [&](int col, const std::string& s) { WKS.SetTextRC(r, col, TabFreeText(s)); };
  // A value that is not a finite number is never stored: it goes in as 0.
  auto num = [&](int col, double v) { WKS.SetNumberRC(r, col, std::isfinite(v) ? v : 0); };
  const PageRecord& p = page;
  text(1, p.CT);
  text(2, p.CarName);
  num(3, p.BaseInv);
  num(4, p.BaseMSRP);
  num(5, p.Dest);
  num(6, p.Margin);
  num(7, p.Factor);
  num(8, p.Factor2);
  num(9, p.Months);
  num(10, p.Residual);
  num(11, p.CapRd);
  text(12, p.TabParam);
  num(13, p.LType);
  num(14, p.MfgNum);
  num(15, p.CashMonths);
  num(16, p.LoanMonths);
  num(17, p.DownPmt);
  num(18, p.EndLoan);
  text(19, p.Memo);
  num(20, p.CustomerID);
  num(21, p.LoanRate);
  num(22, p.InvestRate);
  num(23, p.AllowedMiles);
  num(24, p.PrePaidActualMiles);
  num(25, p.EOLActualMiles);
  num(26, p.PrePaidCentsPerMile);
  num(27, p.EOLCentsperMile);
  num(28, p.Profit);
  num(29, p.Incentive);
  num(30, p.Advertising);
  num(31, p.Holdback);
  num(32, p.Other);
  num(33, p.UseFullMSRP);
  num(34, p.PurchRebate);
  num(35, p.PurchRegistration);
  num(36, p.PurchTitle);
  num(37, p.PurchSales);
  num(38, p.PurchUseTax);
  num(39, p.PurchPropertyTax);
  num(40, p.PurchLuxuryTax);
  num(41, p.PurchOther);
  num(42, p.PurchSalesOverride);
  num(43, p.PurchUseTaxOverride);
  num(44, p.PurchPropertyTaxOverride);
  num(45, p.PurchLuxuryTaxOverride);
  text(46, p.CustomerName);
  num(47, p.Balloon);
  num(48, p.FordAPR);
  num(49, p.FordAdminFactor);
  num(50, p.DaysToFirstPayment);
  // Column 51 is never written, so the row text always ends with the TAB after field 50.
}

void Engine::LoadPageFields() {
  WKS.SetSheet(kWorksht);
  const int r = CurrentPage;
  // The whole row in one text: 51 cells joined by 50 TABs. A TAB inside a cell of a file
  // written elsewhere would move every later field, so it reads as a blank, as a typed one
  // is stored.
  WKS.SetSelection(r, 1, r, 51);
  std::string row;
  for (int c = 1; c <= 51; ++c) {
    if (c > 1) row += '\t';
    row += TabFreeText(WKS.TextRC(r, c));
  }

  auto text = [&] { return NextTabField(row); };
  auto dbl = [&] { return TextValue(NextTabField(row)); };
  // 16- and 32-bit fields round halves to the even neighbour and are clamped to their range.
  auto i16 = [&] { return ToInt16(TextValue(NextTabField(row))); };
  auto i32 = [&] { return ToInt32(TextValue(NextTabField(row))); };

  PageRecord& p = page;
  p.CT = text();
  p.CarName = text();
  p.BaseInv = dbl();
  p.BaseMSRP = dbl();
  p.Dest = dbl();
  p.Margin = dbl();
  p.Factor = dbl();
  p.Factor2 = dbl();
  p.Months = dbl();
  p.Residual = dbl();
  p.CapRd = dbl();
  p.TabParam = text();
  p.LType = i16();
  p.MfgNum = i16();
  p.CashMonths = dbl();
  p.LoanMonths = dbl();
  p.DownPmt = dbl();
  p.EndLoan = dbl();
  p.Memo = text();
  p.CustomerID = i32();
  p.LoanRate = dbl();
  p.InvestRate = dbl();
  p.AllowedMiles = i32();
  p.PrePaidActualMiles = i32();
  p.EOLActualMiles = i32();
  p.PrePaidCentsPerMile = dbl();
  p.EOLCentsperMile = dbl();
  p.Profit = dbl();
  p.Incentive = dbl();
  p.Advertising = dbl();
  p.Holdback = dbl();
  p.Other = dbl();
  p.UseFullMSRP = i16();
  p.PurchRebate = dbl();
  p.PurchRegistration = dbl();
  p.PurchTitle = dbl();
  p.PurchSales = dbl();
  p.PurchUseTax = dbl();
  p.PurchPropertyTax = dbl();
  p.PurchLuxuryTax = dbl();
  p.PurchOther = dbl();
  p.PurchSalesOverride = i16();
  p.PurchUseTaxOverride = i16();
  p.PurchPropertyTaxOverride = i16();
  p.PurchLuxuryTaxOverride = i16();
  p.CustomerName = text();
  p.Balloon = dbl();
  p.FordAPR = dbl();
  p.FordAdminFactor = dbl();
  p.DaysToFirstPayment = i16();
  if (p.DaysToFirstPayment == 0) p.DaysToFirstPayment = 30;
}

// ---- start-up items, adjustments, end-of-lease fees ----------------------------------

void Engine::SavePageItems() {
  WKS.SetSheet(kStartUps);
  const int r = CurrentPage;
  for (const ItemColumn& ic : kItemColumns) {
    const StartUpItem& it = items.*(ic.item);
    WKS.SetTextRC(r, ic.col,
                  ItemAmountText(it.Cap) + '\t' + ItemAmountText(it.Cash) + '\t' + StrNum(it.ManualSplit) + '\t' +
                      StrNum(it.SplitAux));
  }
  WKS.SetTextRC(r, kTradeColumn, ItemAmountText(items.TradePayoff) + '\t' + ItemAmountText(items.TradeAllowance));
  SavePageAdjustments();
  SavePageEOLFees();
  WKS.SetSheet(kWorksht);
}

void Engine::SavePageAdjustments() {
  WKS.SetSheet(kAdjustments);
  const int r = CurrentPage;
  for (int k = 1; k <= 5; ++k) {
    const AdjustmentRec& a = items.Adjustments[2 * k - 1];
    const AdjustmentRec& b = items.Adjustments[2 * k];
    WKS.SetTextRC(r, k,
                  TabFreeText(a.Desc) + '\t' + TabFreeText(b.Desc) + '\t' + RowAmountText(a.Cap) + '\t' +
                      RowAmountText(b.Cap) + '\t' + RowAmountText(a.Cash) + '\t' + RowAmountText(b.Cash));
  }
  WKS.SetTextRC(r, 6, RowAmountText(items.TotalAdjust.Cap) + '\t' + RowAmountText(items.TotalAdjust.Cash));
}

void Engine::SavePageEOLFees() {
  WKS.SetSheet(kEOLFees);
  const int r = CurrentPage;
  for (int k = 1; k <= 5; ++k) {
    const EOLFeeRec& a = items.EOLFees[2 * k - 1];
    const EOLFeeRec& b = items.EOLFees[2 * k];
    WKS.SetTextRC(r, k,
                  TabFreeText(a.Desc) + '\t' + TabFreeText(b.Desc) + '\t' + RowAmountText(a.Amount) + '\t' +
                      RowAmountText(b.Amount));
  }
  WKS.SetTextRC(r, 6, GeneralNumber(items.TotalEOLFees));
}

void Engine::LoadPageItems() {
  const int r = CurrentPage;
  WKS.SetSheet(kStartUps);
  for (const ItemColumn& ic : kItemColumns) {
    StartUpItem& it = items.*(ic.item);
    SplitItemCell(WKS.TextRC(r, ic.col), it.Cap, it.Cash, it.ManualSplit, it.SplitAux);
  }
  SplitTradeCell(WKS.TextRC(r, kTradeColumn), items.TradePayoff, items.TradeAllowance);

  WKS.SetSheet(kAdjustments);
  for (int k = 1; k <= 5; ++k) {
    AdjustmentRec& a = items.Adjustments[2 * k - 1];
    AdjustmentRec& b = items.Adjustments[2 * k];
    SplitAdjustmentCell(WKS.TextRC(r, k), a.Desc, b.Desc, a.Cap, b.Cap, a.Cash, b.Cash);
  }
  SplitTradeCell(WKS.TextRC(r, 6), items.TotalAdjust.Cap, items.TotalAdjust.Cash);

  WKS.SetSheet(kEOLFees);
  for (int k = 1; k <= 5; ++k) {
    EOLFeeRec& a = items.EOLFees[2 * k - 1];
    EOLFeeRec& b = items.EOLFees[2 * k];
    SplitEOLFeeCell(WKS.TextRC(r, k), a.Desc, b.Desc, a.Amount, b.Amount);
  }
  items.TotalEOLFees = ParseAmountText(WKS.TextRC(r, 6));
  // A cell of a file written elsewhere may hold more digits than the program writes: the
  // page holds what a save of it writes.
  KeepStoredForm(items);

  WKS.SetSheet(kWorksht);
}

// ---- cell parsers ----------------------------------------------------------------------

void Engine::SplitItemCell(const std::string& cell, double& cap, double& cash, int16_t& manual, int16_t& aux) {
  auto f = SplitCell<4>(cell);
  cap = ItemAmountValue(f[0]);
  cash = ItemAmountValue(f[1]);
  manual = ToInt16(TextValue(f[2]));
  aux = ToInt16(TextValue(f[3]));
}

void Engine::SplitTradeCell(const std::string& cell, double& first, double& second) {
  auto f = SplitCell<2>(cell);
  first = ItemAmountValue(f[0]);
  second = ItemAmountValue(f[1]);
}

void Engine::SplitAdjustmentCell(const std::string& cell, std::string& desc1, std::string& desc2, double& cap1,
                                 double& cap2, double& cash1, double& cash2) {
  auto f = SplitCell<6>(cell);
  desc1 = std::move(f[0]);
  desc2 = std::move(f[1]);
  cap1 = TextValue(f[2]);
  cap2 = TextValue(f[3]);
  cash1 = TextValue(f[4]);
  cash2 = TextValue(f[5]);
}

void Engine::SplitEOLFeeCell(const std::string& cell, std::string& desc1, std::string& desc2, double& amount1,
                             double& amount2) {
  auto f = SplitCell<4>(cell);
  desc1 = std::move(f[0]);
  desc2 = std::move(f[1]);
  amount1 = TextValue(f[2]);
  amount2 = TextValue(f[3]);
}

// ---- the check of a worksheet read -----------------------------------------------------

bool HoldsDealValues(grid::Workbook& wb, std::string& why, const Engine* program) {
  constexpr int kOptions = 2;
  const int pages = wb.SheetAt(kWorksht).MaxRow();
  // The option prices: columns 3 and 4 of the options sheet. The rows of each page are
  // gathered on the way, for its calculation.
  const grid::Sheet& options = wb.SheetAt(kOptions);
  std::vector<std::vector<int>> optionRows(static_cast<size_t>(pages) + 1);
  for (int r = 1; r <= options.MaxRow(); ++r) {
    const double page = options.NumberRC(r, 1);
    for (int c : {3, 4})
      if (!IsDealValue(options.NumberRC(r, c))) {
        why = "page " + std::to_string(static_cast<int>(page)) + " has an option price too large for a deal";
        return false;
      }
    if (page >= 1 && page <= pages && page == std::floor(page)) optionRows[static_cast<size_t>(page)].push_back(r);
  }
  Engine scratch;
  if (program != nullptr) {
    scratch.tax = program->tax;
    scratch.cfg = program->cfg;
    // Which items are taxed comes with the tax setting; the amounts are each page's own.
    for (const ItemColumn& ic : kItemColumns) (scratch.items.*(ic.item)).AlsoTax = (program->items.*(ic.item)).AlsoTax;
  }
  scratch.WKS = std::move(wb);
  bool fits = true;
  for (int n = 1; n <= pages && fits; ++n) {
    scratch.CurrentPage = static_cast<int16_t>(n);
    scratch.LoadPageFields();
    scratch.LoadPageItems();
    Engine::InputFault fault = Engine::CheckDealInputs(scratch.SnapshotInputs());
    if (fault == Engine::InputFault::None) {
      // The page as it is once shown: its options and its calculation.
      FillOptionList(scratch.OptionList, scratch.WKS.SheetAt(kOptions), optionRows[static_cast<size_t>(n)]);
      scratch.SettlePage();
      fault = Engine::CheckDealInputs(scratch.SnapshotInputs());
    }
    switch (fault) {
      case Engine::InputFault::None:
        break;
      case Engine::InputFault::TooLarge: {
        why = "page " + std::to_string(n) + " holds an amount too large for a deal";
        const std::string value = ValueBeyondDeal(scratch.SnapshotInputs());
        if (!value.empty()) why += " (" + value + ")";
        fits = false;
        break;
      }
      case Engine::InputFault::NegativeTerm:
        why = "page " + std::to_string(n) + " holds a negative number of months";
        fits = false;
        break;
    }
  }
  wb = std::move(scratch.WKS);
  if (fits) why.clear();
  return fits;
}

bool WorksheetHoldsDealValues(Engine& program, std::string& why) {
  program.SavePageItems();
  program.SavePageFields();
  // The workbook is lent to the check and given back; the setting is read from `program`
  // before it is.
  return HoldsDealValues(program.WKS, why, &program);
}

// ---- the worksheet file ------------------------------------------------------------------

bool ReadWorksheet(Engine& eng, const std::string& path, std::string& error) {
  // Read into a workbook of its own: a file that cannot be read changes nothing.
  grid::Workbook wb;
  if (!wb.Read(path, error, WorksheetReadLimits())) return false;
  std::string why;
  if (!Engine::IsWorksheetWorkbook(wb, why)) {
    error = "The file " + path + " is not a Quorvant worksheet: " + why + ".";
    return false;
  }
  if (!FitsWorksheet(wb, why)) {
    error = "The file " + path + " cannot be read: " + why + ".";
    return false;
  }
  if (!HoldsDealValues(wb, why, &eng)) {
    error = "The file " + path + " cannot be opened: " + why + ".";
    return false;
  }
  eng.WKS = std::move(wb);
  eng.WorksheetFileName = path;
  eng.CurrentPage = 1;
  eng.LoadPageFields();
  eng.LoadPageItems();
  eng.ShowPageOptions();
  eng.RecalcPage();
  eng.WKS.SetSheet(kWorksht);
  eng.PageCount = ToInt16(eng.WKS.MaxRow());
  return true;
}

bool WriteWorksheet(Engine& eng, const std::string& path, std::string& error) {
  eng.SavePageItems();
  eng.SavePageFields();
  // What the reader would refuse is never written: the file stays the one that opens.
  std::string why;
  if (!HoldsDealValues(eng.WKS, why, &eng)) {
    error = "The worksheet was not saved to " + path + ": " + why +
            ". The file on disk was not changed.";
    return false;
  }
  return eng.WKS.Write(path, error);
}

}  // namespace qv
