#pragma once
// The deal model and calculation engine: the current page record, its start-up items,
// adjustments and end-of-lease fees, the worksheet workbook that holds every page, the
// current tax setting, the program settings, the computed results and the procedures that
// store, load and calculate a page.
//
// One Engine object holds what the program keeps as shared state. The application owns
// one; each test builds its own; windows get a reference to it. The engine never touches a
// window: grids it fills are sheets of the workbook layer, labels it writes are strings, and
// the result display is called through EngineHost.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/grid/Workbook.h"

namespace qv {

// A value that can be empty (reads as 0 when empty), for the results and page fields that
// the calculation leaves undefined in some cases (ResPerc, Payoff, the ratios, the
// purchase fees before the first load, the rate-table values).
class Var {
 public:
  Var() = default;
  Var(double d) : v_(d) {}  // NOLINT: converts like the number it holds
  operator double() const { return v_.value_or(0.0); }  // NOLINT
  bool IsEmpty() const { return !v_.has_value(); }
  void Clear() { v_.reset(); }
  bool operator==(const Var&) const = default;

 private:
  std::optional<double> v_;
};

// The 50 fields of a page, in the column order of sheet "Worksht". Flags hold -1 (true) or 0.
struct PageRecord {
  std::string CT;               // 1  vehicle class "C" or "T"
  std::string CarName;          // 2  vehicle description
  double BaseInv = 0;           // 3
  double BaseMSRP = 0;          // 4
  double Dest = 0;              // 5
  double Margin = 0;            // 6
  double Factor = 0;            // 7
  double Factor2 = 0;           // 8
  double Months = 0;            // 9
  double Residual = 0;          // 10
  double CapRd = 0;             // 11
  std::string TabParam;         // 12 rate-table text
  int16_t LType = 0;            // 13 lease method 0..3
  int16_t MfgNum = 0;           // 14
  double CashMonths = 0;        // 15
  double LoanMonths = 0;        // 16
  double DownPmt = 0;           // 17
  double EndLoan = 0;           // 18
  std::string Memo;             // 19
  int32_t CustomerID = 0;       // 20
  double LoanRate = 0;          // 21 fraction
  double InvestRate = 0;        // 22 fraction
  int32_t AllowedMiles = 0;     // 23
  int32_t PrePaidActualMiles = 0;  // 24
  int32_t EOLActualMiles = 0;   // 25
  double PrePaidCentsPerMile = 0;  // 26
  double EOLCentsperMile = 0;   // 27
  double Profit = 0;            // 28
  double Incentive = 0;         // 29
  double Advertising = 0;       // 30
  double Holdback = 0;          // 31
  double Other = 0;             // 32
  int16_t UseFullMSRP = 0;      // 33 heading "DiscMSRP"
  Var PurchRebate;              // 34
  Var PurchRegistration;        // 35
  Var PurchTitle;               // 36
  Var PurchSales;               // 37
  Var PurchUseTax;              // 38
  Var PurchPropertyTax;         // 39
  Var PurchLuxuryTax;           // 40
  Var PurchOther;               // 41
  int16_t PurchSalesOverride = 0;        // 42
  int16_t PurchUseTaxOverride = 0;       // 43
  int16_t PurchPropertyTaxOverride = 0;  // 44
  int16_t PurchLuxuryTaxOverride = 0;    // 45
  std::string CustomerName;     // 46
  double Balloon = 0;           // 47
  double FordAPR = 0;           // 48 fraction
  double FordAdminFactor = 0;   // 49
  int16_t DaysToFirstPayment = 30;  // 50

