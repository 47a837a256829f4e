#include "engine/render/Resample.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace lumo {
namespace {

// The source pixels one destination pixel covers along an axis, with weights
// in 1/65536 that add up to exactly 65536.
struct Taps {
  std::vector<int> first, count, weights;  // weights of pixel i start at offset[i]
  std::vector<int> offset;
};

Taps MakeTaps(int from, int to) {
  Taps t;
  const double step = static_cast<double>(from) / to;
  for (int d = 0; d < to; ++d) {
    const double a = d * step, b = std::min<double>(from, (d + 1) * step);
    const int i0 = static_cast<int>(std::floor(a)), i1 = std::min(from, static_cast<int>(std::ceil(b)));
    t.first.push_back(i0);
    t.count.push_back(i1 - i0);
    t.offset.push_back(static_cast<int>(t.weights.size()));
    int sum = 0;
    for (int i = i0; i < i1; ++i) {
      const double cover = std::min<double>(i + 1, b) - std::max<double>(i, a);
      const int w = static_cast<int>(std::lround(cover / (b - a) * 65536.0));
      t.weights.push_back(w);
      sum += w;
    }
    t.weights.back() += 65536 - sum;  // rounding: the last tap takes the rest
  }
  return t;
}

// Runs body(rowBegin, rowEnd) over [0, rows) on up to four threads.
template <class Body>
void Rows(int rows, int64_t work, Body body) {
  const int n = work < (1 << 20) ? 1 : std::clamp<int>(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
  std::vector<std::thread> threads;
  const int per = (rows + n - 1) / n;
  for (int k = 1; k < n; ++k)
    if (k * per < rows) threads.emplace_back(body, k * per, std::min(rows, (k + 1) * per));
  body(0, std::min(rows, per));
  for (auto& th : threads) th.join();
}

}  // namespace

void ShrinkRgba(const uint8_t* src, int sw, int sh, std::vector<uint8_t>& dst, int dw, int dh) {
  dw = std::clamp(dw, 1, sw);
  dh = std::clamp(dh, 1, sh);
  const Taps tx = MakeTaps(sw, dw), ty = MakeTaps(sh, dh);
  dst.resize(static_cast<size_t>(dw) * dh * 4);
  // Row by row of the result: the source rows it covers are shrunk across
  // (8.8 fixed point) and added up with their weights, so nothing bigger than
  // a row is held besides the two pictures.
  Rows(dh, static_cast<int64_t>(sw) * sh, [&](int y0, int y1) {
    std::vector<uint32_t> across(static_cast<size_t>(dw) * 4);
    std::vector<uint64_t> acc(static_cast<size_t>(dw) * 4);
    for (int y = y0; y < y1; ++y) {
      std::fill(acc.begin(), acc.end(), 0);
      const int* wy = ty.weights.data() + ty.offset[y];
      for (int k = 0; k < ty.count[y]; ++k) {
        const uint8_t* row = src + static_cast<size_t>(ty.first[y] + k) * sw * 4;
        for (int x = 0; x < dw; ++x) {
          uint32_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
          const int* w = tx.weights.data() + tx.offset[x];
          const uint8_t* p = row + static_cast<size_t>(tx.first[x]) * 4;
          for (int j = 0; j < tx.count[x]; ++j, p += 4) {
            const uint32_t wj = static_cast<uint32_t>(w[j]);
            a0 += p[0] * wj;
            a1 += p[1] * wj;
            a2 += p[2] * wj;
            a3 += p[3] * wj;
          }
          uint64_t* o = acc.data() + static_cast<size_t>(x) * 4;
          const uint64_t wk = static_cast<uint32_t>(wy[k]);
          o[0] += ((a0 + 128) >> 8) * wk;
          o[1] += ((a1 + 128) >> 8) * wk;
          o[2] += ((a2 + 128) >> 8) * wk;
          o[3] += ((a3 + 128) >> 8) * wk;
        }
      }
      uint8_t* out = dst.data() + static_cast<size_t>(y) * dw * 4;
      for (size_t i = 0; i < acc.size(); ++i)
        out[i] = static_cast<uint8_t>(std::min<uint64_t>(255, (acc[i] + (1ull << 23)) >> 24));
    }
  });
}

}  // namespace lumo
