# A thin layer over the CMake presets. `make run` builds and starts
# Ostraven; `make test` builds and runs every test; `make deb` builds the
# Debian package with dpkg-buildpackage into build/deb/.
.PHONY: run test asan-test bench deb deps configure build web

BUILD := build/release

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake --preset release >/dev/null

build: configure
	@cmake --build --preset release -j 2

# Only the programs and the manual that F1 opens, not the tests and benchmarks.
run: configure
	@cmake --build --preset release -j 2 --target ostraven ostraven_docs ostraven-cli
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
	@if [ -f $(BUILD)/web/www/index.html ]; then node bench/web_budget.mjs $(BUILD)/web/www; fi
	@bench/run-startup-bench.sh $(CURDIR)/$(BUILD)

deb: deps
	@packaging/build-deb.sh . build/deb

# The web form: the static site built into build/web/ and served on this
# computer only, at http://127.0.0.1:8000/ (Ctrl+C stops it).
web: configure
	@cmake --build --preset release -j 2 --target ostraven_web_site
	@rm -rf build/web && cp -r $(BUILD)/web/www build/web
	@echo "Ostraven's web form: http://127.0.0.1:8000/"
	@python3 -m http.server --bind 127.0.0.1 8000 -d build/web
