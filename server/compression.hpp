// Compressed answers, made once per body and kept: the pack is static, so a
// record answer, the settings document or a page is compressed the first
// time a client asks for it and served from memory afterwards. Small bodies
// are compressed on the spot; a large one is compressed in the background
// while the first requests get it as it is. Nothing is compressed per
// request, so a large document never takes longer to arrive compressed than
// plain.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace lumo::server {

enum class Encoding { identity, gzip, br };

// The encoding for a client's Accept-Encoding: br before gzip, none when the
// client names neither (or refuses them with q=0).
Encoding choose_encoding(std::string_view accept_encoding);
const char* encoding_name(Encoding e);

// Text types worth compressing (JSON, HTML, CSS, SVG, plain text).
bool is_compressible_type(std::string_view content_type);

// `data` compressed; empty when compression failed.
std::string compress_bytes(std::string_view data, Encoding e);

class CompressedCache {
public:
  // Bodies up to `inline_limit` bytes are compressed in the calling thread;
  // larger ones up to `max_size` in the background; larger still never.
  CompressedCache(std::size_t inline_limit = 64 * 1024, std::size_t max_size = 32u << 20,
                  std::size_t budget = 256u << 20);
  ~CompressedCache();
  CompressedCache(const CompressedCache&) = delete;
  CompressedCache& operator=(const CompressedCache&) = delete;

  // `body` in encoding `e`, or nullptr: not worth it (too small, too large,
  // does not shrink) or not ready yet. `body` must stay unchanged while it
  // lives (the cache keeps it alive).
  std::shared_ptr<const std::string> get(const std::shared_ptr<const std::string>& body, Encoding e);

  // Waits until the background compressions queued so far are done (tests).
  void drain();

private:
  struct Entry {
    std::shared_ptr<const std::string> source;
    std::shared_ptr<const std::string> encoded[2];  // gzip, br
    bool tried[2] = {false, false};
  };
  void run();
  std::shared_ptr<const std::string> make(const std::string& source, Encoding e);

  std::size_t inline_limit_, max_size_, budget_;
  std::size_t used_ = 0;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::condition_variable idle_;
  std::unordered_map<const std::string*, Entry> entries_;
  std::deque<std::pair<const std::string*, Encoding>> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace lumo::server
