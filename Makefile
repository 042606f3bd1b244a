# Two commands matter:
#   make play   install what building and playing need, build the game, start it
#   make test   install every tool, build with sanitizers, run every test
BUILD       ?= build
TEST_BUILD  ?= build-test
BENCH_BUILD ?= build-bench
DEB_BUILD   ?= build-deb
SOAK_BUILD  ?= build-soak
SOAK_KEYS   ?= 1000000
SOAK_SEED   ?= 1
WEB_BUILD   ?= build-web
WEB_ICONS_BUILD ?= build-web-icons
WIN_BUILD   ?= build-win
WEB_PORT    ?= 8000
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
# Warnings stop the build only where we check (test, soak, fuzz, and the page
# make test builds), not for a player whose compiler is newer than ours.
WERROR      ?= OFF

# Debian packages: what building and playing need; what making the Debian
# package adds; what the icon tool built for this machine needs, which draws
# the page's icons and the Windows program's; what the browser build and the
# Windows build add to that; what the tests add to all.
PLAY_PKGS = build-essential cmake pkg-config libsdl2-dev libpng-dev
DEB_PKGS  = $(PLAY_PKGS) dpkg-dev fakeroot file
ICON_PKGS = build-essential cmake make libpng-dev
WEB_PKGS  = $(ICON_PKGS) emscripten nodejs
WIN_PKGS  = $(ICON_PKGS) g++-mingw-w64-x86-64
TEST_PKGS = $(sort $(DEB_PKGS) $(WEB_PKGS) $(WIN_PKGS) libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-apps \
            x11-xkb-utils python3 lintian desktop-file-utils appstream man-db time chromium wine wine64 \
            binutils-mingw-w64-x86-64)

# Debian's emscripten runs its tools on node and finds their modules here,
# whichever node is first on the PATH.
EMENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
# The browser driver of the page's test and measurements, from its lock
# file; the browser is Debian's.
WEB_TEST_MODULES = tools/web/node_modules/.package-lock.json

SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Installs whichever of the packages $(1) are missing.
define install_missing
	@installed=" $$(dpkg-query -W -f='$${Package} $${db:Status-Abbrev}\n' $(1) 2>/dev/null | awk '$$2 == "ii" {print $$1}' | tr '\n' ' ')"; \
	missing=$$(for p in $(1); do case "$$installed" in *" $$p "*) ;; *) echo $$p;; esac; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi
endef

# The game and the replay driver only, in Release. Configured again only when
# the cache holds other settings than these; a build with nothing to do
# prints nothing, so a second make play starts at once.
LEAN_CACHE = CMAKE_BUILD_TYPE:STRING=Release TINT_WINDOW:BOOL=ON TINT_TESTS:BOOL=OFF TINT_BENCH:BOOL=OFF \
             TINT_SANITIZE:BOOL=OFF CMAKE_TARGET_MESSAGES:BOOL=OFF
LEAN = $(addprefix -D,$(LEAN_CACHE))

.PHONY: all deps deps-play deps-deb deps-web deps-win build web icon-tool windows serve measure-web measure-windows play test bench-build bench measure soak fuzz deb screenshots palette-search clean

all: build

deps-play:
	$(call install_missing,$(PLAY_PKGS))

deps-deb:
	$(call install_missing,$(DEB_PKGS))

deps-web:
	$(call install_missing,$(WEB_PKGS))

deps-win:
	$(call install_missing,$(WIN_PKGS))

# npm comes with some builds of nodejs and is a package of its own in Debian.
deps: deps-web
	$(call install_missing,$(TEST_PKGS))
	@command -v npm >/dev/null || { $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y npm; }

build: deps-play
	@(for setting in $(LEAN_CACHE); do grep -qsx "$$setting" $(BUILD)/CMakeCache.txt || exit 1; done) \
	  || cmake -S . -B $(BUILD) $(LEAN)
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

play: build
	@./$(BUILD)/tintpuzzler

