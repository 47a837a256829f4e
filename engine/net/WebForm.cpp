/*
 * Encode passes each name and value through UrlEncode on its own, so an "&" or "=" inside the data
 * cannot be taken for the separators it puts between them.
 */
#include "engine/net/WebForm.h"

namespace lumo {

void WebForm::AddField(const std::string& name, const std::string& value) { fields_.emplace_back(name, value); }

void WebForm::AddField(const std::string& name, int value) { fields_.emplace_back(name, std::to_string(value)); }

std::string WebForm::UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // As a signed char the bytes of "é" (C3 A9) would be negative and index outside kHex;
    // unsigned, they give "%C3%A9".
    auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
        c == '.' || c == '_') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

std::string WebForm::Encode() const {
  std::string body;
  for (const Field& f : fields_) {
    if (!body.empty()) body += '&';
    body += UrlEncode(f.first);
    body += '=';
    body += UrlEncode(f.second);
  }
  return body;
}

}  // namespace lumo
