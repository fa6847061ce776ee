/*
 * Builds inputs for the rich-text tests: small images encoded through Qt, and random documents
 * seeded per test case that cover paragraphs, runs, fields, pictures, tables nested up to three
 * levels, headers and footers. DocumentMaker draws every choice from one mt19937, so within one
 * build a seed always gives the same document. Make calls MakeParagraph and MakeTable, which call
 * MakeFormat, MakeText and MakeBorder, and then hands the result to Normalize. Dump writes a
 * document as one line per element, and DumpDifference compares two dumps line by line to name
 * where they part.
 */
#pragma once
// Small pictures and random documents for the rich-text tests.
#include <QBuffer>
#include <QImage>

#include <functional>
#include <random>
#include <string>

#include "editor/richtext/Document.h"

namespace samples {

using namespace qv::richtext;

// Fills a w by h RGB32 image with one colour, saves it in the given Qt format into a QBuffer over
// `bytes`, and returns those encoded bytes. The buffer has to be opened for writing before save
// can write to it.
inline std::string ImageBytes(int w, int h, const char* format, QRgb colour) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, format);
  return bytes.toStdString();
}

inline std::string TinyPng() { return ImageBytes(2, 1, "PNG", qRgb(200, 30, 30)); }
inline std::string TinyJpeg() { return ImageBytes(3, 2, "JPEG", qRgb(30, 30, 200)); }

// Two lowercase digits per byte, high nibble first: byte 0xAB gives "ab", since 0xAB >> 4 is 10
// and 0xAB & 15 is 11. An empty input gives an empty string.
inline std::string Hex(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  for (unsigned char c : bytes) {
    s += kHex[c >> 4];
    s += kHex[c & 15];
  }
  return s;
}

// Random documents covering the whole model, for the round-trip properties.
class DocumentMaker {
 public:
  // The seed fixes the whole sequence of draws. That is why a failing round trip can be reproduced
  // from the seed the test prints.
  explicit DocumentMaker(unsigned seed) : rng_(seed) {}

  // The order of the Pick calls here and in the helpers decides which document each seed yields.
  // Reordering them changes the documents behind every seed.
  Document Make() {
    Document d;
    // The first two values are drawn from 5000 to 20000 and 5000 to 30000. The other four are
    // drawn from 0 to 2000.
    d.page = {Pick(5000, 20000), Pick(5000, 30000), Pick(0, 2000), Pick(0, 2000), Pick(0, 2000),
              Pick(0, 2000)};
    d.defaultFont = Pick(0, 1) ? "Times New Roman" : "Liberation Serif";
    int blocks = Pick(1, 8);
    for (int k = 0; k < blocks; ++k) {
      // A top-level block is a table for one Pick value in five. Top-level paragraphs pass true,
      // so they may carry page or column breaks.
      if (Pick(0, 4) == 0) d.blocks.emplace_back(std::in_place_type<Table>, MakeTable());
      else d.blocks.emplace_back(std::in_place_type<Paragraph>, MakeParagraph(true));
    }
    // Headers and footers appear in 20% of documents. The section extras and the title and facing
    // flags are set only in that case. Kinds are drawn independently, so two entries can share one
    // kind.
    if (Chance(20)) {
      static const char* kinds[] = {"header", "footer", "headerf", "footerl"};
      for (int k = Pick(1, 2); k > 0; --k) {
        HeaderFooter h;
        h.kind = kinds[Pick(0, 3)];
        h.blocks.emplace_back(std::in_place_type<Paragraph>, MakeParagraph(false));
        if (Chance(30)) h.blocks.emplace_back(std::in_place_type<Table>, MakeTable());
        d.headersFooters.push_back(std::move(h));
      }
      d.page.sectionExtraTop = Pick(0, 600);
      d.page.sectionExtraBottom = Pick(0, 600);
      d.titlePage = Chance(50);
      d.facingPages = Chance(50);
    }
    // Normalize brings the built document to the form the reader produces, so the round trip can
    // compare it for equality.
    Normalize(d);
    return d;
  }

