#include "platform/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Screen.h"
#include "platform/device/DeviceServices.h"
#include "platform/render/gl/GlApi.h"

namespace platform {
namespace {

std::string SdlError(const char* what) { return std::string("[Window] ") + what + ": " + SDL_GetError(); }

}  // namespace

SdlWindow::OpenResult SdlWindow::Open(const WindowOptions& options) {
  OpenResult result;
  // SDL holds the screen saver off by default; the game asks for that itself (the boot
  // scene's device settings), so until then the desktop's own setting stands.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    result.error = SdlError("cannot start the video system");
    return result;
  }
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  window->gles_ = options.gles;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // Multisampled first, for smooth edges; a driver that offers no such surface gets a plain
  // one, as before.
  for (const int samples : {std::max(options.samples, 0), 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->window_) {
      result.error = SdlError("cannot open the window");
      if (samples > 0) continue;
      return result;  // the destructor stops the video system again
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_) break;
    result.error = SdlError("cannot create a GL 3.3 context (is a GL driver such as Mesa installed?)");
    SDL_DestroyWindow(window->window_);
    window->window_ = nullptr;
    if (samples == 0) return result;
  }
  result.error.clear();
  int buffers = 0, samples = 0;
  if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers) == 0 && buffers > 0 &&
      SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples) == 0) {
    window->samples_ = samples;
  }
  // Adaptive vsync first (no stall when a frame is late), then plain vsync.
  if (options.vsync) {
    if (SDL_GL_SetSwapInterval(-1) != 0) (void)SDL_GL_SetSwapInterval(1);
  } else {
    (void)SDL_GL_SetSwapInterval(0);
  }
  std::string missing;
  if (!gl::Load(&SDL_GL_GetProcAddress, missing)) {
    result.error = "[Window] the GL driver lacks " + missing;
    return result;
  }
  result.window = std::move(window);
  return result;
}

SdlWindow::~SdlWindow() {
  framesInFlight_.Clear();
  gl::Unload();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::drawableWidth() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return width;
}

int SdlWindow::drawableHeight() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return height;
}

void SdlWindow::UpdateScreen(Screen& screen) const {
  int width = 0, height = 0, points = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  SDL_GetWindowSize(window_, &points, nullptr);
  if (width <= 0 || height <= 0) return;  // minimised: keep the last size
  if (width != screen.width || height != screen.height) screen.Resize(width, height);
  // A high-DPI window has more pixels than points; the UI scales by pixels anyway, the
  // DPI is for code that sizes things physically (drag thresholds).
  screen.dpi = 96.0f * (points > 0 ? static_cast<float>(width) / static_cast<float>(points) : 1.0f);
}

SdlWindow::Requests SdlWindow::PollRequests(bool keepInputQueued) {
  Requests requests;
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) requests.close = true;
  // Window events (resizes are read from the drawable size each frame) are ours alone.
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) {
    if (event.window.event == SDL_WINDOWEVENT_CLOSE) requests.close = true;
  }
  // Escape is only looked at, so an input source still sees the key.
  SDL_Event keys[64];
  const int count = SDL_PeepEvents(keys, 64, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
  for (int i = 0; i < count; ++i) {
    if (keys[i].key.keysym.sym == SDLK_ESCAPE) requests.escape = true;
  }
  if (!keepInputQueued) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  return requests;
}

void SdlWindow::SwapBuffers() {
  // An off-screen surface's swap waits for nothing, and a software driver then piles up
  // frames it has not drawn (and memory with them), the wait for them all landing on some
  // later frame as one long stall. As a swap chain does, no frame is handed over while the
  // one before it is still being drawn.
  framesInFlight_.FrameHandedOver();
  // The first frame is waited for itself: it carries the driver's first-use work, which
  // belongs to the time until the first picture, not to the frame after it.
  if (!firstFrameDrawn_ && gl::Loaded()) gl::Finish();
  firstFrameDrawn_ = true;
  SDL_GL_SwapWindow(window_);
}

void SdlWindow::FollowSleepTimeout(int sleepTimeout) {
  const bool awake = sleepTimeout == DeviceServices::kNeverSleep;
  if (awake == screenKeptAwake()) return;
  if (awake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

bool SdlWindow::screenKeptAwake() { return SDL_IsScreenSaverEnabled() == SDL_FALSE; }

std::string SdlWindow::driverName() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

}  // namespace platform
