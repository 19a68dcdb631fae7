// Laying out the machine a DOS program starts in: the vector table and the
// BIOS data area, conventional memory with its control blocks, the
// environment and the program segment prefix, and the program image.
#include <algorithm>
#include <cctype>

#include "platform/dos/engine.h"
#include "platform/dos/layout.h"
#include "platform/exec/exec.h"
#include "platform/machine.h"

namespace tq::platform::dos {

namespace {

// load() builds the machine from the bottom up: interrupt vectors and BIOS data, the environment,
// then the largest free memory block for the program. The image goes in by load_exe() or
// load_com(), chosen by its first two bytes, and only then is the program segment prefix written,
// because load_exe() may shrink the block and the prefix records where it ends. The prefix also
// copies interrupt vectors, so the vector table must be laid out before it. A failure comes back
// as the message to show, success as nothing.
constexpr uint8_t kInt = 0xCD;
constexpr uint8_t kRetf2 = 0xCA;
constexpr uint8_t kIret = 0xCF;
constexpr uint8_t kTimerVector = 0x08;
constexpr uint8_t kUserTickVector = 0x1C;
// Vectors that point at tables, not code.
constexpr std::array<uint8_t, 5> kTableVectors = {0x1D, 0x1E, 0x1F, 0x41, 0x46};

constexpr uint16_t kComStart = 0x100;
constexpr uint16_t kComStackTop = 0xFFFE;
// The largest .COM: its segment less the PSP and a word of stack.
constexpr size_t kLargestCom = 0x10000 - kComStart - 2;
// The tail's length byte sits at 80h of the prefix and its text at 81h; 126 characters put the
// closing CR at FFh, the prefix's last byte.
constexpr int kTailLength = 126;
// What DOS leaves in BP and CX at a program's start.
constexpr uint16_t kStartBp = 0x091C;
constexpr uint16_t kStartCx = 0x00FF;
constexpr uint16_t kStartFlags = 0x0202;  // interrupts enabled

// The owner DOS writes for its own blocks, until the PSP is known.
constexpr uint16_t kSystemOwner = 0x0008;
constexpr const char* kTooBig = "Program too big to fit in memory";
constexpr const char* kBadImage = "Error in EXE file";

uint16_t paragraphs_for(size_t bytes) {
  // Rounds up: 16 bytes need one paragraph, 17 need two.
  return static_cast<uint16_t>((bytes + 15) / 16);
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A command-line argument as an unopened FCB's drive, name and extension.
void parse_fcb(Memory& mem, uint32_t at, std::string_view arg) {
  mem.set_byte(at, 0);
  for (uint32_t i = 1; i < 12; ++i) mem.set_byte(at + i, ' ');
  for (uint32_t i = 12; i < 16; ++i) mem.set_byte(at + i, 0);
  if (arg.size() >= 2 && arg[1] == ':' && std::isalpha(static_cast<unsigned char>(arg[0]))) {
    mem.set_byte(at, static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(arg[0])) - 'A' + 1));
    arg.remove_prefix(2);
  }
  // An FCB can't hold a folder, so such an argument leaves the name blank; a drive letter already
  // stored stays.
  if (arg.find_first_of("\\/") != std::string_view::npos) return;
  const auto dot = arg.find('.');
  auto fill = [&](std::string_view part, uint32_t from, uint32_t width) {
    for (uint32_t i = 0; i < width && i < part.size(); ++i) {
      // A star stands for the rest of its field, so question marks fill it and anything after the
      // star is ignored.
      if (part[i] == '*') {
        for (uint32_t j = i; j < width; ++j) mem.set_byte(at + from + j, '?');
        return;
      }
      mem.set_byte(at + from + i, static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(part[i]))));
    }
  };
  fill(arg.substr(0, dot), 1, 8);
  if (dot != std::string_view::npos) fill(arg.substr(dot + 1), 9, 3);
}

}  // namespace

bool has_mz_header(std::string_view head) {
  // Either order of the two letters counts as an EXE, whatever the file is called. Anything else,
  // even an image under two bytes, is loaded as a .COM.
  return head.size() >= 2 && ((head[0] == 'M' && head[1] == 'Z') || (head[0] == 'Z' && head[1] == 'M'));
}

