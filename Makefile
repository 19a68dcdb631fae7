# The two commands of the README, and the rest.
#   make run    an optimised build of the programs and tqm alone, in build-release/,
#               then the demo
#   make test   the sanitizer build of everything, in build/, then every test
#   make fuzz   every fuzz target under libFuzzer, FUZZ_SECONDS (60) each
BUILD ?= build
RUN_BUILD ?= build-release
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DTQ_SANITIZE=ON
RUN_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DTQ_TESTS=OFF -DTQ_BENCH=OFF
# The measurements are of optimised programs, as users run them.
BENCH_BUILD ?= build-bench
BENCH_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DTQ_TESTS=OFF
PREFIX ?= /usr/local

.PHONY: all build test run programs install bench screenshots fuzz clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

$(RUN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(RUN_BUILD) $(RUN_FLAGS)

$(BENCH_BUILD)/CMakeCache.txt:
	cmake -S . -B $(BENCH_BUILD) $(BENCH_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

programs: $(RUN_BUILD)/CMakeCache.txt
	cmake --build $(RUN_BUILD) -j $(JOBS)

run: programs
	$(RUN_BUILD)/tqm --demo

install: programs
	cmake --install $(RUN_BUILD) --prefix $(PREFIX)

# The README's pictures in doc/screenshots/, from the programs' video memory.
screenshots: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target screenshots_png -j $(JOBS)

bench: $(BENCH_BUILD)/CMakeCache.txt
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	cmake --build $(BENCH_BUILD) --target bench -j $(JOBS)

# Every fuzz target under libFuzzer (a clang build of its own) for
# FUZZ_SECONDS each; prints executions and findings per target.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DTQ_FUZZ=ON -DTQ_TESTS=OFF -DTQ_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	fuzz/run_fuzz.sh $(FUZZ_BUILD) fuzz/corpus $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(RUN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
