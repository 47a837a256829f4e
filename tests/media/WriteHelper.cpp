// Writes two big pictures over one file, turn about, until it is killed: the
// cache-file crash test SIGKILLs it in the middle of a write.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/media/PictureFile.h"
#include "tests/media/Noise.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FILE SIZE\n", argv[0]);
    return 2;
  }
  const int size = std::atoi(argv[2]);
  auto a = lumo::testing::Noise(size, size, 1);
  auto b = lumo::testing::Noise(size, size, 2);
  for (unsigned i = 0;; ++i) {
    std::string error;
    if (!lumo::PictureFile::SavePNG(i % 2 ? *b : *a, argv[1], &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
}
