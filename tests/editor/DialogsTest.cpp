// The paragraph frame and table dialogs.
#include "tests/editor/EditorFixture.h"

#include <QAction>
#include <QAbstractTextDocumentLayout>
#include <QTextFrame>
#include <QTextBlock>
#include <QTextTable>

#include <cmath>
#include <vector>

#include "editor/ControlDialogs.h"
#include "editor/EditorDialogs.h"

namespace qv::editor::test {

// Each test starts with a frame whose first document holds the paragraph "framed", and that text
// control is the dialog target, so every frmFramesDlg built below from the editor alone reads and
// writes Tx(1).
class FramesTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Frame();
    Type(Tx(1), "framed");
    editor->DialogTarget = &Tx(1);
  }
};

TEST_F(FramesTest, OkWithoutClicksWritesStyleZeroThenTheWidthAndDistanceShown) {
  // 1 | 4 is left and top, as the boxes below show: left and top checked, right not.
  Tx(1).SetFrameStyle(1 | 4);
  // 30 twips is 1.5 points at 20 twips a point, which is the width box's text further down.
  Tx(1).SetFrameLineWidth(30);
  // A distance of -1 shows as an empty distance box rather than as a value from the list.
  Tx(1).SetFrameDistance(-1);
  frmFramesDlg dlg(*editor);
  EXPECT_EQ(dlg.windowTitle(), "Paragraph Frames");
  EXPECT_TRUE(dlg.chkLeft->isChecked());
  EXPECT_TRUE(dlg.chkTop->isChecked());
  EXPECT_FALSE(dlg.chkRight->isChecked());
  EXPECT_EQ(dlg.ClickedParts, 0);
  // The width list runs from " 1 pt" in 12 entries and the distance list from " 0 pt" in 13, with
  // a leading space for one-digit values.
  EXPECT_EQ(dlg.cboLineWidth->count(), 12);
  EXPECT_EQ(dlg.cboLineWidth->itemText(0), " 1 pt");
  EXPECT_EQ(dlg.cboTextDistance->count(), 13);
  EXPECT_EQ(dlg.cboTextDistance->itemText(0), " 0 pt");
  EXPECT_EQ(dlg.cboLineWidth->currentText(), "1.5 pt");
  EXPECT_EQ(dlg.cboTextDistance->currentText(), "");
  dlg.cmdOK_Click();
  // Style 0 names no part: the lines stay. 1.5 points rounds to 2 (halves to even).
  EXPECT_EQ(Tx(1).FrameStyle(), 1 | 4);
  EXPECT_EQ(Tx(1).FrameLineWidth(), 40);
  EXPECT_EQ(Tx(1).FrameDistance(), -1);  // an empty box writes nothing
}

// A part sends a change only once it is clicked, and the last state of its box decides whether it
// is switched on or off.
TEST_F(FramesTest, ClickedPartsAreSentOnOrOff) {
  Tx(1).SetFrameStyle(1 | 2 | 128 | 64);
  frmFramesDlg dlg(*editor);
  dlg.chkLeft->click();   // off
  dlg.chkLeft->click();   // on again
  dlg.chkLeft->click();   // off: 256
  dlg.chkDoubleLines->click();  // off: 32 (single lines)
  dlg.chkConnectedFrames->click();  // off: sends nothing
  dlg.chkBottom->click();  // on: 8
  // ClickedParts marks each clicked part once, however often it was clicked: left (1), double
  // lines (64), connected frames (128) and bottom (8).
  EXPECT_EQ(dlg.ClickedParts, 1 | 64 | 128 | 8);
  dlg.cmdOK_Click();
  // Top (2) was never clicked and stays. Left and double lines go and bottom comes, while 128
  // stays because switching connected frames off sends nothing.
  EXPECT_EQ(Tx(1).FrameStyle(), 2 | 8 | 128);
}

