// The check that a CSV file is UTF-8, against a plain strict decoder on
// texts with every odd character at every offset around its blocks.
#include <gtest/gtest.h>

#include <string>

#include "CsvEncoding.h"
#include "MixedUtf8.h"

namespace {

TEST(FirstNonUtf8, MatchesAPlainDecoderOnMixedTexts) {
  for (const std::string& text : mixed_utf8::Texts()) {
    std::size_t expected = std::string_view::npos;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t length = mixed_utf8::StrictLength(text, at);
      if (length == 0) {
        expected = at;
        break;
      }
      at += length;
    }
    EXPECT_EQ(FirstNonUtf8(text), expected) << testing::PrintToString(text);
  }
}

}  // namespace
