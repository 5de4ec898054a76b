#pragma once

#include <string>

namespace Engine {

// Facts about the machine, read once from the system (/proc, /sys, uname)
// and cached for the process. Missing sources leave a field empty or 0.
class DeviceInfo {
 public:
  struct Facts {
    std::string model;       // "QEMU Standard PC", or the host name's machine type
    std::string osVersion;   // "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64"
    int memoryMb = 0;        // physical memory
    int processorCount = 0;  // online cores
    int processorFrequencyMhz = 0;
    std::string processorType;  // "AMD EPYC"
    std::string installerName;  // store that installed the program; none on desktop
  };

  static const Facts& Get();

  // Parsers, separate so the tests can feed them text.
  static int ParseMemoryMb(const std::string& meminfo);
  static std::string ParseCpuModel(const std::string& cpuinfo);
  static int ParseCpuMhz(const std::string& cpuinfo);
  static std::string ParseOsName(const std::string& osRelease);
};

}  // namespace Engine
