/*
 * Puts a finished picture into an X11 window over a connection separate from SDL's. WindowOf turns
 * SDL's window into an X11 id, the WindowPicture constructor checks that the window can take the
 * pixels and notes its size, and Put sends them in bands and waits for the server's verdict. The
 * libxcb functions are looked up at run time in the copy the process has loaded. A step that fails
 * leaves its reason in why_, which the caller can log before falling back on the renderer.
 */
#include "engine/platform/X11Picture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

// Where there is no libxcb to build with (phones), no window takes pictures
// this way: the renderer shows the first frame.
#if __has_include(<xcb/xcb.h>)
#define LUMO_XCB 1
#include <dlfcn.h>
#include <xcb/xcb.h>
#endif

// Last: it brings Xlib's macros.
#include <SDL_syswm.h>

namespace lumo::x11 {

uint32_t WindowOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads the version to know which layout of the struct the caller was built with, so it is
  // filled in before the query.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    return static_cast<uint32_t>(info.info.x11.window);
#endif
  (void)window;
  return 0;
}

#if LUMO_XCB
namespace {

// libxcb's functions used here, by name after "xcb_".
#define LUMO_XCB_FUNCTIONS(X)                                                                          \
  X(connect) X(connection_has_error) X(disconnect) X(get_setup) X(generate_id) X(get_maximum_request_length) \
  X(get_geometry) X(get_geometry_reply) X(get_window_attributes) X(get_window_attributes_reply)         \
  X(create_gc) X(free_gc) X(put_image) X(get_input_focus) X(get_input_focus_reply) X(poll_for_event)    \
  X(setup_pixmap_formats) X(setup_pixmap_formats_length) X(setup_roots_iterator) X(screen_next)         \
  X(screen_allowed_depths_iterator) X(depth_next) X(depth_visuals_iterator) X(visualtype_next)

// One pointer per listed function, typed from the xcb header by decltype, which calls nothing and
// so needs no linking to libxcb.
struct Xcb {
#define LUMO_XCB_FIELD(name) decltype(&xcb_##name) name = nullptr;
  LUMO_XCB_FUNCTIONS(LUMO_XCB_FIELD)
#undef LUMO_XCB_FIELD
};

// Only when the process already has it: SDL's X11 video loads it with Xlib.
const Xcb* Library(std::string& why) {
  // The lookup happens once and its result, good or bad, is kept for the life of the process. The
  // library handle is never closed, so the pointers stay valid.
  static Xcb api;
  static bool tried = false, ok = false;
  if (tried) {
    if (!ok) why = "libxcb is not loaded";
    return ok ? &api : nullptr;
  }
  tried = true;
  void* lib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
  if (!lib) {
    why = "libxcb is not loaded";
    return nullptr;
  }
  ok = true;
// The first missing name turns ok false, and the names after it are not looked up.
#define LUMO_XCB_BIND(name) ok = ok && (api.name = reinterpret_cast<decltype(api.name)>(dlsym(lib, "xcb_" #name)));
  LUMO_XCB_FUNCTIONS(LUMO_XCB_BIND)
#undef LUMO_XCB_BIND
  if (!ok) why = "libxcb lacks a function it should have";
  return ok ? &api : nullptr;
}

// The visual's colour masks: 32-bit pixels as B, G, R, A bytes.
bool IsBgra(const Xcb& x, const xcb_setup_t* setup, xcb_visualid_t visual, uint8_t depth) {
  // With the low byte first, the pixel 0x00112233 lies in memory as 33 22 11 00, which is blue,
  // green, red under the masks checked below.
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  bool bits32 = false;
  const xcb_format_t* formats = x.setup_pixmap_formats(setup);
  for (int i = 0; i < x.setup_pixmap_formats_length(setup); ++i)
    if (formats[i].depth == depth) bits32 = formats[i].bits_per_pixel == 32 && formats[i].scanline_pad == 32;
  if (!bits32) return false;
  for (auto s = x.setup_roots_iterator(setup); s.rem; x.screen_next(&s))
    for (auto d = x.screen_allowed_depths_iterator(s.data); d.rem; x.depth_next(&d))
      for (auto v = x.depth_visuals_iterator(d.data); v.rem; x.visualtype_next(&v))
        if (v.data->visual_id == visual)
          // A direct colour window's colour map is SDL's, a straight ramp.
          return (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR || v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) &&
                 v.data->red_mask == 0xff0000 &&
                 v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
  return false;
}

}  // namespace

