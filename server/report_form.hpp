// The form of a performance report, read from a request body: URL-encoded
// (what the app sends) or multipart/form-data. Only the thirteen report
// fields are kept, each bounded; every other field is skipped unread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report_store.hpp"

namespace lumo::server {

struct FormLimits {
  std::size_t field_bytes = 16 * 1024;  // one field's value, decoded
  std::size_t fields = 256;             // name=value pairs or parts in one body
};

struct FormField {
  std::string name;
  std::string value;
};

struct ParsedForm {
  std::vector<FormField> fields;  // in the order they came, first of each name only
  bool ok = true;
  int status = 0;      // when not ok: 400 (malformed) or 413 (over a limit)
  std::string why;     // when not ok
};

// Reads a form body of `content_type`, keeping the fields `keep` accepts
// (all of them when it is empty). A type that is neither form type is read
// as URL-encoded, which is what the app's form is without a type.
ParsedForm parse_form(std::string_view content_type, std::string_view body,
                      const std::vector<std::string_view>& keep = {}, const FormLimits& limits = {});

struct ReportForm {
  ReportFields fields;
  std::string report_id;  // kReportIdField, as it came (empty when absent)
  OriginFields origin;    // by kOriginFields, as valid UTF-8 (empty when absent)
  int present = 0;     // how many of the thirteen arrived
  bool ok = true;
  int status = 0;
  std::string why;
};

// The report's fields, by kReportFields, and its report id; values are stored as valid UTF-8
// (a broken sequence or a NUL becomes U+FFFD).
ReportForm parse_report_form(std::string_view content_type, std::string_view body, const FormLimits& limits = {});

// "%41+b" -> "A b": the URL-encoded form's decoding (a bad escape stays as it is).
std::string form_decode(std::string_view s);

}  // namespace lumo::server
