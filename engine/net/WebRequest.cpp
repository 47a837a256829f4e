#include "engine/net/WebRequest.h"

#include "engine/net/CurlLibrary.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/net/HttpClient.h"

namespace lumo {
namespace {

static_assert(CURL_ERROR_SIZE <= 256, "error buffer too small");

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

// A header line with a line break or NUL in it would split into two headers.
bool SafeHeaderText(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) == s.npos; }

}  // namespace

// What a worker needs: it owns the handler and a copy of the body while it
// works, so a request released meanwhile leaves nothing dangling.
struct WebRequest::HandlerJob {
  std::unique_ptr<DownloadHandler> handler;
  std::vector<uint8_t> body;
  std::string error;
  bool ok = false;
  std::atomic<bool> done{false};
};

const char* ToString(WebResult result) {
  switch (result) {
    case WebResult::InProgress: return "InProgress";
    case WebResult::Success: return "Success";
    case WebResult::ConnectionError: return "ConnectionError";
    case WebResult::ProtocolError: return "ProtocolError";
    case WebResult::DataProcessingError: return "DataProcessingError";
  }
  return "InProgress";
}

WebRequest::WebRequest(std::string method, std::string url) : method_(std::move(method)), url_(std::move(url)) {}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
  return std::shared_ptr<WebRequest>(new WebRequest("GET", url));
}

std::shared_ptr<WebRequest> WebRequest::Head(const std::string& url) {
  return std::shared_ptr<WebRequest>(new WebRequest("HEAD", url));
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, const WebForm& form) {
  std::shared_ptr<WebRequest> r(new WebRequest("POST", url));
  r->postBody_ = form.Encode();
  for (const auto& [name, value] : form.headers()) r->SetRequestHeader(name, value);
  return r;
}

WebRequest::~WebRequest() {
  Release();
  if (job_) HttpClient::Instance().StopCollecting(this);
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  if (sent_) {
    Log::Warning("Web request: header " + name + " set after the request to " + url_ + " was sent; ignored");
    return;
  }
  if (name.empty() || !SafeHeaderText(name) || !SafeHeaderText(value) || name.find(':') != std::string::npos) {
    Log::Warning("Web request: header name or value with a line break, colon or NUL ignored: " + name);
    return;
  }
  for (Header& h : requestHeaders_) {
    if (SameName(h.first, name)) {
      h.second = value;
      return;
    }
  }
  requestHeaders_.emplace_back(name, value);
}

void WebRequest::SetFollowRedirects(bool follow) { followRedirects_ = follow; }
void WebRequest::SetTimeoutSeconds(int seconds) { timeoutSeconds_ = std::max(0, seconds); }
void WebRequest::SetMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }
void WebRequest::SetDownloadHandler(std::unique_ptr<DownloadHandler> handler) { handler_ = std::move(handler); }

void WebRequest::Send() {
  if (sent_) {
    Log::Warning("Web request: the request to " + url_ + " was already sent");
    return;
  }
  sent_ = true;
  if (done_) return;  // aborted before it was sent

  std::string why;
  const curl::Api* api = curl::Get(&why);
  CURL* easy = api ? api->easy_init() : nullptr;
  if (!easy) {
    Fail(WebResult::ConnectionError, api ? "Cannot create a transfer" : why);
    return;
  }
  easy_ = easy;
  api->easy_setopt(easy, CURLOPT_URL, url_.c_str());
  api->easy_setopt(easy, CURLOPT_PRIVATE, this);
  api->easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_.data());
  api->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
  api->easy_setopt(easy, CURLOPT_WRITEDATA, this);
  api->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
  api->easy_setopt(easy, CURLOPT_HEADERDATA, this);
  api->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Releasing a request while its host name is still being resolved must not
  // wait for the resolver to finish.
  api->easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  api->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  api->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, followRedirects_ ? 1L : 0L);
  api->easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  api->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  api->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  api->easy_setopt(easy, CURLOPT_USERAGENT, HttpClient::userAgent().c_str());
  api->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // every encoding libcurl decodes
  if (timeoutSeconds_ > 0) api->easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds_));
  // An announced length past the limit is refused before the body comes; the
  // body callback holds the rest (no length, or a compressed body) to it.
  if (maxBodyBytes_ > 0) api->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));

  if (method_ == "HEAD") {
    api->easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (method_ == "POST") {
    api->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
    api->easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, postBody_.c_str());
    // libcurl sends "Expect: 100-continue" for larger bodies and waits for a
    // go-ahead that many servers never send.
    headerList_ = api->slist_append(headerList_, "Expect:");
  }
  bool hasContentType = false;
  for (const Header& h : requestHeaders_) {
    if (SameName(h.first, "Content-Type")) hasContentType = true;
    // "Name:" with nothing after it tells libcurl to drop the header; "Name;"
    // sends it with an empty value.
    std::string line = h.second.empty() ? h.first + ";" : h.first + ": " + h.second;
    headerList_ = api->slist_append(headerList_, line.c_str());
  }
  if (method_ == "POST" && !hasContentType) {
    headerList_ = api->slist_append(headerList_, "Content-Type: application/x-www-form-urlencoded");
  }
  if (headerList_) api->easy_setopt(easy, CURLOPT_HTTPHEADER, headerList_);

  std::string error;
  if (!HttpClient::Instance().Add(easy_, error)) {
    Fail(WebResult::ConnectionError, error);
    return;
  }
  added_ = true;
}

void WebRequest::Abort() {
  if (done_) return;
  Release();
  done_ = true;
  result_ = WebResult::ConnectionError;
  error_ = "Request aborted";
}

