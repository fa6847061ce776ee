// Against LibreOffice Writer, the word processor of this platform: it reads what our writer
// writes, and our reader reads what it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <QTextDocument>

#include "editor/richtext/Rtf.h"
#include "editor/richtextqt/RichTextQt.h"
#include "tests/richtext/Samples.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using namespace qv::richtext;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

Document ReadFixture(const char* name) {
  std::string rtf = ReadFile(fs::path(QV_SOURCE_DIR) / "tests/richtext/fixtures" / name);
  EXPECT_FALSE(rtf.empty()) << name;
  RtfReadResult r = ReadRtf(rtf);
  EXPECT_TRUE(r.ok) << name << ": " << r.error;
  return r.document;
}

const Paragraph& ParagraphWith(const Document& d, const std::string& text) {
  for (const Block& b : d.blocks)
    if (auto* p = std::get_if<Paragraph>(&b); p && p->PlainText().find(text) != std::string::npos) return *p;
  static const Paragraph none;
  ADD_FAILURE() << "no paragraph with " << text;
  return none;
}

const TextRun& RunWith(const Paragraph& p, const std::string& text) {
  for (const TextRun& r : p.runs)
    if (r.kind == TextRun::Kind::Text && r.text.find(text) != std::string::npos) return r;
  static const TextRun none;
  ADD_FAILURE() << "no run with " << text;
  return none;
}

const Table& FirstTable(const Document& d) {
  for (const Block& b : d.blocks)
    if (auto* t = std::get_if<Table>(&b)) return *t;
  static const Table none;
  ADD_FAILURE() << "no table";
  return none;
}

std::string CellText(const Table& t, size_t row, size_t cell) {
  if (row >= t.rows.size() || cell >= t.rows[row].cells.size()) return "(none)";
  std::string s;
  for (const Paragraph& p : t.rows[row].cells[cell].paragraphs) s += p.PlainText();
  return s;
}

// Runs LibreOffice in a folder of its own, with its own profile and extension cache (tests
// run in parallel and two instances on one profile collide) and a time limit; the folder is
// removed at the end of the test, passed or failed.
class LibreOffice : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    dir_ = folder_.Path();
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
      GTEST_FAIL() << "LibreOffice (soffice) is missing: scripts/setup.sh installs it "
                      "(Debian package libreoffice-writer)";
  }

  // Converts `inputs` to `to` into `outdir`; a failed start fails the test with its log.
  bool ConvertAll(const std::vector<fs::path>& inputs, const std::string& to, const fs::path& outdir) {
    std::vector<std::string> args = {"--convert-to", to, "--outdir", outdir.string()};
    for (const fs::path& p : inputs) args.push_back(p.string());
    const qv::testing_support::SofficeRun run = qv::testing_support::RunSoffice(dir_, args, {"soffice", 180});
    EXPECT_TRUE(run.Ok()) << run.Describe();
    lastRun_ = run.Describe();
    return run.Ok();
  }

  // The RTF files of a folder, in the order of their names.
  static std::vector<fs::path> RtfFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".rtf") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  // Converts a file; gives the path of the result, or an empty path with the log in a
  // test failure.
  fs::path Convert(const fs::path& input, const std::string& to, const std::string& extension,
                   const std::string& outName) {
    fs::path out = dir_ / outName;
    fs::create_directories(out);
    if (!ConvertAll({input}, to, out)) return {};
    fs::path result = out / (input.stem().string() + "." + extension);
    if (!fs::exists(result)) {
      ADD_FAILURE() << "LibreOffice made no " << result << "\n" << lastRun_;
      return {};
    }
    return result;
  }

  // The words of pages 1 to `count` of a PDF, one blank between them.
  std::vector<std::string> PageTexts(const fs::path& pdf, size_t count) {
    std::vector<std::string> texts;
    for (size_t k = 1; k <= count; ++k) {
      const fs::path txt = dir_ / "page.txt";
      const std::string cmd = "pdftotext -f " + std::to_string(k) + " -l " + std::to_string(k) + " '" +
                              pdf.string() + "' '" + txt.string() + "'";
      if (std::system(cmd.c_str()) != 0) return std::vector<std::string>{"pdftotext failed"};
      std::istringstream words(ReadFile(txt));
      std::string text, word;
      while (words >> word) text += (text.empty() ? "" : " ") + word;
      texts.push_back(text);
    }
    return texts;
  }

  // Writes the document with our writer to `name`.rtf and gives LibreOffice's HTML of it
  // (empty, with a test failure, when it made none).
  std::string HtmlOfOurSave(const Document& d, const std::string& name) {
    const fs::path rtf = dir_ / (name + ".rtf");
    WriteFile(rtf, WriteRtf(d));
    const fs::path html = Convert(rtf, "html", "html", "html");
    return html.empty() ? std::string() : ReadFile(html);
  }

  qv::testing_support::TempFolder folder_{"qv-soffice"};
  fs::path dir_;
  std::string lastRun_;  // how the last start of LibreOffice went, with its log
};

// A report as our writer writes it: formats, alignments, a table, characters beyond ASCII.
Document Report() {
  Document d;
  auto para = [&](Alignment a, std::vector<std::pair<std::string, CharFormat>> runs) {
    Paragraph p;
    p.format.alignment = a;
    for (auto& [text, f] : runs) {
      TextRun r;
      r.text = text;
      r.format = f;
      p.runs.push_back(r);
    }
    return p;
  };
  CharFormat plain, bold, italic;
  bold.bold = true;
  italic.italic = true;
  d.blocks.push_back(para(Alignment::Center, {{"Lease Worksheet", bold}}));
  d.blocks.push_back(para(Alignment::Left, {{"Plain then ", plain}, {"bold words", bold}, {" and ", plain},
                                            {"italic words", italic}}));
  d.blocks.push_back(para(Alignment::Right, {{"Right aligned total", plain}}));
  d.blocks.push_back(para(Alignment::Justify, {{"Caf\xC3\xA9 \xE2\x82\xAC" "5 \xC5\x81\xC3\xB3" "d\xC5\xBA {braces} back\\slash", plain}}));
  Table t;
  const char* cells[2][3] = {{"Term", "Payment", "Due"}, {"36", "$412.50", "$1,000.00"}};
  for (auto& rowText : cells) {
    TableRow row;
    int edge = 0;
    for (const char* text : rowText) {
      TableCell cell;
      edge += 2000;
      cell.rightEdge = edge;
      cell.top = cell.bottom = cell.left = cell.right = BorderLine{BorderStyle::Single, 10, 0, std::nullopt};
      cell.paragraphs.push_back(para(Alignment::Left, {{text, row.cells.empty() ? bold : plain}}));
      row.cells.push_back(cell);
    }
    t.rows.push_back(row);
  }
  d.blocks.push_back(t);
  d.blocks.push_back(para(Alignment::Left, {{"After the table", plain}}));
  Normalize(d);
  return d;
}

}  // namespace

