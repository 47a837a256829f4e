/*
 * Picks an encoding from Accept-Encoding, compresses bytes with brotli or zlib, and caches the
 * results per body. A call to get() compresses a small body itself and hands a larger one to the
 * worker thread in run(), returning nullptr until the result is stored. The entries, the queue,
 * used_ and the two flags are shared under mutex_, which is released while make() compresses so
 * that other requests are not held up.
 */
#include "compression.hpp"

#include <brotli/encode.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>

#include "exchange.hpp"

namespace lumo::server {

namespace {

constexpr std::size_t kMinSize = 256;  // below this compression does not pay for itself
constexpr int kGzipLevel = 6;
constexpr int kBrotliQuality = 5;       // fast, and close to gzip -9 in size

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The q-value of `coding` in an Accept-Encoding value: -1 when it is not
// named (a "*" names every coding).
double quality_of(std::string_view header, std::string_view coding) {
  double star = -1, named = -1;
  while (!header.empty()) {
    const std::size_t comma = header.find(',');
    std::string_view item = trim(header.substr(0, comma));
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    const std::size_t semi = item.find(';');
    const std::string_view name = trim(item.substr(0, semi));
    double q = 1.0;
    if (semi != std::string_view::npos) {
      const std::string_view param = trim(item.substr(semi + 1));
      if (param.size() > 2 && (param[0] == 'q' || param[0] == 'Q') && param[1] == '=') {
        // Text that is no number reads as 0, so the coding counts as refused.
        q = std::strtod(std::string(param.substr(2)).c_str(), nullptr);
      }
    }
    if (iequals_ascii(name, coding)) named = q;
    if (name == "*") star = q;
  }
  // A coding's own entry beats the star: "br;q=0, *" gives 0 for br and 1 for gzip.
  return named >= 0 ? named : star;
}

}  // namespace

Encoding choose_encoding(std::string_view accept_encoding) {
  if (quality_of(accept_encoding, "br") > 0) return Encoding::br;
  if (quality_of(accept_encoding, "gzip") > 0) return Encoding::gzip;
  return Encoding::identity;
}

const char* encoding_name(Encoding e) {
  switch (e) {
    case Encoding::gzip: return "gzip";
    case Encoding::br: return "br";
    default: return "identity";
  }
}

bool is_compressible_type(std::string_view type) {
  // Parameters are cut off first, so "application/json; charset=utf-8" matches "application/json".
  type = trim(type.substr(0, type.find(';')));
  return type.rfind("text/", 0) == 0 || type == "application/json" || type == "image/svg+xml" ||
         type == "application/javascript" || type == "application/xml";
}

std::string compress_bytes(std::string_view data, Encoding e) {
  if (e == Encoding::br) {
    std::string out(BrotliEncoderMaxCompressedSize(data.size()), '\0');
    // Passed in as the room available and changed by the encoder to the length written.
    std::size_t size = out.size();
    if (out.empty() ||
        !BrotliEncoderCompress(kBrotliQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, data.size(),
                               reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                               reinterpret_cast<std::uint8_t*>(out.data()))) {
      return {};
    }
    out.resize(size);
    return out;
  }
  if (e == Encoding::gzip) {
    z_stream z{};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of
    // its own.
    if (deflateInit2(&z, kGzipLevel, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // The buffer has deflateBound() bytes, so one call with Z_FINISH can take the whole input; any
    // result but Z_STREAM_END means the output is incomplete.
    const int rc = deflate(&z, Z_FINISH);
    const std::size_t size = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return {};
    out.resize(size);
    return out;
  }
  return std::string(data);
}

// The thread may start here because worker_ is the last member declared: the mutex, the conditions
// and the queue it uses already exist.
CompressedCache::CompressedCache(std::size_t inline_limit, std::size_t max_size, std::size_t budget)
    : inline_limit_(inline_limit), max_size_(max_size), budget_(budget), worker_([this] { run(); }) {}

// Drops queued work, but a compression already running is finished before join() returns.
CompressedCache::~CompressedCache() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  cv_.notify_all();
  worker_.join();
}

// Touches no shared state, so it is called without the lock. A body of 1000 bytes must come down
// to 875 or fewer to be kept.
std::shared_ptr<const std::string> CompressedCache::make(const std::string& source, Encoding e) {
  std::string out = compress_bytes(source, e);
  // Kept only when it saves at least an eighth.
  if (out.empty() || out.size() > source.size() - source.size() / 8) return nullptr;
  return std::make_shared<const std::string>(std::move(out));
}

std::shared_ptr<const std::string> CompressedCache::get(const std::shared_ptr<const std::string>& body, Encoding e) {
  if (e == Encoding::identity || !body || body->size() < kMinSize || body->size() > max_size_) return nullptr;
  const int slot = e == Encoding::gzip ? 0 : 1;
  std::unique_lock<std::mutex> lock(mutex_);
  auto it = entries_.find(body.get());
  if (it == entries_.end()) {
    // The budget is tested only when a new body is entered, and used_ counts compressed bytes.
    if (used_ >= budget_) return nullptr;  // full: served as it is
    it = entries_.emplace(body.get(), Entry{}).first;
    // The key is a bare address; holding the body keeps that address from being reused for another
    // string.
    it->second.source = body;
  }
  Entry& entry = it->second;
  if (entry.tried[slot]) return entry.encoded[slot];
  // Set before the work starts, so each body is compressed once per encoding. Callers that come
  // meanwhile get nullptr, and so do later ones if the result was not worth keeping.
  entry.tried[slot] = true;
  if (body->size() > inline_limit_) {
    queue_.emplace_back(body.get(), e);
    cv_.notify_one();
    return nullptr;
  }
  lock.unlock();
  auto encoded = make(*body, e);
  lock.lock();
  // The reference is still good after the unlocked stretch: entries are not erased, and an
  // unordered_map keeps references valid when it grows.
  entry.encoded[slot] = encoded;
  if (encoded) used_ += encoded->size();
  return encoded;
}

void CompressedCache::drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  // An empty queue is not enough, since the worker takes a job off it before compressing; busy_
  // covers that time.
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void CompressedCache::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    const auto [key, e] = queue_.front();
    queue_.pop_front();
    auto it = entries_.find(key);
    if (it == entries_.end()) continue;
    std::shared_ptr<const std::string> source = it->second.source;
    busy_ = true;
    lock.unlock();
    auto encoded = make(*source, e);
    lock.lock();
    busy_ = false;
    // Looked up again because an insertion during the unlocked stretch may have rehashed the map,
    // which invalidates iterators.
    it = entries_.find(key);
    if (it != entries_.end()) {
      it->second.encoded[e == Encoding::gzip ? 0 : 1] = encoded;
      if (encoded) used_ += encoded->size();
    }
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace lumo::server