void WebRequest::Release() {
  if (added_) HttpClient::Instance().Remove(easy_);
  added_ = false;
  if (easy_) curl::Get()->easy_cleanup(static_cast<CURL*>(easy_));
  easy_ = nullptr;
  if (headerList_) curl::Get()->slist_free_all(headerList_);
  headerList_ = nullptr;
}

void WebRequest::Fail(WebResult result, std::string error) {
  Release();
  done_ = true;
  result_ = result;
  error_ = std::move(error);
}

void WebRequest::Finish(int curlCode) {
  auto code = static_cast<CURLcode>(curlCode);
  auto* easy = static_cast<CURL*>(easy_);
  curl::Get()->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode_);
  std::string transportError = errorBuffer_[0] ? errorBuffer_.data() : curl::Get()->easy_strerror(code);
  // The client has already taken the handle out of its set.
  added_ = false;
  curl::Get()->easy_cleanup(easy);
  easy_ = nullptr;
  if (headerList_) curl::Get()->slist_free_all(headerList_);
  headerList_ = nullptr;
  done_ = true;

  if (code == CURLE_FILESIZE_EXCEEDED) tooLarge_ = true;
  const bool handled = !tooLarge_ && code == CURLE_OK && responseCode_ < 400 &&
                       !(followRedirects_ && responseCode_ >= 300);
  if (handled && handler_ && handler_->worksOffThread()) {
    StartHandlerJob();
    return;
  }
  if (tooLarge_) {
    result_ = WebResult::DataProcessingError;
    error_ = "The answer is larger than " + std::to_string(maxBodyBytes_) + " bytes";
    body_.clear();
    body_.shrink_to_fit();
  } else if (code == CURLE_BAD_CONTENT_ENCODING) {
    result_ = WebResult::DataProcessingError;
    error_ = transportError;
  } else if (code != CURLE_OK) {
    result_ = WebResult::ConnectionError;
    error_ = transportError;
  } else if (responseCode_ >= 400) {
    result_ = WebResult::ProtocolError;
    error_ = statusLine_.empty() ? "HTTP error " + std::to_string(responseCode_) : statusLine_;
  } else if (followRedirects_ && responseCode_ >= 300) {
    // A redirect that was to be followed but could not be (no Location): its
    // body is not the answer that was asked for.
    result_ = WebResult::ProtocolError;
    error_ = (statusLine_.empty() ? "HTTP " + std::to_string(responseCode_) : statusLine_) +
             " without a Location to follow";
  } else if (handler_) {
    std::string handlerError;
    if (handler_->OnComplete(body_, handlerError)) {
      result_ = WebResult::Success;
    } else {
      result_ = WebResult::DataProcessingError;
      error_ = handlerError.empty() ? "The download handler could not process the data" : handlerError;
    }
  } else {
    result_ = WebResult::Success;
  }
}

void WebRequest::StartHandlerJob() {
  // Not done until the worker is through; the client collects the result.
  done_ = false;
  job_ = std::make_shared<HandlerJob>();
  job_->handler = std::move(handler_);
  job_->body = body_;
  HttpClient::Instance().Collect(this);
  std::shared_ptr<HandlerJob> job = job_;
  // Decoding runs on the engine's workers, in arrival order.
  Workers::Run([job] {
    job->ok = job->handler->OnComplete(job->body, job->error);
    job->done.store(true, std::memory_order_release);
  });
}

bool WebRequest::HandlerJobDone() const { return job_ && job_->done.load(std::memory_order_acquire); }

bool WebRequest::CollectHandlerJob() {
  if (!job_ || !job_->done.load(std::memory_order_acquire)) return false;
  handler_ = std::move(job_->handler);
  if (job_->ok) {
    result_ = WebResult::Success;
  } else {
    result_ = WebResult::DataProcessingError;
    error_ = job_->error.empty() ? "The download handler could not process the data" : job_->error;
  }
  job_.reset();
  done_ = true;
  return true;
}

const std::string& WebRequest::text() const {
  if (!textReady_ || text_.size() != body_.size()) {
    text_.assign(body_.begin(), body_.end());
    textReady_ = true;
  }
  return text_;
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
  for (auto it = responseHeaders_.rbegin(); it != responseHeaders_.rend(); ++it) {
    if (SameName(it->first, name)) return it->second;
  }
  return "";
}

std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* r = static_cast<WebRequest*>(self);
  std::size_t n = size * count;
  if (r->maxBodyBytes_ > 0 && r->body_.size() + n > r->maxBodyBytes_) {
    r->tooLarge_ = true;
    return 0;  // a short count stops the transfer
  }
  r->body_.insert(r->body_.end(), data, data + n);
  return n;
}

std::size_t WebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* r = static_cast<WebRequest*>(self);
  std::size_t n = size * count;
  std::string_view line(data, n);
  if (line.empty()) return n;
  if (line.starts_with("HTTP/")) {
    // A new answer begins (after a redirect or a 100 Continue): only the last
    // one's headers and body count.
    r->statusLine_ = std::string(Trim(line));
    r->responseHeaders_.clear();
    r->body_.clear();
    return n;
  }
  if ((line.front() == ' ' || line.front() == '\t') && !r->responseHeaders_.empty()) {
    std::string_view more = Trim(line);
    if (!more.empty()) r->responseHeaders_.back().second += " " + std::string(more);
    return n;
  }
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return n;  // the blank line that ends the headers
  r->responseHeaders_.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
  return n;
}

}  // namespace lumo
