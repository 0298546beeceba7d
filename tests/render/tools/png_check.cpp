// Checks a screenshot is a real picture: it decodes, has the expected size (when given), and is
// not one flat colour (it must hold a spread of colours, none of them covering nearly everything).
//   inkrace_png_check FILE [WIDTHxHEIGHT]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include <stb_image.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [WIDTHxHEIGHT]\n", argv[0]);
    return 2;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
  if (!px) {
    std::fprintf(stderr, "%s: not a readable image (%s)\n", argv[1], stbi_failure_reason());
    return 1;
  }
  int status = 0;
  if (argc >= 3) {
    int ew = 0, eh = 0;
    if (std::sscanf(argv[2], "%dx%d", &ew, &eh) != 2 || ew != w || eh != h) {
      std::fprintf(stderr, "%s: %dx%d, expected %s\n", argv[1], w, h, argv[2]);
      status = 1;
    }
  }
  // Colours to 5 bits a channel, so noise and dithering do not count as variety.
  std::unordered_map<unsigned, long> counts;
  const long total = static_cast<long>(w) * h;
  for (long i = 0; i < total; ++i) {
    const unsigned char* p = px + i * 3;
    ++counts[(static_cast<unsigned>(p[0] >> 3) << 10) | (static_cast<unsigned>(p[1] >> 3) << 5) | (p[2] >> 3)];
  }
  long most = 0;
  for (const auto& [_, c] : counts) most = c > most ? c : most;
  stbi_image_free(px);
  const double share = total ? static_cast<double>(most) / static_cast<double>(total) : 1.0;
  std::printf("%s: %dx%d, %zu colours, the commonest covers %.1f%%\n", argv[1], w, h, counts.size(), share * 100);
  if (counts.size() < 32 || share > 0.9) {
    std::fprintf(stderr, "%s: looks blank\n", argv[1]);
    status = 1;
  }
  return status;
}
