#pragma once
// The text of a merged report as a reader sees it: paragraphs as lines, tabs as TAB, the
// markup dropped. Enough for the shipped templates, which write "\par " and "\tab " with
// their blank.
#include <sstream>
#include <string>
#include <vector>

#include "reports/RtfText.h"

namespace qv::reports::test {

inline std::string ReportText(const std::string& rtf) {
  std::string s;
  s.reserve(rtf.size());
  for (size_t i = 0; i < rtf.size();) {
    if (rtf.compare(i, 5, "\\par ") == 0) {
      s += "\x01";
      i += 5;
    } else if (rtf.compare(i, 5, "\\tab ") == 0) {
      s += "\x02";
      i += 5;
    } else {
      s += rtf[i++];
    }
  }
  std::string t = PlainText(s);
  for (char& c : t) {
    if (c == '\x01') c = '\n';
    if (c == '\x02') c = '\t';
  }
  return t;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The line that starts with `label` (empty when there is none).
inline std::string LineStarting(const std::string& text, const std::string& label) {
  for (const std::string& l : Lines(text))
    if (l.rfind(label, 0) == 0) return l;
  return {};
}

}  // namespace qv::reports::test