  bool operator==(const PageRecord&) const = default;
};

// One start-up cost item: an amount due at signing split into a capitalised and a cash part.
// Which side an item is on is an input of the page, shown by its parts: the part that holds
// its amount, or, where the amount can not show it (an amount of 0, or a capitalised first
// payment the calculation could not capitalise because the payment is below 0), a zero of
// minus sign in the part of its side (Engine::SideOf). A file keeps that zero as "-.".
struct StartUpItem {
  double Cap = 0;
  double Cash = 0;
  double Amount = 0;        // computed, not stored
  int16_t ManualSplit = 0;  // 1: split by hand
  int16_t SplitAux = 0;     // stored and loaded only
  int16_t AlsoTax = 0;      // from the tax setting, not stored with the page
  double Tax = 0;           // computed, not stored
  bool operator==(const StartUpItem&) const = default;
};

struct CapCash {
  double Cap = 0;
  double Cash = 0;
  bool operator==(const CapCash&) const = default;
};

struct AdjustmentRec {
  std::string Desc;
  double Cap = 0;
  double Cash = 0;
  bool operator==(const AdjustmentRec&) const = default;
};

struct EOLFeeRec {
  std::string Desc;
  double Amount = 0;
  bool operator==(const EOLFeeRec&) const = default;
};

// The page's lists: start-up items with the trade-in values, adjustments and fees.
struct PageItems {
  StartUpItem Security, Registration, Title, SalesTax, CapRedTax, FirstPayment, Acquisition, PrePaidMileFee,
      LuxuryTax, TradeEquity, LeaseRebate, DocumentFee, RebateTax, OtherFee, STaxOnFeesTaxes, STaxSumPmt;
  double TradePayoff = 0;
  double TradeAllowance = 0;
  std::array<AdjustmentRec, 11> Adjustments{};  // rows 1..10 (0 unused)
  CapCash TotalAdjust;
  std::array<EOLFeeRec, 11> EOLFees{};          // rows 1..10 (0 unused); row 1 the excess-mileage fee
  double TotalEOLFees = 0;
  bool operator==(const PageItems&) const = default;
};

// The current tax setting (one line of "Taxset.txt"); the AlsoTax flags live in the items.
struct TaxSetting {
  std::string TaxSetName;
  float LeaseTaxRate = 0;        // percent
  float TaxMethod = 0;           // 0..3
  int16_t DefaultCapCash = 0;    // 0 cash, 1 capitalised
  int16_t AlsoTaxCapRedCash = 0;
  float BuyTaxRate = 0;          // percent
  float LocalTaxRate = 0;        // percent
  float MaxLocalTax = 0;         // dollars, 0 = none
  int16_t ExclTradeFromLocal = 0;
  float LuxuryTaxRate = 0;       // percent
  int16_t LuxuryTaxCapCash = 0;
  int32_t LuxuryThreshold = 0;   // dollars
  int16_t NoInterestOnLuxuryTax = 0;
  float MaxTax = 0;              // dollars, 0 = none
  int16_t AlsoTaxRebateCash = 0;
  bool operator==(const TaxSetting&) const = default;
};

// The values of the settings file "Quorvant.Cfg" (TaxSetName and ExclTradeFromLocal are
// kept in the tax setting).
struct ProgramSettings {
  double DefaultInvestRate = 0;
  double DefaultLoanRate = 0;
  std::string ReportViewer;
  std::string SpareCfgText;
  std::string WordPath;
  std::string WordPadPath;
  std::string LeaseTemplatePath;
  std::string LoanTemplatePath;
  std::string CashTemplatePath;
  std::string LVBTemplatePath;
  double DefaultAdminFactor = 0;
  int16_t NoUpdateReminder = 0;
  bool operator==(const ProgramSettings&) const = default;
};

// The parts of the monthly payment as CalcLease computed it: the lease method's depreciation
// and rent charge, the admin fee of the APR method, a capitalised luxury tax repaid without
// rent charge, and the lease tax on each payment. PaymentNT is the sum of the parts before
// Tax, PaymentWT the sum of all of them.
struct PaymentParts {
  double Cap = 0;           // the capitalised amount the lease method worked on
  double Factor = 0;        // the money factor it used (the APR method: the one the APR gives)
  double Depreciation = 0;  // (Cap - Residual) / Months
  double RentCharge = 0;    // what the method charges beyond the depreciation and the admin fee
  double AdminFee = 0;      // the APR method: Cap x FordAdminFactor
  double LuxuryTax = 0;     // the capitalised luxury tax repaid each month without rent charge
  double Taxed = 0;         // the part of the payment the lease tax is charged on each month
  double Tax = 0;           // the lease tax on each payment: PaymentWT - PaymentNT
};

// The payment's parts in cents, as a breakdown shows them. Each amount is what the number
// patterns show of it (rounded half away from zero); the rent charge is the rest of the
// payment without tax after the other parts, and the tax the rest of the payment with tax,
// so the lines add up to the payment shown beside them and in the main window.
struct PaymentLines {
  double Depreciation = 0, RentCharge = 0, LuxuryTax = 0, AdminFee = 0, Tax = 0;
  double Base = 0;       // Depreciation + RentCharge + LuxuryTax
  double PaymentNT = 0;  // Base + AdminFee
  double PaymentWT = 0;  // PaymentNT + Tax
  double Taxed = 0;      // the amount the tax is charged on
  // How the lease method came to its rent charge (PaymentParts): the cap it worked on (less
  // a luxury tax repaid without rent charge) and the factor it charged. The lease method of
  // two factors (2) charges Cap x Factor - Residual x Factor2 = MethodPayment, the
  // depreciation and the rent charge together.
  double Cap = 0, Factor = 0;
  double MethodPayment = 0;  // Depreciation + RentCharge
  // What the customer pays over the term: the count times the payment shown, in cents.
  double TotalPayments = 0;      // Months x PaymentWT
  double RemainingPayments = 0;  // (Months - 1) x PaymentWT: the payments after the first
  double TotalRent = 0;          // Months x RentCharge: the rent charge the payments carry
};

// The loan as the customer pays it over the lease term, in cents. A loan that ends within
// the term (its term no longer than the lease's) is paid off by then: its payments are the
// ones it has, a balloon it carries is paid on its own in its last month, and nothing is
// owed after the term. A loan that runs past the term is paid for the term's months and
// owes its balance (Payoff) at the end.
struct LoanLines {
  // The loan ends before the lease term: the loan is not compared over the term, so its
  // future cost and the ratios that use it do not apply (the windows and reports show N/A).
  bool TooShort = false;
  double Count = 0;         // level payments made within the lease term
  double Payment = 0;       // the monthly payment in cents
  double Balloon = 0;       // the balloon paid within the lease term, 0 when none is
  double BalloonMonth = 0;  // the month it is paid in
  double Payments = 0;      // Count x Payment + Balloon: all the loan takes within the term
  double Balance = 0;       // owed after the lease term, in cents
};

// Everything CalcLease and the comparison block compute; not stored with the page.
struct PageResults {
  double TotalOptInv = 0, TotalOptMSRP = 0;
  double TotalInvoice = 0, TotalMSRP = 0, MSRP = 0;
  double MarginPerc = 0;
  double PurchPrice = 0;
  double TotalTradeEquity = 0;
  double GrossCapCost = 0;
  double CapCost = 0;
  double OptionDiscountTotal = 0;
  Var ResPerc;
  double PaymentNT = 0, PaymentWT = 0;
  PaymentParts Payment;
  double TotalRent = 0;
  CapCash TotalStartUps;
  // The lease / loan / cash comparison.
  double LCashReqd = 0, LInitCost = 0, PInitCost = 0, CInitCost = 0;
  double LLIIC = 0, PLIIC = 0, CLIIC = 0;
  double LLIPmt = 0, PLIPmt = 0;
  double LeaseFC = 0, PurchFC = 0, CashFC = 0;
  double TotalTaxFee = 0;
  double LoanPrinciple = 0;
  double PurPmnt = 0;
  Var Payoff;
  double PCashReqd = 0, CCashReqd = 0;
  Var LeaseCashRatio, LeaseLoanRatio, LoanCashRatio;
  // Set when a capitalised first payment could not be settled in full, so part of it is
  // paid in cash (RecalcPage).
  bool FirstPaymentUnsettled = false;
  // Set when what the calculation writes back into the page (a capitalised first payment,
  // the deposit, the taxes on the payments) has no settled amounts: each pass moves them
  // further (a tax that grows faster than what it taxes, a capitalised first payment that
  // adds more than itself to the payment). The figures are then those of one pass from the
  // page's inputs (SettlePage), the same every time.
  bool StartUpsUnsettled = false;
  // Set when a figure of the last recalculation was not a finite number (the inputs overflow
  // the arithmetic); such figures are left as 0.
  bool NonFinite = false;
};

// The inputs of the current page: what a search or a Cancel puts back.
struct PageInputs {
  PageRecord page;
  PageItems items;
  bool operator==(const PageInputs&) const = default;
};

// The side each start-up item the calculation works out goes to: the first payment, the
// deposit, the luxury tax and the lease taxes. Which side an item is on is the page's own
// (the user's choice, or the tax setting's default for an item that holds nothing); its
// amount is the calculation's. Items split by hand (ManualSplit 1) keep their parts.
struct PlacementSides {
  bool firstPayment = false;  // capitalised
  bool deposit = false;       // capitalised
  bool depositSplit = false;  // both parts hold an amount: the split stays, only the amount follows
  bool luxuryTax = false, sumPmtTax = false, capRedTax = false, rebateTax = false, feeTaxes = false;
};

// What RecalcPage last wrote into the start-up sheet and its labels, with the sheet's
// revision just after (0: nothing written yet). While the sheet has not changed since
// (every change of its content moves its revision), a cell that would take the value it
// holds is not written again: a recalculation of a page that changed nothing there writes
// nothing.
struct StartUpSheetShown {
  uint64_t revision = 0;
  std::array<std::array<double, 2>, 16> amounts{};  // rows 2..17, columns 2 and 3
  bool purchasePriceCaption = false;                // row 7's caption
  std::array<double, 11> taxes{};                   // column 5, rows as RecalcPage writes them
  std::array<int16_t, 15> alsoTax{};                // rows 2..16
  std::array<int16_t, 15> manualSplit{};            // rows 2..16, as FormatStartUpsSheet set their fonts
  bool formatted = false;
  double capRd = 0, cashRequired = 0;               // the amounts of the two labels
  std::array<std::string, 2> labels;                // the labels as written
};

// What the engine asks of the window side. The main window implements it; tests give
// their own.
class EngineHost {
 public:
  virtual ~EngineHost() = default;
  // Writes the current page's results into the windows (called last by RecalcPage).
  virtual void ShowPageResults() = 0;
  // Shows the residual-basis window modally; it sets page.UseFullMSRP and DialogDone.
  virtual void ShowResBase() {}
  // Puts a text into the page selector (after a page step).
  virtual void SetPageSelectorText(const std::string& text) {}
  // The option grid and the customer labels were refilled.
  virtual void OptionListShown() {}
};

// Rows of the start-up costs sheet, in sheet order: rows 2..16 hold these items.
enum class StartUpRow : int {
  FirstPayment = 2, Security, Registration, Title, DocumentFee, STaxSumPmt, CapRedTax, RebateTax, LuxuryTax,
  TradeEquity, Acquisition, LeaseRebate, PrePaidMileFee, OtherFee, STaxOnFeesTaxes, Totals
};

// The items of the start-up sheet's rows 2..16, in the order of StartUpRow.
inline constexpr StartUpItem PageItems::*kStartUpRowItems[15] = {
    &PageItems::FirstPayment,   &PageItems::Security,  &PageItems::Registration, &PageItems::Title,
    &PageItems::DocumentFee,    &PageItems::STaxSumPmt, &PageItems::CapRedTax,   &PageItems::RebateTax,
    &PageItems::LuxuryTax,      &PageItems::TradeEquity, &PageItems::Acquisition, &PageItems::LeaseRebate,
    &PageItems::PrePaidMileFee, &PageItems::OtherFee,  &PageItems::STaxOnFeesTaxes};

class Engine {
 public:
  Engine();

