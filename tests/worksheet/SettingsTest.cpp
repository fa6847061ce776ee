// The settings file "Quorvant.Cfg" and the profile file of the recent-files list.
#include "tests/worksheet/QVFixture.h"
#include "platform/profile/Profile.h"
#include "worksheet/Settings.h"

namespace qv::test {
namespace {

// Adds Fill to the shared fixture so that each test can write and read a fully set configuration
// in the fixture's folder.
class SettingsTest : public QVTest {
 protected:
  // Gives every stored setting a value other than its default. The quote and comma in
  // SpareCfgText, and the comma in the lease path, make the writer's quoting and the reader's
  // field splitting matter.
  void Fill(Engine& e) {
    e.AppFolder = folder;
    e.cfg.DefaultInvestRate = 0.045;
    e.cfg.DefaultLoanRate = 0.0825;
    e.cfg.ReportViewer = "WinWord";
    e.tax.TaxSetName = "Home";
    e.cfg.SpareCfgText = "kept \"as is\", with a comma";
    e.cfg.WordPath = "C:\\Office\\WINWORD.EXE";
    e.cfg.WordPadPath = "/usr/bin/wordpad";
    e.cfg.LeaseTemplatePath = folder + "My, Lease.rtf";
    e.cfg.LoanTemplatePath = folder + "Loan.rtf";
    e.cfg.CashTemplatePath = folder + "Cash.rtf";
    e.cfg.LVBTemplatePath = folder + "LVB.rtf";
    e.cfg.DefaultAdminFactor = 0.00111;
    e.tax.ExclTradeFromLocal = 1;
    e.cfg.NoUpdateReminder = -1;
  }
};

TEST_F(SettingsTest, WrittenFileReadsBackTheSameThirteenValues) {
  Engine a;
  Fill(a);
  std::string error;
  ASSERT_TRUE(WriteConfigFileQuiet(a, error)) << error;
  const std::vector<std::string> lines = SplitLines(ReadFile(folder + "Quorvant.Cfg"));
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "0.045,0.0825");
  EXPECT_EQ(lines[1], "\"WinWord\",0");
  EXPECT_EQ(lines[12], "-1");