void DosEngine::lay_out_system() {
  for (int v = 0; v < 256; ++v) {
    const auto n = static_cast<uint8_t>(v);
    const uint32_t stub = linear(kBiosSegment, stub_offset(n));
    if (n == kTimerVector) {
      // The timer's interrupt: the tick, then the program's tick hook.
      const uint8_t code[] = {kInt, kTimerVector, kInt, kUserTickVector, kIret};
      for (uint32_t i = 0; i < sizeof code; ++i) mem_.set_byte(stub + i, code[i]);
    } else {
      // INT pushes flags, CS and IP. RETF 2 takes the return address and skips the old flags, so a
      // carry set by the service reaches the caller. Each stub must fit in kStubSize bytes; this
      // takes five.
      const uint8_t code[] = {kInt, n, kRetf2, 0x02, 0x00};
      for (uint32_t i = 0; i < sizeof code; ++i) mem_.set_byte(stub + i, code[i]);
    }
    // A vector is an offset, then a segment. For 21h the entry lies at 84h and points to
    // F000h:0108h.
    mem_.set_word(static_cast<uint32_t>(v) * 4, stub_offset(n));
    mem_.set_word(static_cast<uint32_t>(v) * 4 + 2, kBiosSegment);
  }
  // Only the offset changes; the segment written above stays. The 256 stubs of 8 bytes end at
  // 0800h, just where the tables begin.
  for (uint8_t v : kTableVectors) mem_.set_word(v * 4u, kBiosTables);

  const uint32_t b = linear(kBiosDataSegment, 0);
  mem_.set_word(b + bda::kEquipment, 0x0021);  // a diskette drive, 80x25 colour
  // 64 paragraphs make a kilobyte; a top of A000h would give 640.
  mem_.set_word(b + bda::kMemoryKb, kMemoryTop / 64);
  // Head equal to tail means no key is waiting. The ring runs from 1Eh to 3Eh, sixteen entries of
  // two bytes, as offsets in segment 40h.
  mem_.set_word(b + bda::kKeyBufferHead, 0x1E);
  mem_.set_word(b + bda::kKeyBufferTail, 0x1E);
  mem_.set_word(b + bda::kKeyBufferStart, 0x1E);
  mem_.set_word(b + bda::kKeyBufferEnd, 0x3E);
  mem_.set_byte(b + bda::kVideoMode, 3);
  mem_.set_word(b + bda::kColumns, 80);
  // 80 by 25 cells of two bytes take 4000 bytes; a text page is rounded up to 4096.
  mem_.set_word(b + bda::kPageSize, 4096);
  mem_.set_word(b + bda::kCrtcPort, 0x3D4);
  mem_.set_byte(b + bda::kModeSelect, 0x29);
  mem_.set_byte(b + bda::kRowsLessOne, 24);
  mem_.set_word(b + bda::kCharHeight, 16);
  crtc_[0x0A] = m_->video.cursor_start();
  crtc_[0x0B] = m_->video.cursor_end();
  video_from_machine();
  write_tick_count();
}

uint16_t DosEngine::make_environment(const std::string& dos_path) {
  std::string block;
  block += std::string("COMSPEC=C:\\COMMAND.COM") + '\0';
  block += "PATH=" + m_->exec().search_path() + '\0';
  // The empty string ends the variables. After it come a word of 1 and the program's full path,
  // which is where C start-up code finds argv[0].
  block += '\0';
  block += '\x01';
  block += '\0';
  block += dos_path + '\0';
  const auto got = arena_.allocate(paragraphs_for(block.size()), kSystemOwner);
  // Zero is the sign of failure that load() tests for.
  if (got.error) return 0;
  mem_.put_string(linear(got.segment, 0), block, false);
  return got.segment;
}

