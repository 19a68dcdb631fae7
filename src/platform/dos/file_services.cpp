// INT 21h's drives, folders, file handles and directory search, over the
// machine's disk view: drives, short names and the read-only attribute are
// what every other program of the machine sees.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "platform/dos/engine.h"
#include "platform/machine.h"

namespace tq::platform::dos {

namespace {

// Each service reads its arguments from the program's registers, acts on the machine's disk and
// answers in registers through succeed() or fail(). Open files, console and null devices share one
// table, handles_, from the program's handle number to a disk handle; two numbers may hold the
// same disk handle after a duplicate, so a disk handle is closed only when its last number goes.
// Searches are kept apart in searches_, keyed by the address of the DTA in use when they began.
// Some services call open_handle() and then look at bit 0 of the flags, the carry, to learn
// whether it worked.
constexpr uint8_t kFileNotFound = 2;
constexpr uint8_t kTooManyOpen = 4;
constexpr uint8_t kAccessDenied = 5;
constexpr uint8_t kInvalidHandle = 6;
constexpr uint8_t kInvalidFunction = 1;
constexpr uint8_t kFileExists = 80;
// Equals the number of handle entries that make_psp() writes into the program segment prefix;
// change both together.
constexpr int kHandleTableSize = 20;
constexpr int kDrivesDosKnows = 26;
// Offsets in the DTA of a search.
constexpr uint32_t kDtaAttributes = 0x15;
constexpr uint32_t kDtaTime = 0x16;
constexpr uint32_t kDtaDate = 0x18;
constexpr uint32_t kDtaSize = 0x1A;
constexpr uint32_t kDtaName = 0x1E;
// Free space as DOS counts it: 512-byte sectors, 64 to a cluster.
constexpr uint32_t kSectorBytes = 512;
constexpr uint32_t kSectorsPerCluster = 64;
// IOCTL device words: the console (standard input and output, not at
// its end), and a file (the drive in the low bits).
constexpr uint16_t kConsoleDevice = 0x80D3;
// Bit 7 marks a character device in both words. Bit 6 is clear here, which means end of file on
// input and agrees with read_handle() giving zero bytes.
constexpr uint16_t kNullDevice = 0x8084;

// These all behave alike: a read gives no bytes, and a write drops its bytes but reports the full
// count.
constexpr std::array<std::string_view, 8> kNullDevices = {"NUL", "PRN", "AUX", "CLOCK$",
                                                          "LPT1", "LPT2", "COM1", "COM2"};

// The disk's error number goes to the program as it is, with no table between, so the numbering of
// DosError is part of what programs see.
uint8_t code(DosError e) {
  return static_cast<uint8_t>(e);
}

// The device a DOS path names ("CON", "C:\NUL", "nul.txt"), or nothing.
std::optional<std::string> device_name(std::string_view path) {
  // The folder or drive goes first, then everything from the first dot, and the rest must match
  // whole: "C:\LOGS\com1.txt" becomes "com1.txt", "com1", then "COM1", a device, while "COM12" is
  // an ordinary file.
  const auto cut = path.find_last_of("\\:/");
  std::string base(cut == std::string_view::npos ? path : path.substr(cut + 1));
  base = base.substr(0, base.find('.'));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base == "CON") return base;
  for (auto d : kNullDevices)
    if (base == d) return base;
  return std::nullopt;
}

}  // namespace

std::string DosEngine::dos_path_at(uint32_t address) const {
  return mem_.string_at(address, 0, 128);
}

// Gives null for a number that isn't open; the services turn that into error 6. The pointer goes
// into handles_, so don't use it once that entry is erased.
DosEngine::Handle* DosEngine::handle(int number) {
  const auto it = handles_.find(number);
  return it == handles_.end() ? nullptr : &it->second;
}

// DOS programs count on getting the lowest free number. With 0 to 4 taken at the start, the first
// file opened gets 5; -1 means all 20 are in use.
int DosEngine::free_handle_number() const {
  for (int n = 0; n < kHandleTableSize; ++n)
    if (!handles_.contains(n)) return n;
  return -1;
}

