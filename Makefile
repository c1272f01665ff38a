# A thin layer over the CMake presets. `make run` builds and starts
# Ostraven; `make test` builds and runs every test.
.PHONY: run test asan-test bench deb deps configure build

BUILD := build/release

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake --preset release >/dev/null

build: configure
	@cmake --build --preset release -j 2

run: build
	@scripts/run.sh $(BUILD)/app/ostraven

test: build
	@ctest --preset release

asan-test: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j 2
	@ctest --preset asan

bench: build
	@$(BUILD)/bench/ostraven_bench

deb: build
	@cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package
