# The two commands of the README: `make run` shows the bundled registry snapshot through the
# plug-in, `make test` builds and runs the whole suite, plain (with valgrind runs of every suite)
# and with AddressSanitizer and UndefinedBehaviorSanitizer, after the plug-in's Mach-O build
# (`make darwin`), with the suites that drive the plug-in run once more over that Mach-O build
# (`make darwin-test`), and prints how long each phase took.
# Both set the machine up first. Builds are quiet (scripts/build.sh): the compiler's output shows
# only when a build fails, or with VERBOSE=1.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
export JOBS
CMAKE_FLAGS = -DCMAKE_TOOLCHAIN_FILE=cmake/i386.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The sanitizer tree is compiled by clang, the compiler of the Mac, and the plain tree by gcc, so
# that what only one of them accepts, or compiles differently, fails here.
SANITIZE_CMAKE_FLAGS = -DCMAKE_TOOLCHAIN_FILE=cmake/i386-clang.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZR_SANITIZE=ON
DARWIN_BUILD ?= $(BUILD)/darwin
RUN_ARGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
PHASE = @scripts/phase.sh $(BUILD)/phase-times.txt

.PHONY: setup build run darwin darwin-test test test-plain test-sanitize bench clean fuzz soak

setup:
	@bash scripts/setup.sh

build: setup
	@scripts/build.sh $(BUILD) all $(CMAKE_FLAGS)

# Builds only the browser and what it loads, and the generator that the README's examples use.
run: setup
	@scripts/build.sh $(BUILD) "kzr-ioreg kzr-gen" $(CMAKE_FLAGS)
	@$(BUILD)/kzr-ioreg $(RUN_ARGS)

# The plug-in for the Mac: its sources compiled for 32-bit Intel macOS 10.7 into the Mach-O archive
# $(DARWIN_BUILD)/libKZRIORegistry.a, the checks of its exports and imports, and the package
# $(DARWIN_BUILD)/KZRIORegistry-darwin-i386.tar.gz that a Mac links the dylib from.
darwin: setup
	@scripts/darwin.sh $(DARWIN_BUILD)

# The suites that drive the plug-in as a host does, run over the plug-in compiled for the Mac: the
# archive of `make darwin`, loaded by the host stand-in as dyld would (the darwin.* tests of the
# plain tree).
DARWIN_TESTS = ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure -L darwin
darwin-test: setup
	@scripts/darwin.sh $(DARWIN_BUILD)
	@scripts/build.sh $(BUILD) darwin_test_suites $(CMAKE_FLAGS)
	$(DARWIN_TESTS)

# The phases of the plain tree: everything built, the suites, then their valgrind shards.
define PLAIN_PHASES
	$(PHASE) "plain build" scripts/build.sh $(BUILD) all $(CMAKE_FLAGS)
	$(PHASE) "plain tests" ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure -LE 'valgrind|darwin'
	$(PHASE) "valgrind tests" ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure -L valgrind
endef
# The phases of the sanitizer tree, which builds only the suites and what they run.
define SANITIZE_PHASES
	$(PHASE) "sanitizer build" scripts/build.sh $(SANITIZE_BUILD) test_suites $(SANITIZE_CMAKE_FLAGS)
	$(PHASE) "sanitizer tests" ctest --test-dir $(SANITIZE_BUILD) -j$(JOBS) --output-on-failure
endef

test:
	$(PHASE) --start
	$(PHASE) "set-up" bash scripts/setup.sh
	$(PHASE) "darwin" scripts/darwin.sh $(DARWIN_BUILD)
	$(PLAIN_PHASES)
	$(PHASE) "darwin tests" $(DARWIN_TESTS)
	$(SANITIZE_PHASES)
	$(PHASE) --report

test-plain:
	$(PHASE) --start
	$(PHASE) "set-up" bash scripts/setup.sh
	$(PLAIN_PHASES)
	$(PHASE) --report

test-sanitize:
	$(PHASE) --start
	$(PHASE) "set-up" bash scripts/setup.sh
	$(SANITIZE_PHASES)
	$(PHASE) --report

# Every benchmark, callgrind's count of the walk, then $(BUILD)/bench.json, $(BUILD)/bench-scale.svg
# and one "ratio NAME VALUE" line per figure.
bench: build
	@bash bench/run_benchmarks.sh $(BUILD)

# The soak, apart from `make test` (which runs a short one): 100,000 of a disk and GPU monitor's
# rounds over the largest real save, with the four figures after round 1,000 and after the last.
soak: setup
	@scripts/build.sh $(BUILD) kzr-soak $(CMAKE_FLAGS)
	@$(BUILD)/tests/kzr-soak --rounds 100000 --checkpoint 1000

# Fuzzing, apart from `make test`: the clang build with ASan, UBSan and libFuzzer, the fuzz targets
# over their seeds (a regression suite), then each target for FUZZ_SECONDS over its corpus.
fuzz: setup
	@scripts/build.sh $(FUZZ_BUILD) fuzzers -DCMAKE_TOOLCHAIN_FILE=cmake/i386-clang.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZR_FUZZ=ON
	ctest --test-dir $(FUZZ_BUILD) -L fuzz --output-on-failure
	@fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
