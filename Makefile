# The two commands of the README: `make run` and `make test`. Both install what is
# missing first (`make deps`).

BUILD_DIR ?= build
SANITIZE_BUILD_DIR ?= build-sanitize
BENCH_BUILD_DIR ?= build-bench
WEB_BUILD_DIR ?= build-web
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 20
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# Build: compiler, CMake and the libraries. Tests: GoogleTest; the X server, a window
# manager and tools for the window tests; tmux for the terminal tests; a PSF console font;
# clang and libFuzzer for the fuzz programs. Packaging (`make deb` and its tests):
# dpkg-dev and file for the package's Depends, lintian, and the validators of the
# desktop file, the metadata and the manual pages. xmllint for the handout tests. The
# browser build: emscripten, node to run it, chromium to test the page.
APT_PACKAGES := g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
	libcli11-dev libpng-dev zlib1g-dev libsdl2-dev libx11-dev libsixel-dev console-setup-linux \
	xvfb xdotool x11-apps openbox imagemagick tmux clang-format clang libfuzzer-14-dev \
	dpkg-dev file lintian desktop-file-utils appstream groff man-db \
	libxml2-utils emscripten nodejs chromium

# emcc's JavaScript optimizer finds its modules here with Debian's node.
WEB_ENV := NODE_PATH=/usr/share/nodejs
# The browser tests drive chromium with playwright-core, installed from the lockfile.
WEB_TEST_DIR := tests/web

.PHONY: all build run test test-sanitize bench fuzz fuzz-run format-check install deb deps \
	clean web web-performance serve

all: build

deps:
	@missing=$$(for p in $(APT_PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
		if [ "$$(id -u)" = 0 ]; then \
			echo "Installing:" $$missing; \
			apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
		else \
			echo "Missing packages. Install them with:"; \
			echo "  sudo apt-get install $$missing"; \
			exit 1; \
		fi; \
	fi
	@# Debian's npm conflicts with the nodejs of other repositories, which brings its own.
	@if ! command -v npm >/dev/null 2>&1; then \
		if [ "$$(id -u)" = 0 ]; then \
			DEBIAN_FRONTEND=noninteractive apt-get install -y -qq npm; \
		else \
			echo "npm is missing. Install it with:"; echo "  sudo apt-get install npm"; exit 1; \
		fi; \
	fi
	@# Without the registry the browser tests skip and say why; nothing else needs it.
	@[ -d $(WEB_TEST_DIR)/node_modules/playwright-core ] || \
		(cd $(WEB_TEST_DIR) && npm ci --no-audit --no-fund --loglevel=error) || \
		echo "playwright-core could not be installed: the browser tests will be skipped"

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the two programs it runs: the test programs are for `make test`.
run: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target smith-tutor dirovo
	@[ -e vq.cfg ] || $(BUILD_DIR)/dirovo
	$(BUILD_DIR)/smith-tutor

# The browser tests skip, saying why, where emscripten is missing.
test: build
	@if command -v emcmake >/dev/null 2>&1; then $(MAKE) --no-print-directory web; \
	else echo "emscripten is not installed: the browser build and its tests are skipped"; fi
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

$(WEB_BUILD_DIR)/CMakeCache.txt:
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

# build-web/site: the static site; build-web/node/smith-tutor: the same program under node.
web: deps $(WEB_BUILD_DIR)/CMakeCache.txt
	$(WEB_ENV) cmake --build $(WEB_BUILD_DIR) -j $(JOBS)

# The browser build's figures: download size, first frame, CPU while the menu waits.
web-performance: web
	node tools/web-performance.mjs $(WEB_BUILD_DIR)/site

serve: web
	node $(WEB_TEST_DIR)/static_server.mjs $(WEB_BUILD_DIR)/site 8000

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DSMITH_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)
	cd $(SANITIZE_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DSMITH_BENCHMARKS=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_BUILD_DIR) -j $(JOBS)
	@for b in $(BENCH_BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The libFuzzer programs, in a clang build of their own (the ordinary build may use g++).
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DSMITH_FUZZ=ON -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS)

# Every fuzz program at once for FUZZ_SECONDS, from its seed corpus.
fuzz-run: fuzz
	tools/run-fuzzers.sh $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS)

# Every C++ file of the repository laid out as the committed .clang-format says.
format-check: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# The build installed under PREFIX (DESTDIR in the environment is honoured).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian package, from the build above, into $(BUILD_DIR).
deb: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_BUILD_DIR) $(BENCH_BUILD_DIR) $(FUZZ_BUILD_DIR) $(WEB_BUILD_DIR)
