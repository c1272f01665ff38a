# A thin layer over the CMake presets. `make run` builds and starts
# Ostraven; `make test` builds and runs every test; `make deb` builds the
# Debian package with dpkg-buildpackage into build/deb/.
.PHONY: run test asan-test bench deb deps configure build

BUILD := build/release

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake --preset release >/dev/null

build: configure
	@cmake --build --preset release -j 2

# Only the program and the manual that F1 opens, not the tests and benchmarks.
run: configure
	@cmake --build --preset release -j 2 --target ostraven ostraven_docs
	@scripts/run.sh $(BUILD)/app/ostraven

test: build
	@ctest --preset release

asan-test: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j 2
	@ctest --preset asan

bench: build
	@$(BUILD)/bench/ostraven_bench
	@$(BUILD)/bench/ostraven_batch_bench
	@bench/run-startup-bench.sh $(CURDIR)/$(BUILD)

deb: deps
	@packaging/build-deb.sh . build/deb
