// The editor's own ".txm" files and RTF: what is written, what reads back, and the
// messages of damaged files; the merged report of the hand-off.
#include "tests/editor/EditorFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextTable>

#include "editor/EditorDialogs.h"

namespace qv::editor::test {

namespace {

// Reads four bytes at `at` as a little-endian signed 32-bit value, lowest byte first. Each byte
// goes through uint8_t before widening so a byte above 0x7F does not sign-extend into the higher
// bits. Example: bytes 17 00 00 00 give 23. The caller must make sure at + 3 is inside the string.
int32_t Int32At(const std::string& b, size_t at) {
  return int32_t(uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
                 uint32_t(uint8_t(b[at + 3])) << 24);
}

// Does the reverse of Int32At: writes v as four little-endian bytes, so 1440 (0x5A0) becomes A0 05
// 00 00. The tests use it to build ".txm" headers by hand.
std::string Int32(int32_t v) {
  std::string s(4, '\0');
  for (int k = 0; k < 4; ++k) s[size_t(k)] = char((uint32_t(v) >> (8 * k)) & 0xFF);
  return s;
}

// Paragraphs as text, a character other than printable ASCII as <hex>.
std::string Shown(const QStringList& paragraphs) {
  // Printable ASCII 0x20 to 0x7E is copied as it is. Anything else becomes lowercase hex without
  // padding, so U+FFFC shows as "<fffc>" and a tab as "<9>". Comparing these strings gives a
  // readable failure message.
  std::string s;
  for (const QString& p : paragraphs) {
    for (const QChar c : p) {
      if (c.unicode() >= 0x20 && c.unicode() < 0x7F) s += char(c.unicode());
      else s += "<" + QString::number(c.unicode(), 16).toStdString() + ">";
    }
    // Each paragraph ends in "|" so a lost or extra paragraph break changes the string, not just
    // the characters.
    s += "|";
  }
  return s;
}

}  // namespace

// Adds a writer and a checker for one shared report, so each format test can write it, save it,
// load it and compare.
class FormatsTest : public EditorTest {
 protected:
  // A report as a user types it: a bold heading, an italic line, a framed paragraph, a
  // table and a picture, on a page with its own margins.
  void WriteReport(TextControl& tx) {
    QTextCursor c(tx.document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    // Setting the centred format on the empty first block makes the heading paragraph centred
    // before any text is in it.
    c.setBlockFormat(centre);
    c.insertText("Lease Proposal", bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    // The new block and its text get empty formats so the second paragraph inherits neither the
    // centring nor the bold.
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText("for ", QTextCharFormat());
    c.insertText("Pat Customer", italic);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText("Framed terms");
    // The control's own cursor must sit in the "Framed terms" block, because SetFrameStyle and
    // SetFrameLineWidth act on the control's cursor, not on `c`. ExpectReport requires all four
    // sides set and a line width of 40.
    tx.setTextCursor(c);
    tx.SetFrameStyle(1 | 2 | 4 | 8);
    tx.SetFrameLineWidth(40);
    // Takes the cursor back from the control because the frame calls may have changed the
    // control's cursor, so the old `c` may be out of date.
    c = tx.textCursor();
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    // The table goes into a new block so it follows the framed paragraph instead of splitting it.
    QTextTable* t = c.insertTable(2, 2);
    t->cellAt(0, 0).firstCursorPosition().insertText("Price");
    t->cellAt(1, 1).firstCursorPosition().insertText("$24,150.00");
    // Moves past the table so the picture lands after it at the document end.
    c.movePosition(QTextCursor::End);
    InsertPictureAt(PngBytes(), c);
    // The page record is copied, changed and set back as a whole. The four distinct margins let
    // the header test tell each field apart.
    PageSettings page = tx.Page();
    page.PageMarginL = 1000;
    page.PageMarginT = 1100;
    page.PageMarginR = 1200;
    page.PageMarginB = 1300;
    tx.SetPage(page);
  }

  // The report as read back: its text, formats, frame, table, picture and page.
  void ExpectReport(TextControl& tx, bool page = true) {
    QTextDocument* doc = tx.document();
    const QString text = doc->toPlainText();
    // Checks that the three opening paragraphs come first and in order. Lines are joined with "\n"
    // in plain text.
    EXPECT_TRUE(text.startsWith("Lease Proposal\nfor Pat Customer\nFramed terms")) << text.toStdString();
    EXPECT_TRUE(text.contains("Price")) << text.toStdString();
    EXPECT_TRUE(text.contains("$24,150.00"));
    QTextCursor c(doc);
    // A cursor's charFormat is that of the character before it. Position 2 falls inside "Lease
    // Proposal", so it must be bold.
    c.setPosition(2);
    EXPECT_TRUE(c.charFormat().font().bold());
    // Only the horizontal bits are compared, so vertical alignment flags in the block format
    // cannot fail the check.
    EXPECT_EQ(c.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Block 1 is "for Pat Customer". Offset 6 leaves the 'a' of "Pat" before the cursor, past the
    // plain "for ", so it must be italic.
    c.setPosition(doc->findBlockByNumber(1).position() + 6);
    EXPECT_TRUE(c.charFormat().fontItalic());
    const QTextBlock framed = doc->findBlockByNumber(2);
    const ParagraphFrame f = ParagraphFrameOf(framed.blockFormat());
    EXPECT_TRUE(f.left && f.right && f.top && f.bottom);
    EXPECT_EQ(f.lineWidth, 40);
    bool table = false, picture = false;
    // Table cells are blocks of their own, so a block inside a cell has a current table. Pictures
    // are found fragment by fragment through their image format.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      if (QTextCursor(b).currentTable()) table = true;
      for (auto it = b.begin(); !it.atEnd(); ++it) picture = picture || it.fragment().charFormat().isImageFormat();
    }
    EXPECT_TRUE(table);
    EXPECT_TRUE(picture);
    // Callers can turn off the margin checks. Every call shown uses the default, which is on.
    if (page) {
      EXPECT_EQ(tx.PageMarginL(), 1000);
      EXPECT_EQ(tx.PageMarginT(), 1100);
      EXPECT_EQ(tx.PageMarginR(), 1200);
      EXPECT_EQ(tx.PageMarginB(), 1300);
    }
  }
};

// The header is laid out as: version 23 at offset 0, then margins left, top, right and bottom at
// offsets 4 to 16, page height at 20, width at 24, and two zero bytes at 28 and 29. The RTF body
// starts at offset 30.
TEST_F(FormatsTest, ATxmFileHasTheVersionThePageRecordAndTheDocument) {
  Frame();
  WriteReport(Tx(1));
  const std::string path = Path("report.txm");
  ASSERT_TRUE(editor->SaveDocument(path));
  const std::string b = Read(path);
  // The header checks read offsets up to 34, so more than 30 bytes must exist. The substr at 30
  // also needs the body.
  ASSERT_GT(b.size(), 30u);
  EXPECT_EQ(Int32At(b, 0), 23);
  EXPECT_EQ(Int32At(b, 4), 1000);
  EXPECT_EQ(Int32At(b, 8), 1100);
  EXPECT_EQ(Int32At(b, 12), 1200);
  EXPECT_EQ(Int32At(b, 16), 1300);
  EXPECT_EQ(Int32At(b, 20), 15840);  // height before width
  // 12240 twips is 8.50 at 1440 twips per unit, the same figure
  // DialogLengthsConvertInTheEditorsUnit shows.
  EXPECT_EQ(Int32At(b, 24), 12240);
  EXPECT_EQ(b[28], 0);
  EXPECT_EQ(b[29], 0);
  EXPECT_EQ(b.substr(30, 5), "{\\rtf");

  // The format number passed to LoadDocument comes from the path's extension through
  // FormatForOpening.
  frmMDIChild* back = editor->LoadDocument(path, int(FormatForOpening(path)));
  ASSERT_NE(back, nullptr);
  ExpectReport(*back->TXTextControl1);
  EXPECT_EQ(back->TXTextControl1->PageHeight(), 15840);
  // A document that has just been loaded is not marked as changed.
  EXPECT_EQ(editor->State(back->Slot()).Dirty, kFalse);
}

TEST_F(FormatsTest, TheReportReadsBackFromEveryFormat) {
  Frame();
  WriteReport(Tx(1));
  for (const char* name : {"r.rtf", "r.txm"}) {
    const std::string path = Path(name);
    // Saves Doc(1) by name because each load opens a new active window. Closing `back` keeps
    // windows from piling up between formats.
    ASSERT_TRUE(editor->SaveDocumentOf(Doc(1), path)) << name;
    frmMDIChild* back = editor->LoadDocument(path, int(FormatForOpening(path)));
    ASSERT_NE(back, nullptr) << name;
    ExpectReport(*back->TXTextControl1);
    back->CloseWithoutAsking();
  }
  // The frame is written as RTF paragraph borders.
  const std::string rtf = Read(Path("r.rtf"));
  EXPECT_NE(rtf.find("\\brdrt"), std::string::npos);
  EXPECT_NE(rtf.find("\\brdrl"), std::string::npos);
  EXPECT_NE(rtf.find("\\pngblip"), std::string::npos);
  // HTML and text keep the words.
  for (const char* name : {"r.htm", "r.txt"}) {
    const std::string path = Path(name);
    ASSERT_TRUE(editor->SaveDocumentOf(Doc(1), path)) << name;
    frmMDIChild* back = editor->LoadDocument(path, int(FormatForOpening(path)));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->TXTextControl1->document()->toPlainText().contains("Pat Customer")) << name;
  }
}

// Every character of the text survives a save in each format and the next open: a paragraph
// holding U+FFFC (pasted text brings it) keeps the text after it, control characters and
// no-break spaces stay, and so does a U+FEFF that begins the text. A character a format
// cannot hold as it is goes as that format's escape (RTF's "\u", a numeric reference in
// HTML). Plain text has no line break apart from a paragraph's end, so a line break (U+2028)
// is left out there.
TEST_F(FormatsTest, EveryCharacterOfTheTextSurvivesEveryFormat) {
  Frame();
  // Control characters, U+0085, the no-break and zero-width spaces, U+FEFF, U+FFFE, the object
  // character and the line separator are each tried on their own in every format.
  const char16_t characters[] = {0xFFFC, 0x0001, 0x0000, 0x0008, 0x000B, 0x000C, 0x001B, 0x001F, 0x007F,
                                 0x0085, 0x00A0, 0x200B, 0xFEFF, 0xFFFE, 0x2028};
  for (const char16_t ch : characters) {
    for (const char* name : {"t.txm", "t.rtf", "t.htm", "t.txt"}) {
      // Plain text has no line break inside a paragraph, so U+2028 is not tested there.
      if (ch == 0x2028 && std::string(name) == "t.txt") continue;
      SCOPED_TRACE(std::string(name) + " U+" + QString::number(int(ch), 16).toStdString());
      const QString c(QChar{ch});
      // The character is placed at the start of the text, directly after "X", doubled, next to a
      // tab, and at the very end.
      const QStringList paragraphs = {c + "before", "X" + c + " obj and " + c + c + " more text", c + "\tafter" + c};
      frmMDIChild* d = editor->NewDocument();
      QTextCursor cursor(d->TXTextControl1->document());
      cursor.insertText(paragraphs[0]);
      cursor.insertBlock();
      QTextCharFormat bold;
      bold.setFontWeight(QFont::Bold);
      // "X", the character and a space are bold, so a format boundary falls right after the
      // character in the second paragraph.
      cursor.insertText(paragraphs[1].left(3), bold);
      cursor.insertText(paragraphs[1].mid(3), QTextCharFormat());
      cursor.insertBlock();
      cursor.insertText(paragraphs[2]);
      const std::string path = Path(name);
      ASSERT_TRUE(editor->SaveDocument(path));
      // Control characters must be escaped, never written raw. The 30-byte ".txm" header is
      // skipped because it holds zero bytes and margin bytes of its own. Plain text is exempt
      // since it keeps them as they are.
      if (ch < 0x20 || ch == 0x7F) {  // no control character as it is in the file
        const std::string bytes = Read(path).substr(std::string(name) == "t.txm" ? 30 : 0);
        if (std::string(name) != "t.txt") EXPECT_EQ(bytes.find(char(ch)), std::string::npos);
      }
      frmMDIChild* back = editor->LoadDocument(path, int(FormatForOpening(path)));
      ASSERT_NE(back, nullptr);
      QStringList read;
      for (QTextBlock b = back->TXTextControl1->document()->begin(); b.isValid(); b = b.next()) read << b.text();
      // The read paragraphs must match the written ones exactly, block for block.
      EXPECT_EQ(Shown(read), Shown(paragraphs));
      back->CloseWithoutAsking();
      d->CloseWithoutAsking();
    }
  }
}

// A picture beside a U+FFFC that stands for none stays a picture, and the U+FFFC text.
TEST_F(FormatsTest, APictureBesideAPastedObjectCharacterStaysAPicture) {
  Frame();
  QTextCursor c(Tx(1).document());
  // Each inserted picture is itself an object character in the block. So the block holds three
  // U+FFFC, of which only the middle one is the picture.
  c.insertText(QString("a") + QChar(0xFFFC));
  InsertPictureAt(PngBytes(), c);
  c.insertText(QString(QChar(0xFFFC)) + "b");
  for (const char* name : {"p.txm", "p.rtf"}) {
    const std::string path = Path(name);
    ASSERT_TRUE(editor->SaveDocumentOf(Doc(1), path)) << name;
    frmMDIChild* back = editor->LoadDocument(path, int(FormatForOpening(path)));
    ASSERT_NE(back, nullptr);
    const QTextBlock b = back->TXTextControl1->document()->begin();
    EXPECT_EQ(b.text(), QString("a") + QChar(0xFFFC) + QChar(0xFFFC) + QChar(0xFFFC) + "b") << name;
    std::vector<bool> images;
    for (auto it = b.begin(); !it.atEnd(); ++it)
      for (int k = 0; k < it.fragment().length(); ++k) images.push_back(it.fragment().charFormat().isImageFormat());
    EXPECT_EQ(images, (std::vector<bool>{false, false, true, false, false})) << name;
    back->CloseWithoutAsking();
  }
}

TEST_F(FormatsTest, AVersion20FileGetsAnA4PageWithInchMarginsAndSavesAsVersion23) {
  Frame();
  // A version 20 file has only the four version bytes before the RTF, with no page record.
  const std::string path = Write("old.txm", Int32(20) + "{\\rtf1\\ansi Old report\\par}");
  frmMDIChild* d = editor->LoadDocument(path, 3);
  ASSERT_NE(d, nullptr);
  TextControl& tx = *d->TXTextControl1;
  EXPECT_EQ(tx.document()->toPlainText(), "Old report");
  // With no page record, the load gives 11906 by 16837 twips with 1440 on every margin.
  // DialogLengthsConvertInTheEditorsUnit shows these as 21.00 by 29.69 centimetres.
  EXPECT_EQ(tx.PageWidth(), 11906);
  EXPECT_EQ(tx.PageHeight(), 16837);
  for (int32_t m : {tx.PageMarginL(), tx.PageMarginT(), tx.PageMarginR(), tx.PageMarginB()}) EXPECT_EQ(m, 1440);
  // FileSave rewrites the same path in the version 23 layout, with the page height now stored at
  // offset 20.
  ASSERT_TRUE(editor->FileSave());
  const std::string b = Read(path);
  EXPECT_EQ(Int32At(b, 0), 23);
  EXPECT_EQ(Int32At(b, 20), 16837);
  EXPECT_EQ(b.substr(30, 5), "{\\rtf");
}

TEST_F(FormatsTest, DamagedTxmFilesAreRefusedAndLeaveNoWindow) {
  Frame();
  // Version 21 followed by 26 zero bytes fills the header out to 30 bytes, so only the version is
  // wrong.
  const std::string wrong = Write("wrong.txm", Int32(21) + std::string(26, '\0') + "{\\rtf1 x}");
  const std::string missing = Path("missing.txm");
  // A correct version 23 header whose body is not RTF has to fail while loading, not on the
  // header.
  const std::string body = Write("body.txm", Int32(23) + Int32(1440) + Int32(1440) + Int32(1440) + Int32(1440) +
                                                  Int32(15840) + Int32(12240) + std::string(2, '\0') + "not rtf at all");
  const std::pair<std::string, std::string> cases[] = {{wrong, "Wrong file type: " + wrong},
                                                       {missing, "Can't open file: " + missing},
                                                       {body, "Can't load file: " + body}};
  for (const auto& [path, message] : cases) {
    prompt.ClearAsked();
    // Queues OK for the single error message each failed open shows.
    prompt.Answer(ui::Answer::OK);
    editor->FileOpen(path);
    EXPECT_EQ(prompt.MessageTexts(), std::vector<std::string>{message});
    // Lets queued window events run before counting, so a window that a failed load closes is gone
    // by then.
    QApplication::processEvents();
    EXPECT_EQ(OpenWindows(), 1) << path;
  }
  // Slot 2 ends marked deleted, so the failed opens left no live document there.
  EXPECT_EQ(editor->State(2).Deleted, kTrue);
}

TEST_F(FormatsTest, AnUnknownExtensionOpensAsTextAndSavesInTheTxmLayout) {
  Frame();
  const std::string path = Write("notes.dat", "plain notes");
  frmMDIChild* d = editor->LoadDocument(path, int(FormatForOpening(path)));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->TXTextControl1->document()->toPlainText(), "plain notes");
  ASSERT_TRUE(editor->FileSave());
  // A file opened as text and saved keeps its ".dat" name, but the save writes the version 23
  // header.
  EXPECT_EQ(Int32At(Read(path), 0), 23);
}

TEST_F(FormatsTest, AMergedReportOpensInANewWindowAndSavesBackAsRtf) {
  // Frame() is not called here, so the editor starts unloaded and the first report takes window 1.
  const std::string report = Write("Lease.QVR", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Payment {\\b $389.42}\\par}");
  ASSERT_TRUE(editor->OpenReport(report));
  EXPECT_EQ(editor->SlotCount(), 1);  // the editor loaded: window 1 takes the report
  frmMDIChild* d = editor->ActiveDocument();
  ASSERT_NE(d, nullptr);
  // The window caption is the report's full path.
  EXPECT_EQ(d->Caption().toStdString(), report);
  EXPECT_EQ(d->TXTextControl1->document()->toPlainText(), "Payment $389.42");
  EXPECT_EQ(editor->State(1).Dirty, kFalse);
  // The editor open: the next report gets a window of its own.
  ASSERT_TRUE(editor->OpenReport(report));
  EXPECT_EQ(editor->SlotCount(), 2);
  EXPECT_EQ(editor->ActiveDocument(), &Doc(2));
  // Save writes the report back where it came from, still RTF for the word processors.
  Type(Tx(2), "Note: ");
  ASSERT_TRUE(editor->FileSave());
  const std::string saved = Read(report);
  // The saved report starts straight with RTF, with no ".txm" header in front.
  EXPECT_EQ(saved.substr(0, 5), "{\\rtf");
  EXPECT_NE(saved.find("Note: Payment"), std::string::npos);
  // A file that is no RTF says so.
  const std::string bad = Write("Bad.QVR", "not rtf");
  prompt.Answer(ui::Answer::OK);
  EXPECT_FALSE(editor->OpenReport(bad));
  EXPECT_EQ(prompt.MessageTexts().back(), "Can't import file: " + bad);
}

TEST_F(FormatsTest, InsertTextTakesAnRtfFileWithItsFormats) {
  Frame();
  Type(Tx(1), "AB");
  // The following insertion shows the caret sits between A and B.
  Tx(1).SetSelection(1, 0);
  const std::string path = Write("part.rtf", "{\\rtf1\\ansi {\\i slanted}}");
  // Queues the path as the answer to the file prompt that InsertTextFile opens.
  prompt.File(path);
  editor->InsertTextFile();
  EXPECT_EQ(Tx(1).document()->toPlainText(), "AslantedB");
  QTextCursor c(Tx(1).document());
  // The character before position 3 is the 'l' of "slanted", which must keep its italic from the
  // file.
  c.setPosition(3);
  EXPECT_TRUE(c.charFormat().fontItalic());
}

// ---- units, page setup and image dialogs ----

TEST_F(EditorTest, DialogLengthsConvertInTheEditorsUnit) {
  Frame();
  // Unit 1 counts 1440 twips per unit, so "0.5" gives 720 and 12240 shows as "8.50".
  editor->MeasureUnit = 1;
  EXPECT_EQ(editor->DlgString2Twips("1"), 1440);
  EXPECT_EQ(editor->DlgString2Twips("0.5"), 720);
  EXPECT_EQ(editor->Twips2DlgString(12240), "8.50");
  EXPECT_EQ(editor->Twips2DlgString(0), "0.00");
  editor->MeasureUnit = 2;
  // Unit 2 accepts a comma as the decimal sign and takes 2.54 for 1440 twips. 16837 twips works
  // out to 29.6987, shown as "29.69", so the second decimal is cut rather than rounded.
  EXPECT_EQ(editor->DlgString2Twips("2,54"), 1440);
  EXPECT_EQ(editor->Twips2DlgString(11906), "21.00");
  EXPECT_EQ(editor->Twips2DlgString(16837), "29.69");
}

class MetricDialogTest : public EditorTest {
 protected:
  // Set before the fixture starts. The tests of this class expect centimetres in the dialogs.
  MetricDialogTest() { localeCode = 49; }
};

TEST_F(MetricDialogTest, AnA4PageShowsInCentimetresAndOkStoresWhatTheTextSays) {
  Frame();
  editor->PageSettings = Tx(1).Page();
  frmPageDlg dlg(*editor);
  EXPECT_EQ(dlg.windowTitle(), "Page Setup");
  EXPECT_EQ(dlg.txtPaperWidth->text(), "21.00");
  EXPECT_EQ(dlg.txtPaperHeight->text(), "29.69");
  EXPECT_EQ(dlg.cboPaperSize->currentText(), "A4");
  EXPECT_EQ(dlg.lblMeasurement[0]->text(), "cm");
  EXPECT_TRUE(dlg.btnOK->isEnabled());
  dlg.btnOK_Click();
  // OK stores the values converted back from the text "21.00" and "29.69", not the page's 11906
  // and 16837 twips, so they come out slightly different.
  EXPECT_EQ(editor->PageSettings.PageWidth, 11907);
  EXPECT_EQ(editor->PageSettings.PageHeight, 16834);
  EXPECT_EQ(editor->PageSettings.PaperSizeIndex, 0);
  frmPageDlg again(*editor);
  EXPECT_EQ(again.cboPaperSize->currentText(), "A4");
}

TEST_F(EditorTest, ASizeNearAPaperSelectsItAndUserDefinedChangesNothing) {
  Frame();
  editor->PageSettings = Tx(1).Page();
  // A width of 10000 twips matches no paper, so the list shows "User Defined".
  editor->PageSettings.PageWidth = 10000;
  frmPageDlg dlg(*editor);
  EXPECT_EQ(dlg.cboPaperSize->currentText(), "User Defined");
  dlg.txtPaperWidth->setText("8.499");   // 12239 twips
  dlg.txtPaperHeight->setText("11.002");  // 15843 twips
  // Sizes within a few twips of Letter select Letter and rewrite both boxes to its exact size.
  dlg.MatchPaperSize();
  EXPECT_EQ(dlg.cboPaperSize->currentText(), "Letter");
  EXPECT_EQ(dlg.txtPaperWidth->text(), "8.50");
  EXPECT_EQ(dlg.txtPaperHeight->text(), "11.00");
  dlg.txtPaperWidth->setText("7.00");
  // Index 5 leaves the typed width alone. Index 4 fills in the 14.00 height that
  // PageSetupFromTheMenu shows is Legal.
  dlg.cboPaperSize->setCurrentIndex(5);
  dlg.cboPaperSize_Click();
  EXPECT_EQ(dlg.txtPaperWidth->text(), "7.00");
  dlg.cboPaperSize->setCurrentIndex(4);
  dlg.cboPaperSize_Click();
  EXPECT_EQ(dlg.txtPaperHeight->text(), "14.00");
}

TEST_F(EditorTest, InvalidPageEntriesDisableOkWithTheReason) {
  Frame();
  editor->PageSettings = Tx(1).Page();
  frmPageDlg dlg(*editor);
  struct Case {
    QLineEdit* box;
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {dlg.txtLeftMargin, "", "The left margin is not a number."},
      {dlg.txtLeftMargin, "abc", "The left margin is not a number."},
      {dlg.txtLeftMargin, "0", "The left margin must be more than 0 and within the paper width."},
      {dlg.txtTopMargin, "-1", "The top margin must be more than 0 and within the paper height."},
      {dlg.txtPaperWidth, "11.38", "The paper width must be more than 0 and at most 11.38 inch."},
      {dlg.txtPaperWidth, "100000000", "The paper width must be more than 0 and at most 11.38 inch."},
      {dlg.txtPaperHeight, "99999999999", "The paper height must be more than 0 and at most 22.75 inch."},
      {dlg.txtRightMargin, "7.5", "The left and right margins leave no room on the paper."},
      {dlg.txtBottomMargin, "10", "The top and bottom margins leave no room on the paper."},
  };
  // Each case puts a bad value in one box, then restores it. So every case starts from the valid
  // page, and OK comes back with the reason cleared.
  for (const Case& c : cases) {
    const QString before = c.box->text();
    c.box->setText(QString::fromLatin1(c.text));
    EXPECT_FALSE(dlg.btnOK->isEnabled()) << c.text;
    EXPECT_EQ(dlg.lblProblem->text().toStdString(), c.reason) << c.text;
    c.box->setText(before);
    EXPECT_TRUE(dlg.btnOK->isEnabled()) << c.text;
    EXPECT_TRUE(dlg.lblProblem->text().isEmpty());
  }
  // The widest paper is 16383 twips; as a height it is fine.
  dlg.txtPaperWidth->setText("11.37");
  EXPECT_TRUE(dlg.btnOK->isEnabled());
  dlg.txtPaperHeight->setText("11.38");
  EXPECT_TRUE(dlg.btnOK->isEnabled());
  // Cancel after changes leaves the record as it was.
  const PageSettings before = editor->PageSettings;
  // Cancel leaves the record unchanged, even though the boxes were edited.
  dlg.btnCancel_Click();
  EXPECT_EQ(editor->PageSettings, before);
}

TEST_F(EditorTest, PageSetupFromTheMenuChangesTheDocumentsPage) {
  Frame();
  // The handler runs when the dialog opens modally. It picks Legal, sets a half-inch left margin
  // and presses OK.
  prompt.Modal([&](ui::ModalWindow& w) {
    auto& dlg = dynamic_cast<frmPageDlg&>(w);
    dlg.cboPaperSize->setCurrentIndex(4);  // Legal
    dlg.cboPaperSize_Click();
    dlg.txtLeftMargin->setText("0.5");
    dlg.btnOK_Click();
    return 1;
  });
  Doc(1).mnuFormat_Document_Click();
  // Legal's 14-inch height is 20160 twips, and 0.5 inch is 720.
  EXPECT_EQ(Tx(1).PageHeight(), 20160);
  EXPECT_EQ(Tx(1).PageMarginL(), 720);
  EXPECT_EQ(editor->PageSettings.PaperSizeIndex, 4);
}

TEST_F(MetricDialogTest, TheImageDialogShowsDistancesInTheUnitAndWritesThemBack) {
  Frame();
  TextControl& tx = Tx(1);
  QTextCursor c = tx.textCursor();
  InsertPictureAt(PngBytes(), c);
  // Selects the picture just inserted at the start, so the dialog acts on it.
  tx.SetSelection(0, 1);
  editor->DialogTarget = &tx;
  {
    // In the line as a character: no distances.
    frmImageDlg dlg(*editor);
    EXPECT_EQ(dlg.windowTitle(), "Image Attributes");
    // A picture flowing as a character has no distances, so their box is disabled and left empty.
    EXPECT_FALSE(dlg.frmBorders->isEnabled());
    EXPECT_TRUE(dlg.txtLeftBorder->text().isEmpty());
    dlg.chkFastDisplay->setChecked(true);
    dlg.btnOk_Click();
    EXPECT_EQ(tx.ImageDisplayMode(), 1);
    EXPECT_EQ(tx.ObjectDistance(1), 0);
  }
  tx.SetObjectTextflow(1);
  // Once text flows around the picture, its distances apply. 567 twips is about 1.00 cm.
  tx.SetObjectDistance(1, 567);
  {
    frmImageDlg dlg(*editor);
    EXPECT_TRUE(dlg.frmBorders->isEnabled());
    EXPECT_EQ(dlg.txtLeftBorder->text(), "1.00");
    EXPECT_EQ(dlg.lblMeasurement[0]->text(), "cm");
    EXPECT_TRUE(dlg.chkFastDisplay->isChecked());
    dlg.txtTopBorder->setText("");
    dlg.txtBottomBorder->setText("0,5");
    dlg.chkSaveAsData->setChecked(true);
    dlg.btnOk_Click();
  }
  // Left keeps 567. The emptied top box gives 0, and "0,5" cm rounds to 284 twips for the bottom.
  EXPECT_EQ(tx.ObjectDistance(1), 567);
  EXPECT_EQ(tx.ObjectDistance(2), 0);
  EXPECT_EQ(tx.ObjectDistance(4), 284);
  EXPECT_EQ(tx.ImageSaveMode(), 1);
  {
    frmImageDlg dlg(*editor);
    dlg.txtLeftBorder->setText("9");
    // Cancel writes nothing back, so the 9 typed into the left box is lost.
    dlg.btnCancel_Click();
  }
  EXPECT_EQ(tx.ObjectDistance(1), 567);
}


// Large tables open whole, through "Open" and through the report hand-off: the shown
// document is built and laid out once, not once per cell.
TEST_F(FormatsTest, LargeTablesOpenWithEveryCell) {
  struct Shape {
    int rows, columns;
  };
  for (const Shape shape : {Shape{64, 32}, Shape{1000, 8}}) {
    std::string rtf = "{\\rtf1\\ansi ";
    for (int r = 0; r < shape.rows; ++r) {
      rtf += "\\trowd";
      // Each row declares its cell right edges 300 twips apart. Each cell holds r*100+c, so the
      // last cell proves the whole table arrived.
      for (int c = 1; c <= shape.columns; ++c) rtf += "\\cellx" + std::to_string(c * 300);
      for (int c = 0; c < shape.columns; ++c) rtf += "\\pard\\intbl " + std::to_string(r * 100 + c) + "\\cell";
      rtf += "\\row\n";
    }
    rtf += "}";
    const std::string path = Write("big.rtf", rtf);
    for (const bool handOff : {false, true}) {
      TextControl* tx = nullptr;
      if (handOff) {
        ASSERT_TRUE(editor->OpenReport(path));
        tx = editor->ActiveText();
      } else {
        frmMDIChild* d = editor->LoadDocument(path, int(FormatForOpening(path)));
        ASSERT_NE(d, nullptr);
        tx = d->TXTextControl1;
      }
      ASSERT_NE(tx, nullptr);
      // The table starts at the second block, after the document's first block.
      QTextTable* table = QTextCursor(tx->document()->begin().next()).currentTable();
      ASSERT_NE(table, nullptr) << shape.rows << "x" << shape.columns;
      EXPECT_EQ(table->rows(), shape.rows);
      EXPECT_EQ(table->columns(), shape.columns);
      const int r = shape.rows - 1, c = shape.columns - 1;
      EXPECT_EQ(table->cellAt(r, c).firstCursorPosition().block().text(), QString::number(r * 100 + c));
      // Opening a document leaves nothing to undo.
      EXPECT_EQ(tx->document()->availableUndoSteps(), 0);
      EXPECT_GT(tx->document()->documentLayout()->documentSize().height(), 0);
      // Closes each opened document so the next pass starts with a fresh window.
      editor->ActiveDocument()->CloseWithoutAsking();
    }
  }
}

}  // namespace qv::editor::test