// 20 pt is 400 twips and is clamped to 240 (12 pt). 0 pt and the unreadable "abc" both become the
// 20-twip minimum. 2.5 pt rounds half to even to 2 pt (40 twips). The distance "40" is 800 twips
// and is clamped to 240.
TEST_F(FramesTest, WidthsAreClampedToTheirRanges) {
  const std::pair<const char*, int> widths[] = {{"20 pt", 240}, {"0 pt", 20}, {"2.5 pt", 40}, {"abc", 20}};
  for (const auto& [text, twips] : widths) {
    frmFramesDlg dlg(*editor);
    dlg.cboLineWidth->setEditText(QString::fromLatin1(text));
    dlg.cboTextDistance->setEditText(QStringLiteral("40"));
    dlg.cmdOK_Click();
    EXPECT_EQ(Tx(1).FrameLineWidth(), twips) << text;
    EXPECT_EQ(Tx(1).FrameDistance(), 240) << text;
  }
}

TEST_F(FramesTest, CancelWritesNothingAndTheMenuSetsTheTarget) {
  // The target is cleared first, so the check inside the modal handler shows that the menu itself
  // sets it.
  editor->DialogTarget = nullptr;
  prompt.Modal([&](ui::ModalWindow& w) {
    auto& dlg = dynamic_cast<frmFramesDlg&>(w);
    EXPECT_EQ(editor->DialogTarget, &Tx(1));
    dlg.chkLeft->click();
    dlg.cmdCancel_Click();
    return 0;
  });
  Doc(1).mnuFormat_Frames_Click();
  // The fixture's paragraph had no frame, so Cancel leaving 0 shows that the left click was
  // dropped.
  EXPECT_EQ(Tx(1).FrameStyle(), 0);
}

TEST_F(FramesTest, FramesApplyToEverySelectedParagraph) {
  QTextCursor c = Tx(1).textCursor();
  c.insertBlock();
  c.insertText("second");
  // This selection covers both paragraphs, so the style is written to each.
  Tx(1).SetSelection(0, -1);
  Tx(1).SetFrameStyle(1 | 2 | 4 | 8);
  // characterCount() - 2 puts the caret inside "second", the last paragraph, and position 0 is
  // inside the first. Both read back all four lines (15).
  Tx(1).SetSelection(Tx(1).document()->characterCount() - 2, 0);
  EXPECT_EQ(Tx(1).FrameStyle(), 15);
  Tx(1).SetSelection(0, 0);
  EXPECT_EQ(Tx(1).FrameStyle(), 15);
}

// ---- table ----

TEST_F(EditorTest, TheTableDialogStartsAtTwoByTwoAndInsertsATable) {
  Frame();
  editor->DialogTarget = &Tx(1);
  frmTableDlg dlg(*editor);
  EXPECT_EQ(dlg.windowTitle(), "Table Attributes");
  // The rows list offers 1 to 100 and the columns list 1 to 12, the same limits the refusal
  // message gives.
  EXPECT_EQ(dlg.cboRows->count(), 100);
  EXPECT_EQ(dlg.cboColumns->count(), 12);
  EXPECT_EQ(dlg.cboRows->currentText(), "2");
  EXPECT_EQ(dlg.cboColumns->currentText(), "2");
  EXPECT_TRUE(dlg.btnOK->isEnabled());
  dlg.btnOk_Click();
  QTextTable* table = Tx(1).textCursor().currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 2);
}