  // ---- shared state ----------------------------------------------------------------
  PageRecord page;
  PageItems items;
  PageResults res;
  TaxSetting tax;
  ProgramSettings cfg;

  int16_t CurrentPage = 1;
  int16_t PageCount = 1;

  // The worksheet workbook: 1 "Worksht", 2 "Options", 3 "StartUps", 4 "Adjustments", 5 "EOLFees".
  grid::Workbook WKS;
  // The main window's option grid: column 1 name, 2 invoice, 3 MSRP, 5 the "Options" row.
  grid::Sheet OptionList;
  // The start-up costs window's grid and its two value labels (0 cap reduction cash,
  // 1 total cash required at signing).
  grid::Sheet StartUpsSheet;
  std::array<std::string, 2> StartUpsLabel2;
  // The customer labels of the main window (Label25 name, lblCustID number).
  std::string Label25Caption;
  std::string lblCustIDCaption;

  // Recalculation switches (-1 true, 0 false).
  int16_t SkipItemReload = 0;
  int16_t SkipCompare = 0;
  int16_t SkipSheetFormat = 0;

  // Set by a window its opener waits for when it unloads; GetResidualBase waits for it.
  int16_t DialogDone = 0;
  // The worksheet has changes that are not saved.
  int16_t WorksheetModified = 0;
  // Options added to the current page from the option guide since the page was made.
  int16_t OptionCount = 0, LastOptionCount = 0;

