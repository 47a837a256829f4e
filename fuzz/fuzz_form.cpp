// The form parser: a report body in any shape. The input is a content type
// (its first line) and a body. Whatever is read from it re-encodes to a body
// that reads the same, and report fields come out as valid UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report_form.hpp"
#include "text_util.hpp"

using namespace lumo::server;

namespace {

std::string url_encode(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '*') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto eol = input.find('\n');
  const std::string_view type = input.substr(0, eol);
  const std::string_view body = eol == std::string_view::npos ? std::string_view() : input.substr(eol + 1);

  const ParsedForm form = parse_form(type, body);
  if (!form.ok && form.status != 400 && form.status != 413) std::abort();
  if (form.ok) {
    std::string again;
    for (const FormField& f : form.fields) {
      if (!again.empty()) again += '&';
      again += url_encode(f.name) + "=" + url_encode(f.value);
    }
    const ParsedForm reread = parse_form("application/x-www-form-urlencoded", again);
    if (!reread.ok || reread.fields.size() != form.fields.size()) std::abort();
    for (std::size_t i = 0; i < form.fields.size(); ++i) {
      if (reread.fields[i].name != form.fields[i].name || reread.fields[i].value != form.fields[i].value) std::abort();
    }
  }

  const ReportForm report = parse_report_form(type, body);
  if (report.present > 13) std::abort();
  for (const std::string& f : report.fields) {
    if (!is_valid_utf8(f)) std::abort();
  }
  return 0;
}
