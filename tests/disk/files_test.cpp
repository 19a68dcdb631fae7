// File handles over a temporary folder: names, modes, text mode, seek.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "disk_fixture.h"
#include "platform/disk/disk_text_mode.h"

namespace tq::platform {
namespace {

using FilesTest = DiskTest;

// Reads a whole handle in pieces of `piece` bytes.
std::string read_in_pieces(Disk& disk, int handle, size_t piece) {
  std::string text;
  std::vector<uint8_t> buffer(piece);
  // A read may give fewer bytes than asked, and only a count of 0 means the end, so the pieces are
  // joined until then. A failed read marks the test as failed and returns what came so far; going
  // on would loop for ever on an error that stays.
  for (;;) {
    const auto got = disk.read(handle, buffer);
    EXPECT_TRUE(got);
    if (!got || got.value == 0) return text;
    text.append(reinterpret_cast<const char*>(buffer.data()), got.value);
  }
}

TEST_F(FilesTest, OpensAreCaseInsensitive) {
  put_file(c_ / "Readme.Txt", "hello");
  put_file(c_ / "Sub Dir" / "x", "");  // not 8.3: reachable only by its alias
  put_file(c_ / "tqmenu" / "Tqm.Dat", "menu");
  auto disk = make_disk();
  // The same two files named in each DOS way: relative, from the root with either slash, with the
  // drive alone (c:tqmenu starts from the drive's current folder, on a new disk its root), and
  // back up through "..".
  for (const char* path : {"readme.txt", "README.TXT", "c:\\ReadMe.TxT", "C:/readme.txt",
                           "\\TQMENU\\TQM.DAT", "c:tqmenu\\tqm.dat", "TQMENU\\..\\README.TXT"}) {
    const auto text = disk->read_file(path, FileMode::binary);
    EXPECT_TRUE(text) << path;
  }
  EXPECT_EQ(disk->read_file("readme.txt", FileMode::binary).value, "hello");
  // Which error comes depends on the part that is missing: the last name gives file_not_found, a
  // folder on the way path_not_found. A file used as a folder counts as a missing folder.
  EXPECT_EQ(disk->read_file("nothere.txt", FileMode::binary).error, DosError::file_not_found);
  EXPECT_EQ(disk->read_file("nodir\\x.txt", FileMode::binary).error, DosError::path_not_found);
  EXPECT_EQ(disk->read_file("README.TXT\\X", FileMode::binary).error, DosError::path_not_found);
  EXPECT_EQ(disk->open("tqmenu", OpenMode::read, FileMode::binary).error, DosError::access_denied);
}

TEST_F(FilesTest, NewFilesAndFoldersAreUpperCaseAndRewritesKeepTheHostSpelling) {
  put_file(c_ / "colors.inf", "old");
  auto disk = make_disk();
  ASSERT_EQ(disk->make_directory("tqmenu"), DosError::none);
  ASSERT_EQ(disk->write_file("tqmenu\\tqm.dat", "x", FileMode::binary), DosError::none);
  // The old file is found whatever the case of the name, and its host name stays colors.inf, where
  // a new file would get COLORS.INF.
  ASSERT_EQ(disk->write_file("Colors.Inf", "new", FileMode::binary), DosError::none);
  // Byte 0x82 is é in the DOS code page. The new name is put in upper case as É, which the host
  // name holds as the UTF-8 bytes C3 89.
  ASSERT_EQ(disk->write_file("caf\x82.txt", "", FileMode::binary), DosError::none);
  EXPECT_EQ(host_listing(c_), "CAF\xc3\x89.TXT\nTQMENU\ncolors.inf\n");
  EXPECT_EQ(host_listing(c_ / "TQMENU"), "TQM.DAT\n");
  EXPECT_EQ(file_bytes(c_ / "colors.inf"), "new");
}

TEST_F(FilesTest, TextModeWritesCrLfAndReadsItBack) {
  auto disk = make_disk();
  // Each LF gains a CR on the way out, while a 0x1A in the text is written as it is and adds
  // nothing.
  ASSERT_EQ(disk->write_file("t.txt", "one\ntwo\n\x1A", FileMode::text), DosError::none);
  EXPECT_EQ(file_bytes(c_ / "T.TXT"), "one\r\ntwo\r\n\x1A");
  ASSERT_EQ(disk->write_file("b.bin", "one\ntwo\n", FileMode::binary), DosError::none);
  EXPECT_EQ(file_bytes(c_ / "B.BIN"), "one\ntwo\n");

  struct Case {
    std::string bytes, text;
  };
  // Only a CR right before an LF is dropped, so a CR CR LF b keeps its first CR, and lone ones
  // stay. A 0x1A ends the text, even as the first byte. The literal "end\x1A" is cut in two
  // because the a of "after" is a hex digit and would join the escape. The 5000 letters put a line
  // end beyond a first read of 4096.
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"lone\rcr\r", "lone\rcr\r"},
      {"a\r\r\nb", "a\r\nb"},
      {"end\x1A"
       "after",
       "end"},
      {"\x1A", ""},
      {"a\nb", "a\nb"},
      {"\r\n\r\n\r\n", "\n\n\n"},
      {std::string(5000, 'x') + "\r\n", std::string(5000, 'x') + "\n"},
  };
  for (const auto& c : cases) {
    put_file(c_ / "IN.TXT", c.bytes);
    // Every piece size, so a CR LF split between two reads is seen too.
    for (size_t piece : {1, 2, 3, 7, 4096, 10000}) {
      // A new handle for each piece size starts again at the first byte. With pieces of 1, the
      // read that meets the CR of a CR LF must go on to the LF and give one byte: a count of 0
      // there would look like the end of the file to read_in_pieces.
      const auto handle = disk->open("in.txt", OpenMode::read, FileMode::text);
      ASSERT_TRUE(handle);
      EXPECT_EQ(read_in_pieces(*disk, handle.value, piece), c.text) << "piece " << piece;
      disk->close(handle.value);
    }
    EXPECT_EQ(disk->read_file("in.txt", FileMode::binary).value, c.bytes);
  }
}

