# The two commands of the README: `make run` shows the bundled registry snapshot through the
# plug-in, `make test` builds and runs the whole suite, plain (with valgrind runs of every suite)
# and with AddressSanitizer and UndefinedBehaviorSanitizer. Both set the machine up first.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS = -DCMAKE_TOOLCHAIN_FILE=cmake/i386.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
RUN_ARGS ?=

.PHONY: setup build run test test-plain test-sanitize bench clean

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

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
