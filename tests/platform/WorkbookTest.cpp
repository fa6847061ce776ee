// The workbook data layer: cells, rows, selection text, copy and paste, check boxes, sum
// cells and the workbook file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/files/AtomicFile.h"
#include "platform/grid/Workbook.h"

namespace fs = std::filesystem;
using qv::grid::Cell;
using qv::grid::CellFont;
using qv::grid::Sheet;
using qv::grid::Workbook;

namespace {

// TempDir gives each test its own new folder under the system temporary folder, so file names such
// as deal.QVX never meet between tests, and it removes the folder with everything in it when the
// object goes out of scope.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "qv-wb-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place in the buffer it is given, so the template has
    // to be a modifiable std::string whose data() is passed, not a literal.
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // The error_code overload of remove_all keeps a failed cleanup from throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (fs::path(path_) / name).string(); }
  // Lists only the entries directly in the folder, as bare file names, so a test can see whether a
  // temporary file was left beside the one it wrote.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
    return out;
  }

 private:
  std::string path_;
};

std::string ReadText(const std::string& path) {
  std::string s;
  // ReadWholeFile is given 1 << 30 bytes, one GiB, as its limit; a failed read becomes a test
  // failure, and the returned text is whatever the string holds then.
  EXPECT_TRUE(qv::files::ReadWholeFile(path, s, std::uint64_t(1) << 30));
  return s;
}

void WriteText(const std::string& path, const std::string& text) {
  // Binary mode writes the content byte for byte, so CR LF pairs and bytes that are not UTF-8
  // reach the file unchanged, as the bad-file and limit cases need.
  std::ofstream(path, std::ios::binary) << text;
}

uint64_t Bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// A workbook that uses every kind of content the file keeps.
Workbook RichWorkbook() {
  Workbook wb;
  // Sheets are counted from 1: the three names go to sheets 1, 2 and 3.
  wb.SetNumSheets(3);
  wb.SetSheetName(1, "Worksht");
  wb.SetSheetName(2, "Options");
  wb.SetSheetName(3, "StartUps");
  Sheet& s = wb.SheetAt(1);
  s.SetColText(1, "Vehicle");
  // A CR LF inside a heading and inside a cell text checks that line ends pass through the file
  // unchanged.
  s.SetColText(3, "Cap\r\nCost");
  s.SetTextRC(1, 1, "Sedan \xC3\xA9 \"LX\"");
  s.SetTextRC(1, 2, "line one\r\nline two");
  // The values cover non-terminating binary fractions, the very small, the very large and 5e-324,
  // the smallest positive double; they fill row 2, columns 3 through 10.
  const double numbers[] = {0.1, 1.0 / 3.0, -1e-300, 1e300, 123456789.125, 2.5e-7, -42, 5e-324};
  int col = 3;
  for (double v : numbers) s.SetNumberRC(2, col++, v);
  CellFont f;
  f.bold = true;
  f.italic = true;
  f.name = "MS Sans Serif";
  f.size = 8;
  f.color = 0x0000FF;
  s.SetFontRC(1, 1, f);
  CellFont onlyBold;
  onlyBold.bold = true;
  // A cell with a font and no content must still be kept and written.
  s.SetFontRC(4, 2, onlyBold);  // a formatted empty cell
  // Row 7 lies past the last used row 4, so the row count has to be kept apart from the cells to
  // survive the file.
  s.SetMaxRow(7);
  s.SetHeaderHeight(450);
  s.SetMaxCol(12);
  Sheet& st = wb.SheetAt(3);
  // The arguments are id, row, column and name: the reads later find id 4 by CheckBoxAt(5, 4) and
  // its name through CheckBoxes().at(4).
  st.AddCheckBox(4, 5, 4, "Check4");
  st.AddCheckBox(7, 8, 4);
  // Only box 7 is set, so the read must give 1 for it and 0 for box 4.
  st.SetObjValue(7, 1);
  st.SetNumberRC(1, 1, 10);
  st.SetNumberRC(2, 1, 32.5);
  // Makes row 3, column 1 the sum of rows 1 to 2 of column 1: 10 + 32.5 = 42.5, the value the file
  // test reads back.
  st.SetSumFormula(3, 1, 1, 1, 2, 1);
  wb.SetBookText("LastCustomer", "17");
  return wb;
}

// The "cells" member of a sheet with n sum cells in column 1, each over all of column 2.
std::string ManySums(int n) {
  // For n = 2 this gives "cells": [[1, 1, {"sum": [1, 2, 1000000, 2]}],[2, 1, {"sum": [1, 2,
  // 1000000, 2]}]].
  std::string cells = R"("cells": [)";
  for (int r = 1; r <= n; ++r)
    cells += (r > 1 ? "," : "") + ("[" + std::to_string(r) + R"(, 1, {"sum": [1, 2, 1000000, 2]}])");
  return cells + "]";
}

// n texts "a", "a", ... as the elements of a list.
std::string ManyTexts(int n) {
  std::string texts;
  // For n = 3 this gives "a", "a", "a", with no brackets: the caller puts it inside a list.
  for (int i = 0; i < n; ++i) texts += i ? R"(, "a")" : R"("a")";
  return texts;
}

// Writes the workbook to its file text, reads that back, and checks that the reader took
// it and that nothing was lost or changed on the way.
void ExpectReadsBackTheSame(const Workbook& wb) {
  // Three checks in a row: the reader accepts the text, the content is equal, and writing the
  // read-back workbook gives the same text again byte for byte.
  const std::string text = wb.ToJson();
  Workbook back;
  std::string why;
  // ASSERT so a refused read stops here instead of going on to compare an empty workbook; the
  // reason and the whole text are printed.
  ASSERT_TRUE(back.FromJson(text, why)) << why << "\n" << text;
  EXPECT_TRUE(back.SameContent(wb)) << text;
  // Equal text as well as equal content makes a read-back that writes differently fail too.
  EXPECT_EQ(back.ToJson(), text);
}

}  // namespace

