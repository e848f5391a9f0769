/*
 * Links a vertex and a fragment shader into a program, going through a kept driver binary when it
 * can. Link hashes the sources and driver strings into a key, lets LoadKept try the file, and
 * falls back to CompileAndLink, after which Keep stores the new binary. A program name of 0 means
 * failure throughout, so the steps chain on plain tests. Only compiling and linking from source
 * fill the caller's error.
 */
#include "platform/render/ProgramCache.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <vector>

#include "platform/engine/CacheFile.h"

namespace plk {
namespace {

// Returns 0 with `error` set on failure, and the shader object is already deleted then. The log is
// cut to 511 characters and a terminator.
GLuint Compile(GLenum type, const char* source, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint CompileAndLink(const char* vs, const char* fs, bool retrievable, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    // The vertex shader did compile, so it has to be released here when the fragment shader fails.
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  // The hint takes effect at link time, so it must be set before glLinkProgram.
  if (retrievable) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only flagged for deletion; GL frees them along with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader link failed: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// glGetString returns null on an error, and a string_view must not be built from null.
std::string_view GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? std::string_view(s) : std::string_view();
}

bool OffersBinaries() {
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

}  // namespace

uint32_t ProgramCache::Link(std::string_view name, const char* vertex, const char* fragment,
                            std::string& error) {
  lastSource_ = Source::Compiled;
  const bool keeping = !folder_.empty() && OffersBinaries();
  if (!keeping) return CompileAndLink(vertex, fragment, false, error);
  // A binary is the driver's: it is keyed by the driver and the sources, not by our build.
  uint64_t key = CacheFile::Hash(vertex);
  // Each hash seeds the next, so a change in either source or in a driver string changes the final
  // key. The path below depends on the name alone, so programs sharing a folder need distinct
  // names.
  key = CacheFile::Hash(fragment, key);
  for (GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION})
    key = CacheFile::Hash(GlString(what), key);
  const std::filesystem::path file = folder_ / (std::string(name) + ".program");
  if (const GLuint kept = LoadKept(file, key)) {
    lastSource_ = Source::Kept;
    return kept;
  }
  const GLuint program = CompileAndLink(vertex, fragment, true, error);
  if (program) Keep(program, file, key);
  return program;
}

// The file holds the binary's format, then the binary.
uint32_t ProgramCache::LoadKept(const std::filesystem::path& file, uint64_t key) {
  std::vector<uint8_t> bytes;
  GLenum format = 0;
  // With a 4-byte format, a 4-byte file holds no binary at all, so at least 5 bytes are needed.
  if (!CacheFile::Read(file, key, bytes) || bytes.size() <= sizeof format) return 0;
  std::memcpy(&format, bytes.data(), sizeof format);
  const GLuint p = glCreateProgram();
  glProgramBinary(p, format, bytes.data() + sizeof format,
                  static_cast<GLsizei>(bytes.size() - sizeof format));
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  // A refused binary leaves an error behind; it is the reason to compile, not a fault.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (ok) return p;
  glDeleteProgram(p);
  return 0;
}

void ProgramCache::Keep(uint32_t program, const std::filesystem::path& file, uint64_t key) {
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  GLenum format = 0;
  std::vector<uint8_t> bytes(sizeof format + static_cast<size_t>(length));
  GLsizei written = 0;
  // The format is known only after this call, so the binary is written behind a gap that the
  // memcpy then fills. The driver may write fewer bytes than `length`, hence the resize.
  glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof format);
  if (written <= 0) return;
  std::memcpy(bytes.data(), &format, sizeof format);
  bytes.resize(sizeof format + static_cast<size_t>(written));
  // A copy that cannot be written costs the next launch a compile, nothing more.
  std::string error;
  CacheFile::Write(file, key, bytes, error);
}

}  // namespace plk