TEST_F(LibreOffice, ReadsOurRtfWithItsTextFormatsAlignmentAndTables) {
  fs::path rtf = dir_ / "report.rtf";
  WriteFile(rtf, WriteRtf(Report()));

  fs::path txt = Convert(rtf, "txt:Text (encoded):UTF8", "txt", "txt");
  ASSERT_FALSE(txt.empty());
  std::string text = ReadFile(txt);
  for (const char* expected : {"Lease Worksheet", "Plain then bold words and italic words", "Right aligned total",
                               "Caf\xC3\xA9 \xE2\x82\xAC" "5 \xC5\x81\xC3\xB3" "d\xC5\xBA {braces} back\\slash",
                               "Term", "$412.50", "$1,000.00", "After the table"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in:\n" << text;

  // Through LibreOffice's own document (odt) and back to RTF, read by our reader.
  fs::path odt = Convert(rtf, "odt", "odt", "odt");
  ASSERT_FALSE(odt.empty());
  fs::path again = Convert(odt, "rtf", "rtf", "again");
  ASSERT_FALSE(again.empty());
  RtfReadResult r = ReadRtf(ReadFile(again));
  ASSERT_TRUE(r.ok) << r.error;
  const Document& d = r.document;
  EXPECT_EQ(ParagraphWith(d, "Lease Worksheet").format.alignment, Alignment::Center);
  EXPECT_TRUE(RunWith(ParagraphWith(d, "Lease Worksheet"), "Lease").format.bold);
  const Paragraph& mixed = ParagraphWith(d, "bold words");
  EXPECT_TRUE(RunWith(mixed, "bold words").format.bold);
  EXPECT_FALSE(RunWith(mixed, "Plain then").format.bold);
  EXPECT_TRUE(RunWith(mixed, "italic words").format.italic);
  EXPECT_FALSE(RunWith(mixed, "italic words").format.bold);
  EXPECT_EQ(ParagraphWith(d, "Right aligned").format.alignment, Alignment::Right);
  EXPECT_EQ(ParagraphWith(d, "braces").format.alignment, Alignment::Justify);
  const Table& t = FirstTable(d);
  ASSERT_EQ(t.rows.size(), 2u);
  ASSERT_EQ(t.rows[0].cells.size(), 3u);
  EXPECT_EQ(CellText(t, 0, 1), "Payment");
  EXPECT_EQ(CellText(t, 1, 2), "$1,000.00");
  EXPECT_NEAR(t.rows[1].cells[2].rightEdge, 6000, 20);  // LibreOffice keeps hundredths of a millimetre
  EXPECT_TRUE(t.rows[0].cells[0].paragraphs[0].runs[0].format.bold);
  EXPECT_EQ(ParagraphWith(d, "After the table").PlainText(), "After the table");
}

TEST(LibreOfficeRtf, FormatsAndAlignment) {
  Document d = ReadFixture("formats.rtf");
  EXPECT_EQ(d.page.width, 11906);  // A4 from its page table and section
  const Paragraph& first = ParagraphWith(d, "Plain");
  EXPECT_EQ(first.PlainText(), "Plain bold italic underlined struck both.");
  struct Case {
    const char* text;
    bool bold, italic, strike;
    Underline underline;
  } cases[] = {
      {"Plain", false, false, false, Underline::None},
      {"bold", true, false, false, Underline::None},
      {"italic", false, true, false, Underline::None},
      {"underlined", false, false, false, Underline::Single},
      {"struck", false, false, true, Underline::None},
      {"both", true, true, false, Underline::None},
  };
  for (const Case& c : cases) {
    const CharFormat& f = RunWith(first, c.text).format;
    EXPECT_EQ(f.bold, c.bold) << c.text;
    EXPECT_EQ(f.italic, c.italic) << c.text;
    EXPECT_EQ(f.strike, c.strike) << c.text;
    EXPECT_EQ(f.underline, c.underline) << c.text;
  }
  EXPECT_EQ(ParagraphWith(d, "Centered").format.alignment, Alignment::Center);
  EXPECT_EQ(ParagraphWith(d, "Right line").format.alignment, Alignment::Right);
  EXPECT_EQ(ParagraphWith(d, "Justified").format.alignment, Alignment::Justify);
  EXPECT_EQ(first.format.alignment, Alignment::Left);
  const Paragraph& colours = ParagraphWith(d, "Red text");
  EXPECT_EQ(RunWith(colours, "Red text").format.color, (Color{255, 0, 0}));
  EXPECT_EQ(RunWith(colours, "yellow").format.background, (Color{255, 255, 0}));
  const Paragraph& fonts = ParagraphWith(d, "Big mono");
  EXPECT_EQ(RunWith(fonts, "Big mono").format.font, "Courier New");
  EXPECT_EQ(RunWith(fonts, "Big mono").format.sizeHalfPoints, 36);
  EXPECT_GT(fonts.runs[2].format.raiseHalfPoints, 0);  // x squared
  EXPECT_EQ(fonts.PlainText(), "Big mono x2 H2O");
  EXPECT_EQ(ParagraphWith(d, "Caf").PlainText(),
            "Caf\xC3\xA9 \xE2\x82\xAC" "5 \xE2\x80\x9Cquoted\xE2\x80\x9D \xC5\x81\xC3\xB3" "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC");
}

TEST(LibreOfficeRtf, Tables) {
  Document d = ReadFixture("table.rtf");
  EXPECT_EQ(d.PlainText(), "Before the table\nTerm\tPayment\tDue\n36\t$412.50\t$1,000.00\n48\t$331.20\t$0.00\nAfter the table");
  const Table& t = FirstTable(d);
  ASSERT_EQ(t.rows.size(), 3u);
  for (const TableRow& row : t.rows) ASSERT_EQ(row.cells.size(), 3u);
  EXPECT_TRUE(t.rows[0].cells[0].paragraphs[0].runs[0].format.bold);
  EXPECT_EQ(t.rows[1].cells[1].paragraphs[0].format.alignment, Alignment::Right);
  EXPECT_TRUE(t.rows[2].cells[2].paragraphs[0].runs[0].format.italic);
  EXPECT_LT(t.rows[0].cells[0].rightEdge, t.rows[0].cells[1].rightEdge);
  EXPECT_TRUE(t.rows[1].cells[0].left.present());  // the grid lines
}

TEST(LibreOfficeRtf, PicturesAndLineBreaks) {
  Document d = ReadFixture("picture.rtf");
  const Paragraph& p = ParagraphWith(d, "Logo");
  ASSERT_EQ(p.runs.size(), 3u);  // the picture once: its copy for old readers is skipped
  ASSERT_EQ(p.runs[1].kind, TextRun::Kind::Picture);
  EXPECT_EQ(p.runs[1].picture.format, PictureFormat::Png);
  EXPECT_EQ(p.runs[1].picture.width, 1440);  // 96 by 48 pixels
  EXPECT_EQ(p.runs[1].picture.height, 720);
  PixelSize px = ImagePixelSize(p.runs[1].picture.data);
  EXPECT_EQ(px.width, 4);
  EXPECT_EQ(px.height, 2);
  EXPECT_EQ(ParagraphWith(d, "Second").PlainText(), "Second paragraph\nwith a line break");
}

// Files as Word, WordPad and Word for Mac write them: LibreOffice reads our save of each
// with the same paragraphs and characters as the file itself (one conversion a folder).
TEST_F(LibreOffice, ReadsOurSaveOfWordProcessorsFilesAsTheFilesThemselves) {
  const std::pair<const char*, const char*> files[] = {
      {"cp1251", "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}"
                 "\\pard\\plain\\f0 \\'d2\\'e0\\'e1\\'eb\\'e8\\'f6\\'ff\\par}"},
      {"charset238", "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset238 Arial CE;}}"
                     "\\pard\\plain{\\f1 \\'c8l\\'e1nek t\\'fddne \\'fb\\'f5}\\par}"},
      {"cp932", "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\pard\\f0 "
                "\\'83\\'6f\\'81\\'5b\\'83\\'57\\'83\\'87\\'83\\'93\\par}"},
      {"mac", "{\\rtf1\\mac\\deff0{\\fonttbl{\\f0 Times;}}\\pard\\plain\\f0 Don\\'d5t \\'d2quoted\\'d3 caf\\'8e\\par}"},
      {"cpg-alone", "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fswiss\\cpg1251 Arial;}}"
                    "\\pard\\plain\\f1 \\'cf\\'f0\\'ee\\'e1\\'e5\\'e3\\par}"},
      {"sjis-raw-trail", "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}"
                         "\\pard\\plain\\f0 \x95\\\x96{\x83}\\par\\pard\\plain\\f0 \x90}x\\par}"},  // 表本マ, 図x
      {"mac-japanese", "{\\rtf1\\mac\\ansicpg10001\\cocoartf1038{\\fonttbl\\f0\\fnil\\fcharset78 HiraKakuProN-W3;"
                       "\\f1\\fswiss\\fcharset77 Helvetica;}\\pard\\f1 Kind: \\f0 \\'8c\\'a9\\'95\\'5c\\f1 \\'8e\\\n"
                       "\\f0 \\'97\\'5c\\\n}"},  // lines ended by a backslash and a line feed, as TextEdit writes them
      {"mac-greek-cyrillic", "{\\rtf1\\mac\\deff0{\\fonttbl{\\f0\\fcharset77 Helvetica;}{\\f1\\fcharset85 Lucida Grande;}"
                             "{\\f2\\fcharset89 Helvetica CY;}}\\pard\\plain\\f1 \\'e1\\'e3\\f2 \\'88\\'e2\\'e0\\'ed\\f0 \\'c6\\par}"},
      {"symbol", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}}"
                 "\\pard\\f1 a\\f0 -D and \\f1 b\\f0 -D \\f1\\'b7\\'b9\\f0\\par}"},
      {"super", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\plain {Service Plan}{\\super \\'ae\\par}"
                "\\pard\\plain Second{\\sub 2}\\par\\pard\\plain Third\\par}"},
      {"utf8-document", "{\\rtf1\\ansi\\ansicpg65001{\\fonttbl{\\f0\\fnil Arial;}}\\f0 caf\\'c3\\'a9 \\'e2\\'82\\'ac5\\par}"},
      {"utf8-font", "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset0\\cpg65001 Arial;}}\\f0 caf\\'c3\\'a9 "
                    "\\'e2\\'82\\'ac5\\par}"},
      {"cp1255", "{\\rtf1\\ansi\\ansicpg1255{\\fonttbl{\\f0 Arial;}}\\f0 \\'f9\\'ec\\'e5\\'ed \\'e1\\'c8\\par}"},
      {"cp1258", "{\\rtf1\\ansi\\ansicpg1258{\\fonttbl{\\f0 Arial;}}\\f0 Xin ch\\'e0o Vi\\'ea\\'f2t\\par}"},
  };
  fs::create_directories(dir_ / "file");
  fs::create_directories(dir_ / "save");
  std::string names;
  for (const auto& [name, rtf] : files) {
    WriteFile(dir_ / "file" / (std::string(name) + ".rtf"), rtf);
    RtfReadResult r = ReadRtf(rtf);
    ASSERT_TRUE(r.ok) << name;
    WriteFile(dir_ / "save" / (std::string(name) + ".rtf"), WriteRtf(r.document));
    names += " '" + (dir_ / "file" / (std::string(name) + ".rtf")).string() + "' '" +
             (dir_ / "save" / (std::string(name) + ".rtf")).string() + "'";
  }
  // Both folders' files have the same names: convert each folder on its own.
  for (const char* folder : {"file", "save"}) {
    ASSERT_TRUE(ConvertAll(RtfFilesIn(dir_ / folder), "txt:Text (encoded):UTF8", dir_ / folder / "txt"));
  }
  for (const auto& [name, rtf] : files) {
    std::string original = ReadFile(dir_ / "file" / "txt" / (std::string(name) + ".txt"));
    std::string saved = ReadFile(dir_ / "save" / "txt" / (std::string(name) + ".txt"));
    EXPECT_FALSE(original.empty()) << name;
    // LibreOffice's text of a Symbol font keeps the font's private characters (U+F0xx); the
    // save has the Unicode characters they show.
    if (std::string_view(name) != "symbol") {
      EXPECT_EQ(saved, original) << name;
    }
  }
  EXPECT_NE(ReadFile(dir_ / "save" / "txt" / "symbol.txt").find("\xCE\xB1-D and \xCE\xB2-D \xE2\x80\xA2\xE2\x89\xA0"),
            std::string::npos);
  EXPECT_NE(ReadFile(dir_ / "save" / "txt" / "super.txt").find("Service Plan\xC2\xAE\nSecond2\nThird"), std::string::npos);
  EXPECT_NE(ReadFile(dir_ / "save" / "txt" / "utf8-font.txt").find("caf\xC3\xA9 \xE2\x82\xAC" "5"), std::string::npos);
  EXPECT_NE(ReadFile(dir_ / "save" / "txt" / "cp1255.txt").find("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"), std::string::npos);
}

// A footnote read from Word's form and saved: LibreOffice shows it as a footnote with its text.
TEST_F(LibreOffice, ShowsTheFootnotesOfOurSave) {
  RtfReadResult r = ReadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\plain Footnote here{\\super\\chftn"
                            "{\\footnote\\pard\\plain{\\super\\chftn} This is a footnote.}} and on.\\par}");
  ASSERT_TRUE(r.ok);
  const std::string text = HtmlOfOurSave(r.document, "note");
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("sdfootnote1anc"), std::string::npos) << text;  // the mark, as a footnote's
  EXPECT_NE(text.find("This is a footnote."), std::string::npos) << text;
  EXPECT_NE(text.find("and on."), std::string::npos) << text;
}