TEST(WorkbookFile, WriteThenReadGivesTheSameWorkbook) {
  TempDir dir;
  std::string path = dir.File("deal.QVX");
  Workbook wb = RichWorkbook();
  std::string error;
  ASSERT_TRUE(wb.Write(path, error)) << error;

  Workbook back;
  // A cell set before the read must not outlive it: SameContent below shows that Read replaces the
  // whole workbook rather than merging into it.
  back.SetTextRC(9, 9, "replaced by the read");
  ASSERT_TRUE(back.Read(path, error)) << error;
  EXPECT_TRUE(back.SameContent(wb));
  ASSERT_EQ(back.NumSheets(), 3);
  EXPECT_EQ(back.SheetName(2), "Options");
  const Sheet& s = back.SheetAt(1);
  EXPECT_EQ(s.TextRC(1, 1), "Sedan \xC3\xA9 \"LX\"");
  EXPECT_EQ(s.TextRC(1, 2), "line one\r\nline two");
  EXPECT_EQ(s.ColText(3), "Cap\r\nCost");
  // A heading that was never set reads back as an empty text.
  EXPECT_EQ(s.ColText(2), "");
  EXPECT_EQ(s.MaxRow(), 7);
  EXPECT_EQ(s.HeaderHeight(), 450);
  EXPECT_EQ(s.MaxCol(), 12);
  // The same list as in RichWorkbook; each value must come back as a number cell with identical
  // bits, not merely a close value.
  const double numbers[] = {0.1, 1.0 / 3.0, -1e-300, 1e300, 123456789.125, 2.5e-7, -42, 5e-324};
  int col = 3;
  for (double v : numbers) {
    EXPECT_TRUE(s.IsNumber(2, col));
    EXPECT_EQ(Bits(s.NumberRC(2, col++)), Bits(v)) << v;
  }
  CellFont f = s.FontRC(1, 1);
  EXPECT_TRUE(f.bold && f.italic);
  EXPECT_EQ(f.name, "MS Sans Serif");
  EXPECT_EQ(f.size, 8);
  EXPECT_EQ(f.color, 0x0000FFu);
  EXPECT_TRUE(s.FontRC(4, 2).bold);
  // The bold font of the empty cell 4,2 came through the file while the cell stayed empty.
  EXPECT_TRUE(s.IsEmpty(4, 2));
  const Sheet& st = back.SheetAt(3);
  EXPECT_EQ(st.ObjValue(7), 1);
  // Box 4 was never set, so its value reads 0.
  EXPECT_EQ(st.ObjValue(4), 0);
  EXPECT_EQ(st.CheckBoxAt(5, 4), 4);
  EXPECT_EQ(st.CheckBoxes().at(4).name, "Check4");
  EXPECT_EQ(back.BookText("LastCustomer"), "17");
  // The sum cell is still a formula: it follows a change of its rows.
  EXPECT_EQ(st.NumberRC(3, 1), 42.5);
  // Row 1 at 20 gives 20 + 32.5 = 52.5, which shows the file kept the sum as a formula and not as
  // the stored 42.5.
  back.SheetAt(3).SetNumberRC(1, 1, 20);
  EXPECT_EQ(back.SheetAt(3).NumberRC(3, 1), 52.5);
}

// Members the format does not know, at every level and as deep as the format nests, are
// read over: the workbook reads as it was written without them.
TEST(WorkbookFile, MembersTheFormatDoesNotKnowAreReadOver) {
  using nlohmann::json;
  const Workbook wb = RichWorkbook();
  // The file text is parsed with nlohmann::json so unknown members can be added at every level
  // before it is read again.
  json doc = json::parse(wb.ToJson());
  // An unknown top-level member holding nested lists with a null inside.
  doc["later"] = {{"a", json::array({json::array({1, "x", nullptr})})}};
  for (auto& sheet : doc["sheets"]) {
    // An unknown sheet member: lists nested in lists with an object inside.
    sheet["notes"] = json::array({json::array({json{{"x", json::array({1})}}})});
    for (auto& cell : sheet["cells"]) {
      // Cells with four elements carry their font as the fourth; an unknown font member and a
      // fifth element are added to those.
      if (cell.size() == 4) {
        cell[3]["shadow"] = json::array({1, 2});
        cell.push_back(json::array({json::array({1, "x"})}));  // after the font
      }
      // A cell whose value is an object, such as a sum, gets an unknown member inside that object.
      if (cell[2].is_object()) cell[2]["note"] = json::array({"x"});
    }
    if (sheet.contains("checkBoxes"))
      for (auto& cb : sheet["checkBoxes"]) cb["tag"] = {{"k", json::array({1})}};
  }
  Workbook back;
  std::string why;
  ASSERT_TRUE(back.FromJson(doc.dump(), why)) << why;
  EXPECT_TRUE(back.SameContent(wb));
  // The same text as the original shows that unknown members are dropped on reading, not kept and
  // written back.
  EXPECT_EQ(back.ToJson(), wb.ToJson());
}

TEST(WorkbookFile, TextThatIsNotUtf8IsSavedAsLatin1) {
  TempDir dir;
  std::string path = dir.File("old.QVX");
  Workbook wb;
  wb.SetTextRC(1, 1, "Caf\xE9");  // one byte of an 8-bit character set
  std::string error;
  ASSERT_TRUE(wb.Write(path, error)) << error;
  Workbook back;
  ASSERT_TRUE(back.Read(path, error)) << error;
  // The lone byte is taken as Latin-1 and comes back as its two-byte UTF-8 encoding.
  EXPECT_EQ(back.TextRC(1, 1), "Caf\xC3\xA9");
}

