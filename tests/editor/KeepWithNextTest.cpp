// Keep-with-next in our own printing path: a report opened in the editor and printed to PDF
// (read back with pdftotext) never ends a page between a block's heading and its last line,
// wherever the lines above put the page break; the breaks that move a block are not saved.
#include "tests/editor/EditorFixture.h"
#include "tests/editor/Programs.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <sstream>

#include "editor/EditorDialogs.h"
#include "tests/support/PdfPages.h"

namespace qv::editor::test {

namespace {

// A short page (4 inches, half-inch margins) with `fillers` lines before a block of a
// heading, four lines and a last line, each but the last keeping with the next.
std::string BlockReport(int fillers, bool keep) {
  std::string s = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw12240\\paperh5760\\margl720\\margr720\\margt720\\margb720"
                  "\\pard\\plain\\f0\\fs24 ";
  for (int i = 1; i <= fillers; ++i) s += "Filler line " + std::to_string(i) + "\\par ";
  const std::string k = keep ? "\\keep\\keepn" : "";
  s += "\\pard" + k + "\\plain\\f0\\fs28\\b\\sb240 Due at Signing\\par ";
  s += "\\pard" + k + "\\plain\\f0\\fs24 First payment\\par Security deposit\\par Registration\\par Title\\par ";
  s += "\\pard\\plain\\f0\\fs24\\b Total due at signing\\par ";
  s += "\\pard\\plain\\f0\\fs24 Notes after the block\\par }";
  return s;
}

using testing_support::PageOf;

}  // namespace

class KeepWithNextTest : public EditorTest {};

TEST_F(KeepWithNextTest, APrintedBlockStaysOnOnePageWhereverTheBreakFalls) {
  int splitWithoutKeeps = 0;
  for (int fillers = 0; fillers <= 16; ++fillers) {
    for (const bool keep : {true, false}) {
      SCOPED_TRACE(std::to_string(fillers) + (keep ? " kept" : " loose"));
      const std::string name = "r" + std::to_string(fillers) + (keep ? "k" : "l");
      const std::string report = Write(name + ".rtf", BlockReport(fillers, keep));
      ASSERT_TRUE(editor->OpenReport(report));
      frmMDIChild* d = editor->ActiveDocument();
      ASSERT_NE(d, nullptr);
      ui::PrintTarget target;
      target.pdfPath = Path(name + ".pdf");
      ASSERT_TRUE(PrintPages(*d->TXTextControl1, target, 1, d->TXTextControl1->CurrentPages(), 1));
      const std::vector<std::string> pages = testing_support::PdfPages(target.pdfPath);
      const int heading = PageOf(pages, "Due at Signing");
      const int first = PageOf(pages, "First payment");
      const int total = PageOf(pages, "Total due at signing");
      ASSERT_GE(heading, 0);
      ASSERT_GE(total, 0);
      if (keep) {
        EXPECT_EQ(heading, first);
        EXPECT_EQ(heading, total);
        // The page the block moved from is not made longer: the notes follow the block.
        EXPECT_GE(PageOf(pages, "Notes after the block"), total);
      } else if (heading != total) {
        ++splitWithoutKeeps;
      }
      d->CloseWithoutAsking();
    }
  }
  // Without the keeps the break falls inside the block for some of these reports.
  EXPECT_GT(splitWithoutKeeps, 0);
}

TEST_F(KeepWithNextTest, TheBreakThatMovesABlockIsNotSavedAndTheKeepsAre) {
  // Eight fillers put the page break inside the block on this page.
  const std::string report = Write("kept.rtf", BlockReport(8, true));
  ASSERT_TRUE(editor->OpenReport(report));
  ASSERT_NE(editor->ActiveDocument(), nullptr);
  QTextDocument* doc = editor->ActiveDocument()->TXTextControl1->document();
  // The heading starts the second page, and moving it is no edit to undo.
  const QTextBlock heading = doc->find(QStringLiteral("Due at Signing")).block();
  ASSERT_TRUE(heading.isValid());
  EXPECT_TRUE(heading.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
  EXPECT_EQ(doc->availableUndoSteps(), 0);
  ASSERT_TRUE(editor->FileSave());
  const std::string saved = Read(report);
  EXPECT_EQ(saved.find("\\pagebb"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\\keepn"), std::string::npos) << saved;
}

}  // namespace qv::editor::test
