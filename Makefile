# The two set-up commands of the README:
#   make run    install what is missing, build into build/, start the editor
#   make test   install what is missing, build, run every test
#   make web    the offline browser page, build/web/shroudscript.html
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
# Warnings fail the build in CI (where CI is set), and only warn elsewhere.
WARNINGS_AS_ERRORS ?= $(if $(CI),ON,OFF)

.PHONY: all deps configure build run check test test-main test-package test-sanitize test-fuzz test-web web web-deps bench bench-web \
  package clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSHS_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS) $(CMAKE_FLAGS)

build: configure
	cmake --build build -j $(JOBS)

# Builds only the two programs (the tests and benchmarks wait for make test and make bench).
run: configure
	@echo "Building the editor and shs only; make test builds and runs the rest."
	cmake --build build -j $(JOBS) --target shroudscript shs
	./build/shroudscript

test: test-main test-package test-sanitize test-fuzz test-web

test-main: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

# The inner loop: the tests labelled fast (no memory checker, no key at the program's own cost).
check: build
	ctest --test-dir build --output-on-failure -j $(JOBS) -L fast

# The Debian package builds (build/shroudscript_<version>_<arch>.deb), with the browser page
# that make web has just built (installed from build/web/ when it is there).
test-package package: build web
	cd build && cpack -G DEB
	dpkg-deb -c build/shroudscript_*.deb | grep -q ' ./usr/share/shroudscript/web/shroudscript.html$$' \
	  || { echo "the package lacks the browser page"; exit 1; }

# The whole suite again, under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHS_SANITIZE=ON \
	  -DSHS_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS) \
	  -DSHS_BUILD_BENCHMARKS=OFF
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# A bounded libFuzzer run over the block reader and the group codec.
test-fuzz: deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSHS_FUZZ=ON -DSHS_WARNINGS_AS_ERRORS=$(WARNINGS_AS_ERRORS) -DSHS_BUILD_UI=OFF -DSHS_BUILD_TESTS=OFF -DSHS_BUILD_BENCHMARKS=OFF -DSHS_BUILD_CLI=OFF
	cmake --build build-fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh build-fuzz

# The offline page: the engine in WebAssembly, libsodium's JavaScript build (npm, pinned by
# web/package-lock.json), one self-contained HTML file, built by the main build's `web` target
# (web/CMakeLists.txt) into build/web/.
web/node_modules/.installed: web/package.json web/package-lock.json
	cd web && npm ci --no-audit --no-fund
	touch $@

web-deps: deps web/node_modules/.installed

web: configure web-deps
	cmake --build build -j $(JOBS) --target web

# The page's engine against shs under Node, then the page itself in headless Chromium and
# Firefox ESR.
test-web: build web
	node --test web/tests/

# A strong Decrypt in the page against shs decrypt, and the page's size; then a key's cost in an
# 8 MiB text in the page.
bench-web: build web
	node web/bench/strong-decrypt.js
	node web/bench/typing.js

bench: build
	@set -e; for b in build/bench/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$b"; "$$b"; fi; \
	done

clean:
	rm -rf build build-sanitize build-fuzz