TEST(WorkbookFile, BadFilesAreRefusedAndTheWorkbookStaysAsItWas) {
  TempDir dir;
  // A valid file text from a one-cell workbook; the truncated case keeps only its first half.
  std::string good;
  {
    Workbook one;
    one.SetTextRC(1, 1, "a");
    good = one.ToJson();
  }
  // The start of a valid file up to inside the first sheet object; each case appends the sheet's
  // members and the closing brackets.
  const std::string head = R"({"format": "Quorvant workbook", "version": 1, "sheets": [{"name": "S", )";
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file at all
    std::string content;
    const char* reason;  // part of the message
  } cases[] = {
      {"missing", nullptr, "", "Unable to open file"},
      {"empty", "empty.QVX", "", "damaged"},
      {"truncated", "cut.QVX", good.substr(0, good.size() / 2), "damaged"},
      {"not JSON", "text.QVX", "Quorvant 2.X worksheet\r\n1,2,3\r\n", "damaged"},
      {"foreign format", "other.QVX", R"({"format": "Spreadsheet", "version": 1, "sheets": [{"name": "S"}]})",
       "not a Quorvant workbook"},
      {"JSON but no object", "list.QVX", "[1, 2, 3]", "not a Quorvant workbook"},
      {"newer version", "new.QVX", R"({"format": "Quorvant workbook", "version": 2, "sheets": [{"name": "S"}]})",
       "newer release"},
      {"huge version", "huge.QVX",
       R"({"format": "Quorvant workbook", "version": 4294967297, "sheets": [{"name": "S"}]})", "newer release"},
      {"version zero", "zero.QVX", R"({"format": "Quorvant workbook", "version": 0, "sheets": [{"name": "S"}]})",
       "version"},
      {"no sheets", "nosheet.QVX", R"({"format": "Quorvant workbook", "version": 1, "sheets": []})", "no sheets"},
      {"cell outside", "far.QVX", head + R"("cells": [[0, 1, "x"]]}]})", "outside"},
      {"cell row wraps", "wrap.QVX", head + R"("cells": [[4294967297, 1, "x"]]}]})", "outside"},
      {"cell of a wrong kind", "kind.QVX", head + R"("cells": [[1, 1, true]]}]})", "damaged"},
      {"font of a wrong kind", "font.QVX", head + R"("cells": [[1, 1, "x", {"bold": "yes"}]]}]})", "damaged"},
      {"check box of a wrong kind", "cb.QVX", head + R"("checkBoxes": [{"id": "x", "row": 1, "col": 1}]}]})",
       "damaged"},
      {"row count below the cells", "rows.QVX", head + R"("maxRow": 1, "cells": [[3, 1, "x"]]}]})",
       "does not match"},
      {"more sum cells than a sheet holds", "sums.QVX", head + ManySums(Sheet::kMaxSumCells + 1) + "}]}",
       "holds more than 100 sum cells"},
      {"row past the sheet", "far2.QVX", head + R"("cells": [[1000001, 1, "x"]]}]})", "outside"},
      {"column past the sheet", "wide.QVX", head + R"("cells": [[1, 1001, "x"]]}]})", "outside"},
      {"a cell that is not a list", "notlist.QVX", head + R"("cells": [[1, 1, "x"], 5]}]})", "damaged"},
      {"more headings than columns", "heads.QVX", head + R"("headings": [)" + ManyTexts(Sheet::kMaxCols + 1) + "]}]}",
       "the column headings of sheet S are damaged"},
      {"nested deeper than the format", "deep.QVX", head + R"("cells": [], "x": [[[[[1]]]]]}]})",
       "nest deeper than a workbook's"},
      {"nested deeper in a cell", "deepcell.QVX", head + R"("cells": [[1, 1, {"sum": [1, 1, 1, [1]]}]]}]})",
       "nest deeper than a workbook's"},
  };
  // Two cases use 4294967297, which is 2^32 + 1: cut to 32 bits it would be 1, the accepted
  // version in one case and a valid row in the other, so both must be refused as the large numbers
  // they are.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The missing case uses a name that is never written, so no file exists there.
    std::string path = dir.File(c.file ? c.file : "absent.QVX");
    if (c.file) WriteText(path, c.content);
    // The workbook holds content and has sheet 2 active before the failed read; both must be
    // untouched afterwards.
    Workbook wb = RichWorkbook();
    wb.SetSheet(2);
    Workbook before = RichWorkbook();
    std::string error;
    EXPECT_FALSE(wb.Read(path, error));
    // Each message must name the file's full path as well as contain the case's reason.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(wb.SameContent(before));
    EXPECT_EQ(wb.ActiveSheet(), 2);
  }
}

TEST(WorkbookFile, AFileBeyondTheReadersLimitsIsRefusedAsSoonAsItPassesThem) {
  TempDir dir;
  const std::string head = R"({"format": "Quorvant workbook", "version": 1, "sheets": [)";
  // Tiny limits let each one be crossed with a few bytes of file.
  qv::grid::ReadLimits small;
  small.maxRows = 3;
  small.maxCells = 4;
  small.maxSheets = 2;
  small.maxFileBytes = 400;
  small.maxTexts = 2;
  small.maxCheckBoxes = 2;
  // A check box with id 1 on row 1, column 1; the cases repeat it to reach a count.
  const std::string box = R"({"id": 1, "row": 1, "col": 1})";
  struct Case {
    const char* name;
    std::string content;
    const char* reason;  // empty: read
  } cases[] = {
      {"within every limit",
       head + R"({"name": "S", "maxRow": 3, "cells": [[3, 1, "x"], [1, 1, 2]], "checkBoxes": [)" + box + ", " + box +
           R"(]}], "texts": {"a": "1", "b": "2"}})",
       ""},
      {"a cell below the last row", head + R"({"name": "S", "cells": [[4, 1, "x"]]}]})",
       "sheet S holds more than 3 rows"},
      {"a row count above it", head + R"({"name": "S", "maxRow": 4}]})", "sheet S holds more than 3 rows"},
      {"more cells", head + R"({"name": "S", "cells": [[1, 1, 1], [1, 2, 1], [2, 1, 1], [2, 2, 1], [3, 1, 1]]}]})",
       "it holds more than 4 cells"},
      {"more sheets", head + R"({"name": "A"}, {"name": "B"}, {"name": "C"}]})", "it holds more than 2 sheets"},
      {"more workbook texts", head + R"({"name": "S"}], "texts": {"a": "1", "b": "2", "c": "3"}})",
       "it holds more than 2 workbook texts"},
      {"more check boxes", head + R"({"name": "S", "checkBoxes": [)" + box + ", " + box + "]}, " +
                               R"({"name": "T", "checkBoxes": [)" + box + "]}]}",
       "it holds more than 2 check boxes"},
      // The parse stops at the first row too many: what follows is never read, so the
      // damage after it is not what the message names.
      {"stopped before the end", head + R"({"cells": [[9, 1, "x"], [1, 1, "y"]], not json at all)",
       "sheet number 1 holds more than 3 rows"},
      {"larger than the file limit", head + R"({"name": "S", "cells": [[1, 1, ")" + std::string(400, 'x') + R"("]]}]})",
       "it is larger than 400 bytes"},
  };
  // Worked counts: five cells exceed maxCells 4; a cell on row 4 or a maxRow of 4 exceeds maxRows
  // 3; boxes count over the whole workbook, two in S and one in T make 3, above 2; the sheet
  // without a name is named by its number in the message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case writes the same path, replacing the previous case's file.
    const std::string path = dir.File("limits.QVX");
    WriteText(path, c.content);
    Workbook wb = RichWorkbook();
    const Workbook before = RichWorkbook();
    std::string error;
    // The limits go in as the third argument; Read without it uses its own.
    const bool read = wb.Read(path, error, small);
    // An empty reason marks the case that must be read; its cell 3,1 holds "x", which shows the
    // file replaced the rich workbook's content.
    if (*c.reason == 0) {
      EXPECT_TRUE(read) << error;
      EXPECT_EQ(wb.TextRC(3, 1), "x");
      continue;
    }
    EXPECT_FALSE(read);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // A refused read leaves the workbook as it was, also when the limit is crossed partway through
    // the file.
    EXPECT_TRUE(wb.SameContent(before));
  }
}

