/*
 * Moves one picture between an image on screen, a web address and a file in the data folder, each
 * move begun by a button event that Awake exposes. Slow decoding and disk work runs as a worker
 * job inside a coroutine, which reads the outcome from a shared FileResult and touches the image
 * and the message only after the wait. A loaded texture goes through Show, which sets the sprite
 * and then passes it to the board by Place. Saving and loading from disk share busy_, so one shuts
 * out the other.
 */
#include "drawing/pictures/ImageFile.h"

#include "drawing/picture/PictureRegions.h"
#include "drawing/pictures/PictureLoaders.h"
#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/media/Downloads.h"
#include "engine/media/PictureFile.h"
#include "engine/ui/UI.h"
#include "shell/navigation/MenuParts.h"

namespace lumo::drawing {

std::string DataFilePath(const std::string& fileName, std::string* why) {
  // Every refusal returns the empty string, and the reason is written only if the caller gave a
  // place for it. Path turns that into one log line, and the button handlers stop on the empty
  // path.
  auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    return std::string();
  };
  std::string name = fileName;
  // With the slash supplied, "drawing.jpg" and "/drawing.jpg" both leave "drawing.jpg" to be
  // tested, while "//a.jpg" leaves "/a.jpg" and is refused as holding a separator.
  if (!name.empty() && name.front() != '/') name.insert(name.begin(), '/');
  const std::string rest = name.substr(name.empty() ? 0 : 1);
  if (rest.empty() || rest == "." ) return refuse("the name is empty");
  // Two dots in a row are refused wherever they stand, so "a..b.jpg" is turned down as well as
  // "..".
  if (rest.find("..") != std::string::npos) return refuse("the name holds \"..\"");
  if (rest.find('/') != std::string::npos || rest.find('\\') != std::string::npos)
    return refuse("the name holds a folder separator");
  // The loop variable is unsigned because UTF-8 bytes from 0x80 up would be negative in a signed
  // char and be taken for control characters.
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
  // A null texture leaves the current picture alone, so blanking cannot go through here and has
  // its own steps in OnBlankImageButtonClick.
  if (!textureImage || !texture) return;
  textureImage->sprite = Sprite::Create(
      texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())), {0, 0}, 100);
  textureImage->SetNativeSize();
  Place();
}

void ImageUploadDownloadController::Place() {
  if (!textureImage) return;
  // The board is told only when its changeImage takes its picture from this very image; another
  // image under the same parent changes nothing there.
  if (auto* place = textureImage->gameObject()->GetComponentInParent<shell::changeImage>();
      place && place->DownloadedImage.get() == textureImage.get())
    place->ChangeImg();
}

void ImageUploadDownloadController::Say(const char* arabic) {
  if (message) message->text = arabic;
}

void ImageUploadDownloadController::OnLoadImageFromWebButtonClick() { StartCoroutine(LoadFromWeb()); }

Task ImageUploadDownloadController::LoadFromWeb() {
  auto req = WebRequest::Get(imageURL);
  req->Send();
  co_await WaitDone(req);
  auto result = std::make_shared<FileResult>();
  if (req->result() == WebResult::Success) {
    // Decoded and shrunk to what the board shows on a worker, as the picture the scene opened with.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(req->bytes());
    // The job captures shared pointers and not the component, so the bytes and the result live as
    // long as the decoding needs them.
    std::shared_ptr<Workers::Job> job = Workers::Start([bytes, result] {
      result->texture = DecodeBoardPicture(*bytes, kBoardPictureWidth, kBoardPictureHeight, &result->error);
    });
    co_await WaitDone(job);
    if (!result->texture) result->error = "cannot decode the picture " + imageURL + ": " + result->error;
  } else {
    result->error = req->error();
  }
  if (!result->texture) {
    Log::Error("Error: " + result->error);
    Say("لم نستطع إحضار الصورة");
    co_return;
  }
  Show(result->texture);  // made from pixels, it keeps them for filling
  Say("وصلت الصورة!");
}

void ImageUploadDownloadController::OnSaveImageButtonClick() {
  if (!textureImage || !textureImage->sprite || !textureImage->sprite->texture) {
    Log::Warning("No Image to Save!");
    Say("لا توجد صورة لنحفظها");
    return;
  }
  if (busy_) return;  // one file job at a time: the file is written whole, in order
  const std::string path = Path();
  if (path.empty()) return;
  const std::shared_ptr<Texture2D>& shown = textureImage->sprite->texture;
  // A copy registered with KeepPixels is preferred, since the shown texture may have no readable
  // pixels of its own.
  std::shared_ptr<const Texture2D> pixels = PixelsOf(shown.get());
  // The worker reads a copy that nothing changes or frees meanwhile.
  if (!pixels) pixels = std::make_shared<const Texture2D>(shown->width(), shown->height(), shown->pixels());
  StartCoroutine(SaveToDisk(std::move(pixels), path));
}

Task ImageUploadDownloadController::SaveToDisk(std::shared_ptr<const Texture2D> pixels, std::string path) {
  // Set before the wait and cleared right after it, ahead of the success test, so that the early
  // return on failure cannot leave the file buttons locked.
  busy_ = true;
  auto result = std::make_shared<FileResult>();
  std::shared_ptr<Workers::Job> job = Workers::Start([pixels, path, result] {
    result->ok = PictureFile::SaveJPG(*pixels, path, 75, &result->error);
  });
  co_await WaitDone(job);
  busy_ = false;
  if (!result->ok) {
    // Not written: the file on disk (if any) stays as it was.
    Log::Error("The picture could not be written to " + path + ": " + result->error);
    Say("لم نستطع حفظ الصورة");
    co_return;
  }
  Log::Info("File Written On Disk!");
  Say("حفظنا الصورة!");
}

void ImageUploadDownloadController::OnLoadImageFromDiskButtonClick() {
  if (busy_) return;
  const std::string path = Path();
  if (path.empty()) return;
  StartCoroutine(LoadFromDisk(path));
}

Task ImageUploadDownloadController::LoadFromDisk(std::string path) {
  busy_ = true;
  auto result = std::make_shared<FileResult>();
  std::shared_ptr<Workers::Job> job = Workers::Start([path, result] {
    std::vector<uint8_t> bytes;
    // A missing file returns with the error still empty, which is how the code after the wait
    // tells it from a file that exists but cannot be read or decoded: only the latter logs the
    // second warning.
    if (!PictureFile::Exists(path) || !ReadFile(path, bytes, &result->error)) return;
    result->texture = DecodeBoardPicture(bytes, kBoardPictureWidth, kBoardPictureHeight, &result->error);
  });
  co_await WaitDone(job);
  busy_ = false;
  if (!result->texture) {
    Log::Warning("File Not Exist!");
    if (!result->error.empty()) Log::Warning("The saved picture " + path + " cannot be read: " + result->error);
    Say("لا توجد صورة محفوظة");
    co_return;
  }
  if (result->pixels) KeepPixels(result->texture, result->pixels);
  Show(result->texture);
  Say("عادت الصورة المحفوظة!");
}

void ImageUploadDownloadController::OnBlankImageButtonClick() {
  if (!textureImage) return;
  // The sprite goes first and Place follows, because the board takes over whatever the image holds
  // at that moment, here nothing.
  textureImage->sprite.reset();
  Place();
  Say("صفحة بيضاء للرسم!");
}

}  // namespace lumo::drawing