// An endnote (\ftnalt) beside a footnote, opened and saved the editor's way: LibreOffice reads
// the save with the endnote an endnote and the footnote a footnote, as it reads the file.
TEST_F(LibreOffice, ReadsTheEndnotesOfOurSaveAsEndnotes) {
  const std::string rtf = "{\\rtf1\\ansi\nBody text\\chftn{\\footnote\\ftnalt\\pard\\plain{\\up6\\chftn} This note "
                          "belongs at the end.} and{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} This one at "
                          "the foot.}}\\par\n}";
  RtfReadResult r = ReadRtf(rtf);
  ASSERT_TRUE(r.ok);
  QTextDocument shown;
  qt::ToQTextDocument(r.document, shown);
  fs::create_directories(dir_ / "file");
  fs::create_directories(dir_ / "save");
  WriteFile(dir_ / "file" / "notes.rtf", rtf);
  WriteFile(dir_ / "save" / "notes.rtf", qt::ExportRtf(shown));
  // The class of each note LibreOffice finds, with its text.
  auto notes = [&](const fs::path& flat) {
    const std::string xml = ReadFile(flat);
    std::vector<std::string> found;
    const std::regex note("<text:note [^>]*text:note-class=\"([a-z]+)\"[^>]*>([\\s\\S]*?)</text:note>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), note); it != std::sregex_iterator(); ++it) {
      const std::string body = std::regex_replace((*it)[2].str(), std::regex("<[^>]*>"), " ");
      std::istringstream words(body);
      std::string text, word;
      while (words >> word) text += (text.empty() ? "" : " ") + word;
      found.push_back((*it)[1].str() + ": " + text);
    }
    return found;
  };
  const fs::path file = Convert(dir_ / "file" / "notes.rtf", "fodt", "fodt", "fodt-file");
  const fs::path saved = Convert(dir_ / "save" / "notes.rtf", "fodt", "fodt", "fodt-save");
  ASSERT_FALSE(file.empty() || saved.empty());
  const std::vector<std::string> expected = {"endnote: i This note belongs at the end.",
                                             "footnote: 1 This one at the foot."};
  EXPECT_EQ(notes(file), expected);
  EXPECT_EQ(notes(saved), expected);
}

