#pragma once
// A picture kept in the app's persistent data folder: fetched from an
// address, saved (JPEG), loaded again and blanked, on one image.
//
// The file is the data folder's path followed by `fileName`, a setting of the
// scene that starts with "/". A name that could lead outside the folder (with
// "..", another separator, a backslash) is refused and nothing is read or
// written. Files are written whole or not at all.
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace lumo {
class Image;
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

  void Awake() override;
  void OnLoadImageFromWebButtonClick();
  void OnLoadImageFromDiskButtonClick();
  void OnSaveImageButtonClick();
  void OnBlankImageButtonClick();
  std::string typeName() const override { return "ImageUploadDownloadController"; }

 private:
  Task LoadFromWeb();
  void Show(const std::shared_ptr<Texture2D>& texture);
  std::string Path() const;
};

}  // namespace lumo::drawing
