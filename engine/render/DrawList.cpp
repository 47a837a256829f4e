/*
 * Collects triangles into one vertex and one index array, cut into batches of equal texture and
 * clip. NullRenderBackend walks the batches only to count them and their triangles.
 */
#include <vector>

#include "engine/render/RenderBackend.h"

namespace lumo {

void DrawList::Add(Texture2D* texture, const Vertex* verts, int vertexCount, const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  // Callers number their vertices from 0; with four vertices already stored, their index 2 becomes
  // 6.
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), verts, verts + vertexCount);
  // Only the last batch may grow: joining an earlier one with the same texture would change the
  // drawing order.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().clip != clip_) {
    batches_.push_back(Batch{texture, clip_, static_cast<int>(indices_.size()), 0});
  }
  for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
  batches_.back().indexCount += indexCount;
}

void DrawList::AddQuad(Texture2D* texture, const Vertex& v0, const Vertex& v1, const Vertex& v2, const Vertex& v3) {
  const Vertex v[4] = {v0, v1, v2, v3};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  Add(texture, v, 4, idx, 6);
}

void DrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clip_.reset();
}

void NullRenderBackend::Submit(const DrawList& list) {
  for (const auto& b : list.batches()) {
    if (b.indexCount <= 0) continue;
    ++stats_.batches;
    stats_.triangles += b.indexCount / 3;
  }
}

}  // namespace lumo
