// The worksheet file and the page load that follows it: the bytes are a worksheet file;
// one the open sequence takes (five worksheet sheets, no more pages than a worksheet
// holds, only values a deal can have) is opened as the program opens it, its first pages
// are shown and recalculated (with a tax setting that capitalises taxes), and it is saved by
// the program's writer.
// Properties: the workbook written reads back the same; the writer takes every worksheet
// that opened; and what it wrote opens again with the same pages: each page shown holds
// the same values and gives the same figures, bit for bit.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/PageStore.h"
#include "engine/QuietHost.h"
#include "engine/Runtime.h"
#include "sample/SampleDeal.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace qv;

namespace {

// Pages shown of a worksheet: the first page and the next ones up to this many.
constexpr int kPagesShown = 4;

// A page as it is shown: what it holds (without the items' amounts, which are working
// values no file keeps, and with a purchase amount never given as its 0) and every figure.
struct Shown {
  PageInputs held;
  std::vector<uint64_t> figures;
};

Shown ShownPage(const Engine& e) {
  Shown s{e.SnapshotInputs(), {}};
  for (StartUpItem* it : {&s.held.items.Security, &s.held.items.Registration, &s.held.items.Title,
                          &s.held.items.SalesTax, &s.held.items.CapRedTax, &s.held.items.FirstPayment,
                          &s.held.items.Acquisition, &s.held.items.PrePaidMileFee, &s.held.items.LuxuryTax,
                          &s.held.items.TradeEquity, &s.held.items.LeaseRebate, &s.held.items.DocumentFee,
                          &s.held.items.RebateTax, &s.held.items.OtherFee, &s.held.items.STaxOnFeesTaxes,
                          &s.held.items.STaxSumPmt})
    it->Amount = 0;
  PageRecord& p = s.held.page;
  for (Var* v : {&p.PurchRebate, &p.PurchRegistration, &p.PurchTitle, &p.PurchSales, &p.PurchUseTax,
                 &p.PurchPropertyTax, &p.PurchLuxuryTax, &p.PurchOther})
    if (v->IsEmpty()) *v = 0.0;
  const PageResults& r = e.res;
  for (double v : {r.TotalInvoice, r.TotalMSRP, r.PurchPrice, r.TotalTradeEquity, r.GrossCapCost, r.CapCost,
                   r.PaymentNT, r.PaymentWT, r.TotalRent, r.TotalStartUps.Cap, r.TotalStartUps.Cash, r.LCashReqd,
                   r.LInitCost, r.PInitCost, r.CInitCost, r.LeaseFC, r.PurchFC, r.CashFC, r.TotalTaxFee,
                   r.LoanPrinciple, r.PurPmnt, r.PCashReqd, r.CCashReqd, r.Payment.Depreciation,
                   r.Payment.RentCharge, r.Payment.Tax})
    s.figures.push_back(std::bit_cast<uint64_t>(v));
  return s;
}

// The tax setting the worksheet is opened with: the shipped "Home" setting (a lease tax, a
// luxury tax capitalised and repaid without rent), with the tax method and the side of the
// taxes on the payments chosen by the size of the input, so that every method and both
// sides are tried.
void TaxSettingFor(Engine& e, size_t size) {
  sample::SetHomeTaxSetting(e);
  e.tax.TaxMethod = static_cast<float>(size % 4);
  e.tax.DefaultCapCash = static_cast<int16_t>(size / 4 % 2);
}

// Opens `path` as the program opens a worksheet and shows its first pages.
bool OpenAndShow(Engine& e, const std::string& path, std::vector<Shown>& shown, std::string& why) {
  if (!ReadWorksheet(e, path, why)) return false;
  shown.push_back(ShownPage(e));
  for (int step = 1; step < kPagesShown && e.CurrentPage < e.PageCount; ++step) {
    e.PageUpDown(33);  // Page Up: the next page
    shown.push_back(ShownPage(e));
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (fuzz::SilentPrompt::Install(), true);
  (void)installed;
  static const fuzz::TempFolder folder;

  // The workbook layer alone: what the writer writes reads back the same.
  grid::Workbook wb;
  std::string why;
  if (!wb.FromJson(fuzz::Bytes(data, size), why, WorksheetReadLimits())) return 0;
  {
    grid::Workbook back;
    if (!back.FromJson(wb.ToJson(), why, WorksheetReadLimits()))
      fuzz::FuzzFailure("the workbook written is refused by the reader");
    if (!back.SameContent(wb)) fuzz::FuzzFailure("the workbook written reads back different");
  }

  // The program's open sequence, its first pages shown, its save.
  folder.Write("in.QVX", fuzz::Bytes(data, size));
  Engine eng;
  TaxSettingFor(eng, size);
  QuietHost host(eng);
  eng.host = &host;
  std::vector<Shown> shown;
  if (!OpenAndShow(eng, folder.Path() + "in.QVX", shown, why)) return 0;
  if (!WriteWorksheet(eng, folder.Path() + "out.QVX", why))
    fuzz::FuzzFailure(("a worksheet that opened is not saved: " + why).c_str());

  // What the writer wrote opens again, with the same pages.
  Engine again;
  TaxSettingFor(again, size);
  QuietHost hostAgain(again);
  again.host = &hostAgain;
  std::vector<Shown> reopened;
  if (!OpenAndShow(again, folder.Path() + "out.QVX", reopened, why))
    fuzz::FuzzFailure(("the worksheet saved does not open: " + why).c_str());
  if (again.PageCount != eng.PageCount || reopened.size() != shown.size())
    fuzz::FuzzFailure("the worksheet saved has other pages");
  for (size_t n = 0; n < shown.size(); ++n) {
    if (!(reopened[n].held == shown[n].held)) fuzz::FuzzFailure("a page saved opens holding other values");
    if (reopened[n].figures != shown[n].figures) fuzz::FuzzFailure("a page saved opens with other figures");
  }
  return 0;
}