TEST(WorkbookFile, InterruptedWriteKeepsThePreviousFile) {
  TempDir dir;
  std::string path = dir.File("deal.QVX");
  Workbook first;
  first.SetTextRC(1, 1, "first");
  std::string error;
  ASSERT_TRUE(first.Write(path, error)) << error;
  // The text of the first file, which the failed write must leave byte for byte.
  std::string before = ReadText(path);

  Workbook second = RichWorkbook();
  // The hook is given the path and returns true for the file whose write should fail; it is
  // cleared on the next line, before any assertion can end the test with it still set.
  qv::files::SetWriteFaultForTesting([&](const std::string& p) { return p == path; });
  bool ok = second.Write(path, error);
  qv::files::SetWriteFaultForTesting(nullptr);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  // The failed write left the previous file exactly as it was.
  EXPECT_EQ(ReadText(path), before);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"deal.QVX"});  // no temporary file left

  // With the hook cleared the same write goes through and replaces the file.
  ASSERT_TRUE(second.Write(path, error)) << error;
  Workbook back;
  ASSERT_TRUE(back.Read(path, error));
  EXPECT_TRUE(back.SameContent(second));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"deal.QVX"});
}

TEST(WorkbookFile, WriteIntoAMissingFolderFailsWithTheFileName) {
  TempDir dir;
  // The folder does not exist; the write must fail and the error must name the full path.
  std::string path = dir.File("no-such-folder/deal.QVX");
  std::string error;
  EXPECT_FALSE(Workbook().Write(path, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(SheetCells, TextAndNumberAccess) {
  Sheet s;
  // NumberRC reads a text as a number only when it is a plain number: "12.5" gives 12.5 and " -7 "
  // gives -7, while "$1,200", "nan" and "+-5" give 0.
  s.SetTextRC(2, 3, "12.5");
  s.SetTextRC(2, 4, "$1,200");
  s.SetTextRC(2, 5, " -7 ");
  s.SetTextRC(2, 6, "nan");
  s.SetTextRC(2, 7, "+-5");
  // Storing NaN as a number still reads 0.
  s.SetNumberRC(2, 8, std::nan(""));
  EXPECT_EQ(s.NumberRC(2, 3), 12.5);  // a text that is a plain number reads as it
  EXPECT_EQ(s.NumberRC(2, 4), 0);
  EXPECT_EQ(s.NumberRC(2, 5), -7);
  EXPECT_EQ(s.NumberRC(2, 6), 0);
  EXPECT_EQ(s.NumberRC(2, 7), 0);
  EXPECT_EQ(s.NumberRC(2, 8), 0);     // a cell never holds NaN
  // A text that reads as a number stays a text cell: IsNumber is false.
  EXPECT_FALSE(s.IsNumber(2, 3));
  // Cells outside the used area, and row 0, read as empty text and 0 rather than failing.
  EXPECT_EQ(s.TextRC(9, 9), "");
  EXPECT_EQ(s.NumberRC(9, 9), 0);
  EXPECT_EQ(s.TextRC(0, 1), "");
  // An empty text makes the cell empty, not a text cell holding nothing.
  s.SetTextRC(2, 3, "");
  EXPECT_TRUE(s.IsEmpty(2, 3));
}

TEST(SheetCells, RevisionMovesWithContentOnly) {
  Sheet s;
  // The revision is a counter of content changes, which lets a caller tell whether a sheet changed
  // since it last looked.
  uint64_t r0 = s.Revision();
  s.SetNumberRC(1, 1, 5);
  uint64_t r1 = s.Revision();
  EXPECT_NE(r1, r0);
  // Selection and active cell are not content, so they leave the revision where it was.
  s.SetSelection(1, 1, 2, 2);
  s.SetActiveCell(2, 2);
  EXPECT_EQ(s.Revision(), r1);
  // A sheet built afresh never repeats the revision of another one.
  Sheet other;
  EXPECT_NE(other.Revision(), r1);
  EXPECT_NE(other.Revision(), r0);
  // A copy carries the revision of the sheet it copied.
  Sheet copy = s;
  EXPECT_EQ(copy.Revision(), s.Revision());
}

// Clip joins the selected cells with TABs, and with more than one row ends each row with CR LF.
TEST(SheetClip, SelectionText) {
  Sheet s;
  s.SetTextRC(1, 1, "Base");
  s.SetNumberRC(1, 3, 1234567.5);
  s.SetNumberRC(2, 1, -3);
  s.SetTextRC(2, 2, "x");
  s.SetNumberRC(3, 2, 0.1);
  struct Case {
    int r1, c1, r2, c2;
    const char* clip;
  } cases[] = {
      {1, 1, 1, 3, "Base\t\t1234567.5"},               // one row: no line end, empty cell kept
      {1, 1, 1, 4, "Base\t\t1234567.5\t"},             // trailing empty cell keeps its TAB
      {1, 1, 3, 2, "Base\t\r\n-3\tx\r\n\t0.1\r\n"},   // rows ended by CR LF
      {2, 2, 2, 2, "x"},
      {5, 1, 5, 2, "\t"},                               // beyond the used rows
      {3, 2, 1, 1, "Base\t\r\n-3\tx\r\n\t0.1\r\n"},   // corners in either order
  };
  // Each case sets the selection anew on the same sheet.
  for (const auto& c : cases) {
    s.SetSelection(c.r1, c.c1, c.r2, c.c2);
    EXPECT_EQ(s.Clip(), c.clip) << c.r1 << "," << c.c1 << "-" << c.r2 << "," << c.c2;
  }
  // Workbook forwards to its active sheet; columns 1 to 51 make 51 cells and so 50 TABs, and with
  // column 51 empty the text ends in "7\t".
  Workbook wb;
  wb.SetNumberRC(3, 50, 7);
  wb.SetSelection(3, 1, 3, 51);
  std::string row = wb.Clip();
  EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 50);
  EXPECT_EQ(row.substr(row.size() - 2), "7\t");
}

TEST(SheetClip, NumberCellsArePlainDecimalThatReadsBack) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0, "0"}, {-0.0, "0"}, {0.1, "0.1"}, {-3, "-3"}, {1234567.5, "1234567.5"}, {1e21, "1000000000000000000000"},
      {1e-7, "0.0000001"}, {-2.5e-5, "-0.000025"}, {123456789012.34, "123456789012.34"},
  };
  // Numbers become plain decimals with no exponent: 1e21 is written out as 22 digits and -0.0 as
  // "0".
  for (const auto& c : cases) EXPECT_EQ(qv::grid::NumberCellText(c.v), c.text) << c.v;
  // For values with long or extreme decimals only the form is checked: no exponent or comma, and
  // strtod must give back the exact same bits.
  const double others[] = {1.0 / 3.0, 2.0 / 3.0, 1e300, -1e-300, 5e-324, 1.7976931348623157e308, 0.30000000000000004,
                           99999.995, 0.0025};
  for (double v : others) {
    std::string t = qv::grid::NumberCellText(v);
    EXPECT_EQ(t.find_first_of("eE,"), std::string::npos) << t;
    EXPECT_EQ(Bits(std::strtod(t.c_str(), nullptr)), Bits(v)) << t;
  }
}

