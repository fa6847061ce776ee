#pragma once
// A printed PDF read back page by page, as pdftotext -layout lays out its text: for tests of
// where page breaks fall.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace qv::testing_support {

// The pages of `pdf` (empty when pdftotext can not read it).
inline std::vector<std::string> PdfPages(const std::string& pdf) {
  const std::string cmd = "pdftotext -layout '" + pdf + "' - 2>/dev/null";
  std::string text;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    ::pclose(p);
  }
  std::vector<std::string> pages;
  std::stringstream in(text);
  for (std::string page; std::getline(in, page, '\f');) pages.push_back(page);
  return pages;
}

// The page (from 0) that holds `text`, -1 when none does.
inline int PageOf(const std::vector<std::string>& pages, const std::string& text) {
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

}  // namespace qv::testing_support