TEST_F(FilesTest, TextDecodingLeavesAFinalCrForTheNextRead) {
  const std::vector<uint8_t> raw = {'a', '\r'};
  std::vector<uint8_t> out(8);
  // The second argument says whether more bytes may follow. If so, the last CR could be half of a
  // CR LF and is left unconsumed; if not, it is text like any other byte, and both bytes come out.
  const auto waiting = decode_text(raw, true, out);
  EXPECT_EQ(waiting.consumed, 1u);
  EXPECT_EQ(waiting.produced, 1u);
  const auto at_end = decode_text(raw, false, out);
  EXPECT_EQ(at_end.consumed, 2u);
  EXPECT_EQ(at_end.produced, 2u);
}

TEST_F(FilesTest, ReadWriteHandlesSeekAndUpdateInPlace) {
  put_file(c_ / "DATA.BIN", "0123456789");
  auto disk = make_disk();
  const auto h = disk->open("data.bin", OpenMode::read_write, FileMode::binary);
  ASSERT_TRUE(h);
  // DOS keeps handles 0 to 4 for the standard devices, so the first file opened gets 5.
  EXPECT_EQ(h.value, 5);
  EXPECT_EQ(disk->seek(h.value, 0, SeekFrom::end).value, 10);
  EXPECT_EQ(disk->seek(h.value, 3, SeekFrom::start).value, 3);
  // The two bytes go to offsets 3 and 4 and leave the position at 5; one step back is 4, where the
  // b just written is read, and the position is 5 again.
  ASSERT_TRUE(disk->write(h.value, bytes_of("ab")));
  EXPECT_EQ(disk->seek(h.value, -1, SeekFrom::current).value, 4);
  std::vector<uint8_t> one(1);
  ASSERT_EQ(disk->read(h.value, one).value, 1u);
  EXPECT_EQ(one[0], 'b');
  // From 5 this would land at -95: a position before the start is an error.
  EXPECT_FALSE(disk->seek(h.value, -100, SeekFrom::current));
  EXPECT_EQ(disk->close(h.value), DosError::none);
  EXPECT_EQ(file_bytes(c_ / "DATA.BIN"), "012ab56789");

  // A text handle that has read ahead writes where the reader stands.
  put_file(c_ / "T.TXT", "a\r\nb\r\nc\r\n");
  const auto t = disk->open("t.txt", OpenMode::read_write, FileMode::text);
  std::vector<uint8_t> two(2);
  ASSERT_EQ(disk->read(t.value, two).value, 2u);
  // The two characters read, a and LF, stand for three bytes in the file, so the position is 3
  // however far the handle has read ahead. "X\n" then goes out as the three bytes X CR LF, just
  // covering "b\r\n" and leaving the c line whole.
  EXPECT_EQ(disk->seek(t.value, 0, SeekFrom::current).value, 3);
  ASSERT_TRUE(disk->write(t.value, bytes_of("X\n")));
  disk->close(t.value);
  EXPECT_EQ(file_bytes(c_ / "T.TXT"), "a\r\nX\r\nc\r\n");
}

TEST_F(FilesTest, HandleRulesFollowDos) {
  put_file(c_ / "A.TXT", "a");
  auto disk = make_disk();
  // Two handles on one file are independent, each with its own mode. Using one against its mode
  // gives access_denied, while a number that is not open gives invalid_handle.
  const auto r = disk->open("a.txt", OpenMode::read, FileMode::binary);
  const auto w = disk->open("a.txt", OpenMode::write, FileMode::binary);
  ASSERT_TRUE(r && w);
  EXPECT_EQ(r.value, 5);
  EXPECT_EQ(w.value, 6);
  std::vector<uint8_t> buffer(4);
  EXPECT_EQ(disk->write(r.value, bytes_of("x")).error, DosError::access_denied);
  EXPECT_EQ(disk->read(w.value, buffer).error, DosError::access_denied);
  disk->close(r.value);
  EXPECT_EQ(disk->open("a.txt", OpenMode::read, FileMode::binary).value, 5) << "lowest free handle";
  EXPECT_EQ(disk->close(99), DosError::invalid_handle);
  EXPECT_EQ(disk->read(99, buffer).error, DosError::invalid_handle);
  // The number in r.value is open again, since the open above was given the freed 5. So this close
  // succeeds, and only the next one finds the handle free.
  EXPECT_EQ(disk->close(r.value), DosError::none);
  EXPECT_EQ(disk->close(r.value), DosError::invalid_handle);

  // Opens until the table is full, with w still holding 6. The bound of 1000 ends the test should
  // the disk never refuse.
  std::vector<int> handles;
  for (;;) {
    const auto h = disk->open("a.txt", OpenMode::read, FileMode::binary);
    if (!h) {
      EXPECT_EQ(h.error, DosError::too_many_open_files);
      break;
    }
    handles.push_back(h.value);
    ASSERT_LT(handles.size(), 1000u);
  }
  for (int h : handles) disk->close(h);
}

