/*
 * Holds the queue of bytes to send and the per-thread pointer to the current exchange. Answers are
 * added with append() or append_shared(); a sender alternates gather(), which only points at the
 * bytes, with consume(), which drops what went out. size_ is the sum of the piece sizes
 * throughout.
 */
#include "exchange.hpp"

#include <algorithm>

namespace lumo::server {

namespace {
thread_local Exchange* t_current = nullptr;
// Small copies are merged into one piece, so an answer's head and a small
// body go out in one iovec.
constexpr std::size_t kMergeLimit = 16 * 1024;
}  // namespace

bool iequals_ascii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
         });
}

void Output::append(std::string_view bytes) {
  if (bytes.empty()) return;
  // A partly sent piece can still grow: offset skips the sent bytes, and new ones go on the end.
  if (!pieces_.empty() && !pieces_.back().shared && pieces_.back().owned.size() < kMergeLimit) {
    pieces_.back().owned.append(bytes);
    pieces_.back().size += bytes.size();
  } else {
    Piece p;
    p.owned.assign(bytes);
    p.size = bytes.size();
    pieces_.push_back(std::move(p));
  }
  size_ += bytes.size();
}

void Output::append_shared(std::shared_ptr<const std::string> buffer, std::size_t offset, std::size_t size) {
  if (size == 0) return;
  Piece p;
  p.shared = std::move(buffer);
  p.offset = offset;
  p.size = size;
  pieces_.push_back(std::move(p));
  size_ += size;
}

void Output::clear() {
  pieces_.clear();
  size_ = 0;
}

// The iovecs point into the pieces, so use them before the next append(), consume() or clear().
int Output::gather(iovec* out, int max) const {
  int n = 0;
  for (auto it = pieces_.begin(); it != pieces_.end() && n < max; ++it, ++n) {
    out[n].iov_base = const_cast<char*>(it->data());
    out[n].iov_len = it->size;
  }
  return n;
}

void Output::consume(std::size_t n) {
  // With pieces of 100 and 50 bytes, consume(120) removes the first and leaves the second at
  // offset 20 with 30 to go.
  n = std::min(n, size_);
  size_ -= n;
  while (n > 0) {
    Piece& p = pieces_.front();
    if (n < p.size) {
      p.offset += n;
      p.size -= n;
      return;
    }
    n -= p.size;
    pieces_.pop_front();
  }
}

std::string Output::str() const {
  std::string s;
  s.reserve(size_);
  for (const Piece& p : pieces_) s.append(p.data(), p.size);
  return s;
}

const std::string* Exchange::set_aside_header(std::string_view name) const {
  for (const auto& [k, v] : set_aside) {
    if (iequals_ascii(k, name)) return &v;
  }
  return nullptr;
}

Exchange* Exchange::current() { return t_current; }

// Scopes can nest on a thread; each puts back the exchange it found.
Exchange::Scope::Scope(Exchange& ex) : previous_(t_current) { t_current = &ex; }
Exchange::Scope::~Scope() { t_current = previous_; }

}  // namespace lumo::server