  // Program and worksheet values.
  std::string ReleaseString;
  std::string AppFolder;        // with a trailing "/"
  std::string SettingsIniPath;
  std::string WorksheetFileName;
  std::array<std::string, 5> RecentFiles;  // 0..3 used

  // Payment-table values (elements 1..4).
  std::array<Var, 5> TableMonths{}, TableFactors{}, TableResiduals{};
  double TableMarginStart = 0, TableMarginEnd = 0, TableMarginStep = 0;

  EngineHost* host = nullptr;

  // ---- page store and load -----------------------------------------------------------
  void SavePageFields();
  void LoadPageFields();
  static std::string NextTabField(std::string& text);
  void SavePageItems();
  void SavePageAdjustments();
  void SavePageEOLFees();
  void LoadPageItems();
  static void SplitItemCell(const std::string& cell, double& cap, double& cash, int16_t& manual, int16_t& aux);
  static void SplitTradeCell(const std::string& cell, double& first, double& second);
  static void SplitAdjustmentCell(const std::string& cell, std::string& desc1, std::string& desc2, double& cap1,
                                  double& cap2, double& cash1, double& cash2);
  static void SplitEOLFeeCell(const std::string& cell, std::string& desc1, std::string& desc2, double& amount1,
                              double& amount2);
  // Store the current page (fields and items), and the full load sequence.
  void StorePage();
  void LoadPage();
  // Empties the five sheets and gives them their names and headings.
  void ResetWorkbook();
  // True when a workbook read from a file has the five worksheet sheets.
  static bool IsWorksheetWorkbook(const grid::Workbook& wb, std::string& why);