  // Both ends are inclusive. Chance(20) is true for 20 of the 100 values 0 to 99.
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Pick(0, 99) < percent; }

  std::optional<Color> MaybeColor(int percent) {
    if (!Chance(percent)) return std::nullopt;
    return Color{uint8_t(Pick(0, 255)), uint8_t(Pick(0, 255)), uint8_t(Pick(0, 255))};
  }

  CharFormat MakeFormat() {
    CharFormat f;
    // Two of the five entries are empty, so about two runs in five name no font. Likewise, 24
    // appears twice among the sizes.
    static const char* fonts[] = {"", "", "Arial", "Courier New", "Liberation Sans"};
    f.font = fonts[Pick(0, 4)];
    static const int sizes[] = {24, 24, 20, 32, 17, 48};
    f.sizeHalfPoints = sizes[Pick(0, 5)];
    f.bold = Chance(30);
    f.italic = Chance(30);
    f.strike = Chance(10);
    // 70% of runs get no underline. The rest get one of the enum values 1 to 6, chosen by casting
    // the number.
    f.underline = Chance(70) ? Underline::None : Underline(Pick(1, 6));
    f.color = MaybeColor(30);
    f.background = MaybeColor(15);
    f.position = Chance(80) ? VerticalPosition::Normal : VerticalPosition(Pick(1, 2));
    f.raiseHalfPoints = Chance(90) ? 0 : Pick(-12, 12);
    return f;
  }

  std::string MakeText() {
    // The pieces hold what the writer must escape or encode: a tab, backslash, braces, a no-break
    // space, multi-byte UTF-8 including a four-byte character, and repeated blanks.
    static const char* pieces[] = {"Lease", " payment ", "$1,234.56", "\t", "caf\xC3\xA9",
                                   " \xE2\x82\xAC" "5", " \xF0\x9F\x98\x80", " back\\slash",
                                   " {braces}", " \xC5\x82\xC3\xB3" "d\xC5\xBA", " \xE6\x97\xA5\xE6\x9C\xAC",
                                   " semi;colon", " non\xC2\xA0" "break", "-", "  two  blanks "};
    std::string s;
    int n = Pick(1, 4);
    // One to four pieces, drawn with repetition and concatenated.
    for (int k = 0; k < n; ++k) s += pieces[Pick(0, int(std::size(pieces)) - 1)];
    return s;
  }

  BorderLine MakeBorder(int percent) {
    BorderLine b;
    // The rest of the time, a default BorderLine is returned unchanged.
    if (!Chance(percent)) return b;
    b.style = BorderStyle(Pick(1, 6));
    b.width = Pick(0, 240);
    b.distance = Pick(0, 240);
    b.color = MaybeColor(30);
    return b;
  }

  Paragraph MakeParagraph(bool allowBreak) {
    Paragraph p;
    ParagraphFormat& f = p.format;
    f.alignment = Alignment(Pick(0, 3));
    if (Chance(40)) f.leftIndent = Pick(0, 3000);
    if (Chance(20)) f.rightIndent = Pick(0, 3000);
    // The lower bound -leftIndent keeps leftIndent + firstLineIndent from going below zero. When
    // leftIndent was not drawn, this bound is the field's initial value.
    if (Chance(30)) f.firstLineIndent = Pick(-f.leftIndent, 1000);
    if (Chance(30)) f.spaceBefore = Pick(0, 600);
    if (Chance(30)) f.spaceAfter = Pick(0, 600);
    if (Chance(20)) {
      f.lineSpacingMultiple = Chance(50);
      // A multiple spacing is 120, 240 or 360. Otherwise the spacing is 200 to 600 with a sign
      // chosen at random.
      f.lineSpacing = f.lineSpacingMultiple ? Pick(1, 3) * 120 : (Chance(50) ? -1 : 1) * Pick(200, 600);
    }
    int tabs = Chance(70) ? 0 : Pick(1, 4);
    for (int k = 0; k < tabs; ++k)
      f.tabs.push_back({Pick(1, 90) * 100, TabKind(Pick(0, 3)), TabLeader(Pick(0, 5))});
    if (Chance(25)) {
      f.borders.top = MakeBorder(70);
      f.borders.bottom = MakeBorder(70);
      f.borders.left = MakeBorder(50);
      f.borders.right = MakeBorder(50);
      f.borders.connected = Chance(30);
      f.borders.tabLines = Chance(30);
    }
    f.pageBreakBefore = allowBreak && Chance(10);
    f.columnBreakBefore = allowBreak && Chance(5);
    f.background = MaybeColor(10);
    int runs = Pick(0, 5);
    for (int k = 0; k < runs; ++k) {
      TextRun r;
      r.format = MakeFormat();
      // Kind 0 gives a line break and kind 1 a picture, one run in ten each; the other eight
      // values give text.
      int kind = Pick(0, 9);
      if (kind == 0) {
        r.kind = TextRun::Kind::LineBreak;
      } else if (kind == 1) {
        r.kind = TextRun::Kind::Picture;
        bool png = Chance(50);
        r.picture.format = png ? PictureFormat::Png : PictureFormat::Jpeg;
        r.picture.data = png ? TinyPng() : TinyJpeg();
        // Picture sizes are multiples of 15, from 15 to 3000.
        r.picture.width = Pick(1, 200) * 15;
        r.picture.height = Pick(1, 200) * 15;
      } else {
        r.text = MakeText();
      }
      p.runs.push_back(std::move(r));
    }
    p.markFormat = MakeFormat();
    if (Chance(10)) {
      TextRun field;
      field.kind = TextRun::Kind::Field;
      field.format = MakeFormat();
      static const char* instructions[] = {"PAGE", "NUMPAGES", "MERGEFIELD Customer \\* MERGEFORMAT", "DATE \\@ \"d.M.yyyy\""};
      field.instruction = instructions[Pick(0, 3)];
      // One field in five has an empty result, which tests the empty fldrslt group.
      field.text = Chance(20) ? std::string() : MakeText();
      // The position runs from 0 to runs.size() inclusive, so the field can also land after the
      // last run.
      p.runs.insert(p.runs.begin() + Pick(0, int(p.runs.size())), std::move(field));
    }
    // The emptiness check keeps Pick from being asked for the range 0 to -1.
    if (Chance(10) && !p.runs.empty()) p.runs[size_t(Pick(0, int(p.runs.size()) - 1))].format.hidden = true;
    return p;
  }

  // A table; at `depth` below 3 a cell may hold a table of its own before one of its
  // paragraphs, as Word's nested tables.
  Table MakeTable(int depth = 1) {
    Table t;
    int rows = Pick(1, 3);
    int cols = Pick(1, 4);
    for (int r = 0; r < rows; ++r) {
      TableRow row;
      // Right edges accumulate from leftEdge, so each cell is 500 to 3000 wide and the edges
      // strictly increase. For example, leftEdge -108 and a first draw of 5 give a first right
      // edge of 392.
      row.leftEdge = Chance(50) ? 0 : -108;
      row.gap = Chance(50) ? 108 : Pick(0, 200);
      row.height = Chance(70) ? 0 : Pick(-1000, 1000);
      row.alignment = Alignment(Pick(0, 2));
      row.header = Chance(20);
      int edge = row.leftEdge;
      for (int c = 0; c < cols; ++c) {
        TableCell cell;
        edge += Pick(5, 30) * 100;
        cell.rightEdge = edge;
        cell.top = MakeBorder(50);
        cell.bottom = MakeBorder(50);
        cell.left = MakeBorder(50);
        cell.right = MakeBorder(50);
        cell.background = MaybeColor(20);
        cell.verticalAlignment = VerticalAlignment(Pick(0, 2));
        int paras = Pick(1, 2);
        for (int k = 0; k < paras; ++k) cell.paragraphs.push_back(MakeParagraph(false));
        // The nested table goes before a paragraph chosen from 0 to paras-1. Tables are nested
        // only while depth is 1 or 2, so the outer table plus nesting give at most three levels.
        if (depth < 3 && Chance(15)) cell.tables.push_back({size_t(Pick(0, paras - 1)), MakeTable(depth + 1)});
        row.cells.push_back(std::move(cell));
      }
      t.rows.push_back(std::move(row));
    }
    return t;
  }

 private:
  std::mt19937 rng_;
};

}  // namespace samples