TEST_F(FilesTest, ReadOnlyFilesRefuseWritingButNotReading) {
  put_file(c_ / "TQPASS.DAT", "secret");
  fs::permissions(c_ / "TQPASS.DAT", fs::perms::owner_read | fs::perms::group_read);
  auto disk = make_disk();
  EXPECT_EQ(disk->open("tqpass.dat", OpenMode::read_write, FileMode::text).error,
            DosError::access_denied);
  EXPECT_EQ(disk->open("tqpass.dat", OpenMode::write, FileMode::text).error,
            DosError::access_denied);
  EXPECT_EQ(disk->create("tqpass.dat", FileMode::text).error, DosError::access_denied);
  // The host itself would allow this, since removing a file there depends on the folder's
  // permissions and not the file's. The refusal is the DOS rule for read-only files.
  EXPECT_EQ(disk->remove("tqpass.dat"), DosError::access_denied);
  EXPECT_EQ(disk->read_file("tqpass.dat", FileMode::text).value, "secret");
  EXPECT_EQ(file_bytes(c_ / "TQPASS.DAT"), "secret");
}

// On DOS the extension makes a program; on the host its execute bits do.
TEST_F(FilesTest, ProgramsGetTheExecuteBitsTheUmaskAllowsAndPasswordsStayTheOwners) {
  struct Case {
    const char* host_name;  // an existing file, or the new file's DOS name
    int old_mode;           // -1: made new
    unsigned umask_bits;
    const char* dos_name;
    unsigned mode;
  };
  // A new program gets 0777 less the umask, another new file 0666 less it: with 022, 0755 and
  // 0644. A rewritten program keeps its bits and gains execute where it has read, so 0640 becomes
  // 0750; a rewritten OLD.TXT keeps 0664 whatever the umask. TQPASS.DAT ends at 0600 in each case,
  // even from 0666. The name EXE has no extension and is no program.
  const Case cases[] = {
      {"NEW.EXE", -1, 022, "new.exe", 0755},
      {"NEW.COM", -1, 077, "NEW.COM", 0700},
      {"NEW.EXE", -1, 002, "NEW.EXE", 0775},
      {"NEW.TXT", -1, 022, "NEW.TXT", 0644},
      {"NEW.BAT", -1, 022, "NEW.BAT", 0644},
      {"EXE", -1, 022, "EXE", 0644},
      {"TQPASS.DAT", -1, 0, "tqpass.dat", 0600},
      {"OLD.EXE", 0644, 022, "OLD.EXE", 0755},
      {"SECRET.EXE", 0600, 0, "SECRET.EXE", 0700},
      {"tqpass.dat", 0600, 0, "TQPASS.DAT", 0600},
      {"TQPASS.DAT", 0644, 022, "TQPASS.DAT", 0600},
      {"TQPASS.DAT", 0666, 0, "tqpass.dat", 0600},
      {"TQPASS.DAT", -1, 077, "TQPASS.DAT", 0600},
      {"long program.exe", 0640, 027, "LONG_P~1.EXE", 0750},
      {"OLD.TXT", 0664, 022, "OLD.TXT", 0664},
  };
  // The umask belongs to the whole process, so it is put back after the loop. The checks inside
  // are EXPECTs for that reason: an ASSERT would return early and leave a case's umask to later
  // tests.
  const mode_t saved = ::umask(022);
  for (const auto& c : cases) {
    fs::remove_all(c_);
    fs::create_directory(c_);
    if (c.old_mode >= 0) {
      put_file(c_ / c.host_name, "old");
      // Set outright, as the umask of the case before is still in force when the file is made.
      fs::permissions(c_ / c.host_name, static_cast<fs::perms>(c.old_mode));
    }
    ::umask(static_cast<mode_t>(c.umask_bits));
    auto disk = make_disk();
    EXPECT_EQ(disk->write_file(c.dos_name, "new", FileMode::binary), DosError::none) << c.dos_name;
    EXPECT_EQ(static_cast<unsigned>(fs::status(c_ / c.host_name).permissions()), c.mode)
        << c.host_name << " with umask " << std::oct << c.umask_bits;
  }
  ::umask(saved);
}

}  // namespace
}  // namespace tq::platform
