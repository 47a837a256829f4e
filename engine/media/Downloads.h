#pragma once
// Downloads into pictures and sounds, on the HTTP client:
//
//   auto req = WebRequestTexture::GetTexture(url);
//   req->Send();
//   co_await WaitDone(req);
//   if (req->result() == WebResult::Success) show(DownloadHandlerTexture::GetContent(*req));
//
// The handler decodes the body once it has arrived with a success status (a
// picture on an engine worker thread; the request is done once it is back). A
// body that is not a picture (or not a sound) makes the request a
// DataProcessingError whose error() says why; the texture or clip is then null.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"

namespace lumo {

// PNG or JPEG into a Texture2D; a picture over Texture2D's size limit is
// refused unread (a DataProcessingError that names the address). The texture keeps the downloaded bytes, not
// its pixels, once drawn (see Texture.h); `readable` keeps the pixels too,
// for code that reads and changes them while the picture is shown.
class DownloadHandlerTexture : public DownloadHandler {
 public:
  DownloadHandlerTexture() = default;
  explicit DownloadHandlerTexture(bool readable, std::string url = {}) : readable_(readable), url_(std::move(url)) {}
  bool OnComplete(const std::vector<uint8_t>& body, std::string& error) override;
  // Pictures decode on a worker thread: a gallery of fifty thumbnails never
  // holds up a frame.
  bool worksOffThread() const override { return true; }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // The texture of a finished request made by WebRequestTexture; null otherwise.
  static std::shared_ptr<Texture2D> GetContent(const WebRequest& request);

 private:
  std::shared_ptr<Texture2D> texture_;
  bool readable_ = false;
  std::string url_;  // named in the error when the picture is refused
};

enum class AudioType { Unknown, WAV, OGGVORBIS, MPEG };

// MPEG audio (MP3), or WAV / OGG Vorbis, into an AudioClip named after the
// address's file name.
class DownloadHandlerAudioClip : public DownloadHandler {
 public:
  DownloadHandlerAudioClip(std::string url, AudioType type) : url_(std::move(url)), type_(type) {}
  bool OnComplete(const std::vector<uint8_t>& body, std::string& error) override;
  const std::shared_ptr<AudioClip>& audioClip() const { return clip_; }
  AudioType audioType() const { return type_; }
  static std::shared_ptr<AudioClip> GetContent(const WebRequest& request);

 private:
  std::string url_;
  AudioType type_;
  std::shared_ptr<AudioClip> clip_;
};

// Ready-made GET requests with their handler in place; the caller sends them.
struct WebRequestTexture {
  static std::shared_ptr<WebRequest> GetTexture(const std::string& url, bool readable = false);
};
struct WebRequestMultimedia {
  static std::shared_ptr<WebRequest> GetAudioClip(const std::string& url, AudioType type = AudioType::MPEG);
};

// The file name at the end of an address, without query or fragment: "7.mp3".
std::string FileNameOfUrl(const std::string& url);

}  // namespace lumo
