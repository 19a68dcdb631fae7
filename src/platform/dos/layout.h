// Where the engine puts things in the first megabyte.
#pragma once

#include <cstdint>

namespace tq::platform::dos {

inline constexpr uint16_t kBiosDataSegment = 0x0040;
// The BIOS's own entry points, one short stub per interrupt vector: INT n,
// then a far return that keeps the flags the service set. A program that
// chains to the vector it found lands here and reaches the service.
inline constexpr uint16_t kBiosSegment = 0xF000;
inline constexpr uint16_t kStubSize = 8;
inline constexpr uint16_t stub_offset(uint8_t vector) {
  return static_cast<uint16_t>(vector * kStubSize);
}
// Zeroed tables that some vectors point at (video and disk parameters).
inline constexpr uint16_t kBiosTables = 0x0800;
// The first memory control block; DOS's own data lies below it.
inline constexpr uint16_t kFirstMcb = 0x0100;

inline constexpr uint32_t kColourVideo = 0xB8000;
inline constexpr uint32_t kMonoVideo = 0xB0000;

// Fields of the BIOS data area (offsets in segment 40h).
namespace bda {
inline constexpr uint16_t kEquipment = 0x10;
inline constexpr uint16_t kMemoryKb = 0x13;
inline constexpr uint16_t kKeyboardFlags = 0x17;
inline constexpr uint16_t kKeyBufferHead = 0x1A;
inline constexpr uint16_t kKeyBufferTail = 0x1C;
inline constexpr uint16_t kVideoMode = 0x49;
inline constexpr uint16_t kColumns = 0x4A;
inline constexpr uint16_t kPageSize = 0x4C;
inline constexpr uint16_t kPageStart = 0x4E;
inline constexpr uint16_t kCursorPosition = 0x50;
inline constexpr uint16_t kCursorShape = 0x60;
inline constexpr uint16_t kActivePage = 0x62;
inline constexpr uint16_t kCrtcPort = 0x63;
inline constexpr uint16_t kModeSelect = 0x65;
inline constexpr uint16_t kTickCount = 0x6C;
inline constexpr uint16_t kMidnight = 0x70;
inline constexpr uint16_t kKeyBufferStart = 0x80;
inline constexpr uint16_t kKeyBufferEnd = 0x82;
inline constexpr uint16_t kRowsLessOne = 0x84;
inline constexpr uint16_t kCharHeight = 0x85;
}  // namespace bda

// Fields of the program segment prefix.
namespace psp {
inline constexpr uint16_t kMemoryEnd = 0x02;
inline constexpr uint16_t kTerminateVector = 0x0A;
inline constexpr uint16_t kParent = 0x16;
inline constexpr uint16_t kHandleTable = 0x18;
inline constexpr uint16_t kEnvironment = 0x2C;
inline constexpr uint16_t kHandleCount = 0x32;
inline constexpr uint16_t kHandlePointer = 0x34;
inline constexpr uint16_t kDosCall = 0x50;
inline constexpr uint16_t kFcb1 = 0x5C;
inline constexpr uint16_t kFcb2 = 0x6C;
inline constexpr uint16_t kCommandTail = 0x80;
}  // namespace psp

}  // namespace tq::platform::dos