void DosEngine::close_handle(int number) {
  const auto it = handles_.find(number);
  if (it == handles_.end()) return fail(kInvalidHandle);
  // A copy, because the erase below ends the life of the entry.
  const Handle h = it->second;
  handles_.erase(it);
  if (h.kind == Handle::Kind::file) {
    // The entry is already gone, so this finds only other numbers for the same disk handle. If 6
    // is a duplicate of 5, closing 5 leaves the file open for 6, and closing 6 then closes it on
    // the disk.
    const bool shared = std::any_of(handles_.begin(), handles_.end(), [&](const auto& other) {
      return other.second.kind == Handle::Kind::file && other.second.disk_handle == h.disk_handle;
    });
    if (!shared) {
      const DosError e = m_->disk().close(h.disk_handle);
      if (e != DosError::none) return fail(code(e));
    }
  }
  succeed();
}

void DosEngine::close_all_files() {
  // The numbers are gathered first because erasing inside a walk over handles_ would upset the
  // walk. Console and null handles stay open.
  std::vector<int> numbers;
  for (const auto& [n, h] : handles_)
    if (h.kind == Handle::Kind::file) numbers.push_back(n);
  for (int n : numbers) {
    const auto it = handles_.find(n);
    const int disk_handle = it->second.disk_handle;
    handles_.erase(it);
    // As in close_handle(), the disk handle is closed only with the last number that holds it, so
    // duplicates don't close it twice.
    const bool shared = std::any_of(handles_.begin(), handles_.end(), [&](const auto& other) {
      return other.second.kind == Handle::Kind::file && other.second.disk_handle == disk_handle;
    });
    if (!shared) m_->disk().close(disk_handle);
  }
}

void DosEngine::open_handle(std::string_view path, OpenMode mode, bool create, bool only_new) {
  // The number is found before the disk is touched, so a full table can't leave behind a file that
  // was created or emptied for nothing.
  const int number = free_handle_number();
  if (number < 0) return fail(kTooManyOpen);
  // Devices are caught before the disk sees the path; otherwise creating "NUL" would ask the disk
  // for a file of that name. They have no disk handle, hence -1.
  if (const auto device = device_name(path)) {
    handles_[number] = {*device == "CON" ? Handle::Kind::console : Handle::Kind::null, -1, *device};
    set(Reg::ax, static_cast<uint16_t>(number));
    return succeed();
  }
  Disk& disk = m_->disk();
  if (only_new && disk.exists(path)) return fail(kFileExists);
  // The mode counts only when opening; a created file takes none.
  const auto opened = create ? disk.create(path, FileMode::binary) : disk.open(path, mode, FileMode::binary);
  if (!opened) return fail(code(opened.error));
  handles_[number] = {Handle::Kind::file, opened.value, std::string(path)};
  set(Reg::ax, static_cast<uint16_t>(number));
  succeed();
}

// Number 0 is input and any other is output. Success gives nothing back; failure gives the message
// to show and leaves the handle as it was.
std::optional<std::string> DosEngine::redirect(int number, const std::string& dos_path) {
  if (const auto device = device_name(dos_path)) {
    handles_[number] = {*device == "CON" ? Handle::Kind::console : Handle::Kind::null, -1, *device};
    return std::nullopt;
  }
  Disk& disk = m_->disk();
  const bool output = number != 0;
  const auto opened = disk.open(dos_path, output ? OpenMode::write : OpenMode::read, FileMode::binary);
  if (!opened) return output ? "File creation error" : "File not found";
  // Output begins at the end, so new bytes follow whatever the file holds after the open.
  if (output) disk.seek(opened.value, 0, SeekFrom::end);
  handles_[number] = {Handle::Kind::file, opened.value, dos_path};
  return std::nullopt;
}

