/*
 * Opens an EGL display, makes an OpenGL ES 3 context on it and makes that context current, without
 * a window. Each step falls back to another where it can: from the surfaceless platform to the
 * default display, from a chosen config to none, from no surface to a small pbuffer. The contexts
 * share a count of how many are alive, and the last one destroyed shuts the display down.
 */
#include "platform/render/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace plk {
namespace {

// eglTerminate ends every context of a display, so the display lives while any of ours does.
int gLiveContexts = 0;

// Matches whole names in a space-separated list: a plain substring search would find
// "EGL_KHR_image" inside "EGL_KHR_image_base". A null list, which eglQueryString returns on
// failure, holds nothing.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// The display returned is already initialised. `surfaceless` is true only when it came from the
// Mesa platform, and the caller then needs no pbuffer.
EGLDisplay OpenDisplay(bool& surfaceless) {
  surfaceless = false;
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      // The surfaceless platform takes no native display (EGL_DEFAULT_DISPLAY, a null pointer).
      EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
      if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) {
        surfaceless = true;
        return d;
      }
    }
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::CreateOffscreen(std::string& error) {
  bool surfaceless = false;
  EGLDisplay display = OpenDisplay(surfaceless);
  if (display == EGL_NO_DISPLAY) {
    error = "no EGL display for offscreen drawing";
    return nullptr;
  }
  // Counted before the object takes the display: from here on each early return destroys ctx, and
  // its destructor lowers the count and frees whatever was made so far.
  ++gLiveContexts;
  std::unique_ptr<EglContext> ctx(new EglContext());
  ctx->display_ = display;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error = "EGL cannot bind the OpenGL ES API";
    return nullptr;
  }
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_ES3_BIT,
                                  EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglChooseConfig(display, configAttribs, &config, 1, &count);
  // With no matching config, a context can still be made if the display allows one without a
  // config; eglCreateContext below then gets EGL_NO_CONFIG_KHR.
  const bool configless = count == 0 && HasExtension(eglQueryString(display, EGL_EXTENSIONS),
                                                     "EGL_KHR_no_config_context");
  if (count == 0 && !configless) {
    error = "EGL offers no OpenGL ES 3 configuration";
    return nullptr;
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                   EGL_NONE};
  EGLContext context =
      eglCreateContext(display, count ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) {
    error = "cannot create an OpenGL ES 3.0 context through EGL";
    return nullptr;
  }
  ctx->context_ = context;
  const bool canGoSurfaceless =
      HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
  // A pbuffer is made only when the context cannot be current without a surface. It needs a
  // config, so without one surface_ stays null and MakeCurrent decides whether that works.
  if (!(surfaceless || canGoSurfaceless) && count) {
    const EGLint pbufferAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    EGLSurface s = eglCreatePbufferSurface(display, config, pbufferAttribs);
    if (s == EGL_NO_SURFACE) {
      error = "cannot create an EGL pbuffer surface";
      return nullptr;
    }
    ctx->surface_ = s;
  }
  if (!ctx->MakeCurrent()) {
    error = "cannot make the offscreen OpenGL ES context current";
    return nullptr;
  }
  return ctx;
}

EglContext::~EglContext() {
  EGLDisplay display = static_cast<EGLDisplay>(display_);
  if (display == EGL_NO_DISPLAY) return;
  if (context_) {
    // EGL puts off destroying a context while it is current, so it is released first. Another
    // context that is current on this thread is left as it is.
    if (eglGetCurrentContext() == static_cast<EGLContext>(context_))
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(context_));
  }
  if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
  if (--gLiveContexts == 0) eglTerminate(display);
}

// Uses one surface for both drawing and reading, or none when surface_ is null.
bool EglContext::MakeCurrent() {
  EGLSurface s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
  return eglMakeCurrent(static_cast<EGLDisplay>(display_), s, s,
                        static_cast<EGLContext>(context_)) == EGL_TRUE;
}

}  // namespace plk
