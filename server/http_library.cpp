#include "http_library.hpp"

#include <climits>

namespace lumo::server {

LibraryServer::LibraryServer() {
  // Any valid-looking socket: the library writes bodies only while this is set.
  svr_sock_ = INT_MAX;
}

bool LibraryServer::serve_one(httplib::Stream& strm, bool close, bool& closed,
                              const std::function<void(httplib::Request&)>& setup) {
  return process_request(strm, close, closed, setup);
}

bool has_content_provider(const httplib::Response& res) { return static_cast<bool>(res.content_provider_); }

void drop_content_provider(httplib::Response& res) {
  res.content_provider_ = nullptr;
  res.content_length_ = 0;
}

}  // namespace lumo::server
