// The size of a picture is read from its header before it is decoded, and a
// picture over the limit is refused unread, on every way a picture comes in:
// bytes (downloads), files on the device, and the download handler.
#include <filesystem>

#include "PictureTestSupport.h"
#include "engine/media/Downloads.h"
#include "engine/media/PictureFile.h"
#include "engine/render/Texture.h"

namespace lumo::pictures {
namespace {

// A PNG header (signature, IHDR, IEND) that claims w x h.
std::vector<uint8_t> PngClaiming(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t side : {w, h})
    for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<uint8_t>(side >> shift));
  for (uint8_t v : {8, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);
  for (char c : std::string("IEND")) b.push_back(static_cast<uint8_t>(c));
  for (uint8_t v : {0xAE, 0x42, 0x60, 0x82}) b.push_back(v);
  return b;
}

TEST(PictureSize, IsReadFromTheHeaderOfEveryFormat) {
  Texture2D picture(37, 21);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int w, h;
  };
  // GIF, BMP and WebP headers written by hand: the smallest that say a size.
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 37, 0, 21, 0, 0, 0, 0};
  std::vector<uint8_t> bmp(54, 0);
  bmp[0] = 'B', bmp[1] = 'M', bmp[18] = 37, bmp[22] = 0xEB, bmp[23] = 0xFF, bmp[24] = 0xFF, bmp[25] = 0xFF;  // height -21
  std::vector<uint8_t> webp = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0, 0,
                               0,   0,   0,   0,   36, 0, 0, 20, 0, 0};
  const Case cases[] = {{"PNG", picture.EncodeToPNG(), 37, 21},
                        {"JPEG", picture.EncodeToJPG(), 37, 21},
                        {"GIF", gif, 37, 21},
                        {"BMP, rows from the top", bmp, 37, 21},
                        {"WebP", webp, 37, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int w = 0, h = 0;
    ASSERT_TRUE(Texture2D::ReadSize(c.bytes.data(), c.bytes.size(), w, h));
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
  int w = 0, h = 0;
  std::string why;
  const std::string text = "<html>not a picture</html>";
  EXPECT_FALSE(Texture2D::ReadSize(reinterpret_cast<const uint8_t*>(text.data()), text.size(), w, h, &why));
  EXPECT_NE(why.find("not a PNG"), std::string::npos);
  const std::vector<uint8_t> cut = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0};
  EXPECT_FALSE(Texture2D::ReadSize(cut.data(), cut.size(), w, h, &why)) << "a header cut short";
}

TEST(PictureSize, APictureOverTheLimitIsRefusedUnread) {
  struct Case {
    uint32_t w, h;
    bool allowed;
  };
  const Case cases[] = {{4096, 4096, true},   {8192, 2048, true},  {4097, 4096, false},
                        {8193, 10, false},    {60000, 60000, false}, {0x7FFFFFFFu, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const std::vector<uint8_t> bytes = PngClaiming(c.w, c.h);
    std::string why;
    const int64_t before = Texture2D::residentBytes();
    EXPECT_EQ(PictureFile::Decode(bytes, &why), nullptr);  // a header only: never a picture
    EXPECT_EQ(Texture2D::residentBytes(), before);
    EXPECT_EQ(why.find("over the limit") != std::string::npos, !c.allowed) << why;
  }
  // The download handler names the address; a file on the device is refused the same way.
  DownloadHandlerTexture handler(false, "http://pictures/huge.png");
  std::string error;
  EXPECT_FALSE(handler.OnComplete(PngClaiming(60000, 60000), error));
  EXPECT_NE(error.find("http://pictures/huge.png"), std::string::npos) << error;
  EXPECT_NE(error.find("60000 x 60000 pixels, over the limit of 4096 x 4096"), std::string::npos) << error;
  lumo::test::TempDir dir;
  const std::string path = (dir.path() / "huge.png").string();
  ASSERT_TRUE(WriteFileAtomic(path, PngClaiming(60000, 60000)));
  EXPECT_EQ(PictureFile::Load(path, &error), nullptr);
  EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
  EXPECT_EQ(Texture2D::LoadFile(path, &error), nullptr);
  EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
  // Pictures within the limit still decode.
  Texture2D small(37, 21);
  auto back = PictureFile::Decode(small.EncodeToPNG());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width(), 37);
}

}  // namespace
}  // namespace lumo::pictures
