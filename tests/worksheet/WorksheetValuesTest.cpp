// A worksheet file whose pages hold values no deal can have (amounts of 1e308, a loan rate
// of -1e308, a negative term) is refused whole with a message naming the file and the page;
// the worksheet in memory stays as it was.
#include <cmath>
#include <functional>

#include "engine/PageStore.h"
#include "tests/worksheet/PagesFixture.h"

namespace qv::test {
namespace {

class WorksheetValuesTest : public WorksheetPagesTest {};
class StartupValuesTest : public QVTest {};

TEST_F(WorksheetValuesTest, AWorksheetWithValuesNoDealCanHaveIsRefusedWhole) {
  NamePage("Van", 18000);
  AddPage();
  NamePage("Sedan", 25000);
  GoToPage(1);
  const std::string good = folder + "good.QVX";
  prompt.File(good);
  qv->mnuOpenSave_click(2);
  std::string error;
  grid::Workbook saved;
  ASSERT_TRUE(saved.Read(good, error)) << error;

  struct Case {
    const char* file;
    int col;  // of page 2's row in sheet "Worksht"
    double value;
    const char* why;
  } cases[] = {
      {"invoice-1e308.QVX", 3, 1e308, "page 2 holds an amount too large for a deal (base invoice: 1E+308)"},
      {"loanrate.QVX", 21, -1e308, "page 2 holds an amount too large for a deal (loan rate: -1E+308)"},
      {"months.QVX", 9, -12, "page 2 holds a negative number of months"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = folder + c.file;
    grid::Workbook bad = saved;
    bad.SheetAt(1).SetNumberRC(2, c.col, c.value);
    ASSERT_TRUE(bad.Write(path, error)) << error;

    eng.page.Margin = 777;  // on screen, not stored
    eng.WorksheetModified = 0;
    const grid::Workbook before = eng.WKS;
    const std::string caption = qv->windowTitle().toStdString();
    prompt.ClearAsked();
    prompt.File(path).Answer(ui::Answer::OK);
    qv->mnuOpenSave_click(0);
    EXPECT_EQ(prompt.MessageTexts(),
              std::vector<std::string>{"The file " + path + " cannot be opened: " + c.why + "."});
    EXPECT_TRUE(eng.WKS.SameContent(before));
    EXPECT_DOUBLE_EQ(eng.page.Margin, 777);
    EXPECT_EQ(eng.WorksheetFileName, good);
    EXPECT_EQ(qv->windowTitle().toStdString(), caption);
    EXPECT_EQ(eng.WorksheetModified, 0);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Van", "Sedan"}));
  }
}

// Every number a page stores, with the form its cell keeps it in.
struct StoredNumber {
  std::string name;
  StoredForm form;
  std::function<double(const PageInputs&)> get;
  std::function<void(PageInputs&, double)> set;
};

// A number reached by `place`, a function giving the value's place in the inputs.
template <class Place>
StoredNumber Number(std::string name, StoredForm form, Place place) {
  return {std::move(name), form, [place](PageInputs in) { return static_cast<double>(place(in)); },
          [place](PageInputs& in, double v) { place(in) = v; }};
}

std::vector<StoredNumber> EveryStoredNumber() {
  std::vector<StoredNumber> all;
  const std::pair<const char*, double PageRecord::*> fields[] = {
      {"BaseInv", &PageRecord::BaseInv}, {"BaseMSRP", &PageRecord::BaseMSRP}, {"Dest", &PageRecord::Dest},
      {"Margin", &PageRecord::Margin}, {"Factor", &PageRecord::Factor}, {"Factor2", &PageRecord::Factor2},
      {"Months", &PageRecord::Months}, {"Residual", &PageRecord::Residual}, {"CapRd", &PageRecord::CapRd},
      {"CashMonths", &PageRecord::CashMonths}, {"LoanMonths", &PageRecord::LoanMonths},
      {"DownPmt", &PageRecord::DownPmt}, {"EndLoan", &PageRecord::EndLoan}, {"LoanRate", &PageRecord::LoanRate},
      {"InvestRate", &PageRecord::InvestRate}, {"PrePaidCentsPerMile", &PageRecord::PrePaidCentsPerMile},
      {"EOLCentsperMile", &PageRecord::EOLCentsperMile}, {"Profit", &PageRecord::Profit},
      {"Incentive", &PageRecord::Incentive}, {"Advertising", &PageRecord::Advertising},
      {"Holdback", &PageRecord::Holdback}, {"Other", &PageRecord::Other}, {"Balloon", &PageRecord::Balloon},
      {"FordAPR", &PageRecord::FordAPR}, {"FordAdminFactor", &PageRecord::FordAdminFactor}};
  for (const auto& [name, m] : fields)
    all.push_back(Number(name, StoredForm::Exact, [m](PageInputs& in) -> double& { return in.page.*m; }));
  const std::pair<const char*, Var PageRecord::*> purchase[] = {
      {"PurchRebate", &PageRecord::PurchRebate}, {"PurchRegistration", &PageRecord::PurchRegistration},
      {"PurchTitle", &PageRecord::PurchTitle}, {"PurchSales", &PageRecord::PurchSales},
      {"PurchUseTax", &PageRecord::PurchUseTax}, {"PurchPropertyTax", &PageRecord::PurchPropertyTax},
      {"PurchLuxuryTax", &PageRecord::PurchLuxuryTax}, {"PurchOther", &PageRecord::PurchOther}};
  for (const auto& [name, m] : purchase)
    all.push_back(Number(name, StoredForm::Exact, [m](PageInputs& in) -> Var& { return in.page.*m; }));
  const std::pair<const char*, StartUpItem PageItems::*> items[] = {
      {"Security", &PageItems::Security}, {"Registration", &PageItems::Registration},
      {"Title", &PageItems::Title}, {"SalesTax", &PageItems::SalesTax}, {"CapRedTax", &PageItems::CapRedTax},
      {"FirstPayment", &PageItems::FirstPayment}, {"Acquisition", &PageItems::Acquisition},
      {"PrePaidMileFee", &PageItems::PrePaidMileFee}, {"LuxuryTax", &PageItems::LuxuryTax},
      {"TradeEquity", &PageItems::TradeEquity}, {"LeaseRebate", &PageItems::LeaseRebate},
      {"DocumentFee", &PageItems::DocumentFee}, {"RebateTax", &PageItems::RebateTax},
      {"OtherFee", &PageItems::OtherFee}, {"STaxOnFeesTaxes", &PageItems::STaxOnFeesTaxes},
      {"STaxSumPmt", &PageItems::STaxSumPmt}};
  for (const auto& [name, m] : items) {
    all.push_back(Number(std::string(name) + ".Cap", StoredForm::ThreeDecimals,
                         [m](PageInputs& in) -> double& { return (in.items.*m).Cap; }));
    all.push_back(Number(std::string(name) + ".Cash", StoredForm::ThreeDecimals,
                         [m](PageInputs& in) -> double& { return (in.items.*m).Cash; }));
  }
  all.push_back(Number("TradePayoff", StoredForm::ThreeDecimals,
                       [](PageInputs& in) -> double& { return in.items.TradePayoff; }));
  all.push_back(Number("TradeAllowance", StoredForm::ThreeDecimals,
                       [](PageInputs& in) -> double& { return in.items.TradeAllowance; }));
  for (int n = 1; n <= 10; ++n) {
    const std::string k = std::to_string(n);
    all.push_back(Number("Adjustment" + k + ".Cap", StoredForm::FifteenDigits,
                         [n](PageInputs& in) -> double& { return in.items.Adjustments[n].Cap; }));
    all.push_back(Number("Adjustment" + k + ".Cash", StoredForm::FifteenDigits,
                         [n](PageInputs& in) -> double& { return in.items.Adjustments[n].Cash; }));
    all.push_back(Number("EOLFee" + k, StoredForm::FifteenDigits,
                         [n](PageInputs& in) -> double& { return in.items.EOLFees[n].Amount; }));
  }
  all.push_back(Number("TotalAdjust.Cap", StoredForm::FifteenDigits,
                       [](PageInputs& in) -> double& { return in.items.TotalAdjust.Cap; }));
  all.push_back(Number("TotalAdjust.Cash", StoredForm::FifteenDigits,
                       [](PageInputs& in) -> double& { return in.items.TotalAdjust.Cash; }));
  all.push_back(Number("TotalEOLFees", StoredForm::FifteenDigits,
                       [](PageInputs& in) -> double& { return in.items.TotalEOLFees; }));
  return all;
}

// The largest value of `sign` an entry takes in a number of the page `in` (its inputs and
// what its calculation writes are deals: CheckDealInputs, GivesFiniteResults), found by
// halving the doubles between a value every cell keeps below the limit and the limit itself.
double LargestTaken(Engine& eng, PageInputs in, const StoredNumber& n, double sign) {
  double taken = sign * 99999999.99, refused = sign * 1e8;
  for (;;) {
    const double mid = taken + (refused - taken) / 2;
    if (mid == taken || mid == refused) return taken;
    n.set(in, mid);
    const bool takes = Engine::CheckDealInputs(in) == Engine::InputFault::None && eng.GivesFiniteResults(in);
    (takes ? taken : refused) = mid;
  }
}

// Every page field and item at the largest value an entry takes, and at the smallest
// negative one, each on a page of its own, is saved and opened again without a message,
// with the value its cell keeps.
TEST_F(WorksheetValuesTest, EveryValueTakenIsSavedAndOpenedAgain) {
  const std::vector<StoredNumber> numbers = EveryStoredNumber();
  // A 36-month lease of nothing: every amount alone keeps the page a deal.
  PageInputs blank;
  blank.page.Months = 36;
  ASSERT_TRUE(eng.GivesFiniteResults(blank));
  struct Page {
    const StoredNumber* number;  // null: the page of an option at the limit
    double sign;
    double value;
    PageInputs in;
  };
  std::vector<Page> pages;
  for (double sign : {1.0, -1.0}) {
    for (const StoredNumber& n : numbers) {
      SCOPED_TRACE(n.name + (sign > 0 ? " largest" : " smallest"));
      // A number of months cannot be negative: the smallest one is 0.
      if (sign < 0 && (n.name == "Months" || n.name == "CashMonths" || n.name == "LoanMonths")) continue;
      const double v = LargestTaken(eng, blank, n, sign);
      // Where the largest value lies, by the digits of each form.
      const double size = std::fabs(v);
      switch (n.form) {
        case StoredForm::Exact:
          EXPECT_EQ(size, std::nextafter(1e8, 0));
          break;
        case StoredForm::ThreeDecimals:
          EXPECT_GE(size, 99999999.9994);
          EXPECT_LT(size, 99999999.9995);
          break;
        case StoredForm::FifteenDigits:
          EXPECT_GE(size, 99999999.99999990);
          EXPECT_LT(size, 99999999.99999995);
          break;
      }
      PageInputs in = blank;
      n.set(in, v);
      pages.push_back({&n, sign, v, in});
    }
    PageInputs miles = blank;
    miles.page.AllowedMiles = miles.page.PrePaidActualMiles = miles.page.EOLActualMiles =
        static_cast<int32_t>(sign * 99999999);
    ASSERT_TRUE(Engine::CheckDealInputs(miles) == Engine::InputFault::None && eng.GivesFiniteResults(miles));
    pages.push_back({nullptr, sign, sign * 99999999, miles});
  }
  // The mileage pages carry an option at the limit.
  grid::Sheet& options = eng.WKS.SheetAt(2);
  for (size_t k = 0; k < pages.size(); ++k) {
    eng.CurrentPage = static_cast<int16_t>(k + 1);
    eng.RestoreInputs(pages[k].in);
    eng.StorePage();
    if (pages[k].number == nullptr) {
      const int row = options.IsEmpty(1, 1) ? 1 : options.MaxRow() + 1;
      options.SetNumberRC(row, 1, static_cast<double>(k + 1));
      options.SetTextRC(row, 2, "Option");
      options.SetNumberRC(row, 3, pages[k].sign * std::nextafter(1e8, 0));
      options.SetNumberRC(row, 4, pages[k].sign * std::nextafter(1e8, 0));
    }
  }
  eng.PageCount = static_cast<int16_t>(pages.size());
  eng.WKS.SetSheet(1);

  const std::string path = folder + "limits.QVX";
  prompt.File(path);
  qv->mnuOpenSave_click(2);
  prompt.ClearAsked();
  prompt.File(path);
  qv->mnuOpenSave_click(0);
  EXPECT_TRUE(prompt.MessageTexts().empty());
  ASSERT_EQ(eng.WorksheetFileName, path);
  ASSERT_EQ(eng.PageCount, static_cast<int>(pages.size()));

  // What the file gave back, page by page.
  Engine back;
  back.WKS = eng.WKS;
  for (size_t k = 0; k < pages.size(); ++k) {
    const Page& p = pages[k];
    back.CurrentPage = static_cast<int16_t>(k + 1);
    back.LoadPageFields();
    back.LoadPageItems();
    const PageInputs read = back.SnapshotInputs();
    if (p.number == nullptr) {
      SCOPED_TRACE("miles and option " + std::to_string(p.sign));
      EXPECT_EQ(read.page.AllowedMiles, p.value);
      EXPECT_EQ(read.page.PrePaidActualMiles, p.value);
      EXPECT_EQ(read.page.EOLActualMiles, p.value);
      const int row = p.sign > 0 ? 1 : 2;
      EXPECT_EQ(back.WKS.SheetAt(2).NumberRC(row, 1), static_cast<double>(k + 1));
      EXPECT_EQ(back.WKS.SheetAt(2).NumberRC(row, 3), p.sign * std::nextafter(1e8, 0));
      EXPECT_EQ(back.WKS.SheetAt(2).NumberRC(row, 4), p.sign * std::nextafter(1e8, 0));
      continue;
    }
    SCOPED_TRACE(p.number->name + (p.sign > 0 ? " largest" : " smallest"));
    const double got = p.number->get(read);
    switch (p.number->form) {
      case StoredForm::Exact: EXPECT_EQ(got, p.value); break;
      case StoredForm::ThreeDecimals: EXPECT_EQ(got, p.sign * 99999999.999); break;
      case StoredForm::FifteenDigits: EXPECT_EQ(got, p.sign * 99999999.9999999); break;
    }
  }
}

// Settings and tax settings holding values no deal can have: each file gives one message
// naming it and the line, the values take their defaults, and the program starts.
TEST_F(StartupValuesTest, SettingsWithNanInfOrHugeValuesGiveOneMessageEach) {
  WriteFile(folder + "Quorvant.Cfg",
            "nan,inf\r\n\"QVEdit\",-inf\r\n\"Home\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\nnan\r\ninf\r\nNaN\r\n");
  WriteFile(folder + "Taxset.txt",
            "Name,LeaseTaxRate\r\nHome,1e39,0,1,1,0,0,0,0,0,1,0,0,0,1,0,0,1e39,3.4e38,3.4e38,1,3e38,1,3e38,1,3e38,0\r\n");
  prompt.Answer(ui::Answer::OK).Answer(ui::Answer::OK);
  Load();
  EXPECT_EQ(prompt.MessageTexts(),
            (std::vector<std::string>{"Quorvant.Cfg, lines 1, 2, 11, 12 and 13: values that are not numbers, or are "
                                      "out of range, were replaced by their defaults.",
                                      "Taxset.txt, line 2: a value that is not a number, or is out of range, was "
                                      "replaced by its default."}));
  EXPECT_EQ(eng.cfg.DefaultLoanRate, ProgramSettings{}.DefaultLoanRate);
  EXPECT_EQ(eng.cfg.DefaultInvestRate, ProgramSettings{}.DefaultInvestRate);
  EXPECT_EQ(eng.tax.LeaseTaxRate, 6.0f);
  EXPECT_EQ(eng.tax.MaxTax, 0.0f);
  EXPECT_EQ(eng.tax.LuxuryThreshold, 36000);
  // Figures are those of an ordinary deal.
  eng.page.BaseInv = 20000;
  eng.page.BaseMSRP = 22000;
  eng.page.Months = 36;
  eng.page.Factor = 0.0025;
  eng.page.Residual = 12000;
  eng.RecalcPage();
  EXPECT_TRUE(std::isfinite(eng.res.PaymentWT));
  EXPECT_LT(eng.res.PaymentWT, 1000);
}

}  // namespace
}  // namespace qv::test
