#pragma once

#include <cstdint>

namespace BenchSupport {

// Heap allocations made through operator new in this process so far. The
// benchmark binary replaces the global operator new to count them; read it
// before and after the code measured.
uint64_t Allocations();

}  // namespace BenchSupport