TEST_F(EditorTest, TableSizesOutsideTheListsAreRefusedWithTheReason) {
  Frame();
  editor->DialogTarget = &Tx(1);
  frmTableDlg dlg(*editor);
  // Each pair breaks one rule: zero, above 100, a fraction, 13 columns, a fractional column count,
  // no number, an empty box.
  const std::pair<const char*, const char*> bad[] = {{"0", "2"}, {"101", "2"}, {"2.5", "2"}, {"2", "13"}, {"2", "2.5"},
                                                     {"x", "2"}, {"2", ""}};
  for (const auto& [rows, cols] : bad) {
    dlg.cboRows->setEditText(QString::fromLatin1(rows));
    dlg.cboColumns->setEditText(QString::fromLatin1(cols));
    EXPECT_FALSE(dlg.btnOK->isEnabled()) << rows << " x " << cols;
    EXPECT_EQ(dlg.lblProblem->text(), "Rows must be a whole number from 1 to 100 and columns from 1 to 12.");
  }
  // With the last bad pair still in the boxes, OK inserts nothing.
  dlg.btnOk_Click();
  EXPECT_EQ(Tx(1).textCursor().currentTable(), nullptr);
  // The largest sizes, 100 by 12, are accepted.
  dlg.cboRows->setEditText("100");
  dlg.cboColumns->setEditText("12");
  EXPECT_TRUE(dlg.btnOK->isEnabled());
  EXPECT_TRUE(dlg.lblProblem->text().isEmpty());
  dlg.btnOk_Click();
  ASSERT_NE(Tx(1).textCursor().currentTable(), nullptr);
  EXPECT_EQ(Tx(1).textCursor().currentTable()->rows(), 100);
}

// The first table of a document.
QTextTable* FirstTable(QTextDocument& doc) {
  // Only the root frame's direct children are searched, so this finds a table at the top level of
  // the document and gives nullptr when there is none.
  for (QTextFrame* f : doc.rootFrame()->childFrames())
    if (auto* t = qobject_cast<QTextTable*>(f)) return t;
  return nullptr;
}

// The widths of the columns as they show: the text width of each cell of the first row.
std::vector<double> ShownColumnWidths(QTextTable& table) {
  // The widths come from the laid-out blocks, which is why the test processes events before
  // calling this.
  QAbstractTextDocumentLayout* layout = table.document()->documentLayout();
  std::vector<double> widths;
  for (int c = 0; c < table.columns(); ++c)
    widths.push_back(layout->blockBoundingRect(table.cellAt(0, c).firstCursorPosition().block()).width());
  return widths;
}

// Every column constraint must be a fixed length. Its raw value is in pixels at 15 twips a pixel,
// since 9360 twips make 624 pixels.
std::vector<double> Constraints(const QTextTable& table) {
  std::vector<double> v;
  for (const QTextLength& l : table.format().columnWidthConstraints()) {
    EXPECT_EQ(l.type(), QTextLength::FixedLength);
    v.push_back(l.rawValue());
  }
  return v;
}

// A table inserted shows its columns as the file keeps them: the widths given to the
// QTextTable are the cell edges the RTF writer writes, and the table shows as it does when
// the saved file is opened again: even columns across the text.
TEST_F(EditorTest, AnInsertedTableShowsAsItIsSavedAndOpensAgain) {
  Frame();
  for (int columns : {2, 3, 7}) {
    SCOPED_TRACE(columns);
    frmMDIChild* doc = editor->NewDocument();
    ASSERT_NE(doc, nullptr);
    TextControl& tx = *doc->TXTextControl1;
    editor->DialogTarget = &tx;
    frmTableDlg dlg(*editor);
    dlg.cboColumns->setEditText(QString::number(columns));
    dlg.btnOk_Click();
    QTextTable* table = tx.textCursor().currentTable();
    ASSERT_NE(table, nullptr);
    QApplication::processEvents();
    const std::vector<double> constraints = Constraints(*table);
    // There is one constraint for each column the dialog was given.
    ASSERT_EQ(constraints.size(), size_t(columns));
    // Even parts of the text's width (6.5 inches of a Letter page: 9360 twips, 624 pixels),
    // the last taking what is left of whole twips.
    double total = 0;
    for (double w : constraints) {
      // For 7 columns, 624 / 7 ≈ 89.14 pixels ≈ 1337.14 twips, so six columns take 1337 twips and
      // the last takes 9360 - 8022 = 1338. The tolerance of 1/15 pixel is one twip.
      EXPECT_NEAR(w, 624.0 / columns, 1.0 / 15);
      total += w;
    }
    // Because the last column takes the rest, the parts add up to the text width exactly.
    EXPECT_NEAR(total, 624, 1e-9);
    const std::vector<double> shown = ShownColumnWidths(*table);
    for (double w : shown) EXPECT_NEAR(w, shown.front(), 1.0) << "the columns show even";

    // Saved as RTF, the file's cell edges are the widths shown.
    const std::string rtf = Path("table" + std::to_string(columns) + ".rtf");
    ASSERT_TRUE(editor->SaveDocumentOf(*doc, rtf));
    const std::string bytes = Read(rtf);
    int edge = 0;
    size_t at = bytes.find("\\trowd");
    for (int c = 0; c < columns; ++c) {
      // Cell edges add up from the left. For 3 columns that is \cellx3120, \cellx6240, \cellx9360,
      // searched from the first row definition onward.
      edge += int(std::lround(constraints[size_t(c)] * 15));
      const std::string cellx = "\\cellx" + std::to_string(edge);
      EXPECT_NE(bytes.find(cellx, at), std::string::npos) << cellx;
    }
    // Opened again, the table has the same widths and shows the same.
    ASSERT_NE(editor->LoadDocument(rtf, int(FormatForOpening(rtf))), nullptr);
    QTextTable* back = FirstTable(*editor->ActiveText()->document());
    ASSERT_NE(back, nullptr);
    QApplication::processEvents();
    // The widths read from the file must equal the inserted ones exactly, not just come close.
    EXPECT_EQ(Constraints(*back), constraints);
    const std::vector<double> shownBack = ShownColumnWidths(*back);
    ASSERT_EQ(shownBack.size(), shown.size());
    for (size_t c = 0; c < shown.size(); ++c) EXPECT_NEAR(shownBack[c], shown[c], 1.0);
  }
}

