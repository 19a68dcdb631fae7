// Runs a fuzz target without libFuzzer: first every seed file named on the
// command line (files or folders of files), then random and mutated inputs
// until a run count or a time budget is used up. The random sequence is
// fixed by --seed, so a failure repeats with the same arguments.
//
//   fuzz_x [--seconds=S] [--runs=N] [--seed=N] [seed files or folders...]
#include <algorithm>
#include <array>
#include <chrono>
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Input = std::vector<uint8_t>;

struct Options {
  double seconds = 2.0;
  long runs = 1'000'000;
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

void run(const Input& input) {
  LLVMFuzzerTestOneInput(input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse_options(argc, argv);
  const std::vector<Input> seeds = read_seeds(options.seed_paths);
  for (const Input& seed : seeds) run(seed);

  InputMaker maker(options.seed, seeds);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(options.seconds));
  long runs = 0;
  while (runs < options.runs && std::chrono::steady_clock::now() < deadline) {
    run(maker.next());
    ++runs;
  }
  std::printf("%s: %zu seeds and %ld generated inputs passed (--seed=%u)\n", argv[0], seeds.size(),
              runs, options.seed);
  return 0;
}
