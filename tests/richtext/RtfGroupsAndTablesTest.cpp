// The RTF reader's groups (deep nesting, "\*") and where its tables begin and end, on the
// forms mail programs and word processors write; and that the editor's save keeps them.
#include <gtest/gtest.h>

#include <QTextDocument>

#include <string>

#include "editor/richtext/Rtf.h"
#include "editor/richtextqt/RichTextQt.h"

using namespace qv::richtext;

namespace {

RtfReadResult ReadBody(const std::string& body, const RtfLimits& limits = {}) {
  return ReadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}" + body + "}", limits);
}

Document Read(const std::string& body) {
  RtfReadResult r = ReadBody(body);
  EXPECT_TRUE(r.ok) << r.error;
  return r.document;
}

size_t TableCount(const Document& d) {
  size_t n = 0;
  for (const Block& b : d.blocks) n += std::holds_alternative<Table>(b) ? 1 : 0;
  return n;
}

// The editor's save: the document shown through Qt and written back as RTF, read again.
Document ThroughTheEditor(const Document& d) {
  QTextDocument shown;
  qt::ToQTextDocument(d, shown);
  RtfReadResult r = ReadRtf(qt::ExportRtf(shown));
  EXPECT_TRUE(r.ok) << r.error;
  return r.document;
}

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t k = 0; k < n; ++k) out += s;
  return out;
}

// The run that holds a word.
const TextRun* RunWith(const Document& d, const std::string& word) {
  for (const Block& b : d.blocks)
    if (auto* p = std::get_if<Paragraph>(&b))
      for (const TextRun& r : p->runs)
        if (r.text.find(word) != std::string::npos) return &r;
  ADD_FAILURE() << "no run with \"" << word << "\"";
  return nullptr;
}

}  // namespace

// Outlook's RTF of an HTML mail nests groups thousands deep, most of them changing nothing.
// Each group's format is the one around it with its own changes, and comes back when it
// closes, however many groups share it.
TEST(RtfGroups, DeepGroupsAreReadWithTheirFormats) {
  // 2,714 groups: each third makes the text bold or not bold again, the others change nothing;
  // a word at three depths on the way in, and one at two of them on the way out.
  const int depth = 2714;
  std::string body = "\\pard Before\\par ";
  for (int k = 1; k <= depth; ++k) {
    body += k % 3 == 0 ? (k % 2 == 0 ? "{\\b0 " : "{\\b ") : "{\\i0 ";
    if (k == 1000 || k == 2000 || k == depth) body += "In" + std::to_string(k) + " ";
  }
  for (int k = depth; k >= 1; --k) {
    if (k == 1000 || k == 2000) body += "Out" + std::to_string(k) + " ";
    body += "}";
  }
  body += "\\par\\pard After\\par";
  RtfReadResult r = ReadBody(body);
  ASSERT_TRUE(r.ok) << r.error;
  // Group k is bold when its last bold-changing group (the largest multiple of 3 <= k) is odd.
  auto bold = [](int k) { return k >= 3 && (k / 3 * 3) % 2 == 1; };
  for (int k : {1000, 2000, depth}) {
    const TextRun* in = RunWith(r.document, "In" + std::to_string(k));
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->format.bold, bold(k)) << k;
  }
  for (int k : {1000, 2000}) {
    const TextRun* out = RunWith(r.document, "Out" + std::to_string(k));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->format.bold, bold(k)) << k;
  }
  EXPECT_EQ(r.document.PlainText(), "Before\nIn1000 In2000 In2714 Out2000 Out1000 \nAfter");
  EXPECT_FALSE(RunWith(r.document, "After")->format.bold);
}

// The limit counts the groups open, the document's own included; past it the text is
// refused, however it is nested: a million opening braces (all alike, or each group
// different) are refused as the first group past the limit opens.
TEST(RtfGroups, NestingPastTheLimitIsRefused) {
  RtfLimits ten;
  ten.maxDepth = 10;
  EXPECT_TRUE(ReadBody(Repeat("{\\b ", 9) + "x" + std::string(9, '}'), ten).ok);
  RtfReadResult over = ReadBody(Repeat("{\\b ", 10) + "x" + std::string(10, '}'), ten);
  EXPECT_FALSE(over.ok);
  EXPECT_EQ(over.error, "The document is nested too deeply.");
  EXPECT_TRUE(over.document.blocks.empty());

  const RtfLimits defaults;
  EXPECT_GE(defaults.maxDepth, 100000);  // far above the few thousand of mail programs
  const RtfReadResult deepest = ReadBody(std::string(size_t(defaults.maxDepth) - 1, '{') + "Deepest" +
                                         std::string(size_t(defaults.maxDepth) - 1, '}') + "\\par");
  ASSERT_TRUE(deepest.ok) << deepest.error;
  EXPECT_EQ(deepest.document.PlainText(), "Deepest");
  for (const std::string& million : {std::string(1000000, '{'), "{{" + Repeat("{\\b{\\b0", 500000)}) {
    const RtfReadResult r = ReadRtf("{\\rtf1 " + million + "x" + std::string(million.size(), '}') + "}");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "The document is nested too deeply.");
  }
}

