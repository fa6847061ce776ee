// The text of the settings file: what BuildConfigText writes, ParseConfigText reads back.
#include <gtest/gtest.h>

#include "engine/SettingsFile.h"

namespace qv {
namespace {

// Fills settings with texts that need quoting (quotes, commas, backslashes, a CRLF, an empty text,
// a lone quote) and writes them. Reading the text back must give no errors and equal fields.
// Writing the read-back settings must then reproduce the identical text, so neither side changes a
// value.
TEST(SettingsText, WrittenSettingsReadBackTheSame) {
  ProgramSettings cfg;
  cfg.DefaultInvestRate = 0.05;
  cfg.DefaultLoanRate = 0.0875;
  cfg.ReportViewer = "Word";
  cfg.SpareCfgText = "a \"quoted\" word, and a comma";
  cfg.WordPath = "/usr/bin/lowriter";
  cfg.WordPadPath = "C:\\Program Files\\WordPad\\wordpad.exe";
  cfg.LeaseTemplatePath = "/data/Lease.rtf";
  cfg.LoanTemplatePath = "two\r\nlines";
  cfg.CashTemplatePath = "";
  cfg.LVBTemplatePath = "\"";
  cfg.DefaultAdminFactor = 0.0004;
  // A negative whole number must come back as -1, not as text or zero.
  cfg.NoUpdateReminder = -1;
  TaxSetting tax;
  tax.TaxSetName = "Home, \"county\"";
  tax.ExclTradeFromLocal = 1;

  const std::string text = BuildConfigText(cfg, tax);
  ProgramSettings back;
  TaxSetting backTax;
  EXPECT_TRUE(ParseConfigText(text, back, backTax).empty());
  EXPECT_EQ(back.DefaultInvestRate, cfg.DefaultInvestRate);
  EXPECT_EQ(back.DefaultLoanRate, cfg.DefaultLoanRate);
  EXPECT_EQ(back.ReportViewer, cfg.ReportViewer);
  EXPECT_EQ(back.SpareCfgText, cfg.SpareCfgText);
  EXPECT_EQ(back.WordPath, cfg.WordPath);
  EXPECT_EQ(back.WordPadPath, cfg.WordPadPath);
  EXPECT_EQ(back.LeaseTemplatePath, cfg.LeaseTemplatePath);
  EXPECT_EQ(back.LoanTemplatePath, cfg.LoanTemplatePath);
  EXPECT_EQ(back.CashTemplatePath, cfg.CashTemplatePath);
  EXPECT_EQ(back.LVBTemplatePath, cfg.LVBTemplatePath);
  EXPECT_EQ(back.DefaultAdminFactor, cfg.DefaultAdminFactor);
  EXPECT_EQ(back.NoUpdateReminder, cfg.NoUpdateReminder);
  EXPECT_EQ(backTax.TaxSetName, tax.TaxSetName);
  EXPECT_EQ(backTax.ExclTradeFromLocal, tax.ExclTradeFromLocal);
  EXPECT_EQ(BuildConfigText(back, backTax), text);
}

TEST(SettingsText, ShortOrOddTextsGiveOneErrorEach) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<StartupError> errors;
  } cases[] = {
      {"empty", "", {{62, "Input past end of file: Quorvant.Cfg"}}},
      {"a rate that is no number", "abc,0.08\r\n",
       {{0, "Quorvant.Cfg, line 1: a value that is not a number, or is out of range, was replaced by its default."},
        {62, "Input past end of file: Quorvant.Cfg"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramSettings cfg;
    // A start value other than the default shows that a value that cannot be read is left as it
    // was, not reset.
    cfg.DefaultInvestRate = 0.07;
    TaxSetting tax;
    EXPECT_EQ(ParseConfigText(c.text, cfg, tax), c.errors);
    EXPECT_EQ(cfg.DefaultInvestRate, 0.07);  // a value that could not be read stays
  }
}

// Values no deal can have (not numbers, infinities, $100,000,000 or more in size) keep their
// defaults; all of them give one message that names the file and the lines.
TEST(SettingsText, ValuesNoDealCanHaveGiveOneMessageNamingTheLines) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"huge numbers",
       "1e308,-1e308\r\n\"QVEdit\",1e308\r\n\"Home\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"
       "1e308\r\n-1e308\r\n99999999999999999999999999999\r\n",
       "Quorvant.Cfg, lines 1, 2, 11, 12 and 13: values that are not numbers, or are out of range, were replaced by "
       "their defaults."},
      {"nan and inf",
       "nan,inf\r\n\"QVEdit\",-inf\r\n\"Home\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\nnan\r\ninf\r\nNaN\r\n",
       "Quorvant.Cfg, lines 1, 2, 11, 12 and 13: values that are not numbers, or are out of range, were replaced by "
       "their defaults."},
      {"one loan rate", "0.05,-1e308\r\n\"QVEdit\",0\r\n\"Home\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n1\r\n0\r\n",
       "Quorvant.Cfg, line 1: a value that is not a number, or is out of range, was replaced by its default."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramSettings cfg;
    TaxSetting tax;
    const std::vector<StartupError> errors = ParseConfigText(c.text, cfg, tax);
    // Bad values on several lines give a single message. It lists the lines, writes "lines" and
    // "and" for more than one, and uses the plural wording.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(StartupErrorText(errors[0]), c.message);
    EXPECT_EQ(cfg.DefaultLoanRate, 0);
    EXPECT_EQ(cfg.DefaultAdminFactor, 0);
    EXPECT_EQ(cfg.NoUpdateReminder, 0);
    EXPECT_EQ(tax.TaxSetName, "Home");
  }
}

// A loan rate just under the limit is read as it stands, written with the digits that keep
// it, and read again the same, with no message at either start.
TEST(SettingsText, ARateJustUnderTheLimitIsKeptThroughAWrite) {
  // 99999999.99999999 is a double below 1e8, so it counts as in range, as EXPECT_LT below
  // confirms.
  const std::string nearLimit =
      "99999999.99999999,0.09\r\n\"QVEdit\",0\r\n\"Home\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"
      "\"\"\r\n0\r\n1\r\n0\r\n";
  ProgramSettings cfg;
  TaxSetting tax;
  EXPECT_TRUE(ParseConfigText(nearLimit, cfg, tax).empty());
  EXPECT_EQ(cfg.DefaultInvestRate, 99999999.99999999);
  EXPECT_LT(cfg.DefaultInvestRate, 1e8);
  const std::string written = BuildConfigText(cfg, tax);
  // The first written line carries the invest rate and then the loan rate; the invest rate must
  // keep all sixteen digits needed to read back the same double.
  EXPECT_EQ(written.substr(0, written.find('\r')), "99999999.99999999,0.09");

  ProgramSettings back;
  TaxSetting backTax;
  EXPECT_TRUE(ParseConfigText(written, back, backTax).empty());
  EXPECT_EQ(back.DefaultInvestRate, cfg.DefaultInvestRate);
  EXPECT_EQ(back.DefaultLoanRate, 0.09);
  EXPECT_EQ(BuildConfigText(back, backTax), written);
}

// Rates whose fifteen-digit text is another number keep every digit; whole numbers and
// short rates are written as before.
TEST(SettingsText, NumbersAreWrittenWithTheDigitsThatKeepThem) {
  // 0.1 + 0.2 is not the double 0.3, so fifteen digits would read back as another number and
  // seventeen are written. 0.0875 and whole numbers read back from their short texts and stay
  // short.
  struct Case {
    double rate;
    const char* text;
  } cases[] = {
      {0.1 + 0.2, "0.30000000000000004"},
      {5.9 / 100, "0.059000000000000004"},
      {-99999999.99999999, "-99999999.99999999"},
      {0.0875, "0.0875"},
      {0.00001, "0.00001"},
      {12, "12"},
      {0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ProgramSettings cfg;
    cfg.DefaultLoanRate = c.rate;
    TaxSetting tax;
    const std::string written = BuildConfigText(cfg, tax);
    // The invest rate is left at 0, so the first line is "0," followed by the loan rate's text.
    EXPECT_EQ(written.substr(0, written.find('\r')), std::string("0,") + c.text);
    ProgramSettings back;
    TaxSetting backTax;
    EXPECT_TRUE(ParseConfigText(written, back, backTax).empty());
    // Exact equality: the written digits must give back the very same double.
    EXPECT_EQ(back.DefaultLoanRate, c.rate);
  }
}

}  // namespace
}  // namespace qv
