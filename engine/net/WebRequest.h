#pragma once
// One HTTP request: GET, HEAD or POST of a form, run by the HttpClient from the
// frame loop. Build it, set headers and options, Send(), then poll IsDone()
// once per frame (a routine does co_await WaitDone(r)).
//
//   auto r = WebRequest::Get(url);
//   r->Send();
//   ... frames later, r->IsDone():
//   if (r->result() == WebResult::Success) Use(r->text());
//   else Log::Error("Fetch failed: " + r->error());
//
// Requests are held by shared_ptr. Letting go of the last owner aborts the
// transfer if it is still running and releases everything it holds, whatever
// the outcome. A request is sent once.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/WebForm.h"

struct curl_slist;

namespace lumo {

enum class WebResult {
  InProgress,
  Success,
  ConnectionError,      // no network, DNS, refused, time-out, TLS, aborted
  ProtocolError,        // the server answered with a status of 400 or more, or with a
                        // redirect that cannot be followed (no Location)
  DataProcessingError,  // the body could not be decoded, or is larger than the request allows
};
const char* ToString(WebResult result);

// Turns a fully arrived body into something else (a texture, an audio clip).
// It runs once, when the answer has a success status: on the main thread, or,
// for a handler whose work is heavy and touches nothing but the body and its
// own members (decoding a picture), on an engine worker thread. The request
// is done only once that work is back; its result is handed over on the main
// thread by the client's Poll, so app code never sees another thread.
class DownloadHandler {
 public:
  virtual ~DownloadHandler() = default;
  // Returning false makes the request a DataProcessingError with `error`.
  virtual bool OnComplete(const std::vector<uint8_t>& body, std::string& error) = 0;
  // True: OnComplete runs on a worker thread, away from the frame.
  virtual bool worksOffThread() const { return false; }
};

class WebRequest {
 public:
  using Header = std::pair<std::string, std::string>;

  static std::shared_ptr<WebRequest> Get(const std::string& url);
  static std::shared_ptr<WebRequest> Head(const std::string& url);
  static std::shared_ptr<WebRequest> Post(const std::string& url, const WebForm& form);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Before Send(). A header set twice (names compare case-insensitively) keeps
  // the last value; an empty value is sent as an empty header.
  void SetRequestHeader(const std::string& name, const std::string& value);
  // Default true. With false a redirect answers with its own status and headers.
  void SetFollowRedirects(bool follow);
  // Whole-transfer limit; 0 (the default) sets none.
  void SetTimeoutSeconds(int seconds);
  // Largest body accepted, in bytes (after decoding); 0 (the default) sets
  // none. A larger answer is stopped as soon as it is known to be too large
  // (its announced length, else the bytes received so far) and ends as a
  // DataProcessingError; it is never held whole.
  void SetMaxBodyBytes(std::size_t bytes);
  bool bodyTooLarge() const { return tooLarge_; }
  void SetDownloadHandler(std::unique_ptr<DownloadHandler> handler);
  DownloadHandler* downloadHandler() const { return handler_.get(); }

  void Send();
  // Stops the transfer; the request is then done with a ConnectionError.
  void Abort();

  bool IsDone() const { return done_; }
  WebResult result() const { return result_; }
  long responseCode() const { return responseCode_; }
  // Why the request failed: the transport's error text, or the status line of
  // an HTTP error ("HTTP/1.1 404 Not Found"). Empty on success.
  const std::string& error() const { return error_; }
  const std::string& text() const;
  const std::vector<uint8_t>& bytes() const { return body_; }
  // The last value of a response header (case-insensitive name), or "".
  std::string GetResponseHeader(const std::string& name) const;
  // The final answer's headers, in the order received.
  const std::vector<Header>& responseHeaders() const { return responseHeaders_; }
  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }
  const std::vector<Header>& requestHeaders() const { return requestHeaders_; }
  bool isSent() const { return sent_; }

 private:
  friend class HttpClient;
  WebRequest(std::string method, std::string url);

  void Finish(int curlCode);  // called by the client when the transfer ended
  // The handler's work off the main thread: started by Finish, collected by
  // the client's Poll once the worker is through (true then).
  struct HandlerJob;
  void StartHandlerJob();
  bool CollectHandlerJob();
  bool HandlerJobDone() const;
  void Fail(WebResult result, std::string error);
  void Release();
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);

  std::string method_;
  std::string url_;
  std::string postBody_;
  std::vector<Header> requestHeaders_;
  bool followRedirects_ = true;
  int timeoutSeconds_ = 0;
  std::size_t maxBodyBytes_ = 0;
  bool tooLarge_ = false;
  std::unique_ptr<DownloadHandler> handler_;
  std::shared_ptr<HandlerJob> job_;  // while the handler works on a worker thread

  void* easy_ = nullptr;  // the curl handle while the transfer runs
  curl_slist* headerList_ = nullptr;
  std::array<char, 256> errorBuffer_{};
  bool added_ = false;  // the client is running the handle
  bool sent_ = false;
  bool done_ = false;

  WebResult result_ = WebResult::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::string statusLine_;
  std::vector<Header> responseHeaders_;
  std::vector<uint8_t> body_;
  mutable std::string text_;
  mutable bool textReady_ = false;
};

}  // namespace lumo