// "\*" makes the control word after it a destination only where it opens a group: there an
// unknown destination is skipped whole; elsewhere only the unknown word is skipped.
TEST(RtfGroups, StarMarksADestinationOnlyAtTheStartOfAGroup) {
  struct Case {
    const char* body;
    const char* text;
  } cases[] = {
      {"{\\i0\\*\\cs9 These words vanish}\\par These stay\\par", "These words vanish\nThese stay"},
      {"{\\b\\*\\unknownword kept} too\\par", "kept too"},
      {"\\pard\\*\\unknownword Top level\\par", "Top level"},
      {"{\\i0\\*\\'41\\unknownword B}\\par", "AB"},
      {"{\\*\\cs9 skipped}{\\*\\unknown{\\b nested} skipped} shown\\par", " shown"},
      {"{\\*\n\\unknown skipped} shown\\par", " shown"},
      {"{\\*\\generator Writer;}{\\*\\bkmkstart here}Mark\\par", "Mark"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.body).PlainText(), c.text) << c.body;
  // The word skipped alone changes nothing around it.
  const Document d = Read("{\\b\\*\\cs9 Bold}\\par");
  ASSERT_NE(RunWith(d, "Bold"), nullptr);
  EXPECT_TRUE(RunWith(d, "Bold")->format.bold);
}

// A nested row's definition (\*\nesttableprops) that holds the text of the row's cell: the
// text is the inner cell's, before the outer cell's own paragraph, and stays there through a
// save.
TEST(RtfTables, TextInsideANestedRowsDefinitionIsItsCells) {
  const Document d = Read(
      "\\trowd\\cellx6000\n\\pard\\intbl\\itap2{\\*\\nesttableprops\\trowd\\cellx3000\n"
      "Signed by the buyer\\nestcell\\nestrow}\n\\itap1 Outer cell\\cell\\row\n\\pard After\\par");
  ASSERT_EQ(d.blocks.size(), 2u);
  ASSERT_TRUE(std::holds_alternative<Table>(d.blocks[0]));
  const TableCell& outer = std::get<Table>(d.blocks[0]).rows.at(0).cells.at(0);
  ASSERT_EQ(outer.paragraphs.size(), 1u);
  EXPECT_EQ(outer.paragraphs[0].PlainText(), "Outer cell");
  ASSERT_EQ(outer.tables.size(), 1u);
  EXPECT_EQ(outer.tables[0].before, 0u);
  const TableRow& inner = outer.tables[0].table.rows.at(0);
  ASSERT_EQ(inner.cells.size(), 1u);
  EXPECT_EQ(inner.cells[0].rightEdge, 3000);
  ASSERT_EQ(inner.cells[0].paragraphs.size(), 1u);
  EXPECT_EQ(inner.cells[0].paragraphs[0].PlainText(), "Signed by the buyer");
  EXPECT_EQ(std::get<Paragraph>(d.blocks[1]).PlainText(), "After");
  EXPECT_EQ(ReadRtf(WriteRtf(d)).document, d);
  EXPECT_EQ(ThroughTheEditor(d), d);
}

// A section or page break between two tables keeps them two tables: the break is a
// paragraph of its own between them (as in Word), in the document, in its save and through
// the editor. Between paragraphs a section break adds none.
TEST(RtfTables, ASectionBreakBetweenTablesKeepsThemApart) {
  const std::string one = "\\trowd\\cellx4000\\pard\\intbl Table one\\cell\\row\n";
  const std::string two = "\\trowd\\cellx2000\\cellx6000\\pard\\intbl Two A\\cell Two B\\cell\\row\n";
  struct Case {
    const char* name;
    std::string body;
    std::string text;
  } cases[] = {
      {"after \\pard", one + "\\pard\\sect\\sectd\\sbknone\n" + two + "\\pard After\\par",
       "Table one\n\nTwo A\tTwo B\nAfter"},
      {"right after the row", one + "\\sect\\sectd\\sbknone\n" + two + "\\pard After\\par",
       "Table one\n\nTwo A\tTwo B\nAfter"},
      {"a page break", one + "\\pard\\page\n" + two + "\\pard After\\par", "Table one\n\nTwo A\tTwo B\nAfter"},
      {"a section break before text", one + "\\pard\\sect\\sectd\\pard After\\par", "Table one\n\nAfter"},
  };
  for (const Case& c : cases) {
    const Document d = Read(c.body);
    EXPECT_EQ(d.PlainText(), c.text) << c.name;
    EXPECT_EQ(TableCount(d), c.name == std::string("a section break before text") ? 1u : 2u) << c.name;
    EXPECT_EQ(ReadRtf(WriteRtf(d)).document, d) << c.name;
    EXPECT_EQ(ThroughTheEditor(d), d) << c.name;
  }
  // A section break between paragraphs (after a nested table too), or inside a cell's text,
  // ends only its paragraph.
  EXPECT_EQ(Read("\\pard A\\par\\sect\\sectd\\pard B\\par").blocks.size(), 2u);
  EXPECT_EQ(Read("\\trowd\\cellx4000\\pard\\intbl\\itap2 In\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000"
                 "\\nestrow}\\pard\\intbl\\itap1 Out\\cell\\row\\pard A\\par\\sect\\pard B\\par")
                .blocks.size(),
            3u);
  EXPECT_EQ(Read("\\trowd\\cellx4000\\pard\\intbl A\\sect B\\cell\\row").PlainText(), "A B");

  // 32 tables, each after a section break, read back as 32 from the editor's save.
  std::string body;
  for (int k = 1; k <= 32; ++k)
    body += "\\trowd\\cellx" + std::to_string(1000 + k * 100) + "\\pard\\intbl T" + std::to_string(k) +
            "\\cell\\row\\pard\\sect\\sectd\\sbknone\n";
  const Document many = Read(body + "\\pard After\\par");
  EXPECT_EQ(TableCount(many), 32u);
  EXPECT_EQ(TableCount(ThroughTheEditor(many)), 32u);
  EXPECT_EQ(ThroughTheEditor(many), many);
}
