# The two commands of the README: `make run` and `make test`. Each target first installs
# what it needs and is missing, and nothing more: as root it says what it installs, then
# runs apt-get; otherwise it prints the one `sudo apt-get install` line to paste.

BUILD_DIR ?= build
DEB_BUILD_DIR ?= build-deb
SANITIZE_BUILD_DIR ?= build-sanitize
BENCH_BUILD_DIR ?= build-bench
WEB_BUILD_DIR ?= build-web
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 20
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# The packages of each kind of work. Building the program (run, install): the compiler,
# CMake and the libraries (toml++ reads lesson files). The Debian package: dpkg-dev for
# its build flags and Depends, file for dpkg-shlibdeps. The tests: GoogleTest; the X
# server, a window manager and tools for the window tests; tmux for the terminal tests;
# a PSF console font; the packaging tools and validators that the package tests run,
# readelf and xdg-user-dir among them; xmllint for the handout tests, and unzip for the
# learning platform's package. The browser
# build: emscripten and node to run it; its tests add chromium. The fuzz programs:
# clang and libFuzzer.
BUILD_PACKAGES := g++ cmake make pkg-config libcli11-dev libtomlplusplus-dev libpng-dev \
	zlib1g-dev libsdl2-dev libx11-dev libsixel-dev
DEB_PACKAGES := dpkg-dev file
TEST_PACKAGES := libgtest-dev libgmock-dev console-setup-linux xvfb xdotool x11-apps openbox \
	imagemagick tmux dpkg-dev file lintian desktop-file-utils appstream groff man-db \
	libxml2-utils binutils xdg-user-dirs unzip
FORMAT_PACKAGES := clang-format
FUZZ_PACKAGES := clang libfuzzer-14-dev
BENCH_PACKAGES := libbenchmark-dev
WEB_PACKAGES := emscripten nodejs
BROWSER_TEST_PACKAGES := chromium

# emcc's JavaScript optimizer finds its modules here with Debian's node.
WEB_ENV := NODE_PATH=/usr/share/nodejs
# The browser tests drive chromium with playwright-core and check the page with
# axe-core, both installed from the lockfile.
WEB_TEST_DIR := tests/web

# Installs the packages of $(1) that are missing, and those named like the commands of
# $(3) that are not on the path, for the work whose words are $(2) ("the tests need").
define require
	@missing=$$({ for p in $(1); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	done; for c in $(3); do command -v $$c >/dev/null 2>&1 || echo $$c; done; } | sort -u); \
	if [ -n "$$missing" ]; then \
		if [ "$$(id -u)" = 0 ]; then \
			echo "Installing what $(2):" $$missing; \
			apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
		else \
			echo "Packages that $(2) are missing. Install them with:"; \
			echo "  sudo apt-get install" $$missing; \
			exit 1; \
		fi; \
	fi
endef

.PHONY: all build run test test-native test-sanitize bench fuzz fuzz-run format-check install \
	uninstall deb deps browser-test-deps clean web web-performance serve scorm

all: build

# Everything that any target below may ask for, at once (as CI does). Debian's npm
# conflicts with the nodejs of other repositories, which brings its own, so it is asked
# for only where the command is missing.
deps:
	$(call require,$(BUILD_PACKAGES) $(DEB_PACKAGES) $(TEST_PACKAGES) $(FORMAT_PACKAGES) \
		$(FUZZ_PACKAGES) $(BENCH_PACKAGES) $(WEB_PACKAGES) $(BROWSER_TEST_PACKAGES),every target needs,npm)
	@$(MAKE) --no-print-directory browser-test-deps

# Only the browser tests use npm: their packages from the lockfile, again whenever it is
# newer than the install. Without the registry the browser tests skip and say why;
# nothing else needs it.
browser-test-deps:
	$(call require,$(WEB_PACKAGES) $(BROWSER_TEST_PACKAGES),the browser tests need,npm)
	@[ $(WEB_TEST_DIR)/node_modules/.package-lock.json -nt $(WEB_TEST_DIR)/package-lock.json ] || \
		(cd $(WEB_TEST_DIR) && npm ci --no-audit --no-fund --loglevel=error) || \
		echo "The browser tests' packages could not be installed: those tests will be skipped."

