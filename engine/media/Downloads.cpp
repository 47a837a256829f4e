#include "engine/media/Downloads.h"

#include <filesystem>

#include "engine/media/PictureFile.h"

namespace lumo {

bool DownloadHandlerTexture::OnComplete(const std::vector<uint8_t>& body, std::string& error) {
  std::string why;
  texture_ = PictureFile::Decode(body, &why);
  if (!texture_) {
    // The address goes into the error, which the request's owner logs: this
    // runs on a worker thread.
    error = "cannot decode the picture" + (url_.empty() ? std::string() : " " + url_) + ": " + why;
    return false;
  }
  texture_->SetReadable(readable_);
  return true;
}

std::shared_ptr<Texture2D> DownloadHandlerTexture::GetContent(const WebRequest& request) {
  if (!request.IsDone() || request.result() != WebResult::Success) return nullptr;
  auto* h = dynamic_cast<DownloadHandlerTexture*>(request.downloadHandler());
  return h ? h->texture() : nullptr;
}

bool DownloadHandlerAudioClip::OnComplete(const std::vector<uint8_t>& body, std::string& error) {
  std::string why;
  std::string name = std::filesystem::path(FileNameOfUrl(url_)).stem().string();
  clip_ = AudioClip::Decode(body, std::move(name), &why);
  if (!clip_) {
    error = why.empty() ? std::string("cannot decode the sound") : why;
    return false;
  }
  return true;
}

std::shared_ptr<AudioClip> DownloadHandlerAudioClip::GetContent(const WebRequest& request) {
  if (!request.IsDone() || request.result() != WebResult::Success) return nullptr;
  auto* h = dynamic_cast<DownloadHandlerAudioClip*>(request.downloadHandler());
  return h ? h->audioClip() : nullptr;
}

std::shared_ptr<WebRequest> WebRequestTexture::GetTexture(const std::string& url, bool readable) {
  auto r = WebRequest::Get(url);
  r->SetDownloadHandler(std::make_unique<DownloadHandlerTexture>(readable, url));
  return r;
}

std::shared_ptr<WebRequest> WebRequestMultimedia::GetAudioClip(const std::string& url, AudioType type) {
  auto r = WebRequest::Get(url);
  r->SetDownloadHandler(std::make_unique<DownloadHandlerAudioClip>(url, type));
  return r;
}

std::string FileNameOfUrl(const std::string& url) {
  std::string s = url.substr(0, url.find_first_of("?#"));
  auto slash = s.find_last_of('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

}  // namespace lumo