void DosEngine::make_psp(uint16_t psp, uint16_t env, uint16_t end,
                         const std::vector<std::string>& args) {
  const uint32_t p = linear(psp, 0);
  for (uint32_t i = 0; i < 256; ++i) mem_.set_byte(p + i, 0);
  // INT 20h at offset 0: a program that jumps or returns there ends.
  mem_.set_byte(p, kInt);
  mem_.set_byte(p + 1, 0x20);
  mem_.set_word(p + psp::kMemoryEnd, end);
  // Vectors 22h to 24h (terminate, Ctrl-Break, critical error) are saved at 0Ah, 0Eh and 12h, each
  // as offset and segment.
  for (uint8_t v = 0x22, i = 0; v <= 0x24; ++v, ++i) {
    mem_.set_word(p + psp::kTerminateVector + i * 4u, mem_.word(v * 4u));
    mem_.set_word(p + psp::kTerminateVector + i * 4u + 2, mem_.word(v * 4u + 2));
  }
  // Its own parent, as DOS marks a top-level command shell.
  mem_.set_word(p + psp::kParent, psp);
  // Entries 0 to 4 are open and FFh marks a free one, matching the five handles load() sets up.
  for (uint32_t i = 0; i < 20; ++i) mem_.set_byte(p + psp::kHandleTable + i, i < 5 ? static_cast<uint8_t>(i) : 0xFF);
  mem_.set_word(p + psp::kEnvironment, env);
  mem_.set_word(p + psp::kHandleCount, 20);
  mem_.set_word(p + psp::kHandlePointer, psp::kHandleTable);
  mem_.set_word(p + psp::kHandlePointer + 2, psp);
  // INT 21h and a far return, for programs that reach DOS with a far call to offset 50h.
  mem_.set_byte(p + psp::kDosCall, kInt);
  mem_.set_byte(p + psp::kDosCall + 1, 0x21);
  mem_.set_byte(p + psp::kDosCall + 2, 0xCB);  // RETF
  parse_fcb(mem_, p + psp::kFcb1, args.size() > 0 ? args[0] : "");
  parse_fcb(mem_, p + psp::kFcb2, args.size() > 1 ? args[1] : "");
  std::string tail;
  for (const auto& a : args) {
    tail += ' ';
    // Quotes keep an argument with spaces in one piece. "a" and "b c" give a tail of 8 characters
    // with its leading space, so the CR lands at 89h; the length byte doesn't count the CR.
    tail += a.find(' ') == std::string::npos ? a : "\"" + a + "\"";
  }
  if (tail.size() > kTailLength) tail.resize(kTailLength);
  mem_.set_byte(p + psp::kCommandTail, static_cast<uint8_t>(tail.size()));
  mem_.put_string(p + psp::kCommandTail + 1, tail, false);
  mem_.set_byte(p + psp::kCommandTail + 1 + static_cast<uint32_t>(tail.size()), 0x0D);
}

std::optional<std::string> DosEngine::load(const std::string& dos_path, std::string_view image,
                                           const std::vector<std::string>& args) {
  program_path_ = upper(dos_path);
  lay_out_system();
  // Must come before the program's block, which takes the largest free piece of memory.
  const uint16_t env = make_environment(program_path_);
  if (!env) return kTooBig;
  // The program gets the largest block, as DOS gives it all memory.
  const auto probe = arena_.allocate(0xFFFF, 0);
  const auto block = arena_.allocate(probe.largest, kSystemOwner);
  if (block.error || block.segment == 0) return kTooBig;
  psp_ = block.segment;
  uint16_t end = static_cast<uint16_t>(psp_ + probe.largest);
  // The blocks belong to the program.
  mem_.set_word(linear(static_cast<uint16_t>(env - 1), 1), psp_);
  // A block's control block is the paragraph right before it, with the owner in the word at offset
  // 1. Both blocks carry the prefix's segment, so they can be known as the program's.
  mem_.set_word(linear(static_cast<uint16_t>(psp_ - 1), 1), psp_);
  // The control blocks get the bare name: "C:\GAMES\PLAY.EXE" gives "PLAY".
  const auto cut = program_path_.find_last_of('\\');
  std::string name = program_path_.substr(cut == std::string::npos ? 0 : cut + 1);
  name = name.substr(0, name.find('.'));
  arena_.name(psp_, name);
  arena_.name(env, name);

  const auto problem = has_mz_header(image) ? load_exe(image, psp_, end) : load_com(image, psp_, end);
  if (problem) return problem;
  make_psp(psp_, env, end, args);
  // DOS's default DTA is offset 80h of the prefix, the same bytes as the command tail, so a
  // program must read its tail before it searches for files.
  dta_ = linear(psp_, psp::kCommandTail);
  set(Reg::ds, psp_);
  set(Reg::es, psp_);
  set(Reg::dx, psp_);
  set(Reg::bp, kStartBp);
  set(Reg::flags, kStartFlags);
  handles_[0] = {Handle::Kind::console, -1, "CON", 1};
  handles_[1] = {Handle::Kind::console, -1, "CON", 1};
  handles_[2] = {Handle::Kind::console, -1, "CON", 1};
  handles_[3] = {Handle::Kind::null, -1, "AUX", 1};
  handles_[4] = {Handle::Kind::null, -1, "PRN", 1};
  // Vectors, stubs and image were stored straight into memory, so the CPU is told that all of it
  // changed.
  cpu_->code_written(0, kMemorySize);
  return std::nullopt;
}