void DosEngine::read_handle() {
  Handle* h = handle(r(Reg::bx));
  if (!h) return fail(kInvalidHandle);
  const uint32_t into = ds_dx();
  const uint16_t wanted = r(Reg::cx);
  if (h->kind == Handle::Kind::null) {
    set(Reg::ax, 0);
    return succeed();
  }
  if (h->kind == Handle::Kind::console) {
    // The console gives a typed line, with its CR LF.
    while (console_line_.empty() || console_line_.back() != '\n') {
      const auto c = dos_read_char();
      // No key yet: the call ends without a result, and what was typed so far stays in
      // console_line_ for the next call to go on with.
      if (!c) return;
      // A zero announces a key without a character, such as an arrow; its second half is read and
      // dropped so that it isn't taken for typed text.
      if (*c == 0) {
        m_->keyboard.read_char();
      } else if (*c == '\r') {
        console_line_ += "\r\n";
        write_output("\r\n");
      } else if (*c == '\b') {
        if (!console_line_.empty()) {
          // Only the unfinished line can be rubbed out. The echo steps back, blanks the character
          // and steps back again.
          console_line_.pop_back();
          write_output("\b \b");
        }
      } else {
        console_line_ += static_cast<char>(*c);
        write_output(std::string(1, static_cast<char>(*c)));
      }
    }
    // What doesn't fit stays for the next read. With "abc" typed and 2 bytes wanted, the program
    // gets "ab"; the next read finds "c", CR, LF waiting and asks for no key.
    const size_t n = std::min<size_t>(wanted, console_line_.size());
    mem_.put_string(into, console_line_.substr(0, n), false);
    console_line_.erase(0, n);
    set(Reg::ax, static_cast<uint16_t>(n));
    return succeed();
  }
  std::vector<uint8_t> bytes(wanted);
  const auto got = m_->disk().read(h->disk_handle, bytes);
  if (!got) return fail(code(got.error));
  for (size_t i = 0; i < got.value; ++i) mem_.set_byte(into + static_cast<uint32_t>(i), bytes[i]);
  // Programs load overlays with this call, so the CPU must hear that memory it may run has
  // changed. Only the bytes really read are named.
  cpu_->code_written(into, static_cast<uint32_t>(got.value));
  set(Reg::ax, static_cast<uint16_t>(got.value));
  succeed();
}

