# A thin layer over the CMake presets. `make run` builds and starts
# Ostraven; `make test` builds and runs every test; `make deb` builds the
# Debian package with dpkg-buildpackage into build/deb/. Each installs
# only the Debian packages it needs (deps/debian-packages.txt).
.PHONY: run test asan-test bench deb configure build web

BUILD := build/release
# Builds use every processor. The test runs keep ctest's own limit of two
# at once (CMakePresets.json): many tests start an X server, a compositor,
# a browser or a package build each and wait for it within a time limit,
# and the machine may be shared.
JOBS := $(shell nproc 2>/dev/null || echo 2)

# `make run` configures without the tests, the benchmarks and the web form,
# whose packages it does not install; a tree that `make test` configured
# keeps them.
RUN_CONFIG := $(if $(shell grep -s '^BUILD_TESTING:BOOL=ON' $(BUILD)/CMakeCache.txt),,\
  -DBUILD_TESTING=OFF -DOSTRAVEN_BUILD_BENCH=OFF -DOSTRAVEN_WEB=OFF)
TEST_CONFIG := -DBUILD_TESTING=ON -DOSTRAVEN_BUILD_BENCH=ON -DOSTRAVEN_WEB=ON

configure:
	@scripts/install-deps.sh run test
	@cmake --preset release $(TEST_CONFIG) >/dev/null

build: configure
	@cmake --build --preset release -j $(JOBS)

# Only the programs and the manual that F1 opens, not the tests and benchmarks.
run:
	@scripts/install-deps.sh run
	@cmake --preset release $(RUN_CONFIG) >/dev/null
	@cmake --build --preset release -j $(JOBS) --target ostraven ostraven_docs ostraven-cli
	@scripts/run.sh $(BUILD)/app/ostraven

# Where npm could not install the browser tests' driver, the last line says
# so (install-deps.sh wrote why).
test: build
	@status=0; ctest --preset release || status=$$?; \
	  if [ -f build/browser-tests-skipped ]; then cat build/browser-tests-skipped; fi; \
	  exit $$status

asan-test:
	@scripts/install-deps.sh run test
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan

bench: build
	@$(BUILD)/bench/ostraven_bench
	@$(BUILD)/bench/ostraven_batch_bench
	@$(BUILD)/bench/ostraven_outage_bench
	@if [ -f $(BUILD)/web/www/index.html ]; then node bench/web_budget.mjs $(BUILD)/web/www; fi
	@bench/run-startup-bench.sh $(CURDIR)/$(BUILD)

deb:
	@scripts/install-deps.sh run package
	@packaging/build-deb.sh . build/deb

# The web form: the static site built into build/web/ and served on this
# computer only, at http://127.0.0.1:8000/ (Ctrl+C stops it).
web: configure
	@cmake --build --preset release -j $(JOBS) --target ostraven_web_site
	@rm -rf build/web && cp -r $(BUILD)/web/www build/web
	@echo "Ostraven's web form: http://127.0.0.1:8000/"
	@python3 -m http.server --bind 127.0.0.1 8000 -d build/web