  // ---- options and page stepping -----------------------------------------------------
  void ShowPageOptions();
  void PageUpDown(int keyCode);

  // ---- rate table and residual basis ---------------------------------------------------
  void PackRateTable();
  void UnpackRateTable();
  double GetResidualBase(double amount);

  // ---- rounding and totals --------------------------------------------------------------
  static double RoundNum(double value, int16_t digits);
  double RoundSecurityDeposit() const;
  void SumStartUps();

  // ---- lease payment ------------------------------------------------------------------
  void CalcLease();
  // `parts`, when given, receives the depreciation, rent charge and admin fee the payment is
  // made of (the other parts are left as they are).
  Var CalcBasePayment(double cap, double residual, double& factor, double factor2, double months,
                      PaymentParts* parts = nullptr);
  // The current payment's parts in cents, as every breakdown (window or report) shows them,
  // and the totals of the payments over the term.
  PaymentLines ShownPaymentLines() const;
  // True when the loan ends before the lease term (Months > LoanMonths; equal terms are not
  // too short). The one test every window and report of the comparison reads.
  bool LoanTooShort() const;
  // The loan over the lease term as the customer pays it (LoanLines).
  LoanLines ShownLoanLines() const;
  // The same for a monthly payment already in cents.
  LoanLines LoanLinesOf(double payment) const;
  // The purchase taxes and fees each in cents as shown, and their total: the sum of the
  // lines shown.
  double ShownTaxFeeTotal() const;
  // What a purchase at `price` leaves to pay after a down payment of `downPmt`: price less
  // the trade allowance, plus the taxes and fees in the cents shown (ShownTaxFeeTotal) and
  // the trade's payoff, less the rebate and the down payment. The amount financed and the
  // cash price (no down payment) are both built from it, so each block adds up as printed.
  double PurchaseBalance(double price, double downPmt) const;
  // The same with the total of the taxes and fees already worked out (ShownTaxFeeTotal): the
  // comparison takes it once for the loan and the cash purchase.
  double PurchaseBalance(double price, double downPmt, double taxFeeTotal) const;
  // An amount in cents as the money patterns show it (Format: half away from zero on the
  // value's 15 significant digits), so a figure worked on is the figure read.
  static double Cents(double v);
  // A number of payments times the payment in cents: what the customer pays, in cents.
  static double PaymentsTotal(double count, double payment);
  // The same for a payment already in cents (Cents gives back a figure in cents as it is).
  static double PaymentsTotalOfCents(double count, double cents);
  double FactorFromAPR(double cap, double residual, double apr, double months) const;
  // The annual rate (12 x the monthly rate) at which the payments before tax, at the start of
  // each month, and the residual at the end of the term are worth the cap cost; 0 when no
  // rate between -600 % and 1200 % a year gives that.
  double PaymentsAnnualRate() const;
  double APRFromFactor(double cap, double residual, double& factor, double months);
  double SumOptionDiscounts();
  void AskRecalcResidual(double oldResPerc, double oldMSRP);

