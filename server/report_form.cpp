/*
 * Reads a request body into named fields and sorts those a report needs into fixed slots.
 * parse_form picks a parser by media type; both parsers hand their fields to add_field, which
 * applies the name filter and the size limit and drops repeats. Errors travel back as a ParsedForm
 * with ok false, a status and a reason. parse_report_form sits on top with its own list of names
 * and files the accepted values by their index in kReportFields and kOriginFields.
 */
#include "report_form.hpp"

#include <algorithm>

#include "exchange.hpp"
#include "text_util.hpp"

namespace lumo::server {

namespace {

// Gives -1 for anything but a hexadecimal digit, which lets form_decode test both digits before
// combining them.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The result is a view into the caller's text and lives no longer than it; a blank string gives an
// empty view.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The value of parameter `name` in a header value such as
// `multipart/form-data; boundary="x"` or `form-data; name="data0"`.
bool header_parameter(std::string_view value, std::string_view name, std::string& out) {
  std::size_t i = value.find(';');
  while (i != std::string_view::npos && i < value.size()) {
    ++i;  // past the ';'
    const std::size_t eq = value.find('=', i);
    if (eq == std::string_view::npos) return false;
    const std::string_view key = trim(value.substr(i, eq - i));
    i = eq + 1;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    std::string v;
    if (i < value.size() && value[i] == '"') {
      // Inside quotes a ';' is ordinary text and a backslash makes the next character literal, so
      // "a\"b;c" yields a"b;c.
      for (++i; i < value.size() && value[i] != '"'; ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        v += value[i];
      }
      if (i >= value.size()) return false;  // no closing quote
      ++i;
    } else {
      const std::size_t stop = std::min(value.find(';', i), value.size());
      v = std::string(trim(value.substr(i, stop - i)));
      i = stop;
    }
    // The value is read before the key is compared, so a ';' inside a skipped quoted value is not
    // taken for a separator.
    if (iequals_ascii(key, name)) {
      out = std::move(v);
      return true;
    }
    i = value.find(';', i);
  }
  return false;
}

bool wanted(const std::vector<std::string_view>& keep, std::string_view name) {
  return keep.empty() || std::find(keep.begin(), keep.end(), name) != keep.end();
}

// Returns false only for a value over the limit; form then already carries the error and the
// caller returns it as it is. Unwanted and repeated names return true, so parsing goes on.
bool add_field(ParsedForm& form, std::string name, std::string value, const std::vector<std::string_view>& keep,
               const FormLimits& limits) {
  if (!wanted(keep, name)) return true;
  if (value.size() > limits.field_bytes) {
    form.ok = false;
    form.status = 413;
    // Cutting the name at 64 bytes can split a UTF-8 character, so the cut piece goes through
    // valid_utf8.
    form.why = "field \"" + valid_utf8(name.substr(0, 64)) + "\" is longer than " +
               std::to_string(limits.field_bytes) + " bytes";
    return false;
  }
  for (const FormField& f : form.fields) {
    if (f.name == name) return true;  // the first of a name counts
  }
  form.fields.push_back({std::move(name), std::move(value)});
  return true;
}

// Builds a fresh form, so fields read before the error are dropped.
ParsedForm fail(int status, std::string why) {
  ParsedForm f;
  f.ok = false;
  f.status = status;
  f.why = std::move(why);
  return f;
}

ParsedForm parse_urlencoded(std::string_view body, const std::vector<std::string_view>& keep,
                            const FormLimits& limits) {
  ParsedForm form;
  std::size_t count = 0;
  while (!body.empty()) {
    const std::size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    if (pair.empty()) continue;
    // Counted before the filter, so unwanted fields use up the limit too; empty pairs, as in
    // "a=1&&b=2", do not.
    if (++count > limits.fields) return fail(413, "more than " + std::to_string(limits.fields) + " fields");
    const std::size_t eq = pair.find('=');
    // Decoded before the filter, so "%63ode" matches "code". Without a '=' the whole pair is the
    // name and the value is empty.
    std::string name = form_decode(pair.substr(0, eq));
    if (!wanted(keep, name)) continue;
    std::string value = eq == std::string_view::npos ? std::string() : form_decode(pair.substr(eq + 1));
    if (!add_field(form, std::move(name), std::move(value), keep, limits)) return form;
  }
  return form;
}

ParsedForm parse_multipart(std::string_view content_type, std::string_view body,
                           const std::vector<std::string_view>& keep, const FormLimits& limits) {
  std::string boundary;
  if (!header_parameter(content_type, "boundary", boundary) || boundary.empty() || boundary.size() > 200) {
    return fail(400, "multipart form without a usable boundary");
  }
  const std::string delimiter = "--" + boundary;
  // The CRLF before a delimiter belongs to the delimiter, so searching for both together keeps it
  // out of the part's value.
  const std::string separator = "\r\n" + delimiter;
  // The body starts with the first delimiter (a preamble before it is allowed).
  std::size_t pos;
  if (body.substr(0, delimiter.size()) == delimiter) {
    pos = delimiter.size();
  } else {
    const std::size_t first = body.find(separator);
    if (first == std::string_view::npos) return fail(400, "multipart form without its boundary");
    pos = first + separator.size();
  }
  ParsedForm form;
  std::size_t count = 0;
  for (;;) {
    // After a delimiter: "--" ends the form, CRLF starts a part.
    if (body.substr(pos, 2) == "--") return form;
    while (pos < body.size() && (body[pos] == ' ' || body[pos] == '\t')) ++pos;
    // pos is at most body.size() here, so substr cannot throw; a body that stops after the
    // delimiter gives an empty piece and fails.
    if (body.substr(pos, 2) != "\r\n") return fail(400, "malformed multipart delimiter");
    pos += 2;
    if (++count > limits.fields) return fail(413, "more than " + std::to_string(limits.fields) + " parts");
    // The part's headers, up to a blank line.
    std::string name;
    // Stays false when no Content-Disposition header gives a name; such a part is counted and
    // stepped over.
    bool named = false;
    for (;;) {
      const std::size_t eol = body.find("\r\n", pos);
      if (eol == std::string_view::npos) return fail(400, "multipart part headers cut short");
      const std::string_view line = body.substr(pos, eol - pos);
      pos = eol + 2;
      if (line.empty()) break;
      const std::size_t colon = line.find(':');
      if (colon == std::string_view::npos) return fail(400, "malformed multipart part header");
      if (iequals_ascii(trim(line.substr(0, colon)), "Content-Disposition")) {
        named = header_parameter(line.substr(colon + 1), "name", name);
      }
    }
    // pos stands on the first content byte after the blank line. An empty value is found too, with
    // the separator directly at pos.
    const std::size_t end = body.find(separator, pos);
    if (end == std::string_view::npos) return fail(400, "multipart part without its closing boundary");
    if (named) {
      if (!add_field(form, name, std::string(body.substr(pos, end - pos)), keep, limits)) return form;
    }
    // Leaves pos just behind the next delimiter, where the top of the loop expects it.
    pos = end + separator.size();
  }
}

}  // namespace

std::string form_decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, an "A". The skip below passes the two digits, and the loop's
      // own step passes the '%'.
      out += static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

ParsedForm parse_form(std::string_view content_type, std::string_view body, const std::vector<std::string_view>& keep,
                      const FormLimits& limits) {
  const std::string_view type = trim(content_type.substr(0, content_type.find(';')));
  // The whole header value is handed on, since the boundary is one of its parameters.
  if (iequals_ascii(type, "multipart/form-data")) return parse_multipart(content_type, body, keep, limits);
  return parse_urlencoded(body, keep, limits);
}

ReportForm parse_report_form(std::string_view content_type, std::string_view body, const FormLimits& limits) {
  // Built once, on the first call. The views point at string literals, which last as long as the
  // program.
  static const std::vector<std::string_view> keep = [] {
    std::vector<std::string_view> names(kReportFields.begin(), kReportFields.end());
    names.emplace_back(kReportIdField);
    for (const char* name : kOriginFields) names.emplace_back(name);
    return names;
  }();
  ParsedForm form = parse_form(content_type, body, keep, limits);
  ReportForm out;
  out.ok = form.ok;
  out.status = form.status;
  out.why = std::move(form.why);
  if (!out.ok) return out;
  // add_field lets each name in once, so no slot is filled twice and present cannot exceed the
  // number of report fields.
  for (FormField& f : form.fields) {
    if (f.name == kReportIdField) out.report_id = std::move(f.value);
    for (std::size_t i = 0; i < kOriginFields.size(); ++i)
      if (f.name == kOriginFields[i]) out.origin[i] = valid_utf8(f.value);
    for (std::size_t i = 0; i < kReportFields.size(); ++i) {
      if (f.name == kReportFields[i]) {
        out.fields[i] = valid_utf8(f.value);
        // A field sent with an empty value counts as present, unlike one that was not sent.
        ++out.present;
      }
    }
  }
  return out;
}

}  // namespace lumo::server