# The game in the browser: web/ holds the whole page, ready for any static host.
# The manifest and the icons it names come after the program's files; last,
# once every file is in, the build's token and the worker that keeps the set.
web: deps-web icon-tool
	$(EMENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DTINT_WERROR=$(WERROR)
	$(EMENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	rm -rf web && mkdir web
	cp $(WEB_BUILD)/index.html $(WEB_BUILD)/tintpuzzler.js $(WEB_BUILD)/tintpuzzler.wasm $(WEB_BUILD)/manual.html web/
	./$(WEB_ICONS_BUILD)/tintpuzzler-icons --page web
	cp platform/web/manifest.webmanifest web/
	node platform/web/stamp.mjs web

# The icon tool, built for this machine: the page's icons and the Windows
# program's icon file are drawn by the game's own code.
icon-tool:
	cmake -S . -B $(WEB_ICONS_BUILD) -DCMAKE_BUILD_TYPE=Release -DTINT_WINDOW=OFF -DTINT_TESTS=OFF \
	  -DTINT_BENCH=OFF -DTINT_WERROR=$(WERROR) -DCMAKE_TARGET_MESSAGES=OFF >/dev/null
	cmake --build $(WEB_ICONS_BUILD) -j $(JOBS) --target tintpuzzler-icons

# The Windows program, cross-compiled: $(WIN_BUILD)/tintpuzzler.exe, which
# needs no DLL beside it, and the zip a player downloads.
windows: deps-win icon-tool
	mkdir -p $(WIN_BUILD)
	./$(WEB_ICONS_BUILD)/tintpuzzler-icons --ico $(WIN_BUILD)/tintpuzzler.ico
	cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DTINT_WERROR=$(WERROR) -DTINT_WIN_ICON=$(CURDIR)/$(WIN_BUILD)/tintpuzzler.ico -DCMAKE_TARGET_MESSAGES=OFF >/dev/null
	cmake --build $(WIN_BUILD) -j $(JOBS)

serve: web
	node platform/web/serve.mjs web $(WEB_PORT)

$(WEB_TEST_MODULES): tools/web/package-lock.json
	cd tools/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund

test: WERROR = ON
test: deps web windows $(WEB_TEST_MODULES)
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTINT_SANITIZE=ON -DTINT_WERROR=ON -DTINT_WEB_DIR=$(CURDIR)/web \
	  -DTINT_WIN_DIR=$(CURDIR)/$(WIN_BUILD)
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench-build: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTINT_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)

bench: bench-build
	./$(BENCH_BUILD)/tintpuzzler-bench

# Start-up, memory, threads, idle CPU and key latency of the window under Xvfb;
# the replay's resident memory against the length of its script.
measure: bench-build
	bench/startup/measure.sh $(BENCH_BUILD)
	bench/replay_memory.sh $(BENCH_BUILD)

# First frame, idle CPU and wake-ups of the Windows program under Wine on Xvfb
# beside a minimal Win32 program; the size of the .exe.
measure-windows: deps windows
	cmake --build $(WIN_BUILD) -j $(JOBS) --target minimal-win32
	python3 bench/win32/measure.py $(WIN_BUILD)/tintpuzzler.exe $(WIN_BUILD)/bench/win32/minimal-win32.exe

# Size, first frame, idle CPU and key latency of the page in headless Chromium.
measure-web: deps web $(WEB_TEST_MODULES)
	node bench/web/measure.mjs web

BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

# The Debian package, with the distribution's hardening flags and its place
# for games, /usr/games (the replay tool in /usr/bin); dependencies are computed from the programs.
deb: deps-deb
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DTINT_TESTS=OFF -DTINT_BENCH=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DTINT_INSTALL_TOOLDIR=bin \
	  -DCMAKE_CXX_FLAGS="$$($(BUILDFLAGS) CPPFLAGS) $$($(BUILDFLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)"
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB

# The README's screenshots: replayed from docs/screenshots.txt, then stretched
# to 4:3 by the window's scaler; last, a board of all eight colours in both
# palettes side by side, from docs/palettes.txt.
SHOTS = title menu settings-error game won
screenshots: build
	@cmake --build $(BUILD) --target tintpuzzler-screenshot
	rm -rf $(BUILD)/shots $(BUILD)/shots-classic $(BUILD)/shots-distinct
	./$(BUILD)/tintpuzzler-replay --clock 1000000000 --shots $(BUILD)/shots docs/screenshots.txt
	./$(BUILD)/tintpuzzler-replay --clock 1000000000 --shots $(BUILD)/shots-classic docs/palettes.txt
	./$(BUILD)/tintpuzzler-replay --clock 1000000000 --palette distinct --shots $(BUILD)/shots-distinct docs/palettes.txt
	mkdir -p docs/screenshots
	for s in $(SHOTS); do ./$(BUILD)/tintpuzzler-screenshot $(BUILD)/shots/$$s.png docs/screenshots/$$s.png || exit 1; done
	./$(BUILD)/tintpuzzler-screenshot --beside $(BUILD)/shots-distinct/board.png $(BUILD)/shots-classic/board.png \
	  docs/screenshots/palettes.png 480

# The search that chose the "distinct" palette's pegs (about ten seconds, the same
# table every run): its table and figures go into platform/palette.h.
palette-search: build
	@cmake --build $(BUILD) --target tintpuzzler-palette-search
	./$(BUILD)/tintpuzzler-palette-search

# A long soak: random key streams through the whole program under ASan, UBSan
# and LeakSanitizer, every shot checked against an independent reference.
soak: deps
	cmake -S . -B $(SOAK_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINT_SANITIZE=ON -DTINT_WERROR=ON -DTINT_BENCH=OFF
	cmake --build $(SOAK_BUILD) -j $(JOBS) --target tintpuzzler-tests tintpuzzler-replay
	ASAN_OPTIONS=detect_leaks=1 TINT_SOAK_KEYS=$(SOAK_KEYS) TINT_SOAK_SEED=$(SOAK_SEED) \
	  ./$(SOAK_BUILD)/tintpuzzler-tests --gtest_filter='Soak.*'

# Coverage-guided fuzzing of the key-script parser and the program behind it (clang).
fuzz: deps
	$(call install_missing,clang)
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTINT_FUZZ=ON -DTINT_WINDOW=OFF -DTINT_BENCH=OFF -DTINT_TESTS=OFF -DTINT_SANITIZE=ON -DTINT_WERROR=ON
	cmake --build build-fuzz -j $(JOBS) --target script-fuzz
	mkdir -p build-fuzz/corpus
	./build-fuzz/script-fuzz -max_total_time=600 -timeout=30 -dict=fuzz/script.dict build-fuzz/corpus fuzz/corpus

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD) $(DEB_BUILD) $(SOAK_BUILD) $(WEB_BUILD) $(WEB_ICONS_BUILD) $(WIN_BUILD) build-fuzz web tools/web/node_modules