// Text boxes, list labels the file does not spell out, page numbers, fields without a result
// and shape properties, as the editor opens and saves them: LibreOffice reads the save with
// the text, labels and footer it reads in the file itself.
TEST_F(LibreOffice, ReadsOurSaveOfBoxesListsAndPageNumbersAsTheFiles) {
  const std::string fonts = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}}";
  struct File {
    const char* name;
    std::string rtf;
    std::vector<std::string> shown;  // what LibreOffice shows of the save, in order
  } files[] = {
      {"do", fonts + "\\pard Order 12.\\par\\pard {\\*\\do\\dobxcolumn\\dobypara\\dodhgt8192\\dptxbx{\\dptxbxtext"
                     "\\pard Two keys\\par}\\dpx0\\dpy0\\dpxsize3600\\dpysize720}Signed.\\par}",
       {"Order 12.", "Two keys", "Signed."}},
      {"shp", fonts + "\\pard Notes.\\par\\pard {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright4320\\shpbottom864"
                      "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt\\pard Spare wheel\\par}}{\\shprslt{\\*\\do\\dptxbx"
                      "{\\dptxbxtext\\pard Spare wheel\\par}}}}Checked.\\par}",
       {"Notes.", "Spare wheel", "Checked."}},
      {"ls", fonts + "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
                     "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid5}{\\list{\\listlevel\\levelnfc23"
                     "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}\\fi-360\\li720}\\listid6}}"
                     "{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}{\\listoverride\\listid6\\ls2}}"
                     "\\pard Steps:\\par\\pard\\ls1\\fi-360\\li720 Paint\\par\\pard\\ls1\\fi-360\\li720 Papers\\par"
                     "\\pard\\ls2\\fi-360\\li720 Manual\\par\\pard End.\\par}",
       {"Steps:", "1.", "Paint", "2.", "Papers", "\xE2\x80\xA2", "Manual", "End."}},
      {"pn", fonts + "\\pard Before:\\par\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}\\fi-360\\li720 Licence\\par"
                     "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}\\fi-360\\li720 Tank\\par"
                     "\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'B7}}\\fi-360\\li720 Plates\\par\\pard End.\\par}",
       {"Before:", "1.", "Licence", "2.", "Tank", "Plates", "End."}},
      {"chpgn", fonts + "{\\footer\\pard\\qc Folio \\chpgn\\par}\\pard This is page {\\chpgn} of the offer.\\par}",
       {"This is page 1 of the offer."}},
      {"fields", fonts + "\\pard Sheet {\\field{\\*\\fldinst PAGE}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt }}\\par"
                         "\\pard Mark {\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\"}} paid\\par}",
       {"Sheet 1 of 1", "Mark", "paid"}},
      {"sp", fonts + "\\pard Stock 7781{\\shp{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn fLine}{\\sv 0}}} ready\\par}",
       {"Stock 7781 ready"}},
      // Labels of the list's definition, not the file's own \\listtext: the file's \\uc1 skips
      // the tab after its bullet; its dash is a byte of a Shift-JIS font; an override's level
      // replaces the list's "*".
      {"listtext-tab", "{\\rtf1\\ansi{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1"
                       "\\levelfollow0{\\leveltext\\'01\\uc0\\u8226 ;}{\\levelnumbers;}\\fi-360\\li720}\\listid1}}"
                       "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\\pard\\ls1\\li720\\fi-360"
                       "{\\listtext\\tab \\u8226 \\tab}Bullet item\\par\\pard\\ls1\\li720\\fi-360 Second item\\par}",
       {"\xE2\x80\xA2\tBullet item", "\xE2\x80\xA2\tSecond item"}},
      {"listtext-dash", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f3\\fnil\\fcharset128 OpenSymbol;}}{\\*\\listtable{\\list"
                        "\\listtemplateid7{\\listlevel\\levelnfc23\\levelstartat1\\levelfollow0{\\leveltext \\'01\\u8211 ?;}"
                        "{\\levelnumbers;}\\f3\\fi-360\\li720}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7"
                        "\\listoverridecount0\\ls1}}\\pard\\ls1\\li720\\fi-360{\\listtext\\f3 \\'96\\tab}Dash item\\par}",
       {"\xE2\x80\x93", "Dash item"}},
      {"override-level", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f3\\ftech\\fcharset2 Symbol;}}{\\*\\listtable{\\list"
                         "\\listtemplateid5\\listsimple{\\listlevel\\levelnfc23\\levelstartat0{\\leveltext\\'01*;}"
                         "{\\levelnumbers;}}\\listid5}}{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount1"
                         "{\\lfolevel\\listoverrideformat{\\listlevel\\levelnfc23\\levelstartat0\\levelold{\\leveltext"
                         "\\'01\\u-3913 ?;}{\\levelnumbers;}\\f3}}\\ls1}}\\pard\\ls1\\fi-360\\li720 Only item\\par}",
       {"\xE2\x80\xA2", "Only item"}},
  };
  fs::create_directories(dir_ / "save");
  for (const File& f : files) {
    RtfReadResult r = ReadRtf(f.rtf);
    ASSERT_TRUE(r.ok) << f.name;
    QTextDocument shown;
    qt::ToQTextDocument(r.document, shown);
    WriteFile(dir_ / "save" / (std::string(f.name) + ".rtf"), qt::ExportRtf(shown));
  }
  ASSERT_TRUE(ConvertAll(RtfFilesIn(dir_ / "save"), "txt:Text (encoded):UTF8", dir_ / "save" / "txt"));
  for (const File& f : files) {
    const std::string text = ReadFile(dir_ / "save" / "txt" / (std::string(f.name) + ".txt"));
    size_t at = 0;
    for (const std::string& s : f.shown) {
      const size_t found = text.find(s, at);
      EXPECT_NE(found, std::string::npos) << f.name << ": no \"" << s << "\" in order in\n" << text;
      if (found != std::string::npos) at = found + s.size();
    }
    // Nothing of a shape's properties or a field's instruction shows, nor a replacement
    // character or a list's own label the override replaced.
    for (const char* never : {"7781001", "SYMBOL", "PAGE", "{", "\xEF\xBF\xBD", "*"})
      EXPECT_EQ(text.find(never), std::string::npos) << f.name << ": " << never << " in\n" << text;
  }
  // The box's text once; the footer's page number a page number field.
  const std::string shp = ReadFile(dir_ / "save" / "txt" / "shp.txt");
  EXPECT_EQ(shp.find("Spare wheel"), shp.rfind("Spare wheel")) << shp;
  const fs::path flat = Convert(dir_ / "save" / "chpgn.rtf", "fodt", "fodt", "fodt");
  ASSERT_FALSE(flat.empty());
  const std::string xml = ReadFile(flat);
  const size_t footer = xml.find("<style:footer>");
  ASSERT_NE(footer, std::string::npos) << xml;
  const size_t folio = xml.find("Folio ", footer);
  EXPECT_NE(folio, std::string::npos) << xml;
  EXPECT_NE(xml.find("<text:page-number", folio), std::string::npos) << xml;
  EXPECT_LT(xml.find("<text:page-number", folio), xml.find("</style:footer>", footer)) << xml;
}

