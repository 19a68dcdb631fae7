# The two commands of the README, and the rest.
#   make run    an optimised build of the programs and tqm alone, in build-release/,
#               then the demo
#   make test   the sanitizer build of everything, in build/, then every test
#   make fuzz   every fuzz target under libFuzzer, FUZZ_SECONDS (60) each
#   make uninstall  takes away what the last make install put in place
# Before a build, scripts/build-packages installs the Debian packages it
# needs that are missing (silent when all are there, through sudo when not
# root); PACKAGES=no leaves that out.
BUILD ?= build
RUN_BUILD ?= build-release
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DTQ_SANITIZE=ON
RUN_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DTQ_TESTS=OFF -DTQ_BENCH=OFF
# The measurements are of optimised programs, as users run them.
BENCH_BUILD ?= build-bench
BENCH_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DTQ_TESTS=OFF
PREFIX ?= /usr/local
PACKAGES ?= yes

.PHONY: all build test run programs install uninstall bench screenshots fuzz clean \
        packages program-packages

all: build

# Every package of the build and the tests, or those of the programs alone.
packages:
ifneq ($(PACKAGES),no)
	@scripts/build-packages all
endif

program-packages:
ifneq ($(PACKAGES),no)
	@scripts/build-packages programs
endif

# The packages come before cmake looks for them (order-only: a package
# check does not make the build folder stale).
$(BUILD)/CMakeCache.txt: | packages
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

$(RUN_BUILD)/CMakeCache.txt: | program-packages
	cmake -S . -B $(RUN_BUILD) $(RUN_FLAGS)

$(BENCH_BUILD)/CMakeCache.txt: | packages
	cmake -S . -B $(BENCH_BUILD) $(BENCH_FLAGS)

build: packages $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

programs: program-packages $(RUN_BUILD)/CMakeCache.txt
	cmake --build $(RUN_BUILD) -j $(JOBS)

run: programs
	$(RUN_BUILD)/tqm --demo

install: programs
	cmake --install $(RUN_BUILD) --prefix $(PREFIX)

# What the last install from $(RUN_BUILD) put in place, wherever its PREFIX.
uninstall:
	cmake -DMANIFEST=$(RUN_BUILD)/install_manifest.txt -P cmake/uninstall.cmake

# The README's pictures in doc/screenshots/, from the programs' video memory.
screenshots: packages $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target screenshots_png -j $(JOBS)

bench: packages $(BENCH_BUILD)/CMakeCache.txt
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
