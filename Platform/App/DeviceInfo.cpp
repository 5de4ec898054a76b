#include "App/DeviceInfo.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {
std::string ReadFile(const char* path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Trim(std::string s) {
  size_t b = s.find_first_not_of(" \t\r\n\"");
  size_t e = s.find_last_not_of(" \t\r\n\"");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The value after "key:" (or "key=") on the first line that starts with key.
std::string Field(const std::string& text, const std::string& key, char sep) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    size_t at = line.find(sep, key.size());
    if (at == std::string::npos) continue;
    std::string name = Trim(line.substr(0, at));
    if (name != key) continue;
    return Trim(line.substr(at + 1));
  }
  return {};
}

// The head of /proc/cpuinfo, as far as the lines the facts come from. The
// kernel writes the file a processor at a time as it is read, and all of it
// on a machine with many cores cost more than every other fact together;
// the facts are those of the first processor, whose lines come first, so
// reading stops once the first "model name" and "cpu MHz" lines are in
// (Field takes the first). Without them (some boards name the model only at
// the end) the whole file is read.
std::string ReadCpuInfo() {
  std::string text;
  const int fd = ::open("/proc/cpuinfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(chunk, static_cast<size_t>(n));
    const size_t lastLine = text.rfind('\n');
    if (lastLine == std::string::npos) continue;
    std::string lines = text.substr(0, lastLine + 1);
    if (!Field(lines, "model name", ':').empty() && !Field(lines, "cpu MHz", ':').empty()) {
      text = std::move(lines);
      break;
    }
  }
  ::close(fd);
  return text;
}
}  // namespace

int DeviceInfo::ParseMemoryMb(const std::string& meminfo) {
  std::string v = Field(meminfo, "MemTotal", ':');  // "16318060 kB"
  try {
    return v.empty() ? 0 : static_cast<int>(std::stoll(v) / 1024);
  } catch (...) {
    return 0;
  }
}

std::string DeviceInfo::ParseCpuModel(const std::string& cpuinfo) {
  std::string v = Field(cpuinfo, "model name", ':');
  if (v.empty()) v = Field(cpuinfo, "Hardware", ':');
  if (v.empty()) v = Field(cpuinfo, "Processor", ':');
  return v;
}

int DeviceInfo::ParseCpuMhz(const std::string& cpuinfo) {
  std::string v = Field(cpuinfo, "cpu MHz", ':');
  try {
    return v.empty() ? 0 : static_cast<int>(std::lround(std::stod(v)));
  } catch (...) {
    return 0;
  }
}

std::string DeviceInfo::ParseOsName(const std::string& osRelease) {
  std::string v = Field(osRelease, "PRETTY_NAME", '=');
  return v.empty() ? Field(osRelease, "NAME", '=') : v;
}

const DeviceInfo::Facts& DeviceInfo::Get() {
  static const Facts facts = [] {
    Facts f;
    utsname u{};
    bool haveUname = uname(&u) == 0;
    std::string cpuinfo = ReadCpuInfo();
    f.model = Trim(ReadFile("/sys/devices/virtual/dmi/id/product_name"));
    if (f.model.empty() && haveUname) f.model = u.machine;
    std::string os = ParseOsName(ReadFile("/etc/os-release"));
    if (os.empty() && haveUname) os = u.sysname;
    f.osVersion = haveUname ? os + " " + u.release : os;
    f.memoryMb = ParseMemoryMb(ReadFile("/proc/meminfo"));
    long cores = sysconf(_SC_NPROCESSORS_ONLN);
    f.processorCount = cores > 0 ? static_cast<int>(cores) : 0;
    // The rated maximum when cpufreq reports it; the current clock otherwise.
    std::string maxKhz = Trim(ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    try {
      f.processorFrequencyMhz = maxKhz.empty() ? ParseCpuMhz(cpuinfo) : static_cast<int>(std::stoll(maxKhz) / 1000);
    } catch (...) {
      f.processorFrequencyMhz = ParseCpuMhz(cpuinfo);
    }
    f.processorType = ParseCpuModel(cpuinfo);
    return f;
  }();
  return facts;
}

}  // namespace Engine