  // A fresh engine pointed at the same folder, so every value below comes from the file and none
  // from memory.
  Engine b;
  b.AppFolder = folder;
  EXPECT_TRUE(ReadConfigFile(b).empty());
  EXPECT_DOUBLE_EQ(b.cfg.DefaultInvestRate, 0.045);
  EXPECT_DOUBLE_EQ(b.cfg.DefaultLoanRate, 0.0825);
  EXPECT_EQ(b.cfg.ReportViewer, "WinWord");
  EXPECT_EQ(b.tax.TaxSetName, "Home");
  EXPECT_EQ(b.cfg.SpareCfgText, a.cfg.SpareCfgText);
  EXPECT_EQ(b.cfg.WordPath, a.cfg.WordPath);
  EXPECT_EQ(b.cfg.WordPadPath, a.cfg.WordPadPath);
  EXPECT_EQ(b.cfg.LeaseTemplatePath, a.cfg.LeaseTemplatePath);
  EXPECT_EQ(b.cfg.LoanTemplatePath, a.cfg.LoanTemplatePath);
  EXPECT_EQ(b.cfg.CashTemplatePath, a.cfg.CashTemplatePath);
  EXPECT_EQ(b.cfg.LVBTemplatePath, a.cfg.LVBTemplatePath);
  EXPECT_DOUBLE_EQ(b.cfg.DefaultAdminFactor, 0.00111);
  EXPECT_EQ(b.tax.ExclTradeFromLocal, 1);
  EXPECT_EQ(b.cfg.NoUpdateReminder, -1);
}

TEST_F(SettingsTest, ExcludeTradeFromLocalTaxReadsAsZeroOrOne) {
  // Nonzero text, including -1 and 2, reads as 1. The fraction 0.4 reads as 0.
  const std::pair<const char*, int16_t> cases[] = {{"-1", 1}, {"2", 1}, {"1", 1}, {"0", 0}, {"0.4", 0}};
  for (const auto& [text, flag] : cases) {
    WriteFile(folder + "Quorvant.Cfg", std::string("0.05,0.09\r\n\"QVEdit\",0\r\n\"Home\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n") +
                                           "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n" + text + "\r\n0\r\n");
    Engine e;
    e.AppFolder = folder;
    EXPECT_TRUE(ReadConfigFile(e).empty()) << text;
    EXPECT_EQ(e.tax.ExclTradeFromLocal, flag) << text;
  }
}

TEST_F(SettingsTest, FileWithOnlyTheFirstThreeLines) {
  WriteFile(folder + "Quorvant.Cfg", "0.05,0.09\r\n\"QVEdit\",0\r\n\"Home\"\r\n");
  Engine e;
  e.AppFolder = folder;
  // Reading stops at the first missing line with a single error. Values read before it stay, and
  // the rest keep their defaults.
  const std::vector<StartupError> errors = ReadConfigFile(e);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(StartupErrorText(errors[0]), "Error  62.  Input past end of file: Quorvant.Cfg");
  EXPECT_EQ(e.tax.TaxSetName, "Home");
  EXPECT_EQ(e.cfg.SpareCfgText, "");
  EXPECT_DOUBLE_EQ(e.cfg.DefaultAdminFactor, 0);
  // With no path in the file, each template falls back to the application folder plus a fixed file
  // name.
  EXPECT_EQ(e.cfg.LeaseTemplatePath, folder + "Lease.rtf");
  EXPECT_EQ(e.cfg.LoanTemplatePath, folder + "Loan.rtf");
  EXPECT_EQ(e.cfg.CashTemplatePath, folder + "Cash.rtf");
  EXPECT_EQ(e.cfg.LVBTemplatePath, folder + "LVB.rtf");
}

TEST_F(SettingsTest, FailedWriteIsReportedAndKeepsTheOldFile) {
  const std::string before = ReadFile(folder + "Quorvant.Cfg");
  Engine e;
  Fill(e);
  // The fault hook fails every write whatever the path, and the prompt answers OK to the one
  // message.
  files::SetWriteFaultForTesting([](const std::string&) { return true; });
  prompt.Answer(ui::Answer::OK);
  EXPECT_FALSE(WriteConfigFile(e));
  ASSERT_EQ(prompt.MessageTexts().size(), 1u);
  EXPECT_EQ(prompt.MessageTexts()[0].rfind("The settings could not be saved.", 0), 0u);
  EXPECT_NE(prompt.MessageTexts()[0].find("Quorvant.Cfg"), std::string::npos);
  // The old file stays byte for byte, so the failure leaves no partial configuration behind.
  EXPECT_EQ(ReadFile(folder + "Quorvant.Cfg"), before);
}

TEST_F(SettingsTest, SaveConfigurationMenuWritesTheFile) {
  Load();
  eng.cfg.DefaultLoanRate = 0.11;
  qv->mnuSaveConfig_click();
  // The loaded invest rate 0.05 stays beside the new loan rate 0.11.
  EXPECT_EQ(SplitLines(ReadFile(folder + "Quorvant.Cfg"))[0], "0.05,0.11");
}

// A rate just under the limit: the program starts with it without a message, Save
// Configuration writes it with the digits that keep it, and the next start reads it the same.
TEST_F(SettingsTest, ARateJustUnderTheLimitSurvivesSaveConfigurationAndTheNextStart) {
  const std::string nearLimit =
      "99999999.99999999,0.09\r\n\"QVEdit\",0\r\n\"Home\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"
      "\"\"\r\n0\r\n1\r\n0\r\n";
  WriteFile(folder + "Quorvant.Cfg", nearLimit);
  Load();
  EXPECT_TRUE(prompt.MessageTexts().empty());
  // EXPECT_EQ rather than EXPECT_DOUBLE_EQ: the read must give exactly the double that the literal
  // gives, and after saving, the same double again.
  EXPECT_EQ(eng.cfg.DefaultInvestRate, 99999999.99999999);
  qv->mnuSaveConfig_click();
  EXPECT_EQ(SplitLines(ReadFile(folder + "Quorvant.Cfg"))[0], "99999999.99999999,0.09");

  Engine next;
  next.AppFolder = folder;
  EXPECT_TRUE(ReadConfigFile(next).empty());
  EXPECT_EQ(next.cfg.DefaultInvestRate, 99999999.99999999);
  EXPECT_EQ(next.cfg.DefaultLoanRate, 0.09);
}

TEST_F(SettingsTest, ProfileFileKeepsOtherLinesAndReadsKeysWithoutRegardToCase) {
  const std::string ini = folder + "QVX.INI";
  WriteFile(ini, "[Other]\r\n0=keep\r\n[last file list]\r\n0=old\r\n");
  // Writing under "Last File List" replaces the keys of "[last file list]" and leaves the
  // "[Other]" section alone.
  ASSERT_TRUE(WriteProfileStrings("Last File List", {{"0", "/a b/c.QVX"}, {"1", ""}}, ini));
  EXPECT_EQ(ReadProfileString("Other", "0", "", 100, ini), "keep");
  EXPECT_EQ(ReadProfileString("LAST FILE LIST", "0", "", 100, ini), "/a b/c.QVX");
  // A key that is present but empty gives an empty string, not the default.
  EXPECT_EQ(ReadProfileString("Last File List", "1", "x", 100, ini), "");
  EXPECT_EQ(ReadProfileString("Last File List", "2", "none", 100, ini), "none");
  // A size of 4 returns three characters, so the size counts a place for the terminator.
  EXPECT_EQ(ReadProfileString("Last File List", "0", "", 4, ini), "/a ");
  // A file that does not exist gives the default.
  EXPECT_EQ(ReadProfileString("Last File List", "0", "dflt", 100, folder + "missing.ini"), "dflt");
}

}  // namespace
}  // namespace qv::test