// Cells merged down and across, saved: LibreOffice reads them merged.
TEST_F(LibreOffice, ReadsTheMergedCellsOfOurSave) {
  RtfReadResult r = ReadRtf(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\trowd\\clvmgf\\cellx3000\\clmgf\\cellx6000\\clmrg\\cellx9000"
      "\\pard\\plain\\intbl Merged\\cell Across\\cell\\cell\\row\\trowd\\clvmrg\\cellx3000\\cellx6000\\cellx9000"
      "\\pard\\plain\\intbl\\cell 2,2\\cell 2,3\\cell\\row\\pard After\\par}");
  ASSERT_TRUE(r.ok);
  const std::string text = HtmlOfOurSave(r.document, "merged");
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("rowspan=\"2\""), std::string::npos) << text;
  EXPECT_NE(text.find("colspan=\"2\""), std::string::npos) << text;
}

// Word's nested tables, read and saved: LibreOffice reads the save with the inner tables as
// tables inside their cells, three levels as in the file, with their text.
TEST_F(LibreOffice, ReadsTheNestedTablesOfOurSave) {
  const std::string text = HtmlOfOurSave(ReadFixture("nested.rtf"), "nested");
  ASSERT_FALSE(text.empty());
  // Each table opens inside a cell of the one before it.
  size_t tables = 0, depth = 0, deepest = 0;
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    if (text.compare(at, 6, "<table") == 0) {
      ++tables;
      deepest = std::max(deepest, ++depth);
    } else if (text.compare(at, 8, "</table>") == 0 && depth > 0) {
      --depth;
    }
  }
  EXPECT_EQ(tables, 3u) << text;
  EXPECT_EQ(deepest, 3u) << text;
  for (const char* word : {"Lenders", "Bank", "Rate", "North", "3.9", "Outer right", "After"})
    EXPECT_NE(text.find(word), std::string::npos) << word;
  EXPECT_LT(text.find("Lenders"), text.find("Bank"));
  EXPECT_LT(text.find("3.9"), text.find("Outer right"));
}

