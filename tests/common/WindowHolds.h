#pragma once
// What an X11 window shows, read back from the X server (the pixels a child
// sees, whatever the renderer drew into its own pictures), for the tests that
// check a window drawn only where it changed. Link with xcb.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <xcb/xcb.h>

#include "engine/platform/Platform.h"
#include "engine/platform/X11Picture.h"

namespace lumo::test {

// The window's pixels as the X server holds them (B, G, R, x; rows top to
// bottom), w x h from its top-left corner; empty when they cannot be read.
inline std::vector<uint8_t> WindowHolds(DesktopBackend& backend, int w, int h) {
  std::vector<uint8_t> out;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return out;
  }
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x11::WindowOf(backend.window()), 0, 0, w, h, ~0u), nullptr);
  if (image) {
    const uint8_t* p = xcb_get_image_data(image);
    out.assign(p, p + xcb_get_image_data_length(image));
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 0;
    free(image);
  }
  xcb_disconnect(c);
  return out;
}

}  // namespace lumo::test