# A build folder is configured again whenever the flags it was configured with change
# (a stamp file holds them), so that CMAKE_FLAGS="-DSMITH_WERROR=ON" on a folder built
# without it is not silently dropped. A flag left out keeps its value in CMake's cache
# (`make clean` forgets it).
# $(1): the folder, $(2): its flags, $(3): environment for cmake.
# $(4) not empty: configure in any case.
define configure
	@mkdir -p $(1)
	@flags='$(strip $(2))'; \
	if [ -n "$(4)" ] || [ ! -f $(1)/CMakeCache.txt ] || \
			[ "$$(cat $(1)/make-flags 2>/dev/null)" != "$$flags" ]; then \
		echo "cmake -S . -B $(1) $$flags"; \
		eval $(3) cmake -S . -B $(1) "$$flags" && printf '%s\n' "$$flags" > $(1)/make-flags; \
	fi
endef

BUILD_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

build:
	$(call require,$(BUILD_PACKAGES),building the program needs)
	$(call configure,$(BUILD_DIR),$(BUILD_FLAGS))
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the two programs it runs.
run:
	$(call require,$(BUILD_PACKAGES),building the program needs)
	$(call configure,$(BUILD_DIR),$(BUILD_FLAGS))
	cmake --build $(BUILD_DIR) -j $(JOBS) --target smith-tutor dirovo
	@[ -e vq.cfg ] || $(BUILD_DIR)/dirovo
	$(BUILD_DIR)/smith-tutor

# The same for the workbench.
.PHONY: explore
explore:
	$(call require,$(BUILD_PACKAGES),building the program)
	$(call configure,$(BUILD_DIR),$(BUILD_FLAGS))
	cmake --build $(BUILD_DIR) -j $(JOBS) --target smith-tutor dirovo
	@[ -e vq.cfg ] || $(BUILD_DIR)/dirovo
	$(BUILD_DIR)/smith-tutor --explore

# The tests of a build folder, $(1), configured with $(2): configured in any case, so
# that the test tools just installed are found; then ctest with the arguments $(3), and
# what it skipped and why (tools/test-summary.sh), its own result kept.
define run_tests
	$(call configure,$(1),$(2),,always)
	cmake --build $(1) -j $(JOBS)
	cd $(1) && { status=0; ctest --output-on-failure --no-tests=error -j $(JOBS) \
		--output-junit test-results.xml $(3) || status=$$?; \
		$(CURDIR)/tools/test-summary.sh test-results.xml; exit $$status; }
endef

# Every test: the native build's and the browser build's, whose toolchain (emscripten,
# chromium, the npm packages of its tests) is installed with the rest.
test:
	$(call require,$(BUILD_PACKAGES) $(TEST_PACKAGES) $(WEB_PACKAGES) $(BROWSER_TEST_PACKAGES),the tests need,npm)
	@$(MAKE) --no-print-directory browser-test-deps web
	$(call run_tests,$(BUILD_DIR),$(BUILD_FLAGS))

# The tests of the native build only, for a machine without the browser toolchain.
NATIVE_ONLY := -E '^(BrowserPage|WebNodeEndToEnd)\.'
test-native:
	$(call require,$(BUILD_PACKAGES) $(TEST_PACKAGES),the native tests need)
	$(call run_tests,$(BUILD_DIR),$(BUILD_FLAGS),$(NATIVE_ONLY))

# build-web/site: the static site; build-web/node/smith-tutor: the same program under node.
web:
	$(call require,$(BUILD_PACKAGES) $(WEB_PACKAGES),the browser build needs)
	$(call configure,$(WEB_BUILD_DIR),-DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS),$(WEB_ENV) emcmake)
	$(WEB_ENV) cmake --build $(WEB_BUILD_DIR) -j $(JOBS)

# The browser build's figures: download size, first frame, CPU while the menu waits.
web-performance: web browser-test-deps
	node tools/web-performance.mjs $(WEB_BUILD_DIR)/site

serve: web
	node $(WEB_TEST_DIR)/static_server.mjs $(WEB_BUILD_DIR)/site 8000