// Deep groups, "\*" in a group, text in a nested row's definition and tables apart by a
// section break, opened in the editor and saved: LibreOffice reads the save with the text it
// reads in the file itself, and as many tables, nested as in the file.
TEST_F(LibreOffice, ReadsOurSaveOfDeepGroupsAndTablesApartAsTheFiles) {
  std::string deep = "{\\rtf1\\ansi Before\\par ";
  for (int k = 0; k < 2714; ++k) deep += k % 3 == 0 ? "{\\b " : "{\\i0 ";
  deep += "Deep text" + std::string(2714, '}') + "\\par After\\par}";
  const std::pair<const char*, std::string> files[] = {
      {"deep", deep},
      {"star", "{\\rtf1\\ansi{\\i0\\*\\cs9 These words vanish}\\par\nThese stay\\par}"},
      {"nestprops", "{\\rtf1\\ansi\n\\trowd\\cellx6000\n\\pard\\intbl\\itap2{\\*\\nesttableprops\\trowd\\cellx3000\n"
                    "Signed by the buyer\\nestcell\\nestrow}\n\\itap1 Outer cell\\cell\\row\n\\pard After\\par}"},
      {"sect", "{\\rtf1\\ansi\n\\trowd\\cellx4000\\pard\\intbl Table one\\cell\\row\n\\pard\\sect\\sectd\\sbknone\n"
               "\\trowd\\cellx2000\\cellx6000\\pard\\intbl Two A\\cell Two B\\cell\\row\n\\pard After\\par}"},
  };
  for (const char* folder : {"file", "save"}) fs::create_directories(dir_ / folder);
  for (const auto& [name, rtf] : files) {
    WriteFile(dir_ / "file" / (std::string(name) + ".rtf"), rtf);
    RtfReadResult r = ReadRtf(rtf);
    ASSERT_TRUE(r.ok) << name << ": " << r.error;
    QTextDocument shown;
    qt::ToQTextDocument(r.document, shown);
    WriteFile(dir_ / "save" / (std::string(name) + ".rtf"), qt::ExportRtf(shown));
  }
  for (const char* folder : {"file", "save"})
    for (const char* to : {"txt:Text (encoded):UTF8", "fodt"})
      ASSERT_TRUE(ConvertAll(RtfFilesIn(dir_ / folder), to, dir_ / folder / "out"));
  // The tables of a flat document in the order they open, each as the depth it opens at.
  auto tables = [](const std::string& xml) {
    std::string shape;
    int depth = 0;
    for (size_t at = xml.find("table:table"); at != std::string::npos; at = xml.find("table:table", at + 1)) {
      const char before = xml[at - 1], after = xml[at + 11];
      if (before == '<' && (after == ' ' || after == '>')) shape += std::to_string(++depth);
      if (before == '/' && after == '>' && xml[at - 2] == '<') --depth;
    }
    return shape;
  };
  const std::map<std::string, std::pair<std::string, std::string>> expected = {
      {"deep", {"Before\nDeep text\nAfter", ""}},
      {"star", {"These words vanish\nThese stay", ""}},
      {"nestprops", {"Signed by the buyer\nOuter cell\nAfter", "12"}},
      {"sect", {"Table one\n\nTwo A\nTwo B\nAfter", "11"}},
  };
  for (const auto& [name, rtf] : files) {
    const std::string original = ReadFile(dir_ / "file" / "out" / (std::string(name) + ".txt"));
    const std::string saved = ReadFile(dir_ / "save" / "out" / (std::string(name) + ".txt"));
    EXPECT_NE(original.find(expected.at(name).first), std::string::npos) << name << ":\n" << original;
    EXPECT_EQ(saved, original) << name;
    const std::string flatOriginal = ReadFile(dir_ / "file" / "out" / (std::string(name) + ".fodt"));
    const std::string flatSaved = ReadFile(dir_ / "save" / "out" / (std::string(name) + ".fodt"));
    EXPECT_EQ(tables(flatOriginal), expected.at(name).second) << name;
    EXPECT_EQ(tables(flatSaved), expected.at(name).second) << name;
  }
}

