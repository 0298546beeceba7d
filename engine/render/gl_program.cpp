/*
 * Builds a GL program from two sources, taking it from a cache of linked binaries where possible.
 * Build forms a key from the driver's strings and the full sources, and lets Load try the file
 * named by the key's hash. When that fails it compiles and links, then hands the result to Save
 * for the next start. A cache failure costs only time, while a compile or link failure is logged
 * and returned as false. SetCacheDirectory has to come before the Build calls that should use the
 * cache, and Build needs a current context.
 */
#include "engine/render/gl_program.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <epoxy/gl.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace engine {
namespace {

// Returns 0 on failure, with the driver's message logged under the program's name, so the caller
// has nothing to delete.
GLuint Compile(std::string_view name, GLenum type, const std::string& source) {
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("shader ") + std::string(name) + (type == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") +
               log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// A static inside a function exists from its first use, whatever order other files' statics are
// initialised in. An empty path leaves the cache off.
std::filesystem::path& CacheDirectory() {
  static std::filesystem::path directory;
  return directory;
}

// The context can hand out and take back program binaries (desktop GL 4.1 or the extension, ES 3.0;
// never WebGL), in at least one format.
bool BinariesWork() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  // epoxy gives versions as ten times the major plus the minor, so 41 is GL 4.1 and 30 is ES 3.0.
  const bool api = epoxy_is_desktop_gl() ? epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")
                                         : epoxy_gl_version() >= 30;
  if (!api) return false;
  GLint formats = 0;
  // A driver may offer the calls and still report zero formats, in which case no binary could be
  // stored.
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
#endif
}

std::string GlString(GLenum which) {
  const auto* s = reinterpret_cast<const char*>(glGetString(which));
  return s ? s : "";
}

// FNV-1a, 64 bits: names the file; the file holds the whole key, compared byte for byte.
uint64_t Hash(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  // The cast keeps the hash the same whether plain char is signed or not.
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

constexpr char kMagic[8] = {'i', 'r', 'p', 'r', 'o', 'g', '0', '1'};

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

std::string GlProgram::Header(bool es) {
  return es ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n" : "#version 330 core\n";
}

void GlProgram::SetCacheDirectory(std::filesystem::path directory) { CacheDirectory() = std::move(directory); }

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource, bool es) {
  const std::string header = Header(es);
  const std::string vertex = header + std::string(vertexSource), fragment = header + std::string(fragmentSource);
  // The driver (its name and version) and both sources: a binary is only ever loaded where it
  // was made, from what it was made from.
  std::string key;
  std::filesystem::path file;
  // Asked once, at the first Build, and then held for the life of the process.
  static const bool binaries = BinariesWork();
  if (!CacheDirectory().empty() && binaries) {
    // The zero byte marks where the vertex source ends: without it, "ab" with "c" and "a" with
    // "bc" would give the same key.
    key = GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION) + '\n' + vertex + '\0' + fragment;
    char leaf[40];
    // The name takes 28 characters, 8 for "program-", 16 hex digits and 4 for ".bin", so it fits
    // the buffer with its terminator.
    std::snprintf(leaf, sizeof leaf, "program-%016llx.bin", static_cast<unsigned long long>(Hash(key)));
    file = CacheDirectory() / leaf;
    if (Load(file, key)) return true;
  }
  loaded_ = false;
  // Both stages are compiled before either is checked, so one run logs the errors of both.
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
#ifndef __EMSCRIPTEN__
  // The hint takes effect at the next link, so it has to be set before glLinkProgram.
  if (!file.empty()) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
  glLinkProgram(p);
  // Still attached, the shaders are only marked here and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error("shader " + std::string(name) + " (link): " + log);
    glDeleteProgram(p);
    return false;
  }
  // The old program is replaced only once the new one has linked, so a failed rebuild leaves the
  // earlier one in use.
  if (id_) glDeleteProgram(id_);
  id_ = p;
  if (!file.empty()) Save(file, key);
  return true;
}

// The file: the magic, the key's length and the key, the binary's format and its bytes.
bool GlProgram::Load(const std::filesystem::path& file, const std::string& key) {
#ifdef __EMSCRIPTEN__
  (void)file, (void)key;
  return false;
#else
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  size_t at = 0;
  const auto take = [&](void* out, size_t n) {
    // `at` never passes the end, so the subtraction cannot wrap, whereas `at + n` could overflow
    // for a huge n.
    if (bytes.size() - at < n) return false;
    std::memcpy(out, bytes.data() + at, n);
    at += n;
    return true;
  };
  char magic[sizeof kMagic];
  uint64_t keySize = 0;
  // The order matters: the stored length must equal the key's and fit in the remaining bytes
  // before memcmp reads that far. Comparing the whole key also turns a hash collision into a plain
  // miss.
  if (!take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 || !take(&keySize, sizeof keySize) ||
      keySize != key.size() || bytes.size() - at < keySize || std::memcmp(bytes.data() + at, key.data(), key.size()) != 0)
    return false;
  at += key.size();
  uint32_t format = 0;
  // A file that ends right after the format has no binary to offer and counts as a miss.
  if (!take(&format, sizeof format) || at >= bytes.size()) return false;
  GLuint p = glCreateProgram();
  glProgramBinary(p, format, bytes.data() + at, static_cast<GLsizei>(bytes.size() - at));
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {  // refused (the driver changed): compiled again, and the file replaced
    glDeleteProgram(p);
    (void)glGetError();
    return false;
  }
  if (id_) glDeleteProgram(id_);
  id_ = p;
  loaded_ = true;
  return true;
#endif
}

void GlProgram::Save(const std::filesystem::path& file, const std::string& key) const {
#ifdef __EMSCRIPTEN__
  (void)file, (void)key;
#else
  GLint length = 0;
  glGetProgramiv(id_, GL_PROGRAM_BINARY_LENGTH, &length);
  // A driver can report no binary for a linked program; nothing is written then, and the next
  // start compiles again.
  if (length <= 0) return;
  std::vector<char> binary(static_cast<size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(id_, length, &written, &format, binary.data());
  if (written <= 0) return;
  std::error_code error;
  // An error here is not checked: without the directory the stream fails to open, and the `!out`
  // branch below gives up.
  std::filesystem::create_directories(file.parent_path(), error);
  // Written aside and renamed over, so that another start never reads half a file.
  const std::filesystem::path part = file.string() + ".part" + std::to_string(getpid());
  {
    // The block closes the stream before the rename. The process id in the name keeps two
    // instances from writing the same temporary file.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    const uint64_t keySize = key.size();
    const uint32_t format32 = format;
    out.write(kMagic, sizeof kMagic);
    out.write(reinterpret_cast<const char*>(&keySize), sizeof keySize);
    out.write(key.data(), static_cast<std::streamsize>(key.size()));
    out.write(reinterpret_cast<const char*>(&format32), sizeof format32);
    out.write(binary.data(), written);
    if (!out) {
      out.close();
      std::filesystem::remove(part, error);
      return;
    }
  }
  std::filesystem::rename(part, file, error);
  if (error) std::filesystem::remove(part, error);
#endif
}

// GL ignores uniform uploads to location -1, so an unbuilt program or a uniform the linker dropped
// needs no special case in callers.
int GlProgram::Uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

void GlProgram::Use() const { glUseProgram(id_); }

}  // namespace engine
