# Two commands matter:
#   make play   install what is missing, build, and start the game
#   make test   install what is missing, build with sanitizers, run every test
BUILD      ?= build
TEST_BUILD ?= build-test
SOAK_BUILD ?= build-soak
SOAK_KEYS  ?= 1000000
SOAK_SEED  ?= 1
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages for building, playing and testing.
PKGS = build-essential cmake pkg-config libsdl2-dev libpng-dev libgtest-dev \
       libbenchmark-dev xvfb xauth xdotool x11-apps python3 time

SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build play test bench measure soak fuzz clean

all: build

deps:
	@missing=$$(for p in $(PKGS); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/tintpuzzler

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTINT_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/tintpuzzler-bench

# Start-up, memory, threads, idle CPU and key latency of the window under Xvfb;
# the replay's resident memory against the length of its script.
measure: build
	bench/startup/measure.sh $(BUILD)
	bench/replay_memory.sh $(BUILD)

# A long soak: random key streams through the whole program under ASan, UBSan
# and LeakSanitizer, every shot checked against an independent reference.
soak: deps
	cmake -S . -B $(SOAK_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINT_SANITIZE=ON -DTINT_BENCH=OFF
	cmake --build $(SOAK_BUILD) -j $(JOBS) --target tintpuzzler-tests tintpuzzler-replay
	ASAN_OPTIONS=detect_leaks=1 TINT_SOAK_KEYS=$(SOAK_KEYS) TINT_SOAK_SEED=$(SOAK_SEED) \
	  ./$(SOAK_BUILD)/tintpuzzler-tests --gtest_filter='Soak.*'

# Coverage-guided fuzzing of the key-script parser and the program behind it (clang).
fuzz: deps
	@command -v clang++ >/dev/null || $(SUDO) apt-get install -y clang
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTINT_FUZZ=ON -DTINT_WINDOW=OFF -DTINT_BENCH=OFF -DTINT_TESTS=OFF -DTINT_SANITIZE=ON
	cmake --build build-fuzz -j $(JOBS) --target script-fuzz
	mkdir -p build-fuzz/corpus
	./build-fuzz/script-fuzz -max_total_time=600 -timeout=30 -dict=fuzz/script.dict build-fuzz/corpus fuzz/corpus

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(SOAK_BUILD) build-fuzz