// Shading and a right tab stop past the margin, through the editor's document and saved:
// LibreOffice shows the backgrounds, and the dot leader and the number on the entry's line.
TEST_F(LibreOffice, ReadsTheShadingAndTabStopsOfOurSave) {
  RtfReadResult r = ReadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                            "\\paperw12240\\margl1800\\margr1800\\pard\\cbpat1{\\chshdng10000\\chcfpat2 Shaded}\\par"
                            "\\pard\\tqr\\tldot\\tx9072 Summary\\tab 2\\par}");
  ASSERT_TRUE(r.ok);
  QTextDocument qdoc;
  qv::richtext::qt::ToQTextDocument(r.document, qdoc);
  const std::string text = HtmlOfOurSave(qv::richtext::qt::FromQTextDocument(qdoc), "shaded");
  ASSERT_FALSE(text.empty());
  const fs::path rtf = dir_ / "shaded.rtf";
  EXPECT_NE(text.find("background: #ff0000"), std::string::npos) << text;
  EXPECT_NE(text.find("background: #0000ff"), std::string::npos) << text;
  fs::path pdf = Convert(rtf, "pdf", "pdf", "pdf");
  ASSERT_FALSE(pdf.empty());
  fs::path txt = dir_ / "shaded.txt";
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
  const std::string shown = ReadFile(txt);
  EXPECT_TRUE(std::regex_search(shown, std::regex("Summary *\\.{20,} *2\\n"))) << shown;
}

// A letter with a header, a footer, page numbers, a merge field and hidden text, as
// LibreOffice writes it, opened and saved the editor's way (through the QTextDocument the
// editor shows): LibreOffice finds each of them in the save.
TEST_F(LibreOffice, FindsTheHeadersFootersAndFieldsOfOurSave) {
  fs::path letter = dir_ / "letter.rtf";
  WriteFile(letter,
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
            "\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1134\\margb1134"
            "{\\header \\pard\\plain Lease header {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"
            "{\\footer \\pard\\plain Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of "
            "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}"
            "\\pard\\plain Dear {\\field{\\*\\fldinst MERGEFIELD CustomerName}{\\fldrslt \\'abCustomerName\\'bb}},\\par"
            "\\pard\\plain {\\v secret} shown\\par}");
  fs::path written = Convert(letter, "rtf", "rtf", "lo");
  ASSERT_FALSE(written.empty());
  RtfReadResult r = ReadRtf(ReadFile(written));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_GE(r.document.headersFooters.size(), 2u);
  QTextDocument shown;
  qt::ToQTextDocument(r.document, shown);
  EXPECT_NE(shown.toPlainText().indexOf(QString::fromUtf8("Dear \xC2\xAB" "CustomerName\xC2\xBB,")), -1)
      << shown.toPlainText().toStdString();
  fs::create_directories(dir_ / "save");
  fs::path saved = dir_ / "save" / "letter.rtf";
  WriteFile(saved, qt::ExportRtf(shown));
  fs::path flat = Convert(saved, "fodt", "fodt", "fodt");
  ASSERT_FALSE(flat.empty());
  const std::string xml = ReadFile(flat);
  for (const char* what : {"<style:header>", "<style:footer>", "Lease header", "<text:page-number",
                           "<text:page-count", "text:column-name=\"CustomerName\"", "text:display=\"none\""})
    EXPECT_NE(xml.find(what), std::string::npos) << what;
  // The page keeps its top margin: LibreOffice's header stands in it as in the file it wrote.
  fs::path original = Convert(written, "fodt", "fodt", "fodt-lo");
  ASSERT_FALSE(original.empty());
  auto topMargin = [](const std::string& x) {
    size_t at = x.find("<style:page-layout-properties");
    if (at == std::string::npos) return std::string("none");
    at = x.find("fo:margin-top=\"", at);
    return at == std::string::npos ? std::string("none") : x.substr(at, x.find('"', at + 15) - at);
  };
  EXPECT_EQ(topMargin(xml), topMargin(ReadFile(original)));
}

// First-page, left and right headers and footers, opened and saved the editor's way: LibreOffice
// shows each page of the save with the header and footer it shows on that page of the file.
TEST_F(LibreOffice, ShowsTheFirstAndLeftPageHeadersOfOurSave) {
  const std::pair<const char*, const char*> files[] = {
      {"facing", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw11906\\paperh16838\\facingp"
                 "\\sectd\\titlepg{\\headerf\\pard Front head\\par}{\\headerl\\pard Verso head\\par}"
                 "{\\headerr\\pard Recto head\\par}{\\footerf\\pard Front foot\\par}{\\footerl\\pard Verso foot\\par}"
                 "{\\footerr\\pard Recto foot\\par}\\pard Sheet one\\par\\page Sheet two\\par\\page Sheet three\\par}"},
      {"title", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw11906\\paperh16838\\sectd\\titlepg"
                "{\\header\\pard Running head\\par}{\\headerf\\pard Letterhead\\par}{\\footerf\\pard Office address\\par}"
                "\\pard Sheet one\\par\\page Sheet two\\par}"},
  };
  const std::map<std::string, std::vector<std::string>> pages = {
      {"facing", {"Front head Sheet one Front foot", "Verso head Sheet two Verso foot", "Recto head Sheet three Recto foot"}},
      {"title", {"Letterhead Sheet one Office address", "Running head Sheet two"}},
  };
  for (const auto& [name, rtf] : files) {
    RtfReadResult r = ReadRtf(rtf);
    ASSERT_TRUE(r.ok) << name;
    QTextDocument shown;
    qt::ToQTextDocument(r.document, shown);
    const fs::path file = dir_ / "file" / (std::string(name) + ".rtf");
    const fs::path saved = dir_ / "save" / (std::string(name) + ".rtf");
    fs::create_directories(file.parent_path());
    fs::create_directories(saved.parent_path());
    WriteFile(file, rtf);
    WriteFile(saved, qt::ExportRtf(shown));
    const fs::path filePdf = Convert(file, "pdf", "pdf", std::string("file-") + name);
    const fs::path savedPdf = Convert(saved, "pdf", "pdf", std::string("save-") + name);
    ASSERT_FALSE(filePdf.empty() || savedPdf.empty()) << name;
    const std::vector<std::string>& expected = pages.at(name);
    EXPECT_EQ(PageTexts(filePdf, expected.size()), expected) << name;
    EXPECT_EQ(PageTexts(savedPdf, expected.size()), expected) << name;
  }
}

