// Aliases across processes: every listing is made by a child process with a
// disk of its own over the same drive and the same alias tables, while the
// folder changes on the host between them (or while they run, all at once).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "disk_fixture.h"
#include "platform/disk/short_names.h"
#include "platform/sim/failing_host_fs.h"

namespace tq::platform {
namespace {

using Names = std::map<std::string, std::string>;  // DOS name -> host name

void put_field(std::string& out, const std::string& text) {
  (out += text) += '\0';
}

// What a new process sees in C:\: every short name a search shows, and every
// name of `also` that resolves, each with the host name it stands for.
std::string list_as_a_process(const fs::path& drive, const fs::path& store,
                              const std::vector<std::string>& also,
                              std::shared_ptr<HostFs> host = nullptr) {
  Disk disk(DriveMap{{'C', drive.string()}}, std::move(host), store.string());
  std::vector<std::string> names;
  FindState state;
  for (DosError e = disk.find_first("C:\\*.*", attr::kDirectory | attr::kHidden, state);
       e == DosError::none; e = disk.find_next(state))
    names.push_back(state.found().name);
  names.insert(names.end(), also.begin(), also.end());
  std::string out;
  for (const auto& name : names) {
    const auto host = disk.host_path("C:\\" + name);
    if (!host) continue;
    put_field(out, name);
    put_field(out, fs::path(*host).filename().string());
  }
  return out;
}

// A host that dawdles before it writes a new file (a table among them), so
// that the others change the folder and its table between this process's
// reading of the table and its writing.
class SlowHost : public HostFs {
 public:
  HostError create_new(const std::string& path, uint32_t permissions, int& fd) override {
    usleep(kDawdle);
    return HostFs::create_new(path, permissions, fd);
  }
  static constexpr useconds_t kDawdle = 20000;
};

// Runs `work` in a child process and returns what it wrote.
template <typename Work>
pid_t start_child(Work work, int& read_end) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string out = work();
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  read_end = fds[0];
  return pid;
}

// What list_as_a_process wrote, as names.
Names names_of(const std::string& bytes) {
  Names names;
  for (size_t at = 0; at < bytes.size();) {
    const size_t mid = bytes.find('\0', at);
    const size_t end = bytes.find('\0', mid + 1);
    if (mid == std::string::npos || end == std::string::npos) break;
    names[bytes.substr(at, mid - at)] = bytes.substr(mid + 1, end - mid - 1);
    at = end + 1;
  }
  return names;
}

Names finish_child(pid_t pid, int read_end) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = read(read_end, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  close(read_end);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return names_of(bytes);
}

class AliasHistoryTest : public DiskTest {
 protected:
  Names in_a_new_process(const std::vector<std::string>& also = {}) {
    int fd = -1;
    const pid_t pid = start_child([&] { return list_as_a_process(c_, store_, also); }, fd);
    EXPECT_GT(pid, 0);
    return finish_child(pid, fd);
  }
  // The tables in the store, by path.
  std::set<fs::path> tables() const {
    std::set<fs::path> out;
    for (const auto& entry : fs::directory_iterator(store_))
      if (entry.path().filename() != "lock") out.insert(entry.path());
    return out;
  }
  fs::path store_ = temp_.path() / "state";
};

// Each step changes the folder on the host ("+name" makes a file, "-name"
// removes it); then a new process lists it. An alias once shown names its
// host name in every later process while that name is there.
TEST_F(AliasHistoryTest, AnAliasShownStaysWithItsFileInEveryLaterProcess) {
  const std::vector<std::vector<std::string>> histories = {
      {"+Program Files", "+longfilename.exe", "+Program Data", "+longfile-a.exe",
       "+Program Cache", "-Program Data", "+Program Backup", "+longfile-0.exe"},
      {"+zz long name one.txt", "+zz long name two.txt", "-zz long name one.txt",
       "+zz long name a.txt", "+zz long name one.txt", "+ZZLONG~1.TXT"},
      {"+Read Me.txt", "+read me.txt", "+READ ME.TXT", "-read me.txt", "+read.me.txt"},
  };
  for (const auto& history : histories) {
    fs::remove_all(c_);
    fs::create_directory(c_);
    std::map<std::string, std::string> alias_of;  // host name -> alias shown for it
    for (const std::string& step : history) {
      const std::string name = step.substr(1);
      if (step[0] == '+') {
        put_file(c_ / name, name);
      } else {
        fs::remove(c_ / name);
        alias_of.erase(name);
      }
      std::vector<std::string> earlier;
      for (const auto& [host, alias] : alias_of) earlier.push_back(alias);
      const Names seen = in_a_new_process(earlier);
      for (const auto& [host, alias] : alias_of) {
        const auto it = seen.find(alias);
        EXPECT_TRUE(it != seen.end() && it->second == host)
            << "after " << step << ": " << alias << " no longer names " << host;
      }
      std::set<std::string> hosts;
      for (const auto& [dos, host] : seen) {
        if (dos.find('~') != std::string::npos) alias_of.emplace(host, dos);
        hosts.insert(host);
      }
      const auto count = std::distance(fs::directory_iterator(c_), fs::directory_iterator());
      EXPECT_EQ(hosts.size(), static_cast<size_t>(count)) << "after " << step;
    }
  }
}

// Processes listing at the same time while each adds names of one stem: the
// lock and the fresh read under it keep one alias per name, and one name per
// alias, across all of them. (Without them, this fails in most runs.)
TEST_F(AliasHistoryTest, ProcessesAtOnceAgreeOnEveryAlias) {
  constexpr int kProcesses = 4, kRounds = 12;
  std::vector<std::pair<pid_t, int>> children;
  for (int p = 0; p < kProcesses; ++p) {
    int fd = -1;
    const pid_t pid = start_child(
        [&, p] {
          std::string out;
          for (int round = 0; round < kRounds; ++round) {
            // The newest name sorts first, so that a name one process has
            // not seen yet moves the numbers it would give.
            const auto age = std::chrono::steady_clock::now().time_since_epoch().count();
            put_file(c_ / ("shared stem " + std::to_string(1'000'000'000'000'000'000 - age) +
                           "-" + std::to_string(p)),
                     "");
            out += list_as_a_process(c_, store_, {}, std::make_shared<SlowHost>());
          }
          return out;
        },
        fd);
    ASSERT_GT(pid, 0);
    children.emplace_back(pid, fd);
  }
  // Every report of every process, as (alias, host) pairs.
  std::map<std::string, std::set<std::string>> hosts_of, aliases_of;
  for (const auto& [pid, fd] : children)
    for (const auto& [dos, host] : finish_child(pid, fd)) {
      hosts_of[dos].insert(host);
      aliases_of[host].insert(dos);
    }
  EXPECT_EQ(aliases_of.size(), static_cast<size_t>(kProcesses * kRounds));
  for (const auto& [dos, hosts] : hosts_of) EXPECT_EQ(hosts.size(), 1u) << dos;
  for (const auto& [host, aliases] : aliases_of) EXPECT_EQ(aliases.size(), 1u) << host;
}

// A table that is damaged, or a state folder that cannot be written, costs
// the aliases their memory across processes, never a listing.
TEST_F(AliasHistoryTest, ADamagedOrUnwritableTableStillGivesAListing) {
  put_file(c_ / "long file name.txt", "x");
  put_file(c_ / "another long name.txt", "y");
  const Names first = in_a_new_process();
  ASSERT_EQ(first.size(), 2u);
  const auto written = tables();
  ASSERT_FALSE(written.empty()) << "the first process kept its aliases";
  for (const fs::path& table : written) put_file(table, "tqmenu aliases 1\n\xff\xfe");
  EXPECT_EQ(in_a_new_process().size(), 2u);
  fs::remove_all(store_);
  put_file(store_, "a file where the folder should be");
  const Names unwritable = in_a_new_process();
  EXPECT_EQ(unwritable.size(), 2u);
  for (const auto& [dos, host] : unwritable) EXPECT_TRUE(fits_8_3(dos)) << dos;
}

// A table is flushed before it takes its place (one whose flush fails is
// never put there, so a crash cannot leave an empty one), and holds the
// names of the user's files for the user alone.
TEST_F(AliasHistoryTest, ATableIsFlushedBeforeItIsPutInPlaceAndIsTheOwnersAlone) {
  put_file(c_ / "long file name.txt", "x");
  auto failing = std::make_shared<sim::FailingHostFs>();
  failing->fail_at(sim::FailingHostFs::Step::sync, 1);
  EXPECT_EQ(names_of(list_as_a_process(c_, store_, {}, failing)).size(), 1u);
  EXPECT_TRUE(failing->failed()) << "the table was flushed";
  EXPECT_TRUE(tables().empty());

  EXPECT_EQ(in_a_new_process().size(), 1u);
  ASSERT_EQ(tables().size(), 1u);
  const auto others = fs::perms::group_all | fs::perms::others_all;
  EXPECT_EQ(fs::status(*tables().begin()).permissions() & others, fs::perms::none);
}

// A process killed between writing a table and putting it in place leaves
// its temporary file; the next process to write a table takes away those
// of ended processes that have lain a minute, as a drive's writer does.
TEST_F(AliasHistoryTest, TheNextTableWriterSweepsTheTemporaryFilesOfEndedWriters) {
  const pid_t ended = ended_process_id();
  ASSERT_GT(ended, 0);
  const std::string gone = std::to_string(ended), running = std::to_string(getpid());
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
  const std::vector<std::pair<std::string, bool>> laid = {
      {".tmp." + gone + ".0", false},
      {".tmp." + gone + ".7", false},
      {".tmp." + gone + ".1", true},  // written to a moment ago
      {".tmp." + running + ".0", true},
      {".tmp.x.0", true}};
  for (const auto& [name, kept] : laid) {
    put_file(store_ / name, "half a table");
    if (name != ".tmp." + gone + ".1") fs::last_write_time(store_ / name, old);
  }
  put_file(c_ / "long file name.txt", "x");
  EXPECT_EQ(in_a_new_process().size(), 1u);
  for (const auto& [name, kept] : laid) EXPECT_EQ(fs::exists(store_ / name), kept) << name;
}

// Tables are found by a number made from their folder's path; two folders
// may get the same one, and a table naming another folder is not used.
TEST_F(AliasHistoryTest, ATableOfAnotherFolderUnderTheSameNameIsNotUsed) {
  const fs::path a = temp_.path() / "a", b = temp_.path() / "b";
  put_file(a / "longfileaaa.txt", "");
  put_file(a / "longfilename.txt", "");  // LONGFI~2.TXT there
  put_file(b / "longfilename.txt", "");
  list_as_a_process(a, store_, {});
  const auto of_a = tables();
  ASSERT_EQ(of_a.size(), 1u);
  list_as_a_process(b, store_, {});
  auto of_b = tables();
  of_b.erase(*of_a.begin());
  ASSERT_EQ(of_b.size(), 1u);
  put_file(*of_b.begin(), file_bytes(*of_a.begin()));
  const Names seen = names_of(list_as_a_process(b, store_, {}));
  ASSERT_TRUE(seen.contains("LONGFI~1.TXT")) << "a clash took over the aliases of " << a;
  EXPECT_EQ(seen.at("LONGFI~1.TXT"), "longfilename.txt");
}

}  // namespace
}  // namespace tq::platform
