# The two commands of the README, and the rest.
#   make run    an optimised build of the programs and tqm alone, in build-release/,
#               then the demo
#   make test   the sanitizer build of everything, in build/, then every test
BUILD ?= build
RUN_BUILD ?= build-release
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DTQ_SANITIZE=ON
RUN_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DTQ_TESTS=OFF -DTQ_BENCH=OFF
# The measurements are of optimised programs, as users run them.
BENCH_BUILD ?= build-bench
BENCH_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DTQ_TESTS=OFF
PREFIX ?= /usr/local

.PHONY: all build test run programs install bench screenshots clean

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
	cmake --build $(BENCH_BUILD) --target bench -j $(JOBS)

clean:
	rm -rf $(BUILD) $(RUN_BUILD) $(BENCH_BUILD)