  // ---- start-up costs and taxes -------------------------------------------------------
  void CalcStartUpTaxes();
  // CalcStartUpTaxes on the sides `sides` holds (CalcLease takes them once per calculation).
  void CalcStartUpTaxesOnSides();
  // The payments before tax over the term on the capitalised amount the lease tax of the
  // sum of payments is charged on (each payment in cents).
  double SumOfTaxedPayments(bool method3);
  double CalcSalesTax(double amount);
  void CalcTradeEquity();
  // Places the equity of a trade just typed (allowance less payoff) as the worksheet keeps
  // it, to three decimals: on the cash side once it is there, otherwise capitalised.
  void PlaceTypedTradeEquity();
  void CalcMileageFees();

  // ---- loan and cash comparison ---------------------------------------------------------
  void CompareBlock();
  // Its two halves: the loan and cash columns read nothing of the lease, so the page
  // calculation works them out as soon as the price, the trade and the luxury tax stand,
  // beside the lease payment rather than after it; the lease column and the ratios follow
  // the payment.
  void CompareLoanAndCash();
  void CompareLease();
  // The loan payment (0 when it is not a finite number); `finite`, when given, tells
  // whether it was one.
  double CalcLoanPayment(double rate, double months, bool* finite = nullptr);
  static double LostInterestLump(double amount, double rate, double months);
  static double LostInterestStream(double payment, double rate, double months, int16_t inAdvance);

