/*
 * Opens the share sheet with the app's invitation, and starts a messenger chat from a button.
 * ShareText checks that a start is allowed, StartChat opens the address built by ChatAddress, and
 * OnApplicationFocus sets the flags StartChat waits on. isProcessing stays set for that whole
 * wait, so further taps do nothing.
 */
#include "services/Sharing.h"

#include "content/Query.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/share/Share.h"
#include "engine/ui/Button.h"

namespace lumo::services {

void ShareScp::ShareBtn() { StartCoroutine(ShareAtEndOfFrame()); }

Task ShareScp::ShareAtEndOfFrame() {
  co_await EndOfFrame();
  share::ShareContent content;
  content.subject = kShareSubject;
  content.text = kShareText;
  content.url = content::ContentUrl(kShareDownloadPath);
  share::ShareSheet::Get().Share(content, [](share::ShareResult result, const std::string& target) {
    Log::Info(std::string("Share result: ") + share::ToString(result) + ", selected app: " + target);
  });
}

std::string EncodeQueryValue(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because UTF-8 bytes above 127 would be negative in a signed char and `c >> 4` would
  // then index outside `hex`.
  for (unsigned char c : value) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (keep) {
      out += static_cast<char>(c);
    } else {
      // High four bits first: '&' is 0x26, so hex[2] and hex[6] give "%26".
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string ChatAddress(const std::string& phone, const std::string& message) {
  return "https://api.whatsapp.com/send?phone=" + EncodeQueryValue(phone) + "&text=" + EncodeQueryValue(message);
}

void NativeAndroidWhatsappContactDirectShare::Start() {
  if (!shareButton) return;
  // The listener holds a Ref, so a tap after this component is gone does nothing.
  Ref<NativeAndroidWhatsappContactDirectShare> self(this);
  shareButton->onClick.AddListener([self] {
    if (self) self->ShareText();
  });
}

void NativeAndroidWhatsappContactDirectShare::OnApplicationFocus(bool hasFocus) {
  isFocus = hasFocus;
  if (!hasFocus) lostFocus_ = true;
}

bool NativeAndroidWhatsappContactDirectShare::CheckIfAppInstalled() const {
  for (const std::string& p : share::SystemApps::InstalledPackages())
    if (p == packageName) return true;
  return false;
}

void NativeAndroidWhatsappContactDirectShare::ShareText() {
  if (isProcessing || !CheckIfAppInstalled()) return;
  StartCoroutine(StartChat());
}

Task NativeAndroidWhatsappContactDirectShare::StartChat() {
  isProcessing = true;
  // Cleared before the messenger opens, so that only a focus loss from this start counts.
  lostFocus_ = false;
  share::SystemApps::StartView(ChatAddress(PhoneNbr, Message), packageName);
  const float started = Time::unscaledTime;
  // Back from the messenger: the focus went and came again (or never went).
  co_await WaitUntil([this, started] {
    // Once the focus is lost the time limit no longer applies: a user who stays away a minute
    // still holds the start until the app has the focus again.
    return (lostFocus_ && isFocus) || (!lostFocus_ && Time::unscaledTime - started >= kFocusGraceSeconds);
  });
  isProcessing = false;
}

}  // namespace lumo::services
