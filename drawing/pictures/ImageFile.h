#pragma once
// A picture kept in the app's persistent data folder: fetched from an
// address, saved (JPEG), loaded again and blanked, on one image. On the
// colouring board that image feeds the board's picture, so the picture on the
// board changes with it (a blank page included).
//
// The file is the data folder's path followed by `fileName`, a setting of the
// scene that starts with "/". A name that could lead outside the folder (with
// "..", another separator, a backslash) is refused and nothing is read or
// written. Files are written whole or not at all, and read and written on a
// worker thread: no frame waits on the disk.
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace lumo {
class Image;
class Text;
class Texture2D;
}  // namespace lumo

namespace lumo::drawing {

// The file in the data folder that `fileName` names, or "" (with the reason)
// when the name is not a plain file name. A missing leading "/" is supplied.
std::string DataFilePath(const std::string& fileName, std::string* why = nullptr);

class ImageUploadDownloadController : public Component {
 public:
  Ref<Image> textureImage;
  std::string imageURL;
  std::string fileName = "/drawing.jpg";
  // Optional: where the child reads what happened (the messages go to the log
  // as well, as they are).
  Ref<Text> message;

  void Awake() override;
  void OnLoadImageFromWebButtonClick();
  void OnLoadImageFromDiskButtonClick();
  void OnSaveImageButtonClick();
  void OnBlankImageButtonClick();
  std::string typeName() const override { return "ImageUploadDownloadController"; }

 private:
  struct FileResult {
    bool ok = false;
    std::string error;
    std::shared_ptr<Texture2D> texture, pixels;
  };
  Task LoadFromWeb();
  Task SaveToDisk(std::shared_ptr<const Texture2D> pixels, std::string path);
  Task LoadFromDisk(std::string path);
  void Show(const std::shared_ptr<Texture2D>& texture);
  // The image's picture onto the board, when the image feeds one (changeImage).
  void Place();
  void Say(const char* arabic);
  std::string Path() const;
  bool busy_ = false;  // a file is being read or written
};

}  // namespace lumo::drawing