namespace samples {

// Every field of a document as text, one element a line, so that two documents that differ
// show where in a test's failure message.
inline std::string Dump(const qv::richtext::Document& d) {
  using namespace qv::richtext;
  std::string s;
  // Casting to int prints bools, enums and uint8_t colour parts as numbers rather than characters.
  auto n = [](auto v) { return std::to_string(int(v)); };
  auto color = [&](const std::optional<Color>& c) {
    // A colour prints as "#r,g,b", or "auto" when none is set.
    return c ? "#" + n(c->red) + "," + n(c->green) + "," + n(c->blue) : std::string("auto");
  };
  auto chr = [&](const CharFormat& f) {
    return "font=" + f.font + " size=" + n(f.sizeHalfPoints) + " b=" + n(f.bold) + " i=" + n(f.italic) +
           " s=" + n(f.strike) + " ul=" + n(f.underline) + " color=" + color(f.color) +
           " bg=" + color(f.background) + " pos=" + n(f.position) + " raise=" + n(f.raiseHalfPoints) + " hidden=" + n(f.hidden) + " lang=" + n(f.language);
  };
  auto border = [&](const char* side, const BorderLine& b) {
    return std::string(side) + "=" + n(b.style) + "/" + n(b.width) + "/" + n(b.distance) + "/" + color(b.color);
  };
  auto para = [&](const Paragraph& p, const std::string& indent) {
    const ParagraphFormat& f = p.format;
    s += indent + "para align=" + n(f.alignment) + " li=" + n(f.leftIndent) + " ri=" + n(f.rightIndent) +
         " fi=" + n(f.firstLineIndent) + " sb=" + n(f.spaceBefore) + " sa=" + n(f.spaceAfter) +
         " sl=" + n(f.lineSpacing) + "/" + n(f.lineSpacingMultiple) + " pbb=" + n(f.pageBreakBefore) + " cbb=" + n(f.columnBreakBefore) + " " +
         border("top", f.borders.top) + " " + border("bottom", f.borders.bottom) + " " +
         border("left", f.borders.left) + " " + border("right", f.borders.right) +
         " conn=" + n(f.borders.connected) + " tablines=" + n(f.borders.tabLines) + "\n";
    for (const TabStop& t : f.tabs) s += indent + "  tab " + n(t.position) + " " + n(t.kind) + " " + n(t.leader) + "\n";
    s += indent + "  mark " + chr(p.markFormat) + "\n";
    for (const TextRun& r : p.runs) {
      s += indent + "  run " + n(r.kind) + " [" + r.text + "] " + chr(r.format);
      if (r.kind == TextRun::Kind::Field) s += " field [" + r.instruction + "]";
      if (r.kind == TextRun::Kind::Picture)
        s += " pic " + n(r.picture.format) + " " + n(r.picture.width) + "x" + n(r.picture.height) +
             " bytes=" + n(r.picture.data.size());
      s += "\n";
    }
  };
  // Held in a std::function because the lambda calls itself for nested tables, which a plain auto
  // lambda cannot name.
  std::function<void(const Table&, const std::string&)> table = [&](const Table& t, const std::string& in) {
    s += in + "table\n";
    for (const TableRow& row : t.rows) {
      s += in + "  row left=" + n(row.leftEdge) + " gap=" + n(row.gap) + " h=" + n(row.height) +
           " align=" + n(row.alignment) + " hdr=" + n(row.header) + "\n";
      for (const TableCell& c : row.cells) {
        s += in + "    cell right=" + n(c.rightEdge) + " " + border("top", c.top) + " " + border("bottom", c.bottom) +
             " " + border("left", c.left) + " " + border("right", c.right) + " bg=" + color(c.background) +
             " valign=" + n(c.verticalAlignment) + " merge=" + n(c.mergeAcross) + "/" + n(c.mergeDown) + "\n";
        size_t inner = 0;
        for (size_t k = 0; k < c.paragraphs.size(); ++k) {
          // Tables whose `before` is at most k are printed just ahead of paragraph k. Because
          // `inner` is kept across paragraphs, each table is printed once: one with before 1
          // appears between paragraphs 0 and 1.
          for (; inner < c.tables.size() && c.tables[inner].before <= k; ++inner)
            table(c.tables[inner].table, in + "      ");
          para(c.paragraphs[k], in + "      ");
        }
      }
    }
  };
  s += "page " + n(d.page.width) + "x" + n(d.page.height) + " " + n(d.page.marginLeft) + " " +
       n(d.page.marginRight) + " " + n(d.page.marginTop) + " " + n(d.page.marginBottom) + " font=" + d.defaultFont +
       (d.titlePage ? " titlepg" : "") + (d.facingPages ? " facingp" : "") + "\n";
  for (const Block& b : d.blocks) {
    // A block holds either a Paragraph or a Table; paragraphs are handled here and the rest fall
    // through to the table case.
    if (auto* p = std::get_if<Paragraph>(&b)) {
      para(*p, "");
      continue;
    }
    table(std::get<Table>(b), "");
  }
  return s;
}

}  // namespace samples

namespace samples {
// The first line where the dumps of two documents differ, with its neighbours.
inline std::string DumpDifference(const qv::richtext::Document& a, const qv::richtext::Document& b) {
  auto lines = [](const std::string& s) {
    std::vector<std::string> v;
    size_t start = 0;
    // The string is split on '\n', and the end of the string also closes a line. So "a\nb\n" gives
    // "a", "b" and a final empty line.
    for (size_t i = 0; i <= s.size(); ++i)
      if (i == s.size() || s[i] == '\n') {
        v.push_back(s.substr(start, i - start));
        start = i + 1;
      }
    return v;
  };
  auto la = lines(Dump(a)), lb = lines(Dump(b));
  // Runs to the longer dump, showing "(none)" for the side that has ended. The line number
  // reported is zero-based.
  for (size_t k = 0; k < std::max(la.size(), lb.size()); ++k) {
    std::string x = k < la.size() ? la[k] : "(none)", y = k < lb.size() ? lb[k] : "(none)";
    if (x != y) return "line " + std::to_string(k) + "\n  " + x + "\n  " + y + "\n";
  }
  return "the dumps agree";
}
}  // namespace samples
