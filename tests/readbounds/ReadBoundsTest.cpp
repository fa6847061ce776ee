// What reading a workbook file costs follows its cells and texts, not the way the file is
// laid out: members the format does not know, nesting, column headings, workbook texts and
// check boxes are read as they stream and bounded. Each crafted file here is a few MB of
// such structure around a small workbook; the heap the read takes at its peak is counted
// by this program's own operator new and must stay far below the file's size (the reader
// keeps one buffer of the file and the little the workbook holds).
#include <gtest/gtest.h>

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "engine/PageStore.h"
#include "platform/grid/Workbook.h"
#include "reports/CustomerList.h"
#include "tests/support/TempFolder.h"

namespace {

std::atomic<std::size_t> g_inUse{0};
std::atomic<std::size_t> g_peak{0};

void Allocated(std::size_t bytes) {
  const std::size_t now = g_inUse.fetch_add(bytes) + bytes;
  std::size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

// Every allocation of the program through new and delete is counted (the aligned forms,
// which nothing here uses, are left as they are).
void* operator new(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (p == nullptr) throw std::bad_alloc();
  Allocated(malloc_usable_size(p));
  return p;
}
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  g_inUse.fetch_sub(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

namespace fs = std::filesystem;

// The most heap a read of these files may take at its peak beyond what was in use before.
constexpr std::size_t kMostHeap = 256 * 1024;
// The size of the structure each crafted file carries.
constexpr int kCount = 1000000;

// The heap in use at the peak of `read`, beyond what was in use before it.
template <class Read>
std::size_t PeakHeapOf(Read&& read) {
  const std::size_t before = g_inUse.load();
  g_peak.store(before);
  read();
  return g_peak.load() - before;
}

std::string Repeated(const std::string& piece, int n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// n members "k1": "v", "k2": "v", ... of an object, each followed by a comma.
std::string Members(int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += "\"k" + std::to_string(i) + "\": \"v\", ";
  return out;
}

// A list of n zeros.
std::string Zeros(int n) { return "[" + Repeated("0,", n - 1) + "0]"; }

// The members of a small workbook of one sheet (format, version, the sheet with one
// customer-like row), after the opening brace.
std::string Body(const std::string& sheet) {
  return R"("format": "Quorvant workbook", "version": 1, "sheets": [{"name": ")" + sheet +
         R"(", "maxRow": 1, "cells": [[1, 1, 1], [1, 2, "A"]]}]})";
}

class ReadBoundsTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    folder_.Write(name, text);
    const std::string path = folder_.File(name);
    EXPECT_GE(fs::file_size(path), 1u << 20) << name;  // the structure, not the workbook, is large
    return path;
  }
  qv::testing_support::TempFolder folder_{"qv-readbounds"};
};

TEST_F(ReadBoundsTest, AWorksheetReadTakesLittleHeapWhateverItsStructure) {
  struct Case {
    const char* name;
    std::string text;
    const char* refusal;  // part of the message; empty: read
  } cases[] = {
      {"a wide list under a member the format does not know", R"({"junk": )" + Zeros(kCount) + ", " + Body("Worksht"),
       ""},
      {"nesting under a member the format does not know",
       R"({"junk": )" + Repeated("[", kCount) + Repeated("]", kCount) + ", " + Body("Worksht"),
       "nest deeper than a workbook's"},
      {"lists the format does not know in a sheet, after a cell's font and in the font",
       R"({"format": "Quorvant workbook", "version": 1, "sheets": [{"name": "Worksht", "junk": )" + Zeros(kCount / 3) +
           R"(, "cells": [[1, 2, "A", {"bold": true, "junk": )" + Zeros(kCount / 3) + "}, " + Zeros(kCount / 3) +
           "]]}]}",
       ""},
      {"more column headings than a sheet has columns",
       R"({"format": "Quorvant workbook", "version": 1, "sheets": [{"name": "Worksht", "headings": [)" +
           Repeated(R"("a",)", kCount) + R"("CT"]}]})",
       "the column headings of sheet Worksht are damaged"},
      {"more workbook texts than a workbook keeps",
       R"({"texts": {)" + Members(kCount / 8) + R"("k": "v"}, )" + Body("Worksht"),
       "it holds more than 1000 workbook texts"},
      {"more check boxes than a workbook keeps",
       R"({"format": "Quorvant workbook", "version": 1, "sheets": [{"name": "Worksht", "checkBoxes": [)" +
           Repeated(R"({"id": 1, "row": 1, "col": 1}, )", kCount / 10) + R"({"id": 1, "row": 1, "col": 1}]}]})",
       "it holds more than 1000 check boxes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("crafted.QVX", c.text);
    qv::grid::Workbook wb;
    wb.SetTextRC(3, 3, "kept");
    std::string error;
    bool read = false;
    const std::size_t peak = PeakHeapOf([&] { read = wb.Read(path, error, qv::WorksheetReadLimits()); });
    EXPECT_LT(peak, kMostHeap);
    if (*c.refusal == 0) {
      ASSERT_TRUE(read) << error;
      EXPECT_EQ(wb.TextRC(1, 2), "A");
    } else {
      EXPECT_FALSE(read);
      EXPECT_NE(error.find(path), std::string::npos) << error;
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
      EXPECT_EQ(wb.TextRC(3, 3), "kept");  // the workbook in memory stays as it was
    }
  }
}

TEST_F(ReadBoundsTest, ACustomerListReadTakesLittleHeapWhateverItsStructure) {
  using qv::reports::CustomerList;
  {
    const std::string path = Write("wide.vts", R"({"junk": )" + Zeros(kCount) + ", " + Body("Customers"));
    CustomerList list;
    std::string error;
    CustomerList::LoadResult result{};
    const std::size_t peak = PeakHeapOf([&] { result = list.LoadFile(path, error); });
    EXPECT_LT(peak, kMostHeap);
    EXPECT_EQ(result, CustomerList::LoadResult::Loaded) << error;
  }
  {
    const std::string path =
        Write("deep.vts", R"({"junk": )" + Repeated("[", kCount) + Repeated("]", kCount) + ", " + Body("Customers"));
    const std::string before = [&] {
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    CustomerList list;
    std::string error;
    CustomerList::LoadResult result{};
    const std::size_t peak = PeakHeapOf([&] { result = list.LoadFile(path, error); });
    EXPECT_LT(peak, kMostHeap);
    EXPECT_EQ(result, CustomerList::LoadResult::Damaged);
    EXPECT_NE(error.find("nest deeper than a workbook's"), std::string::npos) << error;
    EXPECT_FALSE(list.CanSave());  // a damaged list is never written over its file
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
  }
}

}  // namespace
