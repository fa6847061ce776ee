// The way out of the program with a changed report open in the report editor: every
// question of the way out is asked before anything closes. Cancel to any of them keeps the
// program open with the worksheet, the editor and its document as they were (in memory and
// on disk); Yes saves and No lets the changes go, and then the program ends.
#include <QTest>
#include <QTextDocument>

#include <optional>
#include <string>
#include <vector>

#include "editor/ReportEditor.h"
#include "editor/TextControl.h"
#include "editor/frmMDIChild.h"
#include "tests/worksheet/QVFixture.h"

namespace qv::test {
namespace {

using ui::Answer;

constexpr const char* kReport = "{\\rtf1\\ansi Lease payment $368.50\\par}";
constexpr const char* kEdit = "UNSAVED EDIT ";

class ExitTest : public QVTest {
 protected:
  void SetUp() override {
    QVTest::SetUp();
    Load();
    CommonPage();
    // The real end of the program after the count: it closes every other window, and no
    // window may ask anything then.
    qv->EndProgram = [this] {
      ++ended;
      realEndProgram();
    };
    report = folder + "Lease.QVR";
    WriteFile(report, kReport);
    editor::ReportEditor& ed = qv->ReportEditor();
    ASSERT_TRUE(ed.OpenReport(report));
    document = ed.ActiveDocument();
    ASSERT_NE(document, nullptr);
    QTest::keyClicks(document->TXTextControl1, kEdit);
    ASSERT_EQ(ed.State(document->Slot()).Dirty, editor::kTrue);
    eng.WorksheetModified = -1;
    prompt.ClearAsked();
  }
  void EndsAfter(Answer answer, bool saved);
  std::string DocumentText() const { return document->TXTextControl1->document()->toPlainText().toStdString(); }

  std::string report;
  QPointer<editor::frmMDIChild> document;
};

TEST_F(ExitTest, CancelToAnyQuestionKeepsTheProgramTheEditorAndTheDocument) {
  struct Case {
    const char* name;
    std::vector<Answer> answers;  // the worksheet question first, then the report's
    size_t asked;
  };
  const Case cases[] = {
      {"Cancel to the worksheet", {Answer::Cancel}, 1},
      {"No to the worksheet, Cancel to the report", {Answer::No, Answer::Cancel}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt.ClearAsked();
    for (Answer a : c.answers) prompt.Answer(a);
    qv->mnuExit_Click();
    EXPECT_EQ(ended, 0);
    ASSERT_EQ(prompt.Asked().size(), c.asked);
    EXPECT_EQ(prompt.Asked()[0].text, "Save Worksheet Before Exiting?");
    if (c.asked > 1) {
      EXPECT_EQ(prompt.Asked()[1].text, "Save changes to " + report + "?");
      EXPECT_EQ(prompt.Asked()[1].buttons, ui::Buttons::YesNoCancel);
    }
    // Everything as it was: the worksheet still changed, the editor open with its document,
    // the edit in memory and not on disk.
    EXPECT_EQ(eng.WorksheetModified, -1);
    ASSERT_TRUE(qv->ReportEditor().EditorOpen());
    ASSERT_FALSE(document.isNull());
    EXPECT_EQ(qv->ReportEditor().ActiveDocument(), document.data());
    EXPECT_EQ(DocumentText(), std::string(kEdit) + "Lease payment $368.50");
    EXPECT_EQ(qv->ReportEditor().State(document->Slot()).Dirty, editor::kTrue);
    EXPECT_EQ(ReadFile(report), kReport);
    EXPECT_FALSE(std::filesystem::exists(folder + "QVX.INI")) << "the recent-files list is written only at the end";
  }
}

// No to the worksheet, `answer` to the report: the program ends, the report saved or not.
void ExitTest::EndsAfter(Answer answer, bool saved) {
  prompt.Answer(Answer::No).Answer(answer);
  qv->mnuExit_Click();
  EXPECT_EQ(prompt.Asked().size(), 2u);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(qv->ReportEditor().EditorOpen());
  const std::string onDisk = ReadFile(report);
  EXPECT_EQ(onDisk.find("UNSAVED EDIT") != std::string::npos, saved) << onDisk;
  EXPECT_NE(onDisk.find("Lease payment $368.50"), std::string::npos) << onDisk;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ExitTest, NoLetsTheReportsChangesGoAndTheProgramEnds) { EndsAfter(Answer::No, false); }

TEST_F(ExitTest, YesSavesTheReportAndTheProgramEnds) { EndsAfter(Answer::Yes, true); }

}  // namespace
}  // namespace qv::test