TEST_F(EditorTest, TheInsertTableMenuSetsTheTargetAndCancelInsertsNothing) {
  Frame();
  prompt.Modal([&](ui::ModalWindow& w) {
    EXPECT_EQ(editor->DialogTarget, &Tx(1));
    dynamic_cast<frmTableDlg&>(w).btnCancel_Click();
    return 0;
  });
  Doc(1).mnuInsert_Table_Click();
  // Cancel from the menu's dialog leaves the caret outside any table.
  EXPECT_EQ(Tx(1).textCursor().currentTable(), nullptr);
}

}  // namespace qv::editor::test

namespace qv::editor::test {

TEST_F(EditorTest, TheTableAttributesDialogChangesRowsColumnsAndBorders) {
  Frame();
  // The table starts at 2 rows by 3 columns. Inserting a row and deleting a column gives 3 by 2.
  ASSERT_TRUE(Tx(1).TableInsert(2, 3));
  TableAttrDlg dlg(Tx(1));
  dlg.InsertRow();
  dlg.DeleteColumn();
  dlg.spnBorder->setValue(0);
  dlg.cmdOK_Click();
  QTextTable* t = Tx(1).textCursor().currentTable();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->rows(), 3);
  EXPECT_EQ(t->columns(), 2);
  EXPECT_EQ(t->format().border(), 0);
  // The last row and column stay.
  for (int k = 0; k < 5; ++k) {
    // Five rounds are more than enough to empty the table, yet deletion stops at one row and one
    // column.
    dlg.DeleteRow();
    dlg.DeleteColumn();
  }
  EXPECT_EQ(t->rows(), 1);
  EXPECT_EQ(t->columns(), 1);
}

// The second document is active, so it is the one checked. The list entries are the menu actions
// carrying the qvWindowList property.
TEST_F(EditorTest, TheWindowMenuListsTheOpenDocumentsWithTheActiveChecked) {
  Frame();
  editor->NewDocument();
  Doc(2).mnuWindow_Click();
  std::vector<std::string> listed;
  for (QAction* a : Doc(2).mnuWindow->actions()) {
    if (a->property("qvWindowList").toBool() && !a->isSeparator()) {
      listed.push_back(a->text().toStdString() + (a->isChecked() ? " *" : ""));
    }
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"&1 Untitled", "&2 Untitled:2 *"}));
  // A second click rebuilds the list instead of appending to it, which the count of 2 confirms.
  Doc(2).mnuWindow_Click();  // opening again lists them once
  int count = 0;
  for (QAction* a : Doc(2).mnuWindow->actions()) count += a->property("qvWindowList").toBool() && !a->isSeparator();
  EXPECT_EQ(count, 2);
}

}  // namespace qv::editor::test