void DosEngine::write_handle() {
  Handle* h = handle(r(Reg::bx));
  if (!h) return fail(kInvalidHandle);
  const uint16_t count = r(Reg::cx);
  std::vector<uint8_t> bytes(count);
  for (uint16_t i = 0; i < count; ++i) bytes[i] = mem_.byte(ds_dx() + i);
  if (h->kind == Handle::Kind::console) {
    write_output(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } else if (h->kind == Handle::Kind::file && count == 0) {
    // In DOS a write of zero bytes sets the file's length to the current position. This test must
    // come before the ordinary write, which would do nothing with an empty buffer.
    const DosError e = m_->disk().end_at_position(h->disk_handle);
    if (e != DosError::none) return fail(code(e));
  } else if (h->kind == Handle::Kind::file) {
    const auto wrote = m_->disk().write(h->disk_handle, bytes);
    if (!wrote) return fail(code(wrote.error));
  }
  set(Reg::ax, count);
  succeed();
}

void DosEngine::ioctl() {
  // Not checked here, since subfunctions 08h and 09h take a drive in BL, not a handle; those that
  // need a handle check it themselves.
  Handle* h = handle(r(Reg::bx));
  switch (al()) {
    case 0x00:
      if (!h) return fail(kInvalidHandle);
      if (h->kind == Handle::Kind::console)
        set(Reg::dx, kConsoleDevice);
      else if (h->kind == Handle::Kind::null)
        set(Reg::dx, kNullDevice);
      else
        set(Reg::dx, static_cast<uint16_t>(m_->disk().current_drive() & 0x3F));
      return succeed();
    case 0x01:
      if (!h) return fail(kInvalidHandle);
      // Setting the device word is accepted, but nothing is stored.
      return succeed();
    case 0x06:  // ready for input
    case 0x07:  // ready for output
      if (!h) return fail(kInvalidHandle);
      set_al(0xFF);
      return succeed();
    case 0x08:  // removable: every drive is fixed
      set(Reg::ax, 1);
      return succeed();
    case 0x09:  // a local drive
    case 0x0A:
      set(Reg::dx, 0);
      return succeed();
    default: {
      char what[48];
      std::snprintf(what, sizeof what, "INT 21h function 44h subfunction %02Xh", al());
      return needs(what);
    }
  }
}

void DosEngine::extended_open() {
  const std::string path = dos_path_at(linear(r(Reg::ds), r(Reg::si)));
  const uint8_t action = dl();
  const bool exists = device_name(path) || m_->disk().exists(path);
  // The low half of DL says what to do if the file exists (1 opens, 2 replaces), the high half
  // what to do if it doesn't (1 creates). DL = 12h replaces or creates; DL = 01h fails with error
  // 2 on a missing file. A device counts as existing.
  const uint8_t if_exists = action & 0x0F, if_missing = action >> 4;
  const auto mode = static_cast<OpenMode>(std::min(bl() & 0x07, 2));
  if (exists && if_exists == 1) {
    open_handle(path, mode, false, false);
    // CX tells the program what was done: 1 opened, 2 created, 3 replaced. It is set only if the
    // carry is clear, so a failed open leaves CX alone.
    if (!(r(Reg::flags) & 1)) set(Reg::cx, 1);
  } else if (exists && if_exists == 2) {
    open_handle(path, mode, true, false);
    if (!(r(Reg::flags) & 1)) set(Reg::cx, 3);
  } else if (!exists && if_missing == 1) {
    open_handle(path, mode, true, false);
    if (!(r(Reg::flags) & 1)) set(Reg::cx, 2);
  } else {
    fail(exists ? kFileExists : kFileNotFound);
  }
}

void DosEngine::dos_files(uint8_t function) {
  Disk& disk = m_->disk();
  switch (function) {
    case 0x0D:  // disk reset: every write is on the host already
    case 0x68:  // commit: likewise
      return succeed();
    case 0x3C:
      return open_handle(dos_path_at(ds_dx()), OpenMode::read_write, true, false);
    case 0x5B:
      return open_handle(dos_path_at(ds_dx()), OpenMode::read_write, true, true);
    case 0x5A: {
      // A new file of a made-up name in the folder DS:DX names; the name
      // goes onto its end.
      std::string folder = dos_path_at(ds_dx());
      if (!folder.empty() && folder.back() != '\\' && folder.back() != ':') folder += '\\';
      for (unsigned n = 0; n < 0x10000; ++n) {
        char name[16];
        // "TQ" and six hex digits make eight characters, the longest base name DOS allows. At 300
        // ms the first try is TQ00012C; each name already taken moves n on by one.
        std::snprintf(name, sizeof name, "TQ%06X", (static_cast<unsigned>(m_->host().monotonic_ms()) + n) & 0xFFFFFF);
        if (disk.exists(folder + name)) continue;
        open_handle(folder + name, OpenMode::read_write, true, true);
        // The program needs the full name to find the file again, and its buffer must have room
        // for it. After a failure the buffer is left unchanged.
        if (!(r(Reg::flags) & 1)) mem_.put_string(ds_dx(), folder + name);
        return;
      }
      return fail(kAccessDenied);
    }
    case 0x3D:
      // Only the low three bits are the access mode; the sharing bits above are dropped. AL = 42h
      // gives 2, read and write, and anything over 2 is taken as 2.
      return open_handle(dos_path_at(ds_dx()), static_cast<OpenMode>(std::min(al() & 0x07, 2)), false, false);
    case 0x3E:
      return close_handle(r(Reg::bx));
    case 0x3F:
      return read_handle();
    case 0x40:
      return write_handle();
    case 0x41: {
      const DosError e = disk.remove(dos_path_at(ds_dx()));
      return e == DosError::none ? succeed() : fail(code(e));
    }
    case 0x42: {
      Handle* h = handle(r(Reg::bx));
      if (!h) return fail(kInvalidHandle);
      if (h->kind != Handle::Kind::file) {
        set(Reg::ax, 0);
        set(Reg::dx, 0);
        return succeed();
      }
      if (al() > 2) return fail(kInvalidFunction);
      // CX:DX is one signed number: FFFFh and FFF0h make -16, which with AL = 2 means sixteen
      // bytes before the end. The new position goes back split over DX:AX.
      const auto offset = static_cast<int32_t>((static_cast<uint32_t>(r(Reg::cx)) << 16) | r(Reg::dx));
      const auto at = disk.seek(h->disk_handle, offset, static_cast<SeekFrom>(al()));
      if (!at) return fail(code(at.error));
      set(Reg::ax, static_cast<uint16_t>(at.value));
      set(Reg::dx, static_cast<uint16_t>(at.value >> 16));
      return succeed();
    }
    case 0x43: {
      const std::string path = dos_path_at(ds_dx());
      FindState found;
      // The mask 37h lets in read-only, hidden, system, directory and archive entries, so folders
      // can be asked about too, but not volume labels.
      const DosError e = disk.find_first(path, 0x37, found);
      if (e != DosError::none) return fail(e == DosError::no_more_files ? kFileNotFound : code(e));
      const uint8_t now = found.found().attributes;
      if (al() == 0x00) {
        set(Reg::cx, now);
        return succeed();
      }
      // Only the archive bit may change: the host keeps the rest.
      if ((cl() & ~0x20) != (now & ~0x20)) return fail(kAccessDenied);
      // Nothing is written. A file with 01h asked to become 20h was refused above, as that would
      // clear read-only; one with 00h asked for 20h gets here.
      return succeed();
    }
    case 0x44:
      return ioctl();
    case 0x45:
    case 0x46: {
      Handle* h = handle(r(Reg::bx));
      if (!h) return fail(kInvalidHandle);
      // Copied before the target is closed. Both numbers then share one disk handle, and so one
      // file position.
      const Handle copy = *h;
      int target = function == 0x45 ? free_handle_number() : r(Reg::cx);
      if (target < 0 || target >= kHandleTableSize) return fail(kTooManyOpen);
      // Function 46h frees its target first. If the target is the source itself it must not be
      // closed, as the copy would then name a closed disk handle.
      if (function == 0x46 && handles_.contains(target) && target != r(Reg::bx)) close_handle(target);
      handles_[target] = copy;
      if (function == 0x45) set(Reg::ax, static_cast<uint16_t>(target));
      return succeed();
    }
    case 0x56: {
      const DosError e = disk.rename(dos_path_at(ds_dx()), dos_path_at(linear(r(Reg::es), r(Reg::di))));
      // DOS's rename answers an existing target with error 5, not 80.
      if (e == DosError::file_exists) return fail(kAccessDenied);
      return e == DosError::none ? succeed() : fail(code(e));
    }
    case 0x57: {
      Handle* h = handle(r(Reg::bx));
      if (!h) return fail(kInvalidHandle);
      if (al() == 0x00) {
        FindState found;
        // The time is looked up by the path kept at the open. Devices, and files that can't be
        // found, report zero for both words.
        if (h->kind == Handle::Kind::file && disk.find_first(h->path, 0x27, found) == DosError::none) {
          set(Reg::cx, found.found().dos_time);
          set(Reg::dx, found.found().dos_date);
        } else {
          set(Reg::cx, 0);
          set(Reg::dx, 0);
        }
      }
      // Setting the time: the host stamps the file as it is written.
      return succeed();
    }
    case 0x6C:
      return extended_open();
    default:
      return;
  }
}

void DosEngine::fill_dta(const DirEntry& e) {
  mem_.set_byte(dta_ + kDtaAttributes, e.attributes);
  mem_.set_word(dta_ + kDtaTime, e.dos_time);
  mem_.set_word(dta_ + kDtaDate, e.dos_date);
  mem_.set_dword(dta_ + kDtaSize, e.size);
  // All 13 bytes are cleared so that no tail of a longer earlier name is left; 12 characters (8,
  // dot, 3) and the closing zero fill them exactly. The DTA's first 15h bytes aren't used, as the
  // search state lives in searches_.
  for (uint32_t i = 0; i < 13; ++i) mem_.set_byte(dta_ + kDtaName + i, 0);
  mem_.put_string(dta_ + kDtaName, e.name.substr(0, 12));
}

void DosEngine::dos_find(uint8_t function) {
  Disk& disk = m_->disk();
  switch (function) {
    case 0x1A:
      dta_ = ds_dx();
      return;
    // The address is kept as one number, so the pair returned may differ from the one set: 12345h
    // comes back as 1234h:0005h, the same byte.
    case 0x2F:
      set(Reg::es, static_cast<uint16_t>(dta_ >> 4));
      set(Reg::bx, static_cast<uint16_t>(dta_ & 0x0F));
      return;
    case 0x4E: {
      // One search per DTA address lets a program walk a folder tree with a DTA for each level.
      // Starting again on the same DTA drops the search it had.
      FindState& state = searches_[dta_];
      state = {};
      const DosError e = disk.find_first(dos_path_at(ds_dx()), cl(), state);
      if (e != DosError::none) {
        searches_.erase(dta_);
        return fail(e == DosError::no_more_files ? 18 : code(e));
      }
      fill_dta(state.found());
      return succeed();
    }
    case 0x4F: {
      const auto it = searches_.find(dta_);
      if (it == searches_.end()) return fail(18);
      const DosError e = disk.find_next(it->second);
      if (e != DosError::none) {
        // A finished search is forgotten, so a further call on this DTA gets error 18, no more
        // files.
        searches_.erase(it);
        return fail(code(e));
      }
      fill_dta(it->second.found());
      return succeed();
    }
    default:
      return;
  }
}

void DosEngine::dos_directories(uint8_t function) {
  Disk& disk = m_->disk();
  switch (function) {
    case 0x0E:
      disk.select_drive(dl());
      set_al(kDrivesDosKnows);
      return;
    case 0x19:
      set_al(static_cast<uint8_t>(disk.current_drive()));
      return;
    case 0x36: {
      // A failure here is told by AX = FFFFh alone; the carry isn't touched.
      const auto free = disk.free_bytes(dl());
      if (!free) {
        set(Reg::ax, 0xFFFF);
        return;
      }
      // 512 times 64 is 32768 bytes. 1 GB free gives 32768 clusters; from about 2 GB on the count
      // stays at FFFEh, because BX is a word and must not exceed the total in DX.
      const uint64_t cluster = kSectorBytes * kSectorsPerCluster;
      set(Reg::ax, kSectorsPerCluster);
      set(Reg::bx, static_cast<uint16_t>(std::min<uint64_t>(free.value / cluster, 0xFFFE)));
      set(Reg::cx, kSectorBytes);
      set(Reg::dx, 0xFFFE);
      return;
    }
    case 0x39:
    case 0x3A:
    case 0x3B: {
      const std::string path = dos_path_at(ds_dx());
      const DosError e = function == 0x39   ? disk.make_directory(path)
                         : function == 0x3A ? disk.remove_directory(path)
                                            : disk.change_directory(path);
      return e == DosError::none ? succeed() : fail(code(e));
    }
    case 0x47: {
      const auto dir = disk.current_directory(dl());
      if (!dir) return fail(code(dir.error));
      // 63 characters and the closing zero fill the 64-byte buffer DOS asks the program to supply.
      mem_.put_string(linear(r(Reg::ds), r(Reg::si)), dir.value.substr(0, 63));
      set(Reg::ax, 0x0100);
      return succeed();
    }
    default:
      return;
  }
}

}  // namespace tq::platform::dos