std::optional<std::string> DosEngine::load_com(std::string_view image, uint16_t psp, uint16_t end) {
  if (image.size() > kLargestCom) return kTooBig;
  const uint32_t room = (static_cast<uint32_t>(end - psp)) * 16;
  // Besides the image there must be room for the 256-byte prefix and at least 256 bytes of stack.
  if (room < image.size() + kComStart + 256) return kTooBig;
  for (size_t i = 0; i < image.size(); ++i)
    mem_.set_byte(linear(psp, static_cast<uint16_t>(kComStart + i)), static_cast<uint8_t>(image[i]));
  // The stack starts at the top of the segment, or of the block if that is smaller: 800h
  // paragraphs are 32768 bytes and give SP = 7FFEh.
  const uint16_t sp = room >= 0x10000 ? kComStackTop : static_cast<uint16_t>(room - 2);
  mem_.set_word(linear(psp, sp), 0);  // a RET at the end returns to INT 20h
  set(Reg::cs, psp);
  set(Reg::ss, psp);
  set(Reg::ip, kComStart);
  set(Reg::sp, sp);
  set(Reg::ax, 0);
  set(Reg::bx, 0);
  set(Reg::cx, kStartCx);
  set(Reg::si, kComStart);
  set(Reg::di, sp);
  return std::nullopt;
}

std::optional<std::string> DosEngine::load_exe(std::string_view image, uint16_t psp, uint16_t& end) {
  // Header words are little-endian; one past the end of the image reads as 0.
  auto word = [&](size_t at) -> uint16_t {
    if (at + 1 >= image.size()) return 0;
    return static_cast<uint16_t>(static_cast<uint8_t>(image[at]) | (static_cast<uint8_t>(image[at + 1]) << 8));
  };
  if (image.size() < 0x1C) return kBadImage;
  const uint16_t last_page = word(2), pages = word(4), relocations = word(6),
                 header_paras = word(8), min_alloc = word(10), max_alloc = word(12),
                 ss = word(14), sp = word(16), ip = word(20), cs = word(22),
                 reloc_at = word(24);
  // The page count includes a last page that may be partly used: 3 pages with 100 bytes in the
  // last make 1536 - 412 = 1124 bytes. Data after that size, such as overlays, isn't loaded.
  size_t file_size = static_cast<size_t>(pages) * 512;
  if (last_page) file_size -= 512 - (last_page & 511);
  const size_t header = static_cast<size_t>(header_paras) * 16;
  if (pages == 0 || file_size < header || file_size > image.size() + 511) return kBadImage;
  const size_t image_size = std::min(file_size, image.size()) - header;
  // The prefix takes the first 10h paragraphs of the block, and the image follows directly.
  const uint16_t load = static_cast<uint16_t>(psp + 0x10);
  const uint32_t needed = paragraphs_for(image_size) + 0x10u + min_alloc;
  const uint32_t available = static_cast<uint32_t>(end - psp);
  if (needed > available) return kTooBig;
  // A program that asks for less than all memory gets what it asks for, so
  // that function 48h has memory to give it.
  const uint32_t wanted = paragraphs_for(image_size) + 0x10u + max_alloc;
  // FFFFh asks for all memory. Otherwise a 20000-byte image (1250 paragraphs) with a maximum of
  // 100 keeps 1250 + 16 + 100 = 1366. Taking the larger of the two sums covers a header whose
  // maximum is below its minimum, and the new end goes back to load() for the prefix.
  if (max_alloc != 0xFFFF && wanted < available) {
    arena_.resize(psp, static_cast<uint16_t>(std::max(wanted, needed)));
    end = static_cast<uint16_t>(psp + std::max(wanted, needed));
  }
  for (size_t i = 0; i < image_size; ++i)
    mem_.set_byte(linear(load, 0) + static_cast<uint32_t>(i), static_cast<uint8_t>(image[header + i]));
  for (uint16_t i = 0; i < relocations; ++i) {
    // Each entry is an offset and a segment counted from the load segment. The word found there
    // was linked as if the program began at segment 0, so the load segment is added: 0023h loaded
    // at 1010h becomes 1033h. The image must already be in memory.
    const size_t entry = reloc_at + i * 4u;
    if (entry + 3 >= image.size()) return kBadImage;
    const uint16_t off = word(entry), seg = word(entry + 2);
    const uint32_t at = linear(static_cast<uint16_t>(load + seg), off);
    mem_.set_word(at, static_cast<uint16_t>(mem_.word(at) + load));
  }
  set(Reg::cs, static_cast<uint16_t>(load + cs));
  set(Reg::ip, ip);
  set(Reg::ss, static_cast<uint16_t>(load + ss));
  set(Reg::sp, sp);
  set(Reg::ax, 0);
  set(Reg::bx, 0);
  set(Reg::cx, kStartCx);
  set(Reg::si, 0);
  set(Reg::di, 0);
  // DS and ES aren't set here: load() points them at the prefix, not at the program's data.
  return std::nullopt;
}

}  // namespace tq::platform::dos