#include <QFontComboBox>

namespace qv::editor::test {

// Every dialog of the editor gives the focus back to the document's text when it closes,
// confirmed or cancelled, even when the frame's focus went elsewhere meanwhile (to the font
// box, where typing then went once after the page dialog).
TEST_F(EditorTest, EveryDialogGivesTheFocusBackToTheDocumentText) {
  Frame();
  frame()->activateWindow();
  QApplication::processEvents();
  const std::string text = Write("insert.txt", "inserted\n");
  const std::string picture = Write("picture.png", PngBytes());
  Type(Tx(1), "focus");
  struct Case {
    const char* name;
    std::function<void()> open;
    // A modal dialog of the editor: closes it with OK (true) or Cancel.
    std::function<void(QDialog&, bool ok)> close;
    // A dialog of the prompt: scripts its answer.
    std::function<void(bool ok)> script;
  };
  // With OK the dialog first finds "focus", so closing after a search is covered. With Cancel it
  // just closes.
  auto findThenClose = [](QDialog& d, bool find) {
    auto& dlg = dynamic_cast<FindReplaceDlg&>(d);
    if (find) {
      dlg.txtFind->setText("focus");
      dlg.cmdFindNext->click();
    }
    dlg.cmdClose->click();
  };
  // Picking the other paper (index 3 when the width is the first paper's, else 0) makes OK visibly
  // change the page width that is checked further down.
  auto pageOrCancel = [&](QDialog& d, bool ok) {
    auto& dlg = dynamic_cast<frmPageDlg&>(d);
    if (ok) {
      dlg.cboPaperSize->setCurrentIndex(Tx(1).PageWidth() == kPaperSizes[0].width ? 3 : 0);  // another paper
      dlg.cboPaperSize_Click();
    }
    (ok ? dlg.btnOK : dlg.btnCancel)->click();
  };
  const Case cases[] = {
      {"Search", [&] { Doc(1).mnuEdit_Search_Click(); }, findThenClose, nullptr},
      {"Replace", [&] { Doc(1).mnuEdit_Replace_Click(); }, findThenClose, nullptr},
      {"Page Setup", [&] { Doc(1).mnuFormat_Document_Click(); }, pageOrCancel, nullptr},
      {"Paragraph", [&] { Doc(1).mnuFormat_Paragraph_Click(); },
       [&](QDialog& d, bool ok) { (ok ? dynamic_cast<ParagraphDlg&>(d).cmdOK : dynamic_cast<ParagraphDlg&>(d).cmdCancel)->click(); },
       nullptr},
      {"Frames", [&] { Doc(1).mnuFormat_Frames_Click(); },
       [&](QDialog& d, bool ok) { (ok ? dynamic_cast<frmFramesDlg&>(d).cmdOK : dynamic_cast<frmFramesDlg&>(d).cmdCancel)->click(); },
       nullptr},
      {"Insert Table",
       [&] {
         Tx(1).SetSelection(Tx(1).document()->characterCount(), 0);  // after any table
         Doc(1).mnuInsert_Table_Click();
       },
       [&](QDialog& d, bool ok) { (ok ? dynamic_cast<frmTableDlg&>(d).btnOK : dynamic_cast<frmTableDlg&>(d).btnCancel)->click(); },
       nullptr},
      {"Table Attributes",
       [&] {
         if (!Tx(1).textCursor().currentTable()) Tx(1).TableInsert(2, 2);
         Doc(1).mnuFormat_Table_Click();
       },
       [&](QDialog& d, bool ok) { (ok ? dynamic_cast<TableAttrDlg&>(d).cmdOK : dynamic_cast<TableAttrDlg&>(d).cmdCancel)->click(); },
       nullptr},
      {"Print Preview", [&] { Doc(1).mnuFile_PrintPreview_Click(); },
       [&](QDialog& d, bool) { dynamic_cast<PrintPreview&>(d).Cancel->click(); }, nullptr},
      {"About", [&] { Doc(1).mnuFile_About_Click(); }, [&](QDialog& d, bool ok) { ok ? d.accept() : d.reject(); }, nullptr},
      {"Font", [&] { Doc(1).mnuFormat_Character_Click(); }, nullptr,
       [&](bool ok) {
         ui::FontChoice f;
         f.family = "DejaVu Sans";
         f.pointSize = 14;
         prompt.Font(ok ? std::optional(f) : std::nullopt);
       }},
      {"Text Colour", [&] { Doc(1).mnuFormat_TColor_Click(); }, nullptr,
       [&](bool ok) { prompt.Color(ok ? std::optional<uint32_t>(0x0000FF) : std::nullopt); }},
      {"Print", [&] { Doc(1).mnuFile_Print_Click(); }, nullptr,
       [&](bool ok) {
         ui::PrintTarget t;
         t.pdfPath = Path("printed.pdf");
         prompt.Print(ok ? std::optional(t) : std::nullopt);
       }},
      {"Insert Text", [&] { Doc(1).mnuInsert_Text_Click(); }, nullptr,
       [&](bool ok) { prompt.File(ok ? std::optional(text) : std::nullopt); }},
      {"Insert Image", [&] { Doc(1).mnuInsert_ImageAtCaretPosition_Click(); }, nullptr,
       [&](bool ok) { prompt.File(ok ? std::optional(picture) : std::nullopt); }},
  };
  QFontComboBox* fontBox = frame()->TXButtonBar1->fontBox;
  for (const Case& c : cases) {
    for (const bool ok : {true, false}) {
      const std::string what = std::string(c.name) + (ok ? " OK" : " Cancel");
      Tx(1).setFocus();
      const int widthBefore = Tx(1).PageWidth();
      // A prompt dialog returns its scripted answer at once, so the focus is moved to the font box
      // beforehand. The editor must bring it back itself.
      if (c.script) {
        c.script(ok);
        fontBox->setFocus();  // the focus somewhere else when the dialog returns
      } else {
        // A modal dialog is shown and events are processed before the focus moves to the font box,
        // so the move really happens while the dialog is up.
        prompt.Modal([&](ui::ModalWindow& w) {
          auto& d = dynamic_cast<QDialog&>(w);
          d.show();
          QApplication::processEvents();
          fontBox->setFocus();
          c.close(d, ok);
          return d.result();
        });
      }
      c.open();
      // The scripted answer or modal handler must have been used up; otherwise the menu never
      // opened its dialog and the focus checks would prove nothing.
      EXPECT_TRUE(prompt.Exhausted()) << what << ": the dialog did not open";
      EXPECT_EQ(frame()->focusWidget(), &Tx(1)) << what;
      // The window system then activates the frame again: the focus is in the text.
      frame()->activateWindow();
      QApplication::processEvents();
      EXPECT_EQ(QApplication::focusWidget(), &Tx(1)) << what;
      if (std::string(c.name) == "Page Setup") {
        // Only Page Setup with OK changes the width, because pageOrCancel chose another paper.
        EXPECT_EQ(Tx(1).PageWidth() != widthBefore, ok) << what;
      }
    }
  }
  // Typing goes into the document, not the font box.
  Tx(1).SetSelection(0, 0);
  QApplication::processEvents();
  const QString font = fontBox->currentText();
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  // Keys go to whatever has the focus, so text landing at the start of the document, with the font
  // box unchanged, shows the focus is in the text.
  QTest::keyClicks(QApplication::focusWidget(), "typed ");
  EXPECT_TRUE(Tx(1).document()->toPlainText().startsWith("typed focus"));
  EXPECT_EQ(fontBox->currentText(), font);
}

}  // namespace qv::editor::test