# A lesson as a SCORM 1.2 package for a learning platform: the browser build's site with
# the lesson file, `make scorm LESSONS=examples/single-stub-exercise.toml` into
# build/single-stub-exercise-scorm.zip (SCORM_FILE=... names another, never overwritten).
LESSONS ?=
scorm_default = $(BUILD_DIR)/$(basename $(notdir $(LESSONS)))-scorm.zip
SCORM_FILE ?= $(scorm_default)
scorm:
	@[ -n "$(LESSONS)" ] || { echo "make scorm needs the lesson file: make scorm LESSONS=FILE.toml"; exit 2; }
	@$(MAKE) --no-print-directory build web
	@[ "$(SCORM_FILE)" != "$(scorm_default)" ] || rm -f "$(scorm_default)"  # the build's own
	$(BUILD_DIR)/smith-tutor --export-scorm "$(SCORM_FILE)" --lessons "$(LESSONS)" --site $(WEB_BUILD_DIR)/site

test-sanitize:
	$(call require,$(BUILD_PACKAGES) $(TEST_PACKAGES),the tests need)
	$(call run_tests,$(SANITIZE_BUILD_DIR),-DCMAKE_BUILD_TYPE=Debug -DSMITH_SANITIZE=ON $(CMAKE_FLAGS))

bench:
	$(call require,$(BUILD_PACKAGES) $(BENCH_PACKAGES),the benchmarks need)
	$(call configure,$(BENCH_BUILD_DIR),-DCMAKE_BUILD_TYPE=Release -DSMITH_BENCHMARKS=ON -DBUILD_TESTING=OFF)
	cmake --build $(BENCH_BUILD_DIR) -j $(JOBS)
	@for b in $(BENCH_BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The libFuzzer programs, in a clang build of their own (the ordinary build may use g++).
FUZZ_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DSMITH_FUZZ=ON \
	-DBUILD_TESTING=OFF $(CMAKE_FLAGS)
fuzz:
	$(call require,$(BUILD_PACKAGES) $(FUZZ_PACKAGES),the fuzz programs need)
	$(call configure,$(FUZZ_BUILD_DIR),$(FUZZ_FLAGS))
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS)

# Every fuzz program at once for FUZZ_SECONDS, from its seed corpus.
fuzz-run: fuzz
	tools/run-fuzzers.sh $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS)

# Every C++ file of the repository laid out as the committed .clang-format says.
format-check:
	$(call require,$(FORMAT_PACKAGES),the layout check needs)
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# The build installed under PREFIX, stripped (DESTDIR in the environment is honoured).
# Only what it installs is built, not the tests.
PREFIX ?= /usr/local
install:
	$(call require,$(BUILD_PACKAGES),building the program needs)
	$(call configure,$(BUILD_DIR),$(BUILD_FLAGS))
	cmake --build $(BUILD_DIR) -j $(JOBS) --target installable
	cmake --install $(BUILD_DIR) --prefix $(PREFIX) --strip

# What `make install` put in place, as its manifest lists it, and the program's own
# folders once they are empty.
uninstall:
	cmake -D MANIFEST=$(BUILD_DIR)/install_manifest.txt \
		-D OWN_FOLDERS=$(BUILD_DIR)/install_own_folders.txt -P packaging/uninstall.cmake

# The Debian package, into $(DEB_BUILD_DIR): a build of its own, without the tests and
# with Debian's build flags (the hardening ones all on), beside it the package of its
# debug symbols. Debian's flags name the source folder "." in the debug information;
# the build folder is named "./build-deb" there whatever its name, so that two builds in
# any folders give the same bytes (a later map takes precedence).
# The flags are asked for as cmake runs, once dpkg-dev is sure to be there.
deb_flag = $$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1))
DEB_FLAGS = -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
	"-DCMAKE_CXX_FLAGS=$(call deb_flag,CPPFLAGS) $(call deb_flag,CXXFLAGS) \
		-ffile-prefix-map=$(abspath $(DEB_BUILD_DIR))=./build-deb" \
	"-DCMAKE_EXE_LINKER_FLAGS=$(call deb_flag,LDFLAGS)" $(CMAKE_FLAGS)
deb:
	$(call require,$(BUILD_PACKAGES) $(DEB_PACKAGES),the Debian package needs)
	$(call configure,$(DEB_BUILD_DIR),$(DEB_FLAGS))
	cmake --build $(DEB_BUILD_DIR) -j $(JOBS)
	@# Under umask 022, as dpkg-buildpackage packs: the folders CPack makes for the
	@# package (and its split debug files) have their modes from it.
	cd $(DEB_BUILD_DIR) && umask 022 && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR) $(DEB_BUILD_DIR) $(SANITIZE_BUILD_DIR) $(BENCH_BUILD_DIR) \
		$(FUZZ_BUILD_DIR) $(WEB_BUILD_DIR)