TEST(SheetRows, MaxRowNeverBelowOneAndSettable) {
  // A new sheet has one row, and the row count never goes below 1.
  Sheet s;
  EXPECT_EQ(s.MaxRow(), 1);
  s.SetMaxRow(0);
  EXPECT_EQ(s.MaxRow(), 1);
  s.SetMaxRow(-5);
  EXPECT_EQ(s.MaxRow(), 1);
  s.SetMaxRow(10);
  EXPECT_EQ(s.MaxRow(), 10);
  // Writing past the row count raises it to the written row: 10 becomes 15.
  s.SetTextRC(15, 1, "far");
  EXPECT_EQ(s.MaxRow(), 15);
  s.SetNumberRC(3, 1, 3);
  EXPECT_EQ(s.MaxRow(), 15);
  s.SetMaxRow(3);  // the rows beyond go
  EXPECT_EQ(s.MaxRow(), 3);
  // Raising the count again finds row 15 empty: lowering it removed the cells, it did not hide
  // them.
  s.SetMaxRow(20);
  EXPECT_EQ(s.TextRC(15, 1), "");
  EXPECT_EQ(s.NumberRC(3, 1), 3);
}

namespace {
// Rows 1..5 with "r<row>c<col>" in columns 1..3.
Sheet FiveRows() {
  Sheet s;
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 3; ++c) s.SetTextRC(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
  return s;
}
// One entry per row up to MaxRow, the first two characters of the text or "-" for an empty cell,
// each followed by a space; FiveRows gives "r1 r2 r3 r4 r5 " for column 1.
std::string Column(const Sheet& s, int col) {
  std::string out;
  for (int r = 1; r <= s.MaxRow(); ++r) out += (s.TextRC(r, col).empty() ? "-" : s.TextRC(r, col).substr(0, 2)) + " ";
  return out;
}
}  // namespace

