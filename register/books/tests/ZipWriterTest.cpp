// The zip container as libzip reads it back: whole entries, entries joined
// from pieces deflated apart, and the zip64 fields of a large entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZipReadBack.h"
#include "ZipWriter.h"

namespace {

std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i < to; ++i) text += "<row r=\"" + std::to_string(i) + "\">строка</row>";
  return text;
}

TEST(ZipWriterTest, PiecesDeflatedApartReadBackAsOneEntry) {
  for (const bool large : {false, true}) {
    SCOPED_TRACE(large);
    std::string archive;
    ZipWriter zip([&](std::string_view bytes) { archive += bytes; });
    zip.AddStored("mimetype", "application/x-test");
    zip.AddDeflated("small.xml", "<a/>");
    zip.Begin("sheet.xml", large);
    zip.Append("<head>");
    std::vector<DeflatedPiece> pieces(3);
    pieces[0].Deflate(Lines(0, 5000));
    pieces[1].Deflate("");
    pieces[2].Deflate(Lines(5000, 9000));
    for (const DeflatedPiece& piece : pieces) zip.Append(piece);
    zip.Append("</head>");
    zip.End();
    zip.AddDeflated("after.xml", "");
    zip.Finish();
    EXPECT_EQ(zip.Written(), archive.size());

    std::string error;
    const std::vector<ZipEntry> entries = ReadZip(archive, &error);
    ASSERT_EQ(entries.size(), 4u) << error;
    EXPECT_EQ(entries[0].Name, "mimetype");
    EXPECT_TRUE(entries[0].Stored);
    EXPECT_EQ(entries[0].Data, "application/x-test");
    // The stored first entry's name and data sit where a file sniffer looks.
    EXPECT_EQ(archive.substr(30, 26), "mimetypeapplication/x-test");
    EXPECT_EQ(entries[1].Data, "<a/>");
    EXPECT_FALSE(entries[2].Stored);
    EXPECT_EQ(entries[2].Data, "<head>" + Lines(0, 9000) + "</head>");
    EXPECT_EQ(entries[3].Name, "after.xml");
    EXPECT_EQ(entries[3].Data, "");
  }
}

}  // namespace
