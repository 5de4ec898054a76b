/*
 * Checks the parsers on fixed text in the format of the Linux system files, then the facts
 * gathered from the machine running the test.
 */
#include "App/DeviceInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using Engine::DeviceInfo;

namespace {

TEST(DeviceInfoTest, ParsesTheSystemFiles) {
  // 16318060 / 1024 is about 15935.6, so the megabytes are cut down, while the 2445.5 MHz below is
  // rounded up to 2446.
  EXPECT_EQ(DeviceInfo::ParseMemoryMb("MemTotal:       16318060 kB\nMemFree: 1 kB\n"), 15935);
  EXPECT_EQ(DeviceInfo::ParseMemoryMb("garbage"), 0);
  const char* cpu = "processor\t: 0\nmodel name\t: AMD EPYC 7B13\ncpu MHz\t\t: 2445.5\n";
  EXPECT_EQ(DeviceInfo::ParseCpuModel(cpu), "AMD EPYC 7B13");
  EXPECT_EQ(DeviceInfo::ParseCpuMhz(cpu), 2446);
  // Without a "model name" line, the "Hardware" line supplies the model.
  EXPECT_EQ(DeviceInfo::ParseCpuModel("Hardware\t: Qualcomm\n"), "Qualcomm");
  EXPECT_EQ(DeviceInfo::ParseCpuMhz("cpu MHz : fast\n"), 0);
  EXPECT_EQ(DeviceInfo::ParseOsName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
            "Debian GNU/Linux 12 (bookworm)");
}

TEST(DeviceInfoTest, ThisMachineHasCoresAndMemory) {
  const DeviceInfo::Facts& f = DeviceInfo::Get();
  EXPECT_GT(f.processorCount, 0);
  EXPECT_GT(f.memoryMb, 0);
  EXPECT_FALSE(f.osVersion.empty());
  EXPECT_FALSE(f.model.empty());
  // Equal addresses show that repeated calls return the same object, not a new copy.
  EXPECT_EQ(&f, &DeviceInfo::Get());
  // Only the head of the processor table is read: the model is still the
  // first one of the whole table.
  std::stringstream cpuinfo;
  if (std::ifstream in("/proc/cpuinfo"); in) cpuinfo << in.rdbuf();
  EXPECT_EQ(f.processorType, DeviceInfo::ParseCpuModel(cpuinfo.str()));
}

}  // namespace