  // ---- recalculation -------------------------------------------------------------------
  void RecalcPage();
  // The calculation part of RecalcPage: settles the page's results (comparison included)
  // without writing the start-up sheet, its labels or the display.
  //
  // A page's figures are a function of its inputs and the tax setting alone. Every settling
  // starts from the same state, worked out from the inputs: the amounts the calculation
  // writes back into the page (the first payment and deposit, the luxury tax and the lease
  // taxes, unless split by hand) and the rent carried to the next pass start at 0, on the
  // side each item is on (PlacementSidesOf). So a page typed, reached after another page,
  // tried by a solver or a table, or read from its file settles to the same figures, to the
  // last bit.
  void SettlePage();
  // The sides of the items the calculation places, as a page's items show them.
  static PlacementSides PlacementSidesOf(const PageItems& items, const TaxSetting& tax);
  // True when `item` is capitalised: its capitalised part holds an amount or a zero of minus
  // sign; else false when its cash part does; else `byDefault`, the side of an empty item.
  static bool SideOf(const StartUpItem& item, bool byDefault);
  // Puts the item's Amount wholly on one side (the other part 0). An amount of 0 on the side
  // other than `byDefault` is written as a zero of minus sign, so that the side stays.
  static void PlaceAmount(StartUpItem& item, bool capitalised, bool byDefault);
  // The same for an amount other than the item's Amount (the amount as a file keeps it).
  static void PlaceAmount(StartUpItem& item, double amount, bool capitalised, bool byDefault);
  // True when `candidate` as the current page's inputs gives finite inputs and finite
  // results, and the page as the calculation leaves it (the first payment, the taxes and the
  // other amounts it writes into the page) still holds only values a deal can have
  // (CheckDealInputs), so that it can be saved and opened again. It recalculates on the
  // side: the engine's state is as before and nothing is shown. A window asks it before it
  // stores an entry.
  bool GivesFiniteResults(const PageInputs& candidate);
  static bool IsFinite(const PageInputs& in);
  // What keeps a page's inputs from being a deal: an amount, rate or count that is not a
  // finite number smaller than kMaxDealAmount in size, as it is and as the worksheet stores
  // it (IsStoredDealValue: a start-up item amount of 99999999.9996 is written as 100000000), is
  // TooLarge; a term in months below 0 is NegativeTerm. The one rule for what is typed and
  // for what the files hold, so that every page a worksheet holds is saved into a file that
  // opens again.
  enum class InputFault { None, TooLarge, NegativeTerm };
  static InputFault CheckDealInputs(const PageInputs& in);
  void ShowTaxableChecks();
  void FormatStartUpsSheet();

  // ---- tax settings file -----------------------------------------------------------------
  // Each returns false (with a message naming the file in `error`) when the file cannot be
  // read or written; the current setting is then unchanged.
  // A setting whose line holds values out of range (rates outside 0 to 100, amounts no deal
  // can have) takes the values of a new setting for them, and `notice` gets one message
  // naming the file and the line.
  bool LoadTaxSet(std::string* error = nullptr, std::string* notice = nullptr);
  // Stores the values of a setting's line; false when some were out of range and took the
  // values of a new setting (SetDefaultTaxSet) instead.
  bool ParseTaxSetLine(std::string line);
  // True when `v` fits field 2..27 of a setting's line both as it is and as the setting
  // keeps it (a single, a 0/1 flag, a whole number): rates from 0 to 100, a tax method from
  // 0 to 3, amounts a deal can hold (IsDealValue). So what a save writes reads back without
  // a message. The one rule of the reader and of the tax-settings window.
  static bool TaxSetValueFits(int field, double v);
  std::string BuildTaxSetLine() const;
  bool SaveTaxSet(std::string* error = nullptr);
  // Removes the setting `name` from the file (the lines from the first empty line on stay
  // as they are).
  bool DeleteTaxSet(const std::string& name, std::string* error = nullptr);
  void SetDefaultTaxSet();
  std::string TaxSetPath() const;

