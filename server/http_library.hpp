// The one place the server reaches past the HTTP library's public surface.
// The library (cpp-httplib) is made to own its sockets; this server owns
// them itself (http_front.hpp) and hands the library one whole request at a
// time from memory. That needs two things the library keeps protected, and
// one it keeps in a public member with a trailing underscore:
//  - process_request(), which reads one request from a Stream and writes
//    its answer;
//  - the listening socket svr_sock_, which the library reads to tell
//    whether it is shutting down (and then writes no more body bytes);
//  - Response::content_provider_ and content_length_, which a fault clears
//    to replace a body that was given as a provider.
// tests/server/http_library_test.cpp checks each of them against the
// installed library, so an upgrade that changes one fails there, by name.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>

namespace lumo::server {

class LibraryServer : public httplib::Server {
public:
  LibraryServer();

  // Reads one request from `strm` and writes its answer there. `close`: the
  // connection closes after it; `closed` is set when the answer says so.
  // `setup` runs on the parsed request before it is routed. False when the
  // request could not be read.
  bool serve_one(httplib::Stream& strm, bool close, bool& closed, const std::function<void(httplib::Request&)>& setup);
};

// Whether the answer's body is a content provider (set_content_provider).
bool has_content_provider(const httplib::Response& res);
// Drops a content provider, so that set_content() gives the body.
void drop_content_provider(httplib::Response& res);

}  // namespace lumo::server
