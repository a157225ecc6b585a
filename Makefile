# The two commands of the README: `make run` shows the bundled registry snapshot through the
# plug-in, `make test` builds and runs the whole suite, plain (with valgrind runs of every suite)
# and with AddressSanitizer and UndefinedBehaviorSanitizer. Both set the machine up first.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS = -DCMAKE_TOOLCHAIN_FILE=cmake/i386.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
RUN_ARGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: setup build run test test-plain test-sanitize bench clean fuzz

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@$(BUILD)/kzr-ioreg $(RUN_ARGS)

test: test-sanitize test-plain

test-plain: build
	ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure

test-sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) -DKZR_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) -j$(JOBS) --output-on-failure

# Every benchmark, callgrind's count of the walk, then $(BUILD)/bench.json, $(BUILD)/bench-scale.svg
# and one "ratio NAME VALUE" line per figure.
bench: build
	@bash bench/run_benchmarks.sh $(BUILD)

# Fuzzing, apart from `make test`: the clang build with ASan, UBSan and libFuzzer, the fuzz targets
# over their seeds (a regression suite), then each target for FUZZ_SECONDS over its corpus.
fuzz: setup
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/i386-clang.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZR_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzzers
	ctest --test-dir $(FUZZ_BUILD) -L fuzz --output-on-failure
	@fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
