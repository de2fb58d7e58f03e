// Starts a command in a sway session and reports how long it took until a
// window of its own was shown: sway's IPC says "new" for a window when the
// compositor maps it, that is when its first picture arrives (no polling).
// For `velmora --pick` on Wayland that window is the still image it aims
// over, so this is the press (the key's command started) to the image shown.
// Usage: startshown COMMAND [ARGS...]   (SWAYSOCK names sway's IPC socket)
// Prints "shown_ms=<ms>"; exits 1 when nothing showed in 20 s.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "StartTiming.h"

namespace {

constexpr char kMagic[] = "i3-ipc";
constexpr uint32_t kSubscribe = 2;

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool Send(int fd, uint32_t type, const std::string& payload) {
  char header[14];
  std::memcpy(header, kMagic, 6);
  const auto size = static_cast<uint32_t>(payload.size());
  std::memcpy(header + 6, &size, 4);
  std::memcpy(header + 10, &type, 4);
  return WriteAll(fd, header, sizeof header) && WriteAll(fd, payload.data(), payload.size());
}

bool Receive(int fd, uint32_t& type, std::string& payload) {
  char header[14];
  if (!ReadAll(fd, header, sizeof header) || std::memcmp(header, kMagic, 6) != 0) return false;
  uint32_t size = 0;
  std::memcpy(&size, header + 6, 4);
  std::memcpy(&type, header + 10, 4);
  payload.resize(size);
  return ReadAll(fd, payload.data(), size);
}

// The number after "key": in sway's JSON, or -1.
long NumberAfter(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return -1;
  return std::strtol(json.c_str() + at + key.size() + 3, nullptr, 10);
}

// The string after "key": in sway's JSON, or empty.
std::string StringAfter(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return {};
  const size_t open = json.find('"', at + key.size() + 3);
  const size_t close = open == std::string::npos ? open : json.find('"', open + 1);
  return close == std::string::npos ? std::string() : json.substr(open + 1, close - open - 1);
}

}  // namespace

int main(int argc, char** argv) {
  const char* socketPath = std::getenv("SWAYSOCK");
  if (argc < 2 || !socketPath) {
    std::fprintf(stderr, "usage: SWAYSOCK=... startshown COMMAND [ARGS...]\n");
    return 2;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    std::fprintf(stderr, "startshown: sway's IPC socket cannot be reached\n");
    return 2;
  }
  uint32_t type = 0;
  std::string reply;
  if (!Send(fd, kSubscribe, "[\"window\"]") || !Receive(fd, type, reply) || reply.find("true") == std::string::npos) {
    std::fprintf(stderr, "startshown: sway refused the subscription\n");
    return 2;
  }

  const double start = NowMs();
  const pid_t pid = StartQuietly(argv + 1);
  double shown = -1;
  std::string event;
  while (shown < 0 && NowMs() - start < 20000) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    if (!Receive(fd, type, event)) break;
    // A new window of the command's own process.
    if (StringAfter(event, "change") == "new" && NumberAfter(event, "pid") == pid)
      shown = NowMs() - start;
  }
  EndProgram(pid);
  close(fd);
  if (shown < 0) {
    std::printf("shown_ms=none\n");
    return 1;
  }
  std::printf("shown_ms=%.1f\n", shown);
  return 0;
}
