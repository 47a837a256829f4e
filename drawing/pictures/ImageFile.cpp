#include "drawing/pictures/ImageFile.h"

#include "drawing/picture/PictureRegions.h"
#include "engine/core/Log.h"
#include "engine/media/Downloads.h"
#include "engine/media/PictureFile.h"
#include "engine/ui/UI.h"

namespace lumo::drawing {

std::string DataFilePath(const std::string& fileName, std::string* why) {
  auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    return std::string();
  };
  std::string name = fileName;
  if (!name.empty() && name.front() != '/') name.insert(name.begin(), '/');
  const std::string rest = name.substr(name.empty() ? 0 : 1);
  if (rest.empty() || rest == "." ) return refuse("the name is empty");
  if (rest.find("..") != std::string::npos) return refuse("the name holds \"..\"");
  if (rest.find('/') != std::string::npos || rest.find('\\') != std::string::npos)
    return refuse("the name holds a folder separator");
  for (unsigned char c : rest)
    if (c < 0x20 || c == ':') return refuse("the name holds a character that no file name may hold");
  return PictureFile::persistentDataPath() + name;
}

void ImageUploadDownloadController::Awake() {
  Expose("OnLoadImageFromWebButtonClick", [this] { OnLoadImageFromWebButtonClick(); });
  Expose("OnLoadImageFromDiskButtonClick", [this] { OnLoadImageFromDiskButtonClick(); });
  Expose("OnSaveImageButtonClick", [this] { OnSaveImageButtonClick(); });
  Expose("OnBlankImageButtonClick", [this] { OnBlankImageButtonClick(); });
}

std::string ImageUploadDownloadController::Path() const {
  std::string why;
  std::string path = DataFilePath(fileName, &why);
  if (path.empty()) Log::Error("ImageUploadDownloadController: the file name \"" + fileName + "\" is refused: " + why);
  return path;
}

void ImageUploadDownloadController::Show(const std::shared_ptr<Texture2D>& texture) {
  if (!textureImage || !texture) return;
  textureImage->sprite = Sprite::Create(
      texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())), {0, 0}, 100);
  textureImage->SetNativeSize();
}

void ImageUploadDownloadController::OnLoadImageFromWebButtonClick() { StartCoroutine(LoadFromWeb()); }

Task ImageUploadDownloadController::LoadFromWeb() {
  auto req = WebRequestTexture::GetTexture(imageURL);
  req->Send();
  co_await WaitDone(req);
  if (req->result() != WebResult::Success) {
    Log::Error("Error: " + req->error());
    co_return;
  }
  std::shared_ptr<Texture2D> texture = DownloadHandlerTexture::GetContent(*req);
  if (!texture) co_return;
  if (auto cpu = PictureFile::Decode(req->bytes())) KeepPixels(texture, cpu);
  Show(texture);
}

void ImageUploadDownloadController::OnSaveImageButtonClick() {
  if (!textureImage || !textureImage->sprite || !textureImage->sprite->texture) {
    Log::Warning("No Image to Save!");
    return;
  }
  const std::string path = Path();
  if (path.empty()) return;
  const std::shared_ptr<Texture2D>& shown = textureImage->sprite->texture;
  std::shared_ptr<const Texture2D> pixels = PixelsOf(shown.get());
  const Texture2D& source = pixels ? *pixels : *shown;
  std::string error;
  if (!PictureFile::SaveJPG(source, path, 75, &error)) {
    // Not written: the file on disk (if any) stays as it was.
    Log::Error("The picture could not be written to " + path + ": " + error);
    return;
  }
  Log::Info("File Written On Disk!");
}

void ImageUploadDownloadController::OnLoadImageFromDiskButtonClick() {
  const std::string path = Path();
  if (path.empty()) return;
  std::vector<uint8_t> bytes;
  std::string why;
  std::shared_ptr<Texture2D> texture;
  if (PictureFile::Exists(path) && ReadFile(path, bytes, &why)) texture = PictureFile::Decode(bytes, &why);
  if (!texture) {
    Log::Warning("File Not Exist!");
    if (!why.empty()) Log::Warning("The saved picture " + path + " cannot be read: " + why);
    return;
  }
  if (auto cpu = PictureFile::Decode(bytes)) KeepPixels(texture, cpu);
  Show(texture);
}

void ImageUploadDownloadController::OnBlankImageButtonClick() {
  if (textureImage) textureImage->sprite.reset();
}

}  // namespace lumo::drawing
