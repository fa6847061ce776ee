// Keep-with-next (\keepn) and keep-lines-together (\keep): read into the paragraph, held
// until \pard, written back, and carried through the Qt document and back.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

#include "editor/richtext/Rtf.h"
#include "editor/richtextqt/RichTextQt.h"

using namespace qv::richtext;

namespace {

std::vector<ParagraphFormat> Formats(const Document& d) {
  std::vector<ParagraphFormat> out;
  for (const Block& b : d.blocks)
    if (const auto* p = std::get_if<Paragraph>(&b)) out.push_back(p->format);
  return out;
}

const char* const kRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
    "\\pard\\keep\\keepn\\plain\\f0 Due at Signing\\par "
    "First payment\\par "
    "\\pard\\plain\\f0 Total due\\par "
    "\\pard\\keepn\\keepn0\\f0 Not kept\\par }";

TEST(KeepParagraphs, AreReadUntilPardAndWrittenBack) {
  const RtfReadResult r = ReadRtf(kRtf);
  ASSERT_TRUE(r.ok) << r.error;
  const std::vector<ParagraphFormat> f = Formats(r.document);
  ASSERT_EQ(f.size(), 4u);
  // The heading and the line after it (no \pard between) keep; \pard ends it; \keepn0 is off.
  const bool keepWithNext[] = {true, true, false, false};
  const bool keepTogether[] = {true, true, false, false};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(f[i].keepWithNext, keepWithNext[i]) << i;
    EXPECT_EQ(f[i].keepTogether, keepTogether[i]) << i;
  }
  const std::string written = WriteRtf(r.document);
  EXPECT_NE(written.find("\\keepn"), std::string::npos);
  const RtfReadResult again = ReadRtf(written);
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(Formats(again.document), f);

  // Through the Qt document and back.
  QTextDocument q;
  qt::ToQTextDocument(r.document, q);
  const Document back = qt::FromQTextDocument(q);
  std::vector<ParagraphFormat> fb = Formats(back);
  ASSERT_GE(fb.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(fb[i].keepWithNext, keepWithNext[i]) << i;
    EXPECT_EQ(fb[i].keepTogether, keepTogether[i]) << i;
  }
}

}  // namespace