TEST(SheetRows, DeleteRange) {
  // DeleteRange takes two corners and a shift: a column of -1 means whole rows, a row of -1 means
  // all rows, shift 3 removes whole rows even when columns are given, and shift 2 moves up only
  // the cells of the given columns.
  struct Case {
    const char* name;
    int r1, c1, r2, c2, shift;
    const char* col1;  // column 1 afterwards, one entry per row up to MaxRow
    const char* col2;
    int maxRow;
  } cases[] = {
      {"one whole row", 2, -1, 2, -1, 3, "r1 r3 r4 r5 ", "r1 r3 r4 r5 ", 4},
      {"whole rows by shift 3 with columns given", 2, 1, 3, 3, 3, "r1 r4 r5 ", "r1 r4 r5 ", 3},
      {"last row", 5, -1, 5, -1, 3, "r1 r2 r3 r4 ", "r1 r2 r3 r4 ", 4},
      {"all rows", -1, -1, -1, -1, 3, "- ", "- ", 1},
      {"rows beyond the used ones", 7, -1, 9, -1, 3, "r1 r2 r3 r4 r5 ", "r1 r2 r3 r4 r5 ", 5},
      {"cells of column 1 move up", 2, 1, 3, 1, 2, "r1 r4 r5 - - ", "r1 r2 r3 r4 r5 ", 5},
      {"cells of columns 1 and 2 move up", 1, 1, 1, 2, 2, "r2 r3 r4 r5 - ", "r2 r3 r4 r5 - ", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet s = FiveRows();
    // In the column-1 case, rows 2 to 3 go and r4, r5 move up to rows 2 and 3, leaving "r1 r4 r5 -
    // - " while MaxRow stays 5.
    s.DeleteRange(c.r1, c.c1, c.r2, c.c2, c.shift);
    EXPECT_EQ(Column(s, 1), c.col1);
    EXPECT_EQ(Column(s, 2), c.col2);
    EXPECT_EQ(s.MaxRow(), c.maxRow);
    // With shift 2, column 3 lies outside every case's columns and must not move.
    if (c.shift == 2) {
      EXPECT_EQ(Column(s, 3), "r1 r2 r3 r4 r5 ");  // other columns stay
    }
  }
}

TEST(SheetRows, DeletingRowsMovesCheckBoxesAndSums) {
  Sheet s;
  // Rows 1 to 6 hold 1 to 6, so the sum on row 8 starts at 21.
  for (int r = 1; r <= 6; ++r) s.SetNumberRC(r, 1, r);
  s.SetSumFormula(8, 1, 1, 1, 6, 1);  // 21
  s.AddCheckBox(1, 2, 2);
  s.AddCheckBox(2, 5, 2);
  // Removing the rows holding 2 and 3 leaves 21 - 5 = 16; the sum cell moves from row 8 to 6, box
  // 1 on row 2 goes, and box 2 moves from row 5 to row 3.
  s.DeleteRange(2, -1, 3, -1, 3);  // drops 2 and 3
  EXPECT_FALSE(s.HasCheckBox(1));
  EXPECT_EQ(s.CheckBoxAt(3, 2), 2);
  EXPECT_TRUE(s.IsFormula(6, 1));
  EXPECT_EQ(s.NumberRC(6, 1), 1 + 4 + 5 + 6);
  // A row inserted inside the summed rows 1 to 4 widens the range; the sum moves to row 7 and
  // becomes 16 + 100 = 116, and box 2 moves to row 4.
  s.InsertRange(2, -1, 2, -1, 3);  // inside the summed rows: the sum takes the new row in
  s.SetNumberRC(2, 1, 100);
  EXPECT_EQ(s.NumberRC(7, 1), 116);
  EXPECT_EQ(s.CheckBoxAt(4, 2), 2);
}

TEST(SheetRows, OptionRowsOfAPageAreDeletedOneByOne) {
  // The page-delete walk over sheet "Options": delete a matching row and look at the same
  // row again, since the next one moved up.
  Sheet s;
  // Rows 2, 3 and 5 belong to page 2.
  const int pages[] = {1, 2, 2, 3, 2};
  for (int r = 1; r <= 5; ++r) {
    s.SetNumberRC(r, 1, pages[r - 1]);
    s.SetTextRC(r, 2, "opt" + std::to_string(r));
  }
  int n = s.MaxRow(), r = 1;
  // The row index is not advanced after a delete, since the next row has moved into it: r = 2 is
  // looked at twice, deleting old rows 2 and 3, then old 4 stays and old 5 goes, leaving old rows
  // 1 and 4.
  while (r <= n) {
    if (s.NumberRC(r, 1) == 2) {
      s.DeleteRange(r, -1, r, -1, 3);
      --n;
    } else {
      ++r;
    }
  }
  EXPECT_EQ(s.MaxRow(), 2);
  s.SetSelection(1, 1, 2, 2);
  EXPECT_EQ(s.Clip(), "1\topt1\r\n3\topt4\r\n");
}

TEST(SheetRows, InsertRange) {
  Sheet s = FiveRows();
  // Two whole rows are inserted at row 2; old rows 2 to 5 move down two, so MaxRow goes from 5 to
  // 7.
  s.InsertRange(2, -1, 3, -1, 3);
  EXPECT_EQ(Column(s, 1), "r1 - - r2 r3 r4 r5 ");
  EXPECT_EQ(s.MaxRow(), 7);
  Sheet t = FiveRows();
  // Only column 2 moves; its last cell reaches row 6, which raises MaxRow, so column 1 gets an
  // empty sixth entry.
  t.InsertRange(2, 2, 2, 2, 2);  // cells of column 2 move down
  EXPECT_EQ(Column(t, 2), "r1 - r2 r3 r4 r5 ");
  EXPECT_EQ(Column(t, 1), "r1 r2 r3 r4 r5 - ");
}

TEST(WorkbookCopy, EditCopyAndPaste) {
  Workbook wb;
  wb.SetNumSheets(2);
  wb.SetSheet(1);
  wb.SetTextRC(2, 1, "Coupe");
  wb.SetNumberRC(2, 2, 19999.5);
  CellFont bold;
  bold.bold = true;
  wb.ActiveSheetRef().SetFontRC(2, 2, bold);
  wb.SetTextRC(5, 2, "overwritten");
  // The copy holds row 2, columns 1 to 3, including the empty cell in column 3.
  wb.SetSelection(2, 1, 2, 3);
  wb.EditCopy();
  wb.SetMaxRow(5);
  wb.SetSelection(5, 1, 5, 3);
  // The paste replaces the "overwritten" text in 5,2 with the number and its bold font.
  wb.EditPaste();
  EXPECT_EQ(wb.TextRC(5, 1), "Coupe");
  EXPECT_TRUE(wb.ActiveSheetRef().IsNumber(5, 2));
  EXPECT_EQ(wb.NumberRC(5, 2), 19999.5);
  EXPECT_TRUE(wb.ActiveSheetRef().FontRC(5, 2).bold);
  EXPECT_EQ(wb.TextRC(2, 1), "Coupe");  // the source stays

  // Each workbook keeps its own copy: a copy in another one neither replaces this one's nor
  // reaches a workbook that copied nothing.
  Workbook optionList;
  optionList.SetTextRC(1, 1, "Sunroof");
  optionList.SetNumberRC(1, 2, 800);
  optionList.SetNumberRC(1, 3, 950);
  optionList.SetSelection(1, 1, 1, 3);
  optionList.EditCopy();
  Workbook fresh;
  // A workbook that never copied has nothing to paste, so the paste changes nothing.
  fresh.EditPaste();
  EXPECT_TRUE(fresh.SameContent(Workbook()));
  wb.SetSheet(2);
  wb.SetNumberRC(1, 1, 4);
  wb.SetSelection(1, 2, 1, 4);
  // This workbook's own copy is still held and goes onto sheet 2; the copied empty cell leaves
  // column 4 empty, hence the trailing TAB.
  wb.EditPaste();
  wb.SetSelection(1, 1, 1, 4);
  EXPECT_EQ(wb.Clip(), "4\tCoupe\t19999.5\t");
  // The other workbook's copy is pasted by name (option list into "Options").
  wb.SetSelection(1, 2, 1, 4);
  // EditPasteFrom pastes the copy the other workbook holds, not this one's.
  wb.EditPasteFrom(optionList);
  wb.SetSelection(1, 1, 1, 4);
  EXPECT_EQ(wb.Clip(), "4\tSunroof\t800\t950");
  // Pasting a row of empty cells past MaxRow makes the row exist.
  wb.SetSelection(3, 5, 3, 6);
  // A copy of empty cells, row 3, columns 5 to 6.
  wb.EditCopy();
  wb.SetSelection(6, 1, 6, 2);
  wb.EditPaste();
  EXPECT_EQ(wb.MaxRow(), 6);
}

TEST(SheetCheckBoxes, ValuesById) {
  Sheet s;
  // Check box id 3 on row 4, column 4; CheckBoxAt(row, column) gives the id there or 0.
  s.AddCheckBox(3, 4, 4, "Reg");
  EXPECT_TRUE(s.HasCheckBox(3));
  EXPECT_EQ(s.ObjValue(3), 0);
  uint64_t rev = s.Revision();
  // The revision moves only when the value actually changes.
  s.SetObjValue(3, 1);
  EXPECT_EQ(s.ObjValue(3), 1);
  EXPECT_NE(s.Revision(), rev);
  rev = s.Revision();
  s.SetObjValue(3, 1);  // same value: nothing changed
  EXPECT_EQ(s.Revision(), rev);
  // Setting an id with no check box is ignored and creates none.
  s.SetObjValue(99, 1);  // no such object
  EXPECT_FALSE(s.HasCheckBox(99));
  EXPECT_EQ(s.ObjValue(99), 0);
  EXPECT_EQ(s.CheckBoxAt(4, 4), 3);
  EXPECT_EQ(s.CheckBoxAt(4, 5), 0);
}

TEST(SheetFonts, SelectionFontAndBold) {
  Sheet s;
  s.SetNumberRC(3, 1, 5);
  s.SetSelection(3, 1, 3, 2);
  CellFont f;
  f.name = "MS Sans Serif";
  f.size = 8;
  f.bold = true;
  // The font goes onto each selected cell, the empty 3,2 as well.
  s.SetSelectionFont(f);
  EXPECT_EQ(s.FontRC(3, 1), f);
  EXPECT_EQ(s.FontRC(3, 2), f);
  EXPECT_EQ(s.NumberRC(3, 1), 5);  // formatting leaves the value
  s.SetSelection(3, 1, 3, 1);
  // Only the bold flag changes; name and size stay.
  s.SetSelectionBold(false);
  EXPECT_FALSE(s.FontRC(3, 1).bold);
  EXPECT_EQ(s.FontRC(3, 1).name, "MS Sans Serif");
  s.SetNumberRC(3, 1, 6);  // writing keeps the font
  EXPECT_EQ(s.FontRC(3, 1).name, "MS Sans Serif");
}

TEST(SheetSums, SumCellFollowsItsRange) {
  Sheet s;
  for (int r = 1; r <= 7; ++r) s.SetNumberRC(r, 1, r * 1.25);
  // The sum counts number cells only: rows 1 to 7 less the text on row 4 give 1.25 × 24 = 30.
  s.SetTextRC(4, 1, "text is not counted");
  s.SetSumFormula(8, 1, 1, 1, 7, 1);
  EXPECT_EQ(s.NumberRC(8, 1), 1.25 * (1 + 2 + 3 + 5 + 6 + 7));
  EXPECT_TRUE(s.IsNumber(8, 1));
  // Row 4 as the number 100 makes the sum 30 + 100 = 130.
  s.SetNumberRC(4, 1, 100);
  EXPECT_EQ(s.TextRC(8, 1), qv::grid::NumberCellText(1.25 * 24 + 100));
  s.SetSelection(7, 1, 8, 1);
  // Row 7 holds 7 × 1.25 = 8.75.
  EXPECT_EQ(s.Clip(), "8.75\r\n130\r\n");
  s.SetNumberRC(8, 1, 1);  // writing the cell replaces the formula
  EXPECT_FALSE(s.IsFormula(8, 1));
  EXPECT_EQ(s.NumberRC(8, 1), 1);
  // The sum over rows 1 to 9 skips its own cell: 30 + 100 + 1 = 131.
  s.SetSumFormula(9, 1, 1, 1, 9, 1);  // a sum over itself does not count itself
  EXPECT_EQ(s.NumberRC(9, 1), 1.25 * 24 + 100 + 1);
}

TEST(SheetStorage, OnlyCellsThatHoldSomethingAreKept) {
  // Cells far out in their rows do not fill the rows up to them.
  Sheet s;
  // One cell per row in the last column; the stored count is 10000, so the columns before it take
  // no room.
  for (int r = 1; r <= 10000; ++r) s.SetNumberRC(r, Sheet::kMaxCols, 1);
  size_t stored = 0;
  for (const auto& [r, row] : s.Rows()) stored += row.size();
  EXPECT_EQ(stored, 10000u);
  EXPECT_EQ(s.LastCol(), Sheet::kMaxCols);
  // A cell on the last row makes no rows in between.
  s.SetTextRC(Sheet::kMaxRows, 1, "last");
  EXPECT_EQ(s.Rows().size(), 10001u);
  EXPECT_EQ(s.MaxRow(), Sheet::kMaxRows);
  // Emptied cells are forgotten; a formatted empty cell stays.
  CellFont bold;
  bold.bold = true;
  s.SetFontRC(5, 5, bold);
  // Clears all columns of rows 1 to 10000; emptied cells and then emptied rows are removed, while
  // the formatted empty cell 5,5 stays as the only row.
  s.ClearRange(1, -1, 10000, -1);
  s.SetTextRC(Sheet::kMaxRows, 1, "");
  ASSERT_EQ(s.Rows().size(), 1u);
  EXPECT_EQ(s.Rows().begin()->first, 5);
  EXPECT_TRUE(s.FontRC(5, 5).bold);

  // A file of such cells reads into as little.
  std::string cells;
  // The file holds one cell per row in column 1000, and it must read into the same 10000 stored
  // cells.
  for (int r = 1; r <= 10000; ++r) cells += (r > 1 ? "," : "") + ("[" + std::to_string(r) + ", 1000, 1]");
  Workbook wb;
  std::string why;
  ASSERT_TRUE(wb.FromJson(R"({"format": "Quorvant workbook", "version": 1, "sheets": [{"name": "S", "cells": [)" +
                              cells + "]}]}",
                          why))
      << why;
  stored = 0;
  for (const auto& [r, row] : wb.SheetAt(1).Rows()) stored += row.size();
  EXPECT_EQ(stored, 10000u);
}

TEST(SheetSums, SumsAreWorkedOutOncePerChange) {
  Sheet s;
  for (int r = 1; r <= 50; ++r) s.SetNumberRC(r, 1, r);
  // Each of the 100 sums covers column 1 over all rows; rows 1 to 50 hold 1 to 50, so each sum is
  // 1275.
  for (int k = 1; k <= Sheet::kMaxSumCells; ++k) ASSERT_TRUE(s.SetSumFormula(k, 2, 1, 1, Sheet::kMaxRows, 1));
  // SumPasses counts how often the sums were worked out; reading all 100 sums and a text costs one
  // pass, so values are kept until the content changes.
  const uint64_t before = s.SumPasses();
  for (int k = 1; k <= Sheet::kMaxSumCells; ++k) EXPECT_EQ(s.NumberRC(k, 2), 1275);
  EXPECT_EQ(s.TextRC(7, 2), "1275");
  EXPECT_EQ(s.SumPasses(), before + 1);
  // Row 1 going from 1 to 2 makes each sum 1276, at the cost of one more pass.
  s.SetNumberRC(1, 1, 2);
  for (int k = 1; k <= Sheet::kMaxSumCells; ++k) EXPECT_EQ(s.NumberRC(k, 2), 1276);
  EXPECT_EQ(s.SumPasses(), before + 2);
  // A copy keeps the worked-out values of the content it copied.
  Sheet copy = s;
  EXPECT_EQ(copy.NumberRC(3, 2), 1276);
  EXPECT_EQ(copy.SumPasses(), before + 2);
  // One sum more than a sheet holds is refused; a sum cell can still be given a new range.
  EXPECT_FALSE(s.SetSumFormula(Sheet::kMaxSumCells + 1, 2, 1, 1, 2, 1));
  EXPECT_FALSE(s.IsFormula(Sheet::kMaxSumCells + 1, 2));
  // An existing sum cell may take a new range at the cap: rows 1 to 2 of column 1 give 2 + 2 = 4.
  EXPECT_TRUE(s.SetSumFormula(1, 2, 1, 1, 2, 1));
  EXPECT_EQ(s.NumberRC(1, 2), 2 + 2);
  // Row 0 is refused.
  EXPECT_FALSE(s.SetSumFormula(0, 2, 1, 1, 2, 1));
}

TEST(WorkbookFile, WhatTheOperationsLeaveIsWrittenAndReadBackTheSame) {
  CellFont bold;
  bold.bold = true;
  struct Case {
    const char* name;
    std::function<void(Sheet&)> operations;
    std::function<void(const Sheet&)> check;
  } cases[] = {
      {"the rows of a sum all deleted",
       [](Sheet& s) {
         s.SetNumberRC(1, 1, 5);
         s.SetSumFormula(3, 1, 1, 1, 1, 1);
         // Deleting the only summed row moves the sum cell to row 2 and turns it into a plain
         // number 0.
         s.DeleteRange(1, -1, 1, -1, 3);
       },
       [](const Sheet& s) {
         EXPECT_FALSE(s.IsFormula(2, 1));
         EXPECT_TRUE(s.IsNumber(2, 1));
         EXPECT_EQ(s.NumberRC(2, 1), 0);
       }},
      {"a sum below a lowered row count",
       [](Sheet& s) {
         for (int r = 1; r <= 3; ++r) s.SetNumberRC(r, 1, r);
         s.SetSumFormula(5, 1, 1, 1, 3, 1);
         // Lowering MaxRow to 4 removes the sum cell on row 5 with the other cells past it.
         s.SetMaxRow(4);
       },
       [](const Sheet& s) {
         EXPECT_FALSE(s.IsFormula(5, 1));
         EXPECT_EQ(s.MaxRow(), 4);
       }},
      {"cells and objects outside the sheet",
       [&](Sheet& s) {
         // Each write lands outside the sheet or on row 0 or column -3, and each is ignored; only
         // the row count is kept, cut to kMaxRows.
         s.SetTextRC(Sheet::kMaxRows + 1, 1, "below");
         s.SetNumberRC(1, Sheet::kMaxCols + 1, 1);
         s.SetCell(0, 1, Cell{Cell::Kind::Text, 0, "x", {}});
         s.SetFontRC(1, -3, bold);
         s.SetColText(Sheet::kMaxCols + 1, "heading");
         s.AddCheckBox(1, Sheet::kMaxRows + 1, 1);
         s.SetSumFormula(2, Sheet::kMaxCols + 1, 1, 1, 1, 1);
         s.SetMaxRow(Sheet::kMaxRows + 10);
       },
       [](const Sheet& s) {
         EXPECT_TRUE(s.Rows().empty());
         EXPECT_TRUE(s.Headings().empty());
         EXPECT_TRUE(s.CheckBoxes().empty());
         EXPECT_TRUE(s.SumFormulas().empty());
         EXPECT_EQ(s.MaxRow(), Sheet::kMaxRows);
       }},
      {"rows inserted above the last row of the sheet",
       [](Sheet& s) {
         s.SetTextRC(Sheet::kMaxRows - 1, 1, "last but one");
         // One row fits before the text reaches the last row; a second insert would push it off
         // the sheet and is refused, as is a column-1 insert, while column 2 has room.
         EXPECT_TRUE(s.InsertRange(1, -1, 1, -1, 3));
         EXPECT_FALSE(s.InsertRange(1, -1, 1, -1, 3));  // the text would fall off the sheet
         EXPECT_FALSE(s.InsertRange(5, 1, 5, 1, 2));
         EXPECT_TRUE(s.InsertRange(5, 2, 6, 2, 2));     // other columns have room
       },
       [](const Sheet& s) {
         EXPECT_EQ(s.TextRC(Sheet::kMaxRows, 1), "last but one");
         EXPECT_EQ(s.MaxRow(), Sheet::kMaxRows);
       }},
      {"a sum rectangle reaching past the sheet is cut to it",
       [](Sheet& s) {
         s.SetNumberRC(2, 2, 4);
         // The range is cut to rows 1 to kMaxRows and columns 2 to kMaxCols; the inserted row then
         // moves the sum cell to row 2 and the top of its range to 2, while the bottom stays at
         // the last row.
         s.SetSumFormula(1, 1, -5, 2, Sheet::kMaxRows + 5, Sheet::kMaxCols + 9);
         s.InsertRange(1, -1, 1, -1, 3);
       },
       [](const Sheet& s) {
         EXPECT_EQ(s.SumFormulas().at({2, 1}), (std::array<int, 4>{2, 2, Sheet::kMaxRows, Sheet::kMaxCols}));
         EXPECT_EQ(s.NumberRC(2, 1), 4);
       }},
      {"cells moved up and down within columns take their sums along",
       [](Sheet& s) {
         for (int r = 1; r <= 4; ++r) s.SetNumberRC(r, 1, r);
         s.SetNumberRC(1, 2, 100);
         s.SetSumFormula(6, 1, 1, 1, 4, 1);
         s.SetSumFormula(6, 2, 1, 1, 4, 2);    // over both columns: stays
         // Column 1 alone moves up one: 2, 3 and 4 move to rows 1 to 3 and the sum cell from row 6
         // to row 5, giving 9; the sum over columns 1 and 2 spans a column that did not move, so
         // it stays.
         s.DeleteRange(1, 1, 1, 1, 2);         // 2 3 4 move up, the sum to row 5
       },
       [](const Sheet& s) {
         EXPECT_TRUE(s.IsFormula(5, 1));
         EXPECT_FALSE(s.IsFormula(6, 1));
         EXPECT_EQ(s.NumberRC(5, 1), 2 + 3 + 4);
         EXPECT_EQ(s.SumFormulas().at({6, 2}), (std::array<int, 4>{1, 1, 4, 2}));
         Sheet t = s;
         // Two cells inserted in column 1 move the values to rows 3 to 5 and the sum cell to row
         // 7, raising MaxRow to 7.
         t.InsertRange(1, 1, 2, 1, 2);          // down again by two
         EXPECT_TRUE(t.IsFormula(7, 1));
         EXPECT_EQ(t.NumberRC(7, 1), 2 + 3 + 4);
         EXPECT_EQ(t.TextRC(3, 1), "2");
         EXPECT_EQ(t.MaxRow(), 7);
       }},
      {"values that the file cannot hold",
       [](Sheet& s) {
         CellFont odd;
         // Size 5000 is cut to 1000, the colour loses its top byte, a NaN size becomes 0, and the
         // header height, column count and check box value 9 are brought within range.
         odd.size = 5000;
         odd.color = 0xFF123456;
         s.SetFontRC(1, 1, odd);
         odd.size = std::nan("");
         s.SetFontRC(1, 2, odd);
         s.SetHeaderHeight(1 << 30);
         s.SetMaxCol(5000);
         s.AddCheckBox(3, 2, 2);
         s.SetObjValue(3, 9);
         // A NaN number reads 0, an empty text makes an empty cell, and an empty-kind cell drops
         // the value and text it was given.
         s.SetCell(2, 1, Cell{Cell::Kind::Number, std::nan(""), "", {}});
         s.SetCell(2, 2, Cell{Cell::Kind::Text, 0, "", {}});
         s.SetCell(2, 3, Cell{Cell::Kind::Empty, 7, "hidden", {}});
       },
       [](const Sheet& s) {
         EXPECT_EQ(s.FontRC(1, 1).size, 1000);
         EXPECT_EQ(s.FontRC(1, 1).color, 0x123456u);
         EXPECT_EQ(s.FontRC(1, 2).size, 0);
         EXPECT_EQ(s.HeaderHeight(), Sheet::kMaxHeaderHeight);
         EXPECT_EQ(s.MaxCol(), Sheet::kMaxCols);
         EXPECT_EQ(s.ObjValue(3), 0);
         EXPECT_EQ(s.NumberRC(2, 1), 0);
         EXPECT_TRUE(s.IsEmpty(2, 2));
         EXPECT_TRUE(s.IsEmpty(2, 3));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Workbook wb;
    // Operations run on sheet 1 of a new workbook.
    c.operations(wb.SheetAt(1));
    // The check runs before the round trip, so the sheet itself already holds only values the file
    // can keep; the round trip then shows that the file keeps them.
    c.check(wb.SheetAt(1));
    ExpectReadsBackTheSame(wb);
  }
}