// A document as Word 365 writes one: two columns, a first page and facing pages, footers
// holding a table with the page number and the number of pages, its pages made by column
// breaks and a section break (the next section repeating the footers). Opened and saved the
// editor's way, LibreOffice shows the save on as many pages as the file, each with the footer
// it shows on that page of the file.
TEST_F(LibreOffice, ShowsEveryFooterOfOurSaveOfATwoColumnDocument) {
  auto footer = [](const std::string& kind, const std::string& name) {
    const std::string row = "\\trowd\\irow0\\irowband0\\lastrow\\ts11\\trgaph108\\trleft-108\\cellx4567\\cellx9242";
    return "{\\" + kind + "\\ltrpar" + row + "\\pard\\plain\\intbl{\\rtlch\\fcs1\\af0\\ltrch\\fcs0 Westbrook Motors " +
           name + "}\\cell\\pard\\plain\\intbl{Page }{\\field{\\*\\fldinst {\\rtlch\\fcs1\\af0  PAGE   \\\\* MERGEFORMAT }}"
           "{\\fldrslt {\\lang1024\\noproof 1}}}{ of }{\\field{\\*\\fldinst {\\rtlch\\fcs1\\af0  NUMPAGES   \\\\* "
           "MERGEFORMAT }}{\\fldrslt {\\lang1024\\noproof 3}}}\\cell\\pard\\plain\\intbl{" + row + "\\row}"
           "\\pard\\plain\\ltrpar\\s18\\itap0{\\par}}\n";
  };
  const std::string footers = footer("footerl", "left page footer") + footer("footerr", "right page footer") +
                              footer("footerf", "first page footer");
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}\n"
      "{\\*\\generator Microsoft Word 16.0;}\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440"
      "\\facingp\n\\ltrpar\\sectd\\ltrsect\\headery708\\footery708\\cols2\\colsx708\\endnhere\\titlepg\n" +
      footers +
      "\\pard\\plain\\ltrpar\\sa160 {Sheet one.}\\par{\\column }\\pard\\plain\\sa160 {Column two.}\\par{\\column }"
      "\\pard\\plain\\sa160 {Sheet two.}\\sect\\sectd\\ltrsect\\cols2\\colsx708\n" + footers +
      "\\pard\\plain\\sa160 {Sheet three.}\\par}\n";
  RtfReadResult r = ReadRtf(rtf);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.document.headersFooters.size(), 3u);
  QTextDocument shown;
  qt::ToQTextDocument(r.document, shown);
  const fs::path file = dir_ / "file" / "offer.rtf";
  const fs::path saved = dir_ / "save" / "offer.rtf";
  fs::create_directories(file.parent_path());
  fs::create_directories(saved.parent_path());
  WriteFile(file, rtf);
  WriteFile(saved, qt::ExportRtf(shown));
  const fs::path filePdf = Convert(file, "pdf", "pdf", "file-pdf");
  const fs::path savedPdf = Convert(saved, "pdf", "pdf", "save-pdf");
  ASSERT_FALSE(filePdf.empty() || savedPdf.empty());
  const std::vector<std::string> pages = {
      "Sheet one. Westbrook Motors first page footer Column two. Page 1 of 3",
      "Sheet two. Westbrook Motors left page footer Page 2 of 3",
      "Sheet three. Westbrook Motors right page footer Page 3 of 3"};
  auto pageCount = [&](const fs::path& pdf) {
    const fs::path info = dir_ / "info.txt";
    if (std::system(("pdfinfo '" + pdf.string() + "' >'" + info.string() + "'").c_str()) != 0) return std::string("none");
    std::smatch m;
    const std::string text = ReadFile(info);
    return std::regex_search(text, m, std::regex("Pages:\\s+(\\d+)")) ? m[1].str() : std::string("none");
  };
  EXPECT_EQ(pageCount(filePdf), "3");
  EXPECT_EQ(pageCount(savedPdf), "3");
  EXPECT_EQ(PageTexts(filePdf, 3), pages);
  EXPECT_EQ(PageTexts(savedPdf, 3), pages);
  // Each footer of the save is one footer of its page style, with its fields.
  const fs::path flat = Convert(saved, "fodt", "fodt", "save-fodt");
  ASSERT_FALSE(flat.empty());
  const std::string xml = ReadFile(flat);
  const std::string styles = xml.substr(xml.find("<office:master-styles>"));
  for (const char* name : {"left page footer", "right page footer", "first page footer"}) {
    const size_t at = styles.find(std::string("Westbrook Motors ") + name);
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_EQ(styles.find(std::string("Westbrook Motors ") + name, at + 1), std::string::npos) << name;
  }
  size_t numbers = 0, counts = 0;
  for (size_t at = 0; (at = styles.find("<text:page-number", at)) != std::string::npos; ++at) ++numbers;
  for (size_t at = 0; (at = styles.find("<text:page-count", at)) != std::string::npos; ++at) ++counts;
  EXPECT_EQ(numbers, 3u);
  EXPECT_EQ(counts, 3u);
}
