#pragma once
// Pictures put straight into an X11 window, through a display connection of
// its own (libxcb, taken from the X libraries SDL has already loaded). The
// desktop backend shows the app's very first frame this way, drawn on the
// CPU, while the window's GL renderer is still being made on another thread:
// that takes a software GL tens of milliseconds, and the child would
// otherwise look at an empty window meanwhile. X errors come back here as
// results, never to Xlib's handler.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace lumo::x11 {

// The X11 id of an SDL window; 0 when it is not an X11 one.
uint32_t WindowOf(SDL_Window* window);

class WindowPicture {
 public:
  // Connects and looks the window up. Not ok(), with the reason in why(),
  // when libxcb is not loaded, the display cannot be reached, the window is
  // gone or not shown, or its pixels are not 32-bit true colour.
  explicit WindowPicture(uint32_t window);
  ~WindowPicture();
  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // `bgra`: width() x height() pixels, bytes B, G, R, A, rows top to bottom.
  // False (why() says it) when the display refused them.
  bool Put(const std::vector<uint8_t>& bgra);

 private:
  struct Connection;
  std::unique_ptr<Connection> c_;
  uint32_t window_;
  bool ok_ = false;
  std::string why_;
  int width_ = 0, height_ = 0;
  uint8_t depth_ = 0;
};

}  // namespace lumo::x11
