// Runs a fuzz target without libFuzzer: first every seed file named on the
// command line (files or folders of files), then random and mutated inputs
// until a run count is reached (or, with --seconds, a time budget is used up
// first). The random sequence is fixed by --seed, so with --runs alone a run
// does the same work on any machine, and a failure repeats with the same
// arguments. A failing input is named by its number, printed in hex and
// written to fuzz-failure-<target>.bin, which can be given back as a seed.
//
//   fuzz_x [--runs=N] [--seconds=S] [--seed=N] [seed files or folders...]
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TQ_WITH_SANITIZERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TQ_WITH_SANITIZERS 1
#endif
#endif
#if TQ_WITH_SANITIZERS
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Input = std::vector<uint8_t>;

struct Options {
  double seconds = 0;  // no time budget
  long runs = 100'000;
  unsigned seed = 1;
  std::vector<std::string> seed_paths;
};

Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view name) { return std::string(arg.substr(name.size())); };
    if (arg.starts_with("--seconds=")) {
      options.seconds = std::stod(value("--seconds="));
    } else if (arg.starts_with("--runs=")) {
      options.runs = std::stol(value("--runs="));
    } else if (arg.starts_with("--seed=")) {
      options.seed = static_cast<unsigned>(std::stoul(value("--seed=")));
    } else {
      options.seed_paths.emplace_back(arg);
    }
  }
  return options;
}

Input read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Input(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Input> read_seeds(const std::vector<std::string>& paths) {
  std::vector<Input> seeds;
  for (const std::filesystem::path path : paths) {
    if (std::filesystem::is_directory(path)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());  // a fixed order keeps runs repeatable
      for (const auto& file : files) seeds.push_back(read_file(file));
    } else if (std::filesystem::is_regular_file(path)) {
      seeds.push_back(read_file(path));
    } else {
      std::fprintf(stderr, "no seed file or folder: %s\n", path.c_str());
      std::exit(2);
    }
  }
  return seeds;
}

// Makes inputs from a random source: fresh random bytes, or seeds and earlier
// inputs changed in a few places, with a bias to the bytes and lengths that
// the file formats, escape sequences, paths and command lines care about.
class InputMaker {
 public:
  InputMaker(unsigned seed, std::vector<Input> pool) : random_(seed), pool_(std::move(pool)) {}

  Input next() {
    Input input = (pool_.empty() || pick(4) == 0) ? fresh() : pool_[pick(pool_.size())];
    const std::size_t changes = 1 + pick(4);
    for (std::size_t i = 0; i < changes; ++i) mutate(input);
    if (input.size() > kMaxLength) input.resize(kMaxLength);
    remember(input);
    return input;
  }

 private:
  static constexpr std::size_t kMaxLength = 4096;
  static constexpr std::size_t kPoolLimit = 256;
  static constexpr std::array<uint8_t, 21> kSpecialBytes{0x00, 0x0A, 0x0D, 0x1A, 0xFF, 0x7F, 0x80,
                                                         '*',  ';',  '|',  '\\', 0xFE, 0x1B, '[',
                                                         'O',  'M',  '~',  '%',  '"',  '/',  ' '};
  static constexpr std::array<std::size_t, 8> kSpecialLengths{0, 17, 21, 45, 49, 80, 284, 300};

  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  uint8_t any_byte() {
    return pick(3) == 0 ? kSpecialBytes[pick(kSpecialBytes.size())]
                        : static_cast<uint8_t>(pick(256));
  }

  Input fresh() {
    std::size_t length = pick(3) == 0 ? kSpecialLengths[pick(kSpecialLengths.size())] : pick(600);
    if (pick(2) == 0) length = std::max<std::size_t>(length + pick(5), 2) - 2;  // near it
    Input input(length);
    for (auto& b : input) b = any_byte();
    return input;
  }

  void mutate(Input& input) {
    const std::size_t at = pick(input.size() + 1);
    switch (pick(6)) {
      case 0:  // change one byte
        if (at < input.size()) input[at] = any_byte();
        break;
      case 1:  // flip one bit
        if (at < input.size()) input[at] ^= static_cast<uint8_t>(1u << pick(8));
        break;
      case 2:  // insert a few bytes
        for (std::size_t n = 1 + pick(8); n > 0; --n) {
          input.insert(input.begin() + static_cast<long>(at), any_byte());
        }
        break;
      case 3:  // erase a range
        input.erase(input.begin() + static_cast<long>(at),
                    input.begin() + static_cast<long>(std::min(input.size(), at + 1 + pick(16))));
        break;
      case 4: {  // repeat a range
        const std::size_t end = std::min(input.size(), at + 1 + pick(64));
        const Input piece(input.begin() + static_cast<long>(at),
                          input.begin() + static_cast<long>(end));
        input.insert(input.begin() + static_cast<long>(end), piece.begin(), piece.end());
        break;
      }
      default:  // cut the end off
        input.resize(at);
        break;
    }
  }

  void remember(const Input& input) {
    if (pool_.size() < kPoolLimit) {
      pool_.push_back(input);
    } else {
      pool_[pick(pool_.size())] = input;
    }
  }

  std::mt19937 random_;
  std::vector<Input> pool_;
};

// What is running now, for the report of a failure. Set before each run.
const char* g_program = "fuzz";
const Input* g_current = nullptr;
long g_number = -1;  // -1 for a seed
unsigned g_seed = 0;

// Called from a signal handler or the sanitizers' death callback: stdio is
// not safe there in general, but the process is about to die anyway and
// the report is what makes the failure useful.
void report_failure() {
  static bool reported = false;
  if (reported || g_current == nullptr) return;
  reported = true;
  std::string name = g_program;
  if (const size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  const std::string file = "fuzz-failure-" + name + ".bin";
  if (g_number < 0) {
    std::fprintf(stderr, "\nfailing input: a seed");
  } else {
    std::fprintf(stderr, "\nfailing input: generated input %ld (--seed=%u)", g_number, g_seed);
  }
  std::fprintf(stderr, ", %zu bytes:", g_current->size());
  for (size_t i = 0; i < g_current->size(); ++i) {
    std::fprintf(stderr, "%s%02x", i % 32 == 0 ? "\n  " : " ", (*g_current)[i]);
  }
  if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(g_current->data(), 1, g_current->size(), out);
    std::fclose(out);
    std::fprintf(stderr, "\nwritten to %s (give it as a seed to replay)\n", file.c_str());
  } else {
    std::fprintf(stderr, "\n");
  }
}

extern "C" void on_fatal_signal(int sig) {
  report_failure();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void run(const Input& input, long number) {
  g_current = &input;
  g_number = number;
  LLVMFuzzerTestOneInput(input.data(), input.size());
  g_current = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse_options(argc, argv);
  g_program = argv[0];
  g_seed = options.seed;
  for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, on_fatal_signal);
#if TQ_WITH_SANITIZERS
  __sanitizer_set_death_callback(report_failure);
#endif
  const std::vector<Input> seeds = read_seeds(options.seed_paths);
  for (const Input& seed : seeds) run(seed, -1);

  InputMaker maker(options.seed, seeds);
  const bool timed = options.seconds > 0;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(options.seconds));
  long runs = 0;
  while (runs < options.runs && (!timed || std::chrono::steady_clock::now() < deadline)) {
    const Input input = maker.next();
    run(input, runs);
    ++runs;
  }
  std::printf("%s: %zu seeds and %ld generated inputs passed (--seed=%u)\n", argv[0], seeds.size(),
              runs, options.seed);
  return 0;
}
