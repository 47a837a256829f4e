#pragma once
// A form to POST: text and integer fields, sent in the order they were added,
// URL-encoded (application/x-www-form-urlencoded, UTF-8). A form also carries
// headers; a request built from it sends them.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumo {

class WebForm {
 public:
  using Field = std::pair<std::string, std::string>;

  void AddField(const std::string& name, const std::string& value);
  void AddField(const std::string& name, int value);

  const std::vector<Field>& fields() const { return fields_; }
  std::map<std::string, std::string>& headers() { return headers_; }
  const std::map<std::string, std::string>& headers() const { return headers_; }

  // The request body: name=value pairs joined by "&".
  std::string Encode() const;
  // Letters, digits and "*-._" stay, a space becomes "+", every other byte %XX.
  static std::string UrlEncode(std::string_view text);

 private:
  std::vector<Field> fields_;
  std::map<std::string, std::string> headers_;
};

}  // namespace lumo