  // ---- helpers --------------------------------------------------------------------------
  // What RecalcPage last wrote into the start-up sheet (StartUpSheetShown).
  StartUpSheetShown startUpsShown;
  // The sides the placements of the calculation follow: fixed by SettlePage for the whole
  // settling, taken from the items by a CalcLease or CalcStartUpTaxes called on its own.
  PlacementSides sides;
  // True while SettlePage runs (its passes keep the sides it took at the start).
  bool settling = false;
  // Set by CalcStartUpTaxes when the tax on the payments has no finite amount (method 2,
  // the tax capitalised at a rate of 100 % or more).
  bool sumPmtTaxUnbounded = false;
  PageInputs SnapshotInputs() const { return {page, items}; }
  void RestoreInputs(const PageInputs& in);
  // Puts back what a page calculation writes into the page's inputs: the start-up items and
  // the page fields it sets (the Ford APR method's factor, the loan term and end value it
  // takes when they are 0, the purchase sales and luxury taxes). After a calculation of `in`
  // with some fields changed, the page is `in` with those fields changed: where every trial
  // of a search or a table starts (cheaper than RestoreInputs, which copies every text).
  void RestoreCalculated(const PageInputs& in);
  // The start-up item of a start-up sheet row (2..16), nullptr for other rows.
  StartUpItem* ItemOfRow(int row);
  // A new page's default rates from the settings.
  void ApplyDefaultRates();
};

// Start-up sheet layout: the check-box object id of a row (0 when none) and the caption.
int StartUpCheckBoxId(int row);
const char* StartUpCaption(int row);

// ---- rounding ---------------------------------------------------------------------------
// RoundNum and Cents run many times in every page calculation (and a solve or a payment
// table runs the calculation hundreds of times): they are inline, and work in whole numbers
// without a library call where the value allows it.

namespace rounding {

// The powers of ten RoundNum scales by. 10^0 to 10^22 are exact doubles, so the table holds
// exactly what std::pow(10, digits) gives for them; other digit counts call it.
inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
double PowerOfTenBeyondTable(int16_t digits);

// An amount in cents as the pattern "0.00" shows it (Format, then TextValue); 0 for a value
// that is not a finite number.
double CentsAsThePatternShows(double v);

// Adding and taking away 1.5 x 2^52 rounds a double of less than 2^51 in size to the
// nearest whole number (a tie to the even one): above 2^52 the doubles are whole numbers.
inline constexpr double kRoundToWhole = 0x1.8p52;

// floor(v), without a library call for a value of less than 10^15 in size.
inline double Floor(double v) {
  if (!(std::fabs(v) < 1e15)) return std::floor(v);
  const double n = (v + kRoundToWhole) - kRoundToWhole;
  // A zero keeps its sign, as floor leaves it.
  return n > v ? n - 1 : (n == 0 ? v * 0.0 : n);
}

}  // namespace rounding

// Half up on the binary value: 2.5 -> 3, -2.5 -> -2, and 1.005 to two decimals gives 1.00
// because 1.005 * 100 is just below 100.5 in double arithmetic.
inline double Engine::RoundNum(double value, int16_t digits) {
  const bool inTable = digits >= 0 && digits < 23;
  // A zero (of either sign) rounds to itself, as floor leaves it.
  if (inTable && value == 0) return value;
  const double p = inTable ? rounding::kPowersOfTen[digits] : rounding::PowerOfTenBeyondTable(digits);
  const double t = value * p;
  if (std::fabs(t) < 1e15 && t != 0) {  // (false for a value that is not a number)
    // The nearest whole number; a tie, which it may take down to the even one, goes up.
    const double n = (t + rounding::kRoundToWhole) - rounding::kRoundToWhole;
    return (t - n == 0.5 ? n + 1 : n) / p;
  }
  const double whole = std::floor(t);
  const double r = (t - whole >= 0.5) ? whole + 1 : whole;
  return r / p;
}

inline double Engine::Cents(double v) {
  // Far from a half cent, rounding the binary value gives what the pattern shows (no tie
  // is left for the rounding to the even whole number to decide); near one (or beyond the
  // range where a cent is well apart from the next double) the pattern's own rounding of
  // the decimal value decides.
  // Most lines of a comparison are 0 (no interest rate, no balloon, no fee): the same +0 the
  // rounding below gives for either zero, without it.
  if (v == 0) return 0.0;
  const double x = v * 100;
  const double n = (x + rounding::kRoundToWhole) - rounding::kRoundToWhole;
  if (std::fabs(x) < 1e11 && std::fabs(x - n) < 0.4999) return n / 100;  // (false for no number)
  return rounding::CentsAsThePatternShows(v);
}

inline double Engine::PaymentsTotalOfCents(double count, double cents) { return Cents(count * cents); }
inline double Engine::PaymentsTotal(double count, double payment) { return PaymentsTotalOfCents(count, Cents(payment)); }

}  // namespace qv