// Closes the connection when the WindowPicture goes. The reference x points at Library's static
// table, which outlives it.
struct WindowPicture::Connection {
  const Xcb& x;
  xcb_connection_t* c;
  ~Connection() { x.disconnect(c); }
};

// ok_ is set only after the last check, so each early return leaves a picture that Put refuses.
WindowPicture::WindowPicture(uint32_t window) : window_(window) {
  const Xcb* xp = Library(why_);
  if (!xp) return;
  const Xcb& x = *xp;
  // Stored before the error check because xcb_connect returns an object even on failure, and that
  // too must be disconnected.
  c_.reset(new Connection{x, x.connect(nullptr, nullptr)});
  xcb_connection_t* c = c_->c;
  if (x.connection_has_error(c)) {
    why_ = "cannot reach the display";
    return;
  }
  // No error pointer is passed, so a request the server rejects shows up as a null reply. Replies
  // are malloc'd, hence std::free.
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
      x.get_geometry_reply(c, x.get_geometry(c, window), nullptr), &std::free);
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      x.get_window_attributes_reply(c, x.get_window_attributes(c, window), nullptr), &std::free);
  if (!geometry || !attributes) {
    why_ = "the window is gone";
    return;
  }
  // X keeps no contents for an unmapped window, so a picture put now would be lost.
  if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
    why_ = "the window is not shown";
    return;
  }
  if (!IsBgra(x, x.get_setup(c), attributes->visual, geometry->depth)) {
    why_ = "the window's pixels are not 32-bit true colour";
    return;
  }
  width_ = geometry->width;
  height_ = geometry->height;
  depth_ = geometry->depth;
  ok_ = width_ > 0 && height_ > 0;
  if (!ok_) why_ = "the window has no pixels";
}

WindowPicture::~WindowPicture() = default;

bool WindowPicture::Put(const std::vector<uint8_t>& bgra) {
  if (!ok_) return false;
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  // Rows are packed without padding: a 1280 x 720 window takes 5120 bytes a row and exactly
  // 3686400 in all. A resize after the constructor ran is not noticed here.
  if (bgra.size() != stride * height_) {
    why_ = "the picture is not the window's size";
    return false;
  }
  const Xcb& x = c_->x;
  xcb_connection_t* c = c_->c;
  const xcb_gcontext_t gc = x.generate_id(c);
  x.create_gc(c, gc, window_, 0, nullptr);
  // In bands no bigger than a request may be (with BIG-REQUESTS, most of a
  // window goes in one).
  const std::size_t most = std::min<std::size_t>(std::size_t{x.get_maximum_request_length(c)} * 4, 16u << 20) - 64;
  // The limit comes in 4-byte units, and 64 bytes are kept back for the request's header. With
  // 5120-byte rows, a limit of 65535 units gives 262076 bytes, or 51 rows, so 720 rows go in 15
  // bands, the last of 6. At least one row keeps the loop moving.
  const int rows = static_cast<int>(std::max<std::size_t>(1, most / stride));
  for (int y = 0; y < height_; y += rows) {
    const int n = std::min(rows, height_ - y);
    x.put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc, static_cast<uint16_t>(width_), static_cast<uint16_t>(n), 0,
                static_cast<int16_t>(y), 0, depth_, static_cast<uint32_t>(stride * n), bgra.data() + stride * y);
  }
  x.free_gc(c, gc);
  // A round trip: every request above has been handled, and any error it
  // caused is queued by then.
  std::free(x.get_input_focus_reply(c, x.get_input_focus(c), nullptr));
  // A broken connection may deliver no error event, so it is asked about separately.
  bool failed = x.connection_has_error(c) != 0;
  while (xcb_generic_event_t* e = x.poll_for_event(c)) {
    // Response type 0 marks an error rather than an event. The queue is drained even after one is
    // found, which frees them all and leaves none to count against a later Put.
    failed = failed || e->response_type == 0;
    std::free(e);
  }
  if (failed) why_ = "the display refused the picture";
  return !failed;
}

#else

struct WindowPicture::Connection {};

// Put below always returns false, so DrawAhead logs this reason and leaves the first frame to the
// renderer.
WindowPicture::WindowPicture(uint32_t window) : window_(window), why_("this build has no X11 pictures") {}
WindowPicture::~WindowPicture() = default;
bool WindowPicture::Put(const std::vector<uint8_t>&) { return false; }

#endif

}  // namespace lumo::x11
