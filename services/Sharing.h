#pragma once
// Sharing the app: the share button and the direct-message button.
//
// ShareScp::ShareBtn opens the share sheet (engine/share/Share.h) at the end of
// the frame with the invitation: subject "عالم لومو", the text below and the
// content server's download page "/lumoapp"; the sheet's answer is logged as
// "Share result: <result>, selected app: <target>".
//
// NativeAndroidWhatsappContactDirectShare starts a chat in the messenger
// ("com.whatsapp") with `PhoneNbr` and `Message`, when the messenger is
// installed and no start is already under way. The click-to-chat address is
//   https://api.whatsapp.com/send?phone=<PhoneNbr>&text=<Message>
// with both values percent-encoded (UTF-8, everything but letters, digits and
// "-._~"), so that a message holding "&", "?", "#" or spaces reaches the chat
// whole instead of breaking the address. A start is under way from the tap
// until the app has the focus again after losing it; should the focus never
// leave (a desktop, where the browser may open behind the app) the start ends
// after kFocusGraceSeconds.
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace lumo {
class Button;
}

namespace lumo::services {

inline constexpr const char* kShareSubject = "عالم لومو";
inline constexpr const char* kShareText =
    "حمّل تطبيق عالم لومو الآن، عالم لومو أفضل تطبيق تعليمي وترفيهي للأطفال. ";
inline constexpr const char* kShareDownloadPath = "/lumoapp";

class ShareScp : public Component {
 public:
  void ShareBtn();

 private:
  Task ShareAtEndOfFrame();
};

// Percent-encodes a query value (RFC 3986 unreserved characters kept).
std::string EncodeQueryValue(const std::string& value);
// The messenger's click-to-chat address for a phone number and a message.
std::string ChatAddress(const std::string& phone, const std::string& message);

class NativeAndroidWhatsappContactDirectShare : public Component {
 public:
  Button* shareButton = nullptr;
  std::string PhoneNbr;
  std::string Message;
  std::string packageName = "com.whatsapp";
  bool isFocus = true;
  bool isProcessing = false;
  static constexpr float kFocusGraceSeconds = 3.0f;

  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;
  void ShareText();
  bool CheckIfAppInstalled() const;

 private:
  Task StartChat();
  bool lostFocus_ = false;
};

}  // namespace lumo::services
