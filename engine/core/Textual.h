#pragma once
// Anything that shows a text (interface labels, world labels). The scripted
// driver reads labels through it for `expect text` and `dump`.
#include <string>

namespace lumo {

class Textual {
 public:
  virtual ~Textual() = default;
  virtual const std::string& GetText() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

}  // namespace lumo
